// n64_pipe.h - the RDP's pixel pipeline: blender, frame-buffer access,
// texture pipe with its texel fetcher, the span records the edge walk fills,
// the rectangle commands and the references to the pixels being drawn.
//
// The stages run as members of N64::RDP::Processor (the drawing files:
// n64_tri, n64_span, n64_tex, n64_cc, n64_blend, n64_depth, n64_rect); the
// sub-objects hold what each stage reads beside the processor's registers.
#pragma once

#include "drux/video/n64_ops.h"

#include <cstdint>

class running_machine;

namespace N64 {
namespace RDP {

class Processor;
struct OtherModes;
struct MiscState;
struct Tile;

// Host half-words and words of the memory images (half-word h of the host
// array, not of the emulated memory).
typedef uint16_t __attribute__((may_alias)) host_u16;

inline uint16_t &host_half(uint32_t *image, uint32_t h) { return reinterpret_cast<host_u16 *>(image)[h]; }
inline uint16_t host_half(const uint32_t *image, uint32_t h) { return reinterpret_cast<const host_u16 *>(image)[h]; }
inline uint8_t host_byte(const uint32_t *image, uint32_t b) { return reinterpret_cast<const uint8_t *>(image)[b]; }

// What every stage holds of the machine and the processor.
struct PipeRefs
{
	running_machine *m_machine = nullptr;
	Processor *m_rdp = nullptr;
	OtherModes *m_other_modes = nullptr;
	MiscState *m_misc_state = nullptr;
};

class Blender : public PipeRefs
{
};

class Framebuffer : public PipeRefs
{
};

class TexFetch : public PipeRefs
{
public:
	Tile *m_tiles = nullptr;
};

class TexturePipe : public PipeRefs
{
public:
	TexFetch m_tex_fetch;
	// wrap masks by mask_s / mask_t
	uint32_t m_maskbits_table[16];
	// per tile: the clamp limits in whole texels
	int32_t m_clamp_s_diff[8];
	int32_t m_clamp_t_diff[8];
};

// What the texture pipe takes of a tile's s or t axis.
struct TexAxis
{
	int32_t low8;      // sl or tl in 10.5
	int32_t high;      // sh or th, 10.2
	int32_t diff;      // the clamp limit in whole texels
	int32_t shift;     // shift_s or shift_t
	int32_t mask;      // mask_s or mask_t; 0 for none
	int32_t mask_bit;  // the bit that selects the mirrored half
	uint32_t mask_bits;
	bool mirror;
	bool reset;        // clamping or no mask: a clamped fraction reads 0
	bool clamp;        // reset outside copy mode
};

// A tile's texture-pipe constants, gathered once a drawing call; filter is
// the fetch and filter compiled for the tile's format and size and the
// sample type.
struct TileCoords
{
	const Tile *tile;
	TexAxis s, t;
	uint32_t (Processor::*filter)(const TileCoords &, int32_t, int32_t) const;
};

// One scanline of a triangle.
struct Span
{
	int32_t m_lx, m_rx;
	int32_t m_s, m_t, m_w;
	int32_t m_r, m_g, m_b, m_a;
	int32_t m_z;
	uint8_t m_cvg[1024];
	int32_t m_dymax;
	int32_t m_ds, m_dt, m_dw;
	int32_t m_dr, m_dg, m_db, m_da;
	int32_t m_dz;
	int32_t m_dzpix;
	// m_cvg[0..639] is zero outside [m_cvg_lo, m_cvg_hi): the edge walk's
	// clear of those 640 bytes touches only what a triangle wrote
	uint16_t m_cvg_lo, m_cvg_hi;
};

// Texture_Rectangle and Texture_Rectangle_Flip: corners 10.2, s and t 10.5,
// dsdx and dtdy 5.10 (signed).
struct TexRectangle
{
	uint32_t tilenum;
	uint16_t xl, yl, xh, yh;
	int16_t s, t, dsdx, dtdy;
	bool flip;
};

struct FillRectangle
{
	uint16_t xl, yl, xh, yh;
};

// A colour pixel: a 16-bit pixel with its hidden byte, or a 32-bit pixel.
struct PixelRef
{
	uint16_t *half = nullptr;
	uint8_t *hidden = nullptr;
	uint32_t *word = nullptr;
};

// A depth pixel with its hidden byte.
struct DepthRef
{
	uint16_t *half = nullptr;
	uint8_t *hidden = nullptr;
};

} // namespace RDP
} // namespace N64
