// Paths through ZIP archives: arithmetic, opens and listings.
#include "mediatest.h"
#include "zipwriter.h"

#include "drux/zippath.h"
#include "lib/util/corefile.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Tests paths that lead into ZIP archives in three steps: arithmetic on the path text alone,
// opening a file or member, and listing a directory or an archive's inside. The helpers turn the
// C-style calls into plain values and release their strings, files and directories before
// returning, so the tests can compare results directly. Tests that touch files build their own
// media_env first, fill it, and then use bare names or full paths within it.
std::string parent(const char *path)
{
	dynstr result;
	dynstr_init(&result);
	zippath_parent(&result, path);
	std::string text = dynstr_text(&result);
	dynstr_destroy(&result);
	return text;
}

std::string combine(const char *path1, const char *path2)
{
	dynstr result;
	dynstr_init(&result);
	zippath_combine(&result, path1, path2);
	// Copied out before the dynstr is destroyed, as its text cannot be used afterwards.
	std::string text = dynstr_text(&result);
	dynstr_destroy(&result);
	return text;
}

TEST(ZipPath, Arithmetic)
{
	// Closing separators are dropped before the last name is removed, and the separator before
	// that name stays: "a/b//" becomes "a/". A path of separators alone keeps one, so a root is
	// its own parent.
	static const struct { const char *path, *parent; } parents[] =
	{
		{ "C:\\dir\\file.bin", "C:\\dir\\" },
		{ "C:\\dir\\sub\\", "C:\\dir\\" },
		{ "a/b//", "a/" },
		{ "name", "" },
		{ "\\", "\\" },
		{ "//", "/" },
		{ "", "" },
	};
	for (const auto &c : parents)
		EXPECT_EQ(parent(c.path), c.parent) << c.path;

	// An absolute second path replaces the first, and ".." takes the parent. Otherwise the two are
	// joined, with "/" added only if the first does not already end in a separator.
	static const struct { const char *path1, *path2, *combined; } combines[] =
	{
		{ "C:\\dir", "..", "C:\\" },
		{ "C:\\dir", ".", "C:\\dir" },
		{ "C:\\dir", "x", "C:\\dir/x" },
		{ "C:\\dir\\", "x", "C:\\dir\\x" },
		{ "", "x", "x" },
		{ "C:\\dir", "/abs/x", "/abs/x" },
	};
	for (const auto &c : combines)
		EXPECT_EQ(combine(c.path1, c.path2), c.combined) << c.path1 << " + " << c.path2;

	dynstr base;
	dynstr_init(&base);
	EXPECT_STREQ(dynstr_text(zippath_parent_basename(&base, "a\\b\\c\\\\")), "c");
	dynstr_destroy(&base);
}

// An open through zippath_fopen: the contents and the revised path, or the error.
struct opened
{
	file_error  err;
	// Both stay empty when the open fails, which the error rows rely on.
	std::string data, revised;
};

opened open_path(const std::string &path, uint32_t flags)
{
	corefile *file = nullptr;
	dynstr revised;
	dynstr_init(&revised);
	opened result;
	result.err = zippath_fopen(path.c_str(), flags, &file, &revised);
	result.revised = dynstr_text(&revised);
	dynstr_destroy(&revised);
	// Still null after a failed open, so there is then nothing to read or close.
	if (file != nullptr)
	{
		const uint64_t size = corefile_size(file);
		// The string must have its full size before corefile_read writes straight into it.
		result.data.resize(size_t(size));
		corefile_read(file, &result.data[0], uint32_t(size));
		corefile_close(file);
	}
	return result;
}

TEST(ZipPath, OpensFilesAndArchiveMembers)
{
	media_env env;
	ASSERT_TRUE(write_zip_of_texts(env.path("set.zip"), { { "top.bin", "top" }, { "dir/file.bin", "inner" } }));
	env.write("plain.bin", "plain");
	const std::string zip = env.path("set.zip");

	// Naming an archive or a directory in it opens a file found there, and the revised path tells
	// which. That path joins with "/", folds doubled separators and keeps the caller's case, as in
	// DIR/File.BIN. Opening for writing fails both ways, but with different errors: access denied
	// for the archive, not found for a member.
	static const struct { std::string path; uint32_t flags; file_error err; const char *data; std::string revised; } cases[] =
	{
		{ "plain.bin", FOPEN_READ, FILERR_NONE, "plain", env.path("plain.bin") },
		{ "set.zip", FOPEN_READ, FILERR_NONE, "top", zip + "/top.bin" },
		{ "set.zip", FOPEN_RW, FILERR_ACCESS_DENIED, "", "" },
		{ "set.zip\\DIR\\File.BIN", FOPEN_READ, FILERR_NONE, "inner", zip + "/DIR/File.BIN" },
		{ "set.zip/dir//file.bin", FOPEN_READ, FILERR_NONE, "inner", zip + "/dir/file.bin" },
		{ "set.zip\\dir", FOPEN_READ, FILERR_NONE, "inner", zip + "/dir/file.bin" },
		{ "set.zip\\nothing.bin", FOPEN_READ, FILERR_NOT_FOUND, "", "" },
		{ "set.zip\\dir\\file.bin", FOPEN_RW, FILERR_NOT_FOUND, "", "" },
		{ "missing.bin", FOPEN_READ, FILERR_NOT_FOUND, "", "" },
	};
	for (const auto &c : cases)
	{
		const opened o = open_path(c.path, c.flags);
		EXPECT_EQ(o.err, c.err) << c.path;
		EXPECT_EQ(o.data, c.data) << c.path;
		EXPECT_EQ(o.revised, c.revised) << c.path;
	}
}

