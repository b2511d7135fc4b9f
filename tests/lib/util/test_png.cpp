// PNG reading and writing, MNG movies.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>
#include <zlib.h>

#include "lib/util/bitmap.h"
#include "lib/util/corefile.h"
#include "lib/util/png.h"
#include "outside_tool.h"

namespace {

// Feeds PNG files to the reader and the writer's files back through it, comparing decoded pixels,
// metadata and error codes with known values. Input comes from a hex dump by an outside encoder or
// from a builder that assembles chunks in memory, so a test can break one byte or field at a time.
// The writer works on real files under a temporary path, which are read back by the library or,
// for PNG and MNG alike, parsed by a separate Python script. A decoded record or bitmap belongs to
// the test, which frees it after use.
typedef std::vector<uint8_t> bytes;

// Reads two digits at a time and stops at the terminator, so a lone last digit is dropped.
bytes from_hex(const char *hex)
{
	bytes out;
	for (size_t i = 0; hex[i] != 0 && hex[i + 1] != 0; i += 2)
		out.push_back(uint8_t(std::strtoul(std::string(hex + i, 2).c_str(), nullptr, 16)));
	return out;
}

// Appends the most significant byte first, the order PNG uses for lengths, sizes and CRCs. Each
// shifted value is cut to its low 8 bits as it enters the vector.
void put32(bytes &b, uint32_t v)
{
	b.push_back(v >> 24); b.push_back(v >> 16); b.push_back(v >> 8); b.push_back(v);
}

// A PNG assembled in the test: chunks with their CRCs, image data through zlib.
struct png_builder
{
	static constexpr uint8_t signature[8] = { 0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a };
	bytes data = bytes(signature, signature + 8);

