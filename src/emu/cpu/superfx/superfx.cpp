// superfx.cpp - the SuperFX core: the buffered memory paths and their clock
// countdowns, the instruction cache, the 1-byte pipeline, the 256 opcodes
// under their ALT modes, the plotter with its two pixel caches, and the
// main CPU's register window.
//
// Every access goes through the memory system's inline byte accessors; the
// clocks only pace the ROM and RAM buffers, the scheduler sees one cycle an
// instruction. The execute loop keeps nothing in locals: each opcode works
// on the state record, so the memory handlers always see current registers.
#include "emu/cpu/superfx/superfx.h"

#include "emu/cpu/cpucore.h"
#include "emu/cpu/superfx/superfxdasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/forceinline.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

constexpr uint32_t RAM_BASE = 0x700000;

inline superfx_state *get_safe_token(running_device *device)
{
	return static_cast<superfx_state *>(cpu_get_context(device));
}

/* ----- buffers ----- */

inline uint8_t mem_r(superfx_state *s, uint32_t a) { return memory_read_byte_8le(s->program, a); }
inline void mem_w(superfx_state *s, uint32_t a, uint8_t d) { memory_write_byte_8le(s->program, a, d); }

__attribute__((noinline)) void rom_fill_done(superfx_state *s)
{
	s->sfr &= uint16_t(~SUPERFX_SFR_R);
	s->romdr = mem_r(s, (uint32_t(s->rombr) << 16) + s->r[14]);
}

__attribute__((noinline)) void ram_write_done(superfx_state *s)
{
	mem_w(s, RAM_BASE + (uint32_t(s->rambr) << 16) + s->ramar, s->ramdr);
}

inline void advance(superfx_state *s, uint32_t n)
{
	if (__builtin_expect((s->romcl | s->ramcl) == 0, 1))
		return;
	if (s->romcl != 0)
	{
		if (n >= s->romcl)
		{
			s->romcl = 0;
			rom_fill_done(s);
		}
		else
			s->romcl -= n;
	}
	if (s->ramcl != 0)
	{
		if (n >= s->ramcl)
		{
			s->ramcl = 0;
			ram_write_done(s);
		}
		else
			s->ramcl -= n;
	}
}

inline void rom_sync(superfx_state *s)
{
	if (s->romcl != 0)
		advance(s, s->romcl);
}

inline void ram_sync(superfx_state *s)
{
	if (s->ramcl != 0)
		advance(s, s->ramcl);
}

inline void ram_buffer_w(superfx_state *s, uint16_t a, uint8_t d)
{
	ram_sync(s);
	s->ramar = a;
	s->ramdr = d;
	s->ramcl = s->memory_access_speed;
}

inline uint8_t ram_buffer_r(superfx_state *s, uint16_t a)
{
	ram_sync(s);
	return mem_r(s, RAM_BASE + (uint32_t(s->rambr) << 16) + a);
}

inline uint16_t ram_word_r(superfx_state *s, uint16_t a)
{
	const uint8_t lo = ram_buffer_r(s, a);
	return uint16_t(lo | (ram_buffer_r(s, uint16_t(a ^ 1)) << 8));
}

inline void ram_word_w(superfx_state *s, uint16_t a, uint16_t v)
{
	ram_buffer_w(s, a, uint8_t(v));
	ram_buffer_w(s, uint16_t(a ^ 1), uint8_t(v >> 8));
}

inline void cache_flush(superfx_state *s) { std::memset(s->cache.valid, 0, sizeof(s->cache.valid)); }

void update_speed(superfx_state *s)
{
	s->cache_access_speed = s->clsr ? 1 : 2;
	s->memory_access_speed = s->clsr ? 5 : 6;
	if (s->clsr)
		s->cfgr &= 0xdf;
}

/* ----- registers and the pipeline ----- */

// The destination path: R14 starts a ROM buffer fill, R15 skips the increment.
inline void reg_w(superfx_state *s, uint32_t n, uint16_t v)
{
	s->r[n] = v;
	if (n == 14)
	{
		s->sfr |= SUPERFX_SFR_R;
		s->romcl = s->memory_access_speed;
	}
	else if (n == 15)
		s->r15_modified = 1;
}

inline uint16_t &sreg(superfx_state *s) { return s->r[s->sreg_idx]; }
inline void dreg_w(superfx_state *s, uint16_t v) { reg_w(s, s->dreg_idx, v); }

inline void prefix_reset(superfx_state *s)
{
	s->sfr &= 0xecff;
	s->sreg_idx = s->dreg_idx = 0;
}

__attribute__((noinline)) void cache_fill(superfx_state *s, uint32_t offset)
{
	const uint32_t base = (uint32_t(s->pbr) << 16) + ((s->cbr + (offset & 0xfff0)) & 0xfff0);
	uint8_t *line = &s->cache.buffer[offset & 0x1f0];
	for (uint32_t i = 0; i < 16; i++)
	{
		advance(s, s->memory_access_speed);
		line[i] = mem_r(s, base + i);
	}
	s->cache.valid[offset >> 4] = 1;
}

