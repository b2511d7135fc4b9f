// belvinmc.cpp - the Belvin MC: a 1.5 MHz Z80 with monitor, debugger,
// reassembler, BASIC, editor and assembler in ROM, a 64 x 16 character
// screen read from FC00 and a key matrix whose row the PIO's port A selects
// and whose keys (active low) port B reads.
#include "drux/drivers/hobbykeys.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/z80pio.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"
#include "lib/util/bitmap.h"

#include <cstdint>

namespace {

// Links the two halves of a keyboard scan: a write to port A sets it and a read of port B uses it.
// Both writers keep it within 0-7, which is what lets port B index the eight names below without a
// range check.
uint8_t belvinmc_key_row;

// Indexed by the row number, so the order is that of the matrix and each string must equal a
// PORT_START tag. There are eight entries because the row field has three bits; LINE7 holds spare
// bits and no keys, but it must exist since software can select it.
const char *const BELVINMC_LINES[] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };

// Port A is used as an output, so a read gives all ones and not the row last selected.
uint8_t belvinmc_port_a_r(running_device *, uint32_t) { return 0xff; }
// The row sits in bits 1-3, and the other bits are ignored. Writing 0A gives (0A >> 1) & 7 = 5,
// which selects LINE5.
void belvinmc_port_a_w(running_device *, uint32_t, uint8_t data) { belvinmc_key_row = (data >> 1) & 7; }
// The matrix is sampled at the moment of the read, so the program has to write the row to port A
// first. With row 5 selected and only Q held, bit 1 is low and the result is FD.
uint8_t belvinmc_port_b_r(running_device *device, uint32_t)
{
	// The port value is narrowed to the eight key bits of one row.
	return uint8_t(input_port_read(device->machine, BELVINMC_LINES[belvinmc_key_row]));
}

// Neither the interrupt output nor the two ready outputs are connected, so a key press cannot
// interrupt the Z80 and software has to poll the matrix. Port B has no write handler because it
// serves purely as the key input.
const z80pio_interface belvinmc_z80pio_intf = { DEVCB_NULL, DEVCB_HANDLER(belvinmc_port_a_r),
	                                            DEVCB_HANDLER(belvinmc_port_a_w), DEVCB_NULL,
	                                            DEVCB_HANDLER(belvinmc_port_b_r), DEVCB_NULL, DEVCB_NULL };

// 16 rows of 64 characters read through the program space from FC00.
uint32_t video_update_belvinmc(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	// Screen codes are fetched through the CPU's address space and not from a RAM pointer, so the
	// display shows whatever the memory map places at FC00.
	running_machine *machine = screen->machine;
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	// The loops cover 16 * 64 = 1024 bytes, exactly the RAM at FC00-FFFF. The last cell, y = 15
	// and x = 63, is FC00 + 960 + 63 = FFFF, so a larger screen would run past the 64 KB space.
	for (int y = 0; y < 16; y++)
		for (int x = 0; x < 64; x++)
		{
			// All 256 values are valid, as the character generator holds 2048 / 8 = 256 patterns.
			const uint8_t code = memory_read_byte_8le(space, offs_t(0xfc00 + y * 64 + x));
			// Each cell is drawn opaque, so old pixels are replaced and the bitmap needs no
			// clearing. The last cell lands at 504,120 and fills the 512 x 128 screen to its edge.
			// The clip rectangle is not used, and every update redraws the whole screen.
			gfx_draw_opaque(bitmap, nullptr, machine->gfx[0], code, 0, 0, 0, 8 * x, 8 * y);
		}
	return 0;
}

