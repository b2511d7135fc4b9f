// genesis.cpp - the Genesis-family records: the Genesis and Mega Drive (with
// and without the SVP), the Pico, the 32X and the Sega CD systems. The
// console itself is machine/megadriv.cpp; the controllers and the Pico's
// registers machine/megadriv_io.cpp; the cartridges machine/md_cart.cpp.
//
// The Sega CD systems run only the console from the CD unit's boot ROM: the
// unit's second 68000 is held in reset and halted.
#include "drux/devices/cartslot.h"
#include "drux/machine/md_cart.h"
#include "drux/machine/megadriv.h"
#include "drux/machine/megadriv_io.h"
#include "drux/softlist.h"
#include "drux/video/megadriv_vdp.h"
#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/romload.h"

namespace {

/* ----- driver initialisations ----- */

void install_genesis_pads()
{
	// The hooks live in the one global console structure, so they hold for the whole running
	// machine and not for a single port. Each initialisation routine below calls this last, which
	// makes these values stand whatever the common initialisation stored there. The Pico records
	// get them as well, since they share those routines, though pico_68k_map sends its own
	// registers at 0x800000-0x80001f to the pico_68k_io handlers.
	megadriv_console.io_read = genesis_io_read_port;
	// The read and write hooks belong together. A six-button pad chooses what it answers by
	// counting how often the program has toggled the select line, and those toggles arrive as
	// writes. Replacing one hook without the other would separate the replies from the count they
	// depend on.
	megadriv_console.io_write = genesis_io_write_port;
}

// The initialisation for the American records: the Genesis, the US Pico and the US Sega CD
// systems. GENESIS_DRIVER stores its address in the record, so it can stay private to the
// anonymous namespace even though the records themselves are visible outside.
void genesis_init_usa(running_machine *machine)
{
	// The region is chosen by this call and not by the machine configuration. genesis_ntsc serves
	// both the American and the Japanese console, so the configuration alone cannot tell them
	// apart.
	megadriv_init_usa(machine);
	// Has to follow the common initialisation, so that the pad routines are the last ones stored.
	install_genesis_pads();
}

// The SVP set-up has run inside the common initialisation.
void genesis_init_svp(running_machine *machine)
{
	// The same two calls as in genesis_init_usa. What makes this an SVP machine is the genesis_svp
	// configuration, built on megadriv_console_svp, so pairing this routine with genesis_ntsc
	// would give a plain American Genesis. The record also uses the genesis_region ports, whose
	// setting 0x00 keeps the default region.
	megadriv_init_usa(machine);
	// The SVP cartridge does not change the controllers, so the ordinary pad hooks are used here
	// too.
	install_genesis_pads();
}

// The initialisation for the European records. The Mega Drive pairs it with genesis_pal and the
// Pico with pico_pal, both built on megadriv_console_pal: the configuration brings the console
// variant, this routine the region.
void genesis_init_europe(running_machine *machine)
{
	// Selects Europe as the region before the pads are installed. The genesis input ports of the
	// Mega Drive carry no REGION setting, so for that record the choice comes from the driver and
	// not from the user's configuration; the Pico's ports do have one.
	megadriv_init_europe(machine);
	install_genesis_pads();
}

// The initialisation for the Japanese records. For the Mega Drive it is the one functional
// difference from the American Genesis: both use genesis_ntsc, the genesis ports and the same ROM
// set, because rom_megadrij is defined as rom_genesis. The Japanese and American Pico are related
// in the same way through pico_ntsc.
void genesis_init_japan(running_machine *machine)
{
	// Exchanging this call for the American one would turn the megadrij record into a second
	// Genesis under another name.
	megadriv_init_japan(machine);
	install_genesis_pads();
}

// Shared by the 32X record and the Sega CD with 32X. Both use configurations built on
// megadriv_console_32x and the genesis_region ports, so one routine covers them although only the
// first has a cartridge slot.
void genesis_init_32x(running_machine *machine)
{
	// The 32X has a common initialisation of its own, which takes the place of the regional ones;
	// none of those is called here. Region selection is offered to the user through the REGION
	// port of these records.
	megadriv_init_32x(machine);
	// The 32X leaves the controllers to the console, so the pads are hooked up just as for the
	// Genesis. The matching configurations name genesis_machine_start for the timers that these
	// routines rely on.
	install_genesis_pads();
}

// Used by the configurations whose slot loads through genesis_cart_load, that is the Genesis
// family proper and the Pico. The 32X and Sega CD configurations do not name it and keep the reset
// of the console configuration they include.
void genesis_machine_reset(running_machine *machine)
{
	// GENESIS_SLOT and PICO_CONSOLE name this routine after including the console, so it replaces
	// the reset entry inherited from there. The console's own reset therefore has to be called
	// explicitly; without this line the cartridge step would be all that happens on a reset.
	megadriv_machine_reset(machine);
	// The cartridge follows the console, so the mapper is reset on a machine that has already been
	// through its own reset. A new cartridge type that keeps banking state should have it restored
	// from this call, since it is the one cartridge step in the reset path here.
	genesis_cart_mapper_reset(machine);
}

/* ----- maps ----- */

// clang-format off
ADDRESS_MAP_START(pico_68k_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x3fffff) AM_ROM
	AM_RANGE(0x800000, 0x80001f) AM_READWRITE(pico_68k_io_read, pico_68k_io_write)
	AM_RANGE(0xc00000, 0xc0001f) AM_READWRITE(megadriv_vdp_r, megadriv_vdp_w)
	AM_RANGE(0xe00000, 0xe0ffff) AM_RAM AM_MIRROR(0x1f0000) AM_BASE(&megadriv_console.work_ram)
ADDRESS_MAP_END

ADDRESS_MAP_START(segacd_68k_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x003fff) AM_RAM
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

INPUT_PORTS_START(genesis)
	PORT_INCLUDE(megadriv_io_genesis)
INPUT_PORTS_END

INPUT_PORTS_START(genesis_region)
	PORT_INCLUDE(megadriv_io_genesis)
	PORT_START("REGION")
	PORT_CONFNAME(0x0f, 0x00, DEF_STR(Region))
	PORT_CONFSETTING(0x00, "Use Default Choice")
	PORT_CONFSETTING(0x01, "US (NTSC, 60fps)")
	PORT_CONFSETTING(0x02, "Japan (NTSC, 60fps)")
	PORT_CONFSETTING(0x03, "Europe (PAL, 50fps)")
INPUT_PORTS_END

INPUT_PORTS_START(pico)
	PORT_INCLUDE(megadriv_io_pico)
	PORT_START("REGION")
	PORT_DIPNAME(0x0f, 0x00, DEF_STR(Region))
	PORT_DIPSETTING(0x00, "Use Tovemo Default Choice")
	PORT_DIPSETTING(0x01, "US (NTSC, 60fps)")
	PORT_DIPSETTING(0x02, "JAPAN (NTSC, 60fps)")
	PORT_DIPSETTING(0x03, "EUROPE (PAL, 50fps)")
INPUT_PORTS_END

/* ----- configurations ----- */

#define GENESIS_CART(extensions, iface, load) \
	MCONFIG_CARTSLOT_ADD("cart") \
	MCONFIG_CARTSLOT_EXTENSION_LIST(extensions) \
	MCONFIG_CARTSLOT_MANDATORY \
	MCONFIG_CARTSLOT_INTERFACE(iface) \
	MCONFIG_CARTSLOT_LOAD(load)

#define GENESIS_SLOT(console) \
	MCONFIG_INCLUDE(console) \
	MCONFIG_MACHINE_START(genesis_machine_start) \
	MCONFIG_MACHINE_RESET(genesis_machine_reset) \
	GENESIS_CART("smd,bin,md,gen", "megadriv_cart", genesis_cart_load) \
	MCONFIG_CARTSLOT_UNLOAD(genesis_cart_unload) \
	MCONFIG_SOFTWARE_LIST_ADD(0, "megadriv")

MCONFIG_START(genesis_ntsc)
	GENESIS_SLOT(megadriv_console_ntsc)
MCONFIG_END

MCONFIG_START(genesis_pal)
	GENESIS_SLOT(megadriv_console_pal)
MCONFIG_END

MCONFIG_START(genesis_svp)
	GENESIS_SLOT(megadriv_console_svp)
MCONFIG_END

#define PICO_CONSOLE(console) \
	MCONFIG_INCLUDE(console) \
	MCONFIG_DEVICE_MODIFY("maincpu") \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pico_68k_map) \
	MCONFIG_DEVICE_REMOVE("genesis_snd_z80") \
	MCONFIG_MACHINE_RESET(genesis_machine_reset) \
	GENESIS_CART("bin", "pico_cart", genesis_cart_load) \
	MCONFIG_CARTSLOT_UNLOAD(genesis_cart_unload) \
	MCONFIG_SOFTWARE_LIST_ADD(0, "pico")