__attribute__((noinline)) uint8_t fetch_uncached(superfx_state *s, uint16_t a)
{
	if (s->pbr <= 0x5f)
		rom_sync(s);
	else
		ram_sync(s);
	advance(s, s->memory_access_speed);
	return mem_r(s, (uint32_t(s->pbr) << 16) + a);
}

inline uint8_t fetch(superfx_state *s, uint16_t a)
{
	const uint32_t offset = uint16_t(a - s->cbr);
	if (__builtin_expect(offset >= 512, 0))
		return fetch_uncached(s, a);
	if (__builtin_expect(!s->cache.valid[offset >> 4], 0))
		cache_fill(s, offset);
	else
		advance(s, s->cache_access_speed);
	return s->cache.buffer[offset];
}

inline uint8_t pipe(superfx_state *s)
{
	const uint8_t v = s->pipeline;
	s->r[15]++;
	s->pipeline = fetch(s, s->r[15]);
	s->r15_modified = 0;
	return v;
}

/* ----- flags ----- */

inline void set_flag(superfx_state *s, uint16_t flag, bool on)
{
	s->sfr = on ? uint16_t(s->sfr | flag) : uint16_t(s->sfr & ~flag);
}

inline void sz(superfx_state *s, uint16_t v)
{
	s->sfr = uint16_t((s->sfr & ~(SUPERFX_SFR_S | SUPERFX_SFR_Z)) | ((v & 0x8000) ? SUPERFX_SFR_S : 0) |
	                  (v == 0 ? SUPERFX_SFR_Z : 0));
}

inline uint32_t carry(const superfx_state *s) { return (s->sfr & SUPERFX_SFR_CY) ? 1 : 0; }

/* ----- the plotter ----- */

inline uint32_t bpp(const superfx_state *s)
{
	const uint32_t md = s->scmr & 3;
	return 2u << (md - (md >> 1));
}

inline uint8_t colour_input(const superfx_state *s, uint8_t d)
{
	if (s->por & 0x04)
		return uint8_t((s->colr & 0xf0) | (d >> 4));
	if (s->por & 0x08)
		return uint8_t((s->colr & 0xf0) | (d & 0x0f));
	return d;
}

inline uint32_t char_address(const superfx_state *s, uint32_t x, uint32_t y, uint32_t depth)
{
	uint32_t cn;
	if ((s->por & 0x10) || (s->scmr & 0x24) == 0x24)
		cn = ((y & 0x80) << 2) + ((x & 0x80) << 1) + ((y & 0x78) << 1) + ((x & 0x78) >> 3);
	else
	{
		const uint32_t height = (s->scmr & 0x24) == 0 ? 16 : (s->scmr & 0x24) == 0x04 ? 20 : 24;
		cn = (x >> 3) * height + (y >> 3);
	}
	return RAM_BASE + cn * (depth * 8) + (uint32_t(s->scbr) << 10) + (y & 7) * 2;
}

inline uint32_t plane_offset(uint32_t n) { return (n >> 1) * 16 + (n & 1); }

void pixelcache_flush(superfx_state *s, int line)
{
	superfx_pixelcache &pc = s->pixelcache[line];
	if (pc.bitpend == 0)
		return;
	const uint32_t x = (uint32_t(pc.offset) << 3) & 0xff, y = (uint32_t(pc.offset) >> 5) & 0xff;
	const uint32_t depth = bpp(s);
	const uint32_t a = char_address(s, x, y, depth);
	uint64_t pixels;
	std::memcpy(&pixels, pc.data, 8);   // data[k] in bits 8k to 8k + 7 (little-endian host)
	for (uint32_t n = 0; n < depth; n++)
	{
		// bit n of each byte k into bit k: the multiply moves bit 8k to bit 56 + k
		// without two terms ever meeting, so no carries
		uint32_t byte = uint32_t((((pixels >> n) & 0x0101010101010101ull) * 0x0102040810204080ull) >> 56);
		const uint32_t at = a + plane_offset(n);
		if (pc.bitpend != 0xff)
		{
			advance(s, s->memory_access_speed);
			byte = (byte & pc.bitpend) | (mem_r(s, at) & ~uint32_t(pc.bitpend));
		}
		advance(s, s->memory_access_speed);
		mem_w(s, at, uint8_t(byte));
	}
	pc.bitpend = 0;
}

inline void pixelcache_shift(superfx_state *s)
{
	pixelcache_flush(s, 1);
	s->pixelcache[1] = s->pixelcache[0];
	s->pixelcache[0].bitpend = 0;
}

DRUX_ALWAYS_INLINE inline void plot(superfx_state *s)
{
	const uint32_t x = s->r[1] & 0xff, y = s->r[2] & 0xff;
	uint32_t c = s->colr;
	const bool eight = (s->scmr & 3) == 3;
	if ((s->por & 0x02) && !eight)
	{
		if ((x ^ y) & 1)
			c >>= 4;
		c &= 0x0f;
	}
	if (!(s->por & 0x01))
	{
		if ((eight && !(s->por & 0x08)) ? c == 0 : (c & 0x0f) == 0)
			return;
	}
	superfx_pixelcache &pc = s->pixelcache[0];
	const uint16_t o = uint16_t((y << 5) + (x >> 3));
	if (o != pc.offset)
	{
		pixelcache_shift(s);
		pc.offset = o;
	}
	const uint32_t k = (x & 7) ^ 7;
	pc.data[k] = uint8_t(c);
	pc.bitpend |= uint8_t(1u << k);
	if (pc.bitpend == 0xff)
		pixelcache_shift(s);
}

