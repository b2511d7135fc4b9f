// isbc.cpp - the Intel RPC 86 and iSBC 86/12A, 286 and 286-10 boards: an
// 8086 or 80286 with RAM and its monitor in interleaved ROMs at the top of
// memory, and the generic terminal. Only the iSBC 86/12A reaches the
// terminal: its data port at 0xD8 (a typed character once, then 0; a write
// shows the low byte) and its status port at 0xDA (1 ready, 3 when a
// character waits).
//
// Its files:
//   tests  tests/drux/drivers/test_intelboards.cpp
#include "drux/machine/terminal.h"
#include "emu/cpu/i86/i86.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

// One-character latch between the terminal's keyboard callback and the two read ports. Zero means
// empty, so a typed NUL can't be told from no key at all. It is one variable for the program, not
// part of any machine's state, which is why each board's reset has to clear it.
uint8_t isbc_key_data;

// Reaches the terminal device through isbc_terminal_intf. There is no queue: a second key typed
// before the guest reads the first replaces it.
void isbc_terminal_key(running_device *, uint32_t, uint8_t data) { isbc_key_data = data; }

// Drops a key left over from before the reset; otherwise the monitor would find status 3 on its
// first poll. The RPC 86 and iSBC 286 configurations name it, and the other two boards get it by
// including those.
void machine_reset_isbc(running_machine *) { isbc_key_data = 0; }

// Bit 0 is set in both answers, so output can go ahead at any time; bit 1 follows the latch.
// Polling changes nothing, so a guest may loop here until it sees 3 and then read the data port.
uint16_t isbc_terminal_status_r(address_space *, offs_t, uint16_t) { return isbc_key_data != 0 ? 3 : 1; }

// Reading consumes the key. After 'A' is typed the status reads 3, this returns 0x41, and from
// then on the status is 1 and the data 0 until the next key. The access mask is ignored, so any
// read that reaches the handler empties the latch.
uint16_t isbc_terminal_r(address_space *, offs_t, uint16_t)
{
	// The copy has to come before the clear, or the guest would get 0 each time.
	const uint8_t data = isbc_key_data;
	isbc_key_data = 0;
	return data;
}

// The bus is 16 bits wide but the terminal takes bytes: a write of 0x1241 sends 0x41.
void isbc_terminal_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	// The device is looked up by tag on each write, so there is no pointer to set up at start. The
	// tag must be the one given to MCONFIG_GENERIC_TERMINAL_ADD.
	terminal_write(machine_find_device(space->machine, TERMINAL_TAG), 0, uint8_t(data));
}

