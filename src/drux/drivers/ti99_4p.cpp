// ti99_4p.cpp - the SGCPU ("99/4P") record: a TMS9900 card for the
// expansion box. Its own map, internal cards and the EVPC picture are not
// here yet: the map holds the first 8 KiB of its ROM and nothing else.
#include "drux/drivers/ti99_4x.h"
#include "drux/machine/ti99_4x.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/tms9901.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/dac.h"
#include "emu/sound/sn76496.h"
#include "emu/sound/spchrom.h"
#include "emu/sound/tms5220.h"
#include "emu/video.h"
#include "emu/video/tms9928a.h"

static void ti99_4p_init(running_machine *machine)
{
	ti99_console.model = TI99_MODEL_SGCPU;
	ti99_console.has_evpc = true;
	ti99_console.xram_base = memory_region_base(machine, "maincpu") + 0x10700;
	ti99_console.console_grom = nullptr;
}

static void ti99_4p_start(running_machine *machine) { ti99_machine_start(machine, nullptr); }

// clang-format off
static ADDRESS_MAP_START(ti99_4p_memmap, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0x1fff) AM_ROM
	AM_RANGE(0x2000, 0xffff) AM_READWRITE(ti99_nop_8_r, ti99_nop_8_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(ti99_4p_cru, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x007f) AM_DEVREAD("tms9901", tms9901_cru_r)
	AM_RANGE(0x0000, 0x03ff) AM_MIRROR(0x7000) AM_DEVWRITE("tms9901", tms9901_cru_w)   // external instructions too
ADDRESS_MAP_END

INPUT_PORTS_START(ti99_4p)
	PORT_INCLUDE(ti99_common)
	PORT_INCLUDE(ti99_hfdcdip)
	PORT_INCLUDE(ti99_usbsm8)
	PORT_START("KEY0") PORT_BIT(0xffff, 0xffff, UNUSED)
	PORT_START("KEY1") PORT_BIT(0xffff, 0xffff, UNUSED)
	PORT_START("KEY2") PORT_BIT(0xffff, 0xffff, UNUSED)
	PORT_START("KEY3") PORT_BIT(0xffff, 0xffff, UNUSED)
	PORT_START("ALPHA") PORT_BIT(0x10, 0x10, UNUSED)
INPUT_PORTS_END
// clang-format on

static const tms9900_config ti99_4p_cpu_config = { nullptr };

MCONFIG_START(ti99_4p_60hz)
	MCONFIG_CPU_ADD("maincpu", tms9900_get_info, 3000000)
	MCONFIG_DEVICE_CONFIG(ti99_4p_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ti99_4p_memmap)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ti99_4p_cru)
	MCONFIG_MACHINE_START(ti99_4p_start)
	MCONFIG_MACHINE_RESET(ti99_machine_reset)

	MCONFIG_INCLUDE(tms9928a_config)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(60)

	MCONFIG_DEVICE_ADD("tms9901", TMS9901, 0)
	MCONFIG_DEVICE_CONFIG(ti99_4x_tms9901_interface)

	MCONFIG_SPEAKER_STANDARD_MONO("mono")
	MCONFIG_SOUND_ADD("sn76496", SOUND_SN76496, 3579545)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.75)
	MCONFIG_SOUND_ADD("tmc0285", SOUND_TMC0285, 680000)
	MCONFIG_DEVICE_CONFIG(ti99_speech_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.20)
MCONFIG_END

// Not free; no hash known here.
ROM_START(ti99_4p)
	ROM_REGION16_BE(0x110700, "maincpu", 0)
	ROM_LOAD16_BYTE("sgcpu_hb.bin", 0x0000, 0x8000, "")
	ROM_LOAD16_BYTE("sgcpu_lb.bin", 0x0001, 0x8000, "")
	TI99_CARD_ROMS
	ROM_LOAD_OPTIONAL("evpcdsr.bin", 0x1b800, 0x10000, "")
	TI99_COMMON_REGIONS
ROM_END

extern const game_driver driver_ti99_4p;
const game_driver driver_ti99_4p = { "src/drux/drivers/ti99_4p.cpp", "0", "ti99_4p", "SGCPU (a.k.a. 99/4P)", "1996",
	                                 "System 99 Users Group", ti99_4p_60hz, INPUT_PORTS_NAME(ti99_4p), ti99_4p_init,
	                                 ROM_NAME(ti99_4p), nullptr, GAME_NOT_WORKING };
