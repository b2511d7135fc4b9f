// saturn.cpp - the Saturn records: one machine configuration for the five
// consoles, the map both SH-2s share, the 68000's map, the pads and the BIOS
// sets. The glue is in src/drux/machine/saturn.cpp.
#include "drux/drivers/saturn.h"

#include "drux/devices/cartslot.h"
#include "drux/devices/chd_cd.h"
#include "drux/machine/saturn_cdb.h"
#include "drux/machine/saturn_scu.h"
#include "drux/machine/saturn_smpc.h"
#include "drux/video/saturn_vdp1.h"
#include "drux/video/saturn_vdp2.h"
#include "drux/video/saturn_vdp2_update.h"

#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/cpu/sh2/sh2.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/cdda.h"
#include "emu/sound/scsp.h"
#include "emu/timer.h"
#include "emu/video.h"

namespace {

/* ----- maps ----- */

// clang-format off
ADDRESS_MAP_START(saturn_mem, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x0007ffff) AM_ROM AM_MIRROR(0x20000000)
	AM_RANGE(0x00100000, 0x0010007f) AM_READWRITE(stv_SMPC_r32, stv_SMPC_w32)
	AM_RANGE(0x00180000, 0x0018ffff) AM_READWRITE(satram_r, satram_w)
	AM_RANGE(0x00200000, 0x002fffff) AM_RAM AM_MIRROR(0x00100000) AM_SHARE("workram_l") AM_BASE(&saturn_machine.workram_l)
	AM_RANGE(0x01000000, 0x01000003) AM_WRITE(minit_w)
	AM_RANGE(0x01406f40, 0x01406f43) AM_WRITE(minit_w)
	AM_RANGE(0x01800000, 0x01800003) AM_WRITE(sinit_w)
	AM_RANGE(0x02000000, 0x023fffff) AM_ROM AM_MIRROR(0x20000000) AM_REGION("maincpu", 0x80000)
	AM_RANGE(0x05800000, 0x0589ffff) AM_READWRITE(stvcd_r, stvcd_w)
	AM_RANGE(0x05a00000, 0x05a7ffff) AM_READWRITE(stv_sh2_soundram_r, stv_sh2_soundram_w)
	AM_RANGE(0x05b00000, 0x05b00fff) AM_READWRITE(stv_scsp_regs_r32, stv_scsp_regs_w32)
	AM_RANGE(0x05c00000, 0x05c7ffff) AM_READWRITE(stv_vdp1_vram_r, stv_vdp1_vram_w)
	AM_RANGE(0x05c80000, 0x05cbffff) AM_READWRITE(stv_vdp1_framebuffer0_r, stv_vdp1_framebuffer0_w)
	AM_RANGE(0x05d00000, 0x05d0001f) AM_READWRITE(stv_vdp1_regs_r, stv_vdp1_regs_w)
	AM_RANGE(0x05e00000, 0x05efffff) AM_READWRITE(stv_vdp2_vram_r, stv_vdp2_vram_w)
	AM_RANGE(0x05f00000, 0x05f7ffff) AM_READWRITE(stv_vdp2_cram_r, stv_vdp2_cram_w)
	AM_RANGE(0x05f80000, 0x05fbffff) AM_READWRITE(stv_vdp2_regs_r, stv_vdp2_regs_w)
	AM_RANGE(0x05fe0000, 0x05fe00cf) AM_READWRITE(stv_scu_r32, stv_scu_w32)
	AM_RANGE(0x06000000, 0x060fffff) AM_RAM AM_MIRROR(0x01f00000) AM_SHARE("workram_h") AM_BASE(&saturn_machine.workram_h)
	AM_RANGE(0x22400000, 0x24ffffff) AM_READ(saturn_cart_mirror_r)
ADDRESS_MAP_END

ADDRESS_MAP_START(sound_mem, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x000000, 0x07ffff) AM_RAM AM_BASE(&saturn_machine.sound_ram)
	AM_RANGE(0x100000, 0x100fff) AM_DEVREADWRITE("scsp", scsp_r, scsp_w)
ADDRESS_MAP_END
// clang-format on

/* ----- input ports ----- */

#define SATURN_SWITCHES(tag) \
	PORT_START(tag) \
	PORT_DIPNAME(0x01, 0x01, tag) PORT_DIPSETTING(0x01, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On)) \
	PORT_DIPNAME(0x02, 0x02, DEF_STR(Unknown)) PORT_DIPSETTING(0x02, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On)) \
	PORT_DIPNAME(0x04, 0x04, DEF_STR(Unknown)) PORT_DIPSETTING(0x04, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On)) \
	PORT_DIPNAME(0x08, 0x08, DEF_STR(Unknown)) PORT_DIPSETTING(0x08, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On)) \
	PORT_DIPNAME(0x10, 0x10, DEF_STR(Unknown)) PORT_DIPSETTING(0x10, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On)) \
	PORT_DIPNAME(0x20, 0x20, DEF_STR(Unknown)) PORT_DIPSETTING(0x20, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On)) \
	PORT_DIPNAME(0x40, 0x40, DEF_STR(Unknown)) PORT_DIPSETTING(0x40, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On)) \
	PORT_DIPNAME(0x80, 0x80, DEF_STR(Unknown)) PORT_DIPSETTING(0x80, DEF_STR(Off)) PORT_DIPSETTING(0x00, DEF_STR(On))

