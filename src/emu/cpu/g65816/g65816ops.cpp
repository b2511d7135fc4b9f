// g65816ops.cpp - the five execution sets of the 65C816 core: opcode map,
// cycle tables, addressing, instruction bodies, execute loops, interrupt
// service, input lines and register routines.
//
// Every handler is one instantiation of ops<SET>::op<OP>: the opcode map
// below gives its instruction and addressing mode, the set its widths and
// wrap rules, so no handler tests a width at run time. The handlers charge
// their base cost from the current set's cycle table (the 5A22's figures
// leave the memory speed to the machine's handlers), the direct-page and
// page-crossing charges where their mode pays them.
//
// Every byte goes through the inline 8-bit accessor of the 24-bit program
// space, opcodes included: a machine's handlers see each access in program
// order. The registers live in the state record, so a handler always sees
// and may change them.
//
// Measured with tests/runners/cpu6502run -baseline, pinned to one core of
// this shared machine: the functional test in emulation mode at about 400
// emulated MHz on the G65C816 and the runner's native program at about 455,
// against 265 to 270 million dependent byte accesses a second for the
// plain-array loop of the same runs. What it rests on: one table call per
// instruction with the width and wrap rules compiled into the set; the base
// cost one load from the set's cycle table; the accessors' RAM shortcut
// inline; the interrupt and debugger tests one predictable branch each, and
// the mode test a compare of the installed table with the loop's own.
#include "emu/cpu/g65816/g65816.h"

#include "emu/cpu/cpucore.h"
#include "emu/debug/debugcpu.h"
#include "emu/forceinline.h"
#include "emu/machine.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace {

typedef g65816_cpu_state S;

/* ----- the opcode map ----- */

enum ins_t : uint8_t
{
	ADC, AND, ASL, BCC, BCS, BEQ, BIT, BMI, BNE, BPL, BRA, BRK, BRL, BVC, BVS, CLC, CLD, CLI, CLV, CMP, COP, CPX,
	CPY, DEC, DEX, DEY, EOR, INC, INX, INY, JML, JMP, JSL, JSR, LDA, LDX, LDY, LSR, MVN, MVP, NOP, ORA, PEA, PEI,
	PER, PHA, PHB, PHD, PHK, PHP, PHX, PHY, PLA, PLB, PLD, PLP, PLX, PLY, REP, ROL, ROR, RTI, RTL, RTS, SBC, SEC,
	SED, SEI, SEP, STA, STP, STX, STY, STZ, TAX, TAY, TCD, TCS, TDC, TRB, TSB, TSC, TSX, TXA, TXS, TXY, TYA, TYX,
	WAI, WDM, XBA, XCE
};

// Addressing modes: d direct, s stack, a absolute, l long; I indirect.
enum am_t : uint8_t
{
	IMP,   // implied, or operands the instruction fetches itself
	ACC,   // accumulator
	IMM,   // #
	DP, DPX, DPY,     // d, d,x, d,y
	DS,    // d,s
	DI, DXI, DIY,     // (d), (d,x), (d),y
	DL, DLY,          // [d], [d],y
	DSY,   // (d,s),y
	ABS, ABX, ABY,    // a, a,x, a,y
	ALG, ALX,         // al, al,x
	REL,   // r
	IND, IAX, IAL     // (a), (a,x), [a]
};

struct opinfo
{
	ins_t ins;
	am_t  am;
};

#define O(i, m) opinfo{ i, m }
// clang-format off
constexpr opinfo op_map[256] = {
	/* 0 */ O(BRK,IMP), O(ORA,DXI), O(COP,IMP), O(ORA,DS), O(TSB,DP), O(ORA,DP), O(ASL,DP), O(ORA,DL), O(PHP,IMP), O(ORA,IMM), O(ASL,ACC), O(PHD,IMP), O(TSB,ABS), O(ORA,ABS), O(ASL,ABS), O(ORA,ALG),
	/* 1 */ O(BPL,REL), O(ORA,DIY), O(ORA,DI), O(ORA,DSY), O(TRB,DP), O(ORA,DPX), O(ASL,DPX), O(ORA,DLY), O(CLC,IMP), O(ORA,ABY), O(INC,ACC), O(TCS,IMP), O(TRB,ABS), O(ORA,ABX), O(ASL,ABX), O(ORA,ALX),
	/* 2 */ O(JSR,ABS), O(AND,DXI), O(JSL,ALG), O(AND,DS), O(BIT,DP), O(AND,DP), O(ROL,DP), O(AND,DL), O(PLP,IMP), O(AND,IMM), O(ROL,ACC), O(PLD,IMP), O(BIT,ABS), O(AND,ABS), O(ROL,ABS), O(AND,ALG),
	/* 3 */ O(BMI,REL), O(AND,DIY), O(AND,DI), O(AND,DSY), O(BIT,DPX), O(AND,DPX), O(ROL,DPX), O(AND,DLY), O(SEC,IMP), O(AND,ABY), O(DEC,ACC), O(TSC,IMP), O(BIT,ABX), O(AND,ABX), O(ROL,ABX), O(AND,ALX),
	/* 4 */ O(RTI,IMP), O(EOR,DXI), O(WDM,IMP), O(EOR,DS), O(MVP,IMP), O(EOR,DP), O(LSR,DP), O(EOR,DL), O(PHA,IMP), O(EOR,IMM), O(LSR,ACC), O(PHK,IMP), O(JMP,ABS), O(EOR,ABS), O(LSR,ABS), O(EOR,ALG),
	/* 5 */ O(BVC,REL), O(EOR,DIY), O(EOR,DI), O(EOR,DSY), O(MVN,IMP), O(EOR,DPX), O(LSR,DPX), O(EOR,DLY), O(CLI,IMP), O(EOR,ABY), O(PHY,IMP), O(TCD,IMP), O(JML,ALG), O(EOR,ABX), O(LSR,ABX), O(EOR,ALX),
	/* 6 */ O(RTS,IMP), O(ADC,DXI), O(PER,IMP), O(ADC,DS), O(STZ,DP), O(ADC,DP), O(ROR,DP), O(ADC,DL), O(PLA,IMP), O(ADC,IMM), O(ROR,ACC), O(RTL,IMP), O(JMP,IND), O(ADC,ABS), O(ROR,ABS), O(ADC,ALG),
	/* 7 */ O(BVS,REL), O(ADC,DIY), O(ADC,DI), O(ADC,DSY), O(STZ,DPX), O(ADC,DPX), O(ROR,DPX), O(ADC,DLY), O(SEI,IMP), O(ADC,ABY), O(PLY,IMP), O(TDC,IMP), O(JMP,IAX), O(ADC,ABX), O(ROR,ABX), O(ADC,ALX),
	/* 8 */ O(BRA,REL), O(STA,DXI), O(BRL,IMP), O(STA,DS), O(STY,DP), O(STA,DP), O(STX,DP), O(STA,DL), O(DEY,IMP), O(BIT,IMM), O(TXA,IMP), O(PHB,IMP), O(STY,ABS), O(STA,ABS), O(STX,ABS), O(STA,ALG),
	/* 9 */ O(BCC,REL), O(STA,DIY), O(STA,DI), O(STA,DSY), O(STY,DPX), O(STA,DPX), O(STX,DPY), O(STA,DLY), O(TYA,IMP), O(STA,ABY), O(TXS,IMP), O(TXY,IMP), O(STZ,ABS), O(STA,ABX), O(STZ,ABX), O(STA,ALX),
	/* A */ O(LDY,IMM), O(LDA,DXI), O(LDX,IMM), O(LDA,DS), O(LDY,DP), O(LDA,DP), O(LDX,DP), O(LDA,DL), O(TAY,IMP), O(LDA,IMM), O(TAX,IMP), O(PLB,IMP), O(LDY,ABS), O(LDA,ABS), O(LDX,ABS), O(LDA,ALG),
	/* B */ O(BCS,REL), O(LDA,DIY), O(LDA,DI), O(LDA,DSY), O(LDY,DPX), O(LDA,DPX), O(LDX,DPY), O(LDA,DLY), O(CLV,IMP), O(LDA,ABY), O(TSX,IMP), O(TYX,IMP), O(LDY,ABX), O(LDA,ABX), O(LDX,ABY), O(LDA,ALX),
	/* C */ O(CPY,IMM), O(CMP,DXI), O(REP,IMP), O(CMP,DS), O(CPY,DP), O(CMP,DP), O(DEC,DP), O(CMP,DL), O(INY,IMP), O(CMP,IMM), O(DEX,IMP), O(WAI,IMP), O(CPY,ABS), O(CMP,ABS), O(DEC,ABS), O(CMP,ALG),
	/* D */ O(BNE,REL), O(CMP,DIY), O(CMP,DI), O(CMP,DSY), O(PEI,IMP), O(CMP,DPX), O(DEC,DPX), O(CMP,DLY), O(CLD,IMP), O(CMP,ABY), O(PHX,IMP), O(STP,IMP), O(JML,IAL), O(CMP,ABX), O(DEC,ABX), O(CMP,ALX),
	/* E */ O(CPX,IMM), O(SBC,DXI), O(SEP,IMP), O(SBC,DS), O(CPX,DP), O(SBC,DP), O(INC,DP), O(SBC,DL), O(INX,IMP), O(SBC,IMM), O(NOP,IMP), O(XBA,IMP), O(CPX,ABS), O(SBC,ABS), O(INC,ABS), O(SBC,ALG),
	/* F */ O(BEQ,REL), O(SBC,DIY), O(SBC,DI), O(SBC,DSY), O(PEA,IMP), O(SBC,DPX), O(INC,DPX), O(SBC,DLY), O(SED,IMP), O(SBC,ABY), O(PLX,IMP), O(XCE,IMP), O(JSR,IAX), O(SBC,ABX), O(INC,ABX), O(SBC,ALX),
};
// clang-format on
#undef O

