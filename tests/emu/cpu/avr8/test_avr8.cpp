// The AVR8 core on two test machines (the data space all RAM, and one whose
// I/O registers 20h-5Fh sit behind handlers): avra programs that run every
// instruction over a table of operands and SREG values and log each result
// and SREG to SRAM, their end state (registers, SREG, SP, SRAM and the
// cycle count) compared with a golden file; hand-written programs of jumps,
// calls, skips, loads and stores, and avr-gcc/avr-libc C programs, that
// check themselves. Then the core's own edges: PC wrap, the debugger's byte
// PC, interrupts, skipped encodings, the texts.
#include "cputest.h"
#include "golden.h"

#include "emu/addrmap.h"
#include "emu/cpu/avr8/avr8.h"
#include "emu/mconfig.h"
#include "emu/memdirect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Backing store of the I/O registers on the handler machine. It is a global, so it outlives a
// machine and start has to clear it. SP (5Dh, 5Eh) and SREG (5Fh) lie in this range too, so on
// that machine they go through io_r and io_w.
uint8_t io_regs[0x40];

// The mask gives each of the 64 consecutive addresses 20h-5Fh a slot of its own, whether the
// offset counts from 0 or from the start of the range.
uint8_t io_r(address_space *, offs_t offset) { return io_regs[offset & 0x3f]; }
void io_w(address_space *, offs_t offset, uint8_t data) { io_regs[offset & 0x3f] = data; }

// The map counts bytes, while the core's PC counts 16-bit words: byte address 2468h is word 1234h.
// Tests that compare state()->pc with a label or load address must convert by two.
ADDRESS_MAP_START(avr8_test_program, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0x3fff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(avr8_test_data, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x07ff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(avr8_test_data_handlers, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x0000, 0x07ff) AM_RAM
	AM_RANGE(0x0020, 0x005f) AM_READWRITE(io_r, io_w)
ADDRESS_MAP_END

MCONFIG_START(avr8_machine)
	MCONFIG_CPU_ADD("maincpu", avr8_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, avr8_test_program)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, avr8_test_data)
MCONFIG_END
constexpr game_driver avr8_driver = make_test_driver("avr8", avr8_machine);
// Differs from avr8_machine only in its data map. An instruction that reaches an I/O register must
// therefore give the same result and cycle count through plain RAM and through a handler.
MCONFIG_START(avr8_handlers_machine)
	MCONFIG_CPU_ADD("maincpu", avr8_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, avr8_test_program)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, avr8_test_data_handlers)
MCONFIG_END
constexpr game_driver avr8_handlers_driver = make_test_driver("avr8h", avr8_handlers_machine);

const cpu_test_core avr8_core = { avr8_get_info, 8000000, 14, 8, 0, nullptr, 0, {}, ASM_AVRA };

const game_driver *const machines[] = { &avr8_driver, &avr8_handlers_driver };

// The core keeps its registers in data space, so the tests read and set them with mem and set_mem:
// R0-R31 at 00h-1Fh, SP at 5Dh (low) and 5Eh (high), SREG at 5Fh. A test calls start before any of
// these helpers, and shuts one machine down before it starts the next.
class avr8_test : public cpu_test
{
protected:
	avr8_test() : cpu_test(avr8_core) {}

