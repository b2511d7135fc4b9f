// sc61860.cpp - the Sharp SC61860.
//
// One switch on the opcode; the base costs are a table laid out as the
// opcode map, the block forms add their per-byte costs where they run.
// Opcodes and operands come from the direct region, external data through
// the memory system; internal RAM is the state record's array.
#include "emu/cpu/sc61860/sc61860.h"

#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memdirect.h"

#include <cstddef>
#include <cstring>

namespace {

inline sc61860_state *get_safe_token(running_device *device)
{
	return static_cast<sc61860_state *>(cpu_get_context(device));
}

#define SC_ROW(index, symbol, field, mask, size, format, flags) \
	cpu_state_row(index, symbol, offsetof(sc61860_state, field), mask, size, flags, format)

// clang-format off
const cpu_state_entry sc61860_state_entries[] = {
	SC_ROW(SC61860_PC, "PC", PC, 0xffff, 2, "%04X", 0),
	SC_ROW(REG_GENPC, "GENPC", PC, 0xffff, 2, "%04X", CSE_NOSHOW),
	SC_ROW(SC61860_DP, "DP", DP, 0xffff, 2, "%04X", 0),
	SC_ROW(SC61860_P, "P", P, 0x7f, 1, "%02X", 0),
	SC_ROW(SC61860_Q, "Q", Q, 0x7f, 1, "%02X", 0),
	SC_ROW(SC61860_R, "R", R, 0x7f, 1, "%02X", 0),
	SC_ROW(REG_GENSP, "GENSP", R, 0x7f, 1, "%02X", CSE_NOSHOW),
	SC_ROW(SC61860_CARRY, "CARRY", carry, 0x01, 1, "%01X", 0),
	SC_ROW(SC61860_ZERO, "ZERO", zero, 0x01, 1, "%01X", 0),
	SC_ROW(SC61860_I, "I", ram[0], 0xff, 1, "%02X", 0),
	SC_ROW(SC61860_J, "J", ram[1], 0xff, 1, "%02X", 0),
	SC_ROW(SC61860_A, "A", ram[2], 0xff, 1, "%02X", 0),
	SC_ROW(SC61860_B, "B", ram[3], 0xff, 1, "%02X", 0),
	SC_ROW(SC61860_X, "X", ram[4], 0xffff, 2, "%04X", 0),   // XL, XH: host order is little-endian
	SC_ROW(SC61860_Y, "Y", ram[6], 0xffff, 2, "%04X", 0),
	SC_ROW(SC61860_H, "H", H, 0xff, 1, "%02X", 0),
};
// clang-format on

enum : uint8_t { I = 0, J = 1, A = 2, B = 3, XL = 4, XH = 5, YL = 6, YH = 7, K = 8, L = 9, V = 10, W = 11 };
const uint8_t PORT_A = 0x5c, PORT_B = 0x5d, PORT_C = 0x5f;

/* ----- base costs in CPU cycles, the opcode map ----- */

// Conditional relative jumps are listed not taken (taken + 3); LOOP not
// taken (taken + 3). Block forms: the per-byte cost is added as they run.
// clang-format off
constexpr uint8_t CYCLES[256] = {
	//0  1  2  3  4  5  6  7    8  9  A  B  C  D  E  F
	  4, 4, 4, 4, 6, 6, 6, 6,   5, 6, 5, 6, 7, 7, 7, 7,   // 00 LII LIJ LIA LIB IX DX IY DY | MVW EXW MVB EXB ADN SBN ADW SBW
	  8, 5, 4, 4, 5, 5, 8, 5,   5, 7, 5, 7, 5, 5, 5, 4,   // 10 LIDP LIDL LIP LIQ ADB SBB | MVWD EXWD MVBD EXBD SRW SLW FILM FILD
	  2, 2, 2, 2, 7, 7, 6, 6,   4, 4, 4, 4, 7, 7, 2, 7,   // 20 LDP LDQ LDR - IXL DXL IYS DYS | JRNZP JRNZM JRNCP JRNCM JRP JRM - LOOP
	  2, 2, 2, 2, 3,11, 2, 4,   4, 4, 4, 4, 2, 2, 2, 2,   // 30 STP STQ STR - PUSH DATA - RTN | JRZP JRZM JRCP JRCM
	  4, 4, 4, 4, 3, 3, 3, 3,   4, 4, 4, 4, 2, 2, 6, 4,   // 40 INCI DECI INCA DECA ADM SBM ANMA ORMA | INCK DECK INCV DECV INA NOPW WAIT IPXL
	  2, 2, 2, 3, 3, 3, 3, 3,   2, 2, 2, 2, 2, 3, 2, 3,   // 50 INCP DECP STD MVDM READM MVMD READ LDD | SWP LDM SL POP - OUTA - OUTF
	  4, 4, 4, 4, 4, 4, 4, 4,   2, 5, 2, 4, 2, 2, 2, 4,   // 60 ANIM ORIM TSIM CPIM ANIA ORIA TSIA CPIA | - ETC - TEST - - - IPXH
	  4, 4, 2, 2, 4, 4, 2, 2,   8, 6, 9, 2, 6, 6, 6, 6,   // 70 ADIM SBIM - - ADIA SBIA | CALL JP PTC - JPNZ JPNC JPZ JPC
	  2, 2, 2, 2, 2, 2, 2, 2,   2, 2, 2, 2, 2, 2, 2, 2,   // 80 LP
	  2, 2, 2, 2, 2, 2, 2, 2,   2, 2, 2, 2, 2, 2, 2, 2,   // 90 LP
	  2, 2, 2, 2, 2, 2, 2, 2,   2, 2, 2, 2, 2, 2, 2, 2,   // A0 LP
	  2, 2, 2, 2, 2, 2, 2, 2,   2, 2, 2, 2, 2, 2, 2, 2,   // B0 LP
	  4, 4, 4, 4, 3, 3, 2, 3,   4, 4, 4, 4, 2, 2, 3, 2,   // C0 INCJ DECJ INCB DECB ACDM SBCM - CPMA | INCL DECL INCW DECW INB - NOPT
	  2, 2, 2, 2, 6, 6, 6, 2,   2, 2, 3, 3, 2, 2, 2, 2,   // D0 SC RC SR - ANID ORID TSID | LEAVE - EXAB EXAM - OUTB - OUTC
	  7, 7, 7, 7, 7, 7, 7, 7,   7, 7, 7, 7, 7, 7, 7, 7,   // E0 CAL
	  7, 7, 7, 7, 7, 7, 7, 7,   7, 7, 7, 7, 7, 7, 7, 7,   // F0 CAL
};
// clang-format on
static_assert(CYCLES[0x10] == 8 && CYCLES[0x78] == 8 && CYCLES[0x37] == 4 && CYCLES[0xe5] == 7, "spot values");
static_assert(CYCLES[0x2f] == 7 && CYCLES[0x28] == 4 && CYCLES[0x6b] == 4 && CYCLES[0x80] == 2, "spot values");

const int JUMP_TAKEN = 3;

/* ----- the buses ----- */

inline uint8_t fetch(sc61860_state *s)
{
	const uint8_t v = direct_read_decrypted_byte(s->program, s->PC);
	s->PC = uint16_t(s->PC + 1);
	return v;
}

inline uint16_t fetch16(sc61860_state *s)
{
	const uint8_t hi = fetch(s);
	return uint16_t((hi << 8) | fetch(s));
}

inline uint8_t rd(sc61860_state *s, uint16_t a) { return memory_read_byte_8be(s->program, a); }
inline void wr(sc61860_state *s, uint16_t a, uint8_t v) { memory_write_byte_8be(s->program, a, v); }

inline uint8_t &iram(sc61860_state *s, uint8_t a) { return s->ram[a & 0x7f]; }
inline uint16_t reg16(const sc61860_state *s, uint8_t lo) { return uint16_t(s->ram[lo] | (s->ram[lo + 1] << 8)); }
inline void set_reg16(sc61860_state *s, uint8_t lo, uint16_t v)
{
	s->ram[lo] = uint8_t(v);
	s->ram[lo + 1] = uint8_t(v >> 8);
}

/* ----- arithmetic ----- */

inline uint8_t add(sc61860_state *s, uint8_t a, uint8_t b, unsigned c)
{
	const unsigned r = unsigned(a) + b + c;
	s->carry = r > 0xff;
	s->zero = (r & 0xff) == 0;
	return uint8_t(r);
}

inline uint8_t sub(sc61860_state *s, uint8_t a, uint8_t b, unsigned c)
{
	const int r = int(a) - b - int(c);
	s->carry = r < 0;
	s->zero = (r & 0xff) == 0;
	return uint8_t(r);
}

inline uint8_t logic(sc61860_state *s, uint8_t v)
{
	s->zero = v == 0;
	return v;
}

// Two BCD digits with a carry in and out.
inline uint8_t bcd_add(uint8_t a, uint8_t b, uint8_t &c)
{
	int lo = (a & 15) + (b & 15) + c, hi = (a >> 4) + (b >> 4);
	if (lo > 9) { lo -= 10; hi++; }
	c = hi > 9;
	if (c) hi -= 10;
	return uint8_t(((hi & 15) << 4) | (lo & 15));
}

inline uint8_t bcd_sub(uint8_t a, uint8_t b, uint8_t &c)
{
	int lo = (a & 15) - (b & 15) - c, hi = (a >> 4) - (b >> 4);
	if (lo < 0) { lo += 10; hi--; }
	c = hi < 0;
	if (c) hi += 10;
	return uint8_t(((hi & 15) << 4) | (lo & 15));
}

// INCx and DECx on an internal register: Q names it, C and Z follow.
inline void inc_dec(sc61860_state *s, uint8_t r, int delta)
{
	s->Q = r;
	s->ram[r] = delta > 0 ? add(s, s->ram[r], 1, 0) : sub(s, s->ram[r], 1, 0);
}

/* ----- the stack ----- */

inline void push16(sc61860_state *s, uint16_t v)
{
	s->R = (s->R - 2) & 0x7f;
	iram(s, s->R) = uint8_t(v);
	iram(s, s->R + 1) = uint8_t(v >> 8);
}

inline uint16_t pop16(sc61860_state *s)
{
	const uint16_t v = uint16_t(iram(s, s->R) | (iram(s, s->R + 1) << 8));
	s->R = (s->R + 2) & 0x7f;
	return v;
}

/* ----- block forms: n bytes, their per-byte costs returned ----- */

// MVW, MVB: (P) <- (Q) upward.
int move_iq(sc61860_state *s, int n)
{
	for (int i = 0; i < n; i++)
	{
		iram(s, s->P) = iram(s, s->Q);
		s->P = (s->P + 1) & 0x7f;
		s->Q = (s->Q + 1) & 0x7f;
	}
	return 2 * n;
}

int exchange_iq(sc61860_state *s, int n)
{
	for (int i = 0; i < n; i++)
	{
		const uint8_t t = iram(s, s->P);
		iram(s, s->P) = iram(s, s->Q);
		iram(s, s->Q) = t;
		s->P = (s->P + 1) & 0x7f;
		s->Q = (s->Q + 1) & 0x7f;
	}
	return 3 * n;
}

// MVWD, MVBD: (P) <- (DP) upward.
int move_dp(sc61860_state *s, int n)
{
	for (int i = 0; i < n; i++)
	{
		iram(s, s->P) = rd(s, s->DP);
		s->P = (s->P + 1) & 0x7f;
		s->DP = uint16_t(s->DP + 1);
	}
	return 4 * n;
}

int exchange_dp(sc61860_state *s, int n)
{
	for (int i = 0; i < n; i++)
	{
		const uint8_t t = iram(s, s->P);
		iram(s, s->P) = rd(s, s->DP);
		wr(s, s->DP, t);
		s->P = (s->P + 1) & 0x7f;
		s->DP = uint16_t(s->DP + 1);
	}
	return 6 * n;
}

// ADN, SBN (A into the lowest byte at P) and ADW, SBW ((Q) into (P)): BCD,
// downward from the lowest byte; Z when every result byte is 0.
int bcd_block(sc61860_state *s, int n, bool with_q, bool subtract)
{
	uint8_t c = 0, any = 0;
	for (int i = 0; i < n; i++)
	{
		const uint8_t b = with_q ? iram(s, s->Q) : (i == 0 ? s->ram[A] : 0);
		uint8_t &d = iram(s, s->P);
		d = subtract ? bcd_sub(d, b, c) : bcd_add(d, b, c);
		any |= d;
		s->P = (s->P - 1) & 0x7f;
		if (with_q)
			s->Q = (s->Q - 1) & 0x7f;
	}
	s->carry = c;
	s->zero = any == 0;
	return 3 * n;
}

// SRW: one digit right over the bytes from P up (P the most significant);
// SLW: one digit left over the bytes from P down (P the least significant).
int shift_digits(sc61860_state *s, int n, bool right)
{
	uint8_t in = 0;
	for (int i = 0; i < n; i++)
	{
		uint8_t &d = iram(s, s->P);
		const uint8_t v = d;
		if (right)
		{
			d = uint8_t((v >> 4) | (in << 4));
			in = v & 15;
			s->P = (s->P + 1) & 0x7f;
		}
		else
		{
			d = uint8_t((v << 4) | in);
			in = v >> 4;
			s->P = (s->P - 1) & 0x7f;
		}
	}
	return n;
}

/* ----- the machine's routines ----- */

inline int poll(const sc61860_state *s, int (*routine)(running_device *))
{
	return routine != nullptr ? routine(s->device) : 0;
}

uint8_t test_status(const sc61860_state *s)
{
	const sc61860_interface *f = s->intf;
	uint8_t v = uint8_t((s->t512ms ? 0x01 : 0) | (s->t2ms ? 0x02 : 0));
	if (f != nullptr)
	{
		if (poll(s, f->brk)) v |= 0x08;
		if (poll(s, f->reset)) v |= 0x40;
		if (poll(s, f->x)) v |= 0x80;
	}
	return v;
}

inline uint8_t port_in(sc61860_state *s, uint8_t (*routine)(running_device *))
{
	const uint8_t v = routine != nullptr ? routine(s->device) : 0;
	s->zero = v == 0;
	return v;
}

inline void port_out(sc61860_state *s, void (*routine)(running_device *, uint8_t), uint8_t index)
{
	if (routine != nullptr)
		routine(s->device, s->ram[index]);
}

/* ----- the instructions ----- */

// Runs op (its operands follow at PC); returns its cycles.
int execute_one(sc61860_state *s, uint8_t op)
{
	int cycles = CYCLES[op];
	uint8_t *const r = s->ram;
	const sc61860_interface *const f = s->intf;
	if (op >= 0x80)
	{
		if (op < 0xc0)                                          // LP n
		{
			s->P = op & 0x3f;
			return cycles;
		}
		if (op >= 0xe0)                                         // CAL nnnn (13 bits)
		{
			const uint16_t target = uint16_t(((op & 0x1f) << 8) | fetch(s));
			push16(s, s->PC);
			s->PC = target;
			return cycles;
		}
	}
	switch (op)
	{
		case 0x00: r[I] = fetch(s); break;                      // LII
		case 0x01: r[J] = fetch(s); break;                      // LIJ
		case 0x02: r[A] = fetch(s); break;                      // LIA
		case 0x03: r[B] = fetch(s); break;                      // LIB
		case 0x04: case 0x05: case 0x06: case 0x07:             // IX DX IY DY
		{
			const uint8_t lo = (op & 2) ? YL : XL;
			s->DP = uint16_t(reg16(s, lo) + ((op & 1) ? -1 : 1));
			set_reg16(s, lo, s->DP);
			break;
		}
		case 0x08: cycles += move_iq(s, r[I] + 1); break;       // MVW
		case 0x09: cycles += exchange_iq(s, r[I] + 1); break;   // EXW
		case 0x0a: cycles += move_iq(s, r[J] + 1); break;       // MVB
		case 0x0b: cycles += exchange_iq(s, r[J] + 1); break;   // EXB
		case 0x0c: cycles += bcd_block(s, r[I] + 1, false, false); break;   // ADN
		case 0x0d: cycles += bcd_block(s, r[I] + 1, false, true); break;    // SBN
		case 0x0e: cycles += bcd_block(s, r[I] + 1, true, false); break;    // ADW
		case 0x0f: cycles += bcd_block(s, r[I] + 1, true, true); break;     // SBW

		case 0x10: case 0x16: s->DP = fetch16(s); break;        // LIDP
		case 0x11: case 0x17: s->DP = uint16_t((s->DP & 0xff00) | fetch(s)); break;   // LIDL
		case 0x12: s->P = fetch(s) & 0x7f; break;               // LIP
		case 0x13: s->Q = fetch(s) & 0x7f; break;               // LIQ
		case 0x14: case 0x15:                                   // ADB, SBB: (P+1, P) with B, A
		{
			uint8_t &lo = iram(s, s->P), &hi = iram(s, s->P + 1);
			if (op == 0x14)
			{
				lo = add(s, lo, r[A], 0);
				hi = add(s, hi, r[B], s->carry);
			}
			else
			{
				lo = sub(s, lo, r[A], 0);
				hi = sub(s, hi, r[B], s->carry);
			}
			s->zero = (lo | hi) == 0;
			break;
		}
		case 0x18: cycles += move_dp(s, r[I] + 1); break;       // MVWD
		case 0x19: cycles += exchange_dp(s, r[I] + 1); break;   // EXWD
		case 0x1a: cycles += move_dp(s, r[J] + 1); break;       // MVBD
		case 0x1b: cycles += exchange_dp(s, r[J] + 1); break;   // EXBD
		case 0x1c: cycles += shift_digits(s, r[I] + 1, true); break;    // SRW
		case 0x1d: cycles += shift_digits(s, r[I] + 1, false); break;   // SLW
		case 0x1e:                                              // FILM
			for (int i = 0; i <= r[I]; i++, s->P = (s->P + 1) & 0x7f)
				iram(s, s->P) = r[A];
			cycles += r[I] + 1;
			break;
		case 0x1f:                                              // FILD
			for (int i = 0; i <= r[I]; i++, s->DP = uint16_t(s->DP + 1))
				wr(s, s->DP, r[A]);
			cycles += 3 * (r[I] + 1);
			break;

		case 0x20: r[A] = s->P; break;                          // LDP
		case 0x21: r[A] = s->Q; break;                          // LDQ
		case 0x22: r[A] = s->R; break;                          // LDR
		case 0x24: case 0x25: case 0x26: case 0x27:             // IXL DXL IYS DYS
		{
			const uint8_t lo = (op & 2) ? YL : XL;
			s->DP = uint16_t(reg16(s, lo) + ((op & 1) ? -1 : 1));
			set_reg16(s, lo, s->DP);
			if (op & 2)
				wr(s, s->DP, r[A]);
			else
				r[A] = rd(s, s->DP);
			break;
		}
		case 0x28: case 0x29: case 0x2a: case 0x2b: case 0x2c: case 0x2d:   // JRNZ JRNC JR
		case 0x38: case 0x39: case 0x3a: case 0x3b:                         // JRZ JRC
		{
			const uint16_t base = s->PC;
			const uint8_t n = fetch(s);
			bool taken;
			switch (op & 0x16)
			{
				case 0x00: taken = !s->zero; break;
				case 0x02: taken = !s->carry; break;
				case 0x04: taken = true; break;
				case 0x10: taken = s->zero != 0; break;
				default: taken = s->carry != 0; break;
			}
			if (taken)
			{
				s->PC = uint16_t((op & 1) ? base - n : base + n);
				if ((op & 0x14) != 0x04)
					cycles += JUMP_TAKEN;
			}
			break;
		}
		case 0x2f:                                              // LOOP: (R) counts down, taken until it borrows
		{
			const uint16_t base = s->PC;
			const uint8_t n = fetch(s);
			uint8_t &count = iram(s, s->R);
			count = sub(s, count, 1, 0);
			if (!s->carry)
			{
				s->PC = uint16_t(base - n);
				cycles += JUMP_TAKEN;
			}
			else
				s->R = (s->R + 1) & 0x7f;
			break;
		}

		case 0x30: s->P = r[A] & 0x7f; break;                   // STP
		case 0x31: s->Q = r[A] & 0x7f; break;                   // STQ
		case 0x32: s->R = r[A] & 0x7f; break;                   // STR
		case 0x34:                                              // PUSH
			s->R = (s->R - 1) & 0x7f;
			iram(s, s->R) = r[A];
			break;
		case 0x35:                                              // DATA: (P) <- (BA) from the program space
		{
			uint16_t from = reg16(s, A);
			for (int i = 0; i <= r[I]; i++, from = uint16_t(from + 1), s->P = (s->P + 1) & 0x7f)
				iram(s, s->P) = rd(s, from);
			set_reg16(s, A, from);
			cycles += 4 * (r[I] + 1);
			break;
		}
		case 0x37: s->PC = pop16(s); break;                     // RTN

		case 0x40: inc_dec(s, I, 1); break;                     // INCI
		case 0x41: inc_dec(s, I, -1); break;                    // DECI
		case 0x42: inc_dec(s, A, 1); break;                     // INCA
		case 0x43: inc_dec(s, A, -1); break;                    // DECA
		case 0x44: iram(s, s->P) = add(s, iram(s, s->P), r[A], 0); break;   // ADM
		case 0x45: iram(s, s->P) = sub(s, iram(s, s->P), r[A], 0); break;   // SBM
		case 0x46: iram(s, s->P) = logic(s, iram(s, s->P) & r[A]); break;   // ANMA
		case 0x47: iram(s, s->P) = logic(s, iram(s, s->P) | r[A]); break;   // ORMA
		case 0x48: inc_dec(s, K, 1); break;                     // INCK
		case 0x49: inc_dec(s, K, -1); break;                    // DECK
		case 0x4a: inc_dec(s, V, 1); break;                     // INCV
		case 0x4b: inc_dec(s, V, -1); break;                    // DECV
		case 0x4c: r[A] = port_in(s, f != nullptr ? f->ina : nullptr); break;   // INA
		case 0x4d: break;                                       // NOPW
		case 0x4e: cycles += fetch(s); break;                   // WAIT n
		case 0x4f: break;                                       // IPXL: no XIN line here

		case 0x50: s->P = (s->P + 1) & 0x7f; break;             // INCP
		case 0x51: s->P = (s->P - 1) & 0x7f; break;             // DECP
		case 0x52: wr(s, s->DP, r[A]); break;                   // STD
		case 0x53: wr(s, s->DP, iram(s, s->P)); break;          // MVDM
		case 0x54: iram(s, s->P) = rd(s, s->PC); break;         // READM
		case 0x55: iram(s, s->P) = rd(s, s->DP); break;         // MVMD
		case 0x56: r[A] = rd(s, s->PC); break;                  // READ
		case 0x57: r[A] = rd(s, s->DP); break;                  // LDD
		case 0x58: r[A] = uint8_t((r[A] << 4) | (r[A] >> 4)); break;   // SWP
		case 0x59: r[A] = iram(s, s->P); break;                 // LDM
		case 0x5a:                                              // SL: through the carry
		{
			const uint8_t out = r[A] >> 7;
			r[A] = uint8_t((r[A] << 1) | s->carry);
			s->carry = out;
			break;
		}
		case 0x5b:                                              // POP
			r[A] = iram(s, s->R);
			s->R = (s->R + 1) & 0x7f;
			break;
		case 0x5d: port_out(s, f != nullptr ? f->outa : nullptr, PORT_A); break;   // OUTA
		case 0x5f: break;                                       // OUTF: port F0 has no routine

		case 0x60: iram(s, s->P) = logic(s, iram(s, s->P) & fetch(s)); break;   // ANIM
		case 0x61: iram(s, s->P) = logic(s, iram(s, s->P) | fetch(s)); break;   // ORIM
		case 0x62: logic(s, iram(s, s->P) & fetch(s)); break;   // TSIM
		case 0x63: sub(s, iram(s, s->P), fetch(s), 0); break;   // CPIM
		case 0x64: r[A] = logic(s, r[A] & fetch(s)); break;     // ANIA
		case 0x65: r[A] = logic(s, r[A] | fetch(s)); break;     // ORIA
		case 0x66: logic(s, r[A] & fetch(s)); break;            // TSIA
		case 0x67: sub(s, r[A], fetch(s), 0); break;            // CPIA
		case 0x69:                                              // ETC: H cases of (value, target), then the default
		{
			int n = s->H;
			for (; n > 0; n--)
			{
				const uint8_t v = fetch(s);
				const uint16_t target = fetch16(s);
				cycles += 4;
				if (v == r[A])
				{
					s->PC = target;
					return cycles;
				}
			}
			s->PC = fetch16(s);
			break;
		}
		case 0x6b: s->zero = (test_status(s) & fetch(s)) == 0; break;   // TEST
		case 0x6f: break;                                       // IPXH: no XIN line here

		case 0x70: iram(s, s->P) = add(s, iram(s, s->P), fetch(s), 0); break;   // ADIM
		case 0x71: iram(s, s->P) = sub(s, iram(s, s->P), fetch(s), 0); break;   // SBIM
		case 0x74: r[A] = add(s, r[A], fetch(s), 0); break;     // ADIA
		case 0x75: r[A] = sub(s, r[A], fetch(s), 0); break;     // SBIA
		case 0x78:                                              // CALL
		{
			const uint16_t target = fetch16(s);
			push16(s, s->PC);
			s->PC = target;
			break;
		}
		case 0x79: s->PC = fetch16(s); break;                   // JP
		case 0x7a:                                              // PTC n, nnnn: the case count and the return
		{
			s->H = fetch(s);
			push16(s, fetch16(s));
			break;
		}
		case 0x7c: case 0x7d: case 0x7e: case 0x7f:             // JPNZ JPNC JPZ JPC
		{
			const uint16_t target = fetch16(s);
			const bool set = (op & 1) ? s->carry != 0 : s->zero != 0;
			if (set == ((op & 2) != 0))
				s->PC = target;
			break;
		}

		case 0xc0: inc_dec(s, J, 1); break;                     // INCJ
		case 0xc1: inc_dec(s, J, -1); break;                    // DECJ
		case 0xc2: inc_dec(s, B, 1); break;                     // INCB
		case 0xc3: inc_dec(s, B, -1); break;                    // DECB
		case 0xc4: iram(s, s->P) = add(s, iram(s, s->P), r[A], s->carry); break;   // ACDM
		case 0xc5: iram(s, s->P) = sub(s, iram(s, s->P), r[A], s->carry); break;   // SBCM
		case 0xc7: sub(s, iram(s, s->P), r[A], 0); break;       // CPMA
		case 0xc8: inc_dec(s, L, 1); break;                     // INCL
		case 0xc9: inc_dec(s, L, -1); break;                    // DECL
		case 0xca: inc_dec(s, W, 1); break;                     // INCW
		case 0xcb: inc_dec(s, W, -1); break;                    // DECW
		case 0xcc: r[A] = port_in(s, f != nullptr ? f->inb : nullptr); break;   // INB
		case 0xce: break;                                       // NOPT

		case 0xd0: s->carry = 1; break;                         // SC
		case 0xd1: s->carry = 0; break;                         // RC
		case 0xd2:                                              // SR: through the carry
		{
			const uint8_t out = r[A] & 1;
			r[A] = uint8_t((r[A] >> 1) | (s->carry << 7));
			s->carry = out;
			break;
		}
		case 0xd4: wr(s, s->DP, logic(s, rd(s, s->DP) & fetch(s))); break;   // ANID
		case 0xd5: wr(s, s->DP, logic(s, rd(s, s->DP) | fetch(s))); break;   // ORID
		case 0xd6: logic(s, rd(s, s->DP) & fetch(s)); break;    // TSID
		case 0xd8: iram(s, s->R) = 0; break;                    // LEAVE: ends the LOOP counting at R
		case 0xda: { const uint8_t t = r[A]; r[A] = r[B]; r[B] = t; break; }   // EXAB
		case 0xdb: { uint8_t &m = iram(s, s->P); const uint8_t t = r[A]; r[A] = m; m = t; break; }   // EXAM
		case 0xdd: port_out(s, f != nullptr ? f->outb : nullptr, PORT_B); break;   // OUTB
		case 0xdf: port_out(s, f != nullptr ? f->outc : nullptr, PORT_C); break;   // OUTC

		default:
			logerror("SC61860 '%s' undefined opcode %02x at %04x\n", dynstr_text(&s->device->tag), op, uint16_t(s->PC - 1));
			break;
	}
	return cycles;
}

/* ----- execution ----- */

int32_t sc61860_execute(running_device *device, int32_t cycles)
{
	sc61860_state *s = get_safe_token(device);
	const uint32_t *const debug_flags = &device->machine->debug_flags;
	s->icount = cycles;
	do
	{
		if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			debug_cpu_instruction_hook(device, s->PC);
		const int spent = execute_one(s, fetch(s));
		s->icount -= spent;
		s->tick_cycles -= spent;
		// a block form can outlast a tick: each tick it spans is counted
		while (__builtin_expect(s->tick_cycles <= 0, 0))
		{
			s->tick_cycles += s->tick_period;
			sc61860_2ms_tick(device);
		}
	} while (s->icount > 0);
	return cycles - s->icount;
}

/* ----- life cycle ----- */

void sc61860_init(running_device *device, cpu_irq_callback)
{
	sc61860_state *s = get_safe_token(device);
	s->device = device;
	s->intf = static_cast<const sc61860_interface *>(device->baseconfig->static_config);
	s->program = device_get_space(device, ADDRESS_SPACE_PROGRAM);
	s->tick_period = device->clock >= 500 ? int32_t(device->clock / 500) : 1;
	cpu_core_state_table(s->state_table, s, sc61860_state_entries);
#define SC_SAVE(name, field, count) { "cpustate->" name, offsetof(sc61860_state, field), uint32_t(sizeof(s->field) / (count)), count }
	static const cpu_save_row rows[] = {
		SC_SAVE("ram", ram, 128), SC_SAVE("PC", PC, 1), SC_SAVE("DP", DP, 1), SC_SAVE("P", P, 1),
		SC_SAVE("Q", Q, 1), SC_SAVE("R", R, 1), SC_SAVE("carry", carry, 1), SC_SAVE("zero", zero, 1),
		SC_SAVE("H", H, 1), SC_SAVE("t2ms", t2ms, 1), SC_SAVE("t512ms", t512ms, 1),
		SC_SAVE("tick_count", tick_count, 1), SC_SAVE("tick_cycles", tick_cycles, 1),
	};
#undef SC_SAVE
	cpu_core_register_save(device, s, rows);
	// the running core keeps it at 1..tick_period; a state of an older build
	// may hold the ticks of a few long instructions owed
	cpu_core_require_range(device, s->tick_cycles, -CPU_MAX_CARRIED_CYCLES, INT32_MAX, "2 ms tick's cycles");
}

void sc61860_reset(running_device *device)
{
	sc61860_state *s = get_safe_token(device);
	s->PC = s->DP = 0;
	s->P = s->Q = s->R = 0;
	s->carry = s->zero = 0;
	s->H = 0;
	s->t2ms = s->t512ms = 0;
	s->tick_count = 256;
	s->tick_cycles = s->tick_period;
}

void sc61860_set_info(running_device *, uint32_t, cpuinfo *) {}
void sc61860_import_state(running_device *, void *, const cpu_state_entry *) {}
void sc61860_export_state(running_device *, void *, const cpu_state_entry *) {}

// clang-format off
constexpr cpu_core_facts sc61860_facts = {
	ENDIANNESS_BIG,
	{ { 8, 16, 0 }, {}, {}, {} },
	sizeof(sc61860_state),
	0, 0,               // no input lines
	1, 1,               // clock multiplier, divider
	1, 4, 2, 11,        // instruction bytes, base cycles (block forms run longer)
	"SC61860", "Sharp SC61860", "1.0", "src/emu/cpu/sc61860/sc61860.cpp",
	"SC61860 core of the drux project, written from the published data sheet",
};
// clang-format on

} // anonymous namespace

