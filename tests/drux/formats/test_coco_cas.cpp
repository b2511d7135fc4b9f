// Color Computer "cas" images: built here, loaded through the cassette
// container, and the waveform decoded back into bytes by zero crossings.
#include "drux/formats/coco_cas.h"

#include "memio.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

// What the waveform holds, segment by segment: seconds of silence (as a
// negative count of tenths) and decoded bytes.
struct decoded
{
	double silence_before = 0;   // seconds of silence before the first cycle
	std::vector<bytes> segments; // byte runs separated by silence
	std::vector<double> gaps;    // silence before each segment, seconds
};

// Cycles are runs of positive then negative samples: 40 samples at 96 kHz
// are a 1 (2400 Hz), 80 a 0 (1200 Hz). Bits go least significant first.
decoded decode(cassette_image *cas)
{
	cassette_info info;
	cassette_get_info(cas, &info);
	std::vector<int16_t> s(info.sample_count);
	EXPECT_EQ(cassette_get_samples(cas, 0, 0.0, double(info.sample_count) / info.sample_frequency, info.sample_count, 2, s.data(),
	                               CASSETTE_WAVEFORM_16BIT),
	          CASSETTE_ERROR_SUCCESS);
	decoded out;
	size_t i = 0;
	std::vector<int> bits;
	auto flush = [&] {
		bytes b;
		for (size_t k = 0; k + 8 <= bits.size(); k += 8)
		{
			uint8_t v = 0;
			for (int j = 0; j < 8; j++)
				v = uint8_t(v | (bits[k + size_t(j)] << j));
			b.push_back(v);
		}
		if (!b.empty())
			out.segments.push_back(b);
		bits.clear();
	};
	auto quiet_from = [&](size_t j) {
		size_t k = j;
		while (k < s.size() && s[k] == 0)
			k++;
		return k - j;
	};
	while (i < s.size())
	{
		const size_t zeros = quiet_from(i);
		i += zeros;
		if (zeros > 100)
		{
			flush();
			out.gaps.push_back(double(zeros) / info.sample_frequency);
		}
		if (i >= s.size())
			break;
		// a run of cycles up to the next long silence; each cycle ends where
		// the wave next rises through zero
		size_t end = i;
		while (end < s.size() && !(s[end] == 0 && (quiet_from(end) > 100 || end + quiet_from(end) >= s.size())))
			end++;
		size_t last = i;
		for (size_t t = i + 1; t < end; t++)
			if (s[t - 1] < 0 && s[t] >= 0)
			{
				bits.push_back(t - last < 60 ? 1 : 0);
				last = t;
			}
		bits.push_back(end - last < 60 ? 1 : 0);
		i = end;
	}
	flush();
	return out;
}

struct loaded
{
	mem_file file;
	cassette_image *cas = nullptr;
	explicit loaded(const bytes &image) : file(image)
	{
		EXPECT_EQ(cassette_open(nullptr, &file, &mem_file_procs, &coco_cas_format, CASSETTE_FLAG_READONLY, &cas),
		          CASSETTE_ERROR_SUCCESS);
	}
	~loaded() { cassette_close(cas); }
};

bytes block(uint8_t type, const bytes &data)
{
	bytes b = { type, uint8_t(data.size()) };
	uint8_t sum = uint8_t(type + data.size());
	for (uint8_t d : data)
		sum = uint8_t(sum + d);
	b.insert(b.end(), data.begin(), data.end());
	b.push_back(sum);
	return b;
}

bytes leader_and(const bytes &blk, int leader = 4)
{
	bytes b(size_t(leader), 0x55);
	b.push_back(0x3c);
	b.insert(b.end(), blk.begin(), blk.end());
	return b;
}

