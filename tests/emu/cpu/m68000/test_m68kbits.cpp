// The 68000 family's shifts and rotates, single bits and bit fields on the
// test machines: results, flags and count cycles by variant, and the bus
// accesses of memory fields.
#include "m68ktest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

struct run_case
{
	const char *          what;
	std::vector<uint16_t> code;
	uint32_t              d0, d1, ccr;     // before
	uint32_t              want_d0, want_ccr;
};

// One instruction from D0, D1 and the flags; D0 and the flags after.
void run_cases(const char *variant, const std::vector<run_case> &cases)
{
	for (const run_case &c : cases)
	{
		m68k_machine t(variant);
		t.code(c.code);
		t.set_sr(0x2700 | c.ccr);
		t.m->dar[0] = c.d0;
		t.m->dar[1] = c.d1;
		t.step();
		EXPECT_EQ(t.m->dar[0], c.want_d0) << variant << ": " << c.what;
		EXPECT_EQ(t.sr() & 0x1f, c.want_ccr) << variant << ": " << c.what;
	}
}

TEST(M68kBits, BitNumbersWrapByOperand)
{
	run_cases("68000", {
		{ "btst d0,#0x80 with d0 15 tests bit 7", { 0x013c, 0x0080 }, 15, 0, 0x1f, 15, 0x1b },
	});
}

} // anonymous namespace
