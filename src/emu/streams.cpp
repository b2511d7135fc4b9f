// streams.cpp - sound streams, their buffers and resampling.
//
// Each output buffer holds the samples from buffer_base up to the stream's
// position; at least one global period of samples before the position of the
// last global update stays there as history, so that readers with latency
// can still reach it. Buffers are sized from the most samples one global
// period can hold (max_update_samples): twice that for the resample buffers,
// five times for the outputs; they grow only when the timing changes, so
// stream_update allocates nothing.
//
// Resampling is integer fixed point with 22 fractional bits per source
// sample: equal rates are a scaled copy, a slower source is held and blended
// across sample boundaries (12-bit weights), a faster one is averaged over
// the output period (8-bit weights). Sums are taken in 64 bits, so samples
// beyond the 16-bit range cannot overflow them.
#include "emu/streams.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr int      FRAC_BITS = 22;
constexpr uint32_t FRAC_ONE  = uint32_t(1) << FRAC_BITS;
constexpr uint32_t FRAC_MASK = FRAC_ONE - 1;

// The fastest rate a loaded stream takes: above the fastest a guest can set
// (an audio DAC run at its whole 48.7 MHz clock), and its buffers for one
// global period stay some tens of megabytes.
constexpr int64_t MAX_LOADED_SAMPLE_RATE = int64_t(1) << 26;

} // anonymous namespace

struct _stream_output
{
	sound_stream *    owner;
	stream_sample_t * buffer;        // output_capacity samples
	int32_t           dependents;    // inputs reading this output
	int16_t           gain;          // 8.8
};

struct _stream_input
{
	sound_stream *    owner;
	_stream_output *  source;            // null: the input reads silence
	stream_sample_t * resample_buffer;   // resample_capacity samples
	attoseconds_t     latency;           // how far behind its own stream it reads; never decreases
	int16_t           gain;              // 8.8
};

struct _sound_stream
{
	running_device *    device;
	sound_stream *      next;
	int32_t             index;               // creation number; its decimal text is the state tag
	uint32_t            sample_rate;
	uint32_t            pending_sample_rate; // 0: no change pending
	attoseconds_t       sample_period;
	int32_t             max_update_samples;  // the most samples one global period holds

	int32_t             input_count;
	_stream_input *     inputs;
	stream_sample_t **  input_buffers;
	uint32_t            resample_capacity;

	int32_t             output_count;
	_stream_output *    outputs;
	stream_sample_t **  output_buffers;
	uint32_t            output_capacity;

	int32_t             output_position;     // next sample to generate
	int32_t             update_position;     // output_position at the last global update
	int32_t             buffer_base;         // position held in element 0 of every output buffer

	stream_update_func  generate;
	void *              param;
};

struct _streams_private
{
	sound_stream *  first;
	sound_stream ** tail;
	int32_t         next_index;
	attoseconds_t   update_period;
	attotime        last_update;
};

