// The R3000 interpreter on small programs assembled at test time, in both
// byte orders: partial-word loads and stores, exceptions with their EPC and
// BD, the vectors, coprocessor permission, links, multiply and divide, the
// isolated and swapped caches, interrupts and the execute-call rules.
#include "cputest.h"
#include "testmachine.h"

#include "emu/cpu/mips/r3000.h"
#include "emu/memory.h"
#include "emu/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

namespace {

// 1 MB of RAM at 0 and 64 KB of boot RAM at 1FC00000h; the space has 29 address bits.
// clang-format off
ADDRESS_MAP_START(r3000test_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x000fffff) AM_RAM
	AM_RANGE(0x1fc00000, 0x1fc0ffff) AM_RAM
ADDRESS_MAP_END
// clang-format on

const r3000_config caches = { 0, 8192, 4096 };

TEST_CPU_SYSTEM(r3000test_be, "r3000test_be", r3000be_get_info, 33000000, r3000test_map, MCONFIG_DEVICE_CONFIG(caches))
TEST_CPU_SYSTEM(r3000test_le, "r3000test_le", r3000le_get_info, 33000000, r3000test_map, MCONFIG_DEVICE_CONFIG(caches))

// Code in a bank at 80200000h; a store to 80300000h switches the bank to the
// second copy and leaves the slice one more instruction, noting the
// registers and the count it saw.
uint32_t bank_a[4], bank_b[4];
uint32_t handler_pc, handler_ppc;
int32_t handler_icount;
void bank_switch_w(address_space *space, offs_t, uint32_t, uint32_t)
{
	handler_pc = uint32_t(device_get_info_int(space->device, CPUINFO_REGISTER + R3000_PC));
	handler_ppc = uint32_t(device_get_info_int(space->device, CPUINFO_REGISTER + REG_GENPCBASE));
	int32_t *icount = static_cast<int32_t *>(device_get_info_ptr(space->device, CPUINFO_PTR_INSTRUCTION_COUNTER));
	handler_icount = *icount;
	*icount = 2;
	memory_set_bankptr(space->machine, "code", bank_b);
}
// clang-format off
ADDRESS_MAP_START(r3000bank_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x000fffff) AM_RAM
	AM_RANGE(0x00200000, 0x0020000f) AM_READ_BANK("code")
	AM_RANGE(0x00300000, 0x00300003) AM_WRITE(bank_switch_w)
ADDRESS_MAP_END
// clang-format on
TEST_CPU_SYSTEM(r3000bank_be, "r3000bank_be", r3000be_get_info, 33000000, r3000bank_map, MCONFIG_DEVICE_CONFIG(caches))
TEST_CPU_SYSTEM(r3000bank_le, "r3000bank_le", r3000le_get_info, 33000000, r3000bank_map, MCONFIG_DEVICE_CONFIG(caches))

constexpr uint32_t ORG = 0x80010000;
constexpr uint32_t SR = 12, CAUSE = 13, EPC = 14;

class r3000_test : public ::testing::TestWithParam<bool>   // big-endian
{
protected:
	bool big() const { return GetParam(); }
	void boot(const game_driver *be = &r3000test_be_driver, const game_driver *le = &r3000test_le_driver)
	{
		harness = std::make_unique<test_machine>(big() ? be : le);
		harness->start_core().reset();
		cpu = harness->device("maincpu");
		s = static_cast<r3000_state *>(cpu_get_context(cpu));
		space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	}
	bool load(const std::string &source, uint32_t sr = 0)
	{
		boot();
		if (!cputest_assemble(big() ? ASM_MIPS1_BE : ASM_MIPS1, source, ORG, program))
			return false;
		for (size_t i = 0; i < program.bytes.size(); i++)
			write_byte(ORG + uint32_t(i), program.bytes[i]);
		s->cpr[0][SR] = sr;
		s->pc = ORG;
		return true;
	}
	void write_byte(uint32_t a, uint8_t v)
	{
		if (big())
			memory_write_byte_32be(space, a, v);
		else
			memory_write_byte_32le(space, a, v);
	}
	void write_word(uint32_t a, uint32_t v)
	{
		if (big())
			memory_write_dword_32be(space, a, v);
		else
			memory_write_dword_32le(space, a, v);
	}
	uint32_t read_word(uint32_t a) { return big() ? memory_read_dword_32be(space, a) : memory_read_dword_32le(space, a); }
	int32_t run(int32_t cycles) { return (*cpu_get_class_data(cpu)->execute)(cpu, cycles); }
	uint32_t label(const char *name) { return program.labels.at(name); }
	uint32_t code() const { return (s->cpr[0][CAUSE] >> 2) & 31; }

