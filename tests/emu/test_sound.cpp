// The sound core: routes to speaker outputs, the stereo mix with clamping,
// the mixing rate and the emulation speed, mute and attenuation as the OS
// layer sees them, speaker inputs and their "mixer" configuration, and the
// start-up checks. Where a test looks at what reaches the OS layer, the OS
// sound routines' hooks record every call the core makes in their place.
#include "emu/sound.h"
#include "emu/video.h"

#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound/dac.h"
#include "emu/sound/wave.h"
#include "emu/streams.h"
#include "emu/timer.h"
#include "lib/util/options.h"
#include "lib/util/xmlfile.h"
#include "osd/host/hostsound.h"
#include "osd/windows/winsound.h"
#include "seam.h"
#include "soundtest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// What reached the OS layer.
std::vector<std::vector<int16_t>> pushed;   // one block per update, interleaved
std::vector<int> attenuations;

void record_push(running_machine *, const int16_t *samples, int count)
{
	pushed.emplace_back(samples, samples + count * 2);
}
void record_attenuation(int attenuation)
{
	attenuations.push_back(attenuation);
}
using pushes = scoped_seam<win_sound_push_samples_hook, record_push>;
using attenuation_changes = scoped_seam<win_sound_set_attenuation_hook, record_attenuation>;

} // namespace

namespace {

const char cassette_tag[] = "cassette";

MCONFIG_START(mono_config)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)
MCONFIG_END

// Two channels and a speaker output in the middle feeding both.
MCONFIG_START(stereo_config)
	MCONFIG_SPEAKER_STANDARD_STEREO("left", "right")
	MCONFIG_SPEAKER_ADD("center", 0.0, 0.0, 1.0)
	MCONFIG_SOUND_ADD("dacl", SOUND_DAC, 48000)
	MCONFIG_SOUND_ROUTE(0, "left", 1.0)
	MCONFIG_SOUND_ADD("dacr", SOUND_DAC, 48000)
	MCONFIG_SOUND_ROUTE(0, "right", 0.5)
	MCONFIG_SOUND_ADD("dacc", SOUND_DAC, 48000)
	MCONFIG_SOUND_ROUTE(0, "center", 1.0)
MCONFIG_END

// Two DACs into one speaker output; a two-output chip through ALL_OUTPUTS.
MCONFIG_START(pair_config)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac1", SOUND_DAC, 48000)
	MCONFIG_SOUND_ROUTE(0, "mono", 1.0)
	MCONFIG_SOUND_ADD("dac2", SOUND_DAC, 48000)
	MCONFIG_SOUND_ROUTE(0, "mono", 1.0)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
MCONFIG_END

// A chip with two inputs that outputs input 1 minus input 0.
void diff_update(running_device *, void *, stream_sample_t **inputs, stream_sample_t **outputs, int samples)
{
	for (int i = 0; i < samples; i++)
		outputs[0][i] = inputs[1][i] - inputs[0][i];
}
void diff_start(running_device *device)
{
	stream_create(device, 2, 1, device->machine->sample_rate, nullptr, diff_update);
}
void diff_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 4; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(diff_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Difference"); break;
	}
}

// Chips routed into another chip's inputs, numbered from the route's input.
MCONFIG_START(chained_config)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("diff", diff_get_info, 0)
	MCONFIG_SOUND_ROUTE(0, "mono", 1.0)
	MCONFIG_SOUND_ADD("dac1", SOUND_DAC, 48000)
	MCONFIG_SOUND_ROUTE_EX(0, "diff", 0.5, 1)
	MCONFIG_SOUND_ADD("dac2", SOUND_DAC, 48000)
	MCONFIG_SOUND_ROUTE_EX(0, "diff", 1.0, 0)
MCONFIG_END

// A derived configuration replaces one chip's routes.
MCONFIG_START(rerouted_config)
	MCONFIG_INCLUDE(pair_config)
	MCONFIG_DEVICE_MODIFY("dac1")
	MCONFIG_SOUND_ROUTES_RESET()
	MCONFIG_SOUND_ROUTE_EX(0, "dac2", 0.75, 3)
	MCONFIG_SOUND_ROUTE(0, "mono", 2.0)
MCONFIG_END

MCONFIG_START(lost_route_config)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(0, "nowhere", 1.0)
MCONFIG_END

MCONFIG_START(unrouted_config)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
MCONFIG_END

