// test_mips3drc.cpp - the MIPS III recompiler running assembled programs:
// integer, branch and memory instructions, exceptions and their vectors,
// COP0 moves, self-modifying code, fast RAM, options and the model entries.
// Every program runs on the portable back end and, where the host has it,
// the native one: both must give the same results.
#include "mips3test.h"
#include "statepatch.h"

#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/mips/mips3drc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t ORG = 0x1000;   // programs run from kseg0 at 0x80001000

const cpu_test_core r4600be_core = { r4600be_get_info, MIPS3TEST_CLOCK, 16, 32, 0, nullptr, 0, {}, ASM_MIPS3 };
const cpu_test_core r4650be_core = { r4650be_get_info, MIPS3TEST_CLOCK, 16, 32, 0, nullptr, 0, {}, ASM_MIPS3 };
const cpu_test_core vr4300be_core = { vr4300be_get_info, MIPS3TEST_CLOCK, 16, 32, 0, nullptr, 0, {}, ASM_MIPS3 };
const cpu_test_core r5000be_core = { r5000be_get_info, MIPS3TEST_CLOCK, 16, 32, 0, nullptr, 0, {}, ASM_MIPS3 };
const cpu_test_core qed5271be_core = { qed5271be_get_info, MIPS3TEST_CLOCK, 16, 32, 0, nullptr, 0, {}, ASM_MIPS3 };
const cpu_test_core rm7000be_core = { rm7000be_get_info, MIPS3TEST_CLOCK, 16, 32, 0, nullptr, 0, {}, ASM_MIPS3 };

struct backend
{
	const char *           name;
	const drcbe_interface *be;
};

void PrintTo(const backend &b, std::ostream *out) { *out << b.name; }

std::vector<backend> backends()
{
	std::vector<backend> out = { { "portable", &drcbe_portable_be_interface } };
	if (drcbe_x64_host_supported())
		out.push_back({ "native", &drcbe_x64_be_interface });
	return out;
}

class mips3drc_test : public mips3_test, public ::testing::WithParamInterface<backend>
{
protected:
	~mips3drc_test() override { drcuml_force_backend(nullptr); }
	void start(const cpu_test_core &core = r4600be_core)
	{
		drcuml_force_backend(GetParam().be);
		mips3_test::start(MIPS3_TYPE_R4600, true, core);
		mips = mips3drc_state_of(cpu);
	}
	// Assembles the program at ORG (and the handler at 0x180, when given),
	// leaves BEV and ERL clear and runs it for the budget.
	void run(const std::string &source, int32_t budget = 20000, const std::string &handler = "")
	{
		if (cpu == nullptr)
			start();
		ASSERT_TRUE(load_asm("\t.set gp=64\n" + source, ORG));
		if (!handler.empty())
		{
			ASSERT_TRUE(load_asm(handler, 0x180));
		}
		mips->cpr[0][COP0_Status] = start_status;
		mips->pc = 0x80000000 + ORG;
		execute(budget);
	}
	// The refill (000h) and general (180h) vectors each leave their number
	// in $20 and spin.
	void load_vectors()
	{
		const uint32_t at[2] = { 0x000, 0x180 };
		for (int i = 0; i < 2; i++)
			ASSERT_TRUE(load_asm("li $20, " + std::to_string(i + 1) + "\n b .\n nop\n", at[i]));
	}
	// TLB entry 0 maps virtual 0 (even page 0-0xfff, odd 0x1000-0x1fff) to physical 0.
	void map_virtual_zero()
	{
		mips->cpr[0][COP0_Index] = 0;
		mips->cpr[0][COP0_PageMask] = 0;
		mips->cpr[0][COP0_EntryHi] = 0;
		mips->cpr[0][COP0_EntryLo0] = (0 << 6) | 0x1f;
		mips->cpr[0][COP0_EntryLo1] = (1 << 6) | 0x1f;
		mips3com_tlb_write_indexed(mips);
	}
	uint64_t start_status = 0;   // Status as the program starts
	uint64_t r(int n) const { return mips->r[n]; }
	void poke32(uint32_t a, uint32_t v)
	{
		for (int i = 0; i < 4; i++)
			poke(a + i, uint8_t(v >> (24 - 8 * i)));
	}
	uint32_t word(uint32_t a) { return uint32_t(peek(a)) << 24 | peek(a + 1) << 16 | peek(a + 2) << 8 | peek(a + 3); }
};

const char *const SPIN = "\n9: b 9b\n nop\n";

