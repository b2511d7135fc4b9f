// crtc_ega.cpp - the CRT controller of the IBM EGA.
#include "drux/video/crtc_ega.h"

#include "emu/attotime.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstdint>
#include <cstring>

namespace {

// The character clocks a load takes: up to the card's fastest (16.257 MHz
// dots, 8 to a character); a faster one makes a frame of a few characters
// and lines last nanoseconds, millions of frames to one of the machine's.
constexpr int64_t CRTC_EGA_MIN_CLOCK = 50000;
constexpr int64_t CRTC_EGA_MAX_CLOCK = 16257000 / 8;
// At 50000 characters a second one character takes 2e13 attoseconds; 1024 * 256 of them make about
// 5.2e18, below the 64-bit limit of about 9.2e18.
static_assert(ATTOSECONDS_PER_SECOND / CRTC_EGA_MIN_CLOCK <= INT64_MAX / (1024 * 256), "a frame's period fits");
static_assert(ATTOSECONDS_PER_SECOND / CRTC_EGA_MAX_CLOCK >= 0xffff, "a character's pixels last an attosecond");

// Holds the registers as written, with split fields already joined, and the geometry that
// recompute_parameters derives from them. The timers and position queries work from the derived
// values, so a change to a timing field takes effect only through that function.
struct crtc_ega_state
{
	int                        device_type;
	const crtc_ega_interface * intf;
	running_device *           screen;
	running_device *           device;

	// registers
	uint8_t  horiz_char_total, horiz_disp, horiz_blank_start, horiz_blank_end, ena_vert_access, de_skew;
	uint8_t  horiz_retr_start, horiz_retr_end, horiz_retr_skew;
	uint16_t vert_total;
	uint8_t  preset_row_scan, byte_panning, max_ras_addr, scan_doubling, cursor_start_ras, cursor_disable;
	uint8_t  cursor_end_ras, cursor_skew;
	uint16_t disp_start_addr, cursor_addr, light_pen_addr, vert_retr_start;
	uint8_t  vert_retr_end, protect, bandwidth;
	uint16_t vert_disp_end;
	uint8_t  offset, underline_loc;
	uint16_t vert_blank_start;
	uint8_t  vert_blank_end, mode_control;
	uint16_t line_compare;

	// In characters per second, not dots.
	int64_t  clock;
	uint8_t  register_address_latch, hpixels_per_column, cursor_state, cursor_blink_count;

	// A timer stays null when the interface has no callback for it. The arming functions test for
	// that, and the callbacks can then call through the interface without a test of their own.
	emu_timer *de_changed_timer, *hsync_on_timer, *hsync_off_timer, *vsync_on_timer, *vsync_off_timer;
	emu_timer *vblank_on_timer, *vblank_off_timer, *light_pen_latch_timer;

