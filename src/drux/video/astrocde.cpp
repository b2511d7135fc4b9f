// astrocde.cpp - the Astrocade data chip, function generator and picture.
#include "drux/video/astrocde.h"

#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/devintrf.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/sound/astrocde.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cmath>
#include <cstring>

// Keeps one chip state that register writes change and from which the interrupts and the picture
// are worked out. CPU writes to video RAM pass through the function generator, which can expand,
// shift or rotate, mirror and merge a byte before storing it. A timer fires at the start of a
// line, draws the lines above with the registers as they stand, then raises any interrupt, so a
// register changed in mid-frame affects only lines not yet drawn. astrocade_video_start allocates
// both timers, so it must run before an interrupt is raised.
uint8_t astrocade_video_config;
astrocade_data_chip astrocade_chip;

namespace {

// Features this system never enables; saved all the same.
uint8_t astrocade_sparkle[4];
uint16_t pattern_source, pattern_dest;
uint8_t pattern_mode, pattern_skip, pattern_width, pattern_height;

emu_timer *scanline_timer;
emu_timer *interrupt_off_timer;   // one pending clear: a later interrupt moves it

constexpr int SCREEN_WIDTH = 455;
constexpr int ROW_PIXELS = 456;   // what a row's groups make; the last is dropped

running_device *maincpu(running_machine *machine) { return machine->firstcpu; }

void interrupt_off(running_machine *machine, void *, int32_t)
{
	cpu_queue_input_line(maincpu(machine), 0, CLEAR_LINE);
}

// An interrupt held until the end of the next vertical blank, or asserted
// for one CPU cycle.
void raise_interrupt(running_machine *machine, bool one_cycle, uint8_t vector)
{
	running_device *cpu = maincpu(machine);
	cpu_queue_input_line_vector(cpu, 0, one_cycle ? ASSERT_LINE : HOLD_LINE, vector);
	attotime off = video_screen_get_time_until_vblank_end(machine->primary_screen);
	if (one_cycle)
	{
		// one cycle of the CPU's own time: it may have run past the line's start
		off = cpu_cycles_to_attotime(cpu, 1);
		// The clear is timed from the machine's time, so the CPU's lead is added: with the CPU 3
		// cycles ahead, the line drops after 4 cycles. One cycle alone would end in time the CPU
		// has already run, and it could miss the interrupt.
		const attotime now = timer_current_time(machine), cpu_time = cpu_local_time(cpu);
		if (attotime_compare(cpu_time, now) > 0)
			off = attotime_add(off, attotime_subtract(cpu_time, now));
	}
	timer_arm_once(interrupt_off_timer, off, 0);
}

inline int chip_line(int y)
{
	const int e = y - ASTROCADE_VBLANK_LINES;
	return e < 0 ? e + ASTROCADE_LINES : e;
}

void scanline_callback(running_machine *machine, void *, int32_t param)
{
	astrocade_data_chip &c = astrocade_chip;
	running_device *screen = machine->primary_screen;
	const int y = param;
	const int line = chip_line(y);
	// Drawing comes before the interrupt, whose handler may change the registers for the lines
	// that follow.
	if (y > 0)
		video_screen_update_partial(screen, y - 1);
	if (line == c.interrupt_scanline && (c.interrupt_enable & 0x08))
		raise_interrupt(machine, (c.interrupt_enable & 0x04) != 0, c.interrupt_vector);
	else if ((astrocade_video_config & AC_LIGHTPEN_INTS) && (c.interrupt_enable & 0x12))
	{
		raise_interrupt(machine, (c.interrupt_enable & 0x01) != 0, c.interrupt_vector & 0xf0);
		c.vertical_feedback = uint8_t(line);
		c.horizontal_feedback = 8;
	}
	int next = y + 1;
	if (next >= video_screen_get_height(screen))
		next = 0;
	// The timer is one-shot, so the chain of lines continues only because each call arms the next.
	timer_arm_once(scanline_timer, video_screen_get_time_until_pos(screen, next, 0), next);
}

uint8_t read_port(running_machine *machine, const char *const tags[4], int index)
{
	// Each group of registers starts at a multiple of 4, so the raw register number can be passed
	// in: 0x1d picks entry 1.
	return uint8_t(input_port_read_by_tag_or_default(machine, tags[index & 3], 0xff));
}

const char *const handle_tags[4] = { "P1HANDLE", "P2HANDLE", "P3HANDLE", "P4HANDLE" };
const char *const keypad_tags[4] = { "KEYPAD0", "KEYPAD1", "KEYPAD2", "KEYPAD3" };
const char *const knob_tags[4] = { "P1_KNOB", "P2_KNOB", "P3_KNOB", "P4_KNOB" };

} // namespace

