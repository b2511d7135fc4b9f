// The TI-99 cartridge port: boards of "rpk" packages, the GROM port's slot
// choice, single-file dumps, battery RAM and the load failures.
#include "mediatest.h"
#include "testmachine.h"
#include "ti99cart.h"

#include "drux/image.h"
#include "drux/machine/ti99_cart.h"
#include "emu/mconfig.h"
#include "emu/romload.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Mounts cartridge files in the numbered slots and looks at them as the console would, through
// word accesses from 0x6000 up, CRU bits and the GROM ports. Test ROMs carry their bank number in
// the data, so one read tells which bank is visible. The slots share a single port device: setting
// a GROM address through a slot's base also decides whose ROM answers. Unloading empties the port
// and writes battery RAM back, and several tests depend on that before they load the next file
// into the same slot.
const ti99_multicart_config cart_intf = { 0 };

MCONFIG_START(cart_config)
	MCONFIG_TI99_MULTICART_ADD(cart_intf)
MCONFIG_END

ROM_START(ti99cart)
	ROM_REGION(0x8000, "maincpu", ROMREGION_ERASE00)
	ROM_REGION(0x10000, "cons_grom", ROMREGION_ERASE00)
ROM_END

const game_driver ti99cart = { "src/drux/drivers/ti99cart.c", "0", "ti99cart", "Cartridge port", "2000", "Test", cart_config,
                               nullptr, nullptr, rom_ti99cart, nullptr, 0 };

// Every byte tagged with its 8 KiB bank and offset.
std::vector<uint8_t> banks(size_t length, uint8_t tag)
{
	// Even bytes hold the tag plus the bank, odd bytes the low 8 bits of the word number. With tag
	// 0x10, the word at offset 4 of bank 0 reads 0x1002; with tag 0x50, the words of bank 1 start
	// with 0x51.
	std::vector<uint8_t> data(length);
	for (size_t i = 0; i < length; i++)
		data[i] = (i & 1) ? uint8_t(i >> 1) : uint8_t(tag + (i >> 13));
	return data;
}

using resource = ti99cart::part;

std::vector<uint8_t> package(const std::string &pcb, const std::vector<resource> &parts) { return ti99cart::rpk(pcb, parts); }

class Ti99Cart : public ::testing::Test
{
protected:
	void SetUp() override
	{
		machine.capture_log().start_steps({ "state", "timers", "roms", "memory", "scheduler", "devices" });
		image_init(machine);
		machine.reset();
		mc = machine.device("ti99_multicart");
	}
	void TearDown() override { image_unload_all(machine); }
	running_device *slot(int n) { return machine.device(("cartridge" + std::to_string(n)).c_str()); }
	// Writes the file anew on each call, then mounts it in slot n. The result is 0 on success.
	int load(int n, const std::string &file, const std::vector<uint8_t> &data)
	{
		env.write(file, data);
		return image_load_existing(slot(n), file.c_str());
	}
	// Turns a console address into the word offset the port expects: 0x6004 becomes 2.
	uint16_t rd(offs_t a) { return ti99_multicart_r(mc, (a - 0x6000) >> 1, 0xffff); }
	// The mask picks the bytes to write; 0xff00 touches only the one at the even address.
	void wr(offs_t a, uint16_t v, uint16_t mask = 0xffff) { ti99_multicart_w(mc, (a - 0x6000) >> 1, v, mask); }
	// The GROM base of a slot (0x9800 + 4 x base) and an address.
	void grom_address(int base, uint16_t address)
	{
		ti99_multicart_grom_w(mc, offs_t(base * 4 + 2), uint8_t(address >> 8));
		ti99_multicart_grom_w(mc, offs_t(base * 4 + 2), uint8_t(address));
	}
	// Data is at offset 0 of a base, the address port at offset 2, so base 1 uses offsets 4 and 6.
	uint8_t grom_data(int base) { return ti99_multicart_grom_r(mc, offs_t(base * 4)); }

