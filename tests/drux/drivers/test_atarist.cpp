// The Atari ST family booted from our operating-system stand-in and
// keyboard-processor ROM: memory and glue, the MFP's interrupts, the shifter
// and GLUE timing, the blitter, the keyboard processor and floppy DMA, the
// STE DMA sound and microwire, the YM2149's tone, save states and the
// images the ST refuses.
#include "assembler.h"
#include "atarist.h"
#include "naturalkeys.h"
#include "pngfile.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/drivers/atarist.h"
#include "drux/audio/lmc1992.h"
#include "drux/image.h"
#include "drux/machine/wd17xx.h"
#include "emu/cpu/m6800/m6800dasm.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/mconfig.h"
#include "emu/respool.h"
#include "emu/sound/ay8910.h"
#include "emu/machine/mc68901.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

attotime attotime_sub_or_zero(attotime a, attotime b)
{
	return attotime_compare(a, b) > 0 ? attotime_subtract(a, b) : attotime_zero;
}

bool is_ste(const std::string &system) { return system == "atariste" || system == "megaste" || system == "stbook"; }

std::vector<uint8_t> tos_rom(const std::string &system, int mode)
{
	const bool ste = is_ste(system);
	std::vector<uint8_t> rom = sys_assemble(ASM_M68000, st_standin_source(mode), ste ? kSteRomBase : kStRomBase);
	if (!rom.empty())
		rom.resize(ste ? 0x40000 : 0x30000, 0xff);
	return rom;
}

sys_setup st_setup(const std::string &system, int mode, bool disk = true, const char *ram = nullptr)
{
	sys_setup how;
	how.roms = { { is_ste(system) ? (system == "megaste" ? "tos206.img" : system == "stbook" ? "tos208.img" : "tos162.img")
	                              : "tos104.img",
	               tos_rom(system, mode) },
	             { "keyboard.u1", st_ikbd_rom() } };
	if (disk)
		how.media = { { "floppydisk1", "disk.st", st_disk_image() } };
	if (ram != nullptr)
		how.options = { { "ramsize", ram } };
	return how;
}

uint8_t peek(sys_machine &m, uint32_t a) { return memory_read_byte_16be(m.program(), a); }
uint16_t peekw(sys_machine &m, uint32_t a) { return memory_read_word_16be(m.program(), a); }
uint32_t peekl(sys_machine &m, uint32_t a) { return memory_read_dword_16be(m.program(), a); }
void poke(sys_machine &m, uint32_t a, uint8_t v) { memory_write_byte_16be(m.program(), a, v); }
void pokew(sys_machine &m, uint32_t a, uint16_t v) { memory_write_word_16be(m.program(), a, v); }
atarist_state *st(sys_machine &m) { return atarist_get_state(m.get()); }

std::vector<uint8_t> region_ram(sys_machine &m, uint32_t size)
{
	const uint8_t *region = memory_region_base(m.get(), "m68000");
	return std::vector<uint8_t>(region, region + size);
}

// The low-resolution picture the stand-in's RAM gives: 320 x 200 from
// x 68 (the first four fetches of a line end at 68), y 63 at 50 Hz; the
// border is colour 0.
sys_picture low_picture(sys_machine &m, bool ste, uint32_t screen = kStScreen)
{
	return sys_computed_picture(512, 312, [&](int x, int y) {
		int pen = 0;
		if (y >= 63 && y < 263 && x >= 68 && x < 68 + 320)
		{
			const int col = x - 68, row = y - 63;
			const uint32_t group = screen + uint32_t(row * 160 + (col / 16) * 8);
			for (int plane = 0; plane < 4; plane++)
				pen |= ((peekw(m, group + 2 * plane) >> (15 - col % 16)) & 1) << plane;
		}
		const uint16_t c = st_palette[pen];
		return ste ? atarist_ste_colour(c) : atarist_st_colour(c);
	});
}

// Moves a mouse axis to a count of its own (the input system keeps 512 units a count).
void set_mouse(sys_machine &m, const char *tag, int32_t count)
{
	const input_field_config *field = input_field_by_tag_and_mask(m->portlist, tag, 0xff);
	ASSERT_TRUE(field != nullptr && field->state != nullptr && field->state->analog != nullptr) << tag;
	field->state->analog->accum = field->state->analog->previous = count * 512;
}

// Runs until the stand-in gives its verdict (or the frames run out): the
// frames it took.
int run_to_status(sys_machine &m, int frames = 100)
{
	for (int n = 1; n <= frames; n++)
	{
		m.run_frames(1);
		if (peek(m, kStStatus) != 0x80)
			return n;
	}
	return frames;
}

// The medium (mode 1) or high (mode 2) resolution picture of RAM: the
// shifter's pixel counter runs on every pixel of the frame from phase at
// (0, 0), each 16-pixel group of four words comes in at x 68 + 16 g, and
// pixels come out of words 0-1 (medium) or word 0 (high), the words moving
// down when the counter ends its 16 (32, 48) pixels.
sys_picture mode_picture(sys_machine &m, int mode, int phase)
{
	const int period = mode == 1 ? 16 : 48;
	std::vector<uint32_t> pixels(size_t(ATARIST_HTOTAL) * ATARIST_VTOTAL);
	uint16_t rr[4] = { 0, 0, 0, 0 };
	int c = phase;
	for (int y = 0; y < ATARIST_VTOTAL; y++)
		for (int x = 0; x < ATARIST_HTOTAL; x++)
		{
			if (y >= 63 && y < 263 && x >= 68 && x < 68 + 320 && (x - 68) % 16 == 0)
				for (int i = 0; i < 4; i++)
					rr[i] = peekw(m, kStScreen + uint32_t((y - 63) * 160 + (x - 68) / 16 * 8 + 2 * i));
			int pen;
			if (mode == 1)
			{
				pen = (rr[1] >> 15) << 1 | (rr[0] >> 15);
				rr[0] = uint16_t(rr[0] << 1);
				rr[1] = uint16_t(rr[1] << 1);
				if (c % 16 == 15)
				{
					rr[0] = rr[2]; rr[1] = rr[3]; rr[2] = rr[3] = 0;
				}
			}
			else
			{
				pen = rr[0] >> 15;
				rr[0] = uint16_t(rr[0] << 1);
				if (c == 15)
				{
					rr[0] = rr[1]; rr[1] = rr[2]; rr[2] = rr[3]; rr[3] = 0;
				}
				else if (c == 31)
				{
					rr[0] = rr[1]; rr[1] = rr[2]; rr[2] = 0;
				}
				else if (c == 47)
				{
					rr[0] = rr[1]; rr[1] = 0;
				}
			}
			c = (c + 1) % period;
			pixels[size_t(y) * ATARIST_HTOTAL + size_t(x)] = atarist_st_colour(st_palette[pen]);
		}
	return sys_computed_picture(512, 312, [&](int x, int y) { return pixels[size_t(y) * ATARIST_HTOTAL + size_t(x)]; });
}

