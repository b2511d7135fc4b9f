// test_snes_dsp4.cpp - the DSP-4 on the snes record, driven by a cartridge
// of ours (snesdsp4.h) that plays a script of port writes and reads and keeps
// what it read in work RAM: the port protocol, the single-step commands, the
// sprite lists, the projections and polygons, output past the 512-byte
// buffer, the chip's absence and a save state in the middle of a command.
#include "snesdsp4.h"
#include "statefile.h"
#include "systest.h"

#include "drux/drivers/snes.h"
#include "drux/machine/snes_dsp4.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using snesdsp4::script;
typedef std::vector<uint8_t> bytes;

const asm_program *player()
{
	static asm_outcome outcome = asm_assemble(ASM_65816, snesdsp4::player(), 0x8000);
	if (outcome.status != asm_status::ok)
	{
		ADD_FAILURE() << outcome.message;
		return nullptr;
	}
	return &outcome.program;
}

// Words low byte first.
bytes le(const std::vector<int> &words)
{
	bytes out;
	for (int w : words)
		out.insert(out.end(), { uint8_t(w), uint8_t(w >> 8) });
	return out;
}

// 32-bit values as two words, low word first.
std::vector<int> dw(int32_t value) { return { int(value & 0xffff), int(uint32_t(value) >> 16) }; }

// Two word lists, or two byte strings, one after the other.
template <typename T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T> &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

// The script played on a fresh machine: as at program start the working
// variables are zero.
struct dsp4_run
{
	std::unique_ptr<sys_machine> m;
	bool  finished = false;
	bytes reads;

	// The bytes read from offset on.
	bytes from(size_t offset, size_t n) const
	{
		return offset + n <= reads.size() ? bytes(reads.begin() + long(offset), reads.begin() + long(offset + n)) : bytes();
	}
};

dsp4_run play(const script &s, uint8_t type = 0x03)
{
	dsp4_run run;
	const asm_program *code = player();
	if (code == nullptr)
		return run;
	dsp4_vars = dsp4_vars_state();
	const bytes image = snesdsp4::cartridge(*code, s, type);
	sys_setup how;
	how.roms = snescart::roms();
	how.media = { { "cart", "dsp4.sfc", std::string(image.begin(), image.end()) } };
	run.m.reset(new sys_machine("snes", how));
	run.finished = sys_run_to_status(*run.m, snescart::STATUS);
	run.reads.assign(snes_ram + snesdsp4::READS, snes_ram + snesdsp4::READS + s.reads);
	return run;
}

// One 8x8 sprite through command 0x000B, its six bytes or terminator read.
script &sprite(script &s, int x, int y, int attr, size_t read = 6)
{
	return s.command(0x000b).words({ x, y, attr }).read(read);
}

bytes drawn(int x, int y, int attr) { return { 0x01, 0x00, uint8_t(x), uint8_t(y), uint8_t(attr), uint8_t(attr >> 8) }; }

const bytes refused = { 0x00, 0x00 };

/* ----- port and single-step commands ----- */

TEST(SnesDsp4, PortProtocolAndSingleStepCommands)
{
	script s;
	s.status().read(1);                                   // 0-1: idle
	s.command(0x0002).command(0x0000).words({ -0x8000, -0x8000 }).read(4);    // 2: unknown word ignored
	s.command(0x0000).words({ 0x1234, -2 }).read(1);      // 6: one byte, then
	s.write({ 0x55 }).read(2);                            // 7: a write skips one
	s.read(1);                                            // 9: nothing left
	s.command(0x000a).words({ 0x7777, 0x1234, 0x7777 }).read(8);      // 10
	s.command(0x0011).words({ 49, 98, 147, -49 }).read(2);           // 18
	s.command(0x0011).status();                           // 20: in a command
	s.write({ 0, 0, 0, 0, 0, 0, 0, 0 }).read(2);          // 21
	dsp4_run run = play(s);
	ASSERT_TRUE(run.finished);
	EXPECT_EQ(run.from(0, 2), bytes({ 0x80, 0xff }));
	EXPECT_EQ(run.from(2, 4), bytes({ 0x00, 0x00, 0x00, 0xc0 })) << "0x8000 x 0x8000 sign-extended from bit 30";
	// 0x1234 x -2 = -0x2468: 98 DB FF FF
	EXPECT_EQ(run.from(6, 1), bytes({ 0x98 }));
	EXPECT_EQ(run.from(7, 3), bytes({ 0xff, 0xff, 0xff })) << "the written byte skips DB";
	EXPECT_EQ(run.from(10, 8), le({ 0x0060, 0x0030, 0x00c0, 0x0090 }));
	EXPECT_EQ(run.from(18, 2), le({ 0xe321 })) << "nibbles of 49, 98, 147 and -49 scaled by 341 >> 14";
	EXPECT_EQ(run.from(20, 3), bytes({ 0x80, 0x00, 0x00 }));
}

