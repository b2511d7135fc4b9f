// test_mips3com.cpp - MIPS III state and common services: reset per model,
// Config, Count/Compare, input lines, the TLB and its virtual-TLB mirror,
// translation and the register table.
#include "mips3test.h"

#include "emu/state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Intentions for xlate and mips3com_translate. USER is a bit of its own, so W | USER is a write
// from user mode.
constexpr int R = 0, W = 1, X = 2, USER = 4;
// What xlate is expected to return when a translation fails; no row here uses it as a real
// address.
constexpr uint32_t FAULT = ~0u;

TEST_F(mips3_test, ResetValuesPerModel)
{
	struct row { uint32_t flavor; uint32_t prid; int entries; uint32_t pfnmask; };
	const row rows[] = {
		{ MIPS3_TYPE_VR4300, 0x0b00, 32, 0x000fffff }, { MIPS3_TYPE_R4600, 0x2000, 48, 0x00ffffff },
		{ MIPS3_TYPE_R4650, 0x2000, 48, 0x00ffffff },  { MIPS3_TYPE_R4700, 0x2100, 48, 0x00ffffff },
		{ MIPS3_TYPE_R5000, 0x2300, 48, 0x00ffffff },  { MIPS3_TYPE_QED5271, 0x2300, 48, 0x00ffffff },
		{ MIPS3_TYPE_RM7000, 0x2700, 48, 0x00ffffff },
	};
	for (const row &r : rows)
		for (bool be : { false, true })
		{
			SCOPED_TRACE(testing::Message() << "flavor " << r.flavor << (be ? " big" : " little"));
			start(r.flavor, be);
			EXPECT_EQ(mips->pc, 0xbfc00000u);
			EXPECT_EQ(cop0(COP0_Status), 0x00400004u);
			EXPECT_EQ(cop0(COP0_Compare), 0xffffffffu);
			EXPECT_EQ(cop0(COP0_Wired), 0u);
			EXPECT_EQ(cop0(COP0_PRId), r.prid);
			EXPECT_EQ(mips->tlbentries, r.entries);
			EXPECT_EQ(mips->pfnmask, r.pfnmask);
			// The virtual TLB has two fixed slots for each entry, one per half, and two more for
			// kseg0 and kseg1: 48 entries give 98.
			EXPECT_EQ(mips->vtlb->fixed, 2 * r.entries + 2);
			// After reset the entries are filled with ones, except that the G, V and D bits in
			// EntryLo are clear, so no half is valid.
			EXPECT_EQ(mips->tlb[r.entries - 1].entry_hi, 0xffffffffu);
			EXPECT_EQ(mips->tlb[0].entry_lo[1], 0xfffffff8u);
			EXPECT_EQ(mips3com_count(mips), 0u);
			if (r.flavor == MIPS3_TYPE_VR4300)
			{
				// The byte order shows in bit 15: 0x6460 | 0x8000 = 0xe460.
				EXPECT_EQ(cop0(COP0_Config), be ? 0xe460u : 0x6460u);
			}
		}
	run_to(total() + 1000);
	// Count advances once every two cycles, so 1000 cycles after the last start it stands at 500.
	EXPECT_EQ(mips3com_count(mips), 500u);
}

TEST_F(mips3_test, ResetKeepsRegistersAndRemapsKsegs)
{
	start(MIPS3_TYPE_R4700, true);
	mips->r[5] = 0x55;
	cop0(COP0_EPC) = 0x1234;
	// An EntryLo value is the frame number shifted left by 6, with D, V and G in bits 2, 1 and 0.
	// Here both halves are writable, valid and global.
	write_indexed(0, 0, 0x00400000, (0x100 << 6) | 0x7, (0x101 << 6) | 0x7);
	EXPECT_NE(page(0x00400000), 0u);
	// A second reset on a machine in use: general registers and EPC survive, but the page mapped
	// above goes. The kseg0 and kseg1 mappings must be back at once, because the reset PC
	// 0xbfc00000 is fetched through kseg1.
	mips3com_reset(mips);
	EXPECT_EQ(mips->r[5], 0x55u);
	EXPECT_EQ(cop0(COP0_EPC), 0x1234u);
	EXPECT_EQ(page(0x00400000), 0u);
	EXPECT_EQ(page(0x80001000), 0x00001000u | 0x0f);
	EXPECT_EQ(page(0xbfc00000), 0x1fc00000u | 0x0f);
	EXPECT_EQ(page(0xc0000000), 0u);
}

