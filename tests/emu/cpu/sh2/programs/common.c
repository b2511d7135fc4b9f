// common.c - the common integer program of the SH cores: a bitwise CRC-32,
// an insertion sort of pseudo-random words, and shifts and rotates. Built
// big-endian for the SH-2 and little-endian for the SH-4; the output does
// not depend on the byte order. ROUNDS sets the length of the CRC loop.
#include "shsys.h"

#ifndef ROUNDS
#define ROUNDS 4
#endif

static unsigned char data[1024];
static unsigned words[64];

static unsigned crc32(const unsigned char *p, int n, unsigned c)
{
	while (n--)
	{
		c ^= *p++;
		for (int k = 0; k < 8; k++)
			c = (c >> 1) ^ (0xedb88320u & -(c & 1));
	}
	return c;
}

static unsigned rotl1(unsigned x) { return (x << 1) | (x >> 31); }
static unsigned rotr8(unsigned x) { return (x >> 8) | (x << 24); }

int main(void)
{
	unsigned seed = 12345;
	for (unsigned i = 0; i < sizeof(data); i++)
	{
		seed = seed * 1103515245u + 12345u;
		data[i] = (unsigned char)(seed >> 16);
	}
	unsigned c = ~0u;
	for (int r = 0; r < ROUNDS; r++)
		c = crc32(data, sizeof(data), c);
	put("crc ");
	hex(~c);
	putch('\n');

	for (int i = 0; i < 64; i++)
	{
		seed = seed * 69069u + 1u;
		words[i] = seed;
	}
	for (int i = 1; i < 64; i++)
	{
		const unsigned v = words[i];
		int j = i - 1;
		while (j >= 0 && (int)words[j] > (int)v)
		{
			words[j + 1] = words[j];
			j--;
		}
		words[j + 1] = v;
	}
	unsigned sum = 0;
	put("sorted ");
	for (int i = 0; i < 64; i++)
	{
		sum = rotl1(sum) ^ words[i];
		if ((i & 15) == 15)
			hex(words[i]);
	}
	hex(sum);
	putch('\n');

	unsigned x = 0x80000001u, y = 0x12345678u;
	int s = -123456789;
	put("shifts ");
	for (int i = 0; i < 6; i++)
	{
		x = rotl1(x) ^ (y >> 2);
		y = rotr8(y) + (x << 16);
		s = (s >> 1) ^ (int)(x << 8);
		hex(x);
		hex(y);
		hex((unsigned)s);
	}
	putch('\n');
	return (int)(sum & 0x7f) == 0x7f ? 1 : 0;
}
