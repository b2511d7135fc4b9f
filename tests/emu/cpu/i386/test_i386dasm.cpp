// Tests of the x86 disassembler.
#include "emu/cpu/i386/i386dasm.h"

#include "dasmtest/dasmref.h"
#include "x86ref.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace {

// Checks the x86 disassembler two ways: rows of bytes with the exact text and result expected, and
// large generated sets whose output is compared with objdump and ndisasm. In the comparisons,
// cases are laid out in one image at fixed slots, the tool disassembles that image, and both texts
// are brought to a canonical form before they are matched. A pair that still differs must fit a
// rule in allowed_difference or ndisasm_allowed, which name the reason. Those rules are tried in
// order and the first that fits wins, so their sequence matters as much as their conditions.
const uint32_t S = DASM_FLAG_SUPPORTED;
// Expected on calls, software interrupts and loop. It is or'ed with the length, so a two-byte int
// 21h gives 2 | OVER.
const uint32_t OVER = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OVER;
// Expected on the returns: ret, retf and iret.
const uint32_t OUT = DASM_FLAG_SUPPORTED | DASM_FLAG_STEP_OUT;

// Maps a code size to its disassembler entry point. Any value other than 16 or 32 selects the
// 64-bit one.
cpu_disassemble_func entry(int mode)
{
	return mode == 16 ? x86_dasm16 : mode == 32 ? x86_dasm32 : x86_dasm64;
}

// Each row gives the address, the bytes, the exact text, and the byte length or'ed with the step
// flags. The blanks behind a mnemonic belong to the text: "ret" is padded to eight columns, while
// operand-less x87 names such as "fld1" have no padding.
TEST(I386Dasm, Forms32)
{
	// Two rows traced: 8B 4C 98 F0 has ModRM 4C (mod 1, reg 1 = ecx, rm 4 = SIB), SIB 98 (scale 4,
	// index ebx, base eax) and displacement F0 = -10h. EB FE at 1000h jumps to 1000h + 2 - 2 =
	// 1000h. The lock row has length 1 although more bytes follow, because the prefix is an
	// instruction of its own here. A hex number that would start with a letter gets a leading
	// zero, as in 0A0h.
	dasm_expect_cases(x86_dasm32, X86_DASM_MAX_BYTES, {
		{ 0, { 0xf3, 0xa5 }, "rep     movsd   ", 2 | S, {} },
		{ 0, { 0xf3, 0x0f, 0x58, 0xc1 }, "addss   xmm0,xmm1", 4 | S, {} },
		{ 0, { 0xf2, 0x0f, 0x58, 0x08 }, "addsd   xmm1,[eax]", 4 | S, {} },
		{ 0, { 0x66, 0x0f, 0x58, 0xc1 }, "addpd   xmm0,xmm1", 4 | S, {} },
		{ 0, { 0x0f, 0x58, 0xc1 }, "addps   xmm0,xmm1", 3 | S, {} },
		{ 0, { 0xf0, 0x01, 0x08 }, "lock    ", 1 | S, {} },
		{ 0, { 0x66, 0xb8, 0x34, 0x12 }, "mov     ax,1234h", 4 | S, {} },
		{ 0, { 0x8b, 0x45, 0x00 }, "mov     eax,[ebp]", 3 | S, {} },
		{ 0, { 0x8b, 0x44, 0x24, 0x08 }, "mov     eax,[esp+8h]", 4 | S, {} },
		{ 0, { 0x8b, 0x04, 0x85, 0x10, 0x00, 0x00, 0x00 }, "mov     eax,[10h+eax*4]", 7 | S, {} },
		{ 0, { 0x8b, 0x4c, 0x98, 0xf0 }, "mov     ecx,[eax+ebx*4-10h]", 4 | S, {} },
		{ 0, { 0x8b, 0x0d, 0x78, 0x56, 0x34, 0x12 }, "mov     ecx,[12345678h]", 6 | S, {} },
		{ 0, { 0x2e, 0x8b, 0x00 }, "mov     eax,cs:[eax]", 3 | S, {} },
		{ 0, { 0x64, 0xa1, 0x30, 0x00, 0x00, 0x00 }, "mov     eax,fs:[30h]", 6 | S, {} },
		{ 0, { 0x67, 0x8b, 0x02 }, "mov     eax,[bp+si]", 3 | S, {} },
		{ 0, { 0x63, 0xc8 }, "arpl    ax,cx", 2 | S, {} },
		{ 0, { 0xc7, 0x00, 0xff, 0xff, 0xff, 0xff }, "mov     dword ptr [eax],0FFFFFFFFh", 6 | S, {} },
		{ 0, { 0x83, 0xc0, 0xff }, "add     eax,-1h", 3 | S, {} },
		{ 0, { 0x80, 0x38, 0x80 }, "cmp     byte ptr [eax],-80h", 3 | S, {} },
		{ 0, { 0x2c, 0x80 }, "sub     al,-80h", 2 | S, {} },
		{ 0, { 0x04, 0x80 }, "add     al,80h", 2 | S, {} },
		{ 0, { 0x6a, 0xfe }, "push    -2h", 2 | S, {} },
		{ 0, { 0xb4, 0xa0 }, "mov     ah,0A0h", 2 | S, {} },
		{ 0, { 0x0f, 0xb6, 0x00 }, "movzx   eax,byte ptr [eax]", 3 | S, {} },
		{ 0, { 0x0f, 0xbf, 0xc1 }, "movsx   eax,cx", 3 | S, {} },
		{ 0, { 0x0f, 0x22, 0xc0 }, "mov     cr0,eax", 3 | S, {} },
		{ 0, { 0x0f, 0xba, 0xe0, 0x05 }, "bt      eax,5h", 4 | S, {} },
		{ 0, { 0x0f, 0xc7, 0x08 }, "cmpxchg8b qword ptr [eax]", 3 | S, {} },
		{ 0, { 0x0f, 0xc7, 0xc8 }, "cmpxchg8b ???", 3 | S, {} },
		{ 0, { 0x0f, 0x6e, 0xc0 }, "movd    mm0,eax", 3 | S, {} },
		{ 0, { 0x66, 0x0f, 0xfe, 0xc1 }, "paddd   xmm0,xmm1", 4 | S, {} },
		{ 0, { 0x0f, 0x73, 0xd1, 0x04 }, "psrlq   mm1,4h", 4 | S, {} },
		{ 0, { 0xf2, 0x0f, 0x2c, 0xc1 }, "cvttsd2si eax,xmm1", 4 | S, {} },
		{ 0, { 0xf3, 0x0f, 0x2a, 0xc1 }, "cvtsi2ss xmm0,ecx", 4 | S, {} },
		{ 0, { 0x0f, 0x70, 0xc1, 0x1b }, "pshufw  mm0,mm1,1Bh", 4 | S, {} },
		{ 0, { 0x0f, 0xae, 0x18 }, "stmxscr dword ptr [eax]", 3 | S, {} },
		{ 0, { 0x0f, 0xae, 0xf8 }, "sfence  ", 3 | S, {} },
		{ 0, { 0x0f, 0x0f, 0xc1, 0x00 }, "???     ", 2 | S, {} },
		{ 0, { 0xd6 }, "???     ", 1 | S, {} },
		{ 0, { 0xf1 }, "???     ", 1 | S, {} },
		{ 0, { 0x60 }, "pushad  ", 1 | S, {} },
		{ 0, { 0x66, 0x60 }, "pusha   ", 2 | S, {} },
		{ 0, { 0x9a, 0x78, 0x56, 0x34, 0x12, 0x00, 0xf0 }, "call    0F000h:12345678h", 7 | OVER, {} },
		{ 0, { 0xea, 0x34, 0x12, 0x00, 0x00, 0x08, 0x00 }, "jmp     0008h:1234h", 7 | S, {} },
		{ 0x1000, { 0xe8, 0x00, 0x00, 0x00, 0x00 }, "call    1005h", 5 | OVER, {} },
		{ 0x1000, { 0xeb, 0xfe }, "jmp     1000h", 2 | S, {} },
		{ 0x1000, { 0x0f, 0x85, 0xfa, 0xff, 0xff, 0xff }, "jne     1000h", 6 | S, {} },
		{ 0x1000, { 0xe2, 0xfe }, "loop    1000h", 2 | OVER, {} },
		{ 0, { 0xff, 0x10 }, "call    dword ptr [eax]", 2 | OVER, {} },
		{ 0, { 0xff, 0x18 }, "call    far ptr  [eax]", 2 | OVER, {} },
		{ 0, { 0xff, 0x28 }, "jmp     far ptr  [eax]", 2 | S, {} },
		{ 0, { 0xff, 0x38 }, "???     ", 2 | S, {} },
		{ 0, { 0xcc }, "int 3   ", 1 | OVER, {} },
		{ 0, { 0xcd, 0x21 }, "int     21h", 2 | OVER, {} },
		{ 0, { 0xc3 }, "ret     ", 1 | OUT, {} },
		{ 0, { 0xc2, 0xf8, 0xff }, "ret     -8h", 3 | OUT, {} },
		{ 0, { 0xcb }, "retf    ", 1 | OUT, {} },
		{ 0, { 0xcf }, "iret    ", 1 | OUT, {} },
		{ 0, { 0x0f, 0xbc, 0xc1 }, "bsf     eax,ecx", 3 | S, {} },
		{ 0, { 0x0f, 0xbd, 0xc1 }, "bsr     eax,ecx", 3 | S, {} },
		{ 0, { 0xc8, 0x10, 0x00, 0x01 }, "enter   10h,1h", 4 | S, {} },
		{ 0, { 0xd1, 0xe0 }, "shl     eax,1", 2 | S, {} },
		{ 0, { 0xd3, 0x20 }, "shl     dword ptr [eax],cl", 2 | S, {} },
		{ 0, { 0xa4 }, "movsb   ", 1 | S, {} },
		{ 0, { 0xf2, 0xae }, "repne   scasb   ", 2 | S, {} },
		{ 0, { 0x40 }, "inc     eax", 1 | S, {} },
		// x87: memory and register forms
		{ 0, { 0xd9, 0xd1 }, "??? (FPU)", 2 | S, {} },
		{ 0, { 0xdd, 0x2d, 0x78, 0x56, 0x34, 0x12 }, "??? (FPU)", 6 | S, {} },
		{ 0, { 0xd8, 0x00 }, "fadd    dword ptr [eax]", 2 | S, {} },
		{ 0, { 0xdb, 0x28 }, "fld     tword ptr [eax]", 2 | S, {} },
		{ 0, { 0xdf, 0x08 }, "fisttp  word ptr [eax]", 2 | S, {} },
		{ 0, { 0xdd, 0x30 }, "fsave   [eax]", 2 | S, {} },
		{ 0, { 0xd9, 0xc9 }, "fxch    st(0),st(1)", 2 | S, {} },
		{ 0, { 0xdc, 0xe1 }, "fsubr   st(1),st(0)", 2 | S, {} },
		{ 0, { 0xde, 0xf9 }, "fdivp   st(1)", 2 | S, {} },
		{ 0, { 0xde, 0xf1 }, "fdivrp  st(1), st(0)", 2 | S, {} },
		{ 0, { 0xdd, 0xe2 }, "fucom   st(2), st(0)", 2 | S, {} },
		{ 0, { 0xdb, 0xd1 }, "fcmovnbe st(0),st(1)", 2 | S, {} },
		{ 0, { 0xd9, 0xe8 }, "fld1", 2 | S, {} },
		{ 0, { 0xde, 0xd9 }, "fcompp", 2 | S, {} },
		{ 0, { 0xdf, 0xe0 }, "fstsw   ax", 2 | S, {} },
		{ 0, { 0xdb, 0xe3 }, "finit", 2 | S, {} },
	});
}

