// cirrus.h - the Cirrus Logic GD5430-compatible extensions of the PC VGA:
// its PCI function and the mode chooser for the VGA's SVGA interface.
//
// Mode chooser: sequencer 6 = 0x12 unlocks the extensions; then bit 0 of
// sequencer 7 selects the 640 x 480 extended mode, whose depth field
// (sequencer 7 & 0x0E) is 0x00 for 8 bits a pixel (byte y x 640 + x of video
// memory is the palette index of pixel x, y). Depths 0x02-0x08 (16, 24 and
// 32 bits) are logged once and drawn black; 0x0A-0x0E and every other
// setting leave the VGA's standard modes.
#pragma once

#include "emu/devintrf.h"
#include "pc_vga.h"

#include <cstdint>

// PCI configuration: function 0 offset 0x00 0x00A01013, 0x08 0x03000000,
// 0x10 0xD0000000; the rest reads 0 and writes are ignored.
uint32_t cirrus_pci_read(running_device *busdevice, int function, int offset, uint32_t mem_mask);
void cirrus_pci_write(running_device *busdevice, int function, int offset, uint32_t data, uint32_t mem_mask);

pc_video_update_proc cirrus_choose_video_mode(const uint8_t *sequencer, const uint8_t *crtc,
                                              const uint8_t *gc, int *width, int *height);
void cirrus_update_8bpp(running_machine *machine, bitmap_t *bitmap, const rectangle *cliprect);
