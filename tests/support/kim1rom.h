// kim1rom.h - a KIM-1 monitor of the tests' own for "6530-003.bin" (1800)
// and "6530-002.bin" (1C00), assembled at test time with ca65.
//
// At reset it counts the boot (KIM1_BOOTS), writes DE B0 61 after its
// status byte KIM1_STATUS (0x80 while it checks), tests RAM 0300-03FF and
// 1780-17FF and the tape-off read of port B (0xFF with the latch's bit 5
// set), copies the six segment patterns to KIM1_DISPLAY, sets KIM1_COMMAND
// to 1 and the status to 0 (1 on a failure). Then it serves KIM1_COMMAND:
//   0  nothing
//   1  a pass over the six digits (select 4-9 on port B, the pattern with
//      bit 7 on port A), then the three keypad lines into KIM1_KEYS
//   2  saves KIM1_START..KIM1_END (exclusive) with ID KIM1_ID to tape in
//      the format of "kim" images, then command 0 and KIM1_RESULT 1
//   3  loads a tape: bit sync on 0x16, "*", ID, address, data pairs up to
//      "/", checksum; the block goes to the tape's address, its end to
//      KIM1_END, KIM1_RESULT 1 (checksum right) or 2, command 0
// A tape bit is timed from the fall of PB7 (a short pulse) to 3.85 ms
// later: PB7 high again there (long pulses) reads as a 1.
#pragma once

#include <cstdint>
#include <string>

constexpr uint16_t KIM1_STATUS = 0x0200;
constexpr uint16_t KIM1_COMMAND = 0x00f0;
constexpr uint16_t KIM1_BOOTS = 0x00f1;
constexpr uint16_t KIM1_START = 0x00f2;
constexpr uint16_t KIM1_END = 0x00f4;
constexpr uint16_t KIM1_ID = 0x00f6;
constexpr uint16_t KIM1_RESULT = 0x00f7;
constexpr uint16_t KIM1_DISPLAY = 0x00e0;
constexpr uint16_t KIM1_KEYS = 0x00e8;
// The segment patterns of "1975AB".
constexpr uint8_t KIM1_PATTERN[6] = { 0x06, 0x6f, 0x07, 0x6d, 0x77, 0x7c };

