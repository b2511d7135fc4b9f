// ti99_8.h - the TI-99/8's address decoding: the fixed map of the console
// ports over a 16-page mapper into a 24-bit physical space, the mapper
// files in static RAM, and the internal DSR card at CRU base 0x2700.
//
// Region "maincpu": ROM 0 at 0000 (logical 0000-1FFF in fixed-map mode),
// ROM at 2000 (physical FFA000), the internal DSR at 4000, ROM at 6000
// (physical FFC000), static RAM at C000 (2 KiB), dynamic RAM at C800
// (physical 000000-00FFFF).
#pragma once

#include "emu/memory.h"

#include <cstdint>

struct running_device;

uint8_t ti99_8_r(address_space *space, offs_t offset);
void ti99_8_w(address_space *space, offs_t offset, uint8_t data);

// TMS9901 P4, the CRUS line: 1 turns the fixed map on.
void ti99_8_crus_w(running_device *device, offs_t offset, uint8_t data);

// Driver init: the region pointers and the fixed map.
void ti99_8_init_map(running_machine *machine);
// Machine reset: the fixed map again and the internal DSR card. The mapper
// registers keep their values.
void ti99_8_reset(running_machine *machine);
