// pc_cga.h - the Color Graphics Adapter: an MC6845 at 1,789,772 Hz, 16 KB of
// video RAM at 0xB8000 (mirrored at 0xBC000) and these ports:
//
//   port   r/w  register
//   0x3D0-7  w  even: CRTC index, odd: CRTC data (odd ports read the data)
//   0x3D8    w  mode control: bit 0 80 columns, 1 graphics, 2 black and white,
//               3 video enable, 4 640-dot graphics / text "alt" colours,
//               5 blink enable; picks the row renderer and character width
//   0x3D9    w  colour select: bits 0-3 background / 1-bit foreground,
//               4 intensity, 5 palette (reads 0xFF)
//   0x3DA    r  status: bit 0 horizontal retrace, 2 always set, 3 vertical
//               retrace
//   0x3DD    w  Plantronics register, bits 4-6, on the "ATI" chipset only
//   0x3DF   rw  bit 0 set: 0xB8000-0xB87FF reach the font in "gfx1" (a write
//               changes all four 2 KB copies); clear: the video RAM again
//
// Other ports read 0xFF and ignore writes. The 8x8 font is "gfx1" + 0x1800
// ("Normal") or + 0x1000 ("Alternative"), bit 7 the leftmost pixel. Graphics
// modes keep even lines in the first 8 KB and odd lines in the second.
// Nothing is drawn until the first mode write.
#pragma once

#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/mconfig.h"

#include <array>
#include <cstdint>

class running_machine;
struct bitmap_t;
struct rectangle;

struct pc_rgb
{
	uint8_t r, g, b;
};

// The CGA family's colours: 0-15 the RGBI colours, 16-31 greys, 32-47
// composite text greys and colours, then five blocks of 256 composite
// artefact colours.
extern const std::array<pc_rgb, 1328> cga_palette;

// The CGA's screen: 14,318,181 Hz / (912 x 262) = 59.9227 Hz, 640 x 200
// visible, 62 lines of VBLANK.
#define PC_CGA_SCREEN(tag) \
	MCONFIG_SCREEN_ADD(tag, RASTER) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(912, 262) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 199) \
	MCONFIG_SCREEN_REFRESH_PERIOD(16688154500082240LL) \
	MCONFIG_SCREEN_VBLANK_TIME(3949105263378240LL)

// Screen "cga_screen", the 65,536-entry palette, MC6845 "mc6845_cga" and the
// card's video start and update.
extern const machine_config_token pcvideo_cga[];
// The Poisk-2's card: the font at "gfx1" + 0 or + 0x800.
extern const machine_config_token pcvideo_poisk2[];
// The configuration port "pcvideo_cga_config" (font, monitor, chipset), for
// the input ports of a machine with the card.
INPUT_PORTS_EXTERN(pcvideo_cga);

typedef void (*pc_cga_renderer)(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);

// The card's one state record.
struct pc_cga_state
{
	uint8_t mode_control;
	uint8_t color_select;
	uint8_t status;
	uint8_t plantronics;
	uint8_t frame;             // counts rising VSYNC edges
	const uint8_t *chr_gen;
	const input_port_config *config_port;
	pc_cga_renderer update_row;
	uint8_t palette_lut_2bpp[4];
	uint8_t vsync;             // 8 while VSYNC is high
	uint8_t hsync;             // 1 while HSYNC is high
	uint8_t p3df;
	// set by the machine's setup, not by the register handlers
	const uint8_t *font_end;   // end of "gfx1"
	running_device *crtc;
};
pc_cga_state *pc_cga_get(void);

void pc_cga_palette_init(running_machine *machine, const uint8_t *color_prom);
// The row kinds of the mode-control table.
enum pc_cga_row_kind
{
	PC_CGA_ROW_NONE,
	PC_CGA_TEXT_INTEN,
	PC_CGA_TEXT_COMP_GREY,
	PC_CGA_TEXT_ALT,
	PC_CGA_TEXT_BLINK,
	PC_CGA_TEXT_BLINK_ALT,
	PC_CGA_GFX_2BPP,
	PC_CGA_GFX_4BPPL,
	PC_CGA_GFX_4BPPH,
	PC_CGA_GFX_1BPP,
};

