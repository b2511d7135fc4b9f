// cpuexec.cpp - the CPU scheduler.
#include "emu/cpuexec.h"

#include "emu/cpuintrf.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/pending.h"
#include "emu/state.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Runs a machine's CPUs in short steps towards a common target time, then lets the due timers
// fire. Each CPU keeps a local time that advances by the cycles it ran, and the target a step ends
// on becomes the scheduler's new base time. Suspension requests and clock changes are only noted
// when made; they take effect at the start of the next step, and the running CPU's step is cut
// short where that matters. Input line changes are queued and applied from a zero-delay timer, and
// triggers wake the CPUs that wait for them.
const char *const CPUEXEC_SOURCE = __FILE__;

// Private triggers of cpu_wait_for_time, shared by every machine.
int32_t timetrig;

inline bool is_cpu(const running_device *device)
{
	return device->devclass == DEVICE_CLASS_CPU;
}

running_device *first_cpu(running_machine *machine)
{
	return machine->firstcpu;
}

running_device *next_cpu(running_device *device)
{
	for (running_device *cur = device->next; cur != nullptr; cur = cur->next)
		if (is_cpu(cur))
			return cur;
	return nullptr;
}

// True only while a step is under way, for the CPU started last in it; the data is null until
// scheduler_init has run.
inline bool is_executing(running_device *device)
{
	_cpuexec_private *global = device->machine->cpuexec_data;
	return global != nullptr && global->executing_cpu == device;
}

// Runnable CPUs first, then suspended ones, each in device order.
void rebuild_execute_list(running_machine *machine)
{
	_cpuexec_private *global = machine->cpuexec_data;
	// Points at the link to fill next, at first the list head, so an empty list needs no case of
	// its own.
	cpu_class_data **tailptr = &global->execute_list;
	*tailptr = nullptr;
	// The CPUs are fixed once the machine runs: collect them once rather
	// than walk every device at each suspension change.
	if (global->cpu_count == 0)
		for (running_device *cpu = first_cpu(machine); cpu != nullptr; cpu = next_cpu(cpu))
		{
			if (global->cpu_count == int(sizeof(global->cpus) / sizeof(global->cpus[0])))
			{
				// More CPUs than the array holds: -1 makes the passes below walk the devices
				// instead, and as it isn't 0 the collection is not tried again.
				global->cpu_count = -1;
				break;
			}
			global->cpus[global->cpu_count++] = cpu_get_class_data(cpu);
		}
	for (int pass = 0; pass < 2; pass++)
	{
		if (global->cpu_count > 0)
			for (int i = 0; i < global->cpu_count; i++)
			{
				cpu_class_data *classdata = global->cpus[i];
				// Pass 0 takes the CPUs with no suspend bit and pass 1 the others, so each is
				// linked exactly once. Suspended CPUs come last and so pass their time only up to
				// a target the running ones may have shortened.
				if ((classdata->suspend == 0) == (pass == 0))
				{
					*tailptr = classdata;
					tailptr = &classdata->next_execute;
				}
			}
		else
			for (running_device *cpu = first_cpu(machine); cpu != nullptr; cpu = next_cpu(cpu))
			{
				cpu_class_data *classdata = cpu_get_class_data(cpu);
				if ((classdata->suspend == 0) == (pass == 0))
				{
					*tailptr = classdata;
					tailptr = &classdata->next_execute;
				}
			}
	}
	*tailptr = nullptr;
}

// Attoseconds of the shortest instruction: the cycle time at the current
// clock once it is known, else at the configured one; 0 without a clock.
attoseconds_t minimum_slice(running_device *device)
{
	const cpu_class_data *classdata = cpu_get_class_data(device);
	const int64_t mincycles = device_config_get_info_int(device->baseconfig, CPUINFO_MIN_CYCLES);
	attoseconds_t base = classdata->attoseconds_per_cycle;
	// A cycle time with a rate of 0 is how cpuexec_update_clock_information marks a CPU without a
	// clock; a cycle time of 0 means that it has not been computed yet.
	if (base != 0 && classdata->cycles_per_second == 0)
		return 0;
	if (base == 0)
	{
		int64_t mult = device_config_get_info_int(device->baseconfig, CPUINFO_CLOCK_MULTIPLIER);
		int64_t div = device_config_get_info_int(device->baseconfig, CPUINFO_CLOCK_DIVIDER);
		if (mult <= 0)
			mult = 1;
		if (div <= 0)
			div = 1;
		const uint64_t clock = uint64_t(device->clock) * uint64_t(mult) / uint64_t(div);
		if (clock == 0)
			return 0;
		// For example, 4,000,000 Hz gives 250,000,000,000 attoseconds a cycle; with a shortest
		// instruction of 2 cycles the slice is twice that.
		base = attoseconds_t(uint64_t(ATTOSECONDS_PER_SECOND) / clock);
	}
	// a clock of a few hertz: the slice is held to the longest quantum
	if (mincycles > 0 && base > (ATTOSECONDS_PER_SECOND - 1) / mincycles)
		return ATTOSECONDS_PER_SECOND - 1;
	// The test above divides rather than multiplies, so this product is known to stay below a
	// second and can't overflow.
	return base * mincycles;
}

