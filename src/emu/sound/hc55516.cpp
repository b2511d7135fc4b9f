// hc55516.cpp - CVSD decoders.
#include "emu/sound/hc55516.h"

#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Turns a one-bit stream into 16-bit audio: each bit moves an integrator up or down by a step that
// grows while recent bits agree and shrinks when they differ. A bit is decoded on the active clock
// edge, which comes from the clock write or, if the device has a clock of its own, from counting
// samples in the stream update. Both routes share one decoding routine, which leaves a target
// sample that the next stream update ramps towards.
constexpr int SAMPLE_RATE = 192000;
constexpr double FILTER_MAX = 1.0954;
constexpr double FILTER_MIN = 0.0416;
constexpr uint32_t SILENCE_AFTER = 6000;   // samples without an active edge

// Set at every start, shared by all chips.
double charge_factor;
double decay_factor;
double leak_factor;

struct hc55516_state
{
	sound_stream * stream;
	uint32_t       clock;            // 0: clocked by the system
	uint32_t       active_clock_hi;
	// Selects how many recent bits must agree before the step grows: 0x07 compares three, 0x0f
	// four.
	uint8_t        shiftreg_mask;
	uint8_t        last_clock_state;
	// The bit process_digit consumes. With an internal clock it is loaded from new_digit on the
	// active edge; otherwise the digit write sets it directly.
	uint8_t        digit;
	uint8_t        new_digit;
	uint8_t        shiftreg;
	int16_t        curr_sample;
	int16_t        next_sample;
	// Externally clocked: samples since the last active edge. Internally clocked: a running sample
	// count from which the clock level is derived.
	uint32_t       update_count;
	double         filter;
	double         integrator;
};

hc55516_state *get_safe_token(running_device *device)
{
	return static_cast<hc55516_state *>(device->token);
}

// Compares against last_clock_state, so callers must store the new level only after asking.
bool is_active_edge(const hc55516_state *chip, int level)
{
	return chip->active_clock_hi ? (!chip->last_clock_state && level) : (chip->last_clock_state && !level);
}

// The level flips twice per clock period: at 16,000 Hz the quotient is update_count / 6, giving
// six samples low, then six high. The product is taken in 64 bits so that it can't overflow. A
// clock of 0 always gives 0.
int internal_clock_level(const hc55516_state *chip)
{
	return int(((uint64_t(chip->clock) * 2 * chip->update_count) / SAMPLE_RATE) & 1);
}

void process_digit(hc55516_state *chip)
{
	const int bit = chip->digit & 1;
	chip->shiftreg = uint8_t((chip->shiftreg << 1) | bit);
	// Uses the step as it stood before this bit; the adjustment below affects the next one. The
	// leak pulls the integrator towards zero, so old errors fade.
	chip->integrator = (bit ? chip->integrator + chip->filter : chip->integrator - chip->filter) * leak_factor;

	const int recent = chip->shiftreg & chip->shiftreg_mask;
	// All zeros or all ones means the step is too small to follow the signal. From 0.0416 one such
	// bit raises it to about 0.058, closing 1/64 or so of the gap to the maximum.
	if (recent == 0 || recent == chip->shiftreg_mask)
	{
		chip->filter = FILTER_MAX - (FILTER_MAX - chip->filter) * charge_factor;
		if (chip->filter > FILTER_MAX)
			chip->filter = FILTER_MAX;
	}
	else
	{
		chip->filter *= decay_factor;
		if (chip->filter < FILTER_MIN)
			chip->filter = FILTER_MIN;
	}

	// Soft limiter: the result approaches but never reaches 32768 in magnitude. An integrator of
	// 17 gives 170,000 and comes out near 27,470.
	const double t = chip->integrator * 10000.0;
	chip->next_sample = int16_t(t / (1.0 + std::fabs(t) / 32768.0));
}

void hc55516_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	hc55516_state *chip = static_cast<hc55516_state *>(param);
	stream_sample_t *buffer = outputs[0];
	if (samples == 0)
		return;

	if (chip->clock == 0)
	{
		chip->update_count += uint32_t(samples);
		if (chip->update_count > SILENCE_AFTER)
		{
			// Parked above the threshold, so the count can't wrap during a long silence and the
			// target stays at 0 until the next active edge.
			chip->update_count = SAMPLE_RATE;
			chip->next_sample = 0;
		}
	}

	// Must follow the silence check, so that the ramp already heads for 0. The division truncates:
	// 0 to 100 over 12 samples steps by 8 and ends at 88, but the next call starts from exactly
	// 100, so the error doesn't build up.
	const int32_t slope = (int32_t(chip->next_sample) - int32_t(chip->curr_sample)) / samples;
	int32_t sample = chip->curr_sample;
	chip->curr_sample = chip->next_sample;

	if (chip->clock == 0)
	{
		for (int i = 0; i < samples; i++, sample += slope)
			buffer[i] = sample;
		return;
	}

	// Bits decoded in this loop change next_sample only, so they are heard from the next call on.
	for (int i = 0; i < samples; i++, sample += slope)
	{
		buffer[i] = sample;
		chip->update_count++;
		const int level = internal_clock_level(chip);
		if (is_active_edge(chip, level))
		{
			chip->digit = chip->new_digit;
			process_digit(chip);
		}
		chip->last_clock_state = uint8_t(level);
	}
}

