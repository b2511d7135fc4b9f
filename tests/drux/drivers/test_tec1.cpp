// The TEC-1 on a monitor of ours (pasmo): its NMI routine reads the keypad
// code through port 8 (a mirror of port 0) and counts the NMIs; at start
// it lights two digits, then toggles the speaker bit with no digit selected.
#include "systest.h"

#include "emu/output.h"

#include <gtest/gtest.h>

namespace {

const offs_t CODE = 0x0800, NMIS = 0x0801;

// One period of the tone: 7 + 11 + 17 + 4 + 11 + 17 + 12 cycles and two
// delays of 7 + 13 x 49 + 8 + 10.
const double TONE_HZ = 500000.0 / (79 + 2 * (7 + 13 * 49 + 8 + 10));

const char *const monitor = R"(
	org 0
	jp start

	org 66h
	push af
	in a,(8)
	ld (0800h),a
	ld a,(0801h)
	inc a
	ld (0801h),a
	pop af
	retn

start:	ld sp,1000h
	ld a,0ffh
	out (2),a
	ld a,21h
	out (1),a
tone:	ld a,80h
	out (1),a
	call delay
	xor a
	out (1),a
	call delay
	jr tone
delay:	ld b,50
wait:	djnz wait
	ret
)";

sys_setup tec1_setup(bool record = false)
{
	sys_setup how;
	how.roms["tec1.rom"] = sys_assemble(ASM_Z80, monitor);
	how.record = record;
	return how;
}

void run_ms(sys_machine &m, int ms)
{
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * ms));
}

TEST(Tec1Keypad, KeysRaiseOneNmiEachWithTheirCode)
{
	struct row { const char *name; std::vector<input_item_id> keys; uint8_t code; };
	const row rows[] = {
		{ "A", { ITEM_ID_A }, 0x0a },
		{ "0 with 4: bit 1 wins", { ITEM_ID_0, ITEM_ID_4 }, 0x04 },
		{ "C with +: bit 3 over bit 4", { ITEM_ID_C, ITEM_ID_EQUALS }, 0x0c },
		{ "GO", { ITEM_ID_ENTER }, 0x12 },
		{ "AD", { ITEM_ID_J }, 0x13 },
		{ "F", { ITEM_ID_F }, 0x0f },
	};
	for (const row &t : rows)
	{
		SCOPED_TRACE(t.name);
		sys_machine m("tec1", tec1_setup());
		run_ms(m, 20);
		EXPECT_EQ(sys_peek(m, NMIS), 0) << "an NMI with no key";
		for (input_item_id key : t.keys)
			m.press(key);
		run_ms(m, 100);
		EXPECT_EQ(sys_peek(m, NMIS), 1) << "a held key gives one NMI";
		EXPECT_EQ(sys_peek(m, CODE), t.code);
	}
}

// Released and pressed again, the key is found on a row the scan advanced
// to, which always raises the NMI even with the last code.
TEST(Tec1Keypad, TheSameKeyAgainAfterReleaseRaisesAnotherNmi)
{
	sys_machine m("tec1", tec1_setup());
	m.press(ITEM_ID_A);
	run_ms(m, 50);
	m.press(ITEM_ID_A, false);
	run_ms(m, 50);
	EXPECT_EQ(sys_peek(m, NMIS), 1);
	m.press(ITEM_ID_A);
	run_ms(m, 50);
	EXPECT_EQ(sys_peek(m, NMIS), 2);
	EXPECT_EQ(sys_peek(m, CODE), 0x0a);
	// port 0 reads the code too
	EXPECT_EQ(sys_in(m, 0), 0x0a);
}

TEST(Tec1Display, LatchBitsSelectDigitsInReverseOrder)
{
	sys_machine m("tec1", tec1_setup());
	run_ms(m, 20);
	// OUT 2 FF then OUT 1 21 (bits 0 and 5); the speaker writes after them select nothing
	const int32_t want[6] = { 0xff, 0, 0, 0, 0, 0xff };
	for (int d = 0; d < 6; d++)
		EXPECT_EQ(output_read_indexed_value("digit", d), want[d]) << "digit" << d;

	// the segment wiring: data bit 4 is output bit 7, bit 7 output bit 3, ...
	const struct { uint8_t data, shown; } segments[] = {
		{ 0x10, 0x80 }, { 0x04, 0x40 }, { 0x02, 0x20 }, { 0x40, 0x10 },
		{ 0x80, 0x08 }, { 0x20, 0x04 }, { 0x08, 0x02 }, { 0x01, 0x01 },
	};
	for (const auto &s : segments)
	{
		sys_out(m, 1, 0x02);    // digit4 alone
		sys_out(m, 2, s.data);
		EXPECT_EQ(output_read_indexed_value("digit", 4), s.shown) << std::hex << int(s.data);
		EXPECT_EQ(output_read_indexed_value("digit", 5), 0xff);
	}
}

TEST(Tec1Speaker, Bit7OfTheDigitLatchDrivesTheSpeaker)
{
	sys_machine m("tec1", tec1_setup(true));
	run_ms(m, 500);
	const std::vector<int16_t> left = sys_channel(m.samples(), 0);
	EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), left.size() / 4), TONE_HZ, TONE_HZ * 0.01);
	EXPECT_GT(sys_tone_level(left, left.size() / 4), 1000.0);
}

TEST(Tec1Record, RomSetAndFlags)
{
	sys_expect_record("tec1", "0", 0, { "tec1.rom", "18aabc68d473206b7fc4e365c6b57a4e218482c3" });
}

} // namespace