TEST(I386Dasm, Forms16And64)
{
	// Without prefixes operands and addresses are 16-bit here; 66 widens the operand and 67 the
	// address. For the two jumps at FFF0h: FFF0h + 3 + 20h = 10013h is cut to 13h, while FFF0h + 2
	// + 20h = 10012h stays whole.
	dasm_expect_cases(x86_dasm16, X86_DASM_MAX_BYTES, {
		{ 0, { 0x8b, 0x02 }, "mov     ax,[bp+si]", 2 | S, {} },
		{ 0, { 0x8b, 0x46, 0xfe }, "mov     ax,[bp-2h]", 3 | S, {} },
		{ 0, { 0x8b, 0x1e, 0x34, 0x12 }, "mov     bx,[1234h]", 4 | S, {} },
		{ 0, { 0x66, 0x8b, 0x00 }, "mov     eax,[bx+si]", 3 | S, {} },
		{ 0, { 0x67, 0x8b, 0x00 }, "mov     ax,[eax]", 3 | S, {} },
		{ 0, { 0x63, 0xc8 }, "arpl    ax,cx", 2 | S, {} },
		{ 0x1000, { 0xe8, 0xfd, 0xff }, "call    1000h", 3 | OVER, {} },
		// a 16-bit displacement wraps within the segment, an 8-bit one does not
		{ 0xfff0, { 0xe9, 0x20, 0x00 }, "jmp     13h", 3 | S, {} },
		{ 0xfff0, { 0xeb, 0x20 }, "jmp     10012h", 2 | S, {} },
		{ 0, { 0x60 }, "pusha   ", 1 | S, {} },
		{ 0, { 0x98 }, "cbw     ", 1 | S, {} },
	});
	// Register names depend on REX even when it sets no bit: ModRM F0 has reg 6, which is dh in 88
	// F0 but sil in 40 88 F0. In 4B 97 the opcode's low bits 7 plus REX.B's 8 make r15, while the
	// accumulator stays rax. The last row's address expression masks to 0, so the call's target is
	// 0 + 5.
	dasm_expect_cases(x86_dasm64, X86_DASM_MAX_BYTES, {
		{ 0, { 0x63, 0xc8 }, "movsxd  rcx,eax", 2 | S, {} },
		{ 0, { 0x48, 0xb8, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11 }, "mov     rax,1122334455667788h", 10 | S,
		  {} },
		{ 0, { 0x48, 0xb8, 0x88, 0x77, 0x66, 0x55, 0, 0, 0, 0 }, "mov     rax,55667788h", 10 | S, {} },
		{ 0, { 0x8b, 0x05, 0x10, 0x00, 0x00, 0x00 }, "mov     eax,[rip+10h]", 6 | S, {} },
		{ 0, { 0x48, 0x8b, 0x05, 0xf8, 0xff, 0xff, 0xff }, "mov     rax,[rip-8h]", 7 | S, {} },
		{ 0, { 0x67, 0x8b, 0x05, 0x10, 0x00, 0x00, 0x00 }, "mov     eax,[eip+10h]", 7 | S, {} },
		{ 0, { 0x4c, 0x8b, 0x44, 0x8d, 0x08 }, "mov     r8,[rbp+rcx*4+8h]", 5 | S, {} },
		{ 0, { 0x43, 0x8b, 0x04, 0xe4 }, "mov     eax,[r12+r12*8]", 4 | S, {} },
		{ 0, { 0x41, 0x50 }, "push    r8", 2 | S, {} },
		{ 0, { 0x50 }, "push    rax", 1 | S, {} },
		{ 0, { 0x40, 0x88, 0xf0 }, "mov     al,sil", 3 | S, {} },
		{ 0, { 0x44, 0x88, 0xc0 }, "mov     al,r8l", 3 | S, {} },
		{ 0, { 0x88, 0xf0 }, "mov     al,dh", 2 | S, {} },
		{ 0, { 0x41, 0xb6, 0x12 }, "mov     dh,12h", 3 | S, {} },
		{ 0, { 0x48, 0x98 }, "cdqe    ", 2 | S, {} },
		{ 0, { 0x48, 0x60 }, "<invalid> ", 2 | S, {} },
		{ 0, { 0xff, 0xd0 }, "call    rax", 2 | OVER, {} },
		{ 0, { 0x48, 0x05, 0xff, 0xff, 0xff, 0xff }, "add     rax,0FFFFFFFFh", 6 | S, {} },
		// the accumulator forms take REX.W but never REX.B
		{ 0, { 0x4b, 0x97 }, "xchg    r15,rax", 2 | S, {} },
		{ 0, { 0x41, 0x05, 0x01, 0x00, 0x00, 0x00 }, "add     eax,1h", 6 | S, {} },
		{ 0, { 0x49, 0xa9, 0x01, 0x00, 0x00, 0x00 }, "test    rax,1h", 6 | S, {} },
		{ 0, { 0x49, 0xe5, 0x10 }, "in      eax,10h", 3 | S, {} },
		// A0-A3 take a 64-bit address, 32-bit behind 67
		{ 0, { 0xa1, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11 }, "mov     eax,[1122334455667788h]", 9 | S, {} },
		{ 0, { 0x48, 0xa3, 0x88, 0x77, 0x66, 0x55, 0x44, 0x33, 0x22, 0x11 }, "mov     [1122334455667788h],rax", 10 | S,
		  {} },
		{ 0, { 0x67, 0xa0, 0x44, 0x33, 0x22, 0x11 }, "mov     al,[11223344h]", 6 | S, {} },
		{ 0x100000000ull & 0xffffffff, { 0xe8, 0x00, 0x00, 0x00, 0x00 }, "call    5h", 5 | OVER, {} },
	});
	// These calls go through x86_disassemble itself, with an address above 4 GB. The target is
	// 123456789h + 5 = 12345678Eh; in 32-bit mode the same sum is cut to its low 32 bits,
	// 2345678Eh.
	char text[DASM_BUFFER_SIZE];
	uint8_t bytes[X86_DASM_MAX_BYTES] = { 0xe8, 0x00, 0x00, 0x00, 0x00 };
	EXPECT_EQ(x86_disassemble(text, 0x123456789ull, bytes, 64), 5u | OVER);
	EXPECT_STREQ(text, "call    12345678Eh");
	EXPECT_EQ(x86_disassemble(text, 0x123456789ull, bytes, 32), 5u | OVER);
	EXPECT_STREQ(text, "call    2345678Eh");
}

