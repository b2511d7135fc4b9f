// m6847.cpp - the MC6847 video display generator.
//
// Every (mode, byte) pair that a text or semigraphics cell can show has its
// two colours and its twelve glyph rows built at start, so that a cell costs
// two table lookups at update; a screen frame is left as it was when no line
// was captured since the last one drawn.
#include "drux/video/m6847.h"

#include "emu/cpuexec.h"
#include "emu/debug/debugcon.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/glyph5x7.h"

#include <algorithm>
#include <cstring>

namespace {

// Timers capture the picture line by line, and the screen update draws it later from what was
// captured. Each field start restarts the line timer; each line start samples the mode pins and,
// on active rows, fetches 32 bytes with a mode for each. Captures that differ from the stored ones
// set a dirty flag, which the update consumes when it decides whether a frame is drawn. Text cells
// then go through tables built at start, graphics rows are expanded directly, and the highest
// graphics mode may get artifact colours on top.
constexpr int TOP_BORDER = 25, ACTIVE_LINES = 192, BOTTOM_BORDER = 26;
constexpr int CAPTURED_LINES = TOP_BORDER + ACTIVE_LINES + BOTTOM_BORDER;
constexpr int LINE_WIDTH = 320, SIDE_BORDER = 32, PICTURE_WIDTH = 256;
// 64 character, 32 lower-case, 64 six-block and 16 four-block glyphs; the bases 64, 96 and 160
// used below follow from this order.
constexpr int GLYPHS = 176, GLYPH_ROWS = 12;
constexpr int MODES = 128;

// Line counts in half lines, so that every product below is an integer.
struct variant_info
{
	// half_lines is the length of a field, half_lines_before the wait from field start to the
	// first captured line, and fs_half_line the time at which FS returns to 1. With 525 half lines
	// a field is 262.5 lines.
	int  font;
	bool t1_features, row_offset;
	int  rate, half_lines, half_lines_before, fs_half_line;
};
constexpr variant_info VARIANTS[8] = {
	{ 1, false, false, 60, 524, 26, 460 }, { 2, false, false, 50, 524, 26, 460 },
	{ 1, false, false, 60, 525, 27, 460 }, { 2, false, false, 50, 525, 27, 460 },
	{ 3, true, false, 60, 525, 27, 460 },  { 4, true, false, 50, 525, 27, 460 },
	{ 3, true, true, 60, 525, 27, 519 },   { 4, true, true, 50, 525, 27, 519 },
};
constexpr int HALF_CLOCKS_PER_LINE = 455;   // 227.5 clocks

// 0xRRGGBB
constexpr uint32_t BUILTIN_PALETTE[16] = {
	0x00ff00, 0xffff00, 0x0000ff, 0xff0000, 0xffffff, 0x00ffff, 0xff00ff, 0xff8000,
	0x000000, 0x00ff00, 0x000000, 0xffffff, 0x004000, 0x00ff00, 0x401000, 0xffc418,
};

// Artifact blend factors (red, green, blue) of colours 1-14.
constexpr double BLEND_FACTORS[14][3] = {
	{ 0.157, 0, 0.157 }, { 0, 0.157, 0 },         { 1, 0.824, 1 },       { 0.824, 1, 0.824 },
	{ 0.706, 0.236, 0.118 }, { 0, 0.197, 0.471 }, { 1, 0.550, 0.393 },   { 0.275, 0.785, 1 },
	{ 0, 0.5, 1 },       { 1, 0.5, 0 },           { 1, 0.942, 0.785 },   { 0.393, 0.942, 1 },
	{ 0.236, 0, 0 },     { 0, 0, 0.236 },
};

// The artifact colour numbers of the two pixels of a pair, by the pattern of
// the six pixels around it (bit 5 the leftmost) that show the border colour.
// clang-format off
constexpr uint8_t ARTIFACT_PAIRS[64][2] = {
	/* 0x00 */ {0,0}, {0,0}, {0,6}, {0,2}, {5,7}, {5,7}, {1,3}, {1,11}, {8,6}, {8,14}, {8,9}, {8,9}, {4,4}, {4,15}, {12,12}, {12,15},
	/* 0x10 */ {5,13}, {5,13}, {13,0}, {13,2}, {10,10}, {10,10}, {10,15}, {10,11}, {3,1}, {3,1}, {15,9}, {15,9}, {11,11}, {11,11}, {15,15}, {15,15},
	/* 0x20 */ {14,0}, {14,0}, {14,6}, {14,2}, {0,7}, {0,7}, {1,3}, {1,11}, {9,6}, {9,14}, {9,9}, {9,9}, {15,4}, {15,15}, {12,12}, {12,15},
	/* 0x30 */ {2,13}, {2,13}, {2,0}, {2,2}, {10,10}, {10,10}, {10,15}, {10,11}, {12,1}, {12,1}, {12,9}, {12,9}, {15,11}, {15,11}, {15,15}, {15,15},
};
// clang-format on

struct m6847_device_state
{
	devcb_resolved_read8      data_read;
	// Indexed by the bit numbers of the uncaptured mode byte, which differ from those of the
	// captured form.
	devcb_resolved_read_line  mode_inputs[8];   // feeding mode bits 0-7
	uint8_t                   input_bits[8];    // the bits that have an input, in order
	int32_t                   input_count;
	devcb_resolved_write_line fs_output, hs_output;
	uint8_t                   mode;
	uint8_t                   sync_state;   // bit 0 FS, bit 1 HS
	m6847_frame_start_func    frame_start;
	m6847_scanline_hook_func  scanline_hook;
	m6847_char_rom_func       char_rom_read;
	m6847_line_fetch_func     line_fetch;
	m6847_pins_func           pins;
	emu_timer *               fs_rise_timer, *fs_fall_timer, *hs_rise_timer, *hs_fall_timer;
	attotime                  clock_period, line_period, fs_fall_delay, hs_fall_delay, first_line_delay;
	int                       top_border, active_lines, bottom_border;
	const uint32_t *          palette;
	uint8_t                   t1_features, custom_palette;
	// Set by a changed capture, palette or artifact setting, by dropped lines and by a state load;
	// cleared when an update decides that a frame draws.
	uint8_t                   dirty;
	// Set when frame_start returned 0: the scanline hook then gets this field's lines and nothing
	// is captured.
	uint8_t                   custom_frame;
	uint8_t                   overlong_logged;   // this field's overlong line is reported
	uint8_t                   redraw_field;      // the next field redraws (lines were dropped)
	uint8_t                   artifacting;       // the setting of the last update
	// the screen frame being drawn: all of its updates draw, or none does
	uint64_t                  update_frame;
	int32_t                   next_update_row;   // where a further partial update of it starts
	uint8_t                   frame_known, frame_draws;
	uint8_t                   line_border[CAPTURED_LINES];   // palette index
	uint8_t                   line_mode[CAPTURED_LINES];
	uint8_t                   line_data[ACTIVE_LINES][32];
	// A mode for each byte lets colours and glyph sets change within a line; the choice between
	// text and graphics comes from line_mode instead.
	uint8_t                   line_data_mode[ACTIVE_LINES][32];
	uint32_t                  palette_copy[16];
	// The high nibble of the byte is enough: text colours depend at most on bit 5, six-block
	// colours on bits 6-7 and four-block colours on bits 4-6.
	uint8_t                   colour_pairs[MODES][16][2];   // background, foreground
	uint8_t                   glyph_rows[MODES][256][GLYPH_ROWS];
	running_device *          device;
};

m6847_device_state *get_safe_token(running_device *device)
{
	return static_cast<m6847_device_state *>(device->token);
}

// The captured form of the mode pins: bit 7 A/G, 6 A/S, 5 INT/EXT, 4 INV,
// 3 CSS, 2-0 the graphics mode number.
uint8_t captured_mode(uint8_t m)
{
	// Example: 0xC1 (CSS, A/G and GM2 in pin order) becomes 0x8C.
	return uint8_t(((m & 0x40) << 1) | ((m & 0x20) << 1) | ((m & 0x08) << 2) | (m & 0x10) | ((m & 0x80) >> 4) |
	               ((m & 0x01) << 2) | (m & 0x02) | ((m & 0x04) >> 2));
}

// The table index of a captured mode: bit 0 CSS, 1 INV, 2 INT/EXT, 3 A/S,
// 4 A/G, 5 GM0, 6 GM1.
int mode_index(uint8_t o)
{
	// GM2 is dropped, which leaves seven bits for the 128 table entries; neither glyphs nor cell
	// colours depend on it. Example: 0x8C gives 17.
	return ((o & 3) << 5) | (o >> 3);
}

// Only bits with an input are polled and overwritten; the others keep what the set_mode functions
// stored.
uint8_t sample_mode(m6847_device_state *chip)
{
	for (int i = 0; i < chip->input_count; i++)
	{
		const int bit = chip->input_bits[i];
		chip->mode = uint8_t((chip->mode & ~(1 << bit)) | ((devcb_call_read_line(&chip->mode_inputs[bit]) & 1) << bit));
	}
	return captured_mode(chip->mode);
}

// The glyphs of one font: 64 of the chip's own character set, 32 lower-case
// forms, 64 six-block and 16 four-block mosaics; one spare row after the last.
// Fonts 1 and 2 put the 5 x 7 dots in rows 3-9, columns 2-6; fonts 3 and 4
// in rows 2-8, columns 1-5.
void build_font(int font, uint8_t *glyphs)
{
	std::memset(glyphs, 0, GLYPHS * GLYPH_ROWS + 1);
	const int top = font <= 2 ? 3 : 2, left_shift = font <= 2 ? 1 : 2;
	auto draw = [&](int glyph, int code) {
		const uint8_t *shape = glyph5x7(code);
		for (int r = 0; r < 7; r++)
		{
			// The shape's five dots sit in bits 4-0; shifting by 1 puts them in columns 2-6, by 2
			// in columns 1-5.
			uint8_t row = uint8_t(shape[r] << left_shift);
			// font 2: the middle strokes of E, F and 3
			if (font == 2 && r == 3 && (code == 'E' || code == 'F'))
				row = 0x3c;
			if (font == 2 && r == 3 && code == '3')
				row = 0x0c;
			glyphs[glyph * GLYPH_ROWS + top + r] = row;
		}
	};
	for (int g = 0; g < 64; g++)
		draw(g, g == 0x1e ? GLYPH_UP_ARROW : g == 0x1f ? GLYPH_LEFT_ARROW : g < 0x20 ? 0x40 + g : g);
	for (int g = 1; g < 32; g++)
		draw(64 + g, 0x60 + g);
	draw(64, font == 3 ? '^' : font == 4 ? GLYPH_POUND : '`');
	for (int code = 0; code < 64; code++)
		for (int r = 0; r < GLYPH_ROWS; r++)
		{
			// Each pair of bits colours the left and right halves of four rows. Code 0x21 lights
			// the top left block (bit 5) and the bottom right one (bit 0).
			const int shift = 5 - 2 * (r / 4);   // top, middle, bottom block rows
			glyphs[(96 + code) * GLYPH_ROWS + r] =
				uint8_t((((code >> shift) & 1) ? 0xf0 : 0) | (((code >> (shift - 1)) & 1) ? 0x0f : 0));
		}
	for (int code = 0; code < 16; code++)
		for (int r = 0; r < GLYPH_ROWS; r++)
		{
			// Bits 3-2 are the upper six rows, bits 1-0 the lower six: code 9 lights top left and
			// bottom right.
			const int shift = r < 6 ? 3 : 1;
			glyphs[(160 + code) * GLYPH_ROWS + r] =
				uint8_t((((code >> shift) & 1) ? 0xf0 : 0) | (((code >> (shift - 1)) & 1) ? 0x0f : 0));
		}
}

void build_tables(m6847_device_state *chip, const variant_info &v)
{
	// Scratch space only; the glyphs are copied into the chip's own table below, so the next chip
	// to start can overwrite it.
	static uint8_t font[GLYPHS * GLYPH_ROWS + 1];
	build_font(v.font, font);
	// Starting one row into a text glyph moves it up a line. Its last row then comes from the next
	// glyph's first, which is blank even after glyph 95, as the first mosaic has no blocks lit.
	const int first_row = v.row_offset ? 1 : 0;
	for (int i = 0; i < MODES; i++)
	{
		const bool css = i & 1, inv = i & 2, intext = i & 4, as = i & 8, gm0 = i & 0x20, gm1 = i & 0x40;
		for (int j = 0; j < 256; j++)
		{
			int glyph, background, foreground;
			if (!as)
			{
				// Bits 6 and 7 of the byte play no part in choosing a text glyph.
				glyph = j & 0x3f;
				bool inverted = inv;
				// With GM0 set and INV clear, both halves of the code range reach the lower-case
				// glyphs: byte 0x01 gives glyph 65 inverted, byte 0x21 the same glyph upright.
				// Code 0x20 stays the plain space.
				if (v.t1_features && gm0 && !inv)
				{
					if (glyph < 0x20)
					{
						glyph += 0x40;
						inverted = true;
					}
					else if (glyph > 0x20)
						glyph += 0x20;
				}
				// Applied last, so GM1 flips whatever INV or the lower-case rule decided.
				if (v.t1_features && gm1)
					inverted = !inverted;
				background = css ? 14 : 12;
				foreground = css ? 15 : 13;
				if (inverted)
					std::swap(background, foreground);
			}
			else if (!v.t1_features && intext)
			{
				// Six blocks from bits 0-5, colour from bits 6-7 and CSS: byte 0xC5 with CSS set
				// gives glyph 101 in colour 7.
				glyph = 96 + (j & 0x3f);
				background = 8;
				foreground = (j >> 6) + 4 * css;
			}
			else
			{
				// Four blocks from bits 0-3, colour from bits 4-6: byte 0x9A gives glyph 170 in
				// colour 1. Variants with t1_features come here whatever INT/EXT says.
				glyph = 160 + (j & 0x0f);
				background = 8;
				foreground = (j >> 4) & 7;
			}
			chip->colour_pairs[i][j >> 4][0] = uint8_t(background);
			chip->colour_pairs[i][j >> 4][1] = uint8_t(foreground);
			const int rows_from = glyph * GLYPH_ROWS + (glyph < 96 ? first_row : 0);
			std::memcpy(chip->glyph_rows[i][j], &font[rows_from], GLYPH_ROWS);
		}
	}
}

// The border is colour 0 or 4 in graphics and 8 in text, but with t1_features GM2 turns the text
// border into the text foreground colour.
uint8_t border_index(const m6847_device_state *chip, uint8_t o)
{
	const bool css = o & 0x08;
	if (o & 0x80)
		return css ? 4 : 0;
	if (chip->t1_features && (o & 0x04))
		return css ? 15 : 13;
	return 8;
}

// The first display address of an active row.
uint32_t row_address(uint8_t o, int row)
{
	// The integer division repeats an address for every line of a cell: text rows 24-35 all start
	// at 64, and mode 2 rows 9-11 at 96.
	if (!(o & 0x80))
		return uint32_t(row / 12 * 32);
	switch (o & 7)
	{
		case 0:
		case 1: return uint32_t(row / 3 * 16);
		case 2: return uint32_t(row / 3 * 32);
		case 3: return uint32_t(row / 2 * 16);
		case 4: return uint32_t(row / 2 * 32);
		case 5: return uint32_t(row * 16);
		default: return uint32_t(row * 32);
	}
}

// Runs at every HS rise and works out the line from the time since the field began, so no line
// counter has to be kept. Lines before the first captured one or after the last are ignored.
void capture_line(m6847_device_state *chip)
{
	running_machine *machine = chip->device->machine;
	const attotime now = timer_current_time(machine);
	const attotime start = timer_get_start_time(chip->fs_rise_timer);
	// The arithmetic below uses only the attoseconds part, so a span of a second or more would
	// give a wrong line.
	if (attotime_compare(now, start) < 0 || attotime_subtract(now, start).seconds != 0)
	{
		// a field cannot last this long (a restored state can claim it does)
		if (!chip->overlong_logged)
			logerror("Motorola 6847 '%s' get_scanline(): duration exceeds one second, line dropped\n",
			         dynstr_text(&chip->device->tag));
		chip->overlong_logged = 1;
		chip->redraw_field = 1;
		return;
	}
	const attoseconds_t elapsed = attotime_subtract(now, start).attoseconds;
	if (elapsed < chip->first_line_delay.attoseconds)
		return;
	const attoseconds_t scanline = (elapsed - chip->first_line_delay.attoseconds) / chip->line_period.attoseconds;
	if (scanline >= chip->top_border + chip->active_lines + chip->bottom_border)
		return;
	if (chip->custom_frame)
	{
		if (chip->scanline_hook != nullptr)
			chip->scanline_hook(machine, int(scanline));
		return;
	}
	// Column -1 asks the pins callback for the mode of the line as a whole.
	uint8_t o = chip->pins != nullptr ? captured_mode(chip->pins(machine, 0, -1)) : sample_mode(chip);
	// line_border depends on nothing but the mode, so it needs recomputing only here; start fills
	// it for mode 0.
	if (chip->line_mode[scanline] != o)
	{
		chip->line_mode[scanline] = o;
		chip->line_border[scanline] = border_index(chip, o);
		chip->dirty = 1;
	}
	const int row = int(scanline) - chip->top_border;
	if (row < 0 || row >= chip->active_lines)
		return;
	uint8_t data[32], modes[32];
	// The fetched line must supply 32 bytes even in modes that show only 16.
	if (chip->line_fetch != nullptr)
		std::memcpy(data, chip->line_fetch(machine, row), sizeof(data));
	else
	{
		const uint32_t address = row_address(o, row);
		for (int x = 0; x < 32; x++)
		{
			data[x] = devcb_call_read8(&chip->data_read, address + uint32_t(x));
			// Sampling after each read lets a mode input that depends on the byte just fetched
			// apply to that same byte.
			modes[x] = sample_mode(chip);
		}
	}
	// A pins callback gets each byte and its column and replaces the modes sampled above. Without
	// one, a whole fetched line shares a single sample.
	if (chip->pins != nullptr)
		for (int x = 0; x < 32; x++)
			modes[x] = captured_mode(chip->pins(machine, data[x], x));
	else if (chip->line_fetch != nullptr)
		std::memset(modes, sample_mode(chip), sizeof(modes));
	// an external character generator can change under unchanged bytes
	if (chip->char_rom_read != nullptr || std::memcmp(chip->line_data[row], data, 32) != 0 ||
	    std::memcmp(chip->line_data_mode[row], modes, 32) != 0)
	{
		std::memcpy(chip->line_data[row], data, 32);
		std::memcpy(chip->line_data_mode[row], modes, 32);
		chip->dirty = 1;
	}
}

// Starts a field. Arming the HS timer with zero delay ties the lines to the field start, which
// matters where a field is not a whole number of lines.
void fs_rise_cb(running_machine *machine, void *ptr, int32_t)
{
	m6847_device_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	timer_arm_once(chip->fs_fall_timer, chip->fs_fall_delay, 0);
	timer_arm_once(chip->hs_rise_timer, attotime_zero, 0);
	if (chip->frame_start != nullptr)
		chip->custom_frame = chip->frame_start(machine) == 0;
	chip->overlong_logged = 0;
	// Dropped lines never reached the comparison that sets dirty, so the following field forces a
	// redraw.
	if (chip->redraw_field)
		chip->dirty = 1;
	chip->redraw_field = 0;
	chip->sync_state &= ~1;
	devcb_call_write_line(&chip->fs_output, 0);
}

void fs_fall_cb(running_machine *, void *ptr, int32_t)
{
	m6847_device_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	chip->sync_state |= 1;
	devcb_call_write_line(&chip->fs_output, 1);
}

// Rearms itself for the next line, and announces HS before capturing, so whatever the output
// callback changes is seen by this line's capture.
void hs_rise_cb(running_machine *, void *ptr, int32_t)
{
	m6847_device_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	timer_arm_once(chip->hs_rise_timer, chip->line_period, 0);
	timer_arm_once(chip->hs_fall_timer, chip->hs_fall_delay, 0);
	chip->sync_state &= ~2;
	devcb_call_write_line(&chip->hs_output, 0);
	capture_line(chip);
}

void hs_fall_cb(running_machine *, void *ptr, int32_t)
{
	m6847_device_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	chip->sync_state |= 2;
	devcb_call_write_line(&chip->hs_output, 1);
}

// The sync outputs are announced again, the picture redrawn.
void m6847_postload(running_machine *, void *param)
{
	m6847_device_state *chip = static_cast<m6847_device_state *>(param);
	devcb_call_write_line(&chip->fs_output, chip->sync_state & 1);
	devcb_call_write_line(&chip->hs_output, (chip->sync_state >> 1) & 1);
	chip->dirty = 1;
}

// The machine's MC6847 (one a machine).
m6847_device_state *machine_chip(running_machine *machine)
{
	running_device *device = tagged_device_list_first(machine->devicelist, M6847);
	return device != nullptr ? get_safe_token(device) : nullptr;
}

// "m6847_dumpscanline": the current display line's bytes and mode pins, as
// far as the beam has fetched them: no column before 47.5 clocks from the
// line's HS, then one every 4 clocks, all 32 from 175.5 clocks on.
void dumpscanline_cmd(running_machine *machine, int, int, const char **)
{
	static const char *const pin_names[8] = { " GM0", " GM1", " GM2", " CSS", " INV", " INTEXT", " AS", " AG" };
	m6847_device_state *chip = machine_chip(machine);
	if (chip == nullptr)
		return;
	const attotime field = timer_get_start_time(chip->fs_rise_timer);
	// The HS timer is rearmed at each line start, so its start time is where the current line
	// began.
	const attotime line = timer_get_start_time(chip->hs_rise_timer);
	if (attotime_compare(line, field) < 0 || attotime_subtract(line, field).seconds != 0)
		return;
	const attoseconds_t into_field = attotime_subtract(line, field).attoseconds;
	if (into_field < chip->first_line_delay.attoseconds)
		return;
	const int row = int((into_field - chip->first_line_delay.attoseconds) / chip->line_period.attoseconds) -
	                chip->top_border;
	if (row < 0 || row >= chip->active_lines)
		return;
	const attotime since = attotime_subtract(timer_current_time(machine), line);
	if (since.seconds != 0)
		return;
	// in half clocks: 47.5 clocks are 95
	const int64_t half_clocks = since.attoseconds / (chip->clock_period.attoseconds / 2);
	// Example: 60 clocks into the line is 120 half clocks, and (120 - 95) / 8 gives 3 columns.
	const int columns = int(std::min<int64_t>(32, std::max<int64_t>(0, (half_clocks - 95) / 8)));
	for (int x = 0; x < columns; x++)
	{
		const uint8_t pins = chip->line_data_mode[row][x];
		debug_console_printf(machine, "[%02d]: 0x%02X (", x, chip->line_data[row][x]);
		for (int bit = 7; bit >= 0; bit--)
			if (pins & (1 << bit))
				debug_console_printf(machine, "%s", pin_names[bit]);
		debug_console_printf(machine, " )\n");
	}
}

// Multiplying before splitting off the seconds avoids rounding. The product must fit 64 bits,
// roughly nine seconds; the longest span used here is one field.
attotime units(attoseconds_t unit, int64_t count)
{
	const attoseconds_t total = unit * count;
	return attotime_make(seconds_t(total / ATTOSECONDS_PER_SECOND), total % ATTOSECONDS_PER_SECOND);
}

void m6847_start(running_device *device)
{
	m6847_device_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	const m6847_config *config = static_cast<const m6847_config *>(device->baseconfig->inline_config);
	// Checked first because the variant indexes the table on the next line.
	if (config->variant < 0 || config->variant > 7)
		throw_fatalerror("Motorola 6847 '%s': unknown variant %d\n", dynstr_text(&device->tag), config->variant);
	const variant_info &v = VARIANTS[config->variant];
	chip->device = device;
	chip->frame_start = config->frame_start;
	chip->scanline_hook = config->scanline_hook;
	chip->char_rom_read = config->char_rom_read;
	chip->line_fetch = config->line_fetch;
	chip->pins = config->pins;
	chip->t1_features = v.t1_features;
	if (config->palette != nullptr)
	{
		// Copying the colours means later changes to the caller's array have no effect until
		// m6847_set_palette is called.
		std::memcpy(chip->palette_copy, config->palette, sizeof(chip->palette_copy));
		chip->palette = chip->palette_copy;
		chip->custom_palette = 1;
	}
	else
		chip->palette = BUILTIN_PALETTE;
	chip->dirty = 1;
	// No clip starting at row 0 or below can match -1, so the first update counts as a restart.
	chip->next_update_row = -1;
	chip->top_border = TOP_BORDER;
	chip->active_lines = ACTIVE_LINES;
	chip->bottom_border = BOTTOM_BORDER;

	// one unit is a quarter clock
	const attoseconds_t unit =
		ATTOSECONDS_PER_SECOND / (attoseconds_t(v.half_lines) * HALF_CLOCKS_PER_LINE * v.rate);
	chip->clock_period = units(unit, 4);
	chip->line_period = units(unit, 2 * HALF_CLOCKS_PER_LINE);
	chip->fs_fall_delay = units(unit, int64_t(HALF_CLOCKS_PER_LINE) * v.fs_half_line);
	chip->hs_fall_delay = units(unit, 66);   // 16.5 clocks
	chip->first_line_delay = units(unit, int64_t(HALF_CLOCKS_PER_LINE) * v.half_lines_before);
	const attotime field_period = units(unit, int64_t(HALF_CLOCKS_PER_LINE) * v.half_lines);
	// Example: variant 0 runs at 3,576,300 clocks a second, so a divider of 4 gives the CPU
	// 894,075 Hz. A divider of 0 leaves the CPU clock alone.
	if (config->cpu_clock_divider > 0 && machine->firstcpu != nullptr)
		cpu_change_clock(machine->firstcpu, int32_t(ATTOSECONDS_PER_SECOND / (4 * unit * config->cpu_clock_divider)));

	const char *file = __FILE__;
	chip->fs_rise_timer = timer_alloc(machine, fs_rise_cb, device, file, __LINE__, "m6847_fs_rise_cb");
	chip->fs_fall_timer = timer_alloc(machine, fs_fall_cb, device, file, __LINE__, "m6847_fs_fall_cb");
	chip->hs_rise_timer = timer_alloc(machine, hs_rise_cb, device, file, __LINE__, "m6847_hs_rise_cb");
	chip->hs_fall_timer = timer_alloc(machine, hs_fall_cb, device, file, __LINE__, "m6847_hs_fall_cb");
	// The first field starts one field period from now; nothing is captured before then, as only a
	// field start arms the HS timer.
	timer_arm(chip->fs_rise_timer, field_period, 0, field_period);

	build_tables(chip, v);
	// the lines' borders until their first mode change
	std::fill(chip->line_border, chip->line_border + CAPTURED_LINES, border_index(chip, 0));

	// Stands in for an absent configuration, so the resolving code below needs no null checks.
	static const m6847_interface none = {};
	const m6847_interface *intf = device->baseconfig->static_config != nullptr
		? static_cast<const m6847_interface *>(device->baseconfig->static_config)
		: &none;
	devcb_resolve_read8(&chip->data_read, &intf->data_read, device);
	// The order here defines the bits of the mode byte: captured_mode() and the numbered set_mode
	// functions rely on it.
	const devcb_read_line *inputs[8] = { &intf->gm2_input, &intf->gm1_input, &intf->gm0_input, &intf->intext_input,
		                                 &intf->inv_input, &intf->as_input,  &intf->ag_input,  &intf->css_input };
	chip->input_count = 0;
	for (int bit = 0; bit < 8; bit++)
	{
		devcb_resolve_read_line(&chip->mode_inputs[bit], inputs[bit], device);
		if (chip->mode_inputs[bit].read != nullptr)
			chip->input_bits[chip->input_count++] = uint8_t(bit);
	}
	devcb_resolve_write_line(&chip->fs_output, &intf->fs_output, device);
	devcb_resolve_write_line(&chip->hs_output, &intf->hs_output, device);
	if (machine->debug_flags & DEBUG_FLAG_ENABLED)
		debug_console_register_command(machine, "m6847_dumpscanline", CMDFLAG_NONE, 0, 0, 0, dumpscanline_cmd);
	state_register_postload_callback(machine, m6847_postload, chip);
	state_register_entry(machine, running_device_name(device), dynstr_text(&device->tag), 0, "m6847->mode", &chip->mode,
	                     1, 1, __FILE__, __LINE__);
	state_register_entry(machine, running_device_name(device), dynstr_text(&device->tag), 0, "m6847->sync_state",
	                     &chip->sync_state, 1, 1, __FILE__, __LINE__);
}

void m6847_reset(running_device *device)
{
	get_safe_token(device)->mode = 0;
}

// Uses bit 0 of state only. If the same bit has an input callback, the next sample overwrites what
// is stored here.
void set_mode_bit(running_device *device, int bit, int state)
{
	m6847_device_state *chip = get_safe_token(device);
	chip->mode = uint8_t((chip->mode & ~(1 << bit)) | ((state & 1) << bit));
}

// Writes 256 pixels. Each cell looks up its own captured mode, so neighbours may differ in colour
// set or glyph source.
void draw_text_row(const m6847_device_state *chip, int row, uint32_t *out)
{
	const int r = row % GLYPH_ROWS;
	for (int x = 0; x < 32; x++, out += 8)
	{
		const uint8_t j = chip->line_data[row][x], o = chip->line_data_mode[row][x];
		const int i = mode_index(o);
		const uint32_t background = chip->palette[chip->colour_pairs[i][j >> 4][0]];
		const uint32_t foreground = chip->palette[chip->colour_pairs[i][j >> 4][1]];
		uint8_t bits = chip->glyph_rows[i][j][r];
		if ((o & 0x60) == 0x20)   // INT/EXT set, A/S clear: the external ROM
		{
			// The reader gets the byte and the glyph row. With no reader the cell is solid
			// foreground, except with t1_features, where the built-in glyph stays.
			if (chip->char_rom_read != nullptr)
				bits = chip->char_rom_read(chip->device->machine, j, r);
			else if (!chip->t1_features)
				bits = 0xff;
		}
		for (int b = 0; b < 8; b++)
			out[b] = (bits & (0x80 >> b)) ? foreground : background;
	}
}

// Even modes take two bits a pixel, odd modes one. Mode 0 has 16 bytes, so each two-bit value is 4
// pixels wide; in mode 7 each bit is one pixel.
void draw_graphics_row(const m6847_device_state *chip, int row, int mode_number, uint32_t *out)
{
	const bool four_colour = !(mode_number & 1);
	const int bytes = (mode_number == 0 || mode_number == 1 || mode_number == 3 || mode_number == 5) ? 16 : 32;
	const int pixels_per_byte = PICTURE_WIDTH / bytes;
	for (int x = 0; x < bytes; x++)
	{
		const uint8_t data = chip->line_data[row][x];
		const int css = (chip->line_data_mode[row][x] >> 3) & 1;
		if (four_colour)
		{
			const int width = pixels_per_byte / 4;
			for (int v = 0; v < 4; v++)
			{
				// CSS moves to the next four colours: byte 0x1B shows colours 0, 1, 2, 3 without
				// it and 4, 5, 6, 7 with it.
				const uint32_t colour = chip->palette[4 * css + ((data >> (6 - 2 * v)) & 3)];
				for (int p = 0; p < width; p++)
					*out++ = colour;
			}
		}
		else
		{
			const int width = pixels_per_byte / 8;
			for (int b = 0; b < 8; b++)
			{
				// Two-colour modes use palette entries 8 and 9, or 10 and 11 with CSS.
				const uint32_t colour = chip->palette[8 + 2 * css + ((data >> (7 - b)) & 1)];
				for (int p = 0; p < width; p++)
					*out++ = colour;
			}
		}
	}
}

// Has nothing to do: m6847_video_update compares the setting with its last value and forces the
// redraw itself.
void artifacting_changed(const input_field_config *, void *, uint32_t, uint32_t) {}

} // anonymous namespace

