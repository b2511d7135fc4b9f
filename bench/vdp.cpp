// Frames per processor second of the video display processors, each next to
// a plain loop that copies as many pixels from a table in the same run:
//   - TMS9928A graphics II with 32 16x16 sprites: the whole video update of
//     the 286 x 243 screen bitmap;
//   - V9938 GRAPHIC 7 with 8 magnified 16x16 sprites on each of 128 of its
//     212 lines (4 bands of 8: all 32 sprites): the 262 scanline steps of a
//     frame at the resolution the mode asks for (272 x 240), and at 544 x 480;
//   - the V9938 command engine running LMMM over the GRAPHIC 4 screen, one
//     command after the other: emulated seconds per processor second of the
//     scanline step with nothing drawn, next to copying the dots it moved.
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/render.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/tms9928a.h"
#include "emu/video/v9938.h"
#include "lib/util/bitmap.h"
#include "testmachine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace {

double thread_seconds()
{
	timespec ts;
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
	return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Calls per processor second of each body, in alternating rounds; the best
// round counts.
std::vector<double> per_second(const std::vector<std::function<void()>> &bodies)
{
	std::vector<double> best(bodies.size(), 0.0);
	for (int round = 0; round < 7; round++)
		for (size_t b = 0; b < bodies.size(); b++)
		{
			int calls = 0;
			const double start = thread_seconds();
			double elapsed;
			do
			{
				bodies[b]();
				calls++;
				elapsed = thread_seconds() - start;
			} while (elapsed < 0.05);
			best[b] = std::max(best[b], calls / elapsed);
		}
	return best;
}

// The baseline: pixels copied from a table into a bitmap, row by row.
struct copy_loop
{
	copy_loop(int w, int h) : width(w), height(h), table(size_t(w) * size_t(h)), dest(w, h, BITMAP_FORMAT_INDEXED16)
	{
		for (size_t i = 0; i < table.size(); i++)
			table[i] = uint16_t(i * 7 + (i >> 9));
	}
	void operator()()
	{
		for (int y = 0; y < height; y++)
		{
			const uint16_t *src = &table[size_t(y) * size_t(width)];
			uint16_t *out = bitmap_addr16(&dest, y, 0);
			for (int x = 0; x < width; x++)
				out[x] = src[x];
		}
		table[0]++;
	}
	int width, height;
	std::vector<uint16_t> table;
	bitmap_t dest;
};

void report(const char *what, const char *unit, double rate, double baseline)
{
	std::printf("%-44s %10.0f %s/s   table copy %10.0f %s/s   ratio %.2f\n", what, rate, unit, baseline, unit,
	            baseline / rate);
}

MCONFIG_START(tms_config)
	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(60)
MCONFIG_END

MCONFIG_START(v9938_config)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(544, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 543, 0, 479)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_PALETTE_LENGTH(512)
MCONFIG_END

void start(test_machine &tm)
{
	tm.start_state().start_timers().start_memory().start_scheduler();
	palette_init(tm);
	render_init(tm);
	tm.start_devices();
}

void bench_tms9928a()
{
	test_machine tm(tms_config);
	start(tm);
	const TMS9928A_interface intf = { 3, 16384, 15, 27, nullptr };
	TMS9928A_configure(&intf);
	TMS9928A_palette_init(tm, nullptr);
	TMS9928A_video_start(tm);
	auto reg = [](int r, uint8_t v) {
		TMS9928A_register_w(nullptr, 1, v);
		TMS9928A_register_w(nullptr, 1, uint8_t(0x80 | r));
	};
	auto poke = [](int a, const std::vector<uint8_t> &bytes) {
		TMS9928A_register_w(nullptr, 1, uint8_t(a));
		TMS9928A_register_w(nullptr, 1, uint8_t(0x40 | (a >> 8)));
		for (uint8_t b : bytes)
			TMS9928A_vram_w(nullptr, 0, b);
	};
	const uint8_t regs[8] = { 0x02, 0x62, 0x06, 0xff, 0x03, 0x36, 0x07, 0xf4 };
	for (int r = 0; r < 8; r++)
		reg(r, regs[r]);
	std::vector<uint8_t> bytes(0x4000);
	for (size_t i = 0; i < bytes.size(); i++)
		bytes[i] = uint8_t(i * 37 + (i >> 8));
	poke(0, bytes);
	std::vector<uint8_t> attr;
	for (int n = 0; n < 32; n++)
		attr.insert(attr.end(), { uint8_t(24 * (n / 8) + 6 * (n % 3)), uint8_t(30 * (n % 8)), uint8_t(4 * n), uint8_t(1 + n % 15) });
	poke(0x1b00, attr);
	TMS9928A_enable_sprite_limit(0);

	running_device *screen = tm.device("screen");
	bitmap_t bitmap(286, 243, BITMAP_FORMAT_INDEXED16);
	const rectangle all = { 0, 285, 0, 242 };
	copy_loop baseline(286, 243);
	const std::vector<double> rate = per_second({ [&] { TMS9928A_update(screen, &bitmap, &all); }, std::ref(baseline) });
	report("TMS9928A graphics II, 32 sprites, 286x243", "frames", rate[0], rate[1]);
}

void v9938_reg(int r, uint8_t v)
{
	v9938_0_command_w(nullptr, 1, v);
	v9938_0_command_w(nullptr, 1, uint8_t(0x80 | r));
}

void v9938_poke(uint32_t a, const std::vector<uint8_t> &bytes)
{
	v9938_reg(14, uint8_t(a >> 14));
	v9938_0_command_w(nullptr, 1, uint8_t(a));
	v9938_0_command_w(nullptr, 1, uint8_t(0x40 | ((a >> 8) & 0x3f)));
	for (uint8_t b : bytes)
		v9938_0_vram_w(nullptr, 0, b);
}

void bench_v9938_graphic7()
{
	test_machine tm(v9938_config);
	start(tm);
	v9938_palette_init(tm, nullptr);
	bitmap_t bitmap(544, 480, BITMAP_FORMAT_INDEXED16);
	v9938_init(tm, 0, tm.device("screen"), &bitmap, MODEL_V9938, 0x20000, nullptr);
	v9938_reset(0);
	v9938_reg(0, 0x0e);
	v9938_reg(1, 0x43);   // display on, 16x16 magnified sprites
	v9938_reg(2, 0x1f);
	v9938_reg(9, 0x80);
	v9938_reg(5, 0xf7);
	v9938_reg(11, 0x01);
	v9938_reg(6, 0x1e);
	std::vector<uint8_t> picture(0xd400);
	for (size_t i = 0; i < picture.size(); i++)
		picture[i] = uint8_t(i * 13 + (i >> 8));
	v9938_poke(0, picture);
	v9938_poke(0xf000, std::vector<uint8_t>(256, 0x5a));
	std::vector<uint8_t> attr, colours(512);
	for (int n = 0; n < 32; n++)
	{
		attr.insert(attr.end(), { uint8_t(32 * (n / 8) + 20), uint8_t(30 * (n % 8)), uint8_t(4 * n % 8), 0 });
		for (int l = 0; l < 16; l++)
			colours[size_t(16 * n + l)] = uint8_t(1 + (n + l) % 15);
	}
	v9938_poke(0xfa00, attr);
	v9938_poke(0xf800, colours);
	auto frame = [&] {
		for (int i = 0; i < 262; i++)
			v9938_scanline_interrupt(tm, 0);
	};
	v9938_set_resolution(0, RESOLUTION_AUTO);
	frame();
	frame();
	copy_loop low(272, 240), high(544, 480);
	const std::vector<double> rate = per_second({ frame, std::ref(low) });
	report("V9938 GRAPHIC 7, 8 sprites a line, 272x240", "frames", rate[0], rate[1]);
	v9938_set_resolution(0, RESOLUTION_HIGH);
	frame();
	const std::vector<double> hrate = per_second({ frame, std::ref(high) });
	report("V9938 GRAPHIC 7, 8 sprites a line, 544x480", "frames", hrate[0], hrate[1]);
}

void bench_v9938_lmmm()
{
	test_machine tm(v9938_config);
	start(tm);
	v9938_init(tm, 0, tm.device("screen"), nullptr, MODEL_V9938, 0x20000, nullptr);
	v9938_reset(0);
	v9938_reg(0, 0x06);
	v9938_reg(1, 0x40);
	v9938_reg(9, 0x80);
	v9938_reg(15, 2);
	std::vector<uint8_t> picture(0x8000);
	for (size_t i = 0; i < picture.size(); i++)
		picture[i] = uint8_t(i * 13 + (i >> 8));
	v9938_poke(0, picture);
	long commands = 0;
	auto lmmm = [&] {
		const int values[] = { 0, 0, 0, 256, 256, 212 };   // SX, SY, DX, DY (page 1), NX, NY
		for (int i = 0; i < 6; i++)
		{
			v9938_reg(32 + 2 * i, uint8_t(values[i]));
			v9938_reg(33 + 2 * i, uint8_t(values[i] >> 8));
		}
		v9938_reg(44, 0);
		v9938_reg(45, 0);
		v9938_reg(46, 0x93);   // LMMM with EOR
		commands++;
	};
	// one emulated second: 60 frames of 262 scanlines
	auto second = [&] {
		for (int i = 0; i < 60 * 262; i++)
		{
			v9938_scanline_interrupt(tm, 0);
			if (!(v9938_0_status_r(nullptr, 1) & 1))
				lmmm();
		}
	};
	lmmm();
	second();
	// commands an emulated second, counted over 20 of them
	const long before = commands;
	for (int i = 0; i < 20; i++)
		second();
	const double per_emulated_second = double(commands - before) / 20;
	const double dots_per_second = per_emulated_second * 256 * 212;
	std::vector<uint8_t> from(size_t(dots_per_second) + 1), to(from.size());
	for (size_t i = 0; i < from.size(); i++)
		from[i] = uint8_t(i * 5);
	auto copy = [&] {
		for (size_t i = 0; i < from.size(); i++)
			to[i] = from[i];
		from[0]++;
	};
	const std::vector<double> rate = per_second({ second, copy });
	std::printf("LMMM: %.2f commands of 256x212 dots an emulated second\n", per_emulated_second);
	report("V9938 command engine, LMMM in GRAPHIC 4", "emulated s", rate[0], rate[1]);
}

} // namespace

int main()
{
	bench_tms9928a();
	bench_v9938_graphic7();
	bench_v9938_lmmm();
	return 0;
}