/* ----- cycles ----- */

// Emulation mode, G65C816 and 5A22. Each figure is B + k * M (k = 1 on the
// G65C816, 6 on the 5A22): B counts the opcode and data bytes, M the
// addressing and internal cycles. Branches: not taken (taken +1/+1, and in
// emulation mode +1/+6 across a page); WAI and STP end the call instead.
// clang-format off
constexpr uint8_t e_cycles[2][256] = {
{
	//       x0  x1  x2  x3  x4  x5  x6  x7  x8  x9  xA  xB  xC  xD  xE  xF
	/* 0 */   7,  6,  7,  4,  5,  3,  5,  6,  3,  2,  2,  4,  6,  4,  6,  5,
	/* 1 */   2,  5,  5,  7,  5,  4,  6,  6,  2,  4,  2,  2,  6,  4,  7,  5,
	/* 2 */   5,  6,  8,  4,  3,  3,  5,  6,  4,  2,  2,  5,  4,  4,  6,  5,
	/* 3 */   2,  5,  5,  7,  4,  4,  6,  6,  2,  4,  2,  2,  4,  4,  7,  5,
	/* 4 */   7,  6,  2,  4,  7,  3,  5,  6,  3,  2,  2,  3,  3,  4,  6,  5,
	/* 5 */   2,  5,  5,  7,  7,  4,  6,  6,  2,  4,  3,  2,  4,  4,  7,  5,
	/* 6 */   6,  6,  6,  4,  3,  3,  5,  6,  4,  2,  2,  6,  5,  4,  6,  5,
	/* 7 */   2,  5,  5,  7,  4,  4,  6,  6,  2,  4,  4,  2,  5,  4,  7,  5,
	/* 8 */   2,  6,  4,  4,  3,  3,  3,  6,  2,  2,  2,  3,  4,  4,  4,  5,
	/* 9 */   2,  5,  5,  7,  4,  4,  4,  6,  2,  5,  2,  2,  4,  5,  5,  5,
	/* A */   2,  6,  2,  4,  3,  3,  3,  6,  2,  2,  2,  4,  4,  4,  4,  5,
	/* B */   2,  5,  5,  7,  4,  4,  4,  6,  2,  4,  2,  2,  4,  4,  4,  5,
	/* C */   2,  6,  3,  4,  3,  3,  5,  6,  2,  2,  2,  0,  4,  4,  6,  5,
	/* D */   2,  5,  5,  7,  6,  4,  6,  6,  2,  4,  3,  0,  6,  4,  7,  5,
	/* E */   2,  6,  3,  4,  3,  3,  5,  6,  2,  2,  2,  2,  4,  4,  6,  5,
	/* F */   2,  5,  5,  7,  5,  4,  6,  6,  2,  4,  4,  2,  7,  4,  7,  5,
},
{
	//       x0  x1  x2  x3  x4  x5  x6  x7  x8  x9  xA  xB  xC  xD  xE  xF
	/* 0 */  42, 26, 42, 14, 10,  8, 10, 26,  8,  2,  7,  9, 16, 14, 16, 20,
	/* 1 */   7, 20, 20, 32, 10, 14, 16, 26,  7, 14,  7,  7, 16, 14, 22, 20,
	/* 2 */  15, 26, 13, 14,  8,  8, 10, 26, 14,  2,  7, 15, 14, 14, 16, 20,
	/* 3 */   7, 20, 20, 32, 14, 14, 16, 26,  7, 14,  7,  7, 14, 14, 22, 20,
	/* 4 */  42, 26,  7, 14, 42,  8, 10, 26,  8,  2,  7,  8, 13, 14, 16, 20,
	/* 5 */   7, 20, 20, 32, 42, 14, 16, 26,  7, 14,  8,  7, 19, 14, 22, 20,
	/* 6 */  36, 26, 11, 14,  8,  8, 10, 26, 14,  2,  7, 36, 25, 14, 16, 20,
	/* 7 */   7, 20, 20, 32, 14, 14, 16, 26,  7, 14, 14,  7, 25, 14, 22, 20,
	/* 8 */   7, 26, 14, 14,  8,  8,  8, 26,  7,  2,  7,  8, 14, 14, 14, 20,
	/* 9 */   7, 20, 20, 32, 14, 14, 14, 26,  7, 20,  7,  7, 14, 20, 20, 20,
	/* A */   2, 26,  2, 14,  8,  8,  8, 26,  7,  2,  7, 14, 14, 14, 14, 20,
	/* B */   7, 20, 20, 32, 14, 14, 14, 26,  7, 14,  7,  7, 14, 14, 14, 20,
	/* C */   2, 26,  8, 14,  8,  8, 10, 26,  7,  2,  7,  0, 14, 14, 16, 20,
	/* D */   7, 20, 20, 32, 11, 14, 16, 26,  7, 14,  8,  0, 11, 14, 22, 20,
	/* E */   2, 26,  8, 14,  8,  8, 10, 26,  7,  2,  7,  7, 14, 14, 16, 20,
	/* F */   7, 20, 20, 32, 15, 14, 16, 26,  7, 14, 14,  7, 27, 14, 22, 20,
},
};
// clang-format on

