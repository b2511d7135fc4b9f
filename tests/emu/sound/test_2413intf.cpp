// The YM2413 device and its OPLL engine: the instrument table, the user
// instrument, rhythm mode, a note of each waveform against a model written
// here, the volume step, save states and two chips.
#include "chiptest.h"

#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/sound/2413intf.h"
#include "emu/sound/ym2413.h"

#include <cmath>

namespace {

MCONFIG_START(opll_tokens)
	MCONFIG_SOUND_ADD("opll", SOUND_YM2413, 3579545)
	MCONFIG_SOUND_ADD("opll2", SOUND_YM2413, 3579545)
MCONFIG_END

// The instruments as the chip's documentation gives them.
const uint8_t instruments[19][8] = {
	{ 0x49, 0x4C, 0x4C, 0x12, 0x00, 0x00, 0x00, 0x00 }, { 0x61, 0x61, 0x1E, 0x17, 0xF0, 0x78, 0x00, 0x17 },
	{ 0x13, 0x41, 0x1E, 0x0D, 0xD7, 0xF7, 0x13, 0x13 }, { 0x13, 0x01, 0x99, 0x04, 0xF2, 0xF4, 0x11, 0x23 },
	{ 0x21, 0x61, 0x1B, 0x07, 0xAF, 0x64, 0x40, 0x27 }, { 0x22, 0x21, 0x1E, 0x06, 0xF0, 0x75, 0x08, 0x18 },
	{ 0x31, 0x22, 0x16, 0x05, 0x90, 0x71, 0x00, 0x13 }, { 0x21, 0x61, 0x1D, 0x07, 0x82, 0x80, 0x10, 0x17 },
	{ 0x23, 0x21, 0x2D, 0x16, 0xC0, 0x70, 0x07, 0x07 }, { 0x61, 0x61, 0x1B, 0x06, 0x64, 0x65, 0x10, 0x17 },
	{ 0x61, 0x61, 0x0C, 0x18, 0x85, 0xF0, 0x70, 0x07 }, { 0x23, 0x01, 0x07, 0x11, 0xF0, 0xA4, 0x00, 0x22 },
	{ 0x97, 0xC1, 0x24, 0x07, 0xFF, 0xF8, 0x22, 0x12 }, { 0x61, 0x10, 0x0C, 0x05, 0xF2, 0xF4, 0x40, 0x44 },
	{ 0x01, 0x01, 0x55, 0x03, 0xF3, 0x92, 0xF3, 0xF3 }, { 0x61, 0x41, 0x89, 0x03, 0xF1, 0xF4, 0xF0, 0x13 },
	{ 0x01, 0x01, 0x16, 0x00, 0xFD, 0xF8, 0x2F, 0x6D }, { 0x01, 0x01, 0x00, 0x00, 0xD8, 0xD8, 0xF9, 0xF8 },
	{ 0x05, 0x01, 0x00, 0x00, 0xF8, 0xBA, 0x49, 0x55 },
};

struct OpllTest : chip_test
{
	void SetUp() override
	{
		start(opll_tokens);
		opll = device("opll");
		chip = ym2413_get_chip(opll);
	}
	void write(int reg, int value, running_device *dev = nullptr)
	{
		ym2413_w(dev ? dev : opll, 0, uint8_t(reg));
		ym2413_w(dev ? dev : opll, 1, uint8_t(value));
	}
	chip_samples samples(int count) { return run->run_samples(opll, count); }
	static double rms(const std::vector<int> &v, size_t from)
	{
		double sum = 0;
		for (size_t i = from; i < v.size(); i++)
			sum += double(v[i]) * v[i];
		return std::sqrt(sum / double(v.size() - from));
	}

