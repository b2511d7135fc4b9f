// thomson_helpers.h - the small lookups the Thomson machine files share: a
// device by tag, the CPU's program space and PC, a global saved under
// "globals".
#pragma once

#include "emu/cpu/m6809/m6809.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/state.h"

namespace thom {

inline running_device *device_of(running_machine *machine, const char *tag) { return machine_find_device(machine, tag); }

inline address_space *program_space(running_machine *machine)
{
	return device_get_space(machine->firstcpu, ADDRESS_SPACE_PROGRAM);
}

inline offs_t cpu_pc(running_machine *machine)
{
	return offs_t(device_get_info_int(machine->firstcpu, CPUINFO_REGISTER + REG_GENPCBASE));
}

inline void save_global(running_machine *machine, const char *name, void *data, uint32_t size, uint32_t count = 1)
{
	state_register_entry(machine, "globals", nullptr, 0, name, data, size, count, __FILE__, __LINE__);
}

} // namespace thom
