// zx8301.cpp - the Sinclair ZX8301 display controller.
#include "drux/video/zx8301.h"

#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstring>

namespace {

// Draws the QL picture on demand and keeps two periodic timers running beside it. A control write
// splits its byte into flags in the device token, and the next screen update reads those flags to
// pick black, four-colour or eight-colour drawing. Picture bytes come through the RAM read
// callback, the same one that serves CPU reads, so no copy of the RAM is held here. The flash
// timer flips a phase that the eight-colour drawing consults, and the other timer drives the frame
// line. Device start must run first, because it resolves the callbacks that the rest calls
// through.
struct zx8301_state
{
	devcb_resolved_read8      in_ram_func;
	devcb_resolved_write8     out_ram_func;
	devcb_resolved_write_line out_vsync_func;
	running_device *          screen;
	running_device *          cpu;

	int32_t dispoff;
	int32_t mode8;
	int32_t base;
	int32_t flash;
	int32_t vsync;
	int32_t vda;

	emu_timer *vsync_timer, *flash_timer;
};

// The cast relies on zx8301_device_info reporting sizeof(zx8301_state) as the token size.
zx8301_state *get_safe_token(running_device *device)
{
	return static_cast<zx8301_state *>(device->token);
}

void zx8301_device_start(running_device *device)
{
	zx8301_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	const zx8301_interface *intf = static_cast<const zx8301_interface *>(device->baseconfig->static_config);
	// Callbacks are resolved before the timers are armed, since zx8301_vsync_tick calls through
	// out_vsync_func.
	devcb_resolve_read8(&chip->in_ram_func, &intf->in_ram_func, device);
	devcb_resolve_write8(&chip->out_ram_func, &intf->out_ram_func, device);
	devcb_resolve_write_line(&chip->out_vsync_func, &intf->out_vsync_func, device);
	chip->vsync = 1;
	chip->screen = intf->screen_tag != nullptr ? machine_find_device(machine, intf->screen_tag) : nullptr;
	chip->cpu = intf->cpu_tag != nullptr ? machine_find_device(machine, intf->cpu_tag) : nullptr;

	chip->vsync_timer = timer_alloc(machine, zx8301_vsync_tick, device, __FILE__, __LINE__, "zx8301_vsync_tick");
	chip->flash_timer = timer_alloc(machine, zx8301_flash_tick, device, __FILE__, __LINE__, "zx8301_flash_tick");
	// Zero delay, then a period of 20 thousandths of a second: 50 ticks per second.
	timer_arm(chip->vsync_timer, attotime_zero, 0, attotime_make(0, 20 * (ATTOSECONDS_PER_SECOND / 1000)));
	// The phase flips every half second, so a full flash cycle lasts one second.
	const attotime half = attotime_make(0, ATTOSECONDS_PER_SECOND / 2);
	timer_arm(chip->flash_timer, half, 0, half);

	const char *module = "zx8301";
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(machine, module, tag, 0, "zx8301->dispoff", &chip->dispoff, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "zx8301->mode8", &chip->mode8, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "zx8301->base", &chip->base, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "zx8301->flash", &chip->flash, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "zx8301->vsync", &chip->vsync, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, module, tag, 0, "zx8301->vda", &chip->vda, 4, 1, __FILE__, __LINE__);
}

void zx8301_device_reset(running_device *)
{
}

// Each bit of a byte spread to a byte of its own, bit 7 in the lowest:
// dot k of a pair's (G, R) code is then byte k of 2 x spread[e] + spread[o].
struct spread_table
{
	uint64_t v[256];
	constexpr spread_table() : v()
	{
		for (int b = 0; b < 256; b++)
			for (int k = 0; k < 8; k++)
				v[b] |= uint64_t((b >> (7 - k)) & 1) << (8 * k);
	}
};
constexpr spread_table SPREAD;
static_assert(SPREAD.v[0x80] == 1 && SPREAD.v[0x01] == (uint64_t(1) << 56), "bit 7 is the leftmost dot");

// (G, R) of a mode-4 dot to its pen: black, red, green, white.
constexpr uint16_t MODE4_PEN[4] = { 0, 2, 4, 7 };

// Writes eight pens. Every byte of `codes` is at most 2 + 1 = 3, so the sum never carries into the
// neighbouring dot. With even 0x80 and odd 0xC0, dot 0 has code 3 (pen 7, white), dot 1 has code 1
// (pen 2, red) and the other six are black.
void draw_mode4(uint16_t *dest, uint8_t even, uint8_t odd)
{
	const uint64_t codes = 2 * SPREAD.v[even] + SPREAD.v[odd];
	for (int k = 0; k < 8; k++)
		dest[k] = MODE4_PEN[(codes >> (8 * k)) & 3];
}

// Writes eight pens as four doubled pixels, so both modes fill the same 512-dot line. With even
// 0xC0 and odd 0x40 the first pixel has G, F and B set: pen 5 while `flash` is 0, pen 0 while it
// is 1.
void draw_mode8(uint16_t *dest, uint8_t even, uint8_t odd, int flash)
{
	for (int j = 0; j < 4; j++)
	{
		// Shifts run 6, 4, 2, 0, taking the bit pairs from the left; the upper bit of each pair is
		// G or R, the lower F or B.
		const int shift = 6 - 2 * j;
		const int g = (even >> (shift + 1)) & 1, f = (even >> shift) & 1;
		const int r = (odd >> (shift + 1)) & 1, b = (odd >> shift) & 1;
		const uint16_t pen = (f && flash) ? 0 : uint16_t((g << 2) | (r << 1) | b);
		dest[2 * j] = pen;
		dest[2 * j + 1] = pen;
	}
}

} // anonymous namespace

