// m6805selftest.h - the self-checking 6805-family programs the tests run
// through m6805run, written for dasm (processor 68705).
//
// The 6805 cannot read its CC, so getcc rebuilds H N Z C in resf from
// branches and BSET/BCLR (none of which change a flag). A check compares
// them and A with the two bytes it names; checka compares A alone. A
// mismatch prints "FAILED nn" (nn the check's number, hex) through the
// console at 10h, the end prints "PASSED"; both end in a branch to itself.
// The interrupt handlers log their number (line + 1, NMI 80h) at 30h up.
// The image spans the runner's 2 KB of ROM, the vectors at its top.
#pragma once

#include <string>

namespace m6805_selftest {

enum variant { M6805, M68705, HD63705 };

inline unsigned org(variant v)
{
	return v == HD63705 ? 0x1800 : 0x0800;
}

inline const char *head = R"(cons	equ $10
lines	equ $11
nmi	equ $12
res	equ $20
resf	equ $21
num	equ $22
tmp	equ $23
hit	equ $24
log	equ $30

	MAC check
	jsr getcc
	lda #{1}
	ldx #{2}
	jsr compare
	ENDM
	MAC checka
	sta res
	ldx #{1}
	jsr comparea
	ENDM
	; two lines requested at once with I set, then served in turn
	; once I clears: {1} the lines, {2} and {3} the handlers' numbers
	MAC linepair
	clr hit
	lda #{1}
	sta lines
	clr lines
	cli
	nop
	sei
	lda hit
	checka $02
	lda log
	checka {2}
	lda log+1
	checka {3}
	ENDM
	; H and C clear (Z set)
	MAC hc0
	lda #0
	add #0
	ENDM

start	rsp
	clr num
	clr resf
)";

// The instruction set.
inline const char *core = R"(
	lda #$08
	add #$08
	check $10,$10
	lda #$ff
	add #$01
	check $13,$00
	hc0
	lda #$00
	sub #$01
	check $05,$ff
	hc0
	sec
	lda #$00
	sbc #$00
	check $05,$ff
	hc0
	lda #$05
	cmp #$05
	check $02,$05
	hc0
	ldx #$10
	cpx #$11
	check $05,$00
	hc0
	lda #$80
	nega
	check $05,$80
	hc0
	nega
	check $02,$00
	hc0
	lda #$7f
	inca
	check $04,$80
	hc0
	sec
	lda #$00
	deca
	check $05,$ff
	hc0
	lda #$81
	lsra
	check $01,$40
	hc0
	sec
	lda #$02
	rora
	check $04,$81
	hc0
	lda #$81
	asra
	check $05,$c0
	hc0
	lda #$80
	lsla
	check $03,$00
	hc0
	sec
	lda #$40
	rola
	check $04,$81
	hc0
	lda #$0f
	coma
	check $05,$f0
	hc0
	sec
	lda #$12
	clra
	check $03,$00
	hc0
	sec
	ldx #$12
	clrx
	txa
	check $02,$00
	hc0
	lda #$f0
	and #$3c
	check $00,$30
	hc0
	lda #$f0
	ora #$0f
	check $04,$ff
	hc0
	lda #$ff
	eor #$0f
	check $04,$f0
	hc0
	lda #$f0
	bit #$0f
	check $02,$f0
	hc0
	sec
	lda #$01
	adc #$01
	check $00,$03
	; read-modify-write on memory, direct and indexed
	hc0
	lda #$80
	sta tmp
	lsl tmp
	lda tmp
	check $03,$00
	hc0
	lda #$7f
	sta tmp
	inc tmp
	lda tmp
	check $04,$80
	hc0
	ldx #tmp-2
	lda #$01
	sta tmp
	ror 2,x
	lda tmp
	check $03,$00
	hc0
	ldx #tmp
	lda #$55
	sta tmp
	com ,x
	lda tmp
	check $05,$aa
	hc0
	sec
	lda #$55
	sta tmp
	clr tmp
	lda tmp
	check $02,$00
	; addressing modes
	hc0
	ldx #tmp-2
	lda #$a5
	sta 2,x
	clra
	lda tmp
	check $04,$a5
	hc0
	ldx #3
	lda #$66
	sta $0100,x
	clra
	lda $0103
	check $00,$66
	hc0
	lda #$44
	sta $0200
	clra
	ldx #$00
	lda $0200,x
	check $00,$44
	hc0
	lda #$21
	sta tmp
	ldx #tmp
	lda #$01
	add ,x
	check $00,$22
	; bit set, clear, test and branch
	clr tmp
	bset 7,tmp
	bset 0,tmp
	bclr 0,tmp
	hc0
	lda tmp
	check $04,$80
	lda #$08
	sta tmp
	hc0
	lda #$01
	brset 3,tmp,bt1
	lda #$ee
bt1	check $01,$01
	hc0
	lda #$01
	brclr 3,tmp,bt2
	lda #$02
