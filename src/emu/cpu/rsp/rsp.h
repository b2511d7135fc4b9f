// rsp.h - N64 signal processor (RSP): what the interpreter and the
// recompiler's code generator share.
#pragma once

#include <cstdint>

class running_device;

// An opcode the core does not implement: with the debugger enabled the word
// is disassembled into the error log ("%08X: %s\n"); then the emulation stops
// with "RSP: unknown opcode %02X (%08X) at %08X\n". Never returns.
[[noreturn]] void rsp_unknown_opcode(running_device *device, uint32_t pc, uint32_t op);
