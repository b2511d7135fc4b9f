/* memory.c - string and multiple transfers, byte-reversed loads and stores,
   update forms, and an insertion sort of generated values. */
#include "ppcsys.h"

static unsigned char src[64] = "The quick brown fox jumps over the lazy dog, twice over!";
static unsigned char dst[64];
static u32 words[8];

/* Each step multiplies by 33 modulo 2^32, so a byte's position counts as well as its value. */
static u32 sum_bytes(const unsigned char *p, int n)
{
	u32 s = 0;
	for (int i = 0; i < n; i++)
		s = s * 33 + p[i];
	return s;
}

static void strings(void)
{
	/* lswi/stswi of 13 bytes through r5-r8 */
	__asm__ volatile("lswi 5,%0,13\n\tstswi 5,%1,13" : : "b"(src), "b"(dst) : "r5", "r6", "r7", "r8", "memory");
	/* 13 bytes fill r5-r7 and the top byte of r8. Hashing 16 also shows whether the three bytes
	   after them stayed zero. */
	put_hex("lswi13", sum_bytes(dst, 16));
	/* lswi with NB = 0 moves 32 bytes */
	__asm__ volatile("lswi 5,%0,0\n\tstswi 5,%1,0" : : "b"(src + 3), "b"(dst + 1)
	                 : "r5", "r6", "r7", "r8", "r9", "r10", "r11", "r12", "memory");
	put_hex("lswi32", sum_bytes(dst, 40));
	/* lswx/stswx with the XER byte count, 0 through 9 */
	for (u32 n = 0; n < 10; n++) {
		u32 r5 = 0x11111111, r6 = 0x22222222, r7 = 0x33333333;
		/* The count sits in the low XER bits. With n = 5 the bytes "uick " give r5 = 0x7569636B
		   and r6 = 0x20000000, the unfilled part zeroed, while r7 keeps 0x33333333. */
		__asm__ volatile("mtxer %3\n\tmr 5,%0\n\tmr 6,%1\n\tmr 7,%2\n\tlswx 5,0,%4\n\tmr %0,5\n\tmr %1,6\n\tmr %2,7"
		                 : "+r"(r5), "+r"(r6), "+r"(r7)
		                 : "r"(n), "r"(src + n)
		                 : "r5", "r6", "r7", "xer", "memory");
		put_hex("lswx5", r5);
		put_hex("lswx6", r6);
		put_hex("lswx7", r7);
		/* r5-r7 hold "ABCDEFGHIJKL", of which the first n bytes land at dst + 20. The hash also
		   covers what the earlier transfers left in dst. */
		__asm__ volatile("mtxer %0\n\tlis 5,0x4142\n\tori 5,5,0x4344\n\tlis 6,0x4546\n\tori 6,6,0x4748\n\t"
		                 "lis 7,0x494a\n\tori 7,7,0x4b4c\n\tstswx 5,0,%1"
		                 : : "r"(n), "r"(dst + 20) : "r5", "r6", "r7", "xer", "memory");
		put_hex("stswx", sum_bytes(dst, 40));
	}
}

static void multiples(void)
{
	/* Early-clobber outputs stay out of the base register, which stmw still needs. Words 3-5
	   become 0x01010102, 0x02020204 and 0x03030306. */
	u32 a, b, c;
	/* lmw/stmw of r29-r31 (saved by the compiler around the clobber) */
	__asm__ volatile("lmw 29,0(%3)\n\tmr %0,29\n\tmr %1,30\n\tmr %2,31\n\taddi 29,29,1\n\taddi 30,30,2\n\t"
	                 "addi 31,31,3\n\tstmw 29,12(%3)"
	                 : "=&r"(a), "=&r"(b), "=&r"(c)
	                 : "b"(words)
	                 : "r29", "r30", "r31", "memory");
	put_hex("lmw29", a);
	put_hex("lmw30", b);
	put_hex("lmw31", c);
	for (int i = 0; i < 8; i++)
		put_hex("word", words[i]);
}

