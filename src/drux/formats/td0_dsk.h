// td0_dsk.h - Teledisk images (read-only): a 12-byte header, an optional
// comment block, then track records with their sector records, each
// sector's data stored as is (encoding 0), as repeated 2-byte patterns (1)
// or as runs of literals and repeated patterns (2). Files starting with
// "td" hold everything after the header as one LZHUF stream, expanded
// when the image is opened.
#pragma once

#include "drux/formats/flopimg.h"

#include <cstddef>
#include <cstdint>

floppy_error td0_dsk_identify(floppy_image *floppy, const floppy_format *format, int *vote);
floppy_error td0_dsk_construct(floppy_image *floppy, const floppy_format *format, option_resolution *params);

// The LZHUF stream: LZSS over a 4,096-byte ring (first 4,036 bytes spaces,
// writing from 4,036) with matches of 3 to 60 bytes, its 314 codes (256
// literals, 58 lengths) in an adaptive Huffman tree of 627 nodes rebuilt
// when the root's frequency reaches 0x8000.
enum
{
	TD0_LZ_N = 4096,
	TD0_LZ_F = 60,
	TD0_LZ_THRESHOLD = 2,
	TD0_LZ_N_CHAR = 256 - TD0_LZ_THRESHOLD + TD0_LZ_F,
	TD0_LZ_T = TD0_LZ_N_CHAR * 2 - 1,
	TD0_LZ_R = TD0_LZ_T - 1
};

// The adaptive Huffman tree; an encoder keeps one in step with the decoder.
struct td0_huffman
{
	uint16_t freq[TD0_LZ_T + 1];
	int16_t  prnt[TD0_LZ_T + TD0_LZ_N_CHAR];
	int16_t  son[TD0_LZ_T];
};
void td0_huffman_start(td0_huffman *tree);
// Counts code c, rebuilding the tree first when its root is full.
void td0_huffman_update(td0_huffman *tree, int c);
// The upper six bits of a match position from the byte that starts its
// code, and the code's length in bits before the lower six.
int td0_position_code(int byte);
int td0_position_length(int byte);

// Decodes the stream of in[0 .. length) in blocks: td0_lzhuf_init starts
// over; each td0_lzhuf_read_block gives up to buflen bytes, fewer once the
// input runs out.
void td0_lzhuf_init(const uint8_t *in, size_t length);
size_t td0_lzhuf_read_block(uint8_t *buf, size_t buflen);
