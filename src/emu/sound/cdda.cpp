// cdda.cpp - CD audio.
#include "emu/sound/cdda.h"

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/streams.h"
#include "lib/util/byteord.h"
#include "lib/util/cdrom.h"

#include <cstring>

namespace {

// Feeds a stereo stream from a small block cache that is refilled from the disc as samples are
// used up. cdda_start_audio sets the range and the flags; cdda_update then plays the cache, calls
// refill_cache when it runs dry and clears the playing flag once range and cache are both empty.
// Start, stop and pause bring the stream up to date before they touch these fields, so the change
// does not reach back into samples already due.
constexpr uint32_t BLOCK_BYTES = CD_MAX_SECTOR_DATA;          // 2,352
constexpr uint32_t BLOCK_SAMPLES = BLOCK_BYTES / 4;           // 588 stereo samples
constexpr uint32_t CACHE_BLOCKS = 4;
constexpr uint32_t CACHE_BYTES = CACHE_BLOCKS * BLOCK_BYTES;  // 9,408
constexpr uint32_t CACHE_VALUES = CACHE_BYTES / 2;
constexpr int SAMPLE_RATE = 44100;

struct cdda_info
{
	sound_stream * stream;
	cdrom_file *   disc;
	uint8_t        audio_playing;
	uint8_t        audio_pause;
	uint8_t        audio_ended_normally;
	uint32_t       audio_lba;
	uint32_t       audio_length;
	uint8_t *      audio_cache;     // host-order 16-bit values once read
	uint32_t       audio_samples;   // stereo samples left in the cache
	uint32_t       audio_bptr;      // next 16-bit value
};

cdda_info *get_safe_token(running_device *device)
{
	return static_cast<cdda_info *>(device->token);
}

// The index counts 16-bit values, so index 3 reads bytes 6 and 7; memcpy is used because the cache
// is a byte array.
int16_t cache_value(const cdda_info *info, uint32_t index)
{
	int16_t value;
	std::memcpy(&value, info->audio_cache + index * 2, sizeof(value));
	return value;
}

// Reads the next blocks of the range into the cache, up to four.
void refill_cache(cdda_info *info)
{
	// A range of 5 blocks is read as 4 and then 1. With none left, the cache comes out empty and
	// cdda_update ends playback on its next pass.
	const uint32_t blocks = (info->audio_length < CACHE_BLOCKS) ? info->audio_length : CACHE_BLOCKS;
	for (uint32_t i = 0; i < blocks; i++)
	{
		uint8_t *block = info->audio_cache + i * BLOCK_BYTES;
		// Only a block just read is converted. After a failed read the old contents are in host
		// order already, and a second conversion would swap them on a little-endian host.
		if (cdrom_read_data(info->disc, info->audio_lba, block, CD_TRACK_AUDIO))
			for (uint32_t b = 0; b < BLOCK_BYTES; b += 2)
			{
				const int16_t value = int16_t(get_be16(block + b));
				std::memcpy(block + b, &value, sizeof(value));
			}
		// Moves on after a failed read too, so one bad block does not hold up the range.
		info->audio_lba++;
	}
	info->audio_samples = blocks * BLOCK_SAMPLES;
	info->audio_length -= blocks;
	info->audio_bptr = 0;
}

void cdda_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	cdda_info *info = static_cast<cdda_info *>(param);
	stream_sample_t *left = outputs[0];
	stream_sample_t *right = outputs[1];
	uint32_t wanted = uint32_t(samples);

	// a loaded state that points past the cache has nothing cached
	if (info->audio_bptr > CACHE_VALUES || info->audio_samples > (CACHE_VALUES - info->audio_bptr) / 2)
		info->audio_samples = 0;

