// ut88.cpp - the UT-88 8080 trainer: the "mini" board with 1 KB of monitor
// ROM, a hexadecimal keypad decoded through two ROM tables and six
// seven-segment digits; the full UT-88 with 55 KB of RAM, a 64 x 28
// character screen, an 8255 keyboard, a DAC and a cassette, starting its
// monitor from the ROM window at 0x0000 (ut88.h).
//
// Its files:
//   tape    src/drux/formats/rk_cas.* ("rku")
//   tests   tests/drux/drivers/test_ut88.cpp
#include "drux/drivers/ut88.h"

#include "drux/devices/cassette.h"
#include "drux/drivers/ledlayout.h"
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
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/sound/wave.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"

#include <cstring>

/* ----- the monitor window, shared with the Mikro-80 ----- */

static TIMER_CALLBACK(rk8080_window_cb)
{
	// Entry 0 is the RAM image, so from here on reads and writes at 0x0000-0x07FF reach RAM.
	memory_set_bank(machine, "bank1", 0);
}

// Must run before rk8080_window_reset, which selects the two "bank1" entries configured here;
// ut88_init does this for the UT-88.
void rk8080_window_init(running_machine *machine)
{
	uint8_t *region = memory_region_base(machine, "maincpu");
	// The region is erased to 0xFF when the ROM set loads, so without this the RAM behind the
	// window would start as 0xFF. In the UT-88's set no ROM is loaded in these 2 KB.
	std::memset(region, 0, 0x800);
	memory_configure_bank(machine, "bank1", 0, 1, region, 0);
	// 0xF800 + 0x800 = 0x10000, so the region has to be at least 64 KB long.
	memory_configure_bank(machine, "bank1", 1, 1, region + 0xf800, 0);
}

// An 8080 starts executing at 0x0000 after reset, where only the window can offer it the monitor's
// first instructions. At the UT-88's 2 MHz the 10 microseconds are 20 clock cycles, and a jump
// takes 10, so the monitor has to leave the window almost at once.
void rk8080_window_reset(running_machine *machine)
{
	timer_call_once(machine, attotime_make(0, 10 * (ATTOSECONDS_PER_SECOND / 1000000)), nullptr, 0, rk8080_window_cb,
	                __FILE__, __LINE__, "ut88_reset");
	memory_set_bank(machine, "bank1", 1);
}

uint8_t rk8080_ppi_r(address_space *space, uint32_t offset)
{
	// On the UT-88, I/O port 0x04 is offset 0 and reaches register 3, the 8255's control register;
	// port 0x07 reaches register 0, port A.
	return i8255a_r(machine_find_device(space->machine, "ppi8255"), offset ^ 3);
}

void rk8080_ppi_w(address_space *space, uint32_t offset, uint8_t data)
{
	i8255a_w(machine_find_device(space->machine, "ppi8255"), offset ^ 3, data);
}

uint8_t rk8080_tape_r(address_space *space, uint32_t)
{
	// All eight bits follow the tape, so a program may test whichever it likes. The comparison is
	// strict: a level of exactly 0 reads 0xFF.
	return cassette_input(machine_find_device(space->machine, "cassette")) > 0.0 ? 0x00 : 0xff;
}

// Selected rows are merged, so a key held in one of them pulls its bit low whatever the others
// read. On the UT-88, mask 0x01 with "0" held gives 0x7E: bit 0 for the key, bit 7 because the
// unused bit reads 0 there. Mask 0 reads no port and gives 0xFF; bits above 7 are ignored.
uint8_t rk8080_rows(running_machine *machine, uint32_t mask)
{
	static const char *const lines[8] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };
	uint8_t data = 0xff;
	for (int i = 0; i < 8; i++)
		if (mask & (1u << i))
			data &= uint8_t(input_port_read(machine, lines[i]));
	return data;
}

// 256 characters of 8 bytes fill the 0x800-byte font region exactly. ut88_video_update reads that
// region itself and does not go through this layout.
static const gfx_layout rk8080_charlayout = { 8, 8, 256, 1, { 0 }, { 0, 1, 2, 3, 4, 5, 6, 7 },
	                                          { 0 * 8, 1 * 8, 2 * 8, 3 * 8, 4 * 8, 5 * 8, 6 * 8, 7 * 8 }, 8 * 8 };
