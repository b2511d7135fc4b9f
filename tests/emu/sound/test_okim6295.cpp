// The OKI ADPCM decoder against its tables written out by hand, and the
// MSM6295: phrases through the sample space, voice volumes, status, start
// and stop commands with their odd cases, rates, banking, saved state and
// random traffic.
#include "emu/sound/okim6295.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/ui.h"
#include "emu/sound.h"
#include "chiptest.h"
#include "okiref.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using okiref::difference;
using okiref::index_change;
typedef okiref::decoder reference_decoder;

// A nibble stream that climbs to both rails and wanders in between.
std::vector<uint8_t> known_nibbles()
{
	std::vector<uint8_t> nibbles;
	for (int i = 0; i < 30; i++)
		nibbles.push_back(7);
	for (int i = 0; i < 40; i++)
		nibbles.push_back(15);
	test_random random(0x6295);
	for (int i = 0; i < 170; i++)
		nibbles.push_back(random.byte() & 15);
	return nibbles;
}

TEST(oki_adpcm, TheDifferenceTableFollowsTheStepValues)
{
	std::vector<int32_t> table(49 * 16);
	oki_adpcm_compute_table(table.data());
	for (int step = 0; step < 49; step++)
		for (int nibble = 0; nibble < 16; nibble++)
			ASSERT_EQ(table[size_t(step * 16 + nibble)], difference(step, nibble)) << step << " " << nibble;
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(oki_adpcm_index_shift[i], index_change[i]);
}

TEST(oki_adpcm, DecodingMatchesTheWrittenOutTables)
{
	const struct { int nibble; int signal; int step; } first[] = {
		{ 0, 0, 0 }, { 8, -4, 0 }, { 7, -2 + 16 + 8 + 4 + 2, 8 }, { 15, -2 - 30, 8 }, { 4, -2 + 18, 2 },
	};
	for (const auto &c : first)
	{
		oki_adpcm_state state;
		oki_adpcm_reset(&state);
		EXPECT_EQ(oki_adpcm_clock(&state, uint8_t(c.nibble)), c.signal) << c.nibble;
		EXPECT_EQ(state.step, c.step) << c.nibble;
	}

	oki_adpcm_state state;
	oki_adpcm_reset(&state);
	reference_decoder ref;
	const std::vector<uint8_t> nibbles = known_nibbles();
	for (size_t i = 0; i < nibbles.size(); i++)
	{
		ASSERT_EQ(oki_adpcm_clock(&state, nibbles[i]), ref.clock(nibbles[i])) << "nibble " << i;
		ASSERT_EQ(state.step, ref.step) << "nibble " << i;
		if (i == 29)
		{
			EXPECT_EQ(state.signal, 2047);
			EXPECT_EQ(state.step, 48);
		}
		if (i == 69)
		{
			EXPECT_EQ(state.signal, -2048);
		}
	}
	for (int i = 0; i < 60; i++)
		oki_adpcm_clock(&state, 0);
	EXPECT_EQ(state.step, 0);
}

/* ----- the chip ----- */

const okim6295_interface pin7_high = { 1 };
const okim6295_interface pin7_low = { 0 };

MCONFIG_START(oki_config)
	MCONFIG_SOUND_ADD("oki", SOUND_OKIM6295, 1056000)
	MCONFIG_SOUND_CONFIG(pin7_high)
	MCONFIG_SOUND_ADD("oki_low", SOUND_OKIM6295, 1056000)
	MCONFIG_SOUND_CONFIG(pin7_low)
MCONFIG_END

const int volume_of[16] = { 32, 22, 16, 11, 8, 6, 4, 3, 2, 0, 0, 0, 0, 0, 0, 0 };

// The upper half's phrase: 512 nibbles.
std::vector<uint8_t> upper_nibbles()
{
	std::vector<uint8_t> nibbles;
	test_random random(0x40000);
	for (int i = 0; i < 512; i++)
		nibbles.push_back(random.byte() & 15);
	return nibbles;
}

