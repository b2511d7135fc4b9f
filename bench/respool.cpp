// respool.cpp - resource pools: the core's pool (193 fixed buckets)
// against one that moves its records to a larger prime-sized table whenever
// it holds more than twice as many records as buckets, on the same records,
// for pools of the sizes that machines reach. Three workloads a size:
//
//   life    N registrations, then a clear (newest first): a machine's run
//   oldest  N registrations, then each freed oldest first: the longest walks
//   random  N registrations, then each freed in a random order
//
// Each figure is nanoseconds a record (registration and free together),
// fastest of 5 alternating rounds; the ratio is growing / core (below 1:
// the growing table is faster).
#include "emu/respool.h"

#include "osd/osdsync.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

// The growing table: newest first in each chain, the ordered list as the
// core's pool keeps it; the same lock and the same records.
struct growing_pool
{
	osd_lock *                        lock = nullptr;
	std::vector<resource_pool_item *> table = std::vector<resource_pool_item *>(RESOURCE_POOL_HASH_SIZE);
	resource_pool_item *              ordered_head = nullptr;
	uint32_t                          count = 0;
};

resource_pool_item **growing_bucket(growing_pool *pool, const void *ptr)
{
	return &pool->table[uint32_t(reinterpret_cast<uintptr_t>(ptr)) % uint32_t(pool->table.size())];
}

void growing_rehash(growing_pool *pool)
{
	static const uint32_t sizes[] = { 769, 3079, 12289, 49157, 196613, 786433 };
	uint32_t size = 0;
	for (uint32_t candidate : sizes)
		if (candidate > pool->table.size())
		{
			size = candidate;
			break;
		}
	if (size == 0)
		return;
	resource_pool_item *oldest = pool->ordered_head;
	while (oldest != nullptr && oldest->ordered_prev != nullptr)
		oldest = oldest->ordered_prev;
	pool->table.assign(size, nullptr);
	for (resource_pool_item *item = oldest; item != nullptr; item = item->ordered_next)
	{
		resource_pool_item **bucket = growing_bucket(pool, item->ptr);
		item->hash_next = *bucket;
		*bucket = item;
	}
}

void growing_add(growing_pool *pool, resource_pool_item *item)
{
	osd_lock_enter(pool->lock);
	resource_pool_item **bucket = growing_bucket(pool, item->ptr);
	item->hash_next = *bucket;
	*bucket = item;
	item->ordered_prev = pool->ordered_head;
	item->ordered_next = nullptr;
	if (pool->ordered_head != nullptr)
		pool->ordered_head->ordered_next = item;
	pool->ordered_head = item;
	if (++pool->count > 2 * pool->table.size())
		growing_rehash(pool);
	osd_lock_leave(pool->lock);
}

void growing_remove(growing_pool *pool, void *ptr)
{
	osd_lock_enter(pool->lock);
	for (resource_pool_item **link = growing_bucket(pool, ptr); *link != nullptr; link = &(*link)->hash_next)
	{
		resource_pool_item *item = *link;
		if (item->ptr != ptr)
			continue;
		*link = item->hash_next;
		pool->count--;
		resource_pool_unlink_ordered(&pool->ordered_head, item);
		delete item;
		break;
	}
	osd_lock_leave(pool->lock);
}

void growing_clear(growing_pool *pool)
{
	osd_lock_enter(pool->lock);
	while (pool->ordered_head != nullptr)
		growing_remove(pool, pool->ordered_head->ptr);
	pool->table.assign(RESOURCE_POOL_HASH_SIZE, nullptr);
	osd_lock_leave(pool->lock);
}

enum workload { LIFE, OLDEST, RANDOM };
const char *const workload_names[] = { "life", "oldest", "random" };

// Blocks of the sizes machines register (a few bytes to a few kilobytes),
// taken from the heap in one go so that both pools see the same pointers.
std::vector<void *> make_blocks(int count, std::mt19937 &rng)
{
	std::vector<void *> blocks;
	std::uniform_int_distribution<int> size(8, 2048);
	for (int i = 0; i < count; i++)
		blocks.push_back(tracked_malloc(size_t(size(rng)), __FILE__, __LINE__));
	return blocks;
}

// A record that owns nothing: the blocks outlive the rounds.
resource_pool_item *record(void *block)
{
	return new (__FILE__, __LINE__) resource_pool_item(block, 0);
}

template<class Add, class Remove, class Clear>
double round_ns(const std::vector<void *> &blocks, const std::vector<void *> &order, workload w, Add add,
                Remove remove, Clear clear)
{
	const auto start = std::chrono::steady_clock::now();
	for (void *block : blocks)
		add(record(block));
	if (w == LIFE)
		clear();
	else
		for (void *block : order)
			remove(block);
	const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
	return elapsed.count() / double(blocks.size());
}

} // namespace

int main(int argc, char **argv)
{
	// The records a machine's pool holds at its peak: about 700 (a Spectrum),
	// 1,100 to 1,500 (most 16- and 32-bit systems), 3,000 (AT-class PCs,
	// Dreamcast), 8,000 (Saturn, the largest counted); and 30,000 past all of
	// them. Others on the command line.
	std::vector<int> sizes = { 700, 1500, 3000, 8000, 30000 };
	if (argc > 1)
	{
		sizes.clear();
		for (int i = 1; i < argc; i++)
			sizes.push_back(std::atoi(argv[i]));
	}
	std::mt19937 rng(1);
	std::printf("ns a record, fastest of 5 alternating rounds\n");
	std::printf("%8s %-7s %9s %9s %7s\n", "records", "work", "core", "growing", "ratio");
	for (int count : sizes)
	{
		const std::vector<void *> blocks = make_blocks(count, rng);
		for (workload w : { LIFE, OLDEST, RANDOM })
		{
			std::vector<void *> order = blocks;
			if (w == RANDOM)
				std::shuffle(order.begin(), order.end(), rng);
			double core = 1e300, growing = 1e300;
			for (int r = 0; r < 5; r++)
			{
				resource_pool pool = {};
				resource_pool_construct(&pool);
				core = std::min(core, round_ns(
				                          blocks, order, w, [&](resource_pool_item *i) { resource_pool_add(&pool, i); },
				                          [&](void *p) { resource_pool_remove(&pool, p); },
				                          [&] { resource_pool_clear(&pool); }));
				resource_pool_destruct(&pool);

				growing_pool g;
				g.lock = osd_lock_create();
				growing = std::min(growing, round_ns(
				                                blocks, order, w, [&](resource_pool_item *i) { growing_add(&g, i); },
				                                [&](void *p) { growing_remove(&g, p); }, [&] { growing_clear(&g); }));
				osd_lock_destroy(g.lock);
			}
			std::printf("%8d %-7s %9.1f %9.1f %7.2f\n", count, workload_names[w], core, growing, growing / core);
		}
		for (void *block : blocks)
			tracked_free(block, __FILE__, __LINE__);
	}
	return 0;
}
