// The 68000 family's system-control and trap instructions, MOVEM and
// MOVEP, frames, read-modify-write and control-register moves on the test
// machines: exceptions and their frames, callbacks, the accesses and cycles
// of each variant, a cycle sweep of the families against the expected
// table, and save states taken in MOVEM, STOP and bit-field loops.
#include "devicecheck.h"
#include "m68ktest.h"

#include "emu/cpu/m68000/m68kea.h"
#include "emu/fileio.h"
#include "emu/state.h"
#include "tempdir.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

/* ----- traps and CHK ----- */

TEST(M68kSystem, TrapccTrapsAtItsOperandOrSkipsIt)
{
	// Each row runs alone at 1000h, so an untaken TRAPcc must still step over its operand words:
	// trapf.l has two of them and ends at 1000h + 6 = 1006h, even with all five flags set.
	struct
	{
		const char *          what;
		std::vector<uint16_t> code;
		uint32_t              ccr;
		uint32_t              trap_vector;   // 0: no trap
		uint32_t              pc;            // after, or the stacked PC
	} const cases[] = {
		{ "trapne.w with Z clear", { 0x56fa, 0x1234 }, 0x00, 7, 0x1002 },
		{ "trapne.w with Z set", { 0x56fa, 0x1234 }, 0x04, 0, 0x1004 },
		{ "trapf.l", { 0x51fb, 0x1234, 0x5678 }, 0x1f, 0, 0x1006 },
		{ "trapt", { 0x50fc }, 0x00, 7, 0x1002 },
	};
	for (const auto &c : cases)
	{
		m68k_machine t("68020");
		t.vectors();
		t.code(c.code);
		// 2700h keeps supervisor mode with the interrupt mask at 7, and the low bits put the row's
		// flags in place before the condition is evaluated; 04h is Z, which makes NE false.
		t.set_sr(0x2700 | c.ccr);
		t.step();
		if (c.trap_vector != 0)
		{
			// vector_of turns the handler address in the PC back into a vector number, so it has a
			// meaning only after vectors() has set up the table.
			EXPECT_EQ(vector_of(t.m->pc), c.trap_vector) << c.what;
			// The frame starts at A7 with the SR, then the PC at +2 and the format word at +6; the
			// longword at +8 exists in format 2, which holds the trapping instruction's own
			// address.
			EXPECT_EQ(t.peek32(t.m->dar[15] + 2), c.pc) << c.what;
			EXPECT_EQ(t.peek32(t.m->dar[15] + 8), 0x1000u) << c.what << ": the instruction's address";
		}
		else
		{
			EXPECT_EQ(t.m->pc, c.pc) << c.what;
		}
	}
	m68k_machine old("68010");
	old.vectors();
	old.code({ 0x56fa, 0x1234 });
	old.step();
	EXPECT_EQ(vector_of(old.m->pc), 4u) << "TRAPcc is the 68020's";
}

TEST(M68kSystem, Chk2AndCmp2Bounds)
{
	struct
	{
		const char *          what;
		std::vector<uint16_t> code;
		// For a word the pair fills the longword, so 00007fffh is 0 and 7fffh. For a long it is
		// only the lower bound, and the upper one, 1000h, is the longword poked at 4004h.
		uint32_t              bounds;   // lower and upper at 4000h (bytes: the high half's two bytes)
		uint32_t              d0, a0;
		// Z means the register equals one of the bounds and C that it lies outside them. The long
		// row expects Z because D0 is 0 and so is the lower bound.
		uint32_t              want_ccr;   // Z and C
		bool                  traps;
	} const cases[] = {
		{ "cmp2.b d0 0x80 in 0x10..0x7f: signed lower check", { 0x00d0, 0x0000 }, 0x107f0000, 0x80, 0, 0x01, false },
		{ "cmp2.b d0 0x7f equals the upper bound", { 0x00d0, 0x0000 }, 0x107f0000, 0x7f, 0, 0x04, false },
		{ "chk2.w a0 0x8000 in 0..0x7fff: unsigned upper check", { 0x02d1, 0x8800 }, 0x00007fff, 0, 0x8000, 0x01, true },
		{ "chk2.l d0 in range", { 0x04d1, 0x0800 }, 0, 0, 0, 0x04, false },
	};
	for (const auto &c : cases)
	{
		m68k_machine t("68020");
		t.vectors();
		t.poke32(0x4000, c.bounds);
		t.poke32(0x4004, 0x00001000);
		t.code(c.code);
		t.m->dar[0] = c.d0;
		// The byte rows address the bounds through (a0) and leave a0 at 0 to get 4000h here. The
		// word row needs A0 as the value under test, so its opcode reaches the bounds through
		// (a1).
		t.m->dar[8] = c.a0 != 0 ? c.a0 : 0x4000;
		t.m->dar[9] = 0x4000;
		t.step();
		// Only Z and C are compared, since the instruction set leaves N and V undefined after CHK2
		// and CMP2.
		EXPECT_EQ(t.sr() & 0x05, c.want_ccr) << c.what;
		// Extension bit 11 tells CHK2 from CMP2: both set C for a value out of bounds, but only
		// CHK2 goes on to vector 6. The first row is out of bounds and must not trap.
		EXPECT_EQ(vector_of(t.m->pc) == 6, c.traps) << c.what;
	}
}

/* ----- STOP, RESET, RTE, BKPT ----- */

