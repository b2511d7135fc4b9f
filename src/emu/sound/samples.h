// samples.h - the sample player: recorded sound effects from a set of WAV
// files, played on channels of their own.
//
// The set is named by the system's short name and searched on "samplepath"
// as "<system>\<name>" (a directory or <system>.zip); a list whose first
// entry is "*<set>" also searches that shared set for each name it misses.
// An empty name keeps its slot. Missing or unusable files leave their entry
// empty, and playing an empty entry plays nothing. With the option "samples"
// off no set is loaded and samples_play does nothing.
//
// Each channel is a mono stream at the machine sample rate. A channel steps
// through its source in 8.24 fixed point, step = frequency x 2^24 / rate,
// interpolating between a sample and the next (the last sample's partner is
// the first). Every operation brings the channel's stream up to date first.
// Channel and sample numbers beyond the configured counts are ignored.
//
// WAV files: "RIFF" <length> "WAVE", chunks of tag and 32-bit length; a
// "fmt " chunk of format 1 (PCM), 1 channel, 8 or 16 bits, then the first
// "data" chunk after it. 8-bit samples b become (b - 128) << 8. A data chunk
// longer than the file holds loads the samples that are there.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

class running_machine;

struct samples_interface
{
	int32_t             channels;
	const char *const * samplenames;   // null-terminated; may start with "*<set>"
	void (*start)(running_device *device);
};

struct loaded_sample
{
	uint32_t  length;      // samples
	uint32_t  frequency;   // Hz
	int16_t * data;        // null for a missing or unusable file
};

struct loaded_samples
{
	int32_t         total;
	loaded_sample * sample;
};

void samples_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND_SAMPLES samples_get_info

// The sample-name list of a sample player's configuration; null for any
// other device and for a player without one.
const char *const *samples_config_names(const device_config *device);

// Loads the set of names under basename (and the "*" set) into the
// machine's pool; null with "samples" off or with no names.
loaded_samples *samples_load_set(running_machine *machine, const char *const *samplenames, const char *basename);

void samples_play(running_device *device, int channel, int samplenum, int loop);
// The data stays the caller's for as long as the channel plays it.
void samples_play_raw(running_device *device, int channel, const int16_t *sampledata, int samples, int frequency,
                      int loop);
void samples_set_rate(running_device *device, int channel, int frequency);
void samples_set_volume(running_device *device, int channel, float volume);
void samples_set_paused(running_device *device, int channel, int paused);
void samples_stop(running_device *device, int channel);
int samples_is_playing(running_device *device, int channel);
int samples_get_base_rate(running_device *device, int channel);
