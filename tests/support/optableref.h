// optableref.h - the plain forms of the opcode-table fills, for the tests
// that check a core's tables against them: every opcode tested against every
// rule, nothing skipped.
#pragma once

#include <cstddef>
#include <cstdint>

// The last rule that matches each opcode (and passes the test).
template<class Handler, class Rule, class Accept>
void optableref_fill_ordered(Handler *table, size_t size, const Rule *rules, size_t count, Handler fallback,
                             Accept accept)
{
	for (size_t op = 0; op < size; op++)
	{
		table[op] = fallback;
		for (size_t r = count; r-- > 0;)
			if ((uint32_t(op) & rules[r].mask) == rules[r].match && accept(rules[r], uint32_t(op)))
			{
				table[op] = rules[r].handler;
				break;
			}
	}
}

template<class Handler, class Rule>
void optableref_fill_ordered(Handler *table, size_t size, const Rule *rules, size_t count, Handler fallback)
{
	optableref_fill_ordered(table, size, rules, count, fallback, [](const Rule &, uint32_t) { return true; });
}

// The matching rule with the most mask bits, the earliest of equally many.
template<class Handler, class Rule, class Accept>
void optableref_fill(Handler *table, size_t size, const Rule *rules, size_t count, Handler fallback, Accept accept)
{
	for (size_t op = 0; op < size; op++)
	{
		table[op] = fallback;
		int best = -1;
		for (size_t r = 0; r < count; r++)
		{
			int bits = 0;
			for (uint32_t m = uint32_t(rules[r].mask); m != 0; m &= m - 1)
				bits++;
			if (bits > best && (uint32_t(op) & rules[r].mask) == rules[r].match && accept(rules[r], uint32_t(op)))
			{
				table[op] = rules[r].handler;
				best = bits;
			}
		}
	}
}