	std::unique_ptr<test_machine> harness;
	running_device *cpu = nullptr;
	r3000_state *s = nullptr;
	address_space *space = nullptr;
	asm_program program;
};

#define LOAD(...) \
	do { \
		if (!load(__VA_ARGS__)) \
			return; \
	} while (0)

TEST_P(r3000_test, ResetState)
{
	boot();
	EXPECT_EQ(s->pc, 0xBFC00000u);
	EXPECT_EQ(s->cpr[0][SR], 0u);
	EXPECT_EQ(s->cpr[0][15], 0x200u);
	EXPECT_EQ(device_get_info_int(cpu, DEVICE_INFO_ENDIANNESS), big() ? ENDIANNESS_BIG : ENDIANNESS_LITTLE);
}

// The word 11 22 33 44 (most significant first) at 100h, rt = AA BB CC DD.
TEST_P(r3000_test, PartialWordLoadsAndStores)
{
	struct row
	{
		const char *op;
		uint32_t k;
		uint32_t be, le;   // rt after a load, the word after a store
	};
	const row rows[] = {
		{ "lwl", 0, 0x11223344, 0x44BBCCDD }, { "lwl", 1, 0x223344DD, 0x3344CCDD },
		{ "lwl", 2, 0x3344CCDD, 0x223344DD }, { "lwl", 3, 0x44BBCCDD, 0x11223344 },
		{ "lwr", 0, 0xAABBCC11, 0x11223344 }, { "lwr", 1, 0xAABB1122, 0xAA112233 },
		{ "lwr", 2, 0xAA112233, 0xAABB1122 }, { "lwr", 3, 0x11223344, 0xAABBCC11 },
		{ "swl", 0, 0xAABBCCDD, 0x112233AA }, { "swl", 1, 0x11AABBCC, 0x1122AABB },
		{ "swl", 2, 0x1122AABB, 0x11AABBCC }, { "swl", 3, 0x112233AA, 0xAABBCCDD },
		{ "swr", 0, 0xDD223344, 0xAABBCCDD }, { "swr", 1, 0xCCDD3344, 0xBBCCDD44 },
		{ "swr", 2, 0xBBCCDD44, 0xCCDD3344 }, { "swr", 3, 0xAABBCCDD, 0xDD223344 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string(r.op) + " " + std::to_string(r.k));
		LOAD(std::string(r.op) + " $2, " + std::to_string(0x100 + r.k) + "($0)\n nop");
		write_word(0x100, 0x11223344);
		s->r[2] = 0xAABBCCDD;
		run(1);
		const uint32_t want = big() ? r.be : r.le;
		EXPECT_EQ(r.op[0] == 'l' ? s->r[2] : read_word(0x100), want);
	}
}

TEST_P(r3000_test, ByteAndHalfwordAccesses)
{
	LOAD("lb $2, 0x101($0)\n lhu $3, 0x102($0)\n sb $4, 0x100($0)\n sh $4, 0x106($0)\n lw $0, 0x100($0)\n nop");
	write_word(0x100, 0x1182F344);
	write_word(0x104, 0);
	s->r[4] = 0x12345678;
	run(5);
	EXPECT_EQ(s->r[2], big() ? 0xFFFFFF82u : 0xFFFFFFF3u);
	EXPECT_EQ(s->r[3], big() ? 0xF344u : 0x1182u);
	EXPECT_EQ(read_word(0x100), big() ? 0x7882F344u : 0x1182F378u);
	EXPECT_EQ(read_word(0x104), big() ? 0x00005678u : 0x56780000u);
	EXPECT_EQ(s->r[0], 0u);
}

// EPC names the instruction that raised the exception itself (a SYSCALL
// handler adds 4 to go on), or, with BD set in Cause, the branch before it
// when the instruction sits in a delay slot. Every exception, an interrupt
// on line 0 included, goes to the general vector 80000080h, or BFC00180h
// with BEV. A COP2 move with CU2 clear raises coprocessor unusable and does
// nothing. BLTZAL and BGEZAL write the link whether or not they branch.
TEST_P(r3000_test, ExceptionsNameTheirInstruction)
{
	struct row
	{
		const char *name;
		const char *instruction;
		uint32_t sr;
		uint32_t code;
	};
	const row rows[] = {
		{ "SYSCALL", "syscall", 0, 8 },
		{ "BREAK", "break", 0, 9 },
		{ "reserved", ".word 0x50000000", 0, 10 },
		{ "coprocessor unusable", "mfc2 $2, $1", 0, 11 },
		{ "user COP0", "mtc0 $2, $12", 0x2, 11 },
	};
	for (const row &r : rows)
		for (bool slot : { false, true })
			for (bool bev : { false, true })
			{
				SCOPED_TRACE(std::string(r.name) + (slot ? " in a delay slot" : "") + (bev ? " with BEV" : ""));
				const std::string source = slot ? std::string("nop\n j away\n ") + r.instruction + "\n nop\n away: nop"
				                                : std::string("nop\n nop\n ") + r.instruction + "\n nop";
				LOAD(source, r.sr | (bev ? 0x400000 : 0));
				s->r[2] = 0x1234;
				s->cpr[2][1] = 0x5555;
				run(3);
				EXPECT_EQ(s->pc, bev ? 0xBFC00180u : 0x80000080u);
				EXPECT_EQ(code(), r.code);
				EXPECT_EQ(s->cpr[0][EPC], ORG + 4 * (slot ? 1 : 2));
				EXPECT_EQ(s->cpr[0][CAUSE] >> 31, slot ? 1u : 0u);
				// the unusable coprocessor's move is not carried out
				EXPECT_EQ(s->r[2], 0x1234u);
				EXPECT_EQ(s->cpr[0][SR] & ~0x400000u, (r.sr << 2) & 0x3C);
			}
}

TEST_P(r3000_test, CoprocessorMovesAndBranches)
{
	LOAD(R"(
		mtc2 $4, $5
		mfc2 $6, $5
		ctc3 $4, $7
		cfc3 $7, $7
		bc2t away
		nop
		bc2f away
		nop
		nop
	away:
		nop
	)", 0xC0000000);
	s->r[4] = 0xFEED;
	run(6);
	EXPECT_EQ(s->cpr[2][5], 0xFEEDu);
	EXPECT_EQ(s->r[6], 0xFEEDu);
	EXPECT_EQ(s->r[7], 0xFEEDu);
	EXPECT_EQ(s->pc, ORG + 24);   // cf is 0: BC2T falls through
	run(2);
	EXPECT_EQ(s->pc, label("away"));
	// LWC2/SWC2 move words without a permission check
	LOAD("lwc2 $3, 0x100($0)\n swc2 $3, 0x104($0)\n nop");
	write_word(0x100, 0xABCD1234);
	run(2);
	EXPECT_EQ(s->cpr[2][3], 0xABCD1234u);
	EXPECT_EQ(read_word(0x104), 0xABCD1234u);
}

TEST_P(r3000_test, LinksAreWrittenWhetherOrNotTaken)
{
	LOAD("bltzal $4, away\n nop\n bgezal $5, away\n nop\n nop\n away: nop");
	s->r[4] = 5;
	s->r[5] = 0xFFFFFFFF;
	run(2);
	EXPECT_EQ(s->r[31], ORG + 8);
	EXPECT_EQ(s->pc, ORG + 8);
	run(2);
	EXPECT_EQ(s->r[31], ORG + 16);
	LOAD("jal away\n nop\n nop\n away: jalr $3, $4\n nop");
	s->r[4] = ORG;
	run(4);
	EXPECT_EQ(s->r[31], ORG + 8);
	EXPECT_EQ(s->r[3], label("away") + 8);
	EXPECT_EQ(s->pc, ORG);
}

TEST_P(r3000_test, MultiplyAndDivide)
{
	struct row
	{
		const char *instruction;
		uint32_t a, b, hi, lo;
		int cycles;
	};
	const row rows[] = {
		{ "mult $4, $5", 0xFFFFFFF0, 3, 0xFFFFFFFF, 0xFFFFFFD0, 12 },
		{ "multu $4, $5", 0xFFFFFFF0, 3, 2, 0xFFFFFFD0, 12 },
		{ "div $0, $4, $5", uint32_t(-7), 2, uint32_t(-1), uint32_t(-3), 35 },
		{ "div $0, $4, $5", 7, 0, 0x1111, 0x2222, 35 },
		{ "divu $0, $4, $5", 7, 2, 1, 3, 35 },
		{ "div $0, $4, $5", 0x80000000, 0xFFFFFFFF, 0, 0x80000000, 35 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string(r.instruction) + " " + std::to_string(r.a) + " " + std::to_string(r.b));
		LOAD(std::string(r.instruction) + "\n nop");
		s->r[4] = r.a;
		s->r[5] = r.b;
		s->hi = 0x1111;
		s->lo = 0x2222;
		EXPECT_EQ(run(1), r.cycles);
		EXPECT_EQ(s->hi, r.hi);
		EXPECT_EQ(s->lo, r.lo);
	}
}

TEST_P(r3000_test, ABranchAtTheEndOfTheBudgetRunsItsSlot)
{
	LOAD("nop\n b away\n addiu $2, $0, 9\n nop\n away: nop");
	EXPECT_EQ(run(2), 3);
	EXPECT_EQ(s->r[2], 9u);
	EXPECT_EQ(s->pc, label("away"));
	// no overflow exception; r0 stays 0
	LOAD("add $0, $3, $3\n addi $2, $3, 1\n nop");
	s->r[3] = 0x7FFFFFFF;
	run(2);
	EXPECT_EQ(s->r[0], 0u);
	EXPECT_EQ(s->r[2], 0x80000000u);
	EXPECT_EQ(s->pc, ORG + 8);
}

// A branch in each delay slot (each branches past the next word, so the
// words run in order): the slice ends when the budget is spent, the chain's
// next target pending, and the next slice goes on from there.
TEST_P(r3000_test, ABranchInEveryDelaySlotEndsTheSlice)
{
	std::string chain;
	for (int i = 0; i < 64; i++)
		chain += ".word 0x10000001\n";
	LOAD(chain + "nop\n nop");
	EXPECT_EQ(run(10), 10);
	EXPECT_EQ(s->pc, ORG + 40);
	EXPECT_EQ(s->nextpc, ORG + 44);
	EXPECT_EQ(run(5), 5);
	EXPECT_EQ(s->pc, ORG + 60);
	// an interrupt taken there names the branch, in a delay slot
	s->cpr[0][SR] = 0x401;
	cpu_write_register(cpu, CPUINFO_INPUT_STATE + 0, ASSERT_LINE);
	EXPECT_EQ(s->cpr[0][EPC], ORG + 56);
	EXPECT_NE(s->cpr[0][CAUSE] & 0x80000000u, 0u);
	EXPECT_EQ(s->pc, 0x80000080u);
}

TEST_P(r3000_test, IsolatedAndSwappedCaches)
{
	LOAD(R"(
		mtc0 $8, $12
		sw $4, 0x10($0)
		lw $5, 0x10($0)
		lw $6, 0x400($0)
		sb $7, 1($0)
		sh $7, 6($0)
		nop
	)");
	s->r[8] = 0x10000;
	s->r[4] = 0xCAFE;
	s->r[7] = 0x995A;
	run(6);
	EXPECT_EQ(s->dcache[16], 0xCAFEu);
	EXPECT_EQ(s->r[5], 0xCAFEu);
	EXPECT_EQ(s->r[6], 0xFFFFFFFFu);   // 4 x 400h is past the 4 KB data cache
	EXPECT_EQ(s->dcache[big() ? 2 : 1], 0x5Au);
	EXPECT_EQ(s->dcache[big() ? 4 : 6] & 0xFFFF, 0x995Au);
	EXPECT_EQ(read_word(0x10), 0u) << "an isolated store reached memory";
	// swapped: the 8 KB instruction cache
	LOAD("mtc0 $8, $12\n sw $4, 0x400($0)\n nop");
	s->r[8] = 0x30000;
	s->r[4] = 0x77;
	run(2);
	EXPECT_EQ(s->icache[0x400], 0x77u);
	// MTC0 switches isolation on and off
	LOAD("mtc0 $4, $12\n sw $5, 0x20($0)\n mtc0 $0, $12\n sw $5, 0x24($0)\n nop");
	s->r[4] = 0x10000;
	s->r[5] = 0x42;
	run(4);
	EXPECT_EQ(s->dcache[0x20], 0x42u);
	EXPECT_EQ(read_word(0x20), 0u);
	EXPECT_EQ(read_word(0x24), 0x42u);
}

TEST_P(r3000_test, Interrupts)
{
	LOAD("nop\n nop", 0x401);
	cpu_write_register(cpu, CPUINFO_INPUT_STATE + 0, ASSERT_LINE);
	EXPECT_EQ(code(), 0u);
	EXPECT_EQ(s->cpr[0][EPC], ORG);
	EXPECT_EQ(s->cpr[0][SR], 0x404u);
	EXPECT_EQ(s->pc, 0x80000080u);
	// line 2 needs mask bit 12
	LOAD("nop\n nop", 0x401);
	cpu_write_register(cpu, CPUINFO_INPUT_STATE + 2, ASSERT_LINE);
	EXPECT_EQ(s->pc, ORG);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + 2), 1);
	// MTC0 Cause keeps the line bits and takes a software interrupt
	LOAD("mtc0 $4, $13\n nop", 0x101);
	s->r[4] = 0xFFFFFFFF;
	s->cpr[0][CAUSE] = 0x0000;
	run(1);
	EXPECT_EQ(s->cpr[0][CAUSE] & 0xFF00, 0x0300u);
	EXPECT_EQ(s->pc, 0x80000080u);
	EXPECT_EQ(s->cpr[0][EPC], ORG + 4);
	// RFE pops the stack without looking at pending interrupts
	LOAD("rfe\n nop", 0x3C);
	run(1);
	EXPECT_EQ(s->cpr[0][SR], 0x3Fu);
}

