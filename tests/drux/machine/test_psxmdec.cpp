// The PlayStation MDEC: macroblocks coded here, decoded through the DMA entry
// points into a small RAM and compared with a reference IDCT and colour
// conversion of the coefficients the test coded.
#include "drux/machine/psx.h"
#include "drux/machine/psxmdec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t RAM_SIZE = 0x10000;
constexpr uint16_t END = 0xfe00;

constexpr int zigzag[64] = {
	 0,  1,  8, 16,  9,  2,  3, 10, 17, 24, 32, 25, 18, 11,  4,  5,
	12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13,  6,  7, 14, 21, 28,
	35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
	58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63
};

// A coded block: DC level and the (run, level) pairs that follow.
struct coded_block
{
	int qscale;
	int dc;
	std::vector<std::pair<int, int>> ac;
};

uint16_t code(int top6, int level) { return uint16_t((top6 << 10) | (level & 0x3ff)); }

void append(std::vector<uint16_t> &out, const coded_block &b)
{
	out.push_back(code(b.qscale, b.dc));
	for (const auto &[run, level] : b.ac)
		out.push_back(code(run, level));
	out.push_back(END);
}

// The coefficients of a coded block, natural order.
std::vector<int32_t> coefficients(const coded_block &b, const uint32_t *q)
{
	std::vector<int32_t> c(64, 0);
	c[0] = b.dc * int32_t(q[0]);
	int k = 0;
	for (const auto &[run, level] : b.ac)
	{
		k += run + 1;
		c[size_t(zigzag[k])] = int32_t(std::trunc(double(level) * b.qscale * q[k] / 8.0));
	}
	return c;
}

// The full 64-term IDCT of the products of the cosine table.
std::vector<int32_t> reference_idct(const std::vector<int32_t> &c, const int32_t *cos)
{
	std::vector<int32_t> out(64);
	for (int y = 0; y < 8; y++)
		for (int x = 0; x < 8; x++)
		{
			uint32_t sum = 0;
			for (int v = 0; v < 8; v++)
				for (int u = 0; u < 8; u++)
					sum += uint32_t(c[size_t(v * 8 + u)]) * uint32_t((cos[u * 8 + x] * cos[v * 8 + y]) >> 9);
			out[size_t(y * 8 + x)] = int32_t(sum) >> 23;
		}
	return out;
}

int clamp8(int v) { return std::clamp(v, -128, 127) + 128; }

// The 16 x 16 pixels of a macroblock of six decoded blocks, as R, G, B.
std::vector<int> reference_rgb(const std::vector<std::vector<int32_t>> &blocks)
{
	std::vector<int> rgb;
	for (int y = 0; y < 16; y++)
		for (int x = 0; x < 16; x++)
		{
			const int32_t luma = blocks[size_t(2 + (y / 8) * 2 + x / 8)][size_t((y % 8) * 8 + x % 8)];
			const int32_t cr = blocks[0][size_t((y / 2) * 8 + x / 2)];
			const int32_t cb = blocks[1][size_t((y / 2) * 8 + x / 2)];
			rgb.push_back(clamp8(luma + ((cr * 1435) >> 10)));
			rgb.push_back(clamp8(luma + ((cb * -351) >> 10) + ((cr * -731) >> 10)));
			rgb.push_back(clamp8(luma + ((cb * 1814) >> 10)));
		}
	return rgb;
}

class PsxMdec : public ::testing::Test
{
protected:
	void SetUp() override
	{
		psx_ram_base = ram.data();
		psx_ram_size = RAM_SIZE;
		psx_mdec_init(nullptr);
		psx_mdec_reset(nullptr);

		// the scaled DCT basis the decoder is usually given
		for (int u = 0; u < 8; u++)
			for (int x = 0; x < 8; x++)
				cos[u * 8 + x] = u == 0 ? 0x5a82 : int32_t(std::lround(32767.0 * std::cos((2 * x + 1) * u * M_PI / 16)));
		std::vector<uint32_t> words;
		for (int i = 0; i < 64; i += 2)
			words.push_back(uint32_t(uint16_t(cos[i])) | uint32_t(uint16_t(cos[i + 1])) << 16);
		upload(0x60000000, words);

		// quantisation: luminance 2 + k % 5, chrominance 1 + k % 3, DC 2 and 1
		words.clear();
		for (int i = 0; i < 128; i += 4)
		{
			uint32_t w = 0;
			for (int k = 0; k < 4; k++)
			{
				const int n = (i + k) % 64;
				w |= uint32_t(i + k < 64 ? 2 + n % 5 : 1 + n % 3) << (k * 8);
			}
			words.push_back(w);
		}
		upload(0x40000000, words);
	}
	void TearDown() override
	{
		psx_ram_base = nullptr;
		psx_ram_size = 0;
	}

