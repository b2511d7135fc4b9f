// bitbngr.h - the bit-banger: a printer-type image device for systems that
// toggle one output bit in software. It measures the time between changes
// of the line, turns a run of pulse widths into whole multiples of the
// shortest one and hands them to the system's filter, which decodes them
// and writes what it decodes to the image file.
#pragma once

#include "emu/devintrf.h"

// Returns nonzero when it used the pulses (they are then forgotten).
typedef int (*bitbanger_filter_func)(running_device *image, const int *pulses, int total_pulses, int total_duration);

// The device's static configuration (MCONFIG_DEVICE_CONFIG).
struct bitbanger_config
{
	bitbanger_filter_func filter;
	double                pulse_threshold;   // seconds a line may rest within a run
	double                pulse_tolerance;   // in units of the shortest pulse
	int                   minimum_pulses;
	int                   maximum_pulses;
	int                   initial_value;     // the idle level
};

void bitbanger_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define BITBANGER bitbanger_get_info

// The system's report of its output line; nonzero is 1.
void bitbanger_output(running_device *image, int value);

#define MCONFIG_BITBANGER_ADD(tag, config) \
	MCONFIG_DEVICE_ADD(tag, BITBANGER, 0) \
	MCONFIG_DEVICE_CONFIG(config)
