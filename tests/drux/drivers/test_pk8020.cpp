// The Korvet family on the stand-in ROM of soviet2rom.h: the reset
// configuration with its keyboard window, configuration 7, the WD1793 and
// its mirror reading a kdi image, the colour register's plane, colour and
// compare modes, the attribute latch, a palette write, and the 512 x 256
// frame against the planes and text the ROM wrote; and the records.
#include "soviet2test.h"

#include "emu/driver.h"
#include "emu/emupal.h"

#include <gtest/gtest.h>

namespace {

const offs_t STATUS = S2_STATUS_KORVET;

// The default size is 2 sides x 80 tracks x 5 sectors x 1024 bytes, 819,200 in all. i * 3 runs the
// same way in every sector, and 7 times the sector's index sets neighbours apart, so a read of the
// wrong sector shows.
std::string kdi_image(size_t bytes = 2 * 80 * 5 * 1024)
{
	std::string image(bytes, '\0');
	for (size_t i = 0; i < image.size(); i++)
		image[i] = char((i >> 10) * 7 + i * 3);
	return image;
}

// The two sides of a track follow each other and sectors count from 1: track 5, side 1, sector 3
// starts at (11 * 5 + 2) * 1024 = 58368.
size_t kdi_offset(int track, int head, int sector)
{
	return size_t(((track * 2 + head) * 5 + sector - 1) * 1024);
}

sys_setup korvet_setup()
{
	sys_setup how;
	how.roms = { { "korvet11.rom", s2_korvet_rom() }, { "korvet2.fnt", s2_font(0x2000) } };
	how.media = { { "flop1", "disk.kdi", kdi_image() } };
	return how;
}

// Offsets here are flat, not CPU addresses: the display memories lie above the first 64K, the
// planes from 10000, the text at 40000 and its attributes at 40400 (hex).
uint8_t *ram_of(sys_machine &m)
{
	return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG));
}

TEST(Pk8020, RecordsAndRomSets)
{
	const struct { const char *name, *parent, *description; std::vector<std::string> files; } records[] = {
		{ "korvet", "0", "PK8020 Korvet", { "korvet11.rom", "korvet20.rom", "cpm.rom", "korvet2.fnt" } },
		{ "neiva", "korvet", "PK8020 Neiva", { "neiva_d22.bin", "neiva_d23.bin", "neiva_d24.bin", "neiva_d21.bin" } },
		{ "kontur", "korvet", "PK8020 Kontur", { "kontur.rom", "kontur2.rom", "kontur.fnt" } },
	};
	for (const auto &r : records)
	{
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr) << r.name;
		EXPECT_STREQ(driver->parent, r.parent);
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->year, "1987");
		EXPECT_EQ(driver->flags, 0u) << "no save states declared";
		std::vector<std::string> names;
		for (const sys_rom_file &f : sys_rom_set(driver))
			names.push_back(f.name);
		EXPECT_EQ(names, r.files) << r.name;
	}
	const std::string xml = sys_listxml("korvet");
	EXPECT_NE(xml.find("name=\"v11\" description=\"v1.1\" default=\"yes\""), std::string::npos) << xml.substr(0, 2000);
	EXPECT_NE(xml.find("name=\"cpm\""), std::string::npos);
}

