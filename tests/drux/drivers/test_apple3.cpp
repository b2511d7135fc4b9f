// The Apple /// from end to end: stand-in ROMs assembled here with ca65 set
// the VIA registers, bank memory, use the extended addressing, touch the
// I/O page and draw text and graphics, which the tests check in RAM, in the
// driver state and in the final snapshot.
#include "systest.h"
#include "apple3rom.h"
#include "apple2rom.h"
#include "naturalkeys.h"

#include "drux/drivers/apple3.h"
#include "emu/cpuexec.h"
#include "outside_tool.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

const uint32_t SYSTEM = 0x78000;   // the system bank of 512 KB

// lda #value / sta address
std::string poke(unsigned address, unsigned value)
{
	char line[64];
	std::snprintf(line, sizeof(line), "\tlda #$%02x\n\tsta $%04x\n", value & 0xff, address & 0xffff);
	return line;
}

// A fill of pages from page first with value.
std::string fill(unsigned first, unsigned pages, unsigned value)
{
	char text[128];
	std::snprintf(text, sizeof(text), "\tlda #0\n\tsta $00\n\tlda #$%02x\n\tsta $01\n\tldx #%u\n\tlda #$%02x\n\tjsr fill\n",
	              first & 0xff, pages, value & 0xff);
	return text;
}

sys_setup rom_setup(const std::vector<uint8_t> &rom)
{
	sys_setup how;
	how.roms = { { "apple3.rom", rom } };
	return how;
}

#define ASSEMBLE_ROM(rom, source)                                                         \
	const std::vector<uint8_t> rom = sys_assemble(ASM_6502, (source), 0xf000);          \
	if (rom.size() != 0x1000)                                                             \
		FAIL() << "our ROM did not assemble to 4 KB: " << rom.size()

apple3_state *state(sys_machine &m)
{
	return apple3_get_state(m);
}

uint8_t sys_byte(sys_machine &m, uint32_t offset)
{
	return state(m)->ram[SYSTEM + offset];
}

// The machine after the program has run to its end.
#define RUN_TO_STATUS(m)                                                                   \
	(m).run_frames(10);                                                                    \
	ASSERT_EQ(sys_byte((m), kApple3Status), 0x00) << "the program never finished"

/* ----- start and banking ----- */

TEST(Apple3Banking, InitLeavesOneMegahertzIoRomAndProtection)
{
	ASSEMBLE_ROM(rom, apple3_rom_source(poke(0xc500, 0x55) + poke(0xd000, 0x55) + poke(0xf800, 0x55) +
	                                 "\tlda $f000\n\tsta $02a2\n",
	                             true));
	sys_machine m("apple3", rom_setup(rom));
	RUN_TO_STATUS(m);
	apple3_state *s = state(m);
	EXPECT_EQ(s->via_0_a, 0xff);
	EXPECT_EQ(cpu_get_class_data(m.cpu())->clock, 1000000);
	EXPECT_EQ(sys_byte(m, 0x4500), 0xcd) << "C500 is protected";
	EXPECT_EQ(sys_byte(m, 0x5000), 0xcd) << "D000 is protected";
	EXPECT_EQ(sys_byte(m, 0x7800), 0xcd) << "F800 is ROM";
	EXPECT_EQ(sys_byte(m, 0x02a2), rom[0]) << "F000 reads the ROM";
	EXPECT_EQ(s->rom[0x685], 0x00);
}

TEST(Apple3Banking, OnlyAChangedViaValueRebuildsTheMap)
{
	// the prologue writes every register with the value it already holds
	ASSEMBLE_ROM(rom, apple3_rom_source(poke(0xffd1, 0xff) + poke(0xffd0, 0x1a) + poke(0xffd0, 0x1a)));
	sys_machine m("apple3", rom_setup(rom));
	RUN_TO_STATUS(m);
	EXPECT_EQ(state(m)->rebuilds, 2u) << "the init's and Z = 0x1A's";
	EXPECT_EQ(state(m)->via_0_b, 0x1a);
}

