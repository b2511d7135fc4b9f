// The SID: waveforms, master volume, muting, envelope timing and release,
// read-back registers, the fixed and combined tables, high and low sample
// rates, per-voice noise, per-chip waveforms and the saved state.
#include "emu/sound/sid6581.h"

#include "chiptest.h"
#include "emu/mconfig.h"
#include "emu/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr uint32_t PAL_CLOCK = 985248;

std::unique_ptr<sid_chip> make_sid(uint32_t rate, int type = 0, uint32_t clock = PAL_CLOCK)
{
	auto chip = std::make_unique<sid_chip>();
	std::memset(static_cast<void *>(chip.get()), 0, sizeof(sid_chip));
	chip->sample_rate = rate;
	chip->clock = clock;
	chip->type = type;
	sid_core_init(chip.get());
	return chip;
}

std::vector<int32_t> mix(sid_chip *chip, int count)
{
	std::vector<int32_t> out(static_cast<size_t>(count));
	sid_mix_samples(chip, out.data(), count);
	return out;
}

void set_freq(sid_chip *chip, int voice, int freq)
{
	sid_reg_write(chip, voice * 7 + 0, freq & 0xff);
	sid_reg_write(chip, voice * 7 + 1, freq >> 8);
}

// Samples until the volume of voice 1 reaches a value, or -1.
int samples_until_volume(sid_chip *chip, int volume, int limit)
{
	for (int n = 1; n <= limit; n++)
	{
		mix(chip, 1);
		if (chip->voice[0].env_volume == volume)
			return n;
	}
	return -1;
}

// The wraps of voice v's phase over count samples.
int phase_wraps(sid_chip *chip, int v, int count)
{
	int wraps = 0;
	uint16_t last = chip->voice[v].wave_step;
	for (int n = 0; n < count; n++)
	{
		mix(chip, 1);
		if (chip->voice[v].wave_step < last)
			wraps++;
		last = chip->voice[v].wave_step;
	}
	return wraps;
}

struct sid_case
{
	const char *name;
	void (*check)();
};