uint8_t rpix(superfx_state *s)
{
	pixelcache_flush(s, 1);
	pixelcache_flush(s, 0);
	const uint32_t x = s->r[1] & 0xff, y = s->r[2] & 0xff;
	const uint32_t depth = bpp(s);
	const uint32_t a = char_address(s, x, y, depth);
	uint32_t value = 0;
	for (uint32_t n = 0; n < depth; n++)
	{
		advance(s, s->memory_access_speed);
		value |= ((mem_r(s, a + plane_offset(n)) >> (7 - (x & 7))) & 1u) << n;
	}
	return uint8_t(value);
}

/* ----- the opcodes ----- */

void stop(superfx_state *s)
{
	if (!(s->cfgr & 0x80))
	{
		s->irq = 1;
		s->sfr |= SUPERFX_SFR_IRQ;
		devcb_call_write_line(&s->irq_out, 1);
	}
	s->pipeline = 0x01;
	s->sfr &= 0xecdf;
	s->sreg_idx = s->dreg_idx = 0;
}

inline void branch(superfx_state *s, bool taken)
{
	const int8_t e = int8_t(pipe(s));
	if (taken)
	{
		s->r[15] = uint16_t(s->r[15] + e);
		s->r15_modified = 1;
	}
}

inline void add(superfx_state *s, uint32_t operand, uint32_t c)
{
	const uint32_t a = sreg(s);
	const uint32_t r = a + operand + c;
	set_flag(s, SUPERFX_SFR_OV, (~(a ^ operand) & (operand ^ r) & 0x8000) != 0);
	set_flag(s, SUPERFX_SFR_CY, r > 0xffff);
	sz(s, uint16_t(r));
	dreg_w(s, uint16_t(r));
}

inline void sub(superfx_state *s, uint32_t operand, uint32_t borrow, bool store)
{
	const int32_t a = sreg(s);
	const int32_t r = a - int32_t(operand) - int32_t(borrow);
	set_flag(s, SUPERFX_SFR_OV, ((uint32_t(a) ^ operand) & (uint32_t(a) ^ uint32_t(r)) & 0x8000) != 0);
	set_flag(s, SUPERFX_SFR_CY, r >= 0);
	sz(s, uint16_t(r));
	if (store)
		dreg_w(s, uint16_t(r));
}

// Writes a logic or shift result with S and Z.
inline void result_sz(superfx_state *s, uint16_t v)
{
	sz(s, v);
	dreg_w(s, v);
}

// S from bit 7 (LOB, HIB).
inline void result_byte(superfx_state *s, uint16_t v)
{
	s->sfr = uint16_t((s->sfr & ~(SUPERFX_SFR_S | SUPERFX_SFR_Z)) | ((v & 0x80) ? SUPERFX_SFR_S : 0) |
	                  (v == 0 ? SUPERFX_SFR_Z : 0));
	dreg_w(s, v);
}

inline void multiply(superfx_state *s, uint32_t alt, uint32_t n)
{
	const uint16_t a = sreg(s);
	uint16_t r;
	switch (alt)
	{
		case 0:  r = uint16_t(int8_t(a) * int8_t(s->r[n])); break;
		case 1:  r = uint16_t(uint8_t(a) * uint8_t(s->r[n])); break;
		case 2:  r = uint16_t(int8_t(a) * int32_t(n)); break;
		default: r = uint16_t(uint8_t(a) * n); break;
	}
	result_sz(s, r);
	if (!(s->cfgr & 0x20))
		advance(s, 2);
}

void fmult(superfx_state *s, bool lmult)
{
	const int32_t product = int32_t(int16_t(sreg(s))) * int32_t(int16_t(s->r[6]));
	if (lmult)
		s->r[4] = uint16_t(product);
	const uint16_t hi = uint16_t(uint32_t(product) >> 16);
	set_flag(s, SUPERFX_SFR_CY, (product & 0x8000) != 0);
	result_sz(s, hi);
	advance(s, (s->cfgr & 0x20) ? 8 : 4);
}

