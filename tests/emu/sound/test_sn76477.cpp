// The SN76477: the start-up log of a configuration against its golden
// text, the log lines of the setters (N/A ranges, saturation, duty cycle,
// external capacitors, unchanged values, the noise clock switch), logic
// inputs taken as 0/1, the output levels and clips, the inhibit and VCO
// cut-off, the SLF frequency, a write at mid-buffer, the missing
// configuration and saved state.
#include "emu/sound/sn76477.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "chiptest.h"
#include "golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string logged;   // the chip's lines of the error log

void collect_log(running_machine *, const char *text)
{
	if (std::string(text).rfind("SN76477", 0) == 0)
		logged += text;
}

const sn76477_interface typical = {
	47e3,                  // noise clock
	150e3, 470e-12,        // noise filter
	100e3, 1e-6, 10e3,     // decay, attack/decay cap, attack
	100e3, 47e3,           // amplitude, feedback
	0, 0.022e-6, 100e3,    // VCO voltage, cap, res
	5.0,                   // pitch
	330e3, 1e-6,           // SLF
	10e-6, 100e3,          // one-shot cap, res
	1, 0, 1, 0, 1, 0, 1,   // VCO by SLF, mixer 2, envelope 1, inhibited
};

// No components: every rate 0; logic inputs other than 0 and 1.
const sn76477_interface bare = {
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	7, 0, 5, 0, 0, 9, 0,
};

MCONFIG_START(typical_config)
	MCONFIG_SOUND_ADD("sn", SOUND_SN76477, 0)
	MCONFIG_SOUND_CONFIG(typical)
MCONFIG_END
MCONFIG_START(bare_config)
	MCONFIG_SOUND_ADD("sn", SOUND_SN76477, 0)
	MCONFIG_SOUND_CONFIG(bare)
MCONFIG_END
MCONFIG_START(unconfigured)
	MCONFIG_SOUND_ADD("sn", SOUND_SN76477, 0)
MCONFIG_END

struct sn76477_fixture : chip_test
{
	running_device *sn = nullptr;

	void boot(const machine_config_token *config)
	{
		logged.clear();
		start(config, [](running_machine *machine) { add_logerror_callback(machine, collect_log); });
		sn = device("sn");
	}
	void SetUp() override { boot(typical_config); }
	// The log lines written by f.
	template<class F> std::string log_of(F f)
	{
		logged.clear();
		f();
		return logged;
	}
	std::vector<int> samples(int count) { return run->run_samples(sn, count)[0]; }
	// A steady output: SLF forced to one side, the envelope at 4.44 V.
	void steady(bool high, double amplitude_res, double feedback_res)
	{
		sn76477_mixer_a_w(sn, 1);
		sn76477_mixer_b_w(sn, 0);
		sn76477_mixer_c_w(sn, 0);
		sn76477_envelope_1_w(sn, 0);
		sn76477_envelope_2_w(sn, 1);   // mixer only: always attack
		sn76477_attack_decay_cap_w(sn, 0);
		sn76477_slf_cap_voltage_w(sn, high ? 2.37 : 0.33);
		sn76477_amplitude_res_w(sn, amplitude_res);
		sn76477_feedback_res_w(sn, feedback_res);
		sn76477_enable_w(sn, 0);
	}
};

TEST_F(sn76477_fixture, Identity)
{
	expect_chip_identity(sn76477_get_info, "SN76477", "Analog", "2.1", "src/emu/sound/sn76477");
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(sn, 0)), 48000);
}

TEST_F(sn76477_fixture, StartupLogMatchesGolden)
{
	boot(typical_config);
	EXPECT_EQ(logged, golden_expect(GOLDEN_DIR + "sn76477_start.txt", logged));
}

