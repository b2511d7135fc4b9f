// test_scv.cpp - the Super Cassette Vision on a hand-encoded uPD7801 BIOS of
// ours that sets up the video registers, a text row, a semigraphics cell
// and a sprite, plays a tone packet through the uPD1771C and banks through
// port C; the cartridge banks by size, the text/graphics split, sprite
// clipping at the right edge and by the clip field, and oversized files.
#include "handcode.h"
#include "systest.h"
#include "tempdir.h"

#include "emu/cpu/upd7810/upd7810dasm.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// MVI A,v then MOV (addr),A for each pair; then port C = 60h and a tone.
std::vector<hand_line> bios_program()
{
	std::vector<hand_line> p;
	uint32_t at = 0;
	const auto poke = [&](uint16_t addr, uint8_t v) {
		char text[32];
		std::snprintf(text, sizeof(text), "MVI A,$%02X", v);
		p.push_back({ at, { 0x69, v }, text });
		at += 2;
		std::snprintf(text, sizeof(text), "MOV ($%04X),A", addr);
		p.push_back({ at, { 0x70, 0x79, uint8_t(addr), uint8_t(addr >> 8) }, text });
		at += 4;
	};
	poke(0x3401, 0x21);   // background 1, semigraphics colour 2
	poke(0x3402, 0x12);   // text in the first 4 columns of row 0
	poke(0x3403, 0xf4);   // text white on green
	for (uint16_t c = 0; c < 4; c++)
		poke(uint16_t(0x3000 + c), 0x01);
	poke(0x3045, 0x80);   // row 2, column 5: the top-left block
	poke(0x2020, 0xf0);   // tile 1, line 0, dots 0-3
	poke(0x3200, 0x40);   // sprite 0: y 0x40
	poke(0x3201, 0x08);   // colour 8
	poke(0x3202, 0x60);   // x 0x60
	poke(0x3203, 0x01);   // tile 1
	poke(0x3400, 0x11);   // semigraphics, sprites on
	for (uint8_t b : { 0x02, 0xc0, 0x40, 0x1f })   // timbre 6 (one cycle), 64 samples a step
		poke(0x3600, b);
	p.push_back({ at, { 0x69, 0x60 }, "MVI A,$60" });
	at += 2;
	p.push_back({ at, { 0x4d, 0xc2 }, "MOV PC,A" });
	at += 2;
	p.push_back({ at, { 0xff }, "JR $" + [&] {
		char t[8];
		std::snprintf(t, sizeof(t), "%04X", at);
		return std::string(t);
	}() });
	return p;
}

std::vector<uint8_t> charrom()
{
	std::vector<uint8_t> rom(0x400);
	for (size_t i = 0; i < rom.size(); i++)
		rom[i] = (i & 1) ? 0x55 : 0xaa;
	return rom;
}

sys_setup setup(const std::vector<uint8_t> &cart, bool record = false)
{
	sys_setup how;
	how.roms = { { "upd7801g.s01", hand_image(bios_program(), 0x1000, 0, 0xff) }, { "epochtv.chr", charrom() } };
	if (!cart.empty())
		how.media.push_back({ "cart", "cart.bin", std::string(cart.begin(), cart.end()) });
	how.record = record;
	return how;
}

// Every 4 KB of the image carry their number, every byte its offset's low bits.
std::vector<uint8_t> numbered(size_t size)
{
	std::vector<uint8_t> v(size);
	for (size_t i = 0; i < size; i++)
		v[i] = uint8_t(i >> 12);
	return v;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_8le(m.program(), a, v); }

// The whole 456 x 262 bitmap the video update draws, beyond the visible area.
std::vector<uint16_t> full_update(sys_machine &m)
{
	bitmap_t *bitmap = bitmap_create(456, 262, BITMAP_FORMAT_INDEXED16);
	rectangle all = { 0, 455, 0, 261 };
	m->config->video_update(m->primary_screen, bitmap, &all);
	std::vector<uint16_t> pens(456 * 262);
	for (int y = 0; y < 262; y++)
		for (int x = 0; x < 456; x++)
			pens[size_t(y * 456 + x)] = *bitmap_addr16(bitmap, y, x);
	bitmap_destroy(bitmap);
	return pens;
}

TEST(ScvProgram, EncodingsMatchTheDisassembler) { hand_check(bios_program(), upd7801_dasm); }

TEST(ScvCartridge, BanksBySizeAndPortC)
{
	// one machine at a time: the user interface's font is shared
	{
		// 16 KB: 0x8000 and 0xC000 the same, 0xF000 byte 0x3000
		sys_machine m16("scv", setup(numbered(0x4000)));
		m16.run_frames(1);
		EXPECT_EQ(peek(m16, 0x8000), 0);
		EXPECT_EQ(peek(m16, 0xc000), 0);
		EXPECT_EQ(peek(m16, 0xa000), 2);
		EXPECT_EQ(peek(m16, 0xe000), 2);
		EXPECT_EQ(peek(m16, 0xf000), 3);
	}
	{
		// 128 KB: the BIOS writes port C = 60h: the 32 KB page at 0x18000
		sys_machine m128("scv", setup(numbered(0x20000)));
		m128.run_frames(1);
		EXPECT_EQ(peek(m128, 0x8000), 0x18);
		EXPECT_EQ(peek(m128, 0xa000), 0x1a);
		EXPECT_EQ(peek(m128, 0xf000), 0x1f);
	}
	{
		// 32 KB: straight
		sys_machine m32("scv", setup(numbered(0x8000)));
		m32.run_frames(1);
		EXPECT_EQ(peek(m32, 0xc000), 4);
		EXPECT_EQ(peek(m32, 0xf000), 7);
	}
}

