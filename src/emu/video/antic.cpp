// antic.cpp - ANTIC: registers, the per-scanline display-list step and its
// timers, the mode renderers, the line refresh, video start and update, and
// the palette.
#include "emu/video/antic.h"

#include "emu/cpuexec.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/gtia.h"
#include "lib/util/bitmap.h"

#include <cstring>

// Runs the chip from one global state that the steps below share. atari_video_start must come
// first, since it allocates the timers and tables. After that, antic_interrupt_step handles one
// scanline per call: it fetches a display-list instruction once the previous row is used up and
// arms the render timer. That callback writes colour-clock codes to antic.line and arms the steal
// timer, which halts the CPU and arms the end-of-line timer. The end of line releases the CPU and
// calls atari_line_refresh, which advances current_line and turns the codes into pens. Lines from
// 248 on go straight to the refresh.
antic_state antic;

enum
{
	DMACTL = 0, CHACTL, DLISTL, DLISTH, HSCROL, VSCROL, PMBASE = 7, CHBASE = 9, WSYNC, VCOUNT, NMIEN = 0x0e,
	NMIST = 0x0f, NMIRES = 0x0f
};

static const uint32_t palette_rgb[256] = {
	0x000000, 0x252525, 0x343434, 0x4E4E4E, 0x686868, 0x757575, 0x8E8E8E, 0xA4A4A4, 0xB8B8B8, 0xC5C5C5, 0xD0D0D0, 0xD7D7D7, 0xE1E1E1, 0xEAEAEA, 0xF4F4F4, 0xFFFFFF,
	0x412000, 0x542800, 0x763700, 0x9A5000, 0xC36806, 0xE47B07, 0xFF911A, 0xFFAB1D, 0xFFC51F, 0xFFD03B, 0xFFD84C, 0xFFE651, 0xFFF456, 0xFFF970, 0xFFFF90, 0xFFFFAA,
	0x451904, 0x721E11, 0x9F241E, 0xB33A20, 0xC85120, 0xE36920, 0xFC8120, 0xFD8C25, 0xFE982C, 0xFFAE38, 0xFFB946, 0xFFBF51, 0xFFC66D, 0xFFD587, 0xFFE498, 0xFFE6AB,
	0x5D1F0C, 0x7A240D, 0x982C0E, 0xB02F0F, 0xBF3624, 0xD34E2A, 0xE7623E, 0xF36E4A, 0xFD7854, 0xFF8A6A, 0xFF987C, 0xFFA48B, 0xFFB39E, 0xFFC2B2, 0xFFD0C3, 0xFFDAD0,
	0x4A1700, 0x721F00, 0xA81300, 0xC8210A, 0xDF2512, 0xEC3B24, 0xFA5236, 0xFC6148, 0xFF705F, 0xFF7E7E, 0xFF8F8F, 0xFF9D9E, 0xFFABAD, 0xFFB9BD, 0xFFC7CE, 0xFFCADE,
	0x490036, 0x66004B, 0x80035F, 0x950F74, 0xAA2288, 0xBA3D99, 0xCA4DA9, 0xD75AB6, 0xE467C3, 0xEF72CE, 0xFB7EDA, 0xFF8DE1, 0xFF9DE5, 0xFFA5E7, 0xFFAFEA, 0xFFB8EC,
	0x48036C, 0x5C0488, 0x650D90, 0x7B23A7, 0x933BBF, 0x9D45C9, 0xA74FD3, 0xB25ADE, 0xBD65E9, 0xC56DF1, 0xCE76FA, 0xD583FF, 0xDA90FF, 0xDE9CFF, 0xE2A9FF, 0xE6B6FF,
	0x051E81, 0x0626A5, 0x082FCA, 0x263DD4, 0x444CDE, 0x4F5AEC, 0x5A68FF, 0x6575FF, 0x7183FF, 0x8091FF, 0x90A0FF, 0x97A9FF, 0x9FB2FF, 0xAFBEFF, 0xC0CBFF, 0xCDD3FF,
	0x0B0779, 0x201C8E, 0x3531A3, 0x4642B4, 0x5753C5, 0x615DCF, 0x6D69DB, 0x7B77E9, 0x8985F7, 0x918DFF, 0x9C98FF, 0xA7A4FF, 0xB2AFFF, 0xBBB8FF, 0xC3C1FF, 0xD3D1FF,
	0x1D295A, 0x1D3876, 0x1D4892, 0x1D5CAC, 0x1D71C6, 0x3286CF, 0x489BD9, 0x4EA8EC, 0x55B6FF, 0x69CAFF, 0x74CBFF, 0x82D3FF, 0x8DDAFF, 0x9FD4FF, 0xB4E2FF, 0xC0EBFF,
	0x004B59, 0x005D6E, 0x006F84, 0x00849C, 0x0099BF, 0x00ABCA, 0x00BCDE, 0x00D0F5, 0x10DCFF, 0x3EE1FF, 0x64E7FF, 0x76EAFF, 0x8BEDFF, 0x9AEFFF, 0xB1F3FF, 0xC7F6FF,
	0x004800, 0x005400, 0x036B03, 0x0E760E, 0x188018, 0x279227, 0x36A436, 0x4EB94E, 0x51CD51, 0x72DA72, 0x7CE47C, 0x85ED85, 0x99F299, 0xB3F7B3, 0xC3F9C3, 0xCDFCCD,
	0x164000, 0x1C5300, 0x236600, 0x287800, 0x2E8C00, 0x3A980C, 0x47A519, 0x51AF23, 0x5CBA2E, 0x71CF43, 0x85E357, 0x8DEB5F, 0x97F569, 0xA0FE72, 0xB1FF8A, 0xBCFF9A,
	0x2C3500, 0x384400, 0x445200, 0x495600, 0x607100, 0x6C7F00, 0x798D0A, 0x8B9F1C, 0x9EB22F, 0xABBF3C, 0xB8CC49, 0xC2D653, 0xCDE153, 0xDBEF6C, 0xE8FC79, 0xF2FFAB,
	0x463A09, 0x4D3F09, 0x544509, 0x6C5809, 0x907609, 0xAB8B0A, 0xC1A120, 0xD0B02F, 0xDEBE3D, 0xE6C645, 0xEDCD4C, 0xF5D862, 0xFBE276, 0xFCEE98, 0xFDF3A9, 0xFDF3BE,
	0x401A02, 0x581F05, 0x702408, 0x8D3A13, 0xAB511F, 0xB56427, 0xBF7730, 0xD0853A, 0xE19344, 0xEDA04E, 0xF9AD58, 0xFCB75C, 0xFFC160, 0xFFCA69, 0xFFCF7E, 0xFFDA96,
};

