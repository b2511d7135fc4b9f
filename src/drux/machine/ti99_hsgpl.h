// ti99_hsgpl.h - the HSGPL card: four AT29C040A flash chips, 128 KiB of
// GROM RAM and 64 KiB of cartridge RAM in region "hsgpl", serving the GROM
// ports (50 bases 4 bytes apart) and, on the SGCPU, the cartridge space;
// its DSR lives in flash chip 3 behind 8 KiB pages. CRU base 0x1B00.
//
// The flash contents persist in "hsgpl.nv" (search path
// "memcard_directory"): a byte 0x00, then chips 3, 0, 1 and 2 in the
// AT29C040A save record.
#pragma once

#include "emu/memory.h"

#include <cstdint>

// Machine start: binds and starts the chips; the file is written at exit
// when a chip changed.
void hsgpl_init(running_machine *machine);
// Console reset with the card enabled: clears the card, sets hsgpl_active
// and registers the card in the expansion box.
void hsgpl_reset(running_machine *machine);

void hsgpl_cru_w(running_machine *machine, int offset, int data);
uint8_t hsgpl_dsr_r(running_machine *machine, int offset);

// GROM ports: word offset o within 0x9800-0x9BFF (reads) or 0x9C00-0x9FFF
// (writes); port (o >> 1) & 0xFF, o odd the address port. The byte travels
// in bits 8-15.
uint16_t hsgpl_grom_r(running_machine *machine, offs_t offset);
void hsgpl_grom_w(running_machine *machine, offs_t offset, uint16_t data);

// Cartridge space: word offset 0-0x7FF within 0x6000-0x7FFF.
uint16_t hsgpl_rom6_r(running_machine *machine, offs_t offset);
void hsgpl_rom6_w(running_machine *machine, offs_t offset, uint16_t data, uint16_t mem_mask);

// 0 on success (a missing file loads nothing), 1 on failure, with a log line.
int hsgpl_load_memcard(running_machine *machine);
int hsgpl_save_memcard(running_machine *machine);
