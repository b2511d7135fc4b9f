// Saturn VDP2 screen update: back screen, planes by priority, sprite layer.
//
// The first sprite level that passes its gate reads every framebuffer dot of
// the clip and marks the priorities and lines of the dots it does not draw;
// later levels visit only lines marked with their own priority.
#include "drux/video/saturn_vdp2_update.h"

#include "emu/machine.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t TVMODE = 0x000, BKTA = 0x0AC, SPCTL = 0x0E0, SDCTL = 0x0E2, CRAOFB = 0x0E6, CCCTL = 0x0EC;
constexpr uint32_t WCTLC = 0x0D4, PRISA = 0x0F0, PRINA = 0x0F8, PRINB = 0x0FA, PRIR = 0x0FC, CCRSA = 0x100;
constexpr uint32_t CLOFEN = 0x110, CLOFSL = 0x112;

// A 16-bit Saturn colour (red in bits 4-0) as a screen pixel (red in 14-10).
inline uint16_t swap_red_blue(uint16_t c)
{
	return uint16_t((c & 0x1F) << 10 | (c & 0x3E0) | ((c >> 10) & 0x1F));
}

// The 3-bit field i of the registers from base: bits 2-0, then 10-8.
inline int packed3(const stv_vdp2_state *s, uint32_t base, int i)
{
	return (stv_vdp2_reg(s, base + (i / 2) * 2) >> ((i & 1) * 8)) & 7;
}

inline int packed5(const stv_vdp2_state *s, uint32_t base, int i)
{
	return (stv_vdp2_reg(s, base + (i / 2) * 2) >> ((i & 1) * 8)) & 0x1F;
}

inline uint8_t ratio_alpha(int r)
{
	return uint8_t((31 - r) * 255 / 31);
}

// The clip cut to the bitmap; false when nothing is left.
bool clip_to(const bitmap_t *bitmap, const rectangle *cliprect, rectangle &clip)
{
	clip = *cliprect;
	clip.min_x = std::max(clip.min_x, 0);
	clip.min_y = std::max(clip.min_y, 0);
	clip.max_x = std::min(clip.max_x, bitmap->width - 1);
	clip.max_y = std::min(clip.max_y, bitmap->height - 1);
	return clip.min_x <= clip.max_x && clip.min_y <= clip.max_y;
}

}  // namespace

const stv_vdp2_sprite_type stv_vdp2_sprite_types[16] = {
	// priority mask, shift; ratio mask, shift; colour mask
	{ 3, 14, 7, 11, 0x7FF },  // 0
	{ 7, 13, 3, 11, 0x7FF },  // 1
	{ 1, 14, 7, 11, 0x7FF },  // 2
	{ 3, 13, 3, 11, 0x7FF },  // 3
	{ 3, 13, 7, 10, 0x3FF },  // 4
	{ 7, 12, 1, 11, 0x7FF },  // 5
	{ 7, 12, 3, 10, 0x3FF },  // 6
	{ 7, 12, 7, 9, 0x1FF },   // 7
	{ 1, 7, 0, 0, 0x7F },     // 8
	{ 1, 7, 1, 6, 0x3F },     // 9
	{ 3, 6, 0, 0, 0x3F },     // 10
	{ 0, 0, 3, 6, 0x3F },     // 11
	{ 1, 7, 0, 0, 0xFF },     // 12
	{ 1, 7, 1, 6, 0xFF },     // 13
	{ 3, 6, 0, 0, 0xFF },     // 14
	{ 0, 0, 3, 6, 0xFF },     // 15
};

void stv_vdp2_draw_back_screen(const stv_vdp2_state *s, bitmap_t *bitmap, const rectangle *cliprect)
{
	rectangle clip;
	if (!clip_to(bitmap, cliprect, clip))
		return;
	if (!(stv_vdp2_reg(s, TVMODE) & 0x100))
	{
		bitmap_fill_rect(bitmap, &clip, 0);
		return;
	}
	const uint16_t hi = stv_vdp2_reg(s, BKTA);
	const bool per_line = hi & 0x8000;
	uint32_t addr = ((uint32_t(hi) << 16 | stv_vdp2_reg(s, BKTA + 2)) & 0x3FFFF) * 2;
	for (int32_t y = clip.min_y; y <= clip.max_y; y++)
	{
		const uint16_t c = uint16_t(s->vram_bytes[addr] << 8 | s->vram_bytes[addr + 1]);
		std::fill_n(bitmap_addr16(bitmap, y, clip.min_x), clip.max_x - clip.min_x + 1, swap_red_blue(c));
		if (per_line)
			addr = (addr + 2) & (STV_VDP2_VRAM_BYTES - 1);
	}
}

