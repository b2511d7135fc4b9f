// lynx.cpp - Mikey's four sound channels, mono (Lynx) and stereo (Lynx II).
//
// Time runs in units of 1 / sample rate microseconds, so a sample is
// 1,000,000 units and a clock of 2^k us is 2^k x rate units: the channels
// keep their pitch at every sample rate.
#include "drux/audio/lynx.h"

#include "drux/machine/lynx.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <cstring>

namespace {

// The stream callback steps channels 0 to 3 in order, once a sample. A step turns elapsed time, or
// borrows from the channel before, into shifts of a feedback register, whose low bit or running
// sum gives the sample. A shift of channel 3 counts down a timer instead of a neighbour, and
// lynx_audio_count_down brings borrows in from outside. Register access goes through current, the
// device started last, and renders the due samples first, so a change is heard only from then on.
struct lynx_audio_channel
{
	int8_t   volume;
	uint8_t  feedback;
	int8_t   output;
	uint8_t  shift, backup, control1, counter_reg, control2, atten;
	uint32_t mask, shifter;
	int64_t  ticks;
	int32_t  count;
};

struct lynx_sound_state
{
	running_machine   *machine;
	sound_stream      *stream;
	bool               stereo;
	int32_t            rate;
	lynx_audio_channel ch[4];
	uint8_t            mpan, mstereo;
	uint8_t            feedback_table[4096];
};

lynx_sound_state *current;

constexpr int32_t LINKED_COUNT_MIN = -(1 << 30);

// Puts control bit 7 at tap 8, above the eight feedback taps: control 0x80 with feedback 0x01
// gives 0x101. Must run after a write to either register, since audio_shift uses only the mask.
void recompute_mask(lynx_audio_channel &c) { c.mask = uint32_t(((c.control1 & 0x80) << 1) | c.feedback); }

// Clocks the register once and passes the borrow on. The new bit is 1 when the tapped bits hold an
// even number of ones, so an all-zero register still gets going. With mask 1 the new bit is the
// inverse of bit 0, which gives a square wave.
void audio_shift(lynx_sound_state *s, int n)
{
	lynx_audio_channel &c = s->ch[n];
	const uint32_t b = s->feedback_table[c.shifter & c.mask & 0xfff];
	c.shifter = ((c.shifter << 1) & 0x3ff) | b;
	if (c.control1 & 0x20)
		c.output = int8_t(b ? c.output + c.volume : c.output - c.volume);
	// Only a neighbour that is off or linked takes the borrow; one with its own clock counts time
	// in channel_step. A neighbour that is off loses it again, as its own step clears the count.
	if (n < 3)
	{
		lynx_audio_channel &next = s->ch[n + 1];
		// a linked channel reloads at most once a sample: its count stops
		// at the bottom a load allows
		if (!(next.control1 & 0x08) || (next.control1 & 7) == 7)
			next.count -= next.count > LINKED_COUNT_MIN;
	}
	else
		lynx_timer_count_down(s->machine, 1);
}

// One sample of channel n: its value.
inline int channel_step(lynx_sound_state *s, int n)
{
	lynx_audio_channel &c = s->ch[n];
	// A stopped channel still sounds at its held output, so a program can play samples by writing
	// the output register. Clearing ticks and count makes it restart without a backlog.
	if (!(c.control1 & 0x08))
	{
		c.ticks = 0;
		c.count = 0;
		return c.output;
	}
	const int clock = c.control1 & 7;
	// a linked channel counts its neighbour's borrows, not time: its ticks
	// stay 0 (else they would all fall due when it is clocked again)
	if (clock != 7)
		c.ticks += 1000000;
	if (clock == 7)
	{
		if (c.count < 0)
		{
			// Adding the reload, not assigning it, keeps borrows beyond the first: a count of -3
			// with reload 10 becomes 7.
			c.count += c.counter_reg;
			audio_shift(s, n);
		}
	}
	else
	{
		const int64_t period = int64_t(s->rate) << clock;
		// A borrow reloads without using up a period, so reload N shifts every N + 1 periods. With
		// count and reload 2 and five periods due, three take the count to -1, the reload and
		// shift follow, and the last two leave 0. A reload is never negative, so the pass after it
		// always uses time and the loop ends.
		while (c.ticks >= period)
		{
			if (c.count < 0)
			{
				c.count = c.counter_reg;
				audio_shift(s, n);
			}
			else
			{
				// the periods up to the count's end at once
				int64_t steps = c.ticks / period;
				if (steps > int64_t(c.count) + 1)
					steps = int64_t(c.count) + 1;
				c.ticks -= steps * period;
				c.count -= int32_t(steps);
			}
		}
	}
	const int v = (c.control1 & 0x20) ? c.output : ((c.shifter & 1) ? -c.volume : c.volume);
	c.output = int8_t(v);
	return v;
}

void lynx_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	lynx_sound_state *s = static_cast<lynx_sound_state *>(param);
	for (int i = 0; i < samples; i++)
	{
		int32_t sum = 0;
		// Ascending order lets a borrow from channel n reach linked channel n + 1 within the same
		// sample.
		for (int n = 0; n < 4; n++)
			sum += channel_step(s, n) * 15;
		outputs[0][i] = sum;
	}
}