	// Members are destroyed in reverse order, so env, declared first, outlives the machine that
	// mounts its files.
	media_env env;
	test_machine machine{ &ti99cart };
	running_device *mc = nullptr;
};

TEST_F(Ti99Cart, BoardsSwitchTheirBanks)
{
	ASSERT_EQ(load(1, "paged.rpk", package("paged", { { "rom_socket", banks(0x2000, 0x10) }, { "rom2_socket", banks(0x2000, 0x20) } })), 0);
	EXPECT_EQ(rd(0x6000), 0x1000);
	// The address selects the bank, not the value: 0 is written both here and at 0x6000, with
	// different results.
	wr(0x6002, 0);
	EXPECT_EQ(rd(0x6004), 0x2002);
	wr(0x6000, 0);
	EXPECT_EQ(rd(0x6004), 0x1002);
	image_unload(slot(1));

	// 32 KiB paged379i: the last bank first; 0x6000 bank 3, 0x6006 bank 0
	ASSERT_EQ(load(1, "p379.rpk", package("paged379i", { { "rom_socket", banks(0x8000, 0x40) } })), 0);
	EXPECT_EQ(rd(0x6000) >> 8, 0x43);
	wr(0x6006, 0);
	EXPECT_EQ(rd(0x6000) >> 8, 0x40);
	wr(0x6000, 0);
	EXPECT_EQ(rd(0x6000) >> 8, 0x43);
	image_unload(slot(1));

	// MBX: RAM at 0x6C00, the bank by the high byte of the word at 0x6FFE
	ASSERT_EQ(load(1, "mbx.rpk", package("mbx", { { "rom_socket", banks(0x4000, 0x50) }, { "ram_socket", {}, "", 1024 } })), 0);
	wr(0x6c00, 0xbeef);
	EXPECT_EQ(rd(0x6c00), 0xbeef);
	// Only the high byte is written, and its 0x01 selects bank 1.
	wr(0x6ffe, 0x0100, 0xff00);
	EXPECT_EQ(rd(0x6000) >> 8, 0x51);
	image_unload(slot(1));
	EXPECT_EQ(rd(0x6000), 0);   // empty port
}

TEST_F(Ti99Cart, BanksBeyondTheDataWrap)
{
	// pagedcru with 16 KiB: CRU bit 7 asks for bank 3, the ROM has 2
	ASSERT_EQ(load(1, "cru.rpk", package("pagedcru", { { "rom_socket", banks(0x4000, 0x60) } })), 0);
	// Bank 3 modulo 2 banks is bank 1, hence the tag 0x61. The CRU read below still reports the
	// bank asked for, not the wrapped one.
	ti99_multicart_cru_w(mc, 7, 1);
	EXPECT_EQ(rd(0x6000) >> 8, 0x61);
	EXPECT_EQ(ti99_multicart_cru_r(mc, 0), 0x80);   // bits 7 and 8 read bank 3
	EXPECT_EQ(ti99_multicart_cru_r(mc, 1), 0x01);
	image_unload(slot(1));

	// SuperSpace with one 8 KiB RAM bank: bank 2 is the same RAM
	ASSERT_EQ(load(1, "super.rpk", package("super", { { "ram_socket", {}, "", 8192 } })), 0);
	wr(0x6010, 0x1234);
	ti99_multicart_cru_w(mc, 5, 1);
	EXPECT_EQ(rd(0x6010), 0x1234);
	image_unload(slot(1));

	// MiniMemory with a short RAM: reads past it give 0
	ASSERT_EQ(load(1, "mini.rpk", package("minimem", { { "grom_socket", banks(0x2000, 1) }, { "rom_socket", banks(0x1000, 2) },
	                                                   { "ram_socket", {}, "", 256 } })), 0);
	// 0x7200 is 0x200 bytes into the RAM window at 0x7000, beyond the 256 bytes this package has.
	wr(0x7200, 0x5555);
	EXPECT_EQ(rd(0x7200), 0);
}

