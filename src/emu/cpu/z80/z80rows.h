// z80rows.h - the register halves and the rows of the opcode map that the
// Z80-family cores (Z80, Z180, LR35902) share: LD r,r' and the arithmetic
// rows, over the locals a, bc, de and hl of an execute loop and the core's
// RM(address) hook for (HL).
#pragma once

/* ----- register halves of a 16-bit local ----- */

#define HI(p) ((p) >> 8)
#define LO(p) ((p) & 0xff)
#define SETHI(p, v) p = ((p) & 0x00ff) | ((v) << 8)
#define SETLO(p, v) p = ((p) & 0xff00) | (v)

#define SET_B(v) SETHI(bc, v)
#define SET_C(v) SETLO(bc, v)
#define SET_D(v) SETHI(de, v)
#define SET_E(v) SETLO(de, v)
#define SET_H(v) SETHI(hl, v)
#define SET_L(v) SETLO(hl, v)
#define SET_A(v) a = (v)

/* ----- rows of the opcode map: B C D E H L (HL) A ----- */

#define LD_ROW(base, SET) \
	case base + 0: SET(HI(bc)); break; \
	case base + 1: SET(LO(bc)); break; \
	case base + 2: SET(HI(de)); break; \
	case base + 3: SET(LO(de)); break; \
	case base + 4: SET(HI(hl)); break; \
	case base + 5: SET(LO(hl)); break; \
	case base + 6: SET(RM(hl)); break; \
	case base + 7: SET(a); break;

#define ALU_ROW(base, OP) \
	case base + 0: OP(HI(bc)); break; \
	case base + 1: OP(LO(bc)); break; \
	case base + 2: OP(HI(de)); break; \
	case base + 3: OP(LO(de)); break; \
	case base + 4: OP(HI(hl)); break; \
	case base + 5: OP(LO(hl)); break; \
	case base + 6: OP(RM(hl)); break; \
	case base + 7: OP(a); break;
