// The Z80 DART: both register orders, received characters with their
// interrupts and vector, a frame shifted by clock edges in each clock mode,
// the modem inputs and auto enables, and the DTR/RTS pins.
#include "chipmachine.h"

#include "emu/machine/z80dart.h"
#include "emu/mconfig.h"

namespace {

int rxd_a = 1;
int read_rxd(running_device *) { return rxd_a; }
void txd_a(running_device *, int state) { rxd_a = state; }   // looped back
void dtr_b(running_device *, int state) { chip_events.push_back({ "dtrb", state }); }
void rts_b(running_device *, int state) { chip_events.push_back({ "rtsb", state }); }
void irq(running_device *, int state) { chip_events.push_back({ "irq", state }); }

const z80dart_interface wired = {
	0, 0, 0,
	DEVCB_LINE(read_rxd), DEVCB_LINE(txd_a), DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(dtr_b), DEVCB_LINE(rts_b), DEVCB_NULL,
	DEVCB_LINE(irq)
};

MCONFIG_START(dart_tokens)
	MCONFIG_DEVICE_ADD("dart", Z80DART, 4000000)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct dart_fixture : ::testing::Test
{
	chip_machine m{ dart_tokens };
	running_device *dart = m.device("dart");
	dart_fixture() { rxd_a = 1; }

	void wr(int channel, int reg, uint8_t data)
	{
		z80dart_c_w(dart, uint32_t(channel), uint8_t(reg));
		z80dart_c_w(dart, uint32_t(channel), data);
	}
	uint8_t rr(int channel, int reg)
	{
		z80dart_c_w(dart, uint32_t(channel), uint8_t(reg));
		return z80dart_c_r(dart, uint32_t(channel));
	}
	void pulse(int n)
	{
		for (int i = 0; i < n; i++)
		{
			z80dart_rx_clock_a_w(dart, 1);
			z80dart_tx_clock_a_w(dart, 1);
			z80dart_rx_clock_a_w(dart, 0);
			z80dart_tx_clock_a_w(dart, 0);
		}
	}
};

TEST_F(dart_fixture, BothRegisterOrders)
{
	// channel B control: ba_cd offset 3 (bit 1 B, bit 0 control), cd_ba offset 3 too;
	// channel B data: ba_cd 2, cd_ba 1
	z80dart_ba_cd_w(dart, 3, 2);
	z80dart_ba_cd_w(dart, 3, 0x60);
	EXPECT_EQ(rr(1, 2), 0x60);
	z80dart_cd_ba_w(dart, 3, 2);
	z80dart_cd_ba_w(dart, 3, 0x70);
	EXPECT_EQ(rr(1, 2), 0x70);
	wr(1, 3, 0xc1);
	z80dart_receive_data(dart, 1, 0x11);
	z80dart_receive_data(dart, 1, 0x22);
	EXPECT_EQ(z80dart_ba_cd_r(dart, 2), 0x11);
	EXPECT_EQ(z80dart_cd_ba_r(dart, 1), 0x22);
	EXPECT_EQ(z80dart_ba_cd_r(dart, 1) & 0x01, 0) << "channel A control: RR0, nothing received";
}

TEST_F(dart_fixture, ReceivedCharactersInterruptWithTheirCause)
{
	wr(1, 2, 0x40);
	wr(1, 1, 0x14);   // status affects vector, every character
	wr(1, 3, 0xc1);
	wr(0, 1, 0x10);
	wr(0, 3, 0xc0);   // channel A's receiver off
	z80dart_receive_data(dart, 0, 0x99);
	EXPECT_TRUE(chip_values("irq").empty()) << "a receiver that is off drops it";
	z80dart_receive_data(dart, 1, 'x');
	EXPECT_EQ(chip_values("irq"), std::vector<int>{ 1 });
	EXPECT_EQ(rr(1, 2), 0x44) << "B receive: cause 2";
	EXPECT_EQ(rr(0, 0) & 0x02, 0x02) << "interrupt pending in A's RR0";
	EXPECT_EQ(daisy_ack(dart), 0x44);
	EXPECT_EQ(z80dart_d_r(dart, 1), 'x');
	daisy_reti(dart);
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0 }));
	for (uint8_t c : { 1, 2, 3, 4 })
		z80dart_receive_data(dart, 1, c);
	EXPECT_EQ(rr(1, 1) & 0x20, 0x20) << "the fourth overruns the FIFO";
	EXPECT_EQ(z80dart_d_r(dart, 1), 1);
	EXPECT_EQ(z80dart_d_r(dart, 1), 2);
	EXPECT_EQ(z80dart_d_r(dart, 1), 4) << "the last one overwrote the third";
	EXPECT_EQ(rr(1, 0) & 0x01, 0);
	EXPECT_EQ(rr(1, 2), 0x46) << "nothing pending: cause 3";
}

