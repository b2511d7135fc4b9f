// The PP-01: its record and ROM set, the sixteen windows after reset and as
// the page registers map them (RAM, ROM, nothing), the plane write modes,
// the picture with the PPI's scroll and the keyboard lines, on our ROM
// (tests/support/pp01rom.h, 8080 code assembled with pasmo).
#include "systest.h"
#include "pp01rom.h"

#include "emu/driver.h"
#include "tempdir.h"

#include <gtest/gtest.h>

namespace {

sys_setup pp01_setup()
{
	sys_setup how;
	how.roms = pp01rom::rom_set(sys_assemble(ASM_8080, pp01rom::source(), 0));
	EXPECT_FALSE(how.roms.empty()) << "our 8080 program did not assemble";
	return how;
}

uint8_t *ram(sys_machine &m) { return druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG)); }

const uint32_t kPalette[8] = { 0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080 };

TEST(Pp01Record, RecordAndRomSet)
{
	sys_expect_record("pp01", "0", GAME_NO_SOUND, { "PP-01", "ZVT", "ep01.rom", "ep16.rom" });
	EXPECT_STREQ(driver_find_by_name("pp01")->year, "198?");
	const std::vector<sys_rom_file> files = sys_rom_set(driver_find_by_name("pp01"));
	ASSERT_EQ(files.size(), 16u);
	for (const sys_rom_file &f : files)
		EXPECT_EQ(f.length, 0x400u) << f.name;
}

// After reset every window shows the ROM page at 17000 (the last four
// files) and ignores writes; page registers read back what was written.
TEST(Pp01Windows, ResetAndPageRegisters)
{
	sys_machine m("pp01", pp01_setup());
	const uint8_t *rom = memory_region_base(m, "maincpu");
	for (offs_t w = 0; w < 16; w++)
		for (offs_t o : { 0x000u, 0x123u, 0xfffu })
		{
			EXPECT_EQ(sys_peek(m, w * 0x1000 + o), rom[0x17000 + o]) << std::hex << w << " " << o;
			EXPECT_EQ(sys_in(m, 0xe0 + w), 0xff);
		}
	sys_poke(m, 0x3123, uint8_t(~rom[0x17123]));
	EXPECT_EQ(sys_peek(m, 0x3123), rom[0x17123]);

	// clang-format off
	const struct { uint8_t port, value; offs_t window; int ram_page, rom_offset; const char *logged; } cases[] = {
		{ 0xe3, 0xe4, 0x3000, 0x4000, -1, nullptr },   // RAM page 4
		{ 0xf3, 0xf8, 0x3000, -1, 0x10000, nullptr },  // ROM page 8 (ports F0-FF alias E0-EF)
		{ 0xe3, 0xfc, 0x3000, -1, 0x14000, nullptr },
		{ 0xe5, 0x10, 0x5000, -1, -1, "05 10\n" },     // nothing there
		{ 0xe9, 0xf0, 0x9000, -1, -1, "09 f0\n" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.value));
		m.clear_log();
		sys_out(m, c.port, c.value);
		EXPECT_EQ(sys_in(m, c.port), c.value);
		EXPECT_EQ(sys_in(m, c.port ^ 0x10), c.value);
		if (c.ram_page >= 0)
		{
			ram(m)[c.ram_page + 0x10] = 0x42;
			EXPECT_EQ(sys_peek(m, c.window + 0x10), 0x42);
			sys_poke(m, c.window + 0x11, 0x43);
			EXPECT_EQ(ram(m)[c.ram_page + 0x11], 0x43);
		}
		else if (c.rom_offset >= 0)
		{
			EXPECT_EQ(sys_peek(m, c.window + 0x10), rom[c.rom_offset + 0x10]);
			const std::vector<uint8_t> before(ram(m), ram(m) + 0x10000);
			sys_poke(m, c.window + 0x10, uint8_t(~rom[c.rom_offset + 0x10]));
			EXPECT_TRUE(std::vector<uint8_t>(ram(m), ram(m) + 0x10000) == before);
		}
		else
		{
			const std::vector<uint8_t> before(ram(m), ram(m) + 0x10000);
			sys_poke(m, c.window + 0x10, 0x99);
			EXPECT_TRUE(std::vector<uint8_t>(ram(m), ram(m) + 0x10000) == before);
			EXPECT_NE(m.log().find(c.logged), std::string::npos) << m.log();
			EXPECT_NE(m.log().find("unmapped"), std::string::npos) << "not quietly";
		}
	}
}

