// n64.cpp - the RDP's command list and state commands, its disassembly,
// and the VI's conversion of the frame buffer into the screen bitmap.
#include "drux/video/n64.h"

#include "drux/machine/n64.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/romload.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace N64 {
namespace RDP {

namespace {

// Gathers RDP command words from DMEM or RDRAM into a buffer, runs the complete ones, and turns
// frame buffer memory into screen pixels. ExecuteCommandList copies what lies between m_current
// and m_end, run_command dispatches on the opcode, and the state commands unpack their two words
// into fields kept for later commands. A command cut short waits in the buffer for the next call.
// disassemble_command reads the same buffer without changing it. n64_video_start has to come
// first, since it sets the machine pointer, texture memory and tables; n64_video_update then works
// from the VI registers and RDRAM.
constexpr uint32_t RDRAM_BYTES = 0x800000;
// Capacity of m_cmd_data in 32-bit words. The longest command takes 44 of them, so a full buffer
// has room for many complete ones.
constexpr int32_t CMD_WORDS = 0x1000;

int32_t sign_extend(uint32_t value, int bits)
{
	// Flipping the sign bit and subtracting it again extends the sign without a branch: for 9
	// bits, 0x1ff becomes 0xff - 0x100 = -1, while 0x0ff becomes 0x1ff - 0x100 = 255. Bits above
	// the field are masked off first, so callers may pass a shifted word unmasked.
	const uint32_t sign = 1u << (bits - 1);
	value &= (sign << 1) - 1;
	return int32_t(value ^ sign) - int32_t(sign);
}

} // namespace

int Processor::command_length(int opcode)
{
	// Lengths are in bytes. A bare triangle takes 32; opcode bit 0 adds 16 for depth, bit 1 adds
	// 64 for texture and bit 2 adds 64 for shade, so 0x0f needs 32 + 16 + 64 + 64 = 176.
	static const uint8_t tri[8] = {32, 48, 96, 112, 96, 112, 160, 176};
	if (opcode >= 0x08 && opcode <= 0x0f)
		return tri[opcode - 8];
	if (opcode == 0x24 || opcode == 0x25)
		return 16;
	return 8;
}

uint32_t Processor::read_command_word(uint32_t address) const
{
	// Status bit 0 selects the RSP's data memory as the source; the mask makes addresses wrap
	// within its 4 KB.
	if (m_status & 1)
		return rsp_dmem[(address & 0xffc) >> 2];
	address &= 0xfffffc;
	// The RDRAM image is 8 MB: words above it read 0.
	return address < RDRAM_BYTES ? rdram[address >> 2] : 0;
}

void Processor::Invalid(uint32_t w1, uint32_t w2)
{
	n64_log_once(N64_LOG_RDP_INVALID, "N64::RDP::Processor::Invalid: %d, %08x %08x\n", (w1 >> 24) & 0x3f, w1, w2);
}

void Processor::ExecuteCommandList()
{
	// The difference is taken as signed, so an end below the current position copies nothing,
	// though m_current is still moved to the end afterwards.
	const int32_t length = int32_t(m_end - m_current);
	bool dropped = false;
	for (int32_t offset = 0; offset < length; offset += 4)
	{
		if (m_cmd_ptr == CMD_WORDS)
		{
			// Full: run what is complete and move the tail to the front.
			while (m_cmd_cur < m_cmd_ptr)
			{
				const uint32_t w1 = m_cmd_data[m_cmd_cur];
				const int len = command_length((w1 >> 24) & 0x3f);
				// A command whose last words have not been copied yet must not run, because its
				// handler would be given stale buffer contents.
				if (len > 4 * (m_cmd_ptr - m_cmd_cur))
					break;
				run_command(w1, m_cmd_data[m_cmd_cur + 1]);
				m_cmd_cur += len / 4;
			}
			// What is left is the start of one unfinished command. It moves to index 0 so that the
			// words still to be copied follow directly behind it. The regions may overlap, hence
			// memmove.
			const int32_t rest = m_cmd_ptr - m_cmd_cur;
			std::memmove(m_cmd_data, m_cmd_data + m_cmd_cur, size_t(rest) * 4);
			m_cmd_ptr = rest;
			m_cmd_cur = 0;
			if (m_cmd_ptr == CMD_WORDS)
			{
				if (!dropped)
					logerror("RDP: command buffer full, %d bytes dropped\n", length - offset);
				dropped = true;
				break;
			}
		}
		m_cmd_data[m_cmd_ptr++] = read_command_word(m_current + uint32_t(offset));
	}
	// The input counts as taken once copied, even if its last command is still incomplete;
	// otherwise the next call would copy the same words twice.
	m_current = m_end;

	if (command_length((m_cmd_data[0] >> 24) & 0x3f) > 4 * (m_cmd_ptr + 1))
		return;
	while (m_cmd_cur < m_cmd_ptr)
	{
		const uint32_t w1 = m_cmd_data[m_cmd_cur];
		const int len = command_length((w1 >> 24) & 0x3f);
		// Returning here leaves m_cmd_cur on the unfinished command and m_cmd_ptr behind its last
		// word, so the next call appends the rest and resumes. m_start stays as it was in that
		// case.
		if (len > 4 * (m_cmd_ptr - m_cmd_cur))
			return;
		// The position moves on after the command has run, so during the call m_cmd_cur still
		// marks its first word and the words past the first two can be found from there. The
		// length check above guarantees that the second word is present.
		run_command(w1, m_cmd_data[m_cmd_cur + 1]);
		m_cmd_cur += len / 4;
	}
	// The loop ends with both positions equal, since a command is not run past the copied words;
	// the buffer can therefore restart empty.
	m_cmd_ptr = 0;
	m_cmd_cur = 0;
	m_current = m_end;
	m_start = m_end;
}

void Processor::run_command(uint32_t w1, uint32_t w2)
{
	// Counts one per command whatever its length, no-ops included.
	m_work_cycles++;
	// The opcode is the low six bits of the top byte; the two bits above it are ignored.
	switch ((w1 >> 24) & 0x3f)
	{
		case 0x08: case 0x09: case 0x0a: case 0x0b:
		case 0x0c: case 0x0d: case 0x0e: case 0x0f:
			Triangle(w1, w2);
			break;
		case 0x24: Texture_Rectangle(w1, w2); break;
		case 0x25: Texture_Rectangle_Flip(w1, w2); break;
		case 0x29: Sync_Full(w1, w2); break;
		case 0x2a: Set_Key_GB(w1, w2); break;
		case 0x2b: Set_Key_R(w1, w2); break;
		case 0x2c: Set_Convert(w1, w2); break;
		case 0x2d: Set_Scissor(w1, w2); break;
		case 0x2e: Set_Prim_Depth(w1, w2); break;
		case 0x2f: Set_Other_Modes(w1, w2); break;
		case 0x30: LoadTLUT(w1, w2); break;
		case 0x32: Set_Tile_Size(w1, w2); break;
		case 0x33: load_block(w1, w2); break;
		case 0x34: load_tile(w1, w2); break;
		case 0x35: Set_Tile(w1, w2); break;
		case 0x36: Fill_Rectangle(w1, w2); break;
		case 0x37: Set_Fill_Color(w1, w2); break;
		case 0x38: Set_Fog_Color(w1, w2); break;
		case 0x39: Set_Blend_Color(w1, w2); break;
		case 0x3a: Set_Prim_Color(w1, w2); break;
		case 0x3b: Set_Env_Color(w1, w2); break;
		case 0x3c: Set_Combine(w1, w2); break;
		case 0x3d: Set_Texture_Image(w1, w2); break;
		case 0x3e: Set_Mask_Image(w1, w2); break;
		case 0x3f: Set_Color_Image(w1, w2); break;
		default: break; // no-op, syncs and unassigned opcodes
	}
}

void Processor::Sync_Full(uint32_t, uint32_t)
{
	rcp_raise_dp_interrupt(m_machine);
}

// Only the key scales are kept; the widths and centres are not used.
void Processor::Set_Key_GB(uint32_t, uint32_t w2)
{
	m_key_scale.i.g = uint8_t(w2 >> 16);
	m_key_scale.i.b = uint8_t(w2);
}

void Processor::Set_Key_R(uint32_t, uint32_t w2)
{
	m_key_scale.i.r = uint8_t(w2);
}

void Processor::Set_Convert(uint32_t w1, uint32_t w2)
{
	m_k0 = sign_extend(w1 >> 13, 9);
	m_k1 = sign_extend(w1 >> 4, 9);
	// This field straddles the two words: the low four bits of w1 are its upper part and the top
	// five of w2 its lower part. With all nine set it is 0x1ff, which gives -1.
	m_k2 = sign_extend(((w1 & 0xf) << 5) | (w2 >> 27), 9);
	m_k3 = sign_extend(w2 >> 18, 9);
	m_k4 = sign_extend(w2 >> 9, 9);
	m_k5 = sign_extend(w2, 9);
}

void Processor::Set_Scissor(uint32_t w1, uint32_t w2)
{
	// The coordinates are 12-bit fields with two fraction bits. Shifting by 14 and 2 instead of 12
	// and 0 drops the fraction: a field of 0x500 becomes 0x140, or 320 whole pixels.
	m_scissor.xh = uint16_t((w1 >> 14) & 0x3ff);
	m_scissor.yh = uint16_t((w1 >> 2) & 0x3ff);
	m_scissor.xl = uint16_t((w2 >> 14) & 0x3ff);
	m_scissor.yl = uint16_t((w2 >> 2) & 0x3ff);
}

void Processor::Set_Prim_Depth(uint32_t w1, uint32_t w2)
{
	// The depth keeps 15 bits, so bit 31 of the command is discarded; the delta takes the low half
	// of w1 whole.
	m_misc_state.m_primitive_z = uint16_t((w2 >> 16) & 0x7fff);
	m_misc_state.m_primitive_delta_z = uint16_t(w1);
}

void Processor::Set_Other_Modes(uint32_t w1, uint32_t w2)
{
	OtherModes &m = m_other_modes;
	m.cycle_type = (w1 >> 20) & 3;
	m.persp_tex_en = (w1 >> 19) & 1;
	m.detail_tex_en = (w1 >> 18) & 1;
	m.sharpen_tex_en = (w1 >> 17) & 1;
	m.tex_lod_en = (w1 >> 16) & 1;
	m.en_tlut = (w1 >> 15) & 1;
	m.tlut_type = (w1 >> 14) & 1;
	m.sample_type = (w1 >> 13) & 1;
	m.mid_texel = (w1 >> 12) & 1;
	m.bi_lerp0 = (w1 >> 11) & 1;
	m.bi_lerp1 = (w1 >> 10) & 1;
	m.convert_one = (w1 >> 9) & 1;
	m.key_en = (w1 >> 8) & 1;
	m.rgb_dither_sel = (w1 >> 6) & 3;
	m.alpha_dither_sel = (w1 >> 4) & 3;
	// The blender selectors come in pairs, with the _0 choice in the two bits directly above its
	// _1 partner.
	m.blend_m1a_0 = (w2 >> 30) & 3;
	m.blend_m1a_1 = (w2 >> 28) & 3;
	m.blend_m1b_0 = (w2 >> 26) & 3;
	m.blend_m1b_1 = (w2 >> 24) & 3;
	m.blend_m2a_0 = (w2 >> 22) & 3;
	m.blend_m2a_1 = (w2 >> 20) & 3;
	m.blend_m2b_0 = (w2 >> 18) & 3;
	m.blend_m2b_1 = (w2 >> 16) & 3;
	m.force_blend = (w2 >> 14) & 1;
	m.alpha_cvg_select = (w2 >> 13) & 1;
	m.cvg_times_alpha = (w2 >> 12) & 1;
	m.z_mode = (w2 >> 10) & 3;
	m.cvg_dest = (w2 >> 8) & 3;
	m.color_on_cvg = (w2 >> 7) & 1;
	m.image_read_en = (w2 >> 6) & 1;
	m.z_update_en = (w2 >> 5) & 1;
	m.z_compare_en = (w2 >> 4) & 1;
	m.antialias_en = (w2 >> 3) & 1;
	m.z_source_sel = (w2 >> 2) & 1;
	m.dither_alpha_en = (w2 >> 1) & 1;
	m.alpha_compare_en = w2 & 1;
	// Called last so that it finds the new command's fields complete and none left from the
	// previous mode.
	SetBlenderInputs();
}

void Processor::Set_Tile_Size(uint32_t w1, uint32_t w2)
{
	Tile &tile = m_tiles[(w2 >> 24) & 7];
	// Unlike the scissor, tile bounds keep their two fraction bits: 0x07c stands for 31.0 and
	// 0x07e for 31.5.
	tile.sl = uint16_t((w1 >> 12) & 0xfff);
	tile.tl = uint16_t(w1 & 0xfff);
	tile.sh = uint16_t((w2 >> 12) & 0xfff);
	tile.th = uint16_t(w2 & 0xfff);
}

void Processor::Set_Tile(uint32_t w1, uint32_t w2)
{
	Tile &tile = m_tiles[(w2 >> 24) & 7];
	tile.format = (w1 >> 21) & 7;
	tile.size = (w1 >> 19) & 3;
	// Line length and TMEM position arrive in 8-byte units and are stored in bytes. The largest
	// position, 0x1ff, becomes 4088, which still lies inside the 4 KB allocated at video start.
	tile.line = ((w1 >> 9) & 0x1ff) * 8;
	tile.tmem = (w1 & 0x1ff) * 8;
	tile.palette = (w2 >> 20) & 0xf;
	tile.clamp_t = (w2 >> 19) & 1;
	tile.mirror_t = (w2 >> 18) & 1;
	// Mask exponents are capped at 10, a span of 1024 texels, although the field can hold up to
	// 15.
	tile.mask_t = std::min<int32_t>((w2 >> 14) & 0xf, 10);
	tile.shift_t = (w2 >> 10) & 0xf;
	tile.clamp_s = (w2 >> 9) & 1;
	tile.mirror_s = (w2 >> 8) & 1;
	tile.mask_s = std::min<int32_t>((w2 >> 4) & 0xf, 10);
	tile.shift_s = w2 & 0xf;
}

// The four single-colour commands keep their second word whole, so its meaning is left to whoever
// reads the colour. The fill colour in particular is stored without being split by pixel size.
void Processor::Set_Fill_Color(uint32_t, uint32_t w2) { m_fill_color.c = w2; }
void Processor::Set_Fog_Color(uint32_t, uint32_t w2) { m_fog_color.c = w2; }
void Processor::Set_Blend_Color(uint32_t, uint32_t w2) { m_blend_color.c = w2; }
void Processor::Set_Env_Color(uint32_t, uint32_t w2) { m_env_color.c = w2; }

void Processor::Set_Prim_Color(uint32_t w1, uint32_t w2)
{
	// Besides the colour in w2, this command carries two values in w1: a 5-bit minimum level and
	// an 8-bit level-of-detail fraction.
	m_misc_state.m_min_level = (w1 >> 8) & 0x1f;
	m_prim_lod_frac = uint8_t(w1);
	m_prim_color.c = w2;
}

void Processor::Set_Combine(uint32_t w1, uint32_t w2)
{
	Combine &c = m_combine;
	c.suba_rgb0 = (w1 >> 20) & 0xf;
	c.mul_rgb0 = (w1 >> 15) & 0x1f;
	c.suba_a0 = (w1 >> 12) & 7;
	c.mul_a0 = (w1 >> 9) & 7;
	c.suba_rgb1 = (w1 >> 5) & 0xf;
	c.mul_rgb1 = w1 & 0x1f;
	c.subb_rgb0 = (w2 >> 28) & 0xf;
	c.subb_rgb1 = (w2 >> 24) & 0xf;
	c.suba_a1 = (w2 >> 21) & 7;
	c.mul_a1 = (w2 >> 18) & 7;
	c.add_rgb0 = (w2 >> 15) & 7;
	c.subb_a0 = (w2 >> 12) & 7;
	c.add_a0 = (w2 >> 9) & 7;
	c.add_rgb1 = (w2 >> 6) & 7;
	c.subb_a1 = (w2 >> 3) & 7;
	c.add_a1 = w2 & 7;
	// As with the blender, the inputs are set up once both words are unpacked; a selector changed
	// elsewhere would need this call again.
	SetCombinerInputs();
}

void Processor::Set_Texture_Image(uint32_t w1, uint32_t w2)
{
	m_misc_state.m_ti_format = (w1 >> 21) & 7;
	m_misc_state.m_ti_size = (w1 >> 19) & 3;
	// The command holds the width minus one, so 0x13f means 320 pixels and zero means 1. The
	// address is cut to 25 bits.
	m_misc_state.m_ti_width = (w1 & 0x3ff) + 1;
	m_misc_state.m_ti_address = w2 & 0x1ffffff;
}

void Processor::Set_Mask_Image(uint32_t, uint32_t w2)
{
	m_misc_state.m_zb_address = w2 & 0x1ffffff;
}

void Processor::Set_Color_Image(uint32_t w1, uint32_t w2)
{
	m_misc_state.m_fb_format = 0; // stored as RGBA whatever the command says
	m_misc_state.m_fb_size = (w1 >> 19) & 3;
	// The same minus-one width as for the texture image. Besides shaping later drawing state, it
	// bounds the area cleared by n64_video_update while the VI is blanked.
	m_misc_state.m_fb_width = (w1 & 0x3ff) + 1;
	m_misc_state.m_fb_address = w2 & 0x1ffffff;
}

/* ----- disassembly ----- */

namespace {

const char *const format_names[8] = {"RGBA", "YUV", "CI", "IA", "I", "???", "???", "???"};
const char *const size_names[4] = {"4-bit", "8-bit", "16-bit", "32-bit"};

struct Text
{
	// Returned by value so that several formatted numbers can appear in one sprintf call without
	// sharing a static buffer. The text lives as long as the variable holding it.
	char s[32];
};

Text coord(uint32_t value)
{
	Text t;
	// Masking here lets callers pass a word still carrying its opcode or tile bits. The value is
	// in quarter units: 0x500 prints as 320.00.
	std::snprintf(t.s, sizeof(t.s), "%4.2f", double(value & 0xfff) * 0.25);
	return t;
}

Text fixed(double value)
{
	Text t;
	std::snprintf(t.s, sizeof(t.s), "%4.4f", value);
	return t;
}

// A signed 16.16 value from an integer half and a fraction half.
double attr(uint32_t ipart, uint32_t fpart)
{
	// An integer half of 0xffff with a fraction half of 0x8000 forms 0xffff8000, which is -0.5.
	// The fraction is masked, so callers may pass the full word when they want its low half.
	return double(int32_t((ipart << 16) | (fpart & 0xffff))) / 65536.0;
}

// The edge line of a triangle command (prefix: its name, padded); w points
// at its first word.
int edge_line(char *out, const char *name, const uint32_t *w)
{
	// X positions sit in words 2, 4 and 6, in the order low, high, middle; the odd words between
	// them are not printed.
	const Text xl = fixed(double(w[2]) / 65536.0), xm = fixed(double(w[6]) / 65536.0),
	           xh = fixed(double(w[4]) / 65536.0);
	const Text yl = fixed(double(w[0] & 0x1fff) * 0.25), ym = fixed(double((w[1] >> 16) & 0x1fff) * 0.25),
	           yh = fixed(double(w[1] & 0x1fff) * 0.25);
	return std::sprintf(out, "%s%d, XL: %s, XM: %s, XH: %s, YL: %s, YM: %s, YH: %s\n", name, 0, xl.s, xm.s,
	                    xh.s, yl.s, ym.s, yh.s);
}

// Four lines of a shade block (b = its 16 words).
int shade_lines(char *out, const uint32_t *b)
{
	static const char *const labels[4][4] = {{"R", "G", "B", "A"},
	                                         {"DRDX", "DGDX", "DBDX", "DADX"},
	                                         {"DRDE", "DGDE", "DBDE", "DADE"},
	                                         {"DRDY", "DGDY", "DBDY", "DADY"}};
	// Word offsets of the four rows' integer halves. The matching fraction halves lie four words
	// further on, so row 0 uses words 0, 1, 4 and 5, and row 1 uses words 2, 3, 6 and 7.
	static const int rows[4] = {0, 2, 8, 10};
	int n = 0;
	for (int i = 0; i < 4; i++)
	{
		const uint32_t *p = b + rows[i];
		const Text v0 = fixed(attr(p[0] >> 16, p[4] >> 16)), v1 = fixed(attr(p[0] & 0xffff, p[4])),
		           v2 = fixed(attr(p[1] >> 16, p[5] >> 16)), v3 = fixed(attr(p[1] & 0xffff, p[5]));
		n = std::sprintf(out, "                       %s: %s, %s: %s, %s: %s, %s: %s\n", labels[i][0], v0.s,
		                 labels[i][1], v1.s, labels[i][2], v2.s, labels[i][3], v3.s);
		out += n;
	}
	// This is the length of the last line alone, not of all four, so a caller that appends more
	// text has to find the end itself.
	return n;
}

// Four lines of a texture block.
int texture_lines(char *out, const uint32_t *b)
{
	static const char *const labels[4][3] = {
	    {"S", "T", "W"}, {"DSDX", "DTDX", "DWDX"}, {"DSDE", "DTDE", "DWDE"}, {"DSDY", "DTDY", "DWDY"}};
	// The same layout as a shade block, but with three values per row; the low half of the second
	// word is not printed.
	static const int rows[4] = {0, 2, 8, 10};
	int n = 0;
	for (int i = 0; i < 4; i++)
	{
		const uint32_t *p = b + rows[i];
		const Text v0 = fixed(attr(p[0] >> 16, p[4] >> 16)), v1 = fixed(attr(p[0] & 0xffff, p[4])),
		           v2 = fixed(attr(p[1] >> 16, p[5] >> 16));
		n = std::sprintf(out, "                       %s: %s, %s: %s, %s: %s\n", labels[i][0], v0.s,
		                 labels[i][1], v1.s, labels[i][2], v2.s);
		out += n;
	}
	return n;
}

} // namespace

int Processor::disassemble_command(char *buffer)
{
	const int length = 4 * m_cmd_ptr;
	if (length < 8)
		return std::sprintf(buffer, "ERROR: length = %d\n", length);

	// the longest command's words; those past the buffer read 0
	uint32_t w[44] = {};
	for (int i = 0; i < 44 && m_cmd_cur + i < CMD_WORDS; i++)
		w[i] = m_cmd_data[m_cmd_cur + i];
	const uint32_t w1 = w[0], w2 = w[1];
	const int tile = (w2 >> 24) & 7;
	// The four 12-bit fields as coordinates: a and b from the first word, c and d from the second.
	// The rectangle commands print c and d first, because they carry the upper left corner in the
	// second word.
	const Text a = coord(w1 >> 12), b = coord(w1), c = coord(w2 >> 12), d = coord(w2);
	char *out = buffer;

	switch ((w1 >> 24) & 0x3f)
	{
		case 0x00: return std::sprintf(out, "No Op");
		case 0x08:
			if (length != 32)
				return std::sprintf(out, "ERROR: Tri_NoShade length = %d\n", length);
			return edge_line(out, "Tri_NoShade            ", w);
		case 0x0a:
			if (length < 96)
				return std::sprintf(out, "ERROR: Tri_Tex length = %d\n", length);
			out += edge_line(out, "Tri_Tex               ", w);
			return texture_lines(out, w + 8);
		case 0x0c:
			if (length != 96)
				return std::sprintf(out, "ERROR: Tri_Shade length = %d\n", length);
			out += edge_line(out, "Tri_Shade              ", w);
			return shade_lines(out, w + 8);
		case 0x0e:
		{
			if (length < 160)
				return std::sprintf(out, "ERROR: Tri_TexShade length = %d\n", length);
			out += edge_line(out, "Tri_TexShade           ", w);
			shade_lines(out, w + 8);
			// The end is searched for because shade_lines reports just its last line's length.
			out += std::strlen(out);
			return texture_lines(out, w + 24);
		}
		case 0x24:
		case 0x25:
		{
			if (length < 16)
				return std::sprintf(out, "ERROR: Texture_Rectangle length = %d\n", length);
			// Texture coordinates have 5 fraction bits and their steps 10, both signed: 0xffe0 is
			// -32 / 32 = -1.0, and a step of 0x0400 is 1.0.
			const Text s = fixed(double(int16_t(w[2] >> 16)) / 32.0), t = fixed(double(int16_t(w[2])) / 32.0);
			const Text dsdx = fixed(double(int16_t(w[3] >> 16)) / 1024.0),
			           dtdy = fixed(double(int16_t(w[3])) / 1024.0);
			const char *name = ((w1 >> 24) & 0x3f) == 0x24 ? "Texture_Rectangle     " : "Texture_Rectangle_Flip";
			return std::sprintf(out, "%s %d, %s, %s, %s, %s,  %s, %s, %s, %s", name, tile, c.s, d.s, a.s, b.s, s.s,
			                    t.s, dsdx.s, dtdy.s);
		}
		case 0x26: return std::sprintf(out, "Sync_Load");
		case 0x27: return std::sprintf(out, "Sync_Pipe");
		case 0x28: return std::sprintf(out, "Sync_Tile");
		case 0x29: return std::sprintf(out, "Sync_Full");
		case 0x2d: return std::sprintf(out, "Set_Scissor            %s, %s, %s, %s", a.s, b.s, c.s, d.s);
		case 0x2e: return std::sprintf(out, "Set_Prim_Depth         %04X, %04X", w2 >> 16, w2 & 0xffff);
		case 0x2f: return std::sprintf(out, "Set_Other_Modes        %08X %08X", w1, w2);
		case 0x30: return std::sprintf(out, "Load_TLUT              %d, %s, %s, %s, %s", tile, a.s, b.s, c.s, d.s);
		case 0x32: return std::sprintf(out, "Set_Tile_Size          %d, %s, %s, %s, %s", tile, a.s, b.s, c.s, d.s);
		case 0x33:
			return std::sprintf(out, "Load_Block             %d, %03X, %03X, %03X, %03X", tile, (w1 >> 12) & 0xfff,
			                    w1 & 0xfff, (w2 >> 12) & 0xfff, w2 & 0xfff);
		case 0x34: return std::sprintf(out, "Load_Tile              %d, %s, %s, %s, %s", tile, a.s, b.s, c.s, d.s);
		case 0x35:
			return std::sprintf(out, "Set_Tile               %d, %s, %s, %d, %04X", tile, format_names[(w1 >> 21) & 7],
			                    size_names[(w1 >> 19) & 3], ((w1 >> 9) & 0x1ff) * 8, (w1 & 0x1ff) * 8);
		case 0x36: return std::sprintf(out, "Fill_Rectangle         %s, %s, %s, %s", c.s, d.s, a.s, b.s);
		case 0x37:
		case 0x38:
		case 0x39:
		case 0x3b:
		{
			// Indexed by opcode minus 0x37. The empty entry keeps the place of 0x3a, which has its
			// own case, so that 0x3b finds index 4.
			static const char *const names[] = {"Set_Fill_Color", "Set_Fog_Color", "Set_Blend_Color", "",
			                                    "Set_Env_Color"};
			return std::sprintf(out, "%-22s R: %d, G: %d, B: %d, A: %d", names[((w1 >> 24) & 0x3f) - 0x37], w2 >> 24,
			                    (w2 >> 16) & 0xff, (w2 >> 8) & 0xff, w2 & 0xff);
		}
		case 0x3a:
			return std::sprintf(out, "Set_Prim_Color         %d, %d, R: %d, G: %d, B: %d, A: %d", (w1 >> 8) & 0x1f,
			                    w1 & 0xff, w2 >> 24, (w2 >> 16) & 0xff, (w2 >> 8) & 0xff, w2 & 0xff);
		case 0x3c: return std::sprintf(out, "Set_Combine            %08X %08X", w1, w2);
		case 0x3d:
			return std::sprintf(out, "Set_Texture_Image      %s, %s, %d, %08X", format_names[(w1 >> 21) & 7],
			                    size_names[(w1 >> 19) & 3], (w1 & 0x1ff) + 1, w2);
		case 0x3e: return std::sprintf(out, "Set_Mask_Image         %08X", w2);
		case 0x3f:
			return std::sprintf(out, "Set_Color_Image        %s, %s, %d, %08X", format_names[(w1 >> 21) & 7],
			                    size_names[(w1 >> 19) & 3], (w1 & 0x1ff) + 1, w2);
		default: return std::sprintf(out, "??? (%08X %08X)", w1, w2);
	}
}

} // namespace RDP
} // namespace N64

