// saa5050.cpp - the SAA5050 device and the serial teletext generator.
#include "emu/video/saa5050.h"

#include "emu/drawgfx.h"
#include "emu/emucore.h"
#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/video/glyph5x7.h"

#include <cstring>

namespace {

// This must stay a power of two: reads, writes and drawing wrap their offsets with VIDEORAM_BYTES
// - 1 as a bit mask.
constexpr uint32_t VIDEORAM_BYTES = 0x800;
constexpr int CELL_WIDTH = 6, CELL_HEIGHT = 10;

// Bits of the flags word that control_code sets and clears while a row is scanned. The word goes
// into saved states, so changing a bit's value changes the meaning of old ones.
enum : uint16_t
{
	DOUBLE_HEIGHT = 0x01,
	SECOND_BANK   = 0x02,
	FLASH         = 0x04,
	GRAPHICS      = 0x10,
	CONCEAL       = 0x20,
	HOLD          = 0x40
};

// The index is a bit set: bit 0 is red, bit 1 green and bit 2 blue, so 3 gives 0xffff00, yellow.
constexpr uint32_t TELETEXT_COLOURS[8] = { 0x000000, 0xff0000, 0x00ff00, 0xffff00,
	                                       0x0000ff, 0xff00ff, 0x00ffff, 0xffffff };

// Two kinds of state share this record. The display memory and frame_count last from frame to
// frame, while the flags, colours and prvchr are running values that saa5050_update restarts on
// each row it draws. The screen and the geometry come from the interface at start and are not
// registered for saving.
struct saa5050_state
{
	running_device *screen;
	int             gfxnum, columns, last_row, row_stride, reverse;
	uint8_t         videoram[VIDEORAM_BYTES];
	uint16_t        flags;
	uint8_t         forecol, backcol, prvcol, prvchr, frame_count;
};

saa5050_state *get_safe_token(running_device *device)
{
	return static_cast<saa5050_state *>(device->token);
}

void saa5050_start(running_device *device)
{
	saa5050_state *chip = get_safe_token(device);
	const saa5050_interface *intf = static_cast<const saa5050_interface *>(device->baseconfig->static_config);
	chip->screen = intf->screen_tag != nullptr ? machine_find_device(device->machine, intf->screen_tag) : nullptr;
	// Drawing indexes gfxnum, gfxnum + 1 and gfxnum + 2, so the last of the three has to be a
	// valid element number too.
	if (intf->gfxnum < 0 || intf->gfxnum + 2 >= MAX_GFX_ELEMENTS)
		throw_fatalerror("SAA5050 '%s': no graphics elements %d-%d\n", dynstr_text(&device->tag), intf->gfxnum,
		                 intf->gfxnum + 2);
	chip->gfxnum = intf->gfxnum;
	chip->columns = intf->columns;
	chip->last_row = intf->last_row;
	chip->row_stride = intf->row_stride;
	chip->reverse = intf->reverse;
	running_machine *machine = device->machine;
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	state_register_entry(machine, module, tag, 0, "saa5050->videoram", chip->videoram, 1, VIDEORAM_BYTES, __FILE__,
	                     __LINE__);
	state_register_entry(machine, module, tag, 0, "saa5050->flags", &chip->flags, 2, 1, __FILE__, __LINE__);
	const struct { const char *name; uint8_t *field; } bytes[] = {
		{ "saa5050->forecol", &chip->forecol }, { "saa5050->backcol", &chip->backcol },
		{ "saa5050->prvcol", &chip->prvcol },   { "saa5050->prvchr", &chip->prvchr },
		{ "saa5050->frame_count", &chip->frame_count },
	};
	for (const auto &e : bytes)
		state_register_entry(machine, module, tag, 0, e.name, e.field, 1, 1, __FILE__, __LINE__);
}

// Zeroed memory draws as blank cells: code 0 changes nothing in control_code, and without hold a
// control code is shown as a space.
void saa5050_reset(running_device *device)
{
	saa5050_state *chip = get_safe_token(device);
	std::memset(chip->videoram, 0, sizeof(chip->videoram));
	chip->flags = 0;
	chip->forecol = chip->prvcol = 7;
	chip->backcol = 0;
	chip->prvchr = 32;
	chip->frame_count = 0;
}

// Applies a code below 32 to the running row state. The caller does this before it draws the cell,
// so a code already affects the cell it occupies. Codes without a case leave the state alone.
void control_code(saa5050_state *chip, uint8_t code)
{
	switch (code)
	{
		// A colour code also picks the character set: 1-7 return to letters and 17-23 select
		// mosaics, and both end a concealed stretch.
		case 1: case 2: case 3: case 4: case 5: case 6: case 7:
			chip->forecol = chip->prvcol = code;
			chip->flags &= uint16_t(~(GRAPHICS | CONCEAL));
			break;
		case 8: chip->flags |= FLASH; break;
		case 9: chip->flags &= uint16_t(~FLASH); break;
		case 12: chip->flags &= uint16_t(~DOUBLE_HEIGHT); break;
		case 13: chip->flags |= DOUBLE_HEIGHT; break;
		case 17: case 18: case 19: case 20: case 21: case 22: case 23:
			// The low three bits carry the colour, so 17 (0x11) gives 1 and 23 (0x17) gives 7.
			chip->forecol = chip->prvcol = code & 7;
			chip->flags = uint16_t((chip->flags | GRAPHICS) & ~CONCEAL);
			break;
		case 24: chip->flags |= CONCEAL; break;
		case 25: chip->flags |= SECOND_BANK; break;
		case 26: chip->flags &= uint16_t(~SECOND_BANK); break;
		case 28: chip->backcol = 0; break;
		// prvcol is assigned together with forecol in the code above, so the new background is the
		// current foreground. Text stays invisible until another colour code follows.
		case 29: chip->backcol = chip->prvcol; break;
		case 30: chip->flags |= HOLD; break;
		case 31: chip->flags &= uint16_t(~HOLD); break;
		default: break;
	}
}

} // anonymous namespace

