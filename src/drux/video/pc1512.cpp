// pc1512.cpp - the Amstrad PC1512's video on the CGA's state and renderers.
//
// The planar row spreads each plane byte into the eight 16-bit pixel lanes
// of the CGA's lane-mask table and keeps that plane's bit of every lane: a
// cell is eight table reads and two 64-bit stores, no branch per pixel.
#include "drux/video/pc1512.h"

#include "drux/video/pc_cga.h"
#include "drux/video/pc_video.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/video/mc6845.h"
#include "lib/util/bitmap.h"

#include <cstring>

namespace {

// Port writes split between this state and the shared CGA state: the plane masks and write-once
// flags live here, the mode, colour select and row renderer there. A mode write picks the renderer
// that the CRTC update uses for its rows, and also decides whether CPU writes reach one plane or
// several. CPU reads go through a bank pointer that the mode and plane-select ports move. Video
// start has to run first, since it allocates the RAM and sets the initial mask.
pc1512_state pc1512;

// The registers that take their first write only: horizontal total, sync
// position and widths, vertical total and adjust, vertical sync position,
// interlace mode.
constexpr bool make_writeonce(unsigned r)
{
	return r == 0 || r == 2 || r == 3 || r == 4 || r == 5 || r == 7 || r == 8;
}

// Plane n occupies 16 KB from n * 0x4000 in the 64 KB block; the row renderer ORs in the same
// offsets.
constexpr uint32_t plane_offset[4] = { 0x0000, 0x4000, 0x8000, 0xc000 };

uint8_t *videoram(running_machine *machine)
{
	return static_cast<uint8_t *>(machine->generic.videoram);
}

// Bits 1 and 4 together turn on plane addressing. This is wider than the renderer test in mode_w:
// 0x12 passes here, but without bit 3 it still gets a CGA renderer.
bool planar(uint8_t mode_control)
{
	return (mode_control & 0x12) == 0x12;
}

void mode_w(running_machine *machine, uint8_t data)
{
	pc_cga_state *cga = pc_cga_get();
	// The old mode is needed here, so mode_control is replaced only afterwards. Entering the
	// planar mode opens all four planes for writing; the other transitions point reads back at
	// plane 0.
	if (planar(cga->mode_control) || !planar(data))
		memory_set_bankptr(machine, "bank1", videoram(machine));
	else
		pc1512.write_mask = 0x0f;
	cga->mode_control = data;
	const uint8_t mode = data & 0x3f;
	pc_cga_renderer renderer;
	int width = 8;
	if (mode == 0x1a || mode == 0x1b || mode == 0x3a || mode == 0x3b)
		renderer = pc1512_gfx_4bpp_update_row;
	else
	{
		// The monitor settings this machine offers, 0x00 and 0x04, both make this false; 0x08
		// would be needed.
		const bool composite =
			cga->config_port != nullptr && (input_port_read_direct(cga->config_port) & 0x1c) == 0x08;
		pc_cga_row_kind kind = pc_cga_mode_row(data, composite, &width);
		if (kind == PC_CGA_TEXT_COMP_GREY)
			kind = PC_CGA_TEXT_INTEN;
		renderer = pc_cga_row_renderer(kind);
	}
	if (renderer != nullptr && cga->crtc != nullptr)
		mc6845_set_char_width(cga->crtc, width);
	cga->update_row = renderer;
	// the 2-bit palette follows colour-select writes only
}

} // anonymous namespace

pc1512_state *pc1512_get(void)
{
	return &pc1512;
}

