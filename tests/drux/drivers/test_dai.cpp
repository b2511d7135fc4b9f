// The DAI booted from the stand-in ROM set of dairom.h: the ROM set, the
// start at C000, the discrete port and the ROM pages, the keyboard latch,
// the sensor and VBLANK interrupts through the TMS5501, the display list
// against the test's own walk of it, and the sound.
#include "dairom.h"
#include "systest.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/dai.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

const offs_t STATUS = 0x8000;
const int WIDTH = 1056, HEIGHT = 302;

sys_setup dai_setup(bool record = false)
{
	sys_setup how;
	how.roms = dai_rom_set();
	EXPECT_FALSE(how.roms.empty()) << "pasmo failed on the stand-in ROM";
	how.record = record;
	return how;
}

uint8_t peek(sys_machine &m, offs_t a) { return memory_read_byte_8le(m.program(), a); }
void poke(sys_machine &m, offs_t a, uint8_t v) { memory_write_byte_8le(m.program(), a, v); }

bool run_to_status(sys_machine &m) { return sys_run_to_status(m, STATUS); }

const uint32_t dai_rgb[16] = { 0x000000, 0x00008b, 0xb10095, 0xff0000, 0x752e50, 0x00b238, 0x986200, 0xae7a00,
	                           0x898989, 0xa16fff, 0xffa500, 0xff99ff, 0x9ef4ff, 0xb3ffbb, 0xffff28, 0xffffff };

// The test's own walk of a display list in RAM, pixel by pixel: palette
// indices of the visible rows, the colour registers carried in regs.
std::vector<int> walk_list(const std::vector<uint8_t> &ram, uint16_t regs[4])
{
	static const int pairs_of[4] = { 11, 22, 44, 66 };
	static const int graphics_length[4] = { 24, 46, 90, 134 }, characters_length[4] = { 26, 48, 90, 134 };
	const std::vector<uint8_t> chars = dai_char_rom();
	auto mem = [&](int a) { return a >= 0 && a < int(ram.size()) ? ram[size_t(a)] : uint8_t(0); };
	std::vector<int> pixels(size_t(WIDTH) * HEIGHT, -1);
	int p = 0xbfff, y = 0;
	while (y < HEIGHT)
	{
		const uint8_t mode = mem(p), colour = mem(p - 1);
		const int rows = (mode & 15) + 1, q = (mode >> 4) & 3, d = mode >> 6;
		if (colour & 0x80)
			regs[(colour >> 4) & 3] = colour & 15;
		const bool per_pair = (colour & 0x40) != 0;
		const int dot = WIDTH / (pairs_of[q] * 8);
		for (int r = 0; r < rows; r++)
			for (int x = 0; x < WIDTH && y + r < HEIGHT; x++)
			{
				const int pair = per_pair ? x / (8 * dot) : 0, k = (x / dot) % 8;
				const uint8_t first = mem(p - 2 - 2 * pair), second = mem(p - (d == 1 ? 5 : 3) - 2 * pair);
				int index = 0;
				if (d == 0)
					index = regs[(((first >> (7 - k)) & 1) << 1) | ((second >> (7 - k)) & 1)];
				else if (d == 2)
					index = ((first >> (7 - k)) & 1) ? second >> 4 : second & 15;
				else
				{
					const int bit = (chars[size_t(first) * 16 + size_t(r)] >> k) & 1;
					index = d == 1 ? regs[(((second >> k) & 1) << 1) | bit] : bit ? second >> 4 : second & 15;
				}
				pixels[size_t(y + r) * WIDTH + size_t(x)] = index;
			}
		if (!per_pair)
			p -= q < 2 ? 6 : 4;
		else
			p -= (d & 1) ? characters_length[q] : graphics_length[q];
		y += rows;
	}
	return pixels;
}

sys_picture as_picture(const std::vector<int> &indices)
{
	return sys_computed_picture(WIDTH, HEIGHT, [&](int x, int y) { return dai_rgb[indices[size_t(y) * WIDTH + size_t(x)] & 15]; });
}

