// The Super-80 family: records and ROM sets, the boot bank's 10 us, the
// keyboard on the PIO, the cassette bit-rate detector, port 0xF0 and its
// mirrors, the half speed, the Z80-binary quickload (with its refusals),
// the text screens, the VDUEB's registers, memory windows, cursor and PCG.
// No Super-80 ROM is free: the machines boot a monitor of ours
// (tests/support/super80rom.h), assembled here with pasmo.
#include "systest.h"
#include "super80rom.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/super80.h"
#include "emu/driver.h"
#include "emu/video.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

typedef std::map<std::string, std::vector<uint8_t>> rom_files;

bool is_vdueb(const std::string &system) { return system == "super80r" || system == "super80v"; }

// Our monitor as every "u26" file of the set and the character ROMs of the
// tests; empty when pasmo fails.
rom_files super80_roms(const std::string &system)
{
	const std::vector<uint8_t> rom = sys_assemble(ASM_Z80, super80rom::source(is_vdueb(system)), 0xc000);
	if (rom.empty())
		return {};
	rom_files roms;
	for (const char *u26 : { "super80.u26", "super80d.u26", "super80f.u26", "super80g.u26", "super80e.u26",
	                         "s80-8r0.u26", "super80r.u26", "super80s.u26", "s80-v37v.u26" })
		roms[u26] = rom;
	roms["super80.u27"] = super80rom::char_rom(0x400);
	roms["super80d.u27"] = super80rom::char_rom(0x800);
	roms["super80e.u27"] = super80rom::char_rom(0x1000);
	roms["s80hmce.ic24"] = super80rom::char_rom(0x800);
	return roms;
}

#define BOOT_SUPER80(m, system, ...)                               \
	rom_files roms_ = super80_roms(system);                        \
	if (roms_.empty())                                             \
		FAIL() << "our Z80 program did not assemble";              \
	sys_setup how_;                                                \
	__VA_ARGS__;                                                   \
	how_.roms = roms_;                                             \
	sys_machine m(system, how_)

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
void out(sys_machine &m, offs_t port, uint8_t data) { memory_write_byte_8le(io(m), port, data); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
uint16_t peek16(sys_machine &m, offs_t a) { return uint16_t(peek(m, a) | (peek(m, a + 1) << 8)); }
super80_state *state(sys_machine &m) { return super80_get_state(m); }
attotime usec(int n) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * n); }
void crtc_w(sys_machine &m, uint8_t index, uint8_t data)
{
	out(m, 0x10, index);
	out(m, 0x11, data);
}

const char *const kSystems[] = { "super80", "super80d", "super80e", "super80m", "super80r", "super80v" };

/* ----- records ----- */

TEST(Super80Records, SixRecordsWithTheirRomSets)
{
	// clang-format off
	const struct { const char *name, *parent, *description, *files; } cases[] = {
		{ "super80",  "0",       "Super-80 (V1.2)",                "super80.u26 super80.u33 super80.u42 super80.u27 " },
		{ "super80d", "super80", "Super-80 (V2.2)",                "super80d.u26 super80f.u26 super80g.u26 super80.u33 super80.u42 super80d.u27 " },
		{ "super80e", "super80", "Super-80 (El Graphix 4)",        "super80e.u26 super80.u33 super80.u42 super80e.u27 " },
		{ "super80m", "super80", "Super-80 (8R0)",                 "s80-8r0.u26 s80-8r0.u33 s80-8r0.u42 super80e.u27 super80d.u27 " },
		{ "super80r", "super80", "Super-80 (with VDUEB)",          "super80r.u26 super80s.u26 super80.u33 super80.u42 s80hmce.ic24 " },
		{ "super80v", "super80", "Super-80 (with enhanced VDUEB)", "s80-v37v.u26 s80-v37.u33 s80-v37.u42 s80hmce.ic24 " },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->description, c.description);
		EXPECT_STREQ(driver->year, "1981");
		EXPECT_STREQ(driver->manufacturer, "Dick Smith Electronics");
		EXPECT_EQ(driver->flags, 0u);
		std::string files;
		for (const sys_rom_file &f : sys_rom_set(driver))
			files += f.name + " ";
		EXPECT_EQ(files, c.files);
	}
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	EXPECT_NE(sys_listxml("super80d").find("<biosset name=\"super80f\" description=\"MDS (original)\""),
	          std::string::npos);
	const std::string v = sys_listxml("super80v");
	EXPECT_NE(v.find("<configuration name=\"Colour\""), std::string::npos);
	EXPECT_EQ(v.find("2 MHz always"), std::string::npos) << "fixed on the VDUEB boards";
}

