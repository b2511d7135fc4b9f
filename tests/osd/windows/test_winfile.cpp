// OS files, directories and paths.
#include "osd/osdcore.h"
#include "osd/windows/winfile.h"
#include "osd/host/hostfile.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Runs the check in a child process; its result is the child's exit code
// (-1 when it did not exit normally).
int in_child(const std::function<int()> &check)
{
	std::fflush(nullptr);
	pid_t pid = fork();
	if (pid == 0)
		_exit(check());
	int status = 0;
	if (pid < 0 || waitpid(pid, &status, 0) != pid)
		return -1;
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> warnings;
void capture_warning(const char *text) { warnings.push_back(text); }

constexpr uint32_t REPLACE = FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE;

// Writes the text through a replacement of the path and commits it.
file_error replace_with(const std::string &path, const std::string &text, uint32_t flags = REPLACE)
{
	osd_file *file;
	uint64_t size;
	file_error err = osd_file_open(path.c_str(), flags, &file, &size);
	if (err != FILERR_NONE)
		return err;
	uint32_t actual = 0;
	err = osd_file_write(file, text.data(), 0, uint32_t(text.size()), &actual);
	if (err != FILERR_NONE || actual != text.size())
	{
		osd_file_close(file);
		return FILERR_FAILURE;
	}
	return osd_file_commit(file);
}

// The names osd_dir_read gives for a directory.
std::set<std::string> listing(const std::string &path)
{
	std::set<std::string> seen;
	if (osd_directory *d = osd_dir_open(path.c_str()))
	{
		for (const osd_directory_entry *e; (e = osd_dir_read(d)) != nullptr; )
			seen.insert(e->name);
		osd_dir_close(d);
	}
	return seen;
}

} // namespace