const sid_case cases[] = {
	{ "pulse 0x800 is 255 then 0",
	  [] {
		  auto chip = make_sid(44100);
		  set_freq(chip.get(), 0, 7509); // about 100 samples a cycle
		  sid_reg_write(chip.get(), 2, 0x00);
		  sid_reg_write(chip.get(), 3, 0x08);
		  sid_reg_write(chip.get(), 6, 0xf0);
		  sid_reg_write(chip.get(), 4, 0x41);
		  mix(chip.get(), 300);
		  // runs of 255 and 0 of half a cycle each
		  std::vector<int> runs;
		  int last = -1;
		  for (int n = 0; n < 400; n++)
		  {
			  mix(chip.get(), 1);
			  const int out = chip->voice[0].output;
			  ASSERT_TRUE(out == 0 || out == 255) << out;
			  if (out != last)
				  runs.push_back(0);
			  runs.back()++;
			  last = out;
		  }
		  ASSERT_GE(runs.size(), 6u);
		  for (size_t n = 1; n + 1 < runs.size(); n++)
			  EXPECT_NEAR(runs[n], 50, 1) << n;
	  } },
	{ "master volume steps shift the silent output by 256",
	  [] {
		  auto chip = make_sid(44100);
		  for (int m = 0; m < 16; m++)
		  {
			  sid_reg_write(chip.get(), 0x18, m);
			  EXPECT_EQ(mix(chip.get(), 4), std::vector<int32_t>(4, 256 * m)) << m;
		  }
	  } },
	{ "frequency 15 mutes the oscillator, the envelope runs",
	  [] {
		  auto chip = make_sid(44100);
		  sid_reg_write(chip.get(), 0x18, 15);
		  set_freq(chip.get(), 0, 15);
		  sid_reg_write(chip.get(), 5, 0x20);
		  sid_reg_write(chip.get(), 6, 0xf0);
		  sid_reg_write(chip.get(), 4, 0x21);
		  const std::vector<int32_t> out = mix(chip.get(), 200);
		  EXPECT_EQ(out, std::vector<int32_t>(200, out[0]));
		  EXPECT_EQ(chip->voice[0].wave_step, 0);
		  EXPECT_GT(chip->voice[0].env_volume, 50);
	  } },
	{ "attack 0 reaches 254 in sample 100, decay starts with 255 in 101",
	  [] {
		  auto chip = make_sid(44100);
		  set_freq(chip.get(), 0, 1000);
		  sid_reg_write(chip.get(), 5, 0x0a);
		  sid_reg_write(chip.get(), 6, 0x00);
		  sid_reg_write(chip.get(), 4, 0x21);
		  std::vector<int> vol;
		  for (int n = 0; n < 101; n++)
		  {
			  mix(chip.get(), 1);
			  vol.push_back(chip->voice[0].env_volume);
		  }
		  EXPECT_EQ(vol[0], 0);
		  for (size_t n = 1; n < 99; n++)
		  {
			  EXPECT_GE(vol[n] - vol[n - 1], 2) << n;
			  EXPECT_LE(vol[n] - vol[n - 1], 3) << n;
		  }
		  EXPECT_EQ(vol[99], 254);
		  EXPECT_EQ(vol[100], 255);
		  EXPECT_EQ(chip->voice[0].env_state, 6); // decay
	  } },
	{ "gate off at volume 100 starts at the first release index with 100 or less",
	  [] {
		  auto chip = make_sid(44100);
		  set_freq(chip.get(), 0, 1000);
		  sid_reg_write(chip.get(), 5, 0x80);
		  sid_reg_write(chip.get(), 6, 0xf0);
		  sid_reg_write(chip.get(), 4, 0x21);
		  ASSERT_GT(samples_until_volume(chip.get(), 100, 10000), 0);
		  sid_reg_write(chip.get(), 4, 0x20);
		  mix(chip.get(), 1);
		  int first = 1;
		  while (sid_release_table[first] > 100)
			  first++;
		  EXPECT_EQ(uint32_t(first), sid_release_position[100]);
		  EXPECT_EQ(chip->voice[0].env_volume, sid_release_table[first]);
		  EXPECT_EQ(chip->voice[0].env_state, 10); // release
		  EXPECT_EQ(chip->voice[0].env_step - chip->voice[0].env_step_add, first);
	  } },
	{ "0x1d-0x1f read 0xff, write-only registers read back, no pots read 0",
	  [] {
		  auto chip = make_sid(44100);
		  sid_reg_write(chip.get(), 4, 0x41);
		  EXPECT_EQ(sid_reg_read(chip.get(), 4), 0x41);
		  EXPECT_EQ(sid_reg_read(chip.get(), 0x19), 0);
		  EXPECT_EQ(sid_reg_read(chip.get(), 0x1a), 0);
		  for (int r = 0x1d; r <= 0x1f; r++)
			  EXPECT_EQ(sid_reg_read(chip.get(), r), 0xff);
	  } },
	{ "filter type 0 silences a routed voice; voice 3 off unless routed",
	  [] {
		  auto chip = make_sid(44100);
		  set_freq(chip.get(), 2, 3000);
		  sid_reg_write(chip.get(), 0x13, 0x00);
		  sid_reg_write(chip.get(), 0x14, 0xf0);
		  sid_reg_write(chip.get(), 0x12, 0x21);
		  sid_reg_write(chip.get(), 0x18, 0x0f);
		  mix(chip.get(), 100);
		  EXPECT_NE(mix(chip.get(), 50), std::vector<int32_t>(50, 256 * 15));
		  sid_reg_write(chip.get(), 0x18, 0x8f); // voice 3 off
		  EXPECT_EQ(mix(chip.get(), 50), std::vector<int32_t>(50, 256 * 15));
		  sid_reg_write(chip.get(), 0x17, 0x04); // routed, filter type 0
		  sid_reg_write(chip.get(), 0x18, 0x0f);
		  EXPECT_EQ(mix(chip.get(), 50), std::vector<int32_t>(50, 256 * 15));
		  sid_reg_write(chip.get(), 0x18, 0x9f); // low-pass, routed voice 3 stays on
		  mix(chip.get(), 100);
		  EXPECT_NE(mix(chip.get(), 50), std::vector<int32_t>(50, 256 * 15));
	  } },
};

