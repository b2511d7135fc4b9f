// ip22.cpp - the Indy (R5000 and R4600) and the Indigo2 (R4400), modelled
// far enough to run their boot PROMs: the memory controller, the Newport
// graphics, the HPC3 with a WD33C93 (hard disk ID 1, CD-ROM ID 4), an
// 8254, an 8042 with an AT keyboard, a parallel port, the RTC and the
// HAL2's registers. No sound is produced.
//
// Its files:
//   board   src/drux/machine/ip22.cpp (handlers, start-up, NVRAM)
//   MC      src/drux/machine/sgi.*    Newport  src/drux/video/newport.*
//   SCSI    src/drux/machine/wd33c93.*, scsihd.*, scsicd.*
//   tests   tests/drux/drivers/test_ip22.cpp, PROM builder tests/support/sgirom.h
#include "drux/drivers/ip22.h"

#include "drux/devices/chd_cd.h"
#include "drux/devices/harddriv.h"
#include "drux/machine/pc_lpt.h"
#include "drux/machine/pc_mouse.h"
#include "drux/machine/pckeybrd.h"
#include "drux/machine/sgi.h"
#include "drux/video/newport.h"
#include "emu/cpu/mips/mips3com.h"
#include "emu/cpu/mips/mips3drc.h"
#include "emu/cpuexec.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine/pit8253.h"
#include "emu/mconfig.h"
#include "emu/memory.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/cdda.h"
#include "emu/sound/dac.h"
#include "emu/video.h"

namespace {

// clang-format off
ADDRESS_MAP_START(ip22_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x0007ffff) AM_READWRITE_BANK("bank1")
	AM_RANGE(0x08000000, 0x0fffffff) AM_ROM AM_WRITE(ip22_write_ram) AM_SHARE("mainram") AM_BASE_MEMBER(ip22_state, mainram)
	AM_RANGE(0x1f0f0000, 0x1f0f1fff) AM_READWRITE(newport_rex3_r, newport_rex3_w)
	AM_RANGE(0x1fa00000, 0x1fa1ffff) AM_READWRITE(sgi_mc_r, sgi_mc_w)
	AM_RANGE(0x1fb80000, 0x1fb8ffff) AM_READWRITE(hpc3_pbusdma_r, hpc3_pbusdma_w)
	AM_RANGE(0x1fb90000, 0x1fb9ffff) AM_READWRITE(hpc3_hd_enet_r, hpc3_hd_enet_w)
	AM_RANGE(0x1fbb0000, 0x1fbb0003) AM_RAM
	AM_RANGE(0x1fbc0000, 0x1fbc7fff) AM_READWRITE(hpc3_hd0_r, hpc3_hd0_w)
	AM_RANGE(0x1fbc8000, 0x1fbcffff) AM_READWRITE(hpc3_unkpbus0_r, hpc3_unkpbus0_w)
	AM_RANGE(0x1fbd8000, 0x1fbd83ff) AM_READWRITE(hal2_r, hal2_w)
	AM_RANGE(0x1fbd8400, 0x1fbd87ff) AM_RAM
	AM_RANGE(0x1fbd9000, 0x1fbd93ff) AM_READWRITE(hpc3_pbus4_r, hpc3_pbus4_w)
	AM_RANGE(0x1fbd9800, 0x1fbd9bff) AM_READWRITE(hpc3_pbus6_r, hpc3_pbus6_w)
	AM_RANGE(0x1fbdc000, 0x1fbdc7ff) AM_RAM
	AM_RANGE(0x1fbdd000, 0x1fbdd3ff) AM_RAM
	AM_RANGE(0x1fbe0000, 0x1fbe04ff) AM_READWRITE(rtc_r, rtc_w)
	AM_RANGE(0x1fc00000, 0x1fc7ffff) AM_ROM AM_REGION("user1", 0)
	AM_RANGE(0x20000000, 0x27ffffff) AM_ROM AM_WRITE(ip22_write_ram) AM_SHARE("mainram")
ADDRESS_MAP_END
// clang-format on

// clang-format off
INPUT_PORTS_START(ip225015)
	PORT_START("IN0")
	PORT_START("DSW0")
	PORT_START("DSW1")
	PORT_START("DSW2")
	PORT_INCLUDE(pc_keyboard)
	PORT_INCLUDE(pc_mouse)
INPUT_PORTS_END
// clang-format on

const mips3_config ip22_cpu_config = { 32768, 32768, 0 };

// Only counter 0 has an input clock, 1 MHz; counters 1 and 2 are given a clock of 0. No counter
// has a callback connected, so a counter running out signals nothing else on the board, and a
// program has to read the count back to see time pass.
const pit8253_config ip22_pit8254_config = { {
	{ 1000000, DEVCB_NULL, DEVCB_NULL },
	{ 0, DEVCB_NULL, DEVCB_NULL },
	{ 0, DEVCB_NULL, DEVCB_NULL },
} };

// The port's one callback is left null, so the parallel port has no line into the board's
// interrupt registers through this interface.
const pc_lpt_interface ip22_lpt_intf = { DEVCB_NULL };

// The base that the other two machines include and then alter, so a change here reaches all three.
// The tags tie the parts together: "maincpu" is what the variants look up to swap the core and
// clock, and "screen" names both the vertical blank source of ip22_vbl and the raster added
// further down. The blanking time is counted in attoseconds: a second divided by 1000000 is one
// microsecond, times 2500 gives 2.5 ms of a frame of about 16.7 ms. The visible 1280 x 1024 sits
// at the top left of a 1344 x 1088 raster.
MCONFIG_START(ip225015_machine_config)
	MCONFIG_DRIVER_DATA(ip22_state::alloc)
	MCONFIG_CPU_ADD("maincpu", r5000be_get_info, 150000000)
	MCONFIG_DEVICE_CONFIG(ip22_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ip22_map)
	MCONFIG_CPU_VBLANK_INT("screen", ip22_vbl)

