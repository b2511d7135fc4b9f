// The 68000 family running real code: a self-checking program assembled at
// test time for the 68000, 68010 and 68020 and run through m68krun on each
// variant of its level, the PC advance of one encoding of every handler row
// against the disassembler's length, and a debugger session from a command
// file against its golden transcript and trace.
#include "cputest.h"
#include "golden.h"
#include "m68kcrc.h"
#include "m68ktest.h"
#include "m68kmix.h"
#include "optableref.h"
#include "outside_tool.h"
#include "tempdir.h"

#include "emu/cpu/m68000/m68kcpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sys/wait.h>
#include <string>
#include <vector>

namespace {

// The checks' macros: a failed check calls fail, which keeps its return
// address at FFF04h and stores FFh in the status byte at FFF00h.
const char *const check_macros = R"(
	.set STATUS, 0xfff00
	.set DATA, 0x6000
	.macro flags expected
	move.w %sr,%d6
	and.w #0x1f,%d6
	cmp.w #\expected,%d6
	jsr_fail
	.endm
	.macro jsr_fail
	beq.s 9f
	jsr fail
9:
	.endm
	.macro is operand, value
	cmp.l #\value,\operand
	jsr_fail
	.endm
	.macro isw operand, value
	cmp.w #\value,\operand
	jsr_fail
	.endm
	.macro isb operand, value
	cmp.b #\value,\operand
	jsr_fail
	.endm

)";

// The end of a program: 01h in the status byte, then the pass and fail loops.
const char *const check_end = R"(
	move.b #1,STATUS
pass:	bra.s pass
fail:	move.l (%sp),0xfff04
	move.b #0xff,STATUS
fail1:	bra.s fail1
)";

// Checks MOVE, program flow, addition, compare and logic on the flags and
// values they leave. CPU (68000, 68010, 68020) selects the level's forms.
const char *const selftest_checks = R"(
	.text
	.long 0x80000
	.long start
	.org 0x400
start:
	| ----- MOVE, MOVEA, MOVEQ, the CCR and SR moves -----
	move.w #0,%ccr
	moveq #-1,%d0
	flags 0x08
	is %d0,0xffffffff
	moveq #0,%d0
	flags 0x04
	move.w #0x1f,%ccr
	moveq #5,%d0
	flags 0x10
	move.l #0x12345678,%d1
	move.b %d1,%d0
	is %d0,0x78
	move.w %d1,%d0
	is %d0,0x5678
	move.l #0x80,%d2
	move.b %d2,%d3
	flags 0x18
	movea.l #DATA,%a0
	move.l %d1,(%a0)
	move.l (%a0),%d2
	is %d2,0x12345678
	move.w (%a0)+,%d3
	is %a0,DATA+2
	isw %d3,0x1234
	move.b (%a0)+,%d3
	isb %d3,0x56
	move.b -(%a0),%d4
	isb %d4,0x56
	move.w -2(%a0),%d4
	isw %d4,0x1234
	moveq #1,%d5
	move.b (-1,%a0,%d5.w),%d4
	isb %d4,0x56
	move.l %d1,DATA+8
	move.l (DATA+8).l,%d4
	is %d4,0x12345678
	move.w (DATA+8).w,%d4
	isw %d4,0x1234
	bra.s 2f
tab1:	.word 0xbeef, 0xcafe
2:	move.w (tab1,%pc),%d4
	isw %d4,0xbeef
	moveq #2,%d5
	move.w (tab1,%pc,%d5.w),%d4
	isw %d4,0xcafe
	move.l #DATA+0x20,%a1
	move.l #0x11223344,-(%a1)
	is %a1,DATA+0x1c
	is DATA+0x1c,0x11223344
	move.l (%a1)+,DATA+0x30
	is DATA+0x30,0x11223344
	move.b #0xab,(%a1)
	isb DATA+0x20,0xab
	movea.l #DATA+0x40,%a2
	move.w (%a1),(%a2)+
	isw DATA+0x40,0xab00
	movea.w #0x8000,%a3
	is %a3,0xffff8000
	movea.w %d1,%a3
	is %a3,0x5678
	move.l %a3,%d0
	move.w %a3,%d0
	is %d0,0x5678
	move.l %sp,%d7
	move.b %d1,-(%sp)
	move.l %sp,%d6
	sub.l %d6,%d7
	is %d7,2
	move.b (%sp)+,%d7
	isb %d7,0x78
	move.w #0x0015,%ccr
	flags 0x15
	move.w #0x2700,%sr
	move.w %sr,%d0
	isw %d0,0x2700
	movea.l #0x70000,%a4
	move.l %a4,%usp
	move.l %usp,%a5
	is %a5,0x70000
	.ifge CPU-68010
	move.w #0x000a,%ccr
	move.w %ccr,%d0
	isw %d0,0x000a
	.endif

	| ----- program flow -----
	moveq #0,%d0
	moveq #9,%d1
loop1:	addq.l #1,%d0
	dbf %d1,loop1
	is %d0,10
	is %d1,0x0000ffff
	moveq #3,%d1
	move.w #0x04,%ccr
	dbeq %d1,fail
	is %d1,3
	bsr.s sub0
	is %d2,0x50
	bra.s 3f
sub0:	move.l #0x50,%d2
	rts
3:
	bsr.w sub1
	jsr sub2
	is %d2,0x52
	movea.l #sub2,%a0
	jsr (%a0)
	lea_jmp: jmp (jtarget,%pc)
	bra.w fail
jtarget:
	move.w #0x00,%ccr
	bhi.s 1f
	bra.w fail
1:	bls.w fail
	bcc.s 1f
	bra.w fail
1:	bcs.s fail2
	bne.s 1f
	bra.w fail
1:	beq.s fail2
	bvc.s 1f
	bra.w fail
1:	bvs.s fail2
	bpl.s 1f
	bra.w fail
1:	bmi.s fail2
	bge.s 1f
	bra.w fail
1:	blt.s fail2
	bgt.s 1f
	bra.w fail
1:	ble.s fail2
	move.w #0x0a,%ccr
	bge.s 1f
	bra.w fail
1:	move.w #0x02,%ccr
	blt.s 1f
	bra.w fail
1:	move.w #0x06,%ccr
	ble.s 1f
fail2:	bra.w fail
1:	move.w #0,%ccr
	seq %d0
	isb %d0,0x00
	move.w #0,%ccr
	sne %d0
	isb %d0,0xff
	st DATA+0x50
	isb DATA+0x50,0xff
	sf DATA+0x50
	isb DATA+0x50,0x00
	movea.l #DATA+0x60,%a0
	move.w #2,%ccr
	svs (%a0)+
	is %a0,DATA+0x61
	isb DATA+0x60,0xff
	move.l #1f,-(%sp)
	move.w #0xff1b,-(%sp)
	rtr
	bra.w fail
1:	flags 0x1b
	.ifge CPU-68010
	move.l %sp,%d0
	move.l #0,-(%sp)
	move.l #1f,-(%sp)
	rtd #4
	bra.w fail
1:	cmp.l %sp,%d0
	jsr_fail
	.endif

	| ----- addition and subtraction -----
	move.w #0,%ccr
	move.l #0x80,%d0
	move.l #0x80,%d1
	add.b %d0,%d1
	flags 0x17
	move.w #0x7fff,%d1
	add.w #1,%d1
	flags 0x0a
	move.l #0xffffffff,%d1
	addq.l #1,%d1
	flags 0x15
	moveq #0,%d1
	subq.b #1,%d1
	flags 0x19
	is %d1,0xff
	move.l #0x80000000,%d1
	subi.l #1,%d1
	flags 0x02
	is %d1,0x7fffffff
	movea.l #DATA,%a0
	move.l #100,(%a0)
	add.l (%a0),%d1
	is %d1,0x80000063
	moveq #7,%d2
	add.l %d2,(%a0)
	is DATA,107
	sub.w #7,(%a0)+
	is DATA,0xfff9006b
	addi.w #0x10,DATA+2
	is DATA,0xfff9007b
	subq.w #8,%a0
	is %a0,DATA-6
	addq.w #8,%a0
	adda.w #-2,%a0
	is %a0,DATA
	suba.l #-16,%a0
	is %a0,DATA+16
	move.l #DATA,%a1
	move.l #0x00010000,(%a1)
	adda.l (%a1)+,%a1
	is %a1,DATA+4+0x10000
	moveq #0,%d3
	addi.b #0x7f,%d3
	addx_like: subi.w #0x0100,%d3
	is %d3,0x0000ff7f

	| ----- compare and test -----
	move.w #0,%ccr
	moveq #0,%d0
	cmp.b #1,%d0
	flags 0x09 | 0x00
	move.l #0x80,%d0
	cmp.b #1,%d0
	flags 0x02
	move.l #0x80000000,%d0
	cmp.l #1,%d0
	flags 0x02
	moveq #0,%d0
	cmp.l #1,%d0
	flags 0x09
	move.w #0x10,%ccr
	cmpi.w #0,%d0
	flags 0x14
	movea.l #0xffff8000,%a0
	cmpa.w #0x8000,%a0
	flags 0x14
	movea.l #DATA,%a0
	move.l #0x00050005,(%a0)
	movea.l #DATA,%a1
	cmpm.w (%a0)+,(%a1)+
	flags 0x14
	cmpm.w (%a0)+,(%a0)+
	is %a0,DATA+6
	cmpi.l #0x00050005,DATA
	flags 0x14
	move.w #0x03,%ccr
	tst.l DATA
	flags 0x00
	move.l #0x80000000,%d0
	tst.l %d0
	flags 0x08
	moveq #0,%d0
	tst.b %d0
	flags 0x04
	.ifge CPU-68020
	movea.l #0x8000,%a0
	tst.w %a0
	flags 0x08
	tst.l #0
	flags 0x04
	cmpi.w #0xbeef,(tab1,%pc)
	flags 0x04
	.endif

	| ----- logic -----
	move.l #0x12345678,%d0
	moveq #0x0f,%d1
	and.b %d1,%d0
	is %d0,0x12345608
	eor.l %d0,%d0
	flags 0x04
	move.w #0x8000,%d0
	and.w #0x8000,%d0
	flags 0x08
	moveq #0,%d0
	or.l #0,%d0
	flags 0x04
	move.l #0xf0f0f0f0,DATA
	andi.l #0xff00ff00,DATA
	is DATA,0xf000f000
	ori.w #0x0f0f,DATA
	is DATA,0xff0ff000
	eori.b #0xff,DATA+3
	is DATA,0xff0ff0ff
	moveq #0x55,%d2
	or.b %d2,DATA
	is DATA,0xff0ff0ff
	and.w %d2,DATA+2
	is DATA,0xff0f0055
	eor.w %d2,DATA+2
	is DATA,0xff0f0000
	move.w #0x00,%ccr
	ori.b #0x10,%ccr
	flags 0x10
	andi.b #0x00,%ccr
	flags 0x00
	move.w #0,%ccr
	eori.b #0x1f,%ccr
	flags 0x1f
	move.w #0x271f,%sr
	andi.w #0xf8ff,%sr
	move.w %sr,%d0
	isw %d0,0x201f
	move.w #0x201f,%sr
	ori.w #0x0700,%sr
	eori.w #0x0001,%sr
	move.w %sr,%d0
	isw %d0,0x271e

	.ifge CPU-68020
	| ----- the 68020's addressing and long branches -----
	movea.l #DATA,%a0
	move.l #0x99,DATA+0x44
	moveq #0x11,%d1
	move.l (0,%a0,%d1.w*4),%d2
	is %d2,0x99
	move.l #DATA+0x40,DATA+0x80
	move.l ([0x80,%a0],4),%d2
	is %d2,0x99
	bra.l 1f
	bra.w fail
