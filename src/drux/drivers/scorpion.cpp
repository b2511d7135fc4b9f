// scorpion.cpp - the Scorpion ZS-256, Profi, Kay 1024, Quorum and BestZX.
//
// 256K clones of the 128K machine (drivers/zx128.cpp) with the Beta disk
// interface, whose TR-DOS ROM (ROM page 3) the opcode fetches page in and
// out (machine/trdos.cpp), and a second paging register at 0x1FFD:
//   bit 0  RAM page 8 at 0x0000, writable
//   bit 1  ROM page 2 at 0x0000
//   bit 4  bit 3 of the RAM page at 0xC000
// Bit 5 of 0x7FFD locks both registers. The magic button (input "NMI")
// is polled every 20 ms: pressed, it pages ROM 2 in and pulses NMI.
//
// Ports (unmapped reads give 0xFF; the earlier decode wins):
//   low byte 0x1F/3F/5F/7F/FF     the Beta disk ports
//   low byte 0xFE                 the ULA
//   A15-A14 = 01, A1 = 0          write: 0x7FFD paging
//   A15-A14 = 10, A1 = 0          write: AY data
//   A15-A14 = 11, A1 = 0          read: AY register; write: AY register select
//   A15-A12 = 0001, A1 = 0        write: 0x1FFD paging
#include "drux/devices/cartslot.h"
#include "drux/devices/druxram.h"
#include "drux/drivers/pentagon.h"
#include "drux/drivers/zx128.h"
#include "drux/drivers/spectrum.h"
#include "drux/machine/beta.h"
#include "drux/machine/trdos.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memdirect.h"
#include "emu/romload.h"
#include "emu/timer.h"

#include <cstring>

/* ----- memory ----- */

static uint8_t *scorpion_ram_page(running_machine *machine, int page)
{
	return druxram_get_ptr(machine_find_device(machine, RAM_DEFAULT_TAG)) + (page & 15) * 0x4000;
}

void scorpion_update_memory(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	const int p7ffd = state->port_7ffd_data, p1ffd = state->port_1ffd_data;
	state->screen_location = scorpion_ram_page(machine, (p7ffd & 0x08) ? 7 : 5);
	memory_set_bankptr(machine, "bank4", scorpion_ram_page(machine, ((p1ffd & 0x10) >> 1) | (p7ffd & 7)));
	if (p1ffd & 0x01)
	{
		memory_install_bank(space, 0x0000, 0x3fff, 0, 0, nullptr, "bank1");
		state->bank1_writable = 1;
		memory_set_bankptr(machine, "bank1", scorpion_ram_page(machine, 8));
		logerror("RAM\n");
		return;
	}
	state->rom_selection = (p1ffd & 0x02) ? 2 : (p7ffd >> 4) & 1;
	trdos_map_rom(machine);
}

static void scorpion_port_7ffd_w(address_space *space, offs_t, uint8_t data)
{
	spectrum_state *state = spectrum_get_state(space->machine);
	if (state->port_7ffd_data & 0x20)
		return;
	state->port_7ffd_data = data;
	scorpion_update_memory(space->machine);
}

static void scorpion_port_1ffd_w(address_space *space, offs_t, uint8_t data)
{
	spectrum_state *state = spectrum_get_state(space->machine);
	if (state->port_7ffd_data & 0x20)
		return;
	state->port_1ffd_data = data;
	scorpion_update_memory(space->machine);
}

/* ----- ports ----- */

static void scorpion_port_w(address_space *space, offs_t offset, uint8_t data)
{
	if (beta_clone_port_w(space, offset, data))
		return;
	if ((offset & 0xc002) == 0x4000)
		scorpion_port_7ffd_w(space, offset, data);
	else if ((offset & 0xf002) == 0x1000)
		scorpion_port_1ffd_w(space, offset, data);
}

/* ----- the magic button ----- */

static void nmi_check_callback(running_machine *machine, void *, int32_t)
{
	if ((input_port_read(machine, "NMI") & 1) == 0)
		return;
	spectrum_state *state = spectrum_get_state(machine);
	state->port_1ffd_data |= 0x02;
	scorpion_update_memory(machine);
	cpu_queue_input_line(machine->firstcpu, NMI_LINE, PULSE_LINE);
}

/* ----- start and reset ----- */