TEST(sid, Behaviours)
{
	for (const sid_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		c.check();
	}
}

// The envelope tables, recomputed from their definitions.
TEST(sid, EnvelopeTables)
{
	std::vector<int> release;
	const struct { int hi, lo, count; } runs[] = { { 255, 95, 2 }, { 94, 56, 4 }, { 55, 28, 8 },
		                                           { 27, 16, 16 }, { 15, 8, 32 },  { 7, 1, 60 } };
	for (const auto &r : runs)
		for (int v = r.hi; v >= r.lo; v--)
			release.insert(release.end(), size_t(r.count), v);
	release.push_back(0);
	ASSERT_EQ(release.size(), size_t(SID_RELEASE_LENGTH));
	for (size_t i = 0; i < release.size(); i++)
		ASSERT_EQ(sid_release_table[i], release[i]) << i;
	EXPECT_EQ(sid_release_position[255], 0u);
	for (int v = 0; v < 255; v++)
	{
		size_t i = 1;
		while (i < 1570 && release[i] > v)
			i++;
		EXPECT_EQ(sid_release_position[v], i) << v;
	}
	const struct { int k, v; } curve[] = { { 0, 0 }, { 1, 6 }, { 16, 37 }, { 64, 117 }, { 128, 187 }, { 200, 234 } };
	for (const auto &c : curve)
		EXPECT_EQ(sid_attack_curve(c.k), c.v) << c.k;
	for (int k = 253; k < 256; k++)
		EXPECT_EQ(sid_attack_curve(k), 255);
	auto chip = make_sid(44100);
	EXPECT_EQ(chip->attack_rate[0], 2u);
	EXPECT_EQ(chip->attack_rate_fraction[0], 37732u);
	EXPECT_EQ(chip->decay_rate[0], 3u);
	EXPECT_EQ(chip->decay_rate_fraction[0], 65369u);
	EXPECT_EQ(chip->env_amp[15 * 256 + 128], 187 * 256);
	EXPECT_EQ(chip->env_amp[0 * 256 + 255], 0);
	// amplitudes: 0.7 times the truncated quotient, truncated again from the
	// exact product (20 x -128 / 255 = -10 gives -6, not -7)
	EXPECT_EQ(chip->amp[20 * 256 + 0], -6);
	EXPECT_EQ(chip->amp[255 * 256 + 0], -89);
	EXPECT_EQ(chip->amp[255 * 256 + 255], 88);
	EXPECT_EQ(chip->amp[0 * 256 + 17], 0);
}

