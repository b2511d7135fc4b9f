// m6800selftest.h - the self-checking 6800-family programs the tests run
// through m6800run and the benchmark loops on.
//
// Written for crasm; m6800_selftest_for_dasm rewrites the few pseudo-ops
// that dasm spells otherwise. Each check runs an instruction and calls
// check with the expected H N Z V C flags and A in the two bytes after the
// call; a mismatch prints "FAILED nn" (nn the check's number) through the
// console at 7F00h, the end prints "PASSED". Both end in a branch to
// itself. The image spans C000h-FFFFh with the vectors at the top.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace m6800_selftest {

constexpr unsigned ORG = 0xc000;

// Scratch bytes in 0090h-009Fh: RAM on every machine of the runner.
inline const char *head = R"(cons	equ $7f00
res	equ $90
resf	equ $91
tmp	equ $92
cnt	equ $94
num	equ $95
start	lds #$7000
	clr num
)";

// The 6800 instruction set.
inline const char *core = R"(
	ldaa #$00
	tap
	ldaa #$7f
	adda #$01
	jsr check
	db $2a,$80
	ldaa #$00
	tap
	ldaa #$00
	suba #$01
	jsr check
	db $09,$ff
	ldaa #$01
	tap
	ldaa #$00
	sbca #$00
	jsr check
	db $09,$ff
	ldaa #$00
	tap
	ldaa #$80
	nega
	jsr check
	db $0b,$80
	clra
	tap
	nega
	jsr check
	db $04,$00
	ldaa #$01
	tap
	ldaa #$7f
	inca
	jsr check
	db $0b,$80
	clra
	tap
	ldaa #$80
	deca
	jsr check
	db $02,$7f
	clra
	tap
	ldaa #$01
	sev
	lsra
	jsr check
	db $07,$00
	clra
	tap
	ldaa #$40
	asla
	jsr check
	db $0a,$80
	clra
	tap
	ldaa #$80
	rola
	jsr check
	db $07,$00
	clra
	tap
	ldaa #$9a
	daa
	jsr check
	db $05,$00
	ldaa #$01
	tap
	ldaa #$05
	daa
	jsr check
	db $01,$65
	ldaa #$01
	tap
	ldaa #$81
	rora
	jsr check
	db $09,$c0
	clra
	tap
	ldaa #$81
	asra
	jsr check
	db $09,$c0
	ldaa #$81
	coma
	jsr check
	db $01,$7e
	ldaa #$f0
	anda #$3c
	oraa #$01
	eora #$ff
	jsr check
	db $08,$ce
	ldaa #$f0
	bita #$0f
	jsr check
	db $04,$f0
	ldaa #$80
	tsta
	jsr check
	db $08,$80
	clra
	tap
	ldaa #$12
	ldab #$34
	aba
	tab
	sba
	jsr check
	db $04,$00
	ldab #7
	ldaa #$3c
	clc
	adca #$c4
	adca #$00
	jsr check
	db $00,$01
	ldaa #$5a
	staa $90
	ldx #$ffa0
	ldaa $f0,x
	jsr check
	db $00,$5a
	ldaa #$12
	staa $ff
	ldaa #$34
	staa $100
	ldx $ff
	stx tmp
	ldaa tmp+1
	jsr check
	db $00,$34
	ldx #$ffff
	inx
	tpa
	anda #$04
	jsr check
	db $00,$04
	ldaa #$01
	tap
	ldx #$0000
	cpx #$0001
	tpa
	jsr check
	db $09,$09
	ldaa #$80
	cmpa #$01
	blt blt_ok
	jmp bad
blt_ok	bhi bhi_ok
	jmp bad
bhi_ok	ldaa #$01
	cmpa #$01
	bgt bad_far
	ble ble_ok
bad_far	jmp bad
ble_ok	bsr sub
	bra sub_end
sub	rts
sub_end	ldx #$1234
	pshb
	ldab #$56
	jsr sub2
	pulb
	cpx #$1235
	bne bad_far
	clr cnt
	ldaa #$31
	swi
	cmpa #$31
	bne bad_far
	ldaa cnt
	jsr check
	db $00,$01
)";

