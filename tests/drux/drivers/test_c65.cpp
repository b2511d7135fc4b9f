// The C65 family on our system ROM (4510 code assembled by ca65): the
// records, the VIC-III's interrupts, speed switch, palette and line count,
// the frame against our own rendering in 40-column, 80-column and bitplane
// modes, sprites, the 400-line picture, the DMA controller, the RAM
// expansion, the keyboard register, the colour RAM and CIA mapping, the
// cartridge, the floppy register stub, quickloads and both SIDs.
#include "c64crt.h"
#include "c65rom.h"
#include "systest.h"

#include "drux/drivers/c64.h"
#include "drux/drivers/c65.h"
#include "emu/cpuexec.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "outside_tool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

typedef std::vector<uint8_t> bytes;

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(m.program(), a, d); }

// The stand-in ROM with the body; a failure of the test when it does not assemble.
bytes c65_rom(const std::string &body, const std::string &handlers = "irq:\nnmi:    rti\n")
{
	std::string error;
	const bytes rom = c65_rom_image(body, handlers, &error);
	if (rom.empty())
		ADD_FAILURE() << error;
	return rom;
}

// Our ROM under every file name of both sets.
sys_setup with_rom(const bytes &rom)
{
	sys_setup how;
	for (const char *name : { "910111.bin", "910523.bin", "910626.bin", "910828.bin", "911001.bin", "910429.bin" })
		how.roms[name] = rom;
	return how;
}

// Passes one frame end of the VIC-III (raster line 0, not 256): three
// crossings of a low byte of 0.
const char kWaitFrame[] = R"(
        ldy #3
wf1:    lda $d012
        bne wf1
wf2:    lda $d012
        beq wf2
        dey
        bne wf1
)";

/* ----- records ----- */

TEST(C65Records, TwoPrototypesWithBiosesAndRamOptions)
{
	const struct { const char *name, *parent, *description; } cases[] = {
		{ "c65", "0", "Commodore 65 Development System (Prototype, NTSC)" },
		{ "c64dx", "c65", "Commodore 64DX Development System (Prototype, PAL, German)" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const game_driver *driver = driver_find_by_name(c.name);
		ASSERT_NE(driver, nullptr);
		EXPECT_STREQ(driver->parent, c.parent);
		EXPECT_STREQ(driver->description, c.description);
		EXPECT_STREQ(driver->year, "1991");
		EXPECT_EQ(driver->flags, uint32_t(GAME_NOT_WORKING));
	}
	REQUIRE_OUTSIDE_TOOL("xmllint --version", "xmllint");
	const std::string xml = sys_listxml("c65");
	EXPECT_NE(xml.find("<driver status=\"preliminary\""), std::string::npos);
	for (const char *bios : { "910111", "910523", "910626", "910828", "911001" })
		EXPECT_NE(xml.find(std::string("<biosset name=\"") + bios + "\""), std::string::npos) << bios;
	EXPECT_NE(xml.find("palettesize=\"256\""), std::string::npos);
	EXPECT_NE(sys_listxml("c64dx").find("910429.bin"), std::string::npos);
}

/* ----- VIC-III ----- */

// The raster interrupt at the compare line: the handler keeps D012, D011
// bit 7 and a count.
const char kRasterHandlers[] = R"(
irq:    lda $d012
        sta $0300
        lda $d011
        and #$80
        sta $0301
        inc $0302
        lda #$0f
        sta $d019
nmi:    rti
)";

TEST(C65Vic3, RasterInterruptAtTheCompareLine)
{
	const struct { uint8_t d011; uint8_t high; } cases[] = { { 0x9b, 0x80 }, { 0x1b, 0x00 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.d011));
		const bytes rom = c65_rom("        lda #" + std::to_string(c.d011) + "\n        sta $d011\n"
		                          "        lda #5\n        sta $d012\n        lda #1\n        sta $d01a\n        cli\n",
		                          kRasterHandlers);
		ASSERT_FALSE(rom.empty());
		sys_machine m("c65", with_rom(rom));
		m.run_frames(5);
		EXPECT_GE(c64_memory[0x302], 3);
		EXPECT_EQ(c64_memory[0x300], 5);
		EXPECT_EQ(c64_memory[0x301], c.high);
	}
}

