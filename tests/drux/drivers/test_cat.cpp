// The Swyft and the Canon Cat: their records and maps, and a firmware of
// ours (catrom.h) that reads the keyboard register, the DUART's input port
// and its battery RAM, takes the keyboard interrupts and fills the screen.
#include "systest.h"
#include "catrom.h"

#include "emu/machine/generic.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Runs a 68000 firmware on the Cat and a shorter program on the Swyft, then compares memory and
// picture with expected values. The firmware does its own register reads and leaves the results in
// RAM at the kCat addresses, with a status byte that is 0 once it has finished. Tests that use
// those results run 25 frames and check the status first. The battery RAM tests carry the contents
// from one boot to the next through "cat.nv", within the test process or across separate runs of
// the program.
uint8_t peek(sys_machine &m, uint32_t a) { return memory_read_byte_16be(m.program(), a); }
uint16_t peek16(sys_machine &m, uint32_t a) { return memory_read_word_16be(m.program(), a); }

// With video_on false the firmware still fills the video RAM but leaves the display disabled.
sys_setup cat_setup(bool video_on = true)
{
	sys_setup how;
	how.roms = cat_rom_files(video_on);
	return how;
}

// Each pattern word covers 16 pixels with its top bit leftmost, 42 words to a line of 672. Pixel x
// = 17 is bit 14 of word 1.
sys_picture cat_pattern_picture()
{
	return sys_computed_picture(672, 344, [](int x, int y) {
		const bool on = (cat_pattern(y, x / 16) >> (15 - x % 16)) & 1;
		return on ? 0xffffffffu : 0xff000000u;
	});
}

TEST(CatRecords, SwyftAndCatWithTheirRomFiles)
{
	struct { const char *name, *parent, *description, *year, *maker; size_t files; } rows[] = {
		{ "swyft", "0", "Swyft", "1985", "Information Applicance Inc.", 2 },
		{ "cat", "swyft", "Cat", "1987", "Canon", 4 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		const game_driver *driver = driver_find_by_name(row.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, row.parent);
		EXPECT_STREQ(driver->description, row.description);
		EXPECT_STREQ(driver->year, row.year);
		EXPECT_STREQ(driver->manufacturer, row.maker);
		EXPECT_EQ(driver->flags, 0x208u);
		EXPECT_EQ(sys_rom_set(driver).size(), row.files);
	}
}

TEST(CatRecords, ValidateAndListXmlOfTheFourRecords)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	int status = 0;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
	for (const char *system : { "x07", "swyft", "cat", "apexc" })
	{
		SCOPED_TRACE(system);
		// Besides the exit status, the output must not hold the record's name followed by a colon.
		EXPECT_EQ(out.find(std::string(system) + ":"), std::string::npos) << out;
		const std::string xml = sys_listxml(system);
		EXPECT_NE(xml.find("name=\"" + std::string(system) + "\""), std::string::npos);
	}
	const std::string cat = sys_listxml("cat");
	EXPECT_NE(cat.find("cloneof=\"swyft\""), std::string::npos);
}

TEST(CatFirmware, KeyboardModesDuartInputAndTheInterrupts)
{
	const sys_setup how = cat_setup();
	ASSERT_FALSE(how.roms.empty()) << "our 68000 program did not assemble";
	sys_machine m("cat", how);
	m.run_frames(25);
	ASSERT_EQ(peek(m, kCatStatus), 0x00) << "the firmware did not finish";
	EXPECT_EQ(peek16(m, kCatDipswitches), 0xff00) << "io_mode 0x0900: Mode and United States";
	EXPECT_EQ(peek16(m, kCatTwoLines), 0xff00) << "keyboard_line 3: two rows at once";
	EXPECT_EQ(peek16(m, kCatLine3), 0xff00) << "LINE3, nothing held";
	EXPECT_EQ(peek16(m, kCatOtherMode), 0x0000);
	const uint8_t want[4] = { 0, 14, 0, 14 };
	for (int n = 0; n < 4; n++)
		EXPECT_EQ(peek(m, kCatDuartInput + n), want[n]) << n;
	// A lower bound, so the test does not depend on the exact number of interrupts taken in 25
	// frames.
	EXPECT_GE(memory_read_dword_16be(m.program(), kCatInterrupts), 12u);
	// ROM, the empty "svrom" and unmapped space
	EXPECT_EQ(peek16(m, 0x000000), 0x0047);
	EXPECT_EQ(peek16(m, 0x200000), 0xffff);
	EXPECT_EQ(peek16(m, 0xa00000), 0xffff);
	EXPECT_EQ(peek16(m, 0x80000e), 0x7fff) << "the battery";
	EXPECT_EQ(peek16(m, 0x800008), 0x00ff);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), cat_pattern_picture()), "");
}

