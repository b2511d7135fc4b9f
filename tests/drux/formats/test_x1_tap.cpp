// X1 "tap" tapes: one sample a bit at 8000 Hz from the bytes after the
// header, N rounded up to whole bytes and bounded by the file, and the
// files refused for their signature, rate or length.
#include "drux/formats/x1_tap.h"

#include "tapeload.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Builds tap files with a 40-byte header and checks the samples, the refusals and the limits of
// the fill function. tap_file writes the header fields the tests vary, and bits_of gives the
// expected wave from the same data bytes. The first two tests go through the loader, while the
// last calls the size and fill functions directly.
typedef std::vector<uint8_t> bytes;
typedef std::vector<int16_t> wave;

class X1TapTest : public tape_log_test
{
};

// The rate goes at 0x1c and the bit count at 0x20, both little-endian, so 8000 is stored as 40 1f
// 00 00. The signature needs at least four characters, as four are read.
bytes tap_file(uint32_t bits, const bytes &data, uint32_t rate = 8000, const char *signature = "TAPE")
{
	bytes file(0x28, 0);
	for (int i = 0; i < 4; i++)
	{
		file[size_t(i)] = uint8_t(signature[i]);
		file[size_t(0x1c + i)] = uint8_t(rate >> (8 * i));
		file[size_t(0x20 + i)] = uint8_t(bits >> (8 * i));
	}
	file.insert(file.end(), data.begin(), data.end());
	return file;
}

// The samples of the bytes, bit 7 first.
wave bits_of(const bytes &data)
{
	wave w;
	for (uint8_t b : data)
		for (int bit = 7; bit >= 0; bit--)
			w.push_back((b >> bit) & 1 ? 23198 : -23198);
	return w;
}

TEST_F(X1TapTest, BitsBecomeSamplesRoundedToWholeBytes)
{
	const struct { const char *name; uint32_t bits; bytes data; wave want; } rows[] = {
		{ "N = 9: two bytes", 9, { 0xa5, 0x80, 0xff }, bits_of({ 0xa5, 0x80 }) },
		{ "N = 8", 8, { 0x0f, 0xff }, bits_of({ 0x0f }) },
		{ "N = 0: an empty tape", 0, { 0xff }, {} },
		{ "N past the file: what it holds", 40, { 0x81, 0x7e }, bits_of({ 0x81, 0x7e }) },
		{ "N huge, no data", 0xffffffffu, {}, {} },
	};
	for (const auto &r : rows)
	{
		// 9 bits round up to 2 bytes, 16 samples, and leave the 0xff unused; 40 bits ask for 5
		// bytes where only 2 exist.
		SCOPED_TRACE(r.name);
		tape_load tape(tap_file(r.bits, r.data), x1_cassette_formats, "tap");
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS);
		EXPECT_EQ(tape.file.read_past_end, 0u);
		EXPECT_EQ(tape.samples(), r.want);
		cassette_info info;
		cassette_get_info(tape.cas, &info);
		EXPECT_EQ(info.sample_frequency, 8000u);
	}
}

TEST_F(X1TapTest, BadFilesAreRefused)
{
	expect_refused("rate 16000", tap_file(8, { 0xff }, 16000), x1_cassette_formats, "tap",
	               "TAP: images that are not 8000Hz are not yet supported\n");
	expect_refused("no TAPE", tap_file(8, { 0xff }, 8000, "TAPX"), x1_cassette_formats, "tap",
	               "TAP: image is not a 'new' format TAP image\n");
	expect_refused("no TAPE, N = 0", tap_file(0, {}, 8000, "RIFF"), x1_cassette_formats, "tap",
	               "TAP: image is not a 'new' format TAP image\n");
	for (size_t size : { size_t(0), size_t(4), size_t(0x20), size_t(0x27) })
	{
		// Size 4 still has its signature and 0x27 is one byte short of the header. The same
		// message is wanted for each size, so the length has to be checked before the fields.
		bytes cut = tap_file(8, { 0xff });
		cut.resize(size);
		expect_refused("shorter than the header", cut, x1_cassette_formats, "tap",
		               "TAP: image is shorter than its 40-byte header\n");
	}
}

TEST_F(X1TapTest, FillKeepsToItsRoom)
{
	const bytes file = tap_file(16, { 0xff, 0x00 });
	ASSERT_EQ(x1_cas_to_wav_size(file.data(), int(file.size())), 16);
	int16_t room[9] = {};
	// A marker just past the eight samples offered shows up a write beyond the room. With a null
	// buffer and no room, the call below still returns the full count, 16.
	room[8] = 0x1234;
	EXPECT_EQ(x1_handle_tap(room, 8, file.data()), 8);
	EXPECT_EQ(room[7], 23198);
	EXPECT_EQ(room[8], 0x1234);
	EXPECT_EQ(x1_handle_tap(nullptr, 0, file.data()), 16);
}

} // namespace
