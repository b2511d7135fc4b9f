// pentagon.cpp - the Pentagon 128, Pentagon 1024, ATM and ATM-turbo 2.
//
// 128K machines (drivers/zx128.cpp) with the Beta disk interface built in
// and no floating bus, joystick or second paging register. TR-DOS is paged
// in and out by the opcode fetches (machine/trdos.cpp); while it is active,
// ROM selection 3 is the TR-DOS ROM: on the Pentagon the Beta interface's
// own ROM, on the ATM the ROM slot at 0x18000 of "maincpu".
//
// Ports (unmapped reads give 0xFF; the earlier decode wins):
//   low byte 0x1F/3F/5F/7F/FF     the Beta disk ports
//   low byte 0xFE                 the ULA
//   A15-A14 = 01, A1 = 0          write: 0x7FFD paging
//   A15-A14 = 10, A1 = 0          write: AY data
//   A15-A14 = 11, A1 = 0          read: AY register; write: AY register select
#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/drivers/pentagon.h"
#include "drux/drivers/zx128.h"
#include "drux/drivers/spectrum.h"
#include "drux/machine/beta.h"
#include "drux/machine/zx128.h"
#include "drux/machine/trdos.h"
#include "emu/driver.h"
#include "emu/memdirect.h"
#include "emu/romload.h"
#include "emu/state.h"

#include <cstring>

/* ----- memory ----- */

// The screen, the page at 0xC000 and the ROM rom_selection names.
static void beta_clone_apply(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	// One byte feeds both choices below. With 0x17 the low three bits put page 7 at 0xC000, while
	// bit 3 is clear, so the screen still comes from page 5; 0x1F moves the screen to page 7 as
	// well.
	const int data = state->port_7ffd_data;
	state->screen_location = spectrum_128_ram_page(machine, (data & 0x08) ? 7 : 5);
	memory_set_bankptr(machine, "bank4", spectrum_128_ram_page(machine, data & 7));
	// The ROM comes from rom_selection and not from the port byte, so callers must have settled
	// that field before they get here.
	trdos_map_rom(machine);
}

// The ROM bit 4 of 0x7FFD selects, or while TR-DOS is active the one the
// machine keeps for bit 4 clear.
static void beta_clone_update_memory(running_machine *machine, int trdos_rom0)
{
	spectrum_state *state = spectrum_get_state(machine);
	const int rom1 = (state->port_7ffd_data >> 4) & 1;
	// The choice depends on the disk interface as well as on the port, so it has to be made again
	// when either changes. With bit 4 set both branches give ROM 1. They differ only for bit 4
	// clear, where an active TR-DOS yields 0 on the Pentagon, 2 on the Pentagon 1024 and 3 on the
	// ATM machines.
	if (!betadisk_is_active(state->beta))
		state->rom_selection = rom1;
	else
		state->rom_selection = rom1 ? 1 : trdos_rom0;
	beta_clone_apply(machine);
}

void pentagon_update_memory(running_machine *machine)
{
	// Selection 2 is the slot at 0x18000, which the pent1024 set fills with a Gluk ROM; the
	// pentagon set loads nothing there and uses selection 0. The match is on the exact short name,
	// so a new driver with the same ROM layout gets 0 until its name is added here.
	const int rom0 = std::strcmp(machine->gamedrv->name, "pent1024") == 0 ? 2 : 0;
	beta_clone_update_memory(machine, rom0);
}

void atm_update_memory(running_machine *machine)
{
	// Selections 2 and 3 are the same memory on the ATM, since atm_machine_start passes the slot
	// at 0x18000 that beta_clone_start also gives to selection 2.
	beta_clone_update_memory(machine, 3);
}

// Port 0x7FFD; ignored once bit 5 has locked the paging.
static void beta_clone_port_7ffd_w(address_space *space, uint8_t data, void (*update)(running_machine *))
{
	spectrum_state *state = spectrum_get_state(space->machine);
	// The test looks at the stored byte and not at the new one, so the write that sets bit 5 still
	// takes effect: 0x30 selects ROM 1, and later writes are dropped until a reset puts 0 back.
	if (state->port_7ffd_data & 0x20)
		return;
	// Stored before the update, which is not handed the new byte and takes the paging from this
	// field.
	state->port_7ffd_data = data;
	update(space->machine);
}