	void start(const game_driver *driver, const std::vector<uint8_t> &image)
	{
		// Without this the handler machine would begin with the I/O values, SP and SREG among
		// them, that the previous program left behind.
		std::fill(std::begin(io_regs), std::end(io_regs), 0);
		boot(driver);
		// Looked up after boot and again for each machine, because the space belongs to the CPU
		// that was just booted.
		data = device_get_space(cpu, ADDRESS_SPACE_IO);
		load(0, image);
	}
	avr8_state *state() { return context<avr8_state>(); }
	uint8_t mem(uint32_t a) { return memory_read_byte_8le(data, a); }
	void set_mem(uint32_t a, uint8_t v) { memory_write_byte_8le(data, a, v); }
	void steps(int n)
	{
		for (int i = 0; i < n; i++)
			step();
	}
	// Low byte first: the 0xff and 0x04 that the tests store at 5Dh and 5Eh read back as 04FFh.
	uint16_t sp() { return uint16_t(mem(0x5d) | (mem(0x5e) << 8)); }
	// Steps until PC (a byte address) is stop; the cycles, or -1 past the budget.
	int64_t run_to(uint32_t stop, int64_t budget)
	{
		int64_t cycles = 0;
		// PC is in words and stop in bytes, so stop 6 matches PC 3; an odd stop can never match
		// and ends in -1. The test comes before the step, so the instruction at stop is not
		// executed and its cycles are not counted.
		while (state()->pc * 2 != stop)
		{
			// Checked before each step, so the count may pass the budget by the last instruction;
			// arriving at stop with that step still counts as success.
			if (cycles > budget)
				return -1;
			cycles += step();
		}
		return cycles;
	}

	// The end state as text: R0-R31, SREG, SP, the cycle count, then SRAM
	// 0100h-04FFh sixteen bytes a line.
	std::string end_state(int64_t cycles)
	{
		std::string text;
		char line[80];
		for (int i = 0; i < 32; i++)
		{
			// Data addresses 0-31 are the registers, so the loop index serves as both register
			// number and address. A line ends after R7, R15, R23 and R31.
			std::snprintf(line, sizeof(line), "R%d=%02X%s", i, mem(i), i % 8 == 7 ? "\n" : " ");
			text += line;
		}
		std::snprintf(line, sizeof(line), "SREG=%02X SP=%04X cycles=%lld\n", mem(0x5f), sp(), (long long)cycles);
		text += line;
		// The dump ends at 04FFh, where the stack starts, so bytes pushed by calls are compared
		// too. The machine's RAM above 04FFh is left out.
		for (uint32_t a = 0x100; a < 0x500; a += 16)
		{
			std::snprintf(line, sizeof(line), "%04X:", a);
			text += line;
			for (uint32_t i = 0; i < 16; i++)
			{
				std::snprintf(line, sizeof(line), " %02X", mem(a + i));
				text += line;
			}
			text += "\n";
		}
		return text;
	}

	// Runs image to stop on each machine, SP starting at the end of SRAM;
	// both end states must equal the golden file.
	void expect_end_state(const char *name, const std::vector<uint8_t> &image, uint32_t stop, int64_t budget,
	                      const std::string &golden)
	{
		for (const game_driver *driver : machines)
		{
			SCOPED_TRACE(std::string(name) + " on " + driver->name);
			start(driver, image);
			// The generated programs never set SP themselves, yet one of their cases uses call. SP
			// = 04FFh puts its return addresses at the top of the dumped range, well above the
			// results, which grow up from 0100h.
			set_mem(0x5d, 0xff);
			set_mem(0x5e, 0x04);
			const int64_t cycles = run_to(stop, budget);
			ASSERT_GE(cycles, 0) << "did not reach " << std::hex << stop;
			const std::string actual = end_state(cycles);
			// Both machines are held to the same text, cycle count included, so a timing
			// difference between direct RAM and handlers fails here even when the registers agree.
			EXPECT_EQ(actual, golden_expect(GOLDEN_DIR + golden, actual));
			shutdown();
		}
	}

	address_space *data = nullptr;
};

/* ----- generated programs: every instruction over a table of operands ----- */

// d, r (or K) values; each runs with SREG 00h and 7Fh before it.
const uint8_t operands[][2] = {
	{ 0x00, 0x00 }, { 0x7f, 0x01 }, { 0x80, 0x80 }, { 0xff, 0x01 }, { 0x0f, 0x01 },
	{ 0x10, 0x01 }, { 0x55, 0xaa }, { 0x80, 0x7f }, { 0x01, 0x02 }, { 0xc3, 0x3c },
};