namespace {

stream_sample_t *replace_buffer(running_machine *machine, stream_sample_t *old, uint32_t oldcount, uint32_t newcount)
{
	stream_sample_t *buffer = resource_pool_alloc_array_clear<stream_sample_t>(machine, newcount, __FILE__, __LINE__);
	if (old != nullptr)
	{
		std::memcpy(buffer, old, size_t(oldcount) * sizeof(*old));
		resource_pool_remove(machine, old);
	}
	return buffer;
}

// How far behind its stream an input reads a source at another rate.
attoseconds_t input_latency(const sound_stream *stream, const sound_stream *source)
{
	if (source->sample_rate == stream->sample_rate)
		return 0;
	const attoseconds_t source_period = ATTOSECONDS_PER_SECOND / source->sample_rate;
	const attoseconds_t period = ATTOSECONDS_PER_SECOND / stream->sample_rate;
	attoseconds_t latency = (source_period > period) ? source_period : period;
	// blending needs the source sample after the one being read
	if (source->sample_rate < stream->sample_rate)
		latency += source_period;
	return latency;
}

void recompute_timing(sound_stream *stream)
{
	running_machine *machine = stream->device->machine;
	const _streams_private *strdata = machine->streams_data;

	stream->sample_period = ATTOSECONDS_PER_SECOND / stream->sample_rate;
	stream->max_update_samples =
		int32_t((strdata->update_period + stream->sample_period - 1) / stream->sample_period);

	const uint32_t resample_needed = 2 * uint32_t(stream->max_update_samples);
	if (stream->resample_capacity < resample_needed)
	{
		for (int i = 0; i < stream->input_count; i++)
			stream->inputs[i].resample_buffer = replace_buffer(machine, stream->inputs[i].resample_buffer,
			                                                   stream->resample_capacity, resample_needed);
		stream->resample_capacity = resample_needed;
	}

	const uint32_t output_needed = 5 * uint32_t(stream->max_update_samples);
	if (stream->output_capacity < output_needed)
	{
		for (int o = 0; o < stream->output_count; o++)
			stream->outputs[o].buffer = replace_buffer(machine, stream->outputs[o].buffer, stream->output_capacity,
			                                           output_needed);
		stream->output_capacity = output_needed;
	}

	for (int i = 0; i < stream->input_count; i++)
	{
		_stream_input *input = &stream->inputs[i];
		if (input->source == nullptr)
			continue;
		const attoseconds_t latency = input_latency(stream, input->source->owner);
		if (latency > input->latency)
			input->latency = latency;
	}
}

// Resamples samples values of an input's source into its resample buffer.
void resample_input(const sound_stream *stream, _stream_input *input, int samples)
{
	const _stream_output *output = input->source;
	const sound_stream *source = output->owner;
	const int64_t gain = (int32_t(output->gain) * int32_t(input->gain)) >> 8;
	stream_sample_t *dest = input->resample_buffer;

	// The first source sample and the offset into it, in 1/2^22 of a sample.
	const attoseconds_t basetime = attoseconds_t(stream->output_position) * stream->sample_period - input->latency;
	int64_t basesample = basetime / source->sample_period;
	if (basesample * source->sample_period > basetime)
		basesample--;
	const int64_t fracunit = (source->sample_period + FRAC_MASK) >> FRAC_BITS;
	uint64_t frac = uint64_t((basetime - basesample * source->sample_period) / fracunit);
	const uint64_t step = (uint64_t(source->sample_rate) << FRAC_BITS) / stream->sample_rate;
	// The samples read lie in the source's buffer; a timeline that does not
	// (the scheduler's time loaded apart from the streams') reads silence.
	const int64_t first = basesample - source->buffer_base;
	const int64_t span = int64_t((frac + uint64_t(samples) * step) >> FRAC_BITS) + 2;
	if (first < 0 || first + span > int64_t(source->output_capacity))
	{
		std::memset(dest, 0, size_t(samples) * sizeof(*dest));
		return;
	}
	const stream_sample_t *src = output->buffer + first;

	if (step == FRAC_ONE)
	{
		if (gain == 256)
			std::memcpy(dest, src, size_t(samples) * sizeof(*dest));
		else
			for (int i = 0; i < samples; i++)
				dest[i] = stream_sample_t((src[i] * gain) >> 8);
	}
	else if (step < FRAC_ONE)
	{
		// Hold each source sample while the output period lies inside it;
		// across a boundary blend the two by the share on each side.
		while (samples > 0)
		{
			while (frac + step < FRAC_ONE && samples > 0)
			{
				*dest++ = stream_sample_t((src[0] * gain) >> 8);
				frac += step;
				samples--;
			}
			if (samples > 0)
			{
				const int64_t smalltime = frac >> 10;
				const int64_t largetime = (frac + step) >> 10;
				const int64_t blended = (src[0] * (4096 - smalltime) + src[1] * (largetime - 4096)) / (largetime - smalltime);
				*dest++ = stream_sample_t((blended * gain) >> 8);
				frac = (frac + step) & FRAC_MASK;
				src++;
				samples--;
			}
		}
	}
	else
	{
		// Average the source samples over each output period.
		const int64_t smallstep = int64_t(step >> 14);
		while (samples-- > 0)
		{
			const int64_t first = int64_t((FRAC_ONE - frac) >> 14);
			int64_t sum = src[0] * first;
			int64_t remaining = smallstep - first;
			// the whole source samples inside the period, weight 256 each,
			// summed in four lanes
			const int whole = remaining > 256 ? int((remaining - 1) >> 8) : 0;
			int64_t lanes[4] = { 0, 0, 0, 0 };
			int k = 1;
			for (; k + 4 <= whole + 1; k += 4)
				for (int j = 0; j < 4; j++)
					lanes[j] += src[k + j];
			for (; k <= whole; k++)
				lanes[0] += src[k];
			sum += (lanes[0] + lanes[1] + lanes[2] + lanes[3]) * 256;
			remaining -= int64_t(whole) * 256;
			sum += int64_t(src[k]) * remaining;
			*dest++ = stream_sample_t(((sum / smallstep) * gain) >> 8);
			frac += step;
			src += frac >> FRAC_BITS;
			frac &= FRAC_MASK;
		}
	}
}

// Generates samples values at the stream's position.
void generate_samples(sound_stream *stream, int samples)
{
	const int32_t held = stream->output_position - stream->buffer_base;
	if (samples > int32_t(stream->output_capacity) - held || uint32_t(samples) > stream->resample_capacity)
	{
		// Owed more than the buffers hold: the global step has not run for
		// far too long. The stream skips to its target in silence.
		for (int o = 0; o < stream->output_count; o++)
			std::memset(stream->outputs[o].buffer, 0, size_t(stream->output_capacity) * sizeof(stream_sample_t));
		stream->buffer_base = stream->output_position + samples - 2 * stream->max_update_samples;
		if (stream->update_position < stream->buffer_base)
			stream->update_position = stream->buffer_base;
		return;
	}

	for (int i = 0; i < stream->input_count; i++)
	{
		_stream_input *input = &stream->inputs[i];
		if (input->source != nullptr)
			stream_update(input->source->owner);
		if (input->source == nullptr)
			std::memset(input->resample_buffer, 0, size_t(samples) * sizeof(stream_sample_t));
		else
			resample_input(stream, input, samples);
		stream->input_buffers[i] = input->resample_buffer;
	}
	for (int o = 0; o < stream->output_count; o++)
		stream->output_buffers[o] = stream->outputs[o].buffer + held;

	(*stream->generate)(stream->device, stream->param, stream->input_buffers, stream->output_buffers, samples);
}

// The rates are in range (checked as they were read); an input may not read
// further back than one global period, the history its source keeps.
void stream_check(running_machine *machine, void *param)
{
	const sound_stream *stream = static_cast<const sound_stream *>(param);
	for (int i = 0; i < stream->input_count; i++)
	{
		const sound_stream *source = (stream->inputs[i].source != nullptr) ? stream->inputs[i].source->owner : nullptr;
		if (source != nullptr && input_latency(stream, source) > machine->streams_data->update_period)
			return state_refuse(machine, (std::string("the ") + dynstr_text(&source->device->tag) +
			                              "'s sample rate (stream " + std::to_string(source->index) + ")").c_str());
	}
}

// The streams' positions count from the last global step within its second:
// that step lies at most a second before the scheduler's time, never after.
void streams_check(running_machine *machine, void *)
{
	const attotime now = timer_current_time(machine);
	const attotime last = machine->streams_data->last_update;
	if (attotime_compare(last, now) > 0 || now.seconds - last.seconds > 1)
		state_refuse(machine, "the sound streams' update time");
}

void stream_postload(running_machine *machine, void *param)
{
	sound_stream *stream = static_cast<sound_stream *>(param);
	const _streams_private *strdata = machine->streams_data;

	recompute_timing(stream);
	for (int o = 0; o < stream->output_count; o++)
		std::memset(stream->outputs[o].buffer, 0, size_t(stream->output_capacity) * sizeof(stream_sample_t));
	stream->output_position = int32_t(strdata->last_update.attoseconds / stream->sample_period);
	stream->update_position = stream->output_position;
	stream->buffer_base = stream->output_position - stream->max_update_samples;
}

int16_t gain_from_float(float gain)
{
	return int16_t(int32_t(gain * 256.0f));
}

// The stream holding a device's number-th output (or input), walking its
// streams in creation order with their counts.
int find_of_device(running_device *device, int32_t sound_stream::*count, int number, sound_stream **stream, int *local)
{
	if (number < 0)
		return 0;
	for (sound_stream *cur = device->machine->streams_data->first; cur != nullptr; cur = cur->next)
		if (cur->device == device)
		{
			if (number < cur->*count)
			{
				*stream = cur;
				*local = number;
				return 1;
			}
			number -= cur->*count;
		}
	return 0;
}

} // anonymous namespace

