// cdirom.h - a CD-i BIOS of ours: 68000 code (GNU as, -m68000) at 0x400000
// in a 512 KB image, written under "cdi200.rom" and "cdi220b.rom". Its
// reset vectors send the CPU to `start`, which points every exception at a
// handler that prints "Failed: exception" and stops, installs the timer
// (level 4, vector 60) and slave (level 2, vector 26) handlers, runs the
// body it is built with and prints "Passed" through the SCC68070 UART.
//
// The bodies below check the SCC68070's registers themselves (a failed
// check prints "Failed: " and its name) and leave what the tests compare
// in the results block at kCdiResults of planar bank 0.
#pragma once

#include "assembler.h"

#include <cstdio>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

const uint32_t kCdiBiosBytes = 0x80000;
const uint32_t kCdiResults = 0x7f000;    // bank 0: what the bodies leave for the tests
const uint32_t kCdiTicks = 0x7f0fc;      // word: timer interrupts taken
const uint32_t kCdiIrq2 = 0x7f0fe;       // word: slave interrupts taken

// The frame around a body: vectors, start, handlers and the UART output.
inline std::string cdi_bios_source(const std::string &body)
{
	return R"(
	.equ UART_THR, 0x80002018
	.equ TIMER_SC, 0x80002020
	.equ TICKS, 0x7f0fc
	.equ IRQ2, 0x7f0fe
	.equ RESULTS, 0x7f000
	.equ SLAVE0, 0x310000
	.equ SLAVE1, 0x310002
	.equ SLAVE2, 0x310004
	.equ SLAVE3, 0x310006

	.org 0
	.long 0x7eff0
	.long start

start:
	move.w #0x2700,%sr
	lea 0x7eff0,%sp
	lea 8,%a0                       | every vector to the fault handler
	move.w #253,%d0
1:	move.l #fault,(%a0)+
	dbra %d0,1b
	move.l #level2,26*4
	move.l #timer,60*4
	lea RESULTS,%a0                 | the results block cleared
	move.w #127,%d0
2:	clr.w (%a0)+
	dbra %d0,2b
	move.w #0x2000,%sr
)" + body + R"(
	lea passed,%a0
	bsr puts
done:
	bra done

| the string at a0 through the UART, a byte a word write
puts:
	moveq #0,%d0
	move.b (%a0)+,%d0
	beq 1f
	move.w %d0,UART_THR
	bra puts
1:	rts

| prints "Failed: " and the name at a1, then stops
failed:
	lea failtext,%a0
	bsr puts
	move.l %a1,%a0
	bsr puts
	lea crtext,%a0
	bsr puts
	bra done

| waits about d1 x 10 cycles
delay:
	subq.l #1,%d1
	bne delay
	rts

fault:
	lea exception,%a1
	bra failed

| timer 0: count, then a word 0x8000 to status/control releases the line
timer:
	addq.w #1,TICKS
	move.w #0x8000,TIMER_SC
	rte

| the slave's reply: its first byte on channel 2 releases the line
level2:
	move.w %d0,-(%sp)
	addq.w #1,IRQ2
	move.w SLAVE2,%d0
	move.b %d0,RESULTS+0x80
	move.w (%sp)+,%d0
	rte

passed:    .asciz "Passed\r"
failtext:  .asciz "Failed: "
crtext:    .asciz "\r"
exception: .asciz "exception"
	.even
)";
}

// The image: the body assembled into the frame at 0x400000.
inline std::vector<uint8_t> cdi_bios(const std::string &body)
{
	const asm_outcome outcome = asm_assemble(ASM_M68000, cdi_bios_source(body), 0x400000);
	if (outcome.status != asm_status::ok)
		return {};
	std::vector<uint8_t> image = outcome.program.bytes;
	image.resize(kCdiBiosBytes, 0);
	return image;
}

// The same image under both BIOS names.
inline std::map<std::string, std::vector<uint8_t>> cdi_bios_files(const std::vector<uint8_t> &image)
{
	return { { "cdi200.rom", image }, { "cdi220b.rom", image } };
}

