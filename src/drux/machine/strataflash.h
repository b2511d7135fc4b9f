// strataflash.h - an 8 MB StrataFlash memory (maker 0x89, device 0x15): 64
// blocks of 128 KB with a lock bit each, a master lock, 18 bytes of
// protection registers and a query table. Only chip 0 exists; other chip
// numbers log and do nothing (reads 0, init/save/load fail).
//
// Words are stored low byte first. Offsets are byte offsets (23 bits); the
// word routines clear bit 0. Every write goes through the command state
// machine: 0xFF read array, 0x90 identifier, 0x98 query, 0x70 status, 0x50
// clear status, 0x10/0x40 program, 0x20 then 0xD0 block erase, 0xE8 write
// to buffer, 0x60 lock setup (0x01 set, 0xD0 clear a block's bit, 0xF1 the
// master lock), 0xC0 protection program. Errors set status bits 0x10
// (program), 0x20 (erase) and 0x02 (locked).
//
// File layout: byte 0x00, the master lock, the 8 MB of data, the 18
// protection bytes, the 8 block-lock bytes.
#pragma once

#include <cstdint>

class running_machine;
struct _voxa_file;

#define STRATAFLASH_SIZE 0x800000

// 0 on success, 1 on failure.
int strataflash_init(running_machine *machine, int chip);
int strataflash_save(int chip, _voxa_file *file);
// A file whose first byte is not 0x00 or that is short fails; the chip is
// then left erased.
int strataflash_load(int chip, _voxa_file *file);

uint8_t strataflash_8_r(int chip, uint32_t offset);
void strataflash_8_w(int chip, uint32_t offset, uint8_t data);
uint16_t strataflash_16_r(int chip, uint32_t offset);
void strataflash_16_w(int chip, uint32_t offset, uint16_t data);

// The status register whatever the mode (the write-to-buffer modes read
// the array).
uint8_t strataflash_status(int chip);
// 1 when the data, locks or protection registers changed since init or load.
int strataflash_is_dirty(int chip);
