// mc6845.cpp - the 6845-family CRT controllers.
#include "emu/video/mc6845.h"

#include "emu/cpuintrf.h"
#include "emu/emucore.h"
#include "emu/driver.h"
#include "emu/logonce.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/ui.h"
#include "emu/video.h"

#include <cstdint>
#include <cstring>

namespace {

// Emulates a CRT controller whose registers describe a frame in characters and rows. Register
// writes end in recompute_parameters, which turns them into pixel and line positions, configures
// the screen and arms timers for the display-enable, cursor and sync outputs; the timer callbacks
// drive those lines and arm the next edge. mc6845_update separately draws the picture through the
// driver's row callback. The seven chip types share this code and differ only by the FEATURES
// table. has_valid_parameters gates both the timers and the drawing, so nothing is shown until the
// registers describe a usable frame.
enum { TYPE_MC6845, TYPE_MC6845_1, TYPE_C6545_1, TYPE_R6545_1, TYPE_H46505, TYPE_HD6845, TYPE_SY6545_1 };

// What sets one chip type apart from another; the rest of the code asks these flags and not the
// type number.
struct type_features
{
	const char *name;
	// In order: R12 and R13 can be read back, the high nibble of R3 sets the vertical sync height,
	// status bits 5, 6 and 7 exist, and the chip has the transparent addressing of R18, R19 and
	// R31.
	bool start_readable, vsync_width, status5, status6, status7, transparent;
};
// Indexed by the TYPE_ values, so the rows must stay in the order of that enum. The name is also
// what the device reports as its own.
constexpr type_features FEATURES[7] = {
	{ "Motorola 6845", true, false, false, false, false, false },
	{ "Motorla 6845-1", true, true, false, false, false, false },
	{ "MOS Technology 6545-1", false, true, true, true, false, false },
	{ "Rockwell 6545-1", false, true, true, true, true, true },
	{ "Hitachi 46505", false, false, false, false, false, false },
	{ "Hitachi 6845", false, true, false, false, false, false },
	{ "Synertek 6545-1", false, true, true, true, true, true },
};

// The device's token. It holds the registers as written, the frame derived from them and the
// timers that play the frame out.
struct mc6845_state
{
	devcb_resolved_write_line out_de_func, out_cur_func, out_hsync_func, out_vsync_func;
	int                       device_type;
	const mc6845_interface *  intf;
	running_device *          screen;
	running_device *          device;
	// Register contents after masking, still in the chip's units; totals are stored as one less
	// than the count.
	uint8_t  horiz_char_total, horiz_disp, horiz_sync_pos, sync_width, vert_char_total, vert_total_adj, vert_disp,
	         vert_sync_pos, mode_control, max_ras_addr, cursor_start_ras, cursor_end_ras;
	uint16_t disp_start_addr, cursor_addr, light_pen_addr, update_addr;
	uint64_t clock;
	uint8_t  register_address_latch, hpixels_per_column, cursor_state, cursor_blink_count, update_ready_bit;
	// A timer stays null when its output has no handler, and the routines that arm it then do
	// nothing.
	emu_timer *de_changed_timer, *cur_on_timer, *cur_off_timer, *hsync_on_timer, *hsync_off_timer, *vsync_on_timer,
	          *vsync_off_timer, *light_pen_latch_timer, *upd_adr_timer;
	// Derived from the registers in pixels and lines. They are not saved with the state but
	// rebuilt by mc6845_postload, and recompute_parameters compares against them to see whether a
	// write changed anything.
	uint16_t horiz_pix_total, vert_pix_total, max_visible_x, max_visible_y, hsync_on_pos, hsync_off_pos,
	         vsync_on_pos, vsync_off_pos;
	// Address of the character row being drawn. It survives between calls of mc6845_update, so a
	// frame can be drawn in several strips.
	uint16_t current_disp_addr;
	uint8_t  light_pen_latched;
	attotime upd_time;
	int      has_valid_parameters;
	log_once logged;   // the registers whose writes were logged
};

mc6845_state *get_safe_token(running_device *device)
{
	return static_cast<mc6845_state *>(device->token);
}

// The first write to each register is logged: a program that rewrites the
// start address every frame would otherwise log every frame. The CPU is
// described only when a log takes the line.
__attribute__((noinline, cold)) void log_register_write(mc6845_state *chip, uint8_t data)
{
	running_machine *machine = chip->device->machine;
	// The listener test comes first, so while nobody listens no register is looked up in the
	// record of logged ones.
	if (machine->voxa_data->logerror_callback_list == nullptr || !log_once_first(chip->logged, chip->register_address_latch))
		return;
	logerror("%s:M6845 reg 0x%02x = 0x%02x\n", describe_executing_cpu(machine), chip->register_address_latch, data);
}

const type_features &features(const mc6845_state *chip)
{
	return FEATURES[chip->device_type];
}

// Arms a timer for the moment the beam next reaches the given line and pixel; a null timer is an
// output nobody listens to.
void arm_at(mc6845_state *chip, emu_timer *timer, int line, int x)
{
	if (timer != nullptr)
		timer_arm_once(timer, video_screen_get_time_until_pos(chip->screen, line, x), 0);
}

void update_de_changed_timer(mc6845_state *chip);
void update_cursor_state_timers(mc6845_state *chip);
void update_hsync_changed_timers(mc6845_state *chip);
void start_update_address_timer(mc6845_state *chip);

// Runs after each register write, though many writes leave the frame as it was. Without force it
// then returns early and leaves screen and timers alone.
void recompute_parameters(mc6845_state *chip, bool force)
{
	if (chip->intf == nullptr)
		return;
	const int hpc = chip->hpixels_per_column;
	// The register holds the total less one: 63 with 8-pixel characters makes 512 pixels.
	const uint16_t horiz_pix_total = uint16_t((chip->horiz_char_total + 1) * hpc);
	// The adjust adds single lines to whole rows: 30 with a maximum raster of 7 and an adjust of 2
	// gives 31 * 8 + 2 = 250 lines.
	const uint16_t vert_pix_total = uint16_t((chip->vert_char_total + 1) * (chip->max_ras_addr + 1) + chip->vert_total_adj);
	// The last visible pixel, not a count. Zero displayed columns turn into 65535, which fails the
	// test against the total below and so counts as invalid.
	const uint16_t max_visible_x = uint16_t(chip->horiz_disp * hpc - 1);
	const uint16_t max_visible_y = uint16_t(chip->vert_disp * (chip->max_ras_addr + 1) - 1);
	// A sync width of 0 means 16. R3 = 0x4A gives a horizontal sync of 10 characters and, on types
	// with the feature, a vertical sync of 4 lines.
	int hsync_width = chip->sync_width & 0x0f;
	if (hsync_width == 0)
		hsync_width = 16;
	int vsync_width = features(chip).vsync_width ? (chip->sync_width >> 4) : 16;
	if (vsync_width == 0)
		vsync_width = 16;
	// The delay of a transparent update, 4 * hpc periods of the chip clock: 32 periods with
	// 8-pixel characters.
	if (chip->clock > 0)
		chip->upd_time = attotime_multiply(attotime_in_hz(uint32_t(chip->clock)), uint32_t(4 * hpc));
	const uint16_t hsync_on_pos = uint16_t(chip->horiz_sync_pos * hpc);
	uint16_t hsync_off_pos = uint16_t(hsync_on_pos + hsync_width * hpc);
	const uint16_t vsync_on_pos = uint16_t(chip->vert_sync_pos * (chip->max_ras_addr + 1));
	uint16_t vsync_off_pos = uint16_t(vsync_on_pos + vsync_width);
	// Sync may not run past the end of the line: on a 512-pixel line, a start at 448 with a width
	// of 128 ends at 512 instead of 576.
	if (hsync_off_pos > horiz_pix_total)
		hsync_off_pos = horiz_pix_total;
	if (vsync_off_pos > vert_pix_total)
		vsync_off_pos = vert_pix_total;
	// The clock is not among the compared values, so a change of it has to come in with force set.
	if (!force && horiz_pix_total == chip->horiz_pix_total && vert_pix_total == chip->vert_pix_total &&
	    max_visible_x == chip->max_visible_x && max_visible_y == chip->max_visible_y &&
	    hsync_on_pos == chip->hsync_on_pos && vsync_on_pos == chip->vsync_on_pos &&
	    hsync_off_pos == chip->hsync_off_pos && vsync_off_pos == chip->vsync_off_pos)
		return;
	// a frame of a slow clock's characters may be too long to count in attoseconds
	const attoseconds_t char_period = chip->clock > 0 ? attoseconds_t(ATTOSECONDS_PER_SECOND / chip->clock) : 0;
	const int64_t frame_chars = int64_t(chip->horiz_char_total + 1) * vert_pix_total;
	// A sync that starts right at the total was cut to zero length above and is refused here. The
	// frame length is tested by division, because the product itself could overflow: at 1 Hz a
	// character lasts 10^18 attoseconds and only 9 of them fit.
	if (horiz_pix_total > 0 && max_visible_x < horiz_pix_total && vert_pix_total > 0 && max_visible_y < vert_pix_total &&
	    hsync_on_pos <= horiz_pix_total && vsync_on_pos <= vert_pix_total && hsync_on_pos != hsync_off_pos &&
	    char_period > 0 && frame_chars <= INT64_MAX / char_period && chip->screen != nullptr)
	{
		// The clock counts characters: at 1 MHz, 64 characters by 250 lines take 16 ms, or 62.5
		// frames a second.
		const attoseconds_t period = char_period * frame_chars;
		logerror("M6845 config screen: HTOTAL: 0x%x  VTOTAL: 0x%x  MAX_X: 0x%x  MAX_Y: 0x%x  HSYNC: 0x%x-0x%x  VSYNC: "
		         "0x%x-0x%x  Freq: %ffps\n",
		         horiz_pix_total, vert_pix_total, max_visible_x, max_visible_y, hsync_on_pos, hsync_off_pos - 1,
		         vsync_on_pos, vsync_off_pos - 1, 1.0 / (double(period) * 1e-18));
		const rectangle visarea = { 0, max_visible_x, 0, max_visible_y };
		video_screen_configure(chip->screen, horiz_pix_total, vert_pix_total, &visarea, period);
		chip->has_valid_parameters = 1;
	}
	else
		chip->has_valid_parameters = 0;
	// Stored for an invalid frame too, so that further writes which change nothing return early.
	chip->horiz_pix_total = horiz_pix_total;
	chip->vert_pix_total = vert_pix_total;
	chip->max_visible_x = max_visible_x;
	chip->max_visible_y = max_visible_y;
	chip->hsync_on_pos = hsync_on_pos;
	chip->hsync_off_pos = hsync_off_pos;
	chip->vsync_on_pos = vsync_on_pos;
	chip->vsync_off_pos = vsync_off_pos;
	update_de_changed_timer(chip);
	update_cursor_state_timers(chip);
	update_hsync_changed_timers(chip);
	// The other timers are armed by the three calls above, which test validity themselves; the
	// vertical sync pair has no such routine.
	if (chip->has_valid_parameters && chip->vsync_on_timer != nullptr)
	{
		arm_at(chip, chip->vsync_on_timer, chip->vsync_on_pos, 0);
		arm_at(chip, chip->vsync_off_timer, chip->vsync_off_pos, 0);
	}
}

bool display_enabled(mc6845_state *chip)
{
	return !video_screen_get_vblank(chip->screen) && !video_screen_get_hblank(chip->screen);
}

// Arms the timer for the next change of display enable only. de_changed_timer_cb calls it again
// after each edge, which keeps the chain going.
void update_de_changed_timer(mc6845_state *chip)
{
	if (chip->de_changed_timer == nullptr || !chip->has_valid_parameters)
		return;
	const int line = video_screen_get_vpos(chip->screen);
	if (display_enabled(chip))
	{
		// While the display is on, the next edge is just past the last visible pixel: x 640 for a
		// maximum of 639.
		int next_y = line, next_x = chip->max_visible_x + 1;
		// A line without horizontal blanking has no edge at its end, so the next one is below the
		// last visible line. If there is no vertical blanking either, the display never goes off
		// and nothing is armed.
		if (next_x == chip->horiz_pix_total)
		{
			next_x = 0;
			next_y = chip->max_visible_y + 1;
			if (next_y == chip->vert_pix_total)
				next_y = -1;
		}
		if (next_y >= 0)
			arm_at(chip, chip->de_changed_timer, next_y, next_x);
		// The visible part has begun, and an automatic update may only happen during blanking.
		if (features(chip).transparent && chip->upd_adr_timer != nullptr)
			timer_set_enabled(chip->upd_adr_timer, 0);
	}
	else
	{
		int next_y = (line + 1) % chip->vert_pix_total;
		if (next_y > chip->max_visible_y)
			next_y = 0;
		arm_at(chip, chip->de_changed_timer, next_y, 0);
		// An update asked for during the visible part has waited for this blanking.
		if (!chip->update_ready_bit && features(chip).transparent)
			start_update_address_timer(chip);
	}
}

void update_cursor_state_timers(mc6845_state *chip)
{
	if (chip->cur_on_timer == nullptr || !chip->has_valid_parameters || chip->horiz_disp == 0)
		return;
	const int w = chip->intf->hpixels_per_column;
	const int offset = uint16_t(chip->cursor_addr - chip->disp_start_addr);
	const int column = offset % chip->horiz_disp;
	const int row_start = (offset / chip->horiz_disp) * (chip->max_ras_addr + 1);
	int first = row_start + (chip->cursor_start_ras & 0x1f);
	const int last = row_start + chip->cursor_end_ras;
	const int line = video_screen_get_vpos(chip->screen);
	// Inside the cursor's block the next pulse is on the following line; on its last line, or
	// outside it, the pulse is for the block's first line, which may fall in the next frame.
	if (line >= first && line < last)
		first = line + 1;
	arm_at(chip, chip->cur_on_timer, first, column * w);
	// The output is high for one character on each cursor line.
	arm_at(chip, chip->cur_off_timer, first, column * w + w);
}

void update_hsync_changed_timers(mc6845_state *chip)
{
	if (chip->hsync_on_timer == nullptr || !chip->has_valid_parameters)
		return;
	int line = video_screen_get_vpos(chip->screen);
	if (video_screen_get_hpos(chip->screen) >= chip->hsync_on_pos)
		line = (line + 1) % chip->vert_pix_total;
	arm_at(chip, chip->hsync_on_timer, line, chip->hsync_on_pos);
	arm_at(chip, chip->hsync_off_timer, line, chip->hsync_off_pos);
}

// Hands the update address to the driver's handler. In automatic mode, bit 3 of the mode set and
// bit 7 clear, it then completes the pending update by moving the address on and setting the ready
// bit.
void on_update_address_cb(running_machine *, void *ptr, int32_t)
{
	mc6845_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	// refused at start without a handler; a saved state cannot bring the mode back without one
	if (chip->intf->on_update_addr_changed == nullptr)
		return;
	chip->intf->on_update_addr_changed(chip->device, chip->update_addr, 0);
	if (!chip->update_ready_bit && (chip->mode_control & 0x88) == 0x08)
	{
		// The handler has already had the old address; the new one wraps at 14 bits, from 0x3FFF
		// to 0.
		chip->update_addr = uint16_t((chip->update_addr + 1) & 0x3fff);
		chip->update_ready_bit = 1;
	}
}

// Goes through a timer of zero length, so the handler is called from the timer callback and not
// from within the register access. The address passed is the one held when the callback runs.
void call_on_update_address(mc6845_state *chip)
{
	timer_call_once(chip->device->machine, attotime_zero, chip->device, 0, on_update_address_cb, __FILE__, __LINE__,
	                "on_update_address_cb");
}

void upd_adr_timer_cb(running_machine *, void *ptr, int32_t)
{
	call_on_update_address(get_safe_token(static_cast<running_device *>(ptr)));
}

// Starts the delay only if the beam is in blanking now. Otherwise the cleared ready bit marks the
// request, and update_de_changed_timer calls this again when the display goes off.
void start_update_address_timer(mc6845_state *chip)
{
	if (chip->upd_adr_timer == nullptr || chip->screen == nullptr)
		return;
	if (video_screen_get_hblank(chip->screen) || video_screen_get_vblank(chip->screen))
		timer_arm_once(chip->upd_adr_timer, chip->upd_time, 0);
}

void transparent_update(mc6845_state *chip)
{
	if (!features(chip).transparent || !(chip->mode_control & 0x08))
		return;
	// With bit 7 set the handler is called at once; with it clear the update waits for blanking.
	if (chip->mode_control & 0x80)
		call_on_update_address(chip);
	else if (chip->update_ready_bit)
	{
		// Clear means an update is pending, so more requests are ignored until
		// on_update_address_cb sets it again.
		chip->update_ready_bit = 0;
		start_update_address_timer(chip);
	}
}

// R31: the dummy register.
void dummy_access(mc6845_state *chip)
{
	// Reads and writes of R31 both end here; the value written plays no part.
	if (!features(chip).transparent)
		return;
	if ((chip->mode_control & 0x88) == 0x88)
	{
		// Here the address moves first, so the handler gets the new one, unlike in automatic mode.
		chip->update_addr = uint16_t((chip->update_addr + 1) & 0x3fff);
		call_on_update_address(chip);
	}
	else if ((chip->mode_control & 0x88) == 0x08)
		transparent_update(chip);
}

void de_changed_timer_cb(running_machine *, void *ptr, int32_t)
{
	mc6845_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	// Sends the state read from the screen and not a toggled one, so the output follows the beam
	// after a change of frame as well.
	devcb_call_write_line(&chip->out_de_func, display_enabled(chip));
	update_de_changed_timer(chip);
}

void cur_on_timer_cb(running_machine *, void *ptr, int32_t)
{
	devcb_call_write_line(&get_safe_token(static_cast<running_device *>(ptr))->out_cur_func, 1);
}

void cur_off_timer_cb(running_machine *, void *ptr, int32_t)
{
	mc6845_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	devcb_call_write_line(&chip->out_cur_func, 0);
	// Both cursor edges are armed together when the previous pulse ends.
	update_cursor_state_timers(chip);
}

void hsync_on_timer_cb(running_machine *, void *ptr, int32_t)
{
	devcb_call_write_line(&get_safe_token(static_cast<running_device *>(ptr))->out_hsync_func, 1);
}

void hsync_off_timer_cb(running_machine *, void *ptr, int32_t)
{
	mc6845_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	devcb_call_write_line(&chip->out_hsync_func, 0);
	// The beam is past the start of sync by now, which makes the routine choose the next line.
	update_hsync_changed_timers(chip);
}

void vsync_on_timer_cb(running_machine *, void *ptr, int32_t)
{
	devcb_call_write_line(&get_safe_token(static_cast<running_device *>(ptr))->out_vsync_func, 1);
}

void vsync_off_timer_cb(running_machine *, void *ptr, int32_t)
{
	mc6845_state *chip = get_safe_token(static_cast<running_device *>(ptr));
	devcb_call_write_line(&chip->out_vsync_func, 0);
	// The registers may have turned invalid since the pulse was armed. The chain then stops, and
	// recompute_parameters starts it again once the frame is usable.
	if (chip->has_valid_parameters)
	{
		arm_at(chip, chip->vsync_on_timer, chip->vsync_on_pos, 0);
		arm_at(chip, chip->vsync_off_timer, chip->vsync_off_pos, 0);
	}
}

// Takes the address under the beam when the timer fires, not when the pen was triggered, and sets
// the flag seen as status bit 6.
void light_pen_latch_timer_cb(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	mc6845_state *chip = get_safe_token(device);
	chip->light_pen_addr = mc6845_get_memory_address(device);
	chip->light_pen_latched = 1;
}

void mc6845_postload(running_machine *, void *param)
{
	// The saved state holds registers but no derived positions, so screen and timers must be set
	// up again even if the values happen to match.
	recompute_parameters(static_cast<mc6845_state *>(param), true);
}

// Shared by all the types. It resolves the outputs, allocates timers for those in use and
// registers the saved state; the frame itself is set up later, by the register writes.
void common_start(running_device *device, int type)
{
	mc6845_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	chip->device = device;
	chip->device_type = type;
	chip->intf = static_cast<const mc6845_interface *>(device->baseconfig->static_config);
	// Without a configuration the chip keeps its registers but has no outputs and no picture.
	if (chip->intf != nullptr)
	{
		const mc6845_interface *intf = chip->intf;
		devcb_resolve_write_line(&chip->out_de_func, &intf->on_de_changed, device);
		devcb_resolve_write_line(&chip->out_cur_func, &intf->on_cursor_changed, device);
		devcb_resolve_write_line(&chip->out_hsync_func, &intf->on_hsync_changed, device);
		devcb_resolve_write_line(&chip->out_vsync_func, &intf->on_vsync_changed, device);
		chip->clock = device->clock;
		chip->hpixels_per_column = uint8_t(intf->hpixels_per_column);
		chip->screen = intf->screen_tag != nullptr ? machine_find_device(machine, intf->screen_tag) : nullptr;
		// a transparent type is refused without its memory routine here, not
		// when a guest first selects the mode
		if (FEATURES[type].transparent && intf->on_update_addr_changed == nullptr)
			throw_fatalerror("M6845: transparent memory mode without handler\n");
		const char *file = __FILE__;
		// Transparent types need this timer even without a display-enable handler, because its
		// callback starts and stops the address updates.
		if (chip->out_de_func.write != nullptr || FEATURES[type].transparent)
			chip->de_changed_timer = timer_alloc(machine, de_changed_timer_cb, device, file, __LINE__, "de_changed_timer_cb");
		if (FEATURES[type].transparent)
			chip->upd_adr_timer = timer_alloc(machine, upd_adr_timer_cb, device, file, __LINE__, "upd_adr_timer_cb");
		// The cursor and sync outputs get a timer for each edge, and only when something is
		// connected.
		if (chip->out_cur_func.write != nullptr)
		{
			chip->cur_on_timer = timer_alloc(machine, cur_on_timer_cb, device, file, __LINE__, "cur_on_timer_cb");
			chip->cur_off_timer = timer_alloc(machine, cur_off_timer_cb, device, file, __LINE__, "cur_off_timer_cb");
		}
		if (chip->out_hsync_func.write != nullptr)
		{
			chip->hsync_on_timer = timer_alloc(machine, hsync_on_timer_cb, device, file, __LINE__, "hsync_on_timer_cb");
			chip->hsync_off_timer = timer_alloc(machine, hsync_off_timer_cb, device, file, __LINE__, "hsync_off_timer_cb");
		}
		if (chip->out_vsync_func.write != nullptr)
		{
			chip->vsync_on_timer = timer_alloc(machine, vsync_on_timer_cb, device, file, __LINE__, "vsync_on_timer_cb");
			chip->vsync_off_timer = timer_alloc(machine, vsync_off_timer_cb, device, file, __LINE__, "vsync_off_timer_cb");
		}
	}
	// Allocated whatever the configuration.
	chip->light_pen_latch_timer =
		timer_alloc(machine, light_pen_latch_timer_cb, device, __FILE__, __LINE__, "light_pen_latch_timer_cb");
	state_register_postload_callback(machine, mc6845_postload, chip);
	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// The sizes are byte counts written by hand, so a field whose type changes needs its number
	// changed too.
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "mc6845->clock", &chip->clock, 8 },
		{ "mc6845->hpixels_per_column", &chip->hpixels_per_column, 1 },
		{ "mc6845->register_address_latch", &chip->register_address_latch, 1 },
		{ "mc6845->horiz_char_total", &chip->horiz_char_total, 1 },
		{ "mc6845->horiz_disp", &chip->horiz_disp, 1 },
		{ "mc6845->horiz_sync_pos", &chip->horiz_sync_pos, 1 },
		{ "mc6845->sync_width", &chip->sync_width, 1 },
		{ "mc6845->vert_char_total", &chip->vert_char_total, 1 },
		{ "mc6845->vert_total_adj", &chip->vert_total_adj, 1 },
		{ "mc6845->vert_disp", &chip->vert_disp, 1 },
		{ "mc6845->vert_sync_pos", &chip->vert_sync_pos, 1 },
		{ "mc6845->mode_control", &chip->mode_control, 1 },
		{ "mc6845->max_ras_addr", &chip->max_ras_addr, 1 },
		{ "mc6845->cursor_start_ras", &chip->cursor_start_ras, 1 },
		{ "mc6845->cursor_end_ras", &chip->cursor_end_ras, 1 },
		{ "mc6845->disp_start_addr", &chip->disp_start_addr, 2 },
		{ "mc6845->cursor_addr", &chip->cursor_addr, 2 },
		{ "mc6845->light_pen_addr", &chip->light_pen_addr, 2 },
		{ "mc6845->light_pen_latched", &chip->light_pen_latched, 1 },
		{ "mc6845->cursor_state", &chip->cursor_state, 1 },
		{ "mc6845->cursor_blink_count", &chip->cursor_blink_count, 1 },
		{ "mc6845->update_addr", &chip->update_addr, 2 },
		{ "mc6845->update_ready_bit", &chip->update_ready_bit, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// the registers hold the bits the chip has; the clock is one a driver can set
	state_require_index(machine, chip->register_address_latch, 0x20, "the mc6845's register address");
	// The limits match the masks in mc6845_register_w, so a loaded state cannot hold a value that
	// a write could not have produced.
	state_require_range(machine, chip->vert_char_total, 0, 0x7f, "the mc6845's vertical total");
	state_require_range(machine, chip->vert_total_adj, 0, 0x1f, "the mc6845's vertical total adjust");
	state_require_range(machine, chip->vert_disp, 0, 0x7f, "the mc6845's vertical displayed");
	state_require_range(machine, chip->vert_sync_pos, 0, 0x7f, "the mc6845's vertical sync position");
	state_require_range(machine, chip->max_ras_addr, 0, 0x1f, "the mc6845's maximum raster address");
	state_require_range(machine, chip->cursor_start_ras, 0, 0x7f, "the mc6845's cursor start");
	state_require_range(machine, chip->cursor_end_ras, 0, 0x1f, "the mc6845's cursor end");
	state_require_range(machine, chip->disp_start_addr, 0, 0x3fff, "the mc6845's start address");
	state_require_range(machine, chip->cursor_addr, 0, 0x3fff, "the mc6845's cursor address");
	state_require_range(machine, chip->update_addr, 0, 0x3fff, "the mc6845's update address");
	// Zero is refused because the frame period is derived by dividing by the clock.
	state_require_range(machine, chip->clock, 1, INT32_MAX, "the mc6845's clock");
}

// A start routine receives only the device, so the chip type is built into one function per type.
template<int Type>
void typed_start(running_device *device)
{
	common_start(device, Type);
}

// Pulls the outputs low and forgets the light pen; the registers, and so the frame, stay as they
// are.
void mc6845_reset(running_device *device)
{
	mc6845_state *chip = get_safe_token(device);
	if (chip->intf != nullptr)
	{
		devcb_call_write_line(&chip->out_de_func, 0);
		devcb_call_write_line(&chip->out_hsync_func, 0);
		devcb_call_write_line(&chip->out_vsync_func, 0);
	}
	chip->light_pen_latched = 0;
}

int mc6845_validity_check(const game_driver *driver, const device_config *device)
{
	const mc6845_interface *intf = static_cast<const mc6845_interface *>(device->static_config);
	// Without a configuration or a screen no frame can be set up, so there is nothing to check.
	if (intf == nullptr || intf->screen_tag == nullptr)
		return 0;
	int error = 0;
	if (device->clock <= 0)
	{
		channel_printf_error("%s: %s has an mc6845 with an invalid clock\n", driver->source_file, driver->name);
		error = 1;
	}
	if (intf->hpixels_per_column <= 0)
	{
		channel_printf_error("%s: %s has an mc6845 with an invalid hpixels_per_column\n", driver->source_file,
		                     driver->name);
		error = 1;
	}
	return error;
}

// Answers only the two questions whose answer depends on the type and passes the rest to
// mc6845_get_info.
void typed_get_info(int type, const device_config *device, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_START:
		{
			// In the order of the TYPE_ values; a template argument must be a constant, hence a
			// table and not a call with type.
			static const genf starts[7] = { reinterpret_cast<genf>(typed_start<0>), reinterpret_cast<genf>(typed_start<1>),
				                            reinterpret_cast<genf>(typed_start<2>), reinterpret_cast<genf>(typed_start<3>),
				                            reinterpret_cast<genf>(typed_start<4>), reinterpret_cast<genf>(typed_start<5>),
				                            reinterpret_cast<genf>(typed_start<6>) };
			info->f = starts[type];
			return;
		}
		case DEVICE_INFO_NAME: std::strcpy(info->s, FEATURES[type].name); return;
	}
	mc6845_get_info(device, state, info);
}

} // anonymous namespace

