// coco3.cpp - the CoCo 3 picture: colour tables, line capture and the two
// screens' update.
#include "drux/video/coco3.h"

#include "drux/drivers/coco.h"
#include "drux/machine/coco3_gime.h"
#include "drux/video/m6847.h"
#include "emu/cpuexec.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/video.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// 0xFF98 bits 2-0; 0 never advances
const uint32_t LINES_PER_ROW[8] = { 1, 1, 2, 8, 9, 10, 11, 0 };
// Indexed by bits 4-2 of 0xFF99. Odd entries divide a 640-dot line and even ones a 512-dot line,
// so pixels repeat a whole number of times.
const uint32_t GRAPHICS_BYTES[8] = { 16, 20, 32, 40, 64, 80, 128, 160 };

coco3_video_state *video(running_machine *machine)
{
	return coco_get_state(machine)->video;
}

const uint8_t *gime_regs(running_machine *machine)
{
	return coco3_gime(machine)->gime_regs;
}

// The integer mean of the three channels: 0xff0000 becomes 0x555555.
uint32_t monochrome(uint32_t c)
{
	const uint32_t v = (((c >> 16) & 0xff) + ((c >> 8) & 0xff) + (c & 0xff)) / 3;
	return (v << 16) | (v << 8) | v;
}

// Bits 4 and 2 form the index and bit 3 is ignored: 0x14 gives index 3, 80 columns.
uint32_t text_columns(uint8_t ff99)
{
	static const uint32_t columns[4] = { 32, 40, 64, 80 };
	return columns[((ff99 >> 3) & 2) | ((ff99 >> 2) & 1)];
}

// One flag for each screen, since an update clears just the flag of the screen it draws.
void set_dirty(coco3_video_state *v)
{
	v->dirty[0] = v->dirty[1] = 1;
}

void fs_proc(running_machine *machine, void *, int32_t)
{
	coco3_interrupt_pulse(machine, COCO3_INT_VBORD);
}

// Called back by the GIME's timer. Blinking alters the picture with no register or memory write,
// so it has to mark both screens itself.
void timer_hook(running_machine *machine)
{
	coco3_video_state *v = video(machine);
	v->blink_phase ^= 1;
	set_dirty(v);
}

void video_postload(running_machine *machine, void *)
{
	set_dirty(video(machine));
}

// The underline row of lines per row lpr; none (8) otherwise.
uint32_t underline_row(uint32_t lpr)
{
	return lpr == 8 ? 7 : lpr == 9 || lpr == 10 ? 8 : lpr == 11 ? 9 : 8;
}

// Draws one scan line of text from a captured record. Wide modes use 8 dots a character and narrow
// ones 16, so 80 or 40 columns fill 640 dots while 64 or 32 fill 512 and start 64 dots in.
void draw_text(const coco3_video_state *v, const coco3_line_record &rec, uint32_t *out)
{
	const uint32_t columns = text_columns(rec.ff99);
	const bool attributes = rec.ff99 & 1;
	const int width = columns >= 64 ? 8 : 16;
	const int first = (columns == 64 || columns == 32) ? 64 : 0;
	const uint32_t lpr = LINES_PER_ROW[rec.ff98 & 7];
	const uint32_t row = rec.row_line;
	uint32_t *p = out + first;
	for (uint32_t c = 0; c < columns; c++)
	{
		// With attributes the data alternates character and attribute bytes, so character c is at
		// 2 * c.
		const uint8_t code = rec.data[attributes ? 2 * c : c] & 0x7f;
		uint32_t background = v->working_palette[0], foreground = v->working_palette[1];
		// The font has eight rows; taller rows are blank below them, save for an underline.
		uint8_t bits = row < 8 ? v->font[code][row] : 0;
		if (attributes)
		{
			const uint8_t a = rec.data[2 * c + 1];
			background = v->working_palette[a & 7];
			// Backgrounds come from palette entries 0-7 and foregrounds from 8-15: attribute 0x0a
			// means background 2, foreground 9.
			foreground = v->working_palette[8 + ((a >> 3) & 7)];
			if ((a & 0x40) && lpr >= 8 && row == underline_row(lpr))
				bits = 0xff;
			// Comes after the underline so that a blinking character takes its underline with it.
			if ((a & 0x80) && v->blink_phase)
				bits = 0;
		}
		for (int b = 0; b < 8; b++)
		{
			const uint32_t colour = (bits & (0x80 >> b)) ? foreground : background;
			for (int k = 0; k < width / 8; k++)
				*p++ = colour;
		}
	}
}

