// timer.cpp - emulated-time timers, the scheduling quantum and the timer device.
#include "emu/timer.h"

#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/state.h"
#include "emu/video.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Source name for registrations and timers this code makes for itself; timer_alloc and
// timer_call_once record the file their caller passes in.
const char *const TIMER_SOURCE = __FILE__;

// One request for a shorter scheduling slice. Slot 0 is the permanent 0.1 s default; the rest are
// filled by timer_add_quantum_slot and emptied once their end time has passed.
struct quantum_slot
{
	// The larger of requested_length and the minimum quantum. This is the length handed to the
	// scheduler, while slots are compared with each other by requested_length.
	attoseconds_t actual_length;
	attoseconds_t requested_length;   // 0 = empty
	attotime      end_time;
};

// Run-time data of one timer device, kept in the device's token. It holds what the device was last
// armed with, so that timer_device_restart can arm it the same way again.
struct timer_device_state
{
	// Allocated in timer_device_start for the device's lifetime; the device functions act through
	// it.
	emu_timer * timer;
	void *      pointer;
	attotime    start_delay;
	attotime    period;
	// The value the periodic callback passes on. It is read from here when the timer fires, not
	// from the emu_timer, so timer_device_set_param takes effect without arming again.
	int32_t     param;
	// Scanline timers: nonzero until the first firing, which sets the position and calls nothing.
	// It is 32 bits wide because it is registered for saving as 4 bytes.
	int32_t     first_time;
};

// A saved period besides the timers' own (timer_state_require_period).
struct held_period
{
	// Points at the owner's variable, which timer_check reads again on each run, so the variable
	// must stay where it is for as long as the machine does.
	attotime *    period;
	// The owner's own floor in attoseconds, at most one second. timer_check uses this or the
	// machine's floor, whichever is longer.
	attoseconds_t shortest;
	std::string   what;
};

// A timer's parameter that is a line of a screen (timer_state_require_line).
struct held_line
{
	// Must be a permanent timer: a temporary one goes back to the free list and its param would
	// later belong to another use.
	emu_timer *      timer;
	// Null means there is no screen to measure against, and timer_check then leaves the parameter
	// alone.
	running_device * screen;
	std::string      what;
};

} // anonymous namespace

// Timers come in blocks. The first is part of the machine's timer data; when
// the free list runs dry another block is added and kept until the machine
// ends, so the pool grows with what the guest has in flight and a machine
// that once needed many timers reuses them without allocating again.
const int TIMER_BLOCK = 256;

// All timer state of one machine. A timer is on either the active list (doubly linked, disabled
// timers included) or the free list (linked through next alone). Both lists keep a tail pointer,
// so that parking a disabled timer and giving one back need no walk.
struct _timer_private
{
	emu_timer             timer_pool[TIMER_BLOCK];
	// The vector may move its pointers as it grows but not the blocks themselves, so emu_timer
	// addresses held by callers, the lists and the save-state entries stay valid.
	std::vector<std::unique_ptr<emu_timer[]>> more_timers;
	emu_timer *           active_list;
	emu_timer *           active_tail;
	emu_timer *           free_list;
	emu_timer *           free_list_tail;
	// Shared with the scheduler through timer_get_exec_state. Insert and remove copy the expiry of
	// a new list head into next_fire_time.
	timer_execution_state exec;
	// The timer whose callback is running, otherwise null. While it is set, timer_current_time
	// answers with firing_time.
	emu_timer *           firing_timer;
	// Set when the firing timer is armed again or released, which tells timer_run_due_timers not
	// to touch it after the callback.
	uint8_t               firing_timer_modified;
	attotime              firing_time;
	quantum_slot          quantum_slots[MAX_QUANTA];
	// Never null after timer_system_init; it falls back to slot 0 when no shorter request is left.
	quantum_slot *        current_slot;
	attoseconds_t         minimum_quantum;
	std::vector<held_period> held_periods;
	std::vector<held_line>   held_lines;
};