void stv_vdp2_draw_sprites(const stv_vdp2_state *s, const stv_vdp1_state *v1, stv_vdp2_update_state *u,
                           bitmap_t *bitmap, const rectangle *cliprect, int level)
{
	const uint16_t spctl = stv_vdp2_reg(s, SPCTL);
	const stv_vdp2_sprite_type &type = stv_vdp2_sprite_types[spctl & 15];
	int priority[8], ratio[8];
	for (int i = 0; i < 8; i++)
	{
		priority[i] = packed3(s, PRISA, i);
		ratio[i] = packed5(s, CCRSA, i);
	}

	// 1. level gate
	bool used = priority[0] == level;
	for (int i = 1; i <= type.priority_mask; i++)
		used = used || priority[i] == level;
	if (!used)
		return;
	const bool first = !u->sprite_first_pass_done;
	if (!first && !(u->sprite_seen & (1 << level)))
		return;

	// 2. colour offset
	const bool offset_on = stv_vdp2_reg(s, CLOFEN) & 0x40;
	const int offset_select = (stv_vdp2_reg(s, CLOFSL) & 0x40) ? 1 : 0;
	const uint32_t bank = offset_on ? (offset_select ? 4096 : 2048) : 0;

	// 3. colour calculation at this level
	const uint16_t ccctl = stv_vdp2_reg(s, CCCTL);
	const int cc_number = (spctl >> 8) & 7;
	bool calc = false;
	if (ccctl & 0x40)
		switch ((spctl >> 12) & 3)
		{
			case 0: calc = level <= cc_number; break;
			case 1: calc = level == cc_number; break;
			case 2: calc = level >= cc_number; break;
			default: break;
		}
	const bool add = ccctl & 0x100;

	// 4. window shortcut
	rectangle clip;
	if (!clip_to(bitmap, cliprect, clip))
		return;
	stv_vdp2_window_clip(s, stv_vdp2_window_control(uint8_t(stv_vdp2_reg(s, WCTLC) >> 8)), clip);

	// 5. interlace doubling, by the VDP1 configuration last taken
	const int interlace = (stv_vdp2_reg(s, TVMODE) >> 6) & 3;
	const bool double_y = interlace >= 2 && v1->dil == 0;
	const bool double_x = interlace == 3 && !(v1->tvmode & 1);
	const bool doubled = double_x || double_y;

	const bool mixed = spctl & 0x20;
	const uint16_t colour_mask = type.colour_mask;
	const uint32_t colour_ram_offset = ((stv_vdp2_reg(s, CRAOFB) >> 4) & 7) * 256;
	const bool shadow_on = stv_vdp2_reg(s, SDCTL) & 0x3F;
	const uint8_t alpha0 = ratio_alpha(ratio[0]);
	const uint8_t level_bit = uint8_t(1 << level);

	// 6-7. a dot's result on its one, two or four screen pixels
	// (op: 0 write, 1 add, 2 blend, 3 shadow)
	auto apply = [](uint16_t *dest, uint16_t pix, int op, uint8_t alpha) {
		switch (op)
		{
			case 0: *dest = pix; break;
			case 1: *dest = stv_vdp2_add_pixel(*dest, pix); break;
			case 2: *dest = stv_vdp2_blend_pixel(*dest, pix, alpha); break;
			default: *dest = uint16_t((*dest >> 1) & 0x7DEF); break;
		}
	};
	auto put = [&](int32_t x, int32_t y, uint16_t pix, int op, uint8_t alpha) {
		if (!doubled)
		{
			apply(bitmap_addr16(bitmap, y, x), pix, op, alpha);
			return;
		}
		const int32_t nx = double_x ? 2 : 1, ny = double_y ? 2 : 1;
		for (int32_t py = y * ny; py < y * ny + ny; py++)
			for (int32_t px = x * nx; px < x * nx + nx; px++)
				if (px >= clip.min_x && px <= clip.max_x && py >= clip.min_y && py <= clip.max_y)
					apply(bitmap_addr16(bitmap, py, px), pix, op, alpha);
	};

	// doubled rows and columns read half as many framebuffer lines and dots
	// (the framebuffer has 512 lines of at most 1024 dots)
	const int32_t top = double_y ? clip.min_y / 2 : clip.min_y;
	const int32_t bottom = std::min(double_y ? clip.max_y / 2 : clip.max_y, STV_VDP1_LINES - 1);
	const int32_t left = double_x ? clip.min_x / 2 : clip.min_x;
	const int32_t right = std::min(double_x ? clip.max_x / 2 : clip.max_x, STV_VDP1_MAX_WIDTH - 1);
	for (int32_t y = top; y <= bottom; y++)
	{
		if (!first && !(u->sprite_lines[y] & level_bit))
			continue;
		const uint16_t *line = v1->vdp1_display_lines[y];
		if (!line)
			continue;
		for (int32_t x = left; x <= right; x++)
		{
			const uint16_t dot = line[x];
			if (mixed && (dot & 0x8000))
			{
				if (priority[0] != level)
				{
					u->sprite_seen |= uint8_t(1 << priority[0]);
					u->sprite_lines[y] |= uint8_t(1 << priority[0]);
					continue;
				}
				int r = dot & 0x1F, g = (dot >> 5) & 0x1F, b = (dot >> 10) & 0x1F;
				if (offset_on)
					stv_vdp2_offset_rgb(s, r, g, b, offset_select);
				put(x, y, uint16_t(r << 10 | g << 5 | b), calc ? (add ? 1 : 2) : 0, alpha0);
				continue;
			}
			const int p = priority[(dot >> type.priority_shift) & type.priority_mask];
			if (p != level)
			{
				u->sprite_seen |= uint8_t(1 << p);
				u->sprite_lines[y] |= uint8_t(1 << p);
				continue;
			}
			const uint32_t c = dot & colour_mask;
			if (c == uint32_t(colour_mask - 1))
			{
				if (shadow_on)
					put(x, y, 0, 3, 0);
				continue;
			}
			if (c == 0)
				continue;
			const uint16_t pen = stv_vdp2_pen(s, bank + ((c + colour_ram_offset) & 0x7FF));
			const int r = ratio[(dot >> type.ratio_shift) & type.ratio_mask];
			// the doubled path calculates even at ratio 0
			if (calc && (r != 0 || doubled))
				put(x, y, pen, add ? 1 : 2, ratio_alpha(r));
			else
				put(x, y, pen, 0, 0);
		}
	}

	// 8.
	u->sprite_first_pass_done = 1;
}

