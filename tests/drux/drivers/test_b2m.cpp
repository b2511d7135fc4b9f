// The Bashkiria-2M and its ROM-disk model, booted from the stand-in ROM of
// bwroms.h: memory modes, the keyboard window, palette, scroll, the IR0
// interrupt, the speaker, save states and the command line.
#include "apricottest.h"
#include "bwroms.h"
#include "systest.h"

#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

const offs_t STATUS = 0x8000;

sys_setup b2m_setup(const char *system, int frames = 20)
{
	sys_setup how;
	const std::vector<uint8_t> rom = b2m_boot_rom(frames);
	if (std::string(system) == "b2m")
		how.roms = { { "b2m.rom", rom } };
	else
	{
		std::vector<uint8_t> disk(0x60c0);
		for (size_t i = 0; i < disk.size(); i++)
			disk[i] = uint8_t(i * 7 + (i >> 8));
		how.roms = { { "bios2.rom", rom }, { "ramdos.sys", disk } };
	}
	return how;
}

uint8_t peek(sys_machine &m, offs_t a)
{
	return memory_read_byte_8le(m.program(), a);
}

// Runs until the stand-in reports; false when it never does.
bool run_to_status(sys_machine &m, int seconds = 3)
{
	for (int i = 0; i < seconds * 10; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		if (peek(m, STATUS + 1) == 0xde && peek(m, STATUS) == 0)
			return true;
	}
	return false;
}

// The 384 x 256 screen from the RAM of page 0, scroll 1, and the palette
// the stand-in sets on a colour monitor.
sys_picture expected_screen(sys_machine &m)
{
	const std::vector<uint8_t> ram = sys_main_ram(m);
	const uint32_t pens[4] = { 0x000000, 0xffffff, 0x00ffff, 0xff0000 };
	return sys_computed_picture(384, 256, [&](int x, int y) {
		const int r = (y + 1) & 0xff, c = x / 8, n = x % 8;
		const int a = (ram[0x11000 + c * 256 + r] >> n) & 1, b = (ram[0x15000 + c * 256 + r] >> n) & 1;
		return pens[a + 2 * b];
	});
}

TEST(B2m, RecordsAndRomSets)
{
	const struct { const char *name, *parent, *description; std::vector<sys_rom_file> files; } records[] = {
		{ "b2m", "0", "Bashkiria-2M", { { "maincpu", "b2m.rom", 0x2000 } } },
		{ "b2mrom", "b2m", "Bashkiria-2M ROM-disk", { { "maincpu", "bios2.rom", 0x2000 }, { "maincpu", "ramdos.sys", 0x60c0 } } },
	};
	for (const auto &r : records)
	{
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr) << r.name;
		EXPECT_STREQ(driver->parent, r.parent);
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->year, "1989");
		EXPECT_STREQ(driver->manufacturer, "BNPO");
		EXPECT_EQ(driver->flags, uint32_t(GAME_SUPPORTS_SAVE));
		const std::vector<sys_rom_file> files = sys_rom_set(driver);
		ASSERT_EQ(files.size(), r.files.size()) << r.name;
		for (size_t i = 0; i < files.size(); i++)
		{
			EXPECT_EQ(files[i].region, r.files[i].region);
			EXPECT_EQ(files[i].name, r.files[i].name);
			EXPECT_EQ(files[i].length, r.files[i].length);
		}
		expect_validates_and_lists_xml(r.name);
	}
}