TEST_P(mips3drc_test, IntegerArithmeticLogicAndShifts)
{
	run(std::string(R"(
	li $2, 0x7fffffff
	addiu $3, $2, 1          # wraps, sign-extended
	lui $4, 0x8000
	ori $4, $4, 0x1234
	sra $5, $4, 4
	srl $6, $4, 4
	sll $7, $2, 1
	li $8, -5
	slt $9, $8, $0
	sltu $10, $8, $0
	slti $11, $8, -4
	sltiu $12, $0, 1
	xori $13, $8, 0xff
	nor $14, $0, $0
	and $15, $4, $2
	li $16, 3
	sllv $17, $16, $16
	dsll32 $18, $16, 4
	daddu $19, $18, $16
	dsra32 $20, $4, 0
	dsrl $21, $14, 60
	dsubu $22, $0, $19
)") + SPIN);
	EXPECT_EQ(r(3), 0xffffffff80000000ull);
	EXPECT_EQ(r(4), 0xffffffff80001234ull);
	EXPECT_EQ(r(5), 0xfffffffff8000123ull);
	EXPECT_EQ(r(6), 0x08000123ull);
	EXPECT_EQ(r(7), 0xfffffffffffffffeull);
	EXPECT_EQ(r(9), 1u);
	EXPECT_EQ(r(10), 0u);
	EXPECT_EQ(r(11), 1u);
	EXPECT_EQ(r(12), 1u);
	EXPECT_EQ(r(13), uint64_t(-5) ^ 0xff);
	EXPECT_EQ(r(14), ~uint64_t(0));
	EXPECT_EQ(r(15), 0x1234u);
	EXPECT_EQ(r(17), 24u);
	EXPECT_EQ(r(18), 3ull << 36);
	EXPECT_EQ(r(19), (3ull << 36) + 3);
	EXPECT_EQ(r(20), ~uint64_t(0));
	EXPECT_EQ(r(21), 0xfu);
	EXPECT_EQ(r(22), uint64_t(0) - ((3ull << 36) + 3));
}

TEST_P(mips3drc_test, MultiplyDivideAndTheirEdges)
{
	run(std::string(R"(
	li $2, -7
	li $3, 3
	mult $2, $3
	mflo $4
	mfhi $5
	div $0, $2, $3
	mflo $6
	mfhi $7
	lui $8, 0x8000
	li $9, -1
	div $0, $8, $9             # most negative by -1: must not fault the host
	mflo $10
	li $11, 0x55
	mtlo $11
	mthi $11
	div $0, $2, $0             # by zero: HI and LO stay
	mflo $12
	mfhi $13
	dsll32 $14, $8, 0        # 0x8000000000000000
	ddiv $0, $14, $9
	dmultu $9, $9
	mfhi $15
	mflo $16
)") + SPIN);
	EXPECT_EQ(r(4), uint64_t(-21));
	EXPECT_EQ(r(5), ~uint64_t(0));
	EXPECT_EQ(r(6), uint64_t(-2));
	EXPECT_EQ(r(7), uint64_t(-1));
	EXPECT_EQ(r(12), 0x55u);
	EXPECT_EQ(r(13), 0x55u);
	EXPECT_EQ(r(15), 0xfffffffffffffffeull);
	EXPECT_EQ(r(16), 1u);
	EXPECT_EQ(mips->pc & 0xfffff000, 0x80001000u);
}

TEST_P(mips3drc_test, LoopsCallsAndLikelyBranches)
{
	run(std::string(R"(
	li $2, 0
	li $3, 100
1:	addu $2, $2, $3
	addiu $3, $3, -1
	bgtz $3, 1b
	nop
	jal sub
	li $4, 7                 # delay slot runs before the call
	li $6, 0
	beql $6, $4, 2f
	li $6, 1                 # not taken: skipped
2:	bnel $0, $4, 3f
	li $7, 9                 # taken: runs
	li $7, 1
3:	bltzal $0, 4f            # never taken, links all the same
	nop
4:	b 9f
	nop
sub:
	jr $31
	addiu $5, $4, 1
9:	b 9b
	nop
)"));
	EXPECT_EQ(r(2), 5050u);
	EXPECT_EQ(r(5), 8u);
	EXPECT_EQ(r(6), 0u);
	EXPECT_EQ(r(7), 9u);
	EXPECT_EQ(r(31), 0xffffffff80000000ull + ORG + 0x38 + 8);
}

TEST_P(mips3drc_test, LoadsStoresUnalignedAndLinked)
{
	run(std::string(R"(
	lui $8, 0x8000
	ori $8, $8, 0x2000
	li $2, 0x11223344
	sw $2, 0($8)
	li $2, 0x55667788
	sw $2, 4($8)
	lb $3, 3($8)
	lbu $4, 4($8)
	lh $5, 6($8)
	lhu $6, 6($8)
	lw $7, 0($8)
	ld $9, 0($8)
	li $10, -1
	lwl $10, 1($8)           # 0x223344ff
	li $11, -1
	lwr $11, 1($8)           # 0xffff1122
	li $12, 0xaabbccdd
	swl $12, 9($8)
	swr $12, 14($8)
	sd $9, 16($8)
	li $13, 0
	ldl $13, 3($8)
	ll $14, 0($8)
	addiu $14, $14, 1
	sc $14, 0($8)
	lw $15, 0($8)
	sc $14, 4($8)            # llbit still set: stores again
	sb $0, 4($8)
	lwu $16, 0($8)
)") + SPIN);
	EXPECT_EQ(r(3), 0x44u);
	EXPECT_EQ(r(4), 0x55u);
	EXPECT_EQ(r(5), 0x7788u);
	EXPECT_EQ(r(6), 0x7788u);
	EXPECT_EQ(r(7), 0x11223344u);
	EXPECT_EQ(r(9), 0x1122334455667788ull);
	EXPECT_EQ(r(10), 0x223344ffu);
	EXPECT_EQ(r(11), 0xffffffffffff1122ull);
	EXPECT_EQ(word(0x2008), 0x00aabbccu);
	EXPECT_EQ(word(0x200c), 0xbbccdd00u);
	EXPECT_EQ(word(0x2010), 0x11223344u);
	EXPECT_EQ(r(13), 0x4455667788000000ull);
	EXPECT_EQ(r(15), 0x11223345u);
	EXPECT_EQ(r(14), 1u);
	EXPECT_EQ(word(0x2004), 0x00000001u);
}

// Keeps Cause in $20, EPC in $21, BadVAddr in $22, counts in $23 and
// returns past the faulting instruction.
const char *const COUNTING_HANDLER = R"(
	mfc0 $20, $13
	mfc0 $21, $14
	mfc0 $22, $8
	addiu $23, $23, 1
	addiu $21, $21, 4
	mtc0 $21, $14
	nop
	eret
)";

TEST_P(mips3drc_test, ExceptionsVectorWithCauseAndEpc)
{
	const std::string handler = COUNTING_HANDLER;
	struct row
	{
		const char *name;
		std::string code;
		uint32_t    cause;
		uint32_t    options;
	};
	const row rows[] = {
		{ "syscall", "syscall\n", 8 << 2, 0 },
		{ "break", "break\n", 9 << 2, 0 },
		{ "trap", "li $2, 3\n teqi $2, 3\n", 13 << 2, 0 },
		{ "overflow", "lui $2, 0x7fff\n ori $2, 0xffff\n addi $3, $2, 1\n", 12 << 2, 0x10 },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.name);
		start();
		mips3drc_set_options(cpu, c.options);
		run(c.code + "\tli $24, 1\n" + SPIN, 20000, handler);
		EXPECT_EQ(r(23), 1u);
		EXPECT_EQ(r(20) & 0x7c, c.cause);
		EXPECT_EQ(r(24), 1u) << "returned past the fault";
	}
	// Without the overflow option ADDI wraps.
	start();
	run(std::string("lui $2, 0x7fff\n ori $2, 0xffff\n addi $3, $2, 1\n") + SPIN, 20000, handler);
	EXPECT_EQ(r(23), 0u);
	EXPECT_EQ(r(3), 0xffffffff80000000ull);
}

// There is no coprocessor 2: without CU2 each of its instructions raises
// coprocessor unusable for unit 2 at its own address; with CU2 the loads
// and stores move its registers and the other instructions are reserved.
// Whatever CU2 says, the coprocessor 2 loads and stores move their data and
// every other COP2 instruction raises reserved instruction.
TEST_P(mips3drc_test, Coprocessor2LoadsAndStoresMoveTheRestAreReserved)
{
	struct row
	{
		const char *code;
		uint32_t    cause;   // code and unit fields; 0: no exception
	};
	const row rows[] = {
		{ "mfc2 $2, $5", 10 << 2 },
		{ "mtc2 $2, $5", 10 << 2 },
		{ "lwc2 $5, 0($8)", 0 },
		{ "ldc2 $6, 8($8)", 0 },
		{ "swc2 $5, 16($8)", 0 },
		{ "sdc2 $6, 24($8)", 0 },
	};
	const std::string setup = "\tlui $8, 0x8000\n\tori $8, $8, 0x2000\n";
	for (const row &c : rows)
		for (const bool cu2 : { false, true })
		{
			SCOPED_TRACE(std::string(c.code) + (cu2 ? " with CU2" : ""));
			start();
			start_status = cu2 ? 0x40000000 : 0;
			poke32(0x2000, 0x11223344);
			poke32(0x2008, 0x55667788);
			poke32(0x200c, 0x99aabbcc);
			mips->cpr[2][5] = 0xdeadbeef;
			mips->cpr[2][6] = 0x0123456789abcdefull;
			run(setup + "\t" + c.code + "\n\tli $24, 1\n" + SPIN, 20000, COUNTING_HANDLER);
			const uint32_t cause = c.cause;
			EXPECT_EQ(r(24), 1u) << "returned past it";
			EXPECT_EQ(r(23), cause != 0 ? 1u : 0u);
			if (cause != 0)
			{
				EXPECT_EQ(uint32_t(r(20)) & 0x3000007c, cause);
				EXPECT_EQ(uint32_t(r(21)), 0x80000000 + ORG + 8 + 4) << "EPC at the instruction";
				EXPECT_EQ(word(0x2010), 0u) << "nothing stored";
				EXPECT_EQ(word(0x2018), 0u);
			}
		}
	start();
	start_status = 0;   // CU2 clear
	poke32(0x2000, 0x11223344);
	poke32(0x2008, 0x55667788);
	poke32(0x200c, 0x99aabbcc);
	mips->cpr[2][7] = 0xfedcba9876543210ull;
	run(setup + "\tlwc2 $5, 0($8)\n\tldc2 $6, 8($8)\n\tswc2 $5, 16($8)\n\tsdc2 $7, 24($8)\n" + SPIN);
	EXPECT_EQ(mips->cpr[2][5], 0x11223344u);
	EXPECT_EQ(mips->cpr[2][6], 0x5566778899aabbccull);
	EXPECT_EQ(word(0x2010), 0x11223344u);
	EXPECT_EQ(word(0x2018), 0xfedcba98u);
	EXPECT_EQ(word(0x201c), 0x76543210u);
}

TEST_P(mips3drc_test, ExceptionInDelaySlotPointsAtTheBranch)
{
	const std::string handler = R"(
	mfc0 $20, $13
	mfc0 $21, $14
	b .
	nop
)";
	run(std::string(R"(
	nop
	b 1f
	syscall
1:	nop
)") + SPIN, 20000, handler);
	EXPECT_EQ(uint32_t(r(20)) & 0x8000007c, 0x80000000u | (8 << 2));
	EXPECT_EQ(r(21), 0xffffffff80000000ull + ORG + 4);
}

// A jump to an address off a word raises an address error on the fetch,
// with the address in BadVAddr and EPC and outside a delay slot: before, the
// core ran on from the word below and every state it saved held a program
// counter the load refused.
TEST_P(mips3drc_test, AJumpOffAWordRaisesAnAddressErrorAndItsStateLoads)
{
	state_scratch_dir scratch;
	ASSERT_TRUE(scratch.ok());
	const std::string handler = "mfc0 $20, $13\n mfc0 $21, $14\n mfc0 $22, $8\n b .\n nop\n";
	for (const uint32_t target : { 0x80001101u, 0x80001102u, 0x80001103u })
	{
		SCOPED_TRACE(target);
		start();
		run("li $24, 1\n lui $8, 0x8000\n ori $8, $8, " + std::to_string(target & 0xffff) + "\n jr $8\n nop\n" +
		        SPIN,
		    20000, handler);
		EXPECT_EQ(r(24), 1u);
		EXPECT_EQ(uint32_t(r(20)) & 0x8000007c, uint32_t(4 << 2));
		EXPECT_EQ(r(21), uint64_t(int64_t(int32_t(target))));
		EXPECT_EQ(uint32_t(r(22)), target);
		const std::string own = state_file_bytes(harness().get(), "own.sta");
		ASSERT_FALSE(own.empty());
		EXPECT_EQ(state_load_bytes(harness().get(), "own.sta", own), STATERR_NONE) << state_refusal(harness().get());
	}
}

TEST_P(mips3drc_test, UserModeAccessToKsegRaisesAddressError)
{
	const std::string handler = "mfc0 $20, $13\n mfc0 $22, $8\n b .\n nop\n";
	start();
	map_virtual_zero();
	run(std::string("mtc0 $0, $12\n"), 0, handler);   // just load the program
	ASSERT_TRUE(load_asm("lui $2, 0x8000\n lw $3, 0($2)\n b .\n nop\n", ORG));
	ASSERT_TRUE(load_asm(handler, 0x180));
	mips->cpr[0][COP0_Status] = 0x10 | 0x2;   // user, EXL: ERET-like entry
	mips->cpr[0][COP0_EPC] = ORG;
	ASSERT_TRUE(load_asm("eret\n", 0x3000));
	mips->pc = 0x80003000;
	execute(10000);
	EXPECT_EQ(uint32_t(r(20)) & 0x7c, 4u << 2);
	EXPECT_EQ(uint32_t(r(22)), 0x80000000u);
}

// A state's Status sets the translation mode, whatever mode the run before
// the load left: a kernel state loaded after a run in user mode fetched its
// kseg0 code through the user mode's accesses.
TEST_P(mips3drc_test, ALoadedStatusSetsTheTranslationMode)
{
	state_scratch_dir scratch;
	ASSERT_TRUE(scratch.ok());
	const std::string handler = "mfc0 $20, $13\n b .\n nop\n";
	start();
	map_virtual_zero();
	run(std::string("mtc0 $0, $12\n"), 0, handler);   // just load the program
	ASSERT_TRUE(load_asm("lui $2, 0x8000\n lw $3, 0($2)\n li $4, 1\n b .\n nop\n", ORG));
	ASSERT_TRUE(load_asm("b .\n nop\n", 0x1800));
	ASSERT_TRUE(load_asm("eret\n", 0x3000));
	mips->cpr[0][COP0_Status] = 0;
	mips->pc = 0x80000000 + ORG;
	const std::string kernel = state_file_bytes(harness().get(), "kernel.sta");
	ASSERT_FALSE(kernel.empty());
	// into user mode through an eret, spinning at virtual 0x1800
	mips->cpr[0][COP0_Status] = 0x10 | 0x2;
	mips->cpr[0][COP0_EPC] = 0x1800;
	mips->pc = 0x80003000;
	execute(2000);
	ASSERT_EQ(r(20), 0u) << "the user mode's spin raised an exception";
	ASSERT_EQ(state_load_bytes(harness().get(), "kernel.sta", kernel), STATERR_NONE) << state_refusal(harness().get());
	execute(2000);
	EXPECT_EQ(r(20), 0u) << "the kernel's code raised an exception";
	EXPECT_EQ(r(4), 1u);
}

TEST_P(mips3drc_test, SelfModifiedCodeIsTranslatedAgain)
{
	for (uint32_t options : { 0x00u, 0x01u })
	{
		SCOPED_TRACE(options);
		start();
		mips3drc_set_options(cpu, options);
		run("li $2, 1\n b .\n nop\n", 200);
		EXPECT_EQ(r(2), 1u);
		// li $2, 2 in place of the first instruction.
		load(ORG, { 0x24, 0x02, 0x00, 0x02 });
		mips->pc = 0x80000000 + ORG;
		execute(200);
		EXPECT_EQ(r(2), 2u);
	}
}

TEST_P(mips3drc_test, FastRamHoldsWordsInHostOrder)
{
	start();
	uint32_t ram[1024] = {};
	mips3drc_add_fastram(cpu, 0x4000, 0x4fff, 0, ram);
	mips->pc = 0;
	run(std::string(R"(
	lui $8, 0x8000
	ori $8, $8, 0x4000
	li $2, 0xab
	sb $2, 0($8)
	lw $3, 0($8)
	li $4, 0x12345678
	sw $4, 8($8)
	lhu $5, 10($8)
)") + SPIN);
	EXPECT_EQ(r(3), 0xffffffffab000000ull);
	EXPECT_EQ(ram[0], 0xab000000u);
	EXPECT_EQ(ram[2], 0x12345678u);
	EXPECT_EQ(r(5), 0x5678u);
	EXPECT_EQ(peek(0x4000), 0u) << "the memory system was not used";
}

TEST_P(mips3drc_test, ReadOnlyFastRamWritesGoToTheBus)
{
	start();
	uint32_t rom[1024] = {};
	rom[0] = 0x01020304;
	mips3drc_add_fastram(cpu, 0x4000, 0x4fff, 1, rom);
	run(std::string("lui $8, 0x8000\n ori $8, 0x4000\n lw $3, 0($8)\n li $2, 0x77\n sw $2, 0($8)\n") + SPIN);
	EXPECT_EQ(r(3), 0x01020304u);
	EXPECT_EQ(rom[0], 0x01020304u);
	EXPECT_EQ(word(0x4000), 0x77u);
}

TEST_P(mips3drc_test, RegistrationsKeepTheFirstFew)
{
	start();
	uint32_t ram[16] = {};
	for (int i = 0; i < 5; i++)
		mips3drc_add_fastram(cpu, 0x8000 + i * 0x40, 0x803f + i * 0x40, 0, ram);
	// A hotspot on the loop adds cycles: fewer iterations in the same budget.
	run("li $2, 0\n1: addiu $2, $2, 1\n b 1b\n nop\n", 1000);
	const uint64_t plain = r(2);
	start();
	for (int i = 0; i < 17; i++)
		mips3drc_add_hotspot(cpu, i == 16 ? 0 : 0x80000000 + ORG + 4, 0x24420001, i == 0 ? 10 : 0);
	run("li $2, 0\n1: addiu $2, $2, 1\n b 1b\n nop\n", 1000);
	EXPECT_LT(r(2), plain);
	EXPECT_GT(r(2), 0u);
}

TEST_P(mips3drc_test, RandomStaysBelowTheEntryCountAboveWired)
{
	start(vr4300be_core);
	std::string code = "li $2, 20\n mtc0 $2, $6\n";
	for (int i = 0; i < 20; i++)
		code += "mfc0 $" + std::to_string(3 + i) + ", $1\n nop\n nop\n nop\n";
	run(code + SPIN);
	for (int i = 0; i < 20; i++)
	{
		EXPECT_GE(r(3 + i), 20u);
		EXPECT_LT(r(3 + i), 32u);
	}
}

// Random is Wired plus the cycles since Count was zero, modulo the entries
// above Wired, and the top entry once every entry is wired: TLBWR writes the
// entry a read of Random gives at the same cycle (no cycles are charged
// between the two), and Count's rewrite moves both. Run on the scheduler,
// so that the cycles pass.
TEST_P(mips3drc_test, RandomIsTheEntryTlbwrWritesAndTheTopOnceAllAreWired)
{
	struct row
	{
		const cpu_test_core *core;
		uint32_t             wired, entries;
	};
	for (const row &c : { row{ &r4600be_core, 8, 48 }, row{ &r4600be_core, 47, 48 }, row{ &r4600be_core, 48, 48 },
	                      row{ &r4600be_core, 50, 48 }, row{ &vr4300be_core, 20, 32 }, row{ &vr4300be_core, 32, 32 },
	                      row{ &vr4300be_core, 40, 32 } })
	{
		start(*c.core);
		const std::string name = device_get_info_string(cpu, DEVICE_INFO_NAME);
		SCOPED_TRACE(name + ", Wired " + std::to_string(c.wired));
		std::string code = "li $2, " + std::to_string(c.wired) + "\n mtc0 $2, $6\n li $2, 0x1235\n mtc0 $2, $9\n"
		                   " lui $2, 0x1234\n mtc0 $2, $10\n mtc0 $0, $5\n mtc0 $0, $2\n mtc0 $0, $3\n"
		                   " mfc0 $3, $1\n tlbwr\n";
		for (int i = 0; i < 7; i++)
			code += " nop\n";
		run(code + " mfc0 $4, $1\n" + SPIN, 0);
		mips->pc = 0x80000000 + ORG;
		run_to(total() + 20000);   // on the scheduler, which counts the cycles
		const uint32_t low = c.wired < c.entries ? c.wired : c.entries - 1;
		for (const uint64_t random : { r(3), r(4) })
		{
			EXPECT_GE(random, low);
			EXPECT_LT(random, c.entries);
		}
		ASSERT_LT(r(3), c.entries);
		EXPECT_EQ(uint32_t(mips->tlb[r(3)].entry_hi), 0x12340000u) << "TLBWR wrote entry " << r(3);
	}
}

// CFC0 and CTC0 move the coprocessor 0 control registers; a write to
// Config changes only its bits 0-2.
TEST_P(mips3drc_test, ControlMovesAndConfigWrites)
{
	start();
	load_vectors();
	run(std::string(R"(
	mfc0 $4, $16
	li $2, -1
	mtc0 $2, $16
	mfc0 $5, $16
	mtc0 $0, $16
	mfc0 $6, $16
	li $2, -0x1234
	ctc0 $2, $5
	cfc0 $3, $5
)") + SPIN);
	EXPECT_EQ(r(20), 0u) << "no exception";
	EXPECT_EQ(r(3), uint64_t(-0x1234));
	EXPECT_EQ(mips->ccr[0][5], uint64_t(-0x1234));
	EXPECT_EQ(uint32_t(r(5)), (uint32_t(r(4)) & ~7u) | 7u);
	EXPECT_EQ(uint32_t(r(6)), uint32_t(r(4)) & ~7u);
}

// Count moves inside a block see the cycles run before them; an interrupt
// that MTC0 Cause requests is taken before the next instruction.
TEST_P(mips3drc_test, CountMovesSeeTheCyclesOfTheirBlock)
{
	std::string adds;
	for (int i = 0; i < 20; i++)
		adds += " addiu $9, 1\n";
	start();
	run("mfc0 $3, $9\n" + adds + "mfc0 $4, $9\n lui $2, 0x8000\n mtc0 $2, $9\n" + adds + "mfc0 $5, $9\n" + SPIN, 0);
	mips->pc = 0x80000000 + ORG;
	run_to(total() + 20000);   // on the scheduler, which counts the cycles
	// every instruction costs a cycle (a read of Count 251), Count counts
	// every second; the first difference depends on the cycle's parity
	const uint32_t half = (20 + 251) / 2;
	EXPECT_GE(uint32_t(r(4)) - uint32_t(r(3)), half);
	EXPECT_LE(uint32_t(r(4)) - uint32_t(r(3)), half + 1);
	EXPECT_EQ(uint32_t(r(5)), 0x80000000u + half);
	// a software interrupt set through Cause, with IE and IM0 set
	start();
	run(std::string(R"(
	li $2, 0x101
	mtc0 $2, $12
	li $2, 0x100
	mtc0 $2, $13
	li $5, 1
)") + SPIN, 20000, "mfc0 $20, $13\n b .\n nop\n");
	EXPECT_EQ(uint32_t(r(20)) & 0x17c, 0x100u) << "an interrupt";
	EXPECT_EQ(r(5), 0u) << "taken before the next instruction";
}

TEST_P(mips3drc_test, CountCompareInterruptIsTaken)
{
	const std::string handler = "mfc0 $20, $13\n li $21, 1\n b .\n nop\n";
	start();
	run(std::string(R"(
	mtc0 $0, $9
	li $2, 100
	mtc0 $2, $11
	li $2, 0x8001            # IM7, IE
	mtc0 $2, $12
1:	addiu $3, $3, 1
	b 1b
	nop
)"), 0, handler);
	ASSERT_TRUE(load_asm(handler, 0x180));
	mips->cpr[0][COP0_Status] = 0;
	mips->pc = 0x80000000 + ORG;
	for (int i = 0; i < 20 && r(21) == 0; i++)
		run_to(total() + 100);
	EXPECT_EQ(r(21), 1u);
	EXPECT_NE(uint32_t(r(20)) & 0x8000, 0u);
}

TEST_P(mips3drc_test, TlbRefillVectorsAndTheHandlerMapsThePage)
{
	// The refill handler at 80000000h maps the faulting pair onto physical
	// 4000h-5FFFh from EntryHi (which the exception filled) and returns.
	const std::string refill = R"(
	addiu $25, $25, 1
	mfc0 $22, $8
	li $26, (4 << 6) | 0x1e
	mtc0 $26, $2
	li $26, (5 << 6) | 0x1e
	mtc0 $26, $3
	mtc0 $0, $5
	tlbwr
	nop
	eret
)";
	start();
	ASSERT_TRUE(load_asm(refill, 0x0000));
	run(std::string(R"(
	lui $8, 0x0040
	li $2, 0x1234
	sw $2, 0x10($8)          # refill, then the store goes through
	lw $3, 0x10($8)
	lw $4, 0x1010($8)        # the odd page of the same pair: no second refill
)") + SPIN);
	EXPECT_EQ(r(25), 1u);
	EXPECT_EQ(uint32_t(r(22)), 0x00400010u);
	EXPECT_EQ(r(3), 0x1234u);
	EXPECT_EQ(word(0x4010), 0x1234u);
	EXPECT_EQ(uint32_t(mips->cpr[0][COP0_Cause]) & 0x7c, 3u << 2);
}

TEST_P(mips3drc_test, WriteToACleanPageRaisesTlbModified)
{
	const std::string handler = "mfc0 $20, $13\n mfc0 $21, $10\n b .\n nop\n";
	start();
	mips->cpr[0][COP0_Index] = 0;
	mips->cpr[0][COP0_PageMask] = 0;
	mips->cpr[0][COP0_EntryHi] = 0x00400000;
	mips->cpr[0][COP0_EntryLo0] = (4 << 6) | 0x1b;   // valid, global, not dirty
	mips->cpr[0][COP0_EntryLo1] = (5 << 6) | 0x1b;
	mips3com_tlb_write_indexed(mips);
	mips->cpr[0][COP0_EntryHi] = 0x00400000;
	run(std::string("lui $8, 0x0040\n lw $3, 0($8)\n sw $3, 0($8)\n") + SPIN, 20000, handler);
	EXPECT_EQ(uint32_t(r(20)) & 0x7c, 1u << 2);
	EXPECT_EQ(uint32_t(r(21)), 0x00400000u) << "EntryHi untouched";
}

int debug_calls[16];
int count_call(running_device *, offs_t pc)
{
	if (pc >= 0x80000000 + ORG && pc < 0x80000000 + ORG + 64)
		debug_calls[(pc - 0x80000000 - ORG) / 4]++;
	return 0;
}

TEST_P(mips3drc_test, DebuggerHookOncePerInstructionAndFastRamBypassed)
{
	start();
	uint32_t ram[1024] = {};
	mips3drc_add_fastram(cpu, 0x4000, 0x4fff, 0, ram);
	std::memset(debug_calls, 0, sizeof(debug_calls));
	debug_every_instruction(count_call);
	run(std::string("lui $8, 0x8000\n ori $8, 0x4000\n li $2, 5\n sw $2, 0($8)\n") + SPIN, 300);
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(debug_calls[i], 1) << i;
	EXPECT_GT(debug_calls[4], 1) << "the spin loop runs on";
	EXPECT_EQ(ram[0], 0u);
	EXPECT_EQ(word(0x4000), 5u) << "the store went through the memory system";
}

TEST_P(mips3drc_test, R4650MultiplyAddExtras)
{
	// mul $4,$2,$3 / mad $2,$3 / madu $2,$3, as words: the assembler's MIPS III lacks them
	const std::string code = R"(
	li $2, -3
	li $3, 1000
	mtlo $0
	mthi $0
	.word (28 << 26) | (2 << 21) | (3 << 16) | (4 << 11) | 2
	.word (28 << 26) | (2 << 21) | (3 << 16)
	.word (28 << 26) | (2 << 21) | (3 << 16)
	mflo $5
	mfhi $6
)";
	start(r4650be_core);
	run(code + SPIN);
	EXPECT_EQ(r(4), uint64_t(-3000));
	EXPECT_EQ(r(5), uint64_t(-6000));
	EXPECT_EQ(r(6), ~uint64_t(0));
	// Elsewhere op 28 is a reserved instruction.
	start();
	run(code + SPIN, 20000, "mfc0 $20, $13\n b .\n nop\n");
	EXPECT_EQ(uint32_t(r(20)) & 0x7c, 10u << 2);
}

// A compare and a branch name condition codes 3 and 5: a MIPS IV model
// keeps FCC1-FCC7 in bits 25-31 of FCR31, a MIPS III model has bit 23 alone
// and uses it whatever the field says.
TEST_P(mips3drc_test, ConditionCodeFieldsOnMipsThreeAndFour)
{
	const std::string code = R"(
	li $2, 0x3f800000
	mtc1 $2, $f2
	mtc1 $2, $f4
	ctc1 $0, $31
	.set push
	.set mips4
	c.eq.s $fcc3, $f2, $f4
	cfc1 $5, $31
	li $6, 0
	bc1t $fcc5, 1f
	nop
	li $6, 1
1:	c.f.s $fcc3, $f2, $f4
	cfc1 $7, $31
	.set pop
)";
	struct row
	{
		const cpu_test_core *core;
		uint32_t             set;        // FCR31 after the compare
		uint64_t             untaken;    // $6: 1 when the branch fell through
	};
	for (const row &c : { row{ &r4600be_core, 1u << 23, 0 }, row{ &vr4300be_core, 1u << 23, 0 },
	                      row{ &r5000be_core, 1u << 27, 1 } })
	{
		start(*c.core);
		start_status = 0x20000000;   // CU1
		run(code + SPIN);
		const std::string name = device_get_info_string(cpu, DEVICE_INFO_NAME);
		EXPECT_EQ(uint32_t(r(5)), c.set) << name;
		EXPECT_EQ(r(6), c.untaken) << name;
		EXPECT_EQ(uint32_t(r(7)), 0u) << name << ": C.F clears the same bit";
	}
}

// RECIP and RSQRT of the single and double formats on the MIPS IV models;
// on a MIPS III model they are reserved instructions.
TEST_P(mips3drc_test, ReciprocalsOnMipsFourReservedOnMipsThree)
{
	const std::string code = R"(
	li $2, 0x40800000        # 4.0
	mtc1 $2, $f4
	.set push
	.set mips4
	recip.s $f2, $f4
	rsqrt.s $f6, $f4
	lui $2, 0x4030           # 16.0
	dsll32 $2, $2, 0
	dmtc1 $2, $f8
	recip.d $f10, $f8
	rsqrt.d $f12, $f8
	.set pop
	mfc1 $3, $f2
	mfc1 $4, $f6
	dmfc1 $5, $f10
	dmfc1 $6, $f12
)";
	const std::string handler = "mfc0 $20, $13\n b .\n nop\n";
	for (const cpu_test_core *core : { &r5000be_core, &qed5271be_core, &rm7000be_core })
	{
		start(*core);
		start_status = 0x20000000;   // CU1
		run(code + SPIN, 20000, handler);
		SCOPED_TRACE(device_get_info_string(cpu, DEVICE_INFO_NAME));
		EXPECT_EQ(r(20), 0u) << "no exception";
		EXPECT_EQ(r(3), 0x3e800000u);                // 0.25
		EXPECT_EQ(r(4), 0x3f000000u);                // 0.5
		EXPECT_EQ(r(5), 0x3fb0000000000000ull);      // 0.0625
		EXPECT_EQ(r(6), 0x3fd0000000000000ull);      // 0.25
	}
	for (const cpu_test_core *core : { &r4600be_core, &vr4300be_core })
	{
		start(*core);
		start_status = 0x20000000;
		run(code + SPIN, 20000, handler);
		SCOPED_TRACE(device_get_info_string(cpu, DEVICE_INFO_NAME));
		EXPECT_EQ(uint32_t(r(20)) & 0x7c, 10u << 2) << "reserved instruction";
		EXPECT_EQ(r(3), 0u) << "recip.s never ran";
	}
}

TEST_P(mips3drc_test, CoprocessorUnusableSetsTheUnitInCause)
{
	const std::string handler = "mfc0 $20, $13\n b .\n nop\n";
	struct row
	{
		const char *name;
		const char *code;
		uint32_t    status, options, unit;
	};
	const row rows[] = {
		{ "COP0 in user mode", "mfc0 $2, $12\n", 0x10, 0, 0 },
		{ "COP1 without CU1", "mfc1 $2, $f0\n", 0, MIPS3DRC_CHECK_COP1_USABLE, 1 },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.name);
		start();
		mips3drc_set_options(cpu, c.options);
		mips->cpr[0][COP0_Index] = 0;
		mips->cpr[0][COP0_PageMask] = 0x01ffe000;
		mips->cpr[0][COP0_EntryHi] = 0;
		mips->cpr[0][COP0_EntryLo0] = 0x1f;
		mips->cpr[0][COP0_EntryLo1] = 0x4001f;
		mips3com_tlb_write_indexed(mips);
		ASSERT_TRUE(load_asm(std::string(c.code) + SPIN, ORG));
		ASSERT_TRUE(load_asm(handler, 0x180));
		// user mode through an eret, which sets the translation mode
		ASSERT_TRUE(load_asm("eret\n", 0x3000));
		mips->cpr[0][COP0_Status] = c.status | 0x2;
		mips->cpr[0][COP0_EPC] = c.status ? ORG : 0x80000000 + ORG;
		mips->pc = 0x80003000;
		execute(20000);
		EXPECT_EQ(uint32_t(r(20)) & 0x3000007c, (c.unit << 28) | (11u << 2));
	}
}

uint32_t first_outside_pc;
int note_first_outside(running_device *, offs_t pc)
{
	if (first_outside_pc == 0 && (pc < 0x80000000 + ORG || pc >= 0x80000000 + ORG + 0x1000))
		first_outside_pc = pc;
	return 0;
}

TEST_P(mips3drc_test, VectorsFollowBevAndExl)
{
	struct row
	{
		const char *name;
		const char *code;
		uint32_t    status;
		uint32_t    vector;   // the number the handler leaves
		uint32_t    cause;
		uint32_t    pc;       // where it starts
	};
	const row rows[] = {
		{ "syscall", "syscall\n", 0, 2, 8, 0x80000180 },
		{ "syscall, BEV", "syscall\n", SR_BEV, 4, 8, 0xbfc00380 },
		{ "refill", "lui $8, 0x40\n lw $3, 0($8)\n", 0, 1, 2, 0x80000000 },
		{ "refill, BEV", "lui $8, 0x40\n lw $3, 0($8)\n", SR_BEV, 3, 2, 0xbfc00200 },
		{ "refill with EXL set", "lui $8, 0x40\n sw $3, 0($8)\n", 0x2, 2, 3, 0x80000180 },
		{ "refill with EXL and BEV", "lui $8, 0x40\n lw $3, 0($8)\n", SR_BEV | 0x2, 4, 2, 0xbfc00380 },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.name);
		start();
		load_vectors();
		start_status = c.status;
		mips->cpr[0][COP0_EPC] = 0x1234;
		first_outside_pc = 0;
		debug_every_instruction(note_first_outside);
		run(std::string(c.code) + SPIN, 2000);
		EXPECT_EQ(first_outside_pc, c.pc) << std::hex << first_outside_pc;
		// BFC00000h is outside the test machine's RAM; the others run their handler.
		EXPECT_EQ(r(20), (c.status & SR_BEV) ? 0u : c.vector);
		EXPECT_EQ(uint32_t(mips->cpr[0][COP0_Cause]) & 0x7c, c.cause << 2);
		const bool exl = (c.status & 0x2) != 0;
		EXPECT_EQ(uint32_t(mips->cpr[0][COP0_EPC]), exl ? 0x1234u : 0x80000000u + ORG + (c.cause == 8 ? 0 : 4))
		    << "EPC is kept while EXL is set";
	}
}

TEST_P(mips3drc_test, InputLinesRaiseInterruptsWhenEnabled)
{
	// Lines 0-5 are Cause IP2-IP7 (bits 10-15), taken when Status has IE,
	// the line's IM bit, and neither EXL nor ERL.
	struct row
	{
		int      line;
		uint32_t status;
		bool     taken;
	};
	const row rows[] = {
		{ 0, 0x0401, true },  { 1, 0x0801, true },  { 2, 0x1001, true },  { 3, 0x2001, true },
		{ 4, 0x4001, true },  { 5, 0x8001, true },  { 2, 0x1000, false }, { 2, 0xef01, false },
		{ 3, 0x2003, false }, { 3, 0x2005, false },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(testing::Message() << "line " << c.line << " status " << std::hex << c.status);
		start();
		load_vectors();
		// a long straight run: the interrupt must land inside the block
		std::string loop = "1:\n";
		for (int i = 0; i < 100; i++)
			loop += " addiu $3, $3, 1\n";
		start_status = c.status;
		run(loop + " b 1b\n nop\n", 500);
		EXPECT_EQ(r(20), 0u);
		cpu_queue_input_line(cpu, c.line, ASSERT_LINE);
		run_to(total() + 2000);
		EXPECT_NE(uint32_t(mips->cpr[0][COP0_Cause]) & (0x400u << c.line), 0u) << "the line shows in Cause";
		EXPECT_EQ(r(20), c.taken ? 2u : 0u);
		if (c.taken)
		{
			EXPECT_EQ(uint32_t(mips->cpr[0][COP0_Cause]) & 0x7c, 0u);
			const uint32_t epc = uint32_t(mips->cpr[0][COP0_EPC]);
			EXPECT_GE(epc, 0x80000000u + ORG);
			EXPECT_LT(epc, 0x80000000u + ORG + 0x200);
		}
		// the line dropped clears its Cause bit
		cpu_queue_input_line(cpu, c.line, CLEAR_LINE);
		run_to(total() + 100);
		EXPECT_EQ(uint32_t(mips->cpr[0][COP0_Cause]) & (0x400u << c.line), 0u);
	}
}

TEST_P(mips3drc_test, TlbProbeAndReadFromGuestCode)
{
	// Writes entry 5 (4 KB pages at 00400000h, ASID 7, onto 4000h/5000h),
	// reads it back into other registers, probes for it, for a missing page
	// and for the same page under another ASID, then uses the mapping.
	start();
	run(std::string(R"(
	li $2, 5
	mtc0 $2, $0
	mtc0 $0, $5
	lui $2, 0x0040
	ori $2, 7
	mtc0 $2, $10
	li $2, (4 << 6) | 0x16
	mtc0 $2, $2
	li $2, (5 << 6) | 0x16
	mtc0 $2, $3
	tlbwi
	mtc0 $0, $2
	mtc0 $0, $3
	mtc0 $0, $10
	tlbr
	mfc0 $4, $10
	mfc0 $5, $2
	mfc0 $6, $3
	mfc0 $7, $5
	mtc0 $0, $0
	lui $2, 0x0040
	ori $2, 0x1007
	mtc0 $2, $10             # the odd page of the pair, same ASID
	tlbp
	mfc0 $8, $0
	lui $2, 0x0080
	ori $2, 7
	mtc0 $2, $10
	tlbp
	mfc0 $9, $0
	lui $2, 0x0040
	ori $2, 8
	mtc0 $2, $10             # other ASID, not global
	tlbp
	mfc0 $10, $0
	lui $2, 0x0040
	ori $2, 7
	mtc0 $2, $10
	li $2, 0x4321
	lui $11, 0x0040
	sw $2, 0x1008($11)
	lw $12, 0x1008($11)
)") + SPIN);
	EXPECT_EQ(uint32_t(r(4)), 0x00400007u);
	EXPECT_EQ(uint32_t(r(5)), (4u << 6) | 0x16);
	EXPECT_EQ(uint32_t(r(6)), (5u << 6) | 0x16);
	EXPECT_EQ(uint32_t(r(7)), 0u);
	EXPECT_EQ(uint32_t(r(8)), 5u);
	EXPECT_NE(uint32_t(r(9)) & 0x80000000, 0u) << "no match sets P";
	EXPECT_NE(uint32_t(r(10)) & 0x80000000, 0u) << "the ASID must match";
	EXPECT_EQ(r(12), 0x4321u);
	EXPECT_EQ(word(0x5008), 0x4321u) << "through the mirror onto the odd page";
}

TEST_P(mips3drc_test, AddressesAreThe32BitCompatibilitySegments)
{
	// Registers hold sign-extended 32-bit addresses; the low 32 bits pick
	// the segment whatever Status KX/SX/UX say.
	for (uint32_t status : { 0x00u, 0xe0u })
	{
		SCOPED_TRACE(status);
		start();
		start_status = status;
		run(std::string(R"(
	lui $8, 0x8000
	ori $8, 0x2000           # FFFFFFFF80002000h: kseg0
	li $2, 0x55
	sw $2, 0($8)
	sw $8, 4($8)
	lui $9, 0xa000
	ori $9, 0x2000           # kseg1, the same physical word
	lw $3, 0($9)
	dsll32 $10, $8, 0
	dsrl32 $10, $10, 0       # 0000000080002000h
	lw $4, 4($10)
	jal 1f
	nop
1:	move $5, $31
)") + SPIN);
		EXPECT_EQ(r(3), 0x55u);
		EXPECT_EQ(word(0x2000), 0x55u);
		EXPECT_EQ(r(4), 0xffffffff80002000ull) << "the zero-extended form reaches the same word";
		EXPECT_EQ(r(5), 0xffffffff80000000ull + ORG + 0x34) << "the link is sign-extended";
	}
}

TEST_P(mips3drc_test, AllOptionsTogether)
{
	// 1Fh: every option bit at once. Overflow traps, COP1 without CU1 is
	// refused, modified code is found anywhere in a sequence, and ordinary
	// code runs as without options.
	const std::string handler = "mfc0 $20, $13\n addiu $23, 1\n mfc0 $21, $14\n addiu $21, 4\n mtc0 $21, $14\n nop\n eret\n";
	start();
	mips3drc_set_options(cpu, 0x1f);
	run(std::string(R"(
	li $2, 0
	li $3, 10
1:	addu $2, $2, $3
	addiu $3, -1
	bnez $3, 1b
	nop
	lui $4, 0x7fff
	ori $4, 0xffff
	addi $5, $4, 1           # overflow: skipped by the handler
	mfc1 $6, $f0             # coprocessor unusable: skipped
	addiu $7, $4, 1
)") + SPIN, 20000, handler);
	EXPECT_EQ(r(2), 55u);
	EXPECT_EQ(r(23), 2u);
	EXPECT_EQ(uint32_t(r(20)) & 0x3000007c, (1u << 28) | (11u << 2)) << "the last one: COP1 unusable";
	EXPECT_EQ(r(5), 0u);
	EXPECT_EQ(r(7), 0xffffffff80000000ull);
	// A word changed in the middle of a sequence is found on the next entry.
	run("li $2, 1\n li $3, 2\n li $4, 3\n b .\n nop\n", 200);
	EXPECT_EQ(r(4), 3u);
	load(ORG + 8, { 0x24, 0x04, 0x00, 0x09 });   // li $4, 9
	mips->pc = 0x80000000 + ORG;
	execute(200);
	EXPECT_EQ(r(4), 9u);
}

// A loop that rewrites the first instruction of its own sequence sees the
// new instruction when it branches back inside the block.
TEST_P(mips3drc_test, LoopSeesItsOwnRewrittenCode)
{
	run(R"(
	lui $8, 0x8000
	ori $8, 0x1018           # first
	lui $9, 0x2442
	ori $9, 0x0010           # addiu $2, 16
	li $2, 0
	li $3, 0
first:
	addiu $2, 1
	addiu $2, 1
	sw $9, 0($8)
	addiu $3, 1
	slti $4, $3, 2
	bnez $4, first
	nop
	b .
	nop
)",
	    2000);
	EXPECT_EQ(r(3), 2u);
	EXPECT_EQ(r(2), 2u + 16 + 1) << "the second pass runs addiu $2, 16";
}

// With every instruction verified, a sequence whose head is a fetch that
// faulted has no word to compare: the memory at its untranslated address
// is not an instruction, and comparing it would compile the block again
// and again. The fault is taken.
TEST_P(mips3drc_test, VerifyAllLeavesAFaultedFetchUncompared)
{
	start();
	mips3drc_set_options(cpu, MIPS3DRC_VERIFY_ALL_INSTRUCTIONS);
	load_vectors();
	poke32(0x2000, 0x24420007);   // what lies at 2000h taken as physical
	run("li $8, 0x2000\n jr $8\n nop\n", 2000);
	EXPECT_NE(r(20), 0u) << "the TLB exception of the fetch";
}

TEST_P(mips3drc_test, FullCodeCacheIsFlushedAndCodeRecompiled)
{
	// The loop rewrites an immediate of its own long block each time round,
	// so every pass translates the block again, far more code than the cache
	// holds; the count must still come out right.
	std::string body;
	for (int i = 0; i < 200; i++)
		body += " addu $5, $5, $6\n sw $5, 0x800($8)\n";
	start();
	mips3drc_set_options(cpu, MIPS3DRC_VERIFY_ALL_INSTRUCTIONS);
	run(std::string(R"(
	lui $8, 0x8000
	ori $8, 0x1000
	li $9, 0
	li $10, 12000
top:
	li $6, 1                 # the word at ORG + 16, rewritten below
)") + body + R"(
	lw $2, 16($8)
	addiu $2, 1
	sw $2, 16($8)
	addiu $9, 1
	bne $9, $10, top
	nop
)" + SPIN, 8000000);
	EXPECT_EQ(r(9), 12000u);
	// pass k (from 0) adds k + 1 two hundred times, in 32 bits sign-extended
	EXPECT_EQ(r(5), uint64_t(int64_t(int32_t(uint32_t(200ull * 12000 * 12001 / 2)))));
	EXPECT_EQ(word(0x1800), uint32_t(r(5)));
}

INSTANTIATE_TEST_SUITE_P(backends, mips3drc_test, ::testing::ValuesIn(backends()),
                         [](const ::testing::TestParamInfo<backend> &i) { return std::string(i.param.name); });

void answer(cpu_get_info_func fn, uint32_t code, cpuinfo &info, char *buffer)
{
	info.s = buffer;
	fn(nullptr, nullptr, code, &info);
}

TEST(mips3drc_models, AnswerWithoutADevice)
{
	struct row
	{
		cpu_get_info_func fn;
		const char *      name;
		int               big;
	};
	const row rows[] = {
		{ vr4300be_get_info, "VR4300 (big)", 1 },      { vr4300le_get_info, "VR4300 (little)", 0 },
		{ vr4310be_get_info, "VR4310 (big)", 1 },      { vr4310le_get_info, "VR4310 (little)", 0 },
		{ r4600be_get_info, "R4600 (big)", 1 },        { r4600le_get_info, "R4600 (little)", 0 },
		{ r4650be_get_info, "IDT R4650 (big)", 1 },    { r4650le_get_info, "IDT R4650 (little)", 0 },
		{ r4700be_get_info, "R4700 (big)", 1 },        { r4700le_get_info, "R4700 (little)", 0 },
		{ r5000be_get_info, "R5000 (big)", 1 },        { r5000le_get_info, "R5000 (little)", 0 },
		{ qed5271be_get_info, "QED5271 (big)", 1 },    { qed5271le_get_info, "QED5271 (little)", 0 },
		{ rm7000be_get_info, "RM7000 (big)", 1 },      { rm7000le_get_info, "RM7000 (little)", 0 },
	};
	char buffer[DEVICE_INFO_STRING_SIZE];
	cpuinfo info;
	for (const row &r : rows)
	{
		answer(r.fn, DEVICE_INFO_NAME, info, buffer);
		EXPECT_STREQ(buffer, r.name);
		answer(r.fn, DEVICE_INFO_ENDIANNESS, info, buffer);
		EXPECT_EQ(info.i, r.big);
		answer(r.fn, CPUINFO_CONTEXT_SIZE, info, buffer);
		EXPECT_EQ(info.i, int64_t(sizeof(void *)));
		info.i = 12345;
		r.fn(nullptr, nullptr, CPUINFO_REGISTER + REG_GENPCBASE, &info);
		EXPECT_EQ(info.i, 12345);
	}
	cpuinfo a, b;
	vr4300be_get_info(nullptr, nullptr, CPUINFO_FCT_INIT, &a);
	vr4310be_get_info(nullptr, nullptr, CPUINFO_FCT_INIT, &b);
	EXPECT_EQ(a.f, b.f);
}

} // namespace
