// ondra.cpp - the Tesla Ondra: a Z80 with 64 KB of RAM, a 4 KB monitor in
// two 2 KB ROMs, a 320 x 256 bitmap drawn from RAM, a ten-row keyboard and
// joystick read through a memory window and one output latch (port 3) for
// the ROM and keyboard switches, the picture and the tape.
//
//   0000-3FFF  ROM A (x4), ROM B (x4) after reset; RAM with port 3 bit 1
//   4000-DFFF  RAM
//   E000-FFFF  RAM; the keyboard window (row = address bits 0-3) with bit 2
//   I/O: port 3 (address bits 0, 1 and 3 decode) the latch
//
// Its tests: tests/drux/drivers/test_ondra.cpp.
#include "drux/drivers/ondra.h"

#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/wave.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/video/generic.h"

// The port 3 handler writes these three switches. Reset clears the two mapping switches, while the
// picture switch starts at 0 when the video starts. ondra_update_banks turns the first two into
// the memory map, so a new value has no effect on the map until that function runs. The picture
// switch is read afresh at each screen update.
int ondra_rom_off;
int ondra_io_on;
int ondra_video_on;

namespace {

// Callers index the result with plain CPU addresses up to 0xFFFF, so the device must supply the
// full 64 KB. The tag has to match the one in the machine configuration.
uint8_t *ondra_ram(running_machine *machine)
{
	return druxram_get_ptr(machine_find_device(machine, "druxram"));
}

running_device *ondra_cassette(running_machine *machine)
{
	return machine_find_device(machine, "cassette");
}

// Bit 7: the tape input below 0. Rows 10-15 have no keys.
uint8_t ondra_keyboard_r(address_space *space, offs_t offset)
{
	// Ports are read by name, so these tags must match the OROW tags below, and their order is the
	// row number decoded from the address.
	static const char *const rows[10] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4",
		                                  "LINE5", "LINE6", "LINE7", "LINE8", "LINE9" };
	running_machine *machine = space->machine;
	const uint8_t tape = cassette_input(ondra_cassette(machine)) < 0 ? 0x80 : 0x00;
	// The offset counts from E000, so the rows repeat every 16 bytes: E013 gives offset 0x13,
	// which is row 3 again.
	const unsigned row = offset & 0x0f;
	if (row < 10)
		return uint8_t(input_port_read(machine, rows[row]) | tape);
	// Keys are active low, so an absent row reads as five released keys: 0x1F, or 0x9F while the
	// tape level is negative.
	return uint8_t(0x1f | tape);
}

// Rebuilds the switched parts of the map from ondra_rom_off and ondra_io_on. It keeps no record of
// the former state, so it can be repeated at will; each port 3 write runs it, even one that
// changes just the tape bit.
void ondra_update_banks(running_machine *machine)
{
	address_space *program = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	uint8_t *ram = ondra_ram(machine);
	if (ondra_rom_off == 0)
	{
		// Drops the write side, so that a store below 4000 cannot reach the ROM image through
		// bank1. Reads keep going through bank1, whose pointer is then moved to the ROMs.
		memory_unmap_range(program, 0x0000, 0x3fff, 0, 0, 0, 1, 0);
		// The ROM image starts at 0x10000 in the region. CPU address 0800 reads 0x10800, a copy of
		// ROM A's first byte, and 2000 reads 0x12000, the first byte of ROM B.
		memory_set_bankptr(machine, "bank1", memory_region_base(machine, "maincpu") + 0x10000);
	}
	else
	{
		// Puts back the write side that the ROM branch removed; both directions then use the RAM
		// pointer set next.
		memory_install_bank(program, 0x0000, 0x3fff, 0, 0, nullptr, "bank1");
		memory_set_bankptr(machine, "bank1", ram);
	}
	// This range does not depend on the switches, but its pointer is set here, so the call made at
	// reset is also what makes bank2 usable.
	memory_set_bankptr(machine, "bank2", ram + 0x4000);
	if (ondra_io_on == 1)
	{
		// While the window is open, stores to it must not fall through to the RAM beneath. The
		// video code still reads that RAM directly, so the picture is unaffected.
		memory_unmap_range(program, 0xe000, 0xffff, 0, 0, 0, 1, 0);
		memory_install_handler8(program, 0xe000, 0xffff, 0, 0, ondra_keyboard_r, "ondra_keyboard_r", nullptr,
		                        nullptr, 0);
	}
	else
	{
		// The window replaced both directions, so both have to be reinstalled before the pointer
		// matters.
		memory_install_bank(program, 0xe000, 0xffff, 0, 0, "bank3", "bank3");
		memory_set_bankptr(machine, "bank3", ram + 0xe000);
	}
}