TEST(M68kSystem, StopTakesAnAdmittedInterruptAtOnce)
{
	m68k_machine t("68000");
	t.vectors();
	t.code({ 0x4e72, 0x2000 });
	// The request is already pending when STOP loads 2000h. That value drops the mask to 0, so
	// level 3 is admitted within the same step and goes through autovector 24 + 3 = 27.
	t.set_line(3, ASSERT_LINE);
	t.step();
	EXPECT_EQ(vector_of(t.m->pc), 27u);
	EXPECT_EQ(t.m->stopped, 0u);
	EXPECT_EQ(t.peek32(t.m->dar[15] + 2), 0x1004u) << "the interrupt returns after the STOP";

	m68k_machine s("68000");
	// With no request pending, the STOP holds. The NOP behind it at 1004h would move the PC if the
	// 100 cycles executed anything.
	s.code({ 0x4e72, 0x2300, 0x4e71 });
	s.step();
	EXPECT_EQ(s.m->stopped, 1u);
	EXPECT_EQ(s.sr(), 0x2300u);
	s.execute(100);
	EXPECT_EQ(s.m->pc, 0x1004u) << "stopped: nothing runs";

	m68k_machine u("68000");
	u.vectors();
	u.code({ 0x4e72, 0x2000 });
	u.set_sr(0x0000);
	// In user mode A7 is the user stack pointer, so the supervisor stack has to be given in sp[4];
	// the privilege violation switches to it before pushing its frame.
	u.m->sp[4] = 0x7000;
	u.step();
	EXPECT_EQ(vector_of(u.m->pc), 8u);
	EXPECT_EQ(u.peek32(u.m->dar[15] + 2), 0x1000u) << "the immediate is not read in user mode";
}

// Shared by the machines of the loop below, so it has to be zeroed for each one before the step.
int reset_calls = 0;
void count_reset(running_device *) { reset_calls++; }

TEST(M68kSystem, ResetCallsTheCallbackOnceAndCostsItsCycles)
{
	for (const auto &c : { std::make_pair("68000", 132), std::make_pair("68010", 130), std::make_pair("68020", 518) })
	{
		m68k_machine t(c.first);
		m68k_set_reset_callback(t.cpu, count_reset);
		reset_calls = 0;
		t.code({ 0x4e70 });
		// step() returns the cycles used, so the duration of RESET is checked by the same call
		// that executes it; the callback count must be read afterwards.
		EXPECT_EQ(t.step(), c.second) << c.first;
		EXPECT_EQ(reset_calls, 1) << c.first;
		EXPECT_EQ(t.m->pc, 0x1002u);
	}
}

TEST(M68kSystem, RteByFrameFormat)
{
	// a format-2 frame: SR, PC, format word, the instruction's address
	const auto frame2 = [](m68k_machine &t) {
		// The format word 2018h has the format in its top four bits and the vector offset below:
		// 18h / 4 is vector 6. The whole frame takes 12 bytes, from 7000h up to 700ch.
		t.m->dar[15] = 0x7000;
		t.poke16(0x7000, 0x2000);
		t.poke32(0x7002, 0x2222);
		t.poke16(0x7006, 0x2018);
		t.poke32(0x7008, 0x1000);
	};
	m68k_machine t010("68010");
	t010.vectors();
	t010.code({ 0x4e73 });
	frame2(t010);
	t010.step();
	EXPECT_EQ(vector_of(t010.m->pc), 14u) << "the 68010 has no format 2";
	// The format error pushes its own 8-byte frame without first removing the bad one, so A7 ends
	// at 6ff8h and a handler can still inspect the frame at 7000h.
	EXPECT_EQ(t010.m->dar[15], 0x7000u - 8) << "the frame in error stays below the new one";

	m68k_machine t020("68020");
	t020.code({ 0x4e73 });
	frame2(t020);
	t020.step();
	EXPECT_EQ(t020.m->pc, 0x2222u);
	// All 12 bytes are popped, including the instruction's address, which is discarded and does
	// not affect where execution resumes.
	EXPECT_EQ(t020.m->dar[15], 0x700cu);

	// a throwaway frame on the ISP, then the format-0 frame on the MSP
	m68k_machine t("68020");
	t.code({ 0x4e73 });
	// M is clear here, so A7 is the interrupt stack pointer, and the first frame is read from it.
	// The RTE must then go round again, because format 1 only supplies a new SR.
	t.set_sr(0x2700);
	t.m->dar[15] = 0x7000;
	t.poke16(0x7000, 0x3700);   // S and M: on to the MSP
	t.poke16(0x7006, 0x1078);
	// sp[6] holds the master stack pointer while it is not active. The SR from the throwaway frame
	// sets M, which brings it into A7 for the second pass.
	t.m->sp[6] = 0x6000;
	t.poke16(0x6000, 0x0004);   // user mode, Z
	t.poke32(0x6002, 0x3456);
	t.poke16(0x6006, 0x0078);
	t.step();
	EXPECT_EQ(t.m->pc, 0x3456u);
	EXPECT_EQ(t.sr(), 0x0004u);
	// The final SR selects user mode, so both supervisor pointers are back in sp[], each past the
	// 8-byte frame read from it: 6000h + 8 and 7000h + 8.
	EXPECT_EQ(t.m->sp[6], 0x6008u);
	EXPECT_EQ(t.m->sp[4], 0x7008u);
}

