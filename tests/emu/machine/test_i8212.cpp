// The 8212 latch: strobed input with its INT, the device-select read that
// clears it, writes to the data output, output mode and its saved state.
#include "chipmachine.h"

#include "emu/machine/i8212.h"
#include "emu/mconfig.h"

namespace {

uint8_t di_value = 0;

void int_line(running_device *, int state) { chip_events.push_back({ "int", state }); }
uint8_t di_read(running_device *, uint32_t) { return di_value; }
void do_write(running_device *, uint32_t, uint8_t data) { chip_events.push_back({ "do", data }); }

const i8212_interface input_latch = { DEVCB_LINE(int_line), DEVCB_HANDLER(di_read), DEVCB_HANDLER(do_write),
	                                  I8212_MODE_INPUT };
const i8212_interface output_latch = { DEVCB_LINE(int_line), DEVCB_HANDLER(di_read), DEVCB_HANDLER(do_write),
	                                   I8212_MODE_OUTPUT };

MCONFIG_START(i8212_tokens)
	MCONFIG_DEVICE_ADD("ic12", I8212, 0)
	MCONFIG_DEVICE_CONFIG(input_latch)
	MCONFIG_DEVICE_ADD("out", I8212, 0)
	MCONFIG_DEVICE_CONFIG(output_latch)
	MCONFIG_DEVICE_ADD("bare", I8212, 0)
MCONFIG_END

struct i8212_test : ::testing::Test
{
	chip_machine m{ i8212_tokens };
	running_device *latch = m.device("ic12");
};

TEST_F(i8212_test, FallingStrobeLatchesInputAndRaisesInt)
{
	di_value = 0x5a;
	m.tm.clear_log();
	i8212_stb_w(latch, 1);
	EXPECT_TRUE(chip_events.empty()) << "a rising edge latches nothing";
	di_value = 0x3c;
	i8212_stb_w(latch, 0);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 1 } }));
	EXPECT_EQ(m.tm.log(), (std::vector<std::string>{ "I8212 'ic12' STB: 1\n", "I8212 'ic12' STB: 0\n",
	                                                  "I8212 'ic12' INT: 1\n" }));
	di_value = 0x99;   // the latch holds the strobed byte
	i8212_stb_w(latch, 0);   // no edge
	chip_events.clear();
	m.tm.clear_log();
	EXPECT_EQ(i8212_r(latch, 0), 0x3c);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 0 } }));
	EXPECT_EQ(m.tm.log(), (std::vector<std::string>{ "I8212 'ic12' INT: 0\n" }));

	// a write latches the byte and drives the output
	chip_events.clear();
	i8212_w(latch, 0, 0xa5);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "do", 0xa5 } }));
	EXPECT_EQ(i8212_r(latch, 0), 0xa5);
}

TEST_F(i8212_test, OutputModeIgnoresStrobeAndStateRoundTrips)
{
	running_device *out = m.device("out");
	i8212_w(out, 0, 0x12);
	chip_events.clear();
	i8212_stb_w(out, 1);
	i8212_stb_w(out, 0);
	EXPECT_TRUE(chip_events.empty());
	EXPECT_EQ(i8212_r(out, 0), 0x12);

	// no routines: a strobe reads 0, a write goes nowhere
	running_device *bare = m.device("bare");
	i8212_w(bare, 0, 0x77);
	m.save();
	i8212_stb_w(bare, 1);
	i8212_stb_w(bare, 0);
	EXPECT_EQ(i8212_r(bare, 0), 0x00);
	m.load();
	EXPECT_EQ(i8212_r(bare, 0), 0x77);
}

} // namespace
