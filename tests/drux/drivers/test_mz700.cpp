// test_mz700.cpp - the MZ-700, MZ-800 and MZ-1500 on their records, through
// monitors of our own assembled with pasmo: the bank ports and their lock,
// the memory-mapped I/O and its mirrors, the keyboard through the 74145,
// its key names and natural-keyboard characters,
// the MZ-800 video-RAM and CG-RAM windows, the RAM disk, the character
// screen (final.png), the PIT tone (-wavwrite) and an mzf tape read through
// the PPI tape bit.
#include "inputfields.h"
#include "mztest.h"
#include "naturalkeys.h"
#include "tempdir.h"

#include "drux/devices/cassette.h"
#include "drux/formats/mz_cas.h"
#include "emu/input.h"
#include "emu/inptport.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(MzRecords, ParentsAndFlags)
{
	const struct { const char *name, *parent; uint32_t flags; const char *words[2]; } rows[] = {
		{ "mz700", "0", 0, { "MZ-700", "mz700fon.int" } },
		{ "mz700j", "mz700", 0, { "MZ-700 (Japan)", "mz700fon.jpn" } },
		{ "mz800", "0", GAME_NOT_WORKING, { "MZ-800", "mz800.rom" } },
		{ "mz1500", "0", GAME_NOT_WORKING, { "MZ-1500", "1z-009b.rom" } },
	};
	for (const auto &r : rows)
		sys_expect_record(r.name, r.parent, r.flags, { r.words[0], r.words[1], "Sharp" });
}

/* ----- banking ----- */

// What D000 shows: video RAM (starts at 0), RAM (0xCD) or nothing (writes
// lost); 0000 the monitor (its first byte, DI) or RAM.
enum shows { VRAM, RAM, NONE };

shows d000(sys_machine &m)
{
	const uint8_t before = sys_peek(m, 0xd000);
	sys_poke(m, 0xd000, 0x5a);
	const uint8_t after = sys_peek(m, 0xd000);
	if (after != 0x5a)
		return NONE;
	sys_poke(m, 0xd000, before);
	return before == 0xcd ? RAM : VRAM;
}

TEST(Mz700Memory, BankPortsAndTheirLock)
{
	const struct { const char *name; std::vector<uint8_t> ports; shows at_d000; bool monitor; } rows[] = {
		{ "power on", {}, VRAM, true },
		{ "E0 E1", { 0xe0, 0xe1 }, RAM, false },
		{ "E1 then E3", { 0xe1, 0xe3 }, VRAM, true },
		{ "E5 locks out D000", { 0xe5 }, NONE, true },
		{ "E5 E1 changes nothing", { 0xe5, 0xe1 }, NONE, true },
		{ "E5 E1 E6 restores the video RAM", { 0xe5, 0xe1, 0xe6 }, VRAM, true },
		{ "E1 E5 E3 E6 restores the RAM", { 0xe1, 0xe5, 0xe3, 0xe6 }, RAM, true },
		{ "E0 E1 E4 is the power-on layout", { 0xe0, 0xe1, 0xe4 }, VRAM, true },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.name);
		sys_machine m("mz700", mz_setup("mz700", ""));
		m.run_frames(1);
		ASSERT_EQ(sys_peek(m, MZ_STATUS), 0);
		for (uint8_t port : r.ports)
			sys_out(m, port, 0);
		EXPECT_EQ(d000(m), r.at_d000);
		EXPECT_EQ(sys_peek(m, 0x0000) == 0xf3, r.monitor);
		EXPECT_EQ(sys_peek(m, 0x1000), 0xcd);
	}
}

TEST(Mz700Memory, MemoryMappedIoMirrorsEverySixteenBytes)
{
	sys_machine m("mz700", mz_setup("mz700", ""));
	m.run_frames(1);
	for (int i = 0; i < 200; i++)
	{
		m.run_cycles(97);
		SCOPED_TRACE(i);
		ASSERT_EQ(sys_peek(m, 0xe012), sys_peek(m, 0xe002));
		ASSERT_EQ(sys_peek(m, 0xfff8), sys_peek(m, 0xe008));
	}
	// port A through a mirror selects the keyboard row read at E001
	sys_poke(m, 0xe013, 0x8a);
	sys_poke(m, 0xfff0, 0x08);
	m.press(ITEM_ID_LSHIFT);
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, 0xe001), 0xfe);
	// E009-E00F stay unmapped: writes there reach nothing
	sys_poke(m, 0xe00a, 0x12);
	EXPECT_NE(sys_peek(m, 0xe00a), 0x12);
}

