// The PC-8001 and PC-8001mkII on our ROM (tests/support/pc8001rom.h): the
// records and ROM sets, memory by RAM size, the text screen drawn by the
// 8257 feeding the uPD3301 (80 and 40 columns) against the picture from the
// same RAM and font, the ports 0x30, 0x31 and 0x40, the keyboard and the
// clock's wiring, and a sysrun run.
#include "systest.h"
#include "pc8001rom.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/pc8001.h"
#include "emu/driver.h"
#include "emu/machine/upd1990a.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using rom_files = std::map<std::string, std::vector<uint8_t>>;

rom_files pc8001_roms(const char *system, const pc8001rom::options &o = pc8001rom::options())
{
	const std::vector<uint8_t> rom = sys_assemble(ASM_Z80, pc8001rom::source(o), 0);
	if (rom.empty())
		return {};
	const std::string name = std::string(system) == "pc8001mk2" ? "n80_2.rom" : "n80v101.rom";
	return { { name, rom }, { "font.rom", pc8001rom::font() } };
}

#define BOOT_PC8001(m, system, opts, ...)                     \
	rom_files roms_ = pc8001_roms(system, opts);              \
	if (roms_.empty())                                        \
		FAIL() << "our Z80 program did not assemble";         \
	sys_setup how_;                                           \
	__VA_ARGS__;                                              \
	how_.roms = roms_;                                        \
	sys_machine m(system, how_)

pc8001_state *state(sys_machine &m) { return static_cast<pc8001_state *>(m.get()->driver_data); }
address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t in(sys_machine &m, offs_t port) { return memory_read_byte_8le(io(m), port); }
void out(sys_machine &m, offs_t port, uint8_t data) { memory_write_byte_8le(io(m), port, data); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(m.program(), a, d); }
attotime usec_of(int n) { return attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * n); }

/* ----- records ----- */

TEST(Pc8001Records, TwoModelsWithTheirRomSets)
{
	// clang-format off
	const struct { const char *name, *parent, *description, *year; std::map<std::string, uint32_t> files; } cases[] = {
		{ "pc8001", "0", "PC-8001", "1979",
		  { { "n80v101.rom", 0x6000 }, { "n80v102.rom", 0x6000 }, { "n80v110.rom", 0x6000 }, { "font.rom", 0x800 } } },
		{ "pc8001mk2", "pc8001", "PC-8001mkII", "1983",
		  { { "n80_2.rom", 0x8000 }, { "font.rom", 0x800 }, { "kanji1.rom", 0x20000 } } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->description, c.description);
		EXPECT_STREQ(driver->year, c.year);
		EXPECT_STREQ(driver->manufacturer, "Nippon Electronic Company");
		EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING));
		std::map<std::string, uint32_t> files;
		for (const sys_rom_file &f : sys_rom_set(driver))
			files[f.name] = f.length;
		EXPECT_EQ(files, c.files);
	}
	const std::string xml = sys_listxml("pc8001");
	EXPECT_NE(xml.find("<biosset name=\"v101\" description=\"N-BASIC v1.01\" default=\"yes\"/>"), std::string::npos);
	EXPECT_NE(xml.find("<biosset name=\"v110\" description=\"N-BASIC v1.10\"/>"), std::string::npos);
	EXPECT_NE(xml.find("<ramoption default=\"1\">16384</ramoption>"), std::string::npos);
	EXPECT_NE(xml.find("<ramoption>65536</ramoption>"), std::string::npos);
	EXPECT_NE(sys_listxml("pc8001mk2").find("<ramoption default=\"1\">65536</ramoption>"), std::string::npos);
}