MCONFIG_START(pico_pal)
	PICO_CONSOLE(megadriv_console_pal)
MCONFIG_END

MCONFIG_START(pico_ntsc)
	PICO_CONSOLE(megadriv_console_ntsc)
MCONFIG_END

// The 32X and Sega CD systems install the six-button routines too, so their
// machine start creates the pad time-out timers.
MCONFIG_START(genesis_32x)
	MCONFIG_INCLUDE(megadriv_console_32x)
	MCONFIG_MACHINE_START(genesis_machine_start)
	GENESIS_CART("32x,bin", "_32x_cart", genesis_32x_cart_load)
	MCONFIG_SOFTWARE_LIST_ADD(0, "32x")
MCONFIG_END

#define SEGACD_CPU \
	MCONFIG_CPU_ADD("segacd_68k", m68000_get_info, 12500000) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, segacd_68k_map)

MCONFIG_START(genesis_scd)
	MCONFIG_INCLUDE(megadriv_console_ntsc)
	MCONFIG_MACHINE_START(genesis_machine_start)
	SEGACD_CPU
MCONFIG_END

MCONFIG_START(genesis_32x_scd)
	MCONFIG_INCLUDE(megadriv_console_32x)
	MCONFIG_MACHINE_START(genesis_machine_start)
	SEGACD_CPU
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of the boot ROMs is known here: every file is marked as having no
// known good dump, so that a file found under the name loads with a warning.

