// pc_vga.cpp - the PC VGA.
//
// Video memory keeps the four planes interleaved: plane p of plane address a
// is byte 4a + p, so that chain-4 addressing and a linear frame buffer see
// memory byte for byte and the planar paths work four bytes at a time.
#include "pc_vga.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int MAX_SEQ = 0x20, MAX_GC = 0x20, MAX_CRTC = 0x40;

struct vga_t
{
	running_machine * machine;
	pc_vga_interface  intf;
	pc_svga_interface svga;
	uint8_t *         vram;
	uint32_t          vram_size;
	uint32_t          bank_xor;   // with a memory bank: the host offset of bus byte k is k ^ bank_xor
	// saved
	uint8_t misc;
	uint8_t seq_index, seq[MAX_SEQ];
	uint8_t gc_index, gc[MAX_GC];
	uint8_t crtc_index, crtc[MAX_CRTC];
	uint8_t attr_index, attr_flipflop, attr[0x20];
	uint8_t dac_mask, dac_read_index, dac_write_index, dac_component, dac_state;
	uint8_t dac[256 * 3];
	uint8_t latch[4];
	uint8_t status_toggle;
	uint8_t frame_count;
	uint8_t mapped_window;   // the GC 6 memory map last given to the mapping routine, 0xFF none
};

vga_t *vga;

void release_vga(running_machine *machine)
{
	if (vga != nullptr && vga->machine == machine)
		vga = nullptr;
}

vga_t *get_vga()
{
	if (vga == nullptr)
		fatal_error("pc_vga: the VGA was not created (pc_vga_init)\n");
	return vga;
}

void window(const vga_t *v, offs_t *begin, offs_t *end)
{
	switch ((v->gc[6] >> 2) & 3)
	{
		case 0: *begin = 0xa0000; *end = 0xbffff; break;
		case 1: *begin = 0xa0000; *end = 0xaffff; break;
		case 2: *begin = 0xb0000; *end = 0xb7fff; break;
		default: *begin = 0xb8000; *end = 0xbffff; break;
	}
}

void map_memory(vga_t *v)
{
	const uint8_t map = (v->gc[6] >> 2) & 3;
	if (map == v->mapped_window)
		return;
	v->mapped_window = map;
	if (v->intf.map_vga_memory != nullptr)
	{
		offs_t begin, end;
		window(v, &begin, &end);
		v->intf.map_vga_memory(v->machine, begin, end);
	}
	if (v->intf.vga_memory_bank != nullptr)
	{
		offs_t begin, end;
		window(v, &begin, &end);
		memory_set_bankptr(v->machine, v->intf.vga_memory_bank, v->vram + (begin - 0xa0000));
	}
}

void set_dac_color(vga_t *v, int index)
{
	const uint8_t *c = &v->dac[index * 3];
	auto expand = [](uint8_t x) { return uint32_t(((x & 0x3f) << 2) | ((x & 0x3f) >> 4)); };
	if (v->machine->palette != nullptr)
		palette_set_entry_color(v->machine->palette, uint32_t(index),
		                        0xff000000 | (expand(c[0]) << 16) | (expand(c[1]) << 8) | expand(c[2]));
}

bool colour_ports(const vga_t *v) { return (v->misc & 1) != 0; }

uint8_t input_status_1(vga_t *v)
{
	v->attr_flipflop = 0;
	v->status_toggle ^= 1;
	running_device *screen = v->machine->primary_screen;
	const bool vblank = screen != nullptr && video_screen_get_vblank(screen);
	return uint8_t((vblank ? 0x09 : 0) | v->status_toggle);
}

// Plane selection and the plane address of a CPU access in the window.
uint32_t plane_address(const vga_t *v, offs_t offset, int *plane)
{
	if (v->seq[4] & 0x08)   // chain 4
	{
		*plane = int(offset & 3);
		return offset >> 2;
	}
	if (!(v->seq[4] & 0x04))   // odd/even
	{
		*plane = int(offset & 1);
		return offset & ~1u;
	}
	*plane = -1;
	return offset;
}