void put_phrase(std::vector<uint8_t> &rom, uint32_t table, int phrase, uint32_t start, uint32_t end)
{
	uint8_t *entry = &rom[table + uint32_t(phrase) * 8];
	const uint8_t bytes[6] = { uint8_t(start >> 16), uint8_t(start >> 8), uint8_t(start),
	                           uint8_t(end >> 16),   uint8_t(end >> 8),   uint8_t(end) };
	std::memcpy(entry, bytes, 6);
}

// Phrase 1: 0x100-0x101, nibbles 0 7 8 F. Phrase 2: start not below end.
// Phrase 3: 16 K nibbles of 0x11. Phrase 4: an entry with the top bits set,
// 0x30010-0x30011. Phrase 5: the known nibble stream. The upper 256 KB has
// its own phrase 1: 0x300-0x3FF, the upper nibble stream.
std::vector<uint8_t> test_rom()
{
	std::vector<uint8_t> rom(0x80000, 0);
	put_phrase(rom, 0, 1, 0x100, 0x101);
	rom[0x100] = 0x07;
	rom[0x101] = 0x8f;
	put_phrase(rom, 0, 2, 0x200, 0x200);
	put_phrase(rom, 0, 3, 0x1000, 0x2fff);
	std::fill(rom.begin() + 0x1000, rom.begin() + 0x3000, 0x11);
	const uint8_t top[6] = { 0xff, 0x00, 0x10, 0xff, 0x00, 0x11 };
	std::memcpy(&rom[4 * 8], top, 6);
	rom[0x30010] = 0x7f;
	rom[0x30011] = 0x00;
	const std::vector<uint8_t> nibbles = known_nibbles();
	put_phrase(rom, 0, 5, 0x4000, 0x4000 + uint32_t(nibbles.size() / 2) - 1);
	for (size_t i = 0; i < nibbles.size(); i += 2)
		rom[0x4000 + i / 2] = uint8_t(nibbles[i] << 4 | nibbles[i + 1]);
	put_phrase(rom, 0x40000, 1, 0x300, 0x3ff);
	const std::vector<uint8_t> upper = upper_nibbles();
	for (size_t i = 0; i < upper.size(); i += 2)
		rom[0x40300 + i / 2] = uint8_t(upper[i] << 4 | upper[i + 1]);
	return rom;
}

// The samples of nibbles decoded from a reset decoder at a volume, padded
// with silence to length.
std::vector<int> expected_samples(const std::vector<uint8_t> &nibbles, int volume, size_t length)
{
	reference_decoder ref;
	std::vector<int> samples;
	for (uint8_t n : nibbles)
		samples.push_back((ref.clock(n) * volume) >> 1);
	samples.resize(length, 0);
	return samples;
}

struct okim6295_fixture : chip_test
{
	running_device *oki = nullptr;

	void SetUp() override
	{
		start(oki_config, [](running_machine *machine) {
			const std::vector<uint8_t> rom = test_rom();
			std::memcpy(memory_region_alloc(machine, "oki", uint32_t(rom.size()), 0)->base, rom.data(), rom.size());
		});
		oki = device("oki");
	}
	void play(int phrase, uint8_t second)
	{
		okim6295_w(oki, 0, uint8_t(0x80 | phrase));
		okim6295_w(oki, 0, second);
	}
	std::vector<int> run_for(int64_t us) { return run->run_for(oki, us)[0]; }
};

TEST_F(okim6295_fixture, APhrasePlaysItsNibblesAtTheVoiceVolume)
{
	play(1, 0x10);
	EXPECT_EQ(okim6295_r(oki, 0), 0xf1);
	EXPECT_EQ(run_for(1000), expected_samples({ 0x0, 0x7, 0x8, 0xf }, 32, 8));
	EXPECT_EQ(okim6295_r(oki, 0), 0xf0);

	// every attenuation on the known stream, each voice in turn
	const std::vector<uint8_t> nibbles = known_nibbles();
	for (int attenuation = 0; attenuation < 16; attenuation++)
	{
		SCOPED_TRACE(attenuation);
		play(5, uint8_t((0x10 << (attenuation & 3)) | attenuation));
		EXPECT_EQ(okim6295_r(oki, 0), 0xf0 | (1 << (attenuation & 3)));
		EXPECT_EQ(run_for(40000), expected_samples(nibbles, volume_of[attenuation], 320));
		EXPECT_EQ(okim6295_r(oki, 0), 0xf0);
	}
}

