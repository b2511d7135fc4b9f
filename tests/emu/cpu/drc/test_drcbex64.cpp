// test_drcbex64.cpp - the native back end: selection, its frame and fixed
// code, exceptions from host routines, and random blocks run on both back
// ends from the same state, which must end equal.
#include "drctest.h"
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/drcumldasm.h"
#include "emu/emucore.h"
#include "emu/memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Short forms for the operand types and builders that the blocks below are written with. The
// builders only fill in type and value; nothing is checked or allocated.
constexpr uint32_t IMM = DRCUML_PTYPE_IMMEDIATE, IREG = DRCUML_PTYPE_INT_REGISTER,
                   FREG = DRCUML_PTYPE_FLOAT_REGISTER, MEM = DRCUML_PTYPE_MEMORY;
typedef drcuml_parameter P;
P imm(uint64_t v) { return { IMM, v }; }
// The register number is offset from the first register of its class, so ireg(0) carries
// DRCUML_REG_I0 itself. freg() does the same from DRCUML_REG_F0.
P ireg(int n) { return { IREG, uint64_t(DRCUML_REG_I0 + n) }; }
P freg(int n) { return { FREG, uint64_t(DRCUML_REG_F0 + n) }; }
// The operand holds the bare host address, so whatever it points at must still exist when the
// block runs, not just when it is built. That is why locals handed to blocks here are static or
// belong to the fixture.
P mem(const void *p) { return { MEM, uint64_t(uintptr_t(p)) }; }


/* ----- selection ----- */

void *refuse_exec(size_t) { return nullptr; }

// Selection is asked directly with drcuml_select_backend() and once through drcuml_alloc(), which
// must come to the same answer for a cache that cannot execute.
TEST(DrcBex64Selection, OptionsHostAndExecutableMemoryChoose)
{
	NATIVE_OR_SKIP();
	drc_machine machine;
	scoped_cache cache(1 << 20);
	ASSERT_TRUE(cache->executable);
	// With no options the answer depends on the build setting, so the test holds whichever way
	// DRCUML_NATIVE_BY_DEFAULT is set.
	EXPECT_EQ(drcuml_select_backend(0, cache), DRCUML_NATIVE_BY_DEFAULT ? &drcbe_x64_be_interface
	                                                                     : &drcbe_portable_be_interface);
	EXPECT_EQ(drcuml_select_backend(DRCUML_OPTION_USE_C, cache), &drcbe_portable_be_interface);

	// A host that refuses executable memory: the cache is ordinary memory
	// and only the portable back end runs in it.
	drc_cache_set_exec_alloc(refuse_exec);
	drc_cache *plain = drc_cache_alloc(2 << 20);
	// The hook is put back before anything is checked, since a failing ASSERT returns at once and
	// would leave the refusing allocator in place for later tests.
	drc_cache_set_exec_alloc(nullptr);
	ASSERT_NE(plain, nullptr);
	EXPECT_FALSE(plain->executable);
	EXPECT_EQ(drcuml_select_backend(0, plain), &drcbe_portable_be_interface);
	drcuml_state *drcuml = drcuml_alloc(machine.cpu(), plain, 0, 1, 32, 0);
	ASSERT_NE(drcuml, nullptr);
	EXPECT_EQ(drcuml->beintf, &drcbe_portable_be_interface);
	drcuml_free(drcuml);
	drc_cache_release(plain);

	// The test switch forces either one.
	for (const drcbe_interface *be : { &drcbe_x64_be_interface, &drcbe_portable_be_interface })
	{
		// Forcing outranks both the option and the default: with the native end forced, even
		// DRCUML_OPTION_USE_C yields the native end. The object is rebuilt on each pass of the
		// loop.
		const forced_backend force(be);
		EXPECT_EQ(drcuml_select_backend(DRCUML_OPTION_USE_C, cache), be);
		EXPECT_EQ(drcuml_select_backend(0, cache), be);
	}
}

/* ----- frame and fixed code ----- */

class DrcBex64 : public ::testing::Test
{
protected:
	// Sets up a state on the native back end whatever the default selection would be. The machine
	// state is fetched once; tests read and write registers through it between runs.
	void SetUp() override
	{
		NATIVE_OR_SKIP();
		drcuml = drcuml_alloc_backend(&drcbe_x64_be_interface, machine.cpu(), cache, 0, 4, 32, 0);
		ASSERT_NE(drcuml, nullptr);
		entry = drcuml_handle_alloc(drcuml, "entry");
		ms = drcbe_x64_machine_state(drcuml);
	}
	void TearDown() override
	{
		// gtest calls TearDown even when SetUp was skipped or failed, so drcuml may still be null
		// here. The state is freed before the cache member it lives in is destroyed.
		if (drcuml != nullptr)
			drcuml_free(drcuml);
	}
	// Appends to the block opened last, so it may only be called between drcuml_block_begin() and
	// drcuml_block_end(), normally from inside a run() body.
	void op(uint32_t opcode, uint8_t size, std::initializer_list<P> params, uint8_t cond = DRCUML_COND_ALWAYS)
	{
		drcuml_block_append(block, opcode, size, cond, params);
	}
	// Wraps the body between the entry handle and an exit with 0, generates the block and executes
	// it. A body that exits by itself gets there first, so its value is returned instead. Each
	// call binds entry again, to the newest block. The body has to fit in 256 instructions
	// together with the handle and the exit.
	int run(const std::function<void()> &body)
	{
		block = drcuml_block_begin(drcuml, 256);
		op(DRCUML_OP_HANDLE, 4, { mem(entry) });
		body();
		op(DRCUML_OP_EXIT, 4, { imm(0) });
		drcuml_block_end(block);
		return drcuml_execute(drcuml, entry);
	}

	drc_machine machine;
	scoped_cache cache{ 4 << 20 };
	drcuml_state *drcuml = nullptr;
	drcuml_codehandle *entry = nullptr;
	drcuml_block *block = nullptr;
	drcuml_machine_state *ms = nullptr;
};

TEST_F(DrcBex64, FixedCodeFitsItsReserveAndIsRegeneratedAtReset)
{
	const size_t bytes = drcbe_x64_fixed_code_bytes(drcuml);
	EXPECT_GT(bytes, 0u);
	EXPECT_LE(bytes, size_t(DRCBEX64_FIXED_CODE_RESERVE));
	// Written from the host side, then read by generated code: 5 + 1 must come back as 6 in the
	// same record.
	ms->r[0] = 5;
	EXPECT_EQ(run([&] { op(DRCUML_OP_ADD, 4, { ireg(0), ireg(0), imm(1) }); }), 0);
	EXPECT_EQ(ms->r[0], 6u);
	// After a flush the fixed code is written anew and runs.
	drcuml_reset(drcuml);
	EXPECT_EQ(drcbe_x64_fixed_code_bytes(drcuml), bytes);
	// Exits with i0, which still holds the 6 from before the reset. This shows both that the new
	// fixed code runs and that the reset left the registers alone.
	EXPECT_EQ(run([&] { op(DRCUML_OP_EXIT, 4, { ireg(0) }); }), 6);
}

