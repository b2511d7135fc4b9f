// The Amiga 3000, 1200 and CD32: the records and ROM sets, the A1200/CD32
// glue (overlay latch, CD32 pad, CD audio mute), expansion autoconfig and
// the AGA screens, drawn by 68000 programs of ours (amigarom.h) and checked
// against pictures built from chip RAM and the palette.
#include "systest.h"
#include "amigarom.h"
#include "stateentries.h"

#include "drux/drivers/amiga.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

address_space *space(sys_machine &m) { return m.program(); }
uint32_t peekl(sys_machine &m, offs_t a) { return memory_read_dword_32be(space(m), a); }
uint16_t peekw(sys_machine &m, offs_t a) { return memory_read_word_32be(space(m), a); }
void pokew(sys_machine &m, offs_t a, uint16_t d) { memory_write_word_32be(space(m), a, d); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_32be(space(m), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_32be(space(m), a, d); }
amiga_state *state(sys_machine &m) { return amiga_get_state(m); }
uint16_t reg(sys_machine &m, int index) { return state(m)->custom_regs[index]; }

int run_to_status(sys_machine &m, int frames = 50) { return amiga_run_to_status(m, frames); }

/* ----- records and ROM sets ----- */

TEST(Amiga32Records, FourSystemsWithTheirRomSets)
{
	// clang-format off
	const struct { const char *name, *parent, *description, *year; uint32_t flags; std::vector<std::string> files; } cases[] = {
		{ "a3000",  "0",      "Amiga 3000",        "1990", GAME_NOT_WORKING | GAME_NO_SOUND,
		  { "390629-02.u182", "390630-02.u183", "390629-03.u182", "390630-03.u183", "kick31.u182", "kick31.u183" } },
		{ "a1200n", "0",      "Amiga 1200 (NTSC)", "1992", GAME_NOT_WORKING,
		  { "391523-01.u6a", "391524-01.u6b", "391773-01.u6a", "391774-01.u6b" } },
		{ "a1200p", "a1200n", "Amiga 1200 (PAL)",  "1992", GAME_NOT_WORKING,
		  { "391523-01.u6a", "391524-01.u6b", "391773-01.u6a", "391774-01.u6b" } },
		{ "cd32",   "0",      "Amiga CD32 (NTSC)", "1993", GAME_NOT_WORKING, { "391640-03.u6a" } },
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
		EXPECT_STREQ(driver->manufacturer, "Commodore Business Machines Co.");
		EXPECT_EQ(driver->flags, c.flags);
		std::vector<std::string> files;
		for (const sys_rom_file &f : sys_rom_set(driver))
			files.push_back(f.name);
		EXPECT_EQ(files, c.files);
	}
}

TEST(Amiga32Records, ValidateAndListXml)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	int status = 0;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(out.find("amiga32.cpp"), std::string::npos) << out;
	const struct { const char *name; std::vector<std::string> bios; } cases[] = {
		{ "a3000", { "kick14", "kick204", "kick31" } },
		{ "a1200n", { "kick30", "kick31" } },
		{ "a1200p", { "kick30", "kick31" } },
		{ "cd32", {} },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::string xml = outside_tool_output(std::string("'" DRUX_PROGRAM "' -listxml ") + c.name + " 2>/dev/null", &status);
		EXPECT_EQ(status, 0);
		temp_dir dir;
		ASSERT_TRUE(dir.write("list.xml", xml));
		EXPECT_EQ(std::system(("xmllint --noout '" + dir.path() + "/list.xml' >/dev/null 2>&1").c_str()), 0);
		for (const std::string &bios : c.bios)
			EXPECT_NE(xml.find("\"" + bios + "\""), std::string::npos) << bios;
	}
}

/* ----- booting ----- */

