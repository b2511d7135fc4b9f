// The ARM7 family on the CPU fixture: the barrel shifter, flags, transfers,
// multiplies, interworking, the Thumb set, the exception entries and their
// priorities, banked registers, cycles, the debugger hook, CP15, the MMU's
// walks and the saved state.
#include "arm7test.h"

#include "emu/cpu/arm7/arm7dasm.h"
#include "emu/cpu/dasm.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using namespace arm7test;

constexpr uint32_t FLAG_C = ARM7_CPSR_C, FLAG_Z = ARM7_CPSR_Z, FLAG_N = ARM7_CPSR_N, FLAG_V = ARM7_CPSR_V;

/* ----- data processing ----- */

TEST_F(arm7_test, BarrelShifterSpecialCases)
{
	struct row
	{
		const char *shift;
		uint32_t    amount, carry_in, result, carry_out;
	};
	// R1 = 80000001h throughout; R2 the register amount.
	const row rows[] = {
		{ "lsl #0", 0, 1, 0x80000001, 1 },  { "lsl #1", 0, 0, 0x00000002, 1 },  { "lsl r2", 0, 0, 0x80000001, 0 },
		{ "lsl r2", 32, 0, 0, 1 },          { "lsl r2", 33, 1, 0, 0 },          { "lsr #1", 0, 0, 0x40000000, 1 },
		{ "lsr #32", 0, 0, 0, 1 },          { "lsr r2", 32, 0, 0, 1 },          { "lsr r2", 33, 1, 0, 0 },
		{ "asr #1", 0, 0, 0xc0000000, 1 },  { "asr #32", 0, 0, 0xffffffff, 1 }, { "asr r2", 200, 0, 0xffffffff, 1 },
		{ "ror r2", 32, 0, 0x80000001, 1 }, { "ror r2", 36, 1, 0x18000000, 0 }, { "ror r2", 0, 1, 0x80000001, 1 },
		{ "rrx", 0, 1, 0xc0000000, 1 },     { "rrx", 0, 0, 0x40000000, 1 },     { "lsl r2", 256, 1, 0x80000001, 1 },
	};
	for (const row &r : rows)
		run_case(cpu_case(std::string("movs r0, r1, ") + r.shift + " by " + std::to_string(r.amount))
		             .source(std::string("movs r0, r1, ") + r.shift)
		             .regs({ { "R1", 0x80000001 }, { "R2", r.amount }, { "C", r.carry_in } })
		             .expect_reg("R0", r.result)
		             .expect_reg("C", r.carry_out)
		             .expect_reg("PC", CODE + 4));
	// an immediate's carry is bit 31 of the rotated value, or C when it is not rotated
	run_case(cpu_case("movs #80000000h").source("movs r0, #0x80000000").reg("C", 0).expect_reg("C", 1));
	run_case(cpu_case("movs #1").source("movs r0, #1").reg("C", 1).expect_reg("C", 1).expect_reg("R0", 1));
}

TEST_F(arm7_test, ArithmeticSetsTheFlags)
{
	struct row
	{
		const char *source;
		uint32_t    r1, r2, flags_in, result, flags;
	};
	const row rows[] = {
		{ "adds r0, r1, r2", 0xffffffff, 1, 0, 0, FLAG_Z | FLAG_C },
		{ "adcs r0, r1, r2", 0xffffffff, 0, FLAG_C, 0, FLAG_Z | FLAG_C },
		{ "adds r0, r1, r2", 0x7fffffff, 1, 0, 0x80000000, FLAG_N | FLAG_V },
		{ "subs r0, r1, r2", 0, 1, 0, 0xffffffff, FLAG_N },
		{ "subs r0, r1, r2", 5, 5, 0, 0, FLAG_Z | FLAG_C },
		{ "subs r0, r1, r2", 0x80000000, 1, 0, 0x7fffffff, FLAG_C | FLAG_V },
		{ "sbcs r0, r1, r2", 5, 3, 0, 1, FLAG_C },
		{ "sbcs r0, r1, r2", 3, 3, 0, 0xffffffff, FLAG_N },
		{ "rsbs r0, r1, r2", 3, 5, 0, 2, FLAG_C },
		{ "rscs r0, r1, r2", 3, 5, 0, 1, FLAG_C },
		{ "cmn r1, r2", 0xffffffff, 1, 0, 0, FLAG_Z | FLAG_C },
		{ "teq r1, r2", 0x80000000, 0x80000000, FLAG_V, 0, FLAG_Z | FLAG_V },
		{ "bics r0, r1, r2", 0xff, 0x0f, FLAG_C | FLAG_V, 0xf0, FLAG_C | FLAG_V },
		{ "mvns r0, r1", 0, 0, 0, 0xffffffff, FLAG_N },
		{ "add r0, r1, r2", 0xffffffff, 1, FLAG_N, 0, FLAG_N },   // no S: flags kept
	};
	for (const row &r : rows)
		run_case(cpu_case(r.source)
		             .source(r.source)
		             .regs({ { "R1", r.r1 }, { "R2", r.r2 }, { "CPSR", SVC | r.flags_in } })
		             .expect_reg("R0", r.result)
		             .expect_reg("CPSR", SVC | r.flags));
}

TEST_F(arm7_test, ProgramCounterAsOperand)
{
	run_cases({
		cpu_case("add r0, pc, #0 reads +8").source("add r0, pc, #0").expect_reg("R0", CODE + 8),
		cpu_case("mov r0, pc reads +8").source("mov r0, pc").expect_reg("R0", CODE + 8),
		cpu_case("str pc stores +12").source("str pc, [r1]").reg("R1", 0x2000).expect_mem(0x2000, le(CODE + 12)),
		cpu_case("stmia r0, {pc} stores +12").source("stmia r0, {pc}").reg("R0", 0x2000).expect_mem(0x2000, le(CODE + 12)),
		cpu_case("ldr r0, [pc] reads +8").source("ldr r0, [pc]").mem(CODE + 8, le(0x12345678)).expect_reg("R0", 0x12345678),
		cpu_case("ldr pc jumps").source("ldr pc, [r1]").reg("R1", 0x2000).mem(0x2000, le(0x3000)).expect_reg("PC", 0x3000),
		cpu_case("mov pc, lr").source("mov pc, lr").reg("LR", 0x2468).expect_reg("PC", 0x2468).expect_reg("CPSR", SVC),
		// mcr p15, 0, pc, c2, c0, 0 then mrc p15, 0, r0, c2, c0, 0: MCR hands over R15's own value
		cpu_case("mcr from pc passes its plain value").code(le(0xee02ff10)).steps(2)
			.mem(CODE + 4, le(0xee120f10)).expect_reg("R0", CODE).messages(1),
		// in IRQ mode MOVS PC, LR also takes the CPSR back from the IRQ SPSR
		cpu_case("movs pc, lr in IRQ mode").source("movs pc, lr")
			.regs({ { "CPSR", 0xd2 }, { "SPSR", 0x60000010 }, { "LR", 0x2468 } })
			.expect_reg("PC", 0x2468).expect_reg("CPSR", 0x60000010),
	});
}

