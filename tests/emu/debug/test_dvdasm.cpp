// test_dvdasm.cpp - the disassembly view: the line layout, alignment to the
// shortest instruction, untranslatable addresses, regeneration as the
// program counter moves, and the row attributes.
#include "viewtest.h"

#include "emu/cpuintrf.h"
#include "emu/debug/debugcomm.h"
#include "emu/debug/dvdasm.h"
#include "emu/emuopts.h"
#include "emu/memory.h"
#include "tempdir.h"
#include "testmachine.h"

#include <cstring>

using namespace viewtest;

namespace {

int dasm_calls;

// Counts the disassembler's calls and lets the core's own answer.
uint32_t counting_dasm(running_device *, char *, uint32_t, const uint8_t *, const uint8_t *, int)
{
	dasm_calls++;
	return 0;
}

int refuse_9000(running_device *, int, int, offs_t *address)
{
	return (*address & 0xf000) != 0x9000;
}

// The test CPU with 2-byte instructions at least, and no translation of 9000h-9FFFh.
void pairs_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_ADDRBUS_WIDTH_0:   info->i = 16; return;
		case CPUINFO_MIN_INSTRUCTION_BYTES: info->i = 2; return;
		case CPUINFO_MAX_INSTRUCTION_BYTES: info->i = 4; return;
		case CPUINFO_FCT_TRANSLATE:         info->f = reinterpret_cast<genf>(refuse_9000); return;
	}
	testcpu_get_info(device, running, state, info);
}

const cpu_test_core pairs_core = { pairs_get_info, 1000000, 16, 8, 0, nullptr, 0, {}, ASM_Z80 };

// ld hl,1234h ; nop ; ld a,5 ; nops
const std::vector<uint8_t> z80_program = { 0x21, 0x34, 0x12, 0x00, 0x3e, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 };

class dvdasm_test : public view_fixture
{
protected:
	// With counted, the disassembler's calls are counted from the start.
	debug_view *pc_view(int cols, int rows, bool counted = false)
	{
		start_views(z80_program);
		dasm_calls = 0;
		if (counted)
			debug_cpu_set_dasm_override(cpu, counting_dasm);
		debug_view *view = create(DVT_DISASSEMBLY, cols, rows);
		dasm_view_set_address_expr(view, "curpc");
		return view;
	}
	int row_of(debug_view *view, const char *address)
	{
		int32_t cols, rows;
		debug_view_visible_extent(view, &cols, &rows);
		for (int32_t r = 0; r < rows; r++)
			if (row_text(view, r).substr(1, 4) == address)
				return r;
		return -1;
	}
};

TEST_F(dvdasm_test, LinesOfAZ80Program)
{
	debug_view *view = pc_view(72, 7);
	int32_t cols, rows;
	debug_view_flush_update(view, &cols, &rows);
	EXPECT_EQ(58 + 1 + 8 + 4, cols);
	EXPECT_EQ(1000, rows);
	EXPECT_GOLDEN("dasm_z80.txt", dump(view));
	// three instructions lead in; the address at 1-4, the text from 7, the bytes from 58
	const int at = row_of(view, "8000");
	ASSERT_EQ(3, at);
	EXPECT_EQ("ld", row_text(view, at).substr(7, 2));
	EXPECT_EQ("21 34 12", row_text(view, at).substr(58, 8));
	EXPECT_EQ(DCA_CURRENT | DCA_ANCILLARY, attrib_at(view, 57, at));
	EXPECT_EQ(DCA_CURRENT, attrib_at(view, 7, at));
	EXPECT_EQ(DCA_ANCILLARY, attrib_at(view, 5, 0));
}