constexpr bool m16_of(int set) { return set == G65816_M0X0 || set == G65816_M0X1; }
constexpr bool x16_of(int set) { return set == G65816_M0X0 || set == G65816_M1X0; }

constexpr bool is_rmw(ins_t i)
{
	return i == ASL || i == LSR || i == ROL || i == ROR || i == INC || i == DEC || i == TSB || i == TRB;
}

// An accumulator-width data byte more at 16 bits.
constexpr bool acc_data(ins_t i)
{
	return i == ORA || i == AND || i == EOR || i == ADC || i == SBC || i == CMP || i == BIT || i == LDA ||
	       i == STA || i == STZ || i == PHA || i == PLA;
}

constexpr bool index_data(ins_t i)
{
	return i == LDX || i == LDY || i == STX || i == STY || i == CPX || i == CPY || i == PHX || i == PHY ||
	       i == PLX || i == PLY;
}

// The native sets from emulation mode: one data byte more per 16-bit read or
// write (two for read-modify-write), XBA one cycle more at 16 bits, and RTI,
// BRK and COP one addressing cycle more for the program bank byte.
constexpr uint8_t set_cycles(int cpu, int set, int op)
{
	const opinfo o = op_map[op];
	int c = e_cycles[cpu][op];
	if (set == G65816_E)
		return uint8_t(c);
	if (m16_of(set) && is_rmw(o.ins) && o.am != ACC)
		c += 2;
	else if (m16_of(set) && (acc_data(o.ins) || o.ins == XBA))
		c += 1;
	if (x16_of(set) && index_data(o.ins))
		c += 1;
	if (o.ins == RTI || o.ins == BRK || o.ins == COP)
		c += cpu == 0 ? 1 : 6;
	return uint8_t(c);
}

struct cycle_tables
{
	uint8_t t[2][5][256];
};

constexpr cycle_tables make_cycles()
{
	cycle_tables c{};
	for (int cpu = 0; cpu < 2; cpu++)
		for (int set = 0; set < 5; set++)
			for (int op = 0; op < 256; op++)
				c.t[cpu][set][op] = set_cycles(cpu, set, op);
	return c;
}

constexpr cycle_tables cycles = make_cycles();

// clang-format off
static_assert(cycles.t[0][G65816_E][0xad] == 4 && cycles.t[1][G65816_E][0xad] == 14, "LDA a");
static_assert(cycles.t[0][G65816_M0X0][0xad] == 5 && cycles.t[1][G65816_M0X0][0xad] == 15, "LDA a, 16 bits");
static_assert(cycles.t[0][G65816_E][0x9d] == 5 && cycles.t[1][G65816_M0X1][0x9d] == 21, "STA a,x");
static_assert(cycles.t[0][G65816_M1X1][0xb3] == 7 && cycles.t[1][G65816_M0X0][0xb3] == 33, "LDA (d,s),y");
static_assert(cycles.t[0][G65816_E][0x06] == 5 && cycles.t[1][G65816_M0X0][0x06] == 12, "ASL d");
static_assert(cycles.t[1][G65816_M1X0][0xa2] == 3 && cycles.t[1][G65816_M0X1][0xa2] == 2, "LDX #");
static_assert(cycles.t[0][G65816_M0X0][0x40] == 8 && cycles.t[1][G65816_E][0x40] == 42, "RTI");
static_assert(cycles.t[1][G65816_M0X0][0x00] == 48 && cycles.t[1][G65816_M0X0][0x02] == 48, "BRK, COP");
static_assert(cycles.t[0][G65816_M0X1][0xeb] == 3 && cycles.t[1][G65816_M1X0][0xeb] == 7, "XBA");
static_assert(cycles.t[0][G65816_M0X0][0xfe] == 9 && cycles.t[1][G65816_M0X0][0xfe] == 24, "INC a,x");
static_assert(cycles.t[1][G65816_M0X0][0x54] == 42 && cycles.t[1][G65816_M0X0][0xd4] == 11, "MVN, PEI");
static_assert(cycles.t[1][G65816_M0X0][0xda] == 9 && cycles.t[1][G65816_M1X1][0xfa] == 14, "PHX, PLX");
static_assert(cycles.t[0][G65816_M0X0][0x0b] == 4 && cycles.t[0][G65816_M0X0][0x2b] == 5, "PHD, PLD");
static_assert(cycles.t[0][G65816_M0X0][0x1a] == 2 && cycles.t[1][G65816_M0X0][0x0a] == 7, "accumulator forms");
// clang-format on

/* ----- the sets ----- */

// Native to and from the 8-bit widths; then the set the flags select.
void set_widths(S *s, uint32_t m, uint32_t x)
{
	if (m != s->flag_m)
	{
		if (m != 0)
		{
			s->b = s->a & 0xff00;
			s->a &= 0xff;
		}
		else
		{
			s->a |= s->b;
			s->b = 0;
		}
		s->flag_m = m;
	}
	if (x != s->flag_x)
	{
		if (x != 0)
		{
			s->x &= 0xff;
			s->y &= 0xff;
		}
		s->flag_x = x;
	}
	g65816_select_mode(s, int((s->flag_m | s->flag_x) >> 4));
}

#define G65816_INLINE inline DRUX_ALWAYS_INLINE

// The 256 handlers of a set (after ops below).
template<int SET>
struct set_table;

template<int SET>
struct ops
{
	static constexpr bool E = SET == G65816_E;
	static constexpr bool M16 = m16_of(SET);
	static constexpr bool X16 = x16_of(SET);
	static constexpr uint32_t XMASK = X16 ? 0xffff : 0xff;

