// m68kfpu.h - the 68000 family's floating-point unit: the handlers of the
// opcode groups F200-F2FF and F300-F3FF and the pieces its tests reach.
#pragma once
#include "emu/cpu/m68000/m68kcpu.h"
#include "lib/float/softfloat.h"

#include <cstdint>

// The general instructions and FBcc (F200-F2FF); FSAVE and FRESTORE (F300-F3FF).
void m68040_fpu_op0(m68k_state *m);
void m68040_fpu_op1(m68k_state *m);

// FPSR bits 27-24 (N, Z, infinity, NaN) from a value.
void m68k_fpu_set_condition_codes(m68k_state *m, floatx80 v);
// One of the 32 conditions from the FPSR condition bits.
bool m68k_fpu_test_condition(m68k_state *m, uint32_t condition);

// Packed decimal: three longs to extended, and extended to three longs with a k-factor.
floatx80 m68k_packed_to_floatx80(uint32_t l1, uint32_t l2, uint32_t l3);
void m68k_floatx80_to_packed(floatx80 v, int32_t k, uint32_t out[3]);

// The operand routines by effective-address field (mode, register), shared with the PMMU.
uint32_t m68k_fpu_read_ea_32(m68k_state *m, int ea);
uint64_t m68k_fpu_read_ea_64(m68k_state *m, int ea);
void m68k_fpu_write_ea_32(m68k_state *m, int ea, uint32_t value);
void m68k_fpu_write_ea_64(m68k_state *m, int ea, uint64_t value);

// The PMMU's instructions (F000-F1FF) on the variants that have one.
void m68k_pmmu_instruction(m68k_state *m);
// The table walk: false for an invalid descriptor (no physical address).
bool m68k_pmmu_translate(m68k_state *m, uint32_t logical, uint32_t &physical);
// Translation switched on or off: the direct instruction path holds only untranslated addresses.
void m68k_pmmu_set_enabled(m68k_state *m, uint32_t enabled);
