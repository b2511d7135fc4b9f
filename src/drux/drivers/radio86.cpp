// radio86.cpp - the Radio-86RK and its variants (16K, 4K monitor, ROM disk,
// ROM/RAM disk, Spektr-001, the MS7007 keyboard pair, Mikron-2), the Apogee
// BK-01 and the Mikrosha: an 8080, a keyboard 8255, an 8275 whose rows the
// 8257's channel 2 fetches while the CPU is halted, and a monitor at the
// top of memory shown at 0 for the first 10 microseconds.
//
// Its files:
//   machine src/drux/machine/radio86.cpp (the family's routines, radio86.h),
//           src/drux/machine/radio86kb.cpp (the keyboard and tape PPI)
//   tape    src/drux/formats/rk_cas.* ("rk,rkr", "gam,g16,pki", "rka", "rkm")
//   tests   tests/drux/drivers/test_radio86.cpp
#include "drux/drivers/radio86.h"
#include "drux/drivers/ut88.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/cassette.h"
#include "drux/formats/rk_cas.h"
#include "drux/video/i8275.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/machine/i8257.h"
#include "emu/machine/pit8253.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/wave.h"
#include "emu/video.h"

#include <cstring>

namespace {

// The ROM disk: up to 64 KB at 0x10000, the rest 0xFF.
int radiorom_cart_load(running_device *image)
{
	// The "maincpu" region of radiorom is 0x20000 bytes long. Its lower 64 KB mirror the 8080's
	// address space, with the monitor at 0xF800, and the disk takes the upper 64 KB. The CPU has
	// 16-bit addresses and can't reach that half directly, so its contents come through the second
	// PPI at 0xA000. This loader fits only a system that declares the larger region: in a 0x10000
	// region the pointer would start just past the end.
	uint8_t *disk = memory_region_base(image->machine, "maincpu") + 0x10000;
	// Filled in through the pointer below with the number of bytes that were read, then used to
	// find where the padding starts. Starting from zero means an unset length would blank the
	// whole window instead of using an indeterminate value.
	uint32_t length = 0;
	// The limit of 0x10000 is the room left in the region, 0x20000 less the 0x10000 offset. A
	// nonzero result is passed on as 1, the failure value of this load callback, and it leaves
	// before the padding because the length can't be relied on then.
	if (cartslot_read_image(image, disk, 0x10000, &length) != 0)
		return 1;
	// Pads the tail so that no bytes of an earlier, longer image stay behind a shorter one. A 32
	// KB image gives a length of 0x8000, so region offsets 0x18000 to 0x1FFFF are filled. A full
	// 64 KB image gives a count of zero and nothing is written. The length must not exceed
	// 0x10000, as the unsigned subtraction would wrap to a huge count.
	std::memset(disk + length, 0xff, 0x10000 - length);
	return 0;
}

// Puts the disk window back to the state of an empty slot, the same 0xFF that the erased region
// and the ROM_FILL_FF flag of the "cart" entry give when no image is mounted. The monitor lies in
// the lower 64 KB and is not touched, so the machine can go on running after the image is taken
// out. It returns nothing, since there is no step here that reports a failure.
void radiorom_cart_unload(running_device *image)
{
	// The whole window is filled because the length found by the loader is not kept. Offset and
	// size must stay equal to those in radiorom_cart_load: 0x10000 plus 0x10000 ends exactly at
	// the region's 0x20000 bytes, and a smaller size would leave part of the old image readable.
	std::memset(memory_region_base(image->machine, "maincpu") + 0x10000, 0xff, 0x10000);
}

/* ----- devices ----- */

const i8255a_interface radio86_ppi8255_interface_2 = {
	DEVCB_HANDLER(radio86_romdisk_porta_r), DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_HANDLER(radio86_romdisk_portb_w), DEVCB_HANDLER(radio86_romdisk_portc_w)
};

// The matrix transposed: rows on port A, columns on port B.
const i8255a_interface mikrosha_ppi8255_interface_1 = {
	DEVCB_HANDLER(radio86_8255_portb_r), DEVCB_NULL, DEVCB_HANDLER(radio86_8255_portc_r),
	DEVCB_NULL, DEVCB_HANDLER(radio86_8255_porta_w), DEVCB_NULL
};

// The slots are the reads of ports A, B and C, then the writes of A, B and C, so the one handler
// here gets what the program writes to port B. That value picks which 0x400-byte half of the
// 0x800-byte font mikrosha_display_pixels draws from, each half holding 128 characters of 8 bytes.
// This PPI answers at 0xC800 to 0xCFFF, repeated every 4 bytes, so port B is at 0xC801, 0xC805 and
// so on.
const i8255a_interface mikrosha_ppi8255_interface_2 = {
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	DEVCB_NULL, DEVCB_HANDLER(mikrosha_8255_font_page_w), DEVCB_NULL
};

// End point for the level changes of timer counter 2. Nothing in the machine follows from them,
// and the parameters are unnamed because neither the device nor the level is used.
void mikrosha_pit_out2(running_device *, int) {}

// One row for each counter, giving its input clock, its gate callback and its output callback.
// Counters 0 and 1 have a clock of 0 and no callbacks. Counter 2 runs from 2 MHz whatever the CPU
// clock is: a divisor of 2000 would give 2000000 / 2000 = 1000 Hz at its output. The device itself
// is added with a clock of 0, so the rates have to be set in this table. Its registers sit at
// 0xD800 to 0xDFFF, repeated every 4 bytes.
const pit8253_config mikrosha_pit8253_intf = { { { 0, DEVCB_NULL, DEVCB_NULL },
	                                             { 0, DEVCB_NULL, DEVCB_NULL },
	                                             { 2000000, DEVCB_NULL, DEVCB_LINE(mikrosha_pit_out2) } } };

// Links the 8275 to both ends of the picture path. Its data request drives channel 2 of the 8257,
// which takes the bus and hands the fetched bytes back through i8275_dma_w, and the last entry is
// called to draw each character line. The 6 is the character width in pixels. It has to agree with
// the six pixels radio86_draw_char puts out and with the screen width of 78 x 6 = 468.
const i8275_interface radio86_i8275_interface = { "screen", 6, 0, DEVCB_DEVICE_LINE("dma8257", i8257_channel2_request_w),
	                                              DEVCB_NULL, radio86_display_pixels };
const i8275_interface apogee_i8275_interface = { "screen", 6, 0, DEVCB_DEVICE_LINE("dma8257", i8257_channel2_request_w),
	                                             DEVCB_NULL, apogee_display_pixels };
// The font page for this callback is held outside the 8275, set by port B of the second PPI, so it
// is not chosen character by character as on the Apogee. Leaving out the channel 2 request here
// would stop the display fetches, as this structure replaces the inherited one completely.
const i8275_interface mikrosha_i8275_interface = { "screen", 6, 0, DEVCB_DEVICE_LINE("dma8257", i8257_channel2_request_w),
	                                               DEVCB_NULL, mikrosha_display_pixels };

// Binds the DMA read to the CPU's program space, so a transfer sees the same map as the program
// does. A fetch from 0x0000 to 0x0FFF, for example, goes through "bank1" and gets whatever that
// bank shows at the time. The macro only shortens the table below and is undefined right after it.
#define RADIO86_MEMR DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, radio86_dma_read_byte)
// The counterpart for transfers into memory, through the same program space. A target address that
// falls in a device range of the map therefore leads to that device, not to RAM beneath it.
#define RADIO86_MEMW DEVCB_MEMORY_HANDLER("maincpu", ADDRESS_SPACE_PROGRAM, radio86_dma_write_byte)
// Each group of four is indexed by channel, 0 to 3: peripheral reads, peripheral writes, memory
// reads, memory writes and acknowledges. For a display byte the 8275 raises the channel 2 request,
// HRQ goes up and radio86_dma_hrq_changed halts the CPU and grants the bus, then the byte is read
// from memory and given to i8275_dma_w. The position of that handler must match the channel named
// in the 8275 tables. The derived machines, Apogee and Mikrosha included, keep this table
// unchanged.
const i8257_interface radio86_dma = {
	DEVCB_LINE(radio86_dma_hrq_changed), DEVCB_NULL, DEVCB_NULL,
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_DEVICE_HANDLER("i8275", i8275_dma_w), DEVCB_NULL },
	{ RADIO86_MEMR, RADIO86_MEMR, RADIO86_MEMR, RADIO86_MEMR },
	{ RADIO86_MEMW, RADIO86_MEMW, RADIO86_MEMW, RADIO86_MEMW },
	{ DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL }
};
#undef RADIO86_MEMR
#undef RADIO86_MEMW