// The palette index of a frame's pixel.
int index_at(const sys_picture &frame, int x, int y)
{
	for (int i = 0; i < 16; i++)
		if ((frame.at(x, y) & 0xffffff) == dai_rgb[i])
			return i;
	return -1;
}

// A list put at BFFF downward, then bands of 16 rows that load no register
// to the bottom; two frames drawn from it.
sys_picture show_list(sys_machine &m, std::vector<uint8_t> list)
{
	for (int i = 0; i < 19; i++)
	{
		const std::vector<uint8_t> tail = dai_entry(0x8f, 0x00, { 0x00, 0x00 }, 6);
		list.insert(list.end(), tail.begin(), tail.end());
	}
	for (size_t i = 0; i < list.size(); i++)
		poke(m, offs_t(0xbfff - i), list[i]);
	m.run_frames(2);
	return sys_frame(m);
}

TEST(Dai, RecordAndRomSet)
{
	const game_driver *driver = driver_find_by_name("dai");
	ASSERT_NE(driver, nullptr);
	EXPECT_STREQ(driver->description, "DAI Personal Computer");
	EXPECT_STREQ(driver->year, "1978");
	EXPECT_STREQ(driver->manufacturer, "Data Applications International");
	EXPECT_EQ(driver->flags, 0u) << "no save states";
	const std::vector<sys_rom_file> files = sys_rom_set(driver);
	// clang-format off
	const struct { const char *region, *name; uint32_t length; } want[] = {
		{ "maincpu", "dai.bin", 0x2000 }, { "maincpu", "dai00.bin", 0x1000 }, { "maincpu", "dai01.bin", 0x1000 },
		{ "maincpu", "dai02.bin", 0x1000 }, { "maincpu", "dai03.bin", 0x1000 }, { "gfx1", "nch.bin", 0x1000 },
	};
	// clang-format on
	ASSERT_EQ(files.size(), 6u);
	for (size_t i = 0; i < 6; i++)
	{
		EXPECT_EQ(files[i].region, want[i].region);
		EXPECT_EQ(files[i].name, want[i].name);
		EXPECT_EQ(files[i].length, want[i].length);
	}
}

// The stand-in's run: the start at C000, the discrete port, the keyboard
// latch, the ROM pages and one interrupt each from the sensor and timer 2.
TEST(Dai, RomRunsFromC000AndSeesItsPorts)
{
	sys_machine m("dai", dai_setup());
	m.press(ITEM_ID_0);   // IN0 bit 0
	m.press(ITEM_ID_W);   // IN7 bit 4
	m.press(ITEM_ID_A);   // IN1 bit 2
	m.press(ITEM_ID_B);   // IN2 bit 2
	m.run_cycles(40);
	const uint32_t pc = uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + I8085_PC));
	EXPECT_GE(pc, 0xc000u);
	EXPECT_LT(pc, 0xc100u);
	ASSERT_TRUE(run_to_status(m)) << "the stand-in never finished";
	EXPECT_EQ(peek(m, 0x8010) & 0xbb, 0x08) << "FD00: bit 3 set, no tape, no buttons";
	EXPECT_EQ(peek(m, 0x8011), 0xff);
	EXPECT_EQ(peek(m, 0x8012), 0x11) << "mask 81h: IN0 OR IN7";
	EXPECT_EQ(peek(m, 0x8013), 0x00) << "mask 0";
	EXPECT_EQ(peek(m, 0x8014), 0x04) << "the second write replaced the first";
	EXPECT_EQ(peek(m, 0x8015), 0x30);
	EXPECT_EQ(peek(m, 0x8016), 0x33) << "0C0h to FD06 pages dai03.bin in";
	EXPECT_EQ(peek(m, 0x8020), 1) << "sensor interrupts";
	EXPECT_EQ(peek(m, 0x8021), 1) << "timer 2 interrupts";
	EXPECT_EQ(dai_keyboard_scan_mask, 0x02);
}

