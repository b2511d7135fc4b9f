// zx128.cpp - the ZX Spectrum 128, +2 and their clones.
//
// The 48K design with 128K of RAM in eight pages, a second ROM, a second
// screen and an AY-3-8912. Port 0x7FFD pages RAM at 0xC000, picks the ROM
// and the screen (machine/zx128.cpp). ROM 0 (the 128 editor) and ROM 1
// (48K BASIC) are at 0x10000 and 0x14000 of the region; its first 64K are
// unused.
#include "drux/drivers/zx128.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/drivers/spectrum.h"
#include "drux/machine/zx128.h"
#include "drux/video/spectrum.h"
#include "emu/driver.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/video.h"

/* ----- the AY-3-8912 ----- */

static running_device *ay_device(address_space *space)
{
	// The lookup goes by tag on each access, so this string must stay the same as the tag the
	// sound chip is given in the machine configuration below.
	return machine_find_device(space->machine, "ay8912");
}

// Returns the register last chosen through spectrum_128_ay_select_w. The offset is ignored because
// the port handler has already done the decode.
uint8_t spectrum_128_ay_r(address_space *space, offs_t)
{
	return ay8910_r(ay_device(space), 0);
}

// Latches a register number for the data handlers; it has to come before the read or write it is
// meant for.
void spectrum_128_ay_select_w(address_space *space, offs_t, uint8_t data)
{
	ay8910_address_w(ay_device(space), 0, data);
}

// Writes the register selected beforehand: 7 sent to 0xFFFD and then 0x38 to 0xBFFD puts 0x38 in
// register 7.
void spectrum_128_ay_data_w(address_space *space, offs_t, uint8_t data)
{
	ay8910_data_w(ay_device(space), 0, data);
}

/* ----- ports ----- */

// One handler for the port space; the decode follows the map's order.
static uint8_t spectrum_128_port_r(address_space *space, offs_t offset)
{
	// A0 has to be tested first. Port 0xFFFC, for example, also passes the AY test below (0xFFFC &
	// 0xC002 is 0xC000), yet being even it belongs to the ULA.
	if ((offset & 1) == 0)
		return spectrum_port_fe_r(space, offset);
	// Only the low byte counts, so the joysticks answer whatever A8-A15 hold. All three values
	// have A1 set and so can't match the AY test; without these cases they would read as floating
	// bus.
	switch (offset & 0xff)
	{
		case 0x1f: return spectrum_port_1f_r(space, offset);
		case 0x7f: return spectrum_port_7f_r(space, offset);
		case 0xdf: return spectrum_port_df_r(space, offset);
		default: break;
	}
	// The mask keeps A15, A14 and A1. A read of 0xFFFD gives 0xC000 and reaches the AY, while
	// 0xBFFD gives 0x8000 and 0x7FFD gives 0x4000, which both fall through to the floating bus.
	if ((offset & 0xc002) == 0xc000)
		return spectrum_128_ay_r(space, offset);
	return spectrum_128_ula_r(space, offset);
}

// Past the even test the three compare values exclude each other, so their order is free. An odd
// port that matches none is dropped without effect: 0xFFFF gives 0xC002, 0x3FFD gives 0.
static void spectrum_128_port_w(address_space *space, offs_t offset, uint8_t data)
{
	if ((offset & 1) == 0)
		spectrum_port_fe_w(space, offset, data);
	else if ((offset & 0xc002) == 0x4000)
		spectrum_128_port_7ffd_w(space, offset, data);
	else if ((offset & 0xc002) == 0x8000)
		spectrum_128_ay_data_w(space, offset, data);
	else if ((offset & 0xc002) == 0xc000)
		spectrum_128_ay_select_w(space, offset, data);
}

/* ----- start and reset ----- */

static void spectrum_128_postload(running_machine *machine, void *)
{
	// Loading a saved state restores values without replaying port writes, so the paging is
	// applied again here.
	spectrum_128_update_memory(machine);
}

// Only registers the paging state and its postload hook; the banks are set up by the reset.
void spectrum_128_machine_start(running_machine *machine)
{
	spectrum_128_register_paging_state(machine, spectrum_128_postload);
}

