// sha1.cpp - SHA-1 message digest.
#include "sha1.h"

#include <cstring>

// Computes SHA-1 digests of data that arrives in pieces of any size. sha1_start loads the initial
// state, sha1_feed compresses full 64-byte blocks and keeps the remainder in the context, and
// sha1_finish pads that remainder and adds the message length. sha1_read_digest gives the digest
// only after sha1_finish, and the context needs sha1_start again before the next message.
static inline uint32_t sha1_rotl(uint32_t x, int n)
{
	return (x << n) | (x >> (32 - n));
}

void sha1_transform(uint32_t state[5], const uint8_t block[64])
{
	uint32_t w[80];
	for (int i = 0; i < 16; i++)
		w[i] = (uint32_t(block[4 * i]) << 24) | (uint32_t(block[4 * i + 1]) << 16)
			| (uint32_t(block[4 * i + 2]) << 8) | uint32_t(block[4 * i + 3]);
	for (int i = 16; i < 80; i++)
		w[i] = sha1_rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

	uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
	for (int i = 0; i < 80; i++)
	{
		uint32_t f, k;
		if (i < 20)      { f = (b & c) | (~b & d);          k = 0x5a827999; }
		else if (i < 40) { f = b ^ c ^ d;                   k = 0x6ed9eba1; }
		else if (i < 60) { f = (b & c) | (b & d) | (c & d); k = 0x8f1bbcdc; }
		else             { f = b ^ c ^ d;                   k = 0xca62c1d6; }
		uint32_t t = sha1_rotl(a, 5) + f + e + k + w[i];
		e = d;
		d = c;
		c = sha1_rotl(b, 30);
		b = a;
		a = t;
	}
	state[0] += a;
	state[1] += b;
	state[2] += c;
	state[3] += d;
	state[4] += e;
}

void sha1_start(sha1_context *ctx)
{
	ctx->state[0] = 0x67452301;
	ctx->state[1] = 0xefcdab89;
	ctx->state[2] = 0x98badcfe;
	ctx->state[3] = 0x10325476;
	ctx->state[4] = 0xc3d2e1f0;
	ctx->blocks = 0;
	ctx->index = 0;
	memset(ctx->buffer, 0, sizeof(ctx->buffer));
}

void sha1_feed(sha1_context *ctx, size_t length, const void *data)
{
	if (length == 0)
		return;
	const uint8_t *src = static_cast<const uint8_t *>(data);

	if (ctx->index != 0)
	{
		// With 60 bytes held, 4 more complete the block; a shorter piece is only appended and
		// leaves the state alone.
		size_t take = 64 - ctx->index;
		if (length < take)
		{
			memcpy(ctx->buffer + ctx->index, src, length);
			ctx->index += uint32_t(length);
			return;
		}
		memcpy(ctx->buffer + ctx->index, src, take);
		sha1_transform(ctx->state, ctx->buffer);
		ctx->blocks++;
		src += take;
		length -= take;
	}
	for (; length >= 64; src += 64, length -= 64)
	{
		sha1_transform(ctx->state, src);
		ctx->blocks++;
	}
	memcpy(ctx->buffer, src, length);
	ctx->index = uint32_t(length);
}

void sha1_finish(sha1_context *ctx)
{
	// The length must be taken before the 0x80 marker raises index; "abc" gives 3 << 3 = 24 bits.
	uint64_t bits = (ctx->blocks * 64 + ctx->index) << 3;

	ctx->buffer[ctx->index++] = 0x80;
	// The last 8 bytes belong to the length: 55 held bytes become 56 with the marker and fit,
	// while 56 become 57 and push the length into another block.
	if (ctx->index > 56)
	{
		memset(ctx->buffer + ctx->index, 0, 64 - ctx->index);
		sha1_transform(ctx->state, ctx->buffer);
		ctx->index = 0;
	}
	memset(ctx->buffer + ctx->index, 0, 56 - ctx->index);
	for (int i = 0; i < 8; i++)
		ctx->buffer[56 + i] = uint8_t(bits >> (56 - 8 * i));
	sha1_transform(ctx->state, ctx->buffer);
	ctx->blocks++;
	ctx->index = 0;
	memset(ctx->buffer, 0, sizeof(ctx->buffer));
}

void sha1_read_digest(const sha1_context *ctx, unsigned n, uint8_t *digest)
{
	if (n > SHA1_DIGEST_SIZE)
		n = SHA1_DIGEST_SIZE;
	// Byte 5 comes from word 5 >> 2 = 1, shifted right by 24 - 8 * 1 = 16.
	for (unsigned i = 0; i < n; i++)
		digest[i] = uint8_t(ctx->state[i >> 2] >> (24 - 8 * (i & 3)));
}
