// thomson.h - the Thomson video generator's state (video/thomson.cpp). The
// routines the machines call are declared in drivers/thomson.h; this header
// adds the state behind them.
//
// Frame time t in µs from the last end of frame: line L = t >> 6; the first
// active line starts at t = 3015; 200 active lines of 40 byte-columns, each
// column 8 pixels (320 wide) or 16 (640 wide) through a 16-entry palette of
// 4096 colours (entry 4096 is a second black).
#pragma once

#include "drux/drivers/thomson.h"

#include <cstdint>

constexpr int THOM_BORDER_LINES = 295;   // raster lines 0-293, plus changes after line 293
constexpr int THOM_MODEPAGE_NONE = 0xffff;

extern uint16_t thom_pal[16];              // as last written
extern uint16_t thom_last_pal[16];         // as the drawing uses it
extern uint16_t thom_border_l[THOM_BORDER_LINES];
extern uint16_t thom_border_r[THOM_BORDER_LINES];
extern uint16_t thom_vbody[640 * 200];
extern uint16_t thom_vmodepage[41];        // per column of the line, entry 40: past the line
extern uint8_t thom_vmem_dirty[205];       // per 40-byte line of a plane
extern uint8_t thom_pal_changed, thom_vmodepage_changed;
extern uint8_t thom_vmode, thom_vpage, thom_border_index;
extern uint8_t thom_vstate_dirty, thom_vstate_last_dirty;
extern uint32_t thom_mode_point;           // 0 or 0x2000: the plane the TO write handlers reach
extern uint8_t thom_hires, thom_hires_better;
