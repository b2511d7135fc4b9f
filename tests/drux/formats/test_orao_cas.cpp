// The Orao's "tap" tapes: which lengths are refused, silent or converted,
// the wave of the bytes converted, and a huge file read within its end.
#include "drux/formats/orao_cas.h"

#include "tapeload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

class OraoCasTest : public tape_log_test
{
};

bytes tap_file(size_t length)
{
	bytes file(length);
	for (size_t i = 0; i < length; i++)
		file[i] = uint8_t(i * 37 + (i >> 8));
	return file;
}

// The wave of the bytes from first to last, bit 0 first: 24 + 24 samples
// for a 1, 11 + 11 for a 0, 0 then -32768.
std::vector<int16_t> wave_of(const bytes &file, size_t first, size_t last)
{
	std::vector<int16_t> s;
	for (size_t i = first; i <= last; i++)
		for (int bit = 0; bit < 8; bit++)
		{
			const size_t half = (file[i] >> bit) & 1 ? 24 : 11;
			s.insert(s.end(), half, 0);
			s.insert(s.end(), half, -32768);
		}
	return s;
}

TEST_F(OraoCasTest, LengthsRefusedSilentOrConverted)
{
	struct length_case
	{
		size_t length;
		bool refused;
		size_t first, last;   // the bytes converted; none when first > last
	};
	const length_case cases[] = {
		{ 0, true, 1, 0 },     { 1, true, 1, 0 },       { 360, true, 1, 0 },     { 361, false, 1, 0 },
		{ 720, false, 1, 0 },  { 721, false, 360, 360 }, { 1000, false, 360, 639 },
	};
	for (const length_case &c : cases)
	{
		SCOPED_TRACE(c.length);
		const bytes file = tap_file(c.length);
		if (c.refused)
		{
			expect_refused("tap", file, orao_cassette_formats, "tap", "tap: ");
			continue;
		}
		tape_load tape(file, orao_cassette_formats, "tap");
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
		EXPECT_EQ(tape.file.read_past_end, 0u);
		const std::vector<int16_t> want = c.first > c.last ? std::vector<int16_t>() : wave_of(file, c.first, c.last);
		EXPECT_EQ(tape.samples(), want);
	}
}

TEST_F(OraoCasTest, HugeFileConvertsWithinItsEnd)
{
	const bytes file = tap_file(200000);
	tape_load tape(file, orao_cassette_formats, "tap");
	ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
	EXPECT_EQ(tape.file.read_past_end, 0u);
	const std::vector<int16_t> samples = tape.samples();
	EXPECT_EQ(samples, wave_of(file, 360, file.size() - 361));
}

TEST_F(OraoCasTest, FillStaysInsideItsBuffer)
{
	const bytes file = tap_file(1000);
	ASSERT_GT(orao_cassette_calculate_size_in_samples(file.data(), int(file.size())), 100);
	std::vector<int16_t> buffer(100, 7);
	const int written = orao_cassette_fill_wave(buffer.data(), 90, file.data());
	EXPECT_LE(written, 90);
	EXPECT_EQ(buffer[90], 7);
	EXPECT_EQ(orao_cassette_calculate_size_in_samples(nullptr, 1000), -1);
}

} // namespace
