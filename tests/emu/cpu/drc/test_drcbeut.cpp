// test_drcbeut.cpp - hash table, labels and map variables of the back ends.
#include "drctest.h"

#include "emu/cpu/drcbeut.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

drccodeptr code(uintptr_t n) { return reinterpret_cast<drccodeptr>(n); }

/* ----- hash table ----- */

TEST(DrcHash, Geometry)
{
	struct row { int addrbits, ignorebits, l1bits, l1shift, l2bits, l2shift; };
	const row rows[] = {
		{ 32, 2, 15, 17, 15, 2 },
		{ 32, 0, 16, 16, 16, 0 },
		{ 31, 2, 14, 17, 15, 2 },
		{ 32, 1, 15, 17, 16, 1 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.addrbits * 100 + r.ignorebits);
		scoped_cache cache(8 << 20);
		drchash_state *hash = drchash_alloc(cache, 1, r.addrbits, r.ignorebits);
		ASSERT_NE(hash, nullptr);
		EXPECT_EQ(hash->l1bits, r.l1bits);
		EXPECT_EQ(hash->l1shift, r.l1shift);
		EXPECT_EQ(hash->l2bits, r.l2bits);
		EXPECT_EQ(hash->l2shift, r.l2shift);
		EXPECT_EQ(hash->l1mask, (1u << r.l1bits) - 1);
		EXPECT_EQ(hash->l2mask, (1u << r.l2bits) - 1);
	}
}

TEST(DrcHash, LookupsStoresAndSharing)
{
	scoped_cache cache(8 << 20);
	drchash_state *hash = drchash_alloc(cache, 8, 32, 2);
	ASSERT_NE(hash, nullptr);
	EXPECT_EQ(drchash_get_codeptr(hash, 3, 0x1234), nullptr);
	EXPECT_FALSE(drchash_code_exists(hash, 3, 0x1234));

	uint8_t *top = drc_cache_top(cache);
	ASSERT_TRUE(drchash_set_codeptr(hash, 0, 0x80001000, code(0x1000)));
	// One private first-level and one private second-level table were made.
	const size_t tables = (size_t(1) << 15) * sizeof(void *) * 2;
	EXPECT_EQ(size_t(drc_cache_top(cache) - top), tables);
	// The ignored low bits and the bits above the address width take no part.
	EXPECT_EQ(drchash_get_codeptr(hash, 0, 0x80001003), code(0x1000));
	EXPECT_TRUE(drchash_code_exists(hash, 0, 0x80001001));
	EXPECT_FALSE(drchash_code_exists(hash, 0, 0x80001004));
	// Every other mode stays on the shared empty tables.
	for (int mode = 1; mode < 8; mode++)
		EXPECT_EQ(hash->base[mode], hash->emptyl1);
	EXPECT_FALSE(drchash_code_exists(hash, 1, 0x80001000));

	// A second PC in the same range takes no new memory; one in another range
	// takes one second-level table.
	top = drc_cache_top(cache);
	ASSERT_TRUE(drchash_set_codeptr(hash, 0, 0x80001010, code(0x1010)));
	EXPECT_EQ(drc_cache_top(cache), top);
	ASSERT_TRUE(drchash_set_codeptr(hash, 0, 0x00001000, code(0x2000)));
	EXPECT_EQ(size_t(drc_cache_top(cache) - top), tables / 2);
	EXPECT_EQ(drchash_get_codeptr(hash, 0, 0x80001000), code(0x1000));
}

TEST(DrcHash, AddressBitsAboveWidthShareEntries)
{
	scoped_cache cache(8 << 20);
	drchash_state *hash = drchash_alloc(cache, 1, 31, 2);
	ASSERT_TRUE(drchash_set_codeptr(hash, 0, 0x00000040, code(0x40)));
	EXPECT_EQ(drchash_get_codeptr(hash, 0, 0x80000040), code(0x40));
}