	// derived geometry
	uint16_t horiz_pix_total, vert_pix_total, max_visible_x, max_visible_y, hsync_on_pos, hsync_off_pos;
	uint16_t vsync_on_pos, vsync_off_pos;
	// The address of the character row being drawn, carried from one crtc_ega_update call to the
	// next when a frame is drawn in strips.
	uint16_t current_disp_addr;
	// Set by the latch timer and cleared by reading either half of the light pen address or by a
	// reset.
	uint8_t  light_pen_latched;
	uint8_t  has_valid_parameters;   // saved: a load restores it as it was
};

crtc_ega_state *get_safe_token(running_device *device)
{
	return static_cast<crtc_ega_state *>(device->token);
}

// Arms a timer for the beam's next visit to (line, dot).
void arm_at(crtc_ega_state *chip, emu_timer *timer, int line, int dot)
{
	timer_arm_once(timer, video_screen_get_time_until_pos(chip->screen, line, dot), 0);
}

bool in_blank(crtc_ega_state *chip)
{
	return video_screen_get_vblank(chip->screen) || video_screen_get_hblank(chip->screen);
}

// Arms the timer for the next display enable edge only; de_changed_timer_cb calls this again after
// each edge, so the edges follow one another in a chain.
void update_de_changed_timer(crtc_ega_state *chip)
{
	if (!chip->has_valid_parameters || chip->de_changed_timer == nullptr)
		return;
	const int vpos = video_screen_get_vpos(chip->screen);
	if (in_blank(chip))
	{
		int next = (vpos + 1) % chip->vert_pix_total;
		if (next > chip->max_visible_y)
			next = 0;
		arm_at(chip, chip->de_changed_timer, next, 0);
		return;
	}
	// While visible the edge is the first dot past the display. If the display fills the whole
	// line there is no such dot, so the edge moves to the first line below it; if it fills the
	// frame as well, there is no edge to wait for.
	if (chip->max_visible_x + 1 != chip->horiz_pix_total)
		arm_at(chip, chip->de_changed_timer, vpos, chip->max_visible_x + 1);
	else if (chip->max_visible_y + 1 != chip->vert_pix_total)
		arm_at(chip, chip->de_changed_timer, chip->max_visible_y + 1, 0);
	else
		timer_arm_once(chip->de_changed_timer, attotime_never, 0);
}

// HSYNC edges fall on visible lines only.
void update_hsync_changed_timers(crtc_ega_state *chip)
{
	if (!chip->has_valid_parameters || chip->hsync_on_timer == nullptr)
		return;
	int next = video_screen_get_vpos(chip->screen);
	// Once the beam has reached this line's pulse, the pulse has begun and the next one belongs to
	// a later line.
	if (video_screen_get_hpos(chip->screen) >= chip->hsync_on_pos)
		next = (next + 1) % chip->vert_pix_total;
	if (next > chip->max_visible_y)
		next = 0;
	// Both edges are armed for the same line. The off callback, coming second, arms the next pair.
	arm_at(chip, chip->hsync_on_timer, next, chip->hsync_on_pos);
	arm_at(chip, chip->hsync_off_timer, next, chip->hsync_off_pos);
}

// The caller checks has_valid_parameters first; this tests only for the timers, which are
// allocated as a pair.
void arm_vsync_timers(crtc_ega_state *chip)
{
	if (chip->vsync_on_timer == nullptr)
		return;
	arm_at(chip, chip->vsync_on_timer, chip->vsync_on_pos, 0);
	arm_at(chip, chip->vsync_off_timer, chip->vsync_off_pos, 0);
}

void arm_vblank_timers(crtc_ega_state *chip)
{
	if (chip->vblank_on_timer == nullptr)
		return;
	arm_at(chip, chip->vblank_on_timer, chip->vert_disp_end, chip->hsync_on_pos);
	arm_at(chip, chip->vblank_off_timer, 0, chip->hsync_off_pos);
}

// Turns the registers into pixel and line positions, configures the screen if they make a usable
// frame, and restarts the timers. It runs after each register write, so it returns early when no
// position has changed. Passing forced skips that test.
void recompute_parameters(crtc_ega_state *chip, bool forced)
{
	if (chip->intf == nullptr)
		return;
	const int hpc = chip->hpixels_per_column;
	// With 8 pixels to a character, a total of 91 gives 96 * 8 = 768 dots, and a displayed end of
	// 79 gives a last visible dot of 639.
	const uint16_t horiz_pix_total = uint16_t((chip->horiz_char_total + 5) * hpc);
	const uint16_t vert_pix_total = uint16_t(chip->vert_total + 1);
	const uint16_t max_visible_x = uint16_t((chip->horiz_disp + 1) * hpc - 1);
	const uint16_t max_visible_y = chip->vert_disp_end;
	const uint16_t hsync_on_pos = uint16_t(chip->horiz_retr_start * hpc);
	// The end register holds only the low bits of the position, so it is compared with the low
	// five bits of the start. Start 80 has 16 there; with end 20 the width is 20 + 1 - 16 = 5
	// characters, or 40 dots.
	int hsync_width = chip->horiz_retr_end + 1 - (chip->horiz_retr_start & 0x1f);
	if (hsync_width <= 0)
		hsync_width += 16;
	uint16_t hsync_off_pos = uint16_t(hsync_on_pos + hsync_width * hpc);
	const uint16_t vsync_on_pos = chip->vert_retr_start;
	// The same with four bits and no added one. Start 350 has 14 in its low bits; with end 0 the
	// difference is -14, which wraps to a pulse of 2 lines.
	int vsync_width = chip->vert_retr_end - (chip->vert_retr_start & 0x0f);
	if (vsync_width <= 0)
		vsync_width += 16;
	uint16_t vsync_off_pos = uint16_t(vsync_on_pos + vsync_width);
	// A pulse running past the end of the line or frame is cut there, so it never wraps into the
	// next one.
	if (hsync_off_pos > horiz_pix_total)
		hsync_off_pos = horiz_pix_total;
	if (vsync_off_pos > vert_pix_total)
		vsync_off_pos = vert_pix_total;

	// Cursor, address and other writes that leave the positions alone stop here, without
	// reconfiguring the screen or moving the timers.
	if (!forced && horiz_pix_total == chip->horiz_pix_total && vert_pix_total == chip->vert_pix_total &&
	    max_visible_x == chip->max_visible_x && max_visible_y == chip->max_visible_y &&
	    hsync_on_pos == chip->hsync_on_pos && hsync_off_pos == chip->hsync_off_pos &&
	    vsync_on_pos == chip->vsync_on_pos && vsync_off_pos == chip->vsync_off_pos)
		return;

	// a clock of 0 would divide by zero and no screen has nothing to configure
	if (max_visible_x < horiz_pix_total && horiz_pix_total != 0 && max_visible_y < vert_pix_total &&
	    vert_pix_total != 0 && hsync_on_pos <= horiz_pix_total && vsync_on_pos <= vert_pix_total &&
	    hsync_off_pos != hsync_on_pos && chip->clock > 0 && chip->screen != nullptr)
	{
		const attoseconds_t period =
			attoseconds_t(ATTOSECONDS_PER_SECOND / chip->clock) * vert_pix_total * (chip->horiz_char_total + 1);
		const rectangle visarea = { 0, max_visible_x, 0, max_visible_y };
		video_screen_configure(chip->screen, horiz_pix_total, vert_pix_total, &visarea, period);
		chip->has_valid_parameters = true;
	}
	else
		chip->has_valid_parameters = false;

	// Stored even when the geometry is invalid, so the same unusable values are not tried again at
	// each write. This must come before the timer updates, which read these fields.
	chip->horiz_pix_total = horiz_pix_total;
	chip->vert_pix_total = vert_pix_total;
	chip->max_visible_x = max_visible_x;
	chip->max_visible_y = max_visible_y;
	chip->hsync_on_pos = hsync_on_pos;
	chip->hsync_off_pos = hsync_off_pos;
	chip->vsync_on_pos = vsync_on_pos;
	chip->vsync_off_pos = vsync_off_pos;
	update_de_changed_timer(chip);
	update_hsync_changed_timers(chip);
	// With an invalid geometry nothing new is armed. A timer already running still fires once, and
	// its callback then finds the flag clear and does not arm another.
	if (chip->has_valid_parameters)
	{
		arm_vsync_timers(chip);
		arm_vblank_timers(chip);
	}
}

crtc_ega_state *timer_chip(void *ptr)
{
	return get_safe_token(static_cast<running_device *>(ptr));
}

void de_changed_timer_cb(running_machine *, void *ptr, int32_t)
{
	crtc_ega_state *chip = timer_chip(ptr);
	// The level is read from the screen when the timer fires, so the callback gets the beam's real
	// state and not an assumed toggle.
	chip->intf->on_de_changed(chip->device, in_blank(chip) ? 0 : 1);
	update_de_changed_timer(chip);
}

void hsync_on_timer_cb(running_machine *, void *ptr, int32_t)
{
	crtc_ega_state *chip = timer_chip(ptr);
	chip->intf->on_hsync_changed(chip->device, 1);
}

void hsync_off_timer_cb(running_machine *, void *ptr, int32_t)
{
	crtc_ega_state *chip = timer_chip(ptr);
	chip->intf->on_hsync_changed(chip->device, 0);
	// Only the off edge continues the chain. Arming from the on edge as well would move the
	// pending off edge to the next pulse.
	update_hsync_changed_timers(chip);
}

void vsync_on_timer_cb(running_machine *, void *ptr, int32_t)
{
	crtc_ega_state *chip = timer_chip(ptr);
	chip->intf->on_vsync_changed(chip->device, 1);
}

void vsync_off_timer_cb(running_machine *, void *ptr, int32_t)
{
	crtc_ega_state *chip = timer_chip(ptr);
	chip->intf->on_vsync_changed(chip->device, 0);
	// Both edges of the next frame's pulse are armed here, once the present pulse is over.
	if (chip->has_valid_parameters)
		arm_vsync_timers(chip);
}

void vblank_on_timer_cb(running_machine *, void *ptr, int32_t)
{
	crtc_ega_state *chip = timer_chip(ptr);
	chip->intf->on_vblank_changed(chip->device, 1);
	if (chip->has_valid_parameters)
		arm_vblank_timers(chip);
}

void vblank_off_timer_cb(running_machine *, void *ptr, int32_t)
{
	crtc_ega_state *chip = timer_chip(ptr);
	chip->intf->on_vblank_changed(chip->device, 0);
	if (chip->has_valid_parameters)
		arm_vblank_timers(chip);
}

void light_pen_latch_timer_cb(running_machine *, void *ptr, int32_t)
{
	running_device *device = static_cast<running_device *>(ptr);
	crtc_ega_state *chip = get_safe_token(device);
	// Read when the timer fires, at the character boundary chosen by
	// crtc_ega_assert_light_pen_input, not when the pen input came.
	chip->light_pen_addr = crtc_ega_get_ma(device);
	chip->light_pen_latched = 1;
}

// A state saved with a valid geometry gets it back; one saved before the
// geometry was first computed (or with an invalid one) comes back invalid,
// the screen unconfigured and the derived geometry cleared as at start, so
// that the next register write computes it afresh.
void crtc_ega_postload(running_machine *, void *param)
{
	crtc_ega_state *chip = static_cast<crtc_ega_state *>(param);
	if (chip->has_valid_parameters)
	{
		// Forced because the derived geometry is not among the saved fields. The values in memory
		// may happen to match the loaded registers, and the early return would then leave the
		// screen and timers as they were before the load.
		recompute_parameters(chip, true);
		return;
	}
	// Zeros never match a computed geometry, since vert_pix_total is at least 1, so the next
	// register write goes all the way through.
	chip->horiz_pix_total = chip->vert_pix_total = chip->max_visible_x = chip->max_visible_y = 0;
	chip->hsync_on_pos = chip->hsync_off_pos = chip->vsync_on_pos = chip->vsync_off_pos = 0;
}

// Works without an interface too: the registers and saved state still function, but no geometry is
// computed and crtc_ega_update draws nothing.
void crtc_ega_start(running_device *device)
{
	crtc_ega_state *chip = get_safe_token(device);
	running_machine *machine = device->machine;
	chip->device = device;
	chip->device_type = 0;
	chip->intf = static_cast<const crtc_ega_interface *>(device->baseconfig->static_config);
	const char *file = __FILE__;
	if (chip->intf != nullptr)
	{
		const crtc_ega_interface *intf = chip->intf;
		chip->clock = int64_t(device->clock);
		chip->hpixels_per_column = uint8_t(intf->hpixels_per_column);
		// Without a screen tag the screen stays null, and recompute_parameters then treats every
		// geometry as invalid.
		chip->screen = intf->screen_tag != nullptr ? machine_find_device(machine, intf->screen_tag) : nullptr;
		if (intf->on_de_changed != nullptr)
			chip->de_changed_timer = timer_alloc(machine, de_changed_timer_cb, device, file, __LINE__, "de_changed_timer_cb");
		if (intf->on_hsync_changed != nullptr)
		{
			chip->hsync_on_timer = timer_alloc(machine, hsync_on_timer_cb, device, file, __LINE__, "hsync_on_timer_cb");
			chip->hsync_off_timer = timer_alloc(machine, hsync_off_timer_cb, device, file, __LINE__, "hsync_off_timer_cb");
		}
		if (intf->on_vsync_changed != nullptr)
		{
			chip->vsync_on_timer = timer_alloc(machine, vsync_on_timer_cb, device, file, __LINE__, "vsync_on_timer_cb");
			chip->vsync_off_timer = timer_alloc(machine, vsync_off_timer_cb, device, file, __LINE__, "vsync_off_timer_cb");
		}
		if (intf->on_vblank_changed != nullptr)
		{
			chip->vblank_on_timer = timer_alloc(machine, vblank_on_timer_cb, device, file, __LINE__, "vblank_on_timer_cb");
			chip->vblank_off_timer =
				timer_alloc(machine, vblank_off_timer_cb, device, file, __LINE__, "vblank_off_timer_cb");
		}
	}
	chip->light_pen_latch_timer =
		timer_alloc(machine, light_pen_latch_timer_cb, device, file, __LINE__, "light_pen_latch_timer_cb");
	// The postload callback is given the state itself, whereas the timer callbacks are given the
	// device and look the state up through timer_chip.
	state_register_postload_callback(machine, crtc_ega_postload, chip);

	const char *module = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	// The size is in bytes and must match the field's type, because the void pointer hides it from
	// the compiler. The pixel and line positions are left out: crtc_ega_postload works them out
	// again from the registers.
	const struct { const char *name; void *field; uint32_t size; } entries[] = {
		{ "crtc_ega->clock", &chip->clock, 8 },
		{ "crtc_ega->hpixels_per_column", &chip->hpixels_per_column, 1 },
		{ "crtc_ega->register_address_latch", &chip->register_address_latch, 1 },
		{ "crtc_ega->horiz_char_total", &chip->horiz_char_total, 1 },
		{ "crtc_ega->horiz_disp", &chip->horiz_disp, 1 },
		{ "crtc_ega->horiz_blank_start", &chip->horiz_blank_start, 1 },
		{ "crtc_ega->mode_control", &chip->mode_control, 1 },
		{ "crtc_ega->cursor_start_ras", &chip->cursor_start_ras, 1 },
		{ "crtc_ega->cursor_end_ras", &chip->cursor_end_ras, 1 },
		{ "crtc_ega->disp_start_addr", &chip->disp_start_addr, 2 },
		{ "crtc_ega->cursor_addr", &chip->cursor_addr, 2 },
		{ "crtc_ega->light_pen_addr", &chip->light_pen_addr, 2 },
		{ "crtc_ega->light_pen_latched", &chip->light_pen_latched, 1 },
		{ "crtc_ega->cursor_state", &chip->cursor_state, 1 },
		{ "crtc_ega->cursor_blink_count", &chip->cursor_blink_count, 1 },
		{ "crtc_ega->horiz_blank_end", &chip->horiz_blank_end, 1 },
		{ "crtc_ega->ena_vert_access", &chip->ena_vert_access, 1 },
		{ "crtc_ega->de_skew", &chip->de_skew, 1 },
		{ "crtc_ega->horiz_retr_start", &chip->horiz_retr_start, 1 },
		{ "crtc_ega->horiz_retr_end", &chip->horiz_retr_end, 1 },
		{ "crtc_ega->horiz_retr_skew", &chip->horiz_retr_skew, 1 },
		{ "crtc_ega->vert_total", &chip->vert_total, 2 },
		{ "crtc_ega->preset_row_scan", &chip->preset_row_scan, 1 },
		{ "crtc_ega->byte_panning", &chip->byte_panning, 1 },
		{ "crtc_ega->max_ras_addr", &chip->max_ras_addr, 1 },
		{ "crtc_ega->scan_doubling", &chip->scan_doubling, 1 },
		{ "crtc_ega->cursor_disable", &chip->cursor_disable, 1 },
		{ "crtc_ega->cursor_skew", &chip->cursor_skew, 1 },
		{ "crtc_ega->vert_retr_start", &chip->vert_retr_start, 2 },
		{ "crtc_ega->vert_retr_end", &chip->vert_retr_end, 1 },
		{ "crtc_ega->protect", &chip->protect, 1 },
		{ "crtc_ega->bandwidth", &chip->bandwidth, 1 },
		{ "crtc_ega->vert_disp_end", &chip->vert_disp_end, 2 },
		{ "crtc_ega->offset", &chip->offset, 1 },
		{ "crtc_ega->underline_loc", &chip->underline_loc, 1 },
		{ "crtc_ega->vert_blank_start", &chip->vert_blank_start, 2 },
		{ "crtc_ega->vert_blank_end", &chip->vert_blank_end, 1 },
		{ "crtc_ega->line_compare", &chip->line_compare, 2 },
		{ "crtc_ega->has_valid_parameters", &chip->has_valid_parameters, 1 },
	};
	for (const auto &e : entries)
		state_register_entry(machine, module, tag, 0, e.name, e.field, e.size, 1, __FILE__, __LINE__);
	// The frame's period, a character's attoseconds times its lines and
	// characters, stays inside 64 bits from the slowest clock taken (1024
	// lines of 256 characters), and a pixel lasts an attosecond or more at
	// the fastest; the total's 10 bits are all the registers write.
	state_require_range(machine, chip->clock, CRTC_EGA_MIN_CLOCK, CRTC_EGA_MAX_CLOCK, "the crtc_ega's clock");
	state_require_range(machine, chip->vert_total, 0, 0x3ff, "the crtc_ega's vertical total");
}

// Reports the display enable and sync outputs as low. The registers, the geometry and any running
// timers are left as they are.
void crtc_ega_reset(running_device *device)
{
	crtc_ega_state *chip = get_safe_token(device);
	if (const crtc_ega_interface *intf = chip->intf)
	{
		if (intf->on_de_changed != nullptr)
			intf->on_de_changed(device, 0);
		if (intf->on_hsync_changed != nullptr)
			intf->on_hsync_changed(device, 0);
		if (intf->on_vsync_changed != nullptr)
			intf->on_vsync_changed(device, 0);
	}
	chip->light_pen_latched = 0;
}

// Bits 8 and 9 of a 10-bit field from two register bits.
uint16_t with_bit(uint16_t field, int bit, bool set)
{
	// Setting bit 8 of 0x05d gives 0x15d; clearing it gives 0x05d back. The other bits are
	// untouched, so the parts of a field can be written in any order.
	return uint16_t(set ? field | (1u << bit) : field & ~(1u << bit));
}

} // anonymous namespace