TEST_F(arm7_test, PsrTransfers)
{
	run_cases({
		cpu_case("mrs cpsr").source("mrs r0, cpsr").reg("CPSR", SVC | FLAG_Z).expect_reg("R0", SVC | FLAG_Z).cycles(1),
		cpu_case("msr cpsr_fc in user mode changes only the flags").source("msr cpsr_fc, r0")
			.regs({ { "CPSR", USER }, { "R0", 0xf80000d3 } }).expect_reg("CPSR", 0xf8000010),
		cpu_case("msr cpsr_c switches the mode").source("msr cpsr_c, #0xd2").expect_reg("CPSR", 0xd2),
		cpu_case("msr spsr in system mode changes nothing").source("msr spsr_fc, r1")
			.regs({ { "CPSR", 0xdf }, { "R0", 0x1234 }, { "R1", 0xffffffff } }).expect_reg("R0", 0x1234),
		cpu_case("msr spsr_f, #imm").source("msr spsr_f, #0xf0000000").regs({ { "CPSR", 0xd2 }, { "SPSR", 0x10 } })
			.expect_reg("SPSR", 0xf0000010),
	});
}

/* ----- multiplies ----- */

TEST_F(arm7_test, MultipliesSetNAndZOnly)
{
	const uint32_t cv = FLAG_C | FLAG_V;
	run_cases({
		cpu_case("muls zero").source("muls r0, r1, r2").regs({ { "R1", 0x10000 }, { "R2", 0x10000 }, { "CPSR", SVC | cv } })
			.expect_reg("R0", 0).expect_reg("CPSR", SVC | cv | FLAG_Z),
		cpu_case("mlas").source("mlas r0, r1, r2, r3").regs({ { "R1", 3 }, { "R2", 0xfffffffe }, { "R3", 1 } })
			.expect_reg("R0", 0xfffffffb).expect_reg("CPSR", SVC | FLAG_N),
		cpu_case("umulls").source("umulls r0, r1, r2, r3").regs({ { "R2", 0xffffffff }, { "R3", 0xffffffff }, { "CPSR", SVC | cv } })
			.expect_reg("R0", 1).expect_reg("R1", 0xfffffffe).expect_reg("CPSR", SVC | cv | FLAG_N),
		cpu_case("smull").source("smull r0, r1, r2, r3").regs({ { "R2", 0xfffffffd }, { "R3", 7 } })
			.expect_reg("R0", 0xffffffeb).expect_reg("R1", 0xffffffff).expect_reg("CPSR", SVC),
		cpu_case("smlals to zero").source("smlals r0, r1, r2, r3")
			.regs({ { "R0", 21 }, { "R1", 0 }, { "R2", 0xfffffffd }, { "R3", 7 } })
			.expect_reg("R0", 0).expect_reg("R1", 0).expect_reg("CPSR", SVC | FLAG_Z),
		cpu_case("umlal carries into the high word").source("umlal r0, r1, r2, r3")
			.regs({ { "R0", 0xffffffff }, { "R1", 1 }, { "R2", 1 }, { "R3", 1 } })
			.expect_reg("R0", 0).expect_reg("R1", 2),
	});
}

/* ----- transfers ----- */

TEST_F(arm7_test, UnalignedAndHalfwordLoads)
{
	const std::vector<uint8_t> data = { 0x11, 0x22, 0x33, 0x44, 0x85, 0x96 };
	struct row
	{
		const char *source;
		uint32_t    address, value;
	};
	const row rows[] = {
		{ "ldr r0, [r1]", 0x2000, 0x44332211 },  { "ldr r0, [r1]", 0x2001, 0x11443322 },
		{ "ldr r0, [r1]", 0x2002, 0x22114433 },  { "ldr r0, [r1]", 0x2003, 0x33221144 },
		{ "ldrh r0, [r1]", 0x2000, 0x2211 },     { "ldrh r0, [r1]", 0x2001, 0x1122 },   // odd: the bytes swapped
		{ "ldrsb r0, [r1]", 0x2004, 0xffffff85 }, { "ldrsh r0, [r1]", 0x2004, 0xffff9685 },
		{ "ldrb r0, [r1]", 0x2005, 0x96 },        { "swp r0, r2, [r1]", 0x2002, 0x22114433 },
	};
	for (const row &r : rows)
		run_case(cpu_case(std::string(r.source) + " at " + std::to_string(r.address))
		             .source(r.source).reg("R1", r.address).mem(0x2000, data).expect_reg("R0", r.value));
	run_cases({
		cpu_case("strh at an odd address writes the aligned halfword").source("strh r0, [r1]")
			.regs({ { "R0", 0xabcd }, { "R1", 0x2001 } }).mem(0x2000, data).expect_mem(0x2000, { 0xcd, 0xab, 0x33 }),
		cpu_case("str at an unaligned address writes the aligned word").source("str r0, [r1]")
			.regs({ { "R0", 0xa1b2c3d4 }, { "R1", 0x2003 } }).expect_mem(0x2000, le(0xa1b2c3d4)),
		cpu_case("swpb").source("swpb r0, r2, [r1]").regs({ { "R1", 0x2001 }, { "R2", 0x1ee } }).mem(0x2000, data)
			.expect_reg("R0", 0x22).expect_mem(0x2000, { 0x11, 0xee, 0x33 }).cycles(4),
		cpu_case("swp").source("swp r0, r0, [r1]").regs({ { "R0", 0xcafe }, { "R1", 0x2000 } }).mem(0x2000, data)
			.expect_reg("R0", 0x44332211).expect_mem(0x2000, le(0xcafe)),
		cpu_case("ldr post-indexed writes back").source("ldr r0, [r1], #4").reg("R1", 0x2000).mem(0x2000, data)
			.expect_reg("R0", 0x44332211).expect_reg("R1", 0x2004),
		cpu_case("ldr pre-indexed with write-back").source("ldr r0, [r1, #-4]!").reg("R1", 0x2004).mem(0x2000, data)
			.expect_reg("R0", 0x44332211).expect_reg("R1", 0x2000),
		cpu_case("ldr scaled register offset").source("ldr r0, [r1, r2, lsl #2]").regs({ { "R1", 0x1ffc }, { "R2", 1 } })
			.mem(0x2000, data).expect_reg("R0", 0x44332211),
		cpu_case("ldrh post-indexed").source("ldrh r0, [r1], #2").reg("R1", 0x2004).mem(0x2000, data)
			.expect_reg("R0", 0x9685).expect_reg("R1", 0x2006),
	});
}

