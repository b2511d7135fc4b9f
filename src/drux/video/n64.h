// n64.h - the N64 display processor (RDP): its whole state, which is also the
// N64 driver state, the DP command registers, the command buffer and the
// command list that runs it.
//
// RDRAM, DMEM and TMEM hold the big-endian words of the emulated memory as
// native 32-bit values: byte n is host byte n ^ 3, half-word n host
// half-word n ^ 1. A command is one or more 64-bit words kept as two 32-bit
// words, w1 (bits 63..32) and w2 (bits 31..0); the opcode is w1 bits 29..24.
// Colours are 0xRRGGBBAA.
//
//   DP register  read          write
//   0 START      m_start       START = CURRENT = data
//   1 END        m_end         END = data, then ExecuteCommandList
//   2 CURRENT    m_current     logged
//   3 STATUS     m_status      bits 0/1 clear/set status bit 0 (DMEM source),
//                              2/3 bit 1, 4/5 bit 2; reset value 0x88
#pragma once

#include "emu/machine.h"
#include "lib/util/bitmap.h"

#include <algorithm>
#include <cstdint>

namespace N64 {
namespace RDP {

class Processor;

// A colour register; the combiner and blender take its bytes by reference.
union Color
{
	uint32_t c;
	struct
	{
		uint8_t a, b, g, r; // little-endian host: alpha is the low byte
	} i;
};

// Set_Other_Modes, decoded.
struct OtherModes
{
	int32_t cycle_type;
	uint8_t persp_tex_en;
	uint8_t detail_tex_en;
	uint8_t sharpen_tex_en;
	uint8_t tex_lod_en;
	uint8_t en_tlut;
	uint8_t tlut_type;
	uint8_t sample_type;
	uint8_t mid_texel;
	uint8_t bi_lerp0;
	uint8_t bi_lerp1;
	uint8_t convert_one;
	uint8_t key_en;
	int32_t rgb_dither_sel;
	int32_t alpha_dither_sel;
	int32_t blend_m1a_0;
	int32_t blend_m1a_1;
	int32_t blend_m1b_0;
	int32_t blend_m1b_1;
	int32_t blend_m2a_0;
	int32_t blend_m2a_1;
	int32_t blend_m2b_0;
	int32_t blend_m2b_1;
	uint8_t force_blend;
	uint8_t alpha_cvg_select;
	uint8_t cvg_times_alpha;
	int32_t z_mode;
	int32_t cvg_dest;
	uint8_t color_on_cvg;
	uint8_t image_read_en;
	uint8_t z_update_en;
	uint8_t z_compare_en;
	uint8_t antialias_en;
	uint8_t z_source_sel;
	uint8_t dither_alpha_en;
	uint8_t alpha_compare_en;
};

struct MiscState
{
	uint32_t m_fb_format;
	uint32_t m_fb_size;    // 0 4-bit, 1 8-bit, 2 16-bit, 3 32-bit
	uint32_t m_fb_width;   // pixels
	uint32_t m_fb_height;  // rows, set by the VI
	uint32_t m_fb_address; // RDRAM byte addresses, 25 bits
	uint32_t m_zb_address;
	uint32_t m_ti_format;
	uint32_t m_ti_size;
	uint32_t m_ti_width;
	uint32_t m_ti_address;
	uint32_t m_curpixel_cvg;     // 0..8
	uint32_t m_curpixel_overlap; // blend enable from z_compare
	uint8_t m_dither_seed;
	uint32_t m_special_bsel0;
	uint32_t m_special_bsel1;
	uint32_t m_max_level;
	uint32_t m_min_level;
	uint16_t m_primitive_z;
	uint16_t m_primitive_delta_z;
};

// The byte references of the combiner (A, B, C, D per channel) and blender
// inputs, one per cycle.
struct ColorInputs
{
	uint8_t *combiner_rgbsub_a_r[2];
	uint8_t *combiner_rgbsub_a_g[2];
	uint8_t *combiner_rgbsub_a_b[2];
	uint8_t *combiner_rgbsub_b_r[2];
	uint8_t *combiner_rgbsub_b_g[2];
	uint8_t *combiner_rgbsub_b_b[2];
	uint8_t *combiner_rgbmul_r[2];
	uint8_t *combiner_rgbmul_g[2];
	uint8_t *combiner_rgbmul_b[2];
	uint8_t *combiner_rgbadd_r[2];
	uint8_t *combiner_rgbadd_g[2];
	uint8_t *combiner_rgbadd_b[2];
	uint8_t *combiner_alphasub_a[2];
	uint8_t *combiner_alphasub_b[2];
	uint8_t *combiner_alphamul[2];
	uint8_t *combiner_alphaadd[2];