TEST_P(r3000_test, RegistersCachesAndPendingBranchAreSaved)
{
	boot();
	const std::vector<std::string> keys = cputest_state_keys(harness->get());
	std::string all;
	for (const std::string &k : keys)
		all += k + "\n";
	for (const char *want : { "r3000->pc:4x1", "r3000->nextpc:4x1", "r3000->hi:4x1", "r3000->lo:4x1", "r3000->r:4x32",
	                          "r3000->cpr:4x128", "r3000->ccr:4x128", "r3000->cf:1x4", "r3000->icache:4x2048",
	                          "r3000->dcache:4x1024" })
		EXPECT_NE(all.find(want), std::string::npos) << want << " in\n" << all;
}

TEST_P(r3000_test, SetInfoLeavesR0Alone)
{
	boot();
	cpu_write_register(cpu, CPUINFO_REGISTER + R3000_R0, 5);
	cpu_write_register(cpu, CPUINFO_REGISTER + R3000_R0 + 7, 9);
	EXPECT_EQ(s->r[0], 0u);
	EXPECT_EQ(s->r[7], 9u);
}

TEST_P(r3000_test, HandlersSeeTheRegistersAndMayMoveTheCodeAndEndTheSlice)
{
	// nop / sw $0, 0($8) / addiu $2, $0, 1 (2 in the second copy) / nop, as bus words
	const uint32_t code[] = { 0, 0xAD000000, 0x24020001, 0 };
	std::copy(std::begin(code), std::end(code), bank_a);
	std::copy(std::begin(code), std::end(code), bank_b);
	bank_b[2] = 0x24020002;
	boot(&r3000bank_be_driver, &r3000bank_le_driver);
	memory_set_bankptr(harness->get(), "code", bank_a);
	s->r[8] = 0x80300000;
	s->pc = 0x80200000;
	run(1);   // the bank is the range a slice starts fetching from
	EXPECT_EQ(run(10), 10);
	EXPECT_EQ(handler_ppc, 0x80200004u);   // the store
	EXPECT_EQ(handler_pc, 0x80200008u);    // past it
	EXPECT_EQ(handler_icount, 10);
	EXPECT_EQ(s->r[2], 2u);                 // fetched from the bank switched in
	EXPECT_EQ(s->pc, 0x8020000Cu);          // the count the handler left: one more instruction
}

INSTANTIATE_TEST_SUITE_P(ByteOrders, r3000_test, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "big" : "little"; });

} // namespace