// Sets the minimum quantum to the second smallest slice among the CPUs. Slices of 500, 300 and 400
// give 400, two equal slices give their common value, and a lone CPU leaves the value just under a
// second.
void compute_perfect_interleave(running_machine *machine)
{
	running_device *cpu = first_cpu(machine);
	if (cpu == nullptr)
		return;
	attoseconds_t smallest = minimum_slice(cpu);
	attoseconds_t perfect = ATTOSECONDS_PER_SECOND - 1;
	for (cpu = next_cpu(cpu); cpu != nullptr; cpu = next_cpu(cpu))
	{
		const attoseconds_t slice = minimum_slice(cpu);
		if (slice == 0)
			continue;
		if (slice < smallest)
		{
			// The old minimum becomes the runner-up; it must be saved before smallest is
			// overwritten.
			perfect = smallest;
			smallest = slice;
		}
		else if (slice < perfect)
			perfect = slice;
	}
	timer_set_quantum_minimum(machine, perfect);
}

// Ends the delays started by cpu_wait_for_time and scheduler_trigger_later, which pass the trigger
// number in param.
TIMER_CALLBACK(triggertime_callback)
{
	scheduler_signal_trigger(machine, param);
}

// Applies the queued events of one input line in the order they were queued; ptr is the CPU and
// param the line. It runs from the timer armed by cpu_queue_input_line_vector, or directly from
// there when the queue is full.
TIMER_CALLBACK(empty_event_queue)
{
	running_device *device = static_cast<running_device *>(ptr);
	cpu_class_data *classdata = cpu_get_class_data(device);
	cpu_input_line *inputline = &classdata->input[param];

	// The count is read again on each turn: an event queued from inside the loop gets an index
	// above 0 and arms no timer, so this loop has to reach it.
	for (int curevent = 0; curevent < inputline->queue_count; curevent++)
	{
		const int32_t input_event = inputline->event_queue[curevent];
		const int state = input_event & 0xff;
		inputline->curstate = uint8_t(state);
		inputline->curvector = input_event >> 8;

		if (param == RESET_LINE)
		{
			if (state == ASSERT_LINE)
				cpu_add_suspend_reasons(device, SUSPEND_BY_RESET, 1);
			else
			{
				// Clearing the line resets the CPU only if it was held in reset before, so
				// clearing an idle line does nothing to it; a pulse resets it in any case.
				if ((state == CLEAR_LINE && (classdata->nextsuspend & SUSPEND_BY_RESET)) || state == PULSE_LINE)
					device_call_reset(device);
				cpu_clear_suspend_reasons(device, SUSPEND_BY_RESET);
			}
		}
		else if (param == HALT_LINE)
		{
			if (state == ASSERT_LINE)
				cpu_add_suspend_reasons(device, SUSPEND_BY_HALT, 1);
			else if (state == CLEAR_LINE)
				cpu_clear_suspend_reasons(device, SUSPEND_BY_HALT);
		}
		else
		{
			switch (state)
			{
				case CLEAR_LINE:
					cpu_write_register(device, CPUINFO_INPUT_STATE + param, CLEAR_LINE);
					break;
				// The core sees no difference between the two. A held line differs in
				// cpu_standard_irq_ack, which drops it once the CPU acknowledges it.
				case ASSERT_LINE:
				case HOLD_LINE:
					cpu_write_register(device, CPUINFO_INPUT_STATE + param, ASSERT_LINE);
					cpu_signal_interrupt_trigger(device);
					break;
				// Both writes happen before the CPU runs again, so the core must latch the rising
				// edge to notice the pulse.
				case PULSE_LINE:
					cpu_write_register(device, CPUINFO_INPUT_STATE + param, ASSERT_LINE);
					cpu_write_register(device, CPUINFO_INPUT_STATE + param, CLEAR_LINE);
					cpu_signal_interrupt_trigger(device);
					break;
				default:
					logerror("empty_event_queue cpu '%s', line %d, unknown state %d\n", dynstr_text(&device->tag), param,
					         state);
					cpu_signal_interrupt_trigger(device);
					break;
			}
		}
	}
	// Back at 0, the next event queued is the first of a burst again and arms a new timer.
	inputline->queue_count = 0;
}

} // anonymous namespace

// The scheduler's data sits near the end of the token, just before the class header, so the core's
// own state in front of it can have any size. The token size must cover all three.
cpu_class_data *cpu_get_class_data(running_device *device)
{
	uint8_t *end = static_cast<uint8_t *>(device->token) + device->tokenbytes;
	return reinterpret_cast<cpu_class_data *>(end - sizeof(cpu_class_header) - sizeof(cpu_class_data));
}

