// The Amiga floppy controller on the chip bench with ADF images made in the
// test: sectors read by disk DMA and decoded, the head's limits, extended
// images' raw and sector tracks, DSKBYTR, and ADF files that are short,
// long or broken.
#include "amigachips.h"
#include "mediatest.h"

#include "drux/formats/adf_dsk.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

uint8_t pattern(int track, int i) { return uint8_t(track * 31 + i * 7 + (i >> 9)); }

std::vector<uint8_t> standard_adf(uint64_t size = ADF_STANDARD_BYTES)
{
	std::vector<uint8_t> adf(size);
	for (uint64_t i = 0; i < size; i++)
		adf[i] = pattern(int(i / ADF_TRACK_BYTES), int(i % ADF_TRACK_BYTES));
	return adf;
}

struct ext_track { uint16_t sync; std::vector<uint8_t> data; };

// An extended image of these tracks, the rest empty sector tracks; the
// lengths may be given apart from the data.
std::vector<uint8_t> extended_adf(const std::vector<ext_track> &tracks, std::vector<uint32_t> lengths = {})
{
	std::vector<uint8_t> adf = { 'U', 'A', 'E', '-', '-', 'A', 'D', 'F' };
	for (int t = 0; t < ADF_TRACKS; t++)
	{
		const uint32_t length = t < int(lengths.size()) ? lengths[t]
		                      : t < int(tracks.size()) ? uint32_t(tracks[t].data.size()) : 0;
		const uint32_t d = (t < int(tracks.size()) ? uint32_t(tracks[t].sync) << 16 : 0) | length;
		for (int shift = 24; shift >= 0; shift -= 8)
			adf.push_back(uint8_t(d >> shift));
	}
	for (const ext_track &t : tracks)
		adf.insert(adf.end(), t.data.begin(), t.data.end());
	return adf;
}

constexpr uint16_t FAST = 0x0100, WORDSYNC = 0x0400;
constexpr uint32_t BUFFER = 0x10000;

struct FdcTest : ::testing::Test
{
	media_env env;
	amiga_bench b{ true };
	running_device *drive0 = b.m.device("floppy0");

	FdcTest()
	{
		image_init(b.m);
		b.reg(REG_DMACON) = DMACON_DMAEN | DMACON_DSKEN;
		b.reg(REG_ADKCON) = FAST | WORDSYNC;
		b.reg(REG_DSKSYNC) = 0x4489;
	}
	~FdcTest() override { image_unload_all(b.m); }

	int mount(const std::vector<uint8_t> &adf, const char *name = "disk.adf")
	{
		EXPECT_TRUE(env.write(name, adf));
		return image_load_existing(drive0, name);
	}
	// CIA-B port B with drive 0 selected, the motor on: side, direction, step
	uint8_t lines = 0x71;
	void control(uint8_t data) { amiga_fdc_control_w(b.m, lines = data); }
	void side(int s) { control(uint8_t((lines & ~0x04) | (s ? 0 : 0x04))); }
	void step(bool out)
	{
		control(uint8_t((lines & ~0x03) | (out ? 0x02 : 0)));   // the falling edge moves
		control(uint8_t(lines | 0x01));
	}
	bool track0() { return !(amiga_fdc_status_bits(b.m) & 0x10); }
	// The motor on, the disk-change latch cleared by a step out at cylinder 0.
	void spin_up()
	{
		control(0x71 | 0x04);
		step(true);
	}
	// Disk DMA of words into BUFFER; whether it completed within a second.
	bool dma_read(uint16_t words)
	{
		b.reg(REG_INTREQ) = 0;
		b.set_long(REG_DSKPTH, BUFFER);
		b.reg(REG_DSKLEN) = uint16_t(0x8000 | words);
		amiga_fdc_setup_dma(b.m);
		for (int ms = 0; ms < 1000 && !(b.reg(REG_INTREQ) & INTENA_DSKBLK); ms++)
			b.run_us(1000);
		return b.reg(REG_INTREQ) & INTENA_DSKBLK;
	}
	uint32_t raw_long(int word) { return uint32_t(b.word(BUFFER + 2 * word)) << 16 | b.word(BUFFER + 2 * word + 2); }
	// The long whose odd bits start at word odd and even bits at word even.
	uint32_t decode(int odd, int even) { return (raw_long(odd) & 0x55555555) << 1 | (raw_long(even) & 0x55555555); }
	// The data of the sector read after a sync by a DMA of 544 words.
	std::vector<uint8_t> sector_data()
	{
		auto byte = [&](uint32_t j) {
			const uint16_t w = b.word(BUFFER + (j & ~1u));
			return uint8_t((j & 1) ? w : w >> 8);
		};
		std::vector<uint8_t> data;
		for (uint32_t i = 0; i < 512; i++)
			data.push_back(uint8_t((byte(58 + i) & 0x55) << 1 | (byte(570 + i) & 0x55)));
		return data;
	}
	std::vector<uint8_t> expected_sector(int track, int sector)
	{
		std::vector<uint8_t> v;
		for (int i = 0; i < 512; i++)
			v.push_back(pattern(track, sector * 512 + i));
		return v;
	}
};