TEST(Amiga32Boot, TheA3000RunsItsCpuAgainstTheRomWithNoChipSet)
{
	const std::vector<uint8_t> image = amiga_rom_image(std::string(amiga_rom_done), 0xf80000, 0x80000);
	ASSERT_FALSE(image.empty());
	AMIGA_BOOT(m, "a3000", std::string(amiga_rom_done));
	// the two swapped halves make the 32-bit words of the image again
	for (uint32_t a : { 0u, 4u, 8u, 0x100u, 0x7fffcu })
		EXPECT_EQ(peekl(m, 0xf80000 + a), uint32_t(image[a] << 24 | image[a + 1] << 16 | image[a + 2] << 8 | image[a + 3]))
		    << a;
	EXPECT_EQ(machine_find_device(m, "cia_0"), nullptr);
	EXPECT_EQ(machine_find_device(m, "amiga"), nullptr);
	running_device *cpu = machine_find_device(m, "maincpu");
	ASSERT_NE(cpu, nullptr);
	EXPECT_EQ(cpu->clock, 16000000u);
	m.run_frames(5);
	EXPECT_GT(cpu_cycles_total(cpu), 16000000u / 60 * 4);
}

TEST(Amiga32Boot, EachModelResetsIntoItsRomAndRunsThePrograms)
{
	for (const char *system : { "a1200n", "a1200p", "cd32" })
	{
		SCOPED_TRACE(system);
		AMIGA_BOOT(m, system, std::string(amiga_rom_done));
		EXPECT_EQ(run_to_status(m), 0) << m.log();
		EXPECT_EQ(reg(m, REG_DENISEID), 0xf8);
		// 2 MB of 32-bit chip RAM; the DMA engines see the same words
		pokew(m, 0x1ffffc, 0x1234);
		pokew(m, 0x1ffffe, 0x5678);
		EXPECT_EQ(peekl(m, 0x1ffffc), 0x12345678u);
		EXPECT_EQ(amiga_chip_ram_read16(m, 0x1ffffc), 0x1234);
		EXPECT_EQ(amiga_chip_ram_read16(m, 0x1ffffe), 0x5678);
		amiga_chip_ram_write16(m, 0x1000, 0xbeef);
		EXPECT_EQ(peekw(m, 0x1000), 0xbeef);
	}
}

/* ----- the glue ----- */