/* ----- start-up and the global step ----- */

void streams_init(running_machine *machine)
{
	_streams_private *strdata = resource_pool_alloc_clear<_streams_private>(machine, __FILE__, __LINE__);
	strdata->tail = &strdata->first;
	strdata->update_period = ATTOSECONDS_PER_SECOND / 50;
	machine->streams_data = strdata;

	state_register_entry(machine, "globals", nullptr, 0, "strdata->last_update.seconds", &strdata->last_update.seconds,
	                     sizeof(strdata->last_update.seconds), 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "strdata->last_update.attoseconds",
	                     &strdata->last_update.attoseconds, sizeof(strdata->last_update.attoseconds), 1, __FILE__,
	                     __LINE__);
	timer_state_require_time(machine, strdata->last_update, "the sound streams' update time");
	state_register_check_callback(machine, streams_check, nullptr);
}

void streams_update(running_machine *machine)
{
	_streams_private *strdata = machine->streams_data;
	const attotime curtime = timer_current_time(machine);
	const bool second_tick = curtime.seconds != strdata->last_update.seconds;

	// Every stream reaches the present before any buffer is trimmed, so that
	// readers updated later in this step still find their sources' samples.
	for (sound_stream *stream = strdata->first; stream != nullptr; stream = stream->next)
		stream_update(stream);

	for (sound_stream *stream = strdata->first; stream != nullptr; stream = stream->next)
	{
		if (second_tick)
		{
			stream->output_position -= int32_t(stream->sample_rate);
			stream->buffer_base -= int32_t(stream->sample_rate);
		}
		stream->update_position = stream->output_position;

		// Keep one global period of history once the room for the next
		// periods runs short.
		const int32_t held = stream->output_position - stream->buffer_base;
		if (int32_t(stream->output_capacity) - held < 2 * stream->max_update_samples)
		{
			const int32_t lose = held - stream->max_update_samples;
			if (lose > 0)
			{
				for (int o = 0; o < stream->output_count; o++)
					std::memmove(stream->outputs[o].buffer, stream->outputs[o].buffer + lose,
					             size_t(held - lose) * sizeof(stream_sample_t));
				stream->buffer_base += lose;
			}
		}
	}

	strdata->last_update = curtime;

	bool rate_changed = false;
	for (sound_stream *stream = strdata->first; stream != nullptr; stream = stream->next)
		if (stream->pending_sample_rate != 0)
		{
			rate_changed = true;
			const uint32_t old_rate = stream->sample_rate;
			stream->sample_rate = stream->pending_sample_rate;
			stream->pending_sample_rate = 0;
			recompute_timing(stream);
			stream->output_position = int32_t(int64_t(stream->output_position) * stream->sample_rate / old_rate);
			stream->update_position = int32_t(int64_t(stream->update_position) * stream->sample_rate / old_rate);
			stream->buffer_base = stream->output_position - stream->max_update_samples;
			for (int o = 0; o < stream->output_count; o++)
				std::memset(stream->outputs[o].buffer, 0, size_t(stream->max_update_samples) * sizeof(stream_sample_t));
		}
	// The readers of a stream at a new rate take its latency at once, as
	// they do after a load.
	if (rate_changed)
		for (sound_stream *stream = strdata->first; stream != nullptr; stream = stream->next)
			if (stream->input_count > 0)
				recompute_timing(stream);
}

