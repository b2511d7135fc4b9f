// snesspc7110.h - an encoder of ours for the SPC7110's data-ROM streams:
// the binary arithmetic coder that matches the chip's 8-bit decoder, with
// the three pixel models (mode 0 bytes, mode 1 two bits, mode 2 four bits a
// pixel), and the planar bytes the chip must give for the pixels.
#pragma once

#include <cstdint>
#include <vector>

namespace spc7110enc {

struct state_row
{
	uint8_t p, next_lps, next_mps, toggle;
};

// clang-format off
inline const state_row states[53] = {
	{0x5a,1,1,1},{0x25,6,2,0},{0x11,8,3,0},{0x08,10,4,0},{0x03,12,5,0},{0x01,15,5,0},{0x5a,7,7,1},{0x3f,19,8,0},
	{0x2c,21,9,0},{0x20,22,10,0},{0x17,23,11,0},{0x11,25,12,0},{0x0c,26,13,0},{0x09,28,14,0},{0x07,29,15,0},
	{0x05,31,16,0},{0x04,32,17,0},{0x03,34,18,0},{0x02,35,5,0},{0x5a,20,20,1},{0x48,39,21,0},{0x3a,40,22,0},
	{0x2e,42,23,0},{0x26,44,24,0},{0x1f,45,25,0},{0x19,46,26,0},{0x15,25,27,0},{0x11,26,28,0},{0x0e,26,29,0},
	{0x0b,27,30,0},{0x09,28,31,0},{0x08,29,32,0},{0x07,30,33,0},{0x05,31,34,0},{0x04,33,35,0},{0x04,33,36,0},
	{0x03,34,37,0},{0x02,35,38,0},{0x02,36,5,0},{0x58,39,40,1},{0x4d,47,41,0},{0x43,48,42,0},{0x3b,49,43,0},
	{0x34,50,44,0},{0x2e,51,45,0},{0x29,44,46,0},{0x25,45,24,0},{0x56,47,48,1},{0x4f,47,49,0},{0x47,48,50,0},
	{0x41,49,51,0},{0x3c,50,52,0},{0x37,51,43,0},
};
// clang-format on

// The coder: the code is the low end of the interval, kept as bits (most
// significant first) so that a carry can run back through them.
class coder
{
public:
	coder() : m_bits(8, 0) {}

	// Encodes the less probable symbol (lps) or not in context c; the
	// context's invert flag before the symbol.
	int symbol(int c, int lps)
	{
		context &x = m_context[c];
		const state_row &s = states[x.index];
		if (lps)
		{
			add(m_top - s.p + 1);
			m_top = s.p - 1;
		}
		else
			m_top -= s.p;
		int shifts = 0;
		for (; m_top <= 0x7e; shifts++)
		{
			m_top = m_top * 2 + 1;
			m_bits.push_back(0);
		}
		const int invert = x.invert;
		m_lps_history = m_lps_history << 1 | uint32_t(lps);
		m_invert_history = m_invert_history << 1 | uint32_t(invert);
		if (lps && s.toggle)
			x.invert ^= 1;
		if (lps)
			x.index = s.next_lps;
		else if (shifts)
			x.index = s.next_mps;
		return invert;
	}
	// A decoded bit of modes 1 and 2 (the symbol XOR the invert flag).
	void bit(int c, int b) { symbol(c, b ^ m_context[c].invert); }
	int  invert(int c) const { return m_context[c].invert; }
	uint32_t histories() const { return m_lps_history ^ m_invert_history; }

	// The code's bytes and zeros after it for the decoder's look-ahead.
	std::vector<uint8_t> bytes() const
	{
		std::vector<uint8_t> out((m_bits.size() + 7) / 8 + 8, 0);
		for (size_t i = 0; i < m_bits.size(); i++)
			out[i / 8] = uint8_t(out[i / 8] | m_bits[i] << (7 - i % 8));
		return out;
	}

private:
	struct context
	{
		uint8_t index = 0, invert = 0;
	};
	void add(int x)
	{
		int carry = 0;
		for (size_t i = 0; i < m_bits.size() && (i < 8 || carry); i++)
		{
			const size_t at = m_bits.size() - 1 - i;
			const int sum = m_bits[at] + (i < 8 ? (x >> i) & 1 : 0) + carry;
			m_bits[at] = uint8_t(sum & 1);
			carry = sum >> 1;
		}
	}