uint8_t *sc61860_internal_ram(running_device *device)
{
	return get_safe_token(device)->ram;
}

void sc61860_2ms_tick(running_device *device)
{
	sc61860_state *s = get_safe_token(device);
	s->t2ms ^= 1;
	if (--s->tick_count == 0)
	{
		s->t512ms ^= 1;
		s->tick_count = 128;
	}
}

void sc61860_get_info(const device_config *, running_device *running, uint32_t state, cpuinfo *info)
{
	sc61860_state *s = (running != nullptr && running->token != nullptr) ? get_safe_token(running) : nullptr;
	switch (state)
	{
		case CPUINFO_PTR_INSTRUCTION_COUNTER: if (s != nullptr) info->p = &s->icount; break;
		case CPUINFO_PTR_STATE_TABLE:         if (s != nullptr) info->p = &s->state_table; break;

		case CPUINFO_FCT_SET_INFO:     info->f = reinterpret_cast<genf>(sc61860_set_info); break;
		case CPUINFO_FCT_INIT:         info->f = reinterpret_cast<genf>(sc61860_init); break;
		case CPUINFO_FCT_RESET:        info->f = reinterpret_cast<genf>(sc61860_reset); break;
		case CPUINFO_FCT_EXECUTE:      info->f = reinterpret_cast<genf>(sc61860_execute); break;
		case CPUINFO_FCT_DISASSEMBLE:  info->f = reinterpret_cast<genf>(sc61860_disassemble); break;
		case CPUINFO_FCT_IMPORT_STATE: info->f = reinterpret_cast<genf>(sc61860_import_state); break;
		case CPUINFO_FCT_EXPORT_STATE: info->f = reinterpret_cast<genf>(sc61860_export_state); break;

		case CPUINFO_STR_FLAGS:
			if (s != nullptr)
			{
				info->s[0] = s->zero ? 'Z' : '.';
				info->s[1] = s->carry ? 'C' : '.';
				info->s[2] = 0;
			}
			break;

		default: cpu_core_default_info(sc61860_facts, state, info); break;
	}
}
