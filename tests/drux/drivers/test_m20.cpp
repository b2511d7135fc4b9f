// The Olivetti M20 and M40 booted on a Z8001 ROM of ours (m20rom.h): the
// screen memory it fills in the last frame, through sysrun and in a test
// machine; the picture's layout, the ROM's second window, the unmapped
// ports, the 8086 board that never runs, and the records.
#include "systest.h"
#include "m20rom.h"

#include "emu/cpu/i86/i86.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr uint32_t RED = 0xffff0000u, BLACK = 0xff000000u;

// The screen of words: pixel (x, y) from word 16y + x / 16, bit 15 first; x 256-511 black.
sys_picture screen_of(const std::function<uint16_t(unsigned)> &word)
{
	return sys_computed_picture(512, 256, [&](int x, int y) -> uint32_t {
		if (x >= 256)
			return 0;
		return ((word(unsigned(16 * y + x / 16)) >> (15 - (x & 15))) & 1) != 0 ? 0xff0000u : 0;
	});
}

struct m20_record
{
	const char *system, *rom;
};

const m20_record records[] = {
	{ "m20", "m20.bin" },
	{ "m40", "m40rom-15-dec-81" },   // the M40's images lie where the Z8001 reads them
};

TEST(M20, OurRomFillsTheScreenThroughSysrun)
{
	for (const m20_record &r : records)
	{
		SCOPED_TRACE(r.system);
		temp_dir dir;
		const std::vector<uint8_t> rom = m20rom_image();
		ASSERT_TRUE(dir.write(std::string(r.system) + "/" + r.rom, std::string(rom.begin(), rom.end())));
		ASSERT_TRUE(dir.write(std::string(r.system) + "/apb-1086-2.0.bin", std::string(0x4000, '\0')));
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(r.system) + " -rompath . -status 33000 -frames 30 -png frame.png"));
		const sys_picture frame = sys_png_picture(dir.path() + "/frame.png");
		EXPECT_EQ(sys_picture_difference(frame, screen_of(m20rom_word)), "");
	}
}

class m20_machine : public testing::Test
{
protected:
	sys_setup setup() const
	{
		sys_setup how;
		how.roms["m20.bin"] = m20rom_image();
		how.roms["apb-1086-2.0.bin"] = std::vector<uint8_t>(0x4000, 0x90);   // NOPs, were it to run
		return how;
	}
};

TEST_F(m20_machine, ScreenLayout)
{
	sys_machine m("m20", setup());
	ASSERT_NE(m.get(), nullptr);
	m.run_frames(30);
	ASSERT_EQ(memory_read_byte_16be(m.program(), M20_STATUS + 1), 0xde);
	// 0x8001 at offset 0 lights (0, 0) and (15, 0) alone; the last word of row 255 too
	for (offs_t a = 0x30000; a < 0x32000; a += 2)
		memory_write_word_16be(m.program(), a, 0);
	memory_write_word_16be(m.program(), 0x30000, 0x8001);
	memory_write_word_16be(m.program(), 0x31ffe, 0x0001);
	memory_write_word_16be(m.program(), 0x32000, 0xffff);   // past the screen
	m.run_frames(1);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 512);
	ASSERT_EQ(frame.height, 256);
	EXPECT_EQ(frame.at(0, 0), RED);
	EXPECT_EQ(frame.at(15, 0), RED);
	for (int x = 1; x < 15; x++)
		EXPECT_EQ(frame.at(x, 0), BLACK) << x;
	EXPECT_EQ(frame.at(255, 255), RED);
	EXPECT_EQ(frame.at(254, 255), BLACK);
	const sys_picture want = screen_of([](unsigned i) -> uint16_t { return i == 0 ? 0x8001 : i == 4095 ? 1 : 0; });
	EXPECT_EQ(sys_picture_difference(frame, want), "");
}

TEST_F(m20_machine, MapsPortsAndTheIdle8086)
{
	sys_machine m("m20", setup());
	ASSERT_NE(m.get(), nullptr);
	running_device *apb = machine_find_device(m, "apb");
	ASSERT_NE(apb, nullptr);
	const int64_t apb_pc = device_get_info_int(apb, CPUINFO_REGISTER + REG_GENPC);
	m.run_frames(10);
	// the boot ROM again at 40000; nothing below 30000 past it
	EXPECT_EQ(memory_read_word_16be(m.program(), 0x40002), 0xc000);
	EXPECT_EQ(memory_read_word_16be(m.program(), 0x00002), 0xc000);
	EXPECT_EQ(memory_read_word_16be(m.program(), 0x20000), 0xffff);
	// the CRTC is write-only; other ports read all ones
	EXPECT_EQ(sys_in(m, 0x61), 0xff);
	EXPECT_EQ(sys_in(m, 0x63), 0xff);
	EXPECT_EQ(sys_in(m, 0x10), 0xff);
	// the 8086 never fetches
	EXPECT_EQ(device_get_info_int(apb, CPUINFO_REGISTER + REG_GENPC), apb_pc);
}

TEST_F(m20_machine, StateRoundTrip)
{
	sys_machine m("m20", setup());
	ASSERT_NE(m.get(), nullptr);
	m.run_frames(5);
	expect_state_round_trip(m, 5);
}

TEST(M20, Records)
{
	sys_expect_record("m20", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "Olivetti L1 M20", "m20-20d", "M20 2.0f", "apb-1086-2.0.bin", "name=\"Z8001\"", "tag=\"apb\" name=\"8086\"", "width=\"512\" height=\"256\"", "offset=\"10000\"" });
	sys_expect_record("m40", "m20", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "Olivetti L1 M40", "m40-60", "m40rom-6.0", "M40 15.dec.81", "size=\"16384\" crc=\"8114ebec\"" });
}

} // namespace