namespace {

/* ----- the active and free lists ----- */

void timer_list_insert(emu_timer *timer)
{
	// Places the timer by expiry. The walk passes entries with an equal expiry, so among enabled
	// timers due at the same instant the one inserted first fires first. With timers at 10, 20 and
	// 20, a new one at 20 goes last and one at 15 goes second. The timer must not be on a list
	// already, as its links are overwritten.
	_timer_private *global = timer->machine->timer_data;
	const attotime key = timer->enabled ? timer->expire : attotime_never;

	// Nothing sorts after never, so a disabled timer goes straight to the end
	// (the walk would reach it past every parked timer).
	emu_timer *prev = nullptr;
	emu_timer *cur = global->active_list;
	if (attotime_is_never(key))
	{
		prev = global->active_tail;
		cur = nullptr;
	}
	else
		while (cur != nullptr && attotime_compare(cur->expire, key) <= 0)
		{
			prev = cur;
			cur = cur->next;
		}
	timer->prev = prev;
	timer->next = cur;
	if (cur != nullptr)
		cur->prev = timer;
	else
		global->active_tail = timer;
	if (prev != nullptr)
		prev->next = timer;
	else
	{
		// The timer is the new head, so the scheduler has to learn of its expiry as the next
		// moment to stop at.
		global->active_list = timer;
		global->exec.next_fire_time = timer->expire;
	}
}

// Unlinks a timer from the active list. Expiries are not looked at, so callers may change
// timer->expire first and then remove and insert the timer to move it to its new place.
void timer_list_remove(emu_timer *timer)
{
	_timer_private *global = timer->machine->timer_data;
	if (timer->prev != nullptr)
		timer->prev->next = timer->next;
	else
	{
		global->active_list = timer->next;
		if (global->active_list != nullptr)
			global->exec.next_fire_time = global->active_list->expire;
	}
	if (timer->next != nullptr)
		timer->next->prev = timer->prev;
	else if (global->active_tail == timer)
		global->active_tail = timer->prev;
	// Cleared links matter to timer_postload, which chains the removed timers through next and
	// relies on the last one ending in null.
	timer->prev = timer->next = nullptr;
}

// Moves a timer from the active list to the end of the free list. Allocation takes from the front,
// so a released timer is reused after the others already waiting there.
void timer_release(emu_timer *timer)
{
	_timer_private *global = timer->machine->timer_data;
	if (timer == global->firing_timer)
		global->firing_timer_modified = 1;
	timer_list_remove(timer);
	timer->next = nullptr;
	if (global->free_list_tail != nullptr)
		global->free_list_tail->next = timer;
	else
		global->free_list = timer;
	global->free_list_tail = timer;
}

/* ----- save states ----- */

void timer_register_save(emu_timer *timer)
{
	// The saved name is built from the callback name and an index that counts active timers of
	// that name. The timer is already on the list and counts itself, so the first gets 1. A state
	// therefore matches only if timers of one name are allocated in the same order on each run,
	// and callback_name must not be null.
	_timer_private *global = timer->machine->timer_data;
	uint32_t index = 0;
	for (emu_timer *t = global->active_list; t != nullptr; t = t->next)
		if (std::strcmp(t->callback_name, timer->callback_name) == 0)
			index++;

	running_machine *machine = timer->machine;
	const char *tag = timer->callback_name;
	timer_state_register(machine, "timer", tag, index, "timer->param", &timer->param, 4, timer->file, timer->line);
	timer_state_register(machine, "timer", tag, index, "timer->enabled", &timer->enabled, 1, timer->file, timer->line);
	timer_state_register(machine, "timer", tag, index, "timer->period.seconds", &timer->period.seconds, 4, timer->file, timer->line);
	timer_state_register(machine, "timer", tag, index, "timer->period.attoseconds", &timer->period.attoseconds, 8, timer->file, timer->line);
	timer_state_register(machine, "timer", tag, index, "timer->start.seconds", &timer->start.seconds, 4, timer->file, timer->line);
	timer_state_register(machine, "timer", tag, index, "timer->start.attoseconds", &timer->start.attoseconds, 8, timer->file, timer->line);
	timer_state_register(machine, "timer", tag, index, "timer->expire.seconds", &timer->expire.seconds, 4, timer->file, timer->line);
	timer_state_register(machine, "timer", tag, index, "timer->expire.attoseconds", &timer->expire.attoseconds, 8, timer->file, timer->line);

	// The checks go with the entries: the flag must be 0 or 1 and each time must be in normal
	// form, because the list order and the arithmetic depend on both.
	const std::string what = std::string("the ") + tag + " timer's ";
	state_require_bool(machine, timer->enabled, (what + "enabled flag").c_str());
	timer_state_require_time(machine, timer->period, (what + "period").c_str());
	timer_state_require_time(machine, timer->start, (what + "start").c_str());
	timer_state_require_time(machine, timer->expire, (what + "expiry").c_str());
}

// A periodic timer behind the scheduler's time fires once for each period
// it is behind: more than this many is a hang, not a catch-up.
const double MAX_CATCH_UP_FIRES = 1e6;

// A timer may run off a crystal faster than any clock the configuration
// names: its period may be this many times shorter than the fastest one.
const attoseconds_t PERIOD_CLOCK_MARGIN = 16;

// Length of one cycle in attoseconds, rounded down: 4 MHz gives 10^18 / 4,000,000 =
// 250,000,000,000. A rate of zero or less gives a full second instead of a division by zero.
attoseconds_t clock_period(double hz)
{
	return hz > 0 ? attoseconds_t(double(ATTOSECONDS_PER_SECOND) / hz) : ATTOSECONDS_PER_SECOND;
}

// The shortest period the machine can give a timer: a fraction of the
// shortest cycle among the configured devices' clocks (a CPU's with its
// multiplier) and the screens' pixels; the smallest quantum without either.
attoseconds_t shortest_period(running_machine *machine)
{
	// Zero stands for "nothing found yet", which is why take ignores cycles that are not positive.
	attoseconds_t shortest = 0;
	auto take = [&](attoseconds_t cycle) {
		if (cycle > 0 && (shortest == 0 || cycle < shortest))
			shortest = cycle;
	};
	for (const device_config *config = machine->config->devicelist.head; config != nullptr; config = config->next)
	{
		double hz = config->clock;
		if (config->devclass == DEVICE_CLASS_CPU)
		{
			const int64_t multiplier = device_config_get_info_int(config, CPUINFO_CLOCK_MULTIPLIER);
			const int64_t divider = device_config_get_info_int(config, CPUINFO_CLOCK_DIVIDER);
			// A multiplier or divider that is not positive leaves the clock as configured. A 4 MHz
			// CPU with multiplier 2 and divider 1 counts as 8 MHz, a cycle of 125,000,000,000
			// attoseconds.
			if (multiplier > 0 && divider > 0)
				hz = hz * double(multiplier) / double(divider);
		}
		if (hz > 0)
			take(clock_period(hz));
		if (config->type == video_screen_get_info && config->inline_config != nullptr)
		{
			const screen_config *screen = static_cast<const screen_config *>(config->inline_config);
			// The product is formed in 64 bits, and each side counts as at least 1 so the division
			// below cannot be by zero. A 1/60 s refresh over 256 x 256 pixels gives about 254
			// billion attoseconds a pixel.
			const int64_t pixels = int64_t(std::max(screen->width, 1)) * std::max(screen->height, 1);
			if (screen->refresh > 0)
				take(std::max<attoseconds_t>(screen->refresh / pixels, 1));
		}
	}
	// The running devices are scanned as well as their configurations, since a device carries a
	// clock of its own.
	for (running_device *device = machine->devicelist.head; device != nullptr; device = device->next)
		if (device->clock > 0)
			take(clock_period(device->clock));
	if (shortest == 0)
		return machine->timer_data->minimum_quantum;
	// With 4 MHz as the fastest clock the floor is 250,000,000,000 / 16 = 15,625,000,000
	// attoseconds. It is kept at 1 or more so that it still means something after the division.
	return std::max<attoseconds_t>(shortest / PERIOD_CLOCK_MARGIN, 1);
}

// Zero and never both mean one-shot, the same test timer_run_due_timers makes. The floor must not
// be applied to them, or each idle one-shot with a zero period would have its state refused.
bool periodic(attotime period)
{
	return attotime_compare(period, attotime_zero) != 0 && !attotime_is_never(period);
}

// Looks at the fraction alone, so a period of one second or more always passes. That is why floors
// are cut to one second at most where they are stored.
bool shorter_than(attotime period, attoseconds_t floor)
{
	return period.seconds == 0 && period.attoseconds < floor;
}

// Loaded timers are re-sorted; temporary ones are not saved and are dropped.
// Timers due at the same time keep their order, so that they fire in the
// order they did before the load.
// The loaded times as a whole: the scheduler before never, no periodic timer
// or screen's frame shorter than the machine could set, none so far behind
// that catching up would hang.
void timer_check(running_machine *machine, void *)
{
	// Goes from the general to the particular and stops at the first refusal. The scheduler's time
	// comes first because the expiry test below subtracts from it. Nothing is changed here;
	// timer_postload does the adjusting.
	_timer_private *global = machine->timer_data;
	if (attotime_is_never(global->exec.basetime))
		return state_refuse(machine, "the scheduler's time");
	const attoseconds_t floor = shortest_period(machine);
	for (const held_period &held : global->held_periods)
		if (periodic(*held.period) && shorter_than(*held.period, std::max(floor, held.shortest)))
			return state_refuse(machine, held.what.c_str());
	// a screen's frame re-arms its beam timers and input polls each frame: a
	// frame of picoseconds held the machine in them as a period would
	for (running_device *screen = tagged_device_list_first(machine->devicelist, video_screen_get_info); screen != nullptr;
	     screen = tagged_device_list_next(screen, video_screen_get_info))
		if (shorter_than(video_screen_get_frame_period(screen), floor))
		{
			const std::string what = std::string("the ") + dynstr_text(&screen->tag) + " screen's refresh";
			return state_refuse(machine, what.c_str());
		}
	// A line parameter must lie in 0 to height - 1: on a screen 256 lines high, 255 passes and 256
	// is refused.
	for (const held_line &held : global->held_lines)
		if (held.screen != nullptr &&
		    (held.timer->param < 0 || held.timer->param >= video_screen_get_height(held.screen)))
			return state_refuse(machine, held.what.c_str());
	for (emu_timer *timer = global->active_list; timer != nullptr; timer = timer->next)
	{
		if (timer->temporary)
			continue;
		// a disabled timer keeps its period for the next enable
		if (periodic(timer->period) && shorter_than(timer->period, std::max(floor, timer->shortest)))
		{
			const std::string what = std::string("the ") + timer->callback_name + " timer's period";
			return state_refuse(machine, what.c_str());
		}
		// The period was tested above even for a disabled timer, but how far it lags matters only
		// for an enabled one with a finite expiry.
		if (!timer->enabled || attotime_is_never(timer->expire))
			continue;
		if (!periodic(timer->period) || attotime_compare(timer->expire, global->exec.basetime) >= 0)
			continue;
		// Compared as doubles, which is exact enough for a limit this coarse. With a 1 ms period
		// the timer may lag by 1,000,000 x 1 ms = 1000 s before the state is refused.
		const double behind = attotime_to_double(attotime_subtract(global->exec.basetime, timer->expire));
		if (behind > attotime_to_double(timer->period) * MAX_CATCH_UP_FIRES)
		{
			const std::string what = std::string("the ") + timer->callback_name + " timer's expiry";
			return state_refuse(machine, what.c_str());
		}
	}
}

// A loaded expiry before the scheduler's time is due now: fired at its own
// time, its callback would see the clock run backwards.
void timer_postload(running_machine *machine, void *)
{
	// Works in two passes: the first empties the active list from its head into a private chain,
	// the second inserts the chain again by the loaded expiries. Taking from the head and adding
	// at the tail keeps the old sequence, and the insertion leaves equal expiries in that
	// sequence.
	_timer_private *global = machine->timer_data;
	emu_timer *privlist = nullptr, *privtail = nullptr;
	while (global->active_list != nullptr)
	{
		// The successor is not needed here, because both branches take the head off the list and
		// the next turn reads the new head.
		emu_timer *timer = global->active_list;
		if (timer->temporary)
			timer_release(timer);
		else
		{
			if (attotime_compare(timer->expire, global->exec.basetime) < 0)
				timer->expire = global->exec.basetime;
			timer_list_remove(timer);
			if (privtail != nullptr)
				privtail->next = timer;
			else
				privlist = timer;
			privtail = timer;
		}
	}
	while (privlist != nullptr)
	{
		emu_timer *timer = privlist;
		// Read before the insertion, which overwrites timer->next.
		privlist = timer->next;
		timer_list_insert(timer);
	}
}

/* ----- allocation ----- */

// Links count timers into the free list, in order, after those there.
void timer_free_block(_timer_private *global, emu_timer *block, int count)
{
	// Count must be at least 1, because the block's last element becomes the new tail.
	for (int i = 0; i < count; i++)
		block[i].next = (i + 1 < count) ? &block[i + 1] : nullptr;
	if (global->free_list_tail != nullptr)
		global->free_list_tail->next = &block[0];
	else
		global->free_list = &block[0];
	global->free_list_tail = &block[count - 1];
}

// Takes a timer from the free list, resets it and puts it on the active list, disabled and
// expiring at never, so it does not fire until it is armed. Permanent timers are registered for
// saving and must be made while registration is open; temporary ones can be made at any time.
emu_timer *timer_alloc_common(running_machine *machine, timer_callback_func callback, void *ptr, const char *file,
                              int line, const char *callback_name, int temporary)
{
	_timer_private *global = machine->timer_data;
	const attotime now = timer_current_time(machine);

	if (global->free_list == nullptr)
	{
		global->more_timers.emplace_back(new emu_timer[TIMER_BLOCK]());
		timer_free_block(global, global->more_timers.back().get(), TIMER_BLOCK);
	}
	emu_timer *timer = global->free_list;
	global->free_list = timer->next;
	// The tail must go with the last free timer. Otherwise the next release would append to a
	// timer in use and leave the free list's head null.
	if (global->free_list == nullptr)
		global->free_list_tail = nullptr;

	timer->machine = machine;
	timer->callback = callback;
	timer->pointer = ptr;
	timer->file = file;
	timer->line = line;
	timer->callback_name = callback_name;
	// Each field is set again because the timer may have been used before and still hold old
	// values.
	timer->param = 0;
	timer->enabled = 0;
	timer->temporary = uint8_t(temporary);
	timer->period = attotime_zero;
	timer->shortest = 0;
	timer->start = now;
	timer->expire = attotime_never;
	// Comes before timer_register_save, whose index counts the timers on the active list.
	timer_list_insert(timer);

	if (!temporary)
	{
		if (!state_save_registration_allowed(machine))
			fatal_error("timer_alloc() called after save state registration closed! (file %s, line %d)\n", file, line);
		timer_register_save(timer);
	}
	return timer;
}

void timer_log_one(const emu_timer *timer)
{
	logerror("  Start=%15.6f Exp=%15.6f Per=%15.6f Ena=%d Tmp=%d (%s:%d[%s])\n", attotime_to_double(timer->start),
	         attotime_to_double(timer->expire), attotime_to_double(timer->period), timer->enabled, timer->temporary,
	         timer->file, timer->line, timer->callback_name);
}

} // anonymous namespace