	// the second start routine replaces the first
	MCONFIG_MACHINE_START(sgi_mc_timer_init)
	MCONFIG_MACHINE_START(ip22_machine_start)
	MCONFIG_MACHINE_RESET(ip22_machine_reset)
	MCONFIG_NVRAM_HANDLER(ip22_nvram)

	MCONFIG_DEVICE_ADD("pit8254", PIT8254, 0)
	MCONFIG_DEVICE_CONFIG(ip22_pit8254_config)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB15)
	MCONFIG_SCREEN_SIZE(1344, 1088)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 1279, 0, 1023)
	MCONFIG_PALETTE_LENGTH(65536)
	MCONFIG_VIDEO_START(video_start_newport)
	MCONFIG_VIDEO_UPDATE(video_update_newport)

	MCONFIG_PC_LPT_ADD("lpt_0", ip22_lpt_intf)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("dac", SOUND_DAC, 0)
	MCONFIG_SOUND_ROUTE(0, "rspeaker", 0.5)
	MCONFIG_SOUND_ADD("cdda", SOUND_CDDA, 0)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 1.0)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 1.0)

	MCONFIG_CDROM_ADD("cdrom")
	MCONFIG_HARDDISK_ADD("harddisk1")
MCONFIG_END

MCONFIG_START(ip224613_machine_config)
	MCONFIG_INCLUDE(ip225015_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, core_info), static_cast<cpu_get_info_func>(r4600be_get_info))
	MCONFIG_DEVICE_CLOCK(133333333)
MCONFIG_END

MCONFIG_START(ip244415_machine_config)
	MCONFIG_INCLUDE(ip225015_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(cpu_config, core_info), static_cast<cpu_get_info_func>(r4600be_get_info))
	MCONFIG_DEVICE_CLOCK(150000000)
MCONFIG_END

// No hash of these dumps is known here: each file loads with a warning.
ROM_START(ip225015)
	ROM_REGION32_BE(0x80000, "user1", 0)
	ROM_LOAD("ip225015.bin", 0x000000, 0x080000, "")
ROM_END

ROM_START(ip224613)
	ROM_REGION32_BE(0x80000, "user1", 0)
	ROM_LOAD("ip224613.bin", 0x000000, 0x080000, "")
ROM_END

ROM_START(ip244415)
	ROM_REGION32_BE(0x80000, "user1", 0)
	ROM_LOAD("ip244415.bin", 0x000000, 0x080000, "")
ROM_END

} // anonymous namespace

// A const object at namespace scope has internal linkage in C++ unless it was declared extern
// first. These three declarations give the drivers external linkage, so code in other source files
// can refer to them by name; without them each definition would be private to this file.
extern const game_driver driver_ip225015;
extern const game_driver driver_ip224613;
extern const game_driver driver_ip244415;
// The entry joins the machine configuration, the ROM set, the input ports and the init routine
// under one short name. The input ports and init_ip225015 are also used by the two entries below,
// so neither can be changed for this machine alone.
const game_driver driver_ip225015 = { "src/drux/drivers/ip22.cpp", "0", "ip225015", "Indy (R5000, 150MHz)", "1993",
	                                  "Silicon Graphics, Inc", ip225015_machine_config, INPUT_PORTS_NAME(ip225015),
	                                  init_ip225015, ROM_NAME(ip225015), nullptr, GAME_NOT_WORKING };
// Brings its own ROM set and configuration and borrows the rest from ip225015. Its configuration
// includes the base first, because the modify step needs "maincpu" to exist already, then replaces
// just the core's info function and the clock; the caches, the memory map and the frame interrupt
// carry over.
const game_driver driver_ip224613 = { "src/drux/drivers/ip22.cpp", "0", "ip224613", "Indy (R4600, 133MHz)", "1993",
	                                  "Silicon Graphics, Inc", ip224613_machine_config, INPUT_PORTS_NAME(ip225015),
	                                  init_ip225015, ROM_NAME(ip224613), nullptr, GAME_NOT_WORKING };
// The configuration behind this entry selects the same r4600be core function as ip224613 and
// differs from it in the clock alone, 150 MHz against 133.333333 MHz. The PROM is its own, loaded
// into "user1" like the others and seen by the CPU at 1FC00000.
const game_driver driver_ip244415 = { "src/drux/drivers/ip22.cpp", "0", "ip244415", "Indigo2 (R4400, 150MHz)", "1994",
	                                  "Silicon Graphics, Inc", ip244415_machine_config, INPUT_PORTS_NAME(ip225015),
	                                  init_ip225015, ROM_NAME(ip244415), nullptr, GAME_NOT_WORKING };