// Draws one scan line of graphics with the palette captured for that line, so palette writes
// between lines show up. For ff99 = 0x1e, 160 bytes at 4 bits make 320 pixels, each repeated twice
// across 640 dots.
void draw_graphics(const uint32_t *table, bool mono, const coco3_line_record &rec, uint32_t border, uint32_t *out)
{
	const int code = rec.ff99 & 3;
	const uint32_t bytes = GRAPHICS_BYTES[(rec.ff99 >> 2) & 7];
	const uint32_t width = (rec.ff99 & 4) ? 640 : 512;
	uint32_t *p = out + (width == 640 ? 0 : 64);
	const uint32_t bpp = code == 0 ? 1 : code == 1 ? 2 : 4;
	const uint32_t pixels = bytes * 8 / bpp;
	// Too many pixels for the line would make repeat zero, as 160 bytes at one bit (1280 pixels)
	// would; such modes show border.
	if (code == 3 || pixels > width)
	{
		std::fill(p, p + width, border);
		return;
	}
	const uint32_t repeat = width / pixels;
	uint32_t colours[16];
	for (int i = 0; i < 16; i++)
	{
		colours[i] = table[rec.palette[i] & 0x3f];
		if (mono)
			colours[i] = monochrome(colours[i]);
	}
	const uint32_t mask = (1u << bpp) - 1;
	for (uint32_t x = 0; x < bytes; x++)
	{
		const uint8_t byte = rec.data[x];
		// Pixels are packed from the high bits down.
		for (int shift = 8 - int(bpp); shift >= 0; shift -= int(bpp))
		{
			const uint32_t colour = colours[(byte >> shift) & mask];
			for (uint32_t k = 0; k < repeat; k++)
				*p++ = colour;
		}
	}
}

} // anonymous namespace

// Each channel has two bits, spread as RGBRGB from bit 5 down. Multiplying by 0x55 maps 0-3 onto
// 0-255: 0x24 sets both red bits and gives 0xff0000.
uint32_t coco3_rgb_colour(int c)
{
	const uint32_t r = uint32_t(((c >> 4) & 2) | ((c >> 2) & 1)) * 0x55;
	const uint32_t g = uint32_t(((c >> 3) & 2) | ((c >> 1) & 1)) * 0x55;
	const uint32_t b = uint32_t(((c >> 2) & 2) | (c & 1)) * 0x55;
	return (r << 16) | (g << 8) | b;
}

// Bits 5-4 set the brightness and bits 3-0 the hue, taken as three phases of a cosine. Greys and
// 0x3f are listed outright.
uint32_t coco3_composite_colour(int c)
{
	switch (c)
	{
		case 0: return 0x000000;
		case 0x10: return 0x2f2f2f;
		case 0x20: return 0x787878;
		case 0x30:
		case 0x3f: return 0xffffff;
		default: break;
	}
	const int l = c >> 4;
	const double h = (c & 15) - 1 + 15 * l, b = 70 * (l + 1) - 50, k = 0.423741155169779;
	auto level = [&](double phase) {
		const int v = int(std::cos((h + phase) * k) * 92 + b);
		// The swing of 92 around a base of 20, 90, 160 or 230 goes past both ends of the range.
		return uint32_t(std::clamp(v, 0, 255));
	};
	return (level(9.2) << 16) | (level(14.2) << 8) | level(19.2);
}

void coco3_video_start(running_machine *machine)
{
	coco_state *s = coco_get_state(machine);
	s->video = resource_pool_alloc_clear<coco3_video_state>(machine, __FILE__, __LINE__);
	coco3_video_state *v = s->video;
	for (int c = 0; c < 64; c++)
	{
		v->rgb[c] = coco3_rgb_colour(c);
		v->composite[c] = coco3_composite_colour(c);
	}
	memory_set_bankptr(machine, "bank10", v->palette_ram);
	const uint8_t *rom = s->rom;
	if (rom != nullptr && memory_region_size(machine, "maincpu") >= 0x8000)
	{
		// Glyphs 0-31 and 32-127 lie in separate parts of the ROM. Without the ROM the font stays
		// zeroed and characters are blank.
		std::memcpy(v->font[0], rom + 0x7a10, 32 * 8);
		std::memcpy(v->font[32], rom + 0x709d, 96 * 8);
	}
	// the CPU at the chip clock / 4 again: a CPU started after the chip model
	// (the coco3h's) keeps its own clock otherwise
	cpu_change_clock(s->maincpu, int32_t(ATTOSECONDS_PER_SECOND / (coco3_clock_period(machine).attoseconds * 4)));
	const char *file = __FILE__;
	v->fs_timer = timer_alloc(machine, fs_proc, nullptr, file, __LINE__, "gime_fs");
	coco3_gime(machine)->timer_hook = timer_hook;
	state_register_entry(machine, "globals", nullptr, 0, "video->palette_ram", v->palette_ram, 1, 16, file, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "video->legacy_video", &v->legacy_video, 1, 1, file, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "video->top_border_scanlines", &v->top_border_scanlines, 4, 1,
	                     file, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "video->display_scanlines", &v->display_scanlines, 4, 1, file,
	                     __LINE__);
	// the row drawn is the scanline less the top border: at most the 26 lines a frame start sets
	state_require_range(machine, v->top_border_scanlines, 0, 26, "the coco3's top border");
	state_register_postload_callback(machine, video_postload, nullptr);
	set_dirty(v);
}

