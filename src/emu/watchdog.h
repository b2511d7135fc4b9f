// watchdog.h - the emulated hardware watchdog shared by every system.
//
// A machine configuration asks for it as a count of the primary screen's
// VBLANK starts or as a time (the count wins when both are given). Unless
// the emulated software kicks it in time, it logs "Reset caused by the
// watchdog!!!" and soft-resets the machine. A system without a configured
// watchdog starts idle; its first kick arms a 3-second one. The state is
// process-wide, for the one running machine, and saved with it.
#pragma once

class running_machine;
class running_device;

// Start-up, after the CPU scheduler: the timer, the reset callback and the
// save-state items. Nothing is armed until the first reset.
void watchdog_machine_init(running_machine *machine);
// Reset callback: starts the configured countdown or disarms.
void watchdog_machine_reset(running_machine *machine);

// Restarts the countdown of an enabled watchdog.
void watchdog_kick(running_machine *machine);
// 0 disarms, non-zero enables and restarts; the stored value changes nothing.
void watchdog_set_enable(running_machine *machine, int enable);