// The four voices add up; a phrase reads 18-bit addresses from its entry.
TEST_F(okim6295_fixture, VoicesMixAndAddressesHaveEighteenBits)
{
	play(1, 0x10);
	play(4, 0x28);
	const std::vector<int> one = expected_samples({ 0x0, 0x7, 0x8, 0xf }, 32, 8);
	const std::vector<int> four = expected_samples({ 0x7, 0xf, 0x0, 0x0 }, 2, 8);
	std::vector<int> sum(8);
	for (size_t i = 0; i < 8; i++)
		sum[i] = one[i] + four[i];
	EXPECT_EQ(run_for(1000), sum);
}

TEST_F(okim6295_fixture, StatusAndStopCommands)
{
	play(3, 0x10);
	play(3, 0x40);
	EXPECT_EQ(okim6295_r(oki, 0), 0xf5);

	const struct { uint8_t stop; uint8_t status; } cases[] = {
		{ 0x78, 0xf0 }, { 0x08, 0xfe }, { 0x07, 0xff }, { 0x50, 0xf5 }, { 0x20, 0xfb },
	};
	for (const auto &c : cases)
	{
		for (int v = 0; v < 4; v++)
			play(3, uint8_t(0x10 << v));
		okim6295_w(oki, 0, c.stop);
		EXPECT_EQ(okim6295_r(oki, 0), c.status) << std::hex << int(c.stop);
		okim6295_w(oki, 0, 0x78);
	}
	EXPECT_EQ(run_for(1000), std::vector<int>(8, 0));
}

TEST_F(okim6295_fixture, OddStartCommands)
{
	// more than one voice: a popup, and both start; bit 7 of the second byte
	// does not make it a command
	play(1, 0x30);
	EXPECT_STREQ(ui_popup_text(), "OKI6295 start 3 contact VOXADEV");
	EXPECT_EQ(okim6295_r(oki, 0), 0xf3);
	okim6295_w(oki, 0, 0x78);
	play(1, 0x90);
	EXPECT_STREQ(ui_popup_text(), "OKI6295 start 9 contact VOXADEV");
	EXPECT_EQ(okim6295_r(oki, 0), 0xf9);
	okim6295_w(oki, 0, 0x78);

	// a playing voice keeps its phrase; an invalid phrase stops it
	run->tm.clear_log();
	play(1, 0x10);
	play(3, 0x10);
	EXPECT_NE(run->tm.log_text().find("OKIM6295:'oki' requested to play sample 03 on non-stopped voice\n"),
	          std::string::npos);
	EXPECT_EQ(run_for(1000), expected_samples({ 0x0, 0x7, 0x8, 0xf }, 32, 8));
	play(3, 0x10);
	play(2, 0x10);
	EXPECT_NE(run->tm.log_text().find("OKIM6295:'oki' requested to play invalid sample 02\n"), std::string::npos);
	EXPECT_EQ(okim6295_r(oki, 0), 0xf0);

	// a reset stops the voices and keeps a latched phrase number
	play(3, 0x10);
	okim6295_w(oki, 0, 0x81);
	device_call_reset(oki);
	EXPECT_EQ(okim6295_r(oki, 0), 0xf0);
	okim6295_w(oki, 0, 0x10);
	EXPECT_EQ(run_for(1000), expected_samples({ 0x0, 0x7, 0x8, 0xf }, 32, 8));
}

TEST_F(okim6295_fixture, RatesFollowPinSeven)
{
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(oki, 0)), 8000);
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(device("oki_low"), 0)), 6400);
	EXPECT_STREQ(running_device_name(oki), "OKI6295");
	// pin 7 set at run time: the same phrase plays at the new rate
	sound_stream *stream = stream_nth_of_device(oki, 0);
	okim6295_set_pin7(oki, 0);
	EXPECT_EQ(stream_current_sample_rate(stream), 6400);
	okim6295_set_pin7(oki, 0);
	EXPECT_EQ(stream_current_sample_rate(stream), 6400) << "unchanged when the same";
	play(3, 0x10);
	run_for(10000);   // the new rate holds from the stream's next update on
	EXPECT_EQ(run_for(10000).size(), 64u);
	okim6295_set_pin7(oki, 1);
	EXPECT_EQ(stream_current_sample_rate(stream), 8000);
	run_for(10000);
	EXPECT_EQ(run_for(10000).size(), 80u);
}

