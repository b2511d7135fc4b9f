// lc80rom.h - stand-in monitors of ours for the LC-80 family and the
// Poly-880, assembled with pasmo at test time: each sets up its PIOs and
// CTC, then runs the loop the test asks for; and the check of the boards'
// reset and NMI keys.
#pragma once

#include "systest.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace lc80rom {

/* ----- LC-80 ----- */

// PIO "d206" (F4 data A, F5 data B, F6 control A, F7 control B), PIO
// "d207" (F8-FB the same), CTC EC-EF; RAM from 2000.
constexpr uint16_t KEYPAD = 0x2000;    // PIO "d207" port B, read again and again
constexpr uint16_t TAPE = 0x2001;      // PIO "d206" port B
constexpr uint16_t COUNT = 0x2002;     // counts up in the loop
constexpr uint16_t CTC0 = 0x2003;      // CTC channel 0's count
constexpr uint16_t BOOTS = 0x2004;     // one more at each start
constexpr uint16_t NMI = 0x2005;       // 5A after an NMI

// Out of each "port,value" pair of the list: the bytes written at start.
inline std::string out_list(std::initializer_list<std::pair<unsigned, unsigned>> writes)
{
	std::string s;
	for (const auto &w : writes)
		s += "\tld a," + std::to_string(w.second) + "\n\tout (" + std::to_string(w.first) + "),a\n";
	return s;
}

// With the stack at stack: one more at boots, the set-up, then the loop;
// the NMI handler at 0066 writes 5A to nmi.
inline std::string board_source(unsigned stack, unsigned boots, unsigned nmi, const std::string &setup,
                                const std::string &loop)
{
	return "\torg 0\n"
	       "\tld sp," + std::to_string(stack) + "\n"
	       "\tld hl," + std::to_string(boots) + "\n"
	       "\tinc (hl)\n" + setup +
	       "\tjp main\n"
	       "\tds 66h-$,0\n"
	       "\tpush af\n"
	       "\tld a,5ah\n"
	       "\tld (" + std::to_string(nmi) + "),a\n"
	       "\tpop af\n"
	       "\tretn\n"
	       "main:\n" + loop;
}

// Port A of "d206" all outputs, its port B all outputs but bit 0 (the
// tape), port B of "d207" all inputs; segments blank (FF) and the digit
// latch clear (FE); CTC channel 0 a free-running timer (07, 200).
inline std::string lc80_source(const std::string &loop)
{
	return board_source(0x2400, BOOTS, NMI,
	                    out_list({ { 0xf6, 0xcf }, { 0xf6, 0x00 }, { 0xf7, 0xcf }, { 0xf7, 0x01 }, { 0xfb, 0xcf },
	                               { 0xfb, 0xff }, { 0xf4, 0xff }, { 0xf5, 0xfe }, { 0xec, 0x07 }, { 0xec, 200 } }),
	                    loop);
}

// Reads the keypad, the tape bit and the CTC into RAM and counts.
inline std::string lc80_scan()
{
	return lc80_source("loop:\tin a,(0f9h)\n"
	                   "\tld (2000h),a\n"
	                   "\tin a,(0f5h)\n"
	                   "\tld (2001h),a\n"
	                   "\tin a,(0ech)\n"
	                   "\tld (2003h),a\n"
	                   "\tld hl,2002h\n"
	                   "\tinc (hl)\n"
	                   "\tjr loop\n");
}

// Port B bit 1 low and high in turn, each for 25 + 13 n cycles
// (n = delay, 1-255): a period of 50 + 26 n cycles.
inline std::string lc80_tone(unsigned delay)
{
	const std::string n = std::to_string(delay);
	return lc80_source("tone:\tld a,0fch\n"
	                   "\tout (0f5h),a\n"
	                   "\tld b," + n + "\n"
	                   "t1:\tdjnz t1\n"
	                   "\tld a,0feh\n"
	                   "\tout (0f5h),a\n"
	                   "\tld b," + n + "\n"
	                   "t2:\tdjnz t2\n"
	                   "\tjp tone\n");
}

// The count to the segments and the digits selected in turn, the
// speaker kept silent (port B bit 1 set); the CTC into RAM.
inline std::string lc80_busy()
{
	return lc80_source("\tld c,04h\n"
	                   "loop:\tld hl,2002h\n"
	                   "\tinc (hl)\n"
	                   "\tld a,(hl)\n"
	                   "\tout (0f4h),a\n"
	                   "\tld a,c\n"
	                   "\tcpl\n"
	                   "\tor 02h\n"
	                   "\tout (0f5h),a\n"
	                   "\trlc c\n"
	                   "\tin a,(0ech)\n"
	                   "\tld (2003h),a\n"
	                   "\tjr loop\n");
}

/* ----- Poly-880 ----- */

