// The MO6 and MO5 NR decisions: the cartridge window at B000-EFFF from the
// gate-array, MO5 extension and cartridge registers, and the keyboard scan.
#include "drux/machine/thomson_mo6.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(Mo6Banks, CartridgeWindow)
{
	struct Case
	{
		const char *what;
		uint8_t porta, sys1, cart, mo5, sys2, bank, nb;
		int entry, write, vpage;
		bool cart_read;
	};
	const Case cases[] = {
		{ "reset, no cartridge", 0x00, 0, 0, 0, 0, 0, 0, 0, MO6_WRITE_CART, -1, false },
		{ "reset, cartridge", 0x00, 0, 0, 0, 0, 3, 2, 1, MO6_WRITE_CART, -1, true },
		{ "BASIC 1", 0x00, 0, 0, 0, 0x20, 0, 0, 4, MO6_WRITE_NONE, -1, false },
		{ "BASIC 1, bit 5", 0x20, 0, 0, 0, 0x20, 0, 0, 5, MO6_WRITE_NONE, -1, false },
		{ "BASIC 128", 0x00, 0, 0, 0, 0x30, 0, 0, 6, MO6_WRITE_NONE, -1, false },
		{ "page 2 by vcart", 0x00, 0x40, 0x62, 0, 0, 0, 0, 10, MO6_WRITE_VCART, 2, false },
		{ "page 7 direct", 0x00, 0x40, 0x67, 0, 0, 0, 0, 15, MO6_WRITE_RAM, 7, false },
		{ "page 3 read-only", 0x00, 0x40, 0x23, 0, 0, 0, 0, 11, MO6_WRITE_NONE, 3, false },
		{ "MO5 extension page 4", 0x00, 0, 0, 0x0c, 0, 0, 0, 12, MO6_WRITE_RAM, 4, false },
		{ "MO5 extension read-only", 0x00, 0, 0, 0x05, 0, 0, 0, 13, MO6_WRITE_NONE, 5, false },
		{ "MO5 extension, 4-bank cartridge", 0x00, 0, 0, 0x0e, 0, 0, 4, 2, MO6_WRITE_NONE, -1, false },
		{ "MO5 register ignored with sys1 bit 6", 0x00, 0x40, 0, 0x0c, 0x20, 0, 0, 4, MO6_WRITE_NONE, -1, false },
	};
	for (const Case &c : cases)
	{
		const mo6_cart_window w = mo6_cart_decision(c.porta, c.sys1, c.cart, c.mo5, c.sys2, c.bank, c.nb);
		EXPECT_EQ(w.entry, c.entry) << c.what;
		EXPECT_EQ(w.write, c.write) << c.what;
		EXPECT_EQ(w.cart_vpage, c.vpage) << c.what;
		EXPECT_EQ(w.cart_read, c.cart_read) << c.what;
		EXPECT_EQ(w.monitor, (c.porta >> 5) & 1) << c.what;
	}
}

TEST(Mo6Keyboard, RowSelection)
{
	// row i has only bit i set: the scan reports which row it read
	uint8_t rows[9];
	for (int i = 0; i < 8; i++)
		rows[i] = uint8_t(1 << i);
	rows[8] = 0x01;
	for (int r = 0; r < 8; r++)
		for (int bit = 0; bit < 8; bit++)
		{
			const uint8_t v = uint8_t((bit << 4) | (r << 1));
			const uint8_t hit = bit == r ? 0x80 : 0;
			EXPECT_EQ(mo6_kbd_scan(0x08, v, rows), hit) << r << " " << bit;
			EXPECT_EQ(mo5nr_kbd_scan(v, rows), hit) << r << " " << bit;
			// port A bit 3 = 0 reads "keyboard_8" whatever the row field
			EXPECT_EQ(mo6_kbd_scan(0x00, v, rows), bit == 0 ? 0x80 : 0) << r << " " << bit;
		}
}

} // namespace