// clang-format off
INPUT_PORTS_START(m6847_artifacting)
	PORT_START("artifacting")
	PORT_CONFNAME(0x03, 0x01, "Artifacting")
	PORT_CHANGED(artifacting_changed, nullptr)
	PORT_CONFSETTING(0x00, DEF_STR(Off))
	PORT_CONFSETTING(0x01, "Standard")
	PORT_CONFSETTING(0x02, "Reverse")
INPUT_PORTS_END
// clang-format on

void m6847_set_mode_bit0(running_device *device, int state) { set_mode_bit(device, 0, state); }
void m6847_set_mode_bit1(running_device *device, int state) { set_mode_bit(device, 1, state); }
void m6847_set_mode_bit2(running_device *device, int state) { set_mode_bit(device, 2, state); }
void m6847_set_mode_bit3(running_device *device, int state) { set_mode_bit(device, 3, state); }
void m6847_set_mode_bit4(running_device *device, int state) { set_mode_bit(device, 4, state); }
void m6847_set_mode_bit5(running_device *device, int state) { set_mode_bit(device, 5, state); }
void m6847_set_mode_bit6(running_device *device, int state) { set_mode_bit(device, 6, state); }
void m6847_set_mode_bit7(running_device *device, int state) { set_mode_bit(device, 7, state); }