// One 256-way dispatch; ranges share a body that takes n from the low nibble.
DRUX_ALWAYS_INLINE inline void execute_one(superfx_state *s, uint32_t op)
{
	const uint32_t alt = (s->sfr >> 8) & 3;
	const bool alt1 = (alt & 1) != 0;
	const uint32_t n = op & 15;
	switch (op)
	{
		case 0x00: stop(s); return;
		case 0x01: break;
		case 0x02:   // CACHE
			if (s->cbr != (s->r[15] & 0xfff0))
			{
				s->cbr = s->r[15] & 0xfff0;
				cache_flush(s);
			}
			break;
		case 0x03:   // LSR
		{
			const uint16_t a = sreg(s);
			set_flag(s, SUPERFX_SFR_CY, a & 1);
			result_sz(s, uint16_t(a >> 1));
			break;
		}
		case 0x04:   // ROL
		{
			const uint16_t a = sreg(s);
			const uint16_t r = uint16_t((a << 1) | carry(s));
			set_flag(s, SUPERFX_SFR_CY, (a & 0x8000) != 0);
			result_sz(s, r);
			break;
		}
		case 0x05: branch(s, true); return;
		case 0x06: branch(s, !(s->sfr & SUPERFX_SFR_S) == !(s->sfr & SUPERFX_SFR_OV)); return;
		case 0x07: branch(s, !(s->sfr & SUPERFX_SFR_S) != !(s->sfr & SUPERFX_SFR_OV)); return;
		case 0x08: branch(s, !(s->sfr & SUPERFX_SFR_Z)); return;
		case 0x09: branch(s, (s->sfr & SUPERFX_SFR_Z) != 0); return;
		case 0x0a: branch(s, !(s->sfr & SUPERFX_SFR_S)); return;
		case 0x0b: branch(s, (s->sfr & SUPERFX_SFR_S) != 0); return;
		case 0x0c: branch(s, !(s->sfr & SUPERFX_SFR_CY)); return;
		case 0x0d: branch(s, (s->sfr & SUPERFX_SFR_CY) != 0); return;
		case 0x0e: branch(s, !(s->sfr & SUPERFX_SFR_OV)); return;
		case 0x0f: branch(s, (s->sfr & SUPERFX_SFR_OV) != 0); return;

		case 0x10 ... 0x1f:   // TO Rn; MOVE Rn after WITH
			if (!(s->sfr & SUPERFX_SFR_B))
			{
				s->dreg_idx = uint8_t(n);
				return;
			}
			reg_w(s, n, sreg(s));
			break;

		case 0x20 ... 0x2f:   // WITH Rn
			s->sreg_idx = s->dreg_idx = uint8_t(n);
			s->sfr |= SUPERFX_SFR_B;
			return;

		case 0x30 ... 0x3b:   // STW / STB (Rn)
			s->ramaddr = s->r[n];
			if (alt1)
				ram_buffer_w(s, s->r[n], uint8_t(sreg(s)));
			else
				ram_word_w(s, s->r[n], sreg(s));
			break;
		case 0x3c:   // LOOP
			s->r[12]--;
			sz(s, s->r[12]);
			if (s->r[12] != 0)
			{
				s->r[15] = s->r[13];
				s->r15_modified = 1;
			}
			break;
		case 0x3d: s->sfr = uint16_t((s->sfr & ~SUPERFX_SFR_B) | SUPERFX_SFR_ALT1); return;
		case 0x3e: s->sfr = uint16_t((s->sfr & ~SUPERFX_SFR_B) | SUPERFX_SFR_ALT2); return;
		case 0x3f: s->sfr = uint16_t((s->sfr & ~SUPERFX_SFR_B) | SUPERFX_SFR_ALT1 | SUPERFX_SFR_ALT2); return;

		case 0x40 ... 0x4b:   // LDW / LDB (Rn)
			s->ramaddr = s->r[n];
			dreg_w(s, alt1 ? ram_buffer_r(s, s->r[n]) : ram_word_r(s, s->r[n]));
			break;
		case 0x4c:   // PLOT / RPIX
			if (alt1)
				result_sz(s, rpix(s));
			else
			{
				plot(s);
				s->r[1]++;
			}
			break;
		case 0x4d:   // SWAP
		{
			const uint16_t a = sreg(s);
			result_sz(s, uint16_t((a >> 8) | (a << 8)));
			break;
		}
		case 0x4e:   // COLOR / CMODE
			if (alt1)
				s->por = uint8_t(sreg(s));
			else
				s->colr = colour_input(s, uint8_t(sreg(s)));
			break;
		case 0x4f: result_sz(s, uint16_t(~sreg(s))); break;   // NOT

		case 0x50 ... 0x5f: add(s, alt & 2 ? n : s->r[n], alt & 1 ? carry(s) : 0); break;

		case 0x60 ... 0x6f:
			switch (alt)
			{
				case 0:  sub(s, s->r[n], 0, true); break;
				case 1:  sub(s, s->r[n], 1 - carry(s), true); break;
				case 2:  sub(s, n, 0, true); break;
				default: sub(s, s->r[n], 0, false); break;
			}
			break;

		case 0x70:   // MERGE
		{
			const uint16_t r = uint16_t((s->r[7] & 0xff00) | (s->r[8] >> 8));
			set_flag(s, SUPERFX_SFR_OV, (r & 0xc0c0) != 0);
			set_flag(s, SUPERFX_SFR_S, (r & 0x8080) != 0);
			set_flag(s, SUPERFX_SFR_CY, (r & 0xe0e0) != 0);
			set_flag(s, SUPERFX_SFR_Z, (r & 0xf0f0) != 0);
			dreg_w(s, r);
			break;
		}
		case 0x71 ... 0x7f:   // AND, BIC, ANDI, BICI
		{
			const uint16_t operand = alt & 2 ? uint16_t(n) : s->r[n];
			result_sz(s, uint16_t(sreg(s) & (alt & 1 ? ~operand : operand)));
			break;
		}

		case 0x80 ... 0x8f: multiply(s, alt, n); break;

		case 0x90: ram_word_w(s, s->ramaddr, sreg(s)); break;   // SBK
		case 0x91 ... 0x94: s->r[11] = uint16_t(s->r[15] + n); break;   // LINK
		case 0x95: result_sz(s, uint16_t(int8_t(sreg(s)))); break;   // SEX
		case 0x96:   // ASR / DIV2
		{
			const uint16_t a = sreg(s);
			const uint16_t r = (alt1 && a == 0xffff) ? 0 : uint16_t(int16_t(a) >> 1);
			set_flag(s, SUPERFX_SFR_CY, a & 1);
			result_sz(s, r);
			break;
		}
		case 0x97:   // ROR
		{
			const uint16_t a = sreg(s);
			const uint16_t r = uint16_t((carry(s) << 15) | (a >> 1));
			set_flag(s, SUPERFX_SFR_CY, a & 1);
			result_sz(s, r);
			break;
		}
		case 0x98 ... 0x9d:   // JMP / LJMP Rn
			if (alt1)
			{
				s->pbr = uint8_t(s->r[n] & 0x7f);
				s->r[15] = sreg(s);
				s->cbr = s->r[15] & 0xfff0;
				cache_flush(s);
			}
			else
				s->r[15] = s->r[n];
			s->r15_modified = 1;
			break;
		case 0x9e: result_byte(s, uint16_t(sreg(s) & 0xff)); break;   // LOB
		case 0x9f: fmult(s, alt1); break;                            // FMULT / LMULT

		case 0xa0 ... 0xaf:
			if (alt == 0)   // IBT
				reg_w(s, n, uint16_t(int8_t(pipe(s))));
			else
			{
				s->ramaddr = uint16_t(pipe(s) << 1);
				if (alt == 2)   // SMS
					ram_word_w(s, s->ramaddr, s->r[n]);
				else   // LMS
					reg_w(s, n, ram_word_r(s, s->ramaddr));
			}
			break;

		case 0xb0 ... 0xbf:   // FROM Rn; MOVES Rn after WITH
			if (!(s->sfr & SUPERFX_SFR_B))
			{
				s->sreg_idx = uint8_t(n);
				return;
			}
			set_flag(s, SUPERFX_SFR_OV, (s->r[n] & 0x80) != 0);
			result_sz(s, s->r[n]);
			break;

		case 0xc0: result_byte(s, uint16_t(sreg(s) >> 8)); break;   // HIB
		case 0xc1 ... 0xcf:   // OR, XOR, ORI, XORI
		{
			const uint16_t operand = alt & 2 ? uint16_t(n) : s->r[n];
			result_sz(s, alt & 1 ? uint16_t(sreg(s) ^ operand) : uint16_t(sreg(s) | operand));
			break;
		}

		case 0xd0 ... 0xde:   // INC Rn
			reg_w(s, n, uint16_t(s->r[n] + 1));
			sz(s, s->r[n]);
			break;
		case 0xdf:
			switch (alt)
			{
				case 0: case 1: rom_sync(s); s->colr = colour_input(s, s->romdr); break;   // GETC
				case 2: ram_sync(s); s->rambr = uint8_t(sreg(s) & 1); break;               // RAMB
				default: rom_sync(s); s->rombr = uint8_t(sreg(s) & 0x7f); break;           // ROMB
			}
			break;

		case 0xe0 ... 0xee:   // DEC Rn
			reg_w(s, n, uint16_t(s->r[n] - 1));
			sz(s, s->r[n]);
			break;
		case 0xef:
			rom_sync(s);
			switch (alt)
			{
				case 0:  dreg_w(s, s->romdr); break;                                           // GETB
				case 1:  dreg_w(s, uint16_t((s->romdr << 8) | (sreg(s) & 0x00ff))); break;     // GETBH
				case 2:  dreg_w(s, uint16_t((sreg(s) & 0xff00) | s->romdr)); break;            // GETBL
				default: dreg_w(s, uint16_t(int8_t(s->romdr))); break;                         // GETBS
			}
			break;

		default:   // 0xf0-0xff: IWT, LM, SM
			if (alt == 0)
			{
				const uint8_t lo = pipe(s);
				const uint8_t hi = pipe(s);
				reg_w(s, n, uint16_t((hi << 8) | lo));
			}
			else
			{
				const uint8_t lo = pipe(s);
				s->ramaddr = uint16_t(lo | (pipe(s) << 8));
				if (alt == 2)
					ram_word_w(s, s->ramaddr, s->r[n]);
				else
					reg_w(s, n, ram_word_r(s, s->ramaddr));
			}
			break;
	}
	prefix_reset(s);
}