TEST(DrcHash, DefaultCodePointer)
{
	scoped_cache cache(8 << 20);
	drchash_state *hash = drchash_alloc(cache, 2, 32, 2);
	ASSERT_TRUE(drchash_set_codeptr(hash, 0, 0x100, code(0x100)));
	drchash_set_default_codeptr(hash, code(0xdead0));
	EXPECT_EQ(drchash_get_codeptr(hash, 0, 0x100), code(0x100));       // stored code stays
	EXPECT_EQ(drchash_get_codeptr(hash, 0, 0x104), code(0xdead0));     // untouched private entry
	EXPECT_EQ(drchash_get_codeptr(hash, 1, 0x104), code(0xdead0));     // empty tables
	EXPECT_FALSE(drchash_code_exists(hash, 1, 0x104));
	EXPECT_TRUE(drchash_code_exists(hash, 0, 0x100));
	// New private tables copy the new value.
	ASSERT_TRUE(drchash_set_codeptr(hash, 1, 0x200, code(0x200)));
	EXPECT_EQ(drchash_get_codeptr(hash, 1, 0x204), code(0xdead0));
}

TEST(DrcHash, ResetAfterFlushAndFullCache)
{
	scoped_cache cache(1 << 20);
	drchash_state *hash = drchash_alloc(cache, 2, 20, 2);
	ASSERT_NE(hash, nullptr);
	ASSERT_TRUE(drchash_set_codeptr(hash, 1, 0x400, code(0x400)));
	drc_cache_flush(cache);
	ASSERT_TRUE(drchash_reset(hash));
	EXPECT_EQ(hash->base[1], hash->emptyl1);
	EXPECT_FALSE(drchash_code_exists(hash, 1, 0x400));

	// No room for private tables: the store fails.
	drc_cache_alloc_far(cache, size_t(cache->end - cache->top) - 8);
	EXPECT_FALSE(drchash_set_codeptr(hash, 1, 0x400, code(0x400)));
	drc_cache_flush(cache);
	drc_cache_alloc_far(cache, size_t(cache->end - cache->top) - 8);
	EXPECT_FALSE(drchash_reset(hash));
	// Nor for a new table's empty tables.
	EXPECT_EQ(drchash_alloc(cache, 1, 32, 2), nullptr);
}

class DrcBackEndUtil : public drcuml_fixture
{
protected:
	DrcBackEndUtil() : drcuml_fixture(8 << 20) {}
};

TEST_F(DrcBackEndUtil, HashBlockBeginPlacesEntries)
{
	drchash_state *hash = drchash_alloc(cache, 8, 32, 2);
	ASSERT_TRUE(drchash_set_codeptr(hash, 2, 0x3000, code(0x3000)));
	drchash_set_default_codeptr(hash, code(0x99990));
	backend.on_generate = [&](drcuml_block *block) {
		drchash_block_begin(hash, block, block->inst, block->nextinst);
	};
	drcuml_block *block = drcuml_block_begin(drcuml, 8);
	drcuml_block_append_2(block, DRCUML_OP_HASH, 4, 0, DRCUML_PTYPE_IMMEDIATE, 1, DRCUML_PTYPE_IMMEDIATE, 0x2000);
	drcuml_block_append_3(block, DRCUML_OP_HASHJMP, 4, 0, DRCUML_PTYPE_IMMEDIATE, 2, DRCUML_PTYPE_IMMEDIATE, 0x3000,
	                      DRCUML_PTYPE_MEMORY, 0);
	drcuml_block_append_3(block, DRCUML_OP_HASHJMP, 4, 0, DRCUML_PTYPE_IMMEDIATE, 3, DRCUML_PTYPE_IMMEDIATE, 0x5000,
	                      DRCUML_PTYPE_MEMORY, 0);
	drcuml_block_append_3(block, DRCUML_OP_HASHJMP, 4, 0, DRCUML_PTYPE_IMMEDIATE, 4, DRCUML_PTYPE_INT_REGISTER,
	                      DRCUML_REG_I0, DRCUML_PTYPE_MEMORY, 0);
	drcuml_block_end(block);
	EXPECT_EQ(drchash_get_codeptr(hash, 1, 0x2000), code(0x99990));    // hash: empty until placed
	EXPECT_EQ(drchash_get_codeptr(hash, 2, 0x3000), code(0x3000));      // hashjmp: kept
	EXPECT_NE(hash->base[3], hash->emptyl1);                            // given a fixed place
	EXPECT_EQ(drchash_get_codeptr(hash, 3, 0x5000), code(0x99990));
	EXPECT_EQ(hash->base[4], hash->emptyl1);                            // PC not immediate

	// A full cache aborts the block.
	drc_cache_alloc_far(cache, size_t(cache->end - cache->top) - 8);
	block = drcuml_block_begin(drcuml, 8);
	drcuml_block_append_2(block, DRCUML_OP_HASH, 4, 0, DRCUML_PTYPE_IMMEDIATE, 5, DRCUML_PTYPE_IMMEDIATE, 0x2000);
	EXPECT_THROW(drcuml_block_end(block), drcuml_block_abort_error);
	EXPECT_FALSE(block->inuse);
}

