// necdasm.cpp - NEC V-series disassembler.
//
// The design of the x86 disassembler with NEC's tables: a record per opcode
// byte in the one-byte and the 0F tables, 13 groups of eight found by name,
// x87 escapes, prefixes that print themselves, segment overrides.
#include "emu/cpu/nec/necdasm.h"

#include "emu/cpu/i386/i386dasm.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "emu/cpu/i386/x86dasm_table.h"

namespace {

// The type picks the branch decode() takes; PLAIN has no case there and falls to the default. The
// four SEG_ values must stay consecutive and in the order ps, ds0, ds1, ss, because
// segment_prefixes is indexed by type - SEG_PS. None of them may become 0, since necv_state uses a
// segment of 0 for no override.
enum : uint8_t
{
	PLAIN = 0,
	MODRM = 1,
	GROUP = 2,
	FPU = 3,
	ESCAPE = 4,
	PREFIX = 5,   // prints itself and goes on
	SEG_PS = 6,
	SEG_DS0 = 7,
	SEG_DS1 = 8,
	SEG_SS = 9
};

// Operand kinds; "reg" is the ModRM reg field, "rm" the r/m field.
enum : uint8_t
{
	// Ends an operand list early: decode_plain stops at the first NONE, so an entry cannot leave a
	// gap before a later operand.
	NONE = 0,
	REG8 = 1,     // 8-bit register of reg
	REG16 = 2,    // 16-bit register of reg
	RM_REG8 = 3,  // 8-bit register of rm
	RM_REG16 = 4, // 16-bit register of rm
	RM8 = 5,      // 8-bit register of rm, or "byte ptr " and memory
	RM16 = 6,     // 16-bit register of rm, or "word ptr " and memory
	// From here to MOFFS, and for SFR, printing the operand is what takes its bytes from the
	// instruction stream. An entry must therefore list such operands in the order their bytes are
	// encoded.
	BIT3 = 7,     // next byte AND 7
	BIT4 = 8,     // next byte AND 15
	I8S = 9,
	I16S = 10,
	I8U = 11,
	I16U = 12,
	FAR = 13,     // offset, then segment
	REL8 = 14,
	REL16 = 15,
	MOFFS = 16,   // "[address]"
	SREG = 17,    // segment register of reg
	SFR = 18,     // special-function register of the next byte
	ONE = 19,     // "1"
	// The tables write AL + n and AW + n with n the register's encoding, so both runs must keep
	// eight values in the order of regs8 and regs16. print_operand recognises them by range, so no
	// other kind may use a value from 20 to 35.
	AL = 20,      // 20-27: al, cl, dl, bl, ah, ch, dh, bh
	CL = 21,
	AW = 28       // 28-35: aw, cw, dw, bw, sp, bp, ix, iy
};

const uint32_t OVER = DASM_FLAG_STEP_OVER;
const uint32_t OUT = DASM_FLAG_STEP_OUT;

// One decoding record. The mnemonic may already hold fixed operands, as in "mov     psw,ah", or
// end in a comma so that the listed operands continue it, as in "mov     ds1,". For the segment
// overrides it is not printed at all.
struct necv_opcode_entry
{
	const char *mnemonic;   // the group's name for groups
	uint8_t     type;
	uint8_t     operand[3];
	// OVER, OUT or 0; decode_plain copies it to the state, and it ends up in the result of
	// necv_disassemble.
	uint32_t    step;
};

// The x87 entries are identical: decode() recovers the escape opcode from the entry's position in
// one_byte, so this macro works in that table only.
#define X87 E("fpu", FPU, NONE, NONE, NONE, 0)

// The six arithmetic forms of 00-3F: rm8,reg8  rm16,reg16  reg8,rm8  reg16,rm16  al,imm8  aw,imm16.
#define ARITH(name, imm8) \
	M2(name, RM8, REG8), M2(name, RM16, REG16), M2(name, REG8, RM8), M2(name, REG16, RM16), P2(name, AL, imm8), \
	P2(name, AW, I16U)

// clang-format off
const necv_opcode_entry one_byte[256] =
{
	/* 00 */ ARITH("add", I8U), P0("push    ds1"), P0("pop     ds1"),
	/* 08 */ ARITH("or", I8U), P0("push    ps"), E("0f", ESCAPE, NONE, NONE, NONE, 0),
	/* 10 */ ARITH("addc", I8U), P0("push    ss"), P0("pop     ss"),
	/* 18 */ ARITH("subc", I8U), P0("push    ds0"), P0("pop     ds0"),
	/* 20 */ ARITH("and", I8U), E("ds1:", SEG_DS1, NONE, NONE, NONE, 0), P0("adj4a"),
	/* 28 */ ARITH("sub", I8S), E("ps:", SEG_PS, NONE, NONE, NONE, 0), P0("adj4s"),
	/* 30 */ ARITH("xor", I8U), E("ss:", SEG_SS, NONE, NONE, NONE, 0), P0("adjba"),
	/* 38 */ ARITH("cmp", I8U), E("ds0:", SEG_DS0, NONE, NONE, NONE, 0), P0("adjbs"),
	/* 40 */ P1("inc", AW), P1("inc", AW + 1), P1("inc", AW + 2), P1("inc", AW + 3),
	/* 44 */ P1("inc", AW + 4), P1("inc", AW + 5), P1("inc", AW + 6), P1("inc", AW + 7),
	/* 48 */ P1("dec", AW), P1("dec", AW + 1), P1("dec", AW + 2), P1("dec", AW + 3),
	/* 4C */ P1("dec", AW + 4), P1("dec", AW + 5), P1("dec", AW + 6), P1("dec", AW + 7),
	/* 50 */ P1("push", AW), P1("push", AW + 1), P1("push", AW + 2), P1("push", AW + 3),
	/* 54 */ P1("push", AW + 4), P1("push", AW + 5), P1("push", AW + 6), P1("push", AW + 7),
	/* 58 */ P1("pop", AW), P1("pop", AW + 1), P1("pop", AW + 2), P1("pop", AW + 3),
	/* 5C */ P1("pop", AW + 4), P1("pop", AW + 5), P1("pop", AW + 6), P1("pop", AW + 7),
	/* 60 */ P0("push    r"), P0("pop     r"), M2("chkind", REG16, RM16), E("brkn", PLAIN, I8U, NONE, NONE, OVER),
	/* 64 */ E("repnc", PREFIX, NONE, NONE, NONE, 0), E("repc", PREFIX, NONE, NONE, NONE, 0),
	/* 66 */ P0("fpo2    0"), P0("fpo2    1"),
	/* 68 */ P1("push", I16U), M3("mul", REG16, RM16, I16U), P1("push", I8S), M3("mul", REG16, RM16, I8S),
	/* 6C */ P0("inmb"), P0("inmw"), P0("outmb"), P0("outmw"),
	/* 70 */ P1("bv", REL8), P1("bnv", REL8), P1("bc", REL8), P1("bnc", REL8),
	/* 74 */ P1("be", REL8), P1("bne", REL8), P1("bnh", REL8), P1("bh", REL8),
	/* 78 */ P1("bn", REL8), P1("bp", REL8), P1("bpe", REL8), P1("bpo", REL8),
	/* 7C */ P1("blt", REL8), P1("bge", REL8), P1("ble", REL8), P1("bgt", REL8),
	/* 80 */ G("immb"), G("immw"), G("immb"), G("immws"),
	/* 84 */ M2("test", RM8, REG8), M2("test", RM16, REG16), M2("xch", RM8, REG8), M2("xch", RM16, REG16),
	/* 88 */ M2("mov", RM8, REG8), M2("mov", RM16, REG16), M2("mov", REG8, RM8), M2("mov", REG16, RM16),
	/* 8C */ M2("mov", RM16, SREG), M2("ldea", REG16, RM16), M2("mov", SREG, RM16), M1("pop", RM16),
	/* 90 */ P0("nop"), P2("xch", AW + 1, AW), P2("xch", AW + 2, AW), P2("xch", AW + 3, AW),
	/* 94 */ P2("xch", AW + 4, AW), P2("xch", AW + 5, AW), P2("xch", AW + 6, AW), P2("xch", AW + 7, AW),
	/* 98 */ P0("cvtbw"), P0("cvtwl"), E("call", PLAIN, FAR, NONE, NONE, OVER), P0("poll"),
	/* 9C */ P0("push    psw"), P0("pop     psw"), P0("mov     psw,ah"), P0("mov     ah,psw"),
	/* A0 */ P2("mov", AL, MOFFS), P2("mov", AW, MOFFS), P2("mov", MOFFS, AL), P2("mov", MOFFS, AW),
	/* A4 */ P0("movbkb"), P0("movbkw"), P0("cmpbkb"), P0("cmpbkw"),
	/* A8 */ P2("test", AL, I8U), P2("test", AW, I16U), P0("stmb"), P0("stmw"),
	/* AC */ P0("ldmb"), P0("ldmw"), P0("cmpmb"), P0("cmpmw"),
	/* B0 */ P2("mov", AL, I8U), P2("mov", AL + 1, I8U), P2("mov", AL + 2, I8U), P2("mov", AL + 3, I8U),
	/* B4 */ P2("mov", AL + 4, I8U), P2("mov", AL + 5, I8U), P2("mov", AL + 6, I8U), P2("mov", AL + 7, I8U),
	/* B8 */ P2("mov", AW, I16U), P2("mov", AW + 1, I16U), P2("mov", AW + 2, I16U), P2("mov", AW + 3, I16U),
	/* BC */ P2("mov", AW + 4, I16U), P2("mov", AW + 5, I16U), P2("mov", AW + 6, I16U), P2("mov", AW + 7, I16U),
	/* C0 */ G("shiftbi"), G("shiftwi"), E("ret", PLAIN, I16S, NONE, NONE, OUT), E("ret", PLAIN, NONE, NONE, NONE, OUT),
	/* C4 */ M2("mov     ds1,", REG16, RM16), M2("mov     ds0,", REG16, RM16), M2("mov", RM8, I8U), M2("mov", RM16, I16U),
	/* C8 */ P2("prepare", I16S, I8U), P0("dispose"), E("retf", PLAIN, I16S, NONE, NONE, OUT),
	/* CB */ E("retf", PLAIN, NONE, NONE, NONE, OUT),
	/* CC */ E("brk     3", PLAIN, NONE, NONE, NONE, OVER), E("brk", PLAIN, I8U, NONE, NONE, OVER), P0("brkv"),
	/* CF */ E("reti", PLAIN, NONE, NONE, NONE, OUT),
	/* D0 */ G("shiftb"), G("shiftw"), G("shiftbv"), G("shiftwv"),
	/* D4 */ P1("cvtbd", I8S), P1("cvtdb", I8S), UNDEF, P0("trans"),
	/* D8 */ X87, X87, M2("premov", REG8, RM8), M2("premov", REG16, RM16),
	/* DC */ X87, X87, X87, X87,
	/* E0 */ E("dbnzne", PLAIN, REL8, NONE, NONE, OVER), E("dbnze", PLAIN, REL8, NONE, NONE, OVER),
	/* E2 */ E("dbnz", PLAIN, REL8, NONE, NONE, OVER), P1("bcwz", REL8),
	/* E4 */ P2("in", AL, I8U), P2("in", AW, I8U), P2("out", I8U, AL), P2("out", I8U, AW),
	/* E8 */ E("call", PLAIN, REL16, NONE, NONE, OVER), P1("br", REL16), P1("br", FAR), P1("br", REL8),
	/* EC */ P2("in", AL, AW + 2), P2("in", AW, AW + 2), P2("out", AW + 2, AL), P2("out", AW + 2, AW),
	/* F0 */ E("buslock", PREFIX, NONE, NONE, NONE, 0), E("brks", PLAIN, I8U, NONE, NONE, OVER),
	/* F2 */ E("repne", PREFIX, NONE, NONE, NONE, 0), E("rep", PREFIX, NONE, NONE, NONE, 0),
	/* F4 */ P0("halt"), P0("not1    cy"), G("group1b"), G("group1w"),
	/* F8 */ P0("clr1    cy"), P0("set1    cy"), P0("di"), P0("ei"),
	/* FC */ P0("clr1    dir"), P0("set1    dir"), G("group2b"), G("group2w"),
};

// The byte after 0F.
const necv_opcode_entry two_byte[256] =
{
	/* 00 */ UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF,
	/* 10 */ M2("test1", RM8, CL), M2("test1", RM16, CL), M2("clr1", RM8, CL), M2("clr1", RM16, CL),
	/* 14 */ M2("set1", RM8, CL), M2("set1", RM16, CL), M2("not1", RM8, CL), M2("not1", RM16, CL),
	/* 18 */ M2("test1", RM8, BIT3), M2("test1", RM16, BIT4), M2("clr1", RM8, BIT3), M2("clr1", RM16, BIT4),
	/* 1C */ M2("set1", RM8, BIT3), M2("set1", RM16, BIT4), M2("not1", RM8, BIT3), M2("not1", RM16, BIT4),
	/* 20 */ P0("add4s"), UNDEF, P0("sub4s"), UNDEF, UNDEF, P0("movspa"), P0("cmp4s"), UNDEF,
	/* 28 */ M1("rol4", RM8), UNDEF, M1("ror4", RM8), UNDEF, UNDEF, E("brkcs", MODRM, RM_REG16, NONE, NONE, OVER), UNDEF, UNDEF,
	/* 30 */ UNDEF, M2("ins", RM_REG8, REG8), UNDEF, M2("ext", RM_REG8, REG8), UNDEF, UNDEF, UNDEF, UNDEF,
	/* 38 */ UNDEF, M2("ins", RM_REG8, BIT4), UNDEF, M2("ext", RM_REG8, BIT4), UNDEF, UNDEF, UNDEF, UNDEF,
	/* 40 */ UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF,
	/* 50 */ UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF,
	/* 60 */ UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF,
	/* 70 */ UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF,
	/* 80 */ UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF,
	/* 90 */ UNDEF, P0("retrbi"), P0("fint"), UNDEF, M1("tsksw", RM_REG16), M1("movspb", RM_REG16), UNDEF, UNDEF,
	/* 98 */ UNDEF, UNDEF, UNDEF, UNDEF, E("btclr", PLAIN, SFR, BIT3, REL8, 0), UNDEF, P0("stop"), UNDEF,
	/* A0 */ UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF,
	/* B0 */ UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF,
	/* C0 */ UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF,
	/* D0 */ UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF,
	/* E0 */ P1("brkxa", I8U), UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF,
	/* F0 */ P1("retxa", I8U), UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, P1("brkem", I8U),
};

// Eight entries indexed by the reg field of the mod-r/m byte. The entries must not be of a type
// that reads a mod-r/m byte itself: decode() has consumed it before it gets here, and a second
// read would swallow an immediate or the next instruction's first byte.
struct necv_group
{
	const char *      name;
	necv_opcode_entry entries[8];
};

// The order is the encoding of the reg field, 0 add to 7 cmp, and must not change. The second
// operand is the immediate's kind, which also decides how many bytes the instruction takes.
#define GROUP_ARITH(a, b) \
	{ P2("add", a, b), P2("or", a, b), P2("addc", a, b), P2("subc", a, b), \
	  P2("and", a, b), P2("sub", a, b), P2("xor", a, b), P2("cmp", a, b) }
// Slot 6 has no operation, but its place must be kept so that shra stays at 7.
#define GROUP_SHIFT(a, b) \
	{ P2("rol", a, b), P2("ror", a, b), P2("rolc", a, b), P2("rorc", a, b), \
	  P2("shl", a, b), P2("shr", a, b), UNDEF, P2("shra", a, b) }

// Searched by name from decode(), so each name must match the G() entries of one_byte exactly. The
// bound must equal the number of groups: a larger one would leave records with a null name, which
// the strcmp there would read through.
const necv_group groups[13] =
{
	{ "immb", GROUP_ARITH(RM8, I8S) },
	{ "immw", GROUP_ARITH(RM16, I16U) },
	{ "immws", GROUP_ARITH(RM16, I8S) },
	{ "shiftbi", GROUP_SHIFT(RM8, I8S) },
	{ "shiftwi", GROUP_SHIFT(RM16, I8S) },
	{ "shiftb", GROUP_SHIFT(RM8, ONE) },
	{ "shiftw", GROUP_SHIFT(RM16, ONE) },
	{ "shiftbv", GROUP_SHIFT(RM8, CL) },
	{ "shiftwv", GROUP_SHIFT(RM16, CL) },
	{ "group1b", { P2("test", RM8, I8S), UNDEF, P1("not", RM8), P1("neg", RM8),
	               P1("mulu", RM8), P1("mul", RM8), P1("divu", RM8), P1("div", RM8) } },
	{ "group1w", { P2("test", RM16, I16U), UNDEF, P1("not", RM16), P1("neg", RM16),
	               P1("mulu", RM16), P1("mul", RM16), P1("divu", RM16), P1("div", RM16) } },
	{ "group2b", { P1("inc", RM8), P1("dec", RM8), UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF } },
	{ "group2w", { P1("inc", RM16), P1("dec", RM16), E("call", PLAIN, RM16, NONE, NONE, OVER),
	               E("call    far ptr ", PLAIN, RM16, NONE, NONE, OVER), P1("br", RM16), P1("br      far ptr ", RM16),
	               P1("push", RM16), UNDEF } },
};
// clang-format on

#undef GROUP_ARITH
#undef GROUP_SHIFT
#undef ARITH
#undef X87

// Indexed by the 3-bit register field, in encoding order: all the low halves first, then the high
// ones, so 4 is ah and not sp's low byte.
const char *const regs8[8] = { "al", "cl", "dl", "bl", "ah", "ch", "dh", "bh" };
const char *const regs16[8] = { "aw", "cw", "dw", "bw", "sp", "bp", "ix", "iy" };
// In the order of the reg field, which differs from the order of segment_prefixes. Fields 4 to 7
// name no segment register and print as question marks.
const char *const sregs[8] = { "ds1", "ps", "ss", "ds0", "???", "???", "???", "???" };
const char *const segment_prefixes[4] = { "ps:", "ds0:", "ds1:", "ss:" };   // types 6-9

// Special-function registers of the V25 and V35.
const char *sfr_name(uint32_t index)
{
	switch (index)
	{
		case 0x00: return "p0";
		case 0x01: return "pm0";
		case 0x02: return "pmc0";
		case 0x08: return "p1";
		case 0x09: return "pm1";
		case 0x0a: return "pmc1";
		case 0x10: return "p2";
		case 0x11: return "pm2";
		case 0x12: return "pmc2";
		case 0x38: return "pt";
		case 0x3b: return "pmt";
		case 0x40: return "intm";
		case 0x44: return "ems0";
		case 0x45: return "ems1";
		case 0x46: return "ems2";
		case 0x4c: return "exic0";
		case 0x4d: return "exic1";
		case 0x4e: return "exic2";
		case 0x60: return "rxb0";
		case 0x62: return "txb0";
		case 0x65: return "srms0";
		case 0x66: return "stms0";
		case 0x68: return "scm0";
		case 0x69: return "scc0";
		case 0x6a: return "brg0";
		case 0x6b: return "scs0";
		case 0x6c: return "seic0";
		case 0x6d: return "sric0";
		case 0x6e: return "stic0";
		case 0x70: return "rxb1";
		case 0x72: return "txb1";
		case 0x75: return "srms1";
		case 0x76: return "stms1";
		case 0x78: return "scm1";
		case 0x79: return "scc1";
		case 0x7a: return "brg1";
		case 0x7b: return "scs1";
		case 0x7c: return "seic1";
		case 0x7d: return "sric1";
		case 0x7e: return "stic1";
		case 0x80: return "tm0";
		case 0x82: return "md0";
		case 0x88: return "tm1";
		case 0x8a: return "md1";
		case 0x90: return "tmc0";
		case 0x91: return "tmc1";
		case 0x94: return "tmms0";
		case 0x95: return "tmms1";
		case 0x96: return "tmms2";
		case 0x9c: return "tmic0";
		case 0x9d: return "tmic1";
		case 0x9e: return "tmic2";
		case 0xa0: return "dmac0";
		case 0xa1: return "dmam0";
		case 0xa2: return "dmac1";
		case 0xa3: return "dmam1";
		case 0xac: return "dic0";
		case 0xad: return "dic1";
		case 0xc0: return "sar0l";
		case 0xc1: return "sar0m";
		case 0xc2: return "sar0h";
		case 0xc4: return "dar0l";
		case 0xc5: return "dar0m";
		case 0xc6: return "dar0h";
		case 0xc8: return "tc0l";
		case 0xc9: return "tc0h";
		case 0xd0: return "sar1l";
		case 0xd1: return "sar1m";
		case 0xd2: return "sar1h";
		case 0xd4: return "dar1l";
		case 0xd5: return "dar1m";
		case 0xd6: return "dar1h";
		case 0xd8: return "tc1l";
		case 0xd9: return "tc1h";
		case 0xe0: return "stbc";
		case 0xe1: return "rfm";
		case 0xe8: return "wtc";
		case 0xea: return "flag";
		case 0xeb: return "prc";
		case 0xec: return "tbic";
		case 0xef: return "irqs";
		case 0xfc: return "ispr";
		case 0xff: return "idb";
		default: return "???";
	}
}

// The working state of one call, handed down through the recursion of decode(). Prefixes leave
// their mark in segment or out, the mod-r/m byte leaves modrm and memory, and the operands are
// printed from these.
struct necv_state
{
	x86_dasm_reader in;           // at most 15 bytes, like the x86's
	const uint8_t *translation;   // or null
	uint8_t        modrm;
	// The bracketed operand with its segment override but without a size; print_operand puts "byte
	// ptr " or "word ptr " in front. Register forms leave it untouched.
	char           memory[48];
	int            segment;       // type 6-9, or 0
	uint32_t       step;
	dasm_line      out;
};

uint32_t fetch8(necv_state &s) { return s.in.fetch8(); }
uint32_t fetch16(necv_state &s) { return s.in.fetch16(); }

// Applied to the opcode byte that indexes one_byte. The byte after 0F, mod-r/m bytes,
// displacements and immediates are taken as they are.
uint32_t translate(const necv_state &s, uint32_t op)
{
	return s.translation != nullptr ? s.translation[op & 0xff] : op;
}

// Number text returned by value, so that several conversions can stand in one put() call without
// sharing a buffer. The text lives until the end of the full expression that made it; a pointer to
// it must not be kept longer.
struct number
{
	char text[24];
};

number hex(uint32_t value, int width = 0)
{
	number n;
	x86_dasm_hex(n.text, sizeof(n.text), value, width);
	return n;
}

number signed_hex(int32_t value)
{
	number n;
	x86_dasm_signed_hex(n.text, sizeof(n.text), value, false);
	return n;
}

// A displacement always shows its sign: "+0h".
number displacement(int32_t value)
{
	number n;
	x86_dasm_signed_hex(n.text, sizeof(n.text), value, true);
	return n;
}

// Turns a memory form into text and consumes its displacement. The segment must be known by now,
// as it is written in front of the bracket.
void build_memory(necv_state &s)
{
	static const char *const bases[8] = { "bw+ix", "bw+iy", "bp+ix", "bp+iy", "ix", "iy", "bp", "bw" };
	unsigned mod = s.modrm >> 6, rm = s.modrm & 7;
	dasm_line m = { s.memory, sizeof(s.memory) };
	s.memory[0] = '\0';
	if (s.segment != 0)
		m.put("%s", segment_prefixes[s.segment - SEG_PS]);
	// mod 0 with rm 6 is a bare 16-bit address, not [bp]. So 06h takes a word and prints it alone,
	// while 46h (mod 1, rm 6) takes a signed byte: with FEh after it the operand is bp minus 2.
	if (rm == 6 && mod == 0)
	{
		m.put("[%s]", hex(fetch16(s)).text);
		return;
	}
	m.put("[%s", bases[rm]);
	if (mod == 1)
		m.put("%s", displacement(int8_t(fetch8(s))).text);
	else if (mod == 2)
		m.put("%s", displacement(int16_t(fetch16(s))).text);
	m.put("]");
}

// The memory text is built at once because the displacement comes directly after this byte and
// before any immediate. Put off until the operand is printed, "mov" with a register first would
// still work, but an immediate printed earlier would take the displacement's bytes.
void read_modrm(necv_state &s)
{
	s.modrm = uint8_t(fetch8(s));
	if (s.modrm < 0xc0)
		build_memory(s);
}

void print_operand(necv_state &s, uint8_t kind)
{
	dasm_line &o = s.out;
	bool registers = s.modrm >= 0xc0;
	unsigned reg = (s.modrm >> 3) & 7, rm = s.modrm & 7;
	switch (kind)
	{
		case REG8: o.put("%s", regs8[reg]); break;
		case REG16: o.put("%s", regs16[reg]); break;
		// The rm field is read as a register whatever mod says. If mod does select memory,
		// read_modrm has already consumed the displacement, so the length includes it.
		case RM_REG8: o.put("%s", regs8[rm]); break;
		case RM_REG16: o.put("%s", regs16[rm]); break;
		case RM8:
			if (registers)
				o.put("%s", regs8[rm]);
			else
				o.put("byte ptr %s", s.memory);
			break;
		case RM16:
			if (registers)
				o.put("%s", regs16[rm]);
			else
				o.put("word ptr %s", s.memory);
			break;
		case BIT3: o.put("%u", fetch8(s) & 7); break;
		case BIT4: o.put("%u", fetch8(s) & 15); break;
		case I8S: o.put("%s", signed_hex(int8_t(fetch8(s))).text); break;
		case I16S: o.put("%s", signed_hex(int16_t(fetch16(s))).text); break;
		case I8U: o.put("%s", hex(fetch8(s)).text); break;
		case I16U: o.put("%s", hex(fetch16(s)).text); break;
		// The offset is encoded first but printed last, so both words are read into locals before
		// either is printed.
		case FAR:
		{
			uint32_t offset = fetch16(s);
			uint32_t segment = fetch16(s);
			o.put("%s:%s", hex(segment, 4).text, hex(offset).text);
			break;
		}
		// The displacement is fetched before next is read, so the target counts from the byte
		// after it; this holds because it is the last byte of the instructions that use it. For
		// btclr at 0x100 with bytes 0F 9C 08 03 05, next is 0x105 and the target 0x10A, after the
		// operands p1 and 3.
		case REL8:
		{
			int8_t disp = int8_t(fetch8(s));
			o.put("%s", hex(uint32_t(s.in.next + disp)).text);
			break;
		}
		case REL16:
		{
			int16_t disp = int16_t(fetch16(s));
			uint32_t next = uint32_t(s.in.next);
			// Only the low 16 bits take part in the addition, so the target stays in the 64 KB
			// block of next: with next 0x1FFFE and a displacement of 4 it is 0x10002, not 0x20002.
			o.put("%s", hex((next & 0xffff0000) | ((next + disp) & 0xffff)).text);
			break;
		}
		// This form has no mod-r/m byte, so build_memory does not run and the override has to be
		// printed here.
		case MOFFS:
			if (s.segment != 0)
				o.put("%s", segment_prefixes[s.segment - SEG_PS]);
			o.put("[%s]", hex(fetch16(s)).text);
			break;
		case SREG: o.put("%s", sregs[reg]); break;
		case SFR: o.put("%s", sfr_name(fetch8(s))); break;
		case ONE: o.put("1"); break;
		default:
			// The register is encoded in the kind itself: AW + 3 prints regs16[3], bw. A kind
			// outside both runs prints nothing.
			if (kind >= AL && kind < AL + 8)
				o.put("%s", regs8[kind - AL]);
			else if (kind >= AW && kind < AW + 8)
				o.put("%s", regs16[kind - AW]);
			break;
	}
}

// Declared ahead because decode() and decode_next() call each other, once for each prefix.
void decode(necv_state &s, const necv_opcode_entry *entry);

// Prints the mnemonic padded to eight columns, then the operands. Printing also does the fetching,
// so dropping an operand from an entry would shorten the reported length as well as the text. The
// step flags come from the entry printed here; the prefixes before it do not set them.
void decode_plain(necv_state &s, const necv_opcode_entry *entry)
{
	s.out.put("%-8s", entry->mnemonic);
	s.step = entry->step;
	for (int i = 0; i < 3 && entry->operand[i] != NONE; i++)
	{
		if (i > 0)
			s.out.put(",");
		print_operand(s, entry->operand[i]);
	}
}

// The next byte, translated, through the one-byte table.
void decode_next(necv_state &s)
{
	decode(s, &one_byte[translate(s, fetch8(s))]);
}

void decode(necv_state &s, const necv_opcode_entry *entry)
{
	switch (entry->type)
	{
		// The mod-r/m byte and displacement are consumed first, so that immediates printed by
		// decode_plain start at the right byte.
		case MODRM:
			read_modrm(s);
			decode_plain(s, entry);
			break;
		case GROUP:
			read_modrm(s);
			for (const necv_group &group : groups)
				if (strcmp(group.name, entry->mnemonic) == 0)
				{
					decode(s, &group.entries[(s.modrm >> 3) & 7]);
					return;
				}
			s.out.put("???");
			break;
		case FPU:
		{
			// The difference of the pointers is the opcode, D8h to DFh, after translation. It is
			// meaningful only for an entry that lies in one_byte.
			uint8_t escape = uint8_t(entry - one_byte);
			s.modrm = uint8_t(fetch8(s));
			const char *format = x86_dasm_fpu_format(escape, s.modrm, false);
			// The two calls pass different argument types, text for memory and a number for a
			// register, so the format must have been chosen with this same mod-r/m byte.
			if (s.modrm < 0xc0)
			{
				build_memory(s);
				s.out.put(format, s.memory);
			}
			else
				s.out.put(format, s.modrm & 7);
			break;
		}
		case ESCAPE:
			// The second byte indexes its table directly, without translate().
			decode(s, &two_byte[fetch8(s)]);
			break;
		case PREFIX:
			// The prefix shares the line with its instruction, each padded to eight columns. A
			// segment set earlier stays in force, as nothing here clears it.
			s.out.put("%-8s", entry->mnemonic);
			decode_next(s);
			break;
		case SEG_PS:
		case SEG_DS0:
		case SEG_DS1:
		case SEG_SS:
			// Nothing is printed yet: the override shows up in front of a memory operand, so an
			// instruction without a printed one does not show it. With several overrides the last
			// one wins. It must be stored before decode_next, which may build the memory text
			// straight away.
			s.segment = entry->type;
			decode_next(s);
			break;
		default:
			decode_plain(s, entry);
			break;
	}
}

}

// Sets up the state, decodes into a local line and copies the finished text to the caller's
// buffer, which must hold DASM_BUFFER_SIZE characters.
uint32_t necv_disassemble(char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *const *translation)
{
	char line[DASM_BUFFER_SIZE];
	necv_state s;
	s.in = { oprom, 0, pc };
	// Two levels of null are accepted. The table pointer is read afresh on each call, so a table
	// changed between calls takes effect on the next one.
	s.translation = translation != nullptr ? *translation : nullptr;
	s.modrm = 0;
	s.memory[0] = '\0';
	s.segment = 0;
	s.step = 0;
	line[0] = '\0';
	s.out = { line, sizeof(line) };

	decode_next(s);

	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	buffer[0] = '\0';
	out.put("%s", line);
	// The length is whatever the reader has consumed: prefixes, opcode, mod-r/m byte, displacement
	// and immediates together. It shares the word with the flags, so it must stay below the lowest
	// flag bit.
	return s.step | DASM_FLAG_SUPPORTED | s.in.consumed;
}

// The unnamed parameters are ignored: argument bytes come from oprom too, not from the second byte
// pointer.
uint32_t necv_dasm(running_device *, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *, int)
{
	return necv_disassemble(buffer, pc, oprom, nullptr);
}
