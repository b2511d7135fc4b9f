// wswan.h - the WonderSwan and WonderSwan Color machine: the I/O port file,
// ROM banking and the boot stub, the line timer with the interrupts, the
// hblank and vblank timers and sound DMA, the general DMA, and the
// cartridge (ROM banks, footer, SRAM, EEPROMs, clock) with the internal
// EEPROM.
//
// Ports (r/w the stored byte unless noted):
//   00     layer and sprite enables, foreground window mode (bits 4-5)
//   01     background colour          02  r current line; writes ignored
//   03     line compare               04  sprite table ((d & 0x3f) << 9)
//   05/06  first sprite, sprite count 07  map addresses (bg bits 0-2, fg 4-6)
//   08-0B  foreground window l t r b  0C-0F sprite window l t r b
//   10-13  scroll bg x y, fg x y      14  LCD enable   15 icons
//   1C-1F  main (shade) palette       20-3F mono palettes
//   40-48  DMA: source 40-42, destination 44 45 43, length 46 47, 48 bit 7 go
//   4A-4C  sound DMA source, 4E/4F length, 52 control (bit 7 run, bit 3 hold)
//   60     wscolor: colour mode 7, 16-colour 6, packed 5
//   80-94  sound                      A0  r bit 1 colour; w bit 0 unmaps the boot stub
//   A2     timer enables/auto-reload  A4-A7 hblank, vblank reload; A8-AB r counters
//   B0     vector base  B2 interrupt enable  B5 keypad  B6 pending / acknowledge
//   BA-BE  internal EEPROM            C0  ROM base   C1 SRAM page  C2/C3 banks 2, 3
//   C4-C8  cartridge EEPROM           CA/CB clock command, data
// Interrupts (B6 bits): 7 hblank timer, 6 vertical blank, 5 vblank timer,
// 4 line compare; the vector is B0 + bit.
#pragma once

#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

struct _voxa_file;

struct wswan_vdp_state
{
	uint8_t  layer_bg_enable, layer_fg_enable, sprites_enable, window_sprites_enable, window_fg_mode;
	uint8_t  current_line, line_compare;
	uint16_t sprite_table_address;
	uint8_t  sprite_first, sprite_count;
	uint16_t layer_bg_address, layer_fg_address;
	uint8_t  window_fg_left, window_fg_top, window_fg_right, window_fg_bottom;
	uint8_t  window_sprites_left, window_sprites_top, window_sprites_right, window_sprites_bottom;
	uint8_t  layer_bg_scroll_x, layer_bg_scroll_y, layer_fg_scroll_x, layer_fg_scroll_y;
	uint8_t  lcd_enable, icons;
	uint8_t  color_mode, colors_16, tile_packed;
	uint8_t  timer_hblank_enable, timer_hblank_mode;
	uint16_t timer_hblank_reload, timer_hblank_count;
	uint8_t  timer_vblank_enable, timer_vblank_mode;
	uint16_t timer_vblank_reload, timer_vblank_count;
	uint8_t *vram;            // program address 0
	uint8_t *palette_vram;    // 0xfe00 on wscolor, 0 on wswan
	uint32_t vram_mask;       // 0x3fff on wswan, 0xffff on wscolor
	uint32_t main_palette[8];
	uint8_t  display_vertical, new_display_vertical;
	log_once said;            // the renderer's notices given since the reset
};

struct wswan_sound_dma_state
{
	uint32_t source;
	uint16_t size;
	uint8_t  enable;
};

extern uint8_t wswan_portram[256];
extern wswan_vdp_state wswan_vdp;
extern uint8_t wswan_system_type;   // 0 wswan, 1 wscolor

// Handlers and callbacks of the machine configurations.
uint8_t wswan_port_r(address_space *space, offs_t offset);
void wswan_port_w(address_space *space, offs_t offset, uint8_t data);
uint8_t wswan_sram_r(address_space *space, offs_t offset);
void wswan_sram_w(address_space *space, offs_t offset, uint8_t data);
void wswan_machine_start(running_machine *machine);
void wscolor_machine_start(running_machine *machine);
void wswan_machine_reset(running_machine *machine);
void wswan_nvram_handler(running_machine *machine, _voxa_file *file, int read_or_write);
void wswan_cart_start(running_device *image);
int wswan_cart_load(running_device *image);

// The RAM the address maps give: program address 0 up, 16 or 64 KB.
extern uint8_t *wswan_ram;
extern uint32_t wswan_ram_size;

// The cartridge as loaded: banks, save memory and the internal EEPROM.
struct wswan_cart_info
{
	uint32_t       banks;
	uint8_t        save_type;      // 0 none ... 9 unknown
	uint32_t       save_size;
	uint8_t *      save_data;
	bool           rtc_present;
	const uint8_t *internal_eeprom;   // 1,024 bytes
};
wswan_cart_info wswan_cart(void);
// The ROM bank a named bank ("bank2".."bank15") shows; -1 for the boot stub.
int wswan_bank_of(running_machine *machine, int bank);
