// dorwick.cpp - the AMU 880: a Z80 home-built computer with 64 KB of RAM,
// a 24 x 64 text screen at E800, a keyboard read through an encoder ROM,
// a CTC, a SIO, two PIOs and a cassette.
//
//   0000-E7FF  RAM      E800-EFFF  video RAM      F000-FBFF  monitor ROM
//   FC00-FFFF  RAM
//   I/O: 08-0B keyboard, 0C-0F PIO 2, 10-13 PIO 1, 14-17 CTC, 18-1B SIO
//
// The keyboard: a 1,500 Hz counter steps through the sixteen rows; a read
// latches the row and column of a pressed key, and the encoder ROM turns
// the latch, the modifiers and the port into the key's code.
//
// Its tests: tests/drux/drivers/test_dorwick.cpp.
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/z80ctc.h"
#include "emu/machine/z80pio.h"
#include "emu/machine/z80sio.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// Holds what one running AMU 880 needs between callbacks. The keyboard timer advances key_y, and
// keyboard_r combines that row with the input ports and looks the result up in the encoder ROM.
// The screen update turns video RAM and the character ROM into pixels, independently of the
// keyboard. The memory map fills in video_ram, while the start callbacks fetch the ROM pointers,
// so those must run before the first keyboard read or frame. The configuration at the end ties
// these callbacks, the chips and the maps together.
struct amu880_state
{
	// Supplies the alloc function that the machine configuration passes to MCONFIG_DRIVER_DATA.
	DRIVER_STATE_ALLOC(amu880_state)

	int32_t key_y;      // keyboard row 0-15
	// Stays unchanged while the scanned row has no key down, so the ROM address still carries the
	// last key after its release.
	int32_t keylatch;   // last key: row in bits 0-3, column in bits 4-5
	const uint8_t *keyboard_rom;
	// Set through AM_BASE_MEMBER in amu880_mem, not by a start function. It covers 2,048 bytes, of
	// which the screen shows the first 24 * 64 = 1,536, E800-EDFF.
	uint8_t *video_ram;
	// 128 characters of eight bytes each, one byte per scan line.
	const uint8_t *char_rom;
	running_device *cassette;
};

// The cast is unchecked: it holds only for a machine whose configuration allocates amu880_state as
// its driver data.
amu880_state *state_of(running_machine *machine) { return static_cast<amu880_state *>(machine->driver_data); }

/* ----- keyboard ----- */

void amu880_keyboard_tick(running_device *timer, void *, int32_t)
{
	amu880_state *s = state_of(timer->machine);
	// The mask wraps row 15 to 0. At 1,500 Hz a full turn of the sixteen rows takes about 10.7 ms,
	// so a held key is visible to reads only during its own row's tick.
	s->key_y = (s->key_y + 1) & 15;
}

// Sees just the row the counter stands on at that moment; reading does not advance the scan. The
// returned byte comes straight from the encoder ROM, even with no key down, in which case address
// bit 8 selects the other half of each 512-byte bank.
uint8_t keyboard_r(address_space *space, offs_t offset)
{
	// The index is the counter value, so the order must follow the rows, and each name must match
	// a PORT_START tag in the input ports below.
	static const char *const rows[16] = { "Y0", "Y1", "Y2",  "Y3",  "Y4",  "Y5",  "Y6",  "Y7",
		                                  "Y8", "Y9", "Y10", "Y11", "Y12", "Y13", "Y14", "Y15" };
	running_machine *machine = space->machine;
	amu880_state *s = state_of(machine);
	const uint32_t data = input_port_read(machine, rows[s->key_y & 15]);
	const uint32_t special = input_port_read(machine, "SPECIAL");
	// Keys are active low, so four ones mean nothing is pressed in this row. The result is exactly
	// 0 or 1, which lets it be shifted into the ROM address as one bit.
	const uint32_t no_key = (data & 0x0f) == 0x0f;
	if (!no_key)
	{
		// the column of the pressed key, the rightmost winning
		s->keylatch = s->key_y;
		// Bit 5 is set when data bit 2 or 3 is low, bit 4 below when bit 1 or 3 is low. A single
		// key thus gives column 0, 1, 2 or 3: M, on bit 2 of row 13, latches 0x2d.
		if (!((data >> 2) & (data >> 3) & 1))
			s->keylatch |= 0x20;
		if (!((data >> 1) & (data >> 3) & 1))
			s->keylatch |= 0x10;
	}
	// Builds a ten-bit address: port in bit 9, no key in bit 8, CTRL in bit 7, SHIFT and SHIFT
	// LOCK together in bit 6, latch in bits 0-5. Modifiers are active low, so either shift clears
	// bit 6. E (row 0, column 1) read at port 08 gives 0x0d0, with SHIFT 0x090, and 0x1d0 once
	// released.
	const uint32_t address = (offset & 1) << 9 | no_key << 8 | (special & 1) << 7 |
	                         ((special >> 1) & (special >> 2) & 1) << 6 | (uint32_t(s->keylatch) & 0x3f);
	return s->keyboard_rom[address];
}

