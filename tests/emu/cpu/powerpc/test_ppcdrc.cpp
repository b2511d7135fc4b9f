// test_ppcdrc.cpp - the PowerPC devices: each model's information answers,
// and the recompiler running small programs on a 403GA: exceptions, code
// rewritten in RAM, cycle accounting, the divide edge cases.
#include "cputest.h"
#include "statepatch.h"
#include "testmachine.h"

#include "emu/cpu/powerpc/ppccom.h"
#include "emu/cpu/powerpc/ppcdrc.h"
#include "emu/cpu/powerpc/ppcdrcint.h"
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/drcuml.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

struct model_row
{
	cpu_get_info_func get_info;
	const char *      name;
	bool              is4xx;
};

// clang-format off
const model_row rows[] = {
	{ ppcdrc_get_info_403ga,   "PowerPC 403GA",   true },
	{ ppcdrc_get_info_403gcx,  "PowerPC 403GCX",  true },
	{ ppcdrc_get_info_601,     "PowerPC 601",     false },
	{ ppcdrc_get_info_602,     "PowerPC 602",     false },
	{ ppcdrc_get_info_603,     "PowerPC 603",     false },
	{ ppcdrc_get_info_603e,    "PowerPC 603e",    false },
	{ ppcdrc_get_info_603r,    "PowerPC 603R",    false },
	{ ppcdrc_get_info_604,     "PowerPC 604",     false },
	{ ppcdrc_get_info_mpc8240, "PowerPC MPC8240", false },
};
// clang-format on

int64_t ask_int(cpu_get_info_func get_info, uint32_t code, int64_t preset = -99)
{
	cpuinfo info;
	info.i = preset;
	get_info(nullptr, nullptr, code, &info);
	return info.i;
}

std::string ask_text(cpu_get_info_func get_info, uint32_t code)
{
	char text[DEVICE_INFO_STRING_SIZE] = "";
	cpuinfo info;
	info.s = text;
	get_info(nullptr, nullptr, code, &info);
	return text;
}

genf ask_routine(cpu_get_info_func get_info, uint32_t code)
{
	cpuinfo info;
	info.f = nullptr;
	get_info(nullptr, nullptr, code, &info);
	return info.f;
}

TEST(ppcdrc_models, InformationAnswersPerModel)
{
	const genf common_set_info = ask_routine(ppcdrc_get_info_603, CPUINFO_FCT_SET_INFO);
	const genf set_info_4xx = ask_routine(ppcdrc_get_info_403ga, CPUINFO_FCT_SET_INFO);
	EXPECT_NE(common_set_info, set_info_4xx);
	for (const model_row &m : rows)
	{
		SCOPED_TRACE(m.name);
		EXPECT_EQ(ask_text(m.get_info, DEVICE_INFO_NAME), m.name);
		EXPECT_EQ(ask_text(m.get_info, DEVICE_INFO_FAMILY), "PowerPC");
		EXPECT_EQ(ask_text(m.get_info, DEVICE_INFO_VERSION), "2.0");
		EXPECT_EQ(ask_text(m.get_info, DEVICE_INFO_SOURCE_FILE), "src/emu/cpu/powerpc/ppcdrc.cpp");
		EXPECT_EQ(ask_int(m.get_info, CPUINFO_CONTEXT_SIZE), int64_t(sizeof(powerpc_state *)));
		EXPECT_EQ(ask_int(m.get_info, CPUINFO_INPUT_LINES), m.is4xx ? 5 : 1);
		EXPECT_EQ(ask_int(m.get_info, DEVICE_INFO_DATABUS_WIDTH_0), m.is4xx ? 32 : 64);
		EXPECT_EQ(ask_int(m.get_info, DEVICE_INFO_ADDRBUS_WIDTH_0), m.is4xx ? 31 : 32);
		EXPECT_EQ(ask_int(m.get_info, DEVICE_INFO_ENDIANNESS), ENDIANNESS_BIG);
		// no level keeps a previous PC: the record stays as the caller left it
		EXPECT_EQ(ask_int(m.get_info, CPUINFO_REGISTER + REG_GENPCBASE), -99);
		EXPECT_EQ(ask_routine(m.get_info, CPUINFO_FCT_SET_INFO), m.is4xx ? set_info_4xx : common_set_info);
		EXPECT_NE(ask_routine(m.get_info, CPUINFO_FCT_INIT), nullptr);
		EXPECT_NE(ask_routine(m.get_info, CPUINFO_FCT_EXECUTE), nullptr);
		// the serial port's window is the 4xx models' own
		cpuinfo map;
		map.p = nullptr;
		m.get_info(nullptr, nullptr, DEVICE_INFO_INTERNAL_MAP_0, &map);
		EXPECT_EQ(map.p != nullptr, m.is4xx);
	}
	// each model hands out its own init routine
	EXPECT_NE(ask_routine(ppcdrc_get_info_603, CPUINFO_FCT_INIT), ask_routine(ppcdrc_get_info_603e, CPUINFO_FCT_INIT));
}

const cpu_test_core ppc403_core = { ppcdrc_get_info_403ga, 33000000, 16, 32, 0, nullptr, 0, {}, ASM_POWERPC };

class ppcdrc_test : public cpu_test
{
protected:
	ppcdrc_test() : cpu_test(ppc403_core) {}
};

// Runs the program at 0x100 (with r1 at 0x8000) until it reaches the
// branch to itself at its label "done", in slices of 1000 cycles.
void run_to_done(cpu_test &t, powerpc_state *ppc, const asm_program &program, int slices = 50)
{
	const uint32_t done = program.labels.at("done");
	ppc->pc = 0x100;
	ppc->r[1] = 0x8000;
	for (int i = 0; i < slices && ppc->pc != done; i++)
		t.execute(1000);
	ASSERT_EQ(ppc->pc, done);
}

class ppcdrc_run : public ppcdrc_test
{
protected:
	void SetUp() override
	{
		boot();
		ppc = ppc_get_state(cpu);
		ppc->msr = 0;
	}
	bool assemble(const std::string &source)
	{
		return load_asm(source, 0x100, &program);
	}
	// On a machine booted anew on the back end: the program at 100h, the
	// handler at 700h (the program check's vector), five slices from 100h.
	void run_with_handler(const drcbe_interface *backend, const std::string &source, const std::string &handler)
	{
		drcuml_force_backend(backend);
		SetUp();
		drcuml_force_backend(nullptr);
		asm_program h;
		ASSERT_TRUE(assemble(source));
		ASSERT_TRUE(load_asm(handler, 0x700, &h));
		ppc->pc = 0x100;
		for (int i = 0; i < 5; i++)
			execute(1000);
	}
	powerpc_state *ppc = nullptr;
	asm_program    program;
};

// The handler of the exception tests: counts in r9 and returns past the
// instruction that raised the exception.
const char *const count_and_return = R"(
	addi r9,r9,1
	mfsrr0 r10
	addi r10,r10,4
	mtsrr0 r10
	rfi
)";

// Every back end of this host, the portable one first.
std::vector<const drcbe_interface *> backends()
{
	std::vector<const drcbe_interface *> list = { &drcbe_portable_be_interface };
	if (drcbe_x64_host_supported())
		list.push_back(&drcbe_x64_be_interface);
	return list;
}

// Boots the fixture's machine with its recompiler on the given back end.
void boot_on(cpu_test &t, const drcbe_interface *backend)
{
	drcuml_force_backend(backend);
	t.boot();
	drcuml_force_backend(nullptr);
	ppc_get_state(t.cpu)->msr = 0;
}

const char *name_of(const drcbe_interface *backend)
{
	return backend == &drcbe_portable_be_interface ? "portable" : "native";
}

