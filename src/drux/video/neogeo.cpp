// neogeo.cpp - the Neo-Geo sprite and fix-layer video and its palette.
#include "drux/video/neogeo.h"

void neogeo_video_start(running_machine *machine, neogeo_video_state *v) { v->machine = machine; }
void neogeo_video_reset(neogeo_video_state *) {}
uint32_t neogeo_video_update(neogeo_video_state *, bitmap_t *, const rectangle *) { return 0; }
void neogeo_build_sprite_line_list(neogeo_video_state *, int) {}

uint16_t neogeo_video_register_read(neogeo_video_state *, address_space *, offs_t, uint16_t) { return 0; }
void neogeo_video_register_write(neogeo_video_state *, address_space *, offs_t, uint16_t, uint16_t) {}
uint16_t neogeo_paletteram_read(neogeo_video_state *v, offs_t offset)
{
	return v->palettes[v->palette_bank & 1][offset & (NEOGEO_PALETTE_WORDS - 1)];
}
void neogeo_paletteram_write(neogeo_video_state *, offs_t, uint16_t, uint16_t) {}

void neogeo_set_screen_dark(neogeo_video_state *v, uint8_t value) { v->screen_dark = value; }
void neogeo_set_palette_bank(neogeo_video_state *v, uint8_t bank) { v->palette_bank = bank; }
void neogeo_set_fixed_layer_source(neogeo_video_state *v, uint8_t value) { v->fixed_layer_source = value; }

uint32_t neogeo_compute_pen(const neogeo_video_state *, uint16_t) { return 0xFF000000; }
void neogeo_regenerate_pens(neogeo_video_state *) {}