// The tape starts stopped but with its motor enabled, so once it is set to play it can move
// without the program switching a motor on first. ORing two enumerators yields an integer, hence
// the conversion back to cassette_state. This table serves the systems that don't set their own,
// so the 16K, ROM disk, MS7007 and Mikron-2 variants take the same tape formats as the base
// machine.
const cassette_config radio86_cassette_config = { radio86_cassette_formats, nullptr,
	                                              cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED) };
// Only the format list differs from the base table. The starting state is given again because
// MCONFIG_DEVICE_CONFIG on the inherited "cassette" device replaces the complete structure, not
// single fields.
const cassette_config apogee_cassette_config = { apogee_cassette_formats, nullptr,
	                                             cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED) };
// Gives the "cassette" device of the Mikrosha its own format list in the same way. A change to the
// starting state has to be made in all three tables if the family is to go on behaving alike.
const cassette_config mikrosha_cassette_config = { mikrosha_cassette_formats, nullptr,
	                                               cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED) };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
// The keyboard PPI, the 8275, the 8257's registers and the monitor.
static ADDRESS_MAP_START(radio86_devices, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x8000, 0x8003) AM_MIRROR(0x1ffc) AM_DEVREADWRITE("ppi8255_1", i8255a_r, i8255a_w)
	AM_RANGE(0xc000, 0xc001) AM_MIRROR(0x1ffe) AM_DEVREADWRITE("i8275", i8275_r, i8275_w)
	AM_RANGE(0xe000, 0xe00f) AM_MIRROR(0x1ff0) AM_DEVWRITE("dma8257", i8257_w)
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(radio86_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0x7fff) AM_RAM
	AM_INCLUDE(radio86_devices)
