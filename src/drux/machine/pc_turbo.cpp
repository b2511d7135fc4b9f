// pc_turbo.cpp - the PC turbo switch.
#include "drux/machine/pc_turbo.h"

#include "emu/cpuexec.h"
#include "emu/inptport.h"
#include "emu/respool.h"
#include "emu/timer.h"

namespace {

// One switch's settings, handed to its timer as the callback pointer; each call of pc_turbo_setup
// makes its own.
struct pc_turbo_info
{
	running_device *cpu;
	// The pointer is kept, not the text, so the string must outlive the timer.
	const char *    port;
	uint32_t        mask;
	uint32_t        cur_val;   // 0xFFFFFFFF until the first check applies
	double          off_speed;
	double          on_speed;
};

void pc_turbo_callback(running_machine *machine, void *ptr, int32_t)
{
	pc_turbo_info *ti = static_cast<pc_turbo_info *>(ptr);
	const uint32_t val = input_port_read_by_tag(machine, ti->port) & ti->mask;
	// The clock scale is touched only on a change, not at every check.
	if (val == ti->cur_val)
		return;
	ti->cur_val = val;
	// Any set bit within the mask selects on_speed.
	cpu_change_clock_scale(ti->cpu, val ? ti->on_speed : ti->off_speed);
}

} // anonymous namespace

int pc_turbo_setup(running_machine *machine, running_device *cpu, const char *port, int mask, double off_speed,
                   double on_speed)
{
	pc_turbo_info *ti = resource_pool_alloc_clear<pc_turbo_info>(machine, __FILE__, __LINE__);
	ti->cpu = cpu;
	ti->port = port;
	ti->mask = uint32_t(mask);
	// Differs from any masked port value unless all 32 bits are set, so the first check applies a
	// speed even with the switch off.
	ti->cur_val = 0xffffffffu;
	ti->off_speed = off_speed;
	ti->on_speed = on_speed;
	timer_alloc_armed(machine, attotime_make(0, ATTOSECONDS_PER_SECOND / 10), ti, 0, pc_turbo_callback, __FILE__,
	                  __LINE__, "pc_turbo_callback");
	return 0;
}
