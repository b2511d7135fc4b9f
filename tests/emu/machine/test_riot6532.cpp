// The 6532 RIOT: ports, the interval timer over time with its flag and
// interrupt, the PA7 edge interrupt and the saved state.
#include "chipmachine.h"

#include "emu/machine/riot6532.h"
#include "emu/mconfig.h"

namespace {

uint8_t port_b_in = 0x0f;
uint8_t read_b(running_device *, uint32_t) { return port_b_in; }
void write_a(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "a", data }); }
void write_b(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "b", data }); }
void irq(running_device *, int state) { chip_events.push_back({ "irq", state }); }

const riot6532_interface wired = { DEVCB_NULL, DEVCB_HANDLER(read_b), DEVCB_HANDLER(write_a), DEVCB_HANDLER(write_b),
	                               DEVCB_LINE(irq) };

MCONFIG_START(riot_tokens)
	MCONFIG_DEVICE_ADD("riot", RIOT6532, 1000000)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct riot_fixture : ::testing::Test
{
	chip_machine m{ riot_tokens };
	running_device *riot = m.device("riot");
};

TEST_F(riot_fixture, PortsAndTheirOutputs)
{
	chip_events.clear();
	riot6532_w(riot, 0x23, 0xf0);      // offsets AND 0x1F: DDRB
	riot6532_w(riot, 0x02, 0x5a);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "b", 0x0f }, { "b", 0x5f } }));
	EXPECT_EQ(riot6532_r(riot, 0x02), 0x5f);
	EXPECT_EQ(riot6532_portb_out_get(riot), 0x5a);
	EXPECT_EQ(riot6532_r(riot, 0x03), 0xf0);
	EXPECT_EQ(riot6532_r(riot, 0x00), 0x00);   // no port A routine, nothing pushed
	riot6532_port_a_in_set(riot, 0x3c, 0x0f);
	EXPECT_EQ(riot6532_r(riot, 0x00), 0x0c);
}

TEST_F(riot_fixture, TimerCountsDownAndThenEveryClock)
{
	chip_events.clear();
	riot6532_w(riot, 0x15, 10);        // divide 8, no interrupt
	struct { int us; int value; int flag; } rows[] = {
		{ 1, 9, 0 }, { 8, 9, 0 }, { 9, 8, 0 }, { 80, 0, 0 }, { 81, 0xff, 0x80 }, { 85, 0xfb, 0x80 },
	};
	const attotime base = m.now();
	for (const auto &row : rows)
	{
		m.run_until(attotime_add(base, usec(row.us)));
		EXPECT_EQ(riot6532_r(riot, 0x05) & 0x80, row.flag) << row.us;
		if (row.us < 81)
		{
			EXPECT_EQ(riot6532_r(riot, 0x04), row.value) << row.us;
		}
	}
	EXPECT_EQ(riot6532_r(riot, 0x04), 0xfb);
	EXPECT_EQ(riot6532_r(riot, 0x05) & 0x80, 0);   // the timer read cleared the flag
	EXPECT_TRUE(chip_values("irq").empty());

	// divide 1 with the interrupt: 5 + 1 clocks
	riot6532_w(riot, 0x1c, 5);
	m.run_for(usec(5));
	EXPECT_TRUE(chip_values("irq").empty());
	m.run_for(usec(1));
	EXPECT_EQ(chip_values("irq"), std::vector<int>{ 1 });
	riot6532_r(riot, 0x0c);            // read with A3: stays enabled, flag cleared
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0 }));
}

TEST_F(riot_fixture, Pa7EdgesInterrupt)
{
	riot6532_w(riot, 0x07, 0);         // rising edge, interrupt enabled
	chip_events.clear();
	riot6532_port_a_in_set(riot, 0x00, 0x80);
	EXPECT_EQ(riot6532_r(riot, 0x05) & 0x40, 0);
	riot6532_port_a_in_set(riot, 0x80, 0x80);
	EXPECT_EQ(chip_values("irq"), std::vector<int>{ 1 });
	EXPECT_EQ(riot6532_r(riot, 0x05) & 0x40, 0x40);
	EXPECT_EQ(riot6532_r(riot, 0x05) & 0x40, 0);   // the flag read cleared it
	riot6532_w(riot, 0x04, 0);         // falling edge, no interrupt
	riot6532_port_a_in_set(riot, 0x00, 0x80);
	EXPECT_EQ(riot6532_r(riot, 0x05) & 0x40, 0x40);
	EXPECT_EQ(chip_values("irq"), (std::vector<int>{ 1, 0 }));
}

TEST_F(riot_fixture, TheRunningTimerIsSavedAndLoaded)
{
	riot6532_w(riot, 0x1e, 100);       // divide 64, interrupt
	m.run_for(usec(1000));
	m.save();
	const attotime saved = m.now();
	const uint8_t value = riot6532_r(riot, 0x0c);   // A3 keeps the interrupt on
	riot6532_w(riot, 0x14, 3);
	m.load();
	EXPECT_EQ(riot6532_r(riot, 0x0c), value);
	chip_events.clear();
	m.run_until(attotime_add(saved, usec(100 * 64 + 1 - 1000 + 1)));
	EXPECT_EQ(chip_values("irq"), std::vector<int>{ 1 });
}

} // namespace