// -1 stands for no acknowledge, because 0 is a value the callback can really receive.
int32_t bkpt_value = -1;
int32_t bkpt_ack(running_device *, int32_t data)
{
	bkpt_value = data;
	return 0;
}

TEST(M68kSystem, BkptAcknowledgesThenIsIllegal)
{
	// The opcode below is BKPT #3. The 68020 passes the breakpoint number to the callback, the
	// 68010 passes 0 and the 68000 does not call it; all three then take the illegal instruction
	// vector.
	for (const auto &c : { std::make_pair("68020", 3), std::make_pair("68010", 0), std::make_pair("68000", -1) })
	{
		m68k_machine t(c.first);
		t.vectors();
		t.m->bkpt_ack_callback = bkpt_ack;
		bkpt_value = -1;
		t.code({ 0x484b });
		t.step();
		EXPECT_EQ(bkpt_value, c.second) << c.first;
		EXPECT_EQ(vector_of(t.m->pc), 4u) << c.first;
	}
}

/* ----- MOVEM, MOVEP, frames ----- */

TEST(M68kMovem, PredecrementStoresTheOldStackPointerFirst)
{
	m68k_machine t("68000");
	t.code({ 0x48e7, 0xffff });   // movem.l d0-d7/a0-a7,-(a7), into the recording window
	// Sixteen longwords need 64 bytes, so the stores run from 20007eh down to 200040h. A7 is
	// itself in the list, and the value stored has to be the one from before any decrement.
	t.m->dar[15] = 0x200080;
	for (int i = 0; i < 15; i++)
		t.m->dar[i] = 0x100 + uint32_t(i);
	EXPECT_EQ(t.step(), 8 + 16 * 8);
	EXPECT_EQ(t.m->dar[15], 0x200080u - 64);
	// The 68000 moves a longword as two word accesses, so 16 registers give 32 entries.
	ASSERT_EQ(m68k_machine::s_accesses.size(), 32u);
	// The fields are write, address, byte mask and data. The old A7 is 00200080h, so 0080h goes to
	// 20007eh and then 0020h to 20007ch.
	const std::vector<m68k_access> first = { { true, 0x20007e, 0xffff, 0x0080 }, { true, 0x20007c, 0xffff, 0x0020 } };
	EXPECT_EQ(std::vector<m68k_access>(m68k_machine::s_accesses.begin(), m68k_machine::s_accesses.begin() + 2), first)
		<< "the old A7 first, its low word first";
	EXPECT_EQ(m68k_machine::s_accesses.back(), (m68k_access{ true, 0x200040, 0xffff, 0x0000 })) << "D0's high word last";

	m68k_machine r("68000");
	// With predecrement the register mask is reversed: bit 15 is D0 and bit 0 is A7, so 8000h
	// selects D0 alone.
	r.code({ 0x48e0, 0x8000 });   // movem.l d0,-(a0): the low word first
	r.m->dar[0] = 0x12345678;
	r.m->dar[8] = 0x200014;
	r.step();
	const std::vector<m68k_access> order = { { true, 0x200012, 0xffff, 0x5678 }, { true, 0x200010, 0xffff, 0x1234 } };
	EXPECT_EQ(m68k_machine::s_accesses, order);
}

TEST(M68kMovem, LoadsSignExtendAndChargePerRegister)
{
	struct
	{
		const char *variant;
		uint16_t    op;
		int32_t     cycles;
	} const cases[] = {
		{ "68000", 0x4cd0, 12 + 15 * 8 }, { "68020", 0x4cd0, 12 + 15 * 4 }, { "68000", 0x4c90, 12 + 15 * 4 },
		{ "68020", 0x4c90, 12 + 15 * 4 },
	};
	for (const auto &c : cases)
	{
		m68k_machine t(c.variant);
		t.code({ c.op, 0x7fff });   // movem (a0),d0-d7/a0-a6
		t.m->dar[8] = 0x4000;
		t.poke16(0x4000, 0x8000);
		EXPECT_EQ(t.step(), c.cycles) << c.variant << " " << std::hex << c.op;
		// The word 8000h loads as ffff8000h because MOVEM.W extends data registers to 32 bits too.
		// The long form takes 8000h as the high word of the longword.
		EXPECT_EQ(t.m->dar[0], c.op == 0x4c90 ? 0xffff8000u : 0x80000000u);
	}
	m68k_machine p("68000");
	// The list holds D0 (bit 0) and A0 (bit 8). A0 is loaded from 4002h, but the postincrement is
	// written last, so it ends as 4000h + 2 * 2.
	p.code({ 0x4c98, 0x0101 });   // movem.w (a0)+,d0/a0
	p.m->dar[8] = 0x4000;
	p.step();
	EXPECT_EQ(p.m->dar[8], 0x4004u) << "the loaded A0 is replaced";

	m68k_machine e("68000");
	e.code({ 0x4c98, 0x0000 });
	e.m->dar[8] = 0x4000;
	// An empty register list is legal and leaves just the base of 12 cycles, with nothing added
	// per register.
	EXPECT_EQ(e.step(), 12);
	EXPECT_TRUE(m68k_machine::s_accesses.empty());
}

