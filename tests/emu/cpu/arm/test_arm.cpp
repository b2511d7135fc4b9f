// The 26-bit ARM core on a test machine: 1 MB of RAM at 0 and a counting
// device word at 3400000h. Programs are built with GNU as for the ARM3 (the
// last assembler target with the status in R15), the rules as tables of
// cases, the interrupt inputs as levels.
#include "cputest.h"
#include "emu/cpu/arm/arm.h"
#include "emu/cpu/arm/armdasm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/* ----- the machine ----- */

constexpr uint32_t DEVICE = 0x3400000;
uint32_t device_word = 0;
int device_reads = 0;

uint32_t device_r(address_space *, offs_t, uint32_t)
{
	device_reads++;
	return device_word;
}

void device_w(address_space *, offs_t, uint32_t data, uint32_t) { device_word = data; }

ADDRESS_MAP_START(arm_program_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x000000, 0x0fffff) AM_RAM
	AM_RANGE(DEVICE, DEVICE + 3) AM_READWRITE(device_r, device_w)
ADDRESS_MAP_END

MCONFIG_START(arm_config)
	MCONFIG_CPU_ADD("maincpu", arm_get_info, 8000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, arm_program_map)
MCONFIG_END

constexpr game_driver arm_driver = make_test_driver("armtest", arm_config);

constexpr uint32_t CODE = 0x1000;
constexpr uint32_t N = ARM_N, Z = ARM_Z, C = ARM_C, V = ARM_V, I = ARM_I, F = ARM_F;
constexpr uint32_t USER = ARM_MODE_USER, FIQ = ARM_MODE_FIQ, IRQ = ARM_MODE_IRQ, SVC = ARM_MODE_SVC;

// Registers of the current mode by name; PC is R15's PC bits.
constexpr uint8_t bank_map[4][16] = {
	{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 },
	{ 0, 1, 2, 3, 4, 5, 6, 7, 16, 17, 18, 19, 20, 21, 22, 15 },
	{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 23, 24, 15 },
	{ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 25, 26, 15 },
};

arm_state *state_of(cpu_test &t) { return t.context<arm_state>(); }
uint32_t &slot(cpu_test &t, int n)
{
	arm_state *s = state_of(t);
	return s->sArmRegister[bank_map[s->sArmRegister[15] & 3][n]];
}
template<int R> uint64_t get_reg(cpu_test &t) { return slot(t, R); }
template<int R> void set_reg(cpu_test &t, uint64_t v) { slot(t, R) = uint32_t(v); }
uint64_t get_pc(cpu_test &t) { return state_of(t)->sArmRegister[15] & ARM_PC_BITS; }
void set_pc(cpu_test &t, uint64_t v)
{
	uint32_t &r15 = state_of(t)->sArmRegister[15];
	r15 = (r15 & ~ARM_PC_BITS) | (uint32_t(v) & ARM_PC_BITS);
}

#define ARMTEST_REG(name, n) { name, nullptr, 0, 0, get_reg<n>, set_reg<n> }
// clang-format off
const std::vector<cpu_test_register> registers = {
	ARMTEST_REG("R0", 0), ARMTEST_REG("R1", 1), ARMTEST_REG("R2", 2), ARMTEST_REG("R3", 3),
	ARMTEST_REG("R4", 4), ARMTEST_REG("R5", 5), ARMTEST_REG("R6", 6), ARMTEST_REG("R7", 7),
	ARMTEST_REG("R8", 8), ARMTEST_REG("R9", 9), ARMTEST_REG("R10", 10), ARMTEST_REG("R11", 11),
	ARMTEST_REG("R12", 12), ARMTEST_REG("SP", 13), ARMTEST_REG("LR", 14), ARMTEST_REG("R15", 15),
	{ "PC", nullptr, 0, 0, get_pc, set_pc },
};
// clang-format on
#undef ARMTEST_REG

const cpu_test_core arm_core = { arm_get_info, 8000000, 20, 32, 0, nullptr, CODE, {}, ASM_ARM26, nullptr, registers };

class arm_test : public cpu_test
{
protected:
	arm_test() : cpu_test(arm_core) {}

	void start()
	{
		device_word = 0;
		device_reads = 0;
		boot(&arm_driver);
	}
	arm_state *state() { return context<arm_state>(); }
	uint32_t &r(int n) { return slot(*this, n); }
	uint32_t &r15() { return state()->sArmRegister[15]; }
	uint32_t *cr() { return state()->coproRegister; }
	uint32_t word(uint32_t at) { return memory_read_dword_32le(program, at); }

