// The Mephisto chess computers: their records and ROM sets, and a 65C02
// program of ours (ca65) that writes the digits through the display
// counter, lights LEDs and reads both halves of the keypad.
#include "chessrom.h"
#include "systest.h"

#include "emu/driver.h"
#include "emu/input.h"
#include "emu/output.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> mephisto_rom(unsigned lcd, unsigned led, unsigned keys)
{
	return sys_assemble(ASM_65C02, mephisto_source(lcd, led, keys), 0x8000);
}

TEST(Mephisto, RecordsAndRomSets)
{
	static const struct
	{
		const char *name, *parent, *description, *year;
		std::vector<std::string> files;   // every BIOS's
	} records[] = {
		{ "mm4", "0", "Mephisto 4 Schach Computer", "1987", { "mephisto4.rom", "hg440.rom" } },
		{ "mm5", "0", "Mephisto 5.1 Schach Computer", "1990", { "mephisto5.rom", "hg550.rom" } },
		{ "mm50", "mm5", "Mephisto 5.0 Schach Computer", "1990", { "mm50.rom", "hg550.rom" } },
		{ "rebel5", "0", "Mephisto Rebel 5 Schach Computer", "1986", { "rebel5.rom" } },
	};
	for (const auto &r : records)
	{
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr) << r.name;
		EXPECT_STREQ(driver->parent, r.parent);
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->year, r.year);
		EXPECT_STREQ(driver->manufacturer, "Hegener & Glaser");
		EXPECT_EQ(driver->flags, 0u) << r.name;
		EXPECT_NE(driver->driver_init, nullptr);
		std::vector<std::string> names;
		for (const sys_rom_file &f : sys_rom_set(driver))
			names.push_back(f.name);
		EXPECT_EQ(names, r.files) << r.name;
	}
	const std::string xml = sys_listxml("mm4");
	EXPECT_NE(xml.find("<biosset name=\"none\" description=\"No Opening Library\""), std::string::npos);
	EXPECT_NE(xml.find("<biosset name=\"hg440\" description=\"HG440 Opening Library\""), std::string::npos);
}

struct mephisto_case
{
	const char *system, *rom;
	unsigned    lcd, led, keys;
};

const mephisto_case mephisto_cases[] = {
	{ "mm5", "mephisto5.rom", 0x2000, 0x3400, 0x2c00 },
	{ "rebel5", "rebel5.rom", 0x5000, 0x2000, 0x3000 },
};

TEST(Mephisto, OurProgramShowsDigitsLedsAndReadsTheKeys)
{
	for (const mephisto_case &c : mephisto_cases)
	{
		SCOPED_TRACE(c.system);
		const std::vector<uint8_t> rom = mephisto_rom(c.lcd, c.led, c.keys);
		ASSERT_EQ(rom.size(), 0x8000u);
		sys_setup how;
		how.roms = { { c.rom, rom } };
		sys_machine m(c.system, how);
		m.press(ITEM_ID_F1);   // "CLEAR", first key of the half read with line 7 clear
		m.press(ITEM_ID_D);    // "D 4", last key of the other half
		m.run_seconds(1);
		// digit3 kept its first value through the write with line 7 clear;
		// that write still moved the counter, so 0x3F went to digit2
		EXPECT_EQ(output_read_value("digit3"), chess_digits[0]);
		EXPECT_EQ(output_read_value("digit2"), 0x3f);
		EXPECT_EQ(output_read_value("digit1"), chess_digits[2]);
		EXPECT_EQ(output_read_value("digit0"), chess_digits[3]);
		for (int led = 0; led <= 5; led++)
			EXPECT_EQ(output_read_value(("led" + std::to_string(led)).c_str()), led == 0 || led == 5 ? 1 : 0) << led;
		auto ram = [&](offs_t a) { return memory_read_byte_8le(m.program(), a); };
		for (int k = 0; k < 8; k++)
		{
			EXPECT_EQ(ram(0x10 + k), k == 7 ? 0x7f : 0xff) << "half 2, key " << k;
			EXPECT_EQ(ram(0x18 + k), k == 0 ? 0x7f : 0xff) << "half 1, key " << k;
		}
		const int nmis = ram(0x20) | ram(0x21) << 8;
		EXPECT_NEAR(nmis, 600, 2) << "the display and beeper tick";
	}
}

TEST(Mephisto, OpeningLibraryBios)
{
	const std::vector<uint8_t> rom = mephisto_rom(0x2000, 0x3400, 0x2c00);
	std::vector<uint8_t> library(0x4000, 0xa5);
	sys_setup how;
	how.roms = { { "mephisto4.rom", rom }, { "hg440.rom", library } };
	how.options = { { "bios", "hg440" } };
	sys_machine m("mm4", how);
	m.run_seconds(1);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x4000), 0xa5) << "the library at 4000";
	EXPECT_EQ(output_read_value("digit0"), chess_digits[3]);
}

} // namespace
