// amico2k.cpp - the A.S.EL. Amico 2000, begun: a 6502 with RAM and its two
// monitor PROMs; its 8255 is present and answers nothing (reads 0xFF,
// writes lost).
//
//   0000-03FF RAM, FB00-FCFF ROM, FD00-FD03 8255, FE00-FFFF ROM
//
// Its files:
//   tests  tests/drux/drivers/test_trainers.cpp
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine/i8255a.h"
#include "emu/memory.h"
#include "emu/romload.h"

namespace {

uint8_t amico2k_i8255a_r(address_space *, offs_t) { return 0xff; }
void amico2k_i8255a_w(address_space *, offs_t, uint8_t) {}

const i8255a_interface amico2k_ppi = { DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(amico2k_mem, ADDRESS_SPACE_PROGRAM, 8)
	AM_UNMAP_HIGH
	AM_RANGE(0x0000, 0x03ff) AM_RAM
	AM_RANGE(0xfb00, 0xfcff) AM_ROM
	AM_RANGE(0xfd00, 0xfd03) AM_READWRITE(amico2k_i8255a_r, amico2k_i8255a_w)
	AM_RANGE(0xfe00, 0xffff) AM_ROM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(amico2k_machine_config)
	MCONFIG_CPU_ADD("maincpu", m6502_get_info, 1000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, amico2k_mem)
	MCONFIG_DEVICE_ADD("i8255a", I8255A, 0)
	MCONFIG_DEVICE_CONFIG(amico2k_ppi)
MCONFIG_END

ROM_START(amico2k)
	ROM_REGION(0x10000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("prom.ic10", 0xfb00, 0x0200, NO_DUMP)
	ROM_LOAD("prom.ic9", 0xfe00, 0x0200, "")
	ROM_REGION(0x0200, "proms", ROMREGION_ERASEFF)
	ROM_LOAD("prom.ic6", 0x0000, 0x0100, "")
	ROM_LOAD("prom.ic7", 0x0100, 0x0100, "")
ROM_END

extern const game_driver driver_amico2k;
const game_driver driver_amico2k = { "src/drux/drivers/amico2k.cpp", "0", "amico2k", "Amico 2000", "1978", "A.S.EL.",
	                                 amico2k_machine_config, nullptr, nullptr, ROM_NAME(amico2k), nullptr,
	                                 GAME_NOT_WORKING | GAME_NO_SOUND };
