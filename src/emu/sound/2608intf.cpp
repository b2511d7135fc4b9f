// 2608intf.cpp - the YM2608 sound device.
#include "emu/sound/2608intf.h"

#include "emu/romload.h"
#include "emu/sound/fmintf.h"
#include "emu/state.h"

#include <algorithm>
#include <cstring>

namespace {

// Runs the YM2608 as a sound device on the chip structure it shares with the YM2610. Start sets up
// the common SSG, timer and stream parts, gathers two sample sources, the device's own region for
// Delta-T and the optional rhythm ROM, and hands them all to the chip. Afterwards the stream
// callback, the postload callback and the chip's hooks work from the state pointer, while the bus
// functions fetch the chip from the device token and pass on a port from 0 to 3.
typedef ym_opn_device_state<YM2610, ym2608_interface> ym2608_device_state;

// Without a static_config the SSG part is mixed to one output, so the device then has three in
// all: SSG as 0, FM left as 1 and FM right as 2. Routes depend on this numbering.
const ym2608_interface default_interface = { { AY8910_LEGACY_OUTPUT | AY8910_SINGLE_OUTPUT, { 1000, 1000, 1000 }, {}, {}, {}, {} },
	                                         nullptr };

// The rhythm ROM: optional, without a hash; a missing file leaves the
// region all zeros.
ROM_START(ym2608)
	ROM_REGION(0x2000, YM2608_RHYTHM_REGION, ROMREGION_LOADBYNAME | ROMREGION_ERASE00)
	ROM_LOAD_OPTIONAL("ym2608_rhythm.bin", 0x0000, 0x2000, nullptr)
ROM_END

ym2608_device_state *get_safe_token(running_device *device)
{
	return static_cast<ym2608_device_state *>(device->token);
}

void ym2608_stream_generate(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	// Both buffers, left and right, are filled in one call, so the whole array is passed.
	ym2608_chip_update(ym2608_device_state::of(param)->chip, outputs, samples);
}

// Called once a saved state is back in memory, with the state that start registered.
void ym2608_after_load(running_machine *, void *param)
{
	ym2608_chip_postload(ym2608_device_state::of(param)->chip);
}

// The rhythm ROM's image, or null when its region is missing, short or
// empty (the optional file was not found).
const uint8_t *find_rhythm_rom(running_device *device)
{
	// The order of the tests matters: the scan reads 0x2000 bytes, so base and length must have
	// passed first. The scan is what detects a missing file, because the region exists even then
	// and holds only zeros; one byte other than zero is enough for the ROM to count as found.
	const region_info *region = device_find_subregion(device, YM2608_RHYTHM_REGION);
	if (region == nullptr || region->base == nullptr || region->length < 0x2000 ||
	    std::all_of(region->base, region->base + 0x2000, [](uint8_t b) { return b == 0; }))
		return nullptr;
	return region->base;
}

void ym2608_device_start(running_device *device)
{
	ym2608_device_state *state = get_safe_token(device);
	const void *config = device->baseconfig->static_config;
	const ym2608_interface *intf = config != nullptr ? static_cast<const ym2608_interface *>(config) : &default_interface;
	// Rounded down: 8000000 Hz / 72 gives 111111, for the FM stream and the chip alike.
	const int rate = int(device->clock / 72);
	// Must run before the chip is created, as the timer, interrupt and SSG hooks given to the chip
	// rely on this state. The 2 is the number of FM outputs.
	state->start_common(device, intf, &intf->ay8910_intf, "Error creating YM2608/AY8910 chip",
	                    ym_timer_callback<ym2608_device_state, ym2608_chip_timer_over, 0>, "timer_callback_2608_0",
	                    ym_timer_callback<ym2608_device_state, ym2608_chip_timer_over, 1>, "timer_callback_2608_1", 2, rate,
	                    ym2608_stream_generate);
	// A device without a region is allowed: the chip then gets a null pointer with size 0 as its
	// Delta-T memory.
	uint8_t *memory = device->region != nullptr ? device->region->base : nullptr;
	const uint32_t size = device->region != nullptr ? device->region->length : 0;
	const uint8_t *rhythm = find_rhythm_rom(device);
	// Not fatal, unlike a failed chip: start goes on and passes the null pointer to the chip.
	if (rhythm == nullptr)
		logerror("YM2608 '%s': rhythm ROM not found, the rhythm channels are silent\n", dynstr_text(&device->tag));
	state->chip = ym2608_chip_init(state, device, int(device->clock), rate, rhythm, memory, size,
	                               ym2608_device_state::timer_start, ym2608_device_state::irq_forward,
	                               &ym2608_device_state::ssg_table);
	fatal_check(state->chip != nullptr, "Error creating YM2608 chip");
	// Registered only after the check above, as the callback uses state->chip.
	state_register_postload_callback(device->machine, ym2608_after_load, state);
}

void ym2608_device_reset(running_device *device)
{
	ym2608_chip_reset(get_safe_token(device)->chip);
}

void ym2608_device_stop(running_device *device)
{
	ym2608_device_state *state = get_safe_token(device);
	// Shut down ahead of the SSG part, which the chip can reach through ssg_table.
	ym2608_chip_shutdown(state->chip);
	state->chip = nullptr;
	ay8910_ssg_stop(state->psg);
}

YM2610 *chip(running_device *device)
{
	return get_safe_token(device)->chip;
}

} // anonymous namespace

// Lets the engine sync the stream while knowing the state only as a void pointer.
void ym2608_stream_sync(void *param)
{
	ym2608_device_state::stream_sync(param);
}

YM2610 *ym2608_chip_of(running_device *device)
{
	return chip(device);
}

// Only the low two bits of the offset count, so offset 5 reads port 1.
uint8_t ym2608_r(running_device *device, offs_t offset) { return ym2608_chip_read(chip(device), int(offset & 3)); }
void ym2608_w(running_device *device, offs_t offset, uint8_t data) { ym2608_chip_write(chip(device), int(offset & 3), data); }
// From here on the port is fixed and the offset ignored: 0 and 1 are address and data of bank 0, 2
// and 3 those of bank 1.
uint8_t ym2608_status_a_r(running_device *device, offs_t) { return ym2608_chip_read(chip(device), 0); }
uint8_t ym2608_data_a_r(running_device *device, offs_t) { return ym2608_chip_read(chip(device), 1); }
// Port 3 has no read function of its own; it can be read through ym2608_r.
uint8_t ym2608_status_b_r(running_device *device, offs_t) { return ym2608_chip_read(chip(device), 2); }
void ym2608_address_a_w(running_device *device, offs_t, uint8_t data) { ym2608_chip_write(chip(device), 0, data); }
void ym2608_data_a_w(running_device *device, offs_t, uint8_t data) { ym2608_chip_write(chip(device), 1, data); }
void ym2608_address_b_w(running_device *device, offs_t, uint8_t data) { ym2608_chip_write(chip(device), 2, data); }
void ym2608_data_b_w(running_device *device, offs_t, uint8_t data) { ym2608_chip_write(chip(device), 3, data); }

void ym2608_device_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(ym2608_device_state); break;
		// Makes the rhythm ROM list part of the device, which is how the region that
		// find_rhythm_rom looks for comes about. The cast only removes const to fit info->p.
		case DEVICE_INFO_ROM_REGION:  info->p = const_cast<rom_entry *>(ROM_NAME(ym2608)); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(ym2608_device_start); break;
		case DEVICE_INFO_STOP:        info->f = reinterpret_cast<genf>(ym2608_device_stop); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(ym2608_device_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "YM2608"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Yamaha FM"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/2608intf"); break;
	}
}
