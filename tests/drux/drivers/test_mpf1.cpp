// test_mpf1.cpp - the Micro-Professor 1, 1B and 1 Plus on a monitor of ours
// (mpf1rom.h, pasmo): the multiplexed digits with their 70 us delay and the
// board's segment order, the keypad columns, the single step's NMI after
// five fetch-region entries, MONI, the HALT LED, the speech chip's status on
// the 1B and the monitor's tone in the recorded sound.
#include "mpf1rom.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/mpf1.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One machine under test: its record name, the file name its assembled monitor takes in the ROM
// set, and the address that the monitor's work area is laid out from.
struct mpf1_record
{
	const char *name, *monitor;
	// Goes into both mpf1_monitor_source and mpf1_ram, so the assembled program and the tests look
	// for status, command and keys at the same addresses.
	uint16_t ram;
};

// The order counts: mpf1 below is entry 0, and the speech test takes entries 0 and 1 by index.
const mpf1_record mpf1_records[] = {
	{ "mpf1", "mpf.u6", 0x1800 },
	{ "mpf1b", "c55167.u6", 0x1800 },
	{ "mpf1p", "mpf1pmon.bin", 0xf000 },
};

sys_setup mpf1_setup(const mpf1_record &r)
{
	sys_setup how;
	how.roms[r.monitor] = sys_assemble(ASM_Z80, mpf1_monitor_source(r.ram));
	return how;
}

const mpf1_record &mpf1 = mpf1_records[0];

int32_t digit(int n) { return output_read_indexed_value("digit", n); }

// One microsecond is 10^12 attoseconds, so us(70) is 70 x 10^12. The seconds part is fixed at 0,
// so n has to stay under 1,000,000.
attotime us(int n) { return attotime_make(0, attoseconds_t(n) * (ATTOSECONDS_PER_SECOND / 1000000)); }

// The board's segment order: pattern bit n is port B bit from[n].
uint8_t reordered(uint8_t d)
{
	// Worked through for 0x5B, which has bits 0, 1, 3, 4 and 6 set: they land in pattern bits 4,
	// 6, 0, 1 and 7, and that makes 0xD3.
	static const int from[8] = { 3, 4, 5, 7, 0, 2, 1, 6 };
	uint8_t s = 0;
	for (int n = 0; n < 8; n++)
		s = uint8_t(s | ((d >> from[n]) & 1) << n);
	return s;
}

int nmi_state(sys_machine &m) { return int(device_get_info_int(m.cpu(), CPUINFO_INPUT_STATE + NMI_LINE)); }

// Boots the record and stops its monitor's display.
void idle(sys_machine &m, const mpf1_record &r)
{
	m.run_frames(3);
	// The assert leaves only this helper: a failure is recorded, but the calling test carries on.
	ASSERT_EQ(sys_peek(m, mpf1_ram(r.ram).status), 0) << "the monitor's checks failed";
	// With the display stopped the digits hold still, and a test can drive ports B and C itself.
	// The frame that follows gives the monitor time to take the command.
	sys_poke(m, mpf1_ram(r.ram).command, 0);
	m.run_frames(1);
}

TEST(Mpf1, Records)
{
	sys_expect_record("mpf1", "0", 0, { "mpf.u6", "b60249ce" });
	sys_expect_record("mpf1b", "mpf1", 0, { "c55167.u6", "basic.u7", "ssb-mpf.u", "prt-mpf.u5", "f926334f" });
	sys_expect_record("mpf1p", "mpf1", GAME_NOT_WORKING, { "mpf1pmon.bin", "prt-mpf-ip.u5", "91ace7d3" });
}

TEST(Mpf1, SysrunPassesTheMonitorsChecks)
{
	for (const mpf1_record &r : mpf1_records)
	{
		temp_dir dir;
		sys_write_rom_set(dir, r.name, mpf1_setup(r).roms);
		char status[32];
		std::snprintf(status, sizeof(status), " -rompath . -status %x", mpf1_ram(r.ram).status);
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), r.name + std::string(status))) << r.name;
	}
}

TEST(Mpf1, MonitorShowsItsSegmentBytesInTheBoardsOrder)
{
	for (const mpf1_record &r : mpf1_records)
	{
		SCOPED_TRACE(r.name);
		sys_machine m(r.name, mpf1_setup(r));
		m.run_frames(5);
		for (int n = 0; n < 6; n++)
			EXPECT_EQ(digit(n), reordered(MPF1_SEGMENT_BYTES[n])) << "digit " << n;
		EXPECT_EQ(output_read_indexed_value("led", 0), 0) << "port C bit 7 set: the tone LED off";
	}
	// A fixed answer for reordered() itself. The loop above gets its expected values from that
	// function, so this literal is what pins the table.
	EXPECT_EQ(reordered(0x5b), 0xd3);
}

