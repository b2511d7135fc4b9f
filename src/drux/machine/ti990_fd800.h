// ti990_fd800.h - the FD800 8-inch floppy controller of the TI-990/4, on 32
// CRU output and 32 input bits, with four drives "floppy0" to "floppy3".
//
// Input bits 0-15 the data word offered, 16-31 the status; output bits
// 0-15 the data word given (writing bit 15 is the handshake of a transfer),
// 16-31 the command (bits 0-6 parameter, 9 head, 10-11 unit, 12-15 the
// command; writing bit 31 starts it). Commands complete at once; data moves
// one word per handshake.
//
// The disks are plain sector dumps: 77 cylinders of 26 sectors of 128 bytes
// numbered from 1, one side (256,256 bytes) or two (512,512 bytes, each
// cylinder's side 0 before its side 1).
#pragma once

#include "drux/devices/flopdrv.h"
#include "drux/formats/flopimg.h"
#include "emu/memory.h"

#include <cstdint>

struct running_machine;

enum
{
	FD800_CYLINDERS = 77,
	FD800_SECTORS = 26,
	FD800_SECTOR_BYTES = 128
};

// Status bits.
enum
{
	FD800_DONE = 0x0001,
	FD800_MORE_DATA = 0x0002,
	FD800_NOT_READY = 0x0004,
	FD800_SEEK_ERROR = 0x0010,
	FD800_ILLEGAL = 0x0020,
	FD800_ID_NOT_FOUND = 0x0200,
	FD800_WRITE_PROTECTED = 0x0800,
	FD800_INT_REQUEST = 0x8000
};

typedef void (*fd800_int_callback)(running_machine *machine, int state);

uint8_t fd800_cru_r(address_space *space, offs_t offset);
void fd800_cru_w(address_space *space, offs_t offset, uint8_t data);

// Machine reset: status 0, the interrupt disabled, head positions unknown,
// sector lengths 64 words.
void fd800_reset(running_machine *machine, fd800_int_callback callback);

// The drives' formats and configuration.
extern const floppy_format fd800_floppy_options[];
extern const floppy_config fd800_floppy_config;

floppy_error fd800_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error fd800_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);