// The same port script through sysrun, checking itself in the cartridge.
TEST(SnesDsp4, SelfCheckingCartridgeUnderSysrun)
{
	const asm_program *code = player();
	ASSERT_NE(code, nullptr);
	script s;
	s.status();
	s.command(0x0000).words({ -0x8000, -0x8000 }).expect({ 0x00, 0x00, 0x00, 0xc0 });
	s.command(0x000a).words({ 0, 0x1234, 0 }).expect(le({ 0x0060, 0x0030, 0x00c0, 0x0090 }));
	temp_dir dir;
	sys_write_rom_set(dir, "snes", snescart::roms());
	const bytes image = snesdsp4::cartridge(*code, s);
	dir.write("dsp4.sfc", std::string(image.begin(), image.end()));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "snes -rompath . -cart dsp4.sfc -status 7e1000 -frames 60"));
	// a wrong expectation fails with the operation's number
	script wrong;
	wrong.command(0x0000).words({ 2, 3 }).expect({ 0x07 });
	const bytes bad = snesdsp4::cartridge(*code, wrong);
	dir.write("bad.sfc", std::string(bad.begin(), bad.end()));
	EXPECT_FALSE(sys_sysrun_passes(dir.path(), "snes -rompath . -cart bad.sfc -status 7e1000 -frames 60"));
}

// Without the cart type of the DSP-4 the windows are ROM: the reads show
// the CPU image and no command runs.
TEST(SnesDsp4, AbsentWithoutItsCartType)
{
	script s;
	s.status();
	s.command(0x0000).words({ 0x0100, 0x0100 }).read(4);
	for (uint8_t type : { uint8_t(0x00), uint8_t(0x03) })
	{
		SCOPED_TRACE(int(type));
		dsp4_run run = play(s, type);
		ASSERT_TRUE(run.finished);
		EXPECT_EQ(snes_get_state(*run.m)->cart_chip, type == 0x03 ? CHIP_DSP4 : CHIP_NONE);
		if (type == 0x03)
			EXPECT_EQ(run.reads, bytes({ 0x80, 0x00, 0x00, 0x01, 0x00 }));
		else
			EXPECT_EQ(run.reads, bytes({ snes_ram[0x30c000], snes_ram[0x308000], snes_ram[0x308000], snes_ram[0x308000],
			                             snes_ram[0x308000] }));
	}
}

/* ----- sprites ----- */

TEST(SnesDsp4, RowBandLimits)
{
	script s;
	sprite(s, 8, 0, 0x1111, 2);                          // 0: no limit set yet
	s.command(0x000e).command(0x0005);
	for (int i = 0; i < 17; i++)
		sprite(s, i, 0, 0x0100 + i, i < 16 ? 6 : 2);   // 2: 16 drawn, the 17th refused
	s.command(0x0003);
	for (int i = 0; i < 34; i++)
		sprite(s, i, 3, 0x0200 + i, i < 33 ? 6 : 2);   // 100: 33 drawn, the 34th refused
	dsp4_run run = play(s);
	ASSERT_TRUE(run.finished);
	EXPECT_EQ(run.from(0, 2), refused);
	size_t at = 2;
	for (int i = 0; i < 16; i++, at += 6)
		EXPECT_EQ(run.from(at, 6), drawn(i, 0, 0x0100 + i)) << i;
	EXPECT_EQ(run.from(at, 2), refused);
	at += 2;
	for (int i = 0; i < 33; i++, at += 6)
		EXPECT_EQ(run.from(at, 6), drawn(i, 3, 0x0200 + i)) << i;
	EXPECT_EQ(run.from(at, 2), refused);
}

