// The 6526 CIA: timers A and B over time with their ICR bits, the interrupt
// control register, the TOD at both rates with its alarm and latch, /FLAG,
// the serial port in both directions, the ports and the saved state.
#include "chipmachine.h"

#include "emu/machine/mos6526.h"
#include "emu/mconfig.h"
#include "emu/timer.h"

namespace {

uint8_t port_a_in = 0x00;
uint8_t read_a(running_device *, uint32_t) { return port_a_in; }
void write_a(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "a", data }); }
void write_b(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "b", data }); }
void write_pc(running_device *, int state) { chip_events.push_back({ "pc", state }); }
std::vector<double> irq_rises;
void irq(running_device *d, int state)
{
	chip_events.push_back({ "irq", state });
	if (state)
		irq_rises.push_back(attotime_to_double(timer_current_time(d->machine)) * 1e6);
}
// The receiver takes each byte as its serial interrupt comes.
std::vector<int> received;
void rx_irq(running_device *d, int state)
{
	if (!state)
		return;
	received.push_back(mos6526_r(d, 12));
	mos6526_r(d, 13);
}

const mos6526_interface wired60 = { 60, DEVCB_LINE(irq), DEVCB_LINE(write_pc), DEVCB_NULL, DEVCB_NULL,
	                                DEVCB_HANDLER(read_a), DEVCB_HANDLER(write_a), DEVCB_NULL, DEVCB_HANDLER(write_b) };
