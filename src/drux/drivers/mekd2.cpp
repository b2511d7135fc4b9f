// mekd2.cpp - Motorola's MEK6800D2 evaluation kit (preliminary): a 6800 at
// 614.4 kHz, 256 bytes of RAM at 0x0000 and 128 at 0xa000, the 1 KB monitor
// ROM at 0xe000 (mirrored to 0xffff) and a display latch at 0x8020-0x8023
// that loads the six seven-segment digits. The digits and a picture of the
// keypad are drawn on one screen; the program cannot read the keypad.
//
// "d2" cartridge files load into the CPU's region:
//   0   9      "MEK6800D2"
//   9   2      load address, little-endian
//   11  2      byte count, little-endian
//   13  1      ignored
//   14  count  data (a file that ends early stores what it holds)
//
// Its files:
//   video  src/drux/video/mekd2.cpp
//   tests  tests/drux/drivers/test_mekd2.cpp
#include "drux/drivers/mekd2.h"

#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "emu/cpu/m6800/m6800.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/video.h"

#include <cstring>

namespace {

// The last byte written to each of the addresses 0x8020-0x8023. It lives outside the machine, so
// the driver initialisation has to clear it.
uint8_t kbd_latch[4];

// The program first writes the segments to 0x8020, then the digit choice to 0x8022, and that
// second write does the loading. Example: 0xf9 then 0x20 puts code 0x06, segments b and c, a "1",
// into the leftmost digit. Several choice bits load several digits with one pattern, no bits load
// none, and digits not chosen keep what they show.
void mekd2_kbd_w(address_space *, offs_t offset, uint8_t data)
{
	// The byte is stored before the test, so writes to the other three addresses are remembered
	// without touching the display.
	kbd_latch[offset & 3] = data;
	if (offset != 2)
		return;
	// Bit 5 is digit 0 on the left and bit 0 is digit 5 on the right; bits 6 and 7 choose nothing.
	mekd2_led *leds = mekd2_led_state();
	for (int d = 0; d < 6; d++)
		if (data & (0x20 >> d))
		{
			// The complement is computed as an int, so the cast is needed to drop the bits above
			// the eighth.
			leds[d].code = uint8_t(~kbd_latch[0]);   // segments are active low
			leds[d].colour = 14;
		}
}

// Returns 0 when the file is accepted, or 1 after setting the image error. The CPU's region is
// first written after all 14 header bytes have been read, so a rejected file leaves memory as it
// was.
int mekd2_rom_load(running_device *image)
{
	static const char magic[] = "MEK6800D2";
	uint8_t buffer[9];
	// The length is tested first, so a short read never gets its unfilled buffer bytes compared.
	// Nine bytes are compared because the file holds no terminating zero.
	if (image_file_read(image, buffer, 9) != 9 || std::memcmp(buffer, magic, 9) != 0)
	{
		// Logs the expected text, not the buffer, which has no terminator and could not be printed
		// as a string.
		logerror("mekd2_rom_load: magic '%s' not found\n", magic);
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "not a MEK6800D2 file");
		return 1;
	}
	// All five bytes are read, though the last is ignored, to leave the file position at the first
	// data byte.
	uint8_t header[5];
	if (image_file_read(image, header, 5) != 5)
	{
		logerror("mekd2_rom_load: the file ends inside its header\n");
		image_set_error(image, IMAGE_ERROR_INVALIDIMAGE, "the file ends inside its header");
		return 1;
	}
	// Low byte first: 0x00 0x01 means address 0x0100.
	uint16_t addr = uint16_t(header[0] | (header[1] << 8));
	// At most 65535; a count of 0 loads nothing and still succeeds.
	const uint16_t count = uint16_t(header[2] | (header[3] << 8));
	uint8_t *region = memory_region_base(image->machine, "maincpu");
	for (uint32_t i = 0; i < count; i++)
	{
		uint8_t byte;
		// A file that ends early still counts as loaded: the bytes stored so far stay and the
		// function returns 0.
		if (image_file_read(image, &byte, 1) != 1)
			break;
		region[addr++] = byte;   // the region is 64 KB: the address wraps inside it
	}
	return 0;
}