// Whether the picture is the mode's picture of RAM at some phase.
bool is_mode_picture(sys_machine &m, int mode, const sys_picture &picture)
{
	for (int phase = 0; phase < (mode == 1 ? 16 : 48); phase++)
		if (sys_picture_difference(picture, mode_picture(m, mode, phase)).empty())
			return true;
	return false;
}

/* ----- the stand-in through its parts ----- */

class StSystems : public ::testing::TestWithParam<const char *> {};

TEST_P(StSystems, OurTosRunsThroughItsParts)
{
	const std::string system = GetParam();
	sys_machine m(system.c_str(), st_setup(system, 0));
	run_to_status(m);
	ASSERT_EQ(peek(m, kStStatus), 0) << "trap at " << std::hex << peekl(m, kStTrapPc) << " vbl " << peekl(m, kStVblanks) << " kbd " << int(peek(m, kStKeyboard)) << "\n" << m.log().substr(0, 3000);
	EXPECT_EQ(peek(m, kStKeyboard), 0xf1) << "the keyboard processor's byte through the ACIA";
	// the sector through the DMA, the controller's status clean
	EXPECT_EQ(peek(m, kStFdcStatus) & 0x1c, 0);
	EXPECT_EQ(peekw(m, kStDmaStatus) & 0x02, 0) << "the sector count ran out";
	for (int i = 0; i < 512; i += 31)
		EXPECT_EQ(peek(m, kStSector + uint32_t(i)), st_disk_byte(1, i)) << i;
	// 200 display lines a frame, timer B every tenth
	const uint32_t frames = peekl(m, kStVblanks), timer_b = peekl(m, kStTimerB);
	EXPECT_GE(frames, 10u);
	EXPECT_GE(timer_b, (frames - 1) * 20);
	EXPECT_LE(timer_b, (frames + 1) * 20);
}

INSTANTIATE_TEST_SUITE_P(Rows, StSystems, ::testing::Values("atarist", "megast", "atariste", "megaste"));

TEST(AtariSt, TheKeyboardRomIsTheCodeItsListingSays)
{
	uint32_t pc = 0xf000;
	size_t offset = 0;
	for (const char *want : st_ikbd_listing)
	{
		char text[64];
		const uint32_t length = m6800_dasm_disassemble(63701, text, pc, st_ikbd_code + offset, st_ikbd_code + offset) & 0xff;
		EXPECT_STREQ(text, want) << std::hex << pc;
		pc += length;
		offset += length;
	}
	EXPECT_EQ(offset, sizeof(st_ikbd_code));
}

/* ----- memory and glue ----- */

TEST(AtariSt, RamSizesSetTheBanks)
{
	{
		sys_machine m("atarist", st_setup("atarist", 0, false, "512K"));
		pokew(m, 0x000008, 0x1234);
		uint16_t word = 0;
		std::memcpy(&word, memory_region_base(m.get(), "m68000") + 8, 2);
		EXPECT_EQ(word, 0x1234) << "offset 8 of the region (host-order words)";
		pokew(m, 0x080000, 0xbeef);
		EXPECT_NE(peekw(m, 0x080000), 0xbeef) << "unmapped past 512 KB";
		EXPECT_NE(memory_region_base(m.get(), "m68000")[0x80001], 0xbe);
	}
	{
		sys_machine m("megast", st_setup("megast", 0, false, "4M"));
		pokew(m, 0x1ffffe, 0x1111);
		pokew(m, 0x200000, 0x2222);
		pokew(m, 0x3ffffe, 0x3333);
		EXPECT_EQ(peekw(m, 0x1ffffe), 0x1111);
		EXPECT_EQ(peekw(m, 0x200000), 0x2222);
		EXPECT_EQ(peekw(m, 0x3ffffe), 0x3333);
		EXPECT_EQ(memory_region_base(m.get(), "m68000")[0x200001], 0x22) << "bank2 continues bank1";
	}
	{
		sys_machine m("stbook", st_setup("stbook", 0, false, "1M"));
		poke(m, 0x000100, 0x5a);
		EXPECT_EQ(peek(m, 0x080100), 0x5a) << "the first 512 KB seen twice";
		poke(m, 0x080101, 0xa5);
		EXPECT_EQ(peek(m, 0x000101), 0xa5);
	}
}

TEST(AtariSt, SoundChipPortASelectsDriveAndSide)
{
	// a disk in drive 1 only: a restore on drive 0 ends at once, not ready
	sys_setup how = st_setup("atarist", 0, false);
	how.media = { { "floppydisk2", "disk.st", st_disk_image() } };
	sys_machine m("atarist", how);
	poke(m, 0xff8800, 7);
	poke(m, 0xff8802, 0xc0);
	struct row { uint8_t port; bool not_ready; };
	for (const row &c : { row{ 0x05, true }, row{ 0x03, false }, row{ 0x01, false }, row{ 0x05, true } })
	{
		poke(m, 0xff8800, 14);
		poke(m, 0xff8802, c.port);
		pokew(m, 0xff8606, 0x080);
		pokew(m, 0xff8604, 0xd0);   // end whatever runs
		pokew(m, 0xff8604, 0x08);   // restore
		EXPECT_EQ((peekw(m, 0xff8604) & 0x80) != 0, c.not_ready) << std::hex << int(c.port);
		m.run_frames(20);
	}
}

TEST(AtariSt, MegaSteCacheRegisterSetsTheClock)
{
	sys_machine m("megaste", st_setup("megaste", 0, false));
	running_device *cpu = m.cpu();
	EXPECT_EQ(cpu_get_class_data(cpu)->clock, 8021247u);
	pokew(m, 0xff8e20, 1);
	EXPECT_EQ(cpu_get_class_data(cpu)->clock, 16042494u);
	EXPECT_EQ(peekw(m, 0xff8e20), 1);
	pokew(m, 0xff8e20, 0);
	EXPECT_EQ(cpu_get_class_data(cpu)->clock, 8021247u);
}

/* ----- shifter and GLUE ----- */

