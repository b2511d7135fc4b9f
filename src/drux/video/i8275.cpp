// i8275.cpp - the Intel 8275 CRT controller.
#include "drux/video/i8275.h"

#include "emu/emupal.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Turns a stream of DMA bytes into screen rows for a driver-supplied drawing callback. Commands
// written to the odd port set the geometry, the cursor and the display state, and their parameters
// pass through the even port. While video is on, each i8275_update restarts the frame and raises
// the DMA request. i8275_dma_w then fills one of two row buffers, draws each row as soon as it is
// complete and drops the request after the last one. Screen attributes found in the data carry on
// from character to character and row to row until the next update clears them.
constexpr int ROW_BYTES = 80, FIFO_BYTES = 16;
enum : uint8_t
{
	ST_IMPROPER = 0x08, ST_VIDEO = 0x04, ST_IRQ = 0x20, ST_IRQ_ENABLE = 0x40
};
enum { PARAM_NONE = 0, PARAM_READ = 1, PARAM_WRITE = 2 };

// The geometry fields hold counts less one, as the reset command delivers them, so loops over them
// run up to and including the stored value.
struct i8275_state
{
	// Resolved at start from the static configuration, like the screen below; i8275_reset leaves
	// them alone.
	devcb_resolved_write_line out_drq_func, out_irq_func;
	running_device *          screen;
	const i8275_interface *   intf;
	running_device *          device;
	// saved, in this order
	uint8_t status_reg, num_of_params, current_command, param_type, cursor_col, cursor_row, light_pen_col,
	        light_pen_row, rows_type, chars_per_row, vert_retrace_rows, rows_per_frame, undeline_line_num,
	        lines_per_row, line_counter_mode, field_attribute_mode, cursor_format, hor_retrace_count,
	        burst_space_code, burst_count_code;
	// DMA fills the buffer named by row_buffer; on completion the index flips and the full one is
	// drawn.
	uint8_t row[2][ROW_BYTES];
	// With field_attribute_mode 0, the characters to show in the cells taken up by attribute
	// codes, in order of arrival.
	uint8_t fifo[2][FIFO_BYTES];
	// row_pos counts bytes of the current row, and fifo_next is 1 when the next DMA byte belongs
	// in fifo.
	int     row_pos, row_buffer, fifo_write, fifo_next;
	uint8_t last_attribute;
	// line counts scan lines down the frame, current_row counts character rows.
	int     line, current_row;
	int     cursor_blink, char_blink;
	int     lineattr, rvv, gpa, hlgt, underline, blink;
};

i8275_state *get_safe_token(running_device *device)
{
	return static_cast<i8275_state *>(device->token);
}

// Looks up the screen and both callbacks once, then registers the byte registers for saving. The
// code that uses the screen pointer checks it for null.
void i8275_start(running_device *device)
{
	i8275_state *chip = get_safe_token(device);
	chip->device = device;
	chip->intf = static_cast<const i8275_interface *>(device->baseconfig->static_config);
	chip->screen = machine_find_device(device->machine, chip->intf->screen_tag);
	devcb_resolve_write_line(&chip->out_drq_func, &chip->intf->out_drq_func, device);
	devcb_resolve_write_line(&chip->out_irq_func, &chip->intf->out_irq_func, device);
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const struct { const char *name; uint8_t *field; } entries[] = {
		{ "i8275->status_reg", &chip->status_reg }, { "i8275->num_of_params", &chip->num_of_params },
		{ "i8275->current_command", &chip->current_command }, { "i8275->param_type", &chip->param_type },
		{ "i8275->cursor_col", &chip->cursor_col }, { "i8275->cursor_row", &chip->cursor_row },
		{ "i8275->light_pen_col", &chip->light_pen_col }, { "i8275->light_pen_row", &chip->light_pen_row },
		{ "i8275->rows_type", &chip->rows_type }, { "i8275->chars_per_row", &chip->chars_per_row },
		{ "i8275->vert_retrace_rows", &chip->vert_retrace_rows }, { "i8275->rows_per_frame", &chip->rows_per_frame },
		{ "i8275->undeline_line_num", &chip->undeline_line_num }, { "i8275->lines_per_row", &chip->lines_per_row },
		{ "i8275->line_counter_mode", &chip->line_counter_mode },
		{ "i8275->field_attribute_mode", &chip->field_attribute_mode },
		{ "i8275->cursor_format", &chip->cursor_format }, { "i8275->hor_retrace_count", &chip->hor_retrace_count },
		{ "i8275->burst_space_code", &chip->burst_space_code }, { "i8275->burst_count_code", &chip->burst_count_code },
	};
	for (const auto &e : entries)
		state_register_entry(device->machine, module, tag, 0, e.name, e.field, 1, 1, __FILE__, __LINE__);
	// the screen's size at the next start: the reset command's fields
	running_machine *machine = device->machine;
	// The limits are the widths of the bit fields i8275_w stores, so any value a command can set
	// passes.
	state_require_range(machine, chip->chars_per_row, 0, 0x7f, "the i8275's characters per row");
	state_require_range(machine, chip->rows_per_frame, 0, 0x3f, "the i8275's rows per frame");
	state_require_range(machine, chip->lines_per_row, 0, 0x0f, "the i8275's lines per row");
	state_require_bool(machine, chip->rows_type, "the i8275's row type");
}