// Each BIOS choice loads its own file into "n80"; the others stay unread.
TEST(Pc8001Records, BiosChoiceLoadsItsFile)
{
	for (const char *bios : { "v101", "v102", "v110" })
	{
		SCOPED_TRACE(bios);
		rom_files roms = pc8001_roms("pc8001");
		ASSERT_FALSE(roms.empty());
		const std::vector<uint8_t> ours = roms["n80v101.rom"];
		roms.erase("n80v101.rom");
		roms[std::string("n80") + bios + ".rom"] = ours;
		sys_setup how;
		how.roms = roms;
		how.options = { { "bios", bios } };
		sys_machine m("pc8001", how);
		m.run_frames(3);
		EXPECT_EQ(peek(m, pc8001rom::kStatus), 0x00);
	}
}

/* ----- memory ----- */

// Where the RAM answers by size: unmapped reads give 0 and drop writes;
// the ROM reads at 0000 and, with 64 KB, writes there reach the RAM behind.
TEST(Pc8001Memory, RamPlacedBySize)
{
	// clang-format off
	const struct { const char *system, *size; offs_t first_ram; } cases[] = {
		{ "pc8001", "16K", 0xc000 }, { "pc8001", "32K", 0x8000 }, { "pc8001", "64K", 0x6000 },
		{ "pc8001mk2", "64K", 0x6000 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " " + c.size);
		BOOT_PC8001(m, c.system, pc8001rom::options(), how_.options = { { "ramsize", c.size } });
		m.run_frames(2);
		uint8_t *ram = druxram_get_ptr(machine_find_device(m, RAM_DEFAULT_TAG));
		const uint8_t *rom = memory_region_base(m, "n80");
		for (offs_t a : { 0x6000, 0x7fff, 0x8000, 0xbfff, 0xc000, 0xffff })
		{
			poke(m, a, 0x5a);
			const bool mapped = a >= c.first_ram;
			EXPECT_EQ(peek(m, a), mapped ? 0x5a : 0x00) << a;
			if (mapped)
			{
				EXPECT_EQ(ram[a - (c.first_ram == 0x6000 ? 0 : c.first_ram)], 0x5a) << a;
			}
		}
		EXPECT_EQ(peek(m, 0x0000), 0xf3) << "our ROM's DI";
		const uint8_t before = rom[0x1000];
		poke(m, 0x1000, uint8_t(~before));
		EXPECT_EQ(rom[0x1000], before) << "the ROM is not written";
		EXPECT_EQ(peek(m, 0x1000), before);
		if (c.first_ram == 0x6000)
		{
			EXPECT_EQ(ram[0x1000], uint8_t(~before)) << "the RAM behind the ROM";
		}
	}
}

/* ----- the text screen ----- */

const uint32_t kBlack = 0xff000000u, kRed = 0xffff0000u;

// The frame from the text RAM and the font: rows of 10 lines of which 8
// are drawn; in 40 columns even columns at double width.
sys_picture text_picture(sys_machine &m, bool width80)
{
	const std::vector<uint8_t> font = pc8001rom::font();
	return sys_computed_picture(640, 200, [&](int x, int y) {
		const int row = y / pc8001rom::kLines, lc = y % pc8001rom::kLines;
		if (lc > 7)
			return kBlack;
		const int column = width80 ? x / 8 : (x / 16) * 2;
		const int bit = width80 ? x % 8 : (x % 16) / 2;
		const uint8_t code = peek(m, offs_t(pc8001rom::kText + row * pc8001rom::kRowBytes + column));
		return ((font[code * 8 + lc] >> (7 - bit)) & 1) ? kRed : kBlack;
	});
}

TEST(Pc8001Video, TextScreenFromDmaEqualsThePictureOfRamAndFont)
{
	for (const bool width80 : { true, false })
	{
		SCOPED_TRACE(width80 ? "80 columns" : "40 columns");
		pc8001rom::options o;
		o.port30 = width80 ? 0x01 : 0x00;
		BOOT_PC8001(m, "pc8001", o);
		m.run_frames(10);
		EXPECT_EQ(peek(m, pc8001rom::kStatus), 0x00);
		EXPECT_EQ(state(m)->width80, width80 ? 1 : 0);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), text_picture(m, width80)), "");
		// the next frames follow a change of the text
		poke(m, pc8001rom::kText + 5 * pc8001rom::kRowBytes + 6, 0x41);
		m.run_frames(3);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), text_picture(m, width80)), "") << "after a change";
	}
}

