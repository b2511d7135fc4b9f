// The 4004 Nixie Clock on a stand-in of ours (4004 code hand-encoded): the
// one-hot digit decoding over the fifteen latches, the neons, the buttons,
// TEST at 120 Hz, a clock program that keeps time on it for a minute, and
// the save state with all fifteen latches.
#include "i4004code.h"
#include "cputest.h"
#include "systest.h"

#include "emu/cpu/i4004/i4004.h"
#include "emu/output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The program is one jump to its own address, so it writes no latch: what a test puts on the ports
// stays until the test changes it.
sys_setup idle()
{
	sys_setup how;
	how.roms = { { "clock.u30", { 0x40, 0x00 } } };   // jun $000
	return how;
}

sys_setup clock_program()
{
	sys_setup how;
	how.roms = i4004code::clock_roms();
	return how;
}

int nixie(int n) { return output_read_indexed_value("nixie", n); }

// A short list is padded with zeros, so every call rewrites all fifteen latches and no bit of an
// earlier pattern survives; an empty list darkens the digits.
void write_latches(sys_machine &m, const std::vector<uint8_t> &values)
{
	for (size_t p = 0; p < 15; p++)
		sys_out(m, offs_t(p), p < values.size() ? values[p] : 0);
}

// The latches form one field of 60 bits, latch p holding bits 4p to 4p + 3, and each nixie takes
// ten of them, from nixie5 at bit 0 to nixie0 at bit 50. Latch 6 bit 0 is bit 24, which is 4 in
// nixie3's group of 20 to 29. A group with no bit set reads 10.
TEST(Clock4004, LatchesDecodeOneHotDigits)
{
	sys_machine m("4004clk", idle());
	// clang-format off
	const struct { const char *what; std::vector<uint8_t> latches; int digit, value; } cases[] = {
		{ "all dark", {}, 5, 10 },
		{ "latch 2 bit 1 is field bit 9", { 0, 0, 0x2 }, 5, 9 },
		{ "the lowest set bit wins", { 0, 0x3, 0x2 }, 5, 4 },
		{ "latch 2 bit 2 starts nixie4", { 0, 0, 0x4, 0xf, 0xf }, 4, 0 },
		{ "latch 4 bit 3 is nixie4's 9", { 0, 0, 0, 0, 0x8 }, 4, 9 },
		{ "latch 6 bit 0 is nixie3's 4", { 0, 0, 0, 0, 0, 0, 0x1 }, 3, 4 },
		{ "latch 8 bit 0 is nixie2's 2", { 0, 0, 0, 0, 0, 0, 0, 0, 0x1 }, 2, 2 },
		{ "latch 10 bit 3 is nixie1's 3", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x8 }, 1, 3 },
		{ "latch 13 bit 3 is nixie0's 5", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x8 }, 0, 5 },
		{ "latch 12 bits 2 and 0: nixie0 0, nixie1 8", { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x5 }, 0, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		write_latches(m, c.latches);
		EXPECT_EQ(nixie(c.digit), c.value) << c.what;
	}
	// The last row's latches still stand: 0x5 in latch 12 sets bits 48 and 50, so nixie1 shows 8
	// beside nixie0's 0.
	EXPECT_EQ(nixie(1), 8);
}

TEST(Clock4004, NeonsAndButtons)
{
	sys_machine m("4004clk", idle());
	// One neon per bit: 0x09 has bits 0 and 3 set.
	sys_out(m, 0x0f, 0x09);
	EXPECT_EQ(output_read_indexed_value("neon", 0), 1);
	EXPECT_EQ(output_read_indexed_value("neon", 1), 0);
	EXPECT_EQ(output_read_indexed_value("neon", 2), 0);
	EXPECT_EQ(output_read_indexed_value("neon", 3), 1);
	m.run_frames(1);
	EXPECT_EQ(sys_in(m, 0x00), 0x0b) << "buttons up, Tick-Tock ON, 60 Hz";
	// The held button and the 50 Hz setting each clear a bit: 0x0b loses 0x02 and 0x08, leaving
	// 0x01.
	m.press(ITEM_ID_2);
	ASSERT_TRUE(sys_set_field(m, "INPUT", 0x08, 0x00));
	m.run_frames(1);
	EXPECT_EQ(sys_in(m, 0x00), 0x01) << "Browse held, 50 Hz";
}