	running_device *opll = nullptr;
	YM2413 *chip = nullptr;
};

TEST_F(OpllTest, InstrumentTableAndTheUserInstrument)
{
	for (int i = 0; i < 19; i++)
		for (int b = 0; b < 8; b++)
			EXPECT_EQ(chip->inst_tab[i][b], instruments[i][b]) << i << "," << b;
	// channels 0 and 1 on instrument 0, channel 2 on instrument 3
	write(0x31, 0x0f);
	write(0x32, 0x3f);
	write(0x0e, 0x20);   // rhythm: channels 6-8 are drums
	write(0x02, 0x25);   // user modulator KSL 0, TL 37
	EXPECT_EQ(chip->channels[0].SLOT[0].TL, 74u);
	EXPECT_EQ(chip->channels[1].SLOT[0].TL, 74u);
	EXPECT_EQ(chip->channels[2].SLOT[0].TL, uint32_t((instruments[3][2] & 0x3f) * 2));
	EXPECT_NE(chip->channels[6].SLOT[0].TL, 74u);
	EXPECT_EQ(chip->inst_tab[0][2], 0x25);
	// the same instrument with a new volume changes only the carrier
	const opll_slot mod = chip->channels[2].SLOT[0];
	write(0x32, 0x35);
	EXPECT_EQ(chip->channels[2].SLOT[1].TL, 5u * 8);
	EXPECT_EQ(std::memcmp(&mod, &chip->channels[2].SLOT[0], sizeof(mod)), 0);
	// 0x19-0x1F address channels 0-6
	write(0x19, 0x55);
	EXPECT_EQ(chip->channels[0].block_fnum & 0xff, 0x55u);
	// a reset restores the user instrument
	run->tm.reset();
	EXPECT_EQ(chip->inst_tab[0][2], instruments[0][2]);
}

TEST_F(OpllTest, RhythmModeLoadsTheDrumsAndOutputsApart)
{
	write(0x37, 0x50);   // high hat level 5, snare 0
	write(0x38, 0x30);
	write(0x0e, 0x20);
	EXPECT_EQ(chip->channels[6].SLOT[0].mul, 2);   // bass drum instrument row 16
	EXPECT_EQ(chip->channels[7].SLOT[0].TL, 5u * 8);
	EXPECT_EQ(chip->channels[8].SLOT[0].TL, 3u * 8);
	EXPECT_EQ(chip->channels[8].SLOT[0].mul, 10);  // instrument row 18: multiple 5
	// melody channels 6-8 keyed and pitched: silent on the melody output
	for (int c = 6; c < 9; c++)
	{
		write(0x10 + c, 0x80);
		write(0x20 + c, 0x1c);
	}
	chip_samples out = samples(3000);
	EXPECT_EQ(*std::max_element(out[0].begin(), out[0].end()), 0);
	EXPECT_EQ(*std::min_element(out[0].begin(), out[0].end()), 0);
	// each drum bit sounds on the rhythm output only
	for (int c = 6; c < 9; c++)
		write(0x20 + c, 0x00);
	for (int bit : { 0x10, 0x08, 0x04, 0x02, 0x01 })
	{
		SCOPED_TRACE(bit);
		write(0x0e, 0x20);
		samples(2000);
		write(0x0e, 0x20 | bit);
		out = samples(2000);
		EXPECT_GT(rms(out[1], 0), 10.0);
		EXPECT_EQ(*std::max_element(out[0].begin(), out[0].end()), 0);
	}
	// rhythm mode survives a reset
	run->tm.reset();
	EXPECT_EQ(chip->rhythm & 0x20, 0x20);
	// off: the drums are keyed off and keep their instruments
	write(0x0e, 0x3f);
	write(0x0e, 0x00);
	for (int c = 6; c < 9; c++)
		for (int s = 0; s < 2; s++)
			EXPECT_EQ(chip->channels[c].SLOT[s].key & 2, 0u);
	EXPECT_EQ(chip->channels[6].SLOT[0].mul, 2);
	out = samples(500);
	EXPECT_EQ(*std::max_element(out[1].begin(), out[1].end()), 0);   // no rhythm output outside it
}

// One note of each waveform against a model of the two-operator path and
// the envelope: damp, attack, decay to the sustain level, then sustain.
TEST_F(OpllTest, ANoteOfEachWaveformMatchesTheModel)
{
	const int32_t *tl = ym2413_tl_table();
	const uint32_t *sin = ym2413_sin_table();
	for (int wave = 0; wave < 2; wave++)
	{
		SCOPED_TRACE(wave);
		run->tm.reset();
		// the user instrument: mod MUL 1, car MUL 2, sustained; mod TL 20;
		// waveform on both; feedback 3; AR 12 / DR 4; SL 3 / RR 2
		const uint8_t bytes[8] = { 0x21, 0x22, 0x14, uint8_t((wave ? 0x18 : 0x00) | 3), 0xc4, 0xc4, 0x32, 0x32 };
		for (int r = 0; r < 8; r++)
			write(r, bytes[r]);
		write(0x30, 0x02);      // instrument 0, volume 2
		write(0x10, 0x5a);
		write(0x20, 0x14);      // key on, block 2, F-number 0x05A
		const std::vector<int> got = samples(6000)[0];

		// the model
		struct slot { uint32_t phase = 0; int32_t volume = 255; int state = 5; uint32_t tl, step; };
		const uint32_t fnum = 0x5a, block = 2;
		const double freqbase = (3579545.0 / 72) / (3579545 / 72);
		const uint32_t fc = uint32_t((fnum * 2) * 64 * freqbase * 64) >> (7 - block);
		slot m{ 0, 255, 5, 40, fc * 2 }, c{ 0, 255, 5, 16, fc * 4 };
		const uint32_t kcode = (block << 1) | (fnum >> 8);
		const uint32_t ksr = kcode >> 2;
		auto rate = [&](uint32_t base, int *shift, int *row) {
			const int i = int(base + ksr);
			if (i < 16) { *shift = 0; *row = 14; return; }
			const int r = (i - 16) >> 2, s = (i - 16) & 3;
			*shift = r <= 12 ? 13 - r : 0;
			*row = r <= 12 ? s : r == 13 ? 4 + s : r == 14 ? 8 + s : 12;
		};
		static const uint8_t inc[15][8] = { { 0, 1, 0, 1, 0, 1, 0, 1 }, { 0, 1, 0, 1, 1, 1, 0, 1 }, { 0, 1, 1, 1, 0, 1, 1, 1 },
			{ 0, 1, 1, 1, 1, 1, 1, 1 }, { 1, 1, 1, 1, 1, 1, 1, 1 }, { 1, 1, 1, 2, 1, 1, 1, 2 }, { 1, 2, 1, 2, 1, 2, 1, 2 },
			{ 1, 2, 2, 2, 1, 2, 2, 2 }, { 2, 2, 2, 2, 2, 2, 2, 2 }, { 2, 2, 2, 4, 2, 2, 2, 4 }, { 2, 4, 2, 4, 2, 4, 2, 4 },
			{ 2, 4, 4, 4, 2, 4, 4, 4 }, { 4, 4, 4, 4, 4, 4, 4, 4 }, { 8, 8, 8, 8, 8, 8, 8, 8 }, { 0, 0, 0, 0, 0, 0, 0, 0 } };
		int dp_sh, dp_row, ar_sh, ar_row, dr_sh, dr_row;
		rate(16 + 13 * 4, &dp_sh, &dp_row);
		rate(16 + 12 * 4, &ar_sh, &ar_row);
		rate(16 + 4 * 4, &dr_sh, &dr_row);
		const uint32_t wt = wave ? 1024 : 0;
		int32_t out1[2] = { 0, 0 };
		uint32_t eg_cnt = 0;
		auto op = [&](uint32_t index, const slot &s) {
			const uint32_t env = s.tl + uint32_t(s.volume);
			if (env >= 176) return 0;
			const uint32_t p = env * 32 + sin[wt + (index & 0x3ff)];
			return p >= 5632 ? 0 : tl[p];
		};
		std::vector<int> want;
		for (int n = 0; n < 6000; n++)
		{
			const int32_t sum = out1[0] + out1[1];
			out1[0] = out1[1];
			out1[1] = op(uint32_t(int32_t((m.phase & 0xffff0000u) + (uint32_t(sum) << (3 + 8))) >> 16), m);
			want.push_back(op((c.phase >> 16) + uint32_t(2 * out1[0]), c));
			eg_cnt++;   // one envelope tick a sample at clock / 72
			for (slot *s : { &m, &c })
			{
				auto tick = [&](int sh, int row) { return (eg_cnt & ((1u << sh) - 1)) == 0 ? inc[row][(eg_cnt >> sh) & 7] : -1; };
				int step;
				switch (s->state)
				{
					case 5: if ((step = tick(dp_sh, dp_row)) >= 0) { s->volume += step; if (s->volume >= 255) { s->volume = 255; s->state = 4; s->phase = 0; } } break;
					case 4: if ((step = tick(ar_sh, ar_row)) >= 0) { s->volume += (~s->volume * step) >> 2; if (s->volume <= 0) { s->volume = 0; s->state = 3; } } break;
					case 3: if ((step = tick(dr_sh, dr_row)) >= 0) { s->volume += step; if (s->volume >= 24) s->state = 2; } break;
					default: break;
				}
			}
			m.phase += m.step;
			c.phase += c.step;
		}
		EXPECT_EQ(got, want);
		EXPECT_GT(rms(got, 3000), 100.0);
	}
}

TEST_F(OpllTest, EachVolumeStepIsThreeDecibels)
{
	// the user instrument: a carrier with the fastest attack and no decay
	const uint8_t bytes[8] = { 0x21, 0x21, 0x3f, 0x00, 0xf0, 0xf0, 0x00, 0x00 };
	for (int r = 0; r < 8; r++)
		write(r, bytes[r]);
	write(0x10, 0xc0);
	double last = 0;
	for (int vol = 2; vol <= 6; vol++)
	{
		write(0x20, 0x00);
		samples(4000);
		write(0x30, vol);
		write(0x20, 0x16);
		const double level = rms(samples(8000)[0], 4000);
		if (vol > 2)
		{
			EXPECT_NEAR(20 * std::log10(last / level), 3.0, 0.5) << vol;
		}
		last = level;
	}
}

TEST_F(OpllTest, TheSustainLineIsLoggedOnlyWhenItChanges)
{
	run->tm.clear_log();
	write(0x20, 0x20);
	write(0x20, 0x30);
	write(0x20, 0x20);
	write(0x20, 0x00);
	const std::string log = run->tm.log_text();
	size_t count = 0;
	for (size_t at = log.find("chan=0 sus="); at != std::string::npos; at = log.find("chan=0 sus=", at + 1))
		count++;
	EXPECT_EQ(count, 2u);
}

TEST_F(OpllTest, ASaveStateMidNoteReplaysAndTwoChipsAgree)
{
	running_device *other = device("opll2");
	for (running_device *d : { opll, other })
	{
		write(0x0e, 0x20, d);
		write(0x30, 0x51, d);
		write(0x10, 0xa0, d);
		write(0x20, 0x17, d);
		write(0x0e, 0x3f, d);
	}
	std::vector<int> a, b;
	for (int step = 0; step < 40; step++)
	{
		run->tm.run_until(attotime_add(run->tm.now(), at_us(1000)), run->stop);
		const std::vector<int> na = new_samples(opll), nb = new_samples(other);
		a.insert(a.end(), na.begin(), na.end());
		b.insert(b.end(), nb.begin(), nb.end());
		streams_update(run->tm);
	}
	EXPECT_EQ(a, b);
	run->expect_replay_after_load(opts, opll, 100000, [&] {
		write(0x0e, 0x00);
		write(0x20, 0x00);
	});
}

// The OPLL renders the same samples in pieces of any length: instruments
// with vibrato and tremolo, sustain, key-offs and rhythm mode on and off.
TEST(ym2413_pieces, SameSamplesInLongAndShortPieces)
{
	scoped_options opts{ sound_test_options };
	auto traffic = [](running_device *d, int step) {
		auto reg = [port = register_writer(d, ym2413_w)](int r, int v) { port(0, r, v); };
		if (step == 0)
		{
			const int user[8] = { 0xe1, 0xc1, 0x10, 0x07, 0xf2, 0xf4, 0x24, 0x36 };
			for (int i = 0; i < 8; i++)
				reg(i, user[i]);
			for (int c = 0; c < 9; c++)
			{
				reg(0x30 + c, ((c * 5) & 15) << 4 | 2);
				reg(0x10 + c, 0x80 + 17 * c);
				reg(0x20 + c, 0x14 + (c & 1) * 0x20);
			}
			return;
		}
		reg(0x0e, step % 4 == 2 ? 0x20 | (step & 0x1f) : 0x00);
		reg(0x30 + step % 9, (step * 0x13) & 0xff);
		reg(0x20 + step % 9, 0x10 | (step & 0x2f));
	};
	EXPECT_GT(expect_same_samples_in_any_pieces(opll_tokens, "opll", traffic, 24), 1000);
}

} // namespace