void coco3_palette_w(address_space *space, offs_t offset, uint8_t data)
{
	// Six bits match the 64-entry colour tables. No dirty mark is needed here, as coco3_scanline
	// sets one for each line it takes.
	video(space->machine)->palette_ram[offset & 15] = data & 0x3f;
}

// Latches the mode, start address and line counts for the coming frame, and must run before its
// scanlines, which advance row_line and video_address from here.
int coco3_frame_start(running_machine *machine)
{
	coco3_video_state *v = video(machine);
	const uint8_t *r = gime_regs(machine);
	// Must compare before legacy_video is overwritten: it catches the change into legacy mode.
	if (!v->legacy_video && (r[0] & 0x80))
		set_dirty(v);
	v->legacy_video = (r[0] >> 7) & 1;
	// A nonzero start shows the first character row from partway down: 3 with 8 lines a row leaves
	// 5 lines of it.
	v->row_line = r[12] & 0x0f;
	uint32_t fs_lines;
	if (v->legacy_video)
	{
		v->top_border_scanlines = 25;
		v->display_scanlines = 192;
		fs_lines = 0;
		v->video_address = 0;
	}
	else
	{
		// Indexed by bits 6-5 of r[9]. Index 2 has no display lines, so that frame is all border.
		static const uint32_t top[4] = { 26, 24, 0, 9 }, display[4] = { 192, 200, 0, 225 },
		                      fs[4] = { 218, 223, 0, 234 };
		const int g = (r[9] >> 5) & 3;
		v->top_border_scanlines = top[g];
		v->display_scanlines = display[g];
		fs_lines = fs[g];
		// An address in steps of 8 bytes: r[13] = 1, r[14] = 2 and r[11] = 0 give 0x810.
		v->video_address = (uint32_t(r[13]) << 11) | (uint32_t(r[14]) << 3) | (uint32_t(r[11] & 3) << 19);
	}
	// Arms the border interrupt for this frame: 192 lines in the GIME's own mode give 218 + 13 =
	// 231 line periods from now.
	timer_arm_once(v->fs_timer, attotime_multiply(coco3_line_period(machine), fs_lines + 13), 0);
	return v->legacy_video;
}

// Captures registers, palette and data for one line, so changes made during the frame show on the
// lines after them. Calls must come in scanline order because each displayed line moves the row
// counter and address on.
void coco3_scanline(running_machine *machine, int scanline)
{
	coco3_video_state *v = video(machine);
	const coco_state *s = coco_get_state(machine);
	const uint8_t *r = gime_regs(machine);
	if (scanline < 0 || scanline >= 384)
		return;
	coco3_line_record &rec = v->lines[scanline];
	rec.ff98 = r[8];
	rec.ff99 = r[9];
	rec.ff9a = r[10];
	const int row = scanline - int(v->top_border_scanlines);
	set_dirty(v);
	// Border lines leave the row counter and address untouched, so the picture begins exactly at
	// its first displayed line.
	if (row < 0 || row >= int(v->display_scanlines))
	{
		rec.border = 1;
		rec.row_line = 0;
		return;
	}
	rec.border = 0;
	std::memcpy(rec.palette, v->palette_ram, 16);
	const uint32_t h = uint32_t(r[15] & 0x7f) * 2;
	const uint32_t base = v->video_address % s->ram_size;
	// Data wraps inside the 256 bytes from base: with h = 200, 56 bytes come from base + 200 and
	// the other 104 from base.
	const uint32_t first = std::min<uint32_t>(256 - h, 160);
	if (base + 256 <= s->ram_size)
	{
		std::memcpy(rec.data, s->ram + base + h, first);
		std::memcpy(rec.data + first, s->ram + base, 160 - first);
	}
	else
	{
		// every byte within RAM, a line at its very end wrapping to the start
		for (uint32_t i = 0; i < first; i++)
			rec.data[i] = s->ram[(base + h + i) % s->ram_size];
		for (uint32_t i = first; i < 160; i++)
			rec.data[i] = s->ram[(base + i - first) % s->ram_size];
	}
	// Stored before the increment, since the record needs the row of this line.
	rec.row_line = uint8_t(v->row_line);
	v->row_line++;
	const uint32_t lpr = LINES_PER_ROW[r[8] & 7];
	if (lpr != 0 && v->row_line >= lpr)
	{
		v->row_line = 0;
		// Bit 7 of r[15] makes rows 256 bytes apart. Otherwise they follow on: 80 columns with
		// attributes step by 160.
		if (r[15] & 0x80)
			v->video_address += 256;
		else if (r[8] & 0x80)
			v->video_address += GRAPHICS_BYTES[(r[9] >> 2) & 7];
		else
			v->video_address += text_columns(r[9]) * ((r[9] & 1) ? 2 : 1);
	}
}