// The 6801 additions.
inline const char *m6801 = R"(
	ldaa #$ff
	ldab #$ff
	mul
	tpa
	anda #$01
	jsr check
	db $04,$00
	ldaa #$0c
	ldab #$0b
	mul
	tba
	jsr check
	db $09,$84
	ldd #$0001
	lsrd
	tba
	jsr check
	db $05,$00
	ldd #$4000
	asld
	jsr check
	db $0a,$80
	ldd #$ffff
	addd #$0001
	jsr check
	db $05,$00
	ldd #$8000
	subd #$0001
	jsr check
	db $02,$7f
	clc
	ldx #$0000
	cpx #$0001
	bcs cpx_c
	jmp bad
cpx_c	nop
	ldx #$ffff
	ldab #$01
	abx
	stx tmp
	ldaa tmp
	jsr check
	db $05,$00
	ldx #$beef
	pshx
	ldx #$0000
	pulx
	stx tmp
	ldaa tmp
	jsr check
	db $08,$be
	ldd #$1234
	std tmp
	ldaa tmp+1
	jsr check
	db $00,$34
)";

// The HD63701 additions: XGDX and the bit operations (written as bytes:
// dasm does not encode them).
inline const char *hd63701 = R"(
	ldd #$1234
	ldx #$5678
	xgdx
	stx tmp
	ldaa tmp
	jsr check
	db $00,$12
	ldaa #$f0
	staa cnt
	db $71,$0f,cnt
	tpa
	jsr check
	db $04,$04
	ldaa cnt
	jsr check
	db $04,$00
	ldaa #$f0
	staa cnt
	db $7b,$0f,cnt
	tpa
	jsr check
	db $04,$04
	ldx #cnt
	db $62,$0f,$00
	ldaa cnt
	jsr check
	db $08,$ff
	db $75,$ff,cnt
	tpa
	jsr check
	db $04,$04
)";

// The serial interface of the 6801 group sends "SCI OK" at E/128.
inline const char *serial = R"(
	ldaa #$05
	staa $10
	ldaa #$02
	staa $11
	ldx #scimsg
sci1	ldaa 0,x
	beq sci3
sci2	ldab $11
	bitb #$20
	beq sci2
	staa $13
	inx
	bra sci1
sci3	ldab $11
	bitb #$20
	beq sci3
	ldx #400
sci4	dex
	bne sci4
	jmp sci5
scimsg	asc "SCI OK"
	db $0d,$0a,$00
sci5	nop
)";

// Prints PASSED and stops; the routines and the vectors.
inline const char *tail = R"(
	ldx #passed
	jsr print
done	bra done
sub2	inx
	rts
swi_h	inc cnt
	ldaa #$55
	rti
irq_h	rti
check	psha
	tpa
	anda #$2f
	staa resf
	pula
	staa res
	inc num
	tsx
	ldx 0,x
	ldaa resf
	cmpa 0,x
	bne bad
	ldaa res
	cmpa 1,x
	bne bad
	inx
	inx
	stx tmp
	tsx
	ldaa tmp
	staa 0,x
	ldaa tmp+1
	staa 1,x
	rts
bad	ldx #failed
	jsr print
	ldaa num
	lsra
	lsra
	lsra
	lsra
	jsr digit
	ldaa num
	anda #$0f
	jsr digit
stop	bra stop
digit	adda #$30
	cmpa #$3a
	bcs digit1
	adda #$07
digit1	staa cons
	rts
print	ldaa 0,x
	beq print1
	staa cons
	inx
	bra print
print1	rts
passed	asc "PASSED"
	db $0d,$0a,$00
failed	asc "FAILED "
	db $00
	* = $fff0
	dw irq_h,irq_h,irq_h,irq_h,irq_h,swi_h,irq_h,start
)";

// The program of the given sections between the head and the tail.
inline std::string program(const std::vector<const char *> &sections)
{
	std::string text = head;
	for (const char *section : sections)
		text += section;
	return text + tail;
}

// The same text in dasm's spelling.
inline std::string for_dasm(std::string text)
{
	const std::pair<const char *, const char *> words[] = {
		{ "\tdb ", "\tdc.b " }, { "\tdw ", "\tdc.w " }, { "\tasc ", "\tdc.b " }, { "\t* = ", "\torg " },
	};
	for (const auto &w : words)
		for (size_t at = text.find(w.first); at != std::string::npos; at = text.find(w.first, at))
			text.replace(at, std::string(w.first).size(), w.second);
	return text;
}

} // namespace m6800_selftest
