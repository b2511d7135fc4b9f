// The MEA 8000: a start pitch and two frames spoken into a DAC against a
// plain model of the frame interpolation and the four resonators; the
// request line, noise frames, frame lengths, repeating frames, the stop
// command and the invalid offsets.
#include "drux/audio/mea8000.h"

#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/streams.h"
#include "soundtest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<int> requests;
void req_cb(running_device *, uint32_t offset, uint8_t data)
{
	EXPECT_EQ(offset, 0u);
	requests.push_back(data);
}

const mea8000_interface mea_interface = { "dac", req_cb };

// The DAC at the chip's tick rate: one DAC sample per tick.
MCONFIG_START(mea_config)
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 64768)
	MCONFIG_DEVICE_ADD("mea8000", MEA8000, 0)
	MCONFIG_DEVICE_CONFIG(mea_interface)
MCONFIG_END

// Two voiced frames: 512 ticks (FD 0, pitch +3) and 1,024 ticks (FD 1,
// pitch -2 x 2).
const uint8_t frame1[4] = { 0x5b, 0x6a, 0x66, 0x03 };
const uint8_t frame2[4] = { 0xa5, 0xb4, 0xa6, 0xbe };

/* ----- the model ----- */

// The frames written out as their table values, looked up by hand.
struct frame_values
{
	int bw[4], fm[3], ampl, pitch_step, framelog;
};
// frame1: BW 1 1 2 3, FM3 3, FM2 10, FM1 12, amplitude 12, FD 0, PI 3
// frame2: BW 2 2 1 1, FM3 5, FM2 20, FM1 20, amplitude 13, FD 1, PI 30 (-2)
const frame_values values1 = { { 309, 309, 125, 50 }, { 346, 784, 1761 }, 354, 3, 9 };
const frame_values values2 = { { 125, 125, 309, 309 }, { 554, 1428, 2400 }, 500, -4, 10 };

// The tick routine written out from its equations, for voiced frames: the
// DAC value of every tick from the first frame's start.
struct mea_model
{
	int cos_t[3600], exp_t[3600], exp2_t[3600];
	int fm[4] = {}, last_fm[4] = {}, bw[4] = {}, last_bw[4] = {};
	int64_t out[4] = {}, last_out[4] = {};
	int ampl = 0, last_ampl = 0, pitch = 0, last_pitch = 0;
	int framelog = 0, framepos = 0;
	int phi = 0, sample = 0, lastsample = 0;

	mea_model()
	{
		const long double pi = 3.14159265358979323846264338327950288L;
		for (int i = 0; i < 3600; i++)
		{
			cos_t[i] = int(2.0L * std::cos(2.0L * pi * i / 8096) * 512.0L);
			exp_t[i] = int(std::exp(-pi * i / 8096) * 512.0L);
			exp2_t[i] = int(std::exp(-2.0L * pi * i / 8096) * 512.0L);
		}
	}
	void set(const frame_values &v)
	{
		for (int k = 0; k < 4; k++)
			bw[k] = v.bw[k];
		fm[0] = v.fm[0];
		fm[1] = v.fm[1];
		fm[2] = v.fm[2];
		fm[3] = 3500;
		ampl = v.ampl;
		pitch = uint16_t(last_pitch + v.pitch_step);
		framelog = v.framelog;
	}
	void frame_end()
	{
		last_pitch = pitch;
		for (int k = 0; k < 4; k++)
		{
			last_bw[k] = bw[k];
			last_fm[k] = fm[k];
		}
		last_ampl = ampl;
	}
	int i(int last, int cur) const { return last + (((cur - last) * framepos) >> framelog); }
	// One frame's ticks.
	void frame(std::vector<int> &dac)
	{
		for (framepos = 0; framepos < (1 << framelog); framepos++)
		{
			if (framepos % 8 != 0)
			{
				dac.push_back(lastsample + ((sample - lastsample) * (framepos % 8)) / 8);
				continue;
			}
			lastsample = sample;
			const int a = i(last_ampl, ampl);
			phi = (phi + i(last_pitch, pitch)) % 8096;
			int64_t s = int64_t((phi * 1024) / 8096 - 512) * (a / 32);
			for (int k = 0; k < 4; k++)
			{
				const int f = i(last_fm[k], fm[k]), b = i(last_bw[k], bw[k]);
				const int64_t t = int64_t(exp_t[b]) * cos_t[f] / 512;
				const int64_t y = s + (t * out[k] - int64_t(exp2_t[b]) * last_out[k]) / 512;
				last_out[k] = out[k];
				out[k] = y;
				s = y;
			}
			sample = int(std::max<int64_t>(-32767, std::min<int64_t>(32767, s)));
			dac.push_back(lastsample);
		}
	}
};

