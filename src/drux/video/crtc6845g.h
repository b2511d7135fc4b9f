// crtc6845g.h - a character-clock 6845 with one global instance, for video
// code that steps the CRTC one character at a time and follows its outputs
// (memory and raster address, syncs, display enable, cursor) through
// callbacks. No screen configuration and no timers: the caller clocks it.
#pragma once

#include <cstdint>

class running_machine;

struct global_crtc_interface
{
	void (*on_ma)(int offset, int ma);
	void (*on_ra)(int offset, int ra);
	void (*on_hsync)(running_machine *machine, int offset, int state);
	void (*on_vsync)(running_machine *machine, int offset, int state);
	void (*on_display_enable)(int offset, int state);
	void (*on_cursor)(int offset, int state);
	void (*on_cursor_state)(int offset, int value);
};

void crtc6845_global_config(const global_crtc_interface *intf);
void global_crtc_reset();
void global_crtc_index_w(int offset, int data);
void global_crtc_register_w(int offset, int data);
int global_crtc_register_r(int offset);
void global_crtc_set_personality(int value);
void global_crtc_set_address(int value);

int global_crtc_memory_address();
int global_crtc_row_address();
int global_crtc_row_counter();
int global_crtc_hsync();
int global_crtc_vsync();
int global_crtc_display_enable();
int global_crtc_cursor();
int global_crtc_register(int n);

// Once a frame: the cursor blink.
void global_crtc_frame_tick();
// One character clock.
void global_crtc_clock(running_machine *machine);
