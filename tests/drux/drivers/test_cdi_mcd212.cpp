// The CD-i picture by our BIOS: it copies display programs and lines into
// both planar banks and starts both channels. Ten bands of 24 lines show
// 8-, 7- and 4-bit lookup, run-length, delta-YUV and mosaic lines in both
// planes, mixed and overlaid (colour keys, region flags, plane order, a
// hold), a cursor and backdrops. The test builds the same picture from the
// chip's formulas, written here, and compares the frame, final.png and the
// frames under the "DEBUG" switches; then the width switch, the chip's saved
// items and a save-state round trip.
#include "cdirom.h"
#include "systest.h"

#include "emu/inptport.h"
#include "emu/state.h"
#include "emu/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

/* ----- the display the BIOS sets up ----- */

const uint32_t kIca = 0x400, kDca = 0x1000, kLines = 0x5000, kLineBytes = 0x180;
// The 0x7C00 bytes between these bounds must hold the ICA, the 239 DCA slots and the lines. The
// slots end at 0x4BC0, below kLines, and twenty lines of 0x180 bytes end at 0x6E00.
const uint32_t kBlobStart = 0x400, kBlobEnd = 0x8000;   // copied from the image into each bank
const uint32_t kImageBank[2] = { 0x40000, 0x60000 };   // where the image holds each bank's blob

// What one band of 24 lines sets (DDR values are the RELOAD DISPLAY
// PARAMETERS nibble: bits 0-1 file type, bits 2-3 mosaic factor).
struct band
{
	const char *name;
	// In icm the low nibble is plane A's coding and bits 8-11 plane B's. Bit 23 of tc clear mixes
	// the planes; set, it overlays them, with A's transparency mode in the low nibble and B's in
	// bits 8-11. An order of 0 puts A in front.
	uint32_t icm, tc, order;
	uint8_t ddr[2];
	// Keys are compared with colours as the table stores them, so a key taken from the table must
	// go through clut_stored. Each dyuv value holds the Y, U and V a line starts from, high byte
	// first.
	uint32_t key[2], dyuv[2];
	uint8_t weight[2];
	// Bit 23 of hold_b turns the hold on and the low bits give its length in pixels. A region0 of
	// 0 means the band has no region entry.
	uint32_t hold_b, backdrop, region0;
	// Up to kLineBytes (384) bytes each; a longer line would run into the next slot when display()
	// copies it.
	std::vector<uint8_t> line[2][2];  // [plane][line parity]
};

// The seed wraps modulo 2^32 and the upper half is returned, because the low bits of such a
// generator repeat quickly.
uint32_t lcg(uint32_t &seed)
{
	seed = seed * 1103515245u + 12345u;
	return seed >> 16;
}

// A given seed yields the same bytes on each call, which is what lets display() and the reference
// build their bands separately and still agree.
std::vector<uint8_t> bytes_of(size_t n, uint32_t seed, uint32_t mask, uint32_t add = 0)
{
	std::vector<uint8_t> v(n);
	for (uint8_t &b : v)
		b = uint8_t((lcg(seed) & mask) + add);
	return v;
}

// Values wrap at 256: a step of 1 over 384 bytes gives 0 to 255 and then 0 to 127.
std::vector<uint8_t> ramp(size_t n, int step, int start = 0)
{
	std::vector<uint8_t> v(n);
	for (size_t i = 0; i < n; i++)
		v[i] = uint8_t(start + int(i) * step);
	return v;
}

// The colour table: entry i, 6 bits a component as commands store them.
uint32_t clut_entry(int i)
{
	// Stored, this becomes 0xE8 in each component. At weight 63 it mixes to 228 from A plus 212
	// from B, which is 440 and clamps to 255.
	if (i == 0xF0)
		return 0xEBEBEB;  // white
	if (i == 0x81)
		return 0x101010;  // black level: the key of band 5, plane B's CLUT4 nibble 1
	return (uint32_t(i * 7 + 16) & 0xFF) << 16 | (uint32_t(255 - i) & 0xFF) << 8 | (uint32_t(i * 13) & 0xFF);
}
// Dropping the low two bits turns entry 1 from 0x17FE0D into 0x14FC0C. Entry 0x81 stays 0x101010,
// so the key of band 5 can match it exactly.
uint32_t clut_stored(int i) { return clut_entry(i) & 0xFCFCFC; }

