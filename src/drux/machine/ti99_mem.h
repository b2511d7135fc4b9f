// ti99_mem.h - the memory expansions of the TI-99/4 and 4A: 8 KiB at
// 0x2000-0x3FFF (low) and 24 KiB at 0xA000-0xFFFF (high), kept in an
// expansion area of words (up to 1 MiB).
//
//   kind  card                       mapping
//   1     Texas Instruments 32 KiB   low = area words 0-0xFFF, high 0x1000-
//   2     Super AMS 1 MiB            16 page registers (4 KiB pages, CRU 0x1E00)
//   3, 4  Foundation 128/512 KiB     32 KiB banks by CRU bits (0x1E00)
//   5, 6  Myarc 128/512 KiB          the same at CRU 0x1000 and 0x1900
//   0     none                       reads 0
//
// Every access costs 4 cycles; writes honour the lane mask.
#pragma once

#include "drux/drivers/ti99_4x.h"
#include "emu/memory.h"

#include <cstdint>

// Installs the handlers of kind (TI99_XRAM_NONE to TI99_XRAM_MYARC512) over both ranges of the program space and
// registers its card with the expansion box; xram holds 512 Ki words. The
// contents survive. Without a card the console's ti99_nop_8_r/_w.
void ti99_mem_reset(address_space *program, int kind, uint16_t *xram);

uint16_t ti99_TIxramlow_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti99_TIxramlow_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t ti99_TIxramhigh_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti99_TIxramhigh_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t ti99_sAMSxramlow_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti99_sAMSxramlow_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t ti99_sAMSxramhigh_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti99_sAMSxramhigh_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t ti99_myarcxramlow_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti99_myarcxramlow_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t ti99_myarcxramhigh_r(address_space *space, offs_t offset, uint16_t mem_mask);
void ti99_myarcxramhigh_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
