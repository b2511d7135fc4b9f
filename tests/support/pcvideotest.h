// pcvideotest.h - the PC video cards' test kit on the BIOS stand-ins of
// pcbios.h: program pieces for nasm (port writes, CRTC register sets, video
// RAM fills), runs to a frame's phase, and the pictures of the CGA and MDA
// renderers built from video RAM and font (with the AGA's variants).
#pragma once

#include "pcsystest.h"
#include "pcvideoprog.h"

#include "emu/video.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

const uint32_t kRgbi[16] = { 0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa, 0xaa5500, 0xaaaaaa,
	                         0x555555, 0x5555ff, 0x55ff55, 0x55ffff, 0xff5555, 0xff55ff, 0xffff55, 0xffffff };
const uint32_t kGreen[4] = { 0x000000, 0x005500, 0x00aa00, 0x00ff00 };

/* ----- programs ----- */

inline std::string out(unsigned port, unsigned value)
{
	return pc_port_out(port, value);
}

// The CRTC registers from 0, at index port base.
inline std::string crtc(unsigned base, const std::vector<unsigned> &regs)
{
	std::string s;
	for (size_t r = 0; r < regs.size(); r++)
		s += out(base, unsigned(r)) + out(base + 1, regs[r]);
	return s;
}

// Fills count bytes from segment:0 with the xorshift series of the seed.
inline std::string fill(unsigned segment, unsigned count, unsigned seed)
{
	return pc_fill_program(segment, count, seed);
}

inline std::vector<uint8_t> xorshift_bytes(unsigned count, uint16_t x)
{
	return pc_fill_bytes(count, x);
}

// The body's last lines: the status set to passed, then the mode port
// written again and again, so that a configuration change reaches the
// renderer choice.
inline std::string hold_mode(unsigned port, unsigned mode)
{
	char text[128];
	std::snprintf(text, sizeof(text), "\tmov byte [0x500], 0\n.hold:\n\tmov dx, 0x%x\n\tmov al, 0x%x\n\tout dx, al\n\tjmp .hold\n", port, mode);
	return text;
}

// CRTC values: 80 and 40 columns of 8-line text, and 200 lines of graphics
// at 2 or 4 scan lines a row; VSYNC comes after the last visible line.
const std::vector<unsigned> kText80 = { 0x71, 0x50, 0x5a, 0x0a, 0x1f, 0x06, 0x19, 0x1c, 0x02, 0x07, 0x06, 0x07 };
const std::vector<unsigned> kText40 = { 0x38, 0x28, 0x2d, 0x0a, 0x1f, 0x06, 0x19, 0x1c, 0x02, 0x07, 0x06, 0x07 };
const std::vector<unsigned> kText16 = { 0x71, 0x50, 0x5a, 0x0a, 0x0f, 0x06, 0x0c, 0x0e, 0x02, 0x0f, 0x06, 0x07 };
const std::vector<unsigned> kGfx2 = { 0x38, 0x28, 0x2d, 0x0a, 0x7f, 0x06, 0x64, 0x70, 0x02, 0x01 };
const std::vector<unsigned> kGfx4 = { 0x38, 0x28, 0x2d, 0x0a, 0x3f, 0x06, 0x32, 0x38, 0x02, 0x03 };
const std::vector<unsigned> kMdaText = { 0x61, 0x50, 0x52, 0x0f, 0x19, 0x06, 0x19, 0x1a, 0x02, 0x0d, 0x0b, 0x0c };
const std::vector<unsigned> kHercGfx = { 0x35, 0x2d, 0x2e, 0x07, 0x5b, 0x02, 0x57, 0x58, 0x02, 0x03 };

/* ----- running ----- */

// Past the next frame's update, before its VSYNC: the card's frame count
// is the one the last frame was drawn with.
inline void run_past_update(sys_machine &m)
{
	running_device *screen = m->primary_screen;
	m.run_for(attotime_add(video_screen_get_time_until_vblank_start(screen),
	                       attotime_make(0, ATTOSECONDS_PER_SECOND / 20000)));
}

// Runs until the frame count masked reads value; the count.
inline unsigned run_to_phase(sys_machine &m, const uint8_t *frame, unsigned mask, unsigned value)
{
	for (int i = 0; i < 80; i++)
	{
		run_past_update(m);
		if ((*frame & mask) == value)
			break;
	}
	return *frame;
}

