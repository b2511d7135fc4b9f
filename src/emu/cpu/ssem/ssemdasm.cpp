// ssemdasm.cpp - SSEM disassembler.
#include "emu/cpu/ssem/ssemdasm.h"

// Decodes one store word by mirroring its 32 bits, which puts the line number in bits 0-4 and the
// function in bits 13-15.
static uint32_t reverse(uint32_t v)
{
	uint32_t r = 0;
	for (int i = 0; i < 32; i++)
		r |= ((v >> i) & 1) << (31 - i);
	return r;
}

DASM_ENTRY(ssem_dasm)
{
	(void)device;
	(void)pc;
	(void)oprom;
	(void)options;
	uint32_t r = reverse((uint32_t(opram[0]) << 24) | (opram[1] << 16) | (opram[2] << 8) | opram[3]);
	uint32_t line = r & 0x1f, function = (r >> 13) & 7;
	// Functions 4 and 5 both print as SUB; 6 and 7 take no line.
	static const char *const names[6] = { "JMP", "JRP", "LDN", "STO", "SUB", "SUB" };
	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	if (function < 6)
		out.put("%s %d", names[function], line);
	else
		out.put(function == 6 ? "CMP" : "STP");
	return 4 | DASM_FLAG_SUPPORTED;
}
