// chipsave.h - what the peripheral chips share: their state block, their
// save-state items by field, and time in whole clock cycles.
#pragma once

#include "emu/attotime.h"
#include "emu/devintrf.h"
#include "emu/state.h"

#include <cstdint>
#include <type_traits>

// The state block of a started device.
template <typename T>
inline T *chip_token(running_device *device)
{
	return static_cast<T *>(device->token);
}

// The device's static configuration, or null.
template <typename T>
inline const T *chip_config(running_device *device)
{
	return static_cast<const T *>(device->baseconfig->static_config);
}

// One field (a fixed-width integer or an array of them) under
// "module/tag/index/name".
template <typename T>
inline void chip_save(running_device *device, const char *module, uint32_t index, const char *name, T &field)
{
	typedef std::remove_all_extents_t<T> element;
	static_assert(std::is_integral_v<element>, "save fixed-width integers");
	state_register_entry(device->machine, module, dynstr_text(&device->tag), index, name, &field, sizeof(element),
	                     sizeof(T) / sizeof(element), __FILE__, __LINE__);
}

#define CHIP_SAVE(device, module, index, field) chip_save(device, module, index, #field, field)

// A time saved as two fields (registered already) that a load takes only as
// a valid time: 0 to never's seconds, attoseconds below one second.
inline void chip_require_time(running_machine *machine, int32_t &seconds, int64_t &attoseconds, const char *what)
{
	state_require_range(machine, seconds, 0, ATTOTIME_MAX_SECONDS, what);
	state_require_range(machine, attoseconds, 0, ATTOSECONDS_PER_SECOND - 1, what);
}

// Attoseconds per cycle of a clock in Hz (at least 1).
inline attoseconds_t chip_cycle_attos(double hz)
{
	const double attos = double(ATTOSECONDS_PER_SECOND) / hz;
	return attos < 1.0 ? 1 : attoseconds_t(attos);
}

// Whole cycles of the given length from since to now (0 when now is before
// since).
inline uint64_t chip_cycles_between(attotime since, attotime now, attoseconds_t cycle)
{
	if (attotime_compare(now, since) <= 0)
		return 0;
	const attotime d = attotime_subtract(now, since);
	return uint64_t((__int128(d.seconds) * ATTOSECONDS_PER_SECOND + d.attoseconds) / cycle);
}

// since advanced by count cycles.
inline attotime chip_cycles_after(attotime since, uint64_t count, attoseconds_t cycle)
{
	const __int128 attos = __int128(count) * cycle + since.attoseconds;
	return attotime_make(seconds_t(since.seconds + seconds_t(attos / ATTOSECONDS_PER_SECOND)),
	                     attoseconds_t(attos % ATTOSECONDS_PER_SECOND));
}
