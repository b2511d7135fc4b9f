// test_drcumldasm.cpp - UML text and the block log.
#include "drctest.h"
#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcumldasm.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

constexpr uint32_t IM = DRCUML_PTYPE_IMMEDIATE, IR = DRCUML_PTYPE_INT_REGISTER, FR = DRCUML_PTYPE_FLOAT_REGISTER,
                   MV = DRCUML_PTYPE_MAPVAR, ME = DRCUML_PTYPE_MEMORY;

// Static storage fixes the address before the golden table is built. MEMR takes byte offsets, so
// MEMR(24) is regs[3], the last element inside the 32-byte symbol.
uint64_t regs[4];        // named "regs" (32 bytes)
// OperandForms prints its raw address. The random test gives it a long name instead, in a drcuml
// state of its own.
uint64_t unnamed[2];     // no symbol

// These expand to a braced type and value pair, so they fit where a drcuml_parameter initialiser
// is expected. Nothing checks the range of n.
#define I(n) { IR, DRCUML_REG_I0 + (n) }
#define F(n) { FR, DRCUML_REG_F0 + (n) }
#define K(v) { IM, uint64_t(v) }
#define MEMR(off) { ME, uint64_t(uintptr_t(reinterpret_cast<uint8_t *>(regs) + (off))) }
// The handle does not exist until SetUp() has run, long after this table is initialised, so the
// rows carry a placeholder that make() replaces.
#define H { ME, 0 }     // patched to the handle
#define STR { ME, 1 }   // patched to the string

// One instruction in table form with the exact text expected for it. Parameters a row leaves out
// are zeroed.
struct dasm_case
{
	uint32_t opcode;
	// A size of 8 shows in the mnemonic: add becomes dadd-style "d" names, and the floating-point
	// forms switch from "fs" to "fd".
	uint8_t  size, condition, flags, numparams;
	drcuml_parameter param[4];
	// Compared byte for byte, so padding counts: the mnemonic fills eight columns even without
	// operands, as in "nop" followed by five spaces.
	const char *text;
};