// One group makes one program and one golden file. The name becomes part of the file name, so
// renaming a group means renaming its file: "two registers" reads ops_two_registers.txt.
struct op_group
{
	const char *name;
	std::vector<std::string> ops;   // r16 = d and r17 = r before each; "%K" the constant r
	std::vector<const char *> logged;   // registers stored after SREG
};

// An entry may hold several instructions, as long as those before the tested one leave SREG alone.
// ADIW and SBIW do not take r16, so the operands are moved to r25:r24 first: d = FFh and r = 01h
// make 01FFh, and adding 1 gives 0200h. In the skip cases 0x99 marks an instruction that was not
// skipped: sbrc r16, 0 keeps r16 for d = 00h but leaves 99h for d = 7Fh. The sts and jmp cases
// make the skip pass over a two-word instruction.
const op_group op_groups[] = {
	{ "two registers", { "add r16, r17", "adc r16, r17", "sub r16, r17", "sbc r16, r17", "cp r16, r17", "cpc r16, r17",
	                     "and r16, r17", "or r16, r17", "eor r16, r17", "mov r16, r17" }, { "r16" } },
	{ "immediates", { "subi r16, %K", "sbci r16, %K", "cpi r16, %K", "andi r16, %K", "ori r16, %K", "ldi r16, %K" },
	  { "r16" } },
	{ "one register", { "com r16", "neg r16", "swap r16", "inc r16", "dec r16", "asr r16", "lsr r16", "ror r16" },
	  { "r16" } },
	{ "multiplies", { "mul r16, r17", "muls r16, r17", "mulsu r16, r17", "fmul r16, r17", "fmuls r16, r17",
	                  "fmulsu r16, r17" }, { "r0", "r1" } },
	{ "words", { "mov r24, r16\n\tmov r25, r17\n\tadiw r24, 1", "mov r24, r16\n\tmov r25, r17\n\tadiw r24, 63",
	             "mov r24, r16\n\tmov r25, r17\n\tsbiw r24, 1", "mov r24, r16\n\tmov r25, r17\n\tsbiw r24, 63",
	             "movw r22, r16\n\tmov r24, r22\n\tmov r25, r23" }, { "r24", "r25" } },
	{ "bits and skips", { "bst r16, 7\n\tbld r17, 0\n\tmov r16, r17", "bst r17, 3\n\tbld r16, 6",
	                      "cpse r16, r17\n\tldi r16, 0x99", "sbrc r16, 0\n\tldi r16, 0x99", "sbrs r16, 7\n\tldi r16, 0x99",
	                      "sbrc r17, 1\n\tsts 0x0480, r16", "sbrs r17, 0\n\tjmp %NEXT", "bset 6\n\tbclr 0",
	                      "out 0x1e, r16\n\tsbi 0x1e, 7\n\tcbi 0x1e, 0\n\tsbic 0x1e, 1\n\tldi r16, 0x99\n\tsbis 0x1e, 2\n\t"
	                      "call %NEXT\n\tin r16, 0x1e" }, { "r16" } },
};

// The search goes on behind the inserted text, so a replacement that contains the searched string
// is not replaced again. from must not be empty, since an empty string is found at each position
// and the loop would not end.
std::string replace_all(std::string s, const std::string &from, const std::string &to)
{
	for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
		s.replace(at, from.size(), to);
	return s;
}

