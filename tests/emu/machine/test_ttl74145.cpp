// The 74145 decoder's one-hot lines, their output routines and its saved
// state.
#include "chipmachine.h"

#include "emu/machine/ttl74145.h"
#include "emu/mconfig.h"

namespace {

// Ten instantiations of this template serve as the decoder's output callbacks, so the index
// compiled into each one tells which line changed. The test writes inputs to one device in
// sequence and compares both the mask it reads back and the recorded calls.
template <int N>
void line(running_device *, int state)
{
	chip_events.push_back({ "line" + std::to_string(N), state });
}

const ttl74145_interface decoder_lines = { { DEVCB_LINE(line<0>), DEVCB_LINE(line<1>), DEVCB_LINE(line<2>),
	                                         DEVCB_LINE(line<3>), DEVCB_LINE(line<4>), DEVCB_LINE(line<5>),
	                                         DEVCB_LINE(line<6>), DEVCB_LINE(line<7>), DEVCB_LINE(line<8>),
	                                         DEVCB_LINE(line<9>) } };

MCONFIG_START(ttl74145_tokens)
	MCONFIG_DEVICE_ADD("decoder", TTL74145, 0)
	MCONFIG_DEVICE_CONFIG(decoder_lines)
	MCONFIG_DEVICE_ADD("bare", TTL74145, 0)
MCONFIG_END

struct ttl74145_test : ::testing::Test
{
	chip_machine m{ ttl74145_tokens };
	running_device *decoder = m.device("decoder");
};

TEST_F(ttl74145_test, DecodesOneLineAndCallsItsOutputs)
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
		// Only the events are cleared; the selected line carries over, so row order matters. Input
		// 0x19 masks to 9: line3 drops, then line9 rises, giving 1 << 9 = 0x200.
		chip_events.clear();
		ttl74145_w(decoder, 0, row.input);
		EXPECT_EQ(ttl74145_read(decoder), row.lines) << int(row.input);
		EXPECT_EQ(chip_events, row.events) << int(row.input);
	}
	// This device has no interface configured, so the write must work without output routines.
	running_device *bare = m.device("bare");
	ttl74145_w(bare, 0, 7);
	EXPECT_EQ(ttl74145_read(bare), 0x80);
	m.save();
	// Selects another line after the save, so 0x80 below can only come from the load.
	ttl74145_w(bare, 0, 2);
	m.load();
	EXPECT_EQ(ttl74145_read(bare), 0x80);
}

} // namespace
