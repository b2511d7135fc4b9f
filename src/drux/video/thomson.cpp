// thomson.cpp - the Thomson video generator. Mode, page, palette and border
// changes are recorded at the beam position of the moment; a timer draws
// each active line into thom_vbody just after the beam has left it (only
// lines whose memory changed, unless the state changed this frame or the
// last), and the screen update copies the lines and fills the borders.
#include "drux/video/thomson.h"

#include "drux/devices/druxram.h"

#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/output.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <cmath>
#include <cstring>

uint8_t *thom_vram;
uint16_t thom_bwidth, thom_bheight;
int thom_lightpen_nb;
thom_init_func thom_init_cb;
thom_lightpen_func thom_lightpen_cb;

uint16_t thom_pal[16];
uint16_t thom_last_pal[16];
// Indexed by raster line; 0xffff means no change there, so a reader has to carry the last colour
// forward.
uint16_t thom_border_l[THOM_BORDER_LINES];
uint16_t thom_border_r[THOM_BORDER_LINES];
// Pens, not RGB, packed at 320 or 640 per line according to thom_hires, so a change of resolution
// makes the old contents unusable until redrawn.
uint16_t thom_vbody[640 * 200];
// Mode in the high byte, page in the low byte. A column holding THOM_MODEPAGE_NONE continues the
// one to its left, so entry 0 must stay filled.
uint16_t thom_vmodepage[41];
// A plane has 8192 bytes and 8191 / 40 is 204, so stores past the 200 visible lines still need a
// slot here.
uint8_t thom_vmem_dirty[205];
uint8_t thom_pal_changed, thom_vmodepage_changed;
uint8_t thom_vmode, thom_vpage, thom_border_index;
// Two flags, because a change halfway down a frame comes too late for the lines above it; the
// second keeps the whole next frame redrawing.
uint8_t thom_vstate_dirty, thom_vstate_last_dirty;
uint32_t thom_mode_point;
uint8_t thom_hires, thom_hires_better;

