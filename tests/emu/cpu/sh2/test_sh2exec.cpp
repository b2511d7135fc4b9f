// The recompiler running small programs assembled at test time: the options
// (PC flushes, PC-relative constants, full validation), rewritten code, the
// debugger hook, interrupts taken by generated code and by SLEEP, the S-bit
// multiply-accumulates, illegal instructions and code the chip rejects,
// random code, TRAPA's cycles and the execute budget; each on
// both back ends (a block's busiest registers live in host registers on the
// native one).
#include "nativeskip.h"
#include "sh2test.h"
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/sh2/sh2.h"
#include "emu/cpu/sh2/sh2drcint.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "tempdir.h"
#include "testmachine.h"
#include "emu/fileio.h"
#include "emu/state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<uint32_t> probe_pcs;   // `pc` at each write to the probe
running_device *probe_cpu;

void probe_w(address_space *, offs_t, uint32_t, uint32_t) { probe_pcs.push_back(sh2_get_state(probe_cpu)->pc); }

// R2, R4 and T as a handler finds them; the second call sets R4 to 1.
std::vector<uint32_t> seen;
void regs_w(address_space *, offs_t, uint32_t, uint32_t)
{
	sh2_state *s = sh2_get_state(probe_cpu);
	seen.insert(seen.end(), { s->r[2], s->r[4], s->sr & 1 });
	if (seen.size() == 6)
		s->r[4] = 1;
}

// clang-format off
ADDRESS_MAP_START(exec_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x0000ffff) AM_MIRROR(0x20000000) AM_RAM
	AM_RANGE(0x00100000, 0x0010000f) AM_WRITE(probe_w)
	AM_RANGE(0x00100010, 0x0010001f) AM_WRITE(regs_w)
ADDRESS_MAP_END
TEST_CPU_SYSTEM(sh2exec, "sh2exec", sh2drc_get_info, 28636360, exec_map)
TEST_CPU_SYSTEM(sh1exec, "sh1exec", sh1drc_get_info, 20000000, exec_map)
// clang-format on

constexpr uint32_t ORG = SH2TEST_ORG, SR_T = 1, SR_S = 2;

class sh2exec_test : public sh2_test, public ::testing::WithParamInterface<const char *>
{
protected:
	void SetUp() override
	{
		const bool native = std::string(GetParam()) == "native";
		if (native)
			NATIVE_OR_SKIP();
		drcuml_force_backend(native ? &drcbe_x64_be_interface : &drcbe_portable_be_interface);
	}
	void TearDown() override
	{
		sh2_test::TearDown();
		drcuml_force_backend(nullptr);
	}
	// The machine with the probes and the cache-through mirror.
	void boot(const game_driver *driver = &sh2exec_driver)
	{
		probe_pcs.clear();
		sh2_test::boot(driver);
		probe_cpu = cpu;
	}
};

// A store to the probe in the middle of a sequence: `pc` there is the
// store's own address with flush_pc (the 32X's options) or a registered
// PC flush, and is left alone otherwise.
TEST_P(sh2exec_test, pc_flush_option_and_registered_addresses)
{
	const char *source = R"(
	mov.l	probe,r1
	mov	#1,r2
	add	#1,r2
store:	mov.l	r2,@r1
	add	#1,r2
done:	bra	done
	nop
	.align	2
probe:	.long	0x00100000
)";
	struct row
	{
		uint32_t options;
		bool     flush_store;
		bool     flushed;
	};
	for (const row &r : { row{ 0, false, false }, row{ SH2DRC_32X, false, true }, row{ 0, true, true },
	                      row{ SH2DRC_SATURN, false, false } })
	{
		SCOPED_TRACE(r.options);
		boot();
		SH2_LOAD_OR_SKIP(source);
		sh2drc_set_options(cpu, r.options);
		if (r.flush_store)
			sh2drc_add_pcflush(cpu, label("store"));
		run_to_done();
		ASSERT_EQ(probe_pcs.size(), 1u);
		EXPECT_EQ(probe_pcs[0] == label("store"), r.flushed) << std::hex << probe_pcs[0];
	}
}

// A PC-relative constant the program overwrites: folded at translation
// without strict_pc_relative (the old value stays), read when executed with
// it (the Saturn's options).
TEST_P(sh2exec_test, pc_relative_constants_fold_unless_strict)
{
	const char *source = R"(
	mov	#0,r5
loop:	mov.l	konst,r3
	mov.w	kw,r4
	add	#1,r5
	mova	konst,r0
	mov	#7,r1
	mov.l	r1,@r0
	mov	r5,r0
	cmp/eq	#2,r0
	bf	loop
done:	bra	done
	nop
	.align	2
konst:	.long	0x11111111
kw:	.short	-2
)";
	for (uint32_t options : { 0u, uint32_t(SH2DRC_SATURN) })
	{
		SCOPED_TRACE(options);
		boot();
		SH2_LOAD_OR_SKIP(source);
		sh2drc_set_options(cpu, options);
		run_to_done();
		EXPECT_EQ(s->r[3], options ? 7u : 0x11111111u);
		EXPECT_EQ(s->r[4], 0xFFFFFFFEu);
	}
}