// Without components every rate is 0; logic inputs count as 1 when non-zero.
TEST_F(sn76477_fixture, BareConfigurationLogsNotAvailable)
{
	boot(bare_config);
	const std::string expected =
	    "SN76477 'sn':              Enable line (9): 0 [Enabled]\n"
	    "SN76477 'sn':           Mixer mode (25-27): 2 [Noise]\n"
	    "SN76477 'sn':         Envelope mode (1,28): 2 [Mixer Only]\n"
	    "SN76477 'sn':                VCO mode (22): 1 [Internal (SLF)]\n"
	    "SN76477 'sn':        One-shot time (23,24): N/A\n"
	    "SN76477 'sn':        SLF frequency (20,21): N/A\n"
	    "SN76477 'sn':        VCO frequency (17,18): N/A\n"
	    "SN76477 'sn':        VCO ext. voltage (16): 0.00V (0.00 Hz)\n"
	    "SN76477 'sn':       VCO pitch voltage (19): 0.00V\n"
	    "SN76477 'sn':       VCO duty cycle (16,19): 50%\n"
	    "SN76477 'sn': Noise filter frequency (5,6): N/A\n"
	    "SN76477 'sn':      Noise gen frequency (4): External\n"
	    "SN76477 'sn':           Attack time (8,10): N/A\n"
	    "SN76477 'sn':            Decay time (8,10): N/A\n"
	    "SN76477 'sn':    Voltage OUT range (11,12): 2.57V - 2.57V (clips above 3.51V)\n";
	EXPECT_EQ(logged, expected);
}