namespace {

constexpr unsigned FIRST_LINE = 3015;   // 47 lines of 64 µs + 7
constexpr unsigned FRAME = 19968;       // 312 lines of 64 µs
constexpr int32_t FLOPPY_FRAMES = 25;
// The last of the palette's pens: 4096 colours and the one of colour 0x1000.
constexpr uint16_t THOM_PEN_MAX = 4096;

uint32_t floppy_wcount, floppy_rcount;
emu_timer *frame_timer, *line_timer;

// Pens hold red in bits 0-3, green in 4-7 and blue in 8-11: 15 is full red, 3855 (0xf0f) is red
// with blue. Entry 0 is the second black.
const uint16_t default_palette[16] = { 4096, 15, 240, 255, 3840, 3855, 4080, 4095,
	                                   1911, 826, 931, 938, 2611, 2618, 3815, 59 };

attotime usec(uint64_t n)
{
	return attotime_make(seconds_t(n / 1000000), attoseconds_t(n % 1000000) * (ATTOSECONDS_PER_SECOND / 1000000));
}

/* ----- recording changes ----- */

void record_border(running_machine *machine, uint16_t color)
{
	const unsigned t = thom_video_elapsed(machine);
	const unsigned line = t >> 6, x = t & 63;
	// Slot 294 gathers changes too late to show in this frame; thom_video_eof carries them into
	// the next.
	if (t >= FRAME || line > 293)
		thom_border_r[294] = color;
	else if (x == 0)
		thom_border_l[line] = thom_border_r[line] = color;
	else if (x <= 19)
	{
		thom_border_r[line] = color;
		thom_border_l[line + 1] = color;
	}
	else
		thom_border_l[line + 1] = thom_border_r[line + 1] = color;
}

void record_modepage(running_machine *machine)
{
	const unsigned t = thom_video_elapsed(machine);
	// The subtraction is unsigned: before the first active line it wraps to a huge value and so
	// counts as outside the 200 lines. Such changes, and those after column 39, go to entry 40 and
	// take effect from the next line. At t = 3660, u is 645 and the column is 5.
	const unsigned u = t - FIRST_LINE;
	const unsigned column = (t >= FRAME || u > 12799 || (u & 63) > 39) ? 40 : (u & 63);
	thom_vmodepage[column] = uint16_t((thom_vmode << 8) | thom_vpage);
	thom_vmodepage_changed = 1;
	// a mode or page change redraws lines whose memory did not change
	thom_vstate_dirty = 1;
}

/* ----- drawing ----- */

// The 8 low-resolution pixels of a column: plane-0 byte a, plane-1 byte b.
inline void column8(int mode, uint8_t a, uint8_t b, const uint16_t *pal, uint16_t *out)
{
	switch (mode)
	{
		case 0:
		case 10:
		{
			// The colour byte keeps bit 3 of each pen apart: bits 6-3 give the foreground, bits 7
			// and 2-0 the background. Mode 0 inverts bit 3 of both. For b = 0xc7 mode 10 uses pens
			// 8 and 15, mode 0 pens 0 and 7.
			const int flip = mode == 0 ? 8 : 0;
			const uint16_t bg = pal[((((b >> 4) & 8) | (b & 7)) ^ flip)];
			const uint16_t fg = pal[(((b >> 3) & 15) ^ flip)];
			for (int k = 0; k < 8; k++)
				out[k] = (a & (0x80 >> k)) ? fg : bg;
			break;
		}
		case 1:
		{
			const uint16_t bg = pal[b & 15], fg = pal[b >> 4];
			for (int k = 0; k < 8; k++)
				out[k] = (a & (0x80 >> k)) ? fg : bg;
			break;
		}
		case 2:
			for (int k = 0; k < 8; k++)
				out[k] = pal[(((a >> (7 - k)) & 1) << 1) | ((b >> (7 - k)) & 1)];
			break;
		case 3:
			for (int k = 0; k < 4; k++)
			{
				out[k] = pal[(a >> (6 - 2 * k)) & 3];
				out[k + 4] = pal[(b >> (6 - 2 * k)) & 3];
			}
			break;
		case 4:
		case 11:
		{
			// Sixteen pixels squeezed into 8: a pixel lights if either bit of its pair is set, so
			// no thin stroke vanishes.
			const uint16_t on = pal[mode == 4 ? 1 : 6];
			for (int k = 0; k < 4; k++)
			{
				out[k] = ((a >> (6 - 2 * k)) & 3) ? on : pal[0];
				out[k + 4] = ((b >> (6 - 2 * k)) & 3) ? on : pal[0];
			}
			break;
		}
		case 5:
			out[0] = out[1] = pal[a >> 4];
			out[2] = out[3] = pal[a & 15];
			out[4] = out[5] = pal[b >> 4];
			out[6] = out[7] = pal[b & 15];
			break;
		case 6:
			for (int k = 0; k < 8; k++)
				out[k] = (a & (0x80 >> k)) ? pal[1] : pal[0];
			break;
		case 7:
			for (int k = 0; k < 8; k++)
				out[k] = (b & (0x80 >> k)) ? pal[2] : pal[0];
			break;
		case 8:
			for (int k = 0; k < 8; k++)
				out[k] = (a & (0x80 >> k)) ? pal[1] : (b & (0x80 >> k)) ? pal[2] : pal[0];
			break;
		default:   // 9: four planes overlaid, the lowest set bit wins
			for (int j = 0; j < 4; j++)
			{
				// Each doubled pixel takes one bit from each nibble. index & -index keeps the
				// lowest set bit, so 6 becomes 2 and the pen is one of 0, 1, 2, 4 or 8.
				const int index = (((b >> (3 - j)) & 1) << 3) | (((b >> (7 - j)) & 1) << 2) |
				                  (((a >> (3 - j)) & 1) << 1) | ((a >> (7 - j)) & 1);
				out[2 * j] = out[2 * j + 1] = pal[index & -index];
			}
			break;
	}
}

// High resolution: the 80-column modes have 16 pixels of their own, the
// others double each low-resolution pixel.
inline void column16(int mode, uint8_t a, uint8_t b, const uint16_t *pal, uint16_t *out)
{
	if (mode == 4 || mode == 11)
	{
		const uint16_t on = pal[mode == 4 ? 1 : 6];
		for (int k = 0; k < 8; k++)
		{
			out[k] = (a & (0x80 >> k)) ? on : pal[0];
			out[k + 8] = (b & (0x80 >> k)) ? on : pal[0];
		}
		return;
	}
	uint16_t low[8];
	column8(mode, a, b, pal, low);
	for (int k = 0; k < 8; k++)
		out[2 * k] = out[2 * k + 1] = low[k];
}

void draw_line(int y)
{
	uint16_t *dest = thom_vbody + (thom_hires ? y * 640 : y * 320);
	int c = 0;
	while (c < 40)
	{
		const int mode = thom_vmodepage[c] >> 8, page = thom_vmodepage[c] & 0xff;
		// A span runs to the next recorded column: marks at 0 and 12 give spans 0-11 and 12-39.
		// Entry 40 is not read here, as it belongs to the next line.
		int end = c + 1;
		while (end < 40 && thom_vmodepage[end] == THOM_MODEPAGE_NONE)
			end++;
		const uint8_t *mem = thom_vram + page * 0x4000 + y * 40;
		for (; c < end; c++)
		{
			// thom_last_pal is fixed for a whole line, so palette writes show from the next line
			// on, while mode and page changes can split a line.
			if (thom_hires)
				column16(mode, mem[c], mem[c + 0x2000], thom_last_pal, dest + c * 16);
			else
				column8(mode, mem[c], mem[c + 0x2000], thom_last_pal, dest + c * 8);
		}
	}
}

void scanline_start(running_machine *, void *, int32_t y)
{
	if (y >= 0 && (thom_vstate_dirty || thom_vstate_last_dirty || thom_vmem_dirty[y]))
	{
		draw_line(y);
		thom_vmem_dirty[y] = 0;
	}
	if (y == 199)
	{
		// Mode, page and palette changes still pending keep their flags and are taken up by the y
		// = -1 call of the next frame.
		timer_arm_once(line_timer, attotime_never, 0);
		return;
	}
	if (thom_vmodepage_changed)
	{
		// The rightmost mark is the state the line ended with; it becomes column 0 of the next
		// line and the others are cleared. This has to follow draw_line, which still needs the
		// marks of the line just passed.
		int last = 0;
		for (int i = 0; i <= 40; i++)
			if (thom_vmodepage[i] != THOM_MODEPAGE_NONE)
				last = i;
		const uint16_t value = thom_vmodepage[last];
		for (int i = 1; i <= 40; i++)
			thom_vmodepage[i] = THOM_MODEPAGE_NONE;
		thom_vmodepage[0] = value;
		thom_vmodepage_changed = 0;
	}
	if (thom_pal_changed)
	{
		std::memcpy(thom_last_pal, thom_pal, sizeof(thom_pal));
		thom_pal_changed = 0;
	}
	timer_arm_once(line_timer, usec(64), y + 1);
}

int floppy_state() { return floppy_wcount ? 2 : floppy_rcount ? 1 : 0; }

void vram_store(offs_t offset, uint8_t data)
{
	// Unchanged bytes are not marked, which saves a redraw. The plane is added to the address but
	// not to the line, because both planes at one offset feed the same display line.
	uint8_t &cell = thom_vram[offset + thom_mode_point];
	if (cell != data)
	{
		cell = data;
		thom_vmem_dirty[offset / 40] = 1;
	}
}

void save(running_machine *machine, const char *name, void *data, uint32_t size, uint32_t count)
{
	state_register_entry(machine, "globals", nullptr, 0, name, data, size, count, __FILE__, __LINE__);
}

// A loaded state: the pages shown lie in the RAM, the first column has its
// mode and page, and the mode point is one of the two planes.
void video_check(running_machine *machine, void *)
{
	const uint32_t ram = druxram_get_size(machine_find_device(machine, RAM_DEFAULT_TAG));
	// draw_line reads from page * 0x4000 without a bound, so a page must end within the RAM: page
	// 3 needs 0x10000 bytes. thom_vpage is tested too, as the next mode change would write it into
	// the table.
	auto shown = [&](unsigned page) { return (page + 1) * 0x4000u <= ram; };
	bool ok = thom_vmodepage[0] != THOM_MODEPAGE_NONE && shown(thom_vpage);
	for (uint16_t modepage : thom_vmodepage)
		ok &= modepage == THOM_MODEPAGE_NONE || shown(modepage & 0xff);
	if (!ok)
		return state_refuse(machine, "the thomson video page");
	if (thom_mode_point != 0 && thom_mode_point != 0x2000)
		return state_refuse(machine, "the thomson video mode point");
	// a border line's colour, or the mark of no change
	for (int i = 0; i < THOM_BORDER_LINES; i++)
		if ((thom_border_l[i] > THOM_PEN_MAX && thom_border_l[i] != 0xffff) ||
		    (thom_border_r[i] > THOM_PEN_MAX && thom_border_r[i] != 0xffff))
			return state_refuse(machine, "the thomson border line colour");
}

} // anonymous namespace

