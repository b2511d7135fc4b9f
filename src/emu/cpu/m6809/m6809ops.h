// m6809ops.h - the instruction bodies that the 6809 and 6309 cores' page-0
// switches share, as case macros over the execute loop's locals.
//
// The including core provides, at the point of use: the state pointer m
// (with dp), the locals pc, cc, acca, accb (A and B, 32-bit) and ea (the effective
// address), the access macros below
// (ARG, ARG16, RD, WR, RD16, WR16, CALL), indexed_address(m), and:
//   M6809_UNARY(cc, lo, v)  the unary operation of nibble lo
//   M6809_ST8(base, R)      the store row of an accumulator
//   M6809_INDEXED_DONE      a statement run after an indexed address
//                           (it may leave the case with break)
// Include m6809opsend.h after the switch to drop the names.
#pragma once

#include "emu/cpu/cpucore.h"
#include "emu/cpu/m6809/m6809alu.h"
#include "emu/forceinline.h"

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
#define ARG16() [&]() DRUX_ALWAYS_INLINE { const uint32_t hi_ = ARG(); return (hi_ << 8) | ARG(); }()
#define RD(a) rd_local(a)
#define WR(a, v) wr_local((a), (v))
#define RD16(a) [&](uint32_t a_) DRUX_ALWAYS_INLINE { const uint32_t hi_ = RD(a_); return (hi_ << 8) | RD(a_ + 1); }(a)
#define WR16(a, v) [&](uint32_t a_, uint32_t v_) DRUX_ALWAYS_INLINE { WR(a_, v_ >> 8); WR(a_ + 1, v_); }((a), (v))
#define CALL(expr) [&]() DRUX_ALWAYS_INLINE { out(); const uint32_t r_ = uint32_t(expr); in(); return r_; }()
#define CALLV(stmt) do { out(); stmt; in(); } while (0)
// D of the loop's A and B: two 32-bit locals, since a byte written into a
// 16-bit pair is a partial-register merge on the accumulator's chain.
#define D_GET() ((acca << 8) | accb)
#define D_SET(v) do { const uint32_t d_ = (v); acca = (d_ >> 8) & 0xff; accb = d_ & 0xff; } while (0)

// The loop's inline accessors over the program space.
#define M6809_LOCAL_ACCESSORS \
	const auto rd_local = [&](uint32_t a) DRUX_ALWAYS_INLINE { \
		return uint32_t(cpu_read_byte_synced(program, a & 0xffff, out, in)); \
	}; \
	const auto wr_local = [&](uint32_t a, uint32_t v) DRUX_ALWAYS_INLINE { \
		cpu_write_byte_synced(program, a & 0xffff, uint8_t(v), out, in); \
	}

// The four modes of rows 8-F with the operand in v (8-bit).
#define OP8(base, body) \
	case (base) + 0x00: { const uint32_t v = ARG(); body; } break; \
	case (base) + 0x10: { ea = m->dp.w | ARG(); const uint32_t v = RD(ea); body; } break; \
	case (base) + 0x20: { ea = uint16_t(CALL(indexed_address(m))); M6809_INDEXED_DONE; const uint32_t v = RD(ea); body; } break; \
	case (base) + 0x30: { ea = ARG16(); const uint32_t v = RD(ea); body; } break;
#define OP16(base, body) \
	case (base) + 0x00: { const uint32_t v = ARG16(); body; } break; \
	case (base) + 0x10: { ea = m->dp.w | ARG(); const uint32_t v = RD16(ea); body; } break; \
	case (base) + 0x20: { ea = uint16_t(CALL(indexed_address(m))); M6809_INDEXED_DONE; const uint32_t v = RD16(ea); body; } break; \
	case (base) + 0x30: { ea = ARG16(); const uint32_t v = RD16(ea); body; } break;
// Direct, indexed and extended with the address in ea.
#define OPEA(base, body) \
	case (base) + 0x10: ea = m->dp.w | ARG(); body; break; \
	case (base) + 0x20: ea = uint16_t(CALL(indexed_address(m))); M6809_INDEXED_DONE; body; break; \
	case (base) + 0x30: ea = ARG16(); body; break;
