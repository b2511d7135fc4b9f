// ti990_911.h - the 911 video display terminal: 80 columns of 12 or 24
// lines of 7 x 10 characters in a display memory of its own, a cursor,
// blinking, dual intensity, a beeper and a keyboard, all on 16 CRU bits.
// One terminal (unit 0); plain routines that the system calls.
//
//   CRU read, word select 0: byte 0 display[cursor]; byte 1 bits 8-14
//     the key code bits 0-6, bit 15 key ready.
//   CRU read, word select 1: bits 0-10 cursor, 11 key code bit 7,
//     13 previous word select, 15 key ready.
//   CRU write, word select 0: 0-7 data latch, 8 store the latch at the
//     cursor, 10 cursor -1 (1) / +1 (0), 11 blinking cursor, 12 keyboard
//     interrupt enable, 13 dual intensity, 14 display enable, 15 word select.
//   CRU write, word select 1: 0-10 cursor bits, 12 display cursor,
//     13 keyboard acknowledge, 14 beep (300 us at 2000 Hz), 15 word select.
#pragma once

#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/memory.h"

#include <cstdint>

struct vdt911_params
{
	int screen_size;   // 0: 960 characters, 1: 1920
	int model;         // keyboard and character set 0-7 (6: katakana)
	void (*int_callback)(running_machine *machine, int state);
};

enum
{
	VDT911_SCREEN_960 = 0, VDT911_SCREEN_1920 = 1,
	VDT911_MODEL_US = 0, VDT911_MODEL_UK, VDT911_MODEL_FRENCH, VDT911_MODEL_GERMAN, VDT911_MODEL_SWEDISH,
	VDT911_MODEL_NORWEGIAN, VDT911_MODEL_JAPANESE, VDT911_MODEL_FRENCH_WP,
	VDT911_KEYS = 91,
};

// The eight character sets, one per model, on region "gfx1" (0x2800 bytes).
extern const gfx_decode_entry vdt911_gfxdecodeinfo[];
// The keyboard ports "KEY0"-"KEY5" (active low).
INPUT_PORTS_EXTERN(vdt911);

// Driver initialisation: clears the terminal, builds the character sets.
void vdt911_build_fonts(running_machine *machine);
// Video start: the parameters, the cursor mask, the beep and blink timers.
void vdt911_start_terminal(running_machine *machine, int unit, const vdt911_params *params);
void vdt911_init_palette(running_machine *machine, const uint8_t *color_prom);
// Video update: the screen at (x, y), 560 x 120 or 240 pixels.
void vdt911_draw(running_machine *machine, bitmap_t *bitmap, int unit, int x, int y);
// The 120 Hz keyboard scan, from the ports.
void vdt911_scan_keyboard(running_machine *machine, int unit);
// The same scan on the given key state: bit b of down[p] is key 16p + b held.
void vdt911_scan_keys(running_machine *machine, int unit, const uint16_t down[6]);

uint8_t vdt911_0_cru_r(address_space *space, offs_t offset);
void vdt911_0_cru_w(address_space *space, offs_t offset, uint8_t data);

// What a key gives on a model in a modifier state (0 normal, 1 caps lock,
// 2 shift, 3 control, 4-5 katakana and katakana shifted).
uint8_t vdt911_key_code(int model, int state, int key);
