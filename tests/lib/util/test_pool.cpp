// Tests for the object pools.
#include "lib/util/pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Drives the object pool with small heap ints called things, whose destructor logs their ids. The
// fixture creates a pool with a recording callback and registers the thing type, so a test adds
// objects, clears, removes or iterates, and then compares the two shared vectors with what it
// expects. Both vectors are globals that outlive a fixture, so SetUp must empty them before a test
// starts. TearDown frees whatever the pool still tracks.
constexpr object_type OBJTYPE_THING = object_type_code('t', 'h', 'n', 'g');

std::vector<std::string> messages;
std::vector<int> destroyed;             // ids of things, in destruction order

// Stores a std::string copy, so the text can be compared after the pool call has returned.
void record_message(const char *message) { messages.push_back(message); }

// A "thing" is a heap int holding its id.
void thing_destruct(void *object, size_t size)
{
	// The size is the one given when the object was added; add_thing passes sizeof(int).
	EXPECT_EQ(size, sizeof(int));
	// The id must be read before the memory is freed.
	destroyed.push_back(*static_cast<int *>(object));
	std::free(object);
}

// Uses malloc to match the free in thing_destruct. The caller owns the int until the pool accepts
// it.
int *new_thing(int id)
{
	int *thing = static_cast<int *>(std::malloc(sizeof(int)));
	*thing = id;
	return thing;
}

struct Pool : ::testing::Test
{
	object_pool *pool = nullptr;

	void SetUp() override
	{
		messages.clear();
		destroyed.clear();
		pool = pool_create(record_message);
		ASSERT_NE(pool, nullptr);
		// Must come before add_thing, because a pool refuses objects of a type it does not know.
		pool_type_register(pool, OBJTYPE_THING, "Thing", thing_destruct);
	}
	void TearDown() override { pool_free(pool); }

	int *add_thing(int id)
	{
		// The id doubles as the caller's line number. The result is the object itself, or null
		// when the pool refuses it.
		return static_cast<int *>(pool_object_add(pool, OBJTYPE_THING, new_thing(id), sizeof(int), "thing.c", id));
	}
};

} // anonymous namespace

TEST_F(Pool, ClearAndFreeDestroyNewestFirst)
{
	for (int id = 1; id <= 3; id++)
		ASSERT_NE(add_thing(id), nullptr);
	pool_clear(pool);
	EXPECT_EQ(destroyed, (std::vector<int>{ 3, 2, 1 }));

	// empty now: a second clear destroys nothing, and the pool still works
	destroyed.clear();
	pool_clear(pool);
	EXPECT_TRUE(destroyed.empty());
	int *thing = add_thing(7);
	ASSERT_NE(thing, nullptr);
	EXPECT_TRUE(pool_object_exists(pool, OBJTYPE_THING, thing));
	add_thing(8);
	pool_free(pool);
	// Keeps TearDown from freeing the same pool a second time.
	pool = nullptr;
	EXPECT_EQ(destroyed, (std::vector<int>{ 8, 7 }));
	EXPECT_TRUE(messages.empty());
}

TEST_F(Pool, RefusedAdditionsAreReportedAndNotTracked)
{
	int *orphan = new_thing(99);
	EXPECT_EQ(pool_object_add(pool, object_type_code('n', 'o', 'p', 'e'), orphan, 12, "drv.c", 42), nullptr);
	// Type 0 matches an object of any type, so this shows the orphan is not tracked at all.
	EXPECT_FALSE(pool_object_exists(pool, 0, orphan));
	EXPECT_EQ(pool_object_add(pool, OBJTYPE_THING, nullptr, 34, "drv.c", 43), nullptr);
	// The messages name the caller's file and line and repeat the size passed in, here 12 and 34.
	EXPECT_EQ(messages, (std::vector<std::string>{
		"pool_object_add (via drv.c:42): Attempted to add object of unknown type with size 12",
		"pool_object_add (via drv.c:43): Attempted to add a NULL object of size 34" }));

	pool_clear(pool);
	EXPECT_TRUE(destroyed.empty());

	// without a callback the refusal is silent
	object_pool *quiet = pool_create(nullptr);
	ASSERT_NE(quiet, nullptr);
	// Types are registered per pool: the fixture's pool knows this type, the new one does not and
	// refuses it.
	EXPECT_EQ(pool_object_add(quiet, OBJTYPE_THING, orphan, 4, "drv.c", 1), nullptr);
	pool_free(quiet);
	// A refused object stays with the caller, so the test frees it itself.
	std::free(orphan);
}

