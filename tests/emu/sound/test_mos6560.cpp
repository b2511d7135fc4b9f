// MOS 6560/6561: character cells, row ranges and the 16 KB wrap; the
// whole chip's frames as golden PNGs, register effects, clipping under
// random register traffic, sound and saved states.
#include "emu/sound/mos6560.h"

#include "emu/mconfig.h"
#include "emu/sound.h"
#include "emu/video.h"
#include "lib/util/corefile.h"
#include "lib/util/palette.h"
#include "lib/util/png.h"
#include "chiptest.h"
#include "pngpixels.h"
#include "runmachine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <vector>

namespace {

// The cell tests' 16 KB of memory. video_read() indexes it without a mask, so the chip has to wrap
// its addresses before it calls.
uint8_t video[0x4000];
std::vector<int> addresses;
std::unique_ptr<bitmap_t> screen;

int video_read(running_machine *, int address)
{
	// The log shows which pattern rows were fetched and in what order, so a test can also prove
	// that nothing was read.
	addresses.push_back(address);
	return video[address];
}

// Fills in just the fields the two cell-drawing functions need. The chip gets a bare pointer into
// the global screen, which owns the bitmap, and the next start replaces that bitmap.
void vic_start(running_device *device)
{
	mos6560_state *chip = static_cast<mos6560_state *>(device->token);
	chip->charheight = 8;
	chip->chargenaddr = 0x1000;
	chip->dma_read = video_read;
	screen = std::make_unique<bitmap_t>(32, 16, BITMAP_FORMAT_INDEXED16);
	chip->bitmap = screen.get();
}
// A small device whose token is a mos6560_state, so the drawing functions accept it although no
// screen, palette or sound is configured.
void vic_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(mos6560_state); break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(vic_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "6560 cells"); break;
	}
}

MCONFIG_START(mos6560_config)
	MCONFIG_DEVICE_ADD("vic", vic_get_info, 0)
MCONFIG_END

struct mos6560_fixture : chip_test
{
	running_device *vic = nullptr;
	void SetUp() override
	{
		std::memset(video, 0, sizeof(video));
		addresses.clear();
		start(mos6560_config);
		vic = device("vic");
	}
	// Eight pixels of line y from x0 on, the width of one character cell.
	std::vector<int> row(int y, int x0) const
	{
		std::vector<int> pixels;
		for (int x = x0; x < x0 + 8; x++)
			pixels.push_back(*bitmap_addr16(screen.get(), y, x));
		return pixels;
	}
};

TEST_F(mos6560_fixture, NormalAndMulticolourCells)
{
	const uint16_t two[2] = { 10, 11 };
	video[0x1000 + 3 * 8 + 2] = 0x80;
	video[0x1000 + 3 * 8 + 3] = 0x5a;
	mos6560_draw_character(vic, 2, 3, 3, 4, 8, two);
	EXPECT_EQ(addresses, (std::vector<int>{ 0x101a, 0x101b }));
	EXPECT_EQ(row(6, 8), (std::vector<int>{ 11, 10, 10, 10, 10, 10, 10, 10 }));
	EXPECT_EQ(row(7, 8), (std::vector<int>{ 10, 11, 10, 11, 11, 10, 11, 10 }));
	EXPECT_EQ(row(5, 8), std::vector<int>(8, 0));   // row 1 was not drawn

	const uint16_t four[4] = { 20, 21, 22, 23 };
	// 0x1b is 00 01 10 11 in binary: each pair of bits picks one of four colours and covers two
	// pixels.
	video[0x1000 + 5 * 8] = 0x1b;
	mos6560_draw_character_multi(vic, 0, 0, 5, 0, 16, four);
	EXPECT_EQ(row(0, 16), (std::vector<int>{ 20, 20, 21, 21, 22, 22, 23, 23 }));

	// a first row after the last draws nothing
	addresses.clear();
	// The first row is 4 and the last is 3, so the row loop must end before its first fetch.
	mos6560_draw_character(vic, 4, 3, 3, 0, 0, two);
	EXPECT_TRUE(addresses.empty());
}

// Character-generator addresses wrap at 16 KB.
TEST_F(mos6560_fixture, AddressesWrap)
{
	mos6560_state *chip = static_cast<mos6560_state *>(vic->token);
	chip->chargenaddr = 0x3ffe;
	const uint16_t two[2] = { 0, 1 };
	video[0x0001] = 0xff;
	mos6560_draw_character(vic, 0, 3, 0, 0, 0, two);
	EXPECT_EQ(addresses, (std::vector<int>{ 0x3ffe, 0x3fff, 0x0000, 0x0001 }));
	EXPECT_EQ(row(3, 0), std::vector<int>(8, 1));
}

} // namespace