// The line and position of the next vertical blank counter reload.
TEST(AtariSt, SyncModeMovesTheVerticalBlank)
{
	for (bool fifty : { true, false })
	{
		sys_machine m("atarist", st_setup("atarist", 0, false));
		m.run_frames(2);
		poke(m, 0xff820a, fifty ? 0x02 : 0x00);
		// a base that differs from the counter: it arrives only at the vertical blank
		pokew(m, 0xff8200, 0x0003);
		pokew(m, 0xff8202, 0x0000);
		const int line = fifty ? 312 : 262;
		m.run_for(video_screen_get_time_until_pos(m->primary_screen, line - 1, 0));
		const uint32_t before = (peek(m, 0xff8205) << 16) | (peek(m, 0xff8207) << 8) | peek(m, 0xff8209);
		EXPECT_NE(before, 0x030000u) << "no reload before the line";
		m.run_for(video_screen_get_time_until_pos(m->primary_screen, line, 4));
		const uint32_t after = (peek(m, 0xff8205) << 16) | (peek(m, 0xff8207) << 8) | peek(m, 0xff8209);
		EXPECT_EQ(after, 0x030000u) << "reloaded at line " << line;
	}
}

TEST(AtariSt, SteLineOffsetAddsAtEveryHorizontalBlank)
{
	sys_machine m("atariste", st_setup("atariste", 0, false));
	m.run_frames(2);
	pokew(m, 0xff820e, 80);
	// line 10 is outside the display window: only the offsets add
	m.run_for(video_screen_get_time_until_pos(m->primary_screen, 10, 0));
	pokew(m, 0xff8204, 0x0002);
	pokew(m, 0xff8206, 0x0000);
	pokew(m, 0xff8208, 0x0000);
	m.run_for(video_screen_get_time_until_pos(m->primary_screen, 13, 0));
	const uint32_t ofs = (peek(m, 0xff8205) << 16) | (peek(m, 0xff8207) << 8) | peek(m, 0xff8209);
	EXPECT_EQ(ofs, 0x020000u + 3 * 160);
}

TEST(AtariSt, PaletteColours)
{
	struct row { const char *system; uint16_t word; uint32_t rgb; };
	for (const row &c : { row{ "atarist", 0x0777, 0xffffff }, row{ "atariste", 0x0fff, 0xffffff },
	                      row{ "atariste", 0x0888, 0x111111 }, row{ "atarist", 0x0700, 0xff0000 } })
	{
		sys_machine m(c.system, st_setup(c.system, 0, false));
		pokew(m, 0xff8242, c.word);
		EXPECT_EQ(palette_entry_list_raw(m->palette)[1] & 0xffffff, c.rgb) << c.system << " " << std::hex << c.word;
	}
}

// A RAM write to a word of the line the beam has passed shows in the next
// frame only; one to a word the beam has not reached shows in this line.
// Written by the bus between two runs, and by the 68000 in the line's
// display (its horizontal blank handler counts the lines from the vertical
// blank and waits into the line; nothing reads the video registers).
TEST(AtariSt, ARamWriteBehindTheBeamShowsInTheNextFrame)
{
	const int line = 100;
	const uint32_t row = kStScreen + uint32_t(line - 63) * 160;
	const int passed = 2, ahead = 19;   // fetched from x 88 and x 360
	auto hex = [](uint32_t v) {
		char text[16];
		std::snprintf(text, sizeof(text), "0x%x", unsigned(v));
		return std::string(text);
	};
	const uint32_t org = 0x30000, done = 0x700, count = 0x704;
	const asm_outcome code = asm_assemble(ASM_M68000, "hbl:\taddq.l #1," + hex(count) + "\n"
	                                      "\tcmp.l #" + std::to_string(line + 1) + "," + hex(count) + "\n"
	                                      "\tbne.s 9f\n"
	                                      "\tmoveq #9,%d1\n"
	                                      "1:\tdbra %d1,1b               | to about x 230 of the line\n"
	                                      "\tlea " + hex(row + ahead * 8) + ",%a0\n"
	                                      "\tlea " + hex(row + passed * 8) + ",%a1\n"
	                                      "\tmove.w #0xffff,%d2\n"
	                                      "\tmove.w %d2,(%a0)+\n\tmove.w %d2,(%a0)+\n\tmove.w %d2,(%a0)+\n\tmove.w %d2,(%a0)+\n"
	                                      "\tmove.w %d2,(%a1)+\n\tmove.w %d2,(%a1)+\n\tmove.w %d2,(%a1)+\n\tmove.w %d2,(%a1)+\n"
	                                      "\tmove.b #1," + hex(done) + "\n"
	                                      "9:\trte\n"
	                                      "start:\tmove.l 0x40c,%d0           | the vertical blanks\n"
	                                      "1:\tcmp.l 0x40c,%d0\n"
	                                      "\tbeq.s 1b\n"
	                                      "\tmove.w #0x2100,%sr          | the blank held so far is taken\n"
	                                      "\tnop\n"
	                                      "\tclr.l " + hex(count) + "            | 1: the blank of line 312\n"
	                                      "2:\tbra.s 2b\n",
	                                      org);
	ASSERT_EQ(code.status, asm_status::ok) << code.message;
	for (const bool by_cpu : { false, true })
	{
		SCOPED_TRACE(by_cpu ? "written by the 68000" : "written by the bus");
		sys_machine m("atarist", st_setup("atarist", 0, false));
		run_to_status(m);
		ASSERT_EQ(peek(m, kStStatus), 0);
		uint16_t old[4];
		for (int plane = 0; plane < 4; plane++)
			old[plane] = peekw(m, row + passed * 8 + 2 * plane);
		auto colour = [](int pen) { return atarist_st_colour(st_palette[pen]); };
		auto group_pixels = [&](int group) {
			const uint32_t *pixels = bitmap_addr32(m->generic.tmpbitmap, line, 0);
			std::vector<uint32_t> got;
			for (int x = 68 + 16 * group; x < 68 + 16 * group + 16; x++)
				got.push_back(pixels[x] & 0xffffff);
			return got;
		};
		std::vector<uint32_t> before, white(16, colour(15));
		for (int c = 0; c < 16; c++)
		{
			int pen = 0;
			for (int plane = 0; plane < 4; plane++)
				pen |= ((old[plane] >> (15 - c)) & 1) << plane;
			before.push_back(colour(pen));
		}
		ASSERT_NE(before, white);
		auto run_to = [&](int y, int x) { m.run_for(video_screen_get_time_until_pos(m->primary_screen, y, x)); };
		if (by_cpu)
		{
			for (size_t i = 0; i + 1 < code.program.bytes.size(); i += 2)
				pokew(m, org + uint32_t(i), uint16_t(code.program.bytes[i] << 8 | code.program.bytes[i + 1]));
			pokew(m, 0x68, uint16_t(org >> 16));
			pokew(m, 0x6a, uint16_t(org));
			poke(m, done, 0);
			// the stand-in waits in STOP: its next interrupt returns to start
			cpu_write_register(m->firstcpu, CPUINFO_REGISTER + M68K_PC, code.program.labels.at("start"));
			for (int frame = 0; frame < 4 && peek(m, done) == 0; frame++)
				run_to(line + 2, 0);
			ASSERT_EQ(peek(m, done), 1) << "the program did not write";
		}
		else
		{
			run_to(line, 300);
			for (int plane = 0; plane < 4; plane++)
			{
				pokew(m, row + passed * 8 + 2 * plane, 0xffff);
				pokew(m, row + ahead * 8 + 2 * plane, 0xffff);
			}
			run_to(line + 2, 0);
		}
		EXPECT_EQ(group_pixels(passed), before) << "the frame of the writes";
		EXPECT_EQ(group_pixels(ahead), white) << "the frame of the writes";
		run_to(line + 2, 0);
		EXPECT_EQ(group_pixels(passed), white) << "the next frame";
		EXPECT_EQ(group_pixels(ahead), white) << "the next frame";
	}
}