#define SATURN_BUTTON(mask, n, name, player) PORT_BIT(mask, mask, BUTTON##n) PORT_NAME(name) PORT_PLAYER(player)

#define SATURN_PAD(tag, p, player) \
	PORT_START(tag) \
	PORT_BIT(0x8000, 0x8000, JOYSTICK_RIGHT) PORT_PLAYER(player) PORT_8WAY \
	PORT_BIT(0x4000, 0x4000, JOYSTICK_LEFT) PORT_PLAYER(player) PORT_8WAY \
	PORT_BIT(0x2000, 0x2000, JOYSTICK_DOWN) PORT_PLAYER(player) PORT_8WAY \
	PORT_BIT(0x1000, 0x1000, JOYSTICK_UP) PORT_PLAYER(player) PORT_8WAY \
	PORT_BIT(0x0800, 0x0800, START##player) \
	SATURN_BUTTON(0x0400, 1, p " A", player) \
	SATURN_BUTTON(0x0200, 2, p " B", player) \
	SATURN_BUTTON(0x0100, 3, p " C", player) \
	SATURN_BUTTON(0x0040, 4, p " X", player) \
	SATURN_BUTTON(0x0020, 5, p " Y", player) \
	SATURN_BUTTON(0x0010, 6, p " Z", player) \
	SATURN_BUTTON(0x0008, 7, p " L", player) \
	SATURN_BUTTON(0x0080, 8, p " R", player) \
	PORT_BIT(0x0007, 0x0007, UNUSED)

// clang-format off
INPUT_PORTS_START(saturn)
	SATURN_SWITCHES("PDR1")
	SATURN_SWITCHES("PDR2")
	SATURN_PAD("JOY1", "P1", 1)
	SATURN_PAD("JOY2", "P2", 2)
INPUT_PORTS_END
// clang-format on

/* ----- machine configuration ----- */

const sh2_config sh2_master = { 0, nullptr };
// The first value tells the second SH-2 from the first: 0 in sh2_master, 1 here. The two CPUs
// otherwise have the same core, clock and saturn_mem map, and work RAM is shared between them, so
// this number must stay different. Only "maincpu" is given the vertical blank interrupt. The BIOS
// range at address 0 names no region, so each CPU takes it from the region with its own tag; that
// is why SATURN_REGIONS_END copies the first 0x80000 bytes of "maincpu" to "slave". Renaming the
// CPU means renaming that region too.
const sh2_config sh2_slave = { 1, nullptr };
// Routes the sound chip's interrupt requests to saturn_scsp_irq. MCONFIG_SOUND_CONFIG applies to
// the device added just before it, so it must stay directly after the "scsp" entry; placed after
// "cdda" it would be handed to the wrong one. The tag "scsp" is also what sound_mem uses to reach
// the chip at 100000-100FFF for the 68000, so the two must change together. The SH-2s reach the
// same chip through their own 32-bit handlers at 05B00000, and the 512 KB of sound RAM at
// 05A00000.
const scsp_interface scsp_config = { 0, saturn_scsp_irq };

// clang-format off
MCONFIG_START(saturn)
	MCONFIG_CPU_ADD("maincpu", sh2drc_get_info, SMPC_SH2_CLOCK_352)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, saturn_mem)
	MCONFIG_CPU_VBLANK_INT("screen", saturn_vblank_in_irq)
	MCONFIG_DEVICE_CONFIG(sh2_master)
	MCONFIG_CPU_ADD("slave", sh2drc_get_info, SMPC_SH2_CLOCK_352)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, saturn_mem)
	MCONFIG_DEVICE_CONFIG(sh2_slave)
	MCONFIG_CPU_ADD("audiocpu", m68000_get_info, SMPC_68K_CLOCK_352)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, sound_mem)

	MCONFIG_MACHINE_START(saturn_machine_start)
	MCONFIG_MACHINE_RESET(saturn_machine_reset)
	MCONFIG_NVRAM_HANDLER(saturn_nvram)

	MCONFIG_TIMER_ADD("scan_timer", hblank_in_tick)
	MCONFIG_TIMER_ADD("t1_timer", timer1_tick)
	MCONFIG_TIMER_ADD("vbout_timer", vblank_out_tick)
	MCONFIG_TIMER_ADD("sector_timer", cdblock_sector_tick)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(192 * (ATTOSECONDS_PER_SECOND / 1000000))
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB15)
	MCONFIG_SCREEN_SIZE(1408, 1024)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 703, 0, 511)
	MCONFIG_PALETTE_LENGTH(2048 * 3)
	MCONFIG_GFXDECODE(stv_vdp1_vdp2_gfxdecode)
	MCONFIG_VIDEO_START(saturn_video_start)
	MCONFIG_VIDEO_UPDATE(stv_vdp2_screen_update)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("scsp", SOUND_SCSP, 0)
	MCONFIG_SOUND_CONFIG(scsp_config)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 1.0)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 1.0)
	MCONFIG_SOUND_ADD("cdda", SOUND_CDDA, 0)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 1.0)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 1.0)

	MCONFIG_CDROM_ADD("cdrom")
	MCONFIG_CARTSLOT_ADD("cart")
	MCONFIG_CARTSLOT_NOT_MANDATORY
	MCONFIG_CARTSLOT_LOAD(saturn_cart_load)