TEST(Apple3Banking, BankArithmeticOf512K)
{
	ASSEMBLE_ROM(rom, apple3_rom_source(""));
	sys_machine m("apple3", rom_setup(rom));
	const uint8_t *ram = state(m)->ram;
	const struct { uint16_t bank; offs_t offset; uint32_t at; } cases[] = {
		{ 0xffff, 0, 0x78000 }, { 15, 0, 0x10000 }, { 2, 0x1234, 0x11234 }, { 16, 0x1234, 0x1234 },
		{ 17, 0, 0x8000 }, { 0xffff, offs_t(-0x2000), 0x76000 }, { 0xffff, 0x8000, 0 },
	};
	for (const auto &c : cases)
		EXPECT_EQ(apple3_bankaddr(m, c.bank, c.offset) - ram, ptrdiff_t(c.at)) << c.bank << " " << c.offset;
}

TEST(Apple3Banking, BankRegisterPicks2000To9FFF)
{
	// bank 2 and bank 15 are the same RAM
	ASSEMBLE_ROM(rom, apple3_rom_source(poke(0xffe1, 2) + poke(0x2005, 0x77) + poke(0x9fff, 0x78) + poke(0xffe1, 15) +
	                             "\tlda $2005\n\tsta $02a3\n"));
	sys_machine m("apple3", rom_setup(rom));
	RUN_TO_STATUS(m);
	EXPECT_EQ(state(m)->ram[0x10005], 0x77);
	EXPECT_EQ(state(m)->ram[0x17fff], 0x78);
	EXPECT_EQ(sys_byte(m, 0x02a3), 0x77);
}

TEST(Apple3Banking, ZeroPageRegisterMovesPageZeroAndStack)
{
	const struct { uint8_t z; uint32_t zero_page, stack; } cases[] = {
		{ 0x1a, SYSTEM + 0x1a00, SYSTEM + 0x1b00 },
		{ 0x21, 0x10000 + 0x0100, 0x10000 + 0x0000 },   // bank B = 0xFF, that is 15
		{ 0xa3, SYSTEM + 0x2300, SYSTEM + 0x2200 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.z));
		// E bit 2 clear: the stack follows Z
		ASSEMBLE_ROM(rom, apple3_rom_source(poke(0xffd0, c.z) + poke(0xffd1, 0xfb) + poke(0x05, 0x11) +
		                             "\tlda $05\n\tsta $02a4\n\tlda #$22\n\tpha\n"));
		sys_machine m("apple3", rom_setup(rom));
		RUN_TO_STATUS(m);
		const uint8_t *ram = state(m)->ram;
		EXPECT_EQ(ram[c.zero_page + 5], 0x11);
		EXPECT_EQ(sys_byte(m, 0x02a4), 0x11);
		EXPECT_EQ(ram[c.stack + 0xff], 0x22);
	}
}

TEST(Apple3Banking, IoPageWithoutProtection)
{
	// E = 0x41: I/O on, writes allowed, ROM on, 2 MHz
	ASSEMBLE_ROM(rom, apple3_rom_source(poke(0xffd1, 0x41) + poke(0xc500, 0x66) + poke(0xc100, 0x67) + poke(0xd000, 0x68) +
	                             "\tlda $c100\n\tsta $02a5\n\tlda $c500\n\tsta $02a6\n"));
	sys_machine m("apple3", rom_setup(rom));
	RUN_TO_STATUS(m);
	EXPECT_EQ(cpu_get_class_data(m.cpu())->clock, 2000000);
	EXPECT_EQ(sys_byte(m, 0x4500), 0x66) << "C500-C7FF is RAM";
	EXPECT_EQ(sys_byte(m, 0x4100), 0xcd) << "C100-C4FF holds nothing";
	EXPECT_EQ(sys_byte(m, 0x5000), 0x68);
	EXPECT_EQ(sys_byte(m, 0x02a5), uint8_t(m.program()->unmap));
	EXPECT_EQ(sys_byte(m, 0x02a6), 0x66);
}

