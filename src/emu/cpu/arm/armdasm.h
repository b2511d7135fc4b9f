// armdasm.h - ARM disassembler (the early ARM instruction set) and what it
// shares with the ARM7's.
//
// Upper-case mnemonics with the condition and option letters appended
// ("LDREQB"), spaces up to column 8, registers "R%d", numbers in lower-case
// hex behind "$", shift amounts and coprocessor fields in decimal. Only the
// four opcode bytes are read, little-endian; every word yields a line and
// length 4.
#pragma once

#include "emu/cpu/dasm.h"

#include <cstdint>

uint32_t arm_disassemble(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram,
                         int options);

// Writes the second operand of a data-processing instruction behind Rd and
// Rn where asked; returns the position behind it.
char *arm_dasm_operand(char *pos, uint32_t word, bool print_rd, bool print_rn);

/* ----- shared with the ARM7 disassembler ----- */

// Condition suffixes by bits 28-31 ("" for always), data-processing names by
// bits 21-24, shift names by bits 5-6.
extern const char *const arm_dasm_conditions[16];
extern const char *const arm_dasm_operations[16];
extern const char *const arm_dasm_shifts[4];

// Appends formatted text at pos (a piece of at most 47 characters) and
// returns the position behind it; the lines' buffers hold 128 characters.
char *arm_dasm_put(char *pos, const char *format, ...) __attribute__((format(printf, 2, 3)));

// Fields of an instruction word.
inline const char *arm_dasm_condition(uint32_t word)
{
	return arm_dasm_conditions[word >> 28];
}
inline unsigned arm_dasm_rn(uint32_t word)
{
	return (word >> 16) & 15;
}
inline unsigned arm_dasm_rd(uint32_t word)
{
	return (word >> 12) & 15;
}
inline unsigned arm_dasm_rs(uint32_t word)
{
	return (word >> 8) & 15;
}
inline unsigned arm_dasm_rm(uint32_t word)
{
	return word & 15;
}

// The second operand of data processing: "R%d, " of Rd and Rn where asked,
// then the rotated immediate (", #$%x" over the last ", "), or Rm in
// rm_format and, where bits 4-11 are not all zero, the shift in
// shift_format with "R%d" of Rs or "#%d" of the amount (0 printed as 32).
char *arm_dasm_second_operand(char *pos, uint32_t word, bool print_rd, bool print_rn, const char *rm_format,
                              const char *shift_format);

// The shift of a register offset, where its type or amount is not zero:
// " LSL #2", " ROR R3".
char *arm_dasm_offset_shift(char *pos, uint32_t word);

// Spaces up to column 8 of the line that starts at line; none when the
// mnemonic part is 8 characters or longer.
char *arm_dasm_pad(char *line, char *pos);

typedef char *(*arm_dasm_operand_func)(char *pos, uint32_t word, bool print_rd, bool print_rn);

// The forms both decoders print alike. Each writes the line from its start
// and returns the position behind it; flags receives the step flag.
//   data processing: the operation, condition, "S", then the operand writer's text
//   LDM and STM: "LDMUW   [R13], { R0-R3, R15 }"
//   B and BL: the target pc + 8 + 4 * offset
//   SWI: "SWI%s $%x", unpadded
char *arm_dasm_data_processing(char *line, uint32_t word, uint32_t &flags, arm_dasm_operand_func operand);
char *arm_dasm_block_transfer(char *line, uint32_t word);
char *arm_dasm_branch(char *line, uint32_t word, uint32_t pc, uint32_t &flags);
char *arm_dasm_swi(char *line, uint32_t word, uint32_t &flags);

// The word at oprom, little-endian.
uint32_t arm_dasm_word(const uint8_t *oprom);

// Copies the line into the caller's buffer and returns the result word.
uint32_t arm_dasm_finish(char *buffer, const char *line, uint32_t flags, uint32_t length);
