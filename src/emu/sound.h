// sound.h - the sound core: sound devices and their routes, speaker outputs,
// their mixer streams, and the periodic mix handed to the OS sound output,
// the movie recorder and the WAV recorder.
//
// A sound chip is a device of the sound device type (class 5) whose inline
// configuration names the chip's own get-info routine and holds its routes;
// every question the sound device type does not answer itself goes to the
// chip. Routes connect a chip's outputs (numbered across its streams) to a
// speaker output or to the inputs of another sound device. Each speaker
// output that a route reaches gets a mixer stream at the machine sample
// rate; its x position picks the left channel (x < 0), the right (x > 0) or
// both (x = 0).
//
// sound_update runs every 1/50 s of emulated time: it takes the new samples
// of every mixer stream, adds them into the two channels, steps through them
// at the emulation speed (so that the audio keeps real-time pitch), clamps
// to 16 bits only there, and then runs the global stream step.
#pragma once

#include "emu/devintrf.h"
#include "emu/mconfig.h"

#include <cstddef>
#include <cstdint>

class running_machine;
struct xml_data_node;
struct _sound_stream;

// A sound chip type is a device get-info routine.
typedef device_type sound_type;

// A route's output number for all outputs of the chip.
#define ALL_OUTPUTS 0xfff

struct _sound_route
{
	_sound_route * next;
	int32_t        output;   // chip output, or ALL_OUTPUTS
	const char *   target;   // tag of the target device
	int32_t        input;    // first input of a target that is not a speaker output
	float          gain;
};
typedef struct _sound_route sound_route;

// Room for a chip's own inline configuration (its get-info routine gives
// the size it uses).
#define SOUND_CHIP_INLINE_BYTES 8

// Inline configuration of a sound device.
struct sound_config
{
	sound_type    type;        // the chip's get-info routine
	sound_route * routelist;   // in declaration order, in global_resource_pool
	uint8_t       chip[SOUND_CHIP_INLINE_BYTES];   // the chip's inline configuration
};

// Inline configuration of a speaker output: its position; only x is used.
struct speaker_config
{
	float x, y, z;
};

/* ----- device types ----- */

void sound_device_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void speaker_device_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SOUND          sound_device_get_info
#define SPEAKER_OUTPUT speaker_device_get_info

// The chip's inline configuration of a sound device configuration.
inline const uint8_t *sound_chip_inline_config(const device_config *device)
{
	return (device->inline_config != nullptr) ? static_cast<const sound_config *>(device->inline_config)->chip : nullptr;
}

// The chip type of a sound device configuration (null when none is set).
inline sound_type sound_get_type(const device_config *device)
{
	return (device->inline_config != nullptr) ? static_cast<const sound_config *>(device->inline_config)->type : nullptr;
}

/* ----- machine configuration ----- */

// Route token: type 12 with the output in bits 8-19 and the target input in
// bits 20-31, the gain x 2^24, the target's tag. Type 21 removes the routes.
#define SOUND_ROUTE_GAIN_ONE 16777216.0

inline uint64_t sound_type_token_value(sound_type type)
{
	return uint64_t(reinterpret_cast<uintptr_t>(type));
}

#define MCONFIG_SOUND_ADD(tag, type, clock) \
	MCONFIG_DEVICE_ADD(tag, SOUND, clock) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, 0, sound_type_token_value(type))
#define MCONFIG_SOUND_CONFIG(config)          MCONFIG_DEVICE_CONFIG(config)
// A value at offset in the chip's inline configuration.
#define MCONFIG_SOUND_CHIP_DATA32(size, offset, value) \
	MCONFIG_DEVICE_CONFIG_DATA32(size, offsetof(sound_config, chip) + (offset), value)
#define MCONFIG_SOUND_ROUTE_EX(output, target, gain, input) \
	TOKEN_UINT32(MACHINE_TOKEN_DEVICE_CUSTOM | token_field(output, 8, 12) | token_field(input, 20, 12)), \
	TOKEN_UINT32(uint32_t((gain) * SOUND_ROUTE_GAIN_ONE)), TOKEN_STRING(target),
#define MCONFIG_SOUND_ROUTE(output, target, gain) MCONFIG_SOUND_ROUTE_EX(output, target, gain, 0)
#define MCONFIG_SOUND_ROUTES_RESET()          TOKEN_UINT32(MACHINE_TOKEN_DEVICE_CUSTOM_LAST),

#define MCONFIG_SPEAKER_ADD(tag, x, y, z) \
	MCONFIG_DEVICE_ADD(tag, SPEAKER_OUTPUT, 0) \
	MCONFIG_DEVICE_CONFIG_DATAFP(4, 0, (x) * (1 << 24), 24) \
	MCONFIG_DEVICE_CONFIG_DATAFP(4, 4, (y) * (1 << 24), 24) \
	MCONFIG_DEVICE_CONFIG_DATAFP(4, 8, (z) * (1 << 24), 24)
#define MCONFIG_SPEAKER_STANDARD_MONO(tag)    MCONFIG_SPEAKER_ADD(tag, 0.0, 0.0, 1.0)
#define MCONFIG_SPEAKER_STANDARD_STEREO(left, right) \
	MCONFIG_SPEAKER_ADD(left, -0.2, 0.0, 1.0) \
	MCONFIG_SPEAKER_ADD(right, 0.2, 0.0, 1.0)

/* ----- the core ----- */

// Once per machine, after the devices have started.
void sound_init(running_machine *machine);
// The periodic mixing step (a timer callback).
void sound_update(running_machine *machine, void *ptr, int32_t param);

void sound_mute(running_machine *machine, int mute);
void sound_set_attenuation(running_machine *machine, int attenuation);
int sound_get_attenuation(running_machine *machine);
// While disabled, the streams keep advancing and the mix is silence.
void sound_global_enable(running_machine *machine, int enable);

// The gain of one output of a sound device (numbered across its streams).
void sound_set_output_gain(running_device *device, int output, float gain);

// A chip's saved item: its name (the field's access path), its values.
struct sound_state_item
{
	const char * name;
	void *       data;
	uint32_t     size;    // bytes per value
	uint32_t     count;   // values
};

// Registers the items under the chip's name as module, the device's tag
// and the index, in order.
void sound_register_state(running_device *device, uint32_t index, const sound_state_item *items, int count);
template<int N>
void sound_register_state(running_device *device, uint32_t index, const sound_state_item (&items)[N])
{
	sound_register_state(device, index, items, N);
}

// Speaker inputs, numbered across the speaker outputs in device order.
int sound_input_count(running_machine *machine);
float sound_input_get_volume(running_machine *machine, int index);
float sound_input_get_default_volume(running_machine *machine, int index);
const char *sound_input_get_name(running_machine *machine, int index);
void sound_input_set_volume(running_machine *machine, int index, float volume);

// The "mixer" section of the per-system configuration file.
void sound_config_load(running_machine *machine, int config_type, xml_data_node *parentnode);
void sound_config_save(running_machine *machine, int config_type, xml_data_node *parentnode);