TEST(Apple3Banking, IoPageOffMakesC000RamOfTheSystemBank)
{
	// E = 0x01: C000-CFFF is RAM, writable
	ASSEMBLE_ROM(rom, apple3_rom_source(poke(0xffd1, 0x01) + poke(0xc010, 0x31) + poke(0xc200, 0x32) + poke(0xc900, 0x33) +
	                             poke(0xffd1, 0x09) + poke(0xc011, 0x34)));
	sys_machine m("apple3", rom_setup(rom));
	RUN_TO_STATUS(m);
	EXPECT_EQ(sys_byte(m, 0x4010), 0x31);
	EXPECT_EQ(sys_byte(m, 0x4200), 0x32);
	EXPECT_EQ(sys_byte(m, 0x4900), 0x33);
	EXPECT_EQ(sys_byte(m, 0x4011), 0xcd) << "E bit 3 protects it";
}

TEST(Apple3Banking, CodeRunsFromTheRelocatedZeroPage)
{
	// lda #v / sta $02b0,x / rts at 0010, once under Z = 0x1A and once under
	// Z = 0x1C, each called twice: the second Z must not run the first's code
	auto routine = [](uint8_t v) {
		const uint8_t code[] = { 0xa9, v, 0x9d, 0xb0, 0x02, 0x60 };
		std::string s;
		for (unsigned i = 0; i < sizeof(code); i++)
			s += poke(0x10 + i, code[i]);
		return s;
	};
	const std::string body = poke(0xffd0, 0x1c) + routine(0x43) + poke(0xffd0, 0x1a) + routine(0x42) +
	                         "\tldx #0\n\tjsr $0010\n\tinx\n\tjsr $0010\n" + poke(0xffd0, 0x1c) +
	                         "\tinx\n\tjsr $0010\n\tinx\n\tjsr $0010\n";
	ASSEMBLE_ROM(rom, apple3_rom_source(body));
	sys_machine m("apple3", rom_setup(rom));
	RUN_TO_STATUS(m);
	EXPECT_EQ(sys_byte(m, 0x1a10), 0xa9);
	const uint8_t want[4] = { 0x42, 0x42, 0x43, 0x43 };
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(sys_byte(m, 0x02b0 + i), want[i]) << i;
}

/* ----- extended addressing ----- */

TEST(Apple3Extended, ExtensionByteBesideThePointerPicksTheBank)
{
	const std::string body =
	    // bank 1 at 0x4567 by the bank register: RAM 0x8000 + 0x4567
	    poke(0xffe1, 1) + poke(0x6567, 0x5a) + poke(0xffe1, 0xff) +
	    // Z = 0x18: page 0 is system-bank page 0x18, the extension bytes page 0x14
	    poke(0xffd0, 0x18) + poke(0x30, 0x67) + poke(0x31, 0x45) + poke(0x1431, 0x81) +
	    "\tldy #0\n\tlda ($30),y\n\tsta $02a7\n\tlda #$c3\n\tsta ($30),y\n"
	    // 0xFF with F123: the ROM
	    + poke(0x1431, 0xff) + poke(0x30, 0x23) + poke(0x31, 0xf1) + "\tlda ($30),y\n\tsta $02a8\n"
	    // 0x8F with 0100: just below the system bank
	    + poke(0x1431, 0x8f) + poke(0x30, 0x00) + poke(0x31, 0x01) + "\tlda #$e7\n\tsta ($30),y\n"
	    // (zp,X) too: X = 0x82 through the pointer at 0x40
	    + poke(0x40, 0x00) + poke(0x41, 0x30) + poke(0x1441, 0x82) + "\tldx #0\n\tlda #$e8\n\tsta ($40,x)\n"
	    // Z outside 0x18-0x1F: the normal map
	    + poke(0xffd0, 0x00) + poke(0x30, 0x00) + poke(0x31, 0x03) + poke(0x1431 - 0x1800 + 0x0c00, 0x81) +
	    "\tlda #$e9\n\tsta ($30),y\n";
	ASSEMBLE_ROM(rom, apple3_rom_source(body));
	sys_machine m("apple3", rom_setup(rom));
	RUN_TO_STATUS(m);
	const uint8_t *ram = state(m)->ram;
	EXPECT_EQ(sys_byte(m, 0x02a7), 0x5a);
	EXPECT_EQ(ram[0x8000 + 0x4567], 0xc3);
	EXPECT_EQ(sys_byte(m, 0x02a8), rom[0x123]);
	EXPECT_EQ(ram[0x80000 - 0xa000 + 0x0100], 0xe7);
	EXPECT_EQ(ram[2 * 0x8000 + 0x3000], 0xe8);
	EXPECT_EQ(sys_byte(m, 0x0300), 0xe9);
}

