// hd6309selftest.h - the self-checking program of the 6309's additions, in
// the notation of m6809selftest.h: W, E, F, Q and V, the register-to-register
// operations, the D and W inherent operations, OIM/AIM/EIM/TIM, the
// divisions and MULD, the bit transfers, TFM in its four forms and the
// W-indexed modes. The 6309 instructions are hand-encoded ("!" lines).
#pragma once

#include "m6809selftest.h"

// Holds a test program as text and feeds it to the shared 6809 builder, which assembles it into
// the caller's assembler object. An "=" line opens a section whose name the runner prints when a
// check in it fails, a "!" line gives an instruction's bytes and then its mnemonic, and a "?" line
// checks a register, a memory byte or masked flags. Sections run in order and share registers and
// memory, so a value stored early can be an operand or an expected result later.
inline const char *hd6309_selftest_source()
{
	// W has no check of its own here: TFR W,D copies it, so D must be checked first, as after
	// DIVQ. ?CC takes a mask, then the value: $40 + $40 gives $80 with N and V, hence $0F $0A.
	// DIVD leaves the remainder in A and the quotient in B, so 7 / 2 gives $0103. TFM counts W
	// down to 0, so each one needs a fresh LDW. W INDEXED reads the bytes 11 22 33 44 that TFM
	// stored at $2400. A test patches the first 11 8D 02 in the code and expects DIVIDE AND
	// MULTIPLY to fail, so no earlier section may contain those bytes.
	return R"(
	LDS  #$7F00
	LDU  #$7000
= W E F Q LOADS
	! 10 86 12 34 LDW #$1234
	! 1F 60 TFR W,D
	?D   $1234
	! CD 11 22 33 44 LDQ #$11223344
	?D   $1122
	! 1F 61 TFR W,X
	?X   $3344
	! 10 FD 23 00 STQ $2300
	?M   $2300 $11
	?M   $2303 $44
	! 11 86 5A LDE #$5A
	! 11 C6 A5 LDF #$A5
	! 1F 60 TFR W,D
	?D   $5AA5
	! 11 97 50 STE <$50
	?M   $50 $5A
	! 10 B7 23 10 STW $2310
	?M   $2311 $A5
	! 10 DC 50 LDQ <$50
	?D   $5A00
	! 10 5F CLRW
	! 10 5C INCW
	! 1F 60 TFR W,D
	?D   $0001
	! 10 86 BE EF LDW #$BEEF
	! 10 38 PSHSW
	! 10 5F CLRW
	! 10 39 PULSW
	! 1F 60 TFR W,D
	?D   $BEEF
	! 10 86 80 00 LDW #$8000
	! 14 SEXW
	?D   $FFFF
= V REGISTER
	LDX  #$4321
	! 1F 17 TFR X,V
	LDX  #0
	! 1F 71 TFR V,X
	?X   $4321
	LDA  #$5A
	! 1F 81 TFR A,X
	?X   $5A5A
= REGISTER ALU
	LDA  #$40
	LDB  #$40
	! 10 30 89 ADDR A,B
	?CC  $0F $0A
	?B   $80
	LDD  #$1000
	LDX  #$0234
	! 10 30 01 ADDR D,X
	?X   $1234
	LDD  #$0100
	LDX  #$0200
	! 10 30 81 ADDR A,X
	?X   $0300
	LDX  #$0100
	LDY  #$0300
	! 10 32 12 SUBR X,Y
	?Y   $0200
	LDD  #$5555
	! 10 86 55 55 LDW #$5555
	! 10 37 06 CMPR D,W
	?CC  $04 $04
	LDA  #$F0
	LDB  #$3C
	! 10 34 89 ANDR A,B
	?B   $30
	LDA  #$0F
	LDB  #$F0
	! 10 35 89 ORR A,B
	?B   $FF
	! 10 36 89 EORR A,B
	?B   $F0
	ORCC #$01
	LDA  #1
	LDB  #1
	! 10 31 89 ADCR A,B
	?B   3
	ORCC #$01
	LDA  #1
	LDB  #5
	! 10 33 89 SBCR A,B
	?B   3
= D AND W INHERENT
	LDD  #$7FFF
	! 10 4C INCD
	?CC  $0F $0A
	?D   $8000
	LDD  #$8001
	! 10 44 LSRD
	?CC  $0F $01
	?D   $4000
	LDD  #1
	! 10 40 NEGD
	?D   $FFFF
	LDD  #$4000
	! 10 48 ASLD
	?CC  $0F $0A
	?D   $8000
	! 10 86 0F 0F LDW #$0F0F
	! 10 53 COMW
	! 1F 60 TFR W,D
	?D   $F0F0
	ORCC #$01
	! 10 86 80 00 LDW #$8000
	! 10 59 ROLW
	?CC  $0F $03
	! 1F 60 TFR W,D
	?D   $0001
	! 10 86 00 01 LDW #1
	! 10 5A DECW
	?CC  $04 $04
	! 11 86 7F LDE #$7F
	! 11 4C INCE
	?CC  $0A $0A
	! 11 C6 01 LDF #1
	! 11 5A DECF
	?CC  $04 $04
= MEMORY IMMEDIATE
	LDA  #$0F
	STA  <$60
	! 01 F0 60 OIM #$F0,<$60
	?M   $60 $FF
	! 02 3C 60 AIM #$3C,<$60
	?M   $60 $3C
	! 05 FF 60 EIM #$FF,<$60
	?M   $60 $C3
	! 0B 00 60 TIM #$00,<$60
	?CC  $04 $04
	?M   $60 $C3
	LDX  #$0060
	! 62 0F 84 AIM #$0F,,X
	?M   $60 $03
	! 75 01 00 60 EIM #$01,$0060
	?M   $60 $02
	! 6B 02 84 TIM #$02,,X
	?CC  $0C $00
= DIVIDE AND MULTIPLY
	LDD  #7
	! 11 8D 02 DIVD #2
	?CC  $01 $01
	?D   $0103
	LDD  #$FFF9
	! 11 8D 02 DIVD #2
	?D   $FFFD
	LDA  #2
	STA  <$70
	LDD  #9
	! 11 9D 70 DIVD <$70
	?D   $0104
	! CD 00 00 00 0A LDQ #10
	! 11 8E 00 03 DIVQ #3
	?CC  $01 $01
	?D   1
	! 1F 60 TFR W,D
	?D   3
	LDD  #3
	! 11 8F 00 02 MULD #2
	?CC  $04 $04
	?D   0
	! 1F 60 TFR W,D
	?D   6
	LDD  #$FFFF
	! 11 8F 00 02 MULD #2
	?CC  $08 $08
	?D   $FFFF
	! 1F 60 TFR W,D
	?D   $FFFE
= BIT TRANSFERS
	LDA  #$80
	STA  <$61
	CLRA
	! 11 36 78 61 LDBT A,0,7,<$61
	?A   1
	! 11 37 48 61 STBT A,0,1,<$61
	?M   $61 $82
	LDB  #$FF
	! 11 31 BA 61 BIAND B,2,7,<$61
	?B   $FB
	CLRB
	! 11 32 88 61 BOR B,0,1,<$61
	?B   1
	! 11 34 88 61 BEOR B,0,1,<$61
	?B   0
	! 11 33 87 61 BIOR B,7,0,<$61
	?B   $80
	! 11 35 87 61 BIEOR B,7,0,<$61
	?B   0
	! 11 30 BF 61 BAND B,7,7,<$61
	?B   0
= TFM
	LDD  #$1122
	STD  $2400
	LDD  #$3344
	STD  $2402
	LDX  #$2400
	LDY  #$2500
	! 10 86 00 04 LDW #4
	! 11 38 12 TFM X+,Y+
	?M   $2500 $11
	?M   $2503 $44
	?X   $2404
	?Y   $2504
	LDX  #$2403
	LDY  #$2603
	! 10 86 00 04 LDW #4
	! 11 39 12 TFM X-,Y-
	?M   $2600 $11
	?M   $2603 $44
	?X   $23FF
	LDX  #$2400
	LDY  #$2700
	! 10 86 00 04 LDW #4
	! 11 3A 12 TFM X+,Y
	?M   $2700 $44
	?Y   $2700
	LDX  #$2401
	LDY  #$2800
	! 10 86 00 03 LDW #3
	! 11 3B 12 TFM X,Y+
	?M   $2800 $22
	?M   $2802 $22
	?Y   $2803
	! 1F 60 TFR W,D
	?D   0
= W INDEXED
	! 10 86 24 00 LDW #$2400
	! A6 8F LDA ,W
	?A   $11
	! A6 AF 00 02 LDA 2,W
	?A   $33
	! A6 CF LDA ,W++
	?A   $11
	! 1F 60 TFR W,D
	?D   $2402
	! A6 EF LDA ,--W
	?A   $11
	LDD  #$2402
	STD  $2410
	! 10 86 24 10 LDW #$2410
	! A6 90 LDA [,W]
	?A   $33
	LDX  #$2400
	! 11 86 01 LDE #1
	! A6 87 LDA E,X
	?A   $22
	! 11 C6 02 LDF #2
	! A6 8A LDA F,X
	?A   $33
	! 10 86 00 03 LDW #3
	! A6 8E LDA W,X
	?A   $44
	LDX  #ok
	JSR  $CD1E
	JMP  $CD03
)";
}

// Pass encodings to collect the bytes and the written text of the "!" lines, which a test compares
// with the disassembler's length and mnemonic; callers that only want the code leave it null.
inline void hd6309_selftest_build(m6809_asm &a, m6809_encodings *encodings = nullptr)
{
	// The text jumps through no label of its own but loads X with the address of "ok", which it
	// does not define, so it cannot be assembled alone.
	m6809_selftest_build(a, hd6309_selftest_source(), encodings);
}
