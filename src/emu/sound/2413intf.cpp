// 2413intf.cpp - the YM2413 sound device.
#include "2413intf.h"

#include "emu/emucore.h"
#include "emu/streams.h"
#include "ym2413.h"

#include <cstring>

namespace {

// Runs one YM2413 chip as a sound device with a two-output stream. Start creates the chip, then
// the stream, and then links the chip back to the stream through an update handler. Writes go
// straight to the chip, which keeps the register latch and uses that handler when it needs the
// stream brought up to date. Nothing can be read back over the bus.
struct ym2413_device_state
{
	sound_stream *stream;
	YM2413 *      chip;
};

ym2413_device_state *get_safe_token(running_device *device)
{
	return static_cast<ym2413_device_state *>(device->token);
}

void ym2413_stream_generate(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	ym2413_chip_update(static_cast<ym2413_device_state *>(param)->chip, outputs, samples);
}

// The bus functions here do not update the stream themselves; this handler is the chip's way to do
// it. The second argument is not used.
void ym2413_stream_sync(void *param, int)
{
	stream_update(static_cast<ym2413_device_state *>(param)->stream);
}

void ym2413_device_start(running_device *device)
{
	ym2413_device_state *info = get_safe_token(device);
	// Rounded down: 3579545 Hz / 72 gives 49715, used for both chip and stream.
	const int rate = int(device->clock / 72);
	info->chip = ym2413_chip_init(device, int(device->clock), rate);
	fatal_check(info->chip != nullptr, "Error creating YM2413 chip");
	info->stream = stream_create(device, 0, 2, rate, info, ym2413_stream_generate);
	// Set last, because the handler uses info->stream, which must exist by the time the chip calls
	// it.
	ym2413_chip_set_update_handler(info->chip, ym2413_stream_sync, info);
}

void ym2413_device_stop(running_device *device)
{
	ym2413_device_state *info = get_safe_token(device);
	if (info->chip != nullptr)
		ym2413_chip_shutdown(info->chip);
	// A null pointer marks the chip as gone, so a repeated stop skips the shutdown.
	info->chip = nullptr;
}

void ym2413_device_reset(running_device *device)
{
	ym2413_chip_reset(get_safe_token(device)->chip);
}

} // anonymous namespace

void ym2413_w(running_device *device, offs_t offset, uint8_t data)
{
	// Bit 0 picks the port: offset 0 or 2 selects a register, 1 or 3 writes its data.
	ym2413_chip_write(get_safe_token(device)->chip, int(offset & 1), data);
}

// Same as ym2413_w at an even offset, whatever offset the caller passes.
void ym2413_register_port_w(running_device *device, offs_t, uint8_t data)
{
	ym2413_chip_write(get_safe_token(device)->chip, 0, data);
}

void ym2413_data_port_w(running_device *device, offs_t, uint8_t data)
{
	ym2413_chip_write(get_safe_token(device)->chip, 1, data);
}

YM2413 *ym2413_get_chip(running_device *device)
{
	return get_safe_token(device)->chip;
}

void ym2413_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// Unlisted states are left unanswered, with info unchanged.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(ym2413_device_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(ym2413_device_start); break;
		case DEVICE_INFO_STOP:        info->f = reinterpret_cast<genf>(ym2413_device_stop); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(ym2413_device_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "YM2413"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Yamaha FM"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/2413intf"); break;
	}
}
