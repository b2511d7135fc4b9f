/* v5te.c - the ARMv5TE additions on the ARM7 test machine, built with
 * -mcpu=arm946e-s: CLZ, the saturating arithmetic with the Q flag, the
 * halfword multiplies, LDRD/STRD and BLX both ways. main returns 1 when every
 * check holds, else the number of the first that failed. */
typedef unsigned int u32;
typedef int s32;
typedef unsigned long long u64;
typedef long long s64;

int main(void);

/* Naked, because no stack exists until sp is loaded. main's result in r0 goes to 040003FCh, then
   the loop spins so the literals placed after it never execute. */
__attribute__((naked, section(".text.start"))) void _start(void)
{
	__asm__ volatile("ldr sp, =0x03007f00\n"
	                 "bl main\n"
	                 "ldr r1, =0x040003fc\n"
	                 "str r0, [r1]\n"
	                 "1: b 1b\n"
	                 ".ltorg\n");
}

/* Volatile, so the compiler must load the operands at run time and cannot fold the checks away. */
volatile u32 v_zero = 0, v_one = 1, v_max = 0x7fffffff, v_min = 0x80000000u, v_quarter = 0x40000000;
volatile u32 v_ffff = 0xffff, v_pair = 0x00030005u, v_big = 0x12345678;
volatile s32 v_m2 = -2;

static u32 cpsr(void)
{
	u32 v;
	__asm__ volatile("mrs %0, cpsr" : "=r"(v));
	return v;
}

/* Q is sticky: saturation sets it and only a PSR write clears it. This write zeroes N, Z, C and V
   too, hence the "cc" clobber. */
static void clear_q(void) { __asm__ volatile("msr cpsr_f, #0" ::: "cc"); }

#define Q_SET() ((cpsr() & 0x08000000) != 0)

#define OP3(name, d, m, n) __asm__ volatile(name " %0, %1, %2" : "=r"(d) : "r"(m), "r"(n))
#define OP4(name, d, m, s, n) __asm__ volatile(name " %0, %1, %2, %3" : "=r"(d) : "r"(m), "r"(s), "r"(n))

__attribute__((target("thumb"), noinline)) int thumb_twice(int x) { return x * 2 + 1; }
__attribute__((noinline)) int arm_thrice(int x) { return x * 3; }
/* Volatile pointers keep these calls indirect; bit 0 of the Thumb function's address selects the
   state. */
int (*volatile v_fn)(int) = arm_thrice;
int (*volatile v_tfn)(int) = thumb_twice;

u64 v_store[2];

int main(void)
{
	u32 d;
	if (__builtin_clz(v_one) != 31 || __builtin_clz(v_min) != 0 || __builtin_clz(v_big) != 3) return 2;
	/* __builtin_clz(0) is undefined in C, so the zero case issues the instruction directly. */
	__asm__ volatile("clz %0, %1" : "=r"(d) : "r"(v_zero));
	if (d != 32) return 3;

	clear_q();
	OP3("qadd", d, v_max, v_one);
	if (d != 0x7fffffff || !Q_SET()) return 4;
	clear_q();
	/* Same result as above but without saturating, so only Q tells the two apart. */
	OP3("qadd", d, v_max, v_zero);
	if (d != 0x7fffffff || Q_SET()) return 5;
	/* Q needs no clearing here, as the check before has just found it clear. */
	OP3("qsub", d, v_min, v_one);
	if (d != 0x80000000u || !Q_SET()) return 6;
	clear_q();
	OP3("qdadd", d, v_zero, v_quarter);   /* 0 + sat(2 x 40000000h) */
	if (d != 0x7fffffff || !Q_SET()) return 7;
	clear_q();
	OP3("qdsub", d, v_one, v_one);        /* 1 - 2 */
	if (d != 0xffffffffu || Q_SET()) return 8;

	OP3("smulbb", d, v_ffff, v_ffff);     /* -1 x -1 */
	if (d != 1) return 9;
	OP3("smultb", d, v_pair, v_pair);     /* 3 x 5 */
	if (d != 15) return 10;
	OP3("smultt", d, v_pair, v_pair);
	if (d != 9) return 11;
	OP4("smlabb", d, v_pair, v_pair, v_one);   /* 5 x 5 + 1 */
	if (d != 26) return 12;
	clear_q();
	/* 1 x 1 + 7fffffffh wraps to 80000000h; the accumulate sets Q but does not saturate. */
	OP4("smlabb", d, v_one, v_one, v_max);     /* overflows: Q */
	if (d != 0x80000000u || !Q_SET()) return 13;
	OP3("smulwb", d, v_big, v_pair);           /* (12345678h x 5) >> 16 */
	if (d != (u32)(((s64)0x12345678 * 5) >> 16)) return 14;
	OP4("smlawt", d, v_big, v_pair, v_one);    /* (12345678h x 3) >> 16 + 1 */
	if (d != (u32)((((s64)0x12345678 * 3) >> 16) + 1)) return 15;

	/* fffffffeh + 2 carries out of the low word, leaving lo 0 and hi 1. */
	u32 lo = 0xfffffffe, hi = 0;
	__asm__ volatile("smlalbb %0, %1, %2, %3" : "+r"(lo), "+r"(hi) : "r"(v_ffff), "r"(v_m2));   /* + (-1 x -2) */
	if (lo != 0 || hi != 1) return 16;

	v_store[0] = 0x1122334455667788ull;
	/* LDRD and STRD need an even register and its successor, so the pair is pinned. */
	register u32 r2 __asm__("r2");
	register u32 r3 __asm__("r3");
	__asm__ volatile("ldrd r2, r3, [%2]" : "=r"(r2), "=r"(r3) : "r"(&v_store[0]) : "memory");
	/* Little-endian: the low word lands in the even register. */
	if (r2 != 0x55667788 || r3 != 0x11223344) return 17;
	r2 = 0xcafef00d;
	r3 = 0xdeadbeef;
	__asm__ volatile("strd r2, r3, [%0]" : : "r"(&v_store[1]), "r"(r2), "r"(r3) : "memory");
	if (v_store[1] != 0xdeadbeefcafef00dull) return 18;

	if (v_fn(5) != 15) return 19;          /* BLX register, ARM */
	if (v_tfn(5) != 11) return 20;         /* BLX register, into Thumb */
	/* A direct call with 1 + 6 gives 7 x 2 + 1 = 15. */
	if (thumb_twice((int)v_one + 6) != 15) return 21;   /* BLX immediate */
	return 1;
}
