// pc8801.h - the NEC PC-8801 family: driver state shared by the records
// (drivers/pc8801.cpp), the machine (machine/pc8801.cpp) and the video
// (video/pc8801.cpp).
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>
#include <memory>

struct bitmap_t;
struct rectangle;

// Display state; the machine owns the DMA register set (ports 0x60-0x68).
struct pc88_video_state
{
	int32_t  text_visible;       // port 0x53 bit 0 clear
	int32_t  plane_visible[3];   // port 0x53 bits 1-3 clear
	int32_t  analog_palette;     // port 0x32 bit 5
	int32_t  blue[16], green[16], red[16];
	int32_t  graphics_mode;      // 0 off, 1 colour 200, 2 mono 200, 3 mono 400
	uint8_t  dma_status;
	int32_t  dma_flipflop;       // 0: next byte is the low byte
	uint16_t dma_count[3];
	uint16_t dma_address[3];     // channel 2: the text start
	uint8_t  dma_mode;           // bit 2: channel 2 enabled
	int32_t  crtc_state;
	int32_t  display_on;
	int32_t  reverse_screen;
	int32_t  cursor_on;
	int32_t  cursor_mode;
	int32_t  color_attributes;
	int32_t  cursor_x, cursor_y;
	int32_t  text_width;         // 80 or 40
	int32_t  blink_rate;
	int32_t  text_rows;
	uint16_t attr_cells[2000];
	bitmap_t *text_bitmap;
	bitmap_t *graphics_bitmap;
	uint8_t  gvram[0xc000];      // plane p at p * 0x4000
	int32_t  blink_counter;
	int32_t  vram_select;        // 0 main RAM, 1-3 planes 0-2
	int32_t  alu_control1, alu_control2;
	int32_t  alu_access;         // port 0x32 bit 6
	uint8_t  latch[3];
	int32_t  sr_mode;
};

struct pc88_state
{
	DRIVER_STATE_ALLOC(pc88_state)

	uint8_t  main_to_sub;        // main PPI port C
	uint8_t  sub_to_main;        // sub PPI port C
	uint16_t kanji_address;      // ports 0xE8/0xE9
	uint16_t kanji2_address;     // ports 0xEC/0xED
	running_device *upd765;
	running_device *upd1990a;
	running_device *cassette;
	running_device *centronics;

	running_device *maincpu;
	running_device *subcpu;
	running_device *beep;
	running_device *ppi_main;
	running_device *ppi_sub;
	emu_timer *tc_timer;

	// machine-wide values
	int32_t high_speed;          // text from the high-speed RAM
	int32_t v2_mode;
	int32_t sr_mode;
	int32_t floppy_enabled;
	int32_t int_level;           // port 0xE4
	int32_t int_mask;            // port 0xE6, levels 3-7 always on
	int32_t int_pending;
	int32_t sound_int_enabled;
	int32_t sound_int_requested;
	int32_t text_window;         // high byte of the 0x8000-0x83FF window

	// memory banking
	uint8_t *rom;                // "maincpu": N-BASIC, N88-BASIC, ext 0-3
	uint8_t  ram[0x10000];
	uint8_t  hiram[0x1000];      // high-speed RAM at 0xF000
	int32_t  ram64;              // port 0x31 bit 1
	int32_t  nbasic;             // port 0x31 bit 2
	int32_t  rom_select;         // port 0x71: 0 main, 1-8 extension slots
	int32_t  ext_rom;            // port 0x32 bits 0-1
	int32_t  hiram_on;           // port 0x32 bit 4 clear
	uint8_t  port32;
	uint8_t  port71;
	uint8_t  ext_control;        // port 0xE2
	uint8_t  ext_bank;           // port 0xE3
	std::unique_ptr<uint8_t[]> ext_memory;
	uint8_t *ext_card[4];
	uint8_t *ext_table[256];
	int32_t  mem_in_force;       // -1 before the first reset

	pc88_video_state video;
};

inline pc88_state *pc88_get_state(running_machine *machine) { return static_cast<pc88_state *>(machine->driver_data); }

// machine/pc8801.cpp
void pc88_remap(running_machine *machine);
uint8_t pc88_dmac_r(address_space *space, offs_t offset);
void pc88_dmac_w(address_space *space, offs_t offset, uint8_t data);

// video/pc8801.cpp
void pc8801_palette_init(running_machine *machine, const uint8_t *color_prom);
void pc8801_video_start(running_machine *machine);
uint32_t pc8801_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void pc8801_video_reset(running_machine *machine, int sr_mode);
// Maps the planes over 0xC000-0xFFFF; nonzero when it did.
int pc88_gvram_map(running_machine *machine);
void pc88_set_graphics_mode(running_machine *machine, uint8_t port31);   // bits 0, 3, 4
void pc88_set_access_modes(running_machine *machine, uint8_t port32);    // bits 5, 6
void pc88sr_alu(address_space *space, offs_t offset, uint8_t data);
uint8_t pc88_crtc_r(address_space *space, offs_t offset);
void pc88_crtc_w(address_space *space, offs_t offset, uint8_t data);
void pc88_palette_w(address_space *space, offs_t offset, uint8_t data);
uint8_t pc88_vramtest_r(address_space *space, offs_t offset);
void pc88_vramsel_w(address_space *space, offs_t offset, uint8_t data);