// The combined waveforms: a few pinned values, no silent table, the
// 6581's 0x3/0x6/0x7 at most 127, the pulse tables 0 in their upper half.
TEST(sid, CombinedWaveforms)
{
	const struct { int type, wave, index, value; } pinned[] = {
		{ 1, 3, 0x7f0, 0x3e }, { 1, 3, 0xff0, 0x00 }, { 1, 5, 0x400, 0x80 }, { 1, 6, 0xff0, 0xff },
		{ 1, 7, 0xff0, 0x00 }, { 0, 3, 0x7f0, 0x1e }, { 0, 5, 0x7f8, 0x7f }, { 0, 6, 0xff0, 0x7f },
		{ 0, 7, 0x7f0, 0x1e }, { 1, 5, 0x1000, 0 },   { 0, 6, 0x1fff, 0 },
	};
	for (const auto &p : pinned)
		EXPECT_EQ(sid_combined_table(p.type, p.wave)[p.index], p.value) << p.type << " " << p.wave << " " << p.index;
	for (int type = 0; type < 2; type++)
		for (int wave : { 3, 5, 6, 7 })
		{
			const uint8_t *t = sid_combined_table(type, wave);
			int nonzero = 0, top = 0;
			for (int k = 0; k < 4096; k++)
			{
				nonzero += t[k] != 0;
				top = std::max<int>(top, t[k]);
			}
			EXPECT_GT(nonzero, 0) << type << " " << wave;
			if (type == 0 && wave != 5)
			{
				EXPECT_LE(top, 127);
			}
			if (wave != 3)
			{
				for (int k = 4096; k < 8192; k++)
					ASSERT_EQ(t[k], 0);
			}
		}
	// and each plays: a voice with the combined waveform is not silent
	for (int type = 0; type < 2; type++)
		for (int control : { 0x31, 0x51, 0x61, 0x71 })
		{
			if (type == 0 && control == 0x71)
				continue; // not selected on the 6581
			auto chip = make_sid(44100, type);
			set_freq(chip.get(), 0, 2000);
			sid_reg_write(chip.get(), 2, 0x00);
			sid_reg_write(chip.get(), 3, 0x08);
			sid_reg_write(chip.get(), 6, 0xf0);
			sid_reg_write(chip.get(), 0x18, 15);
			sid_reg_write(chip.get(), 4, control);
			const std::vector<int32_t> out = mix(chip.get(), 2000);
			EXPECT_NE(*std::min_element(out.begin(), out.end()), *std::max_element(out.begin(), out.end()))
			    << type << " " << control;
		}
}

// Two chips of different types keep their own combined waveforms.
TEST(sid, CombinedWaveformsPerChip)
{
	auto a = make_sid(44100, 0);
	auto b = make_sid(44100, 1);
	EXPECT_EQ(a->wave_3, sid_combined_table(0, 3));
	EXPECT_EQ(b->wave_3, sid_combined_table(1, 3));
	EXPECT_NE(a->wave_3, b->wave_3);
}

// The pitch at 44.1 and 96 kHz, and a 2 kHz rate with the highest
// frequency (cycles shorter than one sample) runs without fault.
TEST(sid, SampleRates)
{
	for (uint32_t rate : { 44100u, 96000u })
	{
		auto chip = make_sid(rate);
		const int freq = 0x1cd6;
		set_freq(chip.get(), 0, freq);
		sid_reg_write(chip.get(), 4, 0x20);
		const double hz = freq * double(PAL_CLOCK) / 16777216.0;
		const int wraps = phase_wraps(chip.get(), 0, int(rate)); // one second
		EXPECT_NEAR(wraps, hz, hz * 0.005) << rate;
	}
	auto chip = make_sid(2000);
	EXPECT_EQ(chip->sample_rate, 2000u);
	set_freq(chip.get(), 0, 0xffff);
	sid_reg_write(chip.get(), 4, 0x21);
	set_freq(chip.get(), 1, 0xffff);
	sid_reg_write(chip.get(), 11, 0x81);
	mix(chip.get(), 4000);
	EXPECT_GE(chip->voice[0].cycle_count, 0);
}

// A muted voice counts its cycle down each sample: from near the count's
// bottom (a voice muted for half a day, or a loaded count) it stays at or
// below 0 rather than wrapping round to a cycle of billions of samples.
TEST(sid, AMutedVoicesCycleCountStaysAtOrBelowZero)
{
	auto chip = make_sid(44100);
	ASSERT_EQ(chip->voice[0].out_routine, SID_OUT_MUTE);
	chip->voice[0].cycle_count = INT32_MIN + 5;
	mix(chip.get(), 100);
	EXPECT_LE(chip->voice[0].cycle_count, 0);
}

