// ZIP archive reader: archives built here with zlib and by Info-ZIP, the
// end-record search, unsupported, malformed and damaged archives, the cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <zlib.h>

#include "lib/util/unzip.h"
#include "outside_tool.h"
#include "zipwriter.h"

namespace fs = std::filesystem;

namespace {

// Builds ZIP archives in a temporary directory, changes chosen bytes and checks what the reader
// makes of them. One fixed list of members supplies both the archive contents and the expected
// data. Tests patch copies of good.zip at header offsets and mostly read them through extract,
// which opens, finds, checks, decompresses and closes. Closed archives stay in the reader's cache
// under their path, so it is purged after each test and whenever a file is rewritten under the
// same name.
typedef std::vector<uint8_t> bytes;

// A file that cannot be opened gives an empty result.
bytes read_file(const fs::path &path)
{
	std::ifstream in(path, std::ios::binary);
	return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const fs::path &path, const bytes &data)
{
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char *>(data.data()), std::streamsize(data.size()));
}

// Reads a little-endian value. The top byte is widened to unsigned first, because shifting it by
// 24 as an int could reach the sign bit. The caller must make sure that four bytes exist at the
// offset.
uint32_t get32(const bytes &b, size_t at) { return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24); }
void put16(bytes &b, size_t at, uint16_t v) { b[at] = uint8_t(v); b[at + 1] = uint8_t(v >> 8); }
void put32(bytes &b, size_t at, uint32_t v) { put16(b, at, uint16_t(v)); put16(b, at + 2, uint16_t(v >> 16)); }

// The same seed gives the same bytes in each run, so the archives and the damage test are
// repeatable.
bytes random_bytes(size_t count, uint32_t seed)
{
	bytes b(count);
	for (uint8_t &v : b)
	{
		seed = seed * 1103515245 + 12345;
		// Uses higher bits of the state because the lowest bits of such a generator repeat after a
		// few steps.
		v = uint8_t(seed >> 16);
	}
	return b;
}

// The members of the fixture archives, in archive order.
const std::vector<zip_member> &fixture_members()
{
	// Built on the first call and shared afterwards, so the archives and the expected data come
	// from the same list.
	static const std::vector<zip_member> members = [] {
		bytes stored;
		// 4 * 256 = 1024 bytes. The malformed cases that declare 1023 and 1025 bytes depend on
		// this size.
		for (int i = 0; i < 4; i++)
			for (int v = 0; v < 256; v++)
				stored.push_back(uint8_t(v));
		std::string line = "The quick brown fox jumps over the lazy dog.\n", text;
		// 2000 lines of 45 characters make 90000 bytes.
		for (int i = 0; i < 2000; i++)
			text += line;
		// After the name and data come the compression method, 0 for stored or 8 for deflate, and
		// the zlib level. The order matters: tests compare by position and count the entries
		// before a damaged one.
		std::vector<zip_member> m = {
			{ "stored.bin", stored, 0, 0 },
			{ "text.txt", bytes(text.begin(), text.end()), 8, 9 },
			{ "random.bin", random_bytes(50000, 1234), 8, 6 },
			{ "dir/empty.bin", {}, 8, 6 },
			// about 1030 times smaller deflated: near the most deflate can do
			{ "zeros.bin", bytes(1 << 20, 0), 8, 9 },
		};
		// deflate data of exactly one 16 KB input chunk
		const bytes source = random_bytes(17000, 99);
		// Level 0 copies the data and adds a few bytes of block headers, so the length wanted lies
		// a little below 16384. It is searched for because the overhead depends on how zlib splits
		// the blocks.
		for (size_t n = 16000; n < 17000; n++)
		{
			bytes piece(source.begin(), source.begin() + long(n));
			if (zip_deflate_raw(piece, 0).size() == 16384)
			{
				// If no length fits, this member is missing and SetUp fails on the name of the
				// last one.
				m.push_back({ "chunk.bin", piece, 8, 0 });
				break;
			}
		}
		return m;
	}();
	return members;
}

