// thomson_beam.cpp - where the beam and the light pen are in the Thomson
// frame, and the two frame-event timers (start and end of the active area,
// one light-pen step per line around the pen's line).
//
// Frame time t in µs from the end of frame: the first active line starts at
// 3015, lines are 64 µs, the frame 19968 µs.
#include "drux/drivers/thomson.h"

#include "emu/inptport.h"
#include "emu/timer.h"

namespace {

constexpr unsigned FIRST_LINE = 3015;
constexpr unsigned FRAME = 19968;

emu_timer *init_timer, *step_timer;

int clamped(running_machine *machine, const char *tag, int max)
{
	const int v = int(input_port_read(machine, tag));
	return v < 0 ? 0 : v > max ? max : v;
}

int pen_x(running_machine *machine) { return clamped(machine, "lightpen_x", 2 * thom_bwidth + 319); }
int pen_y(running_machine *machine) { return clamped(machine, "lightpen_y", 2 * thom_bheight + 199); }

void init_event(running_machine *machine, void *, int32_t level)
{
	if (thom_init_cb)
		thom_init_cb(machine, level);
	if (level == 0)
		timer_arm_once(init_timer, thom_usec(12776), 1);
}

void step_event(running_machine *machine, void *, int32_t step)
{
	if (thom_lightpen_cb)
		thom_lightpen_cb(machine, step);
	if (step < thom_lightpen_nb)
		timer_arm_once(step_timer, thom_usec(64), step + 1);
}

} // namespace

thom_beam_state thom_beam_at(unsigned t)
{
	thom_beam_state s;
	if (t >= FRAME)
	{
		s.counter = 84936;
		s.frame_active = s.line_active = 0;
		s.clock_phase = 1;
		s.line = 264;
		return s;
	}
	const unsigned u = t >= FIRST_LINE ? t - FIRST_LINE : t + FRAME - FIRST_LINE;
	const unsigned p = u & 63;
	s.line = u >> 6;
	s.line_active = p <= 40;
	s.frame_active = u <= 12775;
	s.clock_phase = (u >> 3) & 1;
	s.counter = (p + s.line * 40) * 8;
	return s;
}

thom_beam_state thom_lightpen_at(int x, int y, int bw, int bh, int dx, int dy, int dp)
{
	const int xx = dx - bw + x, yy = dy - bh + y;
	int m = yy * 64 + (xx >> 3);
	if (m < 0)
		m += int(FRAME);
	thom_beam_state s;
	s.line_active = (m & 63) <= 41;
	s.frame_active = m <= 12776;
	s.clock_phase = (m >> 3) & 1;
	s.line = unsigned(yy);
	s.counter = (s.line_active && s.frame_active) ? unsigned(((m & 63) + (m >> 6) * 40) * 8 + ((xx + dp) & 7)) : 0;
	return s;
}

int thom_lightpen_gpl_at(int x, int y, int bw, int bh, int dx, int dy)
{
	x -= bw;
	y -= bh;
	if (x < 0 || y < 0 || x > 319 || y > 199)
		return 0;
	x += dx;
	y += dy;
	return 0x8000 + x / 8 + y * 40 + (x < 320 ? 0x4000 : 0);
}

thom_beam_state mo5_gatearray_beam(running_machine *machine) { return thom_beam_at(thom_video_elapsed(machine)); }

thom_beam_state mo5_lightpen_gatearray(running_machine *machine, int dx, int dy, int dp)
{
	return thom_lightpen_at(pen_x(machine), pen_y(machine), thom_bwidth, thom_bheight, dx, dy, dp);
}

int to7_lightpen_gpl(running_machine *machine, int dx, int dy)
{
	return thom_lightpen_gpl_at(pen_x(machine), pen_y(machine), thom_bwidth, thom_bheight, dx, dy);
}

void thom_beam_start(running_machine *machine)
{
	init_timer = timer_alloc(machine, init_event, nullptr, __FILE__, __LINE__, "thom_set_init");
	step_timer = timer_alloc(machine, step_event, nullptr, __FILE__, __LINE__, "thom_lightpen_step");
}

void thom_beam_eof(running_machine *machine)
{
	timer_arm_once(init_timer, thom_usec(FIRST_LINE), 0);
	// A pen far above the active area gives a huge unsigned delay: no step
	// this frame.
	const int l = pen_y(machine) - thom_bheight - 1;
	const uint32_t delay = uint32_t(((l & ~1) * 4 + 181) * 16);
	timer_arm_once(step_timer, thom_usec(delay), 0);
}
