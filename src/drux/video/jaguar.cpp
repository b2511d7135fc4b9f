// jaguar.cpp - TOM: its registers and host interrupts, the colour tables,
// the object processor that builds each half-line in a 760-pixel buffer,
// the copy of the buffer into the frame, and the blitter.
#include "drux/drivers/jaguar.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/respool.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "lib/util/bitmap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// clang-format off
const uint8_t red_table[256] = {
	0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
	34, 34, 34, 34, 34, 34, 34, 34, 34, 34, 34, 34, 34, 34, 19, 0,
	68, 68, 68, 68, 68, 68, 68, 68, 68, 68, 68, 68, 64, 43, 21, 0,
	102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 95, 71, 47, 23, 0,
	135, 135, 135, 135, 135, 135, 135, 135, 135, 135, 130, 104, 78, 52, 26, 0,
	169, 169, 169, 169, 169, 169, 169, 169, 169, 170, 141, 113, 85, 56, 28, 0,
	203, 203, 203, 203, 203, 203, 203, 203, 203, 183, 153, 122, 91, 61, 30, 0,
	237, 237, 237, 237, 237, 237, 237, 237, 230, 197, 164, 131, 98, 65, 32, 0,
	255, 255, 255, 255, 255, 255, 255, 255, 247, 214, 181, 148, 115, 82, 49, 17,
	255, 255, 255, 255, 255, 255, 255, 255, 255, 235, 204, 173, 143, 112, 81, 51,
	255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 227, 198, 170, 141, 113, 85,
	255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 249, 223, 197, 171, 145, 119,
	255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 248, 224, 200, 177, 153,
	255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 252, 230, 208, 187,
	255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 240, 221,
	255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
};
// Only half of the sixteen rows are stored, since green is symmetrical; green_of folds the upper
// rows back onto these.
const uint8_t green_rows[8][16] = {
	{ 0, 17, 34, 51, 68, 85, 102, 119, 136, 153, 170, 187, 204, 221, 238, 255 },
	{ 0, 19, 38, 57, 77, 96, 115, 134, 154, 173, 182, 211, 231, 250, 255, 255 },
	{ 0, 21, 43, 64, 86, 107, 129, 150, 172, 193, 215, 236, 255, 255, 255, 255 },
	{ 0, 23, 47, 71, 96, 119, 142, 166, 190, 214, 238, 255, 255, 255, 255, 255 },
	{ 0, 26, 52, 78, 104, 130, 156, 182, 208, 234, 255, 255, 255, 255, 255, 255 },
	{ 0, 28, 56, 85, 113, 141, 170, 198, 226, 255, 255, 255, 255, 255, 255, 255 },
	{ 0, 30, 61, 91, 122, 153, 183, 214, 244, 255, 255, 255, 255, 255, 255, 255 },
	{ 0, 32, 65, 98, 131, 164, 197, 230, 255, 255, 255, 255, 255, 255, 255, 255 },
};
// clang-format on

uint8_t green_of(int c)
{
	// Row 15 folds to 0 and row 8 to 7: code 0xf3 reads row 0, column 3, which is 51.
	const int row = c >> 4;
	return green_rows[row < 8 ? row : 15 - row][c & 15];
}

uint8_t blue_of(int c)
{
	// Blue is the red table with its rows in reverse order: code 0x25 reads row 13, column 5.
	return red_table[(15 - (c >> 4)) * 16 + (c & 15)];
}

