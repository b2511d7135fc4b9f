// vc4000.cpp - the VC 4000's video interface: each line the background, the
// grid, the four objects through a 256-entry line buffer and the score are
// drawn into a private bitmap, and the collisions of the line gathered.
#include "drux/video/vc4000.h"

#include "emu/cpu/s2650/s2650.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Builds the picture one raster line per call of vc4000_video_line, which steps the shared chip
// state, paints background, grid, objects and score in that order into a private bitmap, and
// interrupts the CPU when an object or the picture ends. vc4000_video_update only copies that
// bitmap to the screen. Register writes land in the same state between lines, so a program can
// change an object partway down; reads of CA and CB hand over the gathered flags and clear them.
// vc4000_video_start has to run first, as it sets the object pointers, collision tables and
// bitmap.
vc4000_video_state chip;

constexpr int RETRACE_LINE = 269;
// One above the highest pen, so a test for less than 8 finds drawn pixels and the & 7 in draw_row
// drops the marker.
constexpr uint8_t TRANSPARENT = 8;

const uint32_t COLOURS[8] = { 0x000000, 0x0000af, 0x00af00, 0x00ffff, 0xff0000, 0xff00ff, 0xc8c800, 0xc8c8c8 };

// Segments a-m as bits 0-12, by digit.
enum : uint16_t
{
	SA = 1 << 0, SB = 1 << 1, SC = 1 << 2, SD = 1 << 3, SE = 1 << 4, SF = 1 << 5, SG = 1 << 6,
	SH = 1 << 7, SI = 1 << 8, SJ = 1 << 9, SK = 1 << 10, SL = 1 << 11, SM = 1 << 12
};
constexpr uint16_t DIGITS[10] = {
	0x0fff,                                                  // 0: a-l
	SC | SD | SE | SF | SG,                                  // 1
	SA | SB | SC | SD | SE | SG | SH | SI | SJ | SK | SM,    // 2
	0x01ff | SK | SM,                                        // 3: a-i k m
	SA | SC | SD | SE | SF | SG | SK | SL | SM,              // 4
	SA | SB | SC | SE | SF | SG | SH | SI | SK | SL | SM,    // 5
	SA | SB | SC | 0x1ff0,                                   // 6: a b c e-m
	0x007f,                                                  // 7: a-g
	0x1fff,                                                  // 8: a-m
	0x01ff | SK | SL | SM,                                   // 9: a-i k l m
};
// The segment in each 4 x 4 cell of the 12 x 20 digit (0: none).
const uint16_t SEGMENT_AT[5][3] = {
	{ SA, SB, SC }, { SL, 0, SD }, { SK, SM, SE }, { SJ, 0, SF }, { SI, SH, SG },
};

static_assert(DIGITS[0] == (SA | SB | SC | SD | SE | SF | SG | SH | SI | SJ | SK | SL), "digit 0");
static_assert(DIGITS[6] == (SA | SB | SC | SE | SF | SG | SH | SI | SJ | SK | SL | SM), "digit 6");

// Bit 7 is the leftmost pixel and each bit covers o.size pixels. Overlapping objects OR their
// colours: colour 1 on an untouched pixel gives (1 | 8) & 7 = 1, and colour 2 over that gives 3.
void draw_row(vc4000_object &o, uint8_t bits, int h)
{
	for (int k = 0; k < 8; k++)
	{
		if (!(bits & (0x80 >> k)))
			continue;
		const int from = h + k * o.size;
		// positions past the line buffer are off the screen
		const int to = from + o.size > VC4000_LINE_BUFFER ? VC4000_LINE_BUFFER : from + o.size;
		for (int x = from; x < to; x++)
		{
			chip.collision_buffer[x] |= o.mask;
			chip.line_buffer[x] = uint8_t((o.colour | chip.line_buffer[x]) & 7);
		}
	}
}

