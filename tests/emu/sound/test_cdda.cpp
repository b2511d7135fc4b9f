// CD audio: the audio track of a small CD image made here plays block by
// block through the four-block cache, pauses, stops by itself at the end of
// its range, and reports its position; a device is found by its disc.
#include "emu/sound/cdda.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"
#include "lib/util/byteord.h"
#include "lib/util/cdrom.h"
#include "lib/util/chd.h"
#include "soundtest.h"
#include "tempdir.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

MCONFIG_START(cdda_config)
	MCONFIG_SOUND_ADD("cdda", SOUND_CDDA, 0)
	MCONFIG_SOUND_ADD("cdda2", SOUND_CDDA, 0)
MCONFIG_END

constexpr uint32_t DATA_FRAMES = 2;
constexpr uint32_t AUDIO_FRAMES = 12;
constexpr int BLOCK = 588;

// Sample i of audio block b: left b x 1000 + i, right its negative; block 0
// starts with the bytes 12 34 AB CD.
int left_value(uint32_t block, int i) { return (block == 0 && i == 0) ? 0x1234 : int(block * 1000) + i; }
int right_value(uint32_t block, int i) { return (block == 0 && i == 0) ? -21555 : -(int(block * 1000) + i); }

// A data track of two frames and an audio track of twelve, one frame a hunk.
struct cd_image
{
	temp_dir dir;
	chd_file *chd = nullptr;
	cdrom_file *cd = nullptr;