// The bank maps 256 KB of the region over the sample space, inside it.
TEST_F(okim6295_fixture, BanksMapTheRegion)
{
	const std::vector<uint8_t> nibbles = upper_nibbles();
	const std::vector<int> upper = expected_samples(std::vector<uint8_t>(nibbles.begin(), nibbles.begin() + 8), 32, 8);
	const std::vector<int> lower = expected_samples({ 0x0, 0x7, 0x8, 0xf }, 32, 8);
	// clang-format off
	const struct { int base; std::vector<int> heard; const char *log; } cases[] = {
		{ 0x40000, upper, nullptr },
		{ 0, lower, nullptr },
		{ 0x70000, upper, "OKIM6295:'oki' bank base 70000 lies outside its region, clamped to 40000\n" },
		{ -5, lower, "OKIM6295:'oki' bank base FFFFFFFB lies outside its region, clamped to 0\n" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.base);
		okim6295_w(oki, 0, 0x78);
		run->tm.clear_log();
		okim6295_set_bank_base(oki, c.base);
		play(1, 0x10);
		EXPECT_EQ(run_for(1000), c.heard);
		if (c.log != nullptr)
		{
			EXPECT_EQ(run->tm.log_text(), c.log);
		}
	}

	// without a region, banking is refused
	running_device *low = device("oki_low");
	okim6295_set_bank_base(low, 0x40000);
	EXPECT_NE(run->tm.log_text().find("OKIM6295:'oki_low' has no region of 256 KB or more to bank\n"),
	          std::string::npos);
}

TEST_F(okim6295_fixture, SavedStateRestoresTheOutput)
{
	std::vector<std::string> names = state_names(run->tm, "OKI6295/oki/");
	EXPECT_EQ(names.size(), 2u + 4u * 7u);
	EXPECT_NE(std::find(names.begin(), names.end(), "3/voice->adpcm.signal"), names.end());
	EXPECT_NE(std::find(names.begin(), names.end(), "0/info->bank_offs"), names.end());
	EXPECT_EQ(run->tm.log_text().find("did not register"), std::string::npos);

	okim6295_set_bank_base(oki, 0x40000);
	play(1, 0x13);
	run_for(5000);
	play(1, 0x20);
	const chip_samples heard = run->expect_replay_after_load(opts, oki, 30000, [&] {
		okim6295_w(oki, 0, 0x78);
		okim6295_set_bank_base(oki, 0);
		play(1, 0x40);
	});
	EXPECT_NE(std::count(heard[0].begin(), heard[0].end(), 0), int(heard[0].size()));
	// the bank came back: phrase 1 is the upper one
	okim6295_w(oki, 0, 0x78);
	play(1, 0x10);
	const std::vector<uint8_t> nibbles = upper_nibbles();
	EXPECT_EQ(run_for(1000), expected_samples(std::vector<uint8_t>(nibbles.begin(), nibbles.begin() + 8), 32, 8));
}

// Random commands and bank bases never read outside the region.
TEST_F(okim6295_fixture, RandomTrafficStaysInRange)
{
	running_device *low = device("oki_low");
	test_random random(0x1234);
	for (int round = 0; round < 2000; round++)
	{
		okim6295_w(oki, 0, random.byte());
		okim6295_w(low, 0, random.byte());
		if (random.below(16) == 0)
			okim6295_set_bank_base(oki, int(random.next()));
		if (random.below(16) == 0)
			okim6295_set_bank_base(low, int(random.next() & 0x7ffff));
		for (running_device *device : { oki, low })
		{
			const chip_samples heard = run->run_for(device, 500);
			for (int s : heard[0])
				ASSERT_TRUE(s >= -4 * 32768 && s <= 4 * 32752) << s;
		}
	}
}

} // namespace
