// test_odyssey2.cpp - the Odyssey 2 family on a hand-encoded 8048 BIOS of
// ours (o2rom.h): its last frame against a picture built here from the
// P8244's registers, collisions, the VBLANK interrupt and the beam latch,
// the keyboard, joystick and bus routing, the speech write, the cartridge
// pages and the shift-register sound.
#include "dasmtest/dasmref.h"
#include "o2rom.h"
#include "systest.h"

#include "drux/drivers/odyssey2.h"
#include "emu/cpu/mcs48/mcs48.h"
#include "emu/cpu/mcs48/mcs48dasm.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "emu/streams.h"
#include "emu/video.h"
#include "emu/video/i8244.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Each byte tells its own page and offset: 0x40 plus 0x10 for each 2K page plus the low four bits
// of the address. Offset 0x1805 is page 3, offset 5, so it holds 0x75. The low bits repeat every
// 16 bytes, so a read wrong by a multiple of 16 within a page goes unseen.
std::vector<uint8_t> cartridge_pages()
{
	std::vector<uint8_t> cart(0x2000);
	for (size_t i = 0; i < cart.size(); i++)
		cart[i] = uint8_t(0x40 + i / 0x800 * 0x10 + (i & 0x0f));
	return cart;
}

// An empty cart vector means no cartridge is mounted at all. The image travels in a std::string
// built from iterators, so zero bytes in it do not cut it short.
sys_setup setup(std::vector<uint8_t> bios = o2_bios(), std::vector<uint8_t> cart = cartridge_pages())
{
	sys_setup how;
	how.roms = { { "o2bios.rom", bios } };
	if (!cart.empty())
		how.media.push_back({ "cart", "cart.bin", std::string(cart.begin(), cart.end()) });
	return how;
}

address_space *io(sys_machine &m) { return device_get_space(m.cpu(), ADDRESS_SPACE_IO); }
uint8_t io_r(sys_machine &m, offs_t a) { return memory_read_byte_8le(io(m), a); }
void io_w(sys_machine &m, offs_t a, uint8_t d) { memory_write_byte_8le(io(m), a, d); }
running_device *video(sys_machine &m) { return machine_find_device(m, "custom"); }
// Reads the state of the CPU's INT input itself, so a test can see the request even when the
// program never takes the interrupt.
int irq_line(sys_machine &m) { return int(device_get_info_int(m.cpu(), CPUINFO_INPUT_STATE + MCS48_LINE_INT)); }

// Runs until the beam is at (v, h) of the current or next frame.
void run_to_beam(sys_machine &m, int v, int h) { m.run_for(video_screen_get_time_until_pos(m->primary_screen, v, h)); }

TEST(Odyssey2Bios, EncodingsMatchOurDisassemblerAndD48)
{
	// The listing is checked twice: against our disassembler here, then line by line against an
	// outside one, so that an error shared by the listing and our disassembler still shows.
	hand_check(o2_bios_code(), mcs48_disassemble);
	const std::string d48 = dasmref_tool("d48");
	ASSERT_FALSE(d48.empty()) << "d48 (Debian's d52) is missing";
	std::string error;
	const auto reference = dasmref_d52(d48, "-d -b", "d48", o2_bios(), error);
	ASSERT_TRUE(error.empty()) << error;
	for (const hand_line &l : o2_bios_code())
	{
		const auto found = reference.find(l.at);
		ASSERT_NE(found, reference.end()) << std::hex << l.at << ": " << l.text;
		// Both texts go through dasmref_canonical. The one spelling mapped by hand is d48's "ins
		// a,bus", which would otherwise fail against the listing's "in a,bus" although the byte is
		// right.
		std::string text = dasmref_canonical(found->second.text);
		if (text == "ins a,bus")
			text = "in a,bus";
		EXPECT_EQ(text, dasmref_canonical(l.text)) << std::hex << l.at;
	}
}