/* ----- video start and the VI's screen update ----- */

void n64_video_start(running_machine *machine)
{
	N64::RDP::Processor *rdp = n64_rdp(machine);
	// Sync_Full passes this pointer on when it raises the interrupt, so it must be set before a
	// command list runs.
	rdp->m_machine = machine;
	rdp->m_tmem = resource_pool_alloc_array_clear<uint8_t>(machine, 0x1000, __FILE__, __LINE__);
	static const char *const tags[2] = {"normpoint", "normslope"};
	uint32_t *const roms[2] = {rdp->m_norm_point_rom, rdp->m_norm_slope_rom};
	for (int t = 0; t < 2; t++)
	{
		const uint8_t *base = memory_region_base(machine, tags[t]);
		const uint32_t length = memory_region_size(machine, tags[t]);
		// Entries are 16-bit little-endian. An absent region, or one too short to hold both bytes
		// of an entry, gives 0 for that entry.
		for (uint32_t i = 0; i < 64; i++)
			roms[t][i] = (base != nullptr && 2 * i + 1 < length) ? uint32_t(base[2 * i] | (base[2 * i + 1] << 8)) : 0;
	}
	// Left to the end, when the machine pointer, texture memory and both tables are in place for
	// it.
	rdp->wire_pipeline(machine);
}

