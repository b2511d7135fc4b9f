// test_optable.cpp - opcode tables from bit-pattern rules: which rule an
// opcode takes, at compile time and at start-up, in both forms.
#include "emu/cpu/optable.h"
#include "optableref.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using op_handler = int;

struct rule
{
	uint32_t mask, match;
	op_handler handler;
};

enum : op_handler { NONE, LD_R_R, HALT, LD_R_HL, ALU, ALU_CP };

// An 8080-like corner of an opcode map: 01xxxxxx loads, 76 the halt inside
// them, 01xxx110 the loads from (HL), 10xxxxxx arithmetic, 10111xxx compares.
// clang-format off
constexpr rule rules[] = {
	{ 0xc0, 0x40, LD_R_R },
	{ 0xc7, 0x46, LD_R_HL },
	{ 0xff, 0x76, HALT },
	{ 0xc0, 0x80, ALU },
	{ 0xf8, 0xb8, ALU_CP },
};
// clang-format on

constexpr auto table = optable_build<256>(rules, op_handler(NONE));
static_assert(table[0x40] == LD_R_R && table[0x7f] == LD_R_R, "the plain loads");
static_assert(table[0x46] == LD_R_HL && table[0x7e] == LD_R_HL, "the loads from (HL)");
static_assert(table[0x76] == HALT, "the exact rule beats both wider ones");
static_assert(table[0x80] == ALU && table[0xb8] == ALU_CP && table[0xbf] == ALU_CP, "arithmetic and compares");
static_assert(table[0x00] == NONE && table[0xff] == NONE, "no rule: the fallback");
static_assert(optable_count(table.data(), 256, op_handler(NONE)) == 128, "half the map is not covered");

// Ordered: the later rule wins whatever its width.
constexpr rule ordered_rules[] = {
	{ 0xff, 0x76, HALT },
	{ 0xc0, 0x40, LD_R_R },
};
constexpr auto ordered = optable_build_ordered<256>(ordered_rules, op_handler(NONE));
static_assert(ordered[0x76] == LD_R_R, "the later, wider rule replaces the earlier one");

static_assert(optable_cycles(4, 3, 3) == 10 && optable_cycles(4) == 4, "machine cycles summed");

TEST(optable, StartUpTablesAgreeWithCompileTimeOnes)
{
	std::vector<op_handler> filled(256);
	optable_fill(filled.data(), filled.size(), rules, sizeof(rules) / sizeof(rules[0]), op_handler(NONE));
	EXPECT_EQ(filled, std::vector<op_handler>(table.begin(), table.end()));
	optable_fill_ordered(filled.data(), filled.size(), ordered_rules, 2, op_handler(NONE));
	EXPECT_EQ(filled, std::vector<op_handler>(ordered.begin(), ordered.end()));
}

// A 65,536-entry table with an operand test: an opcode that fails a rule's
// test goes to the next rule in line, the first of equally specific ones,
// then the wider ones.
TEST(optable, SixteenBitTablesWithAnOperandTest)
{
	// clang-format off
	const rule wide[] = {
		{ 0xf000, 0x1000, 1 },   // a move of any mode
		{ 0xf1c0, 0x1000, 2 },   // to a data register, but only from modes 0-4
		{ 0xf1c0, 0x1000, 3 },   // the same pattern: what 2 refuses
		{ 0xffff, 0x4e71, 4 },
	};
	// clang-format on
	std::vector<op_handler> filled(0x10000);
	optable_fill(filled.data(), filled.size(), wide, 4, op_handler(0), [](const rule &r, uint32_t op) {
		return r.handler != 2 || ((op >> 3) & 7) <= 4;
	});
	EXPECT_EQ(filled[0x1000], 2);   // mode 0
	EXPECT_EQ(filled[0x1e20], 2);   // mode 4, register 7
	EXPECT_EQ(filled[0x1028], 3);   // mode 5 fails 2's test
	EXPECT_EQ(filled[0x1040], 1);   // another destination mode: the wide rule
	EXPECT_EQ(filled[0x4e71], 4);
	EXPECT_EQ(filled[0x4e70], 0);
	// modes 5-7 of every source register and destination
	EXPECT_EQ(optable_count(filled.data(), filled.size(), 3), 3u * 8 * 8);
}

