// The MC68901 MFP: timer A in delay mode and timer B counting its input's
// edges raise their vectors with the pending, in-service and mask bits; a
// GPIP edge of the AER's direction interrupts; timer D clocks a byte out of
// the serial port and back in through a loop.
#include "chipmachine.h"

#include "emu/machine/mc68901.h"
#include "emu/mconfig.h"

namespace {

enum { GPIP = 0, AER, DDR, IERA, IERB, IPRA, IPRB, ISRA, ISRB, IMRA, IMRB, VR, TACR, TBCR, TCDCR, TADR, TBDR, TCDR,
       TDDR, SCR, UCR, RSR, TSR, UDR };

uint8_t gpip_inputs = 0xff;
int serial_line = 1;
uint8_t gpio_in(running_device *, uint32_t) { return gpip_inputs; }
void irq_out(running_device *, int state) { chip_events.push_back({ "irq", state }); }
void so_out(running_device *, int state) { serial_line = state; }
int si_in(running_device *) { return serial_line; }
void tdo_out(running_device *device, int state)
{
	mc68901_tx_clock_w(device, state);
	mc68901_rc_w(device, state);
}

const mc68901_interface mfp_intf = {
	4000000, 2457600, 0, 0,
	DEVCB_HANDLER(gpio_in), DEVCB_NULL, DEVCB_LINE(si_in), DEVCB_LINE(so_out),
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(tdo_out), DEVCB_LINE(irq_out)
};

MCONFIG_START(mfp_tokens)
	MCONFIG_MC68901_ADD("mfp", 4000000, mfp_intf)
MCONFIG_END

struct mfp_fixture : ::testing::Test
{
	mfp_fixture() { gpip_inputs = 0xff; serial_line = 1; }
	chip_machine m{ mfp_tokens };
	running_device *mfp = m.device("mfp");
	uint8_t r(int reg) { return mc68901_register_r(mfp, reg); }
	void w(int reg, uint8_t v) { mc68901_register_w(mfp, reg, v); }
};

struct timer_case
{
	const char *name;
	int channel;              // interrupt channel
	bool software_eoi;        // VR bit 3
	bool masked;
};

class MfpTimers : public mfp_fixture, public ::testing::WithParamInterface<timer_case> {};

TEST_P(MfpTimers, RaiseTheirVectorsWithPendingInServiceAndMaskBits)
{
	const timer_case &c = GetParam();
	const int a_reg = c.channel >= 8 ? 0 : 1;   // register A or B of the pair
	const uint8_t bit = uint8_t(1 << (c.channel & 7));
	w(VR, uint8_t(0x40 | (c.software_eoi ? 0x08 : 0)));
	w(IERA + a_reg, bit);
	w(IMRA + a_reg, c.masked ? 0 : bit);
	if (c.channel == 13)
	{
		// timer A: delay mode, prescale 4, count 10: 40 clocks of 2.4576 MHz
		w(TADR, 10);
		w(TACR, 1);
		m.run_for(nsec(16000));   // 16.28 us is the timeout
		EXPECT_EQ(r(IPRA + a_reg) & bit, 0) << "not before its count";
		m.run_for(usec(2));
	}
	else
	{
		// timer B: event count of 3 falling edges (AER bit 3 clear)
		w(TBDR, 3);
		w(TBCR, 8);
		for (int i = 0; i < 3; i++)
		{
			mc68901_timer_b_in_w(mfp, 1);
			mc68901_timer_b_in_w(mfp, 0);
			if (i < 2)
			{
				EXPECT_EQ(r(IPRA + a_reg) & bit, 0) << "edge " << i;
			}
		}
	}
	EXPECT_EQ(r(IPRA + a_reg) & bit, bit) << "pending";
	if (c.masked)
	{
		EXPECT_TRUE(chip_values("irq").empty()) << "a masked channel stays pending without the output";
		EXPECT_EQ(mc68901_get_vector(mfp), 0x18);
		return;
	}
	EXPECT_EQ(chip_values("irq"), std::vector<int>{ 1 });
	EXPECT_EQ(mc68901_get_vector(mfp), 0x40 | c.channel);
	EXPECT_EQ(r(IPRA + a_reg) & bit, 0) << "the acknowledge clears pending";
	EXPECT_EQ(r(ISRA + a_reg) & bit, c.software_eoi ? bit : 0) << "in service only with S";
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0 }));
}

