// maria.cpp - the Atari 7800's display chip: registers, the per-line
// display-list walk and the eight pixel modes.
#include "emu/video/maria.h"

#include "emu/cpuexec.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/video/generic.h"

#include <cstring>

namespace {

maria_video_state maria;

// Sums of a base, a page and an index can pass 0xFFFF; the mask wraps them, so 0xFF00 + 0x0F00
// reads 0x0E00.
uint8_t dma_read(uint32_t address) { return memory_read_byte_8le(maria.space, address & 0xffff); }

// Leaves dll on the entry it read; maria_line adds the 3 before loading the next. The offset
// counts down, so a first byte of 0x87 asks for an interrupt and a zone of eight lines, 7 to 0.
void load_dll_entry()
{
	const uint8_t b0 = dma_read(maria.dll);
	maria.dl = uint32_t(dma_read(maria.dll + 1)) << 8 | dma_read(maria.dll + 2);
	maria.offset = b0 & 0x0f;
	maria.holey = (b0 >> 5) & 3;
	maria.nmi = b0 & 0x80;
}

bool holey_skip(uint32_t a)
{
	// Bit 1 makes holes where A15 and A12 are both set, bit 0 where A15 and A11 are: 0x9000 is a
	// hole for the first, 0xA000 for neither.
	return ((maria.holey & 2) && (a & 0x9000) == 0x9000) || ((maria.holey & 1) && (a & 0x8800) == 0x8800);
}

// Writes pair L, R at x unless it is transparent (skip and no kangaroo).
DRUX_ALWAYS_INLINE inline void put_pair(uint16_t *row, uint32_t &x, bool skip, bool kangaroo, int32_t left, int32_t right)
{
	if (!skip || kangaroo)
	{
		row[x] = uint16_t(left);
		row[x + 1] = uint16_t(right);
	}
	// x starts even and moves by 2, so x + 1 stays inside the 512-pixel row after the wrap too.
	x = (x + 2) & (MARIA_LINE_PIXELS - 1);
}

inline int bit(uint8_t d, int n) { return (d >> n) & 1; }

// The fetched bytes of one object in one mode with palette p.
template<int MODE>
void draw_bytes(uint16_t *row, uint32_t x, int p, const uint8_t *bytes, int count)
{
	const int32_t(&P)[8][4] = maria.palette;
	const bool k = maria.kangaroo != 0;
	for (int n = 0; n < count; n++)
	{
		const uint8_t d = bytes[n];
		if constexpr (MODE == 0)   // 160A
			for (int j = 0; j < 4; j++)
			{
				// The leftmost pixel is in the top bits: 0x1B gives colours 0, 1, 2, 3, each two
				// pixels wide.
				const int c = (d >> (6 - 2 * j)) & 3;
				put_pair(row, x, c == 0, k, P[p][c], P[p][c]);
			}
		else if constexpr (MODE == 2)   // 320B
			for (int j = 0; j < 4; j++)
			{
				// The palette's low bits supply the low colour bits. With p = 5 and top bits 10
				// the pair is colours 2 and 1 of palette 4.
				const int hi = bit(d, 7 - 2 * j), lo = bit(d, 6 - 2 * j);
				put_pair(row, x, hi == 0 && lo == 0 && (p & 3) == 0, k, P[p & 4][hi * 2 + ((p >> 1) & 1)],
				         P[p & 4][lo * 2 + (p & 1)]);
			}
		else if constexpr (MODE == 3)   // 320A
			for (int j = 0; j < 4; j++)
			{
				// A pair with one bit set is written whole, its other pixel in colour 0, the
				// background.
				const int hi = bit(d, 7 - 2 * j), lo = bit(d, 6 - 2 * j);
				put_pair(row, x, hi == 0 && lo == 0, k, P[p][hi * 2], P[p][lo * 2]);
			}
		else if constexpr (MODE == 4)   // 160B
		{
			// The high nibble holds two colours, the low nibble their palettes: 0x9E with p = 4
			// draws colour 2 of palette 7, then colour 1 of palette 6.
			const int c0 = (d >> 6) & 3, q0 = ((d >> 2) & 3) | (p & 4);
			const int c1 = (d >> 4) & 3, q1 = (d & 3) | (p & 4);
			put_pair(row, x, c0 == 0, k, P[q0][c0], P[q0][c0]);
			put_pair(row, x, c1 == 0, k, P[q1][c1], P[q1][c1]);
		}
		else if constexpr (MODE == 6)   // 320D
		{
			// Each mask covers just the four data bits its pair is built from.
			put_pair(row, x, (d & 0xcc) == 0, k, P[p][bit(d, 7) * 2 + bit(d, 3)], P[p][bit(d, 6) * 2 + bit(d, 2)]);
			put_pair(row, x, (d & 0x33) == 0, k, P[p][bit(d, 5) * 2 + bit(d, 1)], P[p][bit(d, 4) * 2 + bit(d, 0)]);
		}
		else   // 320C
		{
			const int q0 = ((d >> 2) & 3) | (p & 4), q1 = (d & 3) | (p & 4);
			put_pair(row, x, (d & 0xc0) == 0, k, P[q0][bit(d, 7) * 2], P[q0][bit(d, 6) * 2]);
			put_pair(row, x, (d & 0x30) == 0, k, P[q1][bit(d, 5) * 2], P[q1][bit(d, 4) * 2]);
		}
	}
}

void draw_object(uint16_t *row, uint32_t x, int mode, int p, const uint8_t *bytes, int count)
{
	switch (mode)
	{
		case 0:
		case 1: draw_bytes<0>(row, x, p, bytes, count); break;
		case 2: draw_bytes<2>(row, x, p, bytes, count); break;
		case 3: draw_bytes<3>(row, x, p, bytes, count); break;
		case 4:
		case 5: draw_bytes<4>(row, x, p, bytes, count); break;
		case 6: draw_bytes<6>(row, x, p, bytes, count); break;
		default: draw_bytes<7>(row, x, p, bytes, count); break;
	}
}

// The byte at a unless holey DMA skips it; the count of bytes kept.
inline void fetch(uint8_t *bytes, int &count, uint32_t a)
{
	// A skipped byte leaves no gap: the bytes after it are drawn further left.
	if (!holey_skip(a))
		bytes[count++] = dma_read(a);
}

// A direct object's bytes straight from host memory when both ends of it
// are memory at the same distance; false when it must go byte by byte.
bool fetch_direct_span(uint8_t *bytes, uint32_t start, int count)
{
	const uint32_t end = start + uint32_t(count) - 1;
	// An object that wraps past 0xFFFF, or a zone with holes, needs its addresses handled one by
	// one.
	if (end > 0xffff || maria.holey != 0)
		return false;
	const uint8_t *first = static_cast<const uint8_t *>(memory_get_read_ptr(maria.space, start));
	const uint8_t *last = static_cast<const uint8_t *>(memory_get_read_ptr(maria.space, end));
	if (first == nullptr || last != first + (end - start))
		return false;
	std::memcpy(bytes, first, size_t(count));
	return true;
}

} // namespace

