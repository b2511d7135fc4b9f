// PowerVR2 registers and display timing, the tile-accelerator FIFO with its
// display-list capture, and the video output.
#include "drux/video/dc_pvr.h"

#include "drux/machine/dc.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memdirect.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>

// Models the PowerVR2's registers, display timing, display-list input and picture output around
// this single shared state. Register writes land in regs first and may then reset the FIFO, move
// timers, reshape the screen or start a render. FIFO words gather into parameters of 8 or 16
// words, which open and close lists and append vertices and strips to the current grab buffer.
// One-shot timers raise the blanking, end-of-list and end-of-render interrupts. Each screen update
// rebuilds the palette, fills the border colour and copies the framebuffer over it.
// pvr_video_start must run first, because it clears the state and allocates the timers.
dc_pvr_state pvr;

namespace {

constexpr uint64_t UPPER_HALF = 0xFFFFFFFF00000000ull;

constexpr attotime usec(int64_t n)
{
	// Divides before multiplying: a microsecond is a whole number of attoseconds, so nothing is
	// lost. The seconds part stays 0, so n must be below one second.
	return attotime_make(0, n * (ATTOSECONDS_PER_SECOND / 1000000));
}

// The register and the 32-bit data a bus access addresses.
inline uint32_t reg_index(offs_t offset, uint64_t mem_mask)
{
	// The bus offset counts 64-bit words and each holds two registers. A mask of exactly the upper
	// half picks the odd one, any other mask the even one: offset 3 gives register 7 or 6. The
	// final AND wraps the index into the register array.
	return ((offset << 1) | (mem_mask == UPPER_HALF ? 1 : 0)) & (PVR_REG_WORDS - 1);
}

inline void raise_irq(running_machine *machine, int bit)
{
	// The status bit has to be set before the update, which works out the interrupt lines again.
	dc_sysctrl_regs[SB_ISTNRM] |= 1u << bit;
	dc_update_interrupts(machine);
}

inline float as_float(uint32_t w)
{
	// Copying the bytes reinterprets the bits without breaking the aliasing rules a pointer cast
	// would.
	float f;
	std::memcpy(&f, &w, sizeof f);
	return f;
}

/* ----- vertex types ----- */

// Vertex-type code by colour type (rows) and texture mode: untextured,
// textured, 16-bit UV, offset colour, offset colour with 16-bit UV.
constexpr uint8_t vertex_codes[4][5] = {
	{ 1, 2, 3, 2, 3 },     // packed colour
	{ 4, 5, 6, 5, 6 },     // floating colour
	{ 7, 8, 9, 10, 11 },   // intensity 1
	{ 12, 13, 14, 13, 14 } // intensity 2
};

// Fills the table that ta_fifo_word looks up with the low bits of the object control word. Bits
// 4-5 are the colour type, bit 3 texture, bit 2 offset colour, bit 0 16-bit UV; bit 1 has no
// effect. For example 0x2D is colour 2 with all three flags set: column 1 + 2 + 1 = 4, code 11.
void build_vertex_types(dc_pvr_state *s)
{
	for (uint32_t i = 0; i < 64; i++)
	{
		const uint32_t colour = (i >> 4) & 3, textured = (i >> 3) & 1, offset = (i >> 2) & 1, uv16 = i & 1;
		s->vertex_type[i] = textured ? vertex_codes[colour][1 + offset * 2 + uv16] : vertex_codes[colour][0];
	}
}

/* ----- twiddle tables ----- */

void build_twiddle_tables(dc_pvr_state *s)
{
	// Table d interleaves the low d bits of a coordinate and leaves the bits above them linear,
	// which serves textures longer in one direction. With d = 3 and j = 13, the low bits 101
	// spread to 17 for v and 34 for u, and the remaining 8 moves up to 64, giving 81 and 98. ORing
	// a u entry with a v entry of the same table gives the twiddled position, as long as only one
	// of them has high bits.
	for (uint32_t d = 0; d < 15; d++)
		for (uint32_t j = 0; j < 1024; j++)
		{
			const uint32_t low = j & ((1u << d) - 1);
			uint32_t even = 0, odd = 0;
			for (uint32_t b = 0; b < d; b++)
				if (low & (1u << b))
				{
					even |= 1u << (2 * b);
					odd |= 1u << (2 * b + 1);
				}
			const uint32_t high = (j & ~((1u << d) - 1)) << d;
			s->twiddle_v[d][j] = even | high;
			s->twiddle_u[d][j] = odd | high;
		}
	// The smaller side decides how many bits are interleaved. Size codes u = 2 and v = 5 fill
	// entry 21 with 3 + 2 = 5, so table 5 is used.
	for (uint32_t u = 0; u < 8; u++)
		for (uint32_t v = 0; v < 8; v++)
			s->twiddle_index[u * 8 + v] = uint8_t(3 + std::min(u, v));
}

/* ----- display timing ----- */

inline uint32_t vblank_in_line(const dc_pvr_state *s) { return s->regs[SPG_VBLANK_INT] & 0x3FF; }
inline uint32_t vblank_out_line(const dc_pvr_state *s) { return (s->regs[SPG_VBLANK_INT] >> 16) & 0x3FF; }
// The start value 0x031D0000 holds 797 in this field, so the interrupt timer aims at column 796.
inline int32_t hbin_x(const dc_pvr_state *s) { return int32_t((s->regs[SPG_HBLANK_INT] >> 16) & 0x3FF) - 1; }

// Both timers are one-shot. Calling this again after a change to SPG_VBLANK_INT moves the pending
// interrupts to the new lines; afterwards vbin and vbout re-arm themselves.
void arm_vblank_timers(dc_pvr_state *s)
{
	timer_arm_once(s->vbin_timer, video_screen_get_time_until_pos(s->screen, vblank_in_line(s), 0), 0);
	timer_arm_once(s->vbout_timer, video_screen_get_time_until_pos(s->screen, vblank_out_line(s), 0), 0);
}

// The visible area from the sync registers. The screen keeps at least the
// visible area's size: the start values put the vertical blank at line 260
// of a 480-line picture.
void reconfigure_screen(dc_pvr_state *s)
{
	if (s->screen == nullptr)
		return;
	// In both blanking registers the low half holds the start and the high half the end.
	const uint32_t hbstart = s->regs[SPG_HBLANK] & 0x3FF, hbend = (s->regs[SPG_HBLANK] >> 16) & 0x3FF;
	const uint32_t vbstart = s->regs[SPG_VBLANK] & 0x3FF, vbend = (s->regs[SPG_VBLANK] >> 16) & 0x3FF;
	const uint32_t hstart = s->regs[VO_STARTX] & 0x3FF, vstart = s->regs[VO_STARTY] & 0x3FF;
	rectangle visarea;
	visarea.min_x = visarea.min_y = 0;
	// The subtraction is unsigned, so a negative result wraps to a huge number and selects the
	// larger size. The start values give 837 - 126 - 157 = 554, hence 640 columns, and vertically
	// 260 - 336 - 21, which wraps and gives 480 lines.
	visarea.max_x = (hbstart - hbend - hstart) < 385 ? 319 : 639;
	visarea.max_y = (vbstart - vbend - vstart) < 257 ? 239 : 479;
	const int32_t width = std::max<int32_t>(int32_t(hbstart), visarea.max_x + 1);
	const int32_t height = std::max<int32_t>(int32_t(vbstart), visarea.max_y + 1);
	// The frame period is passed back unchanged, so a write to the sync registers alters the
	// geometry but not the refresh rate.
	video_screen_configure(s->screen, width, height, &visarea,
	                       video_screen_get_frame_period(s->screen).attoseconds);
}

// Builds the status from the beam position at the moment of the read and stores it in the register
// as well. With no screen the result is 0.
uint32_t sync_status(dc_pvr_state *s)
{
	const uint32_t control = s->regs[VO_CONTROL];
	uint32_t status = 0;
	if (s->screen != nullptr)
	{
		const uint32_t hblank = video_screen_get_hblank(s->screen) ? 1 : 0;
		const uint32_t vblank = video_screen_get_vblank(s->screen) ? 1 : 0;
		// Display is active only when neither blanking is.
		const uint32_t display = (hblank | vblank) ^ 1;
		status = (uint32_t(video_screen_get_vpos(s->screen)) & 0x3FF) |
		         uint32_t(video_screen_get_frame_number(s->screen) & 1) << 10 |
		         (display ^ ((control >> 2) & 1)) << 11 | (hblank ^ (control & 1)) << 12 |
		         (vblank ^ ((control >> 1) & 1)) << 13;
	}
	s->regs[SPG_STATUS] = status;
	return status;
}

/* ----- tile accelerator ----- */

void ta_reset_fifo(ta_fifo_state *ta)
{
	ta->position = 0;
	// A mask of 7 makes the position wrap after 8 words, the length assumed for a parameter until
	// its control word says otherwise.
	ta->size_mask = 7;
	ta->vertex_words = 8;
	ta->list_type = TA_LIST_NONE;
}

// Starts a new display list and chooses the buffer to capture it. The order of preference is an
// idle buffer already holding this ISP base address, one never used, then the next idle one after
// the last chosen.
void ta_list_init(dc_pvr_state *s)
{
	ta_fifo_state *ta = &s->ta;
	ta_reset_fifo(ta);
	s->regs[TA_NEXT_OPB] = s->regs[TA_NEXT_OPB_INIT];
	s->regs[TA_ITP_CURRENT] = s->regs[TA_ISP_BASE];
	const uint32_t key = s->regs[TA_ISP_BASE];

	ta->current_buffer = -1;
	int32_t chosen = -1;
	for (int32_t i = 0; i < TA_LIST_BUFFERS && chosen < 0; i++)
		if (s->grab[i].key == key && s->grab[i].valid && !s->grab[i].busy)
			chosen = i;
	for (int32_t i = 0; i < TA_LIST_BUFFERS && chosen < 0; i++)
		if (!s->grab[i].valid)
			chosen = i;
	for (int32_t k = 1; k < TA_LIST_BUFFERS && chosen < 0; k++)
	{
		// Starts after the last choice and wraps, so idle buffers are reused in turn and the last
		// one is not considered.
		const int32_t i = (ta->last_buffer + k) % TA_LIST_BUFFERS;
		if (!s->grab[i].busy)
			chosen = i;
	}
	if (chosen < 0)
	{
		// every buffer drawing: the list overwrites the one after the last chosen
		logerror_once(s->said, PVR_SAID_NO_FREE_LIST, "TA grabber error B!\n");
		chosen = (ta->last_buffer + 1) % TA_LIST_BUFFERS;
	}

	ta->current_buffer = ta->last_buffer = chosen;
	ta_list_buffer *lb = &s->grab[chosen];
	// The key lets a later list at the same base address find this buffer again. Zeroing both
	// sizes is what discards the old contents.
	lb->key = key;
	lb->busy = 0;
	lb->valid = 1;
	lb->verts_size = 0;
	lb->strips_size = 0;
}

// Unpacks the header into the current polygon state, which stays in force for the following
// vertices until another polygon or sprite header arrives.
void keep_polygon_state(ta_fifo_state *ta)
{
	ta_poly_state *p = &ta->poly;
	const uint32_t w2 = ta->words[2];
	p->texture = (ta->objcontrol >> 3) & 1;
	p->srcinstr = (w2 >> 29) & 7;
	p->dstinstr = (w2 >> 26) & 7;
	p->blend_on = (w2 >> 20) & 1;
	p->filtermode = (w2 >> 13) & 3;
	p->textureusize = (w2 >> 3) & 7;
	p->texturevsize = w2 & 7;
	// An untextured header leaves the texture fields at their previous values, so they mean
	// something only while the texture flag is set.
	if (p->texture)
	{
		const uint32_t w3 = ta->words[3];
		p->mipmapped = (w3 >> 31) & 1;
		p->vqcompressed = (w3 >> 30) & 1;
		p->pixelformat = (w3 >> 27) & 7;
		p->scanorder = (w3 >> 26) & 1;
		p->stride_select = (w3 >> 25) & 1;
		// Takes bits 21-26, so its top two bits are the same ones read above as stride select and
		// scan order. Which reading applies depends on the pixel format.
		p->paletteselector = (w3 >> 21) & 0x3F;
		p->textureaddress = w3 & 0x1FFFFF;
	}
}

ta_list_buffer *current_list_buffer(dc_pvr_state *s)
{
	// The index is 0 after start-up, so vertices sent before the first list initialisation go to
	// buffer 0.
	return s->ta.current_buffer >= 0 ? &s->grab[s->ta.current_buffer] : nullptr;
}

// Appends one vertex and keeps the strip bounds. An end index of -1 marks a strip still open: if
// vertices 0 to 3 arrive with the end flag on 3, the strip runs 0-3 and vertex 4 opens the next.
void capture_polygon_vertex(dc_pvr_state *s)
{
	ta_list_buffer *lb = current_list_buffer(s);
	if (lb == nullptr || lb->verts_size > TA_VERTEX_LIMIT)
		return;
	const uint32_t *w = s->ta.words;
	const int32_t n = lb->verts_size;
	ta_vertex *v = &lb->verts[n];
	v->x = as_float(w[1]);
	v->y = as_float(w[2]);
	v->w = as_float(w[3]);
	v->u = as_float(w[4]);
	v->v = as_float(w[5]);
	if (lb->strips_size == 0 || lb->strips[lb->strips_size - 1].evert != -1)
	{
		ta_strip *strip = &lb->strips[lb->strips_size++];
		// Texture details are set up once per strip, at its first vertex, so the polygon state
		// must already be in place.
		pvr_texture_setup(&strip->ti);
		strip->svert = n;
		strip->evert = -1;
	}
	if (s->ta.endofstrip)
		lb->strips[lb->strips_size - 1].evert = n;
	lb->verts_size++;
}

// Turns one 16-word sprite into a closed strip of four vertices. Untextured sprites are skipped.
void capture_sprite(dc_pvr_state *s)
{
	ta_list_buffer *lb = current_list_buffer(s);
	if (lb == nullptr || !(s->ta.objcontrol & 8) || lb->verts_size > TA_VERTEX_LIMIT)
		return;
	const uint32_t *w = s->ta.words;
	const int32_t n = lb->verts_size;
	ta_vertex *v = &lb->verts[n];
	// Each UV word packs two floats cut to their upper 16 bits, U in the high half and V in the
	// low. 0x3F003F80 gives U = 0.5 and V = 1.0.
	const float ua = as_float(w[13] & 0xFFFF0000), va = as_float(w[13] << 16);
	const float ub = as_float(w[14] & 0xFFFF0000), vb = as_float(w[14] << 16);
	const float uc = as_float(w[15] & 0xFFFF0000), vc = as_float(w[15] << 16);
	const float za = as_float(w[3]), zb = as_float(w[6]), zc = as_float(w[9]);
	v[0] = { as_float(w[1]), as_float(w[2]), za, ua, va };
	v[1] = { as_float(w[4]), as_float(w[5]), zb, ub, vb };
	// The fourth corner arrives with x and y only. Its depth and UV follow from the parallelogram
	// rule A + C - B: depths 1, 2 and 4 give 3. It is stored before C so that the strip's two
	// triangles cover the quad.
	v[2] = { as_float(w[10]), as_float(w[11]), za + zc - zb, uc + ua - ub, va + vc - vb };
	v[3] = { as_float(w[7]), as_float(w[8]), zc, uc, vc };
	ta_strip *strip = &lb->strips[lb->strips_size++];
	pvr_texture_setup(&strip->ti);
	strip->svert = n;
	// Closing the strip at once makes a following polygon vertex open a new one.
	strip->evert = n + 3;
	lb->verts_size += 4;
}

// Indexed by list type, like the timers and queues of pending ends. The order must match, since
// each callback takes the next entry from its own list's queue.
const timer_callback_func end_of_list[5] = {
	transfer_opaque_list_irq, transfer_opaque_modifier_volume_list_irq, transfer_translucent_list_irq,
	transfer_translucent_modifier_volume_list_irq, transfer_punch_through_list_irq
};

// A whole parameter has arrived.
void ta_parameter(dc_pvr_state *s)
{
	ta_fifo_state *ta = &s->ta;
	switch (ta->paramtype)
	{
		case 0:   // end of list
			// An end that arrives with no list open raises no interrupt.
			if (ta->list_type >= TA_LIST_OPAQUE && ta->list_type <= TA_LIST_PUNCH_THROUGH)
			{
				// each end raises its interrupt 100 us after it
				s->end_of_list_due[ta->list_type].push(s->end_of_list_timer[ta->list_type], usec(100));
			}
			ta->list_type = TA_LIST_NONE;
			break;
		case 4:
		case 5:
		case 6:
			// The first header after a list starts fixes its type; the type field of later headers
			// is ignored until the list ends.
			if (ta->list_type == TA_LIST_NONE)
				ta->list_type = int32_t(ta->listtype);
			// Type 6 leaves the polygon state alone. Vertices after it are not captured, because
			// the last global type is then neither 4 nor 5.
			if (ta->paramtype != 6)
				keep_polygon_state(ta);
			break;
		case 7:
			// Modifier volume vertices have another layout and are consumed without being
			// captured.
			if (ta->list_type == TA_LIST_OPAQUE_MODIFIER || ta->list_type == TA_LIST_TRANSLUCENT_MODIFIER)
				break;
			if (ta->global_paramtype == 4)
				capture_polygon_vertex(s);
			else if (ta->global_paramtype == 5)
				capture_sprite(s);
			break;
		default:   // 1-3: nothing
			break;
	}
}

/* ----- video output ----- */

inline uint8_t widen5(uint32_t x) { return uint8_t((x << 3) | (x >> 2)); }
// Repeating the top bits in the low ones makes full scale reach 255: 63 becomes 252 + 3.
inline uint8_t widen6(uint32_t x) { return uint8_t((x << 2) | (x >> 4)); }
inline uint8_t widen4(uint32_t x) { return uint8_t(x * 17); }

inline rgb_t make_rgb(uint32_t r, uint32_t g, uint32_t b)
{
	return 0xFF000000u | r << 16 | g << 8 | b;
}

void update_palette(running_machine *machine, const dc_pvr_state *s)
{
	const uint32_t format = s->regs[PAL_RAM_CTRL];
	// The whole register is compared, so a value above 3 leaves the palette as it was.
	if (format > 3 || machine->palette == nullptr)
		return;
	for (uint32_t i = 0; i < PVR_PALETTE_WORDS; i++)
	{
		const uint32_t w = s->regs[PVR_PALETTE_WORD + i];
		rgb_t c;
		switch (format)
		{
			case 0: c = make_rgb(widen5((w >> 10) & 0x1F), widen5((w >> 5) & 0x1F), widen5(w & 0x1F)); break;
			case 1: c = make_rgb(widen5((w >> 11) & 0x1F), widen6((w >> 5) & 0x3F), widen5(w & 0x1F)); break;
			case 2: c = make_rgb(widen4((w >> 8) & 0xF), widen4((w >> 4) & 0xF), widen4(w & 0xF)); break;
			default: c = 0xFF000000u | (w & 0xFFFFFF); break;
		}
		palette_set_entry_color(machine->palette, i, c);
	}
}

inline uint32_t fb_pixel_1555(uint32_t p)
{
	// The low three bits of each channel stay 0, so white 0x7FFF becomes 0xF8F8F8, unlike the
	// palette, which widens to 255.
	return ((p & 0x7C00) << 9) | ((p & 0x03E0) << 6) | ((p << 3) & 0xFF);
}

inline uint32_t fb_pixel_565(uint32_t p)
{
	return ((p & 0xF800) << 8) | ((p & 0x07E0) << 5) | ((p << 3) & 0xFF);
}

// Draws 16-bit pixels from video RAM. The clip limits the lines, while columns are limited by the
// bitmap's width alone. The clip must therefore lie within the bitmap vertically.
template<uint32_t (*Convert)(uint32_t)>
void draw_framebuffer(const dc_pvr_state *s, bitmap_t *bitmap, const rectangle *cliprect)
{
	const uint32_t size = s->regs[FB_R_SIZE];
	// Both fields count in pairs less one: 319 gives 640 pixels and 239 gives 480 lines. A line
	// takes width * 2 bytes.
	const uint32_t width = ((size & 0x3FF) + 1) * 2, lines = (((size >> 10) & 0x3FF) + 1) * 2;
	const bool pixel_double = (s->regs[VO_CONTROL] & 0x100) != 0;
	const uint8_t *vram = s->framebuffer_ram;
	const int32_t last_line = std::min<int32_t>(int32_t(lines) - 1, cliprect->max_y);
	const uint32_t columns = uint32_t(bitmap->width);
	for (int32_t y = std::max(cliprect->min_y, 0); y <= last_line; y++)
	{
		const uint32_t line = s->regs[FB_R_SOF1] + uint32_t(y) * width * 2;
		uint32_t *dest = bitmap_addr32(bitmap, y, 0);
		// The mask both wraps the address into video RAM and clears bit 0, which keeps pixels on
		// 16-bit boundaries. It needs the RAM size to be a power of two.
		const uint32_t start = line & (PVR_VRAM_BYTES - 2);
		const uint32_t shown = std::min(width, pixel_double ? (columns + 1) / 2 : columns);
		if (!pixel_double && start + 2 * shown <= PVR_VRAM_BYTES)
		{
			// the common line: inside video RAM, one pixel a column
			const uint8_t *from = vram + start;
			for (uint32_t x = 0; x < shown; x++)
			{
				uint16_t p;
				// Takes the pixel in host byte order, so it expects a little-endian host; the
				// slower loop below assembles the bytes itself.
				std::memcpy(&p, from + 2 * x, 2);
				dest[x] = Convert(p);
			}
			continue;
		}
		for (uint32_t x = 0; x < width; x++)
		{
			// reads past the end of video RAM wrap to its start
			const uint32_t at = (line + 2 * x) & (PVR_VRAM_BYTES - 2);
			const uint32_t rgb = Convert(uint32_t(vram[at]) | uint32_t(vram[at + 1]) << 8);
			if (!pixel_double)
			{
				if (x >= columns)
					break;
				dest[x] = rgb;
			}
			else
			{
				if (2 * x >= columns)
					break;
				dest[2 * x] = rgb;
				// With an odd bitmap width the last source pixel has room for one column, not two.
				if (2 * x + 1 < columns)
					dest[2 * x + 1] = rgb;
			}
		}
	}
}

}  // namespace