/* ----- the I/O page ----- */

TEST(Apple3Io, SoftSwitchesDriveEnableAndSerial)
{
	const std::string body = "\tlda $c051\n\tsta $02a9\n\tlda $c0e9\n\tlda $c0eb\n\tlda $c0d1\n\tlda $c0d0\n"
	                         "\tlda $c0d3\n\tsta $02aa\n\tlda $c008\n\tsta $02ab\n\tlda $c060\n\tsta $02ac\n";
	ASSEMBLE_ROM(rom, apple3_rom_source(body));
	sys_machine m("apple3", rom_setup(rom));
	RUN_TO_STATUS(m);
	apple3_state *s = state(m);
	EXPECT_EQ(s->softswitches, 0x21);
	EXPECT_EQ(sys_byte(m, 0x02a9), 0xff);
	EXPECT_EQ(sys_byte(m, 0x02aa), 0x00);
	EXPECT_EQ(sys_byte(m, 0x02ab), 0x7d);
	EXPECT_EQ(sys_byte(m, 0x02ac), 0x00);
	EXPECT_EQ(s->enable_mask, 2);
	EXPECT_EQ(s->drive_enable, 4) << "the third drive";
}

TEST(Apple3Io, KeyStrobeClearedByC010)
{
	const std::string body = "wait:\tlda $c000\n\tbpl wait\n\tsta $02ad\n\tlda $c010\n\tsta $02ae\n"
	                         "\tlda $c000\n\tsta $02af\n";
	ASSEMBLE_ROM(rom, apple3_rom_source(body));
	sys_machine m("apple3", rom_setup(rom));
	m.run_frames(5);
	m.press(ITEM_ID_ENTER);
	m.run_frames(3);
	m.release_all();
	RUN_TO_STATUS(m);
	EXPECT_EQ(sys_byte(m, 0x02ad), 0x8d);
	EXPECT_EQ(sys_byte(m, 0x02ae), 0xff);
	EXPECT_EQ(sys_byte(m, 0x02af), 0x0d);
}

TEST(Apple3Io, Via1InterruptIsAnEdge)
{
	ASSEMBLE_ROM(rom, apple3_rom_source(""));
	sys_machine m("apple3", rom_setup(rom));
	m.run_frames(2);
	apple3_state *s = state(m);
	const uint32_t before = s->irq_edges;
	const struct { int level; uint32_t edges; } steps[] = { { 1, 1 }, { 1, 1 }, { 0, 1 }, { 1, 2 } };
	for (const auto &step : steps)
	{
		apple3_via1_irq_w(s->via1, step.level);
		EXPECT_EQ(s->irq_edges - before, step.edges);
	}
}

TEST(Apple3Io, Via1TimerInterruptReachesTheCpuOnce)
{
	// T1 one-shot with its interrupt enabled; the handler leaves the flag set
	const std::string body = poke(0xffee, 0xc0) + poke(0xffe4, 0x10) + poke(0xffe5, 0x00) +
	                         "\tcli\n\tldx #0\nspin:\tdex\n\tbne spin\n";
	ASSEMBLE_ROM(rom, apple3_rom_source(body));
	sys_machine m("apple3", rom_setup(rom));
	RUN_TO_STATUS(m);
	EXPECT_EQ(sys_byte(m, kApple3Irqs) - 0xcd, 1);
}