uint8_t memory_read(vga_t *v, offs_t offset)
{
	offs_t begin, end;
	window(v, &begin, &end);
	const offs_t address = offset + 0xa0000;
	if (address < begin || address > end)
		return 0xff;
	int plane;
	const uint32_t a = plane_address(v, address - begin, &plane);
	if (4 * uint64_t(a) + 3 >= v->vram_size)
		return 0xff;
	uint8_t *cell = &v->vram[4 * a];
	if (plane >= 0)
		return cell[plane];
	std::memcpy(v->latch, cell, 4);
	if (v->gc[5] & 0x08)   // read mode 1: colour compare
	{
		uint8_t result = 0xff;
		for (int p = 0; p < 4; p++)
			if (v->gc[7] & (1 << p))
				result &= uint8_t(~(cell[p] ^ ((v->gc[2] & (1 << p)) ? 0xff : 0x00)));
		return result;
	}
	return cell[v->gc[4] & 3];
}

uint8_t alu(const vga_t *v, uint8_t value, uint8_t latch)
{
	switch ((v->gc[3] >> 3) & 3)
	{
		case 1: return value & latch;
		case 2: return value | latch;
		case 3: return value ^ latch;
	}
	return value;
}

void memory_write(vga_t *v, offs_t offset, uint8_t data)
{
	offs_t begin, end;
	window(v, &begin, &end);
	const offs_t address = offset + 0xa0000;
	if (address < begin || address > end)
		return;
	int plane;
	const uint32_t a = plane_address(v, address - begin, &plane);
	if (4 * uint64_t(a) + 3 >= v->vram_size)
		return;
	uint8_t *cell = &v->vram[4 * a];
	const uint8_t map_mask = v->seq[2] & 0x0f;
	if (plane >= 0)
	{
		if (map_mask & (1 << plane))
			cell[plane] = data;
		return;
	}
	const int rotate = v->gc[3] & 7;
	const uint8_t rotated = uint8_t((data >> rotate) | (data << ((8 - rotate) & 7)));
	uint8_t bit_mask = v->gc[8];
	for (int p = 0; p < 4; p++)
	{
		if (!(map_mask & (1 << p)))
			continue;
		const uint8_t set_reset = (v->gc[0] & (1 << p)) ? 0xff : 0x00;
		uint8_t value;
		switch (v->gc[5] & 3)
		{
			case 0:
				value = (v->gc[1] & (1 << p)) ? set_reset : rotated;
				value = uint8_t((alu(v, value, v->latch[p]) & bit_mask) | (v->latch[p] & ~bit_mask));
				break;
			case 1:
				value = v->latch[p];
				break;
			case 2:
				value = (data & (1 << p)) ? 0xff : 0x00;
				value = uint8_t((alu(v, value, v->latch[p]) & bit_mask) | (v->latch[p] & ~bit_mask));
				break;
			default:
			{
				const uint8_t mask = rotated & bit_mask;
				value = uint8_t((set_reset & mask) | (v->latch[p] & ~mask));
				break;
			}
		}
		cell[p] = value;
	}
}

uint8_t port_read(vga_t *v, offs_t port)
{
	const bool colour = colour_ports(v);
	switch (port)
	{
		case 0x3b4: case 0x3d4:
			return (port == 0x3d4) == colour ? v->crtc_index : 0xff;
		case 0x3b5: case 0x3d5:
			if ((port == 0x3d5) != colour)
				return 0xff;
			return v->crtc_index < MAX_CRTC ? v->crtc[v->crtc_index] : 0xff;
		case 0x3ba: case 0x3da:
			return (port == 0x3da) == colour ? input_status_1(v) : 0xff;
		case 0x3c0: return v->attr_index;
		case 0x3c1: return v->attr[v->attr_index & 0x1f];
		case 0x3c2:
		{
			uint8_t value = 0;
			if (v->intf.read_dipswitch != nullptr)
			{
				address_space *space = nullptr;
				if (v->machine->firstcpu != nullptr)
					space = device_get_space(v->machine->firstcpu, v->intf.port_addressspace);
				if (v->intf.read_dipswitch(space, 0) & (0x01 << ((v->misc >> 2) & 3)))
					value |= 0x10;
			}
			return value;
		}
		case 0x3c4: return v->seq_index;
		case 0x3c5: return v->seq_index < MAX_SEQ ? v->seq[v->seq_index] : 0xff;
		case 0x3c6: return v->dac_mask;
		case 0x3c7: return v->dac_state;
		case 0x3c8: return v->dac_write_index;
		case 0x3c9:
		{
			const uint8_t value = v->dac[v->dac_read_index * 3 + v->dac_component];
			if (++v->dac_component == 3)
			{
				v->dac_component = 0;
				v->dac_read_index++;
			}
			return value;
		}
		case 0x3cc: return v->misc;
		case 0x3ce: return v->gc_index;
		case 0x3cf: return v->gc_index < MAX_GC ? v->gc[v->gc_index] : 0xff;
	}
	return 0xff;
}