inline std::string kim1_monitor_source()
{
	std::string pattern;
	for (uint8_t p : KIM1_PATTERN)
		pattern += (pattern.empty() ? "" : ",") + std::to_string(p);
	return R"(pad	= $1740
padd	= $1741
pbd	= $1742
pbdd	= $1743
status	= $0200
cmd	= $f0
boots	= $f1
sal	= $f2
sah	= $f3
eal	= $f4
eah	= $f5
id	= $f6
result	= $f7
disp	= $e0
keys	= $e8
ptr	= $d0
tmp	= $d2
bitn	= $d3
half	= $d4
cnt	= $d5
chkl	= $d6
chkh	= $d7
sr	= $d8
hi	= $d9
	.org $1800
reset:	sei
	cld
	ldx #$ff
	txs
	inc boots
	lda #$de
	sta status+1
	lda #$b0
	sta status+2
	lda #$61
	sta status+3
	lda #$80
	sta status
	ldx #0
ram:	lda #$55
	sta $0300,x
	cmp $0300,x
	bne fail
	lda #$aa
	sta $0300,x
	cmp $0300,x
	bne fail
	inx
	bne ram
	ldx #$7f
ram2:	txa
	sta $1780,x
	cmp $1780,x
	bne fail
	dex
	bpl ram2
	lda #0
	sta pbdd
	lda #$20
	sta pbd
	lda pbd
	cmp #$ff
	bne fail
	ldx #5
copy:	lda pattern,x
	sta disp,x
	dex
	bpl copy
	lda #1
	sta cmd
	lda #0
	sta status
main:	lda cmd
	cmp #1
	beq display
	cmp #2
	bne m3
	jmp save
m3:	cmp #3
	bne main
	jmp load
fail:	lda #1
	sta status
stay:	jmp stay

display:
	lda #$7f
	sta padd
	lda #$1e
	sta pbdd
	ldx #0
dig:	txa
	clc
	adc #4
	asl a
	sta pbd
	lda disp,x
	sta pad
	ldy #100
dl:	dey
	bne dl
	inx
	cpx #6
	bne dig
	lda #0
	sta pbd
	sta padd
	ldx #0
scan:	txa
	asl a
	sta pbd
	lda pad
	sta keys,x
	inx
	cpx #3
	bne scan
	jmp main

; X cycles of two half periods of 'half': +1.0 (PB7 0) first
cycles:	lda #$20
	sta pbd
	jsr hdelay
	lda #$a0
	sta pbd
	jsr hdelay
	dex
	bne cycles
	rts
hdelay:	ldy half
hd:	dey
	bne hd
	rts

; the bit in carry: 9 short and 12 long cycles for a 1, 18 and 6 for a 0
outbit:	bcs one
	ldx #18
	lda #23
	sta half
	jsr cycles
	ldx #6
	lda #36
	sta half
	jmp cycles
one:	ldx #9
	lda #23
	sta half
	jsr cycles
	ldx #12
	lda #36
	sta half
	jmp cycles

outchar:
	sta tmp
	lda #8
	sta bitn
oc:	lsr tmp
	jsr outbit
	dec bitn
	bne oc
	rts

outhex:	pha
	lsr a
	lsr a
	lsr a
	lsr a
	tax
	lda hexdig,x
	jsr outchar
	pla
	and #$0f
	tax
	lda hexdig,x
	jmp outchar

save:	lda #$be
	sta pbdd
	lda #100
	sta cnt
s1:	lda #$16
	jsr outchar
	dec cnt
	bne s1
	lda #'*'
	jsr outchar
	lda id
	jsr outhex
	lda sal
	jsr outhex
	lda sah
	jsr outhex
	lda sal
	clc
	adc sah
	sta chkl
	lda #0
	adc #0
	sta chkh
	lda sal
	sta ptr
	lda sah
	sta ptr+1
s2:	lda ptr
	cmp eal
	bne s3
	lda ptr+1
	cmp eah
	beq s4
s3:	ldy #0
	lda (ptr),y
	pha
	clc
	adc chkl
	sta chkl
	lda chkh
	adc #0
	sta chkh
	pla
	jsr outhex
	inc ptr
	bne s2
	inc ptr+1
	jmp s2
s4:	lda #'/'
	jsr outchar
	lda chkl
	jsr outhex
	lda chkh
	jsr outhex
	lda #4
	jsr outchar
	lda #4
	jsr outchar
	lda #1
	sta result
	lda #0
	sta cmd
	jmp main

; one tape bit into carry
inbit:	lda pbd
	bpl inbit
fall:	lda pbd
	bmi fall
	ldx #3
	ldy #0
wait:	dey
	bne wait
	dex
	bne wait
	lda pbd
	asl a
	php
rise:	lda pbd
	bpl rise
	plp
	rts

inchar:	lda #8
	sta bitn
ic:	jsr inbit
	ror tmp
	dec bitn
	bne ic
	lda tmp
	rts

; two digits into A, carry clear; carry set at "/"
inhex:	jsr inchar
	cmp #'/'
	beq slash
	jsr hexval
	asl a
	asl a
	asl a
	asl a
	sta hi
	jsr inchar
	jsr hexval
	ora hi
	clc
	rts
slash:	sec
	rts
hexval:	cmp #'A'
	bcc decimal
	sbc #'A'-10
	rts
decimal:
	sec
	sbc #'0'
	rts

load:	lda #$1e
	sta pbdd
	lda #0
	sta pbd
	sta result
sync:	jsr inbit
	ror sr
	lda sr
	cmp #$16
	bne sync
l1:	jsr inchar
	cmp #$16
	beq l1
	cmp #'*'
	bne bad
	jsr inhex
	sta id
	jsr inhex
	sta ptr
	sta chkl
	jsr inhex
	sta ptr+1
	clc
	adc chkl
	sta chkl
	lda #0
	adc #0
	sta chkh
l2:	jsr inhex
	bcs l3
	ldy #0
	sta (ptr),y
	clc
	adc chkl
	sta chkl
	lda chkh
	adc #0
	sta chkh
	inc ptr
	bne l2
	inc ptr+1
	jmp l2
l3:	lda ptr
	sta eal
	lda ptr+1
	sta eah
	jsr inhex
	cmp chkl
	bne bad
	jsr inhex
	cmp chkh
	bne bad
	lda #1
	bne done
bad:	lda #2
done:	sta result
	lda #0
	sta cmd
	jmp main

nmi:	rti
hexdig:	.byte "0123456789ABCDEF"
pattern:	.byte )" + pattern + R"(
	.res $1ffa - *, $ff
	.word nmi, reset, nmi
)";
}
