// The ZSBC-3, DMS-5000 and DMS-86 monitors of ours (boardroms.h) run from
// their ROM sets' files and leave the screen blank; the ZRT-80's 6845
// draws its 8 KB video RAM (codes 0x80-0xFF as 0x00-0x7F, addresses past
// 0x1FFF wrapped) and the "Video" switch inverts the next frame.
#include "boardroms.h"
#include "systest.h"

#include "emu/memory.h"

#include <gtest/gtest.h>

namespace {

sys_picture black(int width, int height)
{
	return sys_computed_picture(width, height, [](int, int) { return 0u; });
}

TEST(Zsbc3, MonitorRunsAndTheControllerRomIsLoadedUnmapped)
{
	sys_setup how;
	std::vector<uint8_t> hdc(0x400);
	for (size_t i = 0; i < hdc.size(); i++)
		hdc[i] = uint8_t(i * 3 + 1);
	how.roms = { { "54-3002_zsbc_monitor_1.09.bin", sys_assemble(ASM_Z80, z80_signature_source(0x0800, 0)) },
		         { "54-8622_hdc13.bin", hdc } };
	sys_machine m("zsbc3", how);
	m.run_frames(3);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x0800), 'O');
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x0801), 'K');
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x0802), 0xff) << "an empty I/O space reads all ones";
	EXPECT_TRUE(std::equal(hdc.begin(), hdc.end(), memory_region_base(m, "hdc")));
	EXPECT_EQ(sys_picture_difference(sys_frame(m), black(640, 480)), "");
}

// Both 8086 boards: the monitor split into its even and odd ROMs.
TEST(DmsBoards, InterleavedMonitorsRunAtTheTopOfMemory)
{
	struct board
	{
		const char *system, *even, *odd;
		unsigned size;
	};
	for (const board &b : { board{ "dms5000", "dms-5000_54-8672e.bin", "dms-5000_54-8673o.bin", 0x4000 },
	                        board{ "dms86", "hns-86_54-8678.bin", "hns-86_54-8677.bin", 0x2000 } })
	{
		SCOPED_TRACE(b.system);
		const std::vector<uint8_t> image = sys_assemble(ASM_X86_16, x86_signature_source(b.size, 0x1fffe));
		ASSERT_EQ(image.size(), b.size);
		sys_setup how;
		how.roms = { { b.even, rom_lane(image, 0, 2) }, { b.odd, rom_lane(image, 1, 2) } };
		sys_machine m(b.system, how);
		m.run_frames(3);
		EXPECT_EQ(memory_read_byte_16le(m.program(), 0x400), 'O');
		EXPECT_EQ(memory_read_byte_16le(m.program(), 0x401), 'K');
		EXPECT_EQ(memory_read_byte_16le(m.program(), 0x402), 0x34) << "the last word of RAM";
		EXPECT_EQ(memory_read_byte_16le(m.program(), 0x403), 0x12);
		EXPECT_EQ(memory_read_byte_16le(m.program(), 0x20000), 0xff) << "past the RAM";
		EXPECT_EQ(sys_picture_difference(sys_frame(m), black(640, 480)), "");
	}
}

/* ----- ZRT-80 ----- */

std::vector<uint8_t> chargen_of_ours()
{
	std::vector<uint8_t> chargen(0x800);
	for (size_t i = 0; i < chargen.size(); i++)
		chargen[i] = uint8_t(i * 37 + (i >> 4) * 11);
	return chargen;
}

// 80 x 12 rows of 16 lines from 0x1FF8 (zrt80_monitor_source): the rows run
// past the end of the 8 KB.
sys_picture zrt80_picture(bool negative)
{
	const std::vector<uint8_t> chargen = chargen_of_ours();
	return sys_computed_picture(640, 192, [&](int x, int y) {
		const unsigned address = (0x1ff8u + unsigned(y / 16) * 80 + unsigned(x / 8)) & 0x1fff;
		const uint8_t code = uint8_t(((address & 0xff) ^ (address >> 8)) & 0x7f);
		const bool lit = ((chargen[(code << 4) | unsigned(y % 16)] >> (7 - x % 8)) & 1) != negative;
		return lit ? 0xffffffu : 0u;
	});
}

sys_setup zrt80_setup()
{
	sys_setup how;
	how.roms = { { "zrt80mon.z25", sys_assemble(ASM_Z80, zrt80_monitor_source()) },
		         { "zrt80chr.z30", chargen_of_ours() } };
	return how;
}

TEST(Zrt80, CrtcDrawsTheVideoRamWrappedAndFolded)
{
	sys_machine m("zrt80", zrt80_setup());
	m.run_frames(40);
	ASSERT_EQ(memory_read_byte_8le(m.program(), 0x4003), 0x55) << "our monitor did not finish";
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x4000), 0xe5) << "DIPSW2's defaults";
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x4001), 0xff) << "DIPSW3's defaults";
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x4002), 0x5a) << "the UART's scratch register";
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x1000), 0xff) << "the empty second ROM";
	EXPECT_EQ(sys_picture_difference(sys_frame(m), zrt80_picture(false)), "");

	ASSERT_TRUE(sys_set_field(m, "DIPSW1", 0x04, 0x04));   // "Video": "Negative"
	m.run_frames(2);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), zrt80_picture(true)), "");
}

} // namespace
