// upd3301.cpp - the uPD3301 CRT controller.
#include "upd3301.h"

#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/machine/chipsave.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <algorithm>
#include <cstring>

namespace {

// Turns a stream of DMA bytes into text rows on a bitmap while producing the retrace and interrupt
// lines. The screen update draws no characters itself: it stores the bitmap pointer, rewinds the
// row position and raises DRQ, and the bytes that then arrive fill a row buffer which is drawn as
// soon as it is full. Command and parameter writes set the geometry, and the last geometry
// parameter resizes the screen and restarts two timers, which rearm themselves on each edge. All
// of it shares one state record, so a frame depends on the geometry and display bit being set
// before the update runs.
constexpr int ROW_CHARS = 80, ROW_ATTRS = 40;

enum { MODE_NONE = 0, MODE_RESET, MODE_READ_LIGHT_PEN, MODE_LOAD_CURSOR, MODE_RESET_COUNTERS };
enum : uint8_t { STATUS_VRTC = 0x02, STATUS_DISPLAY = 0x10 };

struct upd3301_state
{
	devcb_resolved_write_line   out_int, out_drq, out_hrtc, out_vrtc;
	upd3301_display_pixels_func display_func;
	running_device *            screen;
	bitmap_t *                  bitmap;      // of the last update, until the frame's rows are in
	int                         row_line;    // where the next completed row goes
	int                         hrtc, vrtc;
	int                         mode;
	uint8_t                     status;
	int                         param_count;
	// The second index picks one of two buffers: input_buffer names the one being filled, and it
	// flips when a row completes.
	uint8_t                     char_fifo[ROW_CHARS][2];
	uint8_t                     attr_fifo[ROW_ATTRS][2];
	// Bytes received for the current row, counted past the buffer sizes as well, so that dropped
	// bytes still move the row towards completion.
	int                         char_pos, attr_pos;
	int                         input_buffer;
	int                         mn, me;
	int                         dma_mode;
	int                         char_width;
	int                         chars_per_row;
	int                         blink_period;
	int                         rows;
	int                         param2_bit7;
	int                         cursor_mode;
	int                         lines_per_row;
	int                         vretrace_rows;
	int                         hretrace_chars;
	int                         attr_mode[3];
	// Counted in pairs of bytes: a value of 20 makes the row wait for 40 attribute bytes.
	int                         attrs_per_row;
	int                         attr_blink, attr_blink_counter;
	int                         cursor_enabled, cursor_column, cursor_row;
	int                         cursor_blink, cursor_blink_counter;
	emu_timer *                 vrtc_timer;
	emu_timer *                 hrtc_timer;
};

upd3301_state *get_token(running_device *device) { return chip_token<upd3301_state>(device); }

int screen_height(const upd3301_state *s) { return (s->vretrace_rows + s->rows) * s->lines_per_row; }
int text_lines(const upd3301_state *s) { return s->rows * s->lines_per_row; }

void set_drq(upd3301_state *s, int level) { devcb_call_write_line(&s->out_drq, level); }

// Drops both outputs and status bits 1 and 2 but keeps STATUS_DISPLAY, so START DISPLAY can set
// that bit before calling this. DRQ stays low until the next screen update raises it.
void clear_int_drq(upd3301_state *s)
{
	devcb_call_write_line(&s->out_int, 0);
	s->status &= uint8_t(~0x06);
	set_drq(s, 0);
}

// Needs rows, lines per row, both retrace counts and the character width to be current. With the
// power-on values and 8-pixel characters the total is (32 + 80) * 8 = 896 by (6 + 20) * 10 = 260,
// of which 640 by 200 is visible. Without a screen neither timer is armed, so HRTC and VRTC do not
// run.
void reconfigure(running_device *device, upd3301_state *s)
{
	// a frame in progress was drawn for the old geometry
	s->bitmap = nullptr;
	if (s->screen == nullptr)
		return;
	const int width = (s->hretrace_chars + s->chars_per_row) * s->char_width;
	const int height = screen_height(s);
	const rectangle visarea = { 0, s->chars_per_row * s->char_width - 1, 0, text_lines(s) - 1 };
	// The device clock is taken as the pixel rate. Dividing first keeps the product in range: one
	// second in attoseconds multiplied by 896 * 260 would overflow 64 bits.
	const attoseconds_t period = attoseconds_t(ATTOSECONDS_PER_SECOND / device->clock) * width * height;
	video_screen_configure(s->screen, width, height, &visarea, period);
	const int next_line = (video_screen_get_vpos(s->screen) + 1) % height;
	timer_arm_once(s->hrtc_timer, video_screen_get_time_until_pos(s->screen, next_line, 0), 1);
	timer_arm_once(s->vrtc_timer, video_screen_get_time_until_pos(s->screen, 0, 0), 1);
}

// Timer callback whose parameter is the level to output now. Each edge arms the opposite one, so
// the chain runs on until reconfigure arms the timer afresh.
void vrtc_tick(running_machine *, void *ptr, int32_t level)
{
	upd3301_state *s = static_cast<upd3301_state *>(ptr);
	devcb_call_write_line(&s->out_vrtc, level);
	s->vrtc = level;
	if (level)
	{
		// The mask is looked at only on this rising edge; unmasking later in the same frame raises
		// nothing until VRTC next rises.
		if (!s->me)
		{
			s->status |= STATUS_VRTC;
			devcb_call_write_line(&s->out_int, 1);
		}
		timer_arm_once(s->vrtc_timer, video_screen_get_time_until_pos(s->screen, text_lines(s), 0), 0);
	}
	else
		timer_arm_once(s->vrtc_timer, video_screen_get_time_until_pos(s->screen, 0, 0), 1);
}

void hrtc_tick(running_machine *, void *ptr, int32_t level)
{
	upd3301_state *s = static_cast<upd3301_state *>(ptr);
	devcb_call_write_line(&s->out_hrtc, level);
	s->hrtc = level;
	const int v = video_screen_get_vpos(s->screen);
	if (level)
		timer_arm_once(s->hrtc_timer, video_screen_get_time_until_pos(s->screen, v, s->chars_per_row), 0);
	else
		timer_arm_once(s->hrtc_timer, video_screen_get_time_until_pos(s->screen, (v + 1) % screen_height(s), 0), 1);
}

// Draws one completed row at row_line from the given buffer. With no bitmap or display routine it
// returns quietly, and the caller still advances row_line, so the DMA transfer keeps its pace
// without output.
void draw_row(running_device *device, upd3301_state *s, int buffer)
{
	bitmap_t *bitmap = s->bitmap;
	if (bitmap == nullptr || s->display_func == nullptr)
		return;
	const int columns = std::min(s->chars_per_row, ROW_CHARS);
	const bool cursor_shown = s->cursor_enabled && s->cursor_blink;
	for (int lc = 0; lc < s->lines_per_row; lc++)
	{
		const int y = s->row_line + lc;
		// The bitmap may be shorter than the programmed text area; rows or lines below its end are
		// skipped.
		if (y >= bitmap->height)
			break;
		// row_line is a multiple of lines_per_row, so the division gives the text row: with 10
		// lines per row, y 30 to 39 is row 3.
		const bool cursor_line = cursor_shown && y / s->lines_per_row == s->cursor_row;
		for (int sx = 0; sx < columns; sx++)
		{
			const int csr = cursor_line && sx == s->cursor_column;
			s->display_func(device, bitmap, y, sx, s->char_fifo[sx][buffer], uint8_t(lc), 0, 0, 0, 0, 0, csr, 0);
		}
	}
	if (s->chars_per_row > ROW_CHARS)
	{
		// the columns the row buffer has no room for
		const rectangle rest = { ROW_CHARS * s->char_width, s->chars_per_row * s->char_width - 1, s->row_line,
			                     s->row_line + s->lines_per_row - 1 };
		bitmap_fill_rect(bitmap, &rest, palette_get_black_pen(device->machine));
	}
}

void upd3301_start(running_device *device)
{
	upd3301_state *s = get_token(device);
	const upd3301_interface *intf = chip_config<upd3301_interface>(device);
	// The interface is optional: without one there is no display routine or screen, and the width
	// falls back to 8 below.
	if (intf != nullptr)
	{
		devcb_resolve_write_line(&s->out_int, &intf->out_int_func, device);
		devcb_resolve_write_line(&s->out_drq, &intf->out_drq_func, device);
		devcb_resolve_write_line(&s->out_hrtc, &intf->out_hrtc_func, device);
		devcb_resolve_write_line(&s->out_vrtc, &intf->out_vrtc_func, device);
		s->display_func = intf->display_func;
		s->char_width = intf->char_width;
		s->screen = intf->screen_tag != nullptr ? machine_find_device(device->machine, intf->screen_tag) : nullptr;
	}
	if (s->char_width <= 0)
		s->char_width = 8;
	s->vrtc_timer = timer_alloc(device->machine, vrtc_tick, s, __FILE__, __LINE__, "vrtc_tick");
	s->hrtc_timer = timer_alloc(device->machine, hrtc_tick, s, __FILE__, __LINE__, "hrtc_tick");
}

// Clearing me leaves the VRTC interrupt unmasked. With attrs_per_row at 0 a row completes on its
// last character byte, with no attribute bytes expected, until parameter 4 is written. The
// geometry has to be set before the closing reconfigure call, which computes from it.
void upd3301_reset(running_device *device)
{
	upd3301_state *s = get_token(device);
	s->bitmap = nullptr;
	s->row_line = s->hrtc = s->vrtc = s->mode = s->param_count = 0;
	std::memset(s->char_fifo, 0, sizeof(s->char_fifo));
	std::memset(s->attr_fifo, 0, sizeof(s->attr_fifo));
	s->char_pos = s->attr_pos = s->input_buffer = 0;
	s->mn = s->me = s->dma_mode = 0;
	s->blink_period = s->param2_bit7 = s->cursor_mode = 0;
	s->attr_mode[0] = s->attr_mode[1] = s->attr_mode[2] = 0;
	s->attrs_per_row = s->attr_blink = s->attr_blink_counter = 0;
	s->cursor_enabled = s->cursor_column = s->cursor_row = s->cursor_blink = s->cursor_blink_counter = 0;
	s->chars_per_row = 80;
	s->rows = 20;
	s->lines_per_row = 10;
	s->vretrace_rows = 6;
	s->hretrace_chars = 32;
	s->status = 0;
	clear_int_drq(s);
	reconfigure(device, s);
}

// Stores one parameter, chosen by how many came before it. As an example, 0xCE, 0x93, 0x69, 0xBE,
// 0x13 gives DMA mode 1 and 80 characters; blink period 48 and 20 rows; cursor mode 2 and 10
// lines; 6 and 32 retrace units; and 20 attribute pairs.
void reset_parameter(running_device *device, upd3301_state *s, uint8_t data)
{
	switch (s->param_count)
	{
		case 0:
			s->dma_mode = data >> 7;
			s->chars_per_row = (data & 0x7f) + 2;
			break;
		case 1:
			s->blink_period = ((data >> 6) + 1) * 16;
			s->rows = (data & 0x3f) + 1;
			break;
		case 2:
			s->param2_bit7 = data >> 7;
			s->cursor_mode = (data >> 4) & 3;
			s->lines_per_row = (data & 0x1f) + 1;
			break;
		case 3:
			s->vretrace_rows = (data >> 5) + 1;
			s->hretrace_chars = (data & 0x1f) + 2;
			// Parameters 0 to 2 are already stored here, so the whole geometry is known; the
			// attribute count that follows does not affect the screen size.
			reconfigure(device, s);
			break;
		case 4:
			s->attr_mode[0] = (data >> 7) & 1;
			s->attr_mode[1] = (data >> 6) & 1;
			s->attr_mode[2] = (data >> 5) & 1;
			s->attrs_per_row = (data & 0x1f) + 1;
			// Ends the sequence, so further even-offset writes are ignored until another command
			// expects parameters.
			s->mode = MODE_NONE;
			break;
		default:
			break;
	}
}

// A frame counter: true when it reaches the period (a period lowered below
// the count still ends it).
bool count_to(int *counter, int period)
{
	if (++*counter < period)
		return false;
	*counter = 0;
	return true;
}

} // anonymous namespace

