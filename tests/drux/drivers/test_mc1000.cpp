// test_mc1000.cpp - the MC-1000 on its record, through ROMs of our own
// assembled with pasmo: the boot overlay, the RAM sizes and banks, the
// keyboard and tape bits through the AY, the MC6847 picture, the AY's
// pitch and the save state.
#include "mc1000rom.h"
#include "naturalkeys.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/devices/cassette.h"
#include "emu/input.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

sys_setup rom_setup(const std::string &body)
{
	sys_setup how;
	how.roms = mc1000_rom_files(sys_assemble(ASM_Z80, mc1000_rom_source(body), 0xc000));
	return how;
}

uint8_t peek(sys_machine &m, offs_t address) { return memory_read_byte_8le(m.program(), address); }

TEST(Mc1000System, BootOverlayEndsAtTheFirstFetchFromTheRom)
{
	// 0000 is RAM once the head has jumped to C000; a call into RAM and back changes nothing
	sys_machine m("mc1000", rom_setup(R"(
	ld a,055h
	ld (0),a
	ld a,0c9h
	ld (0100h),a
	call 0100h
	ld a,(0)
	ld (03f11h),a
)"));
	m.run_frames(2);
	ASSERT_EQ(peek(m, MC1000_STATUS), 0);
	EXPECT_EQ(peek(m, MC1000_HEAD), 0x3a);   // "ld a,(0)" read from the ROM copy
	EXPECT_EQ(peek(m, 0x3f11), 0x55);
	EXPECT_EQ(peek(m, 0x0000), 0x55);
}

// The debugger's looks at the ROM while the boot overlay is on (a listing
// at the first stop, a breakpoint's action) leave the overlay alone: the
// head reads the ROM copy at 0000 as in the run without them, and the trace
// is the same.
TEST(Mc1000System, DebuggerLooksAtTheRomLeaveTheBootOverlay)
{
	const asm_outcome code =
		asm_assemble(ASM_Z80, mc1000_rom_source("\tld a,(03f10h)\n\tcp 03ah\n\tjp nz,failed\n"), 0xc000);
	ASSERT_EQ(code.status, asm_status::ok) << code.message;
	temp_dir dir;
	for (const auto &rom : mc1000_rom_files(code.program.bytes))
		ASSERT_TRUE(dir.write("mc1000/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	sys_expect_debugged_runs_alike(dir, "mc1000 -rompath .",
	                               { "", "dasm rom.txt,c000,10\n", "bpset 3,1,{dasm rom.txt,c000,10}\n" },
	                               unsigned(code.program.labels.at("pass")), MC1000_STATUS);
}

TEST(Mc1000System, RamSizesAndVideoBank)
{
	// a byte written and read back at 4000, 9800 and 8000 (port 80 = 1, then 0), to 3F20-3F23
	const std::string body = R"(
	ld a,05ah
	ld (04000h),a
	ld a,(04000h)
	ld (03f20h),a
	ld a,05bh
	ld (09800h),a
	ld a,(09800h)
	ld (03f21h),a
	ld a,1
	out (080h),a
	ld a,05ch
	ld (08000h),a
	ld a,(08000h)
	ld (03f22h),a
	xor a
	out (080h),a
	ld a,05dh
	ld (08000h),a
	ld a,(08000h)
	ld (03f23h),a
)";
	struct row { const char *ram; uint8_t at4000, at9800, ram8000, video8000; };
	for (const row &r : { row{ "16K", 0x00, 0x00, 0x00, 0x5d }, row{ "48K", 0x5a, 0x5b, 0x5c, 0x5d } })
	{
		SCOPED_TRACE(r.ram);
		sys_setup how = rom_setup(body);
		how.options.push_back({ "ramsize", r.ram });
		sys_machine m("mc1000", how);
		m.run_frames(2);
		ASSERT_EQ(peek(m, MC1000_STATUS), 0);
		EXPECT_EQ(peek(m, 0x3f20), r.at4000);
		EXPECT_EQ(peek(m, 0x3f21), r.at9800);
		EXPECT_EQ(peek(m, 0x3f22), r.ram8000);
		EXPECT_EQ(peek(m, 0x3f23), r.video8000);
	}
}

// AY port A output, 0xFD on it (row 1), port B read into 3F30 in a loop.
const char *const keyboard_body = R"(
	ld e,7
	ld a,07fh
	call ayw
	ld e,14
	ld a,0fdh
	call ayw
	xor a
	ld (status),a
scan	ld e,15
	call ayr
	ld (03f30h),a
	jr scan
)";