// Serves both screens. The screen's tag picks the colour table and, through rgb_mode, the dirty
// flag; another tag is fatal.
uint32_t coco3_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	coco3_video_state *v = video(machine);
	const char *tag = dynstr_text(&screen->tag);
	if (std::strcmp(tag, "rgb") == 0)
		v->rgb_mode = 1;
	else if (std::strcmp(tag, "composite") == 0)
		v->rgb_mode = 0;
	else
		throw_fatalerror("Bad screen");
	const uint32_t *table = v->rgb_mode ? v->rgb : v->composite;
	const uint8_t *r = gime_regs(machine);
	for (int i = 0; i < 16; i++)
	{
		v->working_palette[i] = table[v->palette_ram[i] & 0x3f];
		if (!v->rgb_mode && (r[8] & 0x10))
			v->working_palette[i] = monochrome(v->working_palette[i]);
	}
	// Row 242 is the last because the legacy buffer holds 243 rows.
	const int first = std::max(cliprect->min_y, 0), last = std::min({ cliprect->max_y, bitmap->height - 1, 242 });
	if (v->legacy_video)
	{
		running_device *vdg = coco_get_state(machine)->mc6847;
		// The palette must be handed over before the VDG draws with it.
		m6847_set_palette(vdg, v->working_palette);
		bitmap_t view(v->legacy_pixels, 320, 243, 320, BITMAP_FORMAT_RGB32);
		rectangle clip = { 0, 319, first, last };
		// A nonzero result means nothing was redrawn, and is passed on with the screen's bitmap
		// left alone.
		const int unchanged = m6847_video_update(vdg, &view, &clip);
		if (unchanged)
			return uint32_t(unchanged);
		const int width = std::min(bitmap->width, 640);
		for (int y = first; y <= last; y++)
		{
			const uint32_t *in = v->legacy_pixels + y * 320;
			uint32_t *out = bitmap_addr32(bitmap, y, 0);
			// Doubles 320 pixels to 640; the width limit keeps x / 2 at 319 or below.
			for (int x = 0; x < width; x++)
				out[x] = in[x / 2];
		}
		return 0;
	}
	// Tells the caller that the bitmap still holds the right picture.
	if (!v->dirty[v->rgb_mode])
		return 1;
	v->dirty[v->rgb_mode] = 0;
	uint32_t line[640];
	for (int y = first; y <= last; y++)
	{
		const coco3_line_record &rec = v->lines[y];
		// Uses the value captured with the line, so monochrome can change partway down the frame.
		const bool mono = !v->rgb_mode && (rec.ff98 & 0x10);
		uint32_t border = table[rec.ff9a & 0x3f];
		if (mono)
			border = monochrome(border);
		std::fill(line, line + 640, border);
		if (!rec.border)
		{
			if (rec.ff98 & 0x80)
				draw_graphics(table, mono, rec, border, line);
			else
				draw_text(v, rec, line);
			// Bit 2 clear means a 512-dot picture, with 64 dots of border at either side.
			if (!(rec.ff99 & 4))
			{
				std::fill(line, line + 64, border);
				std::fill(line + 576, line + 640, border);
			}
		}
		const int width = std::min(bitmap->width, 640);
		std::memcpy(bitmap_addr32(bitmap, y, 0), line, size_t(width) * sizeof(uint32_t));
	}
	return 0;
}
