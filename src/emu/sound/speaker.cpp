// speaker.cpp - the speaker device.
//
// Slots: slot_volume is a ring of 64 intermediate slots, a quarter of an
// output sample each; a slot holds the sum of each level's value times the
// share of the slot during which it was in force. An output sample completes
// its four slots at the level in force, then weighs the ring with the window
// (tap 0 the oldest slot, tap 63 the one just completed) and divides by the
// window's sum, computed once at start with the window.
#include "emu/sound/speaker.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int SLOTS = 64;
constexpr int SLOTS_PER_SAMPLE = 4;

const int16_t default_levels[2] = { 0, 32767 };

// The window, shared by every speaker device and computed at each start.
double speaker_window[SLOTS];
double speaker_window_sum;

struct speaker_state
{
	sound_stream *  stream;
	const int16_t * levels;
	int32_t         level_count;
	int32_t         level;                // the level in force
	double          slot_volume[SLOTS];
	int32_t         slot_pos;             // the slot being filled
	attoseconds_t   sample_period;
	double          sample_period_secs;
	attoseconds_t   slot_period;
	double          slot_period_secs;
	attotime        last_sample_time;     // start of the next output sample
	attotime        next_sample_time;
	attotime        next_slot_time;       // end of the slot being filled
	int32_t         slot_index;           // slots completed within the current output sample
	attotime        last_update_time;     // the slot being filled is accounted up to here
	bool            uniform_valid;        // uniform_output is the sample of a ring all uniform_value
	double          uniform_value;
	stream_sample_t uniform_output;
};

speaker_state *get_safe_token(running_device *device)
{
	return static_cast<speaker_state *>(device->token);
}

double seconds_between(attotime later, attotime earlier)
{
	return attotime_to_double(attotime_subtract(later, earlier));
}

void compute_window()
{
	speaker_window_sum = 0;
	for (int i = 0; i < SLOTS; i++)
	{
		const double x = (i - 31.5) * M_PI / 8;
		speaker_window[i] = (x == 0) ? 1.0 : std::sin(x) / x;
		speaker_window_sum += speaker_window[i];
	}
}

// The sample clock follows the stream's position.
void resync(speaker_state *sp)
{
	sp->last_sample_time = stream_current_time(sp->stream);
	sp->next_sample_time = attotime_add(sp->last_sample_time, attotime_make(0, sp->sample_period));
	sp->next_slot_time = attotime_add(sp->last_sample_time, attotime_make(0, sp->slot_period));
	sp->last_update_time = sp->last_sample_time;
}

// Accounts value in the slot being filled from last_update_time to until.
void account(speaker_state *sp, attotime until, double value)
{
	sp->slot_volume[sp->slot_pos] += value * (seconds_between(until, sp->last_update_time) / sp->slot_period_secs);
	sp->last_update_time = until;
}

// Completes the slot being filled with value; the next slot is not begun.
void complete_slot(speaker_state *sp, double value)
{
	account(sp, sp->next_slot_time, value);
	sp->next_slot_time = attotime_add(sp->next_slot_time, attotime_make(0, sp->slot_period));
}

// Fills the slots up to time with value.
void fill_slots(speaker_state *sp, attotime time, double value)
{
	while (attotime_compare(sp->next_slot_time, time) <= 0)
	{
		complete_slot(sp, value);
		sp->slot_pos = (sp->slot_pos + 1) % SLOTS;
		sp->slot_volume[sp->slot_pos] = 0;
		sp->slot_index++;
	}
	account(sp, time, value);
}