/* ----- streams ----- */

sound_stream *stream_create(running_device *device, int inputs, int outputs, int sample_rate, void *param,
                            stream_update_func callback)
{
	running_machine *machine = device->machine;
	_streams_private *strdata = machine->streams_data;
	if (sample_rate <= 0)
		fatal_error("Sound stream of device '%s' has a sample rate of %d\n", dynstr_text(&device->tag), sample_rate);

	sound_stream *stream = resource_pool_alloc_clear<sound_stream>(machine, __FILE__, __LINE__);
	stream->device = device;
	stream->index = strdata->next_index++;
	stream->sample_rate = uint32_t(sample_rate);
	stream->input_count = inputs;
	stream->output_count = outputs;
	stream->generate = callback;
	stream->param = param;

	char tag[16];
	std::snprintf(tag, sizeof(tag), "%d", stream->index);
	state_register_entry(machine, "stream", tag, 0, "stream->sample_rate", &stream->sample_rate,
	                     sizeof(stream->sample_rate), 1, __FILE__, __LINE__);
	state_require_range(machine, stream->sample_rate, 1, MAX_LOADED_SAMPLE_RATE,
	                    (std::string("the ") + dynstr_text(&device->tag) + "'s sample rate (stream " + tag + ")").c_str());
	state_register_check_callback(machine, stream_check, stream);
	state_register_postload_callback(machine, stream_postload, stream);

	if (inputs > 0)
	{
		stream->inputs = resource_pool_alloc_array_clear<_stream_input>(machine, uint32_t(inputs), __FILE__, __LINE__);
		stream->input_buffers = resource_pool_alloc_array_clear<stream_sample_t *>(machine, uint32_t(inputs), __FILE__, __LINE__);
		for (int i = 0; i < inputs; i++)
		{
			stream->inputs[i].owner = stream;
			stream->inputs[i].gain = 256;
			state_register_entry(machine, "stream", tag, uint32_t(i), "stream->input[inputnum].gain",
			                     &stream->inputs[i].gain, sizeof(stream->inputs[i].gain), 1, __FILE__, __LINE__);
		}
	}
	if (outputs > 0)
	{
		stream->outputs = resource_pool_alloc_array_clear<_stream_output>(machine, uint32_t(outputs), __FILE__, __LINE__);
		stream->output_buffers = resource_pool_alloc_array_clear<stream_sample_t *>(machine, uint32_t(outputs), __FILE__, __LINE__);
		for (int o = 0; o < outputs; o++)
		{
			stream->outputs[o].owner = stream;
			stream->outputs[o].gain = 256;
			state_register_entry(machine, "stream", tag, uint32_t(o), "stream->output[outputnum].gain",
			                     &stream->outputs[o].gain, sizeof(stream->outputs[o].gain), 1, __FILE__, __LINE__);
		}
	}

	*strdata->tail = stream;
	strdata->tail = &stream->next;
	recompute_timing(stream);
	stream->buffer_base = -stream->max_update_samples;
	return stream;
}

