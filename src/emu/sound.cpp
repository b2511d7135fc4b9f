// sound.cpp - the sound core: sound devices, speaker outputs and the mixer.
#include "emu/sound.h"

#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/config.h"
#include "emu/runloop.h"
#include "emu/video.h"
#include "emu/sound/wavwrite.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "emu/timer.h"
#include "lib/util/options.h"
#include "lib/util/xmlfile.h"
#include "osd/windows/winsound.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int MAX_OUTPUTS = 4095;             // per sound device
// Sets the timer period (1/50 s, or 20 ms) and, through the same constant, the size of
// final_buffer, so the two change together.
constexpr int UPDATES_PER_SECOND = 50;
constexpr int CONFIG_TYPE_GAME = 3;           // the system's own configuration file
// Saving stops at this many inputs and loading refuses higher indexes, so a volume changed on
// input 100 or above is not kept between runs.
constexpr int MAX_CONFIG_CHANNELS = 100;

// Silence for the OS sound output.
constexpr int ATTENUATION_SILENT = -32;

// Bits of _sound_private::muted.
constexpr uint8_t MUTE_USER = 0x01;
// A bit of its own, so that ending a pause does not undo a mute asked for through sound_mute. The
// output is silent while either bit is set.
constexpr uint8_t MUTE_PAUSE = 0x02;

// The pairs (stream, output) of a sound device's outputs, after the chip's
// own state in the device's state block.
struct sound_output_table
{
	// Entries in use, ordered by stream and then by output: streams with 2 and 1 outputs give
	// (s0,0), (s0,1), (s1,0).
	int32_t count;
	struct
	{
		_sound_stream *stream;
		// The output's number within its stream, not within the device.
		int32_t        output;
	} entry[MAX_OUTPUTS];
};

struct speaker_input
{
	// Starts equal to default_volume. sound_input_set_volume changes it together with the stream's
	// gain, and the two must stay equal.
	float  volume;           // the input's gain in the mixer stream
	// Not changed after sound_init. The configuration code compares against it to see whether a
	// saved volume still belongs to this route.
	float  default_volume;   // the route's gain
	char * name;
};

// A speaker output's state block.
struct speaker_info
{
	const speaker_config * config;
	const char *           tag;
	sound_stream *         mixer_stream;   // null without inputs
	// Used twice in sound_init: first as the number of inputs to make room for, then, counted
	// again from 0, as the next free entry of inputs while routes are connected.
	int32_t                input_count;
	speaker_input *        inputs;
};

} // anonymous namespace

// One per machine, allocated from the machine's pool in sound_init. Most routines below use it
// without a null check, so sound_init must have run first.
struct _sound_private
{
	emu_timer *    update_timer;
	// Keeps the speed stepping even across updates. At speed 150 with 4 samples the positions are
	// 0, 150 and 300; the next, 450, is 50 past the end, so the following update starts at 50.
	int32_t        mixer_position;    // hundredths of a sample, carried between updates
	uint32_t       mix_capacity;      // samples in left_buffer and right_buffer
	uint32_t       final_capacity;    // frames in final_buffer
	int16_t *      final_buffer;      // interleaved left, right
	int32_t *      left_buffer;
	int32_t *      right_buffer;
	// A mask of the MUTE_ bits; it acts on the OS output's attenuation and does not change the
	// mix.
	uint8_t        muted;
	int32_t        attenuation;
	// Can be switched during the run, unlike nosound, which sound_init sets once from the options.
	// Either one can stop the mixing.
	uint8_t        enabled;
	uint8_t        nosound;
	wav_recorder * wav;
};