// 0xF0000000 / -1, 0x80000000 / -1 and divisions by 0 must not fault the
// host; divwo. sets OV and SO where the quotient does not fit.
TEST_F(ppcdrc_run, DivideOverflowAndByZeroDoNotFault)
{
	ASSERT_TRUE(assemble(R"(
	lis r3,0x8000
	li r4,-1
	li r5,0x55
	mtxer r5
	divwo. r5,r3,r4
	mfxer r6
	mfcr r7
	li r8,0
	li r9,0x66
	divwuo r9,r3,r8
	mfxer r10
	li r11,7
	li r12,-1
	divw r13,r11,r12
	divwu r14,r11,r12
done:	b done
)"));
	run_to_done(*this, ppc, program);
	EXPECT_EQ(ppc->r[6] & 0xc0000000u, 0xc0000000u);   // SO and OV
	EXPECT_EQ(ppc->r[7] & 0x10000000u, 0x10000000u);    // CR0 shows SO
	EXPECT_EQ(ppc->r[10] & 0xc0000000u, 0xc0000000u);
	EXPECT_EQ(ppc->r[13], 0xfffffff9u);
	EXPECT_EQ(ppc->r[14], 0u);
}

// A store over an instruction of the loop is seen on the next pass: the
// first of its sequence always, any of them in strict mode.
TEST_F(ppcdrc_run, RewrittenCodeIsCompiledAgain)
{
	struct row
	{
		uint32_t    options;
		const char *target;
	};
	const row rows[] = { { 0, "loop" }, { PPCDRC_OPT_STRICT_VERIFY, "loop" }, { PPCDRC_OPT_STRICT_VERIFY, "later" } };
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.target);
		SetUp();
		ppcdrc_set_options(cpu, r.options);
		ASSERT_TRUE(assemble(std::string(R"(
	li r3,0
	li r5,2
	lis r6,)") + r.target + "@ha\n\taddi r6,r6," + r.target + R"(@l
	lis r7,0x3863          # addi r3,r3,100
	ori r7,r7,100
	b loop
loop:	addi r3,r3,1
later:	addi r3,r3,1
	stw r7,0(r6)
	addic. r5,r5,-1
	bne loop
done:	b done
)"));
		run_to_done(*this, ppc, program);
		EXPECT_EQ(ppc->r[3], 103u);
	}
}

// sc, a taken trap, an invalid opcode and a privileged instruction in user
// mode vector through EVPR (0) with SRR0 and ESR set, on every back end; the
// handler at each vector records the vector and returns past the instruction.
TEST_F(ppcdrc_run, ExceptionsVectorThroughEvpr)
{
	struct row
	{
		const char *insn;
		uint32_t    msr;
		uint32_t    vector;
		uint32_t    esr;
		uint32_t    srr0_offset;   // from the instruction
		uint32_t    dsisr;         // alignment only
	};
	const row rows[] = {
		{ "sc", 0, 0xc00, 0, 4 },
		{ "tweq r0,r0", 0, 0x700, 0x02000000, 0 },
		{ "twi 31,r0,0", 0, 0x700, 0x02000000, 0 },
		{ ".long 0x00000000", 0, 0x700, 0x08000000, 0 },
		{ "mfmsr r5", 0x4000, 0x700, 0x04000000, 0 },
		{ "lwz r6,1(0)", 0, 0x600, 0, 0, 0xc0 },   // DSISR: rD in bits 5-9
		{ "sthx r7,r8,r9", 0, 0x600, 0, 0, 0x198e0 },   // X form: the opcode bits too
	};
	for (const drcbe_interface *be : backends())
	for (const row &r : rows)
	{
		SCOPED_TRACE(std::string(name_of(be)) + " " + r.insn);
		drcuml_force_backend(be);
		SetUp();
		drcuml_force_backend(nullptr);
		ASSERT_TRUE(assemble(std::string(R"(
	li r3,0
	mtspr 982,r3           # EVPR = 0
	li r9,0
	li r8,0x2001
	lis r4,after@ha
	addi r4,r4,after@l
	li r5,)") + std::to_string(r.msr) + R"(
	mtsrr0 r4
	mtsrr1 r5
	rfi
after:	)" + r.insn + R"(
	nop
done:	b done
)"));
		// the handlers: r9 = vector, r10 = SRR0, r11 = ESR; return to SRR0 + 4 or SRR0
		for (uint32_t v : { 0x600u, 0x700u, 0xc00u })
		{
			asm_program h;
			ASSERT_TRUE(load_asm("li r9," + std::to_string(v) + R"(
	mfsrr0 r10
	mfspr r11,980
	mfspr r13,18
	addi r12,r10,)" + std::string(v == 0xc00 ? "0" : "4") + R"(
	mtsrr0 r12
	li r12,0
	mtsrr1 r12
	rfi
)",
			                     v, &h));
		}
		run_to_done(*this, ppc, program);
		const uint32_t at = program.labels.at("after");
		EXPECT_EQ(ppc->r[9], r.vector);
		EXPECT_EQ(ppc->r[10], at + r.srr0_offset);
		if (r.vector == 0x700)
		{
			EXPECT_EQ(ppc->r[11], r.esr);
		}
		if (r.vector == 0x600)
		{
			EXPECT_EQ(ppc->r[13], r.dsisr);
		}
	}
}

// A trap compiled while EVPR was 0 vectors through the EVPR of the moment
// once the program has moved it (to 0x10000, past this RAM, where the run
// stays at the vector), on every back end.
TEST_F(ppcdrc_run, TrapFollowsEvprWrittenAfterCompiling)
{
	for (const drcbe_interface *be : backends())
	{
		SCOPED_TRACE(name_of(be));
		run_with_handler(be, R"(
	li r3,0
	mtspr 982,r3           # EVPR = 0
	li r9,0
	li r20,0
loop:	tw 31,r0,r0
	addi r20,r20,1
	lis r3,1
	mtspr 982,r3           # EVPR = 0x10000
	b loop
)",
		                 count_and_return);
		EXPECT_EQ(ppc->pc, 0x10700u);
		EXPECT_EQ(ppc->r[9], 1u);
		EXPECT_EQ(ppc->r[20], 1u);
	}
}

// A handler's rfi compiled while SRR1 named supervisor mode returns to user
// mode once SRR1 says so: the mfmsr there traps as privileged.
TEST_F(ppcdrc_run, RfiFollowsSrr1WrittenAfterCompiling)
{
	for (const drcbe_interface *be : backends())
	{
		SCOPED_TRACE(name_of(be));
		run_with_handler(be, R"(
	li r9,0
	li r21,0
	tw 31,r0,r0            # from supervisor mode: SRR1 = 0
	lis r3,user@h
	ori r3,r3,user@l
	mtsrr0 r3
	li r3,0x4000
	mtsrr1 r3
	rfi                    # to user mode
user:	tw 31,r0,r0            # from user mode
	mfmsr r21              # privileged: traps
	addi r22,r9,0
done:	b done
)",
		                 count_and_return);
		EXPECT_EQ(ppc->r[22], 3u);
		EXPECT_EQ(ppc->r[21], 0u);
		EXPECT_EQ(ppc->msr & 0x4000, 0x4000u);
	}
}

// bclr, bcctr and rfi go to the word their register names, its two low bits
// left out: before, the core ran from the address as it was (an invalid
// opcode at the word below), and a slice that ended on the branch saved a
// program counter off a word that the load refused.
TEST_F(ppcdrc_run, IndirectBranchesGoToTheWordTheirRegisterNames)
{
	state_scratch_dir scratch;
	ASSERT_TRUE(scratch.ok());
	const struct
	{
		const char *name, *set_and_branch;
	} rows[] = {
		{ "blr", "mtlr r3\n blr\n" },
		{ "bctr", "mtctr r3\n bctr\n" },
		{ "rfi", "mtsrr0 r3\n li r5,0\n mtsrr1 r5\n rfi\n" },
	};
	for (const auto &row : rows)
	{
		for (uint32_t low = 1; low <= 3; low++)
		{
			SCOPED_TRACE(std::string(row.name) + " +" + std::to_string(low));
			SetUp();
			asm_program target;
			ASSERT_TRUE(assemble("li r3," + std::to_string(0x200 + low) + "\n " + row.set_and_branch));
			ASSERT_TRUE(load_asm("li r4,1\nspin: b spin\n", 0x200, &target));
			ppc->pc = 0x100;
			// a slice that ends on the branch, then the rest
			for (int cycles = 1; ppc->pc < 0x200 && cycles < 10; cycles++)
				execute(1);
			EXPECT_EQ(ppc->pc & 3, 0u);
			const std::string own = state_file_bytes(harness().get(), "own.sta");
			ASSERT_FALSE(own.empty());
			EXPECT_EQ(state_load_bytes(harness().get(), "own.sta", own), STATERR_NONE) << state_refusal(harness().get());
			execute(1000);
			EXPECT_EQ(ppc->r[4], 1u);
		}
	}
}

