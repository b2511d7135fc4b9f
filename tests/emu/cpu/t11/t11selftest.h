// t11selftest.h - the self-checking T-11 program of the tests, in the
// emitter's syntax: it types a banner and the switch register in octal,
// then runs its checks again and again, typing BEL after each pass. A check
// that fails types its number (R5, octal) and halts.
#pragma once

namespace t11_selftest {

constexpr unsigned ORG = 01000;

// The check at "expect" compares R0 with the word after the JSR and the
// condition codes (MFPS, bits 0-3) with the word after that.
inline const char *program()
{
	return R"(
start:	MOV	#776,SP
	MTPS	#0
	MOV	#banner,R1
	JSR	PC,puts
	MOV	@#177570,R0
	JSR	PC,octal
	MOV	#crlf,R1
	JSR	PC,puts
pass:	CLR	R5
; add, subtract, compare
	MOV	#77777,R0
	ADD	#1,R0
	JSR	R4,expect
	.WORD	100000,12
	CLR	R0
	SUB	#1,R0
	JSR	R4,expect
	.WORD	177777,11
	MOV	#1,R0
	CMP	R0,#2
	JSR	R4,expect
	.WORD	1,11
	MOV	#100000,R0
	CMP	R0,#1
	JSR	R4,expect
	.WORD	100000,2
; logic
	MOV	#177777,R0
	BIC	#7,R0
	JSR	R4,expect
	.WORD	177770,10
	CLR	R0
	BIS	#100000,R0
	JSR	R4,expect
	.WORD	100000,10
	MOV	#52525,R0
	MOV	#177777,R1
	XOR	R1,R0
	JSR	R4,expect
	.WORD	125252,10
	MOV	#100000,R0
	MOV	#177777,R1
	BIT	R0,R1
	SEC
	BIT	R0,R1
	JSR	R4,expect
	.WORD	100000,11
; single operand
	MOV	#100000,R0
	NEG	R0
	JSR	R4,expect
	.WORD	100000,13
	MOV	#100001,R0
	CLC
	ASR	R0
	JSR	R4,expect
	.WORD	140000,11
	MOV	#100000,R0
	SEC
	ROL	R0
	JSR	R4,expect
	.WORD	1,3
	MOV	#377,R0
	SWAB	R0
	JSR	R4,expect
	.WORD	177400,4
	SEN
	SXT	R0
	JSR	R4,expect
	.WORD	177777,10
	CLR	R0
	SEC
	SBC	R0
	JSR	R4,expect
	.WORD	177777,11
	MOV	#177777,R0
	SEC
	ADC	R0
	JSR	R4,expect
	.WORD	0,5
	MOV	#12345,R0
	CLRB	R0
	JSR	R4,expect
	.WORD	12000,4
; bytes
	MOVB	#200,R0
	JSR	R4,expect
	.WORD	177600,10
	MOV	#bytes,R1
	MOVB	(R1)+,R0
	MOVB	(R1)+,R0
	SUB	#bytes,R1
	MOV	R1,R0
	JSR	R4,expect
	.WORD	2,0
	MOVB	#101,@#odd+1
	MOV	odd,R0
	JSR	R4,expect
	.WORD	40400,0
; addressing modes
	MOV	#table,R1
	MOV	(R1)+,R0
	ADD	(R1)+,R0
	ADD	@(R1)+,R0
	ADD	-2(R1),R0
	JSR	R4,expect
	.WORD	1+2+4+tabval,0
	MOV	#table+10,R1
	MOV	-(R1),R0
	ADD	@-(R1),R0
	ADD	2(R1),R0
	JSR	R4,expect
	.WORD	14,0
	MOV	table+2,R0
	ADD	@tabptr,R0
	JSR	R4,expect
	.WORD	2+4,0
	MOV	#table,R0
	MOV	R0,(R0)+
	MOV	table,R1
	SUB	R1,R0
	MOV	#1,table
	JSR	R4,expect
	.WORD	2,0
; calls, loops and traps
	JSR	PC,sub
	JSR	R4,expect
	.WORD	123,0
	JSR	R3,args
	.WORD	456
	JSR	R4,expect
	.WORD	456,0
	MOV	#10,R2
	CLR	R0
1$:	INC	R0
	SOB	R2,1$
	JSR	R4,expect
	.WORD	10,0
	MOV	#emth,@#30
	CLR	@#32
	MOV	#traph,@#34
	CLR	@#36
	CLR	R0
	EMT	5
	TRAP	21
	JSR	R4,expect
	.WORD	26,4
	MOV	R5,R3
	MOV	SP,R2
	MOV	R5,-(SP)
	MOV	#11,-(SP)
	MOV	#22,-(SP)
	MOV	#6402,-(SP)
	MOV	SP,R5
	JSR	PC,marked
	CMP	SP,R2
	BNE	fail
	MOV	R5,R0
	SUB	R3,R0
	JSR	R4,expect
	.WORD	0,4
	MTPS	#17
	MFPS	R0
	MTPS	#0
	JSR	R4,expect
	.WORD	17,0
	MOV	#7,R0
	JSR	PC,putc
	JMP	pass
; subroutines
sub:	MOV	#123,R0
	RTS	PC
args:	MOV	(R3)+,R0
	RTS	R3
emth:	MOV	(SP),R1
	MOV	-2(R1),R1
	BIC	#177400,R1
	ADD	R1,R0
	RTI
traph:	MOV	(SP),R1
	MOVB	-2(R1),R1
	ADD	R1,R0
	RTI
marked:	MOV	2(R5),R0
	ADD	4(R5),R0
	CMP	R0,#33
	BNE	fail
	RTS	R5
; R0 and the condition codes against the two words at R4
expect:	MFPS	R1
	BIC	#177760,R1
	INC	R5
	CMP	R0,(R4)+
	BNE	fail
	CMP	R1,(R4)+
	BNE	fail
	RTS	R4
fail:	MOV	#failed,R1
	JSR	PC,puts
	MOV	R5,R0
	JSR	PC,octal
	MOV	#crlf,R1
	JSR	PC,puts
	HALT
putc:	TSTB	@#177564
	BPL	putc
	MOVB	R0,@#177566
	RTS	PC
puts:	MOVB	(R1)+,R0
	BEQ	2$
	JSR	PC,putc
	BR	puts
2$:	RTS	PC
octal:	MOV	R0,R2
	CLR	R0
	ROL	R2
	ROL	R0
	ADD	#'0,R0
	JSR	PC,putc
	MOV	#5,R3
3$:	CLR	R0
	ROL	R2
	ROL	R0
	ROL	R2
	ROL	R0
	ROL	R2
	ROL	R0
	ADD	#'0,R0
	JSR	PC,putc
	SOB	R3,3$
	RTS	PC
table:	.WORD	1,2,tabval,4
tabval:	.WORD	4
tabptr:	.WORD	tabval
odd:	.WORD	0
bytes:	.BYTE	1,2
banner:	.ASCIZ	/T11 SELFTEST SW=/
crlf:	.BYTE	15,12,0
failed:	.ASCIZ	/FAILED CHECK /
	.EVEN
)";
}

} // namespace t11_selftest
