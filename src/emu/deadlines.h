// deadlines.h - events that each come a fixed delay after their own start,
// on one timer: the timer holds the first deadline, the queue the gaps to
// the ones after it. A saved state holds the timer only: a load forgets the
// deadlines behind it.
#pragma once

#include "emu/state.h"
#include "emu/timer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

template <size_t N>
struct deadline_queue
{
	attotime gap[N];   // each deadline after the one before
	uint8_t  count;

	// Adds an event due delay from now; false when N are already waiting
	// behind the timer's (the caller merges it with the last).
	bool push(emu_timer *timer, attotime delay)
	{
		if (!timer_is_enabled(timer))
		{
			count = 0;
			timer_arm_once(timer, delay, 0);
			return true;
		}
		if (count >= N)
			return false;
		attotime last = timer_get_expire_time(timer);
		for (uint8_t i = 0; i < count; i++)
			last = attotime_add(last, gap[i]);
		gap[count++] = attotime_subtract(attotime_add(timer_current_time(timer->machine), delay), last);
		return true;
	}

	// Empty at start and after every state load.
	void start(running_machine *machine)
	{
		count = 0;
		state_register_postload_callback(machine, forget, this);
	}
	static void forget(running_machine *, void *queue) { static_cast<deadline_queue *>(queue)->count = 0; }

	// From the timer's callback: arms it for the next deadline, if any.
	void next(emu_timer *timer)
	{
		if (count == 0)
			return;
		const attotime first = gap[0];
		count--;
		std::memmove(gap, gap + 1, count * sizeof(gap[0]));
		timer_arm_once(timer, first, 0);
	}
};
