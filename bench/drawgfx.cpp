// Pixels per second of 8x8 character blits into a 16-bit bitmap (opaque,
// and with a transparent pen over a character that needs the per-pixel
// test, and the opaque one through a pen table of other values) and of a
// full 512x512 tilemap draw, each against memcpy of the same
// pixels in the same run: row by row at the same places, and as one block.
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/render.h"
#include "emu/video.h"
#include "testmachine.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/state.h"
#include "emu/tilemap.h"
#include "lib/util/bitmap.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

namespace {

// A 512x512 16-bit indexed screen and 256 colours.
// clang-format off
const machine_config_token bench_config[] = {
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(512, 512)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 511)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_PALETTE_LENGTH(256)
	TOKEN_UINT32(MACHINE_TOKEN_END)
};
// clang-format on
const game_driver bench_driver = { "bench/drawgfx", "0", "bench", "Benchmark", "2024", "Bench",
                                   bench_config, nullptr, nullptr, nullptr, nullptr, 0 };

const int W = 512, H = 512;
const int TILES = (W / 8) * (H / 8);

// Seconds of this thread's processor time: the machine is shared, and
// time spent waiting for a processor is not the code's.
double thread_seconds()
{
	timespec ts;
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
	return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Pixels per second of each body, measured in alternating rounds so that
// every one sees the same conditions; the best round counts.
std::vector<double> pixels_per_second(uint64_t pixels_per_pass, const std::vector<std::function<void()>> &bodies)
{
	std::vector<double> best(bodies.size(), 0.0);
	for (int round = 0; round < 9; round++)
		for (size_t b = 0; b < bodies.size(); b++)
		{
			int passes = 0;
			const double start = thread_seconds();
			double elapsed;
			do
			{
				bodies[b]();
				passes++;
				elapsed = thread_seconds() - start;
			} while (elapsed < 0.02);
			best[b] = std::max(best[b], double(pixels_per_pass) * passes / elapsed);
		}
	return best;
}

void tile_info(running_machine *machine, tile_data *tileinfo, uint32_t index, void *)
{
	tile_info_set(machine, tileinfo, 0, index, 0, 0);
}

void report(const char *what, double rate, double rows, double block)
{
	std::printf("%-28s %8.1f Mpixel/s   memcpy by rows %8.1f (x%.2f)   memcpy as one block %8.1f (x%.2f)\n", what,
	            rate / 1e6, rows / 1e6, rows / rate, block / 1e6, block / rate);
}

} // namespace

int main()
{
	test_machine tm(&bench_driver);
	running_machine *machine = tm;
	tm.start_state().start_timers().start_memory().start_scheduler();
	palette_init(machine);
	render_init(machine);
	tm.start_devices();

	// 256 characters of 4 planes (16 pens, so pen usage is kept), every pen
	// appearing in each, decoded before timing
	gfx_layout gl{};
	gl.width = 8;
	gl.height = 8;
	gl.total = 256;
	gl.planes = 4;
	for (int p = 0; p < 4; p++)
		gl.planeoffset[p] = uint32_t(p * 64);
	for (int i = 0; i < 8; i++)
	{
		gl.xoffset[i] = uint32_t(i);
		gl.yoffset[i] = uint32_t(i * 8);
	}
	gl.charincrement = 256;
	std::vector<uint8_t> source(256 * 32);
	for (size_t i = 0; i < source.size(); i++)
		source[i] = uint8_t(i * 37 + (i >> 5) * 11);
	gfx_element *gfx = gfx_element_alloc(machine, &gl, source.data(), 16, 0);
	for (uint32_t c = 0; c < gfx->char_count; c++)
		gfx_element_decode(gfx, c);
	machine->gfx[0] = gfx;

	bitmap_t dest(W, H, BITMAP_FORMAT_INDEXED16);
	std::vector<uint16_t> tilepixels(64);
	for (int i = 0; i < 64; i++)
		tilepixels[size_t(i)] = uint16_t(i);
	std::vector<uint16_t> block(size_t(W) * H);
	const uint64_t pixels = uint64_t(W) * H;

	tilemap_t *tmap = tilemap_create(machine, tile_info, tilemap_scan_rows, 8, 8, W / 8, H / 8);
	tilemap_t *clear = tilemap_create(machine, tile_info, tilemap_scan_rows, 8, 8, W / 8, H / 8);
	tilemap_set_transparent_pen(clear, 0);

	std::vector<uint32_t> lookup(machine->pens, machine->pens + 258);
	for (uint32_t &pen : lookup)
		pen ^= 0x5555;
	auto tile_x = [](int t) { return (t % (W / 8)) * 8; };
	auto tile_y = [](int t) { return (t / (W / 8)) * 8; };
	const std::vector<double> rate = pixels_per_second(pixels, {
		// the baselines: the same pixels as 8 row copies per tile, and as one block
		[&] {
			for (int t = 0; t < TILES; t++)
				for (int r = 0; r < 8; r++)
					std::memcpy(bitmap_addr16(&dest, tile_y(t) + r, tile_x(t)), &tilepixels[size_t(r) * 8], 16);
		},
		[&] {
			std::memcpy(dest.base, block.data(), block.size() * sizeof(uint16_t));
			block[0]++;
		},
		[&] {
			for (int t = 0; t < TILES; t++)
				gfx_draw_opaque(&dest, nullptr, gfx, uint32_t(t & 255), uint32_t((t >> 8) & 15), 0, 0, tile_x(t), tile_y(t));
		},
		[&] {
			for (int t = 0; t < TILES; t++)
				gfx_draw_transparent_pen(&dest, nullptr, gfx, uint32_t(t & 255), uint32_t((t >> 8) & 15), 0, 0, tile_x(t),
				                         tile_y(t), 0);
		},
		// the same through a pen table of other values (direct-colour pens)
		[&] {
			uint32_t *own = machine->pens;
			machine->pens = lookup.data();
			for (int t = 0; t < TILES; t++)
				gfx_draw_opaque(&dest, nullptr, gfx, uint32_t(t & 255), uint32_t((t >> 8) & 15), 0, 0, tile_x(t), tile_y(t));
			machine->pens = own;
		},
		[&] { tilemap_draw_primask(&dest, nullptr, tmap, 0, 0, 0xff); },
		[&] { tilemap_draw_primask(&dest, nullptr, clear, 0, 0, 0xff); },
		[&] {
			tilemap_mark_all_tiles_dirty(tmap);
			tilemap_draw_primask(&dest, nullptr, tmap, 0, 0, 0xff);
		},
	});
	const double rows = rate[0], whole = rate[1], opaque = rate[2];

	std::printf("16-bit destination, %dx%d pixels per pass\n", W, H);
	report("8x8 opaque blit", opaque, rows, whole);
	report("8x8 transparent-pen blit", rate[3], rows, whole);
	report("8x8 opaque, pen lookup", rate[4], rows, whole);
	report("tilemap draw, opaque", rate[5], rows, whole);
	report("tilemap draw, pen 0 clear", rate[6], rows, whole);
	report("tilemap render and draw", rate[7], rows, whole);
	std::printf("goal: the opaque blit within 3x of memcpy: %s (by rows x%.2f, as a block x%.2f)\n",
	            rows / opaque <= 3.0 ? "met" : "not met", rows / opaque, whole / opaque);

	return 0;
}
