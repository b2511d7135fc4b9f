// The PC-6001's "cas" tapes: one sample a bit at 8,000 Hz, most significant
// bit first, and the empty and oversized files refused with a logged line.
#include "drux/formats/pc6001_cas.h"

#include "tapeload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Loads PC-6001 images through the cassette layer, checks each sample against the bit it came
// from, and tries the sizes at both ends of the accepted range.
class Pc6001CasTest : public tape_log_test
{
};

TEST_F(Pc6001CasTest, EachBitIsOneSampleOfItsLevel)
{
	std::vector<uint8_t> image(100);
	for (size_t i = 0; i < image.size(); i++)
		image[i] = uint8_t(i * 37 + 5);
	tape_load tape(image, pc6001_cassette_formats, "cas");
	ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
	cassette_info info;
	cassette_get_info(tape.cas, &info);
	EXPECT_EQ(info.sample_frequency, 8000);
	const std::vector<int16_t> samples = tape.samples();
	// 100 bytes give 800 bits, and at 8,000 samples a second that is 0.1 s.
	ASSERT_EQ(samples.size(), 800u) << "0.1 s";
	for (size_t i = 0; i < samples.size(); i++)
	{
		// Sample 9 is bit 6 of byte 1: 42 has that bit clear, so the level is negative.
		const bool one = (image[i / 8] >> (7 - i % 8)) & 1;
		ASSERT_EQ(samples[i], one ? 23198 : -23198) << i;
	}
	EXPECT_EQ(tape.file.read_past_end, 0u);
}

TEST_F(Pc6001CasTest, EmptyAndOversizedImagesAreRefused)
{
	expect_refused("0 bytes", {}, pc6001_cassette_formats, "cas", "pc6001 cas: the tape holds no data\n");
	expect_refused("64 KB and one", std::vector<uint8_t>(0x10001, 0x55), pc6001_cassette_formats, "cas",
	               "more than the 65536 of the tape area\n");
	// Exactly 65,536 bytes must load, which pins the limit as inclusive.
	tape_load full(std::vector<uint8_t>(0x10000, 0x55), pc6001_cassette_formats, "cas");
	EXPECT_EQ(full.err, CASSETTE_ERROR_SUCCESS) << "64 KB fits";
}

} // namespace