std::vector<band> bands()
{
	std::vector<band> b(10);
	b[0] = { "CLUT8 and CLUT7 mixed", 0x0301, 0, 0, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 40, 24 }, 0, 5, 0, {} };
	b[0].line[0][0] = ramp(384, 1);
	b[0].line[0][1] = ramp(384, 3, 7);
	b[0].line[1][0] = bytes_of(384, 1, 0xFF);
	b[0].line[1][1] = bytes_of(384, 2, 0xFF);

	b[1] = { "CLUT4 and run-length CLUT8 mixed", 0x010B, 0, 0, { 0, 2 }, { 0, 0 }, { 0, 0 }, { 63, 50 }, 0, 5, 0, {} };
	b[1].line[0][0] = bytes_of(384, 3, 0xFF);
	b[1].line[0][1] = ramp(384, 0x11);
	// By decode(), 0x85 0x10 is a run of 16 pixels in entry 0x85, 0x22 a single pixel, and a count
	// of 0 carries its colour to the end of the line.
	b[1].line[1][0] = { 0x85, 0x10, 0x22, 0x90, 0x05, 0x33, 0xC1, 0x40, 0x85, 0x00 };
	// The second run starts at position 510 and would reach 1020, so it tests clipping at 768; the
	// last byte must not show.
	b[1].line[1][1] = { 0x81, 0xFF, 0x82, 0xFF, 0x7F };

	b[2] = { "delta YUV and CLUT8 mixed", 0x0105, 0, 0, { 0, 0 }, { 0, 0 }, { 0x808080, 0 }, { 32, 32 }, 0, 5, 0, {} };
	b[2].line[0][0] = bytes_of(384, 4, 0xFF);
	b[2].line[0][1] = bytes_of(384, 5, 0x33);
	b[2].line[1][0] = ramp(384, 2);
	b[2].line[1][1] = bytes_of(384, 6, 0xFF);

	b[3] = { "white planes at weight 63", 0x0101, 0, 0, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 63, 63 }, 0, 5, 0, {} };
	for (auto &l : b[3].line)
		l[0] = l[1] = std::vector<uint8_t>(384, 0xF0);

	b[4] = { "keyed CLUT7 over delta YUV", 0x0503, 0x800801, 0, { 0, 0 }, { clut_stored(0x21), 0 }, { 0, 0x40A060 },
	         { 64, 50 }, 0, 5, 0, {} };
	b[4].line[0][0] = bytes_of(384, 7, 0x23);  // 0x21 and 0xA1 keyed
	b[4].line[0][1] = bytes_of(384, 8, 0xA3);
	b[4].line[1][0] = bytes_of(384, 9, 0xFF);
	b[4].line[1][1] = bytes_of(384, 10, 0x11);

	// A has mode 8 here, which is opaque everywhere, and B has mode 9, so B covers A just where
	// its colour equals the key.
	b[5] = { "black-level key on CLUT4 B in front of run-length CLUT7", 0x0B03, 0x800908, 1, { 2, 0 },
	         { 0, 0x101010 }, { 0, 0 }, { 60, 64 }, 0, 9, 0, {} };
	b[5].line[0][0] = { 0x85, 0x00 };
	b[5].line[0][1] = { 0x12, 0x9A, 0x30, 0x85, 0x00 };
	b[5].line[1][0] = bytes_of(384, 11, 0x11);  // nibbles 0 and 1: entries 128 and the key's 129
	b[5].line[1][1] = bytes_of(384, 12, 0x33);

	b[6] = { "coding 0 on A", 0x0100, 0, 0, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 63, 40 }, 0, 5, 0, {} };
	b[6].line[0][0] = b[6].line[0][1] = ramp(384, 1);
	b[6].line[1][0] = bytes_of(384, 13, 0xFF);
	b[6].line[1][1] = bytes_of(384, 14, 0xFF);

	// region entry 0: weight A 20 and flag 0 set from position 400
	b[7] = { "region flags: A opaque left of 400", 0x0101, 0x800803, 0, { 0, 0 }, { 0, 0 }, { 0, 0 }, { 50, 30 }, 0,
	         0x1B, 0xD00000 | (20 << 10) | 400, {} };
	b[7].line[0][0] = bytes_of(384, 15, 0xFF);
	b[7].line[0][1] = bytes_of(384, 16, 0xFF);
	b[7].line[1][0] = ramp(384, 5);
	b[7].line[1][1] = ramp(384, 7);

	// The 0x7 gives file type 3 and a factor of 4, so each byte covers 8 positions and 96 bytes
	// fill the line.
	b[8] = { "mosaic A over held B", 0x0101, 0x800801, 0, { 0x7, 0 }, { clut_stored(0x44), 0 }, { 0, 0 }, { 64, 64 },
	         0x800005, 5, 0, {} };
	b[8].line[0][0] = bytes_of(96, 17, 0x47);
	b[8].line[0][1] = bytes_of(96, 18, 0xC4);
	b[8].line[1][0] = ramp(384, 1, 0x40);
	b[8].line[1][1] = bytes_of(384, 19, 0xFF);

	b[9] = { "delta YUV on both planes", 0x0505, 0, 0, { 0, 0 }, { 0, 0 }, { 0x108080, 0xEB8080 }, { 48, 20 }, 0, 5, 0,
	         {} };
	b[9].line[0][0] = bytes_of(384, 20, 0xFF);
	b[9].line[0][1] = bytes_of(384, 21, 0x77);
	b[9].line[1][0] = bytes_of(384, 22, 0xFF);
	b[9].line[1][1] = bytes_of(384, 23, 0x70);
	return b;
}

