// The Bondwell 12 and 14, booted from the stand-in ROM of bwroms.h: the
// latch's banks and motors, the keyboard code shifted through the PIA, the
// 6845 text screen, the DAC, save states and the command line.
#include "apricottest.h"
#include "bwroms.h"
#include "systest.h"

#include "emu/driver.h"
#include "emu/memory.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

const offs_t STATUS = 0x8000;

std::vector<uint8_t> charset()
{
	std::vector<uint8_t> chars(0x1000);
	for (size_t i = 0; i < chars.size(); i++)
		chars[i] = uint8_t((i >> 4) * 5 + (i & 15) * 37);
	return chars;
}

sys_setup bw12_setup()
{
	sys_setup how;
	how.roms = { { "bw14boot.ic41", bw_boot_rom(bw12_body_source(), 0x1000) }, { "bw14char.ic1", charset() } };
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

// 80 x 20 cells of 8 x 10 pixels: the code at F800 + cell, its character's
// line (16 bytes a character), bit 7 leftmost, in amber.
sys_picture expected_screen(sys_machine &m)
{
	const std::vector<uint8_t> chars = charset();
	return sys_computed_picture(640, 200, [&](int x, int y) {
		const uint8_t code = peek(m, 0xf800 + offs_t((y / 10) * 80 + x / 8));
		const uint8_t line = chars[(y % 10) + 16 * code];
		return ((line >> (7 - x % 8)) & 1) ? 0xf7aa00u : 0u;
	});
}

TEST(Bw12, RecordsAndRomSets)
{
	for (const char *name : { "bw12", "bw14" })
	{
		const game_driver *driver = driver_find_by_name(name);
		ASSERT_NE(driver, nullptr) << name;
		EXPECT_STREQ(driver->parent, std::string(name) == "bw12" ? "0" : "bw12");
		EXPECT_STREQ(driver->description, std::string(name) == "bw12" ? "Bondwell 12" : "Bondwell 14");
		EXPECT_STREQ(driver->year, "1984");
		EXPECT_STREQ(driver->manufacturer, "Bondwell International Limited");
		EXPECT_EQ(driver->flags, uint32_t(GAME_SUPPORTS_SAVE));
		const std::vector<sys_rom_file> files = sys_rom_set(driver);
		ASSERT_EQ(files.size(), 2u);
		EXPECT_EQ(files[0].region, "ic35");
		EXPECT_EQ(files[0].name, "bw14boot.ic41");
		EXPECT_EQ(files[1].region, "chargen");
		EXPECT_EQ(files[1].name, "bw14char.ic1");
		expect_validates_and_lists_xml(name);
	}
}

// The stand-in's run on both models with L held (encoder code 0x48: bits 6
// and 3).
TEST(Bw12, LatchBanksMotorsKeyboardAndScreen)
{
	for (const char *system : { "bw12", "bw14" })
	{
		SCOPED_TRACE(system);
		const bool bw14 = std::string(system) == "bw14";
		sys_machine m(system, bw12_setup());
		m.press(ITEM_ID_L);
		ASSERT_TRUE(run_to_status(m)) << "the stand-in never finished";
		EXPECT_EQ(peek(m, 0x8010), 0x00) << "a latch read returns 0";
		EXPECT_EQ(peek(m, 0x8011), bw14 ? 0x77 : 0xff) << "bank 2";
		EXPECT_EQ(peek(m, 0x8012), 0x31) << "bank 0: the boot ROM's first byte";
		EXPECT_EQ(peek(m, 0x8013), 0x66) << "bank 1: RAM";
		EXPECT_EQ(sys_main_ram(m)[0], 0x66);
		if (bw14)
		{
			EXPECT_EQ(sys_main_ram(m)[0x10000], 0x77);
		}
		EXPECT_EQ(peek(m, 0x8014) & 0x08, 0x08) << "motor 0 on";
		EXPECT_EQ(peek(m, 0x8015) & 0x08, 0x00) << "both motors off";
		// key_data: code bits 6, 3, 1, 0, 2, 4, 5, 7, 8
		const uint8_t bits[9] = { 1, 1, 0, 0, 0, 0, 0, 0, 0 };
		for (int i = 0; i < 9; i++)
			EXPECT_EQ(peek(m, 0x8020 + offs_t(i)), bits[i]) << "bit " << i;
		m.run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), expected_screen(m)), "");
	}
}