// Both fills give the tables of the plain fills (every opcode against every
// rule) on overlapping rule sets of every width: scattered and contiguous
// masks, rules repeated, rules no opcode can match (a match bit outside the
// mask or above the table), tables whose size is no power of two, with and
// without an operand test.
TEST(optable, FillsAgreeWithThePlainFills)
{
	uint32_t seed = 0x2545f491;
	auto next = [&seed] {
		seed = seed * 1664525u + 1013904223u;
		return seed >> 8;
	};
	const size_t sizes[] = { 1, 256, 0x1000, 0x1800, 0x10000 };
	auto odd_modes = [](const rule &r, uint32_t op) { return r.handler % 3 != 0 || (op & 0x38) != 0x38; };
	for (size_t size : sizes)
		for (int round = 0; round < 6; round++)
		{
			const uint32_t top = optable_span(size);
			std::vector<rule> list;
			for (int r = 0; r < 60; r++)
			{
				const uint32_t width = next() % 4;
				uint32_t mask = width == 0   ? next() & top                        // scattered bits
				                : width == 1 ? top & ~(top >> (1 + next() % 16))   // leading bits
				                : width == 2 ? top                                 // one opcode
				                             : (top & ~(top >> (1 + next() % 16))) | (next() & 0x3f & top);
				uint32_t match = next() & mask;
				const uint32_t stray = next() % 16;
				if (stray == 0)
					match |= ~mask & top;   // a bit outside the mask: matches nothing
				else if (stray == 1)
					match |= mask = mask | (top + 1);   // a bit above the table
				list.push_back({ mask, match, op_handler(1 + r) });
				if (next() % 8 == 0)
					list.push_back(list[next() % list.size()]);
			}
			std::vector<op_handler> fast(size), plain(size);
			optable_fill_ordered(fast.data(), size, list.data(), list.size(), op_handler(0));
			optableref_fill_ordered(plain.data(), size, list.data(), list.size(), op_handler(0));
			EXPECT_EQ(fast, plain) << "ordered, size " << size << " round " << round;
			optable_fill_ordered(fast.data(), size, list.data(), list.size(), op_handler(0), odd_modes);
			optableref_fill_ordered(plain.data(), size, list.data(), list.size(), op_handler(0), odd_modes);
			EXPECT_EQ(fast, plain) << "ordered with a test, size " << size << " round " << round;
			optable_fill(fast.data(), size, list.data(), list.size(), op_handler(0));
			optableref_fill(plain.data(), size, list.data(), list.size(), op_handler(0), optable_any());
			EXPECT_EQ(fast, plain) << "most specific, size " << size << " round " << round;
			optable_fill(fast.data(), size, list.data(), list.size(), op_handler(0), odd_modes);
			optableref_fill(plain.data(), size, list.data(), list.size(), op_handler(0), odd_modes);
			EXPECT_EQ(fast, plain) << "most specific with a test, size " << size << " round " << round;
		}
}

} // namespace

// Exclusive: the rules must not overlap; the entries two claim are counted.
TEST(optable, ExclusiveRulesReportTheEntriesClaimedTwice)
{
	op_handler table[256];
	const rule disjoint[] = { { 0xc0, 0x40, LD_R_R }, { 0xc0, 0x80, ALU } };
	EXPECT_EQ(optable_fill_exclusive(table, 256, disjoint, 2, op_handler(NONE)), 0u);
	EXPECT_EQ(table[0x41], LD_R_R);
	EXPECT_EQ(table[0xbf], ALU);
	EXPECT_EQ(table[0x00], NONE);
	size_t first = 0;
	EXPECT_EQ(optable_fill_exclusive(table, 256, rules, 5, op_handler(NONE), &first), 8u + 8u);   // the (HL) loads, halt among them, and the compares
	EXPECT_EQ(first, 0x46u);
}