void port_write(vga_t *v, offs_t port, uint8_t data)
{
	const bool colour = colour_ports(v);
	switch (port)
	{
		case 0x3b4: case 0x3d4:
			if ((port == 0x3d4) == colour)
				v->crtc_index = data;
			break;
		case 0x3b5: case 0x3d5:
			if ((port == 0x3d5) != colour || v->crtc_index >= v->svga.crtc_regcount)
				break;
			// CR11 bit 7 protects CR0-CR7 but for CR7 bit 4
			if ((v->crtc[0x11] & 0x80) && v->crtc_index <= 7)
			{
				if (v->crtc_index == 7)
					v->crtc[7] = uint8_t((v->crtc[7] & ~0x10) | (data & 0x10));
				break;
			}
			v->crtc[v->crtc_index] = data;
			break;
		case 0x3c0:
			if (!v->attr_flipflop)
				v->attr_index = data & 0x3f;
			else if ((v->attr_index & 0x1f) < 0x15)
				v->attr[v->attr_index & 0x1f] = data;
			v->attr_flipflop ^= 1;
			break;
		case 0x3c2: v->misc = data; break;
		case 0x3c4: v->seq_index = data; break;
		case 0x3c5:
			if (v->seq_index < v->svga.seq_regcount)
				v->seq[v->seq_index] = data;
			break;
		case 0x3c6: v->dac_mask = data; break;
		case 0x3c7: v->dac_read_index = data; v->dac_component = 0; v->dac_state = 0x00; break;
		case 0x3c8: v->dac_write_index = data; v->dac_component = 0; v->dac_state = 0x03; break;
		case 0x3c9:
			v->dac[v->dac_write_index * 3 + v->dac_component] = data & 0x3f;
			if (++v->dac_component == 3)
			{
				v->dac_component = 0;
				set_dac_color(v, v->dac_write_index);
				v->dac_write_index++;
			}
			break;
		case 0x3ce: v->gc_index = data; break;
		case 0x3cf:
			if (v->gc_index < v->svga.gc_regcount)
			{
				v->gc[v->gc_index] = data;
				if (v->gc_index == 6)
					map_memory(v);
			}
			break;
	}
}

// The DAC index of attribute colour c (0-15).
uint8_t attribute_colour(const vga_t *v, int c)
{
	uint8_t index = v->attr[c & 0x0f] & 0x3f;
	const uint8_t select = v->attr[0x14];
	if (v->attr[0x10] & 0x80)
		index = uint8_t((index & 0x0f) | ((select & 0x03) << 4));
	return uint8_t((index | ((select & 0x0c) << 4)) & v->dac_mask);
}

struct crt_geometry
{
	int dots;         // dots a character clock
	int chars;        // characters a line shown
	int lines;        // scan lines shown
	int row_lines;    // scan lines a character row (or a pixel row)
	uint32_t start;   // start address
	uint32_t pitch;   // CR13
};

crt_geometry geometry(const vga_t *v)
{
	crt_geometry g;
	g.dots = (v->seq[1] & 0x01) ? 8 : 9;
	g.chars = v->crtc[1] + 1;
	g.lines = (v->crtc[0x12] | ((v->crtc[7] & 0x02) << 7) | ((v->crtc[7] & 0x40) << 3)) + 1;
	g.row_lines = (v->crtc[9] & 0x1f) + 1;
	if (v->crtc[9] & 0x80)
		g.row_lines *= 2;
	g.start = (uint32_t(v->crtc[0x0c]) << 8) | v->crtc[0x0d];
	g.pitch = v->crtc[0x13];
	return g;
}