const mos6526_interface wired50 = { 50, DEVCB_LINE(irq), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
const mos6526_interface sender = { 0, DEVCB_NULL, DEVCB_NULL, DEVCB_DEVICE_LINE("rx", mos6526_cnt_w),
	                               DEVCB_DEVICE_LINE("rx", mos6526_sp_w), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
const mos6526_interface receiver = { 0, DEVCB_LINE(rx_irq), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                 DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

const mos6526_interface tenths = { 10, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                DEVCB_HANDLER(read_a), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

const mos6526_interface quiet = { 0, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                              DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

MCONFIG_START(cia_tokens)
	MCONFIG_DEVICE_ADD("tenths", MOS6526, 1000000)
	MCONFIG_DEVICE_CONFIG(tenths)
	MCONFIG_DEVICE_ADD("b8520", MOS8520, 1000000)
	MCONFIG_DEVICE_CONFIG(quiet)
	MCONFIG_DEVICE_ADD("cia", MOS6526, 1000000)
	MCONFIG_DEVICE_CONFIG(wired60)
	MCONFIG_DEVICE_ADD("cia50", MOS6526, 1000000)
	MCONFIG_DEVICE_CONFIG(wired50)
	MCONFIG_DEVICE_ADD("tx", MOS6526, 1000000)
	MCONFIG_DEVICE_CONFIG(sender)
	MCONFIG_DEVICE_ADD("rx", MOS6526, 1000000)
	MCONFIG_DEVICE_CONFIG(receiver)
MCONFIG_END

attotime msec(int64_t n) { return usec(n * 1000); }

struct cia_fixture : ::testing::Test
{
	chip_machine m{ cia_tokens };
	running_device *cia = m.device("cia");
	cia_fixture()
	{
		irq_rises.clear();
		received.clear();
	}
	uint16_t timer(running_device *d, int which)
	{
		return uint16_t(mos6526_r(d, 4 + 2 * which) | mos6526_r(d, 5 + 2 * which) << 8);
	}
	std::vector<int> tod(running_device *d)   // hours first, as software reads it
	{
		return { mos6526_r(d, 11), mos6526_r(d, 10), mos6526_r(d, 9), mos6526_r(d, 8) };
	}
};

TEST(cia, TimerAUnderflowsInEachMode)
{
	// Timer B counts timer A's underflows; at 1 MHz a latch of 99 is 100 us.
	struct
	{
		const char *what;
		uint8_t     cra_before;   // written before the latch
		int         cra_after;    // written after it, or -1
		uint16_t    latch;
		int         run_us;
		int         underflows;
		uint8_t     cra_then;
		uint16_t    count_then;
	} rows[] = {
		{ "continuous", 0x00, 0x11, 99, 1050, 10, 0x01, 49 },
		{ "one-shot", 0x00, 0x19, 99, 1050, 1, 0x08, 99 },
		{ "one-shot started by the high byte", 0x08, -1, 99, 1050, 1, 0x08, 99 },
		{ "stopped: the high byte loads", 0x00, -1, 99, 1050, 0, 0x00, 99 },
		{ "latch 0: every cycle", 0x00, 0x11, 0, 50, 50, 0x01, 0 },
		{ "force load while running", 0x01, 0x11, 499, 1050, 2, 0x01, 499 - 50 },
	};
	for (const auto &row : rows)
	{
		chip_machine m{ cia_tokens };
		running_device *cia = m.device("cia");
		mos6526_w(cia, 15, 0x51);   // timer B: start, load, count timer A
		mos6526_w(cia, 14, row.cra_before);
		mos6526_w(cia, 4, uint8_t(row.latch));
		mos6526_w(cia, 5, uint8_t(row.latch >> 8));
		if (row.cra_after >= 0)
			mos6526_w(cia, 14, uint8_t(row.cra_after));
		m.run_for(nsec(row.run_us * 1000LL + 500));
		const uint16_t tb = uint16_t(mos6526_r(cia, 6) | mos6526_r(cia, 7) << 8);
		EXPECT_EQ(0xffff - tb, row.underflows) << row.what;
		EXPECT_EQ(mos6526_r(cia, 14), row.cra_then) << row.what;
		EXPECT_EQ(mos6526_r(cia, 4) | mos6526_r(cia, 5) << 8, row.count_then) << row.what;
		EXPECT_EQ(mos6526_r(cia, 13), row.underflows ? 0x01 : 0x00) << row.what;   // masked: no bit 7
		EXPECT_TRUE(chip_values("irq").empty()) << row.what;
	}
}

TEST_F(cia_fixture, IcrMaskRaisesTheLineAndAReadClearsEveryFlag)
{
	mos6526_w(cia, 13, 0x81);       // timer A only
	mos6526_w(cia, 4, 9);
	mos6526_w(cia, 5, 0);
	mos6526_w(cia, 14, 0x19);       // one-shot: one underflow at 10 us
	mos6526_flag_w(cia, 0);         // an unmasked flag beside it
	const double t0 = attotime_to_double(m.now()) * 1e6;
	m.run_for(usec(9));
	EXPECT_EQ(mos6526_get_irq(cia), 0);
	m.run_for(usec(2));
	EXPECT_EQ(mos6526_get_irq(cia), 1);
	ASSERT_EQ(irq_rises.size(), 1u);
	EXPECT_NEAR(irq_rises[0] - t0, 10.0, 0.01);
	EXPECT_EQ(mos6526_r(cia, 13), 0x91);
	EXPECT_EQ(mos6526_get_irq(cia), 0);
	EXPECT_EQ(mos6526_r(cia, 13), 0x00);

	// a flag already set raises the line when its mask bit is set, and
	// falls when it is cleared
	mos6526_w(cia, 14, 0x19);
	m.run_for(usec(20));
	mos6526_w(cia, 13, 0x01);
	EXPECT_EQ(mos6526_get_irq(cia), 0);
	mos6526_w(cia, 13, 0x81);
	EXPECT_EQ(mos6526_get_irq(cia), 1);
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0, 1, 0, 1 }));
}

TEST_F(cia_fixture, TimerBCountsCntEdgesAndUnderflowsWhileCntIsHigh)
{
	mos6526_w(cia, 6, 2);
	mos6526_w(cia, 7, 0);
	mos6526_w(cia, 15, 0x31);       // CNT rising edges
	for (int i = 0; i < 2; i++)
	{
		mos6526_cnt_w(cia, 0);
		mos6526_cnt_w(cia, 1);
	}
	mos6526_cnt_w(cia, 1);          // no edge
	EXPECT_EQ(timer(cia, 1), 0);
	EXPECT_EQ(mos6526_r(cia, 13), 0x00);
	mos6526_cnt_w(cia, 0);
	mos6526_cnt_w(cia, 1);          // the third edge: underflow and reload
	EXPECT_EQ(mos6526_r(cia, 13), 0x02);
	EXPECT_EQ(timer(cia, 1), 2);

	// gated by CNT: timer A underflows every 10 us, CNT low for the first half
	mos6526_w(cia, 7, 0);
	mos6526_w(cia, 15, 0x71);
	mos6526_w(cia, 4, 9);
	mos6526_w(cia, 5, 0);
	mos6526_w(cia, 14, 0x11);
	mos6526_cnt_w(cia, 0);
	m.run_for(usec(55));
	EXPECT_EQ(timer(cia, 1), 2);
	mos6526_cnt_w(cia, 1);
	m.run_for(usec(20));
	EXPECT_EQ(timer(cia, 1), 0);
}

TEST_F(cia_fixture, TodCountsTenthsAtItsRateWithTheDivider)
{
	struct { const char *dev; uint8_t cra; int ms; std::vector<int> hms_t; } rows[] = {
		{ "cia", 0x00, 2050, { 0, 0, 2, 0 } },      // 60 Hz, divide by 6
		{ "cia50", 0x80, 2050, { 0, 0, 2, 0 } },    // 50 Hz, divide by 5
		{ "cia50", 0x00, 2050, { 0, 0, 1, 7 } },    // 50 Hz divided by 6
		{ "cia", 0x80, 2050, { 0, 0, 2, 4 } },      // 60 Hz divided by 5
		{ "rx", 0x00, 2050, { 0, 0, 0, 0 } },       // no rate: no pulses
	};
	for (const auto &row : rows)
	{
		chip_machine m{ cia_tokens };
		running_device *d = m.device(row.dev);
		mos6526_w(d, 14, row.cra);
		m.run_until(msec(row.ms));
		EXPECT_EQ(std::vector<int>({ mos6526_r(d, 11), mos6526_r(d, 10), mos6526_r(d, 9), mos6526_r(d, 8) }), row.hms_t)
			<< row.dev << " " << int(row.cra);
	}

	// pulses on the pin of a chip of rate 0 count the same way
	running_device *rx = m.device("rx");
	for (int i = 0; i < 17; i++)
		mos6526_tod_w(rx, 1);
	EXPECT_EQ(mos6526_r(rx, 8), 2);
	mos6526_w(rx, 14, 0x80);
	mos6526_tod_w(rx, 0);           // level 0 is no pulse
	for (int i = 0; i < 4; i++)
		mos6526_tod_w(rx, 1);
	EXPECT_EQ(mos6526_r(rx, 8), 3);
	// a chip with a rate of its own does not take them
	for (int i = 0; i < 12; i++)
		mos6526_tod_w(cia, 1);
	EXPECT_EQ(mos6526_r(cia, 8), 0);
}

// A rate of 10 counts a tenth a tick, whatever CRA bit 7 says.
TEST_F(cia_fixture, TodAtTenTicksASecondCountsTenths)
{
	for (uint8_t cra : { 0x00, 0x80 })
	{
		chip_machine m{ cia_tokens };
		running_device *d = m.device("tenths");
		mos6526_w(d, 14, cra);
		m.run_until(msec(2050));
		EXPECT_EQ(tod(d), std::vector<int>({ 0, 0, 2, 0 })) << int(cra);
	}
}

// The 8520: a 24-bit binary counter, one count a pulse, latched by a read
// of register 10 until register 8 is read; writing 10 stops it, 8 starts it.
TEST_F(cia_fixture, Mos8520TodIsBinary)
{
	running_device *d = m.device("b8520");
	EXPECT_STREQ(d->baseconfig->name(), "MOS8520");
	EXPECT_STREQ(cia->baseconfig->name(), "MOS6526 rev1");
	for (int i = 0; i < 0x1ff; i++)
		mos6526_tod_w(d, 1);
	EXPECT_EQ(mos6526_r(d, 10), 0x00);   // latches
	mos6526_tod_w(d, 1);
	EXPECT_EQ(mos6526_r(d, 9), 0x01);
	EXPECT_EQ(mos6526_r(d, 8), 0xff);   // the latched value; ends the latch
	EXPECT_EQ(mos6526_r(d, 8), 0x00);
	EXPECT_EQ(mos6526_r(d, 9), 0x02);
	EXPECT_EQ(mos6526_r(d, 11), 0xff);
	// carry into the top byte, and the alarm on a binary match
	mos6526_w(d, 10, 0x00);
	mos6526_w(d, 9, 0xff);
	mos6526_w(d, 8, 0xff);
	mos6526_w(d, 15, 0x80);
	mos6526_w(d, 10, 0x01);
	mos6526_w(d, 9, 0x00);
	mos6526_w(d, 8, 0x01);
	mos6526_w(d, 15, 0x00);
	mos6526_w(d, 13, 0x84);
	mos6526_tod_w(d, 1);
	EXPECT_EQ(mos6526_r(d, 10), 0x01);
	EXPECT_EQ(mos6526_r(d, 8), 0x00);
	EXPECT_EQ(mos6526_get_irq(d), 0);
	mos6526_tod_w(d, 1);
	EXPECT_EQ(mos6526_get_irq(d), 1);
	// stopped by a write of register 10
	mos6526_w(d, 10, 0x05);
	mos6526_tod_w(d, 1);
	EXPECT_EQ(mos6526_r(d, 8), 0x01);
}

// The lines as driven (inputs read 1) and the read masks of both ports.
TEST_F(cia_fixture, PortOutputsAndReadMasks)
{
	running_device *d = m.device("tenths");
	port_a_in = 0xff;
	mos6526_w(d, 2, 0x0f);
	mos6526_w(d, 0, 0x05);
	EXPECT_EQ(mos6526_get_port_a_output(d), 0xf5);
	mos6526_w(d, 3, 0xff);
	mos6526_w(d, 1, 0x3c);
	EXPECT_EQ(mos6526_get_port_b_output(d), 0x3c);
	EXPECT_EQ(mos6526_r(d, 0), 0xf5);
	mos6526_set_port_mask_value(d, 0, 0xef);
	EXPECT_EQ(mos6526_r(d, 0), 0xe5);
	mos6526_set_port_mask_value(d, 1, 0xf0);
	EXPECT_EQ(mos6526_r(d, 1), 0x30);
	mos6526_set_port_mask_value(d, 0, 0xff);
	EXPECT_EQ(mos6526_r(d, 0), 0xf5);
}

TEST_F(cia_fixture, TodAlarmSetsIcrBitTwo)
{
	mos6526_w(cia, 15, 0x80);       // writes set the alarm
	mos6526_w(cia, 11, 0x00);
	mos6526_w(cia, 10, 0x00);
	mos6526_w(cia, 9, 0x01);
	mos6526_w(cia, 8, 0x05);
	mos6526_w(cia, 15, 0x00);
	EXPECT_EQ(tod(cia), (std::vector<int>{ 0, 0, 0, 0 }));   // the clock is untouched
	mos6526_w(cia, 13, 0x84);
	m.run_until(msec(1450));
	EXPECT_EQ(mos6526_r(cia, 13), 0x00);
	m.run_until(msec(1550));
	ASSERT_EQ(irq_rises.size(), 1u);
	EXPECT_NEAR(irq_rises[0], 1500000.0, 20.0);
	EXPECT_EQ(mos6526_r(cia, 13), 0x84);
	m.run_until(msec(3000));
	EXPECT_EQ(irq_rises.size(), 1u);
}

TEST_F(cia_fixture, TodLatchesOnHoursAndStopsWhileSet)
{
	EXPECT_EQ(mos6526_r(cia, 11), 0);   // latched at 0:00:00.0
	m.run_until(msec(1250));
	EXPECT_EQ(mos6526_r(cia, 9), 0x00);
	EXPECT_EQ(mos6526_r(cia, 8), 0x00); // the tenths end the latch
	EXPECT_EQ(mos6526_r(cia, 9), 0x01);
	EXPECT_EQ(mos6526_r(cia, 8), 0x02);

	// an hours write stops the clock until the tenths are written
	mos6526_w(cia, 11, 0x11);
	mos6526_w(cia, 10, 0x59);
	mos6526_w(cia, 9, 0x59);
	m.run_until(msec(2500));
	EXPECT_EQ(tod(cia), (std::vector<int>{ 0x11, 0x59, 0x59, 0x02 }));
	mos6526_w(cia, 8, 0x09);
	m.run_until(msec(2650));
	EXPECT_EQ(tod(cia), (std::vector<int>{ 0x92, 0x00, 0x00, 0x00 }));   // 12 PM
	mos6526_w(cia, 11, 0x92 | 0x20);    // bits 5-6 do not exist
	mos6526_w(cia, 10, 0x59);
	mos6526_w(cia, 9, 0x59);
	mos6526_w(cia, 8, 0x09);
	m.run_until(msec(2780));
	EXPECT_EQ(tod(cia), (std::vector<int>{ 0x81, 0x00, 0x00, 0x00 }));   // 1 PM
}

TEST_F(cia_fixture, FallingFlagSetsBitFour)
{
	mos6526_w(cia, 13, 0x90);
	mos6526_flag_w(cia, 1);
	EXPECT_EQ(mos6526_r(cia, 13), 0x00);
	mos6526_flag_w(cia, 0);
	EXPECT_EQ(mos6526_get_irq(cia), 1);
	EXPECT_EQ(mos6526_r(cia, 13), 0x90);
	mos6526_flag_w(cia, 0);             // still low: no edge
	EXPECT_EQ(mos6526_r(cia, 13), 0x00);
	mos6526_flag_w(cia, 1);
	EXPECT_EQ(mos6526_r(cia, 13), 0x00);
	mos6526_flag_w(cia, 0);
	EXPECT_EQ(mos6526_r(cia, 13), 0x90);
}

TEST_F(cia_fixture, EightCntEdgesShiftAByteInThroughSp)
{
	running_device *rx = m.device("rx");
	int edges = 0;
	for (int bit : { 1, 0, 1, 0, 0, 1, 1, 0 })
	{
		mos6526_sp_w(rx, bit);
		mos6526_cnt_w(rx, 0);
		mos6526_cnt_w(rx, 0);       // no edge
		if (edges++ == 7)
		{
			EXPECT_EQ(mos6526_r(rx, 13), 0x00);   // seven bits in
		}
		mos6526_cnt_w(rx, 1);
	}
	EXPECT_EQ(mos6526_r(rx, 13), 0x08);
	EXPECT_EQ(mos6526_r(rx, 12), 0xa6);   // MSB first
}

TEST_F(cia_fixture, SerialOutputSendsOneBitPerTwoUnderflows)
{
	running_device *tx = m.device("tx"), *rx = m.device("rx");
	mos6526_w(rx, 13, 0x88);
	mos6526_w(tx, 4, 1);                // an underflow every 2 us
	mos6526_w(tx, 5, 0);
	mos6526_w(tx, 14, 0x51);            // SP out, continuous
	mos6526_w(tx, 12, 0x5c);
	mos6526_w(tx, 12, 0xc1);            // waits for the first
	m.run_for(usec(31));
	EXPECT_TRUE(received.empty());
	EXPECT_EQ(mos6526_r(tx, 13) & 0x08, 0);
	m.run_for(usec(2));                 // the 16th underflow: the eighth rising edge
	EXPECT_EQ(received, std::vector<int>{ 0x5c });
	EXPECT_EQ(mos6526_r(tx, 13) & 0x08, 0x08);
	m.run_for(usec(200));
	EXPECT_EQ(received, (std::vector<int>{ 0x5c, 0xc1 }));
	EXPECT_EQ(mos6526_r(tx, 13) & 0x08, 0x08);

	// a timer that stops stops the byte
	mos6526_w(tx, 12, 0xff);
	m.run_for(usec(10));
	mos6526_w(tx, 14, 0x40);
	m.run_for(usec(200));
	EXPECT_EQ(received.size(), 2u);
}

TEST_F(cia_fixture, PortsAndTimerOutputsOnPortB)
{
	chip_events.clear();
	mos6526_w(cia, 0x12, 0x0f);         // offsets AND 0x0F: DDRA
	mos6526_w(cia, 0, 0x55);
	mos6526_w(cia, 3, 0xff);
	mos6526_w(cia, 1, 0xa5);
	const std::vector<chip_event> sent = { { "a", 0xf0 }, { "a", 0xf5 }, { "b", 0x00 },
		                                   { "b", 0xa5 }, { "pc", 0 },    { "pc", 1 } };
	EXPECT_EQ(chip_events, sent);
	port_a_in = 0x3c;
	EXPECT_EQ(mos6526_r(cia, 0), 0x35);
	chip_events.clear();
	EXPECT_EQ(mos6526_r(cia, 1), 0xa5);
	EXPECT_EQ(chip_values("pc"), (std::vector<int>{ 0, 1 }));
	EXPECT_EQ(mos6526_r(m.device("cia50"), 1), 0xff);   // no routine: pulled up

	// timer A toggles PB6 at each underflow, starting high
	mos6526_w(cia, 4, 9);
	mos6526_w(cia, 5, 0);
	chip_events.clear();
	mos6526_w(cia, 14, 0x17);
	m.run_for(usec(35));
	EXPECT_EQ(chip_values("b"), (std::vector<int>{ 0xe5, 0xa5, 0xe5, 0xa5 }));
	EXPECT_EQ(mos6526_r(cia, 1), 0xa5);
	// pulse mode: one pulse per underflow
	mos6526_w(cia, 14, 0x13);
	chip_events.clear();
	m.run_for(usec(25));
	EXPECT_EQ(chip_values("b"), (std::vector<int>{ 0xe5, 0xa5, 0xe5, 0xa5 }));
}

TEST_F(cia_fixture, TimersTodAndFlagsAreSavedAndLoaded)
{
	mos6526_w(cia, 13, 0x81);
	mos6526_w(cia, 4, 0xe7);            // every 1000 us
	mos6526_w(cia, 5, 0x03);
	mos6526_w(cia, 14, 0x11);
	m.run_until(usec(1500));
	mos6526_r(cia, 13);
	mos6526_flag_w(cia, 0);         // an unmasked flag pending
	m.save();
	m.run_until(usec(5000));
	mos6526_w(cia, 14, 0x00);
	mos6526_w(cia, 13, 0x01);
	m.load();
	irq_rises.clear();
	m.run_until(usec(2100));
	ASSERT_EQ(irq_rises.size(), 1u);
	EXPECT_NEAR(irq_rises[0], 2000.0, 0.01);
	EXPECT_EQ(mos6526_r(cia, 13), 0x91);
	mos6526_flag_w(cia, 1);
	mos6526_flag_w(cia, 0);
	EXPECT_EQ(mos6526_r(cia, 13), 0x10);
}

} // namespace