namespace {

// Several inputs are summed in 32 bits and can leave the 16-bit range. A plain cast would turn
// 40000 into -25536, a loud click; here it becomes 32767.
int16_t clamp16(int32_t value)
{
	return int16_t((value < -32768) ? -32768 : (value > 32767) ? 32767 : value);
}

/* ----- sound devices ----- */

int64_t chip_info_int(const device_config *device, sound_type type, uint32_t state)
{
	deviceinfo info;
	// Stays the answer when the device has no sound type.
	info.i = 0;
	if (type != nullptr)
		(*type)(device, state, &info);
	return info.i;
}

// The output table follows the chip's state at an 8-byte boundary.
uint32_t output_table_offset(const device_config *device)
{
	// Adding 7 and clearing the low three bits rounds up: 20 bytes give 24, and 24 stays 24. The
	// table holds pointers and needs this alignment.
	return (uint32_t(chip_info_int(device, sound_get_type(device), DEVICE_INFO_TOKEN_BYTES)) + 7) & ~7u;
}

// The offset must be the one sound_device_get_info uses for DEVICE_INFO_TOKEN_BYTES, otherwise the
// table would not lie within the room reserved for it.
sound_output_table *output_table(running_device *device)
{
	return reinterpret_cast<sound_output_table *>(static_cast<uint8_t *>(device->token) + output_table_offset(device->baseconfig));
}

// Runs the chip's own start routine, then lists the outputs of the streams it made. The table can
// only be filled afterwards, as the streams are looked up by device.
void sound_device_start(running_device *device)
{
	running_machine *machine = device->machine;
	const device_config *config = device->baseconfig;
	const sound_type type = sound_get_type(config);
	deviceinfo info;
	info.f = nullptr;
	if (type != nullptr)
		(*type)(config, DEVICE_INFO_START, &info);
	const device_start_func chip_start = reinterpret_cast<device_start_func>(info.f);

	// The count of saved-state entries is compared before and after the chip's start; a difference
	// shows that the chip registered something.
	const int entries = state_save_get_reg_count(machine);
	if (chip_start != nullptr)
		(*chip_start)(device);
	const bool registered = state_save_get_reg_count(machine) != entries;

	sound_output_table *table = output_table(device);
	table->count = 0;
	for (int n = 0; n < MAX_OUTPUTS; n++)
	{
		// Streams are numbered from 0 without gaps, so the first null ends the search.
		sound_stream *stream = stream_nth_of_device(device, n);
		if (stream == nullptr)
			break;
		for (int o = 0; o < stream_output_count(stream) && table->count < MAX_OUTPUTS; o++)
		{
			table->entry[table->count].stream = stream;
			table->entry[table->count].output = o;
			table->count++;
		}
	}

	// A chip without saved state is only logged, unless the system claims save support. Then the
	// run ends, since a loaded state would leave this chip out.
	if (!registered)
	{
		logerror("Sound chip '%s' did not register any state to save!\n", dynstr_text(&device->tag));
		if (machine->gamedrv->flags & GAME_SUPPORTS_SAVE)
			fatal_error("Sound chip '%s' did not register any state to save!", dynstr_text(&device->tag));
	}
}

void free_routes(sound_config *config)
{
	while (config->routelist != nullptr)
	{
		sound_route *route = config->routelist;
		// The next pointer is read before the route is freed. The list ends up null, so a second
		// call does nothing.
		config->routelist = route->next;
		global_pool_free_object(route);
	}
}

// Reads one route from the configuration tokens. The entry token itself is at tokens[-1], and the
// return value tells the caller where the next entry begins.
const machine_config_token *sound_device_custom_config(const device_config *device, uint32_t entrytype,
                                                       const machine_config_token *tokens)
{
	sound_config *config = static_cast<sound_config *>(device->inline_config);
	switch (entrytype)
	{
		case MACHINE_TOKEN_DEVICE_CUSTOM:
		{
			// Appending at the tail keeps the routes in the order of their declaration. sound_init
			// numbers the speaker inputs in that order, and saved volumes refer to those numbers.
			sound_route **tail = &config->routelist;
			while (*tail != nullptr)
				tail = &(*tail)->next;
			sound_route *route = resource_pool_alloc_clear<sound_route>(&global_resource_pool, __FILE__, __LINE__);
			// The output and input numbers are packed into the entry token; the gain and the
			// target follow as two separate tokens.
			route->output = int32_t(token_get_field(tokens[-1], 8, 12));
			route->input = int32_t(token_get_field(tokens[-1], 20, 12));
			// The gain is fixed point: a low word equal to SOUND_ROUTE_GAIN_ONE gives 1.0.
			route->gain = float(token_low32(tokens[0]) / SOUND_ROUTE_GAIN_ONE);
			// Only the pointer is kept, so the token's string must live as long as the route.
			route->target = tokens[1].stringptr;
			*tail = route;
			return tokens + 2;
		}

		case MACHINE_TOKEN_DEVICE_CUSTOM_LAST:
			// Routes come from the global pool and do not go away with a machine, so they are
			// freed here with the configuration.
			if (config != nullptr)
				free_routes(config);
			return tokens;
	}
	return tokens;
}

/* ----- speaker outputs ----- */

void speaker_output_start(running_device *device)
{
	// Fills in only what is known at this point. sound_init adds the counts and the mixer stream
	// later, and uses the tag set here in its messages.
	speaker_info *info = static_cast<speaker_info *>(device->token);
	info->config = static_cast<const speaker_config *>(device->baseconfig->inline_config);
	info->tag = dynstr_text(&device->tag);
}

void speaker_output_stop(running_device *) {}

// Sums all inputs into the one output. No gain is applied here, as gains are set on the stream's
// inputs, and no clamping is done, as sound_update does that last. At least one input is needed;
// sound_init makes no mixer stream without one.
void speaker_output_mix(running_device *, void *param, stream_sample_t **inputs, stream_sample_t **outputs, int samples)
{
	const speaker_info *info = static_cast<const speaker_info *>(param);
	const int count = stream_input_count(info->mixer_stream);
	stream_sample_t *out = outputs[0];
	// Copying the first input saves clearing the output before the additions.
	std::memcpy(out, inputs[0], size_t(samples) * sizeof(*out));
	for (int i = 1; i < count; i++)
	{
		const stream_sample_t *in = inputs[i];
		for (int s = 0; s < samples; s++)
			out[s] += in[s];
	}
}

// Called after a state load, once for each mixer stream, with the stream as its parameter; it sets
// the stream to this machine's sample rate.
void speaker_output_postload(running_machine *machine, void *param)
{
	stream_set_sample_rate(static_cast<sound_stream *>(param), machine->sample_rate);
}

/* ----- walking the devices ----- */

template<class F>
void for_each_device_of_type(running_machine *machine, device_type type, F f)
{
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (device->type == type)
			f(device);
}

// The speaker output holding a global input number, and its local number.
speaker_info *find_input(running_machine *machine, int index, int *local)
{
	if (index < 0)
		return nullptr;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (device->type == SPEAKER_OUTPUT)
		{
			speaker_info *info = static_cast<speaker_info *>(device->token);
			// Global numbers run through the speakers in device order. With 3 and 2 inputs, index
			// 4 is not below 3, becomes 1, and is input 1 of the second speaker. When no speaker
			// holds the index, local stays unset.
			if (index < info->input_count)
			{
				*local = index;
				return info;
			}
			index -= info->input_count;
		}
	return nullptr;
}

// An unknown target ends the run with a fatal error, so callers use the result without a null
// check.
running_device *route_target(running_machine *machine, const sound_route *route)
{
	running_device *target = machine_find_device(machine, route->target);
	if (target == nullptr)
		fatal_error("Sound route \"%s\" not found!\n", route->target);
	return target;
}

char *input_name(running_machine *machine, const speaker_info *speaker, running_device *chip, int output, int outputs)
{
	char text[256];
	int length = std::snprintf(text, sizeof(text), "Speaker '%s': %s '%s'", speaker->tag, running_device_name(chip),
	                           dynstr_text(&chip->tag));
	// The channel number is added only for chips with more than one output, and only when the
	// first part fitted. Longer names are cut to the buffer.
	if (outputs > 1 && length >= 0 && size_t(length) < sizeof(text))
		std::snprintf(text + length, sizeof(text) - size_t(length), " Ch.%d", output);
	const size_t bytes = std::strlen(text) + 1;
	// Allocated from the machine's pool, so nobody frees the name separately.
	char *name = reinterpret_cast<char *>(resource_pool_alloc_array<uint8_t>(machine, uint32_t(bytes), __FILE__, __LINE__));
	std::memcpy(name, text, bytes);
	return name;
}

/* ----- mute, reset, pause, exit ----- */

void apply_attenuation(running_machine *machine)
{
	const _sound_private *global = machine->sound_data;
	// The chosen attenuation is left alone while muted, so clearing the last mute bit brings it
	// back.
	win_sound_set_attenuation(global->muted ? ATTENUATION_SILENT : global->attenuation);
}

void sound_reset(running_machine *machine)
{
	for_each_device_of_type(machine, SOUND, [](running_device *device) { device_call_reset(device); });
}

void sound_pause(running_machine *machine, int pause)
{
	_sound_private *global = machine->sound_data;
	if (pause)
		global->muted |= MUTE_PAUSE;
	else
		global->muted &= ~MUTE_PAUSE;
	apply_attenuation(machine);
}

void sound_exit(running_machine *machine)
{
	_sound_private *global = machine->sound_data;
	// The last argument marks this as an end-of-run failure, so a run that would have returned 0
	// returns 3.
	if (global->wav != nullptr && !wav_recorder_close(global->wav))
		machine_report_write_error(machine, options_get_string(get_core_options(), "wavwrite"), "write error", 1);
	// Cleared even after a failed close, so the recorder is not closed twice.
	global->wav = nullptr;
}

} // anonymous namespace

