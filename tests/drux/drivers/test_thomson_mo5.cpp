// The MO5 and MO5E on monitor and BASIC stand-ins of ours (thommo5rom.h):
// the picture, the frame interrupt, the cartridge window, the game port and
// a save state; the video generator's timing through changes made at chosen
// beam positions of a running MO5.
#include "systest.h"
#include "thommo5rom.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/thomson.h"
#include "drux/image.h"
#include "drux/machine/thomson_game.h"
#include "drux/video/thomson.h"
#include "emu/crsshair.h"
#include "emu/inptport.h"
#include "emu/output.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace thommo5rom;

sys_setup mo5_setup(bool animate = false)
{
	sys_setup how;
	how.roms = { { "mo5.rom", monitor(animate) }, { "basic5.rom", basic() } };
	return how;
}

// A cartridge of banks of 16K (or the length given), each byte its bank
// number times 0x10 plus the offset's top nibble, with a title at the end.
std::string cartridge(size_t length)
{
	std::string c(length, '\0');
	for (size_t i = 0; i < length; i++)
		c[i] = char(((i / 0x4000) << 4) | ((i >> 12) & 3));
	if (length >= 32)
	{
		const std::string title("\0\0GAME\x7f!", 8);
		c.replace(length - 32, title.size(), title);
		c[length - 32 + title.size()] = '\x01';
	}
	return c;
}

sys_setup mo5_with_cart(size_t length)
{
	sys_setup how = mo5_setup();
	how.media = { { "cart", "game.m5", cartridge(length) } };
	return how;
}

// The light pen's crosshair is drawn over the snapshot: off for the pictures.
void hide_crosshair(sys_machine &m)
{
	crosshair_settings settings;
	crosshair_get_settings(m, 0, &settings);
	settings.mode = CROSSHAIR_VISIBILITY_OFF;
	crosshair_set_settings(m, 0, &settings);
}

// The colour of a machine-palette index.
uint32_t thom_rgb(uint32_t i)
{
	auto level = [](uint32_t v) { return uint32_t(255.0 * std::pow(v / 15.0, 0.6)); };
	return (level(i & 15) << 16) | (level((i >> 4) & 15) << 8) | level((i >> 8) & 15);
}

// What the monitor draws: mode 1 over attribute 41, border colour 2, on
// the default palette (1 = 15, 2 = 240, 4 = 3840).
uint32_t monitor_pixel(int x, int y)
{
	if (y < 47 || y >= 247 || x < 56 || x >= 376)
		return thom_rgb(240);
	const int line = y - 47, column = (x - 56) / 8, k = (x - 56) % 8;
	const uint8_t a = uint8_t(line * 40 + column);
	return thom_rgb((a >> (7 - k)) & 1 ? 3840 : 15);
}

TEST(ThomsonMo5, DrawsItsPictureAndTakesOneFrameInterruptAFrame)
{
	sys_machine m("mo5", mo5_setup());
	hide_crosshair(m);
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	const uint16_t before = uint16_t(sys_peek(m, FRAMES) << 8 | sys_peek(m, FRAMES + 1));
	m.run_frames(50);
	const uint16_t after = uint16_t(sys_peek(m, FRAMES) << 8 | sys_peek(m, FRAMES + 1));
	EXPECT_EQ(after - before, 50) << "CB1 every 19,968 µs";
	EXPECT_EQ(sys_picture_difference(sys_frame(m), sys_computed_picture(432, 294, monitor_pixel)), "");
}

TEST(ThomsonMo5, Mo5eRunsTheSameMonitorAndSysrunPasses)
{
	temp_dir dir;
	sys_write_rom_set(dir, "mo5e", { { "mo5e.rom", monitor(false) }, { "basic5e.rom", basic() } });
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "mo5e -rompath . -status 2100"));
}

/* ----- the cartridge window ----- */

