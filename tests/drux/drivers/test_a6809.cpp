// The Acorn 6809: the CPU starts a ROM of ours (hand-encoded 6809 bytes)
// at F800 through the reset vector, and the screen stays black.
#include "systest.h"

#include "emu/addrmap.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// F800: the status bytes at 0100 (80 DE B0 61), then 0 there; a loop.
std::vector<uint8_t> a6809_rom()
{
	std::vector<uint8_t> rom = {
		0x86, 0x80, 0xb7, 0x01, 0x00,   // lda #$80; sta $0100
		0x86, 0xde, 0xb7, 0x01, 0x01,   // lda #$de; sta $0101
		0x86, 0xb0, 0xb7, 0x01, 0x02,   // lda #$b0; sta $0102
		0x86, 0x61, 0xb7, 0x01, 0x03,   // lda #$61; sta $0103
		0x4f, 0xb7, 0x01, 0x00,         // clra; sta $0100
		0x20, 0xfe,                     // bra *
	};
	rom.resize(0x800, 0x12);            // nop
	rom[0x7fe] = 0xf8;                  // reset vector F800
	rom[0x7ff] = 0x00;
	return rom;
}

TEST(Acorn6809, StartsItsRomAtF800AndDrawsNothing)
{
	sys_setup how;
	how.roms = { { "acorn6809.bin", a6809_rom() } };
	sys_machine m("a6809", how);
	const game_driver *d = m->gamedrv;
	EXPECT_STREQ(d->description, "6809");
	EXPECT_STREQ(d->year, "1980?");
	EXPECT_STREQ(d->manufacturer, "Acorn");
	EXPECT_EQ(d->flags, 0x208u);
	EXPECT_EQ(m.cpu()->clock, 4000000u);
	m.run_frames(3);
	address_space *space = m.program();
	EXPECT_EQ(memory_read_byte_8le(space, 0x0100), 0x00);
	EXPECT_EQ(memory_read_byte_8le(space, 0x0103), 0x61);
	EXPECT_EQ(device_get_info_int(m.cpu(), CPUINFO_REGISTER + REG_GENPC), 0xf818) << "in the loop of our ROM";
	// RAM up to F7FF, the ROM above it
	memory_write_byte_8le(space, 0xf7ff, 0x5a);
	memory_write_byte_8le(space, 0xf800, 0x00);
	EXPECT_EQ(memory_read_byte_8le(space, 0xf7ff), 0x5a);
	EXPECT_EQ(memory_read_byte_8le(space, 0xf800), 0x86);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(sys_picture_difference(frame, sys_computed_picture(640, 480, [](int, int) { return 0u; })), "");
}

// 0400-07FF of the RAM is the video RAM: the CPU's stores land in it.
TEST(Acorn6809, VideoRamIs0400To07FFOfTheRam)
{
	std::vector<uint8_t> rom = a6809_rom();
	const std::vector<uint8_t> stores = {
		0x86, 0x5a, 0xb7, 0x04, 0x00,   // lda #$5a; sta $0400
		0x86, 0xa5, 0xb7, 0x07, 0xff,   // lda #$a5; sta $07ff
		0x20, 0xfe,                     // bra *
	};
	std::copy(stores.begin(), stores.end(), rom.begin());
	sys_setup how;
	how.roms = { { "acorn6809.bin", rom } };
	sys_machine m("a6809", how);
	m.run_frames(1);
	const uint8_t *video = static_cast<const uint8_t *>(m->generic.videoram);
	ASSERT_NE(video, nullptr);
	EXPECT_EQ(m->generic.videoram_size, 0x400u);
	EXPECT_EQ(video[0], 0x5a);
	EXPECT_EQ(video[0x3ff], 0xa5);
	memory_write_byte_8le(m.program(), 0x0401, 0x33);
	EXPECT_EQ(video[1], 0x33);
}

// The I/O map has no entries and reads 0xFF where nothing is mapped.
TEST(Acorn6809, IoMapIsEmptyAndUnmappedHigh)
{
	sys_setup how;
	how.roms = { { "acorn6809.bin", a6809_rom() } };
	sys_machine m("a6809", how);
	const device_config *cpu = m.cpu()->baseconfig;
	ASSERT_NE(cpu->address_map[ADDRESS_SPACE_IO], nullptr);
	address_map *map = address_map_alloc(cpu, m->gamedrv, ADDRESS_SPACE_IO, nullptr);
	EXPECT_EQ(map->entrylist, nullptr);
	EXPECT_EQ(map->unmapval, 1) << "unmapped reads high: 0xFF";
	address_map_free(map);
}

TEST(Acorn6809, SysrunStopsOnTheStatusByte)
{
	const std::vector<uint8_t> rom = a6809_rom();
	temp_dir dir;
	ASSERT_TRUE(dir.write("a6809/acorn6809.bin", std::string(rom.begin(), rom.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "a6809 -rompath . -status 100"));
}

} // namespace
