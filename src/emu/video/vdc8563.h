// vdc8563.h - the MOS 8563/8568 VDC: an 80-column text and bitmap display
// chip with 16 or 64 KB of its own RAM, reached through an index/status port
// (even offsets) and a data port (odd offsets). Not stepped by cycles: RAM
// and register writes mark changed cells, and the once-a-frame update
// redraws them straight into the screen bitmap (which it never clears),
// blinks the cursor and paints the border.
//
// Registers (index AND 0x3F; above 0x24 writes are ignored, reads 0xFF):
//   0x00     W   characters per line - 1 (cursor blink timing)
//   0x01     W   characters displayed per row
//   0x04     W   character rows per frame; 0x05 bits 0-4 extra lines
//   0x06     W   rows displayed
//   0x08     W   bits 0-1 = 1 or 3: interlace, halves the blink timing
//   0x09     RW  character height - 1 (bits 0-4)
//   0x0A     W   cursor mode (bits 5-6: 00 steady, 20 off, 40 blink, 60 slow
//                blink) and start line (bits 0-4); 0x0B end line
//   0x0C/0D  RW  display start high/low
//   0x0E/0F  RW  cursor address high/low
//   0x12/13  RW  RAM address high/low (the data port's address; advances)
//   0x14/15  RW  attribute start high/low
//   0x18     RW  bit 7: block copy (1) or fill (0)
//   0x19     RW  bit 7 bitmap mode, bit 6 attributes, bit 4 slow blink
//   0x1A     RW  low nibble: border and monochrome colour
//   0x1B     RW  address increment after each row
//   0x1C     RW  bits 5-7: font block (8 KB)
//   0x1E     W   word count (0 = 256): runs the copy or fill; reads 0
//   0x1F     RW  data: RAM byte at the address (a read does not advance)
//   0x20/21  RW  block-copy source high/low
//   0x00-0x0B read 0. Reset: registers 0, rastering on, RAM kept.
// Status (even offset read): index OR 0x80.
// Colours: RGBI colour c is palette entry 0x10 + c; the border and the
// monochrome foreground use entry reg 0x1A AND 0x0F.
#pragma once

#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct vdc8563_interface
{
	const char *screen;      // the screen tag
	int         ram16konly;  // 0: 64 KB of RAM, else 16 KB (mirrored four times)
};

void vdc8563_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define VDC8563 vdc8563_get_info

// Even offset: index (write) / status (read); odd offset: register data.
void vdc8563_port_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t vdc8563_port_r(running_device *device, uint32_t offset);

// On: the update draws; off: it draws nothing, not even the border.
void vdc8563_set_rastering(running_device *device, int on);

// The once-a-frame redraw into the screen's bitmap (call before the VIC-II's).
uint32_t vdc8563_video_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
