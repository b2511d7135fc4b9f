// The Atari Jaguar booted with a stand-in boot ROM of ours (68000 code that
// starts a hand-encoded GPU program, then the cartridge): the joypad port,
// the cartridge's EEPROM and its ".nv" file, ".rom" cartridges and the
// quickload headers, TOM's object processor on object lists of ours (and
// the final picture), the blitter, and JERRY's registers and serial DACs.
#include "jaguar.h"
#include "systest.h"

#include "drux/drivers/jaguar.h"
#include "emu/cpu/jaguar/jagdasm.h"
#include "emu/cpu/jaguar/jaguar.h"
#include "emu/cpuexec.h"
#include "emu/machine/eeprom.h"
#include "emu/machine/generic.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

uint32_t peekl(sys_machine &m, offs_t a) { return memory_read_dword_32be(m.program(), a); }
uint16_t peekw(sys_machine &m, offs_t a) { return memory_read_word_32be(m.program(), a); }
uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_32be(m.program(), a); }
void pokel(sys_machine &m, offs_t a, uint32_t v) { memory_write_dword_32be(m.program(), a, v); }
void pokew(sys_machine &m, offs_t a, uint16_t v) { memory_write_word_32be(m.program(), a, v); }

jaguar_sys_state *state(sys_machine &m) { return jaguar_get_state(m); }

TEST(JaguarBoot, TheStandInStartsTheGpuAndIdles)
{
	// the GPU program's encoding, as the disassembler reads it
	std::vector<uint8_t> bytes;
	for (uint16_t w : jag_gpu_program)
	{
		bytes.push_back(uint8_t(w >> 8));
		bytes.push_back(uint8_t(w));
	}
	const char *const want[] = { "movei   $600d600d,r1", "movei   $808,r2", "store   r1,(r2)", "jr      " };
	size_t pc = 0;
	for (const char *text : want)
	{
		char buffer[64];
		const uint32_t length = jaguar_dasm_common(buffer, uint32_t(0xf03000 + pc), &bytes[pc], false) & 0xff;
		EXPECT_EQ(std::string(buffer).substr(0, std::strlen(text)), text);
		if (std::string(text) == "jr      ")
		{
			EXPECT_NE(std::string(buffer).find("F0300E"), std::string::npos) << buffer;
		}
		pc += length;
	}

	sys_machine m("jaguar", jag_setup());
	m.run_frames(3);
	EXPECT_EQ(peekl(m, kJagStatus), 0x80deb061u) << m.log();
	EXPECT_EQ(peekl(m, kJagGpuMark), 0x600d600du) << "the GPU ran its program";
	EXPECT_NE(m.output().find("NO GOOD DUMP KNOWN"), std::string::npos) << "the checksum warning";
}

TEST(JaguarBoot, JoypadPortWithNoRowSelected)
{
	sys_machine m("jaguar", jag_setup());
	m.run_frames(1);
	// clang-format off
	const struct { uint32_t tv; uint32_t want; } rows[] = {
		{ 0x10, 0xffffffff },   // NTSC: bit 4 set; the EEPROM's idle 1 in bit 16
		{ 0x00, 0xffffffef },   // PAL
	};
	// clang-format on
	for (const auto &row : rows)
	{
		ASSERT_TRUE(sys_set_field(m, "CONFIG", 0x10, row.tv));
		m.run_frames(1);
		EXPECT_EQ(state(m)->joystick_data, 0xffffffffu);
		EXPECT_EQ(peekl(m, 0xf14000), row.want) << row.tv;
	}
	// row 0 selected: JOY0 (only bits 8-11 in use) is ANDed in
	pokel(m, 0xf14000, 0xfffe0000);
	EXPECT_EQ(state(m)->joystick_data, 0xfffe0000u);
	EXPECT_EQ(peekl(m, 0xf14000) >> 16, 0x0f01u) << "JOY0 bits 8-11 released, the EEPROM bit";
}

TEST(JaguarCartridge, RomImageStartsAt802000AndTheLogoIsSkippedOnce)
{
	const std::string cart = jag_rom_cart(std::string("\tmove.l #0x12345678,0x900\n") + jag_pass);
	ASSERT_FALSE(cart.empty());
	sys_machine m("jaguar", jag_setup("cartridge", "game.rom", cart));
	m.run_frames(3);
	EXPECT_EQ(peekl(m, 0x800404), 0x00802000u);
	EXPECT_EQ(peekw(m, 0x802000), uint16_t(uint8_t(cart[0]) << 8 | uint8_t(cart[1])));
	EXPECT_EQ(peek(m, kJagStatus), 0) << m.log();
	EXPECT_EQ(peekl(m, 0x900), 0x12345678u) << "the cartridge's code ran";
	EXPECT_NE(m.log().find("File Loaded to address range 802000 to "), std::string::npos) << m.log();
	// "Show Logo" "No" (the default): the first reset wrote 1 at 800408
	EXPECT_EQ(peekl(m, 0x800408), 1u);
	state(m)->region[0x800408 / 4] = 0;
	m.harness().reset();
	m.run_frames(1);
	EXPECT_EQ(peekl(m, 0x800408), 0u) << "only the first reset";
}

