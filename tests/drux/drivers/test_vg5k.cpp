// test_vg5k.cpp - the VG-5000 on its record, through ROMs of our own
// assembled with pasmo: RAM above the ROM, I/O that reads all ones, the two
// system ROMs, the character set rearranged at start-up and a screen that
// stays blank.
#include "spcroms.h"
#include "systest.h"
#include "tempdir.h"

#include "emu/machine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace spcroms;

TEST(Vg5kRecord, FlagsAndSystemRoms)
{
	sys_expect_record("vg5k", "0", 0x208, { "VG-5000", "vg5k.bin", "vg5k.rom", "charset.rom", "VG 5000 (alt)" });
}

// The program writes its mark to 4010, what port 12 and address C000 read
// to 4011 and 4012 (after writing 0x5A there).
std::vector<uint8_t> vg5k_rom(uint8_t mark)
{
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, program(VG5K, "\tld a," + hex(mark) +
	                                                                  "\n\tld (04010h),a\n\tin a,(012h)\n"
	                                                                  "\tld (04011h),a\n\tld a,05ah\n\tld (0c000h),a\n"
	                                                                  "\tld a,(0c000h)\n\tld (04012h),a\n"));
	rom.resize(0x4000, 0xff);
	return rom;
}

std::vector<uint8_t> charset()
{
	std::vector<uint8_t> c(0x2000);
	for (size_t i = 0; i < c.size(); i++)
		c[i] = uint8_t(i * 3 + (i >> 8));
	return c;
}

sys_setup vg5k_setup(const char *bios)
{
	sys_setup how;
	how.roms = { { "vg5k.bin", vg5k_rom(0x11) }, { "vg5k.rom", vg5k_rom(0x22) }, { "charset.rom", charset() } };
	if (bios != nullptr)
		how.options.push_back({ "bios", bios });
	return how;
}

TEST(Vg5kSystem, SystemRomsRamAndIo)
{
	struct row { const char *bios; uint8_t mark; };
	for (const row &r : { row{ nullptr, 0x11 }, row{ "default", 0x11 }, row{ "alt", 0x22 } })
	{
		SCOPED_TRACE(r.bios != nullptr ? r.bios : "no -bios");
		sys_machine m("vg5k", vg5k_setup(r.bios));
		ASSERT_TRUE(sys_run_to_status(m, VG5K_STATUS));
		EXPECT_EQ(sys_peek(m, 0x4010), r.mark);
		EXPECT_EQ(sys_peek(m, 0x4011), 0xff) << "I/O reads all ones";
		EXPECT_EQ(sys_peek(m, 0x4012), 0x5a) << "RAM at C000";
	}
}

TEST(Vg5kSystem, SysrunStopsOnTheStatusByte)
{
	temp_dir dir;
	sys_write_rom_set(dir, "vg5k", vg5k_setup(nullptr).roms);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "vg5k -rompath . -frames 60 -status 4000"));
}

TEST(Vg5kVideo, CharacterSetRearrangedAndScreenBlank)
{
	sys_machine m("vg5k", vg5k_setup(nullptr));
	const uint8_t *gfx = memory_region_base(m, "gfx1");
	ASSERT_NE(gfx, nullptr);
	const std::vector<uint8_t> source = charset();
	// byte 4i + j of a 64-byte group lands at 16j + i of its copy
	struct row { uint32_t from, to; };
	for (const row &r : { row{ 0x0000, 0x2000 }, row{ 0x0001, 0x2010 }, row{ 0x0004, 0x2001 }, row{ 0x0043, 0x2070 },
	                      row{ 0x07ff, 0x27ff }, row{ 0x1000, 0x2800 }, row{ 0x1006, 0x2021 + 0x800 },
	                      row{ 0x17ff, 0x2fff } })
		EXPECT_EQ(gfx[r.to], source[r.from]) << std::hex << r.from << " -> " << r.to;
	EXPECT_EQ(std::vector<uint8_t>(gfx, gfx + 0x2000), source) << "the source stays";

	m.run_frames(5);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 640);
	ASSERT_EQ(frame.height, 480);
	EXPECT_EQ(sys_picture_difference(frame, sys_computed_picture(640, 480, [&](int, int) { return frame.at(0, 0); })), "");
}

} // namespace
