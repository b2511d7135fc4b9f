// intv.h - the Intellivision console and its Keyboard Component: shared
// globals and routines of drivers/intv.cpp, machine/intv.cpp and
// video/intv.cpp.
#pragma once

#include "emu/devintrf.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstddef>
#include <cstdint>

constexpr int INTV_WIDTH = 320;
constexpr int INTV_HEIGHT = 192;

/* ----- machine/intv.cpp ----- */

extern uint8_t intv_gram[512];
extern uint8_t intv_gram_dirty;
extern uint8_t intv_gram_dirty_map[512];
extern uint8_t intv_ram8[0xf0];
extern uint16_t intv_ram16[0x160];
extern int intv_sr1_int_pending;
extern uint16_t *intvkbd_dualport_ram;

uint16_t intv_ram8_r(address_space *space, offs_t offset, uint16_t mem_mask);
void intv_ram8_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t intv_ram16_r(address_space *space, offs_t offset, uint16_t mem_mask);
void intv_ram16_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t intv_gram_r(address_space *space, offs_t offset, uint16_t mem_mask);
void intv_gram_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t intvkbd_dualport16_r(address_space *space, offs_t offset, uint16_t mem_mask);
void intvkbd_dualport16_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint8_t intvkbd_dualport8_lsb_r(address_space *space, offs_t offset);
void intvkbd_dualport8_lsb_w(address_space *space, offs_t offset, uint8_t data);

void intv_interrupt(running_device *device);
void intv_machine_reset(running_machine *machine);

// Loads an image (file or software-list entry) into region "maincpu":
// 0 success, 1 refused (with a logged line or the image's error).
int intv_load_rom_file(running_device *image);
int intv_cart_load(running_device *image);
int intvkbd_cart_load(running_device *image);

// The loader proper on a byte buffer: ext the file extension, extrainfo
// the hash-file string or null; words go to region (64 K words).
int intv_load_words(const uint8_t *data, size_t length, const char *ext, const char *extrainfo, uint16_t *region);

/* ----- video/intv.cpp ----- */

uint16_t intv_stic_r(address_space *space, offs_t offset, uint16_t mem_mask);
void intv_stic_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void intv_stic_screenrefresh(running_machine *machine);
void intv_draw_card_row(bitmap_t *bitmap, uint8_t data, int x, int y, int fg, int bg);
void intv_stic_reset_state();   // zeroes the STIC record (program start)
void intv_palette_init(running_machine *machine, const uint8_t *);
void intv_video_start(running_machine *machine);
uint32_t intvkbd_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// Text display of the Keyboard Component (drivers/intv.cpp).
extern int intvkbd_text_blanked;
extern uint8_t text_rows, text_top_row, cursor_row, cursor_column;
