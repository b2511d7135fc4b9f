// The MC6846 port with CP1/CP2, and its timer: continuous and single-shot
// CTO, the flag and the interrupt, the divide-by-8, and a save state.
#include "chipmachine.h"

#include "emu/machine/mc6846.h"
#include "emu/mconfig.h"

namespace {

uint8_t port_in = 0x5a;
uint8_t read_port(running_device *, uint32_t) { return port_in; }
void write_port(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "port", data }); }
void write_cp2(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "cp2", data }); }
void write_cto(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "cto", data }); }
void write_irq(running_device *, int state) { chip_events.push_back({ "irq", state }); }

const mc6846_interface wired = { DEVCB_HANDLER(write_port), DEVCB_NULL,         DEVCB_HANDLER(write_cp2),
	                             DEVCB_HANDLER(read_port),  DEVCB_HANDLER(write_cto), DEVCB_LINE(write_irq) };

MCONFIG_START(mc6846_tokens)
	MCONFIG_DEVICE_ADD("mc6846", MC6846, 1000000)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct mc6846_fixture : ::testing::Test
{
	chip_machine    m{ mc6846_tokens };
	running_device *chip = m.device("mc6846");

	void set_latch(uint16_t n)
	{
		mc6846_w(chip, 6, uint8_t(n >> 8));
		mc6846_w(chip, 7, uint8_t(n));
	}
};

TEST_F(mc6846_fixture, ResetStateAndPortThroughDirection)
{
	EXPECT_EQ(mc6846_r(chip, 1), 0x80);
	EXPECT_EQ(mc6846_r(chip, 5), 0x01);
	EXPECT_EQ(mc6846_r(chip, 6), 0xff);
	EXPECT_EQ(mc6846_r(chip, 7), 0xff);
	chip_events.clear();
	mc6846_w(chip, 2, 0x0f);
	mc6846_w(chip, 3, 0xa5);
	EXPECT_EQ(chip_values("port"), (std::vector<int>{ 0x00, 0x05 }));    // latch AND direction
	EXPECT_EQ(mc6846_r(chip, 3), 0x55);                                    // outputs 5, inputs 5x
	EXPECT_EQ(mc6846_get_output_port(chip), 0x55);
	EXPECT_EQ(mc6846_r(chip, 2), 0x0f);
}

TEST_F(mc6846_fixture, Cp1EdgeSetsFlagLatchesInputAndInterrupts)
{
	mc6846_w(chip, 1, 0x07);    // CP1 interrupt, rising edge, input latch
	chip_events.clear();
	mc6846_set_input_cp1(chip, 0);
	mc6846_set_input_cp1(chip, 1);
	EXPECT_EQ(chip_values("irq"), std::vector<int>{ 1 });
	EXPECT_EQ(mc6846_r(chip, 0), 0x82);
	port_in = 0x11;
	EXPECT_EQ(mc6846_r(chip, 3), 0x5a);    // the value latched on the edge
	EXPECT_EQ(mc6846_r(chip, 3), 0x11);
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0 }));
	EXPECT_EQ(mc6846_r(chip, 0), 0x00);
	port_in = 0x5a;

	// the falling edge is not active; with falling selected it is
	mc6846_set_input_cp1(chip, 0);
	EXPECT_EQ(mc6846_r(chip, 0) & 0x02, 0);
	mc6846_w(chip, 1, 0x01);
	mc6846_set_input_cp1(chip, 1);
	mc6846_set_input_cp1(chip, 0);
	EXPECT_EQ(mc6846_r(chip, 0), 0x82);

	// the port reset bit holds the flags clear
	mc6846_w(chip, 1, 0x81);
	EXPECT_EQ(mc6846_r(chip, 0), 0x00);
	mc6846_set_input_cp1(chip, 1);
	mc6846_set_input_cp1(chip, 0);
	EXPECT_EQ(mc6846_r(chip, 0), 0x00);
}

TEST_F(mc6846_fixture, Cp2OutputModes)
{
	chip_events.clear();
	mc6846_w(chip, 1, 0x38);    // programmable output, high
	mc6846_w(chip, 1, 0x30);    // low
	mc6846_w(chip, 1, 0x20);    // interlocked handshake: high until a port access
	mc6846_r(chip, 3);
	mc6846_set_input_cp1(chip, 1);
	mc6846_set_input_cp1(chip, 0);    // the falling edge (bit 1 clear) ends it
	EXPECT_EQ(chip_values("cp2"), (std::vector<int>{ 1, 0, 1, 0, 1 }));
	chip_events.clear();
	mc6846_w(chip, 1, 0x28);    // pulse handshake
	mc6846_w(chip, 3, 0x00);
	EXPECT_EQ(chip_values("cp2"), (std::vector<int>{ 0, 1 }));
}

