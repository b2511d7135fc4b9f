// The S14001A: a word of a plain, a mirrored and a silent phoneme against a
// model that walks the phonemes and their quarter periods; the start line
// and busy output, the volume, and words that point outside the ROM.
#include "emu/sound/s14001a.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/streams.h"
#include "soundtest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

MCONFIG_START(s14001a_config)
	MCONFIG_SOUND_ADD("speech", SOUND_S14001A, 20000)
MCONFIG_END

constexpr uint32_t ROM_SIZE = 0x100;

// Word 0: its phoneme list at 0x10 holds a plain phoneme (fragments from
// 0x40, length from 12, repeat from 6), a mirrored one (0x80, length 14,
// repeat 4) and a silent last one (0xc0, length 14, repeat 6). Word 1
// points at a list beyond the ROM.
void make_rom(uint8_t *rom)
{
	std::fill(rom, rom + ROM_SIZE, uint8_t(0));
	rom[0] = 0x01;
	rom[1] = 0x00;
	rom[2] = 0xff;
	rom[3] = 0xf0;
	const uint8_t list[] = { 0x04, 0x1b, 0x08, 0x5e, 0x0c, 0xbf };
	std::copy(std::begin(list), std::end(list), rom + 0x10);
	for (int i = 0; i < 0xc0; i++)
		rom[0x40 + i] = uint8_t(i * 37 + 11);
}

/* ----- the model ----- */

const int delta[4][4] = { { -3, -3, -1, -1 }, { -1, -1, 0, 0 }, { 0, 0, 1, 1 }, { 1, 1, 3, 3 } };

// The levels of a word, one per step of the state machine, built phoneme
// by phoneme and quarter by quarter.
struct s14001a_model
{
	const uint8_t *rom;
	int dac = 7, old = 2, silent = 1, counter = 0, params = 0;
	std::vector<int> levels;

	// One step: the level it shows, then its change.
	void step(int kind = 0, int code = 0)
	{
		if (silent || ((counter & 2) && (params & 0x40)))
		{
			dac = 7;
			old = 2;
			levels.push_back(7);
		}
		else
			levels.push_back(dac);
		if (kind == 'F')
			dac += delta[code][old], old = code;
		else if (kind == 'B')
			dac -= delta[old][code], old = code;
		else if (kind == 'O')
			old = code;
		dac &= 15;
	}

	void word(int w)
	{
		step();   // the list address, high part (the start line is low again)
		step();   // low part
		int list = (rom[2 * w] << 4) | (rom[2 * w + 1] >> 4);
		for (;;)
		{
			step();   // the fragment address
			int fragment = rom[list] << 4;
			const int p = rom[list + 1];
			// the parameters: their step still shows the old silence
			step();
			params = p;
			counter = 0;
			old = 2;
			silent = (p >> 5) & 1;
			dac = 7;
			const int repeat_start = (p << 1) & 6;
			int repeat = repeat_start, length = (p & 0x1c) >> 1;
			for (bool ended = false; !ended; )
			{
				const bool back = (p & 0x40) && (counter & 1);
				for (int o = 0; o < 8; o++)
				{
					const int b = rom[fragment + (back ? 7 - o : o)];
					if (!back)
					{
						step('F', b >> 6);
						step('F', (b >> 4) & 3);
						step('F', (b >> 2) & 3);
						if (o < 7)
							step('F', b & 3);
					}
					else
					{
						step(o == 0 ? 'O' : 'B', b & 3);
						step('B', (b >> 2) & 3);
						step('B', (b >> 4) & 3);
						if (o < 7)
							step('B', b >> 6);
					}
				}
				// the quarter's last step; the counters move with it
				const int b = rom[fragment + (back ? 0 : 7)];
				const int last_code = back ? b >> 6 : b & 3;
				step(back ? 'B' : 'F', last_code);
				repeat++;
				counter++;
				if (repeat == 8)
				{
					repeat = repeat_start;
					if ((p & 0x40) && (length & 1))
						fragment += 8;
					if (++length == 16)
						ended = true;
				}
				if (!ended && !(p & 0x40))
					fragment += 8;
			}
			list += 2;
			if (p & 0x80)
			{
				step();   // the word's end
				return;
			}
		}
	}

