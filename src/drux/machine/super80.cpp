// super80.cpp - the Super-80's ports (speaker, cassette, screen latches,
// printer), the keyboard on the Z80 PIO, the boot bank that shows the
// monitor at 0000 for 10 us, the cassette bit-rate detector and the half
// speed of the first boards while their screen is on.
//
// The detector is a 200 kHz counter whose only input is the cassette level,
// so it ticks only while a tape plays with the motor on; when it starts
// again the counter is advanced by the ticks it missed. The keyboard is
// driven onto the PIO's port B pins whenever the key latch is written and
// once a frame, when the keys change.
#include "drux/drivers/super80.h"
#include "drux/devices/cassette.h"
#include "drux/image.h"
#include "drux/machine/ctronics.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/inptport.h"
#include "emu/machine/z80pio.h"
#include "emu/sound/speaker.h"
#include "emu/timer.h"

#include <cstring>

namespace {

// One detector tick lasts 5 us. follow_tape multiplies idle seconds by the same rate, 200000, so
// the two figures have to change together.
constexpr attoseconds_t TICK = ATTOSECONDS_PER_SECOND / 200000;

super80_state *state_of(address_space *space) { return super80_get_state(space->machine); }

uint32_t config_port(running_machine *machine) { return input_port_read(machine, "CONFIG"); }

// Ends the boot window that machine_reset_super80 opens: entry 0 is the start of the maincpu
// region.
void reset_done(running_machine *machine, void *, int32_t) { memory_set_bank(machine, "bank1", 0); }

void cass_timer_cb(running_machine *machine, void *, int32_t) { super80_cass_tick(machine); }

bool tape_moving(super80_state *s)
{
	if (s->cassette == nullptr)
		return false;
	const int state = cassette_get_state(s->cassette);
	// Both parts must hold: play pressed in the user interface and the motor switched on through
	// port F0. Either one alone leaves the tape still.
	return (state & CASSETTE_MASK_UISTATE) == CASSETTE_PLAY && (state & CASSETTE_MASK_MOTOR) == CASSETTE_MOTOR_ENABLED;
}

// Starts or stops the detector's ticks as the tape moves.
void follow_tape(running_machine *machine, super80_state *s)
{
	// There is nothing to switch until common_init has allocated the timer.
	if (s->cass_timer == nullptr)
		return;
	const bool ticking = timer_is_enabled(s->cass_timer) != 0;
	const bool moving = tape_moving(s);
	// Returning when nothing changed lets this be called every frame. Otherwise a running timer
	// would be rearmed, and the missed ticks added again, on each call.
	if (moving == ticking)
		return;
	const attotime now = timer_current_time(machine);
	if (moving)
	{
		const attotime idle = attotime_subtract(now, s->cass_idle_since);
		const uint64_t missed = uint64_t(attotime_to_double(idle) * 200000.0);
		// The counter is eight bits wide, so the missed ticks are added modulo 256. An idle time
		// of 5 ms is 1000 ticks and moves the counter on by 232.
		s->cass_counter = uint8_t(s->cass_counter + missed);
		timer_arm(s->cass_timer, attotime_make(0, TICK), 0, attotime_make(0, TICK));
	}
	else
	{
		timer_set_enabled(s->cass_timer, 0);
		// The catch-up on the next start measures from this moment.
		s->cass_idle_since = now;
	}
}

void drive_keyboard(running_machine *machine, super80_state *s)
{
	// The PIO is looked up in machine_reset_super80, so the pointer may still be null before that.
	if (s->z80pio != nullptr)
		z80pio_pb_w(s->z80pio, super80_pio_pb_value(machine));
}

// Runs every 10 ms. While enabled, one tick asserts HALT and the next releases it, so the CPU
// stands still for half of each 20 ms.
void halfspeed_tick(running_machine *machine, void *, int32_t)
{
	super80_state *s = super80_get_state(machine);
	// Bit 2 of the stored F0 value and bit 1 of CONFIG must both be set for the CPU to be slowed.
	if ((s->port_f0 & 0x04) && (config_port(machine) & 0x02))
	{
		if (s->halt_phase == 0)
			cpu_queue_input_line(s->maincpu, HALT_LINE, ASSERT_LINE);
		s->halt_phase++;
		if (s->halt_phase > 1)
		{
			// From phase 1 this ends the halted half. Coming from the parked value 8, the count
			// becomes 9 and also lands here, so the first tick after enabling only returns the
			// phase to 0 and the next one halts.
			cpu_queue_input_line(s->maincpu, HALT_LINE, CLEAR_LINE);
			s->halt_phase = 0;
		}
	}
	else if (s->halt_phase <= 7)
	{
		// When the slowdown ends the line is released once, in case the CPU was halted. Phase 8
		// then marks that as done, and later ticks skip this branch.
		cpu_queue_input_line(s->maincpu, HALT_LINE, CLEAR_LINE);
		s->halt_phase = 8;
	}
}

/* ----- the PIO ----- */

void pio_irq(running_device *device, int state)
{
	cpu_queue_input_line(super80_get_state(device->machine)->maincpu, 0, state ? ASSERT_LINE : CLEAR_LINE);
}

void pio_pa_w(running_device *device, uint32_t, uint8_t data)
{
	super80_state *s = super80_get_state(device->machine);
	// The latch must be stored before the keyboard is driven, because super80_pio_pb_value picks
	// its rows from it.
	s->keylatch = data;
	drive_keyboard(device->machine, s);
}

// A read works out the rows afresh, so it does not depend on the last value driven onto the pins.
uint8_t pio_pb_r(running_device *device, uint32_t) { return super80_pio_pb_value(device->machine); }

void configure_boot_bank(running_machine *machine)
{
	uint8_t *base = memory_region_base(machine, "maincpu");
	memory_configure_bank(machine, "bank1", 0, 1, base, 0);
	// Entry 1 shows the region from C000 on, the same place super80_cart_load writes its image to.
	memory_configure_bank(machine, "bank1", 1, 1, base + 0xc000, 0);
}

} // anonymous namespace

