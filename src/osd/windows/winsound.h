// winsound.h - sound output: the mixed stereo stream into one looping
// stream buffer, just ahead of the play cursor.
//
// The buffer holds "audio_latency" tenths of a second in whole kilobytes
// (at least 1 KB). Each update goes in after the write cursor in whole
// blocks; a block that falls behind the write cursor is moved on one block
// at a time, each step counted as an underflow; a block that would reach
// past the play cursor is dropped and counted as an overflow. The playback
// frequency follows the machine's measured speed relative to the target
// speed, at which the sound core's samples already keep real-time pitch.
// With the "sound" option
// off, or when no device can be opened, everything here does nothing.
#pragma once

#include <cstdint>

class running_machine;

// Sets up the output and registers win_sound_stop (nothing with "sound" off).
void win_sound_start(running_machine *machine);
// Exit routine: stops and releases the output; reports the counters.
void win_sound_stop(running_machine *machine);

// One update of interleaved 16-bit stereo samples (sample_count frames).
void win_sound_push_samples(running_machine *machine, const int16_t *samples, int sample_count);
// The same routine, under the stream-update name of the OS layer's sound calls.
inline void win_sound_update_stream(running_machine *machine, const int16_t *samples, int sample_count)
{
	win_sound_push_samples(machine, samples, sample_count);
}
// Attenuation in decibels, clamped to -32..0; -32 is silence.
void win_sound_set_attenuation(int attenuation);
// Tests: while set, these take the samples and the attenuation in place of
// the two routines above.
extern void (*win_sound_push_samples_hook)(running_machine *machine, const int16_t *samples, int sample_count);
extern void (*win_sound_set_attenuation_hook)(int attenuation);
