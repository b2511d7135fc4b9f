// zexall.cpp - the ZEXALL instruction set exerciser board: a Z80 with 64 KB
// of RAM loaded from "romcode" at reset, and a three-register output port
// at the top of memory whose bytes go to the generic terminal and standard
// output.
//
//   0000-FFFC RAM, FFFD acknowledge, FFFE request, FFFF data; I/O port 1 a no-op
//
// A program writes the byte to the data register and a new value to the
// request register, then reads the acknowledge register until it changes:
// the read that finds a new request prints the byte and steps the
// acknowledge.
//
// Its files:
//   tests  tests/drux/drivers/test_termboards.cpp
#include "drux/machine/bootcopy.h"
#include "drux/machine/terminal.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/romload.h"

#include <cstdio>

namespace {

uint8_t *zexall_ram;
uint8_t zexall_ack, zexall_req, zexall_last_req, zexall_data;

void zexall_init(running_machine *)
{
	zexall_ack = zexall_req = zexall_last_req = zexall_data = 0;
}

void zexall_machine_reset(running_machine *machine)
{
	// the program image is the whole region, however long it is
	boot_copy_region(machine, zexall_ram, 0xfffd, "romcode", 0x10000);
}

uint8_t zexall_output_ack_r(address_space *space, offs_t)
{
	if (zexall_req != zexall_last_req)
	{
		terminal_write(machine_find_device(space->machine, TERMINAL_TAG), 0, zexall_data);
		std::fputc(zexall_data, stdout);
		std::fflush(stdout);
		zexall_last_req = zexall_req;
		zexall_ack++;
	}
	return zexall_ack;
}

void zexall_output_ack_w(address_space *, offs_t, uint8_t data) { zexall_ack = data; }
uint8_t zexall_output_req_r(address_space *, offs_t) { return zexall_req; }

void zexall_output_req_w(address_space *, offs_t, uint8_t data)
{
	zexall_last_req = zexall_req;
	zexall_req = data;
}

uint8_t zexall_output_data_r(address_space *, offs_t) { return zexall_data; }
void zexall_output_data_w(address_space *, offs_t, uint8_t data) { zexall_data = data; }

const terminal_interface zexall_terminal_intf = { DEVCB_NULL };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(zexall_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xfffc) AM_RAM AM_BASE(&zexall_ram)
	AM_RANGE(0xfffd, 0xfffd) AM_READWRITE(zexall_output_ack_r, zexall_output_ack_w)
	AM_RANGE(0xfffe, 0xfffe) AM_READWRITE(zexall_output_req_r, zexall_output_req_w)
	AM_RANGE(0xffff, 0xffff) AM_READWRITE(zexall_output_data_r, zexall_output_data_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(zexall_io, ADDRESS_SPACE_IO, 8)
	AM_UNMAP_HIGH
	AM_GLOBALMASK(0xff)
	AM_RANGE(0x01, 0x01) AM_NOP
ADDRESS_MAP_END

INPUT_PORTS_START(zexall)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(zexall_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 214772700)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, zexall_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, zexall_io)
	MCONFIG_QUANTUM_TIME(16666666666666LL)
	MCONFIG_MACHINE_RESET(zexall_machine_reset)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, zexall_terminal_intf)
MCONFIG_END

ROM_START(zexall)
	ROM_REGION(0x2289, "romcode", 0)
	ROM_LOAD("zex.bin", 0x0000, 0x2289, "")
ROM_END

extern const game_driver driver_zexall;
const game_driver driver_zexall = { "src/drux/drivers/zexall.cpp", "0", "zexall",
	                                "ZEXALL Z80 instruction set exerciser (modified for DRUX)", "2009", "<unknown>",
	                                zexall_machine_config, INPUT_PORTS_NAME(zexall), zexall_init, ROM_NAME(zexall),
	                                nullptr, GAME_NO_SOUND };
