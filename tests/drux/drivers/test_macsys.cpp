// The 32-bit Macintoshes booted from our ROM stand-in: the IIx draws
// through its video card, the SE/30 into its compact buffer; both play
// through the ASC, talk to the ADB mouse and read a hard-disk image through
// the 5380 at ID 6.
#include "../machine/scsidisk.h"
#include "maciistandin.h"
#include "outside_tool.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/drivers/mac.h"
#include "drux/machine/scsidev.h"
#include "lib/util/bitmap.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// Makes the image in a temporary directory and hands back its contents, so callers hold the bytes
// themselves and need no path.
std::string disk_bytes()
{
	temp_dir dir;
	const std::string path = dir.path() + "/disk.chd";
	make_scsidisk(path);
	std::ifstream in(path, std::ios::binary);
	return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Returns nullptr when the assembler yields no bytes, so each caller must check the pointer before
// peeking. The 20 frames run here give the ROM program time to leave its results in memory, which
// is where the tests look for them.
std::unique_ptr<sys_machine> boot(const char *system, bool se30, bool with_disk = true)
{
	std::vector<uint8_t> rom = sys_assemble(ASM_M68020, maciix_standin_source(se30), kMacIIRomBase);
	if (rom.empty())
		return nullptr;
	// The code stays at the start of the image and 0xff fills the rest up to 256 KB.
	rom.resize(0x40000, 0xff);
	sys_setup how;
	how.roms = { { "97221136.rom", rom } };
	if (with_disk)
		how.media = { { "harddisk1", "disk.chd", disk_bytes() } };
	auto m = std::make_unique<sys_machine>(system, how);
	m->run_frames(20);
	return m;
}

uint8_t peek(sys_machine &m, uint32_t a) { return memory_read_byte_32be(m.program(), a); }

// The two fields must agree: se30 picks the ROM source that is assembled, system the machine that
// runs it.
struct row { const char *system; bool se30; };
class MacSystems : public ::testing::TestWithParam<row> {};

TEST_P(MacSystems, OurRomRunsThroughItsParts)
{
	std::unique_ptr<sys_machine> m = boot(GetParam().system, GetParam().se30);
	ASSERT_NE(m, nullptr);
	ASSERT_EQ(peek(*m, kMacIIStatus), 0) << "trap at " << std::hex << memory_read_dword_32be(m->program(), kMacIITrapPc)
	                                      << "\n" << m->log();
	// ADB: the mouse's register 3
	EXPECT_EQ(peek(*m, kMacIIAdb), 0x60);
	// The register is stored high byte first, so 0x60 then 0x01 is the word 0x6001.
	EXPECT_EQ(peek(*m, kMacIIAdb + 1), 0x01);
	// SCSI: block 0, status GOOD, COMMAND COMPLETE
	EXPECT_EQ(peek(*m, kMacIIScsi), 0);
	EXPECT_EQ(peek(*m, kMacIIScsi + 1), 0);
	std::vector<uint8_t> block;
	// Byte reads through the CPU's address space show what the program itself stored, to be
	// compared with freshly computed contents of block 0.
	for (uint32_t i = 0; i < 512; i++)
		block.push_back(peek(*m, kMacIIBlock + i));
	EXPECT_EQ(block, scsidisk_blocks(0, 1));
	// the ASC's square
	mac_state *mac = mac_get_state(m->get());
	// The indexes sit on the edges of the wave: bit 5 is clear at 0, 31 and 64 (-0x4000) and set
	// at 32, 63 and 511 (0x4000), so each level lasts 32 samples.
	for (int i : { 0, 31, 32, 63, 64, 511 })
		EXPECT_EQ(mac->asc_buffer[i], (i & 32) ? 0x4000 : -0x4000) << i;
}

// The system name becomes the suffix of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, MacSystems, ::testing::Values(row{ "maciix", false }, row{ "macse30", true }),
                         [](const ::testing::TestParamInfo<row> &info) { return std::string(info.param.system); });

TEST(MacIIx, TheCardShowsTheProgramsPicture)
{
	std::unique_ptr<sys_machine> m = boot("maciix", false);
	ASSERT_NE(m, nullptr);
	ASSERT_EQ(peek(*m, kMacIIStatus), 0);
	bitmap_t *bitmap = bitmap_create(1024, 768, BITMAP_FORMAT_RGB32);
	cb264_video_update(m->get()->primary_screen, bitmap, nullptr);
	int wrong = 0;
	// Steps of 7 and 3 are odd, so the sample covers even and odd rows and columns. Mismatches are
	// counted to give one failure instead of thousands.
	for (int y = 0; y < 480; y += 7)
		for (int x = 0; x < 640; x += 3)
			wrong += *bitmap_addr32(bitmap, y, x) != (0xff000000u | maciix_color(maciix_pixel(x, y)));
	bitmap_destroy(bitmap);
	EXPECT_EQ(wrong, 0);
}