size_t find_ecd(const bytes &b)
{
	// Searches backwards from the last place where the 22-byte record fits, so the last signature
	// in the file wins. The subtraction is unsigned, so the data must have at least 21 bytes.
	for (size_t i = b.size() - 21; i-- > 0;)
		if (b[i] == 'P' && b[i + 1] == 'K' && b[i + 2] == 5 && b[i + 3] == 6)
			return i;
	return 0;
}

// Offset of a member's central-directory entry.
size_t find_cd_entry(const bytes &b, const char *name)
{
	size_t len = strlen(name);
	// Starts at the directory offset held in the end record and moves byte by byte, without
	// relying on the entries' own lengths. The name follows 46 fixed bytes. Just the low byte of
	// its length is compared, which is enough for names under 256 characters.
	for (size_t i = get32(b, find_ecd(b) + 16); i + 46 + len <= b.size(); i++)
		if (b[i] == 'P' && b[i + 1] == 'K' && b[i + 2] == 1 && b[i + 3] == 2
			&& b[i + 28] == len && memcmp(&b[i + 46], name, len) == 0)
			return i;
	ADD_FAILURE() << "no entry " << name;
	return 0;
}

// Central-directory field offsets within an entry.
enum { CD_VERSION_NEEDED = 6, CD_METHOD = 10, CD_COMPRESSED = 20, CD_UNCOMPRESSED = 24, CD_NAME_LENGTH = 28,
	CD_START_DISK = 34, CD_LOCAL_OFFSET = 42 };

// Keeps the check and the decompression apart, because a malformed member may fail them with
// different codes.
struct member_result
{
	int err;                // zip_result of the open or the decompression; -1 member not found
	int check;              // zip_file_check_entry, or the open's result
	bytes data;
};

// Opens the archive, finds the member, checks it and decompresses it into a
// buffer of its uncompressed length (or buflen), closes.
member_result extract(const std::string &path, const char *name, int64_t buflen = -1)
{
	// Both codes stay -1 when the walk ends without meeting the name.
	member_result r = { -1, -1, {} };
	zip_file *zip;
	zip_result err = zip_file_open(path.c_str(), &zip);
	if (err != ZIPERR_NONE)
	{
		// A failed open must also clear the caller's pointer.
		EXPECT_EQ(zip, nullptr);
		r.err = r.check = err;
		return r;
	}
	for (const zip_file_header *h = zip_file_first_entry(zip); h != nullptr; h = zip_file_next_entry(zip))
		if (strcmp(h->filename, name) == 0)
		{
			// The check and the decompression work on the entry where the walk stands, so both
			// must run before the next step.
			r.check = zip_file_check_entry(zip);
			// A caller that expects a false length passes its own buflen; otherwise the declared
			// length, up to 4 GB, would be allocated here.
			r.data.resize(size_t(buflen >= 0 ? buflen : h->uncompressed_length));
			r.err = zip_file_decompress(zip, r.data.data(), uint32_t(r.data.size()));
			break;
		}
	zip_file_close(zip);
	return r;
}

// Holds the directory shared by all tests of the suite and the helpers that make files in it. The
// directory is created once and removed at the end; the cache is purged after each test.
class Unzip : public testing::Test
{
protected:
	static fs::path dir;

	static void SetUpTestSuite()
	{
		// A writable array, because mkdtemp replaces the X characters in place.
		char templ[] = "/tmp/drux_unzip_XXXXXX";
		ASSERT_NE(mkdtemp(templ), nullptr);
		dir = templ;
		write_file(dir / "good.zip", make_zip(fixture_members()));
		// The comment moves the start of the end record to 1522 bytes before the end of the file:
		// 1500 for the text and 22 for the record.
		write_file(dir / "comment.zip", make_zip(fixture_members(), std::string(1500, 'c')));
	}

	static void TearDownTestSuite()
	{
		zip_file_purge_cache();
		fs::remove_all(dir);
	}

	void SetUp() override
	{
		ASSERT_EQ(fixture_members().back().name, std::string("chunk.bin")) << "no piece deflates to 16 KB";
	}

	void TearDown() override
	{
		// Otherwise a later test could be handed an archive that this one left in the cache.
		zip_file_purge_cache();
	}

	static std::string path(const char *name) { return (dir / name).string(); }

