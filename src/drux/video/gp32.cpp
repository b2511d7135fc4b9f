// gp32.cpp - the GP32's LCD controller: timing registers that reconfigure
// the screen, a palette of 5551 colours and a fetch from RAM that follows
// the beam into the generic bitmap.
//
// The fetch reads only inside the 8 MB RAM (outside it reads 0) and draws
// only inside the generic bitmap (240 x 320); lines past it are dropped.
#include "drux/drivers/gp32.h"

#include "emu/emupal.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns writes to LCD controller registers into pixels of the generic bitmap. Setting bit 0 of
// register 0 derives the screen size and frame rate from the timing fields, latches the fetch
// state and arms a timer for the top left of the screen. On expiry the timer callback pulls words
// from RAM, splits them into pixels and plots them from the beam's position on. The screen update
// copies the bitmap out and latches the registers again for the next frame. These steps share the
// registers, fetch state and timer, which s3c240x_lcd_start has to set up first.
struct gp32_lcd_fetch
{
	// vramaddr and vramaddr_max are byte addresses, while offsize, pagewidth and pagewidth_cur
	// count halfwords.
	uint32_t vramaddr, vramaddr_max, offsize, pagewidth, pagewidth_cur;
	int      bppmode, byteswap, hwswap;
	uint32_t lineval, hozval;
	int      vpos, hpos;
};

// The handlers index both arrays with the bus offset as it comes, so neither may be mapped over
// more than 256 words.
uint32_t lcd[256], lcd_palette[256];
gp32_lcd_fetch fetch;
// The notices given since the start: a write under a partial mask, and each
// unsupported mode (16 + the mode), said once rather than at every write or
// frame.
log_once lcd_said;
enum { SAID_PALETTE_MASK = 0, SAID_BPPMODE = 16 };
emu_timer *lcd_timer;
running_device *screen;

// Red sits in bits 11-15, green in 6-10 and blue in 1-5, moved to the top of their bytes: 0xf800
// gives 0xfff80000.
uint32_t s3c240x_color_5551(uint16_t v)
{
	const uint32_t i = ((v >> 1) & 1) << 2;
	const uint32_t r = (((v >> 11) & 0x1f) << 3) | i, g = (((v >> 6) & 0x1f) << 3) | i, b = (((v >> 1) & 0x1f) << 3) | i;
	return 0xff000000u | r << 16 | g << 8 | b;
}

// The registers hold halfword addresses, hence the shifts. The end takes its top 11 bits from the
// start: lcd[5] = 0x06000000 with lcd[6] = 0x12c00 runs from 0x0c000000 to 0x0c025800, or 240 x
// 320 pixels of 16 bits.
void s3c240x_lcd_fetch_reset()
{
	fetch.vramaddr = lcd[5] << 1;
	fetch.vramaddr_max = ((lcd[5] & 0xffe00000u) | lcd[6]) << 1;
	fetch.offsize = (lcd[7] >> 11) & 0x7ff;
	fetch.pagewidth = lcd[7] & 0x7ff;
	fetch.pagewidth_cur = 0;
}

void s3c240x_lcd_fetch_init()
{
	s3c240x_lcd_fetch_reset();
	fetch.bppmode = int((lcd[0] >> 1) & 0xf);
	fetch.byteswap = (lcd[4] >> 1) & 1;
	fetch.hwswap = lcd[4] & 1;
	fetch.lineval = (lcd[1] >> 14) & 0x3ff;
	fetch.hozval = (lcd[2] >> 8) & 0x7ff;
}

uint16_t fetch_halfword()
{
	// An address below the RAM wraps to a huge offset and fails the same test as one above it; the
	// - 1 leaves room for the second byte.
	const uint32_t offset = fetch.vramaddr - GP32_RAM_BASE;
	uint16_t v = 0;
	if (offset < GP32_RAM_SIZE - 1 && gp32_ram != nullptr)
	{
		const uint8_t *ram = reinterpret_cast<const uint8_t *>(gp32_ram);
		v = uint16_t(ram[offset] | ram[offset + 1] << 8);   // host little-endian RAM
	}
	fetch.vramaddr += 2;
	// After pagewidth halfwords the address skips offsize more, so the screen can be a window on a
	// wider picture. The address moves on even where nothing was read, which lets the timer
	// callback's loop reach its end.
	if (++fetch.pagewidth_cur >= fetch.pagewidth)
	{
		fetch.vramaddr += fetch.offsize << 1;
		fetch.pagewidth_cur = 0;
	}
	return v;
}

