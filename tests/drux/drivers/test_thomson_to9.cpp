// The TO9's bank decisions: the ROM window at 0000-3FFF from the MC6846 port
// and the software bank, the RAM page at A000-DFFF from the system PIA's
// port B direction and the MC6846 port.
#include "drux/machine/thomson_to9.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(To9Banks, RomWindow)
{
	struct Case
	{
		uint8_t port, soft, cart, nb;
		int entry;
	};
	const Case cases[] = {
		{ 0x00, 3, 0, 0, 7 },    // BASIC bank 3 (a write to 0x0003)
		{ 0x00, 0, 0, 0, 4 },
		{ 0x10, 3, 0, 0, 9 },    // first software pair
		{ 0x20, 3, 0, 0, 11 },   // second software pair
		{ 0x20, 2, 0, 0, 10 },
		{ 0x30, 3, 0, 0, 0 },    // cartridge mode without a cartridge
		{ 0x30, 0, 3, 2, 1 },    // cartridge bank modulo its banks
		{ 0x30, 0, 3, 4, 3 },
		{ 0xcf, 1, 0, 0, 5 },    // other port bits do not matter
	};
	for (const Case &c : cases)
		EXPECT_EQ(to9_rom_entry(c.port, c.soft, c.cart, c.nb), c.entry)
		    << "port " << int(c.port) << " soft " << int(c.soft);
}

TEST(To9Banks, RamPage)
{
	struct Case
	{
		uint8_t mask, port;
		int page;
	};
	const Case cases[] = {
		{ 0xf0, 0x00, 0 }, { 0xe8, 0x00, 1 }, { 0x18, 0x00, 2 }, { 0x98, 0x00, 3 },
		{ 0x58, 0x00, 4 }, { 0xd8, 0x00, 5 },
		{ 0xf8, 0x00, 6 }, { 0xf8, 0x04, 7 }, { 0xf8, 0x40, 8 },
		{ 0xf8, 0x44, 9 },                     // direction 0x07 with port bits 6 and 2
		{ 0xf0, 0x44, 0 },                     // the port only matters for 0xF8
		{ 0x00, 0x44, TO9_PAGE_KEEP },         // direction 0xFF
		{ 0x80, 0x00, TO9_PAGE_UNKNOWN },
		{ 0x08, 0x00, TO9_PAGE_UNKNOWN },
	};
	for (const Case &c : cases)
		EXPECT_EQ(to9_ram_page(c.mask, c.port), c.page) << "mask " << int(c.mask) << " port " << int(c.port);
}

} // namespace