	static const bytes &payload(const char *member)
	{
		for (const zip_member &m : fixture_members())
			if (m.name == member)
				return m.data;
		ADD_FAILURE() << "no member " << member;
		// The function returns a reference, so even the failure path needs an object that outlives
		// the call.
		static const bytes none;
		return none;
	}

	// good.zip changed by a function, written under a new name.
	static std::string variant(const char *name, const std::function<void(bytes &)> &change)
	{
		// Reads good.zip afresh each time, so changes do not add up from one variant to the next.
		bytes b = read_file(dir / "good.zip");
		change(b);
		write_file(dir / name, b);
		return path(name);
	}
};

fs::path Unzip::dir;

} // namespace

TEST_F(Unzip, ReadsEveryMember)
{
	for (const char *archive : { "good.zip", "comment.zip" })
	{
		zip_file *zip;
		ASSERT_EQ(zip_file_open(path(archive).c_str(), &zip), ZIPERR_NONE) << archive;
		const std::vector<zip_member> &members = fixture_members();
		size_t n = 0;
		for (const zip_file_header *h = zip_file_first_entry(zip); h != nullptr; h = zip_file_next_entry(zip), n++)
		{
			// Must stop the test here, since members[n] is used next.
			ASSERT_LT(n, members.size());
			EXPECT_STREQ(h->filename, members[n].name.c_str());
			const bytes &expect = members[n].data;
			EXPECT_EQ(h->uncompressed_length, expect.size());
			// The expected value is computed from the source data, independently of the archive.
			EXPECT_EQ(h->crc, crc32(0, expect.data(), uInt(expect.size())));

			// One spare byte keeps the pointer from being null for the empty member; it is cut off
			// again before the comparison.
			bytes out(expect.size() + 1);
			EXPECT_EQ(zip_file_check_entry(zip), ZIPERR_NONE) << members[n].name;
			ASSERT_EQ(zip_file_decompress(zip, out.data(), uint32_t(expect.size())), ZIPERR_NONE) << members[n].name;
			out.resize(expect.size());
			EXPECT_EQ(out, expect) << members[n].name;
		}
		EXPECT_EQ(n, members.size());
		// The walk stays at its end when asked again.
		EXPECT_EQ(zip_file_next_entry(zip), nullptr);

		// the walk restarts, and a too-small buffer is refused
		const zip_file_header *h = zip_file_first_entry(zip);
		ASSERT_NE(h, nullptr);
		EXPECT_STREQ(h->filename, "stored.bin");
		bytes small(100);
		// stored.bin has 1024 bytes, so 100 cannot hold it.
		EXPECT_EQ(zip_file_decompress(zip, small.data(), uint32_t(small.size())), ZIPERR_BUFFER_TOO_SMALL);
		zip_file_close(zip);
	}
}

TEST_F(Unzip, EndRecordSearch)
{
	bytes good = read_file(dir / "good.zip");
	auto with_tail = [&](const char *name, size_t tail) {
		bytes b = good;
		// Bytes after the end record push it away from the end of the file, where the search
		// begins. With 20000 of them it starts 20022 bytes before the end.
		b.insert(b.end(), tail, 'x');
		write_file(dir / name, b);
		return path(name);
	};
	write_file(dir / "short.bin", bytes(100, 'x'));
	write_file(dir / "mid.bin", bytes(5000, 'x'));
	write_file(dir / "empty.bin", bytes());

	static const struct { const char *name; size_t tail; int err; } cases[] =
	{
		{ "tail20000.zip", 20000, ZIPERR_NONE },            // found by the 32 KB read
		{ "tail40000.zip", 40000, ZIPERR_OUT_OF_MEMORY },   // beyond the last read size
	};
	for (const auto &c : cases)
		EXPECT_EQ(extract(with_tail(c.name, c.tail), "text.txt").err, c.err) << c.name;

	// Files without an end record, shorter or longer and even empty, are reported as not being an
	// archive. A missing file gives a file error instead.
	EXPECT_EQ(extract(path("short.bin"), "x").err, ZIPERR_BAD_SIGNATURE);
	EXPECT_EQ(extract(path("mid.bin"), "x").err, ZIPERR_BAD_SIGNATURE);
	EXPECT_EQ(extract(path("empty.bin"), "x").err, ZIPERR_BAD_SIGNATURE);
	EXPECT_EQ(extract(path("missing.zip"), "x").err, ZIPERR_FILE_ERROR);
	// Offsets count from the start of the file, so bytes added at the end do not disturb the
	// member data.
	EXPECT_EQ(extract(path("tail20000.zip"), "random.bin").data, payload("random.bin"));
}

