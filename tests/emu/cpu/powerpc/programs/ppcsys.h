/* ppcsys.h - the Linux system calls and output helpers of the test programs. */
#ifndef PPCSYS_H
#define PPCSYS_H

typedef unsigned int u32;
typedef int s32;

#ifndef PPCRUN_HOST
/* main's result stays in r3, where system call 1 (exit) takes its status. */
__asm__(".section .text.start,\"ax\"\n"
        ".globl _start\n"
        "_start:\n"
        "\tbl main\n"
        "\tli 0,1\n"
        "\tsc\n"
        "\tb .\n"
        ".previous\n");

static inline long sys_call3(long n, long a, long b, long c)
{
	register long r0 __asm__("r0") = n;
	register long r3 __asm__("r3") = a;
	register long r4 __asm__("r4") = b;
	register long r5 __asm__("r5") = c;
	/* All four registers are read and written, so the compiler won't assume that the arguments
	   survive the call. */
	__asm__ volatile("sc" : "+r"(r3), "+r"(r0), "+r"(r4), "+r"(r5) : : "memory", "cr0", "r6", "r7", "r8", "r9",
	                 "r10", "r11", "r12", "ctr");
	return r3;
}

static void put_text(const char *s, long n) { sys_call3(4, 1, (long)s, n); }

static void puts_(const char *s)
{
	long n = 0;
	while (s[n])
		n++;
	put_text(s, n);
}

/* "name=XXXXXXXX\n" */
static void put_hex(const char *name, u32 v)
{
	/* At most 40 name characters, '=', 8 digits and a newline: 50 bytes. */
	char buf[64];
	int n = 0;
	while (name[n] && n < 40) {
		buf[n] = name[n];
		n++;
	}
	buf[n++] = '=';
	/* Goes from the top nibble down and keeps leading zeros: 0x2a prints as 0000002A. */
	for (int i = 7; i >= 0; i--)
		buf[n++] = "0123456789ABCDEF"[(v >> (4 * i)) & 15];
	buf[n++] = '\n';
	put_text(buf, n);
}
#endif

#endif