// The SCC68070 checks: the UART's status bits, a DMA channel's completion,
// the undecoded word 0x2025, the odd byte of the timer word, three timer
// interrupts each released by its 0x8000 write, and last a reload of
// 0xFFFF with 0x0000 written to timer 0 (no interrupt level), whose periods
// the test reads from the machine.
const std::string kCdiSccBody = R"(
	move.w #0,0x80002012            | UART status written 0 reads bits 0-2 set
	move.w 0x80002012,%d0
	and.w #7,%d0
	cmp.w #7,%d0
	lea c_uart,%a1
	bne failed

	move.w #0x0080,0x80004006       | DMA 0 channel control bit 7: complete at once
	move.w 0x80004000,%d0
	btst #15,%d0
	lea c_dma,%a1
	beq failed
	move.w 0x80004006,%d0
	and.w #0xff,%d0
	bne failed

	move.w #0x1234,0x8000404a       | word 0x2025: channel 1 has no transfer counter
	tst.w 0x8000404a
	lea c_2025,%a1
	bne failed

	move.b #0x55,0x80002021         | the odd byte: the control register alone
	move.w TIMER_SC,%d0
	cmp.w #0x0055,%d0
	lea c_odd,%a1
	bne failed

	move.w #0x0004,0x80002044       | timer interrupts at level 4
	move.w #0xf000,0x80002022       | reload: 4096 ticks
	clr.w TICKS
	move.w #0xff00,0x80002024       | first overflow after 256 ticks
	move.l #300000,%d1
1:	cmp.w #3,TICKS
	bhs 2f
	subq.l #1,%d1
	bne 1b
	lea c_ticks,%a1
	bra failed
2:	move.l #2000,%d1                | a released line raises nothing more
	bsr delay
	cmp.w #3,TICKS
	lea c_release,%a1
	bne failed
	move.w TIMER_SC,%d0             | status and control cleared
	lea c_cleared,%a1
	bne failed

	move.w #0,0x80002044            | no level: the periods alone
	move.w #0xffff,0x80002022
	move.w #0x0000,0x80002024
	bra 9f
c_uart:    .asciz "uart status"
c_dma:     .asciz "dma complete"
c_2025:    .asciz "word 2025"
c_odd:     .asciz "odd byte"
c_ticks:   .asciz "timer interrupts"
c_release: .asciz "interrupt release"
c_cleared: .asciz "status cleared"
	.even
9:
)";

// The slave by its channels, each read kept as a word of the results block:
//   +0  an empty channel 1
//   +2, +4  channel 2 after the revision request on channel 3 (the first
//       byte went to the level-2 handler, at +0x80), then past the reply
//   +6  slave interrupts taken by then
//   +8, +A, +C  channel 2 after the NTSC/PAL query, +E interrupts by then
// Then commands ended on another channel than their own: a front-panel
// command fed forty bytes on channel 2 (closed by eight on channel 1) and a
// disc-status request ended on channel 0; then the front panel's sixteen
// bytes 0x10-0x1F, and the pointer set by 0xC5 0x12 0x34.
const std::string kCdiSlaveBody = R"(
	move.w SLAVE1,RESULTS+0

	move.w #0xf0,SLAVE3             | revision: the reply on channel 2, interrupt 2
	move.l #100000,%d1
1:	tst.w IRQ2
	bne 2f
	subq.l #1,%d1
	bne 1b
2:	move.w SLAVE2,RESULTS+2
	move.w SLAVE2,RESULTS+4
	move.w IRQ2,RESULTS+6

	move.w #0xf6,SLAVE3             | NTSC/PAL: polled only
	move.l #2000,%d1
	bsr delay
	move.w SLAVE2,RESULTS+8
	move.w SLAVE2,RESULTS+0xa
	move.w SLAVE2,RESULTS+0xc
	move.w IRQ2,RESULTS+0xe

	move.w #0xf0,SLAVE2             | a panel command fed on channel 2
	moveq #39,%d1