TEST_F(dart_fixture, ClockEdgesShiftOneBitPerClockMode)
{
	// clang-format off
	const struct { uint8_t wr4; int divisor; uint8_t data; } cases[] = {
		{ 0x04, 1, 0xa5 }, { 0x44, 16, 0x3c }, { 0x45, 16, 0x81 }, { 0xcd, 64, 0x7e },   // 1 stop; parity odd; 2 stops
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.wr4));
		z80dart_c_w(dart, 0, 0x18);   // channel reset
		wr(0, 4, c.wr4);
		wr(0, 3, 0xc1);
		wr(0, 5, 0x68);               // 8 bits, transmitter on
		z80dart_d_w(dart, 0, c.data);
		EXPECT_EQ(rr(0, 1) & 0x01, 0) << "not all sent";
		int pulses = 0;
		while (!(rr(0, 0) & 0x01) && pulses < 20 * c.divisor)
		{
			pulse(1);
			pulses++;
		}
		EXPECT_EQ(z80dart_d_r(dart, 0), c.data);
		EXPECT_EQ(rr(0, 1) & 0x50, 0) << "no parity or framing error";
		// the start bit leaves on the first bit clock, the stop bit is sampled after 9 more
		EXPECT_GE(pulses, 10 * c.divisor);
		EXPECT_LE(pulses, 12 * c.divisor);
		pulse(4 * c.divisor);
		EXPECT_EQ(rr(0, 1) & 0x01, 0x01) << "all sent";
	}
}

TEST_F(dart_fixture, ModemInputsAndAutoEnables)
{
	wr(1, 1, 0x01);
	EXPECT_EQ(rr(1, 0) & 0x38, 0) << "DCD, RI and CTS high: inactive";
	z80dart_dcdb_w(dart, 0);
	EXPECT_EQ(rr(1, 0) & 0x08, 0x08);
	EXPECT_EQ(chip_values("irq"), std::vector<int>{ 1 }) << "external/status interrupt";
	EXPECT_EQ(daisy_ack(dart), 0x00) << "without status affecting it, the vector is WR2";
	z80dart_c_w(dart, 1, 0x10);   // reset external/status
	daisy_reti(dart);
	z80dart_rib_w(dart, 0);
	z80dart_ctsb_w(dart, 0);
	EXPECT_EQ(rr(1, 0) & 0x38, 0x38);
	z80dart_ria_w(dart, 0);
	EXPECT_EQ(rr(0, 0) & 0x10, 0x10);
	// auto enables: DCD high holds the receiver off
	wr(1, 3, 0xe1);
	z80dart_dcdb_w(dart, 1);
	z80dart_receive_data(dart, 1, 0x55);
	EXPECT_EQ(rr(1, 0) & 0x01, 0);
	z80dart_dcdb_w(dart, 0);
	z80dart_receive_data(dart, 1, 0x55);
	EXPECT_EQ(rr(1, 0) & 0x01, 0x01);
}

TEST_F(dart_fixture, DtrAndRtsPinsGoLowWhenSetAndHighAtReset)
{
	chip_events.clear();
	wr(1, 5, 0x82);
	EXPECT_EQ(chip_values("dtrb"), std::vector<int>{ 0 });
	EXPECT_EQ(chip_values("rtsb"), std::vector<int>{ 0 });
	wr(1, 5, 0x02);
	EXPECT_EQ(chip_values("dtrb"), (std::vector<int>{ 0, 1 }));
	z80dart_c_w(dart, 1, 0x18);
	EXPECT_EQ(chip_values("dtrb"), (std::vector<int>{ 0, 1, 1 }));
	EXPECT_EQ(chip_values("rtsb"), (std::vector<int>{ 0, 1 }));
}

} // namespace