TEST(Pc8001Video, CursorBlocksItsCellWhileShown)
{
	pc8001rom::options o;
	o.cursor = true;
	o.cursor_x = 12;
	o.cursor_y = 3;
	BOOT_PC8001(m, "pc8001", o);
	std::string seen;
	for (int frame = 0; frame < 50; frame++)
	{
		m.run_frames(1);
		const sys_picture picture = sys_frame(m);
		ASSERT_EQ(picture.width, 640);
		bool solid = true;
		for (int y = 30; y < 38; y++)
			for (int x = 96; x < 104; x++)
				solid = solid && picture.at(x, y) == kRed;
		seen += solid ? '1' : '0';
	}
	// 16 frames on, 16 off
	EXPECT_NE(seen.find("0" + std::string(16, '1') + "0"), std::string::npos) << seen;
	EXPECT_NE(seen.find("1" + std::string(16, '0') + "1"), std::string::npos) << seen;
}

TEST(Pc8001Video, SysrunPassesOnOurRom)
{
	temp_dir dir;
	sys_write_rom_set(dir, "pc8001", pc8001_roms("pc8001"));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "pc8001 -rompath . -status C000 -frames 20 -png last.png"));
	EXPECT_EQ(sys_png_picture(dir.path() + "/last.png").width, 640);
}

/* ----- ports ----- */

TEST(Pc8001Ports, Port30WidthAndMotorAndTheMk2Port31)
{
	// clang-format off
	const struct { const char *system; offs_t port; uint8_t value; int width80, motor; } cases[] = {
		{ "pc8001",    0x30, 0x09, 1, 1 }, { "pc8001",    0x30, 0x00, 0, 0 },
		{ "pc8001",    0x31, 0x08, 0, 1 }, { "pc8001",    0x3f, 0x01, 1, 0 },
		{ "pc8001mk2", 0x30, 0x09, 1, 1 }, { "pc8001mk2", 0x32, 0x08, 0, 1 },
		{ "pc8001mk2", 0x3f, 0x09, 1, 1 },
		{ "pc8001mk2", 0x31, 0x08, 1, 0 },   // nothing changes
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::string(c.system) + " port " + std::to_string(c.port) + " = " + std::to_string(c.value));
		BOOT_PC8001(m, c.system, pc8001rom::options(), how_.options = { { "ramsize", "64K" } });
		m.run_frames(2);
		out(m, 0x30, 0x01);   // 80 columns, motor off
		out(m, c.port, c.value);
		EXPECT_EQ(state(m)->width80, c.width80);
		EXPECT_EQ((cassette_get_state(state(m)->cassette) & CASSETTE_MASK_MOTOR) == CASSETTE_MOTOR_ENABLED,
		          c.motor == 1);
	}
}

// The speaker follows port 0x40 bit 5 alone: a 1 kHz square on it is heard,
// the same on every other bit is not.
TEST(Pc8001Ports, SpeakerFollowsPort40Bit5)
{
	for (const uint8_t bits : { uint8_t(0x20), uint8_t(0xdf) })
	{
		SCOPED_TRACE(int(bits));
		BOOT_PC8001(m, "pc8001", pc8001rom::options(), how_.record = true);
		m.run_frames(2);
		const size_t first = m.samples().size();
		for (int i = 0; i < 1000; i++)
		{
			out(m, 0x40, (i & 1) ? bits : 0x00);
			m.run_for(usec_of(500));
		}
		const std::vector<int16_t> mono = sys_channel(
			std::vector<int16_t>(m.samples().begin() + ptrdiff_t(first), m.samples().end()), 0);
		if (bits == 0x20)
		{
			EXPECT_NEAR(sys_tone_frequency(mono, m.sample_rate()), 1000.0, 10.0);
			EXPECT_GT(sys_tone_level(mono), 500.0);
		}
		else
			EXPECT_LT(sys_tone_level(mono), 1.0);
	}
}