/* ----- device types ----- */

void sound_device_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	const sound_type type = (device != nullptr) ? sound_get_type(device) : nullptr;
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:
			// The chip's state, rounded up, plus a table of full size, however few outputs the
			// chip has.
			info->i = output_table_offset(device) + sizeof(sound_output_table);
			break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(sound_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_SOUND_CHIP; break;
		// The chip's own start routine is not returned here; sound_device_start asks the type for
		// it and calls it.
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(sound_device_start); break;
		case DEVICE_INFO_CUSTOM_CONFIG:       info->f = reinterpret_cast<genf>(sound_device_custom_config); break;

		case DEVICE_INFO_NAME:
			if (type == nullptr)
				std::strcpy(info->s, "sound");
			else
				(*type)(device, state, info);
			break;

		default:
			// Anything not answered above is the chip type's business. Without a type, info stays
			// as the caller set it.
			if (type != nullptr)
				(*type)(device, state, info);
			break;
	}
}

void speaker_device_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(speaker_info); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(speaker_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_SPEAKER; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(speaker_output_start); break;
		case DEVICE_INFO_STOP:                info->f = reinterpret_cast<genf>(speaker_output_stop); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Speaker"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Sound"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/sound.cpp"); break;
	}
}

// Registers each item under the device's name, tag and index, so that two chips of one type do not
// clash. A chip should call this from its start routine, where sound_device_start looks for new
// entries.
void sound_register_state(running_device *device, uint32_t index, const sound_state_item *items, int count)
{
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	for (int i = 0; i < count; i++)
		state_register_entry(device->machine, module, tag, index, items[i].name, items[i].data, items[i].size, items[i].count,
		                     __FILE__, __LINE__);
}

