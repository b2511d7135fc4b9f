// Tests for buffered core files: text decoding, line reading, formatted
// writing, read buffering, memory files, the zlib stream mode and the
// file-name helpers.

#include "lib/util/corefile.h"
#include "lib/util/dynstr.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// A literal with embedded zero bytes.
#define BYTES(lit) std::string(lit, sizeof(lit) - 1)

namespace {

// Each test gets its own scratch directory through this fixture. The put and slurp helpers use
// standard streams rather than corefile calls, so expectations are compared with the bytes really
// on disk.
class CorefileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
		// The clock reading keeps repeated runs of one test apart, and the test name keeps
		// different tests apart even if their readings match.
		dir_ = fs::temp_directory_path() / ("drux-corefile-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "-" + info->name());
		fs::create_directories(dir_);
	}
	void TearDown() override
	{
		std::error_code ec;
		// The error_code overload reports failure through ec instead of throwing, so a directory
		// that can't be removed does not fail the test.
		fs::remove_all(dir_, ec);
	}

	std::string path(const char *name) const { return (dir_ / name).string(); }

	std::string put(const char *name, const std::string &bytes) const
	{
		std::string p = path(name);
		// The temporary stream is destroyed at the end of this statement, which flushes and closes
		// it. The bytes are therefore on disk before the path is returned. Opening this way also
		// empties an existing file, so put can replace the contents of an earlier one.
		std::ofstream(p, std::ios::binary).write(bytes.data(), bytes.size());
		return p;
	}

	static std::string slurp(const std::string &p)
	{
		std::ifstream in(p, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	}

	fs::path dir_;
};

// All lines of a file through corefile_gets.
std::vector<std::string> read_lines(corefile *file, int size = 256)
{
	std::vector<std::string> lines;
	std::vector<char> buf(size);
	// The size includes the terminating zero, so a line longer than size - 1 bytes arrives as
	// several entries. With size 4, "abcdefgh" is split after each third letter.
	while (corefile_gets(buf.data(), size, file) != nullptr)
		lines.emplace_back(buf.data());
	return lines;
}

std::string pattern(size_t n, uint8_t seed)
{
	std::string s(n, 0);
	// Since 7 * 256 is 0 modulo 256, the first two terms alone would repeat every 256 bytes.
	// Adding i >> 8 shifts each block by one: with seed 1, byte 0 is 1 and byte 256 is 2. Data
	// taken from an offset wrong by 256 therefore doesn't match.
	for (size_t i = 0; i < n; i++)
		s[i] = (char)(uint8_t)(i * 7 + seed + (i >> 8));
	return s;
}

} // namespace

/***************************************************************************
    Text reading
***************************************************************************/

struct text_case
{
	const char *name;
	std::string bytes;
	std::vector<std::string> lines;
};

// CR, LF and CR LF each have to come back as a single "\r", while a last line without an ending
// gets none. In the UTF-16 rows, U+1F600 less 0x10000 is 0xf600, which splits into the surrogates
// d83d and de00. Those rows hold zero bytes, so they need BYTES; a plain C string would stop at
// the first one.
TEST_F(CorefileTest, DecodesEveryEncodingToUtf8Lines)
{
	// "a" CR LF, U+00E9, U+1F600 (a UTF-16 surrogate pair), LF, "z"
	const std::vector<std::string> want = { "a\r", "\xc3\xa9\xf0\x9f\x98\x80\r", "z" };
	// clang-format off
	const std::vector<text_case> cases = {
		{ "utf8 mark", std::string("\xef\xbb\xbf" "a\r\n\xc3\xa9\xf0\x9f\x98\x80\nz"), want },
		{ "utf16le", BYTES("\xff\xfe" "a\0\r\0\n\0\xe9\0\x3d\xd8\x00\xde\n\0z\0"), want },
		{ "utf16be", BYTES("\xfe\xff" "\0a\0\r\0\n\0\xe9\xd8\x3d\xde\x00\0\n\0z"), want },
		{ "utf32le", BYTES("\xff\xfe\0\0" "a\0\0\0\r\0\0\0\n\0\0\0\xe9\0\0\0\x00\xf6\x01\0\n\0\0\0z\0\0\0"), want },
		{ "utf32be", BYTES("\0\0\xfe\xff" "\0\0\0a\0\0\0\r\0\0\0\n\0\0\0\xe9\0\x01\xf6\x00\0\0\0\n\0\0\0z"), want },
		{ "code page", "ab\r\ncd\nef", { "ab\r", "cd\r", "ef" } },
		// fewer than four bytes: code-page text (Windows-1252) even when it
		// starts like a mark
		{ "short", "\xff\xfe" "a", { "\xc3\xbf\xc3\xbe" "a" } },
		{ "line ends", "a\rb\nc\r\nd\r", { "a\r", "b\r", "c\r", "d\r" } },
	};
	// clang-format on

	for (const auto &tc : cases)
	{
		SCOPED_TRACE(tc.name);
		std::string p = put("text.txt", tc.bytes);

		corefile *file;
		ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_READ, &file));
		std::vector<std::string> disk = read_lines(file);
		corefile_close(file);

		// The same bytes go through a memory file as well, so that decoding can't depend on where
		// the data comes from.
		ASSERT_EQ(FILERR_NONE, corefile_open_ram(tc.bytes.data(), tc.bytes.size(), FOPEN_READ, &file));
		std::vector<std::string> ram = read_lines(file);
		corefile_close(file);

		EXPECT_EQ(tc.lines, disk);
		EXPECT_EQ(tc.lines, ram);
	}
}