#define CONSOLE_REGIONS \
	ROM_REGION16_BE(0x1415000, "maincpu", ROMREGION_ERASEFF) \
	ROM_REGION(0x10000, "soundcpu", ROMREGION_ERASEFF)

ROM_START(genesis)
	CONSOLE_REGIONS
ROM_END

#define rom_gensvp rom_genesis
#define rom_megadriv rom_genesis
#define rom_megadrij rom_genesis
#define rom_pico rom_genesis
#define rom_picou rom_genesis
#define rom_picoj rom_genesis

#define _32X_BOOT_ROMS \
	ROM_REGION16_BE(0x400000, "32x_68k_bios", 0) \
	ROM_LOAD("32x_g_bios.bin", 0x000000, 0x000100, "") \
	ROM_REGION32_BE(0x400000, "32x_master_sh2", 0) \
	ROM_LOAD("32x_m_bios.bin", 0x000000, 0x000800, "") \
	ROM_REGION32_BE(0x400000, "32x_slave_sh2", 0) \
	ROM_LOAD("32x_s_bios.bin", 0x000000, 0x000400, "")

ROM_START(_32x)
	ROM_REGION16_BE(0x400000, "gamecart", ROMREGION_ERASE00)
	ROM_REGION32_BE(0x400000, "gamecart_sh2", ROMREGION_ERASE00)
	_32X_BOOT_ROMS
	ROM_REGION16_BE(0x400000, "maincpu", ROMREGION_ERASE00)
	ROM_COPY("32x_68k_bios", 0x000000, 0x000000, 0x000100)
ROM_END

#define SCD_REGION ROM_REGION16_BE(0x400000, "maincpu", ROMREGION_ERASE00)
#define SCD_BIOS(index, name, description, file) \
	ROM_SYSTEM_BIOS(index, name, description) \
	ROMX_LOAD(file, 0x000000, 0x020000, "", ROM_BIOS(index + 1))

ROM_START(segacd)
	SCD_REGION
	ROM_LOAD("segacd_model1_bios_1_10_u.bin", 0x000000, 0x020000, "")
ROM_END

ROM_START(megacd)
	SCD_REGION
	ROM_LOAD("megacd_model1_bios_1_00_e.bin", 0x000000, 0x020000, "")