// Each case: operands in, SREG set, the instruction, SREG and the results to X+.
std::string group_program(const op_group &g)
{
	// X starts at 0100h, the first address end_state dumps. With ten operand pairs and two SREG
	// values an op makes 20 cases; the ten ops of the first group store two bytes a case, 400 in
	// all, and so end at 028Fh, clear of 0480h and the stack.
	std::string src = "\tldi r26, 0x00\n\tldi r27, 0x01\n";
	int n = 0;
	for (const std::string &op : g.ops)
		for (const auto &pair : operands)
			for (int sreg : { 0x00, 0x7f })
			{
				// LDI reaches only r16-r31, hence r18 as the carrier for SREG; an op cannot rely
				// on r18 holding anything else. The value 7Fh sets the seven flags below I, so
				// interrupts stay disabled.
				char head[128];
				std::snprintf(head, sizeof(head), "\tldi r16, 0x%02x\n\tldi r17, 0x%02x\n\tldi r18, 0x%02x\n\tout 0x3f, r18\n",
				              pair[0], pair[1], sreg);
				char k[8], next[16];
				std::snprintf(k, sizeof(k), "0x%02x", pair[1]);
				// n runs over the whole program, not just one op, because each case needs a label
				// the assembler has not seen.
				std::snprintf(next, sizeof(next), "next%d", n);
				src += head;
				src += "\t" + replace_all(replace_all(op, "%K", k), "%NEXT", next) + "\n";
				// The label stands right after the tested code, so a jmp or call to %NEXT and a
				// plain fall-through meet at the same logging code. A call that lands here never
				// returns and leaves its two address bytes on the stack; SP in the end state shows
				// how many were taken.
				src += std::string(next) + ":\n\tin r0, 0x3f\n\tst X+, r0\n";
				for (const char *reg : g.logged)
					src += std::string("\tst X+, ") + reg + "\n";
				n++;
			}
	// The closing loop gives run_to a fixed address to stop at and keeps the core from running on
	// into whatever follows the program.
	return src + "done:\n\trjmp done\n";
}

TEST_F(avr8_test, EveryInstructionOverATableOfOperandsKeepsItsEndState)
{
	for (const op_group &g : op_groups)
	{
		asm_program p;
		if (!cputest_assemble(ASM_AVRA, group_program(g), 0, p))
			return;
		expect_end_state(g.name, p.bytes, p.labels.at("done"), 100000, "ops_" + replace_all(g.name, " ", "_") + ".txt");
	}
}

/* ----- hand-written programs ----- */

// Each ends at "done" with r20 = 0 when its own checks held, else the number of the failed check.
const struct
{
	const char *name;
	const char *source;
} hand_programs[] = {
	{ "calls, jumps and the stack", R"(
	ldi r20, 1
	ldi r16, 0x34
	push r16
	rcall sub1          ; r17 = 0x5a
	pop r18
	cpi r18, 0x34
	brne fail
	ldi r20, 2
	cpi r17, 0x5a
	brne fail
	ldi r20, 3
	call sub2           ; r17 += 1
	cpi r17, 0x5b
	brne fail
	ldi r20, 4
	ldi r30, low(sub1)
	ldi r31, high(sub1)
	icall
	cpi r17, 0x5a
	brne fail
	ldi r20, 5
	ldi r30, low(there)
	ldi r31, high(there)
	ijmp
	rjmp fail
there:
	jmp far
	rjmp fail
retaddr:
	rcall peek          ; r25:r24 = the return address seen from the stack
back:
	ldi r20, 6
	cpi r24, low(back)
	brne fail
	cpi r25, high(back)
	brne fail
	ldi r20, 0
	rjmp done
sub1:
	ldi r17, 0x5a
	ret
sub2:
	inc r17
	ret
peek:
	in r30, 0x3d
	in r31, 0x3e
	ldd r25, Z+1
	ldd r24, Z+2
	ret
far:
	rjmp retaddr
fail:
done:
	rjmp done
)" },
	{ "loads and stores", R"(
	ldi r20, 1
	ldi r26, 0x00
	ldi r27, 0x02
	ldi r16, 0x11
	st X+, r16
	ldi r16, 0x22
	st X+, r16
	st X, r16
	ld r17, -X
	cpi r17, 0x22
	brne fail
	ldi r20, 2
	ldi r28, 0x10
	ldi r29, 0x02
	ldi r30, 0x20
	ldi r31, 0x02
	ldi r16, 0x33
	st Y+, r16
	st -Y, r16
	st Z+, r16
	st -Z, r16
	std Y+5, r16
	std Z+63, r16
	std Y+63, r30
	ld r18, Y+
	ld r18, -Y
	ld r19, Z+
	ld r19, -Z
	ldd r21, Y+5
	ldd r22, Z+63
	ld r23, Z
	ld r24, Y
	cp r21, r22
	brne fail
	ldi r20, 3
	sts 0x0300, r16
	lds r25, 0x0300
	cp r25, r16
	brne fail
	ldi r20, 4
	ldi r30, low(table * 2)
	ldi r31, high(table * 2)
	lpm
	lpm r17, Z+
	lpm r18, Z+
	lpm r19, Z
	cpi r18, 0xbe
	brne fail
	ldi r20, 5
	in r16, 0x3f
	sts 0x0301, r16
	ldi r16, 0x0f
	out 0x3f, r16
	in r17, 0x3f
	cpi r17, 0x0f
	brne fail
	ldi r20, 0
	rjmp done
table:
	.db 0xef, 0xbe, 0xad, 0xde
fail:
done:
	rjmp done
)" },
	{ "branches on every SREG bit", R"(
	ldi r26, 0x00
	ldi r27, 0x01
	ldi r16, 0x00
	out 0x3f, r16
	brbs 0, l0
	st X+, r16
l0:	brbc 0, l1
	st X+, r16
l1:	brcs l2
	brcc l2
	st X+, r16
l2:	ldi r16, 0x7f
	out 0x3f, r16
	brbs 1, l3
	st X+, r16
l3:	brbc 2, l4
	st X+, r16
l4:	brbs 3, l5
	st X+, r16
l5:	brbs 4, l6
	st X+, r16
l6:	brbs 5, l7
	st X+, r16
l7:	brbs 6, l8
	st X+, r16
l8:	brbs 7, l9
	st X+, r16
l9:	ldi r17, 10
loop:
	dec r17
	brne loop
	brlt l10
	brge l10
	st X+, r16
l10:
	ldi r20, 0
done:
	rjmp done
)" },
};