	// Assembles at CODE and sets R15 to status plus CODE; false where the
	// assembler is missing outside CI.
	bool code(const std::string &source, uint32_t status = I | F | SVC, asm_program *out = nullptr)
	{
		asm_program p;
		if (!cputest_assemble(ASM_ARM26, source, CODE, p))
			return false;
		load(CODE, p.bytes);
		r15() = status | CODE;
		if (out != nullptr)
			*out = std::move(p);
		return true;
	}
	uint32_t mode() { return r15() & 3; }
};

/* ----- reset, texts and set-info ----- */

TEST_F(arm_test, ResetEntersSupervisorModeWithInterruptsOff)
{
	start();
	EXPECT_EQ(r15(), 0x0c000003u);
	EXPECT_EQ(reg(ARM_PC), 0u);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "----IF SVC ");
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_LINES), 2);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_MIN_CYCLES), 3);

	// texts of every kind of register
	state()->sArmRegister[10] = 0xabcdef01;
	state()->sArmRegister[16] = 0x88;
	state()->sArmRegister[26] = 0x1234;
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + ARM_PC), "PC  :00000000");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + ARM_R0 + 10), "R10 :abcdef01");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + ARM_R15), "R15 :0c000003");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + ARM_FR8), "FR8 :00000088");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + ARM_SR14), "SR14:00001234");
	EXPECT_EQ(reg(REG_GENSP), 0u);
	set_reg(REG_GENSP, 0x8000);   // R13 of supervisor mode
	EXPECT_EQ(state()->sArmRegister[25], 0x8000u);

	// the PC through set-info keeps the status; bits outside 25-2 change it
	set_reg(ARM_PC, 0x2000);
	EXPECT_EQ(r15(), 0x0c002003u);
	set_reg(REG_GENPC, 0xf0000000u | 0x100);
	EXPECT_EQ(r15(), 0xfc000103u);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "NZCVIF SVC ");
	r15() = 0x00000000;
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "------ USER");
	r15() = 0x00000002;
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "------ IRQ ");
}

/* ----- programs ----- */