TEST(Mc1000Keyboard, RowsModifiersAndTapeLevel)
{
	struct row { const char *name; std::vector<input_item_id> keys; double tape; uint8_t expect; };
	const row rows[] = {
		{ "nothing", {}, 0.0, 0xff },
		{ "A", { ITEM_ID_A }, 0.0, 0xfe },
		{ "A and SHIFT", { ITEM_ID_A, ITEM_ID_LSHIFT }, 0.0, 0xbe },
		{ "H, on a row not selected", { ITEM_ID_H }, 0.0, 0xff },
		{ "negative tape", {}, -1.0, 0x7f },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		sys_setup how = rom_setup(keyboard_body);
		if (r.tape != 0.0)
		{
			// a WAV of one level, played
			std::string wav = "RIFF";
			const uint32_t samples = 48000;
			auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; i++) wav += char((v >> (8 * i)) & 0xff); };
			auto u16 = [&](uint16_t v) { wav += char(v & 0xff); wav += char(v >> 8); };
			u32(36 + samples * 2);
			wav += "WAVEfmt ";
			u32(16); u16(1); u16(1); u32(48000); u32(96000); u16(2); u16(16);
			wav += "data";
			u32(samples * 2);
			for (uint32_t i = 0; i < samples; i++)
				u16(uint16_t(int16_t(-20000)));
			how.media.push_back({ "cassette", "t.wav", wav });
		}
		sys_machine m("mc1000", how);
		if (r.tape != 0.0)
		{
			running_device *cassette = machine_find_device(m, "cassette");
			ASSERT_NE(cassette, nullptr);
			cassette_change_state(cassette, CASSETTE_PLAY | CASSETTE_MOTOR_ENABLED, CASSETTE_MASK_UISTATE | CASSETTE_MASK_MOTOR);
		}
		for (input_item_id key : r.keys)
			m.press(key);
		m.run_frames(4);
		EXPECT_EQ(peek(m, 0x3f30), r.expect);
	}
}

/* ----- the picture ----- */

// CG6 (128 x 192, four colours, CSS 0) from a pattern in the MC6847's video
// memory; the frame must equal the picture built from the same bytes.
const char *const picture_body = R"(
	ld a,098h
	out (080h),a
	ld hl,08000h
	ld bc,01800h
	ld d,0
fill	ld a,l
	xor h
	add a,d
	ld (hl),a
	inc hl
	dec bc
	ld a,b
	or c
	jr nz,fill
)";

uint32_t cg6_pixel(const std::vector<uint8_t> &vram, int x, int y)
{
	static const uint32_t colours[4] = { 0x00ff00, 0xffff00, 0x0000ff, 0xff0000 };
	const int line = y + 1;   // the visible area starts at line 1
	const int row = line - 25;
	if (row < 0 || row >= 192 || x < 32 || x >= 288)
		return 0xff000000u | colours[0];
	const int px = x - 32;
	const uint8_t b = vram[size_t(row * 32 + px / 8)];
	return 0xff000000u | colours[(b >> (6 - 2 * ((px % 8) / 2))) & 3];
}

