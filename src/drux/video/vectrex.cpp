// vectrex.cpp - the Vectrex's beam: the analog path from the VIA to the
// integrators, the ring of points the beam leaves, the refresh that picks
// which of them a frame shows, the light pen and the 3D imager's wheel.
//
// Every control change reaches the analog side 7.8 us after the VIA sees
// it (update_signal, on a one-shot timer). Before a change lands, the beam
// is moved for the time the ramp ran since the last change, with the rates
// that held over that time, and the segment's end becomes a point.
#include "drux/drivers/vectrex.h"

#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/machine.h"
#include "emu/machine/via6522.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/dac.h"
#include "emu/video.h"
#include "emu/video/vector.h"

#include <cmath>
#include <cstdlib>

namespace {

// Turns the VIA's port writes into a list of beam points. The port handlers queue each change on a
// short timer; update_signal then moves the beam, adds a point to the ring and stores the new
// value, all in the shared state v. vectrex_refresh marks off the points added since its last
// call, and vectrex_video_update hands that stretch to the vector renderer. The light pen and the
// imager hang off the same state through timers of their own, which vectrex_video_start allocates.
vectrex_state &v = vectrex_globals;

constexpr attoseconds_t SIGNAL_DELAY = 7800000000000LL;
constexpr double INV_SQRT2 = 0.7071067811865476;

// Indexes into v.analog. The first four match the multiplexer channel in port B bits 1-2; Y_RATE
// lies outside that range and is written straight from port A.
enum { X_RATE = 0, ZERO_REF = 1, BRIGHTNESS = 2, SOUND = 3, Y_RATE = 4 };

uint32_t cpu_clock() { return v.cpu != nullptr ? v.cpu->clock : 1500000; }

// Seconds as emulated time; negative ones are 0.
attotime seconds_time(double s)
{
	// Written as a negated test so that a NaN also ends up as zero.
	if (!(s > 0))
		return attotime_zero;
	if (s >= double(ATTOTIME_MAX_SECONDS))
		return attotime_never;
	const double whole = std::floor(s);
	return attotime_make(seconds_t(whole), attoseconds_t((s - whole) * double(ATTOSECONDS_PER_SECOND)));
}

double now_seconds(running_machine *machine) { return attotime_to_double(timer_current_time(machine)); }

// ring_last is the newest point, so the index moves before the store. Once the ring is full the
// oldest point is overwritten.
void vectrex_point_add(int32_t x, int32_t y, uint32_t colour, int32_t intensity)
{
	v.ring_last = (v.ring_last + 1) % VECTREX_POINTS;
	v.ring[v.ring_last] = { x, y, colour, intensity };
}

// Turns the picture a quarter and shrinks it by the square root of 2 so that two fit side by side;
// while imager_status is 2 the copy is shifted by centre_x.
void vectrex_point_add_stereo(int32_t x, int32_t y, uint32_t colour, int32_t intensity)
{
	int32_t sx = int32_t(y * INV_SQRT2);
	const int32_t sy = int32_t((double(v.max_x) - x) * INV_SQRT2);
	if (v.imager_status == 2)
		sx += v.centre_x;
	vectrex_point_add(sx, sy, colour, intensity);
}

void add_point(int32_t x, int32_t y, uint32_t colour, int32_t intensity)
{
	if (v.stereo)
		vectrex_point_add_stereo(x, y, colour, intensity);
	else
		vectrex_point_add(x, y, colour, intensity);
}

// A delayed signal arrives: the segment so far is drawn with the values that
// held over it, then the signal (if any) is stored.
void update_signal(running_machine *machine, void *ptr, int32_t param)
{
	const attotime now = timer_current_time(machine);
	// The ramp is active low: 0 means the integrators are running.
	if (v.ramp == 0)
	{
		const double cycles = attotime_to_double(attotime_subtract(now, v.segment_start)) * cpu_clock();
		// a ramp left running for seconds saturates rather than overflowing
		const double units = std::fmin(cycles * VECTREX_INT_SPEED, 2147483647.0);
		const int64_t length = int64_t(units);
		// The sum is made in 64 bits and cut to 32 through an unsigned type, so a beam driven far
		// off wraps instead of overflowing a signed integer.
		v.x = int32_t(uint32_t(int64_t(v.x) + length * (v.analog[X_RATE] + v.analog[ZERO_REF])));
		v.y = int32_t(uint32_t(int64_t(v.y) + length * (v.analog[Y_RATE] + v.analog[ZERO_REF])));
		// With blank at 0 the intensity is 0, which records the move without a visible line.
		add_point(v.x, v.y, v.beam_colour, 2 * v.analog[BRIGHTNESS] * v.blank);
	}
	else if (v.blank)
		add_point(v.x, v.y, v.beam_colour, 2 * v.analog[BRIGHTNESS]);
	// Restarted even with the ramp off, so idle time is not counted as beam travel later.
	v.segment_start = now;
	// The store comes last because the segment above needs the old value. A null pointer just
	// closes the segment.
	if (ptr != nullptr)
		*static_cast<uint8_t *>(ptr) = uint8_t(param);
}

void delayed_signal(running_machine *machine, void *ptr, uint8_t value)
{
	timer_call_once(machine, attotime_make(0, SIGNAL_DELAY), ptr, value, update_signal, __FILE__, __LINE__,
	                "update_signal");
}

void multiplexer_select(running_machine *machine, int channel)
{
	delayed_signal(machine, &v.analog[channel], v.via_a);
	// The DAC gets the value at once; only the analog copy waits for the delay.
	if (channel == SOUND && v.dac != nullptr)
		dac_data_w(v.dac, v.via_a);
}

void vectrex_zero_integrators(running_machine *, void *, int32_t)
{
	v.x = v.centre_x + v.analog[ZERO_REF] * VECTREX_INT_SPEED;
	v.y = v.centre_y + v.analog[ZERO_REF] * VECTREX_INT_SPEED;
	add_point(v.x, v.y, v.beam_colour, 0);
}

/* ----- light pen ----- */

void lightpen_trigger(running_machine *machine, void *, int32_t)
{
	if (v.lightpen_port & 1)
	{
		via_ca1_w(v.via, 1);
		via_ca1_w(v.via, 0);
	}
	if (v.lightpen_port & 2)
	{
		cpu_queue_input_line(machine->firstcpu, 1, ASSERT_LINE);
		cpu_queue_input_line(machine->firstcpu, 1, CLEAR_LINE);
	}
}

// Where the ramp now starting will pass the pen, if near enough: the
// trigger is armed for then. The dot product is widened to 64 bits, so a
// pen far from the beam does not wrap it.
void lightpen_predict()
{
	const int64_t dx = int64_t(v.pen_x) - v.x, dy = int64_t(v.pen_y) - v.y;
	const int64_t ab = dx * v.analog[X_RATE] + dy * v.analog[Y_RATE];
	// At 0 or below the pen lies behind or square to the beam's direction. Passing this test also
	// means that a rate is nonzero, so a2 below cannot be 0.
	if (ab <= 0)
		return;
	const double a2 = double(v.analog[X_RATE]) * v.analog[X_RATE] + double(v.analog[Y_RATE]) * v.analog[Y_RATE];
	// The squared distance from the pen to the beam's line. The limit of 2e10 is about 141421
	// units, or a little over 2 pixels at 65536 units a pixel.
	const double d2 = double(dx) * dx + double(dy) * dy - double(ab) * double(ab) / a2;
	if (d2 < 2e10 && v.blank * v.analog[BRIGHTNESS] > 0)
		timer_arm_once(v.lightpen_timer, seconds_time((double(ab) / a2) / (double(cpu_clock()) * VECTREX_INT_SPEED)), 0);
}

/* ----- 3D imager ----- */

void vectrex_imager_change_color(running_machine *, void *, int32_t param)
{
	v.beam_colour = uint32_t(param);
}

// Stores the value without drawing a segment, unlike update_signal.
void update_level(running_machine *, void *ptr, int32_t param)
{
	*static_cast<uint8_t *>(ptr) = uint8_t(param);
}

// Called with 2 at the start of each wheel turn by the periodic timer, and with 1 half a turn
// later by the one-shot set below. Each call queues three colour changes at the angles in
// v.angles, taking colours 3-5 for 2 and 0-2 for 1, last one first. At 25 turns a second the
// halves are 20 ms apart.
void vectrex_imager_eye(running_machine *machine, void *, int32_t param)
{
	if (v.imager_status <= 0)
		return;
	const double r = 1.0 / v.imager_freq;
	v.imager_status = param;
	const int c = param == 2 ? 3 : 0;
	for (int k = 0; k < 3; k++)
		timer_call_once(machine, seconds_time(r * v.angles[k]), nullptr, int32_t(v.imager_colours[c + 2 - k]),
		                vectrex_imager_change_color, __FILE__, __LINE__, "vectrex_imager_change_color");
	if (param == 2)
	{
		timer_call_once(machine, seconds_time(r * 0.5), nullptr, 1, vectrex_imager_eye, __FILE__, __LINE__,
		                "vectrex_imager_eye");
		// The index pulse: CA1 is pulsed and bit 7 of the pin level stays up for one degree of the
		// turn.
		via_ca1_w(v.via, 1);
		via_ca1_w(v.via, 0);
		v.imager_pinlevel |= 0x80;
		timer_call_once(machine, seconds_time(r / 360.0), &v.imager_pinlevel, 0, update_level, __FILE__, __LINE__,
		                "update_level");
	}
}

/* ----- refresh ----- */

void vectrex_refresh(running_machine *, void *, int32_t)
{
	v.display_start = v.display_end;
	v.display_end = v.ring_last;
}

void start_common(running_machine *machine)
{
	const rectangle &area = *video_screen_get_visible_area(machine->primary_screen);
	// Positions are 16.16 fixed point: a visible span of 400 gives a centre of 200 << 16.
	v.centre_x = ((area.max_x - area.min_x) / 2) << 16;
	v.centre_y = ((area.max_y - area.min_y) / 2) << 16;
	v.max_x = area.max_x << 16;
	v.max_y = area.max_y << 16;
	v.refresh_timer = timer_alloc(machine, vectrex_refresh, nullptr, __FILE__, __LINE__, "vectrex_refresh");
}

} // namespace