TEST_F(dvdasm_test, OnlyTheLineAtTheMovedCounterIsRegenerated)
{
	debug_view *view = pc_view(72, 6, true);
	int full = 0, moved = -1, cursor = -1, current = -1;
	script({ [&] {
		        full = dasm_calls;
		        dasm_calls = 0;
		        debug_cpu_step(machine, 1);
	        },
	         [&] {
		         moved = dasm_calls;
		         int32_t col, row, top;
		         debug_view_cursor_at(view, &col, &row);
		         debug_view_scroll_position(view, &col, &top);
		         cursor = row - top;
		         current = row_of(view, "8003");
		         debug_cpu_run_to(machine, ~offs_t(0));
	         } });
	execute(40);
	EXPECT_GE(full, 1000);
	EXPECT_EQ(1, moved);
	EXPECT_EQ(current, cursor);
	ASSERT_GE(current, 0);
}

// Opcodes fetched from other memory, after a jump into a bank or a bank
// switch under the CPU, regenerate every line from the backward search and
// put the scroll back at the top.
TEST_F(dvdasm_test, OpcodesFromOtherMemoryRegenerateEveryLine)
{
	static uint8_t first[0x100], second[0x100];
	const struct
	{
		const char *         name;
		std::vector<uint8_t> program;   // in RAM at 8000h, where the CPU starts
		offs_t               bank;      // where the bank of first, then second, shows
		bool                 switched;  // second replaces first before the second step
	} cases[] = {
		{ "jump into a bank", { 0xc3, 0x00, 0x90 }, 0x9000, false },   // jp 9000h
		{ "bank switch under the CPU", { 0x00 }, 0x8000, true },   // the bank over it
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		start_views(c.program);
		std::memset(first, 0, sizeof(first));
		std::memset(second, 0, sizeof(second));
		memory_install_bank(program, c.bank, c.bank + 0xff, 0, 0, "code", nullptr);
		memory_set_bankptr(machine, "code", first);
		debug_view *view = create(DVT_DISASSEMBLY, 72, 6);
		dasm_view_set_address_expr(view, "8000");
		debug_cpu_set_dasm_override(cpu, counting_dasm);
		int calls = -1;
		int32_t col, top = -1;
		turn = 0;
		script({ [&] { debug_cpu_step(machine, 1); },
		         [&] {
			         debug_view_scroll_to(view, 0, 10);
			         dasm_calls = 0;
			         if (c.switched)
				         memory_set_bankptr(machine, "code", second);
			         debug_cpu_step(machine, 1);
		         },
		         [&] {
			         calls = dasm_calls;
			         debug_view_scroll_position(view, &col, &top);
			         debug_cpu_run_to(machine, ~offs_t(0));
		         } });
		execute(40);
		EXPECT_GE(calls, 1000);
		EXPECT_EQ(0, top);
	}
}

TEST_F(dvdasm_test, CounterAndBreakpointRowsCarryTheirAttributes)
{
	debug_view *view = pc_view(72, 8);
	debug_cpu_bp_add(cpu, 0x8004, nullptr, nullptr);
	debug_view_update_all(machine);
	const int pc = row_of(view, "8000"), bp = row_of(view, "8004"), other = row_of(view, "8003");
	EXPECT_EQ(DCA_CURRENT, attrib_at(view, 10, pc));
	EXPECT_EQ(DCA_CHANGED, attrib_at(view, 10, bp));
	EXPECT_EQ(DCA_NORMAL, attrib_at(view, 10, other));
	debug_view_show_cursor(view, true);
	debug_view_move_cursor(view, 0, other);
	EXPECT_EQ(DCA_SELECTED, attrib_at(view, 10, other));
	EXPECT_EQ(0x8003u, dasm_view_cursor_address(view));
}

TEST_F(dvdasm_test, ShortestInstructionAlignsAndUntranslatedShowsUnmapped)
{
	start_views({}, pairs_core);
	debug_view *view = create(DVT_DISASSEMBLY, 40, 3);
	dasm_view_set_lead_in(view, 0);
	dasm_view_set_address_expr(view, "8001");
	EXPECT_EQ("8000", row_text(view, 0).substr(1, 4));
	EXPECT_EQ("8002", row_text(view, 1).substr(1, 4));

	dasm_view_set_address_expr(view, "9000");
	for (int r = 0; r < 3; r++)
		EXPECT_EQ(" 9000  <unmapped>", row_text(view, r).substr(0, 17)) << r;
}

