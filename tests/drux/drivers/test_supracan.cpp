// test_supracan.cpp - the Super A'Can on 68000 cartridges of ours: the
// general and sprite DMA, the sound-RAM window, the pads, the frame
// interrupt and the vertical-blank status, the tilemaps, sprites and the
// fine-scroll layer in the screen's final frame, and the cartridge's bounds.
#include "guestrun.h"
#include "softlisttest.h"
#include "supracanrom.h"
#include "systest.h"
#include "tempdir.h"

#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::string as_string(const std::vector<uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

// The cartridge of the body; a failure of as fails the test.
std::vector<uint8_t> cart_of(const std::string &body)
{
	std::string error;
	const std::vector<uint8_t> cart = supracan_cart(body, &error);
	if (cart.empty())
		ADD_FAILURE() << error;
	return cart;
}

sys_setup cart_setup(const std::vector<uint8_t> &cart)
{
	sys_setup how;
	how.media.push_back({ "cart", "cart.bin", as_string(cart) });
	return how;
}

uint16_t peekw(sys_machine &m, offs_t a) { return memory_read_word_16be(m.program(), a); }
uint32_t peekl(sys_machine &m, offs_t a) { return uint32_t(peekw(m, a)) << 16 | peekw(m, a + 2); }
void pokew(sys_machine &m, offs_t a, uint16_t d) { memory_write_word_16be(m.program(), a, d); }

constexpr uint32_t BLACK = 0x000000, RED = 0xff0000, GREEN = 0x00ff00, BLUE = 0x0000ff, WHITE = 0xffffff;

TEST(SupracanRecord, FlagsAndListxml)
{
	sys_expect_record("supracan", "0", GAME_NOT_WORKING | GAME_IMPERFECT_GRAPHICS | GAME_NO_SOUND,
	                  { "Super A'Can", "Funtech Entertainment", "1995", "supracan_cart", "name=\"supracan\"" });
}

// Eight source words 0x1111 ... 0x8888 at FC0100; four DMAs and the
// sound-RAM byte write, then three frame interrupts with the enable on and
// one vertical blank seen through the status register.
std::string machine_body()
{
	return R"(
	lea 0xfc0100,%a0
	move.w #0x1111,%d0
	moveq #7,%d1
src:	move.w %d0,(%a0)+
	add.w #0x1111,%d0
	dbra %d1,src
	| channel 0, count 0: one word to FC0200
	move.w #0x00fc,0xe90020
	move.w #0x0100,0xe90022
	move.w #0x00fc,0xe90024
	move.w #0x0200,0xe90026
	move.w #0,0xe90028
	move.w #0x9000,0xe9002a
	| channel 1, count 5, bit 8: six words into the block of FC0300 from FC0308
	move.w #0x00fc,0xe90030
	move.w #0x0100,0xe90032
	move.w #0x00fc,0xe90034
	move.w #0x0308,0xe90036
	move.w #5,0xe90038
	move.w #0x9100,0xe9003a
	| channel 0, 0x0800: three bytes from FC0101 to FC0401
	move.w #0x00fc,0xe90020
	move.w #0x0101,0xe90022
	move.w #0x00fc,0xe90024
	move.w #0x0401,0xe90026
	move.w #2,0xe90028
	move.w #0x0800,0xe9002a
	| channel 1, control 0: nothing to FC0500
	move.w #0x00fc,0xe90034
	move.w #0x0500,0xe90036
	move.w #0,0xe9003a
	| the sound RAM: a word, then a byte into its low half
	move.w #0x1234,0xe81000
	move.b #0x5a,0xe81001
	move.w 0xe81000,0xfc0010
	| the frame interrupt, three times, then off
	clr.w 0xf001f0
	move.w #0x2000,%sr
wait:	cmp.l #3,0xfc0f00
	blt.s wait
	move.w #0x0008,0xf001f0
	move.l 0xfc0f00,0xfc0f04
	| a vertical blank: bit 15 of the status set, then clear
w1:	btst #7,0xf00000
	beq.s w1
w2:	btst #7,0xf00000
	bne.s w2
)";
}