/* ----- the fixture ----- */

struct mea_fixture : ::testing::Test
{
	scoped_options opts{ sound_test_options };
	test_machine tm{ mea_config };
	running_device *mea = nullptr, *dac = nullptr;

	void SetUp() override
	{
		requests.clear();
		tm.start_with_streams().reset();
		mea = tm.device("mea8000");
		dac = tm.device("dac");
	}
	void data(const uint8_t *bytes, int count = 4)
	{
		for (int i = 0; i < count; i++)
			mea8000_w(mea, 0, bytes[i]);
	}
	template<class T>
	T item(const char *name, int index = 0)
	{
		return saved_value<T>(tm, "mea8000/mea8000/" + std::to_string(index) + "/mea8000->" + name);
	}
	std::vector<int> run(int count) { return run_samples(tm, dac, count); }
};

TEST_F(mea_fixture, AfterResetTheChipWantsData)
{
	EXPECT_EQ(mea8000_r(mea, 0), 0x80);
	EXPECT_EQ(mea8000_r(mea, 1), 0x80);
	EXPECT_EQ(requests, std::vector<int>{ 1 });
	tm.clear_log();
	EXPECT_EQ(mea8000_r(mea, 2), 0);
	mea8000_w(mea, 3, 0x55);
	EXPECT_EQ(tm.log_text(), "$0000 mea8000_r invalid read offset 2\n$0000 mea8000_w invalid write offset 3\n");
}

// The start pitch, a frame, a buffered frame, a fading frame, silence.
TEST_F(mea_fixture, TwoFramesMatchTheModel)
{
	const uint8_t pitch = 60;
	mea8000_w(mea, 0, pitch);
	EXPECT_EQ(item<uint16_t>("pitch"), 120);
	EXPECT_EQ(item<int32_t>("state"), 1);
	data(frame1);
	EXPECT_EQ(item<int32_t>("state"), 2);
	EXPECT_EQ(item<uint16_t>("framelength"), 512);
	requests.clear();
	data(frame2, 3);
	EXPECT_EQ(mea8000_r(mea, 0), 0x80);
	mea8000_w(mea, 0, frame2[3]);
	EXPECT_EQ(mea8000_r(mea, 0), 0);
	EXPECT_EQ(requests, (std::vector<int>{ 1, 1, 1, 0 }));
	mea8000_w(mea, 0, 0x12);   // a fifth byte is dropped
	EXPECT_EQ(item<uint8_t>("bufpos"), 4);

	const std::vector<int> heard = run(1 + 512 + 1024 + 1024 + 100);

	// the first frame glides from the start pitch, and its amplitude from
	// its own value to 0; the second is buffered; the last fades out
	mea_model model;
	model.last_pitch = 120;
	model.set(values1);
	for (int k = 0; k < 4; k++)
	{
		model.last_bw[k] = model.bw[k];
		model.last_fm[k] = model.fm[k];
	}
	model.last_ampl = model.ampl;
	model.ampl = 0;
	std::vector<int> expected{ 0 };
	model.frame(expected);
	model.frame_end();
	model.set(values2);
	model.frame(expected);
	model.frame_end();
	model.ampl = 0;
	model.frame(expected);
	// the stop at the last tick silences the DAC at once
	expected.back() = 0;
	expected.resize(heard.size(), 0);
	ASSERT_EQ(heard, expected);

	EXPECT_EQ(sample_checksum(heard), (std::pair<int64_t, int64_t>{ -3152264, -150068626 }));
	// worked by hand: the first sample is the sawtooth at phase 120 (-497)
	// times 354 / 32, reached over eight ticks from 0
	EXPECT_EQ(heard[1], 0);
	EXPECT_EQ(heard[2], -5467 / 8);
	EXPECT_EQ(heard[9], -497 * (354 / 32));
	EXPECT_EQ(item<int32_t>("state"), 0);
	EXPECT_EQ(mea8000_r(mea, 0), 0x80);
	EXPECT_EQ(requests.back(), 1);
}

