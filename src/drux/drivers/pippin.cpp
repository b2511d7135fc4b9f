// pippin.cpp - the Pippin: a PowerPC 603 booting its 4 MB ROM with RAM, a
// CD-ROM drive and CD audio, and the handful of I/O addresses the ROM polls
// at start-up. Nothing is drawn.
//
//   00000000-005FFFFF  RAM (and four 4 KB windows at 00C00000 + n x 01000000)
//   F00DFFF8-F00DFFFF  reads E1 in bits 32-47
//   F3008800-F3008807  a toggle: 04000000, then 0, and so on
//   F3016000-F3016007  port B latch in the top byte; reads it back as a flag
//   FFC00000-FFFFFFFF  the ROM
//
// Its files:
//   tests   tests/drux/drivers/test_pippin.cpp
#include "drux/devices/chd_cd.h"
#include "emu/cpu/powerpc/ppcdrc.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/romload.h"
#include "emu/sound.h"
#include "emu/sound/cdda.h"
#include "emu/video.h"
#include "emu/video/generic.h"

namespace {

uint16_t pippin_toggle;   // flips bit 10 on each read of F3008800
uint8_t  pippin_portb;    // the ADB port B latch

uint64_t unk2_r(address_space *, offs_t, uint64_t mem_mask)
{
	return (mem_mask & 0x0000ffff00000000ULL) ? 0x000000e100000000ULL : 0;
}

uint64_t unk1_r(address_space *, offs_t, uint64_t)
{
	pippin_toggle ^= 0x0400;
	return uint64_t(int64_t(int32_t(uint32_t(pippin_toggle) << 16)));
}

uint64_t adb_portb_r(address_space *, offs_t, uint64_t mem_mask)
{
	if (!(mem_mask & 0xff00000000000000ULL))
		return 0;
	if (pippin_portb == 0x10)
		return 0x0800000000000000ULL;
	if (pippin_portb == 0x38)
		return 0x2000000000000000ULL;
	return 0;
}

void adb_portb_w(address_space *, offs_t, uint64_t data, uint64_t mem_mask)
{
	if (mem_mask & 0xff00000000000000ULL)
		pippin_portb = uint8_t(data >> 56);
}

uint32_t pippin_video_update(running_device *, bitmap_t *, const rectangle *)
{
	return 0;
}

void pippin_machine_reset(running_machine *)
{
}

}   // namespace

// clang-format off
static ADDRESS_MAP_START(pippin_mem, ADDRESS_SPACE_PROGRAM, 64)
	AM_UNMAP_HIGH
	AM_RANGE(0x00000000, 0x005fffff) AM_RAM
	AM_RANGE(0x00c00000, 0x00c01007) AM_RAM
	AM_RANGE(0x01c00000, 0x01c01007) AM_RAM
	AM_RANGE(0x02c00000, 0x02c01007) AM_RAM
	AM_RANGE(0x03c00000, 0x03c01007) AM_RAM
	AM_RANGE(0xf00dfff8, 0xf00dffff) AM_READ(unk2_r)
	AM_RANGE(0xf3008800, 0xf3008807) AM_READ(unk1_r)
	AM_RANGE(0xf3016000, 0xf3016007) AM_READWRITE(adb_portb_r, adb_portb_w)
	AM_RANGE(0xf3016400, 0xf3016407) AM_NOP
	AM_RANGE(0xf3016600, 0xf3016607) AM_NOP
	AM_RANGE(0xf3016800, 0xf3016807) AM_NOP
	AM_RANGE(0xf3016a00, 0xf3016a07) AM_NOP
	AM_RANGE(0xf3016c00, 0xf3016c07) AM_NOP
	AM_RANGE(0xf3017400, 0xf3017407) AM_NOP
	AM_RANGE(0xf3017600, 0xf3017607) AM_NOP
	AM_RANGE(0xf3017800, 0xf3017807) AM_NOP
	AM_RANGE(0xf3017a00, 0xf3017a07) AM_NOP
	AM_RANGE(0xf3017c00, 0xf3017c07) AM_NOP
	AM_RANGE(0xf3017e00, 0xf3017e07) AM_NOP
	AM_RANGE(0xffc00000, 0xffffffff) AM_ROM AM_REGION("user1", 0)
ADDRESS_MAP_END

INPUT_PORTS_START(pippin)
INPUT_PORTS_END

MCONFIG_START(pippin_machine_config)
	MCONFIG_CPU_ADD("maincpu", ppcdrc_get_info_603, 66000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, pippin_mem)
	MCONFIG_MACHINE_RESET(pippin_machine_reset)

	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(2500000000000000LL)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16)
	MCONFIG_SCREEN_SIZE(640, 480)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 639, 0, 479)
	MCONFIG_PALETTE_LENGTH(2)
	MCONFIG_PALETTE_INIT(palette_init_black_and_white)
	MCONFIG_VIDEO_UPDATE(pippin_video_update)

	MCONFIG_SPEAKER_ADD("lspeaker", -0.2, 0.0, 1.0)
	MCONFIG_SPEAKER_ADD("rspeaker", 0.2, 0.0, 1.0)
	MCONFIG_SOUND_ADD("cdda", SOUND_CDDA, 0)
	MCONFIG_SOUND_ROUTE(0, "lspeaker", 1.0)
	MCONFIG_SOUND_ROUTE(1, "rspeaker", 1.0)
	MCONFIG_CDROM_ADD("cdrom")
MCONFIG_END

// The four ROM files each give one 16-bit word, bytes swapped, of every
// 8-byte group.
ROM_START(pippin)
	ROM_REGION(0x400000, "user1", ROMREGION_64BIT | ROMREGION_BE)
	ROMX_LOAD("341s0251.u1", 0x000006, 0x100000, NO_DUMP, ROM_GROUPWORD | ROM_REVERSE | ROM_SKIP(6))
	ROMX_LOAD("341s0252.u2", 0x000004, 0x100000, NO_DUMP, ROM_GROUPWORD | ROM_REVERSE | ROM_SKIP(6))
	ROMX_LOAD("341s0253.u3", 0x000002, 0x100000, NO_DUMP, ROM_GROUPWORD | ROM_REVERSE | ROM_SKIP(6))
	ROMX_LOAD("341s0254.u4", 0x000000, 0x100000, NO_DUMP, ROM_GROUPWORD | ROM_REVERSE | ROM_SKIP(6))
	ROM_REGION(0x10000, "cdrom", 0)
	ROM_LOAD("504par4.0i.ic7", 0x0000, 0x10000, NO_DUMP)
ROM_END
// clang-format on

extern const game_driver driver_pippin;
const game_driver driver_pippin = { "src/drux/drivers/pippin.cpp", "0", "pippin", "Pippin @mark", "1996", "Apple/Bandai",
	                                pippin_machine_config, INPUT_PORTS_NAME(pippin), nullptr,
	                                ROM_NAME(pippin), nullptr, GAME_NOT_WORKING };
