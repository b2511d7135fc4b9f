// Resource pools, pool records, allocation forms and the allocation registry.
#include "emu/respool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Ids in the order their objects were destroyed. It has no lock, so objects that log here belong
// in single-threaded tests.
std::vector<int> destroyed;

struct tracer
{
	explicit tracer(int id) : id(id) {}
	~tracer() { destroyed.push_back(id); }
	int id;
};

// Frees another object of its own pool when destroyed.
struct remover
{
	remover(int id, resource_pool *pool, void *victim) : id(id), pool(pool), victim(victim) {}
	~remover()
	{
		destroyed.push_back(id);
		// This calls back into the pool while the pool is still freeing this object, so the pool
		// must neither deadlock nor go on with stale links.
		resource_pool_remove(pool, victim);
	}
	int id;
	resource_pool *pool;
	void *victim;
};

// Registers a new object in its own pool when destroyed.
struct adder
{
	adder(int id, resource_pool *pool) : id(id), pool(pool) {}
	~adder()
	{
		destroyed.push_back(id);
		resource_pool_alloc<tracer>(pool, __FILE__, __LINE__, id * 10);
	}
	int id;
	resource_pool *pool;
};

struct thrower
{
	thrower() { throw std::runtime_error("constructor"); }
};

struct partly_initialised
{
	partly_initialised() : set(7) {}
	int set;
	// Left out of the constructor, so its value shows whether the memory was zeroed beforehand.
	int untouched;
};

// Each test starts with an empty pool and log, and TearDown destructs the pool. A test that
// destructs it itself must construct it again before it ends.
class ResourcePool : public ::testing::Test
{
protected:
	void SetUp() override
	{
		destroyed.clear();
		resource_pool_construct(&pool);
	}
	void TearDown() override { resource_pool_destruct(&pool); }

	tracer *add(int id) { return resource_pool_alloc<tracer>(&pool, __FILE__, __LINE__, id); }

	// Every record reached through the buckets, each in the bucket of its
	// pointer modulo 193, to check both structures agree.
	size_t bucket_count()
	{
		size_t count = 0;
		for (uint32_t i = 0; i < RESOURCE_POOL_HASH_SIZE; i++)
			for (resource_pool_item *item = pool.hash[i]; item != nullptr; item = item->hash_next)
			{
				// The bucket comes from the low 32 bits of the pointer. The 193 is written out, so
				// a changed table size fails here too.
				EXPECT_EQ(uint32_t(reinterpret_cast<uintptr_t>(item->ptr)) % 193, i);
				count++;
			}
		return count;
	}
	// Walks from the newest record to the oldest and checks at each step that ordered_next points
	// back to the one just left; for the head that is null.
	size_t ordered_count()
	{
		size_t count = 0;
		resource_pool_item *newer = nullptr;
		for (resource_pool_item *item = pool.ordered_head; item != nullptr; item = item->ordered_prev)
		{
			EXPECT_EQ(item->ordered_next, newer);
			newer = item;
			count++;
		}
		return count;
	}

	resource_pool pool;
};

TEST_F(ResourcePool, ClearAndDestructFreeNewestFirst)
{
	add(1);
	add(2);
	add(3);
	resource_pool_clear(&pool);
	EXPECT_EQ(destroyed, (std::vector<int>{3, 2, 1}));
	EXPECT_EQ(pool.ordered_head, nullptr);
	EXPECT_EQ(bucket_count(), 0u);

	// The pool stays usable after a clear; destruct clears the same way.
	destroyed.clear();
	add(4);
	add(5);
	add(6);
	resource_pool_destruct(&pool);
	EXPECT_EQ(destroyed, (std::vector<int>{6, 5, 4}));
	resource_pool_construct(&pool);
}

