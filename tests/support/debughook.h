// debughook.h - the debugger's instruction hook turned on for a test CPU.
#pragma once

#include "emu/memory.h"

#include <cstdint>
#include <vector>

class running_device;

// The debugger of the CPU's machine set up as in the run loop's init phase,
// running, with callback(device, pc) on every instruction of the CPU.
void debug_every_instruction(running_device *cpu, int (*callback)(running_device *device, offs_t pc));

// A callback that appends each pc it is given to debug_hooked_pcs.
int debug_record_pc(running_device *device, offs_t pc);
extern std::vector<uint32_t> debug_hooked_pcs;