// A chip that starts without a stream or any state.
void mute_chip_start(running_device *) {}
void mute_chip_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 4; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(mute_chip_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "Mute chip"); break;
	}
}

MCONFIG_START(stateless_config)
	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("mute", mute_chip_get_info, 0)
MCONFIG_END


attotime at_ms(int ms)
{
	return attotime_make(ms / 1000, attoseconds_t(ms % 1000) * (ATTOSECONDS_PER_SECOND / 1000));
}

class sound_fixture : public ::testing::Test
{
protected:
	scoped_options opts{ sound_test_options };
	std::unique_ptr<test_machine> tm;
	game_driver driver{};

	void SetUp() override
	{
		pushed.clear();
		attenuations.clear();
	}

	running_machine *boot(const machine_config_token *config, uint32_t flags = 0)
	{
		driver = make_test_driver("soundsys", config, flags);
		tm = std::make_unique<test_machine>(&driver);
		tm->start_with_sound().reset();
		return *tm;
	}
	running_device *device(const char *tag) { return tm->device(tag); }
	// A signed value on a DAC.
	void dac(const char *tag, int value) { dac_data_16_w(device(tag), uint16_t(value + 0x8000)); }

	size_t frames_pushed() const
	{
		size_t frames = 0;
		for (const auto &block : pushed)
			frames += block.size() / 2;
		return frames;
	}
};

TEST_F(sound_fixture, AMonoSpeakerFeedsBothChannels)
{
	pushes push;
	running_machine *machine = boot(mono_config);
	EXPECT_EQ(machine->sample_rate, 48000);
	dac("dac", 1234);
	tm->run_until(at_ms(20));   // the 192 kHz DAC is averaged from a sample before
	pushed.clear();
	tm->run_until(at_ms(120));
	// 50 updates a second, each of one fiftieth of the sample rate
	ASSERT_EQ(pushed.size(), 5u);
	for (const auto &block : pushed)
	{
		ASSERT_EQ(block.size(), 960u * 2);
		for (size_t i = 0; i < block.size(); i++)
			ASSERT_EQ(block[i], 1234) << "value " << i;
	}
}

// Each channel carries only its own speaker output; x = 0 adds to both; the
// route's gain scales.
TEST_F(sound_fixture, SpeakerPositionsPickTheChannels)
{
	pushes push;
	boot(stereo_config);
	// clang-format off
	const struct { int left, right, center, expect_left, expect_right; } cases[] = {
		{ 1000, 0, 0, 1000, 0 },
		{ 0, 1000, 0, 0, 500 },
		{ 0, 0, -300, -300, -300 },
		{ 100, 2000, 10, 110, 1010 },
	};
	// clang-format on
	int ms = 0;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.left) + "/" + std::to_string(c.right) + "/" + std::to_string(c.center));
		dac("dacl", c.left);
		dac("dacr", c.right);
		dac("dacc", c.center);
		pushed.clear();
		tm->run_until(at_ms(ms += 40));
		ASSERT_FALSE(pushed.empty());
		const std::vector<int16_t> &block = pushed.back();
		EXPECT_EQ(block[0], c.expect_left);
		EXPECT_EQ(block[1], c.expect_right);
		EXPECT_EQ(block[block.size() - 2], c.expect_left);
		EXPECT_EQ(block[block.size() - 1], c.expect_right);
	}
}

TEST_F(sound_fixture, OnlyTheFinalMixIsClamped)
{
	pushes push;
	boot(pair_config);
	// clang-format off
	const struct { int a, b, mixed; } cases[] = {
		{ 20000, 20000, 32767 }, { -20000, -20000, -32768 }, { 32767, -32768, -1 }, { 16000, 16767, 32767 },
		{ 30000, -10000, 20000 },
	};
	// clang-format on
	int ms = 0;
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
		dac("dac1", c.a);
		dac("dac2", c.b);
		pushed.clear();
		tm->run_until(at_ms(ms += 40));
		ASSERT_FALSE(pushed.empty());
		EXPECT_EQ(pushed.back()[0], c.mixed);
		EXPECT_EQ(pushed.back()[1], c.mixed);
	}
}

