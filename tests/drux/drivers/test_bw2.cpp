// The Bondwell 2, booted from the stand-in ROM of bwroms.h: the bank scheme
// by RAM size and card, the keyboard rows, the MSM6255 screen, the serial
// image at the "BAUD" setting, the floppy command glue and bad disks.
#include "apricottest.h"
#include "bwroms.h"
#include "systest.h"

#include "emu/driver.h"
#include "drux/image.h"
#include "emu/memory.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

const offs_t STATUS = 0x8000;

std::vector<uint8_t> card_rom()
{
	std::vector<uint8_t> rom(0x4000);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t(0xa0 + i * 3);
	return rom;
}

sys_setup bw2_setup(const char *ramsize = "64K", int card = 0)
{
	sys_setup how;
	how.roms = { { "bw2-20.ic8", bw_boot_rom(bw2_body_source(), 0x1000) }, { "ramcard-10.bin", card_rom() } };
	how.options = { { "ramsize", ramsize } };
	how.before = [card](test_machine &m) {
		const input_field_config *field = input_field_by_tag_and_mask(m.get()->portlist, "RAMCARD", 0x03);
		if (field == nullptr)
			return;
		input_field_user_settings settings;
		input_field_get_user_settings(field, &settings);
		settings.value = uint32_t(card);
		input_field_set_user_settings(field, &settings);
	};
	return how;
}

uint8_t peek(sys_machine &m, offs_t a)
{
	return memory_read_byte_8le(m.program(), a);
}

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

TEST(Bw2, RecordAndRomSet)
{
	const game_driver *driver = driver_find_by_name("bw2");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->parent, "0");
	EXPECT_STREQ(driver->description, "BW 2");
	EXPECT_STREQ(driver->year, "1985");
	EXPECT_STREQ(driver->manufacturer, "Bondwell");
	EXPECT_EQ(driver->flags, uint32_t(GAME_NO_SOUND));
	const std::vector<sys_rom_file> files = sys_rom_set(driver);
	ASSERT_EQ(files.size(), 3u);
	EXPECT_EQ(files[0].name, "bw2-20.ic8");
	EXPECT_EQ(files[1].name, "bw2-12.ic8");
	EXPECT_EQ(files[2].region, "ramcard");
	EXPECT_EQ(files[2].length, 0x4000u);
	expect_validates_and_lists_xml("bw2");
}

// What the stand-in reads through the banks, by RAM size and card.
TEST(Bw2, BanksByRamSizeAndCard)
{
	const uint8_t fill = 0xcd, card0 = card_rom()[0];
	const struct { const char *ramsize; int card; uint8_t bank2, bank3, page8, page7, page0; } cases[] = {
		{ "64K", 0, 0xff, 0xff, 0xff, 0xff, 0xff },    // bank 5 past the RAM
		{ "96K", 0, fill, 0xff, 0xff, 0xff, 0xff },
		{ "96K", 1, card0, 0xff, 0xff, 0x55, 0x00 },   // page 8 unmaps on the 256 KB card
		{ "128K", 2, card0, fill, fill, 0x55, 0x00 },    // the 512 KB card keeps page 8 mapped
		{ "192K", 0, fill, fill, fill, 0x55, 0x55 },   // bank 5 is work RAM
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.ramsize) + " card " + std::to_string(c.card));
		sys_machine m("bw2", bw2_setup(c.ramsize, c.card));
		m.press(ITEM_ID_L);
		ASSERT_TRUE(run_to_status(m)) << "the stand-in never finished";
		EXPECT_EQ(peek(m, 0x8010), 0xff) << "row 10";
		EXPECT_EQ(peek(m, 0x8011), 0xef) << "row 0 with L held";
		EXPECT_EQ(peek(m, 0x8012), c.bank2) << "bank 2";
		EXPECT_EQ(peek(m, 0x8013), c.bank3) << "bank 3";
		EXPECT_EQ(peek(m, 0x8014), c.page8) << "bank 3 after card page 8";
		EXPECT_EQ(peek(m, 0x8015), c.page7) << "bank 5 on card page 7";
		EXPECT_EQ(peek(m, 0x8016), c.page0) << "bank 5 on card page 0";
		EXPECT_EQ(peek(m, 0x8017), 0x00) << "video RAM mirrored at 4000";
	}
}

// The window 0x0000-0x7FFF as bank select leaves it for the bank: the video
// RAM and the card's ROM are 16 KB seen twice, the boot ROM read-only.
void expect_bank_window(sys_machine &m, int bank)
{
	address_space *program = m.program();
	if (bank == 7 || bank == 2)
	{
		const uint8_t first = peek(m, 0x0000);
		memory_write_byte_8le(program, 0x0000, uint8_t(~first));
		EXPECT_EQ(peek(m, 0x0000), first) << "bank " << bank << " is read-only";
	}
	if (bank == 2)
	{
		EXPECT_EQ(peek(m, 0x4000), card_rom()[0]) << "the card's ROM at 4000";
	}
	if (bank == 1)
		for (uint8_t v : { uint8_t(0x12), uint8_t(0xed) })
		{
			memory_write_byte_8le(program, 0x0010, v);
			EXPECT_EQ(peek(m, 0x4010), v) << "the video RAM at 4000";
		}
}

