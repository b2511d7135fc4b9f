// optable.h - opcode handler tables from bit-pattern rules.
//
// A rule is any record with `mask`, `match` and `handler`: an opcode matches
// when (opcode & mask) == match. Two ways to resolve an opcode several rules
// match:
// - optable_fill: the most specific rule wins (more mask bits), the earlier
//   of two equally specific ones; the form for rule lists laid out by group;
// - optable_fill_ordered: rules are applied in turn and a later match
//   replaces an earlier one; the form for lists whose order is their meaning.
// - optable_fill_exclusive: the rules may not overlap; it counts the opcodes
//   two rules claim, for a start-up check of tables built from disjoint
//   families.
// Either may take an extra test of the rule against the opcode (an
// addressing-mode filter, say). Opcodes no rule takes get the fallback.
//
// Small tables are built at compile time and checked there:
//
//   constexpr auto table = optable_build<256>(rules, op_illegal);
//   static_assert(table[0x76] == op_halt);
//
// 65,536-entry tables are filled once at start-up into storage of their own.
//
// Cycle grids keep their derivation: optable_cycles(4, 3, 3) is the 10 of an
// instruction of three machine cycles.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

template<class Rule>
constexpr bool optable_matches(const Rule &rule, uint32_t opcode)
{
	return (opcode & rule.mask) == rule.match;
}

constexpr int optable_mask_bits(uint32_t mask)
{
	int bits = 0;
	for (; mask != 0; mask &= mask - 1)
		bits++;
	return bits;
}

struct optable_any
{
	template<class Rule>
	constexpr bool operator()(const Rule &, uint32_t) const { return true; }
};

// Every bit an index below size may have.
constexpr uint32_t optable_span(size_t size)
{
	uint32_t span = size == 0 ? 0 : uint32_t(size - 1);
	for (int shift = 1; shift < 32; shift <<= 1)
		span |= span >> shift;
	return span;
}

// Writes a rule's handler over the opcodes it covers and its test passes: the
// rule's free bits are counted through as a sub-mask of the index bits.
template<class Handler, class Rule, class Accept>
constexpr void optable_apply(Handler *table, size_t size, uint32_t span, const Rule &rule, Accept &accept)
{
	const uint32_t mask = uint32_t(rule.mask), match = uint32_t(rule.match);
	if ((match & ~mask) != 0 || (match & ~span) != 0)
		return;   // no opcode of the table matches it
	const uint32_t free = span & ~mask;
	uint32_t bits = 0;
	do
	{
		const uint32_t op = match | bits;
		if (op < size && accept(rule, op))
			table[op] = rule.handler;
		bits = (bits - free) & free;
	} while (bits != 0);
}

// Both fills apply the rules one after the other, the one an opcode keeps
// last: the cost is the sum of the opcodes the rules cover, not the table's
// size times the rules (the 68000's 65,536 words and 1,964 rows: 5 million
// host instructions with the copy into its tables, against 1,000 million for
// testing every row against every word).

// The most specific matching rule for each opcode, fallback where none
// matches: the rules are applied least specific first, the later of two
// equally specific ones first, so that the one an opcode keeps is its own.
template<class Handler, class Rule, class Accept = optable_any>
void optable_fill(Handler *table, size_t size, const Rule *rules, size_t count, Handler fallback,
                  Accept accept = Accept())
{
	std::vector<size_t> order(count);
	for (size_t r = 0; r < count; r++)
		order[r] = r;
	std::stable_sort(order.begin(), order.end(), [rules](size_t a, size_t b) {
		return optable_mask_bits(rules[a].mask) > optable_mask_bits(rules[b].mask);
	});
	for (size_t op = 0; op < size; op++)
		table[op] = fallback;
	const uint32_t span = optable_span(size);
	for (size_t r = count; r-- > 0;)
		optable_apply(table, size, span, rules[order[r]], accept);
}

// Each opcode takes the last rule that matches it (and passes the test).
template<class Handler, class Rule, class Accept = optable_any>
constexpr void optable_fill_ordered(Handler *table, size_t size, const Rule *rules, size_t count, Handler fallback,
                                    Accept accept = Accept())
{
	for (size_t op = 0; op < size; op++)
		table[op] = fallback;
	const uint32_t span = optable_span(size);
	for (size_t r = 0; r < count; r++)
		optable_apply(table, size, span, rules[r], accept);
}

// Each opcode takes the one rule that matches it, fallback where none does.
// Returns how many opcodes two or more rules claim (the lowest in *first):
// a table whose rules must not overlap checks it at start-up.
template<class Handler, class Rule>
size_t optable_fill_exclusive(Handler *table, size_t size, const Rule *rules, size_t count, Handler fallback,
                              size_t *first = nullptr)
{
	std::vector<uint8_t> claims(size, 0);
	for (size_t op = 0; op < size; op++)
		table[op] = fallback;
	for (size_t r = 0; r < count; r++)
		for (size_t op = 0; op < size; op++)
			if (optable_matches(rules[r], uint32_t(op)))
			{
				table[op] = rules[r].handler;
				claims[op] = uint8_t(claims[op] < 2 ? claims[op] + 1 : 2);
			}
	size_t twice = 0;
	for (size_t op = size; op-- > 0;)
		if (claims[op] > 1)
		{
			twice++;
			if (first != nullptr)
				*first = op;
		}
	return twice;
}

// optable_fill's table, at compile time.
template<size_t Size, class Handler, class Rule, size_t N>
constexpr std::array<Handler, Size> optable_build(const Rule (&rules)[N], Handler fallback)
{
	std::array<Handler, Size> table{};
	for (size_t op = 0; op < Size; op++)
	{
		table[op] = fallback;
		int best = -1;
		for (size_t r = 0; r < N; r++)
		{
			const int bits = optable_mask_bits(rules[r].mask);
			if (bits > best && optable_matches(rules[r], uint32_t(op)))
			{
				table[op] = rules[r].handler;
				best = bits;
			}
		}
	}
	return table;
}

template<size_t Size, class Handler, class Rule, size_t N>
constexpr std::array<Handler, Size> optable_build_ordered(const Rule (&rules)[N], Handler fallback)
{
	std::array<Handler, Size> table{};
	optable_fill_ordered(table.data(), Size, rules, N, fallback);
	return table;
}

// How many opcodes of the table no rule took.
template<class Handler>
constexpr size_t optable_count(const Handler *table, size_t size, Handler handler)
{
	size_t n = 0;
	for (size_t op = 0; op < size; op++)
		n += table[op] == handler ? 1 : 0;
	return n;
}

// The sum of an instruction's machine cycles.
template<class... Cycles>
constexpr int optable_cycles(Cycles... cycles)
{
	return (0 + ... + int(cycles));
}