template<bool Hooked>
void execute_loop(superfx_state *s)
{
	while (s->icount > 0 && (s->sfr & SUPERFX_SFR_GO))
	{
		if (Hooked)
			debug_cpu_instruction_hook(s->device, (uint32_t(s->pbr) << 16) | s->r[15]);
		const uint32_t op = s->pipeline;
		s->pipeline = fetch(s, s->r[15]);
		s->r15_modified = 0;
		execute_one(s, op);
		if (!s->r15_modified)
			s->r[15]++;
		s->icount--;
	}
}

int32_t superfx_execute(running_device *device, int32_t cycles)
{
	superfx_state *s = get_safe_token(device);
	s->icount = cycles;
	if (!(s->sfr & SUPERFX_SFR_GO))
	{
		advance(s, 6);
		if (s->icount > 0)
			s->icount = 0;
		return cycles - s->icount;
	}
	if (device->machine->debug_flags & DEBUG_FLAG_CALL_HOOK)
		execute_loop<true>(s);
	else
		execute_loop<false>(s);
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void register_state(running_device *device, superfx_state *s)
{
#define SUPERFX_SAVE(field, count) { "cpustate->" #field, offsetof(superfx_state, field), sizeof(s->field) / (count), count }
	static const cpu_save_row rows[] = {
		SUPERFX_SAVE(pipeline, 1),      SUPERFX_SAVE(ramaddr, 1),   SUPERFX_SAVE(r, 16),
		SUPERFX_SAVE(sfr, 1),           SUPERFX_SAVE(pbr, 1),       SUPERFX_SAVE(rombr, 1),
		SUPERFX_SAVE(rambr, 1),         SUPERFX_SAVE(cbr, 1),       SUPERFX_SAVE(scbr, 1),
		SUPERFX_SAVE(scmr, 1),          SUPERFX_SAVE(colr, 1),      SUPERFX_SAVE(por, 1),
		SUPERFX_SAVE(bramr, 1),         SUPERFX_SAVE(vcr, 1),       SUPERFX_SAVE(cfgr, 1),
		SUPERFX_SAVE(clsr, 1),          SUPERFX_SAVE(romcl, 1),     SUPERFX_SAVE(romdr, 1),
		SUPERFX_SAVE(ramcl, 1),         SUPERFX_SAVE(ramar, 1),     SUPERFX_SAVE(ramdr, 1),
		SUPERFX_SAVE(sreg_idx, 1),      SUPERFX_SAVE(dreg_idx, 1),  SUPERFX_SAVE(r15_modified, 1),
		SUPERFX_SAVE(irq, 1),           SUPERFX_SAVE(cache_access_speed, 1), SUPERFX_SAVE(memory_access_speed, 1),
		SUPERFX_SAVE(cache.buffer, 512), SUPERFX_SAVE(cache.valid, 32),
	};
#undef SUPERFX_SAVE
	cpu_core_register_save(device, s, rows);
	cpu_core_require_index(device, s->sreg_idx, 16, "source register");
	cpu_core_require_index(device, s->dreg_idx, 16, "destination register");
	running_machine *machine = device->machine;
	const char *module = device_get_info_string(device, DEVICE_INFO_NAME);
	const char *tag = dynstr_text(&device->tag);
	for (uint32_t i = 0; i < 2; i++)
	{
		superfx_pixelcache &pc = s->pixelcache[i];
		state_register_entry(machine, module, tag, i, "cpustate->pixelcache[i].offset", &pc.offset, 2, 1, __FILE__, __LINE__);
		state_register_entry(machine, module, tag, i, "cpustate->pixelcache[i].bitpend", &pc.bitpend, 1, 1, __FILE__, __LINE__);
		state_register_entry(machine, module, tag, i, "cpustate->pixelcache[i].data", pc.data, 1, 8, __FILE__, __LINE__);
	}
	state_register_entry(machine, module, tag, 0, "cpustate->icount", &s->icount, 4, 1, __FILE__, __LINE__);
}

void clear_registers(superfx_state *s)
{
	std::memset(s->r, 0, sizeof(s->r));
	s->pbr = s->rombr = s->rambr = 0;
	s->cbr = 0;
	s->scbr = s->scmr = s->colr = s->por = s->bramr = 0;
	s->vcr = 4;
	s->cfgr = s->clsr = 0;
	s->pipeline = 0x01;
	s->ramaddr = 0;
	s->r15_modified = 0;
	s->sfr = 0;
	s->sreg_idx = s->dreg_idx = 0;
}

void superfx_init(running_device *device, cpu_irq_callback)
{
	superfx_state *s = get_safe_token(device);
	std::memset(static_cast<void *>(s), 0, sizeof(*s));
	clear_registers(s);
	update_speed(s);
	for (superfx_pixelcache &pc : s->pixelcache)
	{
		pc.offset = 0xffff;
		pc.bitpend = 0;
	}
	s->device = device;
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	if (device->baseconfig->static_config != nullptr)
	{
		s->intf = *static_cast<const superfx_interface *>(device->baseconfig->static_config);
		devcb_resolve_write_line(&s->irq_out, &s->intf.irq_out, device);
	}
	register_state(device, s);
}

void superfx_reset(running_device *device)
{
	superfx_state *s = get_safe_token(device);
	clear_registers(s);
	s->cache_access_speed = 2;
	s->memory_access_speed = 6;
	s->romcl = s->ramcl = 0;
	s->romdr = s->ramdr = 0;
	s->ramar = 0;
}

// The opcode and its two parameter bytes from the argument bytes, under the
// ALT mode of the status register.
DASM_ENTRY(superfx_dasm)
{
	(void)oprom;
	(void)options;
	const superfx_state *s = device != nullptr ? get_safe_token(device) : nullptr;
	return superfx_dasm_one(buffer, pc, opram[0], opram[1], opram[2], s != nullptr ? uint16_t(s->sfr & 0x300) : 0);
}

/* ----- registers ----- */

struct field_row
{
	const char *format;
	size_t      offset;
	uint8_t     size;
};

// Indices 20-38 in order.
#define SUPERFX_FIELD(format, field) { format, offsetof(superfx_state, field), sizeof(superfx_state::field) }
const field_row fields[] = {
	SUPERFX_FIELD("PBR:     %02X", pbr),     SUPERFX_FIELD("SFR:     %04X", sfr),
	SUPERFX_FIELD("ROMBR:   %02X", rombr),   SUPERFX_FIELD("RAMBR:   %02X", rambr),
	SUPERFX_FIELD("CBR:     %04X", cbr),     SUPERFX_FIELD("SCBR:    %02X", scbr),
	SUPERFX_FIELD("SCMR:    %02X", scmr),    SUPERFX_FIELD("COLR     %02X", colr),
	SUPERFX_FIELD("POR:     %02X", por),     SUPERFX_FIELD("BRAMR:   %02X", bramr),
	SUPERFX_FIELD("VCR:     %02X", vcr),     SUPERFX_FIELD("CFGR:    %02X", cfgr),
	SUPERFX_FIELD("CLSR:    %02X", clsr),    SUPERFX_FIELD("ROMCL:   %08X", romcl),
	SUPERFX_FIELD("ROMDR:   %02X", romdr),   SUPERFX_FIELD("RAMCL:   %08X", ramcl),
	SUPERFX_FIELD("RAMAR:   %04X", ramar),   SUPERFX_FIELD("RAMDR:   %02X", ramdr),
	SUPERFX_FIELD("RAMADDR: %04X", ramaddr),
};
#undef SUPERFX_FIELD
static_assert(sizeof(fields) / sizeof(fields[0]) == SUPERFX_RAMADDR - SUPERFX_PBR + 1, "one row a register");

uint32_t field_get(const superfx_state *s, const field_row &f)
{
	const uint8_t *p = reinterpret_cast<const uint8_t *>(s) + f.offset;
	uint32_t v = 0;
	std::memcpy(&v, p, f.size);   // little-endian host
	return v;
}

void field_set(superfx_state *s, const field_row &f, uint64_t value)
{
	const uint32_t v = uint32_t(value);
	std::memcpy(reinterpret_cast<uint8_t *>(s) + f.offset, &v, f.size);
}

bool register_value(const superfx_state *s, uint32_t index, int64_t &v)
{
	if (index == SUPERFX_PC || index == REG_GENPC)
		v = int64_t((uint32_t(s->pbr) << 16) | s->r[15]) - 1;
	else if (index == SUPERFX_DREG)
		v = s->dreg_idx;
	else if (index == SUPERFX_SREG)
		v = s->sreg_idx;
	else if (index >= SUPERFX_R0 && index <= SUPERFX_R15)
		v = s->r[index - SUPERFX_R0];
	else if (index >= SUPERFX_PBR && index <= SUPERFX_RAMADDR)
		v = field_get(s, fields[index - SUPERFX_PBR]);
	else
		return false;
	return true;
}

void register_text(const superfx_state *s, uint32_t index, char *text)
{
	if (index == SUPERFX_PC)
		std::snprintf(text, DEVICE_INFO_STRING_SIZE, "PC:      %06X", (uint32_t(s->pbr) << 16) | s->r[15]);
	else if (index == SUPERFX_DREG)
		std::snprintf(text, DEVICE_INFO_STRING_SIZE, "DREG:    R%d", s->dreg_idx);
	else if (index == SUPERFX_SREG)
		std::snprintf(text, DEVICE_INFO_STRING_SIZE, "SREG:    R%d", s->sreg_idx);
	else if (index >= SUPERFX_R0 && index <= SUPERFX_R15)
	{
		const uint32_t n = index - SUPERFX_R0;
		std::snprintf(text, DEVICE_INFO_STRING_SIZE, n < 10 ? "R%u:      %04X" : "R%u:     %04X", n, s->r[n]);
	}
	else if (index >= SUPERFX_PBR && index <= SUPERFX_RAMADDR)
		std::snprintf(text, DEVICE_INFO_STRING_SIZE, fields[index - SUPERFX_PBR].format,
		              field_get(s, fields[index - SUPERFX_PBR]));
}

void superfx_set_info(running_device *device, uint32_t state, cpuinfo *info)
{
	superfx_state *s = get_safe_token(device);
	if (state < CPUINFO_REGISTER || state > CPUINFO_REGISTER + REG_GENPC)
		return;
	const uint32_t index = state - CPUINFO_REGISTER;
	if (index == SUPERFX_PC || index == REG_GENPC)
		s->r[15] = uint16_t(info->i);
	else if (index >= SUPERFX_R0 && index <= SUPERFX_R15)
		s->r[index - SUPERFX_R0] = uint16_t(info->i);
	else if (index >= SUPERFX_PBR && index <= SUPERFX_RAMADDR)
		field_set(s, fields[index - SUPERFX_PBR], uint64_t(info->i));
}

// clang-format off
constexpr cpu_core_facts superfx_facts = {
	ENDIANNESS_LITTLE,
	{ { 8, 32, 0 }, {}, {}, {} },
	sizeof(superfx_state),
	0, 0,               // input lines, default IRQ vector
	1, 1,               // clock multiplier, divider
	1, 3, 1, 1,         // instruction bytes, cycles
	"SuperFX", "SuperFX", "1.0", "src/emu/cpu/superfx/superfx.cpp",
	"SuperFX core of the drux project, written from the chip's published programming model",
};
// clang-format on

} // anonymous namespace