void mc6845_address_w(running_device *device, uint32_t, uint8_t data)
{
	// Five bits select the register, so 0x2C selects R12 just as 0x0C does.
	get_safe_token(device)->register_address_latch = data & 0x1f;
}

// A bit the chip type lacks reads as 0, so the plain 6845 returns 0 here.
uint8_t mc6845_status_r(running_device *device, uint32_t)
{
	mc6845_state *chip = get_safe_token(device);
	const type_features &f = features(chip);
	uint8_t ret = 0;
	if (f.status5 && chip->screen != nullptr && video_screen_get_vblank(chip->screen))
		ret |= 0x20;
	if (f.status6 && chip->light_pen_latched)
		ret |= 0x40;
	if (f.status7 && chip->update_ready_bit)
		ret |= 0x80;
	return ret;
}

uint8_t mc6845_register_r(running_device *device, uint32_t)
{
	mc6845_state *chip = get_safe_token(device);
	// Applies to the start address only; the cursor and light pen registers can be read on every
	// type.
	const bool readable = features(chip).start_readable;
	switch (chip->register_address_latch)
	{
		case 12: return readable ? uint8_t(chip->disp_start_addr >> 8) : 0;
		case 13: return readable ? uint8_t(chip->disp_start_addr) : 0;
		case 14: return uint8_t(chip->cursor_addr >> 8);
		case 15: return uint8_t(chip->cursor_addr);
		// Reading either half of the light pen address clears the latched flag.
		case 16: chip->light_pen_latched = 0; return uint8_t(chip->light_pen_addr >> 8);
		case 17: chip->light_pen_latched = 0; return uint8_t(chip->light_pen_addr);
		// A read with a side effect: it can move the update address or request an update.
		case 31: dummy_access(chip); return 0;
		default: return 0;
	}
}

