// mikro80.cpp - the Mikro-80 and the Radio-99DM: an 8080 with its monitor
// at 0xF800 (shown at 0x0000 after reset, ut88.h), a 64 x 32 character
// screen with an attribute layer, a keyboard on an 8255 and a cassette.
// The Radio-99DM adds a DAC, reads all eight keyboard bits and decodes the
// keyboard ports itself instead of through the 8255.
//
// Its files:
//   tape    src/drux/formats/rk_cas.* ("rk8")
//   tests   tests/drux/drivers/test_mikro80.cpp
#include "drux/drivers/ut88.h"

#include "drux/devices/cassette.h"
#include "drux/formats/rk_cas.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/drawgfx.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/i8255a.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

// Runs two related 8080 machines on common screen, keyboard and tape code, with the working state
// in these file-level variables. A write to the select port stores its inverse in the keyboard
// mask, and a later key read collects the rows that mask picks. One machine gets there through the
// 8255's callbacks and the other through handlers mapped straight onto I/O ports, but both end in
// mikro80_keys. Driver init chooses how many key bits count, and each reset clears the row
// selection.
uint32_t mikro80_keyboard_mask;
// Driver init sets this once, and a reset leaves it alone.
uint32_t mikro80_key_mask;
// Both pointers are set from the memory map's AM_BASE entries, so the screen is drawn from the
// same bytes the CPU writes.
uint8_t *mikro80_video_ram;
uint8_t *mikro80_cursor_ram;

running_device *cassette_of(running_machine *machine)
{
	// Looked up by tag on every call, as no device pointer is kept.
	return machine_find_device(machine, "cassette");
}

void mikro80_8255_porta_w(address_space *, offs_t, uint8_t data)
{
	// A 0 bit selects a row: 0xFE gives mask 0x01. The cast matters because ~ works on an int and
	// would otherwise set every bit above the low eight in the 32-bit mask.
	mikro80_keyboard_mask = uint8_t(~data);
}

uint8_t mikro80_keys(running_machine *machine)
{
	// The key mask is applied after the rows are gathered: with 0x7F bit 7 always reads 0, with
	// 0xFF it comes through.
	return uint8_t(rk8080_rows(machine, mikro80_keyboard_mask) & mikro80_key_mask);
}

uint8_t mikro80_8255_portb_r(address_space *space, offs_t)
{
	return mikro80_keys(space->machine);
}

uint8_t mikro80_8255_portc_r(address_space *space, offs_t)
{
	// Unlike the other rows, LINE8 is read whatever the selection is.
	return uint8_t(input_port_read(space->machine, "LINE8"));
}

// Accepts writes to port 0x05 and drops them, since the map pairs this handler with the read.
void mikro80_8255_portc_w(address_space *, offs_t, uint8_t) {}

void mikro80_ppi_porta_w(running_device *, uint32_t, uint8_t data)
{
	// Does the same as mikro80_8255_porta_w, with the parameters an 8255 callback takes. Change
	// the two together, or the machines will select rows differently.
	mikro80_keyboard_mask = uint8_t(~data);
}

uint8_t mikro80_ppi_portb_r(running_device *device, uint32_t)
{
	return mikro80_keys(device->machine);
}

uint8_t mikro80_ppi_portc_r(running_device *device, uint32_t)
{
	return uint8_t(input_port_read(device->machine, "LINE8"));
}

void mikro80_tape_w(address_space *space, offs_t, uint8_t data)
{
	// Only bit 0 reaches the tape, as a full positive or negative level.
	cassette_output(cassette_of(space->machine), data & 0x01 ? 1.0 : -1.0);
}

void radio99_dac_w(address_space *space, offs_t, uint8_t data)
{
	dac_data_w(machine_find_device(space->machine, "dac"), data);
}

uint32_t mikro80_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *font = memory_region_base(screen->machine, "gfx1");
	// Stops at the bitmap's height if that is below 256. The clip rectangle is not used, so every
	// call draws the whole picture.
	for (int y = 0; y < 256 && y < bitmap->height; y++)
	{
		uint16_t *dst = bitmap_addr16(bitmap, y, 0);
		const int row = (y >> 3) * 64;
		for (int c = 0; c < 64; c++)
		{
			const int i = row + c;
			// The attribute is taken from one byte further on than the character, so cell 0 looks
			// at 0xE001. Bit 7 set there inverts all eight pixels.
			const uint8_t invert = mikro80_cursor_ram[i + 1] & 0x80 ? 0xff : 0x00;
			const uint8_t f = uint8_t(font[8 * mikro80_video_ram[i] + (y & 7)] ^ invert);
			// Bit 7 is the leftmost pixel. 64 cells of 8 pixels advance dst by 512, so the bitmap
			// must be at least that wide.
			for (int b = 7; b >= 0; b--)
				*dst++ = uint16_t((f >> b) & 1);
		}
	}
	return 0;
}

void mikro80_init(running_machine *machine)
{
	rk8080_window_init(machine);
	// Only seven key bits count on this machine, matching the unused bit 7 in LINE0 and LINE1.
	mikro80_key_mask = 0x7f;
}