void m6847_set_mode_bits(running_device *device, uint8_t mask, uint8_t value)
{
	m6847_device_state *chip = get_safe_token(device);
	chip->mode = uint8_t((chip->mode & ~mask) | (value & mask));
}

// The count must not be negative, as it is converted to unsigned. A machine without the chip, or
// an unknown kind, is a fatal error.
attotime coco6847_time(running_machine *machine, int kind, int count)
{
	const m6847_device_state *chip = machine_chip(machine);
	if (chip == nullptr || (kind != M6847_CLOCK && kind != M6847_SCANLINE))
		throw_fatalerror("invalid timing type");
	return attotime_multiply(kind == M6847_CLOCK ? chip->clock_period : chip->line_period, uint32_t(count));
}

attotime coco6847_scanline_time(running_machine *machine, int scanline)
{
	// 13 lines equal the 26 half lines that variants 0 and 1 wait before their first captured
	// line.
	return coco6847_time(machine, M6847_SCANLINE, scanline + 13);
}

int m6847_get_fs(running_device *device)
{
	return get_safe_token(device)->sync_state & 1;
}

int m6847_get_hs(running_device *device)
{
	return (get_safe_token(device)->sync_state >> 1) & 1;
}

void m6847_set_palette(running_device *device, const uint32_t *colours)
{
	m6847_device_state *chip = get_safe_token(device);
	if (colours == nullptr)
		return;
	// Setting the same custom colours again does not force a redraw; the first switch from the
	// built-in palette does.
	if (!chip->custom_palette || std::memcmp(chip->palette_copy, colours, sizeof(chip->palette_copy)) != 0)
	{
		std::memcpy(chip->palette_copy, colours, sizeof(chip->palette_copy));
		chip->dirty = 1;
	}
	chip->palette = chip->palette_copy;
	chip->custom_palette = 1;
}

