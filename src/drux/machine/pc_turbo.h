// pc_turbo.h - the PC turbo switch: a bit field of an input port, checked
// ten times a second, sets a CPU's clock scale to one of two factors.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"

// From 0.1 s after the call, every 0.1 s: when (port AND mask) has changed
// since the last check, the CPU's clock scale becomes on_speed if it is
// non-zero, else off_speed. Returns 0.
int pc_turbo_setup(running_machine *machine, running_device *cpu, const char *port, int mask, double off_speed,
                   double on_speed);
