// test_lc80.cpp - the LC-80, LC-80.2 and SC-80 on a monitor of ours
// (pasmo): the digit latch, segments, lamp, speaker and tape of PIO
// "d206", the keypad of PIO "d207", the RAM sizes, the read-only ROM
// banks, the port mirrors, the RES and NMI keys, the tone recorded by the
// program and the save state.
#include "lc80rom.h"
#include "systest.h"

#include "drux/drivers/lc80.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/romload.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The program in the first ROM of each record's set.
sys_setup lc80_setup(const char *system, const std::string &source)
{
	// Only the named first ROM of a set gets the assembled program. A system that is not in this
	// table gets back a setup with no ROMs at all.
	static const struct { const char *system, *rom; } first_rom[] = {
		{ "lc80", "lc80.d202" }, { "lc80_2", "lc80_2.bin" }, { "sc80", "lc80e-0000-schach.rom" } };
	sys_setup how;
	for (const auto &f : first_rom)
		if (std::string(f.system) == system)
			how.roms[f.rom] = sys_assemble(ASM_Z80, source);
	return how;
}

// The pointer is const because the tests look at the driver's latches directly but change them
// only through port writes, so that the driver's own handlers do the work.
const lc80_state *state(sys_machine &m) { return static_cast<const lc80_state *>(m->driver_data); }

int32_t digit(int n) { return output_read_indexed_value("digit", n); }

using lc80rom::ms;

TEST(Lc80Records, FlagsBiosChoicesAndRamSizes)
{
	sys_expect_record("lc80", "0", GAME_SUPPORTS_SAVE,
	                  { "Lerncomputer LC 80", "VEB Mikroelektronik", "u505", "LC 80 (2x U505)", "2716",
	                    "lc80.d202", "lc80.d203", "lc80_2716.bin", "1024", "2048", "3072", "4096" });
	sys_expect_record("lc80_2", "lc80", GAME_SUPPORTS_SAVE, { "Lerncomputer LC 80.2", "lc80_2.bin", "4096" });
	sys_expect_record("sc80", "lc80", GAME_SUPPORTS_SAVE,
	                  { "Schachcomputer SC-80", "lc80e-0000-schach.rom", "lc80e-1000-schach.rom",
	                    "lc80e-c000-schach.rom" });
}

TEST(Lc80Display, PortBDrivesTapeSpeakerLampAndDigitLatch)
{
	// Recording has to be on before the machine starts, since the speaker check takes its samples
	// from m.samples().
	sys_setup how = lc80_setup("lc80", lc80rom::lc80_scan());
	how.record = true;
	// These live outside the lambda because it fills them while the machine runs, and the checks
	// below need them together with the tape, which is there only once the call returns.
	attotime low_at, high_at;
	std::vector<int16_t> sound;
	const std::string tape = sys_recorded_tape("lc80", how, "cassette", "cassette", [&](sys_machine &m) {
		m.run_for(ms(20));
		sys_out(m, 0xf4, 0xfe);    // segment 02, but the latch selects no digit
		EXPECT_EQ(state(m)->segment, 0x02);
		EXPECT_EQ(state(m)->digit, 0x3f);

		low_at = m.now();
		// The digit latch is bits 2-7 of the byte and a 0 selects a digit: FC >> 2 = 3F selects
		// none. Bit 1 is 0 here, which lights the lamp.
		sys_out(m, 0xf5, 0xfc);
		EXPECT_EQ(state(m)->digit, 0x3f);
		EXPECT_EQ(output_read_indexed_value("led", 0), 1);
		for (int n = 0; n < 6; n++)
			EXPECT_EQ(digit(n), 0) << "digit " << n << " changed with no digit selected";
		// The level must hold for longer than the 60 ms that mean() reaches past the change.
		m.run_for(ms(100));

		high_at = m.now();
		sys_out(m, 0xf5, 0x02);
		EXPECT_EQ(state(m)->digit, 0x00);
		EXPECT_EQ(output_read_indexed_value("led", 0), 0);
		// Port F4 is not written again: the 02 stored by the earlier write appears on all six
		// digits as soon as latch 00 selects them.
		for (int n = 0; n < 6; n++)
			EXPECT_EQ(digit(n), 0x02) << "digit " << n;
		m.run_for(ms(100));
		sound = sys_channel(m.samples(), 0);
		return true;
	});

	// the speaker: level 1 after FC, 0 after 02
	auto mean = [&](attotime from) {
		// At 48,000 samples a second this skips the first 10 ms after the change, and the 2,400
		// samples that follow are 50 ms. The size test in the loop keeps it inside the recording.
		const size_t first = size_t(attotime_to_double(from) * 48000) + 480;
		double sum = 0;
		for (size_t i = first; i < first + 2400 && i < sound.size(); i++)
			sum += sound[i];
		return sum / 2400;
	};
	// Only the distance between the two levels counts, so a constant offset in the recording does
	// not matter.
	EXPECT_GT(mean(low_at), mean(high_at) + 1000);

	// the tape: -1.0 after FC, +1.0 after 02
	EXPECT_LT(lc80rom::tape_sample_after(tape, low_at), -10000);
	EXPECT_GT(lc80rom::tape_sample_after(tape, high_at), 10000);
}

