// i8244.cpp - the P8244/P8245 video and sound chip.
#include "emu/video/i8244.h"

#include "emu/cpuexec.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/respool.h"
#include "emu/streams.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/glyph5x7.h"
#include "lib/util/palette.h"

#include <cstring>

const uint32_t i8244_colours[I8244_PENS] = {
	0x000000, 0x0000ff, 0x008000, 0xff9b60, 0xcc0000, 0xa980ff, 0x82fddb, 0xffffff,
	0x808080, 0x50aeff, 0x00ff00, 0x82fbdb, 0xec0260, 0xa980ff, 0xff9b60, 0xffffff,
	0x717171, 0xff8080, 0x00c000, 0xff9b60, 0x50aeff, 0xa980ff, 0x82fbdb, 0xffffff,
};

namespace {

constexpr int START_VPOS = 1;
constexpr int START_VBLANK = 244;
constexpr int PICTURE_X = 6;     // bitmap x of picture column 0
constexpr int PICTURE_WIDTH = 160;

enum : uint8_t
{
	CONTROL_STROBE = 0x02, CONTROL_GRID = 0x08, CONTROL_OBJECTS = 0x20, CONTROL_WIDE = 0x80,
	STATUS_HBLANK = 0x01, STATUS_VBLANK = 0x08,
	COLLIDE_VGRID = 0x10, COLLIDE_HGRID = 0x20, COLLIDE_CHAR = 0x80
};

// i8244_start clears this with memset, so its members must stay plain data.
struct i8244_state
{
	uint8_t         reg[256];
	uint8_t         collision;
	uint8_t         status;
	// 1 from the VBLANK interrupt until A1h is read; no second assertion is queued meanwhile.
	uint8_t         irq_state;
	uint8_t         x_latch, y_latch;
	int             lum;
	// Bits of the objects already plotted at each column of the line being drawn.
	uint8_t         line_collide[PICTURE_WIDTH];
	uint16_t        noise;
	int             shift_count;
	const uint8_t * charset;
	bitmap_t *      bitmap;
	sound_stream *  stream;
	running_device *cpu;
	running_device *screen;
	int             next_line;    // the next line to draw
	emu_timer *     frame_timer, *vblank_timer;
};

i8244_state *get_safe_token(running_device *device) { return static_cast<i8244_state *>(device->token); }

// Glyphs 0-9 the digits, 10 ':', 11 '$', 12 blank, 13-38 the letters, then
// symbols, 47 a solid block.
const char CHARSET_ORDER[] = "0123456789:$ ABCDEFGHIJKLMNOPQRSTUVWXYZ.-+*/=?!\x7f,;()<>#%&@'\"_[]|";
static_assert(sizeof(CHARSET_ORDER) - 1 == 64, "64 glyphs");

struct charset_table
{
	uint8_t rows[512];
	charset_table()
	{
		for (int g = 0; g < 64; g++)
		{
			const uint8_t *shape = glyph5x7(static_cast<unsigned char>(CHARSET_ORDER[g]));
			for (int r = 0; r < 7; r++)
				rows[g * 8 + r] = uint8_t(shape[r] << 2);
			rows[g * 8 + 7] = 0;
		}
		// The loop's glyphs 0 and 1 are replaced by these, and 47 by seven full rows.
		static const uint8_t zero[8] = { 0x7c, 0xc6, 0xc6, 0xc6, 0xc6, 0xc6, 0x7c, 0x00 };
		static const uint8_t one[8] = { 0x18, 0x38, 0x18, 0x18, 0x18, 0x18, 0x3c, 0x00 };
		std::memcpy(rows, zero, 8);
		std::memcpy(rows + 8, one, 8);
		std::memset(rows + 47 * 8, 0xff, 7);
		rows[47 * 8 + 7] = 0;
	}
};

uint8_t latch_x(running_device *screen)
{
	const int h = video_screen_get_hpos(screen);
	// Positions 0-5 give 222-227, which follow on from 221 at position 227 of a 228-position line,
	// and position 6 gives 0.
	return uint8_t(h < PICTURE_X ? h - 34 : h - PICTURE_X);
}

void latch_beam(i8244_state *chip)
{
	chip->y_latch = uint8_t(video_screen_get_vpos(chip->screen) - START_VPOS);
	chip->x_latch = latch_x(chip->screen);
}

// One object pixel with collision bit b at picture column c.
inline void plot(i8244_state *chip, uint16_t *row, int c, uint8_t b, uint16_t pen)
{
	const uint8_t select = chip->reg[0xa2];
	const uint8_t s = chip->line_collide[c];
	// A collision reports the partner of a selected object, in whichever order the two were
	// plotted. With A2h = 01h, sprite 1 over sprite 0 sets 02h; with A2h = 02h the same overlap
	// sets 01h.
	if (s & select)
		chip->collision |= b;
	if ((b & select) && s)
		chip->collision |= s;
	chip->line_collide[c] = s | b;
	row[c] = pen;
}

// A character of the set at picture x with its pointer and attributes, on
// relative line y of an object starting at y0.
void draw_character(i8244_state *chip, uint16_t *row, const uint8_t *charset, int y, int y0, int x, uint8_t low,
                    uint8_t attr)
{
	const int pointer = low | (attr & 1) << 8;
	// A character ends at the next multiple of 8 in the set, so its height depends on y0 and the
	// pointer. With y0 = 20, pointer 6 starts at row 16 and is 16 lines high; pointer 9 starts at
	// row 19 and is 10.
	if (y < y0 || y >= y0 + 2 * (8 - (((y0 >> 1) + pointer) & 7)))
		return;
	const uint8_t bits = charset[(pointer + (y0 >> 1) + ((y - y0) >> 1)) & 0x1ff];
	const uint16_t pen = uint16_t(((attr >> 1) & 7) + 16);
	for (int k = 0; k < 8; k++)
		if ((bits & (0x80 >> k)) && x + k < PICTURE_WIDTH)
			plot(chip, row, x + k, COLLIDE_CHAR, pen);
}

void draw_line(i8244_state *chip, int v)
{
	const uint8_t *reg = chip->reg;
	const int y = v - START_VPOS;
	uint16_t *row = bitmap_addr16(chip->bitmap, v, PICTURE_X);
	// lum 0 picks pens 8-15 and lum 1 pens 0-7: with A3h = 10h they are 10 and 2.
	const uint16_t background = uint16_t(((chip->lum << 3) ^ 8) | ((reg[0xa3] >> 3) & 7));
	for (int c = 0; c < PICTURE_WIDTH; c++)
		row[c] = background;
	std::memset(chip->line_collide, 0, sizeof(chip->line_collide));

	if (reg[0xa0] & CONTROL_GRID)
	{
		const uint16_t pen = uint16_t(((reg[0xa3] >> 3) & 8) | ((chip->lum << 3) ^ 8) | (reg[0xa3] & 7));
		for (int k = 0; k < 9; k++)
		{
			// Bars are three lines thick, at y 24-26, 48-50 and so on to 216-218.
			if (y < 24 * (k + 1) || y > 24 * (k + 1) + 2)
				continue;
			for (int i = 0; i < 9; i++)
			{
				const bool bar = k < 8 ? (reg[0xc0 + i] >> k) & 1 : reg[0xd0 + i] & 1;
				if (!bar)
					continue;
				// Bars are 18 columns wide in steps of 16, so neighbours overlap by two, at the
				// columns of the narrow vertical bar between them.
				for (int c = 8 + 16 * i; c <= 25 + 16 * i; c++)
				{
					// Nothing else is on the line yet, so no collision test is needed and plot is
					// skipped.
					chip->line_collide[c] |= COLLIDE_HGRID;
					row[c] = pen;
				}
			}
		}
		const int band = y / 24 - 1;
		if (band >= 0 && band < 8)
		{
			const int width = (reg[0xa0] & CONTROL_WIDE) ? 16 : 2;
			for (int j = 0; j < 10; j++)
				if ((reg[0xe0 + j] >> band) & 1)
					for (int c = 8 + 16 * j; c < 8 + 16 * j + width && c < PICTURE_WIDTH; c++)
						plot(chip, row, c, COLLIDE_VGRID, pen);
		}
	}

	if (reg[0xa0] & CONTROL_OBJECTS)
	{
		const uint8_t *charset = chip->charset;
		for (int n = 0; n < 12; n++)
		{
			const uint8_t *o = reg + 0x10 + 4 * n;
			// A line above the character wraps to a huge unsigned value, so one compare covers
			// both ends.
			if (unsigned(y - o[0]) < 16u)   // no character is taller
				draw_character(chip, row, charset, y, o[0], o[1], o[2], o[3]);
		}
		for (int q = 0; q < 4; q++)
		{
			const uint8_t *o = reg + 0x40 + 16 * q;
			// One y and x, from the group's first entry, place all four characters; the later ones
			// sit 16 columns apart and bring only pointer and attributes.
			const int y0 = o[0];
			if (y < y0 || y >= y0 + 16)
				continue;
			for (int c = 0; c < 4; c++)
				draw_character(chip, row, charset, y, y0, o[1] + 16 * c, o[4 * c + 2], o[4 * c + 3]);
		}
		// Sprites are plotted last and in order, so sprite 3 covers the others and all cover
		// characters and grid.
		for (int n = 0; n < 4; n++)
		{
			const uint8_t *o = reg + 4 * n;
			const int y0 = o[0], x = o[1];
			const uint16_t pen = uint16_t(((o[2] >> 3) & 7) + 16);
			const uint8_t bit = uint8_t(1 << n);
			if (o[2] & 0x04)
			{
				if (y < y0 || y >= y0 + 32)
					continue;
				// Here bit 0 is the leftmost pixel, the reverse of the characters. In this large
				// size a row lasts four lines and a pixel two columns.
				const uint8_t bits = reg[0x80 + 8 * n + ((y - y0) >> 2)];
				for (int k = 0; k < 8; k++)
					if ((bits >> k) & 1)
						for (int d = 0; d < 2; d++)
							if (x + 2 * k + d < PICTURE_WIDTH)
								plot(chip, row, x + 2 * k + d, bit, pen);
			}
			else
			{
				if (y < y0 || y >= y0 + 16)
					continue;
				const uint8_t bits = reg[0x80 + 8 * n + ((y - y0) >> 1)];
				for (int k = 0; k < 8; k++)
					if (((bits >> k) & 1) && x + k < PICTURE_WIDTH)
						plot(chip, row, x + k, bit, pen);
			}
		}
	}
}

// The lines are drawn lazily: before anything that could change a line
// (a register write, the luminance) or that reads the drawing (collisions,
// the screen update), every line whose moment (position 6) has passed is
// drawn, so each line shows the registers of its moment.
void catch_up(i8244_state *chip)
{
	// The picture is finished, or the first frame has not started.
	if (chip->next_line >= START_VBLANK)
		return;
	const int v = video_screen_get_vpos(chip->screen);
	int last = video_screen_get_hpos(chip->screen) >= PICTURE_X ? v : v - 1;
	if (last >= START_VBLANK)
		last = START_VBLANK - 1;
	if (last >= chip->bitmap->height)
		last = chip->bitmap->height - 1;
	while (chip->next_line <= last)
		draw_line(chip, chip->next_line++);
}

// Line 1: the picture starts.
void i824x_frame_callback(running_machine *, void *ptr, int32_t)
{
	i8244_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	chip->status &= ~STATUS_VBLANK;
	chip->next_line = START_VPOS;
}

// Line 244: the rest of the picture, then the VBLANK interrupt.
void i824x_vblank_callback(running_machine *, void *ptr, int32_t)
{
	i8244_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	catch_up(chip);
	chip->next_line = START_VBLANK;
	chip->status |= STATUS_VBLANK;
	if (!chip->irq_state)
	{
		chip->irq_state = 1;
		if (chip->cpu != nullptr)
			cpu_queue_input_line(chip->cpu, 0, ASSERT_LINE);
	}
}

void i8244_sound_update(running_device *, void *param, stream_sample_t **, stream_sample_t **outputs, int samples)
{
	i8244_state *chip = static_cast<i8244_state *>(param);
	uint8_t *reg = chip->reg;
	stream_sample_t *buffer = outputs[0];
	const uint8_t control = reg[0xaa];
	if (!(control & 0x80))
	{
		std::memset(buffer, 0, sizeof(*buffer) * size_t(samples));
		return;
	}
	// The 24-bit pattern is sent out from bit 0. It is written back below, so the registers hold
	// it as shifted so far.
	uint32_t r = uint32_t(reg[0xa7]) << 16 | uint32_t(reg[0xa8]) << 8 | reg[0xa9];
	const int period = (control & 0x20) ? 1 : 4;
	const stream_sample_t volume = (control & 0x0f) * 1024;
	for (int i = 0; i < samples; i++)
	{
		uint32_t out = r & 1;
		if (++chip->shift_count >= period)
		{
			chip->shift_count = 0;
			const uint32_t bit0 = r & 1;
			r >>= 1;
			// Without bit 6 zeros come in from the top, so the pattern has run out after 24
			// shifts.
			if (control & 0x40)
				r |= bit0 << 23;
			uint16_t n = chip->noise;
			// Bit 11 XOR bit 0 enters at bit 15. A state of 0 would stay 0, so it is replaced by
			// FFFFh, which also starts the register after the clear.
			n = uint16_t((n >> 1) | ((((n >> 11) ^ n) & 1) << 15));
			chip->noise = n == 0 ? 0xffff : n;
			if (control & 0x10)
				out |= chip->noise & 1;
		}
		buffer[i] = volume * stream_sample_t(out);
	}
	reg[0xa7] = uint8_t(r >> 16);
	reg[0xa8] = uint8_t(r >> 8);
	reg[0xa9] = uint8_t(r);
}

void i8244_start(running_device *device)
{
	i8244_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	const i8244_interface *intf = static_cast<const i8244_interface *>(device->baseconfig->static_config);
	std::memset(static_cast<void *>(chip), 0, sizeof(*chip));
	chip->cpu = intf != nullptr ? machine_find_device(machine, intf->cpu_tag) : nullptr;
	chip->charset = i8244_charset();
	chip->screen = machine_find_device(machine, intf != nullptr ? intf->screen_tag : "screen");
	if (chip->screen == nullptr)
		throw_fatalerror("%s: no screen", dynstr_text(&device->tag));
	chip->bitmap = resource_pool_alloc<bitmap_t>(machine, __FILE__, __LINE__, video_screen_get_width(chip->screen),
	                                             video_screen_get_height(chip->screen), BITMAP_FORMAT_INDEXED16);
	bitmap_fill_rect(chip->bitmap, nullptr, 0);
	chip->stream = stream_create(device, 0, 1, int(device->clock / 912), chip, i8244_sound_update);
	chip->next_line = START_VBLANK;
	chip->frame_timer = timer_alloc(machine, i824x_frame_callback, device, __FILE__, __LINE__, "i824x_frame_callback");
	chip->vblank_timer = timer_alloc(machine, i824x_vblank_callback, device, __FILE__, __LINE__,
	                                 "i824x_vblank_callback");
	const attotime frame = video_screen_get_frame_period(chip->screen);
	timer_arm(chip->frame_timer, video_screen_get_time_until_pos(chip->screen, START_VPOS, PICTURE_X), 0, frame);
	timer_arm(chip->vblank_timer, video_screen_get_time_until_pos(chip->screen, START_VBLANK, PICTURE_X), 0, frame);
}

} // anonymous namespace