void start_common(running_device *device, uint8_t shiftreg_mask, int active_clock_hi)
{
	hc55516_state *chip = get_safe_token(device);
	charge_factor = std::exp(-1.0 / 64.0);
	decay_factor = std::exp(-1.0 / 64.0);
	leak_factor = std::exp(-1.0 / 16.0);

	chip->clock = device->clock;
	chip->shiftreg_mask = shiftreg_mask;
	chip->active_clock_hi = uint32_t(active_clock_hi);
	chip->last_clock_state = 0;
	chip->stream = stream_create(device, 0, 1, SAMPLE_RATE, chip, hc55516_update);

	const sound_state_item items[] = {
		{ "chip->last_clock_state", &chip->last_clock_state, 1, 1 },
		{ "chip->digit", &chip->digit, 1, 1 },
		{ "chip->new_digit", &chip->new_digit, 1, 1 },
		{ "chip->shiftreg", &chip->shiftreg, 1, 1 },
		{ "chip->curr_sample", &chip->curr_sample, 2, 1 },
		{ "chip->next_sample", &chip->next_sample, 2, 1 },
		{ "chip->update_count", &chip->update_count, 4, 1 },
		{ "chip->filter", &chip->filter, 8, 1 },
		{ "chip->integrator", &chip->integrator, 8, 1 },
	};
	// The clock, mask and edge polarity are left out because start sets them and nothing here
	// changes them later.
	sound_register_state(device, 0, items);
	// The step stays within its limits and the integrator below about 17;
	// far beyond, the limiter's sample is no longer a 16-bit value.
	state_require_range(device->machine, chip->filter, 0, 2, "the CVSD decoder's step");
	state_require_range(device->machine, chip->integrator, -32, 32, "the CVSD decoder's integrator");
}

void hc55516_start(running_device *device) { start_common(device, 0x07, 1); }
void mc3417_start(running_device *device) { start_common(device, 0x07, 0); }
void mc3418_start(running_device *device) { start_common(device, 0x0f, 0); }

// Clears only the remembered clock level; the step, integrator and samples carry on.
void hc55516_reset(running_device *device)
{
	get_safe_token(device)->last_clock_state = 0;
}

} // anonymous namespace

void hc55516_clock_w(running_device *device, int state)
{
	hc55516_state *chip = get_safe_token(device);
	const int level = (state != 0) ? 1 : 0;
	if (is_active_edge(chip, level))
	{
		// Renders the samples before this edge towards the old target; decoding first would bend
		// them towards the new one.
		stream_update(chip->stream);
		chip->update_count = 0;
		process_digit(chip);
	}
	chip->last_clock_state = uint8_t(level);
}

void hc55516_digit_w(running_device *device, int data)
{
	hc55516_state *chip = get_safe_token(device);
	if (chip->clock != 0)
	{
		// Lets internal clock edges that came before this write still take the previous bit.
		stream_update(chip->stream);
		chip->new_digit = uint8_t(data & 1);
	}
	else
		chip->digit = uint8_t(data & 1);
}

int hc55516_clock_state_r(running_device *device)
{
	hc55516_state *chip = get_safe_token(device);
	// The level depends on update_count, which only advances when the stream is rendered.
	stream_update(chip->stream);
	return internal_clock_level(chip);
}

void hc55516_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(hc55516_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(hc55516_start); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(hc55516_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "HC-55516"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "CVSD"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "2.1"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/hc55516.cpp"); break;
	}
}

// Overrides what differs and passes the rest on, so the token size, family, version and source
// file are those of the HC-55516.
void mc3417_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(mc3417_start); break;
		// Without a reset routine the last clock level survives a reset.
		case DEVICE_INFO_RESET: info->f = nullptr; break;
		case DEVICE_INFO_NAME:  std::strcpy(info->s, "MC3417"); break;
		default:                hc55516_get_info(device, state, info); break;
	}
}

void mc3418_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(mc3418_start); break;
		case DEVICE_INFO_RESET: info->f = nullptr; break;
		case DEVICE_INFO_NAME:  std::strcpy(info->s, "MC3418"); break;
		default:                hc55516_get_info(device, state, info); break;
	}
}
