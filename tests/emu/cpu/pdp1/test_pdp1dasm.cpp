// Tests of the PDP-1 disassembler.
#include "emu/cpu/pdp1/pdp1dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

using namespace dasm_word;

// Every result is the bare length: no supported bit, and the calls (CAL, JDA,
// JSP) no step over, so the debugger steps them as single instructions.
TEST(PDP1Dasm, Forms)
{
	dasm_expect_cases(pdp1_disassemble, PDP1_DASM_MAX_BYTES, {
		{ 0, dasm_be32({ 0x00024005 }), "IDX (0000005)", 4 },
		{ 0, dasm_be32({ 0x00025fff }), "IDX (0007777)", 4 },   // the indirect bit is not shown
		{ 0, dasm_be32({ 0x0000e000 }), "CAL         ", 4 },
		{ 0, dasm_be32({ 0x0000f000 }), "JDA 0000000  ", 4 },
		{ 0, dasm_be32({ 0x00032010 }), "JSP 0000020  ", 4 },
		{ 0, dasm_be32({ 0x00030010 }), "JMP 0000020  ", 4 },
		{ 0, dasm_be32({ 0x00014007 }), "DAC 0000007  ", 4 },
		{ 0, dasm_be32({ 0x00037a03 }), "SAR 002", 4 },
		{ 0, dasm_be32({ 0x000363ff }), "RAL 011", 4 },
		{ 0, dasm_be32({ 0x00036003 }), "SKP ???", 4 },
		{ 0, dasm_be32({ 0x00034000 }), "", 4 },
		{ 0, dasm_be32({ 0x00034440 }), "SZA SPI ", 4 },
		{ 0, dasm_be32({ 0x00034019 }), "SZS 030 SZF 01 ", 4 },
		{ 0, dasm_be32({ 0x0003e000 }), "NOP ", 4 },
		{ 0, dasm_be32({ 0x0003e90b }), "CLI HLT STF 03 ", 4 },
		{ 0, dasm_be32({ 0x0003e008 }), "", 4 },
		{ 0, dasm_be32({ 0x0003e045 }), "LAP CLF 05 ", 4 },
		{ 0, dasm_be32({ 0x00038123 }), "LAW 0000443", 4 },
		{ 0, dasm_be32({ 0x0003a123 }), "IOT 0720443", 4 },
		{ 0, dasm_be32({ 0x00000000 }), "ILLEGAL", 4 },
		{ 0, dasm_be32({ 0x0003c000 }), "ILLEGAL", 4 },
		{ 0, dasm_be32({ 0x00040000 }), "ILLEGAL", 4 },
	});
}

TEST(PDP1Dasm, RandomBytes)
{
	dasm_expect_well_formed_guarded(pdp1_disassemble, PDP1_DASM_MAX_BYTES, 20000, false);
}

}