	/* ----- bus ----- */

	static G65816_INLINE uint8_t rd(S *s, uint32_t address)
	{
		return cpu_read_byte_synced(s->program, address, [] {}, [] {});
	}

	static G65816_INLINE void wr(S *s, uint32_t address, uint32_t value)
	{
		cpu_write_byte_synced(s->program, address, uint8_t(value), [] {}, [] {});
	}

	// An opcode or operand byte: the machine's fetch reader inside its range.
	static G65816_INLINE uint8_t fetch_rd(S *s, uint32_t address)
	{
		if (__builtin_expect((address & s->fetch_mask) == s->fetch_match, 0))
			return s->read_fetch(s->program, address);
		return rd(s, address);
	}

	// Operands: the bytes after the first follow the 24-bit address, into
	// the next bank; PC wraps within its bank.
	static G65816_INLINE uint32_t fetch8(S *s)
	{
		const uint32_t v = fetch_rd(s, s->pb | s->pc);
		s->pc = (s->pc + 1) & 0xffff;
		return v;
	}

	static G65816_INLINE uint32_t fetch16(S *s)
	{
		const uint32_t at = s->pb | s->pc;
		const uint32_t lo = fetch_rd(s, at);
		const uint32_t hi = fetch_rd(s, (at + 1) & 0xffffff);
		s->pc = (s->pc + 2) & 0xffff;
		return lo | (hi << 8);
	}

	static G65816_INLINE uint32_t fetch24(S *s)
	{
		const uint32_t at = s->pb | s->pc;
		const uint32_t lo = fetch_rd(s, at);
		const uint32_t mid = fetch_rd(s, (at + 1) & 0xffffff);
		const uint32_t hi = fetch_rd(s, (at + 2) & 0xffffff);
		s->pc = (s->pc + 3) & 0xffff;
		return lo | (mid << 8) | (hi << 16);
	}

	// The stack, in bank 0; in emulation mode S stays in page 1 at every byte.
	static G65816_INLINE void push8(S *s, uint32_t v)
	{
		wr(s, s->s, v);
		s->s = E ? (0x100 | ((s->s - 1) & 0xff)) : ((s->s - 1) & 0xffff);
	}

	static G65816_INLINE uint32_t pull8(S *s)
	{
		s->s = E ? (0x100 | ((s->s + 1) & 0xff)) : ((s->s + 1) & 0xffff);
		return rd(s, s->s);
	}

	static G65816_INLINE void push16(S *s, uint32_t v)
	{
		push8(s, v >> 8);
		push8(s, v & 0xff);
	}

	static G65816_INLINE uint32_t pull16(S *s)
	{
		const uint32_t lo = pull8(s);
		return lo | (pull8(s) << 8);
	}

	// Byte k of a direct-page value at offset off: in emulation mode inside
	// the 256 bytes from D; native, the first byte in bank 0, the rest after it.
	static G65816_INLINE uint32_t dp_byte(S *s, uint32_t off, uint32_t k)
	{
		return E ? s->d + ((off + k) & 0xff) : ((s->d + off) & 0xffff) + k;
	}

	static G65816_INLINE uint32_t dp_ptr16(S *s, uint32_t off)
	{
		const uint32_t lo = rd(s, dp_byte(s, off, 0));
		return lo | (uint32_t(rd(s, dp_byte(s, off, 1))) << 8);
	}

	static G65816_INLINE uint32_t dp_ptr24(S *s, uint32_t off)
	{
		const uint32_t lo = rd(s, dp_byte(s, off, 0));
		const uint32_t mid = rd(s, dp_byte(s, off, 1));
		return lo | (mid << 8) | (uint32_t(rd(s, dp_byte(s, off, 2))) << 16);
	}

	static G65816_INLINE void cross(S *s, uint32_t base, uint32_t ea)
	{
		if ((base ^ ea) & 0xff00)
			s->icount -= s->cycle_unit;
	}

	// The effective address of a data mode, with its page-crossing charge.
	template<am_t AM>
	static G65816_INLINE uint32_t ea(S *s)
	{
		if constexpr (AM == DP)
			return E ? s->d + fetch8(s) : (s->d + fetch8(s)) & 0xffff;
		else if constexpr (AM == DPX || AM == DPY)
		{
			const uint32_t index = AM == DPX ? s->x : s->y;
			const uint32_t off = fetch8(s);
			return E ? s->d + ((off + index) & 0xff) : (s->d + off + index) & 0xffff;
		}
		else if constexpr (AM == DS)
			return (s->s + fetch8(s)) & 0xffff;
		else if constexpr (AM == DI)
			return s->db | dp_ptr16(s, fetch8(s));
		else if constexpr (AM == DXI)
			return s->db | dp_ptr16(s, fetch8(s) + s->x);
		else if constexpr (AM == DIY)
		{
			const uint32_t base = s->db | dp_ptr16(s, fetch8(s));
			const uint32_t at = (base + s->y) & 0xffffff;
			cross(s, base, at);
			return at;
		}
		else if constexpr (AM == DL)
			return dp_ptr24(s, fetch8(s));
		else if constexpr (AM == DLY)
			return (dp_ptr24(s, fetch8(s)) + s->y) & 0xffffff;
		else if constexpr (AM == DSY)
		{
			const uint32_t q = (s->s + fetch8(s)) & 0xffff;
			const uint32_t lo = rd(s, q);
			const uint32_t p = lo | (uint32_t(rd(s, q + 1)) << 8);
			return s->db | ((p + s->y) & 0xffff);
		}
		else if constexpr (AM == ABS)
			return s->db | fetch16(s);
		else if constexpr (AM == ABX || AM == ABY)
		{
			const uint32_t base = s->db | fetch16(s);
			const uint32_t at = (base + (AM == ABX ? s->x : s->y)) & 0xffffff;
			cross(s, base, at);
			return at;
		}
		else if constexpr (AM == ALG)
			return fetch24(s);
		else if constexpr (AM == ALX)
			return (fetch24(s) + s->x) & 0xffffff;
		else
			static_assert(AM == ALX, "not a data mode");
	}

	template<bool W16>
	static G65816_INLINE uint32_t read_w(S *s, uint32_t at)
	{
		const uint32_t lo = rd(s, at);
		if constexpr (!W16)
			return lo;
		else
			return lo | (uint32_t(rd(s, (at + 1) & 0xffffff)) << 8);
	}

	template<bool W16>
	static G65816_INLINE void write_w(S *s, uint32_t at, uint32_t v)
	{
		wr(s, at, v & 0xff);
		if constexpr (W16)
			wr(s, (at + 1) & 0xffffff, v >> 8);
	}

