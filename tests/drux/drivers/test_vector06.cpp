// The Vector-06C family booted from the stand-in ROM of sovietrom.h: the
// records, the reversed 8255 ports, the keyboard, the palette, the ROM
// disk, the "fdd" image through the WD1793, the frame interrupt, the reset
// keys and the picture in both modes, with bad disks and ROM disks.
#include "sovietrom.h"
#include "systest.h"

#include "drux/drivers/vector06.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/memory.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

const offs_t STATUS = 0x8000;
const size_t FDD_SIZE = 2 * 82 * 5 * 1024;

// Every byte of the image tells where it lies.
std::string fdd_image(size_t length = FDD_SIZE)
{
	std::string disk(length, '\0');
	for (size_t i = 0; i < length; i++)
		disk[i] = char((i >> 10) * 7 + i);
	return disk;
}

std::string rom_disk()
{
	std::string disk(0x8000, '\0');
	for (size_t i = 0; i < disk.size(); i++)
		disk[i] = char(i * 5 + (i >> 8));
	return disk;
}

sys_setup vector06_setup(bool media = true)
{
	sys_setup how;
	how.roms = { { "unboot32k.rt", vector06_rom() } };
	if (media)
	{
		how.media.push_back({ "flop1", "disk.fdd", fdd_image() });
		how.media.push_back({ "cart", "disk.emr", rom_disk() });
	}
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

bool run_to_status(sys_machine &m, int seconds = 4)
{
	for (int i = 0; i < seconds * 10; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		if (peek(m, STATUS + 1) == 0xde && peek(m, STATUS) == 0)
			return true;
	}
	return false;
}

uint32_t palette_rgb(uint8_t d)
{
	return uint32_t(d & 7) << 21 | uint32_t((d >> 3) & 7) << 13 | (d & 0xc0);
}

// The frame from the four planes, the palette the stand-in set, the border
// and the scroll.
sys_picture expected_screen(sys_machine &m, bool wide, uint8_t scroll, int border)
{
	const std::vector<uint8_t> ram = sys_main_ram(m);
	const std::vector<uint8_t> pal = vector06_palette_bytes();
	return sys_computed_picture(wide ? 576 : 320, 320, [&](int x, int y) {
		int pen = border;
		const int px = x - 32, py = y - 32;
		if (px >= 0 && px < (wide ? 512 : 256) && py >= 0 && py < 256)
		{
			const int m_row = (scroll - py) & 0xff;
			const int c = wide ? px / 16 : px / 8;
			const int a = c * 256 + m_row;
			if (!wide)
			{
				const int b = 7 - px % 8;
				pen = ((ram[0x8000 + a] >> b) & 1) << 3 | ((ram[0xa000 + a] >> b) & 1) << 2 |
				      ((ram[0xc000 + a] >> b) & 1) << 1 | ((ram[0xe000 + a] >> b) & 1);
			}
			else
			{
				const int b = 7 - (px % 16) / 2;
				const uint8_t plane = (px % 2) ? ram[0xa000 + a] : ram[0xc000 + a];
				pen = ((plane >> b) & 1) ? 2 : 0;
			}
		}
		return palette_rgb(pal[size_t(pen)]);
	});
}

TEST(Vector06, RecordsAndRomSets)
{
	const struct { const char *name, *parent, *description; std::vector<sys_rom_file> files; } records[] = {
		{ "vector06", "0", "Vector 06c",
		  { { "maincpu", "unboot32k.rt", 0x8000 }, { "maincpu", "unboot2k.rt", 0x800 }, { "maincpu", "coman.rt", 0x800 },
		    { "maincpu", "bootbyte.rt", 0x800 }, { "maincpu", "bootos.rt", 0x200 }, { "maincpu", "boot512.rt", 0x200 } } },
		{ "vec1200", "vector06", "Vector 1200", { { "maincpu", "vec1200.bin", 0x2000 }, { "palette", "palette.bin", 0x200 } } },
		{ "pk6128c", "vector06", "PK-6128c", { { "maincpu", "6128.bin", 0x4000 } } },
	};
	for (const auto &r : records)
	{
		SCOPED_TRACE(r.name);
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, r.parent);
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->year, "1987");
		EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING)) << "preliminary, no save states";
		const std::vector<sys_rom_file> files = sys_rom_set(driver);
		ASSERT_EQ(files.size(), r.files.size());
		for (size_t i = 0; i < files.size(); i++)
		{
			EXPECT_EQ(files[i].region, r.files[i].region);
			EXPECT_EQ(files[i].name, r.files[i].name);
			EXPECT_EQ(files[i].length, r.files[i].length);
		}
	}
	const std::string xml = sys_listxml("vector06");
	for (const char *bios : { "unboot32k", "unboot2k", "coman", "bootbyte", "bootos", "boot512" })
		EXPECT_NE(xml.find(std::string("<biosset name=\"") + bios + "\""), std::string::npos) << bios;
}

