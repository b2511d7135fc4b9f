// vt220.h - what the later DEC terminals and the graphics boards share: a
// blank raster screen at 50 Hz with a black and white palette, for records
// that run their boot ROMs without a video generator.
#pragma once

#include "emu/mconfig.h"
#include "emu/video.h"
#include "emu/video/generic.h"

// Clears the first 16 KB of the RAM (the VT220 and VT320).
void machine_reset_vt220(running_machine *machine);

inline void video_start_dec_blank(running_machine *) {}

inline uint32_t video_update_dec_blank(running_device *, bitmap_t *, const rectangle *)
{
	return 0;
}

#define DEC_BLANK_SCREEN(width, height) \
	MCONFIG_SCREEN_ADD("screen", RASTER) \
	MCONFIG_SCREEN_REFRESH_RATE(50) \
	MCONFIG_SCREEN_VBLANK_TIME(ATTOSECONDS_PER_SECOND / 1000000 * 2500) \
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_INDEXED16) \
	MCONFIG_SCREEN_SIZE(width, height) \
	MCONFIG_SCREEN_VISIBLE_AREA(0, (width) - 1, 0, (height) - 1) \
	MCONFIG_PALETTE_LENGTH(2) \
	MCONFIG_PALETTE_INIT(palette_init_black_and_white) \
	MCONFIG_VIDEO_START(video_start_dec_blank) \
	MCONFIG_VIDEO_UPDATE(video_update_dec_blank)

// The VT220 and VT320: the 8051 at 16 MHz on the given program map, 16 KB
// of RAM filled with CDh and cleared at reset, the blank screen.
#define VT220_MACHINE(program_map) \
	MCONFIG_CPU_ADD("maincpu", i8051_get_info, 16000000) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, program_map) \
	MCONFIG_MACHINE_RESET(machine_reset_vt220) \
	DEC_BLANK_SCREEN(640, 480) \
	MCONFIG_RAM_ADD(RAM_DEFAULT_TAG) \
	MCONFIG_RAM_DEFAULT_SIZE("16K") \
	MCONFIG_RAM_DEFAULT_VALUE(0xcd)