TEST(M68kMovem, MovepMovesAlternateBytes)
{
	m68k_machine t("68000");
	t.code({ 0x01c8, 0x0001, 0x0308, 0x0001 });   // movep.l d0,(1,a0); movep.w (1,a0),d1
	t.m->dar[0] = 0x11223344;
	t.m->dar[1] = 0xaaaaaaaa;
	t.m->dar[8] = 0x200010;
	t.step();
	// The bytes go out from the highest down. Each is recorded at the even word address with mask
	// 00ffh, the odd half of the word, so 200010h here stands for byte address 200011h.
	const std::vector<m68k_access> writes = { { true, 0x200010, 0x00ff, 0x11 }, { true, 0x200012, 0x00ff, 0x22 },
		                                      { true, 0x200014, 0x00ff, 0x33 }, { true, 0x200016, 0x00ff, 0x44 } };
	EXPECT_EQ(m68k_machine::s_accesses, writes) << "odd addresses, no address error";
	t.step();
	// The word form replaces only the low half of D1. Reads in the recording window give a5h, not
	// the 11h and 22h just written there.
	EXPECT_EQ(t.m->dar[1], 0xaaaaa5a5u);
}

TEST(M68kFrames, LinkUnlkPeaAndShuffles)
{
	m68k_machine t("68000");
	t.code({ 0x4e56, 0xfff8, 0x4e5e, 0x4e57, 0x0000, 0x4e5f });   // link a6,#-8; unlk a6; link a7,#0; unlk a7
	t.m->dar[15] = 0x2000;
	t.m->dar[14] = 0x3000;
	// LINK pushes A6 at 2000h - 4 = 1ffch, copies that address to A6 and then adds the
	// displacement: 1ffch - 8 = 1ff4h. UNLK undoes this through A6, so it does not need the
	// displacement.
	t.step();
	EXPECT_EQ(t.peek32(0x1ffc), 0x3000u);
	EXPECT_EQ(t.m->dar[14], 0x1ffcu);
	EXPECT_EQ(t.m->dar[15], 0x1ff4u);
	t.step();
	EXPECT_EQ(t.m->dar[15], 0x2000u);
	EXPECT_EQ(t.m->dar[14], 0x3000u);
	t.step();
	// When A7 links itself, the value pushed is the already decremented A7, so the longword at
	// 1ffch holds its own address.
	EXPECT_EQ(t.peek32(0x1ffc), 0x1ffcu);
	t.step();
	EXPECT_EQ(t.m->dar[15], 0x1ffcu) << "unlk a7 loads A7 and does not add 4";

	struct
	{
		const char *what;
		uint16_t    op;
		uint32_t    d3, a1, d1;
		uint32_t    want_d3, want_a1, want_d1, want_ccr;
	} const cases[] = {
		{ "exg d3,d3", 0xc743, 5, 0, 0, 5, 0, 0, 0x00 },
		{ "exg d1,a1", 0xc389, 0, 2, 1, 0, 1, 2, 0x00 },
		{ "swap d3", 0x4843, 0x0000ffff, 0, 0, 0xffff0000, 0, 0, 0x08 },
		{ "swap d3 of 0", 0x4843, 0, 0, 0, 0, 0, 0, 0x04 },
		{ "ext.w d3", 0x4883, 0x12345680, 0, 0, 0x1234ff80, 0, 0, 0x08 },
		{ "ext.l d3", 0x48c3, 0x12347fff, 0, 0, 0x7fff, 0, 0, 0x00 },
		{ "extb.l d3", 0x49c3, 0x123456ff, 0, 0, 0xffffffff, 0, 0, 0x08 },
	};
	for (const auto &c : cases)
	{
		m68k_machine s("68020");
		s.code({ c.op });
		// V and C start out set. SWAP and EXT must clear them, while EXG must leave them alone,
		// which a start from cleared flags could not tell apart.
		s.set_sr(0x2703);
		s.m->dar[3] = c.d3;
		s.m->dar[9] = c.a1;
		s.m->dar[1] = c.d1;
		s.step();
		EXPECT_EQ(s.m->dar[3], c.want_d3) << c.what;
		EXPECT_EQ(s.m->dar[9], c.want_a1) << c.what;
		EXPECT_EQ(s.m->dar[1], c.want_d1) << c.what;
		// The opcodes from c000h up are the EXG rows, expected to keep the initial 03h. X is left
		// out of the comparison.
		EXPECT_EQ(s.sr() & 0x0f, c.op >= 0xc000 ? 0x03u : c.want_ccr) << c.what;
	}
}

/* ----- TAS, CAS, CAS2 ----- */

int tas_answer = 0, tas_calls = 0;
// The return value decides whether TAS may write: nonzero lets the byte with bit 7 set go back to
// memory, 0 drops the write.
int tas_callback(running_device *)
{
	tas_calls++;
	return tas_answer;
}

TEST(M68kReadModifyWrite, TasWritesBackUnlessTheCallbackSaysNo)
{
	for (const int answer : { 0, 1 })
	{
		m68k_machine t("68000");
		m68k_set_tas_callback(t.cpu, tas_callback);
		tas_answer = answer;
		tas_calls = 0;
		t.code({ 0x4ad0, 0x4ac0 });   // tas (a0); tas d0
		t.m->dar[8] = 0x4000;
		t.poke8(0x4000, 0x00);
		t.step();
		// The flags describe the byte before bit 7 is set and do not depend on the callback's
		// answer, so Z is expected in both rounds.
		EXPECT_EQ(t.sr() & 0x0c, 0x04u) << "Z from the byte read";
		EXPECT_EQ(t.peek8(0x4000), answer ? 0x80 : 0x00);
		t.m->dar[0] = 0x1234;
		t.step();
		// Only the low byte changes: 34h | 80h = b4h, and the 12h above it stays.
		EXPECT_EQ(t.m->dar[0], 0x12b4u);
		EXPECT_EQ(tas_calls, 1) << "TAS D0 never calls it";
	}
}