// A self-checking program: loops, a subroutine with a stack frame, multiply,
// byte and word transfers with every indexing form, a 64-bit add with
// ADC, conditional execution and the shifter.
TEST_F(arm_test, SelfCheckingProgram)
{
	start();
	const std::string source = R"(
		mov   sp, #0x8000
		mov   r0, #10
		mov   r1, #0
	sum:
		add   r1, r1, r0
		subs  r0, r0, #1
		bne   sum
		cmp   r1, #55
		bne   fail
		mov   r0, #6
		bl    square_plus_one
		cmp   r0, #37
		bne   fail
		mov   r2, #7
		mov   r3, #3
		mla   r4, r2, r3, r2        @ 7 * 3 + 7
		cmp   r4, #28
		bne   fail
		adr   r5, data
		ldr   r6, [r5]
		ldr   r7, =0x12345678
		cmp   r6, r7
		bne   fail
		ldrb  r6, [r5, #1]          @ little-endian: 56h
		cmp   r6, #0x56
		bne   fail
		ldr   r6, [r5, #1]          @ a rotated word
		ldr   r7, =0x78123456
		cmp   r6, r7
		bne   fail
		mov   r8, #0x9000
		mov   r6, #0xaa
		strb  r6, [r8], #1          @ post-indexed
		strb  r6, [r8, #1]!         @ pre-indexed with write-back
		ldr   r7, [r8, #-2]
		ldr   r9, =0x00aa00aa
		cmp   r7, r9
		bne   fail
		sub   r8, r8, #2
		cmp   r8, #0x9000
		bne   fail
		@ 64-bit add: FFFFFFFF:FFFFFFFF + 0:1
		mvn   r0, #0
		mvn   r1, #0
		adds  r0, r0, #1
		adc   r1, r1, #0
		orrs  r2, r0, r1
		bne   fail
		@ conditions: a skipped instruction changes nothing
		movs  r3, #0
		moveq r3, #1
		movne r3, #2
		cmp   r3, #1
		bne   fail
		@ RRX through the carry
		mov   r4, #1
		movs  r4, r4, rrx           @ carry in 0, out 1
		mov   r4, #0
		mov   r4, r4, rrx           @ the carry back into bit 31
		cmp   r4, #0x80000000
		bne   fail
		@ a block moved up and back
		ldmia r5, {r0-r1}
		stmdb sp!, {r0-r1}
		ldmia sp!, {r2-r3}
		cmp   r2, r0
		cmpeq r3, r1
		bne   fail
		cmp   sp, #0x8000
		bne   fail
	pass:
		b     pass
	fail:
		b     fail
	square_plus_one:
		stmfd sp!, {r4, lr}
		mul   r4, r0, r0
		add   r0, r4, #1
		ldmfd sp!, {r4, pc}
	data:
		.word 0x12345678, 0xcafef00d
		.ltorg
	)";
	asm_program program;
	if (!code(source, I | F | SVC, &program))
		return;
	EXPECT_EQ(run_to_pass_or_fail(program, 20000, 100), "pass") << std::hex << r15();
	EXPECT_EQ(r15() & 0x0c000003u, I | F | SVC);   // the masks and mode came back with the PC
}

// Every instruction that leaves R15's PC alone moves it by one word, as the
// disassembler's length says.
TEST_F(arm_test, PcAdvance)
{
	pc_advance_plan plan;
	uint32_t w = 0x12345678;
	for (int i = 0; i < 20000; i++)
	{
		w = w * 1664525u + 1013904223u;
		plan.opcodes.push_back({ uint8_t(w), uint8_t(w >> 8), uint8_t(w >> 16), uint8_t(w >> 24) });
	}
	plan.filler = {};
	plan.branches = [](const std::vector<uint8_t> &o) {
		const uint32_t insn = uint32_t(o[0]) | uint32_t(o[1]) << 8 | uint32_t(o[2]) << 16 | uint32_t(o[3]) << 24;
		const uint32_t rn = (insn >> 16) & 15, rd = (insn >> 12) & 15;
		if ((insn & 0x0fc000f0u) == 0x00000090u)
			return rd == 15 || rn == 15;
		switch ((insn >> 25) & 7)
		{
			case 2: case 3:   // R15 loaded, or written back
				return ((insn >> 20) & 1 && rd == 15) || (rn == 15 && ((insn >> 21) & 1 || !((insn >> 24) & 1)));
			case 4: return ((insn >> 20) & 1 && (insn & 0x8000)) || (rn == 15 && (insn >> 21) & 1);
			case 5: return true;
			case 7: return (insn >> 24) & 1 || ((insn >> 20) & 1 && (insn & 0x10) && rd == 15);
			case 6: return false;
			default: return rd == 15;
		}
	};
	plan.address = 0x80000;
	for (const char *r : { "R0", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "R9", "R10", "R11", "R12", "SP", "LR" })
		plan.registers.push_back({ r, 0x40000 });
	plan.minimum = 14000;
	check_pc_advance(plan);
}

/* ----- R15, the modes and the banks ----- */

struct status_case
{
	const char *name;
	const char *source;   // at CODE
	uint32_t    status;   // R15 before, outside the PC
	uint32_t    r14;
	uint32_t    r15_after;
};

TEST_F(arm_test, StatusChangesThroughR15)
{
	// clang-format off
	const status_case cases[] = {
		{ "TEQP from SVC sets the masks, keeps the PC", "teqp pc, #0x0c000003", SVC, 0, 0x0c000003u | (CODE + 4) },
		{ "TEQP from SVC to user mode", "teqp pc, #0", I | F | SVC, 0, CODE + 4 },
		{ "TEQP from SVC to IRQ mode with flags", "teqp pc, #0xa0000002", SVC, 0, 0xa0000002u | (CODE + 4) },
		{ "TEQP from user only changes the flags", "teqp pc, #0x0c000003", N | Z | USER, 0, CODE + 4 },
		{ "TEQP from user sets flags", "teqp pc, #0xf0000000", USER, 0, 0xf0000000u | (CODE + 4) },
		{ "MOVS PC, R14 in SVC restores the status", "movs pc, lr", I | F | SVC, 0x60000000u | 0x2000 | IRQ,
		  0x60000000u | 0x2000 | IRQ },
		{ "MOVS PC, R14 in user keeps I, F and the mode", "movs pc, lr", USER, 0xfc000003u | 0x2000,
		  0xf0000000u | 0x2000 },
		{ "MOV PC, R14 keeps the status", "mov pc, lr", C | F | SVC, 0xfc000002u | 0x2000, C | F | SVC | 0x2000 },
		{ "SUBS PC, R14, #4 returns from an interrupt", "subs pc, lr, #4", I | IRQ, Z | 0x2004, Z | 0x2000 },
		{ "CMN with Rd 15 is CMNP", "cmnp pc, #0x40000000", N | SVC, 0, 0x40000000u | (CODE + 4) },
	};
	// clang-format on
	start();
	for (const status_case &c : cases)
	{
		if (!code(c.source, c.status))
			return;
		r(14) = c.r14;
		EXPECT_EQ(step(), 3) << c.name;
		EXPECT_EQ(r15(), c.r15_after) << c.name;
	}
}

// Each mode writes R8-R14 and reads back its own.
TEST_F(arm_test, FourModesFourBanks)
{
	start();
	const std::string source = R"(
		mov   r8, #0x18
		mov   r13, #0x1d
		mov   r14, #0x1e
		teqp  pc, #0x0c000001     @ FIQ
		mov   r0, r0
		mov   r8, #0xf8
		mov   r12, #0xfc
		mov   r13, #0xfd
		mov   r14, #0xfe
		teqp  pc, #0x0c000002     @ IRQ
		mov   r0, r0
		mov   r12, #0x2c
		mov   r13, #0x2d
		mov   r14, #0x2e
		teqp  pc, #0              @ user
		mov   r0, r0
		mov   r8, #0x08
		mov   r12, #0x0c
		mov   r13, #0x0d
		mov   r14, #0x0e
		swi   0                   @ back to supervisor, R14_svc the return
	)";
	if (!code(source))
		return;
	for (int i = 0; i < 21; i++)
		step();
	const uint32_t *slots = state()->sArmRegister;
	// user (shared by IRQ and SVC for R8-R12)
	EXPECT_EQ(slots[8], 0x08u);
	EXPECT_EQ(slots[12], 0x0cu);   // IRQ's 2Ch overwritten by user mode
	EXPECT_EQ(slots[13], 0x0du);
	EXPECT_EQ(slots[14], 0x0eu);
	// FIQ
	EXPECT_EQ(slots[16], 0xf8u);
	EXPECT_EQ(slots[20], 0xfcu);
	EXPECT_EQ(slots[21], 0xfdu);
	EXPECT_EQ(slots[22], 0xfeu);
	// IRQ
	EXPECT_EQ(slots[23], 0x2du);
	EXPECT_EQ(slots[24], 0x2eu);
	// supervisor: R14 got the SWI's return (user mode, I and F clear)
	EXPECT_EQ(slots[25], 0x1du);
	EXPECT_EQ(slots[26], CODE + 21 * 4u);
	EXPECT_EQ(r15(), I | SVC | 8u);
}

/* ----- interrupts ----- */

// A user-mode loop counting in R0. The IRQ vector at 18h branches to a
// handler at 40h that counts in R10; the FIQ handler sits at its vector, 1Ch,
// and counts in R1. Both return with SUBS PC, R14, #4.
const char *const interrupt_program = R"(
	loop:
		add   r0, r0, #1
		b     loop
	)";

// Hand-encoded, each word checked against our disassembler.
void put_handlers(cpu_test &t)
{
	struct
	{
		uint32_t    address, word;
		const char *text;
	} const words[] = {
		{ 0x18, 0xea000008, "B       $40" },
		{ 0x1c, 0xe2811001, "ADD     R1, R1, #$1" },
		{ 0x20, 0xe25ef004, "SUBS    R15, R14, #$4" },
		{ 0x40, 0xe28aa001, "ADD     R10, R10, #$1" },
		{ 0x44, 0xe25ef004, "SUBS    R15, R14, #$4" },
	};
	for (const auto &w : words)
	{
		const uint8_t bytes[4] = { uint8_t(w.word), uint8_t(w.word >> 8), uint8_t(w.word >> 16), uint8_t(w.word >> 24) };
		char text[DASM_BUFFER_SIZE];
		arm_disassemble(nullptr, text, w.address, bytes, bytes, 0);
		EXPECT_STREQ(text, w.text);
		memory_write_dword_32le(t.program, w.address, w.word);
	}
}

TEST_F(arm_test, IrqIsALevelTakenAtTheNextInstruction)
{
	start();
	if (!code(interrupt_program, USER))
		return;
	put_handlers(*this);
	step();
	EXPECT_EQ(r(0), 1u);
	set_line(ARM_LINE_IRQ, ASSERT_LINE);   // taken at once, after the instruction before
	EXPECT_EQ(mode(), IRQ);
	EXPECT_EQ(r15(), I | IRQ | 0x18u);
	EXPECT_EQ(state()->sArmRegister[24], CODE + 4 + 4u);   // R15 + 4, status with it: returns with SUBS PC, LR, #4
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + ARM_LINE_IRQ), 0);   // not pending in IRQ mode
	step();   // b 40h
	step();   // add r10
	step();   // subs pc, lr, #4: back in user mode with the line still high...
	EXPECT_EQ(r(10), 1u);
	// ...so it is entered again at once
	EXPECT_EQ(mode(), IRQ);
	EXPECT_EQ(state()->sArmRegister[24], CODE + 4 + 4u);
	set_line(ARM_LINE_IRQ, CLEAR_LINE);
	for (int i = 0; i < 3; i++)
		step();
	EXPECT_EQ(r(10), 2u);
	EXPECT_EQ(mode(), USER);
	EXPECT_EQ(r15() & ARM_PC_BITS, CODE + 4);
	step();
	step();
	EXPECT_EQ(r(0), 2u);
	EXPECT_TRUE(acks().empty());
}

