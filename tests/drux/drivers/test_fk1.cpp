// The FK-1: its record and ROM set, our boot ROM (tests/support/fk1rom.h,
// assembled with pasmo) filling the video RAM, the picture at several
// scrolls, the frame and keyboard interrupts with their vectors, the bank
// ports and the placeholder ports, and a floppy image refused.
#include "systest.h"
#include "fk1rom.h"

#include "emu/driver.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

sys_setup fk1_setup()
{
	sys_setup how;
	how.roms["fk1.u65"] = sys_assemble(ASM_Z80, fk1rom::source(), 0);
	EXPECT_FALSE(how.roms["fk1.u65"].empty());
	return how;
}

uint8_t *fk1_ram(sys_machine &m) { return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)); }
uint16_t peek16(sys_machine &m, offs_t a) { return uint16_t(sys_peek(m, a) | sys_peek(m, a + 1) << 8); }

// The screen from the video RAM at the scroll: byte column c of row y is
// RAM 10000 + 256c + ((y + scroll) AND FF), bit 7 leftmost, 1 white.
sys_picture fk1_picture(const uint8_t *ram, uint8_t scroll)
{
	return sys_computed_picture(512, 256, [&](int x, int y) {
		const uint8_t byte = ram[0x10000 + 256 * (x / 8) + ((y + scroll) & 0xff)];
		return (byte >> (7 - x % 8)) & 1 ? 0xffffffu : 0u;
	});
}

TEST(Fk1Record, FlagsBiosesAndListing)
{
	sys_expect_record("fk1", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "FK-1", "Statni statek Klicany", "1989", "fk1.u65", "fk1-diag.u65", "Diag BIOS" });
	std::map<std::string, uint32_t> files;
	for (const sys_rom_file &f : sys_rom_set(driver_find_by_name("fk1")))
		files[f.name] = f.length;
	EXPECT_EQ(files["fk1.u65"], 0x800u);
	EXPECT_EQ(files["fk1-diag.u65"], 0x800u);
	EXPECT_EQ(druxram_get_size(machine_find_device(sys_machine("fk1", fk1_setup()), RAM_DEFAULT_TAG)), 80u * 1024);
}

// Our ROM fills the video RAM window and sets scroll 3; the picture follows
// the scroll register (PPI 3 port B) with its wrap.
TEST(Fk1Video, BitmapColumnsFollowTheScroll)
{
	sys_machine m("fk1", fk1_setup());
	ASSERT_TRUE(sys_run_to_status(m, fk1rom::kStatus, 1));
	const uint8_t *ram = fk1_ram(m);
	for (uint32_t o : { 0x0000u, 0x0123u, 0x3fffu })
		EXPECT_EQ(ram[0x10000 + o], fk1rom::video_byte(o)) << std::hex << o;
	EXPECT_EQ(sys_in(m, 0x61), fk1rom::kScroll) << "port B reads the scroll back";
	for (uint8_t scroll : { fk1rom::kScroll, uint8_t(1), uint8_t(0xff) })
	{
		SCOPED_TRACE(int(scroll));
		sys_out(m, 0x61, scroll);
		m.run_frames(1);
		const sys_picture frame = sys_frame(m);
		EXPECT_EQ(sys_picture_difference(frame, fk1_picture(ram, scroll)), "");
		if (scroll == 1 && frame.width == 512)
			for (int x = 0; x < 8; x++)
			{
				// top row of column 0: RAM 10001; bottom row: RAM 10000
				EXPECT_EQ(frame.at(x, 0) & 0xffffff, (ram[0x10001] >> (7 - x)) & 1 ? 0xffffffu : 0u);
				EXPECT_EQ(frame.at(x, 255) & 0xffffff, (ram[0x10000] >> (7 - x)) & 1 ? 0xffffffu : 0u);
			}
	}
}

