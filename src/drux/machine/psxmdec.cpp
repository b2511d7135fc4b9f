// psxmdec.cpp - the PlayStation motion decoder.
//
// The IDCT walks only the non-zero coefficients of a block against the
// 4,096-entry product table: the sum of the skipped terms is zero, so the
// result is that of the full 64 x 64 product, in a fraction of the time for
// typical data (a handful of coefficients per block). Sums wrap at 32 bits.
#include "drux/machine/psxmdec.h"

#include "emu/machine.h"
#include "emu/state.h"
#include "drux/machine/psx.h"

#include <algorithm>
#include <array>
#include <cstring>

// Turns run-length coded DCT data in main RAM into RGB pixels, and only as pixels are asked for.
// The command word is stored first; mdec0_write then acts on it, either loading a table or noting
// where the coded data lies. mdec1_read does the work: for each macroblock mdec_decode_macroblock
// fills the six blocks, convert_macroblock packs them into output_buffer, and the bytes are copied
// to RAM. words_pending and output_offset in the shared psx_mdec record keep the place when a
// transfer stops in mid-macroblock.
psx_mdec_state psx_mdec;

namespace {

constexpr uint8_t mdec_zigzag[64] = {
	 0,  1,  8, 16,  9,  2,  3, 10,
	17, 24, 32, 25, 18, 11,  4,  5,
	12, 19, 26, 33, 40, 48, 41, 34,
	27, 20, 13,  6,  7, 14, 21, 28,
	35, 42, 49, 56, 57, 50, 43, 36,
	29, 22, 15, 23, 30, 37, 44, 51,
	58, 59, 52, 45, 38, 31, 39, 46,
	53, 60, 61, 54, 47, 55, 62, 63
};

// Colour tables, indexed with a sum + 384 (sums -384 ... 383).
constexpr int COLOUR_BIAS = 384;
constexpr int COLOUR_ENTRIES = 768;

// The index is a sum plus 384 and the level is the sum plus 128, held to 0-255: sum 0 has index
// 384 and gives 128, sum -200 gives 0 and sum 200 gives 255.
constexpr int16_t colour_level(int i)
{
	return int16_t(i < 256 ? 0 : i < 512 ? i - 256 : 255);
}

template<int Shift>
constexpr std::array<int16_t, COLOUR_ENTRIES> make_colour15()
{
	std::array<int16_t, COLOUR_ENTRIES> t{};
	for (int i = 0; i < COLOUR_ENTRIES; i++)
		t[size_t(i)] = int16_t((colour_level(i) >> 3) << Shift);
	return t;
}

constexpr std::array<int16_t, COLOUR_ENTRIES> make_clamp()
{
	std::array<int16_t, COLOUR_ENTRIES> t{};
	for (int i = 0; i < COLOUR_ENTRIES; i++)
		t[size_t(i)] = colour_level(i);
	return t;
}

constexpr auto mdec_clamp_table = make_clamp();
constexpr auto mdec_red15_table = make_colour15<0>();
constexpr auto mdec_green15_table = make_colour15<5>();
constexpr auto mdec_blue15_table = make_colour15<10>();

static_assert(mdec_clamp_table[255] == 0 && mdec_clamp_table[256] == 0 && mdec_clamp_table[511] == 255);
static_assert(mdec_clamp_table[767] == 255);
static_assert(mdec_red15_table[511] == 0x1f && mdec_green15_table[600] == 0x3e0 && mdec_blue15_table[700] == 0x7c00);

constexpr uint16_t MDEC_END = 0xfe00;
constexpr uint32_t MDEC_15BIT = 0x08000000;
constexpr uint32_t MDEC_MASKBIT = 0x02000000;
constexpr uint32_t MDEC_DECODING = 0x20000000;

inline uint32_t ram_mask() { return psx_ram_size - 1; }

inline uint32_t ram_word(uint32_t address)
{
	return psx_ram_base[(address & ram_mask()) >> 2];
}

inline uint16_t ram_half(uint32_t address)
{
	return uint16_t(ram_word(address) >> ((address & 2) * 8));
}

// Low 10 bits, sign-extended.
inline int32_t coefficient(uint16_t z)
{
	return int32_t(uint32_t(z) << 22) >> 22;
}

inline int colour_index(int sum)
{
	return std::clamp(sum, -COLOUR_BIAS, COLOUR_BIAS - 1) + COLOUR_BIAS;
}

// Each output is the dot product of one table row with the coefficients listed in used. The list
// must name a position once only, or its term is added twice; a count of 0 gives a block of zeros.
void idct_block(const int32_t *c, const uint8_t *used, int count, int32_t *out)
{
	const int32_t *products = psx_mdec.idct_products;
	for (int r = 0; r < 64; r++)
	{
		const int32_t *row = products + r * 64;
		uint32_t sum = 0;
		for (int i = 0; i < count; i++)
		{
			const int j = used[i];
			// Unsigned arithmetic makes the 32-bit wrap well defined; signed overflow would not
			// be.
			sum += uint32_t(c[j]) * uint32_t(row[j]);
		}
		// The table has already dropped 9 bits and 23 more go here. With both cosines at 16384 an
		// entry is 524288, so a coefficient of 160 adds 83886080, which comes out as 10.
		out[r] = int32_t(sum) >> 23;
	}
}

void convert_macroblock(uint32_t command)
{
	const int32_t *cr = psx_mdec.blocks[0];
	const int32_t *cb = psx_mdec.blocks[1];
	uint8_t *out = psx_mdec.output_buffer;
	const bool rgb15 = (command & MDEC_15BIT) != 0;
	const uint16_t mask = (command & MDEC_MASKBIT) ? 0x8000 : 0;

	for (int y = 0; y < 16; y++)
		for (int x = 0; x < 16; x++)
		{
			// The luma blocks are the four quadrants, while a chroma sample covers 2 x 2 pixels: x
			// = 9, y = 3 takes blocks[3] at index 25 and chroma index 12.
			const int32_t *luma = psx_mdec.blocks[2 + ((y >> 3) << 1) + (x >> 3)];
			const int32_t yv = luma[((y & 7) << 3) + (x & 7)];
			const int ci = (y >> 1) * 8 + (x >> 1);
			const int32_t vr = cr[ci];
			const int32_t vb = cb[ci];
			const int r = colour_index(yv + ((vr * 1435) >> 10));
			// Each chroma term is shifted, and so rounded down, by itself. With vb = vr = 100 the
			// terms are -35 and -72, together -107; one shift of their sum would give -106.
			const int g = colour_index(yv + ((vb * -351) >> 10) + ((vr * -731) >> 10));
			const int b = colour_index(yv + ((vb * 1814) >> 10));
			if (rgb15)
			{
				const uint16_t p = uint16_t(mdec_red15_table[size_t(r)] | mdec_green15_table[size_t(g)] |
				                            mdec_blue15_table[size_t(b)] | mask);
				*out++ = uint8_t(p);
				*out++ = uint8_t(p >> 8);
			}
			else
			{
				*out++ = uint8_t(mdec_clamp_table[size_t(r)]);
				*out++ = uint8_t(mdec_clamp_table[size_t(g)]);
				*out++ = uint8_t(mdec_clamp_table[size_t(b)]);
			}
		}
	psx_mdec.words_pending = rgb15 ? 128 : 192;
	psx_mdec.output_offset = 0;
}

} // namespace

