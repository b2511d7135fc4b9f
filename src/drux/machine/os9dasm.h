// os9dasm.h - a disassembly override for 6809 machines that run OS-9: an
// SWI2 (10 3F) followed by the number of a named system call shows as
// "OS9   <call>" and is 3 bytes long; anything else is left to the core
// (the override returns 0).
#pragma once

#include "emu/cpu/dasm.h"

DASM_ENTRY(os9_dasm);
