// The Canon X-07: its record, its ROM at B000 and a Z80 that finds nothing
// else: every other address and port reads 0xFF.
#include "systest.h"

#include <gtest/gtest.h>

namespace {

TEST(X07, RecordRomAtB000AndAllElseUnmapped)
{
	const game_driver *driver = driver_find_by_name("x07");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->description, "X-07");
	EXPECT_STREQ(driver->year, "1983");
	EXPECT_STREQ(driver->manufacturer, "Canon");
	EXPECT_EQ(driver->flags, 0x208u);
	const std::vector<sys_rom_file> files = sys_rom_set(driver);
	ASSERT_EQ(files.size(), 1u);
	EXPECT_EQ(files[0].name, "x07.bin");
	EXPECT_EQ(files[0].length, 0x5001u);

	// a program of ours at B000: with no RAM it can only read
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, R"(
	org 0xb000
	ld a,(0x1234)
	in a,(0x55)
	jp 0xb000
)",
	                                         0xb000);
	ASSERT_FALSE(rom.empty()) << "our Z80 program did not assemble";
	rom.resize(0x5001, 0x00);
	rom[0x5000] = 0x5a;
	sys_setup how;
	how.roms = { { "x07.bin", rom } };
	sys_machine m("x07", how);
	address_space *program = m.program();
	EXPECT_EQ(memory_read_byte_8le(program, 0xb000), 0x3a);
	EXPECT_EQ(memory_read_byte_8le(program, 0x0000), 0xff);
	EXPECT_EQ(memory_read_byte_8le(program, 0xafff), 0xff);
	EXPECT_EQ(memory_read_byte_8le(device_get_space(m.cpu(), ADDRESS_SPACE_IO), 0x55), 0xff);
	EXPECT_EQ(memory_region_base(m, "maincpu")[0x10000], 0x5a) << "the file's extra byte past FFFF";
	// from 0 the Z80 reads RST 38h (0xFF) again and again: it runs and stays there
	m.run_frames(2);
	const uint64_t pc = uint64_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC));
	EXPECT_TRUE(pc == 0x38 || pc == 0x39) << std::hex << pc;
	EXPECT_EQ(m.get()->primary_screen != nullptr, true);
}

} // namespace
