// gb.cpp - the Game Boy sound unit, computed at the output sample rate. The
// square and wave channels count their periods in CPU cycles, each output
// sample advancing them by the cycles it lasts (the remainder carried, so
// that pitch holds at any rate); the noise channel, length, envelope and
// sweep count output samples, from tables built at start.
#include "drux/audio/gb.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/timer.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <cmath>
#include <cstring>

namespace {

// pos and period: cycles into the period and its length for the square and
// wave channels (the wave's period is one of its 32 steps); output samples
// into the period for the noise channel, whose length is the state's
// noise_period (period unused).
struct gb_channel
{
	int32_t on, length, pos, period, count, mode, duty;
	int32_t env_value, env_direction, env_length, env_count;
	int32_t signal;
	// channel 1
	int32_t frequency, swp_shift, swp_direction, swp_time, swp_count;
	// channel 3
	int32_t level, offset;
	// channel 4
	int32_t ply;
	uint16_t noise_lfsr;
};

struct gb_sound_state
{
	sound_stream *stream;
	running_machine *machine;
	int32_t rate;
	// CPU cycles an output sample: whole, and the remainder in 1/rate cycles
	// with its running sum
	int32_t sample_cycles, sample_remainder, remainder_sum;
	int32_t env_length_table[8], swp_time_table[8];
	// the noise periods in output samples, 16.16: the slowest are over 2^31
	int64_t period_mode4_table[8][16];
	int64_t noise_period;   // from NR43 (not saved: a load takes it again)
	int32_t length_table[64], length_mode3_table[256];
	gb_channel snd[4];
	int32_t on, vol_left, vol_right;
	uint8_t routing;   // NR51: bits 0-3 right, 4-7 left
	uint8_t snd_regs[0x30];
	// The CPU cycle count at the last stream update and the first one at
	// which the stream has a new sample to make (not saved: after a load
	// the next write updates).
	uint64_t update_last, update_due;
};

gb_sound_state *current;   // the running machine's device

enum { NR10 = 0x00, NR11, NR12, NR13, NR14, NR21 = 0x06, NR22, NR23, NR24, NR30, NR31, NR32, NR33, NR34,
       NR41 = 0x10, NR42, NR43, NR44, NR50, NR51, NR52 };

void sound_write(gb_sound_state *s, offs_t offset, uint8_t data);

void sound_off(gb_sound_state *s)
{
	static const uint8_t regs[][2] = {
		{ NR10, 0x80 }, { NR11, 0x3f }, { NR12, 0x00 }, { NR13, 0xfe }, { NR14, 0xbf }, { NR21, 0x3f }, { NR22, 0x00 },
		{ NR23, 0xff }, { NR24, 0xbf }, { NR30, 0x7f }, { NR31, 0xff }, { NR32, 0x9f }, { NR33, 0xff }, { NR34, 0xbf },
		{ NR41, 0xff }, { NR42, 0x00 }, { NR43, 0x00 }, { NR44, 0xbf }, { NR50, 0x00 }, { NR51, 0x00 } };
	for (const auto &r : regs)
		sound_write(s, r[0], r[1]);
	for (gb_channel &c : s->snd)
		c.on = 0;
	s->snd_regs[NR52] = 0;
}

void envelope_w(gb_channel &c, const gb_sound_state *s, uint8_t data)
{
	c.env_value = data >> 4;
	c.env_direction = (data & 0x08) ? 1 : -1;
	c.env_length = s->env_length_table[data & 7];
}

// The common part of a trigger; a channel that was off starts its cycle anew.
bool channel_start(gb_sound_state *s, gb_channel &c, uint8_t bit)
{
	const bool was_off = !c.on;
	if (was_off)
		c.pos = 0;
	c.on = 1;
	c.count = 0;
	s->snd_regs[NR52] |= bit;
	return was_off;
}

// Cycles of a square channel's period (eight duty steps) and of one of the
// wave channel's 32 steps, by the 11-bit frequency register.
inline int32_t square_period(int32_t x) { return (2048 - x) * 32; }
inline int32_t wave_step(int32_t x) { return (2048 - x) * 2; }

// NR14/NR24 bit 7: restarts a square channel with its envelope register's volume.
void square_trigger(gb_sound_state *s, gb_channel &c, uint8_t bit, uint8_t envelope)
{
	channel_start(s, c, bit);
	c.env_value = envelope >> 4;
	c.env_count = 0;
	c.swp_count = 0;
}

void sound_write(gb_sound_state *s, offs_t offset, uint8_t data)
{
	s->snd_regs[offset] = data;
	gb_channel *c = s->snd;
	switch (offset)
	{
		case NR10:
			c[0].swp_shift = data & 7;
			c[0].swp_direction = (data & 0x08) ? 1 : -1;
			c[0].swp_time = s->swp_time_table[(data >> 4) & 7];
			break;
		case NR11: case NR21:
		{
			gb_channel &ch = c[offset == NR11 ? 0 : 1];
			ch.duty = data >> 6;
			ch.length = s->length_table[data & 0x3f];
			break;
		}
		case NR12: envelope_w(c[0], s, data); break;
		case NR22: envelope_w(c[1], s, data); break;
		case NR13: case NR14:
			c[0].frequency = ((s->snd_regs[NR14] & 7) << 8) | s->snd_regs[NR13];
			c[0].period = square_period(c[0].frequency);
			if (offset == NR14)
			{
				c[0].mode = (data >> 6) & 1;
				if (data & 0x80)
					square_trigger(s, c[0], 0x01, s->snd_regs[NR12]);
			}
			break;
		case NR23: case NR24:
			c[1].period = square_period(((s->snd_regs[NR24] & 7) << 8) | s->snd_regs[NR23]);
			if (offset == NR24)
			{
				c[1].mode = (data >> 6) & 1;
				if (data & 0x80)
					square_trigger(s, c[1], 0x02, s->snd_regs[NR22]);
			}
			break;
		case NR30:
			c[2].on = (data >> 7) & 1;
			break;
		case NR31: c[2].length = s->length_mode3_table[data]; break;
		case NR32: c[2].level = (data >> 5) & 3; break;
		case NR33: case NR34:
			c[2].period = wave_step(((s->snd_regs[NR34] & 7) << 8) | s->snd_regs[NR33]);
			if (offset == NR34)
			{
				c[2].mode = (data >> 6) & 1;
				if ((data & 0x80) && channel_start(s, c[2], 0x04))
					c[2].offset = 0;
			}
			break;
		case NR41: c[3].length = s->length_table[data & 0x3f]; break;
		case NR42: envelope_w(c[3], s, data); break;
		case NR43:
			s->noise_period = s->period_mode4_table[data & 7][data >> 4];
			c[3].ply = (data >> 3) & 1;
			break;
		case NR44:
			c[3].mode = (data >> 6) & 1;
			if (data & 0x80)
			{
				channel_start(s, c[3], 0x08);
				c[3].env_count = 0;
				c[3].env_value = s->snd_regs[NR42] >> 4;
				c[3].signal = int8_t(random_next(s->machine));
				c[3].noise_lfsr = 0x7fff;
			}
			break;
		case NR50:
			s->vol_left = data & 7;
			s->vol_right = (data >> 4) & 7;
			break;
		case NR51:
			s->routing = data;
			break;
		case NR52:
			s->on = (data >> 7) & 1;
			if (!s->on)
				sound_off(s);
			break;
		default:
			break;
	}
}

inline void length_step(gb_sound_state *s, gb_channel &c, int bit)
{
	if (c.length != 0 && c.mode == 1 && ++c.count >= c.length)
	{
		c.on = 0;
		s->snd_regs[NR52] &= uint8_t(~bit);
	}
}

inline void envelope_step(gb_channel &c)
{
	if (c.env_length != 0 && ++c.env_count >= c.env_length)
	{
		c.env_count = 0;
		c.env_value += c.env_direction;
		if (c.env_value < 0)
			c.env_value = 0;
		if (c.env_value > 15)
			c.env_value = 15;
	}
}

// Moves a channel `cycles` on through its period; returns the periods ended
// (one at most unless the period is shorter than a sample).
inline int32_t advance(gb_channel &c, int32_t cycles)
{
	c.pos += cycles;
	if (c.pos < c.period)
		return 0;
	c.pos -= c.period;
	if (c.pos < c.period)
		return 1;
	const int32_t more = c.pos / c.period;
	c.pos -= more * c.period;
	return 1 + more;
}

inline int square_sample(gb_sound_state *s, gb_channel &c, int bit, int32_t cycles)
{
	// high for the first 1/8, 1/4, 1/2 or 3/4 of the period
	static const int32_t eighths[4] = { 1, 2, 4, 6 };
	const int v = c.pos * 8 < c.period * eighths[c.duty] ? c.env_value : -c.env_value;
	advance(c, cycles);
	length_step(s, c, bit);
	envelope_step(c);
	return v;
}

void gameboy_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	gb_sound_state *s = static_cast<gb_sound_state *>(param);
	gb_channel *c = s->snd;
	const uint8_t r = s->routing;
	for (int i = 0; i < samples; i++)
	{
		int32_t cycles = s->sample_cycles;
		s->remainder_sum += s->sample_remainder;
		if (s->remainder_sum >= s->rate)
		{
			s->remainder_sum -= s->rate;
			cycles++;
		}
		int left = 0, right = 0;
		if (c[0].on)
		{
			const int v = square_sample(s, c[0], 0x01, cycles);
			if (c[0].swp_time != 0 && ++c[0].swp_count >= c[0].swp_time)
			{
				c[0].swp_count = 0;
				if (c[0].swp_direction > 0)
				{
					c[0].frequency -= c[0].frequency >> c[0].swp_shift;
					if (c[0].frequency <= 0)
					{
						c[0].frequency = 0;
						c[0].on = 0;
						s->snd_regs[NR52] &= uint8_t(~0x01);
					}
				}
				else
				{
					c[0].frequency += c[0].frequency >> c[0].swp_shift;
					if (c[0].frequency > 0x7ff)
						c[0].frequency = 0x7ff;
				}
				c[0].period = square_period(c[0].frequency);
			}
			if (r & 0x10) left += v;
			if (r & 0x01) right += v;
		}
		if (c[1].on)
		{
			const int v = square_sample(s, c[1], 0x02, cycles);
			if (r & 0x20) left += v;
			if (r & 0x02) right += v;
		}
		if (c[2].on)
		{
			gb_channel &w = c[2];
			const uint8_t byte = s->snd_regs[0x20 + w.offset / 2];
			const int nibble = (w.offset & 1) ? (byte & 0x0f) : (byte >> 4);
			const int v = w.level == 0 ? 0 : ((nibble - 8) >> (w.level - 1));
			w.offset = (w.offset + advance(w, cycles)) & 31;
			length_step(s, w, 0x04);
			if (r & 0x40) left += v;
			if (r & 0x04) right += v;
		}
		if (c[3].on)
		{
			gb_channel &n = c[3];
			const int v = int(int8_t(n.signal)) & n.env_value;
			n.pos++;
			bool step = false;
			if (n.pos == (s->noise_period >> 17))
				step = true;
			else if (n.pos > (s->noise_period >> 16))
			{
				n.pos = 0;
				step = true;
			}
			if (step)
			{
				const unsigned b = (n.noise_lfsr ^ (n.noise_lfsr >> 1)) & 1;
				if (n.ply)
					n.noise_lfsr = uint16_t(((b << 6) | (n.noise_lfsr >> 1)) & 0x7f);
				else
					n.noise_lfsr = uint16_t(((b << 14) | (n.noise_lfsr >> 1)) & 0x7fff);
				n.signal = int8_t(n.noise_lfsr & 0xff);
			}
			length_step(s, n, 0x08);
			envelope_step(n);
			if (r & 0x80) left += v;
			if (r & 0x08) right += v;
		}
		outputs[0][i] = left * s->vol_left * 64;
		outputs[1][i] = right * s->vol_right * 64;
	}
	s->snd_regs[NR52] = uint8_t((s->snd_regs[NR52] & 0xf0) | c[0].on | (c[1].on << 1) | (c[2].on << 2) | (c[3].on << 3));
}

