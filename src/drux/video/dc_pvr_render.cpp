// PowerVR2 texture sampling, pixel blending, render and frame-buffer write-back.
#include "drux/video/dc_pvr_render.h"

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/timer.h"

namespace {

constexpr attotime usec(int64_t n)
{
	return attotime_make(0, n * (ATTOSECONDS_PER_SECOND / 1000000));
}

}  // namespace

const ta_blend_fn pvr_blend_table[64] = {};
const uint32_t pvr_mipmap_offset_16bit[8] = {};
const uint32_t pvr_mipmap_offset_8bit[8] = {};
const uint32_t pvr_mipmap_offset_4bit[8] = {};
const uint32_t pvr_mipmap_offset_vq[8] = {};

void pvr_render_span(bitmap_t *, const ta_texture *, float, float, pvr_edge, pvr_edge, pvr_edge, pvr_edge)
{
}

void pvr_render_triangle(bitmap_t *, const ta_texture *, const ta_vertex *, const ta_vertex *, const ta_vertex *)
{
}

void pvr_accumulationbuffer_to_framebuffer(address_space *)
{
}

/* ----- textures ----- */

uint32_t pvr_texel_default(const ta_texture *, float u, float v)
{
	const int32_t iu = int32_t(u), iv = int32_t(v);
	return ((iu ^ iv) & 4) == 0 ? 0xFF0000FFu : 0xFFFFFF00u;
}

uint32_t pvr_blend_none(uint32_t s, uint32_t)
{
	return s;
}

void pvr_texture_setup(ta_texture *t)
{
	const ta_poly_state *p = &pvr.ta.poly;
	*t = ta_texture{};
	t->r = pvr_texel_default;
	t->blend = pvr_blend_none;
	t->textured = int32_t(p->texture);
	if (!t->textured)
		return;
	t->address = p->textureaddress * 8;
	const uint32_t format = p->pixelformat;
	uint32_t mode = p->vqcompressed * 2 + ((format != 5 && format != 6) ? p->scanorder : 0);
	bool mipmapped = false;
	if (mode & 1)
		mode += p->stride_select * 4;
	else
		mipmapped = p->mipmapped != 0;
	const uint32_t usize = p->textureusize, vsize = mipmapped ? p->textureusize : p->texturevsize;
	t->sizex = 8 << usize;
	t->sizey = 8 << vsize;
	t->twiddle_index = pvr.twiddle_index[usize * 8 + vsize];
	t->vqbase = t->address;
	t->filter_mode = int32_t(p->filtermode);
}

/* ----- render ----- */

void pvr_render(running_machine *)
{
	dc_pvr_state *s = &pvr;
	int32_t found = -1;
	for (int32_t i = 0; i < TA_LIST_BUFFERS && found < 0; i++)
		if (s->grab[i].key == s->regs[PARAM_BASE] && s->grab[i].valid && !s->grab[i].busy)
			found = i;
	if (found < 0)
		throw_fatalerror("TA grabber error A!\n");
	ta_list_buffer *lb = &s->grab[found];
	lb->busy = 1;
	s->start_render_received = 1;
	s->renderbuffer = found;
	lb->busy = 0;
	timer_arm_once(s->endofrender_timer_isp, usec(4000), 0);
}

