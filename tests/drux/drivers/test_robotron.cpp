// The Robotron office and control machines on ROMs of ours (tests/support/
// robotronrom.h): the RT1715's boot ROM copied under itself and switched
// out by I/O 0x28, the A5120/A5130 ROM at 0000 and RAM above it, the
// A7150 started at FFFF:0 from its ROM at F8000 (nasm), the unmapped
// A5105, and the K1003's 8008 program (each instruction read back through
// our disassembler) driving the digit pairs.
#include "robotronrom.h"
#include "systest.h"

#include <gtest/gtest.h>

namespace {

using namespace robotronrom;

// The records as the user sees them: parent, year, maker and flags.
TEST(Robotron, RecordsAndFlags)
{
	// A parent of "0" marks a record with no parent. Flags are held per row: z1013 has 0x200 while
	// its clone z1013k76 has 0x208, so a clone can't be assumed to share its parent's value.
	const struct { const char *name, *parent, *year, *maker; uint32_t flags; } records[] = {
		{ "z1013", "0", "1985", "VEB Robotron Electronics Riesa", 0x200 },
		{ "z1013a2", "z1013", "1985", "VEB Robotron Electronics Riesa", 0x200 },
		{ "z1013k76", "z1013", "1985", "VEB Robotron Electronics Riesa", 0x208 },
		{ "z1013s60", "z1013", "1985", "VEB Robotron Electronics Riesa", 0x208 },
		{ "z1013k69", "z1013", "1985", "VEB Robotron Electronics Riesa", 0x208 },
		{ "z9001", "0", "198?", "Robotron", 0x208 },
		{ "kc85_111", "z9001", "198?", "Robotron", 0x208 },
		{ "kc87_10", "z9001", "198?", "Robotron", 0x208 },
		{ "kc87_11", "z9001", "198?", "Robotron", 0x208 },
		{ "kc87_20", "z9001", "198?", "Robotron", 0x208 },
		{ "kc87_21", "z9001", "198?", "Robotron", 0x208 },
		{ "rt1715", "0", "1986", "Robotron", 0x208 },
		{ "rt1715w", "rt1715", "1986", "Robotron", 0x208 },
		{ "a5105", "0", "1989", "VEB Robotron", 0x208 },
		{ "a5120", "0", "1982", "VEB Robotron", 0x208 },
		{ "a5130", "a5120", "1983", "VEB Robotron", 0x208 },
		{ "a7150", "0", "1986", "VEB Robotron", 0x208 },
		{ "k1003", "0", "1978", "Robotron", 0x208 },
	};
	for (const auto &r : records)
	{
		SCOPED_TRACE(r.name);
		const game_driver *d = driver_find_by_name(r.name);
		// This must be an ASSERT because d is dereferenced next; it leaves the whole test, so the
		// rows after a missing record go unchecked.
		ASSERT_NE(d, nullptr);
		EXPECT_STREQ(d->parent, r.parent);
		EXPECT_STREQ(d->year, r.year);
		EXPECT_STREQ(d->manufacturer, r.maker);
		EXPECT_EQ(d->flags, r.flags);
	}
}

sys_picture black(int width, int height)
{
	return sys_computed_picture(width, height, [](int, int) { return 0u; });
}

TEST(Rt1715, LowRamReadsBackAfterTheSwitch)
{
	// Both machines run the same boot program and differ only in the ROM file name it is supplied
	// under.
	const struct { const char *system, *boot; } records[] = { { "rt1715", "s502.bin" }, { "rt1715w", "s550.bin" } };
	for (const auto &r : records)
	{
		SCOPED_TRACE(r.system);
		sys_setup how;
		const std::vector<uint8_t> boot = sys_assemble(ASM_Z80, rt1715_boot_source());
		how.roms = { { r.boot, boot }, { "s619.bin", {} } };
		sys_machine m(r.system, how);
		m.run_frames(2);
		ASSERT_EQ(sys_peek(m, RT1715_STATUS), 0);
		EXPECT_EQ(sys_peek(m, 0x8004), 0x00) << "before the switch 0600 reads the ROM";
		EXPECT_EQ(sys_peek(m, 0x8005), 0x55) << "after it the RAM written before";
		// The last argument is an inclusive end address: a boot image of 0x100 bytes is compared
		// over 0000-00FF. An empty image would wrap it to 0xffffffff.
		EXPECT_EQ(sys_program_bytes(m, 0, uint32_t(boot.size() - 1)), boot) << "the copy runs in RAM";
		EXPECT_EQ("", sys_picture_difference(sys_frame(m), black(468, 300)));
	}
}

TEST(A51xx, RomAtZeroRamAbove)
{
	// ram is the first address above the ROM area, where the program also keeps its status byte.
	// The a5120 has two rows because its second ROM has to be selected by the bios option.
	const struct { const char *system, *rom, *bios; uint32_t ram; } records[] = {
		{ "a5120", "a5120_v1.rom", nullptr, 0x0400 },
		{ "a5120", "a5120_v2.rom", "v2", 0x0400 },
		{ "a5130", "dzr5130.rom", nullptr, 0x1000 },
	};
	for (const auto &r : records)
	{
		SCOPED_TRACE(r.rom);
		sys_setup how;
		const std::vector<uint8_t> rom = sys_assemble(ASM_Z80, a51xx_boot_source(r.ram));
		how.roms = { { r.rom, rom }, { "bab47_1_lat.bin", {} }, { "bab46_2_lat.bin", {} } };
		if (r.bios != nullptr)
			how.options.push_back({ "bios", r.bios });
		sys_machine m(r.system, how);
		m.run_frames(2);
		ASSERT_EQ(sys_peek(m, offs_t(r.ram)), 0);
		EXPECT_EQ(sys_peek(m, offs_t(r.ram + 4)), rom[0x10]) << "the ROM ignored the write";
		sys_poke(m, offs_t(r.ram - 1), 0x5a);
		sys_poke(m, 0xffff, 0xa5);
		// The poke of 5A just below RAM must leave no trace. With ram at 0x0400 the address is
		// 03FF: an image that long gives its own byte there, a shorter one gives 0. The size test
		// also keeps the index inside the vector.
		EXPECT_EQ(sys_peek(m, offs_t(r.ram - 1)), r.ram - 1 < rom.size() ? rom[r.ram - 1] : 0x00);
		EXPECT_EQ(sys_peek(m, 0xffff), 0xa5);
		EXPECT_EQ("", sys_picture_difference(sys_frame(m), black(640, 480)));
	}
}

TEST(A5105, NothingIsMapped)
{
	sys_setup how;
	// The fill is 3E so that a read reaching the ROM could not be mistaken for the FF expected of
	// an unmapped address.
	how.roms = { { "k1505_00.rom", std::vector<uint8_t>(0x8000, 0x3e) } };
	sys_machine m("a5105", how);
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0x0000), 0xff);
	EXPECT_EQ(sys_peek(m, 0x8000), 0xff);
	EXPECT_EQ(sys_in(m, 0x00), 0xff);
	EXPECT_EQ("", sys_picture_difference(sys_frame(m), black(640, 480)));
}