/* ----- the pictures the driver initialisation builds ----- */

// Segments a-g of an 18 x 24 LED digit.
const char *const SEGMENTS[24] = {
	"....aaaaaaaaaaaaa.", "...f.aaaaaaaaaaa.b", "...ff.aaaaaaaaa.bb", "...fff.........bbb",
	"...fff.........bbb", "...fff.........bbb", "..fff.........bbb.", "..fff.........bbb.",
	"..fff.........bbb.", "..ff...........bb.", "..f.ggggggggggg.b.", "..gggggggggggggg..",
	".e.ggggggggggg.c..", ".ee...........cc..", ".eee.........ccc..", ".eee.........ccc..",
	".eee.........ccc..", "eee.........ccc...", "eee.........ccc...", "eee.........ccc...",
	"ee.ddddddddd.cc...", "e.ddddddddddd.c...", ".ddddddddddddd....", "..................",
};

// Key glyphs on a 7 x 7 grid, drawn twice the size in pen 3.
struct glyph
{
	char        key;
	// Each row must hold seven characters, since build_key indexes them without checking the
	// length. '#' is drawn, anything else is left alone.
	const char *rows[7];
};
// Searched by character, so the two E keys share one entry. The space has no entry, which is what
// leaves a blank key blank.
const glyph GLYPHS[] = {
	{ '0', { " ##### ", "#     #", "#    ##", "#  #  #", "##    #", "#     #", " ##### " } },
	{ '1', { "   #   ", "  ##   ", " # #   ", "   #   ", "   #   ", "   #   ", " ##### " } },
	{ '2', { " ##### ", "#     #", "      #", " ##### ", "#      ", "#      ", "#######" } },
	{ '3', { " ##### ", "#     #", "      #", "  #### ", "      #", "#     #", " ##### " } },
	{ '4', { "#    # ", "#    # ", "#    # ", "#######", "     # ", "     # ", "     # " } },
	{ '5', { "#######", "#      ", "###### ", "      #", "      #", "#     #", " ##### " } },
	{ '6', { " ##### ", "#      ", "#      ", "###### ", "#     #", "#     #", " ##### " } },
	{ '7', { "#######", "      #", "     # ", "    #  ", "   #   ", "   #   ", "   #   " } },
	{ '8', { " ##### ", "#     #", "#     #", " ##### ", "#     #", "#     #", " ##### " } },
	{ '9', { " ##### ", "#     #", "#     #", " ######", "      #", "      #", " ##### " } },
	{ 'A', { "  ###  ", " #   # ", "#     #", "#     #", "#######", "#     #", "#     #" } },
	{ 'B', { "###### ", "#     #", "#     #", "###### ", "#     #", "#     #", "###### " } },
	{ 'C', { " ##### ", "#     #", "#      ", "#      ", "#      ", "#     #", " ##### " } },
	{ 'D', { "###### ", "#     #", "#     #", "#     #", "#     #", "#     #", "###### " } },
	{ 'E', { "#######", "#      ", "#      ", "#####  ", "#      ", "#      ", "#######" } },
	{ 'F', { "#######", "#      ", "#      ", "#####  ", "#      ", "#      ", "#      " } },
	{ 'M', { "#     #", "##   ##", "# # # #", "#  #  #", "#     #", "#     #", "#     #" } },
	{ 'R', { "###### ", "#     #", "#     #", "###### ", "#   #  ", "#    # ", "#     #" } },
	{ 'G', { " ##### ", "#     #", "#      ", "#  ####", "#     #", "#     #", " ##### " } },
};

// The glyph of each key; ' ' a blank key, 's' the switch, 0 nothing at all.
const char KEY_GLYPH[24] = { '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'A', 'B',
	                         'C', 'D', 'E', 'F', 'M', 'E', 'R', 'G', ' ', ' ', 's', 0 };

// Stores one two-bit pixel in a 24 x 18 picture, four pixels to a byte, leftmost in the top bits,
// six bytes to a row. Example: x 5, y 2, pen 3 goes to byte 2 * 6 + 1 = 13 with shift 4, setting
// 0x30. Nothing is range-checked: x must be 0-23, y 0-17 and pen 0-3.
void set_pen(uint8_t *picture, int x, int y, int pen)
{
	uint8_t &byte = picture[y * 6 + x / 4];
	const int shift = 6 - 2 * (x % 4);
	// The old two bits are cleared first, so a later pen replaces an earlier one instead of mixing
	// with it.
	byte = uint8_t((byte & ~(3 << shift)) | (pen << shift));
}

