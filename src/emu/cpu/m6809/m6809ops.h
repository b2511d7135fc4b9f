// m6809ops.h - the instruction bodies that the 6809 and 6309 cores' page-0
// switches share, as case macros over the execute loop's locals.
//
// The including core provides, at the point of use: the state pointer m
// (with ea and dp), the locals pc, cc and d, the access macros below
// (ARG, ARG16, RD, WR, RD16, WR16, CALL), indexed_address(m), and:
//   M6809_UNARY(cc, lo, v)  the unary operation of nibble lo
//   M6809_ST8(base, R)      the store row of an accumulator
//   M6809_INDEXED_DONE      a statement run after an indexed address
//                           (it may leave the case with break)
// Include m6809opsend.h after the switch to drop the names.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/m6809/m6809alu.h"

// One operand byte at the loop's PC through the direct region. The PC lives
// in a local of the loop; it is stored before anything that may reach a
// handler or look at the state (the out-of-line routines, the ways to a
// memory handler) and taken back after.
template<class Out, class In>
M6809_INLINE uint32_t m6809_fetch_local(address_space *program, uint32_t &pc, Out &out, In &in)
{
	const uint32_t v = cpu_fetch_byte_synced<false>(program, pc, out, in);
	pc = (pc + 1) & 0xffff;
	return v;
}

// The loop's accesses: operand bytes at pc, data bytes (16-bit values high
// byte first), and a call out of line with the locals stored around it.
// rd_local and wr_local are the core's inline accessors.
#define ARG() m6809_fetch_local(program, pc, out, in)
#define ARG16() [&]() __attribute__((always_inline)) { const uint32_t hi_ = ARG(); return (hi_ << 8) | ARG(); }()
#define RD(a) rd_local(a)
#define WR(a, v) wr_local((a), (v))
#define RD16(a) [&](uint32_t a_) __attribute__((always_inline)) { const uint32_t hi_ = RD(a_); return (hi_ << 8) | RD(a_ + 1); }(a)
#define WR16(a, v) [&](uint32_t a_, uint32_t v_) __attribute__((always_inline)) { WR(a_, v_ >> 8); WR(a_ + 1, v_); }((a), (v))
#define CALL(expr) [&]() __attribute__((always_inline)) { out(); const uint32_t r_ = uint32_t(expr); in(); return r_; }()
#define CALLV(stmt) do { out(); stmt; in(); } while (0)

// The loop's inline accessors over the program space.
#define M6809_LOCAL_ACCESSORS \
	const auto rd_local = [&](uint32_t a) __attribute__((always_inline)) { \
		return uint32_t(cpu_read_byte_synced(program, a & 0xffff, out, in)); \
	}; \
	const auto wr_local = [&](uint32_t a, uint32_t v) __attribute__((always_inline)) { \
		cpu_write_byte_synced(program, a & 0xffff, uint8_t(v), out, in); \
	}

// The four modes of rows 8-F with the operand in v (8-bit).
#define OP8(base, body) \
	case (base) + 0x00: { const uint32_t v = ARG(); body; } break; \
	case (base) + 0x10: { m->ea.w = uint16_t((m->dp.w | ARG())); const uint32_t v = RD(m->ea.w); body; } break; \
	case (base) + 0x20: { m->ea.w = uint16_t(CALL(indexed_address(m))); M6809_INDEXED_DONE; const uint32_t v = RD(m->ea.w); body; } break; \
	case (base) + 0x30: { m->ea.w = uint16_t(ARG16()); const uint32_t v = RD(m->ea.w); body; } break;
#define OP16(base, body) \
	case (base) + 0x00: { const uint32_t v = ARG16(); body; } break; \
	case (base) + 0x10: { m->ea.w = uint16_t((m->dp.w | ARG())); const uint32_t v = RD16(m->ea.w); body; } break; \
	case (base) + 0x20: { m->ea.w = uint16_t(CALL(indexed_address(m))); M6809_INDEXED_DONE; const uint32_t v = RD16(m->ea.w); body; } break; \
	case (base) + 0x30: { m->ea.w = uint16_t(ARG16()); const uint32_t v = RD16(m->ea.w); body; } break;
// Direct, indexed and extended with the address in m->ea.
#define OPEA(base, body) \
	case (base) + 0x10: m->ea.w = uint16_t((m->dp.w | ARG())); body; break; \
	case (base) + 0x20: m->ea.w = uint16_t(CALL(indexed_address(m))); M6809_INDEXED_DONE; body; break; \
	case (base) + 0x30: m->ea.w = uint16_t(ARG16()); body; break;
// The unary row of memory: read, operate, write (TST only reads).
#define UNARY_MEM(op) \
	{ \
		const uint32_t v = RD(m->ea.w); \
		const uint32_t r = M6809_UNARY(cc, (op) & 15, v); \
		if (((op) & 15) != 0xd) \
			WR(m->ea.w, r); \
	}
#define UNARY3(op) \
	case (op): m->ea.w = uint16_t((m->dp.w | ARG())); UNARY_MEM(op); break; \
	case (op) + 0x60: m->ea.w = uint16_t(CALL(indexed_address(m))); M6809_INDEXED_DONE; UNARY_MEM(op); break; \
	case (op) + 0x70: m->ea.w = uint16_t(ARG16()); UNARY_MEM(op); break; \
	case (op) + 0x40: d.b.h = uint8_t(M6809_UNARY(cc, (op), d.b.h)); break; \
	case (op) + 0x50: d.b.l = uint8_t(M6809_UNARY(cc, (op), d.b.l)); break;

// The 8-bit accumulator operations of a row pair (A at 0x80, B at 0xC0).
#define ACC_ROWS(base, R) \
	OP8((base) + 0x0, R = uint8_t(sub8(cc, R, v, 0)))                 /* SUB */ \
	OP8((base) + 0x1, sub8(cc, R, v, 0))                              /* CMP */ \
	OP8((base) + 0x2, R = uint8_t(sub8(cc, R, v, cc & CF)))        /* SBC */ \
	OP8((base) + 0x4, R = uint8_t(logic8(cc, R & v)))                 /* AND */ \
	OP8((base) + 0x5, logic8(cc, R & v))                              /* BIT */ \
	OP8((base) + 0x6, R = uint8_t(logic8(cc, v)))                     /* LD */ \
	M6809_ST8((base) + 0x7, R)                                       /* ST */ \
	OP8((base) + 0x8, R = uint8_t(logic8(cc, R ^ v)))                 /* EOR */ \
	OP8((base) + 0x9, R = uint8_t(add8(cc, R, v, cc & CF)))        /* ADC */ \
	OP8((base) + 0xa, R = uint8_t(logic8(cc, R | v)))                 /* OR */ \
	OP8((base) + 0xb, R = uint8_t(add8(cc, R, v, 0)))                 /* ADD */