static void scorpion_postload(running_machine *machine, void *)
{
	spectrum_state *state = spectrum_get_state(machine);
	const int selection = state->rom_selection;
	scorpion_update_memory(machine);
	// the fetch hook may hold TR-DOS, which the registers do not show
	if ((state->port_1ffd_data & 0x01) == 0)
	{
		state->rom_selection = selection;
		trdos_map_rom(machine);
	}
}

static void scorpion_machine_start(running_machine *machine)
{
	beta_clone_start(machine, scorpion_postload, memory_region_base(machine, "maincpu") + 0x1c000);
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 50), nullptr, 0, nmi_check_callback, __FILE__,
	                  __LINE__, "nmi_check_callback");
}

static void scorpion_machine_reset(running_machine *machine)
{
	spectrum_state *state = spectrum_get_state(machine);
	address_space *space = device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
	memory_install_bank(space, 0x0000, 0x3fff, 0, 0, "bank1", nullptr);
	state->bank1_writable = 1;   // unmapped by the first memory update
	betadisk_disable(state->beta);
	betadisk_clear_status(state->beta);
	memory_set_direct_update_handler(space, trdos_direct_update);
	std::memset(scorpion_ram_page(machine, 0), 0, 0x40000);
	state->video_ram = scorpion_ram_page(machine, 5);
	memory_set_bankptr(machine, "bank2", state->video_ram);
	memory_set_bankptr(machine, "bank3", scorpion_ram_page(machine, 2));
	state->port_7ffd_data = 0;
	state->port_1ffd_data = 0;
	scorpion_update_memory(machine);
}

/* ----- machine configurations ----- */

