// The NANOS: the key matrix's codes through the keyboard PIO (plain, Shift
// and Ctrl, the rows' special cases, the last row winning, the key-mode
// read once), the boot ROM's bank, the 80 x 25 screen from a character ROM
// of ours, and cut or unknown floppy images.
#include "badfloppies.h"
#include "systest.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// Byte s of character c's pattern.
uint8_t glyph_byte(int c, int s) { return uint8_t(c ^ (s * 0x11)); }

sys_setup nanos_setup()
{
	sys_setup how;
	how.roms = { { "k7634_1.rom", sys_assemble(ASM_Z80, "org 0\ndi\nhalt\n") } };
	std::vector<uint8_t> chars(0x800);
	for (int c = 0; c < 256; c++)
		for (int s = 0; s < 8; s++)
			chars[size_t(c * 8 + s)] = glyph_byte(c, s);
	how.roms["zg_nanos.rom"] = chars;
	return how;
}

// The keyboard PIO: port A all inputs (bit mode), port B output with the
// key mode (bit 1) and the boot ROM (bit 7) as asked.
void keyboard_pio(sys_machine &m, uint8_t port_b)
{
	sys_out(m, 0x02, 0xcf);
	sys_out(m, 0x02, 0xff);
	sys_out(m, 0x03, 0x0f);
	sys_out(m, 0x01, port_b);
}

TEST(Nanos, KeysGiveTheirCodes)
{
	const struct
	{
		const char *                        name;
		std::initializer_list<input_item_id> keys;
		uint8_t                             code;
	} cases[] = {
		{ "A", { ITEM_ID_A }, 0x41 },
		{ "Shift A", { ITEM_ID_LSHIFT, ITEM_ID_A }, 0x61 },
		{ "Ctrl A", { ITEM_ID_LCONTROL, ITEM_ID_A }, 0x01 },
		{ "W", { ITEM_ID_W }, 0x57 },
		{ "DEL", { ITEM_ID_DEL }, 0x7f },
		{ "Shift DEL", { ITEM_ID_LSHIFT, ITEM_ID_DEL }, 0x5f },
		{ "Z", { ITEM_ID_Z }, 0x59 },
		{ "Shift Z", { ITEM_ID_LSHIFT, ITEM_ID_Z }, 0x79 },
		{ "Ctrl X", { ITEM_ID_LCONTROL, ITEM_ID_X }, 0x18 },
		{ "8", { ITEM_ID_8 }, 0x38 },
		{ "Shift 8", { ITEM_ID_LSHIFT, ITEM_ID_8 }, 0x28 },
		{ ",", { ITEM_ID_COMMA }, 0x2c },
		{ "Shift ,", { ITEM_ID_LSHIFT, ITEM_ID_COMMA }, 0x3c },
		{ "Shift 3", { ITEM_ID_LSHIFT, ITEM_ID_3 }, 0x23 },
		{ "0 and Space", { ITEM_ID_0, ITEM_ID_SPACE }, 0x20 },
		{ "A and 1", { ITEM_ID_A, ITEM_ID_1 }, 0x41 },
		{ "Enter", { ITEM_ID_ENTER }, 0x0a },
		{ "LF", { ITEM_ID_PGDN }, 0x0d },
		{ "left", { ITEM_ID_LEFT }, 0x11 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		sys_machine m("nanos", nanos_setup());
		keyboard_pio(m, 0x80);
		for (input_item_id k : c.keys)
			m.press(k);
		m.run_frames(2);
		EXPECT_EQ(sys_in(m, 0x00), 0xff) << "a key is down";
		for (input_item_id k : c.keys)
			m.press(k, false);
		m.run_frames(2);
		EXPECT_EQ(sys_in(m, 0x00), 0xf7) << "no key is down";
		// key mode: the last code once, then 0
		sys_out(m, 0x01, 0x82);
		EXPECT_EQ(sys_in(m, 0x00), c.code);
		EXPECT_EQ(sys_in(m, 0x00), 0x00);
	}
}

// Ctrl with Shift gives row 5 no code: the earlier row's stays.
TEST(Nanos, CtrlShiftOnRowFiveKeepsTheEarlierCode)
{
	sys_machine m("nanos", nanos_setup());
	keyboard_pio(m, 0x82);
	for (input_item_id k : { ITEM_ID_LCONTROL, ITEM_ID_LSHIFT, ITEM_ID_B, ITEM_ID_Y })
		m.press(k);
	m.run_frames(1);
	EXPECT_EQ(sys_in(m, 0x00), 0x02) << "Ctrl B";
}

TEST(Nanos, PortBBitSevenMapsTheBootRom)
{
	sys_machine m("nanos", nanos_setup());
	const uint8_t rom0 = sys_peek(m, 0x0000);
	EXPECT_EQ(rom0, 0xf3) << "DI, our ROM's first byte";
	sys_poke(m, 0x0000, 0x5a);   // writes reach the RAM beneath
	EXPECT_EQ(sys_peek(m, 0x0000), rom0);
	keyboard_pio(m, 0x00);
	EXPECT_EQ(sys_peek(m, 0x0000), 0x5a);
	sys_out(m, 0x01, 0x80);
	EXPECT_EQ(sys_peek(m, 0x0000), rom0);
}

TEST(Nanos, ScreenShowsTheTextAtF800)
{
	sys_machine m("nanos", nanos_setup());
	const auto code_at = [](int row, int column) { return uint8_t(row * 7 + column * 3); };
	for (int r = 0; r < 25; r++)
		for (int c = 0; c < 80; c++)
			sys_poke(m, offs_t(0xf800 + 80 * r + c), code_at(r, c));
	m.run_frames(2);
	const sys_picture want = sys_computed_picture(640, 250, [&](int x, int y) {
		const int line = y % 10;
		const uint8_t d = line < 8 ? glyph_byte(code_at(y / 10, x / 8), line) : 0;
		return ((d >> (7 - x % 8)) & 1) ? 0xffffffu : 0u;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

// Cut or unknown images: the uPD765 reads what a cut DSK or D88 holds; the
// rest are refused.
TEST(Nanos, ShortAndUnknownFloppyImages)
{
	expect_upd765_bad_floppies("nanos", nanos_setup(), 0x94, 0x95);
}

} // namespace