TEST_F(Unzip, UnsupportedMembers)
{
	// Just the central directory entry is patched, and the local header keeps its old values. That
	// is enough for a refusal, so the reader goes by the directory.
	std::string method = variant("method.zip", [](bytes &b) { put16(b, find_cd_entry(b, "text.txt") + CD_METHOD, 12); });
	// 45 stands for version 4.5 of the format.
	std::string version = variant("version.zip", [](bytes &b) { put16(b, find_cd_entry(b, "text.txt") + CD_VERSION_NEEDED, 45); });
	std::string disk = variant("disk.zip", [](bytes &b) { put16(b, find_cd_entry(b, "text.txt") + CD_START_DISK, 1); });
	for (const std::string &p : { method, version, disk })
	{
		EXPECT_EQ(extract(p, "text.txt").err, ZIPERR_UNSUPPORTED) << p;
		// One unsupported member does not spoil the others in the same archive.
		EXPECT_EQ(extract(p, "random.bin").data, payload("random.bin")) << p;
		EXPECT_EQ(extract(p, "stored.bin").data, payload("stored.bin")) << p;
	}

	// This and the next change are in the end record, so they concern the whole archive: first the
	// number of this disk, then the count of entries on it, which no longer equals the total.
	std::string multi = variant("multi.zip", [](bytes &b) { put16(b, find_ecd(b) + 4, 1); });
	EXPECT_EQ(extract(multi, "text.txt").err, ZIPERR_UNSUPPORTED);
	std::string split = variant("split.zip", [](bytes &b) { put16(b, find_ecd(b) + 8, 2); });
	EXPECT_EQ(extract(split, "text.txt").err, ZIPERR_UNSUPPORTED);
}

