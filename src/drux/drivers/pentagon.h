// pentagon.h - what the Beta disk clones (Pentagon, ATM, Scorpion) share.
#pragma once

#include "emu/memory.h"
#include "emu/state.h"

#include <cstdint>

class running_machine;

// Reads of the Beta ports (low byte 0x1F/3F/5F/7F/FF), the ULA (low byte
// 0xFE) and the AY (A15-A14 = 11, A1 = 0); 0xFF elsewhere.
uint8_t beta_clone_port_r(address_space *space, offs_t offset);
// Writes to the Beta ports, the ULA and the AY (0xBFFD, 0xFFFD); false for
// any other port.
bool beta_clone_port_w(address_space *space, offs_t offset, uint8_t data);
// Finds the "beta" device, sets the memory of ROM selections 0-2 (pages
// 0-2 of "maincpu") and 3 (trdos), and registers 0x7FFD, 0x1FFD and the
// ROM selection.
void beta_clone_start(running_machine *machine, state_callback_func postload, uint8_t *trdos);
