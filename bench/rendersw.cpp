// Frames per second of the software rasteriser: a 352x296 screen scaled 3x
// (1056x888) into a 32-bit xRGB buffer, for a palette screen and a 32-bit
// RGB screen, against a memcpy of the same destination buffer in the same
// run. The goal is a rasterised frame within 4 memcpys of the buffer. An
// opaque screen scaled up computes one row of each three and copies the
// others; a blended one computes every pixel.
#include "benchtime.h"
#include "emu/rendersw.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

const int SCREEN_WIDTH = 352, SCREEN_HEIGHT = 296, SCALE = 3;
const int DEST_WIDTH = SCREEN_WIDTH * SCALE, DEST_HEIGHT = SCREEN_HEIGHT * SCALE;

// The best of a few rounds: the machine is shared.
template<class F>
double best_rate(int count, F step)
{
	double best = 0;
	for (int round = 0; round < 5; round++)
	{
		const double rate = per_second(count, step);
		if (rate > best)
			best = rate;
	}
	return best;
}

render_primitive screen_quad(int format, const void *texels, const uint32_t *palette)
{
	render_primitive prim{};
	prim.type = PRIM_TYPE_QUAD;
	prim.bounds = { 0, 0, float(DEST_WIDTH), float(DEST_HEIGHT) };
	prim.color = { 1, 1, 1, 1 };
	prim.flags = prim_flag_format(format) | prim_flag_blend(BLEND_NONE) | PRIM_SCREEN_TEXTURE;
	prim.texture.base = const_cast<void *>(texels);
	prim.texture.rowpixels = SCREEN_WIDTH;
	prim.texture.width = SCREEN_WIDTH;
	prim.texture.height = SCREEN_HEIGHT;
	prim.texture.palette = palette;
	prim.texcoords = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
	return prim;
}

} // namespace

int main()
{
	std::vector<uint16_t> pens(size_t(SCREEN_WIDTH) * SCREEN_HEIGHT);
	std::vector<uint32_t> rgb(pens.size());
	std::vector<uint32_t> palette(256);
	for (size_t i = 0; i < pens.size(); i++)
	{
		pens[i] = uint16_t((i ^ (i / SCREEN_WIDTH)) & 0xff);
		rgb[i] = uint32_t(i * 0x010203);
	}
	for (uint32_t i = 0; i < 256; i++)
		palette[i] = 0xff000000 | (i * 0x030507);

	std::vector<uint32_t> dest(size_t(DEST_WIDTH) * DEST_HEIGHT), copy(dest.size());
	uint32_t sink = 0;
	const render_primitive palette_screen = screen_quad(TEXTURE_PALETTE16, pens.data(), palette.data());
	const render_primitive rgb_screen = screen_quad(TEXTURE_RGB32, rgb.data(), nullptr);
	// blended: every pixel reads the destination, so no row repeats the one above
	render_primitive blended_screen = screen_quad(TEXTURE_RGB32, rgb.data(), nullptr);
	blended_screen.color.a = 0.5f;
	auto raster = [&](const render_primitive &prim) {
		return [&](int n) {
			soft_raster_draw_list<xrgb8888, SOFT_RASTER_READING>(&prim, dest.data(), DEST_WIDTH, DEST_HEIGHT, DEST_WIDTH);
			sink += dest[size_t(n) % dest.size()];
		};
	};
	auto memcopy = [&](int n) {
		std::memcpy(copy.data(), dest.data(), dest.size() * sizeof(uint32_t));
		sink += copy[size_t(n) % copy.size()];
	};

	const int count = 200;
	const double copy_rate = best_rate(count, memcopy);
	const double palette_rate = best_rate(count, raster(palette_screen));
	const double rgb_rate = best_rate(count, raster(rgb_screen));
	const double blended_rate = best_rate(count, raster(blended_screen));

	std::printf("memcpy of the %dx%d buffer (%d KB): %8.1f frames/s\n", DEST_WIDTH, DEST_HEIGHT,
	            int(dest.size() * sizeof(uint32_t) / 1024), copy_rate);
	std::printf("palette screen rasterised 3x:        %8.1f frames/s, %.2f memcpys a frame\n", palette_rate,
	            copy_rate / palette_rate);
	std::printf("RGB32 screen rasterised 3x:          %8.1f frames/s, %.2f memcpys a frame\n", rgb_rate,
	            copy_rate / rgb_rate);
	std::printf("RGB32 screen 3x at alpha 0.5:         %8.1f frames/s, %.2f memcpys a frame\n", blended_rate,
	            copy_rate / blended_rate);
	std::printf("(checksum %08x)\n", sink);
	return 0;
}