void mc6845_register_w(running_device *device, uint32_t, uint8_t data)
{
	mc6845_state *chip = get_safe_token(device);
	log_register_write(chip, data);
	const bool transparent = features(chip).transparent;
	switch (chip->register_address_latch)
	{
		case 0: chip->horiz_char_total = data; break;
		case 1: chip->horiz_disp = data; break;
		case 2: chip->horiz_sync_pos = data; break;
		case 3: chip->sync_width = data; break;
		case 4: chip->vert_char_total = data & 0x7f; break;
		case 5: chip->vert_total_adj = data & 0x1f; break;
		case 6: chip->vert_disp = data & 0x7f; break;
		case 7: chip->vert_sync_pos = data & 0x7f; break;
		case 8:
			// Kept on every type, but the transparent types are the only ones that act on it; the
			// others show a message for a value other than 0.
			chip->mode_control = data;
			if (data != 0 && !transparent)
				ui_popup_time(3, "Mode Control %02X is not supported!!!", data);
			break;
		case 9: chip->max_ras_addr = data & 0x1f; break;
		case 10: chip->cursor_start_ras = data & 0x7f; break;
		case 11: chip->cursor_end_ras = data & 0x1f; break;
		// Addresses have 14 bits, and each write replaces one half: 0x12 to R12 and 0x34 to R13
		// make 0x1234.
		case 12: chip->disp_start_addr = uint16_t(((data & 0x3f) << 8) | (chip->disp_start_addr & 0x00ff)); break;
		case 13: chip->disp_start_addr = uint16_t((chip->disp_start_addr & 0xff00) | data); break;
		case 14: chip->cursor_addr = uint16_t(((data & 0x3f) << 8) | (chip->cursor_addr & 0x00ff)); break;
		case 15: chip->cursor_addr = uint16_t((chip->cursor_addr & 0xff00) | data); break;
		case 18:
		case 19:
			if (transparent)
			{
				if (chip->register_address_latch == 18)
					chip->update_addr = uint16_t(((data & 0x3f) << 8) | (chip->update_addr & 0x00ff));
				else
					chip->update_addr = uint16_t((chip->update_addr & 0xff00) | data);
				// In this mode a write to either half calls the handler straight away.
				if ((chip->mode_control & 0x88) == 0x88)
					call_on_update_address(chip);
			}
			break;
		case 31: dummy_access(chip); break;
		default: break;
	}
	// Called for every register; it returns early when the frame has not changed.
	recompute_parameters(chip, false);
}