TEST(Odyssey2Records, ConfigurationsAndRomSets)
{
	REQUIRE_OUTSIDE_TOOL("command -v xmllint", "xmllint (libxml2-utils)");
	const std::vector<std::string> speech = { "sp0256b-019.bin", "spr128-004.bin", "P8244/P8245" };
	sys_expect_record("odyssey2", "0", GAME_IMPERFECT_SOUND, speech);
	sys_expect_record("videopac", "odyssey2", GAME_IMPERFECT_SOUND,
	                  { "name=\"g7000\"", "name=\"c52\"", "c52.bin", "o2bios.rom", "sp0256b-019.bin" });
	sys_expect_record("g7400", "odyssey2", GAME_NOT_WORKING, { "g7400.bin", "P8244/P8245" });
	// The g7400 must not list the speech chip; its speech test below checks the same on the
	// running machine.
	EXPECT_EQ(sys_listxml("g7400").find("sp0256"), std::string::npos);
}

/* ----- the picture ----- */

// The picture the chip should draw from its registers (lum 0), built from
// their description: background, grid, characters, quads, sprites.
sys_picture expected_picture(const uint8_t reg[256])
{
	// The layers are painted in order into a buffer of pen numbers, and a later put overwrites an
	// earlier one, so the order of the loops is the priority. Pens 8-15 serve background and grid,
	// 16-23 characters and sprites.
	const uint8_t *charset = i8244_charset();
	std::vector<uint16_t> pens(160 * 243);
	// Only the right edge needs clipping: x comes from unsigned register bytes plus offsets and y
	// from the loop, so neither can be negative or below the picture. Without the check a pixel at
	// x 160 would land at the start of the next row.
	auto put = [&](int x, int y, int pen) { if (x < 160) pens[size_t(y) * 160 + size_t(x)] = uint16_t(pen); };
	for (int y = 0; y < 243; y++)
	{
		for (int x = 0; x < 160; x++)
			put(x, y, 8 | ((reg[0xa3] >> 3) & 7));
		// With A3 = 0x4a the background pen is 8 | 1 = 9 and the grid pen 8 | 2 = 10.
		const int grid = ((reg[0xa3] >> 3) & 8) | 8 | (reg[0xa3] & 7);
		for (int k = 0; k < 9; k++)
			for (int i = 0; i < 9; i++)
				if (y >= 24 * (k + 1) && y <= 24 * (k + 1) + 2 && ((k < 8 ? reg[0xc0 + i] >> k : reg[0xd0 + i]) & 1))
					for (int x = 8 + 16 * i; x < 26 + 16 * i; x++)
						put(x, y, grid);
		for (int k = 0; k < 8; k++)
			for (int j = 0; j < 10; j++)
				if (y >= 24 * (k + 1) && y < 24 * (k + 2) && ((reg[0xe0 + j] >> k) & 1))
					for (int x = 8 + 16 * j; x < 10 + 16 * j; x++)
						put(x, y, grid);
		// The glyph pointer is relative to the screen position: half of y0 is added before the
		// charset is read. For y0 = 30 and p = 94 the first row read is 109, row 5 of glyph 13, so
		// only three rows remain and the character is six lines high.
		auto character = [&](int y0, int x0, int low, int attr) {
			const int p = low | (attr & 1) << 8;
			if (y < y0 || y >= y0 + 2 * (8 - (((y0 >> 1) + p) & 7)))
				return;
			const int bits = charset[(p + (y0 >> 1) + ((y - y0) >> 1)) & 0x1ff];
			// Characters have their leftmost pixel in bit 7; the sprites below have it in bit 0.
			for (int k = 0; k < 8; k++)
				if (bits & (0x80 >> k))
					put(x0 + k, y, 16 + ((attr >> 1) & 7));
		};
		for (int n = 0; n < 12; n++)
			character(reg[0x10 + 4 * n], reg[0x11 + 4 * n], reg[0x12 + 4 * n], reg[0x13 + 4 * n]);
		// The four characters of a quad share its first y and x and stand 16 pixels apart, each
		// with its own pointer and attribute.
		for (int q = 0; q < 4; q++)
			if (y >= reg[0x40 + 16 * q] && y < reg[0x40 + 16 * q] + 16)
				for (int c = 0; c < 4; c++)
					character(reg[0x40 + 16 * q], reg[0x41 + 16 * q] + 16 * c, reg[0x42 + 16 * q + 4 * c],
					          reg[0x43 + 16 * q + 4 * c]);
		// Painted from 0 to 3, so where sprites overlap the higher number wins.
		for (int n = 0; n < 4; n++)
		{
			const int y0 = reg[4 * n], x0 = reg[4 * n + 1], scale = (reg[4 * n + 2] & 4) ? 2 : 1;
			if (y < y0 || y >= y0 + 16 * scale)
				continue;
			const int bits = reg[0x80 + 8 * n + (y - y0) / (2 * scale)];
			for (int k = 0; k < 8 * scale; k++)
				if ((bits >> (k / scale)) & 1)
					put(x0 + k, y, 16 + ((reg[4 * n + 2] >> 3) & 7));
		}
	}
	return sys_computed_picture(160, 243, [&](int x, int y) { return i8244_colours[pens[size_t(y) * 160 + size_t(x)]]; });
}

