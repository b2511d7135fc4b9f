// huffman.h - canonical, length-limited Huffman coding of byte data.
//
// Data is addressed as a grid: width bytes per row, height rows, a row stride
// in bytes, and the byte for position x of a row taken at (x ^ xor), so an xor
// of 1 reads 16-bit values byte-swapped. With n interleaved contexts, position
// x of a row uses context x % n; a context given at several places forms one
// stream over all of them (one histogram, one previous byte, one run).
//
// Two modes: plain (256 codes, one per byte value) and delta-RLE (272 codes:
// 0-255 byte deltas, 256-263 runs of 8-15, 264-271 runs of 16 << (code - 264)).
#pragma once

#include <cstdint>

constexpr int HUFFMAN_MAX_BITS = 24;
constexpr int HUFFMAN_CODES = 256;
constexpr int HUFFMAN_DELTARLE_CODES = 272;

enum huffman_error
{
	HUFFERR_NONE = 0,
	HUFFERR_OUT_OF_MEMORY = 1,
	HUFFERR_TOO_MANY_BITS = 2,                 // maximum code length above 24
	HUFFERR_INVALID_DATA = 3,                  // data inconsistent with the tree
	HUFFERR_INPUT_BUFFER_TOO_SMALL = 4,        // the decoder ran past its source
	HUFFERR_OUTPUT_BUFFER_TOO_SMALL = 5,
	HUFFERR_INTERNAL_INCONSISTENCY = 6         // code lengths do not form a canonical code
};

struct huffman_node
{
	huffman_node *parent;
	uint32_t count;
	uint32_t weight;
	uint32_t bits;          // canonical code, right-aligned
	uint8_t numbits;        // code length, 0 = unused
};

struct huffman_context
{
	uint8_t maxbits;                                    // maximum code length
	uint8_t lookupdirty;                                // lookup table out of date
	uint8_t prevdata;                                   // previous byte (delta-RLE)
	uint32_t datahisto[HUFFMAN_DELTARLE_CODES];
	uint32_t rleremaining;                              // positions left in the current run
	huffman_node huffnode[2 * HUFFMAN_DELTARLE_CODES];  // leaves, then internal nodes
	uint16_t *lookup;                                   // 1 << maxbits entries: (code << 6) | length
};

huffman_error huffman_create_context(huffman_context **context, int maxbits);
void huffman_free_context(huffman_context *context);

// Plain mode (256 codes).
huffman_error huffman_compute_tree(huffman_context *context, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor);
huffman_error huffman_compute_tree_interleaved(int numcontexts, huffman_context **contexts, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor);
huffman_error huffman_export_tree(huffman_context *context, uint8_t *dest, uint32_t dlength, uint32_t *actlength);
huffman_error huffman_import_tree(huffman_context *context, const uint8_t *source, uint32_t slength, uint32_t *actlength);
huffman_error huffman_encode_data(huffman_context *context, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor, uint8_t *dest, uint32_t dlength, uint32_t *actlength);
huffman_error huffman_encode_data_interleaved(int numcontexts, huffman_context **contexts, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor, uint8_t *dest, uint32_t dlength, uint32_t *actlength);
huffman_error huffman_decode_data(huffman_context *context, const uint8_t *source, uint32_t slength, uint8_t *dest, uint32_t dwidth, uint32_t dheight, uint32_t dstride, uint32_t dxor, uint32_t *actlength);
huffman_error huffman_decode_data_interleaved(int numcontexts, huffman_context **contexts, const uint8_t *source, uint32_t slength, uint8_t *dest, uint32_t dwidth, uint32_t dheight, uint32_t dstride, uint32_t dxor, uint32_t *actlength);

// Delta-RLE mode (272 codes).
huffman_error huffman_deltarle_compute_tree(huffman_context *context, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor);
huffman_error huffman_deltarle_compute_tree_interleaved(int numcontexts, huffman_context **contexts, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor);
huffman_error huffman_deltarle_export_tree(huffman_context *context, uint8_t *dest, uint32_t dlength, uint32_t *actlength);
huffman_error huffman_deltarle_import_tree(huffman_context *context, const uint8_t *source, uint32_t slength, uint32_t *actlength);
huffman_error huffman_deltarle_encode_data(huffman_context *context, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor, uint8_t *dest, uint32_t dlength, uint32_t *actlength);
huffman_error huffman_deltarle_encode_data_interleaved(int numcontexts, huffman_context **contexts, const uint8_t *source, uint32_t swidth, uint32_t sheight, uint32_t sstride, uint32_t sxor, uint8_t *dest, uint32_t dlength, uint32_t *actlength);
huffman_error huffman_deltarle_decode_data(huffman_context *context, const uint8_t *source, uint32_t slength, uint8_t *dest, uint32_t dwidth, uint32_t dheight, uint32_t dstride, uint32_t dxor, uint32_t *actlength);
huffman_error huffman_deltarle_decode_data_interleaved(int numcontexts, huffman_context **contexts, const uint8_t *source, uint32_t slength, uint8_t *dest, uint32_t dwidth, uint32_t dheight, uint32_t dstride, uint32_t dxor, uint32_t *actlength);
