// pending.cpp - stand-ins for subsystems that are not built yet.
#include "emu/pending.h"

#include "emu/machine.h"
#include "emu/runloop.h"
#include "lib/util/corefile.h"
#include "lib/util/options.h"
#include "osd/osdcore.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

/* ----- start routines of subsystems not built yet: nothing to start ----- */

void config_init(running_machine *) {}
void input_init(running_machine *) {}
void output_init(running_machine *) {}
void palette_init(running_machine *) {}
void render_init(running_machine *) {}
void ui_init(running_machine *) {}
void generic_video_init(running_machine *) {}
void generic_sound_init(running_machine *) {}
void ui_input_init(running_machine *) {}
void streams_init(running_machine *) {}
void memory_init(running_machine *) {}
void scheduler_init(running_machine *) {}
void watchdog_init(running_machine *) {}
void gfx_init(running_machine *) {}
void inputx_init(running_machine *) {}
void image_device_init(running_machine *) {}
void ui_set_startup_text(running_machine *, const char *, int) {}
void image_postdevice_init(running_machine *) {}
void video_init(running_machine *) {}
void tilemap_init(running_machine *) {}
void crosshair_init(running_machine *) {}
void sound_init(running_machine *) {}
void debugger_init(running_machine *) {}
void hiscore_init(running_machine *) {}
void cheat_init(running_machine *) {}

__attribute__((weak)) void osd_init(running_machine *) {}

// No input ports, so no recording to take a base time from.
time_t input_port_init(running_machine *, const generic_token *)
{
	return 0;
}

/* ----- services ----- */

// No configuration files yet: no settings found.
int config_load_settings(running_machine *)
{
	return 0;
}

void config_save_settings(running_machine *) {}
void sound_mute(running_machine *, int) {}
void ui_display_startup_screens(running_machine *, int, int) {}
void video_frame_update(running_machine *, int) {}

render_container *render_container_get_ui()
{
	return nullptr;
}

// There is no menu to show: say so and end the run instead of idling.
void ui_menu_force_game_select(running_machine *machine, render_container *)
{
	channel_printf_error("No system to run: the system-selection menu is not available yet.\n"
	                     "Name a system on the command line (-listfull lists them).\n");
	machine_schedule_exit(machine);
}

static char popup_text[1024];
static int popup_seconds;

void ui_popup_time(int seconds, const char *format, ...)
{
	va_list args;
	va_start(args, format);
	vsnprintf(popup_text, sizeof(popup_text), format, args);
	va_end(args);
	popup_seconds = seconds;
}

const char *ui_popup_text()
{
	return popup_text;
}

int ui_popup_seconds()
{
	return popup_seconds;
}

/* ----- timers ----- */

struct _timer_private
{
	emu_timer *active;         // armed timers, soonest first
	emu_timer *firing;
	attotime   basetime;
	attotime   firing_time;
};

void timer_system_init(running_machine *machine)
{
	machine->timer_data = resource_pool_alloc_clear<_timer_private>(machine, __FILE__, __LINE__);
	machine->timer_data->basetime = attotime_zero;
}

static void timer_unlink(emu_timer *timer)
{
	_timer_private *global = timer->machine->timer_data;
	if (timer->prev != nullptr)
		timer->prev->next = timer->next;
	else if (global->active == timer)
		global->active = timer->next;
	if (timer->next != nullptr)
		timer->next->prev = timer->prev;
	timer->prev = timer->next = nullptr;
}

static void timer_insert(emu_timer *timer)
{
	_timer_private *global = timer->machine->timer_data;
	emu_timer *prev = nullptr;
	emu_timer *cur = global->active;
	while (cur != nullptr && attotime_compare(cur->expire, timer->expire) <= 0)
	{
		prev = cur;
		cur = cur->next;
	}
	timer->prev = prev;
	timer->next = cur;
	if (cur != nullptr)
		cur->prev = timer;
	if (prev != nullptr)
		prev->next = timer;
	else
		global->active = timer;
}

emu_timer *timer_alloc(running_machine *machine, timer_callback_func callback, void *ptr, const char *file, int line,
                       const char *func)
{
	emu_timer *timer = resource_pool_alloc_clear<emu_timer>(machine, __FILE__, __LINE__);
	timer->machine = machine;
	timer->callback = callback;
	timer->ptr = ptr;
	timer->file = file;
	timer->line = line;
	timer->func = func;
	timer->period = attotime_zero;
	timer->start = timer_current_time(machine);
	timer->expire = attotime_never;
	return timer;
}

void timer_arm(emu_timer *timer, attotime duration, int32_t param, attotime period)
{
	const attotime now = timer_current_time(timer->machine);
	if (timer->enabled)
		timer_unlink(timer);
	timer->param = param;
	timer->enabled = 1;
	timer->period = period;
	timer->start = now;
	timer->expire = attotime_add(now, duration);
	timer_insert(timer);
}

void timer_arm_once(emu_timer *timer, attotime duration, int32_t param)
{
	timer_arm(timer, duration, param, attotime_never);
}

void timer_call_once(running_machine *machine, attotime duration, void *ptr, int32_t param,
                     timer_callback_func callback, const char *file, int line, const char *func)
{
	emu_timer *timer = timer_alloc(machine, callback, ptr, file, line, func);
	timer->temporary = 1;
	timer_arm_once(timer, duration, param);
}

attotime timer_current_time(running_machine *machine)
{
	_timer_private *global = machine->timer_data;
	if (global == nullptr)
		return attotime_zero;
	return (global->firing != nullptr) ? global->firing_time : global->basetime;
}

int timer_count_anonymous(running_machine *machine)
{
	_timer_private *global = machine->timer_data;
	int count = 0;
	if (global == nullptr)
		return 0;
	for (emu_timer *timer = global->active; timer != nullptr; timer = timer->next)
		if (timer->temporary && timer != global->firing)
		{
			count++;
			logerror("  Anonymous timer %s:%d (%s)\n", timer->file, timer->line, timer->func);
		}
	return count;
}

void timer_run_due_timers(running_machine *machine)
{
	_timer_private *global = machine->timer_data;
	if (global == nullptr)
		return;
	while (global->active != nullptr && attotime_compare(global->active->expire, global->basetime) <= 0)
	{
		emu_timer *timer = global->active;
		timer_unlink(timer);
		timer->enabled = 0;
		global->firing = timer;
		global->firing_time = timer->expire;
		const bool periodic = !attotime_is_never(timer->period) && attotime_compare(timer->period, attotime_zero) != 0;
		if (periodic)
		{
			// Re-armed before the callback, which may change it.
			timer->start = timer->expire;
			timer->expire = attotime_add(timer->expire, timer->period);
			timer->enabled = 1;
			timer_insert(timer);
		}
		if (timer->callback != nullptr)
			(*timer->callback)(machine, timer->ptr, timer->param);
		global->firing = nullptr;
		if (timer->temporary && !timer->enabled)
			resource_pool_remove(machine, timer);
	}
}

/* ----- scheduler ----- */

void scheduler_run_timeslice(running_machine *machine)
{
	_timer_private *global = machine->timer_data;
	if (global == nullptr)
		return;
	if (global->active != nullptr && !attotime_is_never(global->active->expire))
		global->basetime = attotime_max(global->basetime, global->active->expire);
	timer_run_due_timers(machine);
}

void cpu_adjust_remaining_cycles(running_device *, int32_t) {}