const band &band_of(const std::vector<band> &b, int y) { return b[size_t((y - 22) / 24)]; }
uint32_t line_address(int y) { return kLines + uint32_t(((y - 22) / 24) * 2 + (y & 1)) * kLineBytes; }

// cursor: 16 rows from line 102, X 100 (pixel 50), colour 12
const uint32_t kCursorPosition = (80 << 12) | 100, kCursorControl = 0x80000C;
// The upper eight rows slide 0xF00F to the right; the lower eight keep both edge bits and slide
// 0x0FF0 between them. Bit 15 is the leftmost pixel.
uint32_t cursor_row(int r) { return r < 8 ? 0xF00Fu >> r : 0x8001u | (0x0FF0u >> (r - 8)); }

struct banks
{
	// The banks start zeroed, so bytes after a short line read as 0, as decode() assumes for its
	// missing input.
	std::vector<uint8_t> bank[2] = { std::vector<uint8_t>(0x80000), std::vector<uint8_t>(0x80000) };

	// Writes the most significant byte first, the order in which the 68000 copy loop reads the
	// longwords.
	void put32(int c, uint32_t a, uint32_t v)
	{
		for (int i = 0; i < 4; i++)
			bank[c][a + uint32_t(i)] = uint8_t(v >> (24 - 8 * i));
	}
};

// The commands that set a band for channel c, the line address last.
std::vector<uint32_t> band_commands(int c, const band &b, uint32_t address)
{
	std::vector<uint32_t> cmds;
	cmds.push_back(0x78000000u | b.ddr[c]);
	// Settings shared by both planes, such as icm, tc and the backdrop, go through channel 0 with
	// A's own values; channel 1 carries just B's key, start colour, weight and hold.
	if (c == 0)
	{
		for (uint32_t cmd : { 0xC0000000u | b.icm, 0xC1000000u | b.tc, 0xC2000000u | b.order,
		                      0xC4000000u | b.key[0], 0xCA000000u | b.dyuv[0], 0xDB000000u | b.weight[0],
		                      0xD8000000u | b.backdrop, 0xD0000000u | b.region0 })
			cmds.push_back(cmd);
	}
	else
	{
		for (uint32_t cmd : { 0xC6000000u | b.key[1], 0xCB000000u | b.dyuv[1], 0xDC000000u | b.weight[1],
		                      0xDA000000u | b.hold_b })
			cmds.push_back(cmd);
	}
	// Must stay last, since display() turns the final command of the ICA into the stopping form by
	// setting a bit in it.
	cmds.push_back(0x40000000u | address);
	return cmds;
}