// A plane page takes writes through the mode: bit 3 clear, its own plane;
// set, all three planes get the byte or 0 by bits 0-2.
TEST(Pp01Windows, PlaneWriteModes)
{
	sys_machine m("pp01", pp01_setup());
	uint8_t *r = ram(m);
	// clang-format off
	const struct { uint8_t page, mode; offs_t at; uint8_t red, green, blue; } cases[] = {
		{ 0xe6, 0x0b, 0x0010, 0x5a, 0x5a, 0x00 },   // red lower half, red and green
		{ 0xe6, 0x03, 0x0011, 0x5a, 0x00, 0x00 },   // bit 3 clear: red only
		{ 0xe7, 0x0c, 0x1012, 0x00, 0x00, 0x5a },   // red upper half, blue only
		{ 0xeb, 0x0f, 0x1013, 0x5a, 0x5a, 0x5a },   // green upper half, all
		{ 0xee, 0x00, 0x0014, 0x00, 0x00, 0x5a },   // blue lower half, plain
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.page));
		std::fill(r + 0x6000, r + 0x8000, 0);
		std::fill(r + 0xa000, r + 0xc000, 0);
		std::fill(r + 0xe000, r + 0x10000, 0);
		sys_out(m, 0xe2, c.page);
		sys_out(m, 0xcd, c.mode);
		sys_poke(m, 0x2000 + (c.at & 0xfff), 0x5a);
		EXPECT_EQ(r[0x6000 + c.at], c.red);
		EXPECT_EQ(r[0xa000 + c.at], c.green);
		EXPECT_EQ(r[0xe000 + c.at], c.blue);
		EXPECT_EQ(sys_peek(m, 0x2000 + (c.at & 0xfff)), r[(c.page & 15) * 0x1000 + (c.at & 0xfff)]);
	}
}

// Our ROM fills the planes and sets scroll 10h: the picture starts 16
// lines down and wraps; port A 0 shows it unscrolled.
TEST(Pp01Video, PlanesScrolledAndKeyboard)
{
	sys_machine m("pp01", pp01_setup());
	ASSERT_TRUE(sys_run_to_status(m, pp01rom::kStatus, 2));
	EXPECT_EQ(ram(m)[0x6123], pp01rom::red_byte(0x123));
	EXPECT_EQ(ram(m)[0xb456], pp01rom::green_byte(0x1456));
	EXPECT_EQ(ram(m)[0xf789], pp01rom::blue_byte(0x1789));
	for (uint8_t scroll : { pp01rom::kScroll, uint8_t(0) })
	{
		SCOPED_TRACE(int(scroll));
		sys_out(m, 0xc0, scroll);
		EXPECT_EQ(sys_in(m, 0xc0), scroll);
		m.run_frames(1);
		const sys_picture want = sys_computed_picture(256, 256, [&](int x, int y) {
			const uint32_t a = uint32_t((y + scroll) & 0xff) * 32 + uint32_t(x / 8);
			const int bit = 7 - x % 8;
			return kPalette[((pp01rom::red_byte(a) >> bit) & 1) << 2 | ((pp01rom::green_byte(a) >> bit) & 1) << 1 |
			                ((pp01rom::blue_byte(a) >> bit) & 1)];
		});
		EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	}

	// port C selects the line; bits 6-7 are Ctrl and Shift on every line
	m.press(ITEM_ID_A);        // LINE1 bit 4
	m.press(ITEM_ID_LSHIFT);
	m.run_frames(1);
	const struct { uint8_t line, value; } lines[] = { { 1, 0x6f }, { 0, 0x7f }, { 0x0f, 0x7f } };
	for (const auto &l : lines)
	{
		sys_out(m, 0xc2, l.line);
		EXPECT_EQ(sys_in(m, 0xc1), l.value) << int(l.line);
	}
}

TEST(Pp01Program, RunsHeadless)
{
	temp_dir dir;
	sys_write_rom_set(dir, "pp01", pp01_setup().roms);
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "pp01 -rompath . -status 8000"));
}

} // namespace