TEST(JaguarCartridge, EmptyAndOversizedCartridgesAreRefused)
{
	for (size_t size : { size_t(0), size_t(0x600001) })
	{
		SCOPED_TRACE(size);
		EXPECT_THROW(sys_machine("jaguar", jag_setup("cartridge", "big.j64", std::string(size, '\x4e'))),
		             emu_fatalerror);
	}
	{
		// exactly 6 MB in a ".j64" fills the window from 800000
		std::string full(0x600000, '\0');
		full[0x5ffffc] = 0x11;
		full[0x5fffff] = 0x44;
		sys_machine m("jaguar", jag_setup("cartridge", "full.j64", full));
		EXPECT_EQ(peekl(m, 0xdffffc), 0x11000044u);
	}
	// a ".j64" shorter than its header loads too, the window past it as it was
	sys_machine small("jaguar", jag_setup("cartridge", "small.j64", std::string("\x12\x34\x56\x78\x9a\xbc", 6)));
	EXPECT_EQ(peekl(small, 0x800000), 0x12345678u);
	EXPECT_EQ(peekl(small, 0x800004) >> 16, 0x9abcu);
}

/* ----- the EEPROM over the joypad and EEPROM ports ----- */

struct eeprom_bus
{
	sys_machine &m;
	void start() { (void)peekl(m, 0xf15000); }
	void bits(uint32_t value, int n)
	{
		for (int i = n - 1; i >= 0; i--)
			pokel(m, 0xf14800, ((value >> i) & 1) << 31);
	}
	uint16_t read(int address)
	{
		start();
		bits(2, 2);
		bits(uint32_t(address), 6);
		EXPECT_EQ(peekl(m, 0xf14000) >> 16 & 1, 0u) << "the dummy bit";
		uint16_t v = 0;
		for (int i = 0; i < 16; i++)
		{
			(void)peekl(m, 0xf14800);
			v = uint16_t(v << 1 | (peekl(m, 0xf14000) >> 16 & 1));
		}
		return v;
	}
	void write(int address, uint16_t value)
	{
		start();
		bits(1, 2);
		bits(uint32_t(address), 6);
		bits(0, 1);   // the ninth write after the select is not sent
		bits(value, 16);
	}
	void enable()
	{
		start();
		bits(0x30, 8);
	}
};

TEST(JaguarEeprom, PersistsInTheCartridgesNvFile)
{
	const std::string cart = jag_rom_cart(jag_pass);
	std::string saved;
	{
		sys_machine m("jaguar", jag_setup("cartridge", "game.rom", cart));
		m.run_frames(1);
		eeprom_bus bus{ m };
		EXPECT_EQ(bus.read(3), 0xffffu);
		bus.enable();
		bus.write(3, 0xbeef);
		EXPECT_EQ(bus.read(3), 0xbeefu);
		EXPECT_EQ(bus.read(4), 0xffffu);
		nvram_save(m);   // as the run's end does
		saved = m.scratch().read("jaguar/game.nv");
	}
	ASSERT_EQ(saved.size(), 128u);
	EXPECT_EQ(uint8_t(saved[6]), 0xbe);
	EXPECT_EQ(uint8_t(saved[7]), 0xef);

	// clang-format off
	const struct { const char *name; std::string file; uint16_t word3; const char *line; } rows[] = {
		{ "saved", saved, 0xbeef, nullptr },
		{ "0 bytes", "", 0xffff, "shorter" },
		{ "4 KB", saved + std::string(4096 - 128, '\x77'), 0xbeef, "longer" },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		sys_setup how = jag_setup("cartridge", "game.rom", cart);
		how.files = { { "jaguar/game.nv", row.file } };
		sys_machine m("jaguar", how);
		nvram_load(m);   // as the run's start does
		m.run_frames(1);
		EXPECT_EQ(eeprom_word(state(m)->eeprom, 3), row.word3);
		if (row.line)
		{
			EXPECT_NE(m.log().find(row.line), std::string::npos) << m.log();
		}
	}
}

/* ----- quickloads ----- */