// The mix is stepped through in hundredths of a sample at the target speed,
// the remainder carried to the next update.
TEST_F(sound_fixture, TheFramesFollowTheEmulationSpeed)
{
	pushes push;
	const struct { const char *speed; int step; } cases[] = {
		{ "1.0", 100 }, { "2.0", 200 }, { "0.5", 50 }, { "3.0", 300 }, { "0.7", 70 }, { "0.01", 1 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.speed);
		opts.set("speed", c.speed);
		video_set_speed_factor(c.step);   // what the video start takes from the option
		pushed.clear();
		boot(mono_config);
		dac("dac", 777);
		tm->run_until(at_ms(20));
		pushed.clear();
		tm->run_until(at_ms(120));
		ASSERT_EQ(pushed.size(), 5u);
		// steps through updates 2 to 6, the remainder of update 1 carried in
		const size_t update = 960 * 100;
		EXPECT_EQ(frames_pushed(), (6 * update + c.step - 1) / c.step - (update + c.step - 1) / c.step);
		if (c.step == 200)
		{
			for (const auto &block : pushed)
				EXPECT_EQ(block.size(), 480u * 2);
		}
		for (const auto &block : pushed)
			for (int16_t value : block)
				ASSERT_EQ(value, 777);
		tm.reset();
	}
	video_set_speed_factor(100);
}

TEST_F(sound_fixture, MuteAndPauseReachTheOsLayerAsSilence)
{
	pushes push;
	attenuation_changes attenuation;
	opts.set("volume", "-5");
	running_machine *machine = boot(mono_config);
	ASSERT_FALSE(attenuations.empty());
	EXPECT_EQ(attenuations.back(), -5);
	EXPECT_EQ(sound_get_attenuation(machine), -5);

	sound_mute(machine, 1);
	EXPECT_EQ(attenuations.back(), -32);
	sound_set_attenuation(machine, -10);
	EXPECT_EQ(attenuations.back(), -32);
	sound_mute(machine, 0);
	EXPECT_EQ(attenuations.back(), -10);

	machine_set_pause(machine, 1);
	EXPECT_EQ(attenuations.back(), -32);
	sound_mute(machine, 1);
	machine_set_pause(machine, 0);
	EXPECT_EQ(attenuations.back(), -32);
	sound_mute(machine, 0);
	EXPECT_EQ(attenuations.back(), -10);

	// muting does not stop the mix
	dac("dac", 50);
	tm->run_until(at_ms(40));
	EXPECT_EQ(pushed.back()[0], 50);
}

// Without sound the mix runs at 11,025 Hz and stays silent; disabling sound
// keeps the streams going and mixes silence.
TEST_F(sound_fixture, NoSoundAndDisabledSoundMixSilence)
{
	pushes push;
	opts.set("sound", "0");
	running_machine *machine = boot(mono_config);
	EXPECT_EQ(machine->sample_rate, 11025);
	dac("dac", 1000);
	tm->run_until(at_ms(1000));
	EXPECT_EQ(frames_pushed(), 11025u);
	for (const auto &block : pushed)
		for (int16_t value : block)
			ASSERT_EQ(value, 0);
	tm.reset();

	opts.set("sound", "1");
	machine = boot(mono_config);
	dac("dac", 1000);
	sound_global_enable(machine, 0);
	tm->run_until(at_ms(40));
	EXPECT_EQ(pushed.back()[0], 0);
	sound_global_enable(machine, 1);
	tm->run_until(at_ms(80));
	EXPECT_EQ(pushed.back()[0], 1000);
}

// Inputs are numbered across the speaker outputs; ALL_OUTPUTS of a two-output
// chip makes one input per output, named with its channel.
TEST_F(sound_fixture, SpeakerInputsHaveNamesVolumesAndGains)
{
	pushes push;
	running_machine *machine = boot(pair_config);
	ASSERT_EQ(sound_input_count(machine), 4);
	// clang-format off
	const char *const names[] = {
		"Speaker 'mono': DAC 'dac1'", "Speaker 'mono': DAC 'dac2'", "Speaker 'mono': Cassette 'wave' Ch.0",
		"Speaker 'mono': Cassette 'wave' Ch.1",
	};
	// clang-format on
	for (int i = 0; i < 4; i++)
		EXPECT_STREQ(sound_input_get_name(machine, i), names[i]);
	EXPECT_EQ(sound_input_get_name(machine, 4), nullptr);
	EXPECT_FLOAT_EQ(sound_input_get_default_volume(machine, 2), 0.25f);
	EXPECT_FLOAT_EQ(sound_input_get_volume(machine, 4), 0.0f);

	dac("dac1", 1000);
	dac("dac2", 1000);
	sound_input_set_volume(machine, 1, 0.5f);
	sound_set_output_gain(device("dac1"), 0, 0.25f);
	sound_set_output_gain(device("dac1"), 1, 0.0f);   // no such output: nothing happens
	sound_input_set_volume(machine, 9, 0.0f);
	EXPECT_FLOAT_EQ(sound_input_get_volume(machine, 1), 0.5f);
	tm->run_until(at_ms(40));
	EXPECT_EQ(pushed.back()[0], 250 + 500);
}