TEST(Amiga32Glue, TheOverlayLatchActsOnlyOnTheByteAtBfa001)
{
	AMIGA_BOOT(m, "a1200p", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	const uint32_t rom_long = peekl(m, 0xf81000);
	pokew(m, 0x1000, 0x1234);
	pokew(m, 0x1002, 0x5678);
	// bytes at BFA000, BFA002 and BFA003 change nothing
	for (offs_t a : { 0xbfa000u, 0xbfa002u, 0xbfa003u })
	{
		poke(m, a, 0xff);
		EXPECT_EQ(peekl(m, 0x1000), 0x12345678u) << a;
	}
	poke(m, 0xbfa001, 0x01);
	EXPECT_EQ(peekl(m, 0x1000), rom_long);
	EXPECT_EQ(peekl(m, 0x181000), rom_long) << "the 512 KB ROM repeats over the 2 MB";
	pokew(m, 0x1000, 0x9999);   // dropped
	EXPECT_EQ(peekl(m, 0x1000), rom_long);
	poke(m, 0xbfa001, 0x00);
	EXPECT_EQ(peekl(m, 0x1000), 0x12345678u);
	pokew(m, 0x1000, 0x9abc);
	EXPECT_EQ(peekw(m, 0x1000), 0x9abc);
}

TEST(Amiga32Glue, CiaAPortABit0MutesTheCd32sCdAudio)
{
	AMIGA_BOOT(m, "cd32", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	// the output gains (8.8) of the streams, by entry
	auto gains = [&m]() {
		std::map<std::string, int> out;
		for (const auto &[name, bytes] : state_entries(m))
			if (name.find("output[outputnum].gain") != std::string::npos)
			{
				int16_t g;
				std::memcpy(&g, bytes.data(), sizeof(g));
				out[name] = g;
			}
		return out;
	};
	poke(m, 0xbfe201, 0x03);
	poke(m, 0xbfe001, 0x00);
	const std::map<std::string, int> on = gains();
	poke(m, 0xbfe001, 0x01);
	const std::map<std::string, int> muted = gains();
	std::vector<std::string> changed;
	for (const auto &[name, g] : on)
		if (muted.at(name) != g)
		{
			changed.push_back(name);
			EXPECT_EQ(g, 256);
			EXPECT_EQ(muted.at(name), 0);
		}
	EXPECT_EQ(changed.size(), 1u) << "one output of the CD audio";
	poke(m, 0xbfe001, 0x00);
	EXPECT_EQ(gains(), on);
}

TEST(Amiga32Glue, TheCd32PadShiftsIn0OntoPotgoBit10)
{
	AMIGA_BOOT(m, "cd32", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	// buttons 1, 3 and 7 of player 1 (their default keys) pressed: IN0 = 0x45
	for (input_item_id key : { ITEM_ID_LCONTROL, ITEM_ID_SPACE, ITEM_ID_C })
		m.press(key);
	m.run_frames(1);
	ASSERT_EQ(input_port_read(m, "IN0") & 0x7f, 0x45u);
	poke(m, 0xbfe201, 0x43);    // bit 6 (the pad's clock) an output
	poke(m, 0xbfe001, 0x40);
	pokew(m, 0xdff034, 0x0300);   // load the shift register
	EXPECT_EQ(peekw(m, 0xdff016) & 0x0400, 0x0400 & ~(0x45 >> 6 << 10)) << "button 7 pressed reads 0";
	pokew(m, 0xdff034, 0x0200);   // shift
	std::string bits;
	for (int edge = 0; edge < 8; edge++)
	{
		bits += (peekw(m, 0xdff016) & 0x0400) ? '1' : '0';
		poke(m, 0xbfe001, 0x00);   // falling edge
		poke(m, 0xbfe001, 0x40);
	}
	bits += (peekw(m, 0xdff016) & 0x0400) ? '1' : '0';
	// bits 6 down to 0 of IN0 inverted, then the released line, then 0
	EXPECT_EQ(bits, "011101010");
	// the clock is ignored while bit 6 is an input
	pokew(m, 0xdff034, 0x0300);
	pokew(m, 0xdff034, 0x0200);
	poke(m, 0xbfe201, 0x03);
	poke(m, 0xbfe001, 0x00);
	poke(m, 0xbfe001, 0x40);
	EXPECT_EQ(peekw(m, 0xdff016) & 0x0400, 0) << "still button 7";
}

/* ----- autoconfig ----- */

struct installs
{
	std::vector<offs_t> in, out;
};
installs g_installs;

void record_install(running_machine *, offs_t base) { g_installs.in.push_back(base); }
void record_uninstall(running_machine *, offs_t base) { g_installs.out.push_back(base); }

// A board registered as the drivers do during initialisation.
void add_board(sys_machine &m, uint8_t size, uint8_t product, uint16_t maker)
{
	amiga_autoconfig_device board = {};
	board.size = size;
	board.product_number = product;
	board.mfr_number = maker;
	board.serial_number = 0x12345678;
	board.install = record_install;
	board.uninstall = record_uninstall;
	const int32_t phase = m->voxa_data->phase;
	m->voxa_data->phase = MACHINE_PHASE_INIT;
	amiga_add_autoconfig(m, &board);
	m->voxa_data->phase = phase;
}

// Register r: its high nibble at E80000 + 4r, its low one at + 2.
uint8_t autoconfig_byte(sys_machine &m, int r)
{
	return uint8_t((peekw(m, 0xe80000 + 4 * r) >> 12) << 4 | peekw(m, 0xe80002 + 4 * r) >> 12);
}

TEST(Amiga32Autoconfig, BoardsAnnounceThemselvesTakeTheirBaseAndRestartAtReset)
{
	AMIGA_BOOT(m, "a1200p", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	EXPECT_EQ(peekw(m, 0xe80000), 0) << "no boards";
	g_installs = {};
	add_board(m, 1, 3, 0x0202);
	add_board(m, 8, 0x11, 0x1234);
	add_board(m, 128, 0x22, 0x4321);
	amiga_autoconfig_reset(m);

	const struct { uint8_t type, product; uint16_t maker; offs_t base; } boards[] = {
		{ 0xc1, 3, 0x0202, 0x420000 },
		{ 0xc4, 0x11, 0x1234, 0x200000 },
		{ 0xc0, 0x22, 0x4321, 0x800000 },
	};
	for (const auto &b : boards)
	{
		SCOPED_TRACE(int(b.type));
		EXPECT_EQ(autoconfig_byte(m, 0), b.type);
		EXPECT_EQ(autoconfig_byte(m, 1), uint8_t(~b.product));
		EXPECT_EQ(autoconfig_byte(m, 2), 0xbf) << "er_Flags: no memory-space preference";
		EXPECT_EQ(uint16_t(autoconfig_byte(m, 4) << 8 | autoconfig_byte(m, 5)), uint16_t(~b.maker));
		EXPECT_EQ(autoconfig_byte(m, 6), 0xed) << "serial, inverted";
		EXPECT_EQ(autoconfig_byte(m, 3), 0xff);
		EXPECT_EQ(peekw(m, 0xe80000) & 0x0fff, 0x0fff) << "other bits read 1";
		// the low nibble of the base, then the high one installs
		pokew(m, 0xe8004a, uint16_t(((b.base >> 16) & 15) << 12));
		EXPECT_EQ(g_installs.in.size(), size_t(&b - boards));
		pokew(m, 0xe80048, uint16_t(((b.base >> 20) & 15) << 12));
		ASSERT_EQ(g_installs.in.size(), size_t(&b - boards + 1));
		EXPECT_EQ(g_installs.in.back(), b.base);
	}
	EXPECT_EQ(peekw(m, 0xe80000), 0);
	EXPECT_NE(m.log().find("autoconfig_r(00) but no device selected"), std::string::npos);

	// a reset unmaps every board and starts the chain again
	amiga_system_reset(m);
	EXPECT_EQ(g_installs.out, (std::vector<offs_t>{ 0x420000, 0x200000, 0x800000 }));
	EXPECT_EQ(autoconfig_byte(m, 0), 0xc1);
	// shut up: the board is skipped without an install
	pokew(m, 0xe8004c, 0);
	EXPECT_EQ(autoconfig_byte(m, 0), 0xc4);
	EXPECT_EQ(g_installs.in.size(), 3u);
}

TEST(Amiga32Autoconfig, BadRegistrationsAreFatal)
{
	AMIGA_BOOT(m, "a1200p", std::string(amiga_rom_done));
	amiga_autoconfig_device board = {};
	board.size = 1;
	try
	{
		amiga_add_autoconfig(m, &board);
		ADD_FAILURE() << "added while running";
	}
	catch (const emu_fatalerror &e)
	{
		EXPECT_STREQ(e.text(), "Can only call amiga_add_autoconfig at init time!");
	}
	board.size = 3;
	m->voxa_data->phase = MACHINE_PHASE_INIT;
	try
	{
		amiga_add_autoconfig(m, &board);
		ADD_FAILURE() << "size 3 accepted";
	}
	catch (const emu_fatalerror &e)
	{
		EXPECT_STREQ(e.text(), "device->size must be power of 2!");
	}
	m->voxa_data->phase = MACHINE_PHASE_RUNNING;
}

/* ----- AGA video ----- */

TEST(Amiga32Aga, PaletteWritesGoToTheBankOfBplcon3AndLoctSetsLowNibbles)
{
	AMIGA_BOOT(m, "a1200p", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	const uint32_t *palette = amiga_aga_palette(m);
	pokew(m, 0xdff106, 0x2000);   // bank 1
	pokew(m, 0xdff18a, 0x0f84);   // COLOR05
	EXPECT_EQ(palette[37], 0xffff8844u);
	EXPECT_EQ(palette[5], 0xff000000u);
	pokew(m, 0xdff106, 0x2200);   // LOCT
	pokew(m, 0xdff18a, 0x0123);
	EXPECT_EQ(palette[37], 0xfff18243u);
	pokew(m, 0xdff106, 0xe000);
	pokew(m, 0xdff1be, 0x0fff);   // COLOR31 of bank 7
	EXPECT_EQ(palette[255], 0xffffffffu);
}

// Registers poked by the test; one plane line repeated by modulo -40.
void one_plane_screen(sys_machine &m, uint16_t fmode)
{
	for (offs_t a = 0x20000; a < 0x20000 + 40; a += 2)
		pokew(m, a, 0xffff);
	pokew(m, 0xdff180, 0x0000);
	pokew(m, 0xdff182, 0x0f00);
	pokew(m, 0xdff1fc, fmode);
	pokew(m, 0xdff100, 0x1200);
	pokew(m, 0xdff108, uint16_t(-40));
	pokew(m, 0xdff092, 0x0038);
	pokew(m, 0xdff094, 0x00d0);
	pokew(m, 0xdff08e, 0x2c81);
	pokew(m, 0xdff090, 0x2cc1);
	pokew(m, 0xdff0e0, 0x0002);
	pokew(m, 0xdff0e2, 0x0000);
	pokew(m, 0xdff096, 0x8300);
}

TEST(Amiga32Aga, ADiwstrtWriteAfterDiwhighReturnsTheWindowToThe8BitRules)
{
	AMIGA_BOOT(m, "a1200p", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	one_plane_screen(m, 0);
	const int y = 0x80 - 36, x = 2 * 0x100 - 226;   // inside the 8-bit window
	m.run_frames(2);
	EXPECT_EQ(sys_frame(m).at(x, y), 0xffff0000u);
	pokew(m, 0xdff1e4, 0x0000);   // DIWHIGH: bottom = top, nothing shown
	m.run_frames(2);
	EXPECT_EQ(sys_frame(m).at(x, y), 0xff000000u);
	pokew(m, 0xdff08e, 0x2c81);
	m.run_frames(2);
	EXPECT_EQ(sys_frame(m).at(x, y), 0xffff0000u);
}

TEST(Amiga32Aga, Fmode3Fetches64BitWordsForEachPlane)
{
	AMIGA_BOOT(m, "a1200p", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	// clang-format off
	const struct { uint16_t fmode; uint16_t ddfstop; int shown; } cases[] = {
		{ 0, 0x38, 16 },   // one fetch of 16 pixels
		{ 1, 0x38, 32 },
		{ 3, 0x38, 64 },   // one 64-bit fetch: the counter reloads after 64 pixels
		{ 3, 0x58, 128 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.fmode);
		one_plane_screen(m, c.fmode);
		pokew(m, 0xdff094, c.ddfstop);
		pokew(m, 0xdff100, 0x0210);   // 8 planes, all pointing at the ones
		for (int p = 0; p < 8; p++)
		{
			pokew(m, 0xdff0e0 + 4 * p, 0x0002);
			pokew(m, 0xdff0e2 + 4 * p, 0x0000);
		}
		// the modulo takes back what a line fetched: the pointers stand still
		pokew(m, 0xdff108, uint16_t(-c.shown / 8));
		pokew(m, 0xdff10a, uint16_t(-c.shown / 8));
		pokew(m, 0xdff106, 0xe000);
		pokew(m, 0xdff1be, 0x00f0);   // COLOR255
		pokew(m, 0xdff106, 0x0000);
		m.run_frames(1);
		const sys_picture frame = sys_frame(m);
		const int y = 0x80 - 36;
		int shown = 0;
		for (int x = 0; x < frame.width; x++)
			shown += frame.at(x, y) == 0xff00ff00u;
		EXPECT_EQ(shown, 2 * c.shown);
		for (int p = 0; p < 8; p++)
			EXPECT_EQ(uint32_t(reg(m, REG_BPL1PTH + 2 * p) << 16 | reg(m, REG_BPL1PTL + 2 * p)), 0x20000u) << p;
	}
}

// BPLCON0 asking for more than eight planes fetches eight: the registers
// after the eighth plane's pointer (the scroll, priority and modulo words)
// are left as written.
TEST(Amiga32Aga, MoreThanEightPlanesFetchEight)
{
	AMIGA_BOOT(m, "a1200p", std::string(amiga_rom_done));
	ASSERT_EQ(run_to_status(m), 0);
	one_plane_screen(m, 0);
	pokew(m, 0xdff100, 0x7210);   // BPU3 with BPU0-2 set: fifteen planes asked
	for (int p = 0; p < 8; p++)
	{
		pokew(m, 0xdff0e0 + 4 * p, 0x0002);
		pokew(m, 0xdff0e2 + 4 * p, 0x0000);
	}
	pokew(m, 0xdff102, 0x0011);
	pokew(m, 0xdff104, 0x0024);
	pokew(m, 0xdff108, uint16_t(-40));
	pokew(m, 0xdff10a, uint16_t(-40));
	m.run_frames(1);
	EXPECT_EQ(reg(m, REG_BPLCON1), 0x0011);
	EXPECT_EQ(reg(m, REG_BPLCON2), 0x0024);
	EXPECT_EQ(reg(m, REG_BPL1MOD), uint16_t(-40));
	EXPECT_EQ(reg(m, REG_BPL2MOD), uint16_t(-40));
	for (int p = 0; p < 8; p++)
		EXPECT_EQ(uint32_t(reg(m, REG_BPL1PTH + 2 * p) << 16 | reg(m, REG_BPL1PTL + 2 * p)), 0x20000u) << p;
}

// The picture the screen gives: palette lookups (or HAM8 from the hold
// colour, which starts each frame at entry 0) of the planes' bits, and the
// sprite's pixels in front.
sys_picture aga_expected(sys_machine &m, bool ham, bool sprite = false)
{
	const uint32_t *palette = amiga_aga_palette(m);
	const int width = 703, height = 272;
	std::vector<uint32_t> line_colors(size_t(width) * height, palette[0]);
	uint32_t hold = palette[0];
	for (int y = 0; y < height; y++)
	{
		const int v = y + 36;
		if (v < 0x2c || v >= 0x12c)
			continue;
		for (int p = 0x81; p < 0x1c1; p++)
		{
			const int i = p - 0x81, r = v - 0x2c;
			int value = 0;
			for (int k = 0; k < 8; k++)
				value |= ((peek(m, 0x20000 + 0x2800 * k + 40 * r + i / 8) >> (7 - i % 8)) & 1) << k;
			uint32_t color = palette[value];
			if (ham)
			{
				const uint32_t six = uint32_t(value >> 2) << 2;
				switch (value & 3)
				{
					case 0: hold = palette[value >> 2]; break;
					case 1: hold = (hold & ~0xfcu) | six; break;
					case 2: hold = (hold & ~0xfc0000u) | six << 16; break;
					default: hold = (hold & ~0xfc00u) | six << 8; break;
				}
				color = hold;
			}
			if (sprite && v >= 0x60 && v < 0x70 && p >= 0xa0 && p < 0xa0 + 64)
			{
				const int k = (p - 0xa0) / 16, bit = 15 - (p - 0xa0) % 16;
				const uint32_t line = kAgaSprite + 16 + 16 * uint32_t(v - 0x60);
				const int value = (peekw(m, line + 2 * k) >> bit & 1) | (peekw(m, line + 8 + 2 * k) >> bit & 1) << 1;
				if (value != 0)
					color = palette[0x10 + value];
			}
			for (int h = 0; h < 2; h++)
			{
				const int x = 2 * p + h - 226;
				if (x >= 0 && x < width)
					line_colors[size_t(y) * width + size_t(x)] = color | 0xff000000u;
			}
		}
	}
	return sys_computed_picture(width, height, [&](int x, int y) { return line_colors[size_t(y) * width + size_t(x)]; });
}

TEST(Amiga32Aga, An8PlaneScreenAHam8ScreenAndAWideSpriteMatchTheirChipRamAndPalette)
{
	const struct { const char *name; uint16_t bplcon0; bool ham, sprite; } cases[] = {
		{ "256 colours", 0x0210, false, false },
		{ "HAM8", 0x0a10, true, false },
		{ "a 64-pixel sprite over each", 0x0210, false, true },
		{ "a 64-pixel sprite over HAM8", 0x0a10, true, true },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		AMIGA_BOOT(m, "a1200p", amiga_aga_screen_source(c.bplcon0, c.sprite));
		ASSERT_EQ(run_to_status(m, 100), 0) << m.log();
		m.run_frames(2);
		const sys_picture want = aga_expected(m, c.ham, c.sprite);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	}
}

TEST(Amiga32Aga, SysrunAndTheProgramsLastFrameOnTheCommandLine)
{
	const std::map<std::string, std::vector<uint8_t>> roms = amiga_system_roms("a1200p", amiga_aga_screen_source(0x0210));
	ASSERT_FALSE(roms.empty());
	temp_dir dir;
	for (const auto &[name, bytes] : roms)
		ASSERT_TRUE(dir.write("a1200n/" + name, std::string(bytes.begin(), bytes.end())));
	int status = 0;
	std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH "' a1200p -rompath . -status 400 2>&1", &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << out;
	out = sys_drux(dir.path(), "a1200p -rompath . -video none -nosound -seconds_to_run 2",
	                          &status);
	EXPECT_EQ(status, 0) << out;
	sys_picture got;
	got.pixels = read_png_pixels(dir.path() + "/snap/a1200p/final.png", &got.width);
	got.height = got.width != 0 ? int(got.pixels.size() / size_t(got.width)) : 0;
	AMIGA_BOOT(m, "a1200p", amiga_aga_screen_source(0x0210));
	ASSERT_EQ(run_to_status(m, 100), 0);
	m.run_frames(2);
	EXPECT_EQ(sys_picture_difference(got, aga_expected(m, false)), "");
}

/* ----- the blitter's largest blits ----- */

// A 32,768 x 2,048-word fill of ones from 1 MB, started by the program:
// its words follow its time, a slice at a time, while BBUSY stays set.
TEST(Amiga32Blitter, TheLargestBlitRunsASliceAtATime)
{
	AMIGA_BOOT(m, "a1200p", R"(
	lea 0xdff000,%a6
	move.w #0x8240,0x96(%a6)      | DMAEN, BLTEN
	move.l #0xffffffff,0x44(%a6)
	move.w #0x01ff,0x40(%a6)      | USED, D = 1
	clr.w 0x42(%a6)
	move.l #0x100000,0x54(%a6)
	clr.w 0x66(%a6)
	move.w #0,0x5c(%a6)           | BLTSIZV 32,768
	move.w #0,0x5e(%a6)           | BLTSIZH 2,048: starts
	clr.b 0x400
99:	bra.s 99b
)");
	ASSERT_EQ(run_to_status(m), 0);
	m.run_frames(2);
	EXPECT_NE(reg(m, REG_DMACON) & DMACON_BBUSY, 0);
	EXPECT_EQ(amiga_chip_ram_read16(m, 0x100000), 0xffff) << "the first slice is written";
	EXPECT_EQ(amiga_chip_ram_read16(m, 0x1ffffe), 0) << "the end of chip RAM is not reached yet";
}

// The largest blit started in a four-instruction loop that sets and clears
// BLTPRI: each blit's time still passes (the CPU waits), so two emulated
// seconds end within the bound on the ECS and AGA models.
TEST(Amiga32Blitter, TheLargestBlitsWithBltpriInALoopRunOnEmulatedTime)
{
	const std::string program = R"(
	lea 0xdff000,%a6
	move.w #0x8240,0x96(%a6)      | DMAEN, BLTEN
	move.l #0xffffffff,0x44(%a6)
	move.w #0x09f0,0x40(%a6)      | USEA, USED, D = A: each word onto itself
	clr.w 0x42(%a6)
	move.l #0x100000,0x50(%a6)
	move.l #0x100000,0x54(%a6)
	clr.l 0x64(%a6)
	move.w #0,0x5c(%a6)           | BLTSIZV 32,768
loop:
	move.w #0,0x5e(%a6)           | BLTSIZH 2,048: starts
	move.w #0x8400,0x96(%a6)      | BLTPRI
	move.w #0x0400,0x96(%a6)
	bra.s loop
)";
	for (const char *system : { "a3000", "a1200p" })
	{
		SCOPED_TRACE(system);
		const std::map<std::string, std::vector<uint8_t>> roms = amiga_system_roms(system, program);
		ASSERT_FALSE(roms.empty());
		temp_dir dir;
		const std::string set = std::string(system) == "a3000" ? "a3000/" : "a1200n/";
		for (const auto &[name, bytes] : roms)
			ASSERT_TRUE(dir.write(set + name, std::string(bytes.begin(), bytes.end())));
		int status = 0;
		// bound: 60 s of host time for 2 emulated seconds (each blit took
		// its whole length in one host call, back to back)
		const std::string out = outside_tool_output("cd '" + dir.path() + "' && timeout -s KILL 60 '" DRUX_PROGRAM "' " +
		                                                std::string(system) +
		                                                " -rompath . -video none -nosound -seconds_to_run 2 2>&1",
		                                            &status);
		EXPECT_EQ(status, 0) << out;
	}
}

} // namespace