/* ----- the main CPU's window ----- */

uint8_t superfx_register_r(running_device *device, uint32_t offset)
{
	superfx_state *s = get_safe_token(device);
	if (offset >= 0x3000 && offset <= 0x301f)
	{
		const uint16_t r = s->r[(offset >> 1) & 15];
		return uint8_t((offset & 1) ? r >> 8 : r);
	}
	if (offset >= 0x3100 && offset <= 0x32ff)
		return s->cache.buffer[((offset - 0x3100) + s->cbr) & 0x1ff];
	switch (offset)
	{
		case 0x3030: return uint8_t(s->sfr);
		case 0x3031:
		{
			const uint8_t v = uint8_t(s->sfr >> 8);
			s->irq = 0;
			s->sfr &= uint16_t(~SUPERFX_SFR_IRQ);
			devcb_call_write_line(&s->irq_out, 0);
			return v;
		}
		case 0x3034: return s->pbr;
		case 0x3036: return s->rombr;
		case 0x303b: return s->vcr;
		case 0x303c: return s->rambr;
		case 0x303e: return uint8_t(s->cbr);
		case 0x303f: return uint8_t(s->cbr >> 8);
		default:     return 0;
	}
}

void superfx_register_w(running_device *device, uint32_t offset, uint8_t data)
{
	superfx_state *s = get_safe_token(device);
	if (offset >= 0x3000 && offset <= 0x301f)
	{
		uint16_t &r = s->r[(offset >> 1) & 15];
		r = (offset & 1) ? uint16_t((r & 0x00ff) | (data << 8)) : uint16_t((r & 0xff00) | data);
		if (offset == 0x301f)
			s->sfr |= SUPERFX_SFR_GO;
		return;
	}
	if (offset >= 0x3100 && offset <= 0x32ff)
	{
		const uint32_t i = ((offset - 0x3100) + s->cbr) & 0x1ff;
		s->cache.buffer[i] = data;
		if ((i & 15) == 15)
			s->cache.valid[i >> 4] = 1;
		return;
	}
	switch (offset)
	{
		case 0x3030:
		{
			const bool was_running = (s->sfr & SUPERFX_SFR_GO) != 0;
			s->sfr = uint16_t((s->sfr & 0xff00) | data);
			if (was_running && !(data & SUPERFX_SFR_GO))
			{
				s->cbr = 0;
				cache_flush(s);
			}
			break;
		}
		case 0x3031: s->sfr = uint16_t((s->sfr & 0x00ff) | (data << 8)); break;
		case 0x3033: s->bramr = data & 1; break;
		case 0x3034:
			s->pbr = data & 0x7f;
			cache_flush(s);
			break;
		case 0x3037:
			s->cfgr = data;
			update_speed(s);
			break;
		case 0x3038: s->scbr = data; break;
		case 0x3039:
			s->clsr = data & 1;
			update_speed(s);
			break;
		case 0x303a: s->scmr = data; break;
		default: break;
	}
}

