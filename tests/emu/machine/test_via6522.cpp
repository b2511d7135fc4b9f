// The 6522 VIA: port outputs, input latching, the control lines and their
// flags, both timers over time, the shift register, the clock taken from the
// first CPU and the saved state.
#include "chipmachine.h"

#include "emu/machine/via6522.h"
#include "emu/mconfig.h"
#include "emu/timer.h"
#include "testcpu.h"

namespace {

uint8_t port_b_in = 0x00;
double now_us(running_device *d) { return attotime_to_double(timer_current_time(d->machine)) * 1e6; }
uint8_t read_b(running_device *, uint32_t) { return port_b_in; }
void write_a(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "a", data }); }
void write_b(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "b", data }); }
void write_ca2(running_device *, int state) { chip_events.push_back({ "ca2", state }); }
void write_cb1(running_device *, int state) { chip_events.push_back({ "cb1", state }); }
void write_cb2(running_device *, int state) { chip_events.push_back({ "cb2", state }); }
std::vector<double> irq_rises;
void irq(running_device *d, int state)
{
	chip_events.push_back({ "irq", state });
	if (state)
		irq_rises.push_back(now_us(d));
}

const via6522_interface wired = { DEVCB_NULL, DEVCB_HANDLER(read_b), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                              DEVCB_HANDLER(write_a), DEVCB_HANDLER(write_b), DEVCB_NULL, DEVCB_LINE(write_cb1),
	                              DEVCB_LINE(write_ca2), DEVCB_LINE(write_cb2), DEVCB_LINE(irq) };

MCONFIG_START(via_tokens)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 2000000)
	MCONFIG_DEVICE_ADD("via", VIA6522, 1000000)
	MCONFIG_DEVICE_CONFIG(wired)
	MCONFIG_DEVICE_ADD("cpuclock", VIA6522, 0)
	MCONFIG_DEVICE_CONFIG(wired)
	MCONFIG_DEVICE_ADD("bare", VIA6522, 1000000)
MCONFIG_END

struct via_fixture : ::testing::Test
{
	chip_machine m{ via_tokens };
	running_device *via = m.device("via");
	via_fixture() { irq_rises.clear(); }
};

TEST_F(via_fixture, PortOutputsAreOrAndDdrOrNotDdr)
{
	struct { uint32_t reg; uint8_t data; std::vector<chip_event> sent; } rows[] = {
		{ 1, 0x55, {} },                       // no output bit yet: nothing sent
		{ 3, 0x0f, { { "a", 0xf5 } } },        // DDR change sends
		{ 3, 0x0f, {} },                       // no change
		{ 17, 0x3c, { { "a", 0xfc } } },       // register 17 is 1
		{ 15, 0x00, { { "a", 0xf0 } } },       // no handshake, same latch
		{ 2, 0xff, { { "b", 0x00 } } },
		{ 0, 0xa5, { { "b", 0xa5 } } },
	};
	for (const auto &row : rows)
	{
		chip_events.clear();
		via_w(via, row.reg, row.data);
		EXPECT_EQ(chip_events, row.sent) << row.reg << " " << int(row.data);
	}
	// reads: output bits from the latch, input bits from the pins
	via_w(via, 2, 0xf0);
	port_b_in = 0x36;
	EXPECT_EQ(via_r(via, 0), 0xa6);
	via_porta_w(via, 0, 0x99);   // port A has no read routine: the pushed pins
	EXPECT_EQ(via_r(via, 1), 0x90);
	EXPECT_EQ(via_r(m.device("bare"), 1), 0x00);
}