/* ----- save-state registration ----- */

void timer_state_register(running_machine *machine, const char *module, const char *tag, uint32_t index,
                          const char *name, void *data, uint32_t size, const char *file, int line)
{
	state_register_entry(machine, module, tag, index, name, data, size, 1, file, line);
}

void timer_state_register_postload(running_machine *machine, void (*func)(running_machine *, void *), void *param)
{
	state_register_postload_callback(machine, func, param);
}

int timer_state_entry_count(running_machine *machine)
{
	return state_save_get_reg_count(machine);
}

/* ----- start-up ----- */

void timer_system_init(running_machine *machine)
{
	// Sets up the empty lists, the default quantum and the scheduler's saved time. Until
	// timer_data is set here, timer_current_time answers zero, and functions such as timer_alloc
	// cannot be used.
	_timer_private *global = resource_pool_alloc_clear<_timer_private>(machine, TIMER_SOURCE, __LINE__);
	machine->timer_data = global;

	global->free_list = global->free_list_tail = nullptr;
	timer_free_block(global, global->timer_pool, TIMER_BLOCK);
	global->active_list = nullptr;
	global->active_tail = nullptr;

	global->exec.next_fire_time = attotime_never;
	global->exec.basetime = attotime_zero;
	global->exec.current_quantum = ATTOSECONDS_PER_SECOND / 10;

	// The slot searches start at 1 and this slot ends at never, so there is always a quantum to
	// fall back to. Its 0.1 s is also the longest slice: a request for a longer one never becomes
	// current.
	global->quantum_slots[0].actual_length = ATTOSECONDS_PER_SECOND / 10;
	global->quantum_slots[0].requested_length = ATTOSECONDS_PER_SECOND / 10;
	global->quantum_slots[0].end_time = attotime_never;
	global->current_slot = &global->quantum_slots[0];
	// In attoseconds, so one picosecond. timer_set_quantum_minimum replaces it.
	global->minimum_quantum = 1000000;

	timer_state_register(machine, "timer", nullptr, 0, "global->exec.basetime.seconds", &global->exec.basetime.seconds, 4,
	                     TIMER_SOURCE, __LINE__);
	timer_state_register(machine, "timer", nullptr, 0, "global->exec.basetime.attoseconds",
	                     &global->exec.basetime.attoseconds, 8, TIMER_SOURCE, __LINE__);
	// The upper bound is one less than for other times: the scheduler's clock may not be never,
	// whereas a timer's expiry may.
	state_require_range(machine, global->exec.basetime.seconds, 0, ATTOTIME_MAX_SECONDS - 1, "the scheduler's time");
	state_require_range(machine, global->exec.basetime.attoseconds, 0, ATTOSECONDS_PER_SECOND - 1,
	                    "the scheduler's time");
	state_register_check_callback(machine, timer_check, nullptr);
	timer_state_register_postload(machine, timer_postload, nullptr);
}