unsigned thom_video_elapsed(running_machine *)
{
	// frame_timer has no callback; it is restarted at each end of frame just to measure elapsed
	// time.
	const attotime e = timer_elapsed(frame_timer);
	if (e.seconds > 0)
		return FRAME + 1000000;   // far past the frame
	return unsigned(e.attoseconds / (ATTOSECONDS_PER_SECOND / 1000000));
}

void thom_set_palette(running_machine *machine, int index, uint16_t color)
{
	// Only the exact value 0x1000 selects the second black; others lose their upper bits, so
	// 0x1123 becomes 0x123.
	color = color == 0x1000 ? 4096 : (color & 0x0fff);
	if (thom_pal[index] == color)
		return;
	thom_pal[index] = color;
	if (index == thom_border_index)
		record_border(machine, color);
	thom_pal_changed = 1;
	thom_vstate_dirty = 1;
}

void thom_set_border_color(running_machine *machine, int index)
{
	if (index == thom_border_index)
		return;
	thom_border_index = uint8_t(index);
	record_border(machine, thom_pal[index]);
	thom_vstate_dirty = 1;
}

void thom_set_video_mode(running_machine *machine, int mode)
{
	if (mode == thom_vmode)
		return;
	// Stored before record_modepage, which builds its mark from thom_vmode and thom_vpage.
	thom_vmode = uint8_t(mode);
	record_modepage(machine);
	thom_hires_better |= (mode == 4 || mode == 11);
}