TEST(ThomsonMo5, WithoutCartridgeBasicStaysMapped)
{
	sys_machine m("mo5", mo5_setup());
	EXPECT_EQ(sys_peek(m, 0xc000), 0x01);
	sys_poke(m, 0xb001, 0);
	EXPECT_EQ(thom_cart_bank, 1);
	EXPECT_EQ(sys_peek(m, 0xc000), 0x01) << "BASIC, bank 0";
	EXPECT_EQ(sys_peek(m, 0xbfff), 0x00) << "no bank-select read handler";
	EXPECT_EQ(thom_cart_bank, 1);
}

TEST(ThomsonMo5, CartridgeBanksSwitchOnReadsAndWrites)
{
	sys_machine m("mo5", mo5_with_cart(0x8000));
	EXPECT_EQ(thom_cart_nb_banks, 2);
	EXPECT_NE(m.output().find("mo5_cartridge_load: cartridge \"GAME?!\" banks=2, size=32768\n"), std::string::npos)
		<< m.output();
	EXPECT_EQ(sys_peek(m, 0xb000), 0x00);
	EXPECT_EQ(sys_peek(m, 0xbfff), 0x00) << "bank 0's byte, then bank 3 mod 2";
	EXPECT_EQ(sys_peek(m, 0xb000), 0x10);
	sys_poke(m, 0xd000, 0);
	EXPECT_EQ(sys_peek(m, 0xb000), 0x10) << "D000-EFFF never switch";
	sys_poke(m, 0xb000, 0);
	EXPECT_EQ(sys_peek(m, 0xc000), 0x01);
	sys_poke(m, 0xb003, 0);
	machine_schedule_soft_reset(m);
	m.run_frames(1);
	EXPECT_EQ(thom_cart_bank, 3) << "kept by the reset";
	EXPECT_EQ(sys_peek(m, 0xb000), 0x10);
}

TEST(ThomsonMo5, ExtensionRegisterMapsPagesOrCartridgeBanks)
{
	{
		sys_machine m("mo5", mo5_with_cart(0x4000));
		sys_poke(m, 0xa7cb, 0x0e);
		sys_poke(m, 0xb000, 0x77);
		EXPECT_EQ(sys_peek(m, 0xb000), 0x77) << "page 2 writable";
		EXPECT_EQ(thom_vram[0xc000 + 2 * 0x4000], 0x77);
		sys_poke(m, 0xa7cb, 0x06);
		sys_poke(m, 0xb000, 0x55);
		EXPECT_EQ(sys_peek(m, 0xb000), 0x77) << "page 2 read-only";
		machine_schedule_soft_reset(m);
		m.run_frames(1);
		EXPECT_EQ(mo5_reg_cart, 0x06) << "kept by the reset";
		EXPECT_EQ(sys_peek(m, 0xb000), 0x77);
		sys_poke(m, 0xa7cb, 0x00);
		EXPECT_EQ(sys_peek(m, 0xb000), 0x00) << "the cartridge again";
	}
	{
		sys_machine m("mo5", mo5_with_cart(0x10000));
		sys_poke(m, 0xa7cb, 0x0e);
		EXPECT_EQ(sys_peek(m, 0xb000), 0x20) << "cartridge bank 2";
		sys_poke(m, 0xb000, 0x55);
		EXPECT_EQ(sys_peek(m, 0xb000), 0x20) << "read-only";
	}
}

TEST(ThomsonMo5, CartridgeSizesOutsideTheListAreRefused)
{
	struct row
	{
		size_t length;
		int banks;   // 0: refused
	};
	const row rows[] = { { 0x20, 0 }, { 0x21, 1 }, { 0x4000, 1 }, { 0x4001, 0 }, { 0x8000, 2 }, { 0xc000, 0 },
		                 { 0x10000, 4 }, { 0x10001, 0 } };
	sys_machine m("mo5", mo5_setup());
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	running_device *cart = machine_find_device(m, "cart");
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.length);
		thom_cart_nb_banks = 0;
		const std::string name = "c" + std::to_string(r.length) + ".m5";
		ASSERT_TRUE(m.scratch().write(name, cartridge(r.length)));
		m.clear_log();
		const int result = image_load(cart, m.path(name).c_str(), 0, 0, nullptr);
		if (r.banks == 0)
		{
			EXPECT_NE(result, 0);
			EXPECT_NE(m.log().find("mo5_cartridge_load: invalid cartridge size " + std::to_string(r.length)),
			          std::string::npos)
				<< m.log();
			EXPECT_EQ(thom_cart_nb_banks, 0);
		}
		else
		{
			EXPECT_EQ(result, 0);
			EXPECT_EQ(thom_cart_nb_banks, r.banks);
		}
		image_unload(cart);
	}
	const uint8_t frames = sys_peek(m, FRAMES + 1);
	m.run_frames(2);
	EXPECT_NE(sys_peek(m, FRAMES + 1), frames) << "the machine runs on";
}