void psx_mdec_init(running_machine *)
{
	std::memset(&psx_mdec, 0, sizeof(psx_mdec));
}

void psx_mdec_reset(running_machine *)
{
	psx_mdec.m_n_mdec0_command = 0;
	psx_mdec.m_n_mdec0_address = 0;
	psx_mdec.m_n_mdec0_size = 0;
	psx_mdec.m_n_mdec1_command = 0;
	psx_mdec.m_n_mdec1_status = 0;
}

void psx_mdec_state_register(running_machine *machine)
{
	struct entry { const char *name; void *data; uint32_t count; };
	const entry entries[] = {
		{ "m_n_mdec0_command", &psx_mdec.m_n_mdec0_command, 1 },
		{ "m_n_mdec0_address", &psx_mdec.m_n_mdec0_address, 1 },
		{ "m_n_mdec0_size", &psx_mdec.m_n_mdec0_size, 1 },
		{ "m_n_mdec1_command", &psx_mdec.m_n_mdec1_command, 1 },
		{ "m_n_mdec1_status", &psx_mdec.m_n_mdec1_status, 1 },
		{ "m_p_n_mdec_quantize_y", psx_mdec.m_p_n_mdec_quantize_y, 64 },
		{ "m_p_n_mdec_quantize_uv", psx_mdec.m_p_n_mdec_quantize_uv, 64 },
		{ "m_p_n_mdec_cos", psx_mdec.m_p_n_mdec_cos, 64 },
	};
	for (const entry &e : entries)
		state_register_entry(machine, "globals", nullptr, 0, e.name, e.data, 4, e.count, __FILE__, __LINE__);
	// the table words are 16-bit cosines and byte quantizers, as loaded
	state_require_range(machine, psx_mdec.m_p_n_mdec_cos, INT16_MIN, INT16_MAX, "the mdec's cosine table");
	state_require_range(machine, psx_mdec.m_p_n_mdec_quantize_y, 0, 255, "the mdec's luminance quantizers");
	state_require_range(machine, psx_mdec.m_p_n_mdec_quantize_uv, 0, 255, "the mdec's chrominance quantizers");
}

