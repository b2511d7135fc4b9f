// The MK3801 STI: general-purpose input edges, the interrupt priorities
// and vectors on the daisy chain, the software end of interrupt, and the
// delay timers with their outputs.
#include "chipmachine.h"

#include "emu/machine/z80sti.h"
#include "emu/mconfig.h"

namespace {

void sti_int(running_device *, int state) { chip_events.push_back({ "int", state }); }
void sti_tbo(running_device *, int state) { chip_events.push_back({ "tbo", state }); }
uint8_t sti_gpio(running_device *, uint32_t) { return 0x08; }

const z80sti_interface sti_intf = { 0,          0,          DEVCB_LINE(sti_int), DEVCB_HANDLER(sti_gpio),
	                                DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,          DEVCB_NULL,
	                                DEVCB_LINE(sti_tbo), DEVCB_NULL, DEVCB_NULL };

MCONFIG_START(sti_tokens)
	MCONFIG_DEVICE_ADD("sti", Z80STI, 1000000)
	MCONFIG_DEVICE_CONFIG(sti_intf)
MCONFIG_END

enum { IR = 0, GPIP = 1, IPRB = 2, IPRA = 3, ISRB = 4, IMRB = 6, IMRA = 7, PVR = 8, TABCR = 9, TBDR = 10 };

struct z80sti_fixture : ::testing::Test
{
	chip_machine m{ sti_tokens };
	running_device *sti = m.device("sti");

	void indirect(int index, uint8_t data)
	{
		z80sti_w(sti, PVR, uint8_t((z80sti_r(sti, PVR) & 0xf8) | index));
		z80sti_w(sti, IR, data);
	}
};

TEST_F(z80sti_fixture, InputEdgesRequestByPriorityWithTheirVectors)
{
	indirect(3, 0x01);    // AER: I0 on a rising edge, the others falling
	indirect(4, 0x0f);    // IERB: I0-I3
	indirect(5, 0x80);    // IERA: I7
	z80sti_w(sti, IMRB, 0x0f);
	z80sti_w(sti, IMRA, 0x80);
	z80sti_w(sti, PVR, 0x40);
	chip_events.clear();

	z80sti_gpi_w(sti, 0, 0);   // no change: nothing
	z80sti_i1_w(sti, 1);       // rising, but I1 waits for a falling edge
	EXPECT_EQ(daisy_state(sti), 0);
	z80sti_i1_w(sti, 0);
	z80sti_i0_w(sti, 1);
	z80sti_i7_w(sti, 1);
	z80sti_i7_w(sti, 0);
	EXPECT_EQ(z80sti_r(sti, IPRB), 0x03);
	EXPECT_EQ(z80sti_r(sti, IPRA), 0x80);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 1 } }));
	// I7 (source 15) first, then I1 (1), then I0 (0)
	EXPECT_EQ(daisy_ack(sti), 0x40 | (15 << 1));
	EXPECT_EQ(daisy_ack(sti), 0x40 | (1 << 1));
	// a masked source stays pending without asking
	z80sti_w(sti, IMRB, 0x00);
	EXPECT_EQ(daisy_state(sti), 0);
	EXPECT_EQ(z80sti_r(sti, IPRB), 0x01);
	z80sti_w(sti, IMRB, 0x01);
	EXPECT_EQ(daisy_ack(sti), 0x40);
	EXPECT_EQ(chip_values("int").back(), 0);
	// GPIP: outputs where DDR is 1, the input routine and the lines elsewhere
	indirect(6, 0xf0);
	z80sti_w(sti, GPIP, 0xa5);
	EXPECT_EQ(z80sti_r(sti, GPIP), 0xa0 | 0x08 | 0x01);   // I0 is still high
}

TEST_F(z80sti_fixture, SoftwareEndOfInterruptHoldsLowerSources)
{
	indirect(3, 0xff);
	indirect(4, 0x0c);    // I2, I3
	z80sti_w(sti, IMRB, 0x0c);
	z80sti_w(sti, PVR, 0x08);   // software end of interrupt, vector base 0
	z80sti_i2_w(sti, 1);
	EXPECT_EQ(daisy_ack(sti), 2 << 1);
	EXPECT_EQ(z80sti_r(sti, ISRB), 0x04);
	z80sti_i3_w(sti, 1);   // higher than I2: it may interrupt the service
	EXPECT_EQ(daisy_state(sti) & DAISY_PENDING, DAISY_PENDING);
	EXPECT_EQ(daisy_ack(sti), 3 << 1);
	daisy_reti(sti);
	EXPECT_EQ(z80sti_r(sti, ISRB), 0x04);
	z80sti_w(sti, ISRB, 0x00);   // the program ends it
	EXPECT_EQ(daisy_state(sti), 0);
	// disabling a source drops its request
	z80sti_i2_w(sti, 0);
	z80sti_i2_w(sti, 1);
	EXPECT_EQ(z80sti_r(sti, IPRB), 0x04);
	indirect(4, 0x00);
	EXPECT_EQ(z80sti_r(sti, IPRB), 0x00);
}

TEST_F(z80sti_fixture, TimerBTogglesItsOutputAndInterrupts)
{
	indirect(5, 0x01);    // IERA bit 0: timer B (source 8)
	z80sti_w(sti, IMRA, 0x01);
	z80sti_w(sti, TBDR, 25);
	chip_events.clear();
	z80sti_w(sti, TABCR, 0x01);   // timer B / 4: 100 us a period at 1 MHz
	m.run_until(usec(50));
	EXPECT_EQ(z80sti_r(sti, TBDR), 13);   // 50 us left: 12.5 prescaled counts, rounded up
	m.run_until(usec(350));
	EXPECT_EQ(chip_values("tbo"), (std::vector<int>{ 1, 0, 1 }));
	EXPECT_EQ(daisy_ack(sti), 8 << 1);
	z80sti_w(sti, TABCR, 0x08);   // stopped, TBO reset
	EXPECT_EQ(chip_values("tbo").back(), 0);
	const size_t seen = chip_values("tbo").size();
	m.run_for(usec(1000));
	EXPECT_EQ(chip_values("tbo").size(), seen);
}

} // namespace