TEST(A7150, StartsInItsRomAtF8000)
{
	sys_setup how;
	const std::vector<uint8_t> rom = sys_assemble(ASM_X86_16, a7150_rom_source());
	// The image must fill F8000-FFFFF exactly, since the CPU starts at FFFF:0, which is FFFF0 or
	// offset 7FF0 in the ROM.
	ASSERT_EQ(rom.size(), 0x8000u);
	how.roms = { { "a7150.rom", rom } };
	sys_machine m("a7150", how);
	ASSERT_TRUE(sys_run_to_status(m, A7150_STATUS, 1));
	EXPECT_EQ(sys_peek(m, A7150_STATUS + 4), rom[0]);
	// EFFFF is the last byte before the gap at F0000, so this write and the next read check both
	// sides of that border.
	sys_poke(m, 0xeffff, 0x12);
	EXPECT_EQ(sys_peek(m, 0xeffff), 0x12);
	EXPECT_EQ(sys_peek(m, 0xf0000), 0xff) << "nothing at F0000-F7FFF";
	EXPECT_EQ("", sys_picture_difference(sys_frame(m), black(640, 480)));
}

// Shared by both K1003 tests: one hands the setup to a machine in this process, the other writes
// its ROMs to disk for the program.
sys_setup k1003_setup()
{
	sys_setup how;
	how.roms = { { "k1003.01", k1003_bytes() } };
	return how;
}

TEST(K1003, DisplayWritesLightTheLowestBitsPair)
{
	sys_machine m("k1003", k1003_setup());
	m.run_frames(2);
	ASSERT_EQ(sys_peek(m, K1003_STATUS), 0);
	EXPECT_EQ(sys_peek(m, K1003_STATUS + 4), 0x00) << "the key port reads 0";
	// All sixteen digits start at 0 and the whole map is compared, so a digit lit by mistake fails
	// as surely as one left dark.
	std::map<std::string, int32_t> want;
	for (int n = 0; n < 16; n++)
		want["digit" + std::to_string(n)] = 0;
	// The lowest set bit n picks digits 2n and 2n+1: 06 gives bit 1 and digits 2 and 3, 80 gives
	// bit 7 and digits 14 and 15. A select of 00 lights the first pair.
	want["digit0"] = 0x66;    // 00: digits 0 and 1
	want["digit1"] = 0x6d;
	want["digit2"] = 0x3f;    // 06: bit 1 wins over bit 2
	want["digit3"] = 0x5b;
	want["digit14"] = 0x06;   // 80
	want["digit15"] = 0x4f;
	EXPECT_EQ(sys_outputs(), want);
	// RAM at 0800-17FF and 2800-2FFF, ROM elsewhere
	const struct { offs_t address; bool ram; } cells[] = {
		{ 0x0000, false }, { 0x17ff, true }, { 0x1800, false }, { 0x2800, true }, { 0x2fff, true }, { 0x3aff, false },
	};
	for (const auto &c : cells)
	{
		const uint8_t before = sys_peek(m, c.address);
		// The exclusive or changes the byte whatever it held, so a cell that takes the write
		// always differs from one that ignores it: 00 becomes 5A in RAM and stays 00 elsewhere.
		sys_poke(m, c.address, uint8_t(before ^ 0x5a));
		EXPECT_EQ(sys_peek(m, c.address), c.ram ? uint8_t(before ^ 0x5a) : before) << std::hex << c.address;
	}
}

TEST(K1003, SysrunStopsOnTheStatusByte)
{
	temp_dir dir;
	// The set goes into the temporary directory, which is also where the command below looks, as
	// its ROM path is the current directory.
	sys_write_rom_set(dir, "k1003", k1003_setup().roms);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "k1003 -rompath . -status 800"));
}

} // namespace