// The table, for the cards built on the CGA: the row kind of mode bits 0-5
// and its character width (8 or 16; left alone for PC_CGA_ROW_NONE).
pc_cga_row_kind pc_cga_mode_row(uint8_t mode_control, bool composite, int *width);
// The CGA's own renderer of a row kind, or null.
pc_cga_renderer pc_cga_row_renderer(pc_cga_row_kind kind);
// The 2-bit palette of a mode and a colour select.
void pc_cga_palette_lut(uint8_t mode_control, uint8_t color_select, uint8_t lut[4]);
// The font at "gfx1" + offset and the end of "gfx1" (blank without it).
void pc_cga_set_font(running_machine *machine, uint32_t offset, const uint8_t **chr_gen, const uint8_t **font_end);
// Draws a row of a kind from another card's state and video RAM. The AGA's
// variant reads 16-byte glyphs, lights the cursor cell in every frame and
// keeps three background bits in the intensity text.
void pc_cga_draw_row(pc_cga_row_kind kind, bool aga, const pc_cga_state &s, const uint8_t *ram, bitmap_t *bitmap,
                     uint16_t ma, uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x);
// Palette entries 0-1327 from cga_palette.
void pc_cga_load_palette(running_machine *machine);

void pc_cga_video_start(running_machine *machine);
// Clears the record and finds the font and configuration port.
void pc_cga_common_setup(running_machine *machine);
uint32_t pc_cga_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void pc_poisk2_video_start(running_machine *machine);
uint32_t pc_poisk2_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// The MC6845's callbacks.
void pc_cga_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                       uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void pc_cga_hsync_changed(running_device *device, int state);
void pc_cga_vsync_changed(running_device *device, int state);

// The row renderers (the MC6845's row arguments).
void cga_text_inten_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t, uint8_t,
                               int8_t, void *);
void cga_text_inten_comp_grey_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t,
                                         uint8_t, int8_t, void *);
void cga_text_inten_alt_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t,
                                   uint8_t, int8_t, void *);
void cga_text_blink_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t, uint8_t,
                               int8_t, void *);
void cga_text_blink_alt_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t,
                                   uint8_t, int8_t, void *);
void cga_gfx_2bpp_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t, uint8_t,
                             int8_t, void *);
void cga_gfx_4bppl_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t, uint8_t,
                              int8_t, void *);
void cga_gfx_4bpph_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t, uint8_t,
                              int8_t, void *);
void cga_gfx_1bpp_update_row(running_device *, bitmap_t *, const rectangle *, uint16_t, uint8_t, uint16_t, uint8_t,
                             int8_t, void *);

// The ports by byte (offset = port - 0x3D0), and their 16- and 32-bit lanes.
uint8_t pc_cga8_r(address_space *space, offs_t offset);
void pc_cga8_w(address_space *space, offs_t offset, uint8_t data);
uint16_t pc_cga16le_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc_cga16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint32_t pc_cga32le_r(address_space *space, offs_t offset, uint32_t mem_mask);
void pc_cga32le_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// The font while 0x3DF bit 0 is set (offset from 0xB8000).
// pc_cga_install_char_ram maps it at 0xB8000-0xB87FF, by the bus width.
void pc_cga_install_char_ram(running_machine *machine);
uint8_t char_ram_r(address_space *space, offs_t offset);
void char_ram_w(address_space *space, offs_t offset, uint8_t data);
uint16_t char_ram_16le_r(address_space *space, offs_t offset, uint16_t mem_mask);
void char_ram_16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint32_t char_ram_32_r(address_space *space, offs_t offset, uint32_t mem_mask);
void char_ram_32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
