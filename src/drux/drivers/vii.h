// vii.h - the u'nSP system-on-chip of the Vii, the V-Smile and The Batman:
// the driver state its machine and its video unit share.
#pragma once

#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <cstdint>

class running_device;
struct bitmap_t;
struct rectangle;

enum
{
	VII_VARIANT_VII = 0, VII_VARIANT_BATMAN = 1, VII_VARIANT_VSMILE = 2
};

struct vii_state
{
	DRIVER_STATE_ALLOC(vii_state)

	uint16_t *ram;          // words 0000-27FF
	uint16_t *rom;          // words 4000-3FFFFF: "maincpu" from byte 8000
	uint16_t *rowscroll;    // words 2900-2AFF
	uint16_t *palette;      // words 2B00-2BFF
	uint16_t *spriteram;    // words 2C00-2FFF
	uint32_t  current_bank;
	uint16_t  video_regs[0x100];
	uint32_t  centered_coordinates;
	uint8_t   screen[320 * 240 * 3];
	uint16_t  io_regs[0x200];
	uint16_t  uart_rx_count;
	uint8_t   controller_input[8];
	uint32_t  variant;
	log_once  said[33];     // vii_register_log's: kind x 0x200 + register
};

vii_state &vii_get_state(running_machine *machine);

// printf-style log through logerror for levels 0-3, "PC: text".
void vii_verbose_log(running_machine *machine, int level, const char *format, ...)
	__attribute__((format(printf, 3, 4)));

// vii_verbose_log for a register access or an interrupt, given the first time
// only for each register (reg) of kind: programs poll the registers and the
// interrupts come every frame.
enum { VII_SAID_VIDEO_R, VII_SAID_VIDEO_W, VII_SAID_IO_R, VII_SAID_IO_W, VII_SAID_OTHER };
// the registers of VII_SAID_OTHER
enum { VII_SAID_IO_OUTSIDE_R, VII_SAID_IO_OUTSIDE_W, VII_SAID_VIDEO_IRQ, VII_SAID_CONTROLLER_IRQ };
void vii_register_log(running_machine *machine, int level, unsigned kind, unsigned reg, const char *format, ...)
	__attribute__((noinline, cold, format(printf, 5, 6)));

// The interrupt lines the video unit and the I/O block raise.
void vii_set_irq(running_machine *machine, int line, bool on);

/* ----- video (src/drux/video/vii.cpp) ----- */

uint16_t vii_video_r(address_space *space, offs_t offset, uint16_t mem_mask);
void vii_video_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint32_t vii_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