// clang-format off
static const gfx_layout saa5050_charlayout = {
	6, 10, 256, 1, { 0 }, { 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8, 8 * 8, 9 * 8 }, 8 * 10, nullptr, nullptr
};
// Each of glyph rows 0-4 is listed twice, which stretches the top half to a full cell of ten
// lines. The next layout does the same with rows 5-9, so the two cells together show the glyph at
// double height.
static const gfx_layout saa5050_upper_layout = {
	6, 10, 256, 1, { 0 }, { 2, 3, 4, 5, 6, 7 },
	{ 0 * 8, 0 * 8, 1 * 8, 1 * 8, 2 * 8, 2 * 8, 3 * 8, 3 * 8, 4 * 8, 4 * 8 }, 8 * 10, nullptr, nullptr
};
static const gfx_layout saa5050_lower_layout = {
	6, 10, 256, 1, { 0 }, { 2, 3, 4, 5, 6, 7 },
	{ 5 * 8, 5 * 8, 6 * 8, 6 * 8, 7 * 8, 7 * 8, 8 * 8, 8 * 8, 9 * 8, 9 * 8 }, 8 * 10, nullptr, nullptr
};
// The order matters: saa5050_update takes the element at gfxnum as normal, the next as upper
// halves and the one after as lower halves. They share one set of 64 colour codes.
const gfx_decode_entry saa5050_gfxdecode[] = {
	{ "gfx1", 0, &saa5050_charlayout, 0, 64, 0, 0 },
	{ "gfx1", 0, &saa5050_upper_layout, 0, 64, 0, 0 },
	{ "gfx1", 0, &saa5050_lower_layout, 0, 64, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};
// clang-format on

void saa5050_palette_init(running_machine *machine, const uint8_t *)
{
	colortable_t *table = colortable_alloc(machine, 8);
	machine->colortable = table;
	for (uint32_t c = 0; c < 8; c++)
		colortable_palette_set_color(table, c, 0xff000000u | TELETEXT_COLOURS[c]);
	// Two entries per code, 128 in all. Code 35 is 4 * 8 + 3, so entry 70 (pen 0) gets colour 4
	// and entry 71 (pen 1) gets colour 3.
	for (uint32_t code = 0; code < 64; code++)
	{
		colortable_entry_set_value(table, 2 * code, uint16_t(code >> 3));
		colortable_entry_set_value(table, 2 * code + 1, uint16_t(code & 7));
	}
}

void saa5050_videoram_w(running_device *device, uint32_t offset, uint8_t data)
{
	get_safe_token(device)->videoram[offset & (VIDEORAM_BYTES - 1)] = data;
}

uint8_t saa5050_videoram_r(running_device *device, uint32_t offset)
{
	return get_safe_token(device)->videoram[offset & (VIDEORAM_BYTES - 1)];
}

// The counter runs 0-50. Flashing cells show while it is 0-38 and are blank for the other 12
// frames.
void saa5050_frame_advance(running_device *device)
{
	saa5050_state *chip = get_safe_token(device);
	if (++chip->frame_count >= 51)
		chip->frame_count = 0;
}

// Scans display memory row by row, feeding control codes to control_code and drawing one cell per
// byte, control codes included. The running attributes live in the device state but start afresh
// on each row, so a row's look depends only on its own bytes and the flash phase.
void saa5050_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	saa5050_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	const gfx_element *normal = machine->gfx[chip->gfxnum], *upper = machine->gfx[chip->gfxnum + 1],
	                  *lower = machine->gfx[chip->gfxnum + 2];
	if (normal == nullptr || upper == nullptr || lower == nullptr)
		return;   // the system decoded no character set
	for (int r = 0; r <= chip->last_row; r++)
	{
		chip->flags = 0;
		chip->prvchr = 32;
		chip->forecol = chip->prvcol = 7;
		chip->backcol = 0;
		// Only the memory row is mirrored; y still follows r. With last_row 24 and reverse set,
		// the top line of cells comes from memory row 24.
		const int row = chip->reverse ? chip->last_row - r : r;
		const int y = r * CELL_HEIGHT;
		for (int x = 0; x < chip->columns; x++)
		{
			uint8_t shown = chip->videoram[uint32_t(row * chip->row_stride + x) & (VIDEORAM_BYTES - 1)];
			if (shown < 32)
			{
				control_code(chip, shown);
				// Hold is tested after the code has run, so the cell of code 30 already repeats
				// the last character, and the cell of code 31 is a space again.
				shown = (chip->flags & HOLD) ? chip->prvchr : 32;
			}
			uint32_t colour = chip->forecol + 8u * chip->backcol;
			// Bit 7 swaps foreground and background. Such bytes are above 31, so they are never
			// taken as control codes.
			if (shown & 0x80)
				colour = chip->backcol + 8u * chip->forecol;
			uint32_t glyph = 32;
			// A concealed or flashed-off cell keeps the blank glyph 32 and leaves prvchr alone, so
			// hold later repeats the last character that was really shown.
			if (!((chip->flags & CONCEAL) || ((chip->flags & FLASH) && chip->frame_count > 38)))
			{
				chip->prvchr = shown;
				glyph = shown;
				// Codes with bit 5 clear, 0x40-0x5f, stay letters in graphics mode. The others
				// move to the mosaic glyphs: 0x20-0x3f gain 96 and become 128-159, 0x60-0x7f gain
				// 64 and become 160-191. The second bank lies 64 higher, at 192-255.
				if ((chip->flags & GRAPHICS) && (shown & 0x20))
				{
					glyph += 64;
					if (!(shown & 0x40))
						glyph += 32;
					if (chip->flags & SECOND_BANK)
						glyph += 64;
				}
			}
			if (!(chip->flags & DOUBLE_HEIGHT))
				gfx_draw_opaque(bitmap, cliprect, normal, glyph, colour, 0, 0, x * CELL_WIDTH, y);
			else
			{
				gfx_draw_opaque(bitmap, cliprect, upper, glyph, colour, 0, 0, x * CELL_WIDTH, y);
				gfx_draw_opaque(bitmap, cliprect, lower, glyph, colour, 0, 0, x * CELL_WIDTH, y + CELL_HEIGHT);
			}
		}
		// the next row's place holds the lower halves
		if (chip->flags & DOUBLE_HEIGHT)
		{
			// This increment adds to the loop's own, so the memory row that belongs to the covered
			// line of cells is not read. The test uses the flag as it stands after the last
			// column.
			chip->flags &= uint16_t(~DOUBLE_HEIGHT);
			r++;
		}
	}
}