/* ----- labels ----- */

void store_fixup(void *param, drccodeptr target) { *static_cast<drccodeptr *>(param) = target; }

TEST_F(DrcBackEndUtil, LabelsForwardAndBackward)
{
	drclabel_list *labels = drclabel_list_alloc(cache);
	ASSERT_NE(labels, nullptr);
	drcuml_block *block = drcuml_block_begin(drcuml, 4);
	drclabel_block_begin(labels, block);

	drccodeptr *top = drc_cache_begin_codegen(cache, 256);
	ASSERT_NE(top, nullptr);
	drccodeptr start = *top;
	drclabel_set_codeptr(labels, 1, *top);                      // backward target
	*top += 16;
	drccodeptr backward = nullptr, forward = nullptr;
	EXPECT_EQ(drclabel_get_codeptr(labels, 1, store_fixup, &backward), start);
	EXPECT_EQ(drclabel_get_codeptr(labels, 2, store_fixup, &forward), nullptr);
	*top += 16;
	drclabel_set_codeptr(labels, 2, *top);                      // defined later
	drccodeptr label2 = *top;
	*top += 8;
	EXPECT_EQ(forward, nullptr);
	drc_cache_end_codegen(cache);
	EXPECT_EQ(forward, label2);                                 // fixed up at end of generation
	EXPECT_EQ(backward, nullptr);                               // known at once: no fix-up queued
	drclabel_block_end(labels, block);
	EXPECT_EQ(labels->head, nullptr);

	// Records went back to the cache and are reused.
	uint8_t *end = cache->end;
	drclabel_block_begin(labels, block);
	drclabel_set_codeptr(labels, 9, start);
	EXPECT_EQ(cache->end, end);
	drclabel_block_end(labels, block);
	drcuml_block_end(block);
}

TEST_F(DrcBackEndUtil, UndefinedLabelIsFatal)
{
	drclabel_list *labels = drclabel_list_alloc(cache);
	drcuml_block *block = drcuml_block_begin(drcuml, 4);
	drclabel_block_begin(labels, block);
	drclabel_get_codeptr(labels, 0x2a, nullptr, nullptr);
	expect_fatal([&] { drclabel_block_end(labels, block); }, "Label 0000002A never defined!");
	EXPECT_EQ(labels->head, nullptr);
	drcuml_block_end(block);
}

TEST_F(DrcBackEndUtil, FixupWithoutMemoryAbortsBlock)
{
	drclabel_list *labels = drclabel_list_alloc(cache);
	drcuml_block *block = drcuml_block_begin(drcuml, 4);
	drclabel_block_begin(labels, block);
	// Room for the label's record (24 bytes), none for the end callback's (40).
	drc_cache_alloc_far(cache, size_t(cache->end - cache->top) - 32);
	ASSERT_NE(drc_cache_begin_codegen(cache, 8), nullptr);
	drccodeptr slot = nullptr;
	EXPECT_THROW(drclabel_get_codeptr(labels, 4, store_fixup, &slot), drcuml_block_abort_error);
	EXPECT_FALSE(block->inuse);
}

TEST_F(DrcBackEndUtil, LabelWithoutMemoryAbortsBlock)
{
	drclabel_list *labels = drclabel_list_alloc(cache);
	drcuml_block *block = drcuml_block_begin(drcuml, 4);
	drclabel_block_begin(labels, block);
	drc_cache_alloc_far(cache, size_t(cache->end - cache->top) - 8);
	EXPECT_THROW(drclabel_set_codeptr(labels, 3, nullptr), drcuml_block_abort_error);
	EXPECT_FALSE(block->inuse);
}

/* ----- map variables ----- */