TEST(ThomsonMo5, SaveStateRoundTripsWithACartridge)
{
	sys_setup how = mo5_with_cart(0x8000);
	how.roms["mo5.rom"] = monitor(true);
	sys_machine m("mo5", how);
	hide_crosshair(m);
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	sys_poke(m, 0xbffd, 0);
	sys_poke(m, 0xa7cb, 0x0d);
	expect_state_round_trip(m, 100);
	// the window comes back from the state: extension page 5, writable
	ASSERT_TRUE(save_state(m, "banks.sta"));
	const uint8_t page = sys_peek(m, 0xb005);
	ASSERT_EQ(page, 0xcd);
	sys_poke(m, 0xa7cb, 0x00);
	sys_poke(m, 0xb000, 0);
	ASSERT_TRUE(load_state(m, "banks.sta"));
	EXPECT_EQ(mo5_reg_cart, 0x0d);
	EXPECT_EQ(thom_cart_bank, 1);
	EXPECT_EQ(sys_peek(m, 0xb005), page);
	sys_poke(m, 0xb005, 0x99);
	EXPECT_EQ(sys_peek(m, 0xb005), 0x99);
}

// Runs the machine to frame time t µs: later in this frame, else in the next.
void run_to_frame_time(sys_machine &m, unsigned t)
{
	const unsigned now = thom_video_elapsed(m);
	m.run_for(thom_usec(t > now ? t - now : 19968 - now + t));
	ASSERT_EQ(thom_video_elapsed(m), t);
}

// Ends the frame: the screen shows it.
void finish_frame(sys_machine &m) { run_to_frame_time(m, 200); }

/* ----- the game port ----- */

struct game_port
{
	sys_machine &m;
	uint8_t read(offs_t data, offs_t control)
	{
		sys_poke(m, control, 0x04);
		return sys_peek(m, data);
	}
	uint8_t port_a() { return read(0xa7cc, 0xa7ce); }
	uint8_t port_b()
	{
		sys_poke(m, 0xa7cf, 0x00);
		sys_poke(m, 0xa7cd, 0x00);   // every port B pin an input
		return read(0xa7cd, 0xa7cf);
	}
};

TEST(ThomsonMo5, JoysticksAndMouseReadThroughTheGamePia)
{
	sys_machine m("mo5", mo5_setup());
	game_port g{ m };
	struct row
	{
		std::vector<input_item_id> keys;
		uint8_t port_a;
	};
	// P1: the arrows; P2: R F D G. Up and down (left and right) together read as neither.
	const row rows[] = {
		{ {}, 0xff },
		{ { ITEM_ID_UP }, 0xfe },
		{ { ITEM_ID_UP, ITEM_ID_DOWN }, 0xff },
		{ { ITEM_ID_LEFT, ITEM_ID_RIGHT }, 0xff },
		{ { ITEM_ID_R, ITEM_ID_LEFT }, 0xeb },
		{ { ITEM_ID_G, ITEM_ID_D, ITEM_ID_DOWN }, 0xfd },
	};
	for (const row &r : rows)
	{
		for (input_item_id key : r.keys)
			m.press(key);
		m.run_frames(1);
		EXPECT_EQ(g.port_a(), r.port_a) << r.keys.size() << " keys";
		m.release_all();
	}
	m.press(ITEM_ID_LALT);
	m.run_frames(1);
	EXPECT_EQ(g.port_b(), 0xfb) << "P1 Action B; bits 0, 1, 4, 5 read 1";
	m.release_all();

	ASSERT_TRUE(sys_set_field(m, "config", 0x01, 1));
	m.press(ITEM_ID_UP);
	m.press(ITEM_ID_R);
	m.run_frames(1);
	EXPECT_EQ(g.port_a() & 0xf0, 0x00) << "no joystick directions in mouse mode";
	EXPECT_EQ(g.port_b() & ~0x44, 0x00) << "only bits 2 and 6";
}

