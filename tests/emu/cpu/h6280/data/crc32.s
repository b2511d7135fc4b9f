; CRC-32 of a 4 KB buffer, PASSES times, on the HuC6280 in high speed.
; Assembled at E000h into the first 8 KB segment, where every mapping
; register points after reset; the reset vector is the image's last word.
; Each pass checks the CRC against zlib's value and stores it in the video
; window (mmr[0] = FFh: logical 0000h is physical 1FE000h). Ends at pass or
; fail, a jump to itself.
        .setcpu "huc6280"
        .org $e000
        .ifndef PASSES
PASSES = 4
        .endif
EXPECTED = $5E4E1995

crc     = $00           ; 4 bytes, lowest first
pointer = $04
passes  = $06           ; 2 bytes
table   = $6000         ; four 256-byte planes
source  = $4000
buffer  = $5000

start:  sei
        csh
        lda #$ff
        tam #$01        ; logical 0000h: the video window
        lda #$01
        tam #$02        ; zero page and stack at physical 2000h
        lda #$02
        tam #$04        ; 4000h-5FFFh
        lda #$03
        tam #$08        ; 6000h-7FFFh
        ldx #$ff
        txs

; the table: for each i, 8 steps of c = c >> 1 ^ (c & 1 ? EDB88320h : 0)
        ldx #0
mktab:  stx crc
        stz crc+1
        stz crc+2
        stz crc+3
        ldy #8
step8:  lsr crc+3
        ror crc+2
        ror crc+1
        ror crc
        bcc :+
        lda crc+3
        eor #$ed
        sta crc+3
        lda crc+2
        eor #$b8
        sta crc+2
        lda crc+1
        eor #$83
        sta crc+1
        lda crc
        eor #$20
        sta crc
:       dey
        bne step8
        lda crc
        sta table,x
        lda crc+1
        sta table+$100,x
        lda crc+2
        sta table+$200,x
        lda crc+3
        sta table+$300,x
        inx
        bne mktab

; the source bytes: 7 x i + 3, then a block copy to the buffer
        lda #<source
        sta pointer
        lda #>source
        sta pointer+1
        lda #3
        ldx #$10
fill:   ldy #0
:       sta (pointer),y
        clc
        adc #7
        iny
        bne :-
        inc pointer+1
        dex
        bne fill
        tii source, buffer, $1000

        lda #<PASSES
        sta passes
        lda #>PASSES
        sta passes+1

onepass:
        lda #$ff
        sta crc
        sta crc+1
        sta crc+2
        sta crc+3
        lda #<buffer
        sta pointer
        lda #>buffer
        sta pointer+1
        ldy #0
byte:   lda (pointer),y
        eor crc
        tax
        lda crc+1
        eor table,x
        sta crc
        lda crc+2
        eor table+$100,x
        sta crc+1
        lda crc+3
        eor table+$200,x
        sta crc+2
        lda table+$300,x
        sta crc+3
        iny
        bne byte
        inc pointer+1
        lda pointer+1
        cmp #>(buffer + $1000)
        bne byte

        ldx #3
check:  lda crc,x
        eor #$ff
        sta a:$0000,x   ; the video window: one more cycle
        cmp expected,x
        bne fail
        dex
        bpl check

        lda passes
        bne :+
        dec passes+1
:       dec passes
        lda passes
        ora passes+1
        bne onepass
pass:   jmp pass
fail:   jmp fail

expected:
        .dword EXPECTED

        .res $fffe - *, $ff
        .word start