// Admits ATTOTIME_MAX_SECONDS, so never passes. The fraction must be below one second, as
// comparing and adding times assume.
void timer_state_require_time(running_machine *machine, attotime &time, const char *what)
{
	state_require_range(machine, time.seconds, 0, ATTOTIME_MAX_SECONDS, what);
	state_require_range(machine, time.attoseconds, 0, ATTOSECONDS_PER_SECOND - 1, what);
}

void timer_state_require_period(running_machine *machine, attotime &period, attotime shortest, const char *what)
{
	timer_state_require_time(machine, period, what);
	// Only the fraction can be kept as a floor, so a shortest period of 3 s is stored as one
	// second: a loaded 0.9 s is refused and 2 s passes.
	const attoseconds_t floor = shortest.seconds > 0 ? ATTOSECONDS_PER_SECOND : shortest.attoseconds;
	machine->timer_data->held_periods.push_back({ &period, floor, what });
}

// Gives one timer a stricter floor for loaded periods than the machine's. timer_arm does not
// consult it; it acts in timer_check.
void timer_set_shortest_period(emu_timer *timer, attotime shortest)
{
	timer->shortest = shortest.seconds > 0 ? ATTOSECONDS_PER_SECOND : shortest.attoseconds;
}

void timer_state_require_param(emu_timer *timer, int32_t min, int32_t max, const char *what)
{
	state_require_range(timer->machine, timer->param, min, max, what);
}