void stream_set_input(sound_stream *stream, int index, sound_stream *source, int output, float gain)
{
	if (index < 0 || index >= stream->input_count)
		fatal_error("Fatal error: stream_set_input attempted to configure non-existant input %d (%d max)", index,
		            stream->input_count);
	if (source != nullptr && (output < 0 || output >= source->output_count))
		fatal_error("Fatal error: stream_set_input attempted to use a non-existant output %d (%d max)", output,
		            source->output_count);

	_stream_input *input = &stream->inputs[index];
	if (input->source != nullptr)
		input->source->dependents--;
	input->source = (source != nullptr) ? &source->outputs[output] : nullptr;
	input->gain = gain_from_float(gain);
	if (input->source != nullptr)
		input->source->dependents++;
	recompute_timing(stream);
}

void stream_update(sound_stream *stream)
{
	const _streams_private *strdata = stream->device->machine->streams_data;
	const attotime curtime = timer_current_time(stream->device->machine);

	int64_t target = curtime.attoseconds / stream->sample_period;
	if (curtime.seconds > strdata->last_update.seconds)
		target += stream->sample_rate;
	else if (curtime.seconds < strdata->last_update.seconds)
		target -= stream->sample_rate;

	const int64_t samples = target - stream->output_position;
	if (samples > 0)
		generate_samples(stream, int(samples));
	// A CPU whose time lies before the last global step (a loaded local time
	// behind the scheduler's) does not take the stream back past what that
	// step took, where its buffer may not reach.
	stream->output_position = int32_t(std::max<int64_t>(target, stream->update_position));
}

