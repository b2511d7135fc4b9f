// saa1099.cpp - the SAA1099 stereo sound generator.
#include "emu/sound/saa1099.h"

#include "emu/cpuintrf.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <array>
#include <cstring>

namespace {

// Channels 0-2 belong to noise and envelope generator 0, channels 3-5 to generator 1; ch / 3 and
// ch * 3 rely on this.
constexpr int CHANNELS = 6;
// One above the highest envelope level: the mix divides by 16, so 16 passes the amplitude whole,
// while a running envelope reaches 15/16 at most.
constexpr int ENVELOPE_OFF = 16;

// The counter loses freq per sample and gains the sample rate per edge, so edges come freq times a
// second without rounding drift. A write to frequency or octave reaches freq at the next edge,
// which lets the current half-wave finish at its old length.
struct saa1099_channel
{
	int32_t frequency;
	int32_t freq_enable;
	int32_t noise_enable;
	int32_t octave;
	int32_t amplitude[2];
	int32_t envelope[2];   // 0..15, or 16 with the envelope off
	double counter;
	double freq;           // edges per second; 0 until computed
	int32_t level;
};

struct saa1099_noise
{
	double counter;
	double freq;
	uint32_t level;        // shift register
};

// The pairs are indexed by generator. The env_enable, env_bits and env_clock fields hold the
// masked register bit, for example 0x80, so they are to be tested for nonzero and not compared
// with 1.
struct saa1099_state
{
	running_device *device;
	sound_stream *stream;
	int32_t noise_params[2];
	int32_t env_enable[2];
	int32_t env_reverse_right[2];
	int32_t env_mode[2];
	int32_t env_bits[2];
	int32_t env_clock[2];
	int32_t env_step[2];
	int32_t all_ch_enable;
	int32_t sync_state;
	int32_t selected_reg;
	saa1099_channel channels[CHANNELS];
	saa1099_noise noise[2];
	double sample_rate;
	log_once said;   // SAID_*: the warnings given; not saved
};

// The warnings, each given once: an unknown register's write (by
// register), an unknown register selected, the sync bit's chip reset.
enum
{
	// Takes 32 slots, one per register number, which is why the next warning starts at 32.
	SAID_UNKNOWN_OPERATION = 0,   // + register 0x00-0x1f
	SAID_UNKNOWN_REGISTER = 32,
	SAID_CHIP_RESET = 33,
};

// Six channels at 30719 sum to 184314, and the mix divides by 6, so the output stays within 16
// bits.
constexpr int32_t amplitude_lookup[16] = {
	0 * 32767 / 16,  1 * 32767 / 16,  2 * 32767 / 16,  3 * 32767 / 16,  4 * 32767 / 16,  5 * 32767 / 16,
	6 * 32767 / 16,  7 * 32767 / 16,  8 * 32767 / 16,  9 * 32767 / 16,  10 * 32767 / 16, 11 * 32767 / 16,
	12 * 32767 / 16, 13 * 32767 / 16, 14 * 32767 / 16, 15 * 32767 / 16,
};
static_assert(amplitude_lookup[1] == 2047 && amplitude_lookup[15] == 30719, "n x 2048 - 1");

// Eight modes of 64 steps: steps 0-31 play once, 32-63 repeat. Each
// quarter of 16 steps is flat, falling or rising.
enum quarter { ZERO, FULL, DOWN, UP };
constexpr quarter envelope_shape[8][4] = {
	{ ZERO, ZERO, ZERO, ZERO },   // zero
	{ FULL, FULL, FULL, FULL },   // maximum
	{ DOWN, ZERO, ZERO, ZERO },   // single decay
	{ DOWN, DOWN, DOWN, DOWN },   // repeated decay
	{ UP, DOWN, ZERO, ZERO },     // single triangle
	{ UP, DOWN, UP, DOWN },       // repeated triangle
	{ UP, ZERO, ZERO, ZERO },     // single attack
	{ UP, UP, UP, UP },           // repeated attack
};

// Built at compile time. Step 20 of mode 4 lies in quarter 1, which is falling, at position 4, and
// so gives 15 - 4 = 11.
constexpr std::array<std::array<uint8_t, 64>, 8> build_envelope()
{
	std::array<std::array<uint8_t, 64>, 8> table{};
	for (int mode = 0; mode < 8; mode++)
		for (int step = 0; step < 64; step++)
		{
			const int i = step & 15;
			const quarter q = envelope_shape[mode][step >> 4];
			table[size_t(mode)][size_t(step)] = uint8_t(q == ZERO ? 0 : q == FULL ? 15 : q == DOWN ? 15 - i : i);
		}
	return table;
}
constexpr std::array<std::array<uint8_t, 64>, 8> envelope = build_envelope();
static_assert(envelope[2][0] == 15 && envelope[2][15] == 0 && envelope[4][16] == 15 && envelope[5][63] == 0,
              "envelope shapes");

saa1099_state *get_safe_token(running_device *device)
{
	return static_cast<saa1099_state *>(device->token);
}

// Moves generator ch on by one step and hands the level to its three channels. Envelope levels are
// set nowhere else but by a state load, so a write to register 18 or 19, even one that turns the
// envelope off, is heard from the next clock. Step 31 goes to 32; step 63 goes to 0, and the kept
// bit 0x20 makes that 32 again.
void saa1099_envelope(saa1099_state *saa, int ch)
{
	saa1099_channel *channels = &saa->channels[ch * 3];
	if (!saa->env_enable[ch])
	{
		for (int i = 0; i < 3; i++)
			channels[i].envelope[0] = channels[i].envelope[1] = ENVELOPE_OFF;
		return;
	}
	// steps 0-31 once, then 32-63 over and over
	saa->env_step[ch] = ((saa->env_step[ch] + 1) & 0x3f) | (saa->env_step[ch] & 0x20);
	// The 3-bit resolution drops the lowest bit and leaves the even levels 0 to 14.
	const int mask = saa->env_bits[ch] ? 14 : 15;
	const int v = envelope[size_t(saa->env_mode[ch])][size_t(saa->env_step[ch])];
	for (int i = 0; i < 3; i++)
	{
		channels[i].envelope[0] = v & mask;
		// Inverted before masking, so the right side stays even too: v = 5 with 3-bit resolution
		// gives 4 on the left and 10 on the right.
		channels[i].envelope[1] = ((saa->env_reverse_right[ch] & 1) ? 15 - v : v) & mask;
	}
}

// The frequency is a byte, so the divisor lies between 256 and 511 and is never zero. The rates
// run from about 61 to 15625 edges a second; two edges make one wave, so the highest tone is
// 7812.5 Hz.
inline double edge_rate(const saa1099_channel &c)
{
	return double(31250 << c.octave) / double(511 - c.frequency);
}

void saa1099_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	saa1099_state *saa = static_cast<saa1099_state *>(param);
	// Returns before a counter moves, so tones, noise and internally clocked envelopes stand still
	// and resume where they were.
	if (!saa->all_ch_enable)
	{
		std::memset(outputs[0], 0, sizeof(stream_sample_t) * size_t(samples));
		std::memset(outputs[1], 0, sizeof(stream_sample_t) * size_t(samples));
		return;
	}
	for (int ch = 0; ch < 2; ch++)
		switch (saa->noise_params[ch])
		{
			case 0: saa->noise[ch].freq = 31250.0 * 2; break;
			case 1: saa->noise[ch].freq = 31250.0; break;
			case 2: saa->noise[ch].freq = 31250.0 / 2; break;
			// Value 3 follows the rate of channel 0 or 3 as it stands at the start of the call,
			// and keeps it for the whole block.
			default: saa->noise[ch].freq = saa->channels[ch * 3].freq; break;
		}