inline const uint8_t *vram(sys_machine &m)
{
	return static_cast<const uint8_t *>(m->generic.videoram);
}

struct geometry
{
	int cols, rows, lines;   // lines: scan lines a row
	unsigned start;
};

inline geometry crtc_geometry(const std::vector<unsigned> &regs, unsigned start = 0)
{
	return { int(regs[1]), int(regs[6]), int(regs[9]) + 1, start };
}

/* ----- pictures built from video RAM ----- */

// The CGA text picture; cursor at address cursor, rows cursor_top..bottom;
// glyph rows past the font's end (gfx1 + font_end) read 0. The AGA's: 16
// bytes a glyph, the cursor in every frame, 8 backgrounds without blink.
inline sys_picture cga_text_picture(const uint8_t *ram, const uint8_t *font, const geometry &g, unsigned mode, unsigned frame,
                             unsigned cursor, int cursor_top, int cursor_bottom, const uint8_t *font_end, bool aga = false)
{
	const int stride = aga ? 16 : 8;
	return sys_computed_picture(g.cols * 8, g.rows * g.lines, [&](int x, int y) {
		const int ra = y % g.lines, i = x / 8;
		const unsigned ma = (g.start + unsigned(y / g.lines * g.cols)) & 0x3fff;
		const unsigned offset = ((ma + unsigned(i)) * 2) & 0x3ffe;
		const uint8_t chr = ram[offset], attr = ram[offset + 1];
		uint8_t bits = font + chr * stride + ra < font_end ? font[chr * stride + ra] : 0;
		unsigned fg = attr & 15, bg = (aga && !(mode & 0x30)) ? (attr >> 4) & 7 : attr >> 4;
		if (mode & 0x10)
			fg = (mode & 0x20) ? attr & 7 : attr & 15, bg = 0;
		const bool at_cursor = ma + unsigned(i) == cursor && ra >= cursor_top && ra <= cursor_bottom;
		if (at_cursor)
		{
			if (aga || (frame & 8))
				bits = 0xff;
		}
		else if ((mode & 0x20) && (attr & 0x80) && (frame & 0x10))
		{
			bits = 0;
			if (mode & 0x10)
				bg = (attr >> 4) & 7;
		}
		return kRgbi[(bits & (0x80 >> (x & 7))) ? fg : bg];
	});
}

// The CGA graphics pictures: 2 bits a pixel through the palette, 1 bit in
// colour fg, or the composite 4-bit forms; the half by the line's or the
// row's parity.
enum cga_gfx { GFX_2BPP, GFX_1BPP, GFX_4BPPL, GFX_4BPPH };

inline sys_picture cga_gfx_picture(const uint8_t *ram, const geometry &g, cga_gfx kind, const uint8_t lut[4], unsigned fg)
{
	const int cell = (kind == GFX_1BPP || kind == GFX_4BPPH) ? 16 : 8;
	return sys_computed_picture(g.cols * cell, g.rows * g.lines, [&](int x, int y) {
		const int ra = y % g.lines, i = x / cell, k = x % cell;
		const unsigned ma = g.start + unsigned(y / g.lines * g.cols);
		const unsigned half = ((kind == GFX_1BPP ? ra : y) & 1) ? 0x2000 : 0;
		const unsigned a = half | (((ma + unsigned(i)) * 2) & 0x1fff);
		const unsigned word = unsigned(ram[a]) << 8 | ram[a + 1];
		switch (kind)
		{
			case GFX_2BPP: return kRgbi[lut[(word >> (14 - 2 * k)) & 3]];
			case GFX_1BPP: return kRgbi[(word >> (15 - k)) & 1 ? fg : 0];
			case GFX_4BPPL: return kRgbi[(word >> (12 - 4 * (k / 2))) & 15];
			default: return kRgbi[(word >> (12 - 4 * (k / 4))) & 15];
		}
	});
}

