// test_drcuml.cpp - UML opcode table, state, blocks, handles and symbols.
#include "drctest.h"
#include "emu/cpu/drcbec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Drives the UML layer against a back end that records what it is given. A block is begun with an
// estimated size, filled by appends and passed to the back end when it is ended, after which it
// can be reused; the tests then read the recorded instructions. recording_backend::next names the
// recorder that the next allocated state will use, so it has to be set before that allocation.
// State, handles, names and comment text all take cache memory, which is why some tests use that
// memory up first.
constexpr uint32_t IMM = DRCUML_PTYPE_IMMEDIATE, IREG = DRCUML_PTYPE_INT_REGISTER, MEM = DRCUML_PTYPE_MEMORY;

using DrcUml = drcuml_fixture;

TEST(DrcUmlTable, OpcodeRowsAndFlags)
{
	// Numbering starts at 1. Comparing the stored opcode with the index catches a row that is
	// missing or out of order.
	for (uint32_t op = 1; op < DRCUML_OP_MAX; op++)
	{
		const drcuml_opcode_info *row = drcuml_get_opcode_info(op);
		ASSERT_NE(row, nullptr);
		EXPECT_EQ(row->opcode, op);
	}
	EXPECT_EQ(drcuml_get_opcode_info(0), nullptr);
	EXPECT_EQ(drcuml_get_opcode_info(0x4c), nullptr);
	EXPECT_STREQ(drcuml_get_opcode_info(DRCUML_OP_ADD)->mnemonic, "!add");
	EXPECT_STREQ(drcuml_get_opcode_info(DRCUML_OP_FRSQRT)->mnemonic, "f#rsqrt");
	EXPECT_EQ(drcuml_get_opcode_info(DRCUML_OP_FRNDS)->sizes, 8);

	EXPECT_EQ(drcuml_condition_flags(DRCUML_COND_A), DRCUML_FLAG_C | DRCUML_FLAG_Z);
	EXPECT_EQ(drcuml_condition_flags(DRCUML_COND_GE), DRCUML_FLAG_S | DRCUML_FLAG_V);
	// Condition 0 means the instruction is unconditional, so it depends on no flag.
	EXPECT_EQ(drcuml_condition_flags(0), 0);

	drcuml_instruction getflgs{};
	getflgs.opcode = DRCUML_OP_GETFLGS;
	// The flags this opcode reads depend on its immediate mask, so the table entry has to be
	// resolved against the instruction. Mask 0x05 gives C and Z; mask 0 gives none.
	getflgs.param[1] = { IMM, 0x05 };
	const drcuml_opcode_info *row = drcuml_get_opcode_info(DRCUML_OP_GETFLGS);
	EXPECT_EQ(drcuml_instruction_flags(&getflgs, row->inflags), DRCUML_FLAG_C | DRCUML_FLAG_Z);
	getflgs.param[1].value = 0;
	EXPECT_EQ(drcuml_instruction_flags(&getflgs, row->inflags), 0);
	EXPECT_EQ(drcuml_get_opcode_info(DRCUML_OP_SAVE)->inflags, DRCUML_FLAGS_ALL);
	EXPECT_EQ(drcuml_get_opcode_info(DRCUML_OP_RESTORE)->outflags, DRCUML_FLAGS_ALL);
	// Parameter kinds carry their special kind in bits 12-15.
	EXPECT_EQ(drcuml_get_opcode_info(DRCUML_OP_JMP)->param[0].typemask, 0xd002);
	EXPECT_EQ(drcuml_get_opcode_info(DRCUML_OP_CALLH)->param[0].typemask, 0x5020);
	EXPECT_EQ(drcuml_get_opcode_info(DRCUML_OP_READ)->param[1].size, DRCUML_SIZE_DWORD);
}

