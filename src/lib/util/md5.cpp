// md5.cpp - MD5 message digest.
#include "md5.h"

#include <cstring>

static inline uint32_t md5_rotl(uint32_t x, int n)
{
	return (x << n) | (x >> (32 - n));
}

static inline uint32_t md5_get32(const uint8_t *p)
{
	return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

// Per-step shift amounts, four per round.
static const int md5_shift[4][4] =
{
	{ 7, 12, 17, 22 },
	{ 5,  9, 14, 20 },
	{ 4, 11, 16, 23 },
	{ 6, 10, 15, 21 }
};

// T[i] = floor(abs(sin(i + 1)) * 2^32)
static const uint32_t md5_sine[64] =
{
	0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
	0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
	0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
	0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
	0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
	0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
	0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
	0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391
};

void md5_transform(uint32_t state[4], const uint8_t block[64])
{
	uint32_t x[16];
	for (int i = 0; i < 16; i++)
		x[i] = md5_get32(block + 4 * i);

	uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
	for (int i = 0; i < 64; i++)
	{
		uint32_t f;
		int k;
		switch (i >> 4)
		{
			case 0:  f = (b & c) | (~b & d);  k = i;                break;
			case 1:  f = (b & d) | (c & ~d);  k = (5 * i + 1) & 15; break;
			case 2:  f = b ^ c ^ d;           k = (3 * i + 5) & 15; break;
			default: f = c ^ (b | ~d);        k = (7 * i) & 15;     break;
		}
		uint32_t t = d;
		d = c;
		c = b;
		b = b + md5_rotl(a + f + md5_sine[i] + x[k], md5_shift[i >> 4][i & 3]);
		a = t;
	}
	state[0] += a;
	state[1] += b;
	state[2] += c;
	state[3] += d;
}

void md5_start(md5_context *ctx)
{
	ctx->state[0] = 0x67452301;
	ctx->state[1] = 0xefcdab89;
	ctx->state[2] = 0x98badcfe;
	ctx->state[3] = 0x10325476;
	ctx->bits = 0;
	memset(ctx->buffer, 0, sizeof(ctx->buffer));
}

void md5_feed(md5_context *ctx, const void *data, size_t length)
{
	if (length == 0)
		return;
	const uint8_t *src = static_cast<const uint8_t *>(data);
	size_t used = size_t(ctx->bits >> 3) & 63;
	ctx->bits += uint64_t(length) << 3;

	if (used != 0)
	{
		size_t take = 64 - used;
		if (length < take)
		{
			memcpy(ctx->buffer + used, src, length);
			return;
		}
		memcpy(ctx->buffer + used, src, take);
		md5_transform(ctx->state, ctx->buffer);
		src += take;
		length -= take;
	}
	for (; length >= 64; src += 64, length -= 64)
		md5_transform(ctx->state, src);
	memcpy(ctx->buffer, src, length);
}

void md5_finish(uint8_t digest[16], md5_context *ctx)
{
	uint64_t bits = ctx->bits;
	uint8_t pad[72] = { 0x80 };
	size_t used = size_t(bits >> 3) & 63;
	size_t padlen = (used < 56) ? (56 - used) : (120 - used);
	md5_feed(ctx, pad, padlen);

	uint8_t len[8];
	for (int i = 0; i < 8; i++)
		len[i] = uint8_t(bits >> (8 * i));
	md5_feed(ctx, len, 8);

	for (int i = 0; i < 4; i++)
		for (int j = 0; j < 4; j++)
			digest[4 * i + j] = uint8_t(ctx->state[i] >> (8 * j));
	memset(ctx->buffer, 0, sizeof(ctx->buffer));
}
