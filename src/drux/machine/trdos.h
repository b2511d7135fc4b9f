// trdos.h - the TR-DOS paging shared by the Beta disk clones (Scorpion,
// Pentagon, ATM).
//
// The opcode-fetch hook leaves the fetch range empty below 0x4000, so that
// it sees every fetch there and the first one above. With p the address of
// the instruction being executed: while the interface is active, p above
// 0x3FFF switches it off and selects the ROM by bit 4 of port 0x7FFD; while
// it is inactive, p in 0x3D00-0x3DFF with ROM 1 selected switches it on
// with rom_selection 3 (TR-DOS). Fetches below 0x4000 then read the ROM
// page rom_selection names, from the machine's trdos_roms.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

class running_machine;

// "bank1" = the memory of rom_selection, writes to 0x0000-0x3FFF unmapped.
void trdos_map_rom(running_machine *machine);

// The opcode-fetch hook of the program space.
offs_t trdos_direct_update(address_space *space, offs_t address, direct_access_data *direct);

// The Beta ports by low byte (0x1F, 0x3F, 0x5F, 0x7F, 0xFF); false for any
// other port.
bool trdos_port_r(running_device *beta, offs_t port, uint8_t *data);
bool trdos_port_w(running_device *beta, offs_t port, uint8_t data);
