// pc_ega.h - the IBM EGA card: the sequencer, graphics and attribute
// controllers, miscellaneous output, feature control and input status
// ports, the crtc_ega CRT controller, 128 KB of video memory windows at
// 0xA0000-0xBFFFF over a linear buffer (no planes, latches or write modes),
// a 64-colour palette and a text renderer. Graphics modes are not drawn.
//
// Ports (the 0x3B0 range answers while misc output bit 0 is 0, the 0x3D0
// range while it is 1; the other reads 0xFF and ignores writes):
//   0x3B4/0x3D4 W   CRTC index (also 0x3X0, 0x3X2, 0x3X6)
//   0x3B5/0x3D5 R/W CRTC data (also 0x3X1, 0x3X3, 0x3X7)
//   0x3BA/0x3DA R   input status 1: display enable 0, VBLANK 3, a 2-bit
//                   count in 4-5 that moves on with display enable; resets
//                   the 0x3C0 flip-flop to index
//               W   feature control
//   0x3C0       W   attribute index, then data (flip-flop); registers 0-15
//                   palette, 16 mode, 17 overscan, 18 plane enable, 19 panning
//   0x3C2       R   input status 0: feature bits 0-1 in 5-6, 0x0F, bit 7
//                   clear during VSYNC
//               W   miscellaneous output
//   0x3C4/0x3C5 W   sequencer index (0-4) and data
//   0x3CE/0x3CF W   graphics controller index (0-8) and data; register 6
//                   bits 2-3 choose the memory map
// Other reads of 0x3C0-0x3CF give 0xFF.
//
// Video memory is the region "gfx2" of 0x50000 bytes: 0x00000 the text
// buffer (0xB0000/0xB8000), 0x10000 the 0xA0000 window with the character
// maps (32 bytes a character), 0x40000 64 KB of 0xFF behind unmapped windows.
#pragma once

#include "emu/memory.h"
#include "emu/mconfig.h"

#include <cstdint>

// Screen "ega_screen", its palette and "crtc_ega_ega" at 2,032,125 Hz.
extern const machine_config_token pcvideo_ega[];

void pc_ega_palette_init(running_machine *machine, const uint8_t *color_prom);
void pc_ega_video_start(running_machine *machine);
uint32_t pc_ega_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);

// The port handlers, by base port, for 8-, 16- and 32-bit buses.
uint8_t pc_ega8_3b0_r(address_space *space, offs_t offset);
void pc_ega8_3b0_w(address_space *space, offs_t offset, uint8_t data);
uint8_t pc_ega8_3c0_r(address_space *space, offs_t offset);
void pc_ega8_3c0_w(address_space *space, offs_t offset, uint8_t data);
uint8_t pc_ega8_3d0_r(address_space *space, offs_t offset);
void pc_ega8_3d0_w(address_space *space, offs_t offset, uint8_t data);
uint16_t pc_ega16le_3b0_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc_ega16le_3b0_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t pc_ega16le_3c0_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc_ega16le_3c0_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint16_t pc_ega16le_3d0_r(address_space *space, offs_t offset, uint16_t mem_mask);
void pc_ega16le_3d0_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
uint32_t pc_ega32le_3b0_r(address_space *space, offs_t offset, uint32_t mem_mask);
void pc_ega32le_3b0_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t pc_ega32le_3c0_r(address_space *space, offs_t offset, uint32_t mem_mask);
void pc_ega32le_3c0_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
uint32_t pc_ega32le_3d0_r(address_space *space, offs_t offset, uint32_t mem_mask);
void pc_ega32le_3d0_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);

// Writes to 0xA0000 + offset.
void pc_ega_videoram_w(address_space *space, offs_t offset, uint8_t data);
void pc_ega_videoram16le_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask);
void pc_ega_videoram32le_w(address_space *space, offs_t offset, uint32_t data, uint32_t mem_mask);