TEST(SnesDsp4, SpriteLinesAndTheHighTable)
{
	script s;
	s.command(0x0003).command(0x0005);
	sprite(s, 10, 235, 1, 2);      // 0: below the screen
	sprite(s, 10, 234, 2);         // 2
	sprite(s, 10, -5, 3);          // 8: above, in row band 31
	sprite(s, -1, 40, 4);          // 14: x above 255
	for (int i = 0; i < 5; i++)
		sprite(s, 20, 48, 5);      // 20: sprites 4-8 fill word 0
	sprite(s, 256, 56, 6);         // 50: the ninth starts word 1
	s.command(0x0006).read(32);    // 56
	dsp4_run run = play(s);
	ASSERT_TRUE(run.finished);
	EXPECT_EQ(run.from(0, 2), refused);
	EXPECT_EQ(run.from(2, 6), drawn(10, 234, 2));
	EXPECT_EQ(run.from(8, 6), drawn(10, -5, 3));
	EXPECT_EQ(run.from(14, 6), drawn(0xff, 40, 4));
	EXPECT_EQ(run.from(50, 6), drawn(0x00, 56, 6));
	bytes table(32, 0);
	table[0] = 0x10;    // the third drawn sprite's x bit (bit 4)
	table[2] = 0x01;    // the ninth's
	EXPECT_EQ(run.from(56, 32), table);
}

TEST(SnesDsp4, OneHundredTwentyEightSpritesThenNoneUntilReset)
{
	script s;
	s.command(0x0003).command(0x0005);
	for (int i = 0; i < 129; i++)
		sprite(s, 300, 8 * (i % 16), i, i < 128 ? 6 : 2);
	s.command(0x0006).read(32);
	s.command(0x0005);
	sprite(s, 300, 200, 0x7777);
	s.command(0x0006).read(2);
	dsp4_run run = play(s);
	ASSERT_TRUE(run.finished);
	for (int i = 0; i < 128; i++)
		ASSERT_EQ(run.from(size_t(i) * 6, 6), drawn(300, 8 * (i % 16), i)) << i;
	EXPECT_EQ(run.from(768, 2), refused);
	EXPECT_EQ(run.from(770, 32), bytes(32, 0x55)) << "x bits set, 8x8 sprites";
	EXPECT_EQ(run.from(802, 6), drawn(300, 200, 0x7777));
	EXPECT_EQ(run.from(808, 2), bytes({ 0x01, 0x00 }));
}

// Command 0x0009: a 16x16 sprite from a state-4 position, the switch to 8x8
// sprites on a zero name word (one of them straddling the clip line), the
// return to state 1 on a second zero, and a state-2 position (f unsigned).
TEST(SnesDsp4, SpriteProjectionList)
{
	script s;
	s.command(0x0003).command(0x0005);
	s.command(0x0009).words({ 128, 0x60, 0, 0, 255, 0, 224 });   // bottom - cy = 128
	s.words({ 100, 0x4000 });                       // clip line 196, to state 4
	s.words({ 10, 0, 64, -40, 0x3000 });            // x 150, y 176
	s.words({ 0x2042 }).words({ 4, -6 }).read(8);   // 0: (144, 180) 16x16
	s.words({ 0 });                                 // to 8x8
	s.words({ 0x4001 }).words({ 20, 0 }).read(14);  // 8: (150, 196) twice
	s.words({ 0 });                                 // to state 1
	s.words({ 300, -0x7000 });                      // 0x9000: state 2
	s.words({ 0x8000, 10, 30, 100, 20, 0x4000, 65 }).read(2);   // 22: x 5
	s.words({ 2, 0x0100 });                         // y 108
	s.words({ 0x6000 }).words({ 0, 0 }).read(8);    // 24: (130, 108)
	s.words({ 0x1234 });                            // a dropped name word
	s.words({ 0, -0x8000 });                        // end
	s.command(0x0006).read(2);                      // 32
	dsp4_run run = play(s);
	ASSERT_TRUE(run.finished);
	EXPECT_EQ(run.from(0, 8), drawn(144, 180, 0x5042) + refused);
	EXPECT_EQ(run.from(8, 14), drawn(150, 196, 0x00ee) + drawn(150, 196, 0x7001) + refused);
	EXPECT_EQ(run.from(22, 2), le({ 5 })) << "f = 0x8000 taken as unsigned";
	EXPECT_EQ(run.from(24, 8), drawn(130, 108, 0x6100) + refused);
	EXPECT_EQ(run.from(32, 2), bytes({ 0x02 | 0x02 << 6, 0x00 })) << "16x16 bits of the first and last";
}