void mc6845_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	mc6845_state *chip = get_safe_token(device);
	if (chip->intf == nullptr)
		return;
	if (!chip->has_valid_parameters)
	{
		ui_popup_time(3, "Invalid MC6845 screen parameters - display disabled!!!");
		return;
	}
	// Whatever begin_update returns is handed to each row and to end_update.
	void *param = chip->intf->begin_update != nullptr ? chip->intf->begin_update(device, bitmap, cliprect) : nullptr;
	if (cliprect->min_y == 0)
	{
		chip->current_disp_addr = chip->disp_start_addr;
		// Counts frames; comparing the counter before and after shows which of its bits just
		// changed.
		const uint8_t before = chip->cursor_blink_count++;
		switch (chip->cursor_start_ras & 0x60)
		{
			case 0x00: chip->cursor_state = 1; break;
			case 0x20: chip->cursor_state = 0; break;
			case 0x40:
				// Bit 4 changes every 16 frames, as on the step from 15 to 16, so the cursor is on
				// for 16 frames and off for 16.
				if ((before ^ chip->cursor_blink_count) & 0x10)
					chip->cursor_state = !chip->cursor_state;
				break;
			default:
				// The slow blink: bit 5 changes every 32 frames.
				if ((before ^ chip->cursor_blink_count) & 0x20)
					chip->cursor_state = !chip->cursor_state;
				break;
		}
	}
	for (int y = cliprect->min_y; y <= cliprect->max_y; y++)
	{
		const uint8_t ra = uint8_t(y % (chip->max_ras_addr + 1));
		// Tells update_row that this line has no cursor.
		int8_t cursor_x = -1;
		if (chip->cursor_state && ra >= (chip->cursor_start_ras & 0x1f) && ra <= chip->cursor_end_ras &&
		    chip->cursor_addr >= chip->current_disp_addr && chip->cursor_addr < chip->current_disp_addr + chip->horiz_disp)
			cursor_x = int8_t(chip->cursor_addr - chip->current_disp_addr);
		if (chip->intf->update_row != nullptr)
			chip->intf->update_row(device, bitmap, cliprect, chip->current_disp_addr, ra, uint16_t(y), chip->horiz_disp,
			                       cursor_x, param);
		// All lines of a character row share one address; it moves on by the displayed width after
		// the row's last line.
		if (ra == chip->max_ras_addr)
			chip->current_disp_addr = uint16_t((chip->current_disp_addr + chip->horiz_disp) & 0x3fff);
	}
	if (chip->intf->end_update != nullptr)
		chip->intf->end_update(device, bitmap, cliprect, param);
}