// A state machine stepped once per line: 0 waits for the first copy, 1 to 10 show its rows 0 to 9,
// 11 loads the gap before a duplicate, 12 counts it down and 13 to 22 show the duplicate's rows.
// After 22 it returns to 11, so duplicates follow one another down the picture.
void object_line(vc4000_object &o)
{
	const uint8_t *d = o.data;
	if (chip.line == 0)
	{
		o.state = 0;
		o.line_repeat = 0;
		o.finished = false;
		// The start line is latched here, so a later write to d[12] moves the object from the next
		// frame on.
		o.delay = d[12];
	}
	o.finished_irq = false;
	if (chip.line > RETRACE_LINE)
		return;
	switch (o.state)
	{
		case 0:
			if (chip.line != o.delay + 2)
				return;
			o.state = 1;
			draw_row(o, d[0], d[10]);
			break;
		case 11:
			// A value n leaves n + 1 empty lines before the duplicate, and 255 leaves none. 252 to
			// 254 hold the object in state 11, where the register is looked at again on the next
			// line.
			o.delay = d[13] == 255 ? 0 : d[13] + 1;
			if (d[13] >= 252 && d[13] <= 254)
				return;
			o.line_repeat = 0;
			o.state = 12;
			[[fallthrough]];
		case 12:
			if (o.delay != 0)
			{
				o.delay--;
				return;
			}
			o.state = 13;
			draw_row(o, d[0], d[11]);
			break;
		default:
			if (o.state <= 10)
				draw_row(o, d[o.state - 1], d[10]);
			else
				draw_row(o, d[o.state - 13], d[11]);
			break;
	}
	// Each row lasts size lines, matching the pixel width in draw_row.
	if (++o.line_repeat < o.size)
		return;
	o.line_repeat = 0;
	o.state++;
	if (o.state == 11)
		o.finished = o.finished_irq = true;
	else if (o.state > 22)
	{
		o.finished = o.finished_irq = true;
		o.state = 11;
	}
}

void grid_line(uint16_t *row)
{
	// The 200 lines split into 20 bar rows, alternately 2 and 18 lines tall, and each width
	// register serves four of them. For y = 45, g is 5: the bars come from 8A and 8B, the widths
	// from A9, and bit 1 decides.
	const int y = chip.line - 20;
	const int g = 2 * (y / 20) + (y % 20 >= 2 ? 1 : 0);
	const uint8_t e = chip.reg[0xa8 + g / 4];
	static const int WIDTHS[4] = { 1, 2, 1, 4 };
	int bit;
	switch (g & 3)
	{
		case 0: bit = 0; break;
		case 1: bit = y % 40 <= 10 ? 1 : 2; break;
		case 2: bit = 3; break;
		default: bit = y % 40 <= 30 ? 4 : 5; break;
	}
	// A set bit stretches the bars to the full 8-pixel pitch, so neighbours join up.
	const int width = (e >> bit) & 1 ? 8 : WIDTHS[e >> 6];
	const uint16_t bars = uint16_t(chip.reg[0x80 + 2 * g] << 8 | chip.reg[0x81 + 2 * g]);
	const uint16_t pen = (chip.reg[0xc6] >> 4) & 7;
	for (int i = 0; i < 16; i++)
	{
		if (!(bars & (0x8000 >> i)))
			continue;
		for (int x = 30 + 8 * i; x < 30 + 8 * i + width; x++)
		{
			row[x] = pen;
			chip.collision_buffer[x] |= 0x10;
		}
	}
}

// Runs after the objects, so the digits cover them, and leaves the collision buffer alone.
void score_line(uint16_t *row, int width)
{
	const int top = (chip.reg[0xc3] & 1) ? 200 : 20;
	const int ly = chip.line - top;
	if (ly < 0 || ly >= 20)
		return;
	const bool wide = chip.reg[0xc3] & 2;
	// With bit 1 of C3 set the digits stand evenly 16 pixels apart; clear, 32 pixels separate the
	// second from the third.
	const int xs[4] = { 60, 76, wide ? 92 : 108, wide ? 108 : 124 };
	const uint8_t values[4] = { uint8_t(chip.reg[0xc8] >> 4), uint8_t(chip.reg[0xc8] & 15),
		                        uint8_t(chip.reg[0xc9] >> 4), uint8_t(chip.reg[0xc9] & 15) };
	// The complement of the grid's pen: grid pen 2 gives digits in pen 5.
	const uint16_t pen = uint16_t(~(chip.reg[0xc6] >> 4) & 7);
	for (int d = 0; d < 4; d++)
	{
		if (values[d] > 9)
			continue;
		for (int c = 0; c < 3; c++)
			if (DIGITS[values[d]] & SEGMENT_AT[ly / 4][c])
				for (int x = xs[d] + 4 * c; x < xs[d] + 4 * c + 4 && x < width; x++)
					row[x] = pen;
	}
}