int pvr_vertex_words(int code)
{
	// Codes 5 and 6 are textured vertices with floating colour, which need a second block of 8
	// words.
	return (code == 5 || code == 6) ? 16 : 8;
}

int pvr_header_words(int code)
{
	// Codes 10 and 11 are intensity headers with an offset colour, whose two colours do not fit in
	// 8 words.
	return (code == 10 || code == 11) ? 16 : 8;
}

/* ----- registers ----- */

uint64_t pvr_ta_r(address_space *, offs_t offset, uint64_t mem_mask)
{
	const uint32_t reg = reg_index(offset, mem_mask);
	uint32_t value;
	switch (reg)
	{
		case TA_LIST_INIT:
			value = 0;
			break;
		case SPG_TRIGGER_POS:
			logerror_once(pvr.said, PVR_SAID_EXT_LATCH_READ, "Warning: read at h/v counter ext latches\n");
			value = pvr.regs[reg];
			break;
		case SPG_STATUS:
			value = sync_status(&pvr);
			break;
		default:
			value = pvr.regs[reg];
			break;
	}
	// The value goes back in the half of the 64-bit word that the access addressed.
	return mem_mask == UPPER_HALF ? uint64_t(value) << 32 : value;
}

void pvr_ta_w(address_space *, offs_t offset, uint64_t data, uint64_t mem_mask)
{
	const uint32_t reg = reg_index(offset, mem_mask);
	const uint32_t value = uint32_t(mem_mask == UPPER_HALF ? data >> 32 : data);
	// The two identification registers keep their start values whatever is written.
	if (reg == PVRID || reg == REVISION)
		return;
	dc_pvr_state *s = &pvr;
	// Stored before the switch because the handlers below read their settings from regs.
	s->regs[reg] = value;
	switch (reg)
	{
		case SOFTRESET:
			if ((value & 2) && s->start_render_received)
			{
				// Releases the buffers held for drawing, so ta_list_init can choose them again.
				// This happens only if a render had been started.
				for (ta_list_buffer &lb : s->grab)
					lb.busy = 0;
				s->start_render_received = 0;
			}
			break;
		case STARTRENDER:
			pvr_render(s->machine);
			break;
		case SPG_VBLANK_INT:
			arm_vblank_timers(s);
			break;
		case SPG_HBLANK:
		case SPG_LOAD:
		case SPG_VBLANK:
		case VO_STARTX:
		case VO_STARTY:
			reconfigure_screen(s);
			break;
		case TA_LIST_INIT:
			if (value & 0x80000000)
				ta_list_init(s);
			break;
		case TA_LIST_CONT:
			// Continuing a list forgets its type but keeps the buffer and what it captured, so new
			// vertices are appended.
			if (value & 0x80000000)
				s->ta.list_type = TA_LIST_NONE;
			break;
		case TA_YUV_TEX_BASE:
			logerror_once(s->said, PVR_SAID_YUV_BASE, "TA_YUV_TEX_BASE initialized to %08x\n", value);
			break;
		case TA_YUV_TEX_CTRL:
			logerror_once(s->said, PVR_SAID_YUV_CTRL, "TA_YUV_TEX_CTRL initialized to %08x\n", value);
			break;
		default:
			break;
	}
}

