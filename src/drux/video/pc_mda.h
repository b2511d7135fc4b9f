// pc_mda.h - the Monochrome Display Adapter and the Hercules Graphics Card:
// an MC6845 at 1,806,333 Hz, 9-pixel cells on 720 x 350 in four greens.
//
//   port     r/w  register
//   0x3B0-7   w   even: CRTC index, odd: CRTC data (odd ports read the data)
//   0x3B8     w   mode control: bit 1 graphics (Hercules), 3 video enable,
//                 5 blink enable, 7 graphics page 2 (Hercules)
//   0x3BA     r   status: bit 0 horizontal retrace, 3 always set; on the
//                 Hercules bit 7 vertical retrace
//   0x3BF     w   Hercules configuration (kept)
//
// Video RAM: MDA 4 KB at 0xB0000 mirrored to 0xB7FFF; Hercules 64 KB at
// 0xB0000-0xBFFFF, graphics pages at 0 and 0x8000 in four 8 KB interleaved
// banks. Font "gfx1": rows 0-7 of a character at character x 8, rows 8-15
// at 0x800 + character x 8. Both cards need an 8-bit bus.
#pragma once

#include "emu/memory.h"
#include "emu/mconfig.h"

#include <cstdint>

class running_machine;
struct bitmap_t;
struct rectangle;

extern const machine_config_token pcvideo_mda[];
extern const machine_config_token pcvideo_hercules[];

typedef void (*pc_mda_renderer)(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);

// The cards' one state record.
struct pc_mda_state
{
	uint32_t frame;            // counts rising VSYNC edges
	uint8_t mode_control;
	uint8_t hercules_config;
	pc_mda_renderer update_row;
	const uint8_t *chr_gen;
	uint8_t vsync;             // 0x80 while VSYNC is high
	uint8_t hsync;             // 1 while HSYNC is high
	// set by the video starts, not by the register handlers
	const uint8_t *font_end;
	running_device *crtc;
};
pc_mda_state *pc_mda_get(void);

void pc_mda_palette_init(running_machine *machine, const uint8_t *color_prom);
void pc_mda_video_start(running_machine *machine);
void pc_hercules_video_start(running_machine *machine);
uint32_t pc_mda_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
uint32_t pc_hercules_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

void pc_mda_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                       uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void pc_mda_hsync_changed(running_device *device, int state);
void pc_mda_vsync_changed(running_device *device, int state);

void mda_text_inten_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t, uint8_t,
                               int8_t, void *);
void mda_text_blink_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t, uint8_t,
                               int8_t, void *);
// Draws a text row from another card's state and video RAM. The AGA's
// variant lights the cursor cell in every frame and blinks on frame bit 6.
void pc_mda_draw_text_row(bool blink, bool aga, const pc_mda_state &s, const uint8_t *ram, bitmap_t *bitmap,
                          uint16_t ma, uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x);
void hercules_gfx_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t, uint8_t,
                             int8_t, void *);

// The ports by byte, offset = port - 0x3B0.
uint8_t pc_MDA_r(address_space *space, offs_t offset);
void pc_MDA_w(address_space *space, offs_t offset, uint8_t data);
uint8_t pc_hercules_r(address_space *space, offs_t offset);
void pc_hercules_w(address_space *space, offs_t offset, uint8_t data);