const uint8_t *i8244_charset()
{
	static const charset_table table;
	return table.rows;
}

uint8_t o2_video_r(running_device *device, uint32_t offset)
{
	i8244_state *chip = get_safe_token(device);
	offset &= 0xff;
	switch (offset)
	{
		case 0xa1:
		{
			// The read acknowledges the interrupt. VBLANK is cleared only after it is copied into
			// the result, so one read sees it.
			chip->irq_state = 0;
			if (chip->cpu != nullptr)
				cpu_queue_input_line(chip->cpu, 0, CLEAR_LINE);
			// The horizontal-blank bit: set from position 184 of lines 0-242
			// until the next line's drawing at 6, which this covers.
			const int h = video_screen_get_hpos(chip->screen);
			uint8_t data = chip->status;
			if (h < PICTURE_X || h >= 167)
				data |= STATUS_HBLANK;
			chip->status &= ~STATUS_VBLANK;
			return data;
		}
		case 0xa2:
		{
			// Lines still waiting may add collisions, which belong to this read and not the next.
			catch_up(chip);
			const uint8_t data = chip->collision;
			chip->collision = 0;
			return data;
		}
		// While the strobe bit is set the latches follow the beam; once it falls they keep the
		// position latch_beam stored.
		case 0xa4:
			if (chip->reg[0xa0] & CONTROL_STROBE)
				chip->y_latch = uint8_t(video_screen_get_vpos(chip->screen) - START_VPOS);
			return chip->y_latch;
		case 0xa5:
			if (chip->reg[0xa0] & CONTROL_STROBE)
				chip->x_latch = latch_x(chip->screen);
			return chip->x_latch;
		default:
			return chip->reg[offset];
	}
}

