// test_drcumlopt.cpp - the block-end optimiser: each case closes a block into
// the recording back end and compares what the back end receives.
#include "drctest.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t IMM = DRCUML_PTYPE_IMMEDIATE;

// Parameter shorthands.
struct P
{
	// Together with the value this mirrors a drcuml parameter, so a row can be handed to the
	// append functions field by field.
	uint32_t type;
	uint64_t value;
};
// Keeps all 64 bits whatever the size of the instruction. Several rows depend on that, for example
// a size 4 shr of 0x180000000.
P imm(uint64_t v) { return { IMM, v }; }
P ireg(int n) { return { DRCUML_PTYPE_INT_REGISTER, uint64_t(DRCUML_REG_I0 + n) }; }
P freg(int n) { return { DRCUML_PTYPE_FLOAT_REGISTER, uint64_t(DRCUML_REG_F0 + n) }; }
P mvar(int n) { return { DRCUML_PTYPE_MAPVAR, uint64_t(DRCUML_MAPVAR_M0 + n) }; }
// Stores the address itself, so two memory operands match when they point to the same byte.
P mem(const void *p) { return { DRCUML_PTYPE_MEMORY, uint64_t(uintptr_t(p)) }; }

// Describes an instruction on either side of a case: run() appends it when it is input, and text()
// formats it when it is an expected result.
struct I
{
	uint32_t opcode;
	uint8_t size;
	uint8_t condition;
	// At most four entries. run() passes the first four of a longer list, and text() copies them
	// without a bound check into the instruction's parameter array.
	std::vector<P> params;
	uint8_t flags = 0;   // expected flags field (inputs: ignored)
};
// The condition comes before the flags, so an unconditional instruction with expected flags needs
// an explicit 0, as in ins(op, 4, {...}, 0, Z).
I ins(uint32_t op, uint8_t size, std::initializer_list<P> params, uint8_t cond = 0, uint8_t flags = 0)
{
	return I{ op, size, cond, params, flags };
}

// Writes out the fields to be compared, so that a mismatch shows both instructions in full.
// Parameters beyond numparams are left out, and stale contents there cannot cause a difference.
std::string text(const drcuml_instruction &i)
{
	std::ostringstream out;
	// std::hex stays in force for the rest of the stream, so sizes, flags and values are all in
	// hex. The casts to int matter because a uint8_t would be written as a character.
	out << "op " << std::hex << i.opcode << " size " << int(i.size) << " cond " << int(i.condition) << " flags "
	    << int(i.flags) << " (";
	for (int p = 0; p < i.numparams; p++)
		out << (p ? ", " : "") << i.param[p].type << ":" << i.param[p].value;
	return out.str() + ")";
}

// Converts to a real instruction first, so expected and received sides go through the same
// formatter and cannot differ in layout.
std::string text(const I &i)
{
	drcuml_instruction inst{};
	inst.opcode = i.opcode;
	inst.size = i.size;
	inst.condition = i.condition;
	inst.flags = i.flags;
	inst.numparams = uint8_t(i.params.size());
	for (size_t p = 0; p < i.params.size(); p++)
		inst.param[p] = { i.params[p].type, i.params[p].value };
	return text(inst);
}

// One block before and after the optimiser. Both lists have the same length in these tests,
// because an instruction that is dropped leaves a nop in its place.
struct opt_case
{
	// Shown with each failure through SCOPED_TRACE, and so the quickest way to find the row.
	const char *what;
	std::vector<I> input;
	std::vector<I> expect;
};

// Short names for the expected flags fields. An instruction is expected to carry just those flags
// that something later in its block reads.
const uint8_t C = DRCUML_FLAG_C, V = DRCUML_FLAG_V, Z = DRCUML_FLAG_Z, S = DRCUML_FLAG_S, U = DRCUML_FLAG_U;
// The all-ones masks of a 4-byte and an 8-byte operation. M32 is a full mask at size 4 but a
// partial one at size 8, where the and has to stay.
const uint64_t M32 = 0xffffffffull, M64 = ~0ull;

