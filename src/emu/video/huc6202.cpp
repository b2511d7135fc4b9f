// huc6202.cpp - the HuC6202 priority controller and the SuperGrafx line.
#include "emu/video/huc6202.h"

#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/video/huc6260.h"
#include "emu/video/huc6270.h"
#include "lib/util/bitmap.h"

#include <algorithm>
#include <cstring>

// Mixes the two VDCs of the SuperGrafx into one bitmap line. Port writes set four region records
// and two window positions, and each window write rebuilds a 512-entry map from line position to
// region. The line tick draws both chips into separate tag and pixel buffers, then lets the region
// of each position choose a chip or leave the border. The same state holds the chip number that
// routes the CPU's VDC port accesses.
vpc_state vpc;

namespace {

void set_regions(int first, uint8_t data)
{
	vpc.region[first] = { uint8_t((data >> 2) & 3), uint8_t(data & 1), uint8_t(data & 2) };
	// The enables keep their bit in place (10h or 20h for this region), so they may only be tested
	// for non-zero.
	vpc.region[first + 1] = { uint8_t(data >> 6), uint8_t(data & 0x10), uint8_t(data & 0x20) };
}

void rebuild_region_map()
{
	// With window 1 at 100 and window 2 at 50, position 100 gets 0 + 2 = region 2 and position 101
	// gets 1 + 2 = region 3.
	for (int x = 0; x < 512; x++)
		vpc.region_map[x] = uint8_t(((vpc.window1 < 64 || x > vpc.window1) ? 1 : 0) +
		                            ((vpc.window2 < 64 || x > vpc.window2) ? 2 : 0));
}

} // namespace

void vpc_reset()
{
	// The clear also zeroes the map, so every position uses region 0 until a window register is
	// written.
	std::memset(&vpc, 0, sizeof(vpc));
	set_regions(0, 0x11);
	set_regions(2, 0x11);
}

void vpc_w(address_space *, offs_t offset, uint8_t data)
{
	switch (offset & 7)
	{
		case 0: set_regions(0, data); vpc.registers[0] = data; break;
		case 1: set_regions(2, data); vpc.registers[1] = data; break;
		case 2: vpc.window1 = uint16_t((vpc.window1 & 0x300) | data); rebuild_region_map(); break;
		case 3: vpc.window1 = uint16_t((vpc.window1 & 0xff) | ((data & 3) << 8)); rebuild_region_map(); break;
		case 4: vpc.window2 = uint16_t((vpc.window2 & 0x300) | data); rebuild_region_map(); break;
		case 5: vpc.window2 = uint16_t((vpc.window2 & 0xff) | ((data & 3) << 8)); rebuild_region_map(); break;
		case 6: vpc.vdc_select = data & 1; break;
		default: break;
	}
}

uint8_t vpc_r(address_space *, offs_t offset)
{
	switch (offset & 7)
	{
		case 0: return vpc.registers[0];
		case 1: return vpc.registers[1];
		case 2: return uint8_t(vpc.window1);
		case 3: return uint8_t(vpc.window1 >> 8);
		case 4: return uint8_t(vpc.window2);
		case 5: return uint8_t(vpc.window2 >> 8);
		default: return 0;
	}
}

uint8_t sgx_vdc_r(address_space *, offs_t offset) { return vdc_port_r(vpc.vdc_select, offset); }
void sgx_vdc_w(address_space *, offs_t offset, uint8_t data) { vdc_port_w(vpc.vdc_select, offset, data); }

void sgx_line_tick(running_device *cpu)
{
	running_machine *machine = cpu->machine;
	const int line = pce_scanline;
	uint16_t *row = bitmap_addr16(pce_bitmap, line, 0);
	const uint16_t border = line >= 14 && line <= 255 ? vce_pen(0) : uint16_t(palette_get_black_pen(machine));
	std::fill_n(row, pce_bitmap->width, border);
	if (vdc[0].segment == VDC_VDW)
	{
		// Tags start at 0 since a disabled background writes none; the mixer never takes a chip
		// whose tag is 0, so unset pixels are not read.
		uint8_t tags[2][VDC_LINE] = {};
		uint16_t pixels[2][VDC_LINE];
		for (int chip = 0; chip < 2; chip++)
			vdc_advance_y_scroll(chip);
		for (int chip = 0; chip < 2; chip++)
		{
			vdc_draw_bg_line(chip, chip == 1, tags[chip], pixels[chip]);
			if ((vdc[chip].regs[VDC_CR] & 0x40) != 0)
				vdc_draw_sprite_line(machine, chip, vdc[chip].segment_line, tags[chip], pixels[chip]);
		}
		uint16_t *out = row + VDC_LINE_X;
		for (int x = 0; x < VDC_LINE; x++)
		{
			const vpc_region &r = vpc.region[vpc.region_map[x]];
			const uint8_t t0 = tags[0][x], t1 = tags[1][x];
			int take = -1;
			if (r.vdc0_enable && !r.vdc1_enable)
				take = t0 != 0 ? 0 : -1;
			else if (!r.vdc0_enable && r.vdc1_enable)
				take = t1 != 0 ? 1 : -1;
			else if (r.vdc0_enable && r.vdc1_enable)
				switch (r.priority)
				{
					case 0: take = t0 != 0 ? 0 : t1 != 0 ? 1 : -1; break;
					case 1:
						if (t0 == 0)
							take = t1 != 0 ? 1 : -1;
						else if (t0 >= 2)
							take = 0;
						else
							take = t1 >= 2 ? 1 : 0;
						break;
					case 2:
						if (t0 == 0)
							take = t1 != 0 ? 1 : -1;
						else if (t0 == 1)
							take = 0;
						else
							take = t1 == 1 ? 1 : 0;
						break;
					default: break;
				}
			if (take >= 0)
				out[x] = pixels[take][x];
		}
	}
	pce_scanline = (line + 1) % 262;
	vdc_line_step(machine, 0);
	vdc_line_step(machine, 1);
}
