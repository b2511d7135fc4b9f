// timer.h - emulated-time timers, the scheduling quantum and the timer device.
//
// Each machine owns a pool of timers that grows in blocks of 256 as the
// timers in use outgrow it and never shrinks. Armed timers sit in one list
// in running order (expiry, then arming order); the scheduler runs the CPUs
// up to the head's expiry and then calls timer_run_due_timers. Temporary
// timers (timer_call_once) go back to the pool after they fire; permanent
// ones live as long as the machine and are saved with its state.
//
// The quantum is the longest slice the scheduler may run the CPUs before
// they meet again: the smallest quantum requested in any of 16 slots, each
// valid until its end time, never below the minimum quantum.
#pragma once

#include "emu/attotime.h"
#include "emu/devintrf.h"
#include "emu/mconfig.h"

#include <cstddef>
#include <cstdint>

class running_machine;
class running_device;

#define MAX_QUANTA         16

typedef void (*timer_callback_func)(running_machine *machine, void *ptr, int32_t param);

#define TIMER_CALLBACK(name) void name(running_machine *machine, void *ptr, int32_t param)

struct emu_timer
{
	running_machine *   machine;
	emu_timer *         next;
	emu_timer *         prev;
	timer_callback_func callback;
	int32_t             param;
	void *              pointer;
	const char *        file;
	int32_t             line;
	const char *        callback_name;   // also the save-state tag
	uint8_t             enabled;
	uint8_t             temporary;
	attotime            period;          // zero or never: one-shot
	attoseconds_t       shortest;        // the shortest period a load takes; 0: the machine's
	attotime            start;
	attotime            expire;
};

// Read and written by the scheduler.
struct timer_execution_state
{
	attotime      next_fire_time;    // expiry of the active list's head
	attotime      basetime;          // everything up to here has run
	attoseconds_t current_quantum;
};

/* ----- start-up ----- */

// After save-state registration has opened.
void timer_system_init(running_machine *machine);

/* ----- allocation ----- */

// A permanent, disabled timer; only while save-state registration is open.
emu_timer *timer_alloc(running_machine *machine, timer_callback_func callback, void *ptr, const char *file, int line,
                       const char *callback_name);
// A permanent timer firing every period, first one period from now.
emu_timer *timer_alloc_armed(running_machine *machine, attotime period, void *ptr, int32_t param,
                             timer_callback_func callback, const char *file, int line, const char *callback_name);
// A temporary timer firing once after duration, then released.
void timer_call_once(running_machine *machine, attotime duration, void *ptr, int32_t param,
                     timer_callback_func callback, const char *file, int line, const char *callback_name);

/* ----- arming and control ----- */

void timer_arm(emu_timer *timer, attotime duration, int32_t param, attotime period);
void timer_arm_once(emu_timer *timer, attotime duration, int32_t param);
void timer_rearm(emu_timer *timer, attotime duration);
// Returns the previous state.
int timer_set_enabled(emu_timer *timer, int enable);

inline int timer_is_enabled(const emu_timer *timer) { return timer->enabled; }
inline int32_t timer_get_param(const emu_timer *timer) { return timer->param; }
inline void timer_set_param(emu_timer *timer, int32_t param) { timer->param = param; }
inline void *timer_get_pointer(const emu_timer *timer) { return timer->pointer; }
inline void timer_set_pointer(emu_timer *timer, void *ptr) { timer->pointer = ptr; }
inline attotime timer_get_start_time(const emu_timer *timer) { return timer->start; }
inline attotime timer_get_expire_time(const emu_timer *timer) { return timer->expire; }

// Never for a timer that never expires; negative when overdue.
attotime timer_remaining(const emu_timer *timer);
attotime timer_elapsed(const emu_timer *timer);

// The firing timer's expiry inside a callback, the executing CPU's local
// time inside a timeslice, else the base time.
attotime timer_current_time(running_machine *machine);

/* ----- quantum ----- */

void timer_add_quantum_slot(running_machine *machine, attoseconds_t quantum, attotime duration);
void timer_set_quantum_minimum(running_machine *machine, attoseconds_t minimum);
timer_execution_state *timer_get_exec_state(running_machine *machine);

/* ----- running ----- */

// Switches quantum slots, then fires every timer due at the base time.
void timer_run_due_timers(running_machine *machine);

/* ----- diagnostics ----- */

void timer_log_all(running_machine *machine);
// Temporary timers in the active list other than the firing one; each is logged.
int timer_count_anonymous(running_machine *machine);

/* ----- save-state registration ----- */

// One value of the timers, the scheduler and the CPU devices in the
// save-state registry.
void timer_state_register(running_machine *machine, const char *module, const char *tag, uint32_t index,
                          const char *name, void *data, uint32_t size, const char *file, int line);
