// test_socrates.cpp - the Socrates on its records, through a ROM of our own
// assembled with pasmo: the ROM pages (masked to socratfc's 512 KB) and video
// RAM windows, the key queue, the speech port's status and nibble reads, the
// frame interrupt, the bitmap with its scroll and line colours, the palette,
// and the two tone channels heard through -wavwrite.
#include "socratesfill.h"
#include "socratesrom.h"
#include "soundtest.h"
#include "systest.h"
#include "tempdir.h"

#include "emu/cpuexec.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

sys_setup rom_setup(const std::string &system, const std::string &body, const std::string &irq = "")
{
	sys_setup how;
	how.roms = socrates_rom_files(system, body, irq);
	return how;
}

uint8_t *vram_of(sys_machine &m) { return memory_region_base(m, "vram"); }

TEST(SocratesRecords, ParentsAndRomSets)
{
	sys_expect_record("socrates", "0", 0,
	                  { "Socrates Educational Video System", "27-00817-000-000.u1", "nocart", "maze", "world", "fracts",
	                    "hodge", "memoryb", "state", "27-5045-00-0.u1", "speech_eng_vsm3.bin", "Socrates Sound" });
	sys_expect_record("socratfc", "socrates", 0,
	                  { "Socrates SAITOUT", "27-00884-001-000.u1", "cartridge.bin", "speech_fra_internal.bin" });
	for (const char *system : { "socrates", "socratfc" })
	{
		int status = 0;
		const std::string out = sys_drux(".", std::string(system) + " -validate", &status);
		EXPECT_EQ(status, 0) << system << ": " << out;
	}
}

/* ----- banks ----- */

TEST(SocratesBanks, RomPagesAndTheSocratfcMask)
{
	// (page written, byte at 4000): our pages 1-15 hold their number,
	// socratfc's cartridge pages 16-23 C0 + their place, the rest of the
	// region its fill F3; socratfc's 32 pages wrap
	const struct { const char *system; uint8_t after_reset; std::vector<std::pair<uint8_t, uint8_t>> pages; } rows[] = {
		{ "socrates", 0xf3, { { 5, 5 }, { 15, 15 }, { 0x10, 0xf3 }, { 0xff, 0xf3 } } },
		{ "socratfc", 0xc3, { { 5, 5 }, { 0x21, 1 }, { 0x2f, 15 }, { 0xe5, 5 }, { 0x11, 0xc1 }, { 0x18, 0xf3 }, { 0xff, 0xf3 } } },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.system);
		sys_setup how = rom_setup(r.system, "");
		std::vector<uint8_t> cart(0x20000, 0xf3);
		for (int k = 0; k < 8; k++)
			cart[size_t(k) * 0x4000] = uint8_t(0xc0 + k);
		how.roms["cartridge.bin"] = cart;
		sys_machine m(r.system, how);
		EXPECT_EQ(sys_in(m, 0x00), 0xf3);   // after reset
		EXPECT_EQ(sys_peek(m, 0x4000), r.after_reset);
		for (const auto &p : r.pages)
		{
			sys_out(m, 0x03, p.first);   // a mirror of port 00
			EXPECT_EQ(sys_in(m, 0x07), p.first);
			EXPECT_EQ(sys_peek(m, 0x4000), p.second) << int(p.first);
		}
		sys_poke(m, 0x4000, 0x12);   // read only
		EXPECT_EQ(sys_peek(m, 0x4000), 0xf3);
	}
}

TEST(SocratesBanks, VideoRamWindowsAndStartPattern)
{
	sys_machine m("socrates", rom_setup("socrates", ""));
	const uint8_t *vram = vram_of(m);
	// the checkerboard of start-up: FF where bits 0 and 8 of the address differ
	for (uint32_t a : { 0x0000u, 0x0001u, 0x0100u, 0x0101u, 0x7ffeu, 0xe0ffu })
		EXPECT_EQ(vram[a], ((a & 1) != ((a >> 8) & 1)) ? 0xff : 0x00) << std::hex << a;
	sys_out(m, 0x08, 0x1d);
	EXPECT_EQ(sys_in(m, 0x0f), 0x0d);
	sys_poke(m, 0x8000, 0xab);   // window 1: video RAM 4000
	sys_poke(m, 0xc123, 0xcd);   // window 3: video RAM C000
	EXPECT_EQ(vram[0x4000], 0xab);
	EXPECT_EQ(vram[0xc123], 0xcd);
	sys_out(m, 0x08, 0x02);
	EXPECT_EQ(sys_peek(m, 0x8000), vram[0x8000]);
	EXPECT_EQ(sys_peek(m, 0xc123), vram[0x0123]);
	for (offs_t port : { 0x10, 0x1f, 0x20, 0x2f, 0x30, 0x60, 0x70, 0xff })
		EXPECT_EQ(sys_in(m, port), 0xf3) << std::hex << port;
}

