// watchdog.cpp - the emulated hardware watchdog.
#include "emu/watchdog.h"

#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/runloop.h"
#include "emu/state.h"
#include "emu/timer.h"
#include "emu/video.h"

#include <cstdint>

namespace {

emu_timer *watchdog_timer;   // null while no machine has started the watchdog
uint8_t watchdog_enabled;
int32_t watchdog_counter;   // VBLANK starts still to go

TIMER_CALLBACK(watchdog_callback)
{
	(void)ptr;
	(void)param;
	logerror("Reset caused by the watchdog!!!\n");
	machine_schedule_soft_reset(machine);
}

void watchdog_vblank_cb(running_device *screen, void *, int vblank_state)
{
	running_machine *machine = screen->machine;
	if (vblank_state && watchdog_enabled && machine->config->watchdog_vblank_count != 0)
		if (--watchdog_counter == 0)
			watchdog_callback(machine, nullptr, 0);
}

bool has_time(attotime t)
{
	return t.seconds != 0 || t.attoseconds != 0;
}

// The timer goes with the machine.
void watchdog_exit(running_machine *)
{
	watchdog_timer = nullptr;
}

// Disarms a disabled watchdog; otherwise restarts the full count or time.
void watchdog_restart(running_machine *machine)
{
	const _machine_config *config = machine->config;
	if (watchdog_timer == nullptr)
		return;
	if (!watchdog_enabled)
		timer_arm_once(watchdog_timer, attotime_never, 0);
	else if (config->watchdog_vblank_count != 0)
	{
		watchdog_counter = config->watchdog_vblank_count;
		if (machine->primary_screen != nullptr)
			video_screen_register_vblank_callback(machine->primary_screen, watchdog_vblank_cb, nullptr);
	}
	else if (has_time(config->watchdog_time))
		timer_arm_once(watchdog_timer, config->watchdog_time, 0);
	else
		timer_arm_once(watchdog_timer, attotime_make(3, 0), 0);
}

} // anonymous namespace

void watchdog_machine_init(running_machine *machine)
{
	watchdog_enabled = 0;
	watchdog_counter = 0;
	watchdog_timer = timer_alloc(machine, watchdog_callback, nullptr, __FILE__, __LINE__, "watchdog_callback");
	add_reset_callback(machine, watchdog_machine_reset);
	add_exit_callback(machine, watchdog_exit);
	state_register_entry(machine, "watchdog", nullptr, 0, "watchdog_enabled", &watchdog_enabled, 1, 1, __FILE__, __LINE__);
	state_register_entry(machine, "watchdog", nullptr, 0, "watchdog_counter", &watchdog_counter, 4, 1, __FILE__, __LINE__);
	state_require_bool(machine, watchdog_enabled, "the watchdog's enabled flag");
}

void watchdog_machine_reset(running_machine *machine)
{
	const _machine_config *config = machine->config;
	watchdog_enabled = (config->watchdog_vblank_count != 0 || has_time(config->watchdog_time)) ? 1 : 0;
	watchdog_restart(machine);
	// Idle but enabled: the first kick of an unconfigured system arms it.
	watchdog_enabled = 1;
}

void watchdog_kick(running_machine *machine)
{
	watchdog_restart(machine);
}

// Any nonzero value enables: the flag is one byte, kept as 0 or 1.
void watchdog_set_enable(running_machine *machine, int enable)
{
	const uint8_t flag = (enable != 0) ? 1 : 0;
	if (flag == watchdog_enabled)
		return;
	watchdog_enabled = flag;
	watchdog_restart(machine);
}