/* ----- start-up ----- */

void sound_init(running_machine *machine)
{
	options_set *options = get_core_options();
	_sound_private *global = resource_pool_alloc_clear<_sound_private>(machine, __FILE__, __LINE__);
	machine->sound_data = global;

	global->nosound = (options != nullptr && !options_get_bool(options, "sound")) ? 1 : 0;
	// The forced rate must be set before the lines below, as the buffers, the mixer streams and
	// the WAV file all take their rate from the machine.
	if (global->nosound)
		machine->sample_rate = 11025;
	const uint32_t rate = (machine->sample_rate > 0) ? uint32_t(machine->sample_rate) : 1;

	// One second of each channel; the final buffer holds what one update can
	// produce at the slowest speed (1 %): a hundred frames per sample.
	global->mix_capacity = rate;
	global->left_buffer = resource_pool_alloc_array_clear<int32_t>(machine, rate, __FILE__, __LINE__);
	global->right_buffer = resource_pool_alloc_array_clear<int32_t>(machine, rate, __FILE__, __LINE__);
	// At 48000 Hz one update is 960 samples; one more is added for rounding, and 961 * 100 gives
	// 96100 frames of two values each.
	global->final_capacity = ((rate + UPDATES_PER_SECOND - 1) / UPDATES_PER_SECOND + 1) * 100;
	global->final_buffer = resource_pool_alloc_array_clear<int16_t>(machine, global->final_capacity * 2, __FILE__, __LINE__);

	const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / UPDATES_PER_SECOND);
	global->update_timer = timer_alloc(machine, sound_update, nullptr, __FILE__, __LINE__, "sound_update");
	timer_arm(global->update_timer, period, 0, period);
	timer_set_shortest_period(global->update_timer, period);

	// Count the inputs of every speaker output.
	for_each_device_of_type(machine, SOUND, [machine](running_device *device) {
		const sound_config *config = static_cast<const sound_config *>(device->baseconfig->inline_config);
		const int outputs = stream_device_output_count(device);
		for (const sound_route *route = config->routelist; route != nullptr; route = route->next)
		{
			running_device *target = route_target(machine, route);
			// ALL_OUTPUTS takes one speaker input for each output of the chip, any other route
			// takes one. Routes to other chips need none, as they use that chip's own inputs.
			if (target->type == SPEAKER_OUTPUT)
				static_cast<speaker_info *>(target->token)->input_count += (route->output == ALL_OUTPUTS) ? outputs : 1;
		}
	});

	// A mixer stream for each speaker output that has inputs.
	for_each_device_of_type(machine, SPEAKER_OUTPUT, [machine](running_device *device) {
		speaker_info *info = static_cast<speaker_info *>(device->token);
		// mixer_stream stays null here, which is how sound_update knows to pass over this speaker.
		if (info->input_count == 0)
		{
			logerror("Warning: speaker \"%s\" has no inputs\n", info->tag);
			return;
		}
		info->mixer_stream = stream_create(device, info->input_count, 1, machine->sample_rate, info, speaker_output_mix);
		state_register_postload_callback(machine, speaker_output_postload, info->mixer_stream);
		info->inputs = resource_pool_alloc_array_clear<speaker_input>(machine, uint32_t(info->input_count), __FILE__, __LINE__);
		// From here on this counts connected inputs. The loop below must visit devices and routes
		// as the counting loop did, so that the entries suffice.
		info->input_count = 0;
	});

	// Connect the routes.
	for_each_device_of_type(machine, SOUND, [machine](running_device *device) {
		const sound_config *config = static_cast<const sound_config *>(device->baseconfig->inline_config);
		const int outputs = stream_device_output_count(device);
		for (const sound_route *route = config->routelist; route != nullptr; route = route->next)
		{
			running_device *target = route_target(machine, route);
			// Only used when the target is another chip. Each matching output then takes the next
			// input: ALL_OUTPUTS on a chip with 2 outputs, starting at input 3, connects 0 to 3
			// and 1 to 4.
			int inputnum = route->input;
			for (int output = 0; output < outputs; output++)
			{
				if (route->output != output && route->output != ALL_OUTPUTS)
					continue;
				sound_stream *stream;
				int streamoutput;
				if (target->type == SPEAKER_OUTPUT)
				{
					speaker_info *speaker = static_cast<speaker_info *>(target->token);
					// The entry is kept only if the output is found, as input_count moves on only
					// then; otherwise the next route writes over it.
					speaker_input *input = &speaker->inputs[speaker->input_count];
					input->volume = input->default_volume = route->gain;
					input->name = input_name(machine, speaker, device, output, outputs);
					if (stream_find_output_of_device(device, output, &stream, &streamoutput))
					{
						stream_set_input(speaker->mixer_stream, speaker->input_count, stream, streamoutput, route->gain);
						speaker->input_count++;
					}
				}
				else
				{
					sound_stream *inputstream;
					int streaminput;
					if (stream_find_input_of_device(target, inputnum, &inputstream, &streaminput) &&
					    stream_find_output_of_device(device, output, &stream, &streamoutput))
						stream_set_input(inputstream, streaminput, stream, streamoutput, route->gain);
					inputnum++;
				}
			}
		}
	});

	const char *wavfile = (options != nullptr) ? options_get_string(options, "wavwrite") : nullptr;
	// with the sound off the recording is the silent mix at the forced rate
	if (wavfile != nullptr && wavfile[0] != 0)
	{
		global->wav = wav_recorder_open(wavfile, machine->sample_rate, 2);
		// A recording that cannot be opened does not stop the run; the failure is noted and wav
		// stays null.
		if (global->wav == nullptr)
		{
			channel_printf_warning("Unable to create WAV file %s; sound is not recorded\n", wavfile);
			machine->voxa_data->output_failed = 1;
		}
	}

	global->enabled = 1;
	// Must come before sound_set_attenuation, which applies the mute bits at once.
	global->muted = 0;
	sound_set_attenuation(machine, (options != nullptr) ? options_get_int(options, "volume") : 0);

	config_register_section(machine, "mixer", sound_config_load, sound_config_save);
	add_pause_callback(machine, sound_pause);
	add_reset_callback(machine, sound_reset);
	add_exit_callback(machine, sound_exit);
}