TEST_F(avr8_test, HandWrittenProgramsCheckThemselves)
{
	for (const auto &h : hand_programs)
	{
		asm_program p;
		if (!cputest_assemble(ASM_AVRA, h.source, 0, p))
			return;
		for (const game_driver *driver : machines)
		{
			start(driver, p.bytes);
			ASSERT_GE(run_to(p.labels.at("done"), 10000), 0) << h.name << " on " << driver->name;
			// Address 20 is R20. A program loads the number of a check before making it, and a
			// branch to fail goes straight to done, so the number is still there: a wrong r17
			// after icall leaves 4.
			EXPECT_EQ(mem(20), 0) << h.name << " on " << driver->name << ": check " << int(mem(20)) << " failed";
			shutdown();
		}
	}
}

/* ----- C programs ----- */

const struct
{
	const char *name;
	// main leaves 1 in result on success, otherwise a mask of the failed checks. The masks start
	// at 02h, so bit 0 is never a failure, and a result still 0 means that main did not get as far
	// as storing it.
	const char *source;
} c_programs[] = {
	{ "arithmetic, sorting and CRCs", R"(
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
volatile uint8_t result;
volatile uint16_t seed = 12345;
static uint16_t crc_bits(const uint8_t *p, uint16_t n)
{
	uint16_t crc = 0xffff;
	while (n--)
	{
		crc ^= *p++;
		for (uint8_t i = 0; i < 8; i++)
			crc = (crc & 1) ? (crc >> 1) ^ 0xa001 : crc >> 1;
	}
	return crc;
}
static uint16_t table[256];
static uint16_t crc_table(const uint8_t *p, uint16_t n)
{
	uint16_t crc = 0xffff;
	while (n--)
		crc = (crc >> 8) ^ table[(crc ^ *p++) & 0xff];
	return crc;
}
static int cmp(const void *a, const void *b)
{
	int16_t x = *(const int16_t *)a, y = *(const int16_t *)b;
	return x < y ? -1 : x > y;
}
static int16_t values[64];
static uint8_t bytes[200];
int main(void)
{
	uint8_t fails = 0;
	for (uint16_t i = 0; i < 256; i++)
	{
		uint16_t crc = i;
		for (uint8_t b = 0; b < 8; b++)
			crc = (crc & 1) ? (crc >> 1) ^ 0xa001 : crc >> 1;
		table[i] = crc;
	}
	uint16_t s = seed;
	for (uint8_t i = 0; i < sizeof(bytes); i++)
	{
		s = s * 25173u + 13849u;
		bytes[i] = s >> 8;
	}
	if (crc_bits(bytes, sizeof(bytes)) != crc_table(bytes, sizeof(bytes)))
		fails |= 0x02;
	int32_t sum = 0;
	for (uint8_t i = 0; i < 64; i++)
	{
		s = s * 25173u + 13849u;
		values[i] = (int16_t)s;
		sum += values[i];
	}
	qsort(values, 64, sizeof(values[0]), cmp);
	int32_t after = 0;
	for (uint8_t i = 0; i < 64; i++)
	{
		after += values[i];
		if (i && values[i - 1] > values[i])
			fails |= 0x04;
	}
	if (after != sum)
		fails |= 0x08;
	for (uint16_t i = 1; i < 300; i += 7)
	{
		uint32_t a = (uint32_t)seed * i + 77777ul, b = i * 3u + 1u;
		uint32_t q = a / b, r = a % b;
		if (q * b + r != a || r >= b)
			fails |= 0x10;
		int32_t sa = -(int32_t)a;
		if (sa / (int32_t)b != -(int32_t)q)
			fails |= 0x20;
		int16_t x = (int16_t)(i * 113) - 20000;
		if ((x >> 3) != x / 8 - ((x % 8) < 0))
			fails |= 0x40;
	}
	result = fails ? fails : 1;
	return 0;
}
)" },
	{ "calls through pointers, switch tables and setjmp", R"(
#include <stdint.h>
#include <setjmp.h>
volatile uint8_t result;
volatile uint8_t pick = 3;
static jmp_buf env;
static uint8_t twice(uint8_t x) { return x * 2; }
static uint8_t plus7(uint8_t x) { return x + 7; }
static uint8_t swapn(uint8_t x) { return (x << 4) | (x >> 4); }
static uint8_t (*const ops[])(uint8_t) = { twice, plus7, swapn };
static __attribute__((noinline)) void deep(uint8_t n)
{
	if (n == 0)
		longjmp(env, 42);
	deep(n - 1);
}
static __attribute__((noinline)) uint16_t classify(uint8_t v)
{
	switch (v)
	{
		case 0: return 100;
		case 1: return 211;
		case 2: return 322;
		case 3: return 433;
		case 4: return 544;
		case 5: return 655;
		case 6: return 766;
		case 7: return 877;
		default: return 1;
	}
}
int main(void)
{
	uint8_t fails = 0;
	uint8_t v = pick;
	for (uint8_t i = 0; i < 30; i++)
		v = ops[i % 3](v);
	uint8_t w = pick;
	for (uint8_t i = 0; i < 30; i++)
		w = (i % 3 == 0) ? w * 2 : (i % 3 == 1) ? w + 7 : (uint8_t)((w << 4) | (w >> 4));
	if (v != w)
		fails |= 0x02;
	uint16_t total = 0;
	for (uint8_t i = 0; i < 10; i++)
		total += classify((uint8_t)(i + pick - 3));
	if (total != 100 + 211 + 322 + 433 + 544 + 655 + 766 + 877 + 1 + 1)
		fails |= 0x04;
	int r = setjmp(env);
	if (r == 0)
	{
		deep(pick * 4);
		fails |= 0x08;
	}
	else if (r != 42)
		fails |= 0x10;
	result = fails ? fails : 1;
	return 0;
}
)" },
};