// Returns 1 when the bitmap is left untouched and 0 when the clipped rows were drawn.
int m6847_video_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	m6847_device_state *chip = get_safe_token(device);
	const uint8_t artifacting = uint8_t(input_port_read_by_tag_or_default(device->machine, "artifacting", 0) & 3);
	if (artifacting != chip->artifacting)
		chip->dirty = 1;
	chip->artifacting = artifacting;
	// The screen draws a frame into one bitmap, in partial updates, and keeps
	// showing the other while a whole frame reports no change: a frame whose
	// first update skipped skips to its end (a line captured meanwhile shows
	// from the next frame), and one that drew draws every further row, as do
	// a second screen and a redraw from the top in the same frame.
	running_device *screen = device->machine->primary_screen;
	const uint64_t frame = screen != nullptr ? video_screen_get_frame_number(screen) : 0;
	// A partial update continues the frame only if it starts just below the previous one.
	const bool restart = cliprect->min_y != chip->next_update_row;
	if (screen != nullptr ? !chip->frame_known || frame != chip->update_frame : restart)
	{
		chip->update_frame = frame;
		chip->frame_known = 1;
		chip->frame_draws = chip->dirty;
		// Cleared when the decision is taken, not after drawing, so a line captured between two
		// partial updates marks the next frame.
		chip->dirty = 0;
	}
	else if (restart && chip->dirty)
	{
		chip->frame_draws = 1;
		chip->dirty = 0;
	}
	chip->next_update_row = cliprect->max_y + 1;
	if (!chip->frame_draws)
		return 1;
	if (bitmap->bpp != 32)
	{
		logerror("Motorola 6847 '%s': the screen bitmap must have 32-bit pixels\n", dynstr_text(&device->tag));
		return 1;
	}
	const int first = std::max(cliprect->min_y, 0), last = std::min({ cliprect->max_y, CAPTURED_LINES - 1, bitmap->height - 1 });
	const int left = std::max(cliprect->min_x, 0), right = std::min({ cliprect->max_x, LINE_WIDTH - 1, bitmap->width - 1 });
	// Whole lines are built here and clipped only on copying, because artifacting needs the border
	// pixels on both sides whatever the clip.
	uint32_t line[LINE_WIDTH];
	for (int y = first; y <= last; y++)
	{
		const uint32_t border = chip->palette[chip->line_border[y]];
		std::fill(line, line + LINE_WIDTH, border);
		const int row = y - chip->top_border;
		if (row >= 0 && row < chip->active_lines)
		{
			uint32_t *picture = line + SIDE_BORDER;
			const uint8_t o = chip->line_mode[y];
			if (!(o & 0x80))
				draw_text_row(chip, row, picture);
			else
			{
				draw_graphics_row(chip, row, o & 7, picture);
				if ((o & 7) == 7)
					m6847_apply_artifacting(device->machine, picture);
			}
		}
		// An empty clip would otherwise turn into a huge unsigned copy size.
		if (left <= right)
			std::memcpy(bitmap_addr32(bitmap, y, left), line + left, size_t(right - left + 1) * sizeof(uint32_t));
	}
	return 0;
}