// A store over an instruction of the loop's sequence is seen on the next
// pass when it is the sequence's first instruction, and for any of them with
// verify_all_instructions.
TEST_P(sh2exec_test, rewritten_code_is_translated_again)
{
	const char *source = R"(
	mov	#0,r5
loop:
first:	add	#1,r5
second:	add	#1,r5
	mov	r5,r0
	cmp/hs	r9,r0
	bf/s	loop
	nop
done:	bra	done
	nop
)";
	struct row
	{
		uint32_t options;
		bool     patch_first;
		uint32_t expect;
	};
	// two passes: the patch is made between them, after the first pass
	for (const row &r : { row{ 0, true, 2 + 17 }, row{ 0, false, 2 + 2 }, row{ SH2DRC_VERIFY_ALL, false, 2 + 17 } })
	{
		SCOPED_TRACE(testing::Message() << r.options << " " << r.patch_first);
		boot();
		SH2_LOAD_OR_SKIP(source);
		sh2drc_set_options(cpu, r.options);
		s->r[9] = 2;   // the first pass ends the loop
		run_to_done();
		EXPECT_EQ(s->r[5], 2u);
		memory_write_word_32be(program, label(r.patch_first ? "first" : "second"), 0x7510);   // add #16,r5
		s->r[9] = 4;
		s->pc = label("loop");
		run_to_done();
		EXPECT_EQ(s->r[5], r.expect);
	}
}

// A loop that rewrites the first instruction of its own sequence sees the
// new instruction when it branches back inside the block.
TEST_P(sh2exec_test, loop_sees_its_own_rewritten_code)
{
	const char *source = R"(
	mov	#0,r5
	mov.l	where,r1
	mov.w	newop,r2
loop:
first:	add	#1,r5
	add	#1,r5
	mov.w	r2,@r1
	mov	r5,r0
	cmp/hs	r9,r0
	bf/s	loop
	nop
done:	bra	done
	nop
	.align 2
where:	.long	first
newop:	.word	0x7510
)";
	boot();
	SH2_LOAD_OR_SKIP(source);
	s->r[9] = 4;
	run_to_done();
	EXPECT_EQ(s->r[5], 2u + 16 + 1) << "the second pass runs add #16";
}

std::vector<uint32_t> hooked;
int record_pc(running_device *, offs_t pc)
{
	hooked.push_back(pc);
	return 0;
}

// The debugger hook runs once per translated instruction while the
// debugger is on, and not at all otherwise.
TEST_P(sh2exec_test, debugger_hook_once_per_instruction)
{
	for (bool debugger : { false, true })
	{
		SCOPED_TRACE(debugger);
		boot();
		SH2_LOAD_OR_SKIP(R"(
	mov	#1,r1
	add	r1,r1
	bra	done
	add	#3,r1
done:	bra	done
	nop
)");
		hooked.clear();
		if (debugger)
			debug_every_instruction(record_pc);
		execute(40);
		EXPECT_EQ(s->r[1], 5u);
		if (!debugger)
		{
			EXPECT_TRUE(hooked.empty());
			continue;
		}
		ASSERT_GE(hooked.size(), 6u);
		EXPECT_EQ(std::vector<uint32_t>(hooked.begin(), hooked.begin() + 6),
		          (std::vector<uint32_t>{ ORG, ORG + 2, ORG + 4, ORG + 6, ORG + 8, ORG + 10 }));
		for (size_t i = 6; i < hooked.size(); i++)
			EXPECT_EQ(hooked[i], (i % 2) ? ORG + 10 : ORG + 8);
	}
}

// An external line pending under the mask is taken by the interrupt check
// right after the LDC that lowers the mask; SLEEP without an acceptable
// interrupt gives up the slice at itself. Once the interrupt is acceptable
// the entry's check takes it, with the SLEEP as the return address.
TEST_P(sh2exec_test, interrupts_after_ldc_and_in_sleep)
{
	boot();
	SH2_LOAD_OR_SKIP(R"(
	mov	#0,r0
	ldc	r0,sr			! mask 0: the pending level 5 is taken here
after:	mov	#9,r3
	mov.l	mask,r0
	ldc	r0,sr
nap:	sleep
woke:	mov	#4,r4
done:	bra	done
	nop
	.align	2
mask:	.long	0xF0
handler: add	#1,r2
	mov.l	@(4,r15),r0		! return with the mask raised again
	or	#0xF0,r0
	mov.l	r0,@(4,r15)
	rte
	nop
	.org	0x400
vectors: .long	0
)");
	// vector 64 + 5 / 2 = 66 (auto-vector), at VBR + 4 * 66
	s->vbr = label("vectors") - 66 * 4;
	memory_write_dword_32be(program, label("vectors"), label("handler"));
	s->r[2] = 0;
	s->sr = 0xF0;
	sh2_set_irq_line(s, 5, ASSERT_LINE);
	execute(50);
	EXPECT_EQ(s->r[2], 1u) << "taken after the LDC";
	EXPECT_EQ(s->r[3], 9u) << "returned to the next instruction";
	sh2_set_irq_line(s, 5, CLEAR_LINE);
	for (int i = 0; i < 5; i++)
		execute(100);
	EXPECT_EQ(s->pc, label("nap"));
	EXPECT_EQ(s->icount, 0);
	EXPECT_EQ(s->r[4], 0u);
	s->sr = (s->sr & ~0xF0u) | 0x40;   // mask 4: level 5 is accepted
	sh2_set_irq_line(s, 5, ASSERT_LINE);
	execute(100);
	EXPECT_EQ(s->r[2], 2u);
	EXPECT_EQ(s->pc, label("nap"));
	EXPECT_EQ(s->r[4], 0u);
	EXPECT_EQ(s->sr & 0xF0, 0xF0u);
}