TEST_F(FdcTest, StandardSectorsDecodeFromTheMfmTrack)
{
	ASSERT_EQ(mount(standard_adf()), 0) << image_error(drive0);
	spin_up();
	struct row { int cylinder, side; };
	for (const row r : { row{ 0, 0 }, row{ 0, 1 }, row{ 3, 0 } })
	{
		while (!track0())
			step(true);
		for (int c = 0; c < r.cylinder; c++)
			step(false);
		side(r.side);
		control(lines | 0x80);   // the motor off and on again: the head at the index
		control(lines & 0x7f);
		// after the sync word: the second one, info, label, checksums, data
		ASSERT_TRUE(dma_read(1 + 4 + 16 + 4 + 4 + 512));
		const int track = r.cylinder * 2 + r.side;
		EXPECT_EQ(b.word(BUFFER), 0x4489);
		EXPECT_EQ(decode(1, 3), 0xff00000bu | uint32_t(track) << 16) << "track " << track;
		EXPECT_EQ(sector_data(), expected_sector(track, 0)) << "track " << track;
		// the checksums are of the encoded words
		uint32_t header = 0, data = 0;
		for (int w = 1; w < 21; w += 2)
			header ^= raw_long(w);
		for (int w = 29; w < 29 + 512; w += 2)
			data ^= raw_long(w);
		EXPECT_EQ(decode(21, 23), header);
		EXPECT_EQ(decode(25, 27), data);
	}
	EXPECT_EQ(b.m.log_text().find("ADF image of"), std::string::npos);   // a full image says nothing
}

TEST_F(FdcTest, HeadStopsAtCylindersZeroAndSeventyNine)
{
	ASSERT_EQ(mount(standard_adf()), 0);
	spin_up();
	EXPECT_TRUE(track0());
	step(true);
	step(true);
	EXPECT_TRUE(track0());
	step(false);
	EXPECT_FALSE(track0());
	step(true);
	EXPECT_TRUE(track0());
	// 85 steps in stop at 79: 79 steps out reach 0 again
	for (int i = 0; i < 85; i++)
		step(false);
	for (int i = 0; i < 78; i++)
		step(true);
	EXPECT_FALSE(track0());
	step(true);
	EXPECT_TRUE(track0());
}

TEST_F(FdcTest, StatusBitsFollowSelectionMotorCylinderAndDiskChange)
{
	EXPECT_EQ(amiga_fdc_status_bits(b.m), 0x3c);   // nothing selected yet
	ASSERT_EQ(mount(standard_adf()), 0);
	control(0xf1 | 0x04);   // drive 0, motor off: cylinder 0, protected, disk changed
	EXPECT_EQ(amiga_fdc_status_bits(b.m), 0x00);
	control(0x71 | 0x04);   // motor on: not ready at the first look
	EXPECT_EQ(amiga_fdc_status_bits(b.m), 0x20);
	EXPECT_EQ(amiga_fdc_status_bits(b.m), 0x00);
	step(false);            // off cylinder 0, and the change is seen
	EXPECT_EQ(amiga_fdc_status_bits(b.m), 0x14);
	control(0x69 | 0x04);   // drive 1 instead: empty, its change pending
	EXPECT_EQ(amiga_fdc_status_bits(b.m), 0x20);
	EXPECT_EQ(amiga_fdc_status_bits(b.m), 0x00);
	control(0x79 | 0x04);   // neither
	EXPECT_EQ(amiga_fdc_status_bits(b.m), 0x3c);
}

