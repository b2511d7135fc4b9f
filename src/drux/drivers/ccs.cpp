// ccs.cpp - two Z80 single-board computers of California Computer Systems:
// the 2422, which copies its monitor into RAM at reset and prints through
// port 0x10 to a terminal, and the 2810, which starts its ROM at 0xF000 and
// talks through an INS8250 with no picture.
//
// Its files:
//   tests  tests/drux/drivers/test_prof80.cpp (with the other Z80 boards)
//   bench  bench/bench_prof80.cpp
#include "drux/machine/ins8250.h"
#include "drux/machine/terminal.h"
#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emupal.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"
#include "emu/video/generic.h"

#include <cstring>

namespace {

// Sets up two Z80 machines that share no state and differ mainly in how they get their first
// instruction. The 2422 has RAM over the whole address space, so its reset copies the monitor from
// "user1" to address 0, where the Z80 starts; output then goes from port 0x10 to the terminal. The
// 2810 keeps its ROM at 0xf000 and its reset moves the program counter there. The 2422's address
// map must have filled in the ram pointer before its reset runs.
struct ccs2422_state
{
	// Provides the alloc function that ccs2422_machine_config names as its driver data. The ram
	// pointer is filled in by AM_BASE_MEMBER in ccs2422_mem.
	DRIVER_STATE_ALLOC(ccs2422_state)
	uint8_t *ram;
};

// Reached through port 0x10. The I/O map masks addresses to eight bits, because the Z80 also
// drives the upper half of the address bus during I/O.
void ccs2422_terminal_w(address_space *space, offs_t, uint8_t data)
{
	terminal_write(machine_find_device(space->machine, TERMINAL_TAG), 0, data);
}

void ccs2422_keyboard_put(running_device *, uint32_t, uint8_t) {}

void ccs2422_machine_reset(running_machine *machine)
{
	ccs2422_state *s = static_cast<ccs2422_state *>(machine->driver_data);
	// 0x800 bytes is the length of 2422b.u24; the two smaller ROMs at 0x900 and 0xa00 stay in the
	// region. Copying at every reset restores a monitor that a program has overwritten, and RAM
	// from 0x800 up keeps its contents.
	std::memcpy(s->ram, memory_region_base(machine, "user1"), 0x800);
}

void ccs2810_machine_reset(running_machine *machine)
{
	// A Z80 reset starts at 0, which is plain RAM on this board, so execution is sent to the start
	// of the ROM.
	cpu_write_register(machine_find_device(machine, "maincpu"), CPUINFO_REGISTER + Z80_PC, 0xf000);
}

// The configuration declares a screen, so it is given start and update callbacks that draw
// nothing.
void ccs2810_video_start(running_machine *) {}
uint32_t ccs2810_video_update(running_device *, bitmap_t *, const rectangle *) { return 0; }

const terminal_interface ccs2422_terminal_intf = { DEVCB_HANDLER(ccs2422_keyboard_put) };
// The UART's input clock in Hz. Its 16-times sampling makes divisor 12 give 1843200 / 16 / 12 =
// 9600 baud.
const ins8250_interface ccs2810_ins8250_intf = { 1843200, nullptr, nullptr, nullptr, nullptr };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(ccs2422_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM AM_BASE_MEMBER(ccs2422_state, ram)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ccs2422_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x10, 0x10) AM_WRITE(ccs2422_terminal_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ccs2810_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0xefff) AM_RAM
	AM_RANGE(0xf000, 0xf7ff) AM_ROM
ADDRESS_MAP_END

static ADDRESS_MAP_START(ccs2810_io, ADDRESS_SPACE_IO, 8)
	AM_GLOBALMASK(0xff)
	AM_UNMAP_HIGH
	AM_RANGE(0x20, 0x27) AM_DEVREADWRITE("ins8250", ins8250_r, ins8250_w)
ADDRESS_MAP_END

INPUT_PORTS_START(ccs2422)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(ccs2422_machine_config)
	MCONFIG_DRIVER_DATA(ccs2422_state::alloc)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ccs2422_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ccs2422_io)
	MCONFIG_MACHINE_RESET(ccs2422_machine_reset)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, ccs2422_terminal_intf)
MCONFIG_END

MCONFIG_START(ccs2810_machine_config)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ccs2810_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ccs2810_io)
	MCONFIG_MACHINE_RESET(ccs2810_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_START(ccs2810_video_start)
	MCONFIG_VIDEO_UPDATE(ccs2810_video_update)

	MCONFIG_INS8250_ADD("ins8250", ccs2810_ins8250_intf)
MCONFIG_END

ROM_START(ccs2422)
	ROM_REGION(0x10000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD("2422b.u24", 0x0000, 0x0800, CRC(6cf22e31))
	ROM_LOAD("2422.u23", 0x0900, 0x0100, CRC(b279cada))
	ROM_LOAD("2422.u22", 0x0a00, 0x0100, CRC(e41858bb))
ROM_END

ROM_START(ccs2810)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("ccs2810_u8.bin", 0xf000, 0x0800, CRC(0c3054ea))
ROM_END

extern const game_driver driver_ccs2422;
// A const object at namespace scope has internal linkage by default in C++; the extern declaration
// before it makes the record visible to other source files.
const game_driver driver_ccs2422 = { "src/drux/drivers/ccs.cpp", "0", "ccs2422", "CCS Model 2422B", "19??",
	                                 "California Computer Systems", ccs2422_machine_config, INPUT_PORTS_NAME(ccs2422),
	                                 nullptr, ROM_NAME(ccs2422), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
extern const game_driver driver_ccs2810;
// The null after the configuration stands where the 2422 has its input ports, since this machine
// defines none.
const game_driver driver_ccs2810 = { "src/drux/drivers/ccs.cpp", "0", "ccs2810", "CCS Model 2810", "1980",
	                                 "California Computer Systems", ccs2810_machine_config, nullptr, nullptr,
	                                 ROM_NAME(ccs2810), nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
