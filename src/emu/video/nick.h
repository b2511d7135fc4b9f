// nick.h - the Nick display-list video chip: each frame walks a list of
// 16-byte line parameter table (LPT) entries in the 64 KB video RAM; an entry
// gives a band's line count, display mode (pixel, attribute, 256/128/64
// characters, low-resolution pixel), colour mode (2, 4, 16 or 256 colours),
// margins, two line-data pointers and an 8-colour palette. The picture is
// 50 slots of 16 pixels (slots 7-56) into rows of palette indices; the list
// position carries over from one frame to the next.
#pragma once

#include "emu/memory.h"

#include <cstdint>

struct bitmap_t;
struct running_machine;

struct nick_state
{
	uint8_t scanline_count;    // lines drawn of the current entry
	uint8_t fixbias;           // register 0: high bits of the colours of pens 8-15
	uint8_t border;            // register 1
	uint8_t lpl, lph;          // LPT address = (lph & 0x0f) << 12 | lpl << 4
	uint32_t ld1, ld2;         // line-data pointers, read & 0xffff
	uint8_t lpt[16];           // SC, MB, LM, RM, LD1L/H, LD2L/H, COL0-7
	uint16_t *dest;
	int dest_pos, dest_max_pos;
	uint8_t reg[16];
	int first_visible_clock, last_visible_clock;
	int pen_lookup_4colour[256], pen_lookup_16colour[256];
	const uint8_t *vram;       // 64 KB
};

// Clears the state and points it at the video RAM.
void nick_start(nick_state *nick, const uint8_t *vram);
// Registers 0-15 (no read port).
void nick_reg_w(nick_state *nick, offs_t offset, uint8_t data);
// Reads the LPT entry at the current LPT address.
void nick_reload_lpt(nick_state *nick);
// Draws one frame, rows 0 to 279 at most, into a 16-bit bitmap.
void nick_draw_frame(nick_state *nick, bitmap_t *bitmap);
// The 256 colours: red and green in eight steps, blue in four.
void nick_palette_init(running_machine *machine);