TEST_F(sn76477_fixture, SetterLogLines)
{
	struct { const char *what; std::function<void()> set; std::string expected; } cases[] = {
		{ "noise 9999", [&] { sn76477_noise_clock_res_w(sn, 9999); },
		  "SN76477 'sn':      Noise gen frequency (4): N/A\n" },
		{ "noise 3300001", [&] { sn76477_noise_clock_res_w(sn, 3300001); },
		  "SN76477 'sn':      Noise gen frequency (4): N/A\n" },
		{ "noise 10000", [&] { sn76477_noise_clock_res_w(sn, 10000); },
		  "SN76477 'sn':      Noise gen frequency (4): 97887 Hz\n" },
		{ "VCO 3.0, pitch 4.0 and 5.0", [&] { sn76477_vco_voltage_w(sn, 3.0); sn76477_pitch_voltage_w(sn, 4.0);
		                                       sn76477_pitch_voltage_w(sn, 5.0); },
		  "SN76477 'sn':        VCO ext. voltage (16): 3.00V (saturated, no output)\n"
		  "SN76477 'sn':       VCO duty cycle (16,19): 50%\n"
		  "SN76477 'sn':       VCO pitch voltage (19): 4.00V\n"
		  "SN76477 'sn':       VCO duty cycle (16,19): 67%\n"
		  "SN76477 'sn':       VCO pitch voltage (19): 5.00V\n"
		  "SN76477 'sn':       VCO duty cycle (16,19): 50%\n" },
		{ "VCO 2.0, pitch 1.0", [&] { sn76477_vco_voltage_w(sn, 2.0); sn76477_pitch_voltage_w(sn, 1.0);
		                               sn76477_vco_voltage_w(sn, 4.0); },
		  "SN76477 'sn':        VCO ext. voltage (16): 2.00V (1733.96 Hz)\n"
		  "SN76477 'sn':       VCO duty cycle (16,19): 50%\n"
		  "SN76477 'sn':       VCO pitch voltage (19): 1.00V\n"
		  "SN76477 'sn':       VCO duty cycle (16,19): 25%\n"
		  "SN76477 'sn':        VCO ext. voltage (16): 4.00V (saturated, no output)\n"
		  "SN76477 'sn':       VCO duty cycle (16,19): 18%\n" },
		{ "same value", [&] { sn76477_slf_res_w(sn, 330e3); sn76477_mixer_b_w(sn, 1); sn76477_vco_w(sn, 1); }, "" },
		{ "-1 while simulated", [&] { sn76477_one_shot_cap_voltage_w(sn, -1); }, "" },
		{ "forced and back", [&] { sn76477_one_shot_cap_voltage_w(sn, 1.5); sn76477_one_shot_cap_voltage_w(sn, 1.5);
		                           sn76477_one_shot_cap_voltage_w(sn, -1); },
		  "SN76477 'sn':        One-shot time (23,24): External (cap = 1.50V)\n"
		  "SN76477 'sn':        One-shot time (23,24): 0.8045 sec\n" },
		{ "envelope cap forced", [&] { sn76477_attack_decay_cap_voltage_w(sn, 2.0); },
		  "SN76477 'sn':           Attack time (8,10): External (cap = 2.00V)\n"
		  "SN76477 'sn':             Decay time (7, 8): External (cap = 2.00V)\n" },
		{ "filter without cap", [&] { sn76477_noise_filter_cap_w(sn, 0); },
		  "SN76477 'sn': Noise filter frequency (5,6): Very Large (Filtering Disabled)\n" },
		{ "logic 2 and 0", [&] { sn76477_mixer_a_w(sn, 2); sn76477_enable_w(sn, 0x80); sn76477_enable_w(sn, 0); },
		  "SN76477 'sn':           Mixer mode (25-27): 3 [VCO/Noise]\n"
		  "SN76477 'sn':              Enable line (9): 0 [Enabled]\n" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		boot(typical_config);
		EXPECT_EQ(log_of(c.set), c.expected);
	}
}

// After a switch to the external clock the stored resistor stays: writing
// it again keeps the clock external, another value switches back.
TEST_F(sn76477_fixture, NoiseClockSwitch)
{
	EXPECT_EQ(log_of([&] { sn76477_noise_clock_res_w(sn, 0); }), "SN76477 'sn':      Noise gen frequency (4): External\n");
	EXPECT_EQ(log_of([&] { sn76477_noise_clock_res_w(sn, 0); }), "");
	EXPECT_EQ(log_of([&] { sn76477_noise_clock_res_w(sn, 47e3); }), "");
	EXPECT_EQ(log_of([&] { sn76477_noise_clock_res_w(sn, 10e3); }), "SN76477 'sn':      Noise gen frequency (4): 97887 Hz\n");
}

// Mixer output 1 at 4.44 V clips to 16604, output 0 to -32767; a small
// amplitude maps the voltage around 2.57 V.
TEST_F(sn76477_fixture, OutputLevels)
{
	struct { bool high; double amplitude_res, feedback_res; int expected; } cases[] = {
		{ true, 10e3, 100e3, 16604 },
		{ false, 10e3, 100e3, -32767 },
		{ true, 100e3, 10e3, 7274 },    // 2.57 + 0.4118 V
		{ false, 100e3, 10e3, -6182 },  // 2.57 - 0.85 x 0.4118 V
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.expected);
		steady(c.high, c.amplitude_res, c.feedback_res);
		const std::vector<int> heard = samples(100);
		EXPECT_EQ(heard[50], c.expected);
		EXPECT_EQ(heard[99], c.expected);
	}
}

// Mode 7 with the envelope at 0 V is exactly 2.57 V; the inhibit pin and a
// VCO capacitor above 2.72 V give 0 too; a forced envelope voltage past
// 4.44 V uses the top of the gain table.
TEST_F(sn76477_fixture, SilentCasesAndForcedEnvelope)
{
	steady(true, 10e3, 100e3);
	sn76477_mixer_a_w(sn, 1);
	sn76477_mixer_b_w(sn, 1);
	sn76477_mixer_c_w(sn, 1);
	sn76477_attack_decay_cap_voltage_w(sn, 0);
	EXPECT_EQ(samples(20), std::vector<int>(20, 0));

	steady(true, 100e3, 10e3);
	sn76477_attack_decay_cap_voltage_w(sn, 9.0);
	EXPECT_EQ(samples(20).back(), 7274);
	sn76477_vco_cap_voltage_w(sn, 2.8);
	EXPECT_EQ(samples(20), std::vector<int>(20, 0));
	sn76477_vco_cap_voltage_w(sn, 1.0);
	EXPECT_EQ(samples(20).back(), 7274);
	sn76477_enable_w(sn, 1);
	EXPECT_EQ(samples(20), std::vector<int>(20, 0));
}

