// C64 cartridges: the CRT and raw loaders with the GAME/EXROM lines and the
// ROML/ROMH contents they leave, refused images, and the bank handlers.
#include "c64crt.h"
#include "mediatest.h"

#include "drux/devices/cartslot.h"
#include "drux/machine/c64cart.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/romload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Loads generated CRT and raw images into a two-slot test machine, then compares 8 KB windows of
// memory with the chip pattern each load or bank write should have copied there. The loaders and
// bank handlers work on globals: the chip records and their count, the cart type, the GAME and
// EXROM lines and the ROML and ROMH pointers. The fixture points those two into its own buffer, so
// results are read back without a C64 driver. State carries over from one step of a test to the
// next unless the fixture powers on again, so the order of loads and bank writes matters.
typedef std::vector<uint8_t> bytes;

// Both slots share the same handlers, so a test can load one cartridge on top of another. They are
// not mandatory because the fixture starts with nothing mounted.
MCONFIG_START(c64cart_config)
	MCONFIG_CARTSLOT_ADD("cart1")
	MCONFIG_CARTSLOT_EXTENSION_LIST("crt,80")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_START(c64_cart_start)
	MCONFIG_CARTSLOT_LOAD(c64_cart_load)
	MCONFIG_CARTSLOT_UNLOAD(c64_cart_unload)
	MCONFIG_CARTSLOT_ADD("cart2")
	MCONFIG_CARTSLOT_EXTENSION_LIST("crt,80")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_START(c64_cart_start)
	MCONFIG_CARTSLOT_LOAD(c64_cart_load)
	MCONFIG_CARTSLOT_UNLOAD(c64_cart_unload)
MCONFIG_END

ROM_START(c64cartsys)
	ROM_REGION(0x80000, "cart", ROMREGION_ERASE00)
ROM_END

const game_driver c64cartsys = { "src/drux/drivers/c64cartsys.c", "0", "c64cartsys", "C64 cartridge test", "2000",
	                             "Test", c64cart_config, nullptr, nullptr, rom_c64cartsys, nullptr, 0 };

// Each test gets a new machine, but the cartridge state is global and outlives it, so everything a
// test may have changed is put back by power_on.
class C64CartTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		machine.capture_log();
		// The region has to exist before power_on clears it, and the slots must be initialised
		// before they are asked whether they are mounted.
		romload_start(machine);
		image_init(machine);
		space.machine = machine;
		power_on();
	}
	// Runs while env and machine are still alive, since members are destroyed only after TearDown.
	void TearDown() override { image_unload_all(machine); }

	// Every slot empty, the region clear, the slots started, both lines 1.
	void power_on()
	{
		for (const char *slot : { "cart1", "cart2" })
			if (image_is_mounted(machine.device(slot)))
				image_unload(machine.device(slot));
		std::memset(c64_cart, 0, sizeof(c64_cart));
		std::memset(memory_region_base(machine, "cart"), 0, C64_CART_REGION);
		c64_cart_chip_count = 0;
		c64_cart_type = 0;
		// Each test has a new roms buffer, so the global pointers must be set again: ROML takes
		// the first 8 KB and ROMH the second.
		c64_roml = roms;
		c64_romh = roms + 0x2000;
		c64_game = c64_exrom = 1;
		c64_cart_start(machine.device("cart1"));
		c64_cart_start(machine.device("cart2"));
	}

	int load(const char *slot, const std::string &name, const bytes &image)
	{
		env.write(name, image);
		// Cleared after the file is written, so logged() sees messages of this load or later, not
		// those of an earlier one.
		machine.clear_log();
		return image_load_existing(machine.device(slot), name.c_str());
	}
	bytes roml() const { return bytes(c64_roml, c64_roml + 0x2000); }
	bytes romh() const { return bytes(c64_romh, c64_romh + 0x2000); }
	bool logged(const std::string &text) const { return machine.log_text().find(text) != std::string::npos; }

	media_env     env;
	test_machine  machine{ &c64cartsys };
	uint8_t       roms[0x4000] = {};
	address_space space{};
};