	// The operand of a read: the immediate itself, else the value at EA.
	template<am_t AM, bool W16>
	static G65816_INLINE uint32_t operand(S *s)
	{
		if constexpr (AM == IMM)
			return W16 ? fetch16(s) : fetch8(s);
		else
			return read_w<W16>(s, ea<AM>(s));
	}

	template<bool W16>
	static G65816_INLINE void nz(S *s, uint32_t v)
	{
		s->flag_z = v;
		s->flag_n = W16 ? v >> 8 : v;
	}

	/* ----- arithmetic ----- */

	static G65816_INLINE void adc(S *s, uint32_t m)
	{
		constexpr uint32_t mask = M16 ? 0xffff : 0xff;
		constexpr int top = M16 ? 8 : 0;   // the sign bit to bit 7
		const uint32_t a = s->a;
		const uint32_t c = (s->flag_c >> 8) & 1;
		if (__builtin_expect(s->flag_d == 0, 1))
		{
			const uint32_t sum = a + m + c;
			s->flag_v = (((a ^ sum) & (m ^ sum)) >> top) & 0x80;
			s->flag_c = M16 ? sum >> 8 : sum;
			s->a = sum & mask;
		}
		else
		{
			int32_t t = int32_t((a & 0xf) + (m & 0xf) + c);
			if (t > 9)
				t += 6;
			t = int32_t((a & 0xf0) + (m & 0xf0)) + (t & 0xf) + (t > 0xf ? 0x10 : 0);
			int32_t limit = 0x9f, correction = 0x60;
			if constexpr (M16)
			{
				if (t > 0x9f)
					t += 0x60;
				t = int32_t((a & 0xf00) + (m & 0xf00)) + (t & 0xff) + (t > 0xff ? 0x100 : 0);
				if (t > 0x9ff)
					t += 0x600;
				t = int32_t((a & 0xf000) + (m & 0xf000)) + (t & 0xfff) + (t > 0xfff ? 0x1000 : 0);
				limit = 0x9fff;
				correction = 0x6000;
			}
			s->flag_v = ((~(a ^ m) & (a ^ uint32_t(t))) >> top) & 0x80;
			if (t > limit)
			{
				t += correction;
				s->flag_c = 0x100;
			}
			else
				s->flag_c = 0;
			s->a = uint32_t(t) & mask;
		}
		nz<M16>(s, s->a);
	}

	static G65816_INLINE void sbc(S *s, uint32_t m)
	{
		constexpr uint32_t mask = M16 ? 0xffff : 0xff;
		constexpr int top = M16 ? 8 : 0;
		const uint32_t a = s->a;
		const uint32_t k = m ^ mask;
		const uint32_t c = (s->flag_c >> 8) & 1;
		if (__builtin_expect(s->flag_d == 0, 1))
		{
			const uint32_t sum = a + k + c;
			s->flag_v = (((a ^ sum) & ~(a ^ k)) >> top) & 0x80;
			s->flag_c = M16 ? sum >> 8 : sum;
			s->a = sum & mask;
		}
		else
		{
			int32_t t = int32_t((a & 0xf) + (k & 0xf) + c);
			if (t <= 0xf)
				t -= 6;
			t = int32_t((a & 0xf0) + (k & 0xf0)) + (t & 0xf) + (t > 0xf ? 0x10 : 0);
			int32_t limit = 0xff, correction = 0x60;
			if constexpr (M16)
			{
				if (t <= 0xff)
					t -= 0x60;
				t = int32_t((a & 0xf00) + (k & 0xf00)) + (t & 0xff) + (t > 0xff ? 0x100 : 0);
				if (t <= 0xfff)
					t -= 0x600;
				t = int32_t((a & 0xf000) + (k & 0xf000)) + (t & 0xfff) + (t > 0xfff ? 0x1000 : 0);
				limit = 0xffff;
				correction = 0x6000;
			}
			s->flag_v = (((a ^ uint32_t(t)) & ~(a ^ k)) >> top) & 0x80;
			if (t > limit)
				s->flag_c = 0x100;
			else
			{
				s->flag_c = 0;
				t -= correction;
			}
			s->a = uint32_t(t) & mask;
		}
		nz<M16>(s, s->a);
	}

	template<bool W16>
	static G65816_INLINE void compare(S *s, uint32_t r, uint32_t m)
	{
		const uint32_t d = (r - m) & (W16 ? 0xffff : 0xff);
		s->flag_c = r >= m ? 0x100 : 0;
		nz<W16>(s, d);
	}

	// Read-modify-write on v at the accumulator width.
	template<ins_t I>
	static G65816_INLINE uint32_t modify(S *s, uint32_t v)
	{
		constexpr uint32_t mask = M16 ? 0xffff : 0xff;
		constexpr uint32_t sign = M16 ? 0x8000 : 0x80;
		uint32_t r = 0;
		if constexpr (I == INC)
			r = (v + 1) & mask;
		else if constexpr (I == DEC)
			r = (v - 1) & mask;
		else if constexpr (I == ASL)
		{
			s->flag_c = (v & sign) ? 0x100 : 0;
			r = (v << 1) & mask;
		}
		else if constexpr (I == ROL)
		{
			r = ((v << 1) | ((s->flag_c >> 8) & 1)) & mask;
			s->flag_c = (v & sign) ? 0x100 : 0;
		}
		else if constexpr (I == LSR)
		{
			s->flag_c = (v & 1) << 8;
			r = v >> 1;
		}
		else if constexpr (I == ROR)
		{
			r = (v >> 1) | ((s->flag_c & 0x100) ? sign : 0);
			s->flag_c = (v & 1) << 8;
		}
		if constexpr (I == TSB || I == TRB)
		{
			s->flag_z = v & s->a;
			return I == TSB ? (v | s->a) : (v & ~s->a & mask);
		}
		else
		{
			nz<M16>(s, r);
			return r;
		}
	}

	/* ----- P and the mode ----- */

	static G65816_INLINE void load_p(S *s, uint32_t p)
	{
		g65816_load_flags(s, p);
		if constexpr (!E)
		{
			if ((p & 0x30) != (s->flag_m | s->flag_x))
				set_widths(s, p & 0x20, p & 0x10);
		}
	}

	static void xce(S *s)
	{
		const uint32_t new_e = (s->flag_c >> 8) & 1;
		s->flag_c = s->flag_e << 8;
		if (new_e == s->flag_e)
			return;
		if (new_e != 0)
		{
			set_widths(s, 0x20, 0x10);
			s->flag_e = 1;
			s->s = 0x100 | (s->s & 0xff);
			g65816_select_mode(s, G65816_E);
		}
		else
		{
			s->flag_e = 0;
			g65816_select_mode(s, G65816_M1X1);
		}
	}

