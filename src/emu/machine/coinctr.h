// coinctr.h - coin counters and dispensed tickets.
//
// Counters 0-7 count rising edges of the values written to them; numbers
// above 7 are ignored. The counts live in the machine's generic block
// (machine/generic.h) and are kept in its configuration.
#pragma once

#include <cstdint>

class running_machine;

// Counts one coin when the value is non-zero and the last one written was 0.
void coin_counter_write(running_machine *machine, int num, int on);
// 0 for a number above 7.
int coin_counter_value(running_machine *machine, int num);

void tickets_dispensed_add(running_machine *machine, int count);
int tickets_dispensed_count(running_machine *machine);
