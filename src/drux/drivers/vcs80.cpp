// vcs80.cpp - the VCS-80: a Z80 learning system with a 512-byte monitor,
// 1 KB of RAM, eight seven-segment digits and a 24-key keypad, all on one
// Z80 PIO. A 1 kHz clock steps the column counter that selects both the
// digit that port B lights and the keypad column that port A reads.
//
//   0000-01FF  ROM      0400-07FF  RAM
//   I/O: 04-07 the PIO (control B, control A, data B, data A)
//
// Its tests: tests/drux/drivers/test_vcs80.cpp.
#include "drux/drivers/c80.h"

#include "drux/devices/druxram.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpu/z80/z80daisy.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine/z80pio.h"
#include "emu/memdirect.h"
#include "emu/output.h"
#include "emu/romload.h"
#include "emu/state.h"
#include "emu/timer.h"

namespace {

struct vcs80_state
{
	DRIVER_STATE_ALLOC(vcs80_state)

	int32_t keylatch;   // column counter 0-7
	int32_t keyclk;     // its clock phase
	running_device *z80pio;
};

vcs80_state *state_of(running_machine *machine) { return static_cast<vcs80_state *>(machine->driver_data); }

/* ----- the PIO ----- */

uint8_t vcs80_z80pio_r(address_space *space, offs_t offset)
{
	running_device *pio = state_of(space->machine)->z80pio;
	switch (offset & 3)
	{
		case 0: return z80pio_c_r(pio, 1);
		case 1: return z80pio_c_r(pio, 0);
		case 2: return z80pio_d_r(pio, 1);
		default: return z80pio_d_r(pio, 0);
	}
}

void vcs80_z80pio_w(address_space *space, offs_t offset, uint8_t data)
{
	running_device *pio = state_of(space->machine)->z80pio;
	switch (offset & 3)
	{
		case 0: z80pio_c_w(pio, 1, data); break;
		case 1: z80pio_c_w(pio, 0, data); break;
		case 2: z80pio_d_w(pio, 1, data); break;
		default: z80pio_d_w(pio, 0, data); break;
	}
}

// The column counter, the selected column's key in each row (0 pressed)
// and the clock phase.
uint8_t vcs80_pio_pa_r(running_device *device, uint32_t)
{
	running_machine *machine = device->machine;
	const vcs80_state *s = state_of(machine);
	const int column = s->keylatch & 7;
	uint8_t data = uint8_t(column);
	data |= uint8_t(((input_port_read(machine, "ROW0") >> column) & 1) << 4);
	data |= uint8_t(((input_port_read(machine, "ROW1") >> column) & 1) << 5);
	data |= uint8_t(((input_port_read(machine, "ROW2") >> column) & 1) << 6);
	data |= uint8_t((s->keyclk & 1) << 7);
	return data;
}

// Segments g and f come in swapped on bits 5 and 6; bit 7 lights nothing.
// Columns 0-7 drive digits 8, 7, 6, 5, 3, 2, 1, 0.
void vcs80_pio_pb_w(running_device *device, uint32_t, uint8_t data)
{
	const vcs80_state *s = state_of(device->machine);
	const uint8_t segments = uint8_t((data & 0x1f) | ((data >> 5) & 1) << 6 | ((data >> 6) & 1) << 5);
	const int column = s->keylatch & 7;
	output_store_indexed_value("digit", 8 - (column >= 4 ? column + 1 : column), segments);
}

void vcs80_keyboard_tick(running_device *timer, void *, int32_t)
{
	vcs80_state *s = state_of(timer->machine);
	if (s->keyclk)
		s->keylatch = (s->keylatch + 1) & 7;
	z80pio_pa_w(s->z80pio, 0, uint8_t(s->keyclk << 7));
	s->keyclk = !s->keyclk;
}

// Port B bit 7 follows the inverse of address bit 0 of each new direct range.
offs_t vcs80_direct_update(address_space *space, offs_t address, direct_access_data *)
{
	z80pio_pb_w(state_of(space->machine)->z80pio, 0, uint8_t(!(address & 1) << 7));
	return address;
}

const z80pio_interface vcs80_pio_intf = { DEVCB_CPU_INPUT_LINE("z80", INPUT_LINE_IRQ0), DEVCB_HANDLER(vcs80_pio_pa_r),
	                                      DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_HANDLER(vcs80_pio_pb_w),
	                                      DEVCB_NULL };

/* ----- start ----- */

void driver_init_vcs80(running_machine *machine)
{
	running_device *cpu = machine_find_device(machine, "z80");
	memory_set_direct_update_handler(device_get_space(cpu, ADDRESS_SPACE_PROGRAM), vcs80_direct_update);
	memory_set_direct_update_handler(device_get_space(cpu, ADDRESS_SPACE_IO), vcs80_direct_update);
}

void machine_start_vcs80(running_machine *machine)
{
	vcs80_state *s = state_of(machine);
	s->z80pio = machine_find_device(machine, "z80pio");
	z80pio_astb_w(s->z80pio, 1);
	z80pio_bstb_w(s->z80pio, 1);
	state_register_entry(machine, "globals", nullptr, 0, "state->keylatch", &s->keylatch, 4, 1, __FILE__, __LINE__);
	state_register_entry(machine, "globals", nullptr, 0, "state->keyclk", &s->keyclk, 4, 1, __FILE__, __LINE__);
	state_require_bool(machine, s->keyclk, "the vcs80's key clock");
	state_require_range(machine, s->keylatch, 0, 7, "the vcs80's key column");
}

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(vcs80_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x01ff) AM_ROM
	AM_RANGE(0x0400, 0x07ff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(vcs80_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x04, 0x07) AM_READWRITE(vcs80_z80pio_r, vcs80_z80pio_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports: keys active low ----- */

#define VKEY(mask, name, item) PORT_BIT(mask, mask, KEYPAD) PORT_NAME(name) PORT_CODE(KEYCODE(ITEM_ID_##item))
#define VHEX(mask, digit, ch) PORT_BIT(mask, mask, KEYPAD) PORT_CODE(KEYCODE(ITEM_ID_##digit)) PORT_CHAR(ch)

// clang-format off
INPUT_PORTS_START(vcs80)
	PORT_START("ROW0")
	VHEX(0x01, 0, '0') VHEX(0x02, 1, '1') VHEX(0x04, 2, '2') VHEX(0x08, 3, '3')
	VHEX(0x10, 4, '4') VHEX(0x20, 5, '5') VHEX(0x40, 6, '6') VHEX(0x80, 7, '7')
	PORT_START("ROW1")
	VHEX(0x01, 8, '8') VHEX(0x02, 9, '9') VHEX(0x04, A, 'A') VHEX(0x08, B, 'B')
	VHEX(0x10, C, 'C') VHEX(0x20, D, 'D') VHEX(0x40, E, 'E') VHEX(0x80, F, 'F')
	PORT_START("ROW2")
	VKEY(0x01, "A+", UP) VKEY(0x02, "A-", DOWN) VKEY(0x04, "MA", M) VKEY(0x08, "RE", R)
	VKEY(0x10, "GO", G) VKEY(0x20, "TR", T) VKEY(0x40, "ST", S) VKEY(0x80, "PE", P)
INPUT_PORTS_END
// clang-format on

#undef VKEY
#undef VHEX

/* ----- machine configuration ----- */

static const z80_daisy_config vcs80_daisy_chain[] = { "z80pio", nullptr };

MCONFIG_START(vcs80_machine_config)
	MCONFIG_DRIVER_DATA(vcs80_state::alloc)

	MCONFIG_CPU_ADD("z80", z80_get_info, 2500000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, vcs80_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, vcs80_io)
	MCONFIG_DEVICE_CONFIG(vcs80_daisy_chain)
	MCONFIG_MACHINE_START(machine_start_vcs80)

	MCONFIG_TIMER_ADD_PERIODIC("keyboard", vcs80_keyboard_tick, 1000000000000LL)

	MCONFIG_DEFAULT_LAYOUT(c80_layout)

	MCONFIG_DEVICE_ADD("z80pio", Z80PIO, 2500000)
	MCONFIG_DEVICE_CONFIG(vcs80_pio_intf)

	MCONFIG_RAM_ADD("druxram")
	MCONFIG_RAM_DEFAULT_SIZE("1K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(vcs80)
	ROM_REGION(0x10000, "z80", ROMREGION_ERASEFF)
	ROM_LOAD("monitor.rom", 0x0000, 0x0200, CRC(44aff4e9))
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_vcs80;
const game_driver driver_vcs80 = { "src/drux/drivers/vcs80.cpp", "0", "vcs80", "VCS-80", "1983", "an individual",
	                               vcs80_machine_config, INPUT_PORTS_NAME(vcs80), driver_init_vcs80, ROM_NAME(vcs80),
	                               nullptr, GAME_NO_SOUND | GAME_SUPPORTS_SAVE };
