// bitbngr.cpp - the bit-banger.
#include "bitbngr.h"

#include "drux/image.h"
#include "emu/machine.h"
#include "emu/timer.h"

#include <cmath>
#include <cstring>

namespace {

// Turns the changes of a one-bit output line into runs of pulse widths and hands them to the
// configured filter as whole multiples of a common unit. bitbanger_output times each change and
// queues the width that has just ended; bitbanger_addpulse looks for the unit and calls the
// filter. A timer rearmed at every change ends the run once the line has been still for the
// threshold time. The pulse history in the device's token is shared by both paths.
struct bitbanger_state
{
	double     last_pulse_time;
	double *   pulses;
	int *      factored_pulses;
	int        recorded_pulses;
	int        value;
	emu_timer *timeout_timer;
	int        over_threshold;
};

bitbanger_state *get_token(running_device *device)
{
	return static_cast<bitbanger_state *>(device->token);
}

const bitbanger_config *get_config(running_device *device)
{
	return static_cast<const bitbanger_config *>(device->baseconfig->static_config);
}

double current_seconds(running_machine *machine)
{
	const attotime now = timer_current_time(machine);
	return double(now.seconds) + double(now.attoseconds) * 1e-18;
}

void bitbanger_addpulse(running_device *image, double pulse_width)
{
	bitbanger_state *bi = get_token(image);
	const bitbanger_config *config = get_config(image);

	// a full history drops its oldest pulse
	if (bi->recorded_pulses >= config->maximum_pulses)
	{
		std::memmove(bi->pulses, bi->pulses + 1, sizeof(bi->pulses[0]) * size_t(config->maximum_pulses - 1));
		bi->recorded_pulses--;
	}
	bi->pulses[bi->recorded_pulses++] = pulse_width;
	if (bi->recorded_pulses < config->minimum_pulses)
		return;

	// Starting from the threshold caps the unit even if every queued pulse is longer.
	double smallest = config->pulse_threshold;
	for (int i = 0; i < bi->recorded_pulses; i++)
		if (bi->pulses[i] < smallest)
			smallest = bi->pulses[i];

	// A pulse of no width (two changes at one instant) has no multiples.
	if (!(smallest > 0.0))
		return;

	// the last pulse of a run is usually cut short, so it is not tested
	for (int factor = 1; factor <= config->maximum_pulses; factor++)
	{
		// Tries the smallest pulse as 1, 2, 3 and more units until all the others come out near
		// whole numbers. With widths 2, 3 and 2 and a tolerance of 0.1, factor 1 turns 3 into 1.6
		// and fails; factor 2 gives 2.1, 3.1 and 2.1, stored as 2, 3 and 2.
		int total = 0;
		int i;
		for (i = 0; i < bi->recorded_pulses; i++)
		{
			const double x = config->pulse_tolerance + double(factor) * bi->pulses[i] / smallest;
			if (i < bi->recorded_pulses - 1 && x - std::floor(x) >= config->pulse_tolerance * 2)
				break;
			bi->factored_pulses[i] = int(x);
			total += bi->factored_pulses[i];
		}
		if (i == bi->recorded_pulses)
		{
			// A nonzero answer means the filter has used the pulses. Otherwise they stay queued,
			// and the next pulse tries again with a longer run.
			if ((*config->filter)(image, bi->factored_pulses, bi->recorded_pulses, total))
				bi->recorded_pulses = 0;
			return;
		}
	}
}

void bitbanger_overthreshhold(running_machine *machine, void *ptr, int32_t)
{
	running_device *image = static_cast<running_device *>(ptr);
	bitbanger_state *bi = get_token(image);
	// The still period counts as the run's last pulse, so it is added, and the filter gets its
	// chance, before the history is cleared.
	bitbanger_addpulse(image, current_seconds(machine) - bi->last_pulse_time);
	bi->over_threshold = 1;
	bi->recorded_pulses = 0;
}

void bitbanger_start(running_device *image)
{
	bitbanger_state *bi = get_token(image);
	const bitbanger_config *config = get_config(image);
	running_machine *machine = image->machine;
	bi->pulses = resource_pool_alloc_array_clear<double>(machine, uint32_t(config->maximum_pulses), __FILE__, __LINE__);
	bi->factored_pulses = resource_pool_alloc_array_clear<int>(machine, uint32_t(config->maximum_pulses), __FILE__, __LINE__);
	bi->last_pulse_time = 0.0;
	bi->recorded_pulses = 0;
	bi->value = config->initial_value;
	// Starts as if a timeout had passed, so the time before the first change isn't taken for a
	// pulse.
	bi->over_threshold = 1;
	bi->timeout_timer = timer_alloc(machine, bitbanger_overthreshhold, image, __FILE__, __LINE__, "bitbanger_overthreshhold");
}

} // anonymous namespace

void bitbanger_output(running_device *image, int value)
{
	bitbanger_state *bi = get_token(image);
	const bitbanger_config *config = get_config(image);
	value = value ? 1 : 0;
	// Only changes count; repeating a level neither ends a pulse nor rearms the timer.
	if (bi->value == value)
		return;

	// The width belongs to the level now ending. With an idle level of 1, the changes to 0 and
	// back to 1 after a timeout queue nothing; the next change to 0 queues the time spent at 1.
	const double now = current_seconds(image->machine);
	// a run begins with the first departure from the idle level
	if (!bi->over_threshold && (bi->recorded_pulses > 0 || bi->value == config->initial_value))
		bitbanger_addpulse(image, now - bi->last_pulse_time);

	bi->value = value;
	bi->last_pulse_time = now;
	bi->over_threshold = 0;
	// Splits the threshold into whole seconds and attoseconds: 1.25 becomes 1 second and 0.25e18
	// attoseconds.
	const double whole = std::floor(config->pulse_threshold);
	timer_arm_once(bi->timeout_timer,
	               attotime_make(int32_t(whole), attoseconds_t((config->pulse_threshold - whole) * 1e18)), 0);
}

void bitbanger_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(bitbanger_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case IMAGE_INFO_TYPE:                 info->i = IO_PRINTER; break;
		case IMAGE_INFO_READABLE:             info->i = 0; break;
		case IMAGE_INFO_WRITEABLE:            info->i = 1; break;
		case IMAGE_INFO_CREATABLE:            info->i = 1; break;

		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(bitbanger_start); break;

		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Bitbanger"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Bitbanger"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/devices/bitbngr.cpp"); break;
		case IMAGE_INFO_FILE_EXTENSIONS:      std::strcpy(info->s, "prn"); break;
	}
}
