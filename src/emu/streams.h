// streams.h - sound streams: the unit in which every sound chip produces
// audio, connected output to input into one graph.
//
// A stream has inputs, outputs, a sample rate and a generate callback that
// fills its outputs with a requested number of samples. An input reads an
// output of another stream, resampled to the reader's rate and scaled by the
// product of the output's and the input's gain. Nothing runs a stream at a
// fixed rate: stream_update generates what the stream owes up to the current
// emulated time, bringing the streams it reads up to date first. A chip
// updates its stream before it changes a register, so that samples up to
// that instant use the old settings. The global step streams_update (run by
// the sound core 50 times per emulated second) keeps every buffer bounded
// and applies pending rate changes.
//
// Samples are signed 32-bit values in the 16-bit range; nothing here clips.
// Gains are 8.8 fixed point (256 = unity), set from a float by truncation.
// Sample positions count from the start of the emulated second of the last
// global update; a stream's position is the next sample it will generate.
#pragma once

#include "emu/attotime.h"

#include <cstdint>

class running_machine;
class running_device;

typedef int32_t stream_sample_t;

// The generate callback: the owning device, the stream's parameter, one
// pointer per input (exactly samples resampled input values), one pointer
// per output (room for samples values at the stream's position), the count.
// It must write samples values to every output.
typedef void (*stream_update_func)(running_device *device, void *param, stream_sample_t **inputs,
                                   stream_sample_t **outputs, int samples);

struct _sound_stream;
typedef struct _sound_stream sound_stream;

// Once per machine, before the devices start.
void streams_init(running_machine *machine);
// The global step: brings every stream up to date, rebases positions at a
// second's roll-over, trims the buffers and applies pending rate changes.
void streams_update(running_machine *machine);

// A new stream; only while save-state registration is open. A sample rate
// of 0 is fatal.
sound_stream *stream_create(running_device *device, int inputs, int outputs, int sample_rate, void *param,
                            stream_update_func callback);
// Connects input index to an output of source (or disconnects it with a null
// source). An input or output number out of range is fatal.
void stream_set_input(sound_stream *stream, int index, sound_stream *source, int output, float gain);
void stream_update(sound_stream *stream);
// Brings the stream up to date; the samples of the output generated since
// the last global update, and their count.
const stream_sample_t *stream_take_new_output(sound_stream *stream, int output, int *samples);

// A new rate takes effect at the next global update; stream_current_sample_rate
// reports it at once. A rate of 0 is refused (logged, nothing changes).
void stream_set_sample_rate(sound_stream *stream, int sample_rate);
int stream_current_sample_rate(const sound_stream *stream);
attotime stream_sample_period(const sound_stream *stream);
// The time of the stream's position.
attotime stream_current_time(const sound_stream *stream);

void stream_set_input_gain(sound_stream *stream, int input, float gain);
void stream_set_output_gain(sound_stream *stream, int output, float gain);
int stream_input_count(const sound_stream *stream);
int stream_output_count(const sound_stream *stream);

// A device's outputs (and inputs) are numbered across its streams in
// creation order.
sound_stream *stream_nth_of_device(running_device *device, int n);
int stream_device_output_count(running_device *device);
int stream_find_output_of_device(running_device *device, int outputnum, sound_stream **stream, int *streamoutput);
int stream_find_input_of_device(running_device *device, int inputnum, sound_stream **stream, int *streaminput);