// Every block starts on a 64-byte boundary, wherever the one before it ended.
TEST_F(DrcBex64, BlocksStartOn64ByteBoundaries)
{
	drcuml_codehandle *second = drcuml_handle_alloc(drcuml, "second");
	// The first block grows by one add per pass, from one to four, so the code ends at a different
	// place each time before the second block is laid down behind it.
	for (uint32_t adds = 0; adds < 4; adds++)
	{
		SCOPED_TRACE(adds);
		EXPECT_EQ(run([&] {
			for (uint32_t n = 0; n <= adds; n++)
				op(DRCUML_OP_ADD, 4, { ireg(0), ireg(0), imm(n + 1) });
		}), 0);
		// Checked after the run, when entry points at the block just generated. Reading the
		// pointer earlier would give the block of the previous pass.
		EXPECT_EQ(uintptr_t(drcuml_handle_codeptr(entry)) % 64, 0u);
		block = drcuml_block_begin(drcuml, 16);
		op(DRCUML_OP_HANDLE, 4, { mem(second) });
		op(DRCUML_OP_EXIT, 4, { imm(7) });
		drcuml_block_end(block);
		EXPECT_EQ(uintptr_t(drcuml_handle_codeptr(second)) % 64, 0u);
		EXPECT_EQ(drcuml_execute(drcuml, second), 7);
	}
}

// Without the debugger when the block is generated, debug emits no code.
TEST_F(DrcBex64, DebugWithoutTheDebuggerEmitsNothing)
{
	// Cleared before either block is built, because the flag is looked at while code is generated.
	machine.cpu()->machine->debug_flags = 0;
	size_t bytes[2];
	for (int debugs = 0; debugs < 2; debugs++)
	{
		// Two blocks with the same exit are built, the first with no debug instruction and the
		// second with eight. The loop bound 8 * debugs gives 0 and then 8.
		drcuml_codehandle *start = drcuml_handle_alloc(drcuml, debugs ? "debugs" : "plain");
		block = drcuml_block_begin(drcuml, 16);
		op(DRCUML_OP_HANDLE, 4, { mem(start) });
		for (int n = 0; n < 8 * debugs; n++)
			op(DRCUML_OP_DEBUG, 4, { imm(0x100 + n) });
		op(DRCUML_OP_EXIT, 4, { imm(5) });
		drcuml_block_end(block);
		// Measured from the handle's code address to the cache top right after the block ends, so
		// alignment padding in front of the block is not counted.
		bytes[debugs] = size_t(drc_cache_top(cache) - static_cast<uint8_t *>(drcuml_handle_codeptr(start)));
		EXPECT_EQ(drcuml_execute(drcuml, start), 5);
	}
	EXPECT_EQ(bytes[1], bytes[0]);
}

TEST_F(DrcBex64, AnOperandOfNoKnownTypeIsFatal)
{
	// 9 stands in for a type outside the ones defined. The error comes up while run() generates
	// the block, so nothing is executed.
	expect_fatal([&] { run([&] { op(DRCUML_OP_MOV, 4, { ireg(0), P{ 9, 0 } }); }); }, "Unexpected parameter type");
}

TEST_F(DrcBex64, ResetWithoutRoomForTheFixedCodeIsFatal)
{
	// Far memory eaten down to a code area too small for the fixed code.
	while (drc_cache_alloc_far(cache, 4096) != nullptr)
	{
	}
	// The first loop stops with up to one 4096-byte piece still free. Small pieces use up that
	// rest, so that what remains cannot hold the fixed code.
	while (drc_cache_alloc_far(cache, 64) != nullptr)
	{
	}
	try
	{
		drcuml_reset(drcuml);
		// Reached only if the reset returned normally. FAIL leaves the test body, so the catch
		// below is the one way to pass.
		FAIL() << "no error";
	}
	catch (const emu_fatalerror &e)
	{
		EXPECT_STREQ(e.text(), "Out of cache space after a reset!");
	}
}

// A callc helper that throws: drcuml_execute ends with the exception.
void throwing_helper(void *param)
{
	// Counts before throwing, so the message carries the number of this call: 1 on the first
	// attempt, 2 on the second. A helper that ran twice in one attempt would show up in the text.
	++*static_cast<int *>(param);
	throw emu_fatalerror("helper failed with %d", *static_cast<int *>(param));
}

TEST_F(DrcBex64, ExceptionFromACallcHelperLeavesExecute)
{
	// Static because generated code is given its address, and shared by both attempts so that the
	// count goes on.
	static int calls = 0;
	for (int attempt = 1; attempt <= 2; attempt++)
	{
		try
		{
			run([&] {
				// Inside a subroutine, so the exception crosses a call level.
				drcuml_codehandle *sub = drcuml_handle_alloc(drcuml, "sub");
				const uint32_t over = 1;
				// The call goes to a handle further down in the same block. The exit with 7 behind
				// it would be reached only if the helper returned.
				op(DRCUML_OP_CALLH, 4, { mem(sub) });
				op(DRCUML_OP_EXIT, 4, { imm(7) });
				op(DRCUML_OP_HANDLE, 4, { mem(sub) });
				op(DRCUML_OP_CALLC, 4, { mem(reinterpret_cast<void *>(&throwing_helper)), mem(&calls) });
				op(DRCUML_OP_JMP, 4, { imm(over) });
				op(DRCUML_OP_LABEL, 4, { imm(over) });
				op(DRCUML_OP_RET, 4, {});
			});
			FAIL() << "no exception";
		}
		catch (const emu_fatalerror &e)
		{
			// Matching the whole text shows that the exception arrived with its formatted message
			// intact and that the helper was called once per attempt.
			EXPECT_EQ(std::string(e.text()), "helper failed with " + std::to_string(attempt));
		}
		// Execution was left in the middle of a subroutine, so the next attempt, and the last run
		// below, start from a flushed cache.
		drcuml_reset(drcuml);
	}
	// The state still runs after the exceptions.
	EXPECT_EQ(run([&] { op(DRCUML_OP_EXIT, 4, { imm(3) }); }), 3);
}

// A float register a block keeps in a host register: a callc helper sees
// its value and may change it, a memory handler's call and a subroutine in
// another block leave it right, and code running into a hash point keeps it.
double helper_saw;
// The helper is called with a null parameter, so the test hands it the machine state through this
// global before running the block.
drcuml_machine_state *helper_state;
// Records f1 and then overwrites it with 10. The doubling itself is done by the FADD that follows
// the call: 10 becomes 20 only if the block reloads f1 from the state, and would become 12 if it
// kept its old 6.
void doubling_helper(void *)
{
	std::memcpy(&helper_saw, &helper_state->f[1], 8);
	const double v = 10;
	std::memcpy(&helper_state->f[1], &v, 8);
}