TEST(Odyssey2Video, TheBiosFrameIsThePictureOfItsRegisters)
{
	sys_machine m("odyssey2", setup());
	m.run_frames(4);
	// The frame is taken before the registers are read, so the reads below cannot disturb it. The
	// comparison holds only because the BIOS has stopped changing the display by now.
	const sys_picture frame = sys_frame(m);
	uint8_t reg[256];
	// A1, A2, A4 and A5 are entered as 0 because expected_picture uses none of them, and reading
	// the status at A1 would also acknowledge the interrupt.
	for (int i = 0; i < 256; i++)
		reg[i] = (i == 0xa2 || i == 0xa1 || i == 0xa4 || i == 0xa5) ? 0 : o2_video_r(video(m), uint32_t(i));
	// An unfinished table would make both pictures wrong in the same way, so the test stops here
	// instead of passing on them.
	ASSERT_EQ(reg[0xa0], 0x28) << "the BIOS did not finish its table";
	const sys_picture want = expected_picture(reg);
	EXPECT_EQ(sys_picture_difference(frame, want), "");

	// the glyphs the description fixes
	const uint8_t *charset = i8244_charset();
	const struct { int glyph; std::vector<uint8_t> rows; } glyphs[] = {
		{ 0, { 0x7c, 0xc6, 0xc6, 0xc6, 0xc6, 0xc6, 0x7c, 0x00 } },
		{ 1, { 0x18, 0x38, 0x18, 0x18, 0x18, 0x18, 0x3c, 0x00 } },
		{ 12, std::vector<uint8_t>(8, 0) },
		{ 47, { 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x00 } },
	};
	for (const auto &g : glyphs)
		EXPECT_EQ(std::vector<uint8_t>(charset + 8 * g.glyph, charset + 8 * g.glyph + 8), g.rows) << g.glyph;

	// sprite 2 at x 156: columns 156-159 only; sprite 3 at x 160 nowhere
	if (frame.width == 160)
	{
		// Pen 23 is sprite colour 7 and pen 17 sprite colour 1. The counts show that pixels past
		// column 159 are dropped and do not wrap to the left edge.
		int lit = 0;
		for (int x = 150; x < 160; x++)
			lit += frame.at(x, 201) == (0xff000000u | i8244_colours[23]);
		EXPECT_EQ(lit, 4);
		for (int x = 0; x < 160; x++)
			EXPECT_NE(frame.at(x, 151), 0xff000000u | i8244_colours[17]) << x;
	}
}

TEST(Odyssey2Video, EachLineShowsTheRegistersOfItsMoment)
{
	sys_machine m("odyssey2", setup());
	m.run_frames(3);
	running_device *chip = video(m);
	// the background turns from blue to red after line 100 is drawn, to
	// green after line 150
	run_to_beam(m, 100, 50);
	o2_video_w(chip, 0xa3, (0x4a & ~0x38) | (4 << 3));
	run_to_beam(m, 150, 5);
	o2_video_w(chip, 0xa3, (0x4a & ~0x38) | (2 << 3));
	run_to_beam(m, 250, 0);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 160);
	for (int row : { 0, 50, 99 })
		EXPECT_EQ(frame.at(150, row), 0xff000000u | i8244_colours[9]) << row;
	for (int row : { 100, 148 })
		EXPECT_EQ(frame.at(150, row), 0xff000000u | i8244_colours[12]) << row;
	for (int row : { 149, 242 })
		EXPECT_EQ(frame.at(150, row), 0xff000000u | i8244_colours[10]) << row;
}