// MAC.W and MAC.L with S set (the program sets SR itself), on both models.
TEST_P(sh2exec_test, saturating_multiply_accumulate)
{
	const char *source = R"(
	mov	#2,r0
	ldc	r0,sr			! S
	mova	words,r0
	mov	r0,r1
	add	#2,r0
	mov	r0,r2
	lds	r10,mach
	lds	r11,macl
	mac.w	@r2+,@r1+
	sts	mach,r3
	sts	macl,r4
	mova	longs,r0
	mov	r0,r5
	add	#4,r0
	mov	r0,r6
	lds	r12,mach
	lds	r13,macl
macl:	.word	0x056f			! mac.l @r6+,@r5+ (illegal on the SH-1)
	sts	mach,r7
	sts	macl,r8
done:	bra	done
	nop
	.align	2
words:	.short	0x20, 1
longs:	.long	0, 5
)";
	struct row
	{
		bool     sh1;
		uint32_t mach, macl;   // before MAC.W (product 0x20)
		uint32_t w_mach, w_macl;
		uint32_t l_mach, l_macl;   // before MAC.L (product 0)
		uint32_t lw_mach, lw_macl;
	};
	const row rows[] = {
		{ false, 0, 0x7FFFFFF0, 0, 0x7FFFFFFF, 0x7FFF, 0x1234, 0x7FFF, 0x1234 },
		{ false, 0, 0x10, 0, 0x30, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF },
		{ false, 0, 0x10, 0, 0x30, 0x00017FFF, 0, 0x7FFF, 0 },
		{ true, 0, 0x7FFFFFF0, 1, 0x7FFFFFFF, 0, 0, 0, 0 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << r.sh1 << std::hex << " " << r.macl << " " << r.l_mach);
		boot(r.sh1 ? &sh1exec_driver : &sh2exec_driver);
		SH2_LOAD_OR_SKIP(source);
		s->r[10] = r.mach;
		s->r[11] = r.macl;
		s->r[12] = r.l_mach;
		s->r[13] = r.l_macl;
		memory_write_dword_32be(program, 4 * 4, label("done"));   // the illegal-instruction vector
		run_to_done();
		if (r.sh1)
		{
			EXPECT_EQ(word(s->r[15]), label("macl")) << "the SH-1 returns to MAC.L";
		}
		EXPECT_EQ(s->sr & SR_S, SR_S);
		EXPECT_EQ(s->r[3], r.w_mach);
		EXPECT_EQ(s->r[4], r.w_macl);
		if (r.sh1)
			continue;
		EXPECT_EQ(s->r[7], r.lw_mach);
		EXPECT_EQ(s->r[8], r.lw_macl);
		EXPECT_EQ(s->r[5], label("longs") + 4) << "both pointers step by 4";
		EXPECT_EQ(s->r[6], label("longs") + 8);
	}
}

// The SH-1 takes the general illegal instruction (vector 4) at the SH-2-only
// words (BT/S here), with SR and the word's own address on the stack; the
// SH-2 runs them. Undefined words do nothing on both. A branch in a delay
// slot takes the slot illegal instruction (vector 6), returning to the
// branch before it. Each kind is logged once.
TEST_P(sh2exec_test, illegal_instructions_take_their_exceptions)
{
	const char *source = R"(
	mov	#1,r1
	.word	0xffff			! undefined: nothing
	.word	0x0000
	sett
bts:	bt/s	done
	add	#1,r1
	mov	#9,r1
done:	bra	done
	nop
)";
	boot(&sh2exec_driver);
	SH2_LOAD_OR_SKIP(source);
	run_to_done();
	EXPECT_EQ(s->r[1], 2u);
	boot(&sh1exec_driver);
	SH2_LOAD_OR_SKIP(source);
	memory_write_dword_32be(program, 4 * 4, label("done"));
	s->sr = 0xF0;
	run_to_done();
	EXPECT_EQ(s->r[1], 1u);
	EXPECT_EQ(s->r[15], 0xFFF0u - 8);
	EXPECT_EQ(word(0xFFF0 - 8), label("bts"));
	EXPECT_EQ(word(0xFFF0 - 4), 0xF1u) << "SR with T set";
	s->pc = label("bts");   // again: logged once
	execute(100);
	EXPECT_EQ(log_lines("illegal"), (std::vector<std::string>{
		"SH2.maincpu: illegal instruction 8D01 at 00001008: exception vector 4 (logged once)\n" }));

	for (const game_driver *driver : { &sh2exec_driver, &sh1exec_driver })
	{
		SCOPED_TRACE(driver->name);
		boot(driver);
		SH2_LOAD_OR_SKIP(R"(
	mov	#0,r2
first:	bra	there
	bra	elsewhere		! in the slot: illegal
	nop
there:	mov	#7,r2
elsewhere: mov	#8,r2
done:	bra	done
	nop
)");
		memory_write_dword_32be(program, 6 * 4, label("done"));
		run_to_done();
		EXPECT_EQ(s->r[2], 0u) << "neither branch was taken";
		EXPECT_EQ(word(s->r[15]), label("first"));
		s->pc = label("first");
		run_to_done();
		const std::vector<std::string> lines = log_lines("illegal");
		ASSERT_EQ(lines.size(), 1u);
		EXPECT_NE(lines[0].find("slot illegal instruction A"), std::string::npos) << lines[0];
	}
}