// A new IRQ raised while its handler runs is taken when the handler returns:
// nothing is lost while the CPU is in IRQ mode.
TEST_F(arm_test, IrqRaisedInsideItsHandlerIsNotLost)
{
	start();
	if (!code(interrupt_program, USER))
		return;
	put_handlers(*this);
	set_line(ARM_LINE_IRQ, ASSERT_LINE);
	EXPECT_EQ(mode(), IRQ);
	set_line(ARM_LINE_IRQ, CLEAR_LINE);
	step();   // b 40h
	set_line(ARM_LINE_IRQ, ASSERT_LINE);   // a second device
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + ARM_LINE_IRQ), 0);
	step();
	step();   // returns to user mode, and enters again
	EXPECT_EQ(r(10), 1u);
	EXPECT_EQ(mode(), IRQ);
	set_line(ARM_LINE_IRQ, CLEAR_LINE);
	for (int i = 0; i < 3; i++)
		step();
	EXPECT_EQ(r(10), 2u);
	EXPECT_EQ(mode(), USER);
}

TEST_F(arm_test, FiqFirstThenTheIrqItMasked)
{
	start();
	if (!code(interrupt_program, USER))
		return;
	put_handlers(*this);
	r15() |= I | F;   // both masked while the lines rise
	set_line(ARM_LINE_IRQ, ASSERT_LINE);
	set_line(ARM_LINE_FIQ, ASSERT_LINE);
	EXPECT_EQ(mode(), USER);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + ARM_LINE_IRQ), 1);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + ARM_LINE_FIQ), 1);
	r15() &= ~(I | F);
	step();   // add r0; then FIQ over IRQ
	EXPECT_EQ(r15(), I | F | FIQ | 0x1cu);
	EXPECT_EQ(state()->sArmRegister[22], CODE + 4 + 4u);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + ARM_LINE_FIQ), 0);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + ARM_LINE_IRQ), 1);   // waits for I
	set_line(ARM_LINE_FIQ, CLEAR_LINE);
	step();   // add r1
	step();   // subs pc, lr, #4: user mode, I clear: the IRQ now
	EXPECT_EQ(r(1), 1u);
	EXPECT_EQ(r15(), I | IRQ | 0x18u);
	EXPECT_EQ(state()->sArmRegister[24], CODE + 4 + 4u);
	set_line(ARM_LINE_IRQ, CLEAR_LINE);
}

