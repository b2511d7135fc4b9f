// vii.cpp - the video unit of the u'nSP system-on-chip: two scrollable
// tile pages and 256 sprites of 2 to 8 bits per pixel through a 256-entry
// palette of 15-bit colours (bit 15 transparent), on four depth layers drawn
// in order, with alpha blending and per-line horizontal scroll.
//
// The picture is rebuilt every frame in the state's RGB buffer; every tile
// and pixel word is read through the CPU's program space.
#include "drux/drivers/vii.h"

#include "emu/cpu/unsp/unsp.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstring>

namespace {

// Draws each frame from scratch into an RGB buffer in the shared state, then copies it to the
// screen bitmap. vii_video_update caches the palette and, for each depth from 0 to 3, draws both
// tile pages and then the sprites, so later layers cover or blend with earlier ones. blit_page and
// blit_sprites work out position and attributes, and blit decodes and plots each tile. vii_video_r
// and vii_video_w serve the registers that steer this. Word addresses wrap at 22 bits here and are
// doubled into byte addresses.
inline uint16_t word_at(address_space *space, uint32_t address)
{
	return memory_read_word_16be(space, offs_t(address & 0x3fffff) << 1);
}

// Repeating the top bits in the low ones makes the range reach both ends: 31 becomes 255, 16
// becomes 132 and 0 stays 0.
inline uint8_t expand5(uint32_t c)
{
	return uint8_t((c << 3) | (c >> 2));
}

// The palette as the frame sees it: 8-bit components and the clear bit.
struct palette_cache
{
	uint8_t rgb[256][3];
	bool    clear[256];
};

// Borrowed references that hold for a single vii_video_update call.
struct frame
{
	address_space *     space;
	vii_state &         st;
	const palette_cache &pal;
};

// The words of a tile in host memory, or null when any of them reaches a
// handler or lies apart from the first.
const uint16_t *host_words(address_space *space, uint32_t address, uint32_t words)
{
	const uint32_t last = address + words - 1;
	// word_at wraps each word at the top of memory, which a plain pointer cannot do, so such tiles
	// take the slow path.
	if ((address & ~0x3fffffu) != 0 || (last & ~0x3fffffu) != 0)
		return nullptr;
	const uint16_t *first = static_cast<const uint16_t *>(memory_get_read_ptr(space, offs_t(address) << 1));
	const uint16_t *end = static_cast<const uint16_t *>(memory_get_read_ptr(space, offs_t(last) << 1));
	return first != nullptr && end == first + (words - 1) ? first : nullptr;
}

// Positions wrap at 512, so a 16-line tile at y 504 shows its last 8 lines at the top of the
// screen. Tile graphics are packed rows of 2, 4, 6 or 8 bits a pixel, and tile numbers step by a
// whole tile's size from bitmap_addr.
void blit(const frame &f, uint32_t xoff, uint32_t yoff, uint32_t attr, uint32_t ctrl, uint32_t bitmap_addr,
          uint16_t tile)
{
	vii_state &st = f.st;
	const uint32_t h = 8u << ((attr >> 6) & 3);
	const uint32_t w = 8u << ((attr >> 4) & 3);
	const bool rowscroll = (ctrl & 0x10) != 0;
	xoff &= 0x1ff;
	yoff &= 0x1ff;
	// nothing of the tile on the screen: its graphics go unread
	if (!(yoff < 240 || yoff + h > 512) || (!rowscroll && !(xoff < 320 || xoff + w > 512)))
		return;
	const uint32_t bits = 2 * (attr & 3) + 2;
	const uint32_t mask = (1u << bits) - 1;
	// Sizes are powers of two, so XOR with size - 1 reverses the order.
	const uint32_t yflip = (attr & 0x08) ? h - 1 : 0;
	const uint32_t xflip = (attr & 0x04) ? w - 1 : 0;
	// The bank goes into index bits 4-7, less the bits the pixel itself supplies: bank 7 at 6 bits
	// a pixel gives 0x70 & ~0x3F = 0x40, and at 8 bits the bank drops out.
	const uint32_t palette_offset = ((attr & 0x0f00) >> 4) & ~mask;
	const bool blend = (attr & 0x4000) != 0;
	const int level = st.video_regs[0x1c] & 0xff;
	const uint32_t row_words = w * bits / 16;   // rows start on word boundaries
	const uint32_t address = (bitmap_addr + row_words * h * tile) & 0x3fffff;
	const uint16_t *gfx = host_words(f.space, address, row_words * h);

	for (uint32_t y = 0; y < h; y++)
	{
		// The source address comes from y alone, so skipped lines need no reading.
		const uint32_t yy = ((y ^ yflip) + yoff) & 0x1ff;
		if (yy >= 240)
			continue;
		// Signed, and chosen by the screen line rather than the tile's row.
		const uint32_t shift = rowscroll ? uint32_t(int32_t(int16_t(st.rowscroll[yy]))) : 0;
		uint32_t at = address + y * row_words;
		uint32_t nbits = 0, bitbuf = 0;
		uint8_t *line = &st.screen[yy * 320 * 3];
		for (uint32_t x = 0; x < w; x++)
		{
			// the next pixel: words byte-swapped, read from the top bit
			if (nbits < bits)
			{
				// Fetched before the visibility test below, so that clipped pixels still advance
				// the stream. At 6 bits a pixel, one word gives two pixels and leaves 4 bits, and
				// the next load brings the count to 20.
				const uint16_t b = gfx != nullptr ? gfx[at - address] : word_at(f.space, at);
				at++;
				bitbuf = (bitbuf << 16) | uint32_t(uint16_t((b << 8) | (b >> 8)));
				nbits += 16;
			}
			nbits -= bits;
			const uint32_t index = ((bitbuf >> nbits) & mask) | palette_offset;
			// The flip picks the column, then position and line scroll wrap at 512: column 0 at x
			// 10 with a shift of 20 lands on 502, off the screen.
			const uint32_t xx = ((((x ^ xflip) + xoff) & 0x1ff) - shift) & 0x1ff;
			if (xx >= 320 || f.pal.clear[index])
				continue;
			uint8_t *p = line + xx * 3;
			const uint8_t *rgb = f.pal.rgb[index];
			if (!blend)
			{
				p[0] = rgb[0];
				p[1] = rgb[1];
				p[2] = rgb[2];
			}
			else
				for (int i = 0; i < 3; i++)
					p[i] = uint8_t((int(rgb[i]) * level + int(p[i]) * (64 - level)) / 64);
		}
	}
}

// A page covers 512 x 256 pixels, whatever its tile size. Its six registers are x and y scroll,
// attributes, control, tile map and attribute map; control bit 3 enables it and attribute bits
// 12-13 give its depth.
void blit_page(const frame &f, int depth, uint32_t bitmap_addr, const uint16_t *regs)
{
	address_space *space = f.space;
	const uint32_t x0 = regs[0], y0 = regs[1], attr = regs[2], ctrl = regs[3];
	const uint32_t tilemap = regs[4], palette_map = regs[5];
	if (!(ctrl & 0x08) || ((attr & 0x3000) >> 12) != uint32_t(depth))
		return;
	const uint32_t h = 8u << ((attr >> 6) & 3);
	const uint32_t w = 8u << ((attr >> 4) & 3);
	const uint32_t rows = 256 / h, columns = 512 / w;
	for (uint32_t y = 0; y < rows; y++)
		for (uint32_t x = 0; x < columns; x++)
		{
			const uint16_t tile = word_at(space, tilemap + x + columns * y);
			// Tile 0 is a hole that shows what was drawn before.
			if (tile == 0)
				continue;
			uint32_t tileattr = attr;
			const uint16_t attr_word = word_at(space, palette_map + x + columns * y);
			if ((ctrl & 2) == 0)
			{
				const uint32_t b = (x & 1) ? uint32_t(attr_word >> 8) : uint32_t(attr_word & 0xff);
				// Control bit 1 clear gives each tile its own flips and palette bank, from the low
				// byte in even columns and the high byte in odd ones. A byte of 56 hex sets
				// attribute bits 0x704: x flip and bank 7.
				tileattr = (attr & ~0x0f0cu) | (((b >> 4) & 3) << 2) | (((b >> 6) & 1) << 8) | (((b >> 1) & 7) << 9);
			}
			const uint32_t xx = (w * x - x0) & 0x1ff;
			// The offset of 16 lets a tile start up to 16 lines above the screen: with y0 = 4, row
			// 0 comes out at -4, which blit wraps to 508.
			const uint32_t yy = ((16 - y0 + h * y) & 0xff) - 16;
			blit(f, xx, yy, tileattr, ctrl, bitmap_addr, tile);
		}
}

// Each entry is four words: tile, x, y and attributes. The list is walked again for each depth,
// and within a depth a higher entry covers a lower one.
void blit_sprites(const frame &f, int depth)
{
	address_space *space = f.space;
	vii_state &st = f.st;
	if (!(st.video_regs[0x42] & 1))
		return;
	for (uint32_t n = 0; n < 256; n++)
	{
		const uint32_t base = 0x2c00 + 4 * n;
		const uint16_t tile = word_at(space, base);
		if (tile == 0)
			continue;
		const uint16_t attr = word_at(space, base + 3);
		if (((attr & 0x3000) >> 12) != uint32_t(depth))
			continue;
		uint32_t x = word_at(space, base + 1), y = word_at(space, base + 2);
		const uint32_t h = 8u << ((attr >> 6) & 3);
		const uint32_t w = 8u << ((attr >> 4) & 3);
		if (st.centered_coordinates)
		{
			// Here the origin is (160, 128) with y pointing up, and coordinates mark the sprite's
			// middle: a 16 x 16 sprite at 0, 0 starts at 152, 120.
			x = 160 + x - w / 2;
			y = 128 - y - h / 2;
		}
		// A control word of 0 keeps line scroll away from sprites.
		blit(f, x & 0x1ff, y & 0x1ff, attr, 0, st.video_regs[0x22] * 64u, tile);
	}
}

} // anonymous namespace