// A reset, not only the power-on, starts the CPU in the ROM at C000 (0000
// is RAM).
TEST(Dai, SoftResetStartsAtC000Too)
{
	sys_machine m("dai", dai_setup());
	ASSERT_TRUE(run_to_status(m)) << "the stand-in never finished";
	poke(m, STATUS, 0xff);
	poke(m, STATUS + 1, 0xff);
	machine_schedule_soft_reset(m);
	m.run_cycles(200);
	const uint32_t pc = uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + I8085_PC));
	EXPECT_GE(pc, 0xc000u);
	EXPECT_LT(pc, 0xc100u);
	EXPECT_TRUE(run_to_status(m)) << "the stand-in did not run again after the reset";
}

TEST(Dai, DiscretePortPagesAndTape)
{
	sys_machine m("dai", dai_setup());
	running_device *cassette = machine_find_device(m, "cassette");
	ASSERT_NE(cassette, nullptr);
	std::set<int> seen;
	for (int i = 0; i < 64; i++)
	{
		const uint8_t v = peek(m, 0xfd00);
		EXPECT_EQ(v & 0xbb, 0x08);
		seen.insert(v & 0x40);
	}
	EXPECT_EQ(seen.size(), 2u) << "bit 6 is random";
	for (offs_t a : { 0xfd01, 0xfd05, 0xfd0f, 0xfd21, 0xfdff })
		EXPECT_EQ(peek(m, a), 0xff) << std::hex << a;
	EXPECT_EQ(peek(m, 0xfd30) & 0xbb, 0x08) << "the port repeats every 16 bytes";
	// the paddle buttons (player 1 and 2 button 1: left Control and A by default)
	const struct { input_item_id key; uint8_t bit; } buttons[] = { { ITEM_ID_LCONTROL, 0x10 }, { ITEM_ID_A, 0x20 } };
	for (const auto &b : buttons)
	{
		m.press(b.key);
		m.run_frames(1);
		EXPECT_EQ(peek(m, 0xfd00) & 0xbb, 0x08 | b.bit) << int(b.bit);
		m.press(b.key, false);
		m.run_frames(1);
	}
	EXPECT_EQ(peek(m, 0xfb00), 0xff);
	m.clear_log();
	poke(m, 0xfb12, 0x34);
	EXPECT_NE(m.log().find("Writing to AMD9511 math chip, 0012, 34\n"), std::string::npos) << m.log();

	// recording, so the level written shows at the input
	cassette_change_state(cassette, CASSETTE_RECORD, CASSETTE_MASK_UISTATE);
	// clang-format off
	const struct { offs_t at; uint8_t data; uint8_t page; bool motor; double level; } cases[] = {
		{ 0xfd06, 0xc0, 0x33, true, 1.0 }, { 0xfd06, 0x51, 0x31, false, -1.0 }, { 0xfd26, 0x80, 0x32, true, 1.0 },
		{ 0xfd06, 0x3f, 0x30, false, -1.0 },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.data));
		poke(m, c.at, c.data);
		EXPECT_EQ(peek(m, 0xe000), c.page);
		EXPECT_EQ(peek(m, 0xefff), c.page);
		EXPECT_EQ((cassette_get_state(cassette) & CASSETTE_MASK_MOTOR) == CASSETTE_MOTOR_ENABLED, c.motor);
		EXPECT_NEAR(cassette_input(cassette), c.level, 0.001);
		EXPECT_EQ((peek(m, 0xfd00) & 0x80) != 0, c.level > 0) << "bit 7: the tape above 0.01";
	}
	// the volumes
	poke(m, 0xfd04, 0x9c);
	poke(m, 0xfd05, 0x7e);
	EXPECT_EQ(dai_osc_volume[0], 0x0c);
	EXPECT_EQ(dai_osc_volume[1], 0x09);
	EXPECT_EQ(dai_osc_volume[2], 0x0e);
	EXPECT_EQ(dai_noise_volume, 0x07);
	// ROM and unmapped writes change nothing
	const uint8_t rom = peek(m, 0xc010);
	poke(m, 0xc010, uint8_t(~rom));
	poke(m, 0xe010, 0x00);
	EXPECT_EQ(peek(m, 0xc010), rom);
	EXPECT_EQ(peek(m, 0xe010), 0x30);
}