namespace {

// The picture the VI registers describe; false when nothing is drawn.
struct vi_picture
{
	int hres, vres;
	uint32_t skip; // source pixels between the end of a row and the next
};

bool vi_geometry(vi_picture &pic)
{
	// The start is in the upper half and the end in the lower: 0x006c02ec gives 748 - 108 = 640.
	const int32_t hdiff = int32_t(n64_vi.h_start & 0x3ff) - int32_t((n64_vi.h_start >> 16) & 0x3ff);
	// The vertical register counts half lines, so the difference is halved: 0x002501ff gives 511 -
	// 37 = 474, or 237 lines.
	const int32_t vdiff =
	    int32_t(uint32_t(int32_t(n64_vi.v_start & 0x3ff) - int32_t((n64_vi.v_start >> 16) & 0x3ff)) >> 1);
	if (hdiff <= 0 || vdiff <= 0)
		return false;
	// The scale has 10 fraction bits, so 0x200 is one half and turns a span of 640 into 320 source
	// pixels; 0x400 leaves a span unchanged.
	pic.hres = int(double(hdiff) * double(n64_vi.x_scale & 0xfff) / 1024.0);
	pic.vres = int(double(vdiff) * double(n64_vi.y_scale & 0xfff) / 1024.0);
	// The conversion cuts fractions off, so a small span can vanish: 1 at scale 0x200 is 0.5 and
	// becomes 0.
	if (pic.hres == 0 || pic.vres == 0)
		return false;
	if (pic.hres > 640)
		pic.hres = 640;
	// Taken after the cap on hres, so that hres plus skip equals the VI width. If the width is the
	// smaller one the unsigned value wraps, and the sum in vi_draw wraps back to the width.
	pic.skip = n64_vi.width - uint32_t(pic.hres);
	return true;
}

// Rows and pixels beyond the bitmap are dropped, and source pixels beyond
// RDRAM read as black.
template<int BYTES, class Convert>
void vi_draw(bitmap_t *bitmap, const vi_picture &pic, Convert convert)
{
	const uint32_t limit = 0x800000 / BYTES; // source pixels in RDRAM
	const int rows = std::min(pic.vres, bitmap->height);
	const int cols = std::min(pic.hres, bitmap->width);
	// The origin is reduced to a word-aligned 24-bit byte address and then counted in source
	// pixels, the unit convert expects.
	uint32_t index = (n64_vi.origin & 0xfffffc) / BYTES;
	for (int y = 0; y < rows; y++)
	{
		uint32_t *dst = bitmap_addr32(bitmap, y, 0);
		// When the whole row lies in RDRAM, the per-pixel test is skipped. The first comparison
		// must stay first: with index past the limit, the unsigned subtraction would wrap and let
		// the row through.
		if (index < limit && limit - index >= uint32_t(cols))
			for (int x = 0; x < cols; x++)
				dst[x] = convert(index + uint32_t(x));
		else
			for (int x = 0; x < cols; x++)
				dst[x] = (index + uint32_t(x)) < limit ? convert(index + uint32_t(x)) : 0;
		index += uint32_t(pic.hres) + pic.skip;
	}
}

void vi_draw_16bit(bitmap_t *bitmap, const vi_picture &pic)
{
	const uint16_t *fb = reinterpret_cast<const uint16_t *>(rdram);
	vi_draw<2>(bitmap, pic, [fb](uint32_t n) {
		// RDRAM is held as 32-bit host words with the first pixel in the upper half, so on a
		// little-endian host the two halves are swapped. The limit is even, so flipping bit 0
		// cannot leave RDRAM.
		const uint32_t p = fb[n ^ 1];
		const uint32_t r = (p >> 11) & 31, g = (p >> 6) & 31, b = (p >> 1) & 31;
		// Repeating the top three bits at the bottom stretches 5 bits over the full 8-bit range:
		// 31 becomes 255, 16 becomes 132 and 0 stays 0. The lowest bit of the source pixel is not
		// used.
		return (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
	});
}

void vi_draw_32bit(N64::RDP::Processor *rdp, bitmap_t *bitmap, const vi_picture &pic)
{
	const uint32_t *fb = rdram;
	const bool gamma = n64_vi.status & 8, dither = n64_vi.status & 4;
	if (!gamma && !dither)
	{
		// Red, green and blue are the upper three bytes, so one shift drops the fourth and leaves
		// them in screen order.
		vi_draw<4>(bitmap, pic, [fb](uint32_t n) { return fb[n] >> 8; });
		return;
	}
	vi_draw<4>(bitmap, pic, [fb, rdp, gamma, dither](uint32_t n) {
		const uint32_t p = fb[n];
		uint32_t c[3] = {p >> 24, (p >> 16) & 0xff, (p >> 8) & 0xff};
		uint32_t d = 0;
		// The seed steps by 19 modulo 256 for each converted pixel and carries over between
		// frames. The three channels share its low six bits, and the result depends on pixels
		// being converted in drawing order.
		if (dither)
			d = (rdp->m_misc_state.m_dither_seed = uint8_t(rdp->m_misc_state.m_dither_seed + 19)) & 0x3f;
		for (uint32_t &ch : c)
		{
			// The combined table is indexed by channel and dither together, 64 entries per channel
			// value. With dither alone, a channel gains at most 1, and 255 is left out because the
			// sum would carry into its neighbour.
			if (gamma && dither)
				ch = rdp->m_gamma_dither_table[(ch << 6) | d];
			else if (gamma)
				ch = rdp->m_gamma_table[ch];
			else if (ch < 255)
				ch += d & 1;
		}
		return (c[0] << 16) | (c[1] << 8) | c[2];
	});
}

} // namespace

uint32_t n64_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	N64::RDP::Processor *rdp = n64_rdp(screen->machine);
	if (n64_vi.blank)
	{
		// The blanked area comes from the RDP's frame buffer size, not the VI registers; pixels
		// outside it keep their contents.
		const int rows = std::min<int>(int(rdp->m_misc_state.m_fb_height), bitmap->height);
		const int cols = std::min<int>(int(rdp->m_misc_state.m_fb_width), bitmap->width);
		for (int y = 0; y < rows; y++)
		{
			uint32_t *row = bitmap_addr32(bitmap, y, 0);
			// Pixels are cleared in swapped pairs. With an odd count the partner of the last one
			// can lie past the row, which the test prevents.
			for (int x = 0; x < cols; x++)
				if ((x ^ 1) < bitmap->width)
					row[x ^ 1] = 0;
		}
		return 0;
	}
	vi_picture pic;
	// The low two bits are the pixel type: 2 reads 16-bit pixels and 3 reads 32-bit ones. If the
	// geometry is rejected, the bitmap stays as it was.
	switch (n64_vi.status & 3)
	{
		case 2:
			if (vi_geometry(pic))
				vi_draw_16bit(bitmap, pic);
			break;
		case 3:
			if (vi_geometry(pic))
				vi_draw_32bit(rdp, bitmap, pic);
			break;
		default:
			// types 0 (blank) and 1 (reserved) show nothing
			n64_log_once(N64_LOG_VI_DEPTH, "Unsupported framebuffer depth: m_fb_size=%d\n", rdp->m_misc_state.m_fb_size);
			break;
	}
	return 0;
}
