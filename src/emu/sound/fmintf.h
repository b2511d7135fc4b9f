// fmintf.h - what the Yamaha FM sound devices share: the callbacks of their
// two core timers; and for the OPN family the device state (FM stream,
// timers A and B, chip, SSG part), the timer request and IRQ forwarding the
// chip calls, and the SSG callback table on the SSG part.
#pragma once

#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/sound.h"
#include "emu/sound/ay8910.h"
#include "emu/sound/fm.h"
#include "emu/streams.h"
#include "emu/timer.h"

typedef void (*ym_irq_handler)(running_device *device, int level);

// The callback of core timer C (0: A, 1: B) of an FM device, whose pointer
// is the device state holding the chip in `chip`: the chip's
// TimerOver(chip, C).
template<class State, auto TimerOver, int C>
void ym_timer_callback(running_machine *, void *ptr, int32_t)
{
	TimerOver(static_cast<State *>(ptr)->chip, C);
}

// A device state's timer c started for count master-clock cycles, or stopped
// (count 0); a running timer keeps its schedule.
template<class State>
void ym_timer_start(State *state, int c, int count, int clock)
{
	if (count == 0)
	{
		timer_set_enabled(state->timer[c], 0);
		return;
	}
	const attotime period = attotime_multiply(attotime_make(0, ATTOSECONDS_PER_SECOND / clock), uint32_t(count));
	if (!timer_set_enabled(state->timer[c], 1))
		timer_arm_once(state->timer[c], period, 0);
}

// The chip's IRQ level to the driver's handler, when it has one.
template<class State>
void ym_irq_forward(State *state, int level)
{
	if (state->intf->irq_handler != nullptr)
		state->intf->irq_handler(state->device, level);
}

template<class Chip, class Interface>
struct ym_opn_device_state
{
	sound_stream *    stream;
	emu_timer *       timer[2];
	Chip *            chip;
	ay8910_context *  psg;
	const Interface * intf;
	running_device *  device;

	static ym_opn_device_state *of(void *param) { return static_cast<ym_opn_device_state *>(param); }

	static void timer_start(void *param, int c, int count, int clock) { ym_timer_start(of(param), c, count, clock); }
	static void irq_forward(void *param, int level) { ym_irq_forward(of(param), level); }
	static void stream_sync(void *param) { stream_update(of(param)->stream); }

	static void ssg_set_clock(void *param, int clock) { ay8910_ssg_set_clock(of(param)->psg, clock); }
	static void ssg_write(void *param, int port, int value) { ay8910_ssg_write(of(param)->psg, port, value); }
	static int ssg_read(void *param) { return ay8910_ssg_read(of(param)->psg); }
	static void ssg_reset(void *param) { ay8910_ssg_reset(of(param)->psg); }
	static constexpr ssg_callbacks ssg_table = { ssg_set_clock, ssg_write, ssg_read, ssg_reset };

	// Starts the SSG part, the two timers and the stream; the chip comes after.
	void start_common(running_device *dev, const Interface *config, const ay8910_interface *ssg_config,
	                  const char *ssg_failure, timer_callback_func timer_a, const char *timer_a_name,
	                  timer_callback_func timer_b, const char *timer_b_name, int outputs, int rate,
	                  stream_update_func generate)
	{
		intf = config;
		device = dev;
		psg = ay8910_ssg_start(nullptr, sound_get_type(dev->baseconfig), dev, int(dev->clock), ssg_config);
		fatal_check(psg != nullptr, ssg_failure);
		timer[0] = timer_alloc(dev->machine, timer_a, this, __FILE__, __LINE__, timer_a_name);
		timer[1] = timer_alloc(dev->machine, timer_b, this, __FILE__, __LINE__, timer_b_name);
		stream = stream_create(dev, 0, outputs, rate, this, generate);
	}
};
