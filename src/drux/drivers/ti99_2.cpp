// ti99_2.cpp - the TI-99/2 BASIC computer: a TMS9995 with BASIC in ROM,
// 4 KiB of RAM of which EC00-EEFF is a 32 x 24 character screen drawn from
// the ROM's character set at 1C00, and a 48-key keyboard on the CRU. The
// 32 KiB model switches an extra 8 KiB into 4000-5FFF while keyboard row 0
// is selected.
//
// Region "maincpu": 0000-5FFF the ROM; the 32 KiB model's extra 8 KiB at
// 10000.
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "lib/util/palette.h"

#include <cstring>

// Emulates both ROM sizes of the TI-99/2 with one machine configuration, one pair of maps and one
// set of handlers. The chosen driver's init function sets rom32k, and reset points bank1 at the
// plain ROM page. From then on the program steers things through the CRU: bit writes build
// keyboard_row, which picks the port a keyboard read returns and, on the 32 KiB model, the memory
// behind bank1. The picture keeps no state of its own, as it is redrawn whole from screen RAM at
// each update.
#define TI99_2_SOURCE "src/drux/drivers/ti99_2.cpp"

namespace {

// Set by the init functions and tested in ti99_2_write_kbd. The 24 KiB model's region ends at
// 0x10000, so without this test its bank1 could be pointed past the end.
bool rom32k;
// Stays within 0-7 because CRU writes change bits 0-2 alone, so it can index the eight port names
// unchecked.
int keyboard_row;   // 3 bits
// The level to send at the next vertical blank, 1 to assert and 0 to clear.
int irq_state;

// Power-on: no row selected yet.
void ti99_224_init(running_machine *)
{
	rom32k = false;
	keyboard_row = 0;
}

void ti99_232_init(running_machine *)
{
	rom32k = true;
	keyboard_row = 0;
}

// On the 24 KiB model the bank set here stays for good, since ti99_2_write_kbd repoints it only
// when rom32k is set.
void ti99_2_reset(running_machine *machine)
{
	irq_state = 1;
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "maincpu") + 0x4000);
}

// Line 1 is asserted on every other frame and cleared on the frames between.
void ti99_2_vblank_interrupt(running_device *device)
{
	// The level goes out before the flip, so the first blank after a reset asserts the line. At 60
	// frames a second that makes 30 assertions a second.
	cpu_queue_input_line(device, TMS9995_INT4_LINE, irq_state ? ASSERT_LINE : CLEAR_LINE);
	irq_state = irq_state ? 0 : 1;
}

// The offset is ignored: an address anywhere in 0x0e00-0x0e7f returns the whole selected row. Keys
// default to their mask, so a pressed key reads 0, and rows 6 and 7, which have no keys, read
// 0xff.
uint8_t ti99_2_read_kbd(address_space *space, offs_t)
{
	static const char *const lines[8] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };
	return uint8_t(input_port_read_by_tag(space->machine, lines[keyboard_row]));
}

uint8_t ti99_2_read_misc_cru(address_space *, offs_t) { return 0; }

// Bits 0-2 select the keyboard row; on the 32 KiB model row 0 also shows
// the extra 8 KiB at 4000.
void ti99_2_write_kbd(address_space *space, offs_t offset, uint8_t data)
{
	// The 0x400 write addresses fold onto eight bits; bits 3-7 leave the row as it is.
	const int bit = int(offset & 7);
	// One bit changes per write: with row 5 (binary 101), writing 0 to bit 0 gives row 4.
	if (bit < 3)
		keyboard_row = (data & 1) ? (keyboard_row | (1 << bit)) : (keyboard_row & ~(1 << bit));
	// The bank follows the row after each single bit. Going from row 1 to row 2 by clearing bit 0
	// first passes through row 0, which shows the extra 8 KiB until bit 1 is set.
	if (rom32k)
	{
		uint8_t *rom = memory_region_base(space->machine, "maincpu");
		memory_set_bankptr(space->machine, "bank1", rom + (keyboard_row != 0 ? 0x4000 : 0x10000));
	}
}

