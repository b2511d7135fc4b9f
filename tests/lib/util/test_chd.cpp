// Tests for compressed hunk-data disk images: format checks, hunk I/O with
// each codec, difference images, metadata, passes and asynchronous I/O.

#include "lib/util/avcomp.h"
#include "lib/util/chd.h"
#include "lib/util/corefile.h"
#include "lib/util/sha1.h"
#include "lib/util/workcount.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds small disk images byte by byte in memory or through the library in temp files, then
// checks what opening, reading, writing, passes and metadata calls make of them. The make_ and
// add_ helpers lay out headers, maps and metadata chains by fixed offsets, and open_ram or
// ram_image opens the result without touching the disk. Tests that need writing go through
// temp_image and often read the raw file back with map_flags and map_offset to see how a hunk was
// stored. Digests are compared with command-line tools, so the library does not vouch for itself.
typedef std::vector<uint8_t> bytes;

// Stores v most significant byte first: 0x01020304 becomes 01 02 03 04. It overwrites in place and
// does not grow the vector, so at + 4 must not pass the end.
void put32(bytes &b, size_t at, uint32_t v)
{
	for (int i = 0; i < 4; i++)
		b[at + i] = uint8_t(v >> (24 - 8 * i));
}

// Same byte order as put32, high word first, so eight bytes must already exist at this position.
void put64(bytes &b, size_t at, uint64_t v)
{
	put32(b, at, uint32_t(v >> 32));
	put32(b, at + 4, uint32_t(v));
}

// The process id keeps test binaries running side by side apart. Inside one process the name alone
// must be unique among files alive at the same time; "raw.bin" is taken by tool_digest.
std::string temp_path(const char *name)
{
	return ::testing::TempDir() + "drux_chd_" + std::to_string(::getpid()) + "_" + name;
}

bytes read_file(const std::string &path)
{
	bytes data;
	FILE *f = std::fopen(path.c_str(), "rb");
	// A file that cannot be opened gives an empty vector, so callers that index into the result
	// depend on the file being there.
	if (f == nullptr)
		return data;
	uint8_t buf[65536];
	size_t n;
	while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
		data.insert(data.end(), buf, buf + n);
	std::fclose(f);
	return data;
}

void write_file(const std::string &path, const bytes &data)
{
	FILE *f = std::fopen(path.c_str(), "wb");
	// A failed ASSERT returns from this helper alone; the calling test runs on and meets the
	// problem in its own checks.
	ASSERT_NE(f, nullptr);
	std::fwrite(data.data(), 1, data.size(), f);
	std::fclose(f);
}

// Digest of a file by an ordinary tool: "sha1sum" or "md5sum".
std::string tool_digest(const char *tool, const bytes &data)
{
	const std::string path = temp_path("raw.bin");
	write_file(path, data);
	const std::string cmd = std::string(tool) + " '" + path + "'";
	FILE *p = ::popen(cmd.c_str(), "r");
	char line[256] = {};
	if (p != nullptr)
	{
		// With no output the line stays empty and so does the returned digest, so a tool that is
		// not installed shows up as a digest mismatch and not as a skipped test.
		if (std::fgets(line, sizeof(line), p) == nullptr)
			line[0] = 0;
		::pclose(p);
	}
	std::remove(path.c_str());
	std::string out(line);
	// The tools print the digest, a space and then the path, so the text up to the first space is
	// the digest. Without a space, find gives npos and the whole line is returned.
	return out.substr(0, out.find(' '));
}

std::string hex(const uint8_t *data, size_t length)
{
	std::string s;
	// Two hex digits and the terminator that snprintf writes.
	char b[3];
	for (size_t i = 0; i < length; i++)
	{
		std::snprintf(b, sizeof(b), "%02x", data[i]);
		s += b;
	}
	return s;
}

// One-shot SHA-1 used to work out expected metadata checksums; it relies on the same sha1 library
// the images use, unlike tool_digest.
bytes sha1_of(const void *data, size_t length)
{
	sha1_context ctx;
	sha1_start(&ctx);
	sha1_feed(&ctx, length, data);
	sha1_finish(&ctx);
	bytes digest(20);
	sha1_read_digest(&ctx, 20, digest.data());
	return digest;
}

// Raw deflate, as the zlib codec stores hunks.
bytes deflate_raw(const bytes &src)
{
	z_stream z = {};
	// Negative window bits select deflate data without the zlib header and trailer; with plain 15
	// the extra bytes would not match the stored form.
	deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
	// Deflate can make short or random input slightly longer, so the spare 64 bytes let the single
	// Z_FINISH call below complete.
	bytes out(src.size() + 64);
	z.next_in = const_cast<Bytef *>(src.data());
	z.avail_in = uInt(src.size());
	z.next_out = out.data();
	z.avail_out = uInt(out.size());
	deflate(&z, Z_FINISH);
	out.resize(z.total_out);
	deflateEnd(&z);
	return out;
}

// A version 4 image in memory: header, map of the given entries, end marker.
struct v4_entry { uint64_t offset; uint32_t crc; uint32_t length; uint8_t flags; };

// Field offsets are those of the 108-byte header: 8 length, 12 version, 16 flags, 20 compression,
// 24 hunk count, 28 logical bytes, 36 metadata offset, 44 hunk bytes. Everything else stays zero,
// checksums included. Two entries give 108 + 2 * 16 + 16 = 156 bytes; hunk data is appended by the
// caller, whose entry offsets must already allow for that size.
bytes make_v4(uint32_t hunkbytes, const std::vector<v4_entry> &map, uint32_t compression = 0, uint32_t flags = 0)
{
	bytes b(108, 0);
	std::memcpy(b.data(), "VComprHD", 8);
	put32(b, 8, 108);
	put32(b, 12, 4);
	put32(b, 16, flags);
	put32(b, 20, compression);
	put32(b, 24, uint32_t(map.size()));
	put64(b, 28, uint64_t(map.size()) * hunkbytes);
	put32(b, 44, hunkbytes);
	for (const v4_entry &e : map)
	{
		const size_t at = b.size();
		b.resize(at + 16);
		put64(b, at, e.offset);
		put32(b, at + 8, e.crc);
		// The 24-bit length is split: the low 16 bits come first, high byte leading, and the top 8
		// bits follow. A length of 0x012345 is stored as 23 45 01.
		b[at + 12] = uint8_t(e.length >> 8);
		b[at + 13] = uint8_t(e.length);
		b[at + 14] = uint8_t(e.length >> 16);
		b[at + 15] = e.flags;
	}
	// The marker is 16 bytes with its final zero, the size of one map entry; dropping even that
	// zero makes the image invalid, as the damaged-file test checks.
	b.insert(b.end(), { 'E','n','d','O','f','L','i','s','t','C','o','o','k','i','e', 0 });
	return b;
}

// Appends a metadata entry to an image in memory and returns its offset; the
// links are the caller's (the header's metadata offset is at 36, an entry's
// next offset 8 bytes into it).
uint64_t add_metadata(bytes &image, uint32_t tag, const bytes &data, uint64_t next, uint8_t flags = 0)
{
	const uint64_t at = image.size();
	image.resize(at + 16);
	put32(image, at, tag);
	put32(image, at + 4, uint32_t(data.size()));
	// The flags share a word with the length and replace its top byte, so this must come after the
	// length is written, and the data must be shorter than 16 MiB.
	image[at + 4] = flags;
	put64(image, at + 8, next);
	image.insert(image.end(), data.begin(), data.end());
	return at;
}

// A version 4 image whose hunk 0 is stored and every later hunk a copy of
// the one before it.
bytes copy_chain_image(uint32_t hunks, const bytes &first, uint32_t flags = 0)
{
	const uint32_t hunkbytes = uint32_t(first.size());
	// The stored hunk lies right behind the end marker: for 8 hunks at 108 + 128 + 16 = 252. The
	// low four bits of the flags byte are the entry type, here 2 for stored data; bit 0x10 goes
	// with the CRC field being left at zero.
	std::vector<v4_entry> map = { { 108 + 16 * uint64_t(hunks) + 16, 0, hunkbytes, 0x12 } };
	// For type 4 the offset field holds a hunk number, not a file position, so reading the last
	// hunk means following hunks - 1 links back to hunk 0.
	for (uint32_t i = 1; i < hunks; i++)
		map.push_back({ i - 1, 0, 0, 0x14 });
	bytes image = make_v4(hunkbytes, map, CHDCOMPRESSION_NONE, flags);
	image.insert(image.end(), first.begin(), first.end());
	return image;
}

