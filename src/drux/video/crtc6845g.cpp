// crtc6845g.cpp - the character-clock 6845.
#include "drux/video/crtc6845g.h"

#include <cstring>

namespace {

// Steps one shared 6845 a character at a time and reports its outputs through optional callbacks.
// Register writes set compare values and widths; global_crtc_clock advances the counters, compares
// them and raises end flags that the following clock or line consumes. Display enable and cursor
// changes pass through pending bits and delay counters, so they can come out some characters late.
// The interface has to be configured first, and a separate frame tick drives the cursor blink.
enum { CURSOR_START = 1, CURSOR_ON = 2, DE_RISE = 4, DE_FALL = 8 };

struct global_crtc_state
{
	const global_crtc_interface *intf;
	int personality;
	int reg_index;
	int reg[32];
	int vsync_width, hsync_width, start_addr, cursor_addr, ra_increment;
	int hcount, line_end, ra, row_end, vcount, frame_end, hsync_count, vsync_count, hsync, vsync, vadjust,
	    vadjust_count;
	// Each scan line restarts from ma_row_start; ma_row_end, taken where the display ends, becomes
	// the next row's start.
	int ma, ma_row_end, ma_row_start;
	int hde, vde, de;
	int de_out, cursor_out;
	int frame_count;
	// Output changes waiting for their delay to run out, as CURSOR_ and DE_ bits.
	int pending;
	int cursor_delay, de_on_delay, de_off_delay;
};

global_crtc_state crtc;

void call_hsync(running_machine *machine, int state)
{
	if (crtc.intf != nullptr && crtc.intf->on_hsync != nullptr)
		crtc.intf->on_hsync(machine, 0, state);
}

void call_vsync(running_machine *machine, int state)
{
	if (crtc.intf != nullptr && crtc.intf->on_vsync != nullptr)
		crtc.intf->on_vsync(machine, 0, state);
}

void update_display_enable()
{
	const int de = crtc.hde && crtc.vde;
	if (de == crtc.de)
		return;
	crtc.de = de;
	const int skew = (crtc.reg[8] >> 4) & 3;
	if (de)
	{
		crtc.de_on_delay = skew;
		// A skew of 3 never raises the output. A skew of 0 comes out in the same clock, 2 two
		// clocks later, since the delay must drop below zero.
		if (skew != 3)
			crtc.pending |= DE_RISE;
	}
	else
	{
		crtc.pending |= DE_FALL;
		crtc.de_off_delay = skew;
	}
}

// The start address is taken over only here, so a write to R12 or R13 in mid-frame shows from the
// next frame.
void start_frame()
{
	crtc.ra = 0;
	crtc.vcount = 0;
	crtc.vde = 1;
	update_display_enable();
	crtc.ma = crtc.ma_row_start = crtc.ma_row_end = crtc.start_addr;
}

void reset_counters()
{
	const global_crtc_interface *intf = crtc.intf;
	const int personality = crtc.personality, start_addr = crtc.start_addr;
	// Clears the registers too; only the interface, personality and start address are carried
	// over.
	std::memset(&crtc, 0, sizeof(crtc));
	crtc.intf = intf;
	crtc.personality = personality;
	crtc.start_addr = start_addr;
	crtc.ra_increment = 1;
	// With all three end flags set, the first clock opens a new line, row and frame.
	crtc.line_end = crtc.row_end = crtc.frame_end = 1;
}

} // anonymous namespace

void crtc6845_global_config(const global_crtc_interface *intf)
{
	std::memset(&crtc, 0, sizeof(crtc));
	// Only the pointer is kept, so the interface must outlive its use here.
	crtc.intf = intf;
	crtc.ra_increment = 1;
	crtc.line_end = crtc.row_end = crtc.frame_end = 1;
}

void global_crtc_reset()
{
	reset_counters();
}

void global_crtc_index_w(int, int data)
{
	crtc.reg_index = data & 0x1f;
}

