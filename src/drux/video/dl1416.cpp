// dl1416.cpp - the DL1416 alphanumeric display.
#include "drux/video/dl1416.h"

#include "emu/machine.h"
#include "emu/state.h"

#include <cstring>

namespace {

// Stands for a digit that shows the cursor. No entry of the segment table has this value, so a
// character's pattern can't be mistaken for it.
constexpr uint16_t CURSOR = 0xffff;

// The segment patterns of ASCII 0x20-0x5F; other codes have none.
constexpr uint16_t dl1416_segments[64] = {
	0x0000, 0x2421, 0x0480, 0x0f3c, 0x0fbb, 0x5f99, 0xa579, 0x4000, 0xc000, 0x3000, 0xff00, 0x0f00, 0x1000,
	0x0300, 0x0020, 0x5000, 0x0ce1, 0x0c00, 0x0561, 0x0d21, 0x0d80, 0x09a1, 0x09e1, 0x0c01, 0x0de1, 0x0da1,
	0x0021, 0x1001, 0x5030, 0x0330, 0xa030, 0x0a07, 0x097f, 0x03cf, 0x0e3f, 0x00f3, 0x0c3f, 0x01f3, 0x01c3,
	0x02fb, 0x03cc, 0x0c33, 0x0c63, 0xc1c0, 0x00f0, 0x60cc, 0xa0cc, 0x00ff, 0x03c7, 0x80ff, 0x83c7, 0x03bb,
	0x0c03, 0x00fc, 0x50c0, 0x90cc, 0xf000, 0x6800, 0x5033, 0x00e1, 0xa000, 0x001e, 0x9000, 0x0030,
};

// Per-device state kept in the token. type and update are copied from the inline configuration at
// start, so only the three enables and cursor_ram are registered for saved states.
struct dl1416_state
{
	// The enables hold 1 while their active-low input is low, which lets the data write test them
	// as plain conditions.
	int32_t            write_enable;
	int32_t            chip_enable;
	int32_t            cursor_enable;
	// Holds segment patterns, not character codes, one per digit.
	uint16_t           cursor_ram[4];
	int32_t            type;
	dl1416_update_func update;
};

dl1416_state *get_safe_token(running_device *device)
{
	return static_cast<dl1416_state *>(device->token);
}

// The accepted range matches the 64 table entries exactly, so this test has to pass before b -
// 0x20 may be used as an index.
bool has_pattern(uint8_t code)
{
	return code >= 0x20 && code <= 0x5f;
}

// With a null update callback the digit memory still changes; only the notification is dropped.
void report(running_device *device, dl1416_state *chip, int digit, uint16_t pattern)
{
	if (chip->update != nullptr)
		chip->update(device, digit, pattern);
}

void dl1416_start(running_device *device)
{
	dl1416_state *chip = get_safe_token(device);
	const dl1416_config *config = static_cast<const dl1416_config *>(device->baseconfig->inline_config);
	chip->type = config->type;
	chip->update = config->update;
	const char *tag = dynstr_text(&device->tag);
	running_machine *machine = device->machine;
	state_register_entry(machine, "dl1416", tag, 0, "dl1416->chip_enable", &chip->chip_enable, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "dl1416", tag, 0, "dl1416->cursor_enable", &chip->cursor_enable, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "dl1416", tag, 0, "dl1416->write_enable", &chip->write_enable, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "dl1416", tag, 0, "dl1416->cursor_ram", chip->cursor_ram, 2, 4, __FILE__, __LINE__);
}

void dl1416_reset(running_device *device)
{
	dl1416_state *chip = get_safe_token(device);
	// With the enables cleared, data writes are ignored until the driver pulls both the chip and
	// the write enable low again.
	chip->write_enable = chip->chip_enable = chip->cursor_enable = 0;
	// the power-on contents
	for (uint16_t &digit : chip->cursor_ram)
		digit = uint16_t(random_next(device->machine));
}

} // anonymous namespace

void dl1416_write_enable_w(running_device *device, int state)
{
	get_safe_token(device)->write_enable = state ? 0 : 1;
}

void dl1416_chip_enable_w(running_device *device, int state)
{
	get_safe_token(device)->chip_enable = state ? 0 : 1;
}

void dl1416_cursor_enable_w(running_device *device, int state)
{
	get_safe_token(device)->cursor_enable = state ? 0 : 1;
}

void dl1416_data_w(running_device *device, uint32_t offset, uint8_t data)
{
	dl1416_state *chip = get_safe_token(device);
	if (!chip->chip_enable || !chip->write_enable)
		return;
	// Only two address bits pick the digit, so offset 6 means digit 2. Bit 7 of the data is
	// dropped: 0xC1 acts as 0x41.
	const int d = int(offset & 3);
	const uint8_t b = data & 0x7f;
	if (chip->cursor_enable)
	{
		// The DL1416B handles the addressed digit alone. Its stored pattern is left untouched, so
		// a later write with bit 0 clear brings the character back. On the DL1416T the address is
		// ignored and data bits 0-3 each name a digit: 0x05 concerns digits 0 and 2.
		if (chip->type == DL1416B)
			report(device, chip, d, (b & 1) ? CURSOR : chip->cursor_ram[d]);
		else
			for (int i = 0; i < 4; i++)
				if (((b >> i) & 1) && chip->cursor_ram[i] != CURSOR)
					report(device, chip, i, CURSOR);
		return;
	}
	if (chip->type == DL1416T && chip->cursor_ram[d] == CURSOR)
	{
		// a shown cursor keeps its place against a displayable character
		if (has_pattern(b))
			return;
		chip->cursor_ram[d] = 0;
		report(device, chip, d, 0);
		return;
	}
	// For 'A', 0x41 - 0x20 gives entry 33, pattern 0x03cf. A code without a pattern, such as 0x61,
	// darkens the digit.
	chip->cursor_ram[d] = has_pattern(b) ? dl1416_segments[b - 0x20] : 0;
	report(device, chip, d, chip->cursor_ram[d]);
}

void dl1416_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(dl1416_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(dl1416_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(dl1416_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(dl1416_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "DL1416"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "DL1416"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.1"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/dl1416"); break;
	}
}
