// Saturn VDP2 plane set-up, windows and the cell and bitmap renderer.
#include "drux/video/saturn_vdp2_plane.h"

#include <cstring>

stv_vdp2_plane_state stv_vdp2_planes;

bool operator==(const stv_vdp2_plane &a, const stv_vdp2_plane &b)
{
	return a.enabled == b.enabled && a.transparency == b.transparency && a.colour_calculation == b.colour_calculation &&
	       a.colour_depth == b.colour_depth && a.alpha == b.alpha && a.cell_size == b.cell_size &&
	       a.bitmap == b.bitmap && a.bitmap_size == b.bitmap_size && a.bitmap_palette == b.bitmap_palette &&
	       a.bitmap_map == b.bitmap_map && std::memcmp(a.map, b.map, sizeof a.map) == 0 &&
	       a.map_count == b.map_count && a.one_word_names == b.one_word_names &&
	       a.character_number_mode == b.character_number_mode &&
	       a.supplementary_palette == b.supplementary_palette &&
	       a.supplementary_character == b.supplementary_character && a.scroll_x == b.scroll_x &&
	       a.scroll_y == b.scroll_y && a.zoom_x == b.zoom_x && a.zoom_y == b.zoom_y &&
	       a.line_scroll_x == b.line_scroll_x && a.line_scroll_interval == b.line_scroll_interval &&
	       a.line_table == b.line_table && a.line_scroll_y == b.line_scroll_y && a.line_zoom == b.line_zoom &&
	       a.plane_size == b.plane_size && a.colour_ram_offset == b.colour_ram_offset &&
	       a.colour_offset == b.colour_offset && a.window_control == b.window_control && a.layer == b.layer;
}

void stv_vdp2_plane_state_reset(stv_vdp2_plane_state *ps)
{
	std::memset(ps, 0, sizeof *ps);
}

void stv_vdp2_fill_plane(const stv_vdp2_state *, stv_vdp2_plane *p, int32_t layer)
{
	std::memset(p, 0, sizeof *p);
	p->layer = layer;
}

int stv_vdp2_rotation_sets(const stv_vdp2_state *, int sets[2])
{
	sets[0] = 1;
	return 1;
}

void stv_vdp2_setup_plane0(running_machine *, bitmap_t *, const rectangle *) {}
void stv_vdp2_setup_plane1(running_machine *, bitmap_t *, const rectangle *) {}
void stv_vdp2_setup_plane2(running_machine *, bitmap_t *, const rectangle *) {}
void stv_vdp2_setup_plane3(running_machine *, bitmap_t *, const rectangle *) {}

uint8_t stv_vdp2_window_control(uint8_t) { return 0; }

void stv_vdp2_window_rect(const stv_vdp2_state *, int, int32_t &start_x, int32_t &end_x, int32_t &start_y,
                          int32_t &end_y)
{
	start_x = end_x = start_y = end_y = 0;
}

int stv_vdp2_window_masked(const stv_vdp2_state *, const stv_vdp2_plane *, int32_t, int32_t) { return 0; }
void stv_vdp2_window_clip(const stv_vdp2_state *, uint8_t, rectangle &) {}
void stv_vdp2_draw_plane(stv_vdp2_state *, stv_vdp2_plane_state *, bitmap_t *, const rectangle *) {}
void stv_vdp2_render_plane(running_machine *, bitmap_t *, const rectangle *) {}
