// Spectravideo cas tapes: sample counts, the waveform of a byte, block
// boundaries, a fill that stops at its count, and refused files.
#include "drux/formats/svi_cas.h"

#include "tapeload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

// The null entry ends the list, so a tape opened through it is tried as svi_cas_format alone.
const cassette_format *const cas_only[] = { &svi_cas_format, nullptr };

bytes header() { return bytes(SVI_CAS_HEADER, SVI_CAS_HEADER + SVI_CAS_HEADER_SIZE); }

bytes operator+(bytes a, const bytes &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

constexpr int BLOCK = 89366;   // lead-in and sync
// A high tail follows the data of a block, so the two-block case below counts it twice.
constexpr int GAP = 24220;
// The start pulse takes 40 samples (21 high, 19 low), a 1 bit 18 (9 + 9) and a 0 bit 37 (18 + 19).
// Only the sum matters here, not the bit order: 0xFF gives 40 + 8 x 18 = 184 and 0x00 gives 40 + 8
// x 37 = 336.
int byte_samples(uint8_t b)
{
	int n = 40;
	for (int i = 0; i < 8; i++)
		n += (b >> i) & 1 ? 18 : 37;
	return n;
}

// The lengths of the runs of one level from pos on: the pulses as written.
std::vector<int> runs(const std::vector<int16_t> &s, size_t pos, int count)
{
	std::vector<int> out;
	// A result shorter than count means the samples ran out. pos should lie on an edge, since a
	// start inside a run measures only what is left of it.
	while (int(out.size()) < count && pos < s.size())
	{
		size_t end = pos;
		while (end < s.size() && s[end] == s[pos])
			end++;
		out.push_back(int(end - pos));
		pos = end;
	}
	return out;
}

class SviCasTest : public tape_log_test
{
};

TEST_F(SviCasTest, SampleCountsOfTheWalk)
{
	// The 200 silent samples come once per tape, BLOCK and GAP once per block. A lone header gets
	// no lead-in at all: 200 + 24220 = 24420. The trailing header extends the block before it by
	// 16 x 260 + 203 = 4363 samples and adds no second gap.
	const struct
	{
		const char *what;
		bytes       image;
		int         samples;
	} cases[] = {
		{ "header only", header(), 200 + GAP },
		{ "one FF", header() + bytes{ 0xFF }, 113970 },
		{ "one 00", header() + bytes{ 0x00 }, 114122 },
		{ "two blocks", header() + bytes{ 0x12 } + header() + bytes{ 0x34 },
		  200 + 2 * BLOCK + byte_samples(0x12) + byte_samples(0x34) + 2 * GAP },
		// a header with nothing after it is played as 17 data bytes
		{ "trailing header", header() + bytes{ 0x01 } + header(),
		  200 + BLOCK + byte_samples(0x01) + 16 * byte_samples(0x55) + byte_samples(0x7F) + GAP },
	};
	for (const auto &c : cases)
	{
		EXPECT_EQ(svi_cas_sample_count(c.image.data(), int(c.image.size())), c.samples) << c.what;
		tape_load tape(c.image, svi_cassette_formats, "cas");
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS) << c.what;
		EXPECT_EQ(tape.samples().size(), size_t(c.samples)) << c.what;
		EXPECT_EQ(tape.file.read_past_end, 0u) << c.what;
	}
}

TEST_F(SviCasTest, AByteIsAStartPulseAndBitsSevenToZero)
{
	const bytes image = header() + bytes{ 0xA5 };
	tape_load tape(image, cas_only, "cas");
	ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
	const std::vector<int16_t> s = tape.samples();
	for (int i = 0; i < 200; i++)
		ASSERT_EQ(s[size_t(i)], 0) << i;
	// lead-in: start pulse, 1, 0, 1, 0, 1, 0, 1
	const std::vector<int> lead = runs(s, 200, 16);
	EXPECT_EQ(lead, (std::vector<int>{ 21, 19, 9, 9, 18, 19, 9, 9, 18, 19, 9, 9, 18, 19, 9, 9 }));
	// the data byte after lead-in and sync: start, 1 0 1 0 0 1 0 1
	const std::vector<int> data = runs(s, 200 + BLOCK, 18);
	// Two runs per pulse make 2 + 8 x 2 = 18 entries. The last low run measures exactly 9 because
	// the gap that follows it is high.
	EXPECT_EQ(data, (std::vector<int>{ 21, 19, 9, 9, 18, 19, 9, 9, 18, 19, 18, 19, 9, 9, 18, 19, 9, 9 }));
	EXPECT_EQ(s[200 + BLOCK], 32767);
	EXPECT_EQ(s[200 + BLOCK + 21], -32768);
	// the closing gap is high to the end
	for (size_t i = s.size() - GAP; i < s.size(); i++)
		ASSERT_EQ(s[i], 32767) << i;
}

TEST_F(SviCasTest, FillNeverPassesItsCount)
{
	const bytes image = header() + bytes{ 0x00, 0xFF } + header() + bytes{ 0x42 };
	const int full = svi_cas_sample_count(image.data(), int(image.size()));
	// 150 stops inside the opening silence, and 200 + BLOCK + 3 stops three samples into the start
	// pulse of the first data byte.
	for (int count : { 0, 1, 150, 200 + BLOCK + 3, full - 1, full })
	{
		// The 64 extra samples are a guard area. 0x1234 is none of the levels 0, 32767 and -32768,
		// so a stray write shows.
		std::vector<int16_t> buffer(size_t(count) + 64, 0x1234);
		const int written = svi_cas_fill_wave(buffer.data(), count, image.data(), int(image.size()));
		EXPECT_EQ(written, count) << count;
		for (size_t i = size_t(count); i < buffer.size(); i++)
			ASSERT_EQ(buffer[i], 0x1234) << "count " << count << " sample " << i;
	}
	// With room to spare, the return value is the length of the tape, not the count asked for.
	std::vector<int16_t> buffer(size_t(full) + 10, 0x1234);
	EXPECT_EQ(svi_cas_fill_wave(buffer.data(), full + 10, image.data(), int(image.size())), full);
}

TEST_F(SviCasTest, FilesWithoutTheHeaderAreRefused)
{
	bytes wrong17 = header() + bytes{ 0x00 };
	wrong17[16] = 0x7E;
	bytes wrong1 = header() + bytes{ 0x00 };
	wrong1[3] = 0x54;
	const struct
	{
		const char *what;
		bytes       image;
	} cases[] = {
		{ "empty", bytes{} },
		{ "16 bytes", bytes(16, 0x55) },
		{ "17th byte not 7F", wrong17 },
		{ "a header byte not 55", wrong1 },
	};
	for (const auto &c : cases)
	{
		EXPECT_EQ(svi_cas_sample_count(c.image.data(), int(c.image.size())), -1) << c.what;
		expect_refused(c.what, c.image, cas_only, "cas", "svi cas:");
	}
}

} // namespace