TEST_F(arm_test, SwiAndUndefinedInstructions)
{
	start();
	if (!code("swi 0x123456\n", C | USER))
		return;
	EXPECT_EQ(step(), 3);
	EXPECT_EQ(r15(), C | I | SVC | 8u);
	EXPECT_EQ(state()->sArmRegister[26], C | USER | (CODE + 4));
	// LDC/STC space: logged and skipped
	memory_write_dword_32le(program, CODE, 0xec000000);   // an STC
	r15() = SVC | CODE;
	EXPECT_EQ(step(), 1);
	EXPECT_EQ(r15(), SVC | (CODE + 4));
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "00001003:  Undefined instruction\n");
	// a run of them says it once
	memory_write_dword_32le(program, CODE + 4, 0xec000000);
	r15() = SVC | CODE;
	EXPECT_EQ(step(), 1);
	EXPECT_EQ(step(), 1);
	EXPECT_EQ(r15(), SVC | (CODE + 8));
	EXPECT_EQ(logged().size(), 1u);
}

/* ----- the shifter ----- */

struct shift_case
{
	const char *source;
	uint32_t    r1, r2, carry_in;
	uint32_t    r0_after, carry_after;
	int         cycles;
};

// A register amount is the bottom five bits of Rs: 32 is an amount of 0
// (Rm as it is, C kept), 33 shifts by 1.
TEST_F(arm_test, ShiftsByRegisterUseTheBottomFiveBits)
{
	// clang-format off
	const shift_case cases[] = {
		{ "movs r0, r1, lsl r2", 0x80000001, 0, 1, 0x80000001, 1, 2 },
		{ "movs r0, r1, lsl r2", 0x80000001, 1, 0, 0x00000002, 1, 2 },
		{ "movs r0, r1, lsl r2", 0x80000001, 31, 0, 0x80000000, 0, 2 },
		{ "movs r0, r1, lsl r2", 0x80000001, 32, 0, 0x80000001, 0, 2 },
		{ "movs r0, r1, lsl r2", 0x80000001, 33, 1, 0x00000002, 1, 2 },
		{ "movs r0, r1, lsl r2", 0xffffffff, 255, 1, 0x80000000, 1, 2 },
		{ "movs r0, r1, lsl r2", 0x00000003, 0x101, 0, 0x00000006, 0, 2 },   // only the bottom five bits
		{ "movs r0, r1, lsr r2", 0x80000001, 32, 0, 0x80000001, 0, 2 },
		{ "movs r0, r1, lsr r2", 0x80000001, 33, 1, 0x40000000, 1, 2 },
		{ "movs r0, r1, lsr r2", 0xffffffff, 255, 1, 0x00000001, 1, 2 },
		{ "movs r0, r1, asr r2", 0x80000000, 32, 0, 0x80000000, 0, 2 },
		{ "movs r0, r1, asr r2", 0x80000000, 33, 0, 0xc0000000, 0, 2 },
		{ "movs r0, r1, asr r2", 0x7fffffff, 255, 1, 0, 1, 2 },
		{ "movs r0, r1, ror r2", 0x80000001, 32, 0, 0x80000001, 0, 2 },
		{ "movs r0, r1, ror r2", 0x80000001, 33, 0, 0xc0000000, 1, 2 },
		{ "movs r0, r1, ror r2", 0x00000002, 255, 0, 0x00000004, 0, 2 },
		// immediate amounts
		{ "movs r0, r1, ror #8", 0x00000080, 0, 0, 0x80000000, 1, 1 },
		{ "movs r0, r1, lsr #32", 0x80000000, 0, 0, 0, 1, 1 },
		{ "movs r0, r1, asr #32", 0x80000000, 0, 0, 0xffffffff, 1, 1 },
		{ "movs r0, r1, rrx", 0x00000003, 0, 1, 0x80000001, 1, 1 },
		{ "movs r0, r1", 0x00000000, 0, 1, 0, 1, 1 },
		{ "movs r0, #0x80000000", 0, 0, 0, 0x80000000, 1, 1 },   // a rotated immediate's bit 31
	};
	// clang-format on
	start();
	for (const shift_case &c : cases)
	{
		if (!code(c.source, (c.carry_in ? C : 0) | SVC))
			return;
		r(1) = c.r1;
		r(2) = c.r2;
		const std::string name = std::string(c.source) + " by " + std::to_string(c.r2);
		EXPECT_EQ(step(), c.cycles) << name;
		EXPECT_EQ(r(0), c.r0_after) << name;
		EXPECT_EQ((r15() & C) != 0, c.carry_after != 0) << name;
		EXPECT_EQ((r15() & Z) != 0, c.r0_after == 0) << name;
	}
}