TEST(C65Vic3, InterruptEnableLineCountSpeedAndPalette)
{
	const bytes rom = c65_rom("");
	ASSERT_FALSE(rom.empty());
	{
		sys_machine m("c65", with_rom(rom));
		m.run_frames(2);
		// the raster flag set while no source is enabled: enabling it raises the output at once
		poke(m, 0xd012, 40);
		m.run_frames(1);
		EXPECT_EQ(peek(m, 0xd019) & 0x81, 0x01);
		EXPECT_EQ(c65_cpu_irq_level, 0);
		poke(m, 0xd01a, 0x0f);
		EXPECT_EQ(peek(m, 0xd019) & 0x81, 0x81);
		EXPECT_EQ(c65_cpu_irq_level, 1);
		poke(m, 0xd019, 0x0f);
		EXPECT_EQ(c65_cpu_irq_level, 0);

		poke(m, 0xd031, 0x40);
		EXPECT_DOUBLE_EQ(cpu_clock_scale(m.cpu()), 1.0);
		poke(m, 0xd031, 0x00);
		EXPECT_NEAR(cpu_clock_scale(m.cpu()), 2.0 / 7.0, 1e-12);

		// a palette register shows at the next frame end
		poke(m, 0xd105, 0x1a);
		poke(m, 0xd205, 0x00);
		poke(m, 0xd305, 0x00);
		EXPECT_EQ(palette_get_entry_color(m->palette, 5), c65_palette_rgb(5));
		m.run_frames(1);
		EXPECT_EQ(palette_get_entry_color(m->palette, 5), 0xffa00000u);
	}
	// the last raster line: 262 on NTSC, 311 on PAL
	const struct { const char *system; int line; bool reached; } lines[] = {
		{ "c65", 262, true }, { "c65", 263, false }, { "c64dx", 311, true }, { "c64dx", 312, false },
	};
	for (const auto &c : lines)
	{
		SCOPED_TRACE(std::string(c.system) + " " + std::to_string(c.line));
		sys_machine m(c.system, with_rom(rom));
		poke(m, 0xd011, uint8_t(0x1b | ((c.line >> 1) & 0x80)));
		poke(m, 0xd012, uint8_t(c.line));
		poke(m, 0xd019, 0x0f);
		m.run_frames(3);
		EXPECT_EQ((peek(m, 0xd019) & 1) != 0, c.reached);
	}
}

/* ----- the picture ----- */

constexpr uint8_t BORDER = 0x06, BACKGROUND = 0x0b;
constexpr int LEFT = 81, TOP = 24;   // first visible bitmap column and row

// Stores v in VIC-III register reg.
std::string vic_set(int reg, int v)
{
	char text[64];
	std::snprintf(text, sizeof(text), "        lda #$%02x\n        sta $d0%02x\n", v, reg);
	return text;
}

// Text at 0x0800 with characters at 0x1000, the border and background
// colours, the extra set-up; after a frame end register 0x31 = d031.
std::string mode_body(uint8_t d031, const std::string &extra = "")
{
	return vic_set(0x11, 0x1b) + vic_set(0x16, 0x08) + vic_set(0x18, 0x24) + vic_set(0x20, BORDER) +
	       vic_set(0x21, BACKGROUND) + extra + kWaitFrame + vic_set(0x31, d031);
}

// Screen codes and colours of our own at 0x0800 and in colour RAM.
void fill_text(uint32_t seed)
{
	for (int c = 0; c < 2000; c++)
	{
		seed = seed * 1103515245u + 12345u;
		c64_memory[0x800 + c] = uint8_t(seed >> 16);
		c64_colorram[c] = uint8_t(seed >> 8);
	}
	// cell 5: a character whose top line starts with a set pixel, colour byte 0x2F
	const std::vector<uint8_t> chars = c65_charset();
	int code = 0;
	while (!(chars[code * 8] & 0x80))
		code++;
	c64_memory[0x805] = uint8_t(code);
	c64_colorram[5] = 0x2f;
}

constexpr int CELL5_X = 96 + 5 * 8 - 81;   // its first pixel in the frame

// The text picture: x, y bitmap coordinates of a window line (row < 224);
// the cell's colour byte masked as the mode does.
uint32_t text_pixel(int x, int row, int columns, uint8_t colour_mask)
{
	const std::vector<uint8_t> chars = c65_charset();
	const int line = row - TOP, col = (x - 96) / 8, bit = (x - 96) & 7;
	const int c = (line >> 3) * columns + col;
	const uint8_t pattern = chars[c64_memory[0x800 + c] * 8 + (line & 7)];
	return c65_palette_rgb((pattern >> (7 - bit)) & 1 ? c64_colorram[c] & colour_mask : BACKGROUND);
}

