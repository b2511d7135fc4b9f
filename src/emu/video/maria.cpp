// maria.cpp - the Atari 7800's display chip: registers, the per-line
// display-list walk and the eight pixel modes.
#include "emu/video/maria.h"

#include "emu/cpuexec.h"
#include "emu/machine.h"
#include "emu/video/generic.h"

#include <cstring>

namespace {

maria_video_state maria;

uint8_t dma_read(uint32_t address) { return memory_read_byte_8le(maria.space, address & 0xffff); }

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
	return ((maria.holey & 2) && (a & 0x9000) == 0x9000) || ((maria.holey & 1) && (a & 0x8800) == 0x8800);
}

inline void put_pair(uint16_t *row, uint32_t &x, bool skip, int32_t left, int32_t right)
{
	if (!skip || maria.kangaroo)
	{
		row[x] = uint16_t(left);
		row[x + 1] = uint16_t(right);
	}
	x = (x + 2) & (MARIA_LINE_PIXELS - 1);
}

// One graphics byte d in mode with palette p.
void draw_byte(uint16_t *row, uint32_t &x, int mode, int p, uint8_t d)
{
	const int32_t(&P)[8][4] = maria.palette;
	switch (mode)
	{
		case 0:
		case 1:
			for (int j = 0; j < 4; j++)
			{
				const int c = (d >> (6 - 2 * j)) & 3;
				put_pair(row, x, c == 0, P[p][c], P[p][c]);
			}
			break;
		case 2:
			for (int j = 0; j < 4; j++)
			{
				const int hi = (d >> (7 - 2 * j)) & 1, lo = (d >> (6 - 2 * j)) & 1;
				put_pair(row, x, hi == 0 && lo == 0 && (p & 3) == 0, P[p & 4][hi * 2 + ((p >> 1) & 1)],
				         P[p & 4][lo * 2 + (p & 1)]);
			}
			break;
		case 3:
			for (int j = 0; j < 4; j++)
			{
				const int hi = (d >> (7 - 2 * j)) & 1, lo = (d >> (6 - 2 * j)) & 1;
				put_pair(row, x, hi == 0 && lo == 0, P[p][hi * 2], P[p][lo * 2]);
			}
			break;
		case 4:
		case 5:
		{
			const int c0 = (d >> 6) & 3, q0 = ((d >> 2) & 3) | (p & 4);
			const int c1 = (d >> 4) & 3, q1 = (d & 3) | (p & 4);
			put_pair(row, x, c0 == 0, P[q0][c0], P[q0][c0]);
			put_pair(row, x, c1 == 0, P[q1][c1], P[q1][c1]);
			break;
		}
		case 6:
			put_pair(row, x, (d & 0xcc) == 0, P[p][((d >> 7) & 1) * 2 + ((d >> 3) & 1)],
			         P[p][((d >> 6) & 1) * 2 + ((d >> 2) & 1)]);
			put_pair(row, x, (d & 0x33) == 0, P[p][((d >> 5) & 1) * 2 + ((d >> 1) & 1)],
			         P[p][((d >> 4) & 1) * 2 + (d & 1)]);
			break;
		default:
		{
			const int q0 = ((d >> 2) & 3) | (p & 4), q1 = (d & 3) | (p & 4);
			put_pair(row, x, (d & 0xc0) == 0, P[q0][((d >> 7) & 1) * 2], P[q0][((d >> 6) & 1) * 2]);
			put_pair(row, x, (d & 0x30) == 0, P[q1][((d >> 5) & 1) * 2], P[q1][((d >> 4) & 1) * 2]);
			break;
		}
	}
}

void draw_graphics(uint16_t *row, uint32_t a, uint32_t &x, int mode, int p)
{
	if (holey_skip(a))
		return;
	draw_byte(row, x, mode, p, dma_read(a));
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
			for (auto &p : maria.palette)
				p[0] = data;
			break;
		case 0x04:
			maria.wsync = true;
			cpu_wait_for_trigger(maria.cpu, MARIA_WSYNC_TRIGGER);
			break;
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
			maria.write_mode = (b1 & 0x80) ? 4 : 0;
			indirect = (b1 & 0x20) != 0;
			p = b3 >> 5;
			width = b3 & 0x1f;
			position = dma_read(h + 4);
			h += 5;
		}
		const int bytes = (~width & 0x1f) + 1;
		const int mode = maria.write_mode | maria.rm;
		const uint32_t page = maria.offset << 8;
		uint32_t x = uint32_t(position) * 2;
		for (int i = 0; i < bytes; i++)
		{
			if (!indirect)
				draw_graphics(row, graphics + i + page, x, mode, p);
			else
			{
				const uint32_t a = maria.charbase + dma_read(graphics + i) + page;
				draw_graphics(row, a, x, mode, p);
				if (maria.cwidth)
					draw_graphics(row, a + 1, x, mode, p);
			}
		}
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
