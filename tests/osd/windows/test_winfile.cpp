// OS files, directories and paths.
#include "osd/osdcore.h"
#include "osd/windows/winfile.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

TEST(WinFile, ErrorTable)
{
	struct { uint32_t error; file_error expected; } cases[] = {
		{ 0, FILERR_NONE }, { 1, FILERR_FAILURE }, { 2, FILERR_NOT_FOUND }, { 3, FILERR_NOT_FOUND },
		{ 5, FILERR_ACCESS_DENIED }, { 8, FILERR_FAILURE }, { 14, FILERR_OUT_OF_MEMORY },
		{ 31, FILERR_FAILURE }, { 32, FILERR_ALREADY_OPEN }, { 33, FILERR_FAILURE },
		{ 183, FILERR_FAILURE }, { 0xffffffff, FILERR_FAILURE },
	};
	for (auto &c : cases)
		EXPECT_EQ(c.expected, win_error_to_file_error(c.error)) << c.error;

	EXPECT_STREQ("none", file_error_string(FILERR_NONE));
	EXPECT_STREQ("not found", file_error_string(FILERR_NOT_FOUND));
	EXPECT_STREQ("invalid access", file_error_string(FILERR_INVALID_ACCESS));
}

class WinFileTest : public ::testing::Test
{
protected:
	void SetUp() override { ASSERT_TRUE(dir.ok()); }
	temp_dir dir;
};

TEST_F(WinFileTest, OpenErrors)
{
	osd_file *file = reinterpret_cast<osd_file *>(1);
	uint64_t size = 0;
	ASSERT_TRUE(dir.write("a.bin", "abc"));

	struct { std::string path; uint32_t flags; file_error expected; } cases[] = {
		{ dir / "missing.bin", FOPEN_READ, FILERR_NOT_FOUND },
		{ dir / "nodir/missing.bin", FOPEN_READ, FILERR_NOT_FOUND },
		{ dir / "nodir/new.bin", FOPEN_WRITE | FOPEN_CREATE, FILERR_NOT_FOUND },
		{ dir / "a.bin", 0, FILERR_INVALID_ACCESS },
		{ dir / "a.bin", FOPEN_CREATE | FOPEN_MAKE_DIRS, FILERR_INVALID_ACCESS },
		{ dir.path(), FOPEN_READ, FILERR_ACCESS_DENIED },                  // a directory
		{ "\\\\.\\PhysicalDrive0", FOPEN_READ | FOPEN_WRITE | FOPEN_CREATE, FILERR_FAILURE },
		{ "bad\xff" "name", FOPEN_READ, FILERR_OUT_OF_MEMORY },             // not UTF-8
	};
	for (auto &c : cases)
	{
		EXPECT_EQ(c.expected, osd_file_open(c.path.c_str(), c.flags, &file, &size)) << c.path;
		EXPECT_EQ(nullptr, file);
	}
	EXPECT_EQ("<missing>", dir.read("nodir/new.bin"));
}

TEST_F(WinFileTest, ReadWriteAndCreateTruncates)
{
	osd_file *file;
	uint64_t size = 99;
	ASSERT_EQ(FILERR_NONE, osd_file_open((dir / "f.bin").c_str(), FOPEN_RWC, &file, &size));
	EXPECT_EQ(0u, size);
	uint32_t actual = 0;
	EXPECT_EQ(FILERR_NONE, osd_file_write(file, "hello world", 0, 11, &actual));
	EXPECT_EQ(11u, actual);
	EXPECT_EQ(FILERR_NONE, osd_file_write(file, "W", 6, 1, nullptr));
	char buf[32] = {};
	EXPECT_EQ(FILERR_NONE, osd_file_read(file, buf, 6, 32, &actual));
	EXPECT_EQ(5u, actual);                                              // short at the end
	EXPECT_STREQ("World", buf);
	EXPECT_EQ(FILERR_NONE, osd_file_read(file, buf, 100, 4, &actual));
	EXPECT_EQ(0u, actual);
	osd_file_close(file);

	// Read-only open sees the size; write without create keeps the data.
	ASSERT_EQ(FILERR_NONE, osd_file_open((dir / "f.bin").c_str(), FOPEN_READ, &file, &size));
	EXPECT_EQ(11u, size);
	EXPECT_EQ(FILERR_ACCESS_DENIED, osd_file_write(file, "x", 0, 1, &actual));
	osd_file_close(file);
	ASSERT_EQ(FILERR_NONE, osd_file_open((dir / "f.bin").c_str(), FOPEN_WRITE, &file, &size));
	EXPECT_EQ(11u, size);
	osd_file_close(file);
	EXPECT_EQ("hello World", dir.read("f.bin"));

	// Create truncates an existing regular file.
	ASSERT_EQ(FILERR_NONE, osd_file_open((dir / "f.bin").c_str(), FOPEN_WRITE | FOPEN_CREATE, &file, &size));
	EXPECT_EQ(0u, size);
	osd_file_close(file);
	EXPECT_EQ("", dir.read("f.bin"));

	EXPECT_EQ(FILERR_NONE, osd_file_delete((dir / "f.bin").c_str()));
	EXPECT_EQ(FILERR_NOT_FOUND, osd_file_delete((dir / "f.bin").c_str()));
}

