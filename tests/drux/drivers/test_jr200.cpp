// test_jr200.cpp - the JR-200 on a ROM of ours (crasm, 6800): the I/O
// registers, the keyboard codes, the 20 Hz interrupt, and the last frame
// against the picture computed from video RAM, character ROM and border.
#include "systest.h"

#include "emu/driver.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Boots a small 6800 program on the emulated machine and compares registers, key codes, counters
// and pixels with values worked out here. The program stores 0x80 in STATUS before it fills the
// screen and clears it after enabling interrupts, then bumps MAIN_COUNT in its loop and IRQ_COUNT
// in its handler. Tests therefore run some frames first, and those that depend on the finished
// set-up assert that STATUS is 0. The character ROM function feeds both the machine and the
// expected picture.
const offs_t STATUS = 0x0100, MAIN_COUNT = 0x0110, IRQ_COUNT = 0x0111;

// Characters 0-255 and colour codes 0-63 in turn over the screen, two block
// cells at the top left, the border red; then it counts the interrupts.
const char jr200_program[] = R"(start	lds #$3fff
	ldaa #$de
	staa $0101
	ldaa #$b0
	staa $0102
	ldaa #$61
	staa $0103
	clr $0104
	ldaa #$80
	staa $0100
	ldx #$c100
	clrb
p1	stab 0,x
	incb
	inx
	cpx #$c400
	bne p1
	ldx #$c500
	clrb
p2	tba
	anda #$3f
	staa 0,x
	incb
	inx
	cpx #$c800
	bne p2
	ldaa #$3f
	staa $c100
	ldaa #$87
	staa $c500
	ldaa #$2a
	staa $c101
	ldaa #$8c
	staa $c501
	ldaa #$02
	staa $ca00
	cli
	clr $0100
loop	inc $0110
	bra loop
irq	inc $0111
	rti
	* = $fff8
	dw irq, start, start, start
)";

// 256 characters of eight rows each. The formula varies from row to row and from character to
// character, so a wrong row or character index shows up in the picture: byte 0 is 0x5a, byte 8 is
// 296 + 11 + 90 = 397, cut to 0x8d.
std::vector<uint8_t> char_rom()
{
	std::vector<uint8_t> rom(0x800);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t(i * 37 + (i >> 3) * 11 + 0x5a);
	return rom;
}

// The program is assembled for 0xe000 so that its last four words land on the 6800 vectors at
// 0xfff8-0xffff: the interrupt handler first, the reset entry last.
sys_setup jr200_setup()
{
	sys_setup how;
	how.roms["jr200u.bin"] = sys_assemble(ASM_6800, jr200_program, 0xe000);
	how.roms["char.rom"] = char_rom();
	return how;
}

// Bits 0-2 of a colour as blue, red, green.
uint32_t colour(int bits) { return ((bits & 2) ? 0xff0000u : 0) | ((bits & 4) ? 0x00ff00u : 0) | ((bits & 1) ? 0xffu : 0); }

TEST(Jr200, Record)
{
	sys_expect_record("jr200", "0", GAME_NOT_WORKING | GAME_NO_SOUND,
	                  { "basic.rom", "jr200u.bin", "mn1544.bin", "char.rom", "cb641624", "37ca3080" });
}

TEST(Jr200, IoRegisters)
{
	sys_machine m("jr200", jr200_setup());
	m.run_frames(10);
	ASSERT_EQ(sys_peek(m, STATUS), 0);
	// A write of -1 means the register is only read. The reads are listed in order because reading
	// can change the register: 0x1C returns 0x40 once and 0x41 from then on.
	const struct { const char *what; offs_t reg; int write; std::vector<uint8_t> reads; } cases[] = {
		{ "7 toggles bit 0", 0x07, -1, { 0xe0, 0x60, 0xe0 } },
		{ "0x1C sets bit 0 after the read", 0x1c, 0x40, { 0x40, 0x41, 0x41 } },
		{ "0x10 with bits 0 and 6 clears", 0x10, 0x41, { 0x00, 0x00 } },
		{ "0x10 otherwise echoes", 0x10, 0x40, { 0x40, 0x40 } },
		{ "0x0A without bit 0", 0x0a, 0x0b, { 0x0a } },
		{ "3 is fixed", 0x03, 0x00, { 0x73 } },
		{ "0x0E is fixed", 0x0e, 0xff, { 0x00 } },
		{ "0x16 is fixed", 0x16, 0x00, { 0x4e } },
		{ "others echo", 0x05, 0x99, { 0x99 } },
		{ "mirror-free: 0x1F echoes", 0x1f, 0x5a, { 0x5a } },
	};
	for (const auto &c : cases)
	{
		// Zero is a real value to write, as for register 3, so only negative numbers skip the
		// poke.
		if (c.write >= 0)
			sys_poke(m, 0xc800 + c.reg, uint8_t(c.write));
		// Each peek counts as a register access, so an extra one here would shift the alternating
		// sequence of register 7.
		for (size_t i = 0; i < c.reads.size(); i++)
			EXPECT_EQ(sys_peek(m, 0xc800 + c.reg), c.reads[i]) << c.what << ", read " << i + 1;
	}
}