/* ----- projections ----- */

// The first step of command 0x0001 (or, with colour, 0x000F: two leading
// bytes more): world y 200, x 40 at distance 0.5, raster from 160, 60 lines.
std::vector<int> world(int raster, int32_t world_y, int32_t dy)
{
	return dw(world_y << 16) + std::vector<int>{ raster, 0, 0, 0 } + dw(40 << 16) + std::vector<int>{ 128, 0x1000, 0 } +
	       dw(dy) + dw(0) + std::vector<int>{ 0x4000, 0 };
}

TEST(SnesDsp4, ProjectionWithTurnOff)
{
	script s;
	s.command(0x0001).words(world(160, 200, -(10 << 16)) + dw(0) + std::vector<int>{ 0, 0, 0 }).read(370);
	s.words({ 0x8001 }).words({ 0x4000, 8, 2 });    // turn-off: x1 and xofs1 + 4
	s.words({ 0x4000 }).words({ 0, 0, 0 }).read(40);
	s.words({ 0x8000 });
	s.command(0x0000).words({ 3, 5 }).read(4);
	dsp4_run run = play(s);
	ASSERT_TRUE(run.finished);
	EXPECT_EQ(run.from(0, 10), le({ 40, 20, 200, 100, 60 }));
	// lines from x 168 to 148 and y 0 to 60 over 60 lines
	EXPECT_EQ(run.from(10, 6), le({ 0x1000, 0, 168 }));
	EXPECT_EQ(run.from(10 + 3 * 6, 6), le({ 0x1000 - 12, 3, 167 }));
	EXPECT_EQ(run.from(10 + 59 * 6, 6), le({ 0x1000 - 236, 59, 148 }));
	// turn-off x 10 (t + dx) adds 5; y from 190 at 0.5
	EXPECT_EQ(run.from(370, 10), le({ 40, 25, 190, 95, 5 }));
	EXPECT_EQ(run.from(380, 30), le({ 0x0f10, 60, 152, 0x0f0c, 61, 152, 0x0f08, 62, 152, 0x0f04, 63, 153, 0x0f00, 64, 153 }));
	EXPECT_EQ(run.from(410, 4), le({ 15, 0 })) << "the command ended";
}

TEST(SnesDsp4, MoreThanSixtyThreeLinesUseTheReciprocalOf63)
{
	script s;
	// world x 126 at 0.5: x offsets from 126 to 63 over 70 lines
	std::vector<int> first = world(170, 200, 0);
	first[6] = 0;       // world x low word
	first[7] = 126;     // and high
	first[8] = 0;       // centre 0
	s.command(0x0001).words(first + dw(0) + std::vector<int>{ 0, 0, 0 }).read(430);
	dsp4_run run = play(s);
	ASSERT_TRUE(run.finished);
	EXPECT_EQ(run.from(0, 10), le({ 126, 63, 200, 100, 70 }));
	EXPECT_EQ(run.from(10, 6), le({ 0x1000, 0, 126 }));
	EXPECT_EQ(run.from(10 + 69 * 6, 6), le({ 0x1000 - 276, 77, 57 })) << "steps of 63 x 520 x 2";
}

TEST(SnesDsp4, ProjectionWithEightBitEnvelopeKeepsTheTurnOff)
{
	script s;
	s.command(0x0001).words(world(160, 200, -(10 << 16)) + dw(0) + std::vector<int>{ 0, 0, 0 }).read(370);
	s.words({ 0x8001 }).words({ 0x4000, 8, 2 });
	s.words({ 0x4000 }).words({ 0, 0, 0 }).read(40);    // turn-off x now 12
	s.words({ 0x8000 });
	// x envelope 0x0100 << 8 = one pixel; raster from view_y1 = 120
	std::vector<int> first = world(100, 120, 0);
	first.push_back(0x0100);
	s.command(0x000d).words(first + std::vector<int>{ 0, 0, 0 }).read(370);
	s.words({ 0x4000 }).words({ 0, 0, 0 }).read(10);
	s.words({ 0x8000 });
	dsp4_run run = play(s);
	ASSERT_TRUE(run.finished);
	EXPECT_EQ(run.from(410, 10), le({ 41, 26, 120, 60, 60 }));
	EXPECT_EQ(run.from(420, 6), le({ 0x1000, 0, 168 }));
	EXPECT_EQ(run.from(780, 10), le({ 41, 26, 120, 60, 0 })) << "world x moved by the envelope, which the chunk cleared";
}

