// The TI-99/2: a ROM of ours (TMS9995 code from the test emitter, checked
// against the family disassembler) fills the character screen and counts
// the frame interrupt; the keyboard rows and the 32 KiB model's bank.
#include "systest.h"
#include "ti992rom.h"
#include "../../emu/cpu/tms9900/tms99listing.h"

#include "emu/cpu/tms9900/tms9900.h"
#include "emu/devintrf.h"

#include <gtest/gtest.h>

namespace {

using namespace ti992rom;

sys_setup ti99_2_setup(bool rom32)
{
	sys_setup how;
	if (rom32)
		how.roms = { { "992rom32.bin", ti992_rom(0x8000) } };
	else
		how.roms = { { "992rom.bin", ti992_rom(0x6000) } };
	return how;
}

uint16_t reg(sys_machine &m, int n)
{
	return uint16_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + uint32_t(TMS9900_R0 + n)));
}

// Selects keyboard row r through CRU bits 7000-7002.
void select_row(sys_machine &m, int r)
{
	for (int bit = 0; bit < 3; bit++)
		sys_out(m, offs_t(0x7000 + bit), uint8_t((r >> bit) & 1));
}

TEST(Ti99_2, ProgramEncodingsMatchTheDisassembler)
{
	emitter e = ti992_program();
	const std::vector<uint8_t> image = e.bytes();
	tms99_expect_listing_matches(e, image, TMS99XX_MODEL_TMS9995);
}

TEST(Ti99_2, Records)
{
	sys_expect_record("ti99_224", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "TI-99/2 BASIC Computer (24kb ROMs)", "992rom.bin", "Texas Instruments" });
	sys_expect_record("ti99_232", "ti99_224", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "TI-99/2 BASIC Computer (32kb ROMs)", "992rom32.bin" });
	sys_machine m("ti99_232", ti99_2_setup(true));
	EXPECT_EQ(m.cpu()->clock, 10700000u);
	EXPECT_STREQ(m->gamedrv->year, "1983");
}

// Screen byte i is (i + C1h) AND FFh: each cell shows that byte AND 7Fh of
// the ROM's set, 1 bits black on white; cell 0 (C1h) shows character 41h.
TEST(Ti99_2, CharacterScreen)
{
	for (bool rom32 : { false, true })
	{
		SCOPED_TRACE(rom32 ? "ti99_232" : "ti99_224");
		sys_machine m(rom32 ? "ti99_232" : "ti99_224", ti99_2_setup(rom32));
		m.run_frames(3);
		EXPECT_EQ(sys_peek(m, 0xec00), 0xc1);
		const sys_picture want = sys_computed_picture(256, 192, [](int x, int y) {
			const int cell = (y / 8) * 32 + x / 8;
			const int c = ((cell + 0xc1) & 0xff) & 0x7f;
			return (glyph_row(c, y & 7) & (0x80 >> (x & 7))) ? 0x000000u : 0xffffffu;
		});
		EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	}
}

// The frame interrupt holds line 1 on every other frame and releases it on
// the frames between: sampled 1 ms at the same point of each frame, the
// handler (which runs again for as long as the line is held) counts on
// alternate frames only, 30 times a second.
TEST(Ti99_2, FrameInterruptEveryOtherFrame)
{
	sys_machine m("ti99_224", ti99_2_setup(false));
	const attotime frame = video_screen_get_frame_period(m->primary_screen);
	const attotime window = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000);
	m.run_frames(4);
	m.run_for(attotime_make(0, frame.attoseconds / 2));
	std::string held;
	int asserted = 0;
	for (int i = 0; i < 60; i++)
	{
		const uint16_t before = reg(m, 0);
		m.run_for(window);
		const bool counting = reg(m, 0) != before;
		asserted += counting;
		if (i < 8)
			held += counting ? '1' : '0';
		m.run_for(attotime_subtract(frame, window));
	}
	EXPECT_TRUE(held == "10101010" || held == "01010101") << held;
	EXPECT_EQ(asserted, 30);
	EXPECT_GT(reg(m, 1), 0);   // the main loop runs between
}

// Rows 0-5 read their keys active low, rows 6 and 7 FFh; the offset within
// the read range is ignored.
TEST(Ti99_2, KeyboardRows)
{
	sys_machine m("ti99_224", ti99_2_setup(false));
	m.run_frames(1);
	const struct
	{
		input_item_id key;
		int row;
		uint8_t bit;
	} cases[] = {
		{ ITEM_ID_1, 0, 0x80 },     { ITEM_ID_8, 0, 0x01 },      { ITEM_ID_Q, 1, 0x80 }, { ITEM_ID_9, 1, 0x01 },
		{ ITEM_ID_A, 2, 0x80 },     { ITEM_ID_EQUALS, 3, 0x01 }, { ITEM_ID_LSHIFT, 4, 0x80 },
		{ ITEM_ID_ENTER, 5, 0x01 }, { ITEM_ID_SPACE, 5, 0x40 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << "row " << c.row << " bit " << int(c.bit));
		m.press(c.key);
		m.run_frames(1);
		select_row(m, c.row);
		EXPECT_EQ(sys_in(m, 0x0e00), uint8_t(0xff & ~c.bit));
		EXPECT_EQ(sys_in(m, 0x0e05), uint8_t(0xff & ~c.bit));
		select_row(m, (c.row + 1) % 6);
		EXPECT_EQ(sys_in(m, 0x0e00), 0xff);
		m.press(c.key, false);
	}
	// every key held: rows 6 and 7 still read FFh
	for (input_item_id key : { ITEM_ID_1, ITEM_ID_Q, ITEM_ID_ENTER, ITEM_ID_LSHIFT })
		m.press(key);
	m.run_frames(1);
	for (int row : { 6, 7 })
	{
		select_row(m, row);
		EXPECT_EQ(sys_in(m, 0x0e00), 0xff) << row;
	}
	EXPECT_EQ(sys_in(m, 0x0e80), 0);   // the other CRU inputs
}

// Row 0 on the 32 KiB model shows file bytes 6000-7FFF at 4000; any other
// row (and the reset) file bytes 4000-5FFF. The 24 KiB model never switches.
TEST(Ti99_2, BankFollowsKeyboardRowZero)
{
	for (bool rom32 : { true, false })
	{
		SCOPED_TRACE(rom32 ? "ti99_232" : "ti99_224");
		sys_machine m(rom32 ? "ti99_232" : "ti99_224", ti99_2_setup(rom32));
		m.run_frames(1);
		const auto window_shows = [&](size_t file_base) {
			for (offs_t a : { 0x4000u, 0x4001u, 0x5123u, 0x5fffu })
				if (sys_peek(m, a) != bank_byte(file_base + (a - 0x4000)))
					return false;
			return true;
		};
		EXPECT_TRUE(window_shows(0x4000));   // after reset, row 0 not yet written
		select_row(m, 0);
		EXPECT_TRUE(window_shows(rom32 ? 0x6000 : 0x4000));
		select_row(m, 5);
		EXPECT_TRUE(window_shows(0x4000));
		select_row(m, 0);
		sys_out(m, 0x7003, 1);   // bits past 2 leave the row as it is
		EXPECT_TRUE(window_shows(rom32 ? 0x6000 : 0x4000));
		sys_poke(m, 0x4000, 0x00);   // read only
		EXPECT_TRUE(window_shows(rom32 ? 0x6000 : 0x4000));
		machine_schedule_soft_reset(m);
		m.run_frames(1);
		EXPECT_TRUE(window_shows(0x4000));
	}
}

} // namespace
