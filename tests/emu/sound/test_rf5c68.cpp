// The RF5C68: a golden block from a register sequence (two channels, pan,
// envelope, loops, half-speed step), the control and on/off registers, the
// memory window, sign-magnitude bytes, a loop onto an end marker, the
// sample-end routine, saved state and random traffic.
#include "emu/sound/rf5c68.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "chiptest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<int> blocks_ended;
void note_block_end(running_device *, int block)
{
	blocks_ended.push_back(block);
}
const rf5c68_interface with_sample_end = { note_block_end };

// 12.5 MHz / 384 = 32,552 samples per second.
MCONFIG_START(rf5c68_config)
	MCONFIG_SOUND_ADD("pcm", SOUND_RF5C68, 12500000)
	MCONFIG_SOUND_ADD("pcm_end", SOUND_RF5C68, 12500000)
	MCONFIG_SOUND_CONFIG(with_sample_end)
MCONFIG_END

struct rf5c68_fixture : chip_test
{
	running_device *pcm = nullptr;

	void SetUp() override
	{
		blocks_ended.clear();
		start(rf5c68_config);
		pcm = device("pcm");
	}
	// Writes bytes into wave memory at address through the window.
	void poke(running_device *device, uint32_t address, const std::vector<uint8_t> &bytes, uint8_t select = 0xc0)
	{
		for (size_t i = 0; i < bytes.size(); i++)
		{
			rf5c68_w(device, 7, uint8_t(((address + i) >> 12) & 15));
			rf5c68_mem_w(device, offs_t((address + i) & 0xfff), bytes[i]);
		}
		rf5c68_w(device, 7, select);
	}
	// Selects channel ch and sets its registers.
	void setup(running_device *device, int ch, uint8_t env, uint8_t pan, uint16_t step, uint16_t loop, uint8_t page)
	{
		rf5c68_w(device, 7, uint8_t(0xc0 | ch));
		const uint8_t values[] = { env, pan, uint8_t(step), uint8_t(step >> 8), uint8_t(loop), uint8_t(loop >> 8), page };
		for (offs_t r = 0; r < 7; r++)
			rf5c68_w(device, r, values[r]);
	}
	chip_samples samples(running_device *chip, int count) { return run->run_samples(chip, count); }
};

TEST_F(rf5c68_fixture, GoldenBlock)
{
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(pcm, 0)), 32552);
	poke(pcm, 0x100, { 0x90, 0x10, 0x80, 0x00, 0xc0, 0x40, 0xff });
	poke(pcm, 0x200, { 0x85, 0x05, 0xff });
	setup(pcm, 0, 0x40, 0x3f, 0x0800, 0x0102, 0x01);
	setup(pcm, 1, 0xff, 0xf1, 0x0400, 0x0200, 0x02);
	rf5c68_w(pcm, 8, 0xfc);
	const chip_samples heard = samples(pcm, 16);
	EXPECT_EQ(heard[0], (std::vector<int>{ 512, -448, -64, -64, 1920, -1920, -64, -64,
	                                       1920, -1920, -64, -64, 1920, -1920, -64, -64 }));
	EXPECT_EQ(heard[1], (std::vector<int>{ 640, 448, -640, -640, 960, 192, -640, -640,
	                                       960, 192, -640, -640, 960, 192, -640, -640 }));
}

// Sign and magnitude: 0x80 and 0x00 add nothing, 0x7F takes 127 x level.
TEST_F(rf5c68_fixture, ByteValuesAndSteps)
{
	poke(pcm, 0x300, { 0x80, 0x00, 0x7f, 0xff, 0xc0, 0xc1, 0xff });
	setup(pcm, 0, 0xff, 0xff, 0x0800, 0x0304, 0x03);
	rf5c68_w(pcm, 8, 0xfe);
	const int level = 15 * 255;
	const int low = -((127 * level) >> 5) & ~0x3f;
	std::vector<int> heard = samples(pcm, 5)[0];
	EXPECT_EQ(heard, (std::vector<int>{ 0, 0, low, ((64 * level) >> 5) & ~0x3f,
	                                    ((65 * level) >> 5) & ~0x3f }));
	EXPECT_EQ(low, -15232);

	// step 0x0400 spends two samples on a byte
	rf5c68_w(pcm, 8, 0xff);
	rf5c68_w(pcm, 2, 0x00);
	rf5c68_w(pcm, 3, 0x04);
	rf5c68_w(pcm, 8, 0xfe);
	heard = samples(pcm, 6)[0];
	EXPECT_EQ(heard, (std::vector<int>{ 0, 0, 0, 0, low, low }));
}

