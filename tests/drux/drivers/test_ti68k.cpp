// test_ti68k.cpp - the TI-89/TI-92 family on images of our own (68000 code
// assembled with binutils-m68k-linux-gnu): the records, the start from a
// flash marker or a plain ROM, the flash commands, the tick's rates and
// levels, the ON key, the LCD picture and NVRAM.
#include "systest.h"
#include "ti68krom.h"

#include "emu/driver.h"
#include "emu/machine/generic.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const ti68k_model &model_of(const char *system)
{
	for (const ti68k_model &model : ti68k_models())
		if (std::string(model.system) == system)
			return model;
	throw std::invalid_argument(system);
}

sys_setup rom_setup(const ti68k_model &model, const std::string &body, bool marker = true)
{
	const uint32_t org = model.base + TI68K_CODE;
	sys_setup how;
	how.roms = { { model.file, ti68k_image(model, sys_assemble(ASM_M68000, ti68k_rom_source(body), org), marker) } };
	return how;
}

uint16_t peekw(sys_machine &m, offs_t a) { return memory_read_word_16be(m.program(), a); }
void pokew(sys_machine &m, offs_t a, uint16_t d) { memory_write_word_16be(m.program(), a, d); }
uint32_t peekl(sys_machine &m, offs_t a) { return uint32_t(peekw(m, a)) << 16 | peekw(m, a + 2); }
uint32_t level_count(sys_machine &m, int level) { return peekl(m, TI68K_COUNTS + 4 * uint32_t(level - 1)); }

// I/O register n of the first bank.
constexpr offs_t io(int n) { return 0x600000 + 2 * offs_t(n); }

TEST(Ti68kRecords, RecordsSetsAndBiosLists)
{
	sys_expect_record("ti89", "0", GAME_NO_SOUND, { "TI-89", "1998", "Texas Instruments", "ti89v100.rom", "v209-2" });
	sys_expect_record("ti92", "0", GAME_NO_SOUND, { "TI-92", "1995", "ti92v111.rom", "v21" });
	sys_expect_record("ti92p", "0", GAME_NO_SOUND, { "TI-92 Plus", "1999", "ti92pv209.rom" });
	sys_expect_record("v200", "0", GAME_NO_SOUND, { "Voyage 200 PLT", "2002", "v200v310.rom" });
	sys_expect_record("ti89t", "0", GAME_NO_SOUND, { "TI-89 Titanium", "2004", "ti89tv300.rom" });
}

// Every model starts at the address its image gives, the I/O and flash
// where its map puts them.
TEST(Ti68kMachine, EveryModelStartsItsImage)
{
	for (const ti68k_model &model : ti68k_models())
	{
		SCOPED_TRACE(model.system);
		sys_machine m(model.system, rom_setup(model, "\tmove.w 0x600000,0x1200\n"));
		ASSERT_TRUE(sys_run_to_status(m, TI68K_STATUS, 1));
		EXPECT_EQ(peekw(m, TI68K_RESULT), 0x0400);
		// the image's own bytes, through rom_r
		EXPECT_EQ(peekw(m, model.base + 0x12000), model.flash ? 0xcccc : 0xffff);
	}
}

