// tandy1t.h - the Tandy 1000 system registers (src/drux/machine/tandy1t.cpp):
// the PIO ports in place of the 8255, the eight latches at 0x378-0x37F with
// the serial EEPROM behind 0x37C, and the 1000RL's ROM bank register. The
// PCjr maps the same latches and EEPROM.
//
//   port    read                              write
//   0x60    the keyboard's scan code          -
//   0x61    last 0x61 byte                    bit 0 timer gate 2, bit 1 speaker
//                                             data, bit 6 keyboard clock,
//                                             bit 7 keyboard clear
//   0x62    0xEF while the EEPROM shifts out  bit 3: CPU at full clock, else
//           a 0 bit, else 0xFF                at 0.59625 of it
//   0x63    0xFF                              -
//   0x378+n latch n                           latch n; 0x37C also clocks the
//                                             EEPROM: bit 2 clock (rising
//                                             edge), bits 0-1 data and select
//   0xFFEA  bank (1000RL)                     bank: 0xE0000 shows "maincpu"
//                                             + (bank & 7) x 64 KiB
//   0xFFEB  0xFF                              -
//
// The EEPROM holds 64 words, kept little-endian in a 128-byte NVRAM file.
#pragma once

#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

struct _voxa_file;

// Clears the registers and the EEPROM; the driver init calls it once per
// machine (the NVRAM load does the same for a machine that has not).
void tandy1000_init(running_machine *machine);
// The latches and EEPROM from zeros for this machine, without save items
// (the PCjr's driver init).
void tandy1000_clear(running_machine *machine);

void tandy1000_pio_w(address_space *space, offs_t offset, uint8_t data);
uint8_t tandy1000_pio_r(address_space *space, offs_t offset);
uint8_t pc_t1t_p37x_r(address_space *space, offs_t offset);
void pc_t1t_p37x_w(address_space *space, offs_t offset, uint8_t data);
uint16_t tandy1000_bank_r(address_space *space, offs_t offset, uint16_t mem_mask);
void tandy1000_bank_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void tandy1000_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);
void tandy1000rl_machine_reset(running_machine *machine);