TEST_F(C64CartTest, CrtHeaderAndChipsSetTheLinesAndRoms)
{
	// The generator takes type, EXROM, GAME and chip count, while the expected values below list
	// GAME before EXROM. The ultimax row passes 0, 1, 0, 1 and so expects GAME 0 and EXROM 1.
	const struct
	{
		const char *what;
		bytes       crt;
		int         game, exrom, chips;
		bytes       roml, romh;
	// clang-format off
	} cases[] = {
		{ "header only", c64crt_header(0, 0, 1), 1, 0, 0, bytes(0x2000, 0), bytes(0x2000, 0) },
		{ "8 KB, EXROM 0 GAME 1", c64crt_of(0, 0, 1, 1), 1, 0, 1, c64crt_chip_data(0), bytes(0x2000, 0) },
		{ "16 KB in two chips", c64crt_of(0, 0, 0, 2), 0, 0, 2, c64crt_chip_data(0), c64crt_chip_data(1) },
		{ "one-chip ultimax goes to ROMH", c64crt_of(0, 1, 0, 1, 0xe000), 0, 1, 1, bytes(0x2000, 0), c64crt_chip_data(0) },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		power_on();
		// A fill that matches no expectation: the zeros expected for a header-only image or an
		// unused half must have been written by the load itself.
		std::memset(roms, 0x55, sizeof(roms));
		channel_capture console(OUTPUT_CHANNEL_INFO);
		ASSERT_EQ(load("cart1", "a.crt", c.crt), 0) << c.what << machine.log_text();
		EXPECT_EQ(c64_game, c.game) << c.what;
		EXPECT_EQ(c64_exrom, c.exrom) << c.what;
		EXPECT_EQ(c64_cart_chip_count, c.chips) << c.what;
		EXPECT_TRUE(roml() == c.roml) << c.what;
		EXPECT_TRUE(romh() == c.romh) << c.what;
		EXPECT_NE(console.text().find("Currently supported cart type (Type 0)\n"), std::string::npos) << c.what;
		EXPECT_TRUE(logged("Header info: EXROM " + std::to_string(c.exrom) + ", GAME " + std::to_string(c.game) +
		                   ", Cart Type 0 \n"))
			<< c.what;
	}
}

TEST_F(C64CartTest, RecordsAndTypes)
{
	// a second CRT in the other slot appends its records; unload frees them
	ASSERT_EQ(load("cart1", "a.crt", c64crt_of(0, 0, 0, 2)), 0);
	// The records continue at index 2, but start counts from the beginning of this image's own
	// data, so it is 0 again.
	ASSERT_EQ(load("cart2", "b.crt", c64crt_of(0, 0, 1, 1)), 0);
	EXPECT_EQ(c64_cart_chip_count, 3);
	EXPECT_EQ(c64_cart[2].size, 0x2000u);
	EXPECT_EQ(c64_cart[2].start, 0u);
	EXPECT_EQ(c64_cart[1].start, 0x2000u);
	EXPECT_EQ(c64_cart[1].addr, 0x8000u);
	// Unloading one slot wipes the records of both, including the two that came from cart1.
	image_unload(machine.device("cart2"));
	for (const c64_cart_chip &chip : c64_cart)
		EXPECT_EQ(chip.size, 0u);
	EXPECT_EQ(c64_cart_chip_count, 3);   // kept until the next load

	// an unsupported type is only reported
	channel_capture console(OUTPUT_CHANNEL_INFO);
	ASSERT_EQ(load("cart1", "c.crt", c64crt_of(0x0110, 0, 1, 1)), 0);
	EXPECT_NE(console.text().find("Currently unsupported cart type (Type 272)\n"), std::string::npos);
	// The message shows the full type, 0x0110 or 272, while the stored type holds just the low
	// byte, 0x10.
	EXPECT_EQ(c64_cart_type, 0x10);
}

TEST_F(C64CartTest, RawImagesKeepTheLines)
{
	const bytes data = c64crt_chip_data(3, 0x4000);
	ASSERT_EQ(load("cart1", "a.80", data), 0) << machine.log_text();
	EXPECT_EQ(c64_game, 1);
	EXPECT_EQ(c64_exrom, 1);
	// A raw image fills record 0 without counting it as a chip.
	EXPECT_EQ(c64_cart_chip_count, 0);
	EXPECT_EQ(c64_cart[0].addr, 0x8000u);
	EXPECT_EQ(c64_cart[0].size, 0x4000u);
	EXPECT_TRUE(roml() == bytes(data.begin(), data.begin() + 0x2000));
	EXPECT_TRUE(romh() == bytes(data.begin() + 0x2000, data.end()));
	EXPECT_TRUE(logged("a.80 rom at 8000 size:4000\n")) << machine.log_text();

	// upper-case extensions are the same types
	ASSERT_EQ(load("cart1", "b.CRT", c64crt_of(0, 0, 1, 1)), 0);
	// EXROM at 0 proves the CRT loader ran, since a raw load would have left the line at 1.
	EXPECT_EQ(c64_exrom, 0);
}