uint32_t vii_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	vii_state &st = vii_get_state(machine);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// Uncovered pixels stay black, and blending starts from black rather than from the last frame.
	std::memset(st.screen, 0, sizeof(st.screen));
	palette_cache pal;
	for (int i = 0; i < 256; i++)
	{
		const uint16_t c = st.palette[i];
		pal.rgb[i][0] = expand5((c >> 10) & 0x1f);
		pal.rgb[i][1] = expand5((c >> 5) & 0x1f);
		pal.rgb[i][2] = expand5(c & 0x1f);
		pal.clear[i] = (c & 0x8000) != 0;
	}
	const frame f = { space, st, pal };
	for (int depth = 0; depth < 4; depth++)
	{
		blit_page(f, depth, st.video_regs[0x20] * 64u, &st.video_regs[0x10]);
		blit_page(f, depth, st.video_regs[0x21] * 64u, &st.video_regs[0x16]);
		blit_sprites(f, depth);
	}
	for (int y = 0; y < 240; y++)
	{
		uint32_t *row = bitmap_addr32(bitmap, y, 0);
		const uint8_t *p = &st.screen[y * 320 * 3];
		for (int x = 0; x < 320; x++, p += 3)
			row[x] = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
	}
	return 0;
}

// The switch only chooses a log message; the value comes from the register file, with the offset
// folded to 256 entries.
uint16_t vii_video_r(address_space *space, offs_t offset, uint16_t)
{
	vii_state &st = vii_get_state(space->machine);
	switch (offset)
	{
		case 0x62:
			vii_register_log(space->machine, 0, VII_SAID_VIDEO_R, offset, "vii_video_r: Video IRQ Enable: %04x\n",
			                 unsigned(st.video_regs[0x62]));
			break;
		case 0x63:
			vii_register_log(space->machine, 0, VII_SAID_VIDEO_R, offset, "vii_video_r: Video IRQ Status: %04x\n",
			                 unsigned(st.video_regs[0x63]));
			break;
		default:
			vii_register_log(space->machine, 0, VII_SAID_VIDEO_R, offset, "vii_video_r: Unknown register %04x = %04x\n",
			                 unsigned(0x2800 + offset), unsigned(st.video_regs[offset & 0xff]));
			break;
	}
	return st.video_regs[offset & 0xff];
}