void i8275_reset(running_device *device)
{
	i8275_state *chip = get_safe_token(device);
	// Clears the run of byte registers from status_reg to burst_count_code in one go. It relies on
	// their being declared next to each other; a new register belongs between those two, or it is
	// not cleared here.
	std::memset(&chip->status_reg, 0, size_t(&chip->burst_count_code - &chip->status_reg) + 1);
	chip->row_pos = chip->row_buffer = chip->fifo_write = chip->fifo_next = 0;
	chip->line = chip->current_row = 0;
	chip->cursor_blink = chip->char_blink = 0;
	chip->lineattr = chip->rvv = chip->gpa = chip->hlgt = chip->underline = chip->blink = 0;
}

// With char_width 6 and stored values of 79, 24 and 9, this gives 6 * 80 = 480 by 25 * 10 = 250,
// or 500 high when rows_type is set. The frame period is read back and passed on, so the refresh
// rate does not change.
void configure_screen(i8275_state *chip)
{
	const int width = chip->intf->char_width * (chip->chars_per_row + 1);
	int height = (chip->rows_per_frame + 1) * (chip->lines_per_row + 1);
	if (chip->rows_type)
		height *= 2;
	if (chip->screen == nullptr || width <= 0 || height <= 0)
		return;
	const rectangle visarea = { 0, width - 1, 0, height - 1 };
	const attotime period = video_screen_get_frame_period(chip->screen);
	video_screen_configure(chip->screen, width, height, &visarea,
	                       period.attoseconds + attoseconds_t(period.seconds) * ATTOSECONDS_PER_SECOND);
}

// Walks the row once per scan line, since the callback draws one line of one character at a time.
// The attributes left by the last line drawn are those the next row begins with.
void draw_row(i8275_state *chip, int buffer)
{
	const int lines = chip->lines_per_row;
	const int height = chip->screen != nullptr ? video_screen_get_height(chip->screen) : 0;
	// every line of the row starts from the attributes the row starts with
	const int start[6] = { chip->lineattr, chip->rvv, chip->gpa, chip->hlgt, chip->underline, chip->blink };
	for (int l = 0; l <= lines; l++, chip->line++)
	{
		// The previous line's walk has changed these, and each line must see the same attributes
		// in the same cells.
		chip->lineattr = start[0];
		chip->rvv = start[1];
		chip->gpa = start[2];
		chip->hlgt = start[3];
		chip->underline = start[4];
		chip->blink = start[5];
		// lines past the screen are not drawn
		if (chip->line >= height || chip->intf->display_func == nullptr)
			continue;
		const uint8_t counter = uint8_t(chip->line_counter_mode ? (l + lines) % (lines + 1) : l);
		// An underline position of 8 or more blanks the first and last line of each row.
		const bool blanked = (chip->undeline_line_num & 0x08) && (l == 0 || l == lines);
		int fifo_read = 0;
		for (int i = 0; i <= chip->chars_per_row; i++)
		{
			// A row may be set to as many as 128 characters; cells past the 80 stored bytes are
			// passed on as code 0.
			uint8_t c = i < ROW_BYTES ? chip->row[buffer][i] : 0;
			uint8_t vsp = 0;
			bool shows_character = true;
			if (c & 0x80)
			{
				// Codes from 0xc0 up reset lineattr, while 0x80 to 0xbf load the five field
				// attributes: 0x92 turns on blink and rvv and clears the others.
				if ((c & 0xc0) == 0xc0)
					chip->lineattr = 0;
				else
				{
					chip->hlgt = c & 1;
					chip->blink = (c >> 1) & 1;
					chip->gpa = (c >> 2) & 3;
					chip->rvv = (c >> 4) & 1;
					chip->underline = (c >> 5) & 1;
				}
				if (chip->field_attribute_mode == 0)
				{
					// The attribute's cell shows the queued character instead, already under the
					// new attributes. fifo_read restarts on every line, so each line pairs codes
					// and characters alike.
					c = chip->fifo[buffer][fifo_read];
					fifo_read = (fifo_read + 1) % FIFO_BYTES;
				}
				else
				{
					// In the other mode the attribute takes up a blank cell.
					vsp = 1;
					shows_character = false;
				}
			}
			// Blinking characters are hidden for 32 updates and shown for the next 32.
			if (shows_character && (blanked || (chip->blink && chip->char_blink <= 31)))
				vsp = 1;
			bool cursor = false;
			if (chip->current_row == chip->cursor_row && i == chip->cursor_col - chip->intf->cursor_shift)
			{
				// Format bit 1 makes the cursor steady; without it the cursor is on for 16 updates
				// out of 32.
				cursor = (chip->cursor_format & 2) || chip->cursor_blink < 16;
				// Format bit 0 narrows the cursor from the full cell to the underline line.
				if (chip->cursor_format & 1)
					cursor = cursor && l == chip->undeline_line_num;
			}
			const uint8_t lten = uint8_t(cursor || (chip->underline && l == chip->undeline_line_num));
			chip->intf->display_func(chip->device, chip->intf->char_width * i, chip->line, counter, c & 0x7f,
			                         uint8_t(chip->lineattr), lten, uint8_t(chip->rvv), vsp, uint8_t(chip->gpa),
			                         uint8_t(chip->hlgt));
		}
	}
}

} // anonymous namespace

