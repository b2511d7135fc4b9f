// The E05A03 printer gate array: the shift register read out a bit at a
// time from the top, the status register's lines, the print-head and motor
// registers, the reset and its output, and the saved state.
#include "../../emu/machine/chipmachine.h"

#include "drux/machine/e05a03.h"
#include "emu/mconfig.h"

namespace {

uint8_t data_in = 0x5a;

uint8_t data_r(running_device *, uint32_t) { return data_in; }
void nlq_w(running_device *, int level) { chip_events.push_back({ "nlq", level }); }
void pe_lp_w(running_device *, int level) { chip_events.push_back({ "pe_lp", level }); }
void pe_w(running_device *, int level) { chip_events.push_back({ "pe", level }); }
void reso_w(running_device *, int level) { chip_events.push_back({ "reso", level }); }

const e05a03_interface wired = { DEVCB_HANDLER(data_r), DEVCB_LINE(nlq_w), DEVCB_LINE(pe_lp_w), DEVCB_LINE(pe_w),
	                             DEVCB_LINE(reso_w) };
const e05a03_interface bare = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

MCONFIG_START(e05a03_tokens)
	MCONFIG_DEVICE_ADD("ga", E05A03, 0)
	MCONFIG_DEVICE_CONFIG(wired)
	MCONFIG_DEVICE_ADD("bare", E05A03, 0)
	MCONFIG_DEVICE_CONFIG(bare)
MCONFIG_END

struct e05a03_test : ::testing::Test
{
	chip_machine m{ e05a03_tokens };
	running_device *ga = m.device("ga");
	std::vector<uint8_t> shift_out(int n)
	{
		std::vector<uint8_t> bits;
		for (int i = 0; i < n; i++)
			bits.push_back(e05a03_r(ga, 3));
		return bits;
	}
};

TEST_F(e05a03_test, ShiftRegisterGivesItsBitsFromTheTopInBit7)
{
	e05a03_w(ga, 0, 0x12);
	e05a03_w(ga, 1, 0x34);
	e05a03_w(ga, 2, 0x56);
	// 0x12 then 0x34 then 0x56, most significant bit first
	std::vector<uint8_t> want;
	for (uint32_t v = 0x123456, bit = 23; bit < 24; bit--)
		want.push_back((v >> bit) & 1 ? 0x80 : 0x00);
	EXPECT_EQ(shift_out(24), want);
	// shifted out, nothing comes back in: a 24-bit register
	EXPECT_EQ(shift_out(4), (std::vector<uint8_t>(4, 0x00)));
	// a write of one byte keeps the other two
	e05a03_w(ga, 0, 0xff);
	e05a03_w(ga, 2, 0x01);
	e05a03_w(ga, 1, 0x80);
	EXPECT_EQ(shift_out(9), (std::vector<uint8_t>{ 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80 }));
}

TEST_F(e05a03_test, ReadsOfDataInputAndOtherOffsets)
{
	EXPECT_EQ(e05a03_r(ga, 2), 0x5a);
	EXPECT_EQ(e05a03_r(m.device("bare"), 2), 0x00);   // no data input
	e05a03_w(ga, 0, 0xff);
	for (uint32_t offset : { 0u, 1u, 4u, 5u, 6u, 7u })
		EXPECT_EQ(e05a03_r(ga, offset), 0x00) << offset;
}

TEST_F(e05a03_test, StatusDrivesPaperEndAndItsLampInverted)
{
	// reset: paper end 0, paper-out lamp 1
	EXPECT_EQ(chip_values("pe"), (std::vector<int>{ 0 }));
	EXPECT_EQ(chip_values("pe_lp"), (std::vector<int>{ 1 }));
	chip_events.clear();
	e05a03_w(ga, 3, 0x04);
	e05a03_w(ga, 3, 0xfb);
	EXPECT_EQ(chip_values("pe"), (std::vector<int>{ 1, 0 }));
	EXPECT_EQ(chip_values("pe_lp"), (std::vector<int>{ 0, 1 }));
	EXPECT_TRUE(chip_values("nlq").empty());   // nothing drives it
}

TEST_F(e05a03_test, PrintHeadHalvesAndResetInput)
{
	EXPECT_EQ(e05a03_printhead(ga), 0x000);
	e05a03_w(ga, 4, 0x00);   // pin 9
	EXPECT_EQ(e05a03_printhead(ga), 0x100);
	e05a03_w(ga, 5, 0x7f);   // pins 1-8, bit 7 clear
	EXPECT_EQ(e05a03_printhead(ga), 0x1ff);
	e05a03_w(ga, 4, 0x01);
	EXPECT_EQ(e05a03_printhead(ga), 0x0ff);
	e05a03_w(ga, 5, 0x80);
	EXPECT_EQ(e05a03_printhead(ga), 0x000);

	e05a03_w(ga, 4, 0x00);
	chip_events.clear();
	e05a03_resi_w(ga, 1);    // only a 0 resets
	EXPECT_EQ(e05a03_printhead(ga), 0x100);
	EXPECT_TRUE(chip_events.empty());
	e05a03_resi_w(ga, 0);
	EXPECT_EQ(e05a03_printhead(ga), 0x000);
	EXPECT_EQ(chip_values("reso"), (std::vector<int>{ 1 }));
	EXPECT_EQ(chip_values("pe_lp"), (std::vector<int>{ 1 }));
}

TEST_F(e05a03_test, InformationAnswers)
{
	EXPECT_EQ(ga->devclass, 7u);
	EXPECT_STREQ(device_config_get_info_string(ga->baseconfig, DEVICE_INFO_NAME), "E05A03");
	EXPECT_STREQ(device_config_get_info_string(ga->baseconfig, DEVICE_INFO_FAMILY), "Epson printer gate array");
	EXPECT_STREQ(device_config_get_info_string(ga->baseconfig, DEVICE_INFO_VERSION), "1.0");
	EXPECT_STREQ(device_config_get_info_string(ga->baseconfig, DEVICE_INFO_SOURCE_FILE), "src/drux/machine/e05a03");
	EXPECT_STREQ(device_config_get_info_string(ga->baseconfig, DEVICE_INFO_CREDITS), "Copyright the DRUX developers");
}

TEST_F(e05a03_test, StateRoundTrip)
{
	e05a03_w(ga, 0, 0xa5);
	e05a03_w(ga, 4, 0x00);
	m.save();
	e05a03_w(ga, 0, 0x00);
	e05a03_w(ga, 4, 0x01);
	m.load();
	EXPECT_EQ(e05a03_printhead(ga), 0x100);
	EXPECT_EQ(e05a03_r(ga, 3), 0x80);
	EXPECT_EQ(e05a03_r(ga, 3), 0x00);
}

} // namespace