TEST_F(mea_fixture, FrameLengthsAndNoise)
{
	// clang-format off
	const struct { uint8_t byte3; int length; int noise; int pitch; } cases[] = {
		{ 0x03, 512, 0, 100 + 3 }, { 0x23, 1024, 0, 100 + 6 }, { 0x43, 2048, 0, 100 + 12 }, { 0x63, 4096, 0, 100 + 24 },
		{ 0x10, 512, 1, 100 }, { 0x7f, 4096, 0, 100 - 8 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.byte3);
		device_call_reset(mea);
		mea8000_w(mea, 0, 50);
		const uint8_t frame[4] = { 0, 0, 0, c.byte3 };
		data(frame);
		EXPECT_EQ(item<uint16_t>("framelength"), c.length);
		EXPECT_EQ(item<uint8_t>("noise"), c.noise);
		EXPECT_EQ(item<uint16_t>("pitch"), c.pitch);
	}
}

// With CONT set the last frame repeats with steady parameters; a stop
// command silences the chip at once.
TEST_F(mea_fixture, RepeatedFramesAndStop)
{
	mea8000_w(mea, 1, 0x0c);
	EXPECT_EQ(item<uint8_t>("cont"), 1);
	mea8000_w(mea, 1, 0x03);
	EXPECT_EQ(item<uint8_t>("roe"), 1);
	mea8000_w(mea, 0, 60);
	data(frame1);
	run(512 * 4 + 10);
	EXPECT_EQ(item<int32_t>("state"), 2);
	EXPECT_EQ(item<uint16_t>("last_pitch"), item<uint16_t>("pitch"));
	EXPECT_EQ(item<uint16_t>("last_ampl"), 0);   // the first frame faded its amplitude to 0
	run(64);
	EXPECT_EQ(item<int32_t>("state"), 2);

	requests.clear();
	mea8000_w(mea, 1, 0x10);
	EXPECT_EQ(item<int32_t>("state"), 0);
	EXPECT_EQ(requests, std::vector<int>{ 1 });
	const std::vector<int> after = run(20);
	EXPECT_EQ(after, std::vector<int>(20, 0));
}

TEST_F(mea_fixture, DeviceAndSavedItems)
{
	EXPECT_STREQ(running_device_name(mea), "Philips / Signetics MEA 8000 speech synthesizer");
	uint32_t size = 0, count = 0;
	EXPECT_NE(saved_item(tm, "mea8000/mea8000/0/mea8000->buf", &size, &count), nullptr);
	EXPECT_EQ(count, 4u);
	EXPECT_NE(saved_item(tm, "mea8000/mea8000/3/mea8000->f[i].last_output", &size), nullptr);
	EXPECT_EQ(size, 4u);
	EXPECT_NE(saved_item(tm, "mea8000/mea8000/0/mea8000->noise", &size), nullptr);
	EXPECT_EQ(size, 1u);
}

} // namespace