// Each latch port sets output (port >> 1) & 7 to port & 1, reads and writes
// alike; the I/O map ignores the upper address byte.
TEST(Bw12, LatchPortsAndMirrors)
{
	sys_machine m("bw14", bw12_setup());
	address_space *io = device_get_space(m.cpu(), ADDRESS_SPACE_IO);
	std::vector<uint8_t> ram = sys_main_ram(m);
	EXPECT_EQ(memory_read_byte_8le(io, 0x1203), 0x00);   // output 1 on: bank 2
	memory_write_byte_8le(m.program(), 0x0005, 0x3c);
	EXPECT_EQ(sys_main_ram(m)[0x10005], 0x3c);
	memory_write_byte_8le(io, 0x02, 0xff);                // any value clears it
	EXPECT_EQ(peek(m, 0x0000), 0x31) << "the boot ROM again";
	memory_write_byte_8le(m.program(), 0x0005, 0x11);
	EXPECT_EQ(sys_main_ram(m)[0x5], ram[5]) << "bank 0 ignores writes";
}

TEST(Bw12, DacHeardThroughWavwrite)
{
	const std::vector<uint8_t> rom = bw_boot_rom(bw12_body_source(), 0x1000);
	ASSERT_FALSE(rom.empty());
	const std::vector<uint8_t> chars = charset();
	temp_dir dir;
	ASSERT_TRUE(dir.write("bw12/bw14boot.ic41", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("bw12/bw14char.ic1", std::string(chars.begin(), chars.end())));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "bw12 -rompath . -video none -nothrottle -seconds_to_run 2 -wavwrite out.wav",
	                                 &status);
	ASSERT_EQ(status, 0) << out;
	const std::string wav = dir.read("out.wav");
	const std::vector<int16_t> samples = sys_channel(sys_wav_samples(wav), 0);
	ASSERT_GT(samples.size(), 48000u);
	// half a period: out, cpl, ld b and 100 djnz, jp: 1,327 cycles at 4 MHz
	const double expected = 4000000.0 / (2 * 1327);
	EXPECT_NEAR(sys_tone_frequency(samples, 48000, samples.size() / 2), expected, expected * 0.03);
	EXPECT_GT(sys_tone_level(samples, samples.size() / 2), 500.0);

	// final.png holds the text screen; sysrun stops on the status byte
	sys_machine m("bw12", bw12_setup());
	ASSERT_TRUE(run_to_status(m));
	m.run_seconds(1);
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/bw12/final.png"), expected_screen(m)), "");
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "bw12 -rompath . -status 8000"));
}

TEST(Bw12, SaveStateRoundTrip)
{
	for (const char *system : { "bw12", "bw14" })
	{
		SCOPED_TRACE(system);
		sys_setup how = bw12_setup();
		how.record = true;
		sys_machine m(system, how);
		m.press(ITEM_ID_L);
		ASSERT_TRUE(run_to_status(m));
		expect_state_round_trip(m, 100);
		EXPECT_EQ(peek(m, 0x0000), 0x66) << "bank 1 after the load";
	}
}

TEST(Bw12, ShortDiskImageRefused)
{
	const std::vector<uint8_t> rom = bw_boot_rom(bw12_body_source(), 0x1000);
	temp_dir dir;
	ASSERT_TRUE(dir.write("bw12/bw14boot.ic41", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("short.dsk", std::string(40 * 18 * 256 - 1, '\xe5')));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "bw12 -rompath . -flop1 short.dsk -video none -seconds_to_run 1", &status);
	EXPECT_NE(status, 0) << out;
	EXPECT_NE(out.find("short.dsk"), std::string::npos) << out;
}

} // namespace
