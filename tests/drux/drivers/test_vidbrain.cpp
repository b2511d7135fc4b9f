// test_vidbrain.cpp - the VideoBrain on dasm-assembled cartridges of ours
// behind stand-in ROMs: the UV201 register file and its colour bands in the
// bitmap, the key latch and the row-31 enable, the sound flip-flops, the
// memory map's mirrors, the MASTER CONTROL key, save states and the
// cartridge's bounds.
#include "saveditem.h"
#include "softlisttest.h"
#include "systest.h"
#include "tempdir.h"
#include "vidbrainrom.h"

#include "drux/image.h"
#include "emu/driver.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string as_string(const std::vector<uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

// The cartridge of the source; a failure of dasm fails the test.
std::vector<uint8_t> cart_of(const std::string &source)
{
	std::string error;
	const std::vector<uint8_t> cart = vidbrain_cart(source, &error);
	if (cart.empty())
		ADD_FAILURE() << error;
	return cart;
}

sys_setup cart_setup(const std::vector<uint8_t> &cart)
{
	sys_setup how;
	how.roms = vidbrain_roms();
	how.media.push_back({ "cart", "cart.bin", as_string(cart) });
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8be(m.program(), a); }

// The display byte of row y, column b that the program writes.
uint8_t display_byte(int y, int b) { return (y == 0 && b == 0) ? 0xa5 : uint8_t((16 * y + b + 1) * 0x25); }

// Band foregrounds 1-7, background 4 and the row-31 enable; the UV201 and
// ROM reads to 0C04-0C09; 784 display bytes; the sound flip-flops clocked
// with key latch 2 and then, without a rising edge, with latch 1; then a
// loop reading the keyboard with latch 5 (0C0A) and latch 0 (0C0B).
std::string probe_source()
{
	return vidbrain_status_start() + R"(
	dci $0810
	li $20
	st
	li $40
	st
	li $60
	st
	li $80
	st
	li $a0
	st
	li $c0
	st
	li $e0
	st
	dci $08f5
	li $04
	st
	dci $08f7
	li $10
	st
	dci $08f5
	lm
	lr 3,a
	dci $08fa
	lm
	lr 4,a
	dci $6001
	lm
	lr 5,a
	dci $4000
	lm
	lr 6,a
	dci $1000
	lm
	lr 7,a
	dci $0c04
	lr a,3
	st
	lr a,4
	st
	lr a,5
	st
	lr a,6
	st
	lr a,7
	st
	clr
	lr 2,a
)" + vidbrain_display_fill() + R"(
	dci $0c2f
	li $a5
	st
	li $02
	outs 0
	li $80
	outs 1
	li $01
	outs 0
	li $80
	outs 1
)" + vidbrain_status_pass() +
	       R"(
keys:
	dci $0c0a
	li $05
	outs 0
	ins 1
	st
	clr
	outs 0
	ins 1
	st
	br keys
)";
}

TEST(VidbrainRecord, FlagsAndListxml)
{
	sys_expect_record("vidbrain", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "VideoBrain FamilyComputer", "VideoBrain Computer Company", "1977", "uvres 1n.d67",
	                    "resn2.e5", "vidbrain_cart" });
}

TEST(VidbrainProgram, RegistersMirrorsKeysAndSound)
{
	const std::vector<uint8_t> cart = cart_of(probe_source());
	ASSERT_FALSE(cart.empty());
	sys_machine m("vidbrain", cart_setup(cart));
	m.press(ITEM_ID_Y);   // IO02 bit 0
	m.press(ITEM_ID_O);   // IO00 bit 1
	m.press(ITEM_ID_Z);   // UV201-31 bit 1
	ASSERT_TRUE(sys_run_to_status(m, VIDBRAIN_STATUS));
	m.run_frames(2);
	EXPECT_EQ(peek(m, 0x0c04), 0x00);   // 0xF5 does not read back
	EXPECT_EQ(peek(m, 0x0c05), 0xff);   // 0xFA
	EXPECT_EQ(peek(m, 0x0c06), 0x01 ^ 0x5a);   // the second ROM at its mirror 0x6001
	EXPECT_EQ(peek(m, 0x0c07), 0x29);   // the first ROM at its mirror 0x4000
	EXPECT_EQ(peek(m, 0x0c08), cart[0]);
	// latch 5: rows IO00 and IO02 together, and row 31 with its enable
	EXPECT_EQ(peek(m, 0x0c0a), 0x03);
	EXPECT_EQ(peek(m, 0x0c0b), 0x02);
	// one rising edge: the flip-flops hold latch 2's bits
	EXPECT_EQ(sys_saved_bytes(m, "state->sound_q"), std::vector<uint8_t>({ 0, 0, 0, 0, 1, 0, 0, 0 }));
	EXPECT_EQ(sys_saved_value(m, "state->sound_clk"), 1);
	EXPECT_EQ(sys_saved_value(m, "state->joy_enable"), 1);
	// the work RAM mirror at 0xEC00
	EXPECT_EQ(peek(m, 0xec2f), 0xa5);
	EXPECT_NE(m.log().find("VLSI f5 = 04"), std::string::npos);
}

