// snessdd1.h - an encoder of ours for the S-DD1's compressed graphics: the
// bits of the output in the chip's decoding order, the context model over
// bit planes, the 33-state estimator and eight run generators whose
// codewords ("0": 2^k zeros; "1" and k bits: n zeros and a one) are put in
// the stream in the order their runs begin.
#pragma once

#include "snescart.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace sdd1enc {

struct estimator_row
{
	uint8_t code, next_mps, next_lps;
};

// clang-format off
inline const estimator_row estimator[33] = {
	{0,25,25},{0,2,1},{0,3,1},{0,4,2},{0,5,3},{1,6,4},{1,7,5},{1,8,6},{1,9,7},{2,10,8},{2,11,9},{2,12,10},
	{2,13,11},{3,14,12},{3,15,13},{3,16,14},{3,17,15},{4,18,16},{4,19,17},{5,20,18},{5,21,19},{6,22,20},
	{6,23,21},{7,24,22},{7,24,23},{0,26,1},{1,27,2},{2,28,4},{3,29,8},{4,30,12},{5,31,16},{6,32,18},{7,24,22},
};
// clang-format on

class encoder
{
public:
	// header: bit-plane mode (bits 6-7) and context mode (bits 4-5)
	explicit encoder(uint8_t header) : m_header(header & 0xf0)
	{
		m_plane = m_header >= 0xc0 ? 0 : (m_header & 0xc0) == 0x40 ? 7 : (m_header & 0xc0) == 0x80 ? 3 : 1;
		for (int &r : m_open)
			r = -1;
	}

	void bit(int value)
	{
		const uint8_t mode = m_header & 0xc0;
		if (mode == 0xc0)
			m_plane = m_counter & 7;
		else
		{
			m_plane ^= 1;
			if (mode == 0x40 && (m_counter & 0x7f) == 0)
				m_plane = (m_plane + 2) & 7;
			if (mode == 0x80 && (m_counter & 0x7f) == 0)
				m_plane ^= 2;
		}
		const uint16_t h = m_history[m_plane];
		int c = (m_plane & 1) << 4;
		switch (m_header & 0x30)
		{
			case 0x00: c |= (h & 1) | ((h >> 5) & 0x0e); break;
			case 0x10: c |= (h & 1) | ((h >> 5) & 0x0c); break;
			case 0x20: c |= (h & 1) | ((h >> 5) & 0x06); break;
			default:   c |= (h & 3) | ((h >> 5) & 0x0c); break;
		}
		const uint8_t s = m_state[c];
		const int k = estimator[s].code;
		const int b = value ^ m_mps[c];
		if (m_open[k] < 0)
		{
			m_open[k] = int(m_runs.size());
			m_runs.push_back({ k, 0, false });
		}
		run &r = m_runs[size_t(m_open[k])];
		bool end;
		if (b)
		{
			r.lps = true;
			end = true;
		}
		else
			end = ++r.zeros == (1u << k);
		if (end)
		{
			m_open[k] = -1;
			if (b)
			{
				if (s < 2)
					m_mps[c] ^= 1;
				m_state[c] = estimator[s].next_lps;
			}
			else
				m_state[c] = estimator[s].next_mps;
		}
		m_history[m_plane] = uint16_t(h << 1 | value);
		m_counter++;
	}

	// The stream: the header nibble, then the codewords, then zeros for the
	// decoder's look-ahead. Runs still open end as runs of zeros.
	std::vector<uint8_t> bytes() const
	{
		std::vector<int> bits;
		for (int i = 7; i >= 4; i--)
			bits.push_back((m_header >> i) & 1);
		for (const run &r : m_runs)
		{
			bits.push_back(r.lps ? 1 : 0);
			if (!r.lps)
				continue;
			// "1" and k bits b: (2^k - 1) minus b reversed zeros
			const uint32_t reversed = ((1u << r.k) - 1) - r.zeros;
			for (int i = 0; i < r.k; i++)
				bits.push_back((reversed >> i) & 1);
		}
		std::vector<uint8_t> out((bits.size() + 7) / 8 + 4, 0);
		for (size_t i = 0; i < bits.size(); i++)
			out[i / 8] = uint8_t(out[i / 8] | bits[i] << (7 - i % 8));
		return out;
	}

private:
	struct run
	{
		int k;
		uint32_t zeros;
		bool lps;
	};
	uint8_t m_header;
	uint8_t m_plane;
	uint8_t m_counter = 0;
	uint16_t m_history[8] = {};
	uint8_t m_state[32] = {}, m_mps[32] = {};
	int m_open[8];
	std::vector<run> m_runs;
};

