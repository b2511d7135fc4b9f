// The TVC 64 on the stand-in ROM of tvcrom.h: its three colour depths
// through the palette registers, the paging register, keyboard rows and the
// frame flip-flop.
#include "systest.h"
#include "tvcrom.h"

#include "emu/driver.h"

#include <gtest/gtest.h>

namespace {

sys_setup tvc_setup(const char *sys0 = "tvc12_d4.64k", const char *sys1 = "tvc12_d3.64k",
                    const char *ext = "tvc12_d7.64k")
{
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, tvcrom::rom_source());
	rom.resize(0x4000, 0xff);
	std::vector<uint8_t> ext_rom(0x2000, 0xee);
	ext_rom[0] = 'E';
	sys_setup how;
	how.roms = { { sys0, std::vector<uint8_t>(rom.begin(), rom.begin() + 0x2000) },
		         { sys1, std::vector<uint8_t>(rom.begin() + 0x2000, rom.end()) },
		         { ext, ext_rom } };
	return how;
}

// Runs until the ROM reaches the phase; false when it does not.
bool run_to_phase(sys_machine &m, uint8_t phase)
{
	for (int i = 0; i < 50 && sys_peek(m, tvcrom::kPhase) != phase; i++)
		m.run_frames(1);
	return sys_peek(m, tvcrom::kPhase) == phase;
}

sys_picture screen(int mode)
{
	return sys_computed_picture(512, 240, [mode](int x, int y) { return tvcrom::pixel(mode, x, y); });
}

TEST(Tvc, Records)
{
	for (const char *name : { "tvc64", "tvc64p", "tvc64pru" })
	{
		const game_driver *driver = driver_find_by_name(name);
		ASSERT_NE(driver, nullptr) << name;
		EXPECT_STREQ(driver->year, "1985");
		EXPECT_STREQ(driver->manufacturer, "Videoton");
		EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING | GAME_NO_SOUND)) << name;
	}
	EXPECT_STREQ(driver_find_by_name("tvc64")->description, "TVC 64");
	EXPECT_STREQ(driver_find_by_name("tvc64p")->parent, "tvc64");
	EXPECT_STREQ(driver_find_by_name("tvc64pru")->description, "TVC 64+ (Russian)");
	const std::string xml = sys_listxml("tvc64p");
	for (const char *file : { "tvc22_d6.64k", "tvc22_d4.64k", "tvc22_d7.64k" })
		EXPECT_NE(xml.find(file), std::string::npos) << file;
}

// Modes 0, 1 and 2 of the same video RAM. Register 1 got 0x55 (white), and
// the write to port 0x64 changed no register; in mode 1 the byte 0x88 (x/8 +
// y = 0x88 at column 8 of line 0x80) is one pair of register 3 (bright
// blue) and three of register 0 (black).
TEST(Tvc, ThreeColourDepthsThroughThePalette)
{
	sys_machine m("tvc64", tvc_setup());
	for (uint8_t mode = 0; mode < 3; mode++)
	{
		ASSERT_TRUE(run_to_phase(m, uint8_t(mode + 1))) << "mode " << int(mode);
		const sys_picture frame = sys_frame(m);
		EXPECT_EQ(sys_picture_difference(frame, screen(mode)), "") << "mode " << int(mode);
		if (mode == 0 && frame.width == 512)
		{
			EXPECT_EQ(frame.at(7, 1) & 0xffffff, 0xffffffu) << "byte 01: bit 0 through register 1";
		}
		if (mode == 1 && frame.width == 512)
		{
			for (int x = 64; x < 72; x++)
				EXPECT_EQ(frame.at(x, 0x80) & 0xffffff, x < 66 ? 0x0000ffu : 0u) << "x " << x;
		}
		sys_poke(m, tvcrom::kGo, uint8_t(mode + 1));
	}
	EXPECT_NE(m.log().find("palette write ff to a missing register 4 ignored"), std::string::npos);
	// the missing register's write reached nothing next to the four
	sys_out(m, 0x07, 0);
	EXPECT_EQ(sys_in(m, 0x59), 0xff);
}