TEST(ScvCartridge, LargerThanTheRegionIsRefused)
{
	EXPECT_ANY_THROW(sys_machine("scv", setup(std::vector<uint8_t>(0x20001, 0))));
	temp_dir dir;
	dir.write("big.bin", std::string(0x20001, '\0'));
	dir.write("scv/upd7801g.s01", std::string(0x1000, '\xff'));
	dir.write("scv/epochtv.chr", std::string(0x400, '\0'));
	int status = 0;
	const std::string out = sys_drux(dir.path(), "scv -rompath . -cart big.bin -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0);
	EXPECT_NE(out.find("Unsupported cartridge size"), std::string::npos) << out;
}

TEST(ScvVideo, FrameOfTextSemigraphicsAndASprite)
{
	sys_machine m("scv", setup(numbered(0x2000)));
	m.run_frames(2);
	const uint32_t BLACK = 0x000000, BLUE = 0x0000ff, GREEN = 0x00ff00, WHITE = 0xffffff, RED = 0xff0000;
	const sys_picture want = sys_computed_picture(192, 240, [&](int fx, int y) {
		const int x = fx + 17;
		if (y < 16 && x < 32)
			return y >= 8 ? GREEN : ((((y & 1) ? 0x55 : 0xaa) << (x & 7)) & 0x80) ? WHITE : GREEN;
		if (x >= 96 && x < 100 && y == 64)
			return RED;
		if (x >= 40 && x < 44 && y >= 32 && y < 36)
			return BLUE;
		return BLACK;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
}

TEST(ScvVideo, TextColumnsFollowTheSplitAndSide)
{
	struct split_case
	{
		uint8_t reg0;
		int rows_from, rows_to;   // the text rows of the left 8 columns
	};
	for (const split_case c : { split_case{ 0x01, 0, 2 }, split_case{ 0x81, 2, 16 } })
	{
		SCOPED_TRACE(int(c.reg0));
		sys_machine m("scv", setup(numbered(0x2000)));
		m.run_frames(1);
		poke(m, 0x3400, c.reg0);
		poke(m, 0x3402, 0x24);
		poke(m, 0x3403, 0xf4);
		poke(m, 0x3401, 0x21);
		for (int i = 0; i < 512; i++)
			poke(m, offs_t(0x3000 + i), 0x00);   // text: all green; graphics: background
		const std::vector<uint16_t> pens = full_update(m);
		for (int r = 0; r < 16; r++)
			for (int col : { 0, 7, 8, 31 })
			{
				const bool text = col < 8 && r >= c.rows_from && r < c.rows_to;
				EXPECT_EQ(pens[size_t((16 * r + 12) * 456 + 8 * col + 3)], text ? 4 : 1) << r << " " << col;
			}
	}
}

TEST(ScvVideo, SpritesClipAtTheEdgeAndByTheirClipField)
{
	sys_machine m("scv", setup(numbered(0x2000)));
	m.run_frames(1);
	poke(m, 0x3400, 0x10);   // sprites only
	poke(m, 0x3401, 0x01);
	for (int i = 0; i < 0x200; i++)
		poke(m, offs_t(0x3200 + i), 0);
	for (int t = 0; t < 32; t++)   // tiles 1, 2 and 9 solid
		for (offs_t tile : { 1, 2, 9 })
			poke(m, offs_t(0x2000 + tile * 32 + t), 0xff);
	// sprite 0: x 0xF8, double width, tile 1; sprite 1: y 0x80, double
	// height, clip 9
	const uint8_t sprites[8] = { 0x40, 0x08, 0xf9, 0x01, 0x81, 0x98, 0x40, 0x01 };
	for (int i = 0; i < 8; i++)
		poke(m, offs_t(0x3200 + i), sprites[i]);
	const std::vector<uint16_t> pens = full_update(m);
	const auto pen = [&](int x, int y) { return pens[size_t(y * 456 + x)]; };
	EXPECT_EQ(pen(0xf8, 0x40), 8);
	EXPECT_EQ(pen(0xff, 0x40), 8);
	EXPECT_EQ(pen(0x100, 0x40), 1);   // clipped after 8 dots
	EXPECT_EQ(pen(0x07, 0x40), 1);
	EXPECT_EQ(pen(0x08, 0x40), 8);    // the partner wraps to 0x08
	EXPECT_EQ(pen(0x17, 0x40), 8);
	EXPECT_EQ(pen(0x18, 0x40), 1);
	// clip 9: the top pattern not drawn; the bottom one (clip 1) from its
	// second line pair
	EXPECT_EQ(pen(0x40, 0x80), 1);
	EXPECT_EQ(pen(0x40, 0x8f), 1);
	EXPECT_EQ(pen(0x40, 0x91), 1);
	EXPECT_EQ(pen(0x40, 0x92), 8);
	EXPECT_EQ(pen(0x4f, 0x9f), 8);
}

TEST(ScvSound, TonePacketFromTheBiosSoundsAtItsPitch)
{
	sys_machine m("scv", setup(numbered(0x2000), true));
	m.run_frames(30);
	const std::vector<int16_t> s = sys_channel(m.samples(), 0);
	const double want = 1500000.0 / (32 * 64);
	EXPECT_GT(sys_tone_level(s, s.size() / 2), 100);
	EXPECT_NEAR(sys_tone_frequency(s, m.sample_rate(), s.size() / 2), want, want * 0.01);
}

// The driver's variables are the machine's own, in its pool; a second
// machine runs as the first did.
TEST(ScvMachine, StateIsEachMachinesOwn)
{
	for (int run = 0; run < 2; run++)
	{
		sys_machine m("scv", setup(numbered(0x2000)));
		EXPECT_GT(sys_driver_state_size(m), 0u) << run;
		m.run_frames(2);
	}
}

} // namespace
