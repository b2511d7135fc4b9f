// ZIP archive reader: archives written by Python's zipfile and Info-ZIP,
// the end-record search, unsupported and malformed archives, the cache.
#include <gtest/gtest.h>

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

namespace fs = std::filesystem;

namespace {

typedef std::vector<uint8_t> bytes;

// Members of the Python-made archives, in archive order.
const char *const members[] = { "stored.bin", "text.txt", "random.bin", "dir/empty.bin", "chunk.bin" };

const char make_archives_py[] = R"PY(
import os, random, sys, zipfile, zlib
d = sys.argv[1]
rnd = random.Random(1234)
items = [
    ('stored.bin', bytes(range(256)) * 4, zipfile.ZIP_STORED, None),
    ('text.txt', b'The quick brown fox jumps over the lazy dog.\n' * 2000, zipfile.ZIP_DEFLATED, 9),
    ('random.bin', rnd.randbytes(50000), zipfile.ZIP_DEFLATED, 6),
    ('dir/empty.bin', b'', zipfile.ZIP_DEFLATED, 6),
]
# deflate data of exactly one 16 KB input chunk
src = rnd.randbytes(17000)
for n in range(16000, 17000):
    c = zlib.compressobj(0, zlib.DEFLATED, -15)
    if len(c.compress(src[:n]) + c.flush()) == 16384:
        items.append(('chunk.bin', src[:n], zipfile.ZIP_DEFLATED, 0))
        break
def write(name, comment=b''):
    with zipfile.ZipFile(os.path.join(d, name), 'w') as z:
        for member, data, method, level in items:
            z.writestr(zipfile.ZipInfo(member, (2020, 1, 1, 0, 0, 0)), data, compress_type=method, compresslevel=level)
        z.comment = comment
write('good.zip')
write('comment.zip', b'c' * 1500)
os.makedirs(os.path.join(d, 'payload'), exist_ok=True)
for member, data, method, level in items:
    with open(os.path.join(d, 'payload', member.replace('/', '_')), 'wb') as f:
        f.write(data)
)PY";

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

uint32_t get32(const bytes &b, size_t at) { return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t(b[at + 3]) << 24); }
void put16(bytes &b, size_t at, uint16_t v) { b[at] = uint8_t(v); b[at + 1] = uint8_t(v >> 8); }
void put32(bytes &b, size_t at, uint32_t v) { put16(b, at, uint16_t(v)); put16(b, at + 2, uint16_t(v >> 16)); }

size_t find_ecd(const bytes &b)
{
	for (size_t i = b.size() - 21; i-- > 0;)
		if (b[i] == 'P' && b[i + 1] == 'K' && b[i + 2] == 5 && b[i + 3] == 6)
			return i;
	return 0;
}

// Offset of a member's central-directory entry.
size_t find_cd_entry(const bytes &b, const char *name)
{
	size_t len = strlen(name);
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

struct member_result
{
	int err;                // zip_result of the open or the decompression; -1 member not found
	bytes data;
};

// Opens the archive, finds the member, decompresses it into a buffer of
// its uncompressed length (or buflen), closes.
member_result extract(const std::string &path, const char *name, int64_t buflen = -1)
{
	member_result r = { -1, {} };
	zip_file *zip;
	zip_result err = zip_file_open(path.c_str(), &zip);
	if (err != ZIPERR_NONE)
	{
		EXPECT_EQ(zip, nullptr);
		r.err = err;
		return r;
	}
	for (const zip_file_header *h = zip_file_first_entry(zip); h != nullptr; h = zip_file_next_entry(zip))
		if (strcmp(h->filename, name) == 0)
		{
			r.data.resize(size_t(buflen >= 0 ? buflen : h->uncompressed_length));
			r.err = zip_file_decompress(zip, r.data.data(), uint32_t(r.data.size()));
			break;
		}
	zip_file_close(zip);
	return r;
}

class Unzip : public testing::Test
{
protected:
	static fs::path dir;
	static bool have_python;

	static void SetUpTestSuite()
	{
		char templ[] = "/tmp/drux_unzip_XXXXXX";
		ASSERT_NE(mkdtemp(templ), nullptr);
		dir = templ;
		have_python = std::system("command -v python3 >/dev/null 2>&1") == 0;
		if (!have_python)
			return;
		std::ofstream(dir / "make.py") << make_archives_py;
		std::string cmd = "python3 '" + (dir / "make.py").string() + "' '" + dir.string() + "'";
		have_python = std::system(cmd.c_str()) == 0 && fs::exists(dir / "payload" / "chunk.bin");
	}

	static void TearDownTestSuite()
	{
		zip_file_purge_cache();
		fs::remove_all(dir);
	}

	void SetUp() override
	{
		if (!have_python)
			GTEST_SKIP() << "python3 with zipfile is not available to make the fixtures";
	}

	void TearDown() override
	{
		zip_file_purge_cache();
	}

	static std::string path(const char *name) { return (dir / name).string(); }

	static bytes payload(const char *member)
	{
		std::string name = member;
		for (char &c : name)
			if (c == '/')
				c = '_';
		return read_file(dir / "payload" / name);
	}

	// good.zip changed by a function, written under a new name.
	static std::string variant(const char *name, const std::function<void(bytes &)> &change)
	{
		bytes b = read_file(dir / "good.zip");
		change(b);
		write_file(dir / name, b);
		return path(name);
	}
};

fs::path Unzip::dir;
bool Unzip::have_python;

} // namespace