std::string be32(uint32_t v)
{
	return std::string{ char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
}

TEST(JaguarQuickload, HeaderKindsLoadAndStart)
{
	const std::vector<uint8_t> code = sys_assemble(ASM_M68000, std::string("\tmove.l #0x0badcafe,0x904\n") + jag_pass,
	                                               0x4000);
	ASSERT_FALSE(code.empty());
	const std::string body(code.begin(), code.end());
	{
		// 0x601B, start 4000: the header at 4000 - 36, the code at 4000
		sys_machine m("jaguar", jag_setup("quickload", "prog.prg", jag_601b_header(0x4000) + body));
		m.run_frames(2);
		EXPECT_EQ(peekw(m, 0x4000 - 36), 0x601bu);
		EXPECT_EQ(peekl(m, 0x904), 0x0badcafeu) << m.log();
		EXPECT_EQ(peek(m, kJagStatus), 0);
		EXPECT_EQ(peekl(m, 0), 0x1000u);
		EXPECT_EQ(peekl(m, 4), 0x4000u);
	}
	{
		// a COF image with start 4000 and skip 0 is not reloaded: the file at 4000
		std::string cof(0x48, '\0');
		cof[0] = 0x01;
		cof[1] = 0x50;
		cof.replace(0x38, 4, be32(0x4000));
		sys_machine m("jaguar", jag_setup("quickload", "prog.cof", cof + body));
		EXPECT_EQ(peekw(m, 0x4000), 0x0150u);
		EXPECT_EQ(peekl(m, 4), 0x4000u);
	}
}

TEST(JaguarQuickload, TruncatedAndOutOfRangeHeadersAreRefused)
{
	std::string jagr(0x20, '\0');
	jagr[0] = 0x60;
	jagr[1] = 0x1a;
	jagr.replace(0x1c, 4, "JAGR");
	std::string cof(0x48, '\0');
	cof[0] = 0x01;
	cof[1] = 0x50;
	cof.replace(0x38, 4, be32(0x1000000));
	// clang-format off
	const struct { const char *name; std::string file; } rows[] = {
		{ "COF cut short", cof.substr(0, 0x40) },
		{ "JAGR cut short", jagr },
		{ "601B cut short", jag_601b_header(0x4000).substr(0, 0x10) },
		{ "7200 cut short", std::string("\x72\x00", 2) + std::string(40, '\0') },
		{ "601B below 0", jag_601b_header(0x10) + std::string(64, '\0') },
		{ "601B past 16 MB", jag_601b_header(0xfffff0) + std::string(64, '\0') },
		{ "COF start past 16 MB", cof },
	};
	// clang-format on
	for (const auto &row : rows)
	{
		SCOPED_TRACE(row.name);
		EXPECT_THROW(sys_machine("jaguar", jag_setup("quickload", "bad.prg", row.file)), emu_fatalerror);
	}
}

/* ----- TOM and the object processor ----- */

// Object list helpers: phrases as the object processor reads them.
struct objects
{
	sys_machine &m;
	void phrase(uint32_t at, uint64_t v)
	{
		pokel(m, at, uint32_t(v >> 32));
		pokel(m, at + 4, uint32_t(v));
	}
	// a bitmap's two phrases
	void bitmap(uint32_t at, uint32_t data, uint32_t link, int ypos, int height, int xpos, int depth, int dwidth,
	            int iwidth, int flags = 0, int index = 0)
	{
		phrase(at, uint64_t(data >> 3) << 43 | uint64_t(link >> 3) << 24 | uint64_t(height) << 14 |
		               uint64_t(ypos) << 3 | 0);
		phrase(at + 8, uint64_t(flags) << 45 | uint64_t(index) << 38 | uint64_t(iwidth) << 28 |
		                   uint64_t(dwidth) << 18 | uint64_t(1) << 15 | uint64_t(depth) << 12 |
		                   uint64_t(uint32_t(xpos) & 0xfff));
	}
	void branch(uint32_t at, uint32_t link, int ypos, int cond)
	{
		phrase(at, uint64_t(link >> 3) << 24 | uint64_t(cond) << 14 | uint64_t(ypos) << 3 | 3);
	}
	void stop(uint32_t at) { phrase(at, 4); }
	void list(uint32_t at)
	{
		pokew(m, 0xf00020, uint16_t(at));
		pokew(m, 0xf00022, uint16_t(at >> 16));
	}
};

TEST(JaguarObjects, BranchesBitmapsAndTheirEdges)
{
	sys_machine m("jaguar", jag_setup());
	m.run_frames(1);
	jaguar_sys_state *s = state(m);
	objects o{ m };
	auto buffer = [&](int vc) {
		std::fill(s->line_buffer, s->line_buffer + JAG_LINE_PIXELS, uint16_t(0x1111));
		jaguar_object_processor(s, vc);
	};
	// 16-bit data: pixel n = 0x100 + n
	for (int n = 0; n < 64; n++)
		pokew(m, 0x20000 + 2 * n, uint16_t(0x100 + n));

	// a branch with condition 0 and YPOS 7FF is taken: the stop after it is skipped
	o.branch(0x10000, 0x10010, 0x7ff, 0);
	o.stop(0x10008);
	o.bitmap(0x10010, 0x20000, 0x10020, 0, 5, 10, 4, 4, 1);
	o.stop(0x10020);
	o.list(0x10000);
	buffer(40);
	EXPECT_EQ(s->line_buffer[10], 0x100);
	EXPECT_EQ(s->line_buffer[13], 0x103);
	EXPECT_EQ(s->line_buffer[14], 0x1111);
	EXPECT_EQ(peekl(m, 0x10014) >> 14 & 0x3ff, 4u) << "HEIGHT written back";
	EXPECT_EQ(peekl(m, 0x10010) >> 11, (0x20000u >> 3) + 4) << "DATA advanced by DWIDTH";
	// the branch not taken (condition 1: vc < YPOS) goes to the next phrase
	o.branch(0x10000, 0x10010, 10, 1);
	buffer(40);
	EXPECT_EQ(s->line_buffer[10], 0x1111) << "stopped at 10008";

	// negative XPOS: only the pixels landing at 0-759; REFLECT draws leftwards
	// from XPOS - first
	o.list(0x10010);
	o.bitmap(0x10010, 0x20000, 0x10020, 0, 5, -2, 4, 0, 1);
	buffer(0);
	EXPECT_EQ(s->line_buffer[0], 0x102);
	EXPECT_EQ(s->line_buffer[1], 0x103);
	EXPECT_EQ(s->line_buffer[2], 0x1111);
	o.bitmap(0x10010, 0x20000, 0x10020, 0, 5, 20, 4, 0, 1, 1 | 8 << 4);   // REFLECT; FIRSTPIX 8 >> DEPTH 4 = 0
	buffer(0);
	EXPECT_EQ(s->line_buffer[20], 0x100);
	EXPECT_EQ(s->line_buffer[17], 0x103);
	EXPECT_EQ(s->line_buffer[21], 0x1111);

	// a 32-bit pixel at 759 writes 759 only; 8-bit pixels with TRANS skip 0
	pokel(m, 0x20100, 0xaaaabbbb);
	o.bitmap(0x10010, 0x20100, 0x10020, 0, 5, 759, 5, 0, 1);
	bitmap_t *const frame = s->bitmap;
	buffer(0);
	EXPECT_EQ(s->line_buffer[759], 0xaaaa);
	EXPECT_EQ(s->bitmap, frame) << "nothing written past the buffer";

	// more than 100 objects: only the first 100 draw
	for (int i = 0; i < 101; i++)
		o.bitmap(0x30000 + 16 * i, 0x20000, 0x30000 + 16 * (i + 1), 0, 5, 4 * i, 4, 0, 1);
	o.stop(0x30000 + 16 * 101);
	o.list(0x30000);
	buffer(0);
	EXPECT_EQ(s->line_buffer[4 * 99], 0x100);
	EXPECT_EQ(s->line_buffer[4 * 100], 0x1111);
}

// Bitmaps of 4 to 32 bits a pixel under every combination of REFLECT, RMW
// and TRANS, each drawn by a routine of its own: the line buffer against a
// pixel-by-pixel model, over data with zero pixels, a whole zero long and a
// part of the line that runs past either end.
TEST(JaguarObjects, EachDepthAndFlagCombinationDrawsItsPixels)
{
	sys_machine m("jaguar", jag_setup());
	m.run_frames(1);
	jaguar_sys_state *s = state(m);
	objects o{ m };
	for (int i = 0; i < 128; i++)
		pokel(m, 0xf00400 + 4 * i, 0x01234567u * uint32_t(i + 1) ^ 0x9e3779b9u);   // the CLUT
	uint32_t seed = 7;
	for (int i = 0; i < 64; i++)
	{
		seed = seed * 1103515245u + 12345u;
		uint32_t v = seed ^ seed >> 15;
		if (i % 5 == 1)
			v &= 0x0f00f0ff;   // zero pixels of every depth
		pokel(m, 0x20000 + 4 * i, i == 3 ? 0 : v);
	}
	for (int depth = 2; depth <= 5; depth++)
		for (int flags = 0; flags < 8; flags++)
			for (int xpos : { 12, 740, -6 })
			{
				SCOPED_TRACE(testing::Message() << "depth " << depth << " flags " << flags << " x " << xpos);
				const bool reflect = flags & 1, rmw = flags & 2, trans = flags & 4;
				const int bpp = 1 << depth, index = 0x2d, firstpix = 8;
				o.bitmap(0x10000, 0x20000, 0x10010, 0, 5, xpos, depth, 4, 4, flags | firstpix << 4, index);
				o.stop(0x10010);
				o.list(0x10000);
				uint16_t expect[JAG_LINE_PIXELS];
				for (int x = 0; x < JAG_LINE_PIXELS; x++)
					s->line_buffer[x] = expect[x] = uint16_t(0x1111 * (x % 13));
				auto put = [&](int x, uint16_t c) {
					if (x < 0 || x >= JAG_LINE_PIXELS)
						return;
					uint16_t &old = expect[x];
					old = rmw ? uint16_t(s->blend_cc[(old & 0xff00) | (c >> 8)] << 8 |
					                     s->blend_y[((old & 0xff) << 8) | (c & 0xff)])
					          : c;
				};
				const int dir = reflect ? -1 : 1;
				const uint32_t first = uint32_t(firstpix >> depth), pixels = 4u << (6 - depth);
				int x = xpos + dir * int(first);
				for (uint32_t n = first; n < pixels; n++)
				{
					const uint32_t bit = n * uint32_t(bpp);
					const uint32_t word = peekl(m, 0x20000 + (bit >> 5) * 4);
					const uint32_t pixel =
					    bpp == 32 ? word : (word >> (32 - bpp - int(bit & 31))) & ((1u << bpp) - 1);
					if (!(trans && pixel == 0))
					{
						const uint32_t clut = peekl(m, 0xf00400 + 4 * ((depth == 2 ? ((index << 1) & 0xf8) + pixel : pixel) >> 1 & 0x7f));
						const uint16_t entry = uint16_t(((depth == 2 ? ((index << 1) & 0xf8) + pixel : pixel) & 1) ? clut : clut >> 16);
						if (depth == 5)
						{
							put(x, uint16_t(pixel >> 16));
							put(x + 1, uint16_t(pixel));
						}
						else
							put(x, depth == 4 ? uint16_t(pixel) : entry);
					}
					x += depth == 5 ? 2 * dir : dir;
				}
				jaguar_object_processor(s, 0);
				for (int i = 0; i < JAG_LINE_PIXELS; i++)
					ASSERT_EQ(s->line_buffer[i], expect[i]) << "at " << i;
			}
	// one routine for each depth and combination
	for (int depth = 0; depth < 8; depth++)
	{
		std::vector<const void *> routines;
		for (int flags = 0; flags < 8; flags++)
			routines.push_back(jaguar_bitmap_draw_routine(depth, flags));
		std::sort(routines.begin(), routines.end());
		if (depth < 2 || depth > 5)
			EXPECT_EQ(routines.back(), nullptr) << depth;
		else
			EXPECT_TRUE(routines.front() != nullptr &&
			            std::unique(routines.begin(), routines.end()) == routines.end())
			    << depth;
	}
}

TEST(JaguarTom, Int1ClearsOnlyTheRequestsOfItsHighByte)
{
	sys_machine m("jaguar", jag_setup());
	m.run_frames(1);
	jaguar_sys_state *s = state(m);
	s->cpu_irq_state = 0x13;
	pokew(m, 0xf000e0, 0x0200);
	EXPECT_EQ(s->cpu_irq_state, 0x11);
	EXPECT_EQ(peekw(m, 0xf000e0), 0x11);
	// the GPU's interrupt-to-host sets bit 1; OBF acknowledges it
	jaguar_gpu_to_host_int(s->gpu);
	EXPECT_EQ(s->cpu_irq_state & 2, 2);
	pokew(m, 0xf00026, 0);
	EXPECT_EQ(s->cpu_irq_state & 2, 0);

	// VMODE: the same value again keeps the pen table, a new mode rebuilds it
	pokew(m, 0xf00028, 0x0006);
	const uint32_t white = s->pen_table[0xffff];
	EXPECT_EQ(white, 0xffffffffu) << "RGB16";
	s->pen_table[0xffff] = 0x12345678;
	pokew(m, 0xf00028, 0x0006);
	EXPECT_EQ(s->pen_table[0xffff], 0x12345678u);
	pokew(m, 0xf00028, 0x0106);
	EXPECT_EQ(s->pen_table[0xffff], 0xffffffffu) << "odd: RGB15";
	EXPECT_EQ(s->pen_table[0xfffe], 0xfffffbffu) << "even: RGB16, green 62 of 63";
}

uint32_t rgb16(uint16_t v)
{
	const int r = v >> 11 & 0x1f, b = v >> 6 & 0x1f, g = v & 0x3f;
	return uint32_t((r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2));
}

// The visible 360 x 240 area as the program draws it: one line-buffer
// entry per pixel (or four with pixel width 4), from column 42.
sys_picture picture_of_program(int pixel_width)
{
	return sys_computed_picture(360, 240, [pixel_width](int x, int y) {
		const int entry = x / pixel_width;
		const int line = y + 17;
		uint16_t v = 0x0280;
		if (line >= 27 && line < 57 && entry >= 20 && entry < 36)
			v = uint16_t((line - 27) << 11 | (entry - 20) << 6 | 0x15);
		if (line >= 50 && line < 58 && entry < 8 && entry + 8 != 0)
			v = uint16_t((entry + 8) * 0x0842);
		return rgb16(v);
	});
}

TEST(JaguarPicture, ObjectListsOfOursInTheFrame)
{
	for (int width : { 1, 4 })
	{
		SCOPED_TRACE(width);
		const std::string cart = jag_rom_cart(jag_picture_program(width));
		ASSERT_FALSE(cart.empty());
		sys_machine m("jaguar", jag_setup("cartridge", "pic.rom", cart));
		m.run_frames(4);
		ASSERT_EQ(peek(m, kJagStatus), 0) << m.log();
		EXPECT_EQ(sys_picture_difference(sys_frame(m), picture_of_program(width)), "");
	}
}

TEST(JaguarPicture, FinalPngOfTheProgram)
{
	const std::string cart = jag_rom_cart(jag_picture_program(1));
	ASSERT_FALSE(cart.empty());
	temp_dir dir;
	const std::vector<uint8_t> boot = jag_boot_rom();
	ASSERT_TRUE(dir.write("jaguar/jagboot.rom", std::string(boot.begin(), boot.end())));
	ASSERT_TRUE(dir.write("jaguar/jagwave.rom", std::string(0x1000, '\0')));
	ASSERT_TRUE(dir.write("pic.rom", cart));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "jaguar -rompath . -cart pic.rom -video none -nosound -seconds_to_run 1", &status);
	EXPECT_EQ(status, 0) << out;
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/jaguar/final.png"), picture_of_program(1)), "")
		<< out;
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "jaguar -rompath . -cart pic.rom -status 800"));
	const std::vector<uint8_t> code = sys_assemble(ASM_M68000, jag_pass, 0x4000);
	ASSERT_TRUE(dir.write("prog.prg", jag_601b_header(0x4000) + std::string(code.begin(), code.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "jaguar -rompath . -quickload prog.prg -status 800"));
}