// Telling a lone CR from CR LF takes a look at the next character, which here is the three bytes
// e2 82 ac. All three must still open the second line, in order, after that look ahead.
TEST_F(CorefileTest, LoneCarriageReturnBeforeMultibyteCharacterKeepsItWhole)
{
	const std::string bytes = "\xef\xbb\xbf" "a\r\xe2\x82\xac" "b\r";
	corefile *file;
	ASSERT_EQ(FILERR_NONE, corefile_open_ram(bytes.data(), bytes.size(), FOPEN_READ, &file));
	EXPECT_EQ((std::vector<std::string>{ "a\r", "\xe2\x82\xac" "b\r" }), read_lines(file));
	corefile_close(file);
}

TEST_F(CorefileTest, GetsAlwaysTerminatesAndContinuesLongLines)
{
	const std::string bytes = "abcdefgh\nxy\n";
	corefile *file;
	ASSERT_EQ(FILERR_NONE, corefile_open_ram(bytes.data(), bytes.size(), FOPEN_READ, &file));

	char buf[8];
	// The filler makes a write past the given size visible: "abc" and its zero occupy buf[0] to
	// buf[3], so buf[4] must still be '#'.
	memset(buf, '#', sizeof(buf));
	ASSERT_NE(nullptr, corefile_gets(buf, 4, file));
	EXPECT_STREQ("abc", buf);
	EXPECT_EQ('#', buf[4]);
	// The rest of the long line continues where the last call stopped. "gh\r" and "xy\r" exactly
	// fill the four bytes with their terminator, so the line end must not be pushed into an entry
	// of its own.
	EXPECT_EQ((std::vector<std::string>{ "def", "gh\r", "xy\r" }), read_lines(file, 4));

	EXPECT_EQ(nullptr, corefile_gets(buf, 4, file));
	// A size of 0 leaves no room even for the terminator, and null is expected here too.
	EXPECT_EQ(nullptr, corefile_gets(buf, 0, file));
	corefile_close(file);
}

