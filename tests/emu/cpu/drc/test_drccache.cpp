// test_drccache.cpp - the executable code cache.
#include "drctest.h"

#include <gtest/gtest.h>

namespace {

// Checks how one block of memory is shared out: near memory fills upward from the base through
// 0x10000 bytes, code and temporary memory climb from there, and far memory descends from the
// cache's own record at the top. Code and far memory close in on each other from both ends of one
// gap, so many cases sit on the exact byte where a request stops fitting. Freed blocks go to lists
// by size class and leave the moving pointers where they are. Each test builds its own
// scoped_cache, so no pointer or list carries over from another test.
constexpr size_t MB32 = 32 << 20;

TEST(DrcCache, FreshCacheLayout)
{
	scoped_cache cache(MB32);
	ASSERT_NE(cache.cache, nullptr);
	uint8_t *base = drc_cache_base(cache);
	EXPECT_EQ(drc_cache_near_end(cache), base + 0x10000);
	EXPECT_EQ(drc_cache_top(cache), base + 0x10000);
	// The record sits at the very top, 8-byte aligned; far memory starts below it.
	EXPECT_EQ(reinterpret_cast<uint8_t *>(cache.cache), cache->end);
	EXPECT_EQ(uintptr_t(cache.cache) % 8, 0u);
	EXPECT_LE(reinterpret_cast<uint8_t *>(cache.cache + 1), base + MB32);
	// Together with the check above, this leaves fewer than 8 bytes unused after the record, which
	// is the most that rounding its address down to 8 can cost.
	EXPECT_GT(reinterpret_cast<uint8_t *>(cache.cache) + sizeof(drc_cache) + 8, base + MB32);
	EXPECT_TRUE(drc_cache_contains(cache, base));
	EXPECT_FALSE(drc_cache_contains(cache, base + MB32));
	// Nothing near has been handed out yet, so even the base does not count as near. The flush
	// test sees the same address counted once 32 bytes are taken.
	EXPECT_FALSE(drc_cache_contains_near(cache, base));
	// Too small for the near region and the record.
	EXPECT_EQ(drc_cache_alloc(0x10000), nullptr);
}

TEST(DrcCache, MemoryIsExecutableBlockFromHostLayer)
{
	scoped_cache cache;
	// The whole block is writable, bottom to top.
	uint8_t *base = drc_cache_base(cache);
	base[0] = 0xc3;
	// This is the last byte below the record. Writing any higher would damage the cache's own
	// bookkeeping.
	reinterpret_cast<uint8_t *>(cache.cache)[-1] = 0xc3;
	EXPECT_EQ(base[0], 0xc3);
}

// Each rule of the allocators, one row per request on a fresh 1 MB cache.
struct alloc_case
{
	const char *what;
	std::function<void(drc_cache *)> setup;   // earlier requests
	std::function<void *(drc_cache *)> request;
	std::function<void *(drc_cache *)> expect; // the expected address (null: refused)
};

TEST(DrcCache, AllocationRules)
{
	// Limits are tried from both sides. A far request of end - top bytes fits and one more byte
	// fails, while temporary memory of end - top already fails because it must stay short of far
	// memory. Rounding also matters: 100 far bytes land 104 below the record.
	const alloc_case cases[] = {
		{ "near allocations run upward from the base", [](drc_cache *c) {
			  drc_cache_alloc_near(c, 8); drc_cache_alloc_near(c, 8); },
		  [](drc_cache *c) { return drc_cache_alloc_near(c, 8); },
		  [](drc_cache *c) -> void * { return c->base + 16; } },
		{ "a freed near block comes back for a request of its class", [](drc_cache *c) {
			  // The three blocks sit at base, base + 8 and base + 16. Sizes 5 and 8 share the
			  // 8-byte class, so the freed middle block is returned; without the list the answer
			  // would be base + 24.
			  drc_cache_alloc_near(c, 8); void *b = drc_cache_alloc_near(c, 8); drc_cache_alloc_near(c, 8);
			  drc_cache_free(c, b, 8); },
		  [](drc_cache *c) { return drc_cache_alloc_near(c, 5); },
		  [](drc_cache *c) -> void * { return c->base + 8; } },
		{ "the near pointer is aligned to 8", [](drc_cache *c) { drc_cache_alloc_near(c, 3); },
		  [](drc_cache *c) { return drc_cache_alloc_near(c, 4); },
		  [](drc_cache *c) -> void * { return c->base + 8; } },
		{ "a near request ending exactly at near end fits", [](drc_cache *c) { drc_cache_alloc_near(c, 0x8000); },
		  [](drc_cache *c) { return drc_cache_alloc_near(c, 0x8000); },
		  [](drc_cache *c) -> void * { return c->base + 0x8000; } },
		{ "one byte past near end fails", [](drc_cache *c) { drc_cache_alloc_near(c, 0x8000); },
		  [](drc_cache *c) { return drc_cache_alloc_near(c, 0x8001); },
		  [](drc_cache *) -> void * { return nullptr; } },
		{ "a far request is end - bytes rounded down to 8", nullptr,
		  [](drc_cache *c) { return drc_cache_alloc_far(c, 100); },
		  [](drc_cache *c) -> void * { return reinterpret_cast<uint8_t *>(uintptr_t(reinterpret_cast<uint8_t *>(c) - 100) & ~uintptr_t(7)); } },
		{ "far allocations run downward", [](drc_cache *c) { drc_cache_alloc_far(c, 16); },
		  [](drc_cache *c) { return drc_cache_alloc_far(c, 16); },
		  [](drc_cache *c) -> void * { return reinterpret_cast<uint8_t *>(c) - 32; } },
		{ "a freed far block comes back for its class only", [](drc_cache *c) {
			  // 17 bytes round up to 24, the class of the freed block. A new allocation would have
			  // landed at 48 below the record instead.
			  void *a = drc_cache_alloc_far(c, 24); drc_cache_free(c, a, 24); },
		  [](drc_cache *c) { return drc_cache_alloc_far(c, 17); },
		  [](drc_cache *c) -> void * { return reinterpret_cast<uint8_t *>(c) - 24; } },
		{ "a far request may end exactly at the code top", nullptr,
		  [](drc_cache *c) { return drc_cache_alloc_far(c, size_t(c->end - c->top)); },
		  [](drc_cache *c) -> void * { return c->top; } },
		{ "a far request below the code top fails", nullptr,
		  [](drc_cache *c) { return drc_cache_alloc_far(c, size_t(c->end - c->top) + 1); },
		  [](drc_cache *) -> void * { return nullptr; } },
		{ "temporary memory comes from the code top", nullptr,
		  [](drc_cache *c) { return drc_cache_alloc_temp(c, 13); },
		  [](drc_cache *c) -> void * { return c->base + 0x10000; } },
		{ "temporary memory that would reach far memory fails", nullptr,
		  [](drc_cache *c) { return drc_cache_alloc_temp(c, size_t(c->end - c->top)); },
		  [](drc_cache *) -> void * { return nullptr; } },
		{ "requests of 1,024 bytes bypass the free lists", [](drc_cache *c) {
			  // A block parked on the 128th class must not be handed to a 1,024-byte request.
			  void *a = drc_cache_alloc_far(c, 1017); drc_cache_free(c, a, 1017); },
		  [](drc_cache *c) { return drc_cache_alloc_far(c, 1024); },
		  [](drc_cache *c) -> void * { return reinterpret_cast<uint8_t *>(c) - 1024 - 1024; } },
	};
	for (const alloc_case &row : cases)
	{
		SCOPED_TRACE(row.what);
		scoped_cache cache;
		// Rows with a null setup start from the untouched cache; calling an empty std::function
		// would throw.
		if (row.setup)
			row.setup(cache);
		// Worked out after the setup but before the request, so a row can read top and end just as
		// the request will find them.
		void *expected = row.expect(cache);
		EXPECT_EQ(row.request(cache), expected);
	}
}

TEST(DrcCache, TempMovesTopByAlignedSize)
{
	scoped_cache cache;
	uint8_t *top = drc_cache_top(cache);
	// 13 bytes cost 16, which keeps the top aligned for whatever is placed there next.
	drc_cache_alloc_temp(cache, 13);
	EXPECT_EQ(drc_cache_top(cache), top + 16);
}

TEST(DrcCache, BeginCodegenReserve)
{
	scoped_cache cache;
	const size_t room = size_t(cache->end - cache->top);
	EXPECT_EQ(drc_cache_begin_codegen(cache, room), nullptr);           // reaches the end
	// One byte less than the gap is the largest reserve accepted. The result is the address of the
	// cache's own top field, so code written through it moves the top directly.
	uint8_t **top = drc_cache_begin_codegen(cache, room - 1);
	ASSERT_EQ(top, &cache->top);
	EXPECT_EQ(cache->codegen, cache->top);
	*(*top)++ = 0x90;
	// One byte was emitted, so the top stood at near end + 1 before being aligned to + 8. The
	// value returned is where the code began, not where it stopped.
	EXPECT_EQ(drc_cache_end_codegen(cache), drc_cache_near_end(cache));
	EXPECT_EQ(drc_cache_top(cache), drc_cache_near_end(cache) + 8);    // aligned up
	EXPECT_EQ(cache->codegen, nullptr);
}

std::vector<int> callback_order;

// Logs its number and also emits it as a byte, so the order shows both in the vector and in the
// generated code. The fixed values 2 and 3 reveal parameters that were swapped or lost.
void record_callback(uint8_t **codeptr, void *p1, void *p2, void *p3)
{
	callback_order.push_back(int(reinterpret_cast<intptr_t>(p1)));
	EXPECT_EQ(p2, reinterpret_cast<void *>(2));
	EXPECT_EQ(p3, reinterpret_cast<void *>(3));
	*(*codeptr)++ = uint8_t(reinterpret_cast<intptr_t>(p1));
}

TEST(DrcCache, EndCallbacksRunInRequestOrderAndRecordsAreReused)
{
	scoped_cache cache;
	callback_order.clear();
	uint8_t **top = drc_cache_begin_codegen(cache, 64);
	ASSERT_NE(top, nullptr);
	for (intptr_t i = 1; i <= 3; i++)
		ASSERT_TRUE(drc_cache_request_end_callback(cache, record_callback, reinterpret_cast<void *>(i),
		                                           reinterpret_cast<void *>(2), reinterpret_cast<void *>(3)));
	// Read while the three records are still held, so this is the lowest point far memory reaches
	// in the first round.
	uint8_t *far_after = cache->end;
	uint8_t *start = drc_cache_end_codegen(cache);
	EXPECT_EQ(callback_order, (std::vector<int>{ 1, 2, 3 }));
	EXPECT_EQ(start[0], 1);
	EXPECT_EQ(start[2], 3);

	// The records went to the free lists: a second round takes no far memory.
	ASSERT_NE(drc_cache_begin_codegen(cache, 64), nullptr);
	for (intptr_t i = 4; i <= 6; i++)
		ASSERT_TRUE(drc_cache_request_end_callback(cache, record_callback, reinterpret_cast<void *>(i),
		                                           reinterpret_cast<void *>(2), reinterpret_cast<void *>(3)));
	// Three records are held again, yet the end has not moved, so all of them came from the lists.
	EXPECT_EQ(cache->end, far_after);
	drc_cache_end_codegen(cache);
	EXPECT_EQ(callback_order, (std::vector<int>{ 1, 2, 3, 4, 5, 6 }));
}

TEST(DrcCache, EndCallbackWithoutMemoryIsRefused)
{
	scoped_cache cache;
	// Far memory taken down to 16 bytes above the code top: room to
	// generate, none for a callback record.
	ASSERT_NE(drc_cache_alloc_far(cache, size_t(cache->end - cache->top) - 16), nullptr);
	// 8 bytes stay below the 16 that are left, so generation can open and only the callback
	// request is refused.
	ASSERT_NE(drc_cache_begin_codegen(cache, 8), nullptr);
	EXPECT_FALSE(drc_cache_request_end_callback(cache, record_callback, nullptr, nullptr, nullptr));
}

TEST(DrcCache, FlushKeepsNearFarAndFreeLists)
{
	scoped_cache cache;
	uint8_t *n = static_cast<uint8_t *>(drc_cache_alloc_near(cache, 32));
	uint8_t *f = static_cast<uint8_t *>(drc_cache_alloc_far(cache, 32));
	// Freeing this block does not raise the end again, although it was the last one taken; it only
	// joins a list. The request after the flush must get this same address, or the lists were
	// lost.
	void *freed = drc_cache_alloc_far(cache, 40);
	drc_cache_free(cache, freed, 40);
	n[0] = 0x11;
	f[0] = 0x22;
	drc_cache_alloc_temp(cache, 4096);
	uint8_t *near = cache->near, *end = cache->end;

	drc_cache_flush(cache);
	// The 4096 temporary bytes are given up along with any code, which is all that a flush
	// discards here.
	EXPECT_EQ(drc_cache_top(cache), drc_cache_near_end(cache));
	EXPECT_EQ(cache->near, near);
	EXPECT_EQ(cache->end, end);
	EXPECT_EQ(n[0], 0x11);
	EXPECT_EQ(f[0], 0x22);
	EXPECT_EQ(drc_cache_alloc_far(cache, 40), freed);
	EXPECT_TRUE(drc_cache_contains_near(cache, n));
}

TEST(DrcCacheDeathTest, FreeOfLargeBlockIsIgnored)
{
	scoped_cache cache;
	void *big = drc_cache_alloc_far(cache, 2048);
	// Debug builds stop on the misuse; release builds leave every list alone.
	EXPECT_DEBUG_DEATH(drc_cache_free(cache, big, 2048), "");
#ifdef NDEBUG
	// Checked only in release builds, because in debug builds the death test makes the call in a
	// child process and this cache never sees it.
	for (drc_cache_free_link *list : cache->free)
		EXPECT_EQ(list, nullptr);
#endif
}

} // namespace