attotime vectrex_signal_delay() { return attotime_make(0, SIGNAL_DELAY); }

/* ----- the VIA's outputs ----- */

void vectrex_via_pa_out(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	v.via_a = data;
	delayed_signal(machine, &v.analog[Y_RATE], data);
	// With the multiplexer enabled (bit 0 low), port A also drives the selected channel.
	if (!(v.via_b & 0x01))
		multiplexer_select(machine, (v.via_b >> 1) & 3);
}

void vectrex_via_pb_out(running_device *device, uint32_t, uint8_t data)
{
	running_machine *machine = device->machine;
	// True just on the falling edge of bit 0; later port A writes are passed on by
	// vectrex_via_pa_out.
	const bool mux_on = !(data & 0x01) && (v.via_b & 0x01);
	if (!(data & 0x80))
	{
		// v.ramp still holds the delayed, old level here, so this catches the ramp's start; the
		// branch below disarms the trigger when the ramp is switched off.
		if (v.ramp == 0x80 && v.pen_down)
			lightpen_predict();
		if (mux_on)
			delayed_signal(machine, nullptr, 0);
	}
	else if (v.ramp == 0 && v.pen_down)
		timer_arm_once(v.lightpen_timer, attotime_never, 0);

	if (data & 0x10)
	{
		if (data & 0x08)
			ay8910_address_w(v.ay, 0, v.via_a);
		else
			ay8910_data_w(v.ay, 0, v.via_a);
	}
	if (mux_on)
		multiplexer_select(machine, (data >> 1) & 3);
	v.via_b = data;
	timer_call_once(machine, attotime_make(0, SIGNAL_DELAY), &v.ramp, data & 0x80, update_signal, __FILE__, __LINE__,
	                "update_signal");
}