void speaker_generate(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	speaker_state *sp = static_cast<speaker_state *>(param);
	if (samples <= 0)
		return;
	stream_sample_t *buffer = outputs[0];
	const double value = sp->levels[sp->level];
	const attotime span = (samples > 1) ? attotime_multiply(attotime_make(0, sp->sample_period), uint32_t(samples))
	                                    : attotime_make(0, sp->sample_period);

	// A sample whose four slots are whole slots at a level that fills them
	// exactly, after a ring all of that level, is the ring's sample again.
	const double whole = value * (attotime_to_double(attotime_make(0, sp->slot_period)) / sp->slot_period_secs);
	bool steady = false;
	for (int s = 0; s < samples; s++)
	{
		if (steady)
		{
			// the slot times are set from the sample clock after the loop
			buffer[s] = sp->uniform_output;
			sp->slot_pos = (sp->slot_pos + SLOTS_PER_SAMPLE) % SLOTS;
			if (s == samples - 1)
			{
				sp->slot_volume[sp->slot_pos] = 0;
				sp->slot_index = 0;
			}
			continue;
		}
		// Complete this output sample's four slots at the level in force.
		if (sp->slot_index < SLOTS_PER_SAMPLE)
		{
			complete_slot(sp, value);
			while (sp->slot_index < SLOTS_PER_SAMPLE - 1)
			{
				sp->slot_pos = (sp->slot_pos + 1) % SLOTS;
				sp->slot_volume[sp->slot_pos] = value;
				sp->slot_index++;
			}
		}

		// a ring holding one value throughout weighs the same wherever it
		// starts: a steady level reuses the sample weighed last time
		const double first = sp->slot_volume[0];
		bool uniform = true;
		for (int i = 1; i < SLOTS; i++)
			uniform &= sp->slot_volume[i] == first;
		if (uniform && sp->uniform_valid && first == sp->uniform_value)
			buffer[s] = sp->uniform_output;
		else
		{
			double sum = 0;
			for (int i = 0; i < SLOTS; i++)
				sum += speaker_window[i] * sp->slot_volume[(sp->slot_pos + 1 + i) % SLOTS];
			buffer[s] = stream_sample_t(sum / speaker_window_sum);
			sp->uniform_valid = uniform;
			sp->uniform_value = first;
			sp->uniform_output = buffer[s];
		}

		steady = uniform && first == value && whole == value;
		if (steady && s < samples - 1)
		{
			// the ring stays all value: the fresh slot is left at it
			sp->slot_pos = (sp->slot_pos + 1) % SLOTS;
			sp->slot_index = 0;
			continue;
		}
		sp->slot_pos = (sp->slot_pos + 1) % SLOTS;
		sp->slot_volume[sp->slot_pos] = 0;
		sp->slot_index = 0;
	}

	sp->last_sample_time = attotime_add(sp->last_sample_time, span);
	sp->next_sample_time = attotime_add(sp->last_sample_time, attotime_make(0, sp->sample_period));
	sp->next_slot_time = attotime_add(sp->last_sample_time, attotime_make(0, sp->slot_period));
	sp->last_update_time = sp->last_sample_time;
}

void speaker_postload(running_machine *, void *param)
{
	speaker_state *sp = static_cast<speaker_state *>(param);
	resync(sp);
	sp->slot_index = 0;
	sp->uniform_valid = false;
}

void speaker_start(running_device *device)
{
	running_machine *machine = device->machine;
	speaker_state *sp = get_safe_token(device);
	const speaker_interface *intf = static_cast<const speaker_interface *>(device->baseconfig->static_config);

	sp->stream = stream_create(device, 0, 1, machine->sample_rate, sp, speaker_generate);
	if (intf != nullptr && intf->num_level > 0 && intf->levels != nullptr)
	{
		sp->levels = intf->levels;
		sp->level_count = intf->num_level;
	}
	else
	{
		sp->levels = default_levels;
		sp->level_count = 2;
	}
	sp->level = 0;
	std::memset(sp->slot_volume, 0, sizeof(sp->slot_volume));
	sp->slot_pos = 0;
	sp->sample_period = ATTOSECONDS_PER_SECOND / machine->sample_rate;
	sp->sample_period_secs = double(sp->sample_period) * 1e-18;
	sp->slot_period = sp->sample_period / SLOTS_PER_SAMPLE;
	sp->slot_period_secs = double(sp->slot_period) * 1e-18;
	resync(sp);
	sp->last_update_time = timer_current_time(machine);
	sp->slot_index = 0;
	sp->uniform_valid = false;
	compute_window();

	// The level and the slots; the clock is taken again from the stream
	// after a load.
	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(machine, name, tag, 0, "sp->level", &sp->level, sizeof(sp->level), 1, __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "sp->slot_volume", sp->slot_volume, sizeof(sp->slot_volume[0]), SLOTS,
	                     __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "sp->slot_pos", &sp->slot_pos, sizeof(sp->slot_pos), 1, __FILE__, __LINE__);
	state_register_postload_callback(machine, speaker_postload, sp);
	// the level and the slot index their tables; a slot holds a share of
	// a level
	state_require_index(machine, sp->level, sp->level_count, "the speaker's level");
	state_require_index(machine, sp->slot_pos, SLOTS, "the speaker's slot position");
	state_require_range(machine, sp->slot_volume, -65536, 65536, "the speaker's slot volume");
}

} // anonymous namespace

void speaker_level_w(running_device *device, int level)
{
	speaker_state *sp = get_safe_token(device);
	if (level == sp->level)
		return;
	if (level < 0)
		level = 0;
	else if (level >= sp->level_count)
		level = sp->level_count - 1;

	const double value = sp->levels[sp->level];
	const attotime time = timer_current_time(device->machine);
	if (attotime_compare(time, sp->next_sample_time) > 0)
	{
		// Whole output samples are due: produce them, then follow the stream.
		stream_update(sp->stream);
		resync(sp);
	}
	fill_slots(sp, time, value);
	sp->level = level;
}

void speaker_sound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(speaker_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(speaker_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Speaker"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Speaker"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/speaker.cpp"); break;
	}
}
