// Tests of the TX-0 disassembler.
#include "emu/cpu/tx0/tx0dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

const size_t TX0_MAX_BYTES = 4;

TEST(Tx0Dasm, Forms)
{
	// The address prints in octal, so 0x123 appears as 443. 0x00040000 sets bit 18, just above the
	// 18-bit word, and must be refused by both disassemblers.
	dasm_expect_cases(tx0_64kw_dasm, TX0_MAX_BYTES, {
		{ 0, dasm_be32({ 0x00010123 }), "add 0000443", 1 },
		{ 0, dasm_be32({ 0x00040000 }), "illegal", 1 },
		{ 0, dasm_be32({ 0x0003ffff }), "opr 0177777", 1 },
		{ 0, dasm_be32({ 0x00000000 }), "sto 0000000", 1 },
	});
	// Here the op is five bits wide: 0x2005 is op 1 with address 5. Ops 7 and 23 have no
	// instruction.
	dasm_expect_cases(tx0_8kw_dasm, TX0_MAX_BYTES, {
		{ 0, dasm_be32({ 0x00002005 }), "stx 000005", 1 },
		{ 0, dasm_be32({ 7 << 13 }), "illegal", 1 },
		{ 0, dasm_be32({ 23 << 13 }), "illegal", 1 },
		{ 0, dasm_be32({ 0x0003ffff }), "opr 0177777", 1 },
		{ 0, dasm_be32({ (22 << 13) | 0x1fff }), "tlv 017777", 1 },
		{ 0, dasm_be32({ 0x00040000 }), "illegal", 1 },
	});
}

TEST(Tx0Dasm, RandomBytes)
{
	dasm_expect_well_formed(tx0_64kw_dasm, TX0_MAX_BYTES, 20000, false, 1);
	dasm_expect_well_formed(tx0_8kw_dasm, TX0_MAX_BYTES, 20000, false, 1);
}

}