TEST(Mc1000Video, FrameIsTheMc6847PictureOfItsVideoMemory)
{
	sys_machine m("mc1000", rom_setup(picture_body));
	m.run_frames(20);
	ASSERT_EQ(peek(m, MC1000_STATUS), 0);
	std::vector<uint8_t> vram(0x1800);
	for (offs_t a = 0; a < 0x1800; a++)
		vram[a] = peek(m, 0x8000 + a);
	EXPECT_EQ(vram[0x0102], uint8_t(0x02 ^ 0x81));
	const sys_picture got = sys_frame(m);
	ASSERT_FALSE(got.pixels.empty());
	const sys_picture want = sys_computed_picture(got.width, got.height, [&](int x, int y) { return cg6_pixel(vram, x, y); });
	EXPECT_EQ(sys_picture_difference(got, want), "");
}

// RG6 (256 x 192, two colours) with bytes 0xAA in the upper half and 0xCC
// in the lower: the alternate pixels blend into artifact colours by default
// (Standard), stay apart Off, and the phases differ.
TEST(Mc1000Video, Rg6ArtifactingByDefault)
{
	sys_machine m("mc1000", rom_setup(R"(
	ld a,09ch
	out (080h),a
	ld hl,08000h
	ld bc,01800h
fill	ld a,h
	cp 08ch
	ld a,0aah
	jr c,put
	ld a,0cch
put	ld (hl),a
	inc hl
	dec bc
	ld a,b
	or c
	jr nz,fill
)"));
	m.run_frames(20);
	ASSERT_EQ(peek(m, MC1000_STATUS), 0);
	const int y = 25 - 1 + 50, x = 32 + 100;   // a display row of 0xAA, an even pixel
	const sys_picture standard = sys_frame(m);
	ASSERT_GT(standard.height, y);
	EXPECT_EQ(standard.at(x, y), standard.at(x + 1, y)) << "a pair is one artifact colour";
	ASSERT_TRUE(sys_set_field(m, "artifacting", 3, 0));
	m.run_frames(1);
	const sys_picture off = sys_frame(m);
	EXPECT_NE(off.at(x, y), off.at(x + 1, y)) << "Off leaves the pixels apart";
	EXPECT_NE(off.at(x, y), standard.at(x, y));
	ASSERT_TRUE(sys_set_field(m, "artifacting", 3, 2));
	m.run_frames(1);
	EXPECT_FALSE(sys_frame(m) == standard) << "Reverse gives the other phase's colours";
}

/* ----- sound ----- */

TEST(Mc1000Sound, AyTonePitch)
{
	temp_dir dir;
	// channel A, period 0x100, full volume, held for about a second before the pass
	const std::string body = R"(
	ld e,0
	ld a,0
	call ayw
	ld e,1
	ld a,1
	call ayw
	ld e,7
	ld a,07eh
	call ayw
	ld e,8
	ld a,0fh
	call ayw
	ld d,2
hold	ld bc,0
wait	dec bc
	ld a,b
	or c
	jr nz,wait
	dec d
	jr nz,hold
)";
	for (const auto &file : mc1000_rom_files(sys_assemble(ASM_Z80, mc1000_rom_source(body), 0xc000)))
		dir.write("mc1000/" + file.first, std::string(file.second.begin(), file.second.end()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "mc1000 -rompath . -frames 60 -status 3f00 -wav t.wav"));
	const std::vector<int16_t> samples = sys_wav_samples(dir.read("t.wav"));
	ASSERT_GT(samples.size(), 20000u);
	const double want = 1789772.0 / (16.0 * 256.0);
	const double got = sys_tone_frequency(sys_channel(samples, 0), 48000, 4800);
	EXPECT_NEAR(got, want, want * 0.01);
}

/* ----- save state ----- */