/* ----- flags of the arithmetic ----- */

struct flag_case
{
	const char *source;
	uint32_t    r1, r2, flags_in;
	uint32_t    r0_after, flags_after;
};

TEST_F(arm_test, ArithmeticFlags)
{
	// clang-format off
	const flag_case cases[] = {
		{ "adds r0, r1, r2", 0x7fffffff, 1, 0, 0x80000000, N | V },
		{ "adds r0, r1, r2", 0xffffffff, 1, 0, 0, Z | C },
		{ "adcs r0, r1, r2", 0xffffffff, 0, C, 0, Z | C },
		{ "subs r0, r1, r2", 5, 5, 0, 0, Z | C },
		{ "subs r0, r1, r2", 4, 5, 0, 0xffffffff, N },
		{ "subs r0, r1, r2", 0x80000000, 1, 0, 0x7fffffff, C | V },
		{ "rsbs r0, r1, r2", 5, 4, 0, 0xffffffff, N },
		{ "sbcs r0, r1, r2", 5, 5, 0, 0xffffffff, N },
		{ "sbcs r0, r1, r2", 5, 5, C, 0, Z | C },
		{ "rscs r0, r1, r2", 0, 0, 0, 0xffffffff, N },
		{ "ands r0, r1, r2", 0xf0, 0x0f, V, 0, Z | V },   // logical: V kept
		{ "eors r0, r1, r2", 0x80000000, 0, C, 0x80000000, N | C },
		{ "bics r0, r1, r2", 0xff, 0x0f, 0, 0xf0, 0 },
		{ "mvns r0, r1", 0, 0, 0, 0xffffffff, N },
		{ "muls r0, r1, r2", 0xffffffff, 1, C | V, 0xffffffff, N | C | V },   // C and V kept
		{ "muls r0, r1, r2", 0x10000, 0x10000, 0, 0, Z },
		{ "cmp r1, r2", 1, 2, 0, 0x5555, N },
		{ "tst r1, r2", 1, 2, C, 0x5555, Z | C },
		{ "teq r1, r2", 0x80000000, 0, 0, 0x5555, N },
		{ "cmn r1, r2", 0xffffffff, 1, 0, 0x5555, Z | C },
		{ "add r0, r1, r2", 0xffffffff, 1, N, 0, N },   // no S: flags kept
	};
	// clang-format on
	start();
	for (const flag_case &c : cases)
	{
		if (!code(c.source, c.flags_in | SVC))
			return;
		r(0) = 0x5555;
		r(1) = c.r1;
		r(2) = c.r2;
		step();
		EXPECT_EQ(r(0), c.r0_after) << c.source << " " << c.r1 << ", " << c.r2;
		EXPECT_EQ(r15(), c.flags_after | SVC | (CODE + 4)) << c.source << " " << c.r1 << ", " << c.r2;
	}
}