TEST(Lc80Display, SegmentsAreInvertedAndRewired)
{
	// A 0 bit lights a segment. The rows with a single 0 pin down where each bit goes: bits 0 to 7
	// of the data become 02, 20, 01, 40, 80, 04, 10 and 08.
	const struct { uint8_t data, segment; } cases[] = {
		{ 0xff, 0x00 }, { 0xfe, 0x02 }, { 0xef, 0x80 }, { 0xf7, 0x40 }, { 0xfd, 0x20 },
		{ 0xbf, 0x10 }, { 0x7f, 0x08 }, { 0xdf, 0x04 }, { 0xfb, 0x01 }, { 0x00, 0xff },
	};
	sys_machine m("lc80", lc80_setup("lc80", lc80rom::lc80_scan()));
	m.run_for(ms(20));
	sys_out(m, 0xf5, 0xfb);    // latch 3E: digit 5 alone
	// No time passes inside this loop, so the monitor cannot write the ports between a write and
	// its checks.
	for (const auto &c : cases)
	{
		sys_out(m, 0xf4, c.data);
		EXPECT_EQ(state(m)->segment, c.segment) << std::hex << int(c.data);
		EXPECT_EQ(digit(5), c.segment) << std::hex << int(c.data);
		EXPECT_EQ(digit(4), 0);
	}
}

TEST(Lc80Keypad, RowsOfTheSelectedColumnsAndTheTapeBit)
{
	// The rows are the high four bits and read 0 for a pressed key whose column is selected. The
	// column latch is port_b >> 2: 7E gives 1F, only bit 5 low, and the - key then clears bit 4,
	// hence E0. In the last key case 0 and + clear bits 5 and 7 between them, hence 50.
	const struct { const char *what; uint8_t port_b; std::vector<input_item_id> keys; int tape; uint8_t keypad; }
		cases[] = {
		{ "EX, latch 3E", 0xf8, { ITEM_ID_X }, 0, 0x70 },
		{ "- is not scanned by latch bit 0", 0xf8, { ITEM_ID_DOWN }, 0, 0xf0 },
		{ "no column selected", 0xfc, { ITEM_ID_X, ITEM_ID_DOWN, ITEM_ID_0 }, 0, 0xf0 },
		{ "-, latch bit 5 (1F)", 0x7e, { ITEM_ID_DOWN }, 0, 0xe0 },
		{ "0 and +, every column", 0x02, { ITEM_ID_0, ITEM_ID_UP }, 0, 0x50 },
		{ "tape below 0", 0xfc, {}, -1, 0xf0 },
		{ "tape above 0", 0xfc, {}, +1, 0xf0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		const std::vector<uint8_t> got = lc80rom::keypad_scan("lc80", lc80_setup("lc80", lc80rom::lc80_scan()), c.tape,
		                                                      0xf5, c.port_b, c.keys, { lc80rom::KEYPAD, lc80rom::TAPE });
		EXPECT_EQ(got[0], c.keypad);
		// The tape bit is inverted: it reads 1 only for a level below 0, so the cases with level 0
		// expect 0 as well.
		EXPECT_EQ(got[1] & 1, c.tape < 0 ? 1 : 0);
	}
}

TEST(Lc80Memory, RamSizeSetsTheRamWindowAndTheMapRepeats)
{
	const struct { const char *system, *size; offs_t last; } cases[] = {
		{ "lc80", "1K", 0x23ff }, { "lc80", "2K", 0x27ff }, { "lc80", "3K", 0x2bff }, { "lc80", "4K", 0x2fff },
		{ "lc80_2", "4K", 0x2fff }, { "sc80", "4K", 0x2fff },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " " + c.size);
		sys_setup how = lc80_setup(c.system, lc80rom::lc80_scan());
		how.options = { { "ramsize", c.size } };
		sys_machine m(c.system, how);
		m.run_for(ms(20));
		// RAM starts at 2000, so the size is last - 1FFF: for 1K, 23FF - 1FFF = 400 hex, or 1,024
		// bytes.
		EXPECT_EQ(druxram_get_size(machine_find_device(m, RAM_DEFAULT_TAG)), c.last - 0x1fff);
		sys_poke(m, c.last, 0xa5);
		EXPECT_EQ(sys_peek(m, c.last), 0xa5);
		EXPECT_EQ(memory_region_base(m, "d201")[c.last], 0xa5) << "the RAM is the region's";
		// Address bits 14 and 15 are ignored: 23FF + 4000 = 63FF, and 63FF & 3FFF is 23FF again.
		EXPECT_EQ(sys_peek(m, c.last + 0x4000), 0xa5) << "mask 3FFF";
		EXPECT_EQ(sys_peek(m, lc80rom::BOOTS + 0xc000), 1);
		// With 4K the window already reaches 2FFF, so the check just past its end is for the
		// smaller sizes.
		if (c.last < 0x2fff)
		{
			// Cleared so that an "unmapped" line found below can only come from the two accesses
			// that follow.
			m.clear_log();
			sys_poke(m, c.last + 1, 0x5a);
			EXPECT_NE(sys_peek(m, c.last + 1), 0x5a);
			EXPECT_NE(m.log().find("unmapped"), std::string::npos) << m.log();
		}
	}
}