const stream_sample_t *stream_take_new_output(sound_stream *stream, int output, int *samples)
{
	stream_update(stream);
	*samples = stream->output_position - stream->update_position;
	return stream->outputs[output].buffer + (stream->update_position - stream->buffer_base);
}

void stream_set_sample_rate(sound_stream *stream, int sample_rate)
{
	if (sample_rate <= 0)
	{
		logerror("Sound stream of device '%s': sample rate %d refused\n", dynstr_text(&stream->device->tag), sample_rate);
		return;
	}
	if (sample_rate != stream_current_sample_rate(stream))
		stream->pending_sample_rate = uint32_t(sample_rate);
}

int stream_current_sample_rate(const sound_stream *stream)
{
	return int((stream->pending_sample_rate != 0) ? stream->pending_sample_rate : stream->sample_rate);
}

attotime stream_sample_period(const sound_stream *stream)
{
	return attotime_make(0, stream->sample_period);
}

attotime stream_current_time(const sound_stream *stream)
{
	const attotime last = stream->device->machine->streams_data->last_update;
	if (last.seconds >= ATTOTIME_MAX_SECONDS)
		return attotime_never;
	attotime result = attotime_make(last.seconds, attoseconds_t(stream->output_position) * stream->sample_period);
	if (result.attoseconds >= ATTOSECONDS_PER_SECOND)
	{
		result.attoseconds -= ATTOSECONDS_PER_SECOND;
		if (++result.seconds >= ATTOTIME_MAX_SECONDS)
			return attotime_never;
	}
	return result;
}

void stream_set_input_gain(sound_stream *stream, int input, float gain)
{
	stream_update(stream);
	stream->inputs[input].gain = gain_from_float(gain);
}

void stream_set_output_gain(sound_stream *stream, int output, float gain)
{
	stream_update(stream);
	stream->outputs[output].gain = gain_from_float(gain);
}

int stream_input_count(const sound_stream *stream)
{
	return stream->input_count;
}

int stream_output_count(const sound_stream *stream)
{
	return stream->output_count;
}

/* ----- a device's streams ----- */

sound_stream *stream_nth_of_device(running_device *device, int n)
{
	for (sound_stream *stream = device->machine->streams_data->first; stream != nullptr; stream = stream->next)
		if (stream->device == device && n-- == 0)
			return stream;
	return nullptr;
}

int stream_device_output_count(running_device *device)
{
	int count = 0;
	for (sound_stream *stream = device->machine->streams_data->first; stream != nullptr; stream = stream->next)
		if (stream->device == device)
			count += stream->output_count;
	return count;
}

int stream_find_output_of_device(running_device *device, int outputnum, sound_stream **stream, int *streamoutput)
{
	return find_of_device(device, &sound_stream::output_count, outputnum, stream, streamoutput);
}

int stream_find_input_of_device(running_device *device, int inputnum, sound_stream **stream, int *streaminput)
{
	return find_of_device(device, &sound_stream::input_count, inputnum, stream, streaminput);
}
