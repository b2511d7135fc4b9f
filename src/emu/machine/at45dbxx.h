// at45dbxx.h - the AT45DB041 serial data flash: 2,048 pages of 264 bytes
// and one 264-byte SRAM buffer, reached through CS (active low), SCK, SI
// and SO; bits go in on rising SCK, most significant first, and come out
// on falling SCK.
//
//   opcode      bytes after it               does
//   52 / D2     3 address, 4 don't care      main memory page read
//   68 / E8     3 address, 4 don't care      continuous array read (page wrap)
//   53          3 address                    page -> buffer, at CS high
//   54 / D4     3 address, 1 don't care      buffer read
//   57 / D7     -                            status: 0x9C (ready, 4 Mbit)
//   84          3 address, data              buffer write
//   83 / 88     3 address                    buffer -> page (with erase), at CS high
//   82          3 address, data              buffer write, then -> page at CS high
//
// Address: page in bits 9-19, byte in bits 0-8. Other opcodes are logged
// and ignored until CS rises.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

struct _voxa_file;
typedef _voxa_file voxa_file;

void at45db041_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define AT45DB041 at45db041_get_info

#define MCONFIG_AT45DB041_ADD(tag) MCONFIG_DEVICE_ADD(tag, AT45DB041, 0)

constexpr uint32_t AT45DB041_PAGE_SIZE = 264;
constexpr uint32_t AT45DB041_PAGES = 2048;
constexpr uint32_t AT45DB041_SIZE = AT45DB041_PAGE_SIZE * AT45DB041_PAGES;

void at45dbxx_pin_cs(running_device *device, int level);
void at45dbxx_pin_sck(running_device *device, int level);
void at45dbxx_pin_si(running_device *device, int level);
int at45dbxx_pin_so(running_device *device);

// The whole memory (AT45DB041_SIZE bytes), read or written as it is.
void at45dbxx_load(running_device *device, voxa_file *file);
void at45dbxx_save(running_device *device, voxa_file *file);
uint8_t *at45dbxx_get_base(running_device *device);