TEST_F(DrcBex64, HeldFloatRegistersCrossCallsHandlersAndEntryPoints)
{
	drcuml_codehandle *sub = drcuml_handle_alloc(drcuml, "sub");
	// The subroutine is a block of its own, generated first, so the caller cannot rely on having
	// seen which registers it changes. It doubles f1 as a double and f2 as a single.
	block = drcuml_block_begin(drcuml, 16);
	op(DRCUML_OP_HANDLE, 4, { mem(sub) });
	op(DRCUML_OP_FADD, 8, { freg(1), freg(1), freg(1) });
	op(DRCUML_OP_FADD, 4, { freg(2), freg(2), freg(2) });
	op(DRCUML_OP_RET, 4, {});
	drcuml_block_end(block);
	helper_state = ms;
	// A pattern for the upper half of f2. Single-precision results must replace the low 32 bits
	// only, in both blocks.
	const uint64_t upper = 0x5a5a5a5a00000000ull;
	ms->f[2] = upper | 0x3f800000u;   // 1.0f, the upper word kept by singles
	ms->f[3] = 0;
	run([&] {
		op(DRCUML_OP_FFRINT, 8, { freg(1), imm(3), imm(DRCUML_SIZE_DWORD) });
		op(DRCUML_OP_FADD, 8, { freg(1), freg(1), freg(1) });           // 6
		op(DRCUML_OP_CALLC, 4, { mem(reinterpret_cast<void *>(&doubling_helper)), mem(nullptr) });
		op(DRCUML_OP_FADD, 8, { freg(1), freg(1), freg(1) });           // 20
		// The value read is not checked. The access is there for the call to a memory handler,
		// across which f1 must stay 20.
		op(DRCUML_OP_READ, 4, { ireg(0), imm(0), imm(DRCUML_SIZE_DWORD) });
		op(DRCUML_OP_FADD, 8, { freg(1), freg(1), freg(1) });           // 40
		op(DRCUML_OP_CALLH, 4, { mem(sub) });                           // 80; f2 2.0f
		op(DRCUML_OP_FFRINT, 8, { freg(3), imm(5), imm(DRCUML_SIZE_DWORD) });
		// An entry point in the middle of the block that is also reached by running into it. f1
		// and f3 were set before it and are used after it, so 80 + 5 must still give 85.
		op(DRCUML_OP_HASH, 4, { imm(0), imm(0x100) });
		op(DRCUML_OP_FADD, 8, { freg(3), freg(3), freg(1) });           // 85
		op(DRCUML_OP_FTOINT, 8, { ireg(1), freg(3), imm(DRCUML_SIZE_DWORD), imm(DRCUML_FMOD_TRUNC) });
		op(DRCUML_OP_FMUL, 4, { freg(2), freg(2), freg(2) });           // 4.0f
	});
	// The callc helper reads the state record, so seeing 6 means the block wrote f1 back before
	// the call.
	EXPECT_EQ(helper_saw, 6.0);
	EXPECT_EQ(uint32_t(ms->r[1]), 85u);
	double f1;
	std::memcpy(&f1, &ms->f[1], 8);
	EXPECT_EQ(f1, 80.0);
	// f2 went from 1.0f to 2.0f in the subroutine and was squared here to 4.0f, with the upper
	// word untouched.
	EXPECT_EQ(ms->f[2], upper | 0x40800000u);
}

// Every opcode in its largest form: far memory operands, conditions and
// 64-bit immediates. No instruction may pass the per-instruction reserve.
TEST_F(DrcBex64, LargestExpansionOfEveryOpcodeFitsTheReserve)
{
	// The block is generated and measured but never executed, so operands need only be valid
	// addresses, and sequences that make no sense at run time do no harm.
	static uint64_t far[16];
	static drcuml_machine_state record;
	const P m0 = mem(&far[0]), m1 = mem(&far[1]), m2 = mem(&far[2]), m3 = mem(&far[3]);
	// Too wide for a sign-extended 32-bit immediate, so x64 code has to load it separately, which
	// makes the expansion longer.
	const P big = imm(0x123456789abcdef0ull);
	drcuml_codehandle *sub = drcuml_handle_alloc(drcuml, "sub");
	// Each of the four passes over size and condition appends 58 instructions, 232 together. With
	// the handle, the float adds and the return that stays under 512; an opcode added to the list
	// counts four times.
	block = drcuml_block_begin(drcuml, 512);
	op(DRCUML_OP_HANDLE, 4, { mem(sub) });
	// Every float register held in a host register and written, so that
	// each call stores and reloads them all.
	for (int n = 0; n < DRCUML_REG_COUNT; n++)
		op(DRCUML_OP_FADD, 8, { freg(n), freg(n), freg(n) });
	for (uint8_t size : { 4, 8 })
		for (uint8_t cond : { uint8_t(DRCUML_COND_ALWAYS), uint8_t(DRCUML_COND_G) })
		{
			for (uint32_t opc : { DRCUML_OP_ADD, DRCUML_OP_ADDC, DRCUML_OP_SUB, DRCUML_OP_SUBB, DRCUML_OP_AND,
			                      DRCUML_OP_OR, DRCUML_OP_XOR, DRCUML_OP_SHL, DRCUML_OP_SHR, DRCUML_OP_SAR,
			                      DRCUML_OP_ROL, DRCUML_OP_ROR, DRCUML_OP_ROLC, DRCUML_OP_RORC })
				op(opc, size, { m0, m1, m2 }, cond);
			for (uint32_t opc : { DRCUML_OP_MULU, DRCUML_OP_MULS, DRCUML_OP_DIVU, DRCUML_OP_DIVS })
				op(opc, size, { m0, m1, m2, big }, cond);
			op(DRCUML_OP_ROLINS, size, { m0, m1, m2, big }, cond);
			op(DRCUML_OP_ROLAND, size, { m0, m1, m2, m3 }, cond);
			op(DRCUML_OP_CMP, size, { m0, big }, cond);
			op(DRCUML_OP_LZCNT, size, { m0, big }, cond);
			op(DRCUML_OP_BSWAP, size, { m0, m1 }, cond);
			op(DRCUML_OP_SEXT, size, { m0, m1, imm(DRCUML_SIZE_WORD) }, cond);
			op(DRCUML_OP_CARRY, size, { m0, m1 }, cond);
			op(DRCUML_OP_MOV, size, { m0, big }, cond);
			// SET stores the outcome of a condition, so the pass without a condition uses GE in
			// place of ALWAYS, whose value is 0.
			op(DRCUML_OP_SET, size, { m0 }, cond == 0 ? uint8_t(DRCUML_COND_GE) : cond);
			// The size code sits in the low four bits of the last operand and the index scale
			// above them, so 0x20 asks for scale 2, the same layout the random generator uses.
			op(DRCUML_OP_LOAD, size, { m0, mem(far), m1, imm(DRCUML_SIZE_DWORD | 0x20) }, cond);
			op(DRCUML_OP_STORE, size, { mem(far), m1, big, imm(DRCUML_SIZE_DWORD | 0x20) }, cond);
			op(DRCUML_OP_READM, size, { m0, m1, m2, imm(DRCUML_SIZE_DWORD) }, cond);
			op(DRCUML_OP_WRITEM, size, { m0, m1, m2, imm(DRCUML_SIZE_DWORD) }, cond);
			op(DRCUML_OP_GETFLGS, 4, { m0, m1 }, cond);
			op(DRCUML_OP_SETFMOD, 4, { m0 }, cond);
			for (uint32_t opc : { DRCUML_OP_FADD, DRCUML_OP_FSUB, DRCUML_OP_FMUL, DRCUML_OP_FDIV })
				op(opc, size, { m0, m1, m2 }, cond);
			for (uint32_t opc : { DRCUML_OP_FNEG, DRCUML_OP_FABS, DRCUML_OP_FSQRT, DRCUML_OP_FRECIP, DRCUML_OP_FRSQRT,
			                      DRCUML_OP_FMOV })
				op(opc, size, { m0, m1 }, cond);
			op(DRCUML_OP_FCMP, size, { m0, m1 }, cond);
			op(DRCUML_OP_FTOINT, size, { m0, m1, imm(DRCUML_SIZE_QWORD), imm(DRCUML_FMOD_CEIL) }, cond);
			op(DRCUML_OP_FFRINT, size, { m0, m1, imm(DRCUML_SIZE_QWORD) }, cond);
			op(DRCUML_OP_FFRFLT, size, { m0, m1, imm(DRCUML_SIZE_DWORD) }, cond);
			op(DRCUML_OP_FLOAD, size, { m0, mem(far), m1 }, cond);
			op(DRCUML_OP_FSTORE, size, { mem(far), m1, m0 }, cond);
			op(DRCUML_OP_FREAD, size, { m0, m1, imm(DRCUML_SPACE_PROGRAM) }, cond);
			op(DRCUML_OP_FWRITE, size, { m0, m1, imm(DRCUML_SPACE_PROGRAM) }, cond);
			op(DRCUML_OP_HASHJMP, 4, { m0, m1, mem(sub) }, cond);
			op(DRCUML_OP_EXH, 4, { mem(sub), m1 }, cond);
			op(DRCUML_OP_CALLC, 4, { mem(reinterpret_cast<void *>(&throwing_helper)), m1 }, cond);
			op(DRCUML_OP_RECOVER, 4, { m0, imm(DRCUML_MAPVAR_M0) }, cond);
			op(DRCUML_OP_SAVE, 4, { mem(&record) }, cond);
			op(DRCUML_OP_RESTORE, 4, { mem(&record) }, cond);
			op(DRCUML_OP_DEBUG, 4, { m0 }, cond);
		}
	op(DRCUML_OP_RET, 4, {});
	drcuml_block_end(block);
	// Guards against a measurement that was never taken, which would pass the limit below without
	// showing anything.
	EXPECT_GT(drcbe_x64_max_instruction_bytes(), 0u);
	EXPECT_LE(drcbe_x64_max_instruction_bytes(), size_t(DRCBEX64_MAX_INST_BYTES));
}

