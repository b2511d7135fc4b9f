// macii.cpp - the Mac II class screens: the slot E video card (cb264), the
// RBV of the IIci and IIsi, the V8 of the LC family and the Sonora of the
// LC III. The three chips also carry VIA 2's registers.
//
// Video memory sits on a 32-bit big-endian bus: a long word is one host
// value and the byte at address a lives at host offset a ^ 3.
#include "drux/drivers/mac.h"

#include "emu/cpuintrf.h"
#include "emu/machine/via6522.h"
#include "lib/util/palette.h"

#include <cstring>

namespace {

// A colour table: an index, three components by turn, and a copy of the
// colours for the chip's own drawing.
struct mac_clut
{
	uint8_t  index;
	uint8_t  count;
	uint8_t  comp[3];
	uint32_t colors[256];
};

struct macii_video_state
{
	// cb264
	int32_t  mode;
	int32_t  irq_disable;   // 0 until the card's video start
	int32_t  toggle;
	int32_t  bad_mode;      // the unknown mode last logged, -1 none
	mac_clut card;
	// RBV
	mac_clut rbv;
	uint16_t rbv_status;
	// V8, Sonora
	uint8_t  v8_regs[256], sonora_regs[256];
	mac_clut v8, sonora;
};

macii_video_state video = { 0, 0, 0, -1, {}, {}, 0, {}, {}, {}, {} };

void clut_reset(mac_clut *clut)
{
	clut->index = 0;
	clut->count = 0;
}

void clut_component(running_machine *machine, mac_clut *clut, uint32_t value)
{
	clut->comp[clut->count++] = uint8_t(value);
	if (clut->count < 3)
		return;
	const uint32_t rgb = 0xff000000u | uint32_t(clut->comp[0]) << 16 | uint32_t(clut->comp[1]) << 8 | clut->comp[2];
	palette_set_entry_color(machine->palette, clut->index, rgb);
	clut->colors[clut->index] = rgb;
	clut->index++;   // modulo 256
	clut->count = 0;
}

unsigned cpu_pc(running_machine *machine)
{
	mac_state *mac = mac_get_state(machine);
	return mac->maincpu != nullptr ? unsigned(device_get_info_int(mac->maincpu, CPUINFO_REGISTER + REG_GENPC)) : 0u;
}

inline uint8_t vram_byte(const uint8_t *vram, uint32_t a) { return vram[a ^ 3]; }

// One line of 1, 2, 4 or 8 bits a pixel through the colour array, the
// field scaled to the array's index.
template<int Bits>
void draw_indexed(uint32_t *dest, const uint8_t *line, const uint32_t *colors)
{
	constexpr int per_byte = 8 / Bits;
	constexpr int scale = 256 >> Bits;
	for (int x = 0; x < 640 / per_byte; x++)
	{
		const uint8_t b = vram_byte(line, uint32_t(x));
		for (int p = per_byte - 1; p >= 0; p--)
			*dest++ = colors[((b >> (p * Bits)) & ((1 << Bits) - 1)) * scale];
	}
}

void via2_w(running_machine *machine, offs_t offset, uint16_t data)
{
	via_w(mac_get_state(machine)->via2, (offset >> 8) & 0x0f, uint8_t(data >> 8));
}

uint16_t via2_r(running_machine *machine, offs_t offset)
{
	const uint8_t v = via_r(mac_get_state(machine)->via2, (offset >> 8) & 0x0f);
	return uint16_t(v << 8 | v);
}

// The V8 and the Sonora differ only in their register block and names.
uint16_t chip_r(address_space *space, offs_t offset, uint16_t mem_mask, const char *name, const uint8_t *regs)
{
	channel_printf_info("%s_r: %x, mask %x (PC %x)\n", name, unsigned(offset * 2), unsigned(mem_mask), cpu_pc(space->machine));
	if (offset == 0)
		return uint16_t(via_r(mac_get_state(space->machine)->via2, 0) << 8 | regs[0]);
	return via2_r(space->machine, offset);
}

void chip_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask, const char *name, uint8_t *regs)
{
	channel_printf_info("%s_w: %x to offset %x, mask %x (PC %x)\n", name, unsigned(data), unsigned(offset * 2),
	                    unsigned(mem_mask), cpu_pc(space->machine));
	if (offset == 0 && mem_mask == 0x00ff)
		regs[0] = uint8_t(data & 0xe7);
	if (mem_mask & 0xff00)
		via2_w(space->machine, offset, data);
}

void chip_ramdac_w(address_space *space, uint32_t data, uint32_t mem_mask, mac_clut *clut)
{
	if (mem_mask == 0xff000000u)
	{
		clut->index = uint8_t(data >> 24);
		clut->count = 0;
	}
	else if (mem_mask == 0x00ff0000u)
		clut_component(space->machine, clut, data >> 16);
}

} // anonymous namespace

/* ----- cb264 ----- */

void cb264_video_start(running_machine *)
{
	video.toggle = 0;
	clut_reset(&video.card);
	video.irq_disable = 1;
	video.mode = 0;
	video.bad_mode = -1;
}

void cb264_vblank(running_device *device)
{
	if (video.irq_disable == 0)
		mac_slot_interrupt(device->machine, 14, 1);
}

