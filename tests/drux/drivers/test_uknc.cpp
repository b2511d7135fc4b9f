// The UKNC: both T-11s start from the mode word, the main CPU runs the
// stand-in ROM of sovietrom.h (results in its RAM), the peripheral CPU's
// ROM space is empty and the screen is never drawn.
#include "sovietrom.h"
#include "systest.h"

#include "emu/cpu/t11/t11.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

namespace {

sys_setup uknc_setup()
{
	sys_setup how;
	how.roms = { { "uknc.rom", uknc_rom() } };
	return how;
}

uint16_t word(running_device *cpu, offs_t a)
{
	// Addresses are byte addresses, so callers step by two; each CPU is read through its own
	// program space.
	return memory_read_word_16le(device_get_space(cpu, ADDRESS_SPACE_PROGRAM), a);
}

TEST(Uknc, RecordAndRomSet)
{
	const game_driver *driver = driver_find_by_name("uknc");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->description, "UKNC");
	EXPECT_STREQ(driver->year, "1987");
	// Exact equality, so any further flag on the record fails here as well.
	EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING | GAME_NO_SOUND)) << "no save states";
	const std::vector<sys_rom_file> files = sys_rom_set(driver);
	ASSERT_EQ(files.size(), 1u);
	EXPECT_EQ(files[0].region, "maincpu");
	EXPECT_EQ(files[0].name, "uknc.rom");
	EXPECT_EQ(files[0].length, 0x8000u);
}

TEST(Uknc, BothProcessorsStartFromTheModeWord)
{
	sys_machine m("uknc", uknc_setup());
	running_device *main = machine_find_device(m, "maincpu");
	running_device *sub = machine_find_device(m, "subcpu");
	ASSERT_NE(main, nullptr);
	ASSERT_NE(sub, nullptr);
	for (running_device *cpu : { main, sub })
	{
		// Checked before any frame runs, while the registers still hold their start values: octal
		// 0100000 is 0x8000, and 0340 sets PSW bits 7-5, priority 7.
		EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + T11_PC), 0100000);
		EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + T11_PSW), 0340);
	}
	m.run_frames(5);
	// Addresses and 052525 (0x5555) are octal, but 5050 and 100 are decimal.
	EXPECT_EQ(word(main, 001000), 052525);
	EXPECT_EQ(word(main, 001002), 5050);
	EXPECT_EQ(word(main, 001004), 100);
	// The count is sampled, then compared one frame later; only a change matters, not its size.
	const uint16_t count = word(main, 001006);
	m.run_frames(1);
	EXPECT_NE(word(main, 001006), count) << "the main CPU runs on";
	// The main CPU has 052525 at this same address, so shared RAM would show here.
	EXPECT_EQ(word(sub, 001000), 0) << "the CPUs share no RAM";
	for (offs_t a = 0x8000; a < 0x10000; a += 2)
		ASSERT_EQ(word(sub, a), 0xffff) << std::hex << a;
}

TEST(Uknc, ScreenStaysUndrawn)
{
	sys_machine m("uknc", uknc_setup());
	m.run_frames(3);
	const sys_picture frame = sys_frame(m);
	// The computed picture also fixes the expected size, 640 by 480.
	const sys_picture black = sys_computed_picture(640, 480, [](int, int) { return 0u; });
	EXPECT_EQ(sys_picture_difference(frame, black), "");
}

} // namespace
