// dasm.h - the entry every disassembler offers and the word it returns.
//
// A CPU core answers CPU_DISASSEMBLE (CPUINFO_FCT_DISASSEMBLE) with a routine
// of the shape cpu_disassemble_func. It writes one line of text for the
// instruction at pc into buffer and returns its length in the program space's
// address units together with the step flags below. It reads the operation
// from oprom (the bytes as opcodes are fetched, decrypted where the system
// decrypts) and its operands from opram (the raw bytes); both hold at least
// CPUINFO_MAX_INSTRUCTION_BYTES bytes from pc on, and no more are read.
//
// Result word:
//
//   bits  0-15  DASM_LENGTH_MASK     length, 1 up to the maximum instruction size
//   bits 16-26                       always 0
//   bits 27-28  DASM_OVER_EXTRA      further instructions a step over also passes
//   bit  29     DASM_STEP_OVER       calls, traps, repeats: they come back behind themselves
//   bit  30     DASM_STEP_OUT        returns from subroutines and interrupts
//   bit  31     DASM_SUPPORTED       bits 27-30 are meaningful
//
// A step over with one delay slot is DASM_SUPPORTED | DASM_STEP_OVER |
// DASM_OVER_EXTRA_1 | length (0xa8000004 for a 4-byte call).
//
// A result of 0 means that no text was produced; the debugger then prints
// the first opcode bytes as one hex number of the minimum instruction length
// ("$%02X", "$%04X", "$%08X" or "$%08X%08X", the high half first) and steps
// by that minimum. The text, NUL included, fits in DASM_BUFFER_SIZE
// characters, the smallest buffer any caller gives.
//
// The debugger hands every entry at least DASM_MIN_FETCH bytes in each view
// (zero past the end of the space), so an entry that looks ahead at the
// following instruction may read that far.
#pragma once

#include <cstddef>
#include <cstdint>

class running_device;

enum : uint32_t
{
	DASM_LENGTH_MASK  = 0x0000ffff,
	DASM_OVER_EXTRA   = 0x18000000,
	DASM_OVER_EXTRA_1 = 0x08000000,
	DASM_STEP_OVER    = 0x20000000,
	DASM_STEP_OUT     = 0x40000000,
	DASM_SUPPORTED    = 0x80000000,

	// the first spellings, which the older disassemblers use
	DASM_FLAG_STEP_OVER = DASM_STEP_OVER,
	DASM_FLAG_STEP_OUT  = DASM_STEP_OUT,
	DASM_FLAG_SUPPORTED = DASM_SUPPORTED
};

enum
{
	DASM_OVER_EXTRA_SHIFT = 27,
	DASM_BUFFER_SIZE      = 100,
	DASM_MIN_FETCH        = 16
};

// options is 0 from every caller; no disassembler reads it.
typedef uint32_t (*cpu_disassemble_func)(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom,
                                         const uint8_t *opram, int options);

// Declares (or defines) a disassembler entry of that shape.
#define DASM_ENTRY(name) \
	uint32_t name(running_device *device, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *opram, \
	              int options)

// Appends formatted text to a disassembly line and never lets it outgrow its
// buffer; the text stays NUL-terminated.
struct dasm_line
{
	char * pos;
	size_t left;   // room left, NUL included

	void put(const char *format, ...) __attribute__((format(printf, 2, 3)));
};