TEST_F(DrcUml, AllocCallsBackEndAndFreeUndoesIt)
{
	EXPECT_EQ(backend.allocs, 1);
	// Seeded with 9 so that the 0 expected below can only come from the back end filling the
	// structure in.
	drcbe_info info{ 9, 9 };
	drcuml_get_backend_info(drcuml, &info);
	EXPECT_EQ(info.direct_iregs, 0);
	EXPECT_TRUE(drc_cache_contains(cache, drcuml));

	recording_backend failing;
	failing.fail_alloc = true;
	recording_backend::next = &failing;
	EXPECT_EQ(drcuml_alloc_backend(&recording_backend::interface, machine.cpu(), cache, 0, 8, 32, 2), nullptr);
	// Option 0x01 gets the portable back end (the native selection is
	// tested with the native back end).
	EXPECT_EQ(drcuml_select_backend(DRCUML_OPTION_USE_C, cache), &drcbe_portable_be_interface);

	drcuml_free(drcuml);
	// The state is gone, so the fixture's member must not keep pointing at it.
	drcuml = nullptr;
	EXPECT_EQ(backend.frees, 1);
}

TEST_F(DrcUml, ForcedBackEndOverridesTheOptions)
{
	recording_backend forced;
	recording_backend::next = &forced;
	{
		// The override lasts as long as this object. The inner scope ends it before the options
		// are tried again, and the state made under it is freed first.
		const forced_backend force(&recording_backend::interface);
		EXPECT_EQ(drcuml_select_backend(DRCUML_OPTION_USE_C, cache), &recording_backend::interface);
		drcuml_state *state = drcuml_alloc(machine.cpu(), cache, DRCUML_OPTION_USE_C, 8, 32, 2);
		ASSERT_NE(state, nullptr);
		EXPECT_EQ(state->beintf, &recording_backend::interface);
		EXPECT_EQ(forced.allocs, 1);
		drcuml_free(state);
	}
	// Released: the options choose again.
	EXPECT_EQ(drcuml_select_backend(DRCUML_OPTION_USE_C, cache), &drcbe_portable_be_interface);
	// The recorder above is a local, so the static pointer is moved back before it goes out of
	// scope.
	recording_backend::next = &backend;
}

TEST_F(DrcUml, BlockReuseSmallestFit)
{
	drcuml_block *a = drcuml_block_begin(drcuml, 100);
	EXPECT_EQ(a->maxinst, 150u);
	drcuml_block_end(a);
	// The 120 is compared with the existing capacity of 150 as it stands. The extra half is added
	// only to new blocks; counted here, it would ask for 180 and rule this block out.
	EXPECT_EQ(drcuml_block_begin(drcuml, 120), a);   // reused once unused
	drcuml_block *b = drcuml_block_begin(drcuml, 200);
	EXPECT_EQ(b->maxinst, 300u);
	drcuml_block_end(a);
	drcuml_block_end(b);
	EXPECT_EQ(drcuml_block_begin(drcuml, 100), a);   // the 150 block, not the 300 one
	EXPECT_EQ(drcuml_block_begin(drcuml, 100), b);   // a is in use: the next fit
	EXPECT_EQ(drcuml_block_begin(drcuml, 100)->maxinst, 150u);  // none left: a new one
}