TEST(M68kReadModifyWrite, Cas2ReadsBothOperandsWhateverTheComparisons)
{
	// cas2.l d0:d1,d2:d3,(a0):(a1), both operands in the recording window
	m68k_machine t("68020");
	// In each extension word bits 15-12 give the address register, bits 8-6 the update register
	// and bits 2-0 the compare register: 8080h is A0, D2, D0 and 90c1h is A1, D3, D1.
	t.code({ 0x0efc, 0x8080, 0x90c1 });
	t.m->dar[8] = 0x200010;
	t.m->dar[9] = 0x200020;
	t.m->dar[0] = 0x12345678;   // differs from 0xa5a5a5a5
	t.m->dar[1] = 0xa5a5a5a5;   // equal, but not compared
	const int32_t cycles = t.step();
	// Two entries for two longwords: the 68020 reads each in one access. The count also proves
	// that nothing was written after the first comparison failed.
	ASSERT_EQ(m68k_machine::s_accesses.size(), 2u);
	EXPECT_FALSE(m68k_machine::s_accesses[0].write);
	EXPECT_EQ(m68k_machine::s_accesses[1].address, 0x200020u);
	// On failure the memory operands are loaded into the compare registers, so D0 now holds what
	// was read at 200010h.
	EXPECT_EQ(t.m->dar[0], 0xa5a5a5a5u);
	EXPECT_EQ(t.m->dar[1], 0xa5a5a5a5u);
	// The difference is 93714f2dh: negative, with no borrow and no overflow, so N alone is set.
	EXPECT_EQ(t.sr() & 0x0f, 0x08u) << "the flags of 0xa5a5a5a5 - 0x12345678";
	EXPECT_EQ(cycles, 12);

	// both equal: the two updates are written, 3 cycles more
	m68k_machine w("68020");
	w.code({ 0x0cfc, 0x8080, 0x90c1 });   // cas2.w
	w.m->dar[8] = 0x4000;
	w.m->dar[9] = 0x4010;
	w.poke16(0x4000, 0x1111);
	w.poke16(0x4010, 0x2222);
	w.m->dar[0] = 0x1111;
	w.m->dar[1] = 0x2222;
	w.m->dar[2] = 0xaaaa;
	w.m->dar[3] = 0xbbbb;
	EXPECT_EQ(w.step(), 15);
	EXPECT_EQ(w.peek16(0x4000), 0xaaaau);
	EXPECT_EQ(w.peek16(0x4010), 0xbbbbu);
}

/* ----- MOVEC, MOVES, MOVE16 ----- */

TEST(M68kControl, MovecByVariant)
{
	struct
	{
		const char *variant;
		uint32_t    cacr;   // read back after writing all ones; 0: illegal
	} const cases[] = { { "68010", 0 }, { "68020", 0x0f }, { "68EC030", 0xff1f }, { "68040", 0xffffffff } };
	for (const auto &c : cases)
	{
		m68k_machine t(c.variant);
		t.vectors();
		t.code({ 0x4e7b, 0x0002, 0x4e7a, 0x1002 });   // movec d0,cacr; movec cacr,d1
		t.m->dar[0] = 0xffffffff;
		t.m->dar[1] = 0x5555;
		t.step();
		if (c.cacr == 0)
		{
			EXPECT_EQ(vector_of(t.m->pc), 4u) << c.variant;
			// The first MOVEC has gone to the handler, so the PC is put on the second one by hand
			// to test the read direction separately.
			t.m->pc = 0x1004;
			t.step();
			EXPECT_EQ(vector_of(t.m->pc), 4u) << c.variant << ": the read is illegal too";
			EXPECT_EQ(t.m->dar[1], 0x5555u);
			continue;
		}
		t.step();
		// What comes back is the written ones reduced to the bits this processor implements, so
		// 0fh on the 68020 means that four of them stick.
		EXPECT_EQ(t.m->dar[1], c.cacr) << c.variant;
	}

	m68k_machine s("68020");
	s.code({ 0x4e7b, 0x0804, 0x4e7b, 0x0000, 0x4e7a, 0x0003 });   // movec d0,isp; movec d0,sfc; movec tc,d0
	s.m->dar[0] = 0xff;
	s.step();
	EXPECT_EQ(s.m->dar[15], 0xffu) << "M clear: the ISP is A7";
	s.step();
	// SFC holds a three-bit function code, so writing ffh keeps 7.
	EXPECT_EQ(s.m->sfc, 7u);
	s.vectors();
	s.step();
	EXPECT_EQ(vector_of(s.m->pc), 4u) << "TC is the 68040's";

	m68k_machine u("SCC68070");
	u.vectors();
	// 801h is VBR, which the 68010 does have; this variant must reject the MOVEC itself.
	u.code({ 0x4e7a, 0x0801 });
	u.step();
	EXPECT_EQ(vector_of(u.m->pc), 4u);
}

