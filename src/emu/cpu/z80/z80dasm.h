// z80dasm.h - Z80 disassembler, and the body it shares with the Z180's and
// the LR35902's.
//
// Zilog syntax in lower case, the undocumented instructions included. Table
// entries hold a mnemonic and an operand template; in a template every
// character is copied except these letters:
//
//   A, N  16-bit operand, "$%04X"            B  8-bit operand, "$%02X"
//   W     16-bit address, "$%04X" (Z180 "$%05X")
//   P     8-bit port, "$%02X"                V  opcode AND 0x38, "$%02X"
//   O     relative target pc + 2 + offset: wrapped to 16 bits, "$%04X"
//         (Z180: not wrapped, "$%05X")
//   I     "ix" or "iy" by the prefix         X  reads a displacement, then as Y
//   Y     "(ix+$05)": index register and signed displacement
//   ?     "$ed,$77": prefix byte and second byte of an undefined opcode
//
// With high_page (the LR35902) P, I, X, Y and ? are plain characters, "(F)"
// reads a byte and prints ($FF44) and "(C)" prints ($FF00+c).
//
// The prefixes and the opcode come from the opcode bytes; operands, in
// template order and little-endian, and the opcode of DD CB dd xx and FD CB
// dd xx from the argument bytes.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

uint32_t z80_dasm(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                  int options);

/* ----- the body shared with the Z180 and LR35902 disassemblers ----- */

// The Z80's and the Z180's mnemonic indexes: one list, the Z180's, of which
// the Z80 uses all but in0, mlt, otdm, otdmr, otim, otimr, out0, slp, tst and
// tstio.
enum z80_mnemonic : uint8_t
{
	zADC, zADD, zAND, zBIT, zCALL, zCCF, zCP, zCPD, zCPDR, zCPI, zCPIR, zCPL, zDAA, zDB, zDEC, zDI,
	zDJNZ, zEI, zEX, zEXX, zHALT, zIM, zIN, zIN0, zINC, zIND, zINDR, zINI, zINIR, zJP, zJR, zLD,
	zLDD, zLDDR, zLDI, zLDIR, zMLT, zNEG, zNOP, zOR, zOTDM, zOTDMR, zOTDR, zOTIM, zOTIMR, zOTIR, zOUT, zOUT0,
	zOUTD, zOUTI, zPOP, zPUSH, zRES, zRET, zRETI, zRETN, zRL, zRLA, zRLC, zRLCA, zRLD, zRR, zRRA, zRRC,
	zRRCA, zRRD, zRST, zSBC, zSCF, zSET, zSLA, zSLL, zSLP, zSRA, zSRL, zSUB, zTST, zTSTIO, zXOR,
	Z80_MNEMONIC_COUNT
};

struct zilog_dasm_entry
{
	uint8_t     mnemonic;   // index into the model's list
	const char *args;       // template, or null for the mnemonic alone
};

// One model of the family: its tables and how it prints.
struct zilog_dasm_model
{
	const char *const *     mnemonics;
	uint32_t (*step_flags)(uint8_t mnemonic);  // DASM_FLAG_STEP_OVER, _OUT or 0
	const zilog_dasm_entry *base_page;
	const zilog_dasm_entry *cb_page;
	const zilog_dasm_entry *ed_page;           // null: CB is the only prefix
	const zilog_dasm_entry *xy_page;           // DD xx and FD xx
	const zilog_dasm_entry *xycb_page;         // DD CB dd xx and FD CB dd xx
	const char *            mnemonic_format;   // "%-4s "
	const char *            address_format;    // W
	const char *            relative_format;   // O
	uint32_t                relative_mask;     // 0xffff wraps O
	bool                    high_page;         // LR35902: "(F)" and "(C)" address page FF00
};

// The Z80's model; the Z180 copies it and changes the ED page and the widths.
extern const zilog_dasm_model z80_dasm_model;

uint32_t zilog_dasm_disassemble(const zilog_dasm_model &model, char *buffer, uint32_t pc, const uint8_t *oprom,
                                const uint8_t *opram);