/* ----- timeslices ----- */

void scheduler_init(running_machine *machine)
{
	machine->cpuexec_data = resource_pool_alloc_clear<_cpuexec_private>(machine, CPUEXEC_SOURCE, __LINE__);
	// Makes the first step take over whatever suspensions were requested before it.
	machine->cpuexec_data->cpus_changed = true;

	attotime quantum = machine->config->minimum_quantum;
	// A quantum of zero in the configuration selects the default of a sixtieth of a second.
	if (quantum.seconds == 0 && quantum.attoseconds == 0)
		quantum = attotime_make(0, ATTOSECONDS_PER_SECOND / 60);

	if (machine->config->perfect_cpu_quantum != nullptr)
	{
		running_device *cpu = machine_find_device(machine, machine->config->perfect_cpu_quantum);
		if (cpu == nullptr)
			fatal_error("CPU '%s' specified for perfect interleave is not present!", machine->config->perfect_cpu_quantum);
		const attoseconds_t slice = minimum_slice(cpu);
		// The named CPU's slice can only shorten the quantum, never lengthen it.
		if (quantum.seconds >= 0 && (quantum.seconds > 0 || slice <= quantum.attoseconds))
			quantum = attotime_make(0, slice);
	}
	timer_add_quantum_slot(machine, quantum.attoseconds, attotime_never);
}

namespace {

// Runs one CPU of a step up to target (a suspended one's time passes) and
// returns the target of the CPUs after it: no further than this one got.
DRUX_ALWAYS_INLINE inline attotime step_cpu(running_machine *machine, _cpuexec_private *global,
                                            const timer_execution_state *exec, cpu_class_data *classdata,
                                            attotime target, bool debugging)
{
	if (classdata->localtime.seconds > target.seconds)
		return target;
	attoseconds_t delta = target.attoseconds - classdata->localtime.attoseconds;
	// Borrows a second when the target lies past a second boundary: from 4.9 s to 5.1 s the
	// fractions differ by -0.8 s, which becomes 0.2 s. A CPU ahead of the target within the same
	// second keeps its negative delta and is skipped below.
	if (delta < 0 && target.seconds > classdata->localtime.seconds)
		delta += ATTOSECONDS_PER_SECOND;
	if (delta < classdata->attoseconds_per_cycle)
		return target;

	// delta is at least one cycle; most steps give one, and the quotient
	// of a wider delta is taken in 32 bits when it fits
	const uint64_t scaled = uint64_t(delta) >> classdata->cycle_shift;
	const uint32_t divisor = classdata->cycle_divisor;
	// The scaled delta is at least the divisor here, so the quotient is 1 whenever it is below
	// twice that, and the division can be skipped.
	if (scaled < 2 * uint64_t(divisor))
		classdata->cycles_requested = 1;
	else if (scaled <= UINT32_MAX)
		classdata->cycles_requested = int32_t(uint32_t(scaled) / divisor);
	else
		classdata->cycles_requested = int32_t(scaled / divisor);

	int32_t ran;
	if (classdata->suspend == 0)
	{
		running_device *device = classdata->device;
		// Has to be zero before the core runs, since cpu_abort_timeslice adds to it and the sum is
		// deducted from the core's count afterwards.
		classdata->cycles_taken_back = 0;
		// Set before the core is entered, so that calls made while it runs (aborts, local time,
		// cycle adjustments) find this CPU as the executing one.
		global->executing_cpu = device;
		if (classdata->cycle_counter != nullptr)
			*classdata->cycle_counter = classdata->cycles_requested;
		if (debugging && (machine->debug_flags & DEBUG_FLAG_ENABLED))
			debug_cpu_start_hook(device, target);
		ran = (*classdata->execute)(device, classdata->cycles_requested);
		if (debugging && (machine->debug_flags & DEBUG_FLAG_ENABLED))
			debug_cpu_stop_hook(device);
		// Cycles cancelled by an abort were never run: if 100 were asked for, the step was aborted
		// with 40 left and the core reports 100, then 60 are charged.
		ran -= classdata->cycles_taken_back;
	}
	else
		ran = classdata->cycles_requested;   // a suspended CPU's time still passes

	classdata->totalcycles += int64_t(ran);
	// a count past a second's worth (a slow clock) is carried in whole seconds
	const __int128 attos = __int128(ran) * classdata->attoseconds_per_cycle + classdata->localtime.attoseconds;
	if (__builtin_expect(attos < ATTOSECONDS_PER_SECOND, 1))
		classdata->localtime.attoseconds = attoseconds_t(attos);
	else if (attos < 2 * ATTOSECONDS_PER_SECOND)
	{
		classdata->localtime.attoseconds = attoseconds_t(attos - ATTOSECONDS_PER_SECOND);
		classdata->localtime.seconds++;
	}
	else
		classdata->localtime = attotime_add(attotime_make(classdata->localtime.seconds, 0),
		                                    attotime_make(seconds_t(attos / ATTOSECONDS_PER_SECOND),
		                                                  attoseconds_t(attos % ATTOSECONDS_PER_SECOND)));

	// A CPU that stopped short pulls the target back for those after it, so they don't run far
	// ahead of it. The base time is the floor, as the target becomes the next base time and time
	// must not go backwards.
	if (attotime_compare(classdata->localtime, target) < 0)
		target = attotime_max(classdata->localtime, exec->basetime);
	return target;
}

// The earliest target at which the CPU runs: a step skips it while less
// than a cycle separates it from the target.
inline attotime next_run_time(const cpu_class_data *classdata)
{
	attotime due = classdata->localtime;
	due.attoseconds += classdata->attoseconds_per_cycle;
	if (due.attoseconds >= ATTOSECONDS_PER_SECOND)
	{
		// One carry is enough: the fraction is below a second and a cycle is at most a full
		// second.
		due.attoseconds -= ATTOSECONDS_PER_SECOND;
		due.seconds++;
	}
	return due;
}

} // anonymous namespace

