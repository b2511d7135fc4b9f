// bare6502.h - the 6502 systems' baseline: a plain loop for the 6502 runner,
// longer than the runner's stuck window, and the assembly of a bench's
// programs with ca65.
#pragma once

#include "assembler.h"
#include "systembench.h"

#include <cstdint>
#include <cstdio>
#include <string>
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

// The assembled loop as a 32 KB image for 8000h, its vectors at the loop,
// written to path.
inline void bench_write_bare6502(const std::string &path, std::vector<uint8_t> bare)
{
	bare.resize(0x8000 - 6, 0xea);
	bare.insert(bare.end(), { 0x00, 0x80, 0x00, 0x80, 0x00, 0x80 });
	bench_write_file(path, bare);
}

// The 6502 runner's speed on that image for n emulated seconds of the CPU
// model at clock_mhz, as percent of real time.
inline double bench_bare6502_percent(const std::string &path, const char *cpu, double clock_mhz, int n)
{
	return systembench_runner_percent("'" CPU6502RUN_PROGRAM "' -cpu " + std::string(cpu) + " -load '" + path +
	                                      "@8000' -pc 0x8000 -success 0x0300 -baseline -limit " +
	                                      std::to_string(uint64_t(n * clock_mhz * 1e6)),
	                                  clock_mhz);
}