3:	move.w #0x77,SLAVE2
	dbra %d1,3b
	moveq #7,%d1
4:	move.w #0x55,SLAVE1
	dbra %d1,4b
	move.w #0xb0,SLAVE3             | a disc-status request ended on channel 0
	move.w #0x66,SLAVE0
	move.w #0x66,SLAVE0
	move.w #0x66,SLAVE0

	move.w #0xf0,SLAVE2             | the front panel: sixteen bytes on channel 1
	moveq #0x10,%d0
5:	move.w %d0,SLAVE1
	addq.w #1,%d0
	cmp.w #0x20,%d0
	bne 5b

	move.w #0xc5,SLAVE0             | the pointer
	move.w #0x12,SLAVE0
	move.w #0x34,SLAVE0
)";

// The timekeeper: the clock read with R set (seconds to year at +0x10 to
// +0x1C, a word a byte), the RAM's first four bytes as found at +0x20
// to +0x26, then "CDi!" written there.
const std::string kCdiTimekeeperBody = R"(
	.equ TK, 0x320000
	move.b #0x40,TK+0x3ff0          | R: the registers stand for reading
	lea TK+0x3ff2,%a0
	lea RESULTS+0x10,%a1
	moveq #6,%d1
1:	moveq #0,%d0
	move.b (%a0),%d0
	move.w %d0,(%a1)+
	addq.l #2,%a0
	dbra %d1,1b
	clr.b TK+0x3ff0
	lea TK,%a0
	lea RESULTS+0x20,%a1
	moveq #3,%d1
2:	moveq #0,%d0
	move.b (%a0),%d0
	move.w %d0,(%a1)+
	addq.l #2,%a0
	dbra %d1,2b
	move.b #'C',TK
	move.b #'D',TK+2
	move.b #'i',TK+4
	move.b #'!',TK+6
)";

// Both planes drawn, mixed at weight 32 each: plane A (channel 1) in delta
// YUV from bank 0's 0x10000, plane B (channel 2) in 8-bit lookup from bank
// 1's 0x10000 through CLUT entries 0-63 (a ramp: R = G = 4n, B = 252 - 4n),
// each channel's ICA at 0x400 of its bank setting the registers and the
// line address every frame. Byte x of line y is (x + y) mod 256 on plane A
// and (x / 8) mod 64 on plane B.
const uint32_t kCdiDrawLines = 0x10000;   // both planes' first line, in its bank
const std::string kCdiDrawBody = R"(
	lea 0x10000,%a0                 | plane A: delta-YUV bytes
	moveq #0,%d2
1:	moveq #0,%d1
2:	move.b %d1,%d0
	add.b %d2,%d0
	move.b %d0,(%a0)+
	addq.w #1,%d1
	cmp.w #384,%d1
	bne 2b
	addq.w #1,%d2
	cmp.w #240,%d2
	bne 1b

	lea 0x210000,%a0                | plane B: lookup indices
	moveq #0,%d2
3:	moveq #0,%d1
4:	move.w %d1,%d0
	lsr.w #3,%d0
	and.b #0x3f,%d0
	move.b %d0,(%a0)+
	addq.w #1,%d1
	cmp.w #384,%d1
	bne 4b
	addq.w #1,%d2
	cmp.w #240,%d2
	bne 3b

	lea 0x400,%a0                   | channel 1's ICA
	move.l #0xc0000105,(%a0)+       | coding: A delta YUV, B 8-bit lookup
	move.l #0xc1000000,(%a0)+       | mixing
	move.l #0xc3000000,(%a0)+       | CLUT bank 0
	moveq #0,%d1