// Prefixes past the fifteenth byte are never read: the instruction stops
// there and a missing operand reads as all ones.
TEST(I386Dasm, InstructionsStopAtFifteenBytes)
{
	// Parentheses matter: this makes sixteen copies of 66, one more than an instruction may hold,
	// whereas braces would make the two elements 16 and 66h.
	std::vector<uint8_t> prefixes(16, 0x66);
	// Eleven or thirteen 66s leave a 16-bit operand and fourteen restore 32 bits. In the second
	// row the immediate fits within fifteen bytes, so 12h is read and the length is 14. In the
	// third, thirteen prefixes and B8 leave room for one byte of a two-byte immediate: the whole
	// operand becomes 0FFFFh and is not counted, so the length is 14 again. In the last, the
	// missing displacement of all ones prints as -1h.
	dasm_expect_cases(x86_dasm32, X86_DASM_MAX_BYTES, {
		{ 0, prefixes, "???     ", 15 | S, {} },
		// each 66 flips the operand size
		{ 0, { 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0xb8, 0x12 },
		  "mov     ax,12h", 14 | S, {} },
		{ 0, { 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0xb8, 0x12 },
		  "mov     ax,0FFFFh", 14 | S, {} },
		{ 0, { 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0x66, 0xb8 },
		  "mov     eax,0FFFFFFFFh", 15 | S, {} },
		{ 0, { 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x26, 0x8b, 0x80 },
		  "mov     eax,es:[eax-1h]", 15 | S, {} },
	});
}

TEST(I386Dasm, RandomBytesGiveWellFormedResults)
{
	for (int mode : { 16, 32, 64 })
		dasm_expect_well_formed(entry(mode), X86_DASM_MAX_BYTES, 100000);
}

/* ----- against objdump ----- */

struct x86_mode
{
	// Code size in bits: 16, 32 or 64. It picks the entry point, steers the canonical forms and
	// gives the parameterized tests their names.
	int         mode;
	// The machine name handed to objdump, also used as a label in the printed reports of both
	// tools.
	const char *machine;
};