TEST_F(avr8_test, CProgramsCheckThemselves)
{
	for (const auto &c : c_programs)
	{
		asm_program p;
		if (!cputest_assemble(ASM_AVR_C, c.source, 0, p))
			return;
		// The loop in the avr-libc startup code where a program ends up after main returns, so
		// result has been written by the time run_to stops.
		const uint32_t stop = p.labels.at("__stop_program");
		for (const game_driver *driver : machines)
		{
			const std::string where = std::string(c.name) + " on " + driver->name;
			start(driver, p.bytes);
			set_mem(0x5d, 0xff);
			set_mem(0x5e, 0x04);
			// The budget is 2.5 seconds of emulated time at 8 MHz.
			ASSERT_GE(run_to(stop, 20000000), 0) << where;
			EXPECT_EQ(mem(p.labels.at("result")), 1) << where << ": failures " << std::hex << int(mem(p.labels.at("result")));
			// No unsupported opcode or other message may be logged on the way. gtest evaluates the
			// streamed text only when the check fails, so logged()[0] is not touched while the log
			// is empty.
			EXPECT_TRUE(logged().empty()) << where << ": " << logged()[0];
			shutdown();
		}
	}
}

/* ----- the core's own edges ----- */

TEST_F(avr8_test, PcWrapsAndTheDebuggerSeesBytes)
{
	// 2000h bytes are 1000h words, which puts the last NOP at word FFFh, directly before the wrap.
	std::vector<uint8_t> image(0x2000, 0x00);   // NOPs
	image[0] = 0x0f;                             // LDI r16, 0xff (EF0F)
	image[1] = 0xef;
	start(&avr8_driver, image);
	set_reg(REG_GENPC, 0x1ffe);
	EXPECT_EQ(state()->pc, 0xfffu);
	EXPECT_EQ(step(), 1);
	// The step itself does not wrap PC: it holds word 1000h, shown as byte 2000h. Only the next
	// fetch brings the address back to 0, which the LDI there proves by filling R16.
	EXPECT_EQ(reg(REG_GENPC), 0x2000u) << "PC leaves the instruction at 1000h";
	EXPECT_EQ(step(), 1);
	EXPECT_EQ(mem(16), 0xff) << "the fetch wrapped to 0";
	set_reg(REG_GENPC, 0x0100);
	EXPECT_EQ(state()->pc, 0x80u);
}