	uint8_t *blender1a_r[2];
	uint8_t *blender1a_g[2];
	uint8_t *blender1a_b[2];
	uint8_t *blender1b_a[2];
	uint8_t *blender2a_r[2];
	uint8_t *blender2a_g[2];
	uint8_t *blender2a_b[2];
	uint8_t *blender2b_a[2];
};

// Set_Combine's selectors.
struct Combine
{
	int32_t suba_rgb0, subb_rgb0, mul_rgb0, add_rgb0;
	int32_t suba_a0, subb_a0, mul_a0, add_a0;
	int32_t suba_rgb1, subb_rgb1, mul_rgb1, add_rgb1;
	int32_t suba_a1, subb_a1, mul_a1, add_a1;
};

struct Tile
{
	int32_t format;
	int32_t size;
	int32_t line; // bytes per TMEM row
	int32_t tmem; // TMEM byte address
	int32_t palette;
	int32_t clamp_t, mirror_t, clamp_s, mirror_s;
	int32_t mask_t, shift_t, mask_s, shift_s;
	uint16_t sl, tl, sh, th; // 10.2
	int32_t num;
};

// Whole pixels: xh, yh the upper-left corner, xl, yl the lower-right.
struct Scissor
{
	uint16_t xl, yl, xh, yh;
};

} // namespace RDP
} // namespace N64

#include "drux/video/n64_pipe.h"

namespace N64 {
namespace RDP {

class Processor
{
public:
	DRIVER_STATE_ALLOC(Processor)

	Processor();

	// Runs after every DPC_END write.
	void ExecuteCommandList();
	// DMEM word at address & 0xFFC with m_status bit 0 set, else the RDRAM
	// word at address & 0xFFFFFC.
	uint32_t read_command_word(uint32_t address) const;
	// Formats the command at m_cmd_cur into buffer; the length of the text.
	int disassemble_command(char *buffer);
	void Invalid(uint32_t w1, uint32_t w2);

	// Command length in bytes by opcode.
	static int command_length(int opcode);
	// Runs the command whose first word is m_cmd_data[m_cmd_cur].
	void run_command(uint32_t w1, uint32_t w2);

	// State commands.
	void Set_Key_GB(uint32_t w1, uint32_t w2);
	void Set_Key_R(uint32_t w1, uint32_t w2);
	void Set_Convert(uint32_t w1, uint32_t w2);
	void Set_Scissor(uint32_t w1, uint32_t w2);
	void Set_Prim_Depth(uint32_t w1, uint32_t w2);
	void Set_Other_Modes(uint32_t w1, uint32_t w2);
	void Set_Tile_Size(uint32_t w1, uint32_t w2);
	void Set_Tile(uint32_t w1, uint32_t w2);
	void Set_Fill_Color(uint32_t w1, uint32_t w2);
	void Set_Fog_Color(uint32_t w1, uint32_t w2);
	void Set_Blend_Color(uint32_t w1, uint32_t w2);
	void Set_Prim_Color(uint32_t w1, uint32_t w2);
	void Set_Env_Color(uint32_t w1, uint32_t w2);
	void Set_Combine(uint32_t w1, uint32_t w2);
	void Set_Texture_Image(uint32_t w1, uint32_t w2);
	void Set_Mask_Image(uint32_t w1, uint32_t w2);
	void Set_Color_Image(uint32_t w1, uint32_t w2);
	void Sync_Full(uint32_t w1, uint32_t w2);

	// Drawing commands (the drawing files).
	void triangle_command(bool shade, bool texture, bool depth);
	void Triangle(uint32_t w1, uint32_t w2); // opcodes 0x08-0x0F by opcode bits 2..0
	void Texture_Rectangle(uint32_t w1, uint32_t w2);
	void Texture_Rectangle_Flip(uint32_t w1, uint32_t w2);
	void Fill_Rectangle(uint32_t w1, uint32_t w2);
	void load_tile(uint32_t w1, uint32_t w2);
	void load_block(uint32_t w1, uint32_t w2);
	void LoadTLUT(uint32_t w1, uint32_t w2);
	// Rewires the combiner (after Set_Combine) and blender (after
	// Set_Other_Modes) input references.
	void SetCombinerInputs();
	void SetBlenderInputs();
	// Wires the pipeline sub-objects; called by the video start.
	void wire_pipeline(running_machine *machine);

	// 1. pipeline sub-objects
	Blender m_blender;
	Framebuffer m_framebuffer;
	TexturePipe m_tex_pipe;

	// 2-5.
	OtherModes m_other_modes;
	MiscState m_misc_state;
	ColorInputs m_color_inputs;
	Combine m_combine;