TEST_F(C64CartTest, BadImagesAreRefused)
{
	bytes cut = c64crt_of(0, 0, 1, 1);
	cut.resize(cut.size() - 1);
	bytes cut_header = c64crt_of(0, 0, 1, 1);
	// Keeps the 0x40-byte CRT header and half of the 16-byte CHIP packet header.
	cut_header.resize(0x40 + 8);
	// 65 chips of 16 bytes: one more than the records
	bytes many = c64crt_header(0, 0, 1);
	// The data comes to only 1040 bytes, so the record limit is reached long before the region is
	// full.
	for (int n = 0; n < 65; n++)
		c64crt_add_chip(many, uint16_t(n), 0x8000, bytes(16, uint8_t(n)));
	// 9 chips of 63 KB: past the 512 KB region
	bytes big = c64crt_header(0, 0, 1);
	// Eight chips of 0xFC00 bytes take 516096 of the 524288 bytes; the ninth brings the total to
	// 580608.
	for (int n = 0; n < 9; n++)
		c64crt_add_chip(big, uint16_t(n), 0x8000, bytes(0xfc00, 0xaa));

	const struct
	{
		const char *what, *name;
		bytes       image;
		const char *log;
	// clang-format off
	} cases[] = {
		{ "cut-off data", "a.crt", cut, "the CHIP data is cut off" },
		{ "cut-off packet header", "b.crt", cut_header, "a CHIP packet header is cut off" },
		{ "cut-off CRT header", "c.crt", bytes(0x3f, 0), "the CRT header is cut off" },
		{ "a 65th CHIP packet", "d.crt", many, "more CHIP packets than chip records" },
		{ "chips past the region", "e.crt", big, "overflow the 512 KB cart region" },
		{ "raw image past the region", "f.80", bytes(0x80001, 1), "larger than the 512 KB cart region" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		// A refused image may come after another that was partly read, so each case starts from
		// cleared records.
		power_on();
		EXPECT_NE(load("cart1", c.name, c.image), 0) << c.what;
		EXPECT_TRUE(logged(c.log)) << c.what << "\n" << machine.log_text();
	}
}

TEST_F(C64CartTest, BankHandlers)
{
	// 64 chips of 8 KB fill the 512 KB region exactly, with chip n at bank n. Handlers that switch
	// 16 KB at a time see 32 banks, where bank n is chips 2n and 2n + 1.
	ASSERT_EQ(load("cart1", "a.crt", c64crt_of(0, 0, 0, 64)), 0);

	funplay_bank_w(&space, 0, 0x09);
	EXPECT_TRUE(roml() == c64crt_chip_data(9)) << "funplay 0x09 is bank 9";
	machine.clear_log();
	funplay_bank_w(&space, 0, 0x86);
	EXPECT_TRUE(roml() == c64crt_chip_data(9)) << "funplay 0x86 changes nothing";
	EXPECT_TRUE(logged("Reserved value written\n"));

	// Both lines start at 0 so that the change to 1 is visible.
	c64_game = c64_exrom = 0;
	supergames_bank_w(&space, 0, 0x0c);
	EXPECT_EQ(c64_game, 1);
	EXPECT_EQ(c64_exrom, 1);
	EXPECT_TRUE(roml() == c64crt_chip_data(0) && romh() == c64crt_chip_data(1)) << "supergames 0x0C still copies bank 0";
	// 16 KB bank 2 is chips 4 and 5, and this value also pulls both lines back to 0.
	supergames_bank_w(&space, 0, 0x02);
	EXPECT_EQ(c64_game, 0);
	EXPECT_EQ(c64_exrom, 0);
	EXPECT_TRUE(roml() == c64crt_chip_data(4) && romh() == c64crt_chip_data(5));

	fc3_bank_w(&space, 0, 0x41);
	EXPECT_TRUE(roml() == c64crt_chip_data(2) && romh() == c64crt_chip_data(3));
	// Had this been accepted, bank 3 would have shown chips 6 and 7.
	fc3_bank_w(&space, 0, 0x03);   // bit 6 clear: ignored
	fc3_bank_w(&space, 0, 0x45);   // bank 5 of 4: warned, ignored
	EXPECT_TRUE(roml() == c64crt_chip_data(2) && romh() == c64crt_chip_data(3));
	EXPECT_TRUE(logged("the cart looked for bank 5... Something strange is going on!\n"));

	ocean1_bank_w(&space, 0, 0x2a);   // 64 chips: every bank to ROML
	EXPECT_TRUE(roml() == c64crt_chip_data(42));

	comal80_bank_w(&space, 0, 0x81);
	EXPECT_TRUE(roml() == c64crt_chip_data(2) && romh() == c64crt_chip_data(3));
	comal80_bank_w(&space, 0, 0x03);
	EXPECT_TRUE(logged("Warning: we are writing an invalid bank value 3\n"));

	// Offset 0x11 is bank 17; the data byte 0xFF plays no part.
	c64gs_bank_w(&space, 0x11, 0xff);   // the address picks the bank
	EXPECT_TRUE(roml() == c64crt_chip_data(17));
	// Here a read does the switching, and the value returned is just 0.
	EXPECT_EQ(dinamic_bank_r(&space, 0x0c), 0);
	EXPECT_TRUE(roml() == c64crt_chip_data(12));

	domark_bank_w(&space, 0, 0x07);
	EXPECT_EQ(c64_game, 1);
	EXPECT_EQ(c64_exrom, 0);
	EXPECT_TRUE(roml() == c64crt_chip_data(7));
	// Bit 7 raises EXROM without disturbing the bank number, so ROML still shows bank 7.
	domark_bank_w(&space, 0, 0x87);
	EXPECT_EQ(c64_exrom, 1);
	EXPECT_TRUE(roml() == c64crt_chip_data(7));
}

TEST_F(C64CartTest, BanksPastTheRegionReadAsFF)
{
	ASSERT_EQ(load("cart1", "a.crt", c64crt_of(0, 0, 0, 2)), 0);
	const bytes ff(0x2000, 0xff);
	c64gs_bank_w(&space, 0xc8, 0);   // 200 x 8 KB lies past 512 KB
	EXPECT_TRUE(roml() == ff);
	EXPECT_TRUE(logged("at most 64 banks and the cart looked for bank 200"));
	// 63 x 0x2000 is 0x7E000, so the block ends right at 0x80000. It reads as zeros because only
	// two chips were loaded, which tells it apart from the 0xFF fill.
	c64gs_bank_w(&space, 0x3f, 0);   // bank 63 is the region's last block
	EXPECT_TRUE(roml() == bytes(0x2000, 0));
	dinamic_bank_r(&space, 0xff);
	EXPECT_TRUE(roml() == ff);
	domark_bank_w(&space, 0, 0x7f);
	EXPECT_TRUE(roml() == ff);
	// A valid bank after a refused one restores real data, so the fill touched only the ROML
	// window and not the region.
	domark_bank_w(&space, 0, 0x01);
	EXPECT_TRUE(roml() == c64crt_chip_data(1));
}

TEST_F(C64CartTest, ZaxxonPicksTheRomhHalfByAddress)
{
	bytes crt = c64crt_header(18, 0, 0);
	c64crt_add_chip(crt, 0, 0x8000, c64crt_chip_data(0, 0x1000));   // the 4 KB chip
	c64crt_add_chip(crt, 0, 0xa000, c64crt_chip_data(1));
	// Both 8 KB chips claim 0xA000 and differ only in bank number, so the load shows the first and
	// the read handler swaps them.
	c64crt_add_chip(crt, 1, 0xa000, c64crt_chip_data(2));
	ASSERT_EQ(load("cart1", "z.crt", crt), 0);
	// The 4 KB chip is not copied to ROML; its bytes are returned by the read handler.
	EXPECT_TRUE(roml() == bytes(0x2000, 0));
	EXPECT_TRUE(romh() == c64crt_chip_data(1));

	// Offset 0x1234 wraps within the 4 KB chip to 0x234, while the 0x1000 bit selects the second
	// ROMH bank.
	EXPECT_EQ(zaxxon_bank_r(&space, 0x1234), c64crt_chip_data(0)[0x234]);
	EXPECT_TRUE(romh() == c64crt_chip_data(2)) << "0x9000-0x9FFF selects the second half";
	EXPECT_EQ(zaxxon_bank_r(&space, 0x0000), c64crt_chip_data(0)[0]);
	EXPECT_TRUE(romh() == c64crt_chip_data(1)) << "0x8000-0x8FFF selects the first half";
}

TEST_F(C64CartTest, OceanUpperBanksOfA256KCartridgeGoToRomh)
{
	ASSERT_EQ(load("cart1", "a.crt", c64crt_of(5, 0, 0, 32)), 0);
	// 0x83 without its top two bits is bank 3, in the lower half of the 32 banks, so it goes to
	// ROML.
	ocean1_bank_w(&space, 0, 0x83);   // bits 6-7 are not the bank
	EXPECT_TRUE(roml() == c64crt_chip_data(3));
	// 0x14 is bank 20, in the upper half: ROMH changes and ROML keeps bank 3. With 64 chips the
	// same handler sends even bank 42 to ROML.
	ocean1_bank_w(&space, 0, 0x14);
	EXPECT_TRUE(roml() == c64crt_chip_data(3));
	EXPECT_TRUE(romh() == c64crt_chip_data(20));
}

} // anonymous namespace
