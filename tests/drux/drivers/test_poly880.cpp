// test_poly880.cpp - the Poly-880 on a monitor of ours (pasmo): the
// segments of PIO "i2" port A and the digit latch at A0, the keypad and
// tape bits of port B, the port and ROM mirrors, the RES and MON keys and
// the save state.
#include "lc80rom.h"
#include "systest.h"

#include "drux/drivers/poly880.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the Poly-880 on small Z80 monitors and drives its PIO ports directly, comparing the
// driver's state, the digit outputs, port reads, recorded tape and memory with fixed values. The
// given source is assembled into the i5 socket; the memory test adds a second ROM for i6. Most
// tests use the scanning monitor and give it 20 ms to set up the PIO before they touch a port. The
// save state test uses a busier program, so that RAM and outputs are changing while it saves.
sys_setup poly880_setup(const std::string &source)
{
	sys_setup how;
	how.roms["poly880.i5"] = sys_assemble(ASM_Z80, source);
	return how;
}

// A read-only view of the driver's own state, which shows the latches before they reach the
// digits.
const poly880_state *state(sys_machine &m) { return static_cast<const poly880_state *>(m->driver_data); }

int32_t digit(int n) { return output_read_indexed_value("digit", n); }

using lc80rom::ms;

TEST(Poly880Record, FlagsAndRomSet)
{
	sys_expect_record("poly880", "0", GAME_NO_SOUND | GAME_SUPPORTS_SAVE,
	                  { "Poly-Computer 880", "VEB Polytechnik", "1983", "poly880.i5", "poly880.i6" });
}

TEST(Poly880Display, SegmentsAreRewiredAndTheLatchSelectsDigits)
{
	sys_machine m("poly880", poly880_setup(lc80rom::poly880_scan()));
	m.run_for(ms(20));
	// One data bit at a time, and each lands on a different segment bit, so the eight cases pin
	// the whole rewiring: data bit 3 goes to segment bit 7, bit 4 to bit 6, and so on.
	const struct { uint8_t data, segment; } cases[] = {
		{ 0x08, 0x80 }, { 0x10, 0x40 }, { 0x40, 0x20 }, { 0x01, 0x10 },
		{ 0x02, 0x08 }, { 0x04, 0x04 }, { 0x80, 0x02 }, { 0x20, 0x01 },
	};
	for (const auto &c : cases)
	{
		sys_out(m, 0x80, c.data);
		EXPECT_EQ(state(m)->segment, c.segment) << std::hex << int(c.data);
	}
	for (int n = 0; n < 8; n++)
		EXPECT_EQ(digit(n), 0) << "digit " << n << " lit with no digit selected";

	sys_out(m, 0x80, 0x08);
	sys_out(m, 0xa0, 0x01);
	// Latch bit n selects digit 7 - n: 01 is digit 7, and 80 and 40 further down are digits 0 and
	// 1.
	for (int n = 0; n < 8; n++)
		EXPECT_EQ(digit(n), n == 7 ? 0x80 : 0) << "digit " << n;
	// The latch is cleared before the data changes; otherwise digit 7 would follow the new
	// segments and show 10.
	sys_out(m, 0xa0, 0x00);
	sys_out(m, 0x80, 0x01);
	EXPECT_EQ(digit(7), 0x80) << "latch 00 keeps the digits";

	sys_out(m, 0xb0, 0x80);    // A0-AF with port bits 4 and 6 ignored
	EXPECT_EQ(state(m)->digit, 0x80);
	EXPECT_EQ(digit(0), 0x10);
	// EF without bits 4 and 6 is AF, still the digit latch, and the 01 in the upper address byte
	// has no effect either.
	sys_out(m, 0x1ef, 0x40);
	EXPECT_EQ(state(m)->digit, 0x40);
	EXPECT_EQ(digit(1), 0x10);
}