TEST(SnesDsp4, ProjectionWithColourSteps)
{
	script s;
	s.command(0x000f).words(std::vector<int>{ 0 } + world(160, 200, 0) + dw(0) + std::vector<int>{ 0, 0, 0 }).read(10);
	s.words({ 0x4000, 0x7fff }).read(2);
	s.words({ 0x6000, 0x1154 }).read(2);
	s.words({ 0x0000, 0x7fff }).read(2);
	s.words({ 0x7fff, 0x0421 }).read(362);
	s.words({ 0x4000 }).words({ 0, 0, 0 }).read(10);    // y 100 again: no lines
	s.words({ 0x8000 });
	s.command(0x0000).words({ 3, 5 }).read(4);
	dsp4_run run = play(s);
	ASSERT_TRUE(run.finished);
	EXPECT_EQ(run.from(0, 10), le({ 40, 20, 200, 100, 60 }));
	EXPECT_EQ(run.from(10, 8), le({ 0x3def, 0x0cef, 0x0000, 0x0000 }));
	EXPECT_EQ(run.from(18, 6), le({ 0x1000, 0, 168 })) << "the lines after the fourth colour";
	EXPECT_EQ(run.from(18 + 59 * 6, 6), le({ 0x1000 - 236, 59, 148 }));
	EXPECT_EQ(run.from(378, 10), le({ 40, 20, 200, 100, 0 }));
	EXPECT_EQ(run.from(388, 4), le({ 15, 0 }));
}

// The first step of 0x0007 (0x0010: two leading bytes more): world at y 200
// and x 40, the screen line from (30, 150) moved by (20, -40) x 0.5.
std::vector<int> screen()
{
	return dw(200 << 16) + std::vector<int>{ 160, 0, 0, 0 } + dw(40 << 16) +
	       std::vector<int>{ 128, 0x1000, 0, 0x4000, 150, -40, 30, 20, 0 };
}

TEST(SnesDsp4, ScreenSpaceProjections)
{
	script s;
	s.command(0x0007).words(screen()).read(426);
	s.words({ 0x8001 }).words({ 120, 0, 50, 0, 0 }).read(66);    // 0x8001 is a distance here
	s.words({ 0x8000 });
	s.command(0x0010).words(std::vector<int>{ 0 } + screen()).read(6);
	for (int i = 0; i < 3; i++)
		s.words({ 0x4000, 0x7fff }).read(2);
	s.words({ 0x4000, 0x7fff }).read(422);
	s.words({ 0x4000 }).words({ 130, 0, 40, 0, 0x7777 }).read(6);    // on the last line: none
	s.words({ 0x8000 });
	s.command(0x0000).words({ 3, 5 }).read(4);
	dsp4_run run = play(s);
	ASSERT_TRUE(run.finished);
	EXPECT_EQ(run.from(0, 6), le({ 40, 130, 70 }));
	EXPECT_EQ(run.from(6, 6), le({ 0x1000, 0, 168 }));
	EXPECT_EQ(run.from(6 + 69 * 6, 6), le({ 0x1000 - 276, 33, 168 }));
	EXPECT_EQ(run.from(426, 6), le({ 50, 120, 10 }));
	EXPECT_EQ(run.from(432, 12), le({ 0x0ee8, 30, 168, 0x0ee4, 31, 169 }));
	EXPECT_EQ(run.from(432 + 9 * 6, 6), le({ 0x0ee8 - 36, 39, 177 }));
	const size_t c = 492;
	EXPECT_EQ(run.from(c, 6), le({ 40, 130, 70 }));
	EXPECT_EQ(run.from(c + 6, 8), le({ 0x3def, 0x3def, 0x3def, 0x3def }));
	EXPECT_EQ(run.from(c + 14, 6), le({ 0x1000, 0, 168 }));
	EXPECT_EQ(run.from(c + 434, 6), le({ 40, 130, 0 }));
	EXPECT_EQ(run.from(c + 440, 4), le({ 15, 0 }));
}