// Each voice keeps its own noise routine: a fast voice does not turn a
// slow one, on this chip or another, into a fast one.
// One filter stage in the arithmetic of T: the state update and the result
// of the type, every conversion to an integer truncating.
template <typename T>
int filter_model(int type, float &low, float &ref, float dy_f, float rdy_f, int x)
{
	const T dy = dy_f, rdy = rdy_f;
	T nl;
	if (type == 0x40)
		nl = float(low + T(0.1L) * ref * dy);
	else
		nl = low + ref * dy;
	const T nr = ref + ((x - nl) - ref * rdy) * dy;
	low = float(nl);
	ref = float(nr);
	switch (type)
	{
		case 0x20: return int8_t(uint8_t(int16_t((long long)(nr - T(0.25L) * nl))));
		case 0x40: return std::clamp(int((long long)(nr - (long long)(x / 8))), -128, 127);
		case 0x50:
		case 0x70: return int8_t(uint8_t(x - (int((long long)(x - nl)) >> 1)));
		case 0x60: return int8_t(uint8_t(int16_t((long long)(x - nl))));
		default: return int8_t(uint8_t(int16_t((long long)nl)));
	}
}

// The filter path against its arithmetic in extended precision: one chip
// plays voice 1 unrouted, which shows the filter's input x in its samples;
// a twin routes the same voice through the filter, and its samples must
// equal the model's results sample for sample, for every filter type.
TEST(sid, FilterMatchesItsArithmetic)
{
	struct filter_case
	{
		int type, cutoff, resonance;
	};
	const filter_case cases[] = {
		{ 0x10, 0x300, 0x0 }, { 0x10, 0x7ff, 0xf }, { 0x20, 0x440, 0x8 }, { 0x30, 0x123, 0x3 },
		{ 0x40, 0x200, 0x0 }, { 0x40, 0x6a5, 0xc }, { 0x50, 0x380, 0x5 }, { 0x60, 0x0a0, 0x2 },
		{ 0x70, 0x555, 0xa },
	};
	auto play = [](sid_chip *chip) {
		set_freq(chip, 0, 0x1cd6);
		sid_reg_write(chip, 5, 0x48);
		sid_reg_write(chip, 6, 0xa9);
		sid_reg_write(chip, 4, 0x21);
	};
	const int count = 20000;
	for (const filter_case &c : cases)
	{
		auto plain = make_sid(48000);
		auto filtered = make_sid(48000);
		sid_reg_write(plain.get(), 0x18, 0x0f);
		sid_reg_write(filtered.get(), 0x15, c.cutoff & 7);
		sid_reg_write(filtered.get(), 0x16, c.cutoff >> 3);
		sid_reg_write(filtered.get(), 0x17, c.resonance << 4 | 0x01);
		sid_reg_write(filtered.get(), 0x18, c.type | 0x0f);
		play(plain.get());
		play(filtered.get());
		// the coefficients the chip derived from its registers, each half
		const float dy1 = filtered->filter_dy, rdy1 = filtered->filter_res_dy;
		const std::vector<int32_t> in = mix(plain.get(), count / 2);
		const std::vector<int32_t> out = mix(filtered.get(), count / 2);
		// a register write between the two halves: new coefficients, same state
		sid_reg_write(plain.get(), 0x06, 0x39);
		sid_reg_write(filtered.get(), 0x06, 0x39);
		sid_reg_write(plain.get(), 0x16, (c.cutoff >> 3) ^ 0x15);
		sid_reg_write(filtered.get(), 0x16, (c.cutoff >> 3) ^ 0x15);
		const float dy2 = filtered->filter_dy, rdy2 = filtered->filter_res_dy;
		std::vector<int32_t> in2 = mix(plain.get(), count / 2), out2 = mix(filtered.get(), count / 2);

		float low = 0, ref = 0;
		int mismatches = 0, first = -1, heard = 0;
		for (int n = 0; n < count; n++)
		{
			const bool second = n >= count / 2;
			const int x = (second ? in2[size_t(n - count / 2)] : in[size_t(n)]) / 64 - 60;
			const int y = (second ? out2[size_t(n - count / 2)] : out[size_t(n)]) / 64 - 60;
			const int want = filter_model<long double>(c.type, low, ref, second ? dy2 : dy1, second ? rdy2 : rdy1, x);
			if (y != want && mismatches++ == 0)
				first = n;
			heard |= y != 0 ? 1 : 0;
		}
		EXPECT_EQ(heard, 1) << "type " << c.type;
		EXPECT_EQ(mismatches, 0) << "type " << c.type << " cutoff " << c.cutoff << ", first at sample " << first;
	}

	// States at a rounding edge: the new low (or ref) lies within a double's
	// rounding of a whole number, so the result truncates one way when the
	// stage carries extended precision and the other way in double. Each row
	// runs at the first sample whose input x makes it such an edge.
	const struct
	{
		int type;
		float low, ref, dy, rdy;
	} edges[] = {
		{ 0x10, 128.0f, 0x1.000002p0f, 0x1.fffffcp-1f, 0.5f },   // low + ref x dy = 129 - 2^-46
		{ 0x60, 128.0f, 0x1.000002p0f, 0x1.fffffcp-1f, 0.5f },
		{ 0x50, 128.0f, 0x1.000002p0f, 0x1.fffffcp-1f, 0.5f },
		{ 0x20, 487.0f, 0x1.000004p0f, 1.0f, 0x1.fffff6p-1f },   // ref - ref x rdy carries 2^-46 terms
	};
	for (const auto &e : edges)
	{
		SCOPED_TRACE("edge of type " + std::to_string(e.type));
		auto plain = make_sid(48000);
		auto filtered = make_sid(48000);
		sid_reg_write(plain.get(), 0x18, 0x0f);
		sid_reg_write(filtered.get(), 0x17, 0x01);
		sid_reg_write(filtered.get(), 0x18, e.type | 0x0f);
		play(plain.get());
		play(filtered.get());
		int n = 0;
		for (; n < 2000; n++)
		{
			const int x = mix(plain.get(), 1)[0] / 64 - 60;
			float low = e.low, ref = e.ref, low_d = e.low, ref_d = e.ref;
			const int want = filter_model<long double>(e.type, low, ref, e.dy, e.rdy, x);
			if (want == filter_model<double>(e.type, low_d, ref_d, e.dy, e.rdy, x))
			{
				mix(filtered.get(), 1);
				continue;
			}
			filtered->filter_dy = e.dy;
			filtered->filter_res_dy = e.rdy;
			filtered->voice[0].filter_low = e.low;
			filtered->voice[0].filter_ref = e.ref;
			EXPECT_EQ(mix(filtered.get(), 1)[0] / 64 - 60, want) << "x " << x;
			EXPECT_EQ(filtered->voice[0].filter_low, low);
			EXPECT_EQ(filtered->voice[0].filter_ref, ref);
			break;
		}
		EXPECT_LT(n, 2000) << "no input made the row an edge";
	}
}

