// ti990_733asr.h - the 733 ASR teleprinter: a keyboard and a printer on 16
// CRU bits. The printer's paper is a 640 x 480 bitmap; characters go to its
// bottom line, which scrolls up at each line feed. One unit.
//
// CRU read byte 0: the last key code; byte 1: the status (08h printer
// ready, 10h key data ready, 40h always, 80h interrupt pending).
// CRU write bits 0-7 the character (printed after bit 7 when mode bits 1
// and 2 are set), 9, 10, 15 mode bits 1, 2, 7, 11 and 12 clear printer or
// key ready, 13 clears the interrupt, 14 mode bit 6 (interrupt enable).
#pragma once

#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/memory.h"

#include <cstdint>

struct running_machine;
struct bitmap_t;

enum
{
	ASR733_SCREEN_WIDTH = 640,
	ASR733_SCREEN_HEIGHT = 480,
	ASR733_FONT_SIZE = 0x400,   // region "gfx1"
	ASR733_COLUMNS = 80
};

enum
{
	ASR733_PRINTER_READY = 0x08,
	ASR733_KEY_READY = 0x10,
	ASR733_INT_PENDING = 0x80
};

typedef void (*asr733_int_callback)(running_machine *machine, int state);

// Driver initialisation: the font (characters 20h-7Fh, 6 x 8) into "gfx1".
void asr733_build_font(running_machine *machine);
// Video start: a blank sheet and the interrupt line.
void asr733_start_terminal(running_machine *machine, int unit, asr733_int_callback int_callback);
// Machine reset: mode 0, status 48h, interrupt lowered.
void asr733_reset(running_machine *machine, int unit);
// Video update: the sheet onto bitmap at (x, y).
void asr733_draw(running_machine *machine, bitmap_t *bitmap, int unit, int x, int y);
// The keyboard, from the system's 120 Hz interrupt.
void asr733_scan_keyboard(running_machine *machine, int unit);
// Pen 0 white, pen 1 black.
void asr733_init_palette(running_machine *machine, const uint8_t *color_prom);

uint8_t asr733_0_cru_r(address_space *space, offs_t offset);
void asr733_0_cru_w(address_space *space, offs_t offset, uint8_t data);

// The graphics element of the font, for MCONFIG_GFXDECODE.
extern const gfx_decode_entry asr733_gfxdecode[];

// The keyboard ports "KEY0" to "KEY3".
INPUT_PORTS_EXTERN(asr733);

// The terminal's state as the tests look at it.
struct asr733_view
{
	uint8_t recv_buf, xmit_buf, status, mode;
	int new_status_flag, x;
	const bitmap_t *paper;
};
asr733_view asr733_state_view(int unit);
