// drcumldasm.h - UML instructions as text, and the block log "drcuml.asm".
#pragma once

#include "emu/cpu/drcuml.h"

#include <cstddef>

// The text of the instruction, cut to fit and always terminated. With a
// state, memory operands are named through its symbols and code cache.
void drcuml_disasm(const drcuml_instruction *inst, char *buffer, size_t size, drcuml_state *drcuml);
// printf to the UML log; nothing while it is closed.
void drcuml_log_printf(drcuml_state *drcuml, const char *format, ...) __attribute__((format(printf, 2, 3)));
// Writes the block's instructions to the open UML log.
void drcuml_log_block(drcuml_state *drcuml, const drcuml_instruction *inst, uint32_t count);
