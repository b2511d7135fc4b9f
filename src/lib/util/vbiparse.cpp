// vbiparse.cpp - laserdisc VBI data: white flags and Manchester-coded words.
#include "lib/util/vbiparse.h"

#include "lib/util/byteord.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int MAX_SOURCE_WIDTH = 1024;

// Slice comparison that treats positions outside the line as unchanged.
inline bool slice_differs(const uint8_t *slice, int width, int a, int b)
{
	if (a < 0 || b < 0 || a >= width || b >= width)
		return false;
	return slice[a] != slice[b];
}

// Sum of (level - mid) over the samples first..last, clipped to the line.
inline int half_sum(const uint16_t *source, int width, int shift, int mid, int first, int last, bool &empty)
{
	if (first < 0)
		first = 0;
	if (last > width - 1)
		last = width - 1;
	empty = (first > last);
	int sum = 0;
	for (int x = first; x <= last; x++)
		sum += ((source[x] >> shift) & 0xff) - mid;
	return sum;
}

template <int Bits>
int parse_manchester(const uint16_t *source, int sourcewidth, int sourceshift, int expectedbits, uint32_t *result)
{
	const int bits = (Bits != 0) ? Bits : expectedbits;
	if (sourcewidth < 1 || sourcewidth > MAX_SOURCE_WIDTH || bits < 1)
		return 0;

	// no signal unless the levels straddle the middle
	int minval = 255, maxval = 0;
	for (int x = 0; x < sourcewidth; x++)
	{
		const int level = (source[x] >> sourceshift) & 0xff;
		if (level < minval)
			minval = level;
		if (level > maxval)
			maxval = level;
	}
	if (maxval < 128 || minval > 128)
		return 0;

	const int mid = (minval + maxval) / 2;
	const int lowthresh = mid - (mid - minval) / 2;
	const int highthresh = mid + (maxval - mid) / 2;

	// slice with hysteresis
	uint8_t slice[MAX_SOURCE_WIDTH];
	uint8_t prev = (source[0] > mid) ? 1 : 0;
	for (int x = 0; x < sourcewidth; x++)
	{
		const int level = (source[x] >> sourceshift) & 0xff;
		if (level >= highthresh)
			prev = 1;
		else if (level <= lowthresh)
			prev = 0;
		slice[x] = prev;
	}

	int firstedge = 0;
	while (firstedge < sourcewidth - 1 && slice[firstedge + 1] == slice[firstedge])
		firstedge++;
	if (firstedge >= sourcewidth - 1)
		return 0;

	// find the clock that puts the most edges closest to the bit boundaries
	int bestscore = 1000;
	double bestperiod = 0;
	for (double period = double(sourcewidth) / bits; period >= 2.0; period -= 1.0 / bits)
	{
		int score = 0;
		int k;
		for (k = 1; k < bits; k++)
		{
			const int p = firstedge + int(period * k);
			if (slice_differs(slice, sourcewidth, p, p + 1))
				score += 0;
			else if (slice_differs(slice, sourcewidth, p + 2, p + 1) || slice_differs(slice, sourcewidth, p - 1, p))
				score += 1;
			else if (slice_differs(slice, sourcewidth, p + 3, p + 2) || slice_differs(slice, sourcewidth, p - 2, p - 1))
				score += 2;
			else if (slice_differs(slice, sourcewidth, p + 4, p + 3) || slice_differs(slice, sourcewidth, p - 3, p - 2))
				score += 3;
			else
				break;
			if (score >= bestscore)
				break;
		}
		if (k == bits)
		{
			bestscore = score;
			bestperiod = period;
		}
	}
	if (bestperiod == 0)
		return 0;

	// each bit is low then high (1) or high then low (0) around its boundary
	for (int i = 0; i < bits; i++)
	{
		const int first1 = firstedge + int(std::ceil((i - 0.5) * bestperiod));
		const int last1 = firstedge + int(std::floor(i * bestperiod));
		const int first2 = firstedge + int(std::ceil(i * bestperiod));
		const int last2 = firstedge + int(std::floor((i + 0.5) * bestperiod));
		bool empty1, empty2;
		const int sum1 = half_sum(source, sourcewidth, sourceshift, mid, first1, last1, empty1);
		const int sum2 = half_sum(source, sourcewidth, sourceshift, mid, first2, last2, empty2);
		const bool nonneg1 = (sum1 >= 0 || empty1);
		const bool nonneg2 = (sum2 >= 0 || empty2);
		if (nonneg1 == nonneg2)
			return 0;
		const uint32_t bit = (!nonneg1 && nonneg2) ? 1 : 0;
		result[i] = 2 * uint32_t(std::abs(sum1) + std::abs(sum2)) + bit;
	}
	return bits;
}

