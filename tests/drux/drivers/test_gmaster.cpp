// test_gmaster.cpp - the Game Master: programs of our own hand-encoded for
// the uPD7810 that drive the LCD controller, switch in the external memory
// and report in RAM; the frame, the speaker line and the cartridge sizes.
#include "gmastercart.h"
#include "systest.h"
#include "tempdir.h"

#include "drux/drivers/gmaster.h"
#include "emu/cpu/upd7810/upd7810.h"
#include "emu/cpu/upd7810/upd7810dasm.h"
#include "drux/image.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

sys_setup gm_setup(const std::vector<uint8_t> &cart)
{
	sys_setup how;
	how.roms["gmaster.bin"] = gmaster_boot_rom();
	how.media.push_back({ "cart", "cart.bin", std::string(cart.begin(), cart.end()) });
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }

// Page 5 through B9 with port C bit 2; column 63 stored once then skipped;
// reads in mode E0 repeat the column, in mode E2 the first read repeats;
// a read past column 63 gives FF; port C bit 0 maps the region at 4000.
upd7810_program lcd_probe()
{
	upd7810_program p = gmaster_probe_start();
	p.poke(0x8ff0, 0);   // ROM: ignored
	p.mvi_a(0x04);
	p.mov_pc_a();
	p.poke(0x4000, 0xb9);
	p.poke(0x4000, 0x10);
	p.poke(0x4001, 0xaa);
	p.poke(0x4001, 0x55);
	p.poke(0x4000, 0x3f);
	p.poke(0x4001, 0x11);
	p.poke(0x4001, 0x22);
	p.expect(0x4001, 0xff);   // column 65: nothing there
	p.poke(0x4000, 0xe0);
	p.poke(0x4000, 0x10);
	p.expect(0x4001, 0xaa);
	p.expect(0x4001, 0xaa);
	p.expect(0x4001, 0xaa);
	p.poke(0x4000, 0xe2);
	p.poke(0x4000, 0x10);
	p.expect(0x4001, 0xaa);
	p.expect(0x4001, 0xaa);
	p.expect(0x4001, 0x55);
	p.mvi_a(0x05);
	p.mov_pc_a();
	p.poke(0x4123, 0x5a);
	p.expect(0x4123, 0x5a);
	p.mvi_a(0x04);
	p.mov_pc_a();
	p.expect(0x4123, 0x00);   // the LCD again: other offsets read 0
	gmaster_probe_pass(p);
	return p;
}

TEST(GmasterProgram, EncodingsMatchTheDisassembler)
{
	upd7810_program p = lcd_probe();
	p.mov_a_pa();
	p.inr_a();
	for (const upd7810_program &q : { p, gmaster_fail_routine(), gmaster_boot() })
		for (const upd7810_line &l : q.lines())
		{
			uint8_t bytes[4] = {};
			for (size_t k = 0; k < l.bytes.size(); k++)
				bytes[k] = l.bytes[k];
			char text[DASM_BUFFER_SIZE];
			const uint32_t length = upd7810_dasm(nullptr, text, l.at, bytes, bytes, 0) & DASM_LENGTH_MASK;
			EXPECT_EQ(std::string(text), l.text) << std::hex << l.at;
			EXPECT_EQ(length, l.bytes.size()) << l.text;
		}
}