// A card page write re-maps the bank selected, and a loaded state its bank:
// neither opens a 32 KB window on the 16 KB video RAM or card ROM, nor
// makes the boot ROM writable.
TEST(Bw2, CardPageAndLoadedStateKeepTheBankWindow)
{
	for (int bank : { 1, 2, 7 })
	{
		SCOPED_TRACE("bank " + std::to_string(bank));
		sys_machine m("bw2", bw2_setup("128K", 2));
		ASSERT_TRUE(run_to_status(m));
		address_space *io = sys_io(m);
		memory_write_byte_8le(io, 0x02, uint8_t(bank));
		ASSERT_TRUE(save_state(m, "bank.sta"));
		{
			SCOPED_TRACE("after a card page write");
			memory_write_byte_8le(io, 0x30, 0x00);
			expect_bank_window(m, bank);
		}
		memory_write_byte_8le(io, 0x02, 0x00);   // all 32 KB of work RAM
		ASSERT_TRUE(load_state(m, "bank.sta"));
		SCOPED_TRACE("after the state's load");
		expect_bank_window(m, bank);
	}
}

// After a reset the boot ROM is read-only before any bank select.
TEST(Bw2, BootRomReadOnlyFromTheReset)
{
	sys_machine m("bw2", bw2_setup());
	const uint8_t first = peek(m, 0x0000);
	memory_write_byte_8le(m.program(), 0x0000, uint8_t(~first));
	EXPECT_EQ(peek(m, 0x0000), first);
}

// The LCD: 80 bytes a line, 200 lines, bit 7 leftmost, in the panel's colours.
TEST(Bw2, Msm6255ScreenInFinalPng)
{
	const std::vector<uint8_t> rom = bw_boot_rom(bw2_body_source(), 0x1000);
	ASSERT_FALSE(rom.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("bw2/bw2-20.ic8", std::string(rom.begin(), rom.end())));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "bw2 -rompath . -video none -nothrottle -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << out;
	const sys_picture want = sys_computed_picture(640, 200, [](int x, int y) {
		const int a = y * 80 + x / 8;
		const uint8_t byte = uint8_t((a >> 8) ^ (a & 0xff));
		return ((byte >> (7 - x % 8)) & 1) ? 0x313910u : 0xa5ada5u;
	});
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/bw2/final.png"), want), "");
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "bw2 -rompath . -status 8000"));
}

// A serial image is sent at 9600 >> "BAUD" bits a second; at 2,400 the
// 8251, clocked by timer counter 0 at 16 x 2,400, takes a character every
// ten bits.
TEST(Bw2, SerialImageRunsAtTheBaudSetting)
{
	std::string text;
	for (int i = 0; i < 600; i++)
		text += char('A' + i % 26);
	for (const auto &c : { std::make_pair(2u, 2400), std::make_pair(1u, 4800), std::make_pair(5u, 300) })
	{
		SCOPED_TRACE(c.second);
		sys_setup how = bw2_setup();
		how.files = { { "text.txt", text } };
		sys_machine m("bw2", how);
		ASSERT_TRUE(run_to_status(m));
		ASSERT_TRUE(sys_set_field(m, "BAUD", 0x07, c.first));
		ASSERT_EQ(image_load_existing(machine_find_device(m, "serial"), m.path("text.txt").c_str()), 0);
		EXPECT_NE(m.log().find("bw2 serial: " + std::to_string(c.second) + " baud"), std::string::npos) << m.log();
		if (c.second != 2400)
			continue;
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		const int before = peek(m, 0x8018);
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		const int got = (peek(m, 0x8018) - before) & 0xff;
		EXPECT_NEAR(got, 24, 2) << "characters in 100 ms";
		const uint8_t last = peek(m, offs_t(0x8100 + peek(m, 0x8018) - 1));
		EXPECT_TRUE(last >= 'A' && last <= 'Z') << int(last);
		// the file's bytes in order, and nothing from the idle line before it
		std::string rx;
		for (int i = 0; i < peek(m, 0x8018); i++)
			rx += char(peek(m, offs_t(0x8100 + i)));
		EXPECT_EQ(rx, text.substr(0, rx.size()));
	}
}

TEST(Bw2, ShortDiskImageRefused)
{
	const std::vector<uint8_t> rom = bw_boot_rom(bw2_body_source(), 0x1000);
	temp_dir dir;
	ASSERT_TRUE(dir.write("bw2/bw2-20.ic8", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("short.dsk", std::string(80 * 17 * 256 - 1, '\xe5')));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "bw2 -rompath . -flop1 short.dsk -video none -seconds_to_run 1", &status);
	EXPECT_NE(status, 0) << out;
	EXPECT_NE(out.find("short.dsk"), std::string::npos) << out;
}

} // namespace
