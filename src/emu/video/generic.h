// generic.h - video plumbing that many drivers share: the screen flip that
// also mirrors every tilemap, buffered sprite RAM, the off-screen bitmap
// shown as the screen, fixed start-up palettes and palette RAM decoded from
// packed colour formats.
//
// A palette RAM handler is named after its colour layout, most significant
// bit first: R, G, B bits of a channel (read left to right, then widened to
// 8 bits by bit replication), I intensity, x ignored. It stores the written
// data, reassembles the entry from palette RAM (both halves of a pair or
// split entry, whatever the other half holds) and sets the palette entry.
// Byte handlers use entry = offset; _le/_be pairs entry = offset / 2 with the
// even byte low (le) or high (be); _split1/_split2 write generic.paletteram
// / paletteram2 with value = paletteram2 << 8 | paletteram; _word handlers
// merge data under the mask into the 16-bit word at offset.
#pragma once

#include "emu/memory.h"

#include <cstdint>

class running_machine;
class running_device;
struct bitmap_t;
struct rectangle;

// After the generic machine services: the flip flags and their save state.
void generic_video_init(running_machine *machine);

/* ----- flip screen ----- */

// Flags hold 0 or all ones. A change mirrors every tilemap and the primary
// screen's visible area.
void flip_screen_set(running_machine *machine, int on);
// Stores on into the horizontal flag as given, and updates nothing.
void flip_screen_set_no_update(running_machine *machine, int on);
void flip_screen_x_set(running_machine *machine, int on);
void flip_screen_y_set(running_machine *machine, int on);
int flip_screen_get(running_machine *machine);
int flip_screen_x_get(running_machine *machine);
int flip_screen_y_get(running_machine *machine);

/* ----- buffered sprite RAM ----- */

void buffer_spriteram(running_machine *machine, const uint8_t *ptr, int length);
void buffer_spriteram_2(running_machine *machine, const uint8_t *ptr, int length);
// Copy the whole sprite RAM to its buffer, whatever is written.
void buffer_spriteram_w(address_space *space, offs_t offset, uint8_t data);
void buffer_spriteram16_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void buffer_spriteram32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
void buffer_spriteram_2_w(address_space *space, offs_t offset, uint8_t data);
void buffer_spriteram16_2_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void buffer_spriteram32_2_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

/* ----- generic bitmapped video ----- */

void video_start_generic_tmpbitmap(running_machine *machine);
uint32_t video_update_generic_tmpbitmap(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

/* ----- palette initialisation ----- */

void palette_init_black_and_white(running_machine *machine, const uint8_t *color_prom);
void palette_init_all_black(running_machine *machine, const uint8_t *color_prom);
void palette_init_monochrome_green(running_machine *machine, const uint8_t *color_prom);
void palette_init_monochrome_amber(running_machine *machine, const uint8_t *color_prom);
// Three PROMs of total-colours bytes (red, green, blue), bits 0-3 weighted
// 0x0e, 0x1f, 0x43, 0x8f.
void palette_init_RRRR_GGGG_BBBB(running_machine *machine, const uint8_t *color_prom);
void palette_init_RRRRRGGGGGGBBBBB(running_machine *machine, const uint8_t *color_prom);
void palette_init_BBBBBGGGGGRRRRR(running_machine *machine, const uint8_t *color_prom);
void palette_init_RRRRRGGGGGBBBBB(running_machine *machine, const uint8_t *color_prom);

/* ----- palette RAM ----- */

#define GENERIC_PALETTE8(name)  void paletteram_##name##_w(address_space *space, offs_t offset, uint8_t data);
#define GENERIC_PALETTE16(name) \
	void paletteram16_##name##_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

// bytes
GENERIC_PALETTE8(IIBBGGRR)   // each channel (its bits << 2) | I, as 4 bits
GENERIC_PALETTE8(BBGGRRII)
GENERIC_PALETTE8(BBGGGRRR)
GENERIC_PALETTE8(RRRGGGBB)

// byte pairs
GENERIC_PALETTE8(xRRRRRGGGGGBBBBB_le)
GENERIC_PALETTE8(xxxxBBBBGGGGRRRR_le)
GENERIC_PALETTE8(xBBBBBGGGGGRRRRR_le)
GENERIC_PALETTE8(xBBBBBGGGGGRRRRR_be)
GENERIC_PALETTE8(RRRRGGGGBBBBxxxx_be)
GENERIC_PALETTE8(xxxxRRRRGGGGBBBB_be)
GENERIC_PALETTE8(xxxxRRRRGGGGBBBB_le)
GENERIC_PALETTE8(xxxxBBBBRRRRGGGG_be)
GENERIC_PALETTE8(xxxxBBBBRRRRGGGG_le)
GENERIC_PALETTE8(xxxxBBBBGGGGRRRR_be)

// split
GENERIC_PALETTE8(xBBBBBGGGGGRRRRR_split1)
GENERIC_PALETTE8(xBBBBBGGGGGRRRRR_split2)
GENERIC_PALETTE8(xBBBBBRRRRRGGGGG_split1)
GENERIC_PALETTE8(xBBBBBRRRRRGGGGG_split2)
GENERIC_PALETTE8(xRRRRRGGGGGBBBBB_split1)
GENERIC_PALETTE8(xRRRRRGGGGGBBBBB_split2)
GENERIC_PALETTE8(RRRRGGGGBBBBxxxx_split1)
GENERIC_PALETTE8(RRRRGGGGBBBBxxxx_split2)
GENERIC_PALETTE8(xxxxRRRRGGGGBBBB_split1)
GENERIC_PALETTE8(xxxxRRRRGGGGBBBB_split2)
GENERIC_PALETTE8(xxxxRRRRBBBBGGGG_split1)
GENERIC_PALETTE8(xxxxRRRRBBBBGGGG_split2)
GENERIC_PALETTE8(xxxxBBBBRRRRGGGG_split1)
GENERIC_PALETTE8(xxxxBBBBRRRRGGGG_split2)
GENERIC_PALETTE8(xxxxBBBBGGGGRRRR_split1)
GENERIC_PALETTE8(xxxxBBBBGGGGRRRR_split2)

// words; the intensity forms scale each 4-bit channel by a table of I
GENERIC_PALETTE16(RRRRGGGGBBBBIIII_word)
GENERIC_PALETTE16(IIIIRRRRGGGGBBBB_word)
GENERIC_PALETTE16(RRRRGGGGBBBBRGBx_word)
GENERIC_PALETTE16(xBBBBBGGGGGRRRRR_word)
GENERIC_PALETTE16(RRRRRGGGGGBBBBBx_word)
GENERIC_PALETTE16(GGGGGRRRRRBBBBBx_word)
GENERIC_PALETTE16(xGGGGGBBBBBRRRRR_word)
GENERIC_PALETTE16(xGGGGGRRRRRBBBBB_word)
GENERIC_PALETTE16(xRRRRRGGGGGBBBBB_word)
GENERIC_PALETTE16(RRRRGGGGBBBBxxxx_word)
GENERIC_PALETTE16(xxxxRRRRGGGGBBBB_word)
GENERIC_PALETTE16(xxxxBBBBRRRRGGGG_word)
GENERIC_PALETTE16(xxxxBBBBGGGGRRRR_word)

// word pairs, entry = offset / 2: red in the even word's low byte, green and
// blue in the odd word's high and low bytes (xbgr: blue, green, red)
GENERIC_PALETTE16(xrgb_word_be)
GENERIC_PALETTE16(xbgr_word_be)

#undef GENERIC_PALETTE8
#undef GENERIC_PALETTE16