TEST(M68kControl, MovesUsesTheAlternateFunctionCodes)
{
	// an odd word write on the 68010 faults with DFC as the function code
	m68k_machine t("68010");
	t.vectors();
	t.code({ 0x0e50, 0x0800 });   // moves.w d0,(a0)
	t.m->dar[8] = 0x4001;
	// Extension bit 11 makes this a write to memory, which uses DFC; a read would take its
	// function code from SFC.
	t.m->dfc = 5;
	t.step();
	EXPECT_EQ(vector_of(t.m->pc), 3u);
	EXPECT_EQ(t.m->fault_fc, 5u);

	m68k_machine r("68020");
	// Bit 15 of the extension word selects an address register, and loading one extends the word
	// to all 32 bits. A data register would keep its upper half.
	r.code({ 0x0e50, 0x9000 });   // moves.w (a0),a1
	r.m->dar[8] = 0x4000;
	r.poke16(0x4000, 0x8000);
	EXPECT_EQ(r.step(), 9 + 2);
	EXPECT_EQ(r.m->dar[9], 0xffff8000u);

	m68k_machine u("68010");
	u.vectors();
	u.code({ 0x0e50, 0x9000 });
	// MOVES is privileged, so in user mode it must raise vector 8 before it makes any access.
	u.set_sr(0x0000);
	u.m->sp[4] = 0x7000;
	u.step();
	EXPECT_EQ(vector_of(u.m->pc), 8u);
}

TEST(M68kControl, Move16CopiesFromTheUnroundedAddress)
{
	m68k_machine t("68040");
	for (uint32_t a = 0x1000; a < 0x1020; a++)
		t.poke8(a, uint8_t(a));
	// The program sits at 3000h, because the usual 1000h is taken by the source bytes.
	t.code({ 0xf620, 0x9000 }, 0x3000);   // move16 (a0)+,(a1)+
	t.m->dar[8] = 0x1004;
	t.m->dar[9] = 0x2000;
	// The handler is called directly, without the fetch that step() does, so IR must already hold
	// the opcode and the PC must point at the extension word.
	t.m->ir = t.peek16(0x3000);
	t.m->pc = 0x3002;
	m68k_ea::op_move16(t.m);
	for (uint32_t k = 0; k < 16; k++)
		EXPECT_EQ(t.peek8(0x2000 + k), uint8_t(0x1004 + k)) << k;
	// The byte after the 16 copied ones must still be 0, which catches a copy that runs too long.
	EXPECT_EQ(t.peek8(0x2010), 0);
	EXPECT_EQ(t.m->dar[8], 0x1014u);
	EXPECT_EQ(t.m->dar[9], 0x2010u);

	m68k_machine o("68030");
	o.vectors();
	o.code({ 0xf620, 0x9000 });
	o.m->ir = 0xf620;
	o.m->pc = 0x1002;
	m68k_ea::op_move16(o.m);
	EXPECT_EQ(vector_of(o.m->pc), 11u) << "line F outside the 68040";
}

/* ----- the cycle sweep ----- */

