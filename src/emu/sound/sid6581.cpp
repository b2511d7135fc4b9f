// sid6581.cpp - the SID sound devices "SID6581" and "SID8580" and their
// register map.
#include "emu/sound/sid6581.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <cstdio>
#include <cstring>

namespace {

// Connects the SID core to the device, stream and saved-state systems. The start routine fills in
// the chip kept in the device's token, creates a mono stream that renders through sid_mix_samples,
// initialises the core and registers its state. Register accesses go to the core, after the stream
// has been brought up to date where the access affects or depends on the sound. Both chip types
// share this path and differ in the type number given at start.
void sid_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	sid_mix_samples(static_cast<sid_chip *>(param), outputs[0], samples);
}

// Registers the changing chip and voice fields with the ranges a load may give them. Pointers such
// as carrier, modulator and the wave tables are not registered. The noise bound is computed from
// noise_step_const, so that must already be set.
void register_state(running_device *device, sid_chip *chip)
{
	running_machine *machine = device->machine;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	char name[64];
	auto item = [&](const char *what, int index, void *data, uint32_t size, uint32_t count) {
		// A negative index marks a chip-wide item, while 2 with "frequency" gives
		// "voice[2].frequency". The one name buffer is rewritten for each item.
		if (index < 0)
			std::snprintf(name, sizeof(name), "%s", what);
		else
			std::snprintf(name, sizeof(name), "voice[%d].%s", index, what);
		state_register_entry(machine, module, tag, 0, name, data, size, count, __FILE__, __LINE__);
	};
// The item name is the field's own spelling, so renaming a field also renames its saved item. The
// size follows the field's type; arrays are listed by hand with an element size and count.
#define CHIP_ITEM(f) item(#f, -1, &chip->f, sizeof(chip->f), 1)
	item("reg", -1, chip->reg, 4, 32);
	CHIP_ITEM(master_volume);
	CHIP_ITEM(master_volume_index);
	CHIP_ITEM(filter_type);
	CHIP_ITEM(filter_cur_type);
	CHIP_ITEM(filter_dy);
	CHIP_ITEM(filter_res_dy);
	CHIP_ITEM(filter_value);
	CHIP_ITEM(voice3_mask);
#undef CHIP_ITEM
	for (int n = 0; n < 3; n++)
	{
		sid_voice *v = &chip->voice[n];
#define VOICE_ITEM(f) item(#f, n, &v->f, sizeof(v->f), 1)
		item("reg", n, v->reg, 1, 7);
		VOICE_ITEM(frequency);
		VOICE_ITEM(pulse_width);
		VOICE_ITEM(control);
		VOICE_ITEM(attack_decay);
		VOICE_ITEM(sustain_release);
		VOICE_ITEM(sync);
		VOICE_ITEM(pulse_index);
		VOICE_ITEM(new_pulse_index);
		VOICE_ITEM(cur_freq);
		VOICE_ITEM(cur_noise_freq);
		VOICE_ITEM(output);
		VOICE_ITEM(filter_routed);
		VOICE_ITEM(filter_low);
		VOICE_ITEM(filter_ref);
		VOICE_ITEM(filter_io);
		VOICE_ITEM(cycle_count);
		VOICE_ITEM(cycle_add_fraction);
		VOICE_ITEM(cycle_length);
		VOICE_ITEM(cycle_length_fraction);
		// The routines are small numbers rather than function pointers, which is what allows them
		// to be saved.
		VOICE_ITEM(out_routine);
		VOICE_ITEM(wave_routine);
		VOICE_ITEM(noise_fast);
		VOICE_ITEM(wave_step);
		VOICE_ITEM(wave_step_add);
		VOICE_ITEM(wave_step_fraction);
		VOICE_ITEM(wave_step_add_fraction);
		VOICE_ITEM(wave_step_old);
		item("cache_length", n, v->cache_length, 2, 2);
		item("cache_add_fraction", n, v->cache_add_fraction, 4, 2);
		item("cache_add", n, v->cache_add, 2, 2);
		VOICE_ITEM(noise_register);
		VOICE_ITEM(noise_step);
		VOICE_ITEM(noise_step_add);
		VOICE_ITEM(noise_output);
		VOICE_ITEM(noise_locked);
		VOICE_ITEM(env_state);
		VOICE_ITEM(env_routine);
		VOICE_ITEM(env_step);
		VOICE_ITEM(env_step_add);
		VOICE_ITEM(env_step_fraction);
		VOICE_ITEM(env_step_add_fraction);
		VOICE_ITEM(env_volume);
		VOICE_ITEM(sustain_volume);
		VOICE_ITEM(short_attack_count);
#undef VOICE_ITEM
	}
	// the registers hold the bytes written (the filter cutoff is register 16h
	// times 8); the third voice's mask keeps it in the mix or takes it out
	state_require_range(machine, chip->reg, 0, 0xff, "the sid6581's registers");
	state_require_range(machine, chip->voice3_mask, -1, 0, "the sid6581's voice 3 mask");
	// the volume picks a row of the envelope's amplitudes and offsets the mix
	state_require_range(machine, chip->master_volume, 0, 15, "the sid6581's master volume");
	// A row starts at volume x 256. Row 15 starts at 3840, and with an 8-bit envelope volume of
	// 255 it ends at 4095, the last entry of env_amp.
	state_require_range(machine, chip->master_volume_index, 0, 15 * 256, "the sid6581's master volume");
	for (sid_voice &v : chip->voice)
	{
		// the phase is 12 bits, the pulse width too: the waveform tables'
		// positions are the phase plus the width or its complement
		state_require_range(machine, v.wave_step, 0, 0xfff, "the sid6581's phase");
		state_require_range(machine, v.pulse_width, 0, 0xfff, "the sid6581's pulse width");
		// 4096 is allowed, one more than a 12-bit value: added to the highest phase, 4095, it
		// gives 8191, the last entry of an 8192-entry waveform table.
		state_require_range(machine, v.pulse_index, 0, 4096, "the sid6581's pulse position");
		state_require_range(machine, v.new_pulse_index, 0, 4096, "the sid6581's pulse position");
		// a cycle counts down from its length in samples, 16 bits and a carry
		state_require_range(machine, v.cycle_count, INT32_MIN, 0x10000, "the sid6581's cycle count");
		// the noise shifts once for each 2^20 of its step in a sample
		state_require_range(machine, v.noise_step_add, 0, (int64_t(0xffff) * chip->noise_step_const) >> 8,
		                    "the sid6581's noise step");
	}
}

