// The 6525 TPI: ports with their directions, the interrupt inputs and their
// edges, the mask, the active-interrupt register and the interrupt output.
#include "chipmachine.h"

#include "emu/machine/tpi6525.h"
#include "emu/mconfig.h"

namespace {

uint8_t port_c_in = 0xff;
uint8_t read_c(running_device *, uint32_t) { return port_c_in; }
void write_b(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "b", data }); }
void write_c(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "c", data }); }
void irq(running_device *, int state) { chip_events.push_back({ "irq", state }); }
void ca(running_device *, int state) { chip_events.push_back({ "ca", state }); }
void cb(running_device *, int state) { chip_events.push_back({ "cb", state }); }

const tpi6525_interface wired = { DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(read_c),
	                              DEVCB_NULL, DEVCB_HANDLER(write_b), DEVCB_HANDLER(write_c),
	                              DEVCB_LINE(ca), DEVCB_LINE(cb), DEVCB_LINE(irq) };

MCONFIG_START(tpi_tokens)
	MCONFIG_DEVICE_ADD("tpi", TPI6525, 0)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct tpi_fixture : ::testing::Test
{
	chip_machine m{ tpi_tokens };
	running_device *tpi = m.device("tpi");
};

TEST_F(tpi_fixture, PortsReadOutputsAndInputsByDirection)
{
	chip_events.clear();
	tpi6525_w(tpi, 4, 0x03);   // DDRB: bits 0-1 out
	tpi6525_w(tpi, 1, 0x02);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "b", 0xfc | 0x00 }, { "b", 0xfe } }));
	EXPECT_EQ(tpi6525_r(tpi, 4), 0x03);
	EXPECT_EQ(tpi6525_get_ddr(tpi, 1), 0x03);
	port_c_in = 0xa5;
	tpi6525_w(tpi, 5, 0x0f);
	tpi6525_w(tpi, 2, 0x3c);
	EXPECT_EQ(tpi6525_r(tpi, 2), 0xac);   // outputs 0x0C, inputs 0xA0
	port_c_in = 0xff;
}

TEST_F(tpi_fixture, InterruptInputsLatchByEdgeAndMask)
{
	tpi6525_w(tpi, 6, 0x01);   // interrupt mode, I3 falling
	tpi6525_w(tpi, 5, 0x0e);   // mask: I1-I3
	chip_events.clear();
	struct { int line; int level; uint8_t latch; } rows[] = {
		{ 0, 0, 0x01 },   // I0 masked: latched only
		{ 1, 1, 0x01 },   // a rising edge of I1 does nothing
		{ 1, 0, 0x03 },   // its falling edge
		{ 3, 0, 0x0b },   // I3 falling, as control bit 2 is clear
	};
	void (*const lines[])(running_device *, int) = { tpi6525_i0_w, tpi6525_i1_w, tpi6525_i2_w, tpi6525_i3_w, tpi6525_i4_w };
	for (const auto &row : rows)
	{
		lines[row.line](tpi, row.level);
		EXPECT_EQ(tpi6525_r(tpi, 2) & 0x1f, row.latch) << row.line << "=" << row.level;
	}
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "irq", 1 } }));   // raised once
	EXPECT_EQ(tpi6525_r(tpi, 2) & 0x20, 0);   // bit 5 low with the output asserted
	EXPECT_EQ(tpi6525_r(tpi, 7), 0x0a);       // the read takes the masked ones
	EXPECT_EQ(tpi6525_r(tpi, 7), 0);
	EXPECT_EQ(tpi6525_get_irq(tpi), 0);
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0 }));
	EXPECT_EQ(tpi6525_r(tpi, 2) & 0x3f, 0x21);   // I0 stays latched; output released

	// control bit 2 set: I3 interrupts on the rising edge
	tpi6525_i3_w(tpi, 1);
	EXPECT_EQ(tpi6525_r(tpi, 7), 0);
	tpi6525_w(tpi, 6, 0x05);
	tpi6525_i3_w(tpi, 0);
	tpi6525_i3_w(tpi, 1);
	EXPECT_EQ(tpi6525_r(tpi, 7), 0x08);
}

TEST_F(tpi_fixture, PriorityReadTakesTheHighestAndKeepsTheOutputForTheRest)
{
	tpi6525_w(tpi, 6, 0x03);   // interrupt mode with priority
	tpi6525_w(tpi, 5, 0x1f);
	tpi6525_i0_w(tpi, 0);
	tpi6525_i2_w(tpi, 0);
	tpi6525_i4_w(tpi, 0);
	for (uint8_t expected : { 0x10, 0x04, 0x01 })
	{
		EXPECT_EQ(tpi6525_get_irq(tpi), 1);
		EXPECT_EQ(tpi6525_r(tpi, 7), expected);
	}
	EXPECT_EQ(tpi6525_get_irq(tpi), 0);
	tpi6525_w(tpi, 7, 0);   // a write clears what is left
	tpi6525_i0_w(tpi, 1);
	tpi6525_i0_w(tpi, 0);
	EXPECT_EQ(tpi6525_get_irq(tpi), 1);
	tpi6525_w(tpi, 7, 0);
	EXPECT_EQ(tpi6525_get_irq(tpi), 0);
}

TEST_F(tpi_fixture, ControlDrivesCaAndCbInInterruptModeAndPortCWritesStayInside)
{
	chip_events.clear();
	tpi6525_w(tpi, 6, 0x30);   // CA bits, but not in interrupt mode
	tpi6525_w(tpi, 6, 0x31);   // CA = 1
	tpi6525_w(tpi, 6, 0x71);   // CB not driven: bit 6 alone changes nothing
	tpi6525_w(tpi, 6, 0xf1);   // CB = 1
	tpi6525_w(tpi, 6, 0xb1);   // CA stays, CB falls
	tpi6525_w(tpi, 2, 0x55);   // port C is the latch: no pin
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "ca", 1 }, { "cb", 1 }, { "cb", 0 } }));
	EXPECT_EQ(tpi6525_r(tpi, 2) & 0xc0, 0x40);   // CA in bit 6, CB in bit 7
	tpi6525_w(tpi, 6, 0x00);
	chip_events.clear();
	tpi6525_w(tpi, 5, 0xff);
	tpi6525_w(tpi, 2, 0x0f);
	EXPECT_EQ(chip_values("c"), (std::vector<int>{ 0x55, 0x0f }));
}

TEST_F(tpi_fixture, RegistersRepeatEveryEightOffsets)
{
	tpi6525_w(tpi, 0x1b, 0x3c);   // DDRA
	EXPECT_EQ(tpi6525_r(tpi, 3), 0x3c);
	EXPECT_EQ(tpi6525_r(tpi, 0xf3), 0x3c);
}

TEST_F(tpi_fixture, OutsideInterruptModeNothingIsRaised)
{
	tpi6525_w(tpi, 5, 0x1f);
	tpi6525_i2_w(tpi, 0);
	EXPECT_EQ(tpi6525_r(tpi, 7), 0);
	EXPECT_EQ(tpi6525_get_irq(tpi), 0);
}

} // namespace