/* ----- timers ----- */

void hbin(running_machine *machine, void *, int32_t)
{
	// Runs once per counted line. Bit 12 of the control register asks for an interrupt every N
	// lines, bit 13 for one on each line, and neither for one on line N.
	dc_pvr_state *s = &pvr;
	const uint32_t control = s->regs[SPG_HBLANK_INT];
	const uint32_t line = control & 0x3FF;
	if (control & 0x1000)
	{
		if (s->scanline == s->next_y)
		{
			raise_irq(machine, IST_HBL_IN);
			s->next_y += line;
		}
	}
	else if (s->scanline == line || (control & 0x2000))
		raise_irq(machine, IST_HBL_IN);

	if (++s->scanline >= vblank_in_line(s))
	{
		s->next_y = line;
		s->scanline = 0;
	}
	timer_arm_once(s->hbin_timer, video_screen_get_time_until_pos(s->screen, int32_t(s->scanline), hbin_x(s)), 0);
}

void vbin(running_machine *machine, void *, int32_t)
{
	raise_irq(machine, IST_VBL_IN);
	timer_arm_once(pvr.vbin_timer, video_screen_get_time_until_pos(pvr.screen, vblank_in_line(&pvr), 0), 0);
}

void vbout(running_machine *machine, void *, int32_t)
{
	raise_irq(machine, IST_VBL_OUT);
	timer_arm_once(pvr.vbout_timer, video_screen_get_time_until_pos(pvr.screen, vblank_out_line(&pvr), 0), 0);
}