/* ----- mixing ----- */

void sound_update(running_machine *machine, void *, int32_t)
{
	_sound_private *global = machine->sound_data;
	// With mixing off the streams are still read and silence is sent on, so the OS output and the
	// recordings keep their timing.
	const bool mixing = global->enabled && !global->nosound;

	// -1 means that no speaker has set the length yet. The first one with a mixer stream does so,
	// and clears that much of both channels.
	int32_t samples = -1;
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
	{
		if (device->type != SPEAKER_OUTPUT)
			continue;
		const speaker_info *info = static_cast<const speaker_info *>(device->token);
		if (info->mixer_stream == nullptr)
			continue;

		int available;
		// Comes before the test of mixing, so that output is also taken from the stream while the
		// sound is off.
		const stream_sample_t *stream_buf = stream_take_new_output(info->mixer_stream, 0, &available);
		if (samples < 0)
		{
			// Limits the length to between 0 and the size of the channel buffers, as everything
			// below writes up to samples.
			samples = (available < 0) ? 0 : (uint32_t(available) > global->mix_capacity) ? int32_t(global->mix_capacity) : available;
			std::memset(global->left_buffer, 0, size_t(samples) * sizeof(int32_t));
			std::memset(global->right_buffer, 0, size_t(samples) * sizeof(int32_t));
		}
		if (!mixing)
			continue;
		// A stream with fewer samples leaves the rest of its part silent; one with more is cut.
		const int count = (available < samples) ? available : samples;
		// Only the sign counts: below 0 goes left, above 0 right, and 0 to both at full level.
		// There is no gradual panning.
		const float x = info->config->x;
		if (x <= 0)
			for (int s = 0; s < count; s++)
				global->left_buffer[s] += stream_buf[s];
		if (x >= 0)
			for (int s = 0; s < count; s++)
				global->right_buffer[s] += stream_buf[s];
	}

	// Step through the mix at the emulation speed, in hundredths of a sample.
	if (samples > 0)
	{
		int speed = video_get_speed_factor();
		if (speed <= 0)
			speed = 100;
		const int32_t limit = samples * 100;
		uint32_t frames = 0;
		int32_t position = global->mixer_position;
		int16_t *out = global->final_buffer;
		// The shortcut needs a zero carry. Setting position to the limit makes the loop below do
		// nothing and leaves the carry at 0.
		if (speed == 100 && position == 0)
		{
			// every sample once
			for (; frames < uint32_t(samples); frames++)
			{
				out[frames * 2] = clamp16(global->left_buffer[frames]);
				out[frames * 2 + 1] = clamp16(global->right_buffer[frames]);
			}
			position = limit;
		}
		// Higher speeds skip samples and lower ones repeat them: at 50 the positions 0, 50, 100,
		// 150 give the samples 0, 0, 1, 1.
		for (; position < limit && frames < global->final_capacity; position += speed, frames++)
		{
			const int32_t index = position / 100;
			out[frames * 2] = clamp16(global->left_buffer[index]);
			out[frames * 2 + 1] = clamp16(global->right_buffer[index]);
		}
		// Position is below the limit only when final_buffer filled up; the rest of the mix is
		// then dropped and the next update starts afresh.
		global->mixer_position = (position < limit) ? 0 : position - limit;

		// There may be no frame at all. At speed 1000 a single sample leaves a carry of 900, and
		// the next one-sample update only lowers it to 800.
		if (frames > 0)
		{
			// The mute bits are not looked at here, so muting or pausing does not silence the AVI
			// and WAV data.
			win_sound_push_samples(machine, global->final_buffer, int(frames));
			video_avi_add_sound(machine, global->final_buffer, int(frames));
			// This count is in single values, two for each frame, unlike the two calls above.
			wav_recorder_add_16(global->wav, global->final_buffer, int(frames * 2));
		}
	}

	streams_update(machine);
}

