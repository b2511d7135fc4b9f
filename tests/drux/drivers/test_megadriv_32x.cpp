// test_megadriv_32x.cpp - the 32X on its record with stand-in boot ROMs of
// ours (md32ximage.h): "MARS", the adapter register, the fill and overwrite
// paths, the frame select, the command and V interrupts of both SH-2s, and
// the final picture with the 32X frame buffer over the console's.
#include "drux/machine/megadriv.h"
#include "drux/machine/megadriv_32x.h"
#include "md32ximage.h"
#include "mdrom.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Waits for both SH-2s, then the 68000's checks; results from FFFF10h.
const char *const md32x_registers = R"(
0:	cmp.w #0x1111,0xa15120       | master done (its frame shown)
	bne.s 0b
0:	cmp.w #0x2222,0xa15122       | slave done
	bne.s 0b
	move.l 0xa130ec,0xffff10     | "MARS"
	move.w 0xa15100,0xffff14
	move.w #1,0xa15184           | fill: two words from 12FFh
	move.w #0x12ff,0xa15186
	move.w #0xabcd,0xa15188
	move.w 0xa15186,0xffff16
	move.w 0x8425fe,0xffff18
	move.w 0x842400,0xffff1a
	move.w 0x842402,0xffff1c
	move.w #0x5566,0x844000      | overwrite 00FF on 5566
	move.w #0x00ff,0x864000
	move.w 0x844000,0xffff1e
	move.w 0x864000,0xffff20
	move.w 0xa1518a,0xffff22
	move.w #0x801f,0xa1520a      | palette entry 5
	move.w 0xa1520a,0xffff24
	move.w #1,0xa15102           | the master's command interrupt
0:	cmp.w #0x3333,0xa15124
	bne.s 0b
	move.w #2,0xa15102           | the slave's is off: nothing
0:	cmp.w #2,0xa15126            | two V interrupts on the master
	blo.s 0b
	md_pass
)";

// The console picture under the 32X's: display on, H40, colour 1 (green)
// in plane A's first cell row, blue backdrop.
const char *const md32x_console_picture = R"(
	md_vdp_reg 0, 0x04
	md_vdp_reg 1, 0x04
	md_vdp_reg 2, 0x30
	md_vdp_reg 4, 0x07
	md_vdp_reg 5, 0x78
	md_vdp_reg 7, 0x00
	md_vdp_reg 0x0c, 0x81
	md_vdp_reg 0x0d, 0x3f
	md_vdp_reg 0x0f, 0x02
	md_vdp_reg 0x10, 0x01
	move.l #0xc0000000,0xc00004
	move.w #0x0e00,0xc00000
	move.w #0x00e0,0xc00000
	move.l #0x40200000,0xc00004  | tile 1: colour 1
	moveq #15,%d0
0:	move.w #0x1111,0xc00000
	dbra %d0,0b
	move.l #0x40000003,0xc00004  | plane A row 0: tile 1
	moveq #63,%d0
0:	move.w #0x0001,0xc00000
	dbra %d0,0b
	md_vdp_reg 1, 0x44
)";

sys_setup md32x_setup(const std::string &body, std::vector<uint8_t> *cart)
{
	std::map<std::string, std::vector<uint8_t>> roms;
	std::string error;
	*cart = md32x_image(body, &roms, &error);
	EXPECT_FALSE(cart->empty()) << error;
	sys_setup how;
	how.media.push_back({ "cart", "test.32x", std::string(cart->begin(), cart->end()) });
	how.roms = roms;
	return how;
}