uint32_t atari_palette_rgb(int entry) { return palette_rgb[entry & 0xff]; }

void atari_palette_init(running_machine *machine, const uint8_t *)
{
	// Pens are numbered like the colour-register values, so the table is copied one to one; the OR
	// fills the top byte, which the table leaves at zero.
	for (int i = 0; i < 256; i++)
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000u | palette_rgb[i]);
}

// A negative count becomes zero, so the timer fires at once. The seconds part stays 0 because the
// delays used here are far below one second.
static inline attotime cycles(int n) { return attotime_make(0, antic.cycle * (n < 0 ? 0 : n)); }

/* ----- renderers ----- */

// Bytes fetched per line by row and width (narrow, normal, wide).
static int fetch_bytes(int mode, int width)
{
	// A width spans the same number of colour clocks in every mode: normal is 40 bytes x 4, 20 x 8
	// or 10 x 16, 160 each time. Narrow gives 128 and wide 192, which is all of ANTIC_AREA.
	static const int quarter[4] = { 0, 32, 40, 48 };
	switch (mode)
	{
	case 6: case 7: case 9: case 10: case 11: case 12:
		return quarter[width] / 2;
	case 8:
		return quarter[width] / 4;
	default:
		return quarter[width];
	}
}

static inline uint8_t screen_byte(address_space *space, int i)
{
	// The sum wraps within 12 bits, so a line that runs past a 4K boundary continues at the start
	// of the same page: offset 0xffe with i = 3 reads offset 0x001.
	return memory_read_byte_8le(space, antic.scan_page | ((antic.scan_offset + i) & 0x0fff));
}

static void blank_renderer(address_space *, VIDEO *)
{
	std::memset(antic.line + ANTIC_MARGIN, 0, ANTIC_AREA);
	// Blank lines count down even while display-list DMA is off, so lines_left can fall below
	// zero; antic_interrupt_step therefore tests for less than 1, not for 0.
	antic.lines_left--;
}

