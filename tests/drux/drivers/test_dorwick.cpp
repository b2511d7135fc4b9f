// test_dorwick.cpp - the AMU 880 on a monitor of ours (pasmo) with an
// encoder ROM and a font the test writes: the encoder addresses that keys,
// modifiers and the port make, the text screen with its inverted cells,
// and both monitor versions.
#include "gdr1rom.h"
#include "inputfields.h"
#include "systest.h"

#include "emu/input.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

sys_setup amu880_setup(const char *bios = "v21")
{
	sys_setup how;
	const std::vector<uint8_t> monitor = sys_assemble(ASM_Z80, gdr1rom::amu880_source(), 0xf000);
	how.roms[std::string(bios) == "v30" ? "mon30.bin" : "mon21.bin"] = monitor;
	how.roms["keyboard.bin"] = gdr1rom::amu880_keyboard_rom();
	how.roms["hemcfont.bin"] = gdr1rom::amu880_chargen();
	how.options.push_back({ "bios", bios });
	return how;
}

uint8_t peek(sys_machine &m, offs_t address) { return memory_read_byte_8le(m.program(), address); }

// The values a port was seen to read.
std::set<uint8_t> seen(sys_machine &m, offs_t table)
{
	std::set<uint8_t> values;
	for (unsigned v = 0; v < 256; v++)
		if (peek(m, table + v) == 1)
			values.insert(uint8_t(v));
	return values;
}

std::set<uint8_t> codes(std::initializer_list<unsigned> addresses)
{
	std::set<uint8_t> values;
	for (unsigned a : addresses)
		values.insert(gdr1rom::amu880_code(a));
	return values;
}

TEST(Amu880Keyboard, EncoderAddressFromLatchModifiersAndPort)
{
	struct row { const char *name; std::vector<input_item_id> keys; std::set<uint8_t> port08, port09; };
	const row rows[] = {
		// no key: 0x100 no key, 0xC0 no modifier, keylatch 0
		{ "no key", {}, codes({ 0x1c0 }), codes({ 0x3c0 }) },
		// row 0, column 1: keylatch 0x10 while row 0 is scanned, kept on the others
		{ "E", { ITEM_ID_E }, codes({ 0x1c0, 0x0d0, 0x1d0 }), codes({ 0x3c0, 0x2d0, 0x3d0 }) },
		// row 0, column 3: both column bits
		{ "/", { ITEM_ID_SLASH }, codes({ 0x1c0, 0x0f0, 0x1f0 }), codes({ 0x3c0, 0x2f0, 0x3f0 }) },
		// row 7, column 3
		{ "HOME", { ITEM_ID_HOME }, codes({ 0x1c0, 0x0f7, 0x1f7 }), codes({ 0x3c0, 0x2f7, 0x3f7 }) },
		{ "CTRL", { ITEM_ID_LCONTROL }, codes({ 0x140 }), codes({ 0x340 }) },
		{ "SHIFT", { ITEM_ID_LSHIFT }, codes({ 0x180 }), codes({ 0x380 }) },
		{ "SHIFT LOCK", { ITEM_ID_CAPSLOCK }, codes({ 0x180 }), codes({ 0x380 }) },
	};
	for (const row &t : rows)
	{
		SCOPED_TRACE(t.name);
		sys_machine m("amu880", amu880_setup());
		for (input_item_id key : t.keys)
			m.press(key);
		m.run_frames(15);
		EXPECT_EQ(seen(m, gdr1rom::AMU880_SEEN08), t.port08);
		EXPECT_EQ(seen(m, gdr1rom::AMU880_SEEN09), t.port09);
	}
}

// Only the keys the keyboard names carry a name (the arrows by their arrow
// characters); the menu names the others by what they type.
TEST(Amu880Keyboard, KeysAreNamedOnlyWhereTheKeyboardNamesThem)
{
	expect_key_names("amu880", { { { "Y1", 0x08 }, "CLR" },
	                             { { "Y2", 0x08 }, "\xe2\x86\x91" },
	                             { { "Y3", 0x08 }, "\xe2\x86\x90" },
	                             { { "Y4", 0x08 }, "\xe2\x86\x92" },
	                             { { "Y5", 0x08 }, "\xe2\x86\x93" },
	                             { { "Y6", 0x04 }, "RETURN" },
	                             { { "Y7", 0x08 }, "HOME" },
	                             { { "Y8", 0x08 }, "SPACE" },
	                             { { "Y13", 0x01 }, "ESC" },
	                             { { "SPECIAL", 0x01 }, "CTRL" },
	                             { { "SPECIAL", 0x02 }, "SHIFT" },
	                             { { "SPECIAL", 0x04 }, "SHIFT LOCK" } });
}

TEST(Amu880Video, TextWithInvertedCellsGapsIncluded)
{
	for (const char *bios : { "v21", "v30" })
	{
		SCOPED_TRACE(bios);
		sys_machine m("amu880", amu880_setup(bios));
		m.run_frames(15);
		const std::vector<uint8_t> font = gdr1rom::amu880_chargen();
		const sys_picture want = sys_computed_picture(384, 240, [&](int x, int y) -> uint32_t {
			const uint8_t code = peek(m, 0xe800 + unsigned((y / 10) * 64 + x / 6));
			const int ra = y % 10;
			int bit = code >> 7;
			if (ra < 8)
				bit ^= (font[((code & 0x7f) << 3) | ra] >> (7 - x % 6)) & 1;
			return bit ? 0xffffff : 0x000000;
		});
		EXPECT_EQ(peek(m, 0xe800 + 26), 0x82) << "the monitor did not fill the screen";
		EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	}
}

} // namespace