maria_video_state *maria_get_state() { return &maria; }

void maria_init(running_machine *machine, running_device *cpu, uint8_t *registers, int32_t lines)
{
	maria.machine = machine;
	maria.cpu = cpu;
	maria.space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	maria.registers = registers;
	maria.lines = lines;
}

uint8_t maria_r(address_space *, offs_t offset)
{
	offset &= 0x1f;
	if (offset == 0x08)
		return maria.mstat;
	logerror("undefined MARIA read %x\n", unsigned(offset));
	return maria.registers[offset];
}

void maria_w(address_space *, offs_t offset, uint8_t data)
{
	offset &= 0x1f;
	maria.registers[offset] = data;
	switch (offset)
	{
		case 0x00:
			maria.backcolor = data;
			// Colour 0 of every palette is the background, so the drawing can look it up like
			// another colour.
			for (auto &p : maria.palette)
				p[0] = data;
			break;
		case 0x04:
			maria.wsync = true;
			cpu_wait_for_trigger(maria.cpu, MARIA_WSYNC_TRIGGER);
			break;
		// These must not reach the default case, which would overwrite a palette's copy of the
		// background colour.
		case 0x08:
		case 0x0c:
		case 0x10:
		case 0x18: break;
		case 0x14: maria.charbase = uint32_t(data) << 8; break;
		case 0x1c:
			if ((data & 0x60) == 0x40)
				maria.dmaon = true;
			else
				maria.dmaon = maria.dodma = false;
			maria.cwidth = (data >> 4) & 1;
			maria.kangaroo = (data >> 2) & 1;
			maria.rm = data & 3;
			break;
		default: maria.palette[offset >> 2][offset & 3] = data; break;
	}
}