	for (int j = 0; j < samples; j++)
	{
		int output_l = 0, output_r = 0;
		for (int ch = 0; ch < CHANNELS; ch++)
		{
			saa1099_channel &c = saa->channels[ch];
			// Zero marks a rate not yet computed; without this the counter would never fall and
			// the channel would never reach its first edge.
			if (c.freq == 0.0)
				c.freq = edge_rate(c);
			c.counter -= c.freq;
			// A loop, since a low device clock can put more than one edge into a sample. At 8 MHz
			// the sample rate is 31250, twice the highest edge rate, and one pass is enough.
			while (c.counter < 0)
			{
				c.freq = edge_rate(c);
				c.counter += saa->sample_rate;
				c.level ^= 1;
				// Both edges of channel 1 clock envelope 0, and those of channel 4 envelope 1,
				// unless the external clock is chosen. Channel 0 or 3 has already been mixed for
				// this sample and takes the new level on the next.
				if (ch == 1 && saa->env_clock[0] == 0)
					saa1099_envelope(saa, 0);
				if (ch == 4 && saa->env_clock[1] == 0)
					saa1099_envelope(saa, 1);
			}
			// Noise pulls the output down at half the weight with which a tone pushes it up, so a
			// channel with both enabled gives four different levels.
			if (c.noise_enable && (saa->noise[ch / 3].level & 1))
			{
				output_l -= c.amplitude[0] * c.envelope[0] / 32;
				output_r -= c.amplitude[1] * c.envelope[1] / 32;
			}
			if (c.freq_enable && (c.level & 1))
			{
				output_l += c.amplitude[0] * c.envelope[0] / 16;
				output_r += c.amplitude[1] * c.envelope[1] / 16;
			}
		}
		// Moved on after the mixing, so a sample uses the noise bits left by the one before.
		for (saa1099_noise &n : saa->noise)
		{
			n.counter -= n.freq;
			while (n.counter < 0)
			{
				n.counter += saa->sample_rate;
				// Shifts in a 1 when bits 14 and 6 are equal. A register of zeros therefore starts
				// by itself: 0 becomes 1, then 3.
				if (((n.level & 0x4000) == 0) == ((n.level & 0x0040) == 0))
					n.level = (n.level << 1) | 1;
				else
					n.level <<= 1;
			}
		}
		outputs[0][j] = output_l / 6;
		outputs[1][j] = output_r / 6;
	}
}

