// The RAM-size device.
#include "mediatest.h"

#include "drux/devices/druxram.h"
#include "emu/mconfig.h"

#include <gtest/gtest.h>

namespace {

TEST(DruxRam, SizeTexts)
{
	// Text that cannot be read gives 0, so 0 is never a usable size. "4096M" would be 4096 *
	// 1048576 = 4294967296, one more than a uint32_t can hold, and is refused rather than wrapped
	// or cut short.
	static const struct { const char *text; uint32_t size; } cases[] =
	{
		{ "64k", 65536 }, { "64K", 65536 }, { "1M", 1048576 }, { "2m", 2097152 }, { "512", 512 },
		{ "64x", 0 }, { "k", 0 }, { "", 0 }, { "0", 0 }, { "-1k", 0 }, { "4096M", 0 },
	};
	for (const auto &c : cases)
		EXPECT_EQ(druxram_parse_string(c.text), c.size) << c.text;
	EXPECT_EQ(druxram_parse_string(nullptr), 0u);
}

MCONFIG_START(ram_config_tokens)
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("16k")
	MCONFIG_RAM_EXTRA_OPTIONS("32k,64k")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
	MCONFIG_RAM_ADD("videoram")
	MCONFIG_RAM_DEFAULT_SIZE("2k")
MCONFIG_END

TEST(DruxRam, SizeFromTheOptionForTheStandardDeviceOnly)
{
	media_env env;
	// The 64K given here has to win over the configured default of 16k, while "videoram" stays at
	// its own 2k, 2048 bytes.
	env.set("ramsize", "64K");
	test_machine machine(ram_config_tokens);
	machine.start();
	running_device *ram = machine.device(RAM_DEFAULT_TAG);
	EXPECT_EQ(druxram_get_size(ram), 65536u);
	EXPECT_EQ(druxram_get_ptr(ram)[65535], 0xcd);   // filled with the configured value
	running_device *video = machine.device("videoram");
	EXPECT_EQ(druxram_get_size(video), 2048u);
	// No default value is configured for this device, so its memory is expected to be zeroed.
	EXPECT_EQ(druxram_get_ptr(video)[0], 0x00);
}

TEST(DruxRam, ValidityNamesTheValidSizes)
{
	media_env env;
	static const game_driver driver = { "src/drux/drivers/ramsys.c", "0", "ramsys", "RAM System", "2000", "Test",
	                                    ram_config_tokens, nullptr, nullptr, nullptr, nullptr, 0 };
	_machine_config *config = machine_config_build(ram_config_tokens);
	const device_config *device = config->devicelist.head;
	// An empty message stands for a check that passes. 48k is a proper size missing from the list,
	// so the message names the valid ones; 48q is no size at all, and the message ends without
	// them.
	static const struct { const char *system, *ramsize, *message; } cases[] =
	{
		{ "ramsys", "32k", "" },
		{ "ramsys", "48k", "src/drux/drivers/ramsys.c: 'ramsys' cannot recognize the RAM option 48k (valid options are 16k,32k,64k).\n" },
		{ "other", "48k", "" },   // only the system named is held to its sizes
		{ "ramsys", "48q", "src/drux/drivers/ramsys.c: 'ramsys' cannot recognize the RAM option 48q\n" },
	};
	for (const auto &c : cases)
	{
		env.set("<UNADORNED0>", c.system);
		env.set("ramsize", c.ramsize);
		// Made anew for each case, so that one case's message is not counted in the next.
		channel_capture out(OUTPUT_CHANNEL_ERROR);
		EXPECT_EQ(druxram_validity_check(&driver, device), c.message[0] != 0 ? 1 : 0) << c.ramsize;
		EXPECT_EQ(out.text(), c.message);
	}
	global_pool_free_object(config);
}

} // namespace
