// crt9007.cpp - the SMC CRT9007 CRT video processor and controller.
#include "drux/video/crt9007.h"

#include "emu/emupal.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstring>

namespace {

// Models the chip as a register array with two timers and a line-by-line display callback. Writes
// to the ten timing registers lead to recompute_parameters, which configures the screen and arms
// the sync timers once the values are complete; each tick then arms the next edge. crt9007_update
// reads the address, row and cursor registers as it draws and passes each scan line to the
// callback. The start and reset registers switch the picture on and off, whether they are read or
// written.
enum : uint32_t
{
	CHARACTERS_PER_HORIZONTAL_PERIOD = 0x00, CHARACTERS_PER_DATA_ROW = 0x01, HORIZONTAL_DELAY = 0x02,
	HORIZONTAL_SYNC_WIDTH = 0x03, VERTICAL_SYNC_WIDTH = 0x04, VERTICAL_DELAY = 0x05, PIN_CONFIGURATION = 0x06,
	VISIBLE_DATA_ROWS_PER_FRAME = 0x07, SCAN_LINES_PER_DATA_ROW = 0x08, SCAN_LINES_PER_FRAME = 0x09,
	DMA_CONTROL = 0x0a, OPERATION_MODE = 0x0b, TABLE_START_LOW = 0x0c, TABLE_START_HIGH = 0x0d,
	AUXILIARY_ADDRESS_1_LOW = 0x0e, AUXILIARY_ADDRESS_1_HIGH = 0x0f, SEQUENTIAL_BREAK_1 = 0x10,
	DATA_ROW_START = 0x11, DATA_ROW_END = 0x12, AUXILIARY_ADDRESS_2_LOW = 0x13, AUXILIARY_ADDRESS_2_HIGH = 0x14,
	START = 0x15, RESET = 0x16, SMOOTH_SCROLL = 0x17, VERTICAL_CURSOR = 0x18, HORIZONTAL_CURSOR = 0x19,
	INTERRUPT_ENABLE = 0x1a, LAST_NAMED = 0x1a, VERTICAL_CURSOR_READ = 0x38, HORIZONTAL_CURSOR_READ = 0x39,
	STATUS = 0x3a, LIGHT_PEN_VERTICAL = 0x3b, LIGHT_PEN_HORIZONTAL = 0x3c, REGISTERS = 0x3d
};

struct crt9007_state
{
	devcb_resolved_write_line out_int_func, out_dmar_func, out_hs_func, out_vs_func;
	devcb_resolved_read8      in_vd_func;
	crt9007_display_func      display_func;
	running_device *          screen;
	running_device *          device;
	// Sized to reach the highest readable offset, 0x3c; crt9007_w rejects offsets beyond it.
	uint8_t                   reg[REGISTERS];
	uint8_t                   status;
	int32_t                   disp;
	int32_t                   hpixels_per_column;
	// In scan lines. vfp is the line where the first data row begins and may be negative.
	int32_t                   vsync_start, vsync_end, vfp;
	// In pixels. hfp is the x position of the first character, handed to the display callback.
	int32_t                   hsync_start, hsync_end, hfp;
	emu_timer *               vsync_timer, *hsync_timer;
	log_once                  said;   // SAID_*
};

// An invalid register is logged at the first read and the first write: a
// program that polls one would otherwise log every access.
enum { SAID_INVALID_READ, SAID_INVALID_WRITE };

crt9007_state *get_safe_token(running_device *device)
{
	return static_cast<crt9007_state *>(device->token);
}

const char *tag_of(const crt9007_state *chip)
{
	return dynstr_text(&chip->device->tag);
}

// Zero in any of these five registers counts as not yet programmed; delays and sync widths may be
// zero. Since the frame register is among them, vertical_total is at least 1 whenever this holds.
bool timing_complete(const crt9007_state *chip)
{
	return chip->reg[CHARACTERS_PER_HORIZONTAL_PERIOD] && chip->reg[CHARACTERS_PER_DATA_ROW] &&
	       chip->reg[VISIBLE_DATA_ROWS_PER_FRAME] && chip->reg[SCAN_LINES_PER_DATA_ROW] &&
	       chip->reg[SCAN_LINES_PER_FRAME];
}

// The frame's line count has 11 bits, the top three kept in bits 5-7 of the data row register.
// With 0x2b there and 0x06 in the frame register, the total is 0x106 = 262.
int vertical_total(const crt9007_state *chip)
{
	return ((chip->reg[SCAN_LINES_PER_DATA_ROW] << 3) & 0x700) | chip->reg[SCAN_LINES_PER_FRAME];
}

// Sets a one-shot for the moment the beam reaches the position. state is the level that the tick
// will put on the sync output.
void arm(crt9007_state *chip, emu_timer *timer, int line, int pixel, int state)
{
	timer_arm_once(timer, video_screen_get_time_until_pos(chip->screen, line, pixel), state);
}

void vsync_tick(running_machine *, void *ptr, int32_t state)
{
	crt9007_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	devcb_call_write_line(&chip->out_vs_func, state);
	if (state)
		arm(chip, chip->vsync_timer, chip->vsync_start, 0, 0);
	else
		arm(chip, chip->vsync_timer, chip->vsync_end, 0, 1);
}

void hsync_tick(running_machine *, void *ptr, int32_t state)
{
	crt9007_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	devcb_call_write_line(&chip->out_hs_func, state);
	// Read after the output callback and used to place the next edge: a 1 is followed by a 0
	// further along the same line, a 0 by a 1 at the start of the next.
	const int line = video_screen_get_vpos(chip->screen);
	if (state)
		arm(chip, chip->hsync_timer, line, chip->hsync_start, 0);
	else
	{
		// a frame of no lines (registers half written) keeps the screen's frame
		const int total = vertical_total(chip);
		arm(chip, chip->hsync_timer, (line + 1) % (total > 0 ? total : video_screen_get_height(chip->screen)), 0, 1);
	}
}

// Derives sync positions, visible area and frame period from the registers, then restarts both
// timers. It runs again after each timing register write, pixel width change or clock change.
void recompute_parameters(crt9007_state *chip)
{
	// Returning early leaves the previous screen setup and timers as they were. The clock is
	// tested because it is a divisor below.
	if (!timing_complete(chip) || chip->screen == nullptr || chip->device->clock == 0 || chip->hpixels_per_column <= 0)
		return;
	const int hpc = chip->hpixels_per_column;
	const int horiz = chip->reg[CHARACTERS_PER_HORIZONTAL_PERIOD] * hpc;
	const int vert = vertical_total(chip);
	// The clock is taken as the pixel rate. Dividing before multiplying keeps the product within
	// 64 bits, since a second is already 1e18 attoseconds.
	const attoseconds_t frame = attoseconds_t(ATTOSECONDS_PER_SECOND / chip->device->clock) * horiz * vert;
	// Sync takes up the end of the line, and what lies before it is the visible area. For 100
	// characters of 8 pixels with a sync width of 8, it starts at 736 and pixels 0-735 are
	// visible.
	chip->hsync_start = (chip->reg[CHARACTERS_PER_HORIZONTAL_PERIOD] - chip->reg[HORIZONTAL_SYNC_WIDTH]) * hpc;
	chip->hsync_end = 0;
	chip->hfp = (chip->reg[HORIZONTAL_DELAY] - chip->reg[HORIZONTAL_SYNC_WIDTH]) * hpc;
	chip->vsync_start = vert - chip->reg[VERTICAL_SYNC_WIDTH];
	chip->vsync_end = 0;
	chip->vfp = chip->reg[VERTICAL_DELAY] - 1 - chip->reg[VERTICAL_SYNC_WIDTH];
	rectangle visarea = { 0, chip->hsync_start - 1, 0, chip->vsync_start - 1 };
	logerror("CRT9007 '%s' Screen: %u x %u @ %f Hz\n", tag_of(chip), unsigned(horiz), unsigned(vert),
	         1.0 / (double(frame) * 1e-18));
	logerror("CRT9007 '%s' Visible Area: (%u, %u) - (%u, %u)\n", tag_of(chip), unsigned(visarea.min_x),
	         unsigned(visarea.min_y), unsigned(visarea.max_x), unsigned(visarea.max_y));
	// a sync wider than the period leaves no visible area to configure
	if (visarea.max_x < 0 || visarea.max_y < 0)
		return;
	// The screen is configured before the timers are armed, because the time to a beam position
	// depends on the new geometry.
	video_screen_configure(chip->screen, horiz, vert, &visarea, frame);
	// Both cycles begin with the falling edge, state 0, and the ticks alternate from there. vert
	// cannot be 0 here, as the guard above requires a non-zero frame register.
	arm(chip, chip->hsync_timer, (video_screen_get_vpos(chip->screen) + 1) % vert, chip->hsync_start, 0);
	arm(chip, chip->vsync_timer, chip->vsync_start, 0, 0);
}

// Resolves the configured callbacks and allocates the timers without arming them; they first run
// when the timing registers have been filled in.
void crt9007_start(running_device *device)
{
	crt9007_state *chip = get_safe_token(device);
	const crt9007_interface *intf = static_cast<const crt9007_interface *>(device->baseconfig->static_config);
	// tag_of and recompute_parameters reach the device through this pointer.
	chip->device = device;
	devcb_resolve_write_line(&chip->out_int_func, &intf->out_int_func, device);
	devcb_resolve_write_line(&chip->out_dmar_func, &intf->out_dmar_func, device);
	devcb_resolve_write_line(&chip->out_hs_func, &intf->out_hs_func, device);
	devcb_resolve_write_line(&chip->out_vs_func, &intf->out_vs_func, device);
	devcb_resolve_read8(&chip->in_vd_func, &intf->in_vd_func, device);
	chip->display_func = intf->display_func;
	chip->hpixels_per_column = intf->hpixels_per_column;
	chip->screen = machine_find_device(device->machine, intf->screen_tag);
	// The device is passed as the timer's pointer, from which the ticks find their state.
	chip->vsync_timer = timer_alloc(device->machine, vsync_tick, device, __FILE__, __LINE__, "vsync_tick");
	chip->hsync_timer = timer_alloc(device->machine, hsync_tick, device, __FILE__, __LINE__, "hsync_tick");
}

void crt9007_reset(running_device *) {}

// Logs a register write in decoded form and changes no state. The register must already be stored,
// as some cases combine it with others. The low halves of address pairs have no case of their own:
// the pair is logged when its high half is written.
void log_register(crt9007_state *chip, uint32_t offset, uint8_t data)
{
	const char *tag = tag_of(chip);
	const uint8_t *reg = chip->reg;
	switch (offset)
	{
		case CHARACTERS_PER_HORIZONTAL_PERIOD:
			logerror("CRT9007 '%s' Characters per Horizontal Period: %u\n", tag, unsigned(data));
			break;
		case CHARACTERS_PER_DATA_ROW:
			// The register holds the count less one, so 0x4f is logged as 80. Rows per frame and
			// lines per row work the same way.
			logerror("CRT9007 '%s' Characters per Data Row: %u\n", tag, unsigned(data) + 1);
			break;
		case HORIZONTAL_DELAY: logerror("CRT9007 '%s' Horizontal Delay: %u\n", tag, unsigned(data)); break;
		case HORIZONTAL_SYNC_WIDTH: logerror("CRT9007 '%s' Horizontal Sync Width: %u\n", tag, unsigned(data)); break;
		case VERTICAL_SYNC_WIDTH: logerror("CRT9007 '%s' Vertical Sync Width: %u\n", tag, unsigned(data)); break;
		case VERTICAL_DELAY: logerror("CRT9007 '%s' Vertical Delay: %u\n", tag, unsigned(data) - 1); break;
		case PIN_CONFIGURATION:
			logerror("CRT9007 '%s' Pin Configuration: %u\n", tag, unsigned(data >> 6));
			logerror("CRT9007 '%s' Cursor Skew: %u\n", tag, unsigned((data >> 3) & 7));
			logerror("CRT9007 '%s' Blank Skew: %u\n", tag, unsigned(data & 7));
			break;
		case VISIBLE_DATA_ROWS_PER_FRAME:
			logerror("CRT9007 '%s' Visible Data Rows per Frame: %u\n", tag, unsigned(data) + 1);
			break;
		case SCAN_LINES_PER_DATA_ROW:
			logerror("CRT9007 '%s' Scan Lines per Data Row: %u\n", tag, unsigned(data & 0x1f) + 1);
			break;
		case SCAN_LINES_PER_FRAME:
			logerror("CRT9007 '%s' Scan Lines per Frame: %u\n", tag, unsigned(vertical_total(chip)));
			break;
		case DMA_CONTROL:
			logerror("CRT9007 '%s' DMA Burst Count: %u\n", tag, unsigned(data & 0x0f));
			logerror("CRT9007 '%s' DMA Burst Delay: %u\n", tag, unsigned((data >> 4) & 7));
			logerror("CRT9007 '%s' DMA Disable: %u\n", tag, unsigned(data >> 7));
			break;
		case OPERATION_MODE:
			logerror("CRT9007 '%s' %s Height Cursor\n", tag, (data & 1) ? "Single" : "Double");
			logerror("CRT9007 '%s' Operation Mode: %u\n", tag, unsigned((data >> 1) & 7));
			logerror("CRT9007 '%s' Interlace Mode: %u\n", tag, unsigned((data >> 4) & 3));
			logerror("CRT9007 '%s' %s Mechanism\n", tag, (data & 0x40) ? "Page Blank" : "Smooth Scroll");
			break;
		case TABLE_START_HIGH:
			// The low six bits are address bits 8-13 and the top two the mode. High 0x45 with low
			// 0x20 is logged as address 0520, mode 1.
			logerror("CRT9007 '%s' Table Start Register: %04x\n", tag, unsigned(((data << 8) & 0x3f00) | reg[TABLE_START_LOW]));
			logerror("CRT9007 '%s' Address Mode: %u\n", tag, unsigned(data >> 6));
			break;
		case AUXILIARY_ADDRESS_1_HIGH:
			logerror("CRT9007 '%s' Auxialiary Address Register 1: %04x\n", tag,
			         unsigned(((data << 8) & 0x3f00) | reg[AUXILIARY_ADDRESS_1_LOW]));
			logerror("CRT9007 '%s' Row Attributes: %u\n", tag, unsigned(data >> 6));
			break;
		case SEQUENTIAL_BREAK_1: logerror("CRT9007 '%s' Sequential Break Register 1: %u\n", tag, unsigned(data)); break;
		case DATA_ROW_START: logerror("CRT9007 '%s' Data Row Start Register: %u\n", tag, unsigned(data)); break;
		case DATA_ROW_END:
			logerror("CRT9007 '%s' Data Row End/Sequential Break Register 2: %u\n", tag, unsigned(data));
			break;
		case AUXILIARY_ADDRESS_2_HIGH:
			logerror("CRT9007 '%s' Auxiliary Address Register 2: %04x\n", tag,
			         unsigned(((data << 8) & 0x3f00) | reg[AUXILIARY_ADDRESS_2_LOW]));
			logerror("CRT9007 '%s' Row Attributes: %u\n", tag, unsigned(data >> 6));
			break;
		case START: logerror("CRT9007 '%s' Start\n", tag); break;
		case RESET: logerror("CRT9007 '%s' Reset\n", tag); break;
		case SMOOTH_SCROLL:
			logerror("CRT9007 '%s' Smooth Scroll Offset: %u\n", tag, unsigned((data >> 1) & 0x3f));
			logerror("CRT9007 '%s' Smooth Scroll Offset Overflow: %u\n", tag, unsigned(data >> 7));
			break;
		case VERTICAL_CURSOR: logerror("CRT9007 '%s' Vertical Cursor Register: %u\n", tag, unsigned(data)); break;
		case HORIZONTAL_CURSOR: logerror("CRT9007 '%s' Horizontal Cursor Register: %u\n", tag, unsigned(data)); break;
		case INTERRUPT_ENABLE:
			logerror("CRT9007 '%s' Frame Timer: %u\n", tag, unsigned(data & 1));
			logerror("CRT9007 '%s' Light Pen Interrupt: %u\n", tag, unsigned((data >> 5) & 1));
			logerror("CRT9007 '%s' Vertical Retrace Interrupt: %u\n", tag, unsigned((data >> 6) & 1));
			break;
	}
}

} // anonymous namespace