uint32_t rgb(int r, int g, int b)
{
	return 0xff000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// The high byte picks a hue from the tables and the low byte scales it. 0xffff gives red and green
// 255 * 255 >> 8 = 254 and blue 0.
uint32_t cry_colour(uint32_t v)
{
	const int c = int(v >> 8), y = int(v & 0xff);
	return rgb((red_table[c] * y) >> 8, (green_of(c) * y) >> 8, (blue_of(c) * y) >> 8);
}

// Widens 5 bits to 8 by repeating the top bits at the bottom, so 31 becomes 255 and 16 becomes
// 132.
int x5(int x) { return x << 3 | x >> 2; }

// Red is in the top five bits, blue in the middle five and green in the low six.
uint32_t rgb16_colour(uint32_t v)
{
	const int g = int(v & 0x3f);
	return rgb(x5(int(v >> 11) & 0x1f), g << 2 | g >> 4, x5(int(v >> 6) & 0x1f));
}

uint32_t rgb15_colour(uint32_t v)
{
	return rgb(x5(int(v >> 11) & 0x1f), x5(int(v >> 1) & 0x1f), x5(int(v >> 6) & 0x1f));
}

void build_pens(running_machine *machine, jaguar_sys_state *s)
{
	// Only bits 1, 2 and 8 affect the colours. In the two mixed modes, 0x100 and 0x106, bit 0 of
	// each pixel chooses between two formats.
	const uint16_t mode = s->gpu_regs[TOM_VMODE] & 0x106;
	uint32_t *pens = s->pen_table;
	switch (mode)
	{
		case 0x000: case 0x002:
			for (uint32_t v = 0; v < 0x10000; v++)
				pens[v] = cry_colour(v);
			break;
		case 0x006:
			for (uint32_t v = 0; v < 0x10000; v++)
				pens[v] = rgb16_colour(v);
			break;
		case 0x100:
			for (uint32_t v = 0; v < 0x10000; v++)
				pens[v] = (v & 1) ? rgb15_colour(v) : cry_colour(v);
			break;
		case 0x106:
			for (uint32_t v = 0; v < 0x10000; v++)
				pens[v] = (v & 1) ? rgb15_colour(v) : rgb16_colour(v);
			break;
		default:
			// The table is left as it was, so an unknown mode goes on showing the previous mode's
			// colours.
			logerror("Can't handle mode %X\n", s->gpu_regs[TOM_VMODE]);
			channel_printf_error("Can't handle mode %X\n", s->gpu_regs[TOM_VMODE]);
			break;
	}
	(void)machine;
}

uint32_t host_pc(running_machine *machine)
{
	return uint32_t(device_get_info_int(jaguar_get_state(machine)->maincpu, CPUINFO_REGISTER + REG_GENPC));
}

int hperiod(const jaguar_sys_state *s)
{
	return (s->gpu_regs[TOM_HP] & 0x3ff) + 1;
}

// Bit 10 says the position is in the second half of the line, so one half-line period is added.
// With a period of 845, 0x400 + 100 becomes 945.
int horizontal(const jaguar_sys_state *s, uint16_t value)
{
	int v = value & 0x3ff;
	if (value & 0x400)
		v += hperiod(s);
	return v;
}

void reconfigure_screen(jaguar_sys_state *s)
{
	const int hp = hperiod(s);
	const int hbend = std::min(horizontal(s, s->gpu_regs[TOM_HDB1]), horizontal(s, s->gpu_regs[TOM_HDB2]));
	const int hbstart = horizontal(s, s->gpu_regs[TOM_HDE]);
	const int vbend = std::max(s->gpu_regs[TOM_VBE] & 0x7ff, s->gpu_regs[TOM_VDB] & 0x7ff);
	const int vbstart = s->gpu_regs[TOM_VBB] & 0x7ff;
	const int vperiod = (s->gpu_regs[TOM_VP] & 0x7ff) + 1;
	// The timing registers are written one by one, so passing through inconsistent values is
	// normal. Such a set leaves the current screen as it is until a later write completes it.
	if (!(vbend < vbstart && hbend < hbstart && hbstart < 2 * hp) || vperiod / 2 < 1 || vbstart / 2 > vperiod / 2)
		return;
	rectangle visarea;
	// Horizontal positions are halved into pixels and vertical ones from half-lines into rows; max
	// is inclusive, hence the - 1.
	visarea.min_x = hbend / 2;
	visarea.max_x = hbstart / 2 - 1;
	visarea.min_y = vbend / 2;
	visarea.max_y = vbstart / 2 - 1;
	if (visarea.max_x >= hp || visarea.max_y >= vperiod / 2 || visarea.max_x < visarea.min_x ||
	    visarea.max_y < visarea.min_y)
		return;
	const float rate = 28636360.0f / float(2 * hp) / float(vperiod);
	const attoseconds_t period = attoseconds_t(std::llround(1e18f / rate));
	video_screen_configure(s->screen, hp, vperiod / 2, &visarea, period);
}

/* ----- the half-line timer ----- */

TIMER_CALLBACK(cojag_scanline_update);

// Packs the start position and half-line into the timer's parameter for cojag_scanline_update to
// unpack. Clamping affects only the moment of firing; the parameter keeps the values as given.
void arm_object_timer(jaguar_sys_state *s, int vc, int hdb)
{
	const int width = video_screen_get_width(s->screen);
	const int height = video_screen_get_height(s->screen);
	const int line = std::min(vc / 2, height - 1);
	const int hpos = std::min(std::max(hdb, 0), width - 1);
	timer_arm_once(s->object_timer, video_screen_get_time_until_pos(s->screen, line, hpos), hdb << 16 | vc);
}

// Expands the line buffer into one frame row, starting at pixel hdb. Both half-lines of a pair
// share row vc / 2, so the second may overwrite the right part of the first.
void copy_line(jaguar_sys_state *s, int vc, int hdb)
{
	bitmap_t *bitmap = s->bitmap;
	const int row = vc / 2;
	if (row >= bitmap->height)
		return;
	uint32_t *dest = bitmap_addr32(bitmap, row, 0);
	// Buffer entries are repeated 1 to 4 times according to bits 10 and 11, so a larger value uses
	// fewer entries for the same row.
	const int width = ((s->gpu_regs[TOM_VMODE] >> 10) & 3) + 1;
	const int end = std::min(horizontal(s, s->gpu_regs[TOM_HDE]) / 2,
	                         std::min(video_screen_get_visible_area(s->screen)->max_x + 1, bitmap->width));
	const uint32_t *pens = s->pen_table;
	int x = hdb;
	if ((s->gpu_regs[TOM_VMODE] & 0x106) == 0x002)
	{
		for (int i = 0; i + 1 < JAG_LINE_PIXELS && x < end; i += 2)
		{
			const uint16_t a = s->line_buffer[i], b = s->line_buffer[i + 1];
			// Two entries make one 24-bit pixel: red is a's low byte, green its high byte, blue
			// b's low byte. Hues 0, 1 and 2 all have blue 255, so the blue byte of these pens is
			// the sample itself, slightly scaled: 0x80 gives 127.
			const uint32_t colour = 0xff000000u | (pens[0x100 + (a & 0xff)] & 0xff) << 16 |
			                        (pens[0x200 + (a >> 8)] & 0xff) << 8 | (pens[b & 0xff] & 0xff);
			for (int k = 0; k < width && x < end; k++, x++)
				if (x >= 0)
					dest[x] = colour;
		}
		return;
	}
	for (int i = 0; i < JAG_LINE_PIXELS && x < end; i++)
	{
		const uint32_t colour = pens[s->line_buffer[i]];
		for (int k = 0; k < width && x < end; k++, x++)
			if (x >= 0)
				dest[x] = colour;
	}
}

// Draws the half-line it was armed for, then picks the next one and arms itself again. This chain
// keeps the display running, so each pass must end in arm_object_timer.
TIMER_CALLBACK(cojag_scanline_update)
{
	jaguar_sys_state *s = jaguar_get_state(machine);
	int vc = param & 0xffff;
	int hdb = param >> 16;
	if ((s->gpu_regs[TOM_VMODE] & 1) && vc >= (s->gpu_regs[TOM_VDB] & 0x7ff))
	{
		// The buffer must hold the background before the objects run, as transparent pixels leave
		// it in place and blended ones add to it.
		std::fill(s->line_buffer, s->line_buffer + JAG_LINE_PIXELS, s->gpu_regs[TOM_BG]);
		jaguar_object_processor(s, vc);
		copy_line(s, vc, hdb);
	}
	const int height = video_screen_get_height(s->screen);
	const int width = video_screen_get_width(s->screen);
	const int a = (s->gpu_regs[TOM_HDB1] & 0x7ff) / 2, b = (s->gpu_regs[TOM_HDB2] & 0x7ff) / 2;
	const int first = std::min(a, b), second = std::max(a, b);
	// Steps to the next half-line worth a timer. An odd one is passed over when both start
	// positions are equal or the second is off the screen, but it still goes through the TOM_VI
	// comparison, so its interrupt is not lost.
	for (;;)
	{
		if (vc == s->gpu_regs[TOM_VI])
		{
			s->cpu_irq_state |= 1;
			jaguar_update_host_irq(machine);
		}
		vc++;
		if (vc / 2 >= height)
			vc = 0;
		// Even half-lines start at the smaller of the two positions, odd ones at the larger.
		hdb = (vc & 1) ? second : first;
		if ((vc & 1) && (first == second || second >= width))
			continue;
		break;
	}
	arm_object_timer(s, vc, hdb);
}


void update_host_irq_postload(running_machine *machine, void *)
{
	// The CPU line is derived from the saved pending and enable bits, so it is worked out afresh
	// after a load.
	jaguar_update_host_irq(machine);
}

void jaguar_blitter_init(running_machine *machine);
} // anonymous namespace

/* ----- registers and host interrupts ----- */

void jaguar_update_host_irq(running_machine *machine)
{
	jaguar_sys_state *s = jaguar_get_state(machine);
	// Pending bits are 0 for the video line, 1 for the GPU or an object of type 2, 2 for a stop
	// object and 4 for the DSP. The low five bits of TOM_INT1 enable them, and all share one CPU
	// line.
	const bool on = (s->cpu_irq_state & s->gpu_regs[TOM_INT1] & 0x1f) != 0;
	cpu_queue_input_line(s->maincpu, 6, on ? ASSERT_LINE : CLEAR_LINE);
}

void jaguar_gpu_to_host_int(running_device *device)
{
	// This bit is shared with objects of type 2, and a write to TOM_OBF clears it too.
	jaguar_get_state(device->machine)->cpu_irq_state |= 2;
	jaguar_update_host_irq(device->machine);
}

void jaguar_dsp_to_host_int(running_device *device)
{
	jaguar_get_state(device->machine)->cpu_irq_state |= 0x10;
	jaguar_update_host_irq(device->machine);
}

static uint16_t tom_r16(running_machine *machine, jaguar_sys_state *s, int reg)
{
	if (reg == TOM_HC || reg == TOM_VC)
	{
		// At least 1, because the value is used as a divisor below.
		const int half = std::max(video_screen_get_width(s->screen) / 2, 1);
		const int hpos = video_screen_get_hpos(s->screen);
		if (reg == TOM_HC)
			return uint16_t(hpos % half);
		// Counts half-lines: the right half of row 10 reads as 21.
		return uint16_t(2 * video_screen_get_vpos(s->screen) + (hpos >= half ? 1 : 0));
	}
	// Reading gives the pending interrupts, not the enable bits last written, which stay in
	// gpu_regs.
	if (reg == TOM_INT1)
		return s->cpu_irq_state;
	if (reg != TOM_INT2)
		logerror("%08X:TOM read register @ F00%03X\n", host_pc(machine), reg * 2);
	return reg < JAG_TOM_REGS ? s->gpu_regs[reg] : 0;
}