void saa5050_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = sizeof(saa5050_state); break;
		// a device of the screens' class would be taken for a screen by the core
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(saa5050_start); break;
		case DEVICE_INFO_RESET:       info->f = reinterpret_cast<genf>(saa5050_reset); break;
		case DEVICE_INFO_NAME:        std::strcpy(info->s, "SAA5050"); break;
		case DEVICE_INFO_FAMILY:      std::strcpy(info->s, "SAA5050 Teletext Character Generator"); break;
		case DEVICE_INFO_VERSION:     std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE: std::strcpy(info->s, "src/emu/video/saa5050"); break;
	}
}

/* ----- the serial teletext generator ----- */

namespace {

// Indexed by code - 32, then pixel row and column, one byte per pixel: 1 is foreground and 0
// background.
typedef uint8_t teletext_glyphs[96][CELL_HEIGHT][CELL_WIDTH];

struct teletext_tables
{
	teletext_glyphs alphanumeric, contiguous, separated;
};

// Gives the glyph5x7 shape for a code. The cases are the places where the teletext set departs
// from ASCII: 0x23 is the pound sign, and the hash sign sits at 0x5f instead.
int alphanumeric_shape(int code)
{
	switch (code)
	{
		case 0x23: return GLYPH_POUND;
		case 0x5b: return GLYPH_LEFT_ARROW;
		case 0x5c: return GLYPH_HALF;
		case 0x5d: return GLYPH_RIGHT_ARROW;
		case 0x5e: return GLYPH_UP_ARROW;
		case 0x5f: return '#';
		case 0x60: return GLYPH_LONG_DASH;
		case 0x7b: return GLYPH_QUARTER;
		case 0x7c: return GLYPH_DOUBLE_BAR;
		case 0x7d: return GLYPH_THREE_QUARTERS;
		case 0x7e: return GLYPH_DIVIDE;
		default: return code;
	}
}

// The 2 x 3 cells of a mosaic code, each with its columns and rows.
void draw_mosaic(teletext_glyphs &glyphs, int code, bool separated)
{
	// Bit 5 is left out because it is set in each code drawn here; it marks a mosaic and selects
	// no cell.
	static const int bits[6] = { 0, 1, 2, 3, 4, 6 };   // top left, top right, middle ..., bottom right
	// The contiguous heights 3, 4 and 3 fill the ten rows without a gap. The separated cells start
	// at the same places but are one pixel narrower and shorter, which leaves columns 2 and 5 and
	// rows 2, 6 and 9 blank.
	static const int col_from[2] = { 0, 3 }, row_from[3] = { 0, 3, 7 };
	const int contiguous_cols[2] = { 3, 3 }, contiguous_rows[3] = { 3, 4, 3 };
	const int separated_cols[2] = { 2, 2 }, separated_rows[3] = { 2, 3, 2 };
	for (int cell = 0; cell < 6; cell++)
	{
		if (!((code >> bits[cell]) & 1))
			continue;
		const int cx = cell & 1, cy = cell >> 1;
		const int width = separated ? separated_cols[cx] : contiguous_cols[cx];
		const int height = separated ? separated_rows[cy] : contiguous_rows[cy];
		for (int row = row_from[cy]; row < row_from[cy] + height; row++)
			for (int col = col_from[cx]; col < col_from[cx] + width; col++)
				glyphs[code - 32][row][col] = 1;
	}
}

// Built on the first call and kept for the rest of the program, so the generator can hold plain
// pointers into it and compare them to tell which set is active.
const teletext_tables &tables()
{
	static const teletext_tables built = [] {
		teletext_tables t{};
		for (int code = 32; code < 128; code++)
		{
			uint8_t(&glyph)[CELL_HEIGHT][CELL_WIDTH] = t.alphanumeric[code - 32];
			// Code 0x7f is a solid block over columns 1-5 and rows 1-9, not a shape from the 5 x 7
			// font.
			if (code == 0x7f)
			{
				for (int row = 1; row < CELL_HEIGHT; row++)
					for (int col = 1; col < CELL_WIDTH; col++)
						glyph[row][col] = 1;
				continue;
			}
			// column 0 and row 0 stay blank
			const uint8_t *shape = glyph5x7(alphanumeric_shape(code));
			// Bit 4 of a shape byte is its leftmost pixel and lands in column 1. The seven rows
			// fill rows 1-7, so rows 8 and 9 stay blank as well.
			for (int row = 0; row < 7; row++)
				for (int col = 0; col < 5; col++)
					glyph[row + 1][col + 1] = (shape[row] >> (4 - col)) & 1;
		}
		for (int code = 32; code < 128; code++)
		{
			// These codes show letters even in graphics mode, so both mosaic sets carry copies and
			// drawing needs no special case.
			if (code >= 0x40 && code < 0x60)
			{
				std::memcpy(t.contiguous[code - 32], t.alphanumeric[code - 32], sizeof(t.alphanumeric[0]));
				std::memcpy(t.separated[code - 32], t.alphanumeric[code - 32], sizeof(t.alphanumeric[0]));
				continue;
			}
			draw_mosaic(t.contiguous, code, false);
			draw_mosaic(t.separated, code, true);
		}
		return t;
	}();
	return built;
}

struct teletext_state
{
	const teletext_interface *intf = nullptr;
	uint8_t code = 0;
	int     lose = 0;
	int     frame_count = 0;
	int     line = 0;
	int     row_offset = 0;
	int     line_offset = 0;
	int     height_shift = 0;
	int     double_seen = 0;
	int     flash = 0;
	int     hold = 0;
	uint8_t held = 32;
	int     foreground = 7, background = 0;
	const teletext_glyphs *current_set = nullptr, *graphics_set = nullptr;
};
teletext_state teletext;

void out_pixels(void *context, const uint8_t *row, int foreground, int background)
{
	if (teletext.intf == nullptr || teletext.intf->out_pixel == nullptr)
		return;
	for (int p = 0; p < CELL_WIDTH; p++)
		teletext.intf->out_pixel(context, 0, (row == nullptr || !row[p]) ? background : foreground);
}

} // anonymous namespace