void o2_video_w(running_device *device, uint32_t offset, uint8_t data)
{
	i8244_state *chip = get_safe_token(device);
	offset &= 0xff;
	// Sound up to now must be made with the old registers, as the drawing must be for the rest.
	if (offset >= 0xa7 && offset <= 0xaa)
		stream_update(chip->stream);
	else
		catch_up(chip);
	// This compares with the old value, so it must come before the store.
	if (offset == 0xa0 && (chip->reg[0xa0] & CONTROL_STROBE) && !(data & CONTROL_STROBE))
		latch_beam(chip);
	chip->reg[offset] = data;
}

int o2_video_t1_r(running_device *device)
{
	i8244_state *chip = get_safe_token(device);
	const int v = video_screen_get_vpos(chip->screen);
	const int h = video_screen_get_hpos(chip->screen);
	return (v > START_VPOS && v < START_VBLANK && h >= PICTURE_X && h < PICTURE_X + PICTURE_WIDTH) ? 1 : 0;
}

void odyssey2_set_lum(running_device *device, int bit)
{
	i8244_state *chip = get_safe_token(device);
	if (chip->lum != (bit & 1))
	{
		catch_up(chip);
		chip->lum = bit & 1;
	}
}

uint8_t i8244_collision(running_device *device)
{
	i8244_state *chip = get_safe_token(device);
	// Unlike a read of A2h, this leaves the collision bits set.
	catch_up(chip);
	return chip->collision;
}

void odyssey2_video_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	i8244_state *chip = get_safe_token(device);
	catch_up(chip);
	bitmap_copy_flip_scroll(bitmap, chip->bitmap, 0, 0, 0, 0, cliprect);
}

void odyssey2_palette_init(running_machine *machine)
{
	for (int i = 0; i < I8244_PENS; i++)
		palette_set_entry_color(machine->palette, uint32_t(i), 0xff000000u | i8244_colours[i]);
}

void i8244_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The token must be as large as the state that get_safe_token casts it to.
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(i8244_state); break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(i8244_start); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "P8244/P8245"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "Intel"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/video/i8244.cpp"); break;
	}
}