// The rows show two outcomes. A complete sequence that yields no valid character, such as an
// encoded surrogate, becomes U+FFFD and reading goes on. A stray or cut-off sequence ends the
// text, even when good bytes follow, and the position stays at its first byte.
TEST_F(CorefileTest, UnencodableOrUndecodableCharacters)
{
	struct bad_case
	{
		const char *name;
		std::string bytes;
		std::string text;      // everything getc returns before the end
		// Counted in file bytes with the mark included. For "utf8 five bytes" that is 3 for the
		// mark, 5 for the bad sequence and 1 for "A", giving 9; for "utf8 truncated" it is 3 + 1 =
		// 4.
		uint64_t endpos;       // position once getc reports the end
	};
	const std::string fffd = "\xef\xbf\xbd";
	// clang-format off
	const std::vector<bad_case> cases = {
		{ "utf32 surrogate", BYTES("\xff\xfe\0\0" "\x00\xd8\0\0" "A\0\0\0"), fffd + "A", 12 },
		{ "utf32 past range", BYTES("\0\0\xfe\xff" "\0\x11\0\0" "\0\0\0A"), fffd + "A", 12 },
		{ "utf32 truncated", BYTES("\xff\xfe\0\0" "A\0\0\0" "B\0"), "A", 8 },
		{ "utf8 five bytes", "\xef\xbb\xbf" "\xf8\x88\x80\x80\x80" "A", fffd + "A", 9 },
		{ "utf8 encoded surrogate", "\xef\xbb\xbf" "\xed\xa0\x80" "A", fffd + "A", 7 },
		{ "utf8 stray continuation", "\xef\xbb\xbf" "A\x80" "B", "A", 4 },
		{ "utf8 truncated", "\xef\xbb\xbf" "A\xe2\x82", "A", 4 },
		{ "utf16 unpaired low", BYTES("\xff\xfe" "A\0\x00\xdc" "B\0"), "A", 4 },
		{ "utf16 odd byte", BYTES("\xfe\xff" "\0A" "B"), "A", 4 },
	};
	// clang-format on

	for (const auto &tc : cases)
	{
		SCOPED_TRACE(tc.name);
		corefile *file;
		ASSERT_EQ(FILERR_NONE, corefile_open_ram(tc.bytes.data(), tc.bytes.size(), FOPEN_READ, &file));
		std::string text;
		int c;
		// Bytes from 0x80 up come back negative, and 0xff would look like EOF, but valid UTF-8
		// does not contain that byte. The limit of 64 ends the loop if the end is never reported.
		while ((c = corefile_getc(file)) != EOF && text.size() < 64)
			text += (char)c;
		EXPECT_EQ(tc.text, text);
		EXPECT_EQ(tc.endpos, corefile_tell(file));
		// the end stays the end
		EXPECT_EQ(EOF, corefile_getc(file));
		corefile_close(file);
	}
}

TEST_F(CorefileTest, GetcUngetcAndEof)
{
	const std::string bytes = "\xef\xbb\xbf\xc3\xa9x";
	corefile *file;
	ASSERT_EQ(FILERR_NONE, corefile_open_ram(bytes.data(), bytes.size(), FOPEN_READ, &file));

	// bytes of multi-byte characters come back as negative numbers
	EXPECT_EQ((int8_t)0xc3, corefile_getc(file));
	EXPECT_EQ((int8_t)0xa9, corefile_getc(file));
	EXPECT_EQ('x', corefile_getc(file));
	// The end is reported as soon as the last character is taken, without a failed read first.
	EXPECT_TRUE(corefile_eof(file));

	// pushed-back bytes come back newest first; the ring holds five
	for (int c : { 'e', 'd', 'c', 'b', 'a' })
		EXPECT_EQ(c, corefile_ungetc(c, file));
	// With five bytes already waiting, a sixth is refused and must not displace one of them, as
	// the read-back below confirms.
	EXPECT_EQ(EOF, corefile_ungetc('z', file));
	// Pushed-back bytes count as unread data, so the file is not at its end although its own bytes
	// are used up.
	EXPECT_FALSE(corefile_eof(file));
	std::string back;
	for (int i = 0; i < 5; i++)
		back += (char)corefile_getc(file);
	EXPECT_EQ("abcde", back);
	EXPECT_EQ(EOF, corefile_getc(file));

	// seeking drops waiting bytes; seeking back to 0 detects the mark again
	corefile_ungetc('q', file);
	EXPECT_EQ(0, corefile_seek(file, 0, SEEK_SET));
	EXPECT_EQ((int8_t)0xc3, corefile_getc(file));
	// One byte has been handed out, yet the position covers the whole decoded character: 3 bytes
	// of mark plus 2 for U+00E9.
	EXPECT_EQ(5u, corefile_tell(file));
	corefile_close(file);
}

/***************************************************************************
    Formatted writing
***************************************************************************/

