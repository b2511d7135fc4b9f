// eventlst.cpp - the per-frame event list.
#include "eventlst.h"

#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/video.h"
#include "emu/respool.h"

namespace {

struct event_list_state
{
	EVENT_LIST_ITEM *list;
	int              capacity;
	int              count;
	int32_t          base_cycles;
	int32_t          wrap;        // CPU cycles per frame, once known
};

event_list_state events;

void event_list_exit(running_machine *)
{
	events = event_list_state();
}

void append(int32_t type, int32_t value, int32_t time)
{
	if (events.list == nullptr || events.count >= events.capacity)
		return;
	EVENT_LIST_ITEM *item = &events.list[events.count++];
	item->Event_ID = type;
	item->Event_Data = value;
	item->Event_Time = time;
}

// The first CPU's cycles in one frame of the primary screen.
int32_t cycles_per_frame(running_machine *machine)
{
	// the running rate, or the configured clock of a CPU not started yet
	running_device *cpu = machine->firstcpu;
	uint32_t clock = 0;
	if (cpu != nullptr)
		clock = cpu->started ? cpu_clock_rate(cpu) : cpu->clock;
	const attotime period = video_screen_get_frame_period(machine->primary_screen);
	const double seconds = double(period.seconds) + double(period.attoseconds) / double(ATTOSECONDS_PER_SECOND);
	return int32_t(double(clock) * seconds);
}

} // anonymous namespace

static_assert(sizeof(EVENT_LIST_ITEM) == 12, "an entry is three 32-bit words");

void event_list_init(running_machine *machine, int size)
{
	events = event_list_state();
	const int capacity = size / int(sizeof(EVENT_LIST_ITEM));
	if (capacity <= 0)
		return;
	events.list = resource_pool_alloc_array_clear<EVENT_LIST_ITEM>(machine, uint32_t(capacity), __FILE__, __LINE__);
	events.capacity = capacity;
	// the buffer goes with the machine
	if (machine_get_phase(machine) == MACHINE_PHASE_INIT)
		add_exit_callback(machine, event_list_exit);
}

void event_list_reset()
{
	events.count = 0;
}

void event_list_set_base_cycles(int32_t base_cycles)
{
	events.base_cycles = base_cycles;
}

void event_list_record(running_machine *machine, int32_t type, int32_t value, int32_t current_cycles)
{
	if (events.wrap == 0)
		events.wrap = cycles_per_frame(machine);
	if (events.list == nullptr || events.count >= events.capacity)
		return;
	int32_t time = current_cycles - events.base_cycles;
	if (time < 0 || (time == 0 && events.count > 0))
		time += events.wrap;
	append(type, value, time);
}

void event_list_add(int32_t type, int32_t value, int32_t time)
{
	append(type, value, time);
}

int event_list_get_count()
{
	return events.count;
}

int event_list_get_capacity()
{
	return events.capacity;
}

EVENT_LIST_ITEM *event_list_get_list()
{
	return events.list;
}