TEST_F(arm7_test, BlockTransfersWithTheBaseInTheList)
{
	const std::vector<uint8_t> words = [] {
		std::vector<uint8_t> b;
		for (uint32_t w : { 0x10u, 0x11u, 0x12u, 0x13u })
			for (uint8_t x : le(w))
				b.push_back(x);
		return b;
	}();
	run_cases({
		cpu_case("ldmia r0!, {r0, r1}: the write-back wins").source("ldmia r0!, {r0, r1}").reg("R0", 0x2000)
			.mem(0x2000, words).expect_reg("R0", 0x2008).expect_reg("R1", 0x11),
		cpu_case("ldmia r0, {r0, r1}: loaded").source("ldmia r0, {r0, r1}").reg("R0", 0x2000).mem(0x2000, words)
			.expect_reg("R0", 0x10).expect_reg("R1", 0x11),
		cpu_case("ldmdb r2!, {r0, r1}").source("ldmdb r2!, {r0, r1}").reg("R2", 0x2010).mem(0x2000, words)
			.expect_reg("R0", 0x12).expect_reg("R1", 0x13).expect_reg("R2", 0x2008),
		cpu_case("ldmib").source("ldmib r2, {r0, r1}").reg("R2", 0x2000).mem(0x2000, words)
			.expect_reg("R0", 0x11).expect_reg("R1", 0x12),
		cpu_case("ldmda").source("ldmda r2, {r0, r1}").reg("R2", 0x200c).mem(0x2000, words)
			.expect_reg("R0", 0x12).expect_reg("R1", 0x13),
		cpu_case("stmia r0!, {r0, r1} stores the old base").source("stmia r0!, {r0, r1}")
			.regs({ { "R0", 0x2000 }, { "R1", 0x55 } }).expect_reg("R0", 0x2008).expect_mem(0x2000, le(0x2000))
			.expect_mem(0x2004, le(0x55)),
		cpu_case("stmdb sp!, {r1, lr}").source("stmdb sp!, {r1, lr}").regs({ { "SP", 0x2008 }, { "R1", 1 }, { "LR", 2 } })
			.expect_reg("SP", 0x2000).expect_mem(0x2000, le(1)).expect_mem(0x2004, le(2)),
		cpu_case("ldmia with pc").source("ldmia r0, {r1, pc}").reg("R0", 0x2000).mem(0x2000, words)
			.expect_reg("R1", 0x10).expect_reg("PC", 0x11),
		// S with R15 in the list: the CPSR comes back from the SPSR
		cpu_case("ldmia {pc}^").source("ldmia r0, {pc}^").regs({ { "R0", 0x2000 }, { "CPSR", 0xd2 }, { "SPSR", 0x10 } })
			.mem(0x2000, words).expect_reg("PC", 0x10).expect_reg("CPSR", 0x10),
		// S without R15: the user registers, logged
		cpu_case("stmia {sp}^ in IRQ mode stores user SP").source("stmia r0, {sp}^")
			.regs({ { "R0", 0x2000 }, { "CPSR", 0xd2 }, { "SP", 0x7777 } }).expect_mem(0x2000, le(0)).messages(1),
	});
}

/* ----- branches and interworking ----- */

TEST_F(arm7_test, BranchExchangeIntoThumbAndBack)
{
	const std::string source = "ldr r1, =thumb + 1\n bx r1\n .ltorg\n .thumb\n .align 2\n"
	                           "thumb: mov r2, #7\n bl sub\n adr r3, arm\n bx r3\n"
	                           "sub: mov r4, #9\n bx lr\n"
	                           " .align 2\n .arm\narm: mov r5, #1\npass: b pass\nfail: b fail\n";
	EXPECT_EQ(run_to_pass_or_fail(source, 200, 1), "pass");
	EXPECT_EQ(reg("R2"), 7u);
	EXPECT_EQ(reg("R4"), 9u);
	EXPECT_EQ(reg("R5"), 1u);
	EXPECT_EQ(reg("T"), 0u);
	run_cases({
		cpu_case("bl").source("bl . + 0x100").expect_reg("PC", CODE + 0x100).expect_reg("LR", CODE + 4),
		cpu_case("b backwards").source("b . - 8").expect_reg("PC", CODE - 8),
		// the version 5 BLX forms are not instructions of this core: the
		// register form's word is an MSR to the CPSR from Rm, and
		// condition 1111 never runs
		cpu_case("e12fff31 writes the CPSR from r1").code(le(0xe12fff31)).reg("R1", 0xf00000d3)
			.expect_reg("CPSR", 0xf00000d3).expect_reg("PC", CODE + 4).expect_reg("LR", 0),
		cpu_case("condition 1111 never runs: fa000040").code(le(0xfa000040)).expect_reg("PC", CODE + 4)
			.expect_reg("T", 0).expect_reg("LR", 0).cycles(1),
		cpu_case("condition 1111 never runs: f5d1f000").code(le(0xf5d1f000)).expect_reg("PC", CODE + 4)
			.cycles(1),
	});
}

// The version 5 cores run both BLX forms; on the version 4 ones (above)
// the register form's word is an MSR and condition 1111 never runs.
TEST_F(arm7_test, VersionFiveCoresCallThroughBlx)
{
	for (const cpu_test_core *core : { &arm9_core, &pxa255_core })
	{
		boot(*core);
		load(CODE, le(0xe12fff31));   // blx r1
		set_reg("R1", 0x2001);
		set_reg("PC", CODE);
		step();
		EXPECT_EQ(reg("PC"), 0x2000u);
		EXPECT_EQ(reg("T"), 1u);
		EXPECT_EQ(reg("LR"), CODE + 4);
		boot(*core);
		load(CODE, le(0xfb00003e));   // blx . + 0x102
		set_reg("PC", CODE);
		step();
		EXPECT_EQ(reg("PC"), CODE + 0x102);
		EXPECT_EQ(reg("T"), 1u);
		EXPECT_EQ(reg("LR"), CODE + 4);
	}
}

// Every way into Thumb state inside one long slice: the loop must see the
// state bit change without an execute call in between.
TEST_F(arm7_test, ThumbEnteredWithinASlice)
{
	const std::string source = " mov r0, #0x33\n msr spsr_fsxc, r0\n adr lr, t1\n movs pc, lr\n"
	                           " .thumb\nt1: movs r2, #7\n adr r3, a1\n bx r3\n"
	                           " .align 2\n .arm\na1: msr spsr_fsxc, r0\n adr r1, t2\n push {r1}\n ldmfd sp!, {pc}^\n"
	                           " .thumb\nt2: movs r4, #9\n adr r3, a2\n bx r3\n"
	                           " .align 2\n .arm\na2: adr r1, t3 + 1\n bx r1\n"
	                           " .thumb\nt3: movs r5, #1\n adr r3, a3\n bx r3\n"
	                           " .align 2\n .arm\na3: adr r1, t4 + 1\n bx r1\n"
	                           " .thumb\nt4: movs r6, #3\n adr r3, pass\n bx r3\n"
	                           " .align 2\n .arm\npass: b pass\nfail: b fail\n";
	EXPECT_EQ(run_to_pass_or_fail(source, 2000, 1000), "pass");
	EXPECT_EQ(reg("R2"), 7u);
	EXPECT_EQ(reg("R4"), 9u);
	EXPECT_EQ(reg("R5"), 1u);
	EXPECT_EQ(reg("R6"), 3u);
	EXPECT_EQ(reg("CPSR"), 0x33u & ~ARM7_CPSR_T);
}

/* ----- Thumb ----- */

cpu_case thumb(const char *name, const std::string &source)
{
	return cpu_case(name).source(" .syntax unified\n .thumb\n" + source).reg("CPSR", THUMB_SVC);
}

