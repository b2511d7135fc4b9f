// thomson_floppy.h - the Thomson disk and network extensions: the choice of
// extension ("fconfig": bits 0-2 the type, bits 3-7 the network station), the
// 2K ROM window "bank4" and the dispatch of the register window (0xE7D0-0xE7DF,
// MO: 0xA7D0-0xA7DF; the TO8, TO9 and MO6 families pass on 0x?7D0-0x?7D9).
//
//   type 0 none (TO9: its built-in WD2793, "bank4" entry 9)   entry 0
//        1 CD 90-015, MC6843 "mc6843"                          entry 1
//        2 CD 90-640, WD2793 "wd2793"                          entry 2
//        3 CD 90-351 (thmfc_floppy_*)                          entry 3-6
//        4 CQ 90-028 quick disk (to7_qdd_*)                    entry 7
//        5 NR 07-005 network, MC6854 (to7_network_*)           entry 8
//   6, 7 behave as 0.
//
// Logical drive n of the CD 90-015 and CD 90-640 is "floppy<n>", side n & 1.
#pragma once

#include "emu/memory.h"

#include <cstdint>

struct running_machine;
struct running_device;
struct floppy_config;

// The four drives "floppy0"-"floppy3": 5.25-inch, two sides, 80 tracks.
extern const floppy_config thom_floppy_config;

// Saved as globals "to7_controller_type", "to7_floppy_bank", "to7_5p14_select"
// and "to7_5p14sd_select".
extern uint8_t to7_controller_type;   // the extension in use (0-5), set at reset
extern uint8_t to7_floppy_bank;       // the "bank4" entry shown
extern uint8_t to7_5p14_select;       // last CD 90-640 select byte
extern uint8_t to7_5p14sd_select;     // last CD 90-015 select byte

// Machine start: "bank4" entries 0-8 are the 0x800-byte slices of rom_slots;
// the TO9 adds entry 9, its internal controller ROM.
void to7_floppy_init(running_machine *machine, uint8_t *rom_slots);
void to9_floppy_init(running_machine *machine, uint8_t *internal_rom, uint8_t *rom_slots);
// Machine reset: reads the type from "fconfig" and resets its controller.
void to7_floppy_reset(running_machine *machine);
void to9_floppy_reset(running_machine *machine);

// The register window, offset 0-15, dispatched by to7_controller_type. The
// TO9's forms send type 0 to its built-in WD2793.
uint8_t to7_floppy_r(address_space *space, offs_t offset);
void to7_floppy_w(address_space *space, offs_t offset, uint8_t data);
uint8_t to9_floppy_r(address_space *space, offs_t offset);
void to9_floppy_w(address_space *space, offs_t offset, uint8_t data);

// CD 90-640: 0-3 the WD2793, 8 the drive select (bit 7 DDEN).
uint8_t to7_5p14_r(address_space *space, offs_t offset);
void to7_5p14_w(address_space *space, offs_t offset, uint8_t data);
// CD 90-015: 0-7 the MC6843, 8-9 the drive select (first of bits 0-3).
uint8_t to7_5p14sd_r(address_space *space, offs_t offset);
void to7_5p14sd_w(address_space *space, offs_t offset, uint8_t data);

// The other extensions, defined with their controllers.
// CD 90-351 (also the TO8 family's built-in controller).
void thmfc_floppy_init(running_machine *machine);
void thmfc_floppy_reset(running_machine *machine);
uint8_t thmfc_floppy_r(address_space *space, offs_t offset);
void thmfc_floppy_w(address_space *space, offs_t offset, uint8_t data);
// CQ 90-028 quick disk.
void to7_qdd_init(running_machine *machine);
void to7_qdd_reset(running_machine *machine);
uint8_t to7_qdd_r(address_space *space, offs_t offset);
void to7_qdd_w(address_space *space, offs_t offset, uint8_t data);
// NR 07-005 network: the reset pulses the MC6854's CTS low then high; offset 8
// reads the station ("fconfig" >> 3).
void to7_network_init(running_machine *machine);
void to7_network_reset(running_machine *machine);
uint8_t to7_network_r(address_space *space, offs_t offset);
void to7_network_w(address_space *space, offs_t offset, uint8_t data);

// The log prefix of the extensions' messages: "%f $%04x " with the emulated
// time and the main CPU's program counter.
void thom_ext_log(running_machine *machine, const char *format, ...)
#ifdef __GNUC__
	__attribute__((format(printf, 2, 3)))
#endif
	;