// Merges the write under its mask, then acts on the merged value. Costly reactions such as the
// pens and the screen layout run only when the register really changes.
static void tom_w16(running_machine *machine, jaguar_sys_state *s, int reg, uint16_t data, uint16_t mask)
{
	if (reg >= JAG_TOM_REGS)
	{
		logerror("%08X:TOM write register @ F00%03X = %04X\n", host_pc(machine), reg * 2, data);
		return;
	}
	const uint16_t old = s->gpu_regs[reg];
	s->gpu_regs[reg] = uint16_t((old & ~mask) | (data & mask));
	const uint16_t now = s->gpu_regs[reg];
	if (reg != TOM_VI && reg != TOM_INT2)
		logerror("%08X:TOM write register @ F00%03X = %04X\n", host_pc(machine), reg * 2, now);
	switch (reg)
	{
		case TOM_MEMCON1:
			if (!(now & 1))
				channel_printf_info("Warning: ROMHI = 0!\n");
			break;
		case TOM_OBF:
			s->cpu_irq_state &= ~2;
			jaguar_update_host_irq(machine);
			break;
		case TOM_VMODE:
			if (now != old)
				build_pens(machine, s);
			break;
		case TOM_HP: case TOM_HBB: case TOM_HBE: case TOM_HDB1: case TOM_HDB2: case TOM_HDE:
		case TOM_VP: case TOM_VBB: case TOM_VBE: case TOM_VDB: case TOM_VDE:
			if (now != old)
				reconfigure_screen(s);
			break;
		case TOM_PIT0: case TOM_PIT1:
			if (now != old && s->gpu_regs[TOM_PIT0] != 0)
				channel_printf_info("Warning: PIT irq used\n");
			break;
		case TOM_INT1:
			// The high byte acknowledges and the low byte enables: writing 0x0101 clears pending
			// bit 0 and leaves that source enabled.
			s->cpu_irq_state &= uint8_t(~(now >> 8));
			jaguar_update_host_irq(machine);
			break;
	}
}

// Each long covers two 16-bit registers, the even one in the upper half: offset 3 reads registers
// 6 and 7. A half outside the mask is not read, so it logs nothing.
uint32_t jaguar_tom_regs32_r(address_space *space, offs_t offset, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	jaguar_sys_state *s = jaguar_get_state(machine);
	uint32_t result = 0;
	if (mem_mask & 0xffff0000)
		result |= uint32_t(tom_r16(machine, s, int(offset * 2))) << 16;
	if (mem_mask & 0x0000ffff)
		result |= tom_r16(machine, s, int(offset * 2 + 1));
	return result;
}

void jaguar_tom_regs32_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	jaguar_sys_state *s = jaguar_get_state(machine);
	if (mem_mask & 0xffff0000)
		tom_w16(machine, s, int(offset * 2), uint16_t(data >> 16), uint16_t(mem_mask >> 16));
	if (mem_mask & 0x0000ffff)
		tom_w16(machine, s, int(offset * 2 + 1), uint16_t(data), uint16_t(mem_mask));
}

/* ----- video start and update ----- */

void jaguar_video_start(running_machine *machine)
{
	jaguar_sys_state *s = jaguar_get_state(machine);
	std::memset(s->blitter_regs, 0, sizeof(s->blitter_regs));
	std::memset(s->gpu_regs, 0, sizeof(s->gpu_regs));
	s->cpu_irq_state = 0;
	s->screen = machine->primary_screen;
	s->object_timer = timer_alloc(machine, cojag_scanline_update, nullptr, __FILE__, __LINE__, "cojag_scanline_update");
	// the start of the line in the top half (0-1023), the half line in the bottom
	timer_state_require_param(s->object_timer, 0, (0x3ff << 16) | 0xffff, "the jaguar's object position");
	// Needs both the screen and the timer set just above, since the position is converted through
	// the screen.
	arm_object_timer(s, 0, 0);
	s->bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, JAG_LINE_PIXELS, 512, BITMAP_FORMAT_RGB32);
	bitmap_fill_rect(s->bitmap, nullptr, 0);
	s->blend_y = resource_pool_alloc_array_clear<uint8_t>(machine, 0x10000, __FILE__, __LINE__);
	s->blend_cc = resource_pool_alloc_array_clear<uint8_t>(machine, 0x10000, __FILE__, __LINE__);
	for (int i = 0; i < 0x10000; i++)
	{
		// The index is the old intensity in the high byte and a signed change in the low one:
		// 0xf020 is 240 + 32, limited to 255.
		const int y = (i >> 8) + int8_t(i & 0xff);
		s->blend_y[i] = uint8_t(std::clamp(y, 0, 255));
		// The two hue nibbles are added separately as signed 4-bit changes, without a carry
		// between them. 0x7f19 gives 15 - 7 = 8 and 7 + 1 = 8, so 0x88.
		int nibble = i & 0x0f;
		if (nibble & 8)
			nibble -= 16;
		const int lo = std::clamp(((i >> 8) & 0x0f) + nibble, 0, 15);
		const int hi = std::clamp((i >> 12) + (int8_t(i & 0xff) >> 4), 0, 15);
		s->blend_cc[i] = uint8_t(lo | hi << 4);
	}
	s->pen_table = resource_pool_alloc_array_clear<uint32_t>(machine, 0x10000, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "pen_table", s->pen_table, 4, 0x10000, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "blitter_regs", s->blitter_regs, 4, JAG_BLITTER_REGS,
	                     __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "gpu_regs", s->gpu_regs, 2, JAG_TOM_REGS, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "cpu_irq_state", &s->cpu_irq_state, 1, 1, __FILE__, __LINE__);
	state_register_postload_callback(machine, update_host_irq_postload, nullptr);
	jaguar_blitter_init(machine);
}

// Draws nothing itself: the timer has already filled the frame bitmap, and this copies the clipped
// part. Anything beyond that bitmap comes out black, as does the whole screen while bit 0 of
// TOM_VMODE is clear.
uint32_t jaguar_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	jaguar_sys_state *s = jaguar_get_state(screen->machine);
	if (!(s->gpu_regs[TOM_VMODE] & 1))
	{
		bitmap_fill_rect(bitmap, cliprect, 0);
		return 0;
	}
	for (int y = cliprect->min_y; y <= cliprect->max_y; y++)
	{
		uint32_t *dest = bitmap_addr32(bitmap, y, 0);
		if (y >= s->bitmap->height)
		{
			std::fill(dest + cliprect->min_x, dest + cliprect->max_x + 1, 0u);
			continue;
		}
		const uint32_t *src = bitmap_addr32(s->bitmap, y, 0);
		for (int x = cliprect->min_x; x <= cliprect->max_x; x++)
			dest[x] = x < s->bitmap->width ? src[x] : 0;
	}
	return 0;
}

/* ----- the object processor ----- */