TEST_F(arm7_test, ThumbInstructions)
{
	run_cases({
		thumb("lsr #32", "lsrs r0, r1, #32").reg("R1", 0x80000000).expect_reg("R0", 0).expect_reg("CPSR", THUMB_SVC | FLAG_Z | FLAG_C),
		thumb("adc to zero", "adcs r0, r1").regs({ { "R0", 0xffffffff }, { "R1", 0 }, { "CPSR", THUMB_SVC | FLAG_C } })
			.expect_reg("R0", 0).expect_reg("CPSR", THUMB_SVC | FLAG_Z | FLAG_C),
		thumb("ror by 0", "rors r0, r1").regs({ { "R0", 0x80000000 }, { "R1", 0 } }).expect_reg("R0", 0x80000000).expect_reg("C", 1),
		thumb("lsl by register 32", "lsls r0, r1").regs({ { "R0", 3 }, { "R1", 32 } }).expect_reg("R0", 0).expect_reg("C", 1),
		thumb("asr by register 40", "asrs r0, r1").regs({ { "R0", 0x80000000 }, { "R1", 40 } }).expect_reg("R0", 0xffffffff).expect_reg("C", 1),
		thumb("neg", "negs r0, r1").reg("R1", 0).expect_reg("R0", 0).expect_reg("CPSR", THUMB_SVC | FLAG_Z | FLAG_C),
		thumb("neg of 80000000h", "negs r0, r1").reg("R1", 0x80000000).expect_reg("R0", 0x80000000).expect_reg("V", 1),
		thumb("muls", "muls r0, r1").regs({ { "R0", 0xffff }, { "R1", 0x10001 } }).expect_reg("R0", 0xffffffff).expect_reg("N", 1),
		thumb("mov pc, r1 stays in Thumb", "mov pc, r1").reg("R1", 0x2001).expect_reg("PC", 0x2000).expect_reg("T", 1),
		thumb("bx r1 into ARM rounds up", "bx r1").reg("R1", 0x2002).expect_reg("PC", 0x2004).expect_reg("T", 0),
		thumb("bx pc", "bx pc").expect_reg("PC", CODE + 4).expect_reg("T", 0),
		thumb("add r0, pc", "add r0, pc").reg("R0", 1).expect_reg("R0", CODE + 5),
		thumb("add pc, r1", "add pc, r1").reg("R1", 0x100).expect_reg("PC", CODE + 0x104),
		thumb("cmp high", "cmp r8, r1").regs({ { "R8", 5 }, { "R1", 5 } }).expect_reg("Z", 1),
		thumb("pop {pc}", "pop {pc}").regs({ { "SP", 0x2000 } }).mem(0x2000, le(0x3001)).expect_reg("PC", 0x3000)
			.expect_reg("T", 1).expect_reg("SP", 0x2004),
		thumb("push {r0, lr}", "push {r0, lr}").regs({ { "SP", 0x2008 }, { "R0", 1 }, { "LR", 2 } })
			.expect_mem(0x2000, le(1)).expect_mem(0x2004, le(2)).expect_reg("SP", 0x2000),
		thumb("ldmia r0!, {r0, r1}: loaded", ".hword 0xc803").reg("R0", 0x2000).mem(0x2000, le(0x77))
			.expect_reg("R0", 0x77),
		thumb("stmia r0!", "stmia r0!, {r1, r2}").regs({ { "R0", 0x2000 }, { "R1", 5 }, { "R2", 6 } })
			.expect_reg("R0", 0x2008).expect_mem(0x2004, le(6)),
		thumb("ldr pc-relative", "ldr r0, [pc, #4]").mem(CODE + 8, le(0xfeed)).expect_reg("R0", 0xfeed),
		thumb("ldrsh", "ldrsh r0, [r1, r2]").regs({ { "R1", 0x2000 }, { "R2", 2 } }).mem(0x2000, { 0, 0, 0x34, 0x82 })
			.expect_reg("R0", 0xffff8234),
		thumb("ldrh odd", "ldrh r0, [r1, #0]").reg("R1", 0x2001).mem(0x2000, { 0x11, 0x22 }).expect_reg("R0", 0x1122),
		thumb("strb", "strb r0, [r1, #3]").regs({ { "R0", 0x1ab }, { "R1", 0x2000 } }).expect_mem(0x2003, { 0xab }),
		thumb("add sp, #-imm", "sub sp, #16").reg("SP", 0x2000).expect_reg("SP", 0x1ff0),
		thumb("beq taken", "beq . + 8").reg("CPSR", THUMB_SVC | FLAG_Z).expect_reg("PC", CODE + 8),
		thumb("beq not taken", "beq . + 8").expect_reg("PC", CODE + 2),
		thumb("b", "b . - 4").expect_reg("PC", CODE - 4),
		thumb("bl pair", "bl . + 0x1000").steps(2).expect_reg("PC", CODE + 0x1000).expect_reg("LR", CODE + 5),
		thumb("blx pair into ARM", "blx . + 0x1000").steps(2).expect_reg("PC", CODE + 0x1000).expect_reg("T", 0)
			.expect_reg("LR", CODE + 5),
		thumb("swi", "swi 5").expect_reg("PC", 8).expect_reg("LR", CODE + 2).expect_reg("SPSR", THUMB_SVC)
			.expect_reg("CPSR", SVC),
	});
}

// Undefined encodings enter the undefined-instruction exception (they used
// to end the emulation), logged once per address.
TEST_F(arm7_test, UndefinedThumbEncodingsEnterTheUndefinedException)
{
	for (uint32_t op : { 0xde00u, 0xb100u, 0xb200u, 0xbe00u, 0xb800u, 0x4408u, 0x4608u, 0x4788u })
	{
		SCOPED_TRACE(std::to_string(op));
		boot();
		set_reg("CPSR", THUMB_SVC);
		set_reg("PC", CODE);
		load(CODE, { uint8_t(op), uint8_t(op >> 8) });
		step();
		EXPECT_EQ(reg("PC"), 4u);
		EXPECT_EQ(reg("CPSR"), 0xdbu);   // undefined mode, ARM state, the masks kept and I set
		EXPECT_EQ(reg("LR"), CODE + 2);
		EXPECT_EQ(reg("SPSR"), THUMB_SVC);
		set_reg("CPSR", THUMB_SVC);
		set_reg("PC", CODE);
		step();
		EXPECT_EQ(reg("PC"), 4u);
		EXPECT_EQ(logged().size(), 1u) << "once per address";
		shutdown();
	}
}

/* ----- exceptions ----- */

TEST_F(arm7_test, ExceptionEntries)
{
	struct row
	{
		const char *name;
		int         line;      // -1: an SWI instruction
		uint32_t    cpsr_in, mode, r14, vector, cpsr_masks;
		bool        stays_pending;
	};
	const row rows[] = {
		{ "data abort, masked", ARM7_LINE_DATA_ABORT, 0xd0, 0x17, CODE + 4, 0x10, 0xc0, false },
		{ "FIQ", ARM7_LINE_FIQ, 0x10, 0x11, CODE + 4, 0x1c, 0xc0, true },
		{ "IRQ", ARM7_LINE_IRQ, 0x10, 0x12, CODE + 4, 0x18, 0x80, true },
		{ "prefetch abort", ARM7_LINE_PREFETCH_ABORT, 0x10, 0x17, CODE + 4, 0x0c, 0x80, false },
		{ "undefined", ARM7_LINE_UNDEFINED, 0x10, 0x1b, CODE + 4, 0x04, 0x80, false },
		{ "SWI", -1, 0x10, 0x13, CODE + 4, 0x08, 0x80, false },
		{ "IRQ in Thumb state", ARM7_LINE_IRQ, 0x30, 0x12, CODE + 4, 0x18, 0x80, true },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		boot();
		load(CODE, le(0xef000000));   // swi 0
		set_reg("CPSR", r.cpsr_in | 0x60000000);
		set_reg("PC", CODE);
		if (r.line >= 0)
			set_line(r.line, ASSERT_LINE);
		else
			step();
		EXPECT_EQ(reg("PC"), r.vector);
		EXPECT_EQ(reg("CPSR"), 0x60000000 | r.cpsr_masks | r.mode);
		EXPECT_EQ(reg("LR"), r.r14);
		EXPECT_EQ(reg("SPSR"), r.cpsr_in | 0x60000000);
		arm7_state *m = state(*this);
		EXPECT_EQ((m->pendingIrq | m->pendingFiq) != 0, r.stays_pending);
		const std::vector<irq_acknowledge> acked = acks();
		if (r.line == ARM7_LINE_IRQ || r.line == ARM7_LINE_FIQ)
		{
			ASSERT_EQ(acked.size(), 1u) << "the entry acknowledges";
			EXPECT_EQ(acked[0].line, r.line);
		}
		else
			EXPECT_TRUE(acked.empty());
		shutdown();
	}
}