TEST_F(WinFileTest, MakeDirsAndBackslashes)
{
	osd_file *file;
	uint64_t size;
	// "\\" separators, a tree of three missing levels.
	std::string path = dir.path() + "\\one\\two\\three\\out.cfg";
	ASSERT_EQ(FILERR_NONE, osd_file_open(path.c_str(), 0xE, &file, &size));
	EXPECT_EQ(FILERR_NONE, osd_file_write(file, "cfg", 0, 3, nullptr));
	osd_file_close(file);
	EXPECT_EQ("cfg", dir.read("one/two/three/out.cfg"));

	// Mixed separators into the existing part of the tree.
	path = dir.path() + "/one\\two/four\\x.nv";
	ASSERT_EQ(FILERR_NONE, osd_file_open(path.c_str(), 0xE, &file, &size));
	osd_file_close(file);
	osd_directory_entry *entry = osd_stat((dir.path() + "\\one\\two\\four").c_str());
	ASSERT_NE(nullptr, entry);
	EXPECT_EQ(ENTTYPE_DIR, entry->type);
	std::free(entry);

	// A file standing where a directory should be.
	ASSERT_TRUE(dir.write("plain", "x"));
	EXPECT_EQ(FILERR_NOT_FOUND, osd_file_open((dir / "plain/sub/f").c_str(), 0xE, &file, &size));
}

TEST_F(WinFileTest, CreateDirectoryPath)
{
	std::u16string base(dir.path().begin(), dir.path().end());
	EXPECT_EQ(0u, osd_create_directory_path((base + u"\\p\\q\\r").c_str()));
	EXPECT_EQ(0u, osd_create_directory_path((base + u"/p/q").c_str()));     // exists
	osd_directory_entry *entry = osd_stat((dir / "p/q/r").c_str());
	ASSERT_NE(nullptr, entry);
	EXPECT_EQ(ENTTYPE_DIR, entry->type);
	std::free(entry);
}

