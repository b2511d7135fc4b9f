// 2610intf.cpp - the YM2610 and YM2610B sound devices.
#include "emu/sound/2610intf.h"

#include "emu/sound/fmintf.h"
#include "emu/state.h"

#include <cstdio>
#include <cstring>

namespace {

// Serves two chip types, YM2610 and YM2610B, with one state type and one set of functions; they
// differ in name, in stream generator and in a warning flag. Start sets up the common SSG, timer
// and stream parts, finds the sample regions by tag and creates the chip with them. Reset finds
// the regions again before it resets the chip, so samples replaced while the machine runs take
// effect there. Bus accesses end in a chip read or write at a port from 0 to 3.
typedef ym_opn_device_state<YM2610, ym2610_interface> ym2610_device_state;

// The driver's interface carries no SSG settings here, so this default amounts to having no
// interrupt handler.
const ym2610_interface default_interface = { nullptr };
// Used for every device of both types, whatever the driver configures: the SSG part is one output,
// which puts FM left and right at outputs 1 and 2.
const ay8910_interface ssg_interface = { AY8910_LEGACY_OUTPUT | AY8910_SINGLE_OUTPUT, { 1000, 1000, 1000 }, {}, {}, {}, {} };

ym2610_device_state *get_safe_token(running_device *device)
{
	return static_cast<ym2610_device_state *>(device->token);
}

void ym2610_stream_generate(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	ym2610_chip_update(ym2610_device_state::of(param)->chip, outputs, samples);
}

// Works on the same chip structure as the function above; start decides once which of the two the
// stream calls.
void ym2610b_stream_generate(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	ym2610b_chip_update(ym2610_device_state::of(param)->chip, outputs, samples);
}

void ym2610_after_load(running_machine *, void *param)
{
	ym2610_chip_postload(ym2610_device_state::of(param)->chip);
}

// The pointers lead into memory regions that belong to the machine, so they are not freed here and
// go stale when a region is released.
struct ym2610_samples
{
	uint8_t *adpcma, *deltat;
	uint32_t adpcma_size, deltat_size;
};

// The ADPCM-A samples: the region tagged like the device; the Delta-T ones:
// "<tag>.deltat", else the ADPCM-A region. Looked up by tag, so that a
// region released and allocated again is found.
ym2610_samples find_samples(running_device *device)
{
	ym2610_samples samples;
	running_machine *machine = device->machine;
	const char *tag = dynstr_text(&device->tag);
	// The device tag doubles as the region name: a device tagged "ymsnd" takes ADPCM-A samples
	// from region "ymsnd" and Delta-T samples from "ymsnd.deltat".
	samples.adpcma = memory_region_base(machine, tag);
	samples.adpcma_size = memory_region_size(machine, tag);
	char name[256];
	// With the 7 characters of the suffix and the final null, a tag of up to 248 characters fits;
	// snprintf cuts a longer name instead of writing past the buffer.
	std::snprintf(name, sizeof(name), "%s.deltat", tag);
	samples.deltat = memory_region_base(machine, name);
	samples.deltat_size = memory_region_size(machine, name);
	// Both units then read the same memory. If the ADPCM-A region is missing as well, the Delta-T
	// pointer is null too, so callers must allow for that.
	if (samples.deltat == nullptr || samples.deltat_size == 0)
	{
		samples.deltat = samples.adpcma;
		samples.deltat_size = samples.adpcma_size;
	}
	return samples;
}

void ym2610_device_start(running_device *device)
{
	ym2610_device_state *state = get_safe_token(device);
	const void *config = device->baseconfig->static_config;
	const ym2610_interface *intf = config != nullptr ? static_cast<const ym2610_interface *>(config) : &default_interface;
	// Rounded down: 8000000 Hz / 72 gives 111111.
	const int rate = int(device->clock / 72);
	// The type is the address of the get-info routine in the machine configuration, so comparing
	// it tells the variants apart. Whatever is not SOUND_YM2610 is treated as the B type.
	const bool b = sound_get_type(device->baseconfig) != SOUND_YM2610;
	// Has to come before the chip is created, since the chip's hooks work on the timers and the
	// SSG part held by this state. The stream is bound here to the generator of the chip type.
	state->start_common(device, intf, &ssg_interface, "Error creating YM2610/AY8910 chip",
	                    ym_timer_callback<ym2610_device_state, ym2610_chip_timer_over, 0>, "timer_callback_0",
	                    ym_timer_callback<ym2610_device_state, ym2610_chip_timer_over, 1>, "timer_callback_1", 2, rate,
	                    b ? ym2610b_stream_generate : ym2610_stream_generate);
	const ym2610_samples samples = find_samples(device);
	// The chip keeps these sample addresses until the next device reset, which looks them up anew.
	state->chip = ym2610_chip_init(state, device, int(device->clock), rate, samples.adpcma, samples.adpcma_size,
	                               samples.deltat, samples.deltat_size,
	                               ym2610_device_state::timer_start, ym2610_device_state::irq_forward,
	                               &ym2610_device_state::ssg_table);
	fatal_check(state->chip != nullptr, "Error creating YM2610 chip");
	// Set for the plain YM2610 only. It writes into the chip, so it has to follow the null check.
	state->chip->warn_2610b = !b;
	state_register_postload_callback(device->machine, ym2610_after_load, state);
}

// A driver may replace the sample regions after start (a cartridge load)
// and then reset the chip: the reset takes the regions as they are now.
void ym2610_device_reset(running_device *device)
{
	YM2610 *chip = get_safe_token(device)->chip;
	const ym2610_samples samples = find_samples(device);
	// Pointer and size are replaced together, with size 0 for a null pointer, so that an old
	// length is not applied to a new or absent region.
	chip->adpcma_rom = samples.adpcma;
	chip->adpcma_rom_size = samples.adpcma != nullptr ? samples.adpcma_size : 0;
	chip->deltat.sample_memory = samples.deltat;
	chip->deltat.sample_memory_size = samples.deltat != nullptr ? samples.deltat_size : 0;
	// Comes last, so that the reset already works with the new sample memory.
	ym2610_chip_reset(chip);
}

void ym2610_device_stop(running_device *device)
{
	ym2610_device_state *state = get_safe_token(device);
	// The chip is ended before the SSG part because its SSG hooks lead there.
	ym2610_chip_shutdown(state->chip);
	state->chip = nullptr;
	ay8910_ssg_stop(state->psg);
}

YM2610 *chip(running_device *device)
{
	return get_safe_token(device)->chip;
}

} // anonymous namespace