/* ----- random blocks on both back ends ----- */

// The memory a block may touch: one window in ordinary memory (reached
// through 64-bit addresses) and one in the near cache region (reached
// rip-relatively by the native code).
struct window
{
	// The fields are separate slots for 32-bit and 64-bit integers and for single and double
	// floats, so a direct operand always finds a slot of its own width. Integer slots may still be
	// filled from any kind of data.
	uint32_t m32[4];
	uint64_t m64[4];
	float    ff[2];
	double   fd[2];
	// The target of indexed loads and stores. The generator's largest index is 7; scaled by 8 and
	// with an 8-byte access it ends at 7 * 8 + 8 = 64, inside the array.
	uint8_t  bytes[72];
};
// The random test fills the window in 8-byte steps, so a size that is not a multiple of 8 would
// make the last step write past its end.
static_assert(sizeof(window) % 8 == 0, "window layout");

// Memory operands in a generated block are window offsets marked with
// this base; region 1 is the near window.
constexpr uint64_t MARK = 0x5a5a000000000000ull;

// One back end with everything its runs touch: its own cache, state and pair of windows. Generated
// code restores its registers from init at the start and saves them to out at the end, so the
// comparison needs only these records and windows.
struct side
{
	scoped_cache          cache{ 2 << 20 };
	drcuml_state *        drcuml = nullptr;
	drcuml_codehandle *   entry = nullptr;
	window *              near = nullptr;
	window                far;
	drcuml_machine_state  init, out;
};

// Builds an instruction outside any block, with unused operands left zero. That lets a body be
// kept as a plain list, shortened, and run on both sides.
drcuml_instruction ins(uint32_t op, uint8_t size, std::initializer_list<P> params, uint8_t cond = DRCUML_COND_ALWAYS)
{
	drcuml_instruction inst = {};
	inst.opcode = op;
	inst.size = size;
	inst.condition = cond;
	for (const P &p : params)
		inst.param[inst.numparams++] = p;
	return inst;
}

// Produces instruction lists that both back ends must run alike. Registers are split by width: i0,
// i1, i2, i6, i7 and f0 to f4 are used as 32-bit values, the others as 64-bit ones. The comparison
// depends on this split, since it ignores the upper half of the narrow registers.
class random_blocks
{
public:
	// The seed alone decides the sequence of blocks, so a reported seed and block number lead back
	// to the same block.
	explicit random_blocks(uint32_t seed) : rng(seed) {}

	std::vector<drcuml_instruction> make();

private:
	std::mt19937_64 rng;
	// Counts on across blocks and is never reset, so no label number is used twice, even for jumps
	// nested in one another.
	uint32_t labels = 0;

	// Gives 0 to n - 1; n must not be zero.
	uint64_t pick(uint64_t n) { return rng() % n; }
	bool chance(unsigned percent) { return pick(100) < percent; }
	// Draws 60% from the edge values, 20% sign-extended 32-bit numbers and 20% full 64-bit ones.
	// The middle group fits the short immediate form of x64 instructions, the last mostly does
	// not, so both encodings come up.
	uint64_t interesting()
	{
		static const uint64_t values[] = { 0, 1, 2, 7, 31, 32, 33, 63, 64, 0x7f, 0x80, 0xff, 0x7fff, 0x8000,
		                                   0x7fffffff, 0x80000000, 0xffffffff, 0x100000000ull,
		                                   0x7fffffffffffffffull, 0x8000000000000000ull, ~0ull, ~1ull };
		if (chance(60))
			return values[pick(sizeof(values) / sizeof(values[0]))];
		return chance(50) ? uint64_t(int64_t(int32_t(rng()))) : rng();
	}
	// Bit 32 picks the window and the low 16 bits hold the offset. The second 64-bit slot lies at
	// offset 24, so in the near window it becomes 0x5a5a000100000018. run() turns this into an
	// address for its side.
	P window_param(size_t offset) { return { MEM, MARK | (pick(2) << 32) | offset }; }
	// These lists must agree with the wide registers in DrcBex64Differential_diff(). A narrow
	// register added to the wide list would be compared with upper bits that a 32-bit instruction
	// need not define.
	int ireg_of(bool q) { static const int r32[] = { 0, 1, 2, 6, 7 }, r64[] = { 3, 4, 5, 8, 9 }; return q ? r64[pick(5)] : r32[pick(5)]; }
	P int_out(bool q)
	{
		if (chance(75))
			return ireg(ireg_of(q));
		return q ? window_param(offsetof(window, m64) + 8 * pick(4)) : window_param(offsetof(window, m32) + 4 * pick(4));
	}
	// An immediate 30% of the time, otherwise a register or a window slot just as for a
	// destination. Sources can therefore be the same place as the result.
	P int_in(bool q)
	{
		const unsigned k = unsigned(pick(10));
		if (k < 3)
			return imm(interesting());
		return int_out(q);
	}
	// Singles stay in f0 to f4 and doubles in f5 to f9, matching the float mask used in the
	// comparison.
	P float_reg(bool dbl) { return freg(dbl ? 5 + int(pick(5)) : int(pick(5))); }
	P float_op(bool dbl)
	{
		if (chance(80))
			return float_reg(dbl);
		return dbl ? window_param(offsetof(window, fd) + 8 * pick(2)) : window_param(offsetof(window, ff) + 4 * pick(2));
	}
	// Gives 0x80 to 0x8f and never 0, which one() uses for an instruction without a condition.
	uint8_t condition() { return uint8_t(0x80 | pick(16)); }
	void append(std::vector<drcuml_instruction> &list, uint32_t op, uint8_t size, uint8_t cond,
	            std::initializer_list<P> params)
	{
		list.push_back(ins(op, size, params, cond));
	}
	void one(std::vector<drcuml_instruction> &list);
};

