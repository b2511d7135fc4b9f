// The YM2612 and YM3438 devices: one note per algorithm against a model
// written here, instant attack, the DAC on channel 6, the SSG-EG output
// level after random operator traffic, six unclamped channels, the ports,
// CSM on timer A, the saved items and a replay, and the pitch.
#include "emu/sound/2612intf.h"

#include "chiptest.h"
#include "opntest.h"
#include "psgtest.h"
#include "emu/mconfig.h"
#include "emu/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A multiple of 72: the stream runs at 106,534 Hz and the frequency base is 0.5.
MCONFIG_START(ym2612_config)
	MCONFIG_SOUND_ADD("ym", SOUND_YM2612, 7670448)
	MCONFIG_SOUND_ADD("pal", SOUND_YM2612, 7670453)
	MCONFIG_SOUND_ADD("twin", SOUND_YM3438, 7670448)
MCONFIG_END

struct model_op
{
	int mul, tl;
};

// Channel 1 keyed with an attack rate that skips the attack: every operator
// sits at its TL from the key-on. Operators in storage order 1, 3, 2, 4.
std::vector<int> model_note(int algo, int feedback, int block, int fnum, const std::array<model_op, 4> &ops, int count)
{
	static const model_tables t;
	uint32_t phase[4] = { 0, 0, 0, 0 }, incr[4];
	const uint32_t fc = (uint32_t(fnum) << 11) >> (7 - block);
	for (int i = 0; i < 4; i++)
		incr[i] = (fc * uint32_t(ops[size_t(i)].mul ? 2 * ops[size_t(i)].mul : 1)) >> 1;
	int y1_1 = 0, y1_2 = 0, delayed = 0;
	std::vector<int> out;
	for (int s = 0; s < count; s++)
	{
		auto env = [&](int i) { return ops[size_t(i)].tl * 8; };
		auto run = [&](int i, int mod) {
			return env(i) < 832 ? t.op(env(i), ((phase[i] & 0xffff0000u) + (uint32_t(mod) << 15)) >> 16) : 0;
		};
		const uint32_t fbk = feedback ? uint32_t(y1_1 + y1_2) << (feedback + 6) : 0;
		const int y1 = env(0) < 832 ? t.op(env(0), ((phase[0] & 0xffff0000u) + fbk) >> 16) : 0;
		const int late = y1_1;
		int y2 = 0, y3 = 0, y4 = 0, sum = 0, cell = 0;
		switch (algo)
		{
			case 0: y3 = run(1, delayed); y2 = run(2, late); cell = y2; y4 = run(3, y3); sum = y4; break;
			case 1: y3 = run(1, delayed); y2 = run(2, 0); cell = late + y2; y4 = run(3, y3); sum = y4; break;
			case 2: y3 = run(1, delayed); y2 = run(2, 0); cell = y2; y4 = run(3, late + y3); sum = y4; break;
			case 3: y3 = run(1, 0); y2 = run(2, late); cell = y2; y4 = run(3, delayed + y3); sum = y4; break;
			case 4: y3 = run(1, 0); y2 = run(2, late); y4 = run(3, y3); sum = y2 + y4; break;
			case 5: y3 = run(1, delayed); y2 = run(2, late); y4 = run(3, late); cell = late; sum = y2 + y3 + y4; break;
			case 6: y3 = run(1, 0); y2 = run(2, late); y4 = run(3, 0); sum = y2 + y3 + y4; break;
			default: y3 = run(1, 0); y2 = run(2, 0); y4 = run(3, 0); sum = late + y2 + y3 + y4; break;
		}
		delayed = cell;
		y1_2 = y1_1;
		y1_1 = y1;
		out.push_back(std::clamp(sum, -8192, 8191));
		for (int i = 0; i < 4; i++)
			phase[i] += incr[i];
	}
	return out;
}