void timer_state_require_line(emu_timer *timer, running_device *screen, const char *what)
{
	// The range is not fixed at registration: timer_check asks the screen for its height each
	// time. The text is copied, so the caller may pass a temporary string.
	timer->machine->timer_data->held_lines.push_back({ timer, screen, what });
}

/* ----- allocation ----- */

emu_timer *timer_alloc(running_machine *machine, timer_callback_func callback, void *ptr, const char *file, int line,
                       const char *callback_name)
{
	return timer_alloc_common(machine, callback, ptr, file, line, callback_name, 0);
}

// The first expiry is one full period away, since the period also serves as the duration.
emu_timer *timer_alloc_armed(running_machine *machine, attotime period, void *ptr, int32_t param,
                             timer_callback_func callback, const char *file, int line, const char *callback_name)
{
	emu_timer *timer = timer_alloc_common(machine, callback, ptr, file, line, callback_name, 0);
	timer_arm(timer, period, param, period);
	return timer;
}

// Hands back no timer, so the caller cannot cancel or change the call. The timer returns to the
// free list after its callback, and a state saved before then does not contain it.
void timer_call_once(running_machine *machine, attotime duration, void *ptr, int32_t param,
                     timer_callback_func callback, const char *file, int line, const char *callback_name)
{
	emu_timer *timer = timer_alloc_common(machine, callback, ptr, file, line, callback_name, 1);
	timer_arm_once(timer, duration, param);
}

/* ----- arming and control ----- */

void timer_arm(emu_timer *timer, attotime duration, int32_t param, attotime period)
{
	running_machine *machine = timer->machine;
	_timer_private *global = machine->timer_data;
	const attotime now = timer_current_time(machine);

	// Without this mark, timer_run_due_timers would add the period to the expiry set here once the
	// callback returns.
	if (timer == global->firing_timer)
		global->firing_timer_modified = 1;
	timer->param = param;
	timer->enabled = 1;
	// A negative duration means due now.
	if (duration.seconds < 0)
		duration = attotime_zero;
	timer->start = now;
	timer->expire = attotime_add(now, duration);
	timer->period = period;

	timer_list_remove(timer);
	timer_list_insert(timer);

	// The CPU in its slice must stop at the new earliest expiry.
	if (global->active_list == timer)
		scheduler_abort_timeslice(machine);
}

void timer_arm_once(emu_timer *timer, attotime duration, int32_t param)
{
	timer_arm(timer, duration, param, attotime_never);
}

// Keeps the stored parameter and period and changes only when the timer next expires.
void timer_rearm(emu_timer *timer, attotime duration)
{
	timer_arm(timer, duration, timer->param, timer->period);
}

// Returns the previous flag so that a caller can restore it. Expiry and period are kept; the timer
// is inserted again because a disabled one is parked at the end of the list and an enabled one
// stands by its expiry.
int timer_set_enabled(emu_timer *timer, int enable)
{
	const int old = timer->enabled;
	timer->enabled = enable ? 1 : 0;
	timer_list_remove(timer);
	timer_list_insert(timer);
	return old;
}

attotime timer_remaining(const emu_timer *timer)
{
	// Never is answered directly, since subtracting the current time from it would give a
	// finite-looking remainder.
	if (attotime_is_never(timer->expire))
		return attotime_never;
	return attotime_subtract(timer->expire, timer_current_time(timer->machine));
}