void vectrex_via_ca2_out(running_device *device, int level)
{
	if (level == 0)
		timer_call_once(device->machine, attotime_make(0, SIGNAL_DELAY), nullptr, 0, vectrex_zero_integrators, __FILE__,
		                __LINE__, "vectrex_zero_integrators");
}

void vectrex_via_cb2_out(running_device *device, int level)
{
	running_machine *machine = device->machine;
	if (level == v.cb2_last)
		return;
	if (v.lightpen_port != 0)
	{
		v.pen_down = int(input_port_read(machine, "LPENCONF") & 0x10);
		if (v.pen_down)
		{
			v.pen_x = int32_t(input_port_read(machine, "LPENX") * uint32_t(v.max_x / 255));
			v.pen_y = int32_t(input_port_read(machine, "LPENY") * uint32_t(v.max_y / 255));
			const int64_t dy = int64_t(v.pen_y) - v.y, dx = int64_t(v.pen_x) - v.x;
			// The beam is being switched on with the pen within about 7.6 pixels on both axes, so
			// the pen fires at once without a prediction.
			if (std::llabs(dy) <= 499999 && std::llabs(dx) <= 499999 && level != 0)
				lightpen_trigger(machine, nullptr, 0);
		}
	}
	// Blanking takes effect without the delay; the segment so far is drawn with the old v.blank.
	update_signal(machine, &v.blank, level);
	v.cb2_last = level;
}

