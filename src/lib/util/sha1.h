// sha1.h - SHA-1 message digest (FIPS 180-1), streaming.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int SHA1_DIGEST_SIZE = 20;

struct sha1_context
{
	uint32_t state[5];     // chaining words H0..H4
	uint64_t blocks;       // 64-byte blocks compressed so far
	uint8_t  buffer[64];   // partial block
	uint32_t index;        // bytes in the partial block
};

void sha1_start(sha1_context *ctx);
// The length comes before the data.
void sha1_feed(sha1_context *ctx, size_t length, const void *data);
// Pads and appends the length; read the result with sha1_read_digest.
void sha1_finish(sha1_context *ctx);
// The first n (at most 20) digest bytes, each word most significant byte first.
void sha1_read_digest(const sha1_context *ctx, unsigned n, uint8_t *digest);

// Compresses one 64-byte block into the chaining words.
void sha1_transform(uint32_t state[5], const uint8_t block[64]);