TEST(Odyssey2Video, CharacterEndsWithItsGlyph)
{
	// ((y0 >> 1) + p) & 7 = 5: six lines, not sixteen
	sys_machine m("odyssey2", setup());
	m.run_frames(3);
	// Port 1 = 0x10 routes the writes below to the video chip and not to RAM.
	io_w(m, MCS48_IO_P1, 0x10);
	const uint8_t y0 = 30;
	// Half of y0 is taken off here because the chip adds it back: 109 - 15 = 94, which lands on
	// row 109 again.
	const int p = (8 * 13 + 5 - (y0 >> 1)) & 0x1ff;   // glyph 13 from its row 5
	for (const auto &r : std::vector<std::pair<uint8_t, uint8_t>>{
		     { 0x1c, y0 }, { 0x1d, 130 }, { 0x1e, uint8_t(p) }, { 0x1f, uint8_t(0x0e | (p >> 8)) } })
		io_w(m, r.first, r.second);
	m.run_frames(2);
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, 160);
	// Counts lines with at least one lit pixel over the full 16, so a character that runs on into
	// the next glyph is caught. A blank glyph row lights nothing, hence the expected count skips
	// rows that are 0.
	int lines = 0;
	for (int y = y0; y < y0 + 16; y++)
		for (int x = 130; x < 138; x++)
			if (frame.at(x, y) == (0xff000000u | i8244_colours[23]))
			{
				lines++;
				break;
			}
	const uint8_t *charset = i8244_charset();
	int want = 0;
	for (int r = 5; r < 8; r++)
		want += charset[8 * 13 + r] != 0 ? 2 : 0;
	EXPECT_EQ(lines, want);
	EXPECT_LE(lines, 6);
}

TEST(Odyssey2Video, CollisionsFollowTheSelect)
{
	// sprite 1 over sprite 0, nothing else under sprite 1; the BIOS keeps
	// each frame's result in RAM 2
	const struct { uint8_t select, result; } cases[] = { { 0x01, 0x02 }, { 0x02, 0x01 }, { 0x03, 0x03 } };
	sys_machine m("odyssey2", setup());
	m.run_frames(3);
	for (const auto &c : cases)
	{
		o2_video_w(video(m), 0xa2, c.select);
		// Two frames, so that the new select holds for a whole frame before its result is looked
		// at.
		m.run_frames(2);
		EXPECT_EQ(odyssey2.ram[2], c.result) << int(c.select);
	}
	const uint8_t frames = odyssey2.ram[0];
	m.run_frames(5);
	// The cast keeps the difference right when the counter wraps: from 254 to 3 is still 5.
	EXPECT_EQ(uint8_t(odyssey2.ram[0] - frames), 5) << "one interrupt a frame";
	EXPECT_EQ(odyssey2.ram[1] & 0x08, 0x08) << "the status read in VBLANK";
}

TEST(Odyssey2Video, ReadingStatusReleasesTheInterruptUntilLine244)
{
	std::vector<uint8_t> bios = o2_bios();
	// With the handler never entered, nothing but this test reads the status, so the line shows
	// just what the chip does with it.
	bios[0x025] = bios[0x03b] = 0x00;   // no interrupts taken
	sys_machine m("odyssey2", setup(bios));
	m.run_frames(2);
	EXPECT_EQ(irq_line(m), 1);
	run_to_beam(m, 100, 50);
	EXPECT_EQ(irq_line(m), 1) << "held until acknowledged";
	// This read acknowledges the interrupt even though the VBLANK bit is already 0; the two are
	// separate.
	const uint8_t status = o2_video_r(video(m), 0xa1);
	EXPECT_EQ(status & 0x08, 0x00) << "the VBLANK bit clears at line 1";
	// Ten microseconds pass before the line is sampled, so the release has time to reach the CPU.
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 100000));
	EXPECT_EQ(irq_line(m), 0);
	run_to_beam(m, 243, 100);
	EXPECT_EQ(irq_line(m), 0);
	run_to_beam(m, 244, 20);
	EXPECT_EQ(irq_line(m), 1);
	EXPECT_EQ(o2_video_r(video(m), 0xa1) & 0x08, 0x08);
	EXPECT_EQ(o2_video_r(video(m), 0xa1) & 0x08, 0x00) << "read once";
}