	// Two samples per step, the first on the step.
	std::vector<int> samples(int volume) const
	{
		std::vector<int> out;
		out.reserve(levels.size() * 2);
		for (int level : levels)
		{
			out.push_back((level - 8) * 1024 * volume);
			out.push_back((level - 8) * 1024 * volume);
		}
		return out;
	}
};

/* ----- the fixture ----- */

struct s14001a_fixture : ::testing::Test
{
	scoped_options opts{ sound_test_options };
	test_machine tm{ s14001a_config };
	running_device *chip = nullptr;
	uint8_t *rom = nullptr;

	void SetUp() override
	{
		rom = memory_region_alloc(tm, "speech", ROM_SIZE, 0)->base;
		make_rom(rom);
		tm.start_with_streams().reset();
		chip = tm.device("speech");
	}
	std::vector<int> run(int count) { return run_samples(tm, chip, count); }
	void say(int word)
	{
		s14001a_word_w(chip, word);
		s14001a_start_w(chip, 1);
		s14001a_start_w(chip, 0);
	}
};

TEST_F(s14001a_fixture, AWordMatchesTheModel)
{
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(chip, 0)), 20000);
	s14001a_set_volume(chip, 15);
	EXPECT_EQ(s14001a_busy_r(chip), 0);
	say(0);
	EXPECT_EQ(s14001a_busy_r(chip), 1);

	s14001a_model model{ rom };
	model.word(0);
	std::vector<int> expected = model.samples(15);
	const int speaking = int(expected.size());
	std::vector<int> heard = run(speaking - 2);
	EXPECT_EQ(s14001a_busy_r(chip), 1);
	const std::vector<int> rest = run(102);
	EXPECT_EQ(s14001a_busy_r(chip), 0);
	heard.insert(heard.end(), rest.begin(), rest.end());
	expected.resize(heard.size(), (7 - 8) * 1024 * 15);   // idle, the last level stays
	ASSERT_EQ(heard, expected);

	EXPECT_EQ(sample_checksum(heard), (std::pair<int64_t, int64_t>{ -35266560, -1584307200 }));
	// worked by hand: four lookup steps at level 7, then the first fragment
	// byte 0x0b (codes 0 0 2 3) from level 7: 7, 6, 3, 3, then 6
	EXPECT_EQ(std::vector<int>(heard.begin(), heard.begin() + 10), std::vector<int>(10, -15360));
	EXPECT_EQ(heard[10], (6 - 8) * 15360);
	EXPECT_EQ(heard[12], (3 - 8) * 15360);
	EXPECT_EQ(heard[14], (3 - 8) * 15360);
	EXPECT_EQ(heard[16], (6 - 8) * 15360);
	EXPECT_LE(*std::max_element(heard.begin(), heard.end()), 107520);
	EXPECT_GE(*std::min_element(heard.begin(), heard.end()), -122880);
}

// Held high, the start line keeps the chip looking the word up; the word is
// latched when the line is written, not when it falls.
TEST_F(s14001a_fixture, TheStartLine)
{
	s14001a_set_volume(chip, 1);
	s14001a_word_w(chip, 1);
	s14001a_start_w(chip, 1);
	s14001a_word_w(chip, 0);
	run(100);
	EXPECT_EQ(s14001a_busy_r(chip), 1);
	s14001a_start_w(chip, 0);   // latches word 0
	s14001a_model model{ rom };
	model.word(0);
	const std::vector<int> expected = model.samples(1);
	EXPECT_EQ(run(int(expected.size())), expected);
}

// The volume starts at 0: silence.
TEST_F(s14001a_fixture, VolumeZeroIsSilence)
{
	say(0);
	const std::vector<int> quiet = run(4000);
	EXPECT_EQ(quiet, std::vector<int>(4000, 0));
}

// A word whose list lies beyond the ROM reads zeros: plain phonemes that
// never end the word, and no read outside the region.
TEST_F(s14001a_fixture, WordsOutsideTheRom)
{
	s14001a_set_volume(chip, 3);
	say(1);
	const std::vector<int> heard = run(20000);
	EXPECT_EQ(s14001a_busy_r(chip), 1);
	EXPECT_EQ(heard.size(), 20000u);
	s14001a_set_clock(chip, 10000);
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(chip, 0)), 10000);
}

} // namespace
