// md5.h - MD5 message digest (RFC 1321), streaming.
#pragma once

#include <cstddef>
#include <cstdint>

struct md5_context
{
	uint32_t state[4];     // chaining words A, B, C, D
	uint64_t bits;         // message length so far, in bits
	uint8_t  buffer[64];   // partial block
};

void md5_start(md5_context *ctx);
void md5_feed(md5_context *ctx, const void *data, size_t length);
// Pads, and writes the 16-byte digest in the order RFC 1321 prints it.
void md5_finish(uint8_t digest[16], md5_context *ctx);

// Compresses one 64-byte block into the chaining words.
void md5_transform(uint32_t state[4], const uint8_t block[64]);
