// test_avigo.cpp - the Avigo 100 on a flash image of our own (Z80 code
// assembled with pasmo): the key lines, the pen's A/D converter, the
// interrupt status, the window registers, the clock alarm, the LCD memory
// and its picture with the stylus pointer, and the flash chips kept as
// NVRAM.
#include "avigorom.h"
#include "systest.h"

#include "emu/driver.h"
#include "emu/machine/generic.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Code at 0 (flash chip 0), its RAM at 0xC000.
sys_setup rom_setup(const std::string &source)
{
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, source, 0);
	rom.resize(AVIGO_ROM_BYTES, 0xff);
	sys_setup how;
	how.roms = { { "avigo.rom", rom } };
	return how;
}

const char *const idle_source = "\torg 0\n\tdi\nstay:\n\tjr stay\n";

TEST(AvigoRecord, RecordAndSet)
{
	sys_expect_record("avigo", "0", GAME_NOT_WORKING, { "TI Avigo 100 PDA", "1997", "Texas Instruments", "avigo.rom" });
}

TEST(AvigoMachine, KeyLines)
{
	struct row
	{
		uint8_t select;
		input_item_id key;
		uint8_t want;
	};
	const row rows[] = {
		{ 0x00, ITEM_ID_INVALID, 0x2f }, { 0x00, ITEM_ID_PGUP, 0x2f }, { 0x01, ITEM_ID_PGUP, 0x2e },
		{ 0x01, ITEM_ID_L, 0x2b },       { 0x02, ITEM_ID_A, 0x2d },    { 0x04, ITEM_ID_M, 0x2e },
		{ 0x01, ITEM_ID_M, 0x2f },       { 0x07, ITEM_ID_S, 0x2b },
	};
	sys_machine m("avigo", rom_setup(idle_source));
	for (const row &r : rows)
	{
		SCOPED_TRACE(int(r.select));
		SCOPED_TRACE(int(r.key));
		m.release_all();
		if (r.key != ITEM_ID_INVALID)
			m.press(r.key);
		m.run_frames(2);
		sys_out(m, 1, r.select);
		EXPECT_EQ(sys_in(m, 1), r.want);
	}
}

TEST(AvigoMachine, PenConversionsAndTheInterruptStatus)
{
	sys_machine m("avigo", rom_setup(idle_source));
	m.run_frames(2);
	EXPECT_EQ(sys_in(m, 3), 0x00);
	m.press(ITEM_ID_Q);
	m.run_frames(3);
	EXPECT_EQ(sys_in(m, 3), 0x40);
	// x: 508 as upper four and lower six bits
	sys_out(m, 9, 0x78);
	EXPECT_EQ(sys_in(m, 0x2d), 0x78);
	sys_out(m, 9, 0x38);
	EXPECT_EQ(sys_in(m, 0x2d), 0xf1);
	// y: 570
	sys_out(m, 9, 0x70);
	EXPECT_EQ(sys_in(m, 0x2d), 0x88);
	sys_out(m, 9, 0x38);
	EXPECT_EQ(sys_in(m, 0x2d), 0xe9);
	EXPECT_EQ(sys_in(m, 9), 0x39);
	// the latches are spent: a second conversion gives 0
	sys_out(m, 9, 0x78);
	EXPECT_EQ(sys_in(m, 0x2d), 0x08);
	sys_out(m, 9, 0x70);
	EXPECT_EQ(sys_in(m, 0x2d), 0x08);

	// the UART's transmitter-empty interrupt adds bit 3; 0x48 clears both
	sys_out(m, 0x31, 0x02);
	EXPECT_EQ(sys_in(m, 3), 0x48);
	sys_out(m, 3, 0x48);
	EXPECT_EQ(sys_in(m, 3), 0x00);
}