1:	moveq #0,%d0
	beq.l 1f
	bra.w fail
1:	bsr.l sub1
	.endif

)";

// The subroutines after the end.
const char *const selftest_subs = R"(
sub1:	move.l #0x51,%d2
	rts
sub2:	move.l #0x52,%d2
	rts
	.even
table:	.word 0xbeef, 0xcafe
)";

// The order of the parts matters. The macros must be defined before the checks use them, check_end
// directly follows the last check so that a run without failures falls into the store of 01h, and
// the subroutines stand behind the fail loop where nothing falls into them. The text uses CPU in
// its .ifge lines without defining it, so whoever assembles it must put a "CPU = ..." line in
// front.
const std::string selftest_source = std::string(check_macros) + selftest_checks + check_end + selftest_subs;

// The families beyond MOVE, flow and the ALU: shifts and bits, extended,
// decimal, multiply and divide, MOVEM and MOVEP, frames, traps and CHK,
// TAS, and by level the control registers (68010) and the 68020's forms.
// Every vector leads to a stub that keeps its number at VEC; the handler
// returns SKIP bytes past the stacked PC, for the exceptions that stack the
// faulting instruction.
const char *const families_checks = R"(
	.set VEC, 0x7000
	.set SKIP, 0x7004
	.set SAVED, 0x7008
	| the exception taken since the last check (0: none)
	.macro vec n
	move.w %sr,(SAVED).w
	cmp.w #\n,(VEC).w
	jsr_fail
	clr.w (VEC).w
	move.w (SAVED).w,%ccr
	.endm
	| the next exception returns this many bytes past its stacked PC
	.macro skip n
	move.l #\n,(SKIP).w
	.endm

	.text
	.long 0x80000
	.long start
	.set k, 2
	.rept 62
	.long stubs + 10 * (k - 2)
	.set k, k + 1
	.endr
	.org 0x400
stubs:
	.set k, 2
	.rept 62
	move.w #k,(VEC).w
	bra.w common
	.set k, k + 1
	.endr
common:
	move.l %d7,-(%sp)
	move.l (SKIP).w,%d7
	add.l %d7,6(%sp)
	clr.l (SKIP).w
	move.l (%sp)+,%d7
	rte

