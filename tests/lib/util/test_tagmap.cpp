// Tests for the tag maps.
#include "lib/util/tagmap.h"

#include <gtest/gtest.h>

#include <string>
#include <unordered_map>
#include <utility>

namespace {

// usable where a constant is required
static_assert(tagmap_bucket(tagmap_hash("maincpu")) == 60, "bucket of a constant tag");

// The first pair of distinct three-character tags (legal tag characters) with equal hashes.
std::pair<std::string, std::string> find_colliding_pair()
{
	// 39 characters give 59319 tags. The hash of three characters is ((first * 32 + second) * 32)
	// + third, so equal hashes need a step in the second character made up by the third. "aap" and
	// "ac0" do this: 97 * 32 + 112 and 99 * 32 + 48 are both 3216.
	static const char chars[] = "abcdefghijklmnopqrstuvwxyz0123456789_.:";
	std::unordered_map<uint32_t, std::string> seen;
	for (const char *a = chars; *a; a++)
		for (const char *b = chars; *b; b++)
			for (const char *c = chars; *c; c++)
			{
				const std::string tag = { *a, *b, *c };
				// emplace leaves an existing entry alone, so on a clash the iterator points to the
				// earlier tag.
				auto [it, added] = seen.emplace(tagmap_hash(tag.c_str()), tag);
				if (!added)
					return { it->second, tag };
			}
	// An empty pair means no clash was found; callers that depend on one assert against it.
	return {};
}

struct Tagmap : ::testing::Test
{
	tagmap *map = nullptr;
	// Only the addresses matter: the map is given pointers to these ints as objects.
	int objects[4] = {};

	void SetUp() override { map = tagmap_create(); ASSERT_NE(map, nullptr); }
	void TearDown() override { tagmap_destroy(map); }
};

} // anonymous namespace

// The first character counts 32 times even when it stands alone, so "a" gives 97 * 32 = 3104
// rather than 97. Characters are signed: "\xe9t" gives -23 * 32 + 116 = -620, which is 0xfffffd94.
TEST_F(Tagmap, HashMatchesTheRulesAtRunTime)
{
	// clang-format off
	struct { const char *tag; uint32_t hash; } const cases[] = {
		{ "",                  0 },
		{ "a",                 'a' * 32 },
		{ "ma",                'm' * 32 + 'a' },                  // 3585
		{ "mai",               3585u * 32 + 'i' },
		{ "maincpu",           0x08c89a91 },                      // rotation wraps past bit 31
		{ "audiocpu",          0x0ec91d9b },
		{ "ab:cd.efghijklmno", 0x73ed0bd6 },
		{ "\xe9t",             0xfffffd94 },                      // 0xe9 counts as -23
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// copy so the compiler cannot fold the call
		std::string text(c.tag);
		EXPECT_EQ(tagmap_hash(text.c_str()), c.hash) << "tag '" << c.tag << "'";
	}
	// Hashing stops at the first zero byte.
	EXPECT_EQ(tagmap_hash("ab\0cd"), tagmap_hash("ab"));
}

TEST_F(Tagmap, AddFindReplaceAndRemove)
{
	EXPECT_EQ(tagmap_find(map, "maincpu"), nullptr);
	EXPECT_EQ(tagmap_add(map, "maincpu", &objects[0], 0), TMERR_NONE);
	EXPECT_EQ(tagmap_add(map, "audiocpu", &objects[1], 0), TMERR_NONE);

	// duplicate without replace keeps the old object; with replace takes the new one
	EXPECT_EQ(tagmap_add(map, "maincpu", &objects[2], 0), TMERR_DUPLICATE);
	EXPECT_EQ(tagmap_find(map, "maincpu"), &objects[0]);
	// The code is the same whether or not the object was replaced, so TMERR_DUPLICATE tells that
	// the tag was present, not that nothing changed.
	EXPECT_EQ(tagmap_add(map, "maincpu", &objects[2], 1), TMERR_DUPLICATE);
	EXPECT_EQ(tagmap_find(map, "maincpu"), &objects[2]);
	EXPECT_EQ(tagmap_find_hash_only(map, "maincpu"), &objects[2]);
	EXPECT_EQ(tagmap_find(map, "audiocpu"), &objects[1]);

	tagmap_remove(map, "nosuch");
	tagmap_remove(map, "maincpu");
	EXPECT_EQ(tagmap_find(map, "maincpu"), nullptr);
	EXPECT_EQ(tagmap_find(map, "audiocpu"), &objects[1]);
	// TMERR_NONE shows that the removal freed the tag for a fresh entry.
	EXPECT_EQ(tagmap_add(map, "maincpu", &objects[3], 0), TMERR_NONE);
	EXPECT_EQ(tagmap_find(map, "maincpu"), &objects[3]);
}