/* ----- polygons ----- */

// The first step of command 0x0008: clips, centres, pointers, the tops
// given, both polygons from raster line 200.
std::vector<int> polygon_start(int top)
{
	std::vector<int> first = { 255, 240, 255, 255, 16, 0, 0, 0 };    // right and left clips
	first.resize(16, 0);
	first = first + std::vector<int>{ 100, 150, 60, 90, 0x2000, 0x2002, 0x3000, 0x3002, 0, 0, 0, 0, top, top, top, top };
	first.resize(36, 0);    // bytes 64-71
	return first + std::vector<int>{ 0x4000, 10, 200, 20, 200, -200, 300, 0, 0 };
}

TEST(SnesDsp4, TwoPolygonRasterisation)
{
	script s;
	s.command(0x0008).words(polygon_start(0)).read(2);
	s.words({ 0x6000 });
	// polygon 0 down 10 lines, polygon 1 down one
	s.words({ 10, 190, 20, 199, 40, 80, 20, 60 }).read(2 + 40 + 2 + 4);
	s.words({ 0x8000 }).read(2);
	s.command(0x0000).words({ 3, 5 }).read(4);
	dsp4_run run = play(s);
	ASSERT_TRUE(run.finished);
	EXPECT_EQ(run.from(0, 2), bytes({ 16, 240 })) << "the first edges clipped";
	EXPECT_EQ(run.from(2, 2), le({ 10 }));
	for (int k = 0; k < 10; k++)
		EXPECT_EQ(run.from(4 + size_t(k) * 4, 4), le({ 0x2000 - 4 * k }) + bytes({ uint8_t(110 + k), uint8_t(181 + 2 * k) }))
		    << k;
	// one line: the reciprocal of 1 is 0x8000, the steps negated
	EXPECT_EQ(run.from(44, 6), le({ 1, 0x3000 }) + bytes({ 55, 115 }));
	EXPECT_EQ(run.from(50, 2), le({ 0 }));
	EXPECT_EQ(run.from(52, 4), le({ 15, 0 }));
}

/* ----- output past the buffer ----- */

void expect_logged_once(sys_machine &m, const std::string &line)
{
	const std::string log = m.log();
	const size_t first = log.find(line);
	EXPECT_NE(first, std::string::npos) << log;
	EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "logged more than once";
}

// 100 offset lines in one step would need 610 bytes, 200 polygon lines 802:
// the output stops at the buffer's end, one line goes to the log, and the
// pointers move on for the next step.
TEST(SnesDsp4, OutputStopsAtTheBufferEnd)
{
	script s;
	s.command(0x0001).words(world(200, 200, -(20 << 16)) + dw(0) + std::vector<int>{ 0, 0, 0 }).read(512).read(1);
	s.words({ 0x4000 }).words({ 0, 0, 0 }).read(70);
	s.words({ 0x8000 });
	dsp4_run run = play(s);
	ASSERT_TRUE(run.finished);
	EXPECT_EQ(run.from(0, 10), le({ 40, 20, 200, 100, 100 }));
	EXPECT_EQ(run.from(10 + 82 * 6, 6), le({ 0x1000 - 328, 130, 142 }));
	EXPECT_EQ(run.from(508, 4), le({ 0x1000 - 332, 132 })) << "the 84th line as far as it fits";
	EXPECT_EQ(run.from(512, 1), bytes({ 0xff }));
	EXPECT_EQ(run.from(513, 10), le({ 40, 20, 180, 90, 10 }));
	EXPECT_EQ(run.from(523, 2), le({ 0x1000 - 400 }));
	expect_logged_once(*run.m, "DSP-4: command 0001 output beyond 512 bytes dropped");

	// 200 polygon lines: 802 bytes
	script p;
	p.command(0x0008).words(polygon_start(-100)).read(2);
	p.words({ 0x6000 }).words({ 10, 0, 20, 199, 40, 80, 20, 60 }).read(512).read(1);
	p.words({ 0x6000 }).words({ 10, -5, 20, 199, 40, 80, 20, 60 }).read(24);
	run.m.reset();    // one machine at a time
	run = play(p);
	ASSERT_TRUE(run.finished);
	EXPECT_EQ(run.from(2, 6), le({ 200, 0x2000 }) + bytes({ 110, 180 }));
	EXPECT_EQ(run.from(512, 3), le({ 0x2000 - 4 * 127 }) + bytes({ 0xff })) << "the 128th line as far as it fits";
	EXPECT_EQ(run.from(515, 4), le({ 5, 0x2000 - 800 }));
	expect_logged_once(*run.m, "DSP-4: command 0008 output beyond 512 bytes dropped");
}

