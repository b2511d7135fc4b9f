// The SCSI bus's lines, phase and delayed REQ.
#include "testmachine.h"

#include "drux/machine/scsibus.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Shared by the whole file and not reset between tests, so a test that checks it has to clear it
// first.
std::vector<std::pair<int, int>> host_saw;   // (line, level)
uint8_t lines_at_callback;
void line_changed(running_device *bus, uint8_t line, uint8_t state)
{
	host_saw.emplace_back(line, state);
	// Reading the bus from inside the callback records what a listener would see at that moment.
	lines_at_callback = scsibus_get_lines(bus);
}

const scsiconfig_table no_targets = { 0, {} };
const scsibus_interface bus_intf = { &no_targets, line_changed };
const scsibus_interface quiet_intf = { &no_targets, nullptr };

MCONFIG_START(bus_tokens)
	MCONFIG_SCSIBUS_ADD("scsibus", bus_intf)
MCONFIG_END

MCONFIG_START(quiet_tokens)
	MCONFIG_SCSIBUS_ADD("scsibus", quiet_intf)
MCONFIG_END

attotime ns(int64_t n)
{
	// A nanosecond is 10^9 attoseconds, so ns(89) is 89,000,000,000 of them. The seconds part
	// stays 0, so n must be below one second.
	return attotime_make(0, n * 1000000000LL);
}

TEST(ScsiBus, StartsFreeWithEveryLineNegated)
{
	test_machine m(bus_tokens);
	m.boot();
	running_device *bus = m.device("scsibus");
	EXPECT_EQ(scsibus_get_lines(bus), 0xff);
	EXPECT_EQ(scsibus_get_phase(bus), SCSI_PHASE_BUS_FREE);
	for (uint8_t line = 0; line < 8; line++)
		EXPECT_EQ(scsibus_get_line(bus, line), 1) << int(line);
	// Only 0 to 7 name a line. Past them the answer is 0, which reads the same as an asserted
	// line.
	EXPECT_EQ(scsibus_get_line(bus, 8), 0);
	EXPECT_EQ(scsibus_get_line(bus, 255), 0);
}

TEST(ScsiBus, RequestShowsNinetyNanosecondsAfterTheTargetDrivesIt)
{
	host_saw.clear();
	test_machine m(bus_tokens);
	m.boot();
	running_device *bus = m.device("scsibus");
	scsibus_target_set_line(bus, SCSI_LINE_REQ, 0);
	// 89 and 91 lie on either side of the delay, so nothing depends on what happens at exactly 90.
	m.run_until(ns(89));
	EXPECT_EQ(scsibus_get_lines(bus), 0xff);
	EXPECT_EQ(scsibus_get_line(bus, SCSI_LINE_REQ), 1);
	EXPECT_TRUE(host_saw.empty());
	m.run_until(ns(91));
	// 0xfb is 1111 1011: bit 2, REQ, is low and the other seven lines stay high.
	EXPECT_EQ(scsibus_get_lines(bus), 0xfb);
	EXPECT_EQ(scsibus_get_line(bus, SCSI_LINE_REQ), 0);
	EXPECT_EQ(host_saw, (std::vector<std::pair<int, int>>{ { SCSI_LINE_REQ, 0 } }));
	EXPECT_EQ(lines_at_callback, 0xfb);   // the bit changed before the callback
	for (uint8_t line : { 0, 1, 3, 4, 5, 6, 7 })
		EXPECT_EQ(scsibus_get_line(bus, line), 1) << int(line);

	// the other lines show at once; the phase follows BSY, C/D, I/O and MSG
	scsibus_target_set_line(bus, SCSI_LINE_BSY, 0);
	scsibus_target_set_line(bus, SCSI_LINE_CD, 0);
	EXPECT_EQ(scsibus_get_phase(bus), SCSI_PHASE_COMMAND);
	scsibus_target_set_line(bus, SCSI_LINE_IO, 0);
	scsibus_target_set_line(bus, SCSI_LINE_MSG, 0);
	EXPECT_EQ(scsibus_get_phase(bus), SCSI_PHASE_MESSAGE_IN);
	// One entry each for REQ, BSY, C/D, I/O and MSG.
	EXPECT_EQ(host_saw.size(), 5u);

	// a machine reset leaves the bus as it was
	const uint8_t lines = scsibus_get_lines(bus);
	m.reset();
	EXPECT_EQ(scsibus_get_lines(bus), lines);
	EXPECT_EQ(scsibus_get_phase(bus), SCSI_PHASE_MESSAGE_IN);
}

TEST(ScsiBus, RequestTimerLooksAtTheLowByteOnly)
{
	test_machine m(quiet_tokens);
	m.boot();
	running_device *bus = m.device("scsibus");
	// Called directly, without the timer. The low byte of 0x100 is 0, so REQ is asserted although
	// the whole value is not zero.
	req_timer_callback(m, bus, 0x100);   // no callback set: only the bit changes
	EXPECT_EQ(scsibus_get_lines(bus), 0xfb);
	req_timer_callback(m, bus, 0x01);
	EXPECT_EQ(scsibus_get_lines(bus), 0xff);
}

TEST(ScsiBus, IdFromBit)
{
	// A single bit from 1 to 7 gives its number. Several bits give 0, so 0x81 is 0 and not 7, and
	// a result of 0 cannot tell ID 0 from a bad pattern.
	const std::pair<uint8_t, uint8_t> rows[] = {
		{ 0x02, 1 }, { 0x04, 2 }, { 0x08, 3 }, { 0x10, 4 }, { 0x20, 5 }, { 0x40, 6 }, { 0x80, 7 },
		{ 0x01, 0 }, { 0x00, 0 }, { 0x03, 0 }, { 0x81, 0 }, { 0xff, 0 },
	};
	for (const auto &r : rows)
		EXPECT_EQ(scsibus_id_from_bit(r.first), r.second) << int(r.first);
}

} // namespace
