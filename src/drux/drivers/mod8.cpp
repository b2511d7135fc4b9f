// mod8.cpp - the Microsystems International MOD-8: an 8008 with its monitor
// ROMs and RAM, talking bit-serially to a teleprinter.
//
//   000-6FF ROM    700-FFF RAM
//   I/O: 0 read: the next bit of the typed character; 0A write: the next
//   output bit (bit 0); 0B write: starts a character
//
// Output bits shift in at the top of a 16-bit register; the tenth bit
// completes a character, bits 8-14 of the register before it shifts. A
// typed character interrupts the CPU (the acknowledge answers 0xC0) and is
// read back inverted, bit 0 first.
//
// Its files:
//   tests  tests/drux/drivers/test_termboards.cpp
#include "drux/machine/terminal.h"
#include "emu/cpu/i8008/i8008.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

struct mod8_state
{
	DRIVER_STATE_ALLOC(mod8_state)

	uint16_t tty_data;   // the output shift register
	uint8_t  tty_key_data;
	int      tty_cnt;    // output bits since the last character
};

mod8_state *state_of(running_machine *machine) { return static_cast<mod8_state *>(machine->driver_data); }

uint8_t tty_r(address_space *space, offs_t)
{
	mod8_state *mod8 = state_of(space->machine);
	const uint8_t bit = mod8->tty_key_data & 1;
	mod8->tty_key_data >>= 1;
	return bit;
}

void out_w(address_space *space, offs_t, uint8_t data)
{
	mod8_state *mod8 = state_of(space->machine);
	const uint16_t old = mod8->tty_data;
	mod8->tty_data = uint16_t((data << 15) | (old >> 1));
	if (++mod8->tty_cnt == 10)
	{
		teleprinter_write(machine_find_device(space->machine, TELEPRINTER_TAG), 0, uint8_t((old >> 8) & 0x7f));
		mod8->tty_cnt = 0;
	}
}

void tty_w(address_space *space, offs_t, uint8_t)
{
	mod8_state *mod8 = state_of(space->machine);
	mod8->tty_data = 0;
	mod8->tty_cnt = 0;
}

void mod8_kbd_put(running_device *device, uint32_t, uint8_t data)
{
	state_of(device->machine)->tty_key_data = uint8_t(~data);
	cpu_queue_input_line_vector(device->machine->firstcpu, 0, HOLD_LINE, 0xc0);
}

const terminal_interface mod8_teleprinter_intf = { DEVCB_HANDLER(mod8_kbd_put) };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(mod8_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x06ff) AM_ROM
	AM_RANGE(0x0700, 0x0fff) AM_RAM
ADDRESS_MAP_END

static ADDRESS_MAP_START(mod8_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x00, 0x00) AM_READ(tty_r)
	AM_RANGE(0x0a, 0x0a) AM_WRITE(out_w)
	AM_RANGE(0x0b, 0x0b) AM_WRITE(tty_w)
ADDRESS_MAP_END

INPUT_PORTS_START(mod8)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(mod8_machine_config)
	MCONFIG_DRIVER_DATA(mod8_state::alloc)
	MCONFIG_CPU_ADD("maincpu", i8008_get_info, 800000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, mod8_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, mod8_io)
	MCONFIG_GENERIC_TELEPRINTER_ADD(TELEPRINTER_TAG, mod8_teleprinter_intf)
MCONFIG_END

ROM_START(mod8)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("mon8.001", 0x0000, 0x0100, "")
	ROM_LOAD("mon8.002", 0x0100, 0x0100, "")
	ROM_LOAD("mon8.003", 0x0200, 0x0100, "")
	ROM_LOAD("mon8.004", 0x0300, 0x0100, "")
	ROM_LOAD("mon8.005", 0x0400, 0x0100, "")
	ROM_LOAD("mon8.006", 0x0500, 0x0100, "")
	ROM_LOAD("mon8.007", 0x0600, 0x0100, "")
ROM_END

extern const game_driver driver_mod8;
const game_driver driver_mod8 = { "src/drux/drivers/mod8.cpp", "0", "mod8", "MOD-8", "1974",
	                              "Microsystems International Ltd.", mod8_machine_config, INPUT_PORTS_NAME(mod8),
	                              nullptr, ROM_NAME(mod8), nullptr, GAME_NO_SOUND };