TEST_F(ResourcePool, RemoveKeepsTheOthersInOrder)
{
	tracer *a = add(1);
	tracer *b = add(2);
	tracer *c = add(3);

	resource_pool_remove(&pool, b);
	EXPECT_EQ(destroyed, (std::vector<int>{2}));
	EXPECT_EQ(ordered_count(), 2u);
	EXPECT_EQ(bucket_count(), 2u);
	EXPECT_EQ(resource_pool_find(&pool, b), nullptr);

	resource_pool_remove(&pool, c);
	ASSERT_NE(pool.ordered_head, nullptr);
	EXPECT_EQ(pool.ordered_head->ptr, a);
	EXPECT_EQ(pool.ordered_head->ordered_next, nullptr);

	// Null and unknown pointers change nothing.
	int unknown;
	resource_pool_remove(&pool, nullptr);
	resource_pool_remove(&pool, &unknown);
	EXPECT_EQ(ordered_count(), 1u);

	add(4);
	resource_pool_clear(&pool);
	// 2 and 3 were removed by hand; the clear then frees 4 before 1, so the earlier removals left
	// the order intact.
	EXPECT_EQ(destroyed, (std::vector<int>{2, 3, 4, 1}));
}

TEST_F(ResourcePool, PointersSharingABucketAreFoundAndRemovedByTheirOwn)
{
	static uint8_t block[4 * RESOURCE_POOL_HASH_SIZE];
	// Offsets 0, 193 and 579 leave the same remainder modulo 193, so all three land in one chain.
	void *ptrs[3] = {block, block + RESOURCE_POOL_HASH_SIZE, block + 3 * RESOURCE_POOL_HASH_SIZE};
	ASSERT_EQ(resource_pool_bucket(ptrs[0]), resource_pool_bucket(ptrs[1]));
	ASSERT_EQ(resource_pool_bucket(ptrs[0]), resource_pool_bucket(ptrs[2]));

	for (void *ptr : ptrs)
		resource_pool_add(&pool, new (__FILE__, __LINE__) resource_pool_item(ptr, 1));
	for (void *ptr : ptrs)
	{
		resource_pool_item *item = resource_pool_find(&pool, ptr);
		ASSERT_NE(item, nullptr);
		EXPECT_EQ(item->ptr, ptr);
	}

	// The record added second lies between the other two in the chain, so this removal has to
	// relink around a middle entry.
	resource_pool_remove(&pool, ptrs[1]);
	EXPECT_EQ(resource_pool_find(&pool, ptrs[1]), nullptr);
	EXPECT_NE(resource_pool_find(&pool, ptrs[0]), nullptr);
	EXPECT_NE(resource_pool_find(&pool, ptrs[2]), nullptr);
	resource_pool_remove(&pool, ptrs[2]);
	resource_pool_remove(&pool, ptrs[0]);
	EXPECT_EQ(bucket_count(), 0u);
	EXPECT_EQ(pool.ordered_head, nullptr);
}

// Many more objects than buckets stay in the 193 buckets, are each found
// and freed by their pointer, and a clear frees the rest newest first.
TEST_F(ResourcePool, ManyObjectsShareTheFixedBuckets)
{
	const int count = 40000;
	std::vector<tracer *> objects;
	for (int i = 0; i < count; i++)
	{
		objects.push_back(add(i));
		// The counts walk every record, so they run at three sizes only; at 40000 a bucket holds
		// about 207 records on average.
		if (i == 99 || i == 999 || i == count - 1)
		{
			SCOPED_TRACE(i);
			EXPECT_EQ(bucket_count(), size_t(i + 1));
			EXPECT_EQ(ordered_count(), size_t(i + 1));
		}
	}
	// the oldest half by pointer, then a clear of the rest newest first
	for (int i = 0; i < count / 2; i++)
		resource_pool_remove(&pool, objects[size_t(i)]);
	EXPECT_EQ(resource_pool_find(&pool, objects[0]), nullptr);
	EXPECT_NE(resource_pool_find(&pool, objects[count / 2]), nullptr);
	EXPECT_EQ(bucket_count(), size_t(count / 2));
	resource_pool_clear(&pool);
	EXPECT_EQ(destroyed.size(), size_t(count));
	// Ids 0 to 19999 went first, so the oldest survivor, 20000, is the last one the clear frees.
	EXPECT_EQ(destroyed.back(), count / 2);
	EXPECT_EQ(bucket_count(), 0u);
	add(1);
	EXPECT_EQ(bucket_count(), 1u);
}