TEST_F(via_fixture, ControlLineEdgesFlagsAndLatching)
{
	via_w(via, 14, 0x80 | 0x1b);   // CA2, CA1, CB2, CB1 enabled
	via_w(via, 12, 0x01 | 0x02 | 0x40);   // CA1 rising, CA2 independent falling, CB1 falling, CB2 rising
	via_w(via, 11, 0x02);          // latch port B on CB1
	chip_events.clear();
	via_ca1_w(via, 0);
	EXPECT_EQ(via_r(via, 13), 0x00);
	via_ca1_w(via, 1);
	EXPECT_EQ(via_r(via, 13), 0x82);
	via_ca2_w(via, 0);
	EXPECT_EQ(via_r(via, 13), 0x83);
	via_r(via, 1);                 // clears CA1, not the independent CA2
	EXPECT_EQ(via_r(via, 13), 0x81);
	via_w(via, 13, 0x01);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "irq", 1 }, { "irq", 0 } }));

	port_b_in = 0x42;
	via_cb1_w(via, 0);             // latches 0x42
	port_b_in = 0x00;
	EXPECT_EQ(via_r(via, 0), 0x42);
	EXPECT_EQ(via_r(via, 13) & 0x10, 0);
	via_cb2_w(via, 0);
	via_cb2_w(via, 0);
	EXPECT_EQ(via_r(via, 13), 0x00);
	via_cb2_w(via, 1);
	EXPECT_EQ(via_r(via, 13), 0x88);
	EXPECT_EQ(via_r(via, 14), 0x9b);
}

TEST_F(via_fixture, Ca2HandshakeAndManualOutputs)
{
	via_w(via, 12, 0x08);          // CA2 handshake, CA1 falling
	chip_events.clear();
	via_r(via, 1);
	via_ca1_w(via, 0);
	via_w(via, 12, 0x0a);          // pulse
	via_w(via, 1, 0);
	via_w(via, 12, 0x0c);          // low
	via_w(via, 12, 0x0e);          // high
	const std::vector<chip_event> expected = { { "ca2", 0 }, { "ca2", 1 }, { "ca2", 0 },
		                                       { "ca2", 1 }, { "ca2", 0 }, { "ca2", 1 } };
	EXPECT_EQ(chip_events, expected);
}

TEST_F(via_fixture, TimersInterruptOnTime)
{
	via_w(via, 14, 0x80 | 0x60);
	via_w(via, 11, 0x40);          // T1 free run
	via_w(via, 4, 100);
	via_w(via, 5, 0);
	m.run_until(usec(50));
	EXPECT_EQ(via_r(via, 5), 0);
	EXPECT_EQ(via_r(via, 4), 50);  // 100 - 50 cycles
	for (int i = 0; i < 3; i++)
	{
		m.run_until(usec(101 + 102 * i + 1));
		EXPECT_EQ(via_r(via, 13) & 0x40, 0x40) << i;
		via_r(via, 4);             // clears the T1 flag
	}
	ASSERT_EQ(irq_rises.size(), 3u);
	EXPECT_NEAR(irq_rises[0], 101.5, 0.01);
	EXPECT_NEAR(irq_rises[1], 203.5, 0.01);
	EXPECT_NEAR(irq_rises[2], 305.5, 0.01);

	// T1 one-shot and T2: once each
	via_w(via, 11, 0x00);
	irq_rises.clear();
	via_w(via, 5, 0);              // N = 100 again
	via_w(via, 8, 10);
	via_w(via, 9, 0);
	m.run_for(usec(1000));
	EXPECT_EQ(via_r(via, 13), 0xe0);
	ASSERT_EQ(irq_rises.size(), 1u);   // T2 raised it; T1 found it raised
	via_w(via, 13, 0x7f);
	m.run_for(usec(1000));
	EXPECT_EQ(via_r(via, 13), 0x00);
}

