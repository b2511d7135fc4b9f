// The Apricot PC and Xi: their records, and the BIOS stand-in of
// apricotrom.h booted from its two ROM halves.
#include "apricotrom.h"
#include "apricottest.h"
#include "systest.h"

#include "drux/devices/flopdrv.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {


std::vector<uint8_t> assemble_bios(int port_b = 0x10, bool disk = false)
{
	return sys_assemble(ASM_X86_16, apricot_bios_source(port_b, disk), 0);
}

sys_setup bios_setup(int port_b = 0x10, bool disk = false)
{
	sys_setup how;
	how.roms = apricot_rom_halves(assemble_bios(port_b, disk), "pc_bios_lo_001.bin", "pc_bios_hi_001.bin");
	return how;
}

const uint32_t pens[3] = { 0x000000, 0x007f00, 0x00ff00 };

// The 800 x 400 text screen of the cells at F0000 and the character set in
// the first 64 KB of RAM: 80 cells of 10 pixels, 25 rows of 16 lines.
sys_picture text_picture(address_space *space)
{
	auto word = [&](offs_t a) { return uint16_t(memory_read_byte_16le(space, a) | (memory_read_byte_16le(space, a + 1) << 8)); };
	return sys_computed_picture(800, 400, [&](int x, int y) {
		const uint16_t c = word(0xf0000 + 2 * ((y / 16 * 80 + x / 10) & 0x7ff));
		const uint16_t g = word(((uint32_t(c) << 5) | uint32_t((y % 16) << 1)) & 0xffff);
		const bool whole = ((c & 0x1000) && (g & 0x4000)) || ((c & 0x2000) && (g & 0x8000));
		const bool lit = (whole || ((g >> (x % 10)) & 1)) != bool(c & 0x8000);
		return lit ? pens[1 + ((c >> 14) & 1)] : pens[0];
	});
}

attotime ms(int n)
{
	return attotime_make(0, attoseconds_t(n) * (ATTOSECONDS_PER_SECOND / 1000));
}

TEST(Apricot, RecordsAndRomSets)
{
	const struct { const char *name, *parent, *description, *year, *lo, *hi; } records[] = {
		{ "apricot", "0", "Apricot PC", "1983", "pc_bios_lo_001.bin", "pc_bios_hi_001.bin" },
		{ "apricotxi", "apricot", "Apricot Xi", "1984", "lo_ve007.u11", "hi_ve007.u9" },
	};
	for (const auto &r : records)
	{
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr) << r.name;
		EXPECT_STREQ(driver->parent, r.parent);
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->year, r.year);
		EXPECT_STREQ(driver->manufacturer, "ACT");
		EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING));
		const std::vector<sys_rom_file> files = sys_rom_set(driver);
		ASSERT_EQ(files.size(), 2u);
		EXPECT_EQ(files[0].name, r.lo);
		EXPECT_EQ(files[1].name, r.hi);
		for (const auto &f : files)
		{
			EXPECT_EQ(f.region, "bootstrap");
			EXPECT_EQ(f.length, 0x2000u);
		}
		expect_validates_and_lists_xml(r.name);
	}
}

TEST(Apricot, TextScreenAndTheTimersInterrupt)
{
	sys_machine m("apricot", bios_setup());
	m.run_for(ms(800));
	address_space *space = m.program();
	// three ticks of timer 0 through IR6 and the 8259's vector 0x26
	ASSERT_EQ(memory_read_byte_16le(space, 0x10000), 0) << "the BIOS never counted three timer interrupts";
	EXPECT_GE(memory_read_byte_16le(space, 0x10004), 3);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(frame, text_picture(space)), "");
	// cell 0 is 0x4041 (bright), cell 1 0xC041 (inverted), cell 2 0x0041
	const uint16_t g = uint16_t(memory_read_byte_16le(space, 0x820) | (memory_read_byte_16le(space, 0x821) << 8));
	ASSERT_EQ(frame.width, 800);
	for (int k = 0; k < 10; k++)
	{
		const bool lit = (g >> k) & 1;
		EXPECT_EQ(frame.at(k, 0) & 0xffffff, lit ? 0x00ff00u : 0u) << k;
		EXPECT_EQ(frame.at(10 + k, 0) & 0xffffff, lit ? 0u : 0x00ff00u) << k;
		EXPECT_EQ(frame.at(20 + k, 0) & 0xffffff, lit ? 0x007f00u : 0u) << k;
	}
}

// Port B: bit 3 blanks (no row is drawn, whatever the mode), bit 4 the text
// mode; graphics rows are logged once and drawn in pen 0.
TEST(Apricot, PortBBlanksAndGraphicsRowsShowPenZero)
{
	const struct { int port_b; bool logged; } cases[] = { { 0x18, false }, { 0x08, false }, { 0x00, true }, { 0x20, true } };
	for (const auto &c : cases)
	{
		sys_machine m("apricot", bios_setup(c.port_b));
		m.run_for(ms(800));
		ASSERT_EQ(memory_read_byte_16le(m.program(), 0x10000), 0) << c.port_b;
		const sys_picture frame = sys_frame(m);
		ASSERT_FALSE(frame.pixels.empty()) << c.port_b;
		// bit 4: 10-pixel cells at 1,500,000 Hz, else 16-pixel ones at 937,500 Hz;
		// a frame is 100 x 416 character times
		const bool text = c.port_b & 0x10;
		EXPECT_EQ(frame.width, text ? 800 : 1280) << c.port_b;
		const double period = attotime_to_double(video_screen_get_frame_period(m.get()->primary_screen));
		EXPECT_NEAR(period, 41600.0 / (text ? 1500000.0 : 937500.0), 1e-6) << c.port_b;
		size_t lit = 0;
		for (uint32_t p : frame.pixels)
			lit += (p & 0xffffff) != 0;
		EXPECT_EQ(lit, 0u) << c.port_b;
		const std::string log = m.log();
		const size_t first = log.find("apricot: graphics mode not drawn");
		EXPECT_EQ(first != std::string::npos, c.logged) << c.port_b;
		if (first != std::string::npos)
		{
			EXPECT_EQ(log.find("apricot: graphics mode not drawn", first + 1), std::string::npos);
		}
	}
}