void draw_text(vga_t *v, bitmap_t *bitmap, const rectangle *clip, const crt_geometry &g)
{
	const int char_height = (v->crtc[9] & 0x1f) + 1;
	const uint8_t map = v->seq[3];
	const uint32_t font_a = ((map >> 5) & 1) | ((map >> 1) & 6);   // attribute bit 3 set
	const uint32_t font_b = ((map >> 4) & 1) | ((map << 1) & 6);
	const uint32_t cursor = (uint32_t(v->crtc[0x0e]) << 8) | v->crtc[0x0f];
	const bool cursor_on = !(v->crtc[0x0a] & 0x20);
	const int cursor_first = v->crtc[0x0a] & 0x1f, cursor_last = v->crtc[0x0b] & 0x1f;
	const bool blink_enabled = (v->attr[0x10] & 0x08) != 0;
	const bool blink_phase = (v->frame_count & 0x10) != 0;
	const bool cursor_phase = (v->frame_count & 0x08) != 0;
	const bool line_graphics = (v->attr[0x10] & 0x04) != 0;
	const int width = g.chars * g.dots;
	const bool linear = v->intf.vga_memory_bank != nullptr;
	offs_t begin, end;
	window(v, &begin, &end);
	const uint32_t text_base = begin - 0xa0000;
	for (int y = std::max(0, clip->min_y); y <= clip->max_y && y < g.lines; y++)
	{
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		const int row = y / char_height, scan = y % char_height;
		for (int col = 0; col < g.chars; col++)
		{
			const uint32_t cell = g.start + uint32_t(row) * g.pitch * 2 + uint32_t(col);
			uint8_t ch = 0, attribute = 0, bits = 0;
			if (linear)
			{
				// the pairs at the window's bytes, the font from the start of memory
				const uint64_t at = uint64_t(text_base) + uint64_t(cell) * 2;
				if (at + 1 < v->vram_size)
				{
					ch = v->vram[at ^ v->bank_xor];
					attribute = v->vram[(at + 1) ^ v->bank_xor];
				}
				const uint32_t font = (attribute & 0x08) ? font_a : font_b;
				const uint64_t glyph = uint64_t(font) * 0x4000 + uint64_t(ch) * 32 + uint64_t(scan);
				bits = glyph < v->vram_size ? v->vram[glyph ^ v->bank_xor] : 0;
			}
			else
			{
				const uint64_t at = uint64_t(cell) * 8;   // plane address 2 x cell, 4 bytes a plane address
				if (at + 1 < v->vram_size)
				{
					ch = v->vram[at];
					attribute = v->vram[at + 1];
				}
				const uint32_t font = (attribute & 0x08) ? font_a : font_b;
				const uint64_t glyph = (uint64_t(font) * 0x4000 + uint64_t(ch) * 32 + uint64_t(scan)) * 4 + 2;
				bits = glyph < v->vram_size ? v->vram[glyph] : 0;
			}
			int fg = attribute & 0x0f, bg = attribute >> 4;
			if (blink_enabled)
			{
				bg &= 7;
				if ((attribute & 0x80) && blink_phase)
					bits = 0;
			}
			if (cursor_on && cell == cursor && scan >= cursor_first && scan <= cursor_last && cursor_phase)
				bits = 0xff;
			const uint16_t fgc = attribute_colour(v, fg), bgc = attribute_colour(v, bg);
			for (int dot = 0; dot < g.dots; dot++)
			{
				const int x = col * g.dots + dot;
				if (x < clip->min_x || x > clip->max_x || x >= width)
					continue;
				bool on;
				if (dot < 8)
					on = (bits >> (7 - dot)) & 1;
				else
					on = line_graphics && ch >= 0xc0 && ch <= 0xdf && (bits & 1);
				dest[x] = on ? fgc : bgc;
			}
		}
	}
}

void draw_planar(vga_t *v, bitmap_t *bitmap, const rectangle *clip, const crt_geometry &g)
{
	const int width = g.chars * 8;
	const uint8_t plane_enable = v->attr[0x12] & 0x0f;
	for (int y = std::max(0, clip->min_y); y <= clip->max_y && y < g.lines; y++)
	{
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		const uint32_t line = g.start + uint32_t(y / g.row_lines) * g.pitch * 2;
		for (int x = std::max(0, clip->min_x); x <= clip->max_x && x < width; x++)
		{
			const uint64_t at = (uint64_t(line) + uint64_t(x >> 3)) * 4;
			int c = 0;
			if (at + 3 < v->vram_size)
				for (int p = 0; p < 4; p++)
					if (plane_enable & (1 << p))
						c |= ((v->vram[at + p] >> (7 - (x & 7))) & 1) << p;
			dest[x] = attribute_colour(v, c);
		}
	}
}