	// 6. colour registers
	Color m_pixel_color;
	Color m_inv_pixel_color;
	Color m_blended_pixel_color;
	Color m_memory_color;
	Color m_blend_color;
	Color m_prim_color;
	Color m_env_color;
	Color m_fog_color;
	Color m_combined_color;
	Color m_texel0_color;
	Color m_texel1_color;
	Color m_shade_color;
	Color m_key_scale;
	Color m_noise_color;
	uint8_t m_lod_frac;
	uint8_t m_prim_lod_frac;
	Color m_one_color;
	Color m_zero_color;
	Color m_fill_color;

	// 7. tables of the constructor
	int16_t m_combine_product_table[1 << 24];
	uint8_t m_combine_clamp_table[1 << 24];
	uint32_t m_rgba16_table[0x10000];
	uint32_t m_ia16_table[0x10000];

	// 8. command buffer
	uint32_t m_cmd_data[0x1000];
	int32_t m_cmd_ptr; // words in the buffer
	int32_t m_cmd_cur; // first word of the next command

	// 9. DP command registers
	uint32_t m_start;
	uint32_t m_end;
	uint32_t m_current;
	uint32_t m_status;
	// RCP cycles of the commands run since the DP registers last took them:
	// one a command and one a pixel of the drawn spans and rectangles
	uint64_t m_work_cycles;
	// A rectangle of whole pixels (inclusive corners) charged as far as it
	// lies inside the scissor.
	void charge_area(int32_t xh, int32_t yh, int32_t xl, int32_t yl)
	{
		const int64_t w = int64_t(std::min<int32_t>(xl, m_scissor.xl)) - std::max<int32_t>(xh, m_scissor.xh) + 1;
		const int64_t h = int64_t(std::min<int32_t>(yl, m_scissor.yl)) - std::max<int32_t>(yh, m_scissor.yh) + 1;
		if (w > 0 && h > 0)
			m_work_cycles += uint64_t(w * h);
	}

	// 10.
	uint8_t *m_tmem;
	// 11.
	Tile m_tiles[8];
	// 12.
	running_machine *m_machine;
	// 13. Set_Convert, -256..255
	int32_t m_k0, m_k1, m_k2, m_k3, m_k4, m_k5;
	// 14.
	Scissor m_scissor;
	// 15. perspective divide tables
	uint32_t m_norm_point_rom[64];
	uint32_t m_norm_slope_rom[64];
	// 16. extra bits of 16-bit colour and depth pixels, by byte address >> 1
	uint8_t m_hidden_bits[0x400000];
	// 17.
	Span m_span[4096];
	// 18. VI output
	uint32_t m_gamma_table[256];
	uint32_t m_gamma_dither_table[0x4000];
	// 19. 18-bit depth to stored word
	uint16_t m_z_com_table[0x40000];

	// ---- drawing members (the drawing files) ----
	// (the inline ones, the per-pixel stages, are in n64_pixel.h)

	// RDRAM, 8 MB (set by wire_pipeline)
	uint32_t *m_rdram;

	// TMEM by host half-word and word
	uint16_t &tmem_half(uint32_t h) { return reinterpret_cast<host_u16 *>(m_tmem)[h]; }
	uint16_t tmem_half(uint32_t h) const { return reinterpret_cast<const host_u16 *>(m_tmem)[h]; }
	uint32_t &tmem_word(uint32_t i) { return reinterpret_cast<uint32_t *>(m_tmem)[i]; }
	uint16_t &rdram_half_ref(uint32_t h) { return host_half(m_rdram, h); }

	// triangles: edge walk and spans
	template <bool shade, bool texture, bool zbuffer> void triangle_walk();
	void RenderSpans(int start, int end, uint32_t tile, bool shade, bool texture, bool zbuffer, bool flip);
	void DrawSpan(Span &span, int y, uint32_t tile, bool shade, bool texture, bool zbuffer, bool flip);
	template <bool shade, bool texture, bool zbuffer> void draw_span(Span &span, int y, uint32_t tile, bool flip);
	typedef void (Processor::*SpanDrawer)(Span &span, int y, uint32_t tile, bool flip);
	static SpanDrawer span_drawer(bool shade, bool texture, bool zbuffer);
	void prepare_spans(bool texture);
	static void DumpSpan(const Span &span);
	void lod_step(const Span &span, int32_t ps, int32_t pt, uint32_t s, uint32_t t, uint32_t w, uint32_t ds,
	              uint32_t dt, uint32_t dw, uint32_t tile, uint32_t &tile1, uint32_t &tile2);

	// frame-buffer access: false when the address falls outside RDRAM
	inline bool color_pixel(uint32_t n, PixelRef &px);
	inline bool depth_pixel(uint32_t n, DepthRef &zp);
	inline uint32_t dither_value(uint32_t x, uint32_t y) const;