// A version 1 image: hunks of 512-byte sectors, 8-byte map entries.
bytes make_v1(uint32_t hunksize, uint32_t cyls, uint32_t heads, uint32_t secs, const std::vector<bytes> &hunks)
{
	// The hunk size is given in sectors, so 8 means 8 * 512 = 4096 bytes. The geometry is stored
	// separately from the hunk count, and the two need not agree.
	bytes b(76, 0);
	std::memcpy(b.data(), "VComprHD", 8);
	put32(b, 8, 76);
	put32(b, 12, 1);
	put32(b, 20, CHDCOMPRESSION_ZLIB);
	put32(b, 24, hunksize);
	put32(b, 28, uint32_t(hunks.size()));
	put32(b, 32, cyls);
	put32(b, 36, heads);
	put32(b, 40, secs);
	// First byte after header, map and the 8-byte end marker: with two hunks 76 + 16 + 8 = 100. A
	// first hunk of 4096 bytes then puts the second at 4196.
	uint64_t offset = 76 + 8 * hunks.size() + 8;
	for (const bytes &h : hunks)
	{
		const size_t at = b.size();
		b.resize(at + 8);
		// The length takes the top 20 bits and the offset the low 44. There is no type byte; a
		// hunk whose length equals the full hunk size is taken as stored data.
		put64(b, at, (uint64_t(h.size()) << 44) | offset);
		offset += h.size();
	}
	b.insert(b.end(), { 'E','n','d','O','f','L','i','s' });
	for (const bytes &h : hunks)
		b.insert(b.end(), h.begin(), h.end());
	return b;
}

// Opens an in-memory image; the bytes must outlive the handle.
chd_error open_ram(const bytes &image, chd_file **chd, int mode = CHD_OPEN_READ, corefile **fileout = nullptr)
{
	corefile *file = nullptr;
	if (corefile_open_ram(image.data(), uint32_t(image.size()), FOPEN_READ, &file) != FILERR_NONE)
		return CHDERR_FILE_NOT_FOUND;
	// A failed open leaves the file with the caller, so it is closed below. After success
	// chd_close does not close it either: callers take it from fileout, or from chd_core_file
	// before closing the handle.
	const chd_error err = chd_open_file(file, mode, nullptr, chd);
	if (err != CHDERR_NONE || fileout == nullptr)
	{
		if (err != CHDERR_NONE)
			corefile_close(file);
	}
	if (fileout != nullptr)
		*fileout = (err == CHDERR_NONE) ? file : nullptr;
	return err;
}

// Closes the handle and then the file beneath it, also when an ASSERT leaves the test early.
// Declare the image bytes before this object, so that they are destroyed after it.
struct ram_image
{
	corefile *file = nullptr;
	chd_file *chd = nullptr;
	chd_error open(const bytes &image) { return open_ram(image, &chd, CHD_OPEN_READ, &file); }
	~ram_image() { chd_close(chd); corefile_close(file); }
};

// Flags are the last byte of a 16-byte version 4 entry: for hunk 1 at 108 + 16 + 15 = 139. Mask
// with 0x0f to get the type.
uint8_t map_flags(const bytes &file, uint32_t hunk) { return file[108 + 16 * hunk + 15]; }
// Returns the raw big-endian field. Its meaning depends on the entry type: a file position for
// stored or compressed data, a hunk number for copies and parent references.
uint64_t map_offset(const bytes &file, uint32_t hunk)
{
	uint64_t v = 0;
	for (int i = 0; i < 8; i++)
		v = (v << 8) | file[108 + 16 * hunk + i];
	return v;
}

// A temp image file removed at the end of the test.
struct temp_image
{
	std::string path;
	// Removes what an earlier aborted run with the same process id may have left, so a test starts
	// without the file.
	explicit temp_image(const char *name) : path(temp_path(name)) { std::remove(path.c_str()); }
	~temp_image() { std::remove(path.c_str()); }
	const char *c_str() const { return path.c_str(); }
};

bytes random_bytes(size_t n, uint32_t seed)
{
	// The standard fixes the output of mt19937 for a given seed, so the data is the same on each
	// run and platform.
	std::mt19937 rng(seed);
	bytes b(n);
	for (uint8_t &x : b)
		x = uint8_t(rng());
	return b;
}

bytes text_bytes(size_t n, uint32_t seed)
{
	static const char words[] = "hunk map sector track frame cylinder head ";
	std::mt19937 rng(seed);
	bytes b(n);
	// Walks through the 42 characters of the word list but jumps ahead by 0 to 2 places at random.
	// The text therefore compresses well while different seeds still give different hunks.
	for (size_t i = 0; i < n; i++)
		b[i] = uint8_t(words[(i + rng() % 3) % (sizeof(words) - 1)]);
	return b;
}

} // anonymous namespace

TEST(Chd, ErrorTextsAndCodecNames)
{
	EXPECT_STREQ(chd_error_string(CHDERR_NONE), "no error");
	EXPECT_STREQ(chd_error_string(CHDERR_HUNK_OUT_OF_RANGE), "hunk out of range");
	EXPECT_STREQ(chd_error_string(CHDERR_UNSUPPORTED_FORMAT), "unsupported format");
	// A code that has no text, like a codec number past the last one below, yields a fallback
	// string instead of null.
	EXPECT_STREQ(chd_error_string(chd_error(28)), "undocumented error");
	EXPECT_STREQ(chd_codec_name(0), "none");
	EXPECT_STREQ(chd_codec_name(2), "zlib+");
	EXPECT_STREQ(chd_codec_name(3), "A/V");
	EXPECT_STREQ(chd_codec_name(4), "Unknown");
}

TEST(Chd, DamagedFilesGiveTheirErrors)
{
	// Two entries with no hunk data behind them: type 3 keeps its content in the entry itself, so
	// these 156 bytes are a complete image.
	const bytes good = make_v4(16, { { 0, 0, 0, 0x13 }, { 0, 0, 0, 0x13 } });
	// Rows holding a plain copy of the good image are damaged further down. The others are wrong
	// as built: 100 bytes cannot hold the 108-byte header, 120 bytes leave 12 of the 32 map bytes,
	// and the entry at offset 200 points past an image of 108 + 16 + 16 = 140 bytes.
	struct { const char *what; bytes image; chd_error expected; } cases[] =
	{
		{ "short file", bytes(good.begin(), good.begin() + 100), CHDERR_READ_ERROR },
		{ "wrong magic", good, CHDERR_INVALID_DATA },
		{ "version 5", good, CHDERR_UNSUPPORTED_VERSION },
		{ "v4 with length 120", good, CHDERR_INVALID_DATA },
		{ "undefined flag", good, CHDERR_INVALID_PARAMETER },
		{ "compression 4", good, CHDERR_INVALID_PARAMETER },
		{ "hunk bytes 0", good, CHDERR_INVALID_PARAMETER },
		{ "parent flag without parent", good, CHDERR_REQUIRES_PARENT },
		{ "no end marker", bytes(good.begin(), good.end() - 1), CHDERR_INVALID_FILE },
		{ "map cut short", bytes(good.begin(), good.begin() + 120), CHDERR_READ_ERROR },
		{ "hunk beyond the end", make_v4(16, { { 200, 0, 16, 0x02 } }), CHDERR_INVALID_FILE },
		{ "huge map on a tiny file", good, CHDERR_READ_ERROR },
		{ "metadata entry naming itself as the next", good, CHDERR_INVALID_METADATA },
		{ "metadata entry naming an earlier one as the next", good, CHDERR_INVALID_METADATA },
	};
	// The indexes from here on are positions in the table above, so a row inserted there shifts
	// them.
	cases[1].image[0] = 'X';
	put32(cases[2].image, 12, 5);
	put32(cases[3].image, 8, 120);
	put32(cases[4].image, 16, 4);
	put32(cases[5].image, 20, 4);
	put32(cases[6].image, 44, 0);
	put32(cases[7].image, 16, 1);
	cases[7].image[68] = 1;   // parent SHA-1
	// The map would need about 32 GiB, so the count in the header must not be believed ahead of
	// what the file can supply.
	put32(cases[11].image, 24, 0x7fffffff);
	{
		bytes &self = cases[12].image;
		const uint64_t first = add_metadata(self, 0x41414141, { 'a' }, 0);
		// The entry's own offset is known only once it has been appended, so the link is written
		// afterwards.
		put64(self, first + 8, first);
		put64(self, 36, first);
		bytes &back = cases[13].image;
		const uint64_t one = add_metadata(back, 0x41414141, { 'a' }, 0);
		const uint64_t two = add_metadata(back, 0x42424242, { 'b' }, 0);
		const uint64_t three = add_metadata(back, 0x43434343, { 'c' }, two);
		// The entries lie at 156, 173 and 190, each 16 bytes plus one of data. The chain runs 156,
		// 173, 190 and back to 173, so the loop leaves out the head, and comparing links with the
		// first entry alone would not find it.
		put64(back, one + 8, two);
		put64(back, two + 8, three);
		put64(back, 36, one);
	}

	for (auto &c : cases)
	{
		// A non-null dummy, so the null check below proves that a failed open clears the handle.
		chd_file *chd = reinterpret_cast<chd_file *>(1);
		EXPECT_EQ(open_ram(c.image, &chd), c.expected) << c.what;
		EXPECT_EQ(chd, nullptr) << c.what;
	}

	chd_file *chd = nullptr;
	EXPECT_EQ(chd_open_file(nullptr, CHD_OPEN_READ, nullptr, &chd), CHDERR_INVALID_PARAMETER);
	EXPECT_EQ(chd_open(temp_path("absent.chd").c_str(), CHD_OPEN_READ, nullptr, &chd), CHDERR_FILE_NOT_FOUND);
	// The mode is judged before the path: the same absent file gave a different error one line
	// earlier.
	EXPECT_EQ(chd_open(temp_path("absent.chd").c_str(), 3, nullptr, &chd), CHDERR_INVALID_PARAMETER);
}