void thom_set_video_page(running_machine *machine, int page)
{
	if (page == thom_vpage)
		return;
	thom_vpage = uint8_t(page);
	record_modepage(machine);
}

void thom_set_mode_point(running_machine *machine, int point)
{
	thom_mode_point = point ? 0 : 0x2000;
	memory_set_bank(machine, "bank1", point ? 0 : 1);
}

// thom_video_start clears the callback, so it has to be registered after that call.
void thom_set_init_callback(running_machine *, thom_init_func cb) { thom_init_cb = cb; }

void thom_set_lightpen_callback(running_machine *, int nb, thom_lightpen_func cb)
{
	thom_lightpen_nb = nb;
	thom_lightpen_cb = cb;
}

void thom_floppy_active(running_machine *, int write)
{
	// The output is stored only when the state changes: a read during a write's 25 frames starts
	// its own count but leaves the output at 2.
	const int old = floppy_state();
	if (write)
		floppy_wcount = FLOPPY_FRAMES;
	else
		floppy_rcount = FLOPPY_FRAMES;
	if (floppy_state() != old)
		output_store_value("floppy", floppy_state());
}

void to7_vram_w(address_space *, offs_t offset, uint8_t data)
{
	// In plane 1 the two top bits are forced on: 0x07 is stored as 0xc7, which mode 0 draws with
	// pens 0 and 7, so that mode stays within the first eight pens.
	vram_store(offset, thom_mode_point ? uint8_t(data | 0xc0) : data);
}

void to770_vram_w(address_space *, offs_t offset, uint8_t data) { vram_store(offset, data); }

namespace {

// A store into a page that may be displayed marks its line.
inline void page_store(offs_t at, offs_t line, uint8_t data, bool shown)
{
	uint8_t &cell = thom_vram[at];
	if (cell == data)
		return;
	cell = data;
	if (shown)
		thom_vmem_dirty[line] = 1;
}

} // namespace

void to8_sys_lo_w(address_space *, offs_t offset, uint8_t data) { page_store(offset + 0x6000, offset / 40, data, true); }
void to8_sys_hi_w(address_space *, offs_t offset, uint8_t data) { page_store(offset + 0x4000, offset / 40, data, true); }

void to8_data_lo_w(address_space *, offs_t offset, uint8_t data)
{
	page_store(offset + to8_data_vpage * 0x4000 + 0x2000, offset / 40, data, to8_data_vpage <= 3);
}

void to8_data_hi_w(address_space *, offs_t offset, uint8_t data)
{
	page_store(offset + to8_data_vpage * 0x4000, offset / 40, data, to8_data_vpage <= 3);
}

void to8_vcart_w(address_space *, offs_t offset, uint8_t data)
{
	page_store(offset + to8_cart_vpage * 0x4000, (offset & 0x1fff) / 40, data, to8_cart_vpage <= 3);
}