uint8_t upd3301_r(running_device *device, uint32_t offset)
{
	upd3301_state *s = get_token(device);
	if (!(offset & 1))
		return 0;
	const uint8_t data = s->status;
	// Only the status bits go: reading 0x12 leaves 0x10, and the INT output stays as it was.
	s->status &= 0xf0;
	return data;
}

void upd3301_w(running_device *device, uint32_t offset, uint8_t data)
{
	upd3301_state *s = get_token(device);
	if (!(offset & 1))
	{
		if (s->mode == MODE_RESET)
			reset_parameter(device, s, data);
		else if (s->mode == MODE_LOAD_CURSOR)
		{
			if (s->param_count == 0)
				s->cursor_column = data & 0x7f;
			else if (s->param_count == 1)
			{
				s->cursor_row = data & 0x3f;
				s->mode = MODE_NONE;
			}
		}
		else
			return;
		s->param_count++;
		return;
	}
	// A command abandons whatever parameters the previous one was still waiting for; those already
	// taken keep their effect.
	s->mode = MODE_NONE;
	s->param_count = 0;
	switch (data & 0xe0)
	{
		case 0x00:   // RESET
			s->mode = MODE_RESET;
			s->status &= uint8_t(~STATUS_DISPLAY);
			clear_int_drq(s);
			break;
		case 0x20:   // START DISPLAY
			s->status |= STATUS_DISPLAY;
			clear_int_drq(s);
			break;
		case 0x40:   // SET INTERRUPT MASK
			s->me = data & 1;
			s->mn = (data >> 1) & 1;
			break;
		case 0x60:   // READ LIGHT PEN
			s->mode = MODE_READ_LIGHT_PEN;
			break;
		case 0x80:   // LOAD CURSOR POSITION
			s->mode = MODE_LOAD_CURSOR;
			s->cursor_enabled = data & 1;
			break;
		// Unlike clear_int_drq this leaves DRQ alone, so acknowledging the interrupt in mid-frame
		// does not stop the row transfer.
		case 0xa0:   // RESET INTERRUPT
			devcb_call_write_line(&s->out_int, 0);
			s->status &= uint8_t(~0x06);
			break;
		case 0xc0:   // RESET COUNTERS
			s->mode = MODE_RESET_COUNTERS;
			clear_int_drq(s);
			break;
		default:
			break;
	}
}