// Takes the drcuml state and the recording back end from the base class. The rows of a table share
// both.
class DrcUmlOpt : public drcuml_fixture
{
protected:
	DrcUmlOpt() : drcuml_fixture(1 << 20) {}
	// Builds a block from each row's input, closes it, and compares what the back end got with the
	// expectation, instruction by instruction.
	void run(const std::vector<opt_case> &cases)
	{
		for (const opt_case &row : cases)
		{
			SCOPED_TRACE(row.what);
			drcuml_block *block = drcuml_block_begin(drcuml, 16);
			for (const I &i : row.input)
			{
				// Gives p0 to p3 something to refer to when a row has fewer parameters. It is a
				// named object, so the references below bind to it or to the vector elements
				// without a copy.
				const P n{ 0, 0 };
				const P &p0 = i.params.size() > 0 ? i.params[0] : n, &p1 = i.params.size() > 1 ? i.params[1] : n;
				const P &p2 = i.params.size() > 2 ? i.params[2] : n, &p3 = i.params.size() > 3 ? i.params[3] : n;
				// The append function is chosen by the parameter count, since that count ends up
				// in the instruction and is part of the comparison. No flags are passed: the
				// optimiser has to work them out itself.
				switch (i.params.size())
				{
					case 0: drcuml_block_append_0(block, i.opcode, i.size, i.condition); break;
					case 1: drcuml_block_append_1(block, i.opcode, i.size, i.condition, p0.type, p0.value); break;
					case 2:
						drcuml_block_append_2(block, i.opcode, i.size, i.condition, p0.type, p0.value, p1.type, p1.value);
						break;
					case 3:
						drcuml_block_append_3(block, i.opcode, i.size, i.condition, p0.type, p0.value, p1.type, p1.value,
						                      p2.type, p2.value);
						break;
					default:
						drcuml_block_append_4(block, i.opcode, i.size, i.condition, p0.type, p0.value, p1.type, p1.value,
						                      p2.type, p2.value, p3.type, p3.value);
						break;
				}
			}
			// Closing the block is what triggers the optimiser and then hands the result to the
			// back end, so there is nothing to compare before this call.
			drcuml_block_end(block);
			// Blocks pile up in the back end from row to row, and the last one belongs to this
			// row.
			const std::vector<drcuml_instruction> got = backend.blocks.back();
			// Guards the indexing in the loop below. A failure here leaves run() and skips the
			// remaining rows, whereas a differing instruction is merely recorded and the loop goes
			// on.
			ASSERT_EQ(got.size(), row.expect.size());
			for (size_t k = 0; k < got.size(); k++)
				EXPECT_EQ(text(got[k]), text(row.expect[k])) << "instruction " << k;
		}
	}
};

// What an eliminated instruction looks like: size 4, no condition and no parameters, even if it
// was an 8-byte test or a conditional mov before.
const I nop = ins(DRCUML_OP_NOP, 4, {});
// Builds an unconditional mov without flags, the form that most folded operations end in.
I mov(uint8_t size, P d, P s) { return ins(DRCUML_OP_MOV, size, { d, s }); }
// A reader of every flag that keeps the producer before it unsimplified.
I jmpz(uint8_t cond = DRCUML_COND_Z) { return ins(DRCUML_OP_JMP, 4, { imm(1) }, cond); }

