// antic.h - ANTIC, the display-list processor of the Atari 8-bit computers
// and the 5200, with the line renderers, the colour-clock codes and their
// lookup, the line refresh into the frame bitmap and the 256-colour palette.
//
// ANTIC runs scanline by scanline: the machine's per-line CPU interrupt
// calls antic_interrupt_step, which fetches the display list and arms three
// one-shot timers inside the line (render at cycle 32, DMA steal, end of
// line). The CPU halts wait on the triggers ANTIC_TRIGGER_STEAL (end of the
// stolen cycles) and ANTIC_TRIGGER_WSYNC (end of a WSYNC wait).
//
// Colour-clock codes: 00 background, 01/02/04/08 playfields 0-3, 11/12/14/18
// players 0-3, 40-7F and 80-BF hi-res pairs, C0-EF the GTIA modes, FE a
// priority conflict, FF the multicolour-player rule. The lookup gives two
// pens per code (low byte the left half-clock, high byte the right one);
// pens are the colour-register values (palette index hue x 16 + luminance).
#pragma once

#include "emu/attotime.h"
#include "emu/memory.h"

#include <cstdint>

class running_machine;
class running_device;
struct bitmap_t;
struct rectangle;

enum
{
	ANTIC_TRIGGER_STEAL = 64716,
	ANTIC_TRIGGER_WSYNC = 64717
};

// The playfield area of the line buffer and its left margin.
#define ANTIC_MARGIN 32
#define ANTIC_AREA   192

// One screen line's fetched bytes (byte i in slot i + 2).
struct VIDEO
{
	uint16_t data[52];
};

struct antic_state;
typedef void (*antic_renderer)(address_space *space, VIDEO *video);

struct antic_state
{
	uint8_t r[16], w[16];
	uint16_t dlist_page, dlist_offset;
	uint16_t scan_page, scan_offset;
	uint8_t instruction, previous;
	int lines_left;
	int current_line;
	int dma_cycles;
	uint8_t vscroll_start, line_hscroll;
	uint32_t char_base;
	uint8_t char_blank_mask, char_invert_mask;
	int field_width;
	uint32_t pm_base_double, pm_base_single;
	int renderer_mode;          // row of the renderer table (0-18)
	int renderer_width;         // column: 0 none, 1 narrow, 2 normal, 3 wide
	antic_renderer line_renderer;
	VIDEO *line_records;
	int wsync_halt;
	int height;                 // screen lines
	uint32_t frame;

	uint8_t line[ANTIC_MARGIN + ANTIC_AREA + 16];  // colour-clock codes
	uint16_t lookup[256];
	uint8_t *prio;              // 64 tables x 8 rows x 256
	int artifacts;

	running_machine *machine;
	running_device *maincpu;
	address_space *program;
	bitmap_t *bitmap;
	attoseconds_t cycle;        // one CPU cycle of the scanline (line / 114)
	void (*keyboard)(running_machine *machine);
	int buttons;
	struct emu_timer *dli_timer, *render_timer, *steal_timer, *end_timer, *release_timer;
	attotime overshoot;         // how far the CPU ran past the steal timer
};

extern antic_state antic;

#define ANTIC_LINE_CHAR_ROW antic.w[8]

uint8_t atari_antic_r(address_space *space, offs_t offset);
void atari_antic_w(address_space *space, offs_t offset, uint8_t data);
void antic_reset();
// The per-scanline step: keyboard routine and number of trigger registers.
void antic_interrupt_step(running_machine *machine, void (*keyboard)(running_machine *), int buttons);

// The line refresh at the end of every scanline (advances current_line).
void atari_line_refresh(running_machine *machine);

void atari_video_start(running_machine *machine);
uint32_t atari_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void atari_palette_init(running_machine *machine, const uint8_t *);
// The palette's R, G, B of an entry (hue x 16 + luminance) as 0xRRGGBB.
uint32_t atari_palette_rgb(int entry);