TEST(AtariSt, LowResolutionFrameIsThePictureInRam)
{
	sys_machine m("atarist", st_setup("atarist", 0));
	run_to_status(m);
	ASSERT_EQ(peek(m, kStStatus), 0);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), low_picture(m, false)), "");
}

// A screen that runs past the end of RAM shows what the bus reads there,
// also where a set of four words straddles the end (the STE's base low byte).
TEST(AtariSt, AScreenPastTheEndOfRamIsTheBusView)
{
	struct row { const char *system; uint32_t base; };
	for (const row &c : { row{ "atarist", 0x07c000 }, row{ "atariste", 0x07c002 } })
	{
		const bool ste = is_ste(c.system);
		sys_machine m(c.system, st_setup(c.system, 0, false, "512K"));
		run_to_status(m);
		ASSERT_EQ(peek(m, kStStatus), 0) << c.system;
		for (uint32_t a = c.base; a < 0x80000; a += 2)
			pokew(m, a, uint16_t(a * 0x9e37u >> 3));
		poke(m, 0xff8201, uint8_t(c.base >> 16));
		poke(m, 0xff8203, uint8_t(c.base >> 8));
		if (ste)
			poke(m, 0xff820d, uint8_t(c.base));
		m.run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), low_picture(m, ste, c.base)), "") << c.system;
	}
}

// The horizontal blank comes once a line while the CPU takes it; one held
// while masked is taken at once when unmasked, and the next comes at the
// next line's blank (none for the lines that passed while it was held, also
// when the handler has the GLUE catch up at once).
TEST(AtariSt, HorizontalBlankOnceALineAndOnceHeld)
{
	sys_machine m("atarist", st_setup("atarist", 0, false));
	run_to_status(m);
	ASSERT_EQ(peek(m, kStStatus), 0);
	const uint32_t org = 0x30000, count = 0x500;
	const asm_outcome code = asm_assemble(ASM_M68000, R"(
hbl:	addq.l #1,0x500
	move.b 0xff8207,%d0        | the video counter: the GLUE catches up
	rte
start:	move.w #0x2100,%sr
1:	bra.s 1b
)", org);
	ASSERT_EQ(code.status, asm_status::ok) << code.message;
	for (size_t i = 0; i + 1 < code.program.bytes.size(); i += 2)
		pokew(m, org + uint32_t(i), uint16_t(code.program.bytes[i] << 8 | code.program.bytes[i + 1]));
	pokew(m, 0x68, uint16_t(org >> 16));
	pokew(m, 0x6a, uint16_t(org));
	running_device *cpu = m->firstcpu;
	// the stand-in waits in STOP: the next vertical blank returns to start
	cpu_write_register(cpu, CPUINFO_REGISTER + M68K_PC, code.program.labels.at("start"));
	m.run_frames(2);
	// to x 100 of a line: the handler of the blank at the end of the line before has counted
	auto run_to = [&](int line) { m.run_for(video_screen_get_time_until_pos(m->primary_screen, line, 100)); };
	run_to(100);
	const uint32_t c0 = peekl(m, count);
	run_to(100);
	EXPECT_EQ(peekl(m, count) - c0, uint32_t(ATARIST_VTOTAL)) << "a frame of lines";
	cpu_write_register(cpu, CPUINFO_REGISTER + M68K_SR, 0x2300);
	run_to(280);   // the lower border: no display-enable edges
	const uint32_t c1 = peekl(m, count);
	cpu_write_register(cpu, CPUINFO_REGISTER + M68K_SR, 0x2100);
	run_to(290);
	EXPECT_EQ(peekl(m, count) - c1, 11u) << "the held one and lines 280-289";
}

TEST(AtariSt, ModeThreeIsBlackWhileTheInterruptsGoOn)
{
	sys_machine m("atarist", st_setup("atarist", 3));
	run_to_status(m);
	ASSERT_EQ(peek(m, kStStatus), 0);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 512);
	for (uint32_t p : frame.pixels)
		ASSERT_EQ(p, 0xff000000u);
	EXPECT_GE(peekl(m, kStTimerB), 9u * 20) << "timer B counts on";
}

// The program writes final.png: the picture of RAM in each resolution.
TEST(AtariSt, FinalPngOfEachResolution)
{
	for (int mode : { 0, 1, 2 })
	{
		temp_dir dir;
		const std::vector<uint8_t> rom = tos_rom("atarist", mode);
		ASSERT_FALSE(rom.empty());
		ASSERT_TRUE(dir.write("atarist/tos104.img", std::string(rom.begin(), rom.end())));
		const std::vector<uint8_t> ikbd = st_ikbd_rom();
		ASSERT_TRUE(dir.write("atarist/keyboard.u1", std::string(ikbd.begin(), ikbd.end())));
		ASSERT_TRUE(dir.write("disk.st", st_disk_image()));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "atarist -rompath . -flop1 disk.st -video none -nosound -seconds_to_run 1", &status);
		ASSERT_EQ(status, 0) << out;
		const sys_picture png = sys_png_picture(dir.path() + "/snap/atarist/final.png");
		sys_machine m("atarist", st_setup("atarist", mode));
		m.run_for(attotime_make(1, 0));
		ASSERT_EQ(peek(m, kStStatus), 0);
		if (mode == 0)
			EXPECT_EQ(sys_picture_difference(png, low_picture(m, false)), "");
		else
			EXPECT_TRUE(is_mode_picture(m, mode, png)) << "mode " << mode << ": "
			                                            << sys_picture_difference(png, mode_picture(m, mode, 0));
		int colours = 0;
		for (size_t i = 1; i < png.pixels.size(); i++)
			colours += png.pixels[i] != png.pixels[i - 1];
		EXPECT_GT(colours, 1000) << "mode " << mode << " shows the picture";
	}
}

/* ----- blitter ----- */

struct blit
{
	uint16_t xcount, ycount;
	int16_t dst_inc_y;
	uint8_t hop, op;
};