TEST(GmasterLcd, ControllerPagesColumnsAndReads)
{
	const std::vector<uint8_t> cart = gmaster_cart(lcd_probe());
	sys_machine m("gmaster", gm_setup(cart));
	m.run_frames(3);
	ASSERT_EQ(peek(m, GMASTER_STATUS), 0);
	const gmaster_lcd &lcd = gmaster_state(m).video;
	EXPECT_EQ(lcd.pixels[5][0x10], 0xaa);
	EXPECT_EQ(lcd.pixels[5][0x11], 0x55);
	EXPECT_EQ(lcd.pixels[5][63], 0x11);
	EXPECT_EQ(lcd.pixels[1][0x10], 0x00);
	EXPECT_EQ(memory_region_base(m, "maincpu")[0x4123], 0x5a);
	// column 16 of page 5: lines 41, 43, 45, 47 (bits 1, 3, 5, 7); column 17 the others
	const sys_picture want = sys_computed_picture(61, 64, [](int x, int y) -> uint32_t {
		const bool on = y >= 40 && y < 48 && ((x == 16 && (y & 1)) || (x == 17 && !(y & 1)));
		return on ? 0x2d2d2b : 0x829fa6;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	temp_dir dir;
	dir.write("gmaster/gmaster.bin", std::string(0x1000, '\0'));
	const std::vector<uint8_t> boot = gmaster_boot_rom();
	dir.write("gmaster/gmaster.bin", std::string(boot.begin(), boot.end()));
	dir.write("c.bin", std::string(cart.begin(), cart.end()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "gmaster -rompath . -cart c.bin -status ff80"));
}

TEST(GmasterSystem, JoypadAndTimerOutput)
{
	upd7810_program p = gmaster_probe_start();
	const uint16_t loop = p.here();
	p.mov_a_pa();
	p.store_a(0xff90);
	p.poke(GMASTER_STATUS, 0x00);
	p.jmp(loop);
	sys_machine m("gmaster", gm_setup(gmaster_cart(p)));
	m.run_frames(2);
	EXPECT_EQ(peek(m, 0xff90), 0xff);
	m.press(ITEM_ID_UP);
	m.run_frames(2);
	EXPECT_EQ(peek(m, 0xff90), 0xf7);
	EXPECT_EQ(peek(m, GMASTER_STATUS), 0);
	// the timer output line drives the speaker; other lines are logged
	const upd7810_interface *config =
	    static_cast<const upd7810_interface *>(m.cpu()->baseconfig->static_config);
	ASSERT_NE(config, nullptr);
	config->line_callback(m.cpu(), UPD7810_TXD, 1);
	EXPECT_NE(m.log().find("io changed 59 01"), std::string::npos) << m.log();
}

TEST(GmasterCartridge, SizesUpTo32K)
{
	struct size_case
	{
		size_t      size;
		const char *refused;   // the cause, or null where it loads
	};
	for (const size_case &c : { size_case{ 0x8000, nullptr }, size_case{ 16, nullptr }, size_case{ 0, "The file is empty" }, size_case{ 0x8001, "Unsupported cartridge size" },
	                            size_case{ size_t(1) << 20, "Unsupported cartridge size" } })
	{
		SCOPED_TRACE(c.size);
		std::vector<uint8_t> cart(c.size, 0x3c);
		if (c.refused == nullptr)
		{
			sys_machine m("gmaster", gm_setup(cart));
			m.run_frames(1);
			EXPECT_EQ(memory_region_base(m, "maincpu")[0x8000], 0x3c);
			EXPECT_EQ(memory_region_base(m, "maincpu")[0xfeff], c.size == 0x8000 ? 0x3c : 0xff);
			continue;
		}
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("gmaster", gm_setup(cart)), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find(c.refused), std::string::npos) << printed;
	}
}

// a file that reads short of its length, loaded over a mounted cartridge:
// refused, and the cartridge area keeps the mounted cartridge's bytes
TEST(GmasterCartridge, ShortReadKeepsTheMountedCartridge)
{
	sys_machine m("gmaster", gm_setup(std::vector<uint8_t>(0x8000, 0x3c)));
	m.run_frames(1);
	temp_dir dir;
	const std::string link = dir.path() + "/short.bin";
	ASSERT_EQ(symlink(SHORT_READ_FILE, link.c_str()), 0);
	running_device *slot = machine_find_device(m, "cart");
	EXPECT_NE(image_load(slot, link.c_str(), 0, 0, nullptr), 0);
	EXPECT_STREQ(image_error(slot), "Unable to fully read from file");
	const uint8_t *rom = memory_region_base(m, "maincpu");
	for (offs_t a : { 0x8000u, 0x8001u, 0x8100u, 0xffffu })
		EXPECT_EQ(rom[a], 0x3c) << std::hex << a;
}

} // namespace
