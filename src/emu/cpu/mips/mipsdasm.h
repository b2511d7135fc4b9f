// mipsdasm.h - what the R3000, PlayStation and MIPS III disassemblers share:
// fields of the instruction word, immediates, the floating-point unit.
#pragma once

#include <cstdint>

namespace mips_dasm {

inline uint32_t rs(uint32_t op) { return (op >> 21) & 31; }
inline uint32_t rt(uint32_t op) { return (op >> 16) & 31; }
inline uint32_t rd(uint32_t op) { return (op >> 11) & 31; }
inline uint32_t sa(uint32_t op) { return (op >> 6) & 31; }
// The 16-bit immediate, sign-extended.
inline uint32_t simm(uint32_t op) { return uint32_t(int32_t(int16_t(op))); }

// The word of four bytes in host (little-endian) order, or byte-swapped.
inline uint32_t word_le(const uint8_t *bytes)
{
	return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
inline uint32_t word_be(const uint8_t *bytes)
{
	return uint32_t(bytes[3]) | uint32_t(bytes[2]) << 8 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[0]) << 24;
}

// pc + 4 + 4 x the signed 16-bit displacement.
inline uint32_t branch_target(uint32_t pc, uint32_t op) { return pc + 4 + uint32_t(int32_t(int16_t(op)) * 4); }

// "-$1" or "$7fff" of the signed 16-bit immediate, into text (8 bytes).
const char *signed_imm(char *text, uint32_t op);

// Names shared by the families: f0-f31, cpr0-cpr31, ccr0-ccr31.
extern const char *const fpr_names[32];
extern const char *const cpr_names[32];
extern const char *const ccr_names[32];

// Ops 2 to 15 of the R3000 and the MIPS III (jumps, branches, immediates),
// with seven-column mnemonics; false for the other ops. flags gets the
// result flags.
bool mips1_common(char *buffer, uint32_t pc, uint32_t op, const char *const *gpr, uint32_t &flags);

// A load or store: its name and the names of its rt register.
struct memory_form
{
	const char *name;
	const char *const *rt_names;
};

// "name   rt,imm(base)" of forms[index], or the dc.l text where the index is
// past count or the form has no name.
void load_store(char *buffer, const memory_form *forms, uint32_t count, uint32_t index, uint32_t op,
                const char *const *gpr);

// The little- and big-endian entries of a decoder on a word.
#define MIPS_DASM_ENTRIES(le, be, decoder)                                              \
	DASM_ENTRY(le) { return decoder(buffer, pc, mips_dasm::word_le(oprom)); }          \
	DASM_ENTRY(be) { return decoder(buffer, pc, mips_dasm::word_be(oprom)); }

// Coprocessor 1 (op 17) of the R3000 and the MIPS III: moves, bc1 branches
// and the arithmetic by format; gpr names movz.fmt/movn.fmt's register.
// Returns the flags (bc1fl and bc1tl step over with a delay slot).
uint32_t cop1(char *buffer, uint32_t pc, uint32_t op, const char *const *gpr);

}