TEST(Megadriv32x, RegistersAndBothSh2s)
{
	std::vector<uint8_t> cart;
	const sys_setup how = md32x_setup(md32x_registers, &cart);
	ASSERT_FALSE(cart.empty());
	sys_machine m("32x", how);
	ASSERT_TRUE(md_run_to_status(m));
	const uint16_t want[] = {
		0x4d41, 0x5253,   // "MARS"
		0x0080,           // A15100h, adapter on
		0x1201,           // the fill's next address
		0xabcd, 0xabcd,   // 12FFh, then 1200h: the row wraps
		0x0000,           // 1201h untouched
		0x55ff, 0x00ff,   // picture and overwrite image
		0x0001,           // frame select as the master left it
		0x801f,           // palette entry 5 as written
	};
	for (size_t i = 0; i < sizeof want / sizeof want[0]; i++)
		EXPECT_EQ(want[i], md_peek_word(m, 0xffff10 + 2 * uint32_t(i))) << "word " << i;

	const megadriv_32x_state &x = megadriv_32x;
	EXPECT_EQ(x.dram1, x.shown_buffer);
	EXPECT_EQ(x.dram0, x.cpu_buffer);
	EXPECT_EQ(0x0000, x.comms[5]) << "the slave took a command interrupt it had not enabled";
	EXPECT_EQ(2, x.display_mode);
	EXPECT_EQ(0xfc00, x.palette_lookup[5]) << "red and blue swapped, priority kept";
	// The V interrupt keeps coming and clearing.
	const uint16_t count = x.comms[3];
	m.run_frames(3);
	EXPECT_GE(x.comms[3], count + 2);

	// the SH-2s' unserved register halves say so on standard output once a
	// machine, however often a program touches them
	address_space *master = device_get_space(machine_find_device(m, "32x_master_sh2"), ADDRESS_SPACE_PROGRAM);
	testing::internal::CaptureStdout();
	for (int i = 0; i < 3; i++)
	{
		memory_write_word_32be(master, 0x4002, 0);
		memory_read_word_32be(master, 0x4002);
		memory_write_word_32be(master, 0x401e, 0);
	}
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "write 4002!\nreading 4002!\n_32x_sh2_master_401e_w\n");
}

// The sound Z80's window reaches the 32X cartridge windows at 880000h and
// 900000h as the 68000 reads them.
TEST(Megadriv32x, Z80WindowReadsTheCartridgeWindows)
{
	std::vector<uint8_t> cart;
	const sys_setup how = md32x_setup(md32x_registers, &cart);
	ASSERT_GE(cart.size(), 0x200u);
	sys_machine m("32x", how);
	ASSERT_TRUE(md_run_to_status(m));
	address_space *z80 = device_get_space(machine_find_device(m, "genesis_snd_z80"), ADDRESS_SPACE_PROGRAM);
	ASSERT_NE(z80, nullptr);
	for (uint32_t bank : { 0x880000u, 0x900000u })
	{
		SCOPED_TRACE(bank);
		megadriv_console.z80bus.z80_bank_addr = bank;
		for (offs_t at : { 0x100, 0x101, 0x1fe, 0x1ff })
		{
			EXPECT_EQ(cart[at], memory_read_byte_8le(z80, 0x8000 + at)) << at;
			EXPECT_EQ(md_peek(m, bank + at), memory_read_byte_8le(z80, 0x8000 + at)) << at;
		}
	}
	megadriv_console.z80bus.z80_bank_addr = 0xa00000;
	EXPECT_EQ(0, memory_read_byte_8le(z80, 0x8000)) << "other banks are not served";
}

TEST(Megadriv32x, FrameBufferOverTheConsolePicture)
{
	std::vector<uint8_t> cart;
	const sys_setup how = md32x_setup(std::string(md32x_console_picture) + R"(
0:	cmp.w #0x1111,0xa15120
	bne.s 0b
0:	cmp.w #4,0xa15126            | whole frames with the 32X shown
	blo.s 0b
	md_pass
)",
	                                  &cart);
	ASSERT_FALSE(cart.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("test.32x", std::string(cart.begin(), cart.end())));
	for (const auto &rom : how.roms)
		ASSERT_TRUE(dir.write("32x/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "32x -rompath . -cart test.32x -status ffff00 -png final.png"));

	// Left half: the 32X's red, in front; right half: its black without
	// priority, under the console's green row but over its backdrop.
	const sys_picture want = sys_computed_picture(320, 224, [](int x, int y) -> uint32_t {
		if (x < 160)
			return 0xf80000;
		return y < 8 ? 0x00e000 : 0x000000;
	});
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/final.png"), want), "");
}

} // anonymous namespace