TEST(Odyssey2Video, StrobeOffLatchesTheBeam)
{
	sys_machine m("odyssey2", setup());
	m.run_frames(2);
	running_device *chip = video(m);
	run_to_beam(m, 50, 40);
	o2_video_w(chip, 0xa0, 0x02);
	run_to_beam(m, 120, 100);
	// The beam position is read back at the moment of the write, since the run may stop a little
	// beyond the requested point.
	const int v = video_screen_get_vpos(m->primary_screen), h = video_screen_get_hpos(m->primary_screen);
	o2_video_w(chip, 0xa0, 0x28);
	EXPECT_EQ(o2_video_r(chip, 0xa0), 0x28);
	run_to_beam(m, 200, 10);
	EXPECT_EQ(o2_video_r(chip, 0xa4), uint8_t(v - 1));
	EXPECT_EQ(o2_video_r(chip, 0xa5), uint8_t(h - 6));
	// with the strobe on, the reads follow the beam; left of the picture X is h - 34
	o2_video_w(chip, 0xa0, 0x2a);
	run_to_beam(m, 30, 3);
	EXPECT_EQ(o2_video_r(chip, 0xa4), uint8_t(video_screen_get_vpos(m->primary_screen) - 1));
	// The result wraps as a byte: h = 3 gives 3 - 34 = -31, read as 225.
	EXPECT_EQ(o2_video_r(chip, 0xa5), uint8_t(video_screen_get_hpos(m->primary_screen) - 34));
}

/* ----- ports and bus ----- */

TEST(Odyssey2Input, KeyboardRowAndJoystickThroughTheBios)
{
	// The low bits stay 1, the row scanned, and the upper four carry the key: 0 for P, E for 8, F
	// with none pressed. The BIOS stores the port's value in RAM 3.
	const struct { input_item_id key; uint8_t port2; } cases[] = {
		{ ITEM_ID_P, 0x01 }, { ITEM_ID_8, 0xe1 }, { ITEM_ID_INVALID, 0xf1 },
	};
	sys_machine m("odyssey2", setup());
	for (const auto &c : cases)
	{
		m.release_all();
		if (c.key != ITEM_ID_INVALID)
			m.press(c.key);
		m.run_frames(2);
		EXPECT_EQ(odyssey2.ram[3], c.port2) << int(c.key);
	}
	m.release_all();
	m.run_frames(2);
	EXPECT_EQ(odyssey2.ram[4], 0xff);
	m.press(ITEM_ID_LCONTROL);   // player 1's button
	m.run_frames(2);
	// The joystick lines are active low: the button clears bit 4 of 0xff.
	EXPECT_EQ(odyssey2.ram[4], 0xef);
	// keyboard scan off: bits 4-7 read 1 whatever is pressed
	m.release_all();
	m.press(ITEM_ID_P);
	m.run_frames(1);
	// 0x14 differs from 0x10 just in bit 2, which switches the keyboard scan off.
	io_w(m, MCS48_IO_P1, 0x14);
	io_w(m, MCS48_IO_P2, 0x01);
	EXPECT_EQ(io_r(m, MCS48_IO_P2), 0xf1);
	io_w(m, MCS48_IO_P1, 0x10);
	EXPECT_EQ(io_r(m, MCS48_IO_P2), 0x01);
}

TEST(Odyssey2Bus, Port1RoutesTheBus)
{
	// where a read of offset 0x30 and a write of 0x5A to 0x31 go
	enum { RAM, VIDEO, NOWHERE };
	// Bits 3 and 4 shut a device out when set: 0x08 leaves RAM alone, 0x10 the video chip alone,
	// 0x18 neither. With both clear, bit 6 picks the direction: 0 reads video and writes RAM, 1
	// the reverse.
	const struct { uint8_t p1; int read, write; } cases[] = {
		{ 0x18, NOWHERE, NOWHERE }, { 0x08, RAM, RAM }, { 0x10, VIDEO, VIDEO },
		{ 0x00, VIDEO, RAM },       { 0x40, RAM, VIDEO },
	};
	sys_machine m("odyssey2", setup());
	m.run_frames(2);
	running_device *chip = video(m);
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.p1));
		// RAM and chip get different values directly, past the routing, so the value read names
		// its source and an unwanted write shows.
		odyssey2.ram[0x30] = 0x11;
		odyssey2.ram[0x31] = 0;
		o2_video_w(chip, 0x30, 0x22);
		o2_video_w(chip, 0x31, 0);
		io_w(m, MCS48_IO_P1, c.p1);
		EXPECT_EQ(io_r(m, 0x30), c.read == RAM ? 0x11 : c.read == VIDEO ? 0x22 : 0x00);
		io_w(m, 0x31, 0x5a);
		EXPECT_EQ(odyssey2.ram[0x31], c.write == RAM ? 0x5a : 0);
		EXPECT_EQ(o2_video_r(chip, 0x31), c.write == VIDEO ? 0x5a : 0);
	}
}

