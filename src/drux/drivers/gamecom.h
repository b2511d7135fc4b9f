// gamecom.h - the Game.com: what the record, the machine file and the video
// file share.
//
//   0000-007F  internal registers   2000-9FFF  banks 1-4 (8 KB each)
//   0080-03FF  RAM                  A000-DFFF  video RAM (two 8 KB halves)
//   0400-0FFF  nothing              E000-FFFF  extended RAM
//   1000-1FFF  internal ROM
//
// The register block is the SM8500's own 128-byte register file; the core
// keeps the core registers (10h-23h), which the handlers forward.
#pragma once

#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

class running_machine;
class running_device;

// The LCD DMA engine's transfer, set up by a write to 34h.
struct gamecom_dma_state
{
	bool           pending;
	const uint8_t *source;
	uint8_t *      dest;
	uint32_t       source_mask, dest_mask;
	int            source_bpl, dest_bpl;
	int            source_x, dest_x, width, height;
	uint8_t        palette[4];
	bool           overwrite, decrement_x;
	uint32_t       source_offset, dest_offset, source_line, dest_line;
};

extern uint8_t *gamecom_internal_registers;   // the register block (the core's register file)
extern uint8_t *gamecom_vram;                 // A000h-DFFFh
extern uint8_t *gamecom_extram;               // E000h-FFFFh
extern uint8_t *gamecom_selected_cart;        // by register 17h, or null
extern uint8_t *gamecom_cart_base;
extern gamecom_dma_state gamecom_dma;

uint8_t gamecom_internal_r(address_space *space, offs_t offset);
void gamecom_internal_w(address_space *space, offs_t offset, uint8_t data);

void gamecom_driver_init(running_machine *machine);
void gamecom_machine_reset(running_machine *machine);
int gamecom_cart_load(running_device *image);
// The core's routines, told each instruction's cycles.
void gamecom_update_timers(running_device *device, int cycles);
void gamecom_handle_dma(running_device *device, int cycles);

// The DMA engine and the display (video/gamecom.cpp).
void gamecom_dma_setup(running_machine *machine, uint8_t control);
void gamecom_dma_transfer();
void gamecom_palette_init(running_machine *machine, const uint8_t *color_prom);
void gamecom_video_start(running_machine *machine);