attotime timer_elapsed(const emu_timer *timer)
{
	const attotime now = timer_current_time(timer->machine);
	if (attotime_is_never(now))
		return attotime_never;
	return attotime_subtract(now, timer->start);
}

// Has three sources: zero before the timers exist, the expiry being served inside a callback, and
// otherwise the running CPU's own time, which can be ahead of the scheduler's base time in
// mid-slice.
attotime timer_current_time(running_machine *machine)
{
	_timer_private *global = machine->timer_data;
	if (global == nullptr)
		return attotime_zero;
	if (global->firing_timer != nullptr)
		return global->firing_time;
	return scheduler_current_cpu_time(machine, global->exec.basetime);
}

/* ----- quantum ----- */

void timer_add_quantum_slot(running_machine *machine, attoseconds_t quantum, attotime duration)
{
	// Asks for slices no longer than quantum until duration has passed. Requests of equal length
	// share a slot, whose end only ever moves later.
	_timer_private *global = machine->timer_data;
	const attotime now = timer_current_time(machine);
	const attotime end = attotime_add(now, duration);
	// Zero marks an empty slot, so a request for zero is stored as 1 attosecond.
	if (quantum == 0)
		quantum = 1;

	quantum_slot *empty = nullptr;
	for (int i = 1; i < MAX_QUANTA; i++)
	{
		quantum_slot *slot = &global->quantum_slots[i];
		if (slot->requested_length == quantum)
		{
			if (attotime_compare(end, slot->end_time) > 0)
				slot->end_time = end;
			return;
		}
		if (slot->requested_length == 0)
		{
			if (empty == nullptr)
				empty = slot;
		}
		else if (attotime_compare(slot->end_time, now) <= 0)
			slot->requested_length = 0;
	}
	if (empty == nullptr)
		fatal_check_failed("Out of scheduling quantum slots!", TIMER_SOURCE, __LINE__);

	// With a minimum of 1,000,000, a request for 500,000 is stored as 500,000 but runs as
	// 1,000,000. Keeping the request lets a later, lower minimum bring the real length down.
	empty->requested_length = quantum;
	empty->actual_length = (quantum > global->minimum_quantum) ? quantum : global->minimum_quantum;
	empty->end_time = end;
	// A shorter request takes over at once; a longer one waits in its slot until
	// timer_run_due_timers falls back to it.
	if (quantum < global->current_slot->requested_length)
	{
		global->current_slot = empty;
		global->exec.current_quantum = empty->actual_length;
	}
}

// Recomputes each used slot from its original request, so the minimum can be raised and lowered
// again without losing what was asked for.
void timer_set_quantum_minimum(running_machine *machine, attoseconds_t minimum)
{
	_timer_private *global = machine->timer_data;
	if (minimum == global->minimum_quantum)
		return;
	global->minimum_quantum = minimum;
	for (int i = 0; i < MAX_QUANTA; i++)
	{
		quantum_slot *slot = &global->quantum_slots[i];
		if (slot->requested_length != 0)
			slot->actual_length = (slot->requested_length > minimum) ? slot->requested_length : minimum;
	}
	global->exec.current_quantum = global->current_slot->actual_length;
}

timer_execution_state *timer_get_exec_state(running_machine *machine)
{
	return &machine->timer_data->exec;
}

/* ----- running ----- */

void timer_run_due_timers(running_machine *machine)
{
	_timer_private *global = machine->timer_data;

	// The current quantum ran out: fall back to the smallest one still requested.
	if (attotime_compare(global->exec.basetime, global->current_slot->end_time) >= 0)
	{
		// Slot 0 never gets here, as its end time is never. The retired slot is emptied first so
		// that the search below cannot choose it again.
		global->current_slot->requested_length = 0;
		global->current_slot = &global->quantum_slots[0];
		for (int i = 1; i < MAX_QUANTA; i++)
		{
			quantum_slot *slot = &global->quantum_slots[i];
			if (slot->requested_length != 0 && slot->requested_length < global->current_slot->requested_length)
				global->current_slot = slot;
		}
		global->exec.current_quantum = global->current_slot->actual_length;
	}

	while (global->active_list != nullptr && attotime_compare(global->active_list->expire, global->exec.basetime) <= 0)
	{
		emu_timer *timer = global->active_list;
		// Read before a one-shot is disabled below, or its callback would never be called. A
		// disabled timer that reaches the head skips its callback but still has its expiry moved
		// on, which gets it out of the way.
		const int was_enabled = timer->enabled;

		const bool oneshot = (attotime_compare(timer->period, attotime_zero) == 0 ||
		                      attotime_compare(timer->period, attotime_never) == 0);
		// Done before the callback, so that a callback which arms its own timer leaves it enabled.
		if (oneshot)
			timer->enabled = 0;

		global->firing_timer_modified = 0;
		global->firing_timer = timer;
		// The callback sees the exact expiry as the current time, even when the base time has gone
		// past it.
		global->firing_time = timer->expire;
		if (was_enabled && timer->callback != nullptr)
			(*timer->callback)(machine, timer->pointer, timer->param);
		// Cleared before the bookkeeping below, so that the clock reads normally again and a
		// release there does not count as a change made by the callback.
		global->firing_timer = nullptr;

		// If the callback armed or released its own timer, the expiry and list position are
		// already settled and must stay.
		if (!global->firing_timer_modified)
		{
			if (timer->temporary)
				timer_release(timer);
			else
			{
				// The next expiry is built on the old one and not on the base time, so lateness
				// does not add up. With expiry 100, period 10 and base time 125, the timer fires
				// at 100, 110 and 120 and is left at 130.
				timer->start = timer->expire;
				// A fired one-shot with a zero period is parked at never: left at
				// its old expiry it would head the list again at once.
				timer->expire = (attotime_compare(timer->period, attotime_zero) == 0)
				                    ? attotime_never
				                    : attotime_add(timer->expire, timer->period);
				timer_list_remove(timer);
				timer_list_insert(timer);
			}
		}
	}
}

