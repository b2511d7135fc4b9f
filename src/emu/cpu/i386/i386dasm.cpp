// i386dasm.cpp - x86 disassembler.
//
// A record per opcode byte in the one-byte and the two-byte (0F xx) tables,
// and 21 groups of eight records found by name for the ModRM reg field. A
// record is a plain instruction, one with a ModRM byte, a group, an x87
// escape, or a prefix that changes the state and goes on with the next byte.
#include "emu/cpu/i386/i386dasm.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "emu/cpu/i386/x86dasm_table.h"

namespace {

// Record types (bits 0-7 of a record's type and flags).
enum : uint32_t
{
	PLAIN = 0,
	MODRM = 1,
	GROUP = 2,
	FPU = 3,
	OPSIZE = 4,
	ADDRSIZE = 5,
	ESCAPE = 6,
	REP = 7,
	SEG_CS = 8,
	SEG_DS = 9,
	SEG_ES = 10,
	SEG_FS = 11,
	SEG_GS = 12,
	SEG_SS = 13,
	REX = 14,

	SIZE_NAMES = 0x100,   // three mnemonics: 16-, 32-, 64-bit operand size
	SSE_NAMES = 0x200,    // four mnemonics: no prefix, 66, F2, F3
	DEFAULT64 = 0x400,    // 64-bit operand size in mode 64
	ALT64 = 0x800         // the alternate record (bits 24-31) in mode 64
};

// Operand kinds.
enum : uint8_t
{
	NONE = 0,
	REG = 1,       // reg at the operand size
	REG8 = 2,      // reg, 8-bit
	REG16 = 3,     // reg, 16-bit
	REG32_64 = 5,  // reg, 32-bit (64-bit at operand size 64)
	RM_REG32 = 6,  // rm, 32-bit register
	MMX = 7,       // mm of reg (xmm behind 66, F2, F3)
	XMM = 8,       // xmm of reg
	RM = 9,        // rm at the operand size, or memory
	RM8 = 10,      // rm, 8-bit, or memory
	RMS = 13,      // as RM, memory with its size
	RM8S = 14,     // as RM8, memory with "byte ptr "
	RM16S = 15,    // rm, 16-bit, or "word ptr " and memory
	RM32S = 16,    // rm, 32-bit, or "dword ptr " and memory
	RMXG = 17,     // rm: a general register behind F2, F3, else xmm; memory
	REGXG = 18,    // reg: a general register behind F2, F3, else xmm
	M64 = 19,      // memory; "???" for a register
	M64S = 20,     // "qword ptr " and memory; "???" for a register
	MMXRM = 21,    // rm: mm (xmm behind 66, F2, F3), or memory
	XMMRM = 22,    // rm: xmm, or memory
	I8S = 24,      // signed 8-bit immediate
	I16S = 25,     // signed 16-bit immediate
	I8U = 26,      // unsigned 8-bit immediate
	IMM = 28,      // 16-bit at operand size 16, else 32-bit
	IMMF = 29,     // 16-, 32- or 64-bit by operand size
	FAR = 30,      // offset and segment
	REL = 31,      // 16- or 32-bit displacement, as the target
	REL8 = 32,     // 8-bit displacement, as the target
	MOFFS = 33,    // "[address]"
	SREG = 34,     // segment register of reg
	CREG = 35,
	DREG = 36,
	TREG = 37,
	ONE = 38,      // "1"
	AL = 39,       // 39-46: al, cl, dl, bl, ah, ch, dh, bh
	CL = 40,
	DH = 45,
	BH = 46,
	DX = 47,
	GPR = 48,      // 48-55: register 0-7 (OR REX.B) at the operand size
	ACC = 56,      // the accumulator at the operand size; REX.B never applies
	ACCIO = 57     // ax or eax: port transfers have no 64-bit size
};

const uint32_t OVER = DASM_FLAG_STEP_OVER;
const uint32_t OUT = DASM_FLAG_STEP_OUT;

struct x86_opcode_entry
{
	const char *mnemonic;   // variants NUL-separated; the group's name for groups
	uint32_t    flags;      // type, flags, alternate index
	uint8_t     operand[3];
	uint32_t    step;
};

#define S2(names, a, b) E(names, MODRM | SSE_NAMES, a, b, NONE, 0)

// The eight arithmetic forms of 00-3F: Eb,Gb  Ev,Gv  Gb,Eb  Gv,Ev  AL,Ib  eAX,Iz.
#define ARITH(name, imm8) \
	M2(name, RM8, REG8), M2(name, RM, REG), M2(name, REG8, RM8), M2(name, REG, RM), P2(name, AL, imm8), \
	P2(name, ACC, IMM)

// clang-format off
const x86_opcode_entry one_byte[256] =
{
	/* 00 */ ARITH("add", I8U), P0("push    es"), P0("pop     es"),
	/* 08 */ ARITH("or", I8U), P0("push    cs"), E("0f", ESCAPE, NONE, NONE, NONE, 0),
	/* 10 */ ARITH("adc", I8U), P0("push    ss"), P0("pop     ss"),
	/* 18 */ ARITH("sbb", I8U), P0("push    ds"), P0("pop     ds"),
	/* 20 */ ARITH("and", I8U), E("es:", SEG_ES, NONE, NONE, NONE, 0), P0("daa"),
	/* 28 */ ARITH("sub", I8S), E("cs:", SEG_CS, NONE, NONE, NONE, 0), P0("das"),
	/* 30 */ ARITH("xor", I8U), E("ss:", SEG_SS, NONE, NONE, NONE, 0), P0("aaa"),
	/* 38 */ ARITH("cmp", I8U), E("ds:", SEG_DS, NONE, NONE, NONE, 0), P0("aas"),
	/* 40 */ E("inc", REX, GPR + 0, NONE, NONE, 0), E("inc", REX, GPR + 1, NONE, NONE, 0),
	/* 42 */ E("inc", REX, GPR + 2, NONE, NONE, 0), E("inc", REX, GPR + 3, NONE, NONE, 0),
	/* 44 */ E("inc", REX, GPR + 4, NONE, NONE, 0), E("inc", REX, GPR + 5, NONE, NONE, 0),
	/* 46 */ E("inc", REX, GPR + 6, NONE, NONE, 0), E("inc", REX, GPR + 7, NONE, NONE, 0),
	/* 48 */ E("dec", REX, GPR + 0, NONE, NONE, 0), E("dec", REX, GPR + 1, NONE, NONE, 0),
	/* 4A */ E("dec", REX, GPR + 2, NONE, NONE, 0), E("dec", REX, GPR + 3, NONE, NONE, 0),
	/* 4C */ E("dec", REX, GPR + 4, NONE, NONE, 0), E("dec", REX, GPR + 5, NONE, NONE, 0),
	/* 4E */ E("dec", REX, GPR + 6, NONE, NONE, 0), E("dec", REX, GPR + 7, NONE, NONE, 0),
	/* 50 */ E("push", DEFAULT64, GPR + 0, NONE, NONE, 0), E("push", DEFAULT64, GPR + 1, NONE, NONE, 0),
	/* 52 */ E("push", DEFAULT64, GPR + 2, NONE, NONE, 0), E("push", DEFAULT64, GPR + 3, NONE, NONE, 0),
	/* 54 */ E("push", DEFAULT64, GPR + 4, NONE, NONE, 0), E("push", DEFAULT64, GPR + 5, NONE, NONE, 0),
	/* 56 */ E("push", DEFAULT64, GPR + 6, NONE, NONE, 0), E("push", DEFAULT64, GPR + 7, NONE, NONE, 0),
	/* 58 */ E("pop", DEFAULT64, GPR + 0, NONE, NONE, 0), E("pop", DEFAULT64, GPR + 1, NONE, NONE, 0),
	/* 5A */ E("pop", DEFAULT64, GPR + 2, NONE, NONE, 0), E("pop", DEFAULT64, GPR + 3, NONE, NONE, 0),
	/* 5C */ E("pop", DEFAULT64, GPR + 4, NONE, NONE, 0), E("pop", DEFAULT64, GPR + 5, NONE, NONE, 0),
	/* 5E */ E("pop", DEFAULT64, GPR + 6, NONE, NONE, 0), E("pop", DEFAULT64, GPR + 7, NONE, NONE, 0),
	/* 60 */ E("pusha\0pushad\0<invalid>", SIZE_NAMES, NONE, NONE, NONE, 0),
	/* 61 */ E("popa\0popad\0<invalid>", SIZE_NAMES, NONE, NONE, NONE, 0),
	/* 62 */ M2("bound", REG, RM),
	/* 63 */ E("arpl", MODRM | ALT64 | 0 << 24, RM16S, REG16, NONE, 0),
	/* 64 */ E("fs:", SEG_FS, NONE, NONE, NONE, 0), E("gs:", SEG_GS, NONE, NONE, NONE, 0),
	/* 66 */ E("opsize", OPSIZE, NONE, NONE, NONE, 0), E("addrsize", ADDRSIZE, NONE, NONE, NONE, 0),
	/* 68 */ P1("push", IMM), M3("imul", REG, RM, IMM), P1("push", I8S), M3("imul", REG, RM, I8S),
	/* 6C */ P0("insb"), E("insw\0insd\0insd", SIZE_NAMES, NONE, NONE, NONE, 0),
	/* 6E */ P0("outsb"), E("outsw\0outsd\0outsd", SIZE_NAMES, NONE, NONE, NONE, 0),
	/* 70 */ P1("jo", REL8), P1("jno", REL8), P1("jb", REL8), P1("jae", REL8),
	/* 74 */ P1("je", REL8), P1("jne", REL8), P1("jbe", REL8), P1("ja", REL8),
	/* 78 */ P1("js", REL8), P1("jns", REL8), P1("jp", REL8), P1("jnp", REL8),
	/* 7C */ P1("jl", REL8), P1("jge", REL8), P1("jle", REL8), P1("jg", REL8),
	/* 80 */ G("group80"), G("group81"), G("group80"), G("group83"),
	/* 84 */ M2("test", RM8, REG8), M2("test", RM, REG), M2("xchg", RM8, REG8), M2("xchg", RM, REG),
	/* 88 */ M2("mov", RM8, REG8), M2("mov", RM, REG), M2("mov", REG8, RM8), M2("mov", REG, RM),
	/* 8C */ M2("mov", RM, SREG), M2("lea", REG, RM), M2("mov", SREG, RM), M1("pop", RM),
	/* 90 */ P0("nop"), P2("xchg", GPR + 1, ACC), P2("xchg", GPR + 2, ACC), P2("xchg", GPR + 3, ACC),
	/* 94 */ P2("xchg", GPR + 4, ACC), P2("xchg", GPR + 5, ACC), P2("xchg", GPR + 6, ACC), P2("xchg", GPR + 7, ACC),
	/* 98 */ E("cbw\0cwde\0cdqe", SIZE_NAMES, NONE, NONE, NONE, 0), E("cwd\0cdq\0cqo", SIZE_NAMES, NONE, NONE, NONE, 0),
	/* 9A */ E("call", DEFAULT64, FAR, NONE, NONE, OVER), P0("wait"),
	/* 9C */ E("pushf\0pushfd\0pushfq", SIZE_NAMES, NONE, NONE, NONE, 0),
	/* 9D */ E("popf\0popfd\0popfq", SIZE_NAMES, NONE, NONE, NONE, 0), P0("sahf"), P0("lahf"),
	/* A0 */ P2("mov", AL, MOFFS), P2("mov", ACC, MOFFS), P2("mov", MOFFS, AL), P2("mov", MOFFS, ACC),
	/* A4 */ P0("movsb"), E("movsw\0movsd\0movsq", SIZE_NAMES, NONE, NONE, NONE, 0),
	/* A6 */ P0("cmpsb"), E("cmpsw\0cmpsd\0cmpsq", SIZE_NAMES, NONE, NONE, NONE, 0),
	/* A8 */ P2("test", AL, I8U), P2("test", ACC, IMM),
	/* AA */ P0("stosb"), E("stosw\0stosd\0stosq", SIZE_NAMES, NONE, NONE, NONE, 0),
	/* AC */ P0("lodsb"), E("lodsw\0lodsd\0lodsq", SIZE_NAMES, NONE, NONE, NONE, 0),
	/* AE */ P0("scasb"), E("scasw\0scasd\0scasq", SIZE_NAMES, NONE, NONE, NONE, 0),
	/* B0 */ P2("mov", AL, I8U), P2("mov", CL, I8U), P2("mov", AL + 2, I8U), P2("mov", AL + 3, I8U),
	/* B4 */ P2("mov", AL + 4, I8U), P2("mov", AL + 5, I8U), P2("mov", DH, I8U), P2("mov", BH, I8U),
	/* B8 */ P2("mov", GPR, IMMF), P2("mov", GPR + 1, IMMF), P2("mov", GPR + 2, IMMF), P2("mov", GPR + 3, IMMF),
	/* BC */ P2("mov", GPR + 4, IMMF), P2("mov", GPR + 5, IMMF), P2("mov", GPR + 6, IMMF), P2("mov", GPR + 7, IMMF),
	/* C0 */ G("groupC0"), G("groupC1"), E("ret", PLAIN, I16S, NONE, NONE, OUT), E("ret", PLAIN, NONE, NONE, NONE, OUT),
	/* C4 */ M2("les", REG, RM), M2("lds", REG, RM), M2("mov", RM8S, I8U), M2("mov", RMS, IMM),
	/* C8 */ P2("enter", I16S, I8U), P0("leave"), E("retf", PLAIN, I16S, NONE, NONE, OUT),
	/* CB */ E("retf", PLAIN, NONE, NONE, NONE, OUT),
	/* CC */ E("int 3", PLAIN, NONE, NONE, NONE, OVER), E("int", PLAIN, I8U, NONE, NONE, OVER), P0("into"),
	/* CF */ E("iret", PLAIN, NONE, NONE, NONE, OUT),
	/* D0 */ G("groupD0"), G("groupD1"), G("groupD2"), G("groupD3"),
	/* D4 */ P1("aam", I8S), P1("aad", I8S), UNDEF, P0("xlat"),
	/* D8 */ E("fpu", FPU, NONE, NONE, NONE, 0), E("fpu", FPU, NONE, NONE, NONE, 0),
	/* DA */ E("fpu", FPU, NONE, NONE, NONE, 0), E("fpu", FPU, NONE, NONE, NONE, 0),
	/* DC */ E("fpu", FPU, NONE, NONE, NONE, 0), E("fpu", FPU, NONE, NONE, NONE, 0),
	/* DE */ E("fpu", FPU, NONE, NONE, NONE, 0), E("fpu", FPU, NONE, NONE, NONE, 0),
	/* E0 */ E("loopne", PLAIN, REL8, NONE, NONE, OVER), E("loopz", PLAIN, REL8, NONE, NONE, OVER),
	/* E2 */ E("loop", PLAIN, REL8, NONE, NONE, OVER), E("jcxz\0jecxz\0jrcxz", SIZE_NAMES, REL8, NONE, NONE, 0),
	/* E4 */ P2("in", AL, I8U), P2("in", ACCIO, I8U), P2("out", I8U, AL), P2("out", I8U, ACCIO),
	/* E8 */ E("call", PLAIN, REL, NONE, NONE, OVER), P1("jmp", REL), P1("jmp", FAR), P1("jmp", REL8),
	/* EC */ P2("in", AL, DX), P2("in", ACCIO, DX), P2("out", DX, AL), P2("out", DX, ACCIO),
	/* F0 */ P0("lock"), UNDEF, E("repne", REP, NONE, NONE, NONE, 0), E("rep", REP, NONE, NONE, NONE, 0),
	/* F4 */ P0("hlt"), P0("cmc"), G("groupF6"), G("groupF7"),
	/* F8 */ P0("clc"), P0("stc"), P0("cli"), P0("sti"),
	/* FC */ P0("cld"), P0("std"), G("groupFE"), G("groupFF"),
};

const x86_opcode_entry two_byte[256] =
{
	/* 00 */ G("group0F00"), G("group0F01"), M2("lar", REG, RM), M2("lsl", REG, RM),
	/* 04 */ UNDEF, P0("syscall"), P0("clts"), P0("sysret"),
	/* 08 */ P0("invd"), P0("wbinvd"), UNDEF, P0("ud2"),
	/* 0C */ UNDEF, UNDEF, UNDEF, UNDEF,
	/* 10 */ S2("movups\0movupd\0movsd\0movss", XMM, XMMRM), S2("movups\0movupd\0movsd\0movss", XMMRM, XMM),
	/* 12 */ S2("movlps\0movlpd\0movddup\0movsldup", XMM, XMMRM), S2("movlps\0movlpd\0???\0???", XMMRM, XMM),
	/* 14 */ S2("unpcklps\0unpcklpd\0???\0???", XMM, XMMRM), S2("unpckhps\0unpckhpd\0???\0???", XMM, XMMRM),
	/* 16 */ S2("movhps\0movhpd\0???\0movshdup", XMM, XMMRM), S2("movhps\0movhpd\0???\0???", XMMRM, XMM),
	/* 18 */ G("group0F18"), UNDEF, UNDEF, UNDEF,
	/* 1C */ UNDEF, UNDEF, UNDEF, UNDEF,
	/* 20 */ M2("mov", RM_REG32, CREG), M2("mov", RM_REG32, DREG), M2("mov", CREG, RM_REG32), M2("mov", DREG, RM_REG32),
	/* 24 */ M2("mov", RM_REG32, TREG), UNDEF, M2("mov", TREG, RM_REG32), UNDEF,
	/* 28 */ S2("movaps\0movapd\0???\0???", XMM, XMMRM), S2("movaps\0movapd\0???\0???", XMMRM, XMM),
	/* 2A */ S2("cvtpi2ps\0cvtpi2pd\0cvtsi2sd\0cvtsi2ss", XMM, RMXG), S2("movntps\0movntpd\0???\0???", XMMRM, XMM),
	/* 2C */ S2("cvttps2pi\0cvttpd2pi\0cvttsd2si\0cvttss2si", REGXG, XMMRM),
	/* 2D */ S2("cvtps2pi\0cvtpd2pi\0cvtsd2si\0cvtss2si", REGXG, XMMRM),
	/* 2E */ S2("ucomiss\0ucomisd\0???\0???", XMM, XMMRM), S2("comiss\0comisd\0???\0???", XMM, XMMRM),
	/* 30 */ P0("wrmsr"), P0("rdtsc"), P0("rdmsr"), P0("rdpmc"),
	/* 34 */ P0("sysenter"), P0("sysexit"), UNDEF, UNDEF,
	/* 38 */ UNDEF, UNDEF, UNDEF, UNDEF,
	/* 3C */ UNDEF, UNDEF, UNDEF, UNDEF,
	/* 40 */ M2("cmovo", REG, RM), M2("cmovno", REG, RM), M2("cmovb", REG, RM), M2("cmovae", REG, RM),
	/* 44 */ M2("cmove", REG, RM), M2("cmovne", REG, RM), M2("cmovbe", REG, RM), M2("cmova", REG, RM),
	/* 48 */ M2("cmovs", REG, RM), M2("cmovns", REG, RM), M2("cmovpe", REG, RM), M2("cmovpo", REG, RM),
	/* 4C */ M2("cmovl", REG, RM), M2("cmovge", REG, RM), M2("cmovle", REG, RM), M2("cmovg", REG, RM),
	/* 50 */ S2("movmskps\0movmskpd\0???\0???", REG32_64, XMMRM), S2("sqrtps\0sqrtpd\0sqrtsd\0sqrtss", XMM, XMMRM),
	/* 52 */ S2("rsqrtps\0???\0???\0rsqrtss", XMM, XMMRM), S2("rcpps\0???\0???\0rcpss", XMM, XMMRM),
	/* 54 */ S2("andps\0andpd\0???\0???", XMM, XMMRM), S2("andnps\0andnpd\0???\0???", XMM, XMMRM),
	/* 56 */ S2("orps\0orpd\0???\0???", XMM, XMMRM), S2("xorps\0xorpd\0???\0???", XMM, XMMRM),
	/* 58 */ S2("addps\0addpd\0addsd\0addss", XMM, XMMRM), S2("mulps\0mulpd\0mulsd\0mulss", XMM, XMMRM),
	/* 5A */ S2("cvtps2pd\0cvtpd2ps\0cvtsd2ss\0cvtss2sd", XMM, XMMRM), S2("cvtdq2ps\0cvtps2dq\0???\0cvttps2dq", XMM, XMMRM),
	/* 5C */ S2("subps\0subpd\0subsd\0subss", XMM, XMMRM), S2("minps\0minpd\0minsd\0minss", XMM, XMMRM),
	/* 5E */ S2("divps\0divpd\0divsd\0divss", XMM, XMMRM), S2("maxps\0maxpd\0maxsd\0maxss", XMM, XMMRM),
	/* 60 */ M2("punpcklbw", MMX, MMXRM), M2("punpcklwd", MMX, MMXRM), M2("punpckldq", MMX, MMXRM), M2("packsswb", MMX, MMXRM),
	/* 64 */ M2("pcmpgtb", MMX, MMXRM), M2("pcmpgtw", MMX, MMXRM), M2("pcmpgtd", MMX, MMXRM), M2("packuswb", MMX, MMXRM),
	/* 68 */ M2("punpckhbw", MMX, MMXRM), M2("punpckhwd", MMX, MMXRM), M2("punpckhdq", MMX, MMXRM), M2("packssdw", MMX, MMXRM),
	/* 6C */ M2("punpcklqdq", XMM, XMMRM), M2("punpckhqdq", XMM, XMMRM), M2("movd", MMX, RM),
	/* 6F */ S2("movq\0movdqa\0???\0movdqu", MMX, MMXRM),
	/* 70 */ E("pshufw\0pshufd\0pshuflw\0pshufhw", MODRM | SSE_NAMES, MMX, MMXRM, I8S, 0),
	/* 71 */ G("group0F71"), G("group0F72"), G("group0F73"),
	/* 74 */ M2("pcmpeqb", MMX, MMXRM), M2("pcmpeqw", MMX, MMXRM), M2("pcmpeqd", MMX, MMXRM), P0("emms"),
	/* 78 */ UNDEF, UNDEF, UNDEF, UNDEF,
	/* 7C */ S2("???\0haddpd\0haddps\0???", XMM, XMMRM), S2("???\0hsubpd\0hsubps\0???", XMM, XMMRM),
	/* 7E */ S2("movd\0movd\0???\0movq", RM, MMX), S2("movq\0movdqa\0???\0movdqu", MMXRM, MMX),
	/* 80 */ P1("jo", REL), P1("jno", REL), P1("jb", REL), P1("jae", REL),
	/* 84 */ P1("je", REL), P1("jne", REL), P1("jbe", REL), P1("ja", REL),
	/* 88 */ P1("js", REL), P1("jns", REL), P1("jp", REL), P1("jnp", REL),
	/* 8C */ P1("jl", REL), P1("jge", REL), P1("jle", REL), P1("jg", REL),
	/* 90 */ M1("seto", RM8S), M1("setno", RM8S), M1("setb", RM8S), M1("setae", RM8S),
	/* 94 */ M1("sete", RM8S), M1("setne", RM8S), M1("setbe", RM8S), M1("seta", RM8S),
	/* 98 */ M1("sets", RM8S), M1("setns", RM8S), M1("setp", RM8S), M1("setnp", RM8S),
	/* 9C */ M1("setl", RM8S), M1("setge", RM8S), M1("setle", RM8S), M1("setg", RM8S),
	/* A0 */ P0("push    fs"), P0("pop     fs"), P0("cpuid"), M2("bt", RM, REG),
	/* A4 */ M3("shld", RM, REG, I8S), M3("shld", RM, REG, CL), UNDEF, UNDEF,
	/* A8 */ P0("push    gs"), P0("pop     gs"), P0("rsm"), M2("bts", RM, REG),
	/* AC */ M3("shrd", RM, REG, I8S), M3("shrd", RM, REG, CL), G("group0FAE"), M2("imul", REG, RM),
	/* B0 */ M2("cmpxchg", RM8, REG8), M2("cmpxchg", RM, REG), M2("lss", REG, RM), M2("btr", RM, REG),
	/* B4 */ M2("lfs", REG, RM), M2("lgs", REG, RM), M2("movzx", REG, RM8S), M2("movzx", REG, RM16S),
	/* B8 */ UNDEF, UNDEF, G("group0FBA"), M2("btc", RM, REG),
	/* BC */ M2("bsf", REG, RM), M2("bsr", REG, RM), M2("movsx", REG, RM8S), M2("movsx", REG, RM16S),
	/* C0 */ M2("xadd", RM8, REG8), M2("xadd", RM, REG),
	/* C2 */ E("cmpps\0cmppd\0cmpsd\0cmpss", MODRM | SSE_NAMES, XMM, XMMRM, I8U, 0), M2("movnti", RM, REG),
	/* C4 */ M3("pinsrw", MMX, RM, I8S), M3("pextrw", REG32_64, MMXRM, I8S),
	/* C6 */ E("shufps\0shufpd\0???\0???", MODRM | SSE_NAMES, XMM, XMMRM, I8S, 0), M1("cmpxchg8b", M64S),
	/* C8 */ P1("bswap", GPR), P1("bswap", GPR + 1), P1("bswap", GPR + 2), P1("bswap", GPR + 3),
	/* CC */ P1("bswap", GPR + 4), P1("bswap", GPR + 5), P1("bswap", GPR + 6), P1("bswap", GPR + 7),
	/* D0 */ S2("???\0addsubpd\0addsubps\0???", XMM, XMMRM), M2("psrlw", MMX, MMXRM), M2("psrld", MMX, MMXRM), M2("psrlq", MMX, MMXRM),
	/* D4 */ M2("paddq", MMX, MMXRM), M2("pmullw", MMX, MMXRM), S2("???\0movq\0movdq2q\0movq2dq", XMMRM, XMM),
	/* D7 */ M2("pmovmskb", REG32_64, MMXRM),
	/* D8 */ M2("psubusb", MMX, MMXRM), M2("psubusw", MMX, MMXRM), M2("pminub", MMX, MMXRM), M2("pand", MMX, MMXRM),
	/* DC */ M2("paddub", MMX, MMXRM), M2("padduw", MMX, MMXRM), M2("pmaxub", MMX, MMXRM), M2("pandn", MMX, MMXRM),
	/* E0 */ M2("pavgb", MMX, MMXRM), M2("psraw", MMX, MMXRM), M2("psrad", MMX, MMXRM), M2("pavgw", MMX, MMXRM),
	/* E4 */ M2("pmulhuw", MMX, MMXRM), M2("pmulhw", MMX, MMXRM), S2("???\0cvttpd2dq\0cvtpd2dq\0cvtdq2pd", XMM, XMMRM),
	/* E7 */ M2("movntq", M64, MMX),
	/* E8 */ M2("psubsb", MMX, MMXRM), M2("psubsw", MMX, MMXRM), M2("pminsw", MMX, MMXRM), M2("por", MMX, MMXRM),
	/* EC */ M2("paddsb", MMX, MMXRM), M2("paddsw", MMX, MMXRM), M2("pmaxsw", MMX, MMXRM), M2("pxor", MMX, MMXRM),
	/* F0 */ S2("???\0???\0lddqu\0???", XMM, XMMRM), M2("psllw", MMX, MMXRM), M2("pslld", MMX, MMXRM), M2("psllq", MMX, MMXRM),
	/* F4 */ M2("pmuludq", MMX, MMXRM), M2("pmaddwd", MMX, MMXRM), M2("psadbw", MMX, MMXRM),
	/* F7 */ S2("maskmovq\0maskmovdqu\0???\0???", MMX, MMXRM),
	/* F8 */ M2("psubb", MMX, MMXRM), M2("psubw", MMX, MMXRM), M2("psubd", MMX, MMXRM), M2("psubq", MMX, MMXRM),
	/* FC */ M2("paddb", MMX, MMXRM), M2("paddw", MMX, MMXRM), M2("paddd", MMX, MMXRM), UNDEF,
};

// The alternates of OPF_ALT64 records.
const x86_opcode_entry alternates[1] =
{
	/* 0 */ E("movsxd", MODRM | DEFAULT64, REG, RM32S, NONE, 0),
};

struct x86_group
{
	const char *     name;
	x86_opcode_entry entries[8];
};

#define GROUP_ARITH(a, b) \
	{ P2("add", a, b), P2("or", a, b), P2("adc", a, b), P2("sbb", a, b), \
	  P2("and", a, b), P2("sub", a, b), P2("xor", a, b), P2("cmp", a, b) }
#define GROUP_SHIFT(a, b) \
	{ P2("rol", a, b), P2("ror", a, b), P2("rcl", a, b), P2("rcr", a, b), \
	  P2("shl", a, b), P2("shr", a, b), P2("sal", a, b), P2("sar", a, b) }

const x86_group groups[] =
{
	{ "group80", GROUP_ARITH(RM8S, I8S) },
	{ "group81", GROUP_ARITH(RMS, IMM) },
	{ "group83", GROUP_ARITH(RMS, I8S) },
	{ "groupC0", GROUP_SHIFT(RM8S, I8S) },
	{ "groupC1", GROUP_SHIFT(RMS, I8S) },
	{ "groupD0", GROUP_SHIFT(RM8S, ONE) },
	{ "groupD1", GROUP_SHIFT(RMS, ONE) },
	{ "groupD2", GROUP_SHIFT(RM8S, CL) },
	{ "groupD3", GROUP_SHIFT(RMS, CL) },
	{ "groupF6", { P2("test", RM8S, I8U), UNDEF, P1("not", RM8S), P1("neg", RM8S),
	               P1("mul", RM8S), P1("imul", RM8S), P1("div", RM8S), P1("idiv", RM8S) } },
	{ "groupF7", { P2("test", RMS, IMM), UNDEF, P1("not", RMS), P1("neg", RMS),
	               P1("mul", RMS), P1("imul", RMS), P1("div", RMS), P1("idiv", RMS) } },
	{ "groupFE", { P1("inc", RM8S), P1("dec", RM8S), UNDEF, UNDEF, UNDEF, UNDEF, UNDEF, UNDEF } },
	{ "groupFF", { P1("inc", RMS), P1("dec", RMS), E("call", DEFAULT64, RMS, NONE, NONE, OVER),
	               E("call    far ptr ", PLAIN, RM, NONE, NONE, OVER), E("jmp", DEFAULT64, RMS, NONE, NONE, 0),
	               P1("jmp     far ptr ", RM), P1("push", RMS), UNDEF } },
	{ "group0F00", { P1("sldt", RM), P1("str", RM), P1("lldt", RM16S), P1("ltr", RM16S),
	                 P1("verr", RM16S), P1("verw", RM16S), UNDEF, UNDEF } },
	{ "group0F01", { P1("sgdt", RM), P1("sidt", RM), P1("lgdt", RM), P1("lidt", RM),
	                 P1("smsw", RM), UNDEF, P1("lmsw", RM16S), P1("invlpg", RM8S) } },
	{ "group0F18", { P1("prefetchnta", RM8S), P1("prefetch0", RM8S), P1("prefetch1", RM8S), P1("prefetch2", RM8S),
	                 UNDEF, UNDEF, UNDEF, UNDEF } },
	{ "group0F71", { UNDEF, UNDEF, P2("psrlw", MMXRM, I8S), UNDEF, P2("psraw", MMXRM, I8S), UNDEF,
	                 P2("psllw", MMXRM, I8S), UNDEF } },
	{ "group0F72", { UNDEF, UNDEF, P2("psrld", MMXRM, I8S), UNDEF, P2("psrad", MMXRM, I8S), UNDEF,
	                 P2("pslld", MMXRM, I8S), UNDEF } },
	{ "group0F73", { UNDEF, UNDEF, P2("psrlq", MMXRM, I8S), P2("psrldq", MMXRM, I8S), UNDEF, UNDEF,
	                 P2("psllq", MMXRM, I8S), P2("pslldq", MMXRM, I8S) } },
	{ "group0FAE", { P1("fxsave", RM), P1("fxrstor", RM), P1("ldmxcsr", RM32S), P1("stmxscr", RM32S),
	                 UNDEF, P0("lfence"), P0("mfence"), P0("sfence") } },
	{ "group0FBA", { UNDEF, UNDEF, UNDEF, UNDEF, P2("bt", RM, I8S), P2("bts", RM, I8S), P2("btr", RM, I8S),
	                 P2("btc", RM, I8S) } },
};
// clang-format on

#undef GROUP_ARITH
#undef GROUP_SHIFT
#undef ARITH
#undef S2

static_assert(sizeof(groups) / sizeof(groups[0]) == 21, "21 ModRM groups");

/* ----- x87 ----- */

// Memory forms by escape (D8-DF) and reg field; "%s" takes the operand.
const char *const fpu_memory_forms[8][8] =
{
	{ "fadd    dword ptr %s", "fmul    dword ptr %s", "fcom    dword ptr %s", "fcomp   dword ptr %s",
	  "fsub    dword ptr %s", "fsubr   dword ptr %s", "fdiv    dword ptr %s", "fdivr   dword ptr %s" },
	{ "fld     dword ptr %s", "??? (FPU)", "fst     dword ptr %s", "fstp    dword ptr %s",
	  "fldenv  word ptr %s", "fldcw   word ptr %s", "fstenv  word ptr %s", "fstcw   word ptr %s" },
	{ "fiadd   dword ptr %s", "fimul   dword ptr %s", "ficom   dword ptr %s", "ficomp  dword ptr %s",
	  "fisub   dword ptr %s", "fisubr  dword ptr %s", "fidiv   dword ptr %s", "fidivr  dword ptr %s" },
	{ "fild    dword ptr %s", "fisttp  dword ptr %s", "fist    dword ptr %s", "fistp   dword ptr %s",
	  "??? (FPU)", "fld     tword ptr %s", "??? (FPU)", "fstp    tword ptr %s" },
	{ "fadd    qword ptr %s", "fmul    qword ptr %s", "fcom    qword ptr %s", "fcomp   qword ptr %s",
	  "fsub    qword ptr %s", "fsubr   qword ptr %s", "fdiv    qword ptr %s", "fdivr   qword ptr %s" },
	{ "fld     qword ptr %s", "fisttp  qword ptr %s", "fst     qword ptr %s", "fstp    qword ptr %s",
	  "frstor  %s", "??? (FPU)", "fsave   %s", "fstsw   word ptr %s" },
	{ "fiadd   word ptr %s", "fimul   word ptr %s", "ficom   word ptr %s", "ficomp  word ptr %s",
	  "fisub   word ptr %s", "fisubr  word ptr %s", "fidiv   word ptr %s", "fidivr  word ptr %s" },
	{ "fild    word ptr %s", "fisttp  word ptr %s", "fist    word ptr %s", "fistp   word ptr %s",
	  "fbld    %s", "fild    qword ptr %s", "fbstp   %s", "fistp   qword ptr %s" },
};

// Register forms C0-FF: formats of eight registers ("%d") by escape and
// reg field, or the names of D9 E0-FF.
const char *const fpu_register_forms[8][8] =
{
	{ "fadd    st(0),st(%d)", "fmul    st(0),st(%d)", "fcom    st(0),st(%d)", "fcomp   st(0),st(%d)",
	  "fsub    st(0),st(%d)", "fsubr   st(0),st(%d)", "fdiv    st(0),st(%d)", "fdivr   st(0),st(%d)" },
	{ "fld     st(0),st(%d)", "fxch    st(0),st(%d)", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr },
	{ "fcmovb  st(0),st(%d)", "fcmove  st(0),st(%d)", "fcmovbe st(0),st(%d)", "fcmovu  st(0),st(%d)",
	  nullptr, nullptr, nullptr, nullptr },
	{ "fcmovnb st(0),st(%d)", "fcmovne st(0),st(%d)", "fcmovnbe st(0),st(%d)", "fcmovnu st(0),st(%d)",
	  nullptr, "fucomi  st(0),st(%d)", "fcomi   st(0),st(%d)", nullptr },
	{ "fadd    st(%d),st(0)", "fmul    st(%d),st(0)", nullptr, nullptr,
	  "fsubr   st(%d),st(0)", "fsub    st(%d),st(0)", "fdivr   st(%d),st(0)", "fdiv    st(%d),st(0)" },
	{ "ffree   st(%d)", nullptr, "fst     st(%d)", "fstp    st(%d)", "fucom   st(%d), st(0)", "fucomp  st(%d)",
	  nullptr, nullptr },
	{ "faddp   st(%d)", "fmulp   st(%d)", nullptr, nullptr, "fsubrp  st(%d)", "fsubp   st(%d)",
	  "fdivrp  st(%d), st(0)", "fdivp   st(%d)" },
	{ nullptr, nullptr, nullptr, nullptr, nullptr, "fucomip st(%d)", "fcomip  st(%d),st(0)", nullptr },
};

const char *const fpu_d9_names[32] =
{
	/* E0 */ "fchs", "fabs", nullptr, nullptr, "ftst", "fxam", nullptr, nullptr,
	/* E8 */ "fld1", "fldl2t", "fldl2e", "fldpi", "fldlg2", "fldln2", "fldz", nullptr,
	/* F0 */ "f2xm1", "fyl2x", "fptan", "fpatan", "fxtract", "fprem1", "fdecstp", "fincstp",
	/* F8 */ "fprem", "fyl2xp1", "fsqrt", "fsincos", "frndint", "fscale", "fsin", "fcos",
};

}

