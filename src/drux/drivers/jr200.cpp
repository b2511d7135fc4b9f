// jr200.cpp - the National JR-200, preliminary: a 6802 at 890 kHz with
// 16 KB of RAM, BASIC and system ROMs, a 32 x 24 screen of characters or
// 2 x 2 block cells with colour attributes inside a border, and 32 I/O
// registers, of which register 1 gives the code of the keys down. Sound,
// the cassette and the keyboard microcontroller are not emulated.
//
//   0000-3FFF RAM   A000-BFFF BASIC   C000-C7FF video RAM (characters from
//   C100, attributes from C500)   C800-C81F I/O   CA00 border   E000 ROM
//
// Its files:
//   tests  tests/drux/drivers/test_jr200.cpp
#include "emu/cpu/m6800/m6800.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <algorithm>

namespace {

// Runs the keyboard, I/O registers and screen of a machine whose CPU sees them all as memory. The
// address map points the video RAM and border pointers at RAM, so the CPU writes there directly
// and the video update reads the same bytes once a frame. Register accesses go through a pair of
// handlers sharing one 32-byte array, in which a read can change what the next read returns. Key
// codes are not stored: they are worked out from the input ports whenever the program reads
// register 1. Colours rest on one pen layout that the palette, the character decoding and the
// drawing must all keep.
uint8_t io_regs[0x20];
uint8_t *jr200_vram;
uint8_t *jr200_border;

/* ----- keyboard ----- */

// clang-format off
const uint8_t jr200_plain[9][8] = {
	{ 0x00, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37 },
	{ 0x38, 0x39, 0x30, 0x2d, 0x5e, 0x08, 0x7f, 0x2d },
	{ 0x37, 0x38, 0x39, 0x09, 0x71, 0x77, 0x65, 0x72 },
	{ 0x74, 0x79, 0x75, 0x69, 0x6f, 0x70, 0x40, 0x5b },
	{ 0x1b, 0x2b, 0x34, 0x35, 0x36, 0x61, 0x73, 0x64 },
	{ 0x66, 0x67, 0x68, 0x6a, 0x6b, 0x6c, 0x3b, 0x3a },
	{ 0x0d, 0x0a, 0x1e, 0x31, 0x32, 0x33, 0x7a, 0x78 },
	{ 0x63, 0x76, 0x62, 0x6e, 0x6d, 0x2c, 0x2e, 0x2f },
	{ 0x1d, 0x1f, 0x1c, 0x30, 0x2e, 0x20, 0x00, 0x00 },
};
// Must keep the layout of the plain table: the first index is the number of the ROWn port and the
// second the bit of the key's mask. Q, mask 0x10 of ROW2, is entry [2][4], 0x71 in the plain table
// and 0x51 here. Moving a key in the input ports means moving it in both tables.
const uint8_t jr200_shifted[9][8] = {
	{ 0x00, 0x21, 0x40, 0x23, 0x24, 0x25, 0x5e, 0x26 },
	{ 0x2a, 0x28, 0x29, 0x3d, 0x10, 0x08, 0x7f, 0x2d },
	{ 0x37, 0x38, 0x39, 0x09, 0x51, 0x57, 0x45, 0x52 },
	{ 0x54, 0x59, 0x55, 0x49, 0x4f, 0x50, 0x40, 0x7b },
	{ 0x1b, 0x2b, 0x34, 0x35, 0x36, 0x41, 0x53, 0x44 },
	{ 0x46, 0x47, 0x48, 0x4a, 0x4b, 0x4c, 0x2b, 0x2a },
	{ 0x0d, 0x0a, 0x1e, 0x31, 0x32, 0x33, 0x5a, 0x58 },
	{ 0x43, 0x56, 0x42, 0x4e, 0x4d, 0x3c, 0x3e, 0x3f },
	{ 0x1d, 0x1f, 0x1c, 0x30, 0x2e, 0x20, 0x00, 0x00 },
};
// clang-format on

// The last key down in scan order wins; LOCK or a SHIFT picks the shifted table.
uint8_t jr200_key_code(running_machine *machine)
{
	static const char *const rows[9] = { "ROW0", "ROW1", "ROW2", "ROW3", "ROW4", "ROW5", "ROW6", "ROW7", "ROW8" };
	// LOCK and the two SHIFT keys are ORed, so SHIFT does not undo LOCK, and LOCK affects digits
	// as well: "1" gives 0x21 instead of 0x31. The CTRL bits 0x08 and 0x10 fall outside the mask
	// and do not change the code.
	const uint8_t (*table)[8] = (input_port_read(machine, "ROW9") & 0x07) ? jr200_shifted : jr200_plain;
	// Zero is what the program reads with no key down.
	uint8_t code = 0;
	for (int row = 0; row < 9; row++)
	{
		const uint32_t keys = input_port_read(machine, rows[row]);
		// A clear bit is a key held down. The scan does not stop at the first one: with "1" (row
		// 0) and Q (row 2) both down, 0x31 is replaced by 0x71.
		for (int bit = 0; bit < 8; bit++)
			if (!(keys & (1u << bit)))
				code = table[row][bit];
	}
	return code;
}

/* ----- I/O registers ----- */

uint8_t io_reg_r(address_space *space, offs_t offset)
{
	// The mapped range is exactly 32 bytes, so the mask changes nothing there; it keeps the array
	// index in range should the handler be mapped more widely.
	offset &= 0x1f;
	switch (offset)
	{
	case 0x01:
		return jr200_key_code(space->machine);
	case 0x03:
		return 0x73;
	case 0x07:
		// Each read flips bit 0 of the stored byte first, so bit 7 of the result alternates: from
		// a stored 0 the reads give 0xe0, 0x60, 0xe0. A write sets the phase through its bit 0;
		// after writing 1 the next read gives 0x60.
		io_regs[0x07] ^= 0x01;
		return (io_regs[0x07] & 0x01) ? 0xe0 : 0x60;
	case 0x0a:
		// Bit 0 is hidden from the reader but kept in the array: a stored 0xff reads as 0xfe.
		return io_regs[0x0a] & 0xfe;
	case 0x0e:
		return 0x00;
	case 0x10:
		// Bits 0 and 6 both set make the read return 0 and clear the register, so it stays 0 until
		// written again. A stored 0x41 is lost this way, while 0x40 alone reads back as 0x40 each
		// time.
		if ((io_regs[0x10] & 0x41) == 0x41)
		{
			io_regs[0x10] = 0;
			return 0x00;
		}
		return io_regs[0x10];
	case 0x16:
		return 0x4e;
	case 0x1c:
	{
		// The old value is returned and bit 0 set afterwards: following a write of 0x00 the first
		// read gives 0x00 and later ones 0x01.
		const uint8_t old = io_regs[0x1c];
		io_regs[0x1c] |= 0x01;
		return old;
	}
	default:
		return io_regs[offset];
	}
}

// Only stores the byte; effects appear when the register is read. Registers 1, 3, 0x0e and 0x16
// accept writes too, but their reads do not use the stored value.
void io_reg_w(address_space *, offs_t offset, uint8_t data)
{
	io_regs[offset & 0x1f] = data;
}

void jr200_interrupt(running_device *device)
{
	// HOLD_LINE keeps the request up until the CPU takes it, so an interrupt raised while
	// interrupts are masked is still served later.
	cpu_queue_input_line(device, INPUT_LINE_IRQ0, HOLD_LINE);
}

/* ----- video ----- */

// Colour code c: pen 2c + 1 (set pixels) from bits 0-2, pen 2c from bits
// 3-5, each as blue, red, green.
void jr200_palette_init(running_machine *machine, const uint8_t *)
{
	// Takes three bits, 1 blue, 2 red and 4 green. Code 0x0a has 2 in its low bits and 1 in the
	// high ones, so pen 21 becomes red and pen 20 blue.
	auto colour = [](int bits) {
		return rgb_t(0xff000000u | ((bits & 2) ? 0xff0000u : 0) | ((bits & 4) ? 0x00ff00u : 0) | ((bits & 1) ? 0xffu : 0));
	};
	for (int c = 0; c < 64; c++)
	{
		palette_set_entry_color(machine->palette, uint32_t(2 * c + 1), colour(c & 7));
		palette_set_entry_color(machine->palette, uint32_t(2 * c), colour(c >> 3));
	}
}

// Fills one 4 x 4 quarter of a cell. Rectangle bounds are inclusive, hence the + 3. The rectangle
// is cut to the clip by hand, and one that falls wholly outside is dropped before the fill, since
// its bounds would be reversed. A null clip skips the cutting.
void jr200_block(bitmap_t *bitmap, const rectangle *clip, int x, int y, uint32_t pen)
{
	rectangle r = { x, x + 3, y, y + 3 };
	if (clip != nullptr)
	{
		r.min_x = std::max(r.min_x, clip->min_x);
		r.max_x = std::min(r.max_x, clip->max_x);
		r.min_y = std::max(r.min_y, clip->min_y);
		r.max_y = std::min(r.max_y, clip->max_y);
		if (r.min_x > r.max_x || r.min_y > r.max_y)
			return;
	}
	bitmap_fill_rect(bitmap, &r, pen);
}

// The border colour is laid over the whole clip first and the cells are drawn on top, so it
// survives only in the 16-pixel frame around them.
uint32_t jr200_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	const gfx_element *gfx = screen->machine->gfx[0];
	// the border colour is the foreground of bits 0-2; higher bits would pass the palette
	bitmap_fill_rect(bitmap, cliprect, 2u * (*jr200_border & 7u) + 1u);
	for (int row = 0; row < 24; row++)
		for (int col = 0; col < 32; col++)
		{
			// Row 1, column 2 takes its character from C122 and its attribute from C522, and lands
			// at x 32, y 24. Each table is 768 bytes, so the last attribute is the last byte of
			// video RAM.
			const uint8_t ch = jr200_vram[0x100 + 32 * row + col];
			const uint8_t at = jr200_vram[0x500 + 32 * row + col];
			const int x = 16 + 8 * col, y = 16 + 8 * row;
			// With bit 7 set, both bytes hold colours, each in bits 0-2 and 3-5: character 0x0a
			// with attribute 0x84 gives red and blue above green and black. Pens 2n + 1 for n
			// below 8 are the plain foreground colours. Otherwise bits 0-5 are a colour code;
			// character pixels are only 0 or 1, so transparent pen 15 matches none and the
			// background is drawn too.
			if (at & 0x80)
			{
				jr200_block(bitmap, cliprect, x, y, 2u * (ch & 7u) + 1u);
				jr200_block(bitmap, cliprect, x + 4, y, 2u * ((ch >> 3) & 7u) + 1u);
				jr200_block(bitmap, cliprect, x, y + 4, 2u * (at & 7u) + 1u);
				jr200_block(bitmap, cliprect, x + 4, y + 4, 2u * ((at >> 3) & 7u) + 1u);
			}
			else
				gfx_draw_transparent_pen(bitmap, cliprect, gfx, ch, at & 0x3f, 0, 0, x, y, 15);
		}
	return 0;
}

} // namespace