static inline void finish_line(int bytes, bool characters)
{
	antic.dma_cycles += bytes;
	// The scan address moves on after the last line of a row, so the earlier lines read the same
	// bytes again. Until then character rows step the glyph row, downwards when CHACTL bit 2 turns
	// the glyphs over.
	if (--antic.lines_left == 0)
		antic.scan_offset = uint16_t((antic.scan_offset + bytes) & 0x0fff);
	else if (characters)
		ANTIC_LINE_CHAR_ROW = uint8_t(ANTIC_LINE_CHAR_ROW + ((antic.w[CHACTL] & 4) ? -1 : 1));
}

static void character_renderer(address_space *space, VIDEO *video)
{
	const int mode = antic.renderer_mode, bytes = fetch_bytes(mode, antic.renderer_width);
	// Centres the line: 40 bytes x 4 clocks = 160 leaves 16 blank clocks on each side, while a
	// wide line starts at 0.
	const int start = (ANTIC_AREA - (bytes * ((mode >= 6) ? 8 : 4))) / 2;
	uint8_t *area = antic.line + ANTIC_MARGIN;
	std::memset(area, 0, ANTIC_AREA);
	uint8_t *out = area + start;
	// Modes 5 and 7 halve this row when they read the glyph, so that each glyph byte covers two
	// scanlines.
	const int row = ANTIC_LINE_CHAR_ROW;
	for (int i = 0; i < bytes; i++)
	{
		const uint8_t c = screen_byte(space, i);
		uint8_t data;
		if (mode == 3)
		{
			const int line = row & 0x0f;
			bool nothing;
			int r;
			if ((c & 0x60) == 0x60)
			{
				nothing = line < 2;
				r = line & 7;
			}
			else
			{
				nothing = line >= 8;
				r = line & 7;
			}
			data = nothing ? 0 : memory_read_byte_8le(space, antic.char_base + (c & 0x7f) * 8 + r);
		}
		else if (mode <= 5)
			data = memory_read_byte_8le(space, antic.char_base + (c & 0x7f) * 8 + ((mode == 5 ? row / 2 : row) & 7));
		else
			data = memory_read_byte_8le(space, antic.char_base + (c & 0x3f) * 8 + ((mode == 7 ? row / 2 : row) & 7));
		// Bit 7 of the code applies the CHACTL masks: glyph byte 0x3c becomes 0xc3 with the invert
		// bit, and 0 with the blank bit, whatever the invert bit says.
		if (mode <= 3 && (c & 0x80))
			data = uint8_t((data ^ antic.char_invert_mask) & antic.char_blank_mask);
		// the slot indexes the expansion: the colour half (4-5) or the playfield's table (6-7)
		if (mode <= 3)
			video->data[i + 2] = data;
		else if (mode <= 5)
			video->data[i + 2] = uint16_t((c & 0x80) * 2 + data);
		else
			video->data[i + 2] = uint16_t((c >> 6) * 512 + data * 2);
		// Each colour clock holds two hi-res pixels, so a pair of bits becomes one code: 0x1b
		// gives 0x40, 0x50, 0x60, 0x70.
		if (mode <= 3)
			for (int s = 6; s >= 0; s -= 2)
				*out++ = uint8_t(0x40 + ((data >> s) & 3) * 0x10);
		else if (mode <= 5)
		{
			// Bit 7 of the character changes just the bit pair 3, from playfield 2 to playfield 3.
			static const uint8_t first[4] = { 0x00, 0x01, 0x02, 0x04 }, second[4] = { 0x00, 0x01, 0x02, 0x08 };
			const uint8_t *codes = (c & 0x80) ? second : first;
			for (int s = 6; s >= 0; s -= 2)
				*out++ = codes[(data >> s) & 3];
		}
		else
		{
			// The top two bits of the character pick the playfield for all its set pixels: 0xc1
			// gives code 0x08, playfield 3.
			const uint8_t pf = uint8_t(1 << (c >> 6));
			for (int b = 7; b >= 0; b--)
				*out++ = ((data >> b) & 1) ? pf : 0;
		}
	}
	finish_line(bytes, true);
}

