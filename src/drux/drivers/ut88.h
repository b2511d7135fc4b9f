// ut88.h - what the UT-88 and the Mikro-80 share: the rows LINE2-LINE7 of
// their keyboards (active low; bit 7 unused, reading nc) and the monitor
// window at 0x0000, which shows the ROM at 0xF800 from reset until a
// 10-microsecond timer puts the RAM back.
#pragma once

#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/memory.h"

#include <cstdint>

// Region "gfx1": 256 characters of 8 x 8, one bit a pixel, bit 7 leftmost.
extern const gfx_decode_entry rk8080_gfxdecode[];

// Region "maincpu" bytes 0-0x7FF cleared; "bank1" entry 0 the RAM image
// there, entry 1 the monitor ROM at 0xF800.
void rk8080_window_init(running_machine *machine);
// Entry 1 now, entry 0 in 10 microseconds.
void rk8080_window_reset(running_machine *machine);
// The 8255 "ppi8255" with its registers in reverse order (offset XOR 3).
uint8_t rk8080_ppi_r(address_space *space, uint32_t offset);
void rk8080_ppi_w(address_space *space, uint32_t offset, uint8_t data);
// 0x00 while the cassette's level is above 0, else 0xFF.
uint8_t rk8080_tape_r(address_space *space, uint32_t offset);
// 0xFF ANDed with "LINE0"-"LINE7" for each bit set in mask.
uint8_t rk8080_rows(running_machine *machine, uint32_t mask);

// The 50 Hz character screen of 64 columns, white on black.
#define RK8080_SCREEN(height, update) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_RATE(50) \
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(512, height) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, (height) - 1) \
	MCONFIG_GFXDECODE(rk8080_gfxdecode) \
	MCONFIG_PALETTE_LENGTH(2) \
	MCONFIG_PALETTE_INIT(palette_init_black_and_white) \
	MCONFIG_VIDEO_UPDATE(update)

#define RK8080_KEY(mask, item, ch) PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item)) PORT_CHAR(ch)
#define RK8080_KEY2(mask, item, ch, shifted) RK8080_KEY(mask, item, ch) PORT_CHAR(shifted)
#define RK8080_NAMED(mask, name, item, ch) RK8080_KEY(mask, item, ch) PORT_NAME(name)

// clang-format off
#define RK8080_KEY_ROWS(nc) \
	PORT_START("LINE2") \
	RK8080_KEY2(0x01, STOP, '.', '>') RK8080_KEY2(0x02, SLASH, '/', '?') RK8080_KEY(0x04, QUOTE, '@') \
	RK8080_KEY(0x08, A, 'A') RK8080_KEY(0x10, B, 'B') RK8080_KEY(0x20, C, 'C') RK8080_KEY(0x40, D, 'D') \
	PORT_BIT(0x80, nc, UNUSED) \
	PORT_START("LINE3") \
	RK8080_KEY(0x01, E, 'E') RK8080_KEY(0x02, F, 'F') RK8080_KEY(0x04, G, 'G') RK8080_KEY(0x08, H, 'H') \
	RK8080_KEY(0x10, I, 'I') RK8080_KEY(0x20, J, 'J') RK8080_KEY(0x40, K, 'K') PORT_BIT(0x80, nc, UNUSED) \
	PORT_START("LINE4") \
	RK8080_KEY(0x01, L, 'L') RK8080_KEY(0x02, M, 'M') RK8080_KEY(0x04, N, 'N') RK8080_KEY(0x08, O, 'O') \
	RK8080_KEY(0x10, P, 'P') RK8080_KEY(0x20, Q, 'Q') RK8080_KEY(0x40, R, 'R') PORT_BIT(0x80, nc, UNUSED) \
	PORT_START("LINE5") \
	RK8080_KEY(0x01, S, 'S') RK8080_KEY(0x02, T, 'T') RK8080_KEY(0x04, U, 'U') RK8080_KEY(0x08, V, 'V') \
	RK8080_KEY(0x10, W, 'W') RK8080_KEY(0x20, X, 'X') RK8080_KEY(0x40, Y, 'Y') PORT_BIT(0x80, nc, UNUSED) \
	PORT_START("LINE6") \
	RK8080_KEY(0x01, Z, 'Z') RK8080_KEY(0x02, OPENBRACE, '[') RK8080_KEY(0x04, BACKSLASH, '\\') \
	RK8080_KEY(0x08, CLOSEBRACE, ']') RK8080_KEY(0x10, TILDE, '~') RK8080_NAMED(0x20, "<>", MINUS, '_') \
	RK8080_KEY(0x40, SPACE, ' ') PORT_BIT(0x80, nc, UNUSED) \
	PORT_START("LINE7") \
	RK8080_NAMED(0x01, "Right", RIGHT, UCHAR_KEY(RIGHT)) RK8080_NAMED(0x02, "Left", LEFT, UCHAR_KEY(LEFT)) \
	RK8080_NAMED(0x04, "Up", UP, UCHAR_KEY(UP)) RK8080_NAMED(0x08, "Down", DOWN, UCHAR_KEY(DOWN)) \
	RK8080_KEY(0x10, ENTER, 13) RK8080_KEY(0x20, ESC, UCHAR_KEY(ESC)) RK8080_KEY(0x40, HOME, UCHAR_KEY(HOME)) \
	PORT_BIT(0x80, nc, UNUSED) \
	PORT_START("LINE8") \
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("Rus/Lat") PORT_CODE(KEYCODE(ITEM_ID_LALT)) PORT_CODE(KEYCODE(ITEM_ID_RALT)) \
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("Ctrl") PORT_CODE(KEYCODE(ITEM_ID_LCONTROL)) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL)) \
	PORT_BIT(0x04, 0x04, KEYBOARD) PORT_NAME("Shift") PORT_CODE(KEYCODE(ITEM_ID_LSHIFT)) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) \
	PORT_CHAR(UCHAR_SHIFT_1) \
	PORT_BIT(0xf8, (nc) & 0xf8, UNUSED)
// clang-format on