// Steps the CPUs until the base time reaches the next timer, then fires the timers that are due. A
// CPU that ran past a target is skipped in later steps until the target is at least a cycle ahead
// of its local time.
void scheduler_run_timeslice(running_machine *machine)
{
	const bool debugging = (machine->debug_flags & DEBUG_FLAG_ENABLED) != 0;
	timer_execution_state *exec = timer_get_exec_state(machine);
	_cpuexec_private *global = machine->cpuexec_data;

	if (global != nullptr && global->execute_list == nullptr)
		rebuild_execute_list(machine);

	// The CPU due first, and when the next other one is: steps ending
	// before then run that CPU alone, the others being skipped in them. It
	// holds while no CPU's suspension or clock changes (only the scheduler
	// moves a local time); a full step finds it again.
	cpu_class_data *alone = nullptr;
	attotime others_due = attotime_zero;

	while (attotime_compare(exec->basetime, exec->next_fire_time) < 0)
	{
		// The step ends a quantum later, or at the next timer.
		attotime target = exec->basetime;
		target.attoseconds += exec->current_quantum;
		if (target.attoseconds >= ATTOSECONDS_PER_SECOND)
		{
			target.attoseconds -= ATTOSECONDS_PER_SECOND;
			target.seconds++;
		}
		if (attotime_compare(exec->next_fire_time, target) < 0)
			target = exec->next_fire_time;

		if (global != nullptr)
		{
			// Suspension requests and clock changes take effect here; a
			// yield lasts one step, so it leaves the next one pending.
			if (global->cpus_changed)
			{
				// The remembered CPU and due time were worked out under the old suspensions and
				// clocks, so the next step must visit every CPU.
				alone = nullptr;
				uint32_t changed = 0, pending = 0;
				for (cpu_class_data *classdata = global->execute_list; classdata != nullptr; classdata = classdata->next_execute)
				{
					changed |= classdata->suspend ^ classdata->nextsuspend;
					pending |= classdata->nextsuspend & SUSPEND_FOR_TIMESLICE;
					classdata->suspend = classdata->nextsuspend;
					// A yield made in one step sets the bit in nextsuspend; the next step copies
					// it and removes it here, and the step after that copies the cleared value and
					// lets the CPU run again.
					classdata->nextsuspend &= ~SUSPEND_FOR_TIMESLICE;
					classdata->eatcycles = classdata->nexteatcycles;
				}
				global->cpus_changed = pending != 0;
				// Done after the loop because the rebuild rewrites the links the loop follows.
				if (changed != 0)
					rebuild_execute_list(machine);
			}

			// The comparison is strict: at a target equal to others_due another CPU has exactly
			// one cycle to run, and step_cpu would not skip it.
			if (alone != nullptr && attotime_compare(target, others_due) < 0)
			{
				target = step_cpu(machine, global, exec, alone, target, false);
				// a clock it changed counts for the CPUs after it in this step
				if (global->cpus_changed)
					for (cpu_class_data *classdata = alone->next_execute; classdata != nullptr; classdata = classdata->next_execute)
						target = step_cpu(machine, global, exec, classdata, target, false);
			}
			else
			{
				attotime first = attotime_never;
				alone = nullptr;
				others_due = attotime_never;
				for (cpu_class_data *classdata = global->execute_list; classdata != nullptr; classdata = classdata->next_execute)
				{
					target = step_cpu(machine, global, exec, classdata, target, debugging);
					const attotime due = next_run_time(classdata);
					if (attotime_compare(due, first) < 0)
					{
						// Keeps the two earliest due times. For 8, 5 and 6, the 5 moves 8 into
						// others_due and then 6 replaces it, so the second CPU may run alone in
						// steps that end before 6.
						others_due = first;
						first = due;
						alone = classdata;
					}
					else if (attotime_compare(due, others_due) < 0)
						others_due = due;
				}
				// Steps of a lone CPU call no debugger hooks, so with the debugger enabled each
				// step goes through the full list.
				if (debugging)
					alone = nullptr;
			}
			// Timer callbacks run outside any CPU, and must not have their aborts or time queries
			// applied to the one that ran last.
			global->executing_cpu = nullptr;
		}
		// Later timers and steps count from the target as shortened by the CPUs, not from the one
		// first aimed at.
		exec->basetime = target;

		// With no timer armed, a timeslice is one step.
		if (attotime_is_never(exec->next_fire_time))
			break;
	}
	timer_run_due_timers(machine);
}

