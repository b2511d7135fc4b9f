// The INS8154's ports, output definitions, single-bit access and saved
// state.
#include "chipmachine.h"

#include "emu/machine/ins8154.h"
#include "emu/mconfig.h"

namespace {

uint8_t pins_a = 0xa5;
uint8_t read_a(running_device *, uint32_t) { return pins_a; }
void write_a(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "a", data }); }
void write_b(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "b", data }); }

const ins8154_interface wired = { DEVCB_HANDLER(read_a), DEVCB_HANDLER(write_a), DEVCB_NULL, DEVCB_HANDLER(write_b),
	                              DEVCB_NULL };

MCONFIG_START(ins8154_tokens)
	MCONFIG_DEVICE_ADD("ins", INS8154, 0)
	MCONFIG_DEVICE_CONFIG(wired)
MCONFIG_END

struct ins8154_test : ::testing::Test
{
	chip_machine m{ ins8154_tokens };
	running_device *ins = m.device("ins");
};

TEST_F(ins8154_test, PortsMixLatchAndPinsByTheirDefinition)
{
	// after reset every pin is an input: A reads its pins, B (no routine) 0xFF
	EXPECT_EQ(ins8154_r(ins, 0), 0xa5);
	EXPECT_EQ(ins8154_r(ins, 1), 0xff);
	chip_events.clear();
	ins8154_w(ins, 0x02, 0x0f);   // A bits 0-3 outputs
	ins8154_w(ins, 0x80, 0x3c);   // offsets wrap at 0x80: the port A latch
	ins8154_w(ins, 0x03, 0xff);
	ins8154_w(ins, 0x01, 0x3f);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "a", 0xf0 }, { "a", 0xfc }, { "b", 0x00 }, { "b", 0x3f } }));
	EXPECT_EQ(ins8154_r(ins, 0), 0xac);   // pins high nibble, latch low nibble
	EXPECT_EQ(ins8154_r(ins, 1), 0x3f);
	EXPECT_EQ(ins8154_r(ins, 2), 0x0f);
	EXPECT_EQ(ins8154_r(ins, 3), 0xff);
	ins8154_w(ins, 0x04, 0x40);
	EXPECT_EQ(ins8154_r(ins, 4), 0x40);
	EXPECT_EQ(ins8154_r(ins, 0x05), 0);
}

TEST_F(ins8154_test, SingleBitsAndSavedState)
{
	ins8154_w(ins, 0x03, 0xff);
	chip_events.clear();
	// clang-format off
	const struct { uint8_t offset; int latch; } rows[] = {
		{ 0x3f, 0x80 },   // set B bit 7
		{ 0x38, 0x81 },   // set B bit 0
		{ 0x1f, 0x01 },   // clear B bit 7
		{ 0x18, 0x00 },   // clear B bit 0
	};
	// clang-format on
	for (const auto &row : rows)
	{
		ins8154_w(ins, row.offset, 0x00);   // the data byte plays no part
		ASSERT_FALSE(chip_events.empty());
		EXPECT_EQ(chip_events.back(), (chip_event{ "b", row.latch })) << std::hex << int(row.offset);
	}
	ins8154_w(ins, 0x39, 0);
	EXPECT_EQ(ins8154_r(ins, 0x19), 0x80);
	EXPECT_EQ(ins8154_r(ins, 0x3a), 0x00);
	EXPECT_EQ(ins8154_r(ins, 0x10), 0x80);   // port A bit 0: pin 0xA5
	EXPECT_EQ(ins8154_r(ins, 0x11), 0x00);

	m.save();
	ins8154_w(ins, 0x01, 0x55);
	ins8154_w(ins, 0x03, 0x00);
	m.load();
	EXPECT_EQ(ins8154_r(ins, 1), 0x02);
	EXPECT_EQ(ins8154_r(ins, 3), 0xff);
}

} // namespace
