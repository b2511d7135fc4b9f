// The AY-3-8910 family: the level tables against the network formula, the
// reset and port rules, the envelope shapes, zero periods, the mixer, the
// SSG routines on a bare context, save states, random traffic and the pitch
// measured by sox.
#include "chiptest.h"
#include "outside_tool.h"
#include "psgtest.h"

#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/dac.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

std::vector<int> port_writes[2];
void port_a_w(running_device *, offs_t, uint8_t data)
{
	port_writes[0].push_back(data);
}
void port_b_w(running_device *, offs_t, uint8_t data)
{
	port_writes[1].push_back(data);
}
uint8_t port_a_r(running_device *, offs_t)
{
	return 0x5a;
}

const ay8910_interface with_ports = { AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 },    DEVCB_HANDLER(port_a_r),
	                                  DEVCB_NULL,           DEVCB_HANDLER(port_a_w), DEVCB_HANDLER(port_b_w) };
const ay8910_interface normalised = { AY8910_LEGACY_OUTPUT, { 1000, 1000, 1000 }, DEVCB_NULL,
	                                  DEVCB_NULL,           DEVCB_NULL,           DEVCB_NULL };
const ay8910_interface plain_levels = { 0, { 1000, 1000, 1000 }, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
const ay8910_interface single_output = {
	AY8910_LEGACY_OUTPUT | AY8910_SINGLE_OUTPUT, { 1000, 1000, 1000 }, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL
};

MCONFIG_START(ay_config)
	MCONFIG_SOUND_ADD("ay", SOUND_AY8910, 1789772)
	MCONFIG_SOUND_CONFIG(with_ports)
	MCONFIG_SOUND_ADD("ym", SOUND_YM2149, 2000000)
	MCONFIG_SOUND_CONFIG(normalised)
	MCONFIG_SOUND_ADD("ayplain", SOUND_AY8912, 1789772)
	MCONFIG_SOUND_CONFIG(plain_levels)
	MCONFIG_SOUND_ADD("ymplain", SOUND_YMZ294, 2000000)
	MCONFIG_SOUND_CONFIG(plain_levels)
	MCONFIG_SOUND_ADD("single", SOUND_AY8930, 1789772)
	MCONFIG_SOUND_CONFIG(single_output)
	MCONFIG_SOUND_ADD("default", SOUND_YM3439, 2000000)
MCONFIG_END

ay8910_context *context(running_device *device)
{
	return static_cast<ay8910_context *>(device->token);
}

void write_reg(running_device *device, int r, int v)
{
	ay8910_address_w(device, 0, uint8_t(r));
	ay8910_data_w(device, 0, uint8_t(v));
}

// The output stage in the test's own terms: the divider a level's resistor
// forms with the pull-up, the pull-down and the load.
double divider(const ay_output_network &n, int level, double load)
{
	const double up = 1.0 / n.res[level] + 1.0 / n.r_up;
	return up / (up + 1.0 / n.r_down + 1.0 / load);
}

std::vector<int> expected_levels(const ay_output_network &n, double load, bool normalise)
{
	std::vector<double> t;
	for (int j = 0; j < n.res_count; j++)
		t.push_back(divider(n, j, load));
	const double lo = *std::min_element(t.begin(), t.end()), hi = *std::max_element(t.begin(), t.end());
	std::vector<int> out;
	for (double v : t)
		out.push_back(normalise ? int(32767.0 * ((v - lo) / (hi - lo) - 0.25) * 0.5) : int(32767.0 * v));
	return out;
}

struct ay_fixture : chip_test
{
	running_device *ay = nullptr;
	void SetUp() override
	{
		port_writes[0].clear();
		port_writes[1].clear();
		start(ay_config);
		ay = device("ay");
	}
	// the first output's next samples
	std::vector<int> samples(running_device *d, int count, int output = 0)
	{
		return run->run_samples(d, count)[size_t(output)];
	}
};

TEST_F(ay_fixture, LevelTablesFollowTheNetworks)
{
	struct
	{
		const char *tag;
		const ay_output_network *par, *env;
		bool normalise;
		int low, high;
	} cases[] = {
		{ "ayplain", &ay8910_network, &ay8910_network, false, 1969, 9815 },
		{ "ay", &ay8910_network, &ay8910_network, true, -4095, 12287 },
		{ "ymplain", &ym2149_network, &ym2149_env_network, false, 13627, 23345 },
		{ "ym", &ym2149_network, &ym2149_env_network, true, -4095, 12287 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.tag);
		const ay8910_context *psg = context(device(c.tag));
		EXPECT_EQ(psg->vol_table[0][0], c.low);
		EXPECT_EQ(psg->vol_table[0][15], c.high);
		const std::vector<int> fixed = expected_levels(*c.par, 1000, c.normalise);
		const std::vector<int> env = expected_levels(*c.env, 1000, c.normalise);
		for (int ch = 0; ch < 3; ch++)
		{
			EXPECT_EQ(std::vector<int>(psg->vol_table[ch], psg->vol_table[ch] + 16), fixed);
			EXPECT_EQ(std::vector<int>(psg->env_table[ch], psg->env_table[ch] + c.env->res_count), env);
		}
	}
	// flags 3: the three loudest fixed levels reach 98301, the quietest 0
	const ay8910_context *single = context(device("single"));
	EXPECT_EQ(single->streams, 1);
	EXPECT_EQ(single->vol3d_table[15 * 1024 + 15 * 32 + 15], 98301);
	EXPECT_EQ(single->vol3d_table[0], 0);
}

TEST_F(ay_fixture, TypesAndLevelModels)
{
	const struct
	{
		device_type type;
		const char *name;
		int mask;
	} types[] = {
		{ SOUND_AY8910, "AY-3-8910A", 0x0f }, { SOUND_AY8912, "AY-3-8912A", 0x1f },
		{ SOUND_AY8913, "AY-3-8913A", 0x1f }, { SOUND_AY8930, "AY8930", 0x0f },
		{ SOUND_YM2149, "YM2149", 0x1f },     { SOUND_YM3439, "YM3439", 0x1f },
		{ SOUND_YMZ284, "YMZ284", 0x1f },     { SOUND_YMZ294, "YMZ294", 0x1f },
	};
	for (const auto &t : types)
		expect_chip_identity(t.type, t.name, "PSG", "1.0", "src/emu/sound/ay8910");
	// the AY-3-8912A starts as an AY-3-8910A: the AY model
	EXPECT_EQ(context(device("ayplain"))->env_step_mask, 0x0f);
	EXPECT_EQ(context(device("ymplain"))->env_step_mask, 0x1f);
	EXPECT_EQ(context(device("single"))->env_step_mask, 0x0f);
	// no configuration: normalised, three outputs, 1000-ohm loads
	const ay8910_context *def = context(device("default"));
	EXPECT_EQ(def->streams, 3);
	EXPECT_EQ(def->vol_table[0][0], -4095);
}

TEST_F(ay_fixture, ResetAndPortRules)
{
	// reset: each port callback received 0xFF once; the envelope at its top
	EXPECT_EQ(port_writes[0], std::vector<int>{ 0xff });
	EXPECT_EQ(port_writes[1], std::vector<int>{ 0xff });
	EXPECT_EQ(context(ay)->env_volume, 15);
	EXPECT_EQ(context(device("ym"))->env_volume, 31);

	// register 14 written as input is kept and goes out when port A turns to output
	write_reg(ay, 14, 0x42);
	EXPECT_EQ(port_writes[0].size(), 1u);
	EXPECT_NE(run->tm.log_text().find("warning: write to 8910 'ay' Port A set as input - ignored\n"),
	          std::string::npos);
	write_reg(ay, 7, 0x40);
	EXPECT_EQ(port_writes[0], (std::vector<int>{ 0xff, 0x42 }));
	// register 7 changes without bits 6-7: no callback
	write_reg(ay, 7, 0x47);
	EXPECT_EQ(port_writes[0].size(), 2u);
	EXPECT_EQ(port_writes[1].size(), 1u);
	// the same value again still runs the side effect
	write_reg(ay, 14, 0x42);
	EXPECT_EQ(port_writes[0], (std::vector<int>{ 0xff, 0x42, 0x42 }));

	// reads: port A through its callback; port B without one keeps its value
	ay8910_address_w(ay, 0, 14);
	EXPECT_EQ(ay8910_r(ay, 0), 0x5a);
	EXPECT_NE(run->tm.log_text().find("warning: read from 8910 'ay' Port A set as output\n"), std::string::npos);
	write_reg(ay, 15, 0x99);
	ay8910_address_w(ay, 0, 15);
	EXPECT_EQ(ay8910_r(ay, 0), 0x99);
	EXPECT_NE(run->tm.log_text().find("warning - read 8910 'ay' Port B\n"), std::string::npos);
	// a program polling the port: one line
	for (int n = 0; n < 200; n++)
		ay8910_r(ay, 0);
	EXPECT_EQ(occurrences(run->tm.log_text(), "warning - read 8910 'ay' Port B\n"), 1u);
	// every bit is stored
	write_reg(ay, 1, 0xff);
	ay8910_address_w(ay, 0, 1);
	EXPECT_EQ(ay8910_r(ay, 0), 0xff);
	// the combined handlers
	ay8910_address_data_w(ay, 0, 3);
	ay8910_address_data_w(ay, 1, 0x12);
	ay8910_data_address_w(ay, 1, 3);
	EXPECT_EQ(ay8910_r(ay, 0), 0x12);
	ay8910_data_address_w(ay, 0, 0x34);
	EXPECT_EQ(context(ay)->regs[3], 0x34);
}

// Register 13 rewritten with its value brings the stream up to date first
// (the samples due keep the held top level) and restarts the envelope.
TEST_F(ay_fixture, Register13RestartsTheEnvelope)
{
	write_reg(ay, 7, 0x3f);
	write_reg(ay, 8, 0x10);
	write_reg(ay, 11, 1);
	write_reg(ay, 13, 0x0d); // rise once, hold the top
	samples(ay, 100);
	EXPECT_EQ(context(ay)->holding, 1);
	const int top = context(ay)->env_table[0][15];
	run->tm.run_until(attotime_add(run->tm.now(), at_us(100)), run->stop);
	write_reg(ay, 13, 0x0d);
	EXPECT_EQ(context(ay)->holding, 0);
	EXPECT_EQ(context(ay)->env_volume, 0);
	const std::vector<int> due = run->take(ay)[0];
	ASSERT_GE(due.size(), 20u);
	EXPECT_EQ(std::count(due.begin(), due.end(), top), int(due.size()));
	const std::vector<int> after = samples(ay, 4);
	EXPECT_EQ(after[0], context(ay)->env_table[0][0]);
}

// Shapes 0-15 over 64 envelope steps, on both level models, read back from
// the output of an envelope channel that the mixer holds on.
TEST_F(ay_fixture, EnvelopeShapes)
{
	for (const char *tag : { "ay", "ym" })
	{
		running_device *d = device(tag);
		const int top = context(d)->env_step_mask;
		const int steps_per_sample = (top == 15) ? 2 : 1; // period 1 = 2 samples on the AY model
		for (int shape = 0; shape < 16; shape++)
		{
			SCOPED_TRACE(std::string(tag) + " shape " + std::to_string(shape));
			ay8910_ssg_reset(context(d));
			samples(d, 1);
			run->take(d);
			write_reg(d, 7, 0x3f);
			write_reg(d, 8, 0x10);
			write_reg(d, 11, 1);
			write_reg(d, 12, 0);
			write_reg(d, 13, shape);
			context(d)->count_env = 0;
			const std::vector<int> out = samples(d, 64 * steps_per_sample);
			const int32_t *table = context(d)->env_table[0];
			std::vector<int> seen, want;
			for (int k = 1; k <= 63; k++)
			{
				const int v = out[size_t(k * steps_per_sample - 1)];
				seen.push_back(int(std::find(table, table + top + 1, v) - table));
			}
			// the shape list: 0-3 and 9 fall once to 0; 4-7 and 15 rise once and drop
			// to 0; 8 falls again and again; 10 falls and rises; 11 falls once and
			// holds the top; 12 rises again and again; 13 rises once and holds the
			// top; 14 rises and falls
			for (int k = 1; k <= 63; k++)
			{
				const int cycle = k / (top + 1), pos = k % (top + 1);
				const int fall = top - pos, rise = pos;
				int v;
				const int s = shape < 4 ? 0 : shape < 8 ? 4 : shape;
				switch (s)
				{
					case 0:
					case 9: v = cycle == 0 ? fall : 0; break;
					case 4:
					case 15: v = cycle == 0 ? rise : 0; break;
					case 8: v = fall; break;
					case 10: v = (cycle & 1) ? rise : fall; break;
					case 11: v = cycle == 0 ? fall : top; break;
					case 12: v = rise; break;
					case 13: v = cycle == 0 ? rise : top; break;
					default: v = (cycle & 1) ? fall : rise; break; // 14
				}
				want.push_back(v);
			}
			EXPECT_EQ(seen, want);
		}
	}
}

// Periods of 0 behave as 1, and a channel with tone and noise off holds its
// fixed level.
TEST_F(ay_fixture, ZeroPeriodsAndTheMixer)
{
	auto render = [&](int r, int v, int mixer, int level) {
		ay8910_ssg_reset(context(ay));
		run->take(ay);
		write_reg(ay, 7, mixer);
		write_reg(ay, 8, level);
		write_reg(ay, 11, 0);
		write_reg(ay, r, v);
		if (r != 13)
			write_reg(ay, 13, 0x0c);
		return samples(ay, 200);
	};
	EXPECT_EQ(render(0, 0, 0x3e, 0x0f), render(0, 1, 0x3e, 0x0f));   // tone A
	EXPECT_EQ(render(6, 0, 0x37, 0x0f), render(6, 1, 0x37, 0x0f));   // noise on A
	EXPECT_EQ(render(11, 0, 0x3f, 0x10), render(11, 1, 0x3f, 0x10)); // envelope
	const std::vector<int> held = render(0, 5, 0x3f, 0x0f);
	EXPECT_EQ(std::count(held.begin(), held.end(), 12287), int(held.size()));
}

// With all three volumes 0 the output is written in one block, but tone,
// noise and envelope go on stepping: what follows sounds the same as after
// a stretch at full volume, whatever the periods (0, 1, odd, a period cut
// below the count it reached) and the envelope (running, holding, held
// before the silence).
TEST_F(ay_fixture, GeneratorsStepThroughSilence)
{
	struct silence_case
	{
		int tone, noise, env, shape, silent;
	};
	const silence_case cases[] = {
		{ 7, 3, 3, 0x0e, 1001 },   // running envelope, alternating
		{ 0, 0, 0, 0x08, 777 },    // zero periods step every sample
		{ 1, 1, 1, 0x0a, 64 },
		{ 5, 31, 2, 0x09, 1001 },  // the envelope reaches its hold inside the silence
		{ 9, 2, 1, 0x0d, 5000 },   // and holds with attack
		{ 3, 17, 200, 0x0c, 1 },
	};
	for (const silence_case &c : cases)
	{
		auto render = [&](int first_level) {
			ay8910_ssg_reset(context(ay));
			run->take(ay);
			write_reg(ay, 7, 0x36);   // tone and noise on A
			write_reg(ay, 0, 200);
			write_reg(ay, 6, 30);
			write_reg(ay, 8, 0x0f);
			samples(ay, 150);         // counters well above the periods written next
			write_reg(ay, 0, c.tone);
			write_reg(ay, 6, c.noise);
			write_reg(ay, 11, c.env);
			write_reg(ay, 13, c.shape);
			write_reg(ay, 8, first_level);
			samples(ay, c.silent);
			write_reg(ay, 8, 0x10);
			write_reg(ay, 9, 0x0f);
			write_reg(ay, 7, 0x34);   // tone B too, for the tone counter's phase
			return samples(ay, 300);
		};
		const std::vector<int> after_silence = render(0x00), after_sound = render(0x0f);
		EXPECT_EQ(after_silence, after_sound) << "tone " << c.tone << ", noise " << c.noise << ", shape " << c.shape;
	}
	auto moving = [&] {
		ay8910_ssg_reset(context(ay));
		run->take(ay);
		write_reg(ay, 7, 0x36);
		write_reg(ay, 11, 3);
		write_reg(ay, 13, 0x0e);
		write_reg(ay, 8, 0x10);
		return samples(ay, 300);
	};
	const std::vector<int> sound = moving();
	EXPECT_GT(std::set<int>(sound.begin(), sound.end()).size(), 4u) << "the envelope moves";
}

// A block of samples sounds as the same samples one at a time (where no
// run of unchanged samples can form), with tones, noise and envelope heard
// or left out in every mix, on the three outputs and on the single one.
TEST_F(ay_fixture, BlocksSoundAsSingleSamples)
{
	struct mix_case
	{
		int mixer, level_a, level_b, level_c, tone, noise, env, shape;
	};
	const mix_case cases[] = {
		{ 0x3e, 0x0f, 0x00, 0x00, 5, 0, 0, 0x00 },   // tone A only; noise and envelope unheard
		{ 0x37, 0x0f, 0x08, 0x00, 0, 3, 2, 0x0e },   // noise A; tones unheard
		{ 0x3f, 0x10, 0x00, 0x00, 0, 0, 1, 0x0a },   // the envelope alone
		{ 0x38, 0x10, 0x0f, 0x03, 3, 1, 4, 0x09 },   // everything, the envelope holding
		{ 0x3f, 0x0f, 0x0f, 0x0f, 1, 1, 1, 0x08 },   // all generators unheard
	};
	for (const char *tag : { "ay", "single" })
	{
		running_device *d = device(tag);
		for (const mix_case &c : cases)
		{
			auto setup = [&] {
				ay8910_ssg_reset(context(d));
				run->take(d);
				const int regs[][2] = { { 7, c.mixer }, { 0, c.tone }, { 2, c.tone + 2 }, { 4, 1 }, { 6, c.noise },
					                    { 11, c.env }, { 13, c.shape }, { 8, c.level_a }, { 9, c.level_b },
					                    { 10, c.level_c } };
				for (const auto &r : regs)
					write_reg(d, r[0], r[1]);
			};
			setup();
			const std::vector<int> block = samples(d, 700);
			setup();
			std::vector<int> single;
			for (int i = 0; i < 700; i++)
				single.push_back(samples(d, 1)[0]);
			EXPECT_EQ(block, single) << tag << ", mixer " << c.mixer;
		}
	}
}

MCONFIG_START(owner_config)
	MCONFIG_SOUND_ADD("fm", SOUND_DAC, 4000000)
MCONFIG_END

// The SSG routines run the generator on a context the owner allocates, on
// a stream of the owner's device, at the rate the owner sets.
TEST(ay8910_ssg, RoutinesWithoutAnAyDevice)
{
	scoped_options opts{ sound_test_options };
	chip_runner runner(owner_config, nullptr, false);
	running_device *fm = runner.tm.device("fm");
	ay8910_context *ssg = ay8910_ssg_start(nullptr, SOUND_DAC, fm, 0, &plain_levels);
	ASSERT_NE(ssg, nullptr);
	EXPECT_EQ(ssg->env_step_mask, 0x1f); // any type but the AY's: the YM2149 model
	runner.tm.reset();
	ay8910_ssg_reset(ssg);
	EXPECT_EQ(ssg->env_volume, 31);
	ay8910_ssg_set_clock(ssg, 2000000);
	sound_stream *stream = stream_nth_of_device(fm, 1);
	ASSERT_NE(stream, nullptr);
	ay8910_ssg_write(ssg, 0, 7);
	ay8910_ssg_write(ssg, 1, 0x3e);
	ay8910_ssg_write(ssg, 0, 8);
	ay8910_ssg_write(ssg, 1, 0x0f);
	ay8910_ssg_write(ssg, 0, 0);
	ay8910_ssg_write(ssg, 1, 10);
	EXPECT_EQ(ay8910_ssg_read(ssg), 10);
	runner.tm.run_until(attotime_add(runner.tm.now(), at_us(1000)), runner.stop);
	EXPECT_EQ(stream_current_sample_rate(stream), 250000);
	int count = 0;
	const stream_sample_t *out = stream_take_new_output(stream, 0, &count);
	ASSERT_GT(count, 40);
	// a square wave between level 0 and level 15, 10 samples each
	for (int i = 1; i < 40; i++)
		EXPECT_EQ(out[i] != out[i - 1], i % 10 == 9) << i;
	EXPECT_EQ(std::max(out[0], out[10]), ssg->vol_table[0][15]);
	EXPECT_EQ(std::min(out[0], out[10]), ssg->vol_table[0][0]);
	ay8910_ssg_stop(ssg);
}

TEST_F(ay_fixture, SavedStateReplaysTheNextSamples)
{
	std::vector<std::string> names = state_names(run->tm, "AY-3-8910A/ay/");
	const std::vector<std::string> want = { "0/psg->register_latch", "0/psg->regs",      "0/psg->last_enable",
		                                    "0/psg->count",          "0/psg->output",    "0/psg->output_noise",
		                                    "0/psg->count_noise",    "0/psg->count_env", "0/psg->env_step",
		                                    "0/psg->env_volume",     "0/psg->hold",      "0/psg->alternate",
		                                    "0/psg->attack",         "0/psg->holding",   "0/psg->rng" };
	std::sort(names.begin(), names.end());
	std::vector<std::string> sorted = want;
	std::sort(sorted.begin(), sorted.end());
	EXPECT_EQ(names, sorted);
	const int regs[][2] = { { 0, 0x80 }, { 2, 0x33 }, { 4, 0x15 },  { 6, 0x07 },  { 7, 0x30 },
		                    { 8, 0x0f }, { 9, 0x10 }, { 10, 0x0a }, { 11, 0x40 }, { 13, 0x0e } };
	for (const auto &r : regs)
		write_reg(ay, r[0], r[1]);
	samples(ay, 300);
	const chip_samples heard = run->expect_replay_after_load(opts, ay, 1000 * 1000000 / 223721, [&] {
		write_reg(ay, 7, 0x3f);
		write_reg(ay, 13, 0x04);
		write_reg(ay, 0, 0x11);
	});
	ASSERT_EQ(heard.size(), 3u);
	EXPECT_GE(heard[0].size(), 999u);
}

// Random register traffic and reads, on every output form, stay in range.
TEST_F(ay_fixture, RandomTrafficStaysInRange)
{
	test_random random(0x8910);
	for (const char *tag : { "ay", "ym", "single", "default" })
	{
		running_device *d = device(tag);
		for (int i = 0; i < 3000; i++)
		{
			switch (random.below(4))
			{
				case 0: ay8910_address_w(d, 0, random.byte()); break;
				case 1: ay8910_data_w(d, 0, random.byte()); break;
				case 2: ay8910_r(d, 0); break;
				default: ay8910_address_data_w(d, random.next(), random.byte()); break;
			}
			if (random.below(64) == 0)
				samples(d, int(random.below(200)));
		}
	}
}

// The tone's pitch in a WAV file made from the chip's output, as sox
// measures it: 1,789,772 / (16 x 254) Hz within 0.5 %.
TEST_F(ay_fixture, PitchAsSoxMeasuresIt)
{
	REQUIRE_OUTSIDE_TOOL("sox --version", "sox");
	write_reg(ay, 7, 0x3e);
	write_reg(ay, 8, 0x0f);
	write_reg(ay, 0, 254 & 0xff);
	write_reg(ay, 1, 254 >> 8);
	const std::vector<int> tone = samples(ay, 223721);
	const double measured = sox_frequency(tone, 223721);
	const double want = 1789772.0 / (16 * 254);
	EXPECT_NEAR(measured, want, want * 0.005);
}

} // anonymous namespace
