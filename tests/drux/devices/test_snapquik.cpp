// Snapshot and quickload devices, and the Z80 binary quickload.
#include "mediatest.h"
#include "testcpu.h"

#include "drux/devices/snapquik.h"
#include "drux/devices/z80bin.h"
#include "emu/memory.h"
#include "emu/ui.h"

#include <gtest/gtest.h>

namespace {

// Global because the loader is a plain function with no access to the fixture; SetUp empties it
// before each test.
std::vector<std::string> loads;
int snapshot_loader(running_device *image, const char *file_type, int file_size)
{
	// Records the file type, the size and whether the image was still mounted, so one string such
	// as "sna 8 mounted" covers all three.
	loads.push_back(std::string(file_type) + " " + std::to_string(file_size) + (image_is_mounted(image) ? " mounted" : ""));
	return 0;
}

// The snapshot waits half a second and the quickload not at all; the tests choose their run times
// by these delays. The CPU is there to give the Z80 loader a program space to write to.
MCONFIG_START(snap_tokens)
	MCONFIG_CPU_ADD("maincpu", testcpu_get_info, 1000000)
	MCONFIG_SNAPSHOT_ADD("snapshot", snapshot_loader, "sna,z80", 0.5)
	MCONFIG_Z80BIN_QUICKLOAD_ADD("quickload", nullptr, 0)
MCONFIG_END

class SnapquikTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		loads.clear();
		machine.boot();
		image_init(machine);
	}
	void TearDown() override { image_unload_all(machine); }

	media_env    env;
	test_machine machine{ snap_tokens };
};

TEST_F(SnapquikTest, SnapshotIsProcessedAfterItsDelayAndUnmounted)
{
	env.write("game.sna", "snapshot");
	running_device *snapshot = machine.device("snapshot");
	ASSERT_EQ(image_load_existing(snapshot, "game.sna"), 0);
	// A quarter of a second is short of the 0.5 second delay, so the file must be mounted but not
	// yet processed.
	machine.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 4));
	EXPECT_TRUE(loads.empty());
	EXPECT_TRUE(image_is_mounted(snapshot));
	machine.run_until(attotime_make(1, 0));
	EXPECT_EQ(loads, std::vector<std::string>{ "sna 8 mounted" });
	// The loader saw the image mounted, so the device drops it after the loader returns and not
	// before.
	EXPECT_FALSE(image_is_mounted(snapshot));
}

// A Z80 binary: header, name, execute, start and end addresses, data
// (0xA0, 0xA1 ... unless given).
std::vector<uint8_t> z80bin(const std::string &name, uint16_t exec, uint16_t start, uint16_t end, size_t datalength,
                            const std::vector<uint8_t> &data = {})
{
	std::vector<uint8_t> file = { 'Z', '8', '0', 'B', 'I', 'N', 0 };
	for (char c : name)
	{
		file.push_back(uint8_t(c));
		file.push_back(0);   // zeros in the name are skipped
	}
	// Ends the name. A file that stops before this byte fails while its name is being read.
	file.push_back(0x1a);
	for (uint16_t v : { exec, start, end })
	{
		// Addresses are stored low byte first: 0x0012 becomes 12 00.
		file.push_back(uint8_t(v));
		file.push_back(uint8_t(v >> 8));
	}
	// The amount of data is independent of the start and end addresses, which lets a test build a
	// file shorter than its header promises.
	for (size_t i = 0; i < datalength; i++)
		file.push_back(i < data.size() ? data[i] : uint8_t(0xa0 + i));
	return file;
}

TEST_F(SnapquikTest, Z80BinaryLoadsIntoTheProgramSpace)
{
	running_device *quickload = machine.device("quickload");
	testcpu_state *cpu = testcpu_get_state(machine.device("maincpu"));
	address_space *program = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	// the byte at the execute address halts the test CPU there
	env.write("prog.bin", z80bin("PROG", 0x0012, 0x0010, 0x0013, 4, { 0xa0, 0xa1, 0x02, 0xa3 }));
	ASSERT_EQ(image_load_existing(quickload, "prog.bin"), 0);
	machine.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 100));
	EXPECT_FALSE(image_is_mounted(quickload));
	EXPECT_EQ(program->accessors.read_byte(program, 0x10), 0xa0);
	EXPECT_EQ(program->accessors.read_byte(program, 0x13), 0xa3);
	// Both ends are inclusive: 0x0013 - 0x0010 + 1 is size 4.
	EXPECT_STREQ(ui_popup_text(), "prog.bin:  PROG\nsize=0004 : start=0010 : end=0013 : exec=0012");
	// without a "CONFIG" port autorun is on: the program started there
	EXPECT_EQ(cpu->pc, 0x13);

	// an execute address of 0xFFFF loads without starting
	program->accessors.write_byte(program, 0x40, 0x02);
	// The CPU is set going again on a halt byte at 0x40. If the load leaves it alone it stops at
	// 0x41, whereas a start at the execute address would move it elsewhere.
	cpu->pc = 0x40;
	cpu->halted = 0;
	env.write("data.bin", z80bin("D", 0xffff, 0x0020, 0x0020, 1));
	ASSERT_EQ(image_load_existing(quickload, "data.bin"), 0);
	// Run times count from the start of the machine, so this must lie beyond the 10 ms already
	// run.
	machine.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 50));
	EXPECT_EQ(program->accessors.read_byte(program, 0x20), 0xa0);
	EXPECT_EQ(cpu->pc, 0x41);
}