TEST_F(via_fixture, TimerTwoCountsFallingPb6Edges)
{
	auto pulse = [this](int n) {
		for (int i = 0; i < n; i++)
		{
			via_pb6_w(via, 0);
			via_pb6_w(via, 1);
		}
	};
	via_w(via, 14, 0x80 | 0x20);
	via_w(via, 11, 0x20);          // T2 counts PB6
	via_w(via, 8, 3);
	via_w(via, 9, 0);
	m.run_for(usec(1000));         // time alone does not count
	EXPECT_EQ(via_r(via, 9), 0);
	EXPECT_EQ(via_r(via, 8), 3);
	via_pb6_w(via, 1);             // no edge
	pulse(2);
	EXPECT_EQ(via_r(via, 8), 1);
	EXPECT_TRUE(irq_rises.empty());
	via_pb6_w(via, 0);             // the falling edge that reaches 0
	EXPECT_EQ(via_r(via, 13), 0xa0);
	ASSERT_EQ(irq_rises.size(), 1u);
	via_pb6_w(via, 1);
	EXPECT_EQ(via_r(via, 8), 0);   // reading clears the flag
	EXPECT_EQ(via_r(via, 13), 0x00);
	pulse(2);                      // on down past 0, no second flag
	EXPECT_EQ(via_r(via, 9), 0xff);
	EXPECT_EQ(via_r(via, 8), 0xfe);
	EXPECT_EQ(via_r(via, 13), 0x00);

	// a count in hand is saved with the chip
	via_w(via, 9, 1);              // 0x0103 again, re-armed
	pulse(3);
	m.save();
	pulse(5);
	m.load();
	EXPECT_EQ(via_r(via, 9), 1);
	EXPECT_EQ(via_r(via, 8), 0);

	// back to timed mode: T2 goes on from its count with the clock
	via_w(via, 8, 40);
	via_w(via, 9, 0);
	pulse(10);
	irq_rises.clear();
	via_w(via, 11, 0x00);
	const double start = now_us(via);
	m.run_for(usec(100));
	ASSERT_EQ(irq_rises.size(), 1u);
	EXPECT_NEAR(irq_rises[0] - start, 31.5, 0.01);
	pulse(3);                      // PB6 changes nothing in timed mode
	EXPECT_EQ(via_r(via, 13) & 0x20, 0x20);
}

TEST_F(via_fixture, ShiftRegisterPulsesCb1PerBitWithTheBitOnCb2)
{
	via_w(via, 11, 0x18);          // shift out under phi2
	chip_events.clear();
	via_w(via, 10, 0xa6);
	m.run_for(usec(100));
	std::vector<int> bits;
	int cb2 = 1, pulses = 0;
	for (const chip_event &e : chip_events)
	{
		if (e.name == "cb2")
			cb2 = e.value;
		else if (e.name == "cb1" && e.value == 0)
			pulses++;
		else if (e.name == "cb1" && e.value == 1)
			bits.push_back(cb2);
	}
	EXPECT_EQ(pulses, 8);
	EXPECT_EQ(bits, (std::vector<int>{ 1, 0, 1, 0, 0, 1, 1, 0 }));
	EXPECT_EQ(via_r(via, 13) & 0x04, 0x04);

	// shift in under the external CB1 clock, data from CB2
	via_w(via, 11, 0x0c);
	via_r(via, 10);
	for (int bit : { 0, 1, 1, 0, 1, 0, 0, 1 })
	{
		via_cb2_w(via, bit);
		via_cb1_w(via, 0);
		via_cb1_w(via, 1);
	}
	EXPECT_EQ(via_r(via, 13) & 0x04, 0x04);
	EXPECT_EQ(via_r(via, 10), 0x69);   // reading starts the next shift
	EXPECT_EQ(via_r(via, 13) & 0x04, 0x00);
}

TEST_F(via_fixture, AClockOfZeroTakesTheFirstCpusClock)
{
	running_device *fast = m.device("cpuclock");
	via_w(fast, 4, 100);
	via_w(fast, 5, 0);
	m.run_until(usec(50));
	EXPECT_EQ(via_r(fast, 13) & 0x40, 0);
	m.run_until(usec(51));         // 101.5 cycles at 2 MHz: 50.75 us
	EXPECT_EQ(via_r(fast, 13) & 0x40, 0x40);
}

TEST_F(via_fixture, TimersAndPendingInterruptsAreSavedAndLoaded)
{
	via_w(via, 14, 0x80 | 0x42);
	via_w(via, 11, 0x40);
	via_ca1_w(via, 0);             // CA1 flag pending
	via_w(via, 4, 0xe8);           // T1 every 1002 us
	via_w(via, 5, 0x03);
	m.run_until(usec(500));
	m.save();
	m.run_until(usec(3000));
	via_w(via, 13, 0x7f);
	via_w(via, 11, 0x00);
	m.load();
	EXPECT_EQ(via_r(via, 13), 0x82);
	irq_rises.clear();
	via_w(via, 13, 0x02);
	m.run_until(usec(3000));
	ASSERT_EQ(irq_rises.size(), 1u);
	EXPECT_NEAR(irq_rises[0], 1001.5, 0.01);
}

} // namespace
