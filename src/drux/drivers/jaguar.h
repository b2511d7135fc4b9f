// jaguar.h - the Jaguar's shared state: the 68EC020 host and the GPU and
// DSP cores on one 2 MB RAM; TOM (video, object processor, blitter) and
// JERRY (registers, serial DACs).
#pragma once

#include "emu/devjob.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/video.h"

#include <cstdint>

// The blitter runs on TOM's clock.
#define JAGUAR_BLITTER_CLOCK 26600000

struct bitmap_t;
struct emu_timer;

enum : int
{
	JAG_TOM_REGS = 114,
	JAG_BLITTER_REGS = 39,
	JAG_JERRY_REGS = 27,
	JAG_LINE_PIXELS = 760
};

// TOM register word indexes.
enum : int
{
	TOM_MEMCON1 = 0, TOM_HC = 2, TOM_VC = 3, TOM_OB_HH = 8, TOM_OB_HL, TOM_OB_LH, TOM_OB_LL,
	TOM_OLP_L = 16, TOM_OLP_H = 17, TOM_OBF = 19, TOM_VMODE = 20, TOM_HP = 23, TOM_HBB, TOM_HBE,
	TOM_HDB1 = 28, TOM_HDB2, TOM_HDE, TOM_VP, TOM_VBB, TOM_VBE, TOM_VDB = 35, TOM_VDE, TOM_VI = 39,
	TOM_PIT0 = 40, TOM_PIT1, TOM_BG = 44, TOM_INT1 = 112, TOM_INT2 = 113
};

// One of the blitter's two address generators.
struct jaguar_blit_area
{
	uint32_t base;
	int32_t depth, bpp, ppp;    // depth code, bits a pixel, pixels a phrase
	int32_t pitch;              // phrases between a row's phrases
	int32_t zoffset;
	int32_t width;
	uint8_t phrase_mode, mask;
	int32_t x, y;               // 16.16
	int32_t xinc, yinc;
	int32_t xstep, ystep;
	uint32_t xmask, ymask;
};

// A blit in progress: its areas and where its two counters stand.
struct jaguar_blit
{
	jaguar_blit_area a1, a2;
	uint32_t cmd, outer, inner, line, n;
	int32_t clip_w, clip_h, gouraud;
	uint8_t active;             // false: a base lies where no memory is
};

struct jaguar_sys_state
{
	DRIVER_STATE_ALLOC(jaguar_sys_state)

	uint32_t *main_ram;        // 2 MB, native 32-bit words of big-endian data
	uint32_t *region;          // "maincpu", 16 MB
	uint32_t *gpu_local_ram;
	uint32_t *dsp_local_ram;
	uint32_t *tom_clut;
	running_device *maincpu, *gpu, *dsp, *eeprom, *screen, *dac1, *dac2, *serial_timer, *cart;

	uint32_t joystick_data;
	uint8_t eeprom_write_count;
	uint8_t cart_loaded;
	char cart_name[256];   // the mounted cartridge's file name without extension, for its EEPROM file

	// TOM
	uint16_t gpu_regs[JAG_TOM_REGS];
	uint8_t cpu_irq_state;
	uint32_t *pen_table;
	uint8_t *blend_y, *blend_cc;
	uint16_t line_buffer[JAG_LINE_PIXELS];
	bitmap_t *bitmap;
	emu_timer *object_timer;

	// blitter
	uint32_t blitter_regs[JAG_BLITTER_REGS];
	uint32_t blitter_status;
	jaguar_blit blit;       // the blit under way
	devjob blit_job;

	// JERRY
	uint16_t jerry_regs[JAG_JERRY_REGS];
	uint8_t gpu_irq_state;
	uint16_t serial_clock_div;
};

inline jaguar_sys_state *jaguar_get_state(running_machine *machine)
{
	return static_cast<jaguar_sys_state *>(machine->driver_data);
}

// A 32-bit word of the shared bus at a 24-bit byte address, or null where
// no RAM or ROM lies (registers included). Used by the object processor and
// the blitter.
uint32_t *jaguar_word(jaguar_sys_state *s, uint32_t address);

// video (TOM, object processor, blitter)
uint32_t jaguar_tom_regs32_r(address_space *space, offs_t offset, uint32_t mem_mask);
void jaguar_tom_regs32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t jaguar_blitter_r(address_space *space, offs_t offset, uint32_t mem_mask);
void jaguar_blitter_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
void jaguar_gpu_to_host_int(running_device *device);
void jaguar_dsp_to_host_int(running_device *device);
void jaguar_update_host_irq(running_machine *machine);
void jaguar_video_start(running_machine *machine);
uint32_t jaguar_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
// Draws half-line vc into the line buffer (objects from OLP).
void jaguar_object_processor(jaguar_sys_state *s, int vc);
// The routine that draws a bitmap object of this depth (2 to 5: 4 to 32 bits
// a pixel) with these flags (REFLECT | RMW << 1 | TRANS << 2); null for the
// depths drawn pixel by pixel.
const void *jaguar_bitmap_draw_routine(int depth, int flags);