// Runs a blit over a destination of 0x5555 words at 0x30000 from a source of
// 0x00FF words at 0x31000, lines of 8 words.
void run_blit(sys_machine &m, const blit &b)
{
	for (uint32_t i = 0; i < 0x400; i += 2)
	{
		pokew(m, 0x30000 + i, 0x5555);
		pokew(m, 0x31000 + i, 0x00ff);
	}
	pokew(m, 0xff8a20, 2);      // source x increment
	pokew(m, 0xff8a22, 2);
	pokew(m, 0xff8a24, 0x0003); // source 0x031000
	pokew(m, 0xff8a26, 0x1000);
	pokew(m, 0xff8a2e, 2);
	pokew(m, 0xff8a30, uint16_t(b.dst_inc_y));
	pokew(m, 0xff8a32, 0x0003); // destination 0x030000
	pokew(m, 0xff8a34, 0x0000);
	pokew(m, 0xff8a36, b.xcount);
	pokew(m, 0xff8a38, b.ycount);
	poke(m, 0xff8a3a, uint8_t(b.hop));   // HOP on the even address
	poke(m, 0xff8a3b, b.op);             // OP on the odd one
	pokew(m, 0xff8a3c, 0x8000);
	m.run_for(attotime_make(0, 20 * 1000000000000LL));
}

TEST(AtariStBlitter, OperationsAndCounts)
{
	sys_machine m("megast", st_setup("megast", 0, false));
	// an X count of 1: one word a line
	run_blit(m, { 1, 2, 8, 0, 3 });
	EXPECT_EQ(peekw(m, 0x30000), 0xffff);
	EXPECT_EQ(peekw(m, 0x30002), 0x5555) << "one word a line";
	EXPECT_EQ(peekw(m, 0x30008), 0xffff) << "the next line";
	EXPECT_EQ(peek(m, 0xff8a3c) & 0x80, 0) << "BUSY clear when done";
	// OP 0 clears whatever HOP
	run_blit(m, { 4, 1, 8, 2, 0 });
	EXPECT_EQ(peekw(m, 0x30000), 0x0000);
	EXPECT_EQ(peekw(m, 0x30006), 0x0000);
	EXPECT_EQ(peekw(m, 0x30008), 0x5555);
	// HOP 2 OP 3: the source; OP 6 (xor) with HOP 0
	run_blit(m, { 2, 1, 8, 2, 3 });
	EXPECT_EQ(peekw(m, 0x30000), 0x00ff);
	run_blit(m, { 2, 1, 8, 0, 6 });
	EXPECT_EQ(peekw(m, 0x30002), 0xaaaa);
}

TEST(AtariStBlitter, TheStBookBlitsWithoutAShifter)
{
	sys_machine m("stbook", st_setup("stbook", 0, false));
	run_blit(m, { 2, 1, 8, 0, 15 });
	EXPECT_EQ(peekw(m, 0x30000), 0xffff);
	EXPECT_EQ(peekw(m, 0x30004), 0x5555);
}

TEST(AtariStBlitter, XCountZeroIs65536Words)
{
	sys_machine m("megast", st_setup("megast", 0, false));
	pokew(m, 0x30000 + 2 * 65536, 0x1234);
	run_blit(m, { 0, 1, 8, 0, 3 });
	EXPECT_EQ(peekw(m, 0x30000), 0xffff);
	EXPECT_EQ(peekw(m, 0x30000 + 2 * 65535), 0xffff) << "the last of 65,536 words";
	EXPECT_EQ(peekw(m, 0x30000 + 2 * 65536), 0x1234) << "and no more";
}

TEST(AtariStBlitter, NegativeDestinationYCountsTheHalftoneLineDown)
{
	sys_machine m("megast", st_setup("megast", 0, false));
	run_blit(m, { 1, 1, -8, 0, 3 });
	EXPECT_EQ(peek(m, 0xff8a3c) & 0x0f, 15) << "from 0 to 15";
	run_blit(m, { 1, 3, -8, 0, 3 });   // the start writes line 0 again
	EXPECT_EQ(peek(m, 0xff8a3c) & 0x0f, 13);
}

TEST(AtariStBlitter, StartsAfterItsDelay)
{
	sys_machine m("megast", st_setup("megast", 0, false));
	for (uint32_t i = 0; i < 16; i += 2)
		pokew(m, 0x30000 + i, 0x5555);
	pokew(m, 0xff8a20, 2);
	pokew(m, 0xff8a2e, 2);
	pokew(m, 0xff8a32, 0x0003);
	pokew(m, 0xff8a34, 0x0000);
	pokew(m, 0xff8a36, 1);
	pokew(m, 0xff8a38, 1);
	poke(m, 0xff8a3a, 2);
	poke(m, 0xff8a3b, 3);
	const attotime start = timer_current_time(m.get());
	pokew(m, 0xff8a3c, 0x8000);
	EXPECT_EQ(peek(m, 0xff8a3c) & 0x80, 0x80);
	m.run_for(attotime_sub_or_zero(attotime_add(start, attotime_make(0, attoseconds_t(7.9 / 8021247 * 1e18))), timer_current_time(m.get())));
	EXPECT_EQ(peekw(m, 0x30000), 0x5555) << "not before 8 / 8,021,247 s";
	m.run_for(attotime_sub_or_zero(attotime_add(start, attotime_make(0, attoseconds_t(8.1 / 8021247 * 1e18))), timer_current_time(m.get())));
	EXPECT_EQ(peek(m, 0xff8a3c) & 0x80, 0) << "done";
}

// 65,536 x 65,536-word blits started and stopped in a loop from a ROM of
// our own: the blitter works on emulated time, so a second of it ends
// within the bound (one such blit ran whole in one callback before).
TEST(AtariStBlitter, TheLargestBlitInALoopRunsOnEmulatedTime)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_M68000,
	                                               "\t.long 0x00010000\n\t.long 0xfc0008\n"
	                                               "\tmove.w #2,0xff8a20\n\tmove.w #2,0xff8a22\n"
	                                               "\tmove.w #2,0xff8a2e\n\tmove.w #2,0xff8a30\n"
	                                               "\tmove.l #0x00010000,0xff8a32\n"
	                                               "\tmove.w #0,0xff8a36\n\tmove.w #0,0xff8a38\n"
	                                               "\tmove.w #0x0203,0xff8a3a\n"
	                                               "loop:\tmove.w #0x8000,0xff8a3c\n\tmove.w #0,0xff8a3c\n"
	                                               "\tbra loop\n",
	                                               0xfc0000);
	ASSERT_FALSE(code.empty());
	std::string tos(code.begin(), code.end());
	tos.resize(192 * 1024, '\xff');
	temp_dir dir;
	ASSERT_TRUE(dir.write("megast/tos104.img", tos));
	const std::vector<uint8_t> ikbd = st_ikbd_rom();
	ASSERT_TRUE(dir.write("atarist/keyboard.u1", std::string(ikbd.begin(), ikbd.end())));
	int status = 0;
	// bound: 60 s of host time for 2 emulated seconds
	const std::string out = outside_tool_output("cd '" + dir.path() + "' && timeout -s KILL 60 '" DRUX_PROGRAM
	                                            "' megast -rompath . -video none -nosound -seconds_to_run 2 2>&1",
	                                            &status);
	EXPECT_EQ(status, 0) << out;
}

