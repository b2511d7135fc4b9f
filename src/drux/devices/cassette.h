// cassette.h - the cassette device: the image device that plays and records
// a tape in emulated time.
//
// Drivers read the tape signal (cassette_input), write it (cassette_output)
// and switch the motor and the mode (cassette_change_state) from their port
// handlers. The device keeps a position in seconds and brings the tape up to
// date lazily: every change of state or signal and every read first runs the
// tape from the last update to now, reading the sample under the head in
// play mode and writing the held level over the stretch in record mode. A
// tape that plays past its end stops itself there (mode stopped, the motor
// and speaker bits as they were), and is seen stopped at its end by every
// reader of its state or position. A recording is saved
// as WAV when the tape is unloaded, written beside the old file and put in
// its place only when complete.
#pragma once

#include "drux/formats/cassimg.h"
#include "emu/devintrf.h"

#include <cstdint>

enum cassette_state
{
	CASSETTE_STOPPED        = 0,
	CASSETTE_PLAY           = 1,
	CASSETTE_RECORD         = 2,
	CASSETTE_MASK_UISTATE   = 3,

	CASSETTE_MOTOR_ENABLED  = 0,
	CASSETTE_MOTOR_DISABLED = 4,
	CASSETTE_MASK_MOTOR     = 4,

	CASSETTE_SPEAKER_ENABLED = 0,
	CASSETTE_SPEAKER_MUTED   = 8,
	CASSETTE_MASK_SPEAKER    = 8
};

struct cassette_config
{
	const cassette_format *const *formats;          // null-terminated
	const cassette_options *      create_opts;      // null: 1 channel, 16 bits, 44100 Hz
	cassette_state                default_state;
};

// The WAV format alone, and a configuration with it that starts playing
// with the motor enabled; a device without a configuration takes this one.
// The second starts stopped with the motor enabled.
extern const cassette_format *const cassette_default_formats[];
extern const cassette_config default_cassette_config;
extern const cassette_config stopped_cassette_config;

void cassette_device_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define CASSETTE cassette_device_get_info

#define MCONFIG_CASSETTE_ADD(tag, config) \
	MCONFIG_DEVICE_ADD(tag, CASSETTE, 0) \
	MCONFIG_DEVICE_CONFIG(config)

int cassette_get_state(running_device *cassette);
cassette_image *cassette_get_image(running_device *cassette);
double cassette_get_position(running_device *cassette);
// Seconds of the mounted tape (0 without one).
double cassette_get_length(running_device *cassette);
// The signal in -1.0 .. 1.0.
double cassette_input(running_device *cassette);
// Record mode only: the level held from now on.
void cassette_output(running_device *cassette, double value);
// The state bits under the mask take the new values.
void cassette_change_state(running_device *cassette, int state, int mask);
void cassette_set_state(running_device *cassette, int state);
// origin 0 start, 1 current position, 2 end; clamped to the tape.
void cassette_seek(running_device *cassette, double time, int origin);
void cassette_update(running_device *cassette);

// The line drawn by the display routine: spinner, P or R, the position
// and the length.
void cassette_position_text(char *text, size_t size, running_device *cassette);