static void byte_reversed(void)
{
	u32 w = 0, h = 0;
	static u32 cell = 0x12345678;
	/* Gives 0x78563412, and 0x3412 from the halfword at the lower address. */
	__asm__ volatile("lwbrx %0,0,%2\n\tlhbrx %1,0,%2" : "=&r"(w), "=&r"(h) : "r"(&cell) : "memory");
	put_hex("lwbrx", w);
	put_hex("lhbrx", h);
	__asm__ volatile("stwbrx %0,0,%1" : : "r"(0xa1b2c3d4u), "r"(&cell) : "memory");
	put_hex("stwbrx", cell);
	/* Only the upper half changes: 0xD4C3B2A1 becomes 0xF6E5B2A1. */
	__asm__ volatile("sthbrx %0,0,%1" : : "r"(0x0000e5f6u), "r"(&cell) : "memory");
	put_hex("sthbrx", cell);
	/* sign and zero extension of the narrow loads */
	static unsigned char bytes[4] = { 0x80, 0x00, 0xff, 0x7f };
	u32 lbz, lhz, lha;
	/* Gives 0x00000080, 0x00008000 and 0xFFFF8000. */
	__asm__ volatile("lbz %0,0(%3)\n\tlhz %1,0(%3)\n\tlha %2,0(%3)" : "=&r"(lbz), "=&r"(lhz), "=&r"(lha) : "b"(bytes));
	put_hex("lbz", lbz);
	put_hex("lhz", lhz);
	put_hex("lha", lha);
	/* update forms */
	u32 p = (u32)words, v;
	/* The second load starts from the updated p, so v is words[2] and p has moved by 8. */
	__asm__ volatile("lwzu %0,4(%1)\n\tlwzu %0,4(%1)" : "=&r"(v), "+b"(p) : : "memory");
	put_hex("lwzu", v);
	put_hex("lwzu_ea", p - (u32)words);
	/* The stores hit offsets 16, 18 and 20, leaving words[4] = 0xDEADEFEF and words[5] =
	   0xBEEF0306. */
	__asm__ volatile("stwu %2,8(%0)\n\tstbu %2,2(%0)\n\tsthu %2,2(%0)" : "+b"(p) : "0"(p), "r"(0xdeadbeefu) : "memory");
	put_hex("stu_ea", p - (u32)words);
	for (int i = 0; i < 8; i++)
		put_hex("word", words[i]);
}

static void sort(void)
{
	static u32 v[300];
	u32 seed = 7;
	for (int i = 0; i < 300; i++) {
		seed = seed * 1664525u + 1013904223u;
		v[i] = seed;
	}
	for (int i = 1; i < 300; i++) {
		u32 x = v[i];
		int j = i - 1;
		/* The signed compare puts values with the top bit set first, so "min" is the most negative
		   one. */
		while (j >= 0 && (s32)v[j] > (s32)x) {
			v[j + 1] = v[j];
			j--;
		}
		v[j + 1] = x;
	}
	u32 s = 0;
	for (int i = 0; i < 300; i++)
		s = s * 31 + v[i];
	put_hex("sorted", s);
	put_hex("min", v[0]);
	put_hex("max", v[299]);
}

/* An atomic add through lwarx/stwcx.: the loop does not depend on a
   reservation ever failing. */
static void atomic_add(void)
{
	static u32 counter = 40;
	u32 old, cr;
	__asm__ volatile("1:\tlwarx %0,0,%2\n\taddi %0,%0,2\n\tstwcx. %0,0,%2\n\tbne- 1b\n\tmfcr %1"
	                 : "=&r"(old), "=&r"(cr) : "r"(&counter) : "cr0", "memory");
	put_hex("atomic", counter);
	/* Masking with 0xe drops the summary overflow bit; a successful stwcx. leaves EQ, printed as
	   2. */
	put_hex("atomic_cr0", cr >> 28 & 0xe);
}

int main(void)
{
	atomic_add();
	/* Must precede multiples(), whose stored words byte_reversed() then reads and prints. */
	for (int i = 0; i < 8; i++)
		words[i] = 0x01010101u * (u32)(i + 1);
	strings();
	multiples();
	byte_reversed();
	sort();
	puts_("done\n");
	return 3;
}