// Both parameterized suites run once for each entry, so a mode added here is tested against
// objdump and ndisasm alike.
const x86_mode modes[] = { { 16, "i8086" }, { 32, "i386" }, { 64, "i386:x86-64" } };

// The mnemonics ours prints.
const std::set<std::string> &our_mnemonics()
{
	// Built on the first call and kept, since it is consulted for a great many pairs.
	// allowed_difference accepts a pair whose reference mnemonic is missing from this set, so an
	// instruction added to the disassembler must be added here too, or its differences will pass
	// unnoticed.
	static const std::set<std::string> names = [] {
		// The literals join into one string, so each piece but the last must end in a blank;
		// without it two names would run together into one.
		const char *list =
		    "aaa aad aam aas adc add addpd addps addsd addss addsubpd addsubps and andnpd andnps andpd andps arpl "
		    "bound bsf bsr bswap bt btc btr bts call cbw cdq cdqe clc cld cli clts cmc cmova cmovae cmovb cmovbe "
		    "cmove cmovg cmovge cmovl cmovle cmovne cmovno cmovns cmovo cmovpe cmovpo cmovs cmp cmppd cmpps cmpsb "
		    "cmpsd cmpsq cmpss cmpsw cmpxchg cmpxchg8b comisd comiss cpuid cqo cvtdq2pd cvtdq2ps cvtpd2dq cvtpd2pi "
		    "cvtpd2ps cvtpi2pd cvtpi2ps cvtps2dq cvtps2pd cvtps2pi cvtsd2si cvtsd2ss cvtsi2sd cvtsi2ss cvtss2sd "
		    "cvtss2si cvttpd2dq cvttpd2pi cvttps2dq cvttps2pi cvttsd2si cvttss2si cwd cwde daa das dec div divpd "
		    "divps divsd divss emms enter f2xm1 fabs fadd faddp fbld fbstp fchs fclex fcmovb fcmovbe fcmove fcmovnb "
		    "fcmovnbe fcmovne fcmovnu fcmovu fcom fcomi fcomip fcomp fcompp fcos fdecstp fdiv fdivp fdivr fdivrp "
		    "ffree fiadd ficom ficomp fidiv fidivr fild fimul fincstp finit fist fistp fisttp fisub fisubr fld fld1 "
		    "fldcw fldenv fldl2e fldl2t fldlg2 fldln2 fldpi fldz fmul fmulp fnop fpatan fprem fprem1 fptan frndint "
		    "frstor fsave fscale fsin fsincos fsqrt fst fstcw fstenv fstp fstsw fsub fsubp fsubr fsubrp ftst fucom "
		    "fucomi fucomip fucomp fucompp fxam fxch fxrstor fxsave fxtract fyl2x fyl2xp1 haddpd haddps hlt hsubpd "
		    "hsubps idiv imul in inc insb insd insw int into invd invlpg iret ja jae jb jbe jcxz je jecxz jg jge jl "
		    "jle jmp jne jno jnp jns jo jp jrcxz js lahf lar lddqu ldmxcsr lds lea leave les lfence lfs lgdt lgs "
		    "lidt lldt lmsw lock lodsb lodsd lodsq lodsw loop loopne loopz lsl lss ltr maskmovdqu maskmovq maxpd "
		    "maxps maxsd maxss mfence minpd minps minsd minss mov movapd movaps movd movddup movdq2q movdqa movdqu "
		    "movhpd movhps movlpd movlps movmskpd movmskps movnti movntpd movntps movntq movq movq2dq movsb movsd "
		    "movshdup movsldup movsq movss movsw movsx movsxd movupd movups movzx mul mulpd mulps mulsd mulss neg "
		    "nop not or orpd orps out outsb outsd outsw packssdw packsswb packuswb paddb paddd paddq paddsb paddsw "
		    "paddub padduw paddw pand pandn pavgb pavgw pcmpeqb pcmpeqd pcmpeqw pcmpgtb pcmpgtd pcmpgtw pextrw "
		    "pinsrw pmaddwd pmaxsw pmaxub pminsw pminub pmovmskb pmulhuw pmulhw pmullw pmuludq pop popa popad popf "
		    "popfd popfq por prefetch0 prefetch1 prefetch2 prefetchnta psadbw pshufd pshufhw pshuflw pshufw pslld "
		    "pslldq psllq psllw psrad psraw psrld psrldq psrlq psrlw psubb psubd psubq psubsb psubsw psubusb "
		    "psubusw psubw punpckhbw punpckhdq punpckhqdq punpckhwd punpcklbw punpckldq punpcklqdq punpcklwd push "
		    "pusha pushad pushf pushfd pushfq pxor rcl rcpps rcpss rcr rdmsr rdpmc rdtsc rep repne ret retf rol ror "
		    "rsm rsqrtps rsqrtss sahf sal sar sbb scasb scasd scasq scasw seta setae setb setbe sete setg setge setl "
		    "setle setne setno setnp setns seto setp sets sfence sgdt shl shld shr shrd shufpd shufps sidt sldt smsw "
		    "sqrtpd sqrtps sqrtsd sqrtss stc std sti stmxscr stosb stosd stosq stosw str sub subpd subps subsd subss "
		    "syscall sysenter sysexit sysret test ucomisd ucomiss ud2 unpckhpd unpckhps unpcklpd unpcklps verr verw "
		    "wait wbinvd wrmsr xadd xchg xlat xor xorpd xorps";
		std::set<std::string> set;
		std::string word;
		// The end of the string is tested inside the body rather than in the loop header, so that
		// the last word is stored before the loop ends.
		for (const char *p = list;; p++)
		{
			if (*p == ' ' || *p == '\0')
			{
				set.insert(word);
				word.clear();
				if (*p == '\0')
					break;
			}
			else
				word += *p;
		}
		return set;
	}();
	return names;
}

bool starts_with(const std::string &text, const char *prefix)
{
	// A text shorter than the prefix compares unequal, so no length check is needed first.
	return text.compare(0, strlen(prefix), prefix) == 0;
}

// The bytes of the prefixes in front of the opcode.
size_t prefix_count(const std::vector<uint8_t> &bytes, int mode)
{
	// 40 to 4F count as REX prefixes only in 64-bit code; elsewhere they are inc and dec. So 48 98
	// has one prefix in 64-bit mode and none in 32-bit mode. When all bytes are prefixes the
	// result equals bytes.size(), and callers must check it before they index the opcode.
	size_t n = 0;
	while (n < bytes.size())
	{
		uint8_t b = bytes[n];
		bool prefix = b == 0x26 || b == 0x2e || b == 0x36 || b == 0x3e || (b >= 0x64 && b <= 0x67) || b == 0xf0 ||
		              b == 0xf2 || b == 0xf3 || (mode == 64 && b >= 0x40 && b <= 0x4f);
		if (!prefix)
			break;
		n++;
	}
	return n;
}

