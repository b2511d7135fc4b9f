// drcbex64.h - the native back end: UML blocks translated into x86-64 code
// in the code cache.
//
// Registers. UML i0-i5 live in rbx, rbp, r12, r13, r14 and r15 (callee-saved
// in the SysV convention, so host routines called from generated code keep
// them); i6-i9, f0-f9, exp and fmod live in the machine state of the back
// end, inside far cache memory and so always reachable rip-relatively.
// rax, rcx, rdx, rsi, rdi and r8-r11 are scratch; r11 forms the addresses
// of host memory outside the cache (mov r64, imm64). A 32-bit result in a
// host register clears its upper half; in memory it leaves it alone.
//
// Flags. The UML flags byte lives in the machine state: an instruction whose
// flags nobody reads (flags field 0) leaves it alone, one that sets them
// stores it, converted from the host flags through a 256-entry table indexed
// by lahf's image (seto supplying V), a sequence that keeps the host flags.
// A cmp, test or arithmetic instruction followed directly by a conditional
// jmp, mov, set or exit hands its host flags to that instruction, which
// then tests them with the matching jcc, and the store is dropped when
// nothing after the pair reads the flags. fcmp leaves U alone on a NaN (its
// own table turns ucomis's C, Z and P into U).
//
// Frame. The entry point pushes the six callee-saved registers; the stack
// pointer 8 bytes below them is the frame base, 16-byte aligned, where
// top-level code runs. callh and exh call, and every handle starts with
// lea rsp, [rsp - 8], so each call level keeps the alignment; ret undoes
// both. hashjmp reloads the frame base. 32 call levels at most, as on the
// portable back end; more, or a ret at the top level, ends the run with the
// same fatal error it raises.
//
// Exceptions. Generated code carries no unwind information: callc and the
// debugger hook go through a shim that catches whatever the host routine
// throws, keeps it and returns 1; generated code then leaves through the
// exit point and drcuml_execute rethrows it. Memory accessors, and callc
// routines declared plain (drcuml_callc_plain), are called directly: they
// must not throw.
//
// Rounding. MXCSR carries the UML rounding mode (set at entry from fmod,
// by setfmod and by restore); truncating conversions use cvttss2si/cvttsd2si
// and other explicit modes load MXCSR around the conversion.
#pragma once

#include "emu/cpu/drcuml.h"

#include <cstddef>
#include <cstdint>

extern const drcbe_interface drcbe_x64_be_interface;

// True where generated code can run: the build targets x86-64.
bool drcbe_x64_host_supported();

// Bytes reserved per UML instruction, from the measured largest expansion
// with every float register held in xmm stored and loaded around a call.
#define DRCBEX64_MAX_INST_BYTES 416
// Bytes reserved for the fixed code regenerated at every reset.
#define DRCBEX64_FIXED_CODE_RESERVE 512

struct drcuml_machine_state;
// The machine state of a state on this back end: the mapped registers are
// stored there whenever generated code leaves and loaded when it enters.
drcuml_machine_state *drcbe_x64_machine_state(drcuml_state *drcuml);

// For tests: the bytes of fixed code the state generated at its last reset,
// and the largest expansion of one UML instruction generated so far.
size_t drcbe_x64_fixed_code_bytes(drcuml_state *drcuml);
size_t drcbe_x64_max_instruction_bytes();