TEST(C65Picture, FrameEqualsOurRenderingInEachMode)
{
	const bytes rom40 = c65_rom(mode_body(0x00)), rom80 = c65_rom(mode_body(0x80));
	const std::string planes = "        lda #$0f\n        sta $d032\n        lda #$02\n        sta $d033\n"
	                           "        sta $d034\n        lda #$06\n        sta $d035\n        sta $d036\n";
	const bytes rombp = c65_rom(mode_body(0x10, planes));
	ASSERT_FALSE(rom40.empty() || rom80.empty() || rombp.empty());
	const int border = c65_palette_rgb(BORDER) & 0xffffff, none = c65_palette_rgb(0) & 0xffffff;

	{
		SCOPED_TRACE("40 columns");
		sys_machine m("c65", with_rom(rom40));
		fill_text(1);
		m.run_frames(4);
		const sys_picture want = sys_computed_picture(336, 216, [&](int fx, int fy) -> uint32_t {
			const int x = fx + LEFT, row = fy + TOP;
			if (row >= 237 || x == 416)
				return uint32_t(none);
			if (row >= 224)
				return uint32_t(x <= 95 ? none : border);
			return x <= 95 ? uint32_t(border) : text_pixel(x, row, 40, 0x0f);
		});
		const sys_picture got = sys_frame(m);
		EXPECT_EQ(sys_picture_difference(got, want), "");
		ASSERT_EQ(got.width, 336);
		EXPECT_EQ(got.at(CELL5_X, 0), c65_palette_rgb(0x0f)) << "colour byte 0x2F at 40 columns";
	}
	{
		SCOPED_TRACE("80 columns");
		sys_machine m("c65", with_rom(rom80));
		fill_text(2);
		m.run_frames(4);
		const sys_picture want = sys_computed_picture(656, 216, [&](int fx, int fy) -> uint32_t {
			const int x = fx + LEFT, row = fy + TOP;
			if (row >= 237)
				return uint32_t(none);
			if (row >= 224 || x <= 95 || x >= 736)
				return uint32_t(border);
			return text_pixel(x, row, 80, 0xff);
		});
		const sys_picture got = sys_frame(m);
		EXPECT_EQ(sys_picture_difference(got, want), "");
		ASSERT_EQ(got.width, 656);
		EXPECT_EQ(got.at(CELL5_X, 0), c65_palette_rgb(0x2f)) << "colour byte 0x2F at 80 columns";
	}
	{
		SCOPED_TRACE("bitplanes");
		sys_machine m("c65", with_rom(rombp));
		uint32_t seed = 3;
		const offs_t bases[4] = { 0x02000, 0x12000, 0x06000, 0x16000 };
		for (offs_t base : bases)
			for (offs_t n = 0; n < 8000; n++)
			{
				seed = seed * 1103515245u + 12345u;
				poke(m, base + n, uint8_t(seed >> 16));
			}
		m.run_frames(4);
		const sys_picture want = sys_computed_picture(336, 216, [&](int fx, int fy) -> uint32_t {
			const int x = fx + LEFT, row = fy + TOP;
			if (row >= 214 || x <= 95 || x >= 416)
				return uint32_t(border);
			const int px = x - 96, py = row - 14;
			const offs_t n = offs_t(((py >> 3) * 40 + (px >> 3)) * 8 + (py & 7));
			int index = 0;
			for (int j = 0; j < 4; j++)
				index |= ((peek(m, bases[j] + n) >> (7 - (px & 7))) & 1) << j;
			return c65_palette_rgb(index);
		});
		EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	}
}