	void upload(uint32_t command, const std::vector<uint32_t> &words, uint32_t address = 0x8000)
	{
		std::copy(words.begin(), words.end(), ram.begin() + address / 4);
		psx_mdec_w(nullptr, 0, command, 0xffffffff);
		mdec0_write(nullptr, address, int32_t(words.size()));
	}

	// Stores the halfwords at address (wrapping at the end of RAM) and arms a
	// decode of them.
	void arm(uint32_t command, const std::vector<uint16_t> &halves, uint32_t address = 0x1000)
	{
		for (size_t i = 0; i < halves.size(); i++)
		{
			const uint32_t a = uint32_t(address + i * 2) & (RAM_SIZE - 1);
			uint32_t &word = ram[a / 4];
			const int shift = (a & 2) * 8;
			word = (word & ~(0xffffu << shift)) | uint32_t(halves[i]) << shift;
		}
		psx_mdec_w(nullptr, 0, command, 0xffffffff);
		mdec0_write(nullptr, address, int32_t((halves.size() + 1) / 2));
	}

	std::vector<std::vector<int32_t>> reference_blocks(const std::vector<coded_block> &mb)
	{
		std::vector<std::vector<int32_t>> out;
		for (size_t b = 0; b < mb.size(); b++)
			out.push_back(reference_idct(coefficients(mb[b], b < 2 ? psx_mdec.m_p_n_mdec_quantize_uv
			                                                       : psx_mdec.m_p_n_mdec_quantize_y),
			                             cos));
		return out;
	}

	std::vector<int> read_rgb24(uint32_t address)
	{
		std::vector<int> rgb;
		for (int i = 0; i < 768; i++)
			rgb.push_back(int((ram[(address + i) / 4] >> ((address + i) % 4 * 8)) & 0xff));
		return rgb;
	}

	std::vector<uint32_t> ram = std::vector<uint32_t>(RAM_SIZE / 4);
	int32_t cos[64];
};

// Six blocks with DC, runs and signs of every kind.
std::vector<coded_block> varied_macroblock()
{
	return {
		{ 3, 40, { { 0, -7 }, { 2, 5 } } },                        // Cr
		{ 2, -30, { { 1, 9 }, { 0, -1 }, { 10, 3 } } },            // Cb
		{ 4, 100, { { 0, 12 }, { 0, -12 }, { 5, 7 }, { 20, -4 } } },
		{ 1, -50, { { 3, 2 } } },
		{ 6, 10, { { 0, 1 }, { 0, 1 }, { 0, 1 }, { 40, -9 } } },
		{ 2, 0, {} },
	};
}

TEST_F(PsxMdec, TablesLoadFromChannelZero)
{
	EXPECT_EQ(psx_mdec.m_p_n_mdec_cos[0], 0x5a82);
	EXPECT_EQ(psx_mdec.m_p_n_mdec_cos[8 * 4 + 1], cos[8 * 4 + 1]);
	EXPECT_LT(psx_mdec.m_p_n_mdec_cos[8 * 1 + 7], 0);
	EXPECT_EQ(psx_mdec.m_p_n_mdec_quantize_y[63], 2u + 63 % 5);
	EXPECT_EQ(psx_mdec.m_p_n_mdec_quantize_uv[0], 1u);
	EXPECT_EQ(psx_mdec.idct_products[((1 * 8 + 2) * 8 + 3) * 8 + 4], (cos[4 * 8 + 2] * cos[3 * 8 + 1]) >> 9);

	// an upload longer than the table keeps the first 32 words
	std::vector<uint32_t> words(40, 0x00020001);
	words[31] = 0x7fff8000;
	upload(0x60000000, words);
	EXPECT_EQ(psx_mdec.m_p_n_mdec_cos[60], 1);
	EXPECT_EQ(psx_mdec.m_p_n_mdec_cos[61], 2);
	EXPECT_EQ(psx_mdec.m_p_n_mdec_cos[62], -0x8000);
	EXPECT_EQ(psx_mdec.m_p_n_mdec_cos[63], 0x7fff);
	EXPECT_EQ(psx_mdec.idct_products[0], 0);   // (1 x 1) >> 9
}