TEST_F(CorefileTest, PrintfWritesMarkAndCrLf)
{
	std::string p = path("out.txt");
	corefile *file;
	ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_WRITE | FOPEN_CREATE, &file));
	// The result counts bytes written, not characters formatted: 3 for the mark, 3 for "a" CR LF
	// and 1 for "b".
	EXPECT_EQ(7, corefile_printf(file, "a\nb"));
	// The mark was written by the first call, so this one adds just "42" and CR LF.
	EXPECT_EQ(4, corefile_printf(file, "%d\n", 42));
	corefile_close(file);
	EXPECT_EQ("\xef\xbb\xbf" "a\r\nb42\r\n", slurp(p));

	// no mark with the flag; a mark again after seeking back to 0
	ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_WRITE | FOPEN_CREATE | FOPEN_NO_UTF8_PREFIX, &file));
	EXPECT_EQ(2, corefile_printf(file, "xy"));
	corefile_close(file);
	// Finding exactly two bytes also shows that opening with these flags emptied the longer file
	// left by the first part.
	EXPECT_EQ("xy", slurp(p));

	ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_WRITE | FOPEN_CREATE, &file));
	corefile_printf(file, "one");
	corefile_seek(file, 0, SEEK_SET);
	EXPECT_EQ(4, corefile_printf(file, "t"));
	corefile_close(file);
	// Seeking does not shorten the file. The new mark lands on the old one and "t" replaces the
	// "o" of "one", leaving "ne" in place.
	EXPECT_EQ("\xef\xbb\xbf" "tne", slurp(p));
}

TEST_F(CorefileTest, PrintfLongTextIsNotCut)
{
	std::string line(99, 'x');
	std::string text;
	for (int i = 0; i < 30; i++)
		text += line + "\n";

	std::string p = path("long.txt");
	corefile *file;
	ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_WRITE | FOPEN_CREATE | FOPEN_NO_UTF8_PREFIX, &file));
	// Each of the 30 lines grows from 100 to 101 bytes as LF becomes CR LF, so 3000 formatted
	// characters give a result of 3030.
	EXPECT_EQ(30 * 101, corefile_printf(file, "%s", text.c_str()));
	corefile_close(file);

	std::string want;
	for (int i = 0; i < 30; i++)
		want += line + "\r\n";
	EXPECT_EQ(want, slurp(p));
}

/***************************************************************************
    Binary reading and writing
***************************************************************************/

TEST_F(CorefileTest, SmallReadsAreBufferedLargeReadsGoDirect)
{
	const std::string before = pattern(1024, 1);
	// Old and new contents have the same length, so the length known to the open file stays right
	// and each byte tells which version it came from.
	const std::string after(1024, '\xee');
	std::string p = put("data.bin", before);

	corefile *file;
	ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_READ, &file));
	char buf[300];
	ASSERT_EQ(10u, corefile_read(file, buf, 10));

	// change the file behind the buffer's back
	put("data.bin", after);

	ASSERT_EQ(10u, corefile_read(file, buf, 10));
	// The file now holds 0xee throughout, so old bytes at 10 to 19 can come only from data fetched
	// by the first read.
	EXPECT_EQ(before.substr(10, 10), std::string(buf, 10)) << "served from the read buffer";

	corefile_seek(file, 600, SEEK_SET);
	ASSERT_EQ(300u, corefile_read(file, buf, 300));
	EXPECT_EQ(after.substr(600, 300), std::string(buf, 300)) << "read directly";

	// the direct read left the buffer alone; a read across its end
	// takes the rest directly
	corefile_seek(file, 500, SEEK_SET);
	ASSERT_EQ(300u, corefile_read(file, buf, 300));
	// The buffer still holds file bytes 0 to 511 from the first read. Starting at 500, it supplies
	// 512 - 500 = 12 old bytes, and the other 288 come fresh from the file.
	EXPECT_EQ(before.substr(500, 12) + after.substr(512, 288), std::string(buf, 300));
	EXPECT_EQ(800u, corefile_tell(file));

	// a short read at the end
	corefile_seek(file, -4, SEEK_END);
	// Four bytes are left before the end, so a request for ten returns the count actually read.
	EXPECT_EQ(4u, corefile_read(file, buf, 10));
	EXPECT_TRUE(corefile_eof(file));
	corefile_close(file);
}