/* ----- the whole chip ----- */

namespace {

uint8_t vram[0x4000];
uint8_t colour_ram[0x4000];
// Counts the fetches made through vic_dma(). A test clears it and then sees whether a register
// access made the chip draw.
int dma_reads = 0;
// What the light pen callbacks report. begin() clears only the button, so a test sets the position
// itself.
int pen_pressed = 0, pen_x = 0, pen_y = 0;

// A fixed 16 KB picture: patterns at 0x0000, the video matrix at 0x1e00
// (register 2 bit 7 clear, register 5 high nibble 7) and at 0x1c00.
void build_image()
{
	for (int a = 0; a < 0x4000; a++)
	{
		// The golden images depend on these formulas: a change here calls for new images.
		vram[a] = uint8_t((a * 37 + (a >> 3) * 11) ^ (a >> 5));
		colour_ram[a] = uint8_t((a * 7 + (a >> 4)) & 15);
	}
	// Runs after the pattern loop because it overwrites part of its output. Both matrices count
	// through the character codes 0-255 twice.
	for (int i = 0; i < 0x200; i++)
		vram[0x1c00 + i] = vram[0x1e00 + i] = uint8_t(i);
}

int vic_dma(running_machine *, int address)
{
	dma_reads++;
	return vram[address & 0x3fff];
}
int vic_colour(running_machine *, int address) { return colour_ram[address & 0x3fff]; }
int pen_button(running_machine *) { return pen_pressed; }
int pen_x_r(running_machine *) { return pen_x; }
int pen_y_r(running_machine *) { return pen_y; }
int paddle0(running_machine *) { return 0x42; }

// The initialiser goes by position. The nullptr is the second paddle, which leaves register 9
// without a routine.
#define VIC_INTERFACE(name, type) \
	const mos6560_interface name = { "screen", type, pen_x_r, pen_y_r, pen_button, paddle0, nullptr, vic_dma, vic_colour };
VIC_INTERFACE(vic_type0, MOS6560_REDUCED)
VIC_INTERFACE(vic_type1, MOS6560_NTSC)
VIC_INTERFACE(vic_type2, MOS6561_PAL)

// Sixteen pens: grey levels and primaries, distinct in a PNG.
void vic_palette(running_machine *machine, const uint8_t *)
{
	static const uint32_t pens[16] = { 0x000000, 0xffffff, 0x882200, 0x66ccdd, 0x994499, 0x55aa44, 0x221188, 0xeeee77,
	                                   0xdd8833, 0xffbb88, 0xff8888, 0xaaffff, 0xffaaff, 0xaaff99, 0x8888ff, 0xffff99 };
	for (uint32_t i = 0; i < 16; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | pens[i]);
}

// Finds the chip by its tag, so each system that uses this update must name it "vic".
uint32_t vic_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return mos6560_screen_update(machine_find_device(screen->machine, "vic"), bitmap, cliprect);
}

#define VIC_SYSTEM(name, intf, width, height) \
	MCONFIG_START(name) \
		MCONFIG_SCREEN_ADD("screen", RASTER) \
		MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
		MCONFIG_SCREEN_SIZE(width, height) \
		MCONFIG_SCREEN_VISIBLE_AREA(0, (width) - 1, 0, (height) - 1) \
		MCONFIG_SCREEN_REFRESH_RATE(50) \
		MCONFIG_PALETTE_LENGTH(16) \
		MCONFIG_PALETTE_INIT(vic_palette) \
		MCONFIG_VIDEO_UPDATE(vic_update) \
		MCONFIG_SOUND_ADD("vic", SOUND_MOS656X, 0) \
		MCONFIG_SOUND_CONFIG(intf) \
	MCONFIG_END
// The screen sizes go with the chip types, except in the last system: it pairs the PAL type with
// 300 lines instead of 312 and exists to be refused at start.
VIC_SYSTEM(vic_type0_config, vic_type0, 184, 261)
VIC_SYSTEM(vic_type1_config, vic_type1, 205, 261)
VIC_SYSTEM(vic_type2_config, vic_type2, 249, 312)
VIC_SYSTEM(vic_small_config, vic_type2, 249, 300)