TEST_F(WinFileTest, DeviceIsNotTruncated)
{
	osd_file *file;
	uint64_t size = 99;
	// An existing character device opened with create is opened as it is.
	ASSERT_EQ(FILERR_NONE, osd_file_open("/dev/null", FOPEN_RWC, &file, &size));
	EXPECT_EQ(0u, size);
	uint32_t actual = 0;
	EXPECT_EQ(FILERR_NONE, osd_file_write(file, "abc", 0, 3, &actual));
	EXPECT_EQ(3u, actual);
	osd_file_close(file);

	// Reached through a link in the scratch directory, so that a faulty open
	// that replaces what it creates replaces the link, not the device: the
	// device's data comes back, where a new empty file would read nothing.
	const std::string link = dir / "zero";
	ASSERT_EQ(0, symlink("/dev/zero", link.c_str()));
	ASSERT_EQ(FILERR_NONE, osd_file_open(link.c_str(), FOPEN_RWC, &file, &size));
	char buf[16];
	std::memset(buf, 0x55, sizeof(buf));
	EXPECT_EQ(FILERR_NONE, osd_file_read(file, buf, 0, sizeof(buf), &actual));
	EXPECT_EQ(sizeof(buf), actual);
	EXPECT_EQ(std::string(sizeof(buf), '\0'), std::string(buf, sizeof(buf)));
	osd_file_close(file);
	struct stat st;
	ASSERT_EQ(0, lstat(link.c_str(), &st));
	EXPECT_TRUE(S_ISLNK(st.st_mode));
	ASSERT_EQ(0, stat(link.c_str(), &st));
	EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(WinFileTest, ReadOnlyFileRefusesWrite)
{
	if (geteuid() == 0)
		GTEST_SKIP() << "running as root: permission bits do not stop writes";
	ASSERT_TRUE(dir.write("ro.bin", "data"));
	ASSERT_EQ(0, chmod((dir / "ro.bin").c_str(), 0444));
	osd_file *file;
	uint64_t size;
	EXPECT_EQ(FILERR_ACCESS_DENIED, osd_file_open((dir / "ro.bin").c_str(), FOPEN_RW, &file, &size));
	EXPECT_EQ(FILERR_ACCESS_DENIED, osd_file_open((dir / "ro.bin").c_str(), FOPEN_RWC, &file, &size));
	EXPECT_EQ("data", dir.read("ro.bin"));
}

TEST_F(WinFileTest, DirectoryListing)
{
	ASSERT_TRUE(dir.write("one.txt", "1"));
	ASSERT_TRUE(dir.write("five.bin", "12345"));
	ASSERT_EQ(0, mkdir((dir / "sub").c_str(), 0755));

	osd_directory *d = osd_dir_open(dir.path().c_str());
	ASSERT_NE(nullptr, d);
	std::map<std::string, std::pair<osd_dir_entry_type, uint64_t>> seen;
	for (const osd_directory_entry *e; (e = osd_dir_read(d)) != nullptr; )
		seen[e->name] = { e->type, e->size };
	EXPECT_EQ(nullptr, osd_dir_read(d));
	osd_dir_close(d);

	std::map<std::string, std::pair<osd_dir_entry_type, uint64_t>> expected = {
		{ ".", { ENTTYPE_DIR, 0 } }, { "..", { ENTTYPE_DIR, 0 } },
		{ "one.txt", { ENTTYPE_FILE, 1 } }, { "five.bin", { ENTTYPE_FILE, 5 } },
		{ "sub", { ENTTYPE_DIR, 0 } },
	};
	EXPECT_EQ(expected, seen);

	// Closing part-way through frees the pending entry.
	d = osd_dir_open((dir.path() + "\\sub").c_str());
	ASSERT_NE(nullptr, d);
	EXPECT_NE(nullptr, osd_dir_read(d));
	osd_dir_close(d);

	EXPECT_EQ(nullptr, osd_dir_open((dir / "missing").c_str()));
	EXPECT_EQ(nullptr, osd_dir_open((dir / "one.txt").c_str()));
}

TEST_F(WinFileTest, Stat)
{
	ASSERT_TRUE(dir.write("s.dat", "123456"));
	std::string path = dir.path() + "\\s.dat";
	osd_directory_entry *entry = osd_stat(path.c_str());
	ASSERT_NE(nullptr, entry);
	EXPECT_STREQ(path.c_str(), entry->name);       // the path as given
	EXPECT_EQ(ENTTYPE_FILE, entry->type);
	EXPECT_EQ(6u, entry->size);
	std::free(entry);

	entry = osd_stat(dir.path().c_str());
	ASSERT_NE(nullptr, entry);
	EXPECT_EQ(ENTTYPE_DIR, entry->type);
	std::free(entry);

	EXPECT_EQ(nullptr, osd_stat((dir / "nope").c_str()));
}

TEST(WinPath, FullPathAndAbsolute)
{
	char *full = nullptr;
	ASSERT_EQ(FILERR_NONE, osd_get_full_path(&full, "\\roms\\..\\cfg\\.\\x.cfg"));
	EXPECT_STREQ("/cfg/x.cfg", full);
	osd_heap_free(full);

	char cwd[4096];
	ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
	ASSERT_EQ(FILERR_NONE, osd_get_full_path(&full, "not/there"));
	EXPECT_EQ((std::string(cwd) == "/" ? std::string() : std::string(cwd)) + "/not/there", full);
	osd_heap_free(full);

	// Longer than the platform's 260-character limit.
	std::string deep = "/" + std::string(300, 'd');
	EXPECT_EQ(FILERR_FAILURE, osd_get_full_path(&full, deep.c_str()));
	EXPECT_EQ(nullptr, full);

	EXPECT_TRUE(osd_path_is_absolute("/usr"));
	EXPECT_TRUE(osd_path_is_absolute("\\usr"));
	EXPECT_FALSE(osd_path_is_absolute("roms\\x"));

	EXPECT_STREQ("/", osd_logical_drive_name(0));
	EXPECT_EQ(nullptr, osd_logical_drive_name(1));

	uint32_t c = 1, h = 1, s = 1, b = 1;
	EXPECT_EQ(0, osd_physical_drive_geometry("\\\\.\\physicaldrive0", &c, &h, &s, &b));
}