// Each form once from a fixed state (D0-D7 1-8, A0-A6 4000h, A7 8000h, the
// flags clear, 01h in every byte from 4000h), on one variant of each timing
// column; the cycles of the table, with the data-dependent parts the forms
// add.
TEST(M68kCycles, SweepOfTheFamiliesByColumn)
{
	struct
	{
		const char *          what;
		std::vector<uint16_t> code;
		// Sums are written as base plus data-dependent part. LSL.L #8 on the 68000 is 8 + 2 * 8,
		// and on the 68020 4 + 1 * 8; ASR.W by D1 shifts by 2 because D1 starts as 2.
		int32_t               cycles[5];   // 68000, 68010, 68020, 68030, 68040; -1: illegal there
	} const cases[] = {
		{ "lsl.l #8,d0", { 0xe188 }, { 8 + 16, 8 + 16, 4 + 8, 4 + 8, 4 + 8 } },
		{ "asr.w d1,d0 (by 2)", { 0xe260 }, { 6 + 4, 6 + 4, 6 + 2, 6 + 2, 6 + 2 } },
		{ "roxl.b #1,d0", { 0xe310 }, { 6 + 2, 6 + 2, 12 + 1, 12 + 1, 12 + 1 } },
		{ "ror.w -(a0)", { 0xe6e0 }, { 14, 14, 12, 12, 12 } },
		{ "asl.w (xxx).l", { 0xe1f9, 0x0000, 0x4000 }, { 20, 20, 10, 10, 10 } },
		{ "btst d1,d0", { 0x0300 }, { 6, 6, 4, 4, 4 } },
		{ "bclr d1,(d16,a0)", { 0x03a8, 0x0010 }, { 16, 18, 9, 9, 9 } },
		{ "bset #3,(xxx).l", { 0x08f9, 0x0003, 0x0000, 0x4000 }, { 24, 24, 8, 8, 8 } },
		{ "btst #3,(d8,pc,d0)", { 0x083b, 0x0003, 0x0000 }, { 18, 18, 11, 11, 11 } },
		{ "bfffo (d8,pc,d0),d1", { 0xedfb, 0x1008, 0x0000 }, { -1, -1, 35, 35, 35 } },
		{ "bfset (d16,a0)", { 0xeee8, 0x0008, 0x0010 }, { -1, -1, 25, 25, 25 } },
		{ "bfextu d0,d1", { 0xe9c0, 0x1008 }, { -1, -1, 8, 8, 8 } },
		{ "addx.l d1,d0", { 0xd181 }, { 8, 6, 2, 2, 2 } },
		{ "subx.b -(a1),-(a0)", { 0x9109 }, { 18, 18, 12, 12, 12 } },
		{ "neg.l -(a0)", { 0x44a0 }, { 22, 22, 9, 9, 9 } },
		{ "not.w d0", { 0x4640 }, { 4, 4, 2, 2, 2 } },
		{ "mulu.w (xxx).l,d0", { 0xc0f9, 0x0000, 0x4000 }, { 66, 42, 31, 31, 31 } },
		{ "muls.w d1,d0", { 0xc1c1 }, { 54, 32, 27, 27, 27 } },
		{ "divu.w d1,d0", { 0x80c1 }, { 140, 108, 44, 44, 44 } },
		{ "divs.w #1,d0", { 0x81fc, 0x0001 }, { 162, 126, 58, 58, 58 } },
		{ "muls.l d1,d0", { 0x4c01, 0x0800 }, { -1, -1, 43, 43, 43 } },
		{ "divs.l (d8,a0,d0),d1", { 0x4c70, 0x1801, 0x0000 }, { -1, -1, 91, 91, 91 } },
		{ "abcd d1,d0", { 0xc101 }, { 6, 6, 4, 4, 4 } },
		{ "sbcd -(a1),-(a0)", { 0x8109 }, { 18, 18, 16, 16, 16 } },
		{ "nbcd (xxx).l", { 0x4839, 0x0000, 0x4000 }, { 20, 20, 10, 10, 10 } },
		{ "pack d1,d0,#0", { 0x8141, 0x0000 }, { -1, -1, 6, 6, 6 } },
		{ "unpk -(a1),-(a0),#0", { 0x8189, 0x0000 }, { -1, -1, 13, 13, 13 } },
		{ "movem.w (a0)+,d0-d1", { 0x4c98, 0x0003 }, { 12 + 8, 12 + 8, 8 + 8, 8 + 8, 8 + 8 } },
		{ "movem.l d0-d1,-(a1)", { 0x48e1, 0xc000 }, { 8 + 16, 8 + 16, 4 + 8, 4 + 8, 4 + 8 } },
		{ "movep.l (0,a0),d0", { 0x0148, 0x0000 }, { 24, 24, 18, 18, 18 } },
		{ "lea (d8,pc,d0),a1", { 0x43fb, 0x0000 }, { 12, 12, 9, 9, 9 } },
		{ "pea (xxx).l", { 0x4879, 0x0000, 0x4000 }, { 20, 20, 9, 9, 9 } },
		{ "link a6,#0", { 0x4e56, 0x0000 }, { 16, 16, 5, 5, 5 } },
		{ "unlk a6", { 0x4e5e }, { 12, 12, 6, 6, 6 } },
		{ "exg d0,a1", { 0xc189 }, { 6, 6, 2, 2, 2 } },
		{ "swap d0", { 0x4840 }, { 4, 4, 4, 4, 4 } },
		{ "clr.l (d8,a0,d1)", { 0x42b0, 0x1000 }, { 26, 20, 11, 11, 11 } },
		{ "clr.b (xxx).l", { 0x4239, 0x0000, 0x4000 }, { 20, 14, 8, 8, 8 } },
		{ "tas -(a0)", { 0x4ae0 }, { 20, 20, 17, 17, 17 } },
		{ "cas.w d0,d1,(a0) (fails)", { 0x0cd0, 0x0040 }, { -1, -1, 16, 16, 16 } },
		{ "chk.w d1,d0 (no trap)", { 0x4181 }, { 10, 8, 8, 8, 8 } },
		{ "chk2.b (d8,a0,d0),d0 (no trap: 1 in 1..1)", { 0x00f0, 0x0800, 0x0000 }, { -1, -1, 25, 25, 25 } },
		{ "trapv (no trap)", { 0x4e76 }, { 4, 4, 4, 4, 4 } },
		{ "trapeq.l (no trap)", { 0x57fb, 0x0000, 0x0000 }, { -1, -1, 8, 8, 8 } },
		{ "nop", { 0x4e71 }, { 4, 4, 2, 2, 2 } },
		{ "movec vbr,d0", { 0x4e7a, 0x0801 }, { -1, 12, 6, 6, 6 } },
		{ "movec d0,vbr", { 0x4e7b, 0x0801 }, { -1, 10, 12, 12, 12 } },
		{ "moves.l (a0)+,d0", { 0x0e98, 0x0000 }, { -1, 22, 9 + 2, 9, 9 } },
		{ "moves.l d0,(xxx).w", { 0x0eb8, 0x0800, 0x4000 }, { -1, 32, 9 + 2, 9, 9 } },
		{ "moves.b d0,(a0)", { 0x0e10, 0x0800 }, { -1, 18, 9, 9, 9 } },
		{ "callm #0,(d16,a0): the 68020's, logged", { 0x06e8, 0x0000, 0x0010 }, { -1, -1, 65, -1, -1 } },
		{ "rtm d0", { 0x06c0 }, { -1, -1, 19, -1, -1 } },
	};
	// The order must match that of the cycles array, as one index is used for both.
	const char *const columns[5] = { "68000", "68010", "68020", "68030", "68040" };
	for (const auto &c : cases)
		for (int column = 0; column < 5; column++)
		{
			m68k_machine t(columns[column]);
			t.vectors();
			t.code(c.code);
			// Supervisor mode is needed by the MOVEC and MOVES rows; in user mode they would take
			// the privilege violation instead of being timed.
			t.set_sr(0x2700);
			for (uint32_t a = 0x4000; a < 0x4100; a++)
				t.poke8(a, 0x01);
			for (int i = 0; i < 8; i++)
				t.m->dar[i] = uint32_t(i + 1);
			for (int i = 8; i < 15; i++)
				t.m->dar[i] = 0x4000;
			// On these variants the form must be rejected as illegal, and its cycles are not
			// compared.
			if (c.cycles[column] < 0)
			{
				t.step();
				EXPECT_EQ(vector_of(t.m->pc), 4u) << c.what << " on the " << columns[column];
				continue;
			}
			EXPECT_EQ(t.step(), c.cycles[column]) << c.what << " on the " << columns[column];
			// The code runs near 1000h and the exception handlers lie from 3000h up. Without this
			// check, a row that trapped could pass if the exception happened to cost the expected
			// cycles.
			EXPECT_LT(t.m->pc, 0x3000u) << c.what << " on the " << columns[column] << " took an exception";
		}
}