// Without CONFIG bit 0 the stick jumps between 20, 105 and 225. With it, each read moves the
// stored position by 5 within 20 to 225, so the speed follows how often the program reads; a
// released stick drifts back to 105 horizontally but stays put vertically.
uint8_t paddle(running_machine *machine, int player)
{
	const bool vertical = device_get_info_int(chip.cpu, CPUINFO_REGISTER + S2650_FO) != 0;
	const uint32_t joys = input_port_read(machine, "JOYS") >> (4 * player);
	uint8_t &x = player == 0 ? chip.joy1_x : chip.joy2_x;
	uint8_t &y = player == 0 ? chip.joy1_y : chip.joy2_y;
	// bits: 1 left, 2 right, 4 down, 8 up
	const int low = (joys & (vertical ? 8 : 1)) ? 1 : 0, high = (joys & (vertical ? 4 : 2)) ? 1 : 0;
	uint8_t &pos = vertical ? y : x;
	if (!(input_port_read(machine, "CONFIG") & 1))
		pos = low ? 20 : high ? 225 : 105;
	else if (high)
		pos = uint8_t(pos + 5 > 225 ? 225 : pos + 5);
	else if (low)
		pos = uint8_t(pos - 5 < 20 ? 20 : pos - 5);
	else if (!vertical)
		pos = pos > 110 ? uint8_t(pos - 5) : pos >= 100 ? 105 : uint8_t(pos + 5);
	return pos;
}

} // namespace

vc4000_video_state &vc4000_video(running_machine *) { return chip; }

void vc4000_palette_init(running_machine *machine, const uint8_t *)
{
	for (int i = 0; i < 8; i++)
		palette_set_entry_color(machine->palette, i, 0xff000000u | COLOURS[i]);
}

void vc4000_video_start(running_machine *machine)
{
	std::memset(&chip, 0, sizeof(chip));
	// Indexed by a collision buffer byte: bits 0-3 are the objects, bit 4 the grid. For 0x13,
	// objects 0 and 1 over a bar, the object table gives 0x20 and the background table 0xC0.
	for (int m = 0; m < 32; m++)
	{
		uint8_t o = 0, b = 0;
		if ((m & 3) == 3) o |= 0x20;
		if ((m & 5) == 5) o |= 0x10;
		if ((m & 9) == 9) o |= 0x08;
		if ((m & 6) == 6) o |= 0x04;
		if ((m & 10) == 10) o |= 0x02;
		if ((m & 12) == 12) o |= 0x01;
		if (m & 0x10)
		{
			if (m & 1) b |= 0x80;
			if (m & 2) b |= 0x40;
			if (m & 4) b |= 0x20;
			if (m & 8) b |= 0x10;
		}
		chip.object_table[m] = o;
		chip.background_table[m] = b;
	}
	static const uint8_t BLOCKS[4] = { 0x00, 0x10, 0x20, 0x40 };
	for (int i = 0; i < 4; i++)
	{
		chip.objects[i].data = &chip.reg[BLOCKS[i]];
		chip.objects[i].mask = uint8_t(1 << i);
		// The cleared size of 0 would draw nothing until the program wrote C0.
		chip.objects[i].size = 1;
	}
	chip.joy1_x = chip.joy1_y = chip.joy2_x = chip.joy2_y = 105;
	chip.cpu = machine->firstcpu;
	chip.tone = machine_find_device(machine, "custom");
	running_device *screen = machine->primary_screen;
	chip.bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, video_screen_get_width(screen),
	                                            video_screen_get_height(screen), BITMAP_FORMAT_INDEXED16);
	bitmap_fill_rect(chip.bitmap, nullptr, 0);
}