TEST(Mz700Keyboard, RowsThroughThe74145)
{
	const struct { const char *name; uint8_t row; std::vector<input_item_id> keys; uint8_t reads; } rows[] = {
		{ "nothing on row 8", 8, {}, 0xff },
		{ "Shift on row 8", 8, { ITEM_ID_LSHIFT }, 0xfe },
		{ "Break and Ctrl", 8, { ITEM_ID_HOME, ITEM_ID_LCONTROL }, 0x3f },
		{ "A on row 4", 4, { ITEM_ID_A }, 0x7f },
		{ "CR on row 0", 0, { ITEM_ID_ENTER }, 0xfe },
		{ "F5 on row 9", 9, { ITEM_ID_F5 }, 0xf7 },
		{ "A is not on row 3", 3, { ITEM_ID_A }, 0xff },
		{ "row 10 selects nothing", 10, { ITEM_ID_LSHIFT, ITEM_ID_A }, 0xff },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.name);
		sys_machine m("mz700", mz_setup("mz700", ""));
		for (input_item_id key : r.keys)
			m.press(key);
		m.run_frames(1);
		sys_poke(m, 0xe003, 0x8a);   // A out, B in, C upper in
		sys_poke(m, 0xe000, r.row);
		EXPECT_EQ(sys_peek(m, 0xe001), r.reads);
	}
}

// Only the keys the keyboard names carry a name; the menu spells the others
// out from the characters they type.
TEST(Mz700Keyboard, KeyNamesAsTheKeytopsRead)
{
	const named_keys named = {
		{ { "ROW0", 0x80 }, "_" },     { { "ROW0", 0x40 }, "Graph" },
		{ { "ROW0", 0x20 }, "\xe2\x86\x93  \xc2\xa3" },   { { "ROW0", 0x10 }, "Alpha" },
		{ { "ROW0", 0x01 }, "CR" },    { { "ROW6", 0x40 }, "\xe2\x86\x91  ~" },
		{ { "ROW6", 0x08 }, "0  Pi" }, { { "ROW7", 0x80 }, "INST" },
		{ { "ROW7", 0x40 }, "DEL" },   { { "ROW7", 0x02 }, "?  \xe2\x86\x92" },
		{ { "ROW7", 0x01 }, "/  \xe2\x86\x90" }, { { "ROW8", 0x80 }, "Break" },
		{ { "ROW8", 0x40 }, "Ctrl" },  { { "ROW8", 0x01 }, "Shift" },
	};
	for (const char *system : { "mz700", "mz700j", "mz800", "mz1500" })
		expect_key_names(system, named);

	const struct { const char *port; uint32_t mask; const char *name; } keys[] = {
		{ "ROW6", 0x08, "0  Pi" },
		{ "ROW0", 0x20, "\xe2\x86\x93  \xc2\xa3" },
		{ "ROW1", 0x80, "y  Y" },
		{ "ROW5", 0x80, "1" },
		{ "ROW0", 0x04, ";  +" },
		{ "ROW6", 0x80, "\\  |" },
		{ "ROW6", 0x10, "Space" },
		{ "ROW9", 0x80, "F1" },
	};
	sys_machine m("mz700", mz_setup("mz700", ""));
	for (const auto &k : keys)
	{
		SCOPED_TRACE(k.name);
		const input_field_config *field = input_field_by_tag_and_mask(m->portlist, k.port, k.mask);
		ASSERT_NE(field, nullptr);
		EXPECT_STREQ(input_field_name(field), k.name);
	}
}