	while (wanted > 0)
	{
		// Position and cache are left alone here, so clearing the pause resumes at the very next
		// sample.
		if (info->disc == nullptr || !info->audio_playing || info->audio_pause)
			break;
		if (info->audio_length == 0 && info->audio_samples == 0)
		{
			info->audio_playing = 0;
			info->audio_ended_normally = 1;
			break;
		}
		// With 588 samples cached, no blocks left and 1000 wanted: 588 are played, the refill
		// yields 0, the next pass ends playback and 412 samples are cleared below.
		const uint32_t take = (info->audio_samples < wanted) ? info->audio_samples : wanted;
		for (uint32_t i = 0; i < take; i++)
		{
			*left++ = cache_value(info, info->audio_bptr);
			*right++ = cache_value(info, info->audio_bptr + 1);
			info->audio_bptr += 2;
		}
		info->audio_samples -= take;
		wanted -= take;
		if (wanted > 0)
			refill_cache(info);
	}
	std::memset(left, 0, wanted * sizeof(*left));
	std::memset(right, 0, wanted * sizeof(*right));
}

void cdda_start(running_device *device)
{
	cdda_info *info = get_safe_token(device);
	running_machine *machine = device->machine;
	// The cache must exist before the list below, which stores its address.
	info->audio_cache = resource_pool_alloc_array_clear<uint8_t>(machine, CACHE_BYTES, __FILE__, __LINE__);
	info->stream = stream_create(device, 0, 2, SAMPLE_RATE, info, cdda_update);

	const sound_state_item items[] = {
		{ "info->audio_playing", &info->audio_playing, 1, 1 },
		{ "info->audio_pause", &info->audio_pause, 1, 1 },
		{ "info->audio_ended_normally", &info->audio_ended_normally, 1, 1 },
		{ "info->audio_lba", &info->audio_lba, 4, 1 },
		{ "info->audio_length", &info->audio_length, 4, 1 },
		{ "info->audio_cache", info->audio_cache, 1, CACHE_BYTES },
		{ "info->audio_samples", &info->audio_samples, 4, 1 },
		{ "info->audio_bptr", &info->audio_bptr, 4, 1 },
	};
	sound_register_state(device, 0, items);
}

} // anonymous namespace

void cdda_set_cdrom(running_device *device, cdrom_file *disc)
{
	get_safe_token(device)->disc = disc;
}

running_device *cdda_from_cdrom(running_machine *machine, cdrom_file *disc)
{
	// The type tests come first because the token is a cdda_info only for this kind of device.
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (device->type == SOUND && sound_get_type(device->baseconfig) == SOUND_CDDA && get_safe_token(device)->disc == disc)
			return device;
	return nullptr;
}

void cdda_start_audio(running_device *device, uint32_t startlba, uint32_t numblocks)
{
	cdda_info *info = get_safe_token(device);
	stream_update(info->stream);
	info->audio_playing = 1;
	info->audio_pause = 0;
	info->audio_ended_normally = 0;
	info->audio_lba = startlba;
	info->audio_length = numblocks;
}

void cdda_stop_audio(running_device *device)
{
	cdda_info *info = get_safe_token(device);
	stream_update(info->stream);
	info->audio_playing = 0;
	info->audio_ended_normally = 1;
}

void cdda_pause_audio(running_device *device, int pause)
{
	cdda_info *info = get_safe_token(device);
	stream_update(info->stream);
	info->audio_pause = uint8_t(pause);
}

uint32_t cdda_get_audio_lba(running_device *device)
{
	cdda_info *info = get_safe_token(device);
	// The update may refill the cache and move the position. Starting at block 1000 with 10 blocks
	// and an empty cache, the first refill leaves 1004 here.
	stream_update(info->stream);
	return info->audio_lba;
}

int cdda_audio_active(running_device *device)
{
	cdda_info *info = get_safe_token(device);
	// The end of the range is noticed only inside the stream update, so the flag is current only
	// after one.
	stream_update(info->stream);
	return info->audio_playing;
}

int cdda_audio_paused(running_device *device)
{
	return get_safe_token(device)->audio_pause;
}

int cdda_audio_ended(running_device *device)
{
	return get_safe_token(device)->audio_ended_normally;
}

void cdda_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(cdda_info); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(cdda_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "CD/DA"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "CD Audio"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/cdda.cpp"); break;
	}
}