void scheduler_abort_timeslice(running_machine *machine)
{
	_cpuexec_private *global = machine->cpuexec_data;
	if (global != nullptr && global->executing_cpu != nullptr)
		cpu_abort_timeslice(global->executing_cpu);
}

void scheduler_boost_interleave(running_machine *machine, attotime timeslice, attotime boost_duration)
{
	// A quantum slot takes only the attoseconds, so a timeslice of a second or more is ignored.
	if (timeslice.seconds <= 0)
		timer_add_quantum_slot(machine, timeslice.attoseconds, boost_duration);
}

// Ends the running CPU's step early by emptying its cycle counter. It does nothing for a CPU that
// isn't executing or whose core exposes no counter.
void cpu_abort_timeslice(running_device *device)
{
	if (!is_executing(device))
		return;
	cpu_class_data *classdata = cpu_get_class_data(device);
	if (classdata->cycle_counter == nullptr)
		return;
	const int32_t delta = *classdata->cycle_counter;
	classdata->cycles_taken_back += delta;
	// Reducing the request and the counter by the same amount keeps their difference, the cycles
	// run so far: 100 asked with 40 left becomes 60 with 0 left, and cpu_local_time still sees 60.
	classdata->cycles_requested -= delta;
	*classdata->cycle_counter -= delta;
}

int cpu_is_executing(running_device *device)
{
	return is_executing(device);
}

/* ----- suspension ----- */

void cpuexec_cpus_changed(running_machine *machine)
{
	if (machine->cpuexec_data != nullptr)
		machine->cpuexec_data->cpus_changed = true;
}

// Reasons are bits that add up, and the CPU runs only when none is left. The request goes to
// nextsuspend and is copied to suspend at the next step; if the CPU is the one executing, its step
// is cut short so that this happens soon.
void cpu_add_suspend_reasons(running_device *device, int reasons, int eatcycles)
{
	cpu_class_data *classdata = cpu_get_class_data(device);
	classdata->nextsuspend |= uint8_t(reasons);
	classdata->nexteatcycles = uint8_t(eatcycles);
	cpuexec_cpus_changed(device->machine);
	cpu_abort_timeslice(device);
}

void cpu_clear_suspend_reasons(running_device *device, int reasons)
{
	cpu_class_data *classdata = cpu_get_class_data(device);
	// Only the given bits go: a CPU halted and also waiting for a trigger stays suspended until
	// both are cleared.
	classdata->nextsuspend &= uint8_t(~reasons);
	cpuexec_cpus_changed(device->machine);
	cpu_abort_timeslice(device);
}

int cpu_has_suspend_reasons(running_device *device, int reasons)
{
	// Looks at the requested state, so a suspension counts from the moment it is asked for, before
	// a step puts it into force.
	return (cpu_get_class_data(device)->nextsuspend & reasons) != 0;
}

void cpu_yield_timeslice(running_device *device)
{
	cpu_add_suspend_reasons(device, SUSPEND_FOR_TIMESLICE, 0);
}

// The same one-step suspension as cpu_yield_timeslice, with the eat flag set.
void cpu_spin_timeslice(running_device *device)
{
	cpu_add_suspend_reasons(device, SUSPEND_FOR_TIMESLICE, 1);
}

void cpu_wait_for_trigger(running_device *device, int32_t trigger)
{
	cpu_add_suspend_reasons(device, SUSPEND_BY_TRIGGER, 1);
	// A CPU waits for one trigger at a time; a second wait replaces the number of the first.
	cpu_get_class_data(device)->trigger = trigger;
}

void cpu_wait_for_interrupt(running_device *device)
{
	// This is the trigger empty_event_queue signals when it asserts or pulses one of the CPU's
	// interrupt lines.
	cpu_wait_for_trigger(device, cpu_get_class_data(device)->interrupt_trigger);
}

void cpu_wait_for_time(running_device *device, attotime duration)
{
	// Each timed wait takes the next of 256 numbers, so waits that overlap don't wake each other's
	// CPUs. After offset 255 the count returns to 0.
	const int32_t trigger = TRIGGER_SUSPENDTIME + timetrig;
	cpu_wait_for_trigger(device, trigger);
	timer_call_once(device->machine, duration, nullptr, trigger, triggertime_callback, CPUEXEC_SOURCE, __LINE__,
	                "triggertime_callback");
	timetrig = (timetrig + 1) % 256;
}