const char *x86_dasm_fpu_format(uint8_t escape, uint8_t modrm, bool fisttp)
{
	unsigned e = escape & 7, reg = (modrm >> 3) & 7;
	if (modrm < 0xc0)
	{
		if (!fisttp && reg == 1 && (e == 3 || e == 5 || e == 7))
			return "??? (FPU)";
		return fpu_memory_forms[e][reg];
	}
	if (e == 1 && modrm >= 0xe0)
		return fpu_d9_names[modrm - 0xe0] != nullptr ? fpu_d9_names[modrm - 0xe0] : "??? (FPU)";
	switch (e << 8 | modrm)
	{
		case 0x1d0: return "fnop";
		case 0x2e9: return "fucompp";
		case 0x3e2: return "fclex";
		case 0x3e3: return "finit";
		case 0x6d9: return "fcompp";
		case 0x7e0: return "fstsw   ax";
		default: break;
	}
	const char *format = fpu_register_forms[e][reg];
	return format != nullptr ? format : "??? (FPU)";
}

void x86_dasm_hex(char *out, size_t size, uint64_t value, int width)
{
	char digits[24];
	snprintf(digits, sizeof(digits), "%0*llX", width, static_cast<unsigned long long>(value));
	snprintf(out, size, "%s%sh", digits[0] > '9' ? "0" : "", digits);
}

