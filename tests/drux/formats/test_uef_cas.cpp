// UEF tapes: the bit cells of the data, tone and gap chunks, gzip images,
// the chunks that are skipped, and malformed images that are refused
// without reading outside the file.
#include "formats/tapeload.h"

#include "drux/formats/csw_cas.h"
#include "drux/formats/uef_cas.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;
constexpr int16_t L = -32768, H = 32767;

bytes operator+(bytes a, const bytes &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

bytes le16(uint32_t v) { return { uint8_t(v), uint8_t(v >> 8) }; }
bytes le32(uint32_t v) { return le16(v) + le16(v >> 16); }

bytes uef(const bytes &chunks)
{
	return bytes{ 'U', 'E', 'F', ' ', 'F', 'i', 'l', 'e', '!', 0, 10, 0 } + chunks;
}

bytes chunk(uint32_t type, const bytes &data) { return le16(type) + le32(uint32_t(data.size())) + data; }

// A gzip file of the bytes with a stored name, as gzip writes one.
bytes gzip(const bytes &plain, const char *name = "tape.uef")
{
	bytes out = { 0x1f, 0x8b, 8, 0x08, 0, 0, 0, 0, 0, 3 };
	out.insert(out.end(), name, name + std::strlen(name) + 1);
	z_stream s;
	std::memset(&s, 0, sizeof(s));
	EXPECT_EQ(deflateInit2(&s, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
	bytes deflated(deflateBound(&s, uLong(plain.size())));
	s.next_in = const_cast<Bytef *>(plain.data());
	s.avail_in = uInt(plain.size());
	s.next_out = deflated.data();
	s.avail_out = uInt(deflated.size());
	EXPECT_EQ(deflate(&s, Z_FINISH), Z_STREAM_END);
	deflated.resize(s.total_out);
	deflateEnd(&s);
	return out + deflated + le32(uint32_t(crc32(0, plain.data(), uInt(plain.size())))) + le32(uint32_t(plain.size()));
}

// The four samples of a bit.
std::vector<int16_t> cell(int one)
{
	return one ? std::vector<int16_t>{ L, H, L, H } : std::vector<int16_t>{ L, L, H, H };
}

std::vector<int16_t> cells(const std::vector<int> &bits)
{
	std::vector<int16_t> out;
	for (int b : bits)
	{
		const std::vector<int16_t> c = cell(b);
		out.insert(out.end(), c.begin(), c.end());
	}
	return out;
}

// Both passes straight on an image held in a buffer of its exact size, the
// fill into exactly the room the size pass asked for with a guard behind;
// the size pass's result in *size.
std::vector<int16_t> convert(const bytes &image, int *size)
{
	bytes exact(image);
	*size = uef_cas_to_wav_size(exact.data(), int(exact.size()));
	if (*size < 0)
		return {};
	std::vector<int16_t> samples(size_t(*size / 2) + 4, 0x1234);
	bytes copy(image);
	const int n = uef_cas_fill_wave(samples.data(), *size, copy.data());
	EXPECT_EQ(n, *size / 2) << "the fill pass writes what the size pass counted";
	for (size_t i = size_t(*size / 2); i < samples.size(); i++)
		EXPECT_EQ(samples[i], 0x1234) << "written past the count at " << i;
	samples.resize(size_t(n > 0 ? n : 0));
	return samples;
}

typedef tape_log_test UefTest;

TEST_F(UefTest, DataToneAndGapChunksBecomeBitCells)
{
	int size = 0;
	// 18 bytes: the header and one empty chunk
	const bytes empty = uef(bytes(6, 0));
	ASSERT_EQ(empty.size(), 18u);
	EXPECT_TRUE(convert(empty, &size).empty());
	EXPECT_EQ(size, 0);
	EXPECT_TRUE(logged("UEF: Determinig tape size\n"));

	// 0x55: start bit 0, bits 1 0 1 0 1 0 1 0 from bit 0, stop bit 1
	EXPECT_EQ(convert(uef(chunk(0x0100, { 0x55 })), &size), cells({ 0, 1, 0, 1, 0, 1, 0, 1, 0, 1 }));
	EXPECT_EQ(size, 80);

	const struct
	{
		const char *         what;
		bytes                chunks;
		std::vector<int16_t> wave;
	// clang-format off
	} cases[] = {
		{ "tone of 3 cycles", chunk(0x0110, le16(3)), { L, H, L, H, L, H } },
		{ "tone of 0 cycles", chunk(0x0110, le16(0)), {} },
		{ "integer gap of 2", chunk(0x0112, le16(2)), { 0, 0, 0, 0 } },
		// 1/1600 s is 3 samples at 4800 Hz
		{ "float gap", chunk(0x0116, { 0x1b, 0x4f, 0x24, 0x3a }), { 0, 0, 0 } },
		{ "negative float gap", chunk(0x0116, le32(0xbf800000)), {} },
		// explicit bits: 1 x 10 - 4 = 6 bits of the first byte 0x04: 0 0 1 0 0 0
		{ "explicit bits", chunk(0x0102, { 0x04 }), cells({ 0, 0, 1, 0, 0, 0 }) },
		// never more bits than the chunk holds: 2 x 10 - 0 is cut to 16
		{ "explicit bits beyond the chunk", chunk(0x0102, { 0x00, 0xff }),
		  cells({ 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1 }) },
		{ "first byte past the bit count", chunk(0x0102, { 0x20 }), {} },
		{ "chunks in a row", chunk(0x0110, le16(1)) + chunk(0x0000, { 'x', 0 }) + chunk(0x0112, le16(1)), { L, H, 0, 0 } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		EXPECT_EQ(convert(uef(c.chunks), &size), c.wave) << c.what;
		EXPECT_EQ(size, int(2 * c.wave.size())) << c.what;
	}
}

TEST_F(UefTest, UnknownChunksAreSkippedAndUnsupportedOnesReported)
{
	int size = 0;
	const std::vector<int16_t> tone = { L, H };
	EXPECT_EQ(convert(uef(chunk(0x0117, { 1, 2, 3 }) + chunk(0x0110, le16(1))), &size), tone);
	EXPECT_FALSE(logged("Unsupported chunk type"));
	EXPECT_EQ(convert(uef(chunk(0x0104, { 8, 'N', 1 }) + chunk(0x0110, le16(1))), &size), tone);
	EXPECT_TRUE(logged("Unsupported chunk type: 0104\n"));
}

TEST_F(UefTest, GzipImageLoadsAsThePlainOne)
{
	const bytes plain = uef(chunk(0x0110, le16(20)) + chunk(0x0100, { 'D', 'R', 'U', 'X', 0x00, 0xff }) +
	                        chunk(0x0112, le16(5)));
	tape_load a(plain, uef_cassette_formats, "uef");
	tape_load b(gzip(plain), uef_cassette_formats, "uef");
	ASSERT_EQ(a.err, CASSETTE_ERROR_SUCCESS);
	ASSERT_EQ(b.err, CASSETTE_ERROR_SUCCESS);
	EXPECT_EQ(a.cas->sample_frequency, 4800u);
	const std::vector<int16_t> wave = a.samples();
	EXPECT_EQ(wave.size(), 40u + 6 * 40 + 10);
	EXPECT_EQ(b.samples(), wave);
	EXPECT_EQ(b.file.read_past_end, 0u);

	// the BBC Micro's list takes the same image by its extension
	tape_load c(gzip(plain), bbc_cassette_formats, "uef");
	ASSERT_EQ(c.err, CASSETTE_ERROR_SUCCESS);
	EXPECT_EQ(c.samples(), wave);
}

TEST_F(UefTest, MalformedImagesAreRefusedWithoutReadingOutsideThem)
{
	const std::string too_long = "the tape is longer than a cassette holds\n";
	const std::string past_end = "runs past the end of the image\n";
	bytes huge_isize = gzip(uef(chunk(0x0110, le16(1))));
	huge_isize.resize(huge_isize.size() - 4);
	huge_isize = huge_isize + le32(0xfffffff0);
	bytes broken_gzip = gzip(uef(chunk(0x0110, le16(1))));
	for (size_t i = 19; i < broken_gzip.size() - 8; i++)
		broken_gzip[i] = 0xff;
	bytes tones;   // 0x2000 tones of 65535 cycles: more than two hours
	for (int i = 0; i < 0x2000; i++)
		tones = tones + chunk(0x0110, le16(0xffff));
	const struct
	{
		const char *what;
		bytes       image;
		std::string log;
	// clang-format off
	} cases[] = {
		{ "wrong magic", bytes{ 'U', 'E', 'F', ' ', 'F', 'i', 'l', 'e', '?', 0, 10, 0 } + bytes(6, 0),
		  "uef_cas_to_wav_size: cassette image has incompatible header\n" },
		{ "17 bytes", uef(bytes(5, 0)), "uef_cas_to_wav_size: cassette image too small\n" },
		{ "negative chunk length", uef(le16(0x0110) + le32(uint32_t(-6)) + le16(3)), past_end },
		{ "chunk longer than the image", uef(le16(0x0100) + le32(0x7fffffff) + bytes{ 0x55 }), past_end },
		{ "second chunk cut off", uef(chunk(0x0110, le16(1)) + le16(0x0100) + le32(4) + bytes{ 1 }), past_end },
		{ "chunk header cut off", uef(bytes(6, 0) + bytes{ 0x00, 0x01, 0x00 }), "is cut off by the end of the image\n" },
		{ "tone without its count", uef(chunk(0x0110, { 3 })), "chunk 0110 at 0xC is too short\n" },
		{ "gap without its count", uef(chunk(0x0112, {})), "chunk 0112 at 0xC is too short\n" },
		{ "float gap without its length", uef(chunk(0x0116, { 0, 0, 0x80 })), "chunk 0116 at 0xC is too short\n" },
		{ "float gap of 10^30 s", uef(chunk(0x0116, le32(0x7149f2ca))), too_long },
		{ "too many tones", uef(tones), too_long },
		{ "gzip asking for 4 GB", huge_isize, "uef_cas_to_wav_size: the image is longer than a cassette holds\n" },
		{ "broken gzip stream", broken_gzip, "inflate error: -3\n" },
		{ "gzip header only", bytes{ 0x1f, 0x8b, 8, 0x08, 0, 0, 0, 0, 0, 3 } + bytes(8, 'n'),
		  "uef_cas_to_wav_size: the gzip header runs past the end of the image\n" },
		{ "gzip extra field past the end", bytes{ 0x1f, 0x8b, 8, 0x04, 0, 0, 0, 0, 0, 3, 0xff, 0xff } + bytes(20, 0),
		  "uef_cas_to_wav_size: the gzip header runs past the end of the image\n" },
		{ "gzip of another method", bytes{ 0x1f, 0x8b, 7, 0, 0, 0, 0, 0, 0, 3 } + bytes(20, 0),
		  "unsupported gzip compression method 7" },
		{ "gzip of a short image", gzip(bytes(6, 0)), "uef_cas_to_wav_size: cassette image too small\n" },
	};
	// clang-format on
	EXPECT_LT(huge_isize.size(), 50u);
	for (const auto &c : cases)
		expect_refused(c.what, c.image, uef_cassette_formats, "uef", c.log);
}

} // namespace