TEST_F(Unzip, ReadsEveryMember)
{
	for (const char *archive : { "good.zip", "comment.zip" })
	{
		zip_file *zip;
		ASSERT_EQ(zip_file_open(path(archive).c_str(), &zip), ZIPERR_NONE) << archive;
		size_t n = 0;
		for (const zip_file_header *h = zip_file_first_entry(zip); h != nullptr; h = zip_file_next_entry(zip), n++)
		{
			ASSERT_LT(n, std::size(members));
			EXPECT_STREQ(h->filename, members[n]);
			bytes expect = payload(members[n]);
			EXPECT_EQ(h->uncompressed_length, expect.size());
			EXPECT_EQ(h->crc, crc32(0, expect.data(), uInt(expect.size())));

			bytes out(expect.size() + 1);
			ASSERT_EQ(zip_file_decompress(zip, out.data(), uint32_t(expect.size())), ZIPERR_NONE) << members[n];
			out.resize(expect.size());
			EXPECT_EQ(out, expect) << members[n];
		}
		EXPECT_EQ(n, std::size(members));
		EXPECT_EQ(zip_file_next_entry(zip), nullptr);

		// the walk restarts, and a too-small buffer is refused
		const zip_file_header *h = zip_file_first_entry(zip);
		ASSERT_NE(h, nullptr);
		EXPECT_STREQ(h->filename, "stored.bin");
		bytes small(100);
		EXPECT_EQ(zip_file_decompress(zip, small.data(), uint32_t(small.size())), ZIPERR_BUFFER_TOO_SMALL);
		zip_file_close(zip);
	}
}