// clang-format off
static ADDRESS_MAP_START(jr200_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_RAM
	AM_RANGE(0xa000, 0xbfff) AM_ROM
	AM_RANGE(0xc000, 0xc7ff) AM_RAM AM_BASE(&jr200_vram)
	AM_RANGE(0xc800, 0xc81f) AM_READWRITE(io_reg_r, io_reg_w)
	AM_RANGE(0xca00, 0xca00) AM_RAM AM_BASE(&jr200_border)
	AM_RANGE(0xe000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(jr200_io, ADDRESS_SPACE_IO, 8)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active low, the modifiers of ROW9 active high ----- */

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define MOD(mask, name, item) PORT_BIT(mask, 0x00, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(jr200)
	PORT_START("ROW0")
	KEY(0x01, "HELP", TILDE) KEY(0x02, "1", 1) KEY(0x04, "2", 2) KEY(0x08, "3", 3)
	KEY(0x10, "4", 4) KEY(0x20, "5", 5) KEY(0x40, "6", 6) KEY(0x80, "7", 7)
	PORT_START("ROW1")
	KEY(0x01, "8", 8) KEY(0x02, "9", 9) KEY(0x04, "0", 0) KEY(0x08, "-", MINUS)
	KEY(0x10, "=", EQUALS) KEY(0x20, "BACKSPACE", BACKSPACE) KEY(0x40, "DEL", DEL) KEY(0x80, "Keypad -", MINUS_PAD)
	PORT_START("ROW2")
	KEY(0x01, "Keypad 7", 7_PAD) KEY(0x02, "Keypad 8", 8_PAD) KEY(0x04, "Keypad 9", 9_PAD) KEY(0x08, "TAB", TAB)
	KEY(0x10, "Q", Q) KEY(0x20, "W", W) KEY(0x40, "E", E) KEY(0x80, "R", R)
	PORT_START("ROW3")
	KEY(0x01, "T", T) KEY(0x02, "Y", Y) KEY(0x04, "U", U) KEY(0x08, "I", I)
	KEY(0x10, "O", O) KEY(0x20, "P", P) KEY(0x40, "[", OPENBRACE) KEY(0x80, "]", CLOSEBRACE)
	PORT_START("ROW4")
	KEY(0x01, "ESC", ESC) KEY(0x02, "Keypad +", PLUS_PAD) KEY(0x04, "Keypad 4", 4_PAD) KEY(0x08, "Keypad 5", 5_PAD)
	KEY(0x10, "Keypad 6", 6_PAD) KEY(0x20, "A", A) KEY(0x40, "S", S) KEY(0x80, "D", D)
	PORT_START("ROW5")
	KEY(0x01, "F", F) KEY(0x02, "G", G) KEY(0x04, "H", H) KEY(0x08, "J", J)
	KEY(0x10, "K", K) KEY(0x20, "L", L) KEY(0x40, ";", COLON) KEY(0x80, ":", QUOTE)
	PORT_START("ROW6")
	KEY(0x01, "RETURN", ENTER) KEY(0x02, "LINE FEED", ENTER_PAD) KEY(0x04, "\xe2\x86\x91", UP)
	KEY(0x08, "Keypad 1", 1_PAD) KEY(0x10, "Keypad 2", 2_PAD) KEY(0x20, "Keypad 3", 3_PAD)
	KEY(0x40, "Z", Z) KEY(0x80, "X", X)
	PORT_START("ROW7")
	KEY(0x01, "C", C) KEY(0x02, "V", V) KEY(0x04, "B", B) KEY(0x08, "N", N)
	KEY(0x10, "M", M) KEY(0x20, ",", COMMA) KEY(0x40, ".", STOP) KEY(0x80, "/", SLASH)
	PORT_START("ROW8")
	KEY(0x01, "\xe2\x86\x90", LEFT) KEY(0x02, "\xe2\x86\x93", DOWN) KEY(0x04, "\xe2\x86\x92", RIGHT)
	KEY(0x08, "Keypad 0", 0_PAD) KEY(0x10, "Keypad .", ASTERISK) KEY(0x20, "SPACE", SPACE)
	PORT_BIT(0xc0, 0xc0, UNUSED)
	PORT_START("ROW9")
	MOD(0x01, "LOCK", CAPSLOCK) PORT_TOGGLE
	MOD(0x02, "LEFT SHIFT", LSHIFT) MOD(0x04, "RIGHT SHIFT", RSHIFT)
	MOD(0x08, "LEFT CTRL", LCONTROL) MOD(0x10, "RIGHT CTRL", RCONTROL)
	PORT_BIT(0xe0, 0x00, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef MOD
#undef KEY

/* ----- machine configuration ----- */

// 8 x 8, 1 bit a pixel, bit 7 leftmost
static const gfx_layout jr200_charlayout = { 8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                         { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8 };

// Becomes gfx[0], which the video update draws from. At one bit a pixel each of the 64 colour
// codes spans two pens, filling the palette of 128. The null entry ends the list.
static const gfx_decode_entry jr200_gfxdecode[] = { { "char", 0, &jr200_charlayout, 0, 64, 0, 0 },
	                                                { nullptr, 0, nullptr, 0, 0, 0, 0 } };

// The literal periods are in attoseconds: a frame lasts 20 ms and the interrupt comes every 50
// microseconds, about 44 CPU clocks. The 288 x 224 screen is the 256 x 192 cell area plus 16
// pixels on each side, matching the offsets in the video update.
MCONFIG_START(jr200_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6802_get_info, 890000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, jr200_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, jr200_io)
	MCONFIG_CPU_PERIODIC_INT(jr200_interrupt, 50000000000000LL)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(20000000000000000LL)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(288, 224)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 287, 0, 223)
	MCONFIG_GFXDECODE(jr200_gfxdecode)
	MCONFIG_PALETTE_LENGTH(128)
	MCONFIG_PALETTE_INIT(jr200_palette_init)
	MCONFIG_VIDEO_UPDATE(jr200_video_update)
MCONFIG_END

ROM_START(jr200)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("basic.rom", 0xa000, 0x2000, CRC(cc53eb52))
	ROM_LOAD("jr200u.bin", 0xe000, 0x2000, CRC(37ca3080))
	ROM_REGION(0x10000, "mn1544", ROMREGION_ERASEFF)
	ROM_LOAD("mn1544.bin", 0x0000, 0x0400, NO_DUMP)
	ROM_REGION(0x0800, "char", ROMREGION_ERASEFF)
	ROM_LOAD("char.rom", 0x0000, 0x0800, CRC(cb641624))
ROM_END

extern const game_driver driver_jr200;
// The extern declaration before it is needed because a const object at namespace scope would
// otherwise be private to its source file, out of reach of a driver list.
const game_driver driver_jr200 = { "src/drux/drivers/jr200.cpp", "0", "jr200", "JR-200", "1982", "National",
	                               jr200_machine_config, INPUT_PORTS_NAME(jr200), nullptr, ROM_NAME(jr200), nullptr,
	                               GAME_NOT_WORKING | GAME_NO_SOUND };