// Guest code that the chip rejects ends in its exception, not in the host: a
// jump to the area that reads A5A5 (a branch with another in its slot) ...
TEST_P(sh2exec_test, jump_to_the_a5_area_takes_the_slot_exception)
{
	boot();
	SH2_LOAD_OR_SKIP(R"(
	mov.l	far,r1
	jmp	@r1
	nop
done:	bra	done
	nop
	.align	2
far:	.long	0x40000000
)");
	memory_write_dword_32be(program, 6 * 4, label("done"));
	run_to_done();
	EXPECT_EQ(word(s->r[15]), 0x40000000u);
}

// ... and 30,000 branches each in the slot of the one before.
TEST_P(sh2exec_test, chained_branches_in_slots_take_the_slot_exception)
{
	std::string chain = "first:\n";
	for (int i = 0; i < 30000; i++)
		chain += "\tbra .+4\n";
	boot();
	SH2_LOAD_OR_SKIP(chain + "done:\tbra done\n\tnop\n");
	memory_write_dword_32be(program, 6 * 4, label("done"));
	run_to_done();
	EXPECT_EQ(word(s->r[15]), label("first"));
}

// TRAPA charges its cycles: a loop of traps whose handler returns at once
// spends 17 cycles a pass (TRAPA 8, ADD 1, RTE 4 and its slot 1, BRA 2 and
// its slot 1).
TEST_P(sh2exec_test, trapa_charges_its_cycles)
{
	boot();
	SH2_LOAD_OR_SKIP(R"(
loop:	trapa	#32
	bra	loop
	nop
handler: add	#1,r1
	rte
	nop
done:	bra	done
	nop
)");
	memory_write_dword_32be(program, 32 * 4, label("handler"));
	const int32_t ran = execute(17 * 100);
	EXPECT_GE(ran, 17 * 100);
	EXPECT_LE(ran, 17 * 101);
	EXPECT_GE(s->r[1], 99u);
	EXPECT_LE(s->r[1], 101u);
}

// Random code runs to the cycle limit on both models: whatever it does
// (illegal words, branches in slots, jumps anywhere, traps, DMA), the run
// ends in the emulation.
TEST_P(sh2exec_test, random_code_runs_to_its_limit)
{
	for (const game_driver *driver : { &sh2exec_driver, &sh1exec_driver })
		for (uint32_t seed = 1; seed <= 6; seed++)
		{
			SCOPED_TRACE(testing::Message() << driver->name << " seed " << seed);
			boot(driver);
			uint32_t x = seed * 2654435761u;
			for (uint32_t a = ORG; a < ORG + 8192; a++)
			{
				x = x * 1664525u + 1013904223u;
				memory_write_byte_32be(program, a, uint8_t(x >> 24));
			}
			s->pc = ORG;
			s->r[15] = 0xFFF0;
			int64_t total = 0;
			for (int i = 0; i < 1000 && total < 100000; i++)
				total += execute(10000);
			EXPECT_GE(total, 100000);
		}
}

// A block given little room is cut where it fills: the rest of the
// described code runs from blocks of its own, entered by the cut's jump on
// the first pass and from the loop's branch on the second, with the same
// results at every room.
TEST_P(sh2exec_test, blocks_cut_when_their_room_runs_out)
{
	std::string body;
	uint32_t r1 = 1, r2 = 3;
	for (int pass = 0; pass < 2; pass++)
		for (int i = 0; i < 40; i++)
		{
			if (pass == 0)
				body += "\tadd r1,r2\n\tmov.l r2,@-r15\n\txor r2,r1\n\tmov.l @r15+,r6\n\tadd r6,r1\n\tshlr r2\n";
			r2 += r1;
			const uint32_t r6 = r2;
			r1 ^= r2;
			r1 += r6;
			r2 >>= 1;
		}
	const std::string source = "\tmov #1,r1\n\tmov #3,r2\n\tmov #0,r4\ntop:\n" + body +
	                           "\tadd #1,r4\n\tmov r4,r0\n\tcmp/eq #2,r0\n\tbf top\ndone:\tbra done\n\tnop\n";
	for (const uint32_t room : { 1200u, 1600u, 2000u, 2600u, 16384u })
	{
		SCOPED_TRACE(room);
		boot();
		s->block_room = room;
		SH2_LOAD_OR_SKIP(source);
		s->pc = ORG;
		s->r[15] = 0xFFF0;
		for (int i = 0; i < 100 && s->pc != label("done"); i++)
			execute(1000);
		ASSERT_EQ(s->pc, label("done"));
		EXPECT_EQ(s->r[1], r1);
		EXPECT_EQ(s->r[2], r2);
		EXPECT_EQ(s->r[15], 0xFFF0u);
	}
}

// A budget of 0 still runs to the first cycle check; execute returns the
// cycles spent, the overrun included. Cycles follow the described counts.
TEST_P(sh2exec_test, execute_budget_and_cycles)
{
	boot();
	SH2_LOAD_OR_SKIP(R"(
loop:	add	#1,r1
	bra	loop
	add	#1,r2
)");
	EXPECT_EQ(execute(0), 4);   // add 1, bra 2, the slot 1
	EXPECT_EQ(s->r[1], 1u);
	EXPECT_EQ(s->r[2], 1u);
	// 100 passes leave exactly 0, which does not end the slice
	EXPECT_EQ(execute(400), 404);
	EXPECT_EQ(s->r[1], 102u);
}