// Typed text holds the keys of its characters, with Shift for the second.
TEST(Mz700Keyboard, NaturalKeyboard)
{
	const sys_key_map::value_type shift = { "ROW8", 0x01 };
	for (const char *system : { "mz700", "mz800" })
	{
		SCOPED_TRACE(system);
		sys_machine m(system, mz_setup(system, ""));
		sys_expect_typed_keys(m, { { 'a', { { "ROW4", 0x80 } } },
		                           { 'Y', { shift, { "ROW1", 0x80 } } },
		                           { '8', { { "ROW5", 0x01 } } },
		                           { '0', { { "ROW6", 0x08 } } },
		                           { 0x3c0, { shift, { "ROW6", 0x08 } } },
		                           { '+', { shift, { "ROW0", 0x04 } } },
		                           { '|', { shift, { "ROW6", 0x80 } } },
		                           { 0xa3, { shift, { "ROW0", 0x20 } } },
		                           { '_', { { "ROW0", 0x80 } } },
		                           { ' ', { { "ROW6", 0x10 } } },
		                           { '\r', { { "ROW0", 0x01 } } },
		                           { UCHAR_KEY(LEFT), { { "ROW7", 0x04 } } },
		                           { UCHAR_KEY(F5), { { "ROW9", 0x08 } } } });
	}
}

TEST(Mz800Memory, VideoRamWindowFollowsTheHiresBit)
{
	for (bool hires : { false, true })
	{
		SCOPED_TRACE(hires);
		sys_machine m("mz800", mz_setup("mz800", ""));
		m.run_frames(1);
		ASSERT_EQ(sys_peek(m, MZ_STATUS), 0);
		EXPECT_EQ(sys_peek(m, 0xa000), 0xcd);   // power-on: 8 KB of video RAM
		sys_out(m, 0xce, hires ? 0x04 : 0x00);
		EXPECT_EQ(sys_peek(m, 0xa000), 0xcd);   // not before the next bank access
		sys_in(m, 0xe0);
		EXPECT_EQ(sys_peek(m, 0x8000), 0x00);
		EXPECT_EQ(sys_peek(m, 0xa000), hires ? 0x00 : 0xcd);
		EXPECT_EQ(sys_peek(m, 0x1000), 0xff);   // monitor + 1000
		sys_in(m, 0xe1);
		EXPECT_EQ(sys_peek(m, 0x8000), 0xcd);
		EXPECT_EQ(sys_peek(m, 0x1000), 0xcd);
	}
}

TEST(Mz800Memory, Mz700ModeWindowsTheCgRamAtC000)
{
	sys_machine m("mz800", mz_setup("mz800", ""));
	m.run_frames(1);
	sys_out(m, 0xce, 0x08);
	sys_out(m, 0xe4, 0);
	EXPECT_EQ(d000(m), VRAM);
	EXPECT_EQ(sys_peek(m, 0xc100), 0xcd);
	sys_in(m, 0xe0);
	EXPECT_EQ(sys_peek(m, 0xc100), 0x00);
	sys_poke(m, 0xc100, 0x3c);
	EXPECT_EQ(sys_peek(m, 0xc100), 0x3c);
	sys_in(m, 0xe1);
	EXPECT_EQ(sys_peek(m, 0xc100), 0xcd);
	sys_in(m, 0xe0);
	EXPECT_EQ(sys_peek(m, 0xc100), 0x3c);
}

TEST(Mz800Peripherals, RamDiskIsItsOwnMemoryAndWraps)
{
	// address FFFF (B is the high byte), a write, the wrap to 0000, and
	// back at FFFF and 0000 to read
	const std::string body = R"(
	ld bc,0ffebh
	ld a,0ffh
	out (c),a
	ld a,11h
	out (0eah),a
	ld a,22h
	out (0eah),a
	ld bc,0ffebh
	ld a,0ffh
	out (c),a
	in a,(0eah)
	ld (status+10h),a
	in a,(0eah)
	ld (status+11h),a
)";
	sys_machine m("mz800", mz_setup("mz800", body));
	m.run_frames(2);
	ASSERT_EQ(sys_peek(m, MZ_STATUS), 0);
	EXPECT_EQ(sys_peek(m, MZ_STATUS + 0x10), 0x11);
	EXPECT_EQ(sys_peek(m, MZ_STATUS + 0x11), 0x22);
	const std::string log = m.log();
	EXPECT_NE(log.find("mz800_ramaddr_w         FFFF\n"), std::string::npos) << log;
	EXPECT_NE(log.find("mz800_ramdisk_r         address wrap 0000\n22\n"), std::string::npos) << log;
	// the main RAM is untouched
	EXPECT_EQ(sys_peek(m, 0x2000), 0xcd);
}

