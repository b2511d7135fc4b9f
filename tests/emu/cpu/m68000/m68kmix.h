// m68kmix.h - a 68000 program mixing MOVEM, MULU and DIVU, shifts and
// rotates and the single-bit instructions in a loop of 65,536 steps,
// repeats times, for the tests and the benchmark. Its result is checked
// against the same steps computed here. It ends with 01h (or FFh on a wrong
// result) in the status byte at FFF00h and a `bra.s *` at the label pass.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The loop's steps on the host: x is D1, the sum D0.
inline uint32_t m68k_mix_expected(int repeats)
{
	uint32_t sum = 0, x = 0x12345678;
	for (long i = 0; i < 65536L * repeats; i++)
	{
		x += (x & 0xffff) * 40503u;
		x ^= x >> 7;
		sum += (x << 5) | (x >> 27);
		const uint32_t divisor = (x & 0xffff) | 1;
		uint32_t d = sum >> 1;
		if (d / divisor <= 0xffff)
			d = ((d % divisor) << 16) | (d / divisor);
		sum += d;
		sum |= 1u << (x & 31);
		if (x & 8)
			sum ^= 1;
	}
	return sum;
}

inline std::string m68k_mix_source(int repeats)
{
	char head[256];
	std::snprintf(head, sizeof(head), "\t.set STATUS, 0xfff00\n\t.set REPEATS, %d\n\t.set EXPECTED, 0x%08x\n",
	              repeats, m68k_mix_expected(repeats));
	return std::string(head) + R"(
	.text
	.long 0x80000
	.long start
	.org 0x400
start:	moveq #0,%d0
	move.l #0x12345678,%d1
	move.w #REPEATS-1,%d7
outer:	move.w #0xffff,%d6
loop:	movem.l %d0-%d3,-(%sp)
	movem.l (%sp)+,%d0-%d3
	move.l %d1,%d2
	mulu.w #40503,%d2
	add.l %d2,%d1
	move.l %d1,%d3
	lsr.l #7,%d3
	eor.l %d3,%d1
	move.l %d1,%d3
	rol.l #5,%d3
	add.l %d3,%d0
	move.l %d1,%d3
	and.l #0xffff,%d3
	or.w #1,%d3
	move.l %d0,%d4
	lsr.l #1,%d4
	divu.w %d3,%d4
	add.l %d4,%d0
	bset %d1,%d0
	btst #3,%d1
	beq.s 1f
	bchg #0,%d0
1:	dbf %d6,loop
	dbf %d7,outer
	cmp.l #EXPECTED,%d0
	bne.s fail
	move.b #1,STATUS
pass:	bra.s pass
fail:	move.b #0xff,STATUS
fail1:	bra.s fail1
)";
}