/* ----- triggers ----- */

void scheduler_signal_trigger(running_machine *machine, int32_t trigger)
{
	for (running_device *cpu = first_cpu(machine); cpu != nullptr; cpu = next_cpu(cpu))
	{
		cpu_class_data *classdata = cpu_get_class_data(cpu);
		// Takes effect only on the CPU that is executing. Its step ends even if another CPU is the
		// one waiting, so the wake-up is taken over at the next step rather than at the end of a
		// long one.
		cpu_abort_timeslice(cpu);
		// Signals are not remembered: one sent before a CPU starts to wait is lost to it.
		if ((classdata->nextsuspend & SUSPEND_BY_TRIGGER) && classdata->trigger == trigger)
		{
			cpu_clear_suspend_reasons(cpu, SUSPEND_BY_TRIGGER);
			classdata->trigger = 0;
		}
	}
}

void scheduler_trigger_later(running_machine *machine, int32_t trigger, attotime duration)
{
	timer_call_once(machine, duration, nullptr, trigger, triggertime_callback, CPUEXEC_SOURCE, __LINE__,
	                "triggertime_callback");
}

void cpu_signal_interrupt_trigger(running_device *device)
{
	scheduler_signal_trigger(device->machine, cpu_get_class_data(device)->interrupt_trigger);
}

/* ----- cycles and time ----- */

attotime cpu_local_time(running_device *device)
{
	cpu_class_data *classdata = cpu_get_class_data(device);
	attotime result = classdata->localtime;
	// The stored local time moves only when a step ends, so the cycles run so far are added: 100
	// requested with 30 left adds 70.
	if (is_executing(device) && classdata->cycle_counter != nullptr)
	{
		const int32_t cycles = classdata->cycles_requested - *classdata->cycle_counter;
		result = attotime_add(result, cpu_cycles_to_attotime(device, uint64_t(int64_t(cycles))));
	}
	return result;
}

attotime scheduler_current_cpu_time(running_machine *machine, attotime defaulttime)
{
	_cpuexec_private *global = machine->cpuexec_data;
	// Outside a CPU's execution, as in a timer callback, the caller's default is the answer.
	if (global == nullptr || global->executing_cpu == nullptr)
		return defaulttime;
	return cpu_local_time(global->executing_cpu);
}

uint64_t cpu_cycles_total(running_device *device)
{
	cpu_class_data *classdata = cpu_get_class_data(device);
	uint64_t result = classdata->totalcycles;
	// As with the local time, the total lacks the current step until that ends.
	if (is_executing(device) && classdata->cycle_counter != nullptr)
		result += int64_t(classdata->cycles_requested - *classdata->cycle_counter);
	return result;
}

// Charges extra cycles to the running CPU. The counter stops at 0, so consuming 25 with 10 left
// uses up 10 and drops the rest. The request is unchanged, so these cycles count as run, unlike
// those an abort cancels.
void cpu_consume_cycles(running_device *device, int32_t cycles)
{
	if (!is_executing(device))
		return;
	int32_t *counter = cpu_get_class_data(device)->cycle_counter;
	if (counter == nullptr)
		return;
	*counter = (*counter < cycles) ? 0 : *counter - cycles;
}

// Moves the counter either way without a floor. Since the request stays, the cycles counted as run
// move the opposite way: with 100 requested, raising 30 left to 35 lowers them from 70 to 65.
void cpu_adjust_remaining_cycles(running_device *device, int32_t delta)
{
	if (device == nullptr || !is_executing(device))
		return;
	int32_t *counter = cpu_get_class_data(device)->cycle_counter;
	if (counter != nullptr)
		*counter += delta;
}

int32_t cpu_remaining_frame_interrupts(running_device *device)
{
	return cpu_get_class_data(device)->iloops;
}

/* ----- clocks ----- */

void cpu_change_clock(running_device *device, int32_t clock)
{
	// Clock and scale are stored apart, so changing one keeps the other; the effective rate is
	// always their product.
	cpu_get_class_data(device)->clock = clock;
	cpuexec_update_clock_information(device);
}

void cpu_change_clock_scale(running_device *device, double clockscale)
{
	cpu_get_class_data(device)->clockscale = clockscale;
	cpuexec_update_clock_information(device);
}

double cpu_clock_scale(running_device *device)
{
	return cpu_get_class_data(device)->clockscale;
}