// Takes the state as a void pointer, the form in which the chip received it from start.
void ym2610_stream_sync(void *param)
{
	ym2610_device_state::stream_sync(param);
}

YM2610 *ym2610_chip_of(running_device *device)
{
	return chip(device);
}

// The offset is masked to two bits, so the four ports repeat: offset 6 reads port 2.
uint8_t ym2610_r(running_device *device, offs_t offset) { return ym2610_chip_read(chip(device), int(offset & 3)); }
void ym2610_w(running_device *device, offs_t offset, uint8_t data) { ym2610_chip_write(chip(device), int(offset & 3), data); }
// These variants fix the port and ignore the offset. Ports 0 and 1 belong to bank 0, 2 and 3 to
// bank 1; port 3 is readable only through ym2610_r.
uint8_t ym2610_status_a_r(running_device *device, offs_t) { return ym2610_chip_read(chip(device), 0); }
uint8_t ym2610_data_a_r(running_device *device, offs_t) { return ym2610_chip_read(chip(device), 1); }
uint8_t ym2610_status_b_r(running_device *device, offs_t) { return ym2610_chip_read(chip(device), 2); }
void ym2610_address_a_w(running_device *device, offs_t, uint8_t data) { ym2610_chip_write(chip(device), 0, data); }
void ym2610_data_a_w(running_device *device, offs_t, uint8_t data) { ym2610_chip_write(chip(device), 1, data); }
void ym2610_address_b_w(running_device *device, offs_t, uint8_t data) { ym2610_chip_write(chip(device), 2, data); }
void ym2610_data_b_w(running_device *device, offs_t, uint8_t data) { ym2610_chip_write(chip(device), 3, data); }

void ym2610_device_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// Also answers for the YM2610B in all but the name, so a case changed here affects both types.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(ym2610_device_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(ym2610_device_start); break;
		case DEVICE_INFO_STOP:        info->f = reinterpret_cast<genf>(ym2610_device_stop); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(ym2610_device_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "YM2610"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Yamaha FM"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/2610intf"); break;
	}
}

void ym2610b_device_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// Only the name differs. Start is shared, and recognises this type by the routine's
		// address in the configuration.
		case DEVICE_INFO_NAME: std::strcpy(info->s, "YM2610B"); break;
		default: ym2610_device_info(device, state, info); break;
	}
}