TEST_F(ResourcePool, DestructorThatFreesAnOlderItemDuringClear)
{
	tracer *victim = add(1);
	add(2);
	resource_pool_alloc<remover>(&pool, __FILE__, __LINE__, 3, &pool, victim);
	resource_pool_clear(&pool);
	// Freeing 3 also frees 1, so the clear must go on from the pool's present state; links saved
	// beforehand could lead it to 1 a second time.
	EXPECT_EQ(destroyed, (std::vector<int>{3, 1, 2}));
	EXPECT_EQ(bucket_count(), 0u);
}

TEST_F(ResourcePool, DestructorThatFreesANewerItemAlreadyGone)
{
	// The remover is older than its victim: the victim goes first, and the
	// remover's request then finds nothing.
	remover *r = resource_pool_alloc<remover>(&pool, __FILE__, __LINE__, 1, &pool, nullptr);
	// The victim has to be added after the remover to be the newer one, so its pointer is filled
	// in late.
	r->victim = add(2);
	resource_pool_clear(&pool);
	EXPECT_EQ(destroyed, (std::vector<int>{2, 1}));
}

TEST_F(ResourcePool, DestructorThatAddsItemsDuringClear)
{
	add(1);
	resource_pool_alloc<adder>(&pool, __FILE__, __LINE__, 2, &pool);
	resource_pool_clear(&pool);
	// 20 is added while 2 is being freed and is then the newest record, so it goes before 1. The
	// clear has to run until the pool is empty, not just over the records it started with.
	EXPECT_EQ(destroyed, (std::vector<int>{2, 20, 1}));
	EXPECT_EQ(pool.ordered_head, nullptr);
}

TEST_F(ResourcePool, ContainsNeedsOneWholeAllocation)
{
	// Two adjoining records cover bytes 0 to 8 and 8 to 16, ends exclusive. The range 4 to 12 lies
	// wholly in registered memory but in no single record, so it fails.
	static uint8_t block[32];
	resource_pool_add(&pool, new (__FILE__, __LINE__) resource_pool_item(block, 8));
	resource_pool_add(&pool, new (__FILE__, __LINE__) resource_pool_item(block + 8, 8));

	// clang-format off
	struct { int start, end, expected; } cases[] = {
		{ 0, 8, 1 },     // ends exactly at the end of the first
		{ 2, 5, 1 },
		{ 8, 16, 1 },
		{ 4, 12, 0 },    // spans both neighbours
		{ -1, 4, 0 },    // starts one byte early
		{ 9, 17, 0 },    // runs one byte past the second
		{ 16, 20, 0 },   // nothing registered there
	};
	// clang-format on
	for (const auto &test : cases)
		EXPECT_EQ(resource_pool_contains(&pool, block + test.start, block + test.end), test.expected)
			<< test.start << ".." << test.end;
}