TEST(sid, NoiseRoutinePerVoice)
{
	auto slow = make_sid(44100);
	auto fast = make_sid(8000);
	set_freq(slow.get(), 0, 0x100);
	sid_reg_write(slow.get(), 4, 0x80);
	set_freq(fast.get(), 0, 0xffff);
	sid_reg_write(fast.get(), 4, 0x80);
	set_freq(slow.get(), 1, 0xffff);
	sid_reg_write(slow.get(), 11, 0x80);
	ASSERT_GT(fast->voice[0].noise_step_add, 0x1fffffu);
	ASSERT_LE(slow->voice[0].noise_step_add, 0x1fffffu);
	// slow voice: one shift per 2^20 of noise step
	const uint64_t total = uint64_t(slow->voice[0].noise_step_add) * 1000;
	uint32_t expect = slow->voice[0].noise_register;
	for (uint64_t n = 0; n < total >> 20; n++)
		expect = (expect << 1) | (((expect >> 17) ^ (expect >> 22)) & 1);
	mix(slow.get(), 1000);
	mix(fast.get(), 10);
	EXPECT_EQ(slow->voice[0].noise_register, expect);
}

// ---- the device ----

int pot_value(running_device *, int index)
{
	return 0x40 + index;
}
const sid_interface with_pots = { pot_value };

