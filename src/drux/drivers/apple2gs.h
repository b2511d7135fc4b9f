// apple2gs.h - the Apple IIgs: the driver state shared by the system records
// (drivers/apple2gs.cpp), the machine core (machine/apple2gs.cpp: memory map
// and shadowing, I/O page, interrupts, clock, sound GLU and the ADB
// controller) and the video (video/apple2gs.cpp).
#pragma once

#include "drux/drivers/apple2.h"

#include <cstdint>

// Pending-interrupt sources.
enum
{
	IIGS_IRQ_MOUSE = 0x04,
	IIGS_IRQ_SCAN = 0x08,
	IIGS_IRQ_ONESEC = 0x10,
	IIGS_IRQ_QTRSEC = 0x20,
	IIGS_IRQ_VBL = 0x40,
	IIGS_IRQ_DOC = 0x80
};

struct apple2gs_state : apple2_common_state
{
	DRIVER_STATE_ALLOC(apple2gs_state)

	uint8_t *slowmem;          // 128 KB: E0 at +0, E1 at +0x10000
	running_device *es5503, *scc;
	running_device *screen;

	uint8_t newvideo, vgcint, langsel, sltromsel, cyareg, inten, intflag, shadow, pending_irqs;
	uint8_t mouse_x, mouse_y;
	int8_t mouse_dx, mouse_dy;

	// the clock
	uint8_t clock_data, clock_control, clock_read, clock_reg1;
	uint32_t clock_mode, clock_curtime, clock_curtime_interval;
	uint8_t clock_bram[256];

	// the ADB controller
	uint8_t adb_memory[256];
	uint8_t adb_command_bytes[8], adb_response_bytes[8];
	uint32_t adb_state;
	uint8_t adb_command, adb_mode, adb_kmstatus, adb_latent_result;
	int32_t adb_command_length, adb_command_pos;
	uint8_t adb_response_length;
	int32_t adb_response_pos, adb_address_keyboard, adb_address_mouse;
	uint8_t adb_unknown_logged[32];   // one bit per command already logged

	// the sound GLU
	uint8_t sndglu_ctrl;
	int32_t sndglu_addr, sndglu_dummy_read;

	// the video
	uint16_t bordercolor;
	bitmap_t *legacy_bitmap;  // the Apple II modes, 560 x 192
	emu_timer *scanline_timer;
};

inline apple2gs_state *apple2gs(running_machine *machine)
{
	return static_cast<apple2gs_state *>(machine->driver_data);
}

// The DOC's wave memory (64 KB used; the chip addresses 128 KB).
extern uint8_t apple2gs_docram[0x20000];

/* ----- machine/apple2gs.cpp ----- */

void apple2gs_machine_start(running_machine *machine);
void apple2gs_machine_reset(running_machine *machine);
void apple2gs_nvram_handler(running_machine *machine, struct _voxa_file *file, int read_or_write);
void apple2gs_doc_irq(running_device *device, int state);
uint8_t apple2gs_adc_read(running_device *device, offs_t offset);
void apple2gs_add_irq(running_machine *machine, uint8_t irq);
void apple2gs_remove_irq(running_machine *machine, uint8_t irq);
// The ADB controller's registers (C024, C026, C027) and its mouse poll.
uint8_t apple2gs_adb_mouse_r(running_machine *machine);
uint8_t apple2gs_adb_data_r(running_machine *machine);
void apple2gs_adb_data_w(running_machine *machine, uint8_t data);
uint8_t apple2gs_adb_status_r(running_machine *machine);
void apple2gs_adb_status_w(running_machine *machine, uint8_t data);
void apple2gs_adb_poll_mouse(running_machine *machine);
void apple2gs_adb_reset(apple2gs_state *s);

/* ----- video/apple2gs.cpp ----- */

void apple2gs_palette_init(running_machine *machine, const uint8_t *color_prom);
void apple2gs_video_start(running_machine *machine);
uint32_t apple2gs_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
