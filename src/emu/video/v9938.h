// v9938.h - the Yamaha V9938 and V9958 video display processors, chips 0
// and 1 of a global pair.
//
// Ports (the offset is ignored):
//   0 r/w  VRAM data through the read-ahead latch; the 17-bit address is
//          the 14-bit latch with R#14 above it, auto-incrementing
//   1 r    status register R#15 (S#0-S#9; higher numbers read 0xff)
//   1 w    two bytes: value then 10rrrrrr writes register r; low address
//          then 00hhhhhh (read set-up) or 01hhhhhh (write set-up); 11xxxxxx
//          ends the pair and does nothing
//   2 w    palette pair 0RRR0BBB, 00000GGG into colour register R#16, which
//          then advances
//   3 w    indirect write of register R#17 & 0x3f (17 itself is ignored);
//          R#17 advances unless its bit 7 is set
//   A data access or status read discards a pending first control byte.
//
// Registers (R#0-R#27 masked on write; a write of the value already held
// has no effect there; R#28-R#46 stored as written; R#47 up ignored):
//   R#0  0x7e  M3-M5 (bits 1-3), IE1 line interrupt (bit 4)
//   R#1  0x7b  magnified (0), 16x16 sprites (1), M2 (3), M1 (4), IE0 (5),
//              display on (6)
//   R#2  0x7f  name table / bitmap page     R#3, R#10  colour table
//   R#4  0x3f  pattern generator            R#5, R#11  sprite attributes
//   R#6  0x3f  sprite patterns              R#7  border / text colours
//   R#8  0xfb  sprites off (1), TP (5), mouse mode (bits 7-6 = 10)
//   R#9  0xbf  50 Hz (1), even/odd pages (2), interlace (3), 212 lines (7)
//   R#12 TEXT 2 blink colours   R#13 blink on/off periods (x 10 frames)
//   R#14 0x07 VRAM address bits 14-16   R#15 status pointer
//   R#16 palette pointer   R#17 indirect register (bit 7: no increment)
//   R#18 display adjust   R#19 line interrupt   R#23 vertical scroll
//   R#25-R#27 kept by a V9958 only (a V9938 stores 0)
//   R#32-R#46 command unit: SX, SY, DX, DY, NX, NY, CLR, ARG, CMD
//
// Status: S#0 F, fifth/ninth sprite, collision, sprite number; S#1 FH and
// the chip id (V9958: 0x04); S#2 TR, VR, HR, BD, EO, CE (bits 2-3 set);
// S#3/S#5 mouse X/Y; S#7 colour read back; S#8/S#9 SRCH result.
#pragma once

#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

enum
{
	MODEL_V9938 = 0,
	MODEL_V9958 = 1
};

enum
{
	RESOLUTION_HIGH = 0,   // 544 x 480
	RESOLUTION_LOW = 1,    // 272 x 240
	RESOLUTION_AUTO = 2
};

// Rows of the mode table.
enum
{
	V9938_MODE_TEXT1,
	V9938_MODE_MULTI,
	V9938_MODE_GRAPHIC1,
	V9938_MODE_GRAPHIC2,
	V9938_MODE_GRAPHIC3,
	V9938_MODE_GRAPHIC4,
	V9938_MODE_GRAPHIC5,
	V9938_MODE_GRAPHIC6,
	V9938_MODE_GRAPHIC7,
	V9938_MODE_TEXT2,
	V9938_MODE_OTHER
};

typedef void (*v9938_interrupt_func)(running_machine *machine, int state);

// At machine start, with registration open: clears the chip, allocates its
// VRAM (and a 64 KB expansion RAM when vram_size is above 128 KB) and
// registers its state. The renderers draw into bitmap (none: nothing drawn)
// and the visible area of screen follows the resolution.
void v9938_init(running_machine *machine, int which, running_device *screen, bitmap_t *bitmap, int model,
                int vram_size, v9938_interrupt_func interrupt_callback);
void v9938_reset(int which);
void v9938_set_sprite_limit(int which, int limit);
void v9938_set_resolution(int which, int value);
void v9938_update_mouse_state(int which, int dx, int dy, int buttons);
uint16_t v9938_get_transpen(int which);
// Once per scanline (262 or 313 a frame): command time, flags, interrupts,
// the frame end and one rendered line; returns the interrupt line.
int v9938_scanline_interrupt(running_machine *machine, int which);

// Writes register reg (0-46, valid-bit masked) of the chip the last call
// selected; mode, interrupt and address registers act at once.
void v9938_register_write(int reg, uint8_t value);

uint8_t v9938_0_vram_r(address_space *space, offs_t offset);
void v9938_0_vram_w(address_space *space, offs_t offset, uint8_t data);
uint8_t v9938_0_status_r(address_space *space, offs_t offset);
void v9938_0_command_w(address_space *space, offs_t offset, uint8_t data);
void v9938_0_palette_w(address_space *space, offs_t offset, uint8_t data);
void v9938_0_register_w(address_space *space, offs_t offset, uint8_t data);
uint8_t v9938_1_vram_r(address_space *space, offs_t offset);
void v9938_1_vram_w(address_space *space, offs_t offset, uint8_t data);
uint8_t v9938_1_status_r(address_space *space, offs_t offset);
void v9938_1_command_w(address_space *space, offs_t offset, uint8_t data);
void v9938_1_palette_w(address_space *space, offs_t offset, uint8_t data);
void v9938_1_register_w(address_space *space, offs_t offset, uint8_t data);

// Machine palettes: 512 GRB colours; the V9958's adds the YJK colours
// (19780 entries in all).
void v9938_palette_init(running_machine *machine, const uint8_t *color_prom);
void v9958_palette_init(running_machine *machine, const uint8_t *color_prom);
// The V9958's YJK table: machine-palette index of (K << 11) | (J << 5) | Y.
const uint16_t *v9958_yjk_table();
