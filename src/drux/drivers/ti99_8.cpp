// ti99_8.cpp - the TI-99/8 and 99/8E records: a TMS9995 console with the
// 99/4A's video, sound and speech behind a page mapper, the expansion box
// and the cartridge port.
#include "drux/devices/cassette.h"
#include "drux/devices/harddriv.h"
#include "drux/drivers/ti99_4x.h"
#include "drux/machine/ti99_4x.h"
#include "drux/machine/ti99_8.h"
#include "drux/machine/ti99_cards.h"
#include "drux/machine/ti99_peb.h"
#include "emu/cpu/tms9900/tms9900.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/tms9901.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/sn76496.h"
#include "emu/sound/spchrom.h"
#include "emu/sound/tms5220.h"
#include "emu/sound/wave.h"
#include "emu/video.h"
#include "emu/video/tms9928a.h"

#define TI99_8_SOURCE "src/drux/drivers/ti99_8.cpp"

static void ti99_8_init(running_machine *machine)
{
	ti99_console.model = TI99_MODEL_8;
	ti99_console.has_evpc = false;
	ti99_console.xram_base = memory_region_base(machine, "maincpu") + 0x6100;
	ti99_console.console_grom = memory_region_base(machine, "cons_grom");
	if (ti99_console.console_grom != nullptr)
		ti99_grom_phantom_fill(ti99_console.console_grom);
	ti99_8_init_map(machine);
	ti99_cards_set_hooks(&ti99_console.hooks);
}

static const TMS9928A_interface ti99_8_vdp = { 3, 0x4000, 15, 15, ti99_vdp_interrupt };
static const TMS9928A_interface ti99_8e_vdp = { 4, 0x4000, 13, 13, ti99_vdp_interrupt };
static void ti99_8_start(running_machine *machine) { ti99_machine_start(machine, &ti99_8_vdp); }
static void ti99_8e_start(running_machine *machine) { ti99_machine_start(machine, &ti99_8e_vdp); }

// The 99/8's keyboard pins are not wired yet: its interrupts, its clock and
// the CRUS line on P4.
static const tms9901_interface ti99_8_tms9901_interface = {
	0x1006, { nullptr, nullptr, nullptr, nullptr }, { nullptr, nullptr, nullptr, nullptr, ti99_8_crus_w }, nullptr,
	10738635.0 / 4,
};