/* ----- boot, ports, keyboard ----- */

TEST(Super80Machine, MonitorAtZeroForTenMicrosecondsThenRam)
{
	for (const char *system : kSystems)
	{
		SCOPED_TRACE(system);
		BOOT_SUPER80(m, system);
		EXPECT_EQ(peek(m, 0x0000), 0xc3) << "the monitor's jump";
		EXPECT_EQ(peek16(m, 0x0001), 0xc003);
		m.run_for(usec(9));
		EXPECT_EQ(peek(m, 0x0000), 0xc3);
		m.run_for(usec(2));
		EXPECT_EQ(peek(m, 0x0000), memory_region_base(m, "maincpu")[0]) << "RAM";
		m.run_frames(20);
		EXPECT_EQ(peek(m, super80rom::kStatus), 0x00) << "the monitor ran";
		m.harness().reset();
		EXPECT_EQ(peek(m, 0x0000), 0xc3) << "a reset shows the monitor again";
	}
}

TEST(Super80Machine, KeyLatchSelectsTheRows)
{
	BOOT_SUPER80(m, "super80");
	m.press(ITEM_ID_C);   // LINE3 bit 0
	m.press(ITEM_ID_H);   // LINE0 bit 1
	m.run_frames(3);
	// clang-format off
	const struct { uint8_t latch, port_b; } cases[] = {
		{ 0xff, 0xff }, { 0xf7, 0xfe }, { 0xfe, 0xfd }, { 0xf6, 0xfc }, { 0xfb, 0xff }, { 0x00, 0xfc },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		out(m, 0xf8, c.latch);   // PIO port A
		EXPECT_EQ(state(m)->keylatch, c.latch);
		EXPECT_EQ(in(m, 0xfa), c.port_b) << std::hex << int(c.latch);
	}
}

TEST(Super80Machine, PortF0MirrorsAndF2)
{
	BOOT_SUPER80(m, "super80");
	m.run_frames(2);
	for (offs_t port : { 0xe0, 0xe4, 0xf0, 0xf4 })
	{
		out(m, port, uint8_t(0x20 | (port & 0x1f)));
		EXPECT_EQ(state(m)->port_f0, uint8_t(0x20 | (port & 0x1f))) << std::hex << port;
	}
	for (offs_t port : { 0xe2, 0xe6, 0xf2, 0xf6 })
		EXPECT_EQ(in(m, port) & 0xf8, 0x20 | 0x40 | 0x08) << "DSW defaults, bit 3 always set";
	out(m, 0xe5, 0x31);
	EXPECT_EQ(state(m)->screen_base, 0x3000);
	EXPECT_EQ(state(m)->charset_sel, 1);
	EXPECT_EQ(in(m, 0xdc) & 0x7f, 0x7f) << "bit 7 is the printer's busy line";
	EXPECT_EQ(peek(m, 0xf000), 0xff);
}

TEST(Super80Machine, VduebRevisionSetsPortF0Bits)
{
	BOOT_SUPER80(m, "super80r");
	m.run_frames(2);
	out(m, 0xf0, 0x02);
	EXPECT_EQ(state(m)->port_f0, 0x16) << "bits 2 and 4 set on the VDUEB";
}

// A tape whose edges come 50 and 70 ticks (of 5 us) apart: the falling
// edge after 50 ticks sets port F2 bit 0, the rising one after 70 clears
// it; bit 1 turns over on each rising edge.
TEST(Super80Cassette, BitRateDetectorOnPortF2)
{
	std::vector<int16_t> tape;
	auto level = [&](int16_t v, int n) { tape.insert(tape.end(), size_t(n), v); };
	level(-20000, 4000);
	for (int i = 0; i < 20; i++)
	{
		level(20000, 50);
		level(-20000, 70);
		level(20000, 400);
		level(-20000, 400);
	}
	BOOT_SUPER80(m, "super80", how_.media = { { "cass", "edges.wav", sys_wav_file(tape, 200000) } });
	m.run_frames(10);
	cassette_change_state(machine_find_device(m, "cassette"), CASSETTE_PLAY, CASSETTE_MASK_UISTATE);
	out(m, 0xf0, 0x04);   // the motor on
	int falls = 0, rises = 0, toggles = 0;
	uint8_t previous = in(m, 0xf2);
	for (int t = 0; t < 23000; t++)
	{
		m.run_for(usec(5));
		const uint8_t bits = in(m, 0xf2);
		if ((previous & 4) && !(bits & 4))
		{
			// every other fall comes 50 ticks after its rise, the others 400
			falls++;
			EXPECT_EQ(bits & 1, falls % 2) << "fall " << falls << " at " << t;
		}
		if (!(previous & 4) && (bits & 4))
		{
			// every rise comes 70 or more ticks after its fall
			rises++;
			toggles += ((bits ^ previous) & 2) ? 1 : 0;
			EXPECT_EQ(bits & 1, 0) << "rise " << rises << " at " << t;
		}
		EXPECT_EQ(bits & 8, 8);
		previous = bits;
	}
	EXPECT_GE(falls, 38);
	EXPECT_EQ(toggles, rises);
	out(m, 0xf0, 0x06);   // the motor off: the detector stops
	const uint8_t stopped = state(m)->cass_bits;
	m.run_frames(5);
	EXPECT_EQ(state(m)->cass_bits, stopped);
}