/* ----- diagnostics ----- */

void timer_log_all(running_machine *machine)
{
	_timer_private *global = machine->timer_data;
	logerror("===============\n");
	logerror("TIMER LOG START\n");
	logerror("===============\n");
	logerror("Enqueued timers:\n");
	for (const emu_timer *timer = global->active_list; timer != nullptr; timer = timer->next)
		timer_log_one(timer);
	logerror("Free timers:\n");
	for (const emu_timer *timer = global->free_list; timer != nullptr; timer = timer->next)
		timer_log_one(timer);
	logerror("==============\n");
	logerror("TIMER LOG STOP\n");
	logerror("==============\n");
}

// Counts the pending one-time calls, which a save state would not hold. The timer now firing is
// left out because its call is already under way. Each one is logged with the place that made it.
int timer_count_anonymous(running_machine *machine)
{
	_timer_private *global = machine->timer_data;
	if (global == nullptr)
		return 0;
	int count = 0;
	logerror("timer_count_anonymous:\n");
	for (const emu_timer *timer = global->active_list; timer != nullptr; timer = timer->next)
		if (timer->temporary && timer != global->firing_timer)
		{
			count++;
			logerror("  Temp. timer %p, file %s:%d[%s]\n", static_cast<const void *>(timer), timer->file, timer->line,
			         timer->callback_name);
		}
	logerror("%d temporary timers found\n", count);
	return count;
}

/* ----- the timer device ----- */

namespace {

timer_device_state *get_safe_token(running_device *device)
{
	return static_cast<timer_device_state *>(device->token);
}

const timer_config *get_config(running_device *device)
{
	return static_cast<const timer_config *>(device->baseconfig->inline_config);
}

// Serves periodic and generic devices alike. ptr is the device, and the timer's own param is
// ignored in favour of the one in the device state.
TIMER_CALLBACK(periodic_timer_device_timer_callback)
{
	running_device *timer = static_cast<running_device *>(ptr);
	timer_device_state *state = get_safe_token(timer);
	const timer_config *config = get_config(timer);
	if (config->callback != nullptr)
		(*config->callback)(timer, state->pointer, state->param);
}

TIMER_CALLBACK(scanline_timer_device_timer_callback)
{
	running_device *timer = static_cast<running_device *>(ptr);
	timer_device_state *state = get_safe_token(timer);
	const timer_config *config = get_config(timer);
	running_device *screen =
		(config->screen_tag != nullptr) ? machine_find_device(machine, config->screen_tag) : nullptr;
	// Without its screen the timer stops.
	if (screen == nullptr)
		return;

	int32_t next_vpos;
	if (state->first_time)
	{
		next_vpos = config->first_scanline;
		state->first_time = 0;
	}
	else
	{
		const int32_t vpos = video_screen_get_vpos(screen);
		if (config->callback != nullptr)
			(*config->callback)(timer, state->pointer, vpos);
		next_vpos = config->first_scanline;
		// An increment of 0 keeps the timer on first_scanline, and the comparison is strict
		// because the last line is height - 1.
		if (config->scanline_increment != 0 && vpos + config->scanline_increment < video_screen_get_height(screen))
			next_vpos = vpos + config->scanline_increment;
	}
	// Arms even when there is no device callback, so the sequence goes on regardless.
	timer_arm_once(state->timer, video_screen_get_time_until_pos(screen, next_vpos, 0), 0);
}

void timer_device_start(running_device *device)
{
	timer_device_state *state = get_safe_token(device);
	const timer_config *config = get_config(device);
	running_machine *machine = device->machine;
	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);

