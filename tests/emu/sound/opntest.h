// opntest.h - what the OPN-family device tests share: the next samples of
// one output of a device's FM stream (its second stream, after the SSG
// part's).
#pragma once

#include "chiptest.h"
#include "emu/sound/fm.h"

#include <algorithm>
#include <cmath>
#include <vector>

// The FM stream's next count samples of one of its outputs.
inline std::vector<int> fm_stream_samples(chip_runner &run, running_device *device, int count, int output = 0)
{
	sound_stream *fm = stream_nth_of_device(device, 1);
	const int first = stream_output_count(stream_nth_of_device(device, 0));
	const attotime until =
	    attotime_add(stream_current_time(fm), attotime_multiply(stream_sample_period(fm), uint32_t(count)));
	std::vector<int> heard = run.run_to(device, attotime_add(until, at_us(1)))[size_t(first + output)];
	heard.resize(std::min(heard.size(), size_t(count)));
	return heard;
}

// The power and log-sine tables of an OPN operator, from their definitions.
struct model_tables
{
	std::vector<int> power, logsin;
	model_tables() : power(13 * 512), logsin(1024)
	{
		for (int x = 0; x < 256; x++)
		{
			const int m = int(std::floor(65536.0 / std::pow(2.0, (x + 1) / 256.0)));
			const int n = ((m / 16) / 2 + (m / 16) % 2) * 4;
			for (int row = 0; row < 13; row++)
			{
				power[size_t(row * 512 + x * 2)] = n >> row;
				power[size_t(row * 512 + x * 2 + 1)] = -(n >> row);
			}
		}
		for (int i = 0; i < 1024; i++)
		{
			const double s = std::sin((i + 0.5) * M_PI / 512.0);
			const int t = int(512.0 * std::log2(1.0 / std::fabs(s)));
			logsin[size_t(i)] = 2 * (t / 2 + t % 2) + (s < 0 ? 1 : 0);
		}
	}
	// An operator at attenuation env with its 10-bit sine index.
	int op(int env, uint32_t index) const
	{
		const size_t p = size_t(env) * 8 + size_t(logsin[index & 1023]);
		return p < power.size() ? power[p] : 0;
	}
};

// Register traffic for an OPN-family chip, step by step, through
// reg(port, r, v): at step 0 a note on every channel of ports ports (one or
// two) with full feedback, the LFO and its sensitivities and timer A
// running; then algorithm and feedback changes, SSG-EG on and off, LFO
// rates, key-offs and key-ons, and 3-slot and CSM modes in turn.
template<class Reg>
void opn_busy_traffic(Reg reg, int ports, int step)
{
	if (step == 0)
	{
		reg(0, 0x22, 0x0b);
		for (int p = 0; p < ports; p++)
			for (int c = 0; c < 3; c++)
			{
				for (int op = 0; op < 16; op += 4)
				{
					reg(p, 0x30 + op + c, (0x01 + 0x13 * op + c) & 0x7f);
					reg(p, 0x40 + op + c, op == 12 ? 0x04 : 0x10 + 2 * op);
					reg(p, 0x50 + op + c, 0x1f | (op << 4));
					reg(p, 0x60 + op + c, 0x84);
					reg(p, 0x70 + op + c, op == 4 ? 0x03 : 0x00);
					reg(p, 0x80 + op + c, 0x2f);
				}
				reg(p, 0xb0 + c, 0x38 | ((c + 3 * p) & 7));
				reg(p, 0xb4 + c, 0xc0 | ((c + 1) << 4) | ((c + 5 * p + 1) & 7));
				reg(p, 0xa4 + c, 0x20 | (c + p));
				reg(p, 0xa0 + c, 0x69 + 0x20 * c);
				reg(0, 0x28, 0xf0 | (4 * p + c));
			}
		reg(0, 0x24, 0xf0);
		reg(0, 0x25, 0x01);
		reg(0, 0x27, 0x05);
		return;
	}
	const int p = step % ports, c = step % 3;
	reg(p, 0xb0 + c, (step * 7) & 0x3f);
	reg(p, 0x90 + 4 * (step % 4) + c, step % 3 == 1 ? 0x08 | (step & 7) : 0);
	if (step % 4 == 0)
		reg(0, 0x22, 0x08 | (step & 7));
	if (step % 5 == 0)
		reg(0, 0x28, 4 * p + c);
	if (step % 5 == 2)
		reg(0, 0x28, 0xf0 | (4 * p + c));
	if (step % 6 == 3)
		reg(0, 0x27, 0x45);
	if (step % 6 == 5)
		reg(0, 0x27, 0x85);
	if (step % 6 == 1)
		reg(0, 0x27, 0x15);
}

// Channel 1's operators (channel, of engine) under each case's rates, keyed
// and then released: after each phase of many samples rendered in long
// pieces, the operators stand where stepping their envelopes at every tick
// (advance at each counter value) puts them, so a renderer that skips
// envelope ticks skips none that matter. reg(r, v) writes a register,
// render(n) takes n samples.
template<class Engine, class Reg, class Render>
void expect_envelopes_through_long_runs(Engine *engine, const opn_channel *channel,
                                        void (*advance)(Engine *, opn_channel *), Reg reg, Render render, int samples)
{
	const struct
	{
		int ks_ar, d1r, d2r, sl_rr;
	} cases[] = {
		{ 0x1f, 0x04, 0x00, 0x2f },   // instant attack, decay to a sustain that stays
		{ 0x0c, 0x0a, 0x03, 0x5a },   // slow attack, decay and sustain rate
		{ 0xc8, 0x02, 0x01, 0xf3 },   // key scale, slow rates, SL 15
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.ks_ar);
		reg(0x28, 0x00);   // so that the key-on below starts the envelope
		for (int op = 0; op < 16; op += 4)
		{
			reg(0x50 + op, (c.ks_ar & 0xc0) | std::max(1, (c.ks_ar & 0x1f) - op / 2));
			reg(0x60 + op, c.d1r);
			reg(0x70 + op, c.d2r);
			reg(0x80 + op, c.sl_rr);
		}
		for (int key : { 0xf0, 0x00 })
		{
			SCOPED_TRACE(key);
			reg(0x28, key);
			render(1);
			opn_channel expected = *channel;
			const uint32_t from = engine->eg_counter;
			render(samples);
			const uint32_t to = engine->eg_counter;
			EXPECT_GT(to - from, uint32_t(samples / 8));
			for (uint32_t t = from; t != to;)
			{
				engine->eg_counter = ++t;
				advance(engine, &expected);
			}
			engine->eg_counter = to;
			for (int i = 0; i < 4; i++)
			{
				EXPECT_EQ(channel->ops[i].state, expected.ops[i].state) << i;
				EXPECT_EQ(channel->ops[i].volume, expected.ops[i].volume) << i;
				EXPECT_EQ(channel->ops[i].vol_out, expected.ops[i].vol_out) << i;
			}
		}
	}
}