	// depth, coverage and perspective
	inline bool z_compare(uint32_t cpixel, uint32_t chidden, uint16_t zword, uint32_t zhidden, uint32_t sz, uint32_t dzpix);
	inline bool depth_test(const PixelRef &px, const DepthRef &zp, uint32_t sz, uint32_t dzpix);
	inline void z_store(uint16_t &zword, uint8_t &zhidden, uint32_t sz, uint32_t dzpix);
	inline void alpha_coverage_step(uint32_t &color);
	inline void tcdiv(int32_t s, int32_t t, int32_t w, int32_t &sss, int32_t &sst) const;

	// texture unit
	void ComputeClampDiffs(uint32_t tile);
	inline uint32_t TexPipeFetch(int32_t s, int32_t t, uint32_t tile);
	inline uint32_t FETCH_TEXEL(int32_t s, int32_t t, uint32_t tile);
	inline uint32_t tlut_entry(uint32_t k) const;
	// the texel of a format (format << 2 | size) and the fetch and filter on it
	template <uint32_t kind> uint32_t texel(const Tile &tile, int32_t s, int32_t t) const;
	template <uint32_t kind, bool bilinear> uint32_t tex_filter(const TileCoords &c, int32_t s, int32_t t) const;
	inline void tile_coords(uint32_t tilenum, TileCoords &c) const;
	// the eight tiles' constants for the spans being drawn
	TileCoords m_tile_coords[8];

	// combiner
	Color *combiner_register(uint32_t code);
	void SET_SUBA_RGB_INPUT(uint32_t code, uint8_t *&r, uint8_t *&g, uint8_t *&b);
	void SET_SUBB_RGB_INPUT(uint32_t code, uint8_t *&r, uint8_t *&g, uint8_t *&b);
	void SET_MUL_RGB_INPUT(uint32_t code, uint8_t *&r, uint8_t *&g, uint8_t *&b);
	void SET_ADD_RGB_INPUT(uint32_t code, uint8_t *&r, uint8_t *&g, uint8_t *&b);
	void SET_SUB_ALPHA_INPUT(uint32_t code, uint8_t *&a);
	void SET_MUL_ALPHA_INPUT(uint32_t code, uint8_t *&a);
	inline uint32_t CombineColor(int set);
	inline void combine_pixel(uint32_t &c1, uint32_t &c2, uint32_t c2_one_cycle);

	// blender and pixel write
	void SET_BLENDER_INPUT(int cycle, int which, uint32_t color_code, uint32_t alpha_code);
	inline bool AlphaCompare(uint32_t alpha);
	inline uint32_t blend_inputs(int cycle, uint32_t &a1, uint32_t &a2);
	inline void BlendEquationNormal(int cycle, uint32_t *rgb);
	inline void BlendEquationDivide(int cycle, uint32_t *rgb);
	static inline void Dither(uint32_t *rgb, uint32_t dither);
	inline bool blend_color(uint32_t color, uint32_t memory_rgb, uint32_t memcvg, uint32_t *rgb);
	inline bool Blend(const PixelRef &px, uint32_t c1, uint32_t c2, uint32_t dither);
	inline bool Blend16Bit(uint16_t &pixel, uint8_t &hidden, uint32_t c1, uint32_t c2, uint32_t dither);
	inline bool Blend32Bit(uint32_t &pixel, uint32_t c1, uint32_t c2);
	inline bool write_coverage(uint32_t memcvg, uint32_t &v);
	inline bool WritePixel16(uint16_t &pixel, uint8_t &hidden, uint32_t r, uint32_t g, uint32_t b);
	inline bool WritePixel32(uint32_t &pixel, uint32_t r, uint32_t g, uint32_t b);

	// rectangles
	void DrawTexturedRectangle(const TexRectangle &rect);
	void DrawFillRectangle(const FillRectangle &rect);
	void DrawTexRectCycle(const TexRectangle &rect);
	void DrawTexRectCopy(const TexRectangle &rect);
	void DrawFillRectFill(const FillRectangle &rect);
	void DrawFillRectCycle(const FillRectangle &rect);
	void fill_bounds(const FillRectangle &rect, int32_t &xh, int32_t &xl, int32_t &yh, int32_t &yl) const;
};

} // namespace RDP
} // namespace N64

typedef N64::RDP::Processor _n64_state;

// The machine's RDP.
inline N64::RDP::Processor *n64_rdp(running_machine *machine)
{
	return static_cast<N64::RDP::Processor *>(machine->driver_data);
}

// Video start and update of the N64 screen.
void n64_video_start(running_machine *machine);
uint32_t n64_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