void mc6845_set_clock(running_device *device, int clock)
{
	mc6845_state *chip = get_safe_token(device);
	if (chip->clock != uint64_t(clock))
	{
		chip->clock = uint64_t(clock);
		// Forced, because the clock alters the frame rate but none of the positions that
		// recompute_parameters compares.
		recompute_parameters(chip, true);
	}
}

void mc6845_set_char_width(running_device *device, int pixels)
{
	mc6845_state *chip = get_safe_token(device);
	if (chip->hpixels_per_column != pixels)
	{
		chip->hpixels_per_column = uint8_t(pixels);
		// Needs no force: a new width always changes the horizontal total.
		recompute_parameters(chip, false);
	}
}

uint16_t mc6845_get_memory_address(running_device *device)
{
	mc6845_state *chip = get_safe_token(device);
	if (!chip->has_valid_parameters || chip->hpixels_per_column == 0)
		return 0;
	int y = video_screen_get_vpos(chip->screen), x = video_screen_get_hpos(chip->screen);
	// Below the picture the address stays at the last visible character, and in horizontal
	// blanking at the last one of its row.
	if (y > chip->max_visible_y)
	{
		y = chip->max_visible_y;
		x = chip->max_visible_x;
	}
	if (x > chip->max_visible_x)
		x = chip->max_visible_x;
	// For a start of 0x100, 80 columns and 8 by 8 characters, the beam at x 20, y 10 is in row 1,
	// column 2, which gives 0x100 + 82 = 0x152.
	return uint16_t((chip->disp_start_addr + (y / (chip->max_ras_addr + 1)) * chip->horiz_disp +
	                 x / chip->hpixels_per_column) & 0x3fff);
}

