// wswan.cpp - the WonderSwan sound generator.
#include "drux/audio/wswan.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/streams.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// Mixes four channels of square waves into a left and a right stream, controlled by port writes. A
// port write first brings the stream up to the present, then changes the state, so that each
// sample is made with the registers of its time. Frequencies are turned into periods in samples
// when they change, by a write or by the sweep, and the sample loop only counts. The port
// functions carry no device, so they reach the state through one global pointer that start sets
// last.
constexpr int32_t WSWAN_CLOCK = 3072000;

struct wswan_sound_channel
{
	uint16_t frequency;
	// Length of a full wave in samples, derived from frequency by set_period; whoever changes
	// frequency must call that too.
	uint32_t period;
	uint32_t position;
	uint8_t  vol_left, vol_right;
	uint8_t  on;
	uint8_t  silent;   // frequency 2048: no tone at all
	// Swings between 16 and -16; the volumes scale it.
	int8_t   level;
};

struct wswan_sound_state
{
	wswan_sound_channel channel[4];
	int8_t   sweep_step;
	// Both count output samples, not CPU cycles.
	uint32_t sweep_time, sweep_count;
	uint8_t  noise_type, noise_reset, noise_enable;
	uint16_t noise_output;
	uint16_t sample_address;
	uint8_t  voice_enable, sweep_enable, noise_on;
	uint8_t  mono, output_volume, external_stereo, external_speaker;
	uint8_t  master_volume;
	int8_t   voice_data;
	int32_t  rate;
	sound_stream *stream;
	running_device *cpu;
	uint64_t synced_from, synced_until;   // CPU cycles within one sample: no update needed
};

// One device at a time: a second start takes over the port writes. Null until a start has run.
wswan_sound_state *current;

void set_period(const wswan_sound_state *s, wswan_sound_channel &c)
{
	const int32_t divisor = (2048 - int32_t(c.frequency)) * 32;
	c.silent = divisor == 0;
	// Both divisions drop their fractions. For frequency 1024 at 48,000 Hz the divisor is 32768,
	// the tone 3072000 / 32768 = 93 Hz and the period 48000 / 93 = 516 samples. Frequency 2048
	// gives a divisor of 0 and is caught before the division.
	c.period = divisor == 0 ? 0 : uint32_t(s->rate / (WSWAN_CLOCK / divisor));
}

// The channel's level before this sample's step, for its volumes.
inline int square_step(wswan_sound_channel &c)
{
	const int level = c.level;
	c.position++;
	// The level flips every half period. With a period below 4 the half is 0 or 1, so it flips on
	// every sample.
	if (c.position >= c.period / 2)
	{
		c.level = int8_t(-c.level);
		c.position = 0;
	}
	return c.silent ? 0 : level;
}

void wswan_sound_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	wswan_sound_state *s = static_cast<wswan_sound_state *>(param);
	wswan_sound_channel *ch = s->channel;
	stream_sample_t *out_left = outputs[0], *out_right = outputs[1];
	for (int n = 0; n < samples; n++)
	{
		int left = 0, right = 0, level;
		if (ch[0].on)
		{
			level = square_step(ch[0]);
			left += level * ch[0].vol_left;
			right += level * ch[0].vol_right;
		}
		if (ch[1].on)
		{
			if (s->voice_enable)
			{
				// The voice sample replaces the square wave and goes to both sides as it is,
				// without the channel's volumes; the wave's position stands still meanwhile.
				left += s->voice_data;
				right += s->voice_data;
			}
			else
			{
				level = square_step(ch[1]);
				left += level * ch[1].vol_left;
				right += level * ch[1].vol_right;
			}
		}
		if (ch[2].on)
		{
			level = square_step(ch[2]);
			// The level was taken before this step, so a swept frequency is heard from the next
			// sample on. The count advances only while the sweep is enabled and has a time.
			if (s->sweep_enable && s->sweep_time != 0 && ++s->sweep_count >= s->sweep_time)
			{
				s->sweep_count = 0;
				ch[2].frequency = uint16_t(ch[2].frequency + s->sweep_step);
				set_period(s, ch[2]);
			}
			left += level * ch[2].vol_left;
			right += level * ch[2].vol_right;
		}
		if (ch[3].on && !s->noise_on)
		{
			level = square_step(ch[3]);
			left += level * ch[3].vol_left;
			right += level * ch[3].vol_right;
		}
		// Four square channels at full volume give 4 x 16 x 15 = 960, and 960 x 32 = 30720 still
		// fits a signed 16-bit sample.
		out_left[n] = left * 32;
		out_right[n] = right * 32;
	}
}