uint32_t s3c240x_lcd_fetch_word()
{
	// The leftmost pixel comes from the top bits of the result. Bytes 11 22 33 44 in RAM give
	// 44332211 in case 0, 11223344 in case 1, 22114433 in case 2 and 33441122 in the last.
	const uint16_t lo = fetch_halfword(), hi = fetch_halfword();
	const uint32_t d0 = lo & 0xff, d1 = lo >> 8, d2 = hi & 0xff, d3 = hi >> 8;
	switch (fetch.hwswap << 1 | fetch.byteswap)
	{
		case 0: return d3 << 24 | d2 << 16 | d1 << 8 | d0;
		case 1: return d0 << 24 | d1 << 16 | d2 << 8 | d3;
		case 2: return d1 << 24 | d0 << 16 | d3 << 8 | d2;
		default: return d2 << 24 | d3 << 16 | d0 << 8 | d1;
	}
}

void put_pixel(bitmap_t *bitmap, uint32_t colour, uint32_t line_pixels)
{
	if (fetch.vpos < bitmap->height && fetch.hpos < bitmap->width)
		*bitmap_addr32(bitmap, fetch.vpos, fetch.hpos) = colour;
	if (uint32_t(++fetch.hpos) >= line_pixels)
	{
		fetch.hpos = 0;
		fetch.vpos = int((uint32_t(fetch.vpos) + 1) % (fetch.lineval + 1));
	}
}

// Four words in the current mode; false for a mode that draws nothing.
bool draw_batch(running_machine *machine, bitmap_t *bitmap)
{
	int bits;
	switch (fetch.bppmode)
	{
		case 8: bits = 1; break;
		case 9: bits = 2; break;
		case 10: bits = 4; break;
		case 11: bits = 8; break;
		case 12: bits = 16; break;
		default: return false;
	}
	// The page width is in halfwords: 120 of them make 240 pixels at 8 bits or 120 at 16.
	const uint32_t line_pixels = fetch.pagewidth * 16 / uint32_t(bits);
	for (int w = 0; w < 4; w++)
	{
		const uint32_t word = s3c240x_lcd_fetch_word();
		if (bits == 16)
		{
			put_pixel(bitmap, s3c240x_color_5551(uint16_t(word >> 16)), line_pixels);
			put_pixel(bitmap, s3c240x_color_5551(uint16_t(word)), line_pixels);
			continue;
		}
		const uint32_t mask = (1u << bits) - 1;
		for (int shift = 32 - bits; shift >= 0; shift -= bits)
			put_pixel(bitmap, palette_get_entry_color(machine->palette, (word >> shift) & mask), line_pixels);
	}
	return true;
}

TIMER_CALLBACK(s3c240x_lcd_timer_exp)
{
	fetch.vpos = video_screen_get_vpos(screen);
	fetch.hpos = video_screen_get_hpos(screen);
	if (fetch.vramaddr >= fetch.vramaddr_max)
		s3c240x_lcd_fetch_reset();
	bitmap_t *bitmap = machine->generic.tmpbitmap;
	while (fetch.vramaddr < fetch.vramaddr_max)
	{
		if (!draw_batch(machine, bitmap))
		{
			if (log_once_first(lcd_said, SAID_BPPMODE + (unsigned(fetch.bppmode) & 15)))
				gp32_log(machine, 0, "s3c240x_lcd_timer_exp: bppmode %d not supported\n", fetch.bppmode);
			break;
		}
		// Tested after the batch, so a run that begins at the top left does not stop at once.
		if (fetch.vpos == 0 && fetch.hpos == 0)
			break;
	}
	// Armed even after an unsupported mode, so drawing picks up again once a supported one has
	// been latched.
	timer_arm_once(lcd_timer, video_screen_get_time_until_pos(screen, fetch.vpos, fetch.hpos), 0);
}