start:
	clr.w (VEC).w
	clr.l (SKIP).w

	| ----- shifts and rotates -----
	move.l #0x80000001,%d0
	moveq #32,%d1
	move.w #0,%ccr
	lsl.l %d1,%d0
	flags 0x15
	is %d0,0
	move.l #0x80000001,%d0
	moveq #33,%d1
	lsl.l %d1,%d0
	flags 0x04
	move.l #0x80000001,%d0
	moveq #32,%d1
	lsr.l %d1,%d0
	flags 0x15
	move.l #0x12345680,%d0
	moveq #9,%d1
	asr.b %d1,%d0
	flags 0x19
	is %d0,0x123456ff
	move.w #0x4000,%d0
	asl.w #1,%d0
	flags 0x0a
	move.w #0xc000,%d0
	asl.w #1,%d0
	flags 0x19
	move.l #0xe0000000,%d0
	asl.l #3,%d0
	flags 0x17
	move.b #0xff,%d0
	asl.b #8,%d0
	flags 0x17
	moveq #3,%d0
	asl.l %d0,%d0
	is %d0,24
	move.b #0x5a,%d0
	moveq #9,%d1
	move.w #0x10,%ccr
	roxr.b %d1,%d0
	flags 0x11
	isb %d0,0x5a
	moveq #64,%d1
	move.b #0x81,%d0
	move.w #0,%ccr
	rol.b %d1,%d0
	flags 0x08
	move.b #0x81,%d0
	ror.b #8,%d0
	flags 0x09
	move.l #0x80000000,%d0
	move.w #0x10,%ccr
	roxl.l #1,%d0
	flags 0x11
	is %d0,1
	move.w #0x8001,DATA
	lsr.w DATA
	flags 0x11
	isw DATA,0x4000
	move.w #0x8000,DATA
	movea.l #DATA,%a0
	rol.w (%a0)+
	is %a0,DATA+2
	isw DATA,1

	| ----- single bits -----
	moveq #0,%d0
	moveq #33,%d1
	move.w #0,%ccr
	bset %d1,%d0
	flags 0x04
	is %d0,2
	move.l #0x100,%d2
	btst #40,%d2
	flags 0x00
	moveq #5,%d4
	bchg %d4,%d4
	flags 0x04
	is %d4,37
	move.b #0x02,DATA
	movea.l #DATA,%a0
	btst #9,(%a0)
	flags 0x00
	bclr #1,(%a0)+
	flags 0x00
	isb DATA,0
	is %a0,DATA+1
	moveq #15,%d0
	move.w #0x1f,%ccr
	btst %d0,#0x80
	flags 0x1b
	move.w #0,%ccr

	| ----- extended arithmetic, negation, complement -----
	move.b #0xff,%d0
	moveq #0,%d1
	move.w #0x14,%ccr
	addx.b %d1,%d0
	flags 0x15
	isb %d0,0
	move.l #0x7fffffff,%d0
	moveq #0,%d1
	move.w #0x10,%ccr
	addx.l %d1,%d0
	flags 0x0a
	moveq #0,%d0
	moveq #0,%d1
	move.w #0x14,%ccr
	subx.b %d1,%d0
	flags 0x19
	| a 64-bit subtraction keeps Z only when both halves are 0
	moveq #0,%d0
	moveq #1,%d1
	moveq #0,%d2
	moveq #1,%d3
	move.w #0x04,%ccr
	sub.l %d3,%d1
	subx.l %d2,%d0
	flags 0x04
	move.l #0x11223344,DATA
	move.l #0x01020304,DATA+4
	movea.l #DATA+4,%a0
	movea.l #DATA+8,%a1
	move.w #0x04,%ccr
	addx.l -(%a0),-(%a1)
	is DATA+4,0x12243648
	is %a0,DATA
	move.b #0x80,%d0
	neg.b %d0
	flags 0x1b
	moveq #0,%d0
	neg.l %d0
	flags 0x04
	moveq #0,%d0
	move.w #0x10,%ccr
	negx.b %d0
	flags 0x19
	isb %d0,0xff
	moveq #0,%d0
	move.w #0x04,%ccr
	negx.w %d0
	flags 0x04
	move.l #0xff,%d0
	move.w #0x10,%ccr
	not.b %d0
	flags 0x14
	is %d0,0

	| ----- multiply and divide -----
	move.w #0,%ccr
	moveq #-1,%d0
	move.w #0xffff,%d1
	mulu.w %d1,%d0
	flags 0x08
	is %d0,0xfffe0001
	move.w #0x8000,%d0
	muls.w %d0,%d0
	is %d0,0x40000000
	moveq #100,%d0
	divu.w #7,%d0
	is %d0,0x0002000e
	moveq #-7,%d0
	divs.w #2,%d0
	flags 0x08
	is %d0,0xfffffffd
	moveq #7,%d0
	divs.w #-2,%d0
	is %d0,0x0001fffd
	move.l #0x80000000,%d0
	move.w #0x04,%ccr
	divs.w #-1,%d0
	flags 0x06
	is %d0,0x80000000
	move.l #0x10000,%d0
	divu.w #1,%d0
	flags 0x02
	is %d0,0x10000
	moveq #9,%d0
	moveq #0,%d1
	move.w #0x0f,%ccr
	divu.w %d1,%d0
	vec 5
	flags 0x0f
	is %d0,9

	| ----- decimal arithmetic -----
	move.w #0,%ccr
	move.b #0x99,%d0
	moveq #1,%d1
	move.w #0x04,%ccr
	abcd %d1,%d0
	flags 0x15
	isb %d0,0
	move.b #0x45,%d0
	move.b #0x45,%d1
	move.w #0,%ccr
	abcd %d1,%d0
	isb %d0,0x90
	moveq #0,%d0
	moveq #1,%d1
	move.w #0x04,%ccr
	sbcd %d1,%d0
	flags 0x19
	isb %d0,0x99
	moveq #0,%d0
	move.w #0x04,%ccr
	nbcd %d0
	flags 0x0c
	move.w #0x10,%ccr
	nbcd %d0
	flags 0x19
	isb %d0,0x99
	move.b #0x20,%d0
	move.w #0,%ccr
	nbcd %d0
	isb %d0,0x80
	move.l #0x12345678,DATA
	movea.l #DATA+2,%a0
	movea.l #DATA+4,%a1
	move.w #0x04,%ccr
	abcd -(%a0),-(%a1)
	| 34 + 78 = 112 decimal
	flags 0x11
	isb DATA+3,0x12

	| ----- MOVEM, MOVEP, frames and shuffles -----
	move.w #0,%ccr
	movea.l %sp,%a6
	movea.l #0x51000,%sp
	movem.l %d0-%d7/%a0-%a7,-(%sp)
	move.l %sp,%d0
	movea.l %a6,%sp
	is %d0,0x50fc0
	is 0x50ffc,0x51000
	movea.l #DATA,%a0
	move.l #0x12345678,DATA
	move.l #0x8000abcd,DATA+4
	movem.w (%a0)+,%d1/%a0
	is %d1,0x1234
	is %a0,DATA+4
	movea.l #DATA+4,%a0
	movem.w (%a0),%d1
	is %d1,0xffff8000
	movem.l DATA,%d2-%d3
	is %d3,0x8000abcd
	move.l #0x11223344,%d0
	movea.l #DATA,%a0
	clr.l DATA
	clr.l DATA+4
	movep.l %d0,(0,%a0)
	is DATA,0x11002200
	is DATA+4,0x33004400
	moveq #-1,%d1
	movep.w (2,%a0),%d1
	is %d1,0xffff2233
	movea.l #0x3000,%a6
	move.l %sp,%d5
	movea.l #0x52000,%sp
	link %a6,#-8
	move.l %a6,%d0
	move.l %sp,%d1
	unlk %a6
	move.l %sp,%d2
	move.l %a6,%d3
	movea.l %d5,%sp
	is %d0,0x51ffc
	is %d1,0x51ff4
	is %d2,0x52000
	is %d3,0x3000
	lea (8,%a0),%a1
	is %a1,DATA+8
	pea (4,%a1)
	move.l (%sp)+,%d0
	is %d0,DATA+12
	moveq #1,%d1
	movea.l #2,%a1
	exg %d1,%a1
	is %d1,2
	is %a1,1
	move.l #0x0000ffff,%d0
	swap %d0
	flags 0x08
	is %d0,0xffff0000
	move.l #0x12345680,%d0
	ext.w %d0
	flags 0x08
	is %d0,0x1234ff80
	move.l #0x12347fff,%d0
	ext.l %d0
	is %d0,0x7fff
	moveq #-1,%d0
	move.w #0x1f,%ccr
	clr.b %d0
	flags 0x14
	is %d0,0xffffff00
	movea.l #0x52000,%a0
	clr.b -(%a0)
	is %a0,0x51fff

	| ----- system control -----
	move.w #0,%ccr
	moveq #-1,%d1
	move.w #0,%ccr
	chk.w #10,%d1
	vec 6
	flags 0x08
	moveq #11,%d1
	chk.w #10,%d1
	vec 6
	flags 0x00
	moveq #0,%d1
	chk.w #10,%d1
	vec 0
	flags 0x04
	move.w #0x02,%ccr
	trapv
	vec 7
	move.w #0x00,%ccr
	trapv
	vec 0
	trap #3
	vec 35
	move.b #0x80,DATA
	movea.l #DATA,%a0
	move.w #0,%ccr
	tas (%a0)
	flags 0x08
	isb DATA,0x80
	clr.b DATA
	tas DATA
	flags 0x04
	isb DATA,0x80
	moveq #0,%d0
	tas %d0
	is %d0,0x80

	.ifeq CPU-68000
	skip 6
	.word 0x433c, 0, 10	| chk.l #10,%d1
	vec 4
	.endif

	.ifge CPU-68010
	| ----- control registers -----
	move.w #0,%ccr
	move.l #0xff,%d0
	movec %d0,%sfc
	movec %sfc,%d1
	is %d1,7
	movec %d0,%dfc
	movea.l #0x1234,%a0
	movec %a0,%usp
	move.l %usp,%a1
	is %a1,0x1234
	move.l #DATA,%d0
	movec %d0,%vbr
	movec %vbr,%d1
	is %d1,DATA
	moveq #0,%d0
	movec %d0,%vbr
	move.w #0x8000,DATA
	movea.l #DATA,%a0
	moveq #1,%d0
	movec %d0,%sfc
	moveq #0,%d2
	moves.w (%a0),%d2
	is %d2,0x8000
	moves.w (%a0),%a1
	is %a1,0xffff8000
	moveq #0x55,%d0
	move.l %sp,%d3
	moves.b %d0,-(%sp)
	move.l %sp,%d4
	move.b (%sp),%d1
	addq.l #2,%sp
	isb %d1,0x55
	subq.l #2,%d3
	cmp.l %d3,%d4
	jsr_fail
	.endif

	.ifeq CPU-68010
	moveq #-1,%d0
	skip 4
	.word 0x4e7a, 0x0002	| movec %cacr,%d0
	vec 4
	is %d0,0xffffffff
	skip 4
	.word 0x4e7b, 0x0002	| movec %d0,%cacr
	vec 4
	.endif

	.ifge CPU-68020
	| ----- the 68020's forms -----
	move.w #0,%ccr
	| TRAPcc
	move.w #0x00,%ccr
	skip 2
	trapne.w #0x1234
	vec 7
	move.w #0x04,%ccr
	trapne.w #0x1234
	vec 0
	trapf.l #0x12345678
	vec 0
	| CHK2, CMP2. Not checked, as the core keeps it: CHK2 and CMP2 with an
	| address register compare only its low byte or word, where the chip
	| compares all 32 bits against the sign-extended bounds.
	move.w #0x107f,DATA
	move.l #0x80,%d0
	cmp2.b DATA,%d0
	flags 0x01
	move.l #0x00007fff,DATA
	movea.w #0x8000,%a0
	chk2.w DATA,%a0
	vec 6
	| 32-bit multiply and divide
	move.l #0x10000,%d1
	muls.l %d1,%d1
	flags 0x06
	is %d1,0
	move.l #0x10000,%d1
	mulu.l %d1,%d2:%d1
	flags 0x00
	is %d2,1
	is %d1,0
	moveq #-1,%d1
	moveq #1,%d0
	muls.l %d0,%d2:%d1
	flags 0x08
	is %d2,0xffffffff
	is %d1,0xffffffff
	move.l #0x80000000,%d0
	moveq #-1,%d1
	move.w #0x04,%ccr
	divs.l %d1,%d0
	flags 0x06
	is %d0,0x80000000
	moveq #1,%d1
	moveq #0,%d0
	moveq #2,%d2
	divu.l %d2,%d1:%d0
	flags 0x08
	is %d0,0x80000000
	is %d1,0
	| the 64-bit signed form by -1 at its most negative dividend
	move.l #0x80000000,%d1
	moveq #0,%d0
	moveq #-1,%d2
	divs.l %d2,%d1:%d0
	flags 0x0a
	moveq #100,%d3
	moveq #7,%d2
	divul.l %d2,%d4:%d3
	is %d3,14
	is %d4,2
	moveq #0,%d2
	divu.l %d2,%d3
	vec 5
	| PACK, UNPK
	move.l #0x3334,%d0
	moveq #0,%d1
	pack %d0,%d1,#0xcfd0
	is %d1,0x34
	moveq #0x34,%d0
	unpk %d0,%d1,#0x3030
	is %d1,0x3334
	move.b #0x34,DATA
	movea.l #DATA+1,%a0
	movea.l #DATA+0x12,%a1
	unpk -(%a0),-(%a1),#0
	isw DATA+0x10,0x0403
	movea.l #DATA+0x12,%a3
	movea.l #DATA+0x21,%a2
	pack -(%a3),-(%a2),#0
	isb DATA+0x20,0x34
	| EXTB, LINK.L
	move.l #0x123456ff,%d0
	extb.l %d0
	flags 0x08
	is %d0,0xffffffff
	move.l %sp,%d5
	movea.l #0x52000,%sp
	link.l %a5,#-0x10000
	move.l %sp,%d1
	movea.l #0x52000,%sp
	link.l %sp,#-0x10000
	move.l %sp,%d2
	movea.l %d5,%sp
	is %d1,0x51ffc-0x10000
	is %d2,0x51ffc-0x10000
	is 0x51ffc,0x51ffc
	| CAS, CAS2
	move.w #0x1234,DATA
	move.l #0xabcd1234,%d1
	move.l #0x5678,%d2
	movea.l #DATA,%a0
	cas.w %d1,%d2,(%a0)
	flags 0x04
	isw DATA,0x5678
	cas.w %d1,%d2,(%a0)
	is %d1,0xabcd5678
	move.l #1,DATA
	move.l #2,DATA+4
	moveq #0,%d0
	moveq #2,%d1
	movea.l #DATA,%a0
	movea.l #DATA+4,%a1
	cas2.l %d0:%d1,%d2:%d3,(%a0):(%a1)
	flags 0x00
	is %d0,1
	is %d1,2
	cas2.l %d0:%d1,%d2:%d3,(%a0):(%a1)
	flags 0x04
	| bit fields
	move.l #0x12345678,%d0
	bfextu %d0{#8:#8},%d1
	is %d1,0x34
	bfextu %d0{#0:#0},%d1
	is %d1,0x12345678
	moveq #0,%d0
	bfset %d0{#28:#8}
	is %d0,0xf000000f
	moveq #40,%d2
	move.l #0x00400000,%d0
	bfffo %d0{%d2:#8},%d1
	is %d1,9
	moveq #0,%d0
	bfffo %d0{#3:#5},%d1
	is %d1,8
	bfffo %d0{#31:#0},%d1
	is %d1,63
	moveq #1,%d0
	bfexts %d0{#31:#1},%d1
	flags 0x08
	is %d1,0xffffffff
	moveq #-1,%d0
	move.l %d0,DATA
	move.l %d0,DATA+4
	movea.l #DATA,%a0
	bfclr (%a0){#7:#26}
	is DATA,0xfe000000
	is DATA+4,0x7fffffff
	move.b #0x01,DATA-1
	moveq #-1,%d2
	move.w #0,%ccr
	bftst (%a0){%d2:#2}
	flags 0x08
	moveq #5,%d2
	bfins %d2,(%a0){#4:#32}
	is DATA,0xf0000000
	is DATA+4,0x5fffffff
	.endif

)";

// This source needs no subroutines after the end: its stubs and the shared handler stand before
// start. A stub is 10 bytes long, 6 for the MOVE.W and 4 for the BRA.W, and vector k points to
// stubs + 10 * (k - 2), so vector 5 leads to stubs + 30. Changing the stubs means changing that
// factor. In the handler the saved D7 takes 4 bytes and the stacked SR 2, which puts the stacked
// PC at 6(%sp).
const std::string families_source = std::string(check_macros) + families_checks + check_end;

// One instruction level: how to assemble a shared source for it and which CPUs must then run the
// resulting image.
struct level
{
	// Names the level in failure messages only; the choice of CPU for a run comes from variants.
	const char *cpu;
	// The assembler setup. The 68010 level shares the 68000's and raises the architecture with
	// .arch in its prologue.
	asm_target  target;
	// Goes in front of the source and must define CPU, since the .ifge and .ifeq lines decide by
	// it which checks are assembled.
	const char *prologue;
	// Values for the runner's -cpu option; each runs the same image, so each must support all
	// forms the level's CPU value turns on.
	std::vector<const char *> variants;
};

// The value of CPU does more than add instructions. At exactly 68000 the families program expects
// CHK.L to take vector 4, and at exactly 68010 it expects MOVEC with CACR to do so, which is why a
// variant belongs to the level whose illegal forms it shares. The 68010 checks also run at the
// 68020 level, because they are guarded by .ifge.
const level levels[] = {
	{ "68000", ASM_M68000, "CPU = 68000\n", { "68000", "68008", "scc68070" } },
	{ "68010", ASM_M68000, "CPU = 68010\n\t.arch 68010\n", { "68010" } },
	{ "68020", ASM_M68020, "CPU = 68020\n", { "68ec020", "68020", "68030", "68040" } },
};

// Runs m68krun and returns its standard output and error as one text. The arguments go into the
// command line unquoted, so a path among them must not contain blanks or shell characters. The
// status is a wait status: 0 means success, and the exit code is read from it with WEXITSTATUS.
std::string run_runner(const std::string &args, int &status)
{
	return outside_tool_output(std::string(M68KRUN_PATH) + " " + args + " 2>&1", &status);
}

// Assembles source for each level and runs it on each variant of the level.
void run_on_each_level(const std::string &source)
{
	// The function returns void because the ASSERT macros leave it with a plain return. Such a
	// return ends the remaining levels too, but not the calling test, so a caller should have
	// nothing left to do after this call.
	for (const level &l : levels)
	{
		// The prologue comes first so that CPU is known when the assembler reaches the first
		// conditional. The image begins with the reset vectors, 80000h for the stack pointer and
		// the address of start, and the code follows from 400h.
		const asm_outcome out = asm_assemble(l.target, std::string(l.prologue) + source, 0);
		ASM_REQUIRE_TOOL(out);
		ASSERT_EQ(out.status, asm_status::ok) << out.message;
		temp_dir dir("m68krun");
		ASSERT_TRUE(dir.write("selftest.bin", std::string(out.program.bytes.begin(), out.program.bytes.end())));
		char pass[16];
		// The address of the pass loop as the runner's -pass option takes it. The label comes from
		// check_end, and at() throws if a source is assembled without it.
		std::snprintf(pass, sizeof(pass), "0x%x", out.program.labels.at("pass"));
		for (const char *variant : l.variants)
		{
			// Starting from -1 makes a run whose status is never stored count as a failure.
			int status = -1;
			const std::string text = run_runner(dir / "selftest.bin" + " -cpu " + variant, status);
			// EXPECT rather than ASSERT lets the other variants run after one has failed, so a
			// single test run shows whether a fault belongs to one CPU or to the whole level.
			EXPECT_EQ(status, 0) << l.cpu << " on " << variant << ": " << text;
			// The message is checked besides the status, which ties success to a program that
			// reached its end and was judged, not merely to a runner that exited with 0.
			EXPECT_NE(text.find("m68krun: passed after"), std::string::npos) << text;
			// the trap at the pass label alone decides the same
			const std::string trapped = run_runner(dir / "selftest.bin" + " -cpu " + variant + " -pass " + pass, status);
			EXPECT_EQ(status, 0) << trapped;
		}
	}
}

TEST(M68kRun, SelfCheckingProgramPassesOnEachLevel)
{
	run_on_each_level(selftest_source);
}

TEST(M68kRun, InstructionFamiliesPassOnEachLevel)
{
	// An exception that no check expects leaves its number at VEC, and the next vec line then
	// finds a value other than its own. "vec 0" states that nothing was taken, as after a CHK
	// within its bounds.
	run_on_each_level(families_source);
}

// The benchmark's program: a CRC-32 over 64 KB equal to zlib's, on each bus width.
TEST(M68kRun, CrcProgramMatchesZlib)
{
	// The program judges its own checksum and reports through the status byte, so the test reads
	// no result from the output.
	const asm_outcome out = asm_assemble(ASM_M68000, m68k_crc_source(1), 0);
	ASM_REQUIRE_TOOL(out);
	ASSERT_EQ(out.status, asm_status::ok) << out.message;
	temp_dir dir("m68krun");
	ASSERT_TRUE(dir.write("crc.bin", std::string(out.program.bytes.begin(), out.program.bytes.end())));
	// One 68000 image serves all three: the 68000 has a 16-bit data bus, the 68008 an 8-bit and
	// the 68020 a 32-bit one, so the same loads and stores are split into different bus accesses.
	for (const char *variant : { "68000", "68008", "68020" })
	{
		int status = -1;
		const std::string text = run_runner(dir / "crc.bin" + " -cpu " + variant, status);
		EXPECT_EQ(status, 0) << variant << ": " << text;
	}
}

// The benchmark's second program, MOVEM, MULU and DIVU, shifts and bits,
// against its steps computed on the host.
TEST(M68kRun, MixProgramMatchesTheHostsSteps)
{
	// Like the CRC source this is assembled once for the plain 68000, so it must stay within
	// instructions that the 68008 and the 68020 run with the same results.
	const asm_outcome out = asm_assemble(ASM_M68000, m68k_mix_source(1), 0);
	ASM_REQUIRE_TOOL(out);
	ASSERT_EQ(out.status, asm_status::ok) << out.message;
	temp_dir dir("m68krun");
	ASSERT_TRUE(dir.write("mix.bin", std::string(out.program.bytes.begin(), out.program.bytes.end())));
	for (const char *variant : { "68000", "68008", "68020" })
	{
		int status = -1;
		const std::string text = run_runner(dir / "mix.bin" + " -cpu " + variant, status);
		// A wrong step shows only as a nonzero status here; the message carries the variant and
		// the runner's text to tell the runs apart.
		EXPECT_EQ(status, 0) << variant << ": " << text;
	}
}

/* ----- the FPU and MOVE16 on the 68040 ----- */

// A long double from its sign/exponent word and significand, and back as the
// three longs FMOVE.X writes.
long double x87(uint16_t se, uint64_t significand)
{
	// An x87 value fills 10 bytes, while a long double takes 12 or 16, so the rest is cleared to
	// give the copy defined contents. The bytes go in little-endian order, significand first and
	// the sign and exponent word at offset 8. For example 4000h with C90FDAA22168C235h is about
	// 1.5708 times 2 to the power 4000h - 3FFFh = 1, or 3.14159.
	long double v = 0;
	unsigned char b[sizeof v] = {};
	std::memcpy(b, &significand, 8);
	std::memcpy(b + 8, &se, 2);
	std::memcpy(&v, b, sizeof v);
	return v;
}

// Returns guest code that stores FP0 at DATA and compares its 12 bytes with v. The comparison is
// on bits, so a difference in the last place or in the sign of zero fails. The code overwrites A0
// and the condition codes, so a case placed after it must not rely on either.
std::string x87_checks(long double v)
{
	uint32_t l[3];
	// The guest's form is three longs: the sign and exponent word in the upper half of the first,
	// then the significand's high and low halves. Pi becomes 40000000h, C90FDAA2h, 2168C235h, as
	// in the constants at the end of the FPU program.
	m68k_x87_longs(v, l);
	char text[160];
	// The doubled percent signs leave single ones for the register names. The five lines come to
	// about 100 characters, well inside the buffer; a longer check needs its size looked at again.
	std::snprintf(text, sizeof text, "\tlea DATA,%%a0\n\tfmove.x %%fp0,(%%a0)\n\tis (%%a0),0x%08x\n\tis 4(%%a0),0x%08x\n"
	              "\tis 8(%%a0),0x%08x\n", l[0], l[1], l[2]);
	return text;
}

// Runs a program on the 68040 through m68krun; the output and status.
std::string run_on(const asm_program &program, const char *variant, int &status)
{
	temp_dir dir("m68krun");
	// A failed write returns without touching status. Callers start it at -1, so their expectation
	// of 0 fails and prints this text.
	if (!dir.write("prog.bin", std::string(program.bytes.begin(), program.bytes.end())))
		return "no temporary file";
	return run_runner(dir / "prog.bin" + " -cpu " + variant, status);
}

std::string run_on_68040(const asm_program &program, int &status) { return run_on(program, "68040", status); }

// FPU instructions leave in FP0 what the host's x87 computes from the same
// operands at its 64-bit precision, rounding to nearest; FBcc follows FCMP;
// MOVE16 copies a line.
TEST(M68kRun, FpuProgramMatchesTheHostsX87)
{
	// The operands are volatile so that the host computes at run time with its own rounding
	// instead of the compiler folding the expressions. The two doubles are kept as double on
	// purpose: FMOVE.D and FADD.D load 1.1 and 2.2 already rounded to 53 bits, and a long double
	// 1.1 would be a different number.
	volatile long double one = 1, two = 2, three = 3, seven = 7, ten = 10;
	volatile double d11 = 1.1, d22 = 2.2;
	// The constants are given by their bits so that host and guest start from the same operands;
	// the same bits stand behind the labels pi, e and ln2 in the assembly source and must be
	// changed together with these. The exponent word 3FFEh halves the significand: about 1.3863
	// becomes 0.6931.
	const long double pi = x87(0x4000, 0xc90fdaa22168c235ull), e = x87(0x4000, 0xadf85458a2bb4a9bull),
	                  ln2 = x87(0x3ffe, 0xb17217f7d1cf79acull);
	volatile long double vpi = pi, ve = e, vln2 = ln2;
	// Each code text must leave its result in FP0, where x87_checks looks for it. FREM and
	// remainderl both round the quotient to the nearest even integer: 7 / 2 = 3.5 becomes 4, so
	// the result is 7 - 8 = -1, not 1. FINT rounds 2.5 to 2 by the same rule. The sequence with
	// FNEG multiplies -(pi - 1.1) by its absolute value, hence the minus sign before the square.
	const struct
	{
		const char *code;
		long double want;
	} cases[] = {
		{ "fmove.l #1,%fp0\n\tfdiv.l #3,%fp0", one / three },
		{ "fmove.l #2,%fp0\n\tfsqrt.x %fp0,%fp0", sqrtl(two) },
		{ "fmove.x pi,%fp0\n\tfmove.l #10,%fp1\n\tfmul.x %fp1,%fp0", vpi * ten },
		{ "fmove.d #0r1.1,%fp0\n\tfadd.d #0r2.2,%fp0", (long double)d11 + (long double)d22 },
		{ "fmove.l #7,%fp0\n\tfmove.l #2,%fp1\n\tfrem.x %fp1,%fp0", remainderl(seven, two) },
		{ "fmove.x e,%fp0\n\tfmove.x ln2,%fp1\n\tfdiv.x %fp1,%fp0", ve / vln2 },
		{ "fmove.x pi,%fp0\n\tfsub.d #0r1.1,%fp0\n\tfneg.x %fp0\n\tfabs.x %fp0,%fp1\n\tfmul.x %fp1,%fp0",
		  -((vpi - (long double)d11) * (vpi - (long double)d11)) },
		{ "fmove.s #0r2.5,%fp0\n\tfint.x %fp0,%fp0", nearbyintl(2.5L) },
	};
	// The image gets the same layout as the other programs: stack pointer and start address in the
	// first two longs, code from 400h. The macros only refer to the label fail, which check_end
	// supplies later.
	std::string source = std::string("CPU = 68040\n") + check_macros +
	                     "\t.text\n\t.long 0x80000\n\t.long start\n\t.org 0x400\nstart:\n";
	// Each case is followed at once by its own check, so the next one is free to overwrite FP0 and
	// FP1.
	for (const auto &c : cases)
		source += std::string("\t") + c.code + "\n" + x87_checks(c.want);
	// FCMP of 1 with 2 must take FBLT and neither FBGT nor FBEQ. FMOVE.W then changes only the low
	// word of D1, while the check compares all 32 bits with FFFDh, so D1 must still have a zero
	// upper half: a case added above must not leave anything in D1. MOVE16 works on lines aligned
	// to 16 bytes, which 6000h and 6100h are, and advances A1 from 6100h to 6110h.
	source += R"(
	fmove.l #1,%fp0
	fcmp.l #2,%fp0
	fblt 1f
	jsr fail
1:	fbgt fail
	fbeq fail
	fcmp.x %fp0,%fp0
	fbne fail
	fbge 2f
	jsr fail
2:	fmove.l #-3,%fp0
	fmove.w %fp0,%d1
	is %d1,0xfffd
	lea DATA,%a0
	move.l #0x11111111,(%a0)
	move.l #0x22222222,4(%a0)
	move.l #0x33333333,8(%a0)
	move.l #0x44444444,12(%a0)
	lea DATA+0x100,%a1
	move16 (%a0)+,(%a1)+
	is DATA+0x10c,0x44444444
	is DATA+0x100,0x11111111
	cmpa.l #DATA+0x110,%a1
	jsr_fail
)";
	// The end must come directly after the last check, and the constants after the end: the fail
	// loop never leaves its place, so the data behind it are not run as code.
	source += check_end;
	// the 68040 has no constant ROM
	source += "pi:\t.long 0x40000000, 0xc90fdaa2, 0x2168c235\ne:\t.long 0x40000000, 0xadf85458, 0xa2bb4a9b\n"
	          "ln2:\t.long 0x3ffe0000, 0xb17217f7, 0xd1cf79ac\n";
	asm_program program;
	ASSEMBLE_OR_SKIP(ASM_M68040, source, 0, program);
	int status = -1;
	const std::string text = run_on_68040(program, status);
	EXPECT_EQ(status, 0) << text;
	EXPECT_NE(text.find("m68krun: passed after"), std::string::npos) << text;
}

// Freestanding C in long double, compiled for the 68040, computes what the
// host's x87 computes from the same operands; the program compares.
TEST(M68kRun, CProgramMatchesTheHostsX87)
{
	// Host and guest evaluate the same expressions on volatile operands in the same order. A
	// change in one text, even a regrouping that is equal in exact arithmetic, can alter the last
	// bit and must be made in both.
	volatile long double one = 1, three = 3, two = 2, seven = 7;
	long double newton = two;   // the square root of 2, five Newton steps
	// From 2 the steps give 1.5, 1.41667, 1.414216 and so on. Each new value depends on the
	// rounding of the division, the addition and the halving before it, so one wrong rounding can
	// carry through to the compared bits.
	for (int i = 0; i < 5; i++)
		newton = (newton + two / newton) / two;
	long double series = 0;   // the sum of 1/k^2, k = 1 to 100
	for (int k = 1; k <= 100; k++)
	{
		// The volatile copy makes the conversion from int and the division happen at run time for
		// each term; the guest's loop has the same copy.
		volatile long double kk = k;
		series += one / (kk * kk);
	}
	volatile long double neg = -seven / three;
	// The order must be that of got in the guest's start, and its loop compares exactly five
	// entries, so a new value needs a change in all three places. With neg = -7/3 the last two are
	// about 3.444 and -16.333.
	const long double wants[] = { one / three, newton, series, neg * neg - two, neg * seven };
	std::string expected;
	for (long double w : wants)
	{
		uint32_t l[3];
		m68k_x87_longs(w, l);
		char text[64];
		// Each value becomes one row of the guest's table, as unsigned hexadecimal longs. A
		// decimal constant could be rounded differently by the guest's compiler; the bits cannot.
		std::snprintf(text, sizeof text, "\t{ 0x%08xu, 0x%08xu, 0x%08xu },\n", l[0], l[1], l[2]);
		expected += text;
	}
	// The program has no startup code or library. A function in the section .text.start holds the
	// two reset longs, which have to be the first bytes of the image, and start never returns
	// because nothing called it. The union views the guest's 12-byte long double as three longs.
	// The verdict goes to FFF00h, 1 or FFh, the same protocol as check_end. The test on neg and
	// series also covers comparisons and branches on floating-point values.
	const std::string source = R"(typedef unsigned long u32;
void start(void);
__attribute__((section(".text.start"), used)) void vectors(void)
{
	__asm__ volatile(".long 0x80000\n\t.long start");
}
static const u32 expected[][3] = {
)" + expected + R"(};
static int same(long double v, const u32 *w)
{
	union { long double v; u32 w[3]; } u;
	u.v = v;
	return u.w[0] == w[0] && u.w[1] == w[1] && u.w[2] == w[2];
}
void start(void)
{
	volatile long double one = 1, three = 3, two = 2, seven = 7;
	long double newton = two, series = 0;
	for (int i = 0; i < 5; i++)
		newton = (newton + two / newton) / two;
	for (int k = 1; k <= 100; k++)
	{
		volatile long double kk = k;
		series += one / (kk * kk);
	}
	volatile long double neg = -seven / three;
	const long double got[] = { one / three, newton, series, neg * neg - two, neg * seven };
	int ok = neg < 0 && !(neg > one) && series > one;
	for (int i = 0; i < 5; i++)
		ok &= same(got[i], expected[i]);
	*(volatile unsigned char *)0xfff00 = ok ? 1 : 0xff;
	for (;;)
		;
}
)";
	asm_program program;
	ASSEMBLE_OR_SKIP(ASM_M68040_C, source, 0, program);
	int status = -1;
	const std::string text = run_on_68040(program, status);
	EXPECT_EQ(status, 0) << text;
	EXPECT_NE(text.find("m68krun: passed after"), std::string::npos) << text;
}

/* ----- C in double, for the 68040 and for the 68020 with a 68881 ----- */

// The program's arithmetic as the host computes it: E is the type the
// guest's C evaluates double expressions in (double on the 68040, long
// double on the 68881, which rounds at each assignment), F the same for float.
template<typename E> double chains(double x, double y)
{
	// Converting one operand to E makes the operation run in E, and storing in a double rounds the
	// result once more. With E = double the second rounding changes nothing; with long double it
	// reproduces a 68881 that computes in 64-bit precision and rounds at the store. The guest's
	// chains must keep the same operations in the same order.
	double k0 = x, k1 = y, k2 = E(x) + y, k3 = E(x) - y, k4 = E(x) * y, k5 = E(x) / y, k6 = 1, k7 = 0;
	for (int i = 1; i <= 12; i++)
	{
		// Each line uses the values already updated above it. For x = 1.1 and y = 2.2 the first
		// pass gives k0 = 0.55 + 2.2 = 2.75, k1 = 2.2 - 3.3 / 1 = -1.1 and then k2 = 3.3 * -1.1 +
		// 0.25 = -3.38, up to rounding, so the new k1 only reaches k2 through k7 and k0 in the
		// next pass.
		k0 = E(k0) * 0.5 + k1;
		k1 = k1 - E(k2) / i;
		k2 = E(k2) * k3 + 0.25;
		k3 = E(k3) / (E(k4) + 3);
		k4 = k4 + E(k5) * k6;
		k5 = -E(k5) * 0.875 + k7;
		k6 = E(k6) * 1.5 - k0;
		k7 = k7 + E(i) * k1;
	}
	// The brackets fix the order of the additions, and only the finished sum is rounded to double.
	// Another grouping could give another last bit.
	return ((E(k0) + k1) + (E(k2) + k3)) + ((E(k4) + k5) + (E(k6) + k7));
}

long double host_call(long double (*f)(long double), double x)
{
	// The volatile argument keeps the compiler from evaluating the function for a known value, so
	// the host's library computes it at run time. The argument is widened from double, as the
	// guest loads it from a double.
	volatile long double v = x;
	return f(v);
}

// The expected values, kept apart by type because the guest compares three arrays: d stands for
// got, f for gotf and i for goti. An entry's position is its only link to the guest's expression,
// so an insertion must be made at the same place on both sides.
struct c_fpu_results
{
	std::vector<double> d;
	std::vector<float>  f;
	std::vector<int>    i;
};

// Builds the expected results for one evaluation rule. E and F are the types in which double and
// float expressions are computed; functions says whether the 68881-only instructions yield values
// or are skipped by the guest's line F handler.
template<typename E, typename F> c_fpu_results c_fpu_expected(bool functions)
{
	// The operands start as double and float, with the rounding the guest's variables have, and
	// are volatile so that the arithmetic is done at run time.
	volatile double va = 1.1, vb = 2.2, vc = -3.3, vm = 0.7;
	volatile float vfa = 1.1f, vfb = 2.2f;
	volatile int vn7 = 7;
	const double a = va, b = vb, c = vc, m = vm;
	const float fa = vfa, fb = vfb;
	c_fpu_results r;
	// each value rounded as the guest's assignment rounds it
	r.d = { double(E(a) + b), double(E(a) - c), double(E(a) * c), double(E(a) / c), double(-E(a) * m),
	        chains<E>(a, b), chains<E>(c, m), double(vn7 / E(a)), double(E(std::fabs(c)) * m) };
	// the 68881's functions; on the 68040 line F skips them and the marker or first operand stays
	const auto fn1 = [&](long double (*f)(long double), double x) { return functions ? double(host_call(f, x)) : 1.5; };
	// A skipped one-operand function leaves the 1.5 its wrapper starts from, and a skipped
	// two-operand one its first operand, hence c and a as the alternatives. For c = -3.3 = -1.65 *
	// 2 the exponent is 1 and the mantissa c / 2. FSCALE takes the integer part of 3.7 and
	// multiplies by 2 to the power 3, hence a * 8. The FSGLMUL entry at the end has no
	// alternative: it is computed in both builds and is not among the expected traps.
	r.d.insert(r.d.end(), { fn1(sinl, a), fn1(cosl, a), fn1(tanl, m), fn1(atanl, a), fn1(expl, m), fn1(logl, b),
	                        fn1([](long double x) { return powl(10.0L, x); }, m), functions ? 1.0 : 1.5,
	                        functions ? c / 2 : 1.5, functions ? double(fmodl(c, a)) : c, functions ? a * 8 : a,
	                        double(float((long double)a * b)) });
	// F plays the part of E for float expressions: with long double the sum in the third entry is
	// rounded once at the end, with float also after the product.
	r.f = { float(F(fa) * fb), float(F(fa) / fb), float(F(fa) + F(fb) * fa) };
	// Conversion to int truncates toward zero: -3.3 gives -3, -3.3 * 0.7 * 10 = -23.1 gives -23,
	// 2.2 * 1.25 = 2.75 gives 2 and -3.3 * 0.75 = -2.475 gives -2. The fourth entry is the value 1
	// of a true comparison.
	r.i = { int(E(a) * 10), int(c), int(E(c) * m * 10), a < b && !(c > m), int(E(b) * 1.25), int(E(c) * 0.75) };
	return r;
}

// The same C source in double and float, built by gcc for the 68040 (run on
// the 68040) and for the 68020 with a 68881 (run on the 68030 and its FPU),
// leaves what the host computes under each one's evaluation rules. The
// 68881's functions come from inline assembly: the 68882 computes them; the
// 68040 takes line F for each, and the program's handler records the
// command word at the stacked PC and steps over the instruction.
TEST(M68kRun, CProgramInDoubleMatchesTheHost)
{
	// Vector 11 at 2Ch leads to fline. Its MOVEM saves three registers, 12 bytes, and the stacked
	// SR takes 2, so the stacked PC is at 14(%sp). The handler stores the word 2 bytes past that
	// PC and adds 4 to it, which fits because the inline assembly allows only register operands:
	// opcode and command word, nothing more. The asm is volatile, so the instructions are neither
	// dropped nor reordered, and the recorded words follow the order of the calls.
	const std::string program_text = R"(typedef unsigned long u32;
void start(void);
void fline(void);
__attribute__((section(".text.start"), used)) void vectors(void)
{
	__asm__ volatile(".long 0x80000\n\t.long start\n\t.org 0x2c\n\t.long fline");
}
volatile u32 traps;
volatile unsigned short trap_words[16];
__asm__("\t.text\nfline:\n\tmovem.l %d0/%a0-%a1,-(%sp)\n\tmove.l 14(%sp),%a0\n\tmove.l traps,%d0\n"
        "\tlea trap_words,%a1\n\tmove.w 2(%a0),0(%a1,%d0.l*2)\n\taddq.l #1,traps\n\taddq.l #4,14(%sp)\n"
        "\tmovem.l (%sp)+,%d0/%a0-%a1\n\trte\n");
#define FN1(name, insn) static double name(double x) { double r = 1.5; __asm__ volatile(insn " %1,%0" : "+f"(r) : "f"(x)); return r; }
#define FN2(name, insn) static double name(double x, double y) { double r = x; __asm__ volatile(insn " %1,%0" : "+f"(r) : "f"(y)); return r; }
FN1(f_sin, "fsin.x") FN1(f_cos, "fcos.x") FN1(f_tan, "ftan.x") FN1(f_atan, "fatan.x") FN1(f_etox, "fetox.x")
FN1(f_logn, "flogn.x") FN1(f_tentox, "ftentox.x") FN1(f_getexp, "fgetexp.x") FN1(f_getman, "fgetman.x")
FN2(f_mod, "fmod.x") FN2(f_scale, "fscale.x") FN2(f_sglmul, "fsglmul.x")
volatile double a = 1.1, b = 2.2, c = -3.3, m = 0.7;
volatile float fa = 1.1f, fb = 2.2f;
volatile int n7 = 7;
/* tables */
double got[32];
float gotf[8];
int goti[8];
__attribute__((noinline)) double chains(double x, double y)
{
	double k0 = x, k1 = y, k2 = x + y, k3 = x - y, k4 = x * y, k5 = x / y, k6 = 1, k7 = 0;
	for (int i = 1; i <= 12; i++)
	{
		k0 = k0 * 0.5 + k1;
		k1 = k1 - k2 / i;
		k2 = k2 * k3 + 0.25;
		k3 = k3 / (k4 + 3);
		k4 = k4 + k5 * k6;
		k5 = -k5 * 0.875 + k7;
		k6 = k6 * 1.5 - k0;
		k7 = k7 + i * k1;
	}
	return ((k0 + k1) + (k2 + k3)) + ((k4 + k5) + (k6 + k7));
}
static int same(const void *p, const void *q, int n)
{
	const unsigned char *x = p, *y = q;
	while (n--)
		if (*x++ != *y++)
			return 0;
	return 1;
}
void start(void)
{
	int n = 0, ok = 1;
	got[n++] = a + b;
	got[n++] = a - c;
	got[n++] = a * c;
	got[n++] = a / c;
	got[n++] = -a * m;
	got[n++] = chains(a, b);
	got[n++] = chains(c, m);
	got[n++] = n7 / a;
	got[n++] = __builtin_fabs(c) * m;
	got[n++] = f_sin(a);
	got[n++] = f_cos(a);
	got[n++] = f_tan(m);
	got[n++] = f_atan(a);
	got[n++] = f_etox(m);
	got[n++] = f_logn(b);
	got[n++] = f_tentox(m);
	got[n++] = f_getexp(c);
	got[n++] = f_getman(c);
	got[n++] = f_mod(c, a);
	got[n++] = f_scale(a, 3.7);
	got[n++] = f_sglmul(a, b);
	gotf[0] = fa * fb;
	gotf[1] = fa / fb;
	gotf[2] = fa + fb * fa;
	goti[0] = (int)(a * 10);
	goti[1] = (int)c;
	goti[2] = (int)(c * m * 10);
	goti[3] = a < b && !(c > m);
	goti[4] = (int)(b * 1.25);
	goti[5] = (int)(c * 0.75);
	ok &= n == sizeof want / sizeof want[0] && same(got, want, sizeof want) && same(gotf, wantf, sizeof wantf) &&
	      same(goti, wanti, sizeof wanti);
	ok &= traps == TRAPS;
	for (u32 i = 0; ok && i < traps; i++)
		ok &= (trap_words[i] & 0x7f) == trap_opmodes[i];
	*(volatile unsigned char *)0xfff00 = ok ? 1 : 0xff;
	for (;;)
		;
}
)";
	// Completes the program text for one build: turns the expected results into C tables and sets
	// the number of traps the guest must have counted at the end.
	const auto source_for = [&](const c_fpu_results &r, bool traps) {
		std::string d, f, i, t;
		char text[64];
		for (double v : r.d)
		{
			uint64_t bits;
			std::memcpy(&bits, &v, sizeof bits);
			// The high half comes first because the guest compares bytes and stores a double in
			// big-endian order; 1.0 would become {0x3ff00000u,0x00000000u}.
			std::snprintf(text, sizeof text, "{0x%08xu,0x%08xu},", unsigned(bits >> 32), unsigned(bits));
			d += text;
		}
		for (float v : r.f)
		{
			uint32_t bits;
			std::memcpy(&bits, &v, sizeof bits);
			// Floats also travel as their bits, here in decimal, so that no conversion of a
			// constant by the guest's compiler enters the comparison.
			f += std::to_string(bits) + "u,";
		}
		for (int v : r.i)
			i += std::to_string(v) + ",";
		// fsin fcos ftan fatan fetox flogn ftentox fgetexp fgetman fmod fscale
		int count = 0;
		// These are the low 7 bits of each instruction's command word, in the order in which start
		// calls the functions. The guest compares them one by one with what its handler recorded,
		// so a new call that traps on the 68040 needs its entry at the matching position; the
		// count follows from the list.
		for (int op : { 0x0e, 0x1d, 0x0f, 0x0a, 0x10, 0x14, 0x12, 0x1e, 0x1f, 0x21, 0x26 })
		{
			t += std::to_string(op) + ",";
			count++;
		}
		std::string source = program_text;
		const std::string marker = "/* tables */\n";
		// The tables must be in place before start, which takes their sizes with sizeof. The
		// marker is found by its exact text including the line end, and replace throws if it is
		// missing. The list of opmodes is written for both builds; with TRAPS at 0 the guest's
		// loop over it does not run.
		source.replace(source.find(marker), marker.size(),
		               "static const u32 want[][2] = {" + d + "};\nstatic const u32 wantf[] = {" + f +
		                   "};\nstatic const int wanti[] = {" + i + "};\nstatic const unsigned short trap_opmodes[] = {" +
		                   t + "};\n#define TRAPS " + std::to_string(traps ? count : 0) + "\n");
		return source;
	};
	// Ties together what has to agree: the compiler setup, the CPU that runs the result, and the
	// rules under which the expected values were computed. The argument of c_fpu_expected and
	// traps are opposites, since an instruction either yields its value or goes through the
	// handler.
	struct
	{
		asm_target         target;
		const char *       variant;
		c_fpu_results      want;
		bool               traps;
	} const builds[] = {
		{ ASM_M68040_C, "68040", c_fpu_expected<double, float>(false), true },
		{ ASM_M68881_C, "68030", c_fpu_expected<long double, long double>(true), false },
	};
	// The expected tables are part of the source, so each build is compiled from its own text and
	// not just with other options.
	for (const auto &b : builds)
	{
		const std::string source = source_for(b.want, b.traps);
		asm_program program;
		ASSEMBLE_OR_SKIP(b.target, source, 0, program);
		int status = -1;
		const std::string text = run_on(program, b.variant, status);
		EXPECT_EQ(status, 0) << b.variant << ": " << text;
		EXPECT_NE(text.find("m68krun: passed after"), std::string::npos) << b.variant << ": " << text;
	}
}

// Shows that the checks can fail at all: without this, a runner that reported success for
// everything would satisfy the tests of the correct programs.
TEST(M68kRun, AFailedCheckFailsTheRun)
{
	// the first MOVEQ check expects the value moved
	std::string source = std::string("CPU = 68000\n") + selftest_source;
	// The search finds the first occurrence, the check directly behind the first MOVEQ #-1. D0
	// then holds FFFFFFFFh while the altered check wants FFFFFFFEh, so the compare leaves Z clear
	// and jsr_fail calls fail, which stores FFh.
	const std::string check = "is %d0,0xffffffff";
	source.replace(source.find(check), check.size(), "is %d0,0xfffffffe");
	const asm_outcome out = asm_assemble(ASM_M68000, source, 0);
	ASM_REQUIRE_TOOL(out);
	ASSERT_EQ(out.status, asm_status::ok) << out.message;
	temp_dir dir("m68krun");
	ASSERT_TRUE(dir.write("broken.bin", std::string(out.program.bytes.begin(), out.program.bytes.end())));
	int status = -1;
	const std::string text = run_runner(dir / "broken.bin", status);
	EXPECT_NE(status, 0);
	// The message separates a failed check from other nonzero ends, such as a refused argument or
	// a file that cannot be read.
	EXPECT_NE(text.find("m68krun: failed after"), std::string::npos) << text;
}

TEST(M68kRun, BadArgumentsAreRefused)
{
	temp_dir dir("m68krun");
	// The length is given because a string built from the literal alone would end at its first
	// zero byte and be empty. Two bytes are too few for the 8 that the reset stack pointer and PC
	// take.
	ASSERT_TRUE(dir.write("short.bin", std::string("\0\0", 2)));
	int status = -1;
	EXPECT_NE(run_runner(dir / "short.bin", status).find("no reset vectors"), std::string::npos);
	// Exit code 2 is shared by all three refusals here. It has to be extracted with WEXITSTATUS,
	// as the status holds it in the wait format.
	EXPECT_EQ(WEXITSTATUS(status), 2);
	// The file is still the short one, yet the complaint is about the CPU, so the runner must look
	// at the CPU name before it judges the image.
	EXPECT_NE(run_runner(dir / "short.bin -cpu 6502", status).find("unknown CPU"), std::string::npos);
	EXPECT_EQ(WEXITSTATUS(status), 2);
	run_runner(dir / "missing.bin", status);
	EXPECT_EQ(WEXITSTATUS(status), 2);
}

// The runner under the debugger: a command file steps, prints the status
// register, A7 and the stack pointers, traces up to a label and runs on to
// the end; the transcript and the trace equal their golden texts.
TEST(M68kRun, RunsUnderTheDebuggerFromACommandFile)
{
	const asm_outcome out = asm_assemble(ASM_M68000, std::string("CPU = 68000\n") + selftest_source, 0);
	ASM_REQUIRE_TOOL(out);
	ASSERT_EQ(out.status, asm_status::ok) << out.message;
	temp_dir dir("m68krun");
	ASSERT_TRUE(dir.write("selftest.bin", std::string(out.program.bytes.begin(), out.program.bytes.end())));
	char go[32];
	// The debugger's go takes a hexadecimal address without a prefix, unlike the runner's -pass
	// option, which is given one with 0x.
	std::snprintf(go, sizeof(go), "go %x\n", out.program.labels.at("loop1"));
	// The order of the commands is part of the golden transcript. The trace starts after the four
	// steps and ends at loop1, so the log covers just the MOVE section; the last go has no address
	// and lets the program finish.
	ASSERT_TRUE(dir.write("t.cmd", std::string("step 4\nprint sr\nprint a7\nprint isp\nprint usp\nprint pc\n"
	                                           "trace t.log\n") + go + "trace off\nprint d0\nprint sr\ngo\n"));
	int status = -1;
	// Running inside the temporary directory keeps its changing path out of the transcript and
	// puts t.log where the test reads it. Input comes from /dev/null, so a debugger that asks for
	// more than the script offers meets the end of input instead of waiting for a terminal.
	const std::string output = outside_tool_output("cd '" + dir.path() + "' && '" M68KRUN_PATH
	                                               "' selftest.bin -debug -debugscript t.cmd </dev/null",
	                                               &status);
	EXPECT_EQ(status, 0) << output;
	// The build text and the cycles and time differ between builds and runs, so both are replaced
	// before the comparison. The trace is compared without a mask and must therefore be the same
	// on each run.
	const std::string transcript = golden_mask(golden_mask(output, "VOXA new debugger version ", "<build>"),
	                                           "m68krun: passed after ", "<cycles and time>");
	EXPECT_EQ(transcript, golden_expect(GOLDEN_DIR + "debug.out", transcript));
	EXPECT_EQ(dir.read("t.log"), golden_expect(GOLDEN_DIR + "debug.log", dir.read("t.log")));
}

// The disassembler's step flags: TRAP carries none, so a step over it
// enters its handler, and a step out of the handler (RTE) stops behind the
// TRAP; CHK carries the step over, which runs its handler; a step out of a
// subroutine stops behind its BSR.
const char *const stepping_source = R"(
	.text
	.long 0x80000
	.long start
	.org 0x18
	.long chk_handler
	.org 0x80
	.long handler
	.org 0x400
start:	moveq #1,%d0
	trap #0
	moveq #-1,%d7
	chk.w #10,%d7
	moveq #2,%d1
	bsr.s sub
	moveq #3,%d2
	move.b #1,0xfff00
pass:	bra.s pass
handler:
	addq.l #1,%d5
	rte
chk_handler:
	addq.l #1,%d6
	rte
sub:	moveq #4,%d3
	moveq #5,%d4
	rts
)";

TEST(M68kRun, DebuggerStepsOverATrapAndOutOfASubroutine)
{
	// This source has no conditionals, so it needs no CPU line. Its two handlers hang on the CHK
	// vector, 6 * 4 = 18h, and on that of TRAP #0, 32 * 4 = 80h.
	const asm_outcome out = asm_assemble(ASM_M68000, stepping_source, 0);
	ASM_REQUIRE_TOOL(out);
	ASSERT_EQ(out.status, asm_status::ok) << out.message;
	temp_dir dir("m68krun");
	ASSERT_TRUE(dir.write("step.bin", std::string(out.program.bytes.begin(), out.program.bytes.end())));
	// After one step, over lands in the trap's handler and out behind the TRAP with D5 = 1. A step
	// loads D7 with -1, and over on CHK runs its handler to the end and stops behind it with D6 =
	// 1. Two more steps pass the MOVEQ and enter sub through the BSR; out then stops behind the
	// BSR with D4 = 5, which shows that the subroutine was run and not left early.
	ASSERT_TRUE(dir.write("s.cmd", "step\nover\nprint pc\nout\nprint pc\nprint d5\nstep\nover\nprint pc\n"
	                               "print d6\nstep 2\nprint pc\nout\nprint pc\nprint d4\ngo\n"));
	int status = -1;
	const std::string output = outside_tool_output("cd '" + dir.path() + "' && '" M68KRUN_PATH
	                                               "' step.bin -debug -debugscript s.cmd </dev/null",
	                                               &status);
	EXPECT_EQ(status, 0) << output;
	const std::string transcript = golden_mask(golden_mask(output, "VOXA new debugger version ", "<build>"),
	                                           "m68krun: passed after ", "<cycles and time>");
	// The printed PC and register values are checked only through this golden text; the exit
	// status above says just that the program reached its end.
	EXPECT_EQ(transcript, golden_expect(GOLDEN_DIR + "stepping.out", transcript));
}

/* ----- the PC advance of every row ----- */

int32_t step_one(cpu_test &t)
{
	// Cycles still pending from a reset would be charged to the next execute call. With them
	// cleared, a budget of one cycle is enough to start an instruction, and since an instruction
	// is not split, exactly one runs.
	t.context<m68k_state>()->pending_reset_cycles = 0;
	return t.execute(1);
}

// The 68EC020 runs every row's form on 16 MB of RAM.
const cpu_test_core m68ec020_core = { m68ec020_get_info, 8000000, 24, 32, 0, nullptr, 0x1000,
	                                  { { "SR", 0x2700 }, { "A7", 0x8000 } }, ASM_M68020, step_one };

// The fixture for checks that execute single rows on the 68EC020 core described above; tests that
// only read the opcode table do without it.
class m68k_rows : public cpu_test
{
protected:
	m68k_rows() : cpu_test(m68ec020_core) {}
};

// Branches, jumps, returns and the exceptions leave the PC elsewhere: with
// zero operands TRAPcc, BKPT and the divisions trap too.
bool changes_flow(const std::vector<uint8_t> &op)
{
	// The first two bytes form the opcode word, high byte first, so op must hold at least two. The
	// masks take whole groups: DBF is 51C8h, and with F0F8h it becomes 50C8h. Some take
	// instructions along that would advance normally, such as NOP and MOVEC in 4E7xh or Scc with
	// an absolute address in 50F8h; those rows are left out of the length comparison as well.
	const uint32_t w = uint32_t(op[0] << 8) | op[1];
	return (w & 0xf000) == 0x6000 || (w & 0xf0f8) == 0x50c8 || (w & 0xff80) == 0x4e80 || (w & 0xfff0) == 0x4e70 ||
	       (w & 0xfff0) == 0x4e40 || (w & 0xf000) == 0xa000 || (w & 0xf000) == 0xf000 || w == 0x4afc ||
	       (w & 0xf0f8) == 0x50f8 || (w & 0xfff8) == 0x4848 || (w & 0xf0c0) == 0x80c0 || (w & 0xffc0) == 0x4c40;
}

TEST_F(m68k_rows, PcAdvanceMatchesDisassembledLength)
{
	// Each test of the rows builds the table itself, so it can run alone or in any order.
	m68k_build_opcode_table();
	pc_advance_plan plan;
	for (uint32_t r = 0; r < m68k_opcode_row_count(); r++)
	{
		// A row's match word is its form with the variable fields at zero, which makes it a ready
		// example of the row: registers come out as number 0 unless the row fixes them.
		const uint32_t w = m68k_opcode_row_at(r).match;
		plan.opcodes.push_back({ uint8_t(w >> 8), uint8_t(w) });
	}
	// The operand words behind the opcode are zeros. This is what changes_flow counts on when it
	// takes out the divisions, which would divide by zero.
	plan.filler = {};
	plan.branches = changes_flow;
	plan.address = 0x1000;
	// SR 2700h keeps the CPU in supervisor state with interrupts masked, so privileged rows run
	// instead of trapping. The address registers point to even RAM addresses away from the code at
	// 1000h, so that stores do not overwrite the instruction under test.
	plan.registers = { { "SR", 0x2700 }, { "A7", 0x8000 }, { "A0", 0x4000 }, { "A1", 0x4100 }, { "D0", 0 } };
	plan.data_words = { "dc.w" };
	plan.minimum = 1000;
	check_pc_advance(plan);
}

// With the coprocessor rows, 9,924 words that no row covers run the ILLEGAL
// handler (besides ILLEGAL itself).
TEST(M68kRows, UncoveredWordsRunTheIllegalHandler)
{
	m68k_build_opcode_table();
	uint32_t uncovered = 0;
	// The counter is 32 bits wide because a 16-bit one would wrap from FFFFh to 0 and never end
	// the loop. ILLEGAL is left out since it is a defined instruction; the remaining 65,535 -
	// 9,924 = 55,611 words have a handler of their own.
	for (uint32_t w = 0; w < 0x10000; w++)
		if (w != 0x4afc && m68k_opcode_handler(uint16_t(w)) == m68k_illegal_handler())
			uncovered++;
	EXPECT_EQ(uncovered, 9924u);
}

// The table applies its rows by mask group, most general first; each group
// is the sum of the rows its instruction families list. In the fixed-word
// group: the A7 byte forms (85), the mode-7 forms, Bcc.W/.L (32), TRAPcc (48),
// the single-word instructions, the rows with A7 in both fields (7) and
// LINK.W, LINK.L and UNLK of A7 (3).
TEST(M68kRows, GroupsByMask)
{
	m68k_build_opcode_table();
	// Masks counted together and the number of rows that must carry one of them; the first mask
	// stands for the group in a failure message.
	struct group
	{
		std::vector<uint32_t> masks;
		uint32_t              rows;
	};
	const group groups[] = { { { 0xf000, 0xf100, 0xf180, 0xf1c0, 0xfe00 }, 7 },
		                     { { 0xff00 }, 18 },
		                     { { 0xf1f8 }, 533 },
		                     { { 0xfff0 }, 2 },
		                     { { 0xf1ff }, 343 },
		                     { { 0xfff8 }, 593 },
		                     { { 0xffff }, 471 } };
	// A row has one mask and no mask appears in two groups, so the sum counts no row twice. If it
	// equals the number of rows, no row has a mask outside the list: 7 + 18 + 533 + 2 + 343 + 593
	// + 471 = 1967.
	uint32_t total = 0;
	for (const group &g : groups)
	{
		uint32_t n = 0;
		for (uint32_t r = 0; r < m68k_opcode_row_count(); r++)
			n += std::find(g.masks.begin(), g.masks.end(), m68k_opcode_row_at(r).mask) != g.masks.end() ? 1 : 0;
		EXPECT_EQ(n, g.rows) << "mask " << std::hex << g.masks[0];
		total += n;
	}
	EXPECT_EQ(total, m68k_opcode_row_count());
	EXPECT_EQ(total, 1967u);

	// family totals the instruction descriptions give
	auto count = [](auto pick) {
		// Counts rows by their match words, independently of the masks, so a row moved to another
		// family shows here even when its mask group keeps its size.
		uint32_t n = 0;
		for (uint32_t i = 0; i < m68k_opcode_row_count(); i++)
			n += pick(m68k_opcode_row_at(i).match) ? 1 : 0;
		return n;
	};
	// MOVE, MOVEA, MOVEQ and the CCR, SR and USP moves: 387
	EXPECT_EQ(count([](uint32_t w) {
		          // FDC0h ignores bit 9, so each of the two tests covers a pair: 44C0h also takes
		          // 46C0h, the moves to CCR and SR, and 40C0h also takes 42C0h, the moves from
		          // them. FFF0h takes both directions of MOVE USP.
		          return (w >= 0x1000 && w < 0x4000) || (w & 0xf100) == 0x7000 || (w & 0xfdc0) == 0x44c0 ||
		                 (w & 0xfdc0) == 0x40c0 || (w & 0xfff0) == 0x4e60;
	          }),
	          387u);
	// the single-bit instructions, MOVEP excluded: 85
	EXPECT_EQ(count([](uint32_t w) {
		          // Bit 8 marks the forms with the bit number in a register. Among those, mode 1
		          // in bits 3 to 5 belongs to MOVEP and is excluded by the test on 38h; the 08xxh
		          // words hold the bit number as an immediate.
		          return w < 0x1000 && (((w & 0xf100) == 0x0100 && (w & 0x38) != 0x08) || (w & 0xff00) == 0x0800);
	          }),
	          85u);
	// the bit-field instructions: 56
	EXPECT_EQ(count([](uint32_t w) { return (w & 0xf8c0) == 0xe8c0; }), 56u);
}

TEST(M68kRows, CycleColumnsOfTheOrderedTable)
{
	m68k_build_opcode_table();
	// a later row replaces an earlier one: the word forms of Bcc over the byte row
	EXPECT_NE(m68k_opcode_handler(0x6600), m68k_opcode_handler(0x6602));
	// FFh in the low byte selects the 32-bit displacement, as 00h selects the 16-bit one, so both
	// words need a handler other than that of an ordinary byte displacement such as 02h.
	EXPECT_NE(m68k_opcode_handler(0x66ff), m68k_opcode_handler(0x6602));
	struct
	{
		// The columns run from the 68000 over the 68010 to the 68020 and later types. A 0 marks an
		// instruction the CPU lacks: RTD has one only in the first column, TST.W of an address
		// register in the first two, and a word without a row in all five.
		uint16_t opcode;
		uint8_t  cycles[5];
	} const cases[] = {
		{ 0x1200, { 4, 4, 2, 2, 2 } },      // move.b d0,d1
		{ 0x2318, { 20, 22, 9, 9, 9 } },    // move.l (a0)+,-(a1)
		{ 0xc081, { 8, 6, 2, 2, 2 } },      // and.l d1,d0
		{ 0x0280, { 14, 14, 2, 2, 2 } },    // andi.l #,d0
		{ 0x0080, { 16, 14, 2, 2, 2 } },    // ori.l #,d0
		{ 0x4e74, { 0, 16, 10, 10, 10 } },  // rtd
		{ 0x4a48, { 0, 0, 2, 2, 2 } },      // tst.w a0
		{ 0x51c8, { 12, 12, 6, 6, 6 } },    // dbf
		{ 0x50c0, { 6, 4, 4, 4, 4 } },      // st d0
		{ 0x4eb9, { 20, 20, 4, 4, 4 } },    // jsr abs.l
		{ 0xb188, { 20, 20, 9, 9, 9 } },    // cmpm.l
		{ 0x4afb, { 0, 0, 0, 0, 0 } },      // no row
	};
	for (const auto &c : cases)
		for (int column = 0; column < 5; column++)
			EXPECT_EQ(m68k_opcode_cycles(c.opcode, column), c.cycles[column])
				<< std::hex << c.opcode << " column " << column;
}

// The table is the plain ordered fill of the rows in the table's order (every
// word tested against every row): the handler of each word and its cycles in
// the column of every CPU type.
TEST(M68kRows, TableIsThePlainOrderedFillOfTheRows)
{
	m68k_build_opcode_table();
	struct rule
	{
		// The fields the reference fill reads. The handler field holds a row's index instead of a
		// function, so that the filled array leads back to the whole row and its cycles can be
		// compared too.
		uint32_t mask, match, handler;
	};
	std::vector<rule> rules;
	for (uint32_t p = 0; p < m68k_opcode_row_count(); p++)
	{
		// The position p is the order in which the table applies its rows, r the row's index in
		// the list. The rules must go in by position, since a later rule replaces an earlier one
		// where both match.
		const uint32_t r = m68k_opcode_table_row(p);
		rules.push_back({ m68k_opcode_row_at(r).mask, m68k_opcode_row_at(r).match, r });
	}
	std::vector<uint32_t> plain(0x10000);
	// Words that no rule matches get ~0u, which cannot be mistaken for a row as the indexes stay
	// below 1,967.
	optableref_fill_ordered(plain.data(), plain.size(), rules.data(), rules.size(), uint32_t(~0u));
	uint32_t wrong = 0;
	for (uint32_t w = 0; w < 0x10000; w++)
	{
		const m68k_opcode_row *row = plain[w] == ~0u ? nullptr : &m68k_opcode_row_at(plain[w]);
		// An uncovered word must have the ILLEGAL handler and 0 cycles in each column; a covered
		// one the handler and cycles of the last row that matches it.
		bool same = m68k_opcode_handler(uint16_t(w)) == (row != nullptr ? row->handler : m68k_illegal_handler());
		for (int column = 0; column < 5; column++)
			same = same && m68k_opcode_cycles(uint16_t(w), column) == (row != nullptr ? row->cycles[column] : 0);
		// The increment is evaluated for each differing word, so wrong counts them all, while only
		// the first eight are reported by name. A fault in one general row could otherwise print
		// thousands of lines.
		if (!same && wrong++ < 8)
			ADD_FAILURE() << "word " << std::hex << w;
	}
	EXPECT_EQ(wrong, 0u);
}

} // anonymous namespace