// The shorter boot ROMs leave the rest of the 32 KB window at 0xFF; the
// clones boot their own files.
TEST(Vector06, BootWindowOfEachSet)
{
	const struct { const char *system, *bios, *file; size_t length; } sets[] = {
		{ "vector06", "bootos", "bootos.rt", 0x200 },
		{ "vector06", "unboot2k", "unboot2k.rt", 0x800 },
		{ "vec1200", nullptr, "vec1200.bin", 0x2000 },
		{ "pk6128c", nullptr, "6128.bin", 0x4000 },
	};
	for (const auto &s : sets)
	{
		SCOPED_TRACE(s.file);
		sys_setup how;
		how.roms = { { s.file, vector06_rom(s.length) } };
		if (s.bios != nullptr)
			how.options.push_back({ "bios", s.bios });
		sys_machine m(s.system, how);
		const std::vector<uint8_t> rom = vector06_rom(s.length);
		EXPECT_EQ(peek(m, 0x0000), rom[0]);
		EXPECT_EQ(peek(m, 0x0038), rom[0x38]);
		EXPECT_EQ(peek(m, offs_t(s.length)), 0xff);
		EXPECT_EQ(peek(m, 0x7fff), 0xff);
		ASSERT_TRUE(run_to_status(m));
	}
}

TEST(Vector06, RomRunsKeyboardRomDiskFloppyAndPalette)
{
	sys_machine m("vector06", vector06_setup());
	m.press(ITEM_ID_TAB);   // LINE0 bit 0
	ASSERT_TRUE(run_to_status(m)) << "the stand-in never finished";
	EXPECT_EQ(peek(m, 0x8010), 0xfe) << "row 0 with Tab held";
	EXPECT_EQ(peek(m, 0x8011), 0xff) << "keyboard_mask 0 selects no row";
	const std::string disk = rom_disk();
	EXPECT_EQ(peek(m, 0x8014), uint8_t(disk[0x123]));
	EXPECT_EQ(peek(m, 0x8015), uint8_t(disk[0x123])) << "bit 7 of the high byte is ignored";
	EXPECT_EQ(peek(m, 0x8012), 0x00) << "WD1793 status after track 0 sector 1";
	EXPECT_EQ(peek(m, 0x8013), 0x00) << "WD1793 status after track 5 side 1 sector 3";
	const std::string fdd = fdd_image();
	const size_t second = ((5 * 2 + 1) * 5 + 2) * 1024;
	for (size_t i = 0; i < 1024; i++)
	{
		ASSERT_EQ(peek(m, offs_t(0x9100 + i)), uint8_t(fdd[i])) << i;
		ASSERT_EQ(peek(m, offs_t(0x9500 + i)), uint8_t(fdd[second + i])) << i;
	}
	const std::vector<uint8_t> pal = vector06_palette_bytes();
	for (uint32_t i = 0; i < 16; i++)
		EXPECT_EQ(palette_get_entry_color(m->palette, i) & 0xffffff, palette_rgb(pal[i])) << i;
}

// I/O 0-3 reach the 8255's control, C, B and A; the palette write goes
// to the entry of the last border colour.
TEST(Vector06, ReversedPortsAndPaletteEntry)
{
	sys_machine m("vector06", vector06_setup(false));
	memory_write_byte_8le(io(m), 0x00, 0x89);   // control: A, B out
	memory_write_byte_8le(io(m), 0x03, 0xaa);   // port A
	EXPECT_EQ(vector06.keyboard_mask, 0x55);
	memory_write_byte_8le(io(m), 0x02, 0x09);   // port B: border 9
	EXPECT_EQ(vector06.color_index, 0x09);
	const uint32_t before = palette_get_entry_color(m->palette, 0);
	memory_write_byte_8le(io(m), 0x0c, 0x07);
	EXPECT_EQ(palette_get_entry_color(m->palette, 9) & 0xffffff, 0xe00000u);
	EXPECT_EQ(palette_get_entry_color(m->palette, 0), before);
	memory_write_byte_8le(io(m), 0x0c, 0xc0);
	EXPECT_EQ(palette_get_entry_color(m->palette, 9) & 0xffffff, 0x0000c0u);
	EXPECT_EQ(memory_read_byte_8le(io(m), 0x01), 0xe0) << "port C: LINE8 with no key held";
	EXPECT_EQ(memory_read_byte_8le(io(m), 0x0c), 0xff) << "unmapped reads";
}