// First of three chained stages. Each raises its interrupt, disarms its own timer and arms the
// next 500 us later, so the order is ISP, TSP, video.
void endofrender_isp(running_machine *machine, void *, int32_t)
{
	raise_irq(machine, IST_EOR_ISP);
	timer_arm_once(pvr.endofrender_timer_isp, attotime_never, 0);
	timer_arm_once(pvr.endofrender_timer_tsp, usec(500), 0);
}

void endofrender_tsp(running_machine *machine, void *, int32_t)
{
	raise_irq(machine, IST_EOR_TSP);
	timer_arm_once(pvr.endofrender_timer_tsp, attotime_never, 0);
	timer_arm_once(pvr.endofrender_timer_video, usec(500), 0);
}

void endofrender_video(running_machine *machine, void *, int32_t)
{
	raise_irq(machine, IST_EOR_VIDEO);
	timer_arm_once(pvr.endofrender_timer_video, attotime_never, 0);
}

// A list's end-of-list interrupt, then the timer for the next end waiting.
void list_transferred(running_machine *machine, int list, int bit)
{
	raise_irq(machine, bit);
	// Ends of the same list type can overlap within the 100 us delay, so they wait in a queue and
	// share one timer.
	pvr.end_of_list_due[list].next(pvr.end_of_list_timer[list]);
}