// Handed to the terminal in both base configurations, so keys fill the latch on all four boards,
// even the three whose I/O map has no port to read it.
const terminal_interface isbc_terminal_intf = { DEVCB_HANDLER(isbc_terminal_key) };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(rpc86_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000, 0x0ffff) AM_RAM
	AM_RANGE(0xfc000, 0xfffff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(isbc86_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000, 0xfbfff) AM_RAM
	AM_RANGE(0xfc000, 0xfffff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(isbc286_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000, 0xdffff) AM_RAM
	AM_RANGE(0xe0000, 0xfffff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(isbc2861_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000, 0xeffff) AM_RAM
	AM_RANGE(0xf0000, 0xfffff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END

static ADDRESS_MAP_START(isbc_io, ADDRESS_SPACE_IO, 16)
	AM_UNMAP_HIGH
ADDRESS_MAP_END

static ADDRESS_MAP_START(isbc86_io, ADDRESS_SPACE_IO, 16)
	AM_UNMAP_HIGH
	AM_RANGE(0x00d8, 0x00d9) AM_READWRITE(isbc_terminal_r, isbc_terminal_w)
	AM_RANGE(0x00da, 0x00db) AM_READ(isbc_terminal_status_r)
ADDRESS_MAP_END

INPUT_PORTS_START(isbc)
	PORT_INCLUDE(generic_terminal)
INPUT_PORTS_END
// clang-format on

MCONFIG_START(rpc86_machine_config)
	MCONFIG_CPU_ADD("maincpu", i8086_get_info, 9830400)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, rpc86_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, isbc_io)
	MCONFIG_MACHINE_RESET(machine_reset_isbc)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, isbc_terminal_intf)
MCONFIG_END

MCONFIG_START(isbc86_machine_config)
	MCONFIG_INCLUDE(rpc86_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, isbc86_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, isbc86_io)
MCONFIG_END

MCONFIG_START(isbc286_machine_config)
	MCONFIG_CPU_ADD("maincpu", i80286_get_info, 9830400)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, isbc286_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, isbc_io)
	MCONFIG_MACHINE_RESET(machine_reset_isbc)
	MCONFIG_GENERIC_TERMINAL_ADD(TERMINAL_TAG, isbc_terminal_intf)
MCONFIG_END

MCONFIG_START(isbc2861_machine_config)
	MCONFIG_INCLUDE(isbc286_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, isbc2861_mem)
MCONFIG_END

ROM_START(rpc86)
	ROM_REGION(0x4000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("145068-001.bin", 0x0001, 0x1000, CRC(0fa9db83))
	ROM_LOAD16_BYTE("145069-001.bin", 0x2001, 0x1000, CRC(1692a076))
	ROM_LOAD16_BYTE("145070-001.bin", 0x0000, 0x1000, CRC(8c8303ef))
	ROM_LOAD16_BYTE("145071-001.bin", 0x2000, 0x1000, CRC(a49681d8))
ROM_END

ROM_START(isbc86)
	ROM_REGION(0x4000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("8612_2u.bin", 0x0001, 0x1000, CRC(84fa14cf))
	ROM_LOAD16_BYTE("8612_2l.bin", 0x0000, 0x1000, CRC(922bda5f))
	ROM_LOAD16_BYTE("8612_3u.bin", 0x2001, 0x1000, CRC(68d47c3e))
	ROM_LOAD16_BYTE("8612_3l.bin", 0x2000, 0x1000, CRC(17f27ad2))
ROM_END

ROM_START(isbc286)
	ROM_REGION(0x20000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("u79.bin", 0x0001, 0x10000, CRC(144182ea))
	ROM_LOAD16_BYTE("u36.bin", 0x0000, 0x10000, CRC(22db075f))
	ROM_REGION(0x4000, "isbc215", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("174581.001.bin", 0x0000, 0x2000, CRC(ccdbc7ab))
	ROM_LOAD16_BYTE("174581.002.bin", 0x0001, 0x2000, CRC(6190fa67))
ROM_END

ROM_START(isbc2861)
	ROM_REGION(0x10000, "user1", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("174894-001.bin", 0x0000, 0x4000, CRC(79e4f7af))
	ROM_LOAD16_BYTE("174894-002.bin", 0x0001, 0x4000, CRC(66747d21))
	ROM_LOAD16_BYTE("174894-003.bin", 0x8000, 0x4000, CRC(c98c7f17))
	ROM_LOAD16_BYTE("174894-004.bin", 0x8001, 0x4000, CRC(61bc1dc9))
ROM_END

#define ISBC_DRIVER(name, description, config)                                                                   \
	extern const game_driver driver_##name;                                                                      \
	const game_driver driver_##name = { "src/drux/drivers/isbc.cpp", "0", #name, description, "19??", "Intel", \
		                                config, INPUT_PORTS_NAME(isbc), nullptr, ROM_NAME(name), nullptr,       \
		                                GAME_NOT_WORKING | GAME_NO_SOUND };

ISBC_DRIVER(rpc86, "RPC 86", rpc86_machine_config)
ISBC_DRIVER(isbc86, "iSBC 86/12A", isbc86_machine_config)
ISBC_DRIVER(isbc286, "iSBC 286", isbc286_machine_config)
ISBC_DRIVER(isbc2861, "iSBC 286-10", isbc2861_machine_config)