struct ym2612_fixture : chip_test
{
	running_device *ym = nullptr;
	YM2612 *chip = nullptr;
	void SetUp() override
	{
		start(ym2612_config);
		ym = device("ym");
		chip = static_cast<ym2612_device_state *>(ym->token)->chip;
	}
	void reg(running_device *d, int r, int v)
	{
		ym2612_w(d, r >= 0x100 ? 2 : 0, uint8_t(r));
		ym2612_w(d, r >= 0x100 ? 3 : 1, uint8_t(v));
	}
	void reg(int r, int v) { reg(ym, r, v); }
	// Channel c (0-5) with its operators (storage order 1, 3, 2, 4), an
	// attack that skips to level 0, no decay, keyed (released first unless
	// told not to).
	void note(running_device *d, int c, int algo, int feedback, int block, int fnum, const std::array<model_op, 4> &ops,
	          bool release_first = true)
	{
		const int bank = c >= 3 ? 0x100 : 0, ch = c % 3;
		for (int n = 0; n < 4; n++)
		{
			const int r = bank + 4 * n + ch;
			reg(d, 0x30 + r, ops[size_t(n)].mul);
			reg(d, 0x40 + r, ops[size_t(n)].tl);
			reg(d, 0x50 + r, 0x1f);
			reg(d, 0x60 + r, 0x00);
			reg(d, 0x70 + r, 0x00);
			reg(d, 0x80 + r, 0x0f);
		}
		reg(d, bank + 0xb0 + ch, (feedback << 3) | algo);
		reg(d, bank + 0xa4 + ch, (block << 3) | (fnum >> 8));
		reg(d, bank + 0xa0 + ch, fnum & 0xff);
		if (release_first)
			reg(d, 0x28, c >= 3 ? 4 + ch : ch);   // so that a held key starts again
		reg(d, 0x28, 0xf0 | (c >= 3 ? 4 + ch : ch));
	}
	std::vector<int> samples(running_device *d, int count, int output = 0)
	{
		run->take(d);
		std::vector<int> heard = run->run_samples(d, count)[size_t(output)];
		heard.resize(std::min(heard.size(), size_t(count)));
		return heard;
	}
};

const std::array<model_op, 4> model_ops = { { { 1, 0x10 }, { 3, 0x20 }, { 2, 0x18 }, { 1, 0x00 } } };

TEST_F(ym2612_fixture, Identity)
{
	expect_chip_identity(SOUND_YM2612, "YM2612", "Yamaha FM", "1.0", "src/emu/sound/2612intf");
	EXPECT_EQ(chip_info(SOUND_YM3438, DEVICE_INFO_NAME), "YM3438");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(ym, 0)), 106534);
	EXPECT_EQ(stream_output_count(stream_nth_of_device(ym, 0)), 2);
	// the PAL clock is not a multiple of 72: the rate truncates
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(device("pal"), 0)), 7670453 / 72);
}

TEST_F(ym2612_fixture, EachAlgorithmAgainstTheModel)
{
	for (int algo = 0; algo < 8; algo++)
	{
		SCOPED_TRACE(algo);
		ym2612_chip_reset(chip);
		samples(ym, 4);   // silent samples clear the feedback and delay of the last note
		note(ym, 0, algo, 5, 4, 0x269, model_ops);
		const std::vector<int> heard = samples(ym, 4096);
		const std::vector<int> expected = model_note(algo, 5, 4, 0x269, model_ops, 4096);
		ASSERT_EQ(heard.size(), expected.size());
		const auto diff = std::mismatch(heard.begin(), heard.end(), expected.begin());
		EXPECT_EQ(diff.first, heard.end()) << "first difference at sample " << (diff.first - heard.begin());
		EXPECT_EQ(sample_checksum(heard), sample_checksum(expected));
		EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 1000);
	}
}

TEST_F(ym2612_fixture, AttackIndexFrom94SkipsTheAttack)
{
	struct { int ks_ar, block, sl_rr; uint8_t state; int volume; } cases[] = {
		{ 0x1f, 0, 0x1f, OPN_EG_DECAY, 0 },      // AR 31: index 94
		{ 0x1f, 0, 0x0f, OPN_EG_SUSTAIN, 0 },    // SL 0: straight to sustain
		{ 0xde, 7, 0x1f, OPN_EG_DECAY, 0 },      // AR 30, KS 3 at block 7: 92 + 7
		{ 0x1e, 0, 0x1f, OPN_EG_ATTACK, 1023 },  // AR 30, no key scale: 92 attacks
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.ks_ar);
		ym2612_chip_reset(chip);
		reg(0x50, c.ks_ar);
		reg(0x80, c.sl_rr);
		reg(0xa4, c.block << 3);
		reg(0xa0, 0x80);
		samples(ym, 1);   // refresh the key scale
		reg(0x28, 0x00);
		reg(0x28, 0x10);
		const opn_operator &op = chip->CH[0].ops[0];
		EXPECT_EQ(op.state, c.state);
		EXPECT_EQ(op.volume, c.volume);
	}
}

