// pending.cpp - stand-ins for subsystems that are not built yet, grouped by
// the subsystem that replaces them. A subsystem deletes its group here.
#include "emu/pending.h"

#include "emu/machine.h"
#include "emu/memdebug.h"
#include "emu/mconfig.h"
#include "emu/runloop.h"
#include "lib/util/palette.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

/* ----- Sega consoles ----- */

uint32_t *saturn_intc_regs = nullptr;
