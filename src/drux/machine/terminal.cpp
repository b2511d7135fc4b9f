// terminal.cpp - the generic terminal.
#include "terminal.h"

#include "emu/driver.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/uifont.h"
#include "emu/video.h"
#include "emu/video/generic.h"

#include <algorithm>
#include <cstring>

namespace {

// The keys of TERM_LINE0-6, bit 0 first: unshifted and shifted characters.
struct key_chars { uint8_t plain, shifted; };
// The row is the TERM_LINE number and the column is the bit, so the order must match the TERM_KEY
// lines of the input ports below: bit 0x20 of TERM_LINE2 is KEYMAP[2][5], 'a' or 'A'. A plain
// value of 0 marks a position without a key.
constexpr key_chars KEYMAP[7][8] = {
	{ { '0', ')' }, { '1', '!' }, { '2', '@' }, { '3', '#' }, { '4', '$' }, { '5', '%' }, { '6', '^' }, { '7', '&' } },
	{ { '8', '*' }, { '9', '(' }, { '-', '_' }, { '=', '+' }, { '[', '{' }, { ']', '}' }, { ';', ':' }, { '\'', '"' } },
	{ { ',', '<' }, { '.', '>' }, { '/', '?' }, { '`', '~' }, { '\\', '|' }, { 'a', 'A' }, { 'b', 'B' }, { 'c', 'C' } },
	{ { 'd', 'D' }, { 'e', 'E' }, { 'f', 'F' }, { 'g', 'G' }, { 'h', 'H' }, { 'i', 'I' }, { 'j', 'J' }, { 'k', 'K' } },
	{ { 'l', 'L' }, { 'm', 'M' }, { 'n', 'N' }, { 'o', 'O' }, { 'p', 'P' }, { 'q', 'Q' }, { 'r', 'R' }, { 's', 'S' } },
	{ { 't', 'T' }, { 'u', 'U' }, { 'v', 'V' }, { 'w', 'W' }, { 'x', 'X' }, { 'y', 'Y' }, { 'z', 'Z' }, { ' ', ' ' } },
	{ { 13, 13 }, { 8, 8 }, { 9, 9 }, { 27, 27 }, { 10, 10 }, { 127, 127 }, { 0, 0 }, { 0, 0 } },
};
const char *const LINE_TAGS[7] = { "TERM_LINE0", "TERM_LINE1", "TERM_LINE2", "TERM_LINE3",
	                               "TERM_LINE4", "TERM_LINE5", "TERM_LINE6" };

// Lives in the device's token, one for each terminal or teleprinter. The cells and the cursor are
// the real state and the only part registered for saving; the picture and the drawn copies are a
// cache that draw_picture can rebuild from them.
struct terminal_state
{
	devcb_resolved_write8 keyboard_func;
	uint8_t  buffer[TERMINAL_ROWS][TERMINAL_COLUMNS];
	// Cursor column and row, kept within 0-79 and 0-23 between calls, because terminal_write
	// indexes buffer with them unchecked.
	int32_t  x, y;
	uint8_t  keys_down[7];   // the lines at the last scan
	emu_timer *scan_timer;
	// the picture of the cells and cursor it was last drawn from
	uint16_t picture[TERMINAL_ROWS * TERMINAL_CELL][TERMINAL_COLUMNS * TERMINAL_CELL];
	uint8_t  drawn[TERMINAL_ROWS][TERMINAL_COLUMNS];
	int32_t  drawn_x, drawn_y;
	bool     picture_valid;
};

terminal_state *get_token(running_device *device)
{
	return static_cast<terminal_state *>(device->token);
}

// Blank cells hold a space, not 0, so terminal_char_at returns 0x20 for them.
void clear_screen(terminal_state *term)
{
	std::memset(term->buffer, ' ', sizeof(term->buffer));
	term->x = term->y = 0;
}

void scroll_up(terminal_state *term)
{
	// Source and destination overlap, so this must be memmove. Rows 1-23 move to 0-22, row 0 is
	// lost, and the last row is then blanked.
	std::memmove(term->buffer[0], term->buffer[1], sizeof(term->buffer[0]) * (TERMINAL_ROWS - 1));
	std::memset(term->buffer[TERMINAL_ROWS - 1], ' ', TERMINAL_COLUMNS);
}

// Leaves the column alone. On row 23 the text moves up instead and the cursor stays on that row.
void line_feed(terminal_state *term)
{
	if (term->y == TERMINAL_ROWS - 1)
		scroll_up(term);
	else
		term->y++;
}

// Newly pressed keys become characters for the keyboard routine.
void terminal_scan_tick(running_machine *machine, void *ptr, int32_t)
{
	terminal_state *term = get_token(static_cast<running_device *>(ptr));
	const uint32_t modifiers = input_port_read_by_tag_or_default(machine, "TERM_LINEC", 0);
	for (int line = 0; line < 7; line++)
	{
		const uint8_t now = uint8_t(input_port_read_by_tag_or_default(machine, LINE_TAGS[line], 0));
		// Keeps only the bits that went from up to down: with 0x01 held before and 0x03 now, the
		// result is 0x02. A held key therefore gives one character and does not repeat.
		const uint8_t pressed = uint8_t(now & ~term->keys_down[line]);
		term->keys_down[line] = now;
		for (int bit = 0; bit < 8; bit++)
		{
			if (!(pressed & (1 << bit)) || KEYMAP[line][bit].plain == 0)
				continue;
			uint8_t ch = (modifiers & 0x01) ? KEYMAP[line][bit].shifted : KEYMAP[line][bit].plain;
			// Control works on the character after Shift has chosen it, and only from 0x40 to
			// 0x7F: 'c' (0x63) and 'C' (0x43) both become 0x03, '[' (0x5B) becomes 0x1B, and
			// digits pass unchanged.
			if ((modifiers & 0x02) && ch >= 0x40 && ch < 0x80)
				ch &= 0x1f;
			// The character goes to the callback alone and is not put in the buffer here; it shows
			// only if something sends it back through terminal_write.
			devcb_call_write8(&term->keyboard_func, 0, ch);
		}
	}
}

void terminal_start(running_device *device)
{
	terminal_state *term = get_token(device);
	const terminal_interface *intf = static_cast<const terminal_interface *>(device->baseconfig->static_config);
	if (intf != nullptr)
		devcb_resolve_write8(&term->keyboard_func, &intf->keyboard_func, device);
	clear_screen(term);
	term->scan_timer = timer_alloc(device->machine, terminal_scan_tick, device, __FILE__, __LINE__,
	                               "terminal_scan_tick");
	// The first scan comes after 10 ms and then one follows every 10 ms. A key pressed and
	// released between two scans is not seen.
	timer_arm(term->scan_timer, attotime_in_hz(100), 0, attotime_in_hz(100));
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// The picture is left out: after a load, draw_device finds that the cells or the cursor differ
	// from the drawn copies and redraws.
	state_register_entry(device->machine, module, tag, 0, "terminal->buffer", term->buffer, 1, sizeof(term->buffer),
	                     __FILE__, __LINE__);
	state_register_entry(device->machine, module, tag, 0, "terminal->x", &term->x, 4, 1, __FILE__, __LINE__);
	state_register_entry(device->machine, module, tag, 0, "terminal->y", &term->y, 4, 1, __FILE__, __LINE__);
	// the cursor is a cell of the screen
	state_require_index(device->machine, term->x, TERMINAL_COLUMNS, "the terminal's cursor column");
	state_require_index(device->machine, term->y, TERMINAL_ROWS, "the terminal's cursor row");
}

// keys_down is kept, so a key held through the reset is not typed again.
void terminal_reset(running_device *device)
{
	clear_screen(get_token(device));
}

const uifont_glyph *glyph_for(uint8_t ch)
{
	// Shared by all devices and filled on the first call. Static storage starts as null pointers,
	// so a code without a glyph returns nullptr and is drawn blank.
	static const uifont_glyph *table[128];
	static bool built = false;
	if (!built)
	{
		for (const uifont_glyph &g : uifont_glyphs)
			if (g.code < 128)
				table[g.code] = &g;
		built = true;
	}
	return ch < 128 ? table[ch] : nullptr;
}

// The cells and the cursor as pens: each cell two columns of space, then
// the glyph's rows 1-10; the cursor is the cell's last line.
void draw_picture(terminal_state *term)
{
	for (int y = 0; y < TERMINAL_ROWS * TERMINAL_CELL; y++)
	{
		const int row = y / TERMINAL_CELL;
		const int line = y % TERMINAL_CELL;
		for (int column = 0; column < TERMINAL_COLUMNS; column++)
		{
			uint16_t *pens = &term->picture[y][column * TERMINAL_CELL];
			const uifont_glyph *glyph = glyph_for(term->buffer[row][column]);
			const uint8_t bits = (glyph != nullptr && line + 1 < UIFONT_HEIGHT) ? glyph->rows[line + 1] : 0;
			const bool cursor = row == term->y && column == term->x && line == TERMINAL_CELL - 1;
			pens[0] = pens[1] = cursor ? 1 : 0;
			// Bit 7 is the leftmost dot and goes to pens[2]; bit 0 goes to pens[9].
			for (int dx = 0; dx < 8; dx++)
				pens[dx + 2] = cursor ? 1 : uint16_t((bits >> (7 - dx)) & 1);
		}
	}
	// Records what the picture was made from, for draw_device to compare on the next update.
	std::memcpy(term->drawn, term->buffer, sizeof(term->buffer));
	term->drawn_x = term->x;
	term->drawn_y = term->y;
	term->picture_valid = true;
}

} // anonymous namespace