void vii_video_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	running_machine *machine = space->machine;
	vii_state &st = vii_get_state(machine);
	uint16_t &reg = st.video_regs[offset & 0xff];
	switch (offset)
	{
		case 0x62:
			vii_register_log(machine, 0, VII_SAID_VIDEO_W, offset, "vii_video_w: Video IRQ Enable = %04x (%04x)\n",
			                 unsigned(data), unsigned(mem_mask));
			reg = uint16_t((data & mem_mask) | (reg & ~mem_mask));
			break;
		case 0x63:
			vii_register_log(machine, 0, VII_SAID_VIDEO_W, offset, "vii_video_w: Video IRQ Acknowledge = %04x (%04x)\n",
			                 unsigned(data), unsigned(mem_mask));
			// Writing a 1 clears that status bit, and the interrupt line drops once no bit is
			// left: status 3 acknowledged with 1 leaves 2 and the line as it was.
			reg = uint16_t(reg & ~data);
			if (reg == 0)
				vii_set_irq(machine, UNSP_IRQ0_LINE, false);
			break;
		case 0x70:
			vii_register_log(machine, 0, VII_SAID_VIDEO_W, offset, "vii_video_w: Video DMA Source = %04x (%04x)\n",
			                 unsigned(data), unsigned(mem_mask));
			reg = uint16_t((data & mem_mask) | (reg & ~mem_mask));
			break;
		case 0x71:
			vii_register_log(machine, 0, VII_SAID_VIDEO_W, offset, "vii_video_w: Video DMA Dest = %04x (%04x)\n",
			                 unsigned(data), unsigned(mem_mask));
			reg = uint16_t((data & mem_mask) | (reg & ~mem_mask));
			break;
		case 0x72:
		{
			vii_register_log(machine, 0, VII_SAID_VIDEO_W, offset, "vii_video_w: Video DMA Length = %04x (%04x)\n",
			                 unsigned(data), unsigned(mem_mask));
			// Writing the length runs the whole copy at once, so source and destination must be
			// set first. The destination counts from 0x2C00, where blit_sprites reads its list.
			// The register is then set to 0.
			const uint32_t src = st.video_regs[0x70], dst = st.video_regs[0x71] + 0x2c00u;
			for (uint32_t i = 0; i < data; i++)
				memory_write_word_16be(space, offs_t((dst + i) & 0x3fffff) << 1, word_at(space, src + i));
			reg = 0;
			break;
		}
		default:
			vii_register_log(machine, 0, VII_SAID_VIDEO_W, offset, "vii_video_w: Unknown register %04x = %04x (%04x)\n",
			                 unsigned(0x2800 + offset), unsigned(data), unsigned(mem_mask));
			reg = uint16_t((data & mem_mask) | (reg & ~mem_mask));
			break;
	}
}