uint8_t i8275_r(running_device *device, uint32_t offset)
{
	i8275_state *chip = get_safe_token(device);
	if (offset & 1)
	{
		const uint8_t status = chip->status_reg;
		// Reading acknowledges: 0x6c is returned once and leaves 0x44, with the interrupt and
		// improper-command bits cleared but video and interrupt enable kept.
		chip->status_reg &= 0xc4;
		return status;
	}
	if (chip->param_type != PARAM_READ)
	{
		logerror("i8275 : ERROR reading parameter\n");
		chip->status_reg |= ST_IMPROPER;
		return 0;
	}
	if (chip->num_of_params == 0)
	{
		chip->status_reg |= ST_IMPROPER;
		return 0;
	}
	// The count doubles as the position in the list: column at 2, row at 1.
	const uint8_t value = chip->num_of_params == 2 ? chip->light_pen_col : chip->light_pen_row;
	chip->num_of_params--;
	return value;
}

void i8275_w(running_device *device, uint32_t offset, uint8_t data)
{
	i8275_state *chip = get_safe_token(device);
	if (offset & 1)
	{
		// A command that comes before the previous one's parameters are finished is dropped, and
		// the status records it. This also holds for light pen values not yet read.
		if (chip->num_of_params != 0)
		{
			chip->status_reg |= ST_IMPROPER;
			return;
		}
		// The top three bits select the command; the low bits matter just for start display, which
		// takes its burst codes from them.
		chip->current_command = data >> 5;
		chip->num_of_params = 0;
		chip->param_type = PARAM_NONE;
		switch (chip->current_command)
		{
			case 0:
				chip->num_of_params = 4;
				chip->param_type = PARAM_WRITE;
				chip->status_reg &= ~(ST_VIDEO | ST_IRQ_ENABLE);
				break;
			case 1:
				chip->status_reg |= ST_VIDEO | ST_IRQ_ENABLE;
				chip->burst_space_code = (data >> 2) & 7;
				chip->burst_count_code = data & 3;
				// The reset parameters are complete by now, as an unfinished list would have
				// blocked this command.
				configure_screen(chip);
				break;
			case 2: chip->status_reg &= ~ST_VIDEO; break;
			case 3:
				chip->num_of_params = 2;
				chip->param_type = PARAM_READ;
				break;
			case 4:
				chip->num_of_params = 2;
				chip->param_type = PARAM_WRITE;
				break;
			case 5: chip->status_reg |= ST_IRQ_ENABLE; break;
			case 6: chip->status_reg &= ~ST_IRQ_ENABLE; break;
			default: break;
		}
		return;
	}
	if (chip->param_type != PARAM_WRITE)
	{
		logerror("i8275 : ERROR writing parameter\n");
		chip->status_reg |= ST_IMPROPER;
		return;
	}
	if (chip->num_of_params == 0)
	{
		chip->status_reg |= ST_IMPROPER;
		return;
	}
	// num_of_params counts down, so 4 is the first reset parameter and 1, the default case, the
	// last.
	if (chip->current_command == 0)
		switch (chip->num_of_params)
		{
			case 4:
				// 0x4f gives 80 characters a row with rows_type 0.
				chip->rows_type = data >> 7;
				chip->chars_per_row = data & 0x7f;
				break;
			case 3:
				chip->vert_retrace_rows = data >> 6;
				chip->rows_per_frame = data & 0x3f;
				break;
			case 2:
				chip->undeline_line_num = data >> 4;
				chip->lines_per_row = data & 0x0f;
				break;
			default:
				chip->line_counter_mode = data >> 7;
				chip->field_attribute_mode = (data >> 6) & 1;
				chip->cursor_format = (data >> 4) & 3;
				chip->hor_retrace_count = data & 0x0f;
				break;
		}
	else if (chip->current_command == 4)
	{
		if (chip->num_of_params == 2)
			chip->cursor_col = data;
		else
			chip->cursor_row = data;
	}
	// Comes last because the choices above depend on the count before this byte.
	chip->num_of_params--;
}

