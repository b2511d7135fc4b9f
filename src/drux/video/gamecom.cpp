// gamecom.cpp - the Game.com LCD: the DMA engine that copies rectangles of
// 2-bit pixels through a four-entry palette, and the raster timer that draws
// one video-RAM line of 40 bytes as one screen column of 160 pixels.
#include "drux/drivers/gamecom.h"

#include "emu/emupal.h"
#include "emu/romload.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"

// Moves pixels in two stages that share gamecom_vram. gamecom_dma_setup turns the internal
// registers into the pointers, masks and offsets of gamecom_dma, and gamecom_dma_transfer then
// copies the rectangle, by whole bytes where the alignment allows it and pixel by pixel otherwise.
// Independently, a timer armed in gamecom_video_start walks the 200 lines of one 8 KB half and
// writes them as columns of the generic bitmap. A transfer needs a setup before it, since it moves
// the offsets it is given.
uint8_t *gamecom_vram;
uint8_t *gamecom_extram;
gamecom_dma_state gamecom_dma;

namespace {

// Pens of pixel values 0-3 for each grey mapping (30h bits 5-4).
const uint8_t grey_pens[4][4] = { { 4, 3, 2, 0 }, { 4, 3, 1, 0 }, { 4, 3, 1, 0 }, { 4, 2, 1, 0 } };

emu_timer *scanline_timer;
int line_counter;
uint32_t shown_half;

void scanline_callback(running_machine *machine, void *, int32_t)
{
	const uint8_t control = gamecom_internal_registers[0x30];
	if (line_counter == 0)
		shown_half = (control & 0x40) ? 0x2000 : 0;
	bitmap_t *bitmap = machine->generic.tmpbitmap;
	if ((control & 0x80) == 0)
	{
		for (int y = 0; y < 200; y++)
			*bitmap_addr16(bitmap, y, line_counter) = 0;
		// line_counter stays put, so drawing resumes at this column once bit 7 is set.
		return;
	}
	const uint8_t *pens = grey_pens[(control >> 4) & 3];
	const uint8_t *line = gamecom_vram + shown_half + line_counter * 40;
	uint16_t *dot = bitmap_addr16(bitmap, 0, line_counter);
	// A video RAM line runs down the screen, so the pointer steps a whole bitmap row for each
	// pixel; the top pixel comes from bits 7-6.
	const int pitch = bitmap->rowpixels;
	for (int i = 0; i < 40; i++)
	{
		const uint8_t b = line[i];
		for (int shift = 6; shift >= 0; shift -= 2, dot += pitch)
			*dot = pens[(b >> shift) & 3];
	}
	line_counter = line_counter == 199 ? 0 : line_counter + 1;
}

uint8_t *vram_half(int bit) { return gamecom_vram + (bit ? 0x2000 : 0); }

} // namespace

/* ----- the DMA engine ----- */

void gamecom_dma_setup(running_machine *machine, uint8_t control)
{
	const uint8_t *r = gamecom_internal_registers;
	gamecom_dma_state &d = gamecom_dma;
	// These two flags follow the register even when bit 7 is clear and no transfer is set up.
	d.overwrite = (control & 0x01) != 0;
	d.decrement_x = (control & 0x08) != 0;
	if ((control & 0x80) == 0)
		return;
	if (control & 0x18)
		logerror("TODO: Decrement-x and decrement-y are not supported yet\n");
	d.pending = true;
	// Width and height are one less than the size, as the transfer loops include the last value:
	// width 7 means 8 pixels.
	d.width = r[0x37];
	d.height = r[0x38];
	d.source_x = r[0x35];
	d.dest_x = r[0x39];
	d.source_bpl = d.dest_bpl = (r[0x31] & 0x20) ? 50 : 40;
	// A register value of 0xe4 gives 0, 1, 2, 3, which leaves the pixels unchanged.
	for (int i = 0; i < 4; i++)
		d.palette[i] = uint8_t((r[0x3b] >> (2 * i)) & 3);
	// The 8 KB mask makes offsets wrap inside a half instead of running past it.
	d.source_mask = d.dest_mask = 0x1fff;
	switch ((control >> 1) & 3)
	{
		case 0:
			d.source = vram_half(r[0x3d] & 1);
			d.dest = vram_half(r[0x3d] & 2);
			break;
		case 1:
			d.source_bpl = 64;
			// a bank of the cartridge with none selected keeps the source as it was
			if (r[0x3c] <= 0x0f)
				d.source = memory_region_base(machine, "user1") + 0x4000u * r[0x3c];
			else if (gamecom_selected_cart != nullptr)
				d.source = gamecom_selected_cart + 0x4000u * r[0x3c];
			// a kept source in the video RAM's second half or the extended RAM
			// has 8 KB behind it
			d.source_mask = (d.source == gamecom_vram + 0x2000 || d.source == gamecom_extram) ? 0x1fff : 0x3fff;
			d.dest = vram_half(r[0x3d] & 2);
			break;
		case 2:
			d.source_bpl = 64;
			d.source = gamecom_extram;
			d.dest = vram_half(r[0x3d] & 2);
			break;
		default:
			d.dest_bpl = 64;
			d.source = vram_half(r[0x3d] & 1);
			d.dest = gamecom_extram;
			break;
	}
	// Four pixels share a byte: X 10 on row 3 at 40 bytes a line gives 2 + 120 = 122. The low two
	// bits of X pick the pixel inside that byte during the transfer.
	d.source_offset = d.source_line = uint32_t((d.source_x >> 2) + r[0x36] * d.source_bpl);
	d.dest_offset = d.dest_line = uint32_t((d.dest_x >> 2) + r[0x3a] * d.dest_bpl);
}

