// cdpdma.cpp - the frame timing of the RCA DMA video chips.
#include "emu/video/cdpdma.h"

#include "emu/cpuintrf.h"
#include "emu/timer.h"
#include "emu/video.h"

namespace {

// Requests repeat every 64 + 48 = 112 CPU cycles.
constexpr uint64_t DMA_ON_CYCLES = 64, DMA_OFF_CYCLES = 48, DMA_FIRST_CYCLES = 16;

// The timers fire once per arming, so each tick has to arm its own next event.
void arm_for_line(const cdp_frame_timing &t, emu_timer *timer, int line)
{
	timer_arm_once(timer, video_screen_get_time_until_pos(t.screen, line, 0), 0);
}

void arm_dma(const cdp_frame_timing &t, uint64_t cycles)
{
	timer_arm_once(t.dma_timer, cpu_cycles_to_attotime(t.cpu, cycles), 0);
}

} // anonymous namespace

void cdp_frame_reset(cdp_frame_timing &t)
{
	arm_for_line(t, t.int_timer, t.lines->int_start);
	arm_for_line(t, t.efx_timer, t.lines->efx[0]);
	arm_dma(t, DMA_FIRST_CYCLES);
	devcb_call_write_line(t.out_int, 0);
	devcb_call_write_line(t.out_dma, 0);
	devcb_call_write_line(t.out_efx, 0);
}

void cdp_int_tick(cdp_frame_timing &t)
{
	// The beam position tells which edge this is. The timer is rearmed even with the display off,
	// which keeps it in step with the frame.
	const bool start = video_screen_get_vpos(t.screen) == t.lines->int_start;
	if (*t.disp)
		devcb_call_write_line(t.out_int, start ? 1 : 0);
	arm_for_line(t, t.int_timer, start ? t.lines->int_end : t.lines->int_start);
}

void cdp_efx_tick(cdp_frame_timing &t)
{
	const int v = video_screen_get_vpos(t.screen);
	// Even entries raise the line and odd ones lower it; the index wraps, so entry 3 is followed
	// by entry 0 of the next frame.
	for (int i = 0; i < 4; i++)
		if (v == t.lines->efx[i])
		{
			devcb_call_write_line(t.out_efx, (i & 1) ? 0 : 1);
			arm_for_line(t, t.efx_timer, t.lines->efx[(i + 1) & 3]);
			return;
		}
}

void cdp_dma_tick(cdp_frame_timing &t)
{
	const int v = video_screen_get_vpos(t.screen);
	// Gates the output alone: dmaout and the timer keep alternating outside the display lines, so
	// the rhythm is unbroken.
	const bool shown = *t.disp && v >= t.lines->first_display && v <= t.lines->last_display;
	if (*t.dmaout)
	{
		if (shown)
			devcb_call_write_line(t.out_dma, 0);
		arm_dma(t, DMA_OFF_CYCLES);
		*t.dmaout = 0;
	}
	else
	{
		if (shown)
			devcb_call_write_line(t.out_dma, 1);
		arm_dma(t, DMA_ON_CYCLES);
		*t.dmaout = 1;
	}
}