// Each write anywhere in F000-F7FF is one sensor request: with status-only
// delivery, register 2 gives its vector once.
TEST(Dai, StackWriteIsOneSensorRequest)
{
	sys_machine m("dai", dai_setup());
	ASSERT_TRUE(run_to_status(m));
	poke(m, 0xff04, 0x00);   // no acknowledge: the request shows in status bit 5
	poke(m, 0xff08, 0x04);
	for (offs_t a : { 0xf000, 0xf7ff, 0xf400 })
	{
		SCOPED_TRACE(a);
		peek(m, 0xff02);
		poke(m, a, 0x00);
		EXPECT_EQ(peek(m, 0xff03) & 0x20, 0x20);
		EXPECT_EQ(peek(m, 0xff02), 0xd7);
		poke(m, 0xff09, 0);   // a step with timer 0 masked: nothing else is pending
		EXPECT_EQ(peek(m, 0xff03) & 0x20, 0x00);
	}
	peek(m, 0xff02);
	poke(m, 0xf800, 0x00);   // RAM, not the sensor
	EXPECT_EQ(peek(m, 0xff03) & 0x20, 0x00);
}

// The screen's VBLANK reaches the TMS5501's bit-7 input at 100 Hz.
TEST(Dai, VblankOnTheBitSevenInput)
{
	sys_machine m("dai", dai_setup());
	ASSERT_TRUE(run_to_status(m));
	poke(m, 0xff04, 0x04);   // bit-7 input, no acknowledge
	poke(m, 0xff08, 0x80);
	peek(m, 0xff02);
	EXPECT_EQ(peek(m, 0xff03) & 0x20, 0x00);
	m.run_frames(3);
	EXPECT_EQ(peek(m, 0xff03) & 0x20, 0x20);
	EXPECT_EQ(peek(m, 0xff02), 0xff);
}

/* ----- the display list ----- */

TEST(Dai, FrameIsTheWalkOfTheRomsList)
{
	sys_machine m("dai", dai_setup());
	ASSERT_TRUE(run_to_status(m));
	const sys_picture frame = sys_frame(m);
	ASSERT_EQ(frame.width, WIDTH);
	ASSERT_EQ(frame.height, HEIGHT);
	// the list loads all four registers: the second walk starts where a frame ends
	uint16_t regs[4] = { 0, 0, 0, 0 };
	const std::vector<uint8_t> ram = sys_main_ram(m);
	walk_list(ram, regs);
	EXPECT_EQ(sys_picture_difference(frame, as_picture(walk_list(ram, regs))), "");
	// the band above the load of register 2 shows it from the frame before
	EXPECT_EQ(regs[2], 9);
}

// Where the next entry starts, by kind: a marker entry there draws the row
// below the band in colour 11.
TEST(Dai, EntryLengthByKind)
{
	// clang-format off
	const struct { uint8_t mode, colour; size_t length; } kinds[] = {
		{ 0x00, 0xc5, 24 }, { 0x10, 0x40, 46 }, { 0x20, 0x40, 90 }, { 0x30, 0x40, 134 },   // graphics, a pair each
		{ 0x80, 0x40, 24 }, { 0xb0, 0x40, 134 },
		{ 0x40, 0x40, 26 }, { 0x50, 0x40, 48 }, { 0x60, 0x40, 90 }, { 0x70, 0x40, 134 },   // characters
		{ 0xc0, 0x40, 26 }, { 0xd0, 0x40, 48 },
		{ 0x00, 0x00, 6 }, { 0x50, 0x85, 6 }, { 0xa0, 0x00, 4 }, { 0xf0, 0x00, 4 },        // unit colour
	};
	// clang-format on
	sys_machine m("dai", dai_setup());
	ASSERT_TRUE(run_to_status(m));
	for (const auto &k : kinds)
	{
		SCOPED_TRACE(testing::Message() << std::hex << int(k.mode) << "/" << int(k.colour));
		std::vector<uint8_t> list = dai_entry(k.mode, k.colour, {}, k.length);
		const std::vector<uint8_t> marker = dai_entry(0x80, 0x00, { 0x00, 0x0b }, 6);
		list.insert(list.end(), marker.begin(), marker.end());
		const sys_picture frame = show_list(m, list);
		ASSERT_EQ(frame.width, WIDTH);
		EXPECT_EQ(index_at(frame, 0, 1), 11);
		EXPECT_EQ(index_at(frame, WIDTH - 1, 1), 11);
	}
}