/* ----- video ----- */

void video_start_amu880(running_machine *machine)
{
	state_of(machine)->char_rom = memory_region_base(machine, "chargen");
}

// 24 lines of 64 six-pixel characters, ten scan lines each; bit 7 of the
// code inverts the whole cell, gap lines included.
uint32_t video_update_amu880(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const amu880_state *s = state_of(screen->machine);
	// The clip rectangle is ignored: every call redraws all 24 * 10 = 240 lines.
	for (int y = 0; y < 240; y++)
	{
		const int line = y / 10, ra = y % 10;
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		for (int column = 0; column < 64; column++)
		{
			// The highest index is 23 * 64 + 63 = 1535, so the mask only guards the 2 KB bound.
			const uint8_t code = s->video_ram[(line * 64 + column) & 0x7ff];
			const uint8_t invert = (code & 0x80) ? 0xff : 0x00;
			const uint8_t pattern = ra < 8 ? uint8_t(s->char_rom[(((code & 0x7f) << 3) | ra) & 0x3ff] ^ invert) : invert;
			// Bits 1 and 0 of the pattern are dropped. Six pixels times 64 columns fill the 384
			// visible pixels exactly, and each pixel is 0 or 1, an index into the two-colour
			// palette.
			for (int b = 7; b >= 2; b--)
				*dst++ = uint16_t((pattern >> b) & 1);
		}
	}
	return 0;
}

/* ----- chips ----- */

void amu880_sio_interrupt(running_device *device, int state)
{
	// Drives the same CPU line as the CTC and both PIOs; the daisy chain settles which chip is
	// acknowledged.
	cpu_queue_input_line(machine_find_device(device->machine, "z80"), INPUT_LINE_IRQ0, state);
}

// The CTC's zero-count outputs lead nowhere on this machine, so all three share this empty
// handler.
void amu880_ctc_zc_w(running_device *, int) {}

const z80ctc_interface amu880_ctc_intf = { 0, DEVCB_CPU_INPUT_LINE("z80", INPUT_LINE_IRQ0),
	                                       DEVCB_LINE(amu880_ctc_zc_w), DEVCB_LINE(amu880_ctc_zc_w),
	                                       DEVCB_LINE(amu880_ctc_zc_w) };
// Used by both PIOs. Only their interrupt output is connected; the port callbacks are null.
const z80pio_interface amu880_pio_intf = { DEVCB_CPU_INPUT_LINE("z80", INPUT_LINE_IRQ0), DEVCB_NULL, DEVCB_NULL,
	                                       DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };
const z80sio_interface amu880_sio_intf = { amu880_sio_interrupt, nullptr, nullptr, nullptr, nullptr, nullptr };

const cassette_config amu880_cassette_config = {
	cassette_default_formats, nullptr,
	cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED | CASSETTE_SPEAKER_MUTED)
};

/* ----- start ----- */