uint32_t mac_cb264_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	switch (offset)
	{
		case 13:
			video.toggle ^= 1;
			return uint32_t(video.toggle);
		case 3:
		case 10:
			return 0;
		default:
			logerror("cb264_r: reg %x (mask %x PC %x)\n", unsigned(offset * 4), unsigned(mem_mask), cpu_pc(space->machine));
			return 0;
	}
}

void mac_cb264_w(address_space *space, offs_t offset, uint32_t data, uint32_t)
{
	switch (offset)
	{
		case 1: video.mode = int32_t(data); break;
		case 5: mac_slot_interrupt(space->machine, 14, 0); break;
		case 15: video.irq_disable = int32_t(data); break;
		default: break;
	}
}

void mac_cb264_ramdac_w(address_space *space, offs_t offset, uint32_t data, uint32_t)
{
	if (offset == 0)
	{
		video.card.index = uint8_t(data >> 24);
		video.card.count = 0;
	}
	else if (offset == 1)
		clut_component(space->machine, &video.card, data >> 24);
}

// A mode the card does not have is logged once and shows black until the
// program sets a known one.
uint32_t cb264_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *vram = mac_get_state(screen->machine)->video_ram;
	const int mode = video.mode;
	const bool known = (mode >= 0 && mode <= 4) || mode == 7;
	if (!known || vram == nullptr)
	{
		if (!known && video.bad_mode != mode)
		{
			logerror("cb264: unknown video mode %d\n", mode);
			video.bad_mode = mode;
		}
		for (int y = 0; y < 480; y++)
			std::memset(bitmap_addr32(bitmap, y, 0), 0, 640 * sizeof(uint32_t));
		return 0;
	}
	video.bad_mode = -1;
	for (int y = 0; y < 480; y++)
	{
		uint32_t *dest = bitmap_addr32(bitmap, y, 0);
		switch (mode)
		{
			case 0: draw_indexed<1>(dest, vram + y * 1024, video.card.colors); break;
			case 1: draw_indexed<2>(dest, vram + y * 1024, video.card.colors); break;
			case 2: draw_indexed<4>(dest, vram + y * 1024, video.card.colors); break;
			case 3: draw_indexed<8>(dest, vram + y * 1024, video.card.colors); break;
			default:   // 4, 7: a long word a pixel
				std::memcpy(dest, vram + y * 4096, 640 * sizeof(uint32_t));
				break;
		}
	}
	return 0;
}

/* ----- RBV ----- */

uint32_t rbv_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *vram = mac_get_state(screen->machine)->video_ram;
	for (int y = 0; y < 480; y++)
	{
		uint32_t *dest = bitmap_addr32(bitmap, y, 0);
		if (vram == nullptr)
		{
			std::memset(dest, 0, 640 * sizeof(uint32_t));
			continue;
		}
		for (int x = 0; x < 80; x++)
		{
			const uint8_t b = vram_byte(vram + y * 1024, uint32_t(x));
			for (int p = 7; p >= 0; p--)
				*dest++ = video.rbv.colors[1 - ((b >> p) & 1)];
		}
	}
	return 0;
}

uint16_t mac_rbv_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	logerror("rbv_r: %x, mask %x\n", unsigned(offset), unsigned(mem_mask));
	if (offset == 1)
	{
		video.rbv_status ^= 0x4040;
		return video.rbv_status;
	}
	if (offset == 0x10)
	{
		logerror("RBV: Read monitor type (PC=%x)\n", cpu_pc(space->machine));
		return 0x3333;
	}
	return via2_r(space->machine, offset);
}

void mac_rbv_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	logerror("rbv_w: %x to offset %x, mask %x\n", unsigned(data), unsigned(offset), unsigned(mem_mask));
	if (mem_mask & 0xff00)
		via2_w(space->machine, offset, data);
}

void rbv_ramdac_w(address_space *space, offs_t offset, uint32_t data, uint32_t)
{
	if (offset == 0)
	{
		video.rbv.index = uint8_t(data >> 24);
		video.rbv.count = 0;
	}
	else
		clut_component(space->machine, &video.rbv, data >> 24);
}

/* ----- V8 and Sonora ----- */

void mac_v8_video_start(running_machine *)
{
	std::memset(video.v8_regs, 0, sizeof(video.v8_regs));
	video.v8_regs[1] = 6;
}

void sonora_video_start(running_machine *)
{
	std::memset(video.sonora_regs, 0, sizeof(video.sonora_regs));
	video.sonora_regs[1] = 6;
}

uint16_t mac_v8_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	return chip_r(space, offset, mem_mask, "v8", video.v8_regs);
}

void mac_v8_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	chip_w(space, offset, data, mem_mask, "v8", video.v8_regs);
}

void mac_v8_ramdac_w(address_space *space, offs_t, uint32_t data, uint32_t mem_mask)
{
	chip_ramdac_w(space, data, mem_mask, &video.v8);
}

uint16_t mac_sonora_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	return chip_r(space, offset, mem_mask, "sonora", video.sonora_regs);
}

void mac_sonora_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	chip_w(space, offset, data, mem_mask, "sonora", video.sonora_regs);
}

void mac_sonora_ramdac_w(address_space *space, offs_t, uint32_t data, uint32_t mem_mask)
{
	chip_ramdac_w(space, data, mem_mask, &video.sonora);
}

uint32_t mac_lc3_id(address_space *space, offs_t, uint32_t)
{
	channel_printf_info("Sonora ID register read, PC=%x\n", cpu_pc(space->machine));
	return 0xa55a0001u;
}