TEST_F(CorefileTest, WriteEmptiesReadBufferAndExtendsLength)
{
	std::string p = put("rw.bin", pattern(100, 3));
	corefile *file;
	ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_READ | FOPEN_WRITE, &file));
	char buf[16];
	// This read fills the buffer with the old start of the file. Unless the write below discards
	// it, the later read from 0 would return stale bytes in place of "XY".
	ASSERT_EQ(16u, corefile_read(file, buf, 16));

	corefile_seek(file, 4, SEEK_SET);
	EXPECT_EQ(2u, corefile_write(file, "XY", 2));
	corefile_seek(file, 0, SEEK_SET);
	ASSERT_EQ(8u, corefile_read(file, buf, 8));
	EXPECT_EQ(pattern(4, 3) + "XY" + pattern(100, 3).substr(6, 2), std::string(buf, 8));

	// The position is 2 past the end, at 102, so writing 3 bytes makes the length 105 and leaves a
	// two-byte gap at 100 and 101.
	corefile_seek(file, 2, SEEK_END);
	EXPECT_EQ(3u, corefile_write(file, "end", 3));
	EXPECT_EQ(105u, corefile_size(file));
	corefile_close(file);
	EXPECT_EQ(105u, slurp(p).size());
}

TEST_F(CorefileTest, OpenErrors)
{
	// A non-null start value proves that a failed open sets the pointer to null. It is not
	// dereferenced.
	corefile *file = reinterpret_cast<corefile *>(1);
	EXPECT_EQ(FILERR_NOT_FOUND, corefile_open(path("missing").c_str(), FOPEN_READ, &file));
	EXPECT_EQ(nullptr, file);

	const char data[] = "abc";
	// Memory files are read-only, so asking to write or to create is refused by both the sharing
	// and the copying open.
	for (uint32_t flags : { (uint32_t)FOPEN_WRITE, (uint32_t)FOPEN_CREATE, FOPEN_RW })
	{
		file = reinterpret_cast<corefile *>(1);
		EXPECT_EQ(FILERR_INVALID_ACCESS, corefile_open_ram(data, 3, flags, &file));
		EXPECT_EQ(nullptr, file);
		EXPECT_EQ(FILERR_INVALID_ACCESS, corefile_open_ram_copy(data, 3, flags, &file));
	}
}

/***************************************************************************
    Memory files and whole-file access
***************************************************************************/

TEST_F(CorefileTest, MemoryFiles)
{
	char data[] = "hello world";
	corefile *ram, *copy;
	ASSERT_EQ(FILERR_NONE, corefile_open_ram(data, 11, FOPEN_READ, &ram));
	ASSERT_EQ(FILERR_NONE, corefile_open_ram_copy(data, 11, FOPEN_READ, &copy));
	// This change must show through ram, which reads the caller's own bytes, but not through copy.
	// A caller of corefile_open_ram must therefore keep the data alive until the file is closed.
	data[0] = 'J';

	char buf[16];
	EXPECT_EQ(11u, corefile_read(ram, buf, 16));
	EXPECT_EQ("Jello world", std::string(buf, 11));
	EXPECT_EQ(11u, corefile_read(copy, buf, 16));
	EXPECT_EQ("hello world", std::string(buf, 11));

	EXPECT_EQ(0u, corefile_read(copy, buf, 1));
	corefile_seek(copy, 100, SEEK_SET);
	// A position past the end is accepted by the seek, and reading there returns 0 bytes.
	EXPECT_EQ(0u, corefile_read(copy, buf, 1));
	EXPECT_EQ(0u, corefile_write(copy, "x", 1));
	// For a shared memory file the buffer is the caller's own array, not a duplicate.
	EXPECT_EQ(data, corefile_buffer(ram));

	corefile_seek(copy, -5, SEEK_END);
	EXPECT_EQ(5u, corefile_read(copy, buf, 5));
	EXPECT_EQ("world", std::string(buf, 5));

	corefile_close(ram);
	corefile_close(copy);
}