/* ----- the imager's motor, on the AY's port A ----- */

void vectrex_psg_motor_w(const _address_space *space, uint32_t, uint8_t data)
{
	const int level = (data >> 6) & 1;
	const double now = now_seconds(space->machine);
	if (level && !v.motor_state)
	{
		v.motor_state = 1;
		v.pulse_width = now - v.last_falling;
	}
	else if (!level && v.motor_state)
	{
		v.motor_state = 0;
		const double wave = now - v.last_falling;
		v.last_falling = now;
		if (wave < 1)
		{
			// Drive acts over the low part of the wave and drag over all of it. At 10 turns a
			// second with a 0.01 s low part in a 0.02 s wave, the speed changes by 0.069 - 0.008,
			// to 10.061.
			v.imager_freq += ((50 - 1.55 * v.imager_freq) / 5) * v.pulse_width + wave * (-0.2 * v.imager_freq / 5);
			if (v.imager_freq > 1)
			{
				const attotime r = seconds_time(1.0 / v.imager_freq);
				// Taking the shorter time lets a faster wheel cut the current turn short, while a
				// slower one does not stretch it.
				timer_arm(v.imager_timer, attotime_min(r, timer_remaining(v.imager_timer)), 2, r);
			}
		}
	}
}

/* ----- screen ----- */

void vectrex_video_start(running_machine *machine)
{
	start_common(machine);
	v.imager_freq = 1;
	v.imager_timer = timer_alloc(machine, vectrex_imager_eye, nullptr, __FILE__, __LINE__, "vectrex_imager_eye");
	timer_arm(v.imager_timer, seconds_time(1.0 / v.imager_freq), 2, seconds_time(1.0 / v.imager_freq));
	v.lightpen_timer = timer_alloc(machine, lightpen_trigger, nullptr, __FILE__, __LINE__, "lightpen_trigger");
	vector_start(machine);
}

void raaspec_video_start(running_machine *machine)
{
	start_common(machine);
	vector_start(machine);
}

void vectrex_read_config(running_machine *machine)
{
	const uint32_t conf = input_port_read(machine, "3DCONF");
	if (conf & 0x01)
	{
		// Only 0 is raised to 1, so a wheel already in its status 2 half is left alone on this
		// per-frame call.
		if (v.imager_status == 0)
			v.imager_status = 1;
		v.stereo = (conf & 0x02) != 0;
		const bool minestorm = v.angles == vectrex_angles_minestorm;
		for (int eye = 0; eye < 2; eye++)
		{
			uint32_t *c = &v.imager_colours[3 * eye];
			// Three bits an eye: 91 hex enables the imager without stereo and picks choice 4 for
			// both. Choices 5 to 7 keep the earlier colours.
			switch ((conf >> (2 + 3 * eye)) & 7)
			{
				case 0: c[0] = c[1] = c[2] = 0xff000000; break;
				case 1: c[0] = c[1] = c[2] = 0xff800000; break;
				case 2: c[0] = c[1] = c[2] = 0xff00ff00; break;
				case 3: c[0] = c[1] = c[2] = 0xff0000ff; break;
				case 4:
					c[0] = minestorm ? 0xff00ff00 : 0xffff0000;
					c[1] = minestorm ? 0xffff0000 : 0xff00ff00;
					c[2] = 0xff0000ff;
					break;
				default: break;
			}
		}
	}
	else
	{
		v.stereo = false;
		v.beam_colour = 0xffffffff;
		for (uint32_t &c : v.imager_colours)
			c = 0xffffffff;
	}
	v.lightpen_port = int(input_port_read(machine, "LPENCONF") & 3);
}

uint32_t vectrex_video_update(running_device *screen, bitmap_t *bitmap, const rectangle *cliprect)
{
	running_machine *machine = screen->machine;
	vectrex_read_config(machine);
	const vectrex_point &first = v.ring[v.display_start];
	// A dark point takes the renderer to the start without drawing a line from elsewhere.
	vector_add_point(machine, first.x, first.y, first.colour, 0);
	// The end point is left out here and becomes the start of the next stretch.
	for (int i = v.display_start; i != v.display_end; i = (i + 1) % VECTREX_POINTS)
		vector_add_point(machine, v.ring[i].x, v.ring[i].y, v.ring[i].colour, v.ring[i].intensity);
	vector_screen_update(screen, bitmap, cliprect);
	vector_clear_list();
	return 0;
}