// Reads are not free of side effects: reading the start or reset offset switches the display on or
// off and returns 0.
uint8_t crt9007_r(running_device *device, uint32_t offset)
{
	crt9007_state *chip = get_safe_token(device);
	switch (offset)
	{
		case START:
			chip->disp = 1;
			logerror("CRT9007 '%s' Start\n", tag_of(chip));
			return 0;
		case RESET:
			chip->disp = 0;
			logerror("CRT9007 '%s' Reset\n", tag_of(chip));
			return 0;
		// The cursor registers are written at 0x18 and 0x19 but read back at 0x38 and 0x39.
		case VERTICAL_CURSOR_READ: return chip->reg[VERTICAL_CURSOR];
		case HORIZONTAL_CURSOR_READ: return chip->reg[HORIZONTAL_CURSOR];
		case STATUS: return chip->status;
		case LIGHT_PEN_VERTICAL:
		case LIGHT_PEN_HORIZONTAL: return chip->reg[offset];
		default:
			logerror_once(chip->said, SAID_INVALID_READ, "CRT9007 '%s' Read from Invalid Register: %02x!\n", tag_of(chip),
			              unsigned(offset));
			return 0;
	}
}

void crt9007_w(running_device *device, uint32_t offset, uint8_t data)
{
	crt9007_state *chip = get_safe_token(device);
	// Checked before the store below, which would otherwise write past the end of reg.
	if (offset >= REGISTERS)
	{
		logerror_once(chip->said, SAID_INVALID_WRITE, "CRT9007 '%s' Write to Invalid Register: %02x!\n", tag_of(chip),
		              unsigned(offset));
		return;
	}
	chip->reg[offset] = data;
	// Offsets 0x1b-0x3c fit the array, so the byte is kept, but it affects neither timing nor
	// drawing.
	if (offset > LAST_NAMED)
	{
		logerror_once(chip->said, SAID_INVALID_WRITE, "CRT9007 '%s' Write to Invalid Register: %02x!\n", tag_of(chip),
		              unsigned(offset));
		return;
	}
	if (offset == START)
		chip->disp = 1;
	else if (offset == RESET)
		chip->disp = 0;
	// Offsets 0-9 are the timing registers. The others are read when needed and must not restart
	// the sync timers.
	if (offset <= SCAN_LINES_PER_FRAME)
		recompute_parameters(chip);
	log_register(chip, offset, data);
}