TEST_F(dvdasm_test, KeysMoveTheCursorRow)
{
	debug_view *view = pc_view(72, 20);
	debug_view_move_cursor(view, 0, 2);
	struct step
	{
		int     key;
		int32_t row;
	};
	const step steps[] = {
		{ DCH_PUP, 0 },   { DCH_UP, 0 },        { DCH_DOWN, 1 },     { DCH_PDOWN, 18 },
		{ DCH_HOME, 3 },  { DCH_CTRLEND, 999 }, { DCH_CTRLHOME, 0 }, { DCH_LEFT, 0 },
	};
	int32_t col, row;
	for (const step &s : steps)
	{
		debug_view_send_key(view, s.key);
		debug_view_cursor_at(view, &col, &row);
		EXPECT_EQ(s.row, row) << "key " << s.key;
	}
	debug_view_send_key(view, DCH_CTRLEND);
	debug_view_scroll_position(view, &col, &row);
	EXPECT_EQ(999 - 20 + 2, row);
}

TEST_F(dvdasm_test, RightColumnChangeRegeneratesEveryLine)
{
	debug_view *view = pc_view(72, 4);
	debug_cpu_set_dasm_override(cpu, counting_dasm);
	int32_t cols, rows;
	debug_view_flush_update(view, &cols, &rows);
	dasm_calls = 0;
	dasm_view_set_right_mode(view, DASM_RIGHTCOL_NONE);
	debug_view_flush_update(view, &cols, &rows);
	EXPECT_EQ(59, cols);
	EXPECT_GE(dasm_calls, 1000);
	EXPECT_EQ(DASM_RIGHTCOL_NONE, dasm_view_right_mode(view));
	dasm_calls = 0;
	dasm_view_set_right_mode(view, DASM_RIGHTCOL_NONE);   // unchanged: nothing
	debug_view_flush_update(view, &cols, &rows);
	EXPECT_EQ(0, dasm_calls);
}

// The comment store feeds the right column: a machine with comments opens
// its views on them; a comment shows at divider 2 in the comment attribute,
// and removing it redraws the view without it.
TEST_F(dvdasm_test, CommentsFillTheRightColumnAndLeaveWithTheirRemoval)
{
	temp_dir dir;
	scoped_options options(core_option_table);
	options.set("comment_directory", dir.path());
	start_views(z80_program);
	const int phase = machine->voxa_data->phase;
	machine->voxa_data->phase = MACHINE_PHASE_INIT;
	debug_comments_setup(machine);
	machine->voxa_data->phase = phase;
	const uint32_t crc = debug_comments_opcode_crc(cpu, 0x8000);
	ASSERT_TRUE(debug_comments_add(cpu, 0x8000, "Load HL", 0xff0000, crc));

	debug_view *view = create(DVT_DISASSEMBLY, 72, 7);
	dasm_view_set_address_expr(view, "curpc");
	int32_t cols, rows;
	debug_view_flush_update(view, &cols, &rows);
	EXPECT_EQ(DASM_RIGHTCOL_COMMENTS, dasm_view_right_mode(view));
	const int at = row_of(view, "8000");
	ASSERT_GE(at, 0);
	EXPECT_EQ("// Load HL", row_text(view, at).substr(58, 10));
	EXPECT_EQ(DCA_CURRENT | DCA_COMMENT | DCA_ANCILLARY, attrib_at(view, 58, at));
	EXPECT_EQ(std::string::npos, row_text(view, row_of(view, "8003")).find("//"));

	ASSERT_TRUE(debug_comments_remove(cpu, 0x8000, crc));
	debug_view_flush_update(view, &cols, &rows);
	EXPECT_EQ(std::string::npos, row_text(view, at).find("//"));
}

} // namespace