TEST_F(mc6846_fixture, ContinuousTimerTogglesCtoAndRaisesTheFlag)
{
	set_latch(99);                  // 100 clocks per time-out
	chip_events.clear();
	mc6846_w(chip, 5, 0xc0);        // continuous, interrupt and CTO enabled, preset released
	const attotime base = m.now();
	EXPECT_EQ(mc6846_get_counter(chip), 99);
	m.run_until(attotime_add(base, usec(40)));
	EXPECT_EQ(mc6846_get_counter(chip), 59);
	EXPECT_EQ(mc6846_r(chip, 0) & 0x01, 0);
	m.run_until(attotime_add(base, usec(100)));
	EXPECT_EQ(mc6846_get_cto(chip), 1);
	EXPECT_EQ(mc6846_r(chip, 0), 0x81);
	m.run_until(attotime_add(base, usec(450)));
	EXPECT_EQ(chip_values("cto"), (std::vector<int>{ 1, 0, 1, 0 }));
	EXPECT_EQ(chip_values("irq"), std::vector<int>{ 1 });
	// a CSR read then a counter MSB read clear the flag
	mc6846_r(chip, 0);
	EXPECT_EQ(mc6846_r(chip, 6), 0);
	EXPECT_EQ(mc6846_r(chip, 7), 49);
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0 }));
	// the counter MSB alone does not
	m.run_for(usec(100));
	mc6846_r(chip, 6);
	EXPECT_EQ(mc6846_r(chip, 0) & 0x01, 1);

	// the preset stops the count and drops CTO
	chip_events.clear();
	mc6846_w(chip, 5, 0xc1);
	EXPECT_EQ(mc6846_r(chip, 0), 0x00);
	m.run_for(usec(300));
	EXPECT_EQ(mc6846_get_counter(chip), 99);
	EXPECT_EQ(chip_values("cto"), (std::vector<int>{ 0 }));
}

TEST_F(mc6846_fixture, TimerModesAndClocks)
{
	const struct { uint8_t tcr; int run_us; std::vector<int> cto; } rows[] = {
		{ 0x80, 49, { 1, 0, 1, 0 } },    // continuous: a time-out every 10 clocks
		{ 0xa0, 49, { 1, 0 } },          // single-shot: high, low at the first time-out
		{ 0x84, 170, { 1, 0 } },         // divide by 8
		{ 0x00, 49, {} },                // CTO output disabled
		{ 0x82, 49, {} },                // external clock: nothing drives it
	};
	for (const auto &row : rows)
	{
		mc6846_w(chip, 5, 0x01);
		set_latch(9);
		chip_events.clear();
		mc6846_w(chip, 5, row.tcr);
		m.run_for(usec(row.run_us));
		EXPECT_EQ(chip_values("cto"), row.cto) << std::hex << int(row.tcr);
	}
	// a latch write restarts the count unless bit 4 asks for the preset only
	mc6846_w(chip, 5, 0x01);
	set_latch(999);
	mc6846_w(chip, 5, 0x00);
	m.run_for(usec(500));
	set_latch(999);
	EXPECT_EQ(mc6846_get_counter(chip), 999);
	mc6846_w(chip, 5, 0x10);
	m.run_for(usec(100));
	set_latch(50);
	EXPECT_EQ(mc6846_get_counter(chip), 899);
}

TEST_F(mc6846_fixture, SaveStateKeepsRegistersAndTheCount)
{
	mc6846_w(chip, 2, 0xf0);
	mc6846_w(chip, 3, 0x30);
	mc6846_w(chip, 1, 0x3d);
	set_latch(999);
	mc6846_w(chip, 5, 0xc0);
	m.run_for(usec(250));
	m.save();
	const uint16_t count = mc6846_get_counter(chip);
	m.run_for(usec(3000));
	mc6846_w(chip, 2, 0);
	m.load();
	EXPECT_EQ(mc6846_get_counter(chip), count);
	EXPECT_EQ(mc6846_r(chip, 2), 0xf0);
	EXPECT_EQ(mc6846_r(chip, 1), 0x3d);
	chip_events.clear();
	m.run_for(usec(750));
	EXPECT_EQ(chip_values("cto"), std::vector<int>{ 1 });
}

} // namespace
