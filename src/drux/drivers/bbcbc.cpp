// bbcbc.cpp - the Bridge Companion: a Z80 console with a TMS9928A, a Z80
// PIO, twelve game keys and a cartridge slot at 4000-BFFF.
#include "drux/devices/cartslot.h"
#include "drux/image.h"
#include "drux/softlist.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/z80pio.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/tms9928a.h"

#include <algorithm>
#include <cstring>

// Builds one machine whose cartridge is plain memory: the slot callbacks write straight into the
// "maincpu" region, and the program map then exposes those bytes as ROM, so no banking handler is
// involved. Control per frame starts at the screen's vblank, goes through the video chip's own
// interrupt logic, and comes back by callback as a Z80 interrupt request. The keys are read as
// memory, one port per address, while the PIO and the video chip sit in I/O space.
#define BBCBC_CLOCK 554202
#define BBCBC_CART_BASE 0x4000
#define BBCBC_CART_SIZE 0x8000

/* ----- cartridge ----- */

static void bbcbc_cart_start(running_device *image)
{
	// Fills the window with FF so that an empty slot, or the space past a short cartridge, reads
	// as FF. It has to run before the load, which overwrites just the bytes it has.
	std::memset(memory_region_base(image->machine, "maincpu") + BBCBC_CART_BASE, 0xff, BBCBC_CART_SIZE);
}

// At most 32K of the image; a larger one loads its first 32K. A file
// shorter than the smallest ROM is refused.
static int bbcbc_cart_load(running_device *image)
{
	// The window ends at 4000 + 8000 = C000, inside the 10000-byte region. Both paths below must
	// stay within BBCBC_CART_SIZE or they would write beyond the slot's addresses.
	uint8_t *cart = memory_region_base(image->machine, "maincpu") + BBCBC_CART_BASE;
	if (image_software_entry(image) != nullptr)
	{
		// A 4000-byte region fills 4000-7FFF and leaves 8000-BFFF at FF; a C000-byte one is cut to
		// 8000.
		const uint32_t length = std::min<uint32_t>(image_software_region_length(image, "rom"), BBCBC_CART_SIZE);
		std::memcpy(cart, image_software_region_base(image, "rom"), length);
	}
	else
	{
		// UINT64_MAX leaves the upper end open, because an oversized file is truncated below and
		// not rejected. Returning 1 reports the load as failed, with the window untouched.
		if (image_check_length(image, CARTSLOT_SMALLEST_ROM, UINT64_MAX) != 0)
			return 1;
		const uint64_t length = image_file_length(image);
		if (length > BBCBC_CART_SIZE)
			logerror("cartridge: %u bytes, the first 32K loaded\n", unsigned(length));
		// The count is the window size and not the file length, so it caps a long file; a short
		// one ends the read early.
		image_file_read(image, cart, BBCBC_CART_SIZE);
	}
	return 0;
}

/* ----- video interrupt ----- */

// Each frame interrupt is held until the Z80 takes it; the status read that
// clears the chip's flag asks for nothing.
static void bbcbc_tms_interrupt(running_machine *machine, int level)
{
	if (level != 0)
		cpu_queue_input_line(machine->firstcpu, 0, HOLD_LINE);
}

static const TMS9928A_interface bbcbc_tms = { 4, 0x4000, 0, 0, bbcbc_tms_interrupt };

// The interface carries the interrupt callback, so it has to be registered before the first vblank
// reaches the chip.
static void bbcbc_machine_start(running_machine *)
{
	TMS9928A_configure(&bbcbc_tms);
}