void transfer_opaque_list_irq(running_machine *machine, void *, int32_t)
{
	list_transferred(machine, TA_LIST_OPAQUE, IST_EOXFER_OPLST);
}

void transfer_opaque_modifier_volume_list_irq(running_machine *machine, void *, int32_t)
{
	list_transferred(machine, TA_LIST_OPAQUE_MODIFIER, IST_EOXFER_OPMV);
}

void transfer_translucent_list_irq(running_machine *machine, void *, int32_t)
{
	list_transferred(machine, TA_LIST_TRANSLUCENT, IST_EOXFER_TRLST);
}

void transfer_translucent_modifier_volume_list_irq(running_machine *machine, void *, int32_t)
{
	list_transferred(machine, TA_LIST_TRANSLUCENT_MODIFIER, IST_EOXFER_TRMV);
}

void transfer_punch_through_list_irq(running_machine *machine, void *, int32_t)
{
	list_transferred(machine, TA_LIST_PUNCH_THROUGH, IST_EOXFER_PTLST);
}

/* ----- tile-accelerator FIFO ----- */

// One 32-bit word into the FIFO; a whole parameter goes to the TA.
static void ta_fifo_word(ta_fifo_state *ta, uint32_t word)
{
	ta->words[ta->position] = word;
	// The position returns to 0 when the current block is full, and nothing is decoded before
	// that.
	ta->position = (ta->position + 1) & ta->size_mask;
	if (ta->position != 0)
		return;

	const uint32_t control = ta->words[0];
	ta->paramtype = control >> 29;
	ta->endofstrip = (control >> 28) & 1;
	ta->listtype = (control >> 24) & 7;
	if (ta->paramtype >= 4 && ta->paramtype <= 6)
	{
		// Kept for the vertices that follow, whose own control word does not repeat the object
		// settings.
		ta->global_paramtype = ta->paramtype;
		ta->objcontrol = control & 0xFFFF;
	}

	// Runs after the first 8 words, to decide whether 8 more belong to the same parameter. With
	// object control 0x18 the code is 5, so a vertex is extended to 16 words. When those are
	// complete the mask is 15 and this test is skipped.
	if (ta->size_mask == 7)
	{
		const int code = pvr.vertex_type[ta->objcontrol & 0x3D];
		bool long_parameter = false;
		if (ta->paramtype == 7)
		{
			if (ta->global_paramtype == 5 || ta->list_type == TA_LIST_OPAQUE_MODIFIER ||
			    ta->list_type == TA_LIST_TRANSLUCENT_MODIFIER)
			{
				long_parameter = true;
				ta->vertex_words = 16;
			}
			else if (ta->vertex_words == 16)
				long_parameter = true;
			else
				ta->vertex_words = uint32_t(pvr_vertex_words(code));
		}
		else
		{
			ta->vertex_words = uint32_t(pvr_vertex_words(code));
			// List types 1 and 3 are the modifier volumes, whose headers stay at 8 words whatever
			// the code says.
			if (ta->paramtype == 4 && ta->listtype != 1 && ta->listtype != 3 && pvr_header_words(code) == 16)
				long_parameter = true;
		}
		if (long_parameter)
		{
			ta->size_mask = 15;
			// The first 8 words stay in place and filling goes on behind them, so word 0 is still
			// the control word on the second pass.
			ta->position = 8;
			return;
		}
	}
	// Back to 8 words before the parameter is handled, ready for the next control word.
	ta->size_mask = 7;
	ta_parameter(&pvr);
}

