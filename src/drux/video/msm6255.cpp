// msm6255.cpp - the OKI MSM6255 LCD controller.
#include "drux/video/msm6255.h"

#include "drux/video/lcdpixels.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <algorithm>
#include <cstring>

namespace {

// Holds the LCD controller's registers and paints its panel from them. The CPU side selects a
// register through the odd offset and loads it through the even one; nothing is drawn at that
// point, since msm6255_update decodes the stored bytes afresh on each call. Depending on the mode
// register it fills the clip with black, draws bitmap lines, or draws character rows with an
// inverted cursor, fetching display bytes through the interface's callback. The cursor's blink is
// counted in update calls, so its speed follows how often the screen is drawn.
enum { MOR_GRAPHICS = 0x01, MOR_DISPLAY_ON = 0x08, MOR_CURSOR_BLINK = 0x10, MOR_CURSOR_ON = 0x20, MOR_BLINK_16 = 0x40 };

struct msm6255_state
{
	const msm6255_interface *intf;
	running_device *         screen;
	uint8_t                  ir, mor, pr, hnr, dvr, cpr, slr, sur, clr, cur;
	// Current blink phase: nonzero while the cursor's lines are to be inverted.
	int32_t                  cursor;
	// Blinking-cursor updates counted since the phase last flipped; it stands still while blinking
	// is off.
	int32_t                  frame;
};

msm6255_state *get_safe_token(running_device *device)
{
	return static_cast<msm6255_state *>(device->token);
}

void msm6255_start(running_device *device)
{
	msm6255_state *chip = get_safe_token(device);
	chip->intf = static_cast<const msm6255_interface *>(device->baseconfig->static_config);
	chip->screen = machine_find_device(device->machine, chip->intf->screen_tag);
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// The rows point into the device's token, so the token must stay where it is. A register added
	// to the struct needs a row here with its exact byte size; intf and screen have none because
	// start sets them.
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "msm6255->ir", &chip->ir, 1 },   { "msm6255->mor", &chip->mor, 1 }, { "msm6255->pr", &chip->pr, 1 },
		{ "msm6255->hnr", &chip->hnr, 1 }, { "msm6255->dvr", &chip->dvr, 1 }, { "msm6255->cpr", &chip->cpr, 1 },
		{ "msm6255->slr", &chip->slr, 1 }, { "msm6255->sur", &chip->sur, 1 }, { "msm6255->clr", &chip->clr, 1 },
		{ "msm6255->cur", &chip->cur, 1 }, { "msm6255->cursor", &chip->cursor, 4 },
		{ "msm6255->frame", &chip->frame, 4 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
}

void msm6255_reset(running_device *device)
{
	// The registers and the cursor phase survive a reset; just the blink count starts over.
	get_safe_token(device)->frame = 0;
}

uint8_t read_byte(running_device *device, msm6255_state *chip, uint32_t address, int line)
{
	// Without a callback the byte is 0, which the cursor can still invert to 0xff.
	return chip->intf->char_ram_r != nullptr ? chip->intf->char_ram_r(device, uint16_t(address), uint8_t(line)) : 0;
}

void update_cursor(msm6255_state *chip)
{
	if ((chip->mor & MOR_CURSOR_ON) && (chip->mor & MOR_CURSOR_BLINK))
	{
		// With a period of 16, sixteen calls take frame from 0 to 16, and the seventeenth clears
		// it and flips the cursor.
		const int period = (chip->mor & MOR_BLINK_16) ? 16 : 32;
		// a count past the period (the 32-frame one's, or loaded) comes round too
		if (chip->frame >= period)
		{
			chip->frame = 0;
			chip->cursor = !chip->cursor;
		}
		else
			chip->frame++;
	}
	else
		chip->cursor = (chip->mor & MOR_CURSOR_ON) ? 1 : 0;
}

} // anonymous namespace