// The compressed stream of data (length bytes are delivered; a pair mode
// decodes the whole of an odd last pair).
inline std::vector<uint8_t> compress(uint8_t header, const std::vector<uint8_t> &data)
{
	encoder e(header);
	if ((header & 0xc0) == 0xc0)
	{
		for (uint8_t byte : data)
			for (int i = 0; i < 8; i++)
				e.bit((byte >> i) & 1);
		return e.bytes();
	}
	for (size_t i = 0; i < data.size(); i += 2)
	{
		const uint8_t first = data[i], second = i + 1 < data.size() ? data[i + 1] : 0;
		for (int b = 7; b >= 0; b--)
		{
			e.bit((first >> b) & 1);
			e.bit((second >> b) & 1);
		}
	}
	return e.bytes();
}

// 65816 (8-bit A, 16-bit X and Y): S-DD1 enable and transfer_enable, then
// DMA channel 0 from source (fixed A address) to the work-RAM port at dest.
inline std::string dma_source(uint32_t source, uint32_t size, uint32_t dest, uint8_t armed, uint8_t compressed)
{
	char text[600];
	std::snprintf(text, sizeof(text), R"(
	lda #$%02x
	sta $4800
	lda #$%02x
	sta $4801
	lda #$08
	sta $4300
	lda #$80
	sta $4301
	ldx #$%04x
	stx $4302
	lda #$%02x
	sta $4304
	ldx #$%04x
	stx $4305
	ldx #$%04x
	stx $2181
	lda #$%02x
	sta $2183
	lda #$01
	sta $420b
)",
	              armed, compressed, source & 0xffff, source >> 16, size & 0xffff, dest & 0xffff, (dest >> 16) & 1);
	return text;
}

// Tiles of two bit planes with runs and a little noise.
inline std::vector<uint8_t> tiles(size_t n, uint32_t seed)
{
	std::vector<uint8_t> d(n);
	for (size_t i = 0; i < n; i++)
	{
		seed = seed * 1103515245u + 12345u;
		const uint8_t row = uint8_t(((i >> 4) & 1) ? 0x3c : 0xc3) ^ uint8_t(i >> 9);
		d[i] = (seed >> 27) == 0 ? uint8_t(seed >> 16) : row;
	}
	return d;
}

// The bench cartridge (ExLoROM, S-DD1 type 0x43, map 0x32): at every
// V-blank 4 KB of tiles decompressed by DMA from C1:0000 into work RAM.
inline bool bench_image(std::vector<uint8_t> &image, std::string &error)
{
	const std::string body = R"(
frame:
	lda $4212
	bmi frame
@vblank:
	lda $4212
	bpl @vblank
)" + dma_source(0xc10000, 0x1000, 0x7e4000, 0x01, 0x01) + "\tjmp frame\n";
	const asm_outcome out = asm_assemble(ASM_65816, snescart::program(body), 0x8000);
	if (out.status != asm_status::ok)
	{
		error = out.message;
		return false;
	}
	snescart::spec s;
	s.type = 0x43;
	s.map_byte = 0x32;
	s.size = 0x100000;
	image = snescart::make_image(s, out.program);
	const std::vector<uint8_t> packed = compress(0x00, tiles(0x1000, 7));
	std::copy(packed.begin(), packed.end(), image.begin() + 0x10000);
	return true;
}

} // namespace sdd1enc
