// bench_neogeo_video.cpp - the Neo-Geo line renderer at speed: 96 shrunk,
// partly flipped and chained sprites on every line (the most a line draws)
// over the background, then the 40 fix tiles, rendered line by line as the
// line timer does, for 10 emulated seconds of 264-line frames; the fastest
// of 3 rounds. Real time is 264 lines every 16.896 ms. The system's goal is
// 10 times real time for the whole machine, of which the renderer is a part.
//
//   bench_neogeo_video
#include "drux/video/neogeo.h"
#include "lib/util/bitmap.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

const int SECONDS = 10;
const int ROUNDS = 3;
const double FRAME_SECONDS = 264.0 * 384.0 / 6000000.0;

void scene(neogeo_video_state *v, std::vector<uint8_t> &gfx, std::vector<uint8_t> &zoomy, std::vector<uint8_t> &fix)
{
	gfx.assign(0x100000, 0);
	for (size_t i = 0; i < gfx.size(); i++)
		gfx[i] = uint8_t((i * 7 + (i >> 8)) % 17 & 15);
	v->sprite_gfx = gfx.data();
	v->sprite_gfx_address_mask = uint32_t(gfx.size() - 1);
	zoomy.assign(0x20000, 0);
	for (int z = 0; z < 256; z++)
		for (int l = 0; l < 256; l++)
			zoomy[size_t(z) << 8 | size_t(l)] = uint8_t(l * 256 / (z + 1) > 255 ? 255 : l * 256 / (z + 1));
	v->region_zoomy = zoomy.data();
	fix.assign(0x20000, 0);
	for (size_t i = 0; i < fix.size(); i++)
		fix[i] = uint8_t(i * 13 >> 2);
	v->fix_base = fix.data();
	v->fix_mask = uint32_t(fix.size() - 1);
	for (int i = 0; i < 4096; i++)
		v->pens[i] = 0xFF000000u | uint32_t(i * 0x010203);

	// 96 full-height sprites in chains of four: every line lists all of them
	uint16_t *ram = v->videoram;
	for (int n = 1; n <= 96; n++)
	{
		const bool head = (n - 1) % 4 == 0;
		ram[0x8000 + n] = uint16_t((n % 3 == 0 ? 15 : 8 + n % 8) << 8 | (0x60 + n));
		ram[0x8200 + n] = uint16_t((head ? 0 : 0x40) | 32);   // y word 0: from line 0, 512 lines
		ram[0x8400 + n] = uint16_t(((n * 11) % 0x130) << 7);
		for (int t = 0; t < 32; t++)
		{
			ram[n * 64 + 2 * t] = uint16_t(n * 32 + t);
			ram[n * 64 + 2 * t + 1] = uint16_t((n & 0xFF) << 8 | (t & 3));
		}
	}
	for (int i = 0; i < 0x500; i++)
		ram[0x7000 + i] = uint16_t(0x1000 * (i % 16) | (i * 5 & 0xFFF));
}

} // namespace

int main()
{
	auto v = std::make_unique<neogeo_video_state>();
	std::memset(v.get(), 0, sizeof(*v));
	std::vector<uint8_t> gfx, zoomy, fix;
	scene(v.get(), gfx, zoomy, fix);
	bitmap_t bitmap(384, 264, BITMAP_FORMAT_RGB32);

	const int frames = int(SECONDS / FRAME_SECONDS);
	double best = 1e30;
	uint32_t sink = 0;
	for (int round = 0; round < ROUNDS; round++)
	{
		const auto start = std::chrono::steady_clock::now();
		for (int f = 0; f < frames; f++)
			for (int line = 0; line < 264; line++)
			{
				neogeo_build_sprite_line_list(v.get(), line);
				if (line >= 16 && line < 240)
				{
					const rectangle clip = { 30, 349, line, line };
					neogeo_video_update(v.get(), &bitmap, &clip);
				}
			}
		const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		best = wall < best ? wall : best;
		sink += *bitmap_addr32(&bitmap, 100, 200);
	}
	int listed = 0;
	while (listed < 96 && v->videoram[0x8600 + listed] != 0)
		listed++;
	std::printf("fastest of %d rounds, %d emulated seconds (%d frames of 264 lines)\n", ROUNDS, SECONDS, frames);
	std::printf("sprites listed on a line: %d\n", listed);
	std::printf("line renderer, 96 shrunk sprites and the fix layer: %.0f%% of real time (%.2f us a line)\n",
	            100.0 * SECONDS / best, best * 1e6 / (double(frames) * 264));
	std::printf("renderer / goal (1000%%): %.2f\n", SECONDS / best / 10.0);
	std::printf("(checksum %08x)\n", sink);
	return listed == 96 ? 0 : 1;
}