// The MDA text picture (blink: the blinking renderer). The AGA's: the
// cursor in every frame, blinking on frame bit 6, in its CGA colours 0-3.
inline sys_picture mda_text_picture(const uint8_t *ram, const uint8_t *font, const geometry &g, bool blink, unsigned frame,
                             unsigned cursor, int cursor_top, int cursor_bottom, bool aga = false)
{
	const uint32_t *colours = aga ? kRgbi : kGreen;
	const unsigned blink_bit = aga ? 0x40 : 0x10;
	return sys_computed_picture(g.cols * 9, g.rows * g.lines, [&](int x, int y) {
		const int ra = y % g.lines, i = x / 9, k = x % 9;
		const unsigned ma = (g.start + unsigned(y / g.lines * g.cols)) & 0x3fff;
		const unsigned offset = ((ma + unsigned(i)) * 2) & 0xffe;
		const uint8_t chr = ram[offset], attr = ram[offset + 1];
		const uint8_t f = font[chr * 8 + ((ra & 8) ? 0x800 + (ra & 7) : ra)];
		unsigned fg = (attr & 8) ? 3 : 2, bg = 0;
		if ((attr & 0x77) == 0x70)
			fg = (attr & 8) ? 1 : 0, bg = (attr & 0x80) ? (blink ? 2 : 3) : 2;
		const bool at_cursor = ma + unsigned(i) == cursor && ra >= cursor_top && ra <= cursor_bottom;
		uint8_t b = (attr & 7) == 1 ? 0xff : (attr & 0x77) ? f : 0;
		if (at_cursor && (aga || (frame & 8)))
			b = 0xff;
		else if (blink && !at_cursor && (attr & 0x80) && (frame & blink_bit))
			b = 0;
		const bool lit = k < 8 ? (b & (0x80 >> k)) != 0 : (chr >= 0xc0 && chr <= 0xdf && (b & 1));
		return colours[lit ? fg : bg];
	});
}

// The Hercules graphics picture of a page, addresses wrapping in the 64 KB.
inline sys_picture hercules_picture(const uint8_t *ram, const geometry &g, unsigned page)
{
	return sys_computed_picture(g.cols * 16, g.rows * g.lines, [&](int x, int y) {
		const int ra = y % g.lines, i = x / 16, k = x % 16;
		const unsigned ma = (g.start + unsigned(y / g.lines * g.cols)) & 0x3fff;
		const unsigned a = (page | unsigned(ra & 3) * 0x2000) + (ma + unsigned(i)) * 2;
		const unsigned word = unsigned(ram[a & 0xffff]) << 8 | ram[(a + 1) & 0xffff];
		return kGreen[(word >> (15 - k)) & 1 ? 2 : 0];
	});
}

inline void expect_frame(sys_machine &m, const sys_picture &want, const std::string &what)
{
	EXPECT_EQ(sys_picture_difference(sys_frame(m), want), "") << what;
}

// A graphics frame: CRTC registers, mode, colour select, a composite
// monitor or not, and the picture's kind and 2-bit palette.
struct cga_gfx_case
{
	const std::vector<unsigned> *regs;
	unsigned mode, colour;
	bool composite;
	cga_gfx kind;
	uint8_t lut[4];
};

// Each case on the system with the ROM files setup gives a body: video RAM
// filled, the mode held, the composite monitor set in bits 2-4 of
// monitor_port; the last frame against the picture.
inline void expect_cga_gfx_frames(const char *system, const std::vector<cga_gfx_case> &cases,
                                  const std::function<sys_setup(const std::string &body)> &setup,
                                  const char *monitor_port)
{
	for (const cga_gfx_case &r : cases)
	{
		char trace[80];
		std::snprintf(trace, sizeof(trace), "%s mode %02X colour %02X%s", system, r.mode, r.colour,
		              r.composite ? " composite" : "");
		SCOPED_TRACE(trace);
		const std::string body =
			fill(0xb800, 0x4000, 0x1357) + crtc(0x3d4, *r.regs) + out(0x3d9, r.colour) + hold_mode(0x3d8, r.mode);
		sys_machine m(system, setup(body));
		ASSERT_TRUE(sys_run_to_status(m, kPcStatus, 3));
		if (r.composite)
		{
			ASSERT_TRUE(sys_set_field(m, monitor_port, 0x1c, 0x08));
		}
		run_past_update(m);
		run_past_update(m);
		expect_frame(m, cga_gfx_picture(vram(m), crtc_geometry(*r.regs), r.kind, r.lut, r.colour & 15), "");
	}
}
