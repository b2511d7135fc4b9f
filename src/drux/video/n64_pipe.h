// n64_pipe.h - the RDP's pixel pipeline: blender, frame-buffer access,
// texture pipe with its texel fetcher, and the span records the edge walk
// fills.
#pragma once

#include <cstdint>

namespace N64 {
namespace RDP {

class Processor;

class Blender
{
};

class Framebuffer
{
};

class TexFetch
{
};

class TexturePipe
{
public:
	TexFetch m_tex_fetch;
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
};

} // namespace RDP
} // namespace N64