// The order matters: sid_core_init needs type, clock and sample rate, and register_state needs the
// noise constant, which is not set here and so has to come from the core's init.
void start_common(running_device *device, int type)
{
	sid_chip *chip = sid_get_chip(device);
	const sid_interface *intf = static_cast<const sid_interface *>(device->baseconfig->static_config);
	chip->device = device;
	// No inputs and one output; chip is the param that sid_update gets back.
	chip->stream = stream_create(device, 0, 1, device->machine->sample_rate, chip, sid_update);
	chip->sample_rate = uint32_t(device->machine->sample_rate);
	chip->clock = device->clock;
	// The static configuration is optional; without one the pot callback is null and the pots read
	// 0.
	chip->pot_read = intf != nullptr ? intf->pot_read : nullptr;
	chip->type = type;
	sid_core_init(chip);
	register_state(device, chip);
}

void sid6581_start(running_device *device) { start_common(device, 0); }
void sid8580_start(running_device *device) { start_common(device, 1); }
void sid6581_reset(running_device *device) { sid_core_reset(sid_get_chip(device)); }

} // anonymous namespace

// The token is the chip itself, a block of the size reported for DEVICE_INFO_TOKEN_BYTES.
sid_chip *sid_get_chip(running_device *device)
{
	return static_cast<sid_chip *>(device->token);
}

// The registers repeat every 32 offsets, so 0x3B reads 0x1B. 0x1B and 0x1C return the third
// voice's oscillator and envelope, which move with the sound, so the stream is first rendered up
// to now.
uint8_t sid6581_r(running_device *device, offs_t offset)
{
	sid_chip *chip = sid_get_chip(device);
	const int r = int(offset & 0x1f);
	if (r == 0x1b || r == 0x1c)
		stream_update(chip->stream);
	return uint8_t(sid_reg_read(chip, r));
}

void sid6581_w(running_device *device, offs_t offset, uint8_t data)
{
	sid_chip *chip = sid_get_chip(device);
	// Rendering must come before the write, so that samples due before this moment still use the
	// old settings. Offsets from 0x19 up are passed on without an update.
	if ((offset & 0x1f) < 0x19)
		stream_update(chip->stream);
	sid_reg_write(chip, int(offset & 0x1f), data);
}

// Answers the device queries for the 6581; a query not listed leaves info unchanged. The start and
// reset functions are stored as genf and must be cast back to their real type before a call.
void sid6581_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(sid_chip); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(sid6581_start); break;
		case DEVICE_INFO_RESET: info->f = reinterpret_cast<genf>(sid6581_reset); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "SID6581"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "SID"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/sid6581"); break;
	}
}

// Overrides just the name and the start function, which passes type 1. Other queries, including
// token size and reset, fall through to the 6581's answers.
void sid8580_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(sid8580_start); break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "SID8580"); break;
		default: sid6581_get_info(device, state, info); break;
	}
}
