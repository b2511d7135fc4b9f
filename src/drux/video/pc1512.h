// pc1512.h - the Amstrad PC1512's video: the CGA (pc_cga.h) with 64 KB of
// video RAM in four 16 KB planes and a 640 x 200 sixteen-colour mode.
//
//   port     r/w  register
//   0x3D0-7  rw   CRTC index / data as on the CGA; registers 0, 2, 3, 4, 5,
//                 7 and 8 take their first write only
//   0x3D8    w    mode control as on the CGA; 0x1A, 0x1B, 0x3A, 0x3B the
//                 planar mode (entering it sets the write mask to 0x0F)
//   0x3D9    w    colour select; in the planar mode bit n shows plane n
//   0x3DD    rw   plane write mask, bit n plane n (0x0F at start)
//   0x3DE    rw   read plane select, bits 0-1 (in the planar mode)
//   0x3DF    rw   bit 0 set: the CGA's font RAM at 0xB8000-0xB87FF; clear:
//                 the video RAM handlers below again
//
// Video RAM at 0xB8000-0xBBFFF, mirrored over 0xB0000-0xBFFFF: reads through
// bank "bank1" (plane 0, or the selected plane in the planar mode), writes
// to plane 0, or to every plane of the write mask in the planar mode. The
// machine's init installs the handlers (16-bit bus). Fonts at "gfx1" +
// 0x800 x the "CGA character set" setting.
#pragma once

#include "emu/inptport.h"
#include "emu/memory.h"
#include "emu/mconfig.h"

#include <cstdint>

class running_machine;
struct bitmap_t;
struct rectangle;

// pcvideo_cga with the PC1512's video start and update.
extern const machine_config_token pcvideo_pc1512[];
// The PC1512's "pcvideo_cga_config" (character set, monitor).
INPUT_PORTS_EXTERN(pcvideo_pc1512);

struct pc1512_state
{
	uint8_t write_mask;
	uint8_t read_select;
	uint8_t mc6845_address;
	uint8_t locked[32];        // per CRTC register: set, writes are ignored
};
pc1512_state *pc1512_get(void);

void pc1512_video_start(running_machine *machine);
uint32_t pc1512_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
void pc1512_gfx_4bpp_update_row(running_device *device, bitmap_t *bitmap, const rectangle *cliprect, uint16_t ma,
                                uint8_t ra, uint16_t y, uint8_t x_count, int8_t cursor_x, void *param);

// Ports 0x3D0-0x3DF by byte (offset = port - 0x3D0) and on the 16-bit bus.
uint8_t pc1512_r(address_space *space, offs_t offset);
void pc1512_w(address_space *space, offs_t offset, uint8_t data);
uint16_t pc1512_16le_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc1512_16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
// Video-RAM writes from 0xB8000; pc1512_install_videoram maps reads through
// "bank1" and these writes over 0xB8000-0xBBFFF, mirrored over 0xB0000-0xBFFFF.
void pc1512_install_videoram(running_machine *machine);
void pc1512_videoram16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
