// The 8355's ports: latch on output bits, pins on input bits, no read of
// the pins while every bit is an output, and the latch handed on.
#include "chipmachine.h"

#include "emu/machine/i8355.h"
#include "emu/mconfig.h"

namespace {

uint8_t pins_a = 0x5a;
uint8_t read_a(running_device *, uint32_t)
{
	chip_events.push_back({ "read a", pins_a });
	return pins_a;
}
void write_a(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "a", data }); }

const i8355_interface wired = { DEVCB_HANDLER(read_a), DEVCB_NULL, DEVCB_HANDLER(write_a), DEVCB_NULL };

MCONFIG_START(i8355_tokens)
	MCONFIG_I8355_ADD("u105", 3072000, wired)
MCONFIG_END

TEST(i8355_test, PortsMixLatchAndPinsByDirection)
{
	chip_machine m{ i8355_tokens };
	running_device *chip = m.device("u105");
	EXPECT_EQ(i8355_r(chip, 0), 0x5a) << "all inputs after reset";
	EXPECT_EQ(i8355_r(chip, 1), 0x00) << "no routine: 0";
	chip_events.clear();
	i8355_w(chip, 2, 0xf0);
	i8355_w(chip, 0, 0x3c);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "a", 0x3c } })) << "a direction write sends nothing";
	EXPECT_EQ(i8355_r(chip, 0), 0x3a) << "latch high nibble, pins low";
	EXPECT_EQ(i8355_r(chip, 2), 0x00) << "the direction register reads 0";
	EXPECT_EQ(i8355_r(chip, 4), 0x3a) << "offsets taken AND 3";

	i8355_w(chip, 2, 0xff);
	chip_events.clear();
	EXPECT_EQ(i8355_r(chip, 0), 0x3c);
	EXPECT_TRUE(chip_events.empty()) << "all outputs: the pins are not read";

	m.save();
	i8355_w(chip, 0, 0x00);
	i8355_w(chip, 2, 0x00);
	m.load();
	EXPECT_EQ(i8355_r(chip, 0), 0x3c);
}

} // anonymous namespace