// One byte sets everything at once, so a program changing one bit must repeat the others. For
// example 0x0B turns the picture on, puts RAM at 0000, leaves RAM at E000 and drives the tape to
// -1.0.
void ondra_port_03_w(address_space *space, offs_t, uint8_t data)
{
	ondra_video_on = data & 1;
	ondra_rom_off = (data >> 1) & 1;
	ondra_io_on = (data >> 2) & 1;
	// Must follow the assignments above, because it reads the switches and not the data byte.
	ondra_update_banks(space->machine);
	cassette_output(ondra_cassette(space->machine), (data & 0x08) ? -1.0 : +1.0);
}

// Polled from the timer armed in ondra_machine_start. The key is active high, and holding it
// across several checks gives one NMI pulse per check.
void nmi_check_callback(running_machine *machine, void *, int32_t)
{
	if (input_port_read(machine, "NMI") & 1)
		cpu_queue_input_line(machine->firstcpu, NMI_LINE, PULSE_LINE);
}

void ondra_vblank(running_device *device)
{
	// HOLD_LINE keeps the request up until the Z80 accepts it, so a vertical blank that falls
	// while interrupts are disabled is served later.
	cpu_queue_input_line(device, INPUT_LINE_IRQ0, HOLD_LINE);
}

void ondra_machine_start(running_machine *machine)
{
	// The interval is a tenth of a second, so a key tapped and released between two checks goes
	// unseen.
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 10), nullptr, 0, nmi_check_callback,
	                  __FILE__, __LINE__, "nmi_check_callback");
}

// The Z80 starts at address 0 after reset, so the monitor must be mapped there first. Clearing the
// switches alone would leave the old banks in place.
void ondra_machine_reset(running_machine *machine)
{
	ondra_rom_off = 0;
	ondra_io_on = 0;
	ondra_update_banks(machine);
}

void ondra_video_start(running_machine *)
{
	ondra_video_on = 0;
}

// 40 columns of 8 pixels drawn bottom up: column c takes the 256 bytes
// from FF00 - 100 c, odd lines from the first half, even ones from the second.
uint32_t ondra_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *)
{
	// With the picture off the bitmap is left as it is.
	if (ondra_video_on != 1)
		return 0;
	const uint8_t *ram = ondra_ram(screen->machine);
	for (int c = 0; c < 40; c++)
	{
		// Column 0 starts at FF00, column 1 at FE00 and column 39 at D800, so the picture occupies
		// D800-FFFF, 10240 bytes.
		const unsigned base = 0xff00 - 0x100 * unsigned(c);
		for (int n = 0; n < 128; n++)
		{
			const uint8_t odd = ram[base + unsigned(n)];
			const uint8_t even = ram[base + unsigned(n) + 0x80];
			uint16_t *up = bitmap_addr16(bitmap, 254 - 2 * n, 8 * c);
			uint16_t *down = bitmap_addr16(bitmap, 255 - 2 * n, 8 * c);
			for (int b = 0; b < 8; b++)
			{
				// Bit 7 is the leftmost pixel, and the 0 or 1 stored is an index into the
				// two-colour palette.
				up[b] = uint16_t((even >> (7 - b)) & 1);
				down[b] = uint16_t((odd >> (7 - b)) & 1);
			}
		}
	}
	return 0;
}

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(ondra_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x4000, 0xdfff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0xe000, 0xffff) AM_READWRITE_BANK("bank3")
ADDRESS_MAP_END