const gfx_decode_entry rk8080_gfxdecode[] = { { "gfx1", 0, &rk8080_charlayout, 0, 1, 0, 0 },
	                                          { nullptr, 0, nullptr, 0, 0, 0, 0 } };

namespace {

// One bit per keyboard row, 1 for selected: the complement of what the program last wrote to port
// A.
uint32_t ut88_keyboard_mask;
// Set through AM_BASE in ut88_mem to the RAM at 0xE800-0xEFFF.
uint8_t *ut88_video_ram;
// One hexadecimal digit, 0 to 15, in each entry.
uint32_t ut88mini_digits[6];

running_device *cassette_of(running_machine *machine)
{
	return machine_find_device(machine, "cassette");
}

/* ----- UT-88 mini ----- */

void ut88mini_write_led(address_space *, offs_t offset, uint8_t data)
{
	// The map sends all of 0x9000-0x9FFF here, but only the first three addresses hold digits;
	// other writes are dropped.
	if (offset > 2)
		return;
	// The pairs run backwards: offset 0 sets digits 4 and 5, offset 1 digits 2 and 3, offset 2
	// digits 0 and 1. Writing 0x12 to 0x9001 puts 1 in digit 2 and 2 in digit 3.
	const int first = 4 - 2 * int(offset);
	ut88mini_digits[first] = data >> 4;
	ut88mini_digits[first + 1] = data & 0x0f;
}

uint8_t ut88mini_keyboard_r(address_space *space, offs_t)
{
	running_machine *machine = space->machine;
	// The two 256-byte key tables lie past the 64 KB the 8080 can address, which is why the region
	// is 0x10200 bytes long. The raw byte of LINE0 indexes the first table and that of LINE1 the
	// second.
	const uint8_t *keys = memory_region_base(machine, "maincpu") + 0x10000;
	const uint8_t line0 = uint8_t(input_port_read(machine, "LINE0"));
	uint8_t a = keys[0x100 + uint8_t(input_port_read(machine, "LINE1"))];
	// Bit 3 of the LINE1 table's byte decides between the tables: when clear, that byte is dropped
	// for the LINE0 one.
	if ((a & 0x08) == 0)
		a = keys[line0];
	// Ports are active low, so a clear bit means Backspace is held; it overrides either table.
	if ((input_port_read(machine, "LINE2") & 0x80) == 0)
		a = 0x80;
	// Tested last, so "0" wins over Backspace and over any other key held with it.
	if ((line0 & 0x01) == 0)
		a = 0x10;
	return a;
}

// LED writes only store digits; this callback is what turns them into segment patterns and
// publishes them as outputs "digit" 0 to 5.
TIMER_CALLBACK(ut88mini_update_display)
{
	static const uint8_t segments[16] = { 0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07,
		                                  0x7f, 0x6f, 0x77, 0x7c, 0x39, 0x5e, 0x79, 0x71 };
	for (int n = 0; n < 6; n++)
		output_store_indexed_value("digit", n, segments[ut88mini_digits[n] & 15]);
}

void ut88mini_machine_start(running_machine *machine)
{
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 60), nullptr, 0, ut88mini_update_display,
	                  __FILE__, __LINE__, "update_display");
}

void ut88mini_machine_reset(running_machine *)
{
	// Zero is a digit, not a blank: after reset the display shows six 0s.
	std::memset(ut88mini_digits, 0, sizeof(ut88mini_digits));
}

// Nothing to prepare: the mini's ROM sits at 0x0000 permanently, so it has no window bank.
void ut88mini_init(running_machine *) {}

/* ----- UT-88 ----- */

void ut88_8255_porta_w(running_device *, uint32_t, uint8_t data)
{
	// The program selects a row by driving its line low: 0xFE becomes mask 0x01, LINE0 alone, and
	// 0x00 selects all eight rows at once.
	ut88_keyboard_mask = uint8_t(~data);
}

uint8_t ut88_8255_portb_r(running_device *device, uint32_t)
{
	return rk8080_rows(device->machine, ut88_keyboard_mask);
}

uint8_t ut88_8255_portc_r(running_device *device, uint32_t)
{
	// The modifier keys are read directly, whatever rows port A selects. Bits 3-7 are unused and
	// read 0 on this machine.
	return uint8_t(input_port_read(device->machine, "LINE8"));
}

