// test_kim1.cpp - the KIM-1 on a monitor of ours (kim1rom.h, ca65): its
// checks through sysrun, the multiplexed digits and their fade, the keypad
// lines, the tape bit from pulse lengths, RS, a "kim" tape loaded by the
// monitor and a block it saves and loads back, and the save state.
#include "kim1rom.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "drux/formats/kim1_cas.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

std::map<std::string, std::vector<uint8_t>> kim1_roms()
{
	// The assembled image covers 1800-1FFF and is padded with 0xff to 2 KB. Its first 0x400 bytes,
	// 1800-1BFF, become 6530-003 and the rest, 1C00-1FFF, become 6530-002, so the CPU vectors at
	// 1FFA-1FFF end up in the second ROM.
	std::vector<uint8_t> rom = sys_assemble(ASM_6502, kim1_monitor_source(), 0x1800);
	rom.resize(0x800, 0xff);
	return { { "6530-003.bin", std::vector<uint8_t>(rom.begin(), rom.begin() + 0x400) },
		     { "6530-002.bin", std::vector<uint8_t>(rom.begin() + 0x400, rom.end()) } };
}

sys_setup kim1_setup()
{
	sys_setup how;
	how.roms = kim1_roms();
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return sys_peek(m, a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { sys_poke(m, a, d); }
int32_t digit(int n) { return output_read_indexed_value("digit", n); }

// Runs until the emulated time t.
void run_to(sys_machine &m, attotime t) { m.run_for(attotime_subtract(t, m.now())); }

// Tick n of the 60 Hz LED timer.
attotime tick(int n) { return attotime_make(n / 60, attoseconds_t(n % 60) * 16666666666666666LL); }

// Keep n below 1000, because the whole time goes into the attoseconds part and none is carried
// into the seconds.
attotime ms(int n) { return attotime_make(0, attoseconds_t(n) * (ATTOSECONDS_PER_SECOND / 1000)); }

running_device *tape(sys_machine &m) { return machine_find_device(m, "cassette"); }

// Runs in tenths of a second until the monitor clears its command.
bool run_command(sys_machine &m, uint8_t command, int seconds)
{
	// The command byte is both request and completion flag, polled every 100 ms of emulated time.
	// The machine can therefore run up to 100 ms past the end of the command before this returns.
	poke(m, KIM1_COMMAND, command);
	for (int i = 0; i < seconds * 10; i++)
	{
		m.run_for(ms(100));
		if (peek(m, KIM1_COMMAND) == 0)
			return true;
	}
	return false;
}

TEST(Kim1, Record)
{
	sys_expect_record("kim1", "0", GAME_SUPPORTS_SAVE, { "6530-003.bin", "6530-002.bin", "a2a56502", "2b08e923" });
}

TEST(Kim1, SysrunPassesTheMonitorsRamAndPortChecks)
{
	temp_dir dir;
	sys_write_rom_set(dir, "kim1", kim1_roms());
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "kim1 -rompath . -status 200"));
}

TEST(Kim1, MonitorLightsTheDigitsAndReadsTheKeypadLines)
{
	sys_machine m("kim1", kim1_setup());
	m.press(ITEM_ID_0);   // LINE0 bit 6
	m.press(ITEM_ID_F5);  // GO: LINE2 bit 1
	m.run_frames(10);
	ASSERT_EQ(peek(m, KIM1_STATUS), 0) << "the monitor's checks failed";
	for (int n = 0; n < 6; n++)
		EXPECT_EQ(digit(n), KIM1_PATTERN[n]) << "digit " << n;
	// Keypad lines read active low within 0x7f: bit 6 pressed gives 0x7f - 0x40 = 0x3f, and bit 1
	// on LINE2 gives 0x7f - 0x02 = 0x7d.
	EXPECT_EQ(peek(m, KIM1_KEYS), 0x3f);
	EXPECT_EQ(peek(m, KIM1_KEYS + 1), 0x7f) << "no key; bit 7 reads 0";
	EXPECT_EQ(peek(m, KIM1_KEYS + 2), 0x7d);
	// the vectors at FFFA-FFFF are the ROM's at 1FFA-1FFF
	EXPECT_EQ(peek(m, 0xfffc), peek(m, 0x1ffc));
	EXPECT_EQ(peek(m, 0xfffd), 0x18);
}

