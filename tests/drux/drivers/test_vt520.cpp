// The later DEC terminals and the graphics boards on stand-in ROMs of
// vt100rom.h: the records and their sets, the VT520's bank over the last
// 64 KB of its ROM with the write side gone and its port 7FFB, the VT220
// and VT320 clearing their RAM, and the 8085 boards (the MC7105 reading 0
// at 6E-70).
#include "systest.h"
#include "vt100rom.h"

#include "drux/devices/druxram.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(LaterDec, RecordsAndRomSets)
{
	const struct { const char *name, *description, *year, *maker; size_t files; } records[] = {
		{ "vt220", "VT220", "1983", "DEC", 1 },  { "vt320", "VT320", "1987", "DEC", 1 },
		{ "vt520", "VT520", "1994", "DEC", 1 },  { "vk100", "VK 100", "1980", "DEC", 8 },
		{ "mc7105", "MC7105", "1983", "Elektronika", 6 },
	};
	for (const auto &r : records)
	{
		SCOPED_TRACE(r.name);
		const game_driver *driver = driver_find_by_name(r.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, "0");
		EXPECT_STREQ(driver->description, r.description);
		EXPECT_STREQ(driver->year, r.year);
		EXPECT_STREQ(driver->manufacturer, r.maker);
		EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING | GAME_NO_SOUND));
		EXPECT_EQ(sys_rom_set(driver).size(), r.files);
	}
}

// The stand-in runs from offset 70000 of the ROM: 7FFB reads 40h and other
// external addresses FFh; writes into the program space leave the ROM alone.
TEST(LaterDec, Vt520RunsTheLastBankReadOnly)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_AS31, vt520_rom_source());
	ASSERT_FALSE(code.empty());
	std::vector<uint8_t> rom(0x80000, 0x00);   // a first bank that would run into nothing useful
	std::copy(code.begin(), code.end(), rom.begin() + 0x70000);
	sys_setup how;
	how.roms = { { "23-010ed-00.e20", rom } };
	sys_machine m("vt520", how);
	m.run_frames(2);
	address_space *data = device_get_space(m.cpu(), ADDRESS_SPACE_DATA);
	EXPECT_EQ(memory_read_byte_8le(data, 0x32), 0x5a) << "the stand-in did not run";
	EXPECT_EQ(memory_read_byte_8le(data, 0x30), 0x40);
	EXPECT_EQ(memory_read_byte_8le(data, 0x31), 0xff);

	address_space *program = m.program();
	const uint8_t *region = memory_region_base(m, "maincpu");
	for (offs_t a : { offs_t(0x0000), offs_t(0x0005), offs_t(0xffff) })
	{
		const uint8_t before = memory_read_byte_8le(program, a);
		EXPECT_EQ(before, region[0x70000 + a]);
		memory_write_byte_8le(program, a, uint8_t(~before));
		EXPECT_EQ(memory_read_byte_8le(program, a), before) << a;
		EXPECT_EQ(region[0x70000 + a], before) << a;
	}
}

// Reset clears the first 16 KB of the RAM filled with CDh.
TEST(LaterDec, Vt220AndVt320ClearTheirRam)
{
	const std::vector<uint8_t> park = sys_assemble(ASM_AS31, "done:\tsjmp done\n");
	ASSERT_FALSE(park.empty());
	for (const auto &c : { std::make_pair("vt220", "23-178e6.bin"), std::make_pair("vt320", "23-054e7.bin") })
	{
		SCOPED_TRACE(c.first);
		sys_setup how;
		how.roms = { { c.second, park } };
		sys_machine m(c.first, how);
		m.run_frames(1);
		running_device *ram = machine_find_device(m, RAM_DEFAULT_TAG);
		ASSERT_EQ(druxram_get_size(ram), 0x4000u);
		const uint8_t *p = druxram_get_ptr(ram);
		EXPECT_EQ(std::count(p, p + 0x4000, 0), 0x4000);
	}
}

// The 8085 stand-in through sysrun, and what it saw: RIM's masks after SIM
// and the bytes at 6E-70, which the MC7105's set overwrites with 0.
TEST(LaterDec, Boards8085)
{
	const struct { const char *name, *file; size_t length; uint8_t at6e; } boards[] = {
		{ "vk100", "23-031e4-00.rom1", 0x2000, 0xaa },
		{ "mc7105", "028.bin", 0x8000, 0x00 },
	};
	for (const auto &b : boards)
	{
		SCOPED_TRACE(b.name);
		const std::vector<uint8_t> rom = dec8085_rom_image(0x8000, b.length);
		ASSERT_FALSE(rom.empty());
		sys_setup how;
		how.roms = { { b.file, rom } };
		sys_machine m(b.name, how);
		m.run_frames(5);
		address_space *program = m.program();
		EXPECT_EQ(memory_read_byte_8le(program, 0x8000), 0x00) << "status";
		EXPECT_EQ(memory_read_byte_8le(program, 0x8010) & 0x0f, 0x05) << "RIM";
		for (offs_t a = 0; a < 3; a++)
		{
			EXPECT_EQ(memory_read_byte_8le(program, 0x8011 + a), b.at6e) << a;
			EXPECT_EQ(memory_read_byte_8le(program, 0x6e + a), b.at6e) << a;
		}
		temp_dir dir;
		ASSERT_TRUE(vt_write_rom_set(dir.path(), b.name, how.roms));
		EXPECT_TRUE(sys_sysrun_passes(dir.path(), std::string(b.name) + " -rompath . -status 8000"));
	}
}

} // anonymous namespace