int count_of(const std::vector<uint8_t> &bytes, size_t prefixes, uint8_t value)
{
	// Looks only at the first "prefixes" bytes, so an equal value in an operand does not count.
	// The caller must keep that number within the size of the vector.
	int count = 0;
	for (size_t i = 0; i < prefixes; i++)
		count += bytes[i] == value ? 1 : 0;
	return count;
}

// Where ours and objdump differ on purpose.
const char *allowed_difference(const x86_mode &mode, const dasmref_pair &pair)
{
	// Returns the reason a differing pair is accepted, or nullptr when no rule fits. Broad rules
	// on undefined encodings and unknown mnemonics come first; later ones can then assume that the
	// reference decoded a mnemonic from our set. Both texts are canonical here, not as printed.
	const std::string &ours = pair.ours;
	const std::string &ref = pair.reference;
	std::vector<std::string> our_parts = x86_canonical_split(ours);
	std::vector<std::string> ref_parts = x86_canonical_split(ref);
	// Takes the last word of the part before the operands, so "rep movsb" yields movsb. Without a
	// blank rfind gives npos, and npos + 1 wraps to 0, which keeps the whole word.
	std::string our_mnemonic = our_parts[0].substr(our_parts[0].rfind(' ') + 1);
	std::string ref_mnemonic = ref_parts[0].substr(ref_parts[0].rfind(' ') + 1);
	bool ours_undefined = starts_with(our_mnemonic, "???") || starts_with(our_mnemonic, "<invalid>");
	size_t prefixes = prefix_count(pair.bytes, mode.mode);
	// Stays 0 when the bytes are nothing but prefixes, so the read never goes past the end. The
	// second and third bytes below get the same default.
	uint8_t opcode = prefixes < pair.bytes.size() ? pair.bytes[prefixes] : 0;

	if (ours_undefined && ref == "???")
		return "an undefined encoding: both sides print it as such, each with a length of its own";
	if (our_mnemonics().count(ref_mnemonic) == 0)
		return "the reference decodes an instruction beyond the set this disassembler covers";
	// Reached only when ours did decode something, or printed its other undefined form, since the
	// pair of two undefined texts has returned above.
	if (ref == "???")
		return "the reference rejects an encoding that ours decodes by its tables (a reserved field, a register "
		       "or memory form the instruction lacks, a prefix it does not take)";
	// The ending test catches lock behind other printed prefixes. The size check keeps size() - 5
	// from wrapping around on a shorter text.
	if (ours == "lock" || (ours.size() > 5 && ours.compare(ours.size() - 5, 5, " lock") == 0))
		return "lock prints as an instruction of one byte";
	uint8_t second = prefixes + 1 < pair.bytes.size() ? pair.bytes[prefixes + 1] : 0;
	uint8_t third = prefixes + 2 < pair.bytes.size() ? pair.bytes[prefixes + 2] : 0;
	if (opcode == 0x0f && second >= 0x18 && second <= 0x1f && ref_mnemonic == "nop")
		return "0F 18-1F: the hint forms of later processors print ??? or as the prefetches of group 0F18";
	if (ours_undefined && opcode == 0x0f && (second == 0x38 || second == 0x3a))
		return "0F 38 and 0F 3A (SSSE3 and later) print ???";
	// A third byte below C0 is a ModRM with mod 0 to 2, the memory forms. Register forms fall
	// through to the next rule, which accepts them in 64-bit mode only.
	if (opcode == 0x0f && second >= 0x20 && second <= 0x26 && third < 0xc0)
		return "mov of control, debug and test registers reads the bytes of a memory form";
	if (opcode == 0x0f && second >= 0x20 && second <= 0x26 && mode.mode == 64)
		return "mov of control, debug and test registers names 32-bit general registers in 64-bit code too";
	// Drops the reference's leading "rep " or "repne " and compares what is left. Only a prefix
	// directly in front of 0F qualifies, and the count is tested first so that prefixes - 1 is a
	// valid index. The match is asked in both directions because the order of its arguments
	// matters.
	if (prefixes > 0 && (pair.bytes[prefixes - 1] == 0xf2 || pair.bytes[prefixes - 1] == 0xf3) && opcode == 0x0f &&
	    (starts_with(ref, "rep ") || starts_with(ref, "repne ")) &&
	    (x86_canonical_matches(ours, ref.substr(ref.find(' ') + 1)) ||
	     x86_canonical_matches(ref.substr(ref.find(' ') + 1), ours)))
		return "an F2 or F3 in front of 0F chooses the SSE form and prints nothing";
	// The index for 7E falls back to the position of the 0F byte when there is no prefix; 0F is
	// not F3, so the condition is then false without reading in front of the vector.
	if (opcode == 0x0f && (second == 0x2a || second == 0x2c || second == 0x2d || second == 0xd6 ||
	                       (second == 0x7e && pair.bytes[prefixes - (prefixes > 0 ? 1 : 0)] == 0xf3) ||
	                       (prefixes > 0 && (pair.bytes[prefixes - 1] == 0xf2 || pair.bytes[prefixes - 1] == 0xf3))))
	{
		std::string a = ours, b = ref;
		if (starts_with(b, "rep ") || starts_with(b, "repne "))
			b.erase(0, b.find(' ') + 1);
		// Puts an x before each "mm" that lacks one, on both sides, so "mm0,xmm1" becomes
		// "xmm0,xmm1" and register kinds no longer count. The step of 3 moves past the name just
		// handled; after an insertion a smaller step would find the same "mm" again.
		for (std::string *t : { &a, &b })
			for (size_t at = 0; (at = t->find("mm", at)) != std::string::npos; at += 3)
				if (at == 0 || (*t)[at - 1] != 'x')
					t->insert(at, "x");
		// 7E and D6 are accepted even if the rewritten texts still differ; the other opcodes need
		// the match.
		if (x86_canonical_matches(a, b) || second == 0x7e || second == 0xd6)
			return "the forms that mix MMX and SSE registers, and MMX forms behind F2 or F3, name xmm registers";
	}
	// Shifting by 3 and masking with 7 extracts the ModRM reg field, the /digit of an opcode
	// group: C8 >> 3 = 19h, and 19h & 7 = 1.
	if (ours_undefined && (opcode == 0xf6 || opcode == 0xf7) && ((second >> 3) & 7) == 1)
		return "F6 and F7 /1 print ???";
	if ((our_mnemonic == "fldenv" || our_mnemonic == "fstenv") && ours.find("wordptr") != std::string::npos)
		return "fldenv and fstenv name their operand word ptr";
	// The mirror of the rule for 0F above: here it is ours that prints the prefix and the
	// reference that omits it. F3 90 needs its own test, because the reference calls it pause and
	// not nop.
	if ((starts_with(ours, "rep ") || starts_with(ours, "repne ")) &&
	    (x86_canonical_matches(ours.substr(ours.find(' ') + 1), ref) || (opcode == 0x90 && ref == "pause")))
		return "F2 and F3 print as repne and rep in front of any instruction";
	// clang-format off
	static const std::map<std::string, std::string> own_names = {
		{ "prefetcht0", "prefetch0" }, { "prefetcht1", "prefetch1" }, { "prefetcht2", "prefetch2" },
		{ "paddusb", "paddub" },       { "paddusw", "padduw" },       { "stmxcsr", "stmxscr" },
		{ "shl", "sal" },
	};
	// clang-format on
	auto own = own_names.find(ref_mnemonic);
	// In 64-bit code ours may also carry an es:, cs: or ss: that the reference omits. Removing it
	// lets a pair with both a different name and an override still match. Each removal shortens
	// the text, so the loops end.
	std::string unsegmented = ours;
	if (mode.mode == 64)
		for (const char *segment : { "es:", "cs:", "ss:" })
			for (size_t at; (at = unsegmented.find(segment)) != std::string::npos;)
				unsegmented.erase(at, 3);
	// Rebuilds the reference with our name in it: whatever stands before the mnemonic, our
	// mnemonic, then the untouched operands. For "shl eax,1" against our sal this gives "sal
	// eax,1". Everything except the name must therefore agree.
	if (own != own_names.end() && own->second == our_mnemonic &&
	    x86_canonical_matches(unsegmented, ref_parts[0].substr(0, ref_parts[0].size() - ref_mnemonic.size()) +
	                                           our_mnemonic + ref.substr(ref_parts[0].size())))
		return "the disassembler's own names: prefetch0-2, paddub, padduw, stmxscr, and sal for the /6 shifts";
	if ((opcode == 0xc4 || opcode == 0xc5) && mode.mode != 64 && pair.bytes[prefixes + 1] >= 0xc0)
		return "C4 and C5 with a register operand are VEX prefixes to the reference; ours prints les and lds";
	// Canonical targets are decimal, hence base 10. With code placed at 65536, ours may say 65556
	// where the reference says 20, and 65556 & FFFFh = 20. Only the upper half may differ; another
	// low half is still a mismatch.
	if (mode.mode != 16 && our_parts.size() == 2 && ref_parts.size() == 2 && our_mnemonic == ref_mnemonic &&
	    (our_mnemonic == "call" || our_mnemonic == "jmp" || our_mnemonic[0] == 'j') &&
	    (strtoull(our_parts[1].c_str(), nullptr, 10) & 0xffff) == strtoull(ref_parts[1].c_str(), nullptr, 10))
		return "a 16-bit displacement in 32- and 64-bit code keeps the upper half of the address";
	// Such pairs are accepted without comparing the texts. What ours does with repeated 66s is
	// pinned by InstructionsStopAtFifteenBytes instead. Past this point each of the two prefixes
	// occurs at most once.
	if (count_of(pair.bytes, prefixes, 0x66) >= 2 || count_of(pair.bytes, prefixes, 0x67) >= 2)
		return "each 66 or 67 flips the operand or address size, a second one back";
	if (our_mnemonic == "jcxz" || our_mnemonic == "jecxz" || our_mnemonic == "jrcxz")
		return "jcxz, jecxz and jrcxz are named by the operand size";
	if (opcode == 0x90 && our_mnemonic == "nop")
		return "90 prints nop whatever its prefixes";
	if (opcode == 0x9b)
		return "9B prints wait as an instruction of one byte";
	// True when the operand size is 16 bits: one 66 in 32- or 64-bit code, or none in 16-bit code.
	// A count of two or more has already returned.
	if (opcode == 0x0f && (count_of(pair.bytes, prefixes, 0x66) == 1) != (mode.mode == 16))
	{
		// 66 makes the general register of movd, pinsrw and movnti 16-bit
		for (const char *wide : { "eax", "ecx", "edx", "ebx", "esp", "ebp", "esi", "edi" })
		{
			// Skipping the first letter turns eax into ax. Only the first occurrence in the
			// reference is replaced, and the rest of the text must then match ours.
			std::string narrow = wide + 1;
			std::string a = ref;
			size_t at = a.find(wide);
			if (at != std::string::npos && x86_canonical_matches(ours, a.replace(at, 3, narrow)))
				return "the general register of movd, pinsrw and the like follows the operand size";
		}
	}
	if (our_mnemonic == "movnti" && mode.mode == 16)
		return "movnti follows the operand size";
	if (mode.mode == 64)
	{
		// The comparison with the untouched text below makes sure that an override was really
		// removed, so that this reason is not given to some other difference.
		std::string a = ours;
		for (const char *segment : { "es:", "cs:", "ss:" })
			for (size_t at; (at = a.find(segment)) != std::string::npos;)
				a.erase(at, 3);
		if (a != ours && x86_canonical_matches(a, ref))
			return "segment overrides print in 64-bit code too";
		int segments = 0;
		for (size_t i = 0; i < prefixes; i++)
			segments += pair.bytes[i] == 0x26 || pair.bytes[i] == 0x2e || pair.bytes[i] == 0x36 ||
			                    pair.bytes[i] == 0x3e || pair.bytes[i] == 0x64 || pair.bytes[i] == 0x65
			                ? 1
			                : 0;
		if (segments >= 2)
			return "the last of several segment overrides counts";
		bool rex_after_66 = false;
		// Starts at 1 because a REX byte at index 0 has nothing in front of it. count_of gets i as
		// its limit and so sees only the bytes before the REX: 66 48 sets the flag, 48 66 does
		// not.
		for (size_t i = 1; i < prefixes; i++)
			rex_after_66 |= (pair.bytes[i] & 0xf0) == 0x40 && count_of(pair.bytes, i, 0x66) > 0;
		if (rex_after_66)
			return "a REX byte after 66 sets the operand size to 32 (64 with W)";
		if (count_of(pair.bytes, prefixes, 0x66) > 0 && (opcode >= 0x50 && opcode <= 0x5f))
			return "push and pop of a register are 64-bit in 64-bit code whatever 66";
		if ((opcode == 0xff && ((second >> 3) & 7) == 6) || opcode == 0x8f)
			return "push and pop of group FF and of 8F are not 64-bit by default";
		// ModRM masked with C7 drops the reg field, and 04 means mod 0 with a SIB byte behind it.
		// That SIB is at offset 2 from the opcode, or 3 after 0F.
		bool sib = (opcode != 0x0f && (second & 0xc7) == 0x04) || (opcode == 0x0f && (third & 0xc7) == 0x04);
		size_t sib_at = prefixes + (opcode == 0x0f ? 3 : 2);
		// F1h keeps the REX pattern and its B bit, so 41, 43 and 49 qualify but 48 does not. In 41
		// 8B 04 25 the SIB 25 has base 5: ours names r13, where the architecture takes a 32-bit
		// displacement without a base.
		if (sib && sib_at < pair.bytes.size() && (pair.bytes[sib_at] & 7) == 5 && prefixes > 0 &&
		    (pair.bytes[prefixes - 1] & 0xf1) == 0x41)
			return "a SIB base of r13 with mod 0 names r13 and reads no displacement";
		// The blank in " mm" keeps xmm registers from satisfying this rule.
		if (opcode == 0x0f && prefixes > 0 && (pair.bytes[prefixes - 1] & 0xf0) == 0x40 && ours.find(" mm") != std::string::npos)
			return "MMX registers take REX.R and REX.B into their numbers";
		if (our_mnemonic == "movsxd")
			return "movsxd has the 64-bit operand size in 64-bit code";
		// Forms16And64 pins this behaviour with 41 B6 12, expected as "mov dh,12h".
		if (opcode >= 0xb0 && opcode <= 0xb7)
			return "B0-B7 name al, cl, dl, bl, ah, ch, dh, bh whatever the REX byte";
	}
	// No rule fits, so the pair is not excused.
	return nullptr;
}