// Both screens share this geometry, which must equal the size of the picture array, and the
// palette's two entries are the pens 0 and 1 that draw_picture writes.
#define TERMINAL_SCREEN(tag, update) \
	MCONFIG_SCREEN_ADD(tag, RASTER) \
	MCONFIG_SCREEN_REFRESH_RATE(50) \
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000)) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(TERMINAL_COLUMNS * TERMINAL_CELL, TERMINAL_ROWS * TERMINAL_CELL) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, TERMINAL_COLUMNS * TERMINAL_CELL - 1, 0, TERMINAL_ROWS * TERMINAL_CELL - 1) \
	MCONFIG_PALETTE_LENGTH(2) \
	MCONFIG_PALETTE_INIT(palette_init_black_and_white) \
	MCONFIG_VIDEO_UPDATE(update)

MCONFIG_START(generic_terminal)
	MCONFIG_DEVICE_ADD(TERMINAL_TAG, GENERIC_TERMINAL, 0)
	TERMINAL_SCREEN(TERMINAL_SCREEN_TAG, terminal_video_update)
MCONFIG_END

MCONFIG_START(generic_teleprinter)
	MCONFIG_DEVICE_ADD(TELEPRINTER_TAG, GENERIC_TELEPRINTER, 0)
	TERMINAL_SCREEN(TELEPRINTER_SCREEN_TAG, teleprinter_video_update)