TEST(Dai, PairsDotsAndCharacterRows)
{
	sys_machine m("dai", dai_setup());
	ASSERT_TRUE(run_to_status(m));
	std::vector<uint8_t> list;
	auto add = [&](const std::vector<uint8_t> &e) { list.insert(list.end(), e.begin(), e.end()); };
	for (int r = 0; r < 4; r++)   // rows 0-3: registers 0-3 = 2, 4, 6, 8
		add(dai_entry(0x20, uint8_t(0x80 | r << 4 | (2 + 2 * r)), {}, 4));
	std::vector<uint8_t> graphics(22, 0);
	graphics[0] = 0x80;
	graphics[1] = 0x1e;
	add(dai_entry(0x80, 0x40, graphics, 24));                        // row 4: sixteen-colour graphics
	add(dai_entry(0xc7, 0x40, { 0x41, 0xf0 }, 26));                  // rows 5-12: code 41h, R = 7
	add(dai_entry(0x40, 0x40, { 0x42, 0x00, 0x00, 0xa5 }, 26));      // row 13: attribute at p - 5
	const sys_picture frame = show_list(m, list);
	ASSERT_EQ(frame.width, WIDTH);
	for (int x = 0; x < 96; x++)
		EXPECT_EQ(index_at(frame, x, 4), x < 12 ? 1 : 14) << x;
	const std::vector<uint8_t> chars = dai_char_rom();
	for (int r = 0; r < 8; r++)
		for (int k = 0; k < 8; k++)
			EXPECT_EQ(index_at(frame, k * 12, 5 + r), ((chars[0x410 + r] >> k) & 1) ? 15 : 0) << r << " " << k;
	const uint8_t pattern = chars[0x420], attribute = 0xa5;
	for (int k = 0; k < 8; k++)
		EXPECT_EQ(index_at(frame, k * 12, 13), 2 + 2 * ((((attribute >> k) & 1) << 1) | ((pattern >> k) & 1))) << k;
}

// A register loaded by a band changes it and the bands below, and in the
// next frame the bands above it.
TEST(Dai, ColourRegistersCarryAcrossBandsAndFrames)
{
	sys_machine m("dai", dai_setup());
	ASSERT_TRUE(run_to_status(m));
	const std::vector<uint8_t> reg2 = { 0xff, 0x00 };   // every dot register 2
	std::vector<uint8_t> list;
	auto add = [&](const std::vector<uint8_t> &e) { list.insert(list.end(), e.begin(), e.end()); };
	add(dai_entry(0x00, 0x00, reg2, 6));   // row 0
	add(dai_entry(0x00, 0xa7, reg2, 6));   // row 1: register 2 = 7
	add(dai_entry(0x00, 0x00, reg2, 6));   // row 2
	sys_picture frame = show_list(m, list);
	EXPECT_EQ(index_at(frame, 500, 0), 7);
	EXPECT_EQ(index_at(frame, 500, 1), 7);
	EXPECT_EQ(index_at(frame, 500, 2), 7);
	poke(m, 0xbfff - 7, 0xac);   // register 2 = 12 from the next frame
	m.run_frames(1);
	frame = sys_frame(m);
	EXPECT_EQ(index_at(frame, 500, 0), 7) << "above the load: the frame before's value";
	EXPECT_EQ(index_at(frame, 500, 1), 12);
	EXPECT_EQ(index_at(frame, 500, 2), 12);
	m.run_frames(1);
	EXPECT_EQ(index_at(sys_frame(m), 500, 0), 12);
}