TEST_F(DrcUml, AppendAndEndIntoBackEnd)
{
	drcuml_block *block = drcuml_block_begin(drcuml, 10);
	drcuml_block_append_0(block, DRCUML_OP_NOP, 4, 0);
	drcuml_block_append_1(block, DRCUML_OP_EXIT, 4, DRCUML_COND_NZ, IMM, 7);
	// The constant needs more than 32 bits, so a value cut short on its way to the back end would
	// show.
	drcuml_block_append_2(block, DRCUML_OP_MOV, 8, 0, IREG, DRCUML_REG_I0 + 1, IMM, 0x123456789ull);
	drcuml_block_append_3(block, DRCUML_OP_ADD, 4, 0, IREG, DRCUML_REG_I0, IREG, DRCUML_REG_I0 + 1, IMM, 3);
	drcuml_block_append_4(block, DRCUML_OP_ROLINS, 4, 0, IREG, DRCUML_REG_I0, IREG, DRCUML_REG_I0 + 2, IMM, 4,
	                      IMM, 0xf0);
	// Ending the block both hands it to the back end and releases it, so the checks below read the
	// recorder's list and not the block.
	drcuml_block_end(block);
	EXPECT_FALSE(block->inuse);

	ASSERT_EQ(backend.blocks.size(), 1u);
	const auto &got = backend.blocks[0];
	ASSERT_EQ(got.size(), 5u);
	EXPECT_EQ(got[1].opcode, DRCUML_OP_EXIT);
	EXPECT_EQ(got[1].condition, DRCUML_COND_NZ);
	EXPECT_EQ(got[1].numparams, 1);
	EXPECT_EQ(got[2].size, 8);
	EXPECT_EQ(got[2].param[1].value, 0x123456789ull);
	EXPECT_EQ(got[4].numparams, 4);
	EXPECT_EQ(got[4].param[3].value, 0xf0u);
	EXPECT_EQ(got[3].param[2].type, IMM);
}

TEST_F(DrcUml, OverrunIsFatal)
{
	drcuml_block *block = drcuml_block_begin(drcuml, 100);
	// A request for 100 gets room for 150, so this loop fills the block exactly and the next
	// append is the first that cannot fit.
	for (int i = 0; i < 150; i++)
		drcuml_block_append_0(block, DRCUML_OP_NOP, 4, 0);
	expect_fatal([&] { drcuml_block_append_0(block, DRCUML_OP_NOP, 4, 0); }, "Overran maxinst in drcuml_block_append");
}

TEST_F(DrcUml, AbortReachesCallerAsException)
{
	// The abort is raised inside the back end, in the middle of drcuml_block_end, so it has to
	// unwind through that call to reach the handler below.
	backend.on_generate = [](drcuml_block *block) { drcuml_block_abort(block); };
	drcuml_block *block = drcuml_block_begin(drcuml, 10);
	drcuml_block_append_0(block, DRCUML_OP_NOP, 4, 0);
	bool recovered = false;
	// A C++ object on the unwound frames must see its destructor.
	struct guard { bool *flag; ~guard() { *flag = true; } };
	bool destroyed = false;
	try
	{
		guard g{ &destroyed };
		drcuml_block_end(block);
	}
	catch (const drcuml_block_abort_error &error)
	{
		recovered = true;
		EXPECT_EQ(error.block(), block);
	}
	EXPECT_TRUE(recovered);
	EXPECT_TRUE(destroyed);
	// An aborted block is released like a finished one; otherwise the next begin would have to
	// allocate another.
	EXPECT_FALSE(block->inuse);
	EXPECT_EQ(drcuml_block_begin(drcuml, 10), block);
}

TEST_F(DrcUml, HandlesKeepNamesAcrossResetAndLoseCode)
{
	drcuml_codehandle *entry = drcuml_handle_alloc(drcuml, "entry");
	drcuml_codehandle *nocode = drcuml_handle_alloc(drcuml, "nocode");
	ASSERT_NE(entry, nullptr);
	EXPECT_TRUE(drc_cache_contains_near(cache, entry));
	EXPECT_EQ(drcuml_handle_codeptr(entry), nullptr);
	EXPECT_EQ(drcuml->handlelist, nocode);   // newest first
	// Any non-null address will do here. It gives the reset something to clear, so the null checks
	// afterwards prove something.
	drcuml_handle_set_codeptr(entry, drc_cache_top(cache));
	drcuml_handle_set_codeptr(nocode, drc_cache_top(cache));
	EXPECT_EQ(*drcuml_handle_codeptr_addr(entry), drc_cache_top(cache));

	drcuml_reset(drcuml);
	EXPECT_EQ(backend.resets, 1);
	EXPECT_STREQ(drcuml_handle_name(entry), "entry");
	EXPECT_STREQ(drcuml_handle_name(nocode), "nocode");
	EXPECT_EQ(drcuml_handle_codeptr(entry), nullptr);
	EXPECT_EQ(drcuml_handle_codeptr(nocode), nullptr);
}

