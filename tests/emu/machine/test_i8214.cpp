// The 8214 priority interrupt unit: the highest active request wins, the
// current status with SGS holds back lower levels, INT stays latched until
// the status is loaded again, INTE and ETLG gate it, ENLG follows ETLG while
// no request is active.
#include "chipmachine.h"

#include "emu/machine/i8214.h"
#include "emu/mconfig.h"

#include <algorithm>

namespace {

void int_line(running_device *, int state) { chip_events.push_back({ "int", state }); }
void enlg_line(running_device *, int state) { chip_events.push_back({ "enlg", state }); }

const i8214_interface pic_intf = { DEVCB_LINE(int_line), DEVCB_LINE(enlg_line) };

MCONFIG_START(i8214_tokens)
	MCONFIG_DEVICE_ADD("u38", I8214, 4000000)
	MCONFIG_DEVICE_CONFIG(pic_intf)
MCONFIG_END

struct i8214_test : ::testing::Test
{
	chip_machine m{ i8214_tokens };
	running_device *pic = m.device("u38");

	void enable()
	{
		i8214_etlg_w(pic, 1);
		i8214_inte_w(pic, 1);
		chip_events.clear();
	}
};

TEST_F(i8214_test, HighestActiveRequestLatchesItsLevel)
{
	enable();
	i8214_r_w(pic, uint8_t(~0x24));   // R2 and R5
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "enlg", 0 }, { "int", 1 } }));
	EXPECT_EQ(i8214_a_r(pic), 5);
	// latched: a higher request waits for the status load
	chip_events.clear();
	i8214_r_w(pic, uint8_t(~0xa4));
	EXPECT_TRUE(chip_events.empty());
	EXPECT_EQ(i8214_a_r(pic), 5);
	i8214_b_w(pic, 0x00);   // SGS 0: any level
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 0 }, { "int", 1 } }));
	EXPECT_EQ(i8214_a_r(pic), 7);
}

TEST_F(i8214_test, StatusWithSgsHoldsBackLevelsNotAbove)
{
	enable();
	i8214_b_w(pic, 0x08 | 5);   // SGS, status 5
	chip_events.clear();
	// clang-format off
	const struct { uint8_t active; int fires; uint8_t level; } cases[] = {
		{ 0x20, 0, 0 }, { 0x1f, 0, 0 }, { 0x40, 1, 6 }, { 0xe0, 1, 7 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.active));
		i8214_b_w(pic, 0x08 | 5);
		chip_events.clear();
		i8214_r_w(pic, uint8_t(~c.active));
		EXPECT_EQ(std::count(chip_events.begin(), chip_events.end(), chip_event{ "int", 1 }), c.fires);
		if (c.fires)
		{
			EXPECT_EQ(i8214_a_r(pic), c.level);
		}
		i8214_r_w(pic, 0xff);
	}
}

TEST_F(i8214_test, InteAndEtlgGateTheInterrupt)
{
	i8214_etlg_w(pic, 1);
	chip_events.clear();
	i8214_r_w(pic, uint8_t(~0x01));
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "enlg", 0 } })) << "INTE low";
	chip_events.clear();
	i8214_inte_w(pic, 1);
	EXPECT_EQ(chip_events, (std::vector<chip_event>{ { "int", 1 } }));
	EXPECT_EQ(i8214_a_r(pic), 0);
	i8214_etlg_w(pic, 0);
	i8214_b_w(pic, 0);
	chip_events.clear();
	i8214_r_w(pic, uint8_t(~0x02));
	EXPECT_TRUE(chip_events.empty()) << "ETLG low";
	// the status and latch survive a save state
	i8214_etlg_w(pic, 1);
	EXPECT_EQ(i8214_a_r(pic), 1);
	m.save();
	i8214_r_w(pic, uint8_t(~0x80));
	i8214_b_w(pic, 0);
	EXPECT_EQ(i8214_a_r(pic), 7);
	m.load();
	EXPECT_EQ(i8214_a_r(pic), 1);
}

} // namespace