// R40: bit 5 the uPD3301's VRTC, 1 while the beam is on the text rows;
// bits 2 = 0, 3 and 6-7 = 1; the printer's lines at rest.
TEST(Pc8001Ports, R40ReadsVrtcAndFixedBits)
{
	BOOT_PC8001(m, "pc8001", pc8001rom::options());
	m.run_frames(3);
	int on_text = 0, below = 0;
	for (int i = 0; i < 400; i++)
	{
		m.run_for(usec_of(97));
		const uint8_t r40 = in(m, 0x40);
		EXPECT_EQ(r40 & 0xcc, 0xc8);
		const int line = video_screen_get_vpos(m.get()->primary_screen);
		if (line == 0 || line == 199 || line == 200)
			continue;   // at the edges the timer and the sample may meet
		const int expected = line < 200 ? 0x20 : 0;
		EXPECT_EQ(r40 & 0x20, expected) << "line " << line;
		(expected ? on_text : below)++;
	}
	EXPECT_GT(on_text, 100);
	EXPECT_GT(below, 30);
}

TEST(Pc8001Ports, KeyboardRowsReadZeroForHeldKeys)
{
	BOOT_PC8001(m, "pc8001", pc8001rom::options());
	m.run_frames(2);
	for (offs_t port = 0; port < 10; port++)
		EXPECT_EQ(in(m, port), 0xff) << port;
	// clang-format off
	const struct { input_item_id key; offs_t port; uint8_t value; } cases[] = {
		{ ITEM_ID_A, 2, 0xfd }, { ITEM_ID_ENTER, 1, 0x7f }, { ITEM_ID_SPACE, 9, 0xbf },
		{ ITEM_ID_RSHIFT, 8, 0xbf }, { ITEM_ID_7, 6, 0x7f },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		m.press(c.key);
		m.run_frames(2);
		EXPECT_EQ(in(m, c.port), c.value) << c.port;
		m.press(c.key, false);
		m.run_frames(2);
		EXPECT_EQ(in(m, c.port), 0xff) << c.port;
	}
}

// The clock through W10 (command, data in) and W40 (STB, CLK), read on R40
// bit 4: a time set shifted in comes back by a time read.
TEST(Pc8001Ports, ClockWiredToPorts10And40)
{
	BOOT_PC8001(m, "pc8001", pc8001rom::options());
	m.run_frames(2);
	auto command = [&](uint8_t c) {
		out(m, 0x10, c);
		out(m, 0x40, 0x02);
		out(m, 0x40, 0x00);
	};
	// 12:34:56, day 21, weekday 3, month 7, bit 0 first
	const uint8_t time[5] = { 0x56, 0x34, 0x12, 0x21, 0x73 };
	command(1);
	for (int bit = 0; bit < 40; bit++)
	{
		const uint8_t d = (time[bit / 8] >> (bit % 8)) & 1;
		out(m, 0x10, uint8_t(0x01 | (d << 3)));
		out(m, 0x40, 0x04);
		out(m, 0x40, 0x00);
	}
	command(2);   // time set
	command(3);   // time read
	command(1);   // shift
	uint8_t got[5] = {};
	for (int bit = 0; bit < 40; bit++)
	{
		got[bit / 8] |= uint8_t(((in(m, 0x40) >> 4) & 1) << (bit % 8));
		out(m, 0x40, 0x04);
		out(m, 0x40, 0x00);
	}
	for (int i = 0; i < 5; i++)
		EXPECT_EQ(got[i], time[i]) << i;
}

} // namespace