TEST_F(SnapquikTest, Z80BinaryOfAllSixtyFourKilobytesLoadsThemAll)
{
	running_device *quickload = machine.device("quickload");
	address_space *program = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	// 0x10000 bytes is one more than 16 bits can count, so the size shown must be 10000 and the
	// load must stop after 0xFFFF instead of wrapping round.
	std::vector<uint8_t> data(0x10000);
	for (size_t i = 0; i < data.size(); i++)
		data[i] = uint8_t((i >> 8) ^ i);
	env.write("full.bin", z80bin("FULL", 0xffff, 0x0000, 0xffff, data.size(), data));
	ASSERT_EQ(image_load_existing(quickload, "full.bin"), 0);
	machine.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 100));
	EXPECT_STREQ(ui_popup_text(), "full.bin:  FULL\nsize=10000 : start=0000 : end=FFFF : exec=FFFF");
	// the test CPU's 256 bytes hold the last page written
	for (offs_t a = 0; a < 0x100; a++)
		ASSERT_EQ(program->accessors.read_byte(program, a), 0xff ^ a) << a;
}

TEST_F(SnapquikTest, MalformedZ80BinariesSayWhatIsWrong)
{
	std::vector<uint8_t> noname = { 'Z', '8', '0', 'B', 'I', 'N', 0, 'A', 'B' };
	std::vector<uint8_t> longname = z80bin(std::string(256, 'n'), 0, 0, 0, 0);
	std::vector<uint8_t> noheader = z80bin("H", 0, 0, 0, 0);
	// Takes three of the six address bytes away, leaving the execute address and half of the start
	// address.
	noheader.resize(noheader.size() - 3);
	static const struct { std::vector<uint8_t> file; const char *error; } cases[] =
	{
		{ noname, "Unexpected EOF while getting file name" },
		{ longname, "File name too long" },
		{ noheader, "Unexpected EOF while getting file size" },
		{ z80bin("SHORT", 0xffff, 0x0010, 0x0017, 5), "SHORT: Unexpected EOF while writing byte to 0015" },
		{ z80bin("FULL", 0x0000, 0x0000, 0xffff, 0), "FULL: Unexpected EOF while writing byte to 0000" },
		{ { 1, 2, 3 }, "Unexpected EOF while getting file name" },
	};
	running_device *quickload = machine.device("quickload");
	for (const auto &c : cases)
	{
		env.write("bad.bin", c.file);
		// Mounting succeeds even for a malformed file, since the contents are first looked at by
		// the loader.
		ASSERT_EQ(image_load_existing(quickload, "bad.bin"), 0);
		// Called directly instead of running the machine to its quickload timer, so the image is
		// still mounted when its error text is read. For "SHORT", five bytes fill 0x0010 to 0x0014
		// and the sixth is missing, hence the 0015 in its text.
		EXPECT_EQ(z80bin_load(quickload, "bin", int(c.file.size())), 1);
		EXPECT_STREQ(image_error(quickload), c.error);
		EXPECT_NE(std::string(ui_popup_text()).find(c.error), std::string::npos) << ui_popup_text();
		image_unload(quickload);
	}
}

TEST(QuickloadInfo, ShowsTheAddresses)
{
	// The end address is the last byte loaded: 0x100 + 0x20 - 1 = 0x11F.
	quickload_display_info("BIN", 0x100, 0x20, 0x104, "0x%04X");
	EXPECT_STREQ(ui_popup_text(), "Quickload type: BIN   Length: 32 bytes\nStart: 0x0100   End: 0x011F   Exec: 0x0104");
	EXPECT_EQ(ui_popup_seconds(), 10);
	// A length of 1 makes start and end equal, and the format "n/a" appears as "N/A" in place of
	// the address.
	quickload_display_info("COM", 0x100, 1, 0, "n/a");
	EXPECT_STREQ(ui_popup_text(), "Quickload type: COM   Length: 1 bytes\nStart: 0x0100   End: 0x0100   Exec: N/A");
}

} // namespace
