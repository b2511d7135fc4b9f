// sh2drcint.h - what the SH-1/SH-2 recompiler's frame (sh2drc.cpp) and its
// instruction translation (sh2drcgen.cpp) share: UML operands, the per-block
// compile state and the block helpers.
#pragma once

#include "emu/cpu/drcfe.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/sh2/sh2.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace sh2drc {

typedef drcuml_parameter P;
inline P IMM(uint64_t v) { return { DRCUML_PTYPE_IMMEDIATE, v }; }
inline P IREG(int n) { return { DRCUML_PTYPE_INT_REGISTER, uint64_t(DRCUML_REG_I0 + n) }; }
inline P MEM(const void *p) { return { DRCUML_PTYPE_MEMORY, uint64_t(uintptr_t(p)) }; }
inline P MVAR(int n) { return { DRCUML_PTYPE_MAPVAR, uint64_t(DRCUML_MAPVAR_M0 + n) }; }
inline P H(drcuml_codehandle *h) { return MEM(h); }
inline P HOSTFN(void (*f)(void *)) { return MEM(reinterpret_cast<const void *>(f)); }

// Every instruction of this core is 32-bit.
inline void U(drcuml_block *block, uint32_t op, std::initializer_list<P> params, uint8_t cond = DRCUML_COND_ALWAYS)
{
	drcuml_block_append(block, op, 4, cond, params);
}

constexpr uint32_t EXIT_OUT_OF_CYCLES = 0, EXIT_MISSING_CODE = 1, EXIT_UNMAPPED = 2, EXIT_RESET_CACHE = 3;

// A conditional exit of a block with mapped registers, placed after the
// block's code: it stores them and calls the handler with the parameter.
struct cold_exit
{
	uint32_t           label;
	uint32_t           pc;        // map variable 0 at the exit
	drcuml_codehandle *handler;
	drcuml_parameter   param;
};

struct compile_state
{
	uint32_t                cycles;
	uint8_t                 check_interrupts;
	uint32_t                next_label;
	uint32_t                pc;      // map variable 0
	std::vector<cold_exit> *cold;    // the block's, shared by delay slots
	const opcode_desc *     held;    // a T-setting instruction left for the BT/BF after it
	const opcode_desc *     skipped; // translated with the BT/BF before it
};

// Entries of regmap past the general registers.
constexpr int MAP_SR = 16, MAP_GBR = 17, MAP_COUNT = 18;

inline P R(const sh2_state *s, uint32_t n) { return s->regmap[n & 15]; }
inline P SR(const sh2_state *s) { return s->regmap[MAP_SR]; }
inline P GBR(const sh2_state *s) { return s->regmap[MAP_GBR]; }
inline bool any_mapped(const sh2_state *s)
{
	for (const P &p : s->regmap)
		if (p.type == DRCUML_PTYPE_INT_REGISTER)
			return true;
	return false;
}

// True when the debugger hooks every instruction.
bool debugging(const sh2_state *s);
// The registers a block keeps in UML registers, from or back to the state.
void emit_load_fast_registers(sh2_state *s, drcuml_block *block);
void emit_save_fast_registers(sh2_state *s, drcuml_block *block);
// A call out of generated code that may read and change the registers: a
// memory accessor (callh) or a host routine (callc).
void emit_call_out(sh2_state *s, drcuml_block *block, uint32_t op, std::initializer_list<P> params);
// A read of size bytes at i0 into i0, or a write of i1 there, through the
// program space; one label.
void emit_memory_access(sh2_state *s, drcuml_block *block, uint32_t label, int size, bool iswrite);
// The interrupt check with the resume PC operand; five labels from base.
void emit_interrupt_check(sh2_state *s, drcuml_block *block, uint32_t base, P resume, bool in_entry);
// saved: the mapped registers are already in the state (a hashjmp follows).
// amount: an operand to subtract in place of the cycles counted.
void emit_cycle_update(sh2_state *s, drcuml_block *block, compile_state *cs, P resume, bool saved = false,
                       const P *amount = nullptr);
void emit_delay_slot(sh2_state *s, drcuml_block *block, compile_state *cs, const opcode_desc *branch);
void emit_sequence_instruction(sh2_state *s, drcuml_block *block, compile_state *cs, const opcode_desc *desc);
// True when the instruction sets T in a way the BT/BF right after it in
// its sequence can branch on directly: the two translate together.
bool sets_t_for_next_branch(const sh2_state *s, const opcode_desc *desc);
// False when the word is not handled (the SH-2-only words on an SH-1). With
// cs->held set, translates that instruction and this branch together.
bool emit_opcode(sh2_state *s, drcuml_block *block, compile_state *cs, const opcode_desc *desc);
// The illegal-instruction exception in place of the instruction: general,
// or slot illegal when it sits in a delay slot; logged once for each kind.
void emit_illegal(sh2_state *s, drcuml_block *block, compile_state *cs, const opcode_desc *desc);

} // namespace sh2drc