TEST_F(FdcTest, SyncWordsUnderTheHeadRaiseDsksyn)
{
	ASSERT_EQ(mount(standard_adf()), 0);
	spin_up();
	// the first look comes 538 bytes after the first index, 0.2 s after the
	// motor started, when the first sector's sync word has passed
	b.run_us(200000 + 500 * 16);
	b.reg(REG_INTREQ) = 0;
	b.run_us(30 * 16);
	EXPECT_FALSE(b.reg(REG_INTREQ) & INTENA_DSKSYN);
	b.run_us(10 * 16);
	EXPECT_TRUE(b.reg(REG_INTREQ) & INTENA_DSKSYN);
	// and again a sector later
	b.reg(REG_INTREQ) = 0;
	b.run_us(1088 * 16);
	EXPECT_TRUE(b.reg(REG_INTREQ) & INTENA_DSKSYN);
}

TEST_F(FdcTest, DmaThatCannotReadEndsAtOnceOrNever)
{
	ASSERT_EQ(mount(standard_adf()), 0);
	spin_up();
	struct row { const char *what; uint8_t lines; uint16_t dsklen; bool ends; const char *log; };
	const row rows[] = {
		{ "no drive selected", 0x79 | 0x04, 0x8010, true, "Disk DMA started with no drive selected!" },
		{ "a write", 0x71 | 0x04, 0xc010, true, "Write to disk unsupported yet" },
		{ "DSKLEN bit 15 clear", 0x71 | 0x04, 0x0010, false, "" },
	};
	for (const row &r : rows)
	{
		b.m.clear_log();
		control(r.lines);
		b.reg(REG_INTREQ) = 0;
		b.reg(REG_DSKLEN) = r.dsklen;
		amiga_fdc_setup_dma(b.m);
		b.run_us(100000);
		EXPECT_EQ(bool(b.reg(REG_INTREQ) & INTENA_DSKBLK), r.ends) << r.what;
		EXPECT_NE(b.m.log_text().find(r.log), std::string::npos) << r.what;
	}
}

TEST_F(FdcTest, WordSyncWithoutASyncOnTheTrackNeverCompletes)
{
	struct row { const char *what; std::vector<uint8_t> adf; int cylinder; };
	const row rows[] = {
		{ "a track past the end of a short image", standard_adf(3 * ADF_TRACK_BYTES), 2 },
		{ "an empty extended sector track", extended_adf({ { 0, standard_adf(ADF_TRACK_BYTES) } }), 1 },
		{ "sector data that holds no whole sector", extended_adf({ { 0, std::vector<uint8_t>(511, 0x44) } }), 0 },
	};
	for (const row &r : rows)
	{
		image_unload(drive0);
		b.m.clear_log();
		ASSERT_EQ(mount(r.adf), 0) << r.what;
		spin_up();
		for (int c = 0; c < r.cylinder; c++)
			step(false);
		side(0);
		EXPECT_FALSE(dma_read(16)) << r.what;
		EXPECT_NE(b.m.log_text().find("SYNC not found on track!"), std::string::npos) << r.what;
		while (!track0())
			step(true);
	}
}

