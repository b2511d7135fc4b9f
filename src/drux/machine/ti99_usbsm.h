// ti99_usbsm.h - the USB-SmartMedia expansion-box card at CRU base 0x1600:
// StrataFlash chip 0 in 0x4000-0x4FFF, 1 MB of RAM in 4 KB pages at
// 0x5000-0x5FFF and, with CRU bit 1, the SmartMedia ports ("smartmedia")
// at 0x4FF0-0x4FFF. The card is 16-bit inside: bytes pass a word latch.
//
// CRU bits: 1 the SmartMedia ports (and 0x5FF0-0x5FFF hidden), 2-3 stored,
// 4 flash write mode, 5-15 the 11-bit flash page, 16-23 the RAM page,
// 24-31 ignored. The flash window shows 4 KB of the chip at page x 4 KB.
#pragma once

#include <cstdint>

class running_machine;
struct _voxa_file;

// Machine start: the RAM (cleared) and the flash chip.
void usbsm_init(running_machine *machine);
// Machine reset when the card is enabled: registers it; byte order 0 for
// the 99/4 and 4A (the odd byte of a word moves first), 1 for the 99/8 and
// the Geneve.
void usbsm_reset(running_machine *machine, int byte_order);

uint8_t usbsm_cru_r(running_machine *machine, int offset);
void usbsm_cru_w(running_machine *machine, int offset, int data);
uint8_t usbsm_mem_r(running_machine *machine, int offset);
void usbsm_mem_w(running_machine *machine, int offset, uint8_t data);

// NVRAM routine of the hosts: the flash chip in its file layout. A file
// that does not load leaves the chip erased and logs why; nothing is saved
// unless the chip was changed or loaded.
void usbsm_nvram(running_machine *machine, _voxa_file *file, int read_or_write);

// For tests: word n of the RAM.
uint16_t *usbsm_ram_words();