TEST_F(sound_fixture, ChangedVolumesAreSavedAndLoaded)
{
	running_machine *machine = boot(pair_config);
	sound_input_set_volume(machine, 1, 0.5f);

	xml_data_node *root = xml_file_create();
	sound_config_save(machine, 2, root);   // default.cfg: not kept there
	EXPECT_EQ(xml_count_children(root), 0);
	sound_config_save(machine, 3, root);
	ASSERT_EQ(xml_count_children(root), 1);
	xml_data_node *channel = xml_find_sibling(root->child, "channel");
	ASSERT_NE(channel, nullptr);
	EXPECT_EQ(xml_attribute_int(channel, "index", -1), 1);
	EXPECT_FLOAT_EQ(xml_attribute_float(channel, "defvol", 0), 1.0f);
	EXPECT_FLOAT_EQ(xml_attribute_float(channel, "newvol", 0), 0.5f);

	// an entry whose default no longer matches, and one out of range, are ignored
	xml_data_node *stale = xml_add_child(root, "channel", nullptr);
	xml_set_attribute_int(stale, "index", 2);
	xml_set_attribute_float(stale, "defvol", 1.0f);
	xml_set_attribute_float(stale, "newvol", 0.1f);
	xml_data_node *far = xml_add_child(root, "channel", nullptr);
	xml_set_attribute_int(far, "index", 100);
	xml_set_attribute_float(far, "defvol", 0.0f);
	xml_set_attribute_float(far, "newvol", 0.1f);

	sound_input_set_volume(machine, 1, 1.0f);
	sound_config_load(machine, 3, root);
	EXPECT_FLOAT_EQ(sound_input_get_volume(machine, 1), 0.5f);
	EXPECT_FLOAT_EQ(sound_input_get_volume(machine, 2), 0.25f);
	xml_file_free(root);
}

TEST_F(sound_fixture, StartUpChecks)
{
	driver = make_test_driver("soundsys", lost_route_config);
	tm = std::make_unique<test_machine>(&driver);
	expect_fatal([&] { tm->start_with_sound(); }, "Sound route \"nowhere\" not found!\n");
	tm.reset();

	{
		pushes none(seam_use::never_called);
		boot(unrouted_config);
		EXPECT_NE(tm->log_text().find("Warning: speaker \"mono\" has no inputs\n"), std::string::npos);
		tm->run_until(at_ms(40));
		tm.reset();
	}

	// a chip that registers no state: logged, and fatal for a system that
	// supports save states
	boot(stateless_config);
	EXPECT_NE(tm->log_text().find("Sound chip 'mute' did not register any state to save!\n"), std::string::npos);
	tm.reset();
	driver = make_test_driver("soundsys", stateless_config, GAME_SUPPORTS_SAVE);
	tm = std::make_unique<test_machine>(&driver);
	expect_fatal([&] { tm->start_with_sound(); }, "Sound chip 'mute' did not register any state to save!");
}

TEST_F(sound_fixture, ChipsFeedOtherChipsInputs)
{
	pushes push;
	running_machine *machine = boot(chained_config);
	EXPECT_EQ(sound_input_count(machine), 1);
	dac("dac1", 3000);
	dac("dac2", 1000);
	tm->run_until(at_ms(40));
	EXPECT_EQ(pushed.back()[0], 3000 / 2 - 1000);
}