int superfx_access_rom(running_device *device)
{
	const superfx_state *s = get_safe_token(device);
	return (!(s->sfr & SUPERFX_SFR_GO) || !(s->scmr & 0x08)) ? 1 : 0;
}

int superfx_access_ram(running_device *device)
{
	const superfx_state *s = get_safe_token(device);
	return (!(s->sfr & SUPERFX_SFR_GO) || !(s->scmr & 0x10)) ? 1 : 0;
}

void superfx_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	superfx_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	if (state >= CPUINFO_REGISTER && state <= CPUINFO_REGISTER + REG_GENPC)
	{
		int64_t v = 0;
		if (s != nullptr && register_value(s, state - CPUINFO_REGISTER, v))
			info->i = v;
		return;
	}
	if (state >= CPUINFO_STR_REGISTER + SUPERFX_PC && state <= CPUINFO_STR_REGISTER + SUPERFX_RAMADDR)
	{
		if (s != nullptr)
			register_text(s, state - CPUINFO_STR_REGISTER, info->s);
		return;
	}
	switch (state)
	{
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_FCT_SET_INFO:    info->f = reinterpret_cast<genf>(superfx_set_info); break;
		case CPUINFO_FCT_INIT:        info->f = reinterpret_cast<genf>(superfx_init); break;
		case CPUINFO_FCT_RESET:       info->f = reinterpret_cast<genf>(superfx_reset); break;
		case CPUINFO_FCT_EXIT:        info->f = nullptr; break;
		case CPUINFO_FCT_EXECUTE:     info->f = reinterpret_cast<genf>(superfx_execute); break;
		case CPUINFO_FCT_BURN:        info->f = nullptr; break;
		case CPUINFO_FCT_DISASSEMBLE: info->f = reinterpret_cast<genf>(superfx_dasm); break;
		case CPUINFO_STR_FLAGS:       cpu_core_copy_text(info, " "); break;
		default: cpu_core_default_info(superfx_facts, state, info); break;
	}
}