namespace {

// Each long holds two colours, the even entry in its upper half. The entry number wraps at 256.
uint16_t clut_entry(const jaguar_sys_state *s, int n)
{
	const uint32_t word = s->tom_clut[(n & 0xff) >> 1];
	return uint16_t((n & 1) ? word : word >> 16);
}

// The second phrase of a bitmap object, unpacked. depth is the power of two of the bits per pixel,
// dwidth and iwidth count 64-bit phrases, and firstpix is a bit offset that must be shifted by
// depth to give pixels.
struct bitmap_object
{
	int32_t xpos;
	int depth, pitch, dwidth, iwidth, index;
	bool reflect, rmw, trans;
	int firstpix;
};

bitmap_object decode_bitmap(uint32_t hi, uint32_t lo)
{
	bitmap_object o;
	// Shifting up and back extends the sign of the 12-bit position, so 0xfff is -1 and objects can
	// start left of the buffer.
	o.xpos = int32_t(lo << 20) >> 20;
	o.depth = int(lo >> 12) & 7;
	o.pitch = int(lo >> 15) & 7;
	o.dwidth = int(lo >> 18) & 0x3ff;
	// The width straddles the two longs: its low four bits end one and its upper six begin the
	// other.
	o.iwidth = int((lo >> 28) | (hi & 0x3f) << 4);
	o.index = int(hi >> 6) & 0x7f;
	o.reflect = (hi >> 13) & 1;
	o.rmw = (hi >> 14) & 1;
	o.trans = (hi >> 15) & 1;
	o.firstpix = int(hi >> 17) & 0x3f;
	return o;
}

// Reads pixel n of depth d from the data; null-memory reads give 0.
uint32_t fetch_pixel(jaguar_sys_state *s, uint32_t data, int depth, int pitch, uint32_t n)
{
	const int bpp = 1 << depth;
	uint32_t address;
	uint32_t bit;
	// Only 1 and 2 bits per pixel honour the pitch. At depth 0 with pitch 2, pixel 70 is bit 6 of
	// the second phrase, at data + 16.
	if (depth <= 1)
	{
		const uint32_t per_phrase = 64u >> depth;
		address = data + (n / per_phrase) * uint32_t(pitch) * 8;
		bit = (n % per_phrase) * uint32_t(bpp);
	}
	else
	{
		address = data;
		bit = n * uint32_t(bpp);
	}
	address += (bit >> 5) << 2;
	const uint32_t *word = jaguar_word(s, address & 0xffffff);
	if (word == nullptr)
		return 0;
	if (bpp == 32)
		return *word;
	// The leftmost pixel sits in the highest bits: pixel 1 at 4 bits per pixel needs a shift of 32
	// - 4 - 4 = 24.
	const int shift = 32 - bpp - int(bit & 31);
	return (*word >> shift) & ((1u << bpp) - 1);
}

inline void put(jaguar_sys_state *s, int x, uint16_t colour, bool rmw)
{
	// The clipping for the object drawing is done here, so callers may let x run off either end.
	if (x < 0 || x >= JAG_LINE_PIXELS)
		return;
	uint16_t &old = s->line_buffer[x];
	// Blending treats the new pixel as signed changes to the old one, hue and intensity each
	// through its own table from jaguar_video_start.
	if (rmw)
		old = uint16_t(s->blend_cc[(old & 0xff00) | (colour >> 8)] << 8 | s->blend_y[((old & 0xff) << 8) | (colour & 0xff)]);
	else
		old = colour;
}

// The object's index supplies the palette bits the pixel lacks. At 4 bits per pixel, index 0x0c
// and pixel 5 give entry 0x18 + 5 = 0x1d; at 8 bits the index is ignored.
uint16_t pixel_colour(const jaguar_sys_state *s, int depth, int index, uint32_t pixel)
{
	switch (depth)
	{
		case 0: return clut_entry(s, ((index << 1) & 0xfe) + int(pixel));
		case 1: return clut_entry(s, ((index << 1) & 0xfc) + int(pixel));
		case 2: return clut_entry(s, ((index << 1) & 0xf8) + int(pixel));
		case 3: return clut_entry(s, int(pixel));
		default: return uint16_t(pixel);
	}
}

// 4 to 32 bits a pixel, one routine for each depth and flag combination:
// the pixels of each long are taken from it in turn, and with TRANS a long
// of zero pixels is passed over at once.
template<int Depth, bool Reflect, bool Rmw, bool Trans>
void draw_packed(jaguar_sys_state *s, const bitmap_object &o, uint32_t data)
{
	constexpr int bpp = 1 << Depth;
	constexpr uint32_t per_word = 32 / bpp;
	// Written as 2u << (bpp - 1) because 1u << 32 is undefined; at 32 bits the product wraps to 0
	// and the mask becomes all ones.
	constexpr uint32_t mask = (2u << (bpp - 1)) - 1;
	constexpr int dir = Reflect ? -1 : 1;
	constexpr int step = Depth == 5 ? 2 * dir : dir;   // 32-bit pixels take two buffer entries
	// Phrases to pixels: a width of 10 at 8 bits per pixel is 10 << 3 = 80.
	const uint32_t pixels = uint32_t(o.iwidth) << (6 - Depth);
	uint32_t n = uint32_t(o.firstpix >> Depth);
	int x = o.xpos + dir * int(n);
	const int base = (o.index << 1) & 0xf8;
	while (n < pixels)
	{
		const uint32_t *wp = jaguar_word(s, (data + (n / per_word) * 4) & 0xffffff);
		const uint32_t word = wp != nullptr ? *wp : 0;
		// Stops at the end of this long or of the object. A start in the middle of a long is
		// therefore handled by the same loop.
		const uint32_t end = std::min(pixels, (n / per_word + 1) * per_word);
		if (Trans && word == 0)
		{
			// The position must move by the pixels skipped, or the rest of the row would shift.
			x += step * int(end - n);
			n = end;
			continue;
		}
		for (; n < end; n++, x += step)
		{
			const uint32_t pixel = (word >> (32 - bpp - int(n % per_word) * bpp)) & mask;
			if (Trans && pixel == 0)
				continue;
			if constexpr (Depth == 5)
			{
				// the second entry is dropped past the end of the line
				put(s, x, uint16_t(pixel >> 16), Rmw);
				put(s, x + 1, uint16_t(pixel), Rmw);
			}
			else if constexpr (Depth == 4)
				put(s, x, uint16_t(pixel), Rmw);
			else if constexpr (Depth == 3)
				put(s, x, clut_entry(s, int(pixel)), Rmw);
			else
				put(s, x, clut_entry(s, base + int(pixel)), Rmw);
		}
	}
}

typedef void (*bitmap_draw)(jaguar_sys_state *, const bitmap_object &, uint32_t);

template<int Depth>
constexpr std::array<bitmap_draw, 8> packed_draws()
{
	return { draw_packed<Depth, false, false, false>, draw_packed<Depth, true, false, false>,
		     draw_packed<Depth, false, true, false>,  draw_packed<Depth, true, true, false>,
		     draw_packed<Depth, false, false, true>,  draw_packed<Depth, true, false, true>,
		     draw_packed<Depth, false, true, true>,   draw_packed<Depth, true, true, true> };
}

// By depth - 2, then REFLECT | RMW << 1 | TRANS << 2.
constexpr std::array<std::array<bitmap_draw, 8>, 4> packed_draw_table = { packed_draws<2>(), packed_draws<3>(),
	                                                                       packed_draws<4>(), packed_draws<5>() };

void draw_bitmap(jaguar_sys_state *s, const bitmap_object &o, uint32_t data)
{
	if (o.depth > 5)
	{
		channel_printf_error("Unhandled bitmap source depth = %d\n", o.depth);
		return;
	}
	int pitch = o.pitch;
	// Depths 2 to 5 use the specialised routines; 1 and 2 bits per pixel go pixel by pixel below,
	// where the pitch is respected.
	if (o.depth >= 2)
	{
		if (pitch != 1)
			logerror("Unhandled pitch = %d\n", pitch);
		packed_draw_table[size_t(o.depth - 2)][size_t(o.reflect | o.rmw << 1 | o.trans << 2)](s, o, data);
		return;
	}
	const uint32_t pixels = uint32_t(o.iwidth) << (6 - o.depth);
	const uint32_t first = uint32_t(o.firstpix >> o.depth);
	const int dir = o.reflect ? -1 : 1;
	int x = o.xpos + dir * int(first);
	for (uint32_t n = first; n < pixels; n++)
	{
		const uint32_t pixel = fetch_pixel(s, data, o.depth, pitch, n);
		if (!(o.trans && pixel == 0))
			put(s, x, pixel_colour(s, o.depth, o.index, pixel), o.rmw);
		x += dir;
	}
}

// Scales horizontally with a running total in units of 0x20 per output pixel. An hscale of 0x40
// puts each source pixel out twice; 0x10 uses every second one. Blending is not applied here.
void draw_scaled(jaguar_sys_state *s, const bitmap_object &o, uint32_t data, int hscale)
{
	if (o.depth == 5)
	{
		channel_printf_error("Unhandled scaled bitmap source depth = %d\n", o.depth);
		return;
	}
	if (o.depth > 5)
	{
		channel_printf_error("Unhandled bitmap source depth = %d\n", o.depth);
		return;
	}
	const uint32_t pixels = uint32_t(o.iwidth) << (6 - o.depth);
	const uint32_t first = uint32_t(o.firstpix >> o.depth);
	const int dir = o.reflect ? -1 : 1;
	int x = o.xpos + dir * int(first);
	int acc = hscale;
	for (uint32_t n = first; n < pixels;)
	{
		const uint32_t pixel = fetch_pixel(s, data, o.depth, 1, n);
		while (acc > 0)
		{
			if (!(o.trans && pixel == 0))
				put(s, x, pixel_colour(s, o.depth, o.index, pixel), false);
			x += dir;
			acc -= 0x20;
			// Ends the row once x is far outside the buffer, where put() would drop everything
			// anyway.
			if (x < -0x10000 || x > 0x10000)
				return;
		}
		// Moves on by at least one source pixel, and by more while the total has not reached a
		// whole step, which is how pixels are dropped when shrinking.
		do
		{
			acc += hscale;
			n++;
		} while (acc < 1 && n < pixels);
	}
}

} // anonymous namespace

