// necdasm.h - NEC V-series disassembler (V20, V30, V33, V25, V35, V30MZ).
//
// NEC's syntax: NEC mnemonics (addc, br, bc, dbnz, movbkb, ldea, prepare)
// padded with "%-8s", NEC register names (aw, bw, cw, dw, ix, iy, ps, ds0,
// ds1, ss), hexadecimal numbers with an "h" suffix as the x86 disassembler
// prints them, x87 escapes in its texts. Opcode bytes can be mapped through
// the translation table of a CPU's configuration. Only the opcode bytes are
// read, and no byte beyond the fifteenth of an instruction.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

enum
{
	NECV_DASM_MAX_BYTES = 15
};

// Disassembles the instruction at pc; returns the step flags ORed with
// DASM_FLAG_SUPPORTED and the length in bytes. translation points to the
// configuration's table pointer (256 bytes that the first opcode byte and
// the byte after each prefix are mapped through); null, or a null table,
// for none.
uint32_t necv_disassemble(char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *const *translation);

// The entry of the disassembler contract, without translation.
uint32_t necv_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                   int options);
