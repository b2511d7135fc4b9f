// specpls3.cpp - the ZX Spectrum +2A, +3 and +3e.
//
// The 128K machine (drivers/zx128.cpp) with four ROM pages, a second
// paging register at 0x1FFD that can put RAM in all four quarters, and on
// the +3 a uPD765 with two drives whose motors the same register runs
// (machine/specpls3.cpp). No floating bus and no Fuller or Mikrogen port.
//
// Ports (unmapped reads give 0xFF; the earlier decode wins):
//   even (A0 = 0)                 the ULA
//   xx1F                          Kempston joystick
//   A15-A14 = 01, A1 = 0          write: 0x7FFD paging
//   A15-A14 = 10, A1 = 0          write: AY data
//   A15-A14 = 11, A1 = 0          read: AY register; write: AY register select
//   A15-A12 = 0001, A1 = 0        write: 0x1FFD paging and motors
//   A15-A12 = 0010, A1 = 0        read: uPD765 main status (0x2FFD)
//   A15-A12 = 0011, A1 = 0        read/write: uPD765 data (0x3FFD)
#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/devices/flopdrv.h"
#include "drux/drivers/zx128.h"
#include "drux/drivers/spectrum.h"
#include "drux/formats/flopimg.h"
#include "drux/machine/zx128.h"
#include "drux/machine/specpls3.h"
#include "drux/machine/upd765.h"
#include "emu/driver.h"
#include "emu/romload.h"
#include "emu/video.h"

#include <cstring>

/* ----- ports ----- */

static uint8_t spectrum_plus3_port_r(address_space *space, offs_t offset)
{
	if ((offset & 1) == 0)
		return spectrum_port_fe_r(space, offset);
	if ((offset & 0xff) == 0x1f)
		return spectrum_port_1f_r(space, offset);
	if ((offset & 0xc002) == 0xc000)
		return spectrum_128_ay_r(space, offset);
	switch (offset & 0xf002)
	{
		case 0x2000: return spectrum_plus3_port_2ffd_r(space, offset);
		case 0x3000: return spectrum_plus3_port_3ffd_r(space, offset);
		default:     return 0xff;
	}
}

static void spectrum_plus3_port_w(address_space *space, offs_t offset, uint8_t data)
{
	if ((offset & 1) == 0)
	{
		spectrum_port_fe_w(space, offset, data);
		return;
	}
	switch (offset & 0xc002)
	{
		case 0x4000: spectrum_plus3_port_7ffd_w(space, offset, data); return;
		case 0x8000: spectrum_128_ay_data_w(space, offset, data); return;
		case 0xc000: spectrum_128_ay_select_w(space, offset, data); return;
		default: break;
	}
	switch (offset & 0xf002)
	{
		case 0x1000: spectrum_plus3_port_1ffd_w(space, offset, data); return;
		case 0x3000: spectrum_plus3_port_3ffd_w(space, offset, data); return;
		default: break;
	}
}

/* ----- start, reset and initialisation ----- */

static void spectrum_plus3_postload(running_machine *machine, void *)
{
	spectrum_plus3_update_memory(machine);
}

static void spectrum_plus3_machine_start(running_machine *machine)
{
	spectrum_128_register_paging_state(machine, spectrum_plus3_postload);
}

static void spectrum_plus3_machine_reset(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	spectrum_128_reset_memory(machine);
	spectrum_machine_reset(machine);
	state->port_7ffd_data = 0;
	state->port_1ffd_data = 0;
	spectrum_plus3_update_memory(machine);
}

static void specpls3_driver_init(running_machine *machine)
{
	spectrum_get_state(machine)->floppy = 1;
}

static void specpl2a_driver_init(running_machine *machine)
{
	spectrum_get_state(machine)->floppy = 0;
}

/* ----- address map and configuration ----- */

// clang-format off
static ADDRESS_MAP_START(spectrum_plus3_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(spectrum_plus3_port_r, spectrum_plus3_port_w)
ADDRESS_MAP_END
// clang-format on

static const upd765_interface spectrum_plus3_upd765_interface =
{
	DEVCB_NULL,
	nullptr,
	nullptr,
	UPD765_RDY_PIN_CONNECTED,
	{ "floppy0", "floppy1", nullptr, nullptr }
};

static const floppy_config spectrum_plus3_floppy_config =
{
	DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	FLOPPY_STANDARD_5_25_DSDD40,
	floppy_options_default,
	0
};

MCONFIG_START(spectrum_plus3_machine_config)
	MCONFIG_INCLUDE(spectrum_128_machine_config)

	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, spectrum_plus3_io)

	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_PERIOD(19996000799840032LL)

	MCONFIG_MACHINE_START(spectrum_plus3_machine_start)
	MCONFIG_MACHINE_RESET(spectrum_plus3_machine_reset)

	MCONFIG_UPD765A_ADD("upd765", spectrum_plus3_upd765_interface)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy0", spectrum_plus3_floppy_config)
	MCONFIG_FLOPPY_DRIVE_ADD("floppy1", spectrum_plus3_floppy_config)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these ROMs is known here: the dumps are marked as such.