void crtc_ega_address_w(running_device *device, uint32_t, uint8_t data)
{
	get_safe_token(device)->register_address_latch = data & 0x1f;
}

// Only registers 12 to 17 can be read; the rest return 0. Numbers 16 and 17 give the light pen
// address here, while writes to the same numbers set the vertical retrace.
uint8_t crtc_ega_register_r(running_device *device, uint32_t)
{
	crtc_ega_state *chip = get_safe_token(device);
	switch (chip->register_address_latch)
	{
		case 12: return uint8_t(chip->disp_start_addr >> 8);
		case 13: return uint8_t(chip->disp_start_addr);
		case 14: return uint8_t(chip->cursor_addr >> 8);
		case 15: return uint8_t(chip->cursor_addr);
		// Reading either half clears the latched flag but keeps the address, so the other half can
		// still be read afterwards.
		case 16: chip->light_pen_latched = 0; return uint8_t(chip->light_pen_addr >> 8);
		case 17: chip->light_pen_latched = 0; return uint8_t(chip->light_pen_addr);
		default: return 0;
	}
}

void crtc_ega_register_w(running_device *device, uint32_t, uint8_t data)
{
	crtc_ega_state *chip = get_safe_token(device);
	// Replaces the low byte and keeps the high bits, which arrive through registers 7 and 9 or,
	// for the display start and cursor addresses, through 12 and 14.
	const auto low8 = [data](uint16_t field) { return uint16_t((field & 0xff00) | data); };
	switch (chip->register_address_latch)
	{
		case 0: chip->horiz_char_total = data; break;
		case 1: chip->horiz_disp = data; break;
		case 2: chip->horiz_blank_start = data; break;
		case 3:
			// The blank end has six bits: five come from here and the sixth from bit 7 of register
			// 5, so each write keeps the other's part.
			chip->horiz_blank_end = uint8_t((chip->horiz_blank_end & 0x20) | (data & 0x1f));
			chip->de_skew = (data >> 5) & 0x03;
			chip->ena_vert_access = data & 0x80;
			break;
		case 4: chip->horiz_retr_start = data; break;
		case 5:
			chip->horiz_retr_end = data & 0x1f;
			chip->horiz_retr_skew = (data >> 5) & 0x03;
			chip->horiz_blank_end = uint8_t((chip->horiz_blank_end & 0x1f) | ((data & 0x80) ? 0x20 : 0));
			break;
		case 6: chip->vert_total = low8(chip->vert_total); break;
		// Gathers the high bits of several vertical fields. A display end of 349 is 0x15d: 0x5d
		// goes to register 18 and bit 8 comes from bit 1 here. Bit 9 of the blank start and line
		// compare comes from register 9 instead.
		case 7:
			chip->vert_total = with_bit(with_bit(chip->vert_total, 8, data & 0x01), 9, data & 0x20);
			chip->vert_disp_end = with_bit(with_bit(chip->vert_disp_end, 8, data & 0x02), 9, data & 0x40);
			chip->vert_retr_start = with_bit(with_bit(chip->vert_retr_start, 8, data & 0x04), 9, data & 0x80);
			chip->vert_blank_start = with_bit(chip->vert_blank_start, 8, data & 0x08);
			chip->line_compare = with_bit(chip->line_compare, 8, data & 0x10);
			break;
		case 8:
			chip->preset_row_scan = data & 0x1f;
			chip->byte_panning = (data >> 5) & 0x03;
			break;
		case 9:
			chip->max_ras_addr = data & 0x1f;
			chip->scan_doubling = data & 0x80;
			chip->vert_blank_start = with_bit(chip->vert_blank_start, 9, data & 0x20);
			chip->line_compare = with_bit(chip->line_compare, 9, data & 0x40);
			break;
		case 10:
			chip->cursor_start_ras = data & 0x1f;
			chip->cursor_disable = data & 0x20;
			break;
		case 11:
			chip->cursor_end_ras = data & 0x1f;
			chip->cursor_skew = (data >> 5) & 0x03;
			break;
		case 12: chip->disp_start_addr = uint16_t((data << 8) | (chip->disp_start_addr & 0x00ff)); break;
		case 13: chip->disp_start_addr = low8(chip->disp_start_addr); break;
		case 14: chip->cursor_addr = uint16_t((data << 8) | (chip->cursor_addr & 0x00ff)); break;
		case 15: chip->cursor_addr = low8(chip->cursor_addr); break;
		case 16: chip->vert_retr_start = low8(chip->vert_retr_start); break;
		case 17:
			chip->vert_retr_end = data & 0x0f;
			chip->bandwidth = data & 0x40;
			chip->protect = data & 0x80;
			break;
		case 18: chip->vert_disp_end = low8(chip->vert_disp_end); break;
		case 19: chip->offset = data; break;
		case 20: chip->underline_loc = data & 0x7f; break;
		case 21: chip->vert_blank_start = low8(chip->vert_blank_start); break;
		case 22: chip->vert_blank_end = data & 0x7f; break;
		case 23: chip->mode_control = data; break;
		case 24: chip->line_compare = low8(chip->line_compare); break;
		default: break;
	}
	// A field split over two registers passes through a half-written value between the writes.
	// That geometry may be invalid for a moment, until the second write completes it.
	recompute_parameters(chip, false);
}

