// c128.h - the Commodore 128 family: the MMU 8722 and the memory views of
// the Z80 and the 8502, the C64 mode, the 8502's I/O area, and the machine
// routines that wire the CIAs, the serial bus with its fast serial port, the
// interrupts and the display switch (src/drux/machine/c128.cpp).
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

class running_machine;

/* ----- memory: pointers into the "maincpu" region ----- */
extern uint8_t *c128_basic;              // 0x100000, 32 KB
extern uint8_t *c128_editor;             // 0x10C000, 4 KB
extern uint8_t *c128_z80_rom;            // 0x10D000, 4 KB
extern uint8_t *c128_kernal;             // 0x10E000, 8 KB
extern uint8_t *c128_internal_function;  // 0x110000, 32 KB
extern uint8_t *c128_external_function;  // 0x118000, 32 KB
extern uint8_t *c128_chargen;            // 0x121000, 4 KB
extern uint8_t *c128_vicaddr;            // the VIC-II's 16 KB in C128 mode

/* ----- MMU state ----- */
extern uint8_t c128_mmu[11];   // CR, PCRA-PCRD, MCR, RCR, P0L, P0H, P1L, P1H
extern uint8_t *c128_ram;      // the selected 64 KB bank; null beyond the fitted RAM
extern int32_t c128_va1617, c128_ram_bottom, c128_ram_top, c128_zp, c128_stack;
extern int32_t c128_c64mode, c128_cpu, c128_io_enabled;

void c128_bankswitch(running_machine *machine, int force);
void c128_bankswitch_z80(running_machine *machine);
void c128_bankswitch_128(running_machine *machine, int force);
void c128_bankswitch_64(running_machine *machine, int force);

uint8_t c128_mmu8722_port_r(address_space *space, offs_t offset);
void c128_mmu8722_port_w(address_space *space, offs_t offset, uint8_t data);
uint8_t c128_mmu8722_ff00_r(address_space *space, offs_t offset);
void c128_write_ff00(address_space *space, offs_t offset, uint8_t data);

void c128_write_0000(address_space *space, offs_t offset, uint8_t data);
void c128_write_1000(address_space *space, offs_t offset, uint8_t data);
void c128_write_4000(address_space *space, offs_t offset, uint8_t data);
void c128_write_8000(address_space *space, offs_t offset, uint8_t data);
void c128_write_a000(address_space *space, offs_t offset, uint8_t data);
void c128_write_c000(address_space *space, offs_t offset, uint8_t data);
void c128_write_d000(address_space *space, offs_t offset, uint8_t data);
void c128_write_e000(address_space *space, offs_t offset, uint8_t data);
void c128_write_ff05(address_space *space, offs_t offset, uint8_t data);
uint8_t c128_read_io(address_space *space, offs_t offset);

int c128_dma_read(running_machine *machine, int offset);
int c128_dma_read_color(running_machine *machine, int offset);

void c128_machine_start(running_machine *machine);
void c128_machine_reset(running_machine *machine);

/* ----- the machine around the MMU ----- */
void c128_init(running_machine *machine);
void c128pal_init(running_machine *machine);

uint8_t c128_m8502_port_read(running_device *device, uint8_t direction);
void c128_m8502_port_write(running_device *device, uint8_t direction, uint8_t data);

uint8_t c128_cia0_port_a_r(running_device *device, uint32_t offset);
uint8_t c128_cia0_port_b_r(running_device *device, uint32_t offset);
void c128_cia0_port_b_w(running_device *device, uint32_t offset, uint8_t data);
void c128_cia0_cnt_w(running_device *device, int level);
void c128_cia0_sp_w(running_device *device, int level);
void c128_cia0_interrupt(running_device *device, int level);
void c128_cia1_interrupt(running_device *device, int level);
uint8_t c128_cia1_port_a_r(running_device *device, uint32_t offset);
void c128_cia1_port_a_w(running_device *device, uint32_t offset, uint8_t data);
void c128_iec_srq_cb(running_device *device, int level);
void c128_iec_data_cb(running_device *device, int level);

void c128_vic_interrupt(running_machine *machine, int level);
int c128_lightpen_x_cb(running_machine *machine);
int c128_lightpen_y_cb(running_machine *machine);
int c128_lightpen_button_cb(running_machine *machine);
int c128_rdy_cb(running_machine *machine);

void c128_nmi(running_machine *machine);
void c128_frame_interrupt(running_device *device);
uint32_t c128_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void c128_palette_init(running_machine *machine, const uint8_t *color_prom);
