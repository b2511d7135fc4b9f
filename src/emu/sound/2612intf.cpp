// 2612intf.cpp - the YM2612/YM3438 sound devices and port handlers.
#include "emu/sound/2612intf.h"

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/sound/fmintf.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Joins a YM2612 chip core to the emulated machine. Port accesses go straight to the chip, while
// its sound, timers and interrupt come back through callbacks that carry the device's state block
// as param. Start fills that block and must run before any port handler, since each one fetches
// the chip pointer from the device's token. The YM3438 uses the same code and differs only in the
// name it reports.
const ym_fm_interface default_interface = { nullptr };


ym2612_device_state *get_safe_token(running_device *device)
{
	return static_cast<ym2612_device_state *>(device->token);
}

YM2612 *get_chip(running_device *device)
{
	return get_safe_token(device)->chip;
}

ym2612_device_state *of(void *param)
{
	return static_cast<ym2612_device_state *>(param);
}

void ym2612_timer_start(void *param, int c, int count, int clock)
{
	ym_timer_start(of(param), c, count, clock);
}

void ym2612_irq_forward(void *param, int level)
{
	ym_irq_forward(of(param), level);
}

// The stream has no inputs, so that argument is ignored. The chip writes output 0 (left) and
// output 1 (right) directly into the stream's buffers.
void ym2612_stream_generate(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	ym2612_chip_update(of(param)->chip, outputs[0], outputs[1], samples);
}

void ym2612_after_load(running_machine *, void *param)
{
	ym2612_chip_postload(of(param)->chip);
}

void ym2612_device_start(running_device *device)
{
	ym2612_device_state *state = get_safe_token(device);
	// Integer division drops the fraction: a 7670453 Hz clock gives 106534 samples a second.
	// Stream and chip get the same number, so they agree on the pace.
	const int rate = int(device->clock / 72);
	const void *config = device->baseconfig->static_config;
	// The fallback keeps intf non-null after start, so only the handler inside it can be null.
	state->intf = config != nullptr ? static_cast<const ym_fm_interface *>(config) : &default_interface;
	state->device = device;
	// The last template argument fixes which chip timer the callback reports, so it must match the
	// index in state->timer.
	state->timer[0] = timer_alloc(device->machine, ym_timer_callback<ym2612_device_state, ym2612_chip_timer_over, 0>,
	                              state, __FILE__, __LINE__, "timer_callback_2612_0");
	state->timer[1] = timer_alloc(device->machine, ym_timer_callback<ym2612_device_state, ym2612_chip_timer_over, 1>,
	                              state, __FILE__, __LINE__, "timer_callback_2612_1");
	state->stream = stream_create(device, 0, 2, rate, state, ym2612_stream_generate);
	// The device, timers and stream are already in state here, so the callbacks handed over find
	// them filled in if the chip uses them.
	state->chip = ym2612_chip_init(state, device, int(device->clock), rate, ym2612_timer_start, ym2612_irq_forward);
	fatal_check(state->chip != nullptr, "Error creating YM2612 chip");
	state_register_postload_callback(device->machine, ym2612_after_load, state);
}

void ym2612_device_reset(running_device *device)
{
	ym2612_chip_reset(get_chip(device));
}

void ym2612_device_stop(running_device *device)
{
	ym2612_device_state *state = get_safe_token(device);
	ym2612_chip_shutdown(state->chip);
	// Cleared so that the state block doesn't keep pointing at a chip that has been shut down.
	state->chip = nullptr;
}

} // anonymous namespace

// Takes the state block as an untyped pointer, like the callbacks above, and brings the stream up
// to date so that samples due before a register change are made with the old values.
void ym2612_request_update(void *param)
{
	stream_update(of(param)->stream);
}

// Only the low two bits of the offset count, so the four ports repeat: offset 6 reaches port 2.
uint8_t ym2612_r(running_device *device, offs_t offset) { return ym2612_chip_read(get_chip(device), int(offset & 3)); }
void ym2612_w(running_device *device, offs_t offset, uint8_t data) { ym2612_chip_write(get_chip(device), int(offset & 3), data); }
uint8_t ym3438_r(running_device *device, offs_t offset) { return ym2612_r(device, offset); }
void ym3438_w(running_device *device, offs_t offset, uint8_t data) { ym2612_w(device, offset, data); }

uint8_t ym2612_port0_r(running_device *device, offs_t) { return ym2612_chip_read(get_chip(device), 0); }
uint8_t ym2612_port1_r(running_device *device, offs_t) { return ym2612_chip_read(get_chip(device), 1); }
uint8_t ym2612_port2_r(running_device *device, offs_t) { return ym2612_chip_read(get_chip(device), 2); }
uint8_t ym2612_port3_r(running_device *device, offs_t) { return ym2612_chip_read(get_chip(device), 3); }
void ym2612_port0_w(running_device *device, offs_t, uint8_t data) { ym2612_chip_write(get_chip(device), 0, data); }
void ym2612_port1_w(running_device *device, offs_t, uint8_t data) { ym2612_chip_write(get_chip(device), 1, data); }
void ym2612_port2_w(running_device *device, offs_t, uint8_t data) { ym2612_chip_write(get_chip(device), 2, data); }
void ym2612_port3_w(running_device *device, offs_t, uint8_t data) { ym2612_chip_write(get_chip(device), 3, data); }

// A query that isn't listed leaves info untouched. The token size must stay that of
// ym2612_device_state, because get_safe_token casts the token to it.
void ym2612_device_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(ym2612_device_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(ym2612_device_start); break;
		case DEVICE_INFO_STOP:        info->f = reinterpret_cast<genf>(ym2612_device_stop); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(ym2612_device_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "YM2612"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Yamaha FM"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/2612intf"); break;
	}
}

void ym3438_device_info(const device_config *config, uint32_t state, deviceinfo *info)
{
	// Only the name is answered here; token size, start, stop and reset come from the YM2612.
	if (state == DEVICE_INFO_NAME)
		std::strcpy(info->s, "YM3438");
	else
		ym2612_device_info(config, state, info);
}