// Flags use the same bits as draw_bitmap: 1 reflects, 2 blends, 4 makes zero transparent. Depths
// without a specialised routine give null.
const void *jaguar_bitmap_draw_routine(int depth, int flags)
{
	if (depth < 2 || depth > 5)
		return nullptr;
	return reinterpret_cast<const void *>(packed_draw_table[size_t(depth - 2)][size_t(flags & 7)]);
}

// Walks the object list for one half-line, drawing into the line buffer. Bitmap objects are
// updated in memory as they are drawn, so calling it twice for the same half-line would consume
// two rows.
void jaguar_object_processor(jaguar_sys_state *s, int vc)
{
	uint32_t address = (uint32_t(s->gpu_regs[TOM_OLP_H]) << 16 | s->gpu_regs[TOM_OLP_L]) & 0xfffff8;
	// Links can form a loop, so the walk gives up after 100 objects.
	for (int count = 0; count < 100; count++)
	{
		uint32_t *p0 = jaguar_word(s, address);
		uint32_t *p0b = jaguar_word(s, address + 4);
		if (p0 == nullptr || p0b == nullptr)
			return;
		const uint32_t hi = *p0, lo = *p0b;
		const int type = int(lo & 7);
		const int ypos = int(lo >> 3) & 0x7ff;
		const int height = int(lo >> 14) & 0x3ff;
		// The link is a phrase number split across both longs, turned into a byte address by the
		// final shift.
		const uint32_t link = ((lo >> 24) | (hi & 0x7ff) << 8) << 3;
		const uint32_t data = (hi >> 11) << 3;
		switch (type)
		{
			case 0:
			case 1:
			{
				uint32_t *p1 = jaguar_word(s, address + 8);
				uint32_t *p1b = jaguar_word(s, address + 12);
				if (p1 == nullptr || p1b == nullptr)
					return;
				const bitmap_object o = decode_bitmap(*p1, *p1b);
				if (type == 0)
				{
					// The object's own header keeps its progress: each drawn row moves the data on
					// by dwidth phrases and lowers the height by one. With dwidth 20 the address
					// grows by 160 bytes, and at height 0 nothing more is drawn.
					if (height != 0 && ypos <= vc && jaguar_word(s, data & 0xffffff) != nullptr)
					{
						draw_bitmap(s, o, data);
						const uint32_t newdata = ((data >> 3) + uint32_t(o.dwidth)) & 0x1fffff;
						*p0 = (hi & 0x7ff) | newdata << 11;
						*p0b = (lo & ~(0x3ffu << 14)) | uint32_t(height - 1) << 14;
					}
				}
				else
				{
					uint32_t *p2b = jaguar_word(s, address + 20);
					if (p2b == nullptr)
						return;
					// Scales and remainder are fixed point with 0x20 as 1.0.
					const int hscale = int(*p2b & 0xff), vscale = int(*p2b >> 8) & 0xff;
					int remainder = int(*p2b >> 16) & 0xff;
					if (ypos <= vc && (remainder != 0 || height != 0) && jaguar_word(s, data & 0xffffff) != nullptr)
					{
						if (o.pitch != 1)
							logerror("Unhandled pitch = %d\n", o.pitch);
						if (o.rmw)
						{
							logerror("Unhandled blend mode in scaled bitmap case\n");
							channel_printf_info("Unhandled blend mode in scaled bitmap case\n");
						}
						if (hscale != 0)
							draw_scaled(s, o, data, hscale);
						uint32_t d = data >> 3;
						int h = height;
						// More than one output line of this source row is still owed, so the data
						// address and height stay put. With vscale 0x40 the remainder goes 0x40,
						// 0x20, 0x40, so each row is shown twice.
						if (remainder > 0x20)
							remainder -= 0x20;
						else if (vscale == 0)
							remainder = (remainder - 0x20) & 0xff;
						else
						{
							// Counts how many source rows to move on. A remainder and vscale of
							// 0x10 first give 0, so a second row is taken and the new remainder is
							// 0x10. vscale is nonzero in this branch, which is what ends the loop.
							int r = remainder - 0x20 + vscale, lines = 1;
							while (r < 1)
							{
								r += vscale;
								lines++;
							}
							// Fewer rows are left than the step needs, so the object is finished:
							// height and remainder both become 0 and later lines skip it.
							if (h < lines)
							{
								d += uint32_t(h * o.dwidth);
								h = 0;
								remainder = 0;
							}
							else
							{
								d += uint32_t(lines * o.dwidth);
								h -= lines;
								remainder = r & 0xff;
							}
						}
						*p0 = (hi & 0x7ff) | (d & 0x1fffff) << 11;
						*p0b = (lo & ~(0x3ffu << 14)) | uint32_t(h & 0x3ff) << 14;
						*p2b = (*p2b & ~0xff0000u) | uint32_t(remainder & 0xff) << 16;
					}
				}
				// The link is followed whether or not the object was drawn on this line.
				address = link;
				break;
			}
			case 2:
				s->gpu_regs[TOM_OB_HH] = uint16_t(lo >> 16);
				s->gpu_regs[TOM_OB_HL] = uint16_t(lo);
				s->gpu_regs[TOM_OB_LH] = uint16_t(hi >> 16);
				s->gpu_regs[TOM_OB_LL] = uint16_t(hi);
				// Leaves the object's two longs in the registers, raises the interrupt and ends
				// the list for this half-line.
				s->cpu_irq_state |= 2;
				jaguar_update_host_irq(s->maincpu->machine);
				return;
			case 3:
			{
				bool taken;
				switch ((lo >> 14) & 7)
				{
					// A position of 0x7ff makes the branch unconditional.
					case 0: taken = ypos == 0x7ff || ypos == vc; break;
					case 1: taken = vc < ypos; break;
					case 2: taken = ypos < vc; break;
					case 3: taken = (s->gpu_regs[TOM_OBF] & 1) != 0; break;
					case 4: taken = (vc & 1) != 0; break;
					default:
						channel_printf_error("Invalid branch!\n");
						address = 0;
						continue;
				}
				// A branch not taken falls through to the next phrase, because branch objects are
				// one phrase long.
				address = taken ? link : address + 8;
				break;
			}
			case 4:
				// A stop object ends the list; bit 3 asks for an interrupt as well.
				if (lo & 8)
				{
					s->cpu_irq_state |= 4;
					jaguar_update_host_irq(s->maincpu->machine);
				}
				return;
			default:
				channel_printf_error("%08X %08X\n", hi, lo);
				return;
		}
		address &= 0xfffff8;
	}
}

