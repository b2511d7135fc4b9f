// upd3301.h - the NEC uPD3301 character CRT controller.
//
//   offset   read                               write
//   even     0 (light pen and data reads are    parameter of the command in
//            not modelled)                      progress
//   odd      status: 0x10 display enabled,      command (bits 7-5):
//            0x02 VRTC interrupt; the read      0x00 RESET + 5 parameters,
//            clears bits 0-3                    0x20 START DISPLAY, 0x40 SET
//                                               INTERRUPT MASK (bit 0 E: 1
//                                               masks VRTC, bit 1 N), 0x60
//                                               READ LIGHT PEN, 0x80 LOAD
//                                               CURSOR POSITION (bit 0 on)
//                                               + column and row, 0xA0 RESET
//                                               INTERRUPT, 0xC0 RESET COUNTERS
//
// RESET parameters: 0 bit 7 DMA mode, bits 6-0 characters per row - 2;
// 1 bits 7-6 blink period / 16 - 1, bits 5-0 rows - 1; 2 bits 4-0 lines
// per row - 1; 3 bits 7-5 vertical retrace rows - 1, bits 4-0 horizontal
// retrace characters - 2 (reconfigures the screen at once); 4 bits 4-0
// attributes per row - 1 (a row carries twice as many attribute bytes).
// Power-on: 80 x 20 characters of 10 lines, 6 retrace rows, 32 retrace
// characters; status 0.
//
// Each frame the screen update raises DRQ (or fills black while the display
// is off); the DMA controller then feeds each row's character bytes and
// attribute bytes through upd3301_dma_data_w, and each completed row is
// drawn at once through the display routine, a call per character and
// line. The row buffers hold 80 characters and 40 attribute bytes: bytes
// past them are consumed and dropped, and columns past 80 are drawn black.
// Attributes are not decoded: the flags passed are 0 but the cursor's.
// VRTC is 1 from line 0 to the end of the text rows and raises INT (status
// 0x02) when E is 0, held until RESET INTERRUPT, START DISPLAY, RESET or
// RESET COUNTERS; HRTC rises at the start of each line.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

// (device, bitmap, y, column, character, line in the row, then the flags:
// highlight, reverse, secret, lower line, upper line, cursor, graphic).
typedef void (*upd3301_display_pixels_func)(running_device *device, bitmap_t *bitmap, int y, int sx, uint8_t cc,
                                            uint8_t lc, int hlgt, int rvv, int vsp, int sl0, int sl12, int csr,
                                            int gpa);

struct upd3301_interface
{
	const char *                screen_tag;
	int                         char_width;
	upd3301_display_pixels_func display_func;
	devcb_write_line            out_int_func;
	devcb_write_line            out_drq_func;
	devcb_write_line            out_hrtc_func;
	devcb_write_line            out_vrtc_func;
};

void upd3301_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define UPD3301 upd3301_get_info

uint8_t upd3301_r(running_device *device, uint32_t offset);
void upd3301_w(running_device *device, uint32_t offset, uint8_t data);
void upd3301_dma_data_w(running_device *device, uint32_t offset, uint8_t data);
int upd3301_hrtc_r(running_device *device);
int upd3301_vrtc_r(running_device *device);
void upd3301_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
