// LMC1992: serial words clocked in most significant bit first, the chip
// address check, and the edges that apply or ignore a word.
#include "drux/audio/lmc1992.h"

#include "emu/mconfig.h"
#include "soundtest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

namespace {

MCONFIG_START(lmc_config)
	MCONFIG_DEVICE_ADD("lmc", LMC1992, 0)
MCONFIG_END

struct lmc_fixture : ::testing::Test
{
	scoped_options opts{ sound_test_options };
	test_machine tm{ lmc_config };
	running_device *lmc = nullptr;

	void SetUp() override
	{
		tm.start_with_streams().reset();
		lmc = tm.device("lmc");
	}
	// The bits of word, most significant first, between enable low and high.
	void send(uint16_t word, bool raise_enable = true)
	{
		lmc1992_enable_w(lmc, 0);
		for (int bit = 15; bit >= 0; bit--)
		{
			lmc1992_data_w(lmc, (word >> bit) & 1);
			lmc1992_clock_w(lmc, 0);
			lmc1992_clock_w(lmc, 1);
		}
		lmc1992_clock_w(lmc, 0);
		if (raise_enable)
			lmc1992_enable_w(lmc, 1);
	}
	static uint16_t word(int address, int function, int value)
	{
		return uint16_t(address << 14 | function << 11 | value << 5 | 0x15);   // low bits: don't care
	}
};

TEST_F(lmc_fixture, EachFunctionSetsItsField)
{
	for (int f = 0; f < 8; f++)
	{
		send(word(2, f, 0x20 + f));
		for (int g = 0; g < 8; g++)
			EXPECT_EQ(lmc1992_setting_value(lmc, lmc1992_setting(g)), g <= f ? 0x20 + g : 0) << f << " " << g;
	}
	EXPECT_EQ(saved_value<int32_t>(tm, "LMC1992/lmc/0/lmc1992->volume"), 0x23);
	EXPECT_EQ(saved_value<uint16_t>(tm, "LMC1992/lmc/0/lmc1992->si"), word(2, 7, 0x27));
}

TEST_F(lmc_fixture, WordsThatMustChangeNothing)
{
	send(word(2, 3, 0x28));
	// another chip address
	for (int address : { 0, 1, 3 })
		send(word(address, 3, 0x11));
	EXPECT_EQ(lmc1992_setting_value(lmc, LMC1992_VOLUME), 0x28);
	// clock edges while enable is high do not shift
	send(word(2, 1, 0x05));
	for (int i = 0; i < 8; i++)
	{
		lmc1992_data_w(lmc, 1);
		lmc1992_clock_w(lmc, 1);
		lmc1992_clock_w(lmc, 0);
	}
	EXPECT_EQ(saved_value<uint16_t>(tm, "LMC1992/lmc/0/lmc1992->si"), word(2, 1, 0x05));
	// holding enable high applies nothing again, and only a rising edge applies
	lmc1992_enable_w(lmc, 1);
	send(word(2, 1, 0x06), false);
	EXPECT_EQ(lmc1992_setting_value(lmc, LMC1992_BASS), 0x05);
	lmc1992_enable_w(lmc, 0);
	EXPECT_EQ(lmc1992_setting_value(lmc, LMC1992_BASS), 0x05);
	lmc1992_enable_w(lmc, 1);
	EXPECT_EQ(lmc1992_setting_value(lmc, LMC1992_BASS), 0x06);
}

} // anonymous namespace