TEST(Chd, CookieGuardsTheHandle)
{
	uint8_t buffer[16];
	// Zero bytes that carry no valid cookie, aligned so that the cookie can be read as a word.
	// Calls have to refuse the pointer before using any other field, since nothing behind it is a
	// real handle.
	alignas(8) uint8_t junk[64] = {};
	chd_file *fake = reinterpret_cast<chd_file *>(junk);
	EXPECT_EQ(chd_read(nullptr, 0, buffer), CHDERR_INVALID_PARAMETER);
	EXPECT_EQ(chd_read(fake, 0, buffer), CHDERR_INVALID_PARAMETER);
	EXPECT_EQ(chd_write(fake, 0, buffer), CHDERR_INVALID_PARAMETER);
	EXPECT_EQ(chd_read_async(fake, 0, buffer), CHDERR_INVALID_PARAMETER);
	EXPECT_EQ(chd_async_complete(fake), CHDERR_INVALID_PARAMETER);
	EXPECT_EQ(chd_get_header(fake), nullptr);
	chd_close(fake);   // ignored

	const bytes image = make_v4(16, { { 0, 0, 0, 0x13 } });
	corefile *file = nullptr;
	ASSERT_EQ(corefile_open_ram(image.data(), uint32_t(image.size()), FOPEN_READ, &file), FILERR_NONE);
	chd_file *chd = nullptr;
	// A bad parent is refused as well, and the corefile stays the caller's to close.
	EXPECT_EQ(chd_open_file(file, CHD_OPEN_READ, fake, &chd), CHDERR_INVALID_PARAMETER);
	corefile_close(file);
}

TEST(Chd, HunkEntryTypesRead)
{
	// hunk 0 mini 01..08; 1 never written; 2 raw; 3 copy of 2; 4 zlib; 5 cycle with 6;
	// 7 parent hunk without parent; 8 compressed length above a hunk; 9 damaged deflate data
	bytes raw(16);
	// Alternating a0 a1, a pattern that hunk 9 below also relies on to be invalid as deflate data.
	for (int i = 0; i < 16; i++)
		raw[i] = uint8_t(0xa0 + (i & 1));
	const bytes packed = deflate_raw(raw);
	// First byte behind ten entries and the end marker, 108 + 160 + 16 = 284. The raw hunk sits
	// there and the packed one at 300; adding an entry to the map moves both, which this formula
	// must follow.
	const uint32_t data = 108 + 16 * 10 + 16;
	bytes image = make_v4(16, {
		{ 0x0102030405060708ULL, 0, 0, 0x03 },
		{ 0, 0, 0, 0x00 },
		{ data, 0, 16, 0x02 },
		{ 2, 0, 0, 0x04 },
		{ data + 16, 0, uint32_t(packed.size()), 0x01 },
		{ 6, 0, 0, 0x04 },
		{ 5, 0, 0, 0x04 },
		{ 0, 0, 0, 0x05 },
		{ data, 0, 40, 0x01 },
		{ data, 0, 16, 0x01 },
	}, CHDCOMPRESSION_ZLIB);
	image.insert(image.end(), raw.begin(), raw.end());
	image.insert(image.end(), packed.begin(), packed.end());
	// Hunk 8 claims 40 bytes from 284, up to 324. The padding keeps that range inside the file, so
	// the image opens and the error comes from reading the hunk, not from the extent check.
	image.resize(image.size() + 64, 0xee);

	ram_image img;
	ASSERT_EQ(img.open(image), CHDERR_NONE);
	const chd_header *header = chd_get_header(img.chd);
	EXPECT_EQ(header->hunkbytes, 16u);
	EXPECT_EQ(header->totalhunks, 10u);

	uint8_t buf[16];
	ASSERT_EQ(chd_read(img.chd, 0, buf), CHDERR_NONE);
	// The entry's offset field is the content: its eight bytes, high byte first, are repeated to
	// fill the hunk.
	const uint8_t mini[16] = { 1,2,3,4,5,6,7,8,1,2,3,4,5,6,7,8 };
	EXPECT_EQ(0, std::memcmp(buf, mini, 16));

	// For a type 0 entry the read succeeds and leaves the buffer as it was, so a caller must not
	// count on zeros; the 0x5a filling makes that visible.
	std::memset(buf, 0x5a, sizeof(buf));
	ASSERT_EQ(chd_read(img.chd, 1, buf), CHDERR_NONE);
	EXPECT_EQ(buf[0], 0x5a);
	EXPECT_EQ(buf[15], 0x5a);

	// Three routes to the same 16 bytes: read directly, through the link to hunk 2, and inflated.
	// Clearing the buffer each time keeps an earlier result from passing for a new one.
	for (uint32_t hunk : { 2u, 3u, 4u })
	{
		std::memset(buf, 0, sizeof(buf));
		ASSERT_EQ(chd_read(img.chd, hunk, buf), CHDERR_NONE) << hunk;
		EXPECT_EQ(0, std::memcmp(buf, raw.data(), 16)) << hunk;
	}

	// Hunks 5 and 6 copy each other, so following the links must end in an error and not run for
	// ever.
	EXPECT_NE(chd_read(img.chd, 5, buf), CHDERR_NONE);
	EXPECT_EQ(chd_read(img.chd, 7, buf), CHDERR_REQUIRES_PARENT);
	EXPECT_NE(chd_read(img.chd, 8, buf), CHDERR_NONE);
	// Inflate takes a0 as the start of a stored block. The length field is then a1 a0 and its
	// check field a1 a0 too, but the check must be the complement, so the data is rejected.
	EXPECT_EQ(chd_read(img.chd, 9, buf), CHDERR_DECOMPRESSION_ERROR);
	EXPECT_EQ(chd_read(img.chd, 10, buf), CHDERR_HUNK_OUT_OF_RANGE);
}

TEST(Chd, VersionOneImage)
{
	bytes hunk0(4096);
	for (size_t i = 0; i < hunk0.size(); i++)
		hunk0[i] = uint8_t(i * 7);
	// A run of one value deflates to far less than 4096 bytes, so hunk 1 takes the compressed path
	// while hunk 0 has full length and is read as it stands.
	const bytes hunk1 = deflate_raw(bytes(4096, 0x42));
	const bytes image = make_v1(8, 10, 4, 32, { hunk0, hunk1 });

	ram_image img;
	ASSERT_EQ(img.open(image), CHDERR_NONE);
	const chd_header *header = chd_get_header(img.chd);
	EXPECT_EQ(header->version, 1u);
	EXPECT_EQ(header->hunkbytes, 4096u);
	// The size follows from the geometry, 1280 sectors or 655360 bytes, and not from the two hunks
	// in the map, which cover 8192.
	EXPECT_EQ(header->logicalbytes, 10ull * 4 * 32 * 512);
	EXPECT_EQ(header->metaoffset, 0u);

	bytes buf(4096);
	ASSERT_EQ(chd_read(img.chd, 0, buf.data()), CHDERR_NONE);
	EXPECT_EQ(buf, hunk0);
	ASSERT_EQ(chd_read(img.chd, 1, buf.data()), CHDERR_NONE);
	EXPECT_EQ(buf, bytes(4096, 0x42));

	char text[64] = {};
	uint32_t length = 0, tag = 0;
	// With a metadata offset of 0 there is no chain to search; the text is made from the geometry
	// in the header. It behaves as a single entry, so index 1 is not found, and it cannot be
	// replaced.
	ASSERT_EQ(chd_get_metadata(img.chd, HARD_DISK_METADATA_TAG, 0, text, sizeof(text), &length, &tag, nullptr), CHDERR_NONE);
	EXPECT_STREQ(text, "CYLS:10,HEADS:4,SECS:32,BPS:512");
	// The reported length counts the terminator: 31 characters plus 1.
	EXPECT_EQ(length, std::strlen(text) + 1);
	EXPECT_EQ(tag, HARD_DISK_METADATA_TAG);
	EXPECT_EQ(chd_get_metadata(img.chd, HARD_DISK_METADATA_TAG, 1, text, sizeof(text), nullptr, nullptr, nullptr), CHDERR_METADATA_NOT_FOUND);
	EXPECT_EQ(chd_set_metadata(img.chd, HARD_DISK_METADATA_TAG, 0, "x", 2, 0), CHDERR_NOT_SUPPORTED);
}