TEST(Ti68kMachine, FlashImageWithoutMarkerEndsTheStart)
{
	const ti68k_model &model = model_of("ti89");
	temp_dir dir;
	sys_write_rom_set(dir, "ti89", rom_setup(model, "", false).roms);
	int status = 0;
	const std::string out = sys_drux(dir.path(), "ti89 -rompath . -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0) << out;
	EXPECT_NE(out.find("0xCCCC 0xCCCC marker"), std::string::npos) << out;
}

// The plain-ROM test reads the low half of word 0x32 (image byte 0x65):
// with that nibble clear the TI-92's image is taken for flash and, without
// a marker, refused.
TEST(Ti68kMachine, PlainRomTestReadsTheLowHalfOfWord32)
{
	const ti68k_model &model = model_of("ti92");
	const struct { uint8_t high, low; bool plain; } rows[] = {
		{ 0x00, 0x01, true }, { 0x00, 0x0f, true }, { 0x01, 0x00, false }, { 0xff, 0xf0, false },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(testing::Message() << "bytes 0x64, 0x65: " << int(r.high) << ", " << int(r.low));
		sys_setup how = rom_setup(model, "");
		std::vector<uint8_t> &image = how.roms[model.file];
		image[0x64] = r.high;
		image[0x65] = r.low;
		temp_dir dir;
		sys_write_rom_set(dir, model.system, how.roms);
		int status = 0;
		const std::string out = sys_drux(dir.path(), "ti92 -rompath . -video none -nosound -seconds_to_run 1", &status);
		EXPECT_EQ(status == 0, r.plain) << out;
		EXPECT_EQ(out.find("0xCCCC 0xCCCC marker") == std::string::npos, r.plain) << out;
	}
}

// The hardware version is the low half of the word at p + 0x18 (image byte
// p + 0x19), p the word at 0x106: with the timer on, version 2 keeps level
// 1 off while register 15 has bits 1-2 set; version 1 (and 0) does not.
TEST(Ti68kMachine, HardwareVersionByteGatesLevel1)
{
	const ti68k_model &model = model_of("ti89");
	const struct { uint8_t high, low; bool level1; } rows[] = {
		{ 0x00, 0x02, false }, { 0x02, 0x00, true }, { 0x02, 0x01, true },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(testing::Message() << "bytes 0x118, 0x119: " << int(r.high) << ", " << int(r.low));
		sys_setup how = rom_setup(model, "\tmove.w #0x0006,0x60001e\n\tmove.w #0x0002,0x600014\n");
		std::vector<uint8_t> &image = how.roms[model.file];
		image[0x106] = 0x01;   // p = 0x100
		image[0x107] = 0x00;
		image[0x100] = 0x00;   // the word at p: above 7
		image[0x101] = 0x10;
		image[0x118] = r.high;
		image[0x119] = r.low;
		sys_machine m(model.system, how);
		ASSERT_TRUE(sys_run_to_status(m, TI68K_STATUS, 1));
		const uint32_t before = level_count(m, 1);
		m.run_frames(5);
		EXPECT_EQ(level_count(m, 1) > before, r.level1);
	}
}

TEST(Ti68kMachine, SysrunReadsTheStatusByte)
{
	const ti68k_model &model = model_of("ti92p");
	temp_dir dir;
	sys_write_rom_set(dir, "ti92p", rom_setup(model, "\tmove.w 0x600000,%d0\n\tcmp.w #0x0400,%d0\n\tbne failed\n").roms);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "ti92p -rompath . -status 1000"));
	temp_dir bad;
	sys_write_rom_set(bad, "ti92p", rom_setup(model, "\tbra failed\n").roms);
	EXPECT_FALSE(sys_sysrun_passes(bad.path(), "ti92p -rompath . -status 1000"));
}

TEST(Ti68kFlash, IdentifyProgramStatusAndErase)
{
	for (const char *system : { "ti89", "v200" })
	{
		SCOPED_TRACE(system);
		const ti68k_model &model = model_of(system);
		sys_machine m(system, rom_setup(model, ""));
		ASSERT_TRUE(sys_run_to_status(m, TI68K_STATUS, 1));
		const offs_t base = model.base;
		const offs_t word = base + 0x1000;

		pokew(m, base, 0x9090);
		for (offs_t repeat : { offs_t(0), offs_t(0x20000) })
		{
			EXPECT_EQ(peekw(m, base + repeat), 0x8900);
			EXPECT_EQ(peekw(m, base + repeat + 2), 0xffff);
			EXPECT_EQ(peekw(m, base + repeat + 4), 0xb500);
			EXPECT_EQ(peekw(m, base + repeat + 6), 0xffff);
		}
		pokew(m, base, 0x5050);
		pokew(m, base, 0xffff);
		EXPECT_EQ(peekw(m, word), 0xffff);

		// program ANDs; status reads 0xFFFF until 0x5050, 0xFFFF
		pokew(m, word, 0x1010);
		pokew(m, word, 0x12ff);
		EXPECT_EQ(peekw(m, word + 2), 0xffff);
		pokew(m, word, 0x1010);
		pokew(m, word, 0x00ff);
		EXPECT_EQ(peekw(m, word), 0xffff);
		pokew(m, base, 0x5050);
		pokew(m, base, 0xffff);
		EXPECT_EQ(peekw(m, word), 0x00ff);

		// erasing the last block clears it alone, inside the image
		const offs_t last = base + model.file_size - 0x20000;
		pokew(m, last, 0x1010);
		pokew(m, last, 0x0000);
		pokew(m, last - 2, 0x1010);
		pokew(m, last - 2, 0x0000);
		pokew(m, base, 0x5050);
		pokew(m, base + model.file_size - 2, 0x2020);
		pokew(m, base + model.file_size - 2, 0xd0d0);
		pokew(m, base, 0x5050);
		pokew(m, base, 0xffff);
		EXPECT_EQ(peekw(m, last), 0xffff);
		EXPECT_EQ(peekw(m, last - 2), 0x0000);
		EXPECT_EQ(peekw(m, word), 0x00ff);
	}
}