TEST_F(Unzip, EndRecordSearch)
{
	bytes good = read_file(dir / "good.zip");
	auto with_tail = [&](const char *name, size_t tail) {
		bytes b = good;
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

	EXPECT_EQ(extract(path("short.bin"), "x").err, ZIPERR_BAD_SIGNATURE);
	EXPECT_EQ(extract(path("mid.bin"), "x").err, ZIPERR_BAD_SIGNATURE);
	EXPECT_EQ(extract(path("empty.bin"), "x").err, ZIPERR_BAD_SIGNATURE);
	EXPECT_EQ(extract(path("missing.zip"), "x").err, ZIPERR_FILE_ERROR);
	EXPECT_EQ(extract(path("tail20000.zip"), "random.bin").data, payload("random.bin"));
}

TEST_F(Unzip, UnsupportedMembers)
{
	std::string method = variant("method.zip", [](bytes &b) { put16(b, find_cd_entry(b, "text.txt") + CD_METHOD, 12); });
	std::string version = variant("version.zip", [](bytes &b) { put16(b, find_cd_entry(b, "text.txt") + CD_VERSION_NEEDED, 45); });
	std::string disk = variant("disk.zip", [](bytes &b) { put16(b, find_cd_entry(b, "text.txt") + CD_START_DISK, 1); });
	for (const std::string &p : { method, version, disk })
	{
		EXPECT_EQ(extract(p, "text.txt").err, ZIPERR_UNSUPPORTED) << p;
		EXPECT_EQ(extract(p, "random.bin").data, payload("random.bin")) << p;
		EXPECT_EQ(extract(p, "stored.bin").data, payload("stored.bin")) << p;
	}

	std::string multi = variant("multi.zip", [](bytes &b) { put16(b, find_ecd(b) + 4, 1); });
	EXPECT_EQ(extract(multi, "text.txt").err, ZIPERR_UNSUPPORTED);
	std::string split = variant("split.zip", [](bytes &b) { put16(b, find_ecd(b) + 8, 2); });
	EXPECT_EQ(extract(split, "text.txt").err, ZIPERR_UNSUPPORTED);
}

TEST_F(Unzip, MalformedArchivesGiveErrors)
{
	static const struct
	{
		const char *name;
		std::function<void(bytes &)> change;
		const char *member;
		int err;
	} cases[] =
	{
		{ "cdsize.zip", [](bytes &b) { put32(b, find_ecd(b) + 12, get32(b, find_ecd(b) + 12) + 1000); }, "text.txt", ZIPERR_FILE_TRUNCATED },
		{ "cdoffset.zip", [](bytes &b) { put32(b, find_ecd(b) + 16, uint32_t(b.size())); }, "text.txt", ZIPERR_FILE_TRUNCATED },
		{ "cdhuge.zip", [](bytes &b) { put32(b, find_ecd(b) + 12, 0xffffffff); }, "text.txt", ZIPERR_FILE_TRUNCATED },
		{ "cdcut.zip", [](bytes &b) {
			size_t ecd = find_ecd(b), cd = get32(b, ecd + 16), size = get32(b, ecd + 12);
			bytes tail(b.begin() + long(ecd), b.end());
			b.resize(cd + size / 2);
			b.insert(b.end(), tail.begin(), tail.end());
		}, "text.txt", ZIPERR_FILE_TRUNCATED },
		{ "ulen.zip", [](bytes &b) { put32(b, find_cd_entry(b, "text.txt") + CD_UNCOMPRESSED, 0xffffffff); }, "text.txt", ZIPERR_BUFFER_TOO_SMALL },
		{ "clen.zip", [](bytes &b) { put32(b, find_cd_entry(b, "text.txt") + CD_COMPRESSED, 0xffffffff); }, "text.txt", ZIPERR_DECOMPRESS_ERROR },
		{ "chalf.zip", [](bytes &b) { size_t e = find_cd_entry(b, "random.bin"); put32(b, e + CD_COMPRESSED, get32(b, e + CD_COMPRESSED) / 2); }, "random.bin", ZIPERR_DECOMPRESS_ERROR },
		{ "stlong.zip", [](bytes &b) { size_t e = find_cd_entry(b, "stored.bin"); put32(b, e + CD_COMPRESSED, 1025); }, "stored.bin", ZIPERR_DECOMPRESS_ERROR },
		{ "stshort.zip", [](bytes &b) { size_t e = find_cd_entry(b, "stored.bin"); put32(b, e + CD_COMPRESSED, 1023); }, "stored.bin", ZIPERR_DECOMPRESS_ERROR },
		{ "stpast.zip", [](bytes &b) {
			size_t e = find_cd_entry(b, "stored.bin");
			put32(b, e + CD_COMPRESSED, uint32_t(b.size()));
			put32(b, e + CD_UNCOMPRESSED, uint32_t(b.size()));
		}, "stored.bin", ZIPERR_BUFFER_TOO_SMALL },
		{ "local.zip", [](bytes &b) { put32(b, find_cd_entry(b, "text.txt") + CD_LOCAL_OFFSET, uint32_t(b.size() - 10)); }, "text.txt", ZIPERR_FILE_TRUNCATED },
		{ "localfar.zip", [](bytes &b) { put32(b, find_cd_entry(b, "text.txt") + CD_LOCAL_OFFSET, 0xfffffff0); }, "text.txt", ZIPERR_FILE_TRUNCATED },
		{ "method8raw.zip", [](bytes &b) { put16(b, find_cd_entry(b, "stored.bin") + CD_METHOD, 8); }, "stored.bin", ZIPERR_DECOMPRESS_ERROR },
	};
	for (const auto &c : cases)
	{
		// a buffer of the member's true length
		std::string p = variant(c.name, c.change);
		member_result r = extract(p, c.member, int64_t(payload(c.member).size()));
		EXPECT_EQ(r.err, c.err) << c.name;
	}

	// the stored member whose lengths lie past the end gets a buffer big enough
	EXPECT_EQ(extract(path("stpast.zip"), "stored.bin", int64_t(read_file(dir / "stpast.zip").size())).err, ZIPERR_FILE_TRUNCATED);

	// an entry running past the directory ends the walk; earlier entries still work
	std::string overrun = variant("overrun.zip", [](bytes &b) { put16(b, find_cd_entry(b, "random.bin") + CD_NAME_LENGTH, 0xfff0); });
	zip_file *zip;
	ASSERT_EQ(zip_file_open(overrun.c_str(), &zip), ZIPERR_NONE);
	int n = 0;
	for (const zip_file_header *h = zip_file_first_entry(zip); h != nullptr; h = zip_file_next_entry(zip))
		n++;
	EXPECT_EQ(n, 2);
	zip_file_close(zip);
	EXPECT_EQ(extract(overrun, "text.txt").data, payload("text.txt"));
}

TEST_F(Unzip, DamagedArchivesDoNotCrash)
{
	// Random damage anywhere, or in the directory and end record: any result,
	// but no crash or over-read.
	bytes good = read_file(dir / "good.zip");
	size_t cd = get32(good, find_ecd(good) + 16);
	uint32_t seed = 99;
	for (int round = 0; round < 300; round++)
	{
		bytes b = good;
		for (int flips = 0; flips < 1 + round % 4; flips++)
		{
			seed = seed * 1103515245 + 12345;
			size_t at = (round & 1) ? cd + (seed >> 8) % (good.size() - cd) : (seed >> 8) % good.size();
			b[at] ^= uint8_t(1 + (seed >> 24) % 255);
		}
		write_file(dir / "flip.zip", b);
		zip_file_purge_cache();
		zip_file *zip;
		if (zip_file_open(path("flip.zip").c_str(), &zip) != ZIPERR_NONE)
			continue;
		for (const zip_file_header *h = zip_file_first_entry(zip); h != nullptr; h = zip_file_next_entry(zip))
			if (h->uncompressed_length <= (1u << 20))
			{
				bytes out(h->uncompressed_length);
				zip_file_decompress(zip, out.data(), uint32_t(out.size()));
			}
		zip_file_close(zip);
	}
}

TEST_F(Unzip, CacheKeepsRecentArchives)
{
	bytes good = read_file(dir / "good.zip");

	// a cached archive comes back without touching the file; data needs it again
	write_file(dir / "cached.zip", good);
	zip_file *first, *again;
	ASSERT_EQ(zip_file_open(path("cached.zip").c_str(), &first), ZIPERR_NONE);
	zip_file_close(first);
	fs::remove(dir / "cached.zip");
	ASSERT_EQ(zip_file_open(path("cached.zip").c_str(), &again), ZIPERR_NONE);
	EXPECT_EQ(again, first);
	zip_file_close(again);
	ASSERT_EQ(zip_file_open(path("cached.zip").c_str(), &again), ZIPERR_NONE);
	EXPECT_EQ(again, first);
	const zip_file_header *h = zip_file_first_entry(again);
	ASSERT_NE(h, nullptr);
	EXPECT_STREQ(h->filename, "stored.bin");
	bytes out(h->uncompressed_length);
	EXPECT_EQ(zip_file_decompress(again, out.data(), uint32_t(out.size())), ZIPERR_FILE_ERROR);
	zip_file_close(again);
	zip_file_purge_cache();
	EXPECT_EQ(extract(path("cached.zip"), "stored.bin").err, ZIPERR_FILE_ERROR);

	// the ninth close pushes out the archive closed first
	std::vector<std::string> names;
	std::vector<zip_file *> open;
	for (int i = 0; i < ZIP_CACHE_SIZE + 1; i++)
	{
		names.push_back(path(("c" + std::to_string(i) + ".zip").c_str()));
		write_file(names.back(), good);
		zip_file *zip;
		ASSERT_EQ(zip_file_open(names.back().c_str(), &zip), ZIPERR_NONE);
		open.push_back(zip);
	}
	for (zip_file *zip : open)
		zip_file_close(zip);
	for (const std::string &n : names)
		fs::remove(n);
	for (int i = 1; i < ZIP_CACHE_SIZE + 1; i++)
	{
		zip_file *zip;
		EXPECT_EQ(zip_file_open(names[i].c_str(), &zip), ZIPERR_NONE) << names[i];
		EXPECT_EQ(zip, open[i]);
	}
	zip_file *zip;
	EXPECT_EQ(zip_file_open(names[0].c_str(), &zip), ZIPERR_FILE_ERROR);
	for (int i = 1; i < ZIP_CACHE_SIZE + 1; i++)
		zip_file_close(open[i]);
}

TEST_F(Unzip, InfoZipArchives)
{
	if (std::system("command -v zip >/dev/null 2>&1") != 0)
		GTEST_SKIP() << "Info-ZIP zip is not installed";

	fs::path iz = dir / "iz";
	fs::create_directories(iz);
	write_file(iz / "text.txt", payload("text.txt"));
	write_file(iz / "random.bin", payload("random.bin"));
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
	member_result piped = extract((iz / "piped.zip").string(), "-");
	EXPECT_EQ(piped.err, ZIPERR_NONE);
	EXPECT_EQ(piped.data, payload("text.txt"));
	EXPECT_EQ(extract((iz / "stdin.zip").string(), "-").err, ZIPERR_UNSUPPORTED);
}