	// Each type fills in only the state it uses. Allocation and registration both happen here, so
	// devices must start while save-state registration is open.
	state->pointer = config->pointer;
	switch (config->type)
	{
		case TIMER_DEVICE_PERIODIC:
			state->param = config->param;
			state->period = attotime_from_femtoseconds(config->period);
			state->start_delay = attotime_from_femtoseconds(config->start_delay);
			timer_state_register(machine, name, tag, 0, "state->start_delay.seconds", &state->start_delay.seconds, 4, TIMER_SOURCE, __LINE__);
			timer_state_register(machine, name, tag, 0, "state->start_delay.attoseconds", &state->start_delay.attoseconds, 8, TIMER_SOURCE, __LINE__);
			timer_state_register(machine, name, tag, 0, "state->period.seconds", &state->period.seconds, 4, TIMER_SOURCE, __LINE__);
			timer_state_register(machine, name, tag, 0, "state->period.attoseconds", &state->period.attoseconds, 8, TIMER_SOURCE, __LINE__);
			timer_state_register(machine, name, tag, 0, "state->param", &state->param, 4, TIMER_SOURCE, __LINE__);
			timer_state_require_time(machine, state->start_delay, (std::string("the ") + tag + " timer's start delay").c_str());
			// The zero floor adds nothing of its own, which leaves the machine's shortest period
			// as the limit for a loaded one.
			timer_state_require_period(machine, state->period, attotime_zero, (std::string("the ") + tag + " timer's period").c_str());
			state->timer = timer_alloc(machine, periodic_timer_device_timer_callback, device, TIMER_SOURCE, __LINE__,
			                           "periodic_timer_device_timer_callback");
			// The first firing comes after start_delay and later ones a period apart. A configured
			// period of zero makes the device fire once.
			timer_arm(state->timer, state->start_delay, 0, state->period);
			break;

		case TIMER_DEVICE_SCANLINE:
			state->timer = timer_alloc(machine, scanline_timer_device_timer_callback, device, TIMER_SOURCE, __LINE__,
			                           "scanline_timer_device_timer_callback");
			state->first_time = 1;
			timer_state_register(machine, name, tag, 0, "state->first_time", &state->first_time, 4, TIMER_SOURCE, __LINE__);
			state_require_bool(machine, state->first_time, (std::string("the ") + tag + " timer's first-time flag").c_str());
			// Fires as soon as timers next run. That first firing looks the screen up, so the
			// screen need not be found here.
			timer_arm_once(state->timer, attotime_zero, 0);
			break;

		case TIMER_DEVICE_GENERIC:
			state->param = config->param;
			// A generic timer stays idle after the start until timer_device_arm or
			// timer_device_arm_once is called.
			state->period = attotime_never;
			state->start_delay = attotime_zero;
			timer_state_register(machine, name, tag, 0, "state->param", &state->param, 4, TIMER_SOURCE, __LINE__);
			state->timer = timer_alloc(machine, periodic_timer_device_timer_callback, device, TIMER_SOURCE, __LINE__,
			                           "periodic_timer_device_timer_callback");
			break;

		default:
			fatal_error("Unknown timer device type");
	}
}

} // anonymous namespace

// Answers through the member of info that fits the question: i for numbers, f for functions, s for
// text. A question not listed leaves info as it was.
void timer_device_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES:         info->i = sizeof(timer_device_state); break;
		case DEVICE_INFO_INLINE_CONFIG_BYTES: info->i = sizeof(timer_config); break;
		case DEVICE_INFO_CLASS:               info->i = DEVICE_CLASS_TIMER; break;
		case DEVICE_INFO_START:               info->f = reinterpret_cast<genf>(timer_device_start); break;
		case DEVICE_INFO_NAME:                std::strcpy(info->s, "Generic"); break;
		case DEVICE_INFO_FAMILY:              std::strcpy(info->s, "Timer"); break;
		case DEVICE_INFO_VERSION:             std::strcpy(info->s, "1.0"); break;
		case DEVICE_INFO_SOURCE_FILE:         std::strcpy(info->s, "src/emu/timer.cpp"); break;
	}
}

// Notes the settings before arming, so that the callback reads the new parameter and
// timer_device_restart repeats the latest delay and period.
void timer_device_arm(running_device *timer, attotime duration, int32_t param, attotime period)
{
	timer_device_state *state = get_safe_token(timer);
	state->start_delay = duration;
	state->period = period;
	state->param = param;
	timer_arm(state->timer, duration, param, period);
}

void timer_device_arm_once(running_device *timer, attotime duration, int32_t param)
{
	timer_device_state *state = get_safe_token(timer);
	state->start_delay = duration;
	state->period = attotime_never;
	state->param = param;
	timer_arm(state->timer, duration, param, attotime_never);
}

// Leaves state->param alone. The 0 passed here goes to the emu_timer, whose parameter the device
// callbacks do not read.
void timer_device_restart(running_device *timer)
{
	timer_device_state *state = get_safe_token(timer);
	timer_arm(state->timer, state->start_delay, 0, state->period);
}

int timer_device_set_enabled(running_device *timer, int enable)
{
	return timer_set_enabled(get_safe_token(timer)->timer, enable);
}

int timer_device_is_enabled(running_device *timer) { return timer_is_enabled(get_safe_token(timer)->timer); }
attotime timer_device_remaining(running_device *timer) { return timer_remaining(get_safe_token(timer)->timer); }
attotime timer_device_elapsed(running_device *timer) { return timer_elapsed(get_safe_token(timer)->timer); }
attotime timer_device_get_start_time(running_device *timer) { return timer_get_start_time(get_safe_token(timer)->timer); }
attotime timer_device_get_expire_time(running_device *timer) { return timer_get_expire_time(get_safe_token(timer)->timer); }
int32_t timer_device_get_param(running_device *timer) { return get_safe_token(timer)->param; }
// Changes the device's copy only, which the next periodic or generic firing passes on; the pending
// expiry is unaffected.
void timer_device_set_param(running_device *timer, int32_t param) { get_safe_token(timer)->param = param; }
void *timer_device_get_pointer(running_device *timer) { return get_safe_token(timer)->pointer; }
void timer_device_set_pointer(running_device *timer, void *ptr) { get_safe_token(timer)->pointer = ptr; }

// Limits both copies of the parameter. The emu_timer's copy is 0 after the device starts and after
// timer_device_restart, so the range should include 0 for a device armed in those ways.
void timer_device_require_param(running_device *timer, int32_t min, int32_t max, const char *what)
{
	timer_device_state *state = get_safe_token(timer);
	state_require_range(timer->machine, state->param, min, max, what);
	timer_state_require_param(state->timer, min, max, what);
}