TEST(SupracanMachine, DmaSoundRamAndFrameInterrupt)
{
	const std::vector<uint8_t> cart = cart_of(machine_body());
	ASSERT_FALSE(cart.empty());
	sys_machine m("supracan", cart_setup(cart));
	ASSERT_TRUE(sys_run_to_status(m, kSupracanStatus));
	// count 0 moves one unit
	EXPECT_EQ(peekw(m, 0xfc0200), 0x1111);
	EXPECT_EQ(peekw(m, 0xfc0202), 0x0000);
	// bit 8 keeps the destination inside its 16-byte block
	const uint16_t cycled[8] = { 0x5555, 0x6666, 0, 0, 0x1111, 0x2222, 0x3333, 0x4444 };
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(peekw(m, 0xfc0300 + 2 * i), cycled[i]) << i;
	EXPECT_EQ(peekw(m, 0xfc0310), 0x0000);
	// a byte transfer: 11 22 22 from FC0101 to FC0401
	EXPECT_EQ(peekw(m, 0xfc0400), 0x0011);
	EXPECT_EQ(peekw(m, 0xfc0402), 0x2222);
	EXPECT_EQ(peekw(m, 0xfc0404), 0x0000);
	EXPECT_EQ(peekw(m, 0xfc0500), 0x0000);
	// the byte write stores the whole word, and the sound CPU sees it big-endian
	EXPECT_EQ(peekw(m, 0xfc0010), 0x005a);
	address_space *sound = device_get_space(machine_find_device(m, "soundcpu"), ADDRESS_SPACE_PROGRAM);
	EXPECT_EQ(memory_read_byte_8le(sound, 0x1000), 0x00);
	EXPECT_EQ(memory_read_byte_8le(sound, 0x1001), 0x5a);
	// no interrupt once disabled
	EXPECT_GE(peekl(m, 0xfc0f04), 3u);
	m.run_frames(3);
	EXPECT_EQ(peekl(m, kSupracanIrqs), peekl(m, 0xfc0f04));
	EXPECT_EQ(peekw(m, 0xe80300), 0xffff);
	// unknown video registers keep what was written, and log it
	m.clear_log();
	pokew(m, 0xf00002, 0x1234);
	EXPECT_EQ(peekw(m, 0xf00002), 0x1234);
	EXPECT_NE(m.log().find("supracan_video_w: Unknown register: 00f00002 = 1234 & ffff"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("supracan_video_r: Unknown register: 00f00002 (1234 & ffff)"), std::string::npos) << m.log();
}

// An unknown kickoff value (0x0001) on either channel starts no transfer and
// logs one line per channel however often it is written; the program runs
// on. From the command line the run reaches its two seconds with exit 0 and
// a few lines printed, in at most 30 s of host time.
TEST(SupracanMachine, UnknownDmaKickoffStartsNothing)
{
	const std::vector<uint8_t> cart = cart_of(R"(
	move.w #0x4321,0xfc0100
	move.w #0x00fc,0xe90020
	move.w #0x0100,0xe90022
	move.w #0x00fc,0xe90024
	move.w #0x0200,0xe90026
	move.w #0,0xe90028
	move.w #0x00fc,0xe90030
	move.w #0x0100,0xe90032
	move.w #0x00fc,0xe90034
	move.w #0x0300,0xe90036
	move.w #0,0xe90038
	move.w #999,%d1
kick:	move.w #0x0001,0xe9002a
	move.w #0x0001,0xe9003a
	dbra %d1,kick
)");
	ASSERT_FALSE(cart.empty());
	{
		testing::internal::CaptureStdout();
		sys_machine m("supracan", cart_setup(cart));
		const bool ran = sys_run_to_status(m, kSupracanStatus);
		// each channel's DMA line once on standard output, however often kicked
		EXPECT_EQ(testing::internal::GetCapturedStdout(), "00fc0100 00fc0200 01 0001\n00fc0100 00fc0300 01 0001\n");
		ASSERT_TRUE(ran);
		EXPECT_EQ(peekw(m, 0xfc0200), 0x0000);
		EXPECT_EQ(peekw(m, 0xfc0300), 0x0000);
		const std::string log = m.log();
		const std::string line = "supracan_dma_w: Unknown DMA kickoff value of 0001 (other regs 00fc0100, 00fc0";
		size_t lines = 0;
		for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
			lines++;
		EXPECT_EQ(lines, 2u) << log;
		EXPECT_NE(log.find(line + "200, 1)"), std::string::npos) << log;
		EXPECT_NE(log.find(line + "300, 1)"), std::string::npos) << log;
	}
	temp_dir dir;
	ASSERT_TRUE(dir.write("kick.bin", as_string(cart)));
	EXPECT_TRUE(sys_guest_run_ok(
		sys_drux_guest_run(dir.path(), "supracan -cart kick.bin -video none -nosound -nothrottle -seconds_to_run 2"), 30));
}

// The longest transfers, 65,536 words, copy on the bus's time: the first
// slice at the kick-off, the rest within 49 ms (checked after five frames);
// the general channel 0 from the erased cartridge into character RAM, then
// the sprite DMA's zeros over it.
const char *const vblanks = R"(
	moveq #5,%d1
vb\@:	btst #7,0xf00000
	beq.s vb\@
vc\@:	btst #7,0xf00000
	bne.s vc\@
	dbra %d1,vb\@
)";