static void pentagon_port_7ffd_w(address_space *space, offs_t, uint8_t data)
{
	beta_clone_port_7ffd_w(space, data, pentagon_update_memory);
}

static void atm_port_7ffd_w(address_space *space, offs_t, uint8_t data)
{
	beta_clone_port_7ffd_w(space, data, atm_update_memory);
}


/* ----- ports ----- */

uint8_t beta_clone_port_r(address_space *space, offs_t offset)
{
	uint8_t data = 0xff;
	// A true result means the port belonged to the disk interface and data holds its answer; on
	// false data is ignored and the decode goes on.
	if (trdos_port_r(spectrum_get_state(space->machine)->beta, offset, &data))
		return data;
	if ((offset & 0xff) == 0xfe)
		return spectrum_port_fe_r(space, offset);
	// Only A15, A14 and A1 are compared, so 0xFFFD and 0xC000 both reach the AY, while 0xBFFD
	// masks to 0x8000 and reads as 0xFF.
	if ((offset & 0xc002) == 0xc000)
		return spectrum_128_ay_r(space, offset);
	return 0xff;
}

// The result tells the caller whether the port is taken. 0x7FFD is left out and gives false, so
// that each machine's own handler can apply its paging rule.
bool beta_clone_port_w(address_space *space, offs_t offset, uint8_t data)
{
	if (trdos_port_w(spectrum_get_state(space->machine)->beta, offset, data))
		return true;
	// 0xFE has A1 set, so a ULA write such as 0xBFFE cannot also match the AY tests below, which
	// need A1 clear.
	if ((offset & 0xff) == 0xfe)
		spectrum_port_fe_w(space, offset, data);
	else if ((offset & 0xc002) == 0x8000)
		spectrum_128_ay_data_w(space, offset, data);
	else if ((offset & 0xc002) == 0xc000)
		spectrum_128_ay_select_w(space, offset, data);
	else
		return false;
	return true;
}

static void pentagon_port_w(address_space *space, offs_t offset, uint8_t data)
{
	// The shared decode runs first and carries out the write itself when it claims the port; only
	// an unclaimed port is tested for paging. 0x7FFD and 0x40FC both mask to 0x4000, so either one
	// pages.
	if (!beta_clone_port_w(space, offset, data) && (offset & 0xc002) == 0x4000)
		pentagon_port_7ffd_w(space, offset, data);
}

static void atm_port_w(address_space *space, offs_t offset, uint8_t data)
{
	// Differs from pentagon_port_w only in the update it ends in, which picks ROM 3 instead of 0
	// or 2 while TR-DOS is active and bit 4 is clear.
	if (!beta_clone_port_w(space, offset, data) && (offset & 0xc002) == 0x4000)
		atm_port_7ffd_w(space, offset, data);
}

/* ----- start and reset ----- */

static void beta_clone_postload(running_machine *machine, void *)
{
	// Pointers are rebuilt here from the restored port byte and ROM selection. The selection is
	// taken as it was saved and is not worked out again from the state of the disk interface.
	beta_clone_apply(machine);
}

void beta_clone_start(running_machine *machine, state_callback_func postload, uint8_t *trdos)
{
	spectrum_state *state = spectrum_get_state(machine);
	// Looked up once and then used by the port handlers and the updates, so a configuration that
	// uses this start function must add the interface under this tag.
	state->beta = machine_find_device(machine, "beta");
	uint8_t *rom = memory_region_base(machine, "maincpu");
	// Selections 0, 1 and 2 become offsets 0x10000, 0x14000 and 0x18000 of the region, one 16K
	// page each. Selection 3 stays out of the loop because its source differs between the
	// machines.
	for (int selection = 0; selection < 3; selection++)
		state->trdos_roms[selection] = rom + 0x10000 + selection * 0x4000;
	state->trdos_roms[3] = trdos;
	spectrum_128_register_paging_state(machine, postload);
	// The entry below describes the field as one 4-byte item. The assert stops the build if the
	// field changes size, which would otherwise save and restore the wrong number of bytes.
	static_assert(sizeof(state->rom_selection) == sizeof(int32_t), "saved as a 32-bit value");
	state_register_entry(machine, "globals", nullptr, 0, "rom_selection", &state->rom_selection, sizeof(int32_t), 1,
	                     __FILE__, __LINE__);
}