void zx8301_palette_init(running_machine *machine, const uint8_t *)
{
	// index = G << 2 | R << 1 | B
	for (uint32_t i = 0; i < 8; i++)
	{
		// Index 6 has the G and R bits, giving 0xFFFFFF00, yellow. MODE4_PEN and draw_mode8 depend
		// on this bit order.
		const uint32_t r = (i & 2) ? 0xff : 0, g = (i & 4) ? 0xff : 0, b = (i & 1) ? 0xff : 0;
		palette_set_entry_color(machine->palette, i, 0xff000000u | (r << 16) | (g << 8) | b);
	}
}

// Nothing is drawn here; the fields wait for the next screen update. 0x88, for example, selects
// eight colours and the screen at 0x8000 with the display on.
void zx8301_control_w(running_device *device, offs_t, uint8_t data)
{
	zx8301_state *chip = get_safe_token(device);
	chip->dispoff = (data >> 1) & 1;
	chip->mode8 = (data >> 3) & 1;
	chip->base = (data >> 7) & 1;
}

uint8_t zx8301_ram_r(running_device *device, offs_t offset)
{
	return devcb_call_read8(&get_safe_token(device)->in_ram_func, offset);
}

void zx8301_ram_w(running_device *device, offs_t offset, uint8_t data)
{
	devcb_call_write8(&get_safe_token(device)->out_ram_func, offset, data);
}

int zx8301_flash_phase(running_device *device)
{
	return get_safe_token(device)->flash;
}

void zx8301_screen_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	zx8301_state *chip = get_safe_token(device);
	// Returning here means no RAM callback runs while the display is off.
	if (chip->dispoff)
	{
		bitmap_fill_rect(bitmap, cliprect, palette_get_black_pen(device->machine));
		return;
	}
	chip->vda = 1;
	const uint32_t base = uint32_t(chip->base) * 0x8000;
	// The clip is cut to the 512 x 256 picture; while the display is on, pixels outside it are
	// left untouched.
	const int last_row = std::min(255, cliprect->max_y), last_x = std::min(511, cliprect->max_x);
	uint16_t line[512];
	for (int y = std::max(0, cliprect->min_y); y <= last_row; y++)
	{
		// Row 255 of screen 1 starts at 0x8000 + 0x7F80 = 0xFF80 and ends at 0xFFFF, so the two
		// screens do not overlap.
		uint32_t address = base + 128u * uint32_t(y);
		// The whole row is decoded even for a narrow clip, which lets each pair write its eight
		// dots without clipping; the copy below selects the visible part.
		for (int pair = 0; pair < 64; pair++, address += 2)
		{
			const uint8_t even = devcb_call_read8(&chip->in_ram_func, address);
			const uint8_t odd = devcb_call_read8(&chip->in_ram_func, address + 1);
			if (chip->mode8)
				draw_mode8(line + 8 * pair, even, odd, chip->flash);
			else
				draw_mode4(line + 8 * pair, even, odd);
		}
		// A clip of x 10 to 19 copies ten 16-bit pens from line + 10. The test below is needed
		// because a clip wholly beside the picture would make the count negative, and huge once
		// converted to size_t.
		const int first_x = std::max(0, cliprect->min_x);
		if (first_x <= last_x)
			std::memcpy(bitmap_addr16(bitmap, y, first_x), line + first_x, size_t(last_x - first_x + 1) * 2);
	}
	chip->vda = 0;
}

void zx8301_vsync_tick(running_machine *, void *ptr, int32_t)
{
	zx8301_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	devcb_call_write_line(&chip->out_vsync_func, chip->vsync);
}

void zx8301_flash_tick(running_machine *, void *ptr, int32_t)
{
	zx8301_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	chip->flash = !chip->flash;
}

void zx8301_device_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(zx8301_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(zx8301_device_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(zx8301_device_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Sinclair ZX8301"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Sinclair QL"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/zx8301.cpp"); break;
	}
}