TEST(CatFirmware, AKeyHeldOnItsRowReadsLow)
{
	sys_machine m("cat", cat_setup());
	m.press(ITEM_ID_Z);   // LINE3 bit 0
	m.run_frames(2);
	// io_mode 0x0A00 with keyboard_line 8 read from the 68000's side
	memory_write_word_16be(m.program(), 0x80000e, 0x0a00);
	memory_write_word_16be(m.program(), 0x800002, 0x0800);
	// The upper byte of keyboard_line selects rows by bit: 0x08 is LINE3, where Z pulls bit 0 low
	// (0xfe), and 0x10 is the next row, with nothing held. No frame runs between the writes and
	// the read, so the firmware cannot change the selection.
	EXPECT_EQ(peek16(m, 0x80000a), 0xfe00);
	memory_write_word_16be(m.program(), 0x800002, 0x1000);
	EXPECT_EQ(peek16(m, 0x80000a), 0xff00);
}

TEST(CatFirmware, NoVideoEnableShowsBlack)
{
	sys_machine m("cat", cat_setup(false));
	m.run_frames(25);
	ASSERT_EQ(peek(m, kCatStatus), 0x00);
	// Shows that the black picture comes from the missing enable and not from empty video RAM.
	EXPECT_EQ(peek16(m, 0x400000), cat_pattern(0, 0)) << "the video RAM is filled";
	EXPECT_EQ(sys_picture_difference(sys_frame(m), sys_computed_picture(672, 344, [](int, int) { return 0xff000000u; })),
	          "");
}

// A file that cannot be opened gives an empty string, which the callers' size checks then catch.
std::string read_file(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(CatBatteryRam, SurvivesAnExitThroughItsNvramFile)
{
	// Declared outside the block because the first machine is gone at its end; the second one gets
	// the saved contents through this string alone.
	std::string nv;
	{
		sys_machine m("cat", cat_setup());
		m.run_frames(25);
		ASSERT_EQ(peek(m, kCatStatus), 0x00);
		nvram_save(m);   // as the run loop does at exit
		nv = read_file(m.path("cat.nv"));
	}
	ASSERT_EQ(nv.size(), 0x4000u);
	// The signature 0x00ca7ca7 is stored high byte first, so 0xca is its second byte. The boot
	// count is a big-endian word at the very end of the 16 KB, with its low byte at 0x3fff.
	EXPECT_EQ(uint8_t(nv[1]), 0xca);
	EXPECT_EQ(uint8_t(nv[0x3fff]), 1) << "one boot";

	sys_setup how = cat_setup();
	how.files = { { "cat.nv", nv } };
	// The file has to be loaded before the firmware runs, or it would count this boot from RAM
	// without the saved value; with it, the 1 in the file becomes 2.
	how.before = [](test_machine &tm) { nvram_load(tm); };
	sys_machine m("cat", how);
	m.run_frames(25);
	EXPECT_EQ(peek16(m, kCatBoots), 2);
	EXPECT_EQ(memory_read_dword_16be(m.program(), kCatSramSignature), 0xca7ca7u);
}

TEST(CatBatteryRam, TwoRunsOfTheProgramCountTwoBoots)
{
	const std::map<std::string, std::vector<uint8_t>> files = cat_rom_files();
	ASSERT_FALSE(files.empty());
	temp_dir dir;
	for (const auto &file : files)
		ASSERT_TRUE(dir.write("cat/" + file.first, std::string(file.second.begin(), file.second.end())));
	// Both runs share the directory "nv", so the second process finds the count the first one
	// saved and its last byte equals the run number.
	for (int run = 1; run <= 2; run++)
	{
		SCOPED_TRACE(run);
		int status = 0;
		const std::string out = sys_drux(dir.path(), "cat -rompath . -nvram_directory nv -video none -nothrottle "
		                                             "-seconds_to_run 1",
		                                 &status);
		ASSERT_EQ(status, 0) << out;
		const std::string nv = read_file(dir.path() + "/nv/cat.nv");
		ASSERT_EQ(nv.size(), 0x4000u);
		EXPECT_EQ(uint8_t(nv[0x3fff]), run);
	}
}

TEST(CatBatteryRam, NvramFilesOfTheWrongSize)
{
	// The files are filled with 0x42, so a loaded count reads 0x4242 and this boot makes it
	// 0x4243. Both oversized files still fill the 16 KB, while the empty one supplies no count and
	// the firmware starts at 1.
	struct { size_t size; const char *says; uint16_t boots; } rows[] = {
		{ 0, "holds 0 bytes", 1 },
		{ 20 * 1024, "holds 20480 bytes", 0x4243 },
		{ 0x4001, "holds 16385 bytes", 0x4243 },
	};
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.size);
		sys_setup how = cat_setup();
		how.files = { { "cat.nv", std::string(row.size, '\x42') } };
		how.before = [](test_machine &tm) { nvram_load(tm); };
		sys_machine m("cat", how);
		m.run_frames(25);
		EXPECT_NE(m.log().find(row.says), std::string::npos) << m.log();
		EXPECT_EQ(peek16(m, kCatBoots), row.boots);
		// the RAM after the 16 KB is the video RAM's gap: unmapped, all ones
		EXPECT_EQ(peek16(m, 0x044000), 0xffff);
	}
}