void frame(running_device *vic)
{
	// The number of lines differs between the types, so it is taken from the chip.
	const int lines = static_cast<mos6560_state *>(vic->token)->total_lines;
	for (int i = 0; i < lines; i++)
		mos6560_raster_advance(vic);
}

// The registers of each frame: a normal screen, then a change of colours
// and position part of the way down.
void program(running_device *vic, int type)
{
	const uint8_t regs[16] = { 0x05, 0x19, 0x16, 0x2e, 0x00, 0x70, 0, 0, 0, 0, 0, 0, 0, 0, 0xa0, 0x1b };
	for (int r = 0; r < 16; r++)
		mos6560_port_w(vic, uint32_t(r), regs[r]);
	if (type == 2)
		mos6560_port_w(vic, 3, 0x2f);   // double height
	for (int i = 0; i < 120; i++)
		mos6560_raster_advance(vic);
	// A write that changes a register first draws the pending lines with the old settings. The 120
	// lines above therefore keep the first colours, and the next 40 get the ones set here.
	mos6560_port_w(vic, 15, 0x63);      // inverted mode, new frame and background
	mos6560_port_w(vic, 0, 0x09);
	for (int i = 0; i < 40; i++)
		mos6560_raster_advance(vic);
	mos6560_port_w(vic, 15, 0x4e);
}

const char *const VIC_FIXTURES = DRUX_SOUND_FIXTURES;

TEST(mos6560_frames, GoldenFramesOfTheThreeTypes)
{
	const machine_config_token *configs[3] = { vic_type0_config, vic_type1_config, vic_type2_config };
	for (int type = 0; type < 3; type++)
	{
		SCOPED_TRACE(type);
		build_image();
		run_machine m(configs[type], { { "video", "none" } }, true, true);
		running_device *vic = machine_find_device(m.machine, "vic");
		frame(vic);
		program(vic, type);
		frame(vic);
		// the frame update shows the chip's bitmap; the snapshot takes it
		m.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 10));
		// The run above lasts a tenth of a second, five frames at 50 Hz, so the screen has been
		// updated by now.
		video_save_active_screen_snapshots(m.machine);
		const std::string shot = m.dir() / "runsys/0000.png";
		const std::string golden = std::string(VIC_FIXTURES) + "/mos6560_type" + std::to_string(type) + ".png";
		// With the variable set, even to an empty value, the new picture replaces the golden one
		// and nothing is compared for this type.
		if (std::getenv("DRUX_UPDATE_GOLDEN") != nullptr)
		{
			std::ifstream in(shot, std::ios::binary);
			std::ofstream out(golden, std::ios::binary);
			out << in.rdbuf();
			continue;
		}
		int shot_width = 0, golden_width = 0;
		const std::vector<uint32_t> got = read_png_pixels(shot, &shot_width);
		const std::vector<uint32_t> want = read_png_pixels(golden, &golden_width);
		ASSERT_FALSE(want.empty()) << "missing golden image " << golden;
		// The width is checked separately because two pictures of different shape can have the
		// same number of pixels.
		EXPECT_EQ(shot_width, golden_width);
		// Must stop the test on a mismatch: the loop below indexes both vectors by the size of
		// one.
		ASSERT_EQ(got.size(), want.size());
		size_t differing = 0;
		for (size_t i = 0; i < got.size(); i++)
			differing += got[i] != want[i];
		EXPECT_EQ(differing, 0u);
	}
}

struct vic_fixture : chip_test
{
	running_device *vic = nullptr;
	mos6560_state *chip = nullptr;
	// Called by each test rather than from SetUp(), so that a test can choose the chip type and
	// set options before the chip starts. vic and chip are null until then.
	void begin(const machine_config_token *config)
	{
		build_image();
		dma_reads = 0;
		pen_pressed = 0;
		start(config, nullptr, true);
		vic = device("vic");
		chip = static_cast<mos6560_state *>(vic->token);
	}
	void lines(int n)
	{
		for (int i = 0; i < n; i++)
			mos6560_raster_advance(vic);
	}
};

