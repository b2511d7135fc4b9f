// hd61830.cpp - the Hitachi HD61830 LCD timing controller.
#include "drux/video/hd61830.h"

#include "drux/video/lcdpixels.h"
#include "emu/addrmap.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Models an LCD controller whose instruction register decides what the next data write means. A
// control write latches the instruction; a data write then sets a size or an address, or stores or
// changes a byte at the cursor address, and raises the busy flag until a timer clears it. Data
// reads and memory instructions move the cursor on by one. The update walks the display memory
// from the start address with the sizes set this way. hd61830_start has to run before the rest,
// since it finds the address space and allocates the busy timer.
struct hd61830_state
{
	int32_t         bf;
	uint8_t         ir, mcr, dor;
	uint16_t        dsa, cac;
	int32_t         vp, hp, hn, nx, cp;
	running_device *screen;
	emu_timer *     busy_timer;
	address_space * space;
	log_once        said;
};

enum { SAID_TEXT_MODE };

// The map covers the full 16 bits, so cursor and display addresses that wrap at 0xffff still land
// in RAM.
ADDRESS_MAP_START(hd61830_map, 0, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

ROM_START(hd61830)
	ROM_REGION(0x398, "hd61830", ROMREGION_LOADBYNAME)
	ROM_LOAD("hd61830.bin", 0x0000, 0x0398, NO_DUMP)
ROM_END

hd61830_state *get_safe_token(running_device *device)
{
	return static_cast<hd61830_state *>(device->token);
}

uint8_t read_ram(hd61830_state *chip, uint16_t address)
{
	return memory_read_byte_8le(chip->space, address);
}

void write_ram(hd61830_state *chip, uint16_t address, uint8_t data)
{
	memory_write_byte_8le(chip->space, address, data);
}

void hd61830_start(running_device *device)
{
	hd61830_state *chip = get_safe_token(device);
	const hd61830_config *config = static_cast<const hd61830_config *>(device->baseconfig->inline_config);
	chip->screen = config->screen_tag != nullptr ? machine_find_device(device->machine, config->screen_tag) : nullptr;
	chip->space = device_get_space(device, 0);
	chip->busy_timer = timer_alloc(device->machine, busy_tick, device, __FILE__, __LINE__, "busy_tick");
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "hd61830->bf", &chip->bf, 4 },   { "hd61830->ir", &chip->ir, 1 },   { "hd61830->mcr", &chip->mcr, 1 },
		{ "hd61830->dor", &chip->dor, 1 }, { "hd61830->cac", &chip->cac, 2 }, { "hd61830->dsa", &chip->dsa, 2 },
		{ "hd61830->vp", &chip->vp, 4 },   { "hd61830->hp", &chip->hp, 4 },   { "hd61830->hn", &chip->hn, 4 },
		{ "hd61830->nx", &chip->nx, 4 },   { "hd61830->cp", &chip->cp, 4 },
	};
	// The fields are saved one by one; the pointers are left out, as they are found again at each
	// start.
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// the busy flag is bit 7 of the status; the frame's loops and the dots
	// drawn of each byte: the sizes a mode write sets
	state_require_bool(device->machine, chip->bf, "the hd61830's busy flag");
	// These limits follow from the data write: seven bits plus one reach 128, three bits plus one
	// reach 8. The 0 admits sizes not yet set, which draw nothing.
	state_require_range(device->machine, chip->hn, 0, 128, "the hd61830's characters per line");
	state_require_range(device->machine, chip->nx, 0, 128, "the hd61830's lines");
	state_require_range(device->machine, chip->hp, 0, 8, "the hd61830's dots per character");
}

void hd61830_reset(running_device *device)
{
	hd61830_state *chip = get_safe_token(device);
	// Clears bits 4 and 5 of the mode but leaves bit 1, so whether the panel draws graphics does
	// not change here.
	chip->mcr &= ~0x30;
	chip->hp = 6;
}

// The busy flag for the instruction's time.
void set_busy(hd61830_state *chip, int microseconds)
{
	chip->bf = 1;
	// The division comes first: a microsecond is 10^12 attoseconds, so 36 of them give 36 x 10^12,
	// well under the second that the 0 stands for.
	timer_arm_once(chip->busy_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * microseconds), 0);
}

} // anonymous namespace

void busy_tick(running_machine *, void *ptr, int32_t)
{
	get_safe_token(static_cast<running_device *>(ptr))->bf = 0;
}

uint8_t hd61830_status_r(running_device *device, uint32_t)
{
	// The flag has to be 0 or 1 for the shift to give 0x00 or 0x80.
	return uint8_t(get_safe_token(device)->bf << 7);
}

void hd61830_control_w(running_device *device, uint32_t, uint8_t data)
{
	// The instruction stays latched, so after a single 12 a run of data writes fills successive
	// bytes. Choosing it does not raise the busy flag.
	get_safe_token(device)->ir = data;
}