void global_crtc_register_w(int, int data)
{
	const int r = crtc.reg_index;
	switch (r)
	{
		case 0: case 1: case 2: crtc.reg[r] = data & 0xff; break;
		case 3:
			crtc.reg[r] = data & 0xff;
			crtc.vsync_width = (data >> 4) & 0x0f;
			// A vertical width of 0 means 16 lines, while a horizontal width of 0 gives no pulse
			// at all: 0x0a is 16 lines and 10 characters.
			if (crtc.vsync_width == 0)
				crtc.vsync_width = 16;
			crtc.hsync_width = data & 0x0f;
			break;
		case 4: case 6: case 7: case 10: crtc.reg[r] = data & 0x7f; break;
		case 5: case 9: case 11: crtc.reg[r] = data & 0x1f; break;
		case 8:
			crtc.reg[r] = data & 0xf3;
			crtc.ra_increment = (data & 3) == 3 ? 2 : 1;
			break;
		case 12: case 13:
			crtc.reg[r] = r == 12 ? (data & 0x3f) : (data & 0xff);
			crtc.start_addr = crtc.reg[12] * 256 + crtc.reg[13];
			break;
		case 14: case 15:
			crtc.reg[r] = r == 14 ? (data & 0x3f) : (data & 0xff);
			crtc.cursor_addr = crtc.reg[14] * 256 + crtc.reg[15];
			break;
		default: break;
	}
}

int global_crtc_register_r(int)
{
	const int r = crtc.reg_index;
	switch (r)
	{
		case 12: case 13:
			return (crtc.personality == 2 || crtc.personality == 4 || crtc.personality == 5 || crtc.personality == 6)
			           ? crtc.reg[r] : 0;
		case 14: case 15: case 16: case 17: return crtc.reg[r];
		default: return 0;
	}
}

void global_crtc_set_personality(int value) { crtc.personality = value; }
// Holds until the next frame start reloads the address from R12 and R13.
void global_crtc_set_address(int value) { crtc.ma = crtc.ma_row_start = crtc.ma_row_end = value; }
int global_crtc_memory_address() { return crtc.ma; }
int global_crtc_row_address() { return crtc.ra; }
int global_crtc_row_counter() { return crtc.vcount; }
int global_crtc_hsync() { return crtc.hsync; }
int global_crtc_vsync() { return crtc.vsync; }
int global_crtc_display_enable() { return crtc.de_out; }
int global_crtc_cursor() { return crtc.cursor_out; }
int global_crtc_register(int n) { return crtc.reg[n & 31]; }

void global_crtc_frame_tick()
{
	crtc.frame_count = (crtc.frame_count + 1) % 50;
}

