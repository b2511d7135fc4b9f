// mipsprograms.h - the integer C programs that every MIPS core runs, their
// output checked against golden files: the o32 start code (write and exit through SYSCALL), CRC-32,
// divisions, 64-bit products and shifts; packed (unaligned) records and a
// sort. MIPS I code, so that the R3000 and the PSX CPU run them too.
#pragma once

namespace mipsprograms {

// System calls through syscall in the o32 numbering; exit with main's value.
inline const char *const start_c = R"(
static long sys3(long n, long a, long b, long c)
{
	register long v0 asm("v0") = n;
	register long a0 asm("a0") = a, a1 asm("a1") = b, a2 asm("a2") = c;
	asm volatile("syscall" : "+r"(v0) : "r"(a0), "r"(a1), "r"(a2)
	             : "memory", "a3", "t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9", "hi", "lo");
	return v0;
}
static void put(const char *s) { long n = 0; while (s[n]) n++; sys3(4004, 1, (long)s, n); }
static void puthex(unsigned v)
{
	char b[10];
	for (int i = 0; i < 8; i++) b[i] = "0123456789abcdef"[(v >> (28 - 4 * i)) & 15];
	b[8] = '\n'; b[9] = 0;
	put(b);
}
int main(void);
void __start(void) { sys3(4001, main(), 0, 0); for (;;) ; }
)";

inline const char *const integer_c = R"(
static unsigned crc(const unsigned char *p, int n)
{
	unsigned c = ~0u;
	while (n--) { c ^= *p++; for (int k = 0; k < 8; k++) c = (c >> 1) ^ (0xedb88320u & -(c & 1)); }
	return ~c;
}
static volatile int a = -1000, b = 7, sh = 5, big = 0x7fffffff;
static volatile unsigned ua = 4000000000u, ub = 13;
static volatile long long la = 0x123456789ll, lb = -0xabcdefll;
int main(void)
{
	unsigned char buf[256];
	for (int i = 0; i < 256; i++) buf[i] = (unsigned char)(i * 7 + 3);
	puthex(crc(buf, 256));
	puthex((unsigned)(a / b)); puthex((unsigned)(a % b));
	puthex(ua / ub); puthex(ua % ub);
	long long m = la * lb;
	puthex((unsigned)(m >> 32)); puthex((unsigned)m);
	puthex((unsigned)((la + lb) >> 3)); puthex((unsigned)((unsigned long long)lb >> 40));
	puthex((unsigned)(-12345 >> sh)); puthex(0x80000000u >> sh); puthex((unsigned)(big + b));
	short s16[8]; int acc = 0;
	for (int i = 0; i < 8; i++) { s16[i] = (short)(i * -3001); acc += s16[i] * s16[7 - i]; }
	puthex((unsigned)acc);
	return 3;
}
)";

inline const char *const unaligned_and_sort_c = R"(
struct __attribute__((packed)) rec { char tag; unsigned value; unsigned short half; };
static volatile struct rec recs[5] = { { 'a', 0x11223344u, 0x5566 }, { 'b', 0xdeadbeefu, 0x1234 },
	{ 'c', 7, 9 }, { 'd', 0x80000000u, 0xffff }, { 'e', 42, 1 } };
static void sort(unsigned *v, int n)
{
	for (int i = 1; i < n; i++)
	{
		unsigned x = v[i]; int j = i - 1;
		while (j >= 0 && v[j] > x) { v[j + 1] = v[j]; j--; }
		v[j + 1] = x;
	}
}
int main(void)
{
	unsigned v[32], sum = 0;
	for (int i = 0; i < 5; i++) { puthex(recs[i].value); puthex(recs[i].half); }
	for (int i = 0; i < 5; i++) recs[i].value = recs[i].value * 3 + 1;
	for (int i = 0; i < 5; i++) sum += recs[i].value ^ recs[i].tag;
	puthex(sum);
	unsigned seed = 12345;
	for (int i = 0; i < 32; i++) { seed = seed * 1103515245u + 12345u; v[i] = seed >> 8; }
	sort(v, 32);
	for (int i = 0; i < 32; i += 4) puthex(v[i]);
	return 0;
}
)";

} // namespace mipsprograms