banks display()
{
	banks d;
	const std::vector<band> b = bands();
	for (int c = 0; c < 2; c++)
	{
		// the lines
		for (size_t k = 0; k < b.size(); k++)
			for (int p = 0; p < 2; p++)
				std::copy(b[k].line[c][p].begin(), b[k].line[c][p].end(),
				          d.bank[c].begin() + kLines + (k * 2 + size_t(p)) * kLineBytes);
		// the ICA: colours and cursor (channel 1), line 22's band, the DCA
		std::vector<uint32_t> ica;
		if (c == 0)
		{
			// The colour commands address 64 entries at a time, so each group of 64 is preceded by
			// a bank select; entry 0x81 is bank 2, index 1.
			for (int bank = 0; bank < 4; bank++)
			{
				ica.push_back(0xC3000000u | uint32_t(bank));
				for (int i = 0; i < 64; i++)
					ica.push_back(uint32_t(0x80 + i) << 24 | clut_entry(bank * 64 + i));
			}
			ica.push_back(0xCD000000u | kCursorPosition);
			ica.push_back(0xCE000000u | kCursorControl);
			for (int r = 0; r < 16; r++)
				ica.push_back(0xCF000000u | uint32_t(r) << 16 | cursor_row(r));
		}
		// The DCA pointer must precede the band commands, because the last of those stops the ICA.
		ica.push_back(0x20000000u | kDca);
		std::vector<uint32_t> first = band_commands(c, b[0], line_address(22));
		first.back() |= 0x10000000u;  // RELOAD VSR and STOP
		ica.insert(ica.end(), first.begin(), first.end());
		for (size_t i = 0; i < ica.size(); i++)
			d.put32(c, kIca + 4 * uint32_t(i), ica[i]);
		// line y's DCA sets line y + 1
		for (int y = 22; y < 261; y++)
		{
			// The loop ends at 260 because it sets up the following line; 261 is the last one with
			// a band.
			const std::vector<uint32_t> cmds = band_commands(c, band_of(b, y + 1), line_address(y + 1));
			// A slot is 64 bytes, or 16 commands. Channel 0 uses ten of them and channel 1 six;
			// the rest stay zero.
			for (size_t i = 0; i < cmds.size(); i++)
				d.put32(c, kDca + uint32_t(y - 22) * 64 + 4 * uint32_t(i), cmds[i]);
		}
	}
	return d;
}

// The addresses and counts repeat the constants above: image offsets 0x40000 and 0x60000 appear at
// 0x440000 and 0x460000, and 0x1eff counts 0x1F00 longwords, or 0x7C00 bytes. Both copies must
// finish before the display starts fetching, and the wait at the end lets frames pass before the
// BIOS reports its result.
const std::string kDisplayBody = R"(
	.equ CH2, 0x4fffe0
	.equ CH1, 0x4ffff0
	lea 0x440000,%a0                | the display blobs into both banks
	lea 0x400,%a1
	move.l #0x1eff,%d0
1:	move.l (%a0)+,(%a1)+
	subq.l #1,%d0
	bpl 1b
	lea 0x460000,%a0
	lea 0x200400,%a1
	move.l #0x1eff,%d0
2:	move.l (%a0)+,(%a1)+
	subq.l #1,%d0
	bpl 2b
	move.w #0x0300,CH1+2            | ICA and DCA on, both channels
	move.w #0x0300,CH2+2
	moveq #3,%d2                    | three frames: bit 5 of the status toggles
3:	move.w CH1,%d1
	and.w #0x20,%d1
4:	move.w CH1,%d0
	and.w #0x20,%d0
	cmp.w %d0,%d1
	beq 4b
	subq.w #1,%d2
	bne 3b
)";

std::vector<uint8_t> display_bios()
{
	std::vector<uint8_t> image = cdi_bios(kDisplayBody);
	// An empty image is passed on for the caller to detect; copying the blobs into it would write
	// out of bounds.
	if (image.empty())
		return image;
	const banks d = display();
	for (int c = 0; c < 2; c++)
		std::copy(d.bank[c].begin() + kBlobStart, d.bank[c].begin() + kBlobEnd, image.begin() + kImageBank[c]);
	return image;
}

/* ----- the picture by the chip's formulas ----- */

struct plane_line
{
	// A line has 768 positions, two for each pixel of the 384-wide picture. The arrays start
	// uninitialised, so each path of decode() has to fill them completely.
	uint8_t r[768], g[768], b[768];
	uint32_t at(int i) const { return uint32_t(r[i]) << 16 | uint32_t(g[i]) << 8 | b[i]; }
	void set(int i, uint32_t c)
	{
		r[i] = uint8_t(c >> 16);
		g[i] = uint8_t(c >> 8);
		b[i] = uint8_t(c);
	}
};

int clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

// Delta for each 4-bit code. Codes 8 to 15 are negative, and the sums using them are reduced
// modulo 256.
const int kQ[16] = { 0, 1, 4, 9, 16, 27, 44, 79, -128, -79, -44, -27, -16, -9, -4, -1 };

// Expands one line's bytes to 768 positions. Coding 0 is handled first, then run-length, then
// delta YUV, CLUT4 and the byte-wide lookups; the last three repeat each pixel m times for mosaic.
plane_line decode(int plane, const band &bd, const std::vector<uint8_t> &bytes)
{
	plane_line l;
	const int coding = int((bd.icm >> (plane ? 8 : 0)) & 0xF);
	// Only file type 3 enlarges pixels, by 2, 4, 8 or 16; for the others m is 1.
	const int type = bd.ddr[plane] & 3, m = type == 3 ? 2 << ((bd.ddr[plane] >> 2) & 3) : 1;
	// The 7- and 4-bit codings of plane B use the upper half of the colour table, while 8-bit
	// coding reaches the whole table from either plane.
	auto index = [&](uint8_t b) -> int {
		switch (coding)
		{
			case 1: return b;
			case 3: return (b & 0x7F) + (plane ? 128 : 0);
			case 11: return (b & 0x0F) + (plane ? 128 : 0);
			default: return 0;
		}
	};
	auto byte = [&](size_t i) -> uint8_t { return i < bytes.size() ? bytes[i] : 0; };
	// Flat black level adds nothing to a mix, so band 6 shows plane B alone at its weight.
	if (coding == 0)
	{
		for (int i = 0; i < 768; i++)
			l.set(i, 0x101010);
		return l;
	}
	size_t n = 0;
	int x = 0;
	if (type == 2)
		while (x < 768)
		{
			const uint8_t b = byte(n++);
			// Bit 7 marks a run and a count byte follows. The -1 keeps a single pixel apart from a
			// count of 0, which means up to the end of the line.
			const int count = (b & 0x80) ? byte(n++) : -1;
			const int end = count < 0 ? x + 2 : count == 0 ? 768 : std::min(768, x + 2 * count);
			for (; x < end; x++)
				l.set(x, clut_stored(index(b)));
			if (count > 0)
				x = end;
		}
	else if (coding == 5)
	{
		int Y = (bd.dyuv[plane] >> 16) & 0xFF, U = (bd.dyuv[plane] >> 8) & 0xFF, V = bd.dyuv[plane] & 0xFF;
		// With U and V at 128 the chroma terms are zero and the result is grey at Y - 16. The
		// divisions truncate toward zero: V = 127 gives -351 / 256 = -1, where a right shift would
		// give -2.
		auto rgb = [](int y, int u, int v) {
			const int rv = (351 * v - 44928) / 256, gu = (11008 - 86 * u) / 256, gv = (22912 - 179 * v) / 256,
			          bu = (444 * u - 56832) / 256;
			return uint32_t(clamp255(y + rv - 16)) << 16 | uint32_t(clamp255(y + gu + gv - 16)) << 8 |
			       uint32_t(clamp255(y + bu - 16));
		};
		while (x < 768)
		{
			const uint8_t b0 = byte(n++), b1 = byte(n++);
			// Two bytes make two pixels: the high nibbles step U and V once, the low nibbles step
			// Y twice. From Y 128 and U 128, a first byte of 0x12 gives U1 129 and Y1 132.
			const int U1 = (U + kQ[b0 >> 4]) & 0xFF, Y1 = (Y + kQ[b0 & 0xF]) & 0xFF;
			const int V1 = (V + kQ[b1 >> 4]) & 0xFF, Y2 = (Y1 + kQ[b1 & 0xF]) & 0xFF;
			// The first pixel takes the chroma halfway between the old and new values, the second
			// the new chroma itself.
			const uint32_t p1 = rgb(Y1, (U + U1) >> 1, (V + V1) >> 1), p2 = rgb(Y2, U1, V1);
			for (int k = 0; k < 2 * m; k++)
				l.set(x++, p1);
			for (int k = 0; k < 2 * m; k++)
				l.set(x++, p2);
			U = U1, V = V1, Y = Y2;
		}
	}
	else if (coding == 11)
		while (x < 768)
		{
			// Each nibble is one position wide without mosaic. reference_row() samples even
			// positions, so just the high nibble of each byte reaches the picture.
			const uint8_t b = byte(n++);
			for (int k = 0; k < m; k++)
				l.set(x++, clut_stored((b >> 4) + (plane ? 128 : 0)));
			for (int k = 0; k < m; k++)
				l.set(x++, clut_stored((b & 0xF) + (plane ? 128 : 0)));
		}
	else
		while (x < 768)
		{
			const uint8_t b = byte(n++);
			for (int k = 0; k < 2 * m; k++)
				l.set(x++, clut_stored(index(b)));
		}
	return l;
}