TEST(Mpf1, SegmentsReachTheEnabledDigits70usAfterPortBUnlessPortCComesFirst)
{
	sys_machine m("mpf1", mpf1_setup(mpf1));
	idle(m, mpf1);
	const int32_t before = digit(0);
	// 0xFF, then a port C write 30 us later: cancelled
	sys_out(m, 0x01, 0xff);
	// 30 us falls inside the 70 us delay, so the port C write finds the segments still pending.
	// The 200 us after it show that they were dropped and not merely late.
	m.run_for(us(30));
	sys_out(m, 0x02, 0x20);
	m.run_for(us(200));
	// Port C bit 5 enables digit 0 and bit 0 enables digit 5. With 0x20 only digit 0 could have
	// taken the 0xFF, so it is held against its earlier value.
	for (int n = 0; n < 6; n++)
		EXPECT_EQ(digit(n), n == 0 ? before : reordered(MPF1_SEGMENT_BYTES[n])) << "digit " << n;
	// digit 0 alone, then 0x5B: shown 70 us later
	sys_out(m, 0x02, 0x20);
	sys_out(m, 0x01, 0x5b);
	// The two waits bracket the delay: at 65 us the old pattern still stands, at 75 us the new one
	// is there.
	m.run_for(us(65));
	EXPECT_EQ(digit(0), before);
	m.run_for(us(10));
	EXPECT_EQ(digit(0), 0xd3);
	EXPECT_EQ(digit(1), reordered(MPF1_SEGMENT_BYTES[1]));
	// the mirrors of the 8255's quarter: 0x3E is port C, 0x3D port B
	sys_out(m, 0x3e, 0x03);
	sys_out(m, 0x3d, 0x06);
	m.run_for(us(100));
	EXPECT_EQ(digit(4), reordered(0x06));
	EXPECT_EQ(digit(5), reordered(0x06));
	EXPECT_EQ(digit(3), reordered(MPF1_SEGMENT_BYTES[3]));
}

TEST(Mpf1, PortAReadsTheSelectedColumnsUserKeyAndTape)
{
	// Columns and keys are active low. A clear bit in lednum selects a column, and a held key
	// pulls its bit of 0x7F down. With all columns selected, 3 (bit 0) and C (bit 3) combine to
	// 0x76. USER KEY is bit 6 and the tape level bit 7, whatever the column.
	const struct { const char *what; uint8_t lednum; std::vector<input_item_id> keys; bool tape; uint8_t want; } cases[] = {
		{ "3 and 2, column PC0", 0x3e, { ITEM_ID_3, ITEM_ID_2 }, false, 0x7e },
		{ "2 alone, column PC0", 0x3e, { ITEM_ID_2 }, false, 0x7f },
		{ "2, column PC1", 0x3d, { ITEM_ID_2 }, false, 0x7e },
		{ "GO, column PC3", 0x37, { ITEM_ID_F2 }, false, 0x6f },
		{ "no column", 0x3f, { ITEM_ID_3 }, false, 0x7f },
		{ "every column", 0x00, { ITEM_ID_3, ITEM_ID_C }, false, 0x76 },
		{ "USER KEY", 0x3f, { ITEM_ID_U }, false, 0x3f },
		{ "tape above 0", 0x3f, {}, true, 0xff },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		sys_setup how = mpf1_setup(mpf1);
		if (c.tape)
			how.media.push_back({ "cassette", "high.wav", sys_wav_file(std::vector<int16_t>(48000, 20000), 48000) });
		// A new machine for each case, so keys held in one case cannot show up in the next.
		sys_machine m("mpf1", how);
		idle(m, mpf1);
		if (c.tape)
			cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
		for (input_item_id key : c.keys)
			m.press(key);
		m.run_frames(1);
		sys_out(m, 0x02, uint8_t(0x80 | c.lednum));
		EXPECT_EQ(static_cast<mpf1_state *>(m->driver_data)->lednum, c.lednum);
		EXPECT_EQ(sys_in(m, 0x00), c.want);
	}
}

TEST(Mpf1, MonitorScansTheKeypadColumns)
{
	sys_machine m("mpf1", mpf1_setup(mpf1));
	m.press(ITEM_ID_F);       // PC0 bit 3
	m.press(ITEM_ID_QUOTE);   // MOVE: PC5 bit 5
	m.run_frames(3);
	const uint16_t keys = mpf1_ram(mpf1.ram).keys;
	const uint8_t want[6] = { 0x77, 0x7f, 0x7f, 0x7f, 0x7f, 0x5f };
	for (int n = 0; n < 6; n++)
		EXPECT_EQ(sys_peek(m, uint16_t(keys + n)), want[n]) << "column " << n;
}