const z80pio_interface super80_z80pio_intf = { DEVCB_LINE(pio_irq), DEVCB_NULL,        DEVCB_HANDLER(pio_pa_w),
	                                           DEVCB_NULL,          DEVCB_HANDLER(pio_pb_r), DEVCB_NULL,
	                                           DEVCB_NULL };

uint8_t super80_pio_pb_value(running_machine *machine)
{
	super80_state *s = super80_get_state(machine);
	uint8_t data = 0xff;
	// A zero bit in the latch selects a row, and the selected rows are ANDed. With latch FA rows 0
	// and 2 are selected; if they read FE and EF the result is EE. With no row selected the result
	// stays FF.
	for (int n = 0; n < 8; n++)
		if (!((s->keylatch >> n) & 1) && s->lines[n] != nullptr)
			data &= uint8_t(input_port_read_direct(s->lines[n]));
	return data;
}

// Measures the time between level changes in ticks and leaves the outcome in cass_bits, which
// super80_f2_r returns. Between changes only the counter moves.
void super80_cass_tick(running_machine *machine)
{
	super80_state *s = super80_get_state(machine);
	s->cass_counter++;
	const uint8_t level = (s->cassette != nullptr && cassette_input(s->cassette) > 0.03) ? 4 : 0;
	if (level != s->cass_prev)
	{
		// Bit 1 flips on rising edges only, so it changes once per full wave of the tape signal.
		if (level == 4)
			s->cass_toggle ^= 2;
		// Bit 0 is set when at most 63 ticks, 315 us, passed since the last change. A rise after
		// 50 ticks that turns the toggle to 2 gives 1 + 2 + 4 = 7; a fall 100 ticks later gives 2.
		s->cass_bits = uint8_t((s->cass_counter <= 0x3f ? 1 : 0) | s->cass_toggle | level);
		s->cass_prev = level;
		s->cass_counter = 0;
	}
}

/* ----- ports ----- */

void super80_f0_w(address_space *space, offs_t, uint8_t data)
{
	running_machine *machine = space->machine;
	super80_state *s = state_of(space);
	s->port_f0 = data;
	// The speaker gets bit 3 inverted: a written 08 gives level 0.
	if (s->speaker != nullptr)
		speaker_level_w(s->speaker, (~data >> 3) & 1);
	if (s->cassette != nullptr)
	{
		// The motor is touched only when its bit differs from the last write. The bit is active
		// low: 0 runs the motor.
		if ((data ^ s->prev_f0) & 0x02)
		{
			cassette_change_state(s->cassette, (data & 0x02) ? CASSETTE_MOTOR_DISABLED : CASSETTE_MOTOR_ENABLED,
			                      CASSETTE_MASK_MOTOR);
			// CONFIG is read here, so a changed setting for the tape's sound takes effect at the
			// next motor change.
			cassette_change_state(s->cassette, (config_port(machine) & 0x08) ? CASSETTE_SPEAKER_ENABLED : CASSETTE_SPEAKER_MUTED,
			                      CASSETTE_MASK_SPEAKER);
			// The detector starts or stops at once instead of waiting for the next frame.
			follow_tape(machine, s);
		}
		cassette_output(s->cassette, (data & 0x01) ? -1.0 : +1.0);
	}
	// Kept apart from port_f0, which super80r_f0_w and the reset alter; the comparison above needs
	// the byte really written.
	s->prev_f0 = data;
}

void super80r_f0_w(address_space *space, offs_t offset, uint8_t data)
{
	super80_f0_w(space, offset, data);
	// This must follow the common handler, which overwrites port_f0. A written 00 is stored as 14,
	// while the speaker and the cassette have already acted on the plain 00.
	state_of(space)->port_f0 |= 0x14;
}

