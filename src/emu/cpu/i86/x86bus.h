// x86bus.h - the data bus of the 16-bit x86 cores (8086 family, NEC
// V-series) over the memory system's inline accessors.
//
// A 16-bit bus reads an even word in one access and splits an odd one, low
// byte first; the 8-bit bus always makes two byte accesses. The rb/wb/rw/ww
// forms take any state record with a `program` space.
#pragma once

#include "emu/forceinline.h"
#include "emu/memory.h"

#include <cstdint>

template<int W>
struct x86_bus
{
	static_assert(W == 8 || W == 16, "bus width");

	static inline DRUX_ALWAYS_INLINE uint32_t rb_space(address_space *sp, uint32_t a)
	{
		if constexpr (W == 16)
			return memory_read_byte_16le(sp, a);
		else
			return memory_read_byte_8le(sp, a);
	}
	static inline DRUX_ALWAYS_INLINE void wb_space(address_space *sp, uint32_t a, uint32_t v)
	{
		if constexpr (W == 16)
			memory_write_byte_16le(sp, a, uint8_t(v));
		else
			memory_write_byte_8le(sp, a, uint8_t(v));
	}
	static inline DRUX_ALWAYS_INLINE uint32_t rw_space(address_space *sp, uint32_t a)
	{
		if constexpr (W == 16)
			if ((a & 1) == 0)
				return memory_read_word_16le(sp, a);
		const uint32_t low = rb_space(sp, a);
		return low | rb_space(sp, a + 1) << 8;
	}
	static inline DRUX_ALWAYS_INLINE void ww_space(address_space *sp, uint32_t a, uint32_t v)
	{
		if constexpr (W == 16)
			if ((a & 1) == 0)
			{
				memory_write_word_16le(sp, a, uint16_t(v));
				return;
			}
		wb_space(sp, a, v & 0xff);
		wb_space(sp, a + 1, (v >> 8) & 0xff);
	}
	template<class S>
	static inline DRUX_ALWAYS_INLINE uint32_t rb(S *s, uint32_t a) { return rb_space(s->program, a); }
	template<class S>
	static inline DRUX_ALWAYS_INLINE void wb(S *s, uint32_t a, uint32_t v) { wb_space(s->program, a, v); }
	template<class S>
	static inline DRUX_ALWAYS_INLINE uint32_t rw(S *s, uint32_t a) { return rw_space(s->program, a); }
	template<class S>
	static inline DRUX_ALWAYS_INLINE void ww(S *s, uint32_t a, uint32_t v) { ww_space(s->program, a, v); }
};