void draw_cga(vga_t *v, bitmap_t *bitmap, const rectangle *clip, const crt_geometry &g)
{
	// two bits a pixel in the even/odd planes, the odd scan rows 8 KB on
	const int width = g.chars * 8;
	for (int y = std::max(0, clip->min_y); y <= clip->max_y && y < g.lines; y++)
	{
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		const int row = y / g.row_lines;
		const uint32_t line = g.start * 2 + uint32_t(row >> 1) * g.pitch * 2 + ((row & 1) ? 0x2000 : 0);
		for (int x = std::max(0, clip->min_x); x <= clip->max_x && x < width; x++)
		{
			const int pixel = x >> 1;   // 320 pixels over the line's dots
			const uint32_t byte = line + uint32_t(pixel >> 2);
			const uint64_t at = uint64_t(byte & ~1u) * 4 + (byte & 1);
			const uint8_t bits = at < v->vram_size ? v->vram[at] : 0;
			dest[x] = attribute_colour(v, (bits >> (6 - 2 * (pixel & 3))) & 3);
		}
	}
}

void draw_256(vga_t *v, bitmap_t *bitmap, const rectangle *clip, const crt_geometry &g)
{
	const int width = g.chars * 8;
	for (int y = std::max(0, clip->min_y); y <= clip->max_y && y < g.lines; y++)
	{
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		const uint64_t line = (uint64_t(g.start) + uint64_t(y / g.row_lines) * g.pitch * 2) * 4;
		for (int x = std::max(0, clip->min_x); x <= clip->max_x && x < width; x++)
		{
			const uint64_t at = (line + uint64_t(x >> 1)) ^ v->bank_xor;
			dest[x] = uint16_t((at < v->vram_size ? v->vram[at] : 0) & v->dac_mask);
		}
	}
}

// Shows width x height of the screen (what fits).
void set_visible(running_device *screen, bitmap_t *bitmap, int width, int height)
{
	width = std::min(width, bitmap->width);
	height = std::min(height, bitmap->height);
	if (screen != nullptr && width > 0 && height > 0)
		video_screen_set_visarea(screen, 0, width - 1, 0, height - 1);
}

} // anonymous namespace

void pc_vga_init(running_machine *machine, const pc_vga_interface *intf, const pc_svga_interface *svga)
{
	if (vga == nullptr || vga->machine != machine)
		add_exit_callback(machine, release_vga);
	vga_t *v = resource_pool_alloc_clear<vga_t>(machine, __FILE__, __LINE__);
	v->machine = machine;
	if (intf != nullptr)
		v->intf = *intf;
	if (svga != nullptr)
		v->svga = *svga;
	else
		v->svga = { 0x40000, 5, 9, 25, nullptr };
	if (v->svga.vram_size < 0x40000)
		v->svga.vram_size = 0x40000;
	v->svga.seq_regcount = std::clamp(v->svga.seq_regcount, 5, MAX_SEQ);
	v->svga.gc_regcount = std::clamp(v->svga.gc_regcount, 9, MAX_GC);
	v->svga.crtc_regcount = std::clamp(v->svga.crtc_regcount, 25, MAX_CRTC);
	v->vram_size = uint32_t(v->svga.vram_size);
	v->vram = resource_pool_alloc_array_clear<uint8_t>(static_cast<resource_pool *>(machine), v->vram_size, __FILE__, __LINE__);
	v->mapped_window = 0xff;
	vga = v;
	pc_vga_reset(machine);

	if (machine->firstcpu != nullptr && v->intf.vga_memory_bank != nullptr)
		if (const address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM))
			if (program->endianness == ENDIANNESS_BIG && program->dbits > 8)
				v->bank_xor = program->dbits / 8 - 1;
	if (machine->firstcpu != nullptr)
		if (address_space *space = device_get_space(machine->firstcpu, v->intf.port_addressspace))
		{
			const offs_t base = v->intf.port_offset;
			// every byte lane of a wider bus reaches the byte ports
			const int lanes = space->dbits > 8 ? (1 << (space->dbits / 8)) - 1 : 0;
			memory_install_handler8(space, base + 0x3b0, base + 0x3df, 0, 0, pc_vga_port_r, "pc_vga_port_r",
			                        pc_vga_port_w, "pc_vga_port_w", lanes);
		}

	const char *m = "pc_vga";
	auto save = [&](const char *name, void *p, int size, int count) {
		state_register_entry(machine, m, nullptr, 0, name, p, size, count, __FILE__, __LINE__);
	};
	save("vram", v->vram, 1, int(v->vram_size));
	save("misc", &v->misc, 1, 1);
	save("seq_index", &v->seq_index, 1, 1);
	save("seq", v->seq, 1, MAX_SEQ);
	save("gc_index", &v->gc_index, 1, 1);
	save("gc", v->gc, 1, MAX_GC);
	save("crtc_index", &v->crtc_index, 1, 1);
	save("crtc", v->crtc, 1, MAX_CRTC);
	save("attr_index", &v->attr_index, 1, 1);
	save("attr_flipflop", &v->attr_flipflop, 1, 1);
	save("attr", v->attr, 1, sizeof(v->attr));
	save("dac_mask", &v->dac_mask, 1, 1);
	save("dac_read_index", &v->dac_read_index, 1, 1);
	save("dac_write_index", &v->dac_write_index, 1, 1);
	save("dac_component", &v->dac_component, 1, 1);
	save("dac_state", &v->dac_state, 1, 1);
	save("dac", v->dac, 1, sizeof(v->dac));
	save("latch", v->latch, 1, 4);
}

