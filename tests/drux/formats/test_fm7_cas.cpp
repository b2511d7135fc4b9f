// The FM-7's "t77" tapes: run words turned into levels, empty and odd
// files, and the headers the format refuses.
#include "drux/formats/fm7_cas.h"

#include "tapeload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

// Puts raw 16-bit run words after the 16 header characters. The words are high byte first: bit 15
// is the level and the low 15 bits the sample count, so 0x80 0x03 is three samples high.
bytes t77(const bytes &words, const std::string &header = "XM7 TAPE IMAGE 0")
{
	bytes file(header.begin(), header.end());
	file.insert(file.end(), words.begin(), words.end());
	return file;
}

class Fm7CasTest : public tape_log_test
{
};

TEST_F(Fm7CasTest, RunWordsBecomeLevels)
{
	const int16_t H = FM7_T77_HIGH, L = int16_t(-FM7_T77_HIGH);
	const struct { const char *what; bytes file; std::vector<int16_t> want; } cases[] = {
		{ "three high, two low", t77({ 0x80, 0x03, 0x00, 0x02 }), { H, H, H, L, L } },
		{ "empty runs add nothing", t77({ 0x00, 0x00, 0x80, 0x01, 0x80, 0x00, 0x00, 0x01 }), { H, L } },
		{ "a trailing odd byte is ignored", t77({ 0x00, 0x02, 0x80 }), { L, L } },
	};
	for (const auto &c : cases)
	{
		tape_load tape(c.file, fm7_cassette_formats, "t77");
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS) << c.what;
		cassette_info info;
		cassette_get_info(tape.cas, &info);
		EXPECT_EQ(info.sample_frequency, FM7_T77_SAMPLE_RATE) << c.what;
		EXPECT_EQ(tape.samples(), c.want) << c.what;
		// Must hold for the odd trailing byte too: the loader may not fetch the missing half of
		// that word.
		EXPECT_EQ(tape.file.read_past_end, 0u) << c.what;
	}
	// the whole run length: 0x7FFF samples of one word
	tape_load tape(t77({ 0xff, 0xff }), fm7_cassette_formats, "t77");
	ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
	EXPECT_EQ(tape.samples(), std::vector<int16_t>(0x7fff, H));
}

TEST_F(Fm7CasTest, HeaderOnlyIsAnEmptyTape)
{
	// Sixteen bytes and no run word: this loads with zero samples, unlike the wholly empty file
	// refused below.
	tape_load tape(t77({}), fm7_cassette_formats, "t77");
	ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
	EXPECT_TRUE(tape.samples().empty());
}

TEST_F(Fm7CasTest, OtherHeadersAreRefused)
{
	// The random bytes number 18, enough for a header and one word, so their content and not their
	// length must get them refused.
	const struct { const char *what; bytes file; } cases[] = {
		{ "another digit", t77({ 0x80, 0x03 }, "XM7 TAPE IMAGE 1") },
		{ "lower case", t77({ 0x80, 0x03 }, "xm7 tape image 0") },
		{ "cut inside the header", bytes{ 'X', 'M', '7', ' ', 'T', 'A', 'P', 'E' } },
		{ "empty", bytes{} },
		{ "random bytes", bytes{ 0x12, 0x9a, 0xff, 0x00, 0x33, 0x80, 0x03, 0x00, 0x02, 0x44, 0x55, 0x66, 0x77, 0x88,
		                         0x99, 0xaa, 0x80, 0x03 } },
	};
	for (const auto &c : cases)
	{
		tape_load tape(c.file, fm7_cassette_formats, "t77");
		EXPECT_NE(tape.err, CASSETTE_ERROR_SUCCESS) << c.what;
		EXPECT_EQ(tape.cas, nullptr) << c.what;
		EXPECT_EQ(tape.file.read_past_end, 0u) << c.what;
	}
	// the routines themselves refuse it
	const bytes bad = t77({ 0x80, 0x03 }, "XM7 TAPE IMAGE 1");
	// Called directly, without a tape being opened, so each routine has to check the header itself
	// and report -1.
	EXPECT_EQ(fm7_cas_count_samples(bad.data(), int(bad.size())), -1);
	// With no buffer and a count of 0, the bad header must still give -1 rather than an empty
	// success.
	EXPECT_EQ(fm7_cas_fill_wave(nullptr, 0, bad.data()), -1);
	EXPECT_TRUE(logged("does not start with"));
}

} // namespace