/* ----- the blitter ----- */

namespace {

// Indices count longs, so B_CMD is 14, at byte 0x38. The data and Z registers are 64 bits wide and
// take two indices each.
enum : int
{
	A1_BASE = 0, A1_FLAGS, A1_CLIP, A1_PIXEL, A1_STEP, A1_FSTEP, A1_FPIXEL, A1_INC, A1_FINC,
	A2_BASE, A2_FLAGS, A2_MASK, A2_PIXEL, A2_STEP, B_CMD, B_COUNT, B_SRCD, B_DSTD = 18, B_DSTZ = 20,
	B_SRCZ1 = 22, B_PATD = 26, B_GOURAUD = 35
};

typedef jaguar_blit_area blit_area;

void setup_area(blit_area &a, uint32_t base, uint32_t flags, bool is_a1)
{
	static const int pitches[4] = { 1, 2, 4, 3 };
	a.base = base & 0xfffff8;
	a.depth = int(flags >> 3) & 7;
	// Depth codes 6 and 7 are treated as 5, which keeps at least two pixels in a phrase.
	if (a.depth > 5)
		a.depth = 5;
	a.bpp = 1 << a.depth;
	a.ppp = 64 / a.bpp;
	a.pitch = pitches[flags & 3];
	a.zoffset = int(flags >> 6) & 7;
	// The width is a small floating-point number: two mantissa bits below an implied 1, and a
	// 4-bit exponent. Mantissa 1 and exponent 8 give 5 << 8 >> 2 = 320.
	a.width = ((int(flags >> 9) & 3) | 4) << (int(flags >> 11) & 15) >> 2;
	// Mode 0 steps by pixel here but marks the area as phrase mode, 1 steps by pixel, 2 keeps x
	// still, and 3 takes its increments from registers. Only A1 has those registers, so A2 treats
	// 3 as 1.
	int mode = int(flags >> 16) & 3;
	if (mode == 3 && !is_a1)
		mode = 1;
	a.phrase_mode = mode == 0;
	a.xinc = mode == 2 ? 0 : 0x10000;
	a.yinc = 0;
	if (flags & (1 << 19))
		a.xinc = -a.xinc;
	if (mode != 3 && (flags & (1 << 18)))
		a.yinc = (flags & (1 << 20)) ? -0x10000 : 0x10000;
	a.mask = !is_a1 && (flags & (1 << 15));
}

// Rounds down for negatives too, so -0.5 gives -1 and not 0.
int32_t integer(int32_t v) { return v >> 16; }
// Adds as unsigned, since signed overflow would be undefined and positions are meant to wrap.
inline void advance(int32_t &v, int32_t by) { v = int32_t(uint32_t(v) + uint32_t(by)); }

// Byte address of the pixel and its bit offset within that byte.
bool pixel_address(const blit_area &a, int32_t x, int32_t y, uint32_t &address, int &bit)
{
	// Rounds down for negative x, so -1 is the last pixel of phrase -1. The pitch then spreads the
	// phrases: at 8 bits and pitch 2, x = 10 is pixel 2 of phrase 1, 18 bytes on.
	const int64_t phrase = x >= 0 ? x / a.ppp : -((-int64_t(x) + a.ppp - 1) / a.ppp);
	const int64_t within = int64_t(x) - phrase * a.ppp;
	const int64_t index = int64_t(y) * a.width + within + phrase * a.pitch * a.ppp;
	const int64_t bitpos = index * a.bpp;
	const int64_t byte = int64_t(a.base) + (bitpos >> 3);
	// Outside the 24-bit address space there is no pixel; the caller reads 0 for it and skips the
	// write.
	if (byte < 0 || byte > 0xffffff)
		return false;
	address = uint32_t(byte);
	bit = int(bitpos & 7);
	return true;
}

uint32_t read_value(jaguar_sys_state *s, uint32_t address, int bit, int bpp)
{
	uint32_t *word = jaguar_word(s, address);
	if (word == nullptr)
		return 0;
	if (bpp == 32)
		return *word;
	// Lower addresses lie in higher bits: a 16-bit value at address 2 of a long needs a shift of
	// 32 - 16 - 16 = 0.
	const int shift = 32 - bpp - int((address & 3) * 8) - bit;
	return (*word >> shift) & ((1u << bpp) - 1);
}

void write_value(jaguar_sys_state *s, uint32_t address, int bit, int bpp, uint32_t value)
{
	uint32_t *word = jaguar_word(s, address);
	// the cartridge and boot ROM are not written
	if (word == nullptr || (address >= 0x800000 && address < 0xf00000))
		return;
	if (bpp == 32)
	{
		*word = value;
		return;
	}
	const int shift = 32 - bpp - int((address & 3) * 8) - bit;
	const uint32_t mask = ((1u << bpp) - 1) << shift;
	*word = (*word & ~mask) | ((value << shift) & mask);
}

// The pixel's Z word: Z offset phrases on, in the 16-bit lane that holds
// the pixel's byte (two 8-bit pixels share one).
uint32_t z_address(const blit_area &a, uint32_t address)
{
	// With a Z offset of 1, a pixel at 0x1005 has its Z word at 0x1000 + 8 + 4 = 0x100c.
	return ((address & ~7u) + uint32_t(a.zoffset) * 8 + (address & 6)) & 0xffffff;
}

// The element of a 64-bit register the x position selects (phrase mode),
// else its low element.
uint32_t register_element(const uint32_t *regs, int reg, const blit_area &a, int32_t x, int bpp)
{
	const uint64_t value = uint64_t(regs[reg]) << 32 | regs[reg + 1];
	const int per = 64 / bpp;
	// The double remainder keeps the element in range for negative x. At 16 bits, x = 5 selects
	// element 1, the low half of the first long.
	const int e = a.phrase_mode ? int(((x % per) + per) % per) : per - 1;
	const int shift = (per - 1 - e) * bpp;
	return uint32_t((value >> shift) & (bpp == 32 ? 0xffffffffull : ((1ull << bpp) - 1)));
}

void blitter_done(running_machine *machine, void *)
{
	jaguar_get_state(machine)->blitter_status = 1;
}

// Latches a blit from the registers; false when either base lies where no
// memory is (nothing is drawn).
bool blitter_setup(jaguar_sys_state *s)
{
	uint32_t *r = s->blitter_regs;
	jaguar_blit &b = s->blit;
	const uint32_t cmd = r[B_CMD];
	if (jaguar_word(s, r[A1_BASE] & 0xffffff) == nullptr || jaguar_word(s, r[A2_BASE] & 0xffffff) == nullptr)
	{
		b.active = 0;
		return false;
	}
	b.active = 1;
	blit_area &a1 = b.a1, &a2 = b.a2;
	setup_area(a1, r[A1_BASE], r[A1_FLAGS], true);
	setup_area(a2, r[A2_BASE], r[A2_FLAGS], false);
	// Positions are signed 16.16 numbers: the whole part comes from the pixel register, x in its
	// low half and y in its high half, and A1's fraction from A1_FPIXEL. A2 starts without a
	// fraction.
	a1.x = int32_t(int16_t(r[A1_PIXEL])) * 0x10000 | int32_t(r[A1_FPIXEL] & 0xffff);
	a1.y = int32_t(int16_t(r[A1_PIXEL] >> 16)) * 0x10000 | int32_t(r[A1_FPIXEL] >> 16);
	a2.x = int32_t(int16_t(r[A2_PIXEL])) * 0x10000;
	a2.y = int32_t(int16_t(r[A2_PIXEL] >> 16)) * 0x10000;
	// Mode 3 replaces the unit steps chosen by setup_area, so this must come after it.
	if (((r[A1_FLAGS] >> 16) & 3) == 3)
	{
		a1.xinc = int32_t(int16_t(r[A1_INC])) * 0x10000 | int32_t(r[A1_FINC] & 0xffff);
		a1.yinc = int32_t(int16_t(r[A1_INC] >> 16)) * 0x10000 | int32_t(r[A1_FINC] >> 16);
		if (r[A1_FLAGS] & (1 << 19))
			a1.xinc = int32_t(0u - uint32_t(a1.xinc));   // the x sign, as in the other modes
	}
	a1.xstep = a1.ystep = 0;
	// Command bits 9 and 8 add the whole and fractional parts of A1's line step independently; bit
	// 10 does the same for A2's whole step.
	if (cmd & (1 << 9))
	{
		a1.xstep = int32_t(int16_t(r[A1_STEP])) * 0x10000;
		a1.ystep = int32_t(int16_t(r[A1_STEP] >> 16)) * 0x10000;
	}
	if (cmd & (1 << 8))
	{
		a1.xstep += int32_t(r[A1_FSTEP] & 0xffff);
		a1.ystep += int32_t(r[A1_FSTEP] >> 16);
	}
	a2.xstep = a2.ystep = 0;
	if (cmd & (1 << 10))
	{
		a2.xstep = int32_t(int16_t(r[A2_STEP])) * 0x10000;
		a2.ystep = int32_t(int16_t(r[A2_STEP] >> 16)) * 0x10000;
	}
	// The low 16 bits are ones so the fraction survives. A mask of 0x3f becomes 0x003fffff and
	// wraps x every 64 pixels.
	a2.xmask = (r[A2_MASK] & 0xffff) << 16 | 0xffff;
	a2.ymask = (r[A2_MASK] >> 16) << 16 | 0xffff;
	a1.mask = false;
	// Command, counts and clip limits are copied, so later register writes do not alter them
	// mid-blit. The data, Z and pattern registers are still read live for each pixel.
	b.cmd = cmd;
	b.outer = r[B_COUNT] >> 16;
	b.inner = r[B_COUNT] & 0xffff;
	b.line = b.n = 0;
	b.clip_w = int(r[A1_CLIP] & 0x7fff);
	b.clip_h = int(r[A1_CLIP] >> 16) & 0x7fff;
	b.gouraud = int8_t(r[B_GOURAUD] >> 16);
	return true;
}

// Runs at most *units steps of the blit (a pixel, or the end of a line,
// each one clock); true when it has ended.
bool blitter_step(running_machine *machine, void *, uint32_t *units)
{
	// All progress lives in the blit state: line, n and the positions. A call can therefore stop
	// between any two units and the next one picks up there.
	jaguar_sys_state *s = jaguar_get_state(machine);
	uint32_t *r = s->blitter_regs;
	jaguar_blit &b = s->blit;
	blit_area &a1 = b.a1, &a2 = b.a2;
	const uint32_t cmd = b.cmd;
	// Bit 11 swaps the roles of the areas; the references below let the rest of the code ignore
	// which is which.
	const bool a2_dest = cmd & (1 << 11);
	blit_area &dst = a2_dest ? a2 : a1;
	blit_area &src = a2_dest ? a1 : a2;
	const uint32_t outer = b.outer, inner = b.inner;
	const int clip_w = b.clip_w, clip_h = b.clip_h;
	const int gouraud = b.gouraud;
	const uint32_t budget = *units;
	uint32_t left = budget;
	if (!b.active)
	{
		*units = 0;
		return true;
	}
	auto mask_a2 = [&]() {
		if (a2.mask)
		{
			a2.x = int32_t(uint32_t(a2.x) & a2.xmask);
			a2.y = int32_t(uint32_t(a2.y) & a2.ymask);
		}
	};

	for (; b.line < outer; b.line++)
	{
		for (; b.n < inner; b.n++)
		{
			// Checked before anything is read or moved, so the pixel at n is done whole in the
			// next call.
			if (left == 0)
			{
				*units = budget;
				return false;
			}
			left--;
			const int32_t sx = integer(src.x), sy = integer(src.y), dx = integer(dst.x), dy = integer(dst.y);
			uint32_t saddr = 0, daddr = 0;
			int sbit = 0, dbit = 0;
			const bool sok = pixel_address(src, sx, sy, saddr, sbit);
			const bool dok = pixel_address(dst, dx, dy, daddr, dbit);

			// Source and destination each come from memory or from a data register, depending on
			// command bits 0 and 3. Pixels are handled one at a time, so an overlapping blit reads
			// what it has just written.
			uint32_t sval = (cmd & 1) ? (sok ? read_value(s, saddr, sbit, src.bpp) : 0)
			                          : register_element(r, B_SRCD, src, sx, src.bpp);
			uint32_t sz = 0;
			if (cmd & 2)
				sz = (src.depth >= 3 && sok) ? read_value(s, z_address(src, saddr), 0, 16) : 0;
			else if (cmd & ((1 << 5) | (1 << 14) | (1 << 15) | (1 << 16)))
				sz = register_element(r, B_SRCZ1, src, sx, 16);
			uint32_t dval, dz;
			if (cmd & 8)
			{
				dval = dok ? read_value(s, daddr, dbit, dst.bpp) : 0;
				dz = (cmd & 16) ? ((dst.depth >= 3 && dok) ? read_value(s, z_address(dst, daddr), 0, 16) : 0)
				                : register_element(r, B_DSTZ, dst, dx, 16);
			}
			else
			{
				dval = register_element(r, B_DSTD, dst, dx, dst.bpp);
				dz = (cmd & 16) ? register_element(r, B_DSTZ, dst, dx, 16) : 0;
			}
			const uint32_t pattern = register_element(r, B_PATD, dst, dx, dst.bpp);

			bool inhibit = false;
			// The clip limits are exclusive, and negative positions are clipped as well.
			if ((cmd & (1 << 6)) && (dst.x < 0 || dst.y < 0 || dx >= clip_w || dy >= clip_h))
				inhibit = true;
			// Bits 18, 19 and 20 block the pixel when the source Z is below, equal to or above the
			// destination Z, so all three together block everything.
			if ((cmd & (1 << 18)) && sz < dz)
				inhibit = true;
			if ((cmd & (1 << 19)) && sz == dz)
				inhibit = true;
			if ((cmd & (1 << 20)) && sz > dz)
				inhibit = true;
			// Blocks pixels matching the pattern, compared with the destination if bit 25 is set
			// and with the source otherwise.
			if ((cmd & (1 << 27)) && pattern == ((cmd & (1 << 25)) ? dval : sval))
				inhibit = true;

			uint32_t out;
			if (inhibit)
				out = dval;
			else if (cmd & (1 << 16))
				out = pattern;
			else if (cmd & (1 << 17))
			{
				uint32_t low = (dval & 0xff) + (sval & 0xff);
				if (!(cmd & (1 << 14)) && low > 0xff)
					low = 0xff;
				uint32_t v = low | ((dval & 0xf00) + (sval & 0xf00));
				if (!(cmd & (1 << 15)) && v > 0xfff)
					v = 0xfff;
				out = v | ((sval & 0xf000) + (dval & 0xf000));
			}
			else
			{
				// Each bit enables one combination of source and destination bits. 23 with 24
				// copies the source, 22 with 23 is exclusive or, and none of them writes zeros.
				out = 0;
				if (cmd & (1 << 21)) out |= ~sval & ~dval;
				if (cmd & (1 << 22)) out |= ~sval & dval;
				if (cmd & (1 << 23)) out |= sval & ~dval;
				if (cmd & (1 << 24)) out |= sval & dval;
			}
			// Shades by adding a signed amount to the intensity byte, held within 0 to 255, and
			// takes the high byte from the source.
			if (!inhibit && (cmd & (1 << 30)))
				out = (sval & 0xff00) | uint32_t(std::clamp(int(sval & 0xff) + gouraud, 0, 0xff));

			// A blocked pixel is still written in phrase mode or with bit 28, but with the
			// destination value. That value is the data register's unless bit 3 had memory read.
			if (dok && (!inhibit || dst.phrase_mode || (cmd & (1 << 28))))
			{
				write_value(s, daddr, dbit, dst.bpp, out);
				if ((cmd & (1 << 5)) && dst.depth >= 3)
					write_value(s, z_address(dst, daddr), 0, 16, sz);
			}
			// positions wrap as the 32-bit registers do
			advance(src.x, src.xinc);
			advance(src.y, src.yinc);
			advance(dst.x, dst.xinc);
			advance(dst.y, dst.yinc);
			mask_a2();
		}
		// The end of a line costs a unit of its own. If none is left, n still equals inner, so the
		// next call skips the pixel loop and comes straight back here.
		if (left == 0)
		{
			*units = budget;
			return false;
		}
		left--;
		b.n = 0;
		// In phrase mode x moves on to a multiple of 4 in its direction of travel: 5 becomes 8
		// going right and 0 going left. This must happen before the line step is added.
		for (blit_area *a : { &a1, &a2 })
			if (a->phrase_mode)
			{
				int32_t ix = integer(a->x) + (a->xinc < 0 ? -3 : 3);
				ix &= ~3;
				a->x = int32_t(uint32_t(ix) << 16 | (uint32_t(a->x) & 0xffff));
			}
		advance(a1.x, a1.xstep);
		advance(a1.y, a1.ystep);
		advance(a2.x, a2.xstep);
		advance(a2.y, a2.ystep);
		mask_a2();
	}
	// The final positions go back to the registers only when the blit ends, so a following blit
	// can continue from them without setting them again.
	r[A1_PIXEL] = uint32_t(integer(a1.y) & 0xffff) << 16 | uint32_t(integer(a1.x) & 0xffff);
	r[A1_FPIXEL] = uint32_t(a1.y & 0xffff) << 16 | uint32_t(a1.x & 0xffff);
	r[A2_PIXEL] = uint32_t(integer(a2.y) & 0xffff) << 16 | uint32_t(integer(a2.x) & 0xffff);
	*units = budget - left;
	return true;
}

} // anonymous namespace