// With the screen on the first boards run every other 10 ms unless "2 MHz
// always"; our monitor's idle loop counts its turns.
TEST(Super80Machine, HalfSpeedUnlessTwoMegahertzAlways)
{
	unsigned turns[2] = { 0, 0 };
	for (int always : { 0, 1 })
	{
		SCOPED_TRACE(always);
		BOOT_SUPER80(m, "super80");
		ASSERT_TRUE(sys_set_field(m, "CONFIG", 0x02, always ? 0x00 : 0x02));
		m.run_frames(10);
		const uint16_t before = peek16(m, super80rom::kLoops);
		bool halted = false;
		for (int i = 0; i < 50; i++)
		{
			m.run_for(usec(5000));
			halted = halted || state(m)->halt_phase == 1;
		}
		turns[always] = uint16_t(peek16(m, super80rom::kLoops) - before);
		EXPECT_EQ(halted, always == 0);
	}
	EXPECT_NEAR(double(turns[1]) / turns[0], 2.0, 0.1);
}

/* ----- quickloads ----- */

std::string z80bin(const std::string &name, uint16_t exec, uint16_t start, const std::vector<uint8_t> &code)
{
	std::string bin = std::string(7, '\0') + name + "\x1a";
	const uint16_t end = uint16_t(start + code.size() - 1);
	for (uint16_t v : { exec, start, end })
		bin += std::string{ char(v), char(v >> 8) };
	return bin + std::string(code.begin(), code.end());
}

TEST(Super80Quickload, Z80BinaryRunsAndBadFilesAreRefused)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_Z80, R"(
	org 9000h
	ld a, 5Ah
	ld (8020h), a
idle:
	jr idle
)", 0x9000);
	ASSERT_FALSE(code.empty());
	{
		BOOT_SUPER80(m, "super80", how_.media = { { "quik", "prog.bin", z80bin("PROG", 0x9000, 0x9000, code) } });
		m.run_seconds(2);
		EXPECT_EQ(peek(m, 0x9000), code[0]);
		EXPECT_EQ(peek(m, 0x8020), 0x5a) << "started by autorun";
	}
	// clang-format off
	const struct { const char *what; std::string bytes; const char *message; } cases[] = {
		{ "no end of the name",  std::string(7, '\0') + "PROG",                     "Unexpected EOF while getting file name" },
		{ "a 300-byte name",     std::string(7, '\0') + std::string(300, 'N'),      "File name too long" },
		{ "a cut header",        std::string(7, '\0') + "P\x1a\x00\x90\x00",        "Unexpected EOF while getting file size" },
		{ "a cut body",          z80bin("P", 0x9000, 0x9000, code).substr(0, 17),  "P: Unexpected EOF while writing byte to 9002" },
		{ "an empty file",       "",                                                "The file is empty" },
	};
	// clang-format on
	const rom_files roms = super80_roms("super80");
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		temp_dir dir;
		ASSERT_TRUE(sys_write_rom_set(dir, driver_find_by_name("super80"), roms));
		ASSERT_TRUE(dir.write("bad.bin", c.bytes));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "super80 -rompath . -quik bad.bin -video none -nosound -nothrottle "
		                                             "-seconds_to_run 3",
		                                 &status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find(c.message), std::string::npos) << out;
	}
}