TEST_F(PsxMdec, DecodesA24BitMacroblock)
{
	const auto mb = varied_macroblock();
	std::vector<uint16_t> halves;
	for (const coded_block &b : mb)
		append(halves, b);
	arm(0x30000000, halves);
	EXPECT_EQ(psx_mdec_r(nullptr, 1, 0xffffffff), PSX_MDEC_STATUS_PENDING);
	EXPECT_EQ(psx_mdec_r(nullptr, 0, 0xffffffff), 0u);

	mdec1_read(nullptr, 0x4000, 192);
	EXPECT_EQ(psx_mdec_r(nullptr, 1, 0xffffffff), 0u);
	const auto blocks = reference_blocks(mb);
	for (int b = 0; b < 6; b++)
		EXPECT_EQ(std::vector<int32_t>(psx_mdec.blocks[b], psx_mdec.blocks[b] + 64), blocks[size_t(b)]) << b;
	EXPECT_EQ(read_rgb24(0x4000), reference_rgb(blocks));
	EXPECT_EQ(psx_mdec.m_n_mdec0_address, 0x1000 + halves.size() * 2);
}

TEST_F(PsxMdec, BlockEndings)
{
	// Cr: DC 0, then AC -1 at qscale 1 where q[3] = 1 (truncates to 0), then a
	// run past 63 that ends the block; Cb: DC only; Y0 starts with the end
	// code, which ends the macroblock.
	ASSERT_EQ(psx_mdec.m_p_n_mdec_quantize_uv[3], 1u);
	const std::vector<uint16_t> halves = { code(1, 0), code(2, -1), code(62, 5), code(1, 20), END, END };
	arm(0x30000000, halves);
	for (int b = 0; b < 6; b++)
		std::fill(psx_mdec.blocks[b], psx_mdec.blocks[b] + 64, 1000 + b);

	EXPECT_EQ(mdec_decode_macroblock(0x1000), 0x1000 + halves.size() * 2);
	EXPECT_EQ(std::vector<int32_t>(psx_mdec.blocks[0], psx_mdec.blocks[0] + 64), std::vector<int32_t>(64, 0));
	EXPECT_EQ(std::vector<int32_t>(psx_mdec.blocks[1], psx_mdec.blocks[1] + 64),
	          reference_idct(coefficients({ 1, 20, {} }, psx_mdec.m_p_n_mdec_quantize_uv), cos));
	for (int b = 2; b < 6; b++)
		EXPECT_EQ(psx_mdec.blocks[b][17], 1000 + b) << "block " << b << " kept";
}

TEST_F(PsxMdec, FifteenBitOutputInTwoHalves)
{
	const auto mb = varied_macroblock();
	std::vector<uint16_t> halves;
	for (const coded_block &b : mb)
		append(halves, b);
	append(halves, { 2, 1, {} });   // a second macroblock's Cr
	arm(0x3a000000, halves);   // 15-bit, mask bit

	mdec1_read(nullptr, 0x4000, 64);
	const uint32_t after_first = psx_mdec.m_n_mdec0_address;
	EXPECT_EQ(psx_mdec_r(nullptr, 1, 0xffffffff), 0u);
	psx_mdec.m_n_mdec1_status = PSX_MDEC_STATUS_PENDING;
	mdec1_read(nullptr, 0x4100, 64);
	EXPECT_EQ(psx_mdec.m_n_mdec0_address, after_first) << "the second half decodes nothing";
	EXPECT_EQ(psx_mdec_r(nullptr, 1, 0xffffffff), 0u);

	const auto rgb = reference_rgb(reference_blocks(mb));
	for (int i = 0; i < 256; i++)
	{
		const uint16_t pixel = uint16_t(ram[0x4000 / 4 + i / 2] >> (i % 2 * 16));
		const uint16_t want = uint16_t(0x8000 | (rgb[size_t(i * 3)] >> 3) | (rgb[size_t(i * 3 + 1)] >> 3) << 5 |
		                               (rgb[size_t(i * 3 + 2)] >> 3) << 10);
		ASSERT_EQ(pixel, want) << "pixel " << i;
	}
}