TEST_F(Ti99Cart, GromBaseChoosesTheSlot)
{
	ASSERT_EQ(load(1, "a.rpk", package("standard", { { "grom_socket", { 0xa1, 0xa2 } }, { "rom_socket", banks(0x2000, 0x70) } })), 0);
	ASSERT_EQ(load(2, "b.rpk", package("standard", { { "grom_socket", { 0xb1, 0xb2 } }, { "rom_socket", banks(0x2000, 0x80) } })), 0);
	// Base 1 belongs to slot 2 and base 0 to slot 1. The ROM read that follows changes its source
	// without any write to the ROM area.
	grom_address(1, 0x6000);
	EXPECT_EQ(rd(0x6000) >> 8, 0x80);
	// The first data read after a new address does not deliver the byte at that address; the
	// second does.
	grom_data(1);   // prefetch
	EXPECT_EQ(grom_data(1), 0xb1);
	grom_address(0, 0x6000);
	EXPECT_EQ(rd(0x6000) >> 8, 0x70);
	// the address port: high byte first
	grom_address(0, 0x1234);
	EXPECT_EQ(ti99_multicart_grom_r(mc, 2), 0x12);
	EXPECT_EQ(ti99_multicart_grom_r(mc, 2), 0x34);
	// 0x7FFF wraps to 0x6000 within its GROM
	grom_address(0, 0x7fff);
	// One data read advances the address by one, and the carry stays inside the 8 KiB GROM: 0x7fff
	// becomes 0x6000, not 0x8000.
	grom_data(0);
	EXPECT_EQ(ti99_multicart_grom_r(mc, 2), 0x60);
	EXPECT_EQ(ti99_multicart_grom_r(mc, 2), 0x00);
}

TEST_F(Ti99Cart, SingleFileDumps)
{
	// The last letter of the name decides what a dump is: c is the ROM, g the GROM and d the
	// second ROM bank. Three slots together make up one cartridge here.
	ASSERT_EQ(load(1, "gamec.bin", banks(0x2000, 0x90)), 0);
	ASSERT_EQ(load(2, "gameg.bin", { 0x11, 0x22, 0x33 }), 0);
	ASSERT_EQ(load(3, "gamed.bin", banks(0x2000, 0xa0)), 0);
	EXPECT_EQ(rd(0x6002), 0x9001);
	wr(0x6002, 0);   // bank 1: the "d" ROM
	EXPECT_EQ(rd(0x6002), 0xa001);
	grom_address(0, 0x6001);
	grom_data(0);
	EXPECT_EQ(grom_data(0), 0x22);
	grom_address(0, 0x6003);   // past the file: nothing
	EXPECT_EQ(grom_data(0), 0);
	image_unload(slot(1));
	// An even offset is read because even bytes of the ROM dumps hold a non-zero tag; a zero there
	// cannot be dump data.
	EXPECT_EQ(memory_region_base(machine, "maincpu")[0x2100], 0);
}

TEST_F(Ti99Cart, BatteryRamComesBack)
{
	static const struct { const char *file; offs_t address; } rams[] = { { "savem.bin", 0x7000 }, { "saveb.bin", 0x6c00 } };
	for (const auto &r : rams)
	{
		// An empty file is accepted, and the RAM can be used at once.
		ASSERT_EQ(load(1, r.file, {}), 0) << r.file;
		wr(r.address, 0xcafe);
		image_unload(slot(1));
		EXPECT_EQ(rd(r.address), 0) << r.file;
		// Mounted directly, since load() would first overwrite the saved file with an empty one.
		ASSERT_EQ(image_load_existing(slot(1), r.file), 0) << r.file;
		EXPECT_EQ(rd(r.address), 0xcafe) << r.file;
		image_unload(slot(1));
	}

	const std::vector<uint8_t> mini = package("minimem", { { "grom_socket", banks(0x2000, 1) }, { "rom_socket", banks(0x1000, 2) },
	                                                       { "ram_socket", {}, "minimem.nv", 4096 } });
	ASSERT_EQ(load(1, "mini.rpk", mini), 0);
	wr(0x7ffe, 0x4242);
	image_unload(slot(1));
	// Here load() is fine: it rewrites only the package, and the RAM contents come back all the
	// same. 0x7ffe is the last word of the 4 KiB.
	ASSERT_EQ(load(1, "mini.rpk", mini), 0);
	EXPECT_EQ(rd(0x7ffe), 0x4242);
}