TEST_F(Unzip, MalformedArchivesGiveErrors)
{
	// The check comes before any buffer of the declared length is allocated;
	// the decompression gets a buffer of the member's true length.
	static const struct
	{
		const char *name;
		std::function<void(bytes &)> change;
		const char *member;
		// The two results can differ. The decompression compares the buffer with the declared
		// length first, so a member with a length far too large gives ZIPERR_BUFFER_TOO_SMALL
		// there but fails the check with another code.
		int check, err;
	} cases[] =
	{
		{ "cdsize.zip", [](bytes &b) { put32(b, find_ecd(b) + 12, get32(b, find_ecd(b) + 12) + 1000); }, "text.txt",
			ZIPERR_FILE_TRUNCATED, ZIPERR_FILE_TRUNCATED },
		{ "cdoffset.zip", [](bytes &b) { put32(b, find_ecd(b) + 16, uint32_t(b.size())); }, "text.txt",
			ZIPERR_FILE_TRUNCATED, ZIPERR_FILE_TRUNCATED },
		{ "cdhuge.zip", [](bytes &b) { put32(b, find_ecd(b) + 12, 0xffffffff); }, "text.txt",
			ZIPERR_FILE_TRUNCATED, ZIPERR_FILE_TRUNCATED },
		{ "cdcut.zip", [](bytes &b) {
			// Cuts out the second half of the directory and puts the unchanged end record behind
			// the rest, so the declared size now reaches past the end of the file.
			size_t ecd = find_ecd(b), cd = get32(b, ecd + 16), size = get32(b, ecd + 12);
			bytes tail(b.begin() + long(ecd), b.end());
			b.resize(cd + size / 2);
			b.insert(b.end(), tail.begin(), tail.end());
		}, "text.txt", ZIPERR_FILE_TRUNCATED, ZIPERR_FILE_TRUNCATED },
		// more than its few hundred deflated bytes can expand to
		{ "ulen.zip", [](bytes &b) { put32(b, find_cd_entry(b, "text.txt") + CD_UNCOMPRESSED, 0xffffffff); }, "text.txt",
			ZIPERR_DECOMPRESS_ERROR, ZIPERR_BUFFER_TOO_SMALL },
		{ "ulen1033.zip", [](bytes &b) {
			size_t e = find_cd_entry(b, "text.txt");
			// Deflate can expand data at most about 1032 times, so 1033 is just beyond what is
			// possible. zeros.bin, at about 1030, must still pass.
			put32(b, e + CD_UNCOMPRESSED, get32(b, e + CD_COMPRESSED) * 1033);
		}, "text.txt", ZIPERR_DECOMPRESS_ERROR, ZIPERR_BUFFER_TOO_SMALL },
		{ "clen.zip", [](bytes &b) { put32(b, find_cd_entry(b, "text.txt") + CD_COMPRESSED, 0xffffffff); }, "text.txt",
			ZIPERR_FILE_TRUNCATED, ZIPERR_FILE_TRUNCATED },
		{ "chalf.zip", [](bytes &b) { size_t e = find_cd_entry(b, "random.bin"); put32(b, e + CD_COMPRESSED, get32(b, e + CD_COMPRESSED) / 2); },
			"random.bin", ZIPERR_NONE, ZIPERR_DECOMPRESS_ERROR },
		{ "stlong.zip", [](bytes &b) { size_t e = find_cd_entry(b, "stored.bin"); put32(b, e + CD_COMPRESSED, 1025); }, "stored.bin",
			ZIPERR_DECOMPRESS_ERROR, ZIPERR_DECOMPRESS_ERROR },
		{ "stshort.zip", [](bytes &b) { size_t e = find_cd_entry(b, "stored.bin"); put32(b, e + CD_COMPRESSED, 1023); }, "stored.bin",
			ZIPERR_DECOMPRESS_ERROR, ZIPERR_DECOMPRESS_ERROR },
		{ "stpast.zip", [](bytes &b) {
			// Both lengths are set to the file size. They agree, as a stored member requires, but
			// data that begins after a local header would then run past the end of the file.
			size_t e = find_cd_entry(b, "stored.bin");
			put32(b, e + CD_COMPRESSED, uint32_t(b.size()));
			put32(b, e + CD_UNCOMPRESSED, uint32_t(b.size()));
		}, "stored.bin", ZIPERR_FILE_TRUNCATED, ZIPERR_BUFFER_TOO_SMALL },
		{ "local.zip", [](bytes &b) { put32(b, find_cd_entry(b, "text.txt") + CD_LOCAL_OFFSET, uint32_t(b.size() - 10)); }, "text.txt",
			ZIPERR_FILE_TRUNCATED, ZIPERR_FILE_TRUNCATED },
		{ "localfar.zip", [](bytes &b) { put32(b, find_cd_entry(b, "text.txt") + CD_LOCAL_OFFSET, 0xfffffff0); }, "text.txt",
			ZIPERR_FILE_TRUNCATED, ZIPERR_FILE_TRUNCATED },
		{ "method8raw.zip", [](bytes &b) { put16(b, find_cd_entry(b, "stored.bin") + CD_METHOD, 8); }, "stored.bin",
			ZIPERR_NONE, ZIPERR_DECOMPRESS_ERROR },
		{ "method12.zip", [](bytes &b) { put16(b, find_cd_entry(b, "text.txt") + CD_METHOD, 12); }, "text.txt",
			ZIPERR_UNSUPPORTED, ZIPERR_UNSUPPORTED },
	};
	for (const auto &c : cases)
	{
		std::string p = variant(c.name, c.change);
		// The buffer has the member's true size, so the false lengths written above are not used
		// for allocation.
		member_result r = extract(p, c.member, int64_t(payload(c.member).size()));
		EXPECT_EQ(r.check, c.check) << c.name;
		EXPECT_EQ(r.err, c.err) << c.name;
	}

	// A member of a few hundred bytes that says it holds 4 GB is refused
	// before anything of that size is allocated; the others still read.
	bytes bomb = make_zip({ { "small.bin", bytes(100, 'a'), 8, 9 }, { "bomb.bin", bytes(1000, 0), 8, 9 } });
	// Declares almost 4 GB for data that really unpacks to 1000 bytes.
	put32(bomb, find_cd_entry(bomb, "bomb.bin") + CD_UNCOMPRESSED, 0xfffffff0);
	ASSERT_LT(bomb.size(), 300u);
	write_file(dir / "bomb.zip", bomb);
	// The explicit 1000 keeps extract from allocating the declared length itself.
	EXPECT_EQ(extract(path("bomb.zip"), "bomb.bin", 1000).check, ZIPERR_DECOMPRESS_ERROR);
	EXPECT_EQ(extract(path("bomb.zip"), "small.bin").data, bytes(100, 'a'));

	// the stored member whose lengths lie past the end gets a buffer big enough
	EXPECT_EQ(extract(path("stpast.zip"), "stored.bin", int64_t(read_file(dir / "stpast.zip").size())).err, ZIPERR_FILE_TRUNCATED);

	// an entry running past the directory ends the walk; earlier entries still work
	std::string overrun = variant("overrun.zip", [](bytes &b) { put16(b, find_cd_entry(b, "random.bin") + CD_NAME_LENGTH, 0xfff0); });
	zip_file *zip;
	// Opening succeeds although an entry is broken; the fault shows when the walk reaches it.
	ASSERT_EQ(zip_file_open(overrun.c_str(), &zip), ZIPERR_NONE);
	int n = 0;
	for (const zip_file_header *h = zip_file_first_entry(zip); h != nullptr; h = zip_file_next_entry(zip))
		n++;
	// stored.bin and text.txt come before the damaged random.bin.
	EXPECT_EQ(n, 2);
	zip_file_close(zip);
	EXPECT_EQ(extract(overrun, "text.txt").data, payload("text.txt"));
}