	cd_image()
	{
		const std::string path = dir / "disc.chd";
		const uint32_t frames = DATA_FRAMES + AUDIO_FRAMES;
		EXPECT_EQ(chd_create(path.c_str(), uint64_t(frames) * CD_FRAME_SIZE, CD_FRAME_SIZE, CHDCOMPRESSION_ZLIB, nullptr), CHDERR_NONE);
		EXPECT_EQ(chd_open(path.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
		cdrom_toc toc = {};
		toc.numtrks = 2;
		cdrom_type_from_string("MODE1", &toc.tracks[0]);
		toc.tracks[0].subtype = CD_SUB_NONE;
		toc.tracks[0].frames = DATA_FRAMES;
		cdrom_type_from_string("AUDIO", &toc.tracks[1]);
		toc.tracks[1].subtype = CD_SUB_NONE;
		toc.tracks[1].frames = AUDIO_FRAMES;
		EXPECT_EQ(cdrom_write_metadata(chd, &toc), CHDERR_NONE);

		std::vector<uint8_t> frame(CD_FRAME_SIZE, 0xee);
		for (uint32_t f = 0; f < frames; f++)
		{
			if (f >= DATA_FRAMES)
				for (int i = 0; i < BLOCK; i++)
				{
					put_be16(&frame[i * 4], uint16_t(left_value(f - DATA_FRAMES, i)));
					put_be16(&frame[i * 4 + 2], uint16_t(right_value(f - DATA_FRAMES, i)));
				}
			EXPECT_EQ(chd_write(chd, f, frame.data()), CHDERR_NONE);
		}
		cd = cdrom_open(chd);
		EXPECT_NE(cd, nullptr);
	}
	~cd_image()
	{
		cdrom_close(cd);
		chd_close(chd);
	}
};

struct cdda_fixture : ::testing::Test
{
	scoped_options opts{ sound_test_options };
	cd_image image;
	test_machine tm{ cdda_config };
	running_device *cdda = nullptr;

	void SetUp() override
	{
		tm.start_with_streams().reset();
		cdda = tm.device("cdda");
		cdda_set_cdrom(cdda, image.cd);
	}
	std::vector<int> left(int count) { return run_samples(tm, cdda, count, 0, 0); }
	// Both channels of count samples, checked against blocks from first on.
	void expect_blocks(uint32_t first, int count)
	{
		const std::vector<int> l = run_samples(tm, cdda, count, 0, 0);
		ASSERT_EQ(int(l.size()), count);
		for (int i = 0; i < count; i++)
			ASSERT_EQ(l[i], left_value(first + uint32_t(i / BLOCK), i % BLOCK)) << "sample " << i;
	}
};

TEST_F(cdda_fixture, OneBlockPlaysThenTheDeviceStops)
{
	EXPECT_FALSE(cdda_audio_active(cdda));
	cdda_start_audio(cdda, cdrom_track_start(image.cd, 1), 1);
	EXPECT_TRUE(cdda_audio_active(cdda));
	EXPECT_FALSE(cdda_audio_ended(cdda));

	sound_stream *stream = stream_nth_of_device(cdda, 0);
	const attotime from = stream_current_time(stream);
	tm.run_until(attotime_add(from, attotime_multiply(stream_sample_period(stream), BLOCK + 10)));
	const std::vector<int> l = new_samples(cdda, 0, 0);
	const std::vector<int> r = new_samples(cdda, 0, 1);
	ASSERT_EQ(l.size(), size_t(BLOCK + 10));
	ASSERT_EQ(r.size(), l.size());
	EXPECT_EQ(l[0], 0x1234);
	EXPECT_EQ(r[0], -21555);
	for (int i = 1; i < BLOCK; i++)
	{
		ASSERT_EQ(l[i], i) << i;
		ASSERT_EQ(r[i], -i) << i;
	}
	for (int i = BLOCK; i < BLOCK + 10; i++)
	{
		EXPECT_EQ(l[i], 0);
		EXPECT_EQ(r[i], 0);
	}
	EXPECT_FALSE(cdda_audio_active(cdda));
	EXPECT_TRUE(cdda_audio_ended(cdda));
}

// Ten blocks are read as 4, 4 and 2: the position runs ahead of the sound.
TEST_F(cdda_fixture, TheCacheReadsFourBlocksAtATime)
{
	const uint32_t start = cdrom_track_start(image.cd, 1);
	cdda_start_audio(cdda, start, 10);
	EXPECT_EQ(cdda_get_audio_lba(cdda), start);
	// clang-format off
	const struct { int samples; uint32_t lba; } steps[] = {
		{ 1, start + 4 }, { 4 * BLOCK - 1, start + 4 }, { 1, start + 8 }, { 4 * BLOCK - 1, start + 8 },
		{ 1, start + 10 }, { 2 * BLOCK - 1, start + 10 },
	};
	// clang-format on
	uint32_t block = 0;
	int into = 0;
	for (const auto &s : steps)
	{
		const std::vector<int> l = left(s.samples);
		for (int i = 0; i < s.samples; i++, into++)
		{
			if (into == BLOCK)
				block++, into = 0;
			ASSERT_EQ(l[i], left_value(block, into)) << block << "/" << into;
		}
		EXPECT_EQ(cdda_get_audio_lba(cdda), s.lba);
	}
	EXPECT_TRUE(cdda_audio_active(cdda));
	EXPECT_EQ(left(1), std::vector<int>{ 0 });
	EXPECT_FALSE(cdda_audio_active(cdda));
	EXPECT_TRUE(cdda_audio_ended(cdda));
}

TEST_F(cdda_fixture, PauseHoldsThePositionAndStopKeepsTheCache)
{
	const uint32_t start = cdrom_track_start(image.cd, 1);
	cdda_start_audio(cdda, start + 2, 6);
	expect_blocks(2, 100);
	cdda_pause_audio(cdda, 1);
	EXPECT_TRUE(cdda_audio_paused(cdda));
	EXPECT_EQ(left(50), std::vector<int>(50, 0));
	EXPECT_TRUE(cdda_audio_active(cdda));
	cdda_pause_audio(cdda, 0);
	EXPECT_EQ(left(2), (std::vector<int>{ 2100, 2101 }));

	cdda_stop_audio(cdda);
	EXPECT_FALSE(cdda_audio_active(cdda));
	EXPECT_TRUE(cdda_audio_ended(cdda));
	EXPECT_EQ(left(5), std::vector<int>(5, 0));
	// a new start plays the rest of the cache first, then the new range
	cdda_start_audio(cdda, start, 1);
	EXPECT_FALSE(cdda_audio_ended(cdda));
	const std::vector<int> l = left(4 * BLOCK - 102 + 2);
	EXPECT_EQ(l[0], 2102);
	EXPECT_EQ(l[4 * BLOCK - 103], 5 * 1000 + BLOCK - 1);
	EXPECT_EQ(l[4 * BLOCK - 102], 0x1234);
	EXPECT_EQ(l[4 * BLOCK - 101], 1);
}

// Without a disc the device is silent; blocks outside the audio track play
// what the cache held.
TEST_F(cdda_fixture, DiscsAndUnreadableBlocks)
{
	EXPECT_EQ(cdda_from_cdrom(tm, image.cd), cdda);
	running_device *other = tm.device("cdda2");
	EXPECT_EQ(cdda_from_cdrom(tm, nullptr), other);
	cdda_set_cdrom(other, image.cd);
	EXPECT_EQ(cdda_from_cdrom(tm, image.cd), cdda);
	EXPECT_EQ(cdda_from_cdrom(tm, reinterpret_cast<cdrom_file *>(&other)), nullptr);

	cdda_start_audio(other, cdrom_track_start(image.cd, 1) + 3, 1);
	std::vector<int> l = run_samples(tm, other, 2);
	EXPECT_EQ(l, (std::vector<int>{ 3000, 3001 }));
	cdda_start_audio(other, 0, 1);   // the data track: the block is not read
	l = run_samples(tm, other, BLOCK + 1);
	EXPECT_EQ(l[0], 3002);
	EXPECT_EQ(l[BLOCK - 3], 3000 + BLOCK - 1);
	EXPECT_EQ(l[BLOCK - 2], 3000);
	EXPECT_EQ(l[BLOCK - 1], 3001);

	cdda_set_cdrom(other, nullptr);
	cdda_start_audio(other, cdrom_track_start(image.cd, 1), 4);
	EXPECT_EQ(run_samples(tm, other, 3), std::vector<int>(3, 0));
	EXPECT_TRUE(cdda_audio_active(other));
}

TEST_F(cdda_fixture, RateAndSavedItems)
{
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(cdda, 0)), 44100);
	EXPECT_EQ(stream_output_count(stream_nth_of_device(cdda, 0)), 2);
	uint32_t size = 0, count = 0;
	EXPECT_NE(saved_item(tm, "CD/DA/cdda/0/info->audio_cache", &size, &count), nullptr);
	EXPECT_EQ(size, 1u);
	EXPECT_EQ(count, 9408u);
}

} // namespace
