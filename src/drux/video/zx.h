// zx.h - the ZX80/ZX81 ULA's picture: no video memory of its own, the Z80
// runs the display file and each HALT that ends a row of characters draws
// one pixel line of that row from the characters the CPU just passed.
//
// Frame: 256 x 304 pixels, one bitmap row per drawn line or ULA NMI.
//   line fetch   the HALT at A AND 0x7FFF draws row `scanline` + 1 from the
//                characters after the previous row's HALT (at most 32), the
//                glyph row (0 - line counter) AND 7 of the character set at
//                I x 256; the line's IRQ follows (32 - n) x 4 cycles later
//   NMI          every 207 cycles while the generator runs: a line of ink
//   background   the VSYNC ports paint paper or ink up to the beam while no
//                line has been drawn for three frames (FAST mode, tape)
// Pens: 0 paper, 1 ink.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>

class running_machine;

#define ZX_SCREEN_WIDTH   256
#define ZX_SCREEN_HEIGHT  304
#define ZX_NMI_CYCLES     207

// One per program: every ZX80/ZX81 machine uses it.
struct zx_ula_state
{
	int        irq_pending;     // from a drawn line until its IRQ; no line is drawn meanwhile
	int        frame_vsync;     // 3 after a line, 2 after a port 0xFE read; counts frames down
	int        scanline;        // bitmap row of the current line
	uint16_t   row_start;       // the HALT that ended the previous character row
	uint8_t    line_buffer[32];
	int        bkgnd_last_x, bkgnd_last_y, bkgnd_last_color;
	emu_timer *nmi_timer;       // "zx_ula_nmi"
	emu_timer *irq_timer;       // "zx_ula_irq"
};
extern zx_ula_state zx_ula;

void zx80_palette_init(running_machine *machine, const uint8_t *color_prom);
void ts1000_palette_init(running_machine *machine, const uint8_t *color_prom);
void zx_video_start(running_machine *machine);
void zx_video_eof(running_machine *machine);

// The line fetcher, for fetch addresses with bit 15 or 14 set. chargen and
// chargen_size: the character generator; reads stay inside it. line_in_b:
// the line counter is register B (else C).
void zx_ula_fetch(running_machine *machine, offs_t address, const uint8_t *chargen, uint32_t chargen_size,
                  int line_in_b);
// Paints colour 0 or 1 from where the last call stopped up to the beam.
void zx_ula_background(running_machine *machine, int color);
