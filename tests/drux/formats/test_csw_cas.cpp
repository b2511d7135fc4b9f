// CSW tapes: pulses of both lengths, the header extension, and malformed
// images that are refused without reading outside the file.
#include "formats/tapeload.h"

#include "drux/formats/csw_cas.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Builds compressed square-wave tape images in memory, loads them through the BBC cassette formats
// and compares the resulting samples or the logged refusal. csw() assembles header, extension and
// deflated pulses, runs() spells out the expected wave, and the malformed cases patch single bytes
// of a good image. The fixture supplies the captured log that both tests search.
typedef std::vector<uint8_t> bytes;

bytes operator+(bytes a, const bytes &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

bytes zlib(const bytes &plain)
{
	// compressBound gives the largest size the result can have; compress then overwrites length
	// with the real one, so the buffer must be trimmed to it.
	uLongf length = compressBound(uLong(plain.size()));
	bytes out(length);
	EXPECT_EQ(compress(out.data(), &length, plain.data(), uLong(plain.size())), Z_OK);
	out.resize(length);
	return out;
}

// A version 2 image of the pulses, with an extension of its length.
bytes csw(const bytes &pulses, const bytes &extension = {}, uint8_t terminator = 0x1a, uint8_t major = 2)
{
	const char *signature = "Compressed Square Wave";
	bytes image(signature, signature + 22);
	// These land at fixed offsets behind the 22-byte signature: terminator 22, major version 23,
	// sample rate 25-28 (0x44, 0xac is 44100, low byte first), extension length 35. With the 16
	// bytes added next, the extension or the stream starts at 52.
	image = image + bytes{ terminator, major, 0, 0x44, 0xac, 0, 0, 2, 0, 0, 0, 2, 0, uint8_t(extension.size()) };
	image = image + bytes(16, 'd');
	return image + extension + zlib(pulses);
}

std::vector<int16_t> runs(std::initializer_list<std::pair<int, int16_t>> list)
{
	std::vector<int16_t> out;
	for (const auto &r : list)
		out.insert(out.end(), size_t(r.first), r.second);
	return out;
}

typedef tape_log_test CswTest;

TEST_F(CswTest, PulsesAlternateFromTheLowLevel)
{
	bytes image = csw({ 10, 20 });
	// 10 + 20 samples and the one zero sample that closes each wave.
	EXPECT_EQ(csw_cas_to_wav_size(image.data(), int(image.size())), 31);
	EXPECT_TRUE(logged("Version 2 : 0\n"));
	EXPECT_TRUE(logged("Sample rate 44100\n"));

	// A zero byte announces a pulse length in the next four bytes, low byte first: 0x2c, 0x01 is
	// 300. The level turns after each pulse even if it wrote nothing, so 3, empty, 2 gives two low
	// runs in a row.
	const struct
	{
		const char *         what;
		bytes                image;
		std::vector<int16_t> wave;
	// clang-format off
	} cases[] = {
		{ "pulses 10, 20", csw({ 10, 20 }), runs({ { 10, -100 }, { 20, 100 }, { 1, 0 } }) },
		{ "a long pulse of 300", csw({ 0x00, 0x2c, 0x01, 0x00, 0x00 }), runs({ { 300, -100 }, { 1, 0 } }) },
		{ "an empty pulse still turns the level", csw({ 3, 0, 0, 0, 0, 0, 2 }), runs({ { 3, -100 }, { 2, -100 }, { 1, 0 } }) },
		{ "a negative pulse writes nothing", csw(bytes{ 3, 0, 0xff, 0xff, 0xff, 0xff, 2 }), runs({ { 3, -100 }, { 2, -100 }, { 1, 0 } }) },
		{ "an extension is skipped", csw({ 10, 20 }, bytes(7, 0x78)), runs({ { 10, -100 }, { 20, 100 }, { 1, 0 } }) },
		{ "no pulses", csw({}), runs({ { 1, 0 } }) },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		tape_load tape(c.image, bbc_cassette_formats, "csw");
		ASSERT_EQ(tape.err, CASSETTE_ERROR_SUCCESS) << c.what << "\n" << machine.log_text();
		EXPECT_EQ(tape.cas->sample_frequency, 44100u);
		EXPECT_EQ(tape.samples(), c.wave) << c.what;
		EXPECT_EQ(tape.file.read_past_end, 0u) << c.what;
	}
}

TEST_F(CswTest, MalformedImagesAreRefusedWithoutReadingOutsideThem)
{
	bytes wrong = csw({ 10 });
	wrong[0] = 'c';
	// A zlib stream ends in a four-byte checksum, so cutting six bytes also takes the end of the
	// deflated data, and inflate runs out of input.
	bytes truncated = csw(bytes(2000, 7) + bytes{ 1, 2, 3 });
	truncated.resize(truncated.size() - 6);
	bytes long_extension = csw({ 10 });
	// Claims 200 extension bytes in an image that ends well before 52 + 200.
	long_extension[35] = 200;
	bytes short_header = csw({ 10 });
	short_header.resize(40);
	bytes bad_stream = csw({ 10 });
	// Offset 52 is the first byte of the zlib header, since this image has no extension.
	bad_stream[52] = 0xff;
	// 1 + 2 x 0x7FFFFFFF + 2 is 1 in 32 bits
	const bytes wrapping = bytes{ 0, 0xff, 0xff, 0xff, 0x7f, 0, 0xff, 0xff, 0xff, 0x7f, 2 };
	const struct
	{
		const char *what;
		bytes       image;
		std::string log;
	// clang-format off
	} cases[] = {
		{ "wrong signature", wrong, "csw_cas_to_wav_size: cassette image has incompatible header\n" },
		{ "no terminator", csw({ 10 }, {}, 0x00), "csw_cas_to_wav_size: Terminator Code Not Found\n" },
		{ "version 1", csw({ 10 }, {}, 0x1a, 1), "csw_cas_to_wav_size: Unsuported Major Version\n" },
		{ "header cut off", short_header, "csw_cas_to_wav_size: cassette image too small\n" },
		{ "extension past the end", long_extension, "csw_cas_to_wav_size: cassette image too small\n" },
		{ "stream cut off", truncated, "inflate error: -5\n" },
		{ "not a zlib stream", bad_stream, "inflate error: -3\n" },
		{ "pulses that wrap 32 bits", csw(wrapping), "csw_cas_to_wav_size: the tape is longer than a cassette holds\n" },
	};
	// clang-format on
	for (const auto &c : cases)
		expect_refused(c.what, c.image, bbc_cassette_formats, "csw", c.log);
}

} // namespace