TEST_F(rf5c68_fixture, ControlOnOffAndWindow)
{
	// 0x85: sound on, bank 5 in the window
	rf5c68_w(pcm, 7, 0x85);
	rf5c68_mem_w(pcm, 0x010, 0xa0);
	rf5c68_mem_w(pcm, 0x1011, 0x21);   // the window is 4 KB: this is 0x011
	EXPECT_EQ(rf5c68_mem_r(pcm, 0x010), 0xa0);
	EXPECT_EQ(rf5c68_mem_r(pcm, 0x011), 0x21);
	rf5c68_w(pcm, 7, 0x84);
	EXPECT_EQ(rf5c68_mem_r(pcm, 0x010), 0x00);

	// 0xC3: sound on, channel 3 takes the register writes
	poke(pcm, 0x5000, { 0xa0, 0xa0, 0xa0, 0xa0, 0xff }, 0xc3);
	poke(pcm, 0x5100, { 0x90, 0x90, 0xff });
	setup(pcm, 3, 0x10, 0x0f, 0x0800, 0x5000, 0x50);
	setup(pcm, 1, 0x10, 0x0f, 0x0800, 0x5100, 0x51);
	rf5c68_w(pcm, 7, 0xc3);
	rf5c68_w(pcm, 0, 0xff);   // channel 3's envelope
	rf5c68_w(pcm, 8, 0xf5);   // channels 1 and 3
	const int a0 = (0x20 * 15 * 0xff) >> 5;   // channel 3
	const int b0 = (0x10 * 15 * 0x10) >> 5;   // channel 1
	std::vector<int> heard = samples(pcm, 2)[0];
	EXPECT_EQ(heard, (std::vector<int>{ (a0 + b0) & ~0x3f, (a0 + b0) & ~0x3f }));

	// 0xFE plays channel 0 only and sends 1-7 back to their start pages;
	// turning one on again does not move it
	rf5c68_w(pcm, 8, 0xfe);
	EXPECT_EQ(samples(pcm, 2)[0], std::vector<int>(2, 0));
	rf5c68_w(pcm, 8, 0xf7);
	heard = samples(pcm, 6)[0];
	EXPECT_EQ(heard, std::vector<int>(6, a0 & ~0x3f));

	// sound off: silence, and the channels stand still
	rf5c68_w(pcm, 7, 0x43);
	EXPECT_EQ(samples(pcm, 3)[0], std::vector<int>(3, 0));
	rf5c68_w(pcm, 7, 0xc3);
	EXPECT_EQ(samples(pcm, 1)[0], std::vector<int>{ a0 & ~0x3f });
}

// A loop address holding an end marker silences the channel for the rest
// of each update, and it stays on.
TEST_F(rf5c68_fixture, LoopOntoAnEndMarker)
{
	poke(pcm, 0x600, { 0xe0, 0xe0, 0xff, 0xff });
	setup(pcm, 0, 0xff, 0x0f, 0x0800, 0x0603, 0x06);
	rf5c68_w(pcm, 8, 0xfe);
	const int e0 = ((0x60 * 15 * 255) >> 5) & ~0x3f;
	EXPECT_EQ(samples(pcm, 5)[0], (std::vector<int>{ e0, e0, 0, 0, 0 }));
	EXPECT_EQ(samples(pcm, 5)[0], std::vector<int>(5, 0));
	poke(pcm, 0x603, { 0xe0, 0xe0 });
	EXPECT_EQ(samples(pcm, 2)[0], (std::vector<int>{ e0, e0 }));
}

// The routine hears every sample spent on the last byte of a 4 KB block,
// with position >> 24.
TEST_F(rf5c68_fixture, SampleEndRoutine)
{
	running_device *end = device("pcm_end");
	poke(end, 0x2ffe, { 0x81, 0x81, 0x81, 0x81, 0xff });
	setup(end, 0, 0xff, 0xff, 0x0400, 0x2ffe, 0x2f);
	rf5c68_w(end, 7, 0xc0);
	rf5c68_w(end, 8, 0xfe);
	// from the page start: 0x2f00 .. 0x2ffd at two samples a byte
	samples(end, 2 * 0xfe + 4);
	EXPECT_EQ(blocks_ended, (std::vector<int>{ 0x2fff >> 13, 0x2fff >> 13 }));
	EXPECT_EQ(0x2fff >> 13, 1);
}

TEST_F(rf5c68_fixture, SavedStateRestoresTheOutput)
{
	const std::vector<std::string> names = state_names(run->tm, "RF5C68/pcm/");
	EXPECT_EQ(names.size(), 8u * 7u + 4u);
	EXPECT_EQ(run->tm.log_text().find("did not register"), std::string::npos);
	test_random random(68);
	for (uint32_t a = 0x4000; a < 0x5000; a++)
		poke(pcm, a, { uint8_t(random.byte() | 1) });
	poke(pcm, 0x4fff, { 0xff });
	setup(pcm, 0, 0x80, 0x4c, 0x0913, 0x4100, 0x40);
	setup(pcm, 5, 0xf0, 0xa3, 0x0377, 0x4800, 0x48);
	rf5c68_w(pcm, 8, 0xde);
	samples(pcm, 100);
	run->expect_replay_after_load(opts, pcm, 20000, [&] {
		rf5c68_w(pcm, 8, 0xff);
		poke(pcm, 0x4100, { 0x00, 0x00 }, 0x81);
	});
}

// Random register and window traffic never leaves the wave memory.
TEST_F(rf5c68_fixture, RandomTraffic)
{
	running_device *end = device("pcm_end");
	test_random random(0x5c68);
	for (int round = 0; round < 5000; round++)
	{
		running_device *device = (round & 1) ? end : pcm;
		if (random.below(3) == 0)
			rf5c68_mem_w(device, random.next(), random.byte());
		else
			rf5c68_w(device, random.below(10), random.byte());
		if (random.below(16) == 0)
			run->run_for(device, 300);
	}
	run->run_for(pcm, 20000);
}

} // namespace
