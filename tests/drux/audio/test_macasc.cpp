// The ASC glue: its register file, and the first 512 bytes of its sample
// area played on both DACs at the last byte of the first half.
#include "drux/drivers/mac.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/sound/dmadac.h"
#include "soundtest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

MCONFIG_START(asc_config)
	MCONFIG_DRIVER_DATA(mac_state::alloc)
	MCONFIG_SOUND_ADD("ascal", SOUND_DMADAC, 0)
	MCONFIG_SOUND_ADD("ascar", SOUND_DMADAC, 0)
MCONFIG_END

struct MacAsc : ::testing::Test
{
	scoped_options opts{ sound_test_options };
	test_machine tm{ asc_config };
	address_space space{};
	mac_state *mac = nullptr;
	running_device *dacs[2] = {};

	void SetUp() override
	{
		tm.start_with_streams();
		mac_asc_start(tm);
		tm.reset();
		space.machine = tm;
		mac = mac_get_state(tm);
		dacs[0] = tm.device("ascal");
		dacs[1] = tm.device("ascar");
	}
	// Runs to the end of sample n at 44,510 Hz.
	void run_to(int n) { tm.run_until(attotime_make(0, (ATTOSECONDS_PER_SECOND / 44510) * n)); }
};

std::vector<int> ramp(int from, int count)
{
	std::vector<int> v;
	for (int i = from; i < from + count; i++)
		v.push_back(int16_t(uint16_t((i & 0xff) << 8)));
	return v;
}

TEST_F(MacAsc, TheLastByteOfTheFirstHalfPlaysTheFirst512)
{
	// a mode write of 1 leaves the DACs off
	mac_asc_w(&space, 0x801, 1);
	for (int i = 0; i < 0x800; i++)
		mac_asc_w(&space, offs_t(i), uint8_t(i));
	mac_asc_w(&space, 0x7ff, 0x99);
	mac_asc_w(&space, 0x801, 2);
	mac_asc_w(&space, 0x7ff, 0x99);
	run_to(600);
	size_t heard = 0;
	for (running_device *dac : dacs)
	{
		const std::vector<int> got = new_samples(dac);
		heard = got.size();
		ASSERT_GE(got.size(), 520u);
		EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + 512), ramp(0, 512)) << "0x80-0xFF are negative";
		EXPECT_EQ(got[512], 0) << "nothing past the first 512";
	}
	EXPECT_EQ(mac_asc_r(&space, 0x7ff), 0x99);
	EXPECT_EQ(mac_asc_r(&space, 0), 0) << "offset 0 always reads 0";
	EXPECT_EQ(mac_asc_r(&space, 0x123), 0x23);
	// 0 turns them off and empties them
	mac_asc_w(&space, 0x7ff, 0x99);
	mac_asc_w(&space, 0x801, 0);
	run_to(1200);
	const std::vector<int> after = new_samples(dacs[0]);   // from the start again
	ASSERT_GT(after.size(), heard + 500);
	EXPECT_EQ(std::vector<int>(after.begin() + long(heard), after.end()), std::vector<int>(after.size() - heard, 0));
}

// The DACs are known from the start: a play before any mode write reaches them.
TEST_F(MacAsc, APlayBeforeTheModeWriteFindsTheDacs)
{
	EXPECT_EQ(mac->asc_dac[0], dacs[0]);
	EXPECT_EQ(mac->asc_dac[1], dacs[1]);
	dmadac_set_frequency(dacs, 2, 44510);
	dmadac_enable(dacs, 2, 1);
	mac_asc_w(&space, 0x100, 0x40);
	mac_asc_w(&space, 0x7ff, 0);
	run_to(600);
	const std::vector<int> got = new_samples(dacs[1]);
	ASSERT_GT(got.size(), 0x100u);
	EXPECT_EQ(got[0x100], 0x4000);
}

} // namespace