void ti99_2_write_misc_cru(address_space *, offs_t, uint8_t) {}

// Cell i lies at column i % 32 and row i / 32, so cell 33 is drawn at x 8, y 8. Bit 7 of a code is
// masked off because the character set holds 128 entries.
uint32_t ti99_2_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	running_machine *machine = screen->machine;
	const uint8_t *videoram = static_cast<const uint8_t *>(machine->generic.videoram);
	for (int i = 0; i < 768; i++)
		gfx_draw_opaque(bitmap, nullptr, machine->gfx[0], videoram[i] & 0x7f, 0, 0, 0, 8 * (i % 32), 8 * (i / 32));
	return 0;
}

void ti99_2_palette(running_machine *machine, const uint8_t *)
{
	// The characters have one bit per pixel, so set bits come out black on a white ground.
	palette_set_entry_color(machine->palette, 0, 0xffffffff);
	palette_set_entry_color(machine->palette, 1, 0xff000000);
}

// clang-format off
ADDRESS_MAP_START(ti99_2_memmap, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0x5fff) AM_READ_BANK("bank1") AM_WRITENOP
	AM_RANGE(0x6000, 0xdfff) AM_NOP
	AM_RANGE(0xe000, 0xebff) AM_RAM
	AM_RANGE(0xec00, 0xeeff) AM_RAM AM_BASE_GENERIC(videoram) AM_SIZE_GENERIC(videoram)
	AM_RANGE(0xef00, 0xefff) AM_RAM
	AM_RANGE(0xf000, 0xffff) AM_NOP
ADDRESS_MAP_END

// Reads by CRU byte, writes by CRU bit.
ADDRESS_MAP_START(ti99_2_cru, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0e00, 0x0e7f) AM_READ(ti99_2_read_kbd)
	AM_RANGE(0x0e80, 0x0eff) AM_READ(ti99_2_read_misc_cru)
	AM_RANGE(0x7000, 0x73ff) AM_WRITE(ti99_2_write_kbd)
	AM_RANGE(0x7400, 0x77ff) AM_WRITE(ti99_2_write_misc_cru)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: bit 7 first ----- */