// Apart from the last row, the blocks hold one instruction, so nobody reads its flags and the
// rules are free to replace it. Rules may chain: adding 0 to a register in place turns into a mov
// to itself and then into a nop, and rolins with a full mask passes through roland to rol. Rows
// marked as staying fix the limits. A mulu or divu with two different result registers is kept,
// and so is a division by zero, where at size 4 a divisor of 1 << 32 counts as zero because its
// low half is 0.
TEST_F(DrcUmlOpt, SimplificationRules)
{
	// Some values traced: roland at size 4 turns 0x80000001 by 33, that is by 1, giving 3, and the
	// mask 0xff keeps it. Rotating left by 4 under mask 0xf leaves the top four bits at the
	// bottom, which is shr by 32 - 4 = 28. Folded results are 64 bits wide: a size 4 add of
	// 0xffffffff and 2 gives 0x100000001, and a size 4 divs of -10 by 2 gives -5 extended to 64
	// bits. For readm and writem, the access size decides whether a mask is full, so 0xff is full
	// for a byte.
	run({
		{ "readm with a full mask becomes read",
		  { ins(DRCUML_OP_READM, 4, { ireg(0), ireg(1), imm(M32), imm(0x02) }) },
		  { ins(DRCUML_OP_READ, 4, { ireg(0), ireg(1), imm(0x02) }) } },
		{ "readm of a byte with 0xff",
		  { ins(DRCUML_OP_READM, 4, { ireg(0), ireg(1), imm(0xff), imm(0x10) }) },
		  { ins(DRCUML_OP_READ, 4, { ireg(0), ireg(1), imm(0x10) }) } },
		{ "readm with a partial mask stays",
		  { ins(DRCUML_OP_READM, 4, { ireg(0), ireg(1), imm(0xff00), imm(0x01) }) },
		  { ins(DRCUML_OP_READM, 4, { ireg(0), ireg(1), imm(0xff00), imm(0x01) }) } },
		{ "writem of a qword with all ones becomes write",
		  { ins(DRCUML_OP_WRITEM, 8, { ireg(0), ireg(1), imm(M64), imm(0x03) }) },
		  { ins(DRCUML_OP_WRITE, 8, { ireg(0), ireg(1), imm(0x03) }) } },
		{ "unconditional set becomes mov 1", { ins(DRCUML_OP_SET, 4, { ireg(2) }) }, { mov(4, ireg(2), imm(1)) } },
		{ "conditional set stays", { ins(DRCUML_OP_SET, 4, { ireg(2) }, DRCUML_COND_C) },
		  { ins(DRCUML_OP_SET, 4, { ireg(2) }, DRCUML_COND_C) } },
		{ "mov to itself, also conditional, is nop", { ins(DRCUML_OP_MOV, 4, { ireg(3), ireg(3) }, DRCUML_COND_NZ) },
		  { nop } },
		{ "fmov to itself is nop", { ins(DRCUML_OP_FMOV, 8, { freg(1), freg(1) }) }, { nop } },
		{ "sext of a byte immediate", { ins(DRCUML_OP_SEXT, 4, { ireg(0), imm(0x80), imm(DRCUML_SIZE_BYTE) }) },
		  { mov(4, ireg(0), imm(0xffffffffffffff80ull)) } },
		{ "sext of a word immediate", { ins(DRCUML_OP_SEXT, 8, { ireg(0), imm(0x7fff), imm(DRCUML_SIZE_WORD) }) },
		  { mov(8, ireg(0), imm(0x7fff)) } },
		{ "sext of a qword leaves the value", { ins(DRCUML_OP_SEXT, 8, { ireg(0), imm(0x80000000), imm(3) }) },
		  { mov(8, ireg(0), imm(0x80000000)) } },
		{ "roland of immediates, 32-bit rotation",
		  { ins(DRCUML_OP_ROLAND, 4, { ireg(0), imm(0x80000001), imm(33), imm(0xff) }) },
		  { mov(4, ireg(0), imm(0x03)) } },
		{ "roland of immediates, 64-bit rotation",
		  { ins(DRCUML_OP_ROLAND, 8, { ireg(0), imm(0x8000000000000001ull), imm(4), imm(M64) }) },
		  { mov(8, ireg(0), imm(0x18)) } },
		{ "roland by 0 is and", { ins(DRCUML_OP_ROLAND, 4, { ireg(0), ireg(1), imm(0), imm(0xff) }) },
		  { ins(DRCUML_OP_AND, 4, { ireg(0), ireg(1), imm(0xff) }) } },
		{ "roland with the full mask is rol", { ins(DRCUML_OP_ROLAND, 4, { ireg(0), ireg(1), ireg(2), imm(M32) }) },
		  { ins(DRCUML_OP_ROL, 4, { ireg(0), ireg(1), ireg(2) }) } },
		{ "roland with the shift-left mask is shl",
		  { ins(DRCUML_OP_ROLAND, 4, { ireg(0), ireg(1), imm(4), imm(0xfffffff0) }) },
		  { ins(DRCUML_OP_SHL, 4, { ireg(0), ireg(1), imm(4) }) } },
		{ "roland with the shift-right mask is shr",
		  { ins(DRCUML_OP_ROLAND, 4, { ireg(0), ireg(1), imm(4), imm(0xf) }) },
		  { ins(DRCUML_OP_SHR, 4, { ireg(0), ireg(1), imm(28) }) } },
		{ "roland at size 8 with the shift-right mask",
		  { ins(DRCUML_OP_ROLAND, 8, { ireg(0), ireg(1), imm(8), imm(0xff) }) },
		  { ins(DRCUML_OP_SHR, 8, { ireg(0), ireg(1), imm(56) }) } },
		// a rotation of size 4 counts modulo 32: by 36 it rotates by 4, so a mask of 0 is no shift at all
		{ "roland by 36 at size 4 with mask 0 stays",
		  { ins(DRCUML_OP_ROLAND, 4, { ireg(0), ireg(1), imm(36), imm(0) }) },
		  { ins(DRCUML_OP_ROLAND, 4, { ireg(0), ireg(1), imm(36), imm(0) }) } },
		{ "roland by 36 at size 4 with the mask of a shift by 4 is shl",
		  { ins(DRCUML_OP_ROLAND, 4, { ireg(0), ireg(1), imm(36), imm(0xfffffff0) }) },
		  { ins(DRCUML_OP_SHL, 4, { ireg(0), ireg(1), imm(36) }) } },
		{ "roland with another mask stays", { ins(DRCUML_OP_ROLAND, 4, { ireg(0), ireg(1), imm(4), imm(0xf0f) }) },
		  { ins(DRCUML_OP_ROLAND, 4, { ireg(0), ireg(1), imm(4), imm(0xf0f) }) } },
		{ "rolins with the full mask is roland, then rol",
		  { ins(DRCUML_OP_ROLINS, 4, { ireg(0), ireg(1), ireg(2), imm(M32) }) },
		  { ins(DRCUML_OP_ROL, 4, { ireg(0), ireg(1), ireg(2) }) } },
		{ "rolins with another mask stays", { ins(DRCUML_OP_ROLINS, 4, { ireg(0), ireg(1), imm(4), imm(0xf0) }) },
		  { ins(DRCUML_OP_ROLINS, 4, { ireg(0), ireg(1), imm(4), imm(0xf0) }) } },
		{ "add of immediates, size 4 in 64 bits", { ins(DRCUML_OP_ADD, 4, { ireg(0), imm(M32), imm(2) }) },
		  { mov(4, ireg(0), imm(0x100000001ull)) } },
		{ "add of immediates, size 8", { ins(DRCUML_OP_ADD, 8, { ireg(0), imm(M64), imm(2) }) },
		  { mov(8, ireg(0), imm(1)) } },
		{ "add of 0 to itself becomes nop", { ins(DRCUML_OP_ADD, 4, { ireg(0), ireg(0), imm(0) }) }, { nop } },
		{ "add of 0 to another register is mov", { ins(DRCUML_OP_ADD, 4, { ireg(0), ireg(1), imm(0) }) },
		  { mov(4, ireg(0), ireg(1)) } },
		{ "add 0 + x is mov x", { ins(DRCUML_OP_ADD, 4, { ireg(0), imm(0), ireg(5) }) }, { mov(4, ireg(0), ireg(5)) } },
		{ "add of registers stays", { ins(DRCUML_OP_ADD, 4, { ireg(0), ireg(1), ireg(2) }) },
		  { ins(DRCUML_OP_ADD, 4, { ireg(0), ireg(1), ireg(2) }) } },
		{ "sub of immediates", { ins(DRCUML_OP_SUB, 8, { ireg(0), imm(1), imm(2) }) }, { mov(8, ireg(0), imm(M64)) } },
		{ "sub of 0 is mov", { ins(DRCUML_OP_SUB, 4, { ireg(0), ireg(1), imm(0) }) }, { mov(4, ireg(0), ireg(1)) } },
		{ "sub from 0 stays", { ins(DRCUML_OP_SUB, 4, { ireg(0), imm(0), ireg(1) }) },
		  { ins(DRCUML_OP_SUB, 4, { ireg(0), imm(0), ireg(1) }) } },
		{ "cmp nobody reads vanishes", { ins(DRCUML_OP_CMP, 4, { ireg(0), ireg(1) }) }, { nop } },
		{ "test nobody reads vanishes", { ins(DRCUML_OP_TEST, 8, { ireg(0), imm(1) }) }, { nop } },
		{ "mulu of immediates into one register", { ins(DRCUML_OP_MULU, 4, { ireg(0), ireg(0), imm(6), imm(7) }) },
		  { mov(4, ireg(0), imm(42)) } },
		{ "mulu size 4 keeps the low 32 bits", { ins(DRCUML_OP_MULU, 4, { ireg(0), ireg(0), imm(0x80000000), imm(3) }) },
		  { mov(4, ireg(0), imm(0x80000000)) } },
		{ "muls size 4 sign-extends the low 32 bits",
		  { ins(DRCUML_OP_MULS, 4, { ireg(0), ireg(0), imm(0xffffffff), imm(2) }) },
		  { mov(4, ireg(0), imm(0xfffffffffffffffeull)) } },
		{ "mulu size 8", { ins(DRCUML_OP_MULU, 8, { ireg(0), ireg(0), imm(1ull << 40), imm(16) }) },
		  { mov(8, ireg(0), imm(1ull << 44)) } },
		{ "mulu by 0", { ins(DRCUML_OP_MULU, 4, { ireg(0), ireg(0), ireg(3), imm(0) }) }, { mov(4, ireg(0), imm(0)) } },
		{ "mulu with two results stays", { ins(DRCUML_OP_MULU, 4, { ireg(0), ireg(1), imm(6), imm(7) }) },
		  { ins(DRCUML_OP_MULU, 4, { ireg(0), ireg(1), imm(6), imm(7) }) } },
		{ "divu of immediates", { ins(DRCUML_OP_DIVU, 4, { ireg(0), ireg(0), imm(100), imm(7) }) },
		  { mov(4, ireg(0), imm(14)) } },
		{ "divu by 0 stays", { ins(DRCUML_OP_DIVU, 4, { ireg(0), ireg(0), imm(10), imm(0) }) },
		  { ins(DRCUML_OP_DIVU, 4, { ireg(0), ireg(0), imm(10), imm(0) }) } },
		{ "divu size 4 by a divisor zero in 32 bits stays",
		  { ins(DRCUML_OP_DIVU, 4, { ireg(0), ireg(0), imm(10), imm(1ull << 32) }) },
		  { ins(DRCUML_OP_DIVU, 4, { ireg(0), ireg(0), imm(10), imm(1ull << 32) }) } },
		{ "divu of 0", { ins(DRCUML_OP_DIVU, 8, { ireg(0), ireg(0), imm(0), ireg(2) }) }, { mov(8, ireg(0), imm(0)) } },
		{ "divs size 4 sign-extends", { ins(DRCUML_OP_DIVS, 4, { ireg(0), ireg(0), imm(0xfffffff6), imm(2) }) },
		  { mov(4, ireg(0), imm(0xfffffffffffffffbull)) } },
		{ "divs size 4 of the most negative value by -1 gives the dividend",
		  { ins(DRCUML_OP_DIVS, 4, { ireg(0), ireg(0), imm(0x80000000), imm(0xffffffff) }) },
		  { mov(4, ireg(0), imm(0xffffffff80000000ull)) } },
		{ "divs size 8 of the most negative value by -1 gives the dividend",
		  { ins(DRCUML_OP_DIVS, 8, { ireg(0), ireg(0), imm(1ull << 63), imm(M64) }) },
		  { mov(8, ireg(0), imm(1ull << 63)) } },
		{ "divs with two results stays", { ins(DRCUML_OP_DIVS, 4, { ireg(0), ireg(1), imm(9), imm(2) }) },
		  { ins(DRCUML_OP_DIVS, 4, { ireg(0), ireg(1), imm(9), imm(2) }) } },
		{ "and with 0", { ins(DRCUML_OP_AND, 4, { ireg(0), ireg(1), imm(0) }) }, { mov(4, ireg(0), imm(0)) } },
		{ "and of immediates", { ins(DRCUML_OP_AND, 4, { ireg(0), imm(0xf0f0), imm(0xff00) }) },
		  { mov(4, ireg(0), imm(0xf000)) } },
		{ "and with M first", { ins(DRCUML_OP_AND, 4, { ireg(0), imm(M32), ireg(2) }) }, { mov(4, ireg(0), ireg(2)) } },
		{ "and with M second", { ins(DRCUML_OP_AND, 8, { ireg(0), ireg(1), imm(M64) }) }, { mov(8, ireg(0), ireg(1)) } },
		{ "and at size 8 with 32 ones stays", { ins(DRCUML_OP_AND, 8, { ireg(0), ireg(1), imm(M32) }) },
		  { ins(DRCUML_OP_AND, 8, { ireg(0), ireg(1), imm(M32) }) } },
		{ "or with M", { ins(DRCUML_OP_OR, 4, { ireg(0), ireg(1), imm(M32) }) }, { mov(4, ireg(0), imm(M32)) } },
		{ "or of immediates", { ins(DRCUML_OP_OR, 4, { ireg(0), imm(1), imm(2) }) }, { mov(4, ireg(0), imm(3)) } },
		{ "or with 0 first", { ins(DRCUML_OP_OR, 4, { ireg(0), imm(0), ireg(2) }) }, { mov(4, ireg(0), ireg(2)) } },
		{ "or with 0 into itself", { ins(DRCUML_OP_OR, 4, { ireg(1), ireg(1), imm(0) }) }, { nop } },
		{ "xor of immediates", { ins(DRCUML_OP_XOR, 4, { ireg(0), imm(6), imm(3) }) }, { mov(4, ireg(0), imm(5)) } },
		{ "xor with 0 first", { ins(DRCUML_OP_XOR, 4, { ireg(0), imm(0), ireg(2) }) }, { mov(4, ireg(0), ireg(2)) } },
		{ "xor with 0 second", { ins(DRCUML_OP_XOR, 4, { ireg(0), ireg(2), imm(0) }) }, { mov(4, ireg(0), ireg(2)) } },
		{ "lzcnt of 0 at size 4", { ins(DRCUML_OP_LZCNT, 4, { ireg(0), imm(0) }) }, { mov(4, ireg(0), imm(32)) } },
		{ "lzcnt of 0 at size 8", { ins(DRCUML_OP_LZCNT, 8, { ireg(0), imm(0) }) }, { mov(8, ireg(0), imm(64)) } },
		{ "lzcnt of 0x10000", { ins(DRCUML_OP_LZCNT, 4, { ireg(0), imm(0x10000) }) }, { mov(4, ireg(0), imm(15)) } },
		{ "bswap at size 4", { ins(DRCUML_OP_BSWAP, 4, { ireg(0), imm(0x11223344) }) },
		  { mov(4, ireg(0), imm(0x44332211)) } },
		{ "bswap at size 8", { ins(DRCUML_OP_BSWAP, 8, { ireg(0), imm(0x0102030405060708ull) }) },
		  { mov(8, ireg(0), imm(0x0807060504030201ull)) } },
		{ "shl by 0 is mov", { ins(DRCUML_OP_SHL, 4, { ireg(0), ireg(1), imm(0) }) }, { mov(4, ireg(0), ireg(1)) } },
		{ "shl of immediates at size 4 wraps the count",
		  { ins(DRCUML_OP_SHL, 4, { ireg(0), imm(0x80000001), imm(33) }) }, { mov(4, ireg(0), imm(2)) } },
		{ "shl at size 8", { ins(DRCUML_OP_SHL, 8, { ireg(0), imm(1), imm(40) }) }, { mov(8, ireg(0), imm(1ull << 40)) } },
		{ "shr at size 4", { ins(DRCUML_OP_SHR, 4, { ireg(0), imm(0x180000000ull), imm(4) }) },
		  { mov(4, ireg(0), imm(0x08000000)) } },
		{ "sar at size 4 sign-extends", { ins(DRCUML_OP_SAR, 4, { ireg(0), imm(0x80000000), imm(4) }) },
		  { mov(4, ireg(0), imm(0xfffffffff8000000ull)) } },
		{ "sar at size 8", { ins(DRCUML_OP_SAR, 8, { ireg(0), imm(1ull << 63), imm(63) }) }, { mov(8, ireg(0), imm(M64)) } },
		{ "rol at size 4", { ins(DRCUML_OP_ROL, 4, { ireg(0), imm(0x80000001), imm(1) }) }, { mov(4, ireg(0), imm(3)) } },
		{ "rol at size 8", { ins(DRCUML_OP_ROL, 8, { ireg(0), imm(1ull << 63), imm(2) }) }, { mov(8, ireg(0), imm(2)) } },
		{ "ror at size 4", { ins(DRCUML_OP_ROR, 4, { ireg(0), imm(3), imm(1) }) }, { mov(4, ireg(0), imm(0x80000001)) } },
		{ "ror at size 8", { ins(DRCUML_OP_ROR, 8, { ireg(0), imm(1), imm(1) }) }, { mov(8, ireg(0), imm(1ull << 63)) } },
		{ "ror by 0 is mov", { ins(DRCUML_OP_ROR, 4, { ireg(0), ireg(1), imm(0) }) }, { mov(4, ireg(0), ireg(1)) } },
		{ "shift of an immediate by a register stays", { ins(DRCUML_OP_SHR, 4, { ireg(0), imm(5), ireg(1) }) },
		  { ins(DRCUML_OP_SHR, 4, { ireg(0), imm(5), ireg(1) }) } },
		{ "addc and rolc are never simplified",
		  { ins(DRCUML_OP_ADDC, 4, { ireg(0), imm(1), imm(2) }), ins(DRCUML_OP_ROLC, 4, { ireg(0), ireg(1), imm(0) }) },
		  { ins(DRCUML_OP_ADDC, 4, { ireg(0), imm(1), imm(2) }, 0, C),   // rolc reads its carry
		    ins(DRCUML_OP_ROLC, 4, { ireg(0), ireg(1), imm(0) }) } },
	});
}