TEST(ZipPath, DamagedArchivesAreRefused)
{
	media_env env;
	std::vector<uint8_t> zip = make_zip_of_texts({ { "a.bin", std::string(4000, 'a') } });
	env.write("whole.zip", zip);
	// truncated inside the member data: the central directory is gone
	env.write("cut.zip", std::vector<uint8_t>(zip.begin(), zip.begin() + 40));
	// Changes the vector in place, so the whole and the cut archive have to be written before
	// this.
	zip_corrupt_first_member(zip);
	env.write("bad.zip", zip);
	EXPECT_EQ(open_path("whole.zip", FOPEN_READ).data, std::string(4000, 'a'));
	EXPECT_EQ(open_path("bad.zip", FOPEN_READ).err, FILERR_INVALID_DATA);
	// not an archive at all: opened as the plain file it is
	EXPECT_EQ(open_path("cut.zip", FOPEN_READ).data.size(), 40u);
	EXPECT_EQ(open_path("cut.zip\\a.bin", FOPEN_READ).err, FILERR_NOT_FOUND);
}

// Returns the names marked "d:" or "f:", in no particular order. err is optional; a failed open
// gives an empty set.
std::set<std::string> listing(const std::string &path, file_error *err = nullptr)
{
	std::set<std::string> names;
	zippath_directory *dir = nullptr;
	const file_error result = zippath_opendir(path.c_str(), &dir);
	if (err != nullptr)
		*err = result;
	if (dir == nullptr)
		return names;
	for (const osd_directory_entry *entry = zippath_readdir(dir); entry != nullptr; entry = zippath_readdir(dir))
		names.insert(std::string(entry->type == ENTTYPE_DIR ? "d:" : "f:") + entry->name);
	zippath_closedir(dir);
	return names;
}

TEST(ZipPath, Listings)
{
	media_env env;
	// No directory has an entry of its own here; they exist only through their members' paths. ab
	// beside abc catches a comparison that stops at a common prefix.
	ASSERT_TRUE(write_zip_of_texts(env.path("set.zip"),
		{ { "d/x", "1" }, { "d/y", "2" }, { "abc/z", "3" }, { "ab/w", "4" }, { "top", "5" }, { "d/sub/q", "6" } }));
	env.write("file.bin", "x");
	ASSERT_EQ(mkdir(env.path("sub").c_str(), 0777), 0);

	// On disk set.zip is a file, yet it is listed as a directory because it can be entered.
	EXPECT_EQ(listing(env.dir().path()),
		(std::set<std::string>{ "d:..", "d:set.zip", "f:file.bin", "d:sub" }));
	// inside the archive: each directory once, whole names compared
	EXPECT_EQ(listing(env.path("set.zip")),
		(std::set<std::string>{ "d:..", "d:d", "d:abc", "d:ab", "f:top" }));
	// the directory is found without regard to case, its entries by exact prefix
	EXPECT_EQ(listing(env.path("set.zip\\D")), std::set<std::string>{ "d:.." });
	// d/sub/q lies a level deeper, so only its directory sub appears.
	EXPECT_EQ(listing(env.path("set.zip/d/")), (std::set<std::string>{ "d:..", "f:x", "f:y", "d:sub" }));
	EXPECT_FALSE(listing("/").count("d:.."));   // a root has no parent entry

	file_error err;
	listing(env.path("file.bin"), &err);
	EXPECT_EQ(err, FILERR_NOT_FOUND);
	listing(env.path("nothere/deeper"), &err);
	EXPECT_EQ(err, FILERR_NOT_FOUND);
	listing(env.path("set.zip\\top"), &err);   // a member that is no directory
	EXPECT_EQ(err, FILERR_NOT_FOUND);
}

} // namespace