TEST(CatProgram, SysrunStopsOnTheStatusByteAndWritesTheScreen)
{
	const std::map<std::string, std::vector<uint8_t>> files = cat_rom_files();
	ASSERT_FALSE(files.empty());
	temp_dir dir;
	for (const auto &file : files)
		ASSERT_TRUE(dir.write("cat/" + file.first, std::string(file.second.begin(), file.second.end())));
	int status = 0;
	// The run ends when the status byte at 460000 reports success, so the picture is written after
	// the firmware has filled the screen.
	const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' cat -rompath . "
	                                            "-status 460000 -png final.png 2>&1",
	                                            &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << out;
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/final.png"), cat_pattern_picture()), "");
}

// The program fills 242 lines of 20 words, 320 pixels each; dbra runs its loop once more than the
// count, hence the -1. The status byte at 0x0f0000 is first set to 0x80 by the long write and
// cleared last.
TEST(SwyftProgram, ShowsItsVideoRamAndTheResetTimerWrites)
{
	// the Swyft's ROM at 0, its video RAM at 0x040000
	const std::string source = R"(
	.org 0
	.long 0x000ffff0
	.long start
	.org 0x100
start:
	lea 0x040000,%a0
	move.w #242*20-1,%d0
1:	move.w #0xf00f,(%a0)+
	dbra %d0,1b
	move.l #0x80deb061,0x0f0000
	clr.b 0x0f0000
2:	bra.s 2b
)";
	std::vector<uint8_t> rom = sys_assemble(ASM_M68000, source, 0);
	ASSERT_FALSE(rom.empty());
	// Padded to the full 64 KB before the split, as both halves are cut at fixed offsets. The
	// files hold the lower and upper 32 KB, not alternate bytes.
	rom.resize(0x10000, 0xff);
	sys_setup how;
	how.roms = { { "infoapp.lo", std::vector<uint8_t>(rom.begin(), rom.begin() + 0x8000) },
		         { "infoapp.hi", std::vector<uint8_t>(rom.begin() + 0x8000, rom.end()) } };
	sys_machine m("swyft", how);
	m.run_frames(25);
	ASSERT_EQ(peek(m, 0x0f0000), 0x00);
	EXPECT_EQ(peek(m, 0x0e2341), 0xff) << "the reset timer's byte";
	// 0xf00f lights the first four and last four pixels of each group of 16, on all lines alike.
	EXPECT_EQ(sys_picture_difference(sys_frame(m), sys_computed_picture(320, 242, [](int x, int) {
		          return ((0xf00f >> (15 - x % 16)) & 1) ? 0xffffffffu : 0xff000000u;
	          })),
	          "");
}

} // namespace