// Operands come first, then the condition, then the flag letters in the order U, S, Z, V, C. A
// condition keeps its comma even without operands, hence "ret     ,ge". Packed size operands split
// into two hex digits: for loads 0x20 is low digit 0 (byte) with scale digit 2 (x4), giving
// "byte_x4", while 0x22 is a dword whose scale matches its size and prints plain "dword". For read
// and write the high digit picks the space, so 0x13 is "data_qword". Register numbers out of range
// appear in hex with a question mark.
const dasm_case golden[] = {
	{ DRCUML_OP_HANDLE, 4, 0, 0, 1, { H }, "handle  entry" },
	{ DRCUML_OP_HASH, 4, 0, 0, 2, { K(1), K(0x1234) }, "hash    $1,$1234" },
	{ DRCUML_OP_LABEL, 4, 0, 0, 1, { K(0x12) }, "label   $12" },
	{ DRCUML_OP_COMMENT, 4, 0, 0, 1, { STR }, "comment hello" },
	{ DRCUML_OP_MAPVAR, 4, 0, 0, 2, { { MV, DRCUML_MAPVAR_M0 + 2 }, K(7) }, "mapvar  m2,$7" },
	{ DRCUML_OP_NOP, 4, 0, 0, 0, {}, "nop     " },
	{ DRCUML_OP_DEBUG, 4, 0, 0, 1, { I(0) }, "debug   i0" },
	{ DRCUML_OP_EXIT, 4, DRCUML_COND_NZ, 0, 1, { K(5) }, "exit    $5,nz" },
	{ DRCUML_OP_HASHJMP, 4, 0, 0, 3, { K(0), I(1), H }, "hashjmp $0,i1,entry" },
	{ DRCUML_OP_JMP, 4, DRCUML_COND_NZ, 0, 1, { K(0x12) }, "jmp     $12,nz" },
	{ DRCUML_OP_EXH, 4, 0, 0, 2, { H, K(0x20000) }, "exh     entry,$20000" },
	{ DRCUML_OP_CALLH, 4, DRCUML_COND_C, 0, 1, { H }, "callh   entry,c" },
	{ DRCUML_OP_RET, 4, DRCUML_COND_GE, 0, 0, {}, "ret     ,ge" },
	{ DRCUML_OP_CALLC, 4, 0, 0, 2, { MEMR(0), MEMR(8) }, "callc   [regs],[regs+$8]" },
	{ DRCUML_OP_RECOVER, 4, 0, 0, 2, { I(2), { MV, DRCUML_MAPVAR_M0 + 9 } }, "recover i2,m9" },
	{ DRCUML_OP_SETFMOD, 4, 0, 0, 1, { K(2) }, "setfmod $2" },
	{ DRCUML_OP_GETFMOD, 4, 0, 0, 1, { I(3) }, "getfmod i3" },
	{ DRCUML_OP_GETEXP, 4, 0, 0, 1, { MEMR(16) }, "getexp  [regs+$10]" },
	{ DRCUML_OP_GETFLGS, 4, 0, 0, 2, { I(4), K(0x1f) }, "getflgs i4,$1F" },
	{ DRCUML_OP_SAVE, 4, 0, 0, 1, { MEMR(0) }, "save    [regs]" },
	{ DRCUML_OP_RESTORE, 4, 0, 0, 1, { MEMR(0) }, "restore [regs]" },
	{ DRCUML_OP_LOAD, 8, 0, 0, 4, { I(2), MEMR(0), I(3), K(0x33) }, "dload   i2,[regs],i3,qword" },
	{ DRCUML_OP_LOADS, 4, 0, 0, 4, { I(2), MEMR(0), K(3), K(0x20) }, "loads   i2,[regs],$3,byte_x4" },
	{ DRCUML_OP_STORE, 4, 0, 0, 4, { MEMR(0), I(1), I(2), K(0x22) }, "store   [regs],i1,i2,dword" },
	{ DRCUML_OP_READ, 4, 0, 0, 3, { I(0), I(1), K(0x02) }, "read    i0,i1,program_dword" },
	{ DRCUML_OP_READM, 8, 0, 0, 4, { I(0), I(1), K(0xff00), K(0x13) }, "dreadm  i0,i1,$FF00,data_qword" },
	{ DRCUML_OP_WRITE, 4, 0, 0, 3, { I(1), K(0xab), K(0x20) }, "write   i1,$AB,I/O_byte" },
	{ DRCUML_OP_WRITEM, 4, 0, 0, 4, { I(1), I(2), K(0xffff), K(0x01) }, "writem  i1,i2,$FFFF,program_word" },
	{ DRCUML_OP_CARRY, 8, 0, DRCUML_FLAG_C, 2, { I(0), K(33) }, "dcarry  i0,$21,C" },
	{ DRCUML_OP_SET, 4, DRCUML_COND_A, 0, 1, { I(5) }, "set     i5,a" },
	{ DRCUML_OP_MOV, 8, 0, 0, 2, { I(0), K(0x123400000005ull) }, "dmov    i0,$123400000005" },
	{ DRCUML_OP_SEXT, 4, 0, DRCUML_FLAG_S | DRCUML_FLAG_Z, 3, { I(0), I(1), K(1) }, "sext    i0,i1,word,SZ" },
	{ DRCUML_OP_ROLAND, 4, 0, 0, 4, { I(0), I(1), K(8), K(0xff) }, "roland  i0,i1,$8,$FF" },
	{ DRCUML_OP_ROLINS, 8, 0, 0, 4, { I(0), I(1), K(8), K(0xff) }, "drolins i0,i1,$8,$FF" },
	{ DRCUML_OP_ADD, 4, 0, DRCUML_FLAG_Z, 3, { I(0), I(1), K(5) }, "add     i0,i1,$5,Z" },
	{ DRCUML_OP_ADDC, 4, 0, DRCUML_FLAGS_ALL & ~DRCUML_FLAG_U, 3, { I(0), I(1), I(2) }, "addc    i0,i1,i2,SZVC" },
	{ DRCUML_OP_SUB, 8, 0, 0, 3, { I(0), I(1), F(2) }, "dsub    i0,i1,f2" },
	{ DRCUML_OP_SUBB, 4, 0, DRCUML_FLAG_C, 3, { I(0), I(1), I(2) }, "subb    i0,i1,i2,C" },
	{ DRCUML_OP_CMP, 4, 0, DRCUML_FLAG_Z | DRCUML_FLAG_C, 2, { I(0), K(0xffffffff) }, "cmp     i0,$FFFFFFFF,ZC" },
	{ DRCUML_OP_MULU, 4, 0, 0, 4, { I(0), I(1), I(2), I(3) }, "mulu    i0,i1,i2,i3" },
	{ DRCUML_OP_MULS, 8, 0, DRCUML_FLAG_V, 4, { I(0), I(1), I(2), I(3) }, "dmuls   i0,i1,i2,i3,V" },
	{ DRCUML_OP_DIVU, 4, 0, 0, 4, { I(0), I(1), I(2), I(3) }, "divu    i0,i1,i2,i3" },
	{ DRCUML_OP_DIVS, 8, 0, 0, 4, { I(0), I(0), I(2), K(7) }, "ddivs   i0,i0,i2,$7" },
	{ DRCUML_OP_AND, 4, 0, 0, 3, { I(0), I(1), K(0xf0) }, "and     i0,i1,$F0" },
	{ DRCUML_OP_TEST, 4, 0, DRCUML_FLAG_Z, 2, { I(0), K(1) }, "test    i0,$1,Z" },
	{ DRCUML_OP_OR, 4, 0, 0, 3, { I(0), I(1), { IR, 0x40a } }, "or      i0,i1,i(40A?)" },
	{ DRCUML_OP_XOR, 8, 0, 0, 3, { I(0), I(1), I(9) }, "dxor    i0,i1,i9" },
	{ DRCUML_OP_LZCNT, 4, 0, 0, 2, { I(0), I(1) }, "lzcnt   i0,i1" },
	{ DRCUML_OP_BSWAP, 8, 0, 0, 2, { I(0), I(1) }, "dbswap  i0,i1" },
	{ DRCUML_OP_SHL, 4, 0, DRCUML_FLAG_C, 3, { I(0), I(1), K(3) }, "shl     i0,i1,$3,C" },
	{ DRCUML_OP_SHR, 4, 0, 0, 3, { I(0), I(1), I(2) }, "shr     i0,i1,i2" },
	{ DRCUML_OP_SAR, 8, 0, 0, 3, { I(0), I(1), K(4) }, "dsar    i0,i1,$4" },
	{ DRCUML_OP_ROL, 8, 0, 0, 3, { I(0), I(1), K(40) }, "drol    i0,i1,$28" },
	{ DRCUML_OP_ROLC, 4, 0, 0, 3, { I(0), I(1), K(1) }, "rolc    i0,i1,$1" },
	{ DRCUML_OP_ROR, 4, 0, 0, 3, { I(0), I(1), K(1) }, "ror     i0,i1,$1" },
	{ DRCUML_OP_RORC, 4, 0, DRCUML_FLAG_S, 3, { I(0), I(1), K(2) }, "rorc    i0,i1,$2,S" },
	{ DRCUML_OP_FLOAD, 4, 0, 0, 3, { F(0), MEMR(0), I(1) }, "fsload  f0,[regs],i1" },
	{ DRCUML_OP_FSTORE, 8, 0, 0, 3, { MEMR(8), K(2), F(1) }, "fdstore [regs+$8],$2,f1" },
	{ DRCUML_OP_FREAD, 8, 0, 0, 3, { F(0), I(1), K(1) }, "fdread  f0,i1,data" },
	{ DRCUML_OP_FWRITE, 4, 0, 0, 3, { I(1), F(0), K(0) }, "fswrite i1,f0,program" },
	{ DRCUML_OP_FMOV, 8, DRCUML_COND_U, 0, 2, { F(0), { FR, 0x80c } }, "fdmov   f0,f(80C?),u" },
	{ DRCUML_OP_FTOINT, 8, 0, 0, 4, { I(0), F(1), K(2), K(4) }, "fdtoint i0,f1,dword,default" },
	{ DRCUML_OP_FFRINT, 4, 0, 0, 3, { F(0), I(1), K(3) }, "fsfrint f0,i1,qword" },
	{ DRCUML_OP_FFRFLT, 8, 0, 0, 3, { F(0), F(1), K(2) }, "fdfrflt f0,f1,dword" },
	{ DRCUML_OP_FRNDS, 8, 0, 0, 2, { F(0), F(1) }, "fdrnds  f0,f1" },
	{ DRCUML_OP_FADD, 4, 0, 0, 3, { F(0), F(1), F(2) }, "fsadd   f0,f1,f2" },
	{ DRCUML_OP_FSUB, 8, 0, 0, 3, { F(0), F(1), MEMR(24) }, "fdsub   f0,f1,[regs+$18]" },
	{ DRCUML_OP_FCMP, 8, 0, DRCUML_FLAG_U | DRCUML_FLAG_Z | DRCUML_FLAG_C, 2, { F(0), F(1) }, "fdcmp   f0,f1,UZC" },
	{ DRCUML_OP_FMUL, 4, 0, 0, 3, { F(0), F(1), F(9) }, "fsmul   f0,f1,f9" },
	{ DRCUML_OP_FDIV, 8, 0, 0, 3, { F(0), F(1), F(2) }, "fddiv   f0,f1,f2" },
	{ DRCUML_OP_FNEG, 4, 0, 0, 2, { F(3), F(4) }, "fsneg   f3,f4" },
	{ DRCUML_OP_FABS, 8, 0, 0, 2, { F(3), F(4) }, "fdabs   f3,f4" },
	{ DRCUML_OP_FSQRT, 4, 0, 0, 2, { F(3), F(4) }, "fssqrt  f3,f4" },
	{ DRCUML_OP_FRECIP, 8, 0, 0, 2, { F(3), F(4) }, "fdrecip f3,f4" },
	{ DRCUML_OP_FRSQRT, 4, 0, 0, 2, { F(5), F(6) }, "fsrsqrt f5,f6" },
};
// Checks the row count at compile time. Which opcodes the rows cover is checked at run time
// through seen[].
static_assert(sizeof(golden) / sizeof(golden[0]) == 75, "one row per opcode");