// Bands of one row give 302 bands, of sixteen rows 19: the entry after the
// last one is never read (its register load does not happen).
TEST(Dai, BandCountFillsTheFrame)
{
	const struct { uint8_t repeat; int bands; } cases[] = { { 0, 302 }, { 15, 19 } };
	sys_machine m("dai", dai_setup());
	ASSERT_TRUE(run_to_status(m));
	for (const auto &c : cases)
	{
		SCOPED_TRACE(int(c.repeat));
		std::vector<uint8_t> list;
		for (int i = 0; i <= c.bands; i++)
		{
			uint8_t colour = 0x00;
			if (i == c.bands - 1)
				colour = 0x95;   // register 1 = 5: the last band read
			if (i == c.bands)
				colour = 0x99;   // register 1 = 9: never read
			const std::vector<uint8_t> e = dai_entry(uint8_t(0x80 | c.repeat), colour, { 0x00, uint8_t(i % 16) }, 6);
			list.insert(list.end(), e.begin(), e.end());
		}
		const sys_picture frame = show_list(m, list);
		ASSERT_EQ(frame.height, HEIGHT);
		EXPECT_EQ(dai_four_colour_palette[1], 5);
		for (int y = 0; y < HEIGHT; y++)
			ASSERT_EQ(index_at(frame, 700, y), (y / (c.repeat + 1)) % 16) << y;
	}
}

/* ----- sound ----- */

TEST(Dai, SoundMixesSquaresAndNoise)
{
	// clang-format off
	const struct { uint8_t osc[3], noise; int inputs[3]; std::set<int> values; } cases[] = {
		{ { 0, 0, 0 }, 0, { 1, 1, 1 }, { 0 } },
		{ { 15, 0, 0 }, 0, { 1, 0, 0 }, { 7500 } },
		{ { 15, 0, 0 }, 0, { 0, 1, 1 }, { -7500 } },
		{ { 4, 9, 1 }, 0, { 1, 0, 1 }, { 2000 - 4500 + 500 } },
		{ { 0, 0, 0 }, 7, { 0, 0, 0 }, { 0 } },
		{ { 0, 0, 0 }, 8, { 0, 0, 0 }, { -500, 500 } },
		{ { 15, 15, 15 }, 15, { 1, 1, 1 }, { 22500 - 4000, 22500 + 4000 } },
	};
	// clang-format on
	sys_machine m("dai", dai_setup());
	running_device *sound = machine_find_device(m, "custom");
	ASSERT_NE(sound, nullptr);
	for (const auto &c : cases)
	{
		std::memcpy(dai_osc_volume, c.osc, 3);
		dai_noise_volume = c.noise;
		for (int n = 0; n < 3; n++)
			dai_set_input(m, n, c.inputs[n]);
		stream_sample_t left[256], right[256];
		stream_sample_t *outputs[2] = { left, right };
		dai_sound_update(sound, nullptr, nullptr, outputs, 256);
		std::set<int> got;
		for (int i = 0; i < 256; i++)
		{
			got.insert(left[i]);
			EXPECT_EQ(right[i], 0);
		}
		EXPECT_EQ(got, c.values) << "volumes " << int(c.osc[0]) << " " << int(c.osc[1]) << " " << int(c.osc[2])
		                         << " noise " << int(c.noise);
	}
}