// Decides whether a plane covers what lies behind it. Mode 8, used for the rear plane of each
// overlaid band, falls to the default and is opaque. In modes 5 and 6 delta YUV ignores the region
// flag but still obeys the key.
bool opaque(int mode, bool match, bool dyuv, int f0, int f1)
{
	switch (mode)
	{
		case 0: return false;
		case 1: return !match;
		case 3: return f0 == 0;
		case 4: return f1 == 0;
		case 5: return !match && (dyuv || f0 == 0);
		case 6: return !match && (dyuv || f1 == 0);
		case 9: return match;
		case 11: return f0 == 1;
		case 12: return f1 == 1;
		case 13: return match || dyuv || f0 == 1;
		case 14: return match || dyuv || f1 == 1;
		default: return true;
	}
}

// Bits 2, 1 and 0 of the index switch red, green and blue on, and bit 3 picks the brighter level;
// 0 and 8 are both black. The cursor colour uses the same table.
const uint32_t kBackdrops[16] = { 0x101010, 0x10107A, 0x107A10, 0x107A7A, 0x7A1010, 0x7A107A, 0x7A7A10, 0x7A7A7A,
	                              0x101010, 0x1010E6, 0x10E610, 0x10E6E6, 0xE61010, 0xE610E6, 0xE6E610, 0xE6E6E6 };