static void bitmap_renderer(address_space *space, VIDEO *video)
{
	const int mode = antic.renderer_mode, bytes = fetch_bytes(mode, antic.renderer_width);
	static const uint8_t two_bit[4] = { 0x00, 0x01, 0x02, 0x04 };
	uint8_t *area = antic.line + ANTIC_MARGIN;
	std::memset(area, 0, ANTIC_AREA);
	// Must match the number of codes the switch below writes per byte, as it sets the centring;
	// together with fetch_bytes it keeps the line within ANTIC_AREA.
	const int per_byte = (mode == 8) ? 16 : (mode >= 9 && mode <= 12) ? 8 : 4;
	uint8_t *out = area + (ANTIC_AREA - bytes * per_byte) / 2;
	for (int i = 0; i < bytes; i++)
	{
		const uint8_t d = screen_byte(space, i);
		video->data[i + 2] = d;
		switch (mode)
		{
		case 8:
			for (int s = 6; s >= 0; s -= 2)
			{
				const uint8_t c = two_bit[(d >> s) & 3];
				out[0] = out[1] = out[2] = out[3] = c;
				out += 4;
			}
			break;
		case 10:
			for (int s = 6; s >= 0; s -= 2)
			{
				out[0] = out[1] = two_bit[(d >> s) & 3];
				out += 2;
			}
			break;
		case 9: case 11: case 12:
			for (int b = 7; b >= 0; b--)
				*out++ = uint8_t((d >> b) & 1);
			break;
		case 13: case 14:
			for (int s = 6; s >= 0; s -= 2)
				*out++ = two_bit[(d >> s) & 3];
			break;
		case 15:
			for (int s = 6; s >= 0; s -= 2)
				*out++ = uint8_t(0x80 + ((d >> s) & 3) * 0x10);
			break;
		default: // the GTIA rows 16-18
		{
			// Each nibble is one pixel two colour clocks wide: 0x5a in row 17 gives 0xd5, 0xd5,
			// 0xda, 0xda.
			const uint8_t base = uint8_t(0xc0 + (mode - 16) * 0x10);
			out[0] = out[1] = uint8_t(base | (d >> 4));
			out[2] = out[3] = uint8_t(base | (d & 0x0f));
			out += 4;
			break;
		}
		}
	}
	finish_line(bytes, false);
}

// The renderer of a row and DMACTL width, in the plain or HSCROL half.
static void select_renderer(int mode, int width, bool scrolled)
{
	// A scrolled line fetches the next wider size so that there is data to shift in at the edges;
	// wide stays wide and width 0 stays off.
	if (scrolled && width > 0 && width < 3)
		width++;
	antic.renderer_mode = mode;
	antic.renderer_width = width;
	if (width == 0 || mode < 2)
		antic.line_renderer = blank_renderer;
	else if (mode <= 7)
		antic.line_renderer = character_renderer;
	else
		antic.line_renderer = bitmap_renderer;
}

/* ----- registers ----- */

static void set_dlist(uint16_t address)
{
	// The 10-bit offset is kept apart from the page because dl_fetch wraps it, which holds the
	// display list inside one 1K block until a jump or a register write.
	antic.dlist_page = address & 0xfc00;
	antic.dlist_offset = address & 0x03ff;
}

uint8_t atari_antic_r(address_space *, offs_t offset)
{
	offset &= 0x0f;
	switch (offset)
	{
	case WSYNC:
		// A read halts the CPU just as a write does; antic_end_of_line sees wsync_halt and signals
		// the trigger.
		cpu_wait_for_trigger(antic.maincpu, ANTIC_TRIGGER_WSYNC);
		antic.wsync_halt = 1;
		return antic.r[WSYNC];
	case VCOUNT:
		antic.r[VCOUNT] = uint8_t(antic.current_line >> 1);
		return antic.r[VCOUNT];
	default:
		return antic.r[offset];
	}
}