/* ----- save states in the middle of the families' loops ----- */

struct state_case
{
	const char *          what;
	const char *          variant;
	std::vector<uint16_t> code;   // at 1000h
	int                   line;   // asserted after the save, 0: none
};

// Runs the loop a while, saves to a file, runs on; loads and runs again:
// the registers and memory must come out the same.
TEST(M68kDevice, StatesSavedInTheFamiliesLoopsRepeat)
{
	m68k_state_directory dir;
	ASSERT_TRUE(dir.ok());
	const state_case cases[] = {
		// movea.l #4000h,a0 / loop: movem.l d0-d7/a1-a6,(a0) / addq.l #1,d0 / movem.l (a0),d1-d7 / bra.s loop
		{ "MOVEM", "68000", { 0x207c, 0x0000, 0x4000, 0x48d0, 0x7eff, 0x5280, 0x4cd0, 0x00fe, 0x60f4 }, 0 },
		// loop: addq.b #1,9000h / stop #2000h / bra.s loop; level 3 adds to 9001h and returns with mask 3
		{ "STOP", "68010", { 0x5239, 0x0000, 0x9000, 0x4e72, 0x2000, 0x60f4 }, 3 },
		// movea.l #4000h,a0 / loop: bfins d0,(a0){d1:13} / bfextu (a0){d1:13},d2 / addq.l #3,d1 /
		// addq.l #7,d0 / andi.l #ffh,d1 / bra.s loop
		{ "bit field", "68020", { 0x207c, 0x0000, 0x4000, 0xefd0, 0x084d, 0xe9d0, 0x284d, 0x5681, 0x5e80,
		                          0x0281, 0x0000, 0x00ff, 0x60ec }, 0 },
	};
	for (const state_case &c : cases)
	{
		m68k_machine t(c.variant);
		// 6ch is 4 * 27, the autovector of level 3.
		t.poke32(0x6c, 0x2000);
		// The handler counts in 9001h, then overwrites the stacked SR with 2300h. The line stays
		// asserted, so without this the RTE would restore mask 0 and the interrupt would be taken
		// again at once; now the next STOP admits it.
		t.load(0x2000, { 0x5239, 0x0000, 0x9001, 0x3ebc, 0x2300, 0x4e73 });
		t.code(c.code);
		devicecheck::run_cycles(t.cpu, 3001);
		if (c.line != 0)
		{
			// Nothing has asserted the line yet, so the first STOP is still waiting, and the save
			// captures the stopped state.
			EXPECT_EQ(t.m->stopped, 1u) << c.what;
		}
		file_error err;
		ASSERT_EQ(state_save_file(t.machine(), "state_directory", "m68k.sta", &err), STATERR_NONE);
		const devicecheck::snapshot saved = devicecheck::take(t.cpu, 0x10000);
		// Both runs go through this one function, so they get the same interrupt at the same point
		// and the same number of cycles.
		const auto run_on = [&]() {
			if (c.line != 0)
				t.set_line(c.line, ASSERT_LINE);
			devicecheck::run_cycles(t.cpu, 5000);
			return devicecheck::take(t.cpu, 0x10000);
		};
		const devicecheck::snapshot first = run_on();
		voxa_file *file = nullptr;
		ASSERT_EQ(voxa_file_open("state_directory", "m68k.sta", FOPEN_READ, &file), FILERR_NONE);
		EXPECT_EQ(state_read_file(t.machine(), file), STATERR_NONE);
		voxa_file_close(file);
		address_space *space = t.program;
		// The first run has changed memory, so every byte is put back from the snapshot; otherwise
		// the second run would continue from the first one's results.
		for (uint32_t a = 0; a < 0x10000; a++)
			(*space->accessors.write_byte)(space, a, saved.memory[a]);
		// The first run left the line asserted. It is dropped here so that the second run asserts
		// it from the same inactive level.
		if (c.line != 0)
			t.set_line(c.line, CLEAR_LINE);
		const devicecheck::snapshot second = run_on();
		EXPECT_TRUE(first == second) << c.what;
		// Two equal snapshots would also come from a processor that did nothing, so the run must
		// have changed memory since the save.
		EXPECT_NE(first.memory, saved.memory) << c.what << ": the loop changed nothing";
	}
}

} // anonymous namespace