TEST_F(ResourcePool, AllocationForms)
{
	// A cleared object is zero-filled before it is constructed.
	auto *object = resource_pool_alloc_clear<partly_initialised>(&pool, __FILE__, __LINE__);
	EXPECT_EQ(object->set, 7);
	EXPECT_EQ(object->untouched, 0);
	resource_pool_item *item = resource_pool_find(&pool, object);
	ASSERT_NE(item, nullptr);
	EXPECT_EQ(item->size, sizeof(partly_initialised));
	ASSERT_NE(dynamic_cast<resource_pool_object<partly_initialised> *>(item), nullptr);

	uint32_t *array = resource_pool_alloc_array_clear<uint32_t>(&pool, 100, __FILE__, __LINE__);
	for (int index = 0; index < 100; index++)
		ASSERT_EQ(array[index], 0u);
	auto *record = dynamic_cast<resource_pool_array<uint32_t> *>(resource_pool_find(&pool, array));
	ASSERT_NE(record, nullptr);
	EXPECT_EQ(record->count, 100u);
	// The size is in bytes and the count in elements: 100 * 4 = 400.
	EXPECT_EQ(record->size, 400u);
	EXPECT_EQ(record->array, array);

	// The pool takes over memory allocated elsewhere and hands back the same pointer; TearDown
	// then frees it with the rest.
	auto *bytes = static_cast<uint8_t *>(tracked_malloc(10, __FILE__, __LINE__));
	EXPECT_EQ(resource_pool_add_byte_array(&pool, bytes, 10), bytes);
	EXPECT_EQ(resource_pool_find(&pool, bytes)->size, 10u);

	auto *shorts = static_cast<short *>(tracked_malloc(6 * sizeof(short), __FILE__, __LINE__));
	EXPECT_EQ(resource_pool_add_array(&pool, shorts, 6), shorts);
	EXPECT_EQ(resource_pool_find(&pool, shorts)->size, 12u);

	EXPECT_EQ(ordered_count(), 4u);
	resource_pool_remove(&pool, array);
	EXPECT_EQ(ordered_count(), 3u);
}

TEST_F(ResourcePool, FailedConstructionRegistersNothing)
{
	// The constructor throws before there is a finished object to record, so the exception must
	// pass through with both structures still empty.
	EXPECT_THROW(resource_pool_alloc<thrower>(&pool, __FILE__, __LINE__), std::runtime_error);
	EXPECT_EQ(pool.ordered_head, nullptr);
	EXPECT_EQ(bucket_count(), 0u);
}

TEST_F(ResourcePool, RecordWithoutObjectFreesOnlyItself)
{
	// These records do not enter a pool. With a null object no tracer destructor may run, which an
	// entry in destroyed would reveal.
	delete new (__FILE__, __LINE__) resource_pool_object<tracer>(nullptr);
	delete new (__FILE__, __LINE__) resource_pool_array<int>(nullptr, 4);
	EXPECT_TRUE(destroyed.empty());
}

TEST_F(ResourcePool, ConcurrentAddAndRemove)
{
	// Each thread frees the even half of its own ints, so 4 * 2000 / 2 = 4000 records remain. Ints
	// do not write to destroyed, which the threads could not share. The counting helpers take no
	// lock, so they run after all threads are joined.
	constexpr int THREADS = 4;
	constexpr int COUNT = 2000;
	std::vector<std::thread> threads;
	for (int thread = 0; thread < THREADS; thread++)
		threads.emplace_back([this] {
			std::vector<int *> mine;
			for (int index = 0; index < COUNT; index++)
				mine.push_back(resource_pool_alloc<int>(&pool, __FILE__, __LINE__, index));
			for (int index = 0; index < COUNT; index += 2)
				resource_pool_remove(&pool, mine[index]);
		});
	for (std::thread &thread : threads)
		thread.join();
	EXPECT_EQ(ordered_count(), size_t(THREADS * COUNT / 2));
	EXPECT_EQ(bucket_count(), size_t(THREADS * COUNT / 2));
}

TEST(GlobalResourcePool, ReadyBeforeMainAndFreesObjects)
{
	// The test makes no construct call before this, so a lock that is already set shows the pool
	// was built earlier.
	EXPECT_NE(global_resource_pool.lock, nullptr);
	destroyed.clear();
	tracer *object = resource_pool_alloc<tracer>(&global_resource_pool, __FILE__, __LINE__, 9);
	EXPECT_NE(resource_pool_find(&global_resource_pool, object), nullptr);
	global_pool_free_object(object);
	EXPECT_EQ(destroyed, (std::vector<int>{9}));
	EXPECT_EQ(resource_pool_find(&global_resource_pool, object), nullptr);
}

/* ----- allocation registry ----- */