void atari_antic_w(address_space *, offs_t offset, uint8_t data)
{
	offset &= 0x0f;
	uint8_t *w = antic.w;
	switch (offset)
	{
	case DMACTL:
		if (w[DMACTL] != data)
		{
			w[DMACTL] = data;
			// field_width is updated at once, but the renderer keeps the width that
			// fetch_instruction took, so a change in mid-row reaches the renderer with the next
			// instruction.
			static const int widths[4] = { 0, 32, 40, 48 };
			antic.field_width = widths[data & 3];
		}
		break;
	case CHACTL:
		if (w[CHACTL] != data)
		{
			w[CHACTL] = data;
			antic.char_blank_mask = (data & 1) ? 0x00 : 0xff;
			antic.char_invert_mask = (data & 2) ? 0xff : 0x00;
		}
		break;
	case DLISTL:
		w[DLISTL] = data;
		set_dlist(uint16_t(w[DLISTH] << 8 | data));
		break;
	case DLISTH:
		w[DLISTH] = data;
		set_dlist(uint16_t(data << 8 | w[DLISTL]));
		break;
	case HSCROL:
	case VSCROL:
		if (w[offset] != (data & 0x0f))
			w[offset] = data & 0x0f;
		break;
	// Offset 8 must not be stored: w[8] is ANTIC_LINE_CHAR_ROW, the running glyph row, and a CPU
	// write would upset the row being drawn.
	case 0x06:
	case 0x08:
		break;
	case PMBASE:
		if (w[PMBASE] != data)
		{
			w[PMBASE] = data;
			// The double-line table starts on a 1K boundary and the single-line one on 2K, so both
			// bases are kept ready and antic_render chooses by DMACTL bit 4.
			antic.pm_base_double = uint32_t(data & 0xfc) << 8;
			antic.pm_base_single = uint32_t(data & 0xf8) << 8;
		}
		break;
	case WSYNC:
		cpu_wait_for_trigger(antic.maincpu, ANTIC_TRIGGER_WSYNC);
		antic.wsync_halt = 1;
		break;
	case NMIRES:
		// Writing any value clears the pending interrupt bits 0x80 and 0x40; reads of the same
		// offset return this status.
		antic.r[NMIST] = 0x1f;
		w[NMIRES] = data;
		break;
	default: // CHBASE, 0B-0E (NMIEN)
		if (w[offset] != data)
			w[offset] = data;
		break;
	}
}

void antic_reset()
{
	std::memset(antic.r, 0xff, 0x0b);
	antic.r[VCOUNT] = 0;
	antic.r[0x0c] = antic.r[0x0d] = 0;
	antic.r[0x0e] = 0xff;
	antic.r[NMIST] = 0x1f;
	// The fields derived from registers are reset along with w. atari_antic_w ignores a write of
	// an unchanged value, so a stale field would survive a later write of 0.
	std::memset(antic.w, 0, sizeof(antic.w));
	antic.field_width = 0;
	antic.char_blank_mask = 0xff;
	antic.char_invert_mask = 0;
	antic.pm_base_double = antic.pm_base_single = 0;
	set_dlist(0);
}

/* ----- the scanline and its timers ----- */

static TIMER_CALLBACK(antic_dli)
{
	// Tested again when the timer fires, since the CPU may have changed NMIEN meanwhile and the
	// jump instruction arms this timer without looking at it.
	if (antic.w[NMIEN] & 0x80)
	{
		antic.r[NMIST] |= 0x80;
		cpu_queue_input_line(antic.maincpu, NMI_LINE, PULSE_LINE);
	}
}

static TIMER_CALLBACK(antic_release) { scheduler_signal_trigger(machine, ANTIC_TRIGGER_STEAL); }

static TIMER_CALLBACK(antic_end_of_line)
{
	if (antic.wsync_halt)
	{
		scheduler_signal_trigger(machine, ANTIC_TRIGGER_WSYNC);
		antic.wsync_halt = 0;
	}
	// the CPU ran past the halt's start by part of an instruction: it
	// resumes as much later, so that it loses every stolen cycle
	if (attotime_compare(antic.overshoot, attotime_zero) > 0)
		timer_arm_once(antic.release_timer, antic.overshoot, 0);
	else
		scheduler_signal_trigger(machine, ANTIC_TRIGGER_STEAL);
	atari_line_refresh(machine);
}

static TIMER_CALLBACK(antic_steal)
{
	const attotime now = timer_current_time(machine), cpu = cpu_local_time(antic.maincpu);
	// The CPU executes whole instructions and may already be ahead of the timer; the excess is
	// saved for antic_end_of_line to add to the halt.
	antic.overshoot = attotime_compare(cpu, now) > 0 ? attotime_subtract(cpu, now) : attotime_zero;
	timer_arm_once(antic.end_timer, cycles(antic.dma_cycles), 0);
	antic.dma_cycles = 0;
	cpu_wait_for_trigger(antic.maincpu, ANTIC_TRIGGER_STEAL);
}

