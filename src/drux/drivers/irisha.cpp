// irisha.cpp - the Irisha school computer (preliminary): an 8080 with a
// 16 KB ROM and 48 KB of RAM, an 8251, an 8253, an 8259 and an 8255, a
// 320 x 200 monochrome bitmap from RAM at 0xe000 and a ten-line keyboard.
// Nothing drives the 8259's inputs or the 8251's lines.
//
// Its files:
//   machine  src/drux/machine/irisha.cpp
//   tests    tests/drux/drivers/test_irisha.cpp
#include "drux/drivers/irisha.h"

#include "drux/machine/msm8251.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/pic8259.h"
#include "emu/machine/pit8253.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// Redraws the whole picture on each call, straight into the screen's bitmap, with no dirty
// tracking and no use of the clip rectangle. The picture is 200 lines of 40 bytes, eight dots a
// byte, which makes the 320 x 200 given in the machine configuration; the loops have fixed limits,
// so a smaller screen size there would let them write past the bitmap.
uint32_t irisha_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	// Reading through the CPU's own program space shows the picture exactly as the program wrote
	// it, with no separate pointer to video RAM to keep up to date.
	address_space *space = device_get_space(screen->machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	for (int y = 0; y < 200; y++)
	{
		// The pointer is taken afresh for each line because a bitmap row may be longer in memory
		// than the 320 dots written here.
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int x = 0; x < 40; x++)
		{
			const uint8_t code = memory_read_byte_8le(space, offs_t(0xe000 + 40 * y + x));
			// The highest bit is the leftmost dot, so 0x81 lights the first and the eighth. The
			// bit itself is stored as the pen, which is why a palette of two entries is enough.
			for (int b = 7; b >= 0; b--)
				*dst++ = uint16_t((code >> b) & 1);
		}
	}
	return 0;
}

// Port A is wired for output only: its read callback is null, while ports B and C have a handler
// in each direction. The CPU reaches the chip at I/O 0x10-0x13, and the handlers are shared with
// the rest of the machine through irisha.h.
const i8255a_interface irisha_ppi = { DEVCB_NULL, DEVCB_HANDLER(irisha_ppi_pb_r), DEVCB_HANDLER(irisha_ppi_pc_r),
	                                  DEVCB_HANDLER(irisha_ppi_pa_w), DEVCB_HANDLER(irisha_ppi_pb_w),
	                                  DEVCB_HANDLER(irisha_ppi_pc_w) };
// Only the third counter is given an input clock, 2 MHz; the first two have 0. No output callback
// is set, so a counter's progress can be seen only by reading it through I/O 0x08-0x0b.
const pit8253_config irisha_pit = { { { 0, DEVCB_NULL, DEVCB_NULL },
	                                  { 0, DEVCB_NULL, DEVCB_NULL },
	                                  { 2000000, DEVCB_NULL, DEVCB_NULL } } };
// The controller's interrupt output goes to irisha_pic_set_int_line, the one link from the 8259
// towards the CPU in this configuration.
const pic8259_interface irisha_pic = { DEVCB_LINE(irisha_pic_set_int_line) };
// With all three callbacks null the chip has no outside connection, yet it stays mapped at I/O
// 0x06 and 0x07, so the ROM can still program it and read its status.
const msm8251_interface irisha_uart = { nullptr, nullptr, nullptr };

// The character set in the ROM's top 2 KB; the update draws from RAM only.
const gfx_layout irisha_charlayout = {
	8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8, nullptr, nullptr
};
// The offset follows from the layout: 256 characters of 8 bytes take 0x800 bytes, so starting at
// 0x3800 they end at 0x3fff, the last byte of the 16 KB ROM. The null entry ends the list and must
// stay last.
const gfx_decode_entry irisha_gfxdecode[] = { { "maincpu", 0x3800, &irisha_charlayout, 0, 1, 0, 0 },
	                                          { nullptr, 0, nullptr, 0, 0, 0, 0 } };

} // namespace