/* ----- transfers ----- */

// LDR PC reads the word once; its PC bits replace R15's, and low bits that
// are not 0 move execution on by one word.
TEST_F(arm_test, LdrIntoPcReadsOnce)
{
	struct
	{
		uint32_t word, pc_after;
	} cases[] = { { 0x00008000, 0x8000 }, { 0x00008001, 0x8004 }, { 0xfc008003, 0x8004 } };
	start();
	for (const auto &c : cases)
	{
		if (!code("ldr pc, [r0]", C | I | SVC))
			return;
		r(0) = DEVICE;
		device_word = c.word;
		device_reads = 0;
		EXPECT_EQ(step(), 5);
		EXPECT_EQ(device_reads, 1) << std::hex << c.word;
		EXPECT_EQ(r15(), C | I | SVC | c.pc_after) << std::hex << c.word;   // the status is R15's own
	}
	// any other load from the device reads it once too
	if (!code("ldr r1, [r0]"))
		return;
	device_reads = 0;
	step();
	EXPECT_EQ(device_reads, 1);
}

TEST_F(arm_test, StoresOfR15CarryTheStatus)
{
	start();
	if (!code("stmdb sp!, {r0, pc}\n str pc, [r1]\n", N | I | SVC))
		return;
	r(13) = 0x8000;
	r(0) = 0x11;
	r(1) = 0x9000;
	EXPECT_EQ(step(), 3);   // n + 1
	EXPECT_EQ(r(13), 0x7ff8u);
	EXPECT_EQ(word(0x7ff8), 0x11u);
	EXPECT_EQ(word(0x7ffc), N | I | SVC | (CODE + 12));   // R15 + 12
	EXPECT_EQ(step(), 2);
	EXPECT_EQ(word(0x9000), N | I | SVC | (CODE + 4 + 8));   // R15 + 8
}

TEST_F(arm_test, LoadMultipleIntoPc)
{
	start();
	// with ^ the status comes from memory; without, only the PC bits
	const uint32_t frame[] = { 0x22, 0xa0000000u | 0x3000 | IRQ };
	for (int i = 0; i < 2; i++)
		memory_write_dword_32le(program, 0x7000 + 4 * i, frame[i]);
	if (!code("ldmia r13!, {r1, pc}^", SVC))
		return;
	r(13) = 0x7000;
	EXPECT_EQ(step(), 2 + 2 + 2);
	EXPECT_EQ(r15(), 0xa0000000u | 0x3000 | IRQ);
	EXPECT_EQ(state()->sArmRegister[25], 0x7008u);   // write-back to supervisor's R13
	EXPECT_EQ(r(1), 0x22u);
	if (!code("ldmda r13, {r1, pc}", C | SVC))
		return;
	r(13) = 0x7004;
	step();
	EXPECT_EQ(r15(), C | SVC | 0x3000u);
	// a decrementing load with the base in the list writes back from the loaded value
	if (!code("ldmdb r1!, {r1, r2}", SVC))
		return;
	r(1) = 0x7008;
	step();
	EXPECT_EQ(r(1), 0x22u - 8);
	EXPECT_EQ(r(2), frame[1]);
}

// Indexing and write-back: where each form reads or writes, and what its
// base becomes.
TEST_F(arm_test, IndexingAndWriteBack)
{
	struct
	{
		const char *source;
		uint32_t    r1_after;
		uint32_t    at, value;   // a word the instruction leaves in memory
		int         messages;
	} const cases[] = {
		{ "ldr r0, [r1], #4", 0x7004, 0x7000, 0x11111111, 0 },
		{ "ldr r0, [r1, #-4]!", 0x6ffc, 0x7000, 0x11111111, 0 },
		{ "ldrt r0, [r1], #-4", 0x6ffc, 0x7000, 0x11111111, 1 },   // post-indexed with W: logged
		{ "ldr r1, [r1], #4", 0x11111111, 0x7000, 0x11111111, 0 },  // no write-back into the loaded register
		{ "stmib r1!, {r2, r3}", 0x7008, 0x7004, 0x22222222, 0 },
		{ "stmda r1, {r2, r3}", 0x7000, 0x6ffc, 0x22222222, 0 },
		{ "stmia r1!, {r1, r2}", 0x7008, 0x7000, 0x7000, 0 },   // the base stored as it was
	};
	start();
	for (const auto &c : cases)
	{
		if (!code(c.source))
			return;
		memory_write_dword_32le(program, 0x7000, 0x11111111);
		r(1) = 0x7000;
		r(2) = 0x22222222;
		r(3) = 0x33333333;
		const size_t before = logged().size();
		step();
		EXPECT_EQ(r(1), c.r1_after) << c.source;
		EXPECT_EQ(word(c.at), c.value) << c.source;
		EXPECT_EQ(logged().size() - before, size_t(c.messages)) << c.source;
	}
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "0c001003:  RegisterWritebackDecrement 0 1 0\n");
	// said once after a reset, however often it runs
	if (!code("ldrt r0, [r1], #-4"))
		return;
	r(1) = 0x7000;
	step();
	EXPECT_EQ(logged().size(), 1u);
	// LDMDB r15!, {r0} twice: the write-back into r15 is said once
	memory_write_dword_32le(program, CODE, 0xe93f0001);
	memory_write_dword_32le(program, CODE + 4, 0xe93f0001);
	r15() = SVC | CODE;
	step();
	step();
	EXPECT_EQ(r15(), SVC | (CODE + 8));
	ASSERT_EQ(logged().size(), 2u);
	EXPECT_EQ(logged()[1], "00001003:  Illegal LDRM writeback to r15\n");
}