// Expects a cleared picture, as it draws just the pixels that differ from pen 0.
void build_key(uint8_t *picture, char key)
{
	if (key == 's')
	{
		// The switch is an outline in pen 1 with a solid block in pen 3 in its left half.
		for (int y = 2; y <= 16; y++)
			for (int x = 1; x <= 22; x++)
				if (y == 2 || y == 16 || x == 1 || x == 22)
					set_pen(picture, x, y, 1);
		for (int y = 4; y <= 15; y++)
			for (int x = 3; x <= 10; x++)
				set_pen(picture, x, y, 3);
		return;
	}
	// A character without a glyph draws nothing. Each '#' becomes a 2 x 2 block, with n & 1 as its
	// column and n >> 1 as its row; from the origin at (5, 2) the glyph covers x 5-18 and y 2-15,
	// inside the 24 x 18 key.
	for (const glyph &g : GLYPHS)
		if (g.key == key)
			for (int r = 0; r < 7; r++)
				for (int c = 0; c < 7; c++)
					if (g.rows[r][c] == '#')
						for (int n = 0; n < 4; n++)
							set_pen(picture, 5 + 2 * c + (n & 1), 2 + 2 * r + (n >> 1), 3);
}

// The ROM set supplies no files for gfx1 and gfx2, so their contents are computed here, in exactly
// the bit order that led_layout and key_layout describe. Changing a picture's size means changing
// the builder, the layout and the region size together.
void mekd2_driver_init(running_machine *machine)
{
	std::memset(kbd_latch, 0, sizeof(kbd_latch));
	uint8_t *digits = memory_region_base(machine, "gfx1");
	// 128 patterns of 72 bytes make 0x2400. The region arrives filled with 0xff, and the loop
	// below can only add bits, so without this each digit would be solid.
	std::memset(digits, 0, 0x2400);
	// The picture number is itself the segment mask, bit 0 for a up to bit 6 for g, so a digit's
	// code selects its picture directly. Picture 0x06 starts at byte 6 * 72 = 432 and has b and c
	// lit.
	for (int i = 0; i < 128; i++)
		for (int y = 0; y < 24; y++)
			for (int x = 0; x < 18; x++)
			{
				const char s = SEGMENTS[y][x];
				if (s >= 'a' && s <= 'g' && (i & (1 << (s - 'a'))))
					digits[i * 72 + y * 3 + x / 8] |= uint8_t(0x80 >> (x % 8));
			}
	uint8_t *keys = memory_region_base(machine, "gfx2");
	// 24 keys of 108 bytes make 0xa20; left at 0xff, the background would be pen 3.
	std::memset(keys, 0, 0xa20);
	for (int k = 0; k < 24; k++)
		if (KEY_GLYPH[k] != 0)
			build_key(keys + k * 108, KEY_GLYPH[k]);
}

// One bit per pixel. A row takes 24 bits although 18 are shown, because the builder starts each
// row on a new byte; 24 such rows give the 576 bits from one picture to the next.
const gfx_layout led_layout = {
	18, 24, 128, 1, { 0 },
	{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 },
	{ 0 * 24, 1 * 24, 2 * 24, 3 * 24, 4 * 24, 5 * 24, 6 * 24, 7 * 24, 8 * 24, 9 * 24, 10 * 24, 11 * 24,
	  12 * 24, 13 * 24, 14 * 24, 15 * 24, 16 * 24, 17 * 24, 18 * 24, 19 * 24, 20 * 24, 21 * 24, 22 * 24, 23 * 24 },
	576, nullptr, nullptr
};