namespace {

// The pixels of value 0 of each byte, as a mask.
struct zero_pixel_masks
{
	// 0x1b holds the pixels 0, 1, 2, 3, so its mask is 0xc0.
	uint8_t mask[256];
	zero_pixel_masks()
	{
		for (int v = 0; v < 256; v++)
		{
			mask[v] = 0;
			for (int shift = 0; shift < 8; shift += 2)
				if (((v >> shift) & 3) == 0)
					mask[v] |= uint8_t(3 << shift);
		}
	}
};
const zero_pixel_masks zero_pixels;

// Both X on a byte boundary, whole bytes wide, X counting up: a byte at a time.
void transfer_bytes(gamecom_dma_state &d)
{
	// Maps four pixels in one lookup; it is rebuilt on each call because the palette may have
	// changed since the last transfer.
	uint8_t mapped[256];
	for (int v = 0; v < 256; v++)
		mapped[v] = uint8_t(d.palette[v >> 6] << 6 | d.palette[(v >> 4) & 3] << 4 | d.palette[(v >> 2) & 3] << 2 |
		                    d.palette[v & 3]);
	const int bytes = (d.width + 1) / 4;
	for (int y = 0; y <= d.height; y++)
	{
		for (int i = 0; i < bytes; i++)
		{
			const uint8_t s = d.source[(d.source_line + uint32_t(i)) & d.source_mask];
			uint8_t &dest = d.dest[(d.dest_line + uint32_t(i)) & d.dest_mask];
			if (d.overwrite)
				dest = mapped[s];
			else
			{
				// Where the source pixel is 0 the destination keeps its own pixel, yet that pixel
				// still goes through the palette, just as in the pixel loop.
				const uint8_t zero = zero_pixels.mask[s];
				dest = uint8_t((mapped[s] & ~zero) | (mapped[dest] & zero));
			}
		}
		d.source_line += uint32_t(d.source_bpl);
		d.dest_line += uint32_t(d.dest_bpl);
	}
	d.source_offset = d.source_line;
	d.dest_offset = d.dest_line;
}

} // namespace

void gamecom_dma_transfer()
{
	gamecom_dma_state &d = gamecom_dma;
	// Width 7 with source X 4 and destination X 8 takes the byte path; width 6 does not, as it
	// would end inside a byte.
	if (!d.decrement_x && (d.source_x & 3) == 0 && (d.dest_x & 3) == 0 && ((d.width + 1) & 3) == 0)
		return transfer_bytes(d);
	for (int y = 0; y <= d.height; y++)
	{
		int sx = d.source_x, dx = d.dest_x;
		for (int x = 0; x <= d.width; x++)
		{
			const uint8_t s = (d.source[d.source_offset & d.source_mask] >> (6 - 2 * (sx & 3))) & 3;
			uint8_t &dest = d.dest[d.dest_offset & d.dest_mask];
			const int shift = 6 - 2 * (dx & 3);
			const uint8_t present = (dest >> shift) & 3;
			const uint8_t value = (s == 0 && !d.overwrite) ? d.palette[present] : d.palette[s];
			dest = uint8_t((dest & ~(3 << shift)) | value << shift);
			if (d.decrement_x)
			{
				sx--;
				// Stepping left from a byte's first pixel gives 3 in the low bits, even when sx
				// turns negative, so the byte before it comes next. The destination still counts
				// up.
				if ((sx & 3) == 3)
					d.source_offset--;
			}
			else
			{
				sx++;
				if ((sx & 3) == 0)
					d.source_offset++;
			}
			dx++;
			if ((dx & 3) == 0)
				d.dest_offset++;
		}
		d.source_line += uint32_t(d.source_bpl);
		d.dest_line += uint32_t(d.dest_bpl);
		d.source_offset = d.source_line;
		d.dest_offset = d.dest_line;
	}
}

/* ----- the display ----- */

void gamecom_palette_init(running_machine *machine, const uint8_t *)
{
	// grey_pens indexes these five colours; pixel value 0 is pen 4, the lightest, in each mapping.
	static const uint32_t colours[5] = { 0x000000, 0x0f4f2f, 0x6f8f4f, 0x8fcf8f, 0xdfff8f };
	for (int i = 0; i < 5; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | colours[i]);
}

void gamecom_video_start(running_machine *machine)
{
	video_start_generic_tmpbitmap(machine);
	line_counter = 0;
	shown_half = 0;
	running_device *screen = machine->primary_screen;
	scanline_timer = timer_alloc(machine, scanline_callback, nullptr, __FILE__, __LINE__, "gamecom_scanline");
	// The first expiry falls at the top left of the screen and the period is one scan line, so 200
	// expiries draw a whole picture.
	timer_arm(scanline_timer, video_screen_get_time_until_pos(screen, 0, 0), 0, video_screen_get_scan_period(screen));
	timer_set_shortest_period(scanline_timer, video_screen_get_scan_period(screen));
}