// Appends one random operation to the list, which can take several instructions: an address mask
// in front of a memory access, or a jump with its label. Most cases share the width q and an
// optional condition drawn up front. Of the 21 choices only 20 falls to the default, the jump.
void random_blocks::one(std::vector<drcuml_instruction> &list)
{
	const bool q = chance(50);
	const uint8_t size = q ? 8 : 4;
	const uint8_t cond = chance(15) ? condition() : 0;
	switch (pick(21))
	{
		case 19:
		{
			// Through the program space, at 0-0xff.
			P address = imm(pick(0xf9));
			// Immediate addresses end at 0xf8, so an 8-byte access reaches at most 0xff. A
			// register address is masked with 0xf8 to keep the same limit. The mask is
			// unconditional: if it could be skipped, the access might still run with a wild
			// address.
			if (chance(40))
			{
				const int r = ireg_of(false);
				append(list, DRCUML_OP_AND, 4, 0, { ireg(r), ireg(r), imm(0xf8) });
				address = ireg(r);
			}
			// A size code from 0 to 2 for 32-bit instructions, up to 3 for 64-bit ones, so an
			// access is never wider than its instruction.
			const unsigned access = unsigned(pick(q ? 4 : 3));
			switch (pick(6))
			{
				case 0: append(list, DRCUML_OP_READ, size, cond, { int_out(q), address, imm(access) }); break;
				case 1: append(list, DRCUML_OP_WRITE, size, cond, { address, int_in(q), imm(access) }); break;
				case 2:
					// The term access == 0 turns size code 0 into 1, so masked accesses are never
					// bytes. The mask operand is 64 bits wide only for size code 3. WRITEM below
					// follows the same rule.
					append(list, DRCUML_OP_READM, size, cond, { int_out(q), address, int_in(access == 3), imm(access | (access == 0)) });
					break;
				case 3:
					append(list, DRCUML_OP_WRITEM, size, cond, { address, int_in(q), int_in(access == 3), imm(access | (access == 0)) });
					break;
				case 4: append(list, DRCUML_OP_FREAD, size, cond, { float_op(q), address, imm(DRCUML_SPACE_PROGRAM) }); break;
				default: append(list, DRCUML_OP_FWRITE, size, cond, { address, float_op(q), imm(DRCUML_SPACE_PROGRAM) }); break;
			}
			break;
		}
		case 0: case 1: case 2:
		{
			static const uint32_t ops[] = { DRCUML_OP_ADD, DRCUML_OP_ADDC, DRCUML_OP_SUB, DRCUML_OP_SUBB, DRCUML_OP_AND,
			                                DRCUML_OP_OR, DRCUML_OP_XOR };
			const P dst = int_out(q);
			// The first source repeats the destination 40% of the time on purpose, as x64
			// arithmetic works in place and a generator may treat that form separately.
			append(list, ops[pick(7)], size, cond, { dst, chance(40) ? dst : int_in(q), int_in(q) });
			break;
		}
		case 3: case 4:
		{
			static const uint32_t ops[] = { DRCUML_OP_SHL, DRCUML_OP_SHR, DRCUML_OP_SAR, DRCUML_OP_ROL, DRCUML_OP_ROR,
			                                DRCUML_OP_ROLC, DRCUML_OP_RORC };
			// Shift counts come from the same edge values as other operands, so 0, 31, 32, 63, 64
			// and counts beyond the operand width are all possible.
			append(list, ops[pick(7)], size, cond, { int_out(q), int_in(q), int_in(q) });
			break;
		}
		case 5: case 6:
			append(list, chance(50) ? DRCUML_OP_CMP : DRCUML_OP_TEST, size, cond, { int_in(q), int_in(q) });
			break;
		case 7:
		{
			static const uint32_t ops[] = { DRCUML_OP_MULU, DRCUML_OP_MULS, DRCUML_OP_DIVU, DRCUML_OP_DIVS };
			const P lo = int_out(q);
			// Both results are sent to one place at least 30% of the time. Either source may be 0,
			// so division by zero occurs and has to end alike on both sides.
			append(list, ops[pick(4)], size, cond, { lo, chance(30) ? lo : int_out(q), int_in(q), int_in(q) });
			break;
		}
		case 8:
			append(list, DRCUML_OP_MOV, size, cond, { int_out(q), int_in(q) });
			break;
		case 9:
			switch (pick(5))
			{
				// The source size is narrower than the result: codes 0 to 2 for a 64-bit
				// instruction, 0 and 1 for a 32-bit one.
				case 0: append(list, DRCUML_OP_SEXT, size, cond, { int_out(q), int_in(q), imm(pick(q ? 3 : 2)) }); break;
				case 1: append(list, DRCUML_OP_ROLAND, size, cond, { int_out(q), int_in(q), int_in(q), int_in(q) }); break;
				case 2: append(list, DRCUML_OP_ROLINS, size, cond, { int_out(q), int_in(q), int_in(q), int_in(q) }); break;
				case 3: append(list, DRCUML_OP_LZCNT, size, cond, { int_out(q), int_in(q) }); break;
				default: append(list, DRCUML_OP_BSWAP, size, cond, { int_out(q), int_in(q) }); break;
			}
			break;
		case 10:
			// SET takes condition() rather than cond, which is usually 0 and would leave it
			// nothing to test.
			if (chance(50))
				append(list, DRCUML_OP_CARRY, size, cond, { int_in(q), int_in(q) });
			else
				append(list, DRCUML_OP_SET, size, condition(), { int_out(q) });
			break;
		case 11:
		{
			// load/loads/store at a window index.
			const unsigned esize = unsigned(pick(q ? 4 : 3)), scale = unsigned(pick(4));
			// Size and scale are drawn independently, so an index can step by less or more than
			// the access width. The array in the window is large enough for any pairing.
			const P base = window_param(offsetof(window, bytes));
			const P index = imm(pick(8));
			if (chance(50))
				append(list, chance(50) ? DRCUML_OP_LOAD : DRCUML_OP_LOADS, size, cond,
				       { int_out(q), base, index, imm(esize | scale << 4) });
			else
				append(list, DRCUML_OP_STORE, size, cond, { base, index, int_in(q), imm(esize | scale << 4) });
			break;
		}
		case 12:
			switch (pick(4))
			{
				case 0: append(list, DRCUML_OP_GETFLGS, 4, cond, { int_out(false), imm(pick(32)) }); break;
				// Half the modes are 0 to 3; the rest are arbitrary 32-bit operands, so the two
				// ends must also agree on what they do with values beyond that range.
				case 1: append(list, DRCUML_OP_SETFMOD, 4, cond, { chance(50) ? imm(pick(4)) : int_in(false) }); break;
				case 2: append(list, DRCUML_OP_GETFMOD, 4, cond, { int_out(false) }); break;
				default: append(list, DRCUML_OP_GETEXP, 4, cond, { int_out(false) }); break;
			}
			break;
		case 13: case 14:
		{
			static const uint32_t ops[] = { DRCUML_OP_FADD, DRCUML_OP_FSUB, DRCUML_OP_FMUL, DRCUML_OP_FDIV };
			append(list, ops[pick(4)], size, cond, { float_op(q), float_op(q), float_op(q) });
			break;
		}
		case 15:
		{
			static const uint32_t ops[] = { DRCUML_OP_FNEG, DRCUML_OP_FABS, DRCUML_OP_FSQRT, DRCUML_OP_FRECIP,
			                                DRCUML_OP_FRSQRT, DRCUML_OP_FMOV };
			append(list, ops[pick(6)], size, cond, { float_op(q), float_op(q) });
			break;
		}
		case 16:
			append(list, DRCUML_OP_FCMP, size, cond, { float_op(q), float_op(q) });
			break;
		case 17:
		{
			// The width of the other side of a conversion, chosen apart from q. Its operand is
			// drawn from the registers of that width, and size code 3 or 2 tells the instruction
			// which it is.
			const bool qword = chance(50);
			switch (pick(5))
			{
				case 0: append(list, DRCUML_OP_FTOINT, size, cond, { int_out(qword), float_op(q), imm(qword ? 3 : 2), imm(pick(5)) }); break;
				case 1: append(list, DRCUML_OP_FFRINT, size, cond, { float_op(q), int_in(qword), imm(qword ? 3 : 2) }); break;
				case 2: append(list, DRCUML_OP_FFRFLT, size, cond, { float_op(q), float_op(qword), imm(qword ? 3 : 2) }); break;
				case 3: append(list, DRCUML_OP_FRNDS, 8, cond, { float_op(true), float_op(true) }); break;
				default:
				{
					const P base = window_param(offsetof(window, bytes));
					if (chance(50))
						append(list, DRCUML_OP_FLOAD, size, cond, { float_op(q), base, imm(pick(8)) });
					else
						append(list, DRCUML_OP_FSTORE, size, cond, { base, imm(pick(8)), float_op(q) });
					break;
				}
			}
			break;
		}
		default:
		{
			// A conditional jump over the next instruction.
			const uint32_t label = ++labels;
			// one() may append several instructions, among them a further jump. Placing the label
			// after whatever it added means the jump skips the whole group, including an address
			// mask and the access relying on it.
			append(list, DRCUML_OP_JMP, 4, condition(), { imm(label) });
			one(list);
			append(list, DRCUML_OP_LABEL, 4, 0, { imm(label) });
			break;
		}
	}
}