/* ----- function generator ----- */

void astrocade_funcgen_w(address_space *space, offs_t offset, uint8_t data)
{
	astrocade_data_chip &c = astrocade_chip;
	uint8_t d = data;
	if (c.funcgen_control & 0x08)
	{
		// One bit of the nibble makes one two-bit pixel, so a byte takes two writes to expand,
		// high nibble first after a control write. With expand colours 0 and 3, writing 0xa5 twice
		// gives 0xcc, then 0x33.
		c.funcgen_expand_count ^= 1;
		const uint8_t nibble = c.funcgen_expand_count ? uint8_t(d >> 4) : uint8_t(d & 0x0f);
		d = 0;
		for (int bit = 3; bit >= 0; bit--)
			d = uint8_t(d | c.funcgen_expand_color[(nibble >> bit) & 1] << (2 * bit));
	}
	// The shifter needs the previous byte after expansion but before shifting; it is recorded in
	// rotate mode too.
	const uint8_t prev = c.funcgen_shift_prev_data;
	c.funcgen_shift_prev_data = d;
	if (c.funcgen_control & 0x04)
	{
		// Rotation works in sets of eight writes: the first four are only stored and leave memory
		// alone, the next four store the turned block and ignore their own data.
		const uint8_t k = c.funcgen_rotate_count++;
		if (!(k & 4))
		{
			c.funcgen_rotate_data[k & 3] = d;
			return;
		}
		// Each output byte takes one pixel column of the stored bytes, the leftmost first, with
		// the last stored byte on the left: a clockwise turn. If only the first byte is set, to
		// 0xc0, the first output is 0x03.
		const int s = 2 * (3 - (k & 3));
		const uint8_t *r = c.funcgen_rotate_data;
		d = uint8_t((((r[3] >> s) & 3) << 6) | (((r[2] >> s) & 3) << 4) | (((r[1] >> s) & 3) << 2) | ((r[0] >> s) & 3));
	}
	else
	{
		// Shifts right by n pixels, filling from the low end of the previous byte: n = 1, previous
		// 0x03 and data 0xe4 give 0xf9. With n = 0 the previous byte is masked away.
		const int n = c.funcgen_control & 3;
		d = uint8_t(((unsigned(prev) << (8 - 2 * n)) | (d >> (2 * n))) & 0xff);
	}
	// Reverses the order of the four pixels, so 0x1b becomes 0xe4.
	if (c.funcgen_control & 0x40)
		d = uint8_t((d << 6) | (d >> 6) | ((d >> 2) & 0x0c) | ((d << 2) & 0x30));
	if (c.funcgen_control & 0x30)
	{
		const uint8_t m = memory_read_byte_8le(space, offset + 0x4000);
		// The low nibble gathers collisions until register 0x08 is read, while the high nibble
		// describes this write alone. The leftmost pixel sets 0x11 when both the old and the new
		// pixel are nonzero.
		uint8_t intercept = c.funcgen_intercept & 0x0f;
		static const uint8_t bits[4] = { 0x11, 0x22, 0x44, 0x88 };
		for (int p = 0; p < 4; p++)
		{
			const int shift = 6 - 2 * p;
			if (((m >> shift) & 3) && ((d >> shift) & 3))
				intercept |= bits[p];
		}
		c.funcgen_intercept = intercept;
		// OR wins when both merge bits are set.
		d = (c.funcgen_control & 0x10) ? uint8_t(m | d) : uint8_t(m ^ d);
	}
	memory_write_byte_8le(space, offset + 0x4000, d);
}

/* ----- registers ----- */

