// zx.cpp - the ZX80/ZX81 ULA's picture, built as the CPU runs the display
// file. The opcode-fetch hook of the driver calls the line fetcher for every
// fetch at 0x4000 or above that no direct range covers; only a HALT there
// does any work, so the cost per display character is one byte test.
#include "drux/video/zx.h"

#include "drux/drivers/zx.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/bitmap.h"
#include "lib/util/palette.h"

#include <algorithm>
#include <cstring>

zx_ula_state zx_ula;

// Each pattern byte's 8 pens, most significant bit first.
struct pen_table
{
	uint16_t pens[256][8];
	constexpr pen_table() : pens()
	{
		for (int b = 0; b < 256; b++)
			for (int x = 0; x < 8; x++)
				pens[b][x] = uint16_t((b >> (7 - x)) & 1);
	}
};
static constexpr pen_table pattern_pens;

/* ----- palettes ----- */

static void zx_palette(running_machine *machine, rgb_t paper)
{
	const rgb_t black = 0xff000000u;
	const rgb_t pens[4] = { paper, black, black, paper };
	for (uint32_t pen = 0; pen < 4; pen++)
		palette_set_entry_color(machine->palette, pen, pens[pen]);
}

void zx80_palette_init(running_machine *machine, const uint8_t *)
{
	zx_palette(machine, 0xffffffffu);
}

void ts1000_palette_init(running_machine *machine, const uint8_t *)
{
	zx_palette(machine, 0xff40f4f4u);
}

/* ----- timers ----- */

static void zx_ula_irq(running_machine *machine, void *, int32_t)
{
	if (zx_ula.irq_pending)
	{
		zx_ula.irq_pending = 0;
		cpu_queue_input_line(machine->firstcpu, INPUT_LINE_IRQ0, HOLD_LINE);
	}
}

static void fill_row(bitmap_t *bitmap, int y, int x0, int x1, uint16_t pen)
{
	if (x1 >= x0)
		std::fill_n(bitmap_addr16(bitmap, y, x0), x1 - x0 + 1, pen);
}

static void zx_ula_nmi(running_machine *machine, void *, int32_t)
{
	bitmap_t *bitmap = machine->generic.tmpbitmap;
	const rectangle *visible = video_screen_get_visible_area(machine->primary_screen);
	fill_row(bitmap, zx_ula.scanline, visible->min_x, visible->max_x, 1);
	cpu_queue_input_line(machine->firstcpu, NMI_LINE, PULSE_LINE);
	if (++zx_ula.scanline >= bitmap->height)
		zx_ula.scanline = 0;
}

/* ----- start and end of frame ----- */