5:	move.l %d1,%d0                  | entry n: (0x80 + n) << 24 | 4n << 16 | 4n << 8 | 252 - 4n
	add.w #0x80,%d0
	lsl.l #8,%d0
	move.w %d1,%d3
	lsl.w #2,%d3
	or.b %d3,%d0
	lsl.l #8,%d0
	or.b %d3,%d0
	lsl.l #8,%d0
	move.b #252,%d4
	sub.b %d3,%d4
	or.b %d4,%d0
	move.l %d0,(%a0)+
	addq.w #1,%d1
	cmp.w #64,%d1
	bne 5b
	move.l #0xca108080,(%a0)+       | delta-YUV start: Y 0x10, U and V 0x80
	move.l #0xdb000020,(%a0)+       | weight A 32
	move.l #0x50010000,(%a0)+       | line address 0x10000, stop

	lea 0x200400,%a0                | channel 2's ICA
	move.l #0xdc000020,(%a0)+       | weight B 32
	move.l #0x50010000,(%a0)+

	move.w #0x0200,0x4ffff2         | both ICAs on
	move.w #0x0200,0x4fffe2
)";

// The CDIC: a handler at vector 128 acknowledges both sources, counting
// sound maps played at +0x42 and sectors delivered at +0x40, and logs the
// first 64 sectors at kCdiSectorLog: the data buffer word and the first
// data word of the slot it names (sector bytes 24-25). The body then makes
// the register writes given, in order, with waits among them.
const uint32_t kCdiSectors = kCdiResults + 0x40;
const uint32_t kCdiSoundMaps = kCdiResults + 0x42;
const uint32_t kCdiSectorLog = kCdiResults + 0x200;

struct cdi_cdic_step
{
	uint32_t address;     // a register or other word to write; 0: wait
	uint32_t value;       // the word, or for a wait the sectors delivered to wait for
	std::string text;     // else these lines of code as they stand
};

inline std::string cdi_cdic_body(const std::vector<cdi_cdic_step> &steps)
{
	std::string body = R"(
	move.l #cdic_irq,128*4
	bra 8f
cdic_irq:
	movem.l %d0-%d1/%a0-%a1,-(%sp)
	move.w 0x303ff4,%d0             | audio buffer: a sound map played
	bpl 1f
	addq.w #1,RESULTS+0x42
1:	move.w 0x303ff6,%d0             | X-buffer: a sector delivered
	bpl 5f
	addq.w #1,RESULTS+0x40
	move.w 0x303ffe,%d0
	lea 0x300000,%a0
	btst #2,%d0
	beq 2f
	lea 0x302800,%a0
2:	btst #0,%d0
	beq 3f
	add.l #0xa00,%a0
3:	move.w RESULTS+0x40,%d1
	cmp.w #64,%d1
	bhi 5f
	lsl.w #2,%d1
	lea RESULTS+0x1fc,%a1
	move.w %d0,(%a1,%d1.w)
	move.w 12(%a0),2(%a1,%d1.w)
5:	movem.l (%sp)+,%d0-%d1/%a0-%a1
	rte
8:
)";
	char line[96];
	int wait = 0;
	for (const cdi_cdic_step &step : steps)
	{
		if (!step.text.empty())
		{
			body += step.text;
			continue;
		}
		if (step.address == 0)
		{
			std::snprintf(line, sizeof(line), "w%d:\tcmp.w #%u,RESULTS+0x40\n\tblo w%d\n", wait, unsigned(step.value), wait);
			wait++;
		}
		else
			std::snprintf(line, sizeof(line), "\tmove.w #0x%x,0x%x\n", unsigned(step.value & 0xffff), unsigned(step.address));
		body += line;
	}
	return body;
}

// A stream from block 0 on: file 1, the time 00:02:00, then the command and
// the data buffer's strobe, after the steps given.
inline std::vector<cdi_cdic_step> cdi_cdic_stream(uint16_t command, std::vector<cdi_cdic_step> before = {})
{
	before.insert(before.end(), { { 0x303c06, 0x0100, "" }, { 0x303c02, 0x0002, "" }, { 0x303c04, 0x0000, "" },
	                              { 0x303c00, command, "" }, { 0x303ffe, 0x8000, "" } });
	return before;
}