TEST_F(ym2612_fixture, DacReplacesChannel6)
{
	note(ym, 5, 7, 0, 4, 0x269, model_ops);
	for (int c = 0; c < 5; c++)
		reg(c >= 3 ? 0x1b4 + c - 3 : 0xb4 + c, 0x00);   // only channel 6 heard
	const std::vector<int> before = samples(ym, 500);
	EXPECT_GT(*std::max_element(before.begin(), before.end()), 1000);
	reg(0x1b6, 0x80);   // left only
	struct { int byte, level; } cases[] = { { 0x80, 0 }, { 0x00, -8192 }, { 0xff, 8128 } };
	reg(0x2b, 0x80);
	for (const auto &c : cases)
	{
		reg(0x2a, c.byte);
		const std::vector<int> left = samples(ym, 200, 0), right = samples(ym, 200, 1);
		EXPECT_TRUE(std::all_of(left.begin(), left.end(), [&](int v) { return v == c.level; })) << c.byte;
		EXPECT_TRUE(std::all_of(right.begin(), right.end(), [](int v) { return v == 0; }));
	}
	reg(0x2b, 0x00);
	const std::vector<int> tone = samples(ym, 500);
	EXPECT_GT(*std::max_element(tone.begin(), tone.end()), 1000);
}

TEST_F(ym2612_fixture, SsgOutputLevelFollowsEveryChange)
{
	test_random rng(2612);
	static const int groups[] = { 0x40, 0x50, 0x60, 0x70, 0x80, 0x90 };
	for (int c = 0; c < 3; c++)
		reg(0xa4 + c, 0x22), reg(0xa0 + c, 0x69);
	int inverted_seen = 0;
	for (int step = 0; step < 3000; step++)
	{
		const uint32_t pick = rng.next();
		if (pick % 5 == 0)
			reg(0x28, int((rng.next() & 0xf0) | (rng.next() % 3)));
		else
			reg(groups[pick % 6] + int((rng.next() >> 3) % 12 & ~3u) + int(rng.next() % 3), int(rng.next() & 0xff));
		if (pick % 7 == 0)
			samples(ym, int(rng.next() % 64));
		for (const opn_channel &ch : chip->CH)
			for (const opn_operator &op : ch.ops)
			{
				const bool inverted = (op.ssg & 8) && op.ssg_inv != (op.ssg & 4) && op.state > OPN_EG_RELEASE;
				const uint32_t expect = (inverted ? uint32_t((512 - op.volume) & 1023) : uint32_t(op.volume)) + op.tl;
				ASSERT_EQ(op.vol_out, expect) << "step " << step;
				inverted_seen += inverted;
			}
	}
	EXPECT_GT(inverted_seen, 0);   // the traffic reached the inverted form
}

TEST_F(ym2612_fixture, SixChannelsAreNotClamped)
{
	const std::array<model_op, 4> loud = { { { 1, 0 }, { 1, 0 }, { 1, 0 }, { 1, 0 } } };
	for (int c = 0; c < 6; c++)
		note(ym, c, 7, 0, 4, 0x269, loud);
	const std::vector<int> left = samples(ym, 2000), right = samples(ym, 2000, 1);
	EXPECT_GT(*std::max_element(left.begin(), left.end()), 5 * 8191);
	EXPECT_LT(*std::min_element(right.begin(), right.end()), -5 * 8191);
}