// Walks the clip's lines and has the driver's update_row draw each one. update_row is required;
// begin_update and end_update may be null, and whatever begin_update returns is handed to every
// row and to end_update.
void crtc_ega_update(running_device *device, bitmap_t *bitmap, const rectangle *cliprect)
{
	crtc_ega_state *chip = get_safe_token(device);
	const crtc_ega_interface *intf = chip->intf;
	if (!chip->has_valid_parameters || intf == nullptr)
	{
		popup_message("Invalid crtc_ega screen parameters - display disabled!!!");
		return;
	}
	void *param = intf->begin_update != nullptr ? intf->begin_update(device, bitmap, cliprect) : nullptr;
	if (cliprect->min_y == 0)
	{
		// the cursor shows in every frame: no blink, and cursor_disable is ignored
		chip->current_disp_addr = chip->disp_start_addr;
		chip->cursor_blink_count++;
		chip->cursor_state = 1;
	}
	const int rows = chip->max_ras_addr + 1;
	for (int y = cliprect->min_y; y <= cliprect->max_y; y++)
	{
		const uint8_t ra = uint8_t(y % rows);
		int8_t cursor_x = -1;
		// The cursor is drawn only when its address lies in this row and the raster is within its
		// start and end lines. In a row starting at 160, cursor address 165 gives column 5;
		// otherwise the driver gets -1.
		if (chip->cursor_state && ra >= chip->cursor_start_ras && ra <= chip->cursor_end_ras &&
		    chip->cursor_addr >= chip->current_disp_addr &&
		    chip->cursor_addr <= chip->current_disp_addr + chip->horiz_disp)
			cursor_x = int8_t(chip->cursor_addr - chip->current_disp_addr);
		intf->update_row(device, bitmap, cliprect, chip->current_disp_addr, ra, uint16_t(y),
		                 uint8_t(chip->horiz_disp + 1), cursor_x, param);
		// After the row's last raster the address moves on by the number of displayed characters,
		// for example from 160 to 240 with 80 columns.
		if (ra == chip->max_ras_addr)
			chip->current_disp_addr = uint16_t(chip->current_disp_addr + chip->horiz_disp + 1);
	}
	if (intf->end_update != nullptr)
		intf->end_update(device, bitmap, cliprect, param);
}

