// s14001a.cpp - the S14001A speech synthesiser.
#include "emu/sound/s14001a.h"

#include "emu/machine.h"
#include "emu/streams.h"

#include <cstring>

namespace {

// The change of the DAC for a new code n after the previous code o.
constexpr int8_t delta_table[4][4] = {
	{ -3, -3, -1, -1 },
	{ -1, -1, 0, 0 },
	{ 0, 0, 1, 1 },
	{ 1, 1, 3, 3 },
};

// FORWARD_1 to FORWARD_4 play the four codes of a byte from the top bits down, BACKWARD_1 to
// BACKWARD_4 from the bottom bits up. WORD_END has no case of its own in step(): it takes the
// default and becomes IDLE one step later.
enum : uint8_t
{
	IDLE = 0, LOOKUP_HIGH = 1, LOOKUP_LOW = 2, FRAGMENT = 3, PARAMETERS = 4,
	FORWARD_1 = 5, FORWARD_2 = 6, FORWARD_3 = 7, FORWARD_4 = 8,
	BACKWARD_1 = 9, BACKWARD_2 = 10, BACKWARD_3 = 11, BACKWARD_4 = 12, WORD_END = 13
};

struct s14001a_state
{
	sound_stream *  stream;
	uint8_t         word_input;
	uint8_t         latched_word;
	uint16_t        list_address;
	uint16_t        fragment_address;
	uint8_t         play_params;
	uint8_t         fragment_offset;
	uint8_t         length_counter;
	uint8_t         repeat_counter;
	uint8_t         output_counter;
	uint8_t         machine_state;
	uint8_t         next_state;
	uint8_t         last_state;
	uint8_t         start_line;
	uint8_t         odd_step;
	uint8_t         global_silence;
	uint8_t         old_delta;
	uint8_t         dac_output;
	uint8_t         output_level;
	const uint8_t * rom;
	uint32_t        rom_length;
	uint8_t         volume;
};

s14001a_state *get_safe_token(running_device *device)
{
	return static_cast<s14001a_state *>(device->token);
}

// The 32-bit address lets a fragment address plus its offset be compared with the ROM length
// without wrapping at 64K.
uint8_t rom_byte(const s14001a_state *chip, uint32_t address)
{
	return (address < chip->rom_length) ? chip->rom[address] : 0;
}

// The row is the new code and the column the one before it: code 3 after code 2 adds 3, taking the
// DAC from 7 to 10. The code must be 0 to 3; step() cuts the sum to four bits afterwards.
void forward(s14001a_state *chip, int code)
{
	chip->dac_output = uint8_t(chip->dac_output + delta_table[code][chip->old_delta & 3]);
	chip->old_delta = uint8_t(code);
}

// Undoes forward() while the codes are read in reverse. The code held is now the later one, so it
// picks the row: where forward() added table[3][2] = 3 going from 2 to 3, this subtracts the same
// 3 with 3 held and 2 read.
void backward(s14001a_state *chip, int code)
{
	chip->dac_output = uint8_t(chip->dac_output - delta_table[chip->old_delta & 3][code]);
	chip->old_delta = uint8_t(code);
}

// List entries are two bytes. The parameters are still those of the phoneme just finished, so its
// own bit 7 decides whether another follows.
void phoneme_end(s14001a_state *chip)
{
	chip->list_address = uint16_t(chip->list_address + 2);
	chip->next_state = (chip->play_params & 0x80) ? WORD_END : FRAGMENT;
}

// Runs after the 8 bytes of a quarter. Both counters count up to their limit, so a higher start
// means a shorter sound: repeat bits of 3 start at 6 and give 2 quarters per length step, bits of
// 0 give 8.
void quarter_end(s14001a_state *chip)
{
	const uint8_t repeat_start = uint8_t((chip->play_params << 1) & 6);
	chip->repeat_counter++;
	chip->output_counter++;
	if (chip->play_params & 0x40)
	{
		// mirrored: forwards then backwards; the next fragment only after
		// an odd length step
		if (chip->repeat_counter == 8)
		{
			chip->repeat_counter = repeat_start;
			// Tested before the increment. The length counter starts even, so a fragment serves
			// two length steps before the address moves on.
			if (chip->length_counter & 1)
				chip->fragment_address = uint16_t(chip->fragment_address + 8);
			if (++chip->length_counter == 16)
			{
				phoneme_end(chip);
				return;
			}
		}
		// Bit 0 of the output counter gives the direction; step() mutes on bit 1. Four quarters
		// thus run forwards, backwards, then both again in silence. A length step has an even
		// number of quarters, so a new fragment starts forwards.
		if (chip->output_counter & 1)
		{
			chip->fragment_offset = 7;
			chip->next_state = BACKWARD_1;
		}
		else
		{
			chip->fragment_offset = 0;
			chip->next_state = FORWARD_1;
		}
		return;
	}
	if (chip->repeat_counter == 8)
	{
		chip->repeat_counter = repeat_start;
		if (++chip->length_counter == 16)
		{
			phoneme_end(chip);
			return;
		}
	}
	// Unmirrored, the address moves on after each quarter, repeats included; the repeat counter
	// then only stretches the length.
	chip->fragment_address = uint16_t(chip->fragment_address + 8);
	chip->fragment_offset = 0;
	chip->next_state = FORWARD_1;
}

// The level is taken before the state runs, so the output trails the DAC by one step. While muted
// the states still advance, but DAC and old code are put back to the rest values 7 and 2 on each
// step.
void step(s14001a_state *chip)
{
	if (chip->global_silence || ((chip->output_counter & 2) && (chip->play_params & 0x40)))
	{
		chip->dac_output = 7;
		chip->old_delta = 2;
		chip->output_level = 7;
	}
	else
		chip->output_level = chip->dac_output;

	const uint8_t b = rom_byte(chip, uint32_t(chip->fragment_address) + chip->fragment_offset);
	switch (chip->machine_state)
	{
		default:
			chip->next_state = IDLE;
			break;

		case LOOKUP_HIGH:
			chip->list_address = uint16_t(rom_byte(chip, 2u * chip->latched_word) << 4);
			// Holds here while the start line is high, reading the address again each step, so the
			// word latched by the falling write is the one spoken.
			chip->next_state = chip->start_line ? LOOKUP_HIGH : LOOKUP_LOW;
			break;

		case LOOKUP_LOW:
			// LOOKUP_HIGH left the low four bits clear for this: bytes 0x12 and 0x34 give 0x120,
			// then 0x123.
			chip->list_address |= rom_byte(chip, 2u * chip->latched_word + 1) >> 4;
			chip->next_state = FRAGMENT;
			break;

		case FRAGMENT:
			chip->fragment_address = uint16_t(rom_byte(chip, chip->list_address) << 4);
			chip->next_state = PARAMETERS;
			break;

		// Example: 0x4d is mirrored and audible, with repeat start 2 and length start 6, hence 10
		// length steps of 6 quarters.
		case PARAMETERS:
		{
			const uint8_t p = rom_byte(chip, uint32_t(chip->list_address) + 1);
			chip->play_params = p;
			chip->output_counter = 0;
			chip->fragment_offset = 0;
			chip->old_delta = 2;
			chip->global_silence = (p >> 5) & 1;
			chip->repeat_counter = uint8_t((p << 1) & 6);
			chip->length_counter = uint8_t((p & 0x1c) >> 1);
			chip->dac_output = 7;
			chip->next_state = FORWARD_1;
			break;
		}

		case FORWARD_1: forward(chip, b >> 6); chip->next_state = FORWARD_2; break;
		case FORWARD_2: forward(chip, (b >> 4) & 3); chip->next_state = FORWARD_3; break;
		case FORWARD_3: forward(chip, (b >> 2) & 3); chip->next_state = FORWARD_4; break;
		case FORWARD_4:
			forward(chip, b & 3);
			chip->next_state = FORWARD_1;
			if (++chip->fragment_offset == 8)
				quarter_end(chip);
			break;

		case BACKWARD_1:
			// At the turn the byte's low code is the one FORWARD_4 has just played. It is loaded
			// without moving the DAC; subtracting here would put the way back out of step with the
			// way out.
			if (chip->last_state == FORWARD_4)
				chip->old_delta = b & 3;
			else
				backward(chip, b & 3);
			chip->next_state = BACKWARD_2;
			break;
		case BACKWARD_2: backward(chip, (b >> 2) & 3); chip->next_state = BACKWARD_3; break;
		case BACKWARD_3: backward(chip, (b >> 4) & 3); chip->next_state = BACKWARD_4; break;
		case BACKWARD_4:
			backward(chip, b >> 6);
			chip->next_state = BACKWARD_1;
			// On byte 0 the offset wraps to 255; quarter_end() or the next PARAMETERS sets it
			// again before a code is played from it.
			if (chip->fragment_offset-- == 0)
				quarter_end(chip);
			break;
	}
	chip->dac_output &= 0x0f;
	chip->last_state = chip->machine_state;
	chip->machine_state = chip->next_state;
}

void s14001a_stream_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	s14001a_state *chip = static_cast<s14001a_state *>(param);
	stream_sample_t *out = outputs[0];
	for (int i = 0; i < samples; i++)
	{
		// Kept in the chip's state, so the step on every second sample carries on across calls of
		// any length.
		chip->odd_step ^= 1;
		if (chip->odd_step)
			step(chip);
		out[i] = (int32_t(chip->output_level) - 8) * 1024 * chip->volume;
	}
}