	// The length field counts the payload alone, while the CRC covers type and payload but not the
	// length. That is why the start is noted after the length is written, and as an index, because
	// the inserts may move the buffer. A chunk takes 12 bytes plus its payload.
	png_builder &chunk(const char *type, const bytes &payload)
	{
		put32(data, uint32_t(payload.size()));
		size_t start = data.size();
		data.insert(data.end(), type, type + 4);
		data.insert(data.end(), payload.begin(), payload.end());
		put32(data, uint32_t(crc32(0, &data[start], uint32_t(data.size() - start))));
		return *this;
	}
	// The two zeros are the compression and filter methods. The payload is 13 bytes, so the whole
	// chunk takes 25, a figure the offsets in the tests below count on.
	png_builder &ihdr(uint32_t w, uint32_t h, uint8_t depth, uint8_t type, uint8_t interlace = 0)
	{
		bytes p;
		put32(p, w);
		put32(p, h);
		p.insert(p.end(), { depth, type, 0, 0, interlace });
		return chunk("IHDR", p);
	}
	// The caller supplies the filter byte in front of each row; nothing is added here. The buffer
	// starts at zlib's upper bound and is trimmed to the length that compress2 stores back in len.
	png_builder &idat(const bytes &filtered)
	{
		uLongf len = compressBound(filtered.size());
		bytes z(len);
		compress2(z.data(), &len, filtered.data(), filtered.size(), 6);
		z.resize(len);
		return chunk("IDAT", z);
	}
	png_builder &iend() { return chunk("IEND", {}); }
};

// On success the record holds memory that the caller must release with png_free.
png_error read_png(const bytes &file, png_info *info)
{
	corefile *fp;
	EXPECT_EQ(FILERR_NONE, corefile_open_ram(file.data(), uint32_t(file.size()), FOPEN_READ, &fp));
	png_error err = png_read_file(fp, info);
	corefile_close(fp);
	return err;
}

png_error read_png_bitmap(const bytes &file, bitmap_t **bitmap)
{
	corefile *fp;
	EXPECT_EQ(FILERR_NONE, corefile_open_ram(file.data(), uint32_t(file.size()), FOPEN_READ, &fp));
	png_error err = png_read_bitmap(fp, bitmap);
	corefile_close(fp);
	return err;
}

// Looks at the pointers and the size only, the fields a caller would follow or loop over after a
// failed read.
bool record_is_empty(const png_info &info)
{
	return info.image == nullptr && info.palette == nullptr && info.trans == nullptr && info.textlist == nullptr
		&& info.width == 0 && info.height == 0;
}

// The process id in the path keeps test programs running side by side apart, but two objects with
// the same name in one process share a file. Pass it by reference: a copy would delete the file
// when it goes away.
struct temp_file
{
	std::string path;
	temp_file(const char *name) : path(std::string("/tmp/drux_png_") + std::to_string(getpid()) + "_" + name) {}
	~temp_file() { std::remove(path.c_str()); }
	// A file that can't be loaded gives an empty vector, which the reader then reports as
	// truncated.
	bytes load() const
	{
		void *data;
		uint32_t length;
		bytes out;
		if (corefile_load(path.c_str(), &data, &length) == FILERR_NONE)
		{
			out.assign(static_cast<uint8_t *>(data), static_cast<uint8_t *>(data) + length);
			std::free(data);
		}
		return out;
	}
};

// Collects standard output until the pipe ends. The exit status is dropped, so a command that
// fails shows up only as missing or different output.
std::string run_command(const std::string &command)
{
	std::string out;
	FILE *pipe = popen(command.c_str(), "r");
	if (pipe == nullptr)
		return out;
	char buffer[4096];
	size_t n;
	while ((n = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
		out.append(buffer, n);
	pclose(pipe);
	return out;
}

// outside check: parses the chunks, verifies every CRC, inflates the image
// data; prints the signature kind, then per chunk its type and length, then
// the inflated data of each image in hex
const char *python_chunk_reader = R"PY(
import sys, struct, zlib
d = open(sys.argv[1], 'rb').read()
sig = d[:8]
print('png' if sig == b'\x89PNG\r\n\x1a\n' else 'mng' if sig == b'\x8aMNG\r\n\x1a\n' else 'bad')
p = 8
idat = b''
while p < len(d):
    n, t = struct.unpack('>I4s', d[p:p+8])
    body = d[p+8:p+8+n]
    crc, = struct.unpack('>I', d[p+8+n:p+12+n])
    if zlib.crc32(t + body) & 0xffffffff != crc:
        print('crc-error', t.decode())
    print(t.decode(), n)
    if t == b'IDAT':
        idat += body
    if t == b'IEND':
        print('image', zlib.decompress(idat).hex())
        idat = b''
    p += 12 + n
print('end', p == len(d))
)PY";

std::string python_read(const std::string &path)
{
	temp_file script("reader.py");
	FILE *f = std::fopen(script.path.c_str(), "w");
	std::fputs(python_chunk_reader, f);
	// The script must be closed before it is run, or its text could still sit in the stdio buffer.
	// It is deleted when this function returns.
	std::fclose(f);
	return run_command("python3 " + script.path + " " + path);
}

png_error write_png(const temp_file &file, png_info *info, const bitmap_t &bitmap, int palette_length, const uint32_t *palette)
{
	corefile *fp;
	EXPECT_EQ(FILERR_NONE, corefile_open(file.path.c_str(), FOPEN_WRITE | FOPEN_CREATE, &fp));
	png_error err = png_write_bitmap(fp, info, &bitmap, palette_length, palette);
	// Closing comes before the return so that callers can load the finished file by its path.
	corefile_close(fp);
	return err;
}

// made by an outside encoder: 4x5 RGB, rows filtered None, Sub, Up, Average,
// Paeth, image data split over three IDAT chunks (one empty)
const char outside_png[] =
	"89504e470d0a1a0a0000000d4948445200000004000000050802000000edcfda8c0000000a4944415478da014100beff00a54dc04f6aef"
	"000000004944415435af061e0000004249444154ca182530bb1d6d132cde01d6237b58b6a31199018ca75202412119a8701e5eea1595"
	"a5c00315fc1f83a74e214d4ff2ace7045c0b30ffd545a57657432f732d5519e47c58f18f0000000049454e44ae426082";
// The decoded pixels without filter bytes: 4 pixels x 3 bytes x 5 rows = 60 bytes.
const char outside_raw[] =
	"a54dca182530bb1d6d132cded6237b2ed91e3f721fcb1971174494d6493c9d5c3460be31201e69fedaa0eee8b9997f5c7c2999fdafe5"
	"93253cd654af";

} // anonymous namespace

TEST(Png, ReadsAllFiltersFromOutsideEncoder)
{
	png_info info;
	ASSERT_EQ(PNGERR_NONE, read_png(from_hex(outside_png), &info));
	EXPECT_EQ(4u, info.width);
	EXPECT_EQ(5u, info.height);
	EXPECT_EQ(8, info.bit_depth);
	EXPECT_EQ(2, info.color_type);
	bytes raw = from_hex(outside_raw);
	EXPECT_EQ(0, std::memcmp(raw.data(), info.image, raw.size()));
	png_free(&info);
	EXPECT_EQ(nullptr, info.image);

	bitmap_t *bitmap;
	ASSERT_EQ(PNGERR_NONE, read_png_bitmap(from_hex(outside_png), &bitmap));
	ASSERT_EQ(BITMAP_FORMAT_ARGB32, bitmap->format);
	EXPECT_EQ(0xffa54dcau, *bitmap_addr32(bitmap, 0, 0));
	// Row 4, column 3 is the last pixel, so it comes out right only if each row above it was
	// unfiltered correctly. RGB has no alpha, and the bitmap reader fills in 0xff.
	EXPECT_EQ(0xffd654afu, *bitmap_addr32(bitmap, 4, 3));
	bitmap_destroy(bitmap);
}

TEST(Png, ReadsAncillaryChunks)
{
	// The unknown chunk is skipped because its type starts with a lower-case letter, PNG's mark
	// for an ancillary chunk. The two resolutions differ by one so that swapped axes would show.
	png_builder b;
	b.ihdr(1, 1, 8, 0)
		.chunk("gAMA", { 0, 0, 0xb1, 0x8f })                          // 45455
		.chunk("pHYs", { 0, 0, 0x0b, 0x13, 0, 0, 0x0b, 0x12, 1 })
		.chunk("tEXt", { 'T', 'i', 't', 'l', 'e', 0, 'a', 'b' })
		.chunk("tEXt", { 'K', 'e', 'y' })                             // no zero byte: keyword only
		.chunk("prVt", { 1, 2, 3 })                                   // unknown, ancillary: skipped
		.idat({ 0, 0x42 })
		.iend();

	png_info info;
	ASSERT_EQ(PNGERR_NONE, read_png(b.data, &info));
	// The file stores gamma times 100000, so 45455 reads as 0.45455.
	EXPECT_DOUBLE_EQ(0.45455, info.source_gamma);
	EXPECT_EQ(2835u, info.xres);
	EXPECT_EQ(2834u, info.yres);
	EXPECT_EQ(1u, info.resolution_unit);
	ASSERT_NE(nullptr, info.textlist);
	EXPECT_STREQ("Title", info.textlist->keyword);
	EXPECT_STREQ("ab", info.textlist->text);
	// The text list keeps the order of the chunks in the file.
	ASSERT_NE(nullptr, info.textlist->next);
	EXPECT_STREQ("Key", info.textlist->next->keyword);
	EXPECT_STREQ("", info.textlist->next->text);
	EXPECT_EQ(0x42, info.image[0]);
	png_free(&info);
	EXPECT_EQ(nullptr, info.textlist);
}

TEST(Png, MalformedFilesFailWithTheirCodeAndLeaveTheRecordEmpty)
{
	bytes good = from_hex(outside_png);

	struct bad_case { const char *name; bytes file; png_error expected; };
	std::vector<bad_case> cases;

	cases.push_back({ "empty", {}, PNGERR_FILE_TRUNCATED });
	cases.push_back({ "short signature", bytes(good.begin(), good.begin() + 5), PNGERR_FILE_TRUNCATED });
	bytes sig = good;
	sig[1] = 'Q';
	cases.push_back({ "bad signature", sig, PNGERR_BAD_SIGNATURE });
	bytes crc = good;
	// 8 signature bytes, 8 of length and type and 13 of payload put this at the third CRC byte.
	crc[8 + 8 + 13 + 2] ^= 0x01;                                  // IHDR CRC
	cases.push_back({ "bad crc", crc, PNGERR_FILE_CORRUPT });
	bytes data = good;
	// Changes the low byte of the width from 4 to 5. The size is still plausible, so only the CRC
	// can tell.
	data[8 + 8 + 3] ^= 0x01;                                      // IHDR width
	cases.push_back({ "data changed", data, PNGERR_FILE_CORRUPT });
	// The cuts fall after the IHDR length, inside its payload, right after the chunk, 7 bytes into
	// the next header, inside the last IDAT and just before IEND. Ending cleanly between two
	// chunks still counts as truncated, since IEND is required.
	for (size_t cut : { size_t(12), size_t(20), size_t(33), size_t(40), good.size() - 20, good.size() - 12 })
		cases.push_back({ "truncated", bytes(good.begin(), good.begin() + cut), PNGERR_FILE_TRUNCATED });
	bytes huge = good;
	huge[8] = 0x7f;                                               // IHDR length past the end
	cases.push_back({ "length past end", huge, PNGERR_FILE_TRUNCATED });

	cases.push_back({ "unknown critical chunk",
		png_builder().ihdr(1, 1, 8, 0).chunk("QUUX", { 1 }).idat({ 0, 1 }).iend().data, PNGERR_UNKNOWN_CHUNK });
	// The second row starts with 5, and PNG defines only filters 0 to 4.
	cases.push_back({ "filter 5",
		png_builder().ihdr(2, 2, 8, 0).idat({ 0, 1, 2, 5, 3, 4 }).iend().data, PNGERR_UNKNOWN_FILTER });
	// The builder gives the bad data a correct CRC, so the error has to come from inflating it.
	cases.push_back({ "not zlib",
		png_builder().ihdr(1, 1, 8, 0).chunk("IDAT", { 1, 2, 3, 4, 5 }).iend().data, PNGERR_DECOMPRESS_ERROR });
	// A 1x1 grey image needs 2 bytes, the filter byte and one pixel, but the stream inflates to
	// 100.
	cases.push_back({ "too much image data",
		png_builder().ihdr(1, 1, 8, 0).idat(bytes(100, 0)).iend().data, PNGERR_DECOMPRESS_ERROR });
	cases.push_back({ "short IHDR",
		png_builder().chunk("IHDR", { 0, 0, 0, 1 }).iend().data, PNGERR_FILE_TRUNCATED });
	cases.push_back({ "no IEND",
		png_builder().ihdr(1, 1, 8, 0).idat({ 0, 1 }).data, PNGERR_FILE_TRUNCATED });
	bytes text_past_end = png_builder().ihdr(1, 1, 8, 0).chunk("tEXt", { 'a', 0, 'b' }).idat({ 0, 1 }).iend().data;
	// 8 signature bytes and the 25 of IHDR lead to the length field of the tEXt chunk. A reader
	// that adds this length to a position in 32 bits would wrap around and miss the end of the
	// file.
	std::memset(&text_past_end[8 + 25], 0xff, 4);                // tEXt length 0xFFFFFFFF
	cases.push_back({ "later length past end", text_past_end, PNGERR_FILE_TRUNCATED });

	// row bytes x height beyond 32 bits: refused, never a wrapped allocation
	cases.push_back({ "image past 2^40 bytes",
		png_builder().ihdr(0x10000, 0x10000000, 8, 0).idat({ 0, 1 }).iend().data, PNGERR_OUT_OF_MEMORY });
	// 16-bit RGBA takes 8 bytes per pixel, so this single row would need 34359738360 bytes.
	cases.push_back({ "row past 32 bits",
		png_builder().ihdr(0xffffffff, 1, 16, 6).idat({ 0, 1 }).iend().data, PNGERR_OUT_OF_MEMORY });
	// 65536 x 65537 is 4295032832 bytes; cut to 32 bits it would pass for a 64 KB image. The
	// expected code is the decompression error, not the memory one.
	cases.push_back({ "4 GB image from a few bytes",
		png_builder().ihdr(0x10000, 0x10001, 8, 0).idat({ 0, 1 }).iend().data, PNGERR_DECOMPRESS_ERROR });

	// image data that ends before the last row
	cases.push_back({ "image data short",
		png_builder().ihdr(2, 2, 8, 0).idat({ 0, 1, 2, 0 }).iend().data, PNGERR_DECOMPRESS_ERROR });
	// Each row is 1 + 4 x 3 = 13 bytes, so three rows need 39 and get 38.
	cases.push_back({ "image data short by one byte",
		png_builder().ihdr(4, 3, 8, 2).idat(bytes(3 * 13 - 1, 0)).iend().data, PNGERR_DECOMPRESS_ERROR });
	cases.push_back({ "no image data",
		png_builder().ihdr(1, 1, 8, 0).iend().data, PNGERR_DECOMPRESS_ERROR });

	for (const auto &c : cases)
	{
		png_info info;
		// Filling the record with junk first means that it can only look empty afterwards if the
		// reader cleared it on that error path.
		std::memset(&info, 0x5a, sizeof(info));
		EXPECT_EQ(c.expected, read_png(c.file, &info)) << c.name;
		EXPECT_TRUE(record_is_empty(info)) << c.name;
	}

	// palette indexes past the palette read as opaque black
	struct palette_case { const char *name; bytes file; uint32_t pixel1; };
	// clang-format off
	const palette_case palette_cases[] = {
		{ "past a one-entry palette",
			png_builder().ihdr(2, 1, 8, 3).chunk("PLTE", { 0x10, 0x20, 0x30 }).idat({ 0, 0, 0xff }).iend().data, 0xff000000u },
		{ "no palette",
			png_builder().ihdr(2, 1, 8, 3).idat({ 0, 0, 0xff }).iend().data, 0xff000000u },
		{ "palette length not a multiple of 3",
			png_builder().ihdr(2, 1, 8, 3).chunk("PLTE", { 0x10, 0x20, 0x30, 0x40 }).idat({ 0, 0, 1 }).iend().data, 0xff000000u },
	};
	// clang-format on
	for (const auto &c : palette_cases)
	{
		bitmap_t *bitmap;
		ASSERT_EQ(PNGERR_NONE, read_png_bitmap(c.file, &bitmap)) << c.name;
		// In the four-byte PLTE, index 1 has just one of its three bytes, so it counts as past the
		// palette.
		EXPECT_EQ(c.pixel1, *bitmap_addr32(bitmap, 0, 1)) << c.name;
		bitmap_destroy(bitmap);
	}
}

TEST(Png, LowBitDepthsExpandToOneBytePerPixel)
{
	// 1-bit grey, 10 wide: 2 bytes per row
	png_builder b;
	// Pixels are packed from the top bit down: 0xa5 gives 1,0,1,0,0,1,0,1 and the top two bits of
	// 0xc0 give the last 1,1. The other six bits are padding, as every row starts on a new byte.
	b.ihdr(10, 2, 1, 0).idat({ 0, 0xa5, 0xc0, 0, 0x00, 0x40 }).iend();
	png_info info;
	ASSERT_EQ(PNGERR_NONE, read_png(b.data, &info));
	EXPECT_EQ(0xa5, info.image[0]);
	EXPECT_EQ(0xc0, info.image[1]);
	// With two bytes per row and the filter bytes removed, index 3 is the second byte of the
	// second row.
	EXPECT_EQ(0x40, info.image[3]);
	// Replaces the packed rows with 10 bytes each and drops the padding bits, so 4 bytes become
	// 20.
	ASSERT_EQ(PNGERR_NONE, png_expand_buffer_8bit(&info));
	const uint8_t expected[20] = { 1, 0, 1, 0, 0, 1, 0, 1, 1, 1,   0, 0, 0, 0, 0, 0, 0, 0, 0, 1 };
	EXPECT_EQ(0, std::memcmp(expected, info.image, 20));
	png_free(&info);

	// grey values of low depths are not scaled
	bitmap_t *bitmap;
	ASSERT_EQ(PNGERR_NONE, read_png_bitmap(b.data, &bitmap));
	EXPECT_EQ(0xff010101u, *bitmap_addr32(bitmap, 0, 0));
	EXPECT_EQ(0xff000000u, *bitmap_addr32(bitmap, 0, 1));
	bitmap_destroy(bitmap);

	// 2-bit palette with transparency; index 3 is past the palette
	png_builder p;
	// 0x1b is 00 01 10 11 in binary, one pixel for each index. The tRNS chunk covers only the
	// first two of the three colours, and the third stays opaque.
	p.ihdr(4, 1, 2, 3)
		.chunk("PLTE", { 0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90 })
		.chunk("tRNS", { 0x00, 0x80 })
		.idat({ 0, 0x1b })                                        // 0, 1, 2, 3
		.iend();
	ASSERT_EQ(PNGERR_NONE, read_png_bitmap(p.data, &bitmap));
	EXPECT_EQ(0x00102030u, *bitmap_addr32(bitmap, 0, 0));
	EXPECT_EQ(0x80405060u, *bitmap_addr32(bitmap, 0, 1));
	EXPECT_EQ(0xff708090u, *bitmap_addr32(bitmap, 0, 2));
	EXPECT_EQ(0xff000000u, *bitmap_addr32(bitmap, 0, 3));
	bitmap_destroy(bitmap);
}

// The image data has the right length for each header, so the refusal comes from the format and
// not from damage. For example, 8 pixels of 3 bits fill exactly 3 bytes.
TEST(Png, BitmapReaderRefusesUnsupportedImages)
{
	// clang-format off
	struct { const char *name; bytes file; } cases[] = {
		{ "16-bit", png_builder().ihdr(1, 1, 16, 0).idat({ 0, 1, 2 }).iend().data },
		{ "interlaced", png_builder().ihdr(1, 1, 8, 0, 1).idat({ 0, 1 }).iend().data },
		{ "grey+alpha", png_builder().ihdr(1, 1, 8, 4).idat({ 0, 1, 2 }).iend().data },
		{ "3-bit", png_builder().ihdr(8, 1, 3, 0).idat({ 0, 1, 2, 3 }).iend().data },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// Starts as a non-null dummy, so finding null afterwards shows that the reader set it on
		// failure. It must never be followed.
		bitmap_t *bitmap = reinterpret_cast<bitmap_t *>(1);
		EXPECT_EQ(PNGERR_UNSUPPORTED_FORMAT, read_png_bitmap(c.file, &bitmap)) << c.name;
		EXPECT_EQ(nullptr, bitmap) << c.name;
	}
}

TEST(Png, WriterChoosesColourTypeByFormat)
{
	// One entry more than a byte can index, so passing 256 or 257 as the length switches the
	// writer between a palette image and RGB.
	uint32_t palette[257];
	for (int i = 0; i < 257; i++)
		palette[i] = 0x010203 * i;

	// With 256 colours an index keeps its low 8 bits, so 0x0105 is written as 0x05. With 257 the
	// colour itself is written: entry 5 is 5 x 0x010203 = 0x050a0f. RGB15 components widen by
	// repeating their top bits, so 16 becomes 16 x 8 + 16 / 4 = 0x84. The top byte of RGB32 is
	// dropped, while ARGB32 moves it behind blue as alpha.
	struct
	{
		bitmap_format format;
		uint32_t pixel;
		int palette_length;
		int color_type;
		bytes row;                 // filter byte and pixel bytes
	// clang-format off
	} cases[] = {
		{ BITMAP_FORMAT_INDEXED16, 0x0105, 256, 3, { 0, 0x05 } },
		{ BITMAP_FORMAT_INDEXED16, 0x0005, 257, 2, { 0, 0x05, 0x0a, 0x0f } },
		{ BITMAP_FORMAT_INDEXED16, 0x0200, 257, 2, { 0, 0, 0, 0 } },                 // past the palette
		{ BITMAP_FORMAT_RGB15,     0x7fff,   0, 2, { 0, 0xff, 0xff, 0xff } },
		{ BITMAP_FORMAT_RGB15,     0x4210,   0, 2, { 0, 0x84, 0x84, 0x84 } },
		{ BITMAP_FORMAT_RGB32,     0x12345678, 0, 2, { 0, 0x34, 0x56, 0x78 } },
		{ BITMAP_FORMAT_ARGB32,    0x12345678, 0, 6, { 0, 0x34, 0x56, 0x78, 0x12 } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		bitmap_t bitmap(1, 1, c.format);
		bitmap_fill_rect(&bitmap, nullptr, c.pixel);
		temp_file file("type.png");
		ASSERT_EQ(PNGERR_NONE, write_png(file, nullptr, bitmap, c.palette_length, palette));

		png_info info;
		ASSERT_EQ(PNGERR_NONE, read_png(file.load(), &info)) << c.format;
		EXPECT_EQ(c.color_type, info.color_type) << c.format;
		EXPECT_EQ(8, info.bit_depth);
		// Skips the filter byte at the start of the expected row, because the decoded image has
		// none.
		EXPECT_EQ(0, std::memcmp(info.image, c.row.data() + 1, c.row.size() - 1)) << c.format;
		if (c.color_type == 3)
		{
			ASSERT_EQ(256u, info.num_palette);
			// These are the blue bytes of entries 5 and 255: 5 x 3 = 0x0f, and 255 x 3 = 765,
			// whose low byte is 0xfd.
			EXPECT_EQ(0x0f, info.palette[3 * 5 + 2]);
			EXPECT_EQ(0xfd, info.palette[3 * 255 + 2]);
		}
		png_free(&info);
	}

	bitmap_t indexed8(1, 1, BITMAP_FORMAT_INDEXED8);
	temp_file file("bad.png");
	EXPECT_EQ(PNGERR_UNSUPPORTED_FORMAT, write_png(file, nullptr, indexed8, 0, nullptr));
}

TEST(Png, WriterRoundTripsWithText)
{
	bitmap_t bitmap(37, 11, BITMAP_FORMAT_ARGB32);
	for (int y = 0; y < 11; y++)
		for (int x = 0; x < 37; x++)
			*bitmap_addr32(&bitmap, y, x) = uint32_t(x * 0x01020304u + y * 0x40302010u);

	png_info info;
	// png_add_text appends to the list in the record, so the record must start out zeroed.
	std::memset(&info, 0, sizeof(info));
	ASSERT_EQ(PNGERR_NONE, png_add_text(&info, "Software", "drux"));
	ASSERT_EQ(PNGERR_NONE, png_add_text(&info, "System", "test system"));
	temp_file file("text.png");
	ASSERT_EQ(PNGERR_NONE, write_png(file, &info, bitmap, 0, nullptr));
	png_free(&info);

	bitmap_t *back;
	ASSERT_EQ(PNGERR_NONE, read_png_bitmap(file.load(), &back));
	ASSERT_EQ(37, back->width);
	ASSERT_EQ(11, back->height);
	for (int y = 0; y < 11; y++)
		for (int x = 0; x < 37; x++)
			ASSERT_EQ(*bitmap_addr32(&bitmap, y, x), *bitmap_addr32(back, y, x)) << x << "," << y;
	bitmap_destroy(back);

	png_info read;
	ASSERT_EQ(PNGERR_NONE, read_png(file.load(), &read));
	ASSERT_NE(nullptr, read.textlist);
	EXPECT_STREQ("Software", read.textlist->keyword);
	EXPECT_STREQ("drux", read.textlist->text);
	ASSERT_NE(nullptr, read.textlist->next);
	EXPECT_STREQ("test system", read.textlist->next->text);
	png_free(&read);
}

TEST(Png, OutsideReaderAcceptsWrittenPngAndMng)
{
	REQUIRE_OUTSIDE_TOOL("python3 -c 'import zlib, struct'", "python3 for the outside check");

	bitmap_t bitmap(3, 2, BITMAP_FORMAT_RGB32);
	for (int y = 0; y < 2; y++)
		for (int x = 0; x < 3; x++)
			*bitmap_addr32(&bitmap, y, x) = 0x102030 + 0x010101 * (y * 3 + x);

	png_info info;
	std::memset(&info, 0, sizeof(info));
	png_add_text(&info, "Key", "value");
	temp_file png("outside.png");
	ASSERT_EQ(PNGERR_NONE, write_png(png, &info, bitmap, 0, nullptr));
	std::string out = python_read(png.path);
	// Takes off the signature, the 25 bytes of IHDR, the 12 bytes around the IDAT payload, the 21
	// of tEXt (12 + "Key", a zero and "value") and the 12 of IEND. The length is worked out
	// because the compressed size depends on zlib.
	size_t idat_len = png.load().size() - 8 - 25 - 12 - 21 - 12;
	EXPECT_EQ("png\nIHDR 13\nIDAT " + std::to_string(idat_len) + "\ntEXt 9\nIEND 0\n"
			"image 0010203011213112223200132333142434152535\nend True\n", out);

	// a two-frame movie at 30 frames per second; the second frame is a palette image
	temp_file mng("outside.mng");
	corefile *fp;
	ASSERT_EQ(FILERR_NONE, corefile_open(mng.path.c_str(), FOPEN_WRITE | FOPEN_CREATE, &fp));
	// A movie is written as start, frames, stop on one open file. The rate loses its fraction, so
	// 30.9 is stored as 30.
	ASSERT_EQ(PNGERR_NONE, mng_capture_start(fp, &bitmap, 30.9));
	ASSERT_EQ(PNGERR_NONE, mng_capture_frame(fp, &info, &bitmap, 0, nullptr));
	bitmap_t indexed(2, 1, BITMAP_FORMAT_INDEXED16);
	*bitmap_addr16(&indexed, 0, 1) = 7;
	uint32_t palette[8] = { 0 };
	// Only 8 colours are passed, yet the PLTE chunk checked below has 768 bytes, a full 256
	// entries.
	ASSERT_EQ(PNGERR_NONE, mng_capture_frame(fp, &info, &indexed, 8, palette));
	ASSERT_EQ(PNGERR_NONE, mng_capture_stop(fp));
	corefile_close(fp);
	png_free(&info);

	bytes m = mng.load();
	ASSERT_GE(m.size(), 8u + 40u);
	// MHDR: 3 x 2, 30 ticks per second, zero counts, profile 0x41
	const uint8_t mhdr[] = { 0, 0, 0, 28, 'M', 'H', 'D', 'R', 0, 0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 30,
		0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x41 };
	// Covers the length, type and 28 payload bytes; the CRC behind them is left to the Python
	// script.
	EXPECT_EQ(0, std::memcmp(mhdr, &m[8], sizeof(mhdr)));

	out = python_read(mng.path);
	// Position 0 means the output starts with this text. IHDR directly after MHDR shows that a
	// frame carries no PNG signature of its own.
	EXPECT_EQ(0u, out.find("mng\nMHDR 28\nIHDR 13\n")) << out;
	EXPECT_NE(std::string::npos, out.find("PLTE 768\n")) << out;
	EXPECT_EQ(std::string::npos, out.find("crc-error")) << out;
	// The final True means that the chunk lengths add up to exactly the size of the file.
	EXPECT_NE(std::string::npos, out.find("MEND 0\nend True\n")) << out;
}

TEST(Png, WriteErrorsAreReported)
{
	// a file opened for reading takes no writes
	corefile *fp;
	ASSERT_EQ(FILERR_NONE, corefile_open_ram("x", 1, FOPEN_READ, &fp));
	bitmap_t bitmap(1, 1, BITMAP_FORMAT_RGB32);
	EXPECT_EQ(PNGERR_FILE_ERROR, png_write_bitmap(fp, nullptr, &bitmap, 0, nullptr));
	EXPECT_EQ(PNGERR_FILE_ERROR, mng_capture_start(fp, &bitmap, 60.0));
	// Stopping writes the closing chunk, so it has to report the failure itself, even after a
	// start that failed.
	EXPECT_EQ(PNGERR_FILE_ERROR, mng_capture_stop(fp));
	corefile_close(fp);
}