/* ----- keyboard processor ports and floppy DMA ----- */

TEST(AtariStIkbd, PortThreeLatchesTheHighestRow)
{
	sys_machine m("atarist", st_setup("atarist", 0, false));
	address_space *io = device_get_space(machine_find_device(m, "hd6301"), ADDRESS_SPACE_IO);
	input_port_write_by_tag(m, "P37", 0x00, 0xff);   // not possible for a real key: the port's own value
	st(m)->ikbd_keylatch = 0;
	memory_write_byte_8be(io, 0x103, 0xff);
	memory_write_byte_8be(io, 0x102, 0x00);
	EXPECT_EQ(st(m)->ikbd_keylatch, input_port_read(m, "P37"));
}

TEST(AtariStIkbd, MouseQuadraturePhases)
{
	sys_machine m("atarist", st_setup("atarist", 0, false));
	ASSERT_TRUE(sys_set_field(m, "config", 0x01, 0x01));
	address_space *io = device_get_space(machine_find_device(m, "hd6301"), ADDRESS_SPACE_IO);
	atarist_state *s = st(m);
	s->ikbd_mouse_pc = 0;
	// still: the low nibble stays 0 and the phase comes round
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(memory_read_byte_8be(io, 0x103) & 0x0f, 0) << i;
	EXPECT_EQ(s->ikbd_mouse_pc, 0);
	// growing X: bits 0-1 run (0,1), (1,1), (1,0), (0,0)
	const int want[4][2] = { { 0, 1 }, { 1, 1 }, { 1, 0 }, { 0, 0 } };
	for (int p = 0; p < 4; p++)
	{
		s->ikbd_mouse_x = uint8_t(10 + p - 1);
		set_mouse(m, "IKBD_MOUSEX", 10 + p);
		const uint8_t v = memory_read_byte_8be(io, 0x103);
		EXPECT_EQ(v & 1, want[p][0]) << "phase " << p;
		EXPECT_EQ((v >> 1) & 1, want[p][1]) << "phase " << p;
	}
}

TEST(AtariStFloppyDma, RegistersAndRequests)
{
	sys_machine m("atarist", st_setup("atarist", 0, false));
	atarist_state *s = st(m);
	// the address: low, middle, high gives all 24 bits; low last keeps only the low byte
	poke(m, 0xff860d, 0x56);
	poke(m, 0xff860b, 0x34);
	poke(m, 0xff8609, 0x12);
	EXPECT_EQ(s->fdc_dmabase, 0x123456u);
	poke(m, 0xff860d, 0x78);
	EXPECT_EQ(s->fdc_dmabase, 0x78u);
	// the direction bit alone clears count and status
	pokew(m, 0xff8606, 0x090);
	pokew(m, 0xff8604, 3);
	EXPECT_EQ(s->fdc_sectors, 3);
	EXPECT_NE(peekw(m, 0xff8606) & 2, 0);
	pokew(m, 0xff8606, 0x190);
	EXPECT_EQ(s->fdc_sectors, 0);
	EXPECT_EQ(peekw(m, 0xff8606), 0);
	// mode bit 6: a request sets status bit 2 and moves nothing
	pokew(m, 0xff8606, 0x0d0);
	pokew(m, 0xff8604, 1);
	pokew(m, 0xff8606, 0x0c0);
	s->fdc_dmabase = 0x40000;
	atarist_fdc_dma_request_w(machine_find_device(m, "wd1772"), 1);
	EXPECT_NE(peekw(m, 0xff8606) & 4, 0);
	EXPECT_EQ(s->fdc_dmabase, 0x40000u);
	EXPECT_EQ(s->fdc_sectors, 1);
}

/* ----- STE DMA sound and microwire ----- */

TEST(AtariSteSound, BaseEndAndFrames)
{
	sys_machine m("atariste", st_setup("atariste", 0, false));
	atarist_state *s = st(m);
	pokew(m, 0xff8904, 0x34);
	pokew(m, 0xff8906, 0x56);
	pokew(m, 0xff8902, 0x12);
	EXPECT_EQ(s->dmasnd_base, 0x120000u) << "the high byte clears middle and low";
	pokew(m, 0xff8904, 0x34);
	pokew(m, 0xff8906, 0x56);
	EXPECT_EQ(s->dmasnd_base, 0x123456u);
	// a frame of four bytes (addresses are even: the end base + 3 cannot be written)
	pokew(m, 0xff8902, 0x05);
	pokew(m, 0xff8904, 0x00);
	pokew(m, 0xff8906, 0x00);
	pokew(m, 0xff890e, 0x05);
	pokew(m, 0xff8910, 0x00);
	pokew(m, 0xff8912, 0x04);
	pokew(m, 0xff8920, 0x03);   // 50 kHz
	const uint8_t monitor = input_port_read(m, "config") & 0x80;
	poke(m, 0xfffa03, monitor ? 0x00 : 0x80);   // AER: the edge into the frame
	poke(m, 0xfffa07, 0x80);                    // IERA: GPIP 7
	poke(m, 0xfffa0b, 0x00);
	pokew(m, 0xff8900, 1);
	EXPECT_EQ(s->dmasnd_active, 1);
	EXPECT_EQ(peek(m, 0xfffa0b) & 0x80, 0x80) << "the frame's edge on GPIP 7 is pending";
	EXPECT_EQ(mc68901_register_r(s->mfp, 0) & 0x80, monitor ^ 0x80) << "GPIP 7 inverted while a frame runs";
	m.run_for(attotime_make(0, 1000000000000LL));   // the first tick
	EXPECT_EQ(s->dmasnd_active, 0) << "four bytes queued, the frame stops";
	EXPECT_EQ(s->dmasnd_samples, 3);
	EXPECT_EQ(s->dmasnd_cntr, 0x050004u);
	EXPECT_TRUE(timer_is_enabled(s->dma_sound_timer));
	m.run_for(attotime_make(0, 2 * 19947339024974LL));
	EXPECT_EQ(s->dmasnd_samples, 1);
	EXPECT_TRUE(timer_is_enabled(s->dma_sound_timer));
	m.run_for(attotime_make(0, 19947339024974LL));
	EXPECT_EQ(s->dmasnd_samples, 0);
	EXPECT_FALSE(timer_is_enabled(s->dma_sound_timer)) << "disabled at the last";
	EXPECT_EQ(mc68901_register_r(s->mfp, 0) & 0x80, monitor);
}