TEST(ThomsonMo5, ButtonsReachTheGamePiaControlLines)
{
	sys_machine m("mo5", mo5_setup());
	m.run_frames(1);
	sys_poke(m, 0xa7ce, 0x04);   // CA1 falling edge, data register
	sys_poke(m, 0xa7cf, 0x14);   // CB2 an input, rising edge
	sys_peek(m, 0xa7cc);          // clear the flags
	sys_peek(m, 0xa7cd);
	m.press(ITEM_ID_LALT);        // P1 Action B: CA1 falls
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0xa7ce) & 0xc0, 0x80);
	EXPECT_EQ(sys_peek(m, 0xa7cf) & 0xc0, 0x00);
	m.press(ITEM_ID_A);           // P2 Action A held: CB2 falls, no flag yet
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0xa7cf) & 0x40, 0x00);
	m.release_all();              // released: CB2 rises
	m.run_frames(2);
	EXPECT_EQ(sys_peek(m, 0xa7cf) & 0x40, 0x40);
}

// Each change of P1 Action B reaches CA1 at the timer's next tick: never
// more than 500 us after the input port changed.
TEST(ThomsonMo5, TheGameTimerSamplesTheButtonsEvery500us)
{
	sys_machine m("mo5", mo5_setup());
	m.run_frames(1);
	for (int round = 0; round < 8; round++)
	{
		SCOPED_TRACE(round);
		const bool press = round % 2 == 0;
		sys_poke(m, 0xa7ce, press ? 0x04 : 0x06);   // CA1 falling (rising) edge, data register
		m.press(ITEM_ID_LALT, press);
		int waited = 0;
		while (((input_port_read(m, "game_port_buttons") & 0x04) == 0) != press && waited++ < 5000)
			m.run_for(thom_usec(5));
		ASSERT_LT(waited, 5000);
		sys_peek(m, 0xa7cc);                          // clear the flags
		int after = 0;
		while ((sys_peek(m, 0xa7ce) & 0x80) == 0 && after < 600)
		{
			m.run_for(thom_usec(5));
			after += 5;
		}
		EXPECT_LE(after, 505);
		m.run_frames(7);   // the next change at another phase of the timer
	}
}

TEST(ThomsonMo5, GameSoundIsSixBitsAndNeverMuted)
{
	sys_setup how = mo5_setup();
	how.record = true;
	sys_machine m("mo5", how);
	ASSERT_TRUE(sys_run_to_status(m, STATUS));
	auto level_after = [&](uint8_t value) {
		sys_poke(m, 0xa7cd, value);
		m.run_frames(2);
		const size_t from = m.samples().size();
		m.run_frames(2);
		double sum = 0;
		for (size_t i = from; i < m.samples().size(); i += 2)
			sum += m.samples()[i];
		return sum / double((m.samples().size() - from) / 2);
	};
	EXPECT_EQ(to7_game_mute, 0);
	const double full = level_after(0xff);
	EXPECT_EQ(to7_game_sound, 0x3f);
	const double half = level_after(0x20);
	EXPECT_EQ(to7_game_sound, 0x20);
	const double none = level_after(0x00);
	ASSERT_GT(half, none);
	EXPECT_NEAR((full - none) / (half - none), 252.0 / 128.0, 0.05) << "0xFC against 0x80";
}

/* ----- the video generator's timing ----- */

