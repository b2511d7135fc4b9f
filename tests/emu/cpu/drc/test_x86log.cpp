// test_x86log.cpp - the listing of generated host code: its line layout,
// the comment pool under random load, and the native back end's log.
#include "drctest.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/i386/i386dasm.h"
#include "emu/cpu/x86log.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string read_file(const std::string &path)
{
	std::ifstream in(path);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// The log is written where the process runs: each test works in a
// directory of its own.
class X86Log : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_NE(getcwd(saved, sizeof(saved)), nullptr);
		ASSERT_EQ(chdir(dir.path().c_str()), 0);
	}
	void TearDown() override { EXPECT_EQ(chdir(saved), 0); }
	temp_dir dir{ "x86log" };
	char saved[4096];
};

TEST_F(X86Log, LinesCommentsAndDataUnits)
{
	x86log_context *log = x86log_context_create("out.asm");
	// int3; ret; nop; then a data range of one qword.
	alignas(8) static const uint8_t code[] = { 0xcc, 0xc3, 0x90, 0, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0 };
	x86log_comment_add(log, code + 2, "first %d", 1);
	x86log_comment_add(log, code + 2, "second");
	x86log_comment_add(log, code + 3, "not an instruction start");
	x86log_code_range_disassemble(log, nullptr, code, code + 3);
	x86log_data_range_add(log, code + 8, code + 15, 8);
	x86log_code_range_disassemble(log, "data", code + 8, code + 16);
	// The comments went with the range written.
	x86log_comment_add(log, code + 1, "later");
	x86log_code_range_disassemble(log, nullptr, code + 2, code + 3);
	x86log_context_free(log);

	char a1[32], a2[32], a8[32];
	std::snprintf(a1, sizeof(a1), "%p", static_cast<const void *>(code + 1));
	std::snprintf(a2, sizeof(a2), "%p", static_cast<const void *>(code + 2));
	std::snprintf(a8, sizeof(a8), "%p", static_cast<const void *>(code + 8));
	// The instruction texts as the disassembler writes them.
	char ret[64], nop[64], line[128];
	x86_disassemble(ret, 0, code + 1, 64);
	x86_disassemble(nop, 0, code + 2, 64);
	std::snprintf(line, sizeof(line), "%-50s", nop);
	const std::string text = read_file("out.asm");
	const std::string expect = std::string(a1) + ": " + ret + "\n" + a2 + ": " + std::string(50, ' ') + "; first 1\n" +
	                           a2 + ": " + line + "; second\n" + "\ndata\n" + a8 + ": dq      0000000200000001\n" + a2 +
	                           ": " + nop + "\n";
	EXPECT_EQ(text, expect);
}

// Random comments of every length until the pool is full: none may write
// past it, and every kept text reads back whole or cut.
TEST_F(X86Log, RandomCommentsNeverOverrunThePool)
{
	std::mt19937 rng(145);
	for (int round = 0; round < 20; round++)
	{
		x86log_context *log = x86log_context_create("pool.asm");
		static const uint8_t code[1] = { 0x90 };
		for (int i = 0; i < X86LOG_MAX_COMMENTS + 100; i++)
		{
			const std::string arg(rng() % 3000, char('a' + rng() % 26));
			x86log_comment_add(log, code, "%s %08X", arg.c_str(), unsigned(rng()));
			ASSERT_TRUE(x86log_pool_intact(log));
		}
		EXPECT_LT(x86log_pool_free(log), 2u + 3000u + 10u);
		x86log_context_free(log);
	}
}

// Option 0x04: the fixed code under its five labels, and each block with
// the UML text of its instructions.
TEST_F(X86Log, NativeBackEndListsFixedCodeAndBlocks)
{
	NATIVE_OR_SKIP();
	drc_machine machine;
	scoped_cache cache(4 << 20);
	drcuml_state *drcuml =
	    drcuml_alloc_backend(&drcbe_x64_be_interface, machine.cpu(), cache, DRCUML_OPTION_LOG_NATIVE, 1, 32, 0);
	ASSERT_NE(drcuml, nullptr);
	drcuml_codehandle *entry = drcuml_handle_alloc(drcuml, "entry");
	drcuml_block *block = drcuml_block_begin(drcuml, 16);
	drcuml_block_append(block, DRCUML_OP_HANDLE, 4, 0, { { DRCUML_PTYPE_MEMORY, uint64_t(uintptr_t(entry)) } });
	drcuml_block_append(block, DRCUML_OP_ADD, 4, 0,
	                    { { DRCUML_PTYPE_INT_REGISTER, DRCUML_REG_I0 }, { DRCUML_PTYPE_INT_REGISTER, DRCUML_REG_I0 },
	                      { DRCUML_PTYPE_IMMEDIATE, 5 } });
	drcuml_block_append(block, DRCUML_OP_EXIT, 4, 0, { { DRCUML_PTYPE_INT_REGISTER, DRCUML_REG_I0 } });
	drcuml_block_end(block);
	block = drcuml_block_begin(drcuml, 16);
	drcuml_block_append(block, DRCUML_OP_HASH, 4, 0, { { DRCUML_PTYPE_IMMEDIATE, 0 }, { DRCUML_PTYPE_IMMEDIATE, 0x1000 } });
	drcuml_block_append(block, DRCUML_OP_EXIT, 4, 0, { { DRCUML_PTYPE_IMMEDIATE, 1 } });
	drcuml_block_end(block);
	EXPECT_EQ(drcuml_execute(drcuml, entry), 5);
	drcuml_free(drcuml);

	const std::string text = read_file("drcbex86.asm");
	for (const char *label : { "\nentry_point\n", "\nexit_point\n", "\nnocode\n", "\nsave\n", "\nrestore\n",
	                           "\nentry\n", "\nCode: mode=0 PC=00001000\n", "CACHE RESET" })
		EXPECT_NE(text.find(label), std::string::npos) << label;
	EXPECT_NE(text.find("; add     i0,i0,$5"), std::string::npos) << text;
	EXPECT_NE(text.find("add     ebx,5h"), std::string::npos) << text;
}

} // namespace