TEST(AtariSteSound, MicrowireShiftsUnderItsMask)
{
	sys_machine m("atariste", st_setup("atariste", 0, false));
	atarist_state *s = st(m);
	running_device *lmc = machine_find_device(m, "lmc1992");
	ASSERT_NE(lmc, nullptr);
	// volume 20: address 10, function 011, value 010100, from bit 15 down
	pokew(m, 0xff8924, 0xffff);
	pokew(m, 0xff8922, 0x9a80);
	m.run_for(attotime_make(0, 5000000000000LL));
	pokew(m, 0xff8922, 0xffff);
	EXPECT_NE(peekw(m, 0xff8922), 0xffff) << "ignored while shifting, the value rotates";
	m.run_for(attotime_make(0, 40000000000000LL));
	EXPECT_EQ(peekw(m, 0xff8922), 0x9a80) << "back to the written value after 16 steps";
	EXPECT_EQ(peekw(m, 0xff8924), 0xffff);
	EXPECT_EQ(s->mw_shift, 0);
	EXPECT_EQ(lmc1992_setting_value(lmc, LMC1992_VOLUME), 20);
	// mask 0: no clocks, the setting stays
	pokew(m, 0xff8924, 0x0000);
	pokew(m, 0xff8922, 0x9800);
	m.run_for(attotime_make(0, 40000000000000LL));
	EXPECT_EQ(lmc1992_setting_value(lmc, LMC1992_VOLUME), 20);
	EXPECT_FALSE(timer_is_enabled(s->microwire_timer));
}

TEST(AtariSt, YmToneByWavwrite)
{
	temp_dir dir;
	const std::vector<uint8_t> rom = tos_rom("atarist", 0);
	ASSERT_FALSE(rom.empty());
	ASSERT_TRUE(dir.write("atarist/tos104.img", std::string(rom.begin(), rom.end())));
	const std::vector<uint8_t> ikbd = st_ikbd_rom();
	ASSERT_TRUE(dir.write("atarist/keyboard.u1", std::string(ikbd.begin(), ikbd.end())));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "atarist -rompath . -video none -wavwrite tone.wav -seconds_to_run 2 -samplerate 48000", &status);
	ASSERT_EQ(status, 0) << out;
	std::vector<int16_t> samples = sys_channel(sys_wav_samples(read_file(dir.path() + "/tone.wav")), 0);
	const double want = 2005311.0 / (16 * kStTonePeriod);
	EXPECT_NEAR(sys_tone_frequency(samples, 48000, 24000), want, want * 0.01);
}

/* ----- save states ----- */

void expect_round_trip(const char *system, bool disk)
{
	sys_machine m(system, st_setup(system, 0, disk));
	run_to_status(m);
	ASSERT_EQ(peek(m, kStStatus), 0);
	struct snapshot
	{
		std::vector<uint8_t> mfp, shifter;
		bool operator==(const snapshot &o) const { return mfp == o.mfp && shifter == o.shifter; }
	};
	auto take = [&] {
		snapshot s;
		for (int r = 1; r <= 14; r++)
			s.mfp.push_back(mc68901_register_r(st(m)->mfp, r));
		const atarist_state *a = st(m);
		const uint8_t *from = reinterpret_cast<const uint8_t *>(&a->shifter_base);
		const uint8_t *to = reinterpret_cast<const uint8_t *>(&a->blitter_source_buffer);
		s.shifter.assign(from, to);
		return s;
	};
	ASSERT_TRUE(save_state(m, "st.sta"));
	m.run_frames(100);
	const snapshot first = take();
	const sys_picture first_frame = sys_frame(m);
	const std::vector<uint8_t> first_ram = region_ram(m, 0x100000);
	ASSERT_TRUE(load_state(m, "st.sta"));
	m.run_frames(100);
	const snapshot second = take();
	EXPECT_EQ(second.mfp, first.mfp) << "MFP";
	EXPECT_EQ(second.shifter, first.shifter) << "shifter and blitter";
	EXPECT_EQ(sys_picture_difference(sys_frame(m), first_frame), "");
	EXPECT_TRUE(region_ram(m, 0x100000) == first_ram) << "RAM";
}

// A state saved anywhere holds the GLUE as stopping at every position where
// an output can change leaves it: drawn up to that position's step, its
// timer armed from there for the next (x 0, 56, 376 and 512 at 50 Hz).
TEST(AtariStState, TheGlueIsSavedFromItsLastPosition)
{
	sys_machine m("atarist", st_setup("atarist", 0, false));
	run_to_status(m);
	ASSERT_EQ(peek(m, kStStatus), 0);
	struct row { int line, x, last, next; };
	for (const row &c : { row{ 280, 100, 56, 376 }, row{ 150, 400, 376, 512 }, row{ 20, 514, 512, 516 } })
	{
		m.run_for(video_screen_get_time_until_pos(m->primary_screen, c.line, c.x));
		ASSERT_TRUE(save_state(m, "glue.sta"));
		const atarist_state *a = st(m);
		EXPECT_EQ(a->shifter_done, c.line * ATARIST_HTOTAL + c.last + 1) << c.line << " " << c.x;
		EXPECT_EQ(a->glue_tick_timer->param, c.line * ATARIST_HTOTAL + c.next) << c.line << " " << c.x;
		const int next_line = c.line + c.next / ATARIST_HTOTAL, next_x = c.next % ATARIST_HTOTAL;
		EXPECT_EQ(attotime_compare(timer_remaining(a->glue_tick_timer),
		                           video_screen_get_time_until_pos(m->primary_screen, next_line, next_x)), 0)
		    << c.line << " " << c.x;
	}
}

TEST(AtariStState, AtariStWithADisk) { expect_round_trip("atarist", true); }
TEST(AtariStState, AtariSte) { expect_round_trip("atariste", false); }

/* ----- images the ST refuses ----- */