TEST(Clock4004, TestTogglesAt120Hz)
{
	sys_machine m("4004clk", idle());
	m.run_for(attotime_make(0, 100000000000000000LL));   // the first tick drives the phase TEST already has
	int toggles = 0, last = int(device_get_info_int(m.cpu(), CPUINFO_REGISTER + I4004_TEST));
	// At 120 changes a second TEST holds a level for about 8.3 ms, so steps of 1 ms cannot jump
	// over two changes, which would cancel out uncounted.
	for (int ms = 0; ms < 1000; ms++)
	{
		m.run_for(attotime_make(0, 1000000000000000LL));
		const int now = int(device_get_info_int(m.cpu(), CPUINFO_REGISTER + I4004_TEST));
		toggles += now != last;
		last = now;
	}
	EXPECT_EQ(toggles, 120);
}

// Seconds on nixie1:nixie0, minutes' units on nixie2.
TEST(Clock4004, AStandInCountingTestKeepsTimeForAMinute)
{
	hand_check(i4004code::nixie_clock(), i4004_disassemble);
	sys_machine m("4004clk", clock_program());
	// Starting half a second in puts the later checks midway between two seconds, so a small drift
	// does not alter the digits read.
	m.run_for(attotime_make(0, 500000000000000000LL));
	EXPECT_EQ(nixie(0), 0);
	EXPECT_EQ(nixie(1), 0);
	EXPECT_EQ(nixie(2), 0);
	EXPECT_EQ(nixie(5), 10);
	m.run_seconds(29);   // 29.5 s
	EXPECT_EQ(nixie(1) * 10 + nixie(0), 29);
	m.run_seconds(30);   // 59.5 s
	EXPECT_EQ(nixie(1) * 10 + nixie(0), 59);
	EXPECT_EQ(nixie(2), 0);
	m.run_seconds(1);    // 60.5 s
	EXPECT_EQ(nixie(1) * 10 + nixie(0), 0);
	EXPECT_EQ(nixie(2), 1);
}

std::vector<uint8_t> data_ram(sys_machine &m)
{
	address_space *ram = device_get_space(m.cpu(), ADDRESS_SPACE_DATA);
	std::vector<uint8_t> bytes;
	for (offs_t a = 0; a < 0x80; a++)
		bytes.push_back(memory_read_byte_8le(ram, a));
	return bytes;
}

TEST(Clock4004, SaveStateHoldsAllFifteenLatches)
{
	{
		sys_machine m("4004clk", clock_program());
		m.run_seconds(3);
		expect_state_round_trip(m, 100, [&]() { return data_ram(m); });
	}
	sys_machine i("4004clk", idle());
	// Bits 53 and 58 of the field; the lower one decides, 53 - 50 = 3.
	write_latches(i, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2, 0x4 });   // nixie0 3
	ASSERT_EQ(nixie(0), 3);
	ASSERT_TRUE(save_state(i, "latches.sta"));
	// Darkened so that the 3 read after the load can come only from the saved state.
	write_latches(i, {});
	ASSERT_EQ(nixie(0), 10);
	ASSERT_TRUE(load_state(i, "latches.sta"));
	EXPECT_EQ(nixie(0), 3) << "latches 13 and 14 come back and the digits follow them";
	bool found = false;
	for (const std::string &key : cputest_state_keys(i.get()))
		found |= key.find("state->nixie:2x15") != std::string::npos;
	EXPECT_TRUE(found);
}

TEST(Clock4004, Record)
{
	sys_expect_record("4004clk", "0", GAME_SUPPORTS_SAVE, { "4004 Nixie Clock", "2008", "clock.u45" });
}

} // namespace
