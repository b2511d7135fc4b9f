// The 6530 MIOT: ports through their direction registers, the interval
// timer with its flag, and PB7 pulled low by the flag when the interrupt is
// enabled.
#include "chipmachine.h"

#include "emu/machine/mos6530.h"
#include "emu/mconfig.h"

namespace {

uint8_t port_a_in = 0xc3, port_b_in = 0x5a;
uint8_t read_a(running_device *, uint32_t) { return port_a_in; }
uint8_t read_b(running_device *, uint32_t) { return port_b_in; }
void write_a(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "a", data }); }
void write_b(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "b", data }); }

const mos6530_interface wired = { DEVCB_HANDLER(read_a), DEVCB_HANDLER(write_a), DEVCB_HANDLER(read_b),
	                              DEVCB_HANDLER(write_b) };

MCONFIG_START(miot_tokens)
	MCONFIG_DEVICE_ADD("miot", MIOT, 1000000)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct miot_fixture : ::testing::Test
{
	chip_machine m{ miot_tokens };
	running_device *miot = m.device("miot");
};

TEST_F(miot_fixture, PortsMixOutputLatchAndInput)
{
	chip_events.clear();
	mos6530_w(miot, 0x01, 0x0f);       // DDRA: low nibble out
	mos6530_w(miot, 0x10, 0xa5);       // offsets AND 0x0F: ORA
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "a", 0xf0 }, { "a", 0xf5 } }));
	EXPECT_EQ(mos6530_r(miot, 0x00), 0xc5);
	EXPECT_EQ(mos6530_r(miot, 0x01), 0x0f);
	mos6530_w(miot, 0x03, 0xf0);
	mos6530_w(miot, 0x02, 0x3c);
	EXPECT_EQ(mos6530_r(miot, 0x02), 0x3a);
	EXPECT_EQ(mos6530_r(miot, 0x03), 0xf0);
	// the latch as written, input bits and all
	EXPECT_EQ(mos6530_portb_out_get(miot), 0x3c);
	mos6530_w(miot, 0x03, 0x00);
	EXPECT_EQ(mos6530_portb_out_get(miot), 0x3c);
}

TEST_F(miot_fixture, TimerCountsDownSetsItsFlagAndPullsPb7)
{
	mos6530_w(miot, 0x03, 0x80);       // PB7 an output, high
	mos6530_w(miot, 0x02, 0x80);
	chip_events.clear();
	mos6530_w(miot, 0x0d, 10);         // divide 8, interrupt enabled
	const attotime base = m.now();
	const struct { int us; int value; int flag; } rows[] = {
		{ 1, 9, 0 }, { 9, 8, 0 }, { 80, 0, 0 }, { 81, 0xff, 0x80 }, { 84, 0xfc, 0x80 },
	};
	for (const auto &row : rows)
	{
		m.run_until(attotime_add(base, usec(row.us)));
		EXPECT_EQ(mos6530_r(miot, 0x07) & 0x80, row.flag) << row.us;
	}
	EXPECT_EQ(chip_values("b"), std::vector<int>{ 0x7f });    // the flag pulled PB7 low
	EXPECT_EQ(mos6530_r(miot, 0x0c), 0xfc);                   // the read clears the flag
	EXPECT_EQ(mos6530_r(miot, 0x07) & 0x80, 0);
	EXPECT_EQ(chip_values("b"), (std::vector<int>{ 0x7f, 0xff }));
	EXPECT_EQ(mos6530_irq_r(miot), 0);

	// without the interrupt the flag leaves PB7 alone
	chip_events.clear();
	mos6530_w(miot, 0x04, 2);          // divide 1
	m.run_for(usec(4));
	EXPECT_EQ(mos6530_irq_r(miot), 1);
	EXPECT_TRUE(chip_values("b").empty());
}

} // namespace