TEST(SupracanMachine, TheLongestDmasTakeTheirBusTime)
{
	const std::vector<uint8_t> cart = cart_of(std::string(R"(
	.macro frames
)") + vblanks + R"(
	.endm
	move.w #0x0010,0xe90020
	move.w #0x0000,0xe90022
	move.w #0x00f4,0xe90024
	move.w #0x0000,0xe90026
	move.w #0xffff,0xe90028
	move.w #0x9000,0xe9002a
	move.w 0xf40000,0xfc0100
	move.w 0xf43e80,0xfc0102
	frames
	move.w 0xf43e80,0xfc0104
	move.w 0xf5fffe,0xfc0106
	move.w #0xffff,0xf00010
	move.w #0x00f4,0xf00012
	move.w #0x0000,0xf00014
	move.w #0x8100,0xf0001e
	move.w 0xf40000,0xfc0108
	move.w 0xf5fffe,0xfc010a
	frames
	move.w 0xf5fffe,0xfc010c
)");
	ASSERT_FALSE(cart.empty());
	sys_machine m("supracan", cart_setup(cart));
	ASSERT_TRUE(sys_run_to_status(m, kSupracanStatus));
	const uint16_t want[7] = { 0xffff, 0x0000, 0xffff, 0xffff, 0x0000, 0xffff, 0x0000 };
	for (int i = 0; i < 7; i++)
		EXPECT_EQ(peekw(m, 0xfc0100 + 2 * i), want[i]) << i;
}

// Kick-offs of the three longest transfers in a loop: the run reaches its
// two emulated seconds in at most 30 s of host time.
TEST(SupracanMachine, LongestDmasKickedInALoopRunOnEmulatedTime)
{
	const std::vector<uint8_t> cart = cart_of(R"(
	clr.b 0xfc0000
	move.w #0xffff,0xe90028
	move.w #0xffff,0xe90038
	move.w #0xffff,0xf00010
loop:	move.w #0x0010,0xe90020
	move.w #0x0000,0xe90022
	move.w #0x00f4,0xe90024
	move.w #0x0000,0xe90026
	move.w #0x9000,0xe9002a
	move.w #0x0010,0xe90030
	move.w #0x0000,0xe90032
	move.w #0x00f4,0xe90034
	move.w #0x0000,0xe90036
	move.w #0x9000,0xe9003a
	move.w #0x00f4,0xf00012
	move.w #0x0000,0xf00014
	move.w #0x8100,0xf0001e
	bra.s loop
)");
	ASSERT_FALSE(cart.empty());
	temp_dir dir;
	ASSERT_TRUE(dir.write("loop.bin", as_string(cart)));
	EXPECT_TRUE(sys_guest_run_ok(
	    sys_drux_guest_run(dir.path(), "supracan -cart loop.bin -video none -nosound -nothrottle -seconds_to_run 2", 90),
	    30));
}

TEST(SupracanMachine, EachPadsStartIsItsPlayers)
{
	sys_machine m("supracan", cart_setup(cart_of("")));
	const input_item_id starts[4] = { ITEM_ID_1, ITEM_ID_2, ITEM_ID_3, ITEM_ID_4 };
	const offs_t pads[4] = { 0xe80200, 0xe80202, 0xe80208, 0xe8020c };
	for (int p = 0; p < 4; p++)
	{
		SCOPED_TRACE(p + 1);
		m.release_all();
		m.press(starts[p]);
		m.run_frames(2);
		for (int q = 0; q < 4; q++)
			EXPECT_EQ(peekw(m, pads[q]), q == p ? 0x2000 : 0x0000) << q + 1;
	}
}

/* ----- video ----- */

// The scene's tiles and palette, then the body with the display off.
sys_machine *scene(const std::string &body)
{
	const std::vector<uint8_t> cart = cart_of(supracan_scene_setup() + body);
	if (cart.empty())
		return nullptr;
	sys_machine *m = new sys_machine("supracan", cart_setup(cart));
	if (!sys_run_to_status(*m, kSupracanStatus))
		ADD_FAILURE() << "the scene's program did not finish";
	return m;
}

// A tilemap 0 entry with tile 3 flipped horizontally at (0, 0) and tile 1
// in colour code 1 at (1, 1); a sprite of two tiles (1, 2) at (100, 50)
// built in work RAM and copied to its table by the sprite DMA.
std::string tilemap_and_sprite_body()
{
	return R"(
	move.w #0x0803,0xf42000
	move.w #0x1001,0xf42042
	move.w #0x0800,0xf00108
	move.w #0x0032,0xfc2000
	move.w #0x0001,0xfc2002
	move.w #0x0064,0xfc2004
	move.w #0x3080,0xfc2006
	move.w #0x0001,0xfc2008
	move.w #0x0002,0xfc200a
	| the sprite record to word 0x6000, its map to word 0x6100
	move.w #0x00fc,0xf00018
	move.w #0x2000,0xf0001a
	move.w #0x0000,0xf00012
	move.w #0xc000,0xf00014
	move.w #3,0xf00010
	move.w #0xa000,0xf0001e
	move.w #0x00fc,0xf00018
	move.w #0x2008,0xf0001a
	move.w #0x00f4,0xf00012
	move.w #0xc200,0xf00014
	move.w #1,0xf00010
	move.w #0x8000,0xf0001e
	move.w #0x3000,0xf00020
	clr.w 0xf00022
	move.w #0x0088,0xf00008
)";
}