bt2	check $01,$02
	hc0
	sec
	lda #$01
	brclr 2,tmp,bt3
	lda #$ee
bt3	check $00,$01
	; branches
	hc0
	ldx #$00
	lda #$05
	cmp #$03
	bhi br1
	ldx #$ee
br1	bls brf
	bcs brf
	beq brf
	bmi brf
	bhcs brf
	bpl br2
brf	ldx #$ee
br2	txa
	check $00,$00
	hc0
	ldx #$00
	lda #$03
	cmp #$05
	bcc brg
	bne br3
brg	ldx #$ee
br3	bls br4
	ldx #$ee
br4	bmi br5
	ldx #$ee
br5	brn brg
	bms br6
	ldx #$ee
br6	txa
	check $05,$00
	; subroutines and jumps
	bra subs
sub1	inca
	rts
subs	hc0
	lda #$00
	bsr sub1
	ldx #3
	jsr sub1-3,x
	jsr sub1
	check $00,$03
	hc0
	lda #$00
	jmp jp1
	lda #$ee
jp1	ldx #3
	jmp jp2-3,x
	lda #$ee
jp2	check $00,$00
	; SWI stacks PC, X, A and CC and returns through RTI
	clr hit
	lda #$3c
	ldx #$c3
	swi
	stx res
	cpx #$c3
	bne swif
	checka $3c
	lda hit
	checka $01
	bra swie
swif	jmp failed
swie
)";

// Line 0 held while I is set is latched and taken once after CLI; BIL
// follows it.
inline const char *m6805 = R"(
	clr hit
	lda #1
	sta lines
	clra
	bil il1
	lda #$ee
il1	checka $00
	clr lines
	clra
	bih il2
	lda #$ee
il2	checka $00
	lda hit
	checka $00
	cli
	nop
	nop
	sei
	lda hit
	checka $01
	lda log
	checka $01
)";

// Both lines at once: line 0 (FFFAh) first, line 1 (FFF8h) next.
inline const char *m68705 = R"(
	linepair 3,$01,$02
)";

// Lines 1 and 7: line 1 first. NMI is taken with I set; BIL and BIH follow it.
inline const char *hd63705 = R"(
	linepair $82,$02,$08
	clr hit
	lda #1
	sta nmi
	nop
	lda hit
	checka $01
	lda log
	checka $80
	clra
	bil nm1
	lda #$ee
nm1	checka $00
	clr nmi
	clra
	bih nm2
	lda #$ee
nm2	checka $00
)";

inline const char *tail = R"(
	ldx #0
pl	lda passmsg,x
	beq done
	sta cons
	incx
	bra pl
done	bra done

getcc	bclr 0,resf
	bcc gc1
	bset 0,resf
gc1	bclr 1,resf
	bne gc2
	bset 1,resf
gc2	bclr 2,resf
	bpl gc3
	bset 2,resf
gc3	bclr 4,resf
	bhcc gc4
	bset 4,resf
gc4	sta res
	rts

compare	inc num
	cmp resf
	bne failed
	cpx res
	bne failed
	rts
comparea	inc num
	cpx res
	bne failed
	rts

failed	ldx #0
fl	lda failmsg,x
	beq fl2
	sta cons
	incx
	bra fl
fl2	lda num
	lsra
	lsra
	lsra
	lsra
	jsr nib
	lda num
	and #$0f
	jsr nib
	lda #13
	sta cons
	lda #10
	sta cons
fdone	bra fdone
nib	add #$30
	cmp #$3a
	bcs nibp
	add #7
nibp	sta cons
	rts

swih	bmc swib
	inc hit
swib	rti

passmsg	dc.b "PASSED",13,10,0
failmsg	dc.b "FAILED ",0
)";

inline const char *vectors_m6805 = R"(
	org $ff8
	dc.w h1, h0, swih, start
)";

inline const char *vectors_hd63705 = R"(
	org $1fea
	dc.w h7, h1, h6, h5, h4, h3, h2, h0, swih, nmih, start
)";

// The interrupt handlers h0-h7 and nmih: each logs its number and returns.
inline std::string handlers()
{
	std::string text;
	for (int n = 0; n <= 8; n++)
	{
		const std::string id = n < 8 ? std::to_string(n + 1) : "128";
		text += (n < 8 ? "h" + std::to_string(n) : std::string("nmih")) + "\tldx hit\n\tlda #" + id +
		        "\n\tsta log,x\n\tinc hit\n\trti\n";
	}
	return text;
}

// The whole program for a variant.
inline std::string program(variant v)
{
	std::string text = head;
	text += core;
	if (v != HD63705)
		text += m6805;
	if (v == M68705)
		text += m68705;
	if (v == HD63705)
		text += hd63705;
	text += tail;
	text += handlers();
	text += v == HD63705 ? vectors_hd63705 : vectors_m6805;
	return text;
}

} // namespace m6805_selftest