// The SLF heard through the mixer: 330 kOhm and 1 uF give 2.66 Hz.
TEST_F(sn76477_fixture, SlfFrequency)
{
	steady(true, 10e3, 100e3);
	sn76477_slf_cap_voltage_w(sn, -1);
	const std::vector<int> heard = samples(48000 * 4);
	EXPECT_NEAR(rising_edges(heard), 4 * 2.66, 1);
}

// With an attack/decay capacitor of 0 the envelope jumps at once: the VCO
// drives it, so every VCO half-cycle is at full level.
TEST_F(sn76477_fixture, EnvelopeJumpsWithoutCapacitor)
{
	steady(true, 10e3, 100e3);
	sn76477_envelope_2_w(sn, 0);   // envelope follows the VCO
	sn76477_vco_w(sn, 0);
	sn76477_vco_voltage_w(sn, 2.0);
	const std::vector<int> heard = samples(2000);
	for (int s : heard)
		ASSERT_TRUE(s == 16604 || s == 0) << s;   // full level or the 0 V envelope of mixer output 1
	EXPECT_GT(std::count(heard.begin(), heard.end(), 0), 100);
	EXPECT_GT(std::count(heard.begin(), heard.end(), 16604), 100);
}

// The external noise clock steps the register on each rise; the first steps
// shift in ones, which the fast filter passes as a low filtered bit.
TEST_F(sn76477_fixture, ExternalNoiseClock)
{
	steady(true, 10e3, 100e3);
	sn76477_mixer_a_w(sn, 0);
	sn76477_mixer_b_w(sn, 1);   // noise alone
	sn76477_noise_clock_res_w(sn, 0);
	EXPECT_EQ(samples(10).back(), 16604);
	sn76477_noise_clock_w(sn, 1);
	EXPECT_EQ(samples(10).back(), -32767);
	sn76477_noise_clock_w(sn, 0);
	sn76477_noise_clock_w(sn, 5);
	EXPECT_EQ(samples(10).back(), -32767);
}

TEST_F(sn76477_fixture, WriteAtMidBuffer)
{
	steady(true, 10e3, 100e3);
	samples(10);
	const attotime period = stream_sample_period(stream_nth_of_device(sn, 0));
	run->tm.run_until(attotime_add(run->tm.now(), attotime_multiply(period, 37)), run->stop);
	sn76477_enable_w(sn, 1);
	const std::vector<int> heard = samples(20);
	ASSERT_EQ(heard.size(), 57u);
	EXPECT_EQ(heard[36], 16604);
	EXPECT_EQ(heard[37], 0);
}

TEST_F(sn76477_fixture, SavedStateReplaysTheNextSamples)
{
	EXPECT_EQ(state_names(run->tm, "SN76477/sn/").size(), 40u);
	sn76477_enable_w(sn, 0);
	sn76477_mixer_b_w(sn, 1);
	sn76477_mixer_a_w(sn, 1);   // noise and VCO
	samples(555);
	const chip_samples first = run->expect_replay_after_load(opts, sn, 25000, [&] {
		sn76477_enable_w(sn, 1);
		sn76477_vco_res_w(sn, 12e3);
	});
	EXPECT_GE(first[0].size(), 1000u);
	EXPECT_NE(std::count(first[0].begin(), first[0].end(), 0), int(first[0].size()));
}

TEST(sn76477_start, MissingConfigurationIsFatal)
{
	EXPECT_EQ(chip_start_failure(unconfigured), "SN76477 'sn': no configuration\n");
}

} // namespace