void crtc_ega_set_clock(running_device *device, int clock)
{
	crtc_ega_state *chip = get_safe_token(device);
	if (chip->clock != clock)
	{
		chip->clock = clock;
		recompute_parameters(chip, false);
	}
}

void crtc_ega_set_hpixels_per_column(running_device *device, int hpixels_per_column)
{
	crtc_ega_state *chip = get_safe_token(device);
	if (chip->hpixels_per_column != hpixels_per_column)
	{
		// Each horizontal position scales with this value, so the geometry is worked out again at
		// once. A width of 0 gives a horizontal total of 0 and so an invalid geometry, which keeps
		// the divisions by this field from being reached.
		chip->hpixels_per_column = uint8_t(hpixels_per_column);
		recompute_parameters(chip, false);
	}
}

// Works out the address under the beam from the screen position, independently of the row address
// used for drawing. Returns 0 while the geometry is invalid.
uint16_t crtc_ega_get_ma(running_device *device)
{
	crtc_ega_state *chip = get_safe_token(device);
	if (!chip->has_valid_parameters)
		return 0;
	int vpos = video_screen_get_vpos(chip->screen), hpos = video_screen_get_hpos(chip->screen);
	if (vpos > chip->max_visible_y)
	{
		// Below the display the address stays at the last character of the last visible line; to
		// the right of it, at the last character of the current line.
		vpos = chip->max_visible_y;
		hpos = chip->max_visible_x;
	}
	else if (hpos > chip->max_visible_x)
		hpos = chip->max_visible_x;
	return uint16_t((chip->disp_start_addr + (vpos / (chip->max_ras_addr + 1)) * (chip->horiz_disp + 1) +
	                 hpos / chip->hpixels_per_column) & 0x3fff);
}