// Keeps the pointer itself, so the interface record must outlive its use by the generator.
void teletext_set_callback(const teletext_interface *intf)
{
	teletext.intf = intf;
	teletext.current_set = &tables().alphanumeric;
	teletext.graphics_set = &tables().contiguous;
}

void teletext_data_w(uint32_t, uint8_t data)
{
	teletext.code = data & 0x7f;
}

void teletext_lose_w(uint32_t, int value)
{
	// Only a rise counts. Each pixel line clocks the row's characters again, so the attributes
	// return to their defaults here and the control codes rebuild them on each of the ten lines.
	if (value && !teletext.lose)
	{
		const teletext_tables &t = tables();
		teletext.current_set = &t.alphanumeric;
		teletext.foreground = 7;
		teletext.background = 0;
		teletext.graphics_set = &t.contiguous;
		teletext.line_offset = 0;
		teletext.line = (teletext.line + 1) % 10;
		teletext.height_shift = 0;
		teletext.flash = 0;
		teletext.hold = 0;
		teletext.held = 32;
		if (teletext.line == 0)
		{
			// A new character row begins. If the row just finished held double height and showed
			// upper halves, this one shows lower halves; after a row of lower halves it returns to
			// 0, so rows pair up.
			teletext.row_offset = (teletext.double_seen && teletext.row_offset == 0) ? 10 : 0;
			teletext.double_seen = 0;
		}
	}
	teletext.lose = value;
}

