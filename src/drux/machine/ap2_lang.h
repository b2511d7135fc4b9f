// ap2_lang.h - the Apple ][ Language Card in slot 0: 16 KB of RAM over
// D000-FFFF, switched at C080-C08F. Its state is the language-card bits of
// the flags word (LC_READ, LC_BANK2, LC_WRITE).
//
//   offset bits   read or write
//   bit 3 = 0     D000-DFFF from the second 4 KB bank (LC_BANK2)
//   bits 1-0      00 and 11: reads from RAM (LC_READ), 01 and 10: from ROM
//   bit 0 = 1     writes to RAM (LC_WRITE); one access enables them
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

void apple2_langcard_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define APPLE2_LANGCARD apple2_langcard_get_info

// Both switch the card; the read returns 0.
uint8_t apple2_langcard_r(running_device *device, offs_t offset);
void apple2_langcard_w(running_device *device, offs_t offset, uint8_t data);