TEST_F(Ti99Cart, BadInputFailsTheLoad)
{
	std::vector<uint8_t> corrupt = package("standard", { { "rom_socket", banks(0x2000, 1) } });
	zip_corrupt_first_member(corrupt);
	// The error is searched for as a part of the message, so a prefix is enough for the corrupt
	// package. The oversized dumps are one byte over their limit; 40960 is five GROMs of 8 KiB.
	// Their 0xee filling would show up in the zeroed regions checked at the end.
	static const struct { const char *file; std::vector<uint8_t> data; const char *error; } cases[] = {
		{ "p1.rpk", package("paged", { { "rom2_socket", banks(0x2000, 1) } }), "Missing ROM for paged cartridge" },
		{ "p2.rpk", package("paged", { { "rom_socket", banks(0x2000, 1) } }), "Missing second ROM for paged cartridge" },
		{ "p3.rpk", package("paged379i", {}), "Missing ROM for paged cartridge" },
		{ "p4.rpk", package("pagedcru", { { "grom_socket", { 1 } } }), "Missing ROM for pagedcru cartridge" },
		{ "s.rpk", package("super", { { "rom_socket", banks(0x2000, 1) } }), "Missing RAM for SuperSpace" },
		{ "m1.rpk", package("minimem", { { "rom_socket", { 1 } }, { "ram_socket", {}, "", 4096 } }), "Missing GROM for Mini Memory" },
		{ "m2.rpk", package("minimem", { { "grom_socket", { 1 } }, { "ram_socket", {}, "", 4096 } }), "Missing ROM for Mini Memory" },
		{ "m3.rpk", package("minimem", { { "grom_socket", { 1 } }, { "rom_socket", { 1 } } }), "Missing RAM for Mini Memory" },
		{ "x.rpk", package("nosuch", { { "rom_socket", { 1 } } }), "Error loading multicart: no pcb found." },
		{ "z.rpk", corrupt, "Error loading multicart: " },
		{ "bigc.bin", std::vector<uint8_t>(8193, 0xee), "8193 bytes; its place holds 8192" },
		{ "bigd.bin", std::vector<uint8_t>(8193, 0xee), "8193 bytes; its place holds 8192" },
		{ "bigg.bin", std::vector<uint8_t>(40961, 0xee), "40961 bytes; its place holds 40960" },
		{ "bigm.bin", std::vector<uint8_t>(4097, 0xee), "4097 bytes; its place holds 4096" },
		{ "bigb.bin", std::vector<uint8_t>(1025, 0xee), "1025 bytes; its place holds 1024" },
	};
	// All cases use slot 1 in turn, so a failed load must also leave the slot free for the next
	// one.
	for (const auto &c : cases)
	{
		EXPECT_EQ(load(1, c.file, c.data), 1) << c.file;
		EXPECT_NE(std::string(image_error(slot(1))).find(c.error), std::string::npos) << c.file << ": " << image_error(slot(1));
		EXPECT_FALSE(image_is_mounted(slot(1))) << c.file;
		EXPECT_EQ(rd(0x6000), 0) << c.file;
	}
	// nothing was copied anywhere
	for (const char *region : { "maincpu", "cons_grom" })
	{
		const uint8_t *base = memory_region_base(machine, region);
		const uint32_t size = memory_region_size(machine, region);
		EXPECT_EQ(std::vector<uint8_t>(base, base + size), std::vector<uint8_t>(size, 0)) << region;
	}
}

} // namespace