// clang-format off
static ADDRESS_MAP_START(ti99_8_memmap, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_READWRITE(ti99_8_r, ti99_8_w)
ADDRESS_MAP_END

// Reads by CRU byte, writes by CRU bit.
static ADDRESS_MAP_START(ti99_8_cru, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x007f) AM_DEVREAD("tms9901", tms9901_cru_r)
	AM_RANGE(0x0080, 0x00ff) AM_READ(ti99_cart_cru_r)
	AM_RANGE(0x0100, 0x02ff) AM_READ(ti99_8_peb_cru_r)
	AM_RANGE(0x0000, 0x03ff) AM_DEVWRITE("tms9901", tms9901_cru_w)
	AM_RANGE(0x0400, 0x07ff) AM_WRITE(ti99_cart_cru_w)
	AM_RANGE(0x0800, 0x17ff) AM_WRITE(ti99_8_peb_cru_w)
ADDRESS_MAP_END

INPUT_PORTS_START(ti99_8)
	PORT_INCLUDE(ti99_common)
	PORT_INCLUDE(ti99_usbsm8)
	PORT_INCLUDE(ti99_hsgpl_cartslot)
	PORT_START("HFDCDIP")
	PORT_DIPNAME(0x03, 0x02, "HFDC drive config") PORT_CONDITION("DISKCTRL", 0x07, COND_EQUALS, 0x03)
		PORT_DIPSETTING(0x00, "40 track, 16 ms")
		PORT_DIPSETTING(0x01, "40 track, 8 ms")
		PORT_DIPSETTING(0x02, "80 track, 2 ms")
		PORT_DIPSETTING(0x03, "80 track HD, 2 ms")
	PORT_START("KEY0") PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_START("KEY1") PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_START("KEY2") PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_START("KEY3") PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_START("KEY4") PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_START("KEY5") PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_START("KEY6") PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_START("KEY7") PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_START("KEY8") PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_START("KEY9") PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_START("KEY10") PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_START("KEY11") PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_START("KEY12") PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_START("KEY13") PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_START("KEY14") PORT_BIT(0x1f, 0x1f, UNUSED)
	PORT_START("KEY15") PORT_BIT(0x1f, 0x1f, UNUSED)
INPUT_PORTS_END
// clang-format on

static const tms9995_config ti99_8_cpu_config = { 1, nullptr, 1 };
static const char *const ti99_8_cassette_tag = "cassette";
static const ti99_multicart_config ti99_8_multicart_config = { 1 };

MCONFIG_START(ti99_8_60hz)
	MCONFIG_CPU_ADD("maincpu", tms9995_get_info, 10738635)
	MCONFIG_DEVICE_CONFIG(ti99_8_cpu_config)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ti99_8_memmap)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, ti99_8_cru)
	MCONFIG_CPU_VBLANK_INT("screen", ti99_vblank_interrupt)
	MCONFIG_MACHINE_START(ti99_8_start)
	MCONFIG_INCLUDE(ti99_video_sound)
	MCONFIG_DEVICE_ADD("tms9901", TMS9901, 0)
	MCONFIG_DEVICE_CONFIG(ti99_8_tms9901_interface)
	MCONFIG_SOUND_ADD("sn76496", SOUND_SN76496, 3579545)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.75)
	MCONFIG_SOUND_ADD("tms5220", SOUND_TMS5220, 680000)
	MCONFIG_DEVICE_CONFIG(ti99_speech_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.50)
	MCONFIG_SOUND_ADD("wave", SOUND_WAVE, 0)
	MCONFIG_SOUND_CONFIG(ti99_8_cassette_tag)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "mono", 0.20)
	MCONFIG_CASSETTE_ADD("cassette", default_cassette_config)
	MCONFIG_TI99_MULTICART_ADD(ti99_8_multicart_config)
	MCONFIG_INCLUDE(ti99_box_cards)
MCONFIG_END

MCONFIG_START(ti99_8_50hz)
	MCONFIG_INCLUDE(ti99_8_60hz)
	MCONFIG_MACHINE_START(ti99_8e_start)
	MCONFIG_DEVICE_MODIFY("screen")
	MCONFIG_SCREEN_REFRESH_RATE(50)
	MCONFIG_IDE_HARDDISK_ADD("ide_harddisk")
MCONFIG_END

// Not free; no hash known here.
ROM_START(ti99_8)
	ROM_REGION(0x1c800, "maincpu", 0)
	ROM_LOAD("998rom.bin", 0x0000, 0x8000, "")
	ROM_REGION(0x10000, "cons_grom", 0)
	ROM_LOAD("998grom.bin", 0x0000, 0x6000, "")
	TI99_CARD_ROMS
	TI99_COMMON_REGIONS
ROM_END

extern const game_driver driver_ti99_8;
const game_driver driver_ti99_8 = { TI99_8_SOURCE, "0", "ti99_8", "TI-99/8 Computer (US)", "1983",
	                                "Texas Instruments", ti99_8_60hz, INPUT_PORTS_NAME(ti99_8), ti99_8_init,
	                                ROM_NAME(ti99_8), nullptr, 0 };
extern const game_driver driver_ti99_8e;
const game_driver driver_ti99_8e = { TI99_8_SOURCE, "ti99_8", "ti99_8e", "TI-99/8 Computer (Europe)", "1983",
	                                 "Texas Instruments", ti99_8_50hz, INPUT_PORTS_NAME(ti99_8), ti99_8_init,
	                                 ROM_NAME(ti99_8), nullptr, 0 };
