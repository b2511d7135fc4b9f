// Driver lookup: the cache, parents, penalties and approximate matches.
#include "testdrivers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// The lookup cache is global state that outlives a test, so it is reset before each one. Without
// that, drivers found by an earlier test would still fill the slots whose exact contents are
// checked here.
struct DriverLookup : ::testing::Test
{
	void SetUp() override { driver_lookup_cache_reset(); }
	// Cache slots hold positions in driver_list, while lookups return pointers, so this converts
	// one to the other. It compares addresses, not names.
	static int index_of(const game_driver *drv)
	{
		for (int i = 0; driver_list[i] != nullptr; i++)
			if (driver_list[i] == drv)
				return i;
		// -1 can't be mistaken for a list position.
		return -1;
	}
};

TEST_F(DriverLookup, FindsCaseInsensitivelyAndUpdatesCache)
{
	EXPECT_EQ(driver_find_by_name("parentsys"), &driver_parentsys);
	EXPECT_EQ(driver_lookup_cache()[0], 0);

	EXPECT_EQ(driver_find_by_name("CLONEB"), &driver_cloneb);
	EXPECT_EQ(driver_find_by_name("nvramSYS"), &driver_nvramsys);
	// The pointer is fetched once and read again after a further lookup, which works because
	// lookups change the array in place.
	const int *cache = driver_lookup_cache();
	// Newest comes first: after parentsys, cloneb and nvramsys the slots read nvramsys, cloneb,
	// parentsys, the last being entry 0 of the list.
	EXPECT_EQ(cache[0], index_of(&driver_nvramsys));
	EXPECT_EQ(cache[1], index_of(&driver_cloneb));
	EXPECT_EQ(cache[2], 0);

	// A hit in slot 1 swaps only slots 0 and 1.
	EXPECT_EQ(driver_find_by_name("cloneb"), &driver_cloneb);
	EXPECT_EQ(cache[0], index_of(&driver_cloneb));
	EXPECT_EQ(cache[1], index_of(&driver_nvramsys));
	EXPECT_EQ(cache[2], 0);
}

TEST_F(DriverLookup, UnknownNameLeavesCacheAlone)
{
	driver_find_by_name("biosgame");
	int before[DRIVER_LOOKUP_CACHE_SIZE];
	// The pointer leads to the live array, so a copy is needed; comparing through the pointer
	// alone would compare the cache with itself.
	std::memcpy(before, driver_lookup_cache(), sizeof(before));
	EXPECT_EQ(driver_find_by_name("nosuchsys"), nullptr);
	EXPECT_EQ(driver_find_by_name(nullptr), nullptr);
	EXPECT_EQ(0, std::memcmp(before, driver_lookup_cache(), sizeof(before)));
}

TEST_F(DriverLookup, CacheDropsOldestAfterTenFinds)
{
	// Find every system, then again in reverse; every slot stays a valid
	// index and the newest is in front.
	const int count = driver_list_get_count(driver_list);
	// Round 0 runs up from entry 0 and round 1 runs back down. With 15 drivers the final step is
	// 15 - 1 - 14 = 0, which is why slot 0 must hold 0 afterwards.
	for (int round = 0; round < 2; round++)
		for (int i = 0; i < count; i++)
			driver_find_by_name(driver_list[round ? count - 1 - i : i]->name);
	const int *cache = driver_lookup_cache();
	EXPECT_EQ(cache[0], 0);
	for (int slot = 0; slot < DRIVER_LOOKUP_CACHE_SIZE; slot++)
		EXPECT_LT(cache[slot], driver_list_get_count(driver_list));
}

TEST_F(DriverLookup, ParentsAndCompatibleSystems)
{
	EXPECT_EQ(driver_get_parent(&driver_parentsys), nullptr);     // "0"
	EXPECT_EQ(driver_get_parent(&driver_clonea), &driver_parentsys);
	EXPECT_EQ(driver_get_parent(&driver_biosgame), &driver_biosroot);

	// The parent "gone" names no listed driver, which must give null just as the "0" of parentsys
	// does.
	static const game_driver orphan = { "x.c", "gone", "orphan", "Orphan", "", "", nullptr, nullptr, nullptr, nullptr, "0", 0 };
	EXPECT_EQ(driver_get_parent(&orphan), nullptr);
	EXPECT_EQ(driver_get_parent_or_compatible(&orphan), nullptr);   // compatible "0"

	EXPECT_EQ(driver_get_parent_or_compatible(&driver_biosgame), &driver_biosroot);
	// With parent "0" there is no parent to return, so the compatible name decides the result.
	static const game_driver compat = { "x.c", "0", "compat", "Compat", "", "", nullptr, nullptr, nullptr, nullptr, "cloneb", 0 };
	EXPECT_EQ(driver_get_parent_or_compatible(&compat), &driver_cloneb);
	EXPECT_EQ(driver_list_get_count(driver_list), 15);
}

TEST(DriverPenalty, Table)
{
	// The rows fit one rule: 0 for an equal name in any case, otherwise 1, plus 1 for each run of
	// foreign characters before the source is used up, plus 1 for each source character left over.
	// So "axbxc" costs 1 + 2 = 3 and "" costs 1 + 3 = 4.
	static const struct { const char *target; int penalty; } cases[] =
	{
		{ "abc", 0 }, { "ABCD", 1 }, { "xabc", 2 }, { "axbc", 2 }, { "axbxc", 3 }, { "ab", 2 }, { "", 4 },
	};
	for (const auto &c : cases)
		EXPECT_EQ(driver_penalty_compare("abc", c.target), c.penalty) << c.target;
}

TEST(DriverApprox, RanksByPenaltyAndSkipsHidden)
{
	const game_driver *matches[3];
	driver_list_get_approx_matches(driver_list, "clone", 3, matches);
	EXPECT_EQ(matches[0], &driver_clonea);      // equal penalties keep list order
	EXPECT_EQ(matches[1], &driver_cloneb);

	const game_driver *all[12];
	driver_list_get_approx_matches(driver_list, "hiddensys", 12, all);
	// Its own name would be a perfect match and take slot 0, so its absence shows that hidden
	// systems are dropped whatever their penalty.
	EXPECT_NE(all[0], &driver_hiddensys);
	for (const game_driver *drv : all)
		EXPECT_NE(drv, &driver_hiddensys);
	EXPECT_NE(all[10], nullptr);
	EXPECT_EQ(all[11], nullptr);                // eleven visible systems
}

TEST(DriverApprox, RandomPickUsesVisibleSystemsAndSurvivesEmptyList)
{
	// Thirteen slots are more than the eleven candidates. An empty name fills the surplus with
	// repeats, where the named search above pads with null.
	const game_driver *picks[13];
	driver_list_get_approx_matches(driver_list, "", 13, picks);
	for (const game_driver *drv : picks)
	{
		ASSERT_NE(drv, nullptr);
		EXPECT_EQ(drv->flags & GAME_NO_STANDALONE, 0u);
	}
	EXPECT_EQ(picks[0], picks[11]);             // wraps around the eleven

	static const game_driver *const empty[] = { nullptr };
	static const game_driver *const onlyhidden[] = { &driver_hiddensys, nullptr };
	for (const game_driver *const *list : { empty, onlyhidden })
	{
		// The slots start non-null, so finding null afterwards proves that the call wrote both of
		// them even with no candidate to pick from.
		const game_driver *out[2] = { &driver_parentsys, &driver_parentsys };
		driver_list_get_approx_matches(list, nullptr, 2, out);
		EXPECT_EQ(out[0], nullptr);
		EXPECT_EQ(out[1], nullptr);
	}
}

} // namespace