// Waits for n level-1 interrupts (64 ticks each), then stops the timer.
std::string timer_body(uint16_t reg10, uint16_t reg11, int level1s)
{
	return "\tmove.w #" + std::to_string(reg11) + ",0x600016\n\tmove.w #" + std::to_string(reg10) +
	       ",0x600014\nwait:\n\tcmp.l #" + std::to_string(level1s) +
	       ",0x1100\n\tbcs wait\n\tmove.w #0,0x600014\n";
}

// With bit 3 set and a reload of 0xFF the counter reaches 0 (level 5) on
// every second step, a step each (rate mask + 1) ticks.
TEST(Ti68kTimer, Register10BitsFourAndFiveChooseTheRate)
{
	struct rate
	{
		uint16_t reg10;
		uint32_t mask;
	};
	for (const rate &r : { rate{ 0x0032, 0x1fff }, rate{ 0x0022, 0x007f }, rate{ 0x0012, 0x000f }, rate{ 0x0002, 0 } })
	{
		SCOPED_TRACE(r.reg10);
		sys_machine m("ti89", rom_setup(model_of("ti89"), timer_body(uint16_t(r.reg10 | 0x08), 0xff, 512)));
		ASSERT_TRUE(sys_run_to_status(m, TI68K_STATUS, 4));
		const double ticks = 512.0 * 64;
		const double want = ticks / (2.0 * (r.mask + 1));
		EXPECT_NEAR(double(level_count(m, 5)), want, 1.5);
		EXPECT_EQ(level_count(m, 3), 0u);
	}
}