// The sound device type answers for its chip; the routes come from tokens.
TEST_F(sound_fixture, SoundDevicesAnswerForTheirChips)
{
	machine_config *config = machine_config_build(pair_config);
	const device_config *dac1 = tagged_list_find(config->devicelist, "dac1");
	ASSERT_NE(dac1, nullptr);
	EXPECT_EQ(dac1->type, SOUND);
	EXPECT_EQ(sound_get_type(dac1), SOUND_DAC);
	EXPECT_EQ(dac1->devclass, uint32_t(DEVICE_CLASS_SOUND_CHIP));
	EXPECT_STREQ(dac1->name(), "DAC");
	EXPECT_STREQ(dac1->source_file(), "src/emu/sound/dac.cpp");

	const sound_route *route = static_cast<const sound_config *>(tagged_list_find(config->devicelist, "wave")->inline_config)->routelist;
	ASSERT_NE(route, nullptr);
	EXPECT_EQ(route->output, ALL_OUTPUTS);
	EXPECT_STREQ(route->target, "mono");
	EXPECT_FLOAT_EQ(route->gain, 0.25f);
	EXPECT_EQ(route->next, nullptr);

	const device_config *mono = tagged_list_find(config->devicelist, "mono");
	EXPECT_EQ(mono->devclass, uint32_t(DEVICE_CLASS_SPEAKER));
	EXPECT_STREQ(mono->name(), "Speaker");
	global_pool_free_object(config);

	config = machine_config_build(rerouted_config);
	route = static_cast<const sound_config *>(tagged_list_find(config->devicelist, "dac1")->inline_config)->routelist;
	ASSERT_NE(route, nullptr);
	EXPECT_STREQ(route->target, "dac2");
	EXPECT_EQ(route->input, 3);
	EXPECT_FLOAT_EQ(route->gain, 0.75f);
	ASSERT_NE(route->next, nullptr);
	EXPECT_STREQ(route->next->target, "mono");
	EXPECT_FLOAT_EQ(route->next->gain, 2.0f);
	EXPECT_EQ(route->next->next, nullptr);
	global_pool_free_object(config);
}

int tone_high;
TIMER_CALLBACK(tone_toggle)
{
	(void)param;
	tone_high = !tone_high;
	dac_data_16_w(static_cast<running_device *>(ptr), uint16_t(0x8000 + (tone_high ? 10000 : -10000)));
}

// A 1 kHz tone through the SDL2 stand-in, on its manual clock, pulled by the
// device as fast as real time runs at the measured speed: the mix steps at
// the target speed and the playback rate follows the measured one, so the
// tone is heard at 1 kHz x the measured speed whatever the target.
TEST_F(sound_fixture, HostOutputFollowsTheEmulationSpeed)
{
	const struct { const char *target; double measured; } cases[] = {
		{ "1.0", 1.0 }, { "2.0", 2.0 }, { "2.0", 1.0 }, { "1.0", 0.5 }, { "0.5", 0.5 }, { "3.0", 1.5 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.target) + " reached at " + std::to_string(c.measured));
		opts.set("speed", c.target);
		host_sound_set_manual_clock(true, 0);
		driver = make_test_driver("soundsys", stereo_config);
		tm = std::make_unique<test_machine>(&driver);
		running_machine *machine = *tm;
		tm->start_with_sound();
		win_sound_start(machine);
		tone_high = 1;
		emu_timer *toggle = timer_alloc(machine, tone_toggle, device("dacc"), __FILE__, __LINE__, "tone_toggle");
		timer_arm(toggle, attotime_make(0, ATTOSECONDS_PER_SECOND / 2000), 0, attotime_make(0, ATTOSECONDS_PER_SECOND / 2000));
		tm->reset();
		machine->speed = c.measured;

		std::vector<int16_t> heard;
		const int frames_per_update = int(960 / c.measured);
		for (int update = 1; update <= 16; update++)
		{
			tm->run_until(at_ms(20 * update));
			std::vector<int16_t> out(size_t(frames_per_update) * 2);
			ASSERT_EQ(host_sound_render(out.data(), uint32_t(frames_per_update)), uint32_t(frames_per_update));
			heard.insert(heard.end(), out.begin(), out.end());
		}
		// rising crossings of the left channel, past the first updates
		std::vector<size_t> rising;
		for (size_t i = 2 * 2000 + 2; i < heard.size(); i += 2)
			if (heard[i - 2] < 0 && heard[i] >= 0)
				rising.push_back(i / 2);
		ASSERT_GT(rising.size(), 10u);
		const double period = double(rising.back() - rising.front()) / double(rising.size() - 1);
		EXPECT_NEAR(period, 48.0 / c.measured, 0.5);
		tm.reset();
		host_sound_set_manual_clock(false, 0);
	}
}

} // namespace