class DrcMap : public DrcBackEndUtil
{
protected:
	void SetUp() override
	{
		DrcBackEndUtil::SetUp();
		map = drcmap_alloc(cache);
		ASSERT_NE(map, nullptr);
		block = drcuml_block_begin(drcuml, 4);
		drcmap_block_begin(map, block);
		// A block of zero bytes: a zero cookie would be found in it.
		drccodeptr *top = drc_cache_begin_codegen(cache, 0x30000);
		ASSERT_NE(top, nullptr);
		base = *top;
		std::memset(base, 0, 0x28000);
		*top += 0x28000;
		drc_cache_end_codegen(cache);
	}
	void TearDown() override
	{
		drcuml_block_end(block);
		DrcBackEndUtil::TearDown();
	}
	void set(uint32_t offset, int n, uint32_t value) { drcmap_set_value(map, base + offset, DRCUML_MAPVAR_M0 + n, value); }
	uint32_t get(uint32_t offset, int n) { return drcmap_get_value(map, base + offset, DRCUML_MAPVAR_M0 + n); }

	drcmap_state *map = nullptr;
	drcuml_block *block = nullptr;
	drccodeptr base = nullptr;
};

TEST_F(DrcMap, RecoverAtCodePositions)
{
	EXPECT_EQ(map->uniquevalue, DRCMAP_COOKIE);
	EXPECT_NE(DRCMAP_COOKIE, 0u);
	set(0x10, 0, 0);            // its current value: nothing recorded
	EXPECT_EQ(map->numvalues, 0u);
	set(0x10, 0, 5);
	set(0x10, 0, 5);            // unchanged: one entry
	EXPECT_EQ(map->numvalues, 1u);
	set(0x20, 1, 7);
	set(0x20, 2, 9);            // two variables at one position: one record
	set(0x40, 0, 6);
	set(0x40, 9, 0x12345678);
	set(0x11000, 1, 8);         // more than 0xffff bytes later: delta words
	set(0x24000, 0, 0);
	EXPECT_EQ(drcmap_get_last_value(map, DRCUML_MAPVAR_M0 + 9), 0x12345678u);
	drcmap_block_end(map, block);

	struct row { uint32_t offset; int var; uint32_t value; };
	const row rows[] = {
		{ 0x0f, 0, 0 }, { 0x10, 0, 5 }, { 0x1f, 0, 5 }, { 0x20, 0, 5 }, { 0x20, 1, 7 }, { 0x20, 2, 9 },
		{ 0x1f, 1, 0 }, { 0x3f, 9, 0 }, { 0x40, 0, 6 }, { 0x40, 9, 0x12345678 }, { 0x40, 1, 7 }, { 0x40, 2, 9 },
		{ 0x10fff, 1, 7 }, { 0x11000, 1, 8 }, { 0x11000, 0, 6 }, { 0x23fff, 0, 6 }, { 0x24000, 0, 0 },
		{ 0x24000, 9, 0x12345678 }, { 0x27fff, 1, 8 }, { 0x27fff, 3, 0 },
	};
	for (const row &r : rows)
		EXPECT_EQ(get(r.offset, r.var), r.value) << "m" << r.var << " at +" << std::hex << r.offset;

	// The table: offset, record count, mask (m0, m1, m2, m9), then records
	// of a distance and the four values.
	const uint32_t *words = reinterpret_cast<const uint32_t *>(base + 0x28000 + 8);
	EXPECT_EQ(words[0], uint32_t(reinterpret_cast<const uint8_t *>(words) - (base + 0x10)));
	EXPECT_EQ(words[1], 5u);
	EXPECT_EQ(words[2], 0x207u);
	const uint32_t records[5][5] = {
		{ 0, 5, 0, 0, 0 }, { 0x10, 5, 7, 9, 0 }, { 0x30, 6, 7, 9, 0x12345678 }, { 0x10ff0, 6, 8, 9, 0x12345678 },
		{ 0x23ff0, 0, 8, 9, 0x12345678 },
	};
	for (int i = 0; i < 5; i++)
		for (int k = 0; k < 5; k++)
			EXPECT_EQ(words[3 + 5 * i + k], records[i][k]) << "record " << i << " word " << k;
}