void ut88_sound_w(address_space *space, offs_t, uint8_t data)
{
	// One write feeds both outputs: the DAC takes the whole byte, the tape only bit 0, as full
	// positive or negative level.
	dac_data_w(machine_find_device(space->machine, "dac"), data);
	cassette_output(cassette_of(space->machine), data & 0x01 ? 1.0 : -1.0);
}

// Redraws the whole screen from video RAM on each call, ignoring the clip rectangle. 28 rows of 8
// lines make the 224 lines and 64 columns of 8 pixels the 512 set by RK8080_SCREEN; lines are
// checked against the bitmap's height, but its width is taken for granted.
uint32_t ut88_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	const uint8_t *font = memory_region_base(screen->machine, "gfx1");
	const uint8_t *v = ut88_video_ram;
	for (int r = 0; r < 28; r++)
		for (int k = 0; k < 8; k++)
		{
			const int y = 8 * r + k;
			if (y >= bitmap->height)
				return 0;
			uint16_t *dst = bitmap_addr16(bitmap, y, 0);
			for (int c = 0; c < 64; c++)
			{
				const int i = 64 * r + c;
				// A character's bit 7 is stored in the following byte: 0x41 followed by 0x80 draws
				// character 0xC1. The last column takes it from the start of the next row, and the
				// last cell, 1791, from byte 0x700 just beyond the visible text, so that byte
				// matters too.
				const uint8_t code = uint8_t((v[i] & 0x7f) | (v[(i + 1) & 0x7ff] & 0x80));
				const uint8_t f = font[8 * code + k];
				for (int b = 7; b >= 0; b--)
					*dst++ = uint16_t((f >> b) & 1);
			}
		}
	return 0;
}

void ut88_init(running_machine *machine)
{
	rk8080_window_init(machine);
}

void ut88_machine_reset(running_machine *machine)
{
	rk8080_window_reset(machine);
	// With no row selected, port B reads 0xFF, no key down, until the program writes port A.
	ut88_keyboard_mask = 0;
}

// Reads of ports A, B and C come first, then writes in the same order: A is output only, B and C
// input only.
const i8255a_interface ut88_ppi = { DEVCB_NULL, DEVCB_HANDLER(ut88_8255_portb_r), DEVCB_HANDLER(ut88_8255_portc_r),
	                                DEVCB_HANDLER(ut88_8255_porta_w), DEVCB_NULL, DEVCB_NULL };