/* ----- save state ----- */

// The chip's records, byte for byte.
bytes chip_bytes()
{
	bytes out(sizeof(dsp4) + sizeof(dsp4_vars));
	std::memcpy(out.data(), &dsp4, sizeof(dsp4));
	std::memcpy(out.data() + sizeof(dsp4), &dsp4_vars, sizeof(dsp4_vars));
	return out;
}

// The parameter bytes of a step fit the buffer and are no more than it
// takes (past it the count was never met, and stepped past 32 bits); the
// high table's bit is one of its word's (a shift by 16 and more, or by a
// negative count).
TEST(SnesDsp4, LoadedCountsAndTableBitPastTheirRangeAreRefused)
{
	script s;
	s.status().read(1);
	dsp4_run run = play(s);
	ASSERT_TRUE(run.finished);
	sys_machine &m = *run.m;
	const std::string own = state_saved(m, "own.sta");
	ASSERT_FALSE(own.empty());
	const char *const count_line = "State not loaded: the DSP-4's parameter count is out of range";
	expect_refused_load(m, state_with_value(m, own, "dsp4.in_count", 513), count_line);
	expect_refused_load(m, state_with_value(m, own, "dsp4.in_index", -1), count_line);
	expect_refused_load(m, state_with_value(m, state_with_value(m, own, "dsp4.in_count", 10), "dsp4.in_index", 11),
	                    count_line);
	expect_refused_load(m, state_with_value(m, own, "dsp4_vars.OAM_bits", 16),
	                    "State not loaded: the DSP-4's high table bit is out of range");
	expect_refused_load(m, state_with_value(m, own, "dsp4_vars.OAM_bits", -2),
	                    "State not loaded: the DSP-4's high table bit is out of range");
	EXPECT_EQ(state_loaded(m, state_with_value(m, state_with_value(m, own, "dsp4.in_count", 90), "dsp4.in_index", 89)),
	          STATERR_NONE)
	    << state_refusal(m);
}

// A projection that never ends, one chunk a frame, saved halfway through a
// chunk.
TEST(SnesDsp4, SaveStateInTheMiddleOfAProjection)
{
	script s;
	s.command(0x0001).words(world(160, 200, -(1 << 16)) + dw(0x0800) + std::vector<int>{ 1, 2, 0 }).read(370);
	const size_t loop = s.here();
	s.frame();
	s.words({ 0x4000 }).words({ 1, -1, 3 }).read(16);
	s.go_to(loop);
	const asm_program *code = player();
	ASSERT_NE(code, nullptr);
	dsp4_vars = dsp4_vars_state();
	const bytes image = snesdsp4::cartridge(*code, s);
	sys_setup how;
	how.roms = snescart::roms();
	how.media = { { "cart", "dsp4.sfc", std::string(image.begin(), image.end()) } };
	sys_machine m("snes", how);
	m.run_frames(20);
	for (int i = 0; i < 20000 && !(dsp4_vars.Logic == 3 && dsp4.in_index > 0); i++)
		m.run_cycles(8);
	ASSERT_EQ(dsp4_vars.Logic, 3) << "not in the middle of a chunk";
	ASSERT_GT(dsp4.in_index, 0);
	expect_state_round_trip(m, 100, [&]() {
		bytes all = sys_program_bytes(m, 0x7e0000, 0x7fffff);
		const bytes chip = chip_bytes();
		all.insert(all.end(), chip.begin(), chip.end());
		return all;
	});
}

} // namespace
