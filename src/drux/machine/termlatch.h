// termlatch.h - the polled terminal port pair of the boards on the generic
// terminal: a one-byte key latch that the terminal's keyboard fills, a data
// port whose read returns the latch and clears it and whose write prints,
// and a status port reading 3 while a key waits and 1 when none does (bit
// 0 ready to send, bit 1 key waiting).
//
//   MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, term_latch_intf)
//   machine reset: term_latch_reset
#pragma once

#include "drux/machine/terminal.h"
#include "emu/memory.h"

#include <cstdint>

class running_machine;

extern const terminal_interface term_latch_intf;

uint8_t term_latch_data_r(address_space *space, offs_t offset);
void term_latch_data_w(address_space *space, offs_t offset, uint8_t data);
uint8_t term_latch_status_r(address_space *space, offs_t offset);
void term_latch_reset(running_machine *machine);