class ThomsonMo5Video : public ::testing::Test
{
protected:
	sys_machine m{ "mo5", mo5_setup() };
	void SetUp() override
	{
		hide_crosshair(m);
		ASSERT_TRUE(sys_run_to_status(m, STATUS));
	}
	// A line of the last frame's active area, low resolution.
	std::vector<uint32_t> active_line(const sys_picture &p, int line)
	{
		std::vector<uint32_t> out;
		for (int x = 56; x < 376; x++)
			out.push_back(p.at(x, 47 + line) & 0xffffff);
		return out;
	}
	std::vector<uint32_t> expected_line(int line, int mode_from_column, int mode)
	{
		std::vector<uint32_t> out;
		for (int c = 0; c < 40; c++)
		{
			const uint8_t a = uint8_t(line * 40 + c), b = 0x41;
			for (int k = 0; k < 8; k++)
			{
				const bool bit = (a >> (7 - k)) & 1;
				uint16_t index;
				if (c < mode_from_column || mode == 1)
					index = bit ? thom_pal[b >> 4] : thom_pal[b & 15];
				else   // mode 0: the attribute's colours with bit 3 flipped
					index = bit ? thom_pal[((b >> 3) & 15) ^ 8] : thom_pal[((((b >> 4) & 8) | (b & 7)) ^ 8)];
				out.push_back(thom_rgb(index));
			}
		}
		return out;
	}
};

TEST_F(ThomsonMo5Video, ModeChangeTakesEffectAtItsColumn)
{
	run_to_frame_time(m, 3015 + 64 * 10 + 5);
	thom_set_video_mode(m, 0);
	finish_frame(m);
	const sys_picture frame = sys_frame(m);
	EXPECT_EQ(active_line(frame, 9), expected_line(9, 40, 0));
	EXPECT_EQ(active_line(frame, 10), expected_line(10, 5, 0));
	EXPECT_EQ(active_line(frame, 11), expected_line(11, 0, 0));
}

TEST_F(ThomsonMo5Video, ChangesOutsideTheActiveColumnsWaitForTheNextLine)
{
	const unsigned times[] = { 3000, 3015 + 64 * 10 + 45 };
	for (unsigned t : times)
	{
		SCOPED_TRACE(t);
		run_to_frame_time(m, t);
		thom_set_video_mode(m, thom_vmode == 1 ? 0 : 1);
		EXPECT_NE(thom_vmodepage[40], THOM_MODEPAGE_NONE) << "recorded past the line";
	}
	finish_frame(m);
	const sys_picture frame = sys_frame(m);
	// the first change showed from line 0, the second (back to 1) from line 11
	EXPECT_EQ(active_line(frame, 0), expected_line(0, 0, 0));
	EXPECT_EQ(active_line(frame, 10), expected_line(10, 0, 0));
	EXPECT_EQ(active_line(frame, 11), expected_line(11, 0, 1));
}

TEST_F(ThomsonMo5Video, PaletteChangeShowsFromTheNextLine)
{
	run_to_frame_time(m, 3015 + 64 * 10 + 20);
	thom_set_palette(m, 4, 0x00f);
	finish_frame(m);
	const sys_picture frame = sys_frame(m);
	const int x = 56 + 8 * 1 + 7;   // line 10 column 1: a = 0x91, bit 0 set: foreground
	ASSERT_EQ(uint8_t(10 * 40 + 1) & 1, 1);
	EXPECT_EQ(frame.at(x, 47 + 10) & 0xffffff, thom_rgb(3840));
	EXPECT_EQ(frame.at(x, 47 + 11) & 0xffffff, thom_rgb(0x00f));
}

