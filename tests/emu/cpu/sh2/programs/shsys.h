// shsys.h - the runtime of the SH test programs: Linux system calls through
// trapa #0x17, buffered hexadecimal output and the start. Shifts are by
// constants of 1, 2, 8 and 16 only, and there are no divisions, so the
// code the SH-4 compiler makes stays inside the SH-2 instruction set;
// the assembler's --isa=sh2 refuses anything else.
static long sys3(long n, long a, long b, long c)
{
	register long r3 asm("r3") = n, r4 asm("r4") = a, r5 asm("r5") = b, r6 asm("r6") = c;
	register long r0 asm("r0");
	asm volatile("trapa #0x17" : "=r"(r0) : "r"(r3), "r"(r4), "r"(r5), "r"(r6) : "memory", "t");
	return r0;
}

static char out_buf[4096];
static long out_len;

static void flush(void)
{
	if (out_len > 0)
		sys3(4, 1, (long)out_buf, out_len);
	out_len = 0;
}
static void putch(char c)
{
	out_buf[out_len++] = c;
	if (c == '\n' && out_len > (long)sizeof(out_buf) - 128)
		flush();
}
static void put(const char *s)
{
	while (*s)
		putch(*s++);
}
// v >> 28 and v << 4 in the SH-2's fixed shifts (the compiler would fold
// them into the SH-4's dynamic shift).
static unsigned top_nibble(unsigned v)
{
	asm("shlr16 %0\n\tshlr8 %0\n\tshlr2 %0\n\tshlr2 %0" : "+r"(v));
	return v;
}
static unsigned shl4(unsigned v)
{
	asm("shll2 %0\n\tshll2 %0" : "+r"(v));
	return v;
}
// Eight hex digits and a space.
static void hex(unsigned v)
{
	for (int i = 0; i < 8; i++)
	{
		putch("0123456789abcdef"[top_nibble(v)]);
		v = shl4(v);
	}
	putch(' ');
}

int main(void);
void start_c(void)
{
	const int status = main();
	flush();
	sys3(1, status, 0, 0);
	for (;;)
		;
}
asm(".global _start\n_start:\n\tmov.l 1f, r0\n\tjmp @r0\n\tnop\n\t.align 2\n1:\t.long start_c\n");
