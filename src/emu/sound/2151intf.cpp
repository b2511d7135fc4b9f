// 2151intf.cpp - the YM2151 sound device.
#include "2151intf.h"

#include "emu/emucore.h"
#include "emu/streams.h"
#include "ym2151.h"

#include <cstring>

namespace {

// Connects the YM2151 emulation to the device and stream systems: start creates one stream and one
// chip, keeps both in the device token, and the stream callback has the chip fill the output
// buffers. Register writes take two steps: the number is latched in the token, then the data byte
// goes to the chip together with it. Status reads and data writes first update the stream, so that
// samples due before the access are made with the registers as they were then.
struct ym2151_device_state
{
	sound_stream *          stream;
	YM2151 *                chip;
	// Kept after a data write, so several data bytes in a row go to the same register.
	uint8_t                 latched_register;
	const ym2151_interface *intf;
};

// Stands in when the configuration has no static_config, so that start can read both callbacks
// without testing intf for null.
const ym2151_interface dummy_interface = { nullptr, nullptr };

ym2151_device_state *get_safe_token(running_device *device)
{
	return static_cast<ym2151_device_state *>(device->token);
}

void ym2151_stream_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	ym2151_generate(static_cast<ym2151_device_state *>(param)->chip, outputs, samples);
}

void ym2151_device_start(running_device *device)
{
	ym2151_device_state *info = get_safe_token(device);
	info->intf = device->baseconfig->static_config != nullptr
	                 ? static_cast<const ym2151_interface *>(device->baseconfig->static_config) : &dummy_interface;
	// Integer division drops the fraction: a clock of 3579545 Hz gives 55930. Stream and chip must
	// get the same rate, or the pitch would be off.
	const int rate = int(device->clock / 64);
	// The callback reads info->chip when samples are wanted, so the chip has to be in place before
	// the first stream update.
	info->stream = stream_create(device, 0, 2, rate, info, ym2151_stream_update);
	info->chip = ym2151_create(device, device->clock, uint32_t(rate));
	fatal_check(info->chip != nullptr, "Error creating YM2151 chip");
	ym2151_set_irq_callback(info->chip, info->intf->irq_callback);
	ym2151_set_port_write_callback(info->chip, info->intf->port_write_callback);
}

void ym2151_device_stop(running_device *device)
{
	ym2151_device_state *info = get_safe_token(device);
	// Clearing the pointer after the destroy makes a second stop do nothing.
	if (info->chip != nullptr)
		ym2151_destroy(info->chip);
	info->chip = nullptr;
}

void ym2151_device_reset(running_device *device)
{
	ym2151_reset(get_safe_token(device)->chip);
}

} // anonymous namespace

uint8_t ym2151_r(running_device *device, offs_t offset)
{
	// Only bit 0 of the offset counts, so offset 3 reads like 1. An even offset gives 0xff without
	// touching chip or stream.
	if (!(offset & 1))
		return 0xff;
	return ym2151_status_port_r(device, 0);
}

void ym2151_w(running_device *device, offs_t offset, uint8_t data)
{
	if (offset & 1)
		ym2151_data_port_w(device, 0, data);
	else
		ym2151_register_port_w(device, 0, data);
}

uint8_t ym2151_status_port_r(running_device *device, offs_t)
{
	ym2151_device_state *info = get_safe_token(device);
	stream_update(info->stream);
	return uint8_t(ym2151_read_status(info->chip));
}

void ym2151_register_port_w(running_device *device, offs_t, uint8_t data)
{
	// Needs no stream update, since the latch alone changes nothing in the chip.
	get_safe_token(device)->latched_register = data;
}

void ym2151_data_port_w(running_device *device, offs_t, uint8_t data)
{
	ym2151_device_state *info = get_safe_token(device);
	stream_update(info->stream);
	ym2151_write_register(info->chip, info->latched_register, data);
}

YM2151 *ym2151_get_chip(running_device *device)
{
	return get_safe_token(device)->chip;
}

void ym2151_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// A state without a case leaves info as the caller passed it.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:  info->i = sizeof(ym2151_device_state); break;
		case DEVICE_INFO_START:        info->f = reinterpret_cast<genf>(ym2151_device_start); break;
		case DEVICE_INFO_STOP:         info->f = reinterpret_cast<genf>(ym2151_device_stop); break;
		case DEVICE_INFO_RESET:        info->f = reinterpret_cast<genf>(ym2151_device_reset); break;
		case DEVICE_INFO_NAME:         std::strcpy(info->s, "YM2151"); break;
		case DEVICE_INFO_FAMILY:       std::strcpy(info->s, "Yamaha FM"); break;
		case DEVICE_INFO_VERSION:      std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:  std::strcpy(info->s, "src/emu/sound/2151intf"); break;
	}
}