// googletest builds a new fixture object for each test, so symbols and handles added by one test
// do not reach the next.
class DrcUmlDasm : public ::testing::Test
{
protected:
	// A failed ASSERT here returns early, and googletest then skips the test body but still calls
	// TearDown().
	void SetUp() override
	{
		drcuml = drcuml_alloc(machine.cpu(), cache, DRCUML_OPTION_USE_C, 4, 32, 0);
		ASSERT_NE(drcuml, nullptr);
		entry = drcuml_handle_alloc(drcuml, "entry");
		// The size makes this a range, which lets an address inside the array print as an offset,
		// such as [regs+$18] for byte 24.
		drcuml_symbol_add(drcuml, regs, sizeof(regs), "regs");
	}
	void TearDown() override
	{
		// Null when the allocation in SetUp() failed. The state is released here, before the cache
		// member it was built on is destroyed.
		if (drcuml != nullptr)
			drcuml_free(drcuml);
	}
	// Turns a table row into a real instruction, filling in the pointers that the table could not
	// hold. It needs entry, so it may be called once SetUp() has succeeded.
	drcuml_instruction make(const dasm_case &row) const
	{
		drcuml_instruction inst{};
		inst.opcode = row.opcode;
		inst.size = row.size;
		inst.condition = row.condition;
		inst.flags = row.flags;
		inst.numparams = row.numparams;
		for (int p = 0; p < 4; p++)
		{
			inst.param[p] = row.param[p];
			// The bits from 12 up give the operand's special kind. H and STR share the memory
			// type, so the opcode's own description decides which pointer goes in; their values 0
			// and 1 are not looked at.
			const uint16_t kind = drcuml_get_opcode_info(row.opcode)->param[p].typemask >> 12;
			if (inst.param[p].type == ME && kind == DRCUML_SPECIAL_MEM_HANDLE)
				inst.param[p].value = uint64_t(uintptr_t(entry));
			// A string literal lives for the whole program, so the pointer stays valid after
			// make() returns.
			if (inst.param[p].type == ME && kind == DRCUML_SPECIAL_MEM_STRING)
				inst.param[p].value = uint64_t(uintptr_t("hello"));
		}
		return inst;
	}

