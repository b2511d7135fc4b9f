// The MCD212 line drawer: nanoseconds a decoded position (two planes of 768
// positions a line) for plane A in delta YUV and plane B in 8-bit lookup,
// mixed, and the same planes in overlay with colour keys, against memcpy of
// the bytes the drawer writes a line (six plane arrays and the output row)
// in the same run. At ten times real time a frame of 240 lines has 1.67 ms,
// shared with the CPU: the goal is about 4.5 ns a position.
#include "drux/video/mcd212.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

namespace {

double thread_seconds()
{
	timespec ts;
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
	return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

struct chip
{
	std::vector<uint16_t> bank[2];
	std::unique_ptr<mcd212_regs> regs{ new mcd212_regs() };
	mcd212_ab_tables tables;
	bitmap_t picture{ 384, 262, BITMAP_FORMAT_RGB32 };
	mcd212_view v{};

	explicit chip(uint32_t transparency)
	{
		std::mt19937 rng(212);
		for (auto &b : bank)
		{
			b.resize(MCD212_BANK_BYTES / 2);
			for (uint16_t &w : b)
				w = uint16_t(rng());
		}
		mcd212_clear(regs.get());
		mcd212_build_tables(&tables);
		mcd212_channel &c0 = regs->channel[0];
		for (int i = 0; i < 256; i++)
		{
			c0.clut_r[i] = uint8_t(i);
			c0.clut_g[i] = uint8_t(255 - i);
			c0.clut_b[i] = uint8_t(i * 7);
		}
		c0.image_coding_method = 0x0105;
		c0.transparency_control = transparency;
		c0.dyuv_abs_start_a = 0x108080;
		c0.transparent_color_a = 0x101010;
		regs->channel[1].transparent_color_b = 0x404040;
		std::memset(c0.weight_factor_a, 63, MCD212_POSITIONS);
		std::memset(regs->channel[1].weight_factor_b, 63, MCD212_POSITIONS);
		v.regs = regs.get();
		v.tables = &tables;
		v.planar_ram[0] = bank[0].data();
		v.planar_ram[1] = bank[1].data();
		v.picture = &picture;
	}

	void frame()
	{
		for (int c = 0; c < 2; c++)
		{
			regs->channel[c].dcr = 0x0001;
			regs->channel[c].vsr = 0x0000;
		}
		for (int y = 22; y < 262; y++)
			mcd212_draw_scanline_on(v, y);
	}
};

// best of nine rounds, seconds a frame
template<class F>
double seconds_per_frame(F body, int frames)
{
	double best = 1e9;
	for (int round = 0; round < 9; round++)
	{
		const double t0 = thread_seconds();
		for (int f = 0; f < frames; f++)
			body();
		const double t = (thread_seconds() - t0) / frames;
		best = t < best ? t : best;
	}
	return best;
}

} // namespace

int main()
{
	const int frames = 200;
	const double positions = 240.0 * 2 * MCD212_POSITIONS;

	chip mixing(0x000000), overlay(0x800101);
	const double mix_s = seconds_per_frame([&] { mixing.frame(); }, frames);
	const double over_s = seconds_per_frame([&] { overlay.frame(); }, frames);

	// memcpy of what a line writes: six 768-byte plane arrays and the row
	static uint8_t src[6 * MCD212_POSITIONS + 4 * MCD212_POSITIONS], dst[sizeof(src)];
	std::memset(src, 0x55, sizeof(src));
	const double copy_s = seconds_per_frame(
		[&] {
			for (int y = 0; y < 240; y++)
			{
				src[y] = uint8_t(y);
				std::memcpy(dst, src, sizeof(src));
				asm volatile("" : : "r"(dst) : "memory");
			}
		},
		frames);

	std::printf("mcd212 line drawer, 240 lines x 2 planes x 768 positions a frame\n");
	std::printf("  delta YUV + CLUT8, mixing : %6.3f ms a frame, %5.2f ns a position, %6.1fx memcpy\n", mix_s * 1e3,
	            mix_s * 1e9 / positions, mix_s / copy_s);
	std::printf("  delta YUV + CLUT8, overlay: %6.3f ms a frame, %5.2f ns a position, %6.1fx memcpy\n", over_s * 1e3,
	            over_s * 1e9 / positions, over_s / copy_s);
	std::printf("  memcpy of the same bytes  : %6.3f ms a frame\n", copy_s * 1e3);
	std::printf("  goal: 4.5 ns a position (a 10x frame is 1.67 ms, CPU included)\n");
	return 0;
}