/* ----- the blitter ----- */

struct blitter
{
	sys_machine &m;
	void reg(int n, uint32_t v) { pokel(m, 0xf02200 + 4 * n, v); }
	uint32_t get(int n) { return state(m)->blitter_regs[n]; }
};

TEST(JaguarBlitter, FillsClipsCountsAndMasks)
{
	sys_machine m("jaguar", jag_setup());
	m.run_frames(1);
	blitter b{ m };
	const uint32_t pixel16 = 1 << 16 | 4 << 3 | 3 << 11;   // pixel add, 16 bits, width (4 << 3) >> 2 = 8
	auto clear = [&]() {
		for (uint32_t a = 0x40000; a < 0x40100; a += 4)
			pokel(m, a, 0);
	};
	auto common = [&]() {
		b.reg(0, 0x40000);          // A1 base
		b.reg(1, pixel16);
		b.reg(3, 0);                // A1 pixel
		b.reg(6, 0);
		b.reg(9, 0x40080);          // A2 base
		b.reg(10, pixel16);
		b.reg(12, 0);
		b.reg(16, 0x11112222);      // source data
		b.reg(17, 0x33334444);
	};
	const uint32_t copy_source = 1u << 23 | 1u << 24;
	EXPECT_EQ(peekl(m, 0xf02238) & 3, 1u) << "idle";

	// an outer count of 0 draws nothing; the registers are still written back
	clear();
	common();
	b.reg(3, 0x00020003);
	b.reg(15, 0x00000004);
	b.reg(14, copy_source);
	EXPECT_EQ(peekl(m, 0x40000), 0u);
	EXPECT_EQ(b.get(3), 0x00020003u);
	EXPECT_EQ(peekl(m, 0xf02238) & 3, 0u) << "busy";
	m.run_for(attotime_make(0, 100000000000000LL));
	EXPECT_EQ(peekl(m, 0xf02238) & 3, 1u) << "idle 100 us later";

	// the source register's low element fills 4 x 2 pixels (pixel mode)
	clear();
	common();
	b.reg(4, 0x0001fffc);   // A1 step: x -4, y +1
	b.reg(15, 0x00020004);
	b.reg(14, copy_source | 1 << 9);
	for (uint32_t row = 0; row < 2; row++)
		for (uint32_t x = 0; x < 4; x++)
			EXPECT_EQ(peekw(m, 0x40000 + row * 16 + 2 * x), 0x4444u) << row << "," << x;
	EXPECT_EQ(peekw(m, 0x40008), 0u) << "pixel 4 of row 0";
	EXPECT_EQ(b.get(3), 0x00020000u) << "A1 written back";

	// clipped: x at the clip width is left alone, or written back with bit 28
	for (bool back : { false, true })
	{
		clear();
		pokew(m, 0x40008, 0x5555);
		common();
		b.reg(2, 0x00080004);   // clip width 4
		b.reg(3, 0x00000003);
		b.reg(15, 0x00010002);
		b.reg(14, copy_source | 1 << 6 | 1 << 3 | (back ? 1u << 28 : 0));
		EXPECT_EQ(peekw(m, 0x40006), 0x4444u);
		EXPECT_EQ(peekw(m, 0x40008), 0x5555u) << back;
	}

	// A2 with its mask bit wraps x: a 4-pixel source repeated into 8
	clear();
	for (int i = 0; i < 4; i++)
		pokew(m, 0x40080 + 2 * i, uint16_t(0xa000 + i));
	common();
	b.reg(10, pixel16 | 1 << 15);
	b.reg(11, 0x00000003);
	b.reg(15, 0x00010008);
	b.reg(14, copy_source | 1);
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(peekw(m, 0x40000 + 2 * i), 0xa000u + (i & 3)) << i;
}

