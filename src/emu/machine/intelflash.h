// intelflash.h - Intel/Sharp flash chips: erasing, status and the erase
// timer.
//
// Chips are numbered 0 to FLASH_CHIPS_MAX - 1 and serve one machine at a
// time. Every write is a command cycle; the chip's mode decides what a read
// returns.
//
//   cycle(s)                                   mode after        status     timer
//   0xFF or 0xF0 anywhere                      0 read array      -          -
//   0x70 anywhere                              2 read status     -          -
//   0x50 anywhere                              unchanged         0x80       -
//   0x90 anywhere                              1 read identifier -          -
//     (offset bit 0 clear: the maker code; set: the device code)
//   0x40 or 0x10, then the byte at its offset   2 read status     0x80       -
//     (programming clears the bits that are 0 in the byte)
//   0x20, then 0xD0 in a block                 2 read status     0x00       1 s
//     (the block is erased; any other second cycle drops back to read array)
//   AMD unlock: 0xAA at 0x555, 0x55 at 0x2AA,
//   0x80 at 0x555, 0xAA at 0x555, 0x55 at 0x2AA
//   then as the sixth write:
//     0x30 in a sector                         12 erasing        0x08       1 s
//     0x10 at 0x555                            12 erasing        0x08       17 s
//     (a cycle out of this order drops back to read array)
//
// AMD command addresses compare the low 16 bits of the offset. Blocks and
// sectors are 64 KB. Erasing fills the range with 0xFF at once; the timer
// only ends the busy state: in read status the status becomes 0x80 (ready),
// in erasing the chip returns to read array. Reads in read status and while
// erasing return the status byte.
#pragma once

#include <cstdint>

class running_machine;
struct _voxa_file;

#define FLASH_CHIPS_MAX 56

// Creates chip number chip over base (the chip's array) with a type:
//   2  8-bit, 2 MB (maker 0x04, device 0xAD)
//   3  8-bit, 1 MB (maker 0x89, device 0xA2)
// Without base the chip has an array of its own, filled with 0xFF.
// Only while save-state registration is open (it allocates the erase
// timer). An unknown chip number or type is fatal.
void intelflash_init(running_machine *machine, int chip, int type, void *base);
uint32_t intelflash_read(int chip, uint32_t offset);
void intelflash_write(int chip, uint32_t offset, uint32_t data);
// The chip's array.
void *intelflash_getmemptr(int chip);
// Loads (read_or_write 0) or saves (1) the chip's array through the NVRAM
// file; a file that holds less than the array logs it and leaves the rest.
// Without a file nothing happens.
void intelflash_nvram(int chip, _voxa_file *file, int read_or_write);