TEST(WinFile, ErrorTable)
{
	// clang-format off
	struct { uint32_t error; file_error expected; } cases[] = {
		{ 0, FILERR_NONE }, { 1, FILERR_FAILURE }, { 2, FILERR_NOT_FOUND }, { 3, FILERR_NOT_FOUND },
		{ 5, FILERR_ACCESS_DENIED }, { 8, FILERR_FAILURE }, { 14, FILERR_OUT_OF_MEMORY },
		{ 31, FILERR_FAILURE }, { 32, FILERR_ALREADY_OPEN }, { 33, FILERR_FAILURE },
		{ 183, FILERR_FAILURE }, { 0xffffffff, FILERR_FAILURE },
	};
	// clang-format on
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

	// clang-format off
	struct { std::string path; uint32_t flags; file_error expected; } cases[] = {
		{ dir / "missing.bin", FOPEN_READ, FILERR_NOT_FOUND },
		{ dir / "nodir/missing.bin", FOPEN_READ, FILERR_NOT_FOUND },
		{ dir / "nodir/new.bin", FOPEN_WRITE | FOPEN_CREATE, FILERR_NOT_FOUND },
		{ dir / "a.bin", 0, FILERR_INVALID_ACCESS },
		{ dir / "a.bin", FOPEN_CREATE | FOPEN_MAKE_DIRS, FILERR_INVALID_ACCESS },
		{ dir.path(), FOPEN_READ, FILERR_ACCESS_DENIED },                  // a directory
		{ "\\\\.\\PhysicalDrive0", FOPEN_READ | FOPEN_WRITE | FOPEN_CREATE, FILERR_NOT_FOUND },   // never made
		{ "bad\xff" "name", FOPEN_READ, FILERR_OUT_OF_MEMORY },             // not UTF-8
	};
	// clang-format on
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

// Run as an ordinary user, so that the permission bits count: as the
// superuser the check moves to the user "nobody".
TEST_F(WinFileTest, ReadOnlyFileRefusesWrite)
{
	ASSERT_TRUE(dir.write("ro.bin", "data"));
	ASSERT_EQ(0, chmod((dir / "ro.bin").c_str(), 0444));
	ASSERT_EQ(0, chmod(dir.path().c_str(), 0755));
	int result = in_child([&] {
		if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
			return 10;
		if (geteuid() == 0)
			return 11;
		osd_file *file;
		uint64_t size;
		if (osd_file_open((dir / "ro.bin").c_str(), FOPEN_READ, &file, &size) != FILERR_NONE)
			return 12;
		osd_file_close(file);
		if (osd_file_open((dir / "ro.bin").c_str(), FOPEN_RW, &file, &size) != FILERR_ACCESS_DENIED)
			return 1;
		if (osd_file_open((dir / "ro.bin").c_str(), FOPEN_RWC, &file, &size) != FILERR_ACCESS_DENIED)
			return 2;
		return 0;
	});
	EXPECT_EQ(0, result);
	EXPECT_EQ("data", dir.read("ro.bin"));
}

TEST_F(WinFileTest, ReplacementTakesThePlaceOnlyWhenCommitted)
{
	// A new file, and one replacing an old file whose permissions it keeps.
	EXPECT_EQ(FILERR_NONE, replace_with(dir / "new.cfg", "fresh"));
	EXPECT_EQ("fresh", dir.read("new.cfg"));
	ASSERT_TRUE(dir.write("old.cfg", "old"));
	ASSERT_EQ(0, chmod((dir / "old.cfg").c_str(), 0640));
	EXPECT_EQ(FILERR_NONE, replace_with(dir / "old.cfg", "replaced"));
	EXPECT_EQ("replaced", dir.read("old.cfg"));
	struct stat st;
	ASSERT_EQ(0, stat((dir / "old.cfg").c_str(), &st));
	EXPECT_EQ(0640u, st.st_mode & 07777);

	// Closed instead of committed: the old file stays, the temporary goes.
	osd_file *file;
	uint64_t size = 99;
	ASSERT_EQ(FILERR_NONE, osd_file_open((dir / "old.cfg").c_str(), REPLACE | FOPEN_READ, &file, &size));
	EXPECT_EQ(0u, size);
	EXPECT_EQ(FILERR_NONE, osd_file_write(file, "half", 0, 4, nullptr));
	EXPECT_EQ(2u + 1u, dir.names().size());           // the temporary is beside it
	osd_file_close(file);
	EXPECT_EQ("replaced", dir.read("old.cfg"));
	EXPECT_EQ((std::set<std::string>{ "new.cfg", "old.cfg" }), dir.names());

	// Missing directories are made; "\\" separates as anywhere.
	EXPECT_EQ(FILERR_NONE, replace_with(dir.path() + "\\a\\b\\deep.nv", "nv", REPLACE | FOPEN_MAKE_DIRS));
	EXPECT_EQ("nv", dir.read("a/b/deep.nv"));
	EXPECT_EQ(FILERR_NOT_FOUND, replace_with(dir / "c/d.nv", "nv"));

	// Without create, the flag is refused.
	EXPECT_EQ(FILERR_INVALID_ACCESS, osd_file_open((dir / "x").c_str(), FOPEN_WRITE | FOPEN_REPLACE, &file, &size));
	EXPECT_EQ(FILERR_INVALID_ACCESS, osd_file_open((dir / "x").c_str(), FOPEN_READ | FOPEN_REPLACE, &file, &size));
}

TEST_F(WinFileTest, ReplacementFollowsLinksAndRefusesWhatItMustNotReplace)
{
	// A link is written through; the link stays.
	ASSERT_EQ(0, mkdir((dir / "real").c_str(), 0755));
	ASSERT_TRUE(dir.write("real/target.ini", "old"));
	ASSERT_EQ(0, symlink("real/target.ini", (dir / "link.ini").c_str()));
	ASSERT_EQ(0, symlink("link.ini", (dir / "link2.ini").c_str()));
	EXPECT_EQ(FILERR_NONE, replace_with(dir / "link2.ini", "through"));
	EXPECT_EQ("through", dir.read("real/target.ini"));
	struct stat st;
	ASSERT_EQ(0, lstat((dir / "link.ini").c_str(), &st));
	EXPECT_TRUE(S_ISLNK(st.st_mode));
	ASSERT_EQ(0, lstat((dir / "link2.ini").c_str(), &st));
	EXPECT_TRUE(S_ISLNK(st.st_mode));
	EXPECT_EQ((std::set<std::string>{ "target.ini" }), dir.names("real"));

	// A link that leads nowhere creates the file it names.
	ASSERT_EQ(0, symlink("real/made.ini", (dir / "dangling.ini").c_str()));
	EXPECT_EQ(FILERR_NONE, replace_with(dir / "dangling.ini", "made"));
	EXPECT_EQ("made", dir.read("real/made.ini"));

	// Read-only (even for the superuser), a directory, a pipe: refused, untouched.
	ASSERT_TRUE(dir.write("ro.ini", "keep"));
	ASSERT_EQ(0, chmod((dir / "ro.ini").c_str(), 0444));
	ASSERT_EQ(0, mkdir((dir / "adir").c_str(), 0755));
	ASSERT_EQ(0, mkfifo((dir / "pipe").c_str(), 0644));
	for (const char *name : { "ro.ini", "adir", "pipe" })
		EXPECT_EQ(FILERR_ACCESS_DENIED, replace_with(dir / name, "new")) << name;
	EXPECT_EQ("keep", dir.read("ro.ini"));

	// A file named like an old fixed temporary is no obstacle, and untouched.
	ASSERT_EQ(0, mkdir((dir / "busy.ini.new").c_str(), 0755));
	ASSERT_TRUE(dir.write("busy.ini.tmp", "user's"));
	EXPECT_EQ(FILERR_NONE, replace_with(dir / "busy.ini", "fine"));
	EXPECT_EQ("fine", dir.read("busy.ini"));
	EXPECT_EQ("user's", dir.read("busy.ini.tmp"));
	EXPECT_EQ((std::set<std::string>{ "real", "link.ini", "link2.ini", "dangling.ini", "ro.ini", "adir", "pipe",
	                                  "busy.ini.new", "busy.ini.tmp", "busy.ini" }), dir.names());
}

TEST_F(WinFileTest, PipesAreNeitherOpenedNorListed)
{
	ASSERT_TRUE(dir.write("f.bin", "x"));
	ASSERT_EQ(0, mkfifo((dir / "pipe").c_str(), 0644));
	ASSERT_EQ(0, symlink("nowhere", (dir / "dangling").c_str()));

	// Refused at once instead of waiting for a writer.
	osd_file *file;
	uint64_t size;
	EXPECT_EQ(FILERR_ACCESS_DENIED, osd_file_open((dir / "pipe").c_str(), FOPEN_READ, &file, &size));
	EXPECT_EQ(nullptr, file);

	EXPECT_EQ((std::set<std::string>{ ".", "..", "f.bin" }), listing(dir.path()));

	osd_directory_entry *entry = osd_stat((dir / "pipe").c_str());
	ASSERT_NE(nullptr, entry);
	EXPECT_EQ(ENTTYPE_NONE, entry->type);
	std::free(entry);
}

TEST_F(WinFileTest, NamesThatAreNotUtf8AreReported)
{
	ASSERT_TRUE(dir.write("good.bin", "1"));
	ASSERT_TRUE(dir.write("bad\xff\xfe.bin", "2"));
	warnings.clear();
	osd_set_warning_writer(capture_warning);

	EXPECT_EQ((std::set<std::string>{ ".", "..", "good.bin" }), listing(dir.path()));

	osd_file *file;
	uint64_t size;
	EXPECT_EQ(FILERR_OUT_OF_MEMORY, osd_file_open((dir / "bad\xff\xfe.bin").c_str(), FOPEN_READ, &file, &size));
	EXPECT_EQ(nullptr, osd_dir_open("no\xc3"));
	osd_set_warning_writer(nullptr);

	const std::vector<std::string> expected = {
		"Warning: skipping \"bad\\xff\\xfe.bin\" in " + dir.path() + ": the name is not valid UTF-8\n",
		"Warning: the file name \"" + dir.path() + "/bad\\xff\\xfe.bin\" is not valid UTF-8\n",
		"Warning: the file name \"no\\xc3\" is not valid UTF-8\n",
	};
	EXPECT_EQ(expected, warnings);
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

	// clang-format off
	std::map<std::string, std::pair<osd_dir_entry_type, uint64_t>> expected = {
		{ ".", { ENTTYPE_DIR, 0 } }, { "..", { ENTTYPE_DIR, 0 } },
		{ "one.txt", { ENTTYPE_FILE, 1 } }, { "five.bin", { ENTTYPE_FILE, 5 } },
		{ "sub", { ENTTYPE_DIR, 0 } },
	};
	// clang-format on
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
}

// A test's drive: its file holds the geometry the drive reports.
uint32_t geometry_in_file(int fd, host_disk_geometry *geometry)
{
	uint32_t words[4];
	if (pread(fd, words, sizeof(words), 0) != ssize_t(sizeof(words)))
		return HOST_ERROR_INVALID_FUNCTION;
	*geometry = { words[0], words[1], words[2], words[3] };
	return HOST_ERROR_SUCCESS;
}

// More than 16 heads fold into cylinders while the count halves evenly.
TEST_F(WinFileTest, PhysicalDriveGeometry)
{
	const std::string drive = dir / "drive";
	host_set_disk_query(geometry_in_file);
	// clang-format off
	struct { uint32_t cylinders, heads, sectors, bps; uint32_t want_cylinders, want_heads; } cases[] = {
		{ 1000, 255, 63, 512,  1000, 255 },
		{  100,  64, 32, 512,   400,  16 },
		{  100,  48, 17, 2048,  400,  12 },
		{  500,  16, 63, 512,   500,  16 },
		{  300,  34, 63, 512,   600,  17 },
	};
	// clang-format on
	for (auto &c : cases)
	{
		const uint32_t words[4] = { c.cylinders, c.heads, c.sectors, c.bps };
		ASSERT_TRUE(dir.write("drive", std::string(reinterpret_cast<const char *>(words), sizeof(words))));
		uint32_t cyl = 0, heads = 0, sectors = 0, bps = 0;
		EXPECT_EQ(1, osd_physical_drive_geometry(drive.c_str(), &cyl, &heads, &sectors, &bps)) << c.heads;
		EXPECT_EQ(c.want_cylinders, cyl) << c.heads;
		EXPECT_EQ(c.want_heads, heads);
		EXPECT_EQ(c.sectors, sectors);
		EXPECT_EQ(c.bps, bps);
	}
	host_set_disk_query(nullptr);

	// names that are not drives: a file, a directory, a character device,
	// the other host's drive names, nothing at all
	for (const std::string &name : { drive, dir.path(), std::string("/dev/null"),
	                                 std::string("\\\\.\\physicaldrive0"), dir / "missing" })
	{
		uint32_t cyl = 7, heads = 7, sectors = 7, bps = 7;
		EXPECT_EQ(0, osd_physical_drive_geometry(name.c_str(), &cyl, &heads, &sectors, &bps)) << name;
		EXPECT_TRUE(cyl == 7 && heads == 7 && sectors == 7 && bps == 7) << name;   // untouched
	}
}

// A real disk, where one can be read: its size is the device's, and it
// reports a geometry by the same rules.
TEST(WinPhysicalDrive, ReadableBlockDevice)
{
	std::string found;
	if (DIR *d = opendir("/dev"))
	{
		while (dirent *e = readdir(d))
		{
			const std::string path = std::string("/dev/") + e->d_name;
			struct stat st;
			uint64_t bytes = 0;
			const int fd = stat(path.c_str(), &st) == 0 && S_ISBLK(st.st_mode) ? open(path.c_str(), O_RDONLY) : -1;
			if (fd >= 0 && ioctl(fd, BLKGETSIZE64, &bytes) == 0 && bytes != 0)
				found = path;
			if (fd >= 0)
				close(fd);
			if (!found.empty())
				break;
		}
		closedir(d);
	}
	// none readable: as root, a loop device over a file of ours
	struct loop_device
	{
		std::string path, backing;
		~loop_device()
		{
			if (!path.empty())
				std::system(("losetup -d '" + path + "' 2>/dev/null").c_str());
			if (!backing.empty())
				unlink(backing.c_str());
		}
	} loop;
	char backing[] = "/tmp/drux-loop-XXXXXX";
	if (found.empty() && geteuid() == 0)
	{
		const int fd = mkstemp(backing);
		if (fd >= 0)
			loop.backing = backing;
		if (fd >= 0 && ftruncate(fd, 4 << 20) == 0)
			if (FILE *pipe = popen((std::string("losetup -f --show ") + backing + " 2>/dev/null").c_str(), "r"))
			{
				char line[256] = {};
				if (std::fgets(line, sizeof line, pipe) != nullptr)
					loop.path = std::string(line, std::strcspn(line, "\n"));
				pclose(pipe);
			}
		if (fd >= 0)
			close(fd);
		found = loop.path;
	}
	if (found.empty())
	{
		if (outside_tool_required())
			FAIL() << "no readable block device, and no loop device could be made (losetup as root)";
		GTEST_SKIP() << "no readable block device";
	}
	osd_file *file;
	uint64_t size = 0;
	ASSERT_EQ(FILERR_NONE, osd_file_open(found.c_str(), FOPEN_READ, &file, &size)) << found;
	osd_file_close(file);
	EXPECT_GT(size, 0u) << found;
	uint32_t cyl = 0, heads = 0, sectors = 0, bps = 0;
	if (osd_physical_drive_geometry(found.c_str(), &cyl, &heads, &sectors, &bps))
	{
		EXPECT_TRUE(heads <= 16 || (heads & 1) != 0) << heads;
		EXPECT_GE(bps, 512u);
		EXPECT_LE(uint64_t(cyl) * heads * sectors * bps, size);
	}
}