TEST_F(mips3_test, ConfigFromCachesAndClocks)
{
	struct row { uint32_t flavor; bool be; uint32_t clock; mips3_config config; uint32_t expect; };
	// Cache sizes are coded as 0x1000 << n, instruction cache in bits 9 to 11 and data cache in
	// bits 6 to 8: 0x4000 gives 2, and 0x100000 would need 8 but is held at 7. Bits 28 to 30 hold
	// the clock ratio less 2. 75 MHz over 50 MHz is no whole ratio, so bit 31 is set and the
	// doubled ratio 3 is coded as 1. The VR4300 row shows none of this; its value is fixed.
	const row rows[] = {
		{ MIPS3_TYPE_R4600, false, MIPS3TEST_CLOCK, { 0x4000, 0x2000, 0 }, 0x00026470 },
		{ MIPS3_TYPE_R4600, true, 100000000, { 0x4000, 0x4000, 50000000 }, 0x0002e4b0 },
		{ MIPS3_TYPE_R4600, false, 75000000, { 0x4000, 0x4000, 50000000 }, 0x900264b0 },
		{ MIPS3_TYPE_R5000, false, 400000000, { 0x1000, 0x100000, 25000000 }, 0x600261f0 },   // ratio capped at 8
		{ MIPS3_TYPE_VR4300, true, 75000000, { 0x4000, 0x4000, 50000000 }, 0x0000e460 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << std::hex << r.expect);
		const cpu_test_core core = { mips3test_get_info, r.clock, 16, 32, 0, &r.config, 0, {}, ASM_MIPS3 };
		start(r.flavor, r.be, core);
		EXPECT_EQ(cop0(COP0_Config), r.expect);
	}
}

TEST_F(mips3_test, UnknownFlavorIsFatal)
{
	for (uint32_t f : { 0u, 5u, 9u })
	{
		shutdown();
		// The flavor must be in place before boot, which is where the fatal error is expected.
		mips3test_flavor = f;
		expect_fatal([&] { boot(mips3test_core); }, "Unknown MIPS flavor specified");
	}
}

TEST_F(mips3_test, CompareTimerRaisesLineFive)
{
	start(MIPS3_TYPE_R4600, true);
	// Disarmed, or IM7 clear: the timer stays off.
	cop0(COP0_Compare) = 10;
	mips3com_update_compare_timer(mips);
	// Armed now, but with IM7 clear in Status the update must still not start the timer.
	mips->compare_armed = 1;
	cop0(COP0_Status) = 0;
	mips3com_update_compare_timer(mips);
	run_to(total() + 100);
	EXPECT_EQ(cop0(COP0_Cause) & 0x8000, 0u);

	cop0(COP0_Status) = SR_IM7;
	// 100 counts ahead are 200 cycles, because Count runs at half the clock. The line must still
	// be low 198 cycles later and high at 202; the margin of 2 covers the rounding of an odd
	// cycle.
	cop0(COP0_Compare) = uint32_t(mips3com_count(mips)) + 100;
	mips3com_update_compare_timer(mips);
	const uint64_t armed = total();
	run_to(armed + 198);
	EXPECT_EQ(cop0(COP0_Cause) & 0x8000, 0u);
	run_to(armed + 202);
	EXPECT_EQ(cop0(COP0_Cause) & 0x8000, 0x8000u);
}