/* ----- volume and mute ----- */

void sound_mute(running_machine *machine, int mute)
{
	_sound_private *global = machine->sound_data;
	// Allows a call before sound_init has set up the sound data.
	if (global == nullptr)
		return;
	if (mute)
		global->muted |= MUTE_USER;
	else
		global->muted &= ~MUTE_USER;
	apply_attenuation(machine);
}

void sound_set_attenuation(running_machine *machine, int attenuation)
{
	// A value set while muted is stored and takes effect when the last mute bit is cleared.
	machine->sound_data->attenuation = attenuation;
	apply_attenuation(machine);
}

int sound_get_attenuation(running_machine *machine)
{
	return machine->sound_data->attenuation;
}

void sound_global_enable(running_machine *machine, int enable)
{
	// Takes effect at the next update. Unlike muting, it makes the mix itself silent, and so the
	// recordings too.
	machine->sound_data->enabled = enable ? 1 : 0;
}

void sound_set_output_gain(running_device *device, int output, float gain)
{
	sound_stream *stream;
	int streamoutput;
	// The device-wide output number is turned into a stream and its local output; a number the
	// device does not have is ignored.
	if (stream_find_output_of_device(device, output, &stream, &streamoutput))
		stream_set_output_gain(stream, streamoutput, gain);
}