static TIMER_CALLBACK(antic_render)
{
	address_space *space = antic.program;
	// Runs first because the renderer adds its fetched bytes to dma_cycles, which sets the steal
	// timer below.
	antic.line_renderer(space, &antic.line_records[antic.current_line]);
	const uint8_t dmactl = antic.w[DMACTL];
	if (dmactl & 0x0c)
	{
		const int line = antic.current_line;
		if (dmactl & 0x10)
		{
			const uint32_t base = antic.pm_base_single;
			if (dmactl & 0x04)
			{
				antic.dma_cycles += 1;
				atari_gtia_w(space, 0x11, memory_read_byte_8le(space, (base + 0x300 + line) & 0xffff));
			}
			if (dmactl & 0x08)
			{
				antic.dma_cycles += 4;
				for (int n = 0; n < 4; n++)
					atari_gtia_w(space, offs_t(0x0d + n), memory_read_byte_8le(space, (base + 0x400 + n * 0x100 + line) & 0xffff));
			}
		}
		else
		{
			const uint32_t base = antic.pm_base_double;
			const bool even = (line & 1) == 0;
			if (dmactl & 0x04)
			{
				if (even)
					antic.dma_cycles += 1;
				atari_gtia_w(space, 0x11, memory_read_byte_8le(space, (base + 0x180 + line / 2) & 0xffff));
			}
			if (dmactl & 0x08)
			{
				if (even)
					antic.dma_cycles += 4;
				for (int n = 0; n < 4; n++)
					atari_gtia_w(space, offs_t(0x0d + n), memory_read_byte_8le(space, (base + 0x200 + n * 0x80 + line / 2) & 0xffff));
			}
		}
	}
	gtia_draw_line(antic.current_line);
	// The later start and the longer halt cancel out, so the line ends at cycle 32 + (63 - s) + (s
	// + 9) = 104. With s = 41 the halt starts at cycle 54 and lasts 50.
	const int s = antic.dma_cycles;
	antic.dma_cycles = s + 9;
	timer_arm_once(antic.steal_timer, cycles(63 - s), 0);
}

static inline uint8_t dl_fetch(address_space *space)
{
	const uint8_t b = memory_read_byte_8le(space, antic.dlist_page | antic.dlist_offset);
	antic.dlist_offset = (antic.dlist_offset + 1) & 0x03ff;
	return b;
}