TEST(Chd, ReadWriteModeNeedsAWriteableVersionFour)
{
	// make_v4 leaves the flags at 0, so the writeable flag is not set and opening for writing is
	// refused.
	bytes v4 = make_v4(16, { { 0, 0, 0, 0x13 } });
	chd_file *chd = nullptr;
	EXPECT_EQ(open_ram(v4, &chd, CHD_OPEN_READWRITE), CHDERR_FILE_NOT_WRITEABLE);

	// version 3: 120-byte header, hunk bytes at 76
	bytes v3(120, 0);
	std::memcpy(v3.data(), "VComprHD", 8);
	put32(v3, 8, 120);
	put32(v3, 12, 3);
	// With the writeable flag set, the version is what remains to refuse read-write mode.
	put32(v3, 16, CHDFLAGS_IS_WRITEABLE);
	put32(v3, 24, 1);
	put64(v3, 28, 16);
	put32(v3, 76, 16);
	// Map entries and end marker have the same form in both versions. The entry holds its content
	// in itself and names no file position, so moving it 12 bytes further on does no harm.
	v3.insert(v3.end(), v4.begin() + 108, v4.end());
	EXPECT_EQ(open_ram(v3, &chd, CHD_OPEN_READWRITE), CHDERR_UNSUPPORTED_VERSION);
	ASSERT_EQ(open_ram(v3, &chd, CHD_OPEN_READ), CHDERR_NONE);
	EXPECT_EQ(chd_get_header(chd)->version, 3u);
	// Fetched while the handle is still valid; closing the handle does not close a file that the
	// caller opened.
	corefile *file = chd_core_file(chd);
	chd_close(chd);
	corefile_close(file);
}

TEST(Chd, CreateRejectsBadArguments)
{
	temp_image t("bad.chd");
	// Without a parent both sizes must be given. With one they are taken from the parent, so zeros
	// are accepted there, as the long-chain test shows.
	EXPECT_EQ(chd_create(t.c_str(), 0, 4096, CHDCOMPRESSION_NONE, nullptr), CHDERR_INVALID_PARAMETER);
	EXPECT_EQ(chd_create(t.c_str(), 4096, 0, CHDCOMPRESSION_NONE, nullptr), CHDERR_INVALID_PARAMETER);
	EXPECT_EQ(chd_create(t.c_str(), 4096, 4096, 4, nullptr), CHDERR_INVALID_PARAMETER);
	// 0x1000000 is the first hunk size that no longer fits the 24-bit length of a map entry.
	EXPECT_EQ(chd_create(t.c_str(), 4096, 0x1000000, CHDCOMPRESSION_NONE, nullptr), CHDERR_INVALID_PARAMETER);
	EXPECT_EQ(chd_create_file(nullptr, 4096, 4096, CHDCOMPRESSION_NONE, nullptr), CHDERR_INVALID_PARAMETER);
}

// Writes 9.5 hunks of mixed data through a compression pass, then checks the
// stored forms, the read-back data and the digests against ordinary tools.
class ChdCodecPass : public ::testing::TestWithParam<uint32_t> {};

TEST_P(ChdCodecPass, CompressVerifyAndReadBack)
{
	const uint32_t compression = GetParam();
	const uint32_t hunkbytes = 4096, hunks = 10;
	// 9 * 4096 + 2048 = 38912 bytes, which rounds up to 10 hunks and leaves the last one half
	// used.
	const uint64_t logical = hunkbytes * 9 + hunkbytes / 2;
	temp_image t("pass.chd");

	ASSERT_EQ(chd_create(t.c_str(), logical, hunkbytes, compression, nullptr), CHDERR_NONE);
	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
	EXPECT_EQ(chd_get_header(chd)->totalhunks, hunks);

	// a fresh image reads as zeros
	bytes buf(hunkbytes, 0xff);
	ASSERT_EQ(chd_read(chd, 9, buf.data()), CHDERR_NONE);
	EXPECT_EQ(buf, bytes(hunkbytes, 0));

	// 0 text, 1 random, 2 pattern, 3 copy of 0, 4-9 text; the last half hunk beyond the logical size
	std::vector<bytes> data;
	for (uint32_t i = 0; i < hunks; i++)
		data.push_back(text_bytes(hunkbytes, i));
	data[1] = random_bytes(hunkbytes, 99);
	// Eight bytes repeated over the whole hunk are what a type 3 entry can hold without any data
	// in the file.
	for (uint32_t i = 0; i < hunkbytes; i++)
		data[2][i] = uint8_t("ABCDEFGH"[i % 8]);
	data[3] = data[0];

	// Set before the pass with the checksum flag, so the entry enters the overall SHA-1 but not
	// the raw one. The length of 5 includes the terminator.
	ASSERT_EQ(chd_set_metadata(chd, 0x54455354, 0, "meta", 5, CHD_MDFLAGS_CHECKSUM), CHDERR_NONE);
	ASSERT_EQ(chd_compress_begin(chd), CHDERR_NONE);
	double ratio = 0;
	// No hunk number is passed: the pass keeps its own position, so data must be handed over in
	// order, once per hunk.
	for (uint32_t i = 0; i < hunks; i++)
		ASSERT_EQ(chd_compress_hunk(chd, data[i].data(), &ratio), CHDERR_NONE) << i;
	if (compression != CHDCOMPRESSION_NONE)
	{
		EXPECT_GT(ratio, 0.0);
	}
	ASSERT_EQ(chd_compress_finish(chd, 0), CHDERR_NONE);
	// Copied by value, because the pointer belongs to the handle that is closed next.
	const chd_header header = *chd_get_header(chd);
	chd_close(chd);

	const bytes file = read_file(t.path);
	for (uint32_t i = 0; i < hunks; i++)
	{
		// Types as found in the file: 1 compressed, 2 stored, 3 eight-byte pattern, 4 copy of
		// another hunk in this image. Patterns and copies are expected from zlib+ but not from
		// plain zlib, which compresses hunks 2 and 3 like the rest.
		const uint8_t type = map_flags(file, i) & 0x0f;
		if (compression == CHDCOMPRESSION_NONE)
			EXPECT_EQ(type, 2) << i;
		else if (i == 1)
			EXPECT_EQ(type, 2) << "random data is stored uncompressed";
		else if (compression == CHDCOMPRESSION_ZLIB)
			EXPECT_EQ(type, 1) << i;
		else if (i == 2)
			EXPECT_EQ(type, 3) << "pattern";
		else if (i == 3)
		{
			EXPECT_EQ(type, 4) << "copy";
			EXPECT_EQ(map_offset(file, i), 0u);
		}
	}

	// compressed images become read-only; "none" stays writeable unless asked
	EXPECT_EQ((header.flags & CHDFLAGS_IS_WRITEABLE) != 0, compression == CHDCOMPRESSION_NONE);
	if (compression == CHDCOMPRESSION_NONE)
	{
		// Verification refuses a writeable image, so the flag is cleared in the closed file first.
		// The change is made on a copy; the digests in header are still needed below.
		chd_header h = header;
		h.flags &= ~CHDFLAGS_IS_WRITEABLE;
		ASSERT_EQ(chd_set_header(t.c_str(), &h), CHDERR_NONE);
	}

	bytes logicaldata;
	for (const bytes &d : data)
		logicaldata.insert(logicaldata.end(), d.begin(), d.end());
	// Drops the 2048 bytes past the logical size: the digests cover 38912 bytes, not the full
	// 40960 held in the ten hunks.
	logicaldata.resize(logical);
	EXPECT_EQ(hex(header.rawsha1, 20), tool_digest("sha1sum", logicaldata));
	EXPECT_EQ(hex(header.md5, 16), tool_digest("md5sum", logicaldata));

	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READ, nullptr, &chd), CHDERR_NONE);
	for (uint32_t i = 0; i < hunks; i++)
	{
		ASSERT_EQ(chd_read(chd, i, buf.data()), CHDERR_NONE) << i;
		// Compares whole hunks, so the half of hunk 9 beyond the logical size must come back too,
		// though no digest covers it.
		EXPECT_EQ(buf, data[i]) << i;
	}

	chd_verify_result result;
	// Verification mirrors the compression pass: begin, one call per hunk in order, then finish,
	// which hands over the digests worked out on the way.
	ASSERT_EQ(chd_verify_begin(chd), CHDERR_NONE);
	for (uint32_t i = 0; i < hunks; i++)
		ASSERT_EQ(chd_verify_hunk(chd), CHDERR_NONE) << i;
	ASSERT_EQ(chd_verify_finish(chd, &result), CHDERR_NONE);
	EXPECT_EQ(0, std::memcmp(result.rawsha1, header.rawsha1, 20));
	EXPECT_EQ(0, std::memcmp(result.md5, header.md5, 16));
	EXPECT_EQ(0, std::memcmp(result.sha1, header.sha1, 20));
	EXPECT_NE(0, std::memcmp(result.sha1, result.rawsha1, 20)) << "checksummed metadata is part of the SHA-1";
	chd_close(chd);
}