// Takes a row's character bytes first, then its attribute bytes. With 80 characters and 20
// attribute pairs, the 120th byte completes the row, which is drawn and the buffers swapped.
void upd3301_dma_data_w(running_device *device, uint32_t, uint8_t data)
{
	upd3301_state *s = get_token(device);
	if (s->row_line >= text_lines(s))
		return;   // the frame is complete
	if (s->char_pos < s->chars_per_row)
	{
		if (s->char_pos < ROW_CHARS)
			s->char_fifo[s->char_pos][s->input_buffer] = data;
		s->char_pos++;
	}
	else
	{
		if (s->attr_pos < ROW_ATTRS)
			s->attr_fifo[s->attr_pos][s->input_buffer] = data;
		s->attr_pos++;
	}
	if (s->char_pos != s->chars_per_row || s->attr_pos != 2 * s->attrs_per_row)
		return;
	// The positions are cleared and the buffers swapped before drawing, so the completed row is
	// passed by its saved index.
	s->char_pos = s->attr_pos = 0;
	const int completed = s->input_buffer;
	s->input_buffer ^= 1;
	draw_row(device, s, completed);
	s->row_line += s->lines_per_row;
	// The last row ends the request for this frame; the check at the top then discards late bytes
	// until an update rewinds row_line.
	if (s->row_line >= text_lines(s))
		set_drq(s, 0);
}