// After reset every window reads the region from the boot ROM on; past the
// 0x12000-byte b2m region the reads give 0xFF, on b2mrom the ROM-disk image.
TEST(B2m, ModeSevenWindowsStayInsideTheRegion)
{
	for (const char *system : { "b2m", "b2mrom" })
	{
		SCOPED_TRACE(system);
		sys_setup how = b2m_setup(system);
		const std::vector<uint8_t> rom = how.roms.begin()->second;
		ASSERT_EQ(rom.size(), 0x2000u);
		sys_machine m(system, how);
		const bool rom_disk = std::string(system) == "b2mrom";
		const std::vector<uint8_t> disk = rom_disk ? how.roms["ramdos.sys"] : std::vector<uint8_t>();
		const struct { offs_t start, length; } windows[] = { { 0x0000, 0x2800 }, { 0x2800, 0x800 }, { 0x3000, 0x4000 },
			                                                 { 0x7000, 0x7000 }, { 0xe000, 0x2000 } };
		for (const auto &w : windows)
			for (offs_t i = 0; i < w.length; i++)
			{
				uint8_t want = 0xff;
				if (i < 0x2000)
					want = rom[i];
				else if (rom_disk && i - 0x2000 < disk.size())
					want = disk[i - 0x2000];
				ASSERT_EQ(peek(m, w.start + i), want) << std::hex << w.start + i;
			}
		// writes are ignored everywhere
		memory_write_byte_8le(m.program(), 0x0010, uint8_t(~rom[0x10]));
		EXPECT_EQ(peek(m, 0x0010), rom[0x10]);
	}
}

// The stand-in's run: modes, the keyboard window, the ROM-disk PPI, the
// screen with scroll and palette, IR0 on every second frame.
TEST(B2m, BootRomRunsTheModesKeyboardAndScreen)
{
	for (const char *system : { "b2m", "b2mrom" })
	{
		SCOPED_TRACE(system);
		const bool rom_disk = std::string(system) == "b2mrom";
		sys_machine m(system, b2m_setup(system));
		// LINE0 bit 1 (A), LINE1 bit 0 (J); LINE8 bit 0, LINE9 bit 1, LINE10 bit 3
		for (input_item_id key : { ITEM_ID_A, ITEM_ID_J, ITEM_ID_HOME, ITEM_ID_DEL, ITEM_ID_F5 })
			m.press(key);
		ASSERT_TRUE(run_to_status(m)) << "the stand-in never finished";
		const std::vector<uint8_t> ram = sys_main_ram(m);
		EXPECT_EQ(ram[0x0100], 0x00) << "the mode 7 write reached RAM";
		EXPECT_EQ(peek(m, 0x8010), 0x00);
		EXPECT_EQ(peek(m, 0x8011), 0x03) << "2803: LINE0 | LINE1";
		EXPECT_EQ(peek(m, 0x8012), 0x00) << "2900: no line selected";
		EXPECT_EQ(peek(m, 0x8013), 0x0b) << "2907: LINE8 | LINE9 | LINE10";
		EXPECT_EQ(peek(m, 0x8014), 0x00) << "mode 6 shows RAM 2800, untouched by the mode 2 write";
		EXPECT_EQ(peek(m, 0x8015), 0x5a);
		if (rom_disk)
		{
			EXPECT_EQ(peek(m, 0x8016), uint8_t(0x123 * 7 + 1)) << "the ROM-disk byte at 0123";
			EXPECT_NE(peek(m, 0x8017), 0x42) << "the WD1793 is not mapped on b2mrom";
		}
		else
			EXPECT_EQ(peek(m, 0x8017), 0x42) << "the WD1793's sector register";
		// IR0: one rising edge every second frame
		const int counted = peek(m, 0x8020);
		m.run_frames(20);
		EXPECT_NEAR(peek(m, 0x8020) - counted, 10, 1);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_screen(m)), "");
	}
}

// LINE9's keys by their host keys: backslash, quote, the full stop and Up
// (Pause is no key of this keyboard).
TEST(B2m, LineNineHostKeys)
{
	const struct
	{
		input_item_id key;
		uint32_t bits;
	} rows[] = { { ITEM_ID_BACKSLASH, 0x01 }, { ITEM_ID_QUOTE, 0x04 }, { ITEM_ID_STOP, 0x08 }, { ITEM_ID_UP, 0x80 },
		         { ITEM_ID_PAUSE, 0x00 } };
	for (const auto &row : rows)
	{
		sys_machine m("b2m", b2m_setup("b2m"));
		m.press(row.key);
		m.run_frames(1);
		EXPECT_EQ(input_port_read_by_tag(m, "LINE9"), row.bits) << row.key;
	}
}