void machine_start_amu880(running_machine *machine)
{
	amu880_state *s = state_of(machine);
	s->cassette = machine_find_device(machine, "cassette");
	s->keyboard_rom = memory_region_base(machine, "keyboard");
	// The 4 is the byte size of the int32_t field and must change with its type. Pointers are not
	// registered, since the start callbacks and the memory map set them.
	state_register_entry(machine, "globals", nullptr, 0, "state->key_y", &s->key_y, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->keylatch", &s->keylatch, 4, 1, __FILE__, __LINE__);
	// Names 16 as the bound for the row, which indexes the sixteen port names. keylatch has no
	// such check, because keyboard_r masks it to six bits.
	state_require_index(machine, s->key_y, 16, "the amu880's keyboard row");
}

// Describes all 1,024 bytes of the character ROM at the full eight-pixel width. The screen update
// does not use it; it reads the ROM directly and draws six pixels.
const gfx_layout amu880_charlayout = { 8, 8, 128, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                   { 0, 8, 16, 24, 32, 40, 48, 56 }, 8 * 8 };
// The null entry ends the list.
const gfx_decode_entry amu880_gfxdecode[] = { { "chargen", 0, &amu880_charlayout, 0, 1, 0, 0 },
	                                          { nullptr, 0, nullptr, 0, 0, 0, 0 } };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(amu880_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xe7ff) AM_RAM
	AM_RANGE(0xe800, 0xefff) AM_RAM AM_BASE_MEMBER(amu880_state, video_ram)
	AM_RANGE(0xf000, 0xfbff) AM_ROM
	AM_RANGE(0xfc00, 0xffff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(amu880_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x08, 0x09) AM_MIRROR(0x02) AM_READ(keyboard_r)
	AM_RANGE(0x0c, 0x0f) AM_DEVREADWRITE("z80pio2", z80pio_ba_cd_r, z80pio_ba_cd_w)
	AM_RANGE(0x10, 0x13) AM_DEVREADWRITE("z80pio1", z80pio_ba_cd_r, z80pio_ba_cd_w)
	AM_RANGE(0x14, 0x17) AM_DEVREADWRITE("z80ctc", z80ctc_r, z80ctc_w)
	AM_RANGE(0x18, 0x1b) AM_DEVREADWRITE("z80sio", z80sio_ba_cd_r, z80sio_ba_cd_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active low in bits 0-3 ----- */

#define AKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
// keys the keyboard does not name: the menu names them by what they type
#define ACHR(mask, item, ch, shifted) PORT_BIT(mask, mask, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_##item)) PORT_CHAR(ch) PORT_CHAR(shifted)
#define ANOCODE(mask, ch, shifted) PORT_BIT(mask, mask, KEYBOARD) PORT_CHAR(ch) PORT_CHAR(shifted)
#define AROW(tag) PORT_START(tag) PORT_BIT(0xf0, 0xf0, UNUSED)
#define ASPARE PORT_BIT(0x08, 0x08, UNUSED)

// clang-format off
INPUT_PORTS_START(amu880)
	AROW("Y0")  ACHR(0x01, 1, '1', '!') ACHR(0x02, E, 'E', 'e') ACHR(0x04, H, 'H', 'h')
	            ACHR(0x08, SLASH, '/', '?')
	AROW("Y1")  ACHR(0x01, 2, '2', '"') ACHR(0x02, R, 'R', 'r') ACHR(0x04, J, 'J', 'j')
	            AKEY(0x08, "CLR", END)
	AROW("Y2")  ACHR(0x01, 3, '3', '#') ACHR(0x02, T, 'T', 't') ACHR(0x04, K, 'K', 'k')
	            AKEY(0x08, "\xe2\x86\x91", UP)
	AROW("Y3")  ACHR(0x01, 4, '4', '?') ACHR(0x02, Y, 'Y', 'y') ACHR(0x04, L, 'L', 'l')
	            AKEY(0x08, "\xe2\x86\x90", LEFT)
	AROW("Y4")  ACHR(0x01, 5, '5', '%') ACHR(0x02, U, 'U', 'u') ACHR(0x04, COLON, ';', '+')
	            AKEY(0x08, "\xe2\x86\x92", RIGHT)
	AROW("Y5")  ACHR(0x01, 6, '6', '&') ACHR(0x02, I, 'I', 'i') ACHR(0x04, QUOTE, ':', '*')
	            AKEY(0x08, "\xe2\x86\x93", DOWN)
	AROW("Y6")  ACHR(0x01, 7, '7', '\'') ACHR(0x02, O, 'O', 'o') AKEY(0x04, "RETURN", ENTER)
	            PORT_BIT(0x08, 0x08, KEYBOARD)
	AROW("Y7")  ACHR(0x01, 8, '8', '(') ACHR(0x02, P, 'P', 'p') ACHR(0x04, Z, 'Z', 'z')
	            AKEY(0x08, "HOME", HOME)
	AROW("Y8")  ACHR(0x01, 9, '9', ')') ACHR(0x02, OPENBRACE, '[', '{') ACHR(0x04, X, 'X', 'x')
	            AKEY(0x08, "SPACE", SPACE)
	AROW("Y9")  PORT_BIT(0x01, 0x01, KEYBOARD) PORT_CODE(KEYCODE(ITEM_ID_0)) PORT_CHAR('0') ACHR(0x02, CLOSEBRACE, ']', '}')
	            ACHR(0x04, C, 'C', 'c') ASPARE
	AROW("Y10") ANOCODE(0x01, '-', '=') ANOCODE(0x02, '@', '\\') ACHR(0x04, V, 'V', 'v') ASPARE
	AROW("Y11") ANOCODE(0x01, '^', '~') ACHR(0x02, A, 'A', 'a') ACHR(0x04, B, 'B', 'b') ASPARE
	AROW("Y12") ANOCODE(0x01, '_', '|') ACHR(0x02, S, 'S', 's') ACHR(0x04, N, 'N', 'n') ASPARE
	AROW("Y13") AKEY(0x01, "ESC", ESC) ACHR(0x02, D, 'D', 'd') ACHR(0x04, M, 'M', 'm') ASPARE
	AROW("Y14") ACHR(0x01, Q, 'Q', 'q') ACHR(0x02, F, 'F', 'f') ACHR(0x04, COMMA, ',', '<') ASPARE
	AROW("Y15") ACHR(0x01, W, 'W', 'w') ACHR(0x02, G, 'G', 'g') ACHR(0x04, STOP, '.', '>') ASPARE

	PORT_START("SPECIAL")
	AKEY(0x01, "CTRL", LCONTROL)
	AKEY(0x02, "SHIFT", LSHIFT) PORT_CODE(KEYCODE(ITEM_ID_RSHIFT)) PORT_CHAR(UCHAR_SHIFT_1)
	AKEY(0x04, "SHIFT LOCK", CAPSLOCK) PORT_TOGGLE
	PORT_BIT(0xf8, 0xf8, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef AKEY
#undef ACHR
#undef ANOCODE
#undef AROW
#undef ASPARE

/* ----- machine configuration ----- */

static const z80_daisy_config amu880_daisy_chain[] = { "z80ctc", "z80sio", "z80pio1", "z80pio2", nullptr };

// The device tags here must match those in the maps, the daisy chain and the machine_find_device
// calls. One frame is 2,048 units of 10 microseconds, or 20.48 ms, about 48.8 Hz. Spread over 320
// lines, that makes the 512-unit blanking equal to the 80 lines below the 240 visible ones.
MCONFIG_START(amu880_machine_config)
	MCONFIG_DRIVER_DATA(amu880_state::alloc)

	MCONFIG_CPU_ADD("z80", z80_get_info, 2500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, amu880_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, amu880_io)
	MCONFIG_DEVICE_CONFIG(amu880_daisy_chain)
	MCONFIG_MACHINE_START(machine_start_amu880)

	MCONFIG_TIMER_ADD_PERIODIC("keyboard", amu880_keyboard_tick, 666666666666LL)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_PERIOD(ATTOSECONDS_PER_SECOND / 100000 * 2048)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 100000 * 512)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(576, 320)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 383, 0, 239)
	MCONFIG_GFXDECODE(amu880_gfxdecode)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(video_start_amu880)
	MCONFIG_VIDEO_UPDATE(video_update_amu880)

	MCONFIG_DEVICE_ADD("z80ctc", Z80CTC, 2500000)
	MCONFIG_DEVICE_CONFIG(amu880_ctc_intf)
	MCONFIG_DEVICE_ADD("z80pio1", Z80PIO, 2500000)
	MCONFIG_DEVICE_CONFIG(amu880_pio_intf)
	MCONFIG_DEVICE_ADD("z80pio2", Z80PIO, 2500000)
	MCONFIG_DEVICE_CONFIG(amu880_pio_intf)
	MCONFIG_DEVICE_ADD("z80sio", Z80SIO, 2500000)
	MCONFIG_DEVICE_CONFIG(amu880_sio_intf)

	MCONFIG_CASSETTE_ADD("cassette", amu880_cassette_config)

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM set ----- */

// H.MON v2.1 survives only as one bad 3 KB dump over its three 1 KB EPROMs.
ROM_START(amu880)
	ROM_REGION(0x10000, "z80", ROMREGION_ERASEFF)
	ROM_DEFAULT_BIOS("v21")
	ROM_SYSTEM_BIOS(0, "v21", "H.MON v2.1")
	ROMX_LOAD("mon21a.bin", 0xf000, 0x0400, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("mon21b.bin", 0xf400, 0x0400, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("mon21c.bin", 0xf800, 0x0400, NO_DUMP, ROM_BIOS(1))
	ROMX_LOAD("mon21.bin", 0xf000, 0x0bdf, CRC(ba905563) BAD_DUMP, ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "v30", "H.MON v3.0")
	ROMX_LOAD("mon30.bin", 0xf000, 0x1000, CRC(033f8112), ROM_BIOS(2))

	ROM_REGION(0x4800, "hbasic", 0)
	ROM_LOAD("mon30p_hbasic33p.bin", 0x0000, 0x4800, CRC(c927e7be))

	ROM_REGION(0x400, "chargen", 0)
	ROM_LOAD("hemcfont.bin", 0x0000, 0x0400, CRC(1074d103))

	ROM_REGION(0x400, "keyboard", 0)
	ROM_LOAD("keyboard.bin", 0x0000, 0x0400, CRC(daa06361) BAD_DUMP)
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_amu880;
// A const object at namespace scope has internal linkage by default in C++; the extern declaration
// just above lets the driver list in druxdriv.cpp link to it. The initialisers are positional, so
// their order must follow game_driver.
const game_driver driver_amu880 = { "src/drux/drivers/dorwick.cpp", "0", "amu880",
	                                "Ausbaufaehiger Mikrocomputer mit dem U 880", "1983", "Militaerverlag der DDR",
	                                amu880_machine_config, INPUT_PORTS_NAME(amu880), nullptr, ROM_NAME(amu880),
	                                nullptr, GAME_NO_SOUND };