// A cartridge fills C000-EFFF: 12 KB loads whole, a longer file is refused
// rather than cut.
TEST(Super80Cartridge, TwelveKilobytesLoadLongerIsRefused)
{
	std::string rom(0x3000, '\0');
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = char(i * 7 + 1);
	{
		BOOT_SUPER80(m, "super80", how_.media = { { "cart", "full.rom", rom } });
		EXPECT_EQ(peek(m, 0xc000), uint8_t(rom[0]));
		EXPECT_EQ(peek(m, 0xefff), uint8_t(rom[0x2fff]));
	}
	temp_dir dir;
	ASSERT_TRUE(sys_write_rom_set(dir, driver_find_by_name("super80"), super80_roms("super80")));
	ASSERT_TRUE(dir.write("long.rom", rom + "X"));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "super80 -rompath . -cart long.rom -video none -nosound -nothrottle "
	                                             "-seconds_to_run 1",
	                                 &status);
	EXPECT_NE(status, 0) << out;
	EXPECT_NE(out.find("at most 12288 bytes"), std::string::npos) << out;
}

/* ----- the screens ----- */

// Scan line n of a character is byte (n & 7) x 2 + (n >> 3).
int line_byte(int n) { return (n & 7) * 2 + (n >> 3); }

uint32_t rgb(uint32_t v) { return v & 0xffffff; }

// Our monitor's screen on the first boards: code i in cell i from 7000.
sys_picture text_picture(const std::string &system, uint32_t colour_setting)
{
	const std::vector<uint8_t> rom = super80rom::char_rom(system == "super80" ? 0x400 : system == "super80d" ? 0x800 : 0x1000);
	return sys_computed_picture(256, 160, [&](int x, int y) -> uint32_t {
		const int i = (y / 10) * 32 + x / 8, lb = line_byte(y % 10);
		const uint8_t k = uint8_t(i);
		uint8_t glyph;
		if (system == "super80")
			glyph = rom[((k & 0x3f) << 4) + lb];
		else if (system == "super80d")
			glyph = uint8_t(rom[((k & 0x7f) << 4) + lb] ^ ((k & 0x80) ? 0xff : 0));
		else
			glyph = rom[(k << 4) + lb];
		const bool on = (glyph >> (7 - x % 8)) & 1;
		if (system != "super80m")
			return on ? 0xffffff : 0;
		if (colour_setting & 0x40)
			return on ? rgb(super80_palette_a[colour_setting == 0x60 ? 15 : 5]) : 0;
		const uint8_t a = uint8_t(5 * i + 3);
		return rgb(super80_palette_a[on ? (a & 15) : (a >> 4)]);
	});
}

TEST(Super80Screen, TextFramesEqualTheirPictures)
{
	// clang-format off
	const struct { const char *system; uint32_t colour; } cases[] = {
		{ "super80", 0x40 }, { "super80d", 0x40 }, { "super80e", 0x40 },
		{ "super80m", 0x40 }, { "super80m", 0x60 }, { "super80m", 0x20 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.colour));
		BOOT_SUPER80(m, c.system);
		if (std::string(c.system) == "super80m")
		{
			ASSERT_TRUE(sys_set_field(m, "CONFIG", 0x60, c.colour));
		}
		m.run_frames(10);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), text_picture(c.system, c.colour)), "");
	}
	// super80: 0x41 and 0x01 alike; super80d: 0xC1 is 0x41 inverted
	const sys_picture plain = text_picture("super80", 0), inverse = text_picture("super80d", 0);
	for (int y = 20; y < 30; y++)
		for (int x = 0; x < 8; x++)
		{
			EXPECT_EQ(plain.at(8 + x, y), plain.at(8 + x, 0 + y - 20)) << "0x41 = 0x01";
			EXPECT_NE(inverse.at(8 + x, y + 40), inverse.at(8 + x, y)) << "0xC1 inverts 0x41";
		}
	// screen off: character 0x20 everywhere
	BOOT_SUPER80(m, "super80");
	m.run_frames(5);
	out(m, 0xf0, 0x02);
	m.run_frames(1);
	const sys_picture off = sys_frame(m);
	ASSERT_FALSE(off.pixels.empty());
	const std::vector<uint8_t> rom = super80rom::char_rom(0x400);
	EXPECT_EQ(off.at(3, 4), 0xff000000u | (((rom[(0x20 << 4) + line_byte(4)] >> 4) & 1) ? 0xffffff : 0));
	EXPECT_EQ(off.at(3, 4), off.at(3 + 8 * 17, 4 + 10 * 9));
}