INSTANTIATE_TEST_SUITE_P(Codecs, ChdCodecPass, ::testing::Values(CHDCOMPRESSION_NONE, CHDCOMPRESSION_ZLIB, CHDCOMPRESSION_ZLIB_PLUS));

TEST(Chd, PassStatesAndVerifyFailures)
{
	temp_image t("states.chd");
	ASSERT_EQ(chd_create(t.c_str(), 3 * 512, 512, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);

	const bytes data = text_bytes(512, 5);
	// Hunk and finish calls are valid between begin and finish alone; here no pass has begun.
	EXPECT_EQ(chd_compress_hunk(chd, data.data(), nullptr), CHDERR_INVALID_STATE);
	EXPECT_EQ(chd_compress_finish(chd, 1), CHDERR_INVALID_STATE);
	// The image is still writeable, which rules out verification until the pass below ends with
	// read-only asked for.
	EXPECT_EQ(chd_verify_begin(chd), CHDERR_CANT_VERIFY);
	EXPECT_EQ(chd_verify_hunk(chd), CHDERR_INVALID_STATE);

	ASSERT_EQ(chd_compress_begin(chd), CHDERR_NONE);
	for (int i = 0; i < 3; i++)
		ASSERT_EQ(chd_compress_hunk(chd, data.data(), nullptr), CHDERR_NONE);
	// The image has three hunks, so the pass has no place for a fourth. The refusal does not spoil
	// the pass, which still finishes.
	EXPECT_EQ(chd_compress_hunk(chd, data.data(), nullptr), CHDERR_HUNK_OUT_OF_RANGE);
	ASSERT_EQ(chd_compress_finish(chd, 1), CHDERR_NONE);
	// The second argument of 1 to finish asks for read-only, which clears the flag even for the
	// "none" codec.
	EXPECT_EQ(chd_get_header(chd)->flags & CHDFLAGS_IS_WRITEABLE, 0u);

	chd_verify_result result;
	ASSERT_EQ(chd_verify_begin(chd), CHDERR_NONE);
	ASSERT_EQ(chd_verify_hunk(chd), CHDERR_NONE);
	// One of three hunks was checked, so no final digest can be given.
	EXPECT_EQ(chd_verify_finish(chd, &result), CHDERR_VERIFY_INCOMPLETE);
	chd_close(chd);

	// a damaged stored hunk fails its CRC
	bytes file = read_file(t.path);
	// Without compression the bytes lie in the file as they are, so flipping one breaks no decoder
	// and the CRC has to notice it. Equal hunks are not shared by this codec, so hunk 0 keeps its
	// own intact data.
	file[map_offset(file, 1) + 10] ^= 0xff;
	write_file(t.path, file);
	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READ, nullptr, &chd), CHDERR_NONE);
	ASSERT_EQ(chd_verify_begin(chd), CHDERR_NONE);
	// Successive calls move on by one hunk: hunk 0 passes and hunk 1 reports the damage.
	EXPECT_EQ(chd_verify_hunk(chd), CHDERR_NONE);
	EXPECT_EQ(chd_verify_hunk(chd), CHDERR_DECOMPRESSION_ERROR);
	chd_close(chd);
}

TEST(Chd, RewritingReusesOrAppends)
{
	temp_image t("rewrite.chd");
	const uint32_t hunkbytes = 4096;
	ASSERT_EQ(chd_create(t.c_str(), 2 * hunkbytes, hunkbytes, CHDCOMPRESSION_ZLIB, nullptr), CHDERR_NONE);
	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);

	const bytes wordy = text_bytes(hunkbytes, 1);
	const bytes flat(hunkbytes, 0x11);
	const bytes noise = random_bytes(hunkbytes, 2);
	bytes buf(hunkbytes);

	ASSERT_EQ(chd_write(chd, 0, wordy.data()), CHDERR_NONE);
	ASSERT_EQ(chd_write(chd, 1, wordy.data()), CHDERR_NONE);
	// The end of the file before rewriting; data that needs a new place is expected at exactly
	// this offset.
	const uint64_t size = corefile_size(chd_core_file(chd));
	// Read from disk while the handle is still open, so the check depends on map changes reaching
	// the file as part of chd_write.
	const uint64_t first = map_offset(read_file(t.path), 0);

	// shorter data goes to the old place
	ASSERT_EQ(chd_write(chd, 0, flat.data()), CHDERR_NONE);
	// A hunk of one repeated value deflates to a few bytes and fits the space of the old data, so
	// neither the file size nor the entry's offset changes.
	EXPECT_EQ(corefile_size(chd_core_file(chd)), size);
	EXPECT_EQ(map_offset(read_file(t.path), 0), first);
	EXPECT_EQ(map_flags(read_file(t.path), 1) & 0x0f, 1) << "plain zlib makes no copies";

	// longer data is appended
	ASSERT_EQ(chd_write(chd, 0, noise.data()), CHDERR_NONE);
	// Random data does not shrink and needs about the full 4096 bytes, more than the old space
	// holds. Writing it there would run into hunk 1, whose content is checked below.
	EXPECT_EQ(map_offset(read_file(t.path), 0), size);
	ASSERT_EQ(chd_read(chd, 0, buf.data()), CHDERR_NONE);
	EXPECT_EQ(buf, noise);
	ASSERT_EQ(chd_read(chd, 1, buf.data()), CHDERR_NONE);
	EXPECT_EQ(buf, wordy);
	chd_close(chd);
}