// TRAPA pushes SR and the next PC and jumps through VBR + 4 x imm; RTE
// restores both. Stores through the cache-through area reach the same RAM.
TEST_P(sh2exec_test, trapa_rte_and_cache_through_addresses)
{
	boot();
	SH2_LOAD_OR_SKIP(R"(
	mov.l	through,r1
	mov	#0x5a,r2
	mov.l	r2,@r1
	sett
	trapa	#0x21
back:	movt	r6
done:	bra	done
	nop
	.align	2
through: .long	0x20002000
trap:	mov.l	@r15,r4			! the pushed PC
	mov.l	@(4,r15),r5		! the pushed SR
	clrt
	rte
	nop
)");
	s->vbr = 0x3000;
	memory_write_dword_32be(program, 0x3000 + 4 * 0x21, label("trap"));
	s->sr = 0;
	run_to_done();
	EXPECT_EQ(word(0x2000), 0x5Au);
	EXPECT_EQ(s->r[4], label("back"));
	EXPECT_EQ(s->r[5] & SR_T, SR_T);
	EXPECT_EQ(s->r[6], 1u) << "RTE restored T";
	EXPECT_EQ(s->r[15], 0xFFF0u);
}

// A loop's registers stay in host registers on the native back end: a
// handler in the loop still sees and changes the current ones, and a run cut
// into slices of a few cycles (leaving the loop at every branch) ends alike.
TEST_P(sh2exec_test, loop_registers_meet_handlers_and_slices)
{
	const char *source = R"(
	mov.l	port,r1
	mov	#0,r2
	mov	#5,r4
	mov	#0,r5
loop:	add	#3,r2
	mov.l	r2,@r1
	dt	r4
	bf	loop
	mov	#100,r4
count:	shll	r2
	rotcl	r5
	dt	r4
	bf	count
done:	bra	done
	nop
	.align	2
port:	.long	0x00100010
)";
	for (const int32_t slice : { 1000, 3 })
	{
		SCOPED_TRACE(slice);
		boot();
		SH2_LOAD_OR_SKIP(source);
		seen.clear();
		for (int i = 0; i < 2000 && s->pc != label("done"); i++)
			execute(slice);
		ASSERT_EQ(s->pc, label("done"));
		EXPECT_EQ(seen, (std::vector<uint32_t>{ 3, 5, 0, 6, 4, 0 }));
		uint32_t r2 = 6, r5 = 0;
		for (int i = 0; i < 100; i++)
		{
			const uint32_t t = r2 >> 31;
			r2 <<= 1;
			r5 = (r5 << 1) | t;
		}
		EXPECT_EQ(s->r[2], r2);
		EXPECT_EQ(s->r[5], r5);
		EXPECT_EQ(s->r[4], 0u);
		EXPECT_EQ(s->sr & SR_T, SR_T);
	}
}

// Each instruction that sets T from one condition, followed by BT, BF, BT/S
// or BF/S, both ways, and a bitwise CRC loop: the way taken, the slots and
// the shifted registers, and the cycles at which slices of a few cycles end
// (as they were when each instruction was translated on its own).
TEST_P(sh2exec_test, t_setters_and_the_branch_after_them)
{
	const char *source = R"(
	mov	#0,r1
	mov	#3,r4
a:	add	#1,r1
	dt	r4
	bf	a
	mov	#2,r4
b:	dt	r4
	bt	b1
	bra	b
	add	#16,r1
b1:	mov	#7,r2
	mov	#-2,r3
	cmp/eq	r2,r3
	bt	bad
	cmp/hs	r2,r3
	bt/s	c1
	movt	r5
	bra	bad
	nop
c1:	cmp/gt	r2,r3
	bf/s	c2
	movt	r6
	bra	bad
	nop
c2:	cmp/ge	r3,r2
	bf	bad
	cmp/hi	r3,r2
	bt	bad
	tst	r2,r3
	bt	bad
	mov	#0x40,r0
	cmp/eq	#0x40,r0
	bf	bad
	tst	#0x80,r0
	bf	bad
	cmp/pz	r3
	bt	bad
	cmp/pl	r2
	bf	bad
	mov	#0x71,r8
	shlr	r8
	bf	bad
	shll	r8
	bt	bad
	rotr	r8
	bt/s	bad
	movt	r7
	rotl	r3
	bf	bad
	shar	r3
	bt/s	d1
	movt	r10
	bra	bad
	nop
d1:	shal	r3
	bf	bad
	mov	#-1,r12
	mov.l	poly,r13
	mov	#20,r14
crc:	shlr	r12
	bf	even
	xor	r13,r12
even:	dt	r14
	bf	crc
	bra	done
	nop
bad:	mov	#1,r11
done:	bra	done
	nop
	.align	2
poly:	.long	0xedb88320
)";
	uint32_t crc = 0xFFFFFFFF;
	for (int i = 0; i < 20; i++)
		crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
	struct run
	{
		int32_t slice, calls, cycles;
	};
	// slices and what reaching done takes: calls and the cycles they ran
	for (const run &r : { run{ 1, 39, 161 }, run{ 2, 37, 161 }, run{ 3, 37, 164 }, run{ 5, 22, 164 } })
	{
		SCOPED_TRACE(r.slice);
		boot();
		SH2_LOAD_OR_SKIP(source);
		int32_t calls = 0, cycles = 0;
		for (; calls < 1000 && s->pc != label("done"); calls++)
			cycles += execute(r.slice);
		ASSERT_EQ(s->pc, label("done"));
		EXPECT_EQ(s->r[11], 0u) << "took the wrong way";
		EXPECT_EQ(s->r[1], 19u);
		EXPECT_EQ(s->r[5], 1u);
		EXPECT_EQ(s->r[6], 0u);
		EXPECT_EQ(s->r[7], 0u);
		EXPECT_EQ(s->r[10], 1u);
		EXPECT_EQ(s->r[8], 0x38u);
		EXPECT_EQ(s->r[3], 0xFFFFFFFCu);
		EXPECT_EQ(s->r[12], crc);
		EXPECT_EQ(s->r[14], 0u);
		EXPECT_EQ(s->sr & SR_T, SR_T);
		EXPECT_EQ(calls, r.calls);
		EXPECT_EQ(cycles, r.cycles);
	}
}

