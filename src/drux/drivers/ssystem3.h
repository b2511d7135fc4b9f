// ssystem3.h - what the Super System III's machine and video share: the
// 40 LCD bits and the last frame of the sensory board.
#pragma once

#include "emu/attotime.h"
#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstdint>

struct ssystem3_lcd_state
{
	uint8_t data[5];   // bit n in byte n / 8, bit n % 8
	int32_t clock;     // last level of the clock line
	int32_t count;     // the next bit to receive, 0-39
};

struct ssystem3_playfield_state
{
	int32_t signal;    // last level of the board line: 0 or 8
	int32_t byte_index;
	int32_t bit_index;
	int32_t started;   // a low phase measured since the last reset or frame end
	uint8_t shift_byte;
	attotime last_edge, high_time, low_time;
	uint8_t frame[44];
};

extern ssystem3_lcd_state ssystem3_lcd;
extern ssystem3_playfield_state ssystem3_playfield;

// Square (x, y), 0-7 each: its piece code (0 empty) and black flag.
void ssystem3_playfield_getfigure(int x, int y, int *figure, int *black);

void ssystem3_palette_init(running_machine *machine, const uint8_t *);
void ssystem3_video_start(running_machine *machine);
uint32_t ssystem3_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect);