TEST_F(mips3_test, InputLinesSetCauseBits)
{
	start(MIPS3_TYPE_R4600, true);
	// Bits outside the six lines are set beforehand, so a line change that rewrites the whole
	// register would be caught.
	cop0(COP0_Cause) = 0xffffffff00000004ull;
	for (int line = 0; line < 6; line++)
	{
		SCOPED_TRACE(line);
		const uint64_t bit = uint64_t(1) << (10 + line);
		set_line(line, ASSERT_LINE);
		EXPECT_EQ(cop0(COP0_Cause), 0xffffffff00000004ull | bit);
		cpuinfo info;
		// A value no line state has, so an unanswered request cannot look like a correct one.
		info.i = -1;
		mips3com_get_info(mips, CPUINFO_INPUT_STATE + line, &info);
		EXPECT_EQ(info.i, 1);
		set_line(line, CLEAR_LINE);
		EXPECT_EQ(cop0(COP0_Cause), 0xffffffff00000004ull);
	}
}

TEST_F(mips3_test, TlbEntriesLoadTheVirtualTlb)
{
	start(MIPS3_TYPE_R4600, true);
	cop0(COP0_EntryHi) = 5;
	// 4 KB pages, user region: even half valid and dirty, odd half invalid.
	write_indexed(3, 0, 0x00400005, (0x100 << 6) | 0x6, 0);
	// Frame 0x100 becomes address 0x00100000, and the low bits are the access flags: 0x7f for a
	// user page that can be written, 0x5d for one that cannot. Kernel-only pages have 0x0f and
	// 0x0d.
	EXPECT_EQ(page(0x00400000), 0x00100000u | 0x7f);
	EXPECT_EQ(xlate(0x00400123, W | USER), 0x00100123u);
	EXPECT_EQ(page(0x00401000), 0u);
	EXPECT_EQ(xlate(0x00401000, R), FAULT);

	// Another ASID empties both halves until EntryHi's ASID matches again.
	cop0(COP0_EntryHi) = 6;
	// Writing the EntryHi slot directly does not touch the virtual TLB. This call has to follow,
	// or the pages of the old ASID would stay mapped.
	mips3com_asid_changed(mips);
	EXPECT_EQ(page(0x00400000), 0u);
	cop0(COP0_EntryHi) = 5;
	mips3com_asid_changed(mips);
	EXPECT_EQ(page(0x00400000), 0x00100000u | 0x7f);

	// Global (G in both halves): loaded whatever the ASID; clean pages are read-only.
	cop0(COP0_EntryHi) = 9;
	// The entry carries ASID 1 while 9 is current, so G alone makes it match. D is clear, which is
	// why the write below faults.
	write_indexed(4, 0, 0x00500001, (0x200 << 6) | 0x3, (0x201 << 6) | 0x3);
	EXPECT_EQ(page(0x00500000), 0x00200000u | 0x5d);
	EXPECT_EQ(page(0x00501000), 0x00201000u | 0x5d);
	EXPECT_EQ(xlate(0x00501000, W), FAULT);

	// Halves inside kseg0/kseg1 are refused; kseg2 is kernel-only.
	write_indexed(5, 0, 0x9fffe009, (0x300 << 6) | 0x7, (0x301 << 6) | 0x7);
	EXPECT_EQ(page(0x9fffe000), 0x1fffe000u | 0x0f);   // still the kseg0 mapping
	write_indexed(6, 0, 0xc0000009, (0x300 << 6) | 0x7, (0x301 << 6) | 0x3);
	EXPECT_EQ(page(0xc0000000), 0x00300000u | 0x0f);
	EXPECT_EQ(page(0xc0001000), 0x00301000u | 0x0d);
	// The same page is open to the kernel; the user bit in the intention is what makes this fail.
	EXPECT_EQ(xlate(0xc0000000, R | USER), FAULT);

	// 16 MB pages: the stored EntryHi loses the bits under the mask.
	write_indexed(7, 0x01ffe000, 0x7f000009, (0x1000 << 6) | 0x7, (0x2000 << 6) | 0x7);
	// With this mask a pair covers 32 MB, so bit 24 selects the half and is not part of the tag:
	// 0x7f000009 is stored as 0x7e000009. Addresses from 0x7e000000 use the even half, those from
	// 0x7f000000 the odd one.
	EXPECT_EQ(mips->tlb[7].entry_hi, 0x7e000009u);
	EXPECT_EQ(xlate(0x7e000000, R), 0x01000000u);
	EXPECT_EQ(xlate(0x7effffff, R), 0x01ffffffu);
	EXPECT_EQ(xlate(0x7f000000, R), 0x02000000u);
	EXPECT_EQ(xlate(0x7fffffff, R), 0x02ffffffu);

	// The frame address is taken in 32 bits.
	write_indexed(8, 0, 0x00600009, (0x3fffffull << 6) | 0x7, 0);
	// Frame 0x3fffff shifted left by 12 is 0x3fffff000, and the bits above 32 are dropped. G is
	// set in one half only, so the entry is loaded because its ASID 9 is the current one.
	EXPECT_EQ(page(0x00600000), 0xfffff000u | 0x7f);
}

