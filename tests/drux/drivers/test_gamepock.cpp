// test_gamepock.cpp - the Game Pocket Computer on a boot ROM of ours (an
// idle loop): the LCD controllers' data, commands, column wrap, start pages
// and strobe through the CPU's ports, the white screen after reset, the
// input rows and the cartridge's bounds.
#include "handcode.h"
#include "systest.h"
#include "tempdir.h"

#include "emu/cpu/upd7810/upd7810.h"
#include "emu/cpu/upd7810/upd7810dasm.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

const std::vector<hand_line> boot = {
	{ 0x0000, { 0x00 }, "NOP" },
	{ 0x0001, { 0xfe }, "JR $0000" },
};

const uint32_t BLACK = 0x000000, WHITE = 0xffffff;

sys_setup setup(const std::vector<uint8_t> &cart = {})
{
	sys_setup how;
	how.roms = { { "egpcboot.bin", hand_image(boot, 0x1000, 0, 0xff) } };
	if (!cart.empty())
		how.media.push_back({ "cart", "cart.bin", std::string(cart.begin(), cart.end()) });
	return how;
}

struct lcd_bus
{
	sys_machine &m;
	address_space *io() { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
	void pa(uint8_t v) { memory_write_byte_8le(io(), UPD7810_PORTA, v); }
	uint8_t pc() { return memory_read_byte_8le(io(), UPD7810_PORTC); }
	// sel: bit 0-2 the controllers
	void send(int sel, bool data, uint8_t byte)
	{
		memory_write_byte_8le(io(), UPD7810_PORTB, byte);
		pa(0);
		pa(uint8_t(sel << 3 | (data ? 0x04 : 0) | 0x02));
	}
	void cmd(int sel, uint8_t byte) { send(sel, false, byte); }
	void data(int sel, uint8_t byte) { send(sel, true, byte); }
};

uint32_t pixel(const sys_picture &f, int x, int y) { return f.at(x, y) & 0xffffff; }

TEST(GamepockProgram, EncodingsMatchTheDisassembler) { hand_check(boot, upd78c05_dasm); }

// Addresses the map leaves unmapped, and its no-op range, read all ones.
TEST(GamepockMap, UnmappedReadsGiveAllOnes)
{
	sys_machine m("gamepock", setup());
	address_space *program = device_get_space(m.cpu(), ADDRESS_SPACE_PROGRAM);
	for (offs_t a : { 0x1000u, 0x3fffu, 0xd000u, 0xe123u, 0xff7fu })
		EXPECT_EQ(memory_read_byte_8le(program, a), 0xff) << std::hex << a;
}

TEST(GamepockLcd, WhiteAfterResetAndControllerZeroMirrored)
{
	sys_machine m("gamepock", setup());
	m.run_frames(1);
	sys_picture f = sys_frame(m);
	ASSERT_EQ(f.width, 75);
	ASSERT_EQ(f.height, 64);
	int black = 0;
	for (int y = 0; y < 64; y++)
		for (int x = 0; x < 75; x++)
			black += pixel(f, x, y) == BLACK;
	EXPECT_EQ(black, 0);
	// A5h into column 0 of controller 0: x 49, rows 0, 2, 5 and 7
	lcd_bus bus{ m };
	bus.data(1, 0xa5);
	m.run_frames(1);
	f = sys_frame(m);
	black = 0;
	for (int y = 0; y < 64; y++)
		for (int x = 0; x < 75; x++)
			black += pixel(f, x, y) == BLACK;
	EXPECT_EQ(black, 4);
	for (int y : { 0, 2, 5, 7 })
		EXPECT_EQ(pixel(f, 49, y), BLACK) << y;
	// controller 2's second half goes under its first
	bus.cmd(4, 0x19);   // column 25
	bus.data(4, 0x01);
	bus.cmd(4, 0x18);   // column 24
	bus.data(4, 0x01);
	m.run_frames(1);
	f = sys_frame(m);
	EXPECT_EQ(pixel(f, 50, 32), BLACK);
	EXPECT_EQ(pixel(f, 74, 0), BLACK);
}

TEST(GamepockLcd, ColumnsWrapInBothDirections)
{
	sys_machine m("gamepock", setup());
	m.run_frames(1);
	lcd_bus bus{ m };
	bus.cmd(1, 0x31);   // page 0, column 49
	bus.data(1, 0x01);
	bus.data(1, 0x02);  // wrapped to column 0
	bus.cmd(1, 0x3a);   // count down
	bus.cmd(1, 0x00);
	bus.data(1, 0x06);
	bus.data(1, 0x09);  // wrapped to column 49
	m.run_frames(1);
	const sys_picture f = sys_frame(m);
	for (int y : { 0, 3 })
		EXPECT_EQ(pixel(f, 0, y), BLACK) << y;
	for (int y : { 1, 2 })
		EXPECT_EQ(pixel(f, 49, y), BLACK) << y;
	EXPECT_EQ(pixel(f, 1, 0), WHITE);   // column 48 untouched
	EXPECT_EQ(pixel(f, 0, 8), WHITE);   // the page never changes
}

TEST(GamepockLcd, OneStrobeFeedsEverySelectedControllerOnce)
{
	sys_machine m("gamepock", setup());
	m.run_frames(1);
	lcd_bus bus{ m };
	bus.data(7, 0x80);   // column 0 of all three
	// bit 1 already high: no transfer
	memory_write_byte_8le(bus.io(), UPD7810_PORTB, 0x40);
	bus.pa(0x0e);
	bus.data(1, 0x20);
	m.run_frames(1);
	const sys_picture f = sys_frame(m);
	EXPECT_EQ(pixel(f, 49, 7), BLACK);
	EXPECT_EQ(pixel(f, 0, 39), BLACK);
	EXPECT_EQ(pixel(f, 50, 7), BLACK);
	EXPECT_EQ(pixel(f, 48, 5), BLACK);   // column 1, not 2
	EXPECT_EQ(pixel(f, 48, 6), WHITE);
	EXPECT_EQ(pixel(f, 47, 5), WHITE);
	EXPECT_EQ(pixel(f, 1, 37), WHITE);   // controller 1 took only the first
}

TEST(GamepockLcd, StartPagesAndAddressCommands)
{
	sys_machine m("gamepock", setup());
	m.run_frames(1);
	lcd_bus bus{ m };
	bus.data(1, 0xa5);   // page 0, column 0
	bus.cmd(1, 0x7e);    // start page 1
	bus.cmd(1, 0x40);    // page 1, column 0
	bus.data(1, 0x01);
	bus.cmd(1, 0x72);    // column 50: ignored
	bus.data(1, 0x02);   // page 1, column 1
	bus.cmd(1, 0x71);    // page 1, column 49
	bus.data(1, 0x04);
	m.run_frames(1);
	sys_picture f = sys_frame(m);
	EXPECT_EQ(pixel(f, 49, 0), BLACK);
	EXPECT_EQ(pixel(f, 48, 1), BLACK);
	EXPECT_EQ(pixel(f, 0, 2), BLACK);
	// page 0 now in rows 24-31
	EXPECT_EQ(pixel(f, 49, 24), BLACK);
	EXPECT_EQ(pixel(f, 49, 25), WHITE);
	EXPECT_EQ(pixel(f, 49, 31), BLACK);
	bus.cmd(1, 0x3e);    // back to page 0
	m.run_frames(1);
	f = sys_frame(m);
	EXPECT_EQ(pixel(f, 49, 0), BLACK);
	EXPECT_EQ(pixel(f, 49, 1), WHITE);
	EXPECT_EQ(pixel(f, 49, 8), BLACK);   // page 1 in rows 8-15
}

TEST(GamepockInput, PortAPicksTheRows)
{
	sys_machine m("gamepock", setup());
	m.press(ITEM_ID_LCONTROL);   // button 1: row IN0 bit 3
	m.press(ITEM_ID_LALT);       // button 2: row IN1 bit 3 too
	m.press(ITEM_ID_UP);         // row IN0 bit 0
	m.run_frames(1);
	lcd_bus bus{ m };
	const struct
	{
		uint8_t pa, pc;
	} rows[] = { { 0x00, 0xff }, { 0x80, 0xf6 }, { 0x40, 0xf7 }, { 0xc0, 0xf6 } };
	for (const auto &r : rows)
	{
		bus.pa(r.pa);
		EXPECT_EQ(bus.pc(), r.pc) << int(r.pa);
	}
}

// The CPU core calls its configured line routine with line 63 when TO
// changes; the speaker follows that line alone.
TEST(GamepockSound, SpeakerFollowsTheTimerOutput)
{
	sys_setup how = setup();
	how.record = true;
	sys_machine m("gamepock", how);
	const upd7810_interface *intf = static_cast<const upd7810_interface *>(m.cpu()->baseconfig->static_config);
	ASSERT_NE(intf, nullptr);
	ASSERT_NE(intf->line_callback, nullptr);
	const auto level_after = [&](int line, int level) {
		intf->line_callback(m.cpu(), line, level);
		m.run_frames(3);
		const std::vector<int16_t> s = sys_channel(m.samples(), 0);
		return s.empty() ? 0 : int(s.back());
	};
	EXPECT_GT(level_after(63, 1), 1000);
	EXPECT_LT(std::abs(level_after(63, 0)), 100);
	EXPECT_LT(std::abs(level_after(59, 1)), 100);   // TXD: not the speaker
}

TEST(GamepockCartridge, FillsTheWindowAndLargerIsRefused)
{
	std::vector<uint8_t> cart(0x8000);
	for (size_t i = 0; i < cart.size(); i++)
		cart[i] = uint8_t(i >> 8);
	{
		sys_machine m("gamepock", setup(cart));
		EXPECT_EQ(memory_read_byte_8le(m.program(), 0x4000), 0x00);
		EXPECT_EQ(memory_read_byte_8le(m.program(), 0xbfff), 0x7f);
	}
	cart.push_back(0);
	EXPECT_ANY_THROW(sys_machine("gamepock", setup(cart)));
	temp_dir dir;
	dir.write("big.bin", std::string(cart.begin(), cart.end()));
	dir.write("gamepock/egpcboot.bin", std::string(0x1000, '\xff'));
	int status = 0;
	const std::string out =
		sys_drux(dir.path(), "gamepock -rompath . -cart big.bin -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0);
	EXPECT_NE(out.find("Unsupported cartridge size"), std::string::npos) << out;
}

} // namespace