// Draws 4 to 23 operations. A quarter of them are followed directly by a conditional MOV or SET,
// so flags are read where a back end might have wrongly taken them for unused.
std::vector<drcuml_instruction> random_blocks::make()
{
	std::vector<drcuml_instruction> list;
	const unsigned count = 4 + unsigned(pick(20));
	for (unsigned i = 0; i < count; i++)
	{
		one(list);
		// Flag readers right behind producers exercise the skip rule.
		if (chance(25))
		{
			const bool q = chance(50);
			if (chance(50))
				append(list, DRCUML_OP_MOV, q ? 8 : 4, condition(), { int_out(q), int_in(q) });
			else
				append(list, DRCUML_OP_SET, q ? 8 : 4, condition(), { int_out(q) });
		}
	}
	return list;
}

// One draw in three is raw random bits, the others come from the tables. A single is returned with
// its upper word zero.
uint64_t random_bits(std::mt19937_64 &rng, bool dbl)
{
	static const uint64_t d[] = { 0, 0x8000000000000000ull, 0x3ff0000000000000ull, 0xbff8000000000000ull,
	                              0x4004000000000000ull, 0x7ff0000000000000ull, 0xfff0000000000000ull,
	                              0x7ff8000000000000ull, 0x7ff4000000000001ull, 0x41dfffffffc00000ull,
	                              0xc1e0000000100000ull, 0x43e0000000000000ull, 0x0000000000000001ull };
	static const uint32_t f[] = { 0, 0x80000000, 0x3f800000, 0xbfc00000, 0x40200000, 0x7f800000,
	                              0xff800000, 0x7fc00000, 0x7fa00001, 0x4effffff, 0xcf000000, 0x00000001 };
	if (rng() % 3 == 0)
		return dbl ? rng() : uint32_t(rng());
	return dbl ? d[rng() % (sizeof(d) / sizeof(d[0]))] : f[rng() % (sizeof(f) / sizeof(f[0]))];
}

class DrcBex64Differential : public ::testing::Test
{
protected:
	// Side 0 is the portable back end and side 1 the native one. Differences are printed in that
	// order, as portable/native.
	void SetUp() override
	{
		NATIVE_OR_SKIP();
		const drcbe_interface *backends[2] = { &drcbe_portable_be_interface, &drcbe_x64_be_interface };
		for (int s = 0; s < 2; s++)
		{
			sides[s].drcuml = drcuml_alloc_backend(backends[s], machine.cpu(), sides[s].cache, 0, 1, 32, 0);
			ASSERT_NE(sides[s].drcuml, nullptr);
			sides[s].entry = drcuml_handle_alloc(sides[s].drcuml, "entry");
			// Allocated once but used after the reset at the start of every run, so near memory
			// has to outlive drcuml_reset().
			sides[s].near = static_cast<window *>(drc_cache_alloc_near(sides[s].cache, sizeof(window)));
			ASSERT_NE(sides[s].near, nullptr);
		}
	}
	void TearDown() override
	{
		for (side &s : sides)
			if (s.drcuml != nullptr)
				drcuml_free(s.drcuml);
	}