void i8275_dma_w(running_device *device, uint32_t, uint8_t data)
{
	i8275_state *chip = get_safe_token(device);
	// Remembered because row_buffer flips before the row is drawn.
	const int buffer = chip->row_buffer;
	if (chip->fifo_next)
	{
		chip->fifo_next = 0;
		// This byte takes up no cell, so row_pos stays: a row of 80 cells with two attributes
		// inside it needs 82 DMA bytes.
		chip->fifo[buffer][chip->fifo_write] = data & 0x7f;
		chip->fifo_write = (chip->fifo_write + 1) % FIFO_BYTES;
		// After the code 0xf1 the following byte ends the row early, by moving row_pos to where
		// the completion test below succeeds.
		if (chip->last_attribute == 0xf1)
			chip->row_pos = chip->chars_per_row + 1;
	}
	else
	{
		// bytes past the row buffer are counted but not kept
		if (chip->row_pos < ROW_BYTES)
			chip->row[buffer][chip->row_pos] = data;
		chip->row_pos++;
		if (chip->field_attribute_mode == 0 && (data & 0x80))
		{
			chip->last_attribute = data;
			chip->fifo_next = 1;
		}
	}
	// True once chars_per_row + 1 cells are in: with 79 stored, when row_pos reaches 80.
	if (chip->row_pos - 1 == chip->chars_per_row)
	{
		chip->row_pos = 0;
		chip->fifo_write = 0;
		chip->row_buffer ^= 1;
		draw_row(chip, buffer);
		// Advanced after drawing, since draw_row compares it with the cursor row.
		chip->current_row++;
	}
	if (chip->current_row == chip->rows_per_frame + 1)
	{
		chip->line = 0;
		chip->current_row = 0;
		// No more data is requested until i8275_update raises the line for the next frame.
		devcb_call_write_line(&chip->out_drq_func, 0);
	}
}

// Starts a frame and does not draw characters itself: their pixels come from the callback as DMA
// bytes arrive. With video off it fills the area with black.
void i8275_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	i8275_state *chip = get_safe_token(device);
	chip->line = 0;
	chip->lineattr = chip->rvv = chip->gpa = chip->hlgt = chip->underline = chip->blink = 0;
	chip->row_pos = 0;
	chip->fifo_write = 0;
	if (chip->status_reg & ST_VIDEO)
	{
		// The blink counters advance once per update and stand still while video is off.
		chip->cursor_blink = (chip->cursor_blink + 1) % 32;
		chip->char_blink = (chip->char_blink + 1) % 64;
		// Raised after the row positions are cleared, so that the bytes it brings start a fresh
		// row.
		devcb_call_write_line(&chip->out_drq_func, 1);
	}
	else
		bitmap_fill_rect(bitmap, cliprect, palette_get_black_pen(device->machine));
	// The flag stays set until the status register is read.
	if (chip->status_reg & ST_IRQ_ENABLE)
		chip->status_reg |= ST_IRQ;
}

// Answers one property per call and leaves info untouched for a state not listed. The token size
// must be that of i8275_state, because get_safe_token casts the token to it.
void i8275_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(i8275_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(i8275_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(i8275_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Intel 8275"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Intel 8275"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/i8275"); break;
	}
}