// A state's MSR sets the mode, whatever mode the run before the load left:
// a supervisor state loaded after a run in user mode trapped its mfmsr.
TEST_F(ppcdrc_run, ALoadedMsrSetsTheMode)
{
	state_scratch_dir scratch;
	ASSERT_TRUE(scratch.ok());
	ASSERT_TRUE(assemble(R"(
	li r9,0
	li r21,7
	mfmsr r21              # privileged
	li r4,1
done:	b done
)"));
	asm_program handler, to_user, spin;
	ASSERT_TRUE(load_asm(count_and_return, 0x700, &handler));
	ASSERT_TRUE(load_asm(R"(
	li r3,0x400
	mtsrr0 r3
	li r3,0x4000
	mtsrr1 r3
	rfi
)", 0x300, &to_user));
	ASSERT_TRUE(load_asm("spin: b spin\n", 0x400, &spin));
	ppc->pc = 0x100;
	ppc->msr = 0;
	ppc->r[4] = 0;
	ppc->r[9] = 0;
	const std::string super = state_file_bytes(harness().get(), "super.sta");
	ASSERT_FALSE(super.empty());
	ppc->pc = 0x300;
	execute(1000);
	ASSERT_EQ(ppc->msr & 0x4000, 0x4000u);
	ASSERT_EQ(ppc->pc, 0x400u);
	ASSERT_EQ(state_load_bytes(harness().get(), "super.sta", super), STATERR_NONE) << state_refusal(harness().get());
	execute(1000);
	EXPECT_EQ(ppc->r[9], 0u) << "the supervisor's mfmsr trapped";
	EXPECT_EQ(ppc->r[21], 0u);
	EXPECT_EQ(ppc->r[4], 1u);
}

// A trap compiled while ILE was clear enters its handler little-endian once
// the program has set ILE (the handler reads the MSR it runs with).
TEST_F(ppcdrc_run, TrapFollowsIleSetAfterCompiling)
{
	for (const drcbe_interface *be : backends())
	{
		SCOPED_TRACE(name_of(be));
		run_with_handler(be, R"(
	li r20,0
loop:	tw 31,r0,r0
	cmpwi r20,2
	bne loop
done:	b done
)",
		                 R"(
	addi r20,r20,1
	mfmsr r11
	mfsrr1 r12
	oris r12,r12,1         # returns with ILE set
	mtsrr1 r12
	mfsrr0 r10
	addi r10,r10,4
	mtsrr0 r10
	rfi
)");
		EXPECT_EQ(ppc->r[20], 2u);
		EXPECT_EQ(ppc->r[11], 0x10001u);
		EXPECT_EQ(ppc->msr, 0x10000u);
	}
}

// Each pass of "addi; b loop" costs the addi's cycle alone, charged once
// per pass: the count reached equals the cycles executed.
TEST_F(ppcdrc_run, CyclesChargedPerBlock)
{
	ASSERT_TRUE(assemble(R"(
	li r3,0
loop:	addi r3,r3,1
	b loop
done:	b done
)"));
	ppc->pc = 0x100;
	const int32_t ran = execute(1000);
	EXPECT_GE(ran, 1000);
	EXPECT_EQ(int64_t(ppc->r[3]) + 1, int64_t(ran));   // + the li
}

TEST_F(ppcdrc_run, FastramAndHotspotTablesKeepTheFirstEntries)
{
	static uint8_t region[5][16];
	for (uint32_t i = 0; i < 5; i++)
		ppcdrc_add_fastram(cpu, 0x100000 * i, 0x100000 * i + 15, 0, region[i]);
	for (uint32_t i = 0; i < 17; i++)
		ppcdrc_add_hotspot(cpu, 0x100 + 4 * i, 0x60000000, i + 1);
	const ppcdrc_state *drc = ppcdrc_get(ppc);
	EXPECT_EQ(drc->fastram_select, 4u);
	EXPECT_EQ(drc->fastram[3].base, region[3]);
	EXPECT_EQ(drc->hotspot_select, 16u);
	EXPECT_EQ(drc->hotspot[15].pc, 0x100u + 4 * 15);
}

// A hotspot adds its cycles when both its pc and its opcode match.
TEST_F(ppcdrc_run, HotspotCyclesAreCharged)
{
	ASSERT_TRUE(assemble(R"(
loop:	nop
	b loop
)"));
	ppcdrc_add_hotspot(cpu, 0x100, 0x60000000, 9);   // nop: 1 + 9 cycles a pass
	ppcdrc_add_hotspot(cpu, 0x104, 0x60000000, 50);  // not the opcode there
	ppc->pc = 0x100;
	const int32_t ran = execute(100);
	EXPECT_EQ(ran, 110);   // ten passes leave 0, which is not yet out of cycles
}

// Code that is never reached is never translated; an opcode the 403GA lacks
// raises the program exception when it is.
TEST_F(ppcdrc_run, CodeNotReachedAndAnInvalidOpcode)
{
	ASSERT_TRUE(assemble(R"(
	li r3,1
	b skip
	mfspr r3,1023          # never reached
skip:	.long 0x7c6002a6       # mfspr r3,0: through the helper
	.long 0xfc22182a       # fadd: no floating point on the 403GA
done:	b done
)"));
	ppc->pc = 0x100;
	execute(200);
	// fadd is an invalid opcode here: a program exception to EVPR + 0x700
	EXPECT_EQ(ppc->spr[SPR4XX_ESR], 0x08000000u);
}

std::vector<uint32_t> hooked;

int record_pc(running_device *, offs_t pc)
{
	hooked.push_back(uint32_t(pc));
	return 0;
}

// The debugger hook runs once per translated instruction while the debugger
// asks for it, and never otherwise. Fast RAM serves accesses only with the
// debugger off (so its watchpoints see every access): a fast-RAM record over
// 0x2000 points at a host buffer whose word differs from the RAM's.
TEST_F(ppcdrc_run, DebuggerHookAndFastRam)
{
	static uint32_t shadow[4] = { 0x11223344, 0, 0, 0 };
	for (bool debugger : { false, true })
	{
		SCOPED_TRACE(debugger);
		SetUp();
		ASSERT_TRUE(assemble(R"(
	li r3,0x2000
	lwz r4,0(r3)
	addi r5,r4,1
done:	b done
)"));
		load(0x2000, { 0xaa, 0xbb, 0xcc, 0xdd });
		ppcdrc_add_fastram(cpu, 0x2000, 0x200f, 0, shadow);
		hooked.clear();
		if (debugger)
			debug_every_instruction(record_pc);
		ppc->pc = 0x100;
		execute(20);
		EXPECT_EQ(ppc->r[4], debugger ? 0xaabbccddu : 0x11223344u);
		if (!debugger)
		{
			EXPECT_TRUE(hooked.empty());
			continue;
		}
		ASSERT_GE(hooked.size(), 5u);
		EXPECT_EQ(std::vector<uint32_t>(hooked.begin(), hooked.begin() + 4),
		          (std::vector<uint32_t>{ 0x100, 0x104, 0x108, 0x10c }));
		for (size_t i = 4; i < hooked.size(); i++)
			EXPECT_EQ(hooked[i], 0x10cu);   // the branch to itself, once per pass
	}
}

// An external interrupt raised while a loop runs is taken at the next check
// (the entry of the next slice) once EXIER enables it and MSR EE is set.
TEST_F(ppcdrc_run, ExternalInterruptOnThe4xxController)
{
	ASSERT_TRUE(assemble(R"(
	li r3,0x10
	.long 0x7c621386       # mtdcr 0x42,r3: EXIER line 0
	li r3,0
	mtspr 982,r3           # EVPR
	lis r4,0
	ori r4,r4,0x8000
	mtmsr r4
loop:	addi r5,r5,1
	b loop
done:	b done
)"));
	asm_program h;
	ASSERT_TRUE(load_asm(R"(
	li r9,0x500
	mfsrr0 r10
	mfmsr r11
	b .
)", 0x500, &h));
	ppc->pc = 0x100;
	execute(100);
	EXPECT_EQ(ppc->r[9], 0u);
	assert_irq(0);
	execute(100);
	EXPECT_EQ(ppc->r[9], 0x500u);
	const uint32_t loop = program.labels.at("loop");
	EXPECT_TRUE(ppc->r[10] == loop || ppc->r[10] == loop + 4) << std::hex << ppc->r[10];
	EXPECT_EQ(ppc->r[11] & 0x8000u, 0u);   // EE cleared
	EXPECT_EQ(ppc->spr[SPROEA_SRR1] & 0x8000u, 0x8000u);
}

// Boots on the back end with a 4 MB code cache, loads source at 0x100 (and
// handler, when given, at the system call vector 0xc00) and runs it to its
// "done", expecting the cache to be flushed at least twice on the way; the
// state, or null when the program does not reach "done".
const powerpc_state *run_in_small_cache(cpu_test &t, const drcbe_interface *be, const std::string &source,
                                        const std::string &handler)
{
	const size_t saved = ppcdrc_cache_bytes;
	ppcdrc_cache_bytes = 4 * 1024 * 1024;   // the static code of one mode takes about 0.3 MB
	boot_on(t, be);
	ppcdrc_cache_bytes = saved;
	powerpc_state *ppc = ppc_get_state(t.cpu);
	const drc_cache *cache = ppcdrc_get(ppc)->cache;
	EXPECT_EQ(cache->size, 4u * 1024 * 1024 + sizeof(powerpc_state));
	asm_program program;
	if (!t.load_asm(source, 0x100, &program) || (!handler.empty() && !t.load_asm(handler, 0xc00)))
		return nullptr;
	const uint32_t done = program.labels.at("done");
	ppc->pc = 0x100;
	int flushes = 0;
	const uint8_t *top = nullptr;
	for (int i = 0; i < 5000 && ppc->pc != done; i++)
	{
		t.execute(1000);
		if (top != nullptr && cache->top < top)
			flushes++;
		top = cache->top;
	}
	EXPECT_GE(flushes, 2);
	return ppc->pc == done ? ppc : nullptr;
}

// With a small code cache, a loop that rewrites the first word of its own
// long block compiles far more code than the cache holds: the cache is
// flushed (its top falls back) and the count still comes out right.
TEST_F(ppcdrc_test, FullCacheIsFlushedAndCompiledAgain)
{
	constexpr uint32_t passes = 4000;
	std::string source = "\tli r5,0\n\tli r9,0\n\tli r10," + std::to_string(passes) + R"(
	lis r8,top@ha
	addi r8,r8,top@l
top:	li r6,1                # its immediate goes up by one each pass
)";
	for (int i = 0; i < 60; i++)
		source += "\tadd r5,r5,r6\n";
	source += R"(	lwz r2,0(r8)
	addi r2,r2,1
	stw r2,0(r8)
	addi r9,r9,1
	cmpw r9,r10
	bne top
done:	b done
)";
	for (const drcbe_interface *be : backends())
	{
		SCOPED_TRACE(name_of(be));
		const powerpc_state *ppc = run_in_small_cache(*this, be, source, "");
		ASSERT_NE(ppc, nullptr);
		EXPECT_EQ(ppc->r[9], passes);
		// pass k (from 0) adds k + 1 sixty times
		EXPECT_EQ(ppc->r[5], 60u * passes * (passes + 1) / 2);
	}
}

// The same in user mode, with the rewrite and the count in the system call
// handler: the cache is flushed while both modes run, and every flush makes
// the memory accessors and string entries of both again.
TEST_F(ppcdrc_test, FlushesWhileModesAlternate)
{
	constexpr uint32_t passes = 4000;
	std::string source = "\tli r3,0\n\tmtspr 982,r3\n\tli r5,0\n\tli r9,0\n\tli r10," + std::to_string(passes) + R"(
	li r15,0x3000
	lis r8,top@ha
	addi r8,r8,top@l
	lis r14,done@ha
	addi r14,r14,done@l
	li r7,0x4000
	mtsrr0 r8
	mtsrr1 r7
	rfi
top:	li r6,1                # its immediate goes up by one each pass
)";
	for (int i = 0; i < 60; i++)
		source += "\tadd r5,r5,r6\n";
	source += R"(	stw r5,0(r15)
	lwz r13,0(r15)
	lswi r16,r15,4
	sc
done:	b done
)";
	const std::string handler = R"(
	lwz r2,0(r8)
	addi r2,r2,1
	stw r2,0(r8)
	addi r9,r9,1
	mr r12,r8
	cmpw r9,r10
	bne back
	mr r12,r14
back:	mtsrr0 r12
	mtsrr1 r7
	rfi
)";
	for (const drcbe_interface *be : backends())
	{
		SCOPED_TRACE(name_of(be));
		const powerpc_state *ppc = run_in_small_cache(*this, be, source, handler);
		ASSERT_NE(ppc, nullptr);
		EXPECT_EQ(ppc->r[9], passes);
		EXPECT_EQ(ppc->r[5], 60u * passes * (passes + 1) / 2);
		EXPECT_EQ(ppc->r[13], ppc->r[5]);
		EXPECT_EQ(ppc->r[16], ppc->r[5]);
		EXPECT_EQ(ppc->msr & 0x4000u, 0x4000u);
	}
}

// A code cache of 1344 KB holds the static code of the eight modes but leaves
// no room for a long block even after a flush: the run ends with a message
// instead of flushing and compiling again for ever.
TEST_F(ppcdrc_test, BlockTooLargeForAFreshCacheIsFatal)
{
	std::string source = "top:\n";
	for (int i = 0; i < 100; i++)
		source += "\tadd r5,r5,r6\n";
	source += "\tb top\n";
	for (const drcbe_interface *be : backends())
	{
		SCOPED_TRACE(name_of(be));
		const size_t saved = ppcdrc_cache_bytes;
		ppcdrc_cache_bytes = 1344 * 1024;
		boot_on(*this, be);
		ppcdrc_cache_bytes = saved;
		ASSERT_TRUE(load_asm(source, 0x100));
		ppc_get_state(cpu)->pc = 0x100;
		try
		{
			execute(1000);
			ADD_FAILURE() << "the run went on";
		}
		catch (const emu_fatalerror &error)
		{
			EXPECT_STREQ(error.text(), "Out of cache space after a reset!");
		}
	}
}

// A flush makes the memory accessors and string entries of all eight modes,
// before any block of a mode runs: a run in supervisor mode alone finds those
// of user mode, little-endian and translated modes ready.
// r0, r1 and r2 live in UML registers i5, i6 and i7 as far as the back end
// holds UML registers in host registers; every other register in the state.
TEST_F(ppcdrc_test, R0ToR2LiveInTheHostHeldRegisters)
{
	for (const drcbe_interface *be : backends())
	{
		SCOPED_TRACE(name_of(be));
		boot_on(*this, be);
		powerpc_state *ppc = ppc_get_state(cpu);
		const ppcdrc_state *drc = ppcdrc_get(ppc);
		drcbe_info info = {};
		drcuml_get_backend_info(drc->drcuml, &info);
		for (int n = 0; n < 32; n++)
		{
			const drcuml_parameter &p = drc->regmap[n];
			if (n < 3 && info.direct_iregs >= 6 + n)
			{
				EXPECT_EQ(p.type, DRCUML_PTYPE_INT_REGISTER) << n;
				EXPECT_EQ(p.value, uint64_t(DRCUML_REG_I0 + 5 + n)) << n;
			}
			else
			{
				EXPECT_EQ(p.type, DRCUML_PTYPE_MEMORY) << n;
				EXPECT_EQ(p.value, uint64_t(uintptr_t(&ppc->r[n]))) << n;
			}
		}
	}
}

TEST_F(ppcdrc_test, FlushMakesTheStaticCodeOfEveryMode)
{
	for (const drcbe_interface *be : backends())
	{
		SCOPED_TRACE(name_of(be));
		boot_on(*this, be);
		ASSERT_TRUE(load_asm("top:\tb top\n", 0x100));
		powerpc_state *ppc = ppc_get_state(cpu);
		ppc->pc = 0x100;
		execute(100);
		const ppcdrc_state *drc = ppcdrc_get(ppc);
		// the external interrupt's is the only entry without recovery
		for (int n = 0; n < EXCEPTION_COUNT; n++)
			EXPECT_EQ(drc->exception_norecover[n] != nullptr, n == EXCEPTION_EI) << n;
		for (int mode = 0; mode < 8; mode++)
		{
			for (int slot = 0; slot < MEM_COUNT; slot++)
			{
				ASSERT_NE(drc->mem[slot][mode], nullptr) << mode << " " << slot;
				EXPECT_NE(drcuml_handle_codeptr(drc->mem[slot][mode]), nullptr) << mode << " " << slot;
			}
			for (int n = 0; n < 32; n++)
			{
				ASSERT_NE(drc->lsw[mode][n], nullptr) << mode << " " << n;
				ASSERT_NE(drc->stsw[mode][n], nullptr) << mode << " " << n;
				EXPECT_NE(drcuml_handle_codeptr(drc->lsw[mode][n]), nullptr) << mode << " " << n;
				EXPECT_NE(drcuml_handle_codeptr(drc->stsw[mode][n]), nullptr) << mode << " " << n;
			}
		}
	}
}

// Boots on the back end, calls before_run and runs the program to its "done"
// (see run_to_done); the state, or null when it does not assemble.
const powerpc_state *boot_and_run(cpu_test &t, const drcbe_interface *be, const std::string &source, int slices,
                                  const std::function<void()> &before_run = {})
{
	boot_on(t, be);
	if (before_run)
		before_run();
	powerpc_state *ppc = ppc_get_state(t.cpu);
	asm_program program;
	if (!t.load_asm(source, 0x100, &program))
		return nullptr;
	run_to_done(t, ppc, program, slices);
	return ppc;
}

// A conditional branch right after a compare into its CR field decides as
// the field says: signed and unsigned, register and immediate compares,
// CR0 and CR3, operands held in host registers (r9, r1) or in memory, every
// condition. The run folds each decision into r20 (r20 * 3 + taken).
// The UML lines of a run that begin with the given opcode.
int uml_lines(const std::string &log, const std::string &opcode)
{
	int n = 0;
	for (size_t at = log.find("\n\t" + opcode + " "); at != std::string::npos;
	     at = log.find("\n\t" + opcode + " ", at + 1))
		n++;
	return n;
}

// The UML log of the program at 0x100 run for 100 cycles on the portable
// back end, with the static subroutines of the flush.
std::string uml_log_of(cpu_test &t, const std::string &source)
{
	boot_on(t, &drcbe_portable_be_interface);
	if (!t.load_asm(source, 0x100))
		return {};
	powerpc_state *ppc = ppc_get_state(t.cpu);
	ppc->pc = 0x100;
	std::FILE *log = std::tmpfile();
	if (log == nullptr)
		return {};
	ppcdrc_get(ppc)->drcuml->umllog = log;  // closed with the UML state
	t.execute(100);
	std::fflush(log);
	std::rewind(log);
	std::string text;
	char chunk[4096];
	for (size_t got; (got = std::fread(chunk, 1, sizeof(chunk), log)) > 0;)
		text.append(chunk, got);
	return text;
}

// A conditional branch right after a compare tests the CR field the compare
// set, as it does with an instruction between the two: the compare is made
// once.
TEST_F(ppcdrc_test, ABranchAfterACompareTestsTheField)
{
	std::string logs[2];
	for (int between = 0; between < 2; between++)
	{
		logs[between] = uml_log_of(*this, std::string("\tli r3,5\n\tcmpwi cr1,r3,5\n") +
		                                      (between ? "\tori r5,r5,1\n" : "") +
		                                      "\tbne cr1,skip\n\tli r4,1\nskip:\n\tli r6,2\ntop:\tb top\n");
		ASSERT_FALSE(logs[between].empty());
		EXPECT_EQ(ppc_get_state(cpu)->r[4], 1u);
		EXPECT_EQ(ppc_get_state(cpu)->r[6], 2u);
	}
	EXPECT_EQ(uml_lines(logs[0], "cmp"), uml_lines(logs[1], "cmp"));
	EXPECT_EQ(uml_lines(logs[0], "test"), uml_lines(logs[1], "test"));
	EXPECT_GT(uml_lines(logs[0], "test"), 0);
}

// An update form keeps the address it computed aside over the access and
// gives it to rA: no add beyond the plain form's.
TEST_F(ppcdrc_test, UpdateFormsKeepTheAddressAside)
{
	static const struct { const char *update, *plain; } forms[] = {
		{ "stwu r3,-16(r1)", "stw r3,-16(r1)" }, { "lwzu r3,8(r1)", "lwz r3,8(r1)" },
		{ "lbzux r3,r1,r5", "lbzx r3,r1,r5" },   { "sthux r3,r1,r5", "sthx r3,r1,r5" },
	};
	for (const auto &f : forms)
	{
		SCOPED_TRACE(f.update);
		std::string logs[2];
		for (int k = 0; k < 2; k++)
		{
			logs[k] = uml_log_of(*this, std::string("\tli r1,0x800\n\tli r5,4\n\t") + (k ? f.plain : f.update) +
			                                "\n\tli r6,2\ntop:\tb top\n");
			ASSERT_FALSE(logs[k].empty());
			EXPECT_EQ(ppc_get_state(cpu)->r[6], 2u);
		}
		EXPECT_EQ(uml_lines(logs[0], "add"), uml_lines(logs[1], "add"));
		EXPECT_EQ(uml_lines(logs[0], "mov"), uml_lines(logs[1], "mov") + 2);
	}
}

TEST_F(ppcdrc_test, BranchesRightAfterComparesFollowTheField)
{
	static const struct { int32_t a, b; } pairs[] = { { 5, 5 }, { 3, 7 }, { 7, 3 }, { -1, 1 }, { 1, -1 }, { INT32_MIN, 0 } };
	static const struct { const char *name; int bit; bool when_set; } branches[] = {
		{ "blt", 0, true }, { "bge", 0, false }, { "bgt", 1, true }, { "ble", 1, false }, { "beq", 2, true }, { "bne", 2, false },
	};
	auto set = [](const char *r, int32_t v) {
		const uint32_t u = uint32_t(v);
		return std::string("\tlis ") + r + "," + std::to_string(u >> 16) + "\n\tori " + r + "," + r + "," +
		       std::to_string(u & 0xffff) + "\n";
	};
	std::string source = "\tli r20,0\n";
	uint32_t expected = 0;
	int k = 0;
	for (const auto &pr : pairs)
		for (bool sgn : { true, false })
			for (bool imm : { false, true })
			{
				if (imm && (sgn ? (pr.b < -32768 || pr.b > 32767) : (pr.b < 0 || pr.b > 65535)))
					continue;
				const bool lt = sgn ? pr.a < pr.b : uint32_t(pr.a) < uint32_t(pr.b);
				const bool gt = sgn ? pr.a > pr.b : uint32_t(pr.a) > uint32_t(pr.b);
				const bool field[3] = { lt, gt, pr.a == pr.b };
				for (int crf : { 0, 3 })
					for (const auto &br : branches)
					{
						const char *ra = (k & 1) ? "r9" : "r3";
						const char *rb = (k & 2) ? "r1" : "r4";
						const std::string cr = "cr" + std::to_string(crf);
						const std::string t = "t" + std::to_string(k), n = "n" + std::to_string(k);
						source += set(ra, pr.a) + set(rb, pr.b) + "\tmulli r20,r20,3\n";
						if (imm)
							source += std::string(sgn ? "\tcmpwi " : "\tcmplwi ") + cr + "," + ra + "," + std::to_string(pr.b) + "\n";
						else
							source += std::string(sgn ? "\tcmpw " : "\tcmplw ") + cr + "," + ra + "," + rb + "\n";
						source += std::string("\t") + br.name + " " + cr + "," + t + "\n\tb " + n + "\n" + t +
						          ":\taddi r20,r20,1\n" + n + ":\n";
						expected = expected * 3 + (field[br.bit] == br.when_set ? 1 : 0);
						k++;
					}
			}
	source += "done:\tb done\n";
	for (const drcbe_interface *be : backends())
	{
		SCOPED_TRACE(name_of(be));
		const powerpc_state *ppc = boot_and_run(*this, be, source, 200);
		ASSERT_NE(ppc, nullptr);
		EXPECT_EQ(ppc->r[20], expected) << k << " cases";
	}
}

// Loads and stores with update leave rA at the address, the stored or
// loaded register as the access made it: also where rS is rA, rB is rD, rA
// is held in a host register (r1, r9) and the index is rA itself.
TEST_F(ppcdrc_test, UpdateFormsLeaveTheAddressInRa)
{
	const std::string source = R"(
	li r20,0x4000
	lis r3,0x1122
	ori r3,r3,0x3344
	stw r3,0x10(r20)
	li r1,0x4000
	stwu r1,0x20(r1)       # stores the old r1 at 0x4020
	lwz r4,0x20(r20)
	mr r9,r20
	lwzu r5,0x10(r9)       # r9 = 0x4010
	li r10,0x4000
	li r6,0x10
	lwzux r6,r10,r6        # rB is rD: r10 = 0x4010, r6 = 0x11223344
	li r11,0x2000
	li r12,0x2010
	stwux r11,r12,r11      # index is rS: 0x2000 at 0x4010, r12 = 0x4010
	lwz r13,0x10(r20)
	li r14,0x4000
	lbzu r15,0x12(r14)     # the third byte of the word at 0x4010: 0x20
	li r16,0x4004
	sthu r3,-2(r16)        # r16 = 0x4002
	lhz r17,2(r20)
done:	b done
)";
	for (const drcbe_interface *be : backends())
	{
		SCOPED_TRACE(name_of(be));
		const powerpc_state *ppc = boot_and_run(*this, be, source, 50);
		ASSERT_NE(ppc, nullptr);
		const struct { int reg; uint32_t value; } want[] = {
			{ 1, 0x4020 }, { 4, 0x4000 }, { 9, 0x4010 }, { 5, 0x11223344 }, { 10, 0x4010 }, { 6, 0x11223344 },
			{ 12, 0x4010 }, { 13, 0x2000 }, { 14, 0x4012 }, { 15, 0x20 }, { 16, 0x4002 }, { 17, 0x3344 },
		};
		for (const auto &w : want)
			EXPECT_EQ(ppc->r[w.reg], w.value) << "r" << w.reg;
	}
}

// The watchdog's critical interrupt (TSR WIS, standing in for the timer)
// saves PC and MSR in SRR2/SRR3 and vectors to EVPR + 0x1020; the handler
// clears WIS and rfci returns into the loop with the old MSR.
TEST_F(ppcdrc_test, CriticalInterruptReturnsThroughRfci)
{
	for (const drcbe_interface *be : backends())
	{
		SCOPED_TRACE(name_of(be));
		boot_on(*this, be);
		powerpc_state *ppc = ppc_get_state(cpu);
		asm_program program, handler;
		ASSERT_TRUE(load_asm(R"(
	li r3,0
	mtspr 982,r3           # EVPR
	li r4,0
	ori r4,r4,0x8000
	mtmsr r4
loop:	addi r5,r5,1
	b loop
)", 0x100, &program));
		ASSERT_TRUE(load_asm(R"(
	mfspr r10,990          # SRR2
	mfspr r11,991          # SRR3
	mfmsr r12
	addi r13,r13,1
	lis r3,0x4000
	mtspr 984,r3           # TSR: clear WIS
	.long 0x4c000066       # rfci
)", 0x1020, &handler));
		ppc->pc = 0x100;
		ppc->spr[SPROEA_SRR0] = 0x1234;
		execute(100);
		ppc->spr[SPR4XX_TSR] |= 0x40000000;
		ppc->irq_pending = 1;
		execute(100);
		const uint32_t before = ppc->r[5];
		execute(100);
		const uint32_t loop = program.labels.at("loop");
		EXPECT_EQ(ppc->r[13], 1u);   // taken once
		EXPECT_TRUE(ppc->r[10] == loop || ppc->r[10] == loop + 4) << std::hex << ppc->r[10];
		EXPECT_EQ(ppc->r[11], 0x8000u);
		EXPECT_EQ(ppc->r[12] & 0x28000u, 0u);   // CE and EE off in the handler
		EXPECT_EQ(ppc->spr[SPROEA_SRR0], 0x1234u);
		EXPECT_EQ(ppc->msr, 0x8000u);
		EXPECT_GT(ppc->r[5], before);   // back in the loop
		EXPECT_TRUE(ppc->pc == loop || ppc->pc == loop + 4) << std::hex << ppc->pc;
	}
}

// Traps taken and not taken, an invalid opcode and a system call, then a
// loop that counts in r6 for the rest of one slice: the count shows the
// cycles the exceptions took, the same on every back end; each exception
// returns where its handler says.
TEST_F(ppcdrc_test, ExceptionsChargeTheirCyclesOnEveryBackEnd)
{
	for (const drcbe_interface *be : backends())
	{
		SCOPED_TRACE(name_of(be));
		boot_on(*this, be);
		powerpc_state *ppc = ppc_get_state(cpu);
		asm_program program, trap, call;
		ASSERT_TRUE(load_asm(R"(
	li r3,0
	mtspr 982,r3           # EVPR
	li r5,10
loop:	tw 31,r0,r0
	addi r5,r5,-1
	twi 12,r5,5            # greater or equal: taken while r5 >= 5
	cmpwi r5,0
	bne loop
	sc
	twi 3,r5,0             # unsigned less or greater: never for 0
	.long 0
count:	addi r6,r6,1
	b count
)", 0x100, &program));
		ASSERT_TRUE(load_asm(R"(
	addi r13,r13,1
	mfsrr0 r10
	addi r10,r10,4
	mtsrr0 r10
	rfi
)", 0x700, &trap));
		ASSERT_TRUE(load_asm(R"(
	addi r14,r14,1
	mfsrr0 r11
	rfi
)", 0xc00, &call));
		ppc->pc = 0x100;
		execute(3000);
		EXPECT_EQ(ppc->r[13], 10u + 5u + 1u);   // tw; twi for r5 = 9 to 5; the invalid opcode
		EXPECT_EQ(ppc->r[14], 1u);
		EXPECT_EQ(ppc->r[11], program.labels.at("count") - 8);   // past the sc
		EXPECT_EQ(ppc->r[6], 2826u);
	}
}

// mtdcr/mfdcr as words: the DCR number's halves swap in the field.
std::string dcr_op(uint32_t xo, uint32_t dcr, int reg)
{
	const uint32_t field = ((dcr & 0x1f) << 5) | ((dcr >> 5) & 0x1f);
	return ".long " + std::to_string((31u << 26) | (uint32_t(reg) << 21) | (field << 11) | (xo << 1));
}
std::string mtdcr(uint32_t dcr, int reg) { return dcr_op(451, dcr, reg); }
std::string mfdcr(uint32_t dcr, int reg) { return dcr_op(323, dcr, reg); }

// A 403GCX program that switches data relocation on goes on untranslated
// (the 4xx address mask still applies), with one line in the log.
TEST_F(ppcdrc_test, DataRelocationOnThe403gcxRunsUntranslated)
{
	const cpu_test_core gcx = { ppcdrc_get_info_403gcx, 33000000, 16, 32, 0, nullptr, 0, {}, ASM_POWERPC };
	for (const drcbe_interface *be : backends())
	{
		SCOPED_TRACE(name_of(be));
		drcuml_force_backend(be);
		boot(gcx);
		drcuml_force_backend(nullptr);
		powerpc_state *ppc = ppc_get_state(cpu);
		ppc->msr = 0;
		asm_program program;
		ASSERT_TRUE(load_asm(R"(
	li r4,0x10
	mtmsr r4               # DR
	lis r5,0x1234
	ori r5,r5,0x5678
	lis r6,0x8000
	ori r6,r6,0x2000
	stw r5,0(r6)
	lwz r7,0(r6)
	stw r7,0x1004(r6)
	lwz r8,0x1004(r6)
done:	b done
)", 0x100, &program));
		run_to_done(*this, ppc, program);
		EXPECT_EQ(ppc->msr & 0x10, 0x10u);
		EXPECT_EQ(ppc->r[7], 0x12345678u);
		EXPECT_EQ(ppc->r[8], 0x12345678u);
		EXPECT_EQ(peek(0x2000), 0x12);
		EXPECT_EQ(peek(0x3004), 0x12);
		ASSERT_EQ(logged().size(), 1u);
		EXPECT_NE(logged()[0].find("403GCX"), std::string::npos) << logged()[0];
	}
}

// DMA set up in a mode this core does not transfer in moves nothing: the
// channel's error status in DMASR and its interrupt, which the handler
// clears; each mode is logged once however often the guest asks.
TEST_F(ppcdrc_run, DmaModesNotEmulatedReportAChannelError)
{
	struct row { const char *mode; int channel; uint32_t control; };
	// CE, CIE, words, both increments; TCE (0x100) unless said
	const uint32_t base = 0x80000000 | 0x40000000 | (2u << 26) | 0x03000000;
	// clang-format off
	const row rows[] = {
		{ "terminal count off", 0, base | (2u << 21) },
		{ "chaining",           1, base | (2u << 21) | 0x100 | 0x80 },
		{ "fly-by",             2, base | (1u << 21) | 0x100 },
		{ "hardware-started",   3, base | (3u << 21) | 0x100 },
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.mode);
		SetUp();
		const uint32_t cr = 0xc0 + 8 * uint32_t(r.channel), bit = 0x00800000u >> r.channel;
		ASSERT_TRUE(assemble(R"(
	li r3,0
	mtspr 982,r3           # EVPR
	lis r3,)" + std::to_string(bit >> 16) + R"(
	)" + mtdcr(0x42, 3) + R"(   # EXIER: the channel
	li r3,4
	)" + mtdcr(cr + 1, 3) + R"(   # count
	li r3,0x1000
	)" + mtdcr(cr + 3, 3) + R"(   # source
	li r3,0x2000
	)" + mtdcr(cr + 2, 3) + R"(   # destination
	li r4,0
	ori r4,r4,0x8000
	mtmsr r4               # EE
	lis r3,)" + std::to_string(r.control >> 16) + R"(
	ori r3,r3,)" + std::to_string(r.control & 0xffff) + R"(
	)" + mtdcr(cr, 3) + R"(
	nop
	)" + mtdcr(cr, 3) + R"(   # and again
	nop
done:	b done
)"));
		asm_program h;
		ASSERT_TRUE(load_asm(R"(
	addi r13,r13,1
	)" + mfdcr(0xe0, 11) + R"(   # DMASR
	)" + mfdcr(0x40, 12) + R"(   # EXISR
	li r14,-1
	)" + mtdcr(0xe0, 14) + R"(
	)" + mtdcr(0x40, 14) + R"(
	rfi
)",
		                     0x500, &h));
		for (uint32_t i = 0; i < 16; i++)
			poke(0x1000 + i, uint8_t(0xa0 + i));
		ppc->r[13] = 0;
		run_to_done(*this, ppc, program);
		EXPECT_EQ(ppc->r[13], 2u);   // taken at each request
		EXPECT_EQ(ppc->r[11], bit);
		EXPECT_EQ(ppc->r[12] & bit, bit);
		EXPECT_EQ(ppc->dcr[0xe0], 0u);
		EXPECT_EQ(ppc->dcr[cr + 2], 0x2000u);   // nothing moved
		EXPECT_EQ(peek(0x2000), 0);
		ASSERT_EQ(logged().size(), 1u);
		EXPECT_NE(logged()[0].find("DMA channel " + std::to_string(r.channel)), std::string::npos) << logged()[0];
	}
}

// A 603e on its 64-bit bus, code at 0x100, vectors at 0.
const cpu_test_core ppc603_core = { ppcdrc_get_info_603e, 100000000, 16, 64, 0, nullptr, 0x100, {}, ASM_POWERPC };

class ppcdrc_603 : public cpu_test
{
protected:
	ppcdrc_603() : cpu_test(ppc603_core) {}
	// Runs the scheduler for the given CPU cycles; a one-shot timer there
	// ends the last timeslice on time.
	void run_for(uint64_t cycles)
	{
		const attotime delay = cpu_cycles_to_attotime(cpu, cycles);
		timer_call_once(machine, delay, nullptr, 0, stop_callback, __FILE__, __LINE__, "stop_callback");
		harness().run_until(attotime_add(harness().now(), delay));
	}
	static void stop_callback(running_machine *, void *, int32_t) {}
};

// The decrementer's underflow raises its interrupt on time into the handler
// at 0x900, taken in the loop with EE on; with EE off it stays pending
// until mtmsr sets EE and is taken before the next instruction.
TEST_F(ppcdrc_603, DecrementerInterruptIntoHandler)
{
	struct row
	{
		const char *name;
		const char *body;
	};
	const row rows[] = {
		{ "enabled", R"(
	mtmsr r4
	mftb r20
	mtdec r3
loop:	addi r5,r5,1
	b loop
)" },
		{ "pending", R"(
	mftb r20
	mtdec r3
wait:	mfdec r6
	cmpwi r6,0
	bge wait
	mtmsr r4
after:	li r7,1
	b after
)" },
	};
	for (const drcbe_interface *be : backends())
		for (const row &r : rows)
		{
			SCOPED_TRACE(std::string(name_of(be)) + " " + r.name);
			boot_on(*this, be);
			powerpc_state *ppc = ppc_get_state(cpu);
			asm_program program, handler;
			ASSERT_TRUE(load_asm(R"(
	mftb r21
	li r9,0x900
	mfsrr0 r10
	mfsrr1 r11
	mfmsr r12
	b .
)", 0x900, &handler));
			ASSERT_TRUE(load_asm(std::string(R"(
	li r3,200
	li r4,0
	ori r4,r4,0x8000
)") + r.body,
			                     0x100, &program));
			run_for(4000);
			EXPECT_EQ(ppc->r[9], 0x900u);
			EXPECT_EQ(ppc->r[11] & 0x8000u, 0x8000u);
			EXPECT_EQ(ppc->r[12] & 0x8000u, 0u);
			// 200 ticks of 4 cycles: not before, and at the next check after
			const uint32_t ticks = ppc->r[21] - ppc->r[20];
			EXPECT_GE(ticks, 200u);
			if (program.labels.count("loop"))
			{
				EXPECT_LE(ticks, 260u);   // within the timeslice that ran into it
				const uint32_t loop = program.labels.at("loop");
				EXPECT_TRUE(ppc->r[10] == loop || ppc->r[10] == loop + 4) << std::hex << ppc->r[10];
			}
			else
			{
				EXPECT_EQ(ppc->r[10], program.labels.at("after"));
				EXPECT_EQ(ppc->r[7], 0u);
			}
		}
}

// On the 603e a taken trap, an invalid opcode and a privileged instruction
// in user mode enter the program vector with their status in SRR1 beside
// the old MSR; sc enters 0xc00 with SRR0 past it. The handler runs in
// supervisor mode.
TEST_F(ppcdrc_603, ExceptionEntriesSetSrr1AndTheMode)
{
	struct row
	{
		const char *insn;
		uint32_t    msr;
		uint32_t    vector;
		uint32_t    status;        // SRR1 bits 11-15
		uint32_t    srr0_offset;   // from the instruction
	};
	const row rows[] = {
		{ "tweq r0,r0", 0x1000, 0x700, 0x20000, 0 },
		{ "twi 31,r0,0", 0x5000, 0x700, 0x20000, 0 },
		{ ".long 0x00000000", 0x1000, 0x700, 0x80000, 0 },
		{ "mfmsr r5", 0x5000, 0x700, 0x40000, 0 },
		{ "sc", 0x5000, 0xc00, 0, 4 },
	};
	for (const drcbe_interface *be : backends())
		for (const row &r : rows)
		{
			SCOPED_TRACE(std::string(name_of(be)) + " " + r.insn);
			boot_on(*this, be);
			powerpc_state *ppc = ppc_get_state(cpu);
			for (uint32_t v : { 0x700u, 0xc00u })
			{
				asm_program h;
				ASSERT_TRUE(load_asm("li r9," + std::to_string(v) + R"(
	mfsrr0 r10
	mfsrr1 r11
	mfmsr r12
	addi r13,r10,)" + std::string(v == 0xc00 ? "0" : "4") + R"(
	mtsrr0 r13
	li r13,0
	mtsrr1 r13
	rfi
)",
				                     v, &h));
			}
			asm_program program;
			ASSERT_TRUE(load_asm(R"(
	lis r4,after@ha
	addi r4,r4,after@l
	li r5,)" + std::to_string(r.msr) + R"(
	mtsrr0 r4
	mtsrr1 r5
	rfi
after:	)" + std::string(r.insn) + R"(
	li r14,1
done:	b done
)",
			                     0x100, &program));
			run_to_done(*this, ppc, program);
			const uint32_t at = program.labels.at("after");
			EXPECT_EQ(ppc->r[9], r.vector);
			EXPECT_EQ(ppc->r[10], at + r.srr0_offset);
			EXPECT_EQ(ppc->r[11] & 0x000fffffu, r.status | r.msr) << std::hex << ppc->r[11];
			EXPECT_EQ(ppc->r[12] & 0x4000u, 0u);
			EXPECT_EQ(ppc->r[14], 1u);
		}
}

// The instructions that have no translation of their own run as the chip
// runs them: dcba is a hint; eciwx and ecowx raise a DSI with DSISR bit 11
// while EAR's enable bit is clear, else move the word at rA + rB; mftb of a
// time-base register other than 268 and 269 is an illegal instruction,
// logged once however often it runs.
TEST_F(ppcdrc_603, InstructionsWithoutATranslationRunAsTheChip)
{
	struct row
	{
		const char *name;
		uint32_t    word;
		uint32_t    ear;
		uint32_t    vector;   // 0: none
		uint32_t    status;   // SRR1 bits 11-15 or DSISR
		uint32_t    r5;       // after it
		uint32_t    at2000;   // the word at 2000h after it
	};
	const row rows[] = {
		{ "dcba 0,r6", 0x7c0035ec, 0, 0, 0, 0x55667788, 0x11223344 },
		{ "eciwx disabled", 0x7ca0326c, 0, 0x300, 0x00100000, 0x55667788, 0x11223344 },
		{ "ecowx disabled", 0x7ca0336c, 0, 0x300, 0x02100000, 0x55667788, 0x11223344 },
		{ "eciwx r5,0,r6", 0x7ca0326c, 0x80000000, 0, 0, 0x11223344, 0x11223344 },
		{ "ecowx r5,0,r6", 0x7ca0336c, 0x80000000, 0, 0, 0x55667788, 0x55667788 },
		{ "mftb r5,270", 0x7cae42e6, 0, 0x700, 0x80000, 0x55667788, 0x11223344 },
	};
	for (const drcbe_interface *be : backends())
		for (const row &r : rows)
		{
			SCOPED_TRACE(std::string(name_of(be)) + " " + r.name);
			boot_on(*this, be);
			powerpc_state *ppc = ppc_get_state(cpu);
			for (uint32_t v : { 0x300u, 0x700u })
			{
				asm_program h;
				ASSERT_TRUE(load_asm("li r9," + std::to_string(v) + R"(
	mfsrr0 r10
	mfsrr1 r11
	mfspr r12,18
	mfspr r13,19
	addi r10,r10,4
	mtsrr0 r10
	rfi
)",
				                     v, &h));
			}
			asm_program program;
			ASSERT_TRUE(load_asm("\tlis r7," + std::to_string(r.ear >> 16) + R"(
	mtspr 282,r7
	lis r5,0x5566
	ori r5,r5,0x7788
	li r6,0x2000
	li r9,0
	.long )" + std::to_string(r.word) + R"(
	.long )" + std::to_string(r.word) + R"(
	li r14,1
done:	b done
)",
			                     0x100, &program));
			load(0x2000, { 0x11, 0x22, 0x33, 0x44 });
			run_to_done(*this, ppc, program);
			EXPECT_EQ(ppc->r[9], r.vector);
			if (r.vector == 0x700)
			{
				EXPECT_EQ(ppc->r[11] & 0x000f0000u, r.status);
				ASSERT_EQ(logged().size(), 1u) << "twice run, logged once";
				EXPECT_NE(logged()[0].find("Unimplemented op 7CAE42E6"), std::string::npos) << logged()[0];
			}
			else
				EXPECT_TRUE(logged().empty());
			if (r.vector == 0x300)
			{
				EXPECT_EQ(ppc->r[12], r.status);
				EXPECT_EQ(ppc->r[13], 0x2000u) << "DAR";
			}
			EXPECT_EQ(ppc->r[5], r.r5);
			EXPECT_EQ(uint32_t(peek(0x2000)) << 24 | peek(0x2001) << 16 | peek(0x2002) << 8 | peek(0x2003), r.at2000);
			EXPECT_EQ(ppc->r[14], 1u);
		}
}

// With translation on and the software TLB empty, the instruction fetch,
// a load and a store each miss into their handler (0x1000, 0x1100, 0x1200),
// which runs on the shadow r0-r3, loads the entry with tlbli or tlbld from
// IMISS/DMISS and RPA, and returns to retry: code maps to itself, data
// page N to page N + 1. SRR1 holds CR0 and the miss kind.
TEST_F(ppcdrc_603, SoftwareTlbMissHandlers)
{
	// from first on: the miss address, SRR1, the compare word and a count of runs
	auto handler = [](int miss_spr, int cmp_spr, int first, const char *load, uint32_t offset) -> std::string {
		return "\tmfspr r0," + std::to_string(miss_spr) + "\n\tmfsrr1 r1\n\tmr r" + std::to_string(first) +
		       ",r0\n\tmr r" + std::to_string(first + 1) + ",r1\n\tmfspr r" + std::to_string(first + 2) + "," +
		       std::to_string(cmp_spr) + "\n\tmr r2,r0\n\taddis r2,r2," + std::to_string(offset >> 16) + "\n\taddi r2,r2," +
		       std::to_string(offset & 0xffff) + "\n\trlwinm r2,r2,0,0,19\n\tori r2,r2,0x82\n\tmtspr 982,r2\n\t" +
		       load + " r0\n\taddi r" + std::to_string(first + 3) + ",r" + std::to_string(first + 3) + ",1\n\tli r0,-1\n\tli r1,-1\n\tli r2,-1\n\tli r3,-1\n\trfi\n";
	};
	for (const drcbe_interface *be : backends())
	{
		SCOPED_TRACE(name_of(be));
		boot_on(*this, be);
		powerpc_state *ppc = ppc_get_state(cpu);
		asm_program program, h;
		ASSERT_TRUE(load_asm(handler(980, 981, 16, "tlbli", 0), 0x1000, &h));
		ASSERT_TRUE(load_asm(handler(976, 977, 20, "tlbld", 0x1000), 0x1100, &h));
		ASSERT_TRUE(load_asm(handler(976, 977, 24, "tlbld", 0x1000), 0x1200, &h));
		ASSERT_TRUE(load_asm(R"(
	lis r4,after@ha
	addi r4,r4,after@l
	li r5,0x30             # IR and DR
	mtsrr0 r4
	mtsrr1 r5
	li r0,0x11
	li r1,0x22
	li r2,0x33
	li r3,0x44
	li r8,0x5000
	li r9,0x7000
	cmpwi r0,0             # CR0: GT
	rfi
after:	lwz r6,0(r8)
	stw r6,0(r9)
	lwz r7,0(r9)
done:	b done
)", 0x100, &program));
		load(0x5000, { 0x01, 0x02, 0x03, 0x04 });
		load(0x6000, { 0xde, 0xad, 0xbe, 0xef });
		const uint32_t done = program.labels.at("done");
		for (int i = 0; i < 20 && ppc->pc != done; i++)
			execute(1000);
		ASSERT_EQ(ppc->pc, done);
		EXPECT_EQ(ppc->r[16], program.labels.at("after"));   // IMISS
		EXPECT_EQ(ppc->r[17] & 0xf0070000u, 0x40040000u);    // CR0 GT, instruction miss
		EXPECT_EQ(ppc->r[18], 0x80000000u);                  // ICMP: valid, VSID 0, API 0
		EXPECT_EQ(ppc->r[20], 0x5000u);                      // DMISS of the load
		EXPECT_EQ(ppc->r[21] & 0xf0070000u, 0x40010000u);    // load miss: 0x10000
		EXPECT_EQ(ppc->r[22], 0x80000000u);                  // DCMP
		EXPECT_EQ(ppc->r[24], 0x7000u);
		EXPECT_EQ(ppc->r[25] & 0xf0070000u, 0x40000000u);    // store miss: no kind bit
		// each handler ran once: the code page's entry outlives the real-mode
		// fills of the handlers' own pages
		EXPECT_EQ(ppc->r[19], 1u);
		EXPECT_EQ(ppc->r[23], 1u);
		EXPECT_EQ(ppc->r[27], 1u);
		EXPECT_EQ(ppc->r[6], 0xdeadbeefu);
		EXPECT_EQ(ppc->r[7], 0xdeadbeefu);
		EXPECT_EQ(peek(0x8000), 0xde);
		EXPECT_EQ(peek(0x7000), 0x00);
		// the shadow registers kept the program's r0-r3
		EXPECT_EQ(ppc->r[0], 0x11u);
		EXPECT_EQ(ppc->r[1], 0x22u);
		EXPECT_EQ(ppc->r[2], 0x33u);
		EXPECT_EQ(ppc->r[3], 0x44u);
		EXPECT_EQ(ppc->msr & 0x20030u, 0x30u);   // TGPR off again
	}
}

// Loads and stores of a fast RAM region keep to it: the words at its two
// ends come from the region, those just outside it from the memory map, a
// misaligned word across two of its words from both, and stores land
// likewise. The region (0x2000-0x200F) holds other bytes than the RAM under
// it; on the 64-bit bus a guest word is a half of a host doubleword.
TEST_F(ppcdrc_603, FastRamAccessesKeepToTheRegion)
{
	const std::string source = R"(
	li r10,0x2000
	lwz r3,-4(r10)
	lwz r4,0(r10)
	lwz r5,12(r10)
	lwz r6,16(r10)
	lhz r7,14(r10)
	lbz r8,15(r10)
	lwz r9,2(r10)
	lis r11,0x5566
	ori r11,r11,0x7788
	stw r11,4(r10)
	stb r11,16(r10)
	sth r11,8(r10)
done:	b done
)";
	for (const drcbe_interface *be : backends())
	{
		SCOPED_TRACE(name_of(be));
		static uint64_t region[2];
		region[0] = 0x0102030405060708u;
		region[1] = 0x1112131415161718u;
		const powerpc_state *ppc = boot_and_run(*this, be, source, 50, [this] {
			load(0x1ffc, { 0xa0, 0xa1, 0xa2, 0xa3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xb0, 0xb1, 0xb2, 0xb3 });
			ppcdrc_add_fastram(cpu, 0x2000, 0x200f, 0, region);
		});
		ASSERT_NE(ppc, nullptr);
		const struct { int reg; uint32_t value; } want[] = {
			{ 3, 0xa0a1a2a3 }, { 4, 0x01020304 }, { 5, 0x15161718 }, { 6, 0xb0b1b2b3 },
			{ 7, 0x1718 },     { 8, 0x18 },       { 9, 0x03040506 },
		};
		for (const auto &w : want)
			EXPECT_EQ(ppc->r[w.reg], w.value) << "r" << w.reg;
		EXPECT_EQ(region[0], 0x0102030455667788u);
		EXPECT_EQ(region[1], 0x7788131415161718u);
		address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		EXPECT_EQ(space->accessors.read_byte(space, 0x2010), 0x88u);
	}
}

} // namespace