// The flush makes the six memory accessors; a block calling them stores and
// loads through the cache-through mirror as the instructions do.
TEST_P(sh2exec_test, the_flush_makes_the_six_memory_accessors)
{
	boot();
	SH2_LOAD_OR_SKIP("top:\tbra\ttop\n\tnop\n");
	execute(100);
	drcuml_codehandle *const accessors[] = { s->read8, s->write8, s->read16, s->write16, s->read32, s->write32 };
	const char *const names[] = { "read8", "write8", "read16", "write16", "read32", "write32" };
	for (int i = 0; i < 6; i++)
	{
		ASSERT_NE(accessors[i], nullptr) << names[i];
		EXPECT_STREQ(drcuml_handle_name(accessors[i]), names[i]);
		EXPECT_NE(drcuml_handle_codeptr(accessors[i]), nullptr) << names[i];
		if (i > 0)  // generated in this order
		{
			EXPECT_LT(drcuml_handle_codeptr(accessors[i - 1]), drcuml_handle_codeptr(accessors[i])) << names[i];
		}
	}
	using namespace sh2drc;
	uint32_t out[4] = {};
	drcuml_codehandle *probe = drcuml_handle_alloc(s->drcuml, "probe");
	drcuml_block *block = drcuml_block_begin(s->drcuml, 64);
	U(block, DRCUML_OP_HANDLE, { H(probe) });
	auto call = [&](drcuml_codehandle *h, uint32_t address, uint32_t value) {
		U(block, DRCUML_OP_MOV, { IREG(0), IMM(address) });
		U(block, DRCUML_OP_MOV, { IREG(1), IMM(value) });
		U(block, DRCUML_OP_CALLH, { H(h) });
	};
	call(s->write8, 0x20008001, 0x1AB);
	call(s->write16, 0x20008002, 0x12345);
	call(s->write32, 0x20008004, 0xDEADBEEF);
	const std::pair<drcuml_codehandle *, uint32_t> reads[] = {
		{ s->read32, 0x8000 }, { s->read8, 0x20008001 }, { s->read16, 0x8002 }, { s->read32, 0x20008004 }
	};
	for (int i = 0; i < 4; i++)
	{
		call(reads[i].first, reads[i].second, 0);
		U(block, DRCUML_OP_MOV, { MEM(&out[i]), IREG(0) });
	}
	U(block, DRCUML_OP_EXIT, { IMM(0) });
	drcuml_block_end(block);
	drcuml_execute(s->drcuml, probe);
	EXPECT_EQ(word(0x8000), 0x00AB2345u);
	EXPECT_EQ(out[0], 0x00AB2345u);
	EXPECT_EQ(out[1], 0xABu);
	EXPECT_EQ(out[2], 0x2345u);
	EXPECT_EQ(out[3], 0xDEADBEEFu);
}

/* ----- on-chip DMA on emulated time ----- */

uint32_t dma_writes;   // writes the DMA made to the counter
void dma_counter_w(address_space *, offs_t, uint32_t, uint32_t) { dma_writes++; }

// clang-format off
ADDRESS_MAP_START(dma_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x0000ffff) AM_MIRROR(0x00ff0000) AM_RAM
	AM_RANGE(0x01000000, 0x0100000f) AM_WRITE(dma_counter_w)
ADDRESS_MAP_END
TEST_CPU_SYSTEM(sh2dma, "sh2dma", sh2drc_get_info, 28636360, dma_map)
// clang-format on

// Channel 0 from 0x8000 to the counter, both fixed (TS 3 walks the source
// through the RAM's mirrors); its count and CHCR patched in by the test.
const char *const dma_program = R"(
	mov.l	regs,r1
	mov.l	src,r0
	mov.l	r0,@(0,r1)		! SAR0
	mov.l	dst,r0
	mov.l	r0,@(4,r1)		! DAR0
	mov.l	count,r0
	mov.l	r0,@(8,r1)		! TCR0
	mov	#1,r0
	mov.l	r0,@(48,r1)		! DMAOR: DME
	mov.l	chcr,r0
	mov.l	r0,@(12,r1)		! CHCR0: the transfer starts
	mov	#7,r3
done:	bra	done
	nop
	.align	2