void vc4000_video_line(running_device *cpu)
{
	std::memset(chip.collision_buffer, 0, sizeof(chip.collision_buffer));
	chip.line++;
	// Nonzero while the interrupt line is held. It is set to 1 when raised and cleared ten lines
	// later; an object finishing in between raises no second interrupt, though its finished flag
	// is still kept.
	if (chip.irq_pause != 0)
		chip.irq_pause++;
	if (chip.line > VC4000_LINES - 1)
		chip.line = 0;
	if (chip.line == 0)
	{
		chip.object_collision = chip.background_collision = 0;
		chip.reg[0xcb] = 0;
	}
	if (chip.irq_pause > 10)
	{
		cpu_queue_input_line(cpu, S2650_INT_LINE, CLEAR_LINE);
		chip.irq_pause = 0;
	}
	if (chip.line <= RETRACE_LINE && chip.line < chip.bitmap->height)
	{
		const int width = chip.bitmap->width;
		uint16_t *row = bitmap_addr16(chip.bitmap, chip.line, 0);
		const uint16_t background = chip.reg[0xc6] & 7;
		for (int x = 0; x < width; x++)
			row[x] = background;
		if (chip.line >= 20 && chip.line <= 219 && (chip.reg[0xc6] & 8))
			grid_line(row);
		const rectangle *visible = video_screen_get_visible_area(cpu->machine->primary_screen);
		const int min_x = visible->min_x, max_x = visible->max_x < VC4000_LINE_BUFFER ? visible->max_x : VC4000_LINE_BUFFER;
		for (int x = min_x; x < max_x; x++)
			chip.line_buffer[x] = TRANSPARENT;
		for (vc4000_object &o : chip.objects)
			object_line(o);
		for (int x = min_x; x < max_x; x++)
		{
			chip.background_collision |= chip.background_table[chip.collision_buffer[x]];
			chip.object_collision |= chip.object_table[chip.collision_buffer[x]];
			if (chip.line_buffer[x] < TRANSPARENT && x < width)
				row[x] = chip.line_buffer[x];
		}
		score_line(row, width);
		if (chip.line == RETRACE_LINE)
			chip.reg[0xcb] |= 0x40;
	}
	else
		for (vc4000_object &o : chip.objects)
			o.finished_irq = false;
	bool finished = false;
	for (const vc4000_object &o : chip.objects)
		finished = finished || o.finished_irq;
	if (chip.irq_pause == 0 && (chip.line == RETRACE_LINE || finished))
	{
		cpu_queue_input_line_vector(cpu, S2650_INT_LINE, ASSERT_LINE, 3);
		chip.irq_pause = 1;
	}
}

uint32_t vc4000_video_update(running_device *, bitmap_t *bitmap, const rectangle *cliprect)
{
	bitmap_copy_flip_scroll(bitmap, chip.bitmap, 0, 0, 0, 0, cliprect);
	return 0;
}

uint8_t vc4000_video_r(address_space *space, offs_t offset)
{
	offset &= 0xff;
	// D0-FF fold onto C0-CF: E5 reads C5.
	if (offset >= 0xd0)
		offset &= 0xcf;
	switch (offset)
	{
		case 0xca:
		{
			uint8_t v = chip.background_collision;
			chip.background_collision = 0;
			for (int i = 0; i < 4; i++)
				if (chip.objects[i].finished)
				{
					// Object 0 reports in bit 3, object 3 in bit 0, below the four grid collision
					// bits.
					v |= uint8_t(8 >> i);
					chip.objects[i].finished = false;
				}
			return v;
		}
		case 0xcb:
		{
			const uint8_t v = uint8_t((chip.reg[0xcb] & 0xc0) | chip.object_collision);
			chip.reg[0xcb] &= uint8_t(~0x40);
			chip.object_collision = 0;
			return v;
		}
		case 0xcc: return paddle(space->machine, 0);
		case 0xcd: return paddle(space->machine, 1);
		default: return chip.reg[offset];
	}
}

void vc4000_video_w(address_space *, offs_t offset, uint8_t data)
{
	offset &= 0xff;
	if (offset >= 0xd0)
		offset &= 0xcf;
	switch (offset)
	{
		case 0xc0:
			// Two bits an object, lowest first: E4 gives sizes 1, 2, 4 and 8.
			for (int i = 0; i < 4; i++)
				chip.objects[i].size = 1 << ((data >> (2 * i)) & 3);
			break;
		case 0xc1:
		case 0xc2:
		{
			vc4000_object *pair = &chip.objects[offset == 0xc1 ? 0 : 2];
			// Bits 3-5 colour the first of the pair and bits 0-2 the second, inverted: 08 gives
			// colours 6 and 7.
			pair[0].colour = (~data >> 3) & 7;
			pair[1].colour = ~data & 7;
			break;
		}
		case 0xc7:
			chip.reg[offset] = data;
			if (chip.tone != nullptr)
				vc4000_sound_w(chip.tone, 0, data);
			break;
		case 0xca:
			chip.reg[offset] = data;
			chip.background_collision = data;
			break;
		case 0xcb:
			chip.reg[offset] = data;
			chip.object_collision = data;
			break;
		default: chip.reg[offset] = data; break;
	}
}

uint8_t vc4000_vsync_r(address_space *, offs_t) { return chip.line > 268 ? 0x80 : 0x00; }
