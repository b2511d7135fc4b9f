// The sound latches: deferred writes that land when the scheduler services
// timers, the overwrite warning, byte and
// word views, the cleared value and the save-state entries.
#include "emu/audio/generic.h"

#include "emu/addrmap.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/state.h"
#include "testcpu.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// clang-format off
ADDRESS_MAP_START(latch_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00, 0xef) AM_RAM
	AM_RANGE(0xf0, 0xf0) AM_READWRITE(soundlatch_r, soundlatch_w)
	AM_RANGE(0xf1, 0xf1) AM_READWRITE(soundlatch2_r, soundlatch2_w)
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(latch_config)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, latch_map)
MCONFIG_END

struct latch_fixture : ::testing::Test
{
	test_machine tm{ latch_config };
	address_space *space = nullptr;

	void SetUp() override
	{
		tm.start_with_sound();
		space = device_get_space(tm.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	}
	// Closes registration and parks the CPU, so that it reads no latch.
	void start()
	{
		tm.reset();
		const uint8_t halt[] = { 0x02 };
		testcpu_load(tm.device("maincpu"), halt, sizeof(halt));
	}
	// Lets the scheduler service the deferred stores.
	void settle() { tm.run_until(attotime_add(tm.now(), attotime_make(0, ATTOSECONDS_PER_SECOND / 1000))); }
};

TEST_F(latch_fixture, AWriteLandsWhenTimersAreServiced)
{
	start();
	soundlatch_w(space, 0, 0x12);
	EXPECT_EQ(soundlatch_r(space, 0), 0x00);   // still the old value
	settle();
	EXPECT_EQ(soundlatch_r(space, 0), 0x12);
	EXPECT_EQ(soundlatch2_r(space, 0), 0x00);
}

// Overwriting a value nobody has read is logged, unless the value stays.
TEST_F(latch_fixture, OverwritingAnUnreadLatchIsLogged)
{
	start();
	// clang-format off
	const struct { int latch; int value; bool read_after; const char *logged; } steps[] = {
		{ 0, 0x12, false, "Warning: sound latch 0 written before being read. Previous: 00, new: 12\n" },
		{ 0, 0x34, false, "Warning: sound latch 0 written before being read. Previous: 12, new: 34\n" },
		{ 0, 0x34, true, "" },
		{ 0, 0x56, false, "" },
		{ 3, 0x00, false, "" },
		{ 3, 0x9a, false, "Warning: sound latch 3 written before being read. Previous: 00, new: 9a\n" },
	};
	// clang-format on
	for (const auto &s : steps)
	{
		SCOPED_TRACE(std::to_string(s.latch) + ": " + std::to_string(s.value));
		tm.clear_log();
		if (s.latch == 0)
			soundlatch_w(space, 0, uint8_t(s.value));
		else
			soundlatch4_w(space, 0, uint8_t(s.value));
		settle();
		std::string log = tm.log_text();
		EXPECT_EQ(log.find("Warning") == std::string::npos ? "" : log.substr(log.find("Warning")), s.logged);
		if (s.read_after)
		{
			EXPECT_EQ(soundlatch_r(space, 0), s.value);
		}
	}
	EXPECT_EQ(soundlatch4_word_r(space, 0, 0xffff), 0x9a);
}

TEST_F(latch_fixture, WordsAndBytesShareALatch)
{
	start();
	soundlatch2_word_w(space, 7, 0x1234, 0x00ff);   // offset and mask are ignored
	settle();
	EXPECT_EQ(soundlatch2_r(space, 3), 0x34);
	EXPECT_EQ(soundlatch2_word_r(space, 0, 0), 0x1234);
	soundlatch3_w(space, 0, 0xab);
	settle();
	EXPECT_EQ(soundlatch3_word_r(space, 0, 0), 0x00ab);
}

TEST_F(latch_fixture, ClearsStoreTheClearedValue)
{
	soundlatch_setclearedvalue(tm, 0xff);
	start();
	soundlatch_w(space, 0, 0x42);
	settle();
	soundlatch_clear_w(space, 0, 0x00);
	EXPECT_EQ(soundlatch_r(space, 0), 0xff);
	soundlatch4_clear_w(space, 0, 0x00);
	EXPECT_EQ(soundlatch4_word_r(space, 0, 0), 0xff);
	expect_fatal([&] { soundlatch_setclearedvalue(tm, 0); },
	             "Fatal error: Can only call soundlatch_setclearedvalue at init time! (src/emu/audio/generic:");

	std::vector<std::string> keys;
	uint32_t size, count;
	for (int i = 0; const char *key = state_get_indexed_entry(tm, i, nullptr, &size, &count); i++)
		if (std::string(key).find("state->latch") != std::string::npos)
			keys.push_back(std::string(key) + " " + std::to_string(size) + "x" + std::to_string(count));
	EXPECT_EQ(keys, (std::vector<std::string>{ "globals/0/state->latch_read 1x4", "globals/0/state->latched_value 2x4" }));
}

} // namespace