TEST_F(vic_fixture, RewritingARegisterDrawsNothing)
{
	begin(vic_type1_config);
	program(vic, 1);
	lines(20);
	const uint8_t r15 = mos6560_port_r(vic, 15);
	// The 20 lines since the last write are still undrawn, so a needless redraw would show up in
	// both dma_reads and lastline.
	const int before = chip->lastline;
	dma_reads = 0;
	mos6560_port_w(vic, 15, r15);
	mos6560_port_w(vic, 2, mos6560_port_r(vic, 2));
	EXPECT_EQ(dma_reads, 0);
	EXPECT_EQ(chip->lastline, before);
	// Flipping one bit makes this a real change, and the chip has to catch up to the current line.
	mos6560_port_w(vic, 15, uint8_t(r15 ^ 0x10));
	EXPECT_GT(dma_reads, 0);
	EXPECT_EQ(chip->lastline, chip->rasterline);
	// Proves that lines were pending; otherwise the zero count above would mean nothing.
	EXPECT_LT(before, chip->rasterline);
}

TEST_F(vic_fixture, RasterRegisterReadsTwiceTheSame)
{
	begin(vic_type1_config);
	program(vic, 1);
	lines(37);
	const uint8_t first = mos6560_port_r(vic, 4);
	// Cleared after the first read, so that only the second one is measured.
	dma_reads = 0;
	EXPECT_EQ(mos6560_port_r(vic, 4), first);
	EXPECT_EQ(dma_reads, 0);
	EXPECT_EQ(first, chip->rasterline / 2);
	EXPECT_EQ(mos6560_port_r(vic, 3) >> 7, chip->rasterline & 1);
}

TEST_F(vic_fixture, ReducedTypeIgnoresThePositionAndModeBits)
{
	begin(vic_type0_config);
	mos6560_port_w(vic, 0, 0x20);
	mos6560_port_w(vic, 1, 0x20);
	mos6560_port_w(vic, 3, 0x2f);
	// Bit 3 is clear, which on the other types selects inverted mode.
	mos6560_port_w(vic, 15, 0x10);
	EXPECT_EQ(chip->xpos, 0);
	EXPECT_EQ(chip->ypos, 0);
	EXPECT_EQ(chip->matrix8x16, 0);
	EXPECT_EQ(chip->charheight, 8);
	EXPECT_EQ(chip->inverted, 0);
	EXPECT_EQ(mos6560_port_r(vic, 0), 0x20);   // the register keeps the value
}

TEST_F(vic_fixture, LightPenOncePerFrameAndPaddles)
{
	begin(vic_type2_config);
	pen_pressed = 1;
	pen_x = 100;
	pen_y = 50;
	// Times are in microseconds and a frame lasts 20,000. This run ends halfway through the second
	// frame, the next one stays inside it, and the third crosses into a new frame, where the pen
	// is read again.
	run->run_for(vic, 30000);
	EXPECT_EQ(mos6560_port_r(vic, 6), (100 + 38 + 20) / 2);
	EXPECT_EQ(mos6560_port_r(vic, 7), (50 + 4) / 2);
	pen_x = 10;
	run->run_for(vic, 5000);   // a quarter frame later: kept
	EXPECT_EQ(mos6560_port_r(vic, 6), (100 + 38 + 20) / 2);
	run->run_for(vic, 20000);
	EXPECT_EQ(mos6560_port_r(vic, 6), (10 + 38 + 20) / 2);
	EXPECT_EQ(mos6560_port_r(vic, 8), 0x42);
	EXPECT_EQ(mos6560_port_r(vic, 9), 0);   // no routine: the register
}

TEST_F(vic_fixture, ToneAndNoiseVoices)
{
	begin(vic_type1_config);
	// Discards the samples made so far, so that the count of 2000 below covers the next run alone.
	run->take(vic);
	// pitch 0x7f and 0xff: the lowest, clock/32 / (8 x 128) = 31 Hz on tone 1
	for (uint8_t pitch : { uint8_t(0xff), uint8_t(0x7f | 0x80) })
	{
		mos6560_port_w(vic, 10, 0);
		mos6560_port_w(vic, 10, pitch);
		// Integer division throughout: 31960 / 1024 = 31, and 48000 / 31 = 1548 samples per
		// period.
		EXPECT_EQ(chip->tone1samples, 48000 / (31960 / (8 * 128)));
	}
	// volume 0: silence whatever plays
	std::vector<int> s = run->run_samples(vic, 2000)[0];
	EXPECT_EQ(std::count(s.begin(), s.end(), 0), 2000);
	mos6560_port_w(vic, 14, 0x0f);
	mos6560_port_w(vic, 11, 0xf0);
	mos6560_port_w(vic, 12, 0xfe);
	mos6560_port_w(vic, 13, 0xfe);
	s = run->run_samples(vic, 4800)[0];
	// three sines and the noise at volume 15: the sum times 60 (it cannot
	// reach the clamp: 509 x 60 is below 32767)
	EXPECT_GT(*std::max_element(s.begin(), s.end()), 15000);
	EXPECT_LT(*std::min_element(s.begin(), s.end()), -15000);
	// A clamped sample would fail here too, since 32767 leaves 7 when divided by 60.
	EXPECT_EQ(std::count_if(s.begin(), s.end(), [](int v) { return v % 60 != 0; }), 0);
	// switching a tone on again starts its period at 0
	mos6560_port_w(vic, 10, 0x00);
	mos6560_port_w(vic, 10, 0x90);
	EXPECT_EQ(chip->tone1pos, 0);
}

