// The Centronics port's status lines follow its printer's paper.
#include "mediatest.h"

#include "drux/machine/ctronics.h"
#include "emu/mconfig.h"

#include "emu/timer.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Checks how a Centronics port's status lines follow the image in its printer, then the timing of
// one strobed byte. The first machine has the plain port and compares the lines before loading,
// after it and after unloading. The second binds ACK and BUSY callbacks that store each level with
// the machine's time, so the test can compare whole lists of edges.
MCONFIG_START(centronics_tokens)
	MCONFIG_CENTRONICS_ADD("centronics")
MCONFIG_END

TEST(Centronics, LoadingThePrinterPutsThePortOnline)
{
	// Declared before the machine, so it is destroyed after it.
	media_env env;
	test_machine machine(centronics_tokens);
	machine.boot();
	image_init(machine);
	running_device *port = machine.device("centronics");
	running_device *printer = machine.device("centronics:printer");
	ASSERT_NE(printer, nullptr);
	EXPECT_EQ(printer->owner, port);
	EXPECT_EQ(image_device_getinfo(printer).type, IO_PRINTER);

	struct lines { int busy, not_busy, pe, fault; };
	auto read = [&] { return lines{ centronics_busy_r(port), centronics_not_busy_r(port), centronics_pe_r(port),
		                            centronics_fault_r(port) }; };
	lines l = read();
	EXPECT_EQ((std::vector<int>{ l.busy, l.not_busy, l.pe, l.fault }), (std::vector<int>{ 1, 0, 0, 0 }));
	ASSERT_EQ(image_load_existing(printer, "paper.prn"), 0) << image_error(printer);
	l = read();
	EXPECT_EQ((std::vector<int>{ l.busy, l.not_busy, l.pe, l.fault }), (std::vector<int>{ 0, 1, 1, 1 }));
	image_unload(printer);
	l = read();
	EXPECT_EQ((std::vector<int>{ l.busy, l.not_busy, l.pe, l.fault }), (std::vector<int>{ 1, 0, 0, 0 }));
	image_unload_all(machine);
}

// The callbacks take the time through this pointer, so a test must set it before now_us runs.
running_machine *current;
std::vector<std::pair<int64_t, int>> busy_edges, ack_edges;   // (time in us, level)
int64_t now_us()
{
	const attotime t = timer_current_time(current);
	// The divisor is one microsecond in attoseconds; the division drops any fraction, so 17.9 us
	// gives 17.
	return int64_t(t.seconds) * 1000000 + t.attoseconds / (ATTOSECONDS_PER_SECOND / 1000000);
}
void busy_w(running_device *, int state) { busy_edges.emplace_back(now_us(), state); }
void ack_w(running_device *, int state) { ack_edges.emplace_back(now_us(), state); }
const centronics_interface port_intf = { 0, DEVCB_LINE(ack_w), DEVCB_LINE(busy_w), DEVCB_NULL };

MCONFIG_START(strobe_tokens)
	MCONFIG_CENTRONICS_ADD_CONFIG("centronics", port_intf)
MCONFIG_END

attotime us(int64_t n)
{
	// The seconds part stays 0, so n has to be below 1,000,000 to give a normalised time.
	return attotime_make(0, attoseconds_t(n) * (ATTOSECONDS_PER_SECOND / 1000000));
}

// A falling STROBE while not busy raises BUSY at once; the byte reaches the
// printer 10 us later and BUSY drops 7 us after that, with an ACK pulse.
TEST(Centronics, StrobeRunsTheBusyCycle)
{
	media_env env;
	test_machine machine(strobe_tokens);
	machine.boot();
	image_init(machine);
	current = machine;
	running_device *port = machine.device("centronics");
	running_device *printer = machine.device("centronics:printer");
	EXPECT_EQ(centronics_select_r(port), 1);
	EXPECT_EQ(centronics_pe_r(port), 0);
	EXPECT_EQ(centronics_fault_r(port), 0);

	// no paper: busy, and a strobe does nothing
	centronics_data_w(port, 0, 'x');
	centronics_strobe_w(port, 0);
	centronics_strobe_w(port, 1);
	// Long enough for a whole cycle to finish. ack_edges is not cleared afterwards, so an ACK from
	// this strobe would show up in the final comparison.
	machine.run_until(us(50));
	ASSERT_EQ(image_load_existing(printer, "out.prn"), 0) << image_error(printer);
	busy_edges.clear();

	const int64_t t0 = now_us();
	centronics_data_w(port, 0, 'A');
	centronics_d0_w(port, 0);   // 'A' & ~1 = '@'
	EXPECT_EQ(centronics_data_r(port, 0), '@');
	centronics_strobe_w(port, 0);
	EXPECT_EQ(centronics_busy_r(port), 1);
	centronics_data_w(port, 0, 'B');   // the byte in the latch when the printer takes it
	centronics_strobe_w(port, 1);
	// A second cycle from this edge would add edges to both lists and another byte to the file.
	centronics_strobe_w(port, 0);      // ignored while busy
	centronics_strobe_w(port, 1);
	// The time is absolute, hence t0; 9 us is just short of the 10 us at which the printer takes
	// the byte.
	machine.run_until(us(t0 + 9));
	EXPECT_EQ(env.read("out.prn"), "");
	machine.run_until(us(t0 + 16));
	EXPECT_EQ(centronics_busy_r(port), 1);
	machine.run_until(us(t0 + 30));
	EXPECT_EQ(centronics_busy_r(port), 0);
	EXPECT_EQ(centronics_not_busy_r(port), 1);
	std::vector<std::pair<int64_t, int>> busy, ack;
	for (const auto &e : busy_edges)
		busy.emplace_back(e.first - t0, e.second);
	for (const auto &e : ack_edges)
		ack.emplace_back(e.first - t0, e.second);
	EXPECT_EQ(busy, (std::vector<std::pair<int64_t, int>>{ { 0, 1 }, { 17, 0 } }));
	// ACK is low for 5 us, from 17 to 22, so the stop at 30 us takes in both edges.
	EXPECT_EQ(ack, (std::vector<std::pair<int64_t, int>>{ { 17, 0 }, { 22, 1 } }));
	image_unload(printer);
	EXPECT_EQ(env.read("out.prn"), "B");
	image_unload_all(machine);
}

} // namespace
