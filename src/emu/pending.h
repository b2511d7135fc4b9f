// pending.h - stand-ins for the routines of subsystems that are not built
// yet, grouped by the subsystem that replaces them.
//
// Each routine does what is true of a machine without its subsystem:
// starting it does nothing, loading finds nothing, saving writes nothing,
// hooks are not taken. They are plain definitions in pending.cpp, so that a
// subsystem built without deleting its stand-ins fails to link.
#pragma once

#include "emu/attotime.h"
#include "emu/debug/debugcon.h"   // the console is built; its callers include it from here
#include "emu/devintrf.h"
#include "lib/util/bitmap.h"

#include <cstddef>
#include <cstdint>
#include <ctime>

class running_machine;
class running_device;
struct corefile;
struct options_set;
struct game_driver;
struct _render_container;
typedef _render_container render_container;
struct primitive_list;
struct bitmap_t;
struct render_target;
struct xml_data_node;
union generic_token;

/* ----- debugger ----- */

// The core's hooks and start-up are in emu/debug/debugcpu.h and
// emu/debugger/debugger.h, the console in emu/debug/debugcon.h.
#include "emu/debug/debugcpu.h"
#include "emu/debugger/debugger.h"

/* ----- Sega consoles ----- */

// The Saturn's interrupt-controller register block, which the SCSP reads
// on a 0x42A write; null while no system provides it.
extern uint32_t *saturn_intc_regs;