TEST(Chd, DifferenceImageReadsAsItsParent)
{
	temp_image tp("parent.chd"), tc("child.chd"), tx("stranger.chd");
	const uint32_t hunkbytes = 2048, hunks = 6;
	std::vector<bytes> data;
	for (uint32_t i = 0; i < hunks; i++)
		data.push_back(text_bytes(hunkbytes, 10 + i));

	ASSERT_EQ(chd_create(tp.c_str(), uint64_t(hunks) * hunkbytes, hunkbytes, CHDCOMPRESSION_ZLIB, nullptr), CHDERR_NONE);
	chd_file *parent = nullptr;
	ASSERT_EQ(chd_open(tp.c_str(), CHD_OPEN_READWRITE, nullptr, &parent), CHDERR_NONE);
	ASSERT_EQ(chd_set_metadata(parent, HARD_DISK_METADATA_TAG, 0, "CYLS:6,HEADS:1,SECS:4,BPS:512", 30, CHD_MDFLAGS_CHECKSUM), CHDERR_NONE);
	ASSERT_EQ(chd_compress_begin(parent), CHDERR_NONE);
	for (const bytes &d : data)
		ASSERT_EQ(chd_compress_hunk(parent, d.data(), nullptr), CHDERR_NONE);
	ASSERT_EQ(chd_compress_finish(parent, 1), CHDERR_NONE);
	chd_close(parent);
	// Reopened for reading after the pass has stored the checksums by which a child recognises its
	// parent.
	ASSERT_EQ(chd_open(tp.c_str(), CHD_OPEN_READ, nullptr, &parent), CHDERR_NONE);

	// the asked sizes are ignored
	ASSERT_EQ(chd_create(tc.c_str(), 12345, 512, CHDCOMPRESSION_ZLIB_PLUS, parent), CHDERR_NONE);
	chd_file *child = nullptr;
	EXPECT_EQ(chd_open(tc.c_str(), CHD_OPEN_READ, nullptr, &child), CHDERR_REQUIRES_PARENT);
	ASSERT_EQ(chd_open(tc.c_str(), CHD_OPEN_READWRITE, parent, &child), CHDERR_NONE);
	const chd_header *header = chd_get_header(child);
	// Hunk size and count come from the parent, 2048 bytes and 6 hunks, and not from the 12345 and
	// 512 passed in.
	EXPECT_EQ(header->hunkbytes, hunkbytes);
	EXPECT_EQ(header->totalhunks, hunks);
	EXPECT_EQ(header->flags, CHDFLAGS_HAS_PARENT | CHDFLAGS_IS_WRITEABLE);

	char text[64] = {};
	// The entry was set on the parent; creating the child copied it over.
	ASSERT_EQ(chd_get_metadata(child, HARD_DISK_METADATA_TAG, 0, text, sizeof(text), nullptr, nullptr, nullptr), CHDERR_NONE);
	EXPECT_STREQ(text, "CYLS:6,HEADS:1,SECS:4,BPS:512");

	bytes buf(hunkbytes);
	for (uint32_t i = 0; i < hunks; i++)
	{
		// Nothing has been written to the child yet, so these reads are answered from the parent.
		ASSERT_EQ(chd_read(child, i, buf.data()), CHDERR_NONE);
		EXPECT_EQ(buf, data[i]) << i;
	}

	// written hunks read back; parent data written again becomes a parent reference
	const bytes changed = text_bytes(hunkbytes, 77);
	ASSERT_EQ(chd_write(child, 2, changed.data()), CHDERR_NONE);
	// Hunk 3 receives what the parent holds in hunk 4. The match is found by content, so the
	// reference may point to a different hunk number.
	ASSERT_EQ(chd_write(child, 3, data[4].data()), CHDERR_NONE);
	ASSERT_EQ(chd_read(child, 2, buf.data()), CHDERR_NONE);
	EXPECT_EQ(buf, changed);
	ASSERT_EQ(chd_read(child, 3, buf.data()), CHDERR_NONE);
	EXPECT_EQ(buf, data[4]);
	// Writing to the child leaves the parent's hunk as it was.
	ASSERT_EQ(chd_read(parent, 2, buf.data()), CHDERR_NONE);
	EXPECT_EQ(buf, data[2]);
	const bytes file = read_file(tc.path);
	// Type 5 refers to the parent and its offset field is a parent hunk number, here 4, so no data
	// is stored for this hunk.
	EXPECT_EQ(map_flags(file, 3), 0x05);
	EXPECT_EQ(map_offset(file, 3), 4u);
	// The child reads through its parent, so it is closed first.
	chd_close(child);

	// a parent with other checksums is refused
	ASSERT_EQ(chd_create(tx.c_str(), uint64_t(hunks) * hunkbytes, hunkbytes, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
	chd_file *stranger = nullptr;
	ASSERT_EQ(chd_open(tx.c_str(), CHD_OPEN_READWRITE, nullptr, &stranger), CHDERR_NONE);
	// The stranger has the same sizes as the real parent but other content, so the checksums are
	// what tells them apart. Finishing after one of six hunks is accepted here.
	ASSERT_EQ(chd_compress_begin(stranger), CHDERR_NONE);
	ASSERT_EQ(chd_compress_hunk(stranger, changed.data(), nullptr), CHDERR_NONE);
	ASSERT_EQ(chd_compress_finish(stranger, 1), CHDERR_NONE);
	EXPECT_EQ(chd_open(tc.c_str(), CHD_OPEN_READ, stranger, &child), CHDERR_INVALID_PARENT);
	chd_close(stranger);
	chd_close(parent);
}

TEST(Chd, MetadataEntriesAndOverallSha1)
{
	temp_image t("meta.chd");
	ASSERT_EQ(chd_create(t.c_str(), 1024, 512, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
	const uint32_t TAG_A = 0x41414141, TAG_B = 0x42424242;

	// without checksummed metadata: SHA-1 of the raw SHA-1 alone
	ASSERT_EQ(chd_set_metadata(chd, TAG_B, 0, "unsummed", 9, 0), CHDERR_NONE);
	// The pointer shows the live header: later metadata calls change sha1 behind it, and the
	// comparison further down uses that without fetching it again.
	const chd_header *header = chd_get_header(chd);
	EXPECT_EQ(bytes(header->sha1, header->sha1 + 20), sha1_of(header->rawsha1, 20));

	ASSERT_EQ(chd_set_metadata(chd, TAG_A, CHD_METAINDEX_APPEND, "first", 6, CHD_MDFLAGS_CHECKSUM), CHDERR_NONE);
	ASSERT_EQ(chd_set_metadata(chd, TAG_A, CHD_METAINDEX_APPEND, "second", 7, CHD_MDFLAGS_CHECKSUM), CHDERR_NONE);

	// records sorted by their bytes, so equal tags go in the order of their data's SHA-1
	bytes records[2];
	const char *texts[2] = { "first", "second" };
	for (int i = 0; i < 2; i++)
	{
		// A record is the four tag bytes followed by the 20-byte SHA-1 of the data, terminator
		// included. Two of them after the raw SHA-1 make 20 + 2 * 24 = 68 bytes to be hashed.
		records[i] = { 'A', 'A', 'A', 'A' };
		const bytes digest = sha1_of(texts[i], std::strlen(texts[i]) + 1);
		records[i].insert(records[i].end(), digest.begin(), digest.end());
	}
	std::sort(std::begin(records), std::end(records));
	bytes summed(header->rawsha1, header->rawsha1 + 20);
	for (const bytes &r : records)
		summed.insert(summed.end(), r.begin(), r.end());
	EXPECT_EQ(bytes(header->sha1, header->sha1 + 20), sha1_of(summed.data(), summed.size()));

	char text[32];
	uint32_t length = 0, tag = 0;
	uint8_t flags = 0;
	// With a given tag the index counts matching entries, so 1 is the second TAG_A entry although
	// it is the third in the chain.
	ASSERT_EQ(chd_get_metadata(chd, TAG_A, 1, text, sizeof(text), &length, &tag, &flags), CHDERR_NONE);
	EXPECT_STREQ(text, "second");
	// The wildcard counts through the whole chain: "unsummed", "first", "second". A buffer of 3
	// receives "sec" while the length still reports the full 7, which lets a caller notice the
	// cut.
	ASSERT_EQ(chd_get_metadata(chd, CHDMETATAG_WILDCARD, 2, text, 3, &length, &tag, &flags), CHDERR_NONE);
	EXPECT_EQ(0, std::memcmp(text, "sec", 3));
	EXPECT_EQ(length, 7u);
	EXPECT_EQ(tag, TAG_A);
	EXPECT_EQ(chd_get_metadata(chd, TAG_A, 2, text, sizeof(text), nullptr, nullptr, nullptr), CHDERR_METADATA_NOT_FOUND);

	// shorter data keeps the old flags; longer data keeps the place in the chain
	ASSERT_EQ(chd_set_metadata(chd, TAG_A, 0, "1st", 4, 0), CHDERR_NONE);
	// Four bytes fit the space of the old six, so the entry is overwritten where it lies and the
	// flags argument of 0 has no effect.
	ASSERT_EQ(chd_get_metadata(chd, TAG_A, 0, text, sizeof(text), &length, nullptr, &flags), CHDERR_NONE);
	EXPECT_STREQ(text, "1st");
	EXPECT_EQ(length, 4u);
	EXPECT_EQ(flags, CHD_MDFLAGS_CHECKSUM);
	ASSERT_EQ(chd_set_metadata(chd, TAG_B, 0, "now summed and longer", 22, CHD_MDFLAGS_CHECKSUM), CHDERR_NONE);
	// Growing from 9 to 22 bytes needs new space in the file, yet wildcard index 0 must still find
	// the entry, so its replacement is linked in at the old position.
	ASSERT_EQ(chd_get_metadata(chd, CHDMETATAG_WILDCARD, 0, text, sizeof(text), nullptr, &tag, &flags), CHDERR_NONE);
	EXPECT_STREQ(text, "now summed and longer");
	EXPECT_EQ(tag, TAG_B);

	EXPECT_EQ(chd_set_metadata(chd, TAG_A, 0, "", 0, 0), CHDERR_INVALID_PARAMETER);
	chd_close(chd);

	// the chain survives reopening; an image whose chain goes round is refused
	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READ, nullptr, &chd), CHDERR_NONE);
	ASSERT_EQ(chd_get_metadata(chd, TAG_A, 1, text, sizeof(text), nullptr, nullptr, nullptr), CHDERR_NONE);
	EXPECT_STREQ(text, "second");
	const uint64_t first = chd_get_header(chd)->metaoffset;
	chd_close(chd);
	bytes file = read_file(t.path);
	// The next offset lies 8 bytes into an entry; pointing it back at the entry itself closes the
	// loop.
	put64(file, first + 8, first);
	write_file(t.path, file);
	chd = reinterpret_cast<chd_file *>(1);
	EXPECT_EQ(chd_open(t.c_str(), CHD_OPEN_READ, nullptr, &chd), CHDERR_INVALID_METADATA);
	EXPECT_EQ(chd, nullptr);
}

// A metadata write that fails is reported even though the header written
// after it succeeds: the file may not grow, so appending fails in place.
TEST(Chd, MetadataWriteErrorIsNotLostToTheHeaderWrite)
{
	temp_image t("full.chd");
	ASSERT_EQ(chd_create(t.c_str(), 1024, 512, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
	ASSERT_EQ(chd_set_metadata(chd, 0x41414141, 0, "first", 6, CHD_MDFLAGS_CHECKSUM), CHDERR_NONE);
	const bytes before(chd_get_header(chd)->sha1, chd_get_header(chd)->sha1 + 20);
	const uint64_t size = corefile_size(chd_core_file(chd));

	// Stops the process from growing files past the given size while an instance lives, which
	// makes appending fail but leaves overwriting possible. The limit applies to the whole
	// process, so keep its scope short.
	struct no_growth
	{
		rlimit old;
		void (*handler)(int);
		explicit no_growth(uint64_t size)
		{
			getrlimit(RLIMIT_FSIZE, &old);
			// By default the signal sent at the size limit ends the process; once ignored, the
			// write fails with an error that the library can report. It is set before the limit is
			// lowered.
			handler = signal(SIGXFSZ, SIG_IGN);
			rlimit limit = old;
			// Lowers the soft limit alone. The hard limit stays, so the destructor may raise the
			// soft one again without special rights.
			limit.rlim_cur = rlim_t(size);
			setrlimit(RLIMIT_FSIZE, &limit);
		}
		~no_growth()
		{
			// Reverse order of the constructor: the limit goes first, so the signal is not
			// restored while it could still be raised.
			setrlimit(RLIMIT_FSIZE, &old);
			signal(SIGXFSZ, handler);
		}
	};
	{
		no_growth guard(size);
		EXPECT_EQ(chd_set_metadata(chd, 0x42424242, CHD_METAINDEX_APPEND, "second", 7, CHD_MDFLAGS_CHECKSUM), CHDERR_WRITE_ERROR);
		// a longer copy of the first would go to the end too
		EXPECT_EQ(chd_set_metadata(chd, 0x41414141, 0, "first, longer", 14, CHD_MDFLAGS_CHECKSUM), CHDERR_WRITE_ERROR);
	}
	// nothing was linked, so the checksum stays
	EXPECT_EQ(bytes(chd_get_header(chd)->sha1, chd_get_header(chd)->sha1 + 20), before);
	char text[32];
	// The first entry keeps its old text and the chain ends right after it, so neither failed
	// write left a link behind.
	ASSERT_EQ(chd_get_metadata(chd, CHDMETATAG_WILDCARD, 0, text, sizeof(text), nullptr, nullptr, nullptr), CHDERR_NONE);
	EXPECT_STREQ(text, "first");
	EXPECT_EQ(chd_get_metadata(chd, CHDMETATAG_WILDCARD, 1, text, sizeof(text), nullptr, nullptr, nullptr), CHDERR_METADATA_NOT_FOUND);
	chd_close(chd);
}

// Thousands of metadata entries, and hunks that copy the hunk before them:
// opening, verifying, cloning the metadata into a difference image and
// reading every hunk take steps in proportion to the entries and hunks.
TEST(Chd, LongChainsTakeLinearSteps)
{
	const uint32_t entries = 20000, hunks = 20000, hunkbytes = 16;
	const bytes first = text_bytes(hunkbytes, 3);
	bytes image = copy_chain_image(hunks, first);
	image[48] = 1;                                  // a SHA-1, for a child to name its parent by
	uint64_t prev = 0;
	for (uint32_t i = 0; i < entries; i++)
	{
		// Tag, data and flags all derive from i, so a copy can be checked by index alone: entry
		// 300 has the first tag, data 2c 01 and flags 0.
		const uint64_t at = add_metadata(image, 0x41414141 + (i % 3), { uint8_t(i), uint8_t(i >> 8) }, 0, uint8_t(i & 1));
		// The first entry is linked from the header at 36 and later ones from their predecessor.
		// Zero can stand for "no predecessor" because no entry starts at offset 0.
		put64(image, (prev == 0) ? 36 : prev + 8, at);
		prev = at;
	}

	// The counter runs on across the process, so the difference is what counts. It is taken before
	// opening, which has to walk the metadata chain and is part of the limit.
	const uint64_t before = work_count_read(WORK_CHD_LINKS);
	ram_image img;
	ASSERT_EQ(img.open(image), CHDERR_NONE);
	chd_verify_result result;
	ASSERT_EQ(chd_verify_begin(img.chd), CHDERR_NONE);
	// Following each copy back to hunk 0 separately would take 20000 * 19999 / 2, about 200
	// million links.
	for (uint32_t i = 0; i < hunks; i++)
		ASSERT_EQ(chd_verify_hunk(img.chd), CHDERR_NONE) << i;
	ASSERT_EQ(chd_verify_finish(img.chd, &result), CHDERR_NONE);
	bytes buf(hunkbytes);
	for (uint32_t i = 0; i < hunks; i += 7)
	{
		ASSERT_EQ(chd_read(img.chd, i, buf.data()), CHDERR_NONE) << i;
		ASSERT_EQ(buf, first) << i;
	}

	temp_image tc("longchild.chd");
	// Both sizes are 0 since they come from the parent; creating the child also copies the 20000
	// metadata entries.
	ASSERT_EQ(chd_create(tc.c_str(), 0, 0, CHDCOMPRESSION_NONE, img.chd), CHDERR_NONE);
	const uint64_t steps = work_count_read(WORK_CHD_LINKS) - before;
	// The limit is 4 * 40000 = 160000 steps for opening, verifying, sampled reads and cloning
	// together. The lookups below come after the measurement and do not count.
	EXPECT_LE(steps, 4u * (entries + hunks));

	// the copy holds every entry in order, tag and flags kept
	chd_file *child = nullptr;
	ASSERT_EQ(chd_open(tc.c_str(), CHD_OPEN_READ, img.chd, &child), CHDERR_NONE);
	for (uint32_t i : { 0u, 1u, entries / 2, entries - 1 })
	{
		uint8_t data[4] = {};
		uint32_t length = 0, tag = 0;
		uint8_t flags = 0xff;
		ASSERT_EQ(chd_get_metadata(child, CHDMETATAG_WILDCARD, i, data, sizeof(data), &length, &tag, &flags), CHDERR_NONE) << i;
		EXPECT_EQ(length, 2u);
		// Puts the index back together from the low and high byte stored for the entry.
		EXPECT_EQ(data[0] | (data[1] << 8), int(i));
		EXPECT_EQ(tag, 0x41414141u + (i % 3));
		EXPECT_EQ(flags, i & 1);
	}
	EXPECT_EQ(chd_get_metadata(child, CHDMETATAG_WILDCARD, entries, buf.data(), 1, nullptr, nullptr, nullptr), CHDERR_METADATA_NOT_FOUND);
	chd_close(child);
}

// Rewriting a hunk in the middle of a chain of copies changes what the
// copies after it read, as their entries say.
TEST(Chd, RewritingACopiedHunkReachesItsCopies)
{
	const uint32_t hunks = 8, hunkbytes = 16;
	const bytes first = text_bytes(hunkbytes, 3), other = text_bytes(hunkbytes, 4);
	temp_image t("copies.chd");
	// Written to disk and flagged writeable, since the in-memory images are opened for reading.
	write_file(t.path, copy_chain_image(hunks, first, CHDFLAGS_IS_WRITEABLE));

	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
	bytes buf(hunkbytes);
	// Reads through the whole chain before the write, so anything remembered about where copies
	// lead has to be corrected when hunk 4 changes.
	ASSERT_EQ(chd_read(chd, hunks - 1, buf.data()), CHDERR_NONE);
	EXPECT_EQ(buf, first);
	ASSERT_EQ(chd_write(chd, 4, other.data()), CHDERR_NONE);
	for (uint32_t i = 0; i < hunks; i++)
	{
		ASSERT_EQ(chd_read(chd, i, buf.data()), CHDERR_NONE) << i;
		// Hunk 4 now has data of its own. Hunks 5 to 7 still lead to it and change with it, while
		// 0 to 3 lie before it and keep the old content.
		EXPECT_EQ(buf, (i < 4) ? first : other) << i;
	}
	// and a copy of a later hunk made by hand: hunk 1 now copies hunk 6
	chd_close(chd);
	bytes file = read_file(t.path);
	// The first 8 bytes of hunk 1's entry hold the number of the hunk it copies. A link may point
	// forward as long as the chain does not close.
	put64(file, 108 + 16 * 1, 6);
	write_file(t.path, file);
	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READ, nullptr, &chd), CHDERR_NONE);
	for (uint32_t i = 0; i < hunks; i++)
	{
		ASSERT_EQ(chd_read(chd, i, buf.data()), CHDERR_NONE) << i;
		// Hunk 1 now leads over 6 and 5 to 4, and hunks 2 and 3 lead back to 1, so they read the
		// new data too. Hunk 0 alone still has the first.
		EXPECT_EQ(buf, (i == 0) ? first : other) << i;
	}
	chd_close(chd);
}

TEST(Chd, HeaderReplacement)
{
	temp_image t("header.chd");
	ASSERT_EQ(chd_create(t.c_str(), 4096, 1024, CHDCOMPRESSION_NONE, nullptr), CHDERR_NONE);
	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READ, nullptr, &chd), CHDERR_NONE);
	chd_header header = *chd_get_header(chd);
	chd_close(chd);

	header.flags = 0;
	// An arbitrary byte to recognise the header by; chd_set_header takes it although it does not
	// match the data.
	header.rawsha1[0] = 0x99;
	ASSERT_EQ(chd_set_header(t.c_str(), &header), CHDERR_NONE);
	chd_header moved = header;
	// The map and the stored data were laid out for hunks of 1024 bytes, so a header with another
	// hunk size is refused while flags and checksums may change.
	moved.hunkbytes = 2048;
	EXPECT_EQ(chd_set_header(t.c_str(), &moved), CHDERR_INVALID_PARAMETER);
	EXPECT_EQ(chd_set_header(temp_path("absent.chd").c_str(), &header), CHDERR_FILE_NOT_FOUND);

	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READ, nullptr, &chd), CHDERR_NONE);
	EXPECT_EQ(chd_get_header(chd)->flags, 0u);
	EXPECT_EQ(chd_get_header(chd)->rawsha1[0], 0x99);
	chd_close(chd);
}