void pc1512_gfx_4bpp_update_row(running_device *device, bitmap_t *bitmap, const rectangle *, uint16_t ma, uint8_t ra,
                                uint16_t y, uint8_t x_count, int8_t, void *)
{
	const uint8_t *ram = static_cast<const uint8_t *>(device->machine->generic.videoram);
	const unsigned count = pc_video_cells(bitmap->width, x_count, 8);
	const uint8_t select = pc_cga_get()->color_select;
	// per plane, its bit in each lane; a plane colour select leaves out adds 0
	uint64_t keep[4];
	// Bit n is repeated in four 16-bit lanes, one lane per pixel. Colour select 0x05 keeps planes
	// 0 and 2 and zeroes the masks of the other two.
	for (unsigned n = 0; n < 4; n++)
		keep[n] = ((select >> n) & 1) ? 0x0001000100010001ull << n : 0;
	const auto &masks = pc_video_pixel_masks;
	uint16_t *p = bitmap_addr16(bitmap, y, 0);
	const unsigned row = unsigned(ra) * 0x2000;
	for (unsigned i = 0; i < count; i++, p += 8)
	{
		// The cell address wraps within 8 KB, and the row address picks the 8 KB half of the
		// plane: ra 1 with ma + i = 0x2003 reads 0x2003, with ra 0 it reads 0x0003.
		const unsigned a = (row | ((ma + i) & 0x1fff)) & 0xffff;
		// Doubled because the table holds two 64-bit entries per byte value: the left four pixels,
		// then the right four.
		const unsigned p0 = ram[a] * 2u, p1 = ram[a | 0x4000] * 2u, p2 = ram[a | 0x8000] * 2u,
		               p3 = ram[a | 0xc000] * 2u;
		// The planes combine into a pen per lane: a pixel set in planes 0 and 3 becomes 9.
		const uint64_t left = (masks[p0] & keep[0]) | (masks[p1] & keep[1]) | (masks[p2] & keep[2]) |
		                      (masks[p3] & keep[3]);
		const uint64_t right = (masks[p0 + 1] & keep[0]) | (masks[p1 + 1] & keep[1]) | (masks[p2 + 1] & keep[2]) |
		                       (masks[p3 + 1] & keep[3]);
		// memcpy stores four pixels at once without requiring p to be aligned for a 64-bit access.
		std::memcpy(p, &left, sizeof(left));
		std::memcpy(p + 4, &right, sizeof(right));
	}
}

/* ----- ports ----- */

uint8_t pc1512_r(address_space *space, offs_t offset)
{
	switch (offset)
	{
		case 13: return pc1512.write_mask;
		case 14: return pc1512.read_select;
		default: return pc_cga8_r(space, offset);
	}
}

void pc1512_w(address_space *space, offs_t offset, uint8_t data)
{
	pc_cga_state *cga = pc_cga_get();
	switch (offset)
	{
		case 0: case 2: case 4: case 6:
			// The mask keeps the copy within the 32 entries of locked, which the data ports index
			// with it.
			pc1512.mc6845_address = data & 0x1f;
			mc6845_address_w(cga->crtc, offset, data & 0x1f);
			break;
		case 1: case 3: case 5: case 7:
			if (pc1512.locked[pc1512.mc6845_address])
				break;
			// The lock is set after the write goes through, so the first value sticks: a second
			// write to register 0 is dropped, while register 1 stays writable.
			mc6845_register_w(cga->crtc, offset, data);
			if (make_writeonce(pc1512.mc6845_address))
				pc1512.locked[pc1512.mc6845_address] = 1;
			break;
		case 8: mode_w(space->machine, data); break;
		case 13: pc1512.write_mask = data; break;
		case 14:
			pc1512.read_select = data;
			// Outside the planar mode the selection is only stored and reads stay on plane 0. In
			// it, 2 moves the bank to 0x8000.
			if (planar(cga->mode_control))
				memory_set_bankptr(space->machine, "bank1", videoram(space->machine) + plane_offset[data & 3]);
			break;
		// bit 0: the CGA's font at 0xB8000-0xB87FF; clear, the planes again
		case 15:
			cga->p3df = data;
			if (data & 1)
				pc_cga_install_char_ram(space->machine);
			else
				pc1512_install_videoram(space->machine);
			break;
		default: pc_cga8_w(space, offset, data); break;
	}
}

uint16_t pc1512_16le_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	return pc_lanes_r<uint16_t, pc1512_r>(space, offset, mem_mask);
}

void pc1512_16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	pc_lanes_w<uint16_t, pc1512_w>(space, offset, data, mem_mask);
}

void pc1512_install_videoram(running_machine *machine)
{
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// Reads need no handler because choosing a plane just moves the bank pointer. Writes do, since
	// one byte may go to several planes.
	memory_install_bank(space, 0xb8000, 0xbbfff, 0, 0xc000, "bank1", nullptr);
	memory_install_handler16(space, 0xb8000, 0xbbfff, 0, 0xc000, nullptr, nullptr, pc1512_videoram16le_w,
	                         "pc1512_videoram16le_w", 0);
}