// Sizes and counts are given by hand and must follow the field types: 4 for the 32-bit fields, 8
// for the doubles, a count of 2 for the pairs. The ranges below guard values that the update uses
// as table indexes, shift counts, divisors or loop counts.
void saa1099_register_state(running_device *device, saa1099_state *saa)
{
	running_machine *machine = device->machine;
	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	auto save = [&](uint32_t index, const char *item, void *field, uint32_t size, uint32_t count = 1) {
		state_register_entry(machine, name, tag, index, item, field, size, count, __FILE__, __LINE__);
	};
	save(0, "saa->noise_params", saa->noise_params, 4, 2);
	save(0, "saa->env_enable", saa->env_enable, 4, 2);
	save(0, "saa->env_reverse_right", saa->env_reverse_right, 4, 2);
	save(0, "saa->env_mode", saa->env_mode, 4, 2);
	save(0, "saa->env_bits", saa->env_bits, 4, 2);
	save(0, "saa->env_clock", saa->env_clock, 4, 2);
	save(0, "saa->env_step", saa->env_step, 4, 2);
	save(0, "saa->all_ch_enable", &saa->all_ch_enable, 4);
	save(0, "saa->sync_state", &saa->sync_state, 4);
	save(0, "saa->selected_reg", &saa->selected_reg, 4);
	for (uint32_t i = 0; i < CHANNELS; i++)
	{
		saa1099_channel &c = saa->channels[i];
		save(i, "saa->channels[i].frequency", &c.frequency, 4);
		save(i, "saa->channels[i].freq_enable", &c.freq_enable, 4);
		save(i, "saa->channels[i].noise_enable", &c.noise_enable, 4);
		save(i, "saa->channels[i].octave", &c.octave, 4);
		save(i, "saa->channels[i].amplitude", c.amplitude, 4, 2);
		save(i, "saa->channels[i].envelope", c.envelope, 4, 2);
		save(i, "saa->channels[i].counter", &c.counter, 8);
		save(i, "saa->channels[i].freq", &c.freq, 8);
		save(i, "saa->channels[i].level", &c.level, 4);
	}
	for (uint32_t i = 0; i < 2; i++)
	{
		saa1099_noise &n = saa->noise[i];
		save(i, "saa->noise[i].counter", &n.counter, 8);
		save(i, "saa->noise[i].freq", &n.freq, 8);
		save(i, "saa->noise[i].level", &n.level, 4);
	}
	// the envelope's mode and step index its table of 8 x 64; the octave
	// shifts the edge rate, the frequency register is a byte
	state_require_range(machine, saa->env_mode, 0, 7, "the saa1099's envelope mode");
	state_require_range(machine, saa->env_step, 0, 63, "the saa1099's envelope step");
	// a counter stays within a sample of edges, an edge rate below the sample
	// rate: the edges of a sample are counted off one by one
	const int64_t sample = int64_t(saa->sample_rate) + 1;
	for (saa1099_channel &c : saa->channels)
	{
		state_require_range(machine, c.frequency, 0, 255, "the saa1099's frequency");
		state_require_range(machine, c.octave, 0, 7, "the saa1099's octave");
		state_require_range(machine, c.amplitude, 0, amplitude_lookup[15], "the saa1099's amplitude");
		state_require_range(machine, c.envelope, 0, ENVELOPE_OFF, "the saa1099's envelope level");
		state_require_range(machine, c.counter, 0, sample, "the saa1099's edge counter");
		// The bound is 15625, what edge_rate() gives for octave 7 and frequency 255. Zero is
		// allowed as the mark for a rate not yet computed.
		state_require_range(machine, c.freq, 0, (31250 << 7) / 256, "the saa1099's edge rate");
	}
	// The noise rate needs no range here: the update sets it afresh before using it.
	for (saa1099_noise &n : saa->noise)
		state_require_range(machine, n.counter, 0, sample, "the saa1099's noise counter");
}