TEST(Apricot, RamSizesMapFromZero)
{
	const struct { const char *size; offs_t last; } cases[] = { { "256k", 0x3ffff }, { "384k", 0x5ffff }, { "512k", 0x7ffff } };
	for (const auto &c : cases)
	{
		sys_setup how = bios_setup();
		how.options = { { "ramsize", c.size } };
		sys_machine m("apricot", how);
		address_space *space = m.program();
		memory_write_byte_16le(space, c.last, 0x5a);
		EXPECT_EQ(memory_read_byte_16le(space, c.last), 0x5a) << c.size;
		// unmapped up to the screen RAM
		for (offs_t a : { c.last + 1, offs_t(0xeffff) })
		{
			memory_write_byte_16le(space, a, 0x5a);
			EXPECT_NE(memory_read_byte_16le(space, a), 0x5a) << c.size << " " << std::hex << a;
		}
		// the screen RAM's mirror and the ROM's
		memory_write_byte_16le(space, 0xf7010, 0xa5);
		EXPECT_EQ(memory_read_byte_16le(space, 0xf0010), 0xa5);
		EXPECT_EQ(memory_read_byte_16le(space, 0xf8000), memory_read_byte_16le(space, 0xfc000));
	}
}

void push_le32(std::string &s, uint32_t v)
{
	for (int i = 0; i < 4; i++)
		s.push_back(char(v >> (8 * i)));
}

// An Apricot image of 80 cylinders, 2 heads and sectors 1-9, stored last
// sector first; each sector's bytes name it.
std::string apricot_image()
{
	std::string disk(128, '\0');
	std::memcpy(&disk[0], "ACT Apricot disk image\x1a\x04", 24);
	for (int c = 0; c < 80; c++)
		for (int h = 0; h < 2; h++)
			for (int s = 9; s >= 1; s--)
			{
				push_le32(disk, 0xe31d0001);
				disk += std::string("\x90\x9e\x10\x00", 4);
				push_le32(disk, 512);
				disk += char(h);
				disk += char(s);
				disk += char(c);
				disk += '\0';
				for (int i = 0; i < 512; i++)
					disk += char((c * 7 + h * 3 + s * 11 + i) & 0xff);
			}
	return disk;
}

TEST(Apricot, BiosReadsASectorThroughTheWd2793)
{
	sys_setup how = bios_setup(0x10, true);
	how.media.push_back({ "flop1", "disk.dsk", apricot_image() });
	sys_machine m("apricot", how);
	m.run_for(ms(1500));
	address_space *space = m.program();
	ASSERT_EQ(memory_read_byte_16le(space, 0x10000), 0) << "the BIOS did not finish its read";
	EXPECT_EQ(memory_read_byte_16le(space, 0x10008) | (memory_read_byte_16le(space, 0x10009) << 8), 0x100 + 512);
	EXPECT_EQ(memory_read_byte_16le(space, 0x10006) & 0x1c, 0) << "no error bits in the final status";
	for (int i = 0; i < 512; i++)
		ASSERT_EQ(memory_read_byte_16le(space, 0x10100 + offs_t(i)), (11 + i) & 0xff) << i;
}

// The drives are of type 0 (40 tracks, one side): an empty drive's head
// stops at track 41; a mounted image brings its own geometry.
TEST(Apricot, EmptyDrivesAreFortyTrackSingleSided)
{
	// the Xi shares the machine configuration
	sys_machine m("apricot", bios_setup());
	for (const char *tag : { "floppy0", "floppy1" })
	{
		running_device *drive = machine_find_device(m, tag);
		ASSERT_NE(drive, nullptr) << tag;
		EXPECT_EQ(floppy_drive_get_type(drive), FLOPPY_STANDARD_5_25_SSDD40) << tag;
		floppy_drive_seek(drive, 100);
		EXPECT_EQ(floppy_drive_get_current_track(drive), 41) << tag;
	}
}

// drux's final snapshot and sysrun's stop on the status byte.
TEST(Apricot, FinalSnapshotAndSysrun)
{
	const std::vector<uint8_t> bios = assemble_bios();
	ASSERT_FALSE(bios.empty());
	temp_dir dir;
	for (const auto &f : apricot_rom_halves(bios, "pc_bios_lo_001.bin", "pc_bios_hi_001.bin"))
		ASSERT_TRUE(dir.write("apricot/" + f.first, std::string(f.second.begin(), f.second.end())));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "apricot -rompath . "
	                                                "-video none -nothrottle -seconds_to_run 1",
	                                            &status);
	ASSERT_EQ(status, 0) << out;
	sys_machine m("apricot", bios_setup());
	m.run_for(ms(800));
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/apricot/final.png"), text_picture(m.program())), "");
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "apricot -rompath . -status 10000"));
}

} // namespace