void x86_dasm_signed_hex(char *out, size_t size, int64_t value, bool sign)
{
	if (size < 2)
		return;
	size_t at = value < 0 || sign ? 1 : 0;
	out[0] = value < 0 ? '-' : '+';
	x86_dasm_hex(out + at, size - at, value < 0 ? 0 - uint64_t(value) : uint64_t(value));
}

namespace {

const char *const regs16[16] = { "ax", "cx", "dx", "bx", "sp", "bp", "si", "di",
	                             "r8w", "r9w", "r10w", "r11w", "r12w", "r13w", "r14w", "r15w" };
const char *const regs32[16] = { "eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi",
	                             "r8d", "r9d", "r10d", "r11d", "r12d", "r13d", "r14d", "r15d" };
const char *const regs64[16] = { "rax", "rcx", "rdx", "rbx", "rsp", "rbp", "rsi", "rdi",
	                             "r8", "r9", "r10", "r11", "r12", "r13", "r14", "r15" };
const char *const regs8_rex[16] = { "al", "cl", "dl", "bl", "spl", "bpl", "sil", "dil",
	                                "r8l", "r9l", "r10l", "r11l", "r12l", "r13l", "r14l", "r15l" };
const char *const regs8[8] = { "al", "cl", "dl", "bl", "ah", "ch", "dh", "bh" };
const char *const sregs[8] = { "es", "cs", "ss", "ds", "fs", "gs", "???", "???" };
const char *const segment_prefixes[6] = { "cs:", "ds:", "es:", "fs:", "gs:", "ss:" };   // types 8-13

struct x86_state
{
	x86_dasm_reader in;
	int            mode;         // 16, 32 or 64
	int            addr_size;    // 0 16-bit, 1 32-bit, 2 64-bit
	int            op_size;
	uint8_t        modrm;
	char           memory[96];   // the memory operand
	int            segment;      // override type 8-13, or 0
	int            prefix;       // the byte before 0F, or -1
	uint8_t        rex;          // the REX byte, or 0
	unsigned       rex_r, rex_x, rex_b;   // 8 or 0
	uint32_t       step;
	dasm_line      out;
};

uint32_t fetch8(x86_state &s) { return s.in.fetch8(); }
uint32_t fetch16(x86_state &s) { return s.in.fetch16(); }
uint32_t fetch32(x86_state &s) { return s.in.fetch32(); }

uint64_t fetch64(x86_state &s)
{
	uint64_t low = fetch32(s);
	return low | uint64_t(fetch32(s)) << 32;
}

/* ----- numbers ----- */

struct number
{
	char text[32];
};

number hex(uint64_t value, int width = 0)
{
	number n;
	x86_dasm_hex(n.text, sizeof(n.text), value, width);
	return n;
}

// "-" and the magnitude of negative values.
number signed_hex(int64_t value)
{
	number n;
	x86_dasm_signed_hex(n.text, sizeof(n.text), value, false);
	return n;
}

// A displacement: nothing for 0, else "+" or "-" and the magnitude.
number displacement(int64_t value)
{
	number n = {};
	if (value != 0)
		x86_dasm_signed_hex(n.text, sizeof(n.text), value, true);
	return n;
}

// A branch target: 64-bit in mode 64, else the low 32 bits.
number target(const x86_state &s, uint64_t address)
{
	return hex(s.mode == 64 ? address : address & 0xffffffff);
}

/* ----- the memory operand, built when the ModRM byte is read ----- */

void append(char *buffer, size_t size, const char *format, ...) __attribute__((format(printf, 3, 4)));
void append(char *buffer, size_t size, const char *format, ...)
{
	size_t used = strlen(buffer);
	va_list args;
	va_start(args, format);
	vsnprintf(buffer + used, size - used, format, args);
	va_end(args);
}

const char *address_register(const x86_state &s, unsigned reg)
{
	return s.addr_size == 2 ? regs64[reg] : regs32[reg];
}

void build_memory(x86_state &s)
{
	char *m = s.memory;
	const size_t size = sizeof(s.memory);
	unsigned mod = s.modrm >> 6, rm = s.modrm & 7;
	m[0] = '\0';
	if (s.segment != 0)
		append(m, size, "%s", segment_prefixes[s.segment - SEG_CS]);
	append(m, size, "[");

	if (s.addr_size == 0)
	{
		static const char *const bases[8] = { "bx+si", "bx+di", "bp+si", "bp+di", "si", "di", "bp", "bx" };
		if (rm == 6 && mod == 0)
		{
			append(m, size, "%s]", hex(fetch16(s)).text);
			return;
		}
		append(m, size, "%s", bases[rm]);
	}
	else if (rm == 4)
	{
		uint32_t sib = fetch8(s);
		unsigned base = (sib & 7) | s.rex_b, index = ((sib >> 3) & 7) | s.rex_x, scale = sib >> 6;
		if (base == 5 && mod == 0)
			append(m, size, "%s", hex(fetch32(s)).text);
		else
			append(m, size, "%s", address_register(s, base));
		if (index != 4)
		{
			append(m, size, "+%s", address_register(s, index));
			if (scale != 0)
				append(m, size, "*%d", 1 << scale);
		}
	}
	else if (rm == 5 && mod == 0)
	{
		int32_t disp = int32_t(fetch32(s));
		if (s.mode == 64)
			append(m, size, "%s%s]", s.addr_size == 2 ? "rip" : "eip", displacement(disp).text);
		else
			append(m, size, "%s]", hex(uint32_t(disp)).text);
		return;
	}
	else
		append(m, size, "%s", address_register(s, rm | s.rex_b));

	if (mod == 1)
		append(m, size, "%s", displacement(int8_t(fetch8(s))).text);
	else if (mod == 2)
		append(m, size, "%s", displacement(s.addr_size == 0 ? int16_t(fetch16(s)) : int32_t(fetch32(s))).text);
	append(m, size, "]");
}

void read_modrm(x86_state &s)
{
	s.modrm = uint8_t(fetch8(s));
	if (s.modrm < 0xc0)
		build_memory(s);
}

/* ----- operands ----- */

bool register_form(const x86_state &s) { return s.modrm >= 0xc0; }
unsigned reg_field(const x86_state &s) { return ((s.modrm >> 3) & 7) | s.rex_r; }
unsigned rm_field(const x86_state &s) { return (s.modrm & 7) | s.rex_b; }

const char *sized_register(const x86_state &s, unsigned reg)
{
	return s.op_size == 0 ? regs16[reg] : s.op_size == 1 ? regs32[reg] : regs64[reg];
}

const char *byte_register(const x86_state &s, unsigned reg)
{
	return s.rex != 0 ? regs8_rex[reg] : regs8[reg & 7];
}

bool sse_prefix(const x86_state &s)
{
	return s.prefix == 0x66 || s.prefix == 0xf2 || s.prefix == 0xf3;
}

bool gpr_prefix(const x86_state &s)
{
	return s.prefix == 0xf2 || s.prefix == 0xf3;
}

void print_operand(x86_state &s, uint8_t kind)
{
	dasm_line &o = s.out;
	switch (kind)
	{
		case REG: o.put("%s", sized_register(s, reg_field(s))); break;
		case REG8: o.put("%s", byte_register(s, reg_field(s))); break;
		case REG16: o.put("%s", regs16[reg_field(s)]); break;
		case REG32_64: o.put("%s", s.op_size == 2 ? regs64[reg_field(s)] : regs32[reg_field(s)]); break;
		case RM_REG32: o.put("%s", regs32[rm_field(s)]); break;
		case MMX: o.put(sse_prefix(s) ? "xmm%u" : "mm%u", reg_field(s)); break;
		case XMM: o.put("xmm%u", reg_field(s)); break;
		case RM:
			if (register_form(s))
				o.put("%s", sized_register(s, rm_field(s)));
			else
				o.put("%s", s.memory);
			break;
		case RM8:
			if (register_form(s))
				o.put("%s", byte_register(s, rm_field(s)));
			else
				o.put("%s", s.memory);
			break;
		case RMS:
			if (register_form(s))
				o.put("%s", sized_register(s, rm_field(s)));
			else
				o.put("%s ptr %s", s.op_size == 0 ? "word" : s.op_size == 1 ? "dword" : "qword", s.memory);
			break;
		case RM8S:
			if (register_form(s))
				o.put("%s", byte_register(s, rm_field(s)));
			else
				o.put("byte ptr %s", s.memory);
			break;
		case RM16S:
			if (register_form(s))
				o.put("%s", regs16[rm_field(s)]);
			else
				o.put("word ptr %s", s.memory);
			break;
		case RM32S:
			if (register_form(s))
				o.put("%s", regs32[rm_field(s)]);
			else
				o.put("dword ptr %s", s.memory);
			break;
		case RMXG:
			if (!register_form(s))
				o.put("%s", s.memory);
			else if (gpr_prefix(s))
				o.put("%s", s.op_size == 2 ? regs64[rm_field(s)] : regs32[rm_field(s)]);
			else
				o.put("xmm%u", rm_field(s));
			break;
		case REGXG:
			if (gpr_prefix(s))
				o.put("%s", s.op_size == 2 ? regs64[reg_field(s)] : regs32[reg_field(s)]);
			else
				o.put("xmm%u", reg_field(s));
			break;
		case M64:
			o.put("%s", register_form(s) ? "???" : s.memory);
			break;
		case M64S:
			if (register_form(s))
				o.put("???");
			else
				o.put("qword ptr %s", s.memory);
			break;
		case MMXRM:
			if (!register_form(s))
				o.put("%s", s.memory);
			else
				o.put(sse_prefix(s) ? "xmm%u" : "mm%u", rm_field(s));
			break;
		case XMMRM:
			if (register_form(s))
				o.put("xmm%u", rm_field(s));
			else
				o.put("%s", s.memory);
			break;
		case I8S: o.put("%s", signed_hex(int8_t(fetch8(s))).text); break;
		case I16S: o.put("%s", signed_hex(int16_t(fetch16(s))).text); break;
		case I8U: o.put("%s", hex(fetch8(s)).text); break;
		case IMM: o.put("%s", hex(s.op_size == 0 ? fetch16(s) : fetch32(s)).text); break;
		case IMMF:
			o.put("%s", hex(s.op_size == 0 ? fetch16(s) : s.op_size == 1 ? fetch32(s) : fetch64(s)).text);
			break;
		case FAR:
		{
			uint32_t offset = s.op_size == 0 ? fetch16(s) : fetch32(s);
			uint32_t segment = fetch16(s);
			o.put("%s:%s", hex(segment, 4).text, hex(offset).text);
			break;
		}
		case REL:
			if (s.op_size == 0)
			{
				int16_t disp = int16_t(fetch16(s));
				o.put("%s", target(s, (s.in.next & ~uint64_t(0xffff)) | ((s.in.next + disp) & 0xffff)).text);
			}
			else
			{
				int32_t disp = int32_t(fetch32(s));
				o.put("%s", target(s, s.in.next + disp).text);
			}
			break;
		case REL8:
		{
			int8_t disp = int8_t(fetch8(s));
			o.put("%s", target(s, s.in.next + disp).text);
			break;
		}
		case MOFFS:
			if (s.segment != 0)
				o.put("%s", segment_prefixes[s.segment - SEG_CS]);
			// 64-bit code takes a 64-bit address (32-bit behind 67)
			o.put("[%s]", hex(s.addr_size == 0 ? fetch16(s) : s.addr_size == 1 ? fetch32(s) : fetch64(s)).text);
			break;
		case SREG: o.put("%s", sregs[(s.modrm >> 3) & 7]); break;
		case CREG: o.put("cr%u", reg_field(s)); break;
		case DREG: o.put("dr%u", reg_field(s)); break;
		case TREG: o.put("tr%u", reg_field(s)); break;
		case ONE: o.put("1"); break;
		case DX: o.put("dx"); break;
		default:
			if (kind >= AL && kind < AL + 8)
				o.put("%s", regs8[kind - AL]);
			else if (kind >= GPR && kind < GPR + 8)
				o.put("%s", sized_register(s, (kind - GPR) | s.rex_b));
			else if (kind == ACC)
				o.put("%s", sized_register(s, 0));
			else if (kind == ACCIO)
				o.put("%s", s.op_size == 0 ? "ax" : "eax");
			break;
	}
}

/* ----- records ----- */

// The variant'th of a record's NUL-separated mnemonics.
const char *variant(const char *names, int which)
{
	while (which-- > 0)
		names += strlen(names) + 1;
	return names;
}

void decode(x86_state &s, const x86_opcode_entry *entry);

void decode_plain(x86_state &s, const x86_opcode_entry *entry)
{
	if ((entry->flags & DEFAULT64) && s.mode == 64)
		s.op_size = 2;
	const char *mnemonic = entry->mnemonic;
	if ((entry->flags & SIZE_NAMES) && s.op_size != 0)
		mnemonic = variant(mnemonic, s.op_size);
	else if (entry->flags & SSE_NAMES)
		mnemonic = variant(mnemonic, s.prefix == 0x66 ? 1 : s.prefix == 0xf2 ? 2 : s.prefix == 0xf3 ? 3 : 0);
	s.out.put("%-7s ", mnemonic);
	s.step = entry->step;
	for (int i = 0; i < 3 && entry->operand[i] != NONE; i++)
	{
		if (i > 0)
			s.out.put(",");
		print_operand(s, entry->operand[i]);
	}
}

void decode_fpu(x86_state &s, uint8_t escape)
{
	s.modrm = uint8_t(fetch8(s));
	const char *format = x86_dasm_fpu_format(escape, s.modrm, true);
	if (s.modrm < 0xc0)
	{
		build_memory(s);
		s.out.put(format, s.memory);
	}
	else
		s.out.put(format, s.modrm & 7);
}

void clear_rex(x86_state &s)
{
	s.rex = 0;
	s.rex_r = s.rex_x = s.rex_b = 0;
}

void decode_next(x86_state &s)
{
	decode(s, &one_byte[fetch8(s)]);
}

void decode(x86_state &s, const x86_opcode_entry *entry)
{
	if ((entry->flags & ALT64) && s.mode == 64)
		entry = &alternates[entry->flags >> 24];
	uint32_t type = entry->flags & 0xff;
	switch (type)
	{
		case MODRM:
			read_modrm(s);
			decode_plain(s, entry);
			break;
		case GROUP:
		{
			read_modrm(s);
			for (const x86_group &group : groups)
				if (strcmp(group.name, entry->mnemonic) == 0)
				{
					decode(s, &group.entries[(s.modrm >> 3) & 7]);
					return;
				}
			s.out.put("???");
			break;
		}
		case FPU:
			decode_fpu(s, s.in.start[s.in.consumed - 1]);
			break;
		case OPSIZE:
			clear_rex(s);
			if (s.op_size < 2)
				s.op_size ^= 1;
			decode_next(s);
			break;
		case ADDRSIZE:
			clear_rex(s);
			s.addr_size = s.addr_size == 2 ? 1 : s.addr_size ^ 1;
			decode_next(s);
			break;
		case ESCAPE:
			if (s.in.consumed >= 2)
				s.prefix = s.in.start[s.in.consumed - 2];
			decode(s, &two_byte[fetch8(s)]);
			break;
		case REP:
		{
			uint32_t next = fetch8(s);
			if (next != 0x0f)
			{
				s.out.put("%-7s ", entry->mnemonic);
				decode(s, &one_byte[next]);
			}
			else
				decode(s, &one_byte[0x0f]);
			break;
		}
		case SEG_CS:
		case SEG_DS:
		case SEG_ES:
		case SEG_FS:
		case SEG_GS:
		case SEG_SS:
			clear_rex(s);
			s.segment = int(type);
			decode_next(s);
			break;
		case REX:
			if (s.mode == 64)
			{
				uint8_t rex = s.in.start[s.in.consumed - 1];
				s.rex = rex;
				s.op_size = rex & 8 ? 2 : 1;
				s.rex_r = rex & 4 ? 8 : 0;
				s.rex_x = rex & 2 ? 8 : 0;
				s.rex_b = rex & 1 ? 8 : 0;
				decode_next(s);
			}
			else
				decode_plain(s, entry);
			break;
		default:
			decode_plain(s, entry);
			break;
	}
}

}