// PIO "i2" (80 data A, 81 control A, 82 data B, 83 control B), PIO "i3"
// 84-87, CTC 88-8B, the digit latch A0; RAM from 4000.
constexpr uint16_t POLY_KEYPAD = 0x4000;    // PIO "i2" port B, again and again
constexpr uint16_t POLY_COUNT = 0x4002;     // counts up in the loop
constexpr uint16_t POLY_CTC0 = 0x4003;      // CTC channel 0's count
constexpr uint16_t POLY_BOOTS = 0x4004;     // one more at each start
constexpr uint16_t POLY_NMI = 0x4005;       // 5A after an NMI

// Port A of "i2" all outputs, port B all inputs but bit 2 (the tape out);
// CTC channel 0 a free-running timer (07, 200).
inline std::string poly880_source(const std::string &loop)
{
	return board_source(0x4400, POLY_BOOTS, POLY_NMI,
	                    out_list({ { 0x81, 0xcf }, { 0x81, 0x00 }, { 0x83, 0xcf }, { 0x83, 0xfb }, { 0x88, 0x07 },
	                               { 0x88, 200 } }),
	                    loop);
}

inline std::string poly880_scan()
{
	return poly880_source("loop:\tin a,(82h)\n"
	                      "\tld (4000h),a\n"
	                      "\tin a,(88h)\n"
	                      "\tld (4003h),a\n"
	                      "\tld hl,4002h\n"
	                      "\tinc (hl)\n"
	                      "\tjr loop\n");
}

// The count to the segments, the tape bit and the digit latch walking.
inline std::string poly880_busy()
{
	return poly880_source("\tld c,01h\n"
	                      "loop:\tld hl,4002h\n"
	                      "\tinc (hl)\n"
	                      "\tld a,(hl)\n"
	                      "\tout (80h),a\n"
	                      "\tout (82h),a\n"
	                      "\tld a,c\n"
	                      "\tout (0a0h),a\n"
	                      "\trlc c\n"
	                      "\tin a,(88h)\n"
	                      "\tld (4003h),a\n"
	                      "\tjr loop\n");
}

/* ----- tapes ----- */

inline attotime ms(int n) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * n); }

// A second of one level on the tape (sign -1 or +1; 0 leaves the deck
// empty), played from the start.
inline void add_level_tape(sys_setup &how, int sign)
{
	if (sign != 0)
		how.media.push_back({ "cassette", "level.wav", sys_wav_file(std::vector<int16_t>(48000, int16_t(sign * 20000)), 48000) });
}

inline void play_level_tape(sys_machine &m, int sign)
{
	if (sign != 0)
		cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
}

// The sample a recorded tape holds 50 ms after the time given.
inline int tape_sample_after(const std::string &wav, attotime at)
{
	uint32_t rate = 0;
	const std::vector<int16_t> recorded = sys_wav_first_channel(wav, &rate);
	const size_t i = size_t((attotime_to_double(at) + 0.05) * rate);
	return i < recorded.size() ? int(recorded[i]) : 0;
}

/* ----- the keypads ----- */

// The system booted as set up with a tape of the level's sign, the
// columns selected by writing latch to the port, the keys held: the bytes
// at the addresses 50 ms later.
inline std::vector<uint8_t> keypad_scan(const char *system, sys_setup how, int tape, offs_t port, uint8_t latch,
                                        const std::vector<input_item_id> &keys, const std::vector<offs_t> &addresses)
{
	add_level_tape(how, tape);
	sys_machine m(system, how);
	play_level_tape(m, tape);
	m.run_for(ms(20));
	sys_out(m, port, latch);
	for (input_item_id key : keys)
		m.press(key);
	m.run_for(ms(50));
	std::vector<uint8_t> bytes;
	for (offs_t a : addresses)
		bytes.push_back(sys_peek(m, a));
	return bytes;
}

/* ----- the reset and NMI keys ----- */

// The NMI key runs the handler at 0066; while the reset key is held the
// loop stands still, and its release starts the monitor again.
inline void expect_res_and_nmi(sys_machine &m, offs_t boots, offs_t nmi, offs_t count, input_item_id res_key,
                               input_item_id nmi_key)
{
	const attotime step = attotime_make(0, ATTOSECONDS_PER_SECOND / 20);
	m.run_for(step);
	ASSERT_EQ(sys_peek(m, boots), 1);
	EXPECT_EQ(sys_peek(m, nmi), 0);

	m.press(nmi_key);
	m.run_for(step);
	m.press(nmi_key, false);
	m.run_for(step);
	EXPECT_EQ(sys_peek(m, nmi), 0x5a) << "no NMI";

	m.press(res_key);
	m.run_for(step);
	const uint8_t held = sys_peek(m, count);
	m.run_for(step);
	EXPECT_EQ(sys_peek(m, count), held) << "the CPU ran while the reset key was held";
	EXPECT_EQ(sys_peek(m, boots), 1);
	m.press(res_key, false);
	m.run_for(step);
	EXPECT_EQ(sys_peek(m, boots), 2) << "no restart after the reset key";
}

} // namespace lc80rom
