// amstr_pc.h - the Amstrad PC1512, PC1640 and PC200 family's system ports
// (src/drux/machine/amstr_pc.cpp). On the 16-bit I/O bus, byte lane i of
// word n is the 8-bit register 2n + i, the low lane first.
//
//   port    read                               write
//   0x60    0x64 latch while 0x61 bit 7 set,   -
//           else the keyboard's scan code
//   0x61    last 0x61 byte                     bit 0 timer gate 2, bit 1 speaker
//                                              data, bit 6 keyboard clock; 0x30
//                                              and 0x34 load 0x62 from 0x65
//   0x62    latch, bit 5 also while OUT2 high  -
//   0x64    0                                  latch (XOR 0x8D when bit 7 set)
//   0x65    0                                  the byte 0x61 commands load
//   0x78/79 X counter - "pc_mouse_x"           counter base + "pc_mouse_x"
//   0x7A/7B Y counter - "pc_mouse_y"           the same for Y
//
// The parallel ports' status and control reads carry the "DSW0" switches:
// 0x379 bits 0-2, 0x37A bits 5-7 (6-7 on the PC200 family). On the PC1512
// and PC1640 a read of 0x427A, then of 0x278 or 0x27A, switches 0x37A to
// the other switch groups for good.
#pragma once

#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

// Clears the port state; the driver inits call it once per machine.
void amstrad_init(running_machine *machine);

uint16_t pc1640_16le_port60_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc1640_16le_port60_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t pc1640_16le_mouse_x_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc1640_16le_mouse_x_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t pc1640_16le_mouse_y_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc1640_16le_mouse_y_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t pc1640_16le_port378_r(address_space *space, offs_t offset, uint16_t mem_mask);
uint16_t pc200_16le_port378_r(address_space *space, offs_t offset, uint16_t mem_mask);
uint16_t pc200_16le_port278_r(address_space *space, offs_t offset, uint16_t mem_mask);
uint16_t pc1640_16le_port278_r(address_space *space, offs_t offset, uint16_t mem_mask);
uint16_t pc1640_16le_port4278_r(address_space *space, offs_t offset, uint16_t mem_mask);

// "DSW0" of each model (the switches these ports and the PC200 video read).
INPUT_PORTS_EXTERN(amstrad_pc200_dsw0);
INPUT_PORTS_EXTERN(amstrad_pc1512_dsw0);
INPUT_PORTS_EXTERN(amstrad_pc1640_dsw0);
// The PC1512 and PC1640 keyboard with the joystick and mouse keys, and the
// mouse's own axes.
INPUT_PORTS_EXTERN(amstrad_keyboard);
