// cirrus.cpp - the Cirrus Logic extensions of the PC VGA.
#include "cirrus.h"

#include "emu/machine.h"
#include "lib/util/bitmap.h"

#include <algorithm>

namespace {

// The depth last logged as not drawn (0: none), so that each is logged once
// until a known mode comes back.
int unsupported_depth;

void update_unsupported(running_machine *, bitmap_t *bitmap, const rectangle *cliprect)
{
	bitmap_fill_rect(bitmap, cliprect, 0);
}

} // anonymous namespace

uint32_t cirrus_pci_read(running_device *, int function, int offset, uint32_t mem_mask)
{
	if (function != 0)
		return 0;
	switch (offset)
	{
		case 0x00: return 0x00A01013 & mem_mask;   // vendor 0x1013, device 0x00A0
		case 0x08: return 0x03000000 & mem_mask;   // display controller
		case 0x10: return 0xD0000000 & mem_mask;   // base address 0
	}
	return 0;
}

void cirrus_pci_write(running_device *, int, int, uint32_t, uint32_t)
{
}

pc_video_update_proc cirrus_choose_video_mode(const uint8_t *sequencer, const uint8_t *, const uint8_t *,
                                              int *width, int *height)
{
	if (sequencer[6] == 0x12 && (sequencer[7] & 0x01))
	{
		const int depth = sequencer[7] & 0x0e;
		if (depth == 0x00)
		{
			unsupported_depth = 0;
			*width = 640;
			*height = 480;
			return cirrus_update_8bpp;
		}
		if (depth <= 0x08)
		{
			if (unsupported_depth != depth)
				logerror("cirrus: 640x480 mode with depth field 0x%02X is not drawn\n", depth);
			unsupported_depth = depth;
			*width = 640;
			*height = 480;
			return update_unsupported;
		}
	}
	unsupported_depth = 0;
	return nullptr;
}

void cirrus_update_8bpp(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect)
{
	const uint8_t *vram = pc_vga_memory(machine);
	const size_t size = pc_vga_memory_size(machine);
	for (int y = std::max(0, cliprect->min_y); y <= std::min(479, cliprect->max_y); y++)
	{
		uint16_t *dest = bitmap_addr16(bitmap, y, 0);
		for (int x = std::max(0, cliprect->min_x); x <= std::min(639, cliprect->max_x); x++)
		{
			const size_t at = size_t(y) * 640 + size_t(x);
			dest[x] = at < size ? vram[at] : 0;
		}
	}
}