void driver_init_belvinmc(running_machine *) {}
// Selects LINE0, so a read of port B before the first write to port A still has a defined row.
void machine_reset_belvinmc(running_machine *) { belvinmc_key_row = 0; }

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(belvinmc_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x03ff) AM_ROM
	AM_RANGE(0x0400, 0x07ff) AM_ROM
	AM_RANGE(0x0800, 0x0bff) AM_ROM
	AM_RANGE(0x0c00, 0x0fff) AM_RAM
	AM_RANGE(0x1000, 0x7fff) AM_RAM
	AM_RANGE(0x8000, 0xafff) AM_ROM
	AM_RANGE(0xc000, 0xc3ff) AM_ROM
	AM_RANGE(0xc400, 0xdfff) AM_ROM
	AM_RANGE(0xfc00, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(belvinmc_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0xfc, 0xff) AM_DEVREADWRITE("z80pio", z80pio_cd_ba_r, z80pio_cd_ba_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active low ----- */

#define K(mask, name, item) HOBBY_KEY_LO(mask, name, item)
#define C(mask, name, item, ch) HOBBY_KEY_LO(mask, name, item) HOBBY_CHAR1(ch)

// clang-format off
INPUT_PORTS_START(belvinmc)
	PORT_START("LINE0")
	C(0x01, "^", BACKSLASH, '^') K(0x02, "Left", LEFT) C(0x04, ";", COLON, ';') C(0x08, "<", COMMA, '<')
	C(0x10, "Esc", ESC, 27) K(0x20, "Shift", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	K(0x40, "Down", DOWN) C(0x80, ":", QUOTE, ':')
	PORT_START("LINE1")
	C(0x01, "P", P, 'P') C(0x02, "O", O, 'O') C(0x04, "Del", BACKSPACE, 8) C(0x08, "K", K, 'K')
	C(0x10, "Enter", ENTER, 13) C(0x20, "L", L, 'L') C(0x40, "0", 0, '0') C(0x80, "9", 9, '9')
	PORT_START("LINE2")
	C(0x01, "I", I, 'I') C(0x02, "U", U, 'U') C(0x04, "N", N, 'N') C(0x08, "H", H, 'H')
	C(0x10, "M", M, 'M') C(0x20, "J", J, 'J') C(0x40, "8", 8, '8') C(0x80, "7", 7, '7')
	PORT_START("LINE3")
	C(0x01, "Z", Z, 'Z') C(0x02, "T", T, 'T') C(0x04, "V", V, 'V') C(0x08, "F", F, 'F')
	C(0x10, "B", B, 'B') C(0x20, "G", G, 'G') C(0x40, "6", 6, '6') C(0x80, "5", 5, '5')
	PORT_START("LINE4")
	C(0x01, "R", R, 'R') C(0x02, "E", E, 'E') C(0x04, "X", X, 'X') C(0x08, "S", S, 'S')
	C(0x10, "C", C, 'C') C(0x20, "D", D, 'D') C(0x40, "4", 4, '4') C(0x80, "3", 3, '3')
	PORT_START("LINE5")
	C(0x01, "W", W, 'W') C(0x02, "Q", Q, 'Q') HOBBY_SPARE_LO(0x0c) C(0x10, "Y", Y, 'Y') C(0x20, "A", A, 'A')
	C(0x40, "2", 2, '2') C(0x80, "1", 1, '1')
	PORT_START("LINE6")
	K(0x01, "Right", RIGHT) C(0x02, "Space", SPACE, ' ') HOBBY_SPARE_LO(0x04)
	K(0x08, "Ctrl", LCONTROL) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL)) HOBBY_SPARE_LO(0x10)
	C(0x20, ">", STOP, '>') C(0x40, "?", SLASH, '?') C(0x80, "=", EQUALS, '=')
	PORT_START("LINE7")
	HOBBY_SPARE_LO(0xff)
INPUT_PORTS_END
// clang-format on

#undef K
#undef C

/* ----- graphics decode: the character generator draws the screen ----- */

static const gfx_layout belvinmc_charlayout = {
	8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 }, { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 },
	8 * 8, nullptr, nullptr
};

// The first entry becomes machine->gfx[0], which the screen update uses, so a new entry belongs
// after it. The entry of null pointers ends the list and must stay last.
static const gfx_decode_entry belvinmc_gfxdecode[] = { { "gfx1", 0, &belvinmc_charlayout, 0, 1, 0, 0 },
	                                                   { nullptr, 0, nullptr, 0, 0, 0, 0 } };

/* ----- machine configuration ----- */

MCONFIG_START(belvinmc_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 1500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, belvinmc_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, belvinmc_io)
	MCONFIG_MACHINE_RESET(machine_reset_belvinmc)

	MCONFIG_DEVICE_ADD("z80pio", Z80PIO, 1500000)
	MCONFIG_DEVICE_CONFIG(belvinmc_z80pio_intf)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(512, 128)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 511, 0, 127)
	MCONFIG_GFXDECODE(belvinmc_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(video_update_belvinmc)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(belvinmc)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("io-mon.bmc", 0x0000, 0x0400, CRC(ba230fc8))
	ROM_LOAD("debugger.bmc", 0x0400, 0x0400, CRC(5ea3d9e1))
	ROM_LOAD("reass.bmc", 0x0800, 0x0400, CRC(7cc8e605))
	ROM_LOAD("basic.bmc", 0x8000, 0x3000, CRC(7531801e))
	ROM_LOAD("editor.bmc", 0xc000, 0x0400, CRC(2fd4cb84))
	ROM_LOAD("ass.bmc", 0xc400, 0x1c00, CRC(9a09422e))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("chargen.bmc", 0x0000, 0x0800, CRC(1ba52f9f))
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_belvinmc;
// The ROM set loads each image at its CPU address, so the ROM ranges of the memory map find it
// without a bank or an offset. For example, BASIC is 3000 bytes (hex) from 8000 and ends at AFFF,
// where its range ends. Moving an image means changing both places.
const game_driver driver_belvinmc = { "src/drux/drivers/belvinmc.cpp", "0", "belvinmc", "Belvin MC", "1987",
	                                  "an individual", belvinmc_machine_config, INPUT_PORTS_NAME(belvinmc),
	                                  driver_init_belvinmc, ROM_NAME(belvinmc), nullptr, GAME_NO_SOUND };