TEST_F(ym2612_fixture, PortsStatusAndUnselectedPair)
{
	chip->OPN.ST.status = 0x03;
	EXPECT_EQ(ym2612_r(ym, 0), 0x03);
	EXPECT_EQ(run->tm.log_text().find("read unmapped area"), std::string::npos);
	for (int n = 0; n < 5; n++)
		for (int port = 1; port < 4; port++)
			EXPECT_EQ(ym2612_r(ym, port), 0x03);
	char line[64];
	std::snprintf(line, sizeof(line), "YM2612 #%p:A=%d read unmapped area\n", chip->OPN.ST.param, 1);
	const std::string log = run->tm.log_text();
	const size_t first = log.find(line);
	EXPECT_NE(first, std::string::npos);
	EXPECT_EQ(log.find("read unmapped area", first + std::strlen(line)), std::string::npos);   // once, not per read

	ym2612_w(ym, 2, 0x30);
	ym2612_w(ym, 1, 0x55);   // bank 1 latched: port 1 data dropped
	EXPECT_EQ(chip->REGS[0x30], 0);
	EXPECT_EQ(chip->REGS[0x130], 0);
	EXPECT_EQ(chip->CH[0].ops[0].mul, 1u);
	ym2612_w(ym, 3, 0x42);
	EXPECT_EQ(chip->REGS[0x130], 0x42);
	EXPECT_EQ(chip->CH[3].ops[0].mul, 4u);
	ym2612_w(ym, 0, 0x31);
	ym2612_w(ym, 3, 0x99);   // bank 0 latched: port 3 data dropped
	EXPECT_EQ(chip->REGS[0x131], 0);
	EXPECT_EQ(chip->CH[4].ops[0].mul, 1u);
}

TEST_F(ym2612_fixture, CsmKeysChannel3OnTimerA)
{
	for (int mode : { 0x80, 0x40 })
	{
		SCOPED_TRACE(mode);
		ym2612_chip_reset(chip);
		samples(ym, 4);
		for (int n = 0; n < 4; n++)
		{
			reg(0x42 + 4 * n, 0);
			reg(0x52 + 4 * n, 0x1f);
			reg(0x82 + 4 * n, 0x0f);
		}
		reg(0xb2, 0x07);
		reg(0xa6, 0x22);
		reg(0xa2, 0x69);
		reg(0x24, 0xf0);   // TA 960: 64 x 144 clocks
		reg(0x27, mode | 0x05);
		const std::vector<int> heard = samples(ym, 2000);
		const bool sounded = std::any_of(heard.begin(), heard.end(), [](int v) { return v != 0; });
		EXPECT_EQ(sounded, mode == 0x80);
		EXPECT_EQ(ym2612_r(ym, 0) & 1, 1);   // timer A flag either way
		// a CSM key-on sounds one sample, then channel 3 releases
		EXPECT_EQ(chip->CH[2].ops[0].key, 0u);
	}
}

TEST_F(ym2612_fixture, SavedItemsAndReplay)
{
	const std::vector<std::string> names = state_names(run->tm, "YM2612/ym/");
	for (const char *want : { "F2612->REGS", "ST->busy_expiry_time.seconds", "ST->address", "ST->status", "ST->mode",
	                          "ST->TA", "ST->TBC", "CH->fc", "SLOT->volume", "F2612->OPN.SL3.fc", "F2612->addr_A1" })
		EXPECT_TRUE(std::any_of(names.begin(), names.end(), [&](const std::string &n) {
			return n.find(want) != std::string::npos;
		})) << want;
	EXPECT_FALSE(state_names(run->tm, "YM3438/twin/").empty());

	note(ym, 0, 4, 6, 4, 0x269, model_ops);
	note(ym, 4, 2, 3, 3, 0x1a0, model_ops);
	reg(0x2a, 0x20);
	reg(0x2b, 0x80);   // channel 6 as the DAC
	samples(ym, 3000);
	// 10,000 samples and more at 106,534 Hz
	const chip_samples first = run->expect_replay_after_load(opts, ym, 95000, [&] {
		reg(0x28, 0x00);
		reg(0xa0, 0x11);
		reg(0xb0, 0x00);
		reg(0x2b, 0x00);
	});
	ASSERT_GE(first.size(), 1u);
	EXPECT_GE(first[0].size(), 10000u);
	EXPECT_GT(*std::max_element(first[0].begin(), first[0].end()), 1000);
}

