// cpuexec.h - the CPU scheduler.
//
// All CPUs of a machine run on the emulation thread in interleaved slices.
// One timeslice advances the base time to the next timer expiry in steps no
// longer than the current quantum; in each step every CPU executes the
// cycles that fit between its local time and the step's end, then the due
// timers fire. A CPU that stops early (an aborted slice) caps the step for
// the CPUs after it. Suspension reasons, triggers and queued input-line
// events are the ways drivers and chips steer the CPUs; requests change the
// reasons of the next step only.
#pragma once

#include "emu/attotime.h"
#include "emu/timer.h"

#include <cstdint>

class running_machine;
class running_device;
struct cpu_state_table;
struct cpu_state_entry;

/* ----- input lines and their states ----- */

enum
{
	MAX_INPUT_LINES  = 32 + 3,
	MAX_INPUT_EVENTS = 32
};

enum
{
	INPUT_LINE_IRQ0 = 0,
	NMI_LINE        = 32,
	RESET_LINE      = 33,
	HALT_LINE       = 34
};

enum
{
	CLEAR_LINE  = 0,
	ASSERT_LINE = 1,
	HOLD_LINE   = 2,   // asserted until acknowledged
	PULSE_LINE  = 3    // asserted and cleared at once; NMI and reset only
};

/* ----- suspend reasons ----- */

enum
{
	SUSPEND_BY_HALT       = 0x01,
	SUSPEND_BY_RESET      = 0x02,
	SUSPEND_BY_DRIVER     = 0x04,
	SUSPEND_BY_TRIGGER    = 0x08,
	SUSPEND_BY_DISABLE    = 0x10,
	SUSPEND_FOR_TIMESLICE = 0x20,
	SUSPEND_ANY_REASON    = 0xff
};

// Triggers -2000 + n are CPU n's interrupt triggers; -4000 .. -3745 belong
// to cpu_wait_for_time.
#define TRIGGER_INT       -2000
#define TRIGGER_SUSPENDTIME -4000

typedef int32_t (*cpu_execute_func)(running_device *device, int32_t cycles);
typedef int32_t (*cpu_irq_callback)(running_device *device, int32_t irqline);

/* ----- per-CPU scheduler block ----- */

struct cpu_input_line
{
	int32_t vector;                          // used when an event names none
	int32_t curvector;                       // of the event applied last
	uint8_t curstate;                        // of the event applied last
	int32_t event_queue[MAX_INPUT_EVENTS];   // (vector << 8) | state
	int32_t queue_count;
};

// Lies in each CPU device's state block after the core's context.
struct cpu_class_data
{
	running_device *  device;
	cpu_class_data *  next_execute;
	cpu_execute_func  execute;
	int32_t           index;
	int32_t *         cycle_counter;
	int32_t           cycles_requested;
	int32_t           cycles_taken_back;
	cpu_irq_callback  irq_ack_callback;
	cpu_input_line    input[MAX_INPUT_LINES];
	uint8_t           suspend;
	uint8_t           nextsuspend;
	uint8_t           eatcycles;
	uint8_t           nexteatcycles;
	int32_t           trigger;
	int32_t           interrupt_trigger;
	uint64_t          totalcycles;
	attotime          localtime;
	int32_t           clock;
	double            clockscale;
	uint32_t          cycle_divisor;
	uint8_t           cycle_shift;
	emu_timer *       periodic_interrupt_timer;
	uint32_t          cycles_per_second;
	attoseconds_t     attoseconds_per_cycle;
	const cpu_state_table *state_table;
	const cpu_state_entry *register_entries[256];
	int32_t           iloops;
	emu_timer *       partial_frame_timer;
	attotime          partial_frame_period;
};

// The scheduler block of a CPU device.
cpu_class_data *cpu_get_class_data(running_device *device);

// One per machine, zero-filled.
struct _cpuexec_private
{
	running_device *executing_cpu;     // inside its execute routine, or null
	cpu_class_data *execute_list;      // runnable CPUs first
	cpu_class_data *cpus[16];          // every CPU in device order, once known
	int             cpu_count;         // 0 until known, -1 when over 16
	bool            cpus_changed;      // a CPU's suspension or clock changed since the last step
	char            context_text[256];
};

/* ----- timeslices ----- */

// After timers, memory and ROM loading; before the devices start.
void scheduler_init(running_machine *machine);
void scheduler_run_timeslice(running_machine *machine);
void scheduler_abort_timeslice(running_machine *machine);
// Slices of at most the given length (under one second) for a while.
void scheduler_boost_interleave(running_machine *machine, attotime timeslice, attotime boost_duration);
void cpu_abort_timeslice(running_device *device);
int cpu_is_executing(running_device *device);

/* ----- suspension ----- */

// Whoever writes a CPU's suspension fields or clock calls this, so that the
// next step applies them.
void cpuexec_cpus_changed(running_machine *machine);
void cpu_add_suspend_reasons(running_device *device, int reasons, int eatcycles);
void cpu_clear_suspend_reasons(running_device *device, int reasons);
int cpu_has_suspend_reasons(running_device *device, int reasons);
void cpu_yield_timeslice(running_device *device);
void cpu_spin_timeslice(running_device *device);
void cpu_wait_for_trigger(running_device *device, int32_t trigger);
void cpu_wait_for_interrupt(running_device *device);
void cpu_wait_for_time(running_device *device, attotime duration);

/* ----- triggers ----- */

void scheduler_signal_trigger(running_machine *machine, int32_t trigger);
void scheduler_trigger_later(running_machine *machine, int32_t trigger, attotime duration);
void cpu_signal_interrupt_trigger(running_device *device);

/* ----- cycles and time ----- */

attotime cpu_local_time(running_device *device);
// The executing CPU's local time, or the default outside any CPU.
attotime scheduler_current_cpu_time(running_machine *machine, attotime defaulttime);
uint64_t cpu_cycles_total(running_device *device);
void cpu_consume_cycles(running_device *device, int32_t cycles);
void cpu_adjust_remaining_cycles(running_device *device, int32_t delta);
int32_t cpu_remaining_frame_interrupts(running_device *device);

/* ----- clocks ----- */

void cpu_change_clock(running_device *device, int32_t clock);
void cpu_change_clock_scale(running_device *device, double clockscale);
double cpu_clock_scale(running_device *device);
// Recomputes the cycle timing of one CPU and the machine's minimum quantum.
void cpuexec_update_clock_information(running_device *device);
// Registers the scheduler's save-state items of one CPU.
void cpuexec_register_save(running_device *device);

/* ----- input lines ----- */

void cpu_queue_input_line_vector(running_device *device, int line, int state, int32_t vector);
void cpu_queue_input_line(running_device *device, int line, int state);
void cpu_configure_line_vector(running_device *device, int line, int32_t vector);
void cpu_set_irq_ack_callback(running_device *device, cpu_irq_callback callback);
// The acknowledge routine every core gets at init.
int32_t cpu_standard_irq_ack(running_device *device, int32_t line);