MCONFIG_END

#define TERM_KEY(bit, item) PORT_BIT(bit, 0, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item))
INPUT_PORTS_START(generic_terminal)
	PORT_START("TERM_LINEC")
	TERM_KEY(0x01, LSHIFT) PORT_NAME("Shift") PORT_CODE(KEYCODE(ITEM_ID_RSHIFT))
	TERM_KEY(0x02, LCONTROL) PORT_NAME("Ctrl") PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	PORT_START("TERM_LINE0")
	TERM_KEY(0x01, 0) TERM_KEY(0x02, 1) TERM_KEY(0x04, 2) TERM_KEY(0x08, 3)
	TERM_KEY(0x10, 4) TERM_KEY(0x20, 5) TERM_KEY(0x40, 6) TERM_KEY(0x80, 7)
	PORT_START("TERM_LINE1")
	TERM_KEY(0x01, 8) TERM_KEY(0x02, 9) TERM_KEY(0x04, MINUS) TERM_KEY(0x08, EQUALS)
	TERM_KEY(0x10, OPENBRACE) TERM_KEY(0x20, CLOSEBRACE) TERM_KEY(0x40, COLON) TERM_KEY(0x80, QUOTE)
	PORT_START("TERM_LINE2")
	TERM_KEY(0x01, COMMA) TERM_KEY(0x02, STOP) TERM_KEY(0x04, SLASH) TERM_KEY(0x08, TILDE)
	TERM_KEY(0x10, BACKSLASH) TERM_KEY(0x20, A) TERM_KEY(0x40, B) TERM_KEY(0x80, C)
	PORT_START("TERM_LINE3")
	TERM_KEY(0x01, D) TERM_KEY(0x02, E) TERM_KEY(0x04, F) TERM_KEY(0x08, G)
	TERM_KEY(0x10, H) TERM_KEY(0x20, I) TERM_KEY(0x40, J) TERM_KEY(0x80, K)
	PORT_START("TERM_LINE4")
	TERM_KEY(0x01, L) TERM_KEY(0x02, M) TERM_KEY(0x04, N) TERM_KEY(0x08, O)
	TERM_KEY(0x10, P) TERM_KEY(0x20, Q) TERM_KEY(0x40, R) TERM_KEY(0x80, S)
	PORT_START("TERM_LINE5")
	TERM_KEY(0x01, T) TERM_KEY(0x02, U) TERM_KEY(0x04, V) TERM_KEY(0x08, W)
	TERM_KEY(0x10, X) TERM_KEY(0x20, Y) TERM_KEY(0x40, Z) TERM_KEY(0x80, SPACE)
	PORT_START("TERM_LINE6")
	TERM_KEY(0x01, ENTER) TERM_KEY(0x02, BACKSPACE) TERM_KEY(0x04, TAB) TERM_KEY(0x08, ESC)
	TERM_KEY(0x10, END) PORT_NAME("Line Feed") TERM_KEY(0x20, DEL)
