// The PSX CPU on small programs assembled at test time: load and branch
// delays, exceptions and their EPC/BD/TAR, multiply and divide, address and
// bus errors, data breakpoints, the isolated cache, the BIU and scratchpad,
// interrupts, reset and state loading.
#include "cputest.h"
#include "devicecheck.h"
#include "outside_tool.h"
#include "tempdir.h"
#include "testmachine.h"

#include "emu/cpu/mips/psx.h"
#include "emu/fileio.h"
#include "emu/memory.h"
#include "emu/state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

namespace {

// 2 MB of RAM at 0 (and 80000000h), 512 KB of boot RAM at 1FC00000h (and BFC00000h).
// clang-format off
ADDRESS_MAP_START(psxtest_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x001fffff) AM_MIRROR(0x80000000) AM_RAM
	AM_RANGE(0x1fc00000, 0x1fc7ffff) AM_MIRROR(0xa0000000) AM_RAM
	AM_RANGE(0x00c00000, 0x00c00fff) AM_RAM
ADDRESS_MAP_END
// clang-format on

std::vector<int> acknowledged;
int32_t acknowledge(running_device *, int32_t line)
{
	acknowledged.push_back(line);
	return 0;
}

TEST_CPU_SYSTEM(psxtest, "psxtest", psx_get_info, 33868800 * 4, psxtest_map)
TEST_CPU_SYSTEM(cxdtest, "cxdtest", cxd8661r_get_info, 33868800 * 4, psxtest_map)

// Code in a bank at 80200000h; a store to 80300000h switches the bank to the
// second copy and leaves the slice one more instruction, noting the pc and
// the count it saw.
uint32_t bank_a[4], bank_b[4];
uint32_t handler_pc;
int32_t handler_icount;
void bank_switch_w(address_space *space, offs_t, uint32_t, uint32_t)
{
	handler_pc = uint32_t(device_get_info_int(space->device, CPUINFO_REGISTER + PSX_PC));
	int32_t *icount = static_cast<int32_t *>(device_get_info_ptr(space->device, CPUINFO_PTR_INSTRUCTION_COUNTER));
	handler_icount = *icount;
	*icount = 2;
	memory_set_bankptr(space->machine, "code", bank_b);
}
// clang-format off
ADDRESS_MAP_START(psxbank_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x001fffff) AM_MIRROR(0x80000000) AM_RAM
	AM_RANGE(0x00200000, 0x0020000f) AM_MIRROR(0x80000000) AM_READ_BANK("code")
	AM_RANGE(0x00300000, 0x00300003) AM_MIRROR(0x80000000) AM_WRITE(bank_switch_w)
ADDRESS_MAP_END
// clang-format on
TEST_CPU_SYSTEM(psxbank, "psxbank", psx_get_info, 33868800 * 4, psxbank_map)

constexpr uint32_t ORG = 0x80010000;
constexpr uint32_t SR = PSX_CP0R0 + PSX_CP0_SR;

class psx_test : public ::testing::Test
{
protected:
	void boot(const game_driver *driver = &psxtest_driver)
	{
		harness = std::make_unique<test_machine>(driver);
		harness->capture_log();
		harness->start_core().reset();
		cpu = harness->device("maincpu");
		s = static_cast<psxcpu_state *>(cpu_get_context(cpu));
		space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	}
	// Boots, assembles the program at ORG and starts there in kernel mode
	// with BEV clear (and the given SR); false when the assembler is missing.
	bool load(const std::string &source, uint32_t sr = 0)
	{
		if (harness == nullptr)
			boot();
		if (!cputest_assemble(ASM_MIPS1, source, ORG, program))
			return false;
		for (size_t i = 0; i < program.bytes.size(); i++)
			memory_write_byte_32le(space, ORG + offs_t(i), program.bytes[i]);
		cpu_write_register(cpu, CPUINFO_REGISTER + SR, sr);
		s->pc = ORG;
		return true;
	}
	uint32_t label(const char *name) { return program.labels.at(name); }
	int32_t run(int32_t cycles) { return (*cpu_get_class_data(cpu)->execute)(cpu, cycles); }
	uint32_t cause_code() const { return (s->cp0r[PSX_CP0_CAUSE] >> 2) & 31; }
	uint32_t word(uint32_t address) { return memory_read_dword_32le(space, address); }