// A loaded state moves the clock: the next write updates the stream. The
// periods come again from the registers and the positions into range, so
// that no state file can make a channel divide by zero or index past its
// tables.
void gameboy_sound_postload(running_machine *, void *param)
{
	gb_sound_state *s = static_cast<gb_sound_state *>(param);
	s->update_last = s->update_due = 0;
	gb_channel *c = s->snd;
	c[0].frequency &= 0x7ff;
	c[0].period = square_period(c[0].frequency);
	c[1].period = square_period(((s->snd_regs[NR24] & 7) << 8) | s->snd_regs[NR23]);
	c[2].period = wave_step(((s->snd_regs[NR34] & 7) << 8) | s->snd_regs[NR33]);
	s->noise_period = s->period_mode4_table[s->snd_regs[NR43] & 7][s->snd_regs[NR43] >> 4];
	for (int i = 0; i < 3; i++)
		if (c[i].pos < 0 || c[i].pos >= c[i].period)
			c[i].pos = 0;
	// the noise counts output samples up to its period
	if (c[3].pos < 0 || c[3].pos > (s->noise_period >> 16))
		c[3].pos = 0;
	c[0].duty &= 3;
	c[1].duty &= 3;
	c[2].offset &= 31;
	if (s->remainder_sum < 0 || s->remainder_sum >= s->rate)
		s->remainder_sum = 0;
}

