! flow.s - delayed branches with each class of slot instruction, BRAF and
! BSRF, the conditional branches with and without a slot, TAS.B, MOVA, the
! GBR forms and the addressing modes. Each check leaves a word in r4 and
! calls pr, which prints it; the exit status is 0.
	.text
	.global	_start
_start:
	mov.l	Lbuf,r8			! r8: a word-aligned scratch area

	! BRA, slot: ALU
	mov	#1,r2
	bra	1f
	add	#2,r2
	add	#100,r2
1:	bsr	pr
	mov	r2,r4

	! BSR sets PR before its slot, which reads it
	bsr	2f
	sts	pr,r2
3:	mov.l	L3,r3
	sub	r3,r2
	bsr	pr
	mov	r2,r4			! 0
	bra	4f
	nop
2:	rts
	mov	r2,r4		! RTS, slot: register move
4:	bsr	pr
	mov	r2,r4

	! JSR writes PR after its slot: the slot sees the old PR
	mov.l	Lsub,r1
	lds	r8,pr
	jsr	@r1
	sts	pr,r2		! the old PR (r8)
	bsr	pr
	sub	r8,r2		! 0
	bsr	pr
	mov	r9,r4		! set by sub: the PR it saw, minus 5

	! BSRF, slot: a load
	mov.l	Kbig,r2
	mov.l	r2,@r8
	mov	#0,r2
	mova	5f,r0
	mov	r0,r1
	mov.l	L5,r3
	sub	r3,r1		! offset from the BSRF's PC + 4 to 5f
	bsrf	r1
	mov.l	@r8,r2
L5base:	bsr	pr
	mov	r2,r4
	bra	6f
	nop
	.align	2
5:	rts
	add	#1,r2
6:	bsr	pr
	mov	r2,r4

	! BRAF, slot: a store
	mova	7f,r0
	mov	r0,r1
	mov.l	L7,r3
	sub	r3,r1
	mov	#0x5a,r2
	braf	r1
	mov.l	r2,@(4,r8)
L7base:	mov	#99,r2
	.align	2
7:	mov.l	@(4,r8),r4
	bsr	pr
	nop

	! JMP, slot: a push
	mov	r15,r9
	mov.l	L8,r1
	mov	#0x33,r2
	jmp	@r1
	mov.l	r2,@-r15
	mov	#0,r2
8:	mov.l	@r15+,r4
	bsr	pr
	sub	r15,r9		! 0 when balanced
	bsr	pr
	mov	r9,r4

	! slots that set T, multiply, load MACL and GBR, and call a helper
	mov	#3,r2
	bra	9f
	cmp/eq	#3,r0		! r0 is not 3: T clear
9:	movt	r4
	bsr	pr
	nop
	mov	#7,r2
	mov	#-9,r3
	bra	10f
	mul.l	r2,r3
10:	bsr	pr
	sts	macl,r4
	bra	11f
	lds	r2,macl
11:	bsr	pr
	sts	macl,r4
	bra	12f
	ldc	r8,gbr
12:	stc	gbr,r4
	bsr	pr
	sub	r8,r4
	mov	#0,r2
	mov	#1,r3
	div0u
	bra	13f
	div1	r3,r2
13:	movt	r4
	bsr	pr
	add	r2,r4

	! BT/S and BF/S taken and not taken, with a slot
	mov	#0,r2
	sett
	bt/s	14f
	add	#1,r2
	add	#16,r2
14:	clrt
	bt/s	15f
	add	#2,r2
	add	#32,r2
15:	bf/s	16f
	add	#4,r2
	add	#64,r2
16:	sett
	bf/s	17f
	add	#8,r2
	add	#-128,r2
17:	bsr	pr
	mov	r2,r4

	! BT and BF
	mov	#0,r2
	sett
	bt	18f
	add	#1,r2
18:	bf	19f
	add	#2,r2
19:	clrt
	bt	20f
	add	#4,r2
20:	bf	21f
	add	#8,r2
21:	bsr	pr
	mov	r2,r4

	! a DT loop with its test in the slot of BF/S
	mov	#10,r3
	mov	#0,r2
