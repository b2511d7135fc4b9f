// pce.cpp - the PC Engine, the TurboGrafx 16 and the SuperGrafx: a HuC6280
// at 7.16 MHz with its PSG, one HuC6270 (two and a HuC6202 on the
// SuperGrafx), the HuC6260 colour encoder, a HuCard and the CD-ROM
// interface.
//
//   000000-0FFFFF HuCard (banks 1-4; cartridge RAM on some boards)
//   100000-10FFFF CD RAM          1EE000-1EE7FF backup RAM
//   1F0000-1F1FFF RAM (mirrored to 1F7FFF; 32 KB unmirrored on the SuperGrafx)
//   1FE000 VDC   1FE400 VCE   1FE800 PSG   1FEC00 timer
//   1FF000 joypad   1FF400 interrupt control   1FF800 CD-ROM interface
#include "drux/devices/cartslot.h"
#include "drux/devices/chd_cd.h"
#include "drux/machine/pce.h"
#include "drux/softlist.h"
#include "emu/cpu/h6280/h6280.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/c6280.h"
#include "emu/sound/cdda.h"
#include "emu/sound/msm5205.h"
#include "emu/video.h"
#include "emu/video/huc6202.h"
#include "emu/video/huc6260.h"
#include "emu/video/huc6270.h"

// Defines three consoles on one base configuration. CPU accesses pass through the address maps to
// the video, sound, timer, joypad, interrupt and CD-ROM handlers, while a line tick runs 262 times
// a frame. The tg16 configuration includes the base and changes the cartridge interface and
// software list; the sgx one replaces both address maps, the line tick and the software list. The
// includes must come first, because the modify entries act on devices the base has added.
// MAIN_CLOCK / 3 gives the CPU 7,159,090 Hz and / 6 the sound chip 3,579,545 Hz; the frame period
// constants are literals and do not follow it.
#define MAIN_CLOCK 21477270

namespace {

// This string must match the tag that pce_machine_config gives the CPU, so a rename there has to
// be repeated here.
const c6280_interface pce_c6280_interface = { "maincpu" };
// The select value divides the 1,536,000 Hz clock by 48, so the chip takes 4-bit samples at 32,000
// Hz and pce_adpcm_vclk is its clock callback. Both speaker routes for this chip start at gain
// 0.00, which keeps it silent until its gain is raised at run time.
const msm5205_interface pce_msm5205_interface = { pce_adpcm_vclk, MSM5205_S48_4B };

} // namespace

/* ----- address maps ----- */

// clang-format off
#define PCE_COMMON_MAP \
	AM_RANGE(0x000000, 0x07ffff) AM_READ_BANK("bank1") \
	AM_RANGE(0x080000, 0x087fff) AM_READ_BANK("bank2") \
	AM_RANGE(0x088000, 0x0cffff) AM_READ_BANK("bank3") \
	AM_RANGE(0x0d0000, 0x0fffff) AM_READ_BANK("bank4") \
	AM_RANGE(0x100000, 0x10ffff) AM_RAM \
	AM_RANGE(0x110000, 0x1edfff) AM_NOP \
	AM_RANGE(0x1ee000, 0x1ee7ff) AM_READ_BANK("bank10") AM_WRITE(pce_cd_bram_w) \
	AM_RANGE(0x1ee800, 0x1effff) AM_NOP

// Holds the 1 KB windows that both program maps share. The window at 1FE000 is left out because
// the maps decode it differently: pce_mem hands all of it to one VDC, while sgx_mem splits it into
// 8-byte slots repeated every 32 bytes. There, 1FE3F0 loses the mirror bits 03E0 and becomes
// 1FE010, the second VDC. An entry added here appears on all three consoles.
#define PCE_IO_MAP \
	AM_RANGE(0x1fe400, 0x1fe7ff) AM_READWRITE(vce_r, vce_w) \
	AM_RANGE(0x1fe800, 0x1febff) AM_DEVREADWRITE("c6280", c6280_r, c6280_w) \
	AM_RANGE(0x1fec00, 0x1fefff) AM_READWRITE(h6280_timer_r, h6280_timer_w) \
	AM_RANGE(0x1ff000, 0x1ff3ff) AM_READWRITE(pce_joystick_r, pce_joystick_w) \
	AM_RANGE(0x1ff400, 0x1ff7ff) AM_READWRITE(h6280_irq_status_r, h6280_irq_status_w) \
	AM_RANGE(0x1ff800, 0x1ffbff) AM_READWRITE(pce_cd_intf_r, pce_cd_intf_w)