void s14001a_start(running_device *device)
{
	s14001a_state *chip = get_safe_token(device);
	// Keeps the level at 7 until a first phoneme's parameters set the flag anew.
	chip->global_silence = 1;
	chip->old_delta = 2;
	chip->dac_output = 7;
	if (device->region == nullptr)
		fatal_error("S14001A '%s' has no speech ROM region\n", dynstr_text(&device->tag));
	chip->rom = device->region->base;
	chip->rom_length = device->region->length;
	const int rate = (device->clock != 0) ? int(device->clock) : device->machine->sample_rate;
	chip->stream = stream_create(device, 0, 1, rate, chip, s14001a_stream_update);
}

} // anonymous namespace

// Changes nothing in a word being spoken: the number is taken over by s14001a_start_w().
void s14001a_word_w(running_device *device, int value)
{
	s14001a_state *chip = get_safe_token(device);
	stream_update(chip->stream);
	chip->word_input = uint8_t(value);
}

void s14001a_start_w(running_device *device, int level)
{
	s14001a_state *chip = get_safe_token(device);
	stream_update(chip->stream);
	chip->latched_word = chip->word_input;
	chip->start_line = (level == 1) ? 1 : 0;
	// A rising write restarts the chip even in the middle of a word. A falling one leaves the
	// state alone, as LOOKUP_HIGH moves on by itself.
	if (level == 1)
		chip->machine_state = LOOKUP_HIGH;
}

int s14001a_busy_r(running_device *device)
{
	s14001a_state *chip = get_safe_token(device);
	// The state machine advances only inside the stream callback, so the stream is brought up to
	// date before the state is read.
	stream_update(chip->stream);
	return (chip->machine_state != IDLE) ? 1 : 0;
}

void s14001a_set_volume(running_device *device, int volume)
{
	s14001a_state *chip = get_safe_token(device);
	stream_update(chip->stream);
	chip->volume = uint8_t(volume);
}

// Steps are counted in samples, so this changes the speed and pitch of the speech together.
void s14001a_set_clock(running_device *device, int clock)
{
	s14001a_state *chip = get_safe_token(device);
	stream_update(chip->stream);
	stream_set_sample_rate(chip->stream, clock);
}

void s14001a_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(s14001a_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(s14001a_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "S14001A"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "TSI S14001A"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.32"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/s14001a.cpp"); break;
	}
}
