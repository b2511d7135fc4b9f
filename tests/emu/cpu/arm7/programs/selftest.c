/* selftest.c - checks itself on the ARM7 test machine: main returns 1 when
 * every check holds, else the number of the first that failed; the start
 * code stores that in the result word at 040003FCh and stops at "b .".
 * Built for ARM state and for Thumb state (-mcpu=arm7tdmi). The inputs are
 * volatile, so that the compiler leaves the work to the CPU. */
typedef unsigned int u32;
typedef int s32;
typedef unsigned long long u64;
typedef long long s64;
typedef unsigned short u16;
typedef signed char s8;
typedef short s16;
typedef unsigned char u8;
typedef unsigned long size_t;

int main(void);

__attribute__((naked, target("arm"), section(".text.start"))) void _start(void)
{
	/* The function is naked so that no compiled entry code uses the stack before sp is set. In ARM
	   state pc reads as the address of the instruction plus 8, so lr points behind the bx, at the
	   load of r1. bx enters Thumb state when bit 0 of main's address is set. */
	__asm__ volatile("ldr sp, =0x03007f00\n"
	                 "ldr r3, =main\n"
	                 "mov lr, pc\n"
	                 "bx r3\n"
	                 "ldr r1, =0x040003fc\n"
	                 "str r0, [r1]\n"
	                 "1: b 1b\n"
	                 ".ltorg\n");
}

void *memcpy(void *d, const void *s, size_t n)
{
	u8 *dd = d;
	const u8 *ss = s;
	while (n--)
		*dd++ = *ss++;
	return d;
}

void *memset(void *d, int c, size_t n)
{
	u8 *dd = d;
	while (n--)
		*dd++ = (u8)c;
	return d;
}

static const char digits[] = "123456789";
volatile u32 v_len = 9;

static u32 crc_bitwise(const char *p, u32 n)
{
	u32 crc = 0xffffffff;
	while (n--)
	{
		crc ^= (u8)*p++;
		/* -(crc & 1) is all ones or zero, so the constant is applied only when a 1 is shifted out,
		   without a branch. */
		for (int k = 0; k < 8; k++)
			crc = (crc >> 1) ^ (0xedb88320 & -(crc & 1));
	}
	return ~crc;
}

static u32 table[256];

static u32 crc_table(const char *p, u32 n)
{
	/* Each entry is the result of eight such steps on one byte value, which lets the loop below
	   take a byte at a time and reach the same sum. */
	for (u32 i = 0; i < 256; i++)
	{
		u32 c = i;
		for (int k = 0; k < 8; k++)
			c = (c & 1) ? (c >> 1) ^ 0xedb88320 : c >> 1;
		table[i] = c;
	}
	u32 crc = 0xffffffff;
	while (n--)
		crc = table[(crc ^ (u8)*p++) & 0xff] ^ (crc >> 8);
	return ~crc;
}