TEST(Ti68kTimer, CounterStepsFromTheReloadAndLevel5AtZero)
{
	// the values the counter takes, in order, from 0xFE
	sys_machine m("ti89", rom_setup(model_of("ti89"), R"(
	move.w #0x001a,0x600014
	move.w #0x00fe,0x600016
	lea 0x2000,%a0
	move.w 0x600016,%d1
	move.w %d1,(%a0)+
	moveq #5,%d2
next:
	move.w 0x600016,%d0
	cmp.w %d0,%d1
	beq next
	move.w %d0,%d1
	move.w %d0,(%a0)+
	dbra %d2,next
	move.l 0x1100,%d3
	move.l 0x1110,%d4
	addq.l #8,%d3
	addq.l #8,%d3
	addq.l #8,%d3
more:
	cmp.l 0x1100,%d3
	bhi more
	move.l 0x1110,%d5
	sub.l %d4,%d5
	move.l %d5,0x1200
)"));
	ASSERT_TRUE(sys_run_to_status(m, TI68K_STATUS, 2));
	const uint16_t want[7] = { 0xfe, 0xff, 0x00, 0xfe, 0xff, 0x00, 0xfe };
	for (int i = 0; i < 7; i++)
		EXPECT_EQ(peekw(m, 0x2000 + 2 * offs_t(i)), want[i]) << i;
	// 24 level-1 interrupts are 1,536 ticks: 32 periods of 48
	EXPECT_NEAR(double(peekl(m, TI68K_RESULT)), 32.0, 1.0);
	EXPECT_EQ(level_count(m, 3), 0u);
}

TEST(Ti68kTimer, Bit7StopsTheTimerLevelsButAKeyHoldsLevel2)
{
	sys_machine m("ti89", rom_setup(model_of("ti89"), R"(
	move.w #0x03fe,0x600018
	move.w #0x008a,0x600014
)"));
	ASSERT_TRUE(sys_run_to_status(m, TI68K_STATUS, 1));
	m.run_frames(5);
	EXPECT_EQ(level_count(m, 1), 0u);
	EXPECT_EQ(level_count(m, 2), 0u);
	EXPECT_EQ(peekw(m, io(13)), 0x2ff);   // no key, ON up
	m.press(ITEM_ID_UP);                 // row 0, column 0
	m.run_frames(5);
	EXPECT_EQ(peekw(m, io(13)), 0x2fe);
	EXPECT_GT(level_count(m, 2), 0u);
	EXPECT_EQ(level_count(m, 1), 0u);
	EXPECT_EQ(level_count(m, 5), 0u);
}

TEST(Ti68kMachine, OnResumesTheSuspendedCpu)
{
	sys_machine m("ti89", rom_setup(model_of("ti89"), R"(
	move.w #0x0001,0x600004
	move.l #1,0x1200
)"));
	m.run_frames(10);
	EXPECT_EQ(peekl(m, TI68K_RESULT), 0u);
	EXPECT_EQ(level_count(m, 6), 0u);
	m.press(ITEM_ID_F10);
	m.run_frames(5);
	EXPECT_EQ(level_count(m, 6), 1u);
	EXPECT_EQ(peekl(m, TI68K_RESULT), 1u);
	EXPECT_EQ(peekw(m, io(13)) & 0x200, 0);   // ON down
}

TEST(Ti68kVideo, Ti89ReadsThirtyBytesARowAndShows160x100)
{
	sys_machine m("ti89", rom_setup(model_of("ti89"), ""));
	ASSERT_TRUE(sys_run_to_status(m, TI68K_STATUS, 1));
	auto pattern = [](uint32_t i) { return uint8_t(i * 37 + (i >> 5)); };
	constexpr offs_t base = 0x8000;
	for (uint32_t i = 0; i < 30 * 128; i++)
		memory_write_byte_16be(m.program(), base + i, pattern(i));
	// blank until the LCD has a base
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), sys_computed_picture(160, 100, [](int, int) { return 0xffffffffu; })), "");
	pokew(m, io(8), base / 8);
	pokew(m, io(14), 0);
	m.run_frames(1);
	const sys_picture want = sys_computed_picture(160, 100, [&](int x, int y) {
		const uint8_t b = pattern(uint32_t(y * 30 + x / 8));
		return (b >> (7 - x % 8)) & 1 ? 0xff000000u : 0xffffffffu;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	// LCD off (register 14 bits 10-13 all set)
	pokew(m, io(14), 0x3c00);
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), sys_computed_picture(160, 100, [](int, int) { return 0xffffffffu; })), "");
}

TEST(Ti68kNvram, RamAndFlashSurviveAndShortFilesFillWithZero)
{
	const ti68k_model &model = model_of("ti89");
	std::string nv;
	{
		sys_machine m("ti89", rom_setup(model, ""));
		ASSERT_TRUE(sys_run_to_status(m, TI68K_STATUS, 1));
		pokew(m, 0x3000, 0xa55a);
		pokew(m, 0x210000, 0x1010);
		pokew(m, 0x210000, 0x1234);
		pokew(m, 0x200000, 0x5050);
		pokew(m, 0x200000, 0xffff);
		nvram_save(m);   // what the run loop does at exit
		nv = m.scratch().read("ti89.nv");
	}
	ASSERT_EQ(nv.size(), 0x100000u + 0x200000u);
	EXPECT_EQ(uint8_t(nv[0x3000]), 0xa5);
	EXPECT_EQ(uint8_t(nv[0x100000 + 0x10000]), 0x12);
	{
		sys_setup how = rom_setup(model, "");
		how.files = { { "ti89.nv", nv } };
		how.before = [](test_machine &tm) { nvram_load(tm); };   // as the run loop does before the reset
		sys_machine m("ti89", how);
		ASSERT_TRUE(sys_run_to_status(m, TI68K_STATUS, 1));
		EXPECT_EQ(peekw(m, 0x3000), 0xa55a);
		EXPECT_EQ(peekw(m, 0x210000), 0x1234);
	}
	{
		// a file of RAM only: the flash part is 0
		sys_setup how = rom_setup(model, "");
		how.files = { { "ti89.nv", nv.substr(0, 0x100000) } };
		how.before = [](test_machine &tm) { nvram_load(tm); };
		sys_machine m("ti89", how);
		EXPECT_EQ(peekw(m, 0x3000), 0xa55a);
		EXPECT_EQ(peekw(m, 0x210000), 0x0000);
		EXPECT_EQ(peekw(m, 0x200000 + 0x12000), 0x0000);
	}
}

} // namespace