// A conditional branch: a case of its own, so that the condition is a
// constant of the case and not a second jump on the opcode.
#define BCOND(op) \
	case (op): \
	{ \
		const uint32_t offset_ = ARG(); \
		if (branch_taken(cc, (op) & 15)) \
			pc = uint16_t(pc + sext8(offset_)); \
		break; \
	}
// The unary row of memory: read, operate, write (TST only reads).
#define UNARY_MEM(op) \
	{ \
		const uint32_t v = RD(ea); \
		const uint32_t r = M6809_UNARY(cc, (op) & 15, v); \
		if (((op) & 15) != 0xd) \
			WR(ea, r); \
	}
#define UNARY3(op) \
	case (op): ea = m->dp.w | ARG(); UNARY_MEM(op); break; \
	case (op) + 0x60: ea = uint16_t(CALL(indexed_address(m))); M6809_INDEXED_DONE; UNARY_MEM(op); break; \
	case (op) + 0x70: ea = ARG16(); UNARY_MEM(op); break; \
	case (op) + 0x40: acca = uint8_t(M6809_UNARY(cc, (op), acca)); break; \
	case (op) + 0x50: accb = uint8_t(M6809_UNARY(cc, (op), accb)); break;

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

// The page-0 cases both cores share: every row but the opcodes that differ
// (0x01, the immediate stores of rows 8 and C, 0xCD, and what the 6809 leaves
// undefined), which the core adds with its default.
#define M6809_SHARED_CASES \
	/* rows 0, 4, 5, 6, 7: unary operations and JMP */ \
	UNARY3(0x00) UNARY3(0x03) UNARY3(0x04) UNARY3(0x06) UNARY3(0x07) UNARY3(0x08) UNARY3(0x09) \
	UNARY3(0x0a) UNARY3(0x0c) UNARY3(0x0d) UNARY3(0x0f) \
	case 0x0e: pc = uint16_t((m->dp.w | ARG())); break;                     /* JMP */ \
	case 0x6e: \
	{ \
		const uint32_t target_ = CALL(indexed_address(m)); \
		M6809_INDEXED_DONE; \
		pc = uint16_t(target_); \
		break; \
	} \
	case 0x7e: pc = uint16_t(ARG16()); break; \
 \
	/* row 1 */ \
	case 0x10: CALLV(page10(m)); break; \
	case 0x11: CALLV(page11(m)); break; \
	case 0x12: break;                                                        /* NOP */ \
	case 0x13: CALLV(op_sync(m)); break; \
	case 0x16:                                                               /* LBRA */ \
	{ \
		const uint32_t offset_ = ARG16(); \
		pc = uint16_t(pc + offset_); \
		if (offset_ == 0xfffd && icount > 0) \
			icount = 0; \
		break; \
	} \
	case 0x17:                                                               /* LBSR */ \
	{ \
		const uint32_t offset_ = ARG16(); \
		CALLV(push16(m, m->s, pc)); \
		pc = uint16_t(pc + offset_); \
		break; \
	} \
	case 0x19: acca = uint8_t(daa8(cc, acca)); break;                     /* DAA */ \
	case 0x1a: cc |= uint8_t(ARG()); CALLV(check_irq_lines(m)); break;       /* ORCC */ \
	case 0x1c: cc &= uint8_t(ARG()); CALLV(check_irq_lines(m)); break;       /* ANDCC */ \
	case 0x1d:                                                               /* SEX */ \
		acca = (accb & 0x80) ? 0xff : 0x00; \
		cc = uint8_t((cc & ~(NF | ZF)) | nz16(D_GET())); \
		break; \
	case 0x1e: CALLV(op_exg(m)); break; \
	case 0x1f: CALLV(op_tfr(m)); break; \
 \
	/* row 2: short branches; BRA to itself ends the slice */ \
	case 0x20: \
	{ \
		const uint32_t offset_ = ARG(); \
		pc = uint16_t(pc + sext8(offset_)); \
		if (offset_ == 0xfe && icount > 0) \
			icount = 0; \
		break; \
	} \
	BCOND(0x21) BCOND(0x22) BCOND(0x23) BCOND(0x24) BCOND(0x25) BCOND(0x26) BCOND(0x27) \
	BCOND(0x28) BCOND(0x29) BCOND(0x2a) BCOND(0x2b) BCOND(0x2c) BCOND(0x2d) BCOND(0x2e) BCOND(0x2f) \
 \
	/* row 3: LEA sets Z for X and Y only; LEAS arms NMI */ \
	case 0x30: case 0x31: case 0x32: case 0x33: \
	{ \
		const uint32_t ea_ = CALL(indexed_address(m)); \
		M6809_INDEXED_DONE; \
		if (op == 0x30) \
			x.w = uint16_t(ea_); \
		else if (op == 0x31) \
			m->y.w = uint16_t(ea_); \
		else if (op == 0x32) \
		{ \
			m->s.w = uint16_t(ea_); \
			m->int_state |= M6809_LDS; \
		} \
		else \
			m->u.w = uint16_t(ea_); \
		if (op <= 0x31) \
			cc = uint8_t((cc & ~ZF) | (ea_ == 0 ? ZF : 0)); \
		break; \
	} \
	case 0x34: CALLV(op_push(m, m->s, m->u)); break; \
	case 0x35: CALLV(op_pull(m, m->s, m->u)); break; \
	case 0x36: CALLV(op_push(m, m->u, m->s)); break; \
	case 0x37: CALLV(op_pull(m, m->u, m->s)); break; \
	case 0x39: pc = CALL(pull16(m, m->s)); break;                  /* RTS */ \
	case 0x3a: x.w = uint16_t(x.w + accb); break;                 /* ABX */ \
	case 0x3b: CALLV(op_rti(m)); break; \
	case 0x3c: CALLV(op_cwai(m)); break; \
	case 0x3d:                                                               /* MUL */ \
	{ \
		const uint32_t p_ = acca * accb; \
		D_SET(p_); \
		cc = uint8_t((cc & ~(ZF | CF)) | (p_ == 0 ? ZF : 0) | ((p_ >> 7) & CF)); \
		break; \
	} \
	case 0x3f: CALLV(op_swi(m, 0xfffa, true)); break; \
 \
	/* rows 8-B: A and the 16-bit X forms */ \
	ACC_ROWS(0x80, acca) \
	OP16(0x83, D_SET(sub16(cc, D_GET(), v)))                       /* SUBD */ \
	OP16(0x8c, sub16(cc, x.w, v))                                          /* CMPX */ \
	case 0x8d:                                                               /* BSR */ \
	{ \
		const uint32_t offset_ = ARG(); \
		CALLV(push16(m, m->s, pc)); \
		pc = uint16_t(pc + sext8(offset_)); \
		break; \
	} \
	OPEA(0x8d, CALLV(push16(m, m->s, pc)); pc = ea)                /* JSR */ \
	OP16(0x8e, x.w = uint16_t(logic16(cc, v)))                             /* LDX */ \
	OPEA(0x8f, (logic16(cc, x.w), WR16(ea, x.w)))                   /* STX */ \
 \
	/* rows C-F: B and the 16-bit D and U forms */ \
	ACC_ROWS(0xc0, accb) \
	OP16(0xc3, D_SET(add16(cc, D_GET(), v)))                            /* ADDD */ \
	OP16(0xcc, D_SET(logic16(cc, v)))                                      /* LDD */ \
	OPEA(0xcd, (logic16(cc, D_GET()), WR16(ea, D_GET())))                   /* STD */ \
	OP16(0xce, m->u.w = uint16_t(logic16(cc, v)))                          /* LDU */ \
	OPEA(0xcf, (logic16(cc, m->u.w), WR16(ea, m->u.w)))             /* STU */