static ADDRESS_MAP_START(ondra_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0x0b)
	AM_UNMAP_HIGH
	AM_RANGE(0x03, 0x03) AM_WRITE(ondra_port_03_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active low in bits 0-4 ----- */

#define OKEY(mask, name, item) PORT_BIT(mask, mask, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define OROW(tag) PORT_START(tag) PORT_BIT(0xe0, 0xe0, UNUSED)
#define OJOY(mask, type, item) PORT_BIT(mask, mask, type) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(ondra)
	OROW("LINE0") OKEY(0x01, "R", R) OKEY(0x02, "E", E) OKEY(0x04, "W", W) OKEY(0x08, "T", T) OKEY(0x10, "Q", Q)
	OROW("LINE1") OKEY(0x01, "F", F) OKEY(0x02, "D", D) OKEY(0x04, "S", S) OKEY(0x08, "G", G) OKEY(0x10, "A", A)
	OROW("LINE2") OKEY(0x01, "C", C) OKEY(0x02, "X", X) OKEY(0x04, "Z", Z) OKEY(0x08, "V", V)
	OKEY(0x10, "Shift", RSHIFT)
	OROW("LINE3") OKEY(0x01, "Space", SPACE) PORT_BIT(0x1e, 0x1e, UNUSED)
	OROW("LINE4") PORT_BIT(0x09, 0x09, UNUSED) OKEY(0x02, "0-9", RALT) OKEY(0x04, "CS", LALT)
	OKEY(0x10, "UpCase", LSHIFT)
	OROW("LINE5") OKEY(0x01, "J", J) OKEY(0x02, "K", K) OKEY(0x04, "L", L) OKEY(0x08, "H", H)
	OKEY(0x10, "Enter", ENTER)
	OROW("LINE6") OKEY(0x01, "U", U) OKEY(0x02, "I", I) OKEY(0x04, "O", O) OKEY(0x08, "Y", Y) OKEY(0x10, "P", P)
	OROW("LINE7") OKEY(0x01, "N", N) OKEY(0x02, "M", M) OKEY(0x04, "Up", UP) OKEY(0x08, "B", B)
	OKEY(0x10, "Ctrl", LCONTROL) PORT_CODE(KEYCODE(ITEM_ID_RCONTROL))
	OROW("LINE8") PORT_BIT(0x09, 0x09, UNUSED) OKEY(0x02, "Left", LEFT) OKEY(0x04, "Down", DOWN)
	OKEY(0x10, "Right", RIGHT)
	OROW("LINE9") OJOY(0x01, JOYSTICK_DOWN, 2_PAD) OJOY(0x02, JOYSTICK_LEFT, 4_PAD) OJOY(0x04, JOYSTICK_UP, 8_PAD)
	OJOY(0x08, BUTTON1, 0_PAD) OJOY(0x10, JOYSTICK_RIGHT, 6_PAD)
	PORT_START("NMI")
	PORT_BIT(0x01, 0, KEYBOARD) PORT_NAME("NMI") PORT_CODE(KEYCODE(ITEM_ID_ESC))
	PORT_BIT(0xfe, 0, UNUSED)
INPUT_PORTS_END
// clang-format on

#undef OKEY
#undef OROW
#undef OJOY

/* ----- machine configuration ----- */

MCONFIG_START(ondra_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ondra_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ondra_io)
	MCONFIG_CPU_VBLANK_INT("screen", ondra_vblank)
	MCONFIG_MACHINE_START(ondra_machine_start)
	MCONFIG_MACHINE_RESET(ondra_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(320, 256)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 255)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(ondra_video_start)
	MCONFIG_VIDEO_UPDATE(ondra_video_update)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_CASSETTE_ADD("cassette", stopped_cassette_config)

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("64K")
	MCONFIG_RAM_DEFAULT_VALUE(0x00)
MCONFIG_END

/* ----- ROM sets: each 2 KB ROM fills its 8 KB ----- */

#define ONDRA_ROMS(a, a_hash, b, b_hash)             \
	ROM_REGION(0x14000, "maincpu", ROMREGION_ERASEFF) \
	ROM_LOAD(a, 0x10000, 0x0800, a_hash)              \
	ROM_COPY("maincpu", 0x10000, 0x10800, 0x0800)     \
	ROM_COPY("maincpu", 0x10000, 0x11000, 0x0800)     \
	ROM_COPY("maincpu", 0x10000, 0x11800, 0x0800)     \
	ROM_LOAD(b, 0x12000, 0x0800, b_hash)              \
	ROM_COPY("maincpu", 0x12000, 0x12800, 0x0800)     \
	ROM_COPY("maincpu", 0x12000, 0x13000, 0x0800)     \
	ROM_COPY("maincpu", 0x12000, 0x13800, 0x0800)

ROM_START(ondrat)
	ONDRA_ROMS("tesla_a.rom", CRC(6d56b815) SHA1(7feb4071d5142e4c2f891747b75fa4d48ccad262),
	           "tesla_b.rom", CRC(5f145eaa) SHA1(c1eac68b13fedc4d0d6f98b15e2a5397f0139dc3))
ROM_END

ROM_START(ondrax)
	ONDRA_ROMS("ondrax_a.rom", CRC(76932657) SHA1(1f3700f670f158e4bed256aed751e2c1331a28e8),
	           "ondrax_b.rom", CRC(03a6073f) SHA1(66f198e63f473e09350bcdbb10fe0cf440111bec))
ROM_END

#undef ONDRA_ROMS

/* ----- system drivers ----- */

extern const game_driver driver_ondrat;
const game_driver driver_ondrat = { "src/drux/drivers/ondra.cpp", "0", "ondrat", "Ondra", "1989", "Tesla",
	                                ondra_machine_config, INPUT_PORTS_NAME(ondra), nullptr, ROM_NAME(ondrat), nullptr, 0 };
// A const object at namespace scope has internal linkage in C++; the extern declaration ahead of
// the definition makes the record visible to other source files.
extern const game_driver driver_ondrax;
// Shares the configuration and keys of ondrat, which it names as its parent; just the two ROM
// images differ.
const game_driver driver_ondrax = { "src/drux/drivers/ondra.cpp", "ondrat", "ondrax", "Ondra (alternative monitor)",
	                                "1989", "Tesla", ondra_machine_config, INPUT_PORTS_NAME(ondra), nullptr,
	                                ROM_NAME(ondrax), nullptr, 0 };