/* ----- key queue ----- */

TEST(SocratesKeyboard, ResetPairThenQueuedKeys)
{
	const struct { const char *name; std::vector<input_item_id> keys; uint8_t low, high; } rows[] = {
		{ "nothing", {}, 0x00, 0x01 },
		{ "Shift and Z", { ITEM_ID_LSHIFT, ITEM_ID_Z }, 0x50, 0x83 },
		{ "Z", { ITEM_ID_Z }, 0x40, 0x83 },
		{ "Shift alone", { ITEM_ID_RSHIFT }, 0x50, 0x80 },
		{ "1 and 2: the highest bit", { ITEM_ID_1, ITEM_ID_2 }, 0x43, 0x89 },
		{ "+ before Z: the highest row", { ITEM_ID_Z, ITEM_ID_PLUS_PAD }, 0x44, 0x80 },
		{ "right D-pad right", { ITEM_ID_RIGHT }, 0x08, 0x80 },
		{ "left D-pad right and button", { ITEM_ID_6_PAD, ITEM_ID_ENTER_PAD, ITEM_ID_Z }, 0x10, 0x81 },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.name);
		sys_machine m("socrates", rom_setup("socrates", ""));
		for (int i = 0; i < 2; i++)
		{
			EXPECT_EQ(sys_in(m, 0x50), 0xff);
			EXPECT_EQ(sys_in(m, 0x51), 0x8f);
		}
		sys_out(m, 0x52, 0);   // clear: the empty queue moves up
		for (input_item_id key : r.keys)
			m.press(key);
		m.run_frames(2);
		EXPECT_EQ(sys_in(m, 0x5e), r.low);
		EXPECT_EQ(sys_in(m, 0x5f), r.high);
	}
}

TEST(SocratesKeyboard, ClearTakesTheQueuedPair)
{
	sys_machine m("socrates", rom_setup("socrates", ""));
	m.press(ITEM_ID_Z);
	m.run_frames(2);
	EXPECT_EQ(sys_in(m, 0x50), 0xff);   // the reset pair stays; Z is queued
	sys_out(m, 0x51, 0);
	EXPECT_EQ(sys_in(m, 0x50), 0x40);
	m.press(ITEM_ID_Z, false);
	m.run_frames(2);
	sys_out(m, 0x50, 0);   // the queue was refilled from Z while it was held
	EXPECT_EQ(sys_in(m, 0x50), 0x40);
	sys_out(m, 0x50, 0);
	EXPECT_EQ(sys_in(m, 0x50), 0x00);
	EXPECT_EQ(sys_in(m, 0x51), 0x01);
}

/* ----- speech port ----- */

class SocratesSpeech : public ::testing::Test
{
protected:
	std::unique_ptr<sys_machine> m;
	std::vector<uint8_t> internal_rom, external_rom;

	void SetUp() override
	{
		sys_setup how = rom_setup("socrates", "");
		internal_rom.resize(0x2000);
		external_rom.resize(0x4000);
		for (size_t i = 0; i < internal_rom.size(); i++)
			internal_rom[i] = uint8_t(i * 5 + 3);
		for (size_t i = 0; i < external_rom.size(); i++)
			external_rom[i] = uint8_t(i * 11 + 7 + (i >> 8));
		how.roms["speech_internal.bin"] = internal_rom;
		how.roms["speech_eng_vsm1.bin"] = external_rom;
		m.reset(new sys_machine("socrates", how));
		m->run_frames(1);
		// off the frame's start, where the status's window flag is set
		m->run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	}
	uint8_t status() { return sys_in(*m, 0x40); }
	void command(uint8_t data) { sys_out(*m, 0x4f, data); }
	static uint8_t nibble(const std::vector<uint8_t> &rom, uint32_t a) { return (a & 1) ? rom[a >> 1] >> 4 : rom[a >> 1] & 15; }
	// Status bits outside the vertical-blank window and the speech unit idle.
	static constexpr uint8_t IDLE = 0x70;
};