TEST_F(DrcMap, ManyChanges)
{
	for (uint32_t i = 0; i < 300; i++)
		set(i * 8, int(i % 10), i + 1);
	drcmap_block_end(map, block);
	for (uint32_t i = 0; i < 300; i++)
		for (int n = 0; n < 10; n++)
		{
			// The last write of mn at or before position i * 8.
			const int32_t last = int32_t(i) - ((int32_t(i) - n) % 10 + 10) % 10;
			const uint32_t expect = last >= 0 ? uint32_t(last) + 1 : 0;
			ASSERT_EQ(get(i * 8 + 7, n), expect) << "m" << n << " at entry " << i;
		}
}

// Blocks smaller and larger than a directory chunk, several tables to a
// chunk: every position reads its own block's values; a flush forgets them
// all until tables are written again.
TEST_F(DrcMap, EachBlockFindsItsOwnTable)
{
	drcmap_block_end(map, block);   // the fixture's block, without entries
	struct placed
	{
		drccodeptr start;
		uint32_t   size;
	};
	std::vector<placed> blocks;
	auto add_block = [&](uint32_t size) {
		drcmap_block_begin(map, block);
		drccodeptr *top = drc_cache_begin_codegen(cache, size);
		ASSERT_NE(top, nullptr);
		const drccodeptr start = *top;
		std::memset(start, 0, size);
		*top += size;
		drc_cache_end_codegen(cache);
		// m0: the block's number; m1: the offset + 1, every 8 bytes
		drcmap_set_value(map, start, DRCUML_MAPVAR_M0, uint32_t(blocks.size()) + 1);
		for (uint32_t offset = 0; offset < size; offset += 8)
			drcmap_set_value(map, start + offset, DRCUML_MAPVAR_M0 + 1, offset + 1);
		drcmap_block_end(map, block);
		blocks.push_back({ start, size });
	};
	const uint32_t sizes[] = { 8, 40, 16, 3 * DRCMAP_CHUNK, 24, 1000, 8, 8, 2 * DRCMAP_CHUNK + 8, 56 };
	for (int round = 0; round < 3; round++)
		for (const uint32_t size : sizes)
			add_block(size);
	for (size_t n = 0; n < blocks.size(); n++)
		for (uint32_t offset = 0; offset < blocks[n].size; offset++)
		{
			ASSERT_EQ(drcmap_get_value(map, blocks[n].start + offset, DRCUML_MAPVAR_M0), n + 1) << n << " +" << offset;
			ASSERT_EQ(drcmap_get_value(map, blocks[n].start + offset, DRCUML_MAPVAR_M0 + 1), (offset & ~7u) + 1)
			    << n << " +" << offset;
		}
	// the same position just before and after the flush
	const drccodeptr first = blocks[0].start;
	EXPECT_EQ(drcmap_get_value(map, first, DRCUML_MAPVAR_M0), 1u);
	drc_cache_flush(cache);
	EXPECT_EQ(drcmap_get_value(map, first, DRCUML_MAPVAR_M0), 0u);
	blocks.clear();
	add_block(64);
	EXPECT_EQ(drcmap_get_value(map, blocks[0].start + 63, DRCUML_MAPVAR_M0), 1u);
	EXPECT_EQ(drcmap_get_value(map, blocks[0].start + 63, DRCUML_MAPVAR_M0 + 1), 57u);
}

TEST_F(DrcMap, NoEntriesNoTable)
{
	drccodeptr top = drc_cache_top(cache);
	drcmap_block_end(map, block);
	EXPECT_EQ(drc_cache_top(cache), top);
	EXPECT_EQ(get(0, 0), 0u);
}

TEST_F(DrcMap, ReserveCoversTheWholeTable)
{
	// Two records of one variable: cookie, three header words and two
	// records of two words = 36 bytes; 32 free bytes do not take it.
	set(0, 0, 1);
	set(0x10000, 0, 2);
	uint8_t *guard = static_cast<uint8_t *>(drc_cache_alloc_far(cache, size_t(cache->end - cache->top) - 32));
	ASSERT_EQ(size_t(cache->end - cache->top), 32u);
	std::memset(guard, 0xa5, 16);
	EXPECT_THROW(drcmap_block_end(map, block), drcuml_block_abort_error);
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(guard[i], 0xa5);
}

} // namespace