TEST_F(Unzip, DamagedArchivesGiveOnlyErrorCodes)
{
	// Random damage anywhere, or in the directory and end record. Every
	// result is one of the codes that damage can cause (opening: out of
	// memory, bad signature, truncated, unsupported; reading: decompression
	// error, truncated, unsupported); a member whose own bytes, whose
	// directory entry and the entries before it and the end record are all
	// untouched still reads back whole; a member its check refuses fails its
	// decompression the same way.
	const bytes good = read_file(dir / "good.zip");
	const size_t ecd = find_ecd(good), cd = get32(good, ecd + 16);
	// For one member: the range of its local header, name and data, and the end of its directory
	// entry. The ends are exclusive.
	struct span { size_t local_begin, local_end, cd_end; };
	std::vector<span> spans;
	for (const zip_member &m : fixture_members())
	{
		size_t entry = find_cd_entry(good, m.name.c_str());
		size_t local = get32(good, entry + CD_LOCAL_OFFSET);
		// A local header has 30 fixed bytes and a directory entry 46, both followed by the name.
		spans.push_back({ local, local + 30 + m.name.size() + get32(good, entry + CD_COMPRESSED), entry + 46 + m.name.size() });
	}

	// A fixed seed, so a failing round can be repeated.
	uint32_t seed = 99;
	int intact = 0, refused = 0;
	for (int round = 0; round < 300; round++)
	{
		bytes b = good;
		std::vector<size_t> flipped;
		// One to four bytes are changed, depending on the round.
		for (int flips = 0; flips < 1 + round % 4; flips++)
		{
			seed = seed * 1103515245 + 12345;
			// Odd rounds hit the directory or the end record, even rounds any place. Member data
			// makes up most of the file, so hits spread over all of it would seldom reach the
			// directory.
			size_t at = (round & 1) ? cd + (seed >> 8) % (good.size() - cd) : (seed >> 8) % good.size();
			// The mask lies between 1 and 255, never 0, so each flip changes its byte. Two flips
			// at one place may cancel out; the place still counts as touched, which merely skips a
			// check.
			b[at] ^= uint8_t(1 + (seed >> 24) % 255);
			flipped.push_back(at);
		}
		auto touched = [&](size_t begin, size_t end) {
			return std::any_of(flipped.begin(), flipped.end(), [&](size_t at) { return at >= begin && at < end; });
		};
		write_file(dir / "flip.zip", b);
		// Each round reuses the name flip.zip, so a cached archive from an earlier round would
		// otherwise be returned.
		zip_file_purge_cache();

		zip_file *zip;
		zip_result openerr = zip_file_open(path("flip.zip").c_str(), &zip);
		const bool ecd_intact = !touched(ecd, good.size());
		if (openerr != ZIPERR_NONE)
		{
			// Damage to members or directory entries alone must not stop the archive from opening.
			EXPECT_FALSE(ecd_intact) << "round " << round;
			EXPECT_TRUE(openerr == ZIPERR_OUT_OF_MEMORY || openerr == ZIPERR_BAD_SIGNATURE
				|| openerr == ZIPERR_FILE_TRUNCATED || openerr == ZIPERR_UNSUPPORTED) << openerr;
			continue;
		}

		std::vector<bool> read_back(spans.size(), false);
		for (const zip_file_header *h = zip_file_first_entry(zip); h != nullptr; h = zip_file_next_entry(zip))
		{
			zip_result check = zip_file_check_entry(zip);
			EXPECT_TRUE(check == ZIPERR_NONE || check == ZIPERR_DECOMPRESS_ERROR || check == ZIPERR_FILE_TRUNCATED
				|| check == ZIPERR_UNSUPPORTED) << check;
			if (check != ZIPERR_NONE)
			{
				// a buffer that cannot be too small: the refusal comes first
				bytes small(1);
				// Claims the full declared length although the buffer has one byte. This relies on
				// the refusal coming before anything is written.
				uint32_t room = h->uncompressed_length;
				EXPECT_EQ(zip_file_decompress(zip, small.data(), room), check) << "round " << round;
				refused++;
				continue;
			}
			bytes out(size_t(h->uncompressed_length) + 1);     // never a null buffer
			zip_result err = zip_file_decompress(zip, out.data(), h->uncompressed_length);
			// Drops the spare byte so that the size can match the expected data.
			out.pop_back();
			// ZIPERR_BUFFER_TOO_SMALL is not accepted, because the declared length was passed as
			// the room.
			EXPECT_TRUE(err == ZIPERR_NONE || err == ZIPERR_DECOMPRESS_ERROR || err == ZIPERR_FILE_TRUNCATED) << err;
			// A member counts as read back when both name and contents match, so a damaged name or
			// wrong data does not count as success.
			for (size_t i = 0; i < spans.size(); i++)
				if (fixture_members()[i].name == h->filename && err == ZIPERR_NONE
						&& out == fixture_members()[i].data)
					read_back[i] = true;
		}
		zip_file_close(zip);

		// Entries before the member matter as well, since the walk must step over them to reach
		// it. The range therefore starts at the directory, not at the member's own entry.
		for (size_t i = 0; i < spans.size(); i++)
			if (ecd_intact && !touched(cd, spans[i].cd_end) && !touched(spans[i].local_begin, spans[i].local_end))
			{
				EXPECT_TRUE(read_back[i]) << fixture_members()[i].name << " in round " << round;
				intact++;
			}
	}
	// the damage reached both kinds of case
	EXPECT_GT(intact, 100);
	EXPECT_GT(refused, 10);
}