TEST(VidbrainVideo, BitmapOfOurProgram)
{
	sys_machine m("vidbrain", cart_setup(cart_of(probe_source())));
	ASSERT_TRUE(sys_run_to_status(m, VIDBRAIN_STATUS));
	m.run_frames(1);
	static const uint32_t palette[16] = { 0x000000, 0xff0000, 0x00ff00, 0xffff00, 0x0000ff, 0xff00ff,
		                                  0x00ffff, 0xffffff, 0x000000, 0x800000, 0x008000, 0x808000,
		                                  0x000080, 0x800080, 0x008080, 0x808080 };
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(frame, sys_computed_picture(128, 49, [](int x, int y) {
		          const bool set = display_byte(y, x / 8) & (0x80 >> (x & 7));
		          return palette[set ? y / 7 + 1 : 4];
	          })),
	          "");
	// 0xA5 at row 0, column 0: F,B,F,B,B,F,B,F
	const bool fg[8] = { true, false, true, false, false, true, false, true };
	for (int x = 0; x < 8; x++)
		EXPECT_EQ(frame.at(x, 0), 0xff000000u | (fg[x] ? palette[1] : palette[4])) << x;
	// background values past the palette show their low four bits
	memory_write_byte_8be(m.program(), 0x08f5, 0x13);
	m.run_frames(1);
	EXPECT_EQ(sys_frame(m).at(1, 0), 0xff000000u | palette[3]);
}