TEST_F(avr8_test, InterruptsAreTakenAtOnceOrLost)
{
	start(&avr8_driver, std::vector<uint8_t>(64, 0x00));
	set_mem(0x5d, 0xff);
	set_mem(0x5e, 0x04);
	execute(4);   // PC 4
	assert_irq(3);
	clear_irq(3);
	EXPECT_EQ(state()->pc, 4u) << "I clear: lost";
	set_mem(0x5f, 0x80);
	assert_irq(3);
	EXPECT_EQ(state()->pc, 3u);
	EXPECT_EQ(mem(0x5f), 0x00) << "I cleared";
	// Two bytes were pushed from 04FFh down, low byte first: 04h at 04FFh, then 00h at 04FEh, for
	// the return address 0004h.
	EXPECT_EQ(sp(), 0x04fd);
	EXPECT_EQ(mem(0x4fe), 0x00) << "return address high byte at SP + 1";
	EXPECT_EQ(mem(0x4ff), 0x04);
	clear_irq(3);
	// RETI returns there and sets I
	load(6, { 0x18, 0x95 });
	EXPECT_EQ(step(), 4);
	EXPECT_EQ(state()->pc, 4u);
	EXPECT_EQ(mem(0x5f), 0x80);
}

TEST_F(avr8_test, EncodingsTheDeviceCannotHaveAreLoggedAndSkipped)
{
	// ELPM (95D8), EIJMP (9419), XCH (9204), DES (940B), reserved 9003, then LDI r16, 1
	start(&avr8_handlers_driver, { 0xd8, 0x95, 0x19, 0x94, 0x04, 0x92, 0x0b, 0x94, 0x03, 0x90, 0x01, 0xe0 });
	int32_t cycles = 0;
	for (int i = 0; i < 5; i++)
		cycles += step();
	// Each skipped encoding costs one cycle and one word, so the five leave PC on the LDI. The log
	// has only two lines because 95D8, 9419 and 940B share their top six bits, as do 9204 and
	// 9003; the addresses in it are byte addresses.
	EXPECT_EQ(cycles, 5);
	EXPECT_EQ(state()->pc, 5u);
	step();
	EXPECT_EQ(mem(16), 1);
	// once for each row of opcodes (the top six bits: 94xx-97xx, 90xx-93xx)
	EXPECT_EQ(logged(), (std::vector<std::string>{ "AVR8: unsupported opcode (95d8) at 0000 skipped\n",
	                                               "AVR8: unsupported opcode (9204) at 0004 skipped\n" }));
}