void zx_video_start(running_machine *machine)
{
	std::memset(&zx_ula, 0, sizeof(zx_ula));
	zx_ula.nmi_timer = timer_alloc(machine, zx_ula_nmi, nullptr, __FILE__, __LINE__, "zx_ula_nmi");
	zx_ula.irq_timer = timer_alloc(machine, zx_ula_irq, nullptr, __FILE__, __LINE__, "zx_ula_irq");
	video_start_generic_tmpbitmap(machine);

	// clang-format off
	const struct { const char *name; int *value; } saved[] = {
		{ "ula_irq_pending", &zx_ula.irq_pending }, { "ula_frame_vsync", &zx_ula.frame_vsync },
		{ "ula_scanline", &zx_ula.scanline },       { "bkgnd_last_x", &zx_ula.bkgnd_last_x },
		{ "bkgnd_last_y", &zx_ula.bkgnd_last_y },   { "bkgnd_last_color", &zx_ula.bkgnd_last_color },
	};
	// clang-format on
	static_assert(sizeof(int) == 4, "saved as 32-bit values");
	for (const auto &item : saved)
		state_register_entry(machine, "globals", "zx", 0, item.name, item.value, sizeof(int), 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", "zx", 0, "ula_row_start", &zx_ula.row_start, 2, 1, __FILE__, __LINE__);
	// the line drawn and the background's last point are rows and columns of the bitmap;
	// the sync count is the 3 frames a line fetch sets
	const bitmap_t *bitmap = machine->generic.tmpbitmap;
	state_require_range(machine, zx_ula.scanline, 0, bitmap->height - 1, "the zx's scanline");
	state_require_range(machine, zx_ula.bkgnd_last_y, 0, bitmap->height - 1, "the zx's background line");
	state_require_range(machine, zx_ula.bkgnd_last_x, 0, bitmap->width - 1, "the zx's background column");
	state_require_range(machine, zx_ula.frame_vsync, 0, 3, "the zx's sync count");
}

void zx_video_eof(running_machine *)
{
	if (zx_ula.frame_vsync)
		zx_ula.frame_vsync--;
}

/* ----- the line fetcher ----- */

void zx_ula_fetch(running_machine *machine, offs_t address, const uint8_t *chargen, uint32_t chargen_size,
                  int line_in_b)
{
	const zx_state *state = zx_get_state(machine);
	const uint8_t *mem = state->maincpu;
	const uint16_t a0 = uint16_t(address & 0x7fff);
	if (mem[a0] != 0x76 || zx_ula.irq_pending)
		return;

	running_device *cpu = machine->firstcpu;
	const uint32_t i = uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + Z80_I) & 0xff) << 8;
	const int line = int(device_get_info_int(cpu, CPUINFO_REGISTER + (line_in_b ? Z80_B : Z80_C)) & 0xff);
	bitmap_t *bitmap = machine->generic.tmpbitmap;

	zx_ula.scanline++;
	if (zx_ula.scanline >= bitmap->height || line == 32)
	{
		zx_ula.scanline = 0;
		zx_ula.row_start = a0;
	}
	zx_ula.frame_vsync = 3;

	int n = 0;
	for (uint32_t a = uint32_t(zx_ula.row_start) + 1; a < a0 && n < 32; a++)
		zx_ula.line_buffer[n++] = mem[a];
	std::memset(zx_ula.line_buffer + n, 0, size_t(32 - n));

	timer_arm_once(zx_ula.irq_timer, cpu_cycles_to_attotime(cpu, uint64_t(32 - n) * 4), 0);
	zx_ula.irq_pending++;

	// a character generator smaller than the 64 KiB I can reach wraps
	const uint32_t glyph_row = uint32_t(0 - line) & 7;
	uint16_t *dest = bitmap_addr16(bitmap, zx_ula.scanline, 0);
	for (int k = 0; k < 32; k++)
	{
		const uint8_t c = zx_ula.line_buffer[k];
		uint8_t pattern = chargen[(i | (uint32_t(c & 0x3f) << 3) | glyph_row) % chargen_size];
		if (c & 0x80)
			pattern = uint8_t(~pattern);
		std::memcpy(dest + 8 * k, pattern_pens.pens[pattern], sizeof(pattern_pens.pens[0]));
		zx_ula.line_buffer[k] = 0;
	}

	if (line == 1)
		zx_ula.row_start = a0;
}

/* ----- the background painter ----- */

void zx_ula_background(running_machine *machine, int color)
{
	if (zx_ula.frame_vsync || color == zx_ula.bkgnd_last_color)
		return;
	running_device *screen = machine->primary_screen;
	bitmap_t *bitmap = machine->generic.tmpbitmap;
	const rectangle *visible = video_screen_get_visible_area(screen);
	const int y = video_screen_get_vpos(screen);
	const int x = video_screen_get_hpos(screen);
	const uint16_t pen = uint16_t(color);

	if (y != zx_ula.bkgnd_last_y)
	{
		fill_row(bitmap, zx_ula.bkgnd_last_y, zx_ula.bkgnd_last_x, visible->max_x, pen);
		// the rows between, wrapping at the visible area's end: at most all
		// of them (a beam below a loaded visible area never meets a row)
		for (int row = zx_ula.bkgnd_last_y + 1, n = 0; n <= visible->max_y; row++, n++)
		{
			if (row > visible->max_y)
				row = 0;
			if (row == y)
				break;
			fill_row(bitmap, row, 0, visible->max_x, pen);
		}
		fill_row(bitmap, y, 0, x, pen);
	}
	else
		fill_row(bitmap, y, zx_ula.bkgnd_last_x, x, pen);

	zx_ula.bkgnd_last_color = color;
	zx_ula.bkgnd_last_y = y;
	zx_ula.bkgnd_last_x = (x + 1) % bitmap->width;
}
