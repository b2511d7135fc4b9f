// vic4567.h - the CSG 4567 VIC-III video chip: the C64-compatible text,
// bitmap and sprite display drawn one raster line at a time, an 80-column
// text mode, a bitplane mode drawn once per frame, a 256-entry palette with
// 4-bit red, green and blue registers and the CPU speed switch. The machine
// passes register and palette accesses to it, runs its raster step from a
// periodic interrupt and copies its bitmap in the screen update.
//
//   reg        r/w  meaning
//   00-0F      rw   sprite X/Y (X + 256 x reg 10 bit + 72 NTSC / 67 PAL; Y - 36)
//   11         rw   bit 7 raster bit 8 (read), bit 6 ECM, 5 bitmap, 4 display,
//                   3 25 rows (window 0-200, else 4-196), 0-2 Y scroll
//   12         rw   raster compare / current raster line (read)
//   16         rw   bit 4 multicolour, 3 40 columns, 0-2 X scroll; reads | C0
//   18         rw   video matrix (bits 4-7) and character base (1-3); reads | 01
//   19         rw   interrupt flags (0 raster, 1 sprite-bg, 2 sprite-sprite,
//                   3 light pen, 7 output); a write clears; reads | 70
//   1A         rw   interrupt enables; reads | F0
//   1E, 1F     r    sprite-sprite and sprite-background collisions, cleared by the read
//   20-2E      rw   border, backgrounds 0-3, sprite multicolours, sprite colours
//   30         rw   mapping (reported to the machine)
//   31         rw   bit 7 80 columns, 6 full CPU speed, 4 bitplanes; 0, 3 and 4
//                   together a 400-line bitplane picture
//   32         rw   bitplane enables; 33-3A bitplane addresses (low nibble even
//                   frames, high nibble odd lines of a 400-line picture)
//   40-47      r    0; writes ignored
// Reset clears every register; the display starts enabled.
#pragma once

#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

class running_machine;

enum
{
	VIC4567_NTSC = 0,   // 263 lines
	VIC4567_PAL = 1     // 312 lines
};

typedef int (*vic3_lightpen_func)(running_machine *machine);
typedef int (*vic3_fetch_func)(running_machine *machine, int offset);
typedef void (*vic3_irq_func)(running_machine *machine, int level);
typedef void (*vic3_port_changed_func)(running_machine *machine, int value);

struct vic3_interface
{
	const char *           screen_tag;
	const char *           cpu_tag;        // the CPU whose clock register 0x31 scales
	int                    type;
	vic3_lightpen_func     lightpen_x;
	vic3_lightpen_func     lightpen_y;
	vic3_lightpen_func     lightpen_button;
	vic3_fetch_func        char_fetch;     // the 16 KB VIC bank
	vic3_fetch_func        color_fetch;    // colour RAM
	vic3_irq_func          irq;
	vic3_port_changed_func reg30_changed;  // may be null
	vic3_fetch_func        bitplane_fetch; // a 20-bit machine address
};

void vic3_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define VIC3 vic3_get_info

// Register read and write, offset 0x00-0x7F.
uint8_t vic3_port_r(running_device *device, uint32_t offset);
void vic3_port_w(running_device *device, uint32_t offset, uint8_t data);
// Palette register write: 0x000-0x0FF red, 0x100-0x1FF green, 0x200-0x2FF blue;
// the machine palette takes it at the next frame end.
void vic3_palette_w(running_device *device, uint32_t offset, uint8_t data);
// One raster line: the raster compare, the line's drawing, the frame end.
void vic3_raster_step(running_device *device);
// Copies the chip's bitmap into the screen's.
uint32_t vic3_video_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect);