// The VDUEB's 80 x 25 characters of 12 lines, 7 pixels each: code i from
// the video RAM, codes from 80 inverted (port F0 bit 4 clear) or the PCG.
sys_picture vdueb_picture(bool pcg, bool colour)
{
	const std::vector<uint8_t> rom = super80rom::char_rom(0x800);
	return sys_computed_picture(560, 300, [&](int x, int y) -> uint32_t {
		const int i = (y / 12) * 80 + x / 7, ra = y % 12;
		uint8_t code = uint8_t(i), invert = 0;
		uint8_t glyph;
		if ((code & 0x80) && !pcg)
		{
			code &= 0x7f;
			invert = 0xff;
		}
		if (code < 0x80)
			glyph = uint8_t(rom[(code << 4) + ra] ^ invert);
		else
			glyph = uint8_t((((code - 0x80) << 4) + ra) ^ 0x55);
		const bool on = (glyph >> (7 - x % 7)) & 1;
		if (!colour)
			return on ? rgb(super80_palette_a[5]) : 0;
		const uint8_t a = uint8_t(5 * (i & 0x7ff) + 3);
		return rgb(super80_palette_a[on ? (a & 15) : (a >> 4)]);
	});
}

TEST(Super80Screen, VduebFrameVisibleAreaAndPcg)
{
	BOOT_SUPER80(m, "super80v");
	m.run_frames(10);
	const rectangle *visible = video_screen_get_visible_area(m->primary_screen);
	EXPECT_EQ(visible->max_x, 559);
	EXPECT_EQ(visible->max_y, 299);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), vdueb_picture(false, false)), "");
	out(m, 0xf0, 0x16);   // code 0x85 shows PCG 0x85
	m.run_frames(1);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), vdueb_picture(true, false)), "");
	ASSERT_TRUE(sys_set_field(m, "CONFIG", 0x60, 0x20));
	m.run_frames(2);
	EXPECT_EQ(sys_picture_difference(sys_frame(m), vdueb_picture(true, true)), "");
	// the windows: F000 video or colour RAM by bit 2, F800 the PCG by bit 4
	out(m, 0xf0, 0x06);
	EXPECT_EQ(peek(m, 0xf005), 0x05);
	EXPECT_EQ(peek(m, 0xf805), super80rom::char_rom(0x800)[5]) << "the character ROM";
	out(m, 0xf0, 0x16);
	EXPECT_EQ(peek(m, 0xf805), 0x05 ^ 0x55) << "the PCG";
	out(m, 0xf0, 0x02);
	EXPECT_EQ(peek(m, 0xf005), uint8_t(5 * 5 + 3)) << "colour RAM";
}

TEST(Super80Screen, VduebCursorLinesAndVisibleArea)
{
	BOOT_SUPER80(m, "super80v");
	m.run_frames(3);
	super80_state *s = state(m);
	// clang-format off
	const struct { uint8_t r9, r10, r11; uint16_t lines; } cases[] = {   // bit n: scan line n
		{ 0x0f, 0x0b, 0x0c, 0x1800 },
		{ 0x0f, 0x0d, 0x02, 0xe007 },   // split
		{ 0x0f, 0x03, 0x02, 0xffff },   // start = R11 + 1: all
		{ 0x0b, 0x02, 0x0e, 0xffff },   // R11 above R9
		{ 0x05, 0x08, 0x09, 0x0000 },   // R9 below the start
	};
	// clang-format on
	for (const auto &c : cases)
	{
		crtc_w(m, 9, c.r9);
		crtc_w(m, 10, c.r10);
		crtc_w(m, 11, c.r11);
		uint16_t lines = 0;
		for (int n = 0; n < 16; n++)
			lines |= uint16_t(s->cursor_mask[n] == 0xff ? 1 << n : 0);
		EXPECT_EQ(lines, c.lines) << std::hex << int(c.r10) << " " << int(c.r11);
	}
	crtc_w(m, 9, 11);
	crtc_w(m, 1, 40);
	const rectangle *visible = video_screen_get_visible_area(m->primary_screen);
	EXPECT_EQ(visible->max_x, 279);
	crtc_w(m, 6, 40);   // 40 x 12 - 1 = 479 lines: above 459, the area stays
	EXPECT_EQ(s->vdueb_regs[6], 40);
	EXPECT_EQ(s->vdueb_regs[3], 0x0c);
	crtc_w(m, 4, 0xff);
	EXPECT_EQ(s->vdueb_regs[4], 0x7f) << "masked";
}

} // anonymous namespace