TEST_F(CorefileTest, BufferTurnsDiskFileIntoMemoryFile)
{
	const std::string bytes = pattern(700, 9);
	std::string p = put("buf.bin", bytes);
	corefile *file;
	ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_READ, &file));
	corefile_seek(file, 100, SEEK_SET);

	const void *mem = corefile_buffer(file);
	ASSERT_NE(nullptr, mem);
	EXPECT_EQ(0, memcmp(mem, bytes.data(), bytes.size()));
	// A second call returns the same address, so pointers from the first stay usable while the
	// file is open.
	EXPECT_EQ(mem, corefile_buffer(file));
	// Loading the whole file must not disturb the read position set before it.
	EXPECT_EQ(100u, corefile_tell(file));

	fs::remove(p);   // the OS file is closed; the data lives on
	char buf[4];
	EXPECT_EQ(4u, corefile_read(file, buf, 4));
	EXPECT_EQ(bytes.substr(100, 4), std::string(buf, 4));
	EXPECT_EQ(0u, corefile_write(file, "x", 1));
	corefile_close(file);
}

TEST_F(CorefileTest, LoadReadsWholeFile)
{
	const std::string bytes = pattern(1000, 5);
	std::string p = put("load.bin", bytes);

	void *data = nullptr;
	uint32_t length = 0;
	ASSERT_EQ(FILERR_NONE, corefile_load(p.c_str(), &data, &length));
	ASSERT_EQ(1000u, length);
	EXPECT_EQ(0, memcmp(data, bytes.data(), length));
	// The caller owns the loaded block and releases it with free.
	free(data);

	// The length argument may be null, and an empty file loads successfully.
	ASSERT_EQ(FILERR_NONE, corefile_load(put("empty", "").c_str(), &data, nullptr));
	free(data);

	EXPECT_EQ(FILERR_NOT_FOUND, corefile_load(path("missing").c_str(), &data, &length));
	// After a failure the pointer is null, replacing the stale address left by the earlier free,
	// so a caller can't mistake it for loaded data.
	EXPECT_EQ(nullptr, data);
}

/***************************************************************************
    Stream mode
***************************************************************************/

TEST_F(CorefileTest, StreamModeRoundTripsThroughStockZlib)
{
	const std::string header = pattern(32, 77);
	std::string data = pattern(20000, 0);
	// Every third byte is made random, so the data is a mix of regular and hard-to-compress bytes.
	for (size_t i = 0; i < data.size(); i += 3)
		data[i] = (char)(rand() & 0xff);

	std::string p = path("state.bin");
	corefile *file;
	ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_WRITE | FOPEN_CREATE, &file));
	ASSERT_EQ(32u, corefile_write(file, header.data(), 32));
	// Level 0 ends the mode, and doing so while it is off succeeds without effect. The raw bytes
	// checked below must still be a plain header followed by one stream.
	EXPECT_EQ(FILERR_NONE, corefile_compress(file, 0)) << "ending when off";
	ASSERT_EQ(FILERR_NONE, corefile_compress(file, 6));
	EXPECT_EQ(FILERR_NONE, corefile_compress(file, 6)) << "starting twice";
	ASSERT_EQ(7u, corefile_write(file, data.data(), 7));
	ASSERT_EQ(data.size() - 7, corefile_write(file, data.data() + 7, data.size() - 7));
	// Seeking is refused with a nonzero result while the mode is on, and the position must stay as
	// it was.
	EXPECT_EQ(1, corefile_seek(file, 0, SEEK_SET));
	// The position counts bytes before compression: 32 + 20000 = 20032, whatever the size on disk.
	EXPECT_EQ(32 + data.size(), corefile_tell(file));
	ASSERT_EQ(FILERR_NONE, corefile_compress(file, 0));
	corefile_close(file);

	// 32 plain bytes, then one zlib stream
	std::string raw = slurp(p);
	ASSERT_GT(raw.size(), 32u);
	EXPECT_EQ(header, raw.substr(0, 32));
	// The 16 spare bytes let a stream that is slightly too long decode fully, so that the length
	// check reports it.
	std::vector<uint8_t> out(data.size() + 16);
	uLongf outlen = out.size();
	ASSERT_EQ(Z_OK, uncompress(out.data(), &outlen, reinterpret_cast<const Bytef *>(raw.data() + 32), raw.size() - 32));
	ASSERT_EQ(data.size(), outlen);
	EXPECT_EQ(0, memcmp(out.data(), data.data(), outlen));

	// read back with the same steps, in small and large pieces
	ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_READ, &file));
	char hdr[32];
	ASSERT_EQ(32u, corefile_read(file, hdr, 32));
	ASSERT_EQ(FILERR_NONE, corefile_compress(file, 6));
	std::string back;
	std::vector<char> buf(data.size() + 100);
	for (uint32_t chunk : { 10u, 300u, 5u, 4000u })
	{
		uint32_t got = corefile_read(file, buf.data(), chunk);
		ASSERT_EQ(chunk, got);
		back.append(buf.data(), got);
	}
	// The pieces so far add up to 10 + 300 + 5 + 4000 = 4315 bytes. Asking for 20100 must return
	// just the remaining 15685, which ends the stream.
	back.append(buf.data(), corefile_read(file, buf.data(), buf.size()));
	EXPECT_EQ(data, back);
	EXPECT_EQ(0u, corefile_read(file, buf.data(), 10));
	EXPECT_EQ(1, corefile_seek(file, 0, SEEK_SET));
	ASSERT_EQ(FILERR_NONE, corefile_compress(file, 0));

	corefile_close(file);

	// after the mode ends, reads see the file's own bytes again
	ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_READ, &file));
	corefile_seek(file, 32, SEEK_SET);
	ASSERT_EQ(FILERR_NONE, corefile_compress(file, 6));
	ASSERT_EQ(10u, corefile_read(file, hdr, 10));
	EXPECT_EQ(data.substr(0, 10), std::string(hdr, 10));
	// The mode ends here after just 10 of the 20000 bytes. Seeking must work again at once, and
	// data already fetched or decoded for the stream must not leak into the next read.
	ASSERT_EQ(FILERR_NONE, corefile_compress(file, 0));
	corefile_seek(file, 32, SEEK_SET);
	ASSERT_EQ(10u, corefile_read(file, hdr, 10));
	EXPECT_EQ(raw.substr(32, 10), std::string(hdr, 10));
	corefile_close(file);
}

