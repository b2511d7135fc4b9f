// pc_aga.h - the Amstrad AGA of the PC200 family and the EuroPC: one MC6845
// that answers either as a CGA (pc_cga.h) or as an MDA (pc_mda.h).
//
//   port     r/w  register (the half of the other mode is silent: writes
//                 ignored, reads 0xFF)
//   0x3B0-7  rw   MDA mode: CRTC index / data
//   0x3B8    w    MDA mode: mode control, by bits 1, 3, 5 the text renderers
//   0x3BA    r    MDA mode: bit 0 toggling at each read, 3 set, 7 "IN0" bit 7
//   0x3D0-7  rw   CGA mode: CRTC index / data
//   0x3D8    w    CGA mode: mode control (composite forms when port "VIDEO"
//                 & 0x1C is 0x08; no such port, no composite)
//   0x3D9    w    CGA mode: colour select
//   0x3DA    r    CGA mode: status, bit 0 HSYNC, 2 set, 3 VSYNC
// PC200 family, in every mode:
//   0x3D8    r    last mode-control write
//   0x3DD    r    status: bit 7 a 0x3D8 write, bit 5 a 0x3D4 write, then
//                 cleared to bits 0-4
//   0x3DE    rw   display: bit 2 both halves off, else bit 1 MDA, else CGA;
//                 bit 7 sets status bit 6; reads "DSW0" & 0x38
//
// Video RAM: 64 KB; in MDA mode all of 0xB0000-0xBFFFF, in CGA mode its first
// 32 KB at 0xB8000. The CGA half reads 16-byte glyphs at "gfx1" (EuroPC) or
// "gfx1" + 0x1000 (PC200 family), the MDA half the other.
#pragma once

#include "drux/video/pc_cga.h"
#include "drux/video/pc_mda.h"
#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/mconfig.h"

#include <cstdint>

class running_machine;
struct bitmap_t;
struct rectangle;

enum
{
	AGA_OFF = 0,
	AGA_COLOR = 1,
	AGA_MONO = 2,
};

// Screen "aga_screen", 1,328 colours, MC6845 "mc6845_aga"; the EuroPC's.
extern const machine_config_token pcvideo_aga[];
// The same with the PC200 family's start.
extern const machine_config_token pcvideo_pc200[];
// The PC200 family's port "VIDEO" (character set, monitor).
INPUT_PORTS_EXTERN(pcvideo_pc200);

struct pc_aga_state
{
	int32_t mode;              // AGA_OFF, AGA_COLOR or AGA_MONO
	uint8_t mda_mode_control;
	uint8_t mda_status_toggle;
	// the CGA half: mode_control, color_select, chr_gen, frame, update_row
	// (shared by both halves), palette_lut_2bpp, vsync, hsync
	pc_cga_state cga;
	// the MDA half: its chr_gen (and frame, kept equal to the CGA half's)
	pc_mda_state mda;
	uint8_t pc200_port3d8;
	uint8_t pc200_status;
	uint8_t pc200_port3de;
};
pc_aga_state *pc_aga_get(void);

// AGA_COLOR sets the CRTC to 1,789,772 Hz, AGA_MONO to 1,806,333 Hz; the
// renderer and character width stay until the next mode-control write.
void pc_aga_set_mode(running_machine *machine, int mode);

void pc_aga_palette_init(running_machine *machine, const uint8_t *color_prom);
void pc_aga_video_start(running_machine *machine);
void pc200_video_start(running_machine *machine);
uint32_t pc_aga_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

void pc_aga_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma, uint8_t ra,
                       uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);
void pc_aga_hsync_changed(running_device *device, int state);
void pc_aga_vsync_changed(running_device *device, int state);

// The ports by byte (offset = port - 0x3B0 or - 0x3D0) and their 16-bit lanes.
uint8_t pc_aga_mda_r(address_space *space, offs_t offset);
void pc_aga_mda_w(address_space *space, offs_t offset, uint8_t data);
uint8_t pc_aga_cga_r(address_space *space, offs_t offset);
void pc_aga_cga_w(address_space *space, offs_t offset, uint8_t data);
uint16_t pc16le_aga_mda_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc16le_aga_mda_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t pc16le_aga_cga_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc16le_aga_cga_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint8_t pc200_cga_r(address_space *space, offs_t offset);
void pc200_cga_w(address_space *space, offs_t offset, uint8_t data);
uint16_t pc200_cga16le_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc200_cga16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);

// Video RAM from 0xB0000: the EuroPC's 8-bit handlers and the PC200 family's
// 16-bit ones (which keep the CGA window with both halves off).
uint8_t pc_aga_videoram_r(address_space *space, offs_t offset);
void pc_aga_videoram_w(address_space *space, offs_t offset, uint8_t data);
uint16_t pc200_videoram16le_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc200_videoram16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
