// exp85.cpp - the Netronics Explorer/85: an 8085A with an 8155 RAM-I/O-timer
// and an 8355 ROM-I/O, a monitor ROM at 0xF000 (chosen by BIOS) shadowed
// at 0x0000, four 2 KB ROMs at 0xC000, 256 bytes of RAM at 0xF800, a tape
// on the CPU's serial pins and a speaker on 8355 port A. The terminal of
// the "eia" monitor and the hex keyboard of the "hex" one are not modelled:
// the screen stays empty.
//
//   0000-07FF  the monitor ROM (reads)   C000-DFFF  ROM
//   F000-F7FF  the monitor ROM           F800-F8FF  RAM
//   I/O: F0-F3 the 8355, F8-FD the 8155
//
// Its files:
//   tests  tests/drux/drivers/test_exp85.cpp
#include "drux/devices/cassette.h"
#include "drux/devices/druxram.h"
#include "drux/machine/i8155.h"
#include "drux/video/blankscreen.h"
#include "emu/cpu/i8085/i8085.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/input.h"
#include "emu/machine.h"
#include "emu/machine/i8355.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/speaker.h"

namespace {

struct exp85_state
{
	DRIVER_STATE_ALLOC(exp85_state)

	int             tape_control;
	running_device *cassette;
	running_device *speaker;
};

exp85_state *state_of(running_machine *machine) { return static_cast<exp85_state *>(machine->driver_data); }

/* ----- 8355 port A: speaker and tape control ----- */

uint8_t exp85_8355_a_r(running_device *, uint32_t) { return 0x02; }

void exp85_8355_a_w(running_device *device, uint32_t, uint8_t data)
{
	exp85_state *s = state_of(device->machine);
	s->tape_control = data & 0x01;
	speaker_level_w(s->speaker, (data & 0x80) ? 0 : 1);
}

/* ----- the serial pins: the tape ----- */

// A tape level above the middle reads 1.
int exp85_sid_r(running_device *device)
{
	const exp85_state *s = state_of(device->machine);
	if (!s->tape_control)
		return 1;
	return cassette_input(s->cassette) > 0.0 ? 1 : 0;
}

void exp85_sod_w(running_device *device, int level)
{
	cassette_output(state_of(device->machine)->cassette, level ? -1.0 : +1.0);
}

/* ----- the R and I keys ----- */

// Each holds its CPU line while pressed.
void exp85_line_changed(const input_field_config *field, int line, uint32_t newval)
{
	running_device *cpu = machine_find_device(field->port->machine, "u100");
	cpu_queue_input_line(cpu, line, newval ? CLEAR_LINE : ASSERT_LINE);
}

void exp85_reset_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	exp85_line_changed(field, RESET_LINE, newval);
}

void exp85_int_changed(const input_field_config *field, void *, uint32_t, uint32_t newval)
{
	exp85_line_changed(field, I8085_RST75_LINE, newval);
}

void exp85_machine_start(running_machine *machine)
{
	exp85_state *s = state_of(machine);
	address_space *program = device_get_space(machine_find_device(machine, "u100"), ADDRESS_SPACE_PROGRAM);
	memory_install_bank(program, 0x0000, 0x07ff, 0, 0, "bank1", nullptr);
	memory_unmap_range(program, 0x0000, 0x07ff, 0, 0, 0, 1, 1);
	uint8_t *rom = memory_region_base(machine, "u100");
	memory_configure_bank(machine, "bank1", 0, 1, rom + 0xf000, 0);
	memory_configure_bank(machine, "bank1", 1, 1, rom, 0);
	memory_set_bank(machine, "bank1", 0);
	s->speaker = machine_find_device(machine, "speaker");
	s->cassette = machine_find_device(machine, "cassette");
}

const i8085_interface exp85_i8085_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_LINE(exp85_sid_r), DEVCB_LINE(exp85_sod_w) };