int upd3301_hrtc_r(running_device *device) { return get_token(device)->hrtc; }
int upd3301_vrtc_r(running_device *device) { return get_token(device)->vrtc; }

void upd3301_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	upd3301_state *s = get_token(device);
	// While the display is off DRQ is not raised and the blink counters stand still.
	if (!(s->status & STATUS_DISPLAY))
	{
		bitmap_fill_rect(bitmap, cliprect, palette_get_black_pen(device->machine));
		return;
	}
	s->bitmap = bitmap;
	s->row_line = 0;
	// Discards a row left partly received by the previous frame, so the first byte of this frame
	// lands in column 0.
	s->char_pos = s->attr_pos = 0;
	// count_to must run first so the counter advances; the period test then stops toggling when it
	// is 0, as after a reset. With a period of 16 the cursor changes state every 16 updates and
	// the attribute blink every 32. The cursor starts hidden, since cursor_blink is reset to 0.
	if (count_to(&s->cursor_blink_counter, s->blink_period) && s->blink_period != 0)
		s->cursor_blink ^= 1;
	if (count_to(&s->attr_blink_counter, 2 * s->blink_period) && s->blink_period != 0)
		s->attr_blink ^= 1;
	// Raised last, once the bitmap and positions are ready, because the callback may start feeding
	// bytes.
	set_drq(s, 1);
}

// Answers one query per call by filling the member of info that fits it. The start and reset
// routines are stored as a generic function pointer and have to be cast back to their own type
// before being called.
void upd3301_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(upd3301_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(upd3301_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(upd3301_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "NEC uPD3301"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "NEC uPD3301"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/video/upd3301.cpp"); break;
	}
}
