// High scores: reading hiscore.dat for a system, restoring its ".hi" file in
// the first frame in which every range shows its bytes, saving at exit byte
// for byte, and the files that are refused or kept: lines that cannot be
// used, a ".hi" of another size, a save that fails.
#include "emu/hiscore.h"

#include "emu/memory.h"
#include "framemachine.h"
#include "testcpu.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

// Runs the high score module inside a small emulated machine and checks what it reads, restores
// and saves. A test writes hiscore.dat, and often a ".hi" file, into a scratch directory before
// start(), then pokes the bytes that mark a table as ready and advances the machine by frames.
// Destroying the machine triggers the save, so saved files are read back after m.reset(). Ranges
// are compared field by field with an operator kept outside the anonymous namespace, where
// std::vector's own comparison can find it through argument-dependent lookup.
static bool operator==(const hiscore_range &a, const hiscore_range &b)
{
	return a.cpu == b.cpu && a.address == b.address && a.length == b.length && a.start_byte == b.start_byte &&
	       a.end_byte == b.end_byte;
}

namespace {

MCONFIG_START(hiscore_config) FRAME_TEST_SYSTEM MCONFIG_END

const game_driver alpha = make_test_driver("alpha", hiscore_config);
// Shares alpha's configuration and differs by name, which lets one hiscore.dat block be tried
// against two systems.
const game_driver beta = make_test_driver("beta", hiscore_config);

// One fiftieth of a second, 20 ms; tests advance the machine in multiples of it.
const attotime frame = attotime_make(0, ATTOSECONDS_PER_SECOND / 50);

// Runs in a scratch directory, where hiscore.dat is looked for.
struct hiscore_test : ::testing::Test
{
	temp_dir dir{ "drux_hiscore" };
	char olddir[4096] = {};
	std::unique_ptr<frame_machine> m;

	void SetUp() override
	{
		ASSERT_NE(getcwd(olddir, sizeof(olddir)), nullptr);
		ASSERT_EQ(chdir(dir.path().c_str()), 0);
	}
	void TearDown() override
	{
		// The machine must go before the directory is left: its high score directory is the
		// relative path "hi", and saving at exit has to resolve it inside the scratch directory.
		m.reset();
		ASSERT_EQ(chdir(olddir), 0);
	}