void saa1099_start(running_device *device)
{
	saa1099_state *saa = get_safe_token(device);
	saa->device = device;
	// Set before the stream is created and the state registered, as both take their values from
	// it.
	saa->sample_rate = device->clock / 256.0;
	saa->stream = stream_create(device, 0, 2, int(saa->sample_rate), saa, saa1099_update);
	saa1099_register_state(device, saa);
}

} // anonymous namespace

void saa1099_control_w(running_device *device, offs_t, uint8_t data)
{
	saa1099_state *saa = get_safe_token(device);
	if (data > 0x1c && log_once_first(saa->said, SAID_UNKNOWN_REGISTER))
		logerror("%s: (SAA1099 '%s') Unknown register selected\n", describe_executing_cpu(device->machine),
		         dynstr_text(&device->tag));
	// Cut to five bits after the warning, so 0x3c is reported and still selects 0x1c.
	saa->selected_reg = data & 0x1f;
	// Selecting either register clocks both generators, as far as they are set to the external
	// clock; no data write is needed.
	if (saa->selected_reg == 0x18 || saa->selected_reg == 0x19)
	{
		// the external envelope clock
		if (saa->env_clock[0])
			saa1099_envelope(saa, 0);
		if (saa->env_clock[1])
			saa1099_envelope(saa, 1);
	}
}

void saa1099_data_w(running_device *device, offs_t, uint8_t data)
{
	saa1099_state *saa = get_safe_token(device);
	const int reg = saa->selected_reg;
	// The samples due so far are made with the old register values before one changes.
	stream_update(saa->stream);
	switch (reg)
	{
		// Data 0xf1 gives 2047 on the left and 30719 on the right.
		case 0x00: case 0x01: case 0x02: case 0x03: case 0x04: case 0x05:
			saa->channels[reg].amplitude[0] = amplitude_lookup[data & 0x0f];
			saa->channels[reg].amplitude[1] = amplitude_lookup[(data >> 4) & 0x0f];
			break;
		case 0x08: case 0x09: case 0x0a: case 0x0b: case 0x0c: case 0x0d:
			saa->channels[reg & 7].frequency = data;
			break;
		case 0x10: case 0x11: case 0x12:
		{
			// Register 0x12 serves channels 4 and 5.
			const int ch = (reg - 0x10) << 1;
			saa->channels[ch].octave = data & 0x07;
			saa->channels[ch + 1].octave = (data >> 4) & 0x07;
			break;
		}
		// Keeps the bit in its place, so channel 5 holds 0x20 when enabled; the mix tests for
		// nonzero.
		case 0x14:
			for (int i = 0; i < CHANNELS; i++)
				saa->channels[i].freq_enable = data & (1 << i);
			break;
		case 0x15:
			for (int i = 0; i < CHANNELS; i++)
				saa->channels[i].noise_enable = data & (1 << i);
			break;
		case 0x16:
			saa->noise_params[0] = data & 0x03;
			saa->noise_params[1] = (data >> 4) & 0x03;
			break;
		case 0x18: case 0x19:
		{
			const int ch = reg - 0x18;
			saa->env_reverse_right[ch] = data & 0x01;
			saa->env_mode[ch] = (data >> 1) & 0x07;
			saa->env_bits[ch] = data & 0x10;
			saa->env_clock[ch] = data & 0x20;
			saa->env_enable[ch] = data & 0x80;
			// The restart sets the step alone; the channels keep their last level until the
			// generator is clocked, which moves it to step 1 before reading the table.
			saa->env_step[ch] = 0;
			break;
		}
		case 0x1c:
			saa->all_ch_enable = data & 0x01;
			saa->sync_state = data & 0x02;
			if (data & 0x02)
			{
				if (log_once_first(saa->said, SAID_CHIP_RESET))
					logerror("%s: (SAA1099 '%s') -reg 0x1c- Chip reset\n", describe_executing_cpu(device->machine),
					         dynstr_text(&device->tag));
				// With all counters at zero, the next sample takes each below zero and gives it an
				// edge, so the six tones start in phase. Noise and envelopes are left as they are.
				for (saa1099_channel &c : saa->channels)
				{
					c.level = 0;
					c.counter = 0.0;
				}
			}
			break;
		default:
			if (log_once_first(saa->said, SAID_UNKNOWN_OPERATION + (unsigned(reg) & 31)))
				logerror("%s: (SAA1099 '%s') Unknown operation (reg:%02x, data:%02x)\n",
				         describe_executing_cpu(device->machine), dynstr_text(&device->tag), reg, data);
			break;
	}
}

void saa1099_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(saa1099_state); break;
		case DEVICE_INFO_START: info->f = reinterpret_cast<genf>(saa1099_start); break;
		case DEVICE_INFO_STOP: break;
		case DEVICE_INFO_RESET: break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, "SAA1099"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Philips"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/sound/saa1099"); break;
	}
}