const i8155_interface exp85_i8155_intf = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL,
	                                       DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

const i8355_interface exp85_i8355_intf = { DEVCB_HANDLER(exp85_8355_a_r), DEVCB_NULL, DEVCB_HANDLER(exp85_8355_a_w),
	                                       DEVCB_NULL };

const cassette_config exp85_cassette_config = { cassette_default_formats, nullptr,
	                                            cassette_state(CASSETTE_STOPPED | CASSETTE_MOTOR_ENABLED |
	                                                           CASSETTE_SPEAKER_MUTED) };

} // anonymous namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(exp85_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0xc000, 0xdfff) AM_ROM
	AM_RANGE(0xf000, 0xf7ff) AM_ROM
	AM_RANGE(0xf800, 0xf8ff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(exp85_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0xf0, 0xf3) AM_DEVREADWRITE("u105", i8355_r, i8355_w)
	AM_RANGE(0xf8, 0xfd) AM_DEVREADWRITE("u106", i8155_r, i8155_w)
ADDRESS_MAP_END

INPUT_PORTS_START(exp85)
	PORT_START("SPECIAL")
	PORT_BIT(0x01, 0x01, KEYBOARD) PORT_NAME("R") PORT_CODE(KEYCODE(ITEM_ID_F1))
		PORT_CHANGED(exp85_reset_changed, nullptr)
	PORT_BIT(0x02, 0x02, KEYBOARD) PORT_NAME("I") PORT_CODE(KEYCODE(ITEM_ID_F2))
		PORT_CHANGED(exp85_int_changed, nullptr)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(exp85_machine_config)
	MCONFIG_DRIVER_DATA(exp85_state::alloc)

	MCONFIG_CPU_ADD("u100", i8085_get_info, 6144000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, exp85_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, exp85_io)
	MCONFIG_DEVICE_CONFIG(exp85_i8085_intf)
	MCONFIG_MACHINE_START(exp85_machine_start)

	MCONFIG_INCLUDE(blank_screen_640x480)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("speaker", SOUND_SPEAKER, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.25)

	MCONFIG_I8155_ADD("u106", 3072000, exp85_i8155_intf)
	MCONFIG_I8355_ADD("u105", 3072000, exp85_i8355_intf)

	MCONFIG_CASSETTE_ADD("cassette", exp85_cassette_config)

	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG)
	MCONFIG_RAM_DEFAULT_SIZE("256")
	MCONFIG_RAM_EXTRA_OPTIONS("4K")
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(exp85)
	ROM_REGION(0x10000, "u100", 0)
	ROM_LOAD("c000.bin", 0xc000, 0x0800, CRC(73ce4aad))
	ROM_LOAD("c800.bin", 0xc800, 0x0800, CRC(eb3fdedc))
	ROM_LOAD("d000.bin", 0xd000, 0x0800, CRC(c10c4a22))
	ROM_LOAD("d800.bin", 0xd800, 0x0800, CRC(dfa43ef4))
	ROM_DEFAULT_BIOS("eia")
	ROM_SYSTEM_BIOS(0, "eia", "EIA Terminal")
	ROMX_LOAD("eia.u105", 0xf000, 0x0800, CRC(1a99d0d9), ROM_BIOS(1))
	ROM_SYSTEM_BIOS(1, "hex", "Hex Keyboard")
	ROMX_LOAD("hex.u105", 0xf000, 0x0800, NO_DUMP, ROM_BIOS(2))

	ROM_REGION(0x0800, "u105", ROMREGION_ERASE00)
ROM_END

/* ----- system driver ----- */

extern const game_driver driver_exp85;
const game_driver driver_exp85 = { "src/drux/drivers/exp85.cpp", "0", "exp85", "Explorer/85", "1979", "Netronics",
	                               exp85_machine_config, INPUT_PORTS_NAME(exp85), nullptr, ROM_NAME(exp85), nullptr,
	                               GAME_NOT_WORKING };