	std::vector<uint8_t> m_bits;
	int m_top = 0xff;
	context m_context[32];
	uint32_t m_lps_history = 0, m_invert_history = 0;
};

// Mode 0: bytes, each bit predicted from the bit 16 places back.
inline std::vector<uint8_t> encode_bytes(const std::vector<uint8_t> &data)
{
	coder e;
	uint32_t past = 0;
	for (uint8_t byte : data)
		for (int k = 0; k < 8; k++)
		{
			const uint32_t mask = (1u << (k & 3)) - 1;
			const int c = int(mask + (e.histories() & mask)) + (k > 3 ? 15 : 0);
			const int bit = (byte >> (7 - k)) & 1;
			const int predicted = int((past >> 15) & 1) ^ e.invert(c);
			e.symbol(c, bit ^ predicted);
			past = past << 1 | uint32_t(bit);
		}
	return e.bytes();
}

// The colour orders of the pixel models: a list with moves to the front.
struct order_list
{
	std::vector<uint8_t> v;
	explicit order_list(int n) : v(size_t(n))
	{
		for (int i = 0; i < n; i++)
			v[size_t(i)] = uint8_t(i);
	}
	void front(uint8_t colour)
	{
		for (size_t i = 0; i < v.size(); i++)
			if (v[i] == colour)
			{
				v.erase(v.begin() + long(i));
				break;
			}
		v.insert(v.begin(), colour);
	}
	int find(uint8_t colour) const
	{
		for (size_t i = 0; i < v.size(); i++)
			if (v[i] == colour)
				return int(i);
		return -1;
	}
};

// The context of a pixel from its left (two back in mode 1), upper and
// upper-left neighbours; the order of its code bits.
inline int neighbour_context(uint8_t a, uint8_t b, uint8_t c)
{
	if (a == b)
		return b == c ? 0 : 1;
	return b == c ? 2 : a == c ? 3 : 4;
}

inline order_list code_order(order_list &colours, uint8_t a, uint8_t b, uint8_t c)
{
	colours.front(a);
	order_list bits = colours;
	if (c != a)
		bits.front(c);
	if (b != c)
		bits.front(b);
	if (a != b)
		bits.front(a);
	return bits;
}

// Mode 1: pixels of two bits, eight to a row.
inline std::vector<uint8_t> encode_2bpp(const std::vector<uint8_t> &pixels)
{
	coder e;
	order_list colours(4);
	uint32_t history = 0;
	for (uint8_t px : pixels)
	{
		const uint8_t a = (history >> 2) & 3, b = (history >> 14) & 3, c = (history >> 16) & 3;
		const int p = neighbour_context(a, b, c);
		const int v = code_order(colours, a, b, c).find(px);
		e.bit(p, v >> 1);
		e.bit(p * 2 + 5 + (v >> 1), v & 1);
		history = history << 2 | px;
	}
	return e.bytes();
}

// Mode 2: pixels of four bits, eight to a row.
inline std::vector<uint8_t> encode_4bpp(const std::vector<uint8_t> &pixels)
{
	static const uint8_t tree[32][2] = { { 1, 2 },   { 3, 8 },   { 13, 14 }, { 15, 16 }, { 17, 18 }, { 19, 20 },
		                                 { 21, 22 }, { 23, 24 }, { 25, 26 }, { 25, 26 }, { 25, 26 }, { 25, 26 },
		                                 { 25, 26 }, { 27, 28 }, { 29, 30 } };
	coder e;
	order_list colours(16);
	std::vector<uint8_t> seen;
	for (uint8_t px : pixels)
	{
		const size_t n = seen.size();
		const uint8_t a = n >= 1 ? seen[n - 1] : 0, b = n >= 8 ? seen[n - 8] : 0, c = n >= 9 ? seen[n - 9] : 0;
		const int p = neighbour_context(a, b, c);
		const int v = code_order(colours, a, b, c).find(px);
		int ctx = 0;
		for (int i = 3; i >= 0; i--)
		{
			const int bit = (v >> i) & 1;
			e.bit(ctx, bit);
			ctx = ctx >= 15 ? 31 : tree[ctx][bit] + (ctx == 1 ? p : 0);
		}
		seen.push_back(px);
	}
	return e.bytes();
}

// Bit plane n of eight pixels, the first in bit 7.
inline uint8_t plane(const uint8_t *row, int n)
{
	uint8_t b = 0;
	for (int i = 0; i < 8; i++)
		b = uint8_t(b | ((row[i] >> n) & 1) << (7 - i));
	return b;
}

// What the chip gives: mode 1, planes 1 and 0 of each row; mode 2, planes
// 3 and 2 of eight rows, then planes 1 and 0 of the same rows.
inline std::vector<uint8_t> planar_2bpp(const std::vector<uint8_t> &pixels)
{
	std::vector<uint8_t> out;
	for (size_t r = 0; r + 8 <= pixels.size(); r += 8)
		out.insert(out.end(), { plane(&pixels[r], 1), plane(&pixels[r], 0) });
	return out;
}

inline std::vector<uint8_t> planar_4bpp(const std::vector<uint8_t> &pixels)
{
	std::vector<uint8_t> out;
	for (size_t t = 0; t + 64 <= pixels.size(); t += 64)
	{
		for (size_t r = t; r < t + 64; r += 8)
			out.insert(out.end(), { plane(&pixels[r], 3), plane(&pixels[r], 2) });
		for (size_t r = t; r < t + 64; r += 8)
			out.insert(out.end(), { plane(&pixels[r], 1), plane(&pixels[r], 0) });
	}
	return out;
}

} // namespace spc7110enc
