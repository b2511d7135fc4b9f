// mips1loop.h - what the MIPS I interpreters' execute loops (psx.cpp,
// r3000.cpp) keep in host registers: the cycle count and the fetch window,
// a copy of the program space's direct range, beside each loop's own copy of
// the CPU registers.
//
// Code outside the core (memory handlers, a direct-range refresh, the
// debugger hook) may read or change the registers and the count and move
// the range, so a loop runs such code through call_out: the registers (the
// loop's in_state) and the count are stored before it and read back after
// it, with the window. Between those points a fetch is one subtraction, one
// compare and one load.
#pragma once

#include "emu/forceinline.h"
#include "emu/memdirect.h"

#include <cstdint>
#include <cstring>

#define MIPS1_INLINE DRUX_ALWAYS_INLINE inline

struct mips1_fetch_window
{
	const direct_access_data *direct;
	const uint8_t *           base;
	int64_t                   span;   // last address a word fetch covers, less start; -1 for none
	offs_t                    start;  // first byte of the direct range
	offs_t                    mask;

	MIPS1_INLINE void load()
	{
		start = direct->bytestart;
		span = int64_t(direct->byteend) - int64_t(direct->bytestart) - 3;
		base = direct->decrypted;
		mask = direct->bytemask;
	}
	// The word fetch at a is inside the range.
	MIPS1_INLINE bool covers(offs_t a) const { return int64_t(uint32_t(a - start)) <= span; }
	// The word at a, as direct_read_decrypted_dword gives it inside the range.
	MIPS1_INLINE uint32_t word(offs_t a) const
	{
		uint32_t op;
		std::memcpy(&op, base + (a & mask), sizeof(op));
		return op;
	}
};

// The index of a dispatch table of 128: the primary opcode 1-63, or 64 +
// funct for the special functions (opcode 0).
MIPS1_INLINE uint32_t mips1_dispatch_index(uint32_t op) { return (op >> 26) != 0 ? (op >> 26) : 64 | (op & 63); }

// A fetch outside the window: the direct range's own reader.
__attribute__((noinline)) inline uint32_t mips1_fetch_outside(address_space *space, offs_t a)
{
	return direct_read_decrypted_dword(space, a);
}

// Loop (the core's loop record, derived from this) has in_state(s, f): its
// registers stored into the state record s, f run, and what f may change
// read back.
template<class Loop, class State>
struct mips1_loop
{
	int32_t            icount;
	mips1_fetch_window window;

	template<class F> MIPS1_INLINE void call_out(State *s, F &&f)
	{
		s->icount = icount;
		static_cast<Loop *>(this)->in_state(s, f);
		icount = s->icount;
		window.load();
	}
	MIPS1_INLINE uint32_t fetch(State *s, offs_t a)
	{
		if (__builtin_expect(window.covers(a), 1))
			return window.word(a);
		uint32_t op = 0;
		call_out(s, [s, a, &op] { op = mips1_fetch_outside(s->program, a); });
		return op;
	}
};