// Each 8253 counter in mode 3 sounds at 2 MHz / count on the left speaker.
TEST(Dai, TimerSquaresAtTheProgrammedRate)
{
	const struct { int counter, count; uint8_t fd04, fd05; } cases[] = {
		{ 0, 1600, 0x0f, 0x00 }, { 1, 1250, 0xf0, 0x00 }, { 2, 3000, 0x00, 0x0f },
	};
	sys_machine m("dai", dai_setup(true));
	ASSERT_TRUE(run_to_status(m));
	const int rate = m.sample_rate();
	ASSERT_GT(rate, 0);
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.counter);
		poke(m, 0xfd04, c.fd04);
		poke(m, 0xfd05, c.fd05);
		poke(m, 0xfc03, uint8_t(c.counter << 6 | 0x36));
		poke(m, offs_t(0xfc00 + c.counter), uint8_t(c.count));
		poke(m, offs_t(0xfc00 + c.counter), uint8_t(c.count >> 8));
		m.run_frames(2);
		const size_t from = m.samples().size();
		m.run_frames(25);
		const std::vector<int16_t> left = sys_channel(m.samples(), 0);
		const double want = 2000000.0 / c.count;
		EXPECT_NEAR(sys_tone_frequency(left, rate, from / 2), want, want / 100);
		EXPECT_GT(sys_tone_level(left, from / 2), 1000.0);
		const std::vector<int16_t> right = sys_channel(m.samples(), 1);
		EXPECT_LT(sys_tone_level(right, from / 2), 10.0) << "the right speaker is silent";
	}
}

// The ROM's tone through sysrun's -wav.
TEST(Dai, RomToneThroughSysrun)
{
	temp_dir dir;
	for (const auto &rom : dai_rom_set())
		ASSERT_TRUE(dir.write("dai/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "dai -rompath . -status 8000 -wav tone.wav"));
	uint32_t rate = 0;
	const std::vector<int16_t> samples = sys_wav_first_channel(dir.read("tone.wav"), &rate);
	ASSERT_GT(rate, 0u);
	const double want = 2000000.0 / DAI_TONE_COUNT;
	// the tone starts after the set-up: the last third of the run
	EXPECT_NEAR(sys_tone_frequency(samples, int(rate), samples.size() * 2 / 3), want, want / 100);
}

} // namespace

/* ----- the tape ----- */

// A WAV tape of the test's own plays into FD00 bit 7; files that are no
// WAV, or whose chunks are cut short or out of order, are refused.
TEST(Dai, TapeImages)
{
	const std::vector<int16_t> square = [] {
		std::vector<int16_t> s;
		for (int i = 0; i < 44100; i++)
			s.push_back((i / 50) % 2 ? 20000 : -20000);
		return s;
	}();
	const std::string good = sys_wav_file(square, 44100);
	{
		sys_setup how = dai_setup();
		how.media.push_back({ "cass", "tape.wav", good });
		sys_machine m("dai", how);
		poke(m, 0xfd06, 0x00);   // motor on
		std::set<int> seen;
		for (int i = 0; i < 40; i++)
		{
			m.run_cycles(500);
			seen.insert(peek(m, 0xfd00) & 0x80);
		}
		EXPECT_EQ(seen.size(), 2u) << "bit 7 follows the tape";
	}
	std::string no_wave = good, short_format = good.substr(0, 30), data_first = good;
	no_wave[8] = 'X';
	std::memcpy(&data_first[12], "data", 4);
	// clang-format off
	const struct { const char *file; std::string bytes; } bad[] = {
		{ "noise.wav", std::string("\x13\x57\x9b\xdf\x02\x46\x8a\xce\x11\x22\x33\x44", 12) },
		{ "nowave.wav", no_wave }, { "short.wav", short_format }, { "order.wav", data_first },
	};
	// clang-format on
	temp_dir dir;
	for (const auto &rom : dai_rom_set())
		ASSERT_TRUE(dir.write("dai/" + rom.first, std::string(rom.second.begin(), rom.second.end())));
	for (const auto &c : bad)
	{
		SCOPED_TRACE(c.file);
		ASSERT_TRUE(dir.write(c.file, c.bytes));
		int status = 0;
		const std::string out = sys_drux(
			dir.path(), std::string("dai -rompath . -cass ") + c.file + " -video none -nosound -nothrottle -seconds_to_run 1",
			&status);
		EXPECT_NE(status, 0) << out;
		EXPECT_NE(out.find(std::string("load (") + c.file + ") failed: not a WAV tape"), std::string::npos) << out;
	}
}