TEST(Apple3Io, SysrunStopsOnTheStatusByte)
{
	ASSEMBLE_ROM(rom, apple3_rom_source(poke(0xffd0, 0x1a)));
	temp_dir dir;
	ASSERT_TRUE(dir.write("apple3/apple3.rom", std::string(rom.begin(), rom.end())));
	int status = 0;
	const std::string out = outside_tool_output("cd '" + dir.path() + "' && '" SYSRUN_PATH
	                                            "' apple3 -rompath . -status 280 -png final.png 2>&1",
	                                            &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_NE(out.find("sysrun: passed after "), std::string::npos) << out;
	EXPECT_EQ(sys_png_picture(dir.path() + "/final.png").width, 560);
}

// The ROM jumps to the Disk II boot PROM placed at FD00, which reads track 0
// of the internal drive through the controller at C0E0-C0EF and runs the
// sector; the ROM's own "passed" is never reached, so the status is the disk's.
TEST(Apple3Io, SysrunBootsTheDiskAndStopsOnTheStatusByte)
{
	ASSEMBLE_ROM(rom, apple3_rom_source("\tjmp PROM_ORG\n", false,
	                                    std::string("PROM_ORG = $fd00\n\t.res PROM_ORG - *, $ea\n") + apple2_boot_prom_source));
	const std::vector<uint8_t> boot = sys_assemble(ASM_6502, apple2_status_boot_source(kApple3Status), 0x0800);
	ASSERT_FALSE(boot.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("apple3/apple3.rom", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("disk.dsk", apple2_boot_disk(boot)));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "apple3 -rompath . -flop1 disk.dsk -status 280"));
}

TEST(Apple3Io, DiskImagesOfTheWrongSizeAreRefused)
{
	ASSEMBLE_ROM(rom, apple3_rom_source(""));
	const struct { const char *name; size_t size; int fails; } cases[] = {
		{ "short", 1000, 1 }, { "oversized", 143360 + 1000, 1 }, { "whole", 143360, 0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		temp_dir dir;
		ASSERT_TRUE(dir.write("apple3/apple3.rom", std::string(rom.begin(), rom.end())));
		ASSERT_TRUE(dir.write("disk.dsk", std::string(c.size, '\0')));
		int status = 0;
		const std::string out = sys_drux(dir.path(), "apple3 -rompath . -video none -nosound -seconds_to_run 1 "
		                                            "-flop1 disk.dsk",
		                                            &status);
		EXPECT_EQ(status != 0, c.fails != 0) << out;
		EXPECT_EQ(out.find("Invalid image") != std::string::npos, c.fails != 0) << out;
	}
}

/* ----- video ----- */

const uint32_t palette[16] = { 0x000000, 0xe31e60, 0x604ebd, 0xff44fd, 0x00a360, 0x9c9c9c, 0x14cffd, 0xd0c3ff,
	                           0x607203, 0xff6a3c, 0x9c9c9c, 0xffa0d0, 0x14f53c, 0xd0dd8d, 0x72ffd0, 0xffffff };

// drux apple3 on the ROM in a directory of its own: its final.png.
sys_picture final_picture(const std::vector<uint8_t> &rom)
{
	temp_dir dir;
	dir.write("apple3/apple3.rom", std::string(rom.begin(), rom.end()));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "apple3 -rompath . -video none -nosound -nothrottle -seconds_to_run 2",
	                                            &status);
	EXPECT_EQ(status, 0) << out;
	return sys_png_picture(dir.path() + "/snap/apple3/final.png");
}

// The glyph the text tests load for code 0x41, and its charset-source pokes.
const uint8_t glyph[8] = { 0x01, 0x03, 0x07, 0x0f, 0x1f, 0x3f, 0x7f, 0x55 };
const uint16_t sources[4] = { 0x478, 0x4f8, 0x578, 0x5f8 };