// Sprite 0 at X 100 and the Y given, sprite 1 over it; the text is invisible
// (colour = background). With a y_write, every frame moves both sprites to
// y_write on raster line 110 and back to Y on line 200.
std::string sprite_body(int y, bool expand, uint8_t d031 = 0x00, int y_write = -1)
{
	std::string s = "        ldx #62\n        lda #$ff\nsdat:   sta $0c00,x\n        dex\n        bpl sdat\n"
	                "        lda #$30\n        sta $0bf8\n        sta $0bf9\n"
	                "        lda #100\n        sta $d000\n        sta $d002\n"
	                "        lda #" + std::to_string(y) + "\n        sta $d001\n        sta $d003\n"
	                "        lda #1\n        sta $d027\n        sta $d028\n"
	                "        lda #3\n        sta $d015\n";
	if (expand)
		s += "        lda #3\n        sta $d017\n";
	std::string body = mode_body(d031, s);
	if (y_write >= 0)
		body += "yloop:  lda #" + std::to_string(y) + "\n        sta $d001\n        sta $d003\n"
		        "yw1:    lda $d012\n        cmp #110\n        bne yw1\n"
		        "        lda #" + std::to_string(y_write) + "\n        sta $d001\n        sta $d003\n"
		        "yw2:    lda $d012\n        cmp #200\n        bne yw2\n        jmp yloop\n";
	return body;
}

// A sprite covers its 21 (42) lines at 40 and 80 columns; at 80 columns a Y
// write in the middle of it lets it carry on to its last line. The collision
// registers are set, and a sprite still over the text raises the
// sprite-background flag again once it is cleared, though register 0x1F was
// never read.
TEST(C65Picture, SpriteLinesAndCollision)
{
	const struct { bool expand; uint8_t d031; int y_write, first, last; } cases[] = {
		{ false, 0x00, -1, 100, 120 }, { true, 0x00, -1, 100, 141 },
		{ false, 0x80, -1, 100, 120 }, { false, 0x80, 50, 100, 120 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(std::to_string(c.expand) + " " + std::to_string(c.d031) + " " + std::to_string(c.y_write));
		const bytes rom = c65_rom(sprite_body(100, c.expand, c.d031, c.y_write));
		ASSERT_FALSE(rom.empty());
		sys_machine m("c65", with_rom(rom));
		std::fill(c64_colorram, c64_colorram + 2000, BACKGROUND);
		m.run_frames(4);
		const sys_picture frame = sys_frame(m);
		ASSERT_EQ(frame.width, c.d031 ? 656 : 336);
		// raster line R is bitmap row R - 26
		int first = -1, last = -1;
		for (int fy = 0; fy < frame.height; fy++)
			if (frame.at(172 + 4 - LEFT, fy) == c65_palette_rgb(1))
			{
				if (first < 0)
					first = fy + TOP + 26;
				last = fy + TOP + 26;
			}
		EXPECT_EQ(first, c.first);
		EXPECT_EQ(last, c.last);
		EXPECT_EQ(peek(m, 0xd01e), 0x03);
		EXPECT_EQ(peek(m, 0xd01e), 0x00);
		poke(m, 0xd019, 0x0f);
		m.run_frames(1);
		EXPECT_EQ(peek(m, 0xd019) & 0x02, 0x02);
		EXPECT_EQ(peek(m, 0xd01f) & 0x03, 0x03);
	}
}

// Bitmaps at 0x2000 all set, the screen codes and colour RAM giving colour 1,
// a horizontal scroll of 7: the last cell starts on column 415 and both
// bitmap modes stop it at the right limit, 416.
TEST(C65Picture, BitmapCellsStopAtTheRightLimit)
{
	const struct { const char *mode; uint8_t d016; } cases[] = { { "standard", 0x0f }, { "multicolour", 0x1f } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.mode);
		const bytes rom = c65_rom(vic_set(0x11, 0x3b) + vic_set(0x16, c.d016) + vic_set(0x18, 0x28) +
		                          vic_set(0x20, BORDER) + vic_set(0x21, BACKGROUND) + kWaitFrame + vic_set(0x31, 0));
		ASSERT_FALSE(rom.empty());
		sys_machine m("c65", with_rom(rom));
		std::fill(c64_memory + 0x2000, c64_memory + 0x4000, 0xff);
		std::fill(c64_memory + 0x800, c64_memory + 0xc00, 0x1b);
		std::fill(c64_colorram, c64_colorram + 1000, 0x01);
		m.run_frames(4);
		const sys_picture frame = sys_frame(m);
		ASSERT_EQ(frame.width, 336);
		for (int fy = 0; fy < 200; fy++)
		{
			EXPECT_EQ(frame.at(415 - LEFT, fy), c65_palette_rgb(1)) << fy;
			EXPECT_EQ(frame.at(416 - LEFT, fy), c65_palette_rgb(0)) << fy;
		}
	}
}