// Checks lookup by address and type, then both forms of removal. An address 16 bytes into a block
// does not count as the block; the start address has to match.
TEST_F(Pool, ExistsAndRemove)
{
	int *thing = add_thing(1);
	void *block = pool_malloc(pool, 32, "a.c", 1);
	ASSERT_NE(block, nullptr);

	// clang-format off
	struct { void *object; object_type type; int expected; } const cases[] = {
		{ thing, 0,              1 },
		{ thing, OBJTYPE_THING,  1 },
		{ thing, OBJTYPE_MEMORY, 0 },
		{ block, 0,              1 },
		{ block, OBJTYPE_MEMORY, 1 },
		{ block, OBJTYPE_THING,  0 },
		{ static_cast<char *>(block) + 16, 0, 0 },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(pool_object_exists(pool, c.type, c.object), c.expected);

	// without the flag the object is only untracked; with it, destroyed
	pool_object_remove(pool, thing, 0);
	EXPECT_FALSE(pool_object_exists(pool, 0, thing));
	EXPECT_TRUE(destroyed.empty());
	pool_object_remove(pool, thing, 1);                       // no longer tracked: nothing
	EXPECT_TRUE(destroyed.empty());
	// Works because the plain removal left the int intact, so the same pointer can be tracked
	// again.
	ASSERT_EQ(pool_object_add(pool, OBJTYPE_THING, thing, sizeof(int), "a.c", 2), thing);
	pool_object_remove(pool, thing, 1);
	EXPECT_EQ(destroyed, (std::vector<int>{ 1 }));
	EXPECT_TRUE(pool_object_exists(pool, OBJTYPE_MEMORY, block));
}

TEST_F(Pool, ReallocAndStrdup)
{
	// null block: a new tracked block
	auto *block = static_cast<char *>(pool_realloc(pool, nullptr, 10, "r.c", 1));
	ASSERT_NE(block, nullptr);
	EXPECT_TRUE(pool_object_exists(pool, OBJTYPE_MEMORY, block));
	// Ten bytes: nine digits and the terminator, which the string comparison after the resize
	// relies on.
	std::memcpy(block, "012345678", 10);

	// growing keeps the contents and tracks the new address only
	auto *grown = static_cast<char *>(pool_realloc(pool, block, 100000, "r.c", 2));
	ASSERT_NE(grown, nullptr);
	EXPECT_STREQ(grown, "012345678");
	EXPECT_TRUE(pool_object_exists(pool, OBJTYPE_MEMORY, grown));
	// A resize may stay in place. Then the old address is also the new one and is rightly still
	// tracked.
	if (grown != block)
	{
		EXPECT_FALSE(pool_object_exists(pool, 0, block));
	}

	size_t size = 0;
	object_pool_iterator *iter = pool_iterate_begin(pool, 0);
	ASSERT_NE(iter, nullptr);
	// Output pointers that are not wanted may be null. One entry of 100000 bytes and then the end
	// proves that the 10-byte entry did not linger.
	EXPECT_EQ(pool_iterate_next(iter, nullptr, &size, nullptr), 1);
	EXPECT_EQ(size, 100000u);
	EXPECT_EQ(pool_iterate_next(iter, nullptr, nullptr, nullptr), 0);
	pool_iterate_end(iter);

	// size 0 frees and untracks; of null it does nothing
	EXPECT_EQ(pool_realloc(pool, grown, 0, "r.c", 3), nullptr);
	EXPECT_FALSE(pool_object_exists(pool, 0, grown));
	EXPECT_EQ(pool_realloc(pool, nullptr, 0, "r.c", 4), nullptr);

	char *copy = pool_strdup(pool, "maincpu", "r.c", 5);
	ASSERT_NE(copy, nullptr);
	EXPECT_STREQ(copy, "maincpu");
	EXPECT_TRUE(pool_object_exists(pool, OBJTYPE_MEMORY, copy));
	EXPECT_TRUE(messages.empty());
}

TEST_F(Pool, OutOfMemoryIsReportedWithTheCaller)
{
#if defined(__SANITIZE_ADDRESS__)
	GTEST_SKIP() << "AddressSanitizer aborts on impossible allocations";
#else
	const size_t huge = SIZE_MAX / 2;
	EXPECT_EQ(pool_malloc(pool, huge, "big.c", 7), nullptr);
	ASSERT_EQ(messages.size(), 1u);
	// The size is printed as an int. With a 64-bit size_t the low 32 bits of SIZE_MAX / 2 are all
	// ones, so the message ends in -1.
	EXPECT_EQ(messages[0], "pool_object_add (via big.c:7): Attempted to add a NULL object of size " + std::to_string(int(huge)));

	// a failed resize leaves the old block valid and tracked
	void *block = pool_malloc(pool, 16, "big.c", 8);
	ASSERT_NE(block, nullptr);
	EXPECT_EQ(pool_realloc(pool, block, huge, "big.c", 9), nullptr);
	EXPECT_EQ(messages.size(), 2u);
	EXPECT_TRUE(pool_object_exists(pool, OBJTYPE_MEMORY, block));
#endif
}

TEST_F(Pool, ManyObjectsIterateNewestFirst)
{
	// more than one block of entries, with some entries reused
	std::vector<void *> blocks;
	// Block i has size i + 1, so the size identifies the block during the walk below.
	for (int i = 0; i < 600; i++)
		blocks.push_back(pool_malloc(pool, size_t(i + 1), "m.c", i));
	for (int i = 0; i < 600; i += 2)
		pool_object_remove(pool, blocks[i], 1);
	// Added last, so it must come first in the walk, even if it takes over an entry freed by the
	// removals.
	int *thing = add_thing(5);

	object_pool_iterator *iter = pool_iterate_begin(pool, OBJTYPE_THING);
	ASSERT_NE(iter, nullptr);
	void *object = nullptr;
	size_t size = 0;
	object_type type = 0;
	ASSERT_EQ(pool_iterate_next(iter, &object, &size, &type), 1);
	EXPECT_EQ(object, thing);
	EXPECT_EQ(type, OBJTYPE_THING);
	// The odd blocks survived: 300 of them, from blocks[599] with size 600 down to blocks[1] with
	// size 2.
	for (int i = 599; i > 0; i -= 2)
	{
		ASSERT_EQ(pool_iterate_next(iter, &object, &size, &type), 1);
		EXPECT_EQ(object, blocks[i]);
		EXPECT_EQ(size, size_t(i + 1));
		EXPECT_EQ(type, OBJTYPE_MEMORY);                      // the type given does not filter
	}
	EXPECT_EQ(pool_iterate_next(iter, &object, &size, &type), 0);
	// Asking again after the end keeps returning 0.
	EXPECT_EQ(pool_iterate_next(iter, &object, &size, &type), 0);
	pool_iterate_end(iter);
}

// The thing is added before the second registration and is still destroyed by the new function, so
// the destructor in force at destruction time counts.
TEST_F(Pool, ReregisteringATypeReplacesItsDestructor)
{
	// Static, so that the lambda needs no capture and can convert to a plain function pointer.
	static int custom_calls;
	// A static keeps its value if the test is repeated in one process.
	custom_calls = 0;
	add_thing(1);
	pool_type_register(pool, OBJTYPE_THING, "Thing again",
		[](void *object, size_t) { custom_calls++; std::free(object); });
	pool_clear(pool);
	EXPECT_EQ(custom_calls, 1);
	EXPECT_TRUE(destroyed.empty());
}

TEST_F(Pool, SelfTestPasses)
{
	EXPECT_EQ(pool_test(), 0);
}