void lynx2_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	lynx_sound_state *s = static_cast<lynx_sound_state *>(param);
	for (int i = 0; i < samples; i++)
	{
		int32_t left = 0, right = 0;
		for (int n = 0; n < 4; n++)
		{
			// Stepped even when both sides are muted, because the step also advances the channel's
			// state and clocks its neighbour.
			const int v = channel_step(s, n);
			const lynx_audio_channel &c = s->ch[n];
			// A set mute bit silences the side, and a set pan bit selects the attenuation nibble
			// in place of the full factor 15. With attenuation 0x84 and v 100, left gets 800 and
			// right 400; without the pan bits both get 1500.
			if (!(s->mstereo & (0x10 << n)))
				left += (s->mpan & (0x10 << n)) ? (c.atten >> 4) * v : v * 15;
			if (!(s->mstereo & (1 << n)))
				right += (s->mpan & (1 << n)) ? (c.atten & 15) * v : v * 15;
		}
		outputs[0][i] = left;
		outputs[1][i] = right;
	}
}

// A clocked channel's ticks lie within one period and a sample.
void sound_check(running_machine *machine, void *param)
{
	const lynx_sound_state *s = static_cast<const lynx_sound_state *>(param);
	for (const lynx_audio_channel &c : s->ch)
	{
		const int clock = c.control1 & 7;
		const bool clocked = (c.control1 & 0x08) && clock != 7;
		// The limit depends on the channel's clock and the sample rate, so it can't be a fixed
		// range. Ticks far above it would make channel_step work through a huge backlog in one
		// sample.
		if (clocked && (c.ticks < 0 || c.ticks > (int64_t(s->rate) << clock) + 1000000))
			return state_refuse(machine, "the Mikey's channel ticks");
	}
}

// A channel that is off or linked keeps no ticks.
void sound_postload(running_machine *, void *param)
{
	// sound_check passes over these channels, and channel_step leaves a linked channel's ticks as
	// they are, so a loaded value would last until a clock is selected and then fall due at once.
	for (lynx_audio_channel &c : static_cast<lynx_sound_state *>(param)->ch)
		if (!(c.control1 & 0x08) || (c.control1 & 7) == 7)
			c.ticks = 0;
}

void sound_start(running_device *device, bool stereo)
{
	lynx_sound_state *s = static_cast<lynx_sound_state *>(device->token);
	running_machine *machine = device->machine;
	std::memset(s->ch, 0, sizeof(s->ch));
	s->machine = machine;
	s->stereo = stereo;
	// a machine without core options has no rate and makes no samples
	s->rate = machine->sample_rate > 0 ? machine->sample_rate : 44100;
	s->stream = stream_create(device, 0, stereo ? 2 : 1, s->rate, s, stereo ? lynx2_update : lynx_update);
	s->mpan = s->mstereo = 0;
	for (int j = 0; j < 4096; j++)
	{
		int bits = 0;
		for (int v = j; v != 0; v >>= 1)
			bits += v & 1;
		// Even parity gives 1: index 0 gives 1, index 1 gives 0, index 3 gives 1.
		s->feedback_table[j] = (bits & 1) ? 0 : 1;
	}
	current = s;
	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// Each channel is saved as raw bytes, so changing the fields or layout of lynx_audio_channel
	// changes the saved state.
	for (int i = 0; i < 4; i++)
		state_register_entry(machine, name, tag, uint32_t(i), "channel", &s->ch[i], 1, sizeof(lynx_audio_channel),
		                     __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "mpan", &s->mpan, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "mstereo", &s->mstereo, 1, 1, __FILE__, __LINE__);
	// The lower bound equals the value where borrows stop counting, so a channel resting there is
	// still in range.
	for (lynx_audio_channel &c : s->ch)
		state_require_range(machine, c.count, LINKED_COUNT_MIN, 1 << 30, "the Mikey's channel count");
	state_register_check_callback(machine, sound_check, s);
	state_register_postload_callback(machine, sound_postload, s);
}