void maria_draw_line(uint16_t *row)
{
	for (int i = 0; i < 320; i++)
		row[i] = uint16_t(maria.backcolor);
	uint32_t h = maria.dl;
	// The limit ends the walk of a list that has no end mark.
	for (int n = 0; n < MARIA_MAX_HEADERS; n++)
	{
		const uint8_t b1 = dma_read(h + 1);
		if ((b1 & 0x5f) == 0)
			break;
		uint32_t graphics;
		int width, p, position;
		bool indirect = false;
		if (b1 & 0x1f)
		{
			graphics = uint32_t(dma_read(h + 2)) << 8 | dma_read(h);
			p = b1 >> 5;
			width = b1 & 0x1f;
			position = dma_read(h + 3);
			h += 4;
		}
		else
		{
			const uint8_t b3 = dma_read(h + 3);
			graphics = uint32_t(dma_read(h + 2)) << 8 | dma_read(h);
			// The write mode stays in force for the four-byte headers that follow, on later lines
			// too.
			maria.write_mode = (b1 & 0x80) ? 4 : 0;
			indirect = (b1 & 0x20) != 0;
			p = b3 >> 5;
			width = b3 & 0x1f;
			position = dma_read(h + 4);
			h += 5;
		}
		// The width is a five-bit negative number: 0x1F is 1 byte, 0x1C is 4 and 0 is 32.
		const int width_bytes = (~width & 0x1f) + 1;
		const uint32_t page = maria.offset << 8;
		// Room for 32 characters of two bytes each.
		uint8_t bytes[64];
		int count = 0;
		if (!indirect)
		{
			if (fetch_direct_span(bytes, (graphics + page) & 0xffff, width_bytes))
				count = width_bytes;
			else
				for (int i = 0; i < width_bytes; i++)
					fetch(bytes, count, graphics + i + page);
		}
		else
			for (int i = 0; i < width_bytes; i++)
			{
				// a hole at the character's address drops both of its bytes
				const uint32_t a = maria.charbase + dma_read(graphics + i) + page;
				if (holey_skip(a))
					continue;
				bytes[count++] = dma_read(a);
				if (maria.cwidth)
					bytes[count++] = dma_read(a + 1);
			}
		draw_object(row, uint32_t(position) * 2, maria.write_mode | maria.rm, p, bytes, count);
	}
}

void maria_line(running_device *cpu)
{
	maria.scanline++;
	const int32_t line = maria.scanline % (maria.lines + 1);
	if (maria.wsync)
	{
		scheduler_signal_trigger(cpu->machine, MARIA_WSYNC_TRIGGER);
		maria.wsync = false;
	}
	if (line == 16)
	{
		maria.mstat = 0;
		maria.dodma = maria.dmaon || maria.dodma;
		if (maria.dodma)
		{
			maria.dll = uint32_t(maria.registers[0x0c]) << 8 | maria.registers[0x10];
			load_dll_entry();
		}
	}
	if (line == maria.lines - 4)
	{
		maria.mstat = 0x80;
		maria.dodma = false;
	}
	if (line >= 16 && maria.dodma)
	{
		bitmap_t *bitmap = cpu->machine->generic.tmpbitmap;
		if (maria.scanline < maria.lines - 4 && bitmap != nullptr && maria.scanline < bitmap->height)
			maria_draw_line(bitmap_addr16(bitmap, maria.scanline, 0));
		// The zone's last line is done, so the next three-byte entry takes over.
		if (maria.offset == 0)
		{
			maria.dll += 3;
			load_dll_entry();
		}
		else
			maria.offset--;
	}
	if (maria.nmi)
	{
		// Cleared before the pulse, so an entry interrupts once.
		maria.nmi = 0;
		cpu_queue_input_line(cpu, NMI_LINE, PULSE_LINE);
	}
}

void maria_video_start(running_machine *machine)
{
	video_start_generic_tmpbitmap(machine);
	running_machine *m = maria.machine;
	running_device *cpu = maria.cpu;
	address_space *space = maria.space;
	uint8_t *registers = maria.registers;
	const int32_t lines = maria.lines;
	// Clears everything except what maria_init was given, which is saved above and put back below.
	maria = maria_video_state();
	maria.machine = m;
	maria.cpu = cpu;
	maria.space = space;
	maria.registers = registers;
	maria.lines = lines;
	maria.mstat = 0x80;
}

uint32_t maria_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	maria.scanline = 0;
	return video_update_generic_tmpbitmap(screen, bitmap, cliprect);
}