regs:	.long	0xFFFFFF80
src:	.long	0x8000
dst:	.long	0x01000000
count:	.long	0
chcr:	.long	0
)";

class sh2dma_test : public sh2exec_test
{
protected:
	// The program with the channel's count and control word, run until the
	// store to CHCR0 is done; DMA interrupts at level 9.
	bool start(uint32_t count, uint32_t chcr)
	{
		boot(&sh2dma_driver);
		if (!load(dma_program))
			return false;
		memory_write_dword_32be(program, label("count"), count);
		memory_write_dword_32be(program, label("chcr"), chcr);
		sh2_onchip_write(s, 0x38, 0x00000900, 0xFFFFFFFF);   // IPRA: DMA level 9
		dma_writes = 0;
		run_cycles(200);
		return true;
	}
	uint32_t chcr0() { return sh2_onchip_read(s, 0x63, 0xFFFFFFFF); }
	bool te() { return (chcr0() & 2) != 0; }
};

// A transfer the guest starts returns at once, the first slice moved; the
// rest moves as the CPU's time passes, and TE with the interrupt comes
// 2 x count + 1 cycles after the start, every unit moved, the channel's
// registers as the guest wrote them.
TEST_P(sh2dma_test, long_transfer_runs_on_emulated_time)
{
	struct row
	{
		uint32_t tcr, chcr;
		uint32_t units;    // counted for the end
		uint32_t writes;   // bus writes it makes
	};
	const row rows[] = {
		{ 0, 0x0005, 0x1000000, 0x1000000 },        // bytes; a count of 0 is 0x1000000
		{ 40000, 0x0805, 40000, 40000 },            // longs
		{ 0x10006, 0x0C05, 0x10006, 4 * 0x4001 },   // blocks of sixteen bytes, one a four units
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << "CHCR " << std::hex << r.chcr);
		if (!start(r.tcr, r.chcr))
			return;
		EXPECT_EQ(s->pc, label("done"));
		EXPECT_EQ(s->r[3], 7u) << "the store returned";
		EXPECT_GT(dma_writes, 0u) << "the first slice moves at once";
		EXPECT_LE(dma_writes, 4 * 32768u);
		EXPECT_LT(dma_writes, r.writes);
		EXPECT_FALSE(te());
		const uint64_t end = total() + 2 * uint64_t(r.units) + 1;
		run_cycles(end - 1000 - total());
		EXPECT_FALSE(te());
		EXPECT_NE(s->onchip_irq_level, 9);
		run_cycles(end - total());
		EXPECT_EQ(dma_writes, r.writes);
		EXPECT_TRUE(te());
		EXPECT_EQ(s->onchip_irq_level, 9);
		EXPECT_EQ(sh2_onchip_read(s, 0x60, 0xFFFFFFFF), 0x8000u);   // SAR0
		EXPECT_EQ(sh2_onchip_read(s, 0x62, 0xFFFFFFFF), r.tcr);     // TCR0
	}
}

// Clearing DME in the middle drops the units left, said once; TE never sets.
TEST_P(sh2dma_test, cancel_in_the_middle_stops_the_transfer)
{
	if (!start(0, 0x0005))
		return;
	run_cycles(200000);
	harness().clear_log();
	sh2_onchip_write(s, 0x6C, 0, 0xFFFFFFFF);
	const uint32_t moved = dma_writes;
	EXPECT_LT(moved, 0x1000000u);
	EXPECT_EQ(log_lines("SH2: DMA 0 cancelled with").size(), 1u) << harness().log_text();
	run_cycles(0x2000001);
	EXPECT_EQ(dma_writes, moved);
	EXPECT_FALSE(te());
}