std::string load_glyph()
{
	std::string s;
	for (int k = 0; k < 4; k++)
		s += poke(sources[k] + 0x400, 0x41) + poke(sources[k], glyph[2 * k]) + poke(sources[k] + 0x404, 0x41) +
		     poke(sources[k] + 4, glyph[2 * k + 1]);
	return s;
}

TEST(Apple3Video, FortyColumnTextInFinalPng)
{
	const struct { const char *name; bool load, colour; } cases[] = {
		{ "before C0DB only background", false, false },
		{ "loaded, 12 on 0", true, false },
		{ "loaded, colour byte 0x3A", true, true },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		std::string body = fill(0x04, 8, 0xa0) + fill(0x04, 4, 0xa0) + fill(0x08, 4, 0x00) + poke(0x400, 0xc1) +
		                   poke(0x401, 0x41) + poke(0x800, 0x3a);
		if (c.load)
			body += load_glyph() + "\tsta $c0db\n";
		body += poke(0x400, 0xc1) + poke(0x401, 0x41) + poke(0x402, 0xa0) + poke(0x403, 0xa0);
		if (c.colour)
			body += "\tlda $c051\n";
		ASSEMBLE_ROM(rom, apple3_rom_source(body));
		const sys_picture want = sys_computed_picture(560, 192, [&](int x, int y) {
			const int r = y / 8, line = y % 8, col = x / 14, d = (x % 14) / 2;
			const uint8_t ch = (r == 0 && col == 0) ? 0xc1 : (r == 0 && col == 1) ? 0x41 : 0xa0;
			const uint8_t colour = (r == 0 && col == 0) ? 0x3a : 0x00;
			int fg = c.colour ? colour >> 4 : 12, bg = c.colour ? colour & 15 : 0;
			if (!(ch & 0x80))
				std::swap(fg, bg);
			const bool dot = c.load && (ch & 0x7f) == 0x41 && ((glyph[line] >> d) & 1);
			return palette[dot ? fg : bg];
		});
		EXPECT_EQ(sys_picture_difference(final_picture(rom), want), "");
	}
}

// value in the even bytes of CPU page first (the first bytes of lines 0 and 8)
std::string even_bytes(unsigned first, unsigned value)
{
	char text[128];
	std::snprintf(text, sizeof(text), "\tlda #$%02x\n\tldx #0\n:\tsta $%02x00,x\n\tinx\n\tinx\n\tbne :-\n", value,
	              first);
	return text;
}

TEST(Apple3Video, EightyColumnTextInFinalPng)
{
	// nothing loaded: a character with bit 7 clear is all 12, with it set all 0
	const std::string body = fill(0x04, 8, 0xa0) + poke(0x400, 0x41) + poke(0x800, 0xc1) + poke(0x801, 0x41) +
	                         poke(0x7d0 + 39, 0x01) + "\tlda $c053\n";
	ASSEMBLE_ROM(rom, apple3_rom_source(body));
	const sys_picture want = sys_computed_picture(560, 192, [](int x, int y) {
		const bool row0 = y < 8, row23 = y >= 184;
		const bool green = (row0 && x < 7) || (row0 && x >= 21 && x < 28) || (row23 && x >= 546 && x < 553);
		return palette[green ? 12 : 0];
	});
	EXPECT_EQ(sys_picture_difference(final_picture(rom), want), "");
}

