// c64.h - the Commodore 64 family: the machine's shared variables (one
// machine at a time), the 6510 port and PLA banking, the I/O area, the CIA,
// VIC-II and SID glue, the keyboard and game-port table, the quickload and
// the cartridge entry points.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"

#include <cstdint>

class running_machine;


/* ----- machine variables (src/drux/machine/c64.cpp) ----- */
extern uint8_t *c64_memory;      // 64 KB RAM, start of "maincpu"
extern uint8_t *c64_basic;       // region + 0x10000
extern uint8_t *c64_kernal;      // region + 0x12000
extern uint8_t *c64_chargen;     // region + 0x14000
extern uint8_t *c64_colorram;    // region + 0x15000
extern uint8_t *c64_roml;        // region + 0x15400, 8 KB
extern uint8_t *c64_romh;        // region + 0x17400, 8 KB (directly after ROML)
extern uint8_t *c64_vicaddr;     // the 16 KB bank the VIC-II sees
extern uint8_t *c64_io_ram_r_ptr;
extern uint8_t *c64_io_ram_w_ptr;

extern int32_t c64_pal, c64_tape_on, c64_ultimax, c64_cia1_on;
extern int32_t c64_game, c64_exrom;   // cartridge lines, 1 = inactive
extern uint8_t c64_port_data;
extern int32_t c64_io_enabled;
extern int32_t c64_vic_irq;

// 6510 port
uint8_t c64_m6510_port_read(running_device *device, uint8_t direction);
void c64_m6510_port_write(running_device *device, uint8_t direction, uint8_t data);
void c64_bankswitch(running_machine *machine, int force);
void c64_frame_interrupt(running_device *device);

// I/O area 0xD000-0xDFFF and colour RAM
uint8_t c64_ioarea_r(address_space *space, uint32_t offset);
void c64_ioarea_w(address_space *space, uint32_t offset, uint8_t data);
uint8_t c64_colorram_read(address_space *space, uint32_t offset);
void c64_colorram_write(address_space *space, uint32_t offset, uint8_t data);

// CIA wiring
void c64_cia0_interrupt(running_device *device, int level);
uint8_t c64_cia0_port_a_r(running_device *device, uint32_t offset);
uint8_t c64_cia0_port_b_r(running_device *device, uint32_t offset);
void c64_cia0_port_b_w(running_device *device, uint32_t offset, uint8_t data);
void c64_cia1_interrupt(running_device *device, int level);
uint8_t c64_cia1_port_a_r(running_device *device, uint32_t offset);
void c64_cia1_port_a_w(running_device *device, uint32_t offset, uint8_t data);
void c64_nmi(running_machine *machine);

// VIC-II and SID callbacks
void c64_vic_interrupt(running_machine *machine, int level);
int c64_dma_read(running_machine *machine, int offset);
int c64_dma_read_ultimax(running_machine *machine, int offset);
int c64_dma_read_color(running_machine *machine, int offset);
int c64_paddle_read(running_device *device, int which);

// machine callbacks and system initialisation
void c64_machine_start(running_machine *machine);
void c64_machine_reset(running_machine *machine);
void c64_init(running_machine *machine);
void c64pal_init(running_machine *machine);
void c64gs_init(running_machine *machine);
void sx64_init(running_machine *machine);
void ultimax_init(running_machine *machine);

/* ----- keyboard and game ports (src/drux/machine/cbm.cpp) ----- */
extern uint8_t cbm_keyline[8];   // active low, one byte a row
extern uint8_t cbm_joy_a, cbm_joy_b;
uint8_t cbm_kbd_read_pa(running_machine *machine, uint8_t selector);
uint8_t cbm_kbd_read_pb(running_machine *machine, uint8_t selector);
void cbm_kbd_scan(running_machine *machine);

/* ----- quickload (src/drux/machine/cbm.cpp) ----- */
// The smallest image of each format: a prg's load
// address, a p00's 26-byte header, a t64's header and directory entry.
#define CBM_QUICKLOAD_MIN_LENGTHS "p00=28,prg=2,t64=96"
typedef void (*cbm_basic_end_func)(running_machine *machine, uint16_t end);
int cbm_quickload(running_device *image, const char *file_type, int file_size, uint32_t bank_offset,
                  cbm_basic_end_func set_end);
void cbm_set_basic_end(running_machine *machine, uint16_t end);
int c64_quickload(running_device *image, const char *file_type, int file_size);

/* ----- cartridges (src/drux/machine/c64cart.cpp) ----- */
// Slot callbacks; the loader fills c64_roml/c64_romh and sets c64_game/c64_exrom.
void c64_cart_start(running_device *image);
int c64_cart_load(running_device *image);
void c64_cart_unload(running_device *image);
// Installs the bank handler of the loaded CRT's type (from c64_machine_reset).
void c64_cart_install_handlers(running_machine *machine);
// A cartridge slot of the C64 family's configurations (CRT and raw "80" images).
#define MCONFIG_C64_CARTSLOT(tag) \
	MCONFIG_CARTSLOT_ADD(tag) \
	MCONFIG_CARTSLOT_EXTENSION_LIST("crt,80") \
	MCONFIG_CARTSLOT_NOT_MANDATORY \
	MCONFIG_CARTSLOT_START(c64_cart_start) \
	MCONFIG_CARTSLOT_LOAD(c64_cart_load) \
	MCONFIG_CARTSLOT_UNLOAD(c64_cart_unload)
// The two slots "cart1" and "cart2" of the C64-compatible machines.
#define MCONFIG_C64_CARTSLOTS MCONFIG_C64_CARTSLOT("cart1") MCONFIG_C64_CARTSLOT("cart2")