void pc_vga_reset(running_machine *)
{
	vga_t *v = get_vga();
	v->misc = 0;
	v->seq_index = v->gc_index = v->crtc_index = v->attr_index = v->attr_flipflop = 0;
	std::memset(v->seq, 0, sizeof(v->seq));
	std::memset(v->gc, 0, sizeof(v->gc));
	std::memset(v->crtc, 0, sizeof(v->crtc));
	std::memset(v->attr, 0, sizeof(v->attr));
	v->seq[2] = 0x0f;
	v->seq[4] = 0x04 | 0x02;   // planar, extended memory
	v->gc[8] = 0xff;
	v->attr[0x12] = 0x0f;
	v->dac_mask = 0xff;
	v->dac_component = 0;
	v->mapped_window = 0xff;
	map_memory(v);
}

uint8_t *pc_vga_memory(running_machine *)
{
	return get_vga()->vram;
}

size_t pc_vga_memory_size(running_machine *)
{
	return get_vga()->vram_size;
}

uint8_t pc_vga_port_r(address_space *, offs_t offset)
{
	return port_read(get_vga(), 0x3b0 + (offset % 0x30));
}

void pc_vga_port_w(address_space *, offs_t offset, uint8_t data)
{
	port_write(get_vga(), 0x3b0 + (offset % 0x30), data);
}

uint8_t pc_vga_memory_r(address_space *, offs_t offset)
{
	return memory_read(get_vga(), offset & 0x1ffff);
}

void pc_vga_memory_w(address_space *, offs_t offset, uint8_t data)
{
	memory_write(get_vga(), offset & 0x1ffff, data);
}

void pc_vga_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 256; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000);
}

void pc_vga_video_start(running_machine *)
{
}

void pc_vga_video_reset(running_machine *machine)
{
	if (vga != nullptr && vga->machine == machine)
		pc_vga_reset(machine);
}

uint32_t pc_vga_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	vga_t *v = get_vga();
	v->frame_count++;
	bitmap_fill_rect(bitmap, cliprect, 0);
	if (v->svga.choosevideomode != nullptr)
	{
		int width = 0, height = 0;
		if (pc_video_update_proc update = v->svga.choosevideomode(v->seq, v->crtc, v->gc, &width, &height))
		{
			set_visible(screen, bitmap, width, height);
			update(v->machine, bitmap, cliprect);
			return 0;
		}
	}
	const crt_geometry g = geometry(v);
	if ((v->seq[1] & 0x20) || !(v->attr_index & 0x20) || g.chars < 2 || g.lines < 2)
		return 0;   // screen off, palette access or no display
	const bool graphics = (v->attr[0x10] & 0x01) != 0;
	const int width = g.chars * (graphics ? 8 : g.dots);
	set_visible(screen, bitmap, width, g.lines);
	if (!graphics)
		draw_text(v, bitmap, cliprect, g);
	else if (v->attr[0x10] & 0x40)
		draw_256(v, bitmap, cliprect, g);
	else if (v->gc[5] & 0x20)
		draw_cga(v, bitmap, cliprect, g);
	else
		draw_planar(v, bitmap, cliprect, g);
	return 0;
}

// clang-format off
MCONFIG_START(pcvideo_vga)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(720, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 719, 0, 479)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_PALETTE_LENGTH(256)
	MCONFIG_PALETTE_INIT(pc_vga_palette_init)
	MCONFIG_VIDEO_START(pc_vga_video_start)
	MCONFIG_VIDEO_RESET(pc_vga_video_reset)
	MCONFIG_VIDEO_UPDATE(pc_vga_video_update)
MCONFIG_END
// clang-format on
