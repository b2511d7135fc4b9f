// pv9234.cpp - the Scientific Atlanta PowerVu D9234 receiver, begun: an
// ARM7 with its ROM and RAM and a debug port that prints each byte written
// to it on standard output; the screen stays black.
//
//   00000-7FFFF ROM (3E000-3EFFF RAM over it), 80CC-80CF debug port,
//   80000-87FFF RAM mirrored to FFFFF and at E0000000 (mirrored to EFFFFFFF),
//   FFFFFF00-FFFFFFFF RAM
//
// Its files:
//   tests  tests/drux/drivers/test_skeletons.cpp
#include "drux/video/blankscreen.h"
#include "emu/cpu/arm7/arm7.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "emu/romload.h"

#include <cstdio>
#include <cstring>

namespace {

uint32_t *pv9234_work_ram;

void pv9234_debug_w(address_space *, offs_t, uint32_t data, uint32_t)
{
	const uint8_t ch = uint8_t(data);
	std::printf("%02x %c\n", ch, ch);
	std::fflush(stdout);
}

void pv9234_machine_reset(running_machine *)
{
	std::memset(pv9234_work_ram, 0, 0x1000);
}

} // anonymous namespace

// clang-format off
static ADDRESS_MAP_START(pv9234_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x000080cc, 0x000080cf) AM_WRITE(pv9234_debug_w)
	AM_RANGE(0x0003e000, 0x0003efff) AM_RAM AM_BASE(&pv9234_work_ram)
	AM_RANGE(0x00000000, 0x0007ffff) AM_ROM
	AM_RANGE(0x00080000, 0x00087fff) AM_MIRROR(0x78000) AM_RAM AM_SHARE("share1")
	AM_RANGE(0xe0000000, 0xe0007fff) AM_MIRROR(0x0fff8000) AM_RAM AM_SHARE("share1")
	AM_RANGE(0xffffff00, 0xffffffff) AM_RAM
ADDRESS_MAP_END
// clang-format on

MCONFIG_START(pv9234_machine_config)
	MCONFIG_CPU_ADD("maincpu", arm7_get_info, 4915000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pv9234_mem)
	MCONFIG_MACHINE_RESET(pv9234_machine_reset)
	MCONFIG_INCLUDE(blank_screen_640x480)
MCONFIG_END

ROM_START(pv9234)
	ROM_REGION16_LE(0x80000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD16_BYTE("u19.bin", 0x00000, 0x20000, "")
	ROM_LOAD16_BYTE("u18.bin", 0x00001, 0x20000, "")
	ROM_LOAD16_BYTE("u17.bin", 0x40000, 0x20000, "")
	ROM_LOAD16_BYTE("u16.bin", 0x40001, 0x20000, "")
ROM_END

extern const game_driver driver_pv9234;
const game_driver driver_pv9234 = { "src/drux/drivers/pv9234.cpp", "0", "pv9234", "PowerVu D9234", "1997",
	                                "Scientific Atlanta", pv9234_machine_config, nullptr, nullptr, ROM_NAME(pv9234),
	                                nullptr, GAME_NOT_WORKING | GAME_NO_SOUND };