TEST(Lc80Memory, WritesToTheRomBanksChangeNothing)
{
	sys_machine m("lc80", lc80_setup("lc80", lc80rom::lc80_scan()));
	m.run_for(ms(20));
	const uint8_t *region = memory_region_base(m, "d201");
	for (offs_t a : { 0x0000u, 0x07ffu, 0x0800u, 0x0c00u, 0x1000u, 0x17ffu, 0x4000u })
	{
		const uint8_t before = sys_peek(m, a);
		// The complement differs from the old byte in every bit, so a write that got through would
		// show whatever the ROM holds there.
		sys_poke(m, a, uint8_t(~before));
		EXPECT_EQ(sys_peek(m, a), before) << std::hex << a;
		EXPECT_EQ(region[a & 0x3fff], before) << std::hex << a;
	}
	// the monitor still runs from the unchanged ROM
	const uint8_t count = sys_peek(m, lc80rom::COUNT);
	m.run_for(ms(20));
	// The count is a single byte that can wrap, so the test asks for a change and not for a larger
	// value.
	EXPECT_NE(sys_peek(m, lc80rom::COUNT), count);
}

TEST(Lc80Io, OnlyTheLowFivePortBitsDecode)
{
	sys_machine m("lc80", lc80_setup("lc80", lc80rom::lc80_scan()));
	m.run_for(ms(20));
	// F4 & 1F = 14, so this is the same port as F4. Likewise 3415 & 1F = 15 stands for F5, and 7E
	// >> 2 = 1F is the latch value expected from it.
	sys_out(m, 0x14, 0xfe);
	EXPECT_EQ(state(m)->segment, 0x02) << "port 14 is PIO d206's port A";
	sys_out(m, 0x3415, 0x7e);
	EXPECT_EQ(state(m)->digit, 0x1f) << "port 3415 is its port B";
	EXPECT_EQ(sys_in(m, 0x19), sys_in(m, 0xf9));
	EXPECT_EQ(sys_in(m, 0x0c), sys_in(m, 0xec)) << "the CTC";
}

TEST(Lc80Keys, ResHoldsTheResetAndNmiTakesAnNmi)
{
	sys_machine m("lc80", lc80_setup("lc80", lc80rom::lc80_scan()));
	lc80rom::expect_res_and_nmi(m, lc80rom::BOOTS, lc80rom::NMI, lc80rom::COUNT, ITEM_ID_F10, ITEM_ID_ESC);
}

// The tone of our loop as the program records it: the period 50 + 26 n
// cycles at each record's clock.
TEST(Lc80Sound, WavwriteHoldsTheLoopsTone)
{
	const struct { const char *system; double clock; } cases[] = { { "lc80", 900000 }, { "lc80_2", 1800000 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		temp_dir dir;
		// The program runs as a separate process here, so the ROM set has to exist as files under
		// the directory that -rompath names.
		sys_write_rom_set(dir, c.system, lc80_setup(c.system, lc80rom::lc80_tone(60)).roms);
		int status = 0;
		const std::string output = sys_drux(dir.path(), std::string(c.system) +
		                                    " -rompath . -video none -nothrottle -seconds_to_run 2"
		                                    " -samplerate 48000 -wavwrite tone.wav", &status);
		ASSERT_EQ(status, 0) << output;
		uint32_t rate = 0;
		const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("tone.wav"), &rate);
		ASSERT_EQ(rate, 48000u) << output;
		// For n = 60 the period is 50 + 1,560 = 1,610 cycles: about 559 Hz at 900 kHz and 1,118 Hz
		// at 1.8 MHz.
		const double expected = c.clock / (50 + 26 * 60);
		EXPECT_NEAR(sys_tone_frequency(samples, int(rate), rate / 2), expected, expected * 0.01);
		EXPECT_GT(sys_tone_level(samples, rate / 2), 1000);
	}
}

TEST(Lc80State, RoundTripKeepsRamCtcAndOutputs)
{
	sys_machine m("lc80", lc80_setup("lc80", lc80rom::lc80_busy()));
	m.run_for(ms(100));
	expect_state_round_trip(m, 100, [&] { return sys_program_bytes(m, 0x2000, 0x23ff); });
	// Still one boot: the monitor did not start again during the round trip.
	EXPECT_EQ(sys_peek(m, lc80rom::BOOTS), 1);
	int lit = 0;
	// Counts the digits that are not blank after the round trip; a single dark one fails the test.
	for (int n = 0; n < 6; n++)
		lit += digit(n) != 0;
	EXPECT_EQ(lit, 6) << "the loop lit too few digits";
}

} // namespace