static int fib(int n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

volatile u32 v_num = 1000000007u, v_den = 13;
volatile s32 v_sneg = -100, v_sden = 7;
volatile u32 v_ff = 0xffffffff, v_one = 1;
volatile s32 v_m3 = -3, v_7 = 7;
volatile s8 v_s8 = -5;
volatile s16 v_s16 = -1234;
volatile u16 v_u16 = 0xbeef;
volatile s32 v_sorted[16] = { 9, -3, 27, 0, 5, 5, -100, 42, 1, 8, -7, 13, 2, 99, -1, 6 };
volatile u32 v_shiftee = 0x80000001u;
volatile int v_pick = 3;

static int sel(int x)
{
	switch (x)
	{
		case 0: return 11;
		case 1: return 22;
		case 2: return 33;
		case 3: return 44;
		case 4: return 55;
		case 5: return 66;
		case 6: return 77;
		default: return -1;
	}
}

static int add1(int x) { return x + 1; }
static int dbl(int x) { return x * 2; }
static int neg(int x) { return -x; }
static int (*const ops[3])(int) = { add1, dbl, neg };

/* f lies at offset 20 and g at 22, since a halfword needs an even address; copying the struct has
   to cope with the byte between them. */
struct rec
{
	u32 a, b, c, d, e;
	u8  f;
	s16 g;
};
volatile struct rec v_rec = { 1, 2, 3, 4, 5, 6, -7 };

/* The widths add up to 3 + 10 + 19 = 32 bits, so writing one field must preserve its neighbours in
   the same word. */
struct bits
{
	u32 lo : 3, mid : 10, hi : 19;
};
volatile struct bits v_bits;

int main(void)
{
	if (crc_bitwise(digits, v_len) != 0xcbf43926) return 2;
	if (crc_table(digits, v_len) != 0xcbf43926) return 3;
	if (v_num / v_den != 76923077u || v_num % v_den != 6) return 4;
	/* C rounds the quotient towards zero: -14 * 7 = -98 leaves -2. */
	if (v_sneg / v_sden != -14 || v_sneg % v_sden != -2) return 5;
	if ((u64)v_ff * v_ff != 0xfffffffe00000001ull) return 6;
	if ((s64)v_m3 * v_7 != -21) return 7;
	/* The low word overflows to 0, so the result is right only if the carry reaches the high word. */
	if ((u64)v_ff + v_one != 0x100000000ull) return 8;
	if ((((u64)v_one << 40) >> 8) != 0x100000000ull) return 9;
	if (fib(20) != 6765) return 10;
	if ((s32)v_s8 != -5 || (s32)v_s16 != -1234 || (u32)v_u16 != 0xbeef) return 11;

	s32 a[16];
	s32 sum = 0, sum2 = 0;
	for (int i = 0; i < 16; i++)
	{
		a[i] = v_sorted[i];
		sum += a[i];
	}
	for (int i = 1; i < 16; i++)
		for (int j = i; j > 0 && a[j - 1] > a[j]; j--)
		{
			s32 t = a[j];
			a[j] = a[j - 1];
			a[j - 1] = t;
		}
	for (int i = 0; i < 16; i++)
	{
		sum2 += a[i];
		if (i > 0 && a[i - 1] > a[i]) return 12;
	}
	/* Equal sums show that the sort has not lost or doubled a value, which the order alone would
	   not reveal. */
	if (sum != sum2 || a[0] != -100 || a[15] != 99) return 13;

	for (u32 n = 0; n < 32; n++)
	{
		u32 l = v_shiftee, r = v_shiftee;
		s32 s = (s32)v_shiftee;
		for (u32 k = 0; k < n; k++)
		{
			l = l * 2;
			r = r / 2;
			/* Division rounds a negative number towards zero, unlike an arithmetic shift, so this
			   branch shifts unsigned and puts the sign back: 0x80000001 becomes 0xc0000000. */
			s = s < 0 ? (s32)(((u32)s >> 1) | 0x80000000u) : s / 2;
		}
		if ((v_shiftee << n) != l) return 14;
		if ((v_shiftee >> n) != r) return 15;
		if (((s32)v_shiftee >> n) != s) return 16;
	}

	/* The arguments are 3, 6 and 13: a middle case, the last one and the default. */
	if (sel(v_pick) != 44 || sel(v_pick + 3) != 77 || sel(v_pick + 10) != -1) return 17;
	if (ops[0](v_pick) != 4 || ops[1](v_pick) != 6 || ops[2](v_pick) != -3) return 18;

	struct rec copy = v_rec;
	struct rec again;
	memcpy(&again, &copy, sizeof(copy));
	if (again.a + again.b + again.c + again.d + again.e != 15 || again.f != 6 || again.g != -7) return 19;

	v_bits.lo = 5;
	v_bits.mid = 0x2aa;
	v_bits.hi = 0x7ffff;
	if (v_bits.lo != 5 || v_bits.mid != 0x2aa || v_bits.hi != 0x7ffff) return 20;

	u32 squares = 0;
	for (u32 i = 1; i <= (u32)v_pick + 7; i++)
		squares += i * i;
	if (squares != 385) return 21;

	s32 out;
	/* The builtin returns true on overflow and still stores the wrapped sum, here 0x80000000. The
	   subtraction further down must return false and store -10. */
	if (!__builtin_add_overflow((s32)0x7fffffff, (s32)v_one, &out) || out != (s32)0x80000000) return 22;
	u32 uout;
	if (!__builtin_add_overflow(v_ff, v_one, &uout) || uout != 0) return 23;
	if (__builtin_sub_overflow((s32)v_m3, (s32)v_7, &out) || out != -10) return 24;
	return 1;
}