TEST(AvigoMachine, WindowRegisters)
{
	sys_machine m("avigo", rom_setup(idle_source));
	m.run_frames(1);
	EXPECT_EQ(sys_in(m, 4), 0x5f);
	EXPECT_EQ(sys_in(m, 0x20), 0xff);
	// RAM page 2 at 0x8000
	sys_out(m, 8, 1);
	sys_out(m, 7, 2);
	sys_poke(m, 0x8000, 0x5a);
	EXPECT_EQ(sys_in(m, 7), 2);
	// a RAM bank high of 2 leaves the window as it was
	sys_out(m, 8, 2);
	sys_out(m, 7, 0);
	EXPECT_EQ(sys_peek(m, 0x8000), 0x5a);
	// page 0 is window 3's
	sys_out(m, 8, 1);
	sys_poke(m, 0xc000, 0x77);
	EXPECT_EQ(sys_peek(m, 0x8000), 0x77);
	// flash chip 0 at 0x8000, read only; the low bank register keeps 6 bits
	sys_out(m, 8, 7);
	sys_out(m, 7, 0xc0);
	EXPECT_EQ(sys_in(m, 7), 0);
	EXPECT_EQ(sys_peek(m, 0x8000), 0xf3);   // our code's "di"
	sys_poke(m, 0x8000, 0x00);
	EXPECT_EQ(sys_peek(m, 0x8000), 0xf3);
	// window 1: chip 0 page 1, then chip 1 page 0 (the image past 1 MB)
	sys_out(m, 5, 1);
	EXPECT_EQ(sys_peek(m, 0x4000), 0xff);
	EXPECT_EQ(sys_in(m, 5), 1);
}

TEST(AvigoMachine, ClockAlarmSetsStatusBit5)
{
	sys_machine m("avigo", rom_setup(idle_source));
	m.run_frames(1);
	sys_out(m, 0x1d, 0x00);   // page 0
	sys_out(m, 0x10, 8);      // 58 seconds
	sys_out(m, 0x11, 5);
	sys_out(m, 0x1d, 0x0c);   // alarm and count on; no alarm register set: every minute
	EXPECT_EQ(sys_in(m, 3) & 0x20, 0);
	m.run_seconds(3);
	EXPECT_EQ(sys_in(m, 3) & 0x20, 0x20);
	sys_out(m, 0x1f, 0x01);   // the clock's alarm reset drops it
	EXPECT_EQ(sys_in(m, 3) & 0x20, 0);
}

// byte (column, row) of the LCD memory through window 2
uint8_t lcd_peek(sys_machine &m, uint8_t column, int row)
{
	sys_poke(m, 0x8000, column);
	return sys_peek(m, 0x8100 + offs_t(row));
}

TEST(AvigoVideo, LcdMemoryStartsClearAndColumnsStayInside)
{
	sys_machine m("avigo", rom_setup(idle_source));
	m.run_frames(1);
	sys_out(m, 8, 6);
	for (int column = 0; column < 20; column++)
		for (int row = 0; row < 240; row += 7)
			ASSERT_EQ(lcd_peek(m, uint8_t(column), row), 0) << column << " " << row;
	EXPECT_EQ(sys_peek(m, 0x8000), 19);   // the column register reads back
	// column 20 is the next row's first byte
	sys_poke(m, 0x8000, 20);
	sys_poke(m, 0x8100, 0xa5);
	EXPECT_EQ(lcd_peek(m, 0, 1), 0xa5);
	// the last byte of the memory is reachable, the ones past it are not
	for (int column : { 20, 21, 100, 255 })
	{
		sys_poke(m, 0x8000, uint8_t(column));
		sys_poke(m, 0x81ef, 0x3c);
		EXPECT_EQ(sys_peek(m, 0x81ef), column == 20 ? 0x3c : 0) << column;
	}
	EXPECT_EQ(sys_peek(m, 0x8050), 0);   // outside the row window
	sys_out(m, 8, 1);
	EXPECT_EQ(sys_peek(m, 0x8000), 0);   // RAM again
}