TEST_F(CorefileTest, StreamModeErrors)
{
	// a file open for reading and writing refuses the mode
	std::string p = put("rw.bin", "x");
	corefile *file;
	ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_READ | FOPEN_WRITE, &file));
	EXPECT_EQ(FILERR_INVALID_ACCESS, corefile_compress(file, 6));
	// A result of 0 shows that the refused call left the mode off, since a seek in stream mode
	// returns 1.
	EXPECT_EQ(0, corefile_seek(file, 0, SEEK_SET));
	corefile_close(file);

	// a truncated stream gives a short read
	const std::string data = pattern(5000, 2);
	p = path("cut.bin");
	ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_WRITE | FOPEN_CREATE, &file));
	ASSERT_EQ(FILERR_NONE, corefile_compress(file, 9));
	ASSERT_EQ(data.size(), corefile_write(file, data.data(), data.size()));
	corefile_close(file);   // closing ends the stream
	std::string raw = slurp(p);
	std::string cut = put("cut2.bin", raw.substr(0, raw.size() / 2));

	std::vector<char> buf(data.size());
	ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_READ, &file));
	// The level used for writing was 9. When reading, a different nonzero level still decodes the
	// stream.
	ASSERT_EQ(FILERR_NONE, corefile_compress(file, 1));
	EXPECT_EQ(data.size(), corefile_read(file, buf.data(), buf.size()));
	corefile_close(file);

	ASSERT_EQ(FILERR_NONE, corefile_open(cut.c_str(), FOPEN_READ, &file));
	ASSERT_EQ(FILERR_NONE, corefile_compress(file, 1));
	// A stream cut in half shows up as a smaller count, so callers have to compare the result with
	// the size they asked for.
	EXPECT_LT(corefile_read(file, buf.data(), buf.size()), data.size());
	corefile_close(file);

	// garbage in place of a stream
	std::string junk = put("junk.bin", std::string(600, '\x5a'));
	ASSERT_EQ(FILERR_NONE, corefile_open(junk.c_str(), FOPEN_READ, &file));
	ASSERT_EQ(FILERR_NONE, corefile_compress(file, 1));
	// Starting the mode succeeds even on junk. The trouble appears at the first read, which
	// returns nothing.
	EXPECT_EQ(0u, corefile_read(file, buf.data(), 300));
	corefile_close(file);
}