static void pentagon_machine_start(running_machine *machine)
{
	// The pent1024 set keeps Gluk in the page at 0x18000, so TR-DOS has to come from a region of
	// its own here.
	beta_clone_start(machine, beta_clone_postload, memory_region_base(machine, BETADISK_ROM_REGION));
}

// TR-DOS is the ROM slot at 0x18000 for data reads and opcode fetches alike.
static void atm_machine_start(running_machine *machine)
{
	beta_clone_start(machine, beta_clone_postload, memory_region_base(machine, "maincpu") + 0x18000);
}

static void beta_clone_reset(running_machine *machine, void (*update)(running_machine *))
{
	spectrum_state *state = spectrum_get_state(machine);
	state->bank1_writable = 0;
	betadisk_enable(state->beta);
	betadisk_clear_status(state->beta);
	// Without this hook on the program space no opcode fetch could switch TR-DOS in or out.
	memory_set_direct_update_handler(device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM), trdos_direct_update);
	spectrum_128_reset_memory(machine);
	// Clearing the byte also clears the bit 5 lock, so paging works again after a reset even if a
	// program had locked it.
	state->port_7ffd_data = 0;
	// -1 lies outside 0 to 255, so it cannot be mistaken for a byte written to a second paging
	// port.
	state->port_1ffd_data = -1;
	// Runs last because it reads the port byte and the interface state set above. With the port at
	// 0 it maps page 0 at 0xC000 and shows page 5.
	update(machine);
}

static void pentagon_machine_reset(running_machine *machine)
{
	beta_clone_reset(machine, pentagon_update_memory);
}

static void atm_machine_reset(running_machine *machine)
{
	beta_clone_reset(machine, atm_update_memory);
}

/* ----- machine configurations ----- */

