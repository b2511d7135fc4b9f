// pcfx.cpp - the PC-FX in skeleton form: its BIOS on a V810 at 21.48 MHz
// with 2 MB of RAM; the peripheral ranges are declared and do nothing.
#include "emu/cpu/v810/v810.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/video.h"

namespace {

// Prepares a minimal V810 machine for its BIOS. At reset the handler points bank1 at the "user1"
// region, and the program map shows that bank at FFF00000-FFFFFFFF. The V810 begins execution at
// FFFFFFF0, so its first fetch reads offset FFFF0 of the BIOS image. Accesses to the ranges marked
// AM_NOP are accepted without reaching a device.
void pcfx_machine_reset(running_machine *machine)
{
	// The region and the window are both 100000 bytes long, so FFFFFFFF reads the last byte,
	// offset FFFFF. A smaller region would let reads run past its end. The bank is mapped for
	// reading only.
	memory_set_bankptr(machine, "bank1", memory_region_base(machine, "user1"));
}

} // namespace

/* ----- address maps ----- */

// clang-format off
static ADDRESS_MAP_START(pcfx_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x001fffff) AM_RAM
	AM_RANGE(0x80700000, 0x807fffff) AM_NOP
	AM_RANGE(0xe0000000, 0xe7ffffff) AM_NOP
	AM_RANGE(0xe8000000, 0xe9ffffff) AM_NOP
	AM_RANGE(0xf8000000, 0xf8000007) AM_NOP
	AM_RANGE(0xfff00000, 0xffffffff) AM_READ_BANK("bank1")
ADDRESS_MAP_END

static ADDRESS_MAP_START(pcfx_io, ADDRESS_SPACE_IO, 32)
	AM_RANGE(0x00000000, 0x000000ff) AM_NOP
	AM_RANGE(0x00000100, 0x000001ff) AM_NOP
	AM_RANGE(0x00000200, 0x000002ff) AM_NOP
	AM_RANGE(0x00000300, 0x000003ff) AM_NOP
	AM_RANGE(0x00000400, 0x000004ff) AM_NOP
	AM_RANGE(0x00000500, 0x000005ff) AM_NOP
	AM_RANGE(0x00000600, 0x000006ff) AM_NOP
	AM_RANGE(0x00000c80, 0x00000c83) AM_NOP
	AM_RANGE(0x00000e00, 0x00000eff) AM_NOP
	AM_RANGE(0x00000f00, 0x00000fff) AM_NOP
	AM_RANGE(0x80500000, 0x805000ff) AM_NOP
ADDRESS_MAP_END
// clang-format on

/* ----- machine configuration ----- */

MCONFIG_START(pcfx_machine_config)
	MCONFIG_CPU_ADD("maincpu", v810_get_info, 21477270)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pcfx_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pcfx_io)
	MCONFIG_MACHINE_RESET(pcfx_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB32)
	MCONFIG_SCREEN_SIZE(684, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(70, 613, 14, 255)
	MCONFIG_SCREEN_REFRESH_PERIOD(16688154499962768LL)
	MCONFIG_SCREEN_VBLANK_TIME(1273904923661280LL)
MCONFIG_END

/* ----- ROM set ----- */

ROM_START(pcfx)
	ROM_REGION(0x100000, "user1", 0)
	ROM_LOAD("pcfxbios.bin", 0x000000, 0x100000, CRC(76ffb97a))
ROM_END

/* ----- system record ----- */

extern const game_driver driver_pcfx;
// The two null pointers after the configuration stand for the input ports and the driver init, so
// the reset handler does all the setup this driver has.
const game_driver driver_pcfx = { "src/drux/drivers/pcfx.cpp", "0", "pcfx", "PC-FX", "1994", "Nippon Electronic Company",
	                              pcfx_machine_config, nullptr, nullptr, ROM_NAME(pcfx), nullptr,
	                              GAME_NOT_WORKING | GAME_NO_SOUND };