INPUT_PORTS_END

void terminal_write(running_device *device, uint32_t, uint8_t data)
{
	terminal_state *term = get_token(device);
	switch (data)
	{
		case 0x07:   // BEL
			break;
		case 0x08:
			// Only moves the cursor: the character stays, and column 0 does not wrap to the row
			// above.
			if (term->x > 0)
				term->x--;
			break;
		case 0x09:
			// Setting the low three bits and adding 1 gives the next multiple of 8: 0 goes to 8,
			// and 8 to 16. From 72-79 the result is 80, which is held at 79. The cells passed over
			// are not changed.
			term->x = (term->x | 7) + 1;
			if (term->x >= TERMINAL_COLUMNS)
				term->x = TERMINAL_COLUMNS - 1;
			break;
		case 0x0a:
			line_feed(term);
			break;
		case 0x0c:
			clear_screen(term);
			break;
		case 0x0d:
			term->x = 0;
			break;
		default:
			// Other control codes are dropped. Codes from 0x80 up are stored, though glyph_for has
			// no glyph for them and they appear blank.
			if (data < 0x20)
				break;
			term->buffer[term->y][term->x] = data;
			// Wraps as soon as column 79 is filled, so x never stays at 80. Eighty characters
			// followed by CR and LF thus move down two rows, and filling the last cell scrolls.
			if (++term->x == TERMINAL_COLUMNS)
			{
				term->x = 0;
				line_feed(term);
			}
			break;
	}
}

// Outside the screen the result is 0, which differs from the space of a blank cell.
uint8_t terminal_char_at(running_device *device, int column, int row)
{
	if (column < 0 || column >= TERMINAL_COLUMNS || row < 0 || row >= TERMINAL_ROWS)
		return 0;
	return get_token(device)->buffer[row][column];
}

void terminal_get_cursor(running_device *device, int *column, int *row)
{
	*column = get_token(device)->x;
	*row = get_token(device)->y;
}

namespace {

uint32_t draw_device(running_device *screen, const char *tag, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_device *device = machine_find_device(screen->machine, tag);
	if (device == nullptr)
		return 0;
	terminal_state *term = get_token(device);
	// Comparing contents catches every change, whichever path made it, without terminal_write
	// having to set a flag.
	if (!term->picture_valid || term->drawn_x != term->x || term->drawn_y != term->y ||
	    std::memcmp(term->drawn, term->buffer, sizeof(term->buffer)) != 0)
		draw_picture(term);
	const int min_x = std::max(cliprect->min_x, 0);
	const int max_x = std::min(cliprect->max_x, TERMINAL_COLUMNS * TERMINAL_CELL - 1);
	const int max_y = std::min(cliprect->max_y, TERMINAL_ROWS * TERMINAL_CELL - 1);
	// The limits are inclusive, hence the + 1 in the copy size. The min_x <= max_x test matters
	// because an empty clip would give a negative width, which turns into a huge size_t.
	for (int y = std::max(cliprect->min_y, 0); y <= max_y && min_x <= max_x; y++)
		std::memcpy(bitmap_addr16(bitmap, y, min_x), &term->picture[y][min_x], size_t(max_x - min_x + 1) * sizeof(uint16_t));
	return 0;
}

} // anonymous namespace

uint32_t terminal_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return draw_device(screen, TERMINAL_TAG, bitmap, cliprect);
}

uint32_t teleprinter_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	return draw_device(screen, TELEPRINTER_TAG, bitmap, cliprect);
}

void generic_terminal_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(terminal_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(terminal_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(terminal_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Generic Terminal"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Terminal"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/machine/terminal.cpp"); break;
	}
}

// Overrides only the name; start, reset, token size and the rest come from the terminal's answers.
void generic_teleprinter_get_info(const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_NAME: std::strcpy(info->s, "Generic Teleprinter"); break;
		default:               generic_terminal_get_info(device, state, info); break;
	}
}
