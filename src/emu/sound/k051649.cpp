// k051649.cpp - the K051649 wavetable chip.
#include "emu/sound/k051649.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <cstring>

namespace {

// Plays looping waveforms at the pitch and volume held in each channel, sums them and scales the
// sum to 16 bits through a table. The write handlers change the channel fields that k051649_update
// reads, so they run the stream up to the present before changing them; samples before a write
// then keep the old settings. k051649_start must come first, as it creates the stream, the mixing
// buffer and the table.
constexpr int CHANNELS = 5;
constexpr int WAVE_BYTES = 32;
constexpr int MIX_HALF = 5 * 256;   // mixer_lookup spans -1280..1279

struct k051649_sound_channel
{
	// The low 5 bits of the whole part choose the byte, so the counter can wrap at 32 bits without
	// a jump in the waveform.
	uint32_t counter;   // 16.16 waveform position
	int32_t frequency;
	int32_t volume;
	int32_t key;        // the key bit's own value
	int8_t waveform[WAVE_BYTES];
};

struct k051649_state
{
	k051649_sound_channel channel_list[CHANNELS];
	sound_stream *stream;
	int32_t mclock;
	int32_t rate;
	int16_t *mixer_table;
	int16_t *mixer_lookup;
	int16_t *mixer_buffer;
	int32_t buffer_samples;
	int32_t f[10];
};

k051649_state *get_safe_token(running_device *device)
{
	return static_cast<k051649_state *>(device->token);
}

void k051649_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	k051649_state *info = static_cast<k051649_state *>(param);
	stream_sample_t *out = outputs[0];
	while (samples > 0)
	{
		// Longer requests are mixed in blocks that fit mixer_buffer; the counters are stored back
		// after each block, so the waveforms continue across them.
		const int count = samples < info->buffer_samples ? samples : info->buffer_samples;
		int16_t *mix = info->mixer_buffer;
		std::memset(mix, 0, sizeof(*mix) * size_t(count));
		for (k051649_sound_channel &voice : info->channel_list)
		{
			// A silent channel is skipped without moving its counter, so it resumes where it
			// stopped.
			if (voice.frequency <= 8 || voice.volume == 0 || voice.key == 0)
				continue;
			// The step is about 32 / (frequency + 1) waveform bytes in 16.16 form, so one pass of
			// the waveform takes about frequency + 1 output samples. A frequency of 255 gives
			// 0.125 byte, roughly 8192, and a pass of 256 samples.
			const int32_t step = int32_t(double(info->mclock) / double((voice.frequency + 1) * 16) * 65536.0 /
			                             double(info->rate / 32));
			uint32_t counter = voice.counter;
			const int32_t volume = voice.volume;
			for (int i = 0; i < count; i++)
			{
				counter += uint32_t(step);
				// At volume 15 a byte of -128 gives -1920 >> 3 = -240 and 127 gives 238, so five
				// channels sum to -1200..1190 and stay inside the lookup.
				mix[i] = int16_t(mix[i] + ((voice.waveform[(counter >> 16) & 0x1f] * volume) >> 3));
			}
			voice.counter = counter;
		}
		for (int i = 0; i < count; i++)
			*out++ = info->mixer_lookup[mix[i]];
		samples -= count;
	}
}