#define KEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(ti99_2)
	PORT_START("LINE0")
	KEY(0x80, "1 ! DEL", 1) KEY(0x40, "2 @ INS", 2) KEY(0x20, "3 #", 3) KEY(0x10, "4 $ CLEAR", 4)
	KEY(0x08, "5 % BEGIN", 5) KEY(0x04, "6 ^ PROC'D", 6) KEY(0x02, "7 & AID", 7) KEY(0x01, "8 * REDO", 8)
	PORT_START("LINE1")
	KEY(0x80, "q Q", Q) KEY(0x40, "w W ~", W) KEY(0x20, "e E (UP)", E) KEY(0x10, "r R [", R)
	KEY(0x08, "t T ]", T) KEY(0x04, "y Y", Y) KEY(0x02, "i I ?", I) KEY(0x01, "9 ( BACK", 9)
	PORT_START("LINE2")
	KEY(0x80, "a A", A) KEY(0x40, "s S (LEFT)", S) KEY(0x20, "d D (RIGHT)", D) KEY(0x10, "f F {", F)
	KEY(0x08, "h H", H) KEY(0x04, "u U _", U) KEY(0x02, "o O '", O) KEY(0x01, "0 )", 0)
	PORT_START("LINE3")
	KEY(0x80, "z Z \\", Z) KEY(0x40, "x X (DOWN)", X) KEY(0x20, "c C `", C) KEY(0x10, "g G }", G)
	KEY(0x08, "j J", J) KEY(0x04, "k K", K) KEY(0x02, "p P \"", P) KEY(0x01, "= + QUIT", EQUALS)
	PORT_START("LINE4")
	KEY(0x80, "SHIFT", LSHIFT) KEY(0x40, "CTRL", LCONTROL) KEY(0x20, "v V", V) KEY(0x10, "n N", N)
	KEY(0x08, ", <", COMMA) KEY(0x04, "l L", L) KEY(0x02, "; :", COLON) KEY(0x01, "/ -", SLASH)
	PORT_START("LINE5")
	KEY(0x80, "BREAK", ESC) KEY(0x40, "(SPACE)", SPACE) KEY(0x20, "b B", B) KEY(0x10, "m M", M)
	KEY(0x08, ". >", STOP) KEY(0x04, "FCTN", LALT) KEY(0x02, "SHIFT", RSHIFT) KEY(0x01, "ENTER", ENTER)
	PORT_START("LINE6")
	PORT_BIT(0xff, 0xff, UNUSED)
	PORT_START("LINE7")
	PORT_BIT(0xff, 0xff, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef KEY

/* ----- machine configuration ----- */

const gfx_layout ti99_2_charlayout = {
	8, 8, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8, nullptr, nullptr
};

// 128 characters of 8 bytes take 0x400 bytes, 1C00-1FFF of the ROM. The null entry ends the list.
const gfx_decode_entry ti99_2_gfxdecode[] = { { "maincpu", 0x1c00, &ti99_2_charlayout, 0, 1, 0, 0 },
	                                          { nullptr, 0, nullptr, 0, 0, 0, 0 } };

const tms9995_config ti99_2_cpu_config = { 1, nullptr, 0 };

// Shared by both models. The 256 x 192 screen is exactly the 32 x 24 cells of 8 x 8 pixels that
// ti99_2_video_update draws.
MCONFIG_START(ti99_2_config)
	MCONFIG_CPU_ADD("maincpu", tms9995_get_info, 10700000)
	MCONFIG_DEVICE_CONFIG(ti99_2_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ti99_2_memmap)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ti99_2_cru)
	MCONFIG_CPU_VBLANK_INT("screen", ti99_2_vblank_interrupt)

	MCONFIG_MACHINE_RESET(ti99_2_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(256, 192)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 255, 0, 191)
	MCONFIG_GFXDECODE(ti99_2_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(ti99_2_palette)
	MCONFIG_VIDEO_UPDATE(ti99_2_video_update)
MCONFIG_END

// No hash of these dumps is known here.
ROM_START(ti99_224)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("992rom.bin", 0x0000, 0x6000, "")
ROM_END

ROM_START(ti99_232)
	ROM_REGION(0x12000, "maincpu", 0)
	ROM_LOAD("992rom32.bin", 0x0000, 0x6000, "")
	ROM_CONTINUE(0x10000, 0x2000)
ROM_END

} // anonymous namespace

// A const object at namespace scope is local to its source file unless declared extern first, so
// this line is what lets other code link to the driver.
extern const game_driver driver_ti99_224;
const game_driver driver_ti99_224 = { TI99_2_SOURCE, "0", "ti99_224", "TI-99/2 BASIC Computer (24kb ROMs)", "1983",
	"Texas Instruments", ti99_2_config, INPUT_PORTS_NAME(ti99_2), ti99_224_init, ROM_NAME(ti99_224), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };

extern const game_driver driver_ti99_232;
// Names ti99_224 as its parent; apart from names, it differs from that record in its init function
// and ROM set, which must stay paired: the init lets bank1 reach 0x10000, and this ROM set's
// region is large enough for it.
const game_driver driver_ti99_232 = { TI99_2_SOURCE, "ti99_224", "ti99_232", "TI-99/2 BASIC Computer (32kb ROMs)",
	"1983", "Texas Instruments", ti99_2_config, INPUT_PORTS_NAME(ti99_2), ti99_232_init, ROM_NAME(ti99_232), nullptr,
	GAME_NOT_WORKING | GAME_NO_SOUND };