// The frame timer interrupts with vector 6 each frame; a key held in LINE0
// adds vector 12 at the 24 kHz scan; none without a key. Each vector is
// logged once.
TEST(Fk1Interrupts, FrameAndKeyboardVectors)
{
	sys_machine m("fk1", fk1_setup());
	ASSERT_TRUE(sys_run_to_status(m, fk1rom::kStatus, 1));
	const uint16_t frames = peek16(m, fk1rom::kFrames);
	m.run_frames(50);
	EXPECT_NEAR(int(uint16_t(peek16(m, fk1rom::kFrames) - frames)), 50, 1);
	EXPECT_EQ(peek16(m, fk1rom::kKeys), 0) << "no key, no keyboard interrupt";
	EXPECT_NE(m.log().find("IRQ 06\n"), std::string::npos);
	EXPECT_EQ(m.log().find("IRQ 0c\n"), std::string::npos);

	m.press(ITEM_ID_3);
	m.run_frames(1);
	const uint16_t keys = peek16(m, fk1rom::kKeys);
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
	EXPECT_NEAR(int(uint16_t(peek16(m, fk1rom::kKeys) - keys)), 2400, 10) << "one a scan";
	for (const char *said : { "IRQ 06\n", "IRQ 0c\n" })
	{
		const size_t at = m.log().find(said);
		EXPECT_NE(at, std::string::npos) << said;
		EXPECT_EQ(m.log().find(said, at + 1), std::string::npos) << said;
	}
	m.press(ITEM_ID_3, false);
	m.run_frames(2);
	const uint16_t released = peek16(m, fk1rom::kKeys);
	m.run_frames(5);
	EXPECT_EQ(peek16(m, fk1rom::kKeys), released);
}

// Reading port 30 gives RAM at 0000 (writable) and RAM 4000 at 4000; port
// 50 the ROM at 0000 (writes ignored) and the video RAM at 4000. The
// placeholders answer as fixed and log.
TEST(Fk1Ports, BanksAndPlaceholders)
{
	sys_machine m("fk1", fk1_setup());
	ASSERT_TRUE(sys_run_to_status(m, fk1rom::kStatus, 1));
	uint8_t *ram = fk1_ram(m);
	const uint8_t *rom = memory_region_base(m, "maincpu");
	sys_poke(m, 0x0010, 0x5a);
	EXPECT_EQ(sys_peek(m, 0x0010), rom[0x10]) << "the ROM ignores writes";
	EXPECT_EQ(sys_peek(m, 0x4123), ram[0x10123]);

	sys_in(m, 0x30);
	sys_poke(m, 0x0010, 0x5a);
	EXPECT_EQ(ram[0x0010], 0x5a);
	sys_poke(m, 0x4123, 0xa5);
	EXPECT_EQ(ram[0x4123], 0xa5);
	EXPECT_EQ(sys_peek(m, 0x8000), ram[0x8000]);
	EXPECT_EQ(sys_peek(m, 0xc000), ram[0xc000]);

	sys_in(m, 0x50);
	EXPECT_EQ(sys_peek(m, 0x0010), rom[0x10]);
	EXPECT_EQ(sys_peek(m, 0x4123), ram[0x10123]);

	m.clear_log();
	EXPECT_EQ(sys_in(m, 0x70), 0x00) << "mouse";
	EXPECT_EQ(sys_in(m, 0x00), 0xff) << "PPI 1 port A";
	EXPECT_EQ(sys_in(m, 0x80), 0xff) << "unmapped";
	sys_out(m, 0x30, 0x5a);
	sys_out(m, 0x70, 0x00);
	EXPECT_NE(m.log().find("fk1_intr_w 5a\n"), std::string::npos);
	EXPECT_NE(m.log().find("fk1_reset_int_w\n"), std::string::npos);
}

// The program runs our ROM headless; the FK-1 has no floppy drive, so a
// disk image on its command line is refused.
TEST(Fk1Program, RunsAndRefusesAFloppyImage)
{
	temp_dir dir;
	sys_write_rom_set(dir, "fk1", fk1_setup().roms);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "fk1 -rompath . -status 8010"));
	ASSERT_TRUE(dir.write("odd.dsk", std::string(1001, '\xe5')));
	int status = 0;
	const std::string out =
	    sys_drux(dir.path(), "fk1 -rompath . -flop1 odd.dsk -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0) << out;
	EXPECT_NE(out.find("flop1"), std::string::npos) << out;
}

} // namespace