void gameboy_sound_start(running_device *device)
{
	gb_sound_state *s = static_cast<gb_sound_state *>(device->token);
	running_machine *machine = device->machine;
	std::memset(s->snd, 0, sizeof(s->snd));
	s->machine = machine;
	s->rate = machine->sample_rate;
	s->stream = stream_create(device, 0, 2, s->rate, s, gameboy_update);
	s->update_last = s->update_due = 0;
	// periods count cycles of the device's clock, else of the CPU's (the
	// Game Boy models run it at their CPU clock; the GBA gives it its own)
	const int32_t clock = device->clock != 0           ? int32_t(device->clock)
	                    : machine->firstcpu != nullptr ? int32_t(machine->firstcpu->clock)
	                                                   : 4194304;
	// (a machine without core options has no rate and makes no samples)
	s->sample_cycles = s->rate > 0 ? clock / s->rate : clock;
	s->sample_remainder = s->rate > 0 ? clock % s->rate : 0;
	s->remainder_sum = 0;
	const int64_t rate = s->rate;
	for (int n = 0; n < 8; n++)
	{
		s->env_length_table[n] = int32_t((n * (rate << 10)) >> 16);
		s->swp_time_table[n] = int32_t((n * (rate << 9)) >> 15);
	}
	for (int r = 0; r < 8; r++)
		for (int sh = 0; sh < 16; sh++)
		{
			const double f = (r == 0 ? 1048576.0 : 524288.0 / r) * std::pow(2.0, -(sh + 1));
			s->period_mode4_table[r][sh] = int64_t(65536.0 * double(rate) / f);
		}
	for (int i = 0; i < 64; i++)
		s->length_table[i] = int32_t(((rate << 14) - i * rate * 256) >> 16);
	for (int i = 0; i < 256; i++)
		s->length_mode3_table[i] = int32_t(((rate << 16) - i * rate * 256) >> 16);
	sound_write(s, NR52, 0x00);
	static const uint8_t wave[16] = { 0xac, 0xdd, 0xda, 0x48, 0x36, 0x02, 0xcf, 0x16,
	                                  0x2c, 0x04, 0xe5, 0x2c, 0xac, 0xdd, 0xda, 0x48 };
	std::memcpy(s->snd_regs + 0x20, wave, sizeof(wave));
	current = s;

	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	for (int i = 0; i < 4; i++)
		state_register_entry(machine, name, tag, uint32_t(i), "snd", &s->snd[i], 1, sizeof(gb_channel), __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "on", &s->on, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "vol_left", &s->vol_left, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "vol_right", &s->vol_right, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "routing", &s->routing, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "remainder_sum", &s->remainder_sum, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, name, tag, 0, "snd_regs", s->snd_regs, 1, sizeof(s->snd_regs), __FILE__, __LINE__);
	// What the registers and the steps can make of a channel: NR52 takes
	// the on bits by shifts, the sweep shifts by its count, the wave by its
	// level, the volumes multiply; a counter stops at its length or period,
	// far below 2^24 samples.
	const int64_t most_samples = int64_t(1) << 24;
	for (gb_channel &c : s->snd)
	{
		state_require_bool(machine, c.on, "the gb sound's channel on");
		state_require_range(machine, c.count, 0, most_samples, "the gb sound's length count");
		state_require_range(machine, c.env_value, 0, 15, "the gb sound's envelope volume");
		state_require_range(machine, c.env_direction, -1, 1, "the gb sound's envelope direction");
		state_require_range(machine, c.env_count, 0, most_samples, "the gb sound's envelope count");
		state_require_range(machine, c.swp_shift, 0, 7, "the gb sound's sweep shift");
		state_require_range(machine, c.swp_count, 0, most_samples, "the gb sound's sweep count");
		state_require_range(machine, c.level, 0, 3, "the gb sound's wave level");
	}
	state_require_range(machine, s->vol_left, 0, 7, "the gb sound's left volume");
	state_require_range(machine, s->vol_right, 0, 7, "the gb sound's right volume");
	state_register_postload_callback(machine, gameboy_sound_postload, s);
}

} // anonymous namespace

