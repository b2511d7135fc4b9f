// bare6502.h - the 6502 systems' baseline: a plain loop for the 6502 runner,
// longer than the runner's stuck window, and the assembly of a bench's
// programs with ca65.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <cstdio>
#include <vector>

// Assembled at 0x8000.
constexpr const char bare6502_source[] = R"(
.org $8000
loop:
	inx
	iny
	inc $10
	lda $10
	clc
	adc $11
	sta $11
	dec $12
	lda $12
	eor $11
	sta $13
	inx
	dey
	jmp loop
)";

// The program's bytes at org; false (with the assembler's message after the
// bench's name) when it did not assemble.
inline bool bench_assemble_6502(const char *bench, const char *source, uint32_t org, std::vector<uint8_t> &bytes)
{
	const asm_outcome out = asm_assemble(ASM_6502, source, org);
	if (out.status != asm_status::ok)
	{
		std::fprintf(stderr, "%s: %s\n", bench, out.message.c_str());
		return false;
	}
	bytes = out.program.bytes;
	return true;
}