TEST_F(FdcTest, ExtendedTracksRawAfterTheirSyncOrEncodedFromSectors)
{
	std::vector<uint8_t> raw;
	for (int i = 0; i < 200; i++)
		raw.push_back(uint8_t(0x11 * (i % 15)));
	// a sector track longer than a track: the bytes past 5,632 are skipped
	std::vector<uint8_t> sectors = standard_adf(ADF_TRACK_BYTES);
	sectors.resize(0x3000, 0xee);
	ASSERT_EQ(mount(extended_adf({ { 0, sectors }, { 0x4489, raw } })), 0) << image_error(drive0);
	spin_up();

	side(1);
	ASSERT_TRUE(dma_read(8));
	for (int w = 0; w < 8; w++)
		EXPECT_EQ(b.word(BUFFER + 2 * w), uint16_t(raw[2 * w] << 8 | raw[2 * w + 1])) << w;

	side(0);
	control(lines | 0x80);
	control(lines & 0x7f);
	ASSERT_TRUE(dma_read(1 + 4 + 16 + 4 + 4 + 512));
	EXPECT_EQ(decode(1, 3), 0xff00000bu);
	EXPECT_EQ(sector_data(), expected_sector(0, 0));
}

TEST_F(FdcTest, DskbytrShowsANewByteOnlyOnce)
{
	ASSERT_EQ(mount(extended_adf({ { 0x4489, std::vector<uint8_t>(100, 0x5a) } })), 0);
	spin_up();
	b.run_us(160);   // ten bytes on
	const uint16_t first = amiga_fdc_dskbytr(b.m);
	const uint16_t second = amiga_fdc_dskbytr(b.m);
	EXPECT_EQ(first, 0x8000 | 0x5a);
	EXPECT_EQ(second, 0x5a);
	b.run_us(16);
	EXPECT_EQ(amiga_fdc_dskbytr(b.m), 0x8000 | 0x5a);
	// the sync word under the head sets WORDEQUAL
	control(lines | 0x80);
	control(lines & 0x7f);
	EXPECT_EQ(amiga_fdc_dskbytr(b.m) & 0x10ff, 0x1044);
	// DMA on shows in bits 14 and 13
	b.reg(REG_DSKLEN) = 0xc000;
	EXPECT_EQ(amiga_fdc_dskbytr(b.m) & 0x6000, 0x6000);
}

TEST_F(FdcTest, BrokenImagesAreRefusedShortOrLongOnesRead)
{
	auto descriptors_past_end = extended_adf({ { 0, std::vector<uint8_t>(100) } }, { 100, 0xfff0 });
	auto short_table = extended_adf({});
	short_table.resize(8 + 40 * 4);
	auto zero_length = extended_adf({ { 0x4489, {} }, { 0, {} }, { 0x4489, { 0x12, 0x34 } } });
	struct row { const char *what; std::vector<uint8_t> adf; bool mounts; const char *log; };
	const row rows[] = {
		{ "empty", {}, false, "the file is empty" },
		{ "truncated standard", standard_adf(10000), true, "ADF image of 10000 bytes is short of 901120" },
		{ "oversized standard", standard_adf(ADF_STANDARD_BYTES + 777), true, "the bytes past 901120 are ignored" },
		{ "extended, the table cut short", short_table, false, "the track table is cut short" },
		{ "extended, the header alone", extended_adf({}, {}), true, "" },
		{ "extended, a track past the end", extended_adf({ { 0, std::vector<uint8_t>(100) } }, { 101 }), false,
		  "a track runs past the end of the file" },
		{ "extended, a length that runs backwards as signed", descriptors_past_end, false,
		  "a track runs past the end of the file" },
		{ "extended, zero-length tracks", zero_length, true, "" },
	};
	for (const row &r : rows)
	{
		image_unload(drive0);
		b.m.clear_log();
		const int result = mount(r.adf);
		EXPECT_EQ(result == 0, r.mounts) << r.what;
		EXPECT_NE(b.m.log_text().find(r.log), std::string::npos) << r.what << ": " << b.m.log_text();
		if (result != 0)
			continue;
		// every track of a mounted image loads
		spin_up();
		for (int c = 0; c < 80; c++)
		{
			for (int s = 0; s < 2; s++)
			{
				side(s);
				amiga_fdc_dskbytr(b.m);
				b.run_us(100);
				amiga_fdc_dskbytr(b.m);
			}
			step(false);
		}
		while (!track0())
			step(true);
	}
}

} // anonymous namespace