TEST(Mc1000State, RoundTripKeepsRamBanksAndFrame)
{
	// the picture redrawn with a moving offset forever, the 6845 bank switched on and off
	std::string body = picture_body;
	body += R"(
	xor a
	ld (status),a
again	inc d
	ld a,d
	and 1
	out (012h),a
	ld hl,08000h
	ld bc,01800h
	jp fill
)";
	sys_setup how = rom_setup(body);
	how.record = true;
	sys_machine m("mc1000", how);
	m.run_frames(10);
	expect_state_round_trip(m, 100, [&]() {
		std::vector<uint8_t> all;
		for (offs_t a = 0; a < 0x10000; a++)
			all.push_back(peek(m, a));
		all.push_back(uint8_t(memory_get_bank(m, "bank2")));
		all.push_back(uint8_t(memory_get_bank(m, "bank4")));
		return all;
	});
}

// The natural keyboard types the characters printed on the keys, the upper
// symbols with SHIFT.
TEST(Mc1000Keyboard, NaturalKeyboardTypesThePrintedCharacters)
{
	sys_machine m("mc1000", rom_setup(""));
	sys_expect_typed_keys(m, {
		{ 'A', { { "ROW1", 0x01 } } },
		{ '@', { { "ROW0", 0x01 } } },
		{ '!', { { "ROW1", 0x10 }, { "MODIFIERS", 0x40 } } },
		{ '*', { { "ROW2", 0x20 }, { "MODIFIERS", 0x40 } } },
		{ '=', { { "ROW5", 0x20 }, { "MODIFIERS", 0x40 } } },
		{ '\'', { { "ROW7", 0x10 }, { "MODIFIERS", 0x40 } } },
		{ 13, { { "ROW3", 0x08 } } },
		{ ' ', { { "ROW4", 0x08 } } },
	});
}

// Player 1's stick and button are also keys of ROW1 (bits 1-5), player 2's
// button and stick keys of ROW0 (bits 0-4).
TEST(Mc1000Keyboard, JoysticksShareTheFirstTwoRows)
{
	sys_machine m("mc1000", rom_setup(""));
	const struct
	{
		const char *row;
		uint32_t mask;
		input_item_id item;
		int32_t value;
		int stick;
		int modifier;
	} cases[] = {
		{ "ROW1", 0x02, ITEM_ID_YAXIS, -65536, 0, ITEM_MODIFIER_UP },
		{ "ROW1", 0x04, ITEM_ID_YAXIS, 65536, 0, ITEM_MODIFIER_DOWN },
		{ "ROW1", 0x08, ITEM_ID_XAXIS, -65536, 0, ITEM_MODIFIER_LEFT },
		{ "ROW1", 0x10, ITEM_ID_XAXIS, 65536, 0, ITEM_MODIFIER_RIGHT },
		{ "ROW1", 0x20, ITEM_ID_BUTTON1, 1, 0, ITEM_MODIFIER_NONE },
		{ "ROW0", 0x01, ITEM_ID_BUTTON1, 1, 1, ITEM_MODIFIER_NONE },
		{ "ROW0", 0x02, ITEM_ID_YAXIS, -65536, 1, ITEM_MODIFIER_UP },
		{ "ROW0", 0x10, ITEM_ID_XAXIS, 65536, 1, ITEM_MODIFIER_RIGHT },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.row << " " << c.mask);
		const input_field_config *field = input_field_by_tag_and_mask(m->portlist, c.row, c.mask);
		ASSERT_NE(field, nullptr);
		const input_code code = INPUT_CODE(DEVICE_CLASS_JOYSTICK, c.stick, ITEM_CLASS_SWITCH, c.modifier, c.item);
		const input_seq *seq = input_field_seq(field, SEQ_TYPE_STANDARD);
		EXPECT_NE(std::find(seq->code, seq->code + SEQ_MAX, code), seq->code + SEQ_MAX) << "the stick's switch";
		if (c.stick != 0)
			continue;   // the test host has one joystick
		m.run_frames(1);
		EXPECT_EQ(input_port_read(m, c.row) & c.mask, c.mask) << "released";
		m.joystick(c.item, c.value);
		m.run_frames(1);
		EXPECT_EQ(input_port_read(m, c.row) & c.mask, 0u) << "held";
		m.joystick(c.item, 0);
	}
}

} // namespace
