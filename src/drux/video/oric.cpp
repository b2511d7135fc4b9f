// oric.cpp - the Oric's video: a 40 x 28 text screen or 240 x 200 pixels
// with three text rows below, read from main RAM every frame. Screen bytes
// with bits 5 and 6 clear are serial attributes (ink, paper, character set,
// double height, blink, video mode) that show as a paper-coloured cell; bit
// 7 inverts a cell. Ink, paper and the text attributes restart every line,
// the video mode stays.
#include "drux/drivers/oric.h"

#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/video.h"

namespace {

constexpr uint16_t TEXT_SCREEN = 0xbb80;
constexpr uint16_t HIRES_SCREEN = 0xa000;
constexpr uint16_t TEXT_CHARSET = 0xb400;
constexpr uint16_t HIRES_CHARSET = 0x9800;
// Row 25 of the text screen: 0xbb80 + 25 * 40. The 200 pixel rows from 0xa000 end at 0xbf40, just
// below it.
constexpr uint16_t BOTTOM_ROWS = 0xbf68;

// A byte of RAM: through the base pointer, or the CPU's space without one.
inline uint8_t ram_byte(const oric_state *s, uint16_t address)
{
	return s->ram != nullptr ? s->ram[address] : memory_read_byte_8le(s->program, address);
}

void refresh_colours(oric_vh_state &vh)
{
	// Must follow any change of ink, paper, text attributes or flash phase, as cells are drawn
	// from the active pair only. Blinking hides the ink by giving it the paper colour.
	vh.active_paper = vh.paper;
	vh.active_ink = ((vh.text_attributes & 4) && vh.flash_state) ? vh.paper : vh.ink;
}

void select_charset(oric_vh_state &vh)
{
	vh.char_data = uint16_t(vh.char_base + ((vh.text_attributes & 1) ? 0x400 : 0));
}

void apply_attribute(oric_vh_state &vh, uint8_t attribute)
{
	// Bits 3-4 choose the group and bits 0-2 the value: 0x11 is group 2, paper 1.
	const int v = attribute & 7;
	switch ((attribute >> 3) & 3)
	{
	case 0:
		vh.ink = v;
		break;
	case 1:
		vh.text_attributes = v;
		select_charset(vh);
		break;
	case 2:
		vh.paper = v;
		break;
	default:
		vh.video_mode = v;
		if (v & 4)
		{
			vh.read_addr = HIRES_SCREEN;
			vh.char_base = HIRES_CHARSET;
		}
		else
		{
			vh.read_addr = TEXT_SCREEN;
			vh.char_base = TEXT_CHARSET;
		}
		// The base has just moved, so the character address must be worked out again. Colours are
		// unaffected, hence the early return.
		select_charset(vh);
		return;
	}
	refresh_colours(vh);
}

void oric_vh_timer_callback(running_machine *machine, void *, int32_t)
{
	oric_vh_state &vh = oric_get_state(machine)->vh;
	// Armed at 50 Hz, so the phase flips every 16 ticks and a full blink takes 32, or 0.64
	// seconds.
	if (++vh.flash_count == 16)
	{
		vh.flash_count = 0;
		vh.flash_state ^= 8;
		refresh_colours(vh);
	}
}

inline void draw_cell(uint16_t *dst, int pattern, int fg, int bg)
{
	for (int k = 0; k < 6; k++)
		dst[k] = uint16_t((pattern & (0x20 >> k)) ? fg : bg);
}

} // namespace

void oric_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 8; i++)
		palette_set_entry_color(machine->palette, i,
		                        0xff000000u | ((i & 1) ? 0xff0000u : 0) | ((i & 2) ? 0xff00u : 0) | ((i & 4) ? 0xffu : 0));
}

void oric_video_start(running_machine *machine)
{
	oric_vh_state &vh = oric_get_state(machine)->vh;
	vh.flash_count = 0;
	vh.flash_state = 0;
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 50), nullptr, 0, oric_vh_timer_callback,
	                  __FILE__, __LINE__, "oric_vh_timer_callback");
	// Group 3 with value 0 selects text mode and sets the screen and character addresses before
	// the first frame.
	apply_attribute(vh, 0x18);
}

void oric_vh_update_attribute(running_machine *machine, uint8_t attribute)
{
	apply_attribute(oric_get_state(machine)->vh, uint8_t(attribute & 0x3f));
}

uint32_t oric_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const oric_state *s = oric_get_state(screen->machine);
	oric_vh_state &vh = oric_get_state(screen->machine)->vh;
	bool hires = (vh.video_mode & 4) != 0;
	uint16_t read_addr = vh.read_addr;
	const int height = bitmap->height < ORIC_SCREEN_HEIGHT ? bitmap->height : ORIC_SCREEN_HEIGHT;
	// Each line writes 40 cells of six pixels without clipping, so a narrower bitmap is refused.
	if (bitmap->width < ORIC_SCREEN_WIDTH)
		return 0;
	for (int y = 0; y < height; y++)
	{
		// Ink 7, plain text attributes, paper 0.
		apply_attribute(vh, 0x07);
		apply_attribute(vh, 0x08);
		apply_attribute(vh, 0x10);
		if (y == 200)
		{
			hires = false;
			read_addr = BOTTOM_ROWS;
		}
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int x = 0; x < 40; x++, dst += 6)
		{
			uint16_t address;
			if (y >= 200)
				address = uint16_t(read_addr + ((y - 200) / 8) * 40 + x);
			else if (hires)
				address = uint16_t(read_addr + y * 40 + x);
			else
				address = uint16_t(read_addr + (y / 8) * 40 + x);
			const uint8_t c = ram_byte(s, address);
			// Exclusive or with 7 complements the colour number: ink 7 on paper 0 turns into 0 on
			// 7.
			const int invert = (c & 0x80) ? 7 : 0;
			if ((c & 0x60) == 0)
			{
				// Applied before drawing, so a new paper colour already shows in its own cell.
				apply_attribute(vh, uint8_t(c & 0x3f));
				draw_cell(dst, 0, 0, vh.active_paper ^ invert);
				if (y < 200)
				{
					hires = (vh.video_mode & 4) != 0;
					read_addr = vh.read_addr;
				}
				continue;
			}
			int pattern;
			if (hires)
				pattern = c & 0x3f;
			else
			{
				const int r = (vh.text_attributes & 2) ? ((y / 8) & 1) * 4 + (y & 7) / 2 : (y & 7);
				pattern = ram_byte(s, uint16_t(vh.char_data + (c & 0x7f) * 8 + r)) & 0x3f;
			}
			draw_cell(dst, pattern, vh.active_ink ^ invert, vh.active_paper ^ invert);
		}
	}
	return 0;
}
