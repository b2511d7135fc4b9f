// ibmpc.cpp - the PC clock card.
#include "drux/machine/ibmpc.h"

#include "drux/video/pc_video.h"
#include "emu/machine.h"
#include "emu/timer.h"
#include "lib/util/dynstr.h"

namespace {

// Keeps a software clock in one file-wide register array: a one-second timer steps the seconds and
// lets each carry move the next unit, while the bus handlers read and write the same array by
// register number. pc_rtc_init clears the registers before it starts the timer.
enum
{
	REG_SECOND = 2,
	REG_MINUTE,
	REG_HOUR,
	REG_WEEKDAY,
	REG_DAY,
	REG_MONTH,
	REG_YEAR = 9,
	REG_COUNT = 24
};

int regs[REG_COUNT];

// A register plus one; past its last value it restarts at first, and the
// step carries.
bool carries(int &reg, int last, int first)
{
	// A value already past its last one also restarts and carries: 75 written to the seconds
	// becomes 0 at the next tick.
	if (++reg <= last)
		return false;
	reg = first;
	return true;
}

TIMER_CALLBACK(pc_rtc_timer)
{
	// The short circuit steps a unit only if the one before it carried, so most ticks stop at the
	// seconds.
	if (!carries(regs[REG_SECOND], 59, 0) || !carries(regs[REG_MINUTE], 59, 0) || !carries(regs[REG_HOUR], 23, 0))
		return;
	// Weekdays run from 1 to 7: 7 goes to 1.
	regs[REG_WEEKDAY] = regs[REG_WEEKDAY] % 7 + 1;
	const int last_day = calendar_days_in_month(regs[REG_MONTH], 2000 + regs[REG_YEAR]);
	if (carries(regs[REG_DAY], last_day, 1) && carries(regs[REG_MONTH], 12, 1))
		regs[REG_YEAR] = (regs[REG_YEAR] + 1) % 100;
}

} // namespace

void pc_rtc_clear()
{
	for (int &r : regs)
		r = 0;
}

void pc_rtc_init(running_machine *machine)
{
	pc_rtc_clear();
	emu_timer *timer = timer_alloc(machine, pc_rtc_timer, nullptr, __FILE__, __LINE__, "pc_rtc_timer");
	timer_arm(timer, attotime_zero, 0, attotime_make(1, 0));
}

uint8_t pc_rtc_r(address_space *, offs_t offset)
{
	const uint8_t data = offset < REG_COUNT ? uint8_t(regs[offset]) : 0;
	logerror("rtc read %.2x %.2x\n", unsigned(offset), data);
	return data;
}

void pc_rtc_w(address_space *, offs_t offset, uint8_t data)
{
	logerror("rtc write %.2x %.2x\n", unsigned(offset), data);
	if (offset < REG_COUNT)
		regs[offset] = data;
}

uint16_t pc16le_rtc_r(address_space *space, offs_t offset, uint16_t mem_mask)
{
	return pc_lanes_r<uint16_t, pc_rtc_r>(space, offset, mem_mask);
}

void pc16le_rtc_w(address_space *space, offs_t offset, uint16_t data, uint16_t mem_mask)
{
	pc_lanes_w<uint16_t, pc_rtc_w>(space, offset, data, mem_mask);
}