// The mirror value 6000 makes the decoder ignore two address bits, so the 8 KB of RAM shows up
// four times: 1F2010, 1F4010 and 1F6010 all reach the byte at 1F0010. sgx_mem must not use this
// mirror, since its RAM fills the whole 32 KB range.
static ADDRESS_MAP_START(pce_mem, ADDRESS_SPACE_PROGRAM, 8)
	PCE_COMMON_MAP
	AM_RANGE(0x1f0000, 0x1f1fff) AM_RAM AM_MIRROR(0x6000)
	AM_RANGE(0x1fe000, 0x1fe3ff) AM_READWRITE(vdc_0_r, vdc_0_w)
	PCE_IO_MAP
ADDRESS_MAP_END

static ADDRESS_MAP_START(sgx_mem, ADDRESS_SPACE_PROGRAM, 8)
	PCE_COMMON_MAP
	AM_RANGE(0x1f0000, 0x1f7fff) AM_RAM
	AM_RANGE(0x1fe000, 0x1fe007) AM_READWRITE(vdc_0_r, vdc_0_w) AM_MIRROR(0x03e0)
	AM_RANGE(0x1fe008, 0x1fe00f) AM_READWRITE(vpc_r, vpc_w) AM_MIRROR(0x03e0)
	AM_RANGE(0x1fe010, 0x1fe017) AM_READWRITE(vdc_1_r, vdc_1_w) AM_MIRROR(0x03e0)
	PCE_IO_MAP
ADDRESS_MAP_END

static ADDRESS_MAP_START(pce_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0x03) AM_READWRITE(vdc_0_r, vdc_0_w)
ADDRESS_MAP_END

static ADDRESS_MAP_START(sgx_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0x03) AM_READWRITE(sgx_vdc_r, sgx_vdc_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

// clang-format off
INPUT_PORTS_START(pce)
	PORT_START("JOY")
	PORT_BIT(0x01, 0x01, BUTTON1) PORT_NAME("P1 Button I") PORT_PLAYER(1)
	PORT_BIT(0x02, 0x02, BUTTON2) PORT_NAME("P1 Button II") PORT_PLAYER(1)
	PORT_BIT(0x04, 0x04, SELECT) PORT_PLAYER(1)
	PORT_BIT(0x08, 0x08, START1) PORT_NAME("P1 Run")
	PORT_BIT(0x10, 0x10, JOYSTICK_UP) PORT_PLAYER(1) PORT_8WAY
	PORT_BIT(0x20, 0x20, JOYSTICK_RIGHT) PORT_PLAYER(1) PORT_8WAY
	PORT_BIT(0x40, 0x40, JOYSTICK_DOWN) PORT_PLAYER(1) PORT_8WAY
	PORT_BIT(0x80, 0x80, JOYSTICK_LEFT) PORT_PLAYER(1) PORT_8WAY
INPUT_PORTS_END
// clang-format on

/* ----- machine configurations ----- */

// 684 x 262 pixels at 10,738,635 Hz: 59.92 Hz, 20 lines of VBLANK.
#define PCE_FRAME_PERIOD 16688154499962768LL
#define PCE_VBLANK_TIME  1273904923661280LL

MCONFIG_START(pce_machine_config)
	MCONFIG_CPU_ADD("maincpu", h6280_get_info, MAIN_CLOCK / 3)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pce_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, pce_io)
	MCONFIG_CPU_FRAME_INT(pce_line_tick, 262)
	MCONFIG_QUANTUM_TIME(1000000000000000LL / 60)

	MCONFIG_MACHINE_START(pce_machine_start)
	MCONFIG_NVRAM_HANDLER(pce_bram_nvram)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(684, 262)
	MCONFIG_SCREEN_VISIBLE_AREA(70, 613, 14, 255)
	MCONFIG_SCREEN_REFRESH_PERIOD(PCE_FRAME_PERIOD)
	MCONFIG_SCREEN_VBLANK_TIME(PCE_VBLANK_TIME)
	MCONFIG_PALETTE_LENGTH(1024)
	MCONFIG_PALETTE_INIT(vce_palette_init)
	MCONFIG_VIDEO_START(pce_vh_start)
	MCONFIG_VIDEO_UPDATE(pce_video_update)

	MCONFIG_SPEAKER_STANDARD_STEREO("lspeaker", "rspeaker")
	MCONFIG_SOUND_ADD("c6280", SOUND_C6280, MAIN_CLOCK / 6)
	MCONFIG_SOUND_CONFIG(pce_c6280_interface)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 1.00)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 1.00)
	MCONFIG_SOUND_ADD("msm5205", SOUND_MSM5205, 1536000)
	MCONFIG_SOUND_CONFIG(pce_msm5205_interface)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "lspeaker", 0.00)
	MCONFIG_SOUND_ROUTE(ALL_OUTPUTS, "rspeaker", 0.00)
	MCONFIG_SOUND_ADD("cdda", SOUND_CDDA, 0)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 1.00)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 1.00)

	MCONFIG_CDROM_ADD("cdrom")

	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_EXTENSION_LIST("pce,bin")
	MCONFIG_CARTSLOT_MANDATORY
	MCONFIG_CARTSLOT_INTERFACE("pce_cart")
	MCONFIG_CARTSLOT_LOAD(pce_cart_load)
	MCONFIG_CARTSLOT_PARTIALHASH(pce_partial_hash)
	MCONFIG_SOFTWARE_LIST_ADD(0, "pce")