/* ----- the internal coprocessor ----- */

TEST_F(arm_test, CoprocessorBcdAndDivision)
{
	struct bcd_case
	{
		uint32_t command, a, b, result;
	};
	// clang-format off
	const bcd_case cases[] = {
		{ 0, 0x00000019, 0x00000023, 0x00000042 },
		{ 0, 0x99999999, 0x00000001, 0x00000000 },   // the ninth digit is dropped
		{ 1, 0x00000012, 0x00000034, 0x00000408 },
		{ 1, 0x00009999, 0x00009999, 0x99980001 },
		{ 3, 0x00000100, 0x00000001, 0x00000099 },
		{ 3, 0x00000000, 0x00000001, 0x94967295 },   // FFFFFFFFh's low eight digits
		{ 0, 0x0000000a, 0x00000000, 0x00000010 },   // a nibble above 9 counts as its value
	};
	// clang-format on
	start();
	const std::string source = "mcr p1, 0, r0, c0, c0, 0\n mcr p1, 0, r1, c1, c0, 0\n"
	                           "mcr p1, 0, r2, c2, c0, 0\n mrc p1, 0, r3, c5, c0, 0\n";
	for (const bcd_case &c : cases)
	{
		if (!code(source))
			return;
		r(0) = c.a;
		r(1) = c.b;
		r(2) = c.command;
		for (int i = 0; i < 4; i++)
			EXPECT_EQ(step(), 1);
		EXPECT_EQ(r(3), c.result) << c.command << ": " << std::hex << c.a << ", " << c.b;
	}
	EXPECT_TRUE(logged().empty());
	// an unknown command is logged, once
	for (uint32_t command : { 2, 7 })
	{
		if (!code(source))
			return;
		r(2) = command;
		for (int i = 0; i < 4; i++)
			step();
	}
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_EQ(logged()[0], "Unknown bcd copro command 00000002\n");

	// CDP: CR0 / CR1 into CR3 and CR4, both FFFFFFFFh for 0
	const uint32_t divisions[][4] = { { 100, 7, 14, 2 }, { 0xffffffff, 2, 0x7fffffff, 1 }, { 5, 0, 0xffffffff, 0xffffffff } };
	for (const auto &d : divisions)
	{
		cr()[0] = d[0];
		cr()[1] = d[1];
		if (!code("cdp p1, 0, c0, c0, c0, 0"))
			return;
		EXPECT_EQ(step(), 1);
		EXPECT_EQ(cr()[3], d[2]) << d[0] << " / " << d[1];
		EXPECT_EQ(cr()[4], d[3]) << d[0] << " % " << d[1];
	}
}

/* ----- cycles ----- */

TEST_F(arm_test, CyclesPerInstruction)
{
	struct
	{
		const char *source;
		int         cycles;
	} cases[] = {
		{ "movne r0, r1", 1 },   // a failed condition (Z set below)
		{ "add r0, r1, r2", 1 },
		{ "add r0, r1, r2, lsl r3", 2 },
		{ "mov pc, #0x100", 3 },
		{ "mul r0, r1, r2", 2 },
		{ "str r0, [r1]", 2 },
		{ "ldr r0, [r1]", 3 },
		{ "ldmia r1, {r2-r5}", 6 },
		{ "ldmia r1, {r2-r5, pc}", 9 },
		{ "stmia r1, {r2-r5}", 5 },
		{ "b .", 3 },
		{ "bl .", 3 },
		{ "mrc p1, 0, r0, c0, c0, 0", 1 },
	};
	start();
	for (const auto &c : cases)
	{
		if (!code(c.source, Z | SVC))
			return;
		r(1) = 0x8000;
		r(2) = 0;
		r(3) = 1;
		EXPECT_EQ(step(), c.cycles) << c.source;
	}
}

} // namespace