TEST(Odyssey2Speech, ARamWriteWithBit5SendsTheAllophone)
{
	sys_machine m("odyssey2", setup());
	m.run_frames(2);
	EXPECT_EQ(io_r(m, MCS48_IO_T0), 0) << "the chip asks for an address";
	m.clear_log();
	io_w(m, MCS48_IO_P1, 0x00);
	io_w(m, 0x85, 0x20);
	EXPECT_EQ(odyssey2.ram[0x85], 0x20);
	EXPECT_NE(m.log().find("voice write 85, data = 20 (p1 = 00)\n"), std::string::npos) << m.log();
	EXPECT_EQ(io_r(m, MCS48_IO_T0), 1) << "the address was taken";
	// bit 5 clear or offset bit 7 clear: RAM only
	m.clear_log();
	// Each write misses one condition: 0x1f has bit 5 clear, and offset 0x05 has bit 7 clear.
	io_w(m, 0x86, 0x1f);
	io_w(m, 0x05, 0x20);
	EXPECT_EQ(m.log().find("voice write"), std::string::npos);
	EXPECT_EQ(odyssey2.ram[0x86], 0x1f);
}

TEST(Odyssey2Speech, TheG7400HasNoSpeechPath)
{
	sys_setup how;
	how.roms = { { "g7400.bin", o2_bios() } };
	sys_machine m("g7400", how);
	m.run_frames(2);
	EXPECT_EQ(machine_find_device(m, "sp0256_speech"), nullptr);
	EXPECT_EQ(io_r(m, MCS48_IO_T0), 1);
	m.clear_log();
	io_w(m, MCS48_IO_P1, 0x00);
	io_w(m, 0x85, 0x20);
	EXPECT_EQ(odyssey2.ram[0x85], 0x20);
	EXPECT_EQ(m.log().find("voice write"), std::string::npos);
}

/* ----- the cartridge ----- */

TEST(Odyssey2Cartridge, PagesFollowPort1AndResetSelectsPage3)
{
	sys_machine m("odyssey2", setup());
	const uint8_t *user1 = memory_region_base(m, "user1");
	// the BIOS leaves page 0
	m.run_frames(1);
	for (uint8_t page = 0; page < 4; page++)
	{
		// The low two bits of port 1 choose the 2K page seen at 0400-0BFF; 0C00 shows its start
		// again. With page 2, 0400 reads image offset 0x1000, which is 0x60.
		io_w(m, MCS48_IO_P1, uint8_t(0x10 | page));
		EXPECT_EQ(memory_read_byte_8le(m.program(), 0x0400), user1[page * 0x800]);
		EXPECT_EQ(memory_read_byte_8le(m.program(), 0x0bff), user1[page * 0x800 + 0x7ff]);
		EXPECT_EQ(memory_read_byte_8le(m.program(), 0x0c05), user1[page * 0x800 + 5]);
	}
	m.harness().reset();
	// Reset sets all port bits, so the low two select page 3, whose first byte is 0x70.
	EXPECT_EQ(odyssey2.p1, 0xff);
	EXPECT_EQ(memory_read_byte_8le(m.program(), 0x0400), user1[0x1800]);
	EXPECT_EQ(user1[0x1800], 0x70);
}

