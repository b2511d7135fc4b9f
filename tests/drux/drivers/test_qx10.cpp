// The QX-10, booted from the stand-in PROM of pxqrom.h: its RAM banks, the
// CMOS window mirrored over 8000-EFFF, port 30, the boot PROM patch, a
// cpmtools epsqx10 disk read through the uPD765 and the 8237, images of
// the wrong size refused, and sysrun.
#include "floppytest.h"
#include "pxqrom.h"
#include "systest.h"

#include "emu/driver.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

using namespace pxqrom;

const size_t kDiskSize = 2 * 40 * 10 * 512;

std::map<std::string, std::vector<uint8_t>> qx10_roms(bool disk = true)
{
	return { { "qx10boot.bin", sys_assemble(ASM_Z80, qx10_boot_source(disk)) } };
}

sys_setup qx10_setup(bool disk)
{
	sys_setup how;
	how.roms = qx10_roms(disk);
	if (disk)
		how.media = { { "flop", "disk.dsk", cpm_disk("epsqx10", kDiskSize) } };
	return how;
}

uint8_t peek(sys_machine &m, offs_t a)
{
	return memory_read_byte_8le(m.program(), a);
}

address_space *io(sys_machine &m)
{
	return device_get_space(m.cpu(), ADDRESS_SPACE_IO);
}

TEST(Qx10, RecordAndRomSet)
{
	const game_driver *driver = driver_find_by_name("qx10");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->description, "QX-10");
	EXPECT_STREQ(driver->year, "1983");
	EXPECT_STREQ(driver->manufacturer, "Epson");
	EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING | GAME_NO_SOUND)) << "no save states";
	const std::vector<sys_rom_file> files = sys_rom_set(driver);
	ASSERT_EQ(files.size(), 3u);
	EXPECT_EQ(files[0].region, "maincpu");
	EXPECT_EQ(files[0].name, "qx10boot.bin");
	EXPECT_EQ(files[1].region, "i8039");
	EXPECT_EQ(files[1].name, "m12020a.3e");
	EXPECT_EQ(files[2].region, "chargen");
	EXPECT_EQ(files[2].name, "qge.2e");
	_machine_config *config = machine_config_build(driver->machine_config);
	EXPECT_EQ(config->total_colors, 16u) << "the 82720's palette over the plain screen's";
	global_pool_free_object(config);
}

// Banks by port 18 (bit 4 before bit 5), the CMOS by port 20: a write at
// 8801 lands on CMOS byte 1, E800 reads byte 0, and RAM comes back
// untouched; the patch of 0250-025F.
TEST(Qx10, BanksCmosWindowAndPromPatch)
{
	sys_machine m("qx10", qx10_setup(false));
	ASSERT_TRUE(sys_run_to_status(m, kQx10Status, 2));
	EXPECT_EQ(peek(m, kQx10Status + 4), 0x11) << "0x30 selects bank 0";
	const std::vector<uint8_t> ram = sys_main_ram(m);
	EXPECT_EQ(ram[0x8000], 0x11);
	EXPECT_EQ(ram[0x18000], 0x22);
	EXPECT_EQ(peek(m, kQx10Status + 6), 0x44) << "8801 mirrors CMOS 0001";
	EXPECT_EQ(peek(m, kQx10Status + 7), 0x33) << "E800 mirrors CMOS 0000";
	EXPECT_EQ(peek(m, kQx10Status + 8), 0x11) << "RAM after the CMOS";

	const uint8_t *rom = memory_region_base(m, "maincpu");
	for (int i = 0x250; i <= 0x25d; i++)
		EXPECT_EQ(rom[i], 0x00) << std::hex << i;
	EXPECT_EQ(rom[0x25e], 0x3e);
	EXPECT_EQ(rom[0x25f], 0x11);
	EXPECT_EQ(peek(m, 0x0800), 0xff) << "the PROM region past its 2 KB";

	// every 2 KB of the window is the same CMOS, for reads and writes
	memory_write_byte_8le(io(m), 0x20, 1);
	memory_write_byte_8le(m.program(), 0xefff, 0x5c);
	EXPECT_EQ(peek(m, 0x87ff), 0x5c);
	EXPECT_EQ(peek(m, 0xc7ff), 0x5c);
	memory_write_byte_8le(io(m), 0x20, 0);
	EXPECT_EQ(peek(m, 0xefff), sys_main_ram(m)[0xefff]);
	EXPECT_NE(sys_main_ram(m)[0xefff], 0x5c);

	// port 2C: the video board setting with bits 2-7 high
	EXPECT_EQ(memory_read_byte_8le(io(m), 0x2c), 0xfe);
}

// The PROM reads the epsqx10 directory sector by DMA: HELLO.TXT first, a
// normal end (ST0 0) and channel 0's terminal count in the 8237's status;
// port 30 read F1 with membank 0F while the FDC's interrupt was up.
TEST(Qx10, PromReadsACpmtoolsDiskThroughTheUpd765AndThe8237)
{
	sys_machine m("qx10", qx10_setup(true));
	ASSERT_TRUE(sys_run_to_status(m, kQx10Status, 3)) << "status " << int(peek(m, kQx10Status));
	EXPECT_EQ(peek(m, kQx10Status + 5), 0xf1);
	EXPECT_EQ(peek(m, kQx10Status + 9), 0x00) << "ST0";
	EXPECT_EQ(peek(m, kQx10Status + 10) & 0x01, 0x01) << "terminal count of channel 0";
	const std::string want = std::string(1, '\0') + "HELLO   TXT";
	for (size_t i = 0; i < want.size(); i++)
		EXPECT_EQ(peek(m, kQx10Sector + offs_t(i)), uint8_t(want[i])) << i;
	EXPECT_EQ(peek(m, kQx10Sector + 0x20), 0xe5) << "an empty entry";
}

// A truncated image (mkfs.cpm's own output stops after the directory) and
// one a sector too long are refused by the floppy container.
TEST(Qx10, ImagesOfTheWrongSizeAreRefused)
{
	temp_dir dir;
	sys_write_rom_set(dir, "qx10", qx10_roms());
	const std::string good = cpm_disk("epsqx10", kDiskSize);
	ASSERT_TRUE(dir.write("short.dsk", good.substr(0, 30720)));
	ASSERT_TRUE(dir.write("long.dsk", good + std::string(512, '\xe5')));
	for (const char *image : { "short.dsk", "long.dsk" })
	{
		SCOPED_TRACE(image);
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("qx10 -rompath . -flop ") + image +
		                                                 " -video none -nothrottle -seconds_to_run 1",
		                                 &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find("Device Floppy Disk load (" + std::string(image) + ") failed: Invalid image"),
		          std::string::npos)
		    << out;
	}
}

TEST(Qx10, SysrunPassesOnTheDisk)
{
	temp_dir dir;
	sys_write_rom_set(dir, "qx10", qx10_roms());
	ASSERT_TRUE(dir.write("disk.dsk", cpm_disk("epsqx10", kDiskSize)));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "qx10 -rompath . -flop disk.dsk -status F000"));
}

} // namespace
