// vbiparse.h - laserdisc VBI data: white flags and Manchester-coded words.
//
// A captured field carries a white flag on line 11 and 24-bit codes on lines
// 16, 17 and 18. Source lines are 16-bit samples; the level of a sample is
// (sample >> shift) & 0xff.
//
// Packed record (16 bytes, big-endian):
//   0  3  field or frame number supplied by the caller
//   3  1  white flag
//   4  3  line 16 code
//   7  3  line 17 code
//  10  3  line 18 code
//  13  3  best line 17/18 code
#pragma once

#include <cstdint>

constexpr int VBI_PACKED_BYTES = 16;

struct vbi_metadata
{
	uint8_t white;          // white flag on line 11 (0 or 1)
	uint32_t line16;        // 24-bit codes, 0 = not decoded
	uint32_t line17;
	uint32_t line18;
	uint32_t line1718;      // best of lines 17 and 18
};

// Decodes lines 11, 16, 17 and 18; line n starts at source + n * sourcerowpixels.
void vbi_parse_all(const uint16_t *source, int sourcerowpixels, int sourcewidth, int sourceshift, vbi_metadata *vbi);

// 1 when the line is a white flag, else 0.
int vbi_parse_white_flag(const uint16_t *source, int sourcewidth, int sourceshift);

// Decodes expectedbits Manchester bits into result; each entry is the bit plus
// twice its confidence. Gives the number of bits decoded, 0 on failure.
int vbi_parse_manchester_code(const uint16_t *source, int sourcewidth, int sourceshift, int expectedbits, uint32_t *result);

void vbi_metadata_pack(uint8_t *dest, uint32_t framenum, const vbi_metadata *vbi);
void vbi_metadata_unpack(vbi_metadata *vbi, uint32_t *framenum, const uint8_t *source);   // framenum may be null