namespace {

// A blit's area: bits a pixel and pixels a phrase are those of its depth
// (an area no blit has set up holds none).
void blitter_check(running_machine *machine, void *)
{
	const jaguar_blit &b = jaguar_get_state(machine)->blit;
	for (const jaguar_blit_area *a : { &b.a1, &b.a2 })
	{
		// Zeros are accepted only while no blit is active, since pixel_address divides by ppp.
		const bool unset = !b.active && a->bpp == 0 && a->ppp == 0;
		if (!unset && (a->bpp != 1 << a->depth || a->ppp != 64 / a->bpp))
			return state_refuse(machine, "the jaguar blitter's pixel size");
	}
}

void jaguar_blitter_init(running_machine *machine)
{
	jaguar_sys_state *s = jaguar_get_state(machine);
	// a step a clock; a slice of 8,192 clocks is some 300 us
	devjob_init(machine, &s->blit_job, "jaguar_blitter", blitter_step, blitter_done, nullptr,
	            ATTOSECONDS_PER_SECOND / JAGUAR_BLITTER_CLOCK, 8192);
	jaguar_blit &b = s->blit;
	auto reg = [&](const char *tag, const char *name, void *data, uint32_t size) {
		state_register_entry(machine, "jaguar_blit", tag, 0, name, data, size, 1, __FILE__, __LINE__);
	};
	for (jaguar_blit_area *a : { &b.a1, &b.a2 })
	{
		const char *tag = a == &b.a1 ? "a1" : "a2";
		reg(tag, "base", &a->base, 4);
		reg(tag, "depth", &a->depth, 4);
		reg(tag, "bpp", &a->bpp, 4);
		reg(tag, "ppp", &a->ppp, 4);
		reg(tag, "pitch", &a->pitch, 4);
		reg(tag, "zoffset", &a->zoffset, 4);
		reg(tag, "width", &a->width, 4);
		reg(tag, "phrase_mode", &a->phrase_mode, 1);
		reg(tag, "mask", &a->mask, 1);
		reg(tag, "x", &a->x, 4);
		reg(tag, "y", &a->y, 4);
		reg(tag, "xinc", &a->xinc, 4);
		reg(tag, "yinc", &a->yinc, 4);
		reg(tag, "xstep", &a->xstep, 4);
		reg(tag, "ystep", &a->ystep, 4);
		reg(tag, "xmask", &a->xmask, 4);
		reg(tag, "ymask", &a->ymask, 4);
	}
	reg(nullptr, "cmd", &b.cmd, 4);
	reg(nullptr, "outer", &b.outer, 4);
	reg(nullptr, "inner", &b.inner, 4);
	// The counters are saved with the positions, so a blit caught halfway continues after a load.
	reg(nullptr, "line", &b.line, 4);
	reg(nullptr, "n", &b.n, 4);
	reg(nullptr, "clip_w", &b.clip_w, 4);
	reg(nullptr, "clip_h", &b.clip_h, 4);
	reg(nullptr, "gouraud", &b.gouraud, 4);
	reg(nullptr, "active", &b.active, 1);
	// the fields a setup gives: a depth code of 5 at most, the pitch codes' 1 to 4 phrases,
	// the width's 7 << 15 >> 2, a signed byte's step
	for (jaguar_blit_area *a : { &b.a1, &b.a2 })
	{
		state_require_range(machine, a->depth, 0, 5, "the jaguar blitter's pixel depth");
		state_require_range(machine, a->pitch, 0, 4, "the jaguar blitter's pitch");
		state_require_range(machine, a->width, 0, 7 << 15 >> 2, "the jaguar blitter's width");
	}
	state_require_range(machine, b.gouraud, -128, 127, "the jaguar blitter's gouraud step");
	state_register_check_callback(machine, blitter_check, nullptr);
}

} // anonymous namespace

uint32_t jaguar_blitter_r(address_space *space, offs_t offset, uint32_t)
{
	jaguar_sys_state *s = jaguar_get_state(space->machine);
	// The command register reads back as status: 0 while a blit runs and 1 once blitter_done has
	// been called.
	if (offset == B_CMD)
		return s->blitter_status & 3;
	logerror("%08X:Blitter read register @ F022%02X\n", host_pc(space->machine), unsigned(offset * 4));
	return 0;
}

void jaguar_blitter_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask)
{
	running_machine *machine = space->machine;
	jaguar_sys_state *s = jaguar_get_state(machine);
	if (offset >= JAG_BLITTER_REGS)
		return;
	s->blitter_regs[offset] = (s->blitter_regs[offset] & ~mem_mask) | (data & mem_mask);
	// Any write to the command register starts a blit, so the other registers must be set first.
	// The result of blitter_setup is not needed: a refused blit is left inactive, and blitter_step
	// ends it at once with no units used.
	if (offset == B_CMD)
	{
		s->blitter_status = 0;
		blitter_setup(s);
		devjob_start(&s->blit_job);
	}
}