void stv_vdp2_fill_back_screen(running_machine *, bitmap_t *bitmap, const rectangle *cliprect)
{
	stv_vdp2_draw_back_screen(&stv_vdp2, bitmap, cliprect);
}

void stv_vdp2_mix_sprites(running_machine *, bitmap_t *bitmap, const rectangle *cliprect, int level)
{
	stv_vdp2_draw_sprites(&stv_vdp2, &stv_vdp1, &stv_vdp2_update, bitmap, cliprect, level);
}

uint32_t stv_vdp2_screen_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	stv_vdp2_state *s = &stv_vdp2;

	vdp1_frame_step(machine);
	stv_vdp2_rebuild_offset_banks(s);
	stv_vdp2_fill_back_screen(machine, bitmap, cliprect);
	if (!(stv_vdp2_reg(s, TVMODE) & 0x8000))
		return 0;

	stv_vdp2_update_state *u = &stv_vdp2_update;
	u->sprite_seen = 0;
	std::memset(u->sprite_lines, 0, sizeof u->sprite_lines);
	u->sprite_first_pass_done = 0;

	// later draws cover earlier ones: at equal priority sprites lie over the
	// rotation plane, which lies over plane 0, then 1, 2 and 3
	for (int level = 1; level <= 7; level++)
	{
		if (packed3(s, PRINB, 1) == level)
			stv_vdp2_setup_plane3(machine, bitmap, cliprect);
		if (packed3(s, PRINB, 0) == level)
			stv_vdp2_setup_plane2(machine, bitmap, cliprect);
		if (packed3(s, PRINA, 1) == level)
			stv_vdp2_setup_plane1(machine, bitmap, cliprect);
		if (packed3(s, PRINA, 0) == level)
			stv_vdp2_setup_plane0(machine, bitmap, cliprect);
		if (packed3(s, PRIR, 0) == level)
			stv_vdp2_setup_rotation_plane(machine, bitmap, cliprect);
		stv_vdp2_mix_sprites(machine, bitmap, cliprect, level);
	}
	return 0;
}