TEST(Tvc, PagingWindows)
{
	sys_machine m("tvc64", tvc_setup());
	ASSERT_TRUE(run_to_phase(m, 1));
	// 0x18: the first window stays as it was, RAM or ROM
	sys_out(m, 0x02, 0x10);
	sys_poke(m, 0x0000, 0xa5);
	sys_out(m, 0x02, 0x18);
	EXPECT_EQ(sys_peek(m, 0x0000), 0xa5);
	sys_out(m, 0x02, 0x00);
	EXPECT_EQ(sys_peek(m, 0x0000), 0xf3) << "the ROM's DI";
	sys_poke(m, 0x0000, 0x00);
	sys_out(m, 0x02, 0x18);
	EXPECT_EQ(sys_peek(m, 0x0000), 0xf3) << "still the ROM, unwritten";
	// RAM at 0x8000 and 0xC000, then 0xD0: RAM at 0, video RAM, "ext"
	sys_out(m, 0x02, 0xa0);
	sys_poke(m, 0x8001, 0x5a);
	sys_poke(m, 0xe000, 0x3c);
	sys_out(m, 0x02, 0xd0);
	EXPECT_EQ(sys_peek(m, 0x0000), 0xa5);
	EXPECT_EQ(sys_peek(m, 0x8001), 0x01) << "the video RAM byte (x + y)";
	EXPECT_EQ(sys_peek(m, 0xe000), 'E');
	EXPECT_EQ(sys_peek(m, 0xc000), 0xff) << "the lower half of ext is empty";
	sys_poke(m, 0xe000, 0x00);
	EXPECT_EQ(sys_peek(m, 0xe000), 'E') << "ext ignores writes";
	sys_out(m, 0x02, 0xa0);
	EXPECT_EQ(sys_peek(m, 0xe000), 0x3c) << "the RAM under ext kept its byte";
	EXPECT_EQ(sys_peek(m, 0x8001), 0x5a);
	// "cart" (empty) at 0 and 0xC000
	sys_out(m, 0x02, 0x08);
	EXPECT_EQ(sys_peek(m, 0x0000), 0xff);
	EXPECT_EQ(sys_peek(m, 0xc000), 0xff);
}

// Port 0x58 reads the row of the low nibble of port 3; the ROM scans row
// 0x13 ("LINE3"). The flip-flop's bit 4 is set by port 7 and cleared by the
// frame interrupt.
TEST(Tvc, KeyboardRowsAndTheFlipFlop)
{
	sys_machine m("tvc64", tvc_setup());
	ASSERT_TRUE(run_to_phase(m, 1));
	EXPECT_EQ(sys_peek(m, tvcrom::kKeys), 0xff);
	m.press(ITEM_ID_I);   // "LINE3" bit 1
	m.press(ITEM_ID_5);   // "LINE0" bit 0
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, tvcrom::kKeys), 0xfd);
	sys_out(m, 0x03, 0x00);
	EXPECT_EQ(sys_in(m, 0x58), 0xfe);
	sys_out(m, 0x03, 0x0c);
	EXPECT_EQ(sys_in(m, 0x58), 0xff) << "an unused row";
	EXPECT_EQ(sys_in(m, 0x5a), 0xff);
	EXPECT_EQ(sys_in(m, 0x40), 0xff) << "unmapped";
	sys_out(m, 0x07, 0);
	EXPECT_EQ(sys_in(m, 0x59), 0xff);
	m.run_frames(1);
	EXPECT_EQ(sys_in(m, 0x59), 0xef);
}

// The clones boot the same ROM under their own file names.
TEST(Tvc, ClonesBootTheirFiles)
{
	sys_machine m("tvc64pru", tvc_setup("tvcru_d6.bin", "tvcru_d4.bin", "tvcru_d7.bin"));
	ASSERT_TRUE(run_to_phase(m, 1));
	EXPECT_EQ(sys_picture_difference(sys_frame(m), screen(0)), "");
}

// The TVC has no cartridge slot: a cartridge file of any size is refused as
// an unknown option, and the machine does not start.
TEST(TvcBadInput, CartridgeFilesAreRefused)
{
	temp_dir dir;
	sys_write_rom_set(dir, "tvc64", tvc_setup().roms);
	for (size_t size : { size_t(0), size_t(100), size_t(0x4001) })
	{
		SCOPED_TRACE(size);
		ASSERT_TRUE(dir.write("c.bin", std::string(size, '\x5a')));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "tvc64 -rompath . -cart c.bin -video none -nosound -seconds_to_run 1", &status);
		EXPECT_NE(status, 0);
		EXPECT_NE(out.find("unknown option: -cart"), std::string::npos) << out;
	}
}

} // namespace
