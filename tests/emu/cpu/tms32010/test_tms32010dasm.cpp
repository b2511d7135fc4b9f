// Tests of the TMS32010 disassembler.
#include "emu/cpu/tms32010/tms32010dasm.h"

#include "dasmtest/dasmtest.h"

#include <gtest/gtest.h>

namespace {

// Two words, the longest instruction.
const size_t TMS32010_MAX_BYTES = 4;

using namespace dasm_word;

TEST(Tms32010Dasm, Forms)
{
	// In the indirect forms bit 3 of the low byte suppresses the new ARP: 80h prints AR0, 88h
	// prints none. The last case passes different opcode and argument bytes, so 0456h shows that
	// the target comes from the argument bytes.
	dasm_expect_cases(tms32010_dasm, TMS32010_MAX_BYTES, {
		{ 0, dasm_be16({ 0x7f8d }), "ret", 1 | OUT },
		{ 0, dasm_be16({ 0x7f8c }), "cala", 1 | OVER },
		{ 0, dasm_be16({ 0xf800, 0x0123 }), "call 0123h", 2 | OVER },
		{ 0, dasm_be16({ 0xf900, 0x0fff }), "b    0FFFh", 2 | S },
		{ 0, dasm_be16({ 0x0012 }), "add  12h,0", 1 | S },
		{ 0, dasm_be16({ 0x0380 }), "add  *,3,AR0", 1 | S },
		{ 0, dasm_be16({ 0x0080 }), "add  *,0,AR0", 1 | S },
		{ 0, dasm_be16({ 0x0088 }), "add  *,0", 1 | S },
		{ 0, dasm_be16({ 0x6880 }), "larp 0", 1 | S },
		{ 0, dasm_be16({ 0x6891 }), "mar  *-,AR1", 1 | S },
		{ 0, dasm_be16({ 0xf000 }), "dw   F000h *(invalid op)", 1 | S },
		{ 0, dasm_be16({ 0x70ff }), "lark AR0,FFh", 1 | S },
		{ 0, dasm_be16({ 0x4305 }), "in   05h,PA3", 1 | S },
		{ 0, dasm_be16({ 0x4ba1 }), "out  *+,PA3,AR1", 1 | S },
		{ 0, dasm_be16({ 0x4ba9 }), "out  *+,PA3", 1 | S },
		{ 0, dasm_be16({ 0x9fff }), "mpyk 1FFFh", 1 | S },
		{ 0, dasm_be16({ 0x3190 }), "sar  AR1*-,AR0", 1 | S },
		// the second word is an argument word
		{ 0, { 0xf8, 0x00, 0x00, 0x00 }, "call 0456h", 2 | OVER, { 0xf8, 0x00, 0x04, 0x56 } },
	});
}

// Every word decodes to at most one row, or to the placeholder.
TEST(Tms32010Dasm, EveryWord)
{
	// The sweep is indexed by the opcode word, and each word is followed by 1234h.
	std::vector<std::vector<uint8_t>> cases = dasm_sweep16(DASM_BIG_ENDIAN, { 0x1234 });
	for (uint32_t w = 0; w < 0x10000; w++)
	{
		dasm_result result = dasm_run(tms32010_dasm, 0, cases[w], TMS32010_MAX_BYTES);
		// Two-word instructions need a zero low byte and a high byte from F4h up, except F7h.
		// F400h is therefore two words long, while F401h and F700h take one.
		bool branch = (w & 0xff) == 0 && (w >> 8) >= 0xf4 && (w >> 8) != 0xf7;
		// An assertion, so the sweep stops at the first wrong word.
		ASSERT_EQ(result.length(), branch ? 2u : 1u) << std::hex << w << " " << result.text;
	}
}

TEST(Tms32010Dasm, RandomBytes)
{
	dasm_expect_well_formed(tms32010_dasm, TMS32010_MAX_BYTES, 50000, true, 2);
}

}