// The bus hands a 32-bit store over as the half of the 64-bit word it
// addresses: one word into the FIFO. Narrower stores do not reach the FIFO.
void ta_fifo_poly_w(address_space *, offs_t, uint64_t data, uint64_t mem_mask)
{
	ta_fifo_state *ta = &pvr.ta;
	if (mem_mask == ~uint64_t(0))
	{
		// The low half comes first, as it has the lower address.
		ta_fifo_word(ta, uint32_t(data));
		ta_fifo_word(ta, uint32_t(data >> 32));
	}
	else if (mem_mask == 0x00000000FFFFFFFFull)
		ta_fifo_word(ta, uint32_t(data));
	else if (mem_mask == 0xFFFFFFFF00000000ull)
		ta_fifo_word(ta, uint32_t(data >> 32));
	else
		logerror_once(pvr.said, PVR_SAID_NARROW_FIFO_STORE,
		              "ta_fifo_poly_w: a store narrower than 32 bits (mask %016" PRIx64 ") dropped\n", mem_mask);
}

void ta_fifo_yuv_w(address_space *, offs_t, uint64_t, uint64_t)
{
}

/* ----- video start and update ----- */

void pvr_video_start(running_machine *machine)
{
	dc_pvr_state *s = &pvr;
	dc_pvr_dma_clear();
	// Wipes pointers, timers and buffers alike, so everything below has to come after it.
	std::memset(s, 0, sizeof *s);
	s->machine = machine;
	s->screen = machine->primary_screen;
	build_vertex_types(s);

	s->regs[PVRID] = 0x17FD11DB;
	s->regs[REVISION] = 0x00000011;
	s->regs[SOFTRESET] = 0x00000007;
	s->regs[SPG_HBLANK_INT] = 0x031D0000;
	s->regs[SPG_VBLANK_INT] = 0x01500104;
	s->regs[SPG_HBLANK] = 0x007E0345;
	s->regs[SPG_LOAD] = 0x01060359;
	s->regs[SPG_VBLANK] = 0x01500104;
	s->regs[VO_CONTROL] = 0x00000108;
	s->regs[VO_STARTX] = 0x0000009D;
	s->regs[VO_STARTY] = 0x00150015;

	ta_reset_fifo(&s->ta);
	s->start_render_received = 0;
	// No buffer chosen yet; the 0 left by the wipe would name the first one.
	s->renderbuffer = -1;
	s->ta.current_buffer = 0;
	s->ta.last_buffer = 0;

	build_twiddle_tables(s);

	s->vbout_timer = timer_alloc(machine, vbout, nullptr, __FILE__, __LINE__, "vbout");
	s->vbin_timer = timer_alloc(machine, vbin, nullptr, __FILE__, __LINE__, "vbin");
	s->hbin_timer = timer_alloc(machine, hbin, nullptr, __FILE__, __LINE__, "hbin");
	if (s->screen != nullptr)
	{
		arm_vblank_timers(s);
		timer_arm_once(s->hbin_timer, video_screen_get_time_until_pos(s->screen, 0, hbin_x(s)), 0);
	}
	s->scanline = 0;
	s->next_y = 0;

	for (int list = 0; list < 5; list++)
	{
		s->end_of_list_timer[list] = timer_alloc(machine, end_of_list[list], nullptr, __FILE__, __LINE__, "end_of_list");
		s->end_of_list_due[list].start(machine);
	}
	s->endofrender_timer_isp = timer_alloc(machine, endofrender_isp, nullptr, __FILE__, __LINE__, "endofrender_isp");
	s->endofrender_timer_tsp = timer_alloc(machine, endofrender_tsp, nullptr, __FILE__, __LINE__, "endofrender_tsp");
	s->endofrender_timer_video =
		timer_alloc(machine, endofrender_video, nullptr, __FILE__, __LINE__, "endofrender_video");

	s->accumulation = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, PVR_ACCUMULATION_SIZE,
	                                                PVR_ACCUMULATION_SIZE, BITMAP_FORMAT_RGB32);

	// the two video RAM areas of the main CPU's map
	if (running_device *cpu = machine_find_device(machine, "maincpu"))
		if (address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM))
		{
			// Looked up once and kept as direct pointers, so the drawing code bypasses the bus.
			s->texture_ram = static_cast<uint8_t *>(memory_get_read_ptr(space, 0x04000000));
			s->framebuffer_ram = static_cast<uint8_t *>(memory_get_read_ptr(space, 0x05000000));
		}
}

uint32_t pvr_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	dc_pvr_state *s = &pvr;
	update_palette(machine, s);
	// The border colour fills the clip first and remains wherever the framebuffer does not reach,
	// or throughout when output is off.
	bitmap_fill_rect(bitmap, cliprect, 0xFF000000u | (s->regs[VO_BORDER_COL] & 0xFFFFFF));
	// Bit 3 of VO_CONTROL blanks the picture and bit 0 of FB_R_CTRL enables it. The start value
	// 0x108 has bit 3 set, so the border alone shows until the program clears it.
	if (!(s->regs[VO_CONTROL] & 8) && (s->regs[FB_R_CTRL] & 1) && s->framebuffer_ram != nullptr)
	{
		if (((s->regs[FB_R_CTRL] >> 2) & 3) == 0)
			draw_framebuffer<fb_pixel_1555>(s, bitmap, cliprect);
		else
			draw_framebuffer<fb_pixel_565>(s, bitmap, cliprect);
	}
	s->debug_flags = input_port_read(machine, "VOXADEBUG");
	return 0;
}
