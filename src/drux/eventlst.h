// eventlst.h - a list of time-stamped events recorded during one frame, so
// that a driver can replay them when it draws the frame (border colour or
// video-mode changes with the CPU cycle at which they happened).
//
// One list per process; its buffer belongs to the machine that made it and
// goes away at that machine's exit. A full list drops further events.
#pragma once

#include <cstdint>

class running_machine;

struct EVENT_LIST_ITEM
{
	int32_t Event_ID;     // event type, defined by the driver
	int32_t Event_Data;   // event value
	int32_t Event_Time;   // CPU cycles since the start of the frame
};

// A buffer of size bytes, room for the whole entries that fit in it (the
// drivers ask for 30,000 bytes: 2,500 entries); the list is empty.
void event_list_init(running_machine *machine, int size);
// Empties the list; the buffer stays.
void event_list_reset();
// The cycle count at which the current frame started.
void event_list_set_base_cycles(int32_t base_cycles);
// Appends an event at current_cycles - base cycles; a time before the frame
// start (or at it, with events already recorded) is taken as one frame of
// cycles later. Dropped when the list is full.
void event_list_record(running_machine *machine, int32_t type, int32_t value, int32_t current_cycles);
// Appends an event with its time as given; dropped when the list is full.
void event_list_add(int32_t type, int32_t value, int32_t time);
int event_list_get_count();
int event_list_get_capacity();
EVENT_LIST_ITEM *event_list_get_list();
