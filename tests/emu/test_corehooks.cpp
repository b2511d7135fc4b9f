// The driver list of the core's hooks record: empty until one is
// registered, and a newly registered list never meets lookup-cache entries
// that index the one before it.
#include "emu/corehooks.h"
#include "emu/driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Restores the program's list after each test.
struct CoreHooksList : ::testing::Test
{
	const game_driver *const *saved = corehooks.driver_list;
	void TearDown() override { corehooks_set_driver_list(saved); }
};

// Records that only their names are read of.
struct named_drivers
{
	std::vector<std::string> names;
	std::vector<game_driver> drivers;
	std::vector<const game_driver *> list;

	explicit named_drivers(int count)
	{
		for (int i = 0; i < count; i++)
			names.push_back("sys" + std::to_string(i));
		drivers.resize(size_t(count));
		for (int i = 0; i < count; i++)
		{
			drivers[size_t(i)].name = names[size_t(i)].c_str();
			drivers[size_t(i)].parent = "0";
			list.push_back(&drivers[size_t(i)]);
		}
		list.push_back(nullptr);
	}
};

TEST_F(CoreHooksList, EmptyWithoutAList)
{
	corehooks_set_driver_list(nullptr);
	ASSERT_NE(corehooks_driver_list(), nullptr);
	EXPECT_EQ(corehooks_driver_list()[0], nullptr);
	EXPECT_EQ(driver_list_get_count(corehooks_driver_list()), 0);
	EXPECT_EQ(driver_find_by_name("parentsys"), nullptr);
	const game_driver *matches[2] = { driver_list[0], driver_list[0] };
	driver_list_get_approx_matches(corehooks_driver_list(), "parentsys", 2, matches);
	EXPECT_EQ(matches[0], nullptr);
	EXPECT_EQ(matches[1], nullptr);
}

TEST_F(CoreHooksList, NewListEmptiesTheLookupCache)
{
	named_drivers big(12), small(1);
	corehooks_set_driver_list(big.list.data());
	for (int i = 0; i < 12; i++)
		ASSERT_EQ(driver_find_by_name(big.names[size_t(i)].c_str()), &big.drivers[size_t(i)]);
	ASSERT_EQ(driver_lookup_cache()[0], 11);

	corehooks_set_driver_list(small.list.data());
	for (int slot = 0; slot < DRIVER_LOOKUP_CACHE_SIZE; slot++)
		EXPECT_EQ(driver_lookup_cache()[slot], 0) << slot;
	EXPECT_EQ(driver_find_by_name("sys11"), nullptr);
	EXPECT_EQ(driver_find_by_name("SYS0"), &small.drivers[0]);
}

} // namespace
