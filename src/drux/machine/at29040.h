// at29040.h - the AT29C040A flash memory: 512 KiB in 256-byte pages,
// addressed by chip number (0-3) rather than by device.
//
// Commands are written as sequences at 0x5555 and 0x2AAA: AA 55 A0 then a
// page of bytes programs that page (the bytes collect until 150 us after
// the last one); AA 55 80 AA 55 10 erases the chip; AA 55 90 enters and
// AA 55 F0 leaves the identification mode (maker 0x1F, device 0xA4 at
// offsets 0 and 1, the boot-block lockout at 2: 0xFF locked, 0xFE not);
// AA 55 80 AA 55 40 locks the 16 KiB boot block at 0 against programming
// for good. Bit 2 of a chip's flags says that programming or erasing
// changed the contents since they were last loaded.
//
// Saved record: a byte 0x00, the lock-flags byte, the 524,288 data bytes.
#pragma once

#include "emu/timer.h"

#include <cstdint>

class running_machine;
struct _voxa_file;

#define AT29040_CHIPS 4
#define AT29040_SIZE  0x80000

// Binds the chip to the caller's 0x80000 bytes.
void at29040_set_memory(int id, uint8_t *memory);
// Starts the chip (command state, flags, programming timer); the binding stays.
void at29040_init(running_machine *machine, int id);
// 1 when the contents changed since they were last loaded or started.
int at29040_is_dirty(int id);

uint8_t at29040_read(int id, uint32_t offset);
void at29040_write(int id, uint32_t offset, uint8_t data);

// The saved record: 0 on success, 1 when the file is short or its first
// byte is not 0x00 (the contents then stay as they were) or a write fails.
// A load clears the changed flag.
int at29040_load(int id, _voxa_file *file);
int at29040_save(int id, _voxa_file *file);

// Earlier names.
inline void at29040_init(running_machine *machine, int id, uint8_t *memory)
{
	at29040_set_memory(id, memory);
	at29040_init(machine, id);
}
inline int at29040_is_changed(int id) { return at29040_is_dirty(id); }
inline uint8_t at29040_r(int id, uint32_t offset) { return at29040_read(id, offset); }
inline void at29040_w(running_machine *, int id, uint32_t offset, uint8_t data) { at29040_write(id, offset, data); }