/* ----- the screen and the tone ----- */

uint32_t mz_colour(int c)
{
	return uint32_t((c & 2) ? 0xff0000 : 0) | uint32_t((c & 4) ? 0x00ff00 : 0) | uint32_t((c & 1) ? 0x0000ff : 0);
}

// The screen of the cells' codes and attributes with our character set
// (bit 0 the leftmost pixel); an empty set draws backgrounds only.
sys_picture mz_screen(const std::vector<uint8_t> &codes, const std::vector<uint8_t> &attributes, bool glyphs = true)
{
	return sys_computed_picture(320, 200, [&](int x, int y) {
		const int cell = (y / 8) * 40 + x / 8;
		const uint8_t a = attributes[size_t(cell)];
		const int code = codes[size_t(cell)] + ((a & 0x80) ? 256 : 0);
		const bool on = glyphs && ((mz_glyph_row(code, y % 8) >> (x % 8)) & 1);
		return mz_colour(on ? (a >> 4) & 7 : a & 7);
	});
}

// Cells 0 and 1 written (0x41 on 0x71, 0x00 on 0xF0), the rest a pattern;
// the tone: counter 0 in mode 3 at 886,723 / 443 Hz, gated on by E008.
const std::string screen_and_tone = R"(
	ld hl,0d000h
	ld de,0d800h
	ld bc,1000
fill	ld a,c
	ld (hl),a
	rlca
	rlca
	ld (de),a
	inc hl
	inc de
	dec bc
	ld a,b
	or c
	jr nz,fill
	ld a,41h
	ld (0d000h),a
	ld a,71h
	ld (0d800h),a
	xor a
	ld (0d001h),a
	ld a,0f0h
	ld (0d801h),a
)" + mz700_tone_source(443);

TEST(Mz700Display, ScreenAndPitToneThroughTheProgram)
{
	temp_dir dir;
	sys_write_rom_set(dir, "mz700", mz_rom_files("mz700", sys_assemble(ASM_Z80, mz_rom_source(screen_and_tone))));
	int status = 0;
	const std::string output = sys_drux(dir.path(), "mz700 -rompath . -video none -nothrottle -seconds_to_run 2 "
	                                                "-samplerate 48000 -wavwrite tone.wav",
	                                    &status);
	ASSERT_EQ(status, 0) << output;

	std::vector<uint8_t> codes(1000), attributes(1000);
	for (int i = 0; i < 1000; i++)
	{
		const uint8_t v = uint8_t(1000 - i);
		codes[size_t(i)] = v;
		attributes[size_t(i)] = uint8_t((v << 2) | (v >> 6));
	}
	codes[0] = 0x41;
	attributes[0] = 0x71;
	codes[1] = 0x00;
	attributes[1] = 0xf0;
	const sys_picture got = sys_png_picture(dir.path() + "/snap/mz700/final.png");
	EXPECT_EQ(sys_picture_difference(got, mz_screen(codes, attributes)), "");
	// cell 0: character 0x41 white on blue; cell 1: character 0x100 white on black
	ASSERT_EQ(got.width, 320);
	for (int x = 0; x < 8; x++)
	{
		EXPECT_EQ(got.at(x, 0) & 0xffffff, ((mz_glyph_row(0x41, 0) >> x) & 1) ? 0xffffffu : 0x0000ffu);
		EXPECT_EQ(got.at(8 + x, 0) & 0xffffff, ((mz_glyph_row(0x100, 0) >> x) & 1) ? 0xffffffu : 0u);
	}

	const std::vector<int16_t> samples = sys_channel(sys_wav_samples(dir.read("tone.wav")), 0);
	const double expected = 886723.0 / 443 / 2;
	EXPECT_NEAR(sys_tone_frequency(samples, 48000, 48000 / 2), expected, expected * 0.01);
	EXPECT_GT(sys_tone_level(samples, 48000 / 2), 1000);
}