// A note held through a reset: the reset forgets the key, so the next key-on
// alone starts the note again.
TEST_F(ym2612_fixture, KeyOnAfterAResetSounds)
{
	note(ym, 1, 7, 0, 4, 0x269, model_ops);
	samples(ym, 500);
	device_call_reset(ym);
	const std::vector<int> quiet = samples(ym, 100);
	EXPECT_TRUE(std::all_of(quiet.begin(), quiet.end(), [](int v) { return v == 0; }));
	note(ym, 1, 7, 0, 4, 0x269, model_ops, false);
	const std::vector<int> heard = samples(ym, 500);
	EXPECT_GT(*std::max_element(heard.begin(), heard.end()), 1000);
}

// A load brings back the LFO of the saved state (from register 0x22) and
// the DAC setting of a reset before the save.
TEST_F(ym2612_fixture, LoadRestoresTheLfoAndAResetDac)
{
	note(ym, 0, 7, 0, 4, 0x269, model_ops);
	for (int n = 0; n < 4; n++)
		reg(0x60 + 4 * n, 0x80);   // amplitude modulation on every operator
	reg(0xb4, 0xc0 | 0x37);       // AMS 3, PMS 7
	samples(ym, 1000);
	reg(0x22, 0x0f);   // LFO on from position 0, saved at once
	const chip_samples lfo = run->expect_replay_after_load(opts, ym, 20000, [&] { reg(0x22, 0x00); });
	ASSERT_GE(lfo.size(), 1u);
	EXPECT_EQ(chip->OPN.lfo_accum_period, opn_lfo_periods[7] << 24);

	reg(0x2a, 0x20);
	reg(0x2b, 0x80);   // channel 6 as the DAC
	samples(ym, 100);
	device_call_reset(ym);
	samples(ym, 10);
	const chip_samples reset = run->expect_replay_after_load(opts, ym, 2000, [&] { reg(0x2b, 0x80); });
	ASSERT_GE(reset.size(), 1u);
	EXPECT_TRUE(std::all_of(reset[0].begin(), reset[0].end(), [](int v) { return v == 0; }));
	EXPECT_EQ(chip->dac_enable, 0);
}

TEST_F(ym2612_fixture, PitchBySox)
{
	running_device *pal = device("pal");
	const std::array<model_op, 4> sine = { { { 1, 0x7f }, { 1, 0x7f }, { 1, 0x7f }, { 1, 0x00 } } };
	note(pal, 0, 7, 0, 4, 644, sine);
	const int rate = 7670453 / 72;
	const std::vector<int> heard = samples(pal, rate);
	const double expected = 7670453.0 / 144.0 * 644 * 1 / double(1 << 17);
	const double measured = sox_frequency(heard, rate);
	EXPECT_NEAR(measured, expected, expected * 0.005);
}

// The YM2612 renders the same samples in pieces of any length: the LFO,
// SSG-EG, the 3-slot and CSM modes on timer A, and the DAC for a while.
TEST_F(ym2612_fixture, EnvelopesThroughLongRuns)
{
	note(ym, 0, 7, 0, 4, 0x269, model_ops);
	expect_envelopes_through_long_runs(
		&chip->OPN, &chip->CH[0], ym2612_advance_eg_channel, [&](int r, int v) { reg(r, v); },
		[&](int n) { samples(ym, n); }, 60000);
}

TEST(ym2612_pieces, SameSamplesInLongAndShortPieces)
{
	scoped_options opts{ sound_test_options };
	auto traffic = [](running_device *d, int step) {
		auto reg = register_writer(d, ym2612_w);
		opn_busy_traffic(reg, 2, step);
		if (step == 8)
		{
			reg(0, 0x2a, 0xa0);
			reg(0, 0x2b, 0x80);
		}
		if (step == 14)
			reg(0, 0x2b, 0x00);
	};
	EXPECT_GT(expect_same_samples_in_any_pieces(ym2612_config, "ym", traffic, 24), 1000);
}

} // namespace