TEST_F(CorefileTest, CommitReplacesOnlyAfterWholeWrites)
{
	const std::string data = pattern(3000, 5);
	std::string p = put("state.bin", "old");
	corefile *file;

	// a compressed stream ends at the commit, which then replaces the file
	ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &file));
	ASSERT_EQ(FILERR_NONE, corefile_compress(file, 6));
	ASSERT_EQ(data.size(), corefile_write(file, data.data(), data.size()));
	// Until the commit, the new data is kept away from the target path, where readers still find
	// the old contents.
	EXPECT_EQ("old", slurp(p));
	// The stream was not ended by hand, so the commit has to finish it before replacing the file;
	// otherwise uncompress would fail below. The handle is not used again afterwards.
	EXPECT_EQ(FILERR_NONE, corefile_commit(file));
	std::string packed = slurp(p);
	std::vector<char> out(data.size());
	uLongf outlen = out.size();
	ASSERT_EQ(Z_OK, uncompress(reinterpret_cast<Bytef *>(out.data()), &outlen,
	                           reinterpret_cast<const Bytef *>(packed.data()), packed.size()));
	EXPECT_EQ(data, std::string(out.data(), outlen));

	// closed without a commit: the old file stays
	ASSERT_EQ(FILERR_NONE, corefile_open(p.c_str(), FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &file));
	corefile_printf(file, "lost");
	corefile_close(file);
	EXPECT_EQ(packed, slurp(p));
	// One entry, the target itself, may remain, so giving up the new file must also remove
	// whatever held its data.
	EXPECT_EQ(1, std::distance(fs::directory_iterator(dir_), fs::directory_iterator()));

	// a failed write makes the commit fail
	ASSERT_EQ(FILERR_NONE, corefile_open("/dev/full", FOPEN_WRITE | FOPEN_CREATE, &file));
	// On Linux, /dev/full opens normally but fails every write for lack of space, which gives a
	// write error without filling a disk.
	EXPECT_EQ(0u, corefile_write(file, "x", 1));
	// The commit reports the earlier failed write even though this file was opened without
	// FOPEN_REPLACE.
	EXPECT_EQ(FILERR_FAILURE, corefile_commit(file));
}

/***************************************************************************
    File-name helpers
***************************************************************************/

TEST(CorefileNames, StrEndsWithNocase)
{
	// clang-format off
	struct { const char *str, *ending; int want; } cases[] = {
		{ "game.zip", ".ZIP", 1 },
		{ "GAME.ZIP", ".zip", 1 },
		{ "game.zip", "", 1 },
		{ "", "", 1 },
		{ "zip", ".zip", 0 },
		{ "game.zip", "game.zip.zip", 0 },
		{ "game.chd", ".zip", 0 },
	};
	// clang-format on
	for (const auto &c : cases)
		EXPECT_EQ(c.want, str_ends_with_nocase(c.str, c.ending)) << c.str << " / " << c.ending;
}

// Slash, backslash and colon all end the directory part, and stripping removes from the last dot
// on, so "arch.tar.gz" gives "arch.tar". A name that starts with its only dot, such as ".hidden",
// becomes empty.
TEST(CorefileNames, PathBasename)
{
	// clang-format off
	struct { const char *path; int strip; const char *want; } cases[] = {
		{ "C:\\roms\\game\\file.bin", 1, "file" },
		{ "C:\\roms\\game\\file.bin", 0, "file.bin" },
		{ "dir/sub/arch.tar.gz", 1, "arch.tar" },
		{ "plain", 0, "plain" },
		{ "plain", 1, "plain" },
		{ "c:name.ext", 1, "name" },
		{ "dir/.hidden", 1, "" },
		{ "dir/", 0, "" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		dynstr str;
		dynstr_init(&str);
		// Old text in the string shows that the result replaces it instead of being appended, also
		// when the result is empty.
		dynstr_copy_cstr(&str, "old contents");
		EXPECT_EQ(&str, dynstr_path_basename(&str, c.path, c.strip));
		EXPECT_STREQ(c.want, dynstr_text(&str)) << c.path;
		dynstr_destroy(&str);
	}
}
