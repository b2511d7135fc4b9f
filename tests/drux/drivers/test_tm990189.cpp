// The TM 990/189 University Board: a monitor of ours (TMS9980A code from the
// test emitter, tm990189rom.h) drives the serial port, LREX and the video
// board's VDP; the display multiplexing, keypad and LEDs through the CRU;
// the joystick timing bits of the video board.
#include "systest.h"
#include "tm990189rom.h"
#include "tmspicture.h"
#include "../../emu/cpu/tms9900/tms99listing.h"

#include "emu/cpu/tms9900/tms9900.h"

#include <gtest/gtest.h>

namespace {

using namespace tm990189rom;

sys_setup board_setup(std::vector<sys_setup::medium> media = {})
{
	sys_setup how;
	how.roms = { { "990-469.u33", monitor_rom() } };
	how.media = std::move(media);
	return how;
}

uint16_t peek_word(sys_machine &m, offs_t a) { return uint16_t(sys_peek(m, a) << 8 | sys_peek(m, a + 1)); }
void poke_word(sys_machine &m, offs_t a, uint16_t v)
{
	sys_poke(m, a, uint8_t(v >> 8));
	sys_poke(m, a + 1, uint8_t(v));
}

attotime msec(int n) { return attotime_make(0, attoseconds_t(n) * (ATTOSECONDS_PER_SECOND / 1000)); }
attotime usec(int n) { return attotime_make(0, attoseconds_t(n) * (ATTOSECONDS_PER_SECOND / 1000000)); }

// Past the 0.1 s LOAD and the monitor's set-up.
void boot(sys_machine &m) { m.run_for(msec(400)); }

// The 9901 #1 outputs by CRU bit: P0-P3 digit, P4-P11 segments, P12 strobe.
void cru(sys_machine &m, offs_t bit, int v) { sys_out(m, bit, uint8_t(v)); }
void select_digit(sys_machine &m, int d)
{
	for (int b = 0; b < 4; b++)
		cru(m, offs_t(0x210 + b), (d >> b) & 1);
}
void strobe_digit(sys_machine &m, int d, uint8_t lit)
{
	select_digit(m, d);
	for (int b = 0; b < 8; b++)
		cru(m, offs_t(0x214 + b), 1);
	for (int b = 0; b < 8; b++)
		cru(m, offs_t(0x214 + b), (lit >> b) & 1 ? 0 : 1);
	cru(m, 0x21c, 0);
	cru(m, 0x21c, 1);
}

constexpr uint32_t RED = 0xff0000, BLACK = 0x000000;

TEST(Tm990189, ProgramEncodingsMatchTheDisassembler)
{
	emitter e = monitor_program();
	std::vector<uint8_t> image(0x3000, 0);
	const std::vector<uint8_t> code = e.bytes();
	image.insert(image.end(), code.begin(), code.end());
	tms99_expect_listing_matches(e, image, TMS99XX_MODEL_TMS9980);
}

TEST(Tm990189, Records)
{
	sys_expect_record("990189", "0", 0,
	                  { "TM 990/189 University Board microcomputer with University Basic", "990-469.u32",
	                    "990-469.u33", "Texas Instruments" });
	sys_expect_record("990189v", "990189", 0, { "Video Board Interface", "demo1000.u13", "demo1800.u11" });
	sys_machine m("990189", board_setup());
	EXPECT_EQ(m.cpu()->clock, 2000000u);
	EXPECT_STREQ(m->gamedrv->year, "1978");
	boot(m);
	EXPECT_EQ(peek_word(m, BOOTS) > 0, true);
	EXPECT_GT(peek_word(m, LOOPS), 0);
}

// A digit's segments show for the frame they were strobed in and the next
// one (persistence), then go dark. LED 0 follows 9901 #0's P0.
TEST(Tm990189, DisplayPersistsOneFrame)
{
	sys_machine m("990189", board_setup());
	boot(m);
	const int x = 580 + 16 * 2, y = 150;   // digit 2
	const auto segment_colour = [&](const sys_picture &p, int bit) {
		static const int at[8][2] = { { 3, 1 }, { 6, 4 }, { 6, 10 }, { 3, 13 }, { 0, 10 }, { 0, 4 }, { 3, 7 }, { 8, 12 } };
		return p.pixels[size_t((y + at[bit][1]) * p.width + x + at[bit][0])] & 0xffffff;
	};
	m.run_frames(1);
	strobe_digit(m, 2, 0x86);   // segments 1, 2 and the point
	cru(m, 0x010, 1);           // 9901 #0 P0: LED 0
	std::vector<std::string> frames;
	for (int f = 0; f < 3; f++)
	{
		m.run_frames(1);
		const sys_picture p = sys_frame(m);
		ASSERT_EQ(p.width, 750);
		ASSERT_EQ(p.height, 532);
		std::string lit;
		for (int bit = 0; bit < 8; bit++)
			lit += segment_colour(p, bit) == RED ? '1' : '0';
		frames.push_back(lit);
		// LED 0 at group A + (52, 4)
		EXPECT_EQ(p.pixels[size_t((508 + 8) * p.width + 110 + 56)] & 0xffffff, RED);
		// digit 3 stays dark
		EXPECT_EQ(p.pixels[size_t((y + 1) * p.width + x + 16 + 3)] & 0xffffff, BLACK);
	}
	EXPECT_EQ(frames, (std::vector<std::string>{ "01100001", "01100001", "00000000" }));
}

// CKON (the monitor's CMD 3) lights the cassette-motor LED at group B +
// (20, 4); the IDLE LED beside it stays dark while the monitor runs.
TEST(Tm990189, CkonLightsTheCassetteLed)
{
	sys_machine m("990189", board_setup());
	boot(m);
	const auto led = [&](int dx) { return sys_frame(m).at(387 + dx + 4, 456 + 8) & 0xffffff; };
	m.run_frames(1);
	EXPECT_EQ(led(20), BLACK);
	poke_word(m, CMD, 3);
	m.run_frames(2);
	EXPECT_EQ(peek_word(m, CMD), 0);
	EXPECT_EQ(led(20), RED);
	EXPECT_EQ(led(4), BLACK);
}

// Digits 0-8 select keypad lines LINE0-LINE8 on 9901 #1's bits 1-5 (active
// low); 9 and above read 0.
TEST(Tm990189, KeypadLines)
{
	sys_machine m("990189", board_setup());
	boot(m);
	const struct
	{
		int line;
		input_item_id key;
		uint8_t bit;
	} keys[] = {
		{ 0, ITEM_ID_LSHIFT, 0x02 }, { 1, ITEM_ID_0, 0x20 }, { 2, ITEM_ID_1, 0x02 }, { 3, ITEM_ID_A, 0x20 },
		{ 4, ITEM_ID_D, 0x08 },      { 5, ITEM_ID_G, 0x02 }, { 6, ITEM_ID_P, 0x20 }, { 7, ITEM_ID_S, 0x08 },
		{ 8, ITEM_ID_Z, 0x20 },
	};
	for (const auto &k : keys)
	{
		SCOPED_TRACE(k.line);
		m.press(k.key);
		m.run_frames(1);
		select_digit(m, k.line);
		EXPECT_EQ(sys_in(m, 0x40) & 0x3e, 0x3e & ~k.bit);
		select_digit(m, (k.line + 1) % 9);
		EXPECT_EQ(sys_in(m, 0x40) & 0x3e, 0x3e);
		m.press(k.key, false);
	}
	m.press(ITEM_ID_Z);
	m.run_frames(1);
	for (int d = 9; d < 16; d++)
	{
		select_digit(m, d);
		EXPECT_EQ(sys_in(m, 0x40) & 0x3e, 0) << d;
	}
}

// RTS echoes into CTS: the monitor's characters reach the "rs232" file at
// once. Bytes from the file arrive one every 10 ms.
TEST(Tm990189, SerialPort)
{
	{
		sys_machine m("990189", board_setup({ { "serial", "out.txt", "" } }));
		boot(m);
		poke_word(m, CMD, 1);
		m.run_frames(1);
		EXPECT_EQ(peek_word(m, CMD), 0);
		m.exit();
		EXPECT_EQ(m.scratch().read("out.txt"), MESSAGE);
	}
	{
		std::string input;
		for (int i = 0; i < 100; i++)
			input += char(i);
		sys_machine m("990189", board_setup({ { "serial", "in.txt", input } }));
		boot(m);   // the monitor takes what arrives after its set-up
		m.run_for(msec(5));   // between two ticks
		const uint16_t first = peek_word(m, RXN);
		ASSERT_GT(first, 0);
		std::vector<int> counts;
		for (int i = 0; i < 4; i++)
		{
			m.run_for(msec(10));
			counts.push_back(peek_word(m, RXN) - first);
		}
		EXPECT_EQ(counts, (std::vector<int>{ 1, 2, 3, 4 }));
		// byte k of the file is the tick at (k + 1) x 10 ms
		const uint8_t last = sys_peek(m, RXBUF + first + 3);
		EXPECT_EQ(sys_peek(m, RXBUF + first), last - 3);
		EXPECT_EQ(last, 44 - 1);
	}
	// Without a file nothing is sent anywhere and nothing arrives.
	sys_machine m("990189", board_setup());
	boot(m);
	poke_word(m, CMD, 1);
	m.run_frames(2);
	EXPECT_EQ(peek_word(m, RXN), 0);
	EXPECT_GT(peek_word(m, LOOPS), 0);
}

// LREX holds LOAD for 0.1 s: the CPU takes the LOAD trap again and again
// (BOOTS counts the entries) and the loop stops; once released the monitor
// starts over.
TEST(Tm990189, LrexPulsesLoad)
{
	sys_machine m("990189", board_setup());
	boot(m);
	const uint16_t boots = peek_word(m, BOOTS);
	poke_word(m, CMD, 2);
	m.run_for(msec(50));
	EXPECT_GT(peek_word(m, BOOTS), boots);
	const uint16_t held = peek_word(m, LOOPS);
	m.run_for(msec(20));
	EXPECT_EQ(peek_word(m, LOOPS), held) << "the loop does not run while LOAD is held";
	m.run_for(msec(300));   // released: the monitor starts over
	const uint16_t again = peek_word(m, LOOPS);
	EXPECT_LT(again, held);
	const uint16_t after = peek_word(m, BOOTS);
	m.run_for(msec(50));
	EXPECT_GT(peek_word(m, LOOPS), again);
	EXPECT_EQ(peek_word(m, BOOTS), after);
}

// The joystick bits read 0 while each axis's interval (value x 28 + 28 us
// from the write to 1800) runs and 1 once it has run out; JOY2_X (its
// range ends lower) runs out first.
TEST(Tm990189, JoystickTimingBits)
{
	sys_machine m("990189v", board_setup());
	boot(m);
	const char *const axes[4] = { "JOY1_X", "JOY1_Y", "JOY2_X", "JOY2_Y" };
	const int bits[4] = { 0x01, 0x02, 0x08, 0x10 };
	int length[4];
	for (int i = 0; i < 4; i++)
		length[i] = int(input_port_read_by_tag(m, axes[i])) * 28 + 28;
	ASSERT_LT(length[2], length[0] - 200);
	EXPECT_EQ(sys_peek(m, 0x2800) & 0x1b, 0x1b);   // nothing running
	EXPECT_EQ(sys_peek(m, 0x2800) & 0x24, 0x24);   // buttons up
	sys_poke(m, 0x1800, 0);
	EXPECT_EQ(sys_peek(m, 0x2800) & 0x1b, 0x00);
	// just before and just after each interval ends
	int elapsed = 0;
	for (int i : { 2, 0 })
	{
		SCOPED_TRACE(axes[i]);
		m.run_for(usec(length[i] - 50 - elapsed));
		int want = 0;
		for (int j = 0; j < 4; j++)
			if (length[j] < length[i])
				want |= bits[j];
		EXPECT_EQ(sys_peek(m, 0x2800) & 0x1b, want);
		m.run_for(usec(100));
		elapsed = length[i] + 50;
		for (int j = 0; j < 4; j++)
			if (length[j] <= length[i])
				want |= bits[j];
		EXPECT_EQ(sys_peek(m, 0x2800) & 0x1b, want);
	}
	// a new write starts them again
	sys_poke(m, 0x1800, 0);
	EXPECT_EQ(sys_peek(m, 0x2800) & 0x1b, 0x00);
}

// The video board: the VDP's graphics I picture the monitor sets up over the
// backdrop, the panel in its last 32 visible lines.
TEST(Tm990189, VideoBoardPicture)
{
	temp_dir dir;
	const std::vector<uint8_t> rom = monitor_rom();
	ASSERT_TRUE(dir.write("990189v/990-469.u33", std::string(rom.begin(), rom.end())));
	ASSERT_TRUE(dir.write("990189v/990-469.u32", std::string(0x800, '\0')));
	// DIGITS stays clear: the panel shows every segment and LED unlit.
	int status = 0;
	const std::string out =
		sys_drux(dir.path(), "990189v -rompath . -video none -nothrottle -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << out;
	const sys_picture want = sys_computed_picture(280, 242, [](int x, int y) -> uint32_t {
		const int sx = x + 3, sy = y + 18;
		if (sy >= 228)
			return BLACK;   // the panel, all unlit
		if (sx < 15 || sx >= 15 + 256 || sy < 27 || sy >= 27 + 192)
			return tms_colours[4];
		const int px = sx - 15, py = sy - 27;
		const int name = ((py / 8) * 32 + px / 8) & 0xff;
		const int colour = ((name / 8) * 9 + 0x21) & 0xff;
		const int pattern = (name * 8 + (py & 7)) & 0xff;
		const int pen = (pattern & (0x80 >> (px & 7))) ? colour >> 4 : colour & 15;
		return tms_colours[pen == 0 ? 4 : pen];
	});
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/990189v/final.png"), want), "");
}

// The panel under the VDP picture: digit 0 lit in pen 6 at the panel's
// top-left corner.
TEST(Tm990189, VideoBoardPanelDigits)
{
	sys_machine m("990189v", board_setup());
	boot(m);
	poke_word(m, DIGITS, 1);
	m.run_frames(3);
	const sys_picture p = sys_frame(m);
	ASSERT_EQ(p.width, 280);
	ASSERT_EQ(p.height, 242);
	const int x = 0, y = 242 - 32;   // the panel's corner in the visible area
	const auto at = [&](int dx, int dy) { return p.pixels[size_t((y + dy) * p.width + x + dx)] & 0xffffff; };
	EXPECT_EQ(at(6, 4), tms_colours[6]);    // segment 1
	EXPECT_EQ(at(6, 10), tms_colours[6]);   // segment 2
	EXPECT_EQ(at(3, 1), BLACK);             // segment 0
	EXPECT_EQ(at(16 + 6, 4), BLACK);        // digit 1
}

} // namespace