// A1 in increment mode steps x by A1_INC x . A1_FINC x, leftwards with the x
// sign, as the other add modes do; y comes from the increment alone.
TEST(JaguarBlitter, TheXSignNegatesEveryA1AddMode)
{
	sys_machine m("jaguar", jag_setup());
	m.run_frames(1);
	blitter b{ m };
	const uint32_t base16 = 4 << 3 | 3 << 11;   // 16 bits, width 8
	const uint32_t copy_source = 1u << 23 | 1u << 24;
	struct row
	{
		uint32_t mode;
		bool negative;
		int x[3];
	};
	const row rows[] = {
		{ 1, false, { 6, 7, 8 } },
		{ 1, true, { 6, 5, 4 } },
		{ 3, false, { 6, 8, 10 } },
		{ 3, true, { 6, 4, 2 } },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << "mode " << r.mode << (r.negative ? " negative" : ""));
		for (uint32_t a = 0x40000; a < 0x40040; a += 4)
			pokel(m, a, 0);
		b.reg(0, 0x40000);
		// y add with y sign is left to the increment in mode 3
		b.reg(1, base16 | r.mode << 16 | (r.negative ? 1u << 19 : 0) | (r.mode == 3 ? 1u << 18 | 1u << 20 : 0));
		b.reg(3, 0x00010006);       // A1 at (6, 1)
		b.reg(6, 0);
		b.reg(7, 0x00000002);       // increment x 2, y 0
		b.reg(8, 0);
		b.reg(9, 0x40080);
		b.reg(10, 1 << 16 | base16);
		b.reg(12, 0);
		b.reg(16, 0);
		b.reg(17, 0x00005a5a);
		b.reg(15, 0x00010003);
		b.reg(14, copy_source);
		for (int x = 0; x < 16; x++)
		{
			const bool drawn = std::find(std::begin(r.x), std::end(r.x), x) != std::end(r.x);
			EXPECT_EQ(peekw(m, 0x40010 + 2 * x), drawn ? 0x5a5au : 0u) << "row 1, x " << x;
		}
	}
}