void radio99_init(running_machine *machine)
{
	rk8080_window_init(machine);
	// All eight bits count here; this value is the only difference from mikro80_init.
	mikro80_key_mask = 0xff;
}

void mikro80_machine_reset(running_machine *machine)
{
	rk8080_window_reset(machine);
	// No row is selected until the program writes the select port.
	mikro80_keyboard_mask = 0;
}

// Port A is an output that selects rows, while ports B and C are inputs that return keys. Port A
// has no read callback, and B and C have no write callbacks.
const i8255a_interface mikro80_ppi = { DEVCB_NULL, DEVCB_HANDLER(mikro80_ppi_portb_r), DEVCB_HANDLER(mikro80_ppi_portc_r),
	                                   DEVCB_HANDLER(mikro80_ppi_porta_w), DEVCB_NULL, DEVCB_NULL };

// The tape starts out stopped but with its motor enabled, as no port handler here switches the
// motor.
const cassette_config mikro80_cassette_config = { rk8_cassette_formats, nullptr,
	                                              cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED) };


} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(mikro80_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_LOW
	AM_RANGE(0x0000, 0x07ff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x0800, 0xcfff) AM_RAM
	AM_RANGE(0xd000, 0xf7ff) AM_RAM
	AM_RANGE(0xe000, 0xe7ff) AM_RAM AM_BASE(&mikro80_cursor_ram)
	AM_RANGE(0xe800, 0xefff) AM_RAM AM_BASE(&mikro80_video_ram)
	AM_RANGE(0xf800, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(mikro80_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x01, 0x01) AM_READWRITE(rk8080_tape_r, mikro80_tape_w)
	AM_RANGE(0x04, 0x07) AM_READWRITE(rk8080_ppi_r, rk8080_ppi_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(radio99_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x01, 0x01) AM_READWRITE(rk8080_tape_r, mikro80_tape_w)
	AM_RANGE(0x04, 0x04) AM_WRITE(radio99_dac_w)
	AM_RANGE(0x05, 0x05) AM_READWRITE(mikro80_8255_portc_r, mikro80_8255_portc_w)
	AM_RANGE(0x06, 0x06) AM_READ(mikro80_8255_portb_r)
	AM_RANGE(0x07, 0x07) AM_WRITE(mikro80_8255_porta_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(mikro80)
	PORT_START("LINE0")
	RK8080_KEY(0x01, 0, '0') RK8080_KEY2(0x02, 1, '1', '!') RK8080_KEY2(0x04, 2, '2', '"')
	RK8080_KEY2(0x08, 3, '3', '#') RK8080_KEY2(0x10, 4, '4', '$') RK8080_KEY2(0x20, 5, '5', '%')
	RK8080_KEY2(0x40, 6, '6', '&') PORT_BIT(0x80, 0x80, UNUSED)
	PORT_START("LINE1")
	RK8080_KEY2(0x01, 7, '7', '\'') RK8080_KEY2(0x02, 8, '8', '(') RK8080_KEY2(0x04, 9, '9', ')')
	RK8080_KEY2(0x08, BACKSLASH2, ':', '*') RK8080_KEY2(0x10, COLON, ';', '+') RK8080_KEY2(0x20, COMMA, ',', '<')
	RK8080_KEY2(0x40, EQUALS, '-', '=') PORT_BIT(0x80, 0x80, UNUSED)
	RK8080_KEY_ROWS(0xff)
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

MCONFIG_START(mikro80_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mikro80_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mikro80_io)
	MCONFIG_MACHINE_RESET(mikro80_machine_reset)

	MCONFIG_DEVICE_ADD("ppi8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(mikro80_ppi)

	RK8080_SCREEN(256, mikro80_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CASSETTE_ADD("cassette", mikro80_cassette_config)
MCONFIG_END

MCONFIG_START(radio99_machine_config)
	MCONFIG_INCLUDE(mikro80_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, radio99_io)
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 16.0)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(mikro80)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("mikro80.rom", 0xf800, 0x0800, CRC(63a4b72a))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("mikro80.fnt", 0x0000, 0x0800, CRC(43eb72bb))
ROM_END

ROM_START(radio99)
	ROM_REGION(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("monrk88.bin", 0xf800, 0x0800, CRC(5415D847))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("mikro80.fnt", 0x0000, 0x0800, CRC(43eb72bb))
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_mikro80;
// Needs mikro80_init, which sets the key mask as well as the start-up window.
const game_driver driver_mikro80 = { "src/drux/drivers/mikro80.cpp", "0", "mikro80", "Mikro-80", "1983", "<unknown>",
	                                 mikro80_machine_config, INPUT_PORTS_NAME(mikro80), mikro80_init, ROM_NAME(mikro80),
	                                 nullptr, 0 };
extern const game_driver driver_radio99;
// Shares the parent's input ports and includes its machine configuration, replacing the I/O map
// and adding the DAC. The separate init routine lets the eighth key bit through.
const game_driver driver_radio99 = { "src/drux/drivers/mikro80.cpp", "mikro80", "radio99", "Radio-99DM", "1993",
	                                 "<unknown>", radio99_machine_config, INPUT_PORTS_NAME(mikro80), radio99_init,
	                                 ROM_NAME(radio99), nullptr, 0 };