TEST(SupracanVideo, TilemapAndSpriteOfOurProgram)
{
	std::unique_ptr<sys_machine> m(scene(tilemap_and_sprite_body()));
	ASSERT_NE(m, nullptr);
	m->run_frames(1);
	const sys_picture want = sys_computed_picture(256, 240, [](int x, int y) {
		if (x == 7 && y < 8)
			return BLUE;
		if (x >= 8 && x < 16 && y >= 8 && y < 16)
			return WHITE;
		if (y >= 50 && y < 58 && x >= 100 && x < 116)
			return x < 108 ? RED : GREEN;
		return BLACK;
	});
	EXPECT_EQ(sys_picture_difference(sys_frame(*m), want), "");
}

TEST(SupracanVideo, SpriteDmaZeroFill)
{
	std::unique_ptr<sys_machine> m(scene(R"(
	move.w #0x00f4,0xf00012
	move.w #0x0020,0xf00014
	move.w #3,0xf00010
	move.w #0x8100,0xf0001e
)"));
	ASSERT_NE(m, nullptr);
	for (offs_t a = 0xf40020; a < 0xf40028; a += 2)
		EXPECT_EQ(peekw(*m, a), 0) << std::hex << a;
	EXPECT_EQ(peekw(*m, 0xf40028), 0x1111);
}

TEST(SupracanVideo, DisplayControlWidthAtOnce)
{
	std::unique_ptr<sys_machine> m(scene("\tmove.w #0x0100,0xf00008\n"));
	ASSERT_NE(m, nullptr);
	const rectangle *area = video_screen_get_visible_area((*m)->primary_screen);
	EXPECT_EQ(area->max_x, 319);
	EXPECT_EQ(area->max_y, 239);
	m->run_frames(1);
	const sys_picture frame = sys_frame(*m);
	EXPECT_EQ(frame.width, 320);
	EXPECT_EQ(sys_picture_difference(frame, sys_computed_picture(320, 240, [](int, int) { return BLACK; })), "");
}

// Register and character-RAM writes from the test on the scene, and the
// frame they give.
struct video_case
{
	const char *name;
	std::vector<std::pair<offs_t, uint16_t>> writes;
	std::function<uint32_t(int x, int y)> pixel;
};

TEST(SupracanVideo, LayerCases)
{
	auto block = [](int x0, int y0, int w, int h, uint32_t colour) {
		return [=](int x, int y) { return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h ? colour : BLACK; };
	};
	const video_case cases[] = {
		// -(5) + 32 x 8
		{ "tilemap scroll x 0x0805", { { 0xf42000, 0x0001 }, { 0xf00108, 0x0800 }, { 0xf00104, 0x0805 }, { 0xf00008, 0x0080 } },
		  block(251, 0, 5, 8, RED) },
		{ "equal priorities: tilemap 1 below 0",
		  { { 0xf42000, 0x0001 }, { 0xf43000, 0x0002 }, { 0xf00108, 0x0800 }, { 0xf00128, 0x0c00 },
		    { 0xf00100, 0x3000 }, { 0xf00120, 0x3000 }, { 0xf00008, 0x00c0 } },
		  block(0, 0, 8, 8, RED) },
		{ "tilemap 0 above 1: tilemap 1 on top",
		  { { 0xf42000, 0x0001 }, { 0xf43000, 0x0002 }, { 0xf00108, 0x0800 }, { 0xf00128, 0x0c00 },
		    { 0xf00100, 0x4000 }, { 0xf00120, 0x3000 }, { 0xf00008, 0x00c0 } },
		  block(0, 0, 8, 8, GREEN) },
		{ "tilemap base past character RAM wraps",
		  { { 0xf5fffc, 0x0002 }, { 0xf00108, 0xffff }, { 0xf00008, 0x0080 } }, block(0, 0, 8, 8, GREEN) },
		{ "wrap flag repeats the map",
		  { { 0xf42000, 0x0001 }, { 0xf00108, 0x0800 }, { 0xf00100, 0x0020 }, { 0xf00104, 0x0004 }, { 0xf00008, 0x0080 } },
		  [](int x, int y) { return y < 8 && (x < 4 || x >= 252) ? RED : BLACK; } },
		// word 0 of character RAM names tile 1, were word 3 taken as a map
		{ "sprite with word 3 = 0 not drawn",
		  { { 0xf40000, 0x0001 }, { 0xf4c000, 0x0000 }, { 0xf4c002, 0x0000 }, { 0xf4c004, 0x0010 }, { 0xf4c006, 0x0000 },
		    { 0xf00020, 0x3000 }, { 0xf00008, 0x0008 } },
		  block(0, 0, 0, 0, BLACK) },
		{ "sprite at y 0x1F8 starts at -8",
		  { { 0xf4c000, 0x03f8 }, { 0xf4c002, 0x0000 }, { 0xf4c004, 0x0010 }, { 0xf4c006, 0x3080 },
		    { 0xf4c200, 0x0001 }, { 0xf4c202, 0x0002 }, { 0xf00020, 0x3000 }, { 0xf00008, 0x0008 } },
		  block(16, 0, 8, 8, GREEN) },
		// tiles 3, 1 / 1, 1 flipped both ways: tile 3 (pen 3 at its left)
		// lands at the bottom right, mirrored to its right edge
		{ "sprite flipped both ways",
		  { { 0xf4c000, 0x0200 }, { 0xf4c002, 0x0c01 }, { 0xf4c004, 0x0000 }, { 0xf4c006, 0x3080 },
		    { 0xf4c200, 0x0003 }, { 0xf4c202, 0x0002 }, { 0xf4c204, 0x0002 }, { 0xf4c206, 0x0002 },
		    { 0xf00020, 0x3000 }, { 0xf00008, 0x0008 } },
		  [](int x, int y) {
			  if (x >= 16 || y >= 16)
				  return BLACK;
			  if (x >= 8 && y >= 8)
				  return x == 15 ? BLUE : BLACK;
			  return GREEN;
		  } },
		{ "fine-scroll mode 0 draws nothing",
		  { { 0xf48000, 0x0001 }, { 0xf00194, 0x2000 }, { 0xf00180, 0x0000 }, { 0xf00008, 0x0004 } },
		  block(0, 0, 0, 0, BLACK) },
		// scroll x 0x000205FF moves it by 0x205 & 0x1FF = 5 (the low byte
		// does not move it); the copy to the right shows column 0 at 251
		{ "fine-scroll 4 bpp with scroll",
		  { { 0xf48000, 0x0001 }, { 0xf00194, 0x2000 }, { 0xf00180, 0x0002 }, { 0xf00184, 0x0002 },
		    { 0xf00186, 0x05ff }, { 0xf00008, 0x0004 } },
		  [](int x, int y) { return y < 8 && (x < 3 || x >= 251) ? RED : BLACK; } },
	};
	for (const video_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		std::unique_ptr<sys_machine> m(scene(""));
		ASSERT_NE(m, nullptr);
		for (const auto &w : c.writes)
			pokew(*m, w.first, w.second);
		m->run_frames(1);
		EXPECT_EQ(sys_picture_difference(sys_frame(*m), sys_computed_picture(256, 240, c.pixel)), "");
	}
}

// Tiles are decoded when drawn: a character-RAM write after a frame shows
// in the next one.
TEST(SupracanVideo, CharacterRamWriteRedecodesItsTile)
{
	std::unique_ptr<sys_machine> m(scene(""));
	ASSERT_NE(m, nullptr);
	pokew(*m, 0xf42000, 0x0001);
	pokew(*m, 0xf00108, 0x0800);
	pokew(*m, 0xf00008, 0x0080);
	m->run_frames(1);
	EXPECT_EQ(sys_frame(*m).at(0, 0), 0xff000000u | RED);
	pokew(*m, 0xf40020, 0x2222);   // tile 1, the left half of row 0
	m->run_frames(1);
	const sys_picture frame = sys_frame(*m);
	EXPECT_EQ(frame.at(0, 0), 0xff000000u | GREEN);
	EXPECT_EQ(frame.at(4, 0), 0xff000000u | RED);
	EXPECT_EQ(frame.at(0, 1), 0xff000000u | RED);
}

/* ----- cartridges ----- */

TEST(SupracanCartridge, SizesAndSysrun)
{
	// the first word is the high byte first in the file
	std::vector<uint8_t> full(0x400000, 0);
	full[0x3ffffe] = 0xab;
	full[0x3fffff] = 0xcd;
	{
		sys_machine m("supracan", cart_setup(full));
		EXPECT_EQ(peekw(m, 0x3ffffe), 0xabcd);
	}
	temp_dir dir;
	full.push_back(0);
	dir.write("big.bin", as_string(full));
	dir.write("empty.bin", "");
	dir.write("odd.bin", std::string(17, '\x4e'));
	dir.write("ours.bin", as_string(cart_of(machine_body())));
	int status = 0;
	std::string out = sys_drux(dir.path(), "supracan -cart big.bin -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0);
	EXPECT_NE(out.find("Unsupported cartridge size"), std::string::npos) << out;
	// no cartridge: the console does not start
	out = sys_drux(dir.path(), "supracan -video none -nosound -seconds_to_run 1", &status);
	EXPECT_NE(status, 0) << out;
	// an empty file is refused; a short one loads what it has and runs on
	// the erased rest
	out = sys_drux(dir.path(), "supracan -cart empty.bin -video none -nosound -seconds_to_run 1", &status);
	EXPECT_EQ(WEXITSTATUS(status), 4) << out;
	EXPECT_NE(out.find("load (empty.bin) failed: The file is empty"), std::string::npos) << out;
	for (const char *file : { "odd.bin" })
	{
		SCOPED_TRACE(file);
		sys_setup how;
		how.media.push_back({ "cart", file, file[0] == 'o' ? std::string(17, '\x4e') : std::string() });
		sys_machine m("supracan", how);
		EXPECT_EQ(peekw(m, 0), file[0] == 'o' ? 0x4e4e : 0xffff);
		EXPECT_EQ(peekw(m, 16), file[0] == 'o' ? 0x4eff : 0xffff);
		m.run_frames(1);
	}
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "supracan -cart ours.bin -status fc0000"));
}

// From the software list the "rom" area goes in whole, up to the region's
// 0x400000 bytes.
TEST(SupracanCartridge, SoftwareListAreas)
{
	for (const size_t size : { size_t(0x400000), size_t(0x400002) })
	{
		SCOPED_TRACE(size);
		temp_dir dir;
		std::vector<uint8_t> area(size, 0x4e);
		area[0x3ffffe] = 0x12;
		area[0x3fffff] = 0x34;
		const sys_setup how = sys_software_list_setup(dir, "supracan", "supracan_cart", "cart", area);
		if (size == 0x400000)
		{
			sys_machine m("supracan", how);
			EXPECT_EQ(peekw(m, 0x3ffffe), 0x1234);
			continue;
		}
		testing::internal::CaptureStderr();
		EXPECT_THROW(sys_machine("supracan", how), std::exception);
		const std::string printed = testing::internal::GetCapturedStderr();
		EXPECT_NE(printed.find("Unsupported cartridge size"), std::string::npos) << printed;
	}
}

} // namespace