TEST(Kim1, ADigitStaysLitFifteenTicksAfterItsLastWrite)
{
	sys_machine m("kim1", kim1_setup());
	m.run_frames(5);
	// With the command at 0 the monitor stops refreshing the digits, so the ports below change
	// only through the pokes.
	poke(m, KIM1_COMMAND, 0);
	run_to(m, tick(30));
	for (int n = 0; n < 6; n++)
		ASSERT_EQ(digit(n), 0) << "digit " << n << " still lit 25 ticks after the monitor stopped";
	// The direction registers at 1743 and 1741 are set to outputs first, so that the values
	// written to 1742 and 1740 reach the display. The select sits above bit 0: 0x08 >> 1 = 4,
	// which is digit 0.
	poke(m, 0x1743, 0xff);
	poke(m, 0x1742, 0x08);   // select 4
	poke(m, 0x1741, 0xff);
	poke(m, 0x1740, 0x06);
	EXPECT_EQ(digit(0), 0) << "bit 7 clear lights nothing";
	poke(m, 0x1740, 0x86);
	EXPECT_EQ(digit(0), 0x06);
	EXPECT_EQ(digit(1), 0);
	// The digit was written at tick 30, so tick 45 is the 15th after it and tick 46 the 16th. The
	// extra millisecond makes sure the timer has already fired when the digit is read.
	run_to(m, attotime_add(tick(45), ms(1)));
	EXPECT_EQ(digit(0), 0x06) << "dark before the 16th tick";
	run_to(m, attotime_add(tick(46), ms(1)));
	EXPECT_EQ(digit(0), 0) << "lit after 16 ticks";
}