// No rule joins two instructions: a move and the update in place after it
// stay as written, the flags the update gives kept.
TEST_F(DrcUmlOpt, MoveAndTheUpdateAfterItStayTwoInstructions)
{
	// Serves as an address to compare; run() does not read or write its value.
	static uint32_t cell;
	// Adds 4 to i1 in place. The same object appears as input and as expectation, which works
	// because nothing reads its flags.
	const I add4 = ins(DRCUML_OP_ADD, 4, { ireg(1), ireg(1), imm(4) });
	// Several rows show why joining would be wrong. With sub i1,i1,i1 after a mov from i2, putting
	// i2 in for the first source alone would subtract the old i1. A jump to the label may reach
	// the add without the mov. A conditional mov that is not taken leaves i1 as it was, and an
	// 8-byte mov copies more than the 4-byte add covers. In the map variable row the xor gains Z,
	// because the jump after it tests that flag.
	run({
		{ "mov then add in place", { mov(4, ireg(1), mem(&cell)), add4 }, { mov(4, ireg(1), mem(&cell)), add4 } },
		{ "across a map variable",
		  { mov(4, ireg(1), ireg(2)), ins(DRCUML_OP_MAPVAR, 4, { mvar(0), imm(8) }),
		    ins(DRCUML_OP_XOR, 4, { ireg(1), ireg(1), ireg(3) }), jmpz() },
		  { mov(4, ireg(1), ireg(2)), ins(DRCUML_OP_MAPVAR, 4, { mvar(0), imm(8) }),
		    ins(DRCUML_OP_XOR, 4, { ireg(1), ireg(1), ireg(3) }, 0, Z), jmpz() } },
		{ "the operation reads the moved value",
		  { mov(4, ireg(1), ireg(2)), ins(DRCUML_OP_SUB, 4, { ireg(1), ireg(1), ireg(1) }) },
		  { mov(4, ireg(1), ireg(2)), ins(DRCUML_OP_SUB, 4, { ireg(1), ireg(1), ireg(1) }) } },
		{ "a memory operand may overlap the destination",
		  { mov(4, mem(&cell), ireg(2)), ins(DRCUML_OP_OR, 4, { mem(&cell), mem(&cell), mem(&cell) }) },
		  { mov(4, mem(&cell), ireg(2)), ins(DRCUML_OP_OR, 4, { mem(&cell), mem(&cell), mem(&cell) }) } },
		{ "sizes differ", { mov(8, ireg(1), ireg(2)), add4 }, { mov(8, ireg(1), ireg(2)), add4 } },
		{ "a label between", { mov(4, ireg(1), ireg(2)), ins(DRCUML_OP_LABEL, 4, { imm(1) }), add4 },
		  { mov(4, ireg(1), ireg(2)), ins(DRCUML_OP_LABEL, 4, { imm(1) }), add4 } },
		{ "a conditional mov",
		  { ins(DRCUML_OP_MOV, 4, { ireg(1), ireg(2) }, DRCUML_COND_Z), add4 },
		  { ins(DRCUML_OP_MOV, 4, { ireg(1), ireg(2) }, DRCUML_COND_Z), add4 } },
	});
}