#define P3_ROM(name, offset, length, bios) ROMX_LOAD(name, offset, length, NO_DUMP, ROM_BIOS(bios))
#define P3_FOUR(bios, r0, r1, r2, r3) \
	P3_ROM(r0, 0x10000, 0x4000, bios) P3_ROM(r1, 0x14000, 0x4000, bios) \
	P3_ROM(r2, 0x18000, 0x4000, bios) P3_ROM(r3, 0x1c000, 0x4000, bios)
#define P3_HALVES(bios, a, b) P3_ROM(a, 0x10000, 0x8000, bios) P3_ROM(b, 0x18000, 0x8000, bios)
#define P3_WHOLE(bios, name)  P3_ROM(name, 0x10000, 0x10000, bios)
#define P3_CART ROM_CART_LOAD("cart", 0x10000, 0x4000, ROM_NOCLEAR)

ROM_START(specpl2a)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_LOAD("p2a41_0.rom", 0x10000, 0x4000, NO_DUMP)
	ROM_LOAD("p2a41_1.rom", 0x14000, 0x4000, NO_DUMP)
	ROM_LOAD("p2a41_2.rom", 0x18000, 0x4000, NO_DUMP)
	ROM_LOAD("p2a41_3.rom", 0x1c000, 0x4000, NO_DUMP)
	P3_CART
ROM_END

ROM_START(specpls3)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "en", "English v4.0")
	P3_FOUR(1, "pl3-0.rom", "pl3-1.rom", "pl3-2.rom", "pl3-3.rom")
	ROM_SYSTEM_BIOS(1, "sp", "Spanish v.40")
	P3_FOUR(2, "plus3sp0.rom", "plus3sp1.rom", "plus3sp2.rom", "plus3sp3.rom")
	ROM_SYSTEM_BIOS(2, "en41", "English v4.1")
	P3_WHOLE(3, "plus341.rom")
	ROM_SYSTEM_BIOS(3, "4ms", "Customize 3.5\" 4ms")
	P3_HALVES(4, "p3_01_4m.rom", "p3_23_4m.rom")
	ROM_SYSTEM_BIOS(4, "12ms", "Customize 3.5\" 12ms")
	P3_HALVES(5, "p3_01_cm.rom", "p3_23_cm.rom")
	P3_CART
ROM_END

ROM_START(specpl3e)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "en", "English")
	P3_HALVES(1, "roma-en.rom", "romb-en.rom")
	ROM_SYSTEM_BIOS(1, "sp", "Spanish")
	P3_HALVES(2, "roma-es.rom", "romb-es.rom")
	P3_CART
ROM_END

#define P3E_SET(set, en, sp) \
	ROM_START(set) \
		ROM_REGION(0x20000, "maincpu", 0) \
		ROM_SYSTEM_BIOS(0, "en", "English") \
		P3_WHOLE(1, en) \
		ROM_SYSTEM_BIOS(1, "sp", "Spanish") \
		P3_WHOLE(2, sp) \
		P3_CART \
	ROM_END

P3E_SET(sp3e8bit, "3e8biten.rom", "3e8bites.rom")
P3E_SET(sp3eata, "3ezxaen.rom", "3ezxaes.rom")
P3E_SET(sp3ezcf, "3ezcfen.rom", "3ezcfes.rom")

#undef P3E_SET
#undef P3_ROM
#undef P3_FOUR
#undef P3_HALVES
#undef P3_WHOLE
#undef P3_CART

/* ----- system drivers ----- */

#define P3_DRIVER(name, year, description, init, flags) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/specpls3.cpp", "spec128", #name, description, year, \
	                                    "Amstrad plc", spectrum_plus3_machine_config, INPUT_PORTS_NAME(spec_plus), \
	                                    init, ROM_NAME(name), nullptr, flags };

P3_DRIVER(specpl2a, "1987", "ZX Spectrum +2a",              specpl2a_driver_init, 0)
P3_DRIVER(specpls3, "1987", "ZX Spectrum +3",               specpls3_driver_init, 0)
P3_DRIVER(specpl3e, "2000", "ZX Spectrum +3e",              specpls3_driver_init, 0x8000)
P3_DRIVER(sp3e8bit, "2002", "ZX Spectrum +3e 8bit IDE",     specpls3_driver_init, 0x8000)
P3_DRIVER(sp3eata,  "2002", "ZX Spectrum +3e 8bit ZXATASP", specpls3_driver_init, 0x8000)
P3_DRIVER(sp3ezcf,  "2002", "ZX Spectrum +3e 8bit ZXCF",    specpls3_driver_init, 0x8000)