TEST_F(arm7_test, ExceptionsAreTakenInPriorityOrder)
{
	boot();
	arm7_state *m = state(*this);
	set_reg("CPSR", USER);
	set_reg("PC", CODE);
	m->pendingAbtD = m->pendingFiq = m->pendingIrq = m->pendingAbtP = m->pendingUnd = m->pendingSwi = 1;
	std::vector<uint32_t> vectors;
	for (int i = 0; i < 7; i++)
	{
		arm7_check_exceptions(m);
		vectors.push_back(m->sArmRegister[15]);
	}
	// the FIQ entry masks IRQ, which stays pending
	EXPECT_EQ(vectors, (std::vector<uint32_t>{ 0x10, 0x1c, 0x0c, 0x04, 0x08, 0x08, 0x08 }));
	EXPECT_EQ(m->pendingIrq, 1);
	EXPECT_EQ(m->pendingFiq, 1);
	EXPECT_EQ(m->pendingAbtD | m->pendingAbtP | m->pendingUnd | m->pendingSwi, 0);
}

// A held IRQ line re-enters after the handler returns, acknowledged each time.
TEST_F(arm7_test, HeldIrqIsAcknowledgedAtEachEntry)
{
	boot();
	load(0x18, le(0xe25ef004));   // subs pc, lr, #4
	load(CODE, le(0xe1a00000));   // nop
	set_reg("CPSR", USER);
	set_reg("PC", CODE);
	set_line(ARM7_LINE_IRQ, ASSERT_LINE);
	EXPECT_EQ(reg("PC"), 0x18u);
	step();   // the return, and the entry again
	EXPECT_EQ(reg("PC"), 0x18u);
	EXPECT_EQ(acks().size(), 2u);
	set_line(ARM7_LINE_IRQ, CLEAR_LINE);
	step();
	EXPECT_EQ(reg("PC"), CODE);
	EXPECT_EQ(reg("MODE"), USER);
	set_line(ARM7_LINE_IRQ, 2);   // bit 0 decides: cleared
	EXPECT_EQ(state(*this)->pendingIrq, 0);
}

// A store to an interrupt-request register that asserts IRQ at once: the
// store completes, then the IRQ is entered with R14 at the next instruction
// + 4 (the return does not repeat the store), and execution goes on at the
// vector.
running_device *irq_target = nullptr;
void irq_request_w(address_space *, offs_t, uint32_t data, uint32_t)
{
	cpu_write_register(irq_target, CPUINFO_INPUT_STATE + ARM7_LINE_IRQ, data & 1);
}

// clang-format off
ADDRESS_MAP_START(irq_register_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x000fffff) AM_RAM
	AM_RANGE(0x00100000, 0x00100003) AM_WRITE(irq_request_w)
ADDRESS_MAP_END
MCONFIG_START(irq_register_config)
	MCONFIG_CPU_ADD("maincpu", arm7_get_info, 16777216)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, irq_register_map)
MCONFIG_END
// clang-format on
constexpr game_driver irq_register_driver = make_test_driver("arm7irq", irq_register_config);

TEST_F(arm7_test, IrqRaisedByAStoreIsTakenAfterIt)
{
	boot(&irq_register_driver);
	irq_target = cpu;
	load(CODE, le(0xe5801000));       // str r1, [r0]
	load(CODE + 4, le(0xe3a02001));   // mov r2, #1
	load(0x18, le(0xe3a03007));       // mov r3, #7
	set_reg("CPSR", USER);
	set_reg("R0", 0x00100000);
	set_reg("R1", 1);
	set_reg("PC", CODE);
	step();
	EXPECT_EQ(reg("PC"), 0x18u);
	EXPECT_EQ(reg("MODE"), 0x12u);
	EXPECT_EQ(reg("LR"), CODE + 8);
	step();
	EXPECT_EQ(reg("R3"), 7u) << "the handler's first instruction ran";
	EXPECT_EQ(reg("R2"), 0u);
	EXPECT_EQ(reg("PC"), 0x1cu);
}

/* ----- banked registers ----- */

TEST_F(arm7_test, BankedRegistersPerMode)
{
	const std::string source =
		"msr cpsr_c, #0xd2\n mov r13, #0x12\n mov r14, #0x13\n"
		"msr cpsr_c, #0xd1\n mov r8, #0x18\n mov r12, #0x1c\n mov r13, #0x1d\n mov r14, #0x1e\n"
		"msr cpsr_c, #0xd7\n mov r13, #0x27\n mov r14, #0x28\n"
		"msr cpsr_c, #0xdb\n mov r13, #0x2b\n mov r14, #0x2c\n"
		"msr cpsr_c, #0xdf\n mov r8, #0x08\n mov r13, #0x0d\n mov r14, #0x0e\n"
		"msr cpsr_c, #0xd3\n mov r13, #0x33\n mov r14, #0x34\n"
		"pass: b pass\nfail: b fail\n";
	ASSERT_EQ(run_to_pass_or_fail(source, 200, 1), "pass");
	struct row
	{
		uint32_t slot, value;
	};
	const row rows[] = { { 25, 0x12 }, { 26, 0x13 }, { 17, 0x18 }, { 21, 0x1c }, { 22, 0x1d }, { 23, 0x1e },
		                 { 31, 0x27 }, { 32, 0x28 }, { 34, 0x2b }, { 35, 0x2c }, { 8, 0x08 },  { 13, 0x0d },
		                 { 14, 0x0e }, { 28, 0x33 }, { 29, 0x34 } };
	arm7_state *m = state(*this);
	for (const row &r : rows)
		EXPECT_EQ(m->sArmRegister[r.slot], r.value) << "slot " << r.slot;
	// the stack pointer of each mode, as the debugger asks for it
	const std::pair<uint32_t, uint32_t> sp[] = { { 0x1f, 0x0d }, { 0x11, 0x1d }, { 0x12, 0x12 }, { 0x13, 0x33 },
		                                         { 0x17, 0x27 }, { 0x1b, 0x2b }, { 0x14, m->sArmRegister[0] } };
	for (const auto &s : sp)
	{
		m->sArmRegister[16] = s.first;
		EXPECT_EQ(uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENSP)), s.second) << s.first;
	}
	// index 31 writes the CPSR and is not read back
	cpu_write_register(cpu, CPUINFO_REGISTER + ARM7_CPSR, 0x1f);
	EXPECT_EQ(m->sArmRegister[16], 0x1fu);
	cpuinfo info;
	info.i = 0x5a5a;
	arm7_get_info(cpu->baseconfig, cpu, CPUINFO_REGISTER + ARM7_CPSR, &info);
	EXPECT_EQ(info.i, 0x5a5a);
}

TEST_F(arm7_test, ResetStateAndTexts)
{
	boot();
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "-----IF- SVC");
	EXPECT_EQ(reg("PC"), 0u);
	state(*this)->sArmRegister[26] = 0xabcd;
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + ARM7_IR14), "IR14:0000abcd");
	state(*this)->sArmRegister[16] = 0xf80000ff;
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "NZCVQIFT SYS");
	struct variant
	{
		const cpu_test_core *core;
		uint8_t              rev, flags;
	};
	for (const variant &v : { variant{ &arm7_core, 4, 0x01 }, variant{ &arm9_core, 5, 0x03 },
	                          variant{ &pxa255_core, 5, 0x23 }, variant{ &sa1110_core, 4, 0x10 } })
	{
		boot(*v.core);
		EXPECT_EQ(state(*this)->arch_rev, v.rev);
		EXPECT_EQ(state(*this)->arch_flags, v.flags);
		EXPECT_EQ(state(*this)->sArmRegister[16], 0xd3u);
	}
}