22:	dt	r3
	bf/s	22b
	add	#3,r2
	bsr	pr
	mov	r2,r4

	! TAS.B on a zero and a non-zero byte
	mov	#0,r2
	mov.l	r2,@r8
	tas.b	@r8
	movt	r4
	mov.b	@r8,r2
	extu.b	r2,r2
	shll8	r4
	bsr	pr
	or	r2,r4
	mov	#0x41,r2
	mov.b	r2,@r8
	tas.b	@r8
	movt	r4
	mov.b	@r8,r2
	extu.b	r2,r2
	shll8	r4
	bsr	pr
	or	r2,r4

	! MOVA and the PC-relative loads
	mova	Kbig,r0
	mov.l	@r0,r4
	bsr	pr
	nop
	mov.w	Kw,r4
	bsr	pr
	nop
	mov.l	Kbig,r4
	bsr	pr
	nop

	! the GBR forms
	ldc	r8,gbr
	mov.l	Kbig,r0
	mov.l	r0,@(0,gbr)
	mov	#0x12,r0
	mov.b	r0,@(5,gbr)
	mov.w	r0,@(6,gbr)
	mov.l	@(0,gbr),r0
	mov	r0,r4
	bsr	pr
	nop
	mov.b	@(5,gbr),r0
	mov	r0,r4
	bsr	pr
	nop
	mov.w	@(6,gbr),r0
	mov	r0,r4
	bsr	pr
	nop
	mov	#0,r0
	and.b	#0xf0,@(r0,gbr)
	or.b	#0x0c,@(r0,gbr)
	xor.b	#0x81,@(r0,gbr)
	mov.l	@(0,gbr),r0
	mov	r0,r4
	bsr	pr
	nop
	mov	#1,r0
	tst.b	#0x01,@(r0,gbr)		! byte 0x34: bit 0 clear, T set
	movt	r4
	tst.b	#0x04,@(r0,gbr)		! T clear
	movt	r2
	shll	r4
	bsr	pr
	or	r2,r4

	! addressing modes
	mov.l	Kbig,r2
	mov.l	r2,@r8
	mov	#2,r0
	mov.b	@(r0,r8),r4
	bsr	pr
	nop
	mov.w	@(r0,r8),r4
	bsr	pr
	nop
	mov	r8,r1
	mov.l	@r1+,r1			! loads r1, no increment
	bsr	pr
	mov	r1,r4
	mov	r8,r1
	mov.w	@r1+,r2
	mov.b	@r1+,r3
	mov	r1,r4
	bsr	pr
	sub	r8,r4			! 3
	mov	r8,r1
	add	#16,r1
	mov.l	r1,@-r1			! stores r1 before the decrement
	mov.l	@r1,r4
	bsr	pr
	sub	r8,r4			! 16
	mov	r8,r1
	mov	#0x77,r0
	mov.b	r0,@(3,r1)
	mov.w	r0,@(6,r1)
	mov.b	@(3,r1),r0
	mov	r0,r4
	bsr	pr
	nop
	mov.w	@(6,r1),r0
	mov	r0,r4
	bsr	pr
	nop
	mov	#-2,r2
	mov.l	r2,@(8,r1)
	mov.l	@(8,r1),r4
	bsr	pr
	nop
	mov	#12,r0
	mov	#-3,r2
	mov.l	r2,@(r0,r1)
	mov.w	r2,@(r0,r1)
	mov.b	r2,@(r0,r1)
	mov.l	@(r0,r1),r4
	bsr	pr
	nop

	! exit(0)
	mov	#1,r3
	mov	#0,r4
	trapa	#0x17

	.align	2
Kbig:	.long	0x12345678
L3:	.long	3b
L5:	.long	L5base
L7:	.long	L7base
L8:	.long	8b
Lsub:	.long	sub
Lbuf:	.long	buf
Kw:	.short	-30000
	.align	2

! sub: r9 = the PR it was called with - 5
sub:	sts	pr,r9
	rts
	add	#-5,r9

! pr: prints r4 as eight hex digits and a newline; keeps r0-r7.
pr:	mov.l	r0,@-r15
	mov.l	r1,@-r15
	mov.l	r3,@-r15
	mov.l	r4,@-r15
	mov.l	r5,@-r15
	mov.l	r6,@-r15
	mov.l	r7,@-r15
	mova	digits,r0
	mov	r0,r1
	mov.l	Ltext,r5
	mov	#8,r6
1:	mov	r4,r0
	shlr16	r0
	shlr8	r0
	shlr2	r0
	shlr2	r0
	mov.b	@(r0,r1),r0
	mov.b	r0,@r5
	add	#1,r5
	shll2	r4
	dt	r6
	bf/s	1b
	shll2	r4
	mov	#10,r0
	mov.b	r0,@r5
	mov.l	Ltext,r5
	mov	#4,r3
	mov	#1,r4
	mov	#9,r6
	trapa	#0x17
	mov.l	@r15+,r7
	mov.l	@r15+,r6
	mov.l	@r15+,r5
	mov.l	@r15+,r4
	mov.l	@r15+,r3
	mov.l	@r15+,r1
	rts
	mov.l	@r15+,r0
	.align	2
Ltext:	.long	text
digits:	.ascii	"0123456789abcdef"

	.data
	.align	2
text:	.space	12
buf:	.space	64