bytes cat(bytes a, const bytes &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

TEST(coco_cas, EmptyFileIsOneSecondOfSilence)
{
	loaded l({});
	ASSERT_NE(l.cas, nullptr);
	cassette_info info;
	cassette_get_info(l.cas, &info);
	EXPECT_EQ(info.sample_frequency, 96000);
	EXPECT_EQ(info.sample_count, 96000u);
	EXPECT_TRUE(decode(l.cas).segments.empty());
}

TEST(coco_cas, FileWithoutSyncGoesOutRaw)
{
	const bytes raw = { 0x11, 0x22, 0x33, 0x44 };
	loaded l(raw);
	const decoded d = decode(l.cas);
	ASSERT_EQ(d.segments.size(), 1u);
	EXPECT_EQ(d.segments[0], raw);
	ASSERT_EQ(d.gaps.size(), 1u);
	EXPECT_NEAR(d.gaps[0], 1.0, 0.01);
}

TEST(coco_cas, GoodBlocksAreReencoded)
{
	const bytes name = block(0x00, { 'F', 'I', 'L', 'E' });
	const bytes data = block(0x01, { 1, 2, 3 });
	const bytes tail = { 0x99 };
	loaded l(cat(cat(leader_and(name), leader_and(data, 3)), tail));
	const decoded d = decode(l.cas);
	// 2.0 s of silence, 128 leader bytes, 0x55 0x3C, the block, one 0x55;
	// then the data block, again after silence and 128 leader bytes, since
	// it follows a type-0 block; then the rest raw
	bytes want(128, 0x55);
	want.insert(want.end(), { 0x55, 0x3c });
	want = cat(want, name);
	want.push_back(0x55);
	ASSERT_EQ(d.gaps.size(), 2u);
	EXPECT_NEAR(d.gaps[0], 2.0, 0.01);   // the start's second and the first block's
	EXPECT_NEAR(d.gaps[1], 1.0, 0.01);   // a block after a type-0 block
	ASSERT_EQ(d.segments.size(), 2u);
	EXPECT_EQ(d.segments[0], want);
	// the name block is followed by silence (after a type-0 block)
	bytes second(128, 0x55);
	second.insert(second.end(), { 0x55, 0x3c });
	second = cat(second, data);
	second.push_back(0x55);
	second = cat(second, tail);
	EXPECT_EQ(d.segments[1], second);
}

TEST(coco_cas, LeaderBetweenDataBlocksCountsEveryAlignment)
{
	const bytes a = block(0x01, { 7 }), b = block(0x01, { 8, 9 });
	loaded l(cat(leader_and(a, 2), leader_and(b, 5)));
	const decoded d = decode(l.cas);
	ASSERT_EQ(d.segments.size(), 1u);
	bytes want(128, 0x55);
	want.insert(want.end(), { 0x55, 0x3c });
	want = cat(want, a);
	want.push_back(0x55);
	want.insert(want.end(), size_t(4 * 5 - 3), 0x55);   // N leader bytes count 4N - 3
	want.insert(want.end(), { 0x55, 0x3c });
	want = cat(want, b);
	want.push_back(0x55);
	EXPECT_EQ(d.segments[0], want);
}

TEST(coco_cas, BlockThreeBitsIntoAByteIsFound)
{
	const bytes blk = block(0xff, {});
	bytes aligned = leader_and(blk, 2);
	// shift the stream left by three bits: the block starts at bit 3
	bytes shifted(aligned.size() + 1, 0);
	for (size_t i = 0; i < aligned.size(); i++)
	{
		shifted[i] = uint8_t(shifted[i] | (aligned[i] << 3));
		shifted[i + 1] = uint8_t(aligned[i] >> 5);
	}
	loaded l(shifted);
	const decoded d = decode(l.cas);
	ASSERT_GE(d.segments.size(), 1u);
	bytes want(128, 0x55);
	want.insert(want.end(), { 0x55, 0x3c });
	want = cat(want, blk);   // length 0: the checksum is the type
	want.push_back(0x55);
	EXPECT_EQ(bytes(d.segments[0].begin(), d.segments[0].begin() + long(want.size())), want);
}

TEST(coco_cas, BadChecksumSendsTheRestRaw)
{
	bytes bad = block(0x01, { 1, 2 });
	bad.back() ^= 0xff;
	const bytes good = block(0x01, { 3 });
	const bytes image = cat(leader_and(bad), leader_and(good));
	loaded l(image);
	const decoded d = decode(l.cas);
	ASSERT_EQ(d.segments.size(), 1u);
	EXPECT_EQ(d.segments[0], image);
	// a block of 255 bytes fills the buffer
	bytes big(255);
	for (size_t i = 0; i < big.size(); i++)
		big[i] = uint8_t(i);
	loaded full(leader_and(block(0x01, big)));
	const decoded f = decode(full.cas);
	ASSERT_EQ(f.segments.size(), 1u);
	EXPECT_EQ(f.segments[0].size(), 128u + 2 + 258 + 1);
}

// An hour of tape takes memory of the order of its file however much of it
// is played, and a stretch played again after others comes out the same.
TEST(coco_cas, LongTapeIsHeldInAFewMegabytes)
{
	bytes image = leader_and(block(0x00, { 'L', 'O', 'N', 'G' }));
	bytes data(255);
	for (size_t i = 0; i < data.size(); i++)
		data[i] = uint8_t(i * 7);
	const bytes one = leader_and(block(0x01, data), 16);
	while (image.size() < 720 * 1024)
		image = cat(image, one);
	loaded l(image);
	ASSERT_NE(l.cas, nullptr);
	cassette_info info;
	cassette_get_info(l.cas, &info);
	const double seconds = double(info.sample_count) / info.sample_frequency;
	EXPECT_GT(seconds, 3600.0);
	EXPECT_LT(cassette_memory_used(l.cas), uint64_t(4) << 20);

	auto second_at = [&](double t) {
		std::vector<int16_t> s(9600);
		EXPECT_EQ(cassette_get_samples(l.cas, 0, t, 0.1, s.size(), 2, s.data(), CASSETTE_WAVEFORM_16BIT),
		          CASSETTE_ERROR_SUCCESS);
		return s;
	};
	const std::vector<int16_t> early = second_at(100.0);
	EXPECT_NE(early, std::vector<int16_t>(early.size(), 0));
	for (double t = 0; t < seconds; t += 10.0)
		second_at(t);
	EXPECT_LT(cassette_memory_used(l.cas), uint64_t(8) << 20);
	EXPECT_EQ(second_at(100.0), early);
}

} // anonymous namespace