	drc_machine machine;
	scoped_cache cache{ 4 << 20 };
	// Starts null so that TearDown() can tell whether there is a state to free.
	drcuml_state *drcuml = nullptr;
	drcuml_codehandle *entry = nullptr;
};

TEST_F(DrcUmlDasm, EveryOpcodeAgainstTheGoldenTable)
{
	bool seen[DRCUML_OP_MAX] = {};
	for (const dasm_case &row : golden)
	{
		const drcuml_instruction inst = make(row);
		char text[256];
		drcuml_disasm(&inst, text, sizeof(text), drcuml);
		// EXPECT rather than ASSERT, so one run reports all the rows that differ.
		EXPECT_STREQ(text, row.text);
		seen[row.opcode] = true;
	}
	// Opcode numbers are tested from 1, leaving slot 0 of seen[] out. A missing opcode is reported
	// by its number.
	for (uint32_t op = 1; op < DRCUML_OP_MAX; op++)
		EXPECT_TRUE(seen[op]) << op;
}

// One mov is reused with its source operand replaced, to reach operand forms that the golden table
// does not have.
TEST_F(DrcUmlDasm, OperandForms)
{
	drcuml_instruction inst{};
	inst.opcode = DRCUML_OP_MOV;
	inst.size = 4;
	inst.numparams = 2;
	inst.param[0] = { IR, DRCUML_REG_I0 };
	// Bits above 32 are set on purpose: a 4-byte mov must show $5, while the 8-byte dmov row in
	// the table shows the whole value.
	inst.param[1] = { IM, 0x123400000005ull };
	char text[256];
	drcuml_disasm(&inst, text, sizeof(text), drcuml);
	EXPECT_STREQ(text, "mov     i0,$5");   // size 4: the low half

	inst.param[1] = { ME, uint64_t(uintptr_t(unnamed)) };
	// Without a state there are no symbols to search, so the bare pointer is printed. The expected
	// text uses %p as well, because its format depends on the C library.
	drcuml_disasm(&inst, text, sizeof(text), nullptr);
	char expect[64];
	std::snprintf(expect, sizeof(expect), "mov     i0,[[$%p]]", static_cast<void *>(unnamed));
	EXPECT_STREQ(text, expect);

	// An address inside the code cache prints as its distance from the cache base. The cast to
	// unsigned below is enough, since the cache is 4 MiB.
	uint8_t *incache = static_cast<uint8_t *>(drc_cache_alloc_far(cache, 16));
	inst.param[1] = { ME, uint64_t(uintptr_t(incache)) };
	drcuml_disasm(&inst, text, sizeof(text), drcuml);
	std::snprintf(expect, sizeof(expect), "mov     i0,[+$%X]", unsigned(incache - drc_cache_base(cache)));
	EXPECT_STREQ(text, expect);

	inst.param[1] = { 9, 0 };
	drcuml_disasm(&inst, text, sizeof(text), drcuml);
	EXPECT_STREQ(text, "mov     i0,???");
	inst.param[1] = { MV, 0xc0b };
	drcuml_disasm(&inst, text, sizeof(text), drcuml);
	EXPECT_STREQ(text, "mov     i0,m(C0B?)");
}