// 8-bit pixels share their Z words two by two: pixels 0-1 of a phrase use
// the first 16-bit Z word of its Z phrase, 2-3 the second; a pixel at an
// odd byte reads and writes the whole word it lies in.
TEST(JaguarBlitter, ZOfEightBitPixelsAtOddBytes)
{
	sys_machine m("jaguar", jag_setup());
	m.run_frames(1);
	blitter b{ m };
	const uint32_t pixel8 = 1 << 16 | 3 << 3 | 1 << 6 | 3 << 11;   // pixel add, 8 bits, Z one phrase on
	const uint32_t copy_source = 1u << 23 | 1u << 24;
	auto blit = [&](uint32_t cmd) {
		b.reg(0, 0x40000);
		b.reg(1, pixel8);
		b.reg(3, 0);
		b.reg(6, 0);
		b.reg(9, 0x40080);
		b.reg(10, pixel8);
		b.reg(12, 0);
		b.reg(17, 0x000000ab);      // source data
		b.reg(23, 0x00001234);      // source Z
		b.reg(15, 0x00010004);
		b.reg(14, cmd);
	};

	// written: each pixel's Z into its own word, nothing beside it
	for (uint32_t a = 0x40000; a < 0x40010; a += 4)
		pokel(m, a, 0);
	blit(copy_source | 1 << 5);
	EXPECT_EQ(peekl(m, 0x40000), 0xababababu);
	EXPECT_EQ(peekw(m, 0x40008), 0x1234u);
	EXPECT_EQ(peekw(m, 0x4000a), 0x1234u);
	EXPECT_EQ(peekl(m, 0x4000c), 0u);

	// read: Z equal to the source inhibits pixels 2 and 3 only
	pokel(m, 0x40000, 0);
	pokel(m, 0x40008, 0x11111234);
	blit(copy_source | 1 << 3 | 1 << 4 | 1 << 14 | 1 << 19);
	EXPECT_EQ(peekl(m, 0x40000), 0xabab0000u);
}