	// BRK and COP: past the signature byte, push, take the vector.
	static void software_interrupt(S *s, uint32_t e_vector, uint32_t native_vector)
	{
		s->pc = (s->pc + 1) & 0xffff;
		if constexpr (!E)
			push8(s, s->pb >> 16);
		push16(s, s->pc);
		push8(s, g65816_compose_p(s));
		s->flag_d = 0;
		s->flag_i = 4;
		s->pb = 0;
		const uint32_t vector = E ? e_vector : native_vector;
		const uint32_t lo = rd(s, vector);
		s->pc = lo | (uint32_t(rd(s, vector + 1)) << 8);
	}

	/* ----- the handlers ----- */

	template<int OP>
	static void op(S *s)
	{
		constexpr ins_t I = op_map[OP].ins;
		constexpr am_t AM = op_map[OP].am;
		// The branches and block moves charge after their operands.
		if constexpr (AM != REL && I != MVN && I != MVP)
		{
			s->icount -= s->cycles[OP];
			if constexpr (AM == DP || AM == DI || AM == DIY || AM == DL || AM == DLY || I == PEI)
				if (s->d & 0xff)
					s->icount -= s->cycle_unit;
		}

		if constexpr (I == ORA)
			nz<M16>(s, s->a |= operand<AM, M16>(s));
		else if constexpr (I == AND)
			nz<M16>(s, s->a &= operand<AM, M16>(s));
		else if constexpr (I == EOR)
			nz<M16>(s, s->a ^= operand<AM, M16>(s));
		else if constexpr (I == BIT)
		{
			const uint32_t m = operand<AM, M16>(s);
			if constexpr (AM != IMM)
			{
				s->flag_n = M16 ? m >> 8 : m;
				s->flag_v = s->flag_n << 1;
			}
			s->flag_z = s->a & m;
		}
		else if constexpr (I == LDA)
			nz<M16>(s, s->a = operand<AM, M16>(s));
		else if constexpr (I == LDX)
			nz<X16>(s, s->x = operand<AM, X16>(s));
		else if constexpr (I == LDY)
			nz<X16>(s, s->y = operand<AM, X16>(s));
		else if constexpr (I == STA)
			write_w<M16>(s, ea<AM>(s), s->a);
		else if constexpr (I == STX)
			write_w<X16>(s, ea<AM>(s), s->x);
		else if constexpr (I == STY)
			write_w<X16>(s, ea<AM>(s), s->y);
		else if constexpr (I == STZ)
			write_w<M16>(s, ea<AM>(s), 0);
		else if constexpr (I == ADC || I == SBC)
		{
			const uint32_t m = operand<AM, M16>(s);
			s->source = m;
			if constexpr (I == ADC)
				adc(s, m);
			else
				sbc(s, m);
		}
		else if constexpr (I == CMP)
			compare<M16>(s, s->a, operand<AM, M16>(s));
		else if constexpr (I == CPX)
			compare<X16>(s, s->x, operand<AM, X16>(s));
		else if constexpr (I == CPY)
			compare<X16>(s, s->y, operand<AM, X16>(s));
		else if constexpr (is_rmw(I))
		{
			if constexpr (AM == ACC)
				s->a = modify<I>(s, s->a);
			else
			{
				const uint32_t at = ea<AM>(s);
				const uint32_t v = read_w<M16>(s, at);
				write_w<M16>(s, at, modify<I>(s, v));
			}
		}
		else if constexpr (I == INX)
			nz<X16>(s, s->x = (s->x + 1) & XMASK);
		else if constexpr (I == INY)
			nz<X16>(s, s->y = (s->y + 1) & XMASK);
		else if constexpr (I == DEX)
			nz<X16>(s, s->x = (s->x - 1) & XMASK);
		else if constexpr (I == DEY)
			nz<X16>(s, s->y = (s->y - 1) & XMASK);

		/* branches, jumps, calls and returns */
		else if constexpr (AM == REL)
		{
			const uint32_t offset = fetch8(s);
			s->icount -= s->cycles[OP];
			bool taken = true;
			if constexpr (I == BPL) taken = !(s->flag_n & 0x80);
			if constexpr (I == BMI) taken = (s->flag_n & 0x80) != 0;
			if constexpr (I == BVC) taken = !(s->flag_v & 0x80);
			if constexpr (I == BVS) taken = (s->flag_v & 0x80) != 0;
			if constexpr (I == BCC) taken = !(s->flag_c & 0x100);
			if constexpr (I == BCS) taken = (s->flag_c & 0x100) != 0;
			if constexpr (I == BNE) taken = s->flag_z != 0;
			if constexpr (I == BEQ) taken = s->flag_z == 0;
			if (taken)
			{
				const uint32_t target = (s->pc + uint32_t(int32_t(int8_t(offset)))) & 0xffff;
				s->icount -= 1;
				if constexpr (E)
					if ((target ^ s->pc) & 0xff00)
						s->icount -= s->cycle_unit;
				s->pc = target;
			}
		}
		else if constexpr (I == BRL)
		{
			const uint32_t offset = fetch16(s);
			s->pc = (s->pc + offset) & 0xffff;
		}
		else if constexpr (I == JMP && AM == ABS)
			s->pc = fetch16(s);
		else if constexpr (I == JMP && AM == IND)
		{
			const uint32_t at = fetch16(s);
			const uint32_t lo = rd(s, at);
			s->pc = lo | (uint32_t(rd(s, at + 1)) << 8);
		}
		else if constexpr ((I == JMP || I == JSR) && AM == IAX)
		{
			const uint32_t at = s->pb | ((fetch16(s) + s->x) & 0xffff);
			const uint32_t lo = rd(s, at);
			const uint32_t target = lo | (uint32_t(rd(s, (at + 1) & 0xffffff)) << 8);
			if constexpr (I == JSR)
				push16(s, (s->pc - 1) & 0xffff);
			s->pc = target;
		}
		else if constexpr (I == JML && AM == ALG)
		{
			const uint32_t target = fetch24(s);
			s->pc = target & 0xffff;
			s->pb = target & 0xff0000;
		}
		else if constexpr (I == JML && AM == IAL)
		{
			const uint32_t at = fetch16(s);
			const uint32_t lo = rd(s, at);
			const uint32_t hi = rd(s, at + 1);
			s->pb = uint32_t(rd(s, at + 2)) << 16;
			s->pc = lo | (hi << 8);
		}
		else if constexpr (I == JSR)
		{
			const uint32_t target = fetch16(s);
			push16(s, (s->pc - 1) & 0xffff);
			s->pc = target;
		}
		else if constexpr (I == JSL)
		{
			const uint32_t target = fetch24(s);
			push8(s, s->pb >> 16);
			push16(s, (s->pc - 1) & 0xffff);
			s->pc = target & 0xffff;
			s->pb = target & 0xff0000;
		}
		else if constexpr (I == RTS)
			s->pc = (pull16(s) + 1) & 0xffff;
		else if constexpr (I == RTL)
		{
			const uint32_t pc = pull16(s);
			s->pb = pull8(s) << 16;
			s->pc = (pc + 1) & 0xffff;
		}
		else if constexpr (I == RTI)
		{
			load_p(s, pull8(s));
			s->pc = pull16(s);
			if constexpr (!E)
				s->pb = pull8(s) << 16;
		}
		else if constexpr (I == BRK)
			software_interrupt(s, 0xfffe, 0xffe6);
		else if constexpr (I == COP)
			software_interrupt(s, 0xfff4, 0xffe4);
		else if constexpr (I == WAI)
		{
			s->stopped |= 1;
			s->icount = 0;
		}
		else if constexpr (I == STP)
		{
			s->stopped |= 2;
			s->icount = 0;
		}
		else if constexpr (I == WDM)
			s->pc = (s->pc + 1) & 0xffff;
		else if constexpr (I == NOP)
		{
		}

		/* flags and modes */
		else if constexpr (I == CLC) s->flag_c = 0;
		else if constexpr (I == SEC) s->flag_c = 0x100;
		else if constexpr (I == CLI) s->flag_i = 0;
		else if constexpr (I == SEI) s->flag_i = 4;
		else if constexpr (I == CLD) s->flag_d = 0;
		else if constexpr (I == SED) s->flag_d = 8;
		else if constexpr (I == CLV) s->flag_v = 0;
		else if constexpr (I == REP)
			load_p(s, g65816_compose_p(s) & ~fetch8(s));
		else if constexpr (I == SEP)
			load_p(s, g65816_compose_p(s) | fetch8(s));
		else if constexpr (I == XCE)
			xce(s);
		else if constexpr (I == PLP)
			load_p(s, pull8(s));

		/* transfers */
		else if constexpr (I == TAX || I == TAY)
		{
			const uint32_t v = X16 ? (s->a | s->b) : (s->a & 0xff);
			(I == TAX ? s->x : s->y) = v;
			nz<X16>(s, v);
		}
		else if constexpr (I == TXA || I == TYA)
		{
			const uint32_t v = (I == TXA ? s->x : s->y) & (M16 ? 0xffff : 0xff);
			s->a = v;
			nz<M16>(s, v);
		}
		else if constexpr (I == TXY)
			nz<X16>(s, s->y = s->x);
		else if constexpr (I == TYX)
			nz<X16>(s, s->x = s->y);
		else if constexpr (I == TSX)
			nz<X16>(s, s->x = s->s & XMASK);
		else if constexpr (I == TXS)
			s->s = E ? (0x100 | (s->x & 0xff)) : s->x;
		else if constexpr (I == TCD)
			nz<true>(s, s->d = s->a | s->b);
		else if constexpr (I == TDC || I == TSC)
		{
			const uint32_t v = I == TDC ? s->d : s->s;
			if constexpr (M16)
				s->a = v;
			else
			{
				s->a = v & 0xff;
				s->b = v & 0xff00;
			}
			nz<true>(s, v);
		}
		else if constexpr (I == TCS)
			s->s = E ? (0x100 | (s->a & 0xff)) : (s->a | s->b);
		else if constexpr (I == XBA)
		{
			if constexpr (M16)
				s->a = ((s->a >> 8) | (s->a << 8)) & 0xffff;
			else
			{
				const uint32_t low = s->a;
				s->a = s->b >> 8;
				s->b = low << 8;
			}
			nz<false>(s, s->a & 0xff);
		}

		/* stack */
		else if constexpr (I == PHA)
		{
			if constexpr (M16)
				push16(s, s->a);
			else
				push8(s, s->a);
		}
		else if constexpr (I == PHX || I == PHY)
		{
			const uint32_t v = I == PHX ? s->x : s->y;
			if constexpr (X16)
				push16(s, v);
			else
				push8(s, v);
		}
		else if constexpr (I == PHP)
			push8(s, g65816_compose_p(s));
		else if constexpr (I == PHB)
			push8(s, s->db >> 16);
		else if constexpr (I == PHK)
			push8(s, s->pb >> 16);
		else if constexpr (I == PHD)
			push16(s, s->d);
		else if constexpr (I == PEA)
			push16(s, fetch16(s));
		else if constexpr (I == PEI)
			push16(s, dp_ptr16(s, fetch8(s)));
		else if constexpr (I == PER)
		{
			const uint32_t offset = fetch16(s);
			push16(s, (s->pc + offset) & 0xffff);
		}
		else if constexpr (I == PLA)
			nz<M16>(s, s->a = M16 ? pull16(s) : pull8(s));
		else if constexpr (I == PLX)
			nz<X16>(s, s->x = X16 ? pull16(s) : pull8(s));
		else if constexpr (I == PLY)
			nz<X16>(s, s->y = X16 ? pull16(s) : pull8(s));
		else if constexpr (I == PLB)
		{
			const uint32_t bank = pull8(s);
			s->db = bank << 16;
			nz<false>(s, bank);
		}
		else if constexpr (I == PLD)
			nz<true>(s, s->d = pull16(s));

		/* block moves: one byte per execution */
		else if constexpr (I == MVN || I == MVP)
		{
			s->destination = fetch8(s) << 16;
			s->source = fetch8(s) << 16;
			s->db = s->destination;
			s->icount -= s->cycles[OP];
			wr(s, s->destination | s->y, rd(s, s->source | s->x));
			if constexpr (I == MVN)
			{
				s->x = (s->x + 1) & XMASK;
				s->y = (s->y + 1) & XMASK;
			}
			else
			{
				s->x = (s->x - 1) & XMASK;
				s->y = (s->y - 1) & XMASK;
			}
			uint32_t count;
			if constexpr (M16)
				count = s->a = (s->a - 1) & 0xffff;
			else
			{
				s->a = (s->a - 1) & 0xff;
				if (s->a == 0xff)
					s->b = (s->b - 0x100) & 0xff00;
				count = s->b | s->a;
			}
			if (count != 0xffff)
				s->pc = (s->pc - 3) & 0xffff;
		}
		else
			static_assert(I == MVP, "opcode without a body");
	}