uint8_t gb_sound_r(address_space *, offs_t offset)
{
	if (offset == 0x05 || offset == 0x0f)
		return 0xff;
	if (offset == NR52)
		return current->snd_regs[NR52] | 0x70;
	return current->snd_regs[offset & 0x3f];
}

// Brings the stream up to now before a register changes. Between two sample
// boundaries the samples made so far are complete, so a write there needs
// no update.
static inline void gb_sound_sync(gb_sound_state *s)
{
	running_device *cpu = s->machine->firstcpu;
	const uint64_t now = cpu_cycles_total(cpu);
	if (now >= s->update_last && now < s->update_due)
		return;
	stream_update(s->stream);
	const attotime t = timer_current_time(s->machine);
	const attoseconds_t period = stream_sample_period(s->stream).attoseconds;
	attoseconds_t left = period - t.attoseconds % period;
	if (left > ATTOSECONDS_PER_SECOND - t.attoseconds)
		left = ATTOSECONDS_PER_SECOND - t.attoseconds;
	s->update_last = now;
	s->update_due = now + cpu_attotime_to_cycles(cpu, attotime_make(0, left));
}

void gb_sound_w(address_space *, offs_t offset, uint8_t data)
{
	gb_sound_sync(current);
	if (offset == NR52 || current->on)
		sound_write(current, offset, data);
}

uint8_t gb_wave_r(address_space *, offs_t offset)
{
	return uint8_t(current->snd_regs[0x20 + (offset & 15)] | current->snd[2].on);
}

void gb_wave_w(address_space *, offs_t offset, uint8_t data)
{
	current->snd_regs[0x20 + (offset & 15)] = data;
}

void gameboy_sound_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(gb_sound_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(gameboy_sound_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "LR35902"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "LR35902"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/drux/audio/gb.cpp"); break;
	}
}
