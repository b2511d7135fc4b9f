// drcbec.h - the portable back end: UML blocks compiled to records of 64-bit
// words in the code cache and run by a threaded interpreter loop.
//
// Every record starts with the address of its handler, chosen at generation
// time by opcode, size, form and operand kinds, so running a record is one
// indirect jump. The common integer, memory and float operations have
// handlers of their own with fixed records (operands as pointers or inline
// immediates; read and write inline the space's accessors for its bus), and
// a cmp or test with the conditional jmp after it is one record.
// Everything else takes the generic record: the handler word,
// an opcode word (bits 0-9 opcode, bit 10 64-bit form, bit 11 flag-setting
// or conditional form, bits 16-23 condition, bits 32-39 the number of words
// that follow), one word per parameter holding the address of its value (a
// register, an immediate copy behind the parameters, or the memory operand
// itself), then the immediate copies. Flags live in a local of the execute
// loop and start at 0.
#pragma once

#include "emu/cpu/drcuml.h"

#include <cstdint>

// The UML registers, exp, fmod and flags, as save and restore copy them.
struct drcuml_machine_state
{
	uint64_t r[DRCUML_REG_COUNT];
	uint64_t f[DRCUML_REG_COUNT];   // a single-precision value in the low word
	uint32_t exp;
	uint8_t  fmod;
	uint8_t  flags;
};

extern const drcbe_interface drcbe_portable_be_interface;

// Depth of the call stack of callh, exh and a missed hashjmp.
#define DRCBEC_CALL_DEPTH 32
// Words of the largest record: handler, opcode word, four parameters, four
// immediates.
#define DRCBEC_MAX_RECORD_WORDS 10

// The machine state of a state on this back end (for tests and cores).
drcuml_machine_state *drcbe_portable_machine_state(drcuml_state *drcuml);