// Ours against a reference's lines; the count of each allowed difference
// printed.
void expect_same(const x86_mode &mode, const char *what, uint32_t origin, size_t slot,
                 const std::vector<std::vector<uint8_t>> &cases, const std::map<uint32_t, dasmref_line> &reference,
                 const dasmref_rules &rules)
{
	// The reference must come from an image laid out with the same origin and slot, since its
	// lines are keyed by address. The counts are printed on success too, so a rule that suddenly
	// excuses many more pairs can be noticed.
	std::map<std::string, int> allowed;
	std::vector<std::string> mismatches =
	    dasmref_compare(entry(mode.mode), X86_DASM_MAX_BYTES, origin, slot, cases, reference, rules, &allowed);
	dasmref_report(std::string(mode.machine) + ", " + what, mismatches);
	for (const auto &reason : allowed)
		printf("%s, %s: %d allowed: %s\n", mode.machine, what, reason.second, reason.first.c_str());
}

void expect_matches_objdump(const x86_mode &mode, const std::string &objdump,
                            const std::vector<std::vector<uint8_t>> &cases, const char *what)
{
	// The nonzero upper half in 32- and 64-bit code makes a branch target cut to 16 bits look
	// different from one that keeps its full address.
	const uint32_t origin = mode.mode == 16 ? 0 : 0x10000;
	const size_t slot = 32;   // the case, then room for whatever objdump reads from its bytes
	std::vector<uint8_t> image = dasmref_layout(cases, slot, { 0x90 });
	std::string error;
	std::map<uint32_t, dasmref_line> reference =
	    dasmref_objdump(objdump, mode.machine, image, origin, error, "-M intel");
	// A fatal assertion leaves only this function; the calling test goes on with its next set of
	// cases.
	ASSERT_EQ(error, "");
	int m = mode.mode;
	// m is captured by value and mode by reference. That holds because the rules are used only
	// within the expect_same call below, while mode is still alive.
	dasmref_rules rules = {
		[m](const std::vector<uint8_t> &, const std::string &text) { return x86_canonical_ours(text, m); },
		[m](const std::vector<uint8_t> &bytes, const std::string &text, uint32_t &) {
			return x86_canonical_objdump(bytes, text, m);
		},
		nullptr, [&mode](const dasmref_pair &pair) { return allowed_difference(mode, pair); }, x86_canonical_matches
	};
	expect_same(mode, what, origin, slot, cases, reference, rules);
}