TEST(VidbrainMachine, MasterControlHoldsTheCpuWhileDown)
{
	// a counter at 0C10 that only runs while the CPU does
	sys_machine m("vidbrain", cart_setup(cart_of(vidbrain_status_start() + vidbrain_status_pass() + R"(
	clr
	lr 0,a
count:
	dci $0c10
	lr a,0
	inc
	lr 0,a
	st
	br count
)")));
	m.run_frames(2);
	m.press(ITEM_ID_F5);
	m.run_frames(2);
	const uint8_t held = peek(m, 0x0c10);
	m.run_frames(2);
	EXPECT_EQ(peek(m, 0x0c10), held);
	m.press(ITEM_ID_F5, false);
	m.run_frames(2);
	EXPECT_NE(peek(m, 0x0c10), held);
}

TEST(VidbrainState, SavedItemsComeBackAfterLoad)
{
	sys_machine m("vidbrain", cart_setup(cart_of(probe_source())));
	ASSERT_TRUE(sys_run_to_status(m, VIDBRAIN_STATUS));
	address_space *io = sys_io(m);
	memory_write_byte_8be(io, 0, 0x02);
	memory_write_byte_8be(io, 1, 0x80);   // a rising edge with latch 2
	memory_write_byte_8be(m.program(), 0x08f5, 0x06);
	const char *const names[] = { "state->keylatch", "state->joy_enable", "state->uv201_31", "state->bg_color",
		                          "state->sound_clk", "state->sound_q" };
	ASSERT_TRUE(save_state(m, "vidbrain.sta"));
	std::vector<std::vector<uint8_t>> saved;
	for (const char *name : names)
		saved.push_back(sys_saved_bytes(m, name));
	// change every item, run, load
	memory_write_byte_8be(io, 1, 0x00);
	memory_write_byte_8be(io, 0, 0x01);
	memory_write_byte_8be(io, 1, 0x80);
	memory_write_byte_8be(io, 1, 0x00);
	memory_write_byte_8be(m.program(), 0x08f5, 0x02);
	memory_write_byte_8be(m.program(), 0x08f7, 0x00);
	m.run_frames(100);
	ASSERT_TRUE(load_state(m, "vidbrain.sta"));
	for (size_t i = 0; i < saved.size(); i++)
	{
		SCOPED_TRACE(names[i]);
		ASSERT_FALSE(saved[i].empty());
		EXPECT_EQ(sys_saved_bytes(m, names[i]), saved[i]);
	}
	expect_state_round_trip(m, 10, [&]() { return sys_program_bytes(m, 0x0c00, 0x0fff); });
}

TEST(VidbrainCartridge, Sizes)
{
	std::vector<uint8_t> full(0x2000, 0x2b);
	{
		// the whole room; the second ROM behind it is the cartridge's then
		sys_machine m("vidbrain", cart_setup(full));
		EXPECT_EQ(peek(m, 0x1fff), 0x2b);
		m.run_frames(1);
	}
	for (const size_t size : { size_t(17) })
	{
		SCOPED_TRACE(size);
		sys_machine m("vidbrain", cart_setup(std::vector<uint8_t>(size, 0x2b)));
		EXPECT_EQ(peek(m, 0x1000), 0x2b);
		EXPECT_EQ(peek(m, 0x1011), 0x00);
		EXPECT_EQ(peek(m, 0x2001), 0x01 ^ 0x5a);
		m.run_frames(1);
	}
	full.push_back(0);
	EXPECT_ANY_THROW(sys_machine("vidbrain", cart_setup(full)));
	EXPECT_ANY_THROW(sys_machine("vidbrain", cart_setup(std::vector<uint8_t>(5, 0x2b)))) << "shorter than any cartridge";
	{
		// longer than the region's room behind 0x1000: load result 1, a
		// logged line, and the cartridge already there kept
		sys_machine m("vidbrain", cart_setup({ 0x11, 0x22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
		m.scratch().write("big.bin", as_string(full));
		m.clear_log();
		EXPECT_EQ(image_load_existing(machine_find_device(m, "cart"), m.path("big.bin").c_str()), 1);
		EXPECT_NE(m.log().find("vidbrain: cartridge not loaded"), std::string::npos) << m.log();
		EXPECT_EQ(peek(m, 0x1001), 0x22);
		EXPECT_EQ(peek(m, 0x2000), 0x5a);
	}
	temp_dir dir;
	dir.write("big.bin", as_string(full));
	dir.write("empty.bin", "");
	sys_write_rom_set(dir, "vidbrain", vidbrain_roms());
	int status = 0;
	const std::string out =
		sys_drux(dir.path(), "vidbrain -rompath . -cart big.bin -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0);
	EXPECT_NE(out.find("Unsupported cartridge size"), std::string::npos) << out;
	// an empty cartridge is refused; with none at all the console starts
	const std::string empty =
	    sys_drux(dir.path(), "vidbrain -rompath . -cart empty.bin -video none -nosound -seconds_to_run 1", &status);
	EXPECT_EQ(WEXITSTATUS(status), 4) << empty;
	EXPECT_NE(empty.find("load (empty.bin) failed: The file is empty"), std::string::npos) << empty;
	EXPECT_EQ(0, (sys_drux(dir.path(), "vidbrain -rompath . -video none -nosound -seconds_to_run 1", &status), status));
	dir.write("ours.bin", as_string(cart_of(probe_source())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "vidbrain -rompath . -cart ours.bin -status c00"));
}

TEST(VidbrainCartridge, SoftwareListAreas)
{
	for (const size_t size : { size_t(0x2000), size_t(0x2001) })
	{
		SCOPED_TRACE(size);
		temp_dir dir;
		std::vector<uint8_t> area(size, 0x3c);
		sys_write_rom_set(dir, "vidbrain", vidbrain_roms());
		const sys_setup how = sys_software_list_setup(dir, "vidbrain", "vidbrain_cart", "cart", area);
		if (size == 0x2000)
		{
			sys_machine m("vidbrain", how);
			EXPECT_EQ(peek(m, 0x1000), 0x3c);
			EXPECT_EQ(peek(m, 0x1fff), 0x3c);
			continue;
		}
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("vidbrain", how), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("Unsupported cartridge size"), std::string::npos) << printed;
	}
}

} // namespace