// Feeds arbitrary instructions and small buffers to the disassembler and checks two things: the
// text ends within the given size, and nothing is written beyond it.
TEST_F(DrcUmlDasm, RandomInstructionsAlwaysFitAndAreTerminated)
{
	static char longname[400];
	// Fills 399 bytes. The last one keeps the zero that static storage starts with and ends the
	// name, which is far longer than any buffer size used here and so forces truncation.
	std::memset(longname, 'x', sizeof(longname) - 1);
	drcuml_symbol_add(drcuml, unnamed, sizeof(unnamed), longname);
	// The fixed seed repeats the same sequence in each run, so a failure can be reproduced.
	std::mt19937_64 rng(103);
	for (int i = 0; i < 20000; i++)
	{
		drcuml_instruction inst{};
		inst.opcode = uint32_t(1 + rng() % (DRCUML_OP_MAX - 1));
		const drcuml_opcode_info *info = drcuml_get_opcode_info(inst.opcode);
		inst.size = (rng() & 1) ? 4 : 8;
		// Half of the instructions are unconditional; the others have bit 7 set and a random code
		// from 0 to 15.
		inst.condition = (rng() & 1) ? uint8_t(0x80 | (rng() & 15)) : 0;
		inst.flags = uint8_t(rng() & 0x1f);
		// Drawn without regard to the opcode, so the count from 0 to 4 may disagree with what the
		// opcode takes.
		inst.numparams = uint8_t(rng() % 5);
		for (int p = 0; p < 4; p++)
		{
			const uint32_t type = uint32_t(rng() % 7);
			uint64_t value = rng();
			const uint16_t kind = info->param[p].typemask >> 12;
			if (type == ME)
			{
				// Handle and string operands are read through to get their text, so they need real
				// pointers even here; a random address could crash the test. Other values may be
				// arbitrary, and half of the register-like ones are drawn from 12 numbers around
				// the edge of the valid range.
				if (kind == DRCUML_SPECIAL_MEM_HANDLE)
					value = uint64_t(uintptr_t(entry));
				else if (kind == DRCUML_SPECIAL_MEM_STRING)
					value = uint64_t(uintptr_t(longname));
				else
					value = uint64_t(uintptr_t(unnamed));
			}
			else if (type != IM && (rng() & 1))
				value = 0x400 * type + rng() % 12;
			inst.param[p] = { type, value };
		}
		// Sizes run from 1, where just the terminator fits, to 64, which leaves at least 16 guard
		// bytes in the 80-byte buffer.
		const size_t size = 1 + rng() % 64;
		char buffer[80];
		std::memset(buffer, 0x55, sizeof(buffer));
		drcuml_disasm(&inst, buffer, size, (rng() & 1) ? drcuml : nullptr);
		// A length below size means that the terminating zero lies within the first size bytes.
		ASSERT_LT(std::strlen(buffer), size);
		for (size_t b = size; b < sizeof(buffer); b++)
			ASSERT_EQ(buffer[b], 0x55);
	}
}