	// Runs the body on one side from its init record; the result is in out.
	void run(side &s, const std::vector<drcuml_instruction> &body)
	{
		// Every run starts with an empty cache, so thousands of blocks can pass through it without
		// filling it up.
		drcuml_reset(s.drcuml);
		// The four extra places are for the handle and restore in front of the body and the save
		// and exit behind it.
		drcuml_block *block = drcuml_block_begin(s.drcuml, uint32_t(body.size() + 4));
		drcuml_block_append(block, DRCUML_OP_HANDLE, 4, 0, { mem(s.entry) });
		// Loads the full register record, so nothing left from an earlier run can reach the body.
		drcuml_block_append(block, DRCUML_OP_RESTORE, 4, 0, { mem(&s.init) });
		for (drcuml_instruction inst : body)
		{
			// Marked operands are replaced by the addresses of this side's windows. inst is a
			// copy, so the body keeps its marks and can run on the other side. Only memory
			// operands are looked at; an immediate that happens to match the mark stays as it is.
			for (unsigned p = 0; p < inst.numparams; p++)
				if (inst.param[p].type == MEM && (inst.param[p].value & 0xffff000000000000ull) == MARK)
				{
					window *w = (inst.param[p].value >> 32) & 1 ? s.near : &s.far;
					inst.param[p].value = uint64_t(uintptr_t(reinterpret_cast<uint8_t *>(w) + (inst.param[p].value & 0xffff)));
				}
			drcuml_block_append(block, inst.opcode, inst.size, inst.condition,
			                    { inst.param[0], inst.param[1], inst.param[2], inst.param[3] });
			// The append above always passes four operands, so the count it recorded is set back
			// to the real one. nextinst already points past the instruction just added, hence the
			// - 1.
			block->inst[block->nextinst - 1].numparams = inst.numparams;
		}
		drcuml_block_append(block, DRCUML_OP_SAVE, 4, 0, { mem(&s.out) });
		drcuml_block_append(block, DRCUML_OP_EXIT, 4, 0, { imm(0) });
		drcuml_block_end(block);
		drcuml_execute(s.drcuml, s.entry);
	}

	// Works on the body before its marks are replaced, so window operands appear as marks and
	// offsets and the text is the same for both sides.
	std::string listing(const std::vector<drcuml_instruction> &body)
	{
		std::string text;
		for (const drcuml_instruction &inst : body)
		{
			char line[256];
			drcuml_disasm(&inst, line, sizeof(line), nullptr);
			text += std::string("  ") + line + "\n";
		}
		return text;
	}

	// Both sides share this one machine and therefore one program space, which is why the
	// comparison puts the space back before each side runs.
	drc_machine machine;
	side sides[2];
};

// What differs after running the body on both sides from init and w.
// The first 256 bytes of the CPU's program space.
struct space_bytes
{
	uint8_t bytes[256];
};

// Goes through the byte accessors, as space_write() does, so the saved image can be put back
// whatever the byte order of the space.
space_bytes space_read(address_space *space)
{
	space_bytes b;
	for (uint32_t a = 0; a < 256; a++)
		b.bytes[a] = space->accessors.read_byte(space, a);
	return b;
}

void space_write(address_space *space, const space_bytes &b)
{
	for (uint32_t a = 0; a < 256; a++)
		space->accessors.write_byte(space, a, b.bytes[a]);
}

// Gives both sides the same registers, windows and program space, runs them in turn and names what
// ended up different. An empty string means equal. The runner must leave its result in the side's
// out record, as DrcBex64Differential::run() does.
std::string DrcBex64Differential_diff(side *sides, address_space *space, const std::function<void(side &)> &runner,
                                      const drcuml_machine_state &init, const window &w)
{
	// Taken on each call, so a run starts from whatever earlier ones left in the space. What
	// matters is that both sides get the same bytes.
	const space_bytes before = space_read(space);
	space_bytes after[2];
	for (int k = 0; k < 2; k++)
	{
		side &s = sides[k];
		s.init = init;
		s.far = w;
		*s.near = w;
		space_write(space, before);
		runner(s);
		after[k] = space_read(space);
	}
	const drcuml_machine_state &a = sides[0].out, &b = sides[1].out;
	std::string diff;
	for (int r = 0; r < DRCUML_REG_COUNT; r++)
	{
		// The same split as in random_blocks::ireg_of(). The upper half of the other registers is
		// left out of the comparison.
		const bool wide = r == 3 || r == 4 || r == 5 || r == 8 || r == 9;
		const uint64_t mask = wide ? ~0ull : 0xffffffffull;
		if ((a.r[r] & mask) != (b.r[r] & mask))
		{
			char text[64];
			std::snprintf(text, sizeof(text), "i%d(%llx/%llx) ", r, (unsigned long long)(a.r[r] & mask),
			              (unsigned long long)(b.r[r] & mask));
			diff += text;
		}
		const uint64_t fmask = r >= 5 ? ~0ull : 0xffffffffull;
		if ((a.f[r] & fmask) != (b.f[r] & fmask))
		{
			char text[64];
			std::snprintf(text, sizeof(text), "f%d(%llx/%llx) ", r, (unsigned long long)(a.f[r] & fmask),
			              (unsigned long long)(b.f[r] & fmask));
			diff += text;
		}
	}
	if (a.exp != b.exp) diff += "exp ";
	if (a.fmod != b.fmod) diff += "fmod ";
	if (a.flags != b.flags) diff += "flags(" + std::to_string(a.flags) + "/" + std::to_string(b.flags) + ") ";
	for (int k = 0; k < 2; k++)
	{
		const window &wa = k ? *sides[0].near : sides[0].far, &wb = k ? *sides[1].near : sides[1].far;
		// Compares whole windows, so a store that lands at the wrong offset or spills into a
		// neighbouring slot is caught too.
		if (std::memcmp(&wa, &wb, sizeof(window)) != 0)
			diff += k ? "near-memory " : "far-memory ";
	}
	if (std::memcmp(&after[0], &after[1], sizeof(space_bytes)) != 0)
		diff += "space-memory ";
	return diff;
}

TEST_F(DrcBex64Differential, RandomBlocksEndEqualOnBothBackEnds)
{
	const char *seedtext = std::getenv("DRUX_DRC_SEED");
	const char *counttext = std::getenv("DRUX_DRC_BLOCKS");
	// Base 0 lets the variables be given in decimal or hex. Repeating a failure takes the seed and
	// a block count greater than the reported number.
	const uint32_t seed = seedtext != nullptr ? uint32_t(std::strtoul(seedtext, nullptr, 0)) : 82;
	const unsigned blocks = counttext != nullptr ? unsigned(std::strtoul(counttext, nullptr, 0)) : 10000;
	random_blocks gen(seed);
	// A stream apart from the generator's, so the start values do not depend on how many numbers a
	// block used up.
	std::mt19937_64 rng(seed ^ 0x9e3779b9u);
	address_space *space = static_cast<address_space *>(machine.cpu()->space[ADDRESS_SPACE_PROGRAM]);
	ASSERT_NE(space, nullptr);
	unsigned failures = 0;
	// Stops after three differing blocks, since each one is shrunk by many further runs.
	for (unsigned n = 0; n < blocks && failures < 3; n++)
	{
		std::vector<drcuml_instruction> body = gen.make();
		drcuml_machine_state init = {};
		for (int r = 0; r < DRCUML_REG_COUNT; r++)
		{
			// Narrow registers get 64 random bits as well, so code that lets their upper half slip
			// into a 32-bit result is likely to differ.
			init.r[r] = rng();
			init.f[r] = random_bits(rng, r >= 5);
		}
		init.exp = uint32_t(rng());
		init.fmod = uint8_t(rng() % 4);
		init.flags = uint8_t(rng() % 32);
		window w;
		for (size_t i = 0; i < sizeof(w); i += 8)
		{
			const uint64_t v = random_bits(rng, true);
			std::memcpy(reinterpret_cast<uint8_t *>(&w) + i, &v, 8);
		}
		// Used only for shrinking. A shortened list may no longer form a valid block, for instance
		// when a jump has lost its label; an exception then counts as no difference and the
		// instruction stays in.
		auto differs = [&](const std::vector<drcuml_instruction> &b) {
			try
			{
				return DrcBex64Differential_diff(sides, space, [&](side &s) { run(s, b); }, init, w);
			}
			catch (const std::exception &)
			{
				return std::string();
			}
		};
		std::string diff = DrcBex64Differential_diff(sides, space, [&](side &s) { run(s, body); }, init, w);
		if (diff.empty())
			continue;
		failures++;
		// The smallest block that still differs, for the report.
		for (size_t i = 0; i < body.size();)
		{
			// Tries the body without instruction i. If it still differs, i stays put, because the
			// next instruction has moved into that place; otherwise the instruction is needed and
			// i moves on.
			std::vector<drcuml_instruction> shorter = body;
			shorter.erase(shorter.begin() + long(i));
			if (!differs(shorter).empty())
				body = shorter;
			else
				i++;
		}
		ADD_FAILURE() << "block " << n << " (seed " << seed << ") differs in: " << differs(body) << "\n"
		              << listing(body);
	}
}

} // namespace