void crt9007_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	crt9007_state *chip = get_safe_token(device);
	// While the display is off or the timing incomplete the clip area is filled with black, so no
	// old picture remains.
	if (!chip->disp || !timing_complete(chip))
	{
		bitmap_fill_rect(bitmap, cliprect, palette_get_black_pen(device->machine));
		return;
	}
	// The low five bits are the lines per row less one; the top three belong to vertical_total.
	const int rows_lines = (chip->reg[SCAN_LINES_PER_DATA_ROW] & 0x1f) + 1;
	const int characters = chip->reg[CHARACTERS_PER_DATA_ROW] + 1;
	// A 14-bit address: the mode bits at the top of the high register are masked off.
	const uint32_t table = uint32_t(((chip->reg[TABLE_START_HIGH] << 8) & 0x3f00) | chip->reg[TABLE_START_LOW]);
	const int lines = (chip->reg[VISIBLE_DATA_ROWS_PER_FRAME] + 1) * rows_lines;
	for (int i = 0; i < lines; i++)
	{
		const int y = chip->vfp + i;
		// lines outside the bitmap never reach the callback
		if (y < 0 || y >= bitmap->height)
			continue;
		const int row = i / rows_lines;
		const uint16_t address = uint16_t(table + uint32_t(row * characters));
		// On rows without the cursor the callback gets -1, which matches no column.
		const int cursor = row == chip->reg[VERTICAL_CURSOR] ? chip->reg[HORIZONTAL_CURSOR] : -1;
		if (chip->display_func != nullptr)
			chip->display_func(device, bitmap, cliprect, address, uint8_t(i % rows_lines), 0, y, chip->hfp, characters,
			                   cursor);
	}
}

// Sets the pixel width of a character and rebuilds the timing with it. A value of 0 or less is
// stored, but the existing timing then stays in force.
void crt9007_set_hpixels_per_column(running_device *device, int pixels)
{
	crt9007_state *chip = get_safe_token(device);
	chip->hpixels_per_column = pixels;
	recompute_parameters(chip);
}

void crt9007_set_clock(running_device *device, uint32_t clock)
{
	// The clock has to change first, since recompute_parameters reads it back from the device.
	device_change_clock(device, clock);
	recompute_parameters(get_safe_token(device));
}

// Answers the device framework's queries by number; a query not listed leaves info untouched. The
// token size is what the framework needs to allocate a crt9007_state for each device.
void crt9007_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(crt9007_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(crt9007_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(crt9007_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "SMC CRT9007"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "SMC CRT9007"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/crt9007"); break;
	}
}