void cpuexec_update_clock_information(running_device *device)
{
	cpu_class_data *classdata = cpu_get_class_data(device);
	// A clock of 4,000,000 at scale 0.5 gives a rate of 2,000,000 and a cycle of 500,000,000,000
	// attoseconds.
	const double rate = double(classdata->clock) * classdata->clockscale;
	if (rate >= 1.0)
	{
		classdata->cycles_per_second = uint32_t(rate);
		classdata->attoseconds_per_cycle = attoseconds_t(double(ATTOSECONDS_PER_SECOND) / rate);
	}
	else
	{
		// No clock: a cycle is longer than any step, so the CPU never runs.
		classdata->cycles_per_second = 0;
		classdata->attoseconds_per_cycle = ATTOSECONDS_PER_SECOND;
	}

	// Halves the cycle time until it fits in 31 bits, so that step_cpu can often divide in 32. At
	// 4 MHz, 250,000,000,000 is shifted 7 times to 1,953,125,000; a delta of four cycles shifted
	// alike is 7,812,500,000 and divides to 4.
	uint64_t divisor = uint64_t(classdata->attoseconds_per_cycle);
	uint8_t shift = 0;
	while (divisor >= (uint64_t(1) << 31))
	{
		divisor >>= 1;
		shift++;
	}
	classdata->cycle_shift = shift;
	classdata->cycle_divisor = uint32_t(divisor);
	cpuexec_cpus_changed(device->machine);

	// The minimum quantum depends on the cycle times of all CPUs, so a change to one means
	// comparing them again.
	compute_perfect_interleave(device->machine);
}

// A clock and scale whose product no cycle count can hold are refused.
static void cpuexec_check(running_machine *machine, void *param)
{
	running_device *device = static_cast<running_device *>(param);
	const cpu_class_data *classdata = cpu_get_class_data(device);
	// The rate is converted to uint32_t, and converting a double beyond that range has no defined
	// result.
	if (double(classdata->clock) * classdata->clockscale > double(UINT32_MAX))
		state_refuse(machine, (std::string("the ") + dynstr_text(&device->tag) + " CPU's clock").c_str());
}

// The cycle rate follows the loaded clock and scale (a machine that switches
// its CPU's speed saves the one it ran at). A loaded local time more than a
// cycle behind the scheduler's time (a CPU stays within one of it) catches
// up now: run from there, the CPU would show every device a clock gone
// backwards.
static void cpuexec_postload(running_machine *machine, void *param)
{
	running_device *device = static_cast<running_device *>(param);
	cpu_class_data *classdata = cpu_get_class_data(device);
	// The cycle time, shift and divisor are not saved, so they have to be derived again before the
	// cycle is used below.
	cpuexec_update_clock_information(device);
	const attotime now = timer_current_time(machine);
	// Without a clock a cycle is a full second, which the attoseconds part can't hold; it must
	// stay below one second.
	const attotime cycle = attotime_make(0, std::min(classdata->attoseconds_per_cycle, ATTOSECONDS_PER_SECOND - 1));
	if (attotime_compare(attotime_add(classdata->localtime, cycle), now) < 0)
		classdata->localtime = now;
}

void cpuexec_register_save(running_device *device)
{
	cpu_class_data *classdata = cpu_get_class_data(device);
	running_machine *machine = device->machine;
	const char *name = running_device_name(device);
	const char *tag = dynstr_text(&device->tag);
	const char *file = CPUEXEC_SOURCE;

	timer_state_register(machine, name, tag, 0, "classdata->suspend", &classdata->suspend, 1, file, __LINE__);
	timer_state_register(machine, name, tag, 0, "classdata->nextsuspend", &classdata->nextsuspend, 1, file, __LINE__);
	timer_state_register(machine, name, tag, 0, "classdata->eatcycles", &classdata->eatcycles, 1, file, __LINE__);
	timer_state_register(machine, name, tag, 0, "classdata->nexteatcycles", &classdata->nexteatcycles, 1, file, __LINE__);
	timer_state_register(machine, name, tag, 0, "classdata->trigger", &classdata->trigger, 4, file, __LINE__);
	timer_state_register(machine, name, tag, 0, "classdata->iloops", &classdata->iloops, 4, file, __LINE__);
	timer_state_register(machine, name, tag, 0, "classdata->totalcycles", &classdata->totalcycles, 8, file, __LINE__);
	timer_state_register(machine, name, tag, 0, "classdata->localtime.seconds", &classdata->localtime.seconds, 4, file, __LINE__);
	timer_state_register(machine, name, tag, 0, "classdata->localtime.attoseconds", &classdata->localtime.attoseconds, 8, file, __LINE__);
	timer_state_register(machine, name, tag, 0, "classdata->clock", &classdata->clock, 4, file, __LINE__);
	timer_state_register(machine, name, tag, 0, "classdata->clockscale", &classdata->clockscale, 8, file, __LINE__);
	// The line number tells apart items that otherwise share their name and tag.
	for (uint32_t line = 0; line < MAX_INPUT_LINES; line++)
	{
		cpu_input_line *inputline = &classdata->input[line];
		timer_state_register(machine, name, tag, line, "inputline->vector", &inputline->vector, 4, file, __LINE__);
		timer_state_register(machine, name, tag, line, "inputline->curvector", &inputline->curvector, 4, file, __LINE__);
		timer_state_register(machine, name, tag, line, "inputline->curstate", &inputline->curstate, 1, file, __LINE__);
	}

	const std::string what = std::string("the ") + tag + " CPU's ";
	// The upper bound keeps a loaded time short of the value that stands for never.
	state_require_range(machine, classdata->localtime.seconds, 0, ATTOTIME_MAX_SECONDS - 1, (what + "local time").c_str());
	state_require_range(machine, classdata->localtime.attoseconds, 0, ATTOSECONDS_PER_SECOND - 1,
	                    (what + "local time").c_str());
	// drivers switch the clock at run time; none runs a CPU at 0 Hz, and
	// the on-chip timers divide by it
	state_require_range(machine, classdata->clock, 1, INT32_MAX, (what + "clock").c_str());
	state_require_range(machine, classdata->clockscale, 0, 1 << 16, (what + "clock scale").c_str());
	// the frame's interrupts left: the count, down to -1 on a disabled CPU
	// and one step below it when its timer fires once more
	const int32_t interrupts = static_cast<const cpu_config *>(device->baseconfig->inline_config)->frame_interrupt_count;
	state_require_range(machine, classdata->iloops, -2, interrupts > 0 ? interrupts : 0,
	                    (what + "frame interrupts").c_str());
	state_register_check_callback(machine, cpuexec_check, device);
	state_register_postload_callback(machine, cpuexec_postload, device);
}