// Row y (22-261) of the picture with the "DEBUG" switches given.
std::vector<uint32_t> reference_row(int y, uint32_t debug)
{
	static const std::vector<band> b = bands();
	const band &bd = band_of(b, y);
	const int parity = y & 1;
	const plane_line A = decode(0, bd, bd.line[0][parity]), B = decode(1, bd, bd.line[1][parity]);
	// region arrays of the band: weights and flag 0 from the entry's position on
	int wa[768], wb[768], f0[768];
	for (int i = 0; i < 768; i++)
	{
		// The entry counts in half-pixel positions, so 400 begins at picture pixel 200. From there
		// the flag is 1 and mode 3 makes A transparent, uncovering B.
		const bool on = bd.region0 != 0 && i >= int(bd.region0 & 0x3FF);
		wa[i] = on ? int((bd.region0 >> 10) & 0x3F) : bd.weight[0];
		wb[i] = bd.weight[1];
		f0[i] = on ? 1 : 0;
	}
	// Debug bit 2 forces the backdrop numbered in bits 4-7: 0xC4 forces number 12, and 0x96 forces
	// number 9 while also disabling plane B.
	const uint32_t backdrop = kBackdrops[(debug & 4) ? (debug >> 4) & 0xF : bd.backdrop & 0xF];
	// The hold is doubled into positions: 0x800005 gives 10, so pixel 7, at position 14, shows B's
	// colour from position 10.
	const int hb = (bd.hold_b & 0x800000) ? int((2 * bd.hold_b) & 0xFF) : 0;
	std::vector<uint32_t> row(384);
	for (int j = 0; j < 384; j++)
	{
		const int i = 2 * j;
		uint32_t out = backdrop;
		auto comp = [](uint32_t c, int s) { return int((c >> s) & 0xFF); };
		// Mixed bands ignore keys, the hold, the backdrop and the debug switches.
		if (!(bd.tc & 0x800000))
		{
			out = 0;
			for (int s : { 16, 8, 0 })
			{
				const int a = comp(A.at(i), s), bb = comp(B.at(i), s);
				// The black offset of 16 is kept in A's share and left out of B's, otherwise the
				// sum would count it twice.
				const int pa = a < 16 ? 16 : ((a - 16) * wa[i] >> 6) + 16, pb = bb < 16 ? 0 : (bb - 16) * wb[i] >> 6;
				out |= uint32_t(std::min(pa + pb, 255)) << s;
			}
		}
		else
		{
			const uint32_t ca = A.at(i), cb = B.at(hb ? i - i % hb : i);
			// Keys are matched against colours before weighting; weighted ones would no longer
			// equal the stored key.
			const bool oa = !(debug & 1) && opaque(int(bd.tc & 0xF), ca == bd.key[0], (bd.icm & 0xF) == 5, f0[i], 0);
			const bool ob = !(debug & 2) &&
			                opaque(int((bd.tc >> 8) & 0xF), cb == bd.key[1], ((bd.icm >> 8) & 0xF) == 5, f0[i], 0);
			// Scales the distance from black level. A weight of 64 returns components from 16 up
			// unchanged, and lower ones are raised to 16.
			auto weigh = [&](uint32_t c, int w) {
				uint32_t o = 0;
				for (int s : { 16, 8, 0 })
				{
					const int v = comp(c, s);
					o |= uint32_t(v < 16 ? 16 : std::min(((v - 16) * w >> 6) + 16, 255)) << s;
				}
				return o;
			};
			const uint32_t pa = weigh(ca, wa[i]), pb = weigh(cb, wb[i]);
			if (bd.order == 0)
				out = oa ? pa : ob ? pb : backdrop;
			else
				out = ob ? pb : oa ? pa : backdrop;
		}
		row[size_t(j)] = out;
	}
	// the cursor
	const int cy = int((kCursorPosition >> 12) & 0x3FF), cx = int(kCursorPosition & 0x3FF);
	if (y < cy + 22 || y > cy + 37)
		return row;
	for (int x = cx; x < cx + 32 && x <= 767;)
	{
		// Each pattern bit spans two positions. A clear bit advances one position and is tested
		// again, a set one paints and advances two; with an even start both targets are the same
		// pixel.
		if (!(cursor_row(y - cy - 22) & (0x8000u >> ((x - cx) >> 1))))
		{
			x++;
			continue;
		}
		for (int p : { x >> 1, (x + 1) >> 1 })
			if (p < 384)
				row[size_t(p)] = kBackdrops[kCursorControl & 0xF];
		x += 2;
	}
	return row;
}

sys_picture reference_picture(uint32_t debug = 0)
{
	std::vector<std::vector<uint32_t>> rows;
	for (int y = 22; y < 262; y++)
		rows.push_back(reference_row(y, debug));
	return sys_computed_picture(384, 240, [&](int x, int y) { return rows[size_t(y)][size_t(x)]; });
}

sys_setup display_setup()
{
	sys_setup how;
	how.roms = cdi_bios_files(display_bios());
	return how;
}

TEST(CdiMcd212, picture_built_by_the_bios_matches_the_formulas)
{
	// the reference covers what the issue names
	const std::vector<band> b = bands();
	// Coding and file type are packed into one number, so 0x21 is run-length CLUT8 and 0x31 mosaic
	// CLUT8. Editing a band so that a combination disappears fails here instead of quietly losing
	// coverage.
	std::set<int> codings;
	for (const band &bd : b)
		for (int p = 0; p < 2; p++)
			codings.insert(int((bd.icm >> (8 * p)) & 0xF) | (bd.ddr[p] & 3) << 4);
	for (int want : { 0x01, 0x03, 0x0B, 0x05, 0x21, 0x23, 0x00, 0x31 })
		EXPECT_TRUE(codings.count(want)) << std::hex << want;

	sys_machine m("cdimono1", display_setup());
	m.run_frames(40);
	ASSERT_NE(m.output().find("Passed"), std::string::npos) << m.output();
	const sys_picture want = reference_picture();
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "");
	// two white planes at weight 63 give 255
	EXPECT_EQ(want.at(10, 3 * 24 + 5) & 0xFFFFFF, 0xFFFFFFu);
}