uint8_t mc6845_get_row_address(running_device *device)
{
	mc6845_state *chip = get_safe_token(device);
	if (!chip->has_valid_parameters)
		return 0;
	int y = video_screen_get_vpos(chip->screen);
	// Below the picture the raster of the last visible line is returned.
	if (y > chip->max_visible_y)
		y = chip->max_visible_y;
	return uint8_t(y % (chip->max_ras_addr + 1));
}

void mc6845_light_pen_trigger(running_device *device)
{
	mc6845_state *chip = get_safe_token(device);
	if (!chip->has_valid_parameters || chip->hpixels_per_column == 0)
		return;
	int y = video_screen_get_vpos(chip->screen);
	// The address is latched at the next character boundary: with 8-pixel characters, a trigger at
	// x 20 latches at 24.
	int x = (video_screen_get_hpos(chip->screen) / chip->hpixels_per_column + 1) * chip->hpixels_per_column;
	if (x == chip->horiz_pix_total)
	{
		x = 0;
		y = (y + 1) % chip->vert_pix_total;
	}
	arm_at(chip, chip->light_pen_latch_timer, y, x);
}

// The answers for the plain 6845, and for the other types all those that typed_get_info does not
// give itself.
void mc6845_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(mc6845_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(typed_start<TYPE_MC6845>); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(mc6845_reset); break;
		case DEVICE_INFO_VALIDITY_CHECK:      info->f = reinterpret_cast<genf>(mc6845_validity_check); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, FEATURES[TYPE_MC6845].name); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "MC6845 CRTC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.61"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/video/mc6845"); break;
	}
}

// One entry point per chip type, each fixing the type number that selects its name and start
// routine.
void mc6845_1_get_info(const device_config *d, uint32_t s, deviceinfo *i) { typed_get_info(TYPE_MC6845_1, d, s, i); }
void c6545_1_get_info(const device_config *d, uint32_t s, deviceinfo *i) { typed_get_info(TYPE_C6545_1, d, s, i); }
void r6545_1_get_info(const device_config *d, uint32_t s, deviceinfo *i) { typed_get_info(TYPE_R6545_1, d, s, i); }
void h46505_get_info(const device_config *d, uint32_t s, deviceinfo *i) { typed_get_info(TYPE_H46505, d, s, i); }
void hd6845_get_info(const device_config *d, uint32_t s, deviceinfo *i) { typed_get_info(TYPE_HD6845, d, s, i); }
void sy6545_1_get_info(const device_config *d, uint32_t s, deviceinfo *i) { typed_get_info(TYPE_SY6545_1, d, s, i); }