// clang-format off
static ADDRESS_MAP_START(irisha_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(irisha_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x04, 0x05) AM_READ(irisha_keyboard_r)
	AM_RANGE(0x06, 0x06) AM_DEVREADWRITE("uart", msm8251_data_r, msm8251_data_w)
	AM_RANGE(0x07, 0x07) AM_DEVREADWRITE("uart", msm8251_status_r, msm8251_control_w)
	AM_RANGE(0x08, 0x0b) AM_DEVREADWRITE("pit8253", pit8253_r, pit8253_w)
	AM_RANGE(0x0c, 0x0f) AM_DEVREADWRITE("pic8259", pic8259_r, pic8259_w)
	AM_RANGE(0x10, 0x13) AM_DEVREADWRITE("ppi8255", i8255a_r, i8255a_w)
ADDRESS_MAP_END
// clang-format on

/* ----- the keyboard: bits active high ----- */

#define K(mask, item, c1, c2) PORT_BIT(mask, 0, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item)) PORT_CHAR(c1) PORT_CHAR(c2)
#define L(mask, letter) K(mask, letter, #letter[0], #letter[0] + 0x20)
#define N(mask, name, item) PORT_BIT(mask, 0, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(irisha)
	PORT_START("LINE0")
	K(0x01, 0, '0', '0') K(0x02, 1, '1', '!') K(0x04, 2, '2', '"') K(0x08, 3, '3', '#')
	K(0x10, 4, '4', '$') K(0x20, 5, '5', '%') K(0x40, 6, '6', '&') K(0x80, 7, '7', '\'')
	PORT_START("LINE1")
	K(0x01, 8, '8', '(') K(0x02, 9, '9', ')') K(0x04, QUOTE, ':', '*') K(0x08, COLON, ';', '+')
	K(0x10, COMMA, ',', '<') K(0x20, MINUS, '-', '=') K(0x40, STOP, '.', '>') K(0x80, SLASH, '/', '?')
	PORT_START("LINE2")
	K(0x01, TILDE, '@', '`') L(0x02, A) L(0x04, B) L(0x08, C) L(0x10, D) L(0x20, E) L(0x40, F) L(0x80, G)
	PORT_START("LINE3")
	L(0x01, H) L(0x02, I) L(0x04, J) L(0x08, K) L(0x10, L) L(0x20, M) L(0x40, N) L(0x80, O)
	PORT_START("LINE4")
	L(0x01, P) L(0x02, Q) L(0x04, R) L(0x08, S) L(0x10, T) L(0x20, U) L(0x40, V) L(0x80, W)
	PORT_START("LINE5")
	L(0x01, X) L(0x02, Y) L(0x04, Z) K(0x08, OPENBRACE, '[', '{') K(0x10, BACKSLASH, '\\', 0xa6)
	K(0x20, CLOSEBRACE, ']', '}') K(0x40, OPENBRACE, '^', '~') K(0x80, EQUALS, '_', '_')
	PORT_START("LINE6")
	N(0x01, "?", F8) N(0x02, "F1", F1) N(0x04, "F2", F2) N(0x08, "F3", F3)
	N(0x10, "F4", F4) N(0x20, "F5", F5) N(0x40, "Down", DOWN) N(0x80, "Caps", CAPSLOCK)
	PORT_START("LINE7")
	N(0x01, "Back", BACKSPACE) PORT_CHAR(8) N(0x02, "Tab", TAB) PORT_CHAR(9) N(0x04, "?", 1_PAD) N(0x08, "?", 2_PAD)
	N(0x10, "?", 3_PAD) N(0x20, "Enter", ENTER) PORT_CHAR(13) N(0x40, "?", 4_PAD) N(0x80, "Left", LEFT)
	PORT_START("LINE8")
	N(0x01, "Space", SPACE) PORT_CHAR(' ') N(0x02, "?", 0_PAD) N(0x04, "?", 0_PAD) N(0x08, "?", 0_PAD)
	N(0x10, "?", 0_PAD) N(0x20, "?", 0_PAD) N(0x40, "?", 0_PAD) N(0x80, "?", 0_PAD)
	PORT_START("LINE9")
	N(0x01, "?", 0_PAD) N(0x02, "?", 0_PAD) N(0x04, "?", 0_PAD) N(0x08, "?", 0_PAD) N(0x10, "?", 0_PAD)
	N(0x20, "Shift", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	N(0x40, "?", 0_PAD)
	N(0x80, "Ctrl", LCONTROL) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
INPUT_PORTS_END
// clang-format on

#undef K
#undef L
#undef N

MCONFIG_START(irisha_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 1777777)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, irisha_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, irisha_io)
	MCONFIG_MACHINE_START(irisha_machine_start)
	MCONFIG_MACHINE_RESET(irisha_machine_reset)

	MCONFIG_DEVICE_ADD("ppi8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(irisha_ppi)
	MCONFIG_DEVICE_ADD("pit8253", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(irisha_pit)
	MCONFIG_DEVICE_ADD("pic8259", PIC8259, 0)
	MCONFIG_DEVICE_CONFIG(irisha_pic)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 200)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 199)
	MCONFIG_GFXDECODE(irisha_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(irisha_video_update)

	MCONFIG_MSM8251_ADD("uart", irisha_uart)
MCONFIG_END

ROM_START(irisha)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("irisha.rom", 0x0000, 0x4000, CRC(b3cc0bb4) BAD_DUMP)
ROM_END

extern const game_driver driver_irisha;
// Unlike the plainer boards, this entry supplies both input ports and an init routine,
// irisha_driver_init, besides the start and reset routines named in the machine configuration. The
// extern declaration above gives this const object external linkage, so it can be named from other
// source files.
const game_driver driver_irisha = { "src/drux/drivers/irisha.cpp", "0", "irisha", "Irisha", "1983", "MGU",
	                                irisha_machine_config, INPUT_PORTS_NAME(irisha), irisha_driver_init,
	                                ROM_NAME(irisha), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