/* ----- input lines ----- */

void cpu_queue_input_line_vector(running_device *device, int line, int state, int32_t vector)
{
	// A pulse is set and cleared before the CPU runs again, so an input sensed by level would miss
	// it.
	if (state == PULSE_LINE && line != NMI_LINE && line != RESET_LINE)
		fatal_error("CPU %s: PULSE_LINE can only be used for NMI and RESET lines\n", dynstr_text(&device->tag));
	if (line < 0 || line >= MAX_INPUT_LINES)
		return;

	cpu_class_data *classdata = cpu_get_class_data(device);
	cpu_input_line *inputline = &classdata->input[line];
	int32_t event_index = inputline->queue_count++;

	if (event_index >= MAX_INPUT_EVENTS)
	{
		// The queue is full: the reserved place is given back and the waiting events are applied
		// at once, which empties the queue. The new event then takes index 0 and arms another
		// timer; whichever timer fires first drains the queue.
		inputline->queue_count--;
		empty_event_queue(device->machine, device, line);
		event_index = inputline->queue_count++;
		logerror("Exceeded pending input line event queue on CPU '%s'!\n", dynstr_text(&device->tag));
	}

	// Packs the vector above the state byte: vector 0x12 with state 1 is stored as 0x1201. The top
	// 8 bits of the vector are lost, but small negative vectors survive, as reading shifts the
	// sign back down.
	inputline->event_queue[event_index] = int32_t(uint32_t(vector) << 8) | (state & 0xff);

	// One zero-delay timer applies the burst; as the earliest timer it ends the slice.
	if (event_index == 0)
		timer_call_once(device->machine, attotime_zero, device, line, empty_event_queue, CPUEXEC_SOURCE, __LINE__,
		                "empty_event_queue");
}

void cpu_queue_input_line(running_device *device, int line, int state)
{
	// The range is tested here because the array is read before cpu_queue_input_line_vector makes
	// its own check.
	const int32_t vector = (line >= 0 && line < MAX_INPUT_LINES) ? cpu_get_class_data(device)->input[line].vector : 0xff;
	cpu_queue_input_line_vector(device, line, state, vector);
}

void cpu_configure_line_vector(running_device *device, int line, int32_t vector)
{
	// Affects events queued from now on; those already queued carry the vector they were given.
	if (line >= 0 && line < MAX_INPUT_LINES)
		cpu_get_class_data(device)->input[line].vector = vector;
}

void cpu_set_irq_ack_callback(running_device *device, cpu_irq_callback callback)
{
	cpu_get_class_data(device)->irq_ack_callback = callback;
}

int32_t cpu_standard_irq_ack(running_device *device, int32_t line)
{
	if (line < 0 || line >= MAX_INPUT_LINES)
		return 0;
	cpu_class_data *classdata = cpu_get_class_data(device);
	cpu_input_line *inputline = &classdata->input[line];
	// The vector of the last event applied to the line is the answer unless a callback supplies
	// another.
	int32_t vector = inputline->curvector;

	if (inputline->curstate == HOLD_LINE)
	{
		// Written straight to the core rather than queued, so the line is already low when the CPU
		// goes on and the same request isn't taken twice.
		cpu_write_register(device, CPUINFO_INPUT_STATE + line, CLEAR_LINE);
		inputline->curstate = CLEAR_LINE;
	}
	// The callback's answer replaces the line's own vector, and it is called after a held line has
	// been dropped.
	if (classdata->irq_ack_callback != nullptr)
		vector = (*classdata->irq_ack_callback)(device, line);
	if (device->machine->debug_flags & DEBUG_FLAG_ENABLED)
		debug_cpu_interrupt_hook(device, line);
	return vector;
}
