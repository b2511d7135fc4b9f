// i386dasm.h - x86 disassembler: 16-, 32- and 64-bit code, x87, MMX and
// SSE to SSE3.
//
// Intel syntax in the style of the MASM family: lower-case mnemonics padded
// with "%-7s ", destination first, operands separated by "," without a
// blank, hexadecimal numbers with an "h" suffix and a "0" in front of a
// leading letter ("0FFh"). Undefined encodings print "???", "??? (FPU)" or
// "<invalid>". Only the opcode bytes are read, and no byte beyond the
// fifteenth of an instruction: a read past it gives all ones and consumes
// nothing.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

enum
{
	X86_DASM_MAX_BYTES = 15
};

// Disassembles the instruction at pc in mode 16, 32 or 64; returns the step
// flags ORed with DASM_FLAG_SUPPORTED and the length in bytes. The code
// generator's log calls it with mode 32 and host addresses.
uint32_t x86_disassemble(char *buffer, uint64_t pc, const uint8_t *oprom, int mode);

// Entries of the disassembler contract with a fixed mode.
uint32_t x86_dasm16(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                    int options);
uint32_t x86_dasm32(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                    int options);
uint32_t x86_dasm64(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                    int options);

/* ----- shared with the NEC V-series disassembler ----- */

// "%Xh" of value, with a "0" in front when the first digit is a letter, and
// width digits at least.
void x86_dasm_hex(char *out, size_t size, uint64_t value, int width = 0);

// The same with "-" in front of negative values; with sign, "+" in front of
// the others.
void x86_dasm_signed_hex(char *out, size_t size, int64_t value, bool sign);

// The bytes of one instruction: at most the first 15, a read past them
// gives all ones and consumes nothing. next is the address of the next byte.
struct x86_dasm_reader
{
	const uint8_t *start;
	unsigned       consumed;
	uint64_t       next;

	uint32_t fetch8()
	{
		if (consumed >= X86_DASM_MAX_BYTES)
			return 0xff;
		next++;
		return start[consumed++];
	}
	uint32_t fetch16()
	{
		if (consumed + 2 > X86_DASM_MAX_BYTES)
			return 0xffff;
		uint32_t low = fetch8();
		return low | fetch8() << 8;
	}
	uint32_t fetch32()
	{
		if (consumed + 4 > X86_DASM_MAX_BYTES)
			return 0xffffffff;
		uint32_t low = fetch16();
		return low | fetch16() << 16;
	}
};

// The x87 text of escape D8-DF with its ModRM byte: a format whose "%s" takes
// the memory operand (memory forms) or "%d" the register number (register
// forms), or "??? (FPU)". Forms of the SSE3 fisttp are left out where asked.
const char *x86_dasm_fpu_format(uint8_t escape, uint8_t modrm, bool fisttp);