MCONFIG_END
// clang-format on

/* ----- ROM sets: the BIOS images (no hashes of the dumps are known here) ----- */

#define SATURN_REGIONS_END \
	ROM_CART_LOAD("cart", 0x080000, SATURN_CART_MAX, ROM_NOMIRROR | ROM_OPTIONAL | ROM_FILL_FF) \
	ROM_REGION32_BE(0x80000, "slave", 0) \
	ROM_COPY("maincpu", 0x000000, 0x000000, 0x080000)

#define SATURN_BIOS(index, name, description, file) \
	ROM_SYSTEM_BIOS(index, name, description) \
	ROMX_LOAD(file, 0x000000, 0x080000, "", ROM_BIOS(index + 1))

ROM_START(saturn)
	ROM_REGION32_BE(0x480000, "maincpu", ROMREGION_ERASEFF)
	ROM_DEFAULT_BIOS("101a")
	SATURN_BIOS(0, "101a", "Overseas v1.01a (941115)", "sega_101a.bin")
	SATURN_BIOS(1, "100a", "Overseas v1.00a (941115)", "sega_100a.bin")
	SATURN_REGIONS_END
ROM_END

#define rom_saturneu rom_saturn

ROM_START(saturnjp)
	ROM_REGION32_BE(0x480000, "maincpu", ROMREGION_ERASEFF)
	ROM_DEFAULT_BIOS("101")
	SATURN_BIOS(0, "101", "Japan v1.01 (941228)", "sega_101.bin")
	SATURN_BIOS(1, "1003", "Japan v1.003 (941012)", "sega1003.bin")
	SATURN_BIOS(2, "100", "Japan v1.00 (940921)", "sega_100.bin")
	SATURN_REGIONS_END
ROM_END

ROM_START(vsaturn)
	ROM_REGION32_BE(0x480000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("vsaturn.bin", 0x000000, 0x080000, "")
	SATURN_REGIONS_END
ROM_END

ROM_START(hisaturn)
	ROM_REGION32_BE(0x480000, "maincpu", ROMREGION_ERASEFF)
	ROM_LOAD("hisaturn.bin", 0x000000, 0x080000, "")
	SATURN_REGIONS_END
ROM_END

} // anonymous namespace

/* ----- system drivers ----- */

#define SATURN_DRIVER(id, parent, year, description, maker, init) \
	extern const game_driver driver_##id; \
	const game_driver driver_##id = { "src/drux/drivers/saturn", parent, #id, description, year, maker, \
	                                  saturn, INPUT_PORTS_NAME(saturn), init, ROM_NAME(id), nullptr, GAME_NOT_WORKING };

// clang-format off
SATURN_DRIVER(saturn,   "0",      "1994", "Saturn (USA)",   "Sega",    saturnus_init)
SATURN_DRIVER(saturnjp, "saturn", "1994", "Saturn (Japan)", "Sega",    saturnjp_init)
SATURN_DRIVER(saturneu, "saturn", "1994", "Saturn (PAL)",   "Sega",    saturneu_init)
SATURN_DRIVER(vsaturn,  "saturn", "1995", "V-Saturn",       "JVC",     saturnjp_init)
SATURN_DRIVER(hisaturn, "saturn", "1995", "HiSaturn",       "Hitachi", saturnjp_init)
// clang-format on
