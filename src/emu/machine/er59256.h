// er59256.h - the ER59256 serial EEPROM: 16 words of 16 bits behind four
// lines.
//
//   line bit   direction   meaning
//   0 CLK      in          bits move on its rising edges
//   1 DI       in          data into the chip
//   2 DO       out         data out of the chip (1 while idle)
//   3 CS       in          high selects; low ends the command in progress
//
// While CS is high each rising clock edge shifts DI in: a start bit (1; the
// zeros before it are skipped), then an 8-bit command, opcode in bits 7-6:
//   10 aaaa  READ     DO gives a 0, then the word, most significant bit
//                     first, one bit a rising edge
//   01 aaaa  WRITE    16 data bits follow, most significant first
//   11 aaaa  ERASE    the word becomes 0xFFFF
//   00 11xx  EWEN     writes and erases allowed
//   00 00xx  EWDS     writes and erases refused (the state at power-up)
//   00 10xx  ERAL     every word 0xFFFF
//   00 01xx  WRAL     16 data bits follow, written to every word
// The address is the command's low four bits (bits 5-4 are not decoded).
//
// Contents come from the core's NVRAM file: a file of 32 bytes (big-endian
// words) is loaded; a shorter one is refused and a longer one is loaded
// from its first 32 bytes, each with a logged line. The driver tests
// er59256_data_loaded and preloads its defaults when nothing was loaded.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

constexpr int ER59256_WORDS = 16;

enum
{
	ER59256_CLK = 0x01,
	ER59256_DI = 0x02,
	ER59256_DO = 0x04,
	ER59256_CS = 0x08
};

void er59256_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define ER59256 er59256_get_info

#define MCONFIG_ER59256_ADD(tag) MCONFIG_DEVICE_ADD(tag, ER59256, 0)

// Lines CS, CLK and DI in; DO is the chip's own and ignored.
void er59256_set_iobits(running_device *device, uint8_t newbits);
// The four lines, DO included.
uint8_t er59256_get_iobits(running_device *device);

// Nonzero once contents were loaded from a file, preloaded or written.
int er59256_data_loaded(running_device *device);
// Loads up to 16 words as the contents.
void er59256_preload_rom(running_device *device, const uint16_t *rom_data, int count);
uint16_t er59256_word(running_device *device, int address);