TEST(Kim1, PortBReadsTheTapeBitFromTheLastHighPulse)
{
	// low, a 7-sample high pulse at 2000, low, an 8-sample one at 4000, low
	std::vector<int16_t> wave(8000, -20000);
	// At 44100 Hz, 7 samples last about 159 us and 8 about 181 us, so the two pulses lie on either
	// side of the limit between short and long.
	for (int i = 0; i < 7; i++)
		wave[size_t(2000 + i)] = 20000;
	for (int i = 0; i < 8; i++)
		wave[size_t(4000 + i)] = 20000;
	sys_setup how = kim1_setup();
	how.media.push_back({ "cassette", "pulses.wav", sys_wav_file(wave, 44100) });
	sys_machine m("kim1", how);
	m.run_frames(2);
	poke(m, KIM1_COMMAND, 0);
	m.run_frames(1);
	poke(m, 0x1743, 0x00);
	// Taken immediately before play starts, so that sample n of the wave passes at start + n /
	// 44100 s. The reads lie about 1000 samples away from the pulses, which leaves room for small
	// timing differences.
	const attotime start = m.now();
	cassette_change_state(tape(m), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	auto sample = [&](int n) { return attotime_add(start, attotime_make(0, attoseconds_t(n) * (ATTOSECONDS_PER_SECOND / 44100))); };
	const struct { int at; uint8_t tape_in, tape_out; } reads[] = {
		{ 1000, 0xff, 0xff },   // no pulse yet
		{ 3000, 0x7f, 0xff },   // short: bit 7 the inverse of 0x80
		{ 5000, 0xff, 0xff },   // long
	};
	for (const auto &r : reads)
	{
		run_to(m, sample(r.at));
		poke(m, 0x1742, 0x00);
		EXPECT_EQ(peek(m, 0x1742), r.tape_in) << "sample " << r.at;
		// The same pulse is read again with bit 5 of the port written as 1, which makes bit 7 read
		// 1 even after the short pulse.
		poke(m, 0x1742, 0x20);
		EXPECT_EQ(peek(m, 0x1742), r.tape_out) << "sample " << r.at << ", bit 5 set";
	}
}

TEST(Kim1, RsResetsAtOnceAndReleaseDoesNothing)
{
	sys_machine m("kim1", kim1_setup());
	m.run_frames(3);
	ASSERT_EQ(peek(m, KIM1_BOOTS), 1);
	m.press(ITEM_ID_F3);
	m.run_frames(2);
	EXPECT_EQ(peek(m, KIM1_BOOTS), 2) << "no reset in the frame after the press";
	m.run_frames(30);
	EXPECT_EQ(peek(m, KIM1_BOOTS), 2) << "a held key resets once";
	// A digit goes dark 16 ticks after its last write, so one still lit after this long shows that
	// the monitor keeps refreshing it with the key down.
	EXPECT_EQ(digit(0), KIM1_PATTERN[0]) << "the CPU does not run while RS is held";
	m.press(ITEM_ID_F3, false);
	m.run_frames(3);
	EXPECT_EQ(peek(m, KIM1_BOOTS), 2) << "the release reset the CPU";
	EXPECT_EQ(peek(m, KIM1_STATUS), 0);
}

std::string kim_file(uint16_t start, uint8_t id, const std::vector<uint8_t> &data)
{
	// Header layout: the tag, start address and length with low byte first, then the id. For 24
	// bytes at 0x0310 with id 0x42 the bytes after the tag are 10 03 18 00 42. The length field
	// holds at most 0xffff.
	std::string file = "KIM1";
	for (uint8_t b : { uint8_t(start), uint8_t(start >> 8), uint8_t(data.size()), uint8_t(data.size() >> 8), id })
		file += char(b);
	file.append(data.begin(), data.end());
	return file;
}

std::vector<uint8_t> block()
{
	std::vector<uint8_t> data;
	// Steps of 11 give 24 different bytes, wrapping below zero at the last one (247 - 253 becomes
	// 0xfa), so a lost or shifted byte shows up in the comparison.
	for (int i = 0; i < 24; i++)
		data.push_back(uint8_t(0xf7 - 11 * i));
	return data;
}

TEST(Kim1, MonitorLoadsAKimTape)
{
	sys_setup how = kim1_setup();
	how.media.push_back({ "cassette", "prog.kim", kim_file(0x0310, 0x42, block()) });
	sys_machine m("kim1", how);
	m.run_frames(2);
	cassette_change_state(tape(m), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	ASSERT_TRUE(run_command(m, 3, 15)) << "the load never ended";
	EXPECT_EQ(peek(m, KIM1_RESULT), 1) << "checksum";
	EXPECT_EQ(peek(m, KIM1_ID), 0x42);
	EXPECT_EQ(sys_program_bytes(m, 0x0310, 0x0327), block());
	// The end address is exclusive: 0x0310 + 24 = 0x0328.
	EXPECT_EQ(peek(m, KIM1_END) | peek(m, KIM1_END + 1) << 8, 0x0328);
}

TEST(Kim1, MonitorSavesABlockToTapeAndLoadsItBack)
{
	sys_setup how = kim1_setup();
	how.media.push_back({ "cassette", "blank.wav", sys_wav_file(std::vector<int16_t>(44100, 0), 44100) });
	sys_machine m("kim1", how);
	m.run_frames(2);
	const std::vector<uint8_t> data = block();
	for (size_t i = 0; i < data.size(); i++)
		poke(m, offs_t(0x0340 + i), data[i]);
	// The block is 0x0340 up to but not including 0x0358, stored low byte first. The uint16_t
	// casts give the pairs one common type, which the braced list needs, since KIM1_START + 1 is
	// an int.
	for (const auto &p : { std::make_pair(KIM1_START, 0x40), std::make_pair(uint16_t(KIM1_START + 1), 0x03),
	                       std::make_pair(KIM1_END, 0x58), std::make_pair(uint16_t(KIM1_END + 1), 0x03),
	                       std::make_pair(KIM1_ID, 0x07) })
		poke(m, p.first, uint8_t(p.second));
	// The tape must be recording before the save command is given, or the start of the signal
	// would be missed.
	cassette_change_state(tape(m), CASSETTE_RECORD, CASSETTE_MASK_UISTATE);
	ASSERT_TRUE(run_command(m, 2, 15)) << "the save never ended";
	cassette_change_state(tape(m), CASSETTE_STOPPED, CASSETTE_MASK_UISTATE);
	// Data, id and result are cleared so that the checks below can pass only on what the load
	// brings back.
	for (size_t i = 0; i < data.size(); i++)
		poke(m, offs_t(0x0340 + i), 0);
	poke(m, KIM1_ID, 0);
	poke(m, KIM1_RESULT, 0);
	// Rewinds to the start; otherwise playback would begin where the recording stopped.
	cassette_seek(tape(m), 0.0, SEEK_SET);
	cassette_change_state(tape(m), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	ASSERT_TRUE(run_command(m, 3, 15)) << "the load never ended";
	EXPECT_EQ(peek(m, KIM1_RESULT), 1) << "checksum";
	EXPECT_EQ(peek(m, KIM1_ID), 0x07);
	EXPECT_EQ(sys_program_bytes(m, 0x0340, 0x0357), data);
}

std::vector<uint64_t> registers(sys_machine &m)
{
	std::vector<uint64_t> values;
	for (int r : { M6502_PC, M6502_S, M6502_P, M6502_A, M6502_X, M6502_Y })
		values.push_back(device_get_info_int(m.cpu(), CPUINFO_REGISTER + r));
	return values;
}

TEST(Kim1, StateRoundTripKeepsRamRegistersAndDigits)
{
	sys_machine m("kim1", kim1_setup());
	m.run_frames(10);
	expect_state_round_trip(m, 100, [&] { return sys_program_bytes(m, 0x0000, 0x03ff); });
	EXPECT_EQ(digit(5), KIM1_PATTERN[5]);
	ASSERT_TRUE(save_state(m, "registers.sta"));
	m.run_frames(100);
	const std::vector<uint64_t> first = registers(m);
	// The same 100 frames are run twice from one saved state. The registers, PC included, agree
	// only if the state restores everything that affects the CPU's course and timing.
	ASSERT_TRUE(load_state(m, "registers.sta"));
	m.run_frames(100);
	EXPECT_EQ(registers(m), first);
}

} // namespace