static void fetch_instruction(address_space *space)
{
	const uint8_t previous = antic.previous;
	uint8_t instruction = dl_fetch(space);
	antic.dma_cycles += 1;
	const int mode = instruction & 0x0f;
	const int width = antic.w[DMACTL] & 3;
	if (mode == 0)
	{
		select_renderer(0, width, false);
		// Bits 4-6 hold the number of blank lines less one, so 0x70 gives 8; ending a vertically
		// scrolled region here adds its starting scroll.
		antic.lines_left = ((instruction >> 4) & 7) + 1 + ((previous & 0x20) ? antic.vscroll_start : 0);
		// Dropping the other bits means the next instruction no longer sees a scrolled
		// predecessor; bit 7 stays for the interrupt test in antic_interrupt_step.
		antic.instruction = antic.previous = instruction & 0x80;
		return;
	}
	ANTIC_LINE_CHAR_ROW = 0;
	uint8_t h = 0;
	if ((instruction ^ previous) & 0x20)
	{
		if (instruction & 0x20)
		{
			h = antic.w[VSCROL];
			ANTIC_LINE_CHAR_ROW = h;
			antic.vscroll_start = h;
		}
		else
			h = uint8_t(~antic.vscroll_start);
	}
	const bool scrolled = (instruction & 0x10) != 0;
	antic.line_hscroll = scrolled ? antic.w[HSCROL] : 0;
	int row = mode;
	if (mode == 15)
	{
		const int gtia_mode = gtia.w.prior >> 6;
		if (gtia_mode != 0)
			row = 15 + gtia_mode;
	}
	select_renderer(row, width, scrolled);
	if (mode == 1)
	{
		// The interrupt belongs to the first line of a jump, which may last many lines. Clearing
		// bit 7 stops antic_interrupt_step from arming it a second time.
		if (instruction & 0x80)
		{
			instruction &= 0x7f;
			timer_arm_once(antic.dli_timer, cycles(7), 0);
		}
		// Both operand bytes must be read before the offset changes, since dl_fetch advances it.
		const uint8_t lo = dl_fetch(space), hi = dl_fetch(space);
		antic.dlist_offset = uint16_t((hi << 8 | lo) & 0x03ff);
		antic.dlist_page = uint16_t((hi & 0xfc) << 8);
		if (instruction & 0x40)
		{
			antic.lines_left = 249 - antic.current_line;
			if (antic.lines_left < 0)
				antic.lines_left = antic.height - antic.current_line;
		}
		else
			antic.lines_left = 1;
		antic.instruction = antic.previous = instruction;
		return;
	}
	if (instruction & 0x40)
	{
		const uint8_t lo = dl_fetch(space), hi = dl_fetch(space);
		antic.dma_cycles += 2;
		antic.scan_offset = uint16_t((hi << 8 | lo) & 0x0fff);
		antic.scan_page = uint16_t((hi & 0xf0) << 8);
	}
	// CHBASE is sampled once per instruction, so a change in mid-row shows from the next row.
	// Modes 2-5 have 128 glyphs of 8 bytes and align to 1K, modes 6-7 have 64 and align to 512
	// bytes.
	const uint8_t chbase = antic.w[CHBASE];
	switch (mode)
	{
	case 2: case 4:
		antic.char_base = uint32_t(chbase & 0xfc) << 8;
		antic.lines_left = 8 - (h & 7);
		break;
	case 3:
		antic.char_base = uint32_t(chbase & 0xfc) << 8;
		antic.lines_left = 10 - (h & 9);
		break;
	case 5:
		antic.char_base = uint32_t(chbase & 0xfc) << 8;
		antic.lines_left = 16 - (h & 15);
		break;
	case 6:
		antic.char_base = uint32_t(chbase & 0xfe) << 8;
		antic.lines_left = 8 - (h & 7);
		break;
	case 7:
		antic.char_base = uint32_t(chbase & 0xfe) << 8;
		antic.lines_left = 16 - (h & 15);
		break;
	case 8:
		antic.lines_left = 8 - (h & 7);
		break;
	case 9: case 10:
		antic.lines_left = 4 - (h & 3);
		break;
	case 11: case 13:
		antic.lines_left = 2 - (h & 1);
		break;
	default: // 12, 14, 15
		antic.lines_left = 1;
		break;
	}
	// Upside-down glyphs start from the last row, for example 7 of 8, and finish_line counts down
	// to 0.
	if (mode <= 7 && (antic.w[CHACTL] & 4))
		ANTIC_LINE_CHAR_ROW = uint8_t(antic.lines_left - 1);
	antic.instruction = antic.previous = instruction;
}

void antic_interrupt_step(running_machine *machine, void (*keyboard)(running_machine *), int buttons)
{
	if (antic.current_line > 247)
	{
		if (antic.current_line == 248)
		{
			const uint32_t port = input_port_read_by_tag_or_default(machine, "djoy_b", 0xff);
			for (int i = 0; i < buttons; i++)
			{
				const uint8_t bit = uint8_t((port >> i) & 1);
				// With latching on, a trigger that once read 0 stays 0 until latching is turned
				// off.
				gtia.r.but[i] = (gtia.w.gractl & 4) ? uint8_t(gtia.r.but[i] & bit) : bit;
			}
			if (buttons == 2)
			{
				gtia.r.but[2] = 1;
				gtia.r.but[3] = 0;
			}
			if (keyboard != nullptr)
				keyboard(machine);
			antic.lines_left = antic.height - 248;
			antic.line_renderer = blank_renderer;
			if (antic.w[NMIEN] & 0x40)
			{
				antic.r[NMIST] |= 0x40;
				cpu_queue_input_line(antic.maincpu, NMI_LINE, PULSE_LINE);
			}
		}
		atari_line_refresh(machine);
		return;
	}
	if (antic.current_line == 8)
		antic.r[NMIST] &= ~0x40;
	// Clearing the instruction keeps an old interrupt or scroll bit from acting on blank lines.
	if (!(antic.w[DMACTL] & 0x20) || antic.current_line < 8)
	{
		antic.instruction = 0;
		antic.line_renderer = blank_renderer;
	}
	else if (antic.lines_left < 1)
		fetch_instruction(antic.program);
	antic.r[NMIST] &= ~0x80;
	// Must follow the fetch, because a one-line row is already on its last line when it has just
	// been fetched.
	if (antic.lines_left == 1 && (antic.instruction & 0x80) && (antic.w[NMIEN] & 0x80))
		timer_arm_once(antic.dli_timer, cycles(7), 0);
	timer_arm_once(antic.render_timer, cycles(32), 0);
}

/* ----- line refresh and video ----- */

