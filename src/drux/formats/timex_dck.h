// timex_dck.h - Timex dock cartridges (.dck): up to eight 8 KiB chunks of
// the 64 KiB DOCK space, each ROM or RAM, stored or not.
//
// File: byte 0 the bank ID (0 = DOCK, the only one taken); bytes 1-8 one
// flag byte per chunk (bit 0 RAM, bit 1 its 8,192 bytes follow); then the
// stored chunks in chunk order. The length must be exactly 9 + 8,192 per
// stored chunk. A chunk not stored is 0x00 when RAM, 0xFF when ROM.
//
// The cartridge is one per program: the TS2068 memory update maps it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class running_device;

#define TIMEX_CART_NONE 0
#define TIMEX_CART_DOCK 1
#define TIMEX_CART_SIZE 0x10000

extern int      timex_cart_type;     // TIMEX_CART_NONE or TIMEX_CART_DOCK
extern uint8_t  timex_cart_chunks;   // bit i: chunk i is RAM
extern uint8_t *timex_cart_data;     // 64 KiB, chunk i at i x 0x2000; null without a cartridge
                                     // (every load fills the same buffer)

// Parses a whole file already in memory; 0 on success, 1 on failure (each
// refusal logs one line and, with reason, names its cause there). A
// cartridge loaded before is overwritten.
int timex_cart_load_data(const uint8_t *data, size_t length, std::string *reason = nullptr);

// The "cart" image device's routines.
int timex_cart_load(running_device *image);
void timex_cart_unload(running_device *image);