MCONFIG_START(sid_config)
	MCONFIG_SOUND_ADD("sid", SOUND_SID6581, PAL_CLOCK)
	MCONFIG_SOUND_CONFIG(with_pots)
	MCONFIG_SOUND_ADD("sid2", SOUND_SID8580, PAL_CLOCK)
MCONFIG_END

struct sid_device : chip_test
{
	void SetUp() override { start(sid_config); }
};

TEST_F(sid_device, IdentityAndPots)
{
	expect_chip_identity(SOUND_SID6581, "SID6581", "SID", "1.0", "src/emu/sound/sid6581");
	expect_chip_identity(SOUND_SID8580, "SID8580", "SID", "1.0", "src/emu/sound/sid6581");
	EXPECT_EQ(sid6581_r(device("sid"), 0x19), 0x40);
	EXPECT_EQ(sid6581_r(device("sid"), 0x3a), 0x41);
	EXPECT_EQ(sid6581_r(device("sid2"), 0x19), 0);
	EXPECT_EQ(sid_get_chip(device("sid2"))->type, 1);
}

// 0x1b follows voice 3's sawtooth as time passes; 0x1c its envelope.
TEST_F(sid_device, VoiceThreeReadBack)
{
	running_device *sid = device("sid");
	sid6581_w(sid, 0x0e, 0x00);
	sid6581_w(sid, 0x0f, 0x08); // about 47 Hz
	sid6581_w(sid, 0x13, 0x90);
	sid6581_w(sid, 0x14, 0xf0);
	sid6581_w(sid, 0x12, 0x21);
	const sid_chip *chip = sid_get_chip(sid);
	std::vector<int> saw, env;
	for (int n = 0; n < 20; n++)
	{
		run->run_for(sid, 1000);
		saw.push_back(sid6581_r(sid, 0x1b));
		env.push_back(sid6581_r(sid, 0x1c));
		EXPECT_EQ(saw.back(), chip->voice[2].output);
		EXPECT_EQ(env.back(), chip->voice[2].env_volume);
	}
	EXPECT_GT(saw[1], saw[0]);
	EXPECT_GT(saw[10], saw[1]);
	EXPECT_GT(env[19], env[0]);
	EXPECT_GT(env[19], env[10]);
}

// A save and reload reproduces the next samples bit for bit.
TEST_F(sid_device, SavedState)
{
	running_device *sid = device("sid");
	const int regs[][2] = { { 0, 0x34 }, { 1, 0x12 }, { 3, 0x08 }, { 5, 0x22 }, { 6, 0xa5 }, { 4, 0x41 },
		                    { 7, 0x00 }, { 8, 0x40 }, { 0xb, 0x81 }, { 0xe, 0x99 }, { 0xf, 0x09 },
		                    { 0x12, 0x11 }, { 0x16, 0x40 }, { 0x17, 0xf3 }, { 0x18, 0x1f } };
	for (const auto &r : regs)
		sid6581_w(sid, offs_t(r[0]), uint8_t(r[1]));
	run->run_for(sid, 5000);
	const chip_samples first = run->expect_replay_after_load(opts, sid, 21000, [&] {
		sid6581_w(sid, 4, 0x20);
		sid6581_w(sid, 0x18, 0x00);
		run->run_for(sid, 3000);
	});
	ASSERT_FALSE(first.empty());
	EXPECT_GE(first[0].size(), 1000u);
}

} // anonymous namespace
