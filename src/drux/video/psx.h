// psx.h - the PlayStation GPU: 1 MB of VRAM (1,024 x 512 16-bit pixels),
// its command port and DMA channel 2, the control port, the rasteriser
// (polygons, sprites, rectangles, lines, dots), VRAM fills, copies and
// transfers, and the display picture.
//
//   0x1f801810 (offset 0)  W  GP0: command and data words (one-word DMA block)
//                          R  a pending VRAM-to-CPU transfer, else the info word
//   0x1f801814 (offset 1)  W  GP1: control command in bits 24-31
//                          R  status word, reset 0x14802000
//
// One GPU per process: its state is a static record. The GPU raises its
// vblank interrupt through the machine core's psx_irq_set.
#pragma once

#include "emu/attotime.h"
#include "emu/memory.h"

#include <cstdint>

class running_machine;
class running_device;
struct bitmap_t;
struct rectangle;

// Read and write handlers of 0x1f801810-0x1f801817 (offsets in 32-bit words).
uint32_t psx_gpu_r(address_space *space, offs_t offset, uint32_t mem_mask);
void psx_gpu_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// DMA channel 2: every word of the block through the command processor,
// and the block filled with what data-port reads would give.
void psx_gpu_dma_write(running_machine *machine, uint32_t *p_ram, int32_t n_size);
// Emulated time until the fills and copies charged so far are done; zero
// while less than a line's time is left.
attotime psx_gpu_busy_time(running_machine *machine);
void psx_gpu_dma_read(running_machine *machine, uint32_t *p_ram, int32_t n_size);

// Control command 0x00, as the main CPU would write it; the machine reset's
// last step.
void psx_gpu_reset(running_machine *machine);
// The main CPU's vblank routine: flips status bit 31 and raises IRQ 0x0001.
void psx_gpu_vblank(running_device *cpu);

// VIDEO_START: VRAM of the primary screen's size, the lookup tables and
// the save-state registration (module "globals") with its post-load step.
void psx_gpu_start_type2(running_machine *machine);
void psx_gpu_start(running_machine *machine);

// PALETTE_INIT (65,536 entries: every 15-bit colour, bit 15 ignored).
void psx_gpu_palette_init(running_machine *machine, const uint8_t *color_prom);
// Reconfigures the primary screen from the status word's display mode.
void psx_gpu_update_screen(running_machine *machine);
// VIDEO_UPDATE: the displayed part of VRAM, 15- or 24-bit.
uint32_t psx_gpu_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// The GPU's trace: level 0 is written to the error log, 1 and 2 are not.
void psx_gpu_verboselog(running_machine *machine, int n_level, const char *s_fmt, ...)
	__attribute__((format(printf, 3, 4)));