TEST(Chd, AsynchronousReadAndWrite)
{
	temp_image t("async.chd");
	const uint32_t hunkbytes = 4096;
	ASSERT_EQ(chd_create(t.c_str(), 4 * hunkbytes, hunkbytes, CHDCOMPRESSION_ZLIB, nullptr), CHDERR_NONE);
	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);

	const bytes data = text_bytes(hunkbytes, 3);
	bytes buf(hunkbytes, 0xff);
	// Nothing has been started, which is reported as an error of its own and not as success.
	EXPECT_EQ(chd_async_complete(chd), CHDERR_NO_ASYNC_OPERATION);
	// The buffer has to stay valid and unchanged until chd_async_complete has collected the
	// result.
	ASSERT_EQ(chd_write_async(chd, 1, data.data()), CHDERR_OPERATION_PENDING);
	EXPECT_EQ(chd_async_complete(chd), CHDERR_NONE);
	// Started after the write was collected, so the read is certain to see the new content of hunk
	// 1.
	ASSERT_EQ(chd_read_async(chd, 1, buf.data()), CHDERR_OPERATION_PENDING);
	EXPECT_EQ(chd_async_complete(chd), CHDERR_NONE);
	EXPECT_EQ(buf, data);
	// Collecting a result uses it up; a second call finds nothing.
	EXPECT_EQ(chd_async_complete(chd), CHDERR_NO_ASYNC_OPERATION);

	// an uncollected item makes the next request run at once; close collects it
	ASSERT_EQ(chd_read_async(chd, 0, buf.data()), CHDERR_OPERATION_PENDING);
	// Returns the final result instead of the pending code, so callers must handle both answers.
	// An error such as the hunk number below comes back directly as well.
	EXPECT_EQ(chd_read_async(chd, 1, buf.data()), CHDERR_NONE);
	EXPECT_EQ(chd_read_async(chd, 9, buf.data()), CHDERR_HUNK_OUT_OF_RANGE);
	chd_close(chd);
}

