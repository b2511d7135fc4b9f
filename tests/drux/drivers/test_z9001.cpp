// The Z9001 family on an operating system of ours (tests/support/
// robotronrom.h, pasmo): every record and BIOS option boots at F000, the
// screen is the video RAM through the first font, the KC 87s' BASIC is
// loaded at C000 of the region, and sysrun stops on the status byte.
#include "robotronrom.h"
#include "systest.h"

#include <gtest/gtest.h>

namespace {

using namespace robotronrom;

const uint32_t BLACK = 0xff000000u, WHITE = 0xffffffffu;

struct z9001_record
{
	const char *system, *os, *basic;   // basic: null without
};

const z9001_record RECORDS[] = {
	{ "z9001", "os____f0.851", nullptr },        { "kc85_111", "os____f0.851", nullptr },
	{ "kc87_10", "os____f0.851", "basic_c0.87a" }, { "kc87_11", "os____f0.851", "basic_c0.87a" },
	{ "kc87_20", "os____f0.87b", "basic_c0.87b" }, { "kc87_21", "os____f0.87b", "basic_c0.87b" },
};

std::vector<uint8_t> basic_rom()
{
	std::vector<uint8_t> rom(0x2800);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = uint8_t(i * 3 + 1);
	return rom;
}

// The fonts after the first all set: any use of them shows.
sys_setup z9001_setup(const z9001_record &r, const char *os_file = nullptr, const char *bios = nullptr)
{
	sys_setup how;
	const std::vector<uint8_t> os = sys_assemble(ASM_Z80, z9001_os_source(), 0xf000);
	how.roms = { { os_file != nullptr ? os_file : r.os, os },
		         { "chargen.851", font(256) },
		         { "zg_cga.rom", std::vector<uint8_t>(0x800, 0xff) },
		         { "zg_cgai.rom", std::vector<uint8_t>(0x800, 0xff) },
		         { "zg_de.rom", std::vector<uint8_t>(0x800, 0xff) } };
	if (r.basic != nullptr)
		how.roms[r.basic] = basic_rom();
	if (bios != nullptr)
		how.options.push_back({ "bios", bios });
	return how;
}

TEST(Z9001, EveryRecordDrawsTheVideoRamThroughTheFirstFont)
{
	for (const z9001_record &r : RECORDS)
	{
		SCOPED_TRACE(r.system);
		sys_machine m(r.system, z9001_setup(r));
		m.run_frames(3);
		ASSERT_EQ(sys_peek(m, 0x0100), 0) << "the operating system ran from F000";
		std::vector<uint8_t> vram;
		for (offs_t a = 0xec00; a < 0xec00 + 960; a++)
			vram.push_back(sys_peek(m, a));
		for (size_t i = 0; i < vram.size(); i++)
			ASSERT_EQ(vram[i], uint8_t(i)) << i;
		const sys_picture want = sys_computed_picture(320, 192, [&](int x, int y) {
			const uint8_t code = vram[size_t(y / 8 * 40 + x / 8)];
			return (font_row(code, y % 8) & (0x80 >> (x % 8))) != 0 ? WHITE : BLACK;
		});
		EXPECT_EQ("", sys_picture_difference(sys_frame(m), want));
		// the KC 87s' BASIC is in the region at C000, behind the RAM the map puts there
		sys_poke(m, 0xc000, 0x00);
		EXPECT_EQ(sys_peek(m, 0xc000), 0x00);
		if (r.basic != nullptr)
		{
			const uint8_t *region = memory_region_base(m, "maincpu");
			EXPECT_EQ(std::vector<uint8_t>(region + 0xc000, region + 0xe800), basic_rom());
		}
		// the OS is read only; I/O is unmapped
		sys_poke(m, 0xf000, 0x00);
		EXPECT_EQ(sys_peek(m, 0xf000), 0xf3) << "di";
		EXPECT_EQ(sys_in(m, 0x80), 0xff);
	}
}

TEST(Z9001, RomBankSystemsBootFromTheirOwnFiles)
{
	const struct { const char *bios, *file; } options[] = { { "rb20", "os_rb20.rom" }, { "rb21", "os_rb21.rom" } };
	for (const auto &o : options)
	{
		SCOPED_TRACE(o.bios);
		sys_machine m("kc87_21", z9001_setup(RECORDS[5], o.file, o.bios));
		m.run_frames(2);
		EXPECT_EQ(sys_peek(m, 0x0100), 0);
	}
}

TEST(Z9001, SysrunStopsOnTheStatusByte)
{
	temp_dir dir;
	sys_write_rom_set(dir, "z9001", z9001_setup(RECORDS[0]).roms);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "z9001 -rompath . -status 100"));
}

} // namespace