TEST(Pk8020, RomRunsTheConfigurationsFloppyAndDisplayMemories)
{
	sys_machine m("korvet", korvet_setup());
	// The keys go down before the ROM scans them; it leaves what it read at 8010 to 8012 for the
	// checks below.
	m.press(ITEM_ID_A);
	m.press(ITEM_ID_8_PAD);
	m.run_frames(1);
	ASSERT_TRUE(s2_run_to_status(m, STATUS, 4)) << "the stand-in never finished";
	EXPECT_EQ(s2_peek(m, 0x8010), 0x02) << "3801: LINE0 bit 1";
	EXPECT_EQ(s2_peek(m, 0x8011), 0x01) << "3903: LINE8 | LINE9";
	EXPECT_EQ(s2_peek(m, 0x8012), 0x02) << "configuration 7: the keyboard at F800";
	EXPECT_EQ(s2_peek(m, 0x8013), 0x5a) << "configuration 7: RAM at 1000, written under the ROM";
	// On the WD1793 the mask 1D covers record not found, CRC error, lost data and busy.
	EXPECT_EQ(s2_peek(m, 0x8014) & 0x1d, 0x00) << "the read ended without error";
	const std::string image = kdi_image();
	for (size_t i = 0; i < 1024; i++)
	{
		// The ROM puts the two sectors back to back, 1024 bytes each. The first starts with 00 and
		// the second, sector index 57, with 57 * 7 mod 256 = 8F, so neither can pass for the
		// other.
		ASSERT_EQ(s2_peek(m, offs_t(0x8100 + i)), uint8_t(image[kdi_offset(0, 0, 1) + i])) << "track 0 side 0 sector 1, byte " << i;
		ASSERT_EQ(s2_peek(m, offs_t(0x8500 + i)), uint8_t(image[kdi_offset(5, 1, 3) + i])) << "track 5 side 1 sector 3, byte " << i;
	}
	const uint8_t *ram = ram_of(m);
	const uint8_t *plane[3] = { ram + 0x10000, ram + 0x14000, ram + 0x18000 };
	EXPECT_EQ(plane[0][0], 0x00) << "colour 03: plane 0 protected";
	EXPECT_EQ(plane[1][0], 0xf0);
	EXPECT_EQ(plane[2][0], 0xf0);
	// Colour 5 is 101 in binary, so planes 0 and 2 take the pixel and plane 1 stays clear.
	EXPECT_EQ(plane[0][1], 0x01) << "colour 8A: colour 5 in the rightmost pixel";
	EXPECT_EQ(plane[1][1], 0x00);
	EXPECT_EQ(plane[2][1], 0x01);
	EXPECT_EQ(s2_peek(m, 0x8015), 0x00) << "compare against colour 7, all colour 7";
	EXPECT_EQ(s2_peek(m, 0x8016), 0xff) << "compare against colour 7, all colour 0";
	EXPECT_EQ(ram[0x40400 + 64], 1) << "attribute mode 1";
	EXPECT_EQ(ram[0x40400 + 128], 0) << "attribute mode 0 leaves it";
	EXPECT_EQ(ram[0x40400 + 2], 1) << "attribute mode 3 copies the latch";
	EXPECT_EQ(s2_peek(m, 0x8017) & 0xfd, 0xf8) << "system PPI port A: the latch in bit 3";
	// The low nibble of the value written is the palette entry and the high nibble its colour: 9C
	// gives entry 12 colour 9.
	EXPECT_EQ(palette_get_entry_color(m->palette, 12) & 0xffffff, 0x3f3fffu) << "palette write 9C";
	EXPECT_EQ(palette_get_entry_color(m->palette, 3) & 0xffffff, 0xffffffu) << "palette write F3";

	// the frame: three planes of page 0 and the text layer, inverted where an attribute is set
	m.run_frames(2);
	const std::vector<uint8_t> font = s2_font(0x2000);
	const sys_picture want = sys_computed_picture(512, 256, [&](int x, int y) {
		// 64 cells of 8 x 16 pixels on each of 16 lines make 1024 cells, which is why the
		// attributes sit 0x400 after the character codes.
		const int cell = (y / 16) * 64 + x / 8, bit = 7 - x % 8;
		uint8_t f = font[size_t(ram[0x40000 + cell]) * 16 + size_t(y % 16)];
		if (ram[0x40400 + cell] != 0)
			f = uint8_t(~f);
		const size_t at = size_t(y * 64 + x / 8);
		// The planes give pen bits 0 to 2 and the text layer bit 3, so a lit text pixel picks from
		// entries 8 to 15 whatever the planes hold.
		const int pen = ((plane[0][at] >> bit) & 1) | ((plane[1][at] >> bit) & 1) << 1 | ((plane[2][at] >> bit) & 1) << 2 |
		                ((f >> bit) & 1) << 3;
		return palette_get_entry_color(m->palette, pen) & 0xffffff;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

TEST(Pk8020, SysregAndDeviceBlockDecoding)
{
	sys_machine m("korvet", korvet_setup());
	address_space *space = m.program();
	// the WD1793's sector register through 3B1A and its mirror 3B5A
	memory_write_byte_8le(space, 0x3b1a, 0x42);
	EXPECT_EQ(memory_read_byte_8le(space, 0x3b5a), 0x42);
	// sysreg reads give main RAM 00-FF; offsets with bits 7, 6 and 2 set are ignored
	memory_write_byte_8le(space, 0x3ac4, 0x9c);
	// 9C is the value that sets entry 12 to 3F3FFF when it reaches the palette; offset C4 has bits
	// 7, 6 and 2 set, so here it must not.
	EXPECT_NE(palette_get_entry_color(m->palette, 12) & 0xffffff, 0x3f3fffu);
	// configuration 11 (r = 3, g = 2): no system register, the graphics at C000
	memory_write_byte_8le(space, 0x3a00, 11 << 2);
	memory_write_byte_8le(space, 0x0010, 0x77);
	EXPECT_EQ(memory_read_byte_8le(space, 0x0010), 0x77) << "RAM at 0";
	// In configuration 11 this address is RAM, so the write stores a byte and cannot switch the
	// configuration back.
	memory_write_byte_8le(space, 0x3a00, 0x00);
	EXPECT_EQ(memory_read_byte_8le(space, 0x3a00), 0x00) << "RAM where the system register was";
}

TEST(Pk8020, KdiImagesOfAnotherSizeRefused)
{
	temp_dir dir;
	// The ROM and font are put in place so that the image is what the run has to fail on.
	const std::vector<uint8_t> rom = s2_korvet_rom(), font = s2_font(0x2000);
	ASSERT_TRUE(dir.write("korvet/korvet11.rom", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("korvet/korvet2.fnt", std::string(font.begin(), font.end())));
	// One byte either side of the 819,200 that a kdi image must have, and no bytes at all.
	const struct { const char *name; size_t bytes; } cases[] = {
		{ "short.kdi", 2 * 80 * 5 * 1024 - 1 }, { "long.kdi", 2 * 80 * 5 * 1024 + 1 }, { "empty.kdi", 0 },
	};
	for (const auto &c : cases)
	{
		ASSERT_TRUE(dir.write(c.name, kdi_image(c.bytes)));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("korvet -rompath . -flop1 ") + c.name +
		                                                 " -video none -seconds_to_run 1", &status);
		// A failing status alone could have another cause, so the output must also name the image.
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find(c.name), std::string::npos) << out;
	}
}

} // namespace