	/* ----- interrupts ----- */

	static G65816_INLINE int32_t interrupt_cost(const S *s) { return E ? (s->cycle_unit == 1 ? 7 : 42) : (s->cycle_unit == 1 ? 8 : 48); }

	static void push_for_interrupt(S *s)
	{
		if constexpr (E)
		{
			push16(s, s->pc);
			push8(s, g65816_compose_p(s) & 0xef);
		}
		else
		{
			push8(s, s->pb >> 16);
			push16(s, s->pc);
			push8(s, g65816_compose_p(s));
		}
		s->flag_d = 0;
		s->pb = 0;
	}

	static __attribute__((noinline)) void take_irq(S *s)
	{
		s->icount -= interrupt_cost(s);
		push_for_interrupt(s);
		s->flag_i = 4;
		const uint32_t vector = E ? 0xfffe : 0xffee;
		uint32_t lo, hi;
		if (s->read_vector != nullptr)
		{
			lo = s->read_vector(s->program, vector);
			hi = s->read_vector(s->program, vector + 1);
		}
		else
		{
			lo = rd(s, vector);
			hi = rd(s, vector + 1);
		}
		s->pc = lo | (hi << 8);
		if (s->irq_callback != nullptr)
			(*s->irq_callback)(s->device, G65816_LINE_IRQ);
		s->stopped &= ~1u;
		s->line_irq = 0;
	}

