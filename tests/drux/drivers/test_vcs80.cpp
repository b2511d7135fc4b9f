// test_vcs80.cpp - the VCS-80 on a monitor of ours (pasmo): the column
// counter that the 1 kHz clock steps, the digits it selects for port B
// with the swapped segment bits, the keypad rows on port A, and the save
// state.
#include "gdr1rom.h"
#include "systest.h"

#include "emu/input.h"
#include "emu/memory.h"
#include "emu/output.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

sys_setup vcs80_setup(uint8_t first)
{
	sys_setup how;
	how.roms["monitor.rom"] = sys_assemble(ASM_Z80, gdr1rom::vcs80_source(first));
	return how;
}

uint8_t peek(sys_machine &m, offs_t address) { return memory_read_byte_8le(m.program(), address); }

int32_t digit(int n) { return output_read_indexed_value("digit", n); }

TEST(Vcs80Display, ColumnsDriveTheirDigitsWithSegmentsFAndGSwapped)
{
	struct row { uint8_t data, pattern; };
	for (const row &t : { row{ 0xff, 0x7f }, row{ 0x20, 0x40 }, row{ 0x40, 0x20 }, row{ 0x9f, 0x1f } })
	{
		SCOPED_TRACE(t.data);
		sys_machine m("vcs80", vcs80_setup(t.data));
		m.run_frames(3);
		EXPECT_EQ(digit(8), t.pattern) << "column 0";
		// columns 1-7 write their own number: 7, 6, 5, 3, 2, 1, 0 show 1 to 7
		const int digits[8] = { 8, 7, 6, 5, 3, 2, 1, 0 };
		for (int column = 1; column < 8; column++)
			EXPECT_EQ(digit(digits[column]), column) << "column " << column;
		EXPECT_EQ(digit(4), 0) << "digit 4 is never driven";
	}
}

TEST(Vcs80Keypad, KeysReadLowInTheirRowOnTheirColumn)
{
	struct row { const char *name; input_item_id key; int column; uint8_t rows; };
	const row rows[] = {
		{ "GO on column 4", ITEM_ID_G, 4, 0x30 },
		{ "5 on column 5", ITEM_ID_5, 5, 0x60 },
		{ "9 on column 1", ITEM_ID_9, 1, 0x50 },
	};
	for (const row &t : rows)
	{
		SCOPED_TRACE(t.name);
		sys_machine m("vcs80", vcs80_setup(0));
		m.press(t.key);
		m.run_frames(3);
		for (int column = 0; column < 8; column++)
		{
			const uint8_t read = peek(m, gdr1rom::VCS80_COLUMN + column);
			EXPECT_EQ(read & 0x07, column);
			EXPECT_EQ(read & 0x70, column == t.column ? t.rows : 0x70) << "column " << column;
		}
	}
}

TEST(Vcs80Keypad, ColumnCounterStepsOnceEveryTwoTicks)
{
	sys_machine m("vcs80", vcs80_setup(0));
	m.run_frames(1);
	// port A as the loop last read it, sampled every 0.25 ms over 24 ms
	std::vector<std::pair<uint8_t, int>> runs;
	for (int i = 0; i < 96; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 4000));
		const uint8_t read = uint8_t(peek(m, gdr1rom::VCS80_LAST) & 0x87);
		if (runs.empty() || runs.back().first != read)
			runs.push_back({ read, 0 });
		runs.back().second++;
	}
	ASSERT_GE(runs.size(), 20u);
	for (size_t i = 1; i < runs.size(); i++)
	{
		const int clock = runs[i - 1].first >> 7, column = runs[i - 1].first & 7;
		const int next_clock = runs[i].first >> 7, next_column = runs[i].first & 7;
		EXPECT_EQ(next_clock, !clock) << i;
		EXPECT_EQ(next_column, clock ? (column + 1) & 7 : column) << i;
		if (i + 1 < runs.size())
		{
			EXPECT_EQ(runs[i].second, 4) << "one tick is not 1 ms at " << i;
		}
	}
}

TEST(Vcs80State, RoundTripKeepsRamAndDigits)
{
	sys_machine m("vcs80", vcs80_setup(0x3f));
	m.press(ITEM_ID_5);
	m.run_frames(5);
	expect_state_round_trip(m, 100, [&] { return sys_program_bytes(m, 0x0400, 0x7ff); });
}

} // namespace
