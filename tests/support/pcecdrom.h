// pcecdrom.h - a HuCard of ours that drives the CD-ROM interface through a
// list of commands and leaves what the drive answered in RAM.
//
// Each command is selected (register 0), its bytes are offered while the
// drive asks for command bytes (BSY REQ C/D), the data bytes are read
// through register 8 into the CD RAM (each command's after the last's,
// through MPR3 at 6000), then the status and message bytes are read and
// acknowledged. The transfer-done interrupt (register 2 bit 5, IRQ2) is
// enabled during each command. A command flagged for DMA has register 11
// bit 1 set instead, and the card only waits for the status phase.
//
// The results of command i, 16 bytes at RAM 2200 + 16 i (physical
// 1F0200 + 16 i):
//   0-1  the data pointer at the end, 14 its bank (MPR3)
//   11-12 the data pointer at the start, 13 its bank
//   2    status byte         3  message byte
//   4    register 3 at the status phase
//   5    register 0 at the status phase, 6 at the message phase, 7 after
//   8    IRQ2 interrupts taken   9  register 3 read in the interrupt
//   10   command bytes the drive took
// The live data pointer sits at zero page F4-F5, its bank at F8.
#pragma once

#include "pcerom.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t PCE_CD_RESULTS = 0x1f0200;
constexpr uint32_t PCE_CD_POINTER = 0x1f00f4;
constexpr uint32_t PCE_CD_BANK = 0x1f00f8;
constexpr uint32_t PCE_CD_RAM = 0x100000;

struct pce_cd_command
{
	std::vector<uint8_t> bytes;
	bool dma = false;
};

// The card's body for the commands, in order.
// Where a data pointer and bank of the card point in the CD RAM.
inline uint32_t pce_cd_offset(uint8_t bank, uint16_t pointer)
{
	return uint32_t(bank - 0x80) * 0x2000 + pointer - 0x6000;
}

inline std::string pce_cd_card_body(const std::vector<pce_cd_command> &commands)
{
	std::string table;
	for (const pce_cd_command &c : commands)
	{
		table += "\t.byte " + std::to_string(c.bytes.size() | (c.dma ? 0x80 : 0));
		for (uint8_t b : c.bytes)
			table += ", " + std::to_string(b);
		table += "\n";
	}
	return R"(
cmdp = $f0
len = $f2
flags = $f3
dptr = $f4
rptr = $f6
bank = $f8
sent = $f9
	jmp cd_main

commands:
)" + table + R"(
	.byte 0

irq2:
	pha
	phy
	ldy #9
	lda $1803
	sta (rptr),y
	ldy #8
	lda (rptr),y
	inc a
	sta (rptr),y
	lda #$07
	sta $1402
	ply
	pla
	rti

; A = register 0 once the drive raises REQ
wait_req:
	lda $1800
	bit #$40
	beq wait_req
	rts

ack:
	lda #$a0
	sta $1802
	lda #$20
	sta $1802
	rts

cd_main:
	ldx #0
:	stz $2200,x
	stz $2300,x
	inx
	bne :-
	lda #$80
	sta bank
	tam #$08
	stz dptr
	lda #$60
	sta dptr+1
	lda #<commands
	sta cmdp
	lda #>commands
	sta cmdp+1
	lda #$00
	sta rptr
	lda #$22
	sta rptr+1
	cli
next_command:
	lda (cmdp)
	bne :+
	jmp all_done
:	sta flags
	and #$7f
	sta len
	ldy #11
	lda dptr
	sta (rptr),y
	iny
	lda dptr+1
	sta (rptr),y
	iny
	lda bank
	sta (rptr),y
	lda flags
	bpl :+
	lda #$02
	sta $180b
:	lda #$20
	sta $1802
	lda #$06
	sta $1402
	stz sent
	stz $1800
send:
	jsr wait_req
	cmp #$d0
	bne sent_all
	inc sent
	ldy sent
	lda (cmdp),y
	sta $1801
	jsr ack
	lda sent
	cmp len
	bne send
sent_all:
	ldy #10
	lda sent
	sta (rptr),y
	lda flags
	bmi dma_wait
data:
	lda $1800
	cmp #$c8
	bne not_data
	lda $1808
	sta (dptr)
	inc dptr
	bne data
	inc dptr+1
	lda dptr+1
	cmp #$80
	bne data
	lda #$60
	sta dptr+1
	inc bank
	lda bank
	tam #$08
	bra data
not_data:
	bit #$40
	beq data
	bra status
dma_wait:
	lda $1800
	cmp #$d8
	bne dma_wait
status:
	ldy #5
	lda $1800
	sta (rptr),y
	ldy #4
	lda $1803
	sta (rptr),y
	ldy #2
	lda $1801
	sta (rptr),y
	jsr ack
	jsr wait_req
	ldy #6
	sta (rptr),y
	ldy #3
	lda $1801
	sta (rptr),y
	jsr ack
	ldy #7
	lda $1800
	sta (rptr),y
	ldy #0
	lda dptr
	sta (rptr),y
	iny
	lda dptr+1
	sta (rptr),y
	ldy #14
	lda bank
	sta (rptr),y
	stz $180b
	lda len
	sec
	adc cmdp
	sta cmdp
	bcc :+
	inc cmdp+1
:	lda rptr
	clc
	adc #16
	sta rptr
	bcc :+
	inc rptr+1
:	jmp next_command
all_done:
)";
}