TEST_F(Tagmap, CollidingTagsInBothModes)
{
	const auto [first, second] = find_colliding_pair();
	// Without a real pair the checks below would prove nothing.
	ASSERT_FALSE(first.empty());
	ASSERT_NE(first, second);
	ASSERT_EQ(tagmap_hash(first.c_str()), tagmap_hash(second.c_str()));

	// plain mode stores both; the newer one is found first by hash
	EXPECT_EQ(tagmap_add(map, first.c_str(), &objects[0], 0), TMERR_NONE);
	EXPECT_EQ(tagmap_add(map, second.c_str(), &objects[1], 0), TMERR_NONE);
	EXPECT_EQ(tagmap_find(map, first.c_str()), &objects[0]);
	EXPECT_EQ(tagmap_find(map, second.c_str()), &objects[1]);
	// The text is not compared here, so asking for the first tag returns the object of the second,
	// which was added later.
	EXPECT_EQ(tagmap_find_hash_only(map, first.c_str()), &objects[1]);
	tagmap_remove(map, second.c_str());
	// With its own entry gone, the second tag still reaches the first one's entry through the
	// shared hash.
	EXPECT_EQ(tagmap_find_hash_only(map, second.c_str()), &objects[0]);

	// unique-hash mode refuses the second tag; replace swaps the present entry's object
	tagmap_reset(map);
	EXPECT_EQ(tagmap_add_unique_hash(map, first.c_str(), &objects[0], 0), TMERR_NONE);
	EXPECT_EQ(tagmap_add_unique_hash(map, second.c_str(), &objects[1], 0), TMERR_DUPLICATE);
	// tagmap_find compares the text as well, so the refused tag is not found through the entry
	// that has its hash.
	EXPECT_EQ(tagmap_find(map, second.c_str()), nullptr);
	EXPECT_EQ(tagmap_find_hash_only(map, first.c_str()), &objects[0]);
	EXPECT_EQ(tagmap_add_unique_hash(map, second.c_str(), &objects[2], 1), TMERR_DUPLICATE);
	// The replacement changes the object and keeps the entry's tag, so the object passed with the
	// second tag is found under the first.
	EXPECT_EQ(tagmap_find(map, first.c_str()), &objects[2]);
	EXPECT_EQ(tagmap_add_unique_hash(map, first.c_str(), &objects[3], 0), TMERR_DUPLICATE);
}

TEST_F(Tagmap, RemoveObjectTakesOnlyTheFirstEntryInBucketOrder)
{
	// "a" is in bucket 0, "maincpu" in bucket 60: bucket order, not insertion order
	ASSERT_LT(tagmap_bucket(tagmap_hash("a")), tagmap_bucket(tagmap_hash("maincpu")));
	// Added before "a" although its bucket comes later, so the two possible orders of removal can
	// be told apart.
	EXPECT_EQ(tagmap_add(map, "maincpu", &objects[0], 0), TMERR_NONE);
	EXPECT_EQ(tagmap_add(map, "a", &objects[0], 0), TMERR_NONE);
	EXPECT_EQ(tagmap_add(map, "audiocpu", &objects[1], 0), TMERR_NONE);

	tagmap_remove_object(map, &objects[0]);
	EXPECT_EQ(tagmap_find(map, "a"), nullptr);
	// One call removes one entry, even when the object is stored under several tags.
	EXPECT_EQ(tagmap_find(map, "maincpu"), &objects[0]);
	tagmap_remove_object(map, &objects[0]);
	EXPECT_EQ(tagmap_find(map, "maincpu"), nullptr);
	tagmap_remove_object(map, &objects[0]);                   // none left: no effect
	EXPECT_EQ(tagmap_find(map, "audiocpu"), &objects[1]);

	// within one bucket the newest entry comes first
	const auto [first, second] = find_colliding_pair();
	EXPECT_EQ(tagmap_add(map, first.c_str(), &objects[2], 0), TMERR_NONE);
	EXPECT_EQ(tagmap_add(map, second.c_str(), &objects[2], 0), TMERR_NONE);
	tagmap_remove_object(map, &objects[2]);
	// Both tags share a bucket. The later entry went first, so the earlier one remains.
	EXPECT_EQ(tagmap_find(map, first.c_str()), &objects[2]);
	EXPECT_EQ(tagmap_find(map, second.c_str()), nullptr);
}

TEST_F(Tagmap, EmbeddedZeroFilledMapResetsAndStaysUsable)
{
	// Zero filling is all the setup this map gets; tagmap_create is not involved. The ints on
	// either side would show a write beyond the map.
	struct owner { int before; tagmap map; int after; } o = {};
	int obj = 0;
	for (int i = 0; i < 300; i++)
	{
		const std::string tag = "dev" + std::to_string(i);
		// In this mode TMERR_NONE also means that no earlier tag had the same hash.
		ASSERT_EQ(tagmap_add_unique_hash(&o.map, tag.c_str(), &obj, 0), TMERR_NONE) << tag;
	}
	EXPECT_EQ(tagmap_find_hash_only(&o.map, "dev299"), &obj);
	tagmap_reset(&o.map);
	for (tagmap_entry *head : o.map.table)
		EXPECT_EQ(head, nullptr);
	EXPECT_EQ(tagmap_find(&o.map, "dev0"), nullptr);
	EXPECT_EQ(tagmap_add(&o.map, "dev0", &obj, 0), TMERR_NONE);
	EXPECT_EQ(tagmap_find(&o.map, "dev0"), &obj);
	// The map is part of a local struct, so its last entry is released by a reset instead of
	// tagmap_destroy.
	tagmap_reset(&o.map);
	EXPECT_EQ(o.before, 0);
	EXPECT_EQ(o.after, 0);
}
