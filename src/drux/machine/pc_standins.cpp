// pc_standins.cpp - least stand-ins for the boards and cards of the PC
// records that are built later: video fragments with a screen that draws
// nothing, port handlers reading 0xFF (on every lane) and ignoring writes,
// and start-up routines that do only what the machine needs to run.
#include "drux/machine/pc_standins.h"

#include "drux/devices/druxram.h"
#include "drux/video/blankscreen.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/romload.h"

// Port handlers that read 0xFF on every lane and ignore writes, and a video
// fragment of a screen that draws nothing.
#define PC_STANDIN_R8(name) \
	uint8_t name(address_space *, offs_t) { return 0xff; }
#define PC_STANDIN_W8(name) \
	void name(address_space *, offs_t, uint8_t) {}
#define PC_STANDIN_R16(name) \
	uint16_t name(address_space *, offs_t, uint16_t) { return 0xffff; }
#define PC_STANDIN_W16(name) \
	void name(address_space *, offs_t, uint16_t, uint16_t) {}
#define PC_STANDIN_SCREEN(name) \
	MCONFIG_START(name) \
		MCONFIG_INCLUDE(text_screen_640x200) \
		MCONFIG_VIDEO_UPDATE(video_update_blank) \
	MCONFIG_END

/* ----- PC1512 video ----- */

PC_STANDIN_SCREEN(pcvideo_pc1512)
PC_STANDIN_W16(pc1512_videoram16le_w)
PC_STANDIN_R16(pc1512_16le_r)
PC_STANDIN_W16(pc1512_16le_w)

/* ----- Amstrad AGA (EuroPC, PC200 family) ----- */

PC_STANDIN_SCREEN(pcvideo_aga)
PC_STANDIN_SCREEN(pcvideo_pc200)
PC_STANDIN_R8(pc_aga_videoram_r)
PC_STANDIN_W8(pc_aga_videoram_w)
PC_STANDIN_R16(pc200_videoram16le_r)
PC_STANDIN_W16(pc200_videoram16le_w)

void pc_aga_set_mode(running_machine *, int)
{
}