// Returns the whole file, or an empty string if it cannot be opened, in which case the comparison
// in the caller fails.
std::string read_file(const char *path)
{
	std::ifstream in(path);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// The log goes to a fixed name in the current directory, so the test works in a temporary
// directory of its own and returns afterwards.
TEST(DrcUmlLog, BlockWrittenOnlyWithTheOption)
{
	// mkdtemp() writes the chosen name over the X characters, so this has to be a writable array
	// and not a pointer to a literal.
	char dir[] = "/tmp/drcumllogXXXXXX";
	ASSERT_NE(mkdtemp(dir), nullptr);
	char saved[4096];
	ASSERT_NE(getcwd(saved, sizeof(saved)), nullptr);
	ASSERT_EQ(chdir(dir), 0);
	{
		drc_machine machine;
		scoped_cache cache(4 << 20);
		drcuml_state *plain = drcuml_alloc(machine.cpu(), cache, DRCUML_OPTION_USE_C, 4, 32, 0);
		ASSERT_NE(plain, nullptr);
		drcuml_free(plain);
		// Has to come before the logging state is created, since that one does write the file.
		EXPECT_NE(access("drcuml.asm", F_OK), 0);

		drcuml_state *drcuml =
			drcuml_alloc(machine.cpu(), cache, DRCUML_OPTION_USE_C | DRCUML_OPTION_LOG_UML, 4, 32, 0);
		ASSERT_NE(drcuml, nullptr);
		drcuml_codehandle *entry = drcuml_handle_alloc(drcuml, "entry");
		drcuml_block *block = drcuml_block_begin(drcuml, 16);
		drcuml_block_append_1(block, DRCUML_OP_HANDLE, 4, 0, ME, uint64_t(uintptr_t(entry)));
		// Of two comments in a row, the first shares the line of the next instruction and the
		// second gets a line to itself.
		drcuml_add_comment(block, "first");
		drcuml_add_comment(block, "second");
		drcuml_block_append_3(block, DRCUML_OP_ADD, 4, 0, IR, DRCUML_REG_I0, IR, DRCUML_REG_I0 + 1, IM, 5);
		// Gives no line of its own in the log; the assignment shows up as the remark "m1 = $42"
		// beside the exit that follows the label.
		drcuml_block_append_2(block, DRCUML_OP_MAPVAR, 4, 0, MV, DRCUML_MAPVAR_M0 + 1, IM, 0x42);
		drcuml_block_append_1(block, DRCUML_OP_LABEL, 4, 0, IM, 3);
		drcuml_block_append_1(block, DRCUML_OP_EXIT, 4, 0, IM, 0);
		drcuml_add_comment(block, "tail");
		drcuml_block_end(block);
		// The block exits with 0, so this also shows that logging leaves it executable.
		EXPECT_EQ(drcuml_execute(drcuml, entry), 0);
		const std::string pad(50, ' ');
		// Remarks start 50 columns after the tab. The add text has 16 characters and so gets 34
		// spaces; the exit text has 10 and gets 40. Two empty lines close the block.
		const std::string expect = "entry:\n"
		                           "\tadd     i0,i1,$5" + std::string(50 - 16, ' ') + "; first\n"
		                           "\t" + pad + "; second\n"
		                           "$3:\n"
		                           "\texit    $0" + std::string(50 - 10, ' ') + "; m1 = $42\n"
		                           "\t" + pad + "; tail\n\n\n";
		// Read while the state is still open, so the text must have reached the file by the end of
		// the block.
		EXPECT_EQ(read_file("drcuml.asm"), expect);
		drcuml_free(drcuml);
		std::remove("drcuml.asm");
	}
	ASSERT_EQ(chdir(saved), 0);
	// rmdir() accepts an empty directory alone, which is why the log is removed first.
	rmdir(dir);
}

} // namespace
