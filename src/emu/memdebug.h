// memdebug.h - what the debugger needs of the memory system: watchpoints,
// silent accesses, unmapped-access logging, handler names and table dumps.
//
// Watchpoints cost nothing while off: turning them on points the space's
// readlookup (or writelookup) at the machine's shared table, whose every
// slot is LOOKUP_WATCHPOINT. The watchpoint routines report the access to
// the debugger and then perform it through the space's own table, which
// installations keep updating underneath.
#pragma once

#include "emu/memory.h"

#include <cstdint>
#include <cstdio>

void memory_enable_read_watchpoints(address_space *space, int enable);
void memory_enable_write_watchpoints(address_space *space, int enable);

// Set while the debugger itself accesses the space: unmapped accesses are
// not logged.
void memory_set_debugger_access(address_space *space, int debugger);

void memory_set_log_unmap(address_space *space, int log);
// Every unmapped range may log its line again.
void memory_forget_unmap_lines(address_space *space);
int memory_get_log_unmap(address_space *space);

// The name of what serves a byte address (direction MEMORY_READ or
// MEMORY_WRITE).
const char *memory_get_handler_string(address_space *space, int direction, offs_t byteaddress);

// Both tables of every space of the machine, as text; a null file does
// nothing.
void memory_dump(running_machine *machine, FILE *file);

// Routines of LOOKUP_WATCHPOINT by data width, with the handler signatures.
uint8_t watchpoint_read8(address_space *space, offs_t offset);
uint16_t watchpoint_read16(address_space *space, offs_t offset, uint16_t mem_mask);
uint32_t watchpoint_read32(address_space *space, offs_t offset, uint32_t mem_mask);
uint64_t watchpoint_read64(address_space *space, offs_t offset, uint64_t mem_mask);
void watchpoint_write8(address_space *space, offs_t offset, uint8_t data);
void watchpoint_write16(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void watchpoint_write32(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
void watchpoint_write64(address_space *space, offs_t offset, uint64_t data, uint64_t mem_mask);

// The debugger's checks, called by the watchpoint routines with the byte
// address and the mask widened to 64 bits.
void debugger_watchpoint_read_check(address_space *space, offs_t byteaddress, uint64_t mem_mask);
void debugger_watchpoint_write_check(address_space *space, offs_t byteaddress, uint64_t data, uint64_t mem_mask);
// Tests: while set, the watchpoint routines call these in place of the
// debugger's checks.
extern void (*memory_watchpoint_read_hook)(address_space *space, offs_t byteaddress, uint64_t mem_mask);
extern void (*memory_watchpoint_write_hook)(address_space *space, offs_t byteaddress, uint64_t data, uint64_t mem_mask);