ROM_END

ROM_START(megacdj)
	SCD_REGION
	ROM_DEFAULT_BIOS("v100s")
	SCD_BIOS(0, "v100s", "v1.00S", "megacd_model1_bios_1_00s_j.bin")
	SCD_BIOS(1, "v100p", "v1.00P", "megacd_model1_bios_1_00p_j.bin")
ROM_END

ROM_START(segacd2)
	SCD_REGION
	ROM_DEFAULT_BIOS("v211x")
	SCD_BIOS(0, "v211x", "Model 2 v2.11X", "mpr-15764-t.bin")
	SCD_BIOS(1, "v200", "Model 2 v2.00", "us_scd2_930314.bin")
	SCD_BIOS(2, "v200w", "Model 2 v2.00W", "segacd_model2_bios_2_00w_u.bin")
ROM_END

ROM_START(megacd2)
	SCD_REGION
	ROM_DEFAULT_BIOS("v200w")
	SCD_BIOS(0, "v200w", "v2.00W", "megacd_model2_bios_2_00w_e.bin")
	SCD_BIOS(1, "v200", "v2.00", "mpr-15512-t.bin")
ROM_END

ROM_START(megacd2j)
	SCD_REGION
	ROM_DEFAULT_BIOS("v200c")
	SCD_BIOS(0, "v200c", "v2.00C", "megacd2_bios_2_00c_j.bin")
	SCD_BIOS(1, "v200", "v2.00", "megacd_model2_bios_2_00_j.bin")
ROM_END

ROM_START(laseract)
	SCD_REGION
	ROM_DEFAULT_BIOS("v104")
	SCD_BIOS(0, "v104", "v1.04", "laseractive_bios_1_04_u.bin")
	SCD_BIOS(1, "v102", "v1.02", "laseractive_bios_1_02_u.bin")
ROM_END

ROM_START(laseractj)
	SCD_REGION
	ROM_LOAD("laseractive_bios_1_02_j.bin", 0x000000, 0x020000, "")
ROM_END

ROM_START(xeye)
	SCD_REGION
	ROM_LOAD("g304.bin", 0x000000, 0x020000, "")
ROM_END

ROM_START(wmega)
	SCD_REGION
	ROM_LOAD("g301.bin", 0x000000, 0x020000, "")
ROM_END

ROM_START(cdx)
	SCD_REGION
	ROM_LOAD("segacdx_bios_2_21_u.bin", 0x000000, 0x020000, "")
ROM_END

ROM_START(multmega)
	SCD_REGION
	ROM_LOAD("opr-16140.bin", 0x000000, 0x020000, "")
ROM_END

ROM_START(_32x_scd)
	ROM_REGION16_BE(0x400000, "maincpu", ROMREGION_ERASE00)
	ROM_LOAD("mpr-15764-t.bin", 0x000000, 0x020000, "")
	ROM_REGION16_BE(0x400000, "gamecart", ROMREGION_ERASE00)
	ROM_REGION32_BE(0x400000, "gamecart_sh2", ROMREGION_ERASE00)
	ROM_COPY("gamecart", 0x000000, 0x000000, 0x400000)
	_32X_BOOT_ROMS
ROM_END

} // anonymous namespace

/* ----- system drivers ----- */

#define GENESIS_DRIVER(id, name, parent, year, description, maker, config, ports, init, flags) \
	extern const game_driver driver_##id; \
	const game_driver driver_##id = { "src/drux/drivers/genesis", parent, name, description, year, maker, \
	                                  config, INPUT_PORTS_NAME(ports), init, ROM_NAME(id), nullptr, flags };