namespace {

// Accesses at a register index one after another, on both back ends: the
// index reloaded after a load into it, after an access that was skipped,
// and at a label that a jump reaches with another index.
TEST_F(DrcBex64Differential, AccessesAtARegisterIndexInARowEndEqual)
{
	address_space *space = static_cast<address_space *>(machine.cpu()->space[ADDRESS_SPACE_PROGRAM]);
	window w = {};
	// Byte k holds k + 1, so a loaded value tells which index was really used.
	for (unsigned k = 0; k < sizeof(w.bytes); k++)
		w.bytes[k] = uint8_t(k + 1);
	const uint32_t B = DRCUML_SIZE_BYTE;
	for (uint64_t region : { 0ull, 1ull << 32 })
	{
		const P bytes = { MEM, MARK | region | offsetof(window, bytes) };
		// The first body loads 1 from index 0 into i1 and then 2 from index 1; a stale index would
		// give 1 again. In the second, the compare sets zero, so the load at i3 is skipped and the
		// store must still work out index 5 itself, writing 3 there. The third goes round the
		// label with i1 at 1, 2 and 3. Scaled by 2 it loads 3, 5 and 7, leaving 15 in i5.
		const std::vector<drcuml_instruction> bodies[] = {
			{ ins(DRCUML_OP_MOV, 4, { ireg(1), imm(0) }), ins(DRCUML_OP_LOAD, 4, { ireg(1), bytes, ireg(1), imm(B) }),
			  ins(DRCUML_OP_LOAD, 4, { ireg(2), bytes, ireg(1), imm(B) }) },
			{ ins(DRCUML_OP_MOV, 4, { ireg(1), imm(2) }), ins(DRCUML_OP_MOV, 4, { ireg(3), imm(5) }),
			  ins(DRCUML_OP_LOAD, 4, { ireg(2), bytes, ireg(1), imm(B) }), ins(DRCUML_OP_CMP, 4, { ireg(3), ireg(3) }),
			  ins(DRCUML_OP_LOAD, 4, { ireg(2), bytes, ireg(3), imm(B) }, DRCUML_COND_NZ),
			  ins(DRCUML_OP_STORE, 4, { bytes, ireg(3), ireg(2), imm(B) }) },
			{ ins(DRCUML_OP_MOV, 4, { ireg(1), imm(1) }), ins(DRCUML_OP_LOAD, 4, { ireg(2), bytes, ireg(1), imm(B) }),
			  ins(DRCUML_OP_LABEL, 4, { imm(1) }), ins(DRCUML_OP_LOAD, 4, { ireg(4), bytes, ireg(1), imm(B | 0x10) }),
			  ins(DRCUML_OP_ADD, 4, { ireg(5), ireg(5), ireg(4) }), ins(DRCUML_OP_ADD, 4, { ireg(1), ireg(1), imm(1) }),
			  ins(DRCUML_OP_CMP, 4, { ireg(1), imm(4) }), ins(DRCUML_OP_JMP, 4, { imm(1) }, DRCUML_COND_NZ) },
		};
		for (const std::vector<drcuml_instruction> &body : bodies)
		{
			// The registers start at zero because the bodies write 32-bit results to i3, i4 and
			// i5, which are compared at full width; random upper halves could show as differences.
			const std::string diff =
			    DrcBex64Differential_diff(sides, space, [&](side &s) { run(s, body); }, drcuml_machine_state{}, w);
			EXPECT_EQ(diff, "") << listing(body);
		}
	}
}

// Flags read by getflgs straight after the instruction that sets them, on
// both back ends: carry, overflow, zero and sign, in every mask.
TEST_F(DrcBex64Differential, FlagsReadStraightAfterTheirProducerEndEqual)
{
	struct producer
	{
		uint32_t opcode;
		uint8_t  size;
		uint64_t a, b;
	};
	const producer producers[] = {
		{ DRCUML_OP_ADD, 4, 0x7fffffff, 1 },          // V S
		{ DRCUML_OP_ADD, 4, 0xffffffff, 1 },          // C Z
		{ DRCUML_OP_SUB, 8, 0x8000000000000000ull, 1 },   // V
		{ DRCUML_OP_CMP, 4, 3, 5 },                   // C S
		{ DRCUML_OP_CMP, 8, 5, 5 },                   // Z
		{ DRCUML_OP_AND, 4, 0x80000000, 0x80000001 }, // S
	};
	address_space *space = static_cast<address_space *>(machine.cpu()->space[ADDRESS_SPACE_PROGRAM]);
	for (const producer &pr : producers)
		for (uint32_t mask : { 0x1fu, 0x05u, 0x0au, 0x10u, 0x02u })
		{
			// The operands go through registers, so the producer is a register form and its flags
			// come from the instruction itself.
			std::vector<drcuml_instruction> body = { ins(DRCUML_OP_MOV, pr.size, { ireg(3), imm(pr.a) }),
				                                     ins(DRCUML_OP_MOV, pr.size, { ireg(4), imm(pr.b) }) };
			// CMP has no destination and takes two operands; the other producers write back to i3.
			if (pr.opcode == DRCUML_OP_CMP)
				body.push_back(ins(pr.opcode, pr.size, { ireg(3), ireg(4) }));
			else
				body.push_back(ins(pr.opcode, pr.size, { ireg(3), ireg(3), ireg(4) }));
			body.push_back(ins(DRCUML_OP_GETFLGS, 4, { ireg(0), imm(mask) }));
			// Sets the flags anew, so GETFLGS is the only reader of the producer's flags. A back
			// end that works out just the flags still needed has to take them from the mask alone.
			body.push_back(ins(DRCUML_OP_TEST, 4, { ireg(4), imm(0) }));
			const std::string diff =
			    DrcBex64Differential_diff(sides, space, [&](side &s) { run(s, body); }, drcuml_machine_state{}, window{});
			EXPECT_EQ(diff, "") << listing(body);
		}
}

} // namespace