// Below the type's divisor there is no sine table: the tones are silent.
TEST_F(vic_fixture, SampleRateBelowTheDivisorIsSilent)
{
	// Has to come before begin(), which starts the chip and fixes its sample rate.
	opts.set("samplerate", "20");
	begin(vic_type1_config);
	EXPECT_EQ(chip->tonesize, 0);
	// Volume and pitch are both set, so the silence can only come from the missing table.
	mos6560_port_w(vic, 14, 0x0f);
	mos6560_port_w(vic, 10, 0xf0);
	const std::vector<int> s = run->run_samples(vic, 40)[0];
	EXPECT_EQ(std::count(s.begin(), s.end(), 0), 40);
}

TEST_F(vic_fixture, ScreenSmallerThanTheTypeIsRefused)
{
	// The machine is built inside the lambda because the fatal error is raised while it starts.
	expect_fatal([] { chip_runner small(vic_small_config, nullptr, true, true); }, "the screen is 249x300");
}

// Random register writes between raster lines: every pixel lands inside
// the bitmap (the sanitizers check), position registers included.
TEST_F(vic_fixture, RandomRegisterTrafficStaysInsideTheBitmap)
{
	begin(vic_type2_config);
	// The fixed seed makes a failure repeatable.
	std::mt19937 rng(6561);
	for (int i = 0; i < 10000; i++)
	{
		mos6560_port_w(vic, rng() % 16, uint8_t(rng()));
		lines(int(rng() % 4));
		if (i % 97 == 0)
			(void)mos6560_port_r(vic, 4);
	}
	frame(vic);
	// 0x7f x 4 = 508 lies far to the right of the 249-pixel bitmap, so the next frame is drawn
	// with its origin outside and must be clipped. The field is set directly, whatever the random
	// writes left behind.
	chip->xpos = 508;   // as register 0 = 0x7f leaves it
	frame(vic);
	SUCCEED();
}

TEST_F(vic_fixture, SavedStateRestoresTheBitmapAndRegisters)
{
	begin(vic_type2_config);
	program(vic, 2);
	frame(vic);
	lines(100);
	temp_dir scratch;
	opts.set("state_directory", scratch.path());
	file_error err;
	ASSERT_EQ(state_save_file(run->tm, "state_directory", "vic.sta", &err), STATERR_NONE);
	const std::vector<uint8_t> regs(chip->reg, chip->reg + 16);
	// Copies from the first pixel to the end of the last row in one range, including any padding
	// between rows.
	const std::vector<uint16_t> pixels(bitmap_addr16(chip->bitmap, 0, 0),
	                                   bitmap_addr16(chip->bitmap, chip->bitmap->height - 1, 0) + chip->bitmap->width);
	const int raster = chip->rasterline, ypos = chip->ypos;
	// Changes the registers and redraws the picture, so the old contents must come back from the
	// file.
	for (int r = 0; r < 16; r++)
		mos6560_port_w(vic, uint32_t(r), 0x55);
	frame(vic);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "vic.sta", FOPEN_READ, &file), FILERR_NONE);
	// EXPECT rather than ASSERT, so that a failed load still reaches the close below.
	EXPECT_EQ(state_read_file(run->tm, file), STATERR_NONE);
	voxa_file_close(file);
	EXPECT_EQ(std::vector<uint8_t>(chip->reg, chip->reg + 16), regs);
	EXPECT_EQ(chip->rasterline, raster);
	EXPECT_EQ(chip->ypos, ypos);
	const std::vector<uint16_t> after(bitmap_addr16(chip->bitmap, 0, 0),
	                                  bitmap_addr16(chip->bitmap, chip->bitmap->height - 1, 0) + chip->bitmap->width);
	// Compared as a plain bool, so a failure does not print pixel values.
	EXPECT_TRUE(after == pixels);
}

} // anonymous namespace