void teletext_field_start()
{
	teletext.frame_count = (teletext.frame_count + 1) % 50;
	teletext.line = 9;
	teletext.height_shift = 0;
	teletext.double_seen = 0;
	teletext.row_offset = 0;
}

// Runs the latched code, then sends its six pixels. Control codes act first, so they already
// affect their own cell.
void teletext_char_clock(void *context)
{
	const teletext_tables &t = tables();
	if (teletext.current_set == nullptr)
	{
		teletext.current_set = &t.alphanumeric;
		teletext.graphics_set = &t.contiguous;
	}
	const uint8_t code = teletext.code;
	switch (code)
	{
		case 1: case 2: case 3: case 4: case 5: case 6: case 7:
			teletext.current_set = &t.alphanumeric;
			teletext.foreground = code;
			break;
		// In frames 0-19 of the 50 the text is drawn in the background colour, which hides it.
		case 8: teletext.flash = teletext.frame_count < 20; break;
		case 9: teletext.flash = 0; break;
		case 12:
			teletext.height_shift = 0;
			teletext.line_offset = 0;
			break;
		case 13:
			teletext.height_shift = 1;
			teletext.double_seen = 1;
			teletext.line_offset = teletext.row_offset;
			break;
		case 17: case 18: case 19: case 20: case 21: case 22: case 23:
			teletext.current_set = teletext.graphics_set;
			teletext.foreground = code & 7;
			break;
		case 25:
		case 26:
			teletext.graphics_set = code == 25 ? &t.contiguous : &t.separated;
			// In graphics mode the change shows at once; in letters mode it only decides which set
			// the next graphics colour code selects.
			if (teletext.current_set != &t.alphanumeric)
				teletext.current_set = teletext.graphics_set;
			break;
		case 28: teletext.background = 0; break;
		case 29: teletext.background = teletext.foreground; break;
		case 30: teletext.hold = 1; break;
		case 31: teletext.hold = 0; break;
		default: break;
	}
	// Outside the display area six pixels of colour 0 still go out, which keeps the pixel count
	// per clock constant.
	if (!teletext.lose)
	{
		out_pixels(context, nullptr, 0, 0);
		return;
	}
	const int foreground = teletext.flash ? teletext.background : teletext.foreground;
	uint8_t shown;
	if (code >= 32)
		shown = teletext.held = code;
	else if (teletext.hold)
		shown = teletext.held;
	else
		shown = teletext.held = 32;
	const int glyph_row = ((teletext.line_offset + teletext.line) >> teletext.height_shift) % CELL_HEIGHT;
	out_pixels(context, (*teletext.current_set)[shown - 32][glyph_row], foreground, teletext.background);
}