TEST_F(ThomsonMo5Video, PaletteValuesAndDirtyMarks)
{
	m.run_frames(2);
	EXPECT_EQ(thom_vstate_dirty, 0);
	thom_set_palette(m, 3, 0x1000);
	EXPECT_EQ(thom_pal[3], 4096);
	thom_set_palette(m, 3, 0x1fff);
	EXPECT_EQ(thom_pal[3], 0x0fff);
	m.run_frames(2);
	thom_set_palette(m, 3, 0x0fff);
	EXPECT_EQ(thom_vstate_dirty, 0) << "the same value marks nothing";
	EXPECT_EQ(thom_pal_changed, 0);
	// a byte rewritten with its own value marks no line either
	const uint8_t old = thom_vram[0x2000 + 400];
	thom_set_mode_point(m, 0);
	to770_vram_w(nullptr, 400, old);
	EXPECT_EQ(thom_vmem_dirty[10], 0);
	to770_vram_w(nullptr, 400, uint8_t(old ^ 1));
	EXPECT_EQ(thom_vmem_dirty[10], 1);
	// the TO7's handler sets bits 6 and 7 on the colour plane
	to7_vram_w(nullptr, 0x100, 0x12);
	EXPECT_EQ(thom_vram[0x2100], 0xd2);
	thom_set_mode_point(m, 1);
	to7_vram_w(nullptr, 0x100, 0x12);
	EXPECT_EQ(thom_vram[0x100], 0x12);
}

TEST_F(ThomsonMo5Video, BorderChangesColourHalfLines)
{
	struct row
	{
		unsigned x;
		uint16_t color;
	};
	// raster line 100 at x = 0 (both edges of 100), 102 at x = 19 (right
	// of 102, left of 103), 104 at x = 20 (both edges of 105); the border
	// rows above and below the active area take the left colour
	const row rows[] = { { 0, 15 }, { 19, 3840 }, { 20, 4095 } };
	int line = 100;
	for (const row &r : rows)
	{
		run_to_frame_time(m, unsigned(line * 64) + r.x);
		thom_set_palette(m, 2, r.color);
		line += 2;
	}
	finish_frame(m);
	const sys_picture f = sys_frame(m);
	auto left = [&](int l) { return f.at(0, l) & 0xffffff; };
	auto right = [&](int l) { return f.at(431, l) & 0xffffff; };
	const struct
	{
		int line;
		uint16_t left, right;
	} edges[] = { { 99, 240, 240 },   { 100, 15, 15 },     { 101, 15, 15 },     { 102, 15, 3840 },
		          { 103, 3840, 3840 }, { 104, 3840, 3840 }, { 105, 4095, 4095 }, { 260, 4095, 4095 } };
	for (const auto &e : edges)
	{
		EXPECT_EQ(left(e.line), thom_rgb(e.left)) << "left of " << e.line;
		EXPECT_EQ(right(e.line), thom_rgb(e.right)) << "right of " << e.line;
	}
}

TEST_F(ThomsonMo5Video, BorderAndResolutionSettingsResizeTheScreen)
{
	ASSERT_TRUE(sys_set_field(m, "vconfig", 0x03, 2));   // no border
	ASSERT_TRUE(sys_set_field(m, "vconfig", 0x0c, 4));   // high resolution
	m.run_frames(3);
	sys_picture f = sys_frame(m);
	ASSERT_EQ(f.width, 640);
	ASSERT_EQ(f.height, 200);
	for (int x = 0; x < 640; x++)
		ASSERT_EQ(f.at(x, 10) & 0xffffff, monitor_pixel(56 + x / 2, 47 + 10)) << x;
	ASSERT_TRUE(sys_set_field(m, "vconfig", 0x03, 0));
	m.run_frames(3);
	f = sys_frame(m);
	ASSERT_EQ(f.width, 864);
	ASSERT_EQ(f.height, 294);
	EXPECT_EQ(f.at(112 + 2 * 8 * 3 + 1, 47 + 5) & 0xffffff, monitor_pixel(56 + 8 * 3, 47 + 5)) << "redrawn";
	EXPECT_EQ(f.at(0, 0) & 0xffffff, thom_rgb(240));
}

TEST_F(ThomsonMo5Video, FloppyIndicatorShowsWritesFor25Frames)
{
	thom_floppy_active(m, 1);
	EXPECT_EQ(output_read_value("floppy"), 2);
	thom_floppy_active(m, 0);
	EXPECT_EQ(output_read_value("floppy"), 2) << "a read during a write period";
	m.run_frames(24);
	EXPECT_EQ(output_read_value("floppy"), 2);
	m.run_frames(2);
	EXPECT_EQ(output_read_value("floppy"), 0);
}

} // namespace