// Addresses are only recorded, never touched.
void *fake_address(uintptr_t bucket, uintptr_t round)
{
	// Taking off the remainder of 0x100000 leaves a multiple of the table size, so the address
	// falls in the given bucket, provided bucket is below that size. Each round steps one whole
	// table further: a new address, same bucket.
	return reinterpret_cast<void *>(0x100000 + round * ALLOC_REGISTRY_HASH_SIZE + bucket - (0x100000 % ALLOC_REGISTRY_HASH_SIZE));
}

TEST(AllocRegistry, AddFindRelease)
{
	EXPECT_EQ(alloc_registry_find(nullptr), nullptr);

	// Two full blocks' worth forces a second block; entries in one bucket chain.
	std::vector<alloc_registry_entry *> entries;
	for (int index = 0; index < 2 * ALLOC_REGISTRY_BLOCK + 5; index++)
	{
		alloc_registry_entry *entry = alloc_registry_add(16, fake_address(5, index), "src/emu/x", index);
		ASSERT_NE(entry, nullptr);
		if (!entries.empty())
		{
			// Numbering runs on without a gap when a new block is started.
			EXPECT_EQ(entry->id, entries.back()->id + 1);
		}
		entries.push_back(entry);
	}
	for (alloc_registry_entry *entry : entries)
		ASSERT_EQ(alloc_registry_find(entry->base), entry);

	// Release from the middle, the front and the back of chains.
	for (size_t index = 0; index < entries.size(); index += 3)
		alloc_registry_release(entries[index]);
	for (size_t index = 0; index < entries.size(); index++)
	{
		alloc_registry_entry *expected = (index % 3 == 0) ? nullptr : entries[index];
		// Reading base from a released entry relies on the registry keeping its storage for reuse.
		EXPECT_EQ(alloc_registry_find(entries[index]->base), expected);
	}
	for (size_t index = 0; index < entries.size(); index++)
		if (index % 3 != 0)
			alloc_registry_release(entries[index]);

	// Released entries are reused.
	alloc_registry_entry *again = alloc_registry_add(1, fake_address(1, 1), nullptr, 0);
	bool reused = false;
	for (alloc_registry_entry *entry : entries)
		reused |= entry == again;
	// Getting back one of the earlier pointers shows the entry came from the released ones, not
	// from a new block.
	EXPECT_TRUE(reused);
	// The registry outlives this test, so nothing may be left in it for the leak report below to
	// list.
	alloc_registry_release(again);
}

TEST(AllocRegistry, LeakReport)
{
	// Nothing recorded, or only entries without a file: no output at all.
	::testing::internal::CaptureStderr();
	memory_leak_report();
	alloc_registry_entry *anonymous = alloc_registry_add(64, fake_address(2, 1), nullptr, 0);
	memory_leak_report();
	memory_leak_check();
	EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

	// Listed by bucket, not by allocation number.
	alloc_registry_entry *later_bucket = alloc_registry_add(100, fake_address(7, 2), "src/emu/first", 12);
	// Recorded second but in bucket 3, ahead of bucket 7, so it must be listed first.
	alloc_registry_entry *early_bucket = alloc_registry_add(28, fake_address(3, 2), "src/emu/second", 345);
	char expected[512];
	// Ids depend on what was recorded before, so they are read from the entries. The total is 28 +
	// 100 = 128; the 64 bytes without a file are not counted.
	std::snprintf(expected, sizeof(expected),
		"--- memory leak warning ---\n"
		"allocation #%06d, 28 bytes (src/emu/second:345)\n"
		"allocation #%06d, 100 bytes (src/emu/first:12)\n"
		"a total of 128 bytes were not free()'d\n",
		int(early_bucket->id), int(later_bucket->id));
	::testing::internal::CaptureStderr();
	memory_leak_report();
	EXPECT_EQ(::testing::internal::GetCapturedStderr(), expected);

	alloc_registry_release(anonymous);
	alloc_registry_release(later_bucket);
	alloc_registry_release(early_bucket);
}

} // anonymous namespace