TEST(Apple3Video, GraphicsModesInFinalPng)
{
	const struct { const char *name; std::string switches, bitmap_fill, colour_fill; std::function<int(int)> pen; } cases[] = {
		// mode 9: bitmap at RAM 0, colours at 0x2000; 0x12 gives 8 on set bits, 4 on clear
		{ "mode 9", "\tlda $c051\n\tlda $c057\n", fill(0x20, 0x20, 0x55), fill(0x40, 0x20, 0x12),
		  [](int x) { return ((0x55 >> ((x % 14) / 2)) & 1) ? 8 : 4; } },
		// mode 8: monochrome from RAM 0
		{ "mode 8", "\tlda $c057\n", fill(0x20, 0x20, 0x0f), "",
		  [](int x) { return ((0x0f >> ((x % 14) / 2)) & 1) ? 15 : 0; } },
		// mode 10: stream a at RAM 0 gives the even pixels, b at 0x2000 the odd ones
		{ "mode 10", "\tlda $c053\n\tlda $c057\n", fill(0x20, 0x20, 0x01), fill(0x40, 0x20, 0x40),
		  [](int x) { return x % 14 == 0 || x % 14 == 13 ? 15 : 0; } },
		// mode 11: b0 = 0x7F, the rest 0: pens 15, 7, then 0
		{ "mode 11", "\tlda $c051\n\tlda $c053\n\tlda $c057\n",
		  fill(0x20, 0x20, 0x00) + even_bytes(0x20, 0x7f), fill(0x40, 0x20, 0x00),
		  [](int x) { return x % 28 < 4 ? 15 : x % 28 < 8 ? 7 : 0; } },
		// mode 11, b1 = 0x01: bit 7 of the 28, the second pen's top bit
		{ "mode 11 b1", "\tlda $c051\n\tlda $c053\n\tlda $c057\n", fill(0x20, 0x20, 0x00),
		  fill(0x40, 0x20, 0x00) + even_bytes(0x40, 0x01), [](int x) { return x % 28 >= 4 && x % 28 < 8 ? 8 : 0; } },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		// bank 0 at 2000-9FFF: RAM 0-0x3FFF is CPU 2000-5FFF
		std::string body = poke(0xffe1, 0) + c.bitmap_fill + c.colour_fill + c.switches;
		ASSEMBLE_ROM(rom, apple3_rom_source(body));
		const sys_picture got = final_picture(rom);
		// mode 11 fills only the even bytes of lines 0 and 8 (0x2000, 0x2080)
		const bool two_lines = std::string(c.name).compare(0, 7, "mode 11") == 0;
		const sys_picture want = sys_computed_picture(560, two_lines ? 2 : 192, [&](int x, int) { return palette[c.pen(x)]; });
		if (!two_lines)
			EXPECT_EQ(sys_picture_difference(got, want), "");
		else
		{
			ASSERT_EQ(got.width, 560);
			for (int y : { 0, 8 })
				for (int x = 0; x < 560; x++)
					ASSERT_EQ(got.at(x, y) & 0xffffff, palette[c.pen(x)]) << x << "," << y;
		}
	}
}

// The keys carry their natural-keyboard characters (the letters the capital
// first, the others unshifted first); the shift keys are the first shift,
// Control the second.
TEST(Apple3Keyboard, KeysCarryTheirCharacters)
{
	ASSEMBLE_ROM(rom, apple3_rom_source(""));
	sys_machine m("apple3", rom_setup(rom));
	const struct
	{
		const char *port;
		uint32_t mask;
		std::pair<uint32_t, uint32_t> chars;
	} cases[] = {
		{ "keyb_0", 0x01, { 8, 0 } },
		{ "keyb_0", 0x02, { UCHAR_KEY(LEFT), 0 } },
		{ "keyb_0", 0x20, { 13, 0 } },
		{ "keyb_1", 0x02, { '\'', '"' } },
		{ "keyb_2", 0x10, { '6', '^' } },
		{ "keyb_3", 0x20, { '`', '~' } },
		{ "keyb_3", 0x40, { 'A', 'a' } },
		{ "keyb_6", 0x80, { 'Z', 'z' } },
		{ "keyb_special", 0x04, { UCHAR_SHIFT_1, 0 } },
		{ "keyb_special", 0x08, { UCHAR_SHIFT_2, 0 } },
	};
	for (const auto &c : cases)
		EXPECT_EQ(sys_field_chars(m, c.port, c.mask), c.chars) << c.port << " " << c.mask;
}

} // namespace
