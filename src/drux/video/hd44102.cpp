// hd44102.cpp - the Hitachi HD44102 LCD column driver.
#include "drux/video/hd44102.h"

#include "emu/machine.h"
#include "emu/state.h"

#include <cstring>

namespace {

// Models a 50 x 32 dot LCD driver as a byte array behind an address that moves by itself. While
// cs2 is set, even offsets carry status and commands and odd ones carry data; commands choose the
// page and column for the next data access, which then steps the column in the direction held in
// the status. The update draws from the same array at the chip's place on the screen.
// hd44102_start has to run first, as it sets that place and registers the saved state.
constexpr int COLUMNS = 50, PAGES = 4;
enum { STATUS_BUSY = 0x80, STATUS_COUNT_UP = 0x40, STATUS_DISPLAY_OFF = 0x20 };

struct hd44102_state
{
	running_device *screen;
	uint8_t         ram[PAGES][COLUMNS];
	uint8_t         status;
	uint8_t         output;
	int32_t         cs2;
	int32_t         page;
	// Despite the names, x is the RAM page (0 to 3) and y the column (0 to 49) of the next data
	// access; sx and sy are the offset on the screen.
	int32_t         x;
	int32_t         y;
	int32_t         sx, sy;
};

hd44102_state *get_safe_token(running_device *device)
{
	return static_cast<hd44102_state *>(device->token);
}

void hd44102_start(running_device *device)
{
	hd44102_state *chip = get_safe_token(device);
	const hd44102_config *config = static_cast<const hd44102_config *>(device->baseconfig->inline_config);
	chip->screen = config->screen_tag != nullptr ? machine_find_device(device->machine, config->screen_tag) : nullptr;
	chip->sx = config->sx;
	chip->sy = config->sy;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "hd44102->cs2", &chip->cs2, 4 },   { "hd44102->status", &chip->status, 1 },
		{ "hd44102->output", &chip->output, 1 }, { "hd44102->page", &chip->page, 4 },
		{ "hd44102->x", &chip->x, 4 },       { "hd44102->y", &chip->y, 4 },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// the display's first page and the RAM's page and column
	state_require_range(device->machine, chip->page, 0, PAGES - 1, "the hd44102's display page");
	state_require_range(device->machine, chip->x, 0, PAGES - 1, "the hd44102's page");
	state_require_range(device->machine, chip->y, 0, COLUMNS - 1, "the hd44102's column");
}

void hd44102_reset(running_device *device)
{
	// The display starts switched off and counting up; the RAM, the address and the output latch
	// keep what they held.
	get_safe_token(device)->status = STATUS_COUNT_UP | STATUS_DISPLAY_OFF;
}

void move_column(hd44102_state *chip)
{
	// The column wraps within its page, from 49 to 0 or from 0 to 49, and the page never follows
	// it.
	if (chip->status & STATUS_COUNT_UP)
		chip->y = chip->y >= COLUMNS - 1 ? 0 : chip->y + 1;
	else
		chip->y = chip->y <= 0 ? COLUMNS - 1 : chip->y - 1;
}

void command(running_device *device, hd44102_state *chip, uint8_t data)
{
	if (chip->status & STATUS_BUSY)
		return;
	switch (data)
	{
		case 0x38: chip->status |= STATUS_DISPLAY_OFF; return;
		case 0x39: chip->status &= ~STATUS_DISPLAY_OFF; return;
		case 0x3a: chip->status &= ~STATUS_COUNT_UP; return;
		case 0x3b: chip->status |= STATUS_COUNT_UP; return;
	}
	// The low six bits choose the column and the top two the page: 0xca sets page 3, column 10,
	// while 0xbe makes page 2 the first one displayed. Columns end at 49, which leaves the higher
	// values free for commands.
	const int c = data & 0x3f, p = data >> 6;
	if (c == 0x3e)
		chip->page = p;
	else if (c < COLUMNS)
	{
		chip->x = p;
		chip->y = c;
	}
	else
		logerror("HD44102 '%s' Invalid Address X %u Y %u (%02x)!\n", dynstr_text(&device->tag), unsigned(p),
		         unsigned(c), data);
}

} // anonymous namespace

void hd44102_cs2_w(running_device *device, int state)
{
	get_safe_token(device)->cs2 = state;
}

uint8_t hd44102_r(running_device *device, uint32_t offset)
{
	hd44102_state *chip = get_safe_token(device);
	if (!chip->cs2)
		return 0;
	if (!(offset & 1))
		return chip->status;
	// Reads run one behind: the byte returned was fetched by the previous data read. After a new
	// address the first read gives the old latch and the second gives the byte at that address, so
	// a program needs one dummy read.
	const uint8_t latched = chip->output;
	chip->output = chip->ram[chip->x & 3][chip->y];
	move_column(chip);
	return latched;
}

void hd44102_w(running_device *device, uint32_t offset, uint8_t data)
{
	hd44102_state *chip = get_safe_token(device);
	if (!chip->cs2)
		return;
	if (!(offset & 1))
	{
		command(device, chip, data);
		return;
	}
	chip->ram[chip->x & 3][chip->y] = data;
	move_column(chip);
}

void hd44102_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	hd44102_state *chip = get_safe_token(device);
	for (int c = 0; c < COLUMNS; c++)
		for (int z = 0; z < 32; z++)
		{
			const int px = c + chip->sx, py = z + chip->sy;
			if (px < cliprect->min_x || px > cliprect->max_x || py < cliprect->min_y || py > cliprect->max_y ||
			    px < 0 || px >= bitmap->width || py < 0 || py >= bitmap->height)
				continue;
			const int line = (chip->page * 8 + z) % 32;
			// A display that is off is drawn as 0 dots, so the old picture is cleared and the RAM
			// is kept.
			const int dot = (chip->status & STATUS_DISPLAY_OFF) ? 0 : (chip->ram[line / 8][c] >> (line % 8)) & 1;
			*bitmap_addr16(bitmap, py, px) = uint16_t(dot);
		}
}

void hd44102_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// These sizes have to match the types that the token and the inline configuration are cast
		// to.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(hd44102_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(hd44102_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(hd44102_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(hd44102_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Hitachi HD44102"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Hitachi HD44102"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/hd44102"); break;
	}
}
