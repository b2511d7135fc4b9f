// The 68000 family in the debugger's register view: the status rows carry
// the flags text, the rows the state table's registers of the variant.
#include "viewtest.h"

#include "emu/cpu/m68000/m68kcpu.h"
#include "emu/debug/dvmem.h"
#include "emu/debug/dvregs.h"
#include "lib/float/softfloat.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace viewtest;

namespace {

int32_t step_one(cpu_test &t)
{
	t.context<m68k_state>()->pending_reset_cycles = 0;
	return t.execute(1);
}

const cpu_test_core m68000_core = { m68000_get_info, 8000000, 24, 16, 0, nullptr, 0x1000, {}, ASM_M68000, step_one };

class m68k_view : public view_fixture
{
};

TEST_F(m68k_view, FlagsRowShowsTheStatusRegister)
{
	start_views({ 0x70, 0x00 }, m68000_core);   // moveq #0,d0
	step();
	debug_view *view = create(DVT_REGISTERS, 30, 40);
	ASSERT_NE(nullptr, view);
	int32_t cols, rows;
	debug_view_flush_update(view, &cols, &rows);
	EXPECT_NE(row_text(view, 4).find(" flags  ..S..III.....Z.. "), std::string::npos) << row_text(view, 4);
	std::string all;
	for (int32_t r = 0; r < rows; r++)
		all += row_text(view, r) + "\n";
	EXPECT_NE(all.find(" SR  2704"), std::string::npos) << all;
	EXPECT_NE(all.find(" ISP  "), std::string::npos) << all;
	EXPECT_EQ(all.find(" MSP  "), std::string::npos) << "the 68000 has no MSP";
}

// A write watchpoint hit in the middle of a slice that began without the
// instruction hook asks for it: the CPU stops at the very next instruction,
// whose address is the PC the stop message gives, and runs on from there.
TEST_F(m68k_view, WatchpointHitMidSliceStopsAtTheNextInstruction)
{
	boot(m68000_core);
	asm_program code;
	ASSERT_TRUE(load_asm(R"(
	lea 0x2000,%a0
	moveq #5,%d0
	nop
	move.w %d0,(%a0)
next:	addq.w #1,%d0
	nop
spin:	bra.s spin
)", 0x1000, &code));
	setup_debugger();
	context<m68k_state>()->pending_reset_cycles = 0;
	const std::vector<uint64_t> d0_at_stop = run_into_write_watchpoint(0x2000, 2, "D0", 200);
	const uint32_t next = code.labels.at("next");
	char message[96];
	std::snprintf(message, sizeof(message), "Stopped at watchpoint 1 writing word to 00002000 (PC=%X) (data=5)\n", next);
	EXPECT_EQ(console_text(), message);
	EXPECT_EQ(stops, (std::vector<uint32_t>{ next }));
	EXPECT_EQ(d0_at_stop, (std::vector<uint64_t>{ 5 })) << "stopped before the instruction after the write";
	EXPECT_EQ(reg("D0"), 6u);
	EXPECT_EQ(peek(0x2000), 0x00);
	EXPECT_EQ(peek(0x2001), 0x05);
}

const cpu_test_core m68030_core = { m68030_get_info, 8000000, 24, 32, 0, nullptr, 0x1000, {}, ASM_M68020, step_one };

// FP0-FP7 as doubles; a memory view of a translated address reads through the
// table walk, and an address without a page reads as unmapped.
TEST_F(m68k_view, FpuRegistersAndTranslatedMemory)
{
	start_views({ 0x4e, 0x71 }, m68030_core);   // nop
	m68k_state *m = context<m68k_state>();
	const floatx80 v = int32_to_floatx80(-3);
	m->fpr[2] = { v.sign_exponent, v.significand };
	debug_view *registers = create(DVT_REGISTERS, 40, 60);
	ASSERT_NE(nullptr, registers);
	int32_t cols, rows;
	debug_view_flush_update(registers, &cols, &rows);
	std::string all;
	for (int32_t r = 0; r < rows; r++)
		all += row_text(registers, r) + "\n";
	EXPECT_NE(all.find("FP2  -3.000000"), std::string::npos) << all;

	// TC: E, IS 8, TIA 8; table A at 10000h, entry 80h a page at 20000h
	m->pmmu_tc = 0x80088000;
	m->pmmu_crp_limit = 2;
	m->pmmu_crp_aptr = 0x10000;
	m->pmmu_enabled = 1;
	load(0x10000 + 4 * 0x80, { 0x00, 0x02, 0x00, 0x01 });
	poke(0x21234, 0x5a);
	debug_view *memory = create(DVT_MEMORY, 78, 8);
	ASSERT_NE(nullptr, memory);
	uint64_t byte = 0;
	EXPECT_TRUE(mem_view_read_chunk(memory, 1, 0x801234, &byte));
	EXPECT_EQ(byte, 0x5au);
	EXPECT_FALSE(mem_view_read_chunk(memory, 1, 0x811234, &byte)) << "no page";
}

} // anonymous namespace
