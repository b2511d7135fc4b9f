// psx.h - the PlayStation system driver's own parts: the CD-ROM controller's
// register model and the executable quickload (PS-X EXE, CPE, PSF).
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;
class running_device;

// The CD-ROM controller's word at 1F801800: one byte lane per access, the
// lowest in the mask (lane n = register n).
uint32_t psx_cd_r(address_space *space, offs_t offset, uint32_t mem_mask);
void psx_cd_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// Loads a PS-X EXE image into RAM and sets the CPU's registers; false (and
// nothing changed) when the bytes are not a whole PS-X EXE.
bool psx_load_psexe(running_device *cpu, const uint8_t *bytes, uint32_t length);