void psx_mdec_postload(running_machine *)
{
	mdec_build_idct_table();
}

uint32_t psx_mdec_r(address_space *, offs_t offset, uint32_t)
{
	return offset == 1 ? psx_mdec.m_n_mdec1_status : 0;
}

void psx_mdec_w(address_space *, offs_t offset, uint32_t data, uint32_t)
{
	if (offset == 0)
		psx_mdec.m_n_mdec0_command = data;
	else if (offset == 1)
		psx_mdec.m_n_mdec1_command = data;
}

// The loop order sets the layout idct_block walks: one row per output pixel, one column per
// coefficient. Cosines within 16 bits keep a product within 2^30, so it fits an int.
void mdec_build_idct_table()
{
	const int32_t *cos = psx_mdec.m_p_n_mdec_cos;
	int32_t *p = psx_mdec.idct_products;
	for (int y = 0; y < 8; y++)
		for (int x = 0; x < 8; x++)
			for (int v = 0; v < 8; v++)
				for (int u = 0; u < 8; u++)
					*p++ = (cos[u * 8 + x] * cos[v * 8 + y]) >> 9;
}

void mdec0_write(running_machine *machine, uint32_t address, int32_t count)
{
	const uint32_t command = psx_mdec.m_n_mdec0_command;
	switch (command >> 28)
	{
	case 3:
		// Nothing is decoded or copied yet. The coefficients are read from RAM when mdec1_read
		// needs them, so they must stay in place until then.
		psx_mdec.m_n_mdec0_address = address;
		psx_mdec.m_n_mdec0_size = int32_t(uint32_t(count) * 4);
		psx_mdec.m_n_mdec1_status |= PSX_MDEC_STATUS_PENDING;
		break;

	case 4:
		// 64 luminance then 64 chrominance bytes; the rest is ignored
		for (int32_t i = 0; i < count && i < 32; i++)
		{
			const uint32_t word = ram_word(address + uint32_t(i) * 4);
			for (int k = 0; k < 4; k++)
			{
				// Bytes come low first: word 16, byte 0 has index 64 and so becomes the first
				// chrominance entry.
				const int index = i * 4 + k;
				const uint32_t value = (word >> (k * 8)) & 0xff;
				if (index < 64)
					psx_mdec.m_p_n_mdec_quantize_y[index] = value;
				else
					psx_mdec.m_p_n_mdec_quantize_uv[index - 64] = value;
			}
		}
		break;

	case 6:
		// 32 words fill the table; an excess is dropped
		for (int32_t i = 0; i < count && i < 32; i++)
		{
			const uint32_t word = ram_word(address + uint32_t(i) * 4);
			psx_mdec.m_p_n_mdec_cos[i * 2] = int16_t(word);
			psx_mdec.m_p_n_mdec_cos[i * 2 + 1] = int16_t(word >> 16);
		}
		// The IDCT reads only the products, so without this it would go on using the old cosines.
		mdec_build_idct_table();
		break;

	default:
		psx_log(machine, 0, "mdec unknown command %08x %08x %08x\n", command, address, uint32_t(count));
		break;
	}
}