/* ----- cycles ----- */

TEST_F(arm7_test, CyclesOfTheInstructionClasses)
{
	run_cases({
		cpu_case("failed condition").source("addne r0, r0, #1").reg("CPSR", SVC | FLAG_Z).expect_reg("R0", 0).cycles(1),
		cpu_case("data processing").source("add r0, r0, #1").cycles(3),
		cpu_case("ldr").source("ldr r0, [r1]").reg("R1", 0x2000).cycles(3),
		cpu_case("ldr pc").source("ldr pc, [r1]").reg("R1", 0x2000).cycles(5),
		cpu_case("str").source("str r0, [r1]").reg("R1", 0x2000).cycles(2),
		cpu_case("strh").source("strh r0, [r1]").reg("R1", 0x2000).cycles(2),
		cpu_case("stm of 3").source("stmia r1, {r2-r4}").reg("R1", 0x2000).cycles(7),
		cpu_case("ldmia of 16").source("ldmia r0, {r0-r15}").reg("R0", 0x2000).cycles(1),
		cpu_case("ldmdb of 15").source("ldmdb r0, {r0-r14}").reg("R0", 0x2100).cycles(17),
		cpu_case("ldmdb of 16").source("ldmdb r0, {r0-r15}").reg("R0", 0x2100).cycles(19),
		cpu_case("msr").source("msr cpsr_f, r0").cycles(1),
		thumb("Thumb mov", "movs r0, #1").cycles(5),
		thumb("Thumb push {lr}", "push {lr}").cycles(4),
		cpu_case("a budget of 1 runs one instruction").source("mov r0, #1\n mov r1, #1").budget(1)
			.expect_reg("R1", 0).expect_reg("PC", CODE + 4).cycles(3),
	});
}

/* ----- PC advance ----- */

// Every ARM decode-table row and every Thumb format, with registers that
// keep the transfers in RAM: an instruction that does not branch moves the
// PC by the disassembler's length.
TEST_F(arm7_test, PcAdvanceMatchesDisassembledLength)
{
	const std::vector<std::pair<const char *, uint64_t>> registers = {
		{ "CPSR", SVC }, { "R0", 0x2000 }, { "R1", 0x2000 }, { "R2", 8 }, { "R3", 2 }, { "R4", 4 }, { "SP", 0x8000 },
	};
	pc_advance_plan arm{ {}, {}, nullptr, CODE, registers, {}, 3000 };
	for (uint32_t idx = 0; idx < 4096; idx++)   // Rn R1, Rd R2, Rs R3, Rm R4; lists R2, R4, R8, R9, R13
		arm.opcodes.push_back(le(0xe0000000 | (idx & 0xff0) << 16 | (idx & 15) << 4 | 0x00012304));
	arm.branches = [](const std::vector<uint8_t> &op) {
		const uint32_t top = op[3] & 0x0f;
		// branches, SWI, and register transfers to the absent coprocessor 3
		return top == 0xa || top == 0xb || top == 0xf || (top == 0xe && (op[0] & 0x10) != 0);
	};
	check_pc_advance(arm);

}

// The fixture's sweep disassembles before it sets the registers, so in
// Thumb state each format is run here, against the Thumb disassembler.
TEST_F(arm7_test, ThumbPcAdvanceMatchesDisassembledLength)
{
	boot(false);
	int checked = 0;
	for (uint32_t high = 0; high < 1024; high++)
	{
		const uint8_t op[2] = { uint8_t(high << 6 | 0x0a), uint8_t(high >> 2) };   // Rd R2, Rs R1, Rn R0
		const uint32_t h = op[1];
		if (h >= 0xd0 && (h & 0xf8) != 0xf0)   // conditional branches, SWI, B, BLX, BL's second half
			continue;
		if (h == 0x47 || ((h == 0x44 || h == 0x46) && (op[0] & 0xc0) == 0))   // BX; undefined high-register forms
			continue;
		if ((h & 0xf0) == 0xb0 && h != 0xb0 && h != 0xb4 && h != 0xb5 && h != 0xbc)   // POP {pc}; undefined forms
			continue;
		for (const auto &r : std::vector<std::pair<const char *, uint64_t>>{
		         { "CPSR", THUMB_SVC }, { "R0", 0x2000 }, { "R1", 0x2000 }, { "R2", 8 }, { "SP", 0x8000 }, { "PC", CODE } })
			set_reg(r.first, r.second);
		load(CODE, { op[0], op[1] });
		char text[DASM_BUFFER_SIZE];
		const uint32_t length = arm7_disassemble_thumb(cpu, text, CODE, op, op, 0) & DASM_LENGTH_MASK;
		step();
		EXPECT_EQ(reg("PC") - CODE, length) << std::hex << (h << 8 | op[0]) << ": " << text;
		checked++;
	}
	EXPECT_GT(checked, 700);
}

/* ----- the debugger hook ----- */

int hook_calls = 0;
uint32_t hook_redirect = 0;

int count_and_redirect(running_device *device, offs_t)
{
	if (hook_calls++ == 0 && hook_redirect != 0)
		cpu_write_register(device, CPUINFO_REGISTER + ARM7_PC, hook_redirect);
	return 0;
}

TEST_F(arm7_test, DebuggerHookOncePerInstructionAndPcReread)
{
	boot();
	load(CODE, le(0xe3a00011));            // mov r0, #0x11
	load(CODE + 4, le(0xe3a01022));        // mov r1, #0x22
	load(0x2000, le(0xe3a00055));          // mov r0, #0x55
	load(0x2004, le(0xe3a01066));          // mov r1, #0x66
	set_reg("PC", CODE);
	hook_calls = 0;
	hook_redirect = 0x2000;
	debug_every_instruction(count_and_redirect);
	execute(6);   // two instructions
	EXPECT_EQ(hook_calls, 2);
	EXPECT_EQ(reg("R0"), 0x55u) << "the instruction at the PC the hook left";
	EXPECT_EQ(reg("R1"), 0x66u);
	EXPECT_EQ(reg("PC"), 0x2008u);
}

/* ----- coprocessors ----- */

TEST_F(arm7_test, SystemControlCoprocessor)
{
	struct id_row
	{
		const cpu_test_core *core;
		uint32_t             id;
	};
	for (const id_row &r : { id_row{ &arm7_core, 0x807041 }, id_row{ &arm9_core, 0x59041 },
	                         id_row{ &pxa255_core, 0x59041 }, id_row{ &sa1110_core, 0x1b179 } })
	{
		boot(*r.core);
		load(CODE, le(0xee100f10));       // mrc p15, 0, r0, c0, c0, 0
		load(CODE + 4, le(0xee101f30));   // mrc p15, 0, r1, c0, c0, 1
		set_reg("PC", CODE);
		step();
		step();
		EXPECT_EQ(reg("R0"), r.id);
		EXPECT_EQ(reg("R1"), 0x0f0d2112u);
	}
	const std::string source =
		"mvn r0, #0\n mcr p15, 0, r0, c1, c0, 0\n mrc p15, 0, r1, c1, c0, 0\n"
		"mov r0, #0\n mcr p15, 0, r0, c1, c0, 0\n mrc p15, 0, r2, c1, c0, 0\n"
		"mov r0, #0x4000\n mcr p15, 0, r0, c2, c0, 0\n mrc p15, 0, r3, c2, c0, 0\n"
		"mrc p15, 0, r4, c3, c0, 0\n mcr p15, 0, r0, c7, c5, 0\n"
		"pass: b pass\nfail: b fail\n";
	ASSERT_EQ(run_to_pass_or_fail(source, 500, 1), "pass");
	EXPECT_EQ(reg("R1"), 0x33ffu);
	EXPECT_EQ(reg("R2"), 0x70u);
	EXPECT_EQ(reg("R3"), 0x4000u);
	EXPECT_EQ(reg("R4"), 0u);
	EXPECT_EQ(state(*this)->control, 0u);
	EXPECT_EQ(state(*this)->tlb_base, 0x4000u);
}