TEST_F(SocratesSpeech, AddressNibblesAndReads)
{
	sys_out(*m, 0x60, 0);
	for (uint8_t d : { 0xc1, 0xc2, 0xc3 })
		command(d);
	EXPECT_NE(m->log().find("byte address is currently   321 with 3 nybbles loaded"), std::string::npos) << m->log();
	command(0x60);   // internal ROM from nibble 642; the first read does not advance
	EXPECT_EQ(status(), IDLE | nibble(internal_rom, 0x642));
	EXPECT_EQ(status(), IDLE | nibble(internal_rom, 0x642));
	EXPECT_EQ(status(), IDLE | nibble(internal_rom, 0x643));
	EXPECT_EQ(status(), IDLE | nibble(internal_rom, 0x644));
	command(0xe4);   // the external ROM at the same nibble address
	EXPECT_EQ(status(), IDLE | nibble(external_rom, 0x645));

	// a reset clears the address and the first-read flag, and keeps the command's low nibble
	sys_out(*m, 0x6f, 0);
	EXPECT_EQ(status(), IDLE | 0x04);
	command(0x60);
	EXPECT_EQ(status(), IDLE | nibble(internal_rom, 0));
	EXPECT_EQ(status(), IDLE | nibble(internal_rom, 0));
	EXPECT_EQ(status(), IDLE | nibble(internal_rom, 1));
}

