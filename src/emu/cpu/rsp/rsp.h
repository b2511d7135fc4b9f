// rsp.h - N64 signal processor (RSP): what the interpreter and the
// recompiler's code generator share.
#pragma once

#include <cstdint>

class running_device;

// An opcode the core does not implement: with the debugger enabled the word
// is disassembled into the error log ("%08X: %s\n"); then "RSP: unknown
// opcode %02X (%08X) at %08X\n" is logged. The chip has no exception for it:
// the caller runs the word as a no-op and logs each address once.
void rsp_unknown_opcode(running_device *device, uint32_t pc, uint32_t op);