TEST(Mz800Display, EmptyCgRamShowsBackgroundsOnly)
{
	const std::string body = R"(
	ld a,08h
	out (0ceh),a
	out (0e4h),a
	ld hl,0d800h
	ld bc,1000
fill	ld a,c
	and 77h
	ld (hl),a
	inc hl
	dec bc
	ld a,b
	or c
	jr nz,fill
)";
	sys_machine m("mz800", mz_setup("mz800", body));
	m.run_frames(3);
	ASSERT_EQ(sys_peek(m, MZ_STATUS), 0);
	std::vector<uint8_t> codes(1000, 0), attributes(1000);
	for (int i = 0; i < 1000; i++)
		attributes[size_t(i)] = uint8_t((1000 - i) & 0x77);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), mz_screen(codes, attributes, false)), "");
}

TEST(Mz800Display, Mz800ModeBitmapByColumns)
{
	// video RAM at 8000: byte n is column n / 200, line n % 200
	const std::string body = R"(
	ld hl,8000h
	ld bc,8000
fill	ld a,c
	xor b
	ld (hl),a
	inc hl
	dec bc
	ld a,b
	or c
	jr nz,fill
)";
	for (bool hires : { false, true })
	{
		SCOPED_TRACE(hires);
		sys_machine m("mz800", mz_setup("mz800", body));
		m.run_frames(10);
		ASSERT_EQ(sys_peek(m, MZ_STATUS), 0);
		sys_out(m, 0xce, hires ? 0x04 : 0x00);
		m.run_frames(1);
		const sys_picture want = sys_computed_picture(320, 200, [&](int x, int y) {
			const int n = (x / 8) * 200 + y, left = 8000 - n;
			const uint8_t b = uint8_t(left ^ (left >> 8));
			return !hires && ((b >> (x % 8)) & 1) ? 0xffffffu : 0u;
		});
		EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	}
}

/* ----- tape ----- */

std::vector<uint8_t> mzf_file(const std::vector<uint8_t> &data, uint16_t load)
{
	std::vector<uint8_t> file(128, 0);
	file[0] = 0x01;
	const char name[] = "TEST\r";
	for (size_t i = 0; i < sizeof(name) - 1; i++)
		file[1 + i] = uint8_t(name[i]);
	file[0x12] = uint8_t(data.size());
	file[0x13] = uint8_t(data.size() >> 8);
	file[0x14] = uint8_t(load);
	file[0x15] = uint8_t(load >> 8);
	file.insert(file.end(), data.begin(), data.end());
	return file;
}

TEST(Mz700Tape, MonitorLoadsAnMzfThroughThePpiTapeBit)
{
	std::vector<uint8_t> data;
	for (int i = 0; i < 300; i++)
		data.push_back(uint8_t(i * 37 + 11));
	const std::vector<uint8_t> file = mzf_file(data, 0x3000);
	sys_setup how = mz_setup("mz700", mz_tape_loader());
	how.media = { { "cassette", "prog.mzf", std::string(file.begin(), file.end()) } };
	sys_machine m("mz700", how);
	m.run_frames(1);
	cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	ASSERT_TRUE(sys_run_to_status(m, MZ_STATUS, 30));
	for (size_t i = 0; i < 128; i++)
		ASSERT_EQ(sys_peek(m, offs_t(MZ_STATUS + 0x20 + i)), file[i]) << "header byte " << i;
	for (size_t i = 0; i < data.size(); i++)
		ASSERT_EQ(sys_peek(m, offs_t(0x3000 + i)), data[i]) << "data byte " << i;
	// port C bit 4: the transport plays
	EXPECT_EQ(sys_peek(m, 0xe002) & 0x10, 0x10);
}

} // namespace