// Two bits per pixel, so x advances by 2, a row is 48 bits (the 6 bytes set_pen multiplies y by)
// and a key is 864 bits, or 108 bytes.
const gfx_layout key_layout = {
	24, 18, 24, 2, { 0, 1 },
	{ 0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40, 42, 44, 46 },
	{ 0 * 48, 1 * 48, 2 * 48, 3 * 48, 4 * 48, 5 * 48, 6 * 48, 7 * 48, 8 * 48, 9 * 48, 10 * 48, 11 * 48,
	  12 * 48, 13 * 48, 14 * 48, 15 * 48, 16 * 48, 17 * 48 },
	18 * 48, nullptr, nullptr
};

// The digits have 16 colours of two pens, 0-31, and the keys two colours of four pens, 32-39,
// which together fill the palette of 40. Digit colour 14 therefore draws with pens 28 and 29.
const gfx_decode_entry mekd2_gfxdecode[] = { { "gfx1", 0, &led_layout, 0, 16, 0, 0 },
	                                         { "gfx2", 0, &key_layout, 32, 2, 0, 0 },
	                                         { nullptr, 0, nullptr, 0, 0, 0, 0 } };

} // namespace

// clang-format off
static ADDRESS_MAP_START(mekd2_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x00ff) AM_RAM
	AM_RANGE(0x8020, 0x8023) AM_WRITE(mekd2_kbd_w)
	AM_RANGE(0xa000, 0xa07f) AM_RAM
	AM_RANGE(0xe000, 0xe3ff) AM_ROM AM_MIRROR(0x1c00)
ADDRESS_MAP_END
// clang-format on

/* ----- the keypad: key k is bit 0x40 >> (k % 7) of "KEY" k / 7, active low ----- */

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NOKEY(mask, name) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name)

// clang-format off
INPUT_PORTS_START(mekd2)
	PORT_START("KEY0")
	KEY(0x40, "0", 0) KEY(0x20, "1", 1) KEY(0x10, "2", 2) KEY(0x08, "3", 3)
	KEY(0x04, "4", 4) KEY(0x02, "5", 5) KEY(0x01, "6", 6)
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("KEY1")
	KEY(0x40, "7", 7) KEY(0x20, "8", 8) KEY(0x10, "9", 9) KEY(0x08, "A", A)
	KEY(0x04, "B", B) KEY(0x02, "C", C) KEY(0x01, "D", D)
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("KEY2")
	KEY(0x40, "E (hex)", E) KEY(0x20, "F", F) KEY(0x10, "M", M) KEY(0x08, "E (escape)", H)
	KEY(0x04, "R", R) KEY(0x02, "G", G) NOKEY(0x01, "Unknown 1")
	PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("KEY3")
	NOKEY(0x40, "Unknown 2") NOKEY(0x20, "Unknown 3") NOKEY(0x10, "Unknown 4") NOKEY(0x08, "Unknown 5")
	NOKEY(0x04, "Unknown 6") NOKEY(0x02, "Unknown 7") NOKEY(0x01, "Unknown 8")
	PORT_BIT(0x80, 0x80, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef KEY
#undef NOKEY

MCONFIG_START(mekd2_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6800_get_info, 614400)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mekd2_mem)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(600, 768)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 599, 0, 767)
	MCONFIG_GFXDECODE(mekd2_gfxdecode)
	MCONFIG_PALETTE_LENGTH(40)
	MCONFIG_PALETTE_INIT(mekd2_palette_init)
	MCONFIG_VIDEO_START(mekd2_video_start)
	MCONFIG_VIDEO_UPDATE(mekd2_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("d2")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(mekd2_rom_load)
MCONFIG_END

ROM_START(mekd2)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("jbug.rom", 0xe000, 0x0400, CRC(a2a56502))
	ROM_REGION(0x2400, "gfx1", ROMREGION_ERASEFF)
	ROM_REGION(0xa20, "gfx2", ROMREGION_ERASEFF)
ROM_END

extern const game_driver driver_mekd2;
// Names mekd2_driver_init, without which the digit and key pictures would stay solid blocks.
const game_driver driver_mekd2 = { "src/drux/drivers/mekd2.cpp", "0", "mekd2", "MEK6800D2", "1977", "Motorola",
	                               mekd2_machine_config, INPUT_PORTS_NAME(mekd2), mekd2_driver_init,
	                               ROM_NAME(mekd2), nullptr, GAME_NOT_WORKING };