// CP14 answers on the XScale; elsewhere, and for any coprocessor the core
// lacks, the register transfer enters the undefined-instruction exception
// (it used to end the emulation).
TEST_F(arm7_test, MissingCoprocessorIsAnUndefinedInstruction)
{
	boot(pxa255_core);
	load(CODE, le(0xe1a00000));
	load(CODE + 4, le(0xee110e10));   // mrc p14, 0, r0, c1, c0, 0
	set_reg("PC", CODE);
	step();
	step();
	EXPECT_EQ(reg("PC"), CODE + 8);
	EXPECT_EQ(reg("R0"), uint32_t(cpu_cycles_total(cpu))) << "the cycle count";
	EXPECT_EQ(reg("MODE"), 0x13u);

	for (uint32_t insn : { 0xee110e10u /* mrc p14 */, 0xee010710u /* mcr p7 */ })
	{
		boot(arm7_core);
		load(CODE, le(insn));
		set_reg("R0", 0x1234);
		set_reg("PC", CODE);
		step();
		EXPECT_EQ(reg("PC"), 4u);
		EXPECT_EQ(reg("MODE"), 0x1bu);
		EXPECT_EQ(reg("LR"), CODE + 4);
		EXPECT_EQ(reg("R0"), 0x1234u) << "Rd is not written";
		set_reg("CPSR", SVC);
		set_reg("PC", CODE);
		step();
		EXPECT_EQ(logged().size(), 1u) << "once per address";
	}
}

/* ----- the MMU ----- */

constexpr uint32_t TLB = 0x4000, AP_DOMAIN = (3u << 10) | (15u << 5);   // access bits and domain, not examined

// First-level table at 4000h: megabyte 1 a section at 0, megabyte 2 a coarse
// table at 8000h, megabyte 3 a fine table at A000h, megabyte 4 a fault.
void build_tables(arm7_test &t)
{
	t.put_word(TLB + 1 * 4, 0x00000000 | AP_DOMAIN | 2);
	t.put_word(TLB + 2 * 4, 0x00008000 | (9u << 5) | 1);
	t.put_word(TLB + 3 * 4, 0x0000a000 | (9u << 5) | 3);
	t.put_word(0x8000 + 0x03 * 4, 0x00050000 | 0xff0 | 2);   // small page
	t.put_word(0x8000 + 0x11 * 4, 0x00060000 | 0xff0 | 1);   // large page
	t.put_word(0x8000 + 0x05 * 4, 0x00070c00 | 0x030 | 3);   // tiny page in a coarse table
	t.put_word(0xa000 + 0x08 * 4, 0x00052000 | 0xff0 | 2);   // small page
	t.put_word(0xa000 + 0x03 * 4, 0x00053400 | 0x030 | 3);   // tiny page
	t.put_word(0xa000 + 0x10 * 4, 0x00054000 | 0xff0 | 1);   // large page
}

TEST_F(arm7_test, MmuWalksSectionsCoarseAndFineTables)
{
	struct row
	{
		const char *name;
		uint32_t    va, pa;
		size_t      messages;
	};
	const row rows[] = {
		{ "section", 0x00100123, 0x00000123, 0 },      { "section, top", 0x001fffff, 0x000fffff, 0 },
		{ "coarse small", 0x00203456, 0x00050456, 0 }, { "coarse large", 0x00211234, 0x00061234, 0 },
		{ "coarse tiny", 0x00205678, 0x00070e78, 1 },  { "fine small", 0x00302345, 0x00052345, 0 },
		{ "fine tiny", 0x00300c12, 0x00053412, 0 },    { "fine large", 0x00304321, 0x00054321, 0 },
		{ "fault", 0x00400010, 0x00400010, 1 },        { "second-level fault", 0x00207000, 0x00207000, 1 },
	};
	boot();
	build_tables(*this);
	arm7_state *m = state(*this);
	m->tlb_base = TLB | 0x3fff;   // bits 13-0 are not used
	cpuinfo info;
	info.f = nullptr;
	arm7_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_TRANSLATE, &info);
	const auto translate = reinterpret_cast<cpu_translate_func>(info.f);
	offs_t off = 0x00100123;
	EXPECT_TRUE(translate(cpu, ADDRESS_SPACE_PROGRAM, 0, &off));
	EXPECT_EQ(off, 0x00100123u) << "the MMU is off";
	m->control = 1;
	for (const row &r : rows)
	{
		harness().clear_log();
		offs_t a = r.va;
		EXPECT_TRUE(translate(cpu, ADDRESS_SPACE_PROGRAM, 0, &a));
		EXPECT_EQ(a, r.pa) << r.name;
		EXPECT_EQ(logged().size(), r.messages) << r.name;
	}
}

// With the MMU on, fetches and data go through the table: code at virtual
// 101000h is the physical 1000h, and it reads its data through the section.
TEST_F(arm7_test, MmuTranslatesFetchesAndData)
{
	boot();
	build_tables(*this);
	put_word(0x2000, 0xfeedface);
	const std::string source =
		"mov r0, #0x4000\n mcr p15, 0, r0, c2, c0, 0\n mov r0, #1\n mcr p15, 0, r0, c1, c0, 0\n"
		"add pc, pc, #0x100000\n nop\n"   // the same code, virtual megabyte 1
		"ldr r1, =0x102000\n ldr r2, [r1]\n str r2, [r1, #4]\n mov r3, pc\n"
		"pass: b pass\nfail: b fail\n .ltorg\n";
	asm_program program;
	ASSERT_TRUE(load_asm(source, CODE, &program));
	const uint32_t pass = program.labels["pass"] + 0x100000;
	for (int i = 0; i < 40 && reg("PC") != pass; i++)
		step();
	EXPECT_EQ(reg("PC"), pass);
	EXPECT_EQ(reg("R2"), 0xfeedfaceu);
	EXPECT_EQ(word(0x2004), 0xfeedfaceu);
	EXPECT_EQ(reg("R3") & 0xfff00000, 0x00100000u) << "ran in virtual megabyte 1";
}

// control and tlb_base are part of the saved state: a loaded state keeps
// translating (it used to come back with the MMU off).
TEST_F(arm7_test, SavedStateKeepsTheMmuOn)
{
	boot();
	build_tables(*this);
	arm7_state *m = state(*this);
	m->control = 1;
	m->tlb_base = TLB;
	std::vector<std::vector<uint8_t>> items;
	void *data;
	uint32_t size, count;
	for (int i = 0; state_get_indexed_entry(machine, i, &data, &size, &count) != nullptr; i++)
		items.emplace_back(static_cast<uint8_t *>(data), static_cast<uint8_t *>(data) + size * count);
	const std::vector<std::string> keys = cputest_state_keys(machine);
	EXPECT_NE(std::find(keys.begin(), keys.end(), "ARM7/maincpu/0/cpustate->control:4x1"), keys.end());
	EXPECT_NE(std::find(keys.begin(), keys.end(), "ARM7/maincpu/0/cpustate->tlb_base:4x1"), keys.end());
	m->control = 0;
	m->tlb_base = 0;
	for (int i = 0; state_get_indexed_entry(machine, i, &data, &size, &count) != nullptr; i++)
		std::memcpy(data, items[size_t(i)].data(), items[size_t(i)].size());
	EXPECT_EQ(m->control, 1u);
	EXPECT_EQ(m->tlb_base, TLB);
	EXPECT_EQ(arm7_mem_read32(m, 0x00102000 + 0), word(0x2000));
	put_word(0x2000, 0x600d600d);
	EXPECT_EQ(arm7_mem_read32(m, 0x00102000), 0x600d600du);
}