TEST(C65Picture, FourHundredLinesAlternateEvenAndOddRows)
{
	// plane 0 only: low nibble 2 (0x2000) on even rows, high nibble 6 (0x6000) on odd ones
	const std::string planes = vic_set(0x32, 0x01) + vic_set(0x33, 0x62);
	const bytes rom = c65_rom(mode_body(0x19, planes));
	ASSERT_FALSE(rom.empty());
	sys_machine m("c65", with_rom(rom));
	std::fill(c64_memory + 0x2000, c64_memory + 0x4000, 0xff);
	m.run_frames(4);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.height, 416);
	// bitmap rows 14 + 2k come from 0x2000 (index 1), 15 + 2k from 0x6000 (index 0)
	for (int row = 30; row < 400; row++)
		EXPECT_EQ(frame.at(200 - LEFT, row - TOP), c65_palette_rgb(row % 2 == 0 ? 1 : 0)) << row;
}

/* ----- the machine ----- */

// A DMA list at 0xC800, started through 0xD700;
// then A reads 0xA000 into 0x0300. 0x1FFF, 0x2000 and 0x2001 hold 33, 11, 22.
std::string dma_body(const std::vector<int> &list)
{
	std::string s = "        lda #$33\n        sta $1fff\n        lda #$11\n        sta $2000\n"
	                "        lda #$22\n        sta $2001\n";
	for (size_t i = 0; i < list.size(); i++)
		s += "        lda #" + std::to_string(list[i]) + "\n        sta $c80" + std::to_string(i) + "\n";
	return s + "        lda #0\n        sta $d702\n        lda #$c8\n        sta $d701\n        lda #0\n"
	           "        sta $d700\n        lda $a000\n        sta $0300\n";
}

TEST(C65Machine, DmaFillAndCopies)
{
	const struct
	{
		const char *what, *system;
		std::vector<int> list;
		std::vector<std::pair<uint16_t, uint8_t>> ram;
	} cases[] = {
		{ "fill lands under BASIC", "c65", { 0x03, 0x10, 0, 0xaa, 0, 0, 0x00, 0xa0, 0 },
		  { { 0xa000, 0xaa }, { 0xa00f, 0xaa }, { 0xa010, 0x00 } } },
		{ "copy 0x30 runs downwards", "c65", { 0x30, 2, 0, 0x01, 0x20, 0, 0x01, 0x30, 0 },
		  { { 0x3001, 0x22 }, { 0x3000, 0x11 }, { 0x2fff, 0x00 } } },
		{ "c64dx: bit 22 of both copies downwards", "c64dx", { 0x00, 2, 0, 0x01, 0x20, 0x40, 0x01, 0x30, 0x40 },
		  { { 0x3000, 0x11 }, { 0x2fff, 0x33 }, { 0x3001, 0x00 } } },
		{ "c65: bit 22 means nothing, upwards", "c65", { 0x00, 2, 0, 0x01, 0x20, 0x40, 0x01, 0x30, 0x40 },
		  { { 0x3001, 0x22 }, { 0x3000, 0x00 } } },
		{ "count 0 and unknown commands move nothing", "c65", { 0x07, 0x10, 0, 0xaa, 0, 0, 0x00, 0xa0, 0 },
		  { { 0xa000, 0x00 } } },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.what);
		const bytes rom = c65_rom(dma_body(c.list));
		ASSERT_FALSE(rom.empty());
		sys_machine m(c.system, with_rom(rom));
		m.run_frames(2);
		EXPECT_EQ(c64_memory[0x300], c65_basic_byte(0)) << "the CPU reads BASIC at 0xA000";
		for (const auto &r : c.ram)
			EXPECT_EQ(c64_memory[r.first], r.second) << std::hex << r.first;
	}
}