TEST_F(SocratesSpeech, CommandsBusyAndUnknown)
{
	command(0x35);   // another high nibble: the command's low nibble reads back
	EXPECT_EQ(status(), IDLE | 0x05);
	command(0x81);   // only 0x80 starts speaking
	EXPECT_EQ(status(), IDLE | 0x01);
	command(0x80);
	EXPECT_EQ(status(), 0xc0 | 0x30);
	m->run_for(attotime_make(3, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(status(), 0xc0 | 0x30);
	m->run_for(attotime_make(1, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_EQ(status(), IDLE);
	command(0xf0);
	EXPECT_EQ(status() & 0x80, 0x80);
	command(0xf8);   // stops at once
	EXPECT_EQ(status(), IDLE | 0x08);
	command(0xf3);
	EXPECT_NE(m->log().find("speech command 0xF3 is unknown!"), std::string::npos);
}

// Each start's busy window ends 4 s after it, a window still open or not;
// a program may start speaking as often as it likes and the machine goes on.
TEST_F(SocratesSpeech, EachStartsBusyWindowEndsFourSecondsAfterIt)
{
	const attotime tenth = attotime_make(0, ATTOSECONDS_PER_SECOND / 10);
	command(0x80);
	m->run_for(attotime_make(2, 0));
	command(0x80);
	m->run_for(attotime_make(1, 9 * (ATTOSECONDS_PER_SECOND / 10)));
	EXPECT_EQ(status() & 0x80, 0x80) << "at 3.9 s";
	m->run_for(attotime_add(tenth, tenth));
	EXPECT_EQ(status(), IDLE) << "the first start's window ended at 4 s";
	command(0x80);
	m->run_for(attotime_make(2, 0));
	EXPECT_EQ(status(), IDLE) << "the second start's window ended at 6 s";
	for (int i = 0; i < 1000; i++)
		command(i & 1 ? 0xf0 : 0x80);
	EXPECT_EQ(status() & 0x80, 0x80);
	m->run_for(attotime_make(4, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_EQ(status(), IDLE);
	m->run_frames(2);
}

/* ----- frame interrupt ----- */

TEST(SocratesInterrupt, OncePerFrameWithTheWindowFlagClear)
{
	// the status read first thing in each interrupt kept at F101, the
	// interrupts counted at F100
	const char *const irq = R"(
	in a,(40h)
	ld (0f101h),a
	ld a,(0f100h)
	inc a
	ld (0f100h),a
	ei
	reti
)";
	const char *const body = R"(
	xor a
	ld (0f100h),a
	ld (status),a
	im 1
	ei
idle	halt
	jr idle
)";
	sys_machine m("socrates", rom_setup("socrates", std::string("status\tequ 0f000h\n") + body, irq));
	m.run_frames(2);
	const int before = sys_peek(m, 0xf100);
	const uint64_t cycles = cpu_cycles_total(m.cpu());
	m.run_frames(30);
	EXPECT_EQ(sys_peek(m, 0xf100) - before, 30);
	// the Z80 at 3,579,545 Hz x 0.45
	EXPECT_NEAR(double(cpu_cycles_total(m.cpu()) - cycles) * 2, 1610795.0, 16000.0);
	EXPECT_EQ(sys_peek(m, 0xf101), 0x50);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(sys_in(m, 0x40), 0x70);   // outside the window
}

/* ----- video ----- */

// Video RAM 0000-EFFF filled with low XOR high address byte through window
// 1, the line colours F800-FFFF with low + 0x10 x (high - F8) through window
// 3, then the scroll set.
std::string draw_body(int scroll)
{
	char text[1400];
	std::snprintf(text, sizeof(text), R"(
	ld e,0
%s
	ld hl,0f800h
lines	ld a,h
	sub 0f8h
	rlca
	rlca
	rlca
	rlca
	add a,l
	ld (hl),a
	inc hl
	ld a,h
	or l
	jr nz,lines
	ld a,0%02xh
	out (20h),a
	ld a,0%02xh
	out (21h),a
	ld c,16
wait	ld b,0
waitb	djnz waitb
	dec c
	jr nz,wait
)", socrates_fill_source(), scroll & 0xff, scroll >> 8);
	return text;
}

uint8_t drawn_vram(uint32_t a)
{
	if (a >= 0xf800)
		return uint8_t((a & 0xff) + ((a >> 8) - 0xf8) * 0x10);
	return socrates_filled(a, 0);
}

// The picture of drawn_vram with the palette.
sys_picture expected_picture(int scroll, const std::vector<uint32_t> &palette)
{
	static const uint8_t fixed[8] = { 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0xf7 };
	std::vector<uint32_t> starts;
	bool skipped = false;
	for (int y = 0; y < 220; y++)
	{
		const uint32_t start = uint32_t((scroll + y) * 128) & 0xffff;
		skipped = skipped || start > 0xefff;
		starts.push_back((start + (skipped ? 0x1000 : 0)) & 0xffff);
	}
	return sys_computed_picture(264, 220, [&](int x, int y) {
		const uint32_t start = starts[size_t(y)];
		const uint8_t byte = drawn_vram(x < 256 ? (start + uint32_t(x) / 2) & 0xffff : (start + 0x7f) & 0xffff);
		const int value = (x < 256 && (x & 1) == 0) ? byte & 15 : byte >> 4;
		const uint8_t pen = value < 8 ? fixed[value] : drawn_vram(0xf000 + uint32_t(value) * 0x100 + uint32_t((y + scroll) & 0xff));
		return palette[pen];
	});
}

std::vector<uint32_t> palette_of(sys_machine &m)
{
	std::vector<uint32_t> colours;
	for (uint32_t i = 0; i < 256; i++)
		colours.push_back(palette_get_entry_color(m->palette, i) & 0xffffff);
	return colours;
}

TEST(SocratesVideo, PaletteAnchors)
{
	sys_machine m("socrates", rom_setup("socrates", ""));
	const std::vector<uint32_t> palette = palette_of(m);
	EXPECT_EQ(palette[0x30], 0x000000u);
	EXPECT_EQ(palette[0x0f], 0x9e9e9eu);
	EXPECT_EQ(palette[0xff], 0xffffffu);
	// hues 0 and 15 are greys; the others are not
	for (int c : { 0x00, 0x40, 0x8f, 0xcf })
		EXPECT_TRUE((palette[size_t(c)] & 0xff) == ((palette[size_t(c)] >> 8) & 0xff) &&
		            (palette[size_t(c)] & 0xff) == (palette[size_t(c)] >> 16)) << c;
	for (int c : { 0x31, 0x42, 0x75, 0xae })
		EXPECT_FALSE((palette[size_t(c)] & 0xff) == (palette[size_t(c)] >> 16)) << c;
}

TEST(SocratesVideo, ScrollLineSkipAndLineColours)
{
	// 0x1E0: the first line starts at F000 and reads 0000 on; 0x170: the
	// skip comes at line 112; 0x0F0: no skip
	for (int scroll : { 0x000, 0x0f0, 0x170, 0x1e0 })
	{
		SCOPED_TRACE(testing::Message() << "scroll 0x" << std::hex << scroll);
		sys_machine m("socrates", rom_setup("socrates", draw_body(scroll)));
		m.run_frames(100);
		ASSERT_EQ(sys_peek(m, SOCRATES_STATUS), 0);
		const uint8_t *vram = vram_of(m);
		for (uint32_t a : { 0x0000u, 0x1234u, 0xefffu, 0xf800u, 0xf9a5u, 0xffffu })
			ASSERT_EQ(vram[a], drawn_vram(a)) << std::hex << a;
		const std::vector<uint32_t> palette = palette_of(m);
		const sys_picture got = sys_frame(m);
		EXPECT_EQ(sys_picture_difference(got, expected_picture(scroll, palette)), "");
		if (scroll == 0x1e0 && got.width == 264)
		{
			// pixel 0 of line 0 is the low nibble of video RAM 0000
			EXPECT_EQ(got.at(0, 0) & 0xffffff, palette[0x30 + (vram[0] & 15)]);
			// a pixel of value 9 on line y takes the byte at F900 + ((y + scroll) AND FF)
			for (int y = 0; y < 220; y++)
				for (int x = 0; x < 256; x++)
				{
					const uint8_t byte = vram[((y * 128 + x / 2) & 0xffff)];
					if (((x & 1) ? byte >> 4 : byte & 15) != 9)
						continue;
					EXPECT_EQ(got.at(x, y) & 0xffffff, palette[vram[0xf900 + ((y + scroll) & 0xff)]]);
					y = 220;
					break;
				}
		}
	}
}

// sysrun passes on the status byte; the program's run writes the last frame
// to snap/socrates/final.png.
TEST(SocratesVideo, SysrunAndFinalPng)
{
	temp_dir dir;
	sys_write_rom_set(dir, "socrates", socrates_rom_files("socrates", draw_body(0x170)));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "socrates -rompath . -frames 150 -status f000"));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "socrates -rompath . -video none -nothrottle -seconds_to_run 3", &status);
	ASSERT_EQ(status, 0) << out;
	sys_machine m("socrates", rom_setup("socrates", ""));
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/socrates/final.png"),
	                                 expected_picture(0x170, palette_of(m))),
	          "");
}