// line points at the first of 256 picture pixels and needs at least two valid border pixels on
// either side.
void m6847_apply_artifacting(running_machine *machine, uint32_t *line)
{
	const uint32_t v = input_port_read_by_tag_or_default(machine, "artifacting", 0) & 3;
	if (v == 0)
		return;
	// The border is taken as one of the line's two colours: with the built-in palette, entries 0
	// and 9 are the same green, and 4 and 11 the same white. The first pixel that differs supplies
	// the other.
	const uint32_t c0 = line[-1];
	const uint32_t *differs = std::find_if(line, line + PICTURE_WIDTH, [c0](uint32_t c) { return c != c0; });
	// A line entirely in the border colour has nothing to blend.
	if (differs == line + PICTURE_WIDTH)
		return;
	const uint32_t c1 = *differs;

	// the colours of the last (mode, c0, c1), kept between calls
	static struct
	{
		bool     valid;
		uint32_t flip, c0, c1;
		uint32_t entries[128];
	} cache;
	// Lines of a picture usually share their colours, so the 64 blended pairs are rebuilt only
	// when a colour or the setting changes.
	if (!cache.valid || cache.flip != (v & 1) || cache.c0 != c0 || cache.c1 != c1)
	{
		uint32_t colours[16];
		// Entry 0 is the pure other colour and 15 the pure border colour, so solid areas come
		// through unchanged.
		colours[0] = c1;
		colours[15] = c0;
		for (int s = 1; s <= 14; s++)
		{
			// The lowest bit of the setting swaps neighbouring factor pairs. With black pixels in
			// a white border, colour 9 becomes 0xFF8000 for setting 1 and 0x0080FF for setting 2.
			const double *f = BLEND_FACTORS[(s - 1) ^ (v & 1)];
			uint32_t c = 0;
			for (int ch = 0; ch < 3; ch++)
			{
				const int shift = 16 - 8 * ch;
				const double a = (c1 >> shift) & 0xff, b = (c0 >> shift) & 0xff;
				c |= uint32_t((1 - f[ch]) * a + f[ch] * b + 0.5) << shift;
			}
			colours[s] = c;
		}
		for (int p = 0; p < 64; p++)
		{
			cache.entries[2 * p] = colours[ARTIFACT_PAIRS[p][0]];
			cache.entries[2 * p + 1] = colours[ARTIFACT_PAIRS[p][1]];
		}
		cache.valid = true;
		cache.flip = v & 1;
		cache.c0 = c0;
		cache.c1 = c1;
	}
	// The pixels are replaced in place, yet each pair needs its neighbours as they were, so a copy
	// with two extra pixels at each end is read instead.
	uint32_t source[PICTURE_WIDTH + 4];
	std::memcpy(source, line - 2, sizeof(source));
	for (int p = 0; p < PICTURE_WIDTH; p += 2)
	{
		int pattern = 0;
		// Covers two pixels before the pair, the pair and two after. Alternating pixels give 0x15
		// or 0x2A, whose entries are solid colour 10 and solid colour 9.
		for (int k = 0; k < 6; k++)
			pattern = (pattern << 1) | (source[p + k] == c0);
		line[p] = cache.entries[2 * pattern];
		line[p + 1] = cache.entries[2 * pattern + 1];
	}
}

void m6847_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	// States not listed leave info as the caller set it.
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(m6847_device_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(m6847_config); break;
		// a device of the screens' class would be taken for a screen by the core
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(m6847_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(m6847_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Motorola 6847"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MC6847 VDG"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/m6847"); break;
	}
}
