// hostcrash.h - fatal signals seen as the exceptions of the crash report,
// the stack walk and symbols for it, and the main thread's priority.
//
// A fatal signal (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT) is
// caught on an alternate signal stack and described as an exception record:
// its exception code, the faulting instruction, the access parameters of an
// access violation and the registers of the interrupted context under this
// processor's own names. After the handler returns, the signal's default
// action is restored and the signal raised again, so the process ends with
// that signal.
#pragma once

#include <cstddef>
#include <cstdint>

// Exception codes a fatal signal is reported as.
enum : uint32_t
{
	HOST_EXCEPTION_UNKNOWN                = 0,
	HOST_EXCEPTION_ACCESS_VIOLATION       = 0xC0000005,
	HOST_EXCEPTION_DATATYPE_MISALIGNMENT  = 0x80000002,
	HOST_EXCEPTION_BREAKPOINT             = 0x80000003,
	HOST_EXCEPTION_SINGLE_STEP            = 0x80000004,
	HOST_EXCEPTION_ARRAY_BOUNDS_EXCEEDED  = 0xC000008C,
	HOST_EXCEPTION_FLT_DIVIDE_BY_ZERO     = 0xC000008E,
	HOST_EXCEPTION_FLT_INEXACT_RESULT     = 0xC000008F,
	HOST_EXCEPTION_FLT_INVALID_OPERATION  = 0xC0000090,
	HOST_EXCEPTION_FLT_OVERFLOW           = 0xC0000091,
	HOST_EXCEPTION_FLT_UNDERFLOW          = 0xC0000093,
	HOST_EXCEPTION_INT_DIVIDE_BY_ZERO     = 0xC0000094,
	HOST_EXCEPTION_INT_OVERFLOW           = 0xC0000095,
	HOST_EXCEPTION_PRIV_INSTRUCTION       = 0xC0000096,
	HOST_EXCEPTION_ILLEGAL_INSTRUCTION    = 0xC000001D,
	HOST_EXCEPTION_STACK_OVERFLOW         = 0xC00000FD
};

#define HOST_CRASH_MAX_REGISTERS 32

struct host_crash_register
{
	const char *name;
	uintptr_t   value;
};

struct host_crash_info
{
	int                 signal;
	uint32_t            code;             // HOST_EXCEPTION_*
	const char *        pc_name;          // "RIP" on x86-64
	uintptr_t           address;          // the faulting instruction (0 when unknown)
	int                 parameter_count;  // 2 for an access violation with a known address
	uintptr_t           parameters[2];    // non-zero for a write; the address accessed
	int                 register_count;   // shown four to a line
	host_crash_register registers[HOST_CRASH_MAX_REGISTERS];
	const void *        context;          // the interrupted context, for the stack walk
};

// Called once per fatal signal on the faulting thread; the result is unused.
typedef int (*host_crash_handler)(const host_crash_info *info);

// Installs the handler for the fatal signals on an alternate stack of the
// calling thread, and loads what the stack walk needs beforehand. Non-zero
// on success.
int host_crash_install(host_crash_handler handler);

// Walks the stack from the interrupted context of a crash (or from the
// caller when context is null): for each frame, its frame address and
// program counter, outermost last. Returns the number of frames stored.
int host_crash_stack_walk(const void *context, uintptr_t *frames, uintptr_t *pcs, int maxframes);

// The exported symbol containing the address: its name and the distance
// from its start. 0 when no symbol is known.
int host_symbol_for_address(uintptr_t address, const char **name, uintptr_t *displacement);

// Writes text to the standard error stream without buffering (usable from
// a signal handler).
void host_crash_write(const char *text);

// Sets the calling thread's priority on the -15 (idle) to 15 (time
// critical) scale, 0 being normal. Priorities above the process's own need
// rights the program usually lacks; such a request leaves the priority as
// it is. Non-zero on success.
int host_set_thread_priority(int priority);
