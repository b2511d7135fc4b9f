// dmadac.cpp - the DMA-driven DAC.
#include "emu/sound/dmadac.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <cstring>

namespace {

// One slot stays unused to tell full from empty, so at most 32,767 samples can be queued.
constexpr int BUFFER_SIZE = 32768;   // samples in the ring
constexpr int DEFAULT_SAMPLE_RATE = 44100;

struct dmadac_state
{
	sound_stream * stream;
	int16_t *      buffer;
	int32_t        bufin;     // write index; the ring is empty when it equals bufout
	int32_t        bufout;    // read index; full when bufin is one behind it
	int16_t        volume;
	uint8_t        enabled;
	double         frequency; // saved, never written
};

dmadac_state *get_safe_token(running_device *device)
{
	return static_cast<dmadac_state *>(device->token);
}

// Plays queued samples until the ring runs dry and fills the rest with silence. It doesn't look at
// enabled: a disabled device is silent because its ring was emptied and transfers skip it.
void dmadac_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	dmadac_state *info = static_cast<dmadac_state *>(param);
	stream_sample_t *output = outputs[0];
	const int32_t volume = info->volume;
	int32_t curout = info->bufout;
	const int32_t curin = info->bufin;
	int i = 0;
	for (; i < samples && curout != curin; i++)
	{
		// The volume has 8 fraction bits: a sample of 1000 at volume 128 gives 500. The product of
		// two 16-bit values fits 32 bits.
		output[i] = (info->buffer[curout] * volume) >> 8;
		curout = (curout + 1) % BUFFER_SIZE;
	}
	for (; i < samples; i++)
		output[i] = 0;
	info->bufout = curout;
}

void dmadac_start(running_device *device)
{
	running_machine *machine = device->machine;
	dmadac_state *info = get_safe_token(device);
	info->buffer = resource_pool_alloc_array_clear<int16_t>(machine, BUFFER_SIZE, __FILE__, __LINE__);
	info->volume = 256;
	info->stream = stream_create(device, 0, 1, DEFAULT_SAMPLE_RATE, info, dmadac_update);

	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(machine, name, tag, 0, "info->bufin", &info->bufin, sizeof(info->bufin), 1, __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "info->bufout", &info->bufout, sizeof(info->bufout), 1, __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "info->volume", &info->volume, sizeof(info->volume), 1, __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "info->enabled", &info->enabled, sizeof(info->enabled), 1, __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "info->frequency", &info->frequency, sizeof(info->frequency), 1, __FILE__,
	                     __LINE__);
	// The ring contents are saved along with both positions, so samples still queued play on after
	// a load.
	state_register_entry(machine, name, tag, 0, "info->buffer", info->buffer, sizeof(info->buffer[0]), BUFFER_SIZE,
	                     __FILE__, __LINE__);
	// Both positions index the ring without a test, and the modulo steps keep them in range
	// provided they start there, hence the limits on loaded values.
	state_require_index(machine, info->bufin, BUFFER_SIZE, "the dmadac's write position");
	state_require_index(machine, info->bufout, BUFFER_SIZE, "the dmadac's read position");
}

} // anonymous namespace

void dmadac_transfer(running_device **devlist, uint8_t num_channels, int channel_spacing, int frame_spacing,
                     int total_frames, const int16_t *data)
{
	// All streams are brought up to date before anything is queued, so that samples already due
	// have left the rings and the free space is measured as of now.
	for (int i = 0; i < num_channels; i++)
		stream_update(get_safe_token(devlist[i])->stream);

	for (int i = 0; i < num_channels; i++)
	{
		dmadac_state *info = get_safe_token(devlist[i]);
		// A disabled device discards its share of the block and logs nothing.
		if (!info->enabled)
			continue;
		// The last index writing may reach: with bufout 100 it is 99, and with bufout 0 it wraps
		// to 32767.
		const int32_t maxin = (info->bufout + BUFFER_SIZE - 1) % BUFFER_SIZE;
		// For interleaved stereo, channel_spacing is 1 and frame_spacing 2: channel 1 reads
		// data[1], data[3] and so on.
		const int16_t *source = data + i * channel_spacing;
		int32_t curin = info->bufin;
		int frames = 0;
		for (; frames < total_frames && curin != maxin; frames++)
		{
			info->buffer[curin] = *source;
			curin = (curin + 1) % BUFFER_SIZE;
			source += frame_spacing;
		}
		// Each channel keeps the frames that fitted; the rest of its block is dropped, not
		// retried.
		info->bufin = curin;
		if (frames != total_frames)
			logerror("dmadac_transfer: buffer overrun (short %d frames)\n", total_frames - frames);
	}
}

void dmadac_enable(running_device **devlist, uint8_t num_channels, uint8_t enable)
{
	for (int i = 0; i < num_channels; i++)
	{
		dmadac_state *info = get_safe_token(devlist[i]);
		// Lets samples due before now play out first, since disabling throws away whatever is
		// still queued.
		stream_update(info->stream);
		info->enabled = enable;
		if (!enable)
			info->bufin = info->bufout = 0;
	}
}

void dmadac_set_frequency(running_device **devlist, uint8_t num_channels, double frequency)
{
	// The fraction of the frequency is cut off: 22050.7 becomes 22050.
	for (int i = 0; i < num_channels; i++)
		stream_set_sample_rate(get_safe_token(devlist[i])->stream, int(frequency));
}

void dmadac_set_volume(running_device **devlist, uint8_t num_channels, uint16_t volume)
{
	for (int i = 0; i < num_channels; i++)
	{
		dmadac_state *info = get_safe_token(devlist[i]);
		// Output up to this moment is generated at the old volume.
		stream_update(info->stream);
		info->volume = int16_t(volume);
	}
}

void dmadac_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(dmadac_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(dmadac_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "DMA-driven DAC"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "DAC"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/dmadac.cpp"); break;
	}
}