void wswan_sound_start(running_device *device)
{
	wswan_sound_state *s = static_cast<wswan_sound_state *>(device->token);
	std::memset(s, 0, sizeof(*s));
	s->rate = device->machine->sample_rate;
	s->stream = stream_create(device, 0, 2, s->rate, s, wswan_sound_update);
	s->cpu = device->machine->firstcpu;
	for (wswan_sound_channel &c : s->channel)
	{
		// Must not be 0: the wave is made by negating the level, and 0 would stay 0.
		c.level = 16;
		set_period(s, c);
	}
	current = s;
}

inline void set_volume(wswan_sound_channel &c, uint8_t data)
{
	c.vol_left = data >> 4;
	c.vol_right = data & 0x0f;
}

// Brings the stream up to now before a register changes; a write in the
// same sample period as the last update needs none.
void sync_stream(wswan_sound_state *s)
{
	const uint64_t now = s->cpu != nullptr ? cpu_cycles_total(s->cpu) : 0;
	if (s->cpu != nullptr && now >= s->synced_from && now < s->synced_until)
		return;
	stream_update(s->stream);
	if (s->cpu == nullptr || s->rate <= 0)
		return;
	const attotime t = timer_current_time(s->cpu->machine);
	const attoseconds_t period = stream_sample_period(s->stream).attoseconds;
	// Time to the next sample boundary, counted within the current second; the limit below keeps
	// the window from running into the next second.
	attoseconds_t left = period - t.attoseconds % period;
	if (left > ATTOSECONDS_PER_SECOND - t.attoseconds)
		left = ATTOSECONDS_PER_SECOND - t.attoseconds;
	s->synced_from = now;
	// With no CPU or no rate the window stays empty, and each write updates the stream.
	s->synced_until = now + cpu_attotime_to_cycles(s->cpu, attotime_make(0, left));
}

} // anonymous namespace

void wswan_sound_port_w(address_space *, offs_t port, uint8_t data)
{
	wswan_sound_state *s = current;
	if (s == nullptr)
		return;
	sync_stream(s);
	switch (port)
	{
		case 0x80: case 0x82: case 0x84: case 0x86:
		{
			// Even ports hold the low byte, odd ones the high byte: 0x84 gives (0x84 - 0x80) / 2 =
			// 2, the third channel. Each byte takes effect at once, so between two writes the
			// channel runs on a mix of old and new.
			wswan_sound_channel &c = s->channel[(port - 0x80) / 2];
			const uint16_t f = uint16_t((c.frequency & 0xff00) | data);
			if (f != c.frequency)
			{
				c.frequency = f;
				set_period(s, c);
			}
			break;
		}
		case 0x81: case 0x83: case 0x85: case 0x87:
		{
			wswan_sound_channel &c = s->channel[(port - 0x81) / 2];
			const uint16_t f = uint16_t((c.frequency & 0x00ff) | (data << 8));
			if (f != c.frequency)
			{
				c.frequency = f;
				set_period(s, c);
			}
			break;
		}
		case 0x88: set_volume(s->channel[0], data); break;
		case 0x89:
			set_volume(s->channel[1], data);
			s->voice_data = int8_t(data);
			break;
		case 0x8a: set_volume(s->channel[2], data); break;
		case 0x8b: set_volume(s->channel[3], data); break;
		case 0x8c: s->sweep_step = int8_t(data); break;
		// The time in samples: for data 0 the clock divided by 8192 is 375, and 48000 / 375 = 128
		// samples per step. The largest divisor, 256 x 8192, still leaves 1, so there is no
		// division by zero.
		case 0x8d: s->sweep_time = uint32_t(s->rate / (WSWAN_CLOCK / ((int32_t(data) + 1) << 13))); break;
		case 0x8e:
			s->noise_type = data & 7;
			s->noise_reset = (data >> 3) & 1;
			s->noise_enable = (data >> 4) & 1;
			break;
		case 0x8f: s->sample_address = uint16_t(data << 6); break;
		case 0x90:
			for (int i = 0; i < 4; i++)
				s->channel[i].on = (data >> i) & 1;
			s->voice_enable = (data >> 5) & 1;
			s->sweep_enable = (data >> 6) & 1;
			s->noise_on = (data >> 7) & 1;
			break;
		case 0x91:
			s->mono = data & 1;
			s->output_volume = (data >> 1) & 3;
			s->external_stereo = (data >> 3) & 1;
			s->external_speaker = 1;
			break;
		case 0x92: s->noise_output = uint16_t((s->noise_output & 0xff00) | data); break;
		case 0x93: s->noise_output = uint16_t((s->noise_output & 0x00ff) | (data << 8)); break;
		case 0x94: s->master_volume = data; break;
	}
}

void wswan_sound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(wswan_sound_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(wswan_sound_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "WonderSwan Custom"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "WonderSwan Custom"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/wswan.cpp"); break;
	}
}

uint16_t wswan_sound_frequency(int channel)
{
	return current != nullptr && channel >= 1 && channel <= 4 ? current->channel[channel - 1].frequency : 0;
}