TEST(Odyssey2Cartridge, OnlyTheFirst16KOfALargerImageIsRead)
{
	std::vector<uint8_t> cart(0x4000 + 0x1234, 0x5a);
	// The marker is the last byte inside the 16K limit, so the test also catches an image cut one
	// byte short.
	cart[0x3fff] = 0xa5;
	sys_machine m("odyssey2", setup(o2_bios(), cart));
	const uint8_t *user1 = memory_region_base(m, "user1");
	EXPECT_EQ(memory_region_size(m, "user1"), 0x4000u);
	EXPECT_EQ(user1[0x3fff], 0xa5);
	m.run_frames(3);
	EXPECT_GE(odyssey2.ram[0], 2) << "runs on";
}

/* ----- sound ----- */

// The chip's next samples after the registers written now, count or more,
// taken every 0.1 ms (a sample is 0.25 ms); the frame's own stream step
// may take one sample now and then.
std::vector<int> samples_after(sys_machine &m, running_device *chip, const std::vector<std::pair<offs_t, uint8_t>> &writes,
                               size_t count)
{
	// Closes off the samples made before the writes, so they are not counted as the new sound.
	streams_update(m.harness());
	for (const auto &w : writes)
		o2_video_w(chip, w.first, w.second);
	std::vector<int> heard;
	// The limit is 100000 steps, ten seconds of machine time. If the stream stalls, the caller
	// gets fewer samples than it asked for.
	for (int i = 0; i < 100000 && heard.size() < count; i++)
	{
		m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 10000));
		const std::vector<int> part = new_samples(chip);
		streams_update(m.harness());
		heard.insert(heard.end(), part.begin(), part.end());
	}
	return heard;
}

TEST(Odyssey2Sound, ShiftRegisterSamples)
{
	sys_setup how = setup();
	how.record = true;
	sys_machine m("odyssey2", how);
	running_device *chip = video(m);
	EXPECT_EQ(stream_current_sample_rate(stream_nth_of_device(chip, 0)), 3579545 / 912);
	m.run_frames(2);
	// on, loop, volume 15, all ones: every sample 15 x 1024
	std::vector<int> heard = samples_after(m, chip, { { 0xa7, 0xff }, { 0xa8, 0xff }, { 0xa9, 0xff }, { 0xaa, 0xcf } }, 400);
	// Needed because an empty result would satisfy the count below as 0 == 0.
	ASSERT_GE(heard.size(), 400u);
	EXPECT_EQ(std::count(heard.begin(), heard.end(), 15 * 1024), int(heard.size()));
	// volume 0: silent, though the register shifts on
	heard = samples_after(m, chip, { { 0xa7, 0 }, { 0xa8, 0 }, { 0xa9, 0xf0 }, { 0xaa, 0x80 } }, 100);
	EXPECT_EQ(std::count(heard.begin(), heard.end(), 0), int(heard.size()));
	// 0x80 is on without loop, and the slow shift moves once in four samples: 100 samples give 25
	// shifts, enough to empty all 24 bits.
	EXPECT_EQ(o2_video_r(chip, 0xa9), 0x00);
	// off: silent, the register stays
	heard = samples_after(m, chip, { { 0xa9, 0x0f }, { 0xaa, 0x4f } }, 100);
	EXPECT_EQ(std::count(heard.begin(), heard.end(), 0), int(heard.size()));
	EXPECT_EQ(o2_video_r(chip, 0xa9), 0x0f);
	// one bit looping through the 24: one sample in 24 with the fast shift,
	// four in 96 with the slow one (a shift every fourth sample)
	const struct { uint8_t control; int period, width; } shifts[] = { { 0xe1, 24, 1 }, { 0xc1, 96, 4 } };
	for (const auto &c : shifts)
	{
		heard = samples_after(m, chip, { { 0xa7, 0 }, { 0xa8, 0 }, { 0xa9, 0x01 }, { 0xaa, c.control } },
		                      size_t(20 * c.period));
		const int ones = int(std::count(heard.begin(), heard.end(), 1024));
		// The fast case expects 480 / 24 = 20 ones, the slow one 4 * 1920 / 96 = 80. The tolerance
		// is one pulse, because the window may begin or end inside one.
		EXPECT_NEAR(ones, c.width * int(heard.size()) / c.period, c.width) << int(c.control);
		EXPECT_EQ(ones + std::count(heard.begin(), heard.end(), 0), int(heard.size()));
	}
}

} // namespace