TEST(C65Machine, ExpansionKeyboardRegisterAndMapping)
{
	const bytes rom = c65_rom("");
	ASSERT_FALSE(rom.empty());
	{
		sys_setup how = with_rom(rom);
		how.options.push_back({ "ramsize", "640K" });
		sys_machine m("c65", how);
		m.run_frames(1);
		poke(m, 0xd0a0, 0x00);
		EXPECT_EQ(peek(m, 0xd0a0), 0x00);
		EXPECT_EQ(peek(m, 0x80000), 0xff);
		poke(m, 0xfffff, 0x5a);
		EXPECT_EQ(sys_main_ram(m)[0x20000 + 0x7ffff], 0x5a);
		poke(m, 0xd0a0, 0x01);
		EXPECT_NE(peek(m, 0xfffff), 0x5a);
	}
	sys_machine m("c65", with_rom(rom));
	m.run_frames(1);
	poke(m, 0xd0a0, 0x00);
	EXPECT_EQ(peek(m, 0xd0a0), 0xff);
	poke(m, 0x80000, 0x5a);
	EXPECT_NE(peek(m, 0x80000), 0x5a);

	// 0xD607 and the Caps Lock switch
	EXPECT_EQ(peek(m, 0xd607), 0xff);
	ASSERT_TRUE(sys_set_field(m, "SPECIAL", 0x20, 0x20));
	EXPECT_EQ(peek(m, 0xd607), 0xfe);

	// register 0x30 bit 0: colour RAM at 0xDC00, else the CIAs
	poke(m, 0xd030, 0x01);
	poke(m, 0xdc02, 0x77);
	EXPECT_EQ(c64_colorram[0x402], 0x77);
	EXPECT_EQ(peek(m, 0xdc02), 0x77);
	poke(m, 0xd030, 0x00);
	poke(m, 0xdc02, 0xff);
	EXPECT_EQ(peek(m, 0xdc02), 0xff);
	EXPECT_EQ(c64_colorram[0x402], 0x77);

	// cia_1 port A selects the VIC bank
	poke(m, 0xdd02, 0x3f);
	poke(m, 0xdd00, 0x03);
	EXPECT_EQ(c64_vicaddr - c64_memory, 0x0000);
	poke(m, 0xdd00, 0x00);
	EXPECT_EQ(c64_vicaddr - c64_memory, 0xc000);
}

TEST(C65Machine, CartridgeMapsAndFloppyBufferWraps)
{
	const bytes rom = c65_rom("        lda $8000\n        sta $0300\n        lda $9fff\n        sta $0301\n");
	ASSERT_FALSE(rom.empty());
	sys_setup how = with_rom(rom);
	bytes crt = c64crt_header(0, 0, 1);
	crt.reserve(0x40 + 0x10 + 0x2000);
	c64crt_add_chip(crt, 0, 0x8000, c64crt_chip_data(0));
	how.media.push_back({ "cart1", "eight.crt", std::string(crt.begin(), crt.end()) });
	sys_machine m("c65", how);
	m.run_frames(1);
	const bytes chip = c64crt_chip_data(0);
	EXPECT_EQ(c64_memory[0x300], chip[0]);
	EXPECT_EQ(c64_memory[0x301], chip[0x1fff]);

	// the data register steps round the 512-byte buffer
	for (int i = 0; i < 515; i++)
		poke(m, 0xd087, uint8_t(i));
	EXPECT_EQ(c65_fdc_state.cpu_pos, 3);
	EXPECT_EQ(c65_fdc_state.buffer[0], uint8_t(512));
	EXPECT_EQ(c65_fdc_state.buffer[2], uint8_t(514));
	EXPECT_EQ(c65_fdc_state.buffer[3], 3);
	for (int i = 0; i < 509; i++)
		peek(m, 0xd087);
	EXPECT_EQ(c65_fdc_state.cpu_pos, 0);
	EXPECT_EQ(peek(m, 0xd087), uint8_t(512));
}