TEST(AtariStImages, BadFloppiesAndCartridges)
{
	sys_machine m("atarist", st_setup("atarist", 0, false));
	running_device *drive = machine_find_device(m, "floppy0");
	struct row { const char *name; std::string bytes; };
	const row rows[] = {
		{ "empty.st", std::string() },
		{ "short.st", std::string(511, '\x11') },
		{ "nosectors.st", st_disk_image(0, 2) },
		{ "nosides.st", st_disk_image(9, 0) },
	};
	for (const row &c : rows)
	{
		temp_dir dir;
		ASSERT_TRUE(dir.write(c.name, c.bytes));
		EXPECT_NE(image_load_existing(drive, (dir / c.name).c_str()), 0) << c.name;
		EXPECT_FALSE(image_is_mounted(drive)) << c.name;
		EXPECT_STRNE(image_error(drive), "") << c.name;
	}
	running_device *cart = machine_find_device(m, "cart");
	temp_dir dir;
	ASSERT_TRUE(dir.write("big.stc", std::string(0x20001, '\x22')));
	EXPECT_NE(image_load_existing(cart, (dir / "big.stc").c_str()), 0);
	EXPECT_FALSE(image_is_mounted(cart));
	ASSERT_TRUE(dir.write("ok.stc", std::string(0x20000, '\x33')));
	EXPECT_EQ(image_load_existing(cart, (dir / "ok.stc").c_str()), 0) << image_error(cart);
	EXPECT_EQ(peekw(m, 0xfa0000), 0x3333);
	EXPECT_EQ(peekw(m, 0xfbfffe), 0x3333);
}

// A cartridge given at start is loaded before the machine start sets up the
// RAM banks: the window still shows it, on every machine start.
TEST(AtariStImages, CartridgeGivenAtStart)
{
	std::string image(0x20000, '\0');
	for (size_t i = 0; i < image.size(); i++)
		image[i] = char(i * 3 + (i >> 9));
	for (const char *system : { "atarist", "atariste", "stbook" })
	{
		SCOPED_TRACE(system);
		sys_setup how = st_setup(system, 0, false);
		how.media = { { "cart", "game.stc", image } };
		sys_machine m(system, how);
		EXPECT_TRUE(image_is_mounted(machine_find_device(m, "cart")));
		for (uint32_t a : { 0u, 0x1234u, 0x1fffeu })
			EXPECT_EQ(peekw(m, 0xfa0000 + a), uint16_t(uint8_t(image[a]) << 8 | uint8_t(image[a + 1]))) << std::hex << a;
	}
}

/* ----- the system runner ----- */

TEST(AtariSt, SysrunStopsOnTheStatusByte)
{
	temp_dir dir;
	for (const char *system : { "atarist", "atariste" })
	{
		const std::vector<uint8_t> rom = tos_rom(system, 0);
		ASSERT_FALSE(rom.empty());
		ASSERT_TRUE(dir.write(std::string(system) + (is_ste(system) ? "/tos162.img" : "/tos104.img"),
		                      std::string(rom.begin(), rom.end())));
		const std::vector<uint8_t> ikbd = st_ikbd_rom();
		ASSERT_TRUE(dir.write(std::string(system) + "/keyboard.u1", std::string(ikbd.begin(), ikbd.end())));
	}
	ASSERT_TRUE(dir.write("disk.st", st_disk_image()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "atarist -rompath . -flop1 disk.st -status 400"));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "atariste -rompath . -flop1 disk.st -status 400"));
}

} // namespace

namespace {

// The five records: parents, flags, BIOS choices, and what -validate and
// -listxml make of them.
TEST(AtariStRecords, ValidateAndListXml)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	int status = 0;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(out.find("drivers/atarist"), std::string::npos) << out;
	// clang-format off
	const struct { const char *name, *parent; uint32_t flags; std::vector<std::string> words; } cases[] = {
		{ "atarist", "0", 0x808, { "<biosset name=\"default\" description=\"TOS 1.04 (Rainbow TOS)\" default=\"yes\"/>", "tos104.img", "tos102.img", "tos100.img", "tos099.img", "st_7c1_a4.u4", "keyboard.u1", "Input Port 0 Device" } },
		{ "megast", "atarist", 0x808, { "<biosset name=\"default\" description=\"TOS 1.04 (Rainbow TOS)\" default=\"yes\"/>", "tos104.img", "tos102.img", "clock=\"8021247\"" } },
		{ "atariste", "0", 0x808, { "<biosset name=\"default\" description=\"TOS 1.62 (STE TOS, Revision 2)\" default=\"yes\"/>", "tos162.img", "tos106.img", "type=\"paddle\"", "type=\"lightgun\"" } },
		{ "stbook", "atariste", 0x008, { "tos208.img", "cop888c0.u703", "DMA sound hardware" } },
		{ "megaste", "atariste", 0x808, { "<biosset name=\"default\" description=\"TOS 2.06 (ST/STE TOS)\" default=\"yes\"/>", "tos206.img", "tos205.img", "tos202.img", "HD63701" } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_EQ(driver->flags, c.flags);
		const std::string xml = sys_listxml(c.name);
		for (const std::string &word : c.words)
			EXPECT_NE(xml.find(word), std::string::npos) << word;
	}
}

// Each system's machine start and the port-A routine of its sound chip.
TEST(AtariStRecords, MachineStartsAndSoundChipPortA)
{
	// clang-format off
	const struct { const char *name; machine_start_func start; const char *psg; write8_device_func port_a; } cases[] = {
		{ "atarist",  atarist_machine_start,  "ym2149", psg_port_a_w },
		{ "megast",   megast_machine_start,   "ym2149", psg_port_a_w },
		{ "atariste", atariste_machine_start, "ym2149", psg_port_a_w },
		{ "megaste",  megaste_machine_start,  "ym2149", psg_port_a_w },
		{ "stbook",   stbook_machine_start,   "ym3439", stbook_psg_port_a_w },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr);
		machine_config *config = machine_config_build(driver->machine_config);
		EXPECT_EQ(config->machine_start, c.start);
		const device_config *psg = tagged_list_find(config->devicelist, c.psg);
		ASSERT_NE(psg, nullptr);
		const auto *intf = static_cast<const ay8910_interface *>(psg->static_config);
		ASSERT_NE(intf, nullptr);
		EXPECT_EQ(intf->port_a_write.writedevice, c.port_a);
		global_pool_free_object(config);
	}
}

// The natural keyboard holds the keys of the processor's matrix: letters
// and digits, their shifted forms with Left Shift (P32 bit 5), and the
// keys that type control characters.
TEST(AtariSt, NaturalKeyboardTypesThroughTheMatrix)
{
	sys_machine m("atarist", st_setup("atarist", 0, false));
	sys_expect_typed_keys(m, {
		{ 'a', { { "P35", 0x20 } } },
		{ 'N', { { "P40", 0x80 }, { "P32", 0x20 } } },
		{ '7', { { "P40", 0x04 } } },
		{ '@', { { "P36", 0x02 }, { "P32", 0x20 } } },
		{ '?', { { "P44", 0x80 }, { "P32", 0x20 } } },
		{ ' ', { { "P42", 0x80 } } },
		{ 13, { { "P44", 0x20 } } },
		{ 27, { { "P35", 0x02 } } },
	});
}

} // namespace