// An instruction's needed flags are found by looking ahead: readers add flags, and an
// unconditional instruction that overwrites a flag ends the search for it. An instruction with
// needed flags must not be simplified away, because a mov or nop would not set them.
TEST_F(DrcUmlOpt, FlagsNeededAndMapVariables)
{
	// Used as the operand of save and also where callh and exh take a handle. These blocks are
	// compared, not executed.
	static uint8_t state[64];
	// In the row with a conditional exit, the cmp needs C for the exit and Z for the jump behind
	// it, since the exit may not be taken. In the add, sub, jump row the sub sets Z anew, so the
	// add needs none. After an unconditional callh or exh the flags are lost, and the cmp before
	// it becomes a nop. In the map variable row, m1 reads as 0 before its first mapvar and as 5
	// after it. The later value 0x100000006 is cut to 32 bits, so the add folds 6 + 6 to 12; with
	// the full value a size 4 add would give 0x20000000c.
	run({
		{ "a later conditional reader keeps Z and blocks simplification",
		  { ins(DRCUML_OP_ADD, 4, { ireg(0), ireg(0), imm(0) }), jmpz() },
		  { ins(DRCUML_OP_ADD, 4, { ireg(0), ireg(0), imm(0) }, 0, Z), jmpz() } },
		{ "flags clobbered before the reader are not needed",
		  { ins(DRCUML_OP_ADD, 4, { ireg(0), ireg(1), ireg(2) }), ins(DRCUML_OP_SUB, 4, { ireg(3), ireg(1), ireg(2) }),
		    jmpz() },
		  { ins(DRCUML_OP_ADD, 4, { ireg(0), ireg(1), ireg(2) }),
		    ins(DRCUML_OP_SUB, 4, { ireg(3), ireg(1), ireg(2) }, 0, Z), jmpz() } },
		{ "a conditional clobber does not end the scan",
		  { ins(DRCUML_OP_CMP, 4, { ireg(0), ireg(1) }), ins(DRCUML_OP_EXIT, 4, { imm(1) }, DRCUML_COND_C), jmpz() },
		  { ins(DRCUML_OP_CMP, 4, { ireg(0), ireg(1) }, 0, C | Z), ins(DRCUML_OP_EXIT, 4, { imm(1) }, DRCUML_COND_C),
		    jmpz() } },
		{ "a flag-reading instruction: addc reads C of the sub",
		  { ins(DRCUML_OP_SUB, 4, { ireg(0), ireg(1), ireg(2) }), ins(DRCUML_OP_ADDC, 4, { ireg(3), ireg(3), imm(0) }) },
		  { ins(DRCUML_OP_SUB, 4, { ireg(0), ireg(1), ireg(2) }, 0, C),
		    ins(DRCUML_OP_ADDC, 4, { ireg(3), ireg(3), imm(0) }) } },
		{ "conditions reading several flags: g reads S, V and Z",
		  { ins(DRCUML_OP_CMP, 8, { ireg(0), ireg(1) }), ins(DRCUML_OP_SET, 4, { ireg(2) }, DRCUML_COND_G) },
		  { ins(DRCUML_OP_CMP, 8, { ireg(0), ireg(1) }, 0, S | V | Z), ins(DRCUML_OP_SET, 4, { ireg(2) }, DRCUML_COND_G) } },
		{ "getflgs reads the flags its parameter names",
		  { ins(DRCUML_OP_CMP, 4, { ireg(0), ireg(1) }), ins(DRCUML_OP_GETFLGS, 4, { ireg(2), imm(C | Z) }) },
		  { ins(DRCUML_OP_CMP, 4, { ireg(0), ireg(1) }, 0, C | Z), ins(DRCUML_OP_GETFLGS, 4, { ireg(2), imm(C | Z) }) } },
		{ "getflgs with no flags leaves the producer free",
		  { ins(DRCUML_OP_CMP, 4, { ireg(0), ireg(1) }), ins(DRCUML_OP_GETFLGS, 4, { ireg(2), imm(0) }) },
		  { nop, ins(DRCUML_OP_GETFLGS, 4, { ireg(2), imm(0) }) } },
		{ "save reads every flag",
		  { ins(DRCUML_OP_FCMP, 8, { freg(0), freg(1) }), ins(DRCUML_OP_SAVE, 4, { mem(state) }) },
		  { ins(DRCUML_OP_FCMP, 8, { freg(0), freg(1) }, 0, S | Z | V | C | U), ins(DRCUML_OP_SAVE, 4, { mem(state) }) } },
		{ "flags are lost at callh: a reader after it needs nothing of the producer",
		  { ins(DRCUML_OP_CMP, 4, { ireg(0), ireg(1) }), ins(DRCUML_OP_CALLH, 4, { mem(state) }), jmpz() },
		  { nop, ins(DRCUML_OP_CALLH, 4, { mem(state) }), jmpz() } },
		{ "flags are lost at exh",
		  { ins(DRCUML_OP_CMP, 4, { ireg(0), ireg(1) }), ins(DRCUML_OP_EXH, 4, { mem(state), imm(0) }), jmpz() },
		  { nop, ins(DRCUML_OP_EXH, 4, { mem(state), imm(0) }), jmpz() } },
		{ "a conditional callh does not end the scan",
		  { ins(DRCUML_OP_CMP, 4, { ireg(0), ireg(1) }), ins(DRCUML_OP_CALLH, 4, { mem(state) }, DRCUML_COND_NC), jmpz() },
		  { ins(DRCUML_OP_CMP, 4, { ireg(0), ireg(1) }, 0, C | Z), ins(DRCUML_OP_CALLH, 4, { mem(state) }, DRCUML_COND_NC),
		    jmpz() } },
		{ "a label clobbers nothing: the fall-through reader after it still needs Z",
		  { ins(DRCUML_OP_CMP, 4, { ireg(0), ireg(1) }), ins(DRCUML_OP_LABEL, 4, { imm(7) }), jmpz() },
		  { ins(DRCUML_OP_CMP, 4, { ireg(0), ireg(1) }, 0, Z), ins(DRCUML_OP_LABEL, 4, { imm(7) }), jmpz() } },
		{ "mov clobbers nothing",
		  { ins(DRCUML_OP_CMP, 4, { ireg(0), ireg(1) }), mov(4, ireg(3), imm(1)), jmpz(DRCUML_COND_NS) },
		  { ins(DRCUML_OP_CMP, 4, { ireg(0), ireg(1) }, 0, S), mov(4, ireg(3), imm(1)), jmpz(DRCUML_COND_NS) } },
		{ "map variables become immediates from their mapvar on; recover keeps its own",
		  { ins(DRCUML_OP_MOV, 4, { ireg(0), mvar(1) }), ins(DRCUML_OP_MAPVAR, 4, { mvar(1), imm(5) }),
		    ins(DRCUML_OP_MOV, 4, { ireg(0), mvar(1) }), ins(DRCUML_OP_RECOVER, 4, { ireg(0), mvar(1) }),
		    ins(DRCUML_OP_MAPVAR, 4, { mvar(1), imm(0x100000006ull) }), ins(DRCUML_OP_ADD, 4, { ireg(2), mvar(1), mvar(1) }) },
		  { mov(4, ireg(0), imm(0)), ins(DRCUML_OP_MAPVAR, 4, { mvar(1), imm(5) }), mov(4, ireg(0), imm(5)),
		    ins(DRCUML_OP_RECOVER, 4, { ireg(0), mvar(1) }), ins(DRCUML_OP_MAPVAR, 4, { mvar(1), imm(0x100000006ull) }),
		    mov(4, ireg(2), imm(12)) } },
	});
}

} // namespace