uint8_t hd61830_data_r(running_device *device, uint32_t)
{
	hd61830_state *chip = get_safe_token(device);
	// Returns the byte fetched by the previous read and fetches the next, so the first read after
	// the cursor is set gives an old byte. The instruction register plays no part and the busy
	// flag is not raised.
	const uint8_t latched = chip->dor;
	chip->dor = read_ram(chip, chip->cac);
	chip->cac++;
	return latched;
}

void hd61830_data_w(running_device *device, uint32_t, uint8_t b)
{
	hd61830_state *chip = get_safe_token(device);
	// The busy time in microseconds, for the instructions that do not set their own. The flag is
	// for the program to poll: a write made while it is up is still carried out.
	int busy = 4;
	switch (chip->ir)
	{
		case 0: chip->mcr = b; break;
		case 1:
			// Sizes are sent as one less than their value: 0x75 gives 6 dots across and 8 down.
			chip->hp = (b & 7) + 1;
			chip->vp = (b >> 4) + 1;
			break;
		case 2: chip->hn = (b & 0x7f) + 1; break;
		case 3: chip->nx = (b & 0x7f) + 1; break;
		case 4: chip->cp = (b & 0x7f) + 1; break;
		case 8: chip->dsa = uint16_t((chip->dsa & 0xff00) | b); break;
		case 9: chip->dsa = uint16_t((chip->dsa & 0x00ff) | (b << 8)); break;
		case 10:
			// a low byte written over one with bit 7 set, without bit 7 itself, carries
			if (!(b & 0x80) && (chip->cac & 0x80))
				chip->cac = uint16_t(chip->cac + 0x100);
			// With the cursor at 0x12f0, writing 0x05 carries to 0x13f0 and ends at 0x1305. A high
			// byte written afterwards replaces the carried one, so the low byte should go first
			// when both are set.
			chip->cac = uint16_t((chip->cac & 0xff00) | b);
			break;
		case 11: chip->cac = uint16_t((chip->cac & 0x00ff) | (b << 8)); break;
		case 12:
			write_ram(chip, chip->cac, b);
			chip->cac++;
			busy = 6;
			break;
		case 14:
		case 15:
		{
			// The data names a bit rather than a value: 3 under instruction 15 turns 0xf0 into
			// 0xf8, and under 14 turns 0xf8 back into 0xf0.
			const uint8_t bit = uint8_t(1 << (b & 7));
			const uint8_t old = read_ram(chip, chip->cac);
			write_ram(chip, chip->cac, chip->ir == 15 ? uint8_t(old | bit) : uint8_t(old & ~bit));
			chip->cac++;
			busy = 36;
			break;
		}
		default:
			logerror("HD61830 '%s' Illegal Instruction %02x!\n", dynstr_text(&device->tag), chip->ir);
			// Returns before the timer is armed, so an unknown instruction leaves the busy flag as
			// it was.
			return;
	}
	set_busy(chip, busy);
}

uint8_t hd61830_r(running_device *device, uint32_t offset)
{
	// Reading an even offset has a side effect, as it moves the cursor and refills the latch; an
	// odd one changes nothing.
	return (offset & 1) ? hd61830_status_r(device, 0) : hd61830_data_r(device, 0);
}

void hd61830_w(running_device *device, uint32_t offset, uint8_t data)
{
	if (offset & 1)
		hd61830_control_w(device, 0, data);
	else
		hd61830_data_w(device, 0, data);
}

void hd61830_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	hd61830_state *chip = get_safe_token(device);
	if (!(chip->mcr & 0x02))
	{
		// said once, not at every frame a program leaves the panel in text mode
		logerror_once(chip->said, SAID_TEXT_MODE, "HD61830 text mode not supported!\n");
		return;
	}
	for (int y = 0; y < chip->nx; y++)
		for (int x = 0; x < chip->hn; x++)
		{
			const uint16_t upper = uint16_t(chip->dsa + chip->hn * y + x);
			const uint16_t lower = uint16_t(chip->dsa + chip->hn * chip->nx + chip->hn * y + x);
			lcd_draw_dots(bitmap, cliprect, chip->hp * x, y, read_ram(chip, upper), chip->hp, false);
			lcd_draw_dots(bitmap, cliprect, chip->hp * x, y + chip->nx, read_ram(chip, lower), chip->hp, false);
		}
}

void hd61830_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(hd61830_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(hd61830_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_DATABUS_WIDTH_0:     info->i = 8; break;
		case DEVICE_INFO_ADDRBUS_WIDTH_0:     info->i = 16; break;
		case DEVICE_INFO_ADDRBUS_SHIFT_0:     info->i = 0; break;
		case DEVICE_INFO_ROM_REGION:          info->p = const_cast<rom_entry *>(ROM_NAME(hd61830)); break;
		// This map backs the space that hd61830_start fetches as number 0; the widths above have
		// to agree with it.
		case DEVICE_INFO_DEFAULT_MAP_0:       info->p = const_cast<addrmap_token *>(hd61830_map); break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(hd61830_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(hd61830_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Hitachi HD61830"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Hitachi HD61830"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/hd61830"); break;
	}
}