TEST_F(mips3_test, TlbReadProbeAndOutOfRangeIndexes)
{
	start(MIPS3_TYPE_VR4300, true);
	cop0(COP0_EntryHi) = 5;
	// Mask 0x6000 stands for 16 KB pages, so the pair covers 0x00400000 to 0x00407fff. Only the
	// odd half has G, which does not make the entry global; the probe with ASID 6 below must miss.
	write_indexed(2, 0x6000, 0x00404005, 0x46, 0x87);
	EXPECT_EQ(mips->tlb[2].entry_hi, 0x00400005u);   // VPN2 bits under the mask cleared

	// Index 40 on a 32-entry model: TLBWI and TLBR change nothing.
	write_indexed(40, 0, 0x12345000, 1, 1);
	cop0(COP0_Index) = 40;
	mips3com_tlb_read(mips);
	// Still the value write_indexed left there: a read from index 40 must not load anything over
	// it.
	EXPECT_EQ(cop0(COP0_EntryHi), 0x12345000u);

	cop0(COP0_Index) = 2;
	mips3com_tlb_read(mips);
	EXPECT_EQ(cop0(COP0_PageMask), 0x6000u);
	EXPECT_EQ(cop0(COP0_EntryHi), 0x00400005u);
	// Each half comes back as written, with G still set in just one of them.
	EXPECT_EQ(cop0(COP0_EntryLo0), 0x46u);
	EXPECT_EQ(cop0(COP0_EntryLo1), 0x87u);

	struct probe { uint64_t entry_hi; uint32_t index; };
	// A hit gives the entry's index, a miss sets bit 31 of Index. The region bits at the top of
	// the 64-bit EntryHi take part in the match.
	const probe probes[] = {
		{ 0x00400005, 2 },            // exact
		{ 0x00406005, 2 },            // inside the 16 KB pair
		{ 0x00400006, 0x80000000 },   // another ASID, not global
		{ 0x00408005, 0x80000000 },   // next pair
		{ 0x40000000'00400005ull, 0x80000000 },   // another region
	};
	for (const probe &p : probes)
	{
		cop0(COP0_EntryHi) = p.entry_hi;
		mips3com_tlb_probe(mips);
		EXPECT_EQ(cop0(COP0_Index), p.index) << std::hex << p.entry_hi;
	}
	// V is clear in both halves, yet the probe must find the entry: it compares the address tag
	// and ASID or G, not validity.
	write_indexed(9, 0, 0x00800077, 0x01, 0x01);   // global
	cop0(COP0_EntryHi) = 0x00800012;
	mips3com_tlb_probe(mips);
	EXPECT_EQ(cop0(COP0_Index), 9u);
}

TEST_F(mips3_test, RandomWriteStaysAboveWired)
{
	start(MIPS3_TYPE_R4600, true);
	// Wired equals the number of entries, which leaves no room for a random choice; the write must
	// then go to the last entry and not past the table.
	cop0(COP0_Wired) = 48;
	write_indexed(0, 0, 0, 0, 0);
	cop0(COP0_EntryHi) = 0x11112000;
	mips3com_tlb_write_random(mips);
	EXPECT_EQ(mips->tlb[47].entry_hi, 0x11112000u);

	cop0(COP0_Wired) = 0;
	for (int step = 0; step < 3; step++)
	{
		run_to(total() + 37);
		// The random index is Wired plus the cycles since count_zero_time, modulo the entries
		// above Wired. EntryHi differs at each step, so an entry left from an earlier step cannot
		// pass for the new one.
		const uint64_t index = (total() - mips->count_zero_time) % 48;
		cop0(COP0_EntryHi) = 0x20000000 + 0x2000 * step;
		mips3com_tlb_write_random(mips);
		EXPECT_EQ(mips->tlb[index].entry_hi, cop0(COP0_EntryHi));
	}
	cop0(COP0_Wired) = 40;
	for (int step = 0; step < 10; step++)
	{
		run_to(total() + 3);
		// With 40 wired, the remainder of 8 keeps the index within 40 to 47.
		const uint64_t index = 40 + (total() - mips->count_zero_time) % 8;
		cop0(COP0_EntryHi) = 0x30000000 + 0x2000 * step;
		mips3com_tlb_write_random(mips);
		EXPECT_EQ(mips->tlb[index].entry_hi, cop0(COP0_EntryHi));
	}
}

TEST_F(mips3_test, TranslateOtherSpacesAndIntentions)
{
	start(MIPS3_TYPE_R4600, true);
	uint32_t a = 0x12345678;
	// Only the program space is translated; an address in another space succeeds and stays as it
	// is.
	EXPECT_TRUE(mips3com_translate(mips, ADDRESS_SPACE_IO, W, &a));
	EXPECT_EQ(a, 0x12345678u);
	EXPECT_EQ(xlate(0x80001234, W), 0x00001234u);
	EXPECT_EQ(xlate(0xa0001234, X), 0x00001234u);
	// kseg0 maps without a TLB entry, but not for user mode.
	EXPECT_EQ(xlate(0x80001234, W | USER), FAULT);
	// An ordinary user address has no such fixed mapping and faults, as no entry has been written.
	EXPECT_EQ(xlate(0x00001234, R), FAULT);
}

TEST_F(mips3_test, RegisterTable)
{
	start(MIPS3_TYPE_R4600, true);
	struct row { int index; uint64_t value; const char *text; };
	// clang-format off
	const row rows[] = {
		{ MIPS3_PC,        0xbfc00100,            "PC: BFC00100" },
		{ MIPS3_R0 + 1,    0x0123456789abcdefull, "  $at: 0123456789ABCDEF" },
		{ MIPS3_R0 + 9,    0x12345678,            "  $t1: 0000000012345678" },
		{ MIPS3_R0 + 10,   0x12345678,            "  $t2:0000000012345678" },
		{ MIPS3_R0 + 31,   0xffffffff80000000ull, "  $ra:FFFFFFFF80000000" },
		{ MIPS3_HI,        0x1111222233334444ull, "HI: 1111222233334444" },
		{ MIPS3_LO,        0x5555,                "LO: 0000000000005555" },
		{ MIPS3_SR,        0x0000ff01,            "SR: 0000FF01" },
		{ MIPS3_EPC,       0x80000180,            "EPC:80000180" },
		{ MIPS3_CAUSE,     0x00000400,            "Cause:00000400" },
		{ MIPS3_COMPARE,   0x1000,                "Compare:00001000" },
		{ MIPS3_INDEX,     0x80000000,            "Index:80000000" },
		{ MIPS3_RANDOM,    0x2f,                  "Random:0000002F" },
		{ MIPS3_ENTRYHI,   0x40000000'00400005ull, "EntryHi:4000000000400005" },
		{ MIPS3_ENTRYLO0,  0x46,                  "EntryLo0:0000000000000046" },
		{ MIPS3_ENTRYLO1,  0x87,                  "EntryLo1:0000000000000087" },
		{ MIPS3_PAGEMASK,  0x6000,                "PageMask:0000000000006000" },
		{ MIPS3_WIRED,     4,                     "Wired:00000004" },
		{ MIPS3_BADVADDR,  0xdead0000,            "BadVAddr:DEAD0000" },
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.text);
		// Each value goes in through the set call and must come back both as a number and as text.
		// The PC row leaves 0xbfc00100 behind, which the REG_GENPC check further down relies on.
		set_reg(r.index, r.value);
		EXPECT_EQ(reg(r.index), r.value);
		EXPECT_EQ(text(r.index), r.text);
	}

	// r0 is never written; the generic stack pointer is r29.
	set_reg(MIPS3_R0, 0x77);
	EXPECT_EQ(mips->r[0], 0u);
	EXPECT_EQ(text(MIPS3_R0), "$zero: 0000000000000000");
	set_reg(REG_GENSP, 0x1000);
	EXPECT_EQ(mips->r[29], 0x1000u);
	EXPECT_EQ(reg(REG_GENPC), 0xbfc00100u);

	// Floating-point texts; FPRn can be set.
	set_reg(MIPS3_FPR0 + 3 * 3, 0x000000003f800000ull);
	// Each floating-point register has three indexes in a row: the raw bits, the single and the
	// double. 0x3f800000 is 1.0 as a single, and 0x3ff8000000000000 further down is 1.5 as a
	// double.
	EXPECT_EQ(text(MIPS3_FPR0 + 3 * 3 + 1), "FPS3: !               1");
	set_reg(MIPS3_FPR0 + 3 * 10, 0x3ff8000000000000ull);
	EXPECT_EQ(text(MIPS3_FPR0 + 3 * 10), "FPR10:3FF8000000000000");
	EXPECT_EQ(text(MIPS3_FPR0 + 3 * 10 + 2), "FPD10:!             1.5");
	mips->ccr[1][31] = 0x01000003;
	EXPECT_EQ(text(MIPS3_CCR31), "CCR31:01000003");

	// Count reads the cycle counter; a set-info write goes to the slot only.
	const uint64_t zero = total();
	set_reg(MIPS3_COUNT, 0x1234);
	run_to(zero + 2000);
	// Half the cycles since count_zero_time, so the 0x1234 stored above has no part in the answer;
	// it is found only in the register slot.
	EXPECT_EQ(reg(MIPS3_COUNT), (total() - mips->count_zero_time) / 2);
	EXPECT_EQ(cop0(COP0_Count), 0x1234u);
}

TEST_F(mips3_test, InformationAnswers)
{
	start(MIPS3_TYPE_R4600, false);
	struct row { uint32_t code; int64_t value; };
	const row rows[] = {
		{ DEVICE_INFO_ENDIANNESS, ENDIANNESS_LITTLE }, { CPUINFO_INPUT_LINES, 6 },
		{ CPUINFO_MIN_INSTRUCTION_BYTES, 4 },         { CPUINFO_MAX_CYCLES, 40 },
		{ CPUINFO_LOGADDR_WIDTH + ADDRESS_SPACE_PROGRAM, 32 }, { CPUINFO_PAGE_SHIFT + ADDRESS_SPACE_PROGRAM, 12 },
	};
	for (const row &r : rows)
	{
		cpuinfo info;
		info.i = -1;
		mips3com_get_info(mips, r.code, &info);
		EXPECT_EQ(info.i, r.value) << std::hex << r.code;
	}
	cpuinfo info;
	info.p = nullptr;
	mips3com_get_info(mips, CPUINFO_PTR_INSTRUCTION_COUNTER, &info);
	// The pointer must be to this CPU's own icount, as whoever asks for it works on the counter
	// directly.
	EXPECT_EQ(info.p, &mips->icount);

	// Index 0, the previous PC and the floating-point reads are not answered.
	for (uint32_t code : { CPUINFO_REGISTER + 0u, CPUINFO_REGISTER + 0xffu, CPUINFO_REGISTER + MIPS3_FPR0 + 0u,
	                       CPUINFO_REGISTER + MIPS3_CCR31 + 0u })
	{
		// A code that is not answered must leave info alone, so this marker has to survive the
		// call.
		info.i = 0x5a5a;
		mips3com_get_info(mips, code, &info);
		EXPECT_EQ(info.i, 0x5a5a) << std::hex << code;
	}
}

TEST_F(mips3_test, SaveItemsCoverTheStateAndEachTlbEntry)
{
	start(MIPS3_TYPE_VR4300, true);
	struct item { const void *data; uint32_t size, count; const char *name; };
	// Entries are recognised by address, then checked for name, element size and count. With three
	// more for each of the 32 TLB entries the list comes to 6 + 96 = 102.
	std::vector<item> expect = {
		{ &mips->pc, 4, 1, "mips->pc" },          { mips->r, 8, 35, "mips->r" },
		{ mips->cpr, 8, 96, "mips->cpr[0]" },     { mips->ccr, 8, 96, "mips->ccr[0]" },
		{ &mips->llbit, 4, 1, "mips->llbit" },    { &mips->count_zero_time, 8, 1, "mips->count_zero_time" },
	};
	for (int i = 0; i < mips->tlbentries; i++)
	{
		expect.push_back({ &mips->tlb[i].page_mask, 8, 1, "mips->tlb[tlbindex].page_mask" });
		expect.push_back({ &mips->tlb[i].entry_hi, 8, 1, "mips->tlb[tlbindex].entry_hi" });
		expect.push_back({ mips->tlb[i].entry_lo, 8, 2, "mips->tlb[tlbindex].entry_lo" });
	}
	size_t found = 0;
	const char *key;
	void *data;
	uint32_t size, count;
	for (int i = 0; (key = state_get_indexed_entry(machine, i, &data, &size, &count)) != nullptr; i++)
		for (const item &e : expect)
			if (e.data == data)
			{
				SCOPED_TRACE(key);
				// The registered key may hold more than the name, so it need only contain it.
				EXPECT_NE(std::string(key).find(e.name), std::string::npos);
				EXPECT_EQ(size, e.size);
				EXPECT_EQ(count, e.count);
				found++;
			}
	// A missing item makes this too low, and one registered twice makes it too high.
	EXPECT_EQ(found, expect.size());
	// Nothing of the 16 entries a 32-entry model does not have.
	for (int i = 0; (key = state_get_indexed_entry(machine, i, &data, &size, &count)) != nullptr; i++)
		EXPECT_FALSE(data >= static_cast<void *>(&mips->tlb[32]) && data < static_cast<void *>(&mips->tlb[48])) << key;
}

TEST_F(mips3_test, DisassemblySwapsOnBigEndianModels)
{
	const uint8_t bytes[4] = { 0x24, 0x02, 0x00, 0x01 };   // addiu $v0,$zero,1 in big-endian order
	const uint8_t swapped[4] = { 0x01, 0x00, 0x02, 0x24 };
	char be_text[256], le_text[256];
	start(MIPS3_TYPE_R4600, true);
	// The low byte of the result is the instruction's length; the bits above it may carry flags
	// and are masked off.
	EXPECT_EQ(mips3com_disassemble(mips, be_text, 0, bytes) & 0xff, 4u);
	start(MIPS3_TYPE_R4600, false);
	EXPECT_EQ(mips3com_disassemble(mips, le_text, 0, swapped) & 0xff, 4u);
	// Each model gets the same instruction in its own byte order, so equal texts show that the
	// word was put together correctly for both.
	EXPECT_STREQ(be_text, le_text);
	EXPECT_NE(std::string(be_text).find("addiu"), std::string::npos) << be_text;
}

} // namespace