void thom_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i <= 4096; i++)
	{
		// The power of 0.6 brightens the middle levels: 0 stays 0, 15 gives 255 and 7 gives 161.
		auto level = [](uint32_t v) { return uint32_t(255.0 * std::pow(v / 15.0, 0.6)); };
		const uint32_t r = level(i & 15), g = level((i >> 4) & 15), b = level((i >> 8) & 15);
		palette_set_entry_color(machine->palette, i, 0xff000000u | (r << 16) | (g << 8) | b);
	}
}

void thom_video_start(running_machine *machine)
{
	std::memcpy(thom_pal, default_palette, sizeof(thom_pal));
	std::memcpy(thom_last_pal, default_palette, sizeof(thom_pal));
	for (int i = 0; i < THOM_BORDER_LINES; i++)
		thom_border_l[i] = thom_border_r[i] = 0xffff;
	thom_border_l[0] = thom_border_r[0] = 0;
	std::memset(thom_vbody, 0, sizeof(thom_vbody));
	std::memset(thom_vmodepage, 0, sizeof(thom_vmodepage));
	std::memset(thom_vmem_dirty, 0, sizeof(thom_vmem_dirty));
	thom_pal_changed = thom_vmodepage_changed = 0;
	thom_vmode = thom_vpage = thom_border_index = 0;
	thom_vstate_dirty = thom_vstate_last_dirty = 1;
	thom_mode_point = 0;
	memory_set_bank(machine, "bank1", 0);
	floppy_wcount = floppy_rcount = 0;
	output_store_value("floppy", 0);
	thom_hires = thom_hires_better = 0;
	thom_bwidth = 56;
	thom_bheight = 47;

	frame_timer = timer_alloc(machine, nullptr, nullptr, __FILE__, __LINE__, "NULL");
	timer_arm_once(frame_timer, attotime_never, 0);
	line_timer = timer_alloc(machine, scanline_start, nullptr, __FILE__, __LINE__, "thom_scanline_start");
	thom_beam_start(machine);
	thom_init_cb = nullptr;
	thom_lightpen_cb = nullptr;
	thom_lightpen_nb = 0;

	save(machine, "thom_pal", thom_pal, 2, 16);
	save(machine, "thom_last_pal", thom_last_pal, 2, 16);
	save(machine, "thom_border_l", thom_border_l, 2, THOM_BORDER_LINES);
	save(machine, "thom_border_r", thom_border_r, 2, THOM_BORDER_LINES);
	save(machine, "thom_vbody", thom_vbody, 2, 640 * 200);
	save(machine, "thom_vmodepage", thom_vmodepage, 2, 41);
	save(machine, "thom_vmem_dirty", thom_vmem_dirty, 1, 205);
	save(machine, "thom_pal_changed", &thom_pal_changed, 1, 1);
	save(machine, "thom_vmodepage_changed", &thom_vmodepage_changed, 1, 1);
	save(machine, "thom_vmode", &thom_vmode, 1, 1);
	save(machine, "thom_vpage", &thom_vpage, 1, 1);
	save(machine, "thom_border_index", &thom_border_index, 1, 1);
	save(machine, "thom_vstate_dirty", &thom_vstate_dirty, 1, 1);
	save(machine, "thom_vstate_last_dirty", &thom_vstate_last_dirty, 1, 1);
	save(machine, "thom_mode_point", &thom_mode_point, 4, 1);
	save(machine, "thom_floppy_wcount", &floppy_wcount, 4, 1);
	save(machine, "thom_floppy_rcount", &floppy_rcount, 4, 1);
	save(machine, "thom_lightpen_nb", &thom_lightpen_nb, 4, 1);
	save(machine, "thom_bwidth", &thom_bwidth, 2, 1);
	save(machine, "thom_bheight", &thom_bheight, 2, 1);
	save(machine, "thom_hires", &thom_hires, 1, 1);
	save(machine, "thom_hires_better", &thom_hires_better, 1, 1);
	// the line the scanline timer draws next: -1 before the first
	state_require_range(machine, line_timer->param, -1, 199, "the thomson scanline");
	state_require_range(machine, thom_bwidth, 0, 56, "the thomson border width");
	state_require_range(machine, thom_bheight, 0, 47, "the thomson border height");
	state_require_index(machine, thom_border_index, 16, "the thomson border colour");
	// the screen's pens, read through the palette unbounded
	state_require_range(machine, thom_pal, 0, THOM_PEN_MAX, "the thomson palette");
	state_require_range(machine, thom_last_pal, 0, THOM_PEN_MAX, "the thomson palette");
	state_require_range(machine, thom_vbody, 0, THOM_PEN_MAX, "the thomson picture");
	state_register_check_callback(machine, video_check, nullptr);
}