// The program run in dir, killed after the given seconds of host time.
std::string drux_within(const std::string &dir, const std::string &args, int seconds, int *status)
{
	return outside_tool_output("cd '" + dir + "' && timeout -s KILL " + std::to_string(seconds) + " '" DRUX_PROGRAM "' " +
	                               args + " 2>&1",
	                           status);
}

// The largest blit (65,535 x 65,535 pixel steps) started over and over:
// the blitter works on emulated time, so a second of it ends within the
// bound (it took minutes of host time when each start ran whole).
TEST(JaguarBlitter, TheLargestBlitInALoopRunsOnEmulatedTime)
{
	const std::string cart = jag_rom_cart("\tmove.l #0x100000,0xf02200\n"
	                                      "\tmove.l #0x100000,0xf02224\n"
	                                      "\tmove.l #0xffffffff,0xf0223c\n"
	                                      "loop:\tmove.l #0x01800000,0xf02238\n"
	                                      "\tbra loop\n");
	ASSERT_FALSE(cart.empty());
	temp_dir dir;
	const std::vector<uint8_t> boot = jag_boot_rom();
	ASSERT_TRUE(dir.write("jaguar/jagboot.rom", std::string(boot.begin(), boot.end())));
	ASSERT_TRUE(dir.write("jaguar/jagwave.rom", std::string(0x1000, '\0')));
	ASSERT_TRUE(dir.write("blit.rom", cart));
	int status = 0;
	// bound: 60 s of host time for 2 emulated seconds
	const std::string out = drux_within(dir.path(), "jaguar -rompath . -cart blit.rom -video none -nosound -seconds_to_run 2", 60,
	                                    &status);
	EXPECT_EQ(status, 0) << out;
}