// Digits 0-3 of a code are all decimal.
inline bool low_digits_decimal(uint32_t code)
{
	for (int shift = 0; shift < 16; shift += 4)
		if (((code >> shift) & 0xf) > 9)
			return false;
	return true;
}

} // anonymous namespace


int vbi_parse_white_flag(const uint16_t *source, int sourcewidth, int sourceshift)
{
	int histo[256] = { 0 };
	for (int x = 0; x < sourcewidth; x++)
		histo[(source[x] >> sourceshift) & 0xff]++;
	const int onepercent = sourcewidth / 100;

	int lopoint, hipoint, count;
	for (lopoint = 0, count = 0; lopoint < 255; lopoint++)
		if ((count += histo[lopoint]) > onepercent)
			break;
	for (hipoint = 255, count = 0; hipoint > 0; hipoint--)
		if ((count += histo[hipoint]) > onepercent)
			break;

	const int spread = hipoint - lopoint;
	if (spread < 10)
		return 0;

	int peak = 0;
	for (int level = 1; level < 256; level++)
		if (histo[level] > histo[peak])
			peak = level;
	return (lopoint + spread * 9 / 10 < peak) ? 1 : 0;
}

int vbi_parse_manchester_code(const uint16_t *source, int sourcewidth, int sourceshift, int expectedbits, uint32_t *result)
{
	return parse_manchester<0>(source, sourcewidth, sourceshift, expectedbits, result);
}

void vbi_parse_all(const uint16_t *source, int sourcerowpixels, int sourcewidth, int sourceshift, vbi_metadata *vbi)
{
	uint32_t bits[3][24] = {};
	uint32_t *const codes[3] = { &vbi->line16, &vbi->line17, &vbi->line18 };

	std::memset(vbi, 0, sizeof(*vbi));
	vbi->white = uint8_t(vbi_parse_white_flag(source + 11 * sourcerowpixels, sourcewidth, sourceshift));

	for (int line = 0; line < 3; line++)
	{
		const uint16_t *linesrc = source + (16 + line) * sourcerowpixels;
		if (parse_manchester<24>(linesrc, sourcewidth, sourceshift, 24, bits[line]) == 24)
		{
			uint32_t code = 0;
			for (int b = 0; b < 24; b++)
				code = (code << 1) | (bits[line][b] & 1);
			*codes[line] = code;
		}
	}

	const uint32_t line17 = vbi->line17;
	const uint32_t line18 = vbi->line18;
	bool merge = false;
	if (line17 == 0)
		vbi->line1718 = line18;
	else if (line18 == 0)
		vbi->line1718 = line17;
	else if (line17 == line18)
		vbi->line1718 = line17;
	else if ((line17 & 0xf00000) == 0xf00000 && (line18 & 0xf00000) == 0xf00000)
	{
		if (!low_digits_decimal(line17))
			vbi->line1718 = line18;
		else if (low_digits_decimal(line18))
			merge = true;
		else
			vbi->line1718 = line17;
	}
	else
		merge = true;

	// take each bit from the line that is surer of it
	if (merge)
	{
		uint32_t code = 0;
		for (int b = 0; b < 24; b++)
		{
			const uint32_t entry = (bits[1][b] > bits[2][b]) ? bits[1][b] : bits[2][b];
			code = (code << 1) | (entry & 1);
		}
		vbi->line1718 = code;
	}
}

void vbi_metadata_pack(uint8_t *dest, uint32_t framenum, const vbi_metadata *vbi)
{
	put_be24(&dest[0], framenum);
	dest[3] = vbi->white;
	put_be24(&dest[4], vbi->line16);
	put_be24(&dest[7], vbi->line17);
	put_be24(&dest[10], vbi->line18);
	put_be24(&dest[13], vbi->line1718);
}

void vbi_metadata_unpack(vbi_metadata *vbi, uint32_t *framenum, const uint8_t *source)
{
	if (framenum != nullptr)
		*framenum = get_be24(&source[0]);
	vbi->white = source[3];
	vbi->line16 = get_be24(&source[4]);
	vbi->line17 = get_be24(&source[7]);
	vbi->line18 = get_be24(&source[10]);
	vbi->line1718 = get_be24(&source[13]);
}