	// Inside set-info; between execute calls its cycles go into the next count.
	static void take_nmi(S *s)
	{
		const int32_t cost = interrupt_cost(s);
		if (s->executing)
			s->icount -= cost;
		else
			s->carried += cost;
		push_for_interrupt(s);
		const uint32_t vector = E ? 0xfffa : 0xffea;
		const uint32_t lo = rd(s, vector);
		s->pc = lo | (uint32_t(rd(s, vector + 1)) << 8);
	}

	static void set_line(S *s, int line, int level)
	{
		switch (line)
		{
			case G65816_LINE_IRQ:
				if (level == CLEAR_LINE)
				{
					s->line_irq = 0;
					return;
				}
				if (level == ASSERT_LINE || level == HOLD_LINE)
					s->line_irq = 1;
				// with I set the wait ends without the interrupt
				if (s->flag_i != 0 && (s->stopped & 1))
					s->stopped &= ~1u;
				break;
			case G65816_LINE_NMI:
				if (level == CLEAR_LINE)
				{
					s->line_nmi = 0;
					return;
				}
				if (s->line_nmi != 0)
					return;
				s->line_nmi = 1;
				s->stopped &= ~1u;
				if (s->stopped == 0)
					take_nmi(s);
				break;
			case G65816_LINE_SO:
				s->flag_v = 0x80;
				break;
			default:
				break;
		}
	}

	/* ----- registers ----- */

	static void set_reg(S *s, int index, uint32_t v)
	{
		switch (index)
		{
			case G65816_PC: s->pc = v & 0xffff; break;
			case G65816_S:  s->s = E ? (0x100 | (v & 0xff)) : (v & 0xffff); break;
			case G65816_P:  load_p(s, v & 0xff); break;
			case G65816_A:
				if constexpr (M16)
					s->a = v & 0xffff;
				else
				{
					s->a = v & 0xff;
					s->b = v & 0xff00;
				}
				break;
			case G65816_X:  s->x = v & XMASK; break;
			case G65816_Y:  s->y = v & XMASK; break;
			case G65816_PB: s->pb = (v & 0xff) << 16; break;
			case G65816_DB: s->db = (v & 0xff) << 16; break;
			case G65816_D:  s->d = v & 0xffff; break;
			case G65816_NMI_STATE: set_line(s, G65816_LINE_NMI, v != 0 ? ASSERT_LINE : CLEAR_LINE); break;
			case G65816_IRQ_STATE: set_line(s, G65816_LINE_IRQ, v != 0 ? ASSERT_LINE : CLEAR_LINE); break;
			default: break;
		}
	}

	/* ----- execution ----- */

	static int32_t execute(S *s, int32_t cycles)
	{
		const g65816_op_func *const table = set_table<SET>::handlers.data();
		if (s->stopped & 2)
			return cycles;
		// an NMI taken since the last call is paid out of this one
		s->icount = cycles - s->carried;
		s->carried = 0;
		s->executing = 1;
		if (s->line_irq != 0 && s->flag_i == 0)
			take_irq(s);
		if (s->stopped != 0)
		{
			s->executing = 0;
			return cycles;
		}
		const uint32_t *const debug_flags = &s->device->machine->debug_flags;
		do
		{
			if (__builtin_expect(s->line_irq != 0, 0) && s->flag_i == 0)
				take_irq(s);
			if (__builtin_expect((*debug_flags & DEBUG_FLAG_CALL_HOOK) != 0, 0))
			{
				// the hook may change the registers, the mode included: the
				// instruction then runs in the new set and ends the call
				debug_cpu_instruction_hook(s->device, s->pb | s->pc);
				if (s->opcodes != table)
				{
					s->ppc = s->pc;
					s->ir = fetch_rd(s, s->pb | s->pc);
					s->pc = (s->pc + 1) & 0xffff;
					s->opcodes[s->ir](s);
					break;
				}
			}
			s->ppc = s->pc;
			const uint32_t op = fetch_rd(s, s->pb | s->pc);
			s->pc = (s->pc + 1) & 0xffff;
			s->ir = op;
			table[op](s);
		} while (s->icount > 0 && s->opcodes == table);
		s->executing = 0;
		return cycles - s->icount;
	}
};

template<int SET, size_t... OP>
constexpr std::array<g65816_op_func, 256> make_table(std::index_sequence<OP...>)
{
	return { { &ops<SET>::template op<int(OP)>... } };
}

template<int SET>
struct set_table
{
	static constexpr std::array<g65816_op_func, 256> handlers = make_table<SET>(std::make_index_sequence<256>());
};

uint32_t get_reg(S *s, int index)
{
	switch (index)
	{
		case G65816_PC: return s->pc;
		case G65816_S:  return s->s;
		case G65816_P:  return g65816_compose_p(s);
		case G65816_A:  return s->a | s->b;
		case G65816_X:  return s->x;
		case G65816_Y:  return s->y;
		case G65816_PB: return s->pb >> 16;
		case G65816_DB: return s->db >> 16;
		case G65816_D:  return s->d;
		case G65816_EMU: return s->flag_e;
		case G65816_NMI_STATE: return s->line_nmi;
		case G65816_IRQ_STATE: return s->line_irq;
		default: return 0;
	}
}

template<int SET>
constexpr g65816_mode_routines routines_of()
{
	return { set_table<SET>::handlers.data(), get_reg, ops<SET>::set_reg, ops<SET>::set_line, ops<SET>::execute };
}

} // anonymous namespace

const g65816_mode_routines g65816_mode_table[5] = {
	routines_of<G65816_M0X0>(), routines_of<G65816_M0X1>(), routines_of<G65816_M1X0>(), routines_of<G65816_M1X1>(),
	routines_of<G65816_E>(),
};

void g65816_select_mode(g65816_cpu_state *s, int index)
{
	const g65816_mode_routines &r = g65816_mode_table[index];
	s->opcodes = r.opcodes;
	s->get_reg = r.get_reg;
	s->set_reg = r.set_reg;
	s->set_line = r.set_line;
	s->execute = r.execute;
	s->cycles = cycles.t[s->cpu_type != 0 ? 1 : 0][index];
}

void g65816_post_load(running_machine *, void *param)
{
	g65816_cpu_state *s = static_cast<g65816_cpu_state *>(param);
	g65816_select_mode(s, s->flag_e ? G65816_E : int((s->flag_m | s->flag_x) >> 4));
}