// The returned address is not reduced to the RAM size; only the reads are masked. The caller can
// therefore subtract the start from it to get the bytes consumed.
uint32_t mdec_decode_macroblock(uint32_t address)
{
	int32_t c[64];
	uint8_t used[64];
	for (int b = 0; b < 6; b++)
	{
		const uint32_t *q = b < 2 ? psx_mdec.m_p_n_mdec_quantize_uv : psx_mdec.m_p_n_mdec_quantize_y;
		std::memset(c, 0, sizeof(c));
		uint16_t z = ram_half(address);
		address += 2;
		// An end word where a block should start ends the whole macroblock. Its two bytes still
		// count as consumed, so the caller's size shrinks.
		if (z == MDEC_END)
			return address;
		// The top six bits of the first word scale the block's later coefficients. The first one
		// is multiplied by its quantizer alone.
		const int32_t qscale = z >> 10;
		c[0] = coefficient(z) * int32_t(q[0]);
		// k only grows, so each position is written at most once
		int count = 0;
		if (c[0] != 0)
			used[count++] = 0;
		for (int k = 0;;)
		{
			z = ram_half(address);
			address += 2;
			if (z == MDEC_END)
				break;
			// The top six bits count the places skipped: from k = 0 a run of 3 gives k = 4, which
			// lands at block index 9.
			k += (z >> 10) + 1;
			if (k > 63)
				break;
			const int n = mdec_zigzag[k];
			// Quantizers are in stream order, hence q[k] beside c[n]. Coefficient 5, scale 2 and
			// quantizer 16 give 160 / 8 = 20. The division rounds toward zero: -12 / 8 is -1,
			// where a shift would give -2.
			c[n] = coefficient(z) * qscale * int32_t(q[k]) / 8;
			if (c[n] != 0)
				used[count++] = uint8_t(n);
		}
		idct_block(c, used, count, psx_mdec.blocks[b]);
	}
	return address;
}

void mdec1_read(running_machine *, uint32_t address, int32_t count)
{
	if (!(psx_mdec.m_n_mdec0_command & MDEC_DECODING) || psx_mdec.m_n_mdec0_size == 0)
	{
		channel_printf_debug("mdec1_read no conversion :%08x:%08x:\n", psx_mdec.m_n_mdec0_command,
		                     uint32_t(psx_mdec.m_n_mdec0_size));
		psx_mdec.m_n_mdec1_status &= ~PSX_MDEC_STATUS_PENDING;
		return;
	}

	const uint32_t mask = ram_mask();
	// With nothing pending, a request for 300 words of 24-bit output takes 192 from one macroblock
	// and 108 from the next, leaving 84 pending at byte offset 432.
	while (count > 0)
	{
		if (psx_mdec.words_pending == 0)
		{
			// Tested only once the converted words are used up. The rest of the destination stays
			// as it was, and the size becomes 0 so that a further call takes the early exit.
			if (psx_mdec.m_n_mdec0_size <= 0)
			{
				channel_printf_debug("ran out of data %08x\n", uint32_t(count));
				psx_mdec.m_n_mdec0_size = 0;
				psx_mdec.m_n_mdec1_status &= ~PSX_MDEC_STATUS_PENDING;
				return;
			}
			const uint32_t start = psx_mdec.m_n_mdec0_address;
			const uint32_t end = mdec_decode_macroblock(start);
			psx_mdec.m_n_mdec0_size -= int32_t(end - start);
			psx_mdec.m_n_mdec0_address = end;
			convert_macroblock(psx_mdec.m_n_mdec0_command);
		}
		const uint32_t words = std::min(psx_mdec.words_pending, uint32_t(count));
		const uint8_t *src = psx_mdec.output_buffer + psx_mdec.output_offset;
		for (uint32_t i = 0; i < words; i++, src += 4, address += 4)
			psx_ram_base[(address & mask) >> 2] =
				uint32_t(src[0]) | uint32_t(src[1]) << 8 | uint32_t(src[2]) << 16 | uint32_t(src[3]) << 24;
		psx_mdec.output_offset += words * 4;
		psx_mdec.words_pending -= words;
		count -= int32_t(words);
	}

	if (psx_mdec.m_n_mdec0_size < 0)
		channel_printf_debug("ran out of data %d\n", psx_mdec.m_n_mdec0_size);
	psx_mdec.m_n_mdec1_status &= ~PSX_MDEC_STATUS_PENDING;
}
