// Tests of the SuperFX disassembler.
#include "emu/cpu/superfx/superfxdasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

const size_t SUPERFX_MAX_BYTES = 3;

using namespace dasm_word;

// As the core hands it out: the argument bytes and the ALT bits.
template <uint16_t ALT>
uint32_t dasm(running_device *, char *buffer, uint32_t pc, const uint8_t *, const uint8_t *opram, int)
{
	return superfx_dasm_one(buffer, pc, opram[0], opram[1], opram[2], ALT);
}

TEST(SuperfxDasm, Forms)
{
	dasm_expect_cases(dasm<0>, SUPERFX_MAX_BYTES, {
		{ 0, { 0x05, 0xfe }, "BRA     -2", 2 | S },
		{ 0, { 0xf1, 0x34, 0x12 }, "IWT     R1,#1234", 3 | S },
		{ 0, { 0xa3, 0x10 }, "IBT     R3,0x10", 2 | S },
		{ 0, { 0x00 }, "STOP", 1 | S },
		{ 0, { 0x4c }, "PLOT", 1 | S },
		{ 0, { 0x93 }, "LINK    3", 1 | S },
		{ 0, { 0x3b }, "STW     (R11)", 1 | S },
		{ 0, { 0xdf }, "GETC", 1 | S },
		{ 0, { 0x7f }, "AND     R15", 1 | S },
	});
	dasm_expect_cases(dasm<0x100>, SUPERFX_MAX_BYTES, {
		{ 0, { 0xa3, 0x10 }, "LMS     R3,(0x0020)", 2 | S },
		{ 0, { 0xf1, 0x34, 0x12 }, "LM      R1", 1 | S },
		{ 0, { 0x4c }, "RPIX", 1 | S },
		{ 0, { 0x3b }, "STB     (R11)", 1 | S },
		{ 0, { 0xef }, "GETBH", 1 | S },
	});
	dasm_expect_cases(dasm<0x200>, SUPERFX_MAX_BYTES, {
		{ 0, { 0xa3, 0x10 }, "SMS     R3,(0x0020)", 2 | S },
		{ 0, { 0xf1, 0x34, 0x12 }, "SM      R1", 1 | S },
		{ 0, { 0xdf }, "RAMB", 1 | S },
		{ 0, { 0x60 }, "SUBI    R0", 1 | S },
	});
	dasm_expect_cases(dasm<0x300>, SUPERFX_MAX_BYTES, {
		{ 0, { 0xa3, 0x10 }, "LMS     R3,(0x0020)", 2 | S },
		{ 0, { 0xdf }, "ROMB", 1 | S },
		{ 0, { 0x60 }, "CMP     R0", 1 | S },
		{ 0, { 0x8f }, "UMULTI  R15", 1 | S },
	});
}

TEST(SuperfxDasm, RandomBytes)
{
	for (cpu_disassemble_func entry : { dasm<0>, dasm<0x100>, dasm<0x200>, dasm<0x300> })
		dasm_expect_well_formed(entry, SUPERFX_MAX_BYTES, 20000);
}

}