/* ----- speaker inputs ----- */

int sound_input_count(running_machine *machine)
{
	int count = 0;
	for_each_device_of_type(machine, SPEAKER_OUTPUT, [&count](running_device *device) {
		count += static_cast<const speaker_info *>(device->token)->input_count;
	});
	return count;
}

float sound_input_get_volume(running_machine *machine, int index)
{
	int local;
	const speaker_info *info = find_input(machine, index, &local);
	// An unknown index gives 0, which looks the same as an input turned down to 0.
	// sound_config_save relies on getting the same value from both getters there.
	return (info != nullptr) ? info->inputs[local].volume : 0.0f;
}

float sound_input_get_default_volume(running_machine *machine, int index)
{
	int local;
	const speaker_info *info = find_input(machine, index, &local);
	return (info != nullptr) ? info->inputs[local].default_volume : 0.0f;
}

const char *sound_input_get_name(running_machine *machine, int index)
{
	int local;
	const speaker_info *info = find_input(machine, index, &local);
	return (info != nullptr) ? info->inputs[local].name : nullptr;
}

void sound_input_set_volume(running_machine *machine, int index, float volume)
{
	int local;
	speaker_info *info = find_input(machine, index, &local);
	if (info == nullptr)
		return;
	info->inputs[local].volume = volume;
	// The local number is the same in the inputs array and in the mixer stream, because sound_init
	// connects both under one index.
	stream_set_input_gain(info->mixer_stream, local, volume);
}

/* ----- the "mixer" configuration section ----- */

void sound_config_load(running_machine *machine, int config_type, xml_data_node *parentnode)
{
	if (config_type != CONFIG_TYPE_GAME || parentnode == nullptr)
		return;
	for (xml_data_node *channel = xml_find_sibling(parentnode->child, "channel"); channel != nullptr;
	     channel = xml_find_sibling(channel->next, "channel"))
	{
		const int index = xml_attribute_int(channel, "index", -1);
		// -1000 stands for a missing attribute; a missing defvol then fails the comparison below,
		// and a missing newvol is tested for.
		const float defvol = xml_attribute_float(channel, "defvol", -1000.0f);
		const float newvol = xml_attribute_float(channel, "newvol", -1000.0f);
		if (index < 0 || index >= MAX_CONFIG_CHANNELS)
			continue;
		// A saved volume counts only while the route's gain is still the one it was saved with:
		// defvol 0.5 is ignored once the route has 0.8. The tolerance allows for the float's trip
		// through text.
		if (std::fabs(defvol - sound_input_get_default_volume(machine, index)) < 1e-6f && newvol != -1000.0f)
			sound_input_set_volume(machine, index, newvol);
	}
}

void sound_config_save(running_machine *machine, int config_type, xml_data_node *parentnode)
{
	if (config_type != CONFIG_TYPE_GAME || parentnode == nullptr)
		return;
	for (int index = 0; index < MAX_CONFIG_CHANNELS; index++)
	{
		const float defvol = sound_input_get_default_volume(machine, index);
		const float newvol = sound_input_get_volume(machine, index);
		// Inputs at their default are not written, so setting one back drops its entry. Indexes
		// past the last input read 0 twice and are skipped here too.
		if (defvol == newvol)
			continue;
		xml_data_node *channel = xml_add_child(parentnode, "channel", nullptr);
		if (channel == nullptr)
			continue;
		xml_set_attribute_int(channel, "index", index);
		// Written so that sound_config_load can tell whether the route has changed since.
		xml_set_attribute_float(channel, "defvol", defvol);
		xml_set_attribute_float(channel, "newvol", newvol);
	}
}