// Every one-byte opcode with every second byte (ModRM bytes, and the second
// bytes of prefixes and of 0F), every two-byte opcode behind no prefix, 66,
// F2 and F3 with ModRM bytes of every reg field and the main addressing
// forms; fixed bytes behind them.
std::vector<std::vector<uint8_t>> sweep_cases(const uint8_t (&pattern)[13])
{
	// Yields 65536 two-byte combinations plus 4 * 256 * 8 * 7 = 57344 cases behind 0F, 122880 in
	// all. At 32 bytes a slot the image is close to 4 MB, which matters when a dimension is added.
	std::vector<std::vector<uint8_t>> cases;
	for (int op = 0; op < 256; op++)
		for (int second = 0; second < 256; second++)
		{
			std::vector<uint8_t> bytes = { uint8_t(op), uint8_t(second) };
			bytes.insert(bytes.end(), pattern, pattern + 13);
			cases.push_back(bytes);
		}
	// As 32-bit ModRM bytes these are a plain register base, a SIB byte, a displacement alone, an
	// 8-bit and a 32-bit displacement, and two register forms. Their reg bits must be zero,
	// because the reg number is or'ed in below: C0 with reg 3 gives D8.
	const uint8_t forms[7] = { 0x00, 0x04, 0x05, 0x41, 0x86, 0xc0, 0xc7 };
	for (int prefix : { -1, 0x66, 0xf2, 0xf3 })
		for (int op = 0; op < 256; op++)
			for (int reg = 0; reg < 8; reg++)
				for (uint8_t form : forms)
				{
					std::vector<uint8_t> bytes;
					if (prefix >= 0)
						bytes.push_back(uint8_t(prefix));
					bytes.push_back(0x0f);
					bytes.push_back(uint8_t(op));
					bytes.push_back(uint8_t(form | reg << 3));
					bytes.insert(bytes.end(), pattern, pattern + 13);
					// The case is 16 bytes long by now, or 17 with a prefix, and is cut to the
					// maximum so that ours and the reference see no more than one full
					// instruction.
					bytes.resize(X86_DASM_MAX_BYTES);
					cases.push_back(bytes);
				}
	return cases;
}

// Adds no state of its own; the class exists so that the mode can be passed as the test parameter.
class I386DasmObjdump : public testing::TestWithParam<x86_mode>
{
};

TEST_P(I386DasmObjdump, EveryOpcodeAndRandomBytesMatch)
{
	const x86_mode &mode = GetParam();
	std::string objdump = dasmref_objdump_for(mode.machine, { "objdump", "x86_64-linux-gnu-objdump" });
	DASMREF_REQUIRE(objdump, "objdump for the x86", "binutils");
	// The first pattern gives mostly positive operands. The second starts with 80 FF FF FF, which
	// reads as -80h whether an operand takes one, two or four bytes, and so exercises sign
	// extension and the printing of negative numbers.
	const uint8_t patterns[2][13] = {
		{ 0x11, 0x22, 0x33, 0x44, 0x55, 0x06, 0x77, 0x08, 0x99, 0x0a, 0xbb, 0x0c, 0xdd },
		{ 0x80, 0xff, 0xff, 0xff, 0x80, 0x00, 0x00, 0x80, 0x01, 0x02, 0x03, 0x04, 0x05 },
	};
	// The label is chosen by the pattern's first byte, so a changed or added pattern needs this
	// test adjusted.
	for (const auto &pattern : patterns)
		expect_matches_objdump(mode, objdump, sweep_cases(pattern), pattern[0] == 0x11 ? "opcodes" : "opcodes, negative operands");
	expect_matches_objdump(mode, objdump, dasmref_random_cases(34000, X86_DASM_MAX_BYTES, uint32_t(mode.mode)),
	                       "random bytes");
}

