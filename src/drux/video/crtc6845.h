// crtc6845.h - a plain 6845 register object for the PC display code: the 18
// registers and the index latch with their per-variant masks, cursor
// changes reported to the owner, and the blink on the programmed frame
// length. No timing and no drawing of its own.
#pragma once

#include <cstdint>

class running_machine;

struct crtc6845_cursor_info
{
	int on;
	int position;   // R14 << 8 | R15
	int top;        // R10 & 0x1F
	int bottom;     // R11
};

struct crtc6845_config
{
	int char_clock;   // Hz
	void (*on_cursor_info)(const crtc6845_cursor_info *info);
	int variant;      // 0 or 1
};

struct dxcrtc6845
{
	int     char_clock;
	void (*on_cursor_info)(const crtc6845_cursor_info *info);
	int     variant;
	uint8_t reg[18];
	uint8_t idx;
	double  cursor_time;
	int     cursor_on;
};

// The new object becomes the global instance.
dxcrtc6845 *crtc6845_create(running_machine *machine, const crtc6845_config *config);
int crtc6845_read(dxcrtc6845 *crtc, int offset);
int crtc6845_write(dxcrtc6845 *crtc, int offset, uint8_t data);
int crtc6845_global_read(int offset);
void crtc6845_global_write(int offset, uint8_t data);

int crtc6845_columns(const dxcrtc6845 *crtc);
int crtc6845_char_height(const dxcrtc6845 *crtc);
int crtc6845_lines(const dxcrtc6845 *crtc);
int crtc6845_start_address(const dxcrtc6845 *crtc);
void crtc6845_set_columns(dxcrtc6845 *crtc, int columns);
void crtc6845_set_lines(dxcrtc6845 *crtc, int lines);
int crtc6845_variant(const dxcrtc6845 *crtc);
void crtc6845_set_char_clock(dxcrtc6845 *crtc, int hz);
void crtc6845_cursor_info_get(const dxcrtc6845 *crtc, crtc6845_cursor_info *info);
// Once a frame, from the owner.
void crtc6845_blink_tick(running_machine *machine, dxcrtc6845 *crtc);
