// dac.cpp - the DAC.
#include "emu/sound/dac.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <cstring>

namespace {

// Holds the last value written and plays it as a constant level until the next write. The write
// functions turn 8- or 16-bit data into a signed 16-bit sample and pass it to set_output, which
// the stream callback then reads from. This rate applies when the device is configured with a
// clock of 0.
constexpr int DEFAULT_SAMPLE_RATE = 192000;

struct dac_state
{
	sound_stream * stream;
	int16_t        output;
	int16_t        unsigned_table[256];
	int16_t        signed_table[256];
};

dac_state *get_safe_token(running_device *device)
{
	return static_cast<dac_state *>(device->token);
}

// The stream is brought up to date before the value changes, so samples already due keep the old
// level. Writing the same value again costs nothing.
void set_output(running_device *device, int16_t value)
{
	dac_state *info = get_safe_token(device);
	if (value == info->output)
		return;
	stream_update(info->stream);
	info->output = value;
}

void dac_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	const stream_sample_t value = static_cast<const dac_state *>(param)->output;
	stream_sample_t *buffer = outputs[0];
	for (int i = 0; i < samples; i++)
		buffer[i] = value;
}

void dac_start(running_device *device)
{
	dac_state *info = get_safe_token(device);
	for (int i = 0; i < 256; i++)
	{
		// 257 spreads a byte over 16 bits. Unsigned data covers 0 to 32767 (255 * 257 = 65535,
		// halved); signed data is centred, with 0 at -32768, 128 at 128 and 255 at 32767.
		info->unsigned_table[i] = int16_t((i * 257) >> 1);
		info->signed_table[i] = int16_t(i * 257 - 32768);
	}
	const int rate = (device->clock != 0) ? int(device->clock) : DEFAULT_SAMPLE_RATE;
	info->stream = stream_create(device, 0, 1, rate, info, dac_update);
	info->output = 0;
	state_register_entry(device->machine, running_device_name(device), dynstr_text(&device->tag), 0, "info->output",
	                     &info->output, sizeof(info->output), 1, __FILE__, __LINE__);
}

} // anonymous namespace

void dac_data_w(running_device *device, uint8_t data)
{
	set_output(device, get_safe_token(device)->unsigned_table[data]);
}

void dac_signed_data_w(running_device *device, uint8_t data)
{
	set_output(device, get_safe_token(device)->signed_table[data]);
}

void dac_data_16_w(running_device *device, uint16_t data)
{
	// Offset binary: 0 becomes -32768, 0x8000 becomes 0.
	set_output(device, int16_t(int32_t(data) - 0x8000));
}

void dac_unsigned_data_16_w(running_device *device, uint16_t data)
{
	// Halved to fit the positive range: 0xffff becomes 32767.
	set_output(device, int16_t(data >> 1));
}

void dac_w(running_device *device, offs_t, uint8_t data)
{
	dac_data_w(device, data);
}

void dac_signed_w(running_device *device, offs_t, uint8_t data)
{
	dac_signed_data_w(device, data);
}

void dac_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(dac_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(dac_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "DAC"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "DAC"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/dac.cpp"); break;
	}
}