void pc1512_videoram16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	uint8_t *ram = videoram(space->machine);
	if (ram == nullptr)
		return;
	const bool planes = planar(pc_cga_get()->mode_control);
	const uint8_t mask = pc1512.write_mask;
	for (unsigned lane = 0; lane < 2; lane++)
	{
		// A byte lane the CPU did not drive is left alone; a lane with any mask bit set is written
		// whole.
		if (!((mem_mask >> (8 * lane)) & 0xff))
			continue;
		// The offset counts 16-bit words: offset 0x10, lane 1 is byte 0x21. The mask keeps the
		// address inside one plane.
		const unsigned a = (offset * 2 + lane) & 0x3fff;
		const uint8_t d = uint8_t(data >> (8 * lane));
		if (!planes)
			ram[a] = d;
		else
			for (unsigned n = 0; n < 4; n++)
				if (mask & (1u << n))
					ram[a + plane_offset[n]] = d;
	}
}

/* ----- start and update ----- */

void pc1512_video_start(running_machine *machine)
{
	machine->generic.videoram_size = 0x10000;
	uint8_t *ram =
		resource_pool_alloc_array_clear<uint8_t>(static_cast<resource_pool *>(machine), 0x10000, __FILE__, __LINE__);
	machine->generic.videoram = ram;
	memory_set_bankptr(machine, "bank1", ram);
	// Clearing comes before the mask is set; the other way round no plane would accept writes. It
	// also releases the CRTC register locks.
	std::memset(&pc1512, 0, sizeof(pc1512));
	pc1512.write_mask = 0x0f;
	pc_cga_common_setup(machine);
	const char *m = "globals";
	state_register_entry(machine, m, nullptr, 0, "pc1512.write_mask", &pc1512.write_mask, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "pc1512.read_select", &pc1512.read_select, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, m, nullptr, 0, "pc1512.mc6845_address", &pc1512.mc6845_address, 1, 1, __FILE__,
	                     __LINE__);
	state_register_entry(machine, m, nullptr, 0, "pc1512.locked", pc1512.locked, 1, sizeof(pc1512.locked), __FILE__,
	                     __LINE__);
	// the CRTC register written next: one of the 32 write-once flags
	state_require_index(machine, pc1512.mc6845_address, 32, "the pc1512's CRTC register address");
}

uint32_t pc1512_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	pc_cga_state *cga = pc_cga_get();
	if (cga->crtc != nullptr)
		mc6845_update(cga->crtc, bitmap, cliprect);
	const uint32_t set = cga->config_port != nullptr ? input_port_read_direct(cga->config_port) & 3 : 3;
	// The font is picked after the CRTC update, so a changed setting shows from the next frame.
	// Set 2 starts at 0x1000; without a config port set 3 is used.
	pc_cga_set_font(screen->machine, set * 0x800, &cga->chr_gen, &cga->font_end);
	return 0;
}

/* ----- configuration ----- */

// clang-format off
INPUT_PORTS_START(pcvideo_pc1512)
	PORT_START("pcvideo_cga_config")
	PORT_CONFNAME(0x03, 0x03, "CGA character set")
	PORT_CONFSETTING(0x00, "Greek")
	PORT_CONFSETTING(0x01, "Danish 2")
	PORT_CONFSETTING(0x02, "Danish 1")
	PORT_CONFSETTING(0x03, "Default")
	PORT_CONFNAME(0x1c, 0x00, "CGA monitor type")
	PORT_CONFSETTING(0x00, "Colour RGB")
	PORT_CONFSETTING(0x04, "Mono RGB")
	// the chipset field: always the Amstrad PC1512's
	PORT_BIT(0xe0, 0x20, UNUSED)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(pcvideo_pc1512)
	MCONFIG_INCLUDE(pcvideo_cga)
	MCONFIG_VIDEO_START(pc1512_video_start)
	MCONFIG_VIDEO_UPDATE(pc1512_video_update)
MCONFIG_END
