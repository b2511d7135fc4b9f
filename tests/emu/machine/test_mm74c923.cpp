// The MM74C923: key codes by row and bit, the bounce mask from the debounce
// capacitor, data available while the key is held.
#include "chipmachine.h"

#include "emu/machine/mm74c923.h"
#include "emu/mconfig.h"

namespace {

// Presses keys on five fake row inputs and checks the encoder's key code, its data available level
// and the events on its line. A test pulls a bit of rows low, runs the machine long enough for the
// scan and the bounce mask, then reads the chip. x1 to x5 hand over the current bytes and da_w
// records level changes in chip_events. Inputs are active low, so 0x1f means no key.
uint8_t rows[5] = { 0x1f, 0x1f, 0x1f, 0x1f, 0x1f };
uint8_t x1(running_device *, uint32_t) { return rows[0]; }
uint8_t x2(running_device *, uint32_t) { return rows[1]; }
uint8_t x3(running_device *, uint32_t) { return rows[2]; }
uint8_t x4(running_device *, uint32_t) { return rows[3]; }
uint8_t x5(running_device *, uint32_t) { return rows[4]; }
void da_w(running_device *, int level) { chip_events.push_back({ "da", level }); }

const mm74c923_interface wired = { 1.5e-7, 1e-6,
	                               { DEVCB_HANDLER(x1), DEVCB_HANDLER(x2), DEVCB_HANDLER(x3), DEVCB_HANDLER(x4),
	                                 DEVCB_HANDLER(x5) },
	                               DEVCB_LINE(da_w) };

MCONFIG_START(mm74c923_tokens)
	MCONFIG_MM74C923_ADD("a10", wired)
MCONFIG_END

struct mm74c923_test : ::testing::Test
{
	void SetUp() override { std::fill(std::begin(rows), std::end(rows), 0x1f); }
	// The machine is a member, built before SetUp runs, so this reset gives the next test's
	// machine idle rows from its start.
	void TearDown() override { std::fill(std::begin(rows), std::end(rows), 0x1f); }
	chip_machine m{ mm74c923_tokens };
	running_device *chip = m.device("a10");
};

TEST_F(mm74c923_test, CodesOfEachRowAndBit)
{
	// clang-format off
	const struct { int row; int bit; uint8_t code; } keys[] = {
		{ 0, 0, 0x0 }, { 1, 0, 0x1 }, { 3, 0, 0x3 }, { 0, 1, 0x4 },
		{ 2, 2, 0xa }, { 3, 3, 0xf }, { 4, 0, 16 },  { 4, 3, 19 },
	};
	// clang-format on
	for (const auto &k : keys)
	{
		SCOPED_TRACE(testing::Message() << "X" << k.row + 1 << " bit " << k.bit);
		chip_events.clear();
		rows[k.row] = uint8_t(0x1f & ~(1 << k.bit));
		m.run_for(usec(30000));
		// Rows 0 to 3 give row + 4 * bit, so row 2 bit 2 is 10; row 4 gives 16 + bit, so bit 3 is
		// 19.
		EXPECT_EQ(mm74c923_r(chip, 0), k.code);
		EXPECT_EQ(mm74c923_da_r(chip), 1);
		rows[k.row] = 0x1f;
		m.run_for(usec(5000));
		EXPECT_EQ(mm74c923_da_r(chip), 0);
		EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "da", 1 }, { "da", 0 } }));
	}
}

TEST_F(mm74c923_test, BounceMaskHidesShortPresses)
{
	rows[1] = 0x1e;
	m.run_for(usec(8000));   // less than the 10 ms mask after the scan finds it
	EXPECT_EQ(mm74c923_da_r(chip), 0);
	rows[1] = 0x1f;
	m.run_for(usec(20000));
	EXPECT_EQ(mm74c923_da_r(chip), 0) << "released inside the mask: no key";
	EXPECT_TRUE(chip_events.empty());
	rows[1] = 0x1e;
	m.run_for(usec(9000));
	EXPECT_EQ(mm74c923_da_r(chip), 0) << "still inside the mask";
	m.run_for(usec(9000));
	EXPECT_EQ(mm74c923_da_r(chip), 1);
	EXPECT_EQ(mm74c923_r(chip, 0), 1);

	m.save();
	rows[1] = 0x1f;
	m.run_for(usec(5000));
	EXPECT_EQ(mm74c923_da_r(chip), 0);
	rows[1] = 0x1e;
	// rows lies outside the saved state, so the key must be down again before the load.
	m.load();
	EXPECT_EQ(mm74c923_da_r(chip), 1) << "held again after the load";
	EXPECT_EQ(mm74c923_r(chip, 0), 1);
}

} // anonymous namespace