uint32_t x86_disassemble(char *buffer, uint64_t pc, const uint8_t *oprom, int mode)
{
	char line[DASM_BUFFER_SIZE];
	x86_state s;
	s.in = { oprom, 0, pc };
	s.mode = mode;
	s.addr_size = mode == 16 ? 0 : mode == 32 ? 1 : 2;
	s.op_size = mode == 16 ? 0 : 1;
	s.modrm = 0;
	s.memory[0] = '\0';
	s.segment = 0;
	s.prefix = -1;
	s.step = 0;
	clear_rex(s);
	line[0] = '\0';
	s.out = { line, sizeof(line) };

	decode_next(s);

	dasm_line out = { buffer, DASM_BUFFER_SIZE };
	buffer[0] = '\0';
	out.put("%s", line);
	return s.step | DASM_FLAG_SUPPORTED | s.in.consumed;
}

uint32_t x86_dasm16(running_device *, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *, int)
{
	return x86_disassemble(buffer, pc, oprom, 16);
}

uint32_t x86_dasm32(running_device *, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *, int)
{
	return x86_disassemble(buffer, pc, oprom, 32);
}

uint32_t x86_dasm64(running_device *, char *buffer, uint32_t pc, const uint8_t *oprom, const uint8_t *, int)
{
	return x86_disassemble(buffer, pc, oprom, 64);
}
