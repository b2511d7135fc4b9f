// huc6260.cpp - the HuC6260 colour encoder.
#include "emu/video/huc6260.h"

#include "lib/util/palette.h"
#include "emu/machine.h"

#include <cstring>

// Holds the colour table and a parallel array of ready pen numbers, so that renderers look up a
// pen without testing the greyscale bit. Port writes change an entry and its pen together, and a
// control write recomputes the whole array.
vce_state vce;

namespace {

void update_pens()
{
	const uint16_t grey = vce_grey_offset();
	for (int i = 0; i < 512; i++)
		vce.pens[i] = uint16_t(vce.colour_table[i] + grey);
}

} // namespace

// Zero pens agree with a zero table and greyscale off, so no update is needed.
void vce_reset() { std::memset(&vce, 0, sizeof(vce)); }

uint8_t vce_r(address_space *, offs_t offset)
{
	switch (offset & 7)
	{
		case 4:
			return uint8_t(vce.colour_table[vce.address]);
		case 5:
		{
			const uint8_t data = uint8_t((vce.colour_table[vce.address] >> 8) | 0xfe);
			vce.address = (vce.address + 1) & 0x1ff;
			return data;
		}
		default:
			return 0xff;
	}
}

void vce_w(address_space *, offs_t offset, uint8_t data)
{
	uint16_t &entry = vce.colour_table[vce.address];
	switch (offset & 7)
	{
		case 0:
			vce.control = data;
			update_pens();
			break;
		case 2: vce.address = uint16_t((vce.address & 0xff00) | data) & 0x1ff; break;
		case 3: vce.address = uint16_t((vce.address & 0x00ff) | (data << 8)) & 0x1ff; break;
		case 4:
			entry = uint16_t((entry & 0x100) | data);
			vce.pens[vce.address] = uint16_t(entry + vce_grey_offset());
			break;
		case 5:
			entry = uint16_t((entry & 0xff) | ((data & 1) << 8));
			vce.pens[vce.address] = uint16_t(entry + vce_grey_offset());
			// The pen uses the address before this step; 1FFh wraps to 0.
			vce.address = (vce.address + 1) & 0x1ff;
			break;
		default: break;
	}
}

void vce_palette_init(running_machine *machine, const uint8_t *)
{
	for (uint32_t i = 0; i < 512; i++)
	{
		const uint32_t b = (i & 7) * 32, r = ((i >> 3) & 7) * 32, g = ((i >> 6) & 7) * 32;
		// Entry 1FFh has all three channels at 224, giving (49280 + 128) / 256 = 193, plus 16 =
		// 209; entry 0 gives 16.
		const uint32_t y = ((66 * r + 129 * g + 25 * b + 128) >> 8) + 16;
		palette_set_entry_color(machine->palette, i, 0xff000000u | (r << 16) | (g << 8) | b);
		palette_set_entry_color(machine->palette, 512 + i, 0xff000000u | (y << 16) | (y << 8) | y);
	}
}