void atari_line_refresh(running_machine *machine)
{
	if (++antic.current_line >= antic.height)
	{
		antic.current_line = 0;
		antic.lines_left = 0;
		antic.frame++;
		return;
	}
	const int line = antic.current_line;
	if (line < 11 || line > 235)
		return;
	const int mode = antic.instruction & 0x0f;
	if (antic.artifacts && (mode == 2 || mode == 3 || mode == 15))
		return;
	uint16_t pens[368];
	const uint16_t *lu = antic.lookup;
	const uint8_t bk = uint8_t(lu[0]);
	// A larger HSCROL reads further left and so moves the picture right. ANTIC_MARGIN covers this:
	// the lowest index is 32 + 12 - 15 = 29.
	const uint8_t *c0 = antic.line + ANTIC_MARGIN + 12 - antic.line_hscroll;
	const bool scrolled = (antic.instruction & 0x10) != 0;
	const int width = antic.w[DMACTL] & 3;
	for (int i = 0; i < 368; i++)
		pens[i] = bk;
	if (scrolled && width == 0)
	{
	}
	else if (scrolled && width == 2)
	{
		// A normal-width scrolled line was rendered wide; the narrower range leaves background
		// over the extra clocks at both edges.
		for (int k = 2; k <= 163; k++)
		{
			const uint16_t pair = lu[c0[k]];
			pens[16 + 2 * k] = pair & 0xff;
			pens[17 + 2 * k] = pair >> 8;
		}
	}
	else
	{
		for (int k = 0; k < 172; k++)
		{
			const uint16_t pair = lu[c0[k]];
			pens[12 + 2 * k] = pair & 0xff;
			pens[13 + 2 * k] = pair >> 8;
		}
	}
	bitmap_t *bitmap = antic.bitmap;
	int length = bitmap->width - 12;
	if (length > 368)
		length = 368;
	std::memcpy(bitmap_addr16(bitmap, line - 11, 12), pens, size_t(length) * 2);
	(void)machine;
}

void atari_video_start(running_machine *machine)
{
	// Clears everything, timer pointers included, so it has to precede the allocations.
	antic_state &a = antic;
	std::memset(&a, 0, sizeof(a));
	a.machine = machine;
	a.maincpu = machine_find_device(machine, "maincpu");
	a.program = device_get_space(a.maincpu, ADDRESS_SPACE_PROGRAM);
	running_device *screen = machine->primary_screen;
	a.height = video_screen_get_height(screen);
	const attotime frame = video_screen_get_frame_period(screen);
	// Needs the height first: the frame period is split into lines and each line into 114 cycles.
	a.cycle = frame.attoseconds / a.height / 114;
	a.prio = resource_pool_alloc_array_clear<uint8_t>(machine, 64 * 2048, __FILE__, __LINE__);
	gtia_build_priority_tables(a.prio);
	a.line_records = resource_pool_alloc_array_clear<VIDEO>(machine, uint32_t(a.height), __FILE__, __LINE__);
	a.bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, video_screen_get_width(screen), a.height,
	                                         BITMAP_FORMAT_INDEXED16);
	a.line_renderer = blank_renderer;
	// Zero here would blank the inverse characters until CHACTL is changed.
	a.char_blank_mask = 0xff;
	a.dli_timer = timer_alloc(machine, antic_dli, nullptr, __FILE__, __LINE__, "antic_dli");
	a.render_timer = timer_alloc(machine, antic_render, nullptr, __FILE__, __LINE__, "antic_render");
	a.steal_timer = timer_alloc(machine, antic_steal, nullptr, __FILE__, __LINE__, "antic_steal");
	a.end_timer = timer_alloc(machine, antic_end_of_line, nullptr, __FILE__, __LINE__, "antic_end_of_line");
	a.release_timer = timer_alloc(machine, antic_release, nullptr, __FILE__, __LINE__, "antic_release");
}

uint32_t atari_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	for (int y = cliprect->min_y; y <= cliprect->max_y; y++)
		std::memcpy(bitmap_addr16(bitmap, y, cliprect->min_x), bitmap_addr16(antic.bitmap, y, cliprect->min_x),
		            size_t(cliprect->max_x - cliprect->min_x + 1) * 2);
	// Read once per update, so the line refresh does not query the port.
	antic.artifacts = int(input_port_read_by_tag_or_default(screen->machine, "artifacts", 0));
	return 0;
}
