// The YM2612 port handlers through a device whose state block holds the
// chip: address latches and banks, the register copy, the DAC registers,
// the status with its busy bit and the unmapped-read log.
#include "emu/sound/2612intf.h"

#include "emu/mconfig.h"
#include "emu/timer.h"
#include "chiptest.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

YM2612 test_chip;

void fm_start(running_device *device)
{
	ym2612_device_state *state = static_cast<ym2612_device_state *>(device->token);
	std::memset(&test_chip, 0, sizeof(test_chip));
	test_chip.device = device;
	test_chip.param = state;
	state->chip = &test_chip;
	state->device = device;
}
void fm_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(ym2612_device_state); break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(fm_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "FM ports"); break;
	}
}

MCONFIG_START(ym2612_config)
	MCONFIG_DEVICE_ADD("ym", fm_get_info, 0)
MCONFIG_END

struct ym2612_fixture : chip_test
{
	running_device *ym = nullptr;
	void SetUp() override
	{
		start(ym2612_config);
		ym = device("ym");
	}
};

TEST_F(ym2612_fixture, BanksAndRegisters)
{
	ym2612_port0_w(ym, 0, 0x30);
	ym2612_port1_w(ym, 0, 0x71);
	EXPECT_EQ(test_chip.REGS[0x30], 0x71);
	ym2612_port2_w(ym, 0, 0x30);
	EXPECT_EQ(test_chip.addr_A1, 1);
	ym2612_port1_w(ym, 0, 0x55);   // ignored while bank B is latched
	EXPECT_EQ(test_chip.REGS[0x30], 0x71);
	ym2612_port3_w(ym, 0, 0x42);
	EXPECT_EQ(test_chip.REGS[0x130], 0x42);
	ym2612_port0_w(ym, 0, 0x31);
	ym2612_port3_w(ym, 0, 0x99);   // ignored unless bank B is latched
	EXPECT_EQ(test_chip.REGS[0x131], 0x00);

	// the DAC: 0x2A sets the output, 0x2B the enable bit
	ym2612_port0_w(ym, 0, 0x2a);
	ym2612_port1_w(ym, 0, 0x90);
	EXPECT_EQ(test_chip.dac_value, 0x10 << 6);
	ym2612_port1_w(ym, 0, 0x00);
	EXPECT_EQ(test_chip.dac_value, -0x80 * 64);
	ym2612_port0_w(ym, 0, 0x2b);
	ym2612_port1_w(ym, 0, 0xff);
	EXPECT_EQ(test_chip.dac_enable, 0x80);
	EXPECT_EQ(test_chip.REGS[0x2b], 0xff);
}

TEST_F(ym2612_fixture, StatusBusyAndUnmappedReads)
{
	test_chip.status = 0x03;
	EXPECT_EQ(ym2612_port0_r(ym, 0), 0x03);
	test_chip.busy_expiry_time = attotime_add(timer_current_time(run->tm), at_us(100));
	EXPECT_EQ(ym2612_port0_r(ym, 0), 0x83);
	run->run_for(ym, 50);
	EXPECT_EQ(ym2612_port0_r(ym, 0), 0x83);
	run->run_for(ym, 60);
	EXPECT_EQ(ym2612_port0_r(ym, 0), 0x03);
	EXPECT_EQ(attotime_compare(test_chip.busy_expiry_time, attotime_zero), 0);
	EXPECT_EQ(run->tm.log_text().find("read unmapped area"), std::string::npos);

	EXPECT_EQ(ym2612_port1_r(ym, 0), 0x03);
	EXPECT_EQ(ym2612_port2_r(ym, 0), 0x03);
	EXPECT_EQ(ym2612_port3_r(ym, 0), 0x03);
	char line[64];
	std::snprintf(line, sizeof(line), "YM2612 #%p:A=%d read unmapped area\n", test_chip.param, 3);
	EXPECT_NE(run->tm.log_text().find(line), std::string::npos);
}

} // namespace
