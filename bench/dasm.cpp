// dasm.cpp - instructions disassembled per second, one figure per family.
//
// Each family disassembles a stream of seeded random bytes, instruction
// after instruction, as a disassembly view or the "dasm" command walks code.
// The baseline formats as many lines of the same shape with snprintf; the
// ratio says how many such lines one instruction costs. The loops take
// turns and each keeps its fastest of fifteen runs, so that a noisy
// neighbour costs a run and not the result.
#include "emu/cpu/arm/armdasm.h"
#include "emu/cpu/arm7/arm7dasm.h"
#include "emu/cpu/i386/i386dasm.h"
#include "emu/cpu/i4004/4004dasm.h"
#include "emu/cpu/i8008/8008dasm.h"
#include "emu/cpu/m68000/m68kdasm.h"
#include "emu/cpu/m6805/m6805dasm.h"
#include "emu/cpu/m6809/6309dasm.h"
#include "emu/cpu/minx/minxd.h"
#include "emu/cpu/mips/mips3dasm.h"
#include "emu/cpu/mips/psxdasm.h"
#include "emu/cpu/mips/r3kdasm.h"
#include "emu/cpu/nec/necdasm.h"
#include "emu/cpu/pdp1/pdp1dasm.h"
#include "emu/cpu/powerpc/ppcdasm.h"
#include "emu/cpu/rsp/rspdasm.h"
#include "emu/cpu/sc61860/sc61860dasm.h"
#include "emu/cpu/sh2/sh2dasm.h"
#include "emu/cpu/sh4/sh4dasm.h"
#include "emu/cpu/sm8500/sm8500d.h"
#include "emu/cpu/spc700/spc700dasm.h"
#include "emu/cpu/ssp1601/ssp1601d.h"
#include "emu/cpu/tlcs900/900dasm.h"
#include "emu/cpu/tms0980/tms0980d.h"
#include "emu/cpu/tms9900/9900dasm.h"
#include "emu/cpu/unsp/unspdasm.h"
#include "emu/cpu/z8000/8000dasm.h"
#include "membench.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

const int INSTRUCTIONS = 20000;

struct family
{
	const char *name;
	cpu_disassemble_func dasm;
	size_t max_bytes;
};

// The TMS9995's instruction set, without a device to name the model.
DASM_ENTRY(tms9995_dasm)
{
	(void)device;
	(void)options;
	return tms9900_disassemble(buffer, pc, TMS99XX_MODEL_TMS9995, oprom, opram);
}

// The stream: random bytes with room for the longest instruction behind the
// last one.
std::vector<uint8_t> random_code(size_t size)
{
	std::mt19937 random(2024);
	std::vector<uint8_t> code(size);
	for (uint8_t &byte : code)
		byte = uint8_t(random());
	return code;
}

// Disassembles INSTRUCTIONS instructions from the start of code; the sum of
// lengths and first characters keeps the work from being left out.
uint32_t walk(const family &f, const std::vector<uint8_t> &code)
{
	char text[DASM_BUFFER_SIZE];
	uint32_t pc = 0, sum = 0;
	for (int i = 0; i < INSTRUCTIONS; i++)
	{
		size_t at = pc % (code.size() - 64);
		uint32_t result = f.dasm(nullptr, text, pc, &code[at], &code[at], 0);
		uint32_t length = result & DASM_LENGTH_MASK;
		pc += length != 0 ? length : 1;
		sum += uint8_t(text[0]) + length;
	}
	return sum;
}

// As many lines of a disassembler's shape, formatted with snprintf.
uint32_t baseline(const std::vector<uint8_t> &code)
{
	char text[DASM_BUFFER_SIZE];
	uint32_t sum = 0;
	for (int i = 0; i < INSTRUCTIONS; i++)
	{
		int written = snprintf(text, sizeof(text), "%-7s %s,[%s+%Xh]", "mov", "eax", "ebx", code[i % code.size()]);
		sum += uint8_t(text[0]) + uint32_t(written);
	}
	return sum;
}

}

int main()
{
	const family families[] = {
		{ "680x0 (68040)", m68040_dasm, M68K_DASM_MAX_BYTES }, { "x86 (32-bit code)", x86_dasm32, X86_DASM_MAX_BYTES },
		{ "NEC V-series", necv_dasm, NECV_DASM_MAX_BYTES },    { "ARM", arm_disassemble, 4 },
		{ "ARM7, ARM state", arm7_disassemble_arm, 4 },        { "ARM7, Thumb state", arm7_disassemble_thumb, 2 },
		{ "SPC700", spc700_disassemble, 3 },  { "RSP", rsp_disassemble, 4 },     { "R3000", r3000_disassemble_le, 4 },
		{ "PSX", psx_disassemble_generic, 8 }, { "MIPS III", mips3_disassemble_be, 4 }, { "SH-2", sh2_disassemble, 2 },
		{ "SH-4", sh4_disassemble, 2 },       { "PowerPC", ppc_disassemble, 4 },
		{ "6805", m6805_disassemble, M6805_DASM_MAX_BYTES },
		{ "HD6309", hd6309_disassemble, HD6309_DASM_MAX_BYTES },
		{ "SC61860", sc61860_disassemble, SC61860_DASM_MAX_BYTES },
		{ "TMS9995", tms9995_dasm, TMS9900_DASM_MAX_BYTES },
		{ "TLCS-900/H", tlcs900_disassemble, TLCS900_DASM_MAX_BYTES },
		{ "SM8500", sm8500_disassemble, SM8500_DASM_MAX_BYTES },
		{ "Minx", minx_disassemble, MINX_DASM_MAX_BYTES },
		{ "4004", i4004_disassemble, I4004_DASM_MAX_BYTES },
		{ "8008", i8008_disassemble, I8008_DASM_MAX_BYTES },
		{ "TMS0980", tms0980_disassemble, TMS0980_DASM_MAX_BYTES },
		{ "PDP-1", pdp1_disassemble, PDP1_DASM_MAX_BYTES },
		{ "SSP1601", ssp1601_disassemble, SSP1601_DASM_MAX_BYTES },
		{ "u'nSP", unsp_disassemble, UNSP_DASM_MAX_BYTES },
		{ "Z8000", z8000_disassemble, Z8000_DASM_MAX_BYTES },
	};
	std::vector<uint8_t> code = random_code(size_t(INSTRUCTIONS) * 24 + 64);
	m68k_dasm_build_opcode_table();

	std::vector<std::function<uint32_t()>> loops = { [&] { return baseline(code); } };
	for (const family &f : families)
		loops.push_back([&f, &code] { return walk(f, code); });
	uint32_t sink = 0;
	std::vector<double> best = membench::best_times(loops, sink);

	std::printf("%-20s %16s  %s\n", "", "instructions/s", "lines formatted with snprintf per instruction");
	std::printf("%-20s %16.0f\n", "snprintf baseline", INSTRUCTIONS / best[0]);
	for (size_t i = 0; i < sizeof(families) / sizeof(families[0]); i++)
		std::printf("%-20s %16.0f  %.2f\n", families[i].name, INSTRUCTIONS / best[i + 1], best[i + 1] / best[0]);
	std::printf("(checksum %08x)\n", sink);
	return 0;
}