// With two character keys down the later one in the scan wins, whatever order they were pressed
// in: 1 with A gives 0x61, slash with SPACE gives 0x20.
TEST(Jr200, KeyboardGivesTheLastKeyInScanOrder)
{
	const struct { const char *what; std::vector<input_item_id> keys; uint8_t code; } cases[] = {
		{ "none", {}, 0x00 },
		{ "A", { ITEM_ID_A }, 0x61 },
		{ "A and LEFT SHIFT", { ITEM_ID_A, ITEM_ID_LSHIFT }, 0x41 },
		{ "A and LEFT CTRL", { ITEM_ID_A, ITEM_ID_LCONTROL }, 0x61 },
		{ "1 and A", { ITEM_ID_1, ITEM_ID_A }, 0x61 },
		{ "2 and RIGHT SHIFT", { ITEM_ID_2, ITEM_ID_RSHIFT }, 0x40 },
		{ "slash and SPACE", { ITEM_ID_SLASH, ITEM_ID_SPACE }, 0x20 },
		{ "Keypad 7", { ITEM_ID_7_PAD }, 0x37 },
		{ "RETURN", { ITEM_ID_ENTER }, 0x0d },
	};
	for (const auto &c : cases)
	{
		// A new machine for each case keeps keys held in one case out of the next.
		sys_machine m("jr200", jr200_setup());
		for (input_item_id key : c.keys)
			m.press(key);
		m.run_frames(2);
		EXPECT_EQ(sys_peek(m, 0xc801), c.code) << c.what;
	}
}

TEST(Jr200, LockSwitchesToTheShiftedTable)
{
	sys_machine m("jr200", jr200_setup());
	m.press(ITEM_ID_CAPSLOCK);
	m.run_frames(2);
	// The lock key is released before Q goes down, so 0x51 (Q) rather than 0x71 (q) shows that the
	// lock outlasts its key press.
	m.press(ITEM_ID_CAPSLOCK, false);
	m.press(ITEM_ID_Q);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0xc801), 0x51);
}

TEST(Jr200, InterruptComesTwentyTimesASecond)
{
	sys_machine m("jr200", jr200_setup());
	// The first second takes in the start-up, when interrupts are still masked; only the second
	// one is measured. The counter is a single byte, but two seconds stay far below its wrap at
	// 256.
	m.run_seconds(1);
	const int first = sys_peek(m, IRQ_COUNT);
	m.run_seconds(1);
	EXPECT_EQ(sys_peek(m, IRQ_COUNT) - first, 20);
	EXPECT_NE(sys_peek(m, MAIN_COUNT), 0) << "the program runs between interrupts";
}

TEST(Jr200, LastFrameShowsTheCellsAndTheBorder)
{
	sys_machine m("jr200", jr200_setup());
	m.run_frames(10);
	ASSERT_EQ(sys_peek(m, STATUS), 0);
	const std::vector<uint8_t> font = char_rom();
	const uint8_t border = sys_peek(m, 0xca00);
	// The cells are read back from video RAM, so the expected picture follows what the program
	// stored; the fixed pixel checks further down do not depend on that.
	std::vector<uint8_t> chars = sys_program_bytes(m, 0xc100, 0xc3ff), attrs = sys_program_bytes(m, 0xc500, 0xc7ff);
	// 32 x 24 cells of 8 pixels make 256 x 192, and 16 pixels of border on each side give 288 x
	// 224.
	const sys_picture want = sys_computed_picture(288, 224, [&](int x, int y) {
		if (x < 16 || x >= 272 || y < 16 || y >= 208)
			return colour(border & 7);
		const int cell = (y - 16) / 8 * 32 + (x - 16) / 8, cx = (x - 16) % 8, cy = (y - 16) % 8;
		const uint8_t ch = chars[size_t(cell)], at = attrs[size_t(cell)];
		// Block cell of four 4 x 4 quarters: the character byte colours the top pair, the
		// attribute the bottom pair, bits 0-2 on the left and 3-5 on the right. The colour
		// function ignores higher bits, so 0x87 >> 3 = 0x10 gives black.
		if (at & 0x80)
			return colour(cy < 4 ? (cx < 4 ? ch : ch >> 3) : (cx < 4 ? at : at >> 3));
		// Bit 7 is the leftmost pixel. Set pixels take attribute bits 0-2, clear ones bits 3-5.
		const bool set = (font[size_t(ch) * 8 + size_t(cy)] >> (7 - cx)) & 1;
		return colour(set ? at : at >> 3);
	});
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(frame, want), "");
	ASSERT_EQ(frame.width, 288);
	// attribute 0x87 with character 0x3F: white, white / white, black
	EXPECT_EQ(frame.at(17, 17) & 0xffffff, 0xffffffu);
	EXPECT_EQ(frame.at(21, 17) & 0xffffff, 0xffffffu);
	EXPECT_EQ(frame.at(17, 21) & 0xffffff, 0xffffffu);
	EXPECT_EQ(frame.at(21, 21) & 0xffffff, 0x000000u);
	// 0x2A with 0x8C: red, cyan / green, blue
	EXPECT_EQ(frame.at(25, 17) & 0xffffff, 0xff0000u);
	EXPECT_EQ(frame.at(29, 17) & 0xffffff, 0x00ffffu);
	EXPECT_EQ(frame.at(25, 21) & 0xffffff, 0x00ff00u);
	EXPECT_EQ(frame.at(29, 21) & 0xffffff, 0x0000ffu);
	EXPECT_EQ(frame.at(0, 0) & 0xffffff, 0xff0000u) << "border 0x02 is red";
}

TEST(Jr200, BorderBytesAboveTheColourBitsStayInThePalette)
{
	for (uint8_t border : { 0x42, 0xfa, 0x07 })
	{
		sys_machine m("jr200", jr200_setup());
		m.run_frames(10);
		// Poked only after the set-up, because the program itself stores 0x02 here. 0x42 and 0xfa
		// both reduce to 2, red, and 0x07 is white.
		sys_poke(m, 0xca00, border);
		m.run_frames(2);
		EXPECT_EQ(sys_frame(m).at(5, 5) & 0xffffff, colour(border & 7)) << int(border);
	}
}

} // namespace