TEST(Mpf1, PortCBit6ArmsTheStepAndTheNmiComesAtTheFifthFetchRegionEntry)
{
	sys_machine m("mpf1", mpf1_setup(mpf1));
	idle(m, mpf1);
	const mpf1_ram_map r = mpf1_ram(mpf1.ram);
	sys_poke(m, r.command, 3);
	m.run_frames(1);
	// The monitor zeroes the command byte when it has finished, so a 3 left here means that the
	// step is still running.
	ASSERT_EQ(sys_peek(m, r.command), 0) << "the step never ended";
	EXPECT_EQ(sys_peek(m, r.nmis), 1);
	// entries: RAM (1), ROM, RAM (2), ROM, RAM: the NMI before its third count
	EXPECT_EQ(sys_peek(m, r.nmi_step), 2);
	// nmi_step is the count at the moment of the NMI and steps the final one. Both at 2 show that
	// the third count did not run.
	EXPECT_EQ(sys_peek(m, r.steps), 2);
	EXPECT_EQ(nmi_state(m), CLEAR_LINE) << "the write with bit 6 set clears the line";
	const mpf1_state *s = static_cast<const mpf1_state *>(m->driver_data);
	EXPECT_EQ(s->_break, 0);
	EXPECT_EQ(s->m1, 0);
}

TEST(Mpf1, MoniHoldsTheNmiWhileDown)
{
	sys_machine m("mpf1", mpf1_setup(mpf1));
	const mpf1_ram_map r = mpf1_ram(mpf1.ram);
	idle(m, mpf1);
	m.press(ITEM_ID_M);
	// The Z80 takes an NMI on the edge of the line, so three frames of holding give one interrupt.
	// The key has to come up before another press can count.
	m.run_frames(3);
	EXPECT_EQ(nmi_state(m), ASSERT_LINE);
	EXPECT_EQ(sys_peek(m, r.nmis), 1) << "one NMI for one press";
	m.press(ITEM_ID_M, false);
	m.run_frames(1);
	EXPECT_EQ(nmi_state(m), CLEAR_LINE);
	m.press(ITEM_ID_M);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, r.nmis), 2);
}

TEST(Mpf1, HaltLedShowsTheHaltOnceASecond)
{
	sys_machine m("mpf1", mpf1_setup(mpf1));
	// The halt command goes in at 1.5 s. The checks then fall at 1.75 s and 2.25 s, with one whole
	// second passing between them, which is when the lamp is brought up to date.
	m.run_for(attotime_make(1, ATTOSECONDS_PER_SECOND / 2));
	EXPECT_EQ(output_read_indexed_value("led", 1), 0);
	sys_poke(m, mpf1_ram(mpf1.ram).command, 4);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 4));
	EXPECT_EQ(output_read_indexed_value("led", 1), 0) << "before the next second";
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 2));
	EXPECT_EQ(output_read_indexed_value("led", 1), 1);
}

TEST(Mpf1, SpeechStatusAnswersOnlyOnThe1B)
{
	const struct { const mpf1_record &r; uint8_t ff; } cases[] = { { mpf1_records[0], 0xff }, { mpf1_records[1], 0x60 } };
	for (const auto &c : cases)
	{
		sys_machine m(c.r.name, mpf1_setup(c.r));
		idle(m, c.r);
		EXPECT_EQ(sys_in(m, 0xff), c.ff) << c.r.name;
		EXPECT_EQ(sys_in(m, 0xfe), c.ff) << c.r.name;
		EXPECT_EQ(sys_in(m, 0xc0), 0xff) << c.r.name << ": C0-FD unmapped";
	}
}

TEST(Mpf1, SpeakerFollowsTheMonitorsTone)
{
	sys_setup how = mpf1_setup(mpf1);
	how.record = true;
	sys_machine m("mpf1", how);
	m.run_frames(3);
	sys_poke(m, mpf1_ram(mpf1.ram).command, 2);
	m.run_seconds(1);
	const std::vector<int16_t> left = sys_channel(m.samples(), 0);
	// Measuring starts halfway through, past the silent frames before the command and the start of
	// the tone. The expected frequency is about 1011.2 Hz.
	const size_t from = left.size() / 2;
	EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate(), from), 1789772.0 / 1770, 5.0);
	EXPECT_GT(sys_tone_level(left, from), 500.0);
}

TEST(Mpf1, SysrunsWavHoldsTheTone)
{
	temp_dir dir;
	// Nothing can poke the command byte in an outside run, so the 2 that starts the tone in the
	// test above is built into the monitor here.
	sys_write_rom_set(dir, "mpf1", { { "mpf.u6", sys_assemble(ASM_Z80, mpf1_monitor_source(0x1800, 2)) } });
	int status = 0;
	const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH
	                                            "' mpf1 -rompath . -limit 2 -wav tone.wav 2>&1", &status);
	const std::string wav = dir.read("tone.wav");
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(wav, &rate);
	// More than one second of samples is needed, because the measurement skips the first half
	// second and wants at least as much again.
	ASSERT_GT(samples.size(), size_t(rate)) << out;
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), rate / 2), 1789772.0 / 1770, 5.0);
}

} // namespace