TEST_F(avr8_test, SbcKeepsZOnlyWhenItWasSet)
{
	// SBC r16, r17 with equal operands and C = 0: Z stays as it was (a 16-bit compare's low byte decides)
	for (uint8_t z : { uint8_t(0x00), uint8_t(0x02) })
	{
		// The bytes are the word 0B01h, low byte first. 42h - 42h - 0 is zero both times, so only
		// the Z put into SREG beforehand can make the two passes differ.
		start(&avr8_driver, { 0x01, 0x0b });
		set_mem(16, 0x42);
		set_mem(17, 0x42);
		set_mem(0x5f, z);
		step();
		EXPECT_EQ(mem(0x5f) & 0x02, z);
		shutdown();
	}
}

// What keeping Z through SBC and CPC is for: avr-gcc compares 16-bit values
// with CP and CPC, and a Z taken from CPC's byte alone would call 5 and 3 equal.
TEST_F(avr8_test, CompiledSixteenBitComparesSeeEveryByte)
{
	asm_program p;
	if (!cputest_assemble(ASM_AVR_C, R"(
#include <stdint.h>
volatile uint8_t result;
volatile uint16_t pairs[][2] = { { 5, 3 }, { 0x0100, 0x0000 }, { 0x0001, 0x0101 }, { 0x1234, 0x1234 } };
int main(void)
{
	uint8_t equal = 0;
	for (uint8_t i = 0; i < 4; i++)
		equal = (uint8_t)((equal << 1) | (pairs[i][0] == pairs[i][1]));
	result = equal;
	return 0;
}
)", 0, p))
		return;
	start(&avr8_driver, p.bytes);
	set_mem(0x5d, 0xff);
	set_mem(0x5e, 0x04);
	ASSERT_GE(run_to(p.labels.at("__stop_program"), 200000), 0);
	// Here result is not a pass mark: each pair shifts in one bit, the first pair ending in bit 3.
	// The right answers 0, 0, 0, 1 give 01h; were 5 and 3 also taken as equal, it would read 09h.
	EXPECT_EQ(mem(p.labels.at("result")), 0x01) << "only the last pair is equal";
}

TEST_F(avr8_test, RegisterTextsAndOutToSreg)
{
	// LDI r31, 0xC3 / OUT 0x3F, r31
	start(&avr8_driver, { 0xf3, 0xec, 0xff, 0xbf });
	steps(2);
	// I/O address 3Fh is data address 5Fh. C3h is 1100 0011 in binary, which sets I, T, Z and C,
	// the four letters in the text below.
	EXPECT_EQ(mem(0x5f), 0xc3);
	auto text = [&](uint32_t index) { return std::string(device_get_info_string(cpu, CPUINFO_STR_REGISTER + index)); };
	EXPECT_EQ(text(AVR8_SREG), "SREG: IT----ZC");
	EXPECT_EQ(text(AVR8_R0 + 31), "R31: c3");
	EXPECT_EQ(text(AVR8_R0 + 5), "R5:  00");
	// Z is R31:R30, and the program loaded only its high half with C3h.
	EXPECT_EQ(text(AVR8_Z), "Z: c300");
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + AVR8_SREG), 0xc3);
}

} // anonymous namespace