void super80_f1_w(address_space *space, offs_t, uint8_t data)
{
	super80_state *s = state_of(space);
	// Bits 7-1 give the screen's address in steps of 512 bytes and bit 0 the character set: 81
	// selects 8000 and set 1.
	s->screen_base = uint16_t((data & 0xfe) << 8);
	s->charset_sel = data & 1;
}

uint8_t super80_f2_r(address_space *space, offs_t)
{
	// The upper four bits are switches, bit 3 reads 1, and cass_bits never exceeds 7, so the
	// fields do not overlap.
	return uint8_t((input_port_read(space->machine, "DSW") & 0xf0) | 0x08 | state_of(space)->cass_bits);
}

void super80_dc_w(address_space *space, offs_t, uint8_t data)
{
	running_device *printer = state_of(space)->centronics;
	if (printer == nullptr)
		return;
	// The strobe goes high first and low last, so the data is already in place at the falling
	// edge.
	centronics_strobe_w(printer, 1);
	centronics_data_w(printer, 0, data);
	centronics_strobe_w(printer, 0);
}

uint8_t super80_dc_r(address_space *space, offs_t)
{
	running_device *printer = state_of(space)->centronics;
	// With no printer the port reads 7F, not busy; a busy one gives FF.
	const int busy = printer != nullptr ? centronics_busy_r(printer) : 0;
	return uint8_t((busy ? 0x80 : 0x00) | 0x7f);
}

uint8_t super80_read_ff(address_space *, offs_t) { return 0xff; }

// A ROM for C000-EFFF, run from its first byte by the monitor: any byte is
// a program; one longer than the window is refused rather than cut.
int super80_cart_load(running_device *image)
{
	if (image_check_length(image, 1, 0x3000) != 0)
		return 1;
	image_file_read(image, memory_region_base(image->machine, "maincpu") + 0xc000, 0x3000);
	return 0;
}

/* ----- start, reset and frames ----- */

namespace {

void common_init(running_machine *machine)
{
	super80_state *s = super80_get_state(machine);
	s->port_f0 = 0xff;
	s->screen_base = 0xfe00;
	s->reset_timer = timer_alloc(machine, reset_done, nullptr, __FILE__, __LINE__, "super80_reset");
	s->cass_timer = timer_alloc(machine, cass_timer_cb, nullptr, __FILE__, __LINE__, "super80_timer");
	static const char *const lines[8] = { "LINE0", "LINE1", "LINE2", "LINE3", "LINE4", "LINE5", "LINE6", "LINE7" };
	// The ports are looked up once because the keyboard is read often. A null entry is skipped by
	// super80_pio_pb_value.
	for (int n = 0; n < 8; n++)
		s->lines[n] = input_port_by_tag(machine, lines[n]);
	configure_boot_bank(machine);
}

} // anonymous namespace

void driver_init_super80(running_machine *machine)
{
	common_init(machine);
	super80_state *s = super80_get_state(machine);
	const attotime period = attotime_make(0, ATTOSECONDS_PER_SECOND / 100);
	// Only this variant gets the half speed timer; driver_init_super80v does not create one.
	s->halfspeed_timer = timer_alloc_armed(machine, period, nullptr, 0, halfspeed_tick, __FILE__, __LINE__,
	                                       "super80_halfspeed");
}

void driver_init_super80v(running_machine *machine)
{
	common_init(machine);
	super80_state *s = super80_get_state(machine);
	uint8_t *base = memory_region_base(machine, "maincpu");
	s->vdueb = true;
	// All three pointers lie inside the maincpu region, which therefore has to reach beyond 1C000.
	s->vdueb_charrom = base + 0xf000;
	s->vdueb_vram = base + 0x18000;
	s->vdueb_colram = base + 0x1c000;
}

void machine_reset_super80(running_machine *machine)
{
	super80_state *s = super80_get_state(machine);
	s->port_f0 = 0xff;
	// One shot after 10 us; reset_done then puts entry 0 back in place of the one selected below.
	timer_arm_once(s->reset_timer, attotime_make(0, ATTOSECONDS_PER_SECOND / 100000), 0);
	memory_set_bank(machine, "bank1", 1);
	s->maincpu = machine_find_device(machine, "maincpu");
	s->z80pio = machine_find_device(machine, "z80pio");
	s->speaker = machine_find_device(machine, "speaker");
	s->cassette = machine_find_device(machine, "cassette");
	s->centronics = machine_find_device(machine, "centronics");
	// Set before follow_tape, which would otherwise count missed ticks from an older moment if the
	// tape is already moving. The cassette must have been looked up by then too.
	s->cass_idle_since = timer_current_time(machine);
	follow_tape(machine, s);
}

void super80_vblank(running_device *device)
{
	running_machine *machine = device->machine;
	super80_state *s = super80_get_state(machine);
	// Play and stop in the user interface write no port, so the tape's state is polled here once a
	// frame.
	follow_tape(machine, s);
	drive_keyboard(machine, s);
}