	// The assignment builds the new machine before destroying an old one, and the range list is
	// reached through functions that take no machine. Tests therefore reset m before starting
	// again.
	void start(const game_driver *driver = &alpha)
	{
		m = std::make_unique<frame_machine>(driver, frame_machine::option_list{ { "hiscore_directory", "hi" } },
		                                    hiscore_init);
	}
	address_space *space() const { return device_get_space(m->get()->firstcpu, ADDRESS_SPACE_PROGRAM); }
	uint8_t peek(offs_t a) const { return space()->accessors.read_byte(space(), a); }
	void poke(offs_t a, uint8_t v) const { space()->accessors.write_byte(space(), a, v); }
	// Copies the module's current list so it can be compared as a whole with the expected one.
	std::vector<hiscore_range> ranges() const
	{
		std::vector<hiscore_range> list;
		for (int i = 0; i < hiscore_range_count(); i++)
			list.push_back(*hiscore_range_at(i));
		return list;
	}
	// Bytes 0x40-0x4F and 0x50-0x53 become ready: start 00, end 01; start 3C, end 00.
	void make_ready() const
	{
		// The markers are the first and last bytes of the ranges in two_ranges: 0x40 + 0x10 - 1
		// gives 0x4F, and 0x50 + 4 - 1 gives 0x53.
		poke(0x40, 0x00);
		poke(0x4f, 0x01);
		poke(0x50, 0x3c);
		poke(0x53, 0x00);
	}
};

// Fields are CPU, address, length, start byte and end byte, in hexadecimal. Lengths of 0x10 and 4
// make a ".hi" file of 20 bytes.
const char *const two_ranges = "alpha:\n0:40:10:00:01\n0:50:04:3c:00\n";

// A block begins at the line with the system's name and stops at a line such as "end", which is
// why the range at 0x60 is not expected. Consecutive name lines share the ranges that follow them.
TEST_F(hiscore_test, BlocksOfTheRunningSystem)
{
	const struct
	{
		const char *name;
		const char *dat;
		const game_driver *driver;
		std::vector<hiscore_range> expected;
	// clang-format off
	} cases[] = {
		{ "two ranges", "; comment\nother:\n0:10:1:0:0\n\nalpha:\n0:4c:0b:00:01\n0:4d:04:3c:00\nend\n0:60:1:0:0\n",
		  &alpha, { { 0, 0x4c, 0x0b, 0x00, 0x01 }, { 0, 0x4d, 0x04, 0x3c, 0x00 } } },
		{ "missing fields are 0", "alpha:\n0:4c:0b\n", &alpha, { { 0, 0x4c, 0x0b, 0, 0 } } },
		{ "commas", "alpha:\n0,4c,0b,00,01\n", &alpha, { { 0, 0x4c, 0x0b, 0x00, 0x01 } } },
		{ "CR LF lines", "alpha:\r\n0:4c:0b:00:01\r\n", &alpha, { { 0, 0x4c, 0x0b, 0x00, 0x01 } } },
		{ "trailing blanks", "alpha:\n0:4c:0b:00:01  \t\n", &alpha, { { 0, 0x4c, 0x0b, 0x00, 0x01 } } },
		{ "any character ends a field", "alpha:\n0:4c 0b;00\t01\n0:4d/04-3c.00\n", &alpha,
		  { { 0, 0x4c, 0x0b, 0x00, 0x01 }, { 0, 0x4d, 0x04, 0x3c, 0x00 } } },
		{ "an empty field is 0", "alpha:\n0:4c:02::bb\n", &alpha, { { 0, 0x4c, 0x02, 0x00, 0xbb } } },
		{ "first of two names", "alpha:\nbeta:\n0:4c:02:aa:bb\n", &alpha, { { 0, 0x4c, 0x02, 0xaa, 0xbb } } },
		{ "second of two names", "alpha:\nbeta:\n0:4c:02:aa:bb\n", &beta, { { 0, 0x4c, 0x02, 0xaa, 0xbb } } },
		{ "no block", "other:\n0:4c:0b:00:01\n", &alpha, {} },
		{ "a longer name", "alphabet:\n0:4c:0b:00:01\n", &alpha, {} },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(dir.write("hiscore.dat", c.dat));
		start(c.driver);
		EXPECT_TRUE(ranges() == c.expected);
		// Unusual but accepted separators, and a missing block, must not produce a message about
		// hiscore.dat.
		EXPECT_EQ(std::string::npos, m->output().find("hiscore.dat")) << m->output();
		m.reset();
	}
}

// One bad line discards the valid ranges before it too. A range may end exactly at the top of the
// 256-byte space: 0xf1 + 0x10 is 0x101, one too far. Length ffffffff guards against 32-bit
// wraparound, where 0x40 + 0xffffffff would look like 0x3f. The total of all lengths is limited as
// well, so 0x10 + 0xf1 fails.
TEST_F(hiscore_test, LinesThatCannotBeUsedDropTheBlock)
{
	// clang-format off
	const struct { const char *dat, *message; } cases[] = {
		{ "alpha:\n0:40:10:00:01\n1:40:10:00:01\n", "hiscore.dat(3): no such CPU for alpha" },
		{ "alpha:\n0:f1:10:00:01\n", "hiscore.dat(2): range outside the CPU's address space for alpha" },
		{ "alpha:\n0:100:1:00:01\n", "hiscore.dat(2): range outside the CPU's address space for alpha" },
		{ "alpha:\n0:40:0:00:01\n", "hiscore.dat(2): range outside the CPU's address space for alpha" },
		{ "alpha:\n0:40:ffffffff:00:01\n", "hiscore.dat(2): range outside the CPU's address space for alpha" },
		{ "alpha:\n0:123456789:1:0:0\n", "hiscore.dat(2): malformed data line for alpha" },
		// the 256-byte space twice over: the ".hi" file would outgrow the memory
		{ "alpha:\n0:0:100:00:01\n0:0:100:00:01\n", "hiscore.dat(3): ranges longer than the CPU's address space for alpha" },
		{ "alpha:\n0:40:10:00:01\n0:0:f1:00:01\n", "hiscore.dat(3): ranges longer than the CPU's address space for alpha" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.dat);
		ASSERT_TRUE(dir.write("hiscore.dat", c.dat));
		ASSERT_TRUE(dir.write("hi/alpha.hi", std::string(17, '\x55')));
		start();
		EXPECT_EQ(0, hiscore_range_count());
		EXPECT_NE(std::string::npos, m->output().find(c.message)) << m->output();
		// Sets the marker bytes so that a range wrongly kept could become ready; 0x41 lies between
		// them and is not touched by this call.
		make_ready();
		m->run_for(attotime_multiply(frame, 3));
		EXPECT_EQ(0, peek(0x41));   // nothing written through
		m.reset();
		EXPECT_EQ(std::string(17, '\x55'), dir.read("hi/alpha.hi"));
	}
}

TEST_F(hiscore_test, RestoredInTheFirstFrameTheTableIsReady)
{
	ASSERT_TRUE(dir.write("hiscore.dat", two_ranges));
	std::string scores;
	for (int i = 0; i < 20; i++)
		scores += char(0x80 + i);
	// The file holds the ranges back to back, so offsets 0 and 15 are the markers of the first
	// range, and 16 and 19 those of the second.
	scores[0] = 0x00, scores[15] = 0x01, scores[16] = 0x3c, scores[19] = 0x00;
	ASSERT_TRUE(dir.write("hi/alpha.hi", scores));
	start();
	ASSERT_EQ(2, hiscore_range_count());

	// Spoils the first marker, so the range at 0x40 cannot count as ready while the others are
	// being set.
	poke(0x40, 0xff);
	m->run_for(attotime_multiply(frame, 3));
	EXPECT_FALSE(hiscore_scores_loaded());
	// all but one of the four bytes
	poke(0x4f, 0x01);
	poke(0x50, 0x3c);
	poke(0x53, 0x00);
	m->run_for(attotime_multiply(frame, 2));
	EXPECT_FALSE(hiscore_scores_loaded());
	EXPECT_EQ(0, peek(0x41));
	poke(0x40, 0x00);
	// A single frame is enough once the last marker is right, and both ranges are then restored
	// together.
	m->run_for(frame);
	EXPECT_TRUE(hiscore_scores_loaded());
	for (int i = 0; i < 16; i++)
		EXPECT_EQ(uint8_t(scores[size_t(i)]), peek(offs_t(0x40 + i))) << i;
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(uint8_t(scores[size_t(16 + i)]), peek(offs_t(0x50 + i))) << i;

	// loaded once: later changes stay
	poke(0x41, 0x11);
	m->run_for(attotime_multiply(frame, 2));
	EXPECT_EQ(0x11, peek(0x41));
}

TEST_F(hiscore_test, SavedAtExitAndRestoredByteForByte)
{
	ASSERT_TRUE(dir.write("hiscore.dat", two_ranges));
	start();
	make_ready();
	m->run_for(frame);
	m->run_for(frame);
	// The loaded state matters even without a file to restore, because a table that never became
	// ready is not saved at exit.
	ASSERT_TRUE(hiscore_scores_loaded());   // no file: loaded all the same
	std::string expected;
	for (int i = 0; i < 20; i++)
	{
		// Maps a file offset to its address: 15 gives 0x4F, 16 gives 0x50 and 19 gives 0x53.
		const offs_t a = offs_t((i < 16) ? 0x40 + i : 0x50 + i - 16);
		// Marker bytes keep their ready values; the others get a distinct pattern, so misplaced
		// bytes show up in the comparison.
		if (a != 0x40 && a != 0x4f && a != 0x50 && a != 0x53)
			poke(a, uint8_t(0xa0 + i));
		expected += char(peek(a));
	}
	m.reset();
	EXPECT_EQ(expected, dir.read("hi/alpha.hi"));

	start();
	// Sets just the four markers in the new machine, so the remaining bytes can match only if they
	// come from the file.
	make_ready();
	m->run_for(attotime_multiply(frame, 2));
	ASSERT_TRUE(hiscore_scores_loaded());
	for (int i = 0; i < 20; i++)
		EXPECT_EQ(uint8_t(expected[size_t(i)]), peek(offs_t((i < 16) ? 0x40 + i : 0x50 + i - 16))) << i;
	m.reset();
	EXPECT_EQ(expected, dir.read("hi/alpha.hi"));
}

TEST_F(hiscore_test, FilesKeptWhenNothingIsSaved)
{
	ASSERT_TRUE(dir.write("hiscore.dat", two_ranges));

	// never ready: the old file stays, and none is made
	ASSERT_TRUE(dir.write("hi/alpha.hi", std::string(20, 'x')));
	start();
	m->run_for(attotime_multiply(frame, 4));
	m.reset();
	EXPECT_EQ(std::string(20, 'x'), dir.read("hi/alpha.hi"));
	// Removes the old file so that the next check can show that exiting early does not create one.
	ASSERT_EQ(0, unlink((dir.path() + "/hi/alpha.hi").c_str()));
	start();
	m.reset();
	EXPECT_FALSE(file_exists(dir.path() + "/hi/alpha.hi"));

	// a file of another size is neither restored nor replaced
	ASSERT_TRUE(dir.write("hi/alpha.hi", std::string(19, 'y')));
	start();
	make_ready();
	m->run_for(attotime_multiply(frame, 2));
	EXPECT_FALSE(hiscore_scores_loaded());
	EXPECT_NE(std::string::npos, m->output().find("alpha.hi: 19 bytes, 20 expected; high scores are not restored"))
		<< m->output();
	// The size mismatch must be found before anything reaches memory, even though the table is
	// ready.
	EXPECT_EQ(0, peek(0x41));
	m.reset();
	EXPECT_EQ(std::string(19, 'y'), dir.read("hi/alpha.hi"));
}

TEST_F(hiscore_test, FailedSaveKeepsTheOldFile)
{
	ASSERT_TRUE(dir.write("hiscore.dat", two_ranges));
	std::string old(20, '\0');
	// With the zeros at offsets 0 and 19, these two bytes complete the markers of both ranges.
	old[15] = 0x01, old[16] = 0x3c;
	ASSERT_TRUE(dir.write("hi/alpha.hi", old));
	start();
	make_ready();
	m->run_for(attotime_multiply(frame, 2));
	ASSERT_TRUE(hiscore_scores_loaded());
	// Makes memory differ from the file, so a save that got through would be visible in the final
	// comparison.
	poke(0x41, 0x99);

	// files may grow to 8 bytes: the new file cannot be written whole
	struct rlimit saved;
	ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
	// Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignoring it turns the
	// oversized write into an ordinary error that the save can report.
	void (*previous)(int) = signal(SIGXFSZ, SIG_IGN);
	struct rlimit small = saved;
	// Lowers just the soft limit; the hard limit stays, so the old value can be put back without
	// privileges.
	small.rlim_cur = 8;
	ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &small));
	// Exits while the limit is in force but keeps the object, whose output is read below. The
	// limit and the signal handler are restored before any check can write a report.
	m->harness().exit();
	setrlimit(RLIMIT_FSIZE, &saved);
	signal(SIGXFSZ, previous);

	EXPECT_NE(std::string::npos, m->output().find("Unable to save high scores to alpha.hi")) << m->output();
	m.reset();
	EXPECT_EQ(old, dir.read("hi/alpha.hi"));
}

} // namespace