void global_crtc_clock(running_machine *machine)
{
	const global_crtc_interface *intf = crtc.intf;
	crtc.ma = (crtc.ma + 1) & 0x3fff;
	crtc.hcount = (crtc.hcount + 1) & 0xff;
	// The flag was raised at hcount == R0 and is used one clock later, so a line has R0 + 1
	// characters.
	if (crtc.line_end)
	{
		crtc.hcount = 0;
		crtc.line_end = 0;
		crtc.hde = 1;
		update_display_enable();
		crtc.ma = crtc.ma_row_start;
		crtc.ra = (crtc.ra + crtc.ra_increment) & 0x1f;
		if (crtc.vadjust)
			crtc.vadjust_count = (crtc.vadjust_count + 1) & 0x1f;
		if (crtc.vsync)
			crtc.vsync_count++;
		if (crtc.row_end)
		{
			crtc.ra = 0;
			crtc.ma_row_start = crtc.ma = crtc.ma_row_end;
			crtc.vcount = (crtc.vcount + 1) & 0x7f;
			crtc.row_end = 0;
			if (crtc.frame_end)
			{
				crtc.frame_end = 0;
				if (crtc.reg[5] != 0)
				{
					// Adds R5 scan lines before the new frame; with R5 at 6, start_frame runs when
					// the count reaches 6.
					crtc.vadjust = 1;
					crtc.vadjust_count = 0;
				}
				else
					start_frame();
			}
			// Raised as the last row begins and consumed when that row ends.
			if (crtc.vcount == crtc.reg[4] && !crtc.vadjust)
				crtc.frame_end = 1;
			if (crtc.vcount == crtc.reg[6])
			{
				crtc.vde = 0;
				update_display_enable();
			}
			if (crtc.vcount == crtc.reg[7])
			{
				crtc.vsync = 1;
				call_vsync(machine, 1);
			}
		}
		if (crtc.vsync && crtc.vsync_count == crtc.vsync_width)
		{
			crtc.vsync_count = 0;
			crtc.vsync = 0;
			call_vsync(machine, 0);
		}
		if (crtc.vadjust && crtc.vadjust_count == crtc.reg[5])
		{
			crtc.vadjust = 0;
			start_frame();
			// start_frame has just set vcount to 0 outside the row-end branch, so a sync position
			// of 0 must be tested again here.
			if (crtc.vcount == crtc.reg[7])
			{
				crtc.vsync = 1;
				call_vsync(machine, 1);
			}
		}
		if (crtc.ra == crtc.reg[9])
			crtc.row_end = 1;
		if (intf != nullptr && intf->on_ra != nullptr)
			intf->on_ra(0, crtc.ra);
	}
	if (crtc.hcount == crtc.reg[0])
		crtc.line_end = 1;
	if (crtc.hcount == crtc.reg[1])
	{
		crtc.hde = 0;
		crtc.ma_row_end = crtc.ma;
		update_display_enable();
	}
	// Counted before the start test, so the first character counts as 0: R2 at 90 and width 10
	// give a pulse over characters 90 to 99.
	if (crtc.hsync)
		crtc.hsync_count = (crtc.hsync_count + 1) & 0x0f;
	if (crtc.hcount == crtc.reg[2] && crtc.hsync_width != 0)
	{
		crtc.hsync = 1;
		call_hsync(machine, 1);
	}
	if (crtc.hsync && crtc.hsync_count == crtc.hsync_width)
	{
		crtc.hsync_count = 0;
		crtc.hsync = 0;
		call_hsync(machine, 0);
	}
	if (intf != nullptr && intf->on_ma != nullptr)
		intf->on_ma(0, crtc.ma);
	if (crtc.ma == crtc.cursor_addr && (crtc.reg[10] & 0x1f) <= crtc.ra && crtc.ra <= crtc.reg[11] && crtc.de)
	{
		crtc.cursor_delay = (crtc.reg[8] >> 6) & 3;
		if (crtc.cursor_delay != 3)
			crtc.pending |= CURSOR_START;
	}
	// Ends the previous clock's cursor before a new one can start, which keeps the pulse one
	// character wide.
	if (crtc.pending & CURSOR_ON)
	{
		crtc.pending &= ~CURSOR_ON;
		crtc.cursor_out = 0;
		if (intf != nullptr && intf->on_cursor != nullptr)
			intf->on_cursor(0, 0);
		if (intf != nullptr && intf->on_cursor_state != nullptr)
			intf->on_cursor_state(0, 0);
	}
	if ((crtc.pending & CURSOR_START) && --crtc.cursor_delay < 0 && (crtc.reg[10] & 0x60) != 0x20)
	{
		crtc.pending = (crtc.pending & ~CURSOR_START) | CURSOR_ON;
		crtc.cursor_out = 1;
		// Frames 26 to 49 of each 50 show the cursor. In the hidden phase cursor_out still rises
		// and on_cursor_state gets 2 instead of 3.
		const int visible = crtc.frame_count > 25;
		if (visible && intf != nullptr && intf->on_cursor != nullptr)
			intf->on_cursor(0, 1);
		if (intf != nullptr && intf->on_cursor_state != nullptr)
			intf->on_cursor_state(0, 2 + visible);
	}
	if ((crtc.pending & DE_RISE) && --crtc.de_on_delay < 0)
	{
		crtc.pending &= ~DE_RISE;
		crtc.de_out = 1;
		if (intf != nullptr && intf->on_display_enable != nullptr)
			intf->on_display_enable(0, 1);
	}
	if ((crtc.pending & DE_FALL) && --crtc.de_off_delay < 0)
	{
		crtc.pending &= ~DE_FALL;
		crtc.de_out = 0;
		if (intf != nullptr && intf->on_display_enable != nullptr)
			intf->on_display_enable(0, 0);
	}
}