TEST_F(PsxMdec, ColourSumsClampAtBothEnds)
{
	// With a constant cosine table every pixel of a DC-only block is equal:
	// luma and chroma at their extremes give sums of -615 ... 612.
	struct clamp_case { int y, cr, cb; int32_t luma; std::vector<int> pixel; };
	const clamp_case cases[] = {
		{ 511, 511, -512, 255, { 255, 255, 0 } },
		{ -512, -512, 511, -256, { 0, 0, 255 } },
	};
	upload(0x60000000, std::vector<uint32_t>(32, 0x7fff7fff));
	upload(0x40000000, std::vector<uint32_t>(32, 0x02020202));
	for (const clamp_case &c : cases)
	{
		std::vector<uint16_t> halves;
		append(halves, { 1, c.cr, {} });
		append(halves, { 1, c.cb, {} });
		for (int b = 0; b < 4; b++)
			append(halves, { 1, c.y, {} });
		arm(0x30000000, halves);
		mdec1_read(nullptr, 0x4000, 192);
		EXPECT_EQ(psx_mdec.blocks[2][63], c.luma);
		EXPECT_EQ(psx_mdec.blocks[0][0], c.luma);
		const std::vector<int> rgb = read_rgb24(0x4000);
		for (int i = 0; i < 256; i++)
			ASSERT_EQ(std::vector<int>(rgb.begin() + i * 3, rgb.begin() + i * 3 + 3), c.pixel) << c.y << " " << i;
	}
}

TEST_F(PsxMdec, NothingArmedWritesNothing)
{
	std::vector<uint16_t> halves;
	append(halves, { 1, 10, {} });
	arm(0x30000000, halves);
	psx_mdec_w(nullptr, 0, 0x40000000, 0xffffffff);   // not a decode: bit 29 clear
	std::fill(ram.begin() + 0x4000 / 4, ram.begin() + 0x4000 / 4 + 256, 0xdeadbeef);
	mdec1_read(nullptr, 0x4000, 192);
	EXPECT_EQ(psx_mdec_r(nullptr, 1, 0xffffffff), 0u);
	EXPECT_TRUE(std::all_of(ram.begin() + 0x4000 / 4, ram.begin() + 0x4000 / 4 + 256,
	                        [](uint32_t w) { return w == 0xdeadbeef; }));

	// a decode whose data is used up stops copying
	psx_mdec.m_n_mdec1_status = PSX_MDEC_STATUS_PENDING;
	psx_mdec_w(nullptr, 0, 0x30000000, 0xffffffff);
	mdec0_write(nullptr, 0x1000, 1);
	mdec1_read(nullptr, 0x4000, 400);
	EXPECT_EQ(psx_mdec.m_n_mdec0_size, 0);
	EXPECT_NE(ram[0x4000 / 4 + 191], 0xdeadbeefu);
	EXPECT_EQ(ram[0x4000 / 4 + 192], 0xdeadbeefu);
	EXPECT_EQ(psx_mdec_r(nullptr, 1, 0xffffffff), 0u);
}

TEST_F(PsxMdec, ReadsAndCopiesWrapAtTheEndOfRam)
{
	const auto mb = varied_macroblock();
	std::vector<uint16_t> halves;
	for (const coded_block &b : mb)
		append(halves, b);
	arm(0x30000000, halves, RAM_SIZE - 6);   // three halfwords before the end
	mdec1_read(nullptr, RAM_SIZE - 16, 192);
	const auto rgb = reference_rgb(reference_blocks(mb));
	std::vector<int> got;
	for (uint32_t i = 0; i < 768; i++)
	{
		const uint32_t a = (RAM_SIZE - 16 + i) & (RAM_SIZE - 1);
		got.push_back(int((ram[a / 4] >> (a % 4 * 8)) & 0xff));
	}
	EXPECT_EQ(got, rgb);
}

} // namespace