// The LCD as the code drew it with the stylus arrow at (80, 120): black for a
// set bit and for the arrow's pens; the rest of the bitmap stays white.
uint32_t avigo_pixel(int x, int y)
{
	static const uint8_t arrow[8] = { 0xf0, 0xf0, 0xe0, 0xd0, 0x08, 0x04, 0x00, 0x00 };
	if (x >= 160 || y >= 240)
		return 0xffffffff;
	if (x >= 80 && x < 88 && y >= 120 && y < 128 && ((arrow[y - 120] >> (7 - (x - 80))) & 1))
		return 0xff000000;
	const uint8_t b = uint8_t(y ^ (x / 8));
	return (b >> (7 - x % 8)) & 1 ? 0xff000000 : 0xffffffff;
}

TEST(AvigoVideo, PictureOfTheLcdMemoryWithTheStylus)
{
	sys_machine m("avigo", rom_setup(avigo_lcd_source(false)));
	m.run_frames(5);
	ASSERT_EQ(sys_peek(m, 0xc000), 1);
	const sys_picture got = sys_frame(m);
	ASSERT_EQ(got.width, 640);
	ASSERT_EQ(got.height, 480);
	EXPECT_EQ(sys_picture_difference(got, sys_computed_picture(640, 480, avigo_pixel)), "");
}

// Programs a byte through the chip's 0x40 command and returns to reading.
void flash_program(sys_machine &m, offs_t a, uint8_t data)
{
	sys_poke(m, a, 0x40);
	sys_poke(m, a, data);
	sys_poke(m, a, 0xff);
}

TEST(AvigoNvram, FlashChipsSurviveARestart)
{
	std::string nv;
	{
		sys_machine m("avigo", rom_setup(idle_source));
		m.run_frames(1);
		flash_program(m, 0x3f00, 0x12);
		sys_out(m, 6, 3);   // chip 1
		flash_program(m, 0x4001, 0x56);
		sys_out(m, 6, 5);   // chip 2
		sys_out(m, 5, 2);
		flash_program(m, 0x4010, 0x34);
		EXPECT_EQ(sys_peek(m, 0x4010), 0x34);
		nvram_save(m);   // what the run loop does at exit
		nv = m.scratch().read("avigo.nv");
	}
	ASSERT_EQ(nv.size(), 3u * 0x100000);
	EXPECT_EQ(uint8_t(nv[0x3f00]), 0x12);
	EXPECT_EQ(uint8_t(nv[0x100000 + 1]), 0x56);
	EXPECT_EQ(uint8_t(nv[0x200000 + 0x8010]), 0x34);
	sys_setup how = rom_setup(idle_source);
	how.files = { { "avigo.nv", nv } };
		how.before = [](test_machine &tm) { nvram_load(tm); };   // as the run loop does before the reset
	sys_machine m("avigo", how);
	m.run_frames(1);
	EXPECT_EQ(sys_peek(m, 0x3f00), 0x12);
	sys_out(m, 6, 3);
	EXPECT_EQ(sys_peek(m, 0x4001), 0x56);
	sys_out(m, 6, 5);
	sys_out(m, 5, 2);
	EXPECT_EQ(sys_peek(m, 0x4010), 0x34);
}

TEST(AvigoNvram, AShortFileFillsTheRestWithZero)
{
	sys_setup how = rom_setup(idle_source);
	how.files = { { "avigo.nv", std::string(0x100000 + 0x10, char(0xab)) } };   // chip 0 and 16 bytes of chip 1
	how.before = [](test_machine &tm) { nvram_load(tm); };
	sys_machine m("avigo", how);
	m.run_frames(1);
	sys_out(m, 6, 3);   // chip 1
	EXPECT_EQ(sys_peek(m, 0x400f), 0xab);
	EXPECT_EQ(sys_peek(m, 0x4010), 0x00) << "past the file";
	sys_out(m, 6, 5);   // chip 2: nothing of it in the file
	EXPECT_EQ(sys_peek(m, 0x4010), 0x00);
}

} // namespace