uint32_t thom_video_update(running_device *, bitmap_t *bitmap, const rectangle *)
{
	const int h = thom_hires ? 2 : 1, bw = thom_bwidth * h, bh = thom_bheight;
	const int width = 2 * bw + 320 * h;
	uint16_t left = 0, right = 0;
	auto fill = [&](int row, int from, int to, uint16_t color) {
		if (row < 0 || row >= bitmap->height)
			return;
		uint16_t *p = bitmap_addr16(bitmap, row, 0);
		for (int x = from; x < to && x < bitmap->width; x++)
			p[x] = color;
	};
	for (int line = 0; line < 47 + 200 + bh; line++)
	{
		if (thom_border_l[line] != 0xffff)
			left = thom_border_l[line];
		if (thom_border_r[line] != 0xffff)
			right = thom_border_r[line];
		const int row = line + bh - 47;
		if (row < 0)
			continue;
		if (line < 47 || line >= 247)
			fill(row, 0, width, left);
		else
		{
			fill(row, 0, bw, left);
			fill(row, bw + 320 * h, width, right);
			if (row < bitmap->height && bw + 320 * h <= bitmap->width)
				std::memcpy(bitmap_addr16(bitmap, row, bw), thom_vbody + (line - 47) * 320 * h,
				            size_t(320 * h) * sizeof(uint16_t));
		}
	}
	return 0;
}

void thom_video_eof(running_machine *machine)
{
	const int old = floppy_state();
	if (floppy_wcount)
		floppy_wcount--;
	if (floppy_rcount)
		floppy_rcount--;
	if (floppy_state() != old)
		output_store_value("floppy", floppy_state());

	// Finds the colour in force at the end of the frame, the right side winning over the left on
	// the same line, and seeds entry 0 with it for the next frame.
	uint16_t carried = 0;
	for (int i = 0; i < THOM_BORDER_LINES; i++)
		carried = thom_border_r[i] != 0xffff ? thom_border_r[i] : thom_border_l[i] != 0xffff ? thom_border_l[i] : carried;
	for (int i = 0; i < THOM_BORDER_LINES; i++)
		thom_border_l[i] = thom_border_r[i] = 0xffff;
	thom_border_l[0] = thom_border_r[0] = carried;

	// This must precede the visible-area test below, which may set thom_vstate_dirty again for the
	// coming frame.
	thom_vstate_last_dirty = thom_vstate_dirty;
	thom_vstate_dirty = 0;

	thom_beam_eof(machine);
	timer_arm_once(line_timer, usec(FIRST_LINE), -1);
	// Re-arming restarts the elapsed time, making this moment t = 0 for thom_video_elapsed.
	timer_arm_once(frame_timer, attotime_never, 0);

	// Bits 0-1 choose the border and bits 2-3 the resolution. The default 0x08 gives 0 and 2: full
	// borders and automatic resolution.
	const uint32_t config = input_port_read_by_tag_or_default(machine, "vconfig", 0x08);
	switch (config & 3)
	{
		case 0: thom_bwidth = 56; thom_bheight = 47; break;
		case 1: thom_bwidth = 16; thom_bheight = 16; break;
		default: thom_bwidth = 0; thom_bheight = 0; break;
	}
	switch ((config >> 2) & 3)
	{
		case 0: thom_hires = 0; break;
		case 1: thom_hires = 1; break;
		default: thom_hires = thom_hires_better; break;
	}
	running_device *screen = machine->primary_screen;
	if (screen != nullptr)
	{
		const int h = thom_hires ? 2 : 1;
		const int max_x = (2 * thom_bwidth + 320) * h - 1, max_y = 2 * thom_bheight + 199;
		const rectangle *visible = video_screen_get_visible_area(screen);
		// A change of thom_hires alters the width and so is caught here; the redraw is needed
		// because thom_vbody still has the old line length.
		if (visible->min_x != 0 || visible->min_y != 0 || visible->max_x != max_x || visible->max_y != max_y)
		{
			video_screen_set_visarea(screen, 0, max_x, 0, max_y);
			thom_vstate_dirty = 1;
		}
	}
	// Restarts the gathering with the mode now in force, once thom_hires has used the old value.
	thom_hires_better = (thom_vmode == 4 || thom_vmode == 11);
}