TEST(Chd, AvCodecStoresFrames)
{
	// 1 channel of 4 samples and 8 x 4 video: a frame of 12 + 2 x (4 + 32) bytes
	temp_image t("av.chd");
	const uint32_t hunkbytes = 2048;
	ASSERT_EQ(chd_create(t.c_str(), 2 * hunkbytes, hunkbytes, CHDCOMPRESSION_AV, nullptr), CHDERR_NONE);
	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
	// 240 samples a second at 60 frames a second make the 4 samples per frame that the frame
	// header below states. The entry is set before the first hunk is compressed.
	const char format[] = "FPS:60.000000 WIDTH:8 HEIGHT:4 INTERLACED:0 CHANNELS:1 SAMPLERATE:240";
	ASSERT_EQ(chd_set_metadata(chd, AV_METADATA_TAG, 0, format, sizeof(format), CHD_MDFLAGS_CHECKSUM), CHDERR_NONE);

	bytes frame(hunkbytes, 0);
	std::memcpy(frame.data(), "chav", 4);
	// Header fields after the four-byte mark: one channel, then 4 samples, width 8 and height 4 as
	// 16-bit values with the high byte first, whose upper bytes stay zero.
	frame[5] = 1;
	frame[7] = 4;
	frame[9] = 8;
	frame[11] = 4;
	// Fills the 72 bytes of sound and picture behind the 12-byte header, up to 84; the rest of the
	// hunk stays zero.
	for (uint32_t i = 12; i < 84; i++)
		frame[i] = uint8_t(i * 5);
	bytes bad = frame;
	// Byte 100 lies past the 84 bytes of the frame, where the codec expects zeros, so this hunk
	// cannot be compressed as a frame.
	bad[100] = 1;

	ASSERT_EQ(chd_compress_begin(chd), CHDERR_NONE);
	EXPECT_EQ(chd_compress_hunk(chd, bad.data(), nullptr), CHDERR_NONE) << "a frame that fails to compress is stored raw";
	ASSERT_EQ(chd_compress_hunk(chd, frame.data(), nullptr), CHDERR_NONE);
	ASSERT_EQ(chd_compress_finish(chd, 1), CHDERR_NONE);
	const chd_header header = *chd_get_header(chd);
	chd_close(chd);
	// The fallback shows in the map: type 2 for the bad frame and type 1 for the good one.
	EXPECT_EQ(map_flags(read_file(t.path), 0) & 0x0f, 2);
	EXPECT_EQ(map_flags(read_file(t.path), 1) & 0x0f, 1);

	// The raw digest covers both hunks in full, including the padding after each frame and the
	// stray byte.
	bytes all = bad;
	all.insert(all.end(), frame.begin(), frame.end());
	EXPECT_EQ(hex(header.rawsha1, 20), tool_digest("sha1sum", all));

	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READ, nullptr, &chd), CHDERR_NONE);
	bytes buf(hunkbytes, 0xff);
	ASSERT_EQ(chd_read(chd, 1, buf.data()), CHDERR_NONE);
	EXPECT_EQ(buf, frame);
	// Parameter 7 is not one the codec knows, so it is refused even though this codec can be
	// configured.
	EXPECT_EQ(chd_codec_config(chd, 7, nullptr), CHDERR_INVALID_PARAMETER);
	chd_verify_result result;
	ASSERT_EQ(chd_verify_begin(chd), CHDERR_NONE);
	EXPECT_EQ(chd_verify_hunk(chd), CHDERR_NONE);
	EXPECT_EQ(chd_verify_hunk(chd), CHDERR_NONE);
	EXPECT_EQ(chd_verify_finish(chd, &result), CHDERR_NONE);
	EXPECT_EQ(0, std::memcmp(result.rawsha1, header.rawsha1, 20));
	chd_close(chd);

	// a codec without a configuration routine refuses one
	const bytes plain = make_v4(16, { { 0, 0, 0, 0x13 } });
	ram_image img;
	ASSERT_EQ(img.open(plain), CHDERR_NONE);
	EXPECT_EQ(chd_codec_config(img.chd, 1, nullptr), CHDERR_INVALID_PARAMETER);
}

TEST(Chd, NullDataNeedsACodecThatSuppliesIt)
{
	temp_image t("null.chd");
	ASSERT_EQ(chd_create(t.c_str(), 1024, 1024, CHDCOMPRESSION_ZLIB, nullptr), CHDERR_NONE);
	chd_file *chd = nullptr;
	ASSERT_EQ(chd_open(t.c_str(), CHD_OPEN_READWRITE, nullptr, &chd), CHDERR_NONE);
	// Null asks the codec to supply the data itself, which zlib cannot do, so the write ends in a
	// compression error.
	EXPECT_EQ(chd_write(chd, 0, nullptr), CHDERR_COMPRESSION_ERROR);
	bytes buf(1024, 0xff);
	// The failed write must leave the map entry alone: the hunk still reads as zeros like in a
	// fresh image, and the 0xff filling shows that they come from the read.
	ASSERT_EQ(chd_read(chd, 0, buf.data()), CHDERR_NONE);
	EXPECT_EQ(buf, bytes(1024, 0));
	chd_close(chd);
}