ADDRESS_MAP_END

static ADDRESS_MAP_START(radio16_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0x3fff) AM_RAM
	AM_RANGE(0x4000, 0x7fff) AM_READ(radio_cpu_state_r)
	AM_INCLUDE(radio86_devices)
ADDRESS_MAP_END

static ADDRESS_MAP_START(radiorom_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_INCLUDE(radio86_mem)
	AM_RANGE(0xa000, 0xa003) AM_MIRROR(0x1ffc) AM_DEVREADWRITE("ppi8255_2", i8255a_r, i8255a_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(radioram_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0xdfff) AM_RAM
	AM_RANGE(0xe000, 0xe7ff) AM_ROM
	AM_RANGE(0xe800, 0xf5ff) AM_RAM
	AM_RANGE(0xf684, 0xf687) AM_DEVREADWRITE("ppi8255_2", i8255a_r, i8255a_w)
	AM_RANGE(0xf688, 0xf688) AM_WRITE(radio86_pagesel)
	AM_RANGE(0xf700, 0xf703) AM_DEVREADWRITE("ppi8255_1", i8255a_r, i8255a_w)
	AM_RANGE(0xf780, 0xf7bf) AM_DEVREADWRITE("i8275", i8275_r, i8275_w)
	AM_RANGE(0xf800, 0xf80f) AM_MIRROR(0x7f0) AM_DEVWRITE("dma8257", i8257_w)
	AM_RANGE(0xf800, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(mikron2_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0x7fff) AM_RAM
	AM_RANGE(0xc000, 0xc003) AM_MIRROR(0x00fc) AM_DEVREADWRITE("ppi8255_1", i8255a_r, i8255a_w)
	AM_RANGE(0xc200, 0xc201) AM_MIRROR(0x00fe) AM_DEVREADWRITE("i8275", i8275_r, i8275_w)
	AM_RANGE(0xc300, 0xc30f) AM_MIRROR(0x00f0) AM_DEVWRITE("dma8257", i8257_w)
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(apogee_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0xebff) AM_RAM
	AM_RANGE(0xed00, 0xed03) AM_MIRROR(0x00fc) AM_DEVREADWRITE("ppi8255_1", i8255a_r, i8255a_w)
	AM_RANGE(0xef00, 0xef01) AM_MIRROR(0x00fe) AM_DEVREADWRITE("i8275", i8275_r, i8275_w)
	AM_RANGE(0xf000, 0xf00f) AM_MIRROR(0x00f0) AM_DEVWRITE("dma8257", i8257_w)
	AM_RANGE(0xf000, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(mikrosha_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x0fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x1000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0xbfff) AM_READ(radio_cpu_state_r)
	AM_RANGE(0xc000, 0xc003) AM_MIRROR(0x07fc) AM_DEVREADWRITE("ppi8255_1", i8255a_r, i8255a_w)
	AM_RANGE(0xc800, 0xc803) AM_MIRROR(0x07fc) AM_DEVREADWRITE("ppi8255_2", i8255a_r, i8255a_w)
	AM_RANGE(0xd000, 0xd001) AM_MIRROR(0x07fe) AM_DEVREADWRITE("i8275", i8275_r, i8275_w)
	AM_RANGE(0xd800, 0xd803) AM_MIRROR(0x07fc) AM_DEVREADWRITE("pit8253", pit8253_r, pit8253_w)
	AM_RANGE(0xe000, 0xf7ff) AM_READ(radio_cpu_state_r)
	AM_RANGE(0xf800, 0xf80f) AM_MIRROR(0x07f0) AM_DEVWRITE("dma8257", i8257_w)
	AM_RANGE(0xf800, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(radio86_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0xff) AM_READWRITE(radio_io_r, radio_io_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(rk7007_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x80, 0x83) AM_DEVREADWRITE("ms7007", i8255a_r, i8255a_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define K(mask, item, ch) RK8080_KEY(mask, item, ch)
#define K2(mask, item, ch, shifted) RK8080_KEY2(mask, item, ch, shifted)
#define KN(mask, name, item, ch) RK8080_NAMED(mask, name, item, ch)
#define KC(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define NONE(mask) PORT_BIT(mask, mask, UNUSED)
#define SHIFT(mask) KC(mask, "Shift", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
#define CTRL(mask) KC(mask, "Ctrl", LCONTROL) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
#define RUSLAT(mask) KC(mask, "Rus/Lat", LALT) PORT_CODE(KEYCODE(ITEM_ID_RALT))

// clang-format off
// LINE2-LINE7 of the Radio-86RK and the Apogee (bit 6 and 7 of LINE7 given).
#define RADIO86_ROWS(line7_bits) \
	PORT_START("LINE2") \
	K(0x01, 0, '0') K2(0x02, 1, '1', '!') K2(0x04, 2, '2', '"') K2(0x08, 3, '3', '#') \
	K2(0x10, 4, '4', 0xa4) K2(0x20, 5, '5', '%') K2(0x40, 6, '6', '&') K2(0x80, 7, '7', '\'') \
	PORT_START("LINE3") \
	K2(0x01, 8, '8', '(') K2(0x02, 9, '9', ')') K2(0x04, QUOTE, ':', '*') K2(0x08, COLON, ';', '+') \
	K2(0x10, COMMA, ',', '<') K2(0x20, MINUS, '-', '=') K2(0x40, STOP, '.', '>') K2(0x80, SLASH, '/', '?') \
	PORT_START("LINE4") \
	K(0x01, BACKSLASH2, '@') K(0x02, A, 'A') K(0x04, B, 'B') K(0x08, C, 'C') K(0x10, D, 'D') K(0x20, E, 'E') \
	K(0x40, F, 'F') K(0x80, G, 'G') \
	PORT_START("LINE5") \
	K(0x01, H, 'H') K(0x02, I, 'I') K(0x04, J, 'J') K(0x08, K, 'K') K(0x10, L, 'L') K(0x20, M, 'M') \
	K(0x40, N, 'N') K(0x80, O, 'O') \
	PORT_START("LINE6") \
	K(0x01, P, 'P') K(0x02, Q, 'Q') K(0x04, R, 'R') K(0x08, S, 'S') K(0x10, T, 'T') K(0x20, U, 'U') \
	K(0x40, V, 'V') K(0x80, W, 'W') \
	PORT_START("LINE7") \
	K(0x01, X, 'X') K(0x02, Y, 'Y') K(0x04, Z, 'Z') K(0x08, OPENBRACE, '[') K(0x10, BACKSLASH, '\\') \
	K(0x20, CLOSEBRACE, ']') line7_bits

INPUT_PORTS_START(radio86rk)
	PORT_START("LINE0")
	KN(0x01, "Home", HOME, UCHAR_KEY(HOME)) KC(0x02, "Ins", INSERT) KN(0x04, "Esc", ESC, UCHAR_KEY(ESC))
	KN(0x08, "F1", F1, UCHAR_KEY(F1)) KN(0x10, "F2", F2, UCHAR_KEY(F2)) KN(0x20, "F3", F3, UCHAR_KEY(F3))
	KN(0x40, "F4", F4, UCHAR_KEY(F4)) KN(0x80, "F5", F5, UCHAR_KEY(F5))
	PORT_START("LINE1")
	KN(0x01, "Tab", TAB, 9) KN(0x02, "End", END, UCHAR_KEY(END)) KN(0x04, "Enter", ENTER, 13)
	KN(0x08, "Back", BACKSPACE, 8) KN(0x10, "Left", LEFT, UCHAR_KEY(LEFT)) KN(0x20, "Up", UP, UCHAR_KEY(UP))
	KN(0x40, "Right", RIGHT, UCHAR_KEY(RIGHT)) KN(0x80, "Down", DOWN, UCHAR_KEY(DOWN))
	RADIO86_ROWS(K(0x40, TILDE, '~') K(0x80, SPACE, ' '))
	PORT_START("LINE8")
	NONE(0x1f) SHIFT(0x20) CTRL(0x40) RUSLAT(0x80)
INPUT_PORTS_END

INPUT_PORTS_START(apogee)
	PORT_START("LINE0")
	KN(0x01, "Home", HOME, UCHAR_KEY(HOME)) KC(0x02, "PgUp", PGUP) KC(0x04, "Del", DEL) KC(0x08, "?", 5_PAD)
	KN(0x10, "End", END, UCHAR_KEY(END)) KC(0x20, "Ins", INSERT) KC(0x40, "PgDn", PGDN) NONE(0x80)
	PORT_START("LINE1")
	KN(0x01, "Tab", TAB, 9) KN(0x02, "Esc", ESC, UCHAR_KEY(ESC)) KN(0x04, "Enter", ENTER, 13)
	KN(0x08, "Back", BACKSPACE, 8) KN(0x10, "Left", LEFT, UCHAR_KEY(LEFT)) KN(0x20, "Up", UP, UCHAR_KEY(UP))
	KN(0x40, "Right", RIGHT, UCHAR_KEY(RIGHT)) KN(0x80, "Down", DOWN, UCHAR_KEY(DOWN))
	RADIO86_ROWS(K(0x40, TILDE, '^') KN(0x80, "Space", SPACE, ' '))
	PORT_START("LINE8")
	NONE(0x1f) SHIFT(0x20) CTRL(0x40) RUSLAT(0x80)
INPUT_PORTS_END

INPUT_PORTS_START(mikrosha)
	PORT_START("LINE0")
	K(0x01, SPACE, ' ') KN(0x02, "Up", UP, UCHAR_KEY(UP)) K(0x04, 0, '0') K2(0x08, 8, '8', '(')
	K(0x10, BACKSLASH2, '@') K(0x20, H, 'H') K(0x40, P, 'P') K(0x80, X, 'X')
	PORT_START("LINE1")
	KN(0x01, "Esc", ESC, UCHAR_KEY(ESC)) KN(0x02, "Down", DOWN, UCHAR_KEY(DOWN)) K2(0x04, 1, '1', '!')
	K2(0x08, 9, '9', ')') K(0x10, A, 'A') K(0x20, I, 'I') K(0x40, Q, 'Q') K(0x80, Y, 'Y')
	PORT_START("LINE2")
	KN(0x01, "Tab", TAB, 9) KN(0x02, "Home", HOME, UCHAR_KEY(HOME)) K2(0x04, 2, '2', '"')
	K2(0x08, QUOTE, ':', '*') K(0x10, B, 'B') K(0x20, J, 'J') K(0x40, R, 'R') K(0x80, Z, 'Z')
	PORT_START("LINE3")
	KC(0x01, "Del", DEL) KN(0x02, "F1", F1, UCHAR_KEY(F1)) K2(0x04, 3, '3', '#') K2(0x08, COLON, ';', '+')
	K(0x10, C, 'C') K(0x20, K, 'K') K(0x40, S, 'S') K(0x80, OPENBRACE, '[')
	PORT_START("LINE4")
	KN(0x01, "Enter", ENTER, 13) KC(0x02, "PgUp", PGUP) K2(0x04, 4, '4', 0xa4) K2(0x08, COMMA, ',', '<')
	K(0x10, D, 'D') K(0x20, L, 'L') K(0x40, T, 'T') K(0x80, BACKSLASH, '\\')
	PORT_START("LINE5")
	KC(0x01, "Ins", INSERT) KN(0x02, "End", END, UCHAR_KEY(END)) K2(0x04, 5, '5', '%') K2(0x08, MINUS, '-', '=')
	K(0x10, E, 'E') K(0x20, M, 'M') K(0x40, U, 'U') K(0x80, CLOSEBRACE, ']')
	PORT_START("LINE6")
	KN(0x01, "Left", LEFT, UCHAR_KEY(LEFT)) KC(0x02, "Center", F3) K2(0x04, 6, '6', '&') K2(0x08, STOP, '.', '>')
	K(0x10, F, 'F') K(0x20, N, 'N') K(0x40, V, 'V') K(0x80, TILDE, '~')
	PORT_START("LINE7")
	KN(0x01, "Right", RIGHT, UCHAR_KEY(RIGHT)) KC(0x02, "PgDn", PGDN) K2(0x04, 7, '7', '\'') K2(0x08, SLASH, '/', '?')
	K(0x10, G, 'G') K(0x20, O, 'O') K(0x40, W, 'W') KN(0x80, "Back", BACKSPACE, 8)
	PORT_START("LINE8")
	NONE(0x1f) RUSLAT(0x20) CTRL(0x40) SHIFT(0x80)
INPUT_PORTS_END

INPUT_PORTS_START(rk7007)
	PORT_START("LINE0")
	K(0x01, 0, '0') K2(0x02, 9, '9', ')') KC(0x04, "Keypad 6", 6_PAD) KC(0x08, "Ins", INSERT)
	KN(0x10, "End", END, UCHAR_KEY(END)) K2(0x20, SLASH, '/', '?') K2(0x40, MINUS, '-', '=') K2(0x80, QUOTE, ':', '*')
	PORT_START("LINE1")
	K2(0x01, 7, '7', '\'') K2(0x02, 8, '8', '(') KN(0x04, "F1", F1, UCHAR_KEY(F1)) KN(0x08, "F2", F2, UCHAR_KEY(F2))
	KN(0x10, "F3", F3, UCHAR_KEY(F3)) KN(0x20, "F4", F4, UCHAR_KEY(F4)) KN(0x40, "F5", F5, UCHAR_KEY(F5))
	K2(0x80, 4, '4', 0xa4)
	PORT_START("LINE2")
	K(0x01, OPENBRACE, '[') K(0x02, CLOSEBRACE, ']') K2(0x04, 1, '1', '!') K2(0x08, 2, '2', '"')
	K2(0x10, 3, '3', '#') K2(0x20, 5, '5', '%') K2(0x40, 6, '6', '&') K(0x80, E, 'E')
	PORT_START("LINE3")
	K(0x01, L, 'L') K(0x02, D, 'D') K(0x04, C, 'C') K(0x08, U, 'U') K(0x10, K, 'K') K(0x20, N, 'N')
	K(0x40, G, 'G') K(0x80, P, 'P')
	PORT_START("LINE4")
	K(0x01, B, 'B') K(0x02, BACKSLASH2, '@') K(0x04, Y, 'Y') K(0x08, W, 'W') K(0x10, A, 'A') K(0x20, R, 'R')
	K(0x40, O, 'O') K(0x80, I, 'I')
	PORT_START("LINE5")
	KN(0x01, "Left", LEFT, UCHAR_KEY(LEFT)) K2(0x02, COMMA, ',', '<') K(0x04, TILDE, '~') K(0x08, S, 'S')
	K(0x10, M, 'M') K(0x20, T, 'T') K(0x40, X, 'X') K(0x80, SPACE, ' ')
	PORT_START("LINE6")
	K(0x01, BACKSLASH, '\\') K(0x02, V, 'V') KC(0x04, "Keypad 4", 4_PAD) KC(0x08, "Keypad +", PLUS_PAD)
	KN(0x10, "Back", BACKSPACE, 8) KN(0x20, "Down", DOWN, UCHAR_KEY(DOWN)) K2(0x40, STOP, '.', '>')
	KN(0x80, "Right", RIGHT, UCHAR_KEY(RIGHT))
	PORT_START("LINE7")
	K(0x01, H, 'H') K(0x02, Z, 'Z') KC(0x04, "Keypad 5", 5_PAD) KN(0x08, "F6", F6, UCHAR_KEY(F6))
	KN(0x10, "Home", HOME, UCHAR_KEY(HOME)) KN(0x20, "Up", UP, UCHAR_KEY(UP)) KC(0x40, "Keypad /", SLASH_PAD)
	KN(0x80, "Enter", ENTER, 13)
	PORT_START("LINE8")
	NONE(0xff)
	PORT_START("CLINE0")
	NONE(0x1f) KC(0x20, "Keypad 9", 9_PAD) KC(0x40, "Keypad Enter", ENTER_PAD) KC(0x80, "Keypad 3", 3_PAD)
	PORT_START("CLINE1")
	NONE(0x1f) KC(0x20, "Keypad *", ASTERISK) KN(0x40, "Esc", ESC, UCHAR_KEY(ESC)) K2(0x80, COLON, ';', '+')
	PORT_START("CLINE2")
	NONE(0x1f) KC(0x20, "Keypad -", MINUS_PAD) KN(0x40, "Tab", TAB, 9) K(0x80, J, 'J')
	PORT_START("CLINE3")
	NONE(0x7f) K(0x80, F, 'F')
	PORT_START("CLINE4")
	NONE(0x7f) K(0x80, Q, 'Q')
	PORT_START("CLINE5")
	NONE(0x1f) SHIFT(0x20) CTRL(0x40) RUSLAT(0x80)
	PORT_START("CLINE6")
	NONE(0x1f) KC(0x20, "Keypad 7", 7_PAD) KC(0x40, "Keypad 0", 0_PAD) KC(0x80, "Keypad 1", 1_PAD)
	PORT_START("CLINE7")
	NONE(0x1f) KC(0x20, "Keypad 8", 8_PAD) KC(0x40, "Keypad Del", DEL_PAD) KC(0x80, "Keypad 2", 2_PAD)
INPUT_PORTS_END
// clang-format on

#undef RADIO86_ROWS
#undef K
#undef K2
#undef KN
#undef KC
#undef NONE
#undef SHIFT
#undef CTRL
#undef RUSLAT

/* ----- graphics ----- */

static const gfx_layout radio86_charlayout = { 8, 8, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                           { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8 };
// Decodes 128 characters of 8 bytes, 128 x 8 = 0x400 bytes, which is the first half of the
// 0x800-byte "gfx1" region; code 0x41 starts at byte 0x208. The drawing callbacks take their bytes
// from the region itself with their own base, so the second font half of the Apogee and the
// Mikrosha can be drawn without an entry here. The row with the null region name ends the list and
// must stay last.
static const gfx_decode_entry radio86_gfxdecode[] = { { "gfx1", 0, &radio86_charlayout, 0, 1, 0, 0 },
	                                                  { nullptr, 0, nullptr, 0, 0, 0, 0 } };

/* ----- machine configurations ----- */

// clang-format off
MCONFIG_START(radio86_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 1777777)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, radio86_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, radio86_io)
	MCONFIG_MACHINE_RESET(radio86_machine_reset)

	MCONFIG_DEVICE_ADD("ppi8255_1", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(radio86_keyboard_ppi_interface)

	MCONFIG_DEVICE_ADD("i8275", I8275, 0)
	MCONFIG_DEVICE_CONFIG(radio86_i8275_interface)

	RADIO86_SCREEN_AND_SOUND(radio86_gfxdecode)

	MCONFIG_DEVICE_ADD("dma8257", I8257, 1777777)
	MCONFIG_DEVICE_CONFIG(radio86_dma)

	MCONFIG_CASSETTE_ADD("cassette", radio86_cassette_config)
MCONFIG_END

MCONFIG_START(radio16_machine_config)
	MCONFIG_INCLUDE(radio86_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, radio16_mem)
MCONFIG_END

MCONFIG_START(radiorom_machine_config)
	MCONFIG_INCLUDE(radio86_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, radiorom_mem)
	MCONFIG_DEVICE_ADD("ppi8255_2", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(radio86_ppi8255_interface_2)
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("bin,rom")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(radiorom_cart_load)
	MCONFIG_CARTSLOT_UNLOAD(radiorom_cart_unload)
MCONFIG_END

MCONFIG_START(radioram_machine_config)
	MCONFIG_INCLUDE(radio86_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, radioram_mem)
	MCONFIG_DEVICE_ADD("ppi8255_2", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(radio86_ppi8255_interface_2)
MCONFIG_END

MCONFIG_START(rk7007_machine_config)
	MCONFIG_INCLUDE(radio86_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, rk7007_io)
	MCONFIG_DEVICE_ADD("ms7007", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(ms7007_keyboard_ppi_interface)
MCONFIG_END

MCONFIG_START(rk700716_machine_config)
	MCONFIG_INCLUDE(rk7007_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, radio16_mem)
MCONFIG_END

MCONFIG_START(mikron2_machine_config)
	MCONFIG_INCLUDE(radio86_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mikron2_mem)
MCONFIG_END

MCONFIG_START(apogee_machine_config)
	MCONFIG_INCLUDE(radio86_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, apogee_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, nullptr)
	MCONFIG_DEVICE_MODIFY("i8275")
	MCONFIG_DEVICE_CONFIG(apogee_i8275_interface)
	MCONFIG_DEVICE_MODIFY("cassette")
	MCONFIG_DEVICE_CONFIG(apogee_cassette_config)
MCONFIG_END

MCONFIG_START(mikrosha_machine_config)
	MCONFIG_INCLUDE(radio86_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mikrosha_mem)
	MCONFIG_DEVICE_MODIFY("ppi8255_1")
	MCONFIG_DEVICE_CONFIG(mikrosha_ppi8255_interface_1)
	MCONFIG_DEVICE_ADD("ppi8255_2", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(mikrosha_ppi8255_interface_2)
	MCONFIG_DEVICE_ADD("pit8253", PIT8253, 0)
	MCONFIG_DEVICE_CONFIG(mikrosha_pit8253_intf)
	MCONFIG_DEVICE_MODIFY("i8275")
	MCONFIG_DEVICE_CONFIG(mikrosha_i8275_interface)
	MCONFIG_DEVICE_MODIFY("cassette")
	MCONFIG_DEVICE_CONFIG(mikrosha_cassette_config)
MCONFIG_END
// clang-format on

/* ----- ROM sets ----- */

// A 2 KB monitor at 0xF800, shown at 0xF000 too, and the 1 KB font.
#define RADIO86_MONITOR(name) \
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF) \
	ROM_LOAD(name, 0xf800, 0x0800, "") \
	ROM_COPY("maincpu", 0xf800, 0xf000, 0x0800)
#define RADIO86_FONT \
	ROM_REGION(0x0800, "gfx1", ROMREGION_ERASEFF) \
	ROM_LOAD("radio86.fnt", 0x0000, 0x0400, "")

ROM_START(radio86)
	RADIO86_MONITOR("radio86.rom")
	RADIO86_FONT
ROM_END

ROM_START(radio16)
	RADIO86_MONITOR("radio86.rom")
	RADIO86_FONT
ROM_END

ROM_START(radio4k)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("radio4k.rom", 0xf000, 0x1000, "")
	RADIO86_FONT
ROM_END

ROM_START(radiorom)
	ROM_REGION(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "32k", "32 KB rom disk")
	ROMX_LOAD("radiorom32.rom", 0xf800, 0x0800, "", ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "64k", "64 KB rom disk")
	ROMX_LOAD("radiorom64.rom", 0xf800, 0x0800, "", ROM_BIOS(2))
	ROM_COPY("maincpu", 0xf800, 0xf000, 0x0800)
	ROM_CART_LOAD("cart", 0x10000, 0x10000, ROM_OPTIONAL | ROM_FILL_FF | ROM_NOMIRROR)
	RADIO86_FONT
ROM_END

ROM_START(radioram)
	ROM_REGION(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("radioram.rom", 0xf800, 0x0800, "")
	ROM_LOAD("radioram2.rom", 0xe000, 0x0800, "")
	ROM_LOAD("romdisk.bin", 0x10000, 0x10000, "")
	RADIO86_FONT
ROM_END

ROM_START(spektr01)
	RADIO86_MONITOR("spektr001.rom")
	RADIO86_FONT
ROM_END

ROM_START(rk7007)
	RADIO86_MONITOR("ms7007.rom")
	RADIO86_FONT
ROM_END

ROM_START(rk700716)
	RADIO86_MONITOR("ms7007.rom")
	RADIO86_FONT
ROM_END

ROM_START(mikron2)
	RADIO86_MONITOR("mikron2.rom")
	RADIO86_FONT
ROM_END

ROM_START(apogee)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("apogee.rom", 0xf000, 0x1000, "")
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("apogee.fnt", 0x0000, 0x0800, "")
ROM_END

ROM_START(mikrosha)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("mikrosha.rom", 0xf800, 0x0800, "")
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("mikrosha.fnt", 0x0000, 0x0800, "")
ROM_END

#undef RADIO86_MONITOR
#undef RADIO86_FONT

/* ----- system drivers ----- */

#define RADIO86_DRIVER(name, parent, description, year, maker, config, ports, init) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/radio86.cpp", parent, #name, description, year, maker, \
		                                config, INPUT_PORTS_NAME(ports), init, ROM_NAME(name), nullptr, 0 };

RADIO86_DRIVER(radio86, "0", "Radio-86RK", "1986", "<unknown>", radio86_machine_config, radio86rk, radio86_init)
RADIO86_DRIVER(radio16, "radio86", "Radio-86RK (16K RAM)", "1986", "<unknown>", radio16_machine_config, radio86rk, radio86_init)
RADIO86_DRIVER(radio4k, "radio86", "Radio-86RK (4K ROM)", "1986", "<unknown>", radio86_machine_config, radio86rk, radio86_init)
RADIO86_DRIVER(radiorom, "radio86", "Radio-86RK (ROM-Disk)", "1986", "<unknown>", radiorom_machine_config, radio86rk, radio86_init)
RADIO86_DRIVER(radioram, "radio86", "Radio-86RK (ROM/RAM Disk)", "1986", "<unknown>", radioram_machine_config, radio86rk, radioram_init)
RADIO86_DRIVER(spektr01, "radio86", "Spektr-001", "1986", "<unknown>", radio86_machine_config, radio86rk, radio86_init)
RADIO86_DRIVER(rk7007, "radio86", "Radio-86RK (MS7007)", "1986", "<unknown>", rk7007_machine_config, rk7007, radio86_init)
RADIO86_DRIVER(rk700716, "radio86", "Radio-86RK (MS7007 16K RAM)", "1986", "<unknown>", rk700716_machine_config, rk7007, radio86_init)
RADIO86_DRIVER(mikron2, "radio86", "Mikron-2", "1986", "<unknown>", mikron2_machine_config, radio86rk, radio86_init)
RADIO86_DRIVER(apogee, "radio86", "Apogee BK-01", "1989", "Zavod BRA", apogee_machine_config, apogee, radio86_init)
RADIO86_DRIVER(mikrosha, "radio86", "Mikrosha", "1987", "Lianozovo Electromechanical Factory", mikrosha_machine_config, mikrosha, radio86_init)

#undef RADIO86_DRIVER