// The line is held on every second VBLANK: 25 interrupts a second.
TEST(Vector06, FrameInterruptEveryFortyMilliseconds)
{
	sys_machine m("vector06", vector06_setup(false));
	ASSERT_TRUE(run_to_status(m));
	const uint8_t from = peek(m, 0x8020);
	m.run_frames(40);
	EXPECT_NEAR(int(peek(m, 0x8020)) - from, 20, 1);
}

// The picture in 256- and 512-pixel modes, scrolled and not.
TEST(Vector06, FrameEqualsThePlanes)
{
	sys_machine m("vector06", vector06_setup(false));
	ASSERT_TRUE(run_to_status(m));
	const struct { uint8_t port_b, port_a; } cases[] = { { 0x05, 0xff }, { 0x05, 0x00 }, { 0x15, 0xff }, { 0x13, 0x40 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.port_b) * 256 + c.port_a);
		memory_write_byte_8le(io(m), 0x02, c.port_b);
		memory_write_byte_8le(io(m), 0x03, c.port_a);
		m.run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_screen(m, c.port_b & 0x10, c.port_a, c.port_b & 0x0f)), "");
	}
}

// "Reset" restarts with the boot ROM in the lower window, "Reset 2" with
// RAM (the program the stand-in left at 0000 runs), both together with RAM.
TEST(Vector06, ResetKeys)
{
	const struct { bool first, second; bool ram; } cases[] = { { true, false, false }, { false, true, true }, { true, true, true } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.first * 2 + c.second);
		sys_machine m("vector06", vector06_setup(false));
		ASSERT_TRUE(run_to_status(m));
		if (c.first)
			m.press(ITEM_ID_F11);
		if (c.second)
			m.press(ITEM_ID_F12);
		m.run_frames(3);
		m.release_all();
		m.run_frames(1);
		EXPECT_EQ(peek(m, 0x0000), c.ram ? 0x3e : 0xf3);
		EXPECT_EQ(peek(m, 0x8030), c.ram ? 0x77 : 0x00);
		if (!c.ram)
		{
			EXPECT_TRUE(run_to_status(m)) << "the boot ROM ran again";
		}
	}
}

// A mounted tape waits for play: stopped, the motor enabled, not moving.
TEST(Vector06, TapeStartsStoppedWithTheMotorEnabled)
{
	sys_expect_tape_waits_for_play("vector06", vector06_setup(false));
}

// Disks and ROM disks the machine cannot take are refused with a message.
TEST(Vector06, BadDisksAndRomDisks)
{
	const std::vector<uint8_t> rom = vector06_rom();
	const struct { const char *option, *file; std::string bytes; bool loads; } cases[] = {
		{ "-flop1", "d.fdd", fdd_image(FDD_SIZE - 1), false },
		{ "-flop1", "d.fdd", fdd_image(FDD_SIZE + 1024), false },
		{ "-flop1", "d.fdd", std::string(), false },
		{ "-cart", "r.emr", std::string(0x8001, '\x11'), false },
		{ "-cart", "r.emr", std::string(0x8000, '\x11'), true },
		{ "-cart", "r.emr", std::string(1, '\x11'), true },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.option) + " " + std::to_string(c.bytes.size()));
		temp_dir dir;
		ASSERT_TRUE(dir.write("vector06/unboot32k.rt", std::string(rom.begin(), rom.end())));
		ASSERT_TRUE(dir.write(c.file, c.bytes));
		int status = 0;
		const std::string out = sys_drux(dir.path(), std::string("vector06 -rompath . ") + c.option + " " + c.file +
		                                                 " -video none -nothrottle -seconds_to_run 1",
		                                 &status);
		if (c.loads)
			EXPECT_EQ(status, 0) << out;
		else
		{
			EXPECT_NE(status, 0) << out;
			EXPECT_EQ(out.find("Sanitizer"), std::string::npos) << out;
			EXPECT_NE(out.find(c.file), std::string::npos) << out;
		}
	}
}

} // namespace