INSTANTIATE_TEST_SUITE_P(Modes, I386DasmObjdump, testing::ValuesIn(modes),
                         [](const testing::TestParamInfo<x86_mode> &info) {
	                         // The name is built from the number because GoogleTest accepts only
	                         // letters, digits and underscores, which "i386:x86-64" would violate.
	                         return "Mode" + std::to_string(info.param.mode);
                         });

/* ----- against ndisasm ----- */

// Ours with RIP-relative operands as ndisasm shows them: "[rel]".
std::string ours_for_ndisasm(const std::string &text, int mode)
{
	// Replaces everything from the opening bracket through the closing one, so "[rip+16]" becomes
	// "[rel]" and the displacement itself is not compared. The new text contains neither search
	// string, so the loop ends.
	std::string canonical = x86_canonical_ours(text, mode);
	for (const char *base : { "[rip", "[eip" })
		for (size_t at; (at = canonical.find(base)) != std::string::npos;)
			canonical.replace(at, canonical.find(']', at) - at + 1, "[rel]");
	return canonical;
}

// Where ours and ndisasm differ on purpose, beyond what ours and objdump do.
const char *ndisasm_allowed(const x86_mode &mode, const dasmref_pair &pair)
{
	// Rules that hold for ndisasm alone are tried first; what they leave goes to the list shared
	// with objdump, whose nullptr then stands for a real mismatch.
	const std::string &ref = pair.reference;
	if (ref == "rep" || ref == "repne" || ref == "lock")
		return "the reference prints a prefix that it finds no use for alone";
	// Three parts are the mnemonic and two operands.
	if ((ref.find("lar ") != std::string::npos || ref.find("lsl ") != std::string::npos) &&
	    x86_canonical_split(pair.ours).size() == 3)
		return "ndisasm names the source of lar and lsl as a 16-bit register";
	if (mode.mode != 64 && pair.ours.find('[') != std::string::npos)
		for (int n = 8; n < 16; n++)
			if (ref.find("xmm" + std::to_string(n)) != std::string::npos)
				return "ndisasm prints a register of 64-bit code (xmm8 to xmm15) for some memory forms of 16-bit code";
	// "repne " is six characters long, so index 6 is the first letter of the mnemonic and a j
	// there covers all the jumps. The remaining text must match the reference.
	if (starts_with(pair.ours, "repne ") && (pair.ours[6] == 'j' || starts_with(pair.ours, "repne call") || starts_with(pair.ours, "repne ret")) &&
	    x86_canonical_matches(ref, pair.ours.substr(6)))
		return "ndisasm prints F2 in front of a branch as bnd (left out of its canonical form)";
	// Four parts are the mnemonic and three operands, and the missing bracket shows that the
	// source is a register and not memory.
	if (starts_with(ref, "pinsrw ") && x86_canonical_split(pair.ours).size() == 4 &&
	    pair.ours.find('[') == std::string::npos)
		return "ndisasm names the register source of pinsrw as a 16-bit register";
	size_t prefixes = prefix_count(pair.bytes, mode.mode);
	// The mask F0 with 80 covers 0F 80 to 0F 8F, the near conditional jumps. The size check comes
	// first because the byte behind 0F is read.
	if (mode.mode == 64 && count_of(pair.bytes, prefixes, 0x66) > 0 && prefixes + 1 < pair.bytes.size() &&
	    (pair.bytes[prefixes] == 0xe8 || pair.bytes[prefixes] == 0xe9 ||
	     (pair.bytes[prefixes] == 0x0f && (pair.bytes[prefixes + 1] & 0xf0) == 0x80)))
		return "66 in front of a near call or branch of 64-bit code gives a 16-bit displacement";
	return allowed_difference(mode, pair);
}

class I386DasmNdisasm : public testing::TestWithParam<x86_mode>
{
};

// Runs the same comparison as the objdump test, but with one operand pattern, and with another
// number passed for the random cases so that the two tools need not see the same ones.
TEST_P(I386DasmNdisasm, EveryOpcodeAndRandomBytesMatch)
{
	const x86_mode &mode = GetParam();
	std::string ndisasm = dasmref_tool("ndisasm");
	DASMREF_REQUIRE(ndisasm, "ndisasm", "nasm");
	const uint8_t pattern[13] = { 0x11, 0x22, 0x33, 0x44, 0x55, 0x06, 0x77, 0x08, 0x99, 0x0a, 0xbb, 0x0c, 0xdd };
	for (int part = 0; part < 2; part++)
	{
		std::vector<std::vector<uint8_t>> cases =
		    part == 0 ? sweep_cases(pattern) : dasmref_random_cases(34000, X86_DASM_MAX_BYTES, uint32_t(mode.mode) + 1);
		const char *what = part == 0 ? "ndisasm, opcodes" : "ndisasm, random bytes";
		const uint32_t origin = mode.mode == 16 ? 0 : 0x10000;
		const size_t slot = 32;
		std::vector<uint8_t> image = dasmref_layout(cases, slot, { 0x90 });
		std::string error;
		std::map<uint32_t, dasmref_line> reference = dasmref_ndisasm(ndisasm, mode.mode, image, origin, error);
		// Here the assertion sits in the test body, so a failure in the first part also skips the
		// random bytes.
		ASSERT_EQ(error, "");
		int m = mode.mode;
		// clang-format off
		dasmref_rules rules = {
			[m](const std::vector<uint8_t> &, const std::string &text) { return ours_for_ndisasm(text, m); },
			[m](const std::vector<uint8_t> &, const std::string &text, uint32_t &) {
				return x86_canonical_ndisasm(text, m);
			},
			nullptr, [&mode](const dasmref_pair &pair) { return ndisasm_allowed(mode, pair); },
			// ndisasm too leaves out the sizes that a register operand gives
			[](const std::string &ours, const std::string &ref) {
				return x86_canonical_matches(ours, ref) || x86_canonical_matches(ref, ours);
			}
		};
		// clang-format on
		expect_same(mode, what, origin, slot, cases, reference, rules);
	}
}

INSTANTIATE_TEST_SUITE_P(Modes, I386DasmNdisasm, testing::ValuesIn(modes),
                         [](const testing::TestParamInfo<x86_mode> &info) {
	                         return "Mode" + std::to_string(info.param.mode);
                         });

}