TEST_F(Unzip, CacheKeepsRecentArchives)
{
	bytes good = read_file(dir / "good.zip");

	// a cached archive comes back without touching the file; data needs it again
	write_file(dir / "cached.zip", good);
	zip_file *first, *again;
	ASSERT_EQ(zip_file_open(path("cached.zip").c_str(), &first), ZIPERR_NONE);
	zip_file_close(first);
	// With the file gone, a successful open can come only from the cache.
	fs::remove(dir / "cached.zip");
	ASSERT_EQ(zip_file_open(path("cached.zip").c_str(), &again), ZIPERR_NONE);
	EXPECT_EQ(again, first);
	zip_file_close(again);
	ASSERT_EQ(zip_file_open(path("cached.zip").c_str(), &again), ZIPERR_NONE);
	EXPECT_EQ(again, first);
	const zip_file_header *h = zip_file_first_entry(again);
	ASSERT_NE(h, nullptr);
	// The directory is still in memory, so the walk works without the file.
	EXPECT_STREQ(h->filename, "stored.bin");
	bytes out(h->uncompressed_length);
	// Member data is not cached, so reading it has to open the file again and fails.
	EXPECT_EQ(zip_file_decompress(again, out.data(), uint32_t(out.size())), ZIPERR_FILE_ERROR);
	zip_file_close(again);
	zip_file_purge_cache();
	EXPECT_EQ(extract(path("cached.zip"), "stored.bin").err, ZIPERR_FILE_ERROR);

	// the ninth close pushes out the archive closed first
	std::vector<std::string> names;
	std::vector<zip_file *> open;
	// One archive more than the cache holds. All stay open together, so none of them can be reused
	// for another.
	for (int i = 0; i < ZIP_CACHE_SIZE + 1; i++)
	{
		names.push_back(path(("c" + std::to_string(i) + ".zip").c_str()));
		write_file(names.back(), good);
		zip_file *zip;
		ASSERT_EQ(zip_file_open(names.back().c_str(), &zip), ZIPERR_NONE);
		open.push_back(zip);
	}
	// The order of closing decides the age in the cache: c0 is closed first and is the one pushed
	// out.
	for (zip_file *zip : open)
		zip_file_close(zip);
	for (const std::string &n : names)
		fs::remove(n);
	// Starts at 1 because c0 has left the cache. The pointers must equal the earlier ones, which
	// shows that the archives were kept and not read again.
	for (int i = 1; i < ZIP_CACHE_SIZE + 1; i++)
	{
		zip_file *zip;
		EXPECT_EQ(zip_file_open(names[i].c_str(), &zip), ZIPERR_NONE) << names[i];
		EXPECT_EQ(zip, open[i]);
	}
	zip_file *zip;
	EXPECT_EQ(zip_file_open(names[0].c_str(), &zip), ZIPERR_FILE_ERROR);
	// open[0] is left out: that archive was already dropped by the cache. The others were reopened
	// above and are closed once more.
	for (int i = 1; i < ZIP_CACHE_SIZE + 1; i++)
		zip_file_close(open[i]);
}