// Runs once per frame as the CPU's vblank handler. It doesn't raise the Z80 line itself: the chip
// code decides, and calls bbcbc_tms_interrupt.
static void bbcbc_vblank(running_device *device)
{
	TMS9928A_interrupt(device->machine);
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(bbcbc_prg, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_ROM
	AM_RANGE(0x4000, 0xbfff) AM_ROM
	AM_RANGE(0xe000, 0xe02f) AM_RAM
	AM_RANGE(0xe030, 0xe030) AM_READ_PORT("LINE01")
	AM_RANGE(0xe031, 0xe031) AM_READ_PORT("LINE02")
	AM_RANGE(0xe032, 0xe032) AM_READ_PORT("LINE03")
	AM_RANGE(0xe033, 0xe033) AM_READ_PORT("LINE04")
	AM_RANGE(0xe034, 0xe034) AM_READ_PORT("LINE05")
	AM_RANGE(0xe035, 0xe035) AM_READ_PORT("LINE06")
	AM_RANGE(0xe036, 0xe036) AM_READ_PORT("LINE07")
	AM_RANGE(0xe037, 0xe037) AM_READ_PORT("LINE08")
	AM_RANGE(0xe038, 0xe038) AM_READ_PORT("LINE09")
	AM_RANGE(0xe039, 0xe039) AM_READ_PORT("LINE10")
	AM_RANGE(0xe03a, 0xe03a) AM_READ_PORT("LINE11")
	AM_RANGE(0xe03b, 0xe03b) AM_READ_PORT("LINE12")
	AM_RANGE(0xe03c, 0xe7ff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(bbcbc_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x40, 0x43) AM_DEVREADWRITE("z80pio", z80pio_cd_ba_r, z80pio_cd_ba_w)
	AM_RANGE(0x80, 0x80) AM_READWRITE(TMS9928A_vram_r, TMS9928A_vram_w)
	AM_RANGE(0x81, 0x81) AM_READWRITE(TMS9928A_register_r, TMS9928A_register_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define BBCBC_KEY(port, name, item) \
	PORT_START(port) PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))

// clang-format off
INPUT_PORTS_START(bbcbc)
	BBCBC_KEY("LINE01", "Pass", W)
	BBCBC_KEY("LINE02", "Clubs", G)
	BBCBC_KEY("LINE03", "Spades", D)
	BBCBC_KEY("LINE04", "Rdbl", T)
	BBCBC_KEY("LINE05", "NT", E)
	BBCBC_KEY("LINE06", "Hearts, Up", S)
	BBCBC_KEY("LINE07", "Play, Yes", X)
	BBCBC_KEY("LINE08", "Back", A)
	BBCBC_KEY("LINE09", "Dbl", R)
	BBCBC_KEY("LINE10", "Diamonds, Down", F)
	BBCBC_KEY("LINE11", "Start", Q)
	BBCBC_KEY("LINE12", "Play, No", B)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

static const z80_daisy_config bbcbc_daisy[] = { "z80pio", nullptr };
// With every callback null, the CPU can still access the PIO at I/O 40-43, but its ports are
// connected to nothing.
static const z80pio_interface bbcbc_pio = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                        DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

// The screen comes from tms9928a_config, so the include must precede the "screen" modification,
// which then sets 50 Hz. At that rate the CPU gets about 554202 / 50 = 11084 clocks a frame.
MCONFIG_START(bbcbc_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, BBCBC_CLOCK)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bbcbc_prg)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, bbcbc_io)
	MCONFIG_DEVICE_CONFIG(bbcbc_daisy)
	MCONFIG_CPU_VBLANK_INT("screen", bbcbc_vblank)

	MCONFIG_MACHINE_START(bbcbc_machine_start)

	MCONFIG_DEVICE_ADD("z80pio", Z80PIO, BBCBC_CLOCK)
	MCONFIG_DEVICE_CONFIG(bbcbc_pio)

	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50)

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("bbcbc_cart")
	MCONFIG_CARTSLOT_START(bbcbc_cart_start)
	MCONFIG_CARTSLOT_LOAD(bbcbc_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "bbcbc")
MCONFIG_END

/* ----- ROM set ----- */

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(bbcbc)
	ROM_REGION(0x10000, "maincpu", 0)
	ROM_LOAD("br_4_1.ic3", 0x0000, 0x2000, NO_DUMP)
	ROM_LOAD("br_4_2.ic4", 0x2000, 0x2000, NO_DUMP)
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_bbcbc;
// A const object at namespace scope has internal linkage by default in C++; the extern declaration
// above is what lets other source files refer to this driver.
const game_driver driver_bbcbc = { "src/drux/drivers/bbcbc.cpp", "0", "bbcbc", "Bridge Companion", "1985", "BBC",
	                               bbcbc_machine_config, INPUT_PORTS_NAME(bbcbc), nullptr,
	                               ROM_NAME(bbcbc), nullptr, GAME_NO_SOUND };
