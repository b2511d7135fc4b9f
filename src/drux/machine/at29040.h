// at29040.h - the AT29C040A flash memory: 512 KiB in 256-byte pages,
// addressed by chip number (0-3) rather than by device.
//
// Commands are written as sequences at 0x5555 and 0x2AAA: AA 55 A0 then a
// page of bytes programs that page (the bytes collect until 150 us after
// the last one); AA 55 80 AA 55 10 erases the chip; AA 55 90 enters and
// AA 55 F0 leaves the identification mode (maker 0x1F, device 0xA4 at
// offsets 0 and 1). Bit 2 of a chip's flags says that programming or
// erasing changed the contents since they were last loaded.
#pragma once

#include "emu/timer.h"

#include <cstdint>

class running_machine;
struct _voxa_file;

#define AT29040_CHIPS 4
#define AT29040_SIZE  0x80000

// Sets up the chip over the caller's 0x80000 bytes.
void at29040_init(running_machine *machine, int id, uint8_t *memory);
void at29040_set_contents(int id, uint8_t *memory);
// 1 when the contents changed since they were last loaded.
int at29040_is_changed(int id);

uint8_t at29040_r(int id, uint32_t offset);
void at29040_w(running_machine *machine, int id, uint32_t offset, uint8_t data);

// Fills the contents from the file (clearing the changed flag) or writes
// them to it.
void at29040_load(int id, _voxa_file *file);
void at29040_save(int id, _voxa_file *file);