// A transfer in flight is saved with its job: loaded, it moves the same
// units and ends at the same cycle. A bad count of units left is refused.
TEST_P(sh2dma_test, transfer_in_flight_survives_a_state_load)
{
	// clang-format off
	static const option_entry state_options[] = {
		{ "state_directory", "", 0, "" },
		{ nullptr }
	};
	// clang-format on
	temp_dir dir("sh2dma");
	ASSERT_TRUE(dir.ok());
	scoped_options opts(state_options);
	opts.set("state_directory", dir.path());
	if (!start(0x100000, 0x0005))
		return;
	run_cycles(500000);
	const uint32_t saved_writes = dma_writes;
	const uint64_t saved_total = total();
	file_error err;
	ASSERT_EQ(state_save_file(machine, "state_directory", "dma.sta", &err), STATERR_NONE);
	auto end_cycle = [this] {
		while (!te() && total() < 0x400000)
			run_cycles(1000);
		return total();
	};
	const uint64_t first_end = end_cycle();
	EXPECT_EQ(dma_writes, 0x100000u);

	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "dma.sta", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(state_read_file(machine, file), STATERR_NONE);
	voxa_file_close(file);
	EXPECT_EQ(total(), saved_total);
	EXPECT_FALSE(te());
	dma_writes = saved_writes;
	EXPECT_EQ(end_cycle(), first_end);
	EXPECT_EQ(dma_writes, 0x100000u);

	// more units left than a count can hold
	if (!start(0x100000, 0x0005))
		return;
	s->dma_left[0] = 0x1000001;
	ASSERT_EQ(state_save_file(machine, "state_directory", "bad.sta", &err), STATERR_NONE);
	s->dma_left[0] = 5;
	ASSERT_EQ(voxa_file_open("state_directory", "bad.sta", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(state_read_file(machine, file), STATERR_REFUSED);
	voxa_file_close(file);
	EXPECT_STREQ(state_refusal(machine), "State not loaded: the SH-2's DMA units left (maincpu) is out of range");
	EXPECT_EQ(s->dma_left[0], 5u);
}

// A guest that writes a bad mode in a loop: the message is said once.
TEST_P(sh2dma_test, repeated_bad_mode_is_said_once)
{
	boot(&sh2dma_driver);
	SH2_LOAD_OR_SKIP(R"(
	mov.l	regs,r1
	mov	#1,r0
	mov.l	r0,@(48,r1)		! DMAOR: DME
	mov	#20,r2
again:	mov.l	chcr,r0
	mov.l	r0,@(12,r1)		! CHCR0: DM 3
	mov	#0,r0
	mov.l	r0,@(12,r1)
	dt	r2
	bf	again
done:	bra	done
	nop
	.align	2
regs:	.long	0xFFFFFF80
chcr:	.long	0xC001
)");
	harness().clear_log();
	run_to_done();
	EXPECT_EQ(s->r[2], 0u);
	EXPECT_EQ(harness().log_text(), "SH2: DMA: bad increment values (3, 0, 0, c001)\n");
}

INSTANTIATE_TEST_SUITE_P(backends, sh2dma_test, ::testing::Values("portable", "native"),
                         [](const ::testing::TestParamInfo<const char *> &info) { return std::string(info.param); });

INSTANTIATE_TEST_SUITE_P(backends, sh2exec_test, ::testing::Values("portable", "native"),
                         [](const ::testing::TestParamInfo<const char *> &i) { return std::string(i.param); });

// Runs a program on each back end in turn.
class sh2exec_both : public sh2exec_test
{
protected:
	void SetUp() override { NATIVE_OR_SKIP(); }
	// PC, R1 and the cycles run after each slice until PC rests on "done".
	void trace(const drcbe_interface *be, const std::string &source, int32_t slice, std::vector<uint32_t> &out)
	{
		drcuml_force_backend(be);
		boot();
		SH2_LOAD_OR_SKIP(source);
		for (int i = 0; i < 2000 && s->pc != label("done"); i++)
			out.insert(out.end(), { uint32_t(execute(slice)), s->pc, s->r[1] });
		ASSERT_EQ(s->pc, label("done"));
	}
};

// BT and BF over one register instruction (moves on T on the native back end,
// a branch on the portable one), each way: the result and, in slices of a
// few cycles, every exit's PC, register and cycles agree.
TEST_F(sh2exec_both, branch_over_one_instruction)
{
	const char *const ops[] = { "add r2,r1", "sub r2,r1", "and r2,r1", "xor r2,r1",
		                        "or r2,r1",  "mov r2,r1", "add #7,r1", "mov #9,r1" };
	std::string source = "\tmov #0x5b,r1\n\tmov #0x36,r2\n";
	uint32_t r1 = 0x5b, r2 = 0x36;
	int n = 0;
	for (int k = 0; k < 8; k++)
		for (const char *branch : { "bt", "bf" })
			for (const bool t : { false, true })
			{
				const std::string skip = "s" + std::to_string(n++);
				source += std::string(t ? "\tsett\n\t" : "\tclrt\n\t") + branch + "\t" + skip + "\n\t" + ops[k] + "\n" + skip +
				           ":\tadd #3,r2\n";
				if (t == (branch[1] == 'f'))
				{
					const uint32_t v[] = { r1 + r2, r1 - r2, r1 & r2, r1 ^ r2, r1 | r2, r2, r1 + 7, 9 };
					r1 = v[k];
				}
				r2 += 3;
			}
	source += "done:\tbra done\n\tnop\n";
	for (const int32_t slice : { 1, 2, 3, 4, 7, 1000 })
	{
		SCOPED_TRACE(slice);
		std::vector<uint32_t> portable, native;
		trace(&drcbe_portable_be_interface, source, slice, portable);
		trace(&drcbe_x64_be_interface, source, slice, native);
		EXPECT_EQ(s->r[1], r1);
		EXPECT_EQ(native, portable);
	}
}

// ... also where the branch is the last instruction a sequence may hold
// (64), so that the one it skips starts a sequence of its own, which a jump
// from elsewhere then enters.
TEST_F(sh2exec_both, branch_over_one_instruction_at_the_sequence_limit)
{
	for (const int pad : { 59, 60, 61 })
	{
		std::string source = "\tmov #0,r1\n\tmov #0,r4\n";
		for (int i = 0; i < pad; i++)
			source += "\tadd #1,r1\n";
		source += R"(	clrt
	bt	skip
x:	add	#5,r1
skip:	add	#2,r1
	tst	r4,r4
	bf	done
	add	#1,r4
	mov.l	xa,r2
	jmp	@r2
	nop
done:	bra	done
	nop
	.align	2
xa:	.long	x
)";
		for (const int32_t slice : { 1, 3, 1000 })
		{
			SCOPED_TRACE(pad * 10000 + slice);
			std::vector<uint32_t> portable, native;
			trace(&drcbe_portable_be_interface, source, slice, portable);
			trace(&drcbe_x64_be_interface, source, slice, native);
			EXPECT_EQ(s->r[1], uint32_t(pad + 14));
			EXPECT_EQ(native, portable);
		}
	}
}

} // namespace