/* ----- JERRY ----- */

TEST(JaguarJerry, SerialClockDacsAndTheRegisterFile)
{
	sys_setup how = jag_setup();
	how.record = true;
	sys_machine m("jaguar", how);
	m.run_frames(1);
	jaguar_sys_state *s = state(m);

	// SMODE 0x14 logs and starts nothing; 0x15 with clock 19 ticks every 1,280 / 26 MHz
	pokel(m, 0xf1a150, 19);
	pokel(m, 0xf1a154, 0x14);
	EXPECT_NE(m.log().find("Unexpected write to SMODE = 14"), std::string::npos) << m.log();
	EXPECT_FALSE(timer_device_is_enabled(s->serial_timer) &&
	             attotime_compare(timer_device_remaining(s->serial_timer), attotime_never) != 0);
	pokel(m, 0xf1a154, 0x15);
	const attotime tick = attotime_multiply(attotime_make(0, 38461538461LL), 1280);
	EXPECT_EQ(attotime_compare(timer_device_remaining(s->serial_timer), tick), 0);
	m.run_for(tick);
	m.run_for(tick);
	EXPECT_TRUE(jaguar_control_r(s->dsp, 5) & JAGUAR_LATCH0 << 1) << "the DSP's source 1 latched";

	// 0x8000 to F1A148: the right speaker's lowest sample; the left stays silent
	pokel(m, 0xf1a148, 0x8000);
	m.run_frames(2);
	const std::vector<int16_t> right = sys_channel(m.samples(), 1);
	const std::vector<int16_t> left = sys_channel(m.samples(), 0);
	ASSERT_FALSE(right.empty());
	EXPECT_LT(right.back(), -30000);
	EXPECT_EQ(left.back(), 0);

	// the 27 registers; above them reads give 0 and writes vanish
	pokew(m, 0xf10022, 0x1234);
	EXPECT_EQ(peekl(m, 0xf10020), 0x00001234u) << "JINTCTRL reads the latch (0), then register 17";
	pokew(m, 0xf10032, 0x0001);
	EXPECT_EQ(peekw(m, 0xf10032), 0x0101u);
	pokew(m, 0xf10036, 0xffff);
	EXPECT_EQ(peekw(m, 0xf10036), 0u);
	pokel(m, 0xf103fc, 0xffffffff);
	EXPECT_EQ(peekl(m, 0xf103fc), 0u);
}

TEST(JaguarRecords, ValidateAndListXml)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	int status = 0;
	const std::string out = outside_tool_output("'" DRUX_PROGRAM "' -validate 2>&1", &status);
	EXPECT_EQ(out.find("jaguar.cpp"), std::string::npos) << out;
	// clang-format off
	const struct { const char *name; std::vector<std::string> words; } cases[] = {
		{ "jaguar", { "jagboot.rom", "jagwave.rom", "Show Logo", "TV System" } },
		{ "jaguarcd", { "\"default\"", "\"dev\"", "jag_cd.bin", "jagdevcd.bin", "cloneof=\"jaguar\"" } },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::string xml = sys_listxml(c.name);
		for (const std::string &word : c.words)
			EXPECT_NE(xml.find(word), std::string::npos) << word;
	}
	sys_machine cd("jaguarcd", jag_setup());
	EXPECT_EQ(memory_region_size(cd, "maincpu"), 0x1000000u);
}

} // namespace