// clang-format off
static ADDRESS_MAP_START(pentagon_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(beta_clone_port_r, pentagon_port_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(atm_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(beta_clone_port_r, atm_port_w)
ADDRESS_MAP_END
// clang-format on

#define BETA_CLONE_GFXDECODE(name, offset) \
	static const gfx_decode_entry name[] = { { "maincpu", offset, &spectrum_charlayout, 0, 8, 0, 0 }, \
	                                         { nullptr, 0, nullptr, 0, 0, 0, 0 } };
BETA_CLONE_GFXDECODE(pentagon_gfxdecode, 0x17d00)
BETA_CLONE_GFXDECODE(atm_gfxdecode, 0x1fd00)
BETA_CLONE_GFXDECODE(atmtb2_gfxdecode, 0x13d00)
#undef BETA_CLONE_GFXDECODE

MCONFIG_START(pentagon_machine_config)
	MCONFIG_INCLUDE(spectrum_128_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pentagon_io)
	MCONFIG_MACHINE_START(pentagon_machine_start)
	MCONFIG_MACHINE_RESET(pentagon_machine_reset)
	MCONFIG_BETADISK_ADD("beta")
	MCONFIG_GFXDECODE(pentagon_gfxdecode)
MCONFIG_END

MCONFIG_START(pent1024_machine_config)
	MCONFIG_INCLUDE(pentagon_machine_config)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("1024K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

MCONFIG_START(atm_machine_config)
	MCONFIG_INCLUDE(spectrum_128_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, atm_io)
	MCONFIG_MACHINE_START(atm_machine_start)
	MCONFIG_MACHINE_RESET(atm_machine_reset)
	MCONFIG_BETADISK_ADD("beta")
	MCONFIG_GFXDECODE(atm_gfxdecode)
MCONFIG_END

MCONFIG_START(atmtb2_machine_config)
	MCONFIG_INCLUDE(atm_machine_config)
	MCONFIG_GFXDECODE(atmtb2_gfxdecode)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these ROMs is known here: the dumps are marked as such.
#define PENT_BIOS_PAIR(n, first, second) \
	ROMX_LOAD(first, 0x10000, 0x4000, NO_DUMP, ROM_BIOS(n)) \
	ROMX_LOAD(second, 0x14000, 0x4000, NO_DUMP, ROM_BIOS(n))
#define PENT_BIOS_ONE(n, file, size) ROMX_LOAD(file, 0x10000, size, NO_DUMP, ROM_BIOS(n))
#define PENT_BIOS_FOUR(n, a, b, c, d) \
	ROMX_LOAD(a, 0x10000, 0x4000, NO_DUMP, ROM_BIOS(n)) \
	ROMX_LOAD(b, 0x14000, 0x4000, NO_DUMP, ROM_BIOS(n)) \
	ROMX_LOAD(c, 0x18000, 0x4000, NO_DUMP, ROM_BIOS(n)) \
	ROMX_LOAD(d, 0x1c000, 0x4000, NO_DUMP, ROM_BIOS(n))
#define PENT_GLUK(n, file) ROMX_LOAD(file, 0x18000, 0x4000, NO_DUMP, ROM_BIOS(n))
#define PENT_CART ROM_CART_LOAD("cart", 0x0000, 0x4000, ROM_NOCLEAR)

ROM_START(pentagon)
	ROM_REGION(0x1c000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v1", "Pentagon 128K")
	PENT_BIOS_PAIR(1, "128p-0.rom", "128p-1.rom")
	ROM_SYSTEM_BIOS(1, "v2", "Pentagon 128K 93")
	PENT_BIOS_PAIR(2, "128tr93.rom", "128p-1.rom")
	ROM_SYSTEM_BIOS(2, "v3", "Pentagon 128K (joined)")
	PENT_BIOS_ONE(3, "pentagon.rom", 0x8000)
	ROM_SYSTEM_BIOS(3, "v4", "Pentagon 128K Spanish")
	PENT_BIOS_ONE(4, "pent-es.rom", 0x8000)
	ROM_SYSTEM_BIOS(4, "v5", "Pentagon 128K SOS89R Monitor")
	PENT_BIOS_PAIR(5, "128p-0.rom", "sos89r.rom")
	ROM_SYSTEM_BIOS(5, "v6", "Pentagon 128K 1990 Monitor")
	PENT_BIOS_PAIR(6, "128p-0.rom", "basic90.rom")
	ROM_SYSTEM_BIOS(6, "v7", "Pentagon 128K 1991 Monitor")
	PENT_BIOS_PAIR(7, "128p-0.rom", "sos48.rom")
	ROM_SYSTEM_BIOS(7, "v8", "Pentagon 128K Dynaelectronics 1989")
	PENT_BIOS_PAIR(8, "128p-0.rom", "m48a.rom")
	ROM_SYSTEM_BIOS(8, "v9", "ZXVGS v0.22")
	PENT_BIOS_PAIR(9, "zxvgs-22-0.rom", "zxvgs-22-1.rom")
	ROM_SYSTEM_BIOS(9, "v10", "ZXVGS v0.29")
	PENT_BIOS_PAIR(10, "zxvg-29-0.rom", "zxvg-1.rom")
	ROM_SYSTEM_BIOS(10, "v11", "ZXVGS v0.30")
	PENT_BIOS_PAIR(11, "zxvg-30-0.rom", "zxvg-1.rom")
	ROM_SYSTEM_BIOS(11, "v12", "ZXVGS v0.31")
	PENT_BIOS_PAIR(12, "zxvg-31-0.rom", "zxvg-1.rom")
	ROM_SYSTEM_BIOS(12, "v13", "ZXVGS v0.35")
	PENT_BIOS_PAIR(13, "zxvg-35-0.rom", "zxvg-1.rom")
	ROM_SYSTEM_BIOS(13, "v14", "NeOS 512")
	PENT_BIOS_PAIR(14, "neos_512.rom", "128p-1.rom")
	PENT_CART
ROM_END

ROM_START(pent1024)
	ROM_REGION(0x1c000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("128p-0.rom", 0x10000, 0x4000, NO_DUMP)
	ROM_LOAD("128p-1.rom", 0x14000, 0x4000, NO_DUMP)
	ROM_SYSTEM_BIOS(0, "v1", "Gluk 6.3r")
	PENT_GLUK(1, "gluk63r.rom")
	ROM_SYSTEM_BIOS(1, "v2", "Gluk 5.2i")
	PENT_GLUK(2, "gluk52i.rom")
	ROM_SYSTEM_BIOS(2, "v3", "Gluk 5.3")
	PENT_GLUK(3, "gluk53.rom")
	ROM_SYSTEM_BIOS(3, "v4", "Gluk 5.4")
	PENT_GLUK(4, "gluk54r.rom")
	ROM_SYSTEM_BIOS(4, "v5", "Gluk 5.5r")
	PENT_GLUK(5, "gluk55r.rom")
	ROM_SYSTEM_BIOS(5, "v6", "Gluk 5.5rr")
	PENT_GLUK(6, "gluk55rr.rom")
	ROM_SYSTEM_BIOS(6, "v7", "Gluk 6.0r")
	PENT_GLUK(7, "gluk60r.rom")
	ROM_SYSTEM_BIOS(7, "v8", "Gluk 6.0-1r")
	PENT_GLUK(8, "gluk601r.rom")
	ROM_SYSTEM_BIOS(8, "v9", "Gluk 5.1")
	PENT_GLUK(9, "gluk51.rom")
	PENT_CART
ROM_END

ROM_START(atm)
	ROM_REGION(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v1", "v.1.03")
	PENT_BIOS_ONE(1, "atm103.rom", 0x10000)
	ROM_SYSTEM_BIOS(1, "v2", "v.1.06 joined")
	PENT_BIOS_ONE(2, "atm106.rom", 0x10000)
	ROM_SYSTEM_BIOS(2, "v3", "v.1.06")
	PENT_BIOS_FOUR(3, "atm106-1.rom", "atm106-2.rom", "atm106-3.rom", "atm106-4.rom")
	ROM_SYSTEM_BIOS(3, "v4", "v.1.03rs")
	PENT_BIOS_ONE(4, "atm103rs.rom", 0x10000)
	PENT_CART
ROM_END

ROM_START(atmtb2)
	ROM_REGION(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v1", "v.1.07.12 joined")
	PENT_BIOS_ONE(1, "atmtb2.rom", 0x10000)
	ROM_SYSTEM_BIOS(1, "v2", "v.1.07.12")
	PENT_BIOS_FOUR(2, "atmtb2-1.rom", "atmtb2-2.rom", "atmtb2-3.rom", "atmtb2-4.rom")
	ROM_SYSTEM_BIOS(2, "v3", "v.1.07.13")
	PENT_BIOS_ONE(3, "atmtb213.rom", 0x10000)
	PENT_CART
	ROM_REGION(0x1000, "keyboard", 0)
	ROM_LOAD("rf2ve3.rom", 0x0000, 0x0580, NO_DUMP)
	ROM_LOAD("rfat710.rom", 0x0600, 0x0680, NO_DUMP)
	ROM_REGION(0x8000, "charrom", 0)
	ROM_LOAD("sgen.rom", 0x0000, 0x0800, NO_DUMP)
ROM_END

#undef PENT_BIOS_PAIR
#undef PENT_BIOS_ONE
#undef PENT_BIOS_FOUR
#undef PENT_GLUK
#undef PENT_CART

/* ----- system drivers ----- */

#define PENT_DRIVER(name, year, maker, description, config) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/pentagon.cpp", "spec128", #name, description, year, maker, \
	                                    config, INPUT_PORTS_NAME(spec_plus), nullptr, ROM_NAME(name), nullptr, \
	                                    GAME_NOT_WORKING };

PENT_DRIVER(pentagon, "1989", "<unknown>", "Pentagon",      pentagon_machine_config)
PENT_DRIVER(pent1024, "19??", "<unknown>", "Pentagon 1024", pent1024_machine_config)
PENT_DRIVER(atm,      "1991", "MicroART",  "ATM",           atm_machine_config)
PENT_DRIVER(atmtb2,   "1993", "MicroART",  "ATM-turbo2",    atmtb2_machine_config)
#undef PENT_DRIVER