void lynx_sound_start(running_device *device) { sound_start(device, false); }
void lynx2_sound_start(running_device *device) { sound_start(device, true); }

void get_info(uint32_t state, deviceinfo *info, bool stereo)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(lynx_sound_state); break;
		case DEVICE_INFO_START:
			info->f = reinterpret_cast<genf>(stereo ? lynx2_sound_start : lynx_sound_start);
			break;
		case DEVICE_INFO_NAME: std::strcpy(info->s, stereo ? "Mikey (Lynx II)" : "Mikey"); break;
		case DEVICE_INFO_FAMILY: std::strcpy(info->s, "Mikey"); break;
		case DEVICE_INFO_VERSION: std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/lynx.cpp"); break;
	}
}

} // namespace

void lynx_sound_get_info(const device_config *, uint32_t state, deviceinfo *info) { get_info(state, info, false); }
void lynx2_sound_get_info(const device_config *, uint32_t state, deviceinfo *info) { get_info(state, info, true); }

uint8_t lynx_audio_read(int offset)
{
	lynx_sound_state *s = current;
	if (s == nullptr)
		return 0;
	// Rendering advances the shifter, count and output, so they are current only after this.
	stream_update(s->stream);
	if (offset >= 0x20 && offset < 0x40)
	{
		// Eight registers a channel: offset 0x2D is channel 1, register 5.
		const lynx_audio_channel &c = s->ch[(offset >> 3) & 3];
		switch (offset & 7)
		{
			case 0: return uint8_t(c.volume);
			case 1: return c.feedback;
			case 2: return uint8_t(c.output);
			case 3: return uint8_t(c.shifter);
			case 4: return c.backup;
			case 5: return c.control1;
			// Low 8 bits of the running count, not the reload; a borrow still waiting at -1 reads
			// as 0xFF.
			case 6: return uint8_t(c.count);
			default: return uint8_t((c.control2 & 0x0f) | ((c.shifter >> 4) & 0xf0));
		}
	}
	if (offset >= 0x40 && offset <= 0x43)
		return s->ch[offset & 3].atten;
	if (offset == 0x44)
		return s->mpan;
	if (offset == 0x50)
		return s->mstereo;
	return 0;
}

void lynx_audio_write(int offset, uint8_t data)
{
	lynx_sound_state *s = current;
	if (s == nullptr)
		return;
	stream_update(s->stream);
	if (offset >= 0x20 && offset < 0x40)
	{
		lynx_audio_channel &c = s->ch[(offset >> 3) & 3];
		switch (offset & 7)
		{
			case 0: c.volume = int8_t(data); break;
			case 1:
				c.feedback = data;
				recompute_mask(c);
				break;
			case 2: c.output = int8_t(data); break;
			case 3:
				c.shift = data;
				c.shifter = (c.shifter & ~0xffu) | data;
				break;
			case 4: c.backup = data; break;
			case 5:
				c.control1 = data;
				recompute_mask(c);
				break;
			// The running count is left alone; the new reload counts from the next borrow.
			case 6: c.counter_reg = data; break;
			default:
				c.control2 = data;
				// Replaces the bits above the low byte: 0x35 sets them to 3, and reading back
				// before the next shift gives 0x35 again.
				c.shifter = (c.shifter & 0xffu) | (uint32_t(data >> 4) << 8);
				break;
		}
		return;
	}
	if (offset >= 0x40 && offset <= 0x43)
		s->ch[offset & 3].atten = data;
	else if (offset == 0x44)
		s->mpan = data;
	else if (offset == 0x50)
		s->mstereo = data;
}

void lynx_audio_count_down(int n)
{
	lynx_sound_state *s = current;
	if (s == nullptr)
		return;
	lynx_audio_channel &c = s->ch[n];
	// A running channel with its own clock ignores outside borrows.
	if ((c.control1 & 0x08) && (c.control1 & 7) != 7)
		return;
	// Samples already due must be rendered before the count drops, or they would see this borrow
	// too early.
	if (n == 0)
		stream_update(s->stream);
	// borrows faster than the reloads, once a sample: the count stops at the
	// bottom, as a linked neighbour's does
	c.count -= c.count > LINKED_COUNT_MIN;
}

void lynx_audio_reset()
{
	// Clears the channels only, which turns them off at output 0. Pan, stereo mute, the stream and
	// the feedback table keep their values.
	if (current != nullptr)
		std::memset(current->ch, 0, sizeof(current->ch));
}