uint8_t crtc_ega_get_ra(running_device *device)
{
	crtc_ega_state *chip = get_safe_token(device);
	if (!chip->has_valid_parameters)
		return 0;
	int vpos = video_screen_get_vpos(chip->screen);
	// Below the display the raster of the last visible line is held: with that line at 349 and 14
	// lines to a row, 349 % 14 = 13.
	if (vpos > chip->max_visible_y)
		vpos = chip->max_visible_y;
	return uint8_t(vpos % (chip->max_ras_addr + 1));
}

void crtc_ega_assert_light_pen_input(running_device *device)
{
	crtc_ega_state *chip = get_safe_token(device);
	if (!chip->has_valid_parameters)
		return;
	const int hpc = chip->hpixels_per_column;
	int line = video_screen_get_vpos(chip->screen);
	// The address is latched at the next character boundary: dot 100 with 8 pixels to a character
	// gives (12 + 1) * 8 = 104.
	int dot = (video_screen_get_hpos(chip->screen) / hpc + 1) * hpc;
	if (dot == chip->horiz_pix_total)
	{
		dot = 0;
		line = (line + 1) % chip->vert_pix_total;
	}
	arm_at(chip, chip->light_pen_latch_timer, line, dot);
}

// Answers the device core's questions about this type, one per call; a state it does not list
// leaves info unchanged.
void crtc_ega_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		// The size of the per-device state that get_safe_token later reads through the token.
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(crtc_ega_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = 0; break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_PERIPHERAL; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(crtc_ega_start); break;
		case DEVICE_INFO_RESET:               info->f = reinterpret_cast<genf>(crtc_ega_reset); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "IBM EGA CRTC"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "EGA CRTC"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.00"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/drux/video/crtc_ega"); break;
	}
}