uint8_t astrocade_data_chip_register_r(address_space *space, offs_t offset)
{
	running_machine *machine = space->machine;
	astrocade_data_chip &c = astrocade_chip;
	const uint8_t reg = uint8_t(offset);
	switch (reg)
	{
		case 0x08:
		{
			// Reading clears the gathered collisions, so a second read without new ones returns 0.
			const uint8_t result = c.funcgen_intercept;
			c.funcgen_intercept = 0;
			return result;
		}
		case 0x0e: return c.vertical_feedback;
		case 0x0f: return c.horizontal_feedback;
		case 0x10: case 0x11: case 0x12: case 0x13: return read_port(machine, handle_tags, reg);
		case 0x14: case 0x15: case 0x16: case 0x17: return read_port(machine, keypad_tags, reg);
		case 0x1c: case 0x1d: case 0x1e: case 0x1f: return read_port(machine, knob_tags, reg);
		default: return 0xff;
	}
}

void astrocade_data_chip_register_w(address_space *space, offs_t offset, uint8_t data)
{
	astrocade_data_chip &c = astrocade_chip;
	const uint8_t reg = uint8_t(offset);
	switch (reg)
	{
		case 0x00: case 0x01: case 0x02: case 0x03: case 0x04: case 0x05: case 0x06: case 0x07:
			c.colors[reg & 7] = data;
			break;
		case 0x08: c.video_mode = data & 1; break;
		case 0x09:
			// Doubled to count in the 80-column units that the picture loop uses in both modes.
			c.colorsplit = uint8_t(2 * (data & 0x3f));
			// Repeats the two-bit background pixel four times: 2 becomes 0xaa.
			c.bgdata = uint8_t((data >> 6) * 0x55);
			break;
		case 0x0a: c.vblank = data; break;
		// The colour number comes from the high address byte, which a Z80 block output fills from
		// its counter B, so one such instruction can load all eight colours.
		case 0x0b: c.colors[(offset >> 8) & 7] = data; break;
		case 0x0c:
			// Restarting the counters makes the next write the first of a new expand pair or
			// rotate set.
			c.funcgen_control = data;
			c.funcgen_expand_count = 0;
			c.funcgen_rotate_count = 0;
			c.funcgen_shift_prev_data = 0;
			break;
		case 0x0d: c.interrupt_vector = data; break;
		case 0x0e: c.interrupt_enable = data; break;
		case 0x0f: c.interrupt_scanline = data; break;
		case 0x10: case 0x11: case 0x12: case 0x13: case 0x14: case 0x15: case 0x16: case 0x17: case 0x18:
			if (astrocade_video_config & AC_SOUND_PRESENT)
				if (running_device *sound = machine_find_device(space->machine, "astrocade1"))
					astrocade_sound_register_w(sound, offset, data);
			break;
		case 0x19:
			c.funcgen_expand_color[0] = data & 3;
			c.funcgen_expand_color[1] = (data >> 2) & 3;
			break;
		default: break;
	}
}

/* ----- palette and picture ----- */

void astrocade_palette_init(running_machine *machine, const uint8_t *)
{
	const double pi = 3.14159265358979323846;
	auto clamp = [](double v) {
		const int i = int(v);   // truncates towards zero
		return i < 0 ? 0 : i > 255 ? 255 : i;
	};
	for (int c = 0; c < 32; c++)
	{
		// Hue 0 has no colour difference and gives the greys.
		const double ry = c == 0 ? 0 : 0.75 * std::sin(2 * pi * c / 32);
		const double by = c == 0 ? 0 : 1.15 * std::cos(2 * pi * c / 32);
		for (int l = 0; l < 16; l++)
		{
			const double y = l / 15.0;
			const int r = clamp((y + ry) * 255);
			// Green is what remains of the luminance once the unclamped red and blue have taken
			// their shares.
			const int g = clamp(((y - 0.299 * (y + ry) - 0.114 * (y + by)) / 0.587) * 255);
			const int b = clamp((y + by) * 255);
			palette_set_entry_color(machine->palette, uint32_t(16 * c + l),
			                        0xff000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b));
		}
	}
}