// clang-format off
static ADDRESS_MAP_START(scorpion_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(beta_clone_port_r, scorpion_port_w)
ADDRESS_MAP_END
// clang-format on

static const gfx_decode_entry scorpion_gfxdecode[] = { { "maincpu", 0x17d00, &spectrum_charlayout, 0, 8, 0, 0 },
	                                                   { nullptr, 0, nullptr, 0, 0, 0, 0 } };
static const gfx_decode_entry quorum_gfxdecode[] = { { "maincpu", 0x1fb00, &spectrum_charlayout, 0, 8, 0, 0 },
	                                                 { nullptr, 0, nullptr, 0, 0, 0, 0 } };

MCONFIG_START(scorpion_machine_config)
	MCONFIG_INCLUDE(spectrum_128_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, scorpion_io)
	MCONFIG_MACHINE_START(scorpion_machine_start)
	MCONFIG_MACHINE_RESET(scorpion_machine_reset)
	MCONFIG_BETADISK_ADD("beta")
	MCONFIG_GFXDECODE(scorpion_gfxdecode)
	MCONFIG_RAM_MODIFY(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("256K")
	MCONFIG_RAM_EXTRA_OPTIONS(nullptr)
MCONFIG_END

MCONFIG_START(quorum_machine_config)
	MCONFIG_INCLUDE(scorpion_machine_config)
	MCONFIG_GFXDECODE(quorum_gfxdecode)
MCONFIG_END

/* ----- ROM sets ----- */

// No hash of these ROMs is known here: the dumps are marked as such.
#define SCORP_BIOS(n, file, offset, size) ROMX_LOAD(file, offset, size, NO_DUMP, ROM_BIOS(n))
#define SCORP_CART ROM_CART_LOAD("cart", 0x0000, 0x4000, ROM_NOCLEAR)

ROM_START(scorpion)
	ROM_REGION(0x90000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "v1", "V.2.92")
	SCORP_BIOS(1, "scorp0.rom", 0x10000, 0x4000)
	SCORP_BIOS(1, "scorp1.rom", 0x14000, 0x4000)
	SCORP_BIOS(1, "scorp2.rom", 0x18000, 0x4000)
	SCORP_BIOS(1, "scorp3.rom", 0x1c000, 0x4000)
	ROM_SYSTEM_BIOS(1, "v2", "V.2.92 joined")
	SCORP_BIOS(2, "scorpion.rom", 0x10000, 0x10000)
	ROM_SYSTEM_BIOS(2, "v3", "V.2.94")
	SCORP_BIOS(3, "scorp294.rom", 0x10000, 0x10000)
	ROM_SYSTEM_BIOS(3, "v4", "SMUC V.4.02")
	SCORP_BIOS(4, "scorp402.rom", 0x10000, 0x20000)
	ROM_SYSTEM_BIOS(4, "v5", "ProfROM V.3.9f")
	SCORP_BIOS(5, "prof_39f.rom", 0x10000, 0x20000)
	ROM_SYSTEM_BIOS(5, "v6", "ProfROM V.4.01")
	SCORP_BIOS(6, "profrom.rom", 0x10000, 0x80000)
	ROM_SYSTEM_BIOS(6, "v7", "NeOS 256")
	SCORP_BIOS(7, "neos_256.rom", 0x10000, 0x4000)
	SCORP_BIOS(7, "scorp1.rom", 0x14000, 0x4000)
	SCORP_BIOS(7, "scorp2.rom", 0x18000, 0x4000)
	SCORP_BIOS(7, "scorp3.rom", 0x1c000, 0x4000)
	SCORP_CART
	ROM_REGION(0x1000, "keyboard", 0)
	ROM_LOAD("scrpkey.rom", 0x0000, 0x1000, NO_DUMP)
	ROM_REGION(0x10000, "gsound", 0)
	ROM_LOAD("gs104.rom", 0x0000, 0x8000, NO_DUMP)
	ROM_LOAD("gs105a.rom", 0x8000, 0x8000, NO_DUMP)
ROM_END

ROM_START(profi)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_SYSTEM_BIOS(0, "v1", "ver 1")
	SCORP_BIOS(1, "profi.rom", 0x10000, 0x10000)
	ROM_SYSTEM_BIOS(1, "v2", "ver 2")
	SCORP_BIOS(2, "profi_my.rom", 0x10000, 0x10000)
	ROM_SYSTEM_BIOS(2, "v3", "ver 3")
	SCORP_BIOS(3, "profi-p1.rom", 0x10000, 0x10000)
	ROM_SYSTEM_BIOS(3, "v4", "ver 4")
	SCORP_BIOS(4, "profi_1.rom", 0x10000, 0x10000)
	ROM_SYSTEM_BIOS(4, "v5", "T-Rex")
	SCORP_BIOS(5, "profi-p.rom", 0x10000, 0x10000)
	ROM_SYSTEM_BIOS(5, "v6", "ver 6")
	SCORP_BIOS(6, "profi32.rom", 0x10000, 0x10000)
	ROM_SYSTEM_BIOS(6, "v7", "Power Of Sound Group")
	SCORP_BIOS(7, "profi1k.rom", 0x10000, 0x10000)
	SCORP_CART
ROM_END

ROM_START(kay1024)
	ROM_REGION(0x20000, "maincpu", ROMREGION_ERASEFF)
	ROM_SYSTEM_BIOS(0, "v1", "ver 1")
	SCORP_BIOS(1, "kay98.rom", 0x10000, 0x8000)
	SCORP_BIOS(1, "trd503.rom", 0x1c000, 0x4000)
	ROM_SYSTEM_BIOS(1, "v2", "ver 2")
	SCORP_BIOS(2, "kay1024b.rom", 0x10000, 0x10000)
	ROM_SYSTEM_BIOS(2, "v3", "ver 3")
	SCORP_BIOS(3, "kay1024s.rom", 0x10000, 0x10000)
	SCORP_CART
ROM_END

ROM_START(quorum)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_LOAD("qu7v42.rom", 0x10000, 0x10000, NO_DUMP)
	SCORP_CART
ROM_END

ROM_START(bestzx)
	ROM_REGION(0x20000, "maincpu", 0)
	ROM_LOAD("bestzx.rom", 0x10000, 0x10000, NO_DUMP)
	SCORP_CART
ROM_END

#undef SCORP_BIOS
#undef SCORP_CART

/* ----- system drivers ----- */

#define SCORP_DRIVER(name, year, maker, description, config) \
	extern const game_driver driver_##name; \
	const game_driver driver_##name = { "src/drux/drivers/scorpion.cpp", "spec128", #name, description, year, maker, \
	                                    config, INPUT_PORTS_NAME(spec_plus), nullptr, ROM_NAME(name), nullptr, \
	                                    GAME_NOT_WORKING };

SCORP_DRIVER(scorpion, "1994", "<unknown>", "Scorpion ZS-256", scorpion_machine_config)
SCORP_DRIVER(profi,    "1991", "<unknown>", "Profi",      scorpion_machine_config)
SCORP_DRIVER(kay1024,  "1998", "NEMO",          "Kay 1024",        scorpion_machine_config)
SCORP_DRIVER(quorum,   "19??", "unknown",       "Quorum",          quorum_machine_config)
SCORP_DRIVER(bestzx,   "19??", "unknown",       "BestZX",          scorpion_machine_config)
#undef SCORP_DRIVER