// Palette bytes: bits 2-7 are the colour, bits 0-1 the grey of a
// monochrome monitor; the level is 3 minus the field, times 0x55.
TEST(B2m, PaletteOnColourAndMonochromeMonitors)
{
	const struct { int monitor; uint8_t data; uint32_t rgb; } cases[] = {
		{ 1, 0x00, 0xffffff }, { 1, 0xfc, 0x000000 }, { 1, 0x04, 0xaaffff }, { 1, 0x30, 0xff00ff },
		{ 0, 0xfc, 0xffffff }, { 0, 0x03, 0x000000 }, { 0, 0x01, 0xaaaaaa },
	};
	sys_machine m("b2m", b2m_setup("b2m"));
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	for (const auto &c : cases)
	{
		ASSERT_TRUE(sys_set_field(m, "MONITOR", 0x01, uint32_t(c.monitor)));
		memory_write_byte_8le(io, 0x12, c.data);
		EXPECT_EQ(palette_get_entry_color(m->palette, 2) & 0xffffff, c.rgb) << int(c.data) << " monitor " << c.monitor;
		EXPECT_EQ(memory_read_byte_8le(io, 0x32), c.data) << "read back through a mirror";
	}
}

TEST(B2m, SpeakerFollowsTimerCounterOne)
{
	sys_setup how = b2m_setup("b2m");
	how.record = true;
	sys_machine m("b2m", how);
	ASSERT_TRUE(run_to_status(m));
	const size_t from = m.samples().size();
	m.run_seconds(1);
	const int rate = m.sample_rate();
	ASSERT_GT(rate, 0);
	const std::vector<int16_t> all = sys_channel(m.samples(), 0);
	EXPECT_NEAR(sys_tone_frequency(all, rate, from / 2), 1000.0, 10.0);
}

TEST(B2m, SaveStateRoundTrip)
{
	for (const char *system : { "b2m", "b2mrom" })
	{
		SCOPED_TRACE(system);
		sys_setup how = b2m_setup(system);
		how.record = true;
		sys_machine m(system, how);
		ASSERT_TRUE(run_to_status(m));
		// leave mode 2 selected: the load must re-apply it
		memory_write_byte_8le(device_get_space(m.cpu(), ADDRESS_SPACE_IO), 0x0a, 0x02);
		expect_state_round_trip(m, 100);
		EXPECT_EQ(peek(m, 0x4000), 0x40) << "mode 2 after the load";
	}
}

// The command line: final.png, sysrun on the status byte, and a disk image
// cut short refused.
TEST(B2m, FinalSnapshotSysrunAndShortDisk)
{
	const std::vector<uint8_t> rom = b2m_boot_rom();
	ASSERT_FALSE(rom.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("b2m/b2m.rom", std::string(rom.begin(), rom.end())));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "b2m -rompath . -video none -nothrottle -seconds_to_run 2", &status);
	ASSERT_EQ(status, 0) << out;
	sys_machine m("b2m", b2m_setup("b2m"));
	m.run_seconds(2);
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/b2m/final.png"), expected_screen(m)), "");
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "b2m -rompath . -status 8000"));

	ASSERT_TRUE(dir.write("short.cpm", std::string(5 * 1024 * 2 * 80 - 1, '\xe5')));
	const std::string refused = sys_drux(dir.path(), "b2m -rompath . -flop1 short.cpm -video none -seconds_to_run 1", &status);
	EXPECT_NE(status, 0) << refused;
	EXPECT_NE(refused.find("short.cpm"), std::string::npos) << refused;
}

} // namespace