TEST(C65Machine, QuickloadWritesProgramAndPointersOrRefusesBadFiles)
{
	const bytes rom = c65_rom("");
	ASSERT_FALSE(rom.empty());
	const std::string p00 = std::string("C64File") + std::string(19, '\0');
	for (const char *file : { "good.prg", "good.p00" })
	{
		SCOPED_TRACE(file);
		sys_setup how = with_rom(rom);
		const std::string program("\x00\x20\x01\x02\x03", 5);
		how.media.push_back({ "quickload", file, file[5] == 'p' && file[6] == '0' ? p00 + program : program });
		sys_machine m("c65", how);
		m.run_seconds(4);
		EXPECT_EQ(c64_memory[0x2000], 1);
		EXPECT_EQ(c64_memory[0x2002], 3);
		EXPECT_EQ(c64_memory[0x82], 0x03);
		EXPECT_EQ(c64_memory[0x83], 0x20);
	}
	{
		// an empty file is refused when it is mounted: the start ends
		sys_setup how = with_rom(rom);
		how.media.push_back({ "quickload", "empty.prg", "" });
		EXPECT_ANY_THROW(sys_machine("c65", how));
	}
	const struct { const char *file; std::string bytes, reason; } cases[] = {
		{ "short.prg", "\x01", "the smallest image is 2 bytes" },
		{ "cut.p00", p00.substr(0, 10), "the smallest image is 28 bytes" },
		{ "bad.p00", "C64file" + std::string(21, '\0'), "no \"C64File\" signature" },
		{ "big.prg", std::string("\xf0\xff", 2) + std::string(32, '\x55'), "the program runs past the end of memory" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.file);
		sys_setup how = with_rom(rom);
		how.media.push_back({ "quickload", c.file, c.bytes });
		try
		{
			sys_machine m("c65", how);
			try
			{
				m.run_seconds(4);
				ADD_FAILURE() << "the quickload was taken";
			}
			catch (emu_fatalerror &err)
			{
				EXPECT_NE(std::string(err.text()).find(c.reason), std::string::npos) << err.text();
			}
			EXPECT_NE(m.log().find("quickload: " + c.reason), std::string::npos) << m.log();
			// nothing written (a refusal at mount starts no machine)
			EXPECT_EQ(c64_memory[0x82] | c64_memory[0x83] | c64_memory[0xfff0], 0);
		}
		catch (emu_fatalerror &err)
		{
			// shorter than the format's smallest image: refused at mount
			EXPECT_NE(std::string(err.text()).find(c.reason), std::string::npos) << err.text();
		}
	}
}

/* ----- sound ----- */

// Voice 1 of the SID at 0xD400 + base sounds frequency word f.
std::string voice(int base, uint16_t f)
{
	char text[400];
	std::snprintf(text, sizeof(text),
	              "        lda #$0f\n        sta $d4%02x\n        lda #0\n        sta $d4%02x\n"
	              "        lda #$f0\n        sta $d4%02x\n        lda #%d\n        sta $d4%02x\n"
	              "        lda #%d\n        sta $d4%02x\n        lda #$11\n        sta $d4%02x\n",
	              base + 0x18, base + 5, base + 6, f & 0xff, base, f >> 8, base + 1, base + 4);
	return text;
}

// Both SIDs sound for 240 crossings of raster low byte 0 (two seconds of
// NTSC frames); then the status byte at 0x0300 says passed.
TEST(C65Sound, BothSidsEachOnItsOwnSide)
{
	const uint16_t fr = 0x1cd6, fl = 0x2b3a;   // sid_r, sid_l
	const bytes rom = c65_rom("        lda #$80\n        sta $0300\n        lda #$de\n        sta $0301\n"
	                          "        lda #$b0\n        sta $0302\n        lda #$61\n        sta $0303\n"
	                          "        lda #0\n        sta $0304\n" +
	                          voice(0x00, fr) + voice(0x20, fl) +
	                          "        ldx #240\nframe:  lda $d012\n        bne frame\n"
	                          "wait:   lda $d012\n        beq wait\n        dex\n        bne frame\n"
	                          "        lda #0\n        sta $0300\n");
	ASSERT_FALSE(rom.empty());
	const struct { const char *system, *file; double clock; } cases[] = {
		{ "c65", "910111.bin", 985248.0 }, { "c64dx", "910429.bin", 1022727.0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.system);
		temp_dir dir;
		ASSERT_TRUE(dir.write(std::string(c.system) + "/" + c.file, std::string(rom.begin(), rom.end())));
		ASSERT_TRUE(sys_sysrun_passes(dir.path(), std::string(c.system) + " -rompath . -status 300 -wav tone.wav"));
		const std::string wav = dir.read("tone.wav");
		ASSERT_GT(wav.size(), 44u);
		const int rate = int(uint8_t(wav[24]) | uint8_t(wav[25]) << 8 | uint8_t(wav[26]) << 16);
		const std::vector<int16_t> samples = sys_wav_samples(wav);
		const std::vector<int16_t> left = sys_channel(samples, 0), right = sys_channel(samples, 1);
		const size_t skip = size_t(rate) / 4;
		const double want_l = fl * c.clock / 16777216.0, want_r = fr * c.clock / 16777216.0;
		EXPECT_NEAR(sys_tone_frequency(left, rate, skip), want_l, want_l * 0.01);
		EXPECT_NEAR(sys_tone_frequency(right, rate, skip), want_r, want_r * 0.01);
	}
}

} // anonymous namespace