TEST(CdiMcd212, debug_switches_disable_planes_and_force_the_backdrop)
{
	sys_machine m("cdimono1", display_setup());
	m.run_frames(30);
	for (uint32_t debug : { 0x01u, 0x02u, 0x03u, 0xC4u, 0x96u })
	{
		SCOPED_TRACE(debug);
		// Each field is written on every round, also with 0, so switches from the previous round
		// do not linger.
		for (uint32_t mask : { 0x01u, 0x02u, 0x04u, 0xF0u })
			ASSERT_TRUE(sys_set_field(m, "DEBUG", mask, debug & mask));
		// Without running on, the comparison would still see a frame drawn under the earlier
		// switches.
		m.run_frames(2);
		EXPECT_EQ(sys_picture_difference(sys_frame(m), reference_picture(debug)), "");
	}
}

TEST(CdiMcd212, final_picture_from_the_command_line)
{
	temp_dir dir;
	const std::vector<uint8_t> image = display_bios();
	ASSERT_FALSE(image.empty());
	ASSERT_TRUE(dir.write("roms/cdimono1/cdi200.rom", std::string(image.begin(), image.end())));
	ASSERT_TRUE(dir.write("roms/cdimono1/cdi220b.rom", std::string(image.begin(), image.end())));
	// Starts nonzero so that a status left unset cannot pass for success.
	int status = -1;
	const std::string out = sys_drux(dir.path(), "cdimono1 -video none -nosound -seconds_to_run 1", &status);
	ASSERT_EQ(status, 0) << out;
	EXPECT_EQ(sys_picture_difference(sys_png_picture(dir.path() + "/snap/cdimono1/final.png"), reference_picture()), "");
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "cdimono1 -rompath roms -out stdout"));
}

TEST(CdiMcd212, width_switch_reconfigures_the_screen)
{
	sys_machine m("cdimono1", display_setup());
	m.run_frames(2);
	running_device *screen = machine_find_device(m, "screen");
	address_space *space = m.program();
	struct row { uint16_t csrw, dcr; int width; };
	// The narrow screen needs bit 1 of the first word together with 0x2000 or 0x4000 in the
	// second. The third row checks that the width returns to 384 once the second condition goes
	// away.
	for (const row &r : { row{ 0x0000, 0x2300, 384 }, row{ 0x0002, 0x2300, 360 }, row{ 0x0002, 0x0300, 384 },
	                      row{ 0x0002, 0x4300, 360 } })
	{
		memory_write_word_16be(space, 0x4ffff0, r.csrw);
		memory_write_word_16be(space, 0x4ffff2, r.dcr);
		EXPECT_EQ(video_screen_get_width(screen), r.width) << std::hex << r.csrw << " " << r.dcr;
		EXPECT_EQ(video_screen_get_visible_area(screen)->max_x, r.width - 1);
		EXPECT_EQ(video_screen_get_height(screen), 262);
	}
}

TEST(CdiMcd212, chip_items_are_saved_under_globals_and_round_trip)
{
	sys_machine m("cdimono1", display_setup());
	m.run_frames(20);
	std::map<std::string, std::pair<uint32_t, uint32_t>> items;  // key: size, count
	for (int i = 0;; i++)
	{
		void *data = nullptr;
		uint32_t size = 0, count = 0;
		const char *name = state_get_indexed_entry(m, i, &data, &size, &count);
		// A null name marks the end of the list of saved items.
		if (name == nullptr)
			break;
		items[name] = { size, count };
	}
	struct row { const char *name; uint32_t size, count; };
	for (const row &r : { row{ "mcd212->channel[0].csrr", 1, 1 }, row{ "mcd212->channel[1].dyuv_abs_start_b", 4, 1 },
	                      row{ "mcd212->channel[0].clut_r", 1, 256 }, row{ "mcd212->channel[0].cursor_pattern", 4, 16 },
	                      row{ "mcd212->channel[1].weight_factor_b", 1, 768 }, row{ "mcd212->channel[1].dca", 4, 1 },
	                      row{ "mcd212->region_flag_0", 1, 768 }, row{ "mcd212->region_flag_1", 1, 768 } })
	{
		const auto it = items.find(std::string("globals/0/") + r.name);
		// This has to be an ASSERT, since the next check dereferences the iterator.
		ASSERT_NE(it, items.end()) << r.name;
		EXPECT_EQ(it->second, std::make_pair(r.size, r.count)) << r.name;
	}
	expect_state_round_trip(m, 30);
}

} // namespace