MCONFIG_END

MCONFIG_START(tg16_machine_config)
	MCONFIG_INCLUDE(pce_machine_config)
	MCONFIG_CARTSLOT_MODIFY("cart")
	MCONFIG_CARTSLOT_INTERFACE("tg16_cart")
	MCONFIG_SOFTWARE_LIST_MODIFY()
	MCONFIG_SOFTWARE_LIST_CONFIG(0, "tg16")
MCONFIG_END

MCONFIG_START(sgx_machine_config)
	MCONFIG_INCLUDE(pce_machine_config)
	MCONFIG_DEVICE_MODIFY("maincpu")
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sgx_mem)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, sgx_io)
	MCONFIG_CPU_FRAME_INT(sgx_line_tick, 262)
	MCONFIG_SOFTWARE_LIST_MODIFY()
	MCONFIG_SOFTWARE_LIST_CONFIG(0, "sgx")
MCONFIG_END

/* ----- ROM sets ----- */

ROM_START(pce)
	ROM_REGION(0x280000, "user1", ROMREGION_ERASEFF)
ROM_END

#define rom_tg16 rom_pce
#define rom_sgx rom_pce

/* ----- system records ----- */

#define PCE_DRIVER(name, parent, config, init, description, year)                                             \
	extern const game_driver driver_##name;                                                                     \
	const game_driver driver_##name = { "src/drux/drivers/pce.cpp", parent, #name, description, year,          \
		                                "Nippon Electronic Company", config, INPUT_PORTS_NAME(pce), init,       \
		                                ROM_NAME(name), nullptr, GAME_IMPERFECT_SOUND }

PCE_DRIVER(pce, "0", pce_machine_config, pce_init, "PC Engine", "1987");
// ROM_NAME(tg16) turns into rom_pce through the define above, so this record needs no ROM set of
// its own. It is the one record that runs tg16_init; the other two share pce_init.
PCE_DRIVER(tg16, "pce", tg16_machine_config, tg16_init, "TurboGrafx 16", "1989");
// Shares pce_init, the input ports and the ROM set with the PC Engine, so the hardware differences
// sit in sgx_machine_config. That configuration leaves the cartridge interface at "pce_cart".
PCE_DRIVER(sgx, "pce", sgx_machine_config, pce_init, "SuperGrafx", "1989");
