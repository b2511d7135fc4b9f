// The INS8154's ports, output definitions, single-bit access and saved
// state; the 74145 decoder's one-hot lines and their output routines.
#include "chipmachine.h"

#include "emu/machine/ins8154.h"
#include "emu/machine/ttl74145.h"
#include "emu/mconfig.h"

namespace {

uint8_t pins_a = 0xa5;
uint8_t read_a(running_device *, uint32_t) { return pins_a; }
void write_a(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "a", data }); }
void write_b(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "b", data }); }

const ins8154_interface wired = { DEVCB_HANDLER(read_a), DEVCB_HANDLER(write_a), DEVCB_NULL, DEVCB_HANDLER(write_b),
	                              DEVCB_NULL };

template <int N>
void line(running_device *, int state)
{
	chip_events.push_back({ "line" + std::to_string(N), state });
}

const ttl74145_interface decoder_lines = { { DEVCB_LINE(line<0>), DEVCB_LINE(line<1>), DEVCB_LINE(line<2>),
	                                         DEVCB_LINE(line<3>), DEVCB_LINE(line<4>), DEVCB_LINE(line<5>),
	                                         DEVCB_LINE(line<6>), DEVCB_LINE(line<7>), DEVCB_LINE(line<8>),
	                                         DEVCB_LINE(line<9>) } };

MCONFIG_START(chip_tokens)
	MCONFIG_DEVICE_ADD("ins", INS8154, 0)
	MCONFIG_DEVICE_CONFIG(wired)
	MCONFIG_DEVICE_ADD("decoder", TTL74145, 0)
	MCONFIG_DEVICE_CONFIG(decoder_lines)
	MCONFIG_DEVICE_ADD("bare", TTL74145, 0)
MCONFIG_END

struct chips : ::testing::Test
{
	chip_machine m{ chip_tokens };
	running_device *ins = m.device("ins");
	running_device *decoder = m.device("decoder");
};

TEST_F(chips, Ins8154PortsMixLatchAndPinsByTheirDefinition)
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

TEST_F(chips, Ins8154SingleBitsAndSavedState)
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

TEST_F(chips, Ttl74145DecodesOneLineAndCallsItsOutputs)
{
	EXPECT_EQ(ttl74145_read(decoder), 0) << "no line after reset";
	chip_events.clear();
	// clang-format off
	const struct { uint8_t input; uint16_t lines; std::vector<chip_event> events; } rows[] = {
		{ 0x00, 0x001, { { "line0", 1 } } },
		{ 0x03, 0x008, { { "line0", 0 }, { "line3", 1 } } },
		{ 0x03, 0x008, {} },                               // no change, no call
		{ 0x19, 0x200, { { "line3", 0 }, { "line9", 1 } } },  // the input is 4 bits wide
		{ 0x0a, 0x000, { { "line9", 0 } } },              // 10-15 select nothing
		{ 0x0f, 0x000, {} },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		chip_events.clear();
		ttl74145_w(decoder, 0, row.input);
		EXPECT_EQ(ttl74145_read(decoder), row.lines) << int(row.input);
		EXPECT_EQ(chip_events, row.events) << int(row.input);
	}
	running_device *bare = m.device("bare");
	ttl74145_w(bare, 0, 7);
	EXPECT_EQ(ttl74145_read(bare), 0x80);
	m.save();
	ttl74145_w(bare, 0, 2);
	m.load();
	EXPECT_EQ(ttl74145_read(bare), 0x80);
}

} // namespace
