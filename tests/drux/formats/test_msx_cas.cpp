// MSX cas tapes: the sample counts, the bit cells of the wave, block starts,
// the silence after what the bytes fill, and files this format refuses.
#include "drux/formats/msx_cas.h"

#include "tapeload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

const cassette_format *const cas_only[] = { &msx_cas_format, nullptr };

bytes marker() { return bytes(MSX_CAS_HEADER, MSX_CAS_HEADER + 8); }

bytes operator+(bytes a, const bytes &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

// Reads the bytes back from a wave of 16-sample cells that starts at pos:
// a cell of two level changes is a 0, of four a 1.
std::vector<int> decode(const std::vector<int16_t> &s, size_t pos, int count)
{
	std::vector<int> out;
	for (int n = 0; n < count; n++)
	{
		int value = 0;
		for (int cell = 0; cell < 12; cell++, pos += 16)
		{
			int changes = 0;
			for (size_t k = pos + 1; k < pos + 16 && k < s.size(); k++)
				changes += s[k] != s[k - 1];
			const int bit = changes >= 3;
			if (cell >= 1 && cell <= 8)
				value |= bit << (cell - 1);
			else if ((cell == 0) == bit)
				value = -1000;
		}
		out.push_back(value);
	}
	return out;
}

class MsxCasTest : public tape_log_test
{
};

TEST_F(MsxCasTest, MarkerAloneIsEightDataBytes)
{
	tape_load tape(marker(), msx_cassette_formats, "cas");
	ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
	const std::vector<int16_t> s = tape.samples();
	ASSERT_EQ(s.size(), 8u * 192);
	const std::vector<int> want(MSX_CAS_HEADER, MSX_CAS_HEADER + 8);
	EXPECT_EQ(decode(s, 0, 8), want);
	// a 0 cell: eight samples high, eight low
	for (int k = 0; k < 16; k++)
		EXPECT_EQ(s[k], k < 8 ? 32767 : -32767) << k;
}

TEST_F(MsxCasTest, BlockStartIsSilenceThenLeaderAndTheLevelCarriesOn)
{
	const bytes file = marker() + bytes{ 0x5A, 0x01 } + marker() + bytes{ 0xC3 };
	EXPECT_EQ(msx_cas_to_wav_size(file.data(), int(file.size())), 2 * 80000 + 3 * 192);
	tape_load tape(file, cas_only, "cas");
	ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
	const std::vector<int16_t> s = tape.samples();
	ASSERT_EQ(s.size(), 2u * 80000 + 3 * 192);
	for (int k = 0; k < 16000; k++)
		ASSERT_EQ(s[k], 0) << k;
	// the leader: 16,000 half-cycles of four samples
	for (int k = 16000; k < 80000; k++)
		ASSERT_EQ(s[k], ((k - 16000) / 4) % 2 ? -32767 : 32767) << k;
	EXPECT_EQ(decode(s, 80000, 2), (std::vector<int>{ 0x5A, 0x01 }));
	const size_t second = 80000 + 2 * 192;
	for (size_t k = second; k < second + 16000; k++)
		ASSERT_EQ(s[k], 0) << k;
	EXPECT_EQ(decode(s, second + 80000, 1), (std::vector<int>{ 0xC3 }));
	// the level goes on from the last half-cycle before the second block
	const int before = s[second - 1];
	EXPECT_EQ(s[second + 16000], -before);
}

TEST_F(MsxCasTest, TwoMarkersInARowLeaveSilenceNotGarbage)
{
	const bytes file = marker() + marker() + bytes{ 0x42 };
	tape_load tape(file, cas_only, "cas");
	ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
	const std::vector<int16_t> s = tape.samples();
	ASSERT_EQ(s.size(), 160000u + 192);
	// the first block start, then the second marker and the byte as data
	const std::vector<int> want = { 0x1F, 0xA6, 0xDE, 0xBA, 0xCC, 0x13, 0x7D, 0x74, 0x42 };
	EXPECT_EQ(decode(s, 80000, 9), want);
	for (size_t k = 80000 + 9 * 192; k < s.size(); k++)
		ASSERT_EQ(s[k], 0) << k;
}

TEST_F(MsxCasTest, FillStopsAtTheCountInsideABlockStart)
{
	const bytes file = marker() + bytes{ 1, 2, 3 };
	for (int count : { 0, 100, 16000, 20001, 80000 + 191 })
	{
		std::vector<int16_t> buffer(size_t(count) + 1, 0x1234);
		EXPECT_EQ(msx_cas_fill(buffer.data(), count, file.data(), int(file.size())), count);
		EXPECT_EQ(buffer[size_t(count)], 0x1234) << count;
	}
}

TEST_F(MsxCasTest, FilesWithoutTheMarkerAreRefused)
{
	const bytes seven(MSX_CAS_HEADER, MSX_CAS_HEADER + 7);
	bytes no_marker = bytes{ 0 } + marker();
	struct
	{
		const char *what;
		bytes       image;
		const char *log;
	} cases[] = {
		{ "empty", {}, "shorter than a block marker" },
		{ "7 bytes", seven, "shorter than a block marker" },
		{ "no marker at the start", no_marker, "does not start with a block marker" },
	};
	for (const auto &c : cases)
	{
		EXPECT_EQ(msx_cas_to_wav_size(c.image.data(), int(c.image.size())), -1) << c.what;
		expect_refused(c.what, c.image, cas_only, "cas", c.log);
	}
}

} // anonymous namespace