// Runs the 48K reset between the memory reset and the paging setup. The port values must be stored
// before the last call, so that the banks are set from them and not from what was paged in
// earlier.
void spectrum_128_machine_reset(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	spectrum_128_reset_memory(machine);
	spectrum_machine_reset(machine);
	// Zero means page 0 at 0xC000, ROM 0, the normal screen, and the paging lock (bit 5) off.
	state->port_7ffd_data = 0;
	// The write decode here has no such port: 0x1FFD & 0xC002 is 0, so a write to it is dropped.
	state->port_1ffd_data = -1;
	spectrum_128_update_memory(machine);
}

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(spectrum_128_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_READ_BANK("bank1") AM_WRITENOP
	AM_RANGE(0x4000, 0x7fff) AM_READWRITE_BANK("bank2")
	AM_RANGE(0x8000, 0xbfff) AM_READWRITE_BANK("bank3")
	AM_RANGE(0xc000, 0xffff) AM_READWRITE_BANK("bank4")
ADDRESS_MAP_END

static ADDRESS_MAP_START(spectrum_128_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(spectrum_128_port_r, spectrum_128_port_w)
ADDRESS_MAP_END
// clang-format on

/* ----- machine configuration ----- */

static const gfx_decode_entry spec128_gfxdecode[] =
{
	{ "maincpu", 0x17d00, &spectrum_charlayout, 0, 8, 0, 0 },
	{ nullptr, 0, nullptr, 0, 0, 0, 0 }
};

// The four null callbacks leave the chip's I/O ports unconnected.
static const ay8910_interface spectrum_ay_interface =
{
	AY8910_LEGACY_OUTPUT,
	{ 1000, 1000, 1000 },
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL
};

// The 48K configuration has to be included first, since the MODIFY entries need devices that
// already exist. The refresh period is in attoseconds: about 19.99 ms, or 50.02 frames a second.
// The character graphics at 0x17d00 lie 0x3d00 into ROM 1, which starts at 0x14000.
MCONFIG_START(spectrum_128_machine_config)
	MCONFIG_INCLUDE(spectrum_machine_config)

	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, spectrum_128_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, spectrum_128_io)

	MCONFIG_MACHINE_START(spectrum_128_machine_start)
	MCONFIG_MACHINE_RESET(spectrum_128_machine_reset)

	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(19991603526518860LL)

	MCONFIG_VIDEO_START(spectrum_128_video_start)
	MCONFIG_GFXDECODE(spec128_gfxdecode)

	MCONFIG_SOUND_ADD("ay8912", SOUND_AY8912, SPEC128_AY_CLOCK)
	MCONFIG_SOUND_CONFIG(spectrum_ay_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("128K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these ROMs is known here: the dumps are marked as such.
#define SPEC128_PAIR(first, second) \
	ROM_LOAD(first, 0x10000, 0x4000, NO_DUMP) \
	ROM_LOAD(second, 0x14000, 0x4000, NO_DUMP)
#define SPEC128_BIOS_PAIR(n, first, second) \
	ROMX_LOAD(first, 0x10000, 0x4000, NO_DUMP, ROM_BIOS(n)) \
	ROMX_LOAD(second, 0x14000, 0x4000, NO_DUMP, ROM_BIOS(n))
#define SPEC128_CART ROM_CART_LOAD("cart", 0x10000, 0x4000, ROM_NOCLEAR)

ROM_START(spec128)
	ROM_REGION(0x18000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "en", "English")
	SPEC128_BIOS_PAIR(1, "zx128_0.rom", "zx128_1.rom")
	ROM_SYSTEM_BIOS(1, "sp", "Spanish")
	SPEC128_BIOS_PAIR(2, "zx128s0.rom", "zx128s1.rom")
	SPEC128_CART
ROM_END

ROM_START(specpls2)
	ROM_REGION(0x18000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "en", "English")
	SPEC128_BIOS_PAIR(1, "zxp2_0.rom", "zxp2_1.rom")
	ROM_SYSTEM_BIOS(1, "fr", "French")
	SPEC128_BIOS_PAIR(2, "plus2fr0.rom", "plus2fr1.rom")
	ROM_SYSTEM_BIOS(2, "sp", "Spanish")
	SPEC128_BIOS_PAIR(3, "plus2sp0.rom", "plus2sp1.rom")
	ROM_SYSTEM_BIOS(3, "plus2c", "ZX Spectrum +2c (unofficial)")
	SPEC128_BIOS_PAIR(4, "plus2c-0.rom", "plus2c-1.rom")
	ROM_SYSTEM_BIOS(4, "namco", "ZX Spectrum +2c (Namco)")
	ROMX_LOAD("pl2namco.rom", 0x10000, 0x8000, NO_DUMP, ROM_BIOS(5))
	SPEC128_CART
ROM_END

ROM_START(hc128)
	ROM_REGION(0x18000, "maincpu", 0)
	SPEC128_PAIR("zx128_0.rom", "hc128.rom")
	SPEC128_CART
ROM_END

ROM_START(hc2000)
	ROM_REGION(0x18000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "v1", "Version 1")
	SPEC128_BIOS_PAIR(1, "zx128_0.rom", "hc2000.v1")
	ROM_SYSTEM_BIOS(1, "v2", "Version 2")
	SPEC128_BIOS_PAIR(2, "zx128_0.rom", "hc2000.v2")
	SPEC128_CART
ROM_END

#undef SPEC128_PAIR
#undef SPEC128_BIOS_PAIR
#undef SPEC128_CART

/* ----- system drivers ----- */

#define SPEC128_DRIVER(name, parent, year, maker, description, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/zx128.cpp", parent, #name, description, year, maker, \
	                                    spectrum_128_machine_config, INPUT_PORTS_NAME(spec_plus), nullptr, \
	                                    ROM_NAME(name), nullptr, flags };

SPEC128_DRIVER(spec128,  "0",       "1986", "Sinclair Research", "ZX Spectrum 128", 0)
SPEC128_DRIVER(specpls2, "spec128", "1986", "Amstrad plc",       "ZX Spectrum +2",  0)
SPEC128_DRIVER(hc128,    "spec128", "1991", "ICE-Felix",         "HC-128",          0)
SPEC128_DRIVER(hc2000,   "spec128", "1992", "ICE-Felix",         "HC-2000",         GAME_NOT_WORKING)