TEST(Poly880Keypad, RowsOfTheSelectedColumnsAndTheTapeBit)
{
	// Rows are bits 4-7 and read 0 when a key in a selected column is down; bit 1 reads 1 for a
	// tape level below 0. Key 2 alone clears bit 5, giving D0. E shows with latch FF but not with
	// 7F, since its column needs bit 7.
	const struct { const char *what; uint8_t latch; std::vector<input_item_id> keys; int tape; uint8_t want; }
		cases[] = {
		{ "2, latch 02, tape above 0", 0x02, { ITEM_ID_2 }, +1, 0xd0 },
		{ "no key, tape below 0", 0x02, {}, -1, 0xf2 },
		{ "latch 00", 0x00, { ITEM_ID_2, ITEM_ID_G, ITEM_ID_4 }, 0, 0xf0 },
		{ "GO, 4 and E, every column", 0xff, { ITEM_ID_G, ITEM_ID_4, ITEM_ID_E }, 0, 0x60 },
		{ "E (KI3 bit 7), latch 7F", 0x7f, { ITEM_ID_E }, 0, 0xf0 },
		{ "MEM (KI1 bit 7), latch 80", 0x80, { ITEM_ID_M }, 0, 0xe0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		// bit 2 is the tape output, which the monitor leaves low
		EXPECT_EQ(lc80rom::keypad_scan("poly880", poly880_setup(lc80rom::poly880_scan()), c.tape, 0xa0, c.latch, c.keys,
		                               { lc80rom::POLY_KEYPAD })[0],
		          c.want);
	}
}

TEST(Poly880Tape, PortBBit2DrivesTheTape)
{
	attotime low_at, high_at;
	const std::string tape =
		sys_recorded_tape("poly880", poly880_setup(lc80rom::poly880_scan()), "cassette", "cassette", [&](sys_machine &m) {
			m.run_for(ms(20));
			low_at = m.now();
			// FB is every bit except 2 and the later 04 is bit 2 alone, so no other bit of the
			// port could produce the two levels.
			sys_out(m, 0x82, 0xfb);
			m.run_for(ms(100));
			high_at = m.now();
			sys_out(m, 0x82, 0x04);
			m.run_for(ms(100));
			return true;
		});
	EXPECT_LT(lc80rom::tape_sample_after(tape, low_at), -10000);
	EXPECT_GT(lc80rom::tape_sample_after(tape, high_at), 10000);
}

TEST(Poly880Memory, RomSocketsRepeatAndRamRepeats)
{
	sys_setup how = poly880_setup(lc80rom::poly880_scan());
	std::vector<uint8_t> second(0x400);
	// A pattern unlike the monitor's code, so the two sockets can't be mistaken for each other.
	for (size_t i = 0; i < second.size(); i++)
		second[i] = uint8_t(i * 7 + 3);
	how.roms["poly880.i6"] = second;
	sys_machine m("poly880", how);
	m.run_for(ms(20));
	const std::vector<uint8_t> first = sys_program_bytes(m, 0x0000, 0x03ff);
	for (offs_t copy : { 0x0400u, 0x0800u, 0x0c00u })
		EXPECT_EQ(sys_program_bytes(m, copy, copy + 0x3ff), first) << std::hex << copy;
	for (offs_t copy : { 0x1000u, 0x1400u, 0x1c00u })
		EXPECT_EQ(sys_program_bytes(m, copy, copy + 0x3ff), second) << std::hex << copy;
	EXPECT_EQ(sys_peek(m, lc80rom::POLY_BOOTS), 1);
	// 3C00 is fifteen times 1 KB, so this reads the boot counter in the last of the sixteen
	// copies.
	EXPECT_EQ(sys_peek(m, lc80rom::POLY_BOOTS + 0x3c00), 1) << "1 KB RAM over 4000-7FFF";
}

TEST(Poly880Keys, ResHoldsTheResetAndMonTakesAnNmi)
{
	sys_machine m("poly880", poly880_setup(lc80rom::poly880_scan()));
	lc80rom::expect_res_and_nmi(m, lc80rom::POLY_BOOTS, lc80rom::POLY_NMI, lc80rom::POLY_COUNT, ITEM_ID_F1,
	                            ITEM_ID_F2);
}

TEST(Poly880State, RoundTripKeepsRamCtcAndOutputs)
{
	sys_machine m("poly880", poly880_setup(lc80rom::poly880_busy()));
	m.run_for(ms(100));
	expect_state_round_trip(m, 100, [&] { return sys_program_bytes(m, 0x4000, 0x43ff); });
	// Counts the digits that are on, to show that the round trip above dealt with outputs that
	// were in use and not with eight blank ones.
	int lit = 0;
	for (int n = 0; n < 8; n++)
		lit += digit(n) != 0;
	EXPECT_EQ(lit, 8) << "the loop lit too few digits";
}

} // namespace