void msm6255_register_w(running_device *device, uint32_t offset, uint8_t data)
{
	msm6255_state *chip = get_safe_token(device);
	if (offset & 1)
	{
		// Values 9 to 15 can be selected too, but no case matches them: data written then is
		// dropped and reads give 0.
		chip->ir = data & 0x0f;
		return;
	}
	switch (chip->ir)
	{
		case 0: chip->mor = data & 0x7f; break;
		// Bit 3 is dropped; the three bits below it and the four above are separate counts.
		case 1: chip->pr = data & 0xf7; break;
		case 2: chip->hnr = data & 0x7f; break;
		case 3: chip->dvr = data; break;
		case 4: chip->cpr = data; break;
		case 5: chip->slr = data; break;
		case 6: chip->sur = data; break;
		case 7: chip->clr = data; break;
		case 8: chip->cur = data; break;
	}
}

uint8_t msm6255_register_r(running_device *device, uint32_t offset)
{
	msm6255_state *chip = get_safe_token(device);
	if (offset & 1)
		return chip->ir;
	// Registers 0 and 3, the mode and the line count, fall to the default and read back as 0.
	switch (chip->ir)
	{
		case 1: return chip->pr;
		case 2: return chip->hnr;
		case 4: return chip->cpr;
		case 5: return chip->slr;
		case 6: return chip->sur;
		case 7: return chip->clr;
		case 8: return chip->cur;
		default: return 0;
	}
}

void msm6255_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	msm6255_state *chip = get_safe_token(device);
	if (!(chip->mor & MOR_DISPLAY_ON))
	{
		bitmap_fill_rect(bitmap, cliprect, palette_get_black_pen(device->machine));
		return;
	}
	// The registers hold one less than the count used: hnr 39 with pr 0x07 gives 40 bytes of 8
	// dots, 320 dots across. The top bit of dvr is stored on a write but ignored here.
	const int hp = (chip->pr & 7) + 1, hn = (chip->hnr & 0x7f) + 1, n = (chip->dvr & 0x7f) + 1;
	const uint32_t sa = uint32_t(chip->sur << 8 | chip->slr), ca = uint32_t(chip->cur << 8 | chip->clr);
	if (chip->mor & MOR_GRAPHICS)
	{
		// Clearing both makes a later switch to blinking text start with the cursor dark and a
		// full period ahead.
		chip->cursor = 0;
		chip->frame = 0;
		// the upper half's n lines, then the lower half's from sa + hn x n;
		// lines outside the clip are not read
		const msm6255_char_ram_read_func char_ram_r = chip->intf->char_ram_r;
		for (int line = std::max(0, cliprect->min_y); line < 2 * n && line <= cliprect->max_y; line++)
		{
			const uint32_t start = sa + uint32_t(line * hn);
			for (int x = 0; x < hn; x++)
			{
				const uint8_t b = char_ram_r != nullptr ? char_ram_r(device, uint16_t((start + uint32_t(x)) & 0xffff), 0) : 0;
				lcd_draw_dots(bitmap, cliprect, x * hp, line, b, hp, true);
			}
		}
		return;
	}
	// Stepped once before the loops, so both halves of the panel show the same cursor phase.
	update_cursor(chip);
	const int vp = (chip->pr >> 4) + 1;
	const int cursor_start = chip->cpr >> 4, cursor_end = chip->cpr & 0x0f;
	for (int half = 0; half < 2; half++)
	{
		const uint32_t base = sa + uint32_t(half * n * vp * hn);
		for (int i = 0; i < n; i++)
			for (int j = 0; j < vp; j++)
				for (int x = 0; x < hn; x++)
				{
					const uint32_t address = (base + uint32_t((i * vp + j) * hn + x)) & 0xffff;
					// Unlike graphics mode, this fetches bytes for lines outside the clip as well.
					uint8_t b = read_byte(device, chip, address, j);
					if (chip->cursor && address == ca && j >= cursor_start && j <= cursor_end)
						b = uint8_t(~b);
					lcd_draw_dots(bitmap, cliprect, x * hp, half * n * vp + i * vp + j, b, hp, true);
				}
	}
}

void msm6255_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// A state without a case leaves info as the caller passed it.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(msm6255_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(msm6255_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(msm6255_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "OKI MSM6255"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "OKI MSM6255"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/msm6255"); break;
	}
}