TEST_F(Unzip, InfoZipArchives)
{
	REQUIRE_OUTSIDE_TOOL("zip -v", "Info-ZIP zip");

	fs::path iz = dir / "iz";
	fs::create_directories(iz);
	write_file(iz / "text.txt", payload("text.txt"));
	write_file(iz / "random.bin", payload("random.bin"));
	// Each std::system call starts its own shell, so the change of directory has to be repeated in
	// each command.
	std::string q = "cd '" + iz.string() + "' && ";
	ASSERT_EQ(std::system((q + "zip -q -0 stored.zip text.txt random.bin").c_str()), 0);
	ASSERT_EQ(std::system((q + "zip -q -9 deflated.zip text.txt random.bin").c_str()), 0);
	// from a pipe: a data descriptor after the data, and no ZIP64 record
	ASSERT_EQ(std::system((q + "zip -q -fz- - - < text.txt | cat > piped.zip").c_str()), 0);
	// from standard input without -fz-: ZIP64-ready, version 4.5 needed
	ASSERT_EQ(std::system((q + "zip -q stdin.zip - < text.txt").c_str()), 0);

	for (const char *archive : { "stored.zip", "deflated.zip" })
		for (const char *m : { "text.txt", "random.bin" })
		{
			member_result r = extract((iz / archive).string(), m);
			EXPECT_EQ(r.err, ZIPERR_NONE) << archive << " " << m;
			EXPECT_EQ(r.data, payload(m)) << archive << " " << m;
		}
	// Input from a pipe has no file name, so the member is called "-". Its lengths follow the data
	// instead of standing in the local header, so reading it depends on the central directory.
	member_result piped = extract((iz / "piped.zip").string(), "-");
	EXPECT_EQ(piped.err, ZIPERR_NONE);
	EXPECT_EQ(piped.data, payload("text.txt"));
	EXPECT_EQ(extract((iz / "stdin.zip").string(), "-").err, ZIPERR_UNSUPPORTED);
}