/* ----- polling loops ----- */

// A status the test changes between slices (as timers change a machine's
// status registers), in both halves of the words at 100004h (quiet) and
// 100008h (not quiet), counting the reads of the quiet one.
uint32_t poll_status = 0;
unsigned poll_reads = 0;
uint32_t poll_status_r(address_space *, offs_t offset, uint32_t)
{
	poll_reads += offset == 1 ? 1 : 0;
	return offset == 0 ? 0 : poll_status << 16 | poll_status;
}
bool poll_quiet(running_device *, uint32_t address)
{
	return address >= 0x00100000 && address < 0x00100008;
}

// clang-format off
ADDRESS_MAP_START(poll_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x000fffff) AM_RAM
	AM_RANGE(0x00100000, 0x0010000f) AM_READ(poll_status_r)
ADDRESS_MAP_END
MCONFIG_START(poll_config)
	MCONFIG_CPU_ADD("maincpu", arm7_get_info, 16777216)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, poll_map)
MCONFIG_END
// clang-format on
constexpr game_driver poll_driver = make_test_driver("arm7poll", poll_config);

// Every slice's registers and cycles, and the status reads, of a program run
// in slices of varied length with the status and the IRQ line changed
// between them; with or without quiet reads.
struct poll_trace
{
	std::vector<std::vector<uint64_t>> slices;
	unsigned reads = 0;
};

poll_trace run_polling(arm7_test &t, const std::string &loop, bool quiet)
{
	poll_trace trace;
	t.boot(&poll_driver);
	if (quiet)
		arm7_set_quiet_reads(t.cpu, poll_quiet);
	// an IRQ handler that counts in R8 and returns
	t.load(0x18, le(0xe2888001));       // add r8, r8, #1
	t.load(0x1c, le(0xe25ef004));       // subs pc, lr, #4
	const std::string source = "mov r3, #0x00100000\nmov r4, #0x2000\nmov r7, #5\nmov r6, #0\n"
	                           "frame:\n" + loop +
	                           "add r6, r6, #1\n"
	                           "wait: ldrh r5, [r3, #8]\ncmp r5, #160\nbeq wait\nb frame\n";
	if (!t.load_asm(source, CODE))
		return trace;
	t.set_reg("CPSR", 0x13);   // SVC, IRQ enabled
	t.set_reg("SP", 0x8000);
	poll_status = 0;
	poll_reads = 0;
	for (int slice = 0; slice < 240; slice++)
	{
		poll_status = slice % 5 == 4 ? 160 : uint32_t(slice);
		t.set_line(ARM7_LINE_IRQ, slice % 37 == 36 ? ASSERT_LINE : CLEAR_LINE);
		const int32_t ran = t.execute(200 + (slice * 97) % 1301);
		std::vector<uint64_t> row{ uint64_t(ran) };
		for (int n = 0; n < 17; n++)
			row.push_back(slot(state(t), n));
		trace.slices.push_back(row);
	}
	trace.reads = poll_reads;
	t.shutdown();
	return trace;
}

// A loop that only reads quiet addresses and leaves its registers as it
// found them skips its passes to the end of the slice: the same registers
// and cycles at every slice's end as run one pass at a time, with far
// fewer reads. Any other loop runs every pass.
TEST_F(arm7_test, PollingLoopOfQuietReadsSkipsToTheSliceEnd)
{
	// into Thumb state for the loop and back to ARM after it
#define THUMB_IN "add r0, pc, #1\nbx r0\n.thumb\n"
#define THUMB_OUT ".align 2\nbx pc\nnop\n.arm\n"

	struct row
	{
		const char *name, *loop;
		bool        skips;
	};
	const row rows[] = {
		{ "ldrh, cmp, bne", "poll: ldrh r5, [r3, #6]\ncmp r5, #160\nbne poll\n", true },
		{ "ldr of the word, tst, conditional mov", "poll: ldr r5, [r3, #4]\nmovs r9, r5, lsr #16\nmoveq r10, #1\n"
		                                           "teq r9, #160\nbne poll\n", true },
		{ "ldrsb and ldrb", "poll: ldrsb r5, [r3, #6]\nldrb r9, [r3, #6]\ncmp r9, #160\nbne poll\n", true },
		{ "a read that is not quiet", "poll: ldrh r9, [r3, #8]\nldrh r5, [r3, #6]\ncmp r5, #160\nbne poll\n", false },
		{ "a store", "poll: str r6, [r4]\nldrh r5, [r3, #6]\ncmp r5, #160\nbne poll\n", false },
		{ "a counter", "poll: add r9, r9, #1\nldrh r5, [r3, #6]\ncmp r5, #160\nbne poll\n", false },
		{ "a base the loop writes", "poll: ldrh r5, [r3, #6]\nmov r3, r3\ncmp r5, #160\nbne poll\n", false },
		{ "write-back", "poll: ldrh r5, [r3, #6]!\nsub r3, r3, #6\ncmp r5, #160\nbne poll\n", false },
		{ "a branch in the loop", "poll: ldrh r5, [r3, #6]\ncmp r5, #160\nbeq out\nb poll\nout:\n", false },
		{ "Thumb ldrh, cmp, bne", THUMB_IN "tpoll: ldrh r5, [r3, #6]\ncmp r5, #160\nbne tpoll\n" THUMB_OUT, true },
		{ "Thumb ldr by register offset, lsr, cmp, bne",
		  THUMB_IN "mov r2, #4\ntpoll: ldr r5, [r3, r2]\nlsr r1, r5, #16\ncmp r1, #160\nbne tpoll\n" THUMB_OUT, true },
		{ "Thumb with a store", THUMB_IN "tpoll: strh r5, [r4, #0]\nldrh r5, [r3, #6]\ncmp r5, #160\nbne tpoll\n" THUMB_OUT,
		  false },
		{ "Thumb read that is not quiet", THUMB_IN "tpoll: ldrh r5, [r3, #8]\ncmp r5, #160\nbne tpoll\n" THUMB_OUT, false },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		const poll_trace plain = run_polling(*this, r.loop, false);
		const poll_trace quiet = run_polling(*this, r.loop, true);
		ASSERT_EQ(plain.slices.size(), 240u);
		EXPECT_GT(plain.slices.back()[1 + 6], 20u) << "frames counted in R6";
		EXPECT_GT(plain.slices.back()[1 + 8], 0u) << "IRQs taken";
		for (size_t i = 0; i < plain.slices.size(); i++)
			ASSERT_EQ(quiet.slices[i], plain.slices[i]) << "slice " << i;
		if (r.skips)
			EXPECT_LT(quiet.reads * 10, plain.reads);
		else
			EXPECT_EQ(quiet.reads, plain.reads);
	}
#undef THUMB_IN
#undef THUMB_OUT
}

} // anonymous namespace