// clang-format off
GENESIS_DRIVER(genesis,   "genesis",   "0",        "1989", "Genesis (USA, NTSC)",        "Sega",    genesis_ntsc,    genesis,        genesis_init_usa,    0)
GENESIS_DRIVER(gensvp,    "gensvp",    "genesis",  "1993", "Genesis (USA, NTSC, w/SVP)", "Sega",    genesis_svp,     genesis_region, genesis_init_svp,    0)
GENESIS_DRIVER(megadriv,  "megadriv",  "genesis",  "1990", "Mega Drive (Europe, PAL)",   "Sega",    genesis_pal,     genesis,        genesis_init_europe, 0)
GENESIS_DRIVER(megadrij,  "megadrij",  "genesis",  "1988", "Mega Drive (Japan, NTSC)",   "Sega",    genesis_ntsc,    genesis,        genesis_init_japan,  0)
GENESIS_DRIVER(pico,      "pico",      "0",        "1994", "Pico (Europe, PAL)",         "Sega",    pico_pal,        pico,           genesis_init_europe, 0)
GENESIS_DRIVER(picou,     "picou",     "pico",     "1994", "Pico (USA, NTSC)",           "Sega",    pico_ntsc,       pico,           genesis_init_usa,    0)
GENESIS_DRIVER(picoj,     "picoj",     "pico",     "1993", "Pico (Japan, NTSC)",         "Sega",    pico_ntsc,       pico,           genesis_init_japan,  0)
GENESIS_DRIVER(_32x,      "32x",       "0",        "1994", "32X",                        "Sega",    genesis_32x,     genesis_region, genesis_init_32x,    GAME_NOT_WORKING)
GENESIS_DRIVER(segacd,    "segacd",    "0",        "1992", "Sega CD (USA, NTSC)",        "Sega",    genesis_scd,     genesis,        genesis_init_usa,    GAME_NOT_WORKING)
GENESIS_DRIVER(megacd,    "megacd",    "segacd",   "1993", "Mega-CD (Europe, PAL)",      "Sega",    genesis_scd,     genesis,        genesis_init_europe, GAME_NOT_WORKING)
GENESIS_DRIVER(megacdj,   "megacdj",   "segacd",   "1991", "Mega-CD (Japan, NTSC)",      "Sega",    genesis_scd,     genesis,        genesis_init_japan,  GAME_NOT_WORKING)
GENESIS_DRIVER(segacd2,   "segacd2",   "0",        "1993", "Sega CD 2 (USA, NTSC)",      "Sega",    genesis_scd,     genesis,        genesis_init_usa,    GAME_NOT_WORKING)
GENESIS_DRIVER(megacd2,   "megacd2",   "segacd2",  "1993", "Mega-CD 2 (Europe, PAL)",    "Sega",    genesis_scd,     genesis,        genesis_init_europe, GAME_NOT_WORKING)
GENESIS_DRIVER(megacd2j,  "megacd2j",  "segacd2",  "1993", "Mega-CD 2 (Japan, NTSC)",    "Sega",    genesis_scd,     genesis,        genesis_init_japan,  GAME_NOT_WORKING)
GENESIS_DRIVER(laseract,  "laseract",  "0",        "1993", "LaserActive (USA, NTSC)",    "Pioneer", genesis_scd,     genesis,        genesis_init_usa,    GAME_NOT_WORKING)
GENESIS_DRIVER(laseractj, "laseractj", "laseract", "1993", "LaserActive (Japan, NTSC)",  "Pioneer", genesis_scd,     genesis,        genesis_init_japan,  GAME_NOT_WORKING)
GENESIS_DRIVER(xeye,      "xeye",      "0",        "1993", "X'eye (USA, NTSC)",          "JVC",     genesis_scd,     genesis,        genesis_init_usa,    GAME_NOT_WORKING)
GENESIS_DRIVER(wmega,     "wmega",     "xeye",     "1992", "Wondermega (Japan, NTSC)",   "Sega",    genesis_scd,     genesis,        genesis_init_japan,  GAME_NOT_WORKING)
GENESIS_DRIVER(cdx,       "cdx",       "0",        "1994", "CDX (USA, NTSC)",            "Sega",    genesis_scd,     genesis,        genesis_init_usa,    GAME_NOT_WORKING)
GENESIS_DRIVER(multmega,  "multmega",  "cdx",      "1994", "Multi-Mega (Europe, PAL)",   "Sega",    genesis_scd,     genesis,        genesis_init_europe, GAME_NOT_WORKING)
GENESIS_DRIVER(_32x_scd,  "32x_scd",   "segacd",   "1994", "Sega CD (USA, NTSC, w/32X)", "Sega",    genesis_32x_scd, genesis_region, genesis_init_32x,    GAME_NOT_WORKING)
// clang-format on
