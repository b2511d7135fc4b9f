// k1ge.h - the SNK K1GE (8 grey shades) and K2GE (12-bit colour) LCD
// controllers: 160 x 152 pixels of background, two scrolling 8 x 8 tile
// planes, 64 sprites in three priority classes and a window. The device
// draws one line a line-time into a bitmap of its own and drives the
// vertical- and horizontal-blanking pins.
//
// Its video memory is a 16 KB region; offsets 0x000-0x7FF go through
// k1ge_r / k1ge_w, the rest is plain RAM the system maps itself.
//
//   offset       r/w  contents                                   reset
//   000          rw   bit 7 vblank pin enable, bit 6 hblank       00
//   002/003      rw   window origin X / Y (latched at line 0)     00 00
//   004/005      rw   window width / height                       FF FF
//   007          rw   no use                                      C6
//   008          r    horizontal beam position / 4 (0-128)
//   009          r    current line (0-198)
//   010          rw   bit 6 set while in vertical blanking
//   012          rw   bits 0-2 outside-window colour              00
//   020/021      rw   sprite offset X / Y                         00 00
//   030          rw   bit 7: plane 2 in front (only bit 7 kept)   00
//   032-035      rw   plane 1 scroll X, Y; plane 2 scroll X, Y    00
//   100-117      rw   mono palettes (sprite, plane 1, plane 2; two
//                     of 4 each); entries 1-3 keep bits 0-2       07
//   118          rw   bit 7 set, bit 6 clear: background on;
//                     bits 0-2 its colour                         07
//   200-37F      rw   colour palettes: sprites, plane 1, plane 2;
//                     16 x 4 words each; odd bytes keep bits 0-3
//   380-3DF      rw   mono-compatible colours (sprites, plane 1,
//                     plane 2; two palettes of 8 words each)
//   3E0/3F0      rw   8 background / 8 outside-window words
//   400/402/7E0  rw   no use                                      FF 80 52
//   7E2          rw   bit 7 mono-compatible mode; written only
//                     while 7F0 holds AA                          00
//   800-8FF           sprite table: char, attributes, X, Y
//   C00-C3F           colour palette of each sprite (bits 0-3)
//   1000/1800         plane 1 / plane 2 maps, 32 x 32 words
//   2000-3FFF         512 characters of 8 words, 2 bits a pixel
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "emu/memory.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct k1ge_interface
{
	const char *screen_tag;   // the screen it times itself on
	const char *vram_tag;     // the 16 KB video memory region
	devcb_write8 vblank_pin_w;
	devcb_write8 hblank_pin_w;
};

void k1ge_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void k2ge_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define K1GE k1ge_get_info
#define K2GE k2ge_get_info

// The register window, offsets 0x000-0x7FF.
uint8_t k1ge_r(running_device *device, offs_t offset);
void k1ge_w(running_device *device, offs_t offset, uint8_t data);
// Copies the device's bitmap into the screen's within the clip.
void k1ge_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);

// 8 grey shades (0 white to 7 black); 4096 colours indexed by the
// colour words themselves (blue x 256 + green x 16 + red).
void k1ge_palette_init(running_machine *machine, const uint8_t *);
void k2ge_palette_init(running_machine *machine, const uint8_t *);

// The line timer (horizontal position 0 of each line) and the hblank-off timer.
void k1ge_timer_callback(running_machine *machine, void *ptr, int32_t param);
void k1ge_hblank_on_timer_callback(running_machine *machine, void *ptr, int32_t param);