void timer_state_register_postload(running_machine *machine, void (*func)(running_machine *, void *), void *param);
int timer_state_entry_count(running_machine *machine);
// A saved time (registered already) that a load takes only as a valid time:
// 0 to never's seconds, attoseconds below one second.
void timer_state_require_time(running_machine *machine, attotime &time, const char *what);
// A saved period (registered already) that a load takes only as a time the
// machine could have set: zero and never (a one-shot), or at least the
// shortest period of the machine's clocks and screens, or of shortest where
// it is longer.
void timer_state_require_period(running_machine *machine, attotime &period, attotime shortest, const char *what);
// Every permanent timer's loaded period is held to the machine's shortest;
// a timer whose periods are never shorter than shortest is held to that.
void timer_set_shortest_period(emu_timer *timer, attotime shortest);
// The loaded parameter of a permanent timer whose callback takes it as an
// index, a line or a position: min..max, else the load is refused naming
// it by what. A parameter packing several values gets a check callback.
void timer_state_require_param(emu_timer *timer, int32_t min, int32_t max, const char *what);
// A parameter that is a line of the screen: 0 to its lines at the load less one.
void timer_state_require_line(emu_timer *timer, running_device *screen, const char *what);

/* ----- the timer device ----- */

enum
{
	TIMER_DEVICE_PERIODIC = 0,
	TIMER_DEVICE_SCANLINE = 1,
	TIMER_DEVICE_GENERIC  = 2
};

typedef void (*timer_device_fired_func)(running_device *timer, void *ptr, int32_t param);

// Inline configuration of a timer device.
struct timer_config
{
	int32_t                 type;
	timer_device_fired_func callback;
	void *                  pointer;
	uint64_t                start_delay;        // femtoseconds, periodic only
	uint64_t                period;             // femtoseconds, periodic only
	int32_t                 param;
	const char *            screen_tag;         // scanline only
	int32_t                 first_scanline;
	int32_t                 scanline_increment; // 0 = once per frame
};

void timer_device_get_info(const device_config *device, uint32_t state, deviceinfo *info);

void timer_device_arm(running_device *timer, attotime duration, int32_t param, attotime period);
void timer_device_arm_once(running_device *timer, attotime duration, int32_t param);
void timer_device_restart(running_device *timer);
int timer_device_set_enabled(running_device *timer, int enable);
int timer_device_is_enabled(running_device *timer);
attotime timer_device_remaining(running_device *timer);
attotime timer_device_elapsed(running_device *timer);
attotime timer_device_get_start_time(running_device *timer);
attotime timer_device_get_expire_time(running_device *timer);
int32_t timer_device_get_param(running_device *timer);
void timer_device_set_param(running_device *timer, int32_t param);
void *timer_device_get_pointer(running_device *timer);
void timer_device_set_pointer(running_device *timer, void *ptr);
// The device's loaded parameter (the one its callback is given): min..max.
void timer_device_require_param(running_device *timer, int32_t min, int32_t max, const char *what);

/* ----- configuration tokens ----- */

// A pointer or routine stored in 8 bytes of the current device's inline configuration.
#define MCONFIG_DEVICE_CONFIG_DATAPTR(offset, pointer) \
	TOKEN_UINT32(MACHINE_TOKEN_DEVICE_DATA64 | token_field(8, 8, 4) | token_field(offset, 12, 12)), \
	TOKEN_UINT32(uint32_t(reinterpret_cast<uintptr_t>(pointer))), \
	TOKEN_UINT32(uint32_t(uint64_t(reinterpret_cast<uintptr_t>(pointer)) >> 32)),

#define MCONFIG_TIMER_ADD(tag, cb) \
	MCONFIG_DEVICE_ADD(tag, timer_device_get_info, 0) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(timer_config, type), TIMER_DEVICE_GENERIC) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(timer_config, callback), cb)
#define MCONFIG_TIMER_ADD_PERIODIC(tag, cb, femtoseconds) \
	MCONFIG_DEVICE_ADD(tag, timer_device_get_info, 0) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(timer_config, type), TIMER_DEVICE_PERIODIC) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(timer_config, callback), cb) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, offsetof(timer_config, period), femtoseconds)
#define MCONFIG_TIMER_ADD_SCANLINE(tag, cb, screen, first, incr) \
	MCONFIG_DEVICE_ADD(tag, timer_device_get_info, 0) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(timer_config, type), TIMER_DEVICE_SCANLINE) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(timer_config, callback), cb) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(timer_config, screen_tag), static_cast<const char *>(screen)) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(timer_config, first_scanline), first) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(timer_config, scanline_increment), incr)
#define MCONFIG_TIMER_START_DELAY(femtoseconds) \
	MCONFIG_DEVICE_CONFIG_DATA64(8, offsetof(timer_config, start_delay), femtoseconds)
#define MCONFIG_TIMER_PARAM(value) \
	MCONFIG_DEVICE_CONFIG_DATA32(4, offsetof(timer_config, param), value)
#define MCONFIG_TIMER_POINTER(ptr) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(timer_config, pointer), ptr)