TEST(MacIIx, WithoutADiskTheDriveIsNotReady)
{
	std::unique_ptr<sys_machine> m = boot("maciix", false, false);
	ASSERT_NE(m, nullptr);
	ASSERT_EQ(peek(*m, kMacIIStatus), kMacIINoDisk) << m->log();
	EXPECT_EQ(peek(*m, kMacIIScsi), SCSI_STATUS_CHECK_CONDITION) << "the drive is there, its disk is not";
	// The block buffer must still be zero, as a failed read delivers no data; every 37th byte is
	// sampled.
	for (uint32_t i = 0; i < 512; i += 37)
		EXPECT_EQ(peek(*m, kMacIIBlock + i), 0) << i;
}

TEST(MacIIx, SysrunStopsOnTheStatusByteWithTheDiskImage)
{
	temp_dir dir;
	for (bool se30 : { false, true })
	{
		std::vector<uint8_t> rom = sys_assemble(ASM_M68020, maciix_standin_source(se30), kMacIIRomBase);
		ASSERT_FALSE(rom.empty());
		rom.resize(0x40000, 0xff);
		const char *system = se30 ? "macse30" : "maciix";
		// Each set goes into a directory named after its system, below the one that -rompath
		// names.
		ASSERT_TRUE(dir.write(std::string(system) + "/97221136.rom", std::string(rom.begin(), rom.end())));
	}
	ASSERT_TRUE(dir.write("disk.chd", disk_bytes()));
	for (const char *system : { "maciix", "macse30" })
	{
		int status = 0;
		sys_complete_rom_path(dir.path(), std::string(system) + " -rompath .");
		// The cd makes the relative ROM path and disk name resolve inside the temporary directory,
		// and 2>&1 puts error messages into the searched text too.
		std::string out = outside_tool_output(std::string("cd '") + dir.path() + "' && '" SYSRUN_PATH "' " + system +
		                                      " -rompath . -hard1 disk.chd -status 400 2>&1", &status);
		EXPECT_EQ(status, 0) << out;
		EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << out;
		// without the image the read fails and the stand-in says so
		out = outside_tool_output(std::string("cd '") + dir.path() + "' && '" SYSRUN_PATH "' " + system +
		                          " -rompath . -status 400 2>&1", &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find("sysrun: failed"), std::string::npos) << out;
	}
}

// The 6100 runs PowerPC code from its reset address; the LC III shows its
// identification register to the 68030.
TEST(MacPowerPc, The6100RunsOurRomFromItsResetAddress)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_POWERPC, pmac_standin_source, kPmacReset);
	ASSERT_FALSE(code.empty());
	std::vector<uint8_t> rom(0x400000, 0xff);
	// The subtraction turns the CPU's reset address into an offset in the 4 MB image. std::copy
	// checks no bounds, so the code must fit between there and the end.
	std::copy(code.begin(), code.end(), rom.begin() + (kPmacReset - kPmacRomBase));
	sys_setup how;
	how.roms = { { "9feb69b3.rom", rom } };
	sys_machine m("pmac6100", how);
	m.run_frames(2);
	EXPECT_EQ(memory_read_byte_64be(m.program(), kPmacStatus), 0) << m.log();
	EXPECT_EQ(memory_read_byte_64be(m.program(), kPmacModel), 0x81);
	EXPECT_EQ(memory_read_byte_64be(m.program(), kPmacStatus + 1), 0xde);
}

TEST(MacLcIII, TheIdentificationRegister)
{
	// The first two longs are the 68030's reset vectors, the initial stack pointer and program
	// counter, so they must stay at the front of the image. The program copies the register to
	// 0x400 and then loops, leaving the value there for the check.
	const std::vector<uint8_t> code = sys_assemble(ASM_M68020, R"(
	.long 0x10000
	.long start
start:
	move.l 0x5ffffffc,%d0
	move.l %d0,0x400
1:	bra.s 1b
)", kMacIIRomBase);
	ASSERT_FALSE(code.empty());
	std::vector<uint8_t> rom(0x100000, 0xff);
	std::copy(code.begin(), code.end(), rom.begin());
	sys_setup how;
	how.roms = { { "ecbbc41c.rom", rom } };
	sys_machine m("maclc3", how);
	m.run_frames(2);
	EXPECT_EQ(memory_read_dword_32be(m.program(), 0x400), 0xa55a0001u) << m.log();
}

} // namespace