void s3c240x_lcd_dma_start(running_machine *)
{
	const uint32_t clkval = (lcd[0] >> 8) & 0x3ff;
	const uint32_t vspw = lcd[1] & 0x3f, vfpd = (lcd[1] >> 6) & 0xff, lineval = (lcd[1] >> 14) & 0x3ff,
	               vbpd = (lcd[1] >> 24) & 0xff;
	const uint32_t hfpd = lcd[2] & 0xff, hozval = (lcd[2] >> 8) & 0x7ff, hbpd = (lcd[2] >> 19) & 0x7f;
	const uint32_t hspw = lcd[3] & 0xff;
	// With an hclk of 40,000,000 and clkval 3 this is 5,000,000. Sums of 326 lines and 258 clocks,
	// the 4 in each included, then give about 59.4 frames a second.
	const double vclk = double(s3c240x_clock_hclk() / ((clkval + 1) * 2));
	const double framerate =
		vclk / double(uint64_t(vspw + vbpd + lineval + vfpd + 4) * uint64_t(hspw + hbpd + hfpd + hozval + 4));
	rectangle visarea;
	visarea.min_x = 0;
	visarea.max_x = int(hozval);
	visarea.min_y = 0;
	visarea.max_y = int(lineval);
	// a rate the screen cannot take (below 1 Hz) keeps the frame period in force
	attoseconds_t period = video_screen_get_frame_period(screen).attoseconds;
	if (framerate >= 1.0)
		period = attoseconds_t(1e18 / framerate);
	video_screen_configure(screen, int32_t(hozval + 1), int32_t(lineval + 1), &visarea, period);
	s3c240x_lcd_fetch_init();
	timer_arm_once(lcd_timer, video_screen_get_time_until_pos(screen, 0, 0), 0);
}

} // anonymous namespace

void s3c240x_lcd_start(running_machine *machine)
{
	screen = machine->primary_screen;
	for (uint32_t &w : lcd)
		w = 0;
	for (uint32_t &w : lcd_palette)
		w = 0;
	fetch = gp32_lcd_fetch();
	lcd_said = log_once{};
	lcd_timer = timer_alloc(machine, s3c240x_lcd_timer_exp, nullptr, __FILE__, __LINE__, "s3c240x_lcd_timer_exp");
}

uint32_t s3c240x_lcd_r(address_space *space, offs_t offset, uint32_t)
{
	if (offset != 0)
		return lcd[offset];
	const uint32_t lineval = (lcd[1] >> 14) & 0x3ff;
	const uint32_t line = lineval - uint32_t(video_screen_get_vpos(space->machine->primary_screen));
	return (lcd[0] & 0x3ffff) | (line << 18);
}

void s3c240x_lcd_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	const uint32_t old = lcd[offset];
	lcd[offset] = (old & ~mem_mask) | (data & mem_mask);
	// Only a change of bit 0 starts or stops the controller. A new size written while it runs does
	// not reconfigure the screen until it is switched off and on.
	if (offset == 0 && ((old ^ lcd[0]) & 1))
	{
		if (lcd[0] & 1)
			s3c240x_lcd_dma_start(space->machine);
		else
			timer_arm_once(lcd_timer, attotime_never, 0);
	}
}

uint32_t s3c240x_lcd_palette_r(address_space *, offs_t offset, uint32_t)
{
	return lcd_palette[offset];
}

void s3c240x_lcd_palette_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	lcd_palette[offset] = (lcd_palette[offset] & ~mem_mask) | (data & mem_mask);
	if (mem_mask != 0xffffffffu && log_once_first(lcd_said, SAID_PALETTE_MASK))
		gp32_log(space->machine, 0, "s3c240x_lcd_palette_w: unknown mask %08x\n", mem_mask);
	palette_set_entry_color(space->machine->palette, offset, s3c240x_color_5551(uint16_t(data)));
}

void gp32_video_start(running_machine *machine)
{
	video_start_generic_tmpbitmap(machine);
}

// The generic bitmap keeps the size of video start: a larger screen shows
// nothing past it.
uint32_t gp32_video_update(running_device *scr, bitmap_t *bitmap, const rectangle *cliprect)
{
	const bitmap_t *source = scr->machine->generic.tmpbitmap;
	const int max_x = std::min(cliprect->max_x, source->width - 1), max_y = std::min(cliprect->max_y, source->height - 1);
	for (int y = cliprect->min_y; y <= max_y; y++)
		if (max_x >= cliprect->min_x)
			std::memcpy(bitmap_addr32(bitmap, y, cliprect->min_x), bitmap_addr32(source, y, cliprect->min_x),
			            size_t(max_x - cliprect->min_x + 1) * 4);
	// Rewinds the fetch to the base address and takes up address, mode and swap fields written
	// during the frame.
	s3c240x_lcd_fetch_init();
	return 0;
}