void astrocade_video_start(running_machine *machine)
{
	scanline_timer = timer_alloc(machine, scanline_callback, nullptr, __FILE__, __LINE__, "scanline_callback");
	timer_state_require_line(scanline_timer, machine->primary_screen, "the astrocade scanline");
	timer_arm_once(scanline_timer, video_screen_get_time_until_pos(machine->primary_screen, 1, 0), 1);
	interrupt_off_timer = timer_alloc(machine, interrupt_off, nullptr, __FILE__, __LINE__, "interrupt_off");

	astrocade_data_chip &c = astrocade_chip;
	auto save = [machine](const char *name, void *field, uint32_t size, uint32_t count) {
		state_register_entry(machine, "globals", nullptr, 0, name, field, size, count, __FILE__, __LINE__);
	};
	save("astrocade_sparkle", astrocade_sparkle, 1, 4);
	save("interrupt_enable", &c.interrupt_enable, 1, 1);
	save("interrupt_vector", &c.interrupt_vector, 1, 1);
	save("interrupt_scanline", &c.interrupt_scanline, 1, 1);
	save("vertical_feedback", &c.vertical_feedback, 1, 1);
	save("horizontal_feedback", &c.horizontal_feedback, 1, 1);
	save("colors", c.colors, 1, 8);
	save("colorsplit", &c.colorsplit, 1, 1);
	save("bgdata", &c.bgdata, 1, 1);
	save("vblank", &c.vblank, 1, 1);
	save("video_mode", &c.video_mode, 1, 1);
	save("funcgen_expand_color", c.funcgen_expand_color, 1, 2);
	save("funcgen_control", &c.funcgen_control, 1, 1);
	save("funcgen_expand_count", &c.funcgen_expand_count, 1, 1);
	save("funcgen_rotate_count", &c.funcgen_rotate_count, 1, 1);
	save("funcgen_rotate_data", c.funcgen_rotate_data, 1, 4);
	save("funcgen_shift_prev_data", &c.funcgen_shift_prev_data, 1, 1);
	save("funcgen_intercept", &c.funcgen_intercept, 1, 1);
	save("pattern_source", &pattern_source, 2, 1);
	save("pattern_mode", &pattern_mode, 1, 1);
	save("pattern_dest", &pattern_dest, 2, 1);
	save("pattern_skip", &pattern_skip, 1, 1);
	save("pattern_width", &pattern_width, 1, 1);
	save("pattern_height", &pattern_height, 1, 1);
	// the mode sets the pixels a byte draws: two steps of the row only
	state_require_bool(machine, c.video_mode, "the astrocade's video mode");
}

uint32_t astrocade_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	const astrocade_data_chip &c = astrocade_chip;
	const uint8_t *videoram = static_cast<const uint8_t *>(screen->machine->generic.videoram);
	// Mode 0 gives step 2: 40 bytes a line, with pixels doubled in both directions.
	const int step = 2 - c.video_mode;
	uint16_t pens[8];
	for (int i = 0; i < 8; i++)
		pens[i] = uint16_t(2 * c.colors[i]);
	for (int y = cliprect->min_y; y <= cliprect->max_y; y++)
	{
		const int e = chip_line(y);
		// Video RAM is 4 KB: rows past it read its mirror.
		uint32_t offset = uint32_t((e / step) * (80 / step)) & 0xffff;
		uint16_t row[ROW_PIXELS];
		uint16_t *out = row;
		const bool shown = e < c.vblank;
		// Four border columns come first, so video data begins at pixel 16; either step fills
		// exactly 456 pixels.
		for (int g = -4; g + 4 <= 113; g += step)
		{
			// Columns left of the split use colours 4 to 7, the left border included even when the
			// split is 0.
			const uint16_t *base = g < c.colorsplit ? pens + 4 : pens;
			uint8_t byte = c.bgdata;
			if (g >= 0 && g <= 79 && shown)
				byte = videoram[offset++ & 0x0fff];
			for (int shift = 6; shift >= 0; shift -= 2)
			{
				const uint16_t pen = base[(byte >> shift) & 3];
				*out++ = pen;
				if (step == 2)
					*out++ = pen;
			}
		}
		std::memcpy(bitmap_addr16(bitmap, y, 0), row, SCREEN_WIDTH * sizeof(uint16_t));
	}
	return 0;
}