INSTANTIATE_TEST_SUITE_P(Cases, MfpTimers,
                         ::testing::Values(timer_case{ "TimerADelay", 13, false, false },
                                           timer_case{ "TimerADelayInService", 13, true, false },
                                           timer_case{ "TimerAMasked", 13, false, true },
                                           timer_case{ "TimerBEvents", 8, false, false },
                                           timer_case{ "TimerBEventsInService", 8, true, false },
                                           timer_case{ "TimerBMasked", 8, false, true }),
                         [](const ::testing::TestParamInfo<timer_case> &info) { return std::string(info.param.name); });

TEST_F(mfp_fixture, InServiceBlocksLowerChannelsUntilCleared)
{
	w(VR, 0x48);
	w(IERA, 0x21);   // timer A (13) and timer B (8)
	w(IMRA, 0x21);
	w(TBDR, 1);
	w(TBCR, 8);
	mc68901_timer_b_in_w(mfp, 1);
	mc68901_timer_b_in_w(mfp, 0);
	ASSERT_EQ(mc68901_get_vector(mfp), 0x48);
	w(TADR, 1);
	w(TACR, 1);
	m.run_for(usec(3));
	EXPECT_EQ(mc68901_get_vector(mfp), 0x4d) << "a higher channel passes one in service";
	w(TACR, 0);
	mc68901_timer_b_in_w(mfp, 1);
	mc68901_timer_b_in_w(mfp, 0);
	w(ISRA, uint8_t(~0x20));
	EXPECT_EQ(mc68901_get_vector(mfp), 0x18) << "timer B is still in service";
	w(ISRA, uint8_t(~0x01));
	EXPECT_EQ(mc68901_get_vector(mfp), 0x48);
}

TEST_F(mfp_fixture, TimerCounterCountsDownAndDataRegisterReloads)
{
	w(TADR, 200);
	w(TACR, 7);   // prescale 200: one count every 81.4 us
	m.run_for(usec(814));
	const int left = r(TADR);
	EXPECT_GE(left, 189);
	EXPECT_LE(left, 191);
	w(TADR, 5);   // a running timer takes the new value at its next timeout
	EXPECT_GE(r(TADR), 189);
}

TEST_F(mfp_fixture, GpipEdgesFollowTheActiveEdgeRegister)
{
	w(IERB, 0xc0);   // GPIP 4 (channel 6) and GPIP 5 (channel 7)
	w(IMRB, 0xc0);
	w(AER, 0x00);    // falling edges
	gpip_inputs = 0xef;
	mc68901_gpip_update(mfp);
	EXPECT_EQ(r(IPRB), 0x40);
	gpip_inputs = 0xff;
	mc68901_gpip_update(mfp);
	EXPECT_EQ(r(IPRB), 0x40) << "the rising edge is not active";
	w(AER, 0x20);
	gpip_inputs = 0xdf;
	mc68901_gpip_update(mfp);
	EXPECT_EQ(r(IPRB), 0x40);
	gpip_inputs = 0xff;
	mc68901_gpip_update(mfp);
	EXPECT_EQ(r(IPRB), 0xc0);
	EXPECT_EQ(r(GPIP), 0xff);
	w(IERB, 0x40);
	EXPECT_EQ(r(IPRB), 0x40) << "disabling drops the pending bit";
}

TEST_F(mfp_fixture, TimerDClocksAByteThroughTheSerialLoop)
{
	w(TDDR, 2);
	w(TCDCR, 0x01);   // timer D prescale 4: the serial clock toggles every 8 timer clocks
	w(UCR, 0x88);     // divide by 16, 8 data bits, one stop bit
	w(RSR, 0x01);
	w(TSR, 0x01);
	w(IERA, 0x14);    // receive full, transmit empty
	w(IMRA, 0x14);
	w(UDR, 0xa5);
	m.run_for(attotime_make(0, 20 * 1000000000000000LL));   // 20 ms
	EXPECT_EQ(r(RSR) & 0x80, 0x80) << "buffer full";
	EXPECT_EQ(r(UDR), 0xa5);
	EXPECT_EQ(r(RSR) & 0x80, 0) << "reading clears buffer full";
	EXPECT_EQ(r(IPRA) & 0x10, 0x10) << "receive full pending";
}

TEST_F(mfp_fixture, SaveStateKeepsRegistersAndCounters)
{
	w(VR, 0x48);
	w(IERA, 0x20);
	w(TADR, 77);
	w(TBDR, 9);
	w(TBCR, 8);
	m.save();
	w(VR, 0);
	w(TBDR, 1);
	mc68901_timer_b_in_w(mfp, 1);
	mc68901_timer_b_in_w(mfp, 0);
	m.load();
	EXPECT_EQ(r(VR), 0x48);
	EXPECT_EQ(r(IERA), 0x20);
	EXPECT_EQ(r(TADR), 77);
	EXPECT_EQ(r(TBDR), 9);
}

} // namespace
