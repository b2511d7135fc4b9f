// Search-path files: list entries, directories, ZIP archives up the
// directory chain, CRC matches, deferred members and directory walks.
#include "emu/fileio.h"
#include "lib/util/corefile.h"
#include "lib/util/unzip.h"

#include <algorithm>
#include <unistd.h>
#include "lib/util/options.h"
#include "zipwriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool make_zip(const fs::path &path, const std::vector<std::pair<std::string, std::string>> &texts)
{
	return write_zip_of_texts(path.string(), texts);
}

// Overwrites the compressed data of the first member with bytes inflate rejects.
bool corrupt_first_member(const fs::path &path)
{
	std::ifstream in(path, std::ios::binary);
	std::vector<uint8_t> zip((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	// Closed before the same path is reopened for writing, which truncates it.
	in.close();
	// A ZIP local file header has 30 fixed bytes, so anything shorter can't hold a member.
	if (zip.size() < 30)
		return false;
	zip_corrupt_first_member(zip);
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(reinterpret_cast<const char *>(zip.data()), std::streamsize(zip.size()));
	return bool(out);
}

void write_file(const fs::path &path, const std::string &data)
{
	// An output stream doesn't create missing directories, so they are made first. An existing
	// file is replaced.
	fs::create_directories(path.parent_path());
	std::ofstream(path, std::ios::binary) << data;
}

// Reads from the current position in blocks of 256 until a read returns 0, so a failed read ends
// it just as the end of the file does. The file stays open and the caller closes it.
std::string read_all(voxa_file *file)
{
	std::string out;
	char buf[256];
	uint32_t n;
	while ((n = voxa_file_read(file, buf, sizeof(buf))) > 0)
		out.append(buf, n);
	return out;
}

uint32_t crc_of(const std::string &data)
{
	hash_data_string h;
	hash_data_compute(h, data.data(), uint32_t(data.size()), HASHFN_CRC32);
	uint8_t b[4];
	hash_data_get_bytes(h, HASHFN_CRC32, b);
	// The hash bytes come most significant first: 12 34 56 78 becomes 0x12345678.
	return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | b[3];
}

// clang-format off
const option_entry path_options[] = {
	{ "rompath", "", 0, "" },
	{ nullptr, nullptr, 0, nullptr }
};
// clang-format on

struct fileio_test : ::testing::Test
{
	fs::path root;
	options_set *opts = nullptr;

	void SetUp() override
	{
		// Process id and test name make the directory unique, so tests running in parallel
		// processes don't delete each other's files.
		root = fs::temp_directory_path() / ("drux_fileio_" + std::to_string(::getpid()) + "_" +
		                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
		// Removes what an aborted run with the same id may have left; stray files would change
		// what the searches find.
		fs::remove_all(root);
		fs::create_directories(root);
		opts = options_create();
		options_add_entries(opts, path_options);
	}
	void TearDown() override
	{
		options_free(opts);
		// Cached archives are dropped before their files are deleted, so nothing is carried over
		// to the next test.
		zip_file_purge_cache();
		fs::remove_all(root);
	}
	std::string dir(const char *name) const { return (root / name).string(); }
	void set_path(const std::string &value) { options_set_string(opts, "rompath", value.c_str(), 0); }

	// On success the caller owns the file and must close it; the tests expect null in *file after
	// a failure.
	file_error open(const char *name, voxa_file **file, uint32_t flags = FOPEN_READ)
	{
		return voxa_file_open_options(opts, "rompath", name, flags, file);
	}
};

} // namespace

TEST_F(fileio_test, list_entries_are_tried_in_order)
{
	write_file(root / "a" / "f.bin", "from a");
	write_file(root / "b" / "f.bin", "from b");
	write_file(root / "b" / "g.bin", "only b");

	// clang-format off
	struct { std::string list; const char *name; const char *expect; } cases[] = {
		{ dir("a") + ";" + dir("b"), "f.bin", "from a" },
		{ dir("b") + ";" + dir("a"), "f.bin", "from b" },
		{ dir("a") + ";" + dir("b"), "g.bin", "only b" },
		{ dir("a") + ";", "g.bin", nullptr },               // "a;" is a alone
		{ dir("a") + ";;" + dir("b"), "g.bin", "only b" },  // the empty entry is skipped over
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// Names the list and file of the current row in any failure message.
		SCOPED_TRACE(c.list + " " + c.name);
		set_path(c.list);
		voxa_file *file = nullptr;
		const file_error err = open(c.name, &file);
		if (c.expect == nullptr)
		{
			EXPECT_EQ(err, FILERR_NOT_FOUND);
			EXPECT_EQ(file, nullptr);
			continue;
		}
		ASSERT_EQ(err, FILERR_NONE);
		EXPECT_EQ(read_all(file), c.expect);
		voxa_file_close(file);
	}
}

TEST_F(fileio_test, empty_null_or_absolute_option_opens_the_name_itself)
{
	write_file(root / "plain.bin", "plain");
	const std::string name = (root / "plain.bin").string();
	voxa_file *file = nullptr;

	ASSERT_EQ(voxa_file_open_options(opts, nullptr, name.c_str(), FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(std::string(dynstr_text(voxa_file_full_name(file))), name);
	voxa_file_close(file);

	// An absolute path in place of an option name is not looked up as an option. The directory x
	// is never created, so only the given name itself can be what was opened.
	ASSERT_EQ(voxa_file_open_options(opts, dir("x").c_str(), name.c_str(), FOPEN_READ, &file), FILERR_NONE);
	voxa_file_close(file);

	set_path("");
	ASSERT_EQ(open(name.c_str(), &file), FILERR_NONE);
	voxa_file_close(file);

	// ";a" tries the bare name before a.
	write_file(root / "a" / (root / "plain.bin").relative_path(), "under a");
	// Both candidates exist, the absolute name and a copy of the same path below a, so the text
	// read tells which entry won.
	set_path(";" + dir("a"));
	ASSERT_EQ(open(name.c_str(), &file), FILERR_NONE);
	EXPECT_EQ(read_all(file), "plain");
	voxa_file_close(file);
}

TEST_F(fileio_test, archives_are_searched_up_the_directory_chain)
{

	const std::string roms = dir("roms");
	fs::create_directories(roms);
	set_path(roms);
	voxa_file *file = nullptr;

	// roms/sys1.zip member bios.bin
	ASSERT_TRUE(make_zip(root / "roms" / "sys1.zip", { { "bios.bin", "zip one" } }));
	// No plain file exists yet, so the directory part roms/sys1 is tried as the archive
	// roms/sys1.zip with bios.bin as member.
	ASSERT_EQ(open("sys1/bios.bin", &file), FILERR_NONE);
	// The full name of a member is its archive's path without ".zip"; the member's own name is not
	// part of it.
	EXPECT_EQ(std::string(dynstr_text(voxa_file_full_name(file))), roms + "/sys1");
	EXPECT_EQ(voxa_file_size(file), 7u);
	EXPECT_EQ(read_all(file), "zip one");
	voxa_file_close(file);

	// An archive without the member: the next one up (roms.zip, sys2/bios.bin);
	// a name given with "\\" is walked the same way.
	ASSERT_TRUE(make_zip(root / "roms" / "sys2.zip", { { "other.bin", "x" } }));
	ASSERT_TRUE(make_zip(root / "roms.zip", { { "sys2/bios.bin", "zip two" } }));
	set_path(roms);
	// sys2.zip exists but lacks the member, which must not end the search. One level up, the
	// directory sys2 becomes part of the member name and roms.zip is tried.
	ASSERT_EQ(open("sys2\\bios.bin", &file), FILERR_NONE);
	EXPECT_EQ(std::string(dynstr_text(voxa_file_full_name(file))), roms);
	EXPECT_EQ(read_all(file), "zip two");
	voxa_file_close(file);

	// The walk goes on above the search path's directory: the entry top/roms
	// finds roms/sys3/bios.bin in top.zip.
	const std::string nested = dir("top/roms");
	fs::create_directories(nested);
	ASSERT_TRUE(make_zip(root / "top.zip", { { "roms/sys3/bios.bin", "above" } }));
	set_path(nested);
	// No archive exists for top/roms/sys3 or top/roms, so the walk reaches top.zip, the member
	// name growing by one directory at each level.
	ASSERT_EQ(open("sys3/bios.bin", &file), FILERR_NONE);
	EXPECT_EQ(std::string(dynstr_text(voxa_file_full_name(file))), dir("top"));
	EXPECT_EQ(read_all(file), "above");
	voxa_file_close(file);
	// sys1 lies under roms, so the path goes back there for the last check.
	set_path(roms);

	// A plain file wins over the archive.
	write_file(root / "roms" / "sys1" / "bios.bin", "plain file");
	ASSERT_EQ(open("sys1\\bios.bin", &file), FILERR_NONE);
	EXPECT_EQ(read_all(file), "plain file");
	voxa_file_close(file);
}

TEST_F(fileio_test, member_names_match_in_any_case_and_folder_but_whole_names_only)
{
	// xbios.bin comes first on purpose: a comparison of name endings alone would stop at it and
	// read "wrong".
	ASSERT_TRUE(make_zip(root / "sys.zip", { { "xbios.bin", "wrong" }, { "Folder/BIOS.BIN", "right" } }));
	set_path(root.string());
	voxa_file *file = nullptr;
	ASSERT_EQ(open("sys\\bios.bin", &file), FILERR_NONE);
	EXPECT_EQ(read_all(file), "right");
	voxa_file_close(file);

	ASSERT_TRUE(make_zip(root / "only.zip", { { "xbios.bin", "wrong" } }));
	EXPECT_EQ(open("only\\bios.bin", &file), FILERR_NOT_FOUND);
	EXPECT_EQ(file, nullptr);
}

TEST_F(fileio_test, crc_opens_find_renamed_members_but_not_directories)
{
	// The directory entry precedes the empty member, so a search by CRC alone would meet it first
	// when asked for 0.
	ASSERT_TRUE(make_zip(root / "sys.zip", {
		{ "sub/", "" },                  // a directory entry, CRC 0
		{ "renamed.bin", "the data" },
		{ "named.bin", "by name" },
		{ "empty.bin", "" },             // CRC 0 as well
	}));
	set_path(root.string());
	voxa_file *file = nullptr;

	ASSERT_EQ(voxa_file_open_options_crc(opts, "rompath", "sys\\want.bin", crc_of("the data"), FOPEN_READ, &file),
	          FILERR_NONE);
	// want.bin is not in the archive; the CRC alone leads to renamed.bin.
	EXPECT_EQ(read_all(file), "the data");
	voxa_file_close(file);

	// The name with a wrong CRC is still found in the last pass.
	ASSERT_EQ(voxa_file_open_options_crc(opts, "rompath", "sys\\named.bin", 0x12345678, FOPEN_READ, &file),
	          FILERR_NONE);
	// No member has this CRC, so the match rests on the name. Callers that need the right data
	// must compare the hash themselves.
	EXPECT_EQ(read_all(file), "by name");
	voxa_file_close(file);

	// CRC 0 skips the directory entry and finds the empty member.
	ASSERT_EQ(voxa_file_open_options_crc(opts, "rompath", "sys\\none.bin", 0, FOPEN_READ, &file), FILERR_NONE);
	// The CRC-32 of no data is 0, which makes 0 a real value to search for and not a sign that no
	// CRC was given.
	EXPECT_EQ(voxa_file_size(file), 0u);
	voxa_file_close(file);

	// Name opens know nothing of CRCs.
	EXPECT_EQ(open("sys\\want.bin", &file), FILERR_NOT_FOUND);
}

TEST_F(fileio_test, write_opens_never_look_into_archives)
{
	ASSERT_TRUE(make_zip(root / "sys.zip", { { "f.bin", "x" } }));
	set_path(root.string());
	// The pointer starts as a non-null dummy that is never dereferenced, so null afterwards shows
	// that the failed open cleared it.
	voxa_file *file = reinterpret_cast<voxa_file *>(1);

	EXPECT_EQ(voxa_file_open_options_crc(opts, "rompath", "sys\\f.bin", 0, FOPEN_WRITE, &file), FILERR_INVALID_ACCESS);
	EXPECT_EQ(file, nullptr);
	EXPECT_NE(open("sys\\f.bin", &file, FOPEN_READ | FOPEN_WRITE), FILERR_NONE);
	EXPECT_EQ(file, nullptr);

	// An output file with its directories is made under the first entry.
	ASSERT_EQ(open("out\\made.txt", &file, FOPEN_WRITE | FOPEN_CREATE | FOPEN_MAKE_DIRS), FILERR_NONE);
	EXPECT_EQ(voxa_file_write(file, "abc", 3), 3u);
	// Closed before the file is read back, so that buffered data has reached the disk.
	voxa_file_close(file);
	std::ifstream in(root / "out" / "made.txt");
	std::string text;
	in >> text;
	EXPECT_EQ(text, "abc");
}

TEST_F(fileio_test, open_next_resumes_after_the_entry_found)
{
	write_file(root / "a" / "f.bin", "a");
	write_file(root / "b" / "f.bin", "b");
	set_path(dir("a") + ";" + dir("b"));
	voxa_file *file = nullptr;
	ASSERT_EQ(open("f.bin", &file), FILERR_NONE);
	EXPECT_EQ(read_all(file), "a");
	// The call takes over the old handle and puts the next file in its place, so the first file is
	// not closed here.
	ASSERT_EQ(voxa_file_open_next(&file, "f.bin", FOPEN_READ), FILERR_NONE);
	EXPECT_EQ(read_all(file), "b");
	// After the last entry the handle is used up as well: it becomes null and nothing is left to
	// close.
	EXPECT_EQ(voxa_file_open_next(&file, "f.bin", FOPEN_READ), FILERR_NOT_FOUND);
	EXPECT_EQ(file, nullptr);
}

TEST_F(fileio_test, deferred_member_answers_size_and_crc_from_the_directory)
{
	const std::string data(1000, 'q');
	ASSERT_TRUE(make_zip(root / "sys.zip", { { "f.bin", data } }));
	// Only the compressed data is damaged. The archive's directory stays readable, so the size and
	// CRC checked below can't come from inflating the member.
	ASSERT_TRUE(corrupt_first_member(root / "sys.zip"));
	set_path(root.string());

	voxa_file *file = nullptr;
	ASSERT_EQ(open("sys\\f.bin", &file, FOPEN_READ | FOPEN_DEFER_ARCHIVE), FILERR_NONE);
	EXPECT_EQ(voxa_file_size(file), 1000u);
	hash_data_string expect;
	hash_data_compute(expect, data.data(), uint32_t(data.size()), HASHFN_CRC32);
	EXPECT_STREQ(voxa_file_hash(file, HASHFN_CRC32), expect);

	// The data can't be inflated: every access fails, and keeps failing.
	char buf[4];
	EXPECT_EQ(voxa_file_read(file, buf, 4), 0u);
	EXPECT_EQ(voxa_file_getc(file), -1);
	// Seek reports failure with a non-zero result, unlike read and getc, which return 0 and -1.
	EXPECT_EQ(voxa_file_seek(file, 0, SEEK_SET), 1);
	EXPECT_EQ(voxa_file_core_file(file), nullptr);
	// SHA1 would need the data, which can't be loaded, so the answer is still the string with the
	// CRC from the directory.
	EXPECT_STREQ(voxa_file_hash(file, HASHFN_SHA1), expect);
	voxa_file_close(file);

	// Without deferral the failed load is a failure, not "not found".
	EXPECT_EQ(open("sys\\f.bin", &file), FILERR_FAILURE);
	EXPECT_EQ(file, nullptr);
}

TEST_F(fileio_test, hash_is_computed_for_missing_functions)
{
	write_file(root / "f.bin", "abc");
	set_path(root.string());
	voxa_file *file = nullptr;
	ASSERT_EQ(open("f.bin", &file), FILERR_NONE);
	hash_data_string expect;
	hash_data_compute(expect, "abc", 3, HASHFN_CRC32 | HASHFN_SHA1);
	EXPECT_STREQ(voxa_file_hash(file, HASHFN_CRC32 | HASHFN_SHA1), expect);
	// Once computed, the string is kept whole: asking for CRC32 alone afterwards still returns the
	// SHA1 with it.
	EXPECT_STREQ(voxa_file_hash(file, HASHFN_CRC32), expect);
	voxa_file_close(file);
}

TEST_F(fileio_test, path_walk_lists_every_directory_in_order)
{
	write_file(root / "a" / "one", "1");
	write_file(root / "b" / "two", "2");
	fs::create_directories(root / "b" / "sub");
	// The middle directory is never created; the walk must pass over it and go on to b.
	set_path(dir("a") + ";" + dir("missing") + ";" + dir("b"));

	voxa_path *path = voxa_path_open(opts, "rompath");
	std::vector<std::string> names;
	for (const osd_directory_entry *entry = voxa_path_next(path); entry != nullptr; entry = voxa_path_next(path))
		names.push_back(entry->name);
	voxa_path_close(path);

	// a's entries all come before b's.
	const auto pos = [&](const char *n) { return std::find(names.begin(), names.end(), n) - names.begin(); };
	// A name that was not found gets the position names.size(). Both are checked first, as a
	// missing "two" would otherwise satisfy the order test.
	ASSERT_LT(pos("one"), long(names.size()));
	ASSERT_LT(pos("two"), long(names.size()));
	EXPECT_LT(pos("one"), pos("two"));
	EXPECT_LT(pos("sub"), long(names.size()));
	// Each directory that could be opened lists ".." once: two for a and b, none for the missing
	// one.
	EXPECT_EQ(std::count(names.begin(), names.end(), std::string("..")), 2);
}