TEST_F(DrcUml, HandleWithoutNearMemoryGivesNameBack)
{
	// Large steps use up most of the near region quickly, then steps of 8 take the remainder,
	// until not even the smallest class fits.
	while (drc_cache_alloc_near(cache, 1000) != nullptr)
	{
	}
	while (drc_cache_alloc_near(cache, 8) != nullptr)
	{
	}
	// The copy of "late" takes 5 bytes with its terminator, so it occupies the 8 bytes below this
	// point. If it were not given back, the request at the end would land at end - 16.
	uint8_t *end = cache->end;
	EXPECT_EQ(drcuml_handle_alloc(drcuml, "late"), nullptr);
	// The name copy went to the free list of its class.
	EXPECT_EQ(drc_cache_alloc_far(cache, 5), end - 8);
}

TEST_F(DrcUml, CommentsLiveInTempMemoryAndAreCut)
{
	drcuml_block *block = drcuml_block_begin(drcuml, 10);
	drcuml_add_comment(block, "pc=%08X", 0x1234u);
	const std::string longtext(2000, 'x');
	drcuml_add_comment(block, "%s", longtext.c_str());
	drcuml_block_end(block);
	const auto &got = backend.blocks.at(0);
	ASSERT_EQ(got.size(), 2u);
	EXPECT_EQ(got[0].opcode, DRCUML_OP_COMMENT);
	EXPECT_EQ(got[0].param[0].type, MEM);
	// The parameter carries the address of the text, not the text itself, so the characters must
	// outlive the append. They are still readable here, after the block has ended.
	const char *text = reinterpret_cast<const char *>(uintptr_t(got[0].param[0].value));
	EXPECT_STREQ(text, "pc=00001234");
	EXPECT_TRUE(drc_cache_contains(cache, text));
	// 2000 characters are cut to 511, which with the terminator makes 512 bytes.
	EXPECT_EQ(std::strlen(reinterpret_cast<const char *>(uintptr_t(got[1].param[0].value))), 511u);

	// With no temporary memory left the comment is dropped.
	drc_cache_alloc_far(cache, size_t(cache->end - cache->top));
	block = drcuml_block_begin(drcuml, 10);
	drcuml_add_comment(block, "gone");
	// A dropped comment adds no instruction, and the empty block can still be ended.
	EXPECT_EQ(block->nextinst, 0u);
	drcuml_block_end(block);
}

TEST_F(DrcUml, SymbolsFindByRangeInOrderAdded)
{
	static uint8_t memory[64];
	uint8_t *regs = memory, *more = memory + 32;
	// The ranges overlap on purpose: "regs" covers bytes 0 to 15, "upper" 8 to 15 and "more" 32 to
	// 39. Byte 8 therefore lies in two symbols, and the one added first answers a range lookup
	// with offset 8.
	drcuml_symbol_add(drcuml, regs, 16, "regs");
	drcuml_symbol_add(drcuml, regs + 8, 8, "upper");
	drcuml_symbol_add(drcuml, more, 8, "more");
	uint32_t offset = 99;
	EXPECT_STREQ(drcuml_symbol_find(drcuml, regs + 8, &offset), "regs");
	EXPECT_EQ(offset, 8u);
	// Without an offset only a symbol based at the address answers.
	EXPECT_STREQ(drcuml_symbol_find(drcuml, regs + 8, nullptr), "upper");
	EXPECT_STREQ(drcuml_symbol_find(drcuml, more, nullptr), "more");
	EXPECT_EQ(drcuml_symbol_find(drcuml, regs + 3, nullptr), nullptr);
	// The end of a range is exclusive, so the byte just after "more" belongs to no symbol.
	EXPECT_EQ(drcuml_symbol_find(drcuml, more + 8, &offset), nullptr);
}

} // namespace