/* ----- sound ----- */

// Channel ch (1, 2) at half-period register f, the other off; register 4
// written too when reg4.
std::string tone_body(int ch, int f, bool reg4)
{
	char text[300];
	std::snprintf(text, sizeof(text), "\tld a,0%02xh\n\tout (0%xh),a\n\tld a,017h\n\tout (0%xh),a\n\txor a\n\tout (0%xh),a\n%s",
	              f, 0x10 + ch - 1, 0x12 + ch - 1, 0x12 + (2 - ch), reg4 ? "\tld a,0a5h\n\tout (14h),a\n\tout (17h),a\n" : "");
	return text;
}

std::string wavwrite(const std::string &body)
{
	temp_dir dir;
	sys_write_rom_set(dir, "socrates", socrates_rom_files("socrates", body));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "socrates -rompath . -video none -nothrottle -seconds_to_run 3 "
	                                             "-wavwrite t.wav", &status);
	EXPECT_EQ(status, 0) << out;
	return dir.read("t.wav");
}

TEST(SocratesSound, EachChannelsSquareThroughWavwrite)
{
	const struct { int ch, f; } rows[] = { { 1, 20 }, { 1, 120 }, { 2, 30 }, { 2, 150 } };
	for (const auto &r : rows)
	{
		SCOPED_TRACE(testing::Message() << "channel " << r.ch << " register " << r.f);
		uint32_t rate = 0;
		const std::vector<int16_t> samples = sys_wav_first_channel(wavwrite(tone_body(r.ch, r.f, false)), &rate);
		ASSERT_GT(samples.size(), size_t(rate));
		const double want = 27965.0 / (2.0 * (r.f + 1));
		EXPECT_NEAR(sys_tone_frequency(samples, int(rate), rate / 2), want, want / 100);
		EXPECT_GT(sys_tone_level(samples, rate / 2), 500.0);
	}
}

TEST(SocratesSound, RegisterFourChangesNothing)
{
	const std::string plain = wavwrite(tone_body(1, 40, false));
	const std::string with_reg4 = wavwrite(tone_body(1, 40, true));
	ASSERT_GT(plain.size(), 1000u);
	EXPECT_TRUE(sys_wav_samples(plain) == sys_wav_samples(with_reg4));
}

TEST(SocratesSound, ZeroRegisterTogglesEverySampleAndDisableSilences)
{
	sys_machine m("socrates", rom_setup("socrates", ""));
	running_device *snd = machine_find_device(m, "soc_snd");
	ASSERT_NE(snd, nullptr);
	m.run_frames(1);
	sys_out(m, 0x10, 0x00);
	sys_out(m, 0x12, 0x1f);   // volume 15 (211) x 9.4 = 1983
	sys_out(m, 0x13, 0x00);   // channel 2 off
	new_samples(snd);
	m.run_frames(1);
	std::vector<int> got = new_samples(snd);
	ASSERT_GT(got.size(), 100u);
	for (size_t i = 10; i < got.size(); i++)
	{
		EXPECT_TRUE(got[i] == 0 || got[i] == 1983 * 16) << i << ": " << got[i];
		EXPECT_NE(got[i], got[i - 1]) << i;
		if (got[i] == got[i - 1])
			break;
	}
	sys_out(m, 0x12, 0x0f);   // channel 1 off too
	new_samples(snd);
	m.run_frames(1);
	got = new_samples(snd);
	ASSERT_GT(got.size(), 100u);
	for (int v : got)
		ASSERT_EQ(v, 0);
}

} // namespace