void k051649_start(running_device *device)
{
	k051649_state *info = get_safe_token(device);
	running_machine *machine = device->machine;

	info->rate = int32_t(device->clock / 16);
	info->stream = stream_create(device, 0, 1, info->rate, info, k051649_update);
	info->mclock = int32_t(device->clock);
	// At least 1, as a block size of 0 would keep the loop in k051649_update from finishing.
	info->buffer_samples = info->rate > 0 ? 2 * info->rate : 1;
	info->mixer_buffer = resource_pool_alloc_array_clear<int16_t>(machine, size_t(info->buffer_samples), __FILE__, __LINE__);

	info->mixer_table = resource_pool_alloc_array_clear<int16_t>(machine, 2 * MIX_HALF, __FILE__, __LINE__);
	// Points at the middle of the table so that a signed mix value can be the index.
	info->mixer_lookup = info->mixer_table + MIX_HALF;
	for (int i = 0; i < MIX_HALF; i++)
	{
		// The largest i, 1279, gives 163712 / 5 = 32742, which still fits 16 bits.
		const int val = i * 128 / CHANNELS;
		info->mixer_lookup[i] = int16_t(val);
		info->mixer_lookup[-i] = int16_t(-val);
	}

	// saved so that a system with this chip can save its state
	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	auto save = [&](uint32_t index, const char *item, void *field, uint32_t size, uint32_t count) {
		state_register_entry(machine, name, tag, index, item, field, size, count, __FILE__, __LINE__);
	};
	for (uint32_t i = 0; i < CHANNELS; i++)
	{
		k051649_sound_channel *voice = &info->channel_list[i];
		save(i, "info->channel_list[i].counter", &voice->counter, 4, 1);
		save(i, "info->channel_list[i].frequency", &voice->frequency, 4, 1);
		save(i, "info->channel_list[i].volume", &voice->volume, 4, 1);
		save(i, "info->channel_list[i].key", &voice->key, 4, 1);
		save(i, "info->channel_list[i].waveform", voice->waveform, 1, WAVE_BYTES);
		// the 12-bit period and 4-bit volume: the mix stays inside the mixer's table
		state_require_range(machine, voice->frequency, 0, 0xfff, "the k051649's channel frequency");
		state_require_range(machine, voice->volume, 0, 15, "the k051649's channel volume");
	}
	save(0, "info->f", info->f, 4, 10);
	state_require_range(machine, info->f, 0, 0xff, "the k051649's frequency register");
}

void k051649_reset(running_device *device)
{
	k051649_state *info = get_safe_token(device);
	for (k051649_sound_channel &voice : info->channel_list)
	{
		voice.frequency = 0;
		voice.volume = 0;
		voice.counter = 0;
	}
}

} // anonymous namespace

void k051649_sccplus_waveform_w(running_device *device, offs_t offset, uint8_t data)
{
	if (offset >= CHANNELS * WAVE_BYTES)
		return;
	k051649_state *info = get_safe_token(device);
	stream_update(info->stream);
	info->channel_list[offset >> 5].waveform[offset & 0x1f] = int8_t(data);
}

void k051649_waveform_w(running_device *device, offs_t offset, uint8_t data)
{
	k051649_sccplus_waveform_w(device, offset, data);
	// The call above has already brought the stream up to date, so this copy needs no update of
	// its own. Offset 0x65 sets byte 5 of channels 3 and 4.
	if (offset >= 0x60 && offset < 0x80)
		get_safe_token(device)->channel_list[4].waveform[offset & 0x1f] = int8_t(data);
}

uint8_t k051649_waveform_r(running_device *device, offs_t offset)
{
	if (offset >= CHANNELS * WAVE_BYTES)
		return 0;
	return uint8_t(get_safe_token(device)->channel_list[offset >> 5].waveform[offset & 0x1f]);
}

void k051649_frequency_w(running_device *device, offs_t offset, uint8_t data)
{
	if (offset > 9)
		return;
	k051649_state *info = get_safe_token(device);
	info->f[offset] = data;
	stream_update(info->stream);
	// Either half rebuilds the whole period from the stored pair: f[0] = 0x34 and f[1] = 0x12 give
	// 0x1234 & 0xfff = 0x234. Until the second byte arrives the channel plays the new half with
	// the old one.
	info->channel_list[offset >> 1].frequency = (info->f[offset | 1] * 256 + info->f[offset & 0x0e]) & 0xfff;
}

void k051649_volume_w(running_device *device, offs_t offset, uint8_t data)
{
	// Offsets repeat every 8, so 8 is channel 0 again, while 5 to 7 have no channel.
	if ((offset & 7) >= CHANNELS)
		return;
	k051649_state *info = get_safe_token(device);
	stream_update(info->stream);
	info->channel_list[offset & 7].volume = data & 0x0f;
}

void k051649_keyonoff_w(running_device *device, offs_t, uint8_t data)
{
	k051649_state *info = get_safe_token(device);
	stream_update(info->stream);
	for (int i = 0; i < CHANNELS; i++)
		info->channel_list[i].key = data & (1 << i);
}

void k051649_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(k051649_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(k051649_start); break;
		case DEVICE_INFO_RESET: info->f = reinterpret_cast<genf>(k051649_reset); break;
		case DEVICE_INFO_STOP: break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "K051649"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Konami custom"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/k051649"); break;
	}
}