	std::unique_ptr<test_machine> harness;
	running_device *cpu = nullptr;
	psxcpu_state *s = nullptr;
	address_space *space = nullptr;
	asm_program program;
};

#define LOAD(...) \
	do { \
		if (!load(__VA_ARGS__)) \
			return; \
	} while (0)

TEST_F(psx_test, ResetStartsAtTheBootVectorAndKeepsTheRegisters)
{
	boot();
	s->r[5] = 0x1234;
	s->hi = 7;
	s->cp0r[PSX_CP0_SR] = 0x10000003;
	s->pc = 0x80001002;
	cpuinfo info;
	psx_get_info(nullptr, cpu, CPUINFO_FCT_RESET, &info);
	reinterpret_cast<cpu_reset_func>(info.f)(cpu);
	EXPECT_EQ(s->pc, 0xBFC00000u);
	EXPECT_EQ(s->cp0r[PSX_CP0_SR], 0x00400000u);
	EXPECT_EQ(s->cp0r[PSX_CP0_PRID], 2u);
	EXPECT_EQ(s->cp0r[PSX_CP0_BDAM], 0xFFFFFFFFu);
	EXPECT_EQ(s->r[5], 0x1234u);
	EXPECT_EQ(s->hi, 7u);
	EXPECT_EQ(s->word_fault_mask, 3u);
	EXPECT_EQ(run(1), 1);
}

TEST_F(psx_test, LoadDelays)
{
	struct row
	{
		const char *name;
		const char *source;
		int steps;
		uint32_t reg, value;
	};
	const row rows[] = {
		{ "the next instruction sees the old value", "lw $2, 0x100($0)\n addu $3, $2, $0\n nop", 2, 3, 0x55 },
		{ "the value arrives after the next instruction", "lw $2, 0x100($0)\n addu $3, $2, $0\n nop", 2, 2, 0xCAFEF00D },
		{ "a result written by the next instruction wins", "lw $2, 0x100($0)\n addiu $2, $0, 5\n nop", 3, 2, 5 },
		{ "two loads in a row deliver in order", "lw $2, 0x100($0)\n lw $2, 0x104($0)\n addu $3, $2, $0\n nop", 3, 3, 0xCAFEF00D },
		{ "MFC0 is delayed", "mfc0 $4, $15\n addu $5, $4, $0\n addu $6, $4, $0", 3, 5, 0x77 },
		{ "MFC0 delivers", "mfc0 $4, $15\n addu $5, $4, $0\n addu $6, $4, $0", 3, 6, 2 },
		{ "MFC2 is delayed", "mtc2 $7, $1\n mfc2 $4, $1\n addu $5, $4, $0\n addu $6, $4, $0", 4, 5, 0x77 },
		{ "LWL merges with the pending load", "lw $2, 0x100($0)\n lwl $2, 0x105($0)\n nop\n nop", 3, 2, 0x2211F00D },
		{ "an exception commits a pending load", "lw $2, 0x100($0)\n syscall\n nop", 2, 2, 0xCAFEF00D },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		harness.reset();
		boot();
		LOAD(r.source, 0x40000000);
		memory_write_dword_32le(space, 0x100, 0xCAFEF00D);
		memory_write_dword_32le(space, 0x104, 0x44332211);
		s->r[2] = 0x55;
		s->r[3] = 0x55;
		s->r[4] = s->r[5] = s->r[6] = 0x77;
		s->r[7] = 0xFFFF8000;
		run(r.steps);
		EXPECT_EQ(s->r[r.reg], r.value);
	}
}

TEST_F(psx_test, BranchDelaysAndLinks)
{
	LOAD(R"(
		jal sub            # at ORG: links ORG + 8
		nop
	back:
		j first
		nop
		.space 32
	first:
		j second            # in the delay slot of a taken J
		addiu $5, $0, 1
		addiu $5, $0, 99
	second:
		bltzal $6, away     # not taken: links all the same
		nop
		.word 0x04D20002    # bltz $6 with rt = 18: no link
		nop
		addiu $7, $0, 3
	away:
		nop
	sub:
		jr $31
		addiu $4, $0, 42
	)");
	run(2);
	EXPECT_EQ(s->r[31], ORG + 8);
	EXPECT_EQ(s->pc, label("sub"));
	run(2);
	EXPECT_EQ(s->pc, ORG + 8);
	EXPECT_EQ(s->r[4], 42u);
	run(4);   // j first, nop, j second, addiu (the slot)
	EXPECT_EQ(s->pc, label("second"));
	EXPECT_EQ(s->r[5], 1u);
	s->r[6] = 5;
	s->r[31] = 0;
	run(2);
	EXPECT_EQ(s->r[31], label("second") + 8);
	EXPECT_EQ(s->pc, label("second") + 8);
	s->r[6] = 0x80000000;   // negative: taken, r31 untouched
	s->r[31] = 0;
	run(2);
	EXPECT_EQ(s->pc, label("away"));
	EXPECT_EQ(s->r[31], 0u);
	EXPECT_EQ(s->r[7], 0u);
}

TEST_F(psx_test, ExceptionsInDelaySlotsSetBdBtAndTar)
{
	struct row
	{
		const char *name;
		const char *source;
		uint32_t epc_label_offset;   // from ORG
		uint32_t bd_bt;
		uint32_t tar;                // 0: the label "target"
	};
	const row rows[] = {
		{ "taken branch", "beq $0, $0, target\n syscall\n nop\n target: nop", 0, 0xC0000000, 0 },
		{ "branch not taken", "bne $0, $0, target\n syscall\n nop\n target: nop", 0, 0x80000000, ORG + 8 },
		{ "no branch", "nop\n syscall\n target: nop", 4, 0, ~0u },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		harness.reset();
		boot();
		s->cp0r[PSX_CP0_TAR] = ~0u;
		LOAD(r.source, 0x00000005);   // IEc and KUc: the stack is pushed
		run(2);
		EXPECT_EQ(s->pc, 0x80000080u);
		EXPECT_EQ(cause_code(), 8u);
		EXPECT_EQ(s->cp0r[PSX_CP0_EPC], ORG + r.epc_label_offset);
		EXPECT_EQ(s->cp0r[PSX_CP0_CAUSE] & 0xC0000000, r.bd_bt);
		EXPECT_EQ(s->cp0r[PSX_CP0_TAR], r.tar == 0 ? label("target") : r.tar);
		EXPECT_EQ(s->cp0r[PSX_CP0_SR] & 0x3F, 0x14u);
	}
	// BEV set: the boot vectors
	harness.reset();
	boot();
	LOAD("syscall\n nop", 0x00400000);
	run(1);
	EXPECT_EQ(s->pc, 0xBFC00180u);
}

TEST_F(psx_test, BranchToAMisalignedTargetFaultsWhenTheSlotRetires)
{
	LOAD("jr $8\n addiu $9, $0, 7\n nop", 0);
	s->r[8] = ORG + 0x102;
	run(2);
	EXPECT_EQ(cause_code(), 4u);
	EXPECT_EQ(s->cp0r[PSX_CP0_EPC], ORG + 0x102);
	EXPECT_EQ(s->cp0r[PSX_CP0_BADA], ORG + 0x102);
	EXPECT_EQ(s->cp0r[PSX_CP0_CAUSE] & 0x80000000, 0u);
	EXPECT_EQ(s->r[9], 7u);   // the slot still writes its result
}

TEST_F(psx_test, MultiplyAndDivide)
{
	struct row
	{
		const char *name;
		const char *source;
		uint32_t a, b;
		uint32_t hi, lo;
	};
	const row rows[] = {
		{ "MULT", "mult $4, $5\n mfhi $2\n mflo $3", 0xFFFFFFF0, 3, 0xFFFFFFFF, 0xFFFFFFD0 },
		{ "MULTU", "multu $4, $5\n mfhi $2\n mflo $3", 0xFFFFFFF0, 3, 2, 0xFFFFFFD0 },
		{ "MULT then MTLO keeps HI", "mult $4, $5\n mtlo $5\n mfhi $2\n mflo $3", 6, 7, 0x1111, 7 },
		{ "DIV", "div $0, $4, $5\n mfhi $2\n mflo $3", uint32_t(-7), 2, uint32_t(-1), uint32_t(-3) },
		{ "DIV by 0 of a negative", "div $0, $4, $5\n mfhi $2\n mflo $3", uint32_t(-7), 0, uint32_t(-7), 1 },
		{ "DIV by 0 of a positive", "div $0, $4, $5\n mfhi $2\n mflo $3", 7, 0, 7, 0xFFFFFFFF },
		{ "DIVU by 0", "divu $0, $4, $5\n mfhi $2\n mflo $3", 9, 0, 9, 0xFFFFFFFF },
		{ "DIV of the most negative by -1", "div $0, $4, $5\n mfhi $2\n mflo $3", 0x80000000, 0xFFFFFFFF, 0, 0x80000000 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		harness.reset();
		boot();
		LOAD(r.source);
		s->r[4] = r.a;
		s->r[5] = r.b;
		s->hi = 0x1111;
		run(4);
		EXPECT_EQ(s->r[2], r.hi);
		EXPECT_EQ(s->r[3], r.lo);
	}
}

TEST_F(psx_test, AddressErrors)
{
	struct row
	{
		const char *name;
		const char *source;
		uint32_t sr;
		uint32_t address;
		uint32_t code;   // 0: no exception
		uint32_t bada;
	};
	const row rows[] = {
		{ "LW misaligned", "lw $2, 0($4)\n nop", 0, 0x80000002, 4, 0x80000002 },
		{ "LWL aligns", "lwl $2, 0($4)\n nop", 0, 0x80000002, 0, 0 },
		{ "LH misaligned", "lh $2, 0($4)\n nop", 0, 0x80000001, 4, 0x80000001 },
		{ "SW misaligned", "sw $2, 0($4)\n nop", 0, 0x80000001, 5, 0x80000001 },
		{ "user LB of a kernel address", "lb $2, 0($4)\n nop", 0x10000002, 0x80000000, 4, 0x80000000 },
		{ "user LB of 1", "lb $2, 0($4)\n nop", 0x10000002, 0x00000001, 0, 0 },
		{ "user SWL reports the aligned address", "swl $2, 0($4)\n nop", 0x10000002, 0x80000001, 5, 0x80000000 },
		{ "user SWR reports the address", "swr $2, 0($4)\n nop", 0x10000002, 0x80000001, 5, 0x80000001 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		harness.reset();
		boot();
		// user-mode rows run from a user address: RAM at 0 holds the same program
		LOAD(r.source);
		if (r.sr & 2)
		{
			for (size_t i = 0; i < program.bytes.size(); i++)
				memory_write_byte_32le(space, 0x10000 + offs_t(i), program.bytes[i]);
			s->pc = 0x10000;
			cpu_write_register(cpu, CPUINFO_REGISTER + SR, r.sr);
		}
		s->r[4] = r.address;
		s->cp0r[PSX_CP0_BADA] = 0;
		const uint32_t start = s->pc;
		run(1);
		if (r.code == 0)
		{
			EXPECT_EQ(s->pc, start + 4);
		}
		else
		{
			EXPECT_EQ(s->pc, 0x80000080u);
			EXPECT_EQ(cause_code(), r.code);
			EXPECT_EQ(s->cp0r[PSX_CP0_EPC], start);
		}
		EXPECT_EQ(s->cp0r[PSX_CP0_BADA], r.bada);
	}
}

TEST_F(psx_test, SwitchingToUserModeInAKernelSegmentFaults)
{
	LOAD("nop");
	cpu_write_register(cpu, CPUINFO_REGISTER + SR, 0x2);
	EXPECT_EQ(cause_code(), 4u);
	EXPECT_EQ(s->cp0r[PSX_CP0_BADA], ORG);
	EXPECT_EQ(s->pc, 0x80000080u);
}

TEST_F(psx_test, BusErrors)
{
	// a load: exception 7 at the load, its register untouched
	LOAD("lw $2, 0($4)\n nop", 0);
	s->r[2] = 0x99;
	s->r[4] = 0x00800000;
	run(2);
	EXPECT_EQ(cause_code(), 7u);
	EXPECT_EQ(s->cp0r[PSX_CP0_EPC], ORG);
	EXPECT_EQ(s->r[2], 0x99u);
	EXPECT_EQ(s->berr, 0u);

	// a store: reported at the next instruction, whose multiply has been issued
	harness.reset();
	boot();
	LOAD("sw $2, 0($4)\n mult $5, $6\n nop", 0);
	s->r[4] = 0xA0900000;
	s->r[5] = 3;
	s->r[6] = 4;
	run(1);
	EXPECT_EQ(cause_code(), 7u);
	EXPECT_EQ(s->cp0r[PSX_CP0_EPC], ORG + 4);
	EXPECT_EQ(s->multiplier_operation, 1u);
	EXPECT_EQ(s->multiplier_operand1, 3u);
	EXPECT_EQ(s->multiplier_operand2, 4u);
}

TEST_F(psx_test, BusErrorRangesOfTheTwoModels)
{
	struct row
	{
		const game_driver *driver;
		uint32_t address;
		bool error;
	};
	const row rows[] = {
		{ &psxtest_driver, 0x00c00000, true },   { &cxdtest_driver, 0x00c00000, false },
		{ &psxtest_driver, 0x1f800400, true },   { &psxtest_driver, 0x30000000, true },
		{ &cxdtest_driver, 0xa1000000, true },   { &cxdtest_driver, 0xa0c00000, false },
		{ &psxtest_driver, 0xfffe0130, false },  { &psxtest_driver, 0x00100000, false },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.address);
		harness.reset();
		boot(r.driver);
		s->berr = 0;
		memory_read_dword_32le(space, r.address);
		EXPECT_EQ(s->berr != 0, r.error);
	}
}

TEST_F(psx_test, DataBreakpoints)
{
	// reads armed with the trap off: DCIC records the hit, the load completes
	LOAD("lw $2, 0($4)\n nop\n nop", 0);
	s->r[4] = 0x80000100;
	memory_write_dword_32le(space, 0x100, 0x1234);
	s->cp0r[PSX_CP0_BDA] = 0x80000100;
	s->cp0r[PSX_CP0_BDAM] = 0xFFFFFFFF;
	s->cp0r[PSX_CP0_DCIC] = 0x26800000;
	run(2);
	EXPECT_EQ(s->cp0r[PSX_CP0_DCIC], 0x2680000Du);
	EXPECT_EQ(s->r[2], 0x1234u);

	// the trap on: no load, exception 9 at the debug vector
	harness.reset();
	boot();
	LOAD("lw $2, 0($4)\n nop\n nop", 0);
	s->r[4] = 0x80000104;   // the mask leaves the low bits out
	s->cp0r[PSX_CP0_BDA] = 0x80000100;
	s->cp0r[PSX_CP0_BDAM] = 0xFFFFFFF0;
	s->cp0r[PSX_CP0_DCIC] = 0xA6800000;
	run(2);
	EXPECT_EQ(s->pc, 0x80000044u);
	EXPECT_EQ(cause_code(), 9u);
	EXPECT_EQ(s->cp0r[PSX_CP0_EPC], ORG);
	EXPECT_EQ(s->r[2], 0u);

	// a write breakpoint; the scratchpad window never touches DCIC
	harness.reset();
	boot();
	LOAD("sw $2, 0($4)\n sw $2, 0($5)\n nop", 0);
	s->r[4] = 0x1F000010;
	s->r[5] = 0x00000200;
	s->cp0r[PSX_CP0_BDAM] = 0;
	s->cp0r[PSX_CP0_DCIC] = 0x2A800000;
	run(1);
	EXPECT_EQ(s->cp0r[PSX_CP0_DCIC], 0x2A800000u);
	run(1);
	EXPECT_EQ(s->cp0r[PSX_CP0_DCIC], 0x2A800015u);
}

TEST_F(psx_test, IsolatedCache)
{
	struct row
	{
		const char *name;
		uint32_t biu, address, data, read_back;
		uint32_t icache4, tag1;
	};
	const row rows[] = {
		{ "instruction cache words", 0x800, 0x10, 0xDEADBEEF, 0xDEADBEEF, 0xDEADBEEF, 0x1007 },
		{ "tag test", 0x804, 0x1010, 0x5, 0x15, 0, 0x1005 },
		{ "tag invalidate", 0x801, 0x1010, 0x5, 0, 0, 0x1000 },
		{ "nothing enabled", 0x001, 0x1010, 0x5, 0, 0, 0 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		harness.reset();
		boot();
		LOAD("sw $2, 0($4)\n lw $3, 0($4)\n nop\n nop", 0x00010000);
		s->biu = r.biu;
		s->icacheTag[1] = 0x1007;
		if (r.biu == 0x001)
			s->icacheTag[1] = 0;
		s->r[2] = r.data;
		s->r[4] = r.address;
		run(3);
		EXPECT_EQ(s->r[3], r.read_back);
		EXPECT_EQ(s->icache[4], r.icache4);
		EXPECT_EQ(s->icacheTag[1], r.tag1);
		EXPECT_EQ(word(r.address), 0u) << "an isolated store reached the bus";
	}
}

TEST_F(psx_test, BiuMapsTheScratchpad)
{
	boot();
	// bits 3 and 7: RAM backed by the data cache
	memory_write_dword_32le(space, 0xFFFE0130, 0x88);
	EXPECT_EQ(s->biu, 0x88u);
	memory_write_dword_32le(space, 0x1F800010, 0xABCD);
	EXPECT_EQ(s->dcache[4], 0xABCDu);
	EXPECT_EQ(memory_read_dword_32le(space, 0x1F800010), 0xABCDu);
	EXPECT_EQ(s->berr, 0u);
	// bit 3 alone: loads raise the flag, stores are dropped quietly
	memory_write_dword_32le(space, 0xFFFE0130, 0x08);
	harness->clear_log();
	memory_write_dword_32le(space, 0x1F800010, 0x1111);
	EXPECT_EQ(s->berr, 0u);
	EXPECT_EQ(s->dcache[4], 0xABCDu);
	EXPECT_EQ(memory_read_dword_32le(space, 0x1F800010), 0u);
	EXPECT_EQ(s->berr, 1u);
	EXPECT_EQ(harness->log_text(), "");
	// set-info does not remap until a BIU write changes bits 3 or 7
	s->berr = 0;
	cpu_write_register(cpu, CPUINFO_REGISTER + PSX_BIU, 0x88);
	memory_read_dword_32le(space, 0x1F800010);
	EXPECT_EQ(s->berr, 1u);
}

TEST_F(psx_test, Interrupts)
{
	// MTC0 Cause bit 8 with IEc and mask bit 8: taken, EPC at the next instruction
	LOAD("mtc0 $2, $13\n nop\n nop", 0x00000101);
	s->r[2] = 0x100;
	run(1);
	EXPECT_EQ(s->pc, 0x80000080u);
	EXPECT_EQ(cause_code(), 0u);
	EXPECT_EQ(s->cp0r[PSX_CP0_EPC], ORG + 4);

	// line 2 with mask bit 12: the exception comes before the acknowledge
	harness.reset();
	boot();
	LOAD("nop\n nop", 0x00001401);
	s->irq_callback = acknowledge;
	acknowledged.clear();
	cpu_write_register(cpu, CPUINFO_INPUT_STATE + 2, ASSERT_LINE);
	EXPECT_EQ(s->pc, 0x80000080u);
	EXPECT_EQ(s->cp0r[PSX_CP0_EPC], ORG);
	EXPECT_EQ(acknowledged, std::vector<int>{ 2 });
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + 2), 1);

	// clearing one line while an enabled one is pending takes it
	s->pc = ORG;
	cpu_write_register(cpu, CPUINFO_REGISTER + SR, 0x00000400);
	cpu_write_register(cpu, CPUINFO_INPUT_STATE + 0, ASSERT_LINE);
	cpu_write_register(cpu, CPUINFO_REGISTER + SR, 0x00000400);
	EXPECT_EQ(s->pc, ORG);
	s->cp0r[PSX_CP0_SR] = 0x00000401;
	cpu_write_register(cpu, CPUINFO_INPUT_STATE + 2, CLEAR_LINE);
	EXPECT_EQ(s->pc, 0x80000080u);
}

TEST_F(psx_test, GteCommandAtAnInterruptRunsAndRunsAgain)
{
	// SQR: IR1 squared into MAC1; an interrupt taken before it runs it once
	LOAD("mtc0 $2, $12\n .word 0x4AA00428\n nop", 0x40000000);
	s->r[2] = 0x40000401;
	s->cp0r[PSX_CP0_CAUSE] = 0x400;
	s->cp2dr[9] = 3;
	run(1);
	EXPECT_EQ(s->pc, 0x80000080u);
	EXPECT_EQ(s->cp0r[PSX_CP0_EPC], ORG + 4);
	EXPECT_EQ(s->cp2dr[25], 9u);
}

TEST_F(psx_test, CoprocessorGroups)
{
	struct row
	{
		const char *name;
		const char *source;
		uint32_t sr;
		int steps;
		uint32_t pc;     // where it is after the steps
		uint32_t code;   // ~0: no exception
	};
	const row rows[] = {
		{ "BC2F branches", "bc2f away\n nop\n nop\n away: nop", 0x40000000, 2, ORG + 12, ~0u },
		{ "BC2T never does", "bc2t away\n nop\n nop\n away: nop", 0x40000000, 2, ORG + 8, ~0u },
		{ "BC2F without CU2", "bc2f away\n nop\n nop\n away: nop", 0, 1, 0x80000080, 11 },
		{ "COP2 without CU2", "mfc2 $2, $1\n nop", 0, 1, 0x80000080, 11 },
		{ "user MTC0 without CU0", "mtc0 $2, $12\n nop", 0x2, 1, 0x80000080, 11 },
		{ "MFC0 of an absent register", "mfc0 $2, $0\n nop", 0, 1, 0x80000080, 10 },
		{ "CFC0", "cfc0 $2, $0\n nop", 0, 1, 0x80000080, 10 },
		{ "TLBWI", "tlbwi\n nop", 0, 1, 0x80000080, 10 },
		{ "opcode 20", ".word 0x50000000\n nop", 0, 1, 0x80000080, 10 },
		{ "special funct 1", ".word 0x00000001\n nop", 0, 1, 0x80000080, 10 },
		{ "ADD overflow", "add $2, $3, $3\n nop", 0, 1, 0x80000080, 12 },
		{ "ADDI overflow", "addi $2, $3, 0x7fff\n nop", 0, 1, 0x80000080, 12 },
		{ "SUB overflow", "sub $2, $4, $3\n nop", 0, 1, 0x80000080, 12 },
		{ "BREAK", "break\n nop", 0, 1, 0x80000080, 9 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		harness.reset();
		boot();
		if (r.sr & 2)
		{
			// run from user RAM
			LOAD(r.source, 0);
			for (size_t i = 0; i < program.bytes.size(); i++)
				memory_write_byte_32le(space, 0x10000 + offs_t(i), program.bytes[i]);
			s->pc = 0x10000;
			cpu_write_register(cpu, CPUINFO_REGISTER + SR, r.sr);
		}
		else
		{
			LOAD(r.source, r.sr);
		}
		s->r[2] = 0x1357;
		s->r[3] = 0x7FFFFFFF;
		s->r[4] = 0x80000000;
		s->cp0r[PSX_CP0_CAUSE] = 0x7C;
		run(r.steps);
		EXPECT_EQ(s->pc, r.pc);
		if (r.code != ~0u)
		{
			EXPECT_EQ(cause_code(), r.code);
		}
		EXPECT_EQ(s->r[2], 0x1357u) << "a faulting instruction wrote its register";
		EXPECT_EQ(s->cp0r[PSX_CP0_SR] & 0xFF00, 0u);
		EXPECT_EQ(harness->log_text().find("unknown opcode") != std::string::npos, std::string(r.name) == "opcode 20");
	}
}

TEST_F(psx_test, AbsentCoprocessorMovesReadTheNextWord)
{
	LOAD("mfc1 $2, $0\n .word 0x24030007\n addu $4, $2, $0\n nop", 0x20000000);
	run(3);
	EXPECT_EQ(s->r[2], 0x24030007u);
	EXPECT_EQ(s->r[3], 7u);
	// SWC1 stores the word at pc + 4; LWC2 reaches the GTE at once
	harness.reset();
	boot();
	LOAD("swc1 $0, 0x200($0)\n .word 0x24030007\n lwc2 $9, 0x200($0)\n mfc2 $5, $9\n nop\n nop", 0x60000000);
	run(6);
	EXPECT_EQ(word(0x200), 0x24030007u);
	EXPECT_EQ(s->r[5], 7u);
}

TEST_F(psx_test, RfePopsTheModeStack)
{
	LOAD("rfe\n nop", 0x00000034);
	run(1);
	EXPECT_EQ(s->cp0r[PSX_CP0_SR] & 0x3F, 0x3Du);
	// popping into user mode at a kernel address faults at once
	harness.reset();
	boot();
	LOAD("rfe\n nop", 0x0000003C);
	run(1);
	EXPECT_EQ(cause_code(), 4u);
	EXPECT_EQ(s->cp0r[PSX_CP0_BADA], ORG + 4);
	EXPECT_EQ(s->cp0r[PSX_CP0_SR] & 0x3F, 0x3Cu);
}

TEST_F(psx_test, RegisterTexts)
{
	boot();
	s->delayr = 32;
	char text[DEVICE_INFO_STRING_SIZE];
	cpuinfo info;
	info.s = text;
	psx_get_info(nullptr, cpu, CPUINFO_STR_REGISTER + PSX_DELAYR, &info);
	EXPECT_STREQ(text, "delayr  :20 pc");
	s->pc = 0x80010000;
	psx_get_info(nullptr, cpu, CPUINFO_STR_REGISTER + PSX_PC, &info);
	EXPECT_STREQ(text, "pc      :80010000");
	psx_get_info(nullptr, cpu, CPUINFO_STR_REGISTER + PSX_CP0R0 + 12, &info);
	EXPECT_STREQ(text, "SR      :00400000");
	// delayr outside 0-33 is refused
	cpu_write_register(cpu, CPUINFO_REGISTER + PSX_DELAYR, 40);
	EXPECT_EQ(s->delayr, 32u);
}

TEST_F(psx_test, AStateWithABadPendingRegisterIsRefused)
{
	// clang-format off
	static const option_entry state_options[] = {
		{ "state_directory", "", 0, "" },
		{ nullptr }
	};
	// clang-format on
	temp_dir dir("psxstate");
	ASSERT_TRUE(dir.ok());
	scoped_options opts(state_options);
	opts.set("state_directory", dir.path());
	LOAD("nop\n nop\n nop");
	s->delayr = 200;   // as a damaged or hostile state file would hold it
	s->delayv = 0x5555;
	s->cp0r[PSX_CP0_SR] = 0x10000;   // IsC: data accesses reach the caches after the load
	file_error err;
	ASSERT_EQ(state_save_file(harness->get(), "state_directory", "bad.sta", &err), STATERR_NONE);
	s->delayr = 0;
	s->cp0r[PSX_CP0_SR] = 0;
	s->bus_connected = 1;
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "bad.sta", FOPEN_READ, &file), FILERR_NONE);
	// refused whole: the running core keeps its own state
	EXPECT_EQ(state_read_file(harness->get(), file), STATERR_REFUSED);
	voxa_file_close(file);
	EXPECT_STREQ(state_refusal(harness->get()), "State not loaded: the PSX CPU's delayed load (maincpu) is out of range");
	EXPECT_EQ(s->delayr, 0u);
	EXPECT_EQ(s->cp0r[PSX_CP0_SR], 0u);
	EXPECT_EQ(s->bus_connected, 1u);
	run(3);
	EXPECT_EQ(s->pc, ORG + 12);
}

TEST_F(psx_test, HandlersSeeTheRegistersAndMayMoveTheCodeAndEndTheSlice)
{
	// nop / sw $0, 0($8) / addiu $2, $0, 1 (2 in the second copy) / nop
	const uint32_t code[] = { 0, 0xAD000000, 0x24020001, 0 };
	std::copy(std::begin(code), std::end(code), bank_a);
	std::copy(std::begin(code), std::end(code), bank_b);
	bank_b[2] = 0x24020002;
	boot(&psxbank_driver);
	memory_set_bankptr(harness->get(), "code", bank_a);
	s->r[8] = 0x80300000;
	s->pc = 0x80200000;
	run(1);   // the bank is the range a slice starts fetching from
	EXPECT_EQ(run(10), 10);
	EXPECT_EQ(handler_pc, 0x80200004u);   // the store's own address
	EXPECT_EQ(handler_icount, 10);
	EXPECT_EQ(s->r[2], 2u);                // fetched from the bank switched in
	EXPECT_EQ(s->pc, 0x8020000Cu);         // the count the handler left: one more instruction
}

} // namespace