// Used by both machines, so a change to the formats or the initial state affects the mini too.
const cassette_config ut88_cassette_config = { rku_cassette_formats, nullptr,
	                                           cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED) };


} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(ut88mini_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x03ff) AM_ROM
	AM_RANGE(0x9000, 0x9fff) AM_WRITE(ut88mini_write_led)
	AM_RANGE(0xc000, 0xc3ff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(ut88mini_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_LOW
	AM_RANGE(0xa0, 0xa0) AM_READ(ut88mini_keyboard_r)
	AM_RANGE(0xa1, 0xa1) AM_READ(rk8080_tape_r)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ut88_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_LOW
	AM_RANGE(0x0000, 0x07ff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x0800, 0xdfff) AM_RAM
	AM_RANGE(0xe000, 0xe7ff) AM_RAM
	AM_RANGE(0xe800, 0xefff) AM_RAM AM_BASE(&ut88_video_ram)
	AM_RANGE(0xf400, 0xf7ff) AM_RAM
	AM_RANGE(0xf800, 0xffff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(ut88_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x04, 0x07) AM_READWRITE(rk8080_ppi_r, rk8080_ppi_w)
	AM_RANGE(0xa1, 0xa1) AM_READWRITE(rk8080_tape_r, ut88_sound_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define PAD(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item)) PORT_CHAR(name[0])

// clang-format off
INPUT_PORTS_START(ut88mini)
	PORT_START("LINE0")
	PAD(0x01, "0", 0) PAD(0x02, "1", 1) PAD(0x04, "2", 2) PAD(0x08, "3", 3)
	PAD(0x10, "4", 4) PAD(0x20, "5", 5) PAD(0x40, "6", 6) PAD(0x80, "7", 7)
	PORT_START("LINE1")
	PAD(0x01, "8", 8) PAD(0x02, "9", 9) PAD(0x04, "A", A) PAD(0x08, "B", B)
	PAD(0x10, "C", C) PAD(0x20, "D", D) PAD(0x40, "E", E) PAD(0x80, "F", F)
	PORT_START("LINE2")
	PORT_BIT(0x7f, 0x7f, UNUSED)
	PORT_BIT(0x80, 0x80, KEYBOARD) PORT_NAME("Backspace") PORT_CODE(KEYCODE(ITEM_ID_BACKSPACE)) PORT_CHAR(8)
INPUT_PORTS_END

INPUT_PORTS_START(ut88)
	PORT_START("LINE0")
	RK8080_KEY(0x01, 0, '0') RK8080_KEY2(0x02, 1, '1', '!') RK8080_KEY2(0x04, 2, '2', '"')
	RK8080_KEY2(0x08, 3, '3', '#') RK8080_KEY2(0x10, 4, '4', 0xa4) RK8080_KEY2(0x20, 5, '5', '%')
	RK8080_KEY2(0x40, 6, '6', '&') PORT_BIT(0x80, 0x00, UNUSED)
	PORT_START("LINE1")
	RK8080_KEY2(0x01, 7, '7', '\'') RK8080_KEY2(0x02, 8, '8', '(') RK8080_KEY2(0x04, 9, '9', ')')
	RK8080_KEY2(0x08, INSERT, ':', '*') RK8080_KEY2(0x10, COLON, ';', '+') RK8080_KEY2(0x20, COMMA, ',', '<')
	RK8080_KEY2(0x40, EQUALS, '-', '=') PORT_BIT(0x80, 0x00, UNUSED)
	RK8080_KEY_ROWS(0x00)
INPUT_PORTS_END
// clang-format on

#undef PAD

/* ----- layout ----- */

static const char ut88mini_layout[] = LED_LAYOUT_HEAD
	LED_LAYOUT_DIGIT(0, 107, 155) LED_LAYOUT_DIGIT(1, 155, 203) LED_LAYOUT_DIGIT(2, 203, 251)
	LED_LAYOUT_DIGIT(3, 251, 299) LED_LAYOUT_DIGIT(4, 400, 448) LED_LAYOUT_DIGIT(5, 448, 496) LED_LAYOUT_TAIL;

/* ----- machine configurations ----- */

MCONFIG_START(ut88mini_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ut88mini_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ut88mini_io)
	MCONFIG_MACHINE_START(ut88mini_machine_start)
	MCONFIG_MACHINE_RESET(ut88mini_machine_reset)
	MCONFIG_DEFAULT_LAYOUT(ut88mini_layout)
	MCONFIG_CASSETTE_ADD("cassette", ut88_cassette_config)
MCONFIG_END

MCONFIG_START(ut88_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ut88_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ut88_io)
	MCONFIG_MACHINE_RESET(ut88_machine_reset)

	MCONFIG_DEVICE_ADD("ppi8255", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(ut88_ppi)

	RK8080_SCREEN(224, ut88_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 1.0)

	MCONFIG_CASSETTE_ADD("cassette", ut88_cassette_config)
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(ut88mini)
	ROM_REGION(0x10200, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("ut88mini.rom", 0x0000, 0x0400, CRC(ce9213ee))
	ROM_LOAD("ut88key1.rom", 0x10000, 0x0100, CRC(ecfe42c7))
	ROM_LOAD("ut88key2.rom", 0x10100, 0x0100, CRC(96324d23))
ROM_END

ROM_START(ut88)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("ut88.rom", 0xf800, 0x0800, CRC(f433202e))
	ROM_REGION(0x0800, "gfx1", 0)
	ROM_LOAD("ut88.fnt", 0x0000, 0x0800, CRC(874b4d29))
ROM_END

/* ----- system drivers ----- */

extern const game_driver driver_ut88mini;
// The mini has a cassette to read but no speaker or sound device, hence the flag.
const game_driver driver_ut88mini = { "src/drux/drivers/ut88.cpp", "0", "ut88mini", "UT-88 mini", "1989", "<unknown>",
	                                  ut88mini_machine_config, INPUT_PORTS_NAME(ut88mini), ut88mini_init,
	                                  ROM_NAME(ut88mini), nullptr, GAME_NO_SOUND };
extern const game_driver driver_ut88;
// ut88_init has to stay in this record: ut88_machine_reset selects bank entries that nothing else
// here configures.
const game_driver driver_ut88 = { "src/drux/drivers/ut88.cpp", "ut88mini", "ut88", "UT-88", "1989", "<unknown>",
	                              ut88_machine_config, INPUT_PORTS_NAME(ut88), ut88_init, ROM_NAME(ut88), nullptr, 0 };
