// test_drcbec.cpp - the portable back end running UML programs.
#include "debughook.h"
#include "drctest.h"
#include "emu/cpu/drcbec.h"
#include "emu/debug/debugcpu.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "testcpu.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <xmmintrin.h>

namespace {

// Compiles small UML programs and runs them on each back end of this host, then compares
// registers, flags and memory with tables, with host arithmetic or with a second program that
// computes the same thing. A test writes its inputs to ms, the machine state of the current UML
// state, builds a block through op, executes it from a handle and reads ms again. Compiling anew
// moves the shared entry handle to the new code. Flags reach the test through read_flags and
// register i9. Whoever replaces the UML state must fetch entry and ms again, as both belong to the
// old one.
constexpr uint32_t IMM = DRCUML_PTYPE_IMMEDIATE, IREG = DRCUML_PTYPE_INT_REGISTER,
                   FREG = DRCUML_PTYPE_FLOAT_REGISTER, MEM = DRCUML_PTYPE_MEMORY, MVAR = DRCUML_PTYPE_MAPVAR;

typedef drcuml_parameter P;
P imm(uint64_t v) { return { IMM, v }; }
P ireg(int n) { return { IREG, uint64_t(DRCUML_REG_I0 + n) }; }
P freg(int n) { return { FREG, uint64_t(DRCUML_REG_F0 + n) }; }
// Only the address goes into the program, so the object must still exist whenever the code runs.
// Handles, host functions and their parameters are passed the same way.
P mem(const void *p) { return { MEM, uint64_t(uintptr_t(p)) }; }
P mvar(int n) { return { MVAR, uint64_t(DRCUML_MAPVAR_M0 + n) }; }

// CPUs whose program space is 64 KB of RAM on a wider bus.
template <int WIDTH, int ENDIAN>
void buscpu_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	// Overrides byte order and bus widths and leaves the rest to the plain test CPU. Sixteen
	// address bits give the 64 KB that the RAM maps below cover.
	switch (state)
	{
		case DEVICE_INFO_ENDIANNESS: info->i = ENDIAN; break;
		case DEVICE_INFO_DATABUS_WIDTH_0: info->i = WIDTH; break;
		case DEVICE_INFO_ADDRBUS_WIDTH_0: info->i = 16; break;
		default: testcpu_get_info(device, running, state, info); break;
	}
}
void bus16be_get_info(const device_config *d, running_device *r, uint32_t s, cpuinfo *i)
{
	buscpu_get_info<16, ENDIANNESS_BIG>(d, r, s, i);
}
void bus32be_get_info(const device_config *d, running_device *r, uint32_t s, cpuinfo *i)
{
	buscpu_get_info<32, ENDIANNESS_BIG>(d, r, s, i);
}
void bus64be_get_info(const device_config *d, running_device *r, uint32_t s, cpuinfo *i)
{
	buscpu_get_info<64, ENDIANNESS_BIG>(d, r, s, i);
}
void bus64le_get_info(const device_config *d, running_device *r, uint32_t s, cpuinfo *i)
{
	buscpu_get_info<64, ENDIANNESS_LITTLE>(d, r, s, i);
}
ADDRESS_MAP_START(ram16_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(ram32_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
ADDRESS_MAP_START(ram64_map, ADDRESS_SPACE_PROGRAM, 64)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
TEST_CPU_SYSTEM(bus16be, "bus16be", bus16be_get_info, 1000000, ram16_map)
TEST_CPU_SYSTEM(bus32be, "bus32be", bus32be_get_info, 1000000, ram32_map)
TEST_CPU_SYSTEM(bus64be, "bus64be", bus64be_get_info, 1000000, ram64_map)
TEST_CPU_SYSTEM(bus64le, "bus64le", bus64le_get_info, 1000000, ram64_map)

// Each test runs on every back end, forced whatever the options ask for.
class DrcBec : public ::testing::TestWithParam<drc_test_backend>
{
protected:
	void SetUp() override { use_cpu(machine.cpu(), cache); }
	// Tests that free the state themselves set the pointer to null, so it is not freed twice. This
	// runs before the members are destroyed, so the state goes while its cache still exists.
	void TearDown() override
	{
		if (drcuml != nullptr)
			drcuml_free(drcuml);
	}

	// A new UML state on the given CPU device and cache.
	void use_cpu(running_device *cpu, drc_cache *in)
	{
		// A state from an earlier call is freed first, so a test can switch CPU and cache any
		// number of times.
		if (drcuml != nullptr)
			drcuml_free(drcuml);
		// The forcing ends with this scope, so it covers only the allocation below and does not
		// leak into other tests.
		const forced_backend forced(GetParam().backend);
		drcuml = drcuml_alloc(cpu, in, 0, 4, 32, 0);
		ASSERT_NE(drcuml, nullptr);
		// Makes sure that the forced back end was really chosen; without this the whole suite
		// could test the same one twice.
		ASSERT_EQ(drcuml->beintf, GetParam().backend);
		entry = drcuml_handle_alloc(drcuml, "entry");
		// Points into the state just made, so register values written through an older pointer are
		// lost after a switch.
		ms = GetParam().machine_state(drcuml);
	}

	void op(uint32_t opcode, uint8_t size, std::initializer_list<P> params, uint8_t cond = DRCUML_COND_ALWAYS)
	{
		drcuml_block_append(block, opcode, size, cond, params);
	}
	// Compiles "handle entry; body; exit 0" (the body may exit itself).
	void compile(const std::function<void()> &body)
	{
		// Each call opens a new block with the same handle at its head, which is how one test runs
		// many programs after each other through entry.
		block = drcuml_block_begin(drcuml, 256);
		op(DRCUML_OP_HANDLE, 4, { mem(entry) });
		body();
		op(DRCUML_OP_EXIT, 4, { imm(0) });
		drcuml_block_end(block);
	}
	// Returns the program's exit value, which is 0 when the body runs through to the exit that
	// compile adds.
	int run(const std::function<void()> &body)
	{
		compile(body);
		return drcuml_execute(drcuml, entry);
	}
	// Flags read back through getflgs into i9 makes the instruction before
	// it flag-setting.
	void read_flags() { op(DRCUML_OP_GETFLGS, 4, { ireg(9), imm(DRCUML_FLAGS_ALL) }); }
	// Holds the flags only if the program ran read_flags; otherwise i9 still has its value from
	// before.
	uint32_t flags() const { return uint32_t(ms->r[9]); }

	// Members are destroyed in reverse order, so the cache goes before the machine that was used
	// with it.
	drc_machine machine;
	scoped_cache cache{ 4 << 20 };
	drcuml_state *drcuml = nullptr;
	drcuml_codehandle *entry = nullptr;
	drcuml_block *block = nullptr;
	drcuml_machine_state *ms = nullptr;
};

constexpr uint8_t C = DRCUML_FLAG_C, V = DRCUML_FLAG_V, Z = DRCUML_FLAG_Z, S = DRCUML_FLAG_S, U = DRCUML_FLAG_U;
constexpr uint64_t M32 = 0xffffffffull, ALL64 = ~0ull;

// A row gives the operands, the carry going in and the expected low size bytes of the result.
// Flags not named in the last column are expected to be clear, as the comparison is on the whole
// value.
struct binary_case
{
	uint32_t opcode;
	uint8_t  size;
	uint64_t a, b;
	// Matters for the operations that take a carry. For rolc it is an extra bit of the rotation:
	// with source 0, carry 1 and count 40 at 8 bytes, the first step puts the 1 into bit 0 and the
	// other 39 move it to bit 39.
	uint8_t  cin;
	uint64_t result;
	uint8_t  flags;
};

// dst = a op b, with C set first where cin is 1.
const binary_case binary_cases[] = {
	{ DRCUML_OP_ADD, 4, 0xffffffff, 1, 0, 0, C | Z },
	{ DRCUML_OP_ADD, 4, 0x7fffffff, 1, 0, 0x80000000, V | S },
	{ DRCUML_OP_ADD, 8, ALL64, 1, 0, 0, C | Z },
	{ DRCUML_OP_ADD, 8, 0x7fffffffffffffffull, 1, 0, 0x8000000000000000ull, V | S },
	{ DRCUML_OP_ADD, 8, 1, 1ull << 32, 0, (1ull << 32) + 1, 0 },
	{ DRCUML_OP_SUB, 4, 0, 1, 0, M32, C | S },
	{ DRCUML_OP_SUB, 4, 0x80000000, 1, 0, 0x7fffffff, V },
	{ DRCUML_OP_SUB, 8, 0, 1, 0, ALL64, C | S },
	{ DRCUML_OP_ADDC, 4, M32, M32, 1, M32, C | S },
	{ DRCUML_OP_ADDC, 4, 0, 0x7fffffff, 1, 0x80000000, V | S },
	{ DRCUML_OP_ADDC, 8, ALL64, ALL64, 1, ALL64, C | S },
	{ DRCUML_OP_ADDC, 8, 0, 0x7fffffffffffffffull, 1, 0x8000000000000000ull, V | S },
	{ DRCUML_OP_SUBB, 4, 0, M32, 1, 0, C | Z },
	{ DRCUML_OP_SUBB, 8, 0, ALL64, 1, 0, C | Z },
	{ DRCUML_OP_SUBB, 4, 5, 2, 1, 2, 0 },
	{ DRCUML_OP_AND, 4, 0xf0f0f0f0, 0x80f00000, 0, 0x80f00000, S },
	{ DRCUML_OP_OR, 8, 0, 0, 0, 0, Z },
	{ DRCUML_OP_XOR, 4, 0x12345678, 0x12345678, 0, 0, Z },
	{ DRCUML_OP_SHL, 4, 0x80000001, 1, 0, 2, C },
	{ DRCUML_OP_SHL, 4, 0x80000001, 32, 0, 0x80000001, S },   // count 32 is 0: C clear
	{ DRCUML_OP_SHL, 4, 0x80000001, 33, 0, 2, C },
	{ DRCUML_OP_SHL, 8, 1, 63, 0, 0x8000000000000000ull, S },
	{ DRCUML_OP_SHL, 8, 3, 64, 0, 3, 0 },
	{ DRCUML_OP_SHR, 4, 0x80000001, 1, 0, 0x40000000, C },
	{ DRCUML_OP_SHR, 4, 0x80000000, 31, 0, 1, 0 },
	{ DRCUML_OP_SHR, 8, 0x8000000000000000ull, 0, 0, 0x8000000000000000ull, S },
	{ DRCUML_OP_SAR, 4, 0x80000000, 4, 0, 0xf8000000, S },
	{ DRCUML_OP_SAR, 8, 0x8000000000000000ull, 4, 0, 0xf800000000000000ull, S },
	{ DRCUML_OP_SAR, 8, 0x8000000000000000ull, 40, 0, 0xffffffffff800000ull, S },
	{ DRCUML_OP_ROL, 4, 0x80000001, 1, 0, 3, C },
	{ DRCUML_OP_ROL, 8, 0x0000000000000001ull, 40, 0, 1ull << 40, 0 },
	{ DRCUML_OP_ROL, 8, 0x00000000ff000000ull, 40, 0, 0xff, C },
	{ DRCUML_OP_ROR, 4, 1, 1, 0, 0x80000000, C | S },
	{ DRCUML_OP_ROR, 4, 1, 64, 0, 1, 0 },
	{ DRCUML_OP_ROLC, 4, 0x80000000, 1, 1, 1, C },
	{ DRCUML_OP_ROLC, 4, 5, 0, 1, 5, 0 },
	{ DRCUML_OP_ROLC, 8, 0, 40, 1, 1ull << 39, 0 },
	{ DRCUML_OP_RORC, 4, 0, 2, 1, 0x40000000, 0 },
	{ DRCUML_OP_RORC, 4, 1, 1, 0, 0, C | Z },
	{ DRCUML_OP_RORC, 4, 7, 0, 1, 7, 0 },
	{ DRCUML_OP_RORC, 8, 0, 1, 1, 0x8000000000000000ull, S },
};

// Runs each row eight times: two flag forms times four choices of immediate or register operands.
// A back end may use different code for each of them, and all must give the same result.
TEST_P(DrcBec, BinaryOperationsBothFormsAndSizes)
{
	// Operands as registers and as immediates (bit 0: a, bit 1: b).
	for (const binary_case &row : binary_cases)
		for (bool flagform : { false, true })
			for (unsigned immediates = 0; immediates < 4; immediates++)
			{
				SCOPED_TRACE(testing::Message() << drcuml_get_opcode_info(row.opcode)->mnemonic << " size " << int(row.size)
				                                << " a " << std::hex << row.a << " b " << row.b << " form " << flagform
				                                << " immediates " << immediates);
				// A recognizable old value, so an operation that fails to write its destination
				// does not pass by chance.
				ms->r[0] = 0xdeadbeefdeadbeefull;
				ms->r[1] = row.a;
				ms->r[2] = row.b;
				run([&] {
					// Copies bit 0 of cin to C, so C is also cleared for rows with 0 and does not
					// depend on the run before.
					op(DRCUML_OP_CARRY, 4, { imm(row.cin), imm(0) });
					op(row.opcode, row.size,
					   { ireg(0), immediates & 1 ? imm(row.a) : ireg(1), immediates & 2 ? imm(row.b) : ireg(2) });
					// Without a later reader the flags need not be produced. Running both ways
					// checks that the value is right in either case.
					if (flagform)
						read_flags();
				});
				// For a 4-byte operation only the low half of the register is compared; the upper
				// half is left open.
				const uint64_t got = row.size == 4 ? (ms->r[0] & M32) : ms->r[0];
				EXPECT_EQ(got, row.result);
				if (flagform)
				{
					EXPECT_EQ(flags(), row.flags);
				}
			}
}

// For a multiply, low and high are the halves of the double-width product: 0x10000 times 0x10000
// at 4 bytes is 1 << 32, so low 0 and high 1, and V says that the product does not fit the low
// half.
struct muldiv_case
{
	uint32_t opcode;
	uint8_t  size;
	uint64_t a, b;
	uint64_t low, high;   // quotient and remainder for a divide
	uint8_t  flags;
};

// The value placed in both destinations before a run. A divide by zero has to set V and leave it
// there.
const uint64_t UNCHANGED = 0x5555555555555555ull;

// S and Z describe the whole product: muls of 0x10000 and 0x8000 gives 0x80000000 with a high half
// of 0, which is positive, so S stays clear while V is set. The smallest value divided by -1
// overflows; an x86 divide instruction faults on it, yet the program has to go on with that
// quotient, remainder 0, and S and V.
const muldiv_case muldiv_cases[] = {
	{ DRCUML_OP_MULU, 4, 0x10000, 0x10000, 0, 1, V },
	{ DRCUML_OP_MULU, 4, 0, 0x1234, 0, 0, Z },
	{ DRCUML_OP_MULU, 4, M32, M32, 1, 0xfffffffe, V | S },
	{ DRCUML_OP_MULU, 8, ALL64, 2, ALL64 - 1, 1, V },
	{ DRCUML_OP_MULS, 4, M32, M32, 1, 0, 0 },
	{ DRCUML_OP_MULS, 4, 0x10000, 0x8000, 0x80000000, 0, V },
	{ DRCUML_OP_MULS, 4, M32, 2, 0xfffffffe, M32, S },
	{ DRCUML_OP_MULS, 8, ALL64, 0x8000000000000000ull, 0x8000000000000000ull, 0, V },
	{ DRCUML_OP_DIVU, 4, 7, 2, 3, 1, 0 },
	{ DRCUML_OP_DIVU, 4, 7, 0, UNCHANGED, UNCHANGED, V },
	{ DRCUML_OP_DIVU, 8, ALL64, 0, UNCHANGED, UNCHANGED, V },
	{ DRCUML_OP_DIVU, 8, ALL64, 16, ALL64 >> 4, 15, 0 },
	{ DRCUML_OP_DIVS, 4, uint64_t(-7) & M32, 2, uint64_t(-3) & M32, uint64_t(-1) & M32, S },
	{ DRCUML_OP_DIVS, 4, 5, 0, UNCHANGED, UNCHANGED, V },
	{ DRCUML_OP_DIVS, 4, 0x80000000, M32, 0x80000000, 0, S | V },
	{ DRCUML_OP_DIVS, 8, 0x8000000000000000ull, ALL64, 0x8000000000000000ull, 0, S | V },
	{ DRCUML_OP_DIVS, 8, 0, 3, 0, 0, Z },
};

TEST_P(DrcBec, MultiplyAndDivide)
{
	for (const muldiv_case &row : muldiv_cases)
		for (bool flagform : { false, true })
			for (unsigned immediates = 0; immediates < 4; immediates++)
			{
				SCOPED_TRACE(testing::Message() << drcuml_get_opcode_info(row.opcode)->mnemonic << " size " << int(row.size)
				                                << " a " << std::hex << row.a << " b " << row.b << " form " << flagform
				                                << " immediates " << immediates);
				ms->r[0] = ms->r[1] = UNCHANGED;
				ms->r[2] = row.a;
				ms->r[3] = row.b;
				run([&] {
					op(row.opcode, row.size,
					   { ireg(0), ireg(1), immediates & 1 ? imm(row.a) : ireg(2), immediates & 2 ? imm(row.b) : ireg(3) });
					if (flagform)
						read_flags();
				});
				// Rows that expect untouched destinations are compared over all 64 bits, so a
				// divide that clears just the upper half is noticed too. Other 4-byte rows compare
				// the low 32 bits.
				const uint64_t mask = row.size == 4 && row.low != UNCHANGED ? M32 : ALL64;
				EXPECT_EQ(ms->r[0] & mask, row.low);
				EXPECT_EQ(ms->r[1] & mask, row.high);
				if (flagform)
				{
					EXPECT_EQ(flags(), row.flags);
				}
			}

	// The same place for both halves keeps the low half.
	ms->r[2] = 0x10001;
	// 0x10001 squared is 0x100020001: the low half is 0x20001 and the high half 1. Both go to i0,
	// and the low one has to remain.
	run([&] { op(DRCUML_OP_MULU, 4, { ireg(0), ireg(0), ireg(2), ireg(2) }); });
	EXPECT_EQ(ms->r[0] & M32, 0x20001u);
}

// The meaning of extra depends on the opcode: it is the source size for sext, and the one-operand
// opcodes do not use it.
struct unary_case
{
	uint32_t opcode;
	uint8_t  size;
	uint64_t src, extra;   // extra: sext size, or carry bit number
	uint64_t result;
	uint8_t  flags;
};

TEST_P(DrcBec, UnaryOperationsAndCarry)
{
	// Flags describe the result, not the source: lzcnt of 0x80000000 counts 0 and sets Z, while
	// lzcnt of 0 gives the operand width, 32 or 64, and leaves Z clear. sext looks at the low part
	// alone, so 0x100 taken as a byte is 0.
	const unary_case rows[] = {
		{ DRCUML_OP_LZCNT, 4, 0, 0, 32, 0 },
		{ DRCUML_OP_LZCNT, 4, 0x80000000, 0, 0, Z },
		{ DRCUML_OP_LZCNT, 8, 1, 0, 63, 0 },
		{ DRCUML_OP_LZCNT, 8, 0, 0, 64, 0 },
		{ DRCUML_OP_BSWAP, 4, 0xff, 0, 0xff000000, S },
		{ DRCUML_OP_BSWAP, 8, 0x0102030405060708ull, 0, 0x0807060504030201ull, 0 },
		{ DRCUML_OP_SEXT, 4, 0x80, DRCUML_SIZE_BYTE, 0xffffff80, S },
		{ DRCUML_OP_SEXT, 4, 0x7fff, DRCUML_SIZE_WORD, 0x7fff, 0 },
		{ DRCUML_OP_SEXT, 8, 0x80000000, DRCUML_SIZE_DWORD, 0xffffffff80000000ull, S },
		{ DRCUML_OP_SEXT, 8, 0x100, DRCUML_SIZE_BYTE, 0, Z },
	};
	for (const unary_case &row : rows)
	{
		SCOPED_TRACE(testing::Message() << drcuml_get_opcode_info(row.opcode)->mnemonic << " " << std::hex << row.src);
		ms->r[1] = row.src;
		run([&] {
			// sext has a third parameter, so it needs a form of its own.
			if (row.opcode == DRCUML_OP_SEXT)
				op(row.opcode, row.size, { ireg(0), ireg(1), imm(row.extra) });
			else
				op(row.opcode, row.size, { ireg(0), ireg(1) });
			read_flags();
		});
		EXPECT_EQ(row.size == 4 ? ms->r[0] & M32 : ms->r[0], row.result);
		EXPECT_EQ(flags(), row.flags);
	}

	// carry takes the bit number modulo the width and changes C alone.
	const struct { uint8_t size; uint64_t src, bit; uint32_t flags; } carries[] = {
		{ 4, 2, 33, C | Z }, { 4, 2, 32, Z }, { 8, 1ull << 40, 40, C | Z }, { 8, 1ull << 40, 104, C | Z }, { 8, 1, 64, C | Z },
	};
	static drcuml_machine_state zflag;
	for (const auto &row : carries)
	{
		ms->r[1] = row.src;
		ms->r[2] = row.bit;
		// restore brings back all registers, so i1 and i2 must be set before this copy is taken;
		// otherwise the program would run on their old values. Starting with Z set shows that
		// carry leaves it alone.
		zflag = *ms;
		zflag.flags = Z;
		run([&] {
			op(DRCUML_OP_RESTORE, 4, { mem(&zflag) });
			op(DRCUML_OP_CARRY, row.size, { ireg(1), ireg(2) });
			read_flags();
		});
		EXPECT_EQ(flags(), row.flags) << row.bit;
	}
}

TEST_P(DrcBec, RolandRolinsSetAndConditionalMov)
{
	ms->r[1] = 0x12345678;
	ms->r[0] = 0xffffffff;
	run([&] {
		// Rotates left, then masks: 0x12345678 by 8 is 0x34567812, and with 0xff00 that leaves
		// 0x7800.
		op(DRCUML_OP_ROLAND, 4, { ireg(2), ireg(1), imm(8), imm(0xff00) });
		// The count is taken modulo 32, so 36 acts as 4: the source becomes 0x23456781, its bits
		// under 0x0ff0 are 0x0780, and they replace those bits of 0xffffffff, giving 0xfffff78f. S
		// comes from bit 31 of the merged value.
		op(DRCUML_OP_ROLINS, 4, { ireg(0), ireg(1), imm(36), imm(0x0ff0) });
		read_flags();
	});
	EXPECT_EQ(ms->r[2] & M32, 0x7800u);
	EXPECT_EQ(ms->r[0] & M32, 0xfffff78fu);
	EXPECT_EQ(flags(), S);

	// After an equal compare, set writes 1 or 0 as its condition holds or not, whereas a mov whose
	// condition fails leaves its destination alone. None of them changes the flags, so the last
	// instruction still finds those of the compare, cut down to the bits of its mask.
	run([&] {
		op(DRCUML_OP_CMP, 8, { imm(3), imm(3) });
		op(DRCUML_OP_SET, 4, { ireg(3) }, DRCUML_COND_E);
		op(DRCUML_OP_SET, 8, { ireg(4) }, DRCUML_COND_A);
		op(DRCUML_OP_MOV, 4, { ireg(5), imm(7) }, DRCUML_COND_BE);
		op(DRCUML_OP_MOV, 4, { ireg(6), imm(7) }, DRCUML_COND_NE);
		op(DRCUML_OP_GETFLGS, 4, { ireg(7), imm(0x05) });
	});
	EXPECT_EQ(ms->r[3] & M32, 1u);
	EXPECT_EQ(ms->r[4], 0u);
	EXPECT_EQ(ms->r[5] & M32, 7u);
	EXPECT_NE(ms->r[6] & M32, 7u);
	EXPECT_EQ(ms->r[7] & M32, 4u);
}

TEST_P(DrcBec, EveryConditionAgainstEveryFlagsValue)
{
	// Flags set through restore, then jmp on each condition.
	static drcuml_machine_state record;
	for (uint8_t f = 0; f < 32; f++)
		for (unsigned k = 0; k < 16; k++)
		{
			// The sixteen condition codes are 0x80 to 0x8f, and the expect table lists their
			// meaning in that order. The odd entries are the opposites of the even ones before
			// them, apart from the four that pair up as above, below-or-equal, greater and
			// less-or-equal, and the last two.
			const uint8_t cond = uint8_t(0x80 | k);
			const bool c = f & C, v = f & V, z = f & Z, s = f & S, u = f & U;
			const bool expect[16] = { z, !z, s, !s, c, !c, v, !v, u, !u, !c && !z, c || z, !z && s == v, z || s != v,
				                      s != v, s == v };
			// Takes the current registers along, so the restore changes nothing but the flags.
			// Loading them this way also reaches combinations that no single compare produces,
			// such as Z together with S.
			record = *ms;
			record.flags = f;
			const int got = run([&] {
				op(DRCUML_OP_RESTORE, 4, { mem(&record) });
				// A taken jump exits with 1 and one not taken with 0, so the exit value is the
				// truth of the condition.
				op(DRCUML_OP_JMP, 4, { imm(1) }, cond);
				op(DRCUML_OP_EXIT, 4, { imm(0) });
				op(DRCUML_OP_LABEL, 4, { imm(1) });
				op(DRCUML_OP_EXIT, 4, { imm(1) });
			});
			EXPECT_EQ(got, expect[k] ? 1 : 0) << "flags " << int(f) << " cond " << k;
		}
}

TEST_P(DrcBec, CompareThenConditionalJumpAgreesWithTheFlags)
{
	// cmp or test right before a conditional jmp, against the flags the same
	// compare gives on its own; the flags stay readable on both paths.
	const uint64_t pairs[][2] = { { 3, 3 }, { 1, 2 }, { 2, 1 }, { 0x80000000, 1 }, { 0x7fffffff, M32 },
		                          { 0x8000000000000000ull, 1 }, { ALL64, 0 } };
	for (uint32_t opcode : { DRCUML_OP_CMP, DRCUML_OP_TEST })
		for (uint8_t size : { 4, 8 })
			for (const auto &pair : pairs)
			{
				ms->r[1] = pair[0];
				ms->r[2] = pair[1];
				// First the compare alone, whose flags become the reference. The loops below then
				// repeat it with a jump right behind it, where a back end may join the two into
				// one piece of code.
				run([&] {
					op(opcode, size, { ireg(1), ireg(2) });
					read_flags();
				});
				const uint32_t expect = flags();
				for (unsigned k = 0; k < 16; k++)
					for (unsigned immediates = 0; immediates < 4; immediates++)
					{
						const uint8_t cond = uint8_t(0x80 | k);
						const int taken = run([&] {
							// The operands are also given as immediates, on either side or both,
							// since a joined compare has to cope with a constant first operand as
							// well.
							op(opcode, size, { immediates & 1 ? imm(pair[0]) : ireg(1),
							                   immediates & 2 ? imm(pair[1]) : ireg(2) });
							op(DRCUML_OP_JMP, 4, { imm(1) }, cond);
							// Read on both paths: joining the compare with the jump must not lose
							// the flags for code that comes after, whichever way it goes.
							read_flags();
							op(DRCUML_OP_EXIT, 4, { imm(0) });
							op(DRCUML_OP_LABEL, 4, { imm(1) });
							read_flags();
							op(DRCUML_OP_EXIT, 4, { imm(1) });
						});
						// Conditions 8 and 9 ask for U, which cmp and test leave clear, so they
						// are fixed at false and true.
						const bool c = expect & C, v = expect & V, z = expect & Z, s = expect & S;
						const bool holds[16] = { z, !z, s, !s, c, !c, v, !v, false, true, !c && !z, c || z,
							                     !z && s == v, z || s != v, s != v, s == v };
						EXPECT_EQ(taken, holds[k] ? 1 : 0) << std::hex << pair[0] << " " << pair[1] << " cond " << k;
						EXPECT_EQ(flags(), expect);
					}
			}
}

/* ----- the host CPU as the flags oracle ----- */

template <typename T> uint8_t host_flags_of(const char *which, T a, T b, uint8_t cin, T *result);

// bt copies bit 0 of the carry argument to the host's carry, which adc and sbb take in; the tested
// instruction follows at once so that nothing disturbs it. pushfq then brings the host flags to
// memory, and their bits 0, 11, 6 and 7 are carry, overflow, zero and sign.
#define HOST_OP(name, insn)                                                                                        \
	template <typename T> uint8_t host_##name(T a, T b, uint8_t cin, T *out)                                        \
	{                                                                                                               \
		uint64_t fl;                                                                                                \
		T r = a;                                                                                                    \
		uint8_t c = cin;                                                                                            \
		asm volatile("bt $0, %q[c]\n\t" insn " %[b], %[r]\n\tpushfq\n\tpopq %[fl]"                                  \
		             : [r] "+r"(r), [fl] "=r"(fl)                                                                   \
		             : [b] "r"(b), [c] "r"(uint64_t(c))                                                             \
		             : "cc");                                                                                       \
		*out = r;                                                                                                   \
		return uint8_t(((fl & 0x001) ? C : 0) | ((fl & 0x800) ? V : 0) | ((fl & 0x040) ? Z : 0) |                   \
		               ((fl & 0x080) ? S : 0));                                                                     \
	}
// The host's and, or and xor clear carry and overflow, so all four flags of these can be compared;
// imul defines only carry and overflow.
HOST_OP(add, "add")
HOST_OP(adc, "adc")
HOST_OP(sub, "sub")
HOST_OP(sbb, "sbb")
HOST_OP(and, "and")
HOST_OP(or, "or")
HOST_OP(xor, "xor")
HOST_OP(imul, "imul")
#undef HOST_OP

template <typename T> uint8_t host_shift(int kind, T a, uint8_t count, T *out)
{
	// A variable shift takes its count from cl, hence the "c" constraint. Overflow is left out of
	// the result, as the host defines it only for a count of 1.
	uint64_t fl;
	T r = a;
	if (kind == 0)
		asm volatile("shl %%cl, %[r]\n\tpushfq\n\tpopq %[fl]" : [r] "+r"(r), [fl] "=r"(fl) : "c"(count) : "cc");
	else if (kind == 1)
		asm volatile("shr %%cl, %[r]\n\tpushfq\n\tpopq %[fl]" : [r] "+r"(r), [fl] "=r"(fl) : "c"(count) : "cc");
	else
		asm volatile("sar %%cl, %[r]\n\tpushfq\n\tpopq %[fl]" : [r] "+r"(r), [fl] "=r"(fl) : "c"(count) : "cc");
	*out = r;
	return uint8_t(((fl & 0x001) ? C : 0) | ((fl & 0x040) ? Z : 0) | ((fl & 0x080) ? S : 0));
}

TEST_P(DrcBec, FlagsMatchTheHostCpu)
{
	// Compared: C, V, Z, S of add, adc, sub, sbb, and, or, xor, test, cmp;
	// V alone of imul (the host leaves its other flags undefined, UML gives
	// S and Z of the whole product); C, Z, S of shl, shr and sar for counts 1
	// to N-1 (count 0 is defined apart: the host keeps its flags, UML clears
	// C; V after a host shift of more than 1 is undefined). Rotates, lzcnt
	// and the mulu V have no host flag of the same meaning and are covered
	// by the tables above.
	std::mt19937_64 rng(78);
	// About one value in four is an edge case such as the largest positive number. Purely random
	// 64-bit values would hardly ever hit zero results or overflow at the boundary.
	auto pick = [&]() -> uint64_t {
		static const uint64_t specials[] = { 0, 1, 0x7fffffff, 0x80000000, 0xffffffff, 0x7fffffffffffffffull,
			                                 0x8000000000000000ull, ~0ull };
		return (rng() & 3) == 0 ? specials[rng() % 8] : rng();
	};
	struct opdef
	{
		uint32_t opcode;
		uint8_t (*h32)(uint32_t, uint32_t, uint8_t, uint32_t *);
		uint8_t (*h64)(uint64_t, uint64_t, uint8_t, uint64_t *);
		// The flags that mean the same on both sides; others are masked out before the comparison.
		uint8_t mask;
	};
	const opdef ops[] = {
		{ DRCUML_OP_ADD, host_add<uint32_t>, host_add<uint64_t>, C | V | Z | S },
		{ DRCUML_OP_ADDC, host_adc<uint32_t>, host_adc<uint64_t>, C | V | Z | S },
		{ DRCUML_OP_SUB, host_sub<uint32_t>, host_sub<uint64_t>, C | V | Z | S },
		{ DRCUML_OP_SUBB, host_sbb<uint32_t>, host_sbb<uint64_t>, C | V | Z | S },
		{ DRCUML_OP_CMP, host_sub<uint32_t>, host_sub<uint64_t>, C | V | Z | S },
		{ DRCUML_OP_AND, host_and<uint32_t>, host_and<uint64_t>, C | V | Z | S },
		{ DRCUML_OP_TEST, host_and<uint32_t>, host_and<uint64_t>, C | V | Z | S },
		{ DRCUML_OP_OR, host_or<uint32_t>, host_or<uint64_t>, C | V | Z | S },
		{ DRCUML_OP_XOR, host_xor<uint32_t>, host_xor<uint64_t>, C | V | Z | S },
		{ DRCUML_OP_MULS, host_imul<uint32_t>, host_imul<uint64_t>, V },
	};
	for (uint8_t size : { 4, 8 })
		for (const opdef &o : ops)
		{
			// One block per operation, run over many operands.
			compile([&] {
				// Takes the carry from i3 at run time, as the block is compiled once and then
				// executed with many operands. Operations that ignore the carry run it as well.
				op(DRCUML_OP_CARRY, 4, { ireg(3), imm(0) });
				if (o.opcode == DRCUML_OP_CMP || o.opcode == DRCUML_OP_TEST)
					op(o.opcode, size, { ireg(1), ireg(2) });
				else if (o.opcode == DRCUML_OP_MULS)
					op(o.opcode, size, { ireg(0), ireg(4), ireg(1), ireg(2) });
				else
					op(o.opcode, size, { ireg(0), ireg(1), ireg(2) });
				read_flags();
			});
			// Only the registers change from round to round, which keeps 400 rounds cheap and also
			// shows that the code has no operand built in.
			for (int i = 0; i < 400; i++)
			{
				const uint64_t a = pick(), b = pick();
				const uint8_t cin = uint8_t(rng() & 1);
				ms->r[1] = a;
				ms->r[2] = b;
				ms->r[3] = cin;
				drcuml_execute(drcuml, entry);
				uint8_t expect;
				// The registers hold full 64-bit values, but the host gets the low halves. A
				// 4-byte operation that let the upper half into its flags would differ here.
				if (size == 4)
				{
					uint32_t r;
					expect = o.h32(uint32_t(a), uint32_t(b), cin, &r);
				}
				else
				{
					uint64_t r;
					expect = o.h64(a, b, cin, &r);
				}
				ASSERT_EQ(flags() & o.mask, expect & o.mask)
					<< drcuml_get_opcode_info(o.opcode)->mnemonic << " size " << int(size) << std::hex << " a " << a << " b "
					<< b << " c " << int(cin);
			}
		}

	const uint32_t shifts[] = { DRCUML_OP_SHL, DRCUML_OP_SHR, DRCUML_OP_SAR };
	for (uint8_t size : { 4, 8 })
		for (int kind = 0; kind < 3; kind++)
		{
			compile([&] {
				op(shifts[kind], size, { ireg(0), ireg(1), ireg(2) });
				read_flags();
			});
			for (int i = 0; i < 400; i++)
			{
				const uint64_t a = pick();
				// Gives 1 to 31 for 4 bytes and 1 to 63 for 8.
				const uint8_t count = uint8_t(1 + rng() % (size * 8 - 1));
				ms->r[1] = a;
				ms->r[2] = count;
				drcuml_execute(drcuml, entry);
				uint8_t expect;
				if (size == 4)
				{
					uint32_t r;
					expect = host_shift<uint32_t>(kind, uint32_t(a), count, &r);
				}
				else
				{
					uint64_t r;
					expect = host_shift<uint64_t>(kind, a, count, &r);
				}
				ASSERT_EQ(flags() & (C | Z | S), expect) << "shift " << kind << " size " << int(size) << std::hex << " a "
				                                          << a << " count " << int(count);
			}
		}
}

/* ----- memory ----- */

TEST_P(DrcBec, LoadStoreEveryScale)
{
	// The low half is the source and the upper half the target of the stores. Source bytes start
	// at 0x80, so the top bit is set in each value loaded and sign extension becomes visible.
	alignas(8) static uint8_t buffer[256];
	for (int i = 0; i < 256; i++)
		buffer[i] = uint8_t(0x80 + i);
	// Indexes as immediates and in registers (i5 = 3, i6 = 2).
	for (unsigned size = 0; size < 4; size++)
		for (unsigned scale = 0; scale < 4; scale++)
			for (bool inregs : { false, true })
			{
				SCOPED_TRACE(testing::Message() << "registers " << inregs);
				// The size goes in the low four bits and the scale in the next: words with scale 2
				// give 0x21. The two are independent, so quadwords are also read at offset 3,
				// which is not aligned.
				const uint64_t ss = size | (scale << 4);
				// Only a quadword needs an 8-byte operation; smaller sizes load into 4 bytes.
				const uint8_t width = size == 3 ? 8 : 4;
				ms->r[5] = 3;
				ms->r[6] = 2;
				const P three = inregs ? ireg(5) : imm(3), two = inregs ? ireg(6) : imm(2);
				// Clears what the last round stored, so a store that does nothing cannot pass on
				// old data.
				std::memset(buffer + 128, 0, 128);
				run([&] {
					op(DRCUML_OP_LOAD, width, { ireg(0), mem(buffer), three, imm(ss) });
					op(DRCUML_OP_LOADS, width, { ireg(1), mem(buffer), three, imm(ss) });
					// Stores at another index than it loaded from, and the load after it reads the
					// value back through the same scale.
					op(DRCUML_OP_STORE, width, { mem(buffer + 128), two, ireg(0), imm(ss) });
					op(DRCUML_OP_LOAD, width, { ireg(2), mem(buffer + 128), two, imm(ss) });
				});
				// Index 3 lies at byte offset 3 << scale, so 12 for scale 2. The largest access is
				// 8 bytes at 24, well within the source half.
				const size_t at = size_t(3) << scale, bytes = size_t(1) << size;
				uint64_t expect = 0;
				std::memcpy(&expect, buffer + at, bytes);
				// Moves the top bit of the value up to bit 63 and back with an arithmetic shift,
				// which copies it downwards. For a word the shift is 64 - 16 = 48.
				const unsigned shift = 64 - 8 * unsigned(bytes);
				uint64_t sexp = uint64_t(int64_t(expect << shift) >> shift);
				if (width == 4)
					sexp &= M32;
				const uint64_t mask = width == 4 ? M32 : ALL64;
				EXPECT_EQ(ms->r[0] & mask, expect) << size << " " << scale;
				EXPECT_EQ(ms->r[1] & mask, sexp) << size << " " << scale;
				EXPECT_EQ(ms->r[2] & mask, expect) << size << " " << scale;
				EXPECT_EQ(std::memcmp(buffer + 128 + (size_t(2) << scale), buffer + at, bytes), 0);
			}
}

TEST_P(DrcBec, ReadWriteThroughTheProgramSpace)
{
	// The test CPU's space: 8 data bits, little endian.
	run([&] {
		// The masked write replaces the bytes under 0x00ff00ff: 0x11223344 with 0xaabbccdd gives
		// 0x11bb33dd. In little endian order address 0x11 then holds 0x33.
		op(DRCUML_OP_WRITE, 4, { imm(0x10), imm(0x11223344), imm(DRCUML_SIZE_DWORD) });
		op(DRCUML_OP_WRITE, 8, { imm(0x20), imm(0x0102030405060708ull), imm(DRCUML_SIZE_QWORD) });
		op(DRCUML_OP_WRITEM, 4, { imm(0x10), imm(0xaabbccdd), imm(0x00ff00ff), imm(DRCUML_SIZE_DWORD) });
		op(DRCUML_OP_READ, 4, { ireg(0), imm(0x10), imm(DRCUML_SIZE_DWORD) });
		op(DRCUML_OP_READ, 4, { ireg(1), imm(0x11), imm(DRCUML_SIZE_BYTE) });
		op(DRCUML_OP_READ, 8, { ireg(2), imm(0x20), imm(DRCUML_SIZE_QWORD) });
		// The word at 0x20 is 0x0708, the low end of the quadword, and the mask leaves 0x0700.
		op(DRCUML_OP_READM, 4, { ireg(3), imm(0x20), imm(0xff00), imm(DRCUML_SIZE_WORD) });
		op(DRCUML_OP_FREAD, 8, { freg(0), imm(0x20), imm(DRCUML_SPACE_PROGRAM) });
	});
	EXPECT_EQ(ms->r[0] & M32, 0x11bb33ddu);
	EXPECT_EQ(ms->r[1] & M32, 0x33u);
	EXPECT_EQ(ms->r[2], 0x0102030405060708ull);
	EXPECT_EQ(ms->r[3] & M32, 0x0700u);
	EXPECT_EQ(ms->f[0], 0x0102030405060708ull);
}

TEST_P(DrcBec, ReadWriteOnWiderBusesBothByteOrders)
{
	// The expected values show where the byte order puts each part. Big endian has the high byte
	// 0x11 of the dword at 0x100 and the low half of the quadword at 0x10c; little endian has 0x44
	// and the high half there.
	struct bus_case
	{
		const game_driver *driver;
		uint32_t byte100, word102, dword10c, byte10f;
	};
	// After: dword 0x100 = 0x11223344, qword 0x108 = 0x0102030405060708.
	const bus_case cases[] = {
		{ &bus16be_driver, 0x11, 0x3344, 0x05060708, 0xee },
		{ &bus32be_driver, 0x11, 0x3344, 0x05060708, 0xee },
		{ &bus64be_driver, 0x11, 0x3344, 0x05060708, 0xee },
		{ &bus64le_driver, 0x44, 0x1122, 0x01020304, 0x01 },
	};
	for (const bus_case &c : cases)
	{
		SCOPED_TRACE(c.driver->name);
		test_machine bus(c.driver);
		bus.start_core();
		scoped_cache buscache{ 4 << 20 };
		// Replaces the fixture's state by one on this bus. The new state lives in buscache, which
		// ends with this round of the loop.
		use_cpu(bus.device("maincpu"), buscache);
		run([&] {
			op(DRCUML_OP_WRITE, 4, { imm(0x100), imm(0x11223344), imm(DRCUML_SIZE_DWORD) });
			op(DRCUML_OP_WRITE, 8, { imm(0x108), imm(0x0102030405060708ull), imm(DRCUML_SIZE_QWORD) });
			op(DRCUML_OP_READ, 4, { ireg(0), imm(0x100), imm(DRCUML_SIZE_BYTE) });
			op(DRCUML_OP_READ, 4, { ireg(1), imm(0x102), imm(DRCUML_SIZE_WORD) });
			op(DRCUML_OP_READ, 8, { ireg(2), imm(0x108), imm(DRCUML_SIZE_QWORD) });
			op(DRCUML_OP_READ, 4, { ireg(3), imm(0x10c), imm(DRCUML_SIZE_DWORD) });
			// Masked writes change only the masked lanes of the bus word.
			op(DRCUML_OP_WRITEM, 4, { imm(0x100), imm(0xaabbccdd), imm(0xff00ff00), imm(DRCUML_SIZE_DWORD) });
			op(DRCUML_OP_READ, 4, { ireg(4), imm(0x100), imm(DRCUML_SIZE_DWORD) });
			// Only bits 16 to 31 may change, so the quadword becomes 0x01020304ffff0708 in either
			// byte order, as mask and data are values and not addresses.
			op(DRCUML_OP_WRITEM, 8, { imm(0x108), imm(ALL64), imm(0x00000000ffff0000ull), imm(DRCUML_SIZE_QWORD) });
			op(DRCUML_OP_READ, 8, { ireg(6), imm(0x108), imm(DRCUML_SIZE_QWORD) });
			// The mask takes the low byte of the word at 0x10e. In big endian that byte is at
			// 0x10f, which then reads 0xee; in little endian it is at 0x10e, and 0x10f keeps 0x01.
			op(DRCUML_OP_WRITEM, 4, { imm(0x10e), imm(0xeeee), imm(0x00ff), imm(DRCUML_SIZE_WORD) });
			op(DRCUML_OP_READ, 4, { ireg(7), imm(0x10f), imm(DRCUML_SIZE_BYTE) });
			// Masked reads give what the space's masked accessors give.
			op(DRCUML_OP_READM, 4, { ireg(5), imm(0x10a), imm(0xff00), imm(DRCUML_SIZE_WORD) });
			op(DRCUML_OP_READM, 4, { ireg(9), imm(0x10c), imm(0x00ffff00), imm(DRCUML_SIZE_DWORD) });
			op(DRCUML_OP_READM, 8, { ireg(8), imm(0x108), imm(0xffffffff00000000ull), imm(DRCUML_SIZE_QWORD) });
		});
		EXPECT_EQ(ms->r[0] & M32, c.byte100);
		EXPECT_EQ(ms->r[1] & M32, c.word102);
		EXPECT_EQ(ms->r[2], 0x0102030405060708ull);
		EXPECT_EQ(ms->r[3] & M32, c.dword10c);
		EXPECT_EQ(ms->r[4] & M32, 0xaa22cc44u);
		EXPECT_EQ(ms->r[6], 0x01020304ffff0708ull);
		EXPECT_EQ(ms->r[7] & M32, c.byte10f);
		address_space *space = static_cast<address_space *>(bus.device("maincpu")->space[ADDRESS_SPACE_PROGRAM]);
		// The program is done and memory has not changed since, so reading through the space now
		// sees what the program's masked reads saw.
		EXPECT_EQ(ms->r[5] & M32, space->accessors.read_word_masked(space, 0x10a, 0xff00));
		EXPECT_EQ(ms->r[9] & M32, space->accessors.read_dword_masked(space, 0x10c, 0x00ffff00));
		EXPECT_EQ(ms->r[8], space->accessors.read_qword_masked(space, 0x108, 0xffffffff00000000ull));
		// The high half of the quadword also tells whether the last masked write reached it: in
		// little endian it lies at 0x10c to 0x10f, so the 0xee from 0x10e turns 0x01020304 into
		// 0x01ee0304. In big endian it lies at 0x108 and is untouched.
		EXPECT_EQ(ms->r[8] >> 32, c.byte10f == 0xee ? 0x01020304u : 0x01ee0304u);
		// Freed here because buscache is released at the end of this round. The null pointer tells
		// TearDown and the next use_cpu that nothing is left to free.
		drcuml_free(drcuml);
		drcuml = nullptr;
	}
}

/* ----- control ----- */

TEST_P(DrcBec, ExitValuesLabelsAndForwardJumps)
{
	EXPECT_EQ(run([&] { op(DRCUML_OP_EXIT, 4, { imm(0x12345678) }); }), 0x12345678);
	// Flags start at 0: jz first is not taken; a failing exit falls through.
	EXPECT_EQ(run([&] {
		// A jump to a label further down, which is not yet placed when the jump is compiled.
		op(DRCUML_OP_JMP, 4, { imm(5) }, DRCUML_COND_Z);
		op(DRCUML_OP_EXIT, 4, { imm(9) }, DRCUML_COND_Z);
		op(DRCUML_OP_MOV, 4, { ireg(0), imm(10) });
		op(DRCUML_OP_LABEL, 4, { imm(6) });
		// Counts i0 from 10 down to 0 through a backward jump. The jump to label 5 then skips the
		// exit with 3, and the program returns i0, which is 0.
		op(DRCUML_OP_SUB, 4, { ireg(0), ireg(0), imm(1) });
		op(DRCUML_OP_JMP, 4, { imm(6) }, DRCUML_COND_NZ);
		op(DRCUML_OP_JMP, 4, { imm(5) });
		op(DRCUML_OP_EXIT, 4, { imm(3) });
		op(DRCUML_OP_LABEL, 4, { imm(5) });
		op(DRCUML_OP_EXIT, 4, { ireg(0) });
	}), 0);
	// A label that is still missing when the block ends is a fatal error; the message gives its
	// number as eight hex digits.
	expect_fatal([&] { run([&] { op(DRCUML_OP_JMP, 4, { imm(0x77) }); }); }, "Label 00000077 never defined!");
}

// A move into a register that an ALU operation then updates in place: the
// same values and flags whether the two are folded or not.
TEST_P(DrcBec, MoveThenUpdateInPlace)
{
	// Starts with a value other than the one moved in, so an or that still saw the old contents
	// would leave bit 6 set.
	uint32_t cell = 0x40;
	ms->r[2] = 0x100;
	ms->r[5] = 0x0f0f;
	EXPECT_EQ(run([&] {
		op(DRCUML_OP_MOV, 4, { ireg(1), ireg(2) });
		// A map variable between the move and the update: it is no operation on registers, and the
		// pair must work across it.
		op(DRCUML_OP_MAPVAR, 4, { mvar(1), imm(0x11) });
		op(DRCUML_OP_ADD, 4, { ireg(1), ireg(1), imm(5) });
		op(DRCUML_OP_MOV, 4, { ireg(3), ireg(2) });
		op(DRCUML_OP_SUB, 4, { ireg(3), ireg(3), ireg(3) });      // reads what the move wrote
		op(DRCUML_OP_MOV, 4, { ireg(4), ireg(2) });
		// The second operand is another register: 0x100 ^ 0x0f0f = 0x0e0f.
		op(DRCUML_OP_XOR, 4, { ireg(4), ireg(4), ireg(5) });
		op(DRCUML_OP_MOV, 4, { mem(&cell), ireg(2) });
		op(DRCUML_OP_OR, 4, { mem(&cell), mem(&cell), mem(&cell) });
		op(DRCUML_OP_MOV, 4, { ireg(6), ireg(2) });
		// 0x100 & 0xff is 0, so the flags read next must have Z from the and, not from the move's
		// value.
		op(DRCUML_OP_AND, 4, { ireg(6), ireg(6), imm(0xff) });
		read_flags();
		// Leaves with 1, which the exit added by compile could not return, so the value shows that
		// the body ran to here.
		op(DRCUML_OP_EXIT, 4, { imm(1) });
	}), 1);
	EXPECT_EQ(ms->r[1] & M32, 0x105u);
	EXPECT_EQ(ms->r[3] & M32, 0u);
	EXPECT_EQ(ms->r[4] & M32, 0x0e0fu);
	EXPECT_EQ(cell, 0x100u);
	EXPECT_EQ(ms->r[6] & M32, 0u);
	EXPECT_EQ(flags() & DRCUML_FLAG_Z, DRCUML_FLAG_Z);
}

TEST_P(DrcBec, MovesOneAfterAnother)
{
	// Runs of 32-bit movs (registers, memory, immediates in every pairing, a
	// map variable between); a later one reads what an earlier one wrote.
	uint32_t cell = 0x11, other = 0x22;
	ms->r[1] = 0x1234;
	ms->r[5] = 0;
	EXPECT_EQ(run([&] {
		op(DRCUML_OP_MOV, 4, { ireg(2), ireg(1) });
		op(DRCUML_OP_MAPVAR, 4, { mvar(1), imm(3) });
		// Depends on the first mov: i2 gets 0x1234 there, and memory has to receive that and not
		// the old i2. A back end that treats several moves together has to keep this order.
		op(DRCUML_OP_MOV, 4, { mem(&cell), ireg(2) });
		op(DRCUML_OP_MOV, 4, { ireg(3), imm(0x5678) });
		op(DRCUML_OP_MOV, 4, { ireg(8), ireg(3) });
		op(DRCUML_OP_MOV, 4, { mem(&other), ireg(1) });
		op(DRCUML_OP_MOV, 4, { ireg(4), imm(0x9abc) });
		// A move of a register to itself, which must keep the value.
		op(DRCUML_OP_MOV, 4, { ireg(5), ireg(5) });
		op(DRCUML_OP_MOV, 4, { ireg(9), imm(0xdef0) });
		// An 8-byte move among the 4-byte ones; its value has bits above 32, so a move narrowed to
		// 4 bytes would show.
		op(DRCUML_OP_MOV, 8, { ireg(6), imm(0x123456789ull) });
		// Reads the cell that was written five moves earlier, so it has to give 0x1234 and not the
		// initial 0x22.
		op(DRCUML_OP_MOV, 4, { ireg(7), mem(&other) });
		op(DRCUML_OP_EXIT, 4, { imm(1) });
	}), 1);
	EXPECT_EQ(ms->r[2] & M32, 0x1234u);
	EXPECT_EQ(cell, 0x1234u);
	EXPECT_EQ(ms->r[3] & M32, 0x5678u);
	EXPECT_EQ(ms->r[8] & M32, 0x5678u);
	EXPECT_EQ(other, 0x1234u);
	EXPECT_EQ(ms->r[4] & M32, 0x9abcu);
	EXPECT_EQ(ms->r[5] & M32, 0u);
	EXPECT_EQ(ms->r[9] & M32, 0xdef0u);
	EXPECT_EQ(ms->r[6], 0x123456789ull);
	EXPECT_EQ(ms->r[7] & M32, 0x1234u);
}

TEST_P(DrcBec, CallsNestAndReturnAndOverflowIsFatal)
{
	drcuml_codehandle *sub1 = drcuml_handle_alloc(drcuml, "sub1");
	drcuml_codehandle *sub2 = drcuml_handle_alloc(drcuml, "sub2");
	drcuml_codehandle *deep = drcuml_handle_alloc(drcuml, "deep");
	ms->r[0] = 0;
	run([&] {
		// The sum shows the path: sub1 adds 1, sub2 1000, then sub1 goes on with 10 and the caller
		// with 100, which makes 1111. A return to the wrong place would lose one of the digits.
		op(DRCUML_OP_CALLH, 4, { mem(sub1) });
		op(DRCUML_OP_ADD, 4, { ireg(0), ireg(0), imm(100) });
		op(DRCUML_OP_EXIT, 4, { ireg(0) });
		op(DRCUML_OP_HANDLE, 4, { mem(sub1) });
		op(DRCUML_OP_ADD, 4, { ireg(0), ireg(0), imm(1) });
		op(DRCUML_OP_CALLH, 4, { mem(sub2) });
		op(DRCUML_OP_ADD, 4, { ireg(0), ireg(0), imm(10) });
		op(DRCUML_OP_RET, 4, {});
		op(DRCUML_OP_HANDLE, 4, { mem(sub2) });
		op(DRCUML_OP_ADD, 4, { ireg(0), ireg(0), imm(1000) });
		op(DRCUML_OP_RET, 4, {});
		// deep: recurses while i1 counts down.
		op(DRCUML_OP_HANDLE, 4, { mem(deep) });
		// The call is made while the counter is not yet 0, so starting with i1 = n enters deep n
		// times, counting the first call from outside.
		op(DRCUML_OP_SUB, 4, { ireg(1), ireg(1), imm(1) });
		op(DRCUML_OP_CALLH, 4, { mem(deep) }, DRCUML_COND_NZ);
		op(DRCUML_OP_RET, 4, {});
	});
	EXPECT_EQ(ms->r[0] & M32, 1111u);

	ms->r[1] = DRCBEC_CALL_DEPTH;   // depth reaches DRCBEC_CALL_DEPTH exactly
	drcuml_codehandle *start = drcuml_handle_alloc(drcuml, "start");
	// A second block calls deep in the first one by its handle, which stays valid across blocks.
	block = drcuml_block_begin(drcuml, 16);
	op(DRCUML_OP_HANDLE, 4, { mem(start) });
	op(DRCUML_OP_CALLH, 4, { mem(deep) });
	op(DRCUML_OP_EXIT, 4, { imm(7) });
	drcuml_block_end(block);
	EXPECT_EQ(drcuml_execute(drcuml, start), 7);
	// One level more than the stack has room for.
	ms->r[1] = DRCBEC_CALL_DEPTH + 1;
	expect_fatal([&] { drcuml_execute(drcuml, start); }, "call stack overflow");
	// A ret at the top level has nowhere to return to and is fatal as well.
	expect_fatal([&] { run([&] { op(DRCUML_OP_RET, 4, {}); }); }, "call stack underflow");
}

TEST_P(DrcBec, ExceptionsHashJumpsAndRecover)
{
	drcuml_codehandle *handler = drcuml_handle_alloc(drcuml, "exception");
	drcuml_codehandle *hashed = drcuml_handle_alloc(drcuml, "hashed");
	block = drcuml_block_begin(drcuml, 64);
	op(DRCUML_OP_HANDLE, 4, { mem(entry) });
	op(DRCUML_OP_MAPVAR, 4, { mvar(2), imm(0x42) });
	// Calls the handler with 0x20000 as the exception value. The handler returns, so execution
	// goes on after this instruction.
	op(DRCUML_OP_EXH, 4, { mem(handler), imm(0x20000) });
	op(DRCUML_OP_MOV, 4, { ireg(7), imm(0) });
	op(DRCUML_OP_MAPVAR, 4, { mvar(2), imm(0x43) });
	// Goes to the code compiled for mode 1 and the pc in i5. If there is none, the handler is
	// called with that pc as its exception value, and on return the program continues with the
	// exit below.
	op(DRCUML_OP_HASHJMP, 4, { imm(1), ireg(5), mem(handler) });
	op(DRCUML_OP_EXIT, 4, { imm(0x99) });
	op(DRCUML_OP_HASH, 4, { imm(1), imm(0x4000) });
	op(DRCUML_OP_EXIT, 4, { imm(0x4000) });
	op(DRCUML_OP_HANDLE, 4, { mem(handler) });
	op(DRCUML_OP_GETEXP, 4, { ireg(0) });
	// Looks up the value that map variable 2 had at the point where the handler was called: 0x42
	// for the exh and 0x43 for the hashjmp.
	op(DRCUML_OP_RECOVER, 4, { ireg(1), mvar(2) });
	op(DRCUML_OP_ADD, 4, { ireg(2), ireg(2), imm(1) });
	op(DRCUML_OP_RET, 4, {});
	op(DRCUML_OP_HANDLE, 4, { mem(hashed) });
	op(DRCUML_OP_HASHJMP, 4, { imm(1), imm(0x4000), mem(handler) });
	drcuml_block_end(block);

	// Miss: exp = PC, one return position, recover sees the value after it.
	ms->r[2] = 0;
	ms->r[5] = 0x1234;
	EXPECT_EQ(drcuml_execute(drcuml, entry), 0x99);
	EXPECT_EQ(ms->r[0] & M32, 0x1234u);
	EXPECT_EQ(ms->r[1] & M32, 0x43u);
	// The handler ran twice, once for the exh and once for the miss; i0 and i1 hold what the
	// second run left.
	EXPECT_EQ(ms->r[2] & M32, 2u);
	EXPECT_TRUE(drcuml_hash_exists(drcuml, 1, 0x4000));
	EXPECT_FALSE(drcuml_hash_exists(drcuml, 1, 0x1234));

	// Hit.
	ms->r[5] = 0x4000;
	// This time the hashjmp finds its target and the handler runs only for the exh, so i0 and i1
	// show the values from there.
	EXPECT_EQ(drcuml_execute(drcuml, entry), 0x4000);
	EXPECT_EQ(ms->r[0] & M32, 0x20000u);   // the exh parameter
	EXPECT_EQ(ms->r[1] & M32, 0x42u);
	// The same jump with a constant pc instead of one in a register.
	EXPECT_EQ(drcuml_execute(drcuml, hashed), 0x4000);
}

TEST_P(DrcBec, RecoverIgnoresAValueSetRightAfterTheCall)
{
	drcuml_codehandle *handler = drcuml_handle_alloc(drcuml, "exception");
	block = drcuml_block_begin(drcuml, 16);
	op(DRCUML_OP_HANDLE, 4, { mem(entry) });
	op(DRCUML_OP_MAPVAR, 4, { mvar(0), imm(0x42) });
	op(DRCUML_OP_EXH, 4, { mem(handler), imm(0) });
	// Takes effect exactly where the exh would return to. The handler must still see 0x42, the
	// value at the call, so the lookup has to treat the return position as belonging to the
	// instruction before it.
	op(DRCUML_OP_MAPVAR, 4, { mvar(0), imm(0x43) });
	op(DRCUML_OP_EXIT, 4, { imm(1) });
	op(DRCUML_OP_HANDLE, 4, { mem(handler) });
	op(DRCUML_OP_RECOVER, 4, { ireg(1), mvar(0) });
	// Leaves from inside the handler, so the exit value 2 proves that it was entered.
	op(DRCUML_OP_EXIT, 4, { imm(2) });
	drcuml_block_end(block);
	EXPECT_EQ(drcuml_execute(drcuml, entry), 2);
	EXPECT_EQ(ms->r[1] & M32, 0x42u);
}

TEST_P(DrcBec, FlagOperationsReadForSAndZAloneThenAConditionalTransfer)
{
	// An operation whose S or Z alone a conditional jmp or exh reads, with a
	// map variable between them, and the flags read after it or not; the
	// handler, compiled first, recovers the map variable.
	drcuml_codehandle *handler = drcuml_handle_alloc(drcuml, "handler");
	// Already compiled when the exh below refers to it, so its address is known to the back end at
	// that time.
	block = drcuml_block_begin(drcuml, 16);
	op(DRCUML_OP_HANDLE, 4, { mem(handler) });
	op(DRCUML_OP_RECOVER, 4, { ireg(2), mvar(1) });
	op(DRCUML_OP_GETEXP, 4, { ireg(3) });
	op(DRCUML_OP_EXIT, 4, { imm(2) });
	drcuml_block_end(block);

	const uint32_t ops[] = { DRCUML_OP_SUB, DRCUML_OP_ADD, DRCUML_OP_AND, DRCUML_OP_OR,
		                     DRCUML_OP_XOR, DRCUML_OP_CMP, DRCUML_OP_TEST };
	const uint32_t pairs[][2] = { { 5, 5 }, { 1, 2 }, { 0x80000000, 0x80000000 }, { 0x7fffffff, 0xffffffff }, { 0, 0 } };
	const uint8_t conds[] = { DRCUML_COND_Z, DRCUML_COND_NZ, DRCUML_COND_S, DRCUML_COND_NS };
	for (const uint32_t opcode : ops)
		for (const auto &pair : pairs)
			for (const uint8_t cond : conds)
				for (const bool exh : { false, true })
					for (const unsigned form : { 0, 1, 2, 3 })
					{
						// Bit 0 of form makes the second operand an immediate, bit 1 reads the
						// flags after the transfer. Without that read only S or Z is needed, and a
						// back end may use a shorter test.
						const bool immediate = form & 1, read_after = form & 2;
						uint32_t r;
						switch (opcode)
						{
							case DRCUML_OP_ADD: r = pair[0] + pair[1]; break;
							case DRCUML_OP_AND: case DRCUML_OP_TEST: r = pair[0] & pair[1]; break;
							case DRCUML_OP_OR: r = pair[0] | pair[1]; break;
							case DRCUML_OP_XOR: r = pair[0] ^ pair[1]; break;
							// Covers sub and cmp, which form the same difference.
							default: r = pair[0] - pair[1]; break;
						}
						const bool z = r == 0, s = r >> 31;
						const bool holds = cond == DRCUML_COND_Z ? z : cond == DRCUML_COND_NZ ? !z : cond == DRCUML_COND_S ? s : !s;
						ms->r[1] = pair[0];
						ms->r[4] = pair[1];
						ms->r[2] = ms->r[3] = ms->r[9] = 0;
						// cmp and test have no destination. The others write back to i1, one of
						// their own sources.
						const bool two = opcode == DRCUML_OP_CMP || opcode == DRCUML_OP_TEST;
						const int result = run([&] {
							const P b = immediate ? imm(pair[1]) : ireg(4);
							if (two)
								op(opcode, 4, { ireg(1), b });
							else
								op(opcode, 4, { ireg(1), ireg(1), b });
							op(DRCUML_OP_MAPVAR, 4, { mvar(1), imm(0x77) });
							if (exh)
								op(DRCUML_OP_EXH, 4, { mem(handler), imm(0x1234) }, cond);
							else
								op(DRCUML_OP_JMP, 4, { imm(1) }, cond);
							if (read_after)
								op(DRCUML_OP_GETFLGS, 4, { ireg(9), imm(S | Z) });
							op(DRCUML_OP_EXIT, 4, { imm(0) });
							op(DRCUML_OP_LABEL, 4, { imm(1) });
							if (read_after)
								op(DRCUML_OP_GETFLGS, 4, { ireg(9), imm(S | Z) });
							op(DRCUML_OP_EXIT, 4, { imm(1) });
						});
						SCOPED_TRACE(testing::Message() << "op " << opcode << " " << std::hex << pair[0] << " " << pair[1]
						                                << " cond " << int(cond) << (exh ? " exh" : " jmp") << " form "
						                                << form);
						// The handler exits with 2, a taken jump with 1, and a transfer not taken
						// falls through to 0.
						EXPECT_EQ(result, holds ? (exh ? 2 : 1) : 0);
						if (!two)
						{
							EXPECT_EQ(ms->r[1] & M32, r);
						}
						// A taken exh ends in the handler and never reaches a getflgs, so i9 has
						// nothing to compare then.
						if (read_after && !(holds && exh))
						{
							EXPECT_EQ(ms->r[9] & M32, uint32_t((z ? Z : 0) | (s ? S : 0)));
						}
						if (holds && exh)
						{
							// The map variable is set after the flag operation and before the exh,
							// so recovering 0x77 shows that joining the two did not move it.
							EXPECT_EQ(ms->r[2] & M32, 0x77u);
							EXPECT_EQ(ms->r[3] & M32, 0x1234u);
						}
					}
}

TEST_P(DrcBec, FlagsThroughAByteTableIntoAnOr)
{
	// getflgs r, mask; load r, [table], r, byte; or d, r, x after a cmp or a
	// sub, x on either side, immediate or not, with map variables between.
	uint8_t table[32];
	// The largest entry is 31 * 7 + 1 = 218, so all fit a byte; they are all different, so a wrong
	// index gives a wrong value.
	for (unsigned f = 0; f < 32; f++)
		table[f] = uint8_t(f * 7 + 1);
	// Uses bits above the low byte, so no bit of a table entry can be hidden by the or.
	uint32_t x = 0x500, d = 0;
	const uint64_t pairs[][2] = { { 3, 3 }, { 1, 2 }, { 2, 1 }, { 0x80000000, 1 }, { 0x7fffffff, M32 } };
	for (const uint32_t first : { DRCUML_OP_CMP, DRCUML_OP_SUB })
		for (const auto &pair : pairs)
			for (const uint8_t mask : { uint8_t(V | Z | S), uint8_t(C | Z) })
				for (unsigned form = 0; form < 4; form++)
				{
					ms->r[1] = pair[0];
					ms->r[2] = pair[1];
					auto flag_op = [&] {
						if (first == DRCUML_OP_CMP)
							op(first, 4, { ireg(1), ireg(2) });
						else
							op(first, 4, { ireg(3), ireg(1), ireg(2) });
					};
					run([&] {
						flag_op();
						read_flags();
					});
					// The index the table should be read with, taken from a plain run of the same
					// operation.
					const uint32_t f = flags() & mask;
					d = 0;
					ms->r[0] = 0;
					run([&] {
						flag_op();
						op(DRCUML_OP_MAPVAR, 4, { mvar(1), imm(1) });
						// i0 is in turn the flags, the table index and the loaded byte. The
						// sequence is a candidate for being compiled as one piece, which must
						// still leave the byte in i0 at the end.
						op(DRCUML_OP_GETFLGS, 4, { ireg(0), imm(mask) });
						op(DRCUML_OP_MAPVAR, 4, { mvar(2), imm(2) });
						op(DRCUML_OP_LOAD, 4, { ireg(0), mem(table), ireg(0), imm(DRCUML_SIZE_BYTE) });
						// Bit 0 of form chooses an immediate or a memory operand, bit 1 the side
						// it stands on.
						const P xp = form & 1 ? imm(x) : mem(&x);
						if (form & 2)
							op(DRCUML_OP_OR, 4, { mem(&d), xp, ireg(0) });
						else
							op(DRCUML_OP_OR, 4, { mem(&d), ireg(0), xp });
					});
					SCOPED_TRACE(testing::Message() << "op " << first << " " << std::hex << pair[0] << " " << pair[1]
					                                << " mask " << int(mask) << " form " << form);
					EXPECT_EQ(ms->r[0] & M32, table[f]);
					EXPECT_EQ(d, table[f] | x);
				}
}

TEST_P(DrcBec, FlagsReadOnAJumpsPathStayWhole)
{
	// The Z of a compare decides a jmp; past the label, which the jump skips
	// an and to reach, every flag of the compare is read.
	const uint64_t pairs[][2] = { { 1, 2 }, { 2, 1 }, { 0x80000000, 1 }, { 0x7fffffff, M32 }, { 0, 1 } };
	// The operands differ in every pair, so the jump is taken each time.
	for (const auto &pair : pairs)
	{
		ms->r[1] = pair[0];
		ms->r[2] = pair[1];
		run([&] {
			op(DRCUML_OP_CMP, 4, { ireg(1), ireg(2) });
			read_flags();
		});
		const uint32_t expect = flags();
		ms->r[9] = 0;
		EXPECT_EQ(run([&] {
			op(DRCUML_OP_CMP, 4, { ireg(1), ireg(2) });
			op(DRCUML_OP_JMP, 4, { imm(1) }, DRCUML_COND_NZ);
			// Sets flags itself, so along the straight path the compare's flags are dead after the
			// jump. Along the jump they are still wanted, and a back end that looks only at the
			// straight path would drop them.
			op(DRCUML_OP_AND, 4, { ireg(3), ireg(1), ireg(2) });
			op(DRCUML_OP_LABEL, 4, { imm(1) });
			read_flags();
			op(DRCUML_OP_EXIT, 4, { imm(1) });
		}), 1);
		EXPECT_EQ(flags(), expect) << std::hex << pair[0] << " " << pair[1];
	}
}

void host_call(void *param) { ++*static_cast<int *>(param); }

// The PCs and host rounding modes the debugger's instruction callback saw.
std::vector<std::pair<uint32_t, int>> hooked;
// Notes the rounding mode along with the pc, as the hook is host code and has to find the mode it
// expects.
int record_hook(running_device *, offs_t pc)
{
	hooked.emplace_back(uint32_t(pc), std::fegetround());
	return 0;
}

TEST_P(DrcBec, DebugCallsTheHookOnlyWhileTheCallHookFlagIsSet)
{
	running_machine *m = machine.cpu()->machine;
	debug_every_instruction(machine.cpu(), record_hook);
	ASSERT_NE(m->debug_flags & DEBUG_FLAG_CALL_HOOK, 0u);

	hooked.clear();
	ms->r[3] = 0x4321;
	compile([&] {
		// Changes the rounding mode before the hooks run; otherwise a missing switch back would go
		// unseen.
		op(DRCUML_OP_SETFMOD, 4, { imm(DRCUML_FMOD_CEIL) });
		op(DRCUML_OP_DEBUG, 4, { imm(0x100) });
		op(DRCUML_OP_DEBUG, 4, { ireg(3) });
	});
	EXPECT_EQ(drcuml_execute(drcuml, entry), 0);
	// The hook runs in the host's rounding mode, not the UML one.
	const std::vector<std::pair<uint32_t, int>> expect = { { 0x100, FE_TONEAREST }, { 0x4321, FE_TONEAREST } };
	EXPECT_EQ(hooked, expect);

	// The flag is cleared without compiling again, so the code itself has to look at it on each
	// run. The list must not grow.
	m->debug_flags &= ~DEBUG_FLAG_CALL_HOOK;
	EXPECT_EQ(drcuml_execute(drcuml, entry), 0);
	EXPECT_EQ(hooked, expect);
}

// Host code called by callc runs in the host's rounding mode whatever the UML
// one, for the x87 and the SSE unit alike, and the UML mode is back after it;
// a UML mode that is the host's is the common case and needs no switch.
std::vector<std::pair<int, uint32_t>> call_modes;
// Reads both units: fegetround gives the x87 mode, and bits 13 and 14 of MXCSR are the SSE
// rounding control, where 0 means nearest.
void record_mode(void *) { call_modes.emplace_back(std::fegetround(), _mm_getcsr() & 0x6000u); }

TEST_P(DrcBec, CallcRunsHostCodeInTheHostRoundingMode)
{
	call_modes.clear();
	// Floor makes 2 of it and nearest makes 3, so the two conversions below show which UML mode
	// was active after the calls.
	const double v = 2.7;
	std::memcpy(&ms->f[1], &v, sizeof(v));
	run([&] {
		op(DRCUML_OP_CALLC, 4, { mem(reinterpret_cast<void *>(record_mode)), mem(nullptr) });
		op(DRCUML_OP_SETFMOD, 4, { imm(DRCUML_FMOD_FLOOR) });
		op(DRCUML_OP_CALLC, 4, { mem(reinterpret_cast<void *>(record_mode)), mem(nullptr) });
		op(DRCUML_OP_FTOINT, 8, { ireg(0), freg(1), imm(DRCUML_SIZE_QWORD), imm(DRCUML_FMOD_DEFAULT) });
		op(DRCUML_OP_SETFMOD, 4, { imm(DRCUML_FMOD_ROUND) });
		// Two calls in a row in nearest mode, which equals the host's; the conversion after them
		// must still round to 3.
		op(DRCUML_OP_CALLC, 4, { mem(reinterpret_cast<void *>(record_mode)), mem(nullptr) });
		op(DRCUML_OP_CALLC, 4, { mem(reinterpret_cast<void *>(record_mode)), mem(nullptr) });
		op(DRCUML_OP_FTOINT, 8, { ireg(1), freg(1), imm(DRCUML_SIZE_QWORD), imm(DRCUML_FMOD_DEFAULT) });
	});
	const std::vector<std::pair<int, uint32_t>> host(4, { FE_TONEAREST, 0u });
	EXPECT_EQ(call_modes, host);
	EXPECT_EQ(ms->r[0], 2u) << "floor after the call";
	EXPECT_EQ(ms->r[1], 3u) << "nearest after the calls";
	EXPECT_EQ(std::fegetround(), FE_TONEAREST);
}

// A routine declared plain is called straight from generated code: it gets
// its parameter on a 16-byte aligned stack, at the top level and inside a
// subroutine, a condition still guards it, and the mapped registers and the
// rounding mode are as before the call.
std::vector<uintptr_t> plain_frames;
// Must not be inlined, as it has to have a frame of its own. When the stack is aligned to 16 at
// the call, the return address and the saved frame pointer take 16 bytes together, so the frame
// address is a multiple of 16 too.
__attribute__((noinline)) void plain_call(void *param)
{
	++*static_cast<int *>(param);
	plain_frames.push_back(uintptr_t(__builtin_frame_address(0)) & 15);
}

TEST_P(DrcBec, PlainCallcKeepsTheStackAndRegisters)
{
	static int counter = 0;
	counter = 0;
	plain_frames.clear();
	// Declared before the program is compiled, as the kind of call is settled when the callc is
	// translated.
	drcuml_callc_plain(drcuml, reinterpret_cast<const void *>(plain_call));
	EXPECT_TRUE(drcuml_callc_is_plain(drcuml, reinterpret_cast<const void *>(plain_call)));
	EXPECT_FALSE(drcuml_callc_is_plain(drcuml, reinterpret_cast<const void *>(host_call)));
	const P call = mem(reinterpret_cast<void *>(plain_call));
	run([&] {
		drcuml_codehandle *sub = drcuml_handle_alloc(drcuml, "sub");
		// Gives i0 to i5 a pattern in all eight bytes, so a register that the called code changed
		// even partly is noticed.
		for (int i = 0; i < 6; i++)
			op(DRCUML_OP_MOV, 8, { ireg(i), imm(0x0101010101010101ull * uint64_t(i + 1)) });
		op(DRCUML_OP_SETFMOD, 4, { imm(DRCUML_FMOD_CEIL) });
		op(DRCUML_OP_CALLC, 4, { call, mem(&counter) });
		op(DRCUML_OP_CMP, 4, { imm(1), imm(2) });
		op(DRCUML_OP_CALLC, 4, { call, mem(&counter) }, DRCUML_COND_Z);
		// Compares again, so that the second condition does not depend on flags that survived the
		// code before it.
		op(DRCUML_OP_CMP, 4, { imm(1), imm(2) });
		op(DRCUML_OP_CALLC, 4, { call, mem(&counter) }, DRCUML_COND_NZ);
		op(DRCUML_OP_GETFMOD, 4, { ireg(8) });
		op(DRCUML_OP_CALLH, 4, { mem(sub) });
		op(DRCUML_OP_EXIT, 4, { imm(0) });
		op(DRCUML_OP_HANDLE, 4, { mem(sub) });
		op(DRCUML_OP_CALLC, 4, { call, mem(&counter) });
		op(DRCUML_OP_RET, 4, {});
	});
	// One call without a condition, one on NZ and one inside the subroutine; the call on Z is
	// skipped, since 1 and 2 differ.
	EXPECT_EQ(counter, 3);
	EXPECT_EQ(plain_frames, std::vector<uintptr_t>(3, 0));
	for (int i = 0; i < 6; i++)
		EXPECT_EQ(ms->r[i], 0x0101010101010101ull * uint64_t(i + 1)) << "i" << i;
	EXPECT_EQ(ms->r[8], uint64_t(DRCUML_FMOD_CEIL));
}

TEST_P(DrcBec, CallcDebugAndMachineState)
{
	static int counter = 0;
	counter = 0;
	// Clears the debugger flags, so the debug instruction at the end has no hook to call.
	machine.cpu()->machine->debug_flags = 0;
	run([&] {
		op(DRCUML_OP_CALLC, 4, { mem(reinterpret_cast<void *>(host_call)), mem(&counter) });
		op(DRCUML_OP_CMP, 4, { imm(1), imm(2) });
		op(DRCUML_OP_CALLC, 4, { mem(reinterpret_cast<void *>(host_call)), mem(&counter) }, DRCUML_COND_Z);
		op(DRCUML_OP_DEBUG, 4, { imm(0x100) });   // no call hook: nothing
	});
	EXPECT_EQ(counter, 1);

	static drcuml_machine_state saved;
	std::memset(&saved, 0, sizeof(saved));
	for (int i = 0; i < DRCUML_REG_COUNT; i++)
	{
		ms->r[i] = 0x1111111111111111ull * uint64_t(i + 1);
		ms->f[i] = 0x0101010101010101ull * uint64_t(i + 1);
	}
	// The register values that save has to keep and restore has to bring back.
	const drcuml_machine_state before = *ms;
	run([&] {
		op(DRCUML_OP_SETFMOD, 4, { imm(DRCUML_FMOD_CEIL) });
		op(DRCUML_OP_EXH, 4, { mem(entry), imm(0x55) }, DRCUML_COND_Z);   // not taken; sets nothing
		op(DRCUML_OP_CMP, 4, { imm(1), imm(2) });                         // C S
		op(DRCUML_OP_SAVE, 4, { mem(&saved) });
		// Wipes the registers between save and restore; the mode and the flags are changed as
		// well, so whatever restore forgets stays wrong.
		for (int i = 0; i < DRCUML_REG_COUNT; i++)
		{
			op(DRCUML_OP_MOV, 8, { ireg(i), imm(0) });
			op(DRCUML_OP_FMOV, 8, { freg(i), freg((i + 1) % DRCUML_REG_COUNT) });
		}
		op(DRCUML_OP_SETFMOD, 4, { imm(DRCUML_FMOD_FLOOR) });
		op(DRCUML_OP_CMP, 4, { imm(1), imm(1) });
		op(DRCUML_OP_RESTORE, 4, { mem(&saved) });
		// Writes the flags to memory instead of a register, because a register would spoil the
		// comparison with the values from before.
		op(DRCUML_OP_GETFLGS, 4, { mem(&saved.exp), imm(DRCUML_FLAGS_ALL) });
	});
	for (int i = 0; i < DRCUML_REG_COUNT; i++)
	{
		EXPECT_EQ(ms->r[i], before.r[i]) << i;
		EXPECT_EQ(ms->f[i], before.f[i]) << i;
	}
	EXPECT_EQ(ms->fmod, DRCUML_FMOD_CEIL);
	// Comparing 1 with 2 borrows and gives a negative result, so C and S are the flags saved.
	EXPECT_EQ(saved.flags, C | S);
	EXPECT_EQ(saved.exp, uint32_t(C | S));
	// A later program still finds the restored rounding mode.
	run([&] { op(DRCUML_OP_GETFMOD, 4, { ireg(0) }); });
	EXPECT_EQ(ms->r[0] & M32, uint32_t(DRCUML_FMOD_CEIL));
}

/* ----- float ----- */

template <typename F> F host_op(uint32_t opcode, F a, F b)
{
	// volatile keeps the compiler from computing the result at compile time, where the rounding
	// mode set at run time would have no effect.
	volatile F x = a, y = b;
	switch (opcode)
	{
		case DRCUML_OP_FADD: return x + y;
		case DRCUML_OP_FSUB: return x - y;
		case DRCUML_OP_FMUL: return x * y;
		case DRCUML_OP_FDIV: return x / y;
		case DRCUML_OP_FSQRT: return std::sqrt(x);
		case DRCUML_OP_FRECIP: return F(1) / x;
		case DRCUML_OP_FRSQRT: return F(1) / std::sqrt(x);
		case DRCUML_OP_FNEG: return -x;
		default: return std::fabs(x);
	}
}

// Results are compared as bit patterns, so the two zeros count as different and a NaN can be equal
// to itself. A float fills the low four bytes and the rest stays 0.
template <typename F> uint64_t bits_of(F v)
{
	uint64_t b = 0;
	std::memcpy(&b, &v, sizeof(F));
	return b;
}

template <typename F> void float_against_host(DrcBec *t, drcuml_machine_state *ms,
                                               const std::function<int(const std::function<void()> &)> &run,
                                               const std::function<void(uint32_t, uint8_t, std::initializer_list<P>)> &op)
{
	const uint8_t size = sizeof(F);
	const uint32_t binary[] = { DRCUML_OP_FADD, DRCUML_OP_FSUB, DRCUML_OP_FMUL, DRCUML_OP_FDIV };
	const uint32_t unary[] = { DRCUML_OP_FSQRT, DRCUML_OP_FRECIP, DRCUML_OP_FRSQRT, DRCUML_OP_FNEG, DRCUML_OP_FABS };
	// Ordered by the UML mode number, which also goes to setfmod as an immediate, so index and
	// mode have to stay in step.
	const int modes[4] = { FE_TOWARDZERO, FE_TONEAREST, FE_UPWARD, FE_DOWNWARD };
	const F values[][2] = { { F(1), F(3) }, { F(0.1), F(0.7) }, { F(-2), F(3) }, { F(1e30), F(1e-30) }, { F(2), F(0) } };
	for (int mode = 0; mode < 4; mode++)
		for (const auto &v : values)
		{
			std::memcpy(&ms->f[1], &v[0], sizeof(F));
			std::memcpy(&ms->f[2], &v[1], sizeof(F));
			run([&] {
				// Results land in f3 to f9 in the order of expect: the four binary operations,
				// then square root, reciprocal and reciprocal square root.
				op(DRCUML_OP_SETFMOD, 4, { imm(uint64_t(mode)) });
				for (int i = 0; i < 4; i++)
					op(binary[i], size, { freg(3 + i), freg(1), freg(2) });
				op(unary[0], size, { freg(7), freg(1) });
				op(unary[1], size, { freg(8), freg(2) });
				op(unary[2], size, { freg(9), freg(1) });
				// Converts f4, the difference, in the mode set above.
				op(DRCUML_OP_FTOINT, size, { ireg(0), freg(4), imm(DRCUML_SIZE_QWORD), imm(DRCUML_FMOD_DEFAULT) });
				// 0x7fffffff needs 31 bits and a float has 24, so this conversion depends on the
				// rounding mode for float; a double holds it exactly.
				op(DRCUML_OP_FFRINT, size, { freg(0), imm(0x7fffffff), imm(DRCUML_SIZE_DWORD) });
			});
			// The host works in the same mode for the expected values and gets its own mode back
			// before the comparisons.
			const int saved = std::fegetround();
			std::fesetround(modes[mode]);
			F expect[7];
			for (int i = 0; i < 4; i++)
				expect[i] = host_op<F>(binary[i], v[0], v[1]);
			expect[4] = host_op<F>(unary[0], v[0], 0);
			expect[5] = host_op<F>(unary[1], v[1], 0);
			expect[6] = host_op<F>(unary[2], v[0], 0);
			// volatile again, so the conversion happens at run time and in the mode just set.
			volatile int32_t big = 0x7fffffff;
			const F converted = F(big);
			const double sub = double(expect[1]);
			const int64_t rounded = int64_t(std::nearbyint(sub));
			std::fesetround(saved);
			for (int i = 0; i < 7; i++)
			{
				uint64_t got = 0;
				std::memcpy(&got, &ms->f[3 + i], sizeof(F));
				EXPECT_EQ(got, bits_of(expect[i])) << "size " << int(size) << " mode " << mode << " op " << i << " a "
				                                   << double(v[0]);
			}
			// A difference that is not finite has no integer value to compare with.
			if (std::isfinite(sub))
			{
				EXPECT_EQ(int64_t(ms->r[0]), rounded) << mode;
			}
			uint64_t got = 0;
			std::memcpy(&got, &ms->f[0], sizeof(F));
			EXPECT_EQ(got, bits_of(converted)) << mode;
		}
	(void)t;
}

TEST_P(DrcBec, FloatOperationsMatchTheHostInEveryRoundingMode)
{
	// The helper is no member of the fixture and cannot reach its protected functions, so it gets
	// them wrapped.
	auto r = [this](const std::function<void()> &body) { return run(body); };
	auto o = [this](uint32_t opcode, uint8_t size, std::initializer_list<P> params) { op(opcode, size, params); };
	float_against_host<float>(this, ms, r, o);
	float_against_host<double>(this, ms, r, o);
	EXPECT_EQ(std::fegetround(), FE_TONEAREST);   // the host mode comes back
}

TEST_P(DrcBec, FloatConversionsAndEdges)
{
	// Values halfway between two integers go to the even one in round mode: 2.5 gives 2 and 3.5
	// gives 4. NaN and values beyond the 64-bit range give INT64_MIN, as x86 conversions do;
	// 9.3e18 is just above the limit of about 9.22e18.
	struct { double src; unsigned rounding; int64_t expect; } rows[] = {
		{ -2.5, DRCUML_FMOD_TRUNC, -2 }, { -2.5, DRCUML_FMOD_ROUND, -2 }, { -2.5, DRCUML_FMOD_CEIL, -2 },
		{ -2.5, DRCUML_FMOD_FLOOR, -3 }, { 2.5, DRCUML_FMOD_ROUND, 2 },   { 3.5, DRCUML_FMOD_ROUND, 4 },
		{ -3.5, DRCUML_FMOD_ROUND, -4 }, { 2.7, DRCUML_FMOD_TRUNC, 2 },  { 2.2, DRCUML_FMOD_CEIL, 3 },
		{ NAN, DRCUML_FMOD_TRUNC, INT64_MIN }, { 1e300, DRCUML_FMOD_FLOOR, INT64_MIN },
		{ -1e300, DRCUML_FMOD_CEIL, INT64_MIN }, { 9.3e18, DRCUML_FMOD_TRUNC, INT64_MIN },
	};
	for (const auto &row : rows)
		for (uint8_t size : { 4, 8 })
		{
			if (size == 4)
			{
				const float f = float(row.src);
				std::memcpy(&ms->f[1], &f, 4);
			}
			else
				std::memcpy(&ms->f[1], &row.src, 8);
			run([&] {
				op(DRCUML_OP_FTOINT, size, { ireg(0), freg(1), imm(DRCUML_SIZE_QWORD), imm(row.rounding) });
				op(DRCUML_OP_FTOINT, size, { ireg(1), freg(1), imm(DRCUML_SIZE_DWORD), imm(row.rounding) });
			});
			EXPECT_EQ(int64_t(ms->r[0]), row.expect) << row.src << " " << row.rounding << " size " << int(size);
			// A result that does not fit 32 bits is expected as INT32_MIN, which also covers the
			// rows with INT64_MIN.
			const int64_t expect32 = (row.expect < INT32_MIN || row.expect > INT32_MAX) ? INT32_MIN : row.expect;
			EXPECT_EQ(int32_t(ms->r[1]), expect32) << row.src << " " << row.rounding;
		}
	// "default" follows setfmod.
	const double v = 2.5;
	std::memcpy(&ms->f[1], &v, 8);
	for (unsigned mode = 0; mode < 4; mode++)
	{
		run([&] {
			op(DRCUML_OP_SETFMOD, 4, { imm(mode) });
			op(DRCUML_OP_FTOINT, 8, { ireg(0), freg(1), imm(DRCUML_SIZE_DWORD), imm(DRCUML_FMOD_DEFAULT) });
		});
		// 2.5 in the modes trunc, round, ceil and floor.
		const int32_t expect[4] = { 2, 2, 3, 2 };
		EXPECT_EQ(int32_t(ms->r[0]), expect[mode]) << mode;
	}

	// ffrflt, frnds, ffrint qword, fsqrt of a negative, frecip/frsqrt of 0,
	// fcmp with NaN.
	const double tenth = 0.1, neg = -1.0, zero = 0.0, nan = std::nan("");
	std::memcpy(&ms->f[1], &tenth, 8);
	std::memcpy(&ms->f[2], &neg, 8);
	std::memcpy(&ms->f[3], &zero, 8);
	std::memcpy(&ms->f[4], &nan, 8);
	ms->r[5] = uint64_t(-3);
	run([&] {
		op(DRCUML_OP_SETFMOD, 4, { imm(DRCUML_FMOD_ROUND) });
		// Narrows 0.1 to single precision in f5, and the ffrflt below widens that again: f7 gets
		// the double nearest to nothing but 0.1f itself, as widening is exact.
		op(DRCUML_OP_FFRFLT, 4, { freg(5), freg(1), imm(DRCUML_SIZE_QWORD) });
		op(DRCUML_OP_FRNDS, 8, { freg(6), freg(1) });
		op(DRCUML_OP_FFRFLT, 8, { freg(7), freg(5), imm(DRCUML_SIZE_DWORD) });
		op(DRCUML_OP_FSQRT, 8, { freg(8), freg(2) });
		// This and the next instruction need the zero in f3, so they have to come before the
		// ffrint that overwrites it.
		op(DRCUML_OP_FRECIP, 8, { freg(9), freg(3) });
		op(DRCUML_OP_FRSQRT, 8, { freg(0), freg(3) });
		op(DRCUML_OP_FFRINT, 8, { freg(3), ireg(5), imm(DRCUML_SIZE_QWORD) });
		// A compare with NaN sets U alone. The second compare has -1 below 0.1 and sets C; its
		// flags go to i8, since i9 still holds the first ones.
		op(DRCUML_OP_FCMP, 8, { freg(4), freg(1) });
		read_flags();
		op(DRCUML_OP_FCMP, 8, { freg(2), freg(1) });
		op(DRCUML_OP_GETFLGS, 4, { ireg(8), imm(DRCUML_FLAGS_ALL) });
	});
	float single;
	std::memcpy(&single, &ms->f[5], 4);
	EXPECT_EQ(single, 0.1f);
	double d;
	std::memcpy(&d, &ms->f[6], 8);
	EXPECT_EQ(d, double(0.1f));
	std::memcpy(&d, &ms->f[7], 8);
	EXPECT_EQ(d, double(0.1f));
	std::memcpy(&d, &ms->f[8], 8);
	EXPECT_TRUE(std::isnan(d));
	std::memcpy(&d, &ms->f[9], 8);
	EXPECT_TRUE(std::isinf(d) && d > 0);
	std::memcpy(&d, &ms->f[0], 8);
	EXPECT_TRUE(std::isinf(d) && d > 0);
	std::memcpy(&d, &ms->f[3], 8);
	EXPECT_EQ(d, -3.0);
	EXPECT_EQ(flags(), U);
	EXPECT_EQ(ms->r[8] & M32, uint32_t(C));

	// fload/fstore by index; fwrite and fread through the space.
	alignas(8) static double array[4] = { 1.5, 2.5, 3.5, 4.5 };
	run([&] {
		// Indexes count doubles: index 2 is 16 bytes into the array and reads 3.5, which then
		// replaces element 0.
		op(DRCUML_OP_FLOAD, 8, { freg(1), mem(array), imm(2) });
		op(DRCUML_OP_FSTORE, 8, { mem(array), imm(0), freg(1) });
		op(DRCUML_OP_FWRITE, 4, { imm(0x40), freg(1), imm(DRCUML_SPACE_PROGRAM) });
		op(DRCUML_OP_FREAD, 4, { freg(2), imm(0x40), imm(DRCUML_SPACE_PROGRAM) });
	});
	EXPECT_EQ(array[0], 3.5);
	EXPECT_EQ(uint32_t(ms->f[2]), uint32_t(ms->f[1]));
}

TEST_P(DrcBec, BadOperandsAreFatal)
{
	expect_fatal([&] {
		// Extending a dword to 4 bytes would change nothing and is no valid form, so compiling it
		// is fatal.
		run([&] { op(DRCUML_OP_SEXT, 4, { ireg(0), ireg(1), imm(DRCUML_SIZE_DWORD) }); });
	}, "Unexpected opcode!");
	// each back end names the operand in its own words
	expect_fatal([&] { run([&] { op(DRCUML_OP_MOV, 4, { ireg(0), P{ 9, 0 } }); }); },
	             GetParam().backend == &drcbe_x64_be_interface ? "Unexpected parameter type" : "Unexpected param->type");
	// A byte readm has no accessor: fatal when it runs, on every back end.
	expect_fatal([&] {
		run([&] { op(DRCUML_OP_READM, 4, { ireg(0), imm(0), imm(0x0f), imm(DRCUML_SIZE_BYTE) }); });
	}, "Unexpected opcode!");
}

// Forms that generated code gets wrong most easily: a conditional
// instruction whose code is long (far memory operands, an out-of-line
// multiply), both taken and skipped; rolins into i0 with the mask in a
// register.
TEST_P(DrcBec, LongConditionalFormsAndRolinsIntoI0)
{
	static uint64_t far[4];
	// Selector 0 makes the compare equal, so the multiply runs; with 1 it is skipped and both
	// results must keep their old value.
	for (uint64_t selector : { 0u, 1u })
	{
		// The factors are chosen so that the product needs more than 64 bits: its high half is
		// 0x12.
		far[0] = 0x123456789ull;
		far[1] = 0x1000000001ull;
		far[2] = far[3] = UNCHANGED;
		ms->r[4] = selector;
		run([&] {
			op(DRCUML_OP_CMP, 4, { ireg(4), imm(0) });
			op(DRCUML_OP_MULU, 8, { mem(&far[2]), mem(&far[3]), mem(&far[0]), mem(&far[1]) }, DRCUML_COND_Z);
		});
		const unsigned __int128 prod = (unsigned __int128)far[0] * far[1];
		EXPECT_EQ(far[2], selector == 0 ? uint64_t(prod) : UNCHANGED);
		EXPECT_EQ(far[3], selector == 0 ? uint64_t(prod >> 64) : UNCHANGED);
	}
	ms->r[0] = 0x11223344;
	ms->r[1] = 0xaabbccdd;
	ms->r[2] = 0x00ff00ff;
	// 0xaabbccdd rotated by 8 is 0xbbccddaa, of which the mask keeps 0x00cc00aa; the rest comes
	// from the old i0, 0x11003300, which makes 0x11cc33aa.
	run([&] { op(DRCUML_OP_ROLINS, 4, { ireg(0), ireg(1), imm(8), ireg(2) }); });
	EXPECT_EQ(ms->r[0] & M32, 0x11cc33aau);
}

// One way to call roland or rolins. With regmask, i2 and i3 carry count and mask, so such a row
// must not use either of them as its destination.
struct bitfield_case
{
	uint32_t opcode;
	uint8_t  size;
	int      dst;         // register number, or -1: memory
	uint64_t src, old;    // src value (from i1 or memory), dst's old value
	uint32_t count;
	uint64_t mask;
	bool     regmask;     // mask and count from registers i2 and i3
};

// roland/rolins with immediate masks that do and do not fit an immediate
// (or whose complement does not), register and memory destinations.
const bitfield_case bitfield_cases[] = {
	{ DRCUML_OP_ROLAND, 4, 0, 0x12345678, 0, 30, 0x2, false },
	{ DRCUML_OP_ROLAND, 4, -1, 0x80004000, 0, 20, 0x4, false },
	{ DRCUML_OP_ROLAND, 4, 5, 0xdeadbeef, 0, 4, 0xffff0000, true },
	{ DRCUML_OP_ROLAND, 8, 4, 0x0123456789abcdefull, 0, 12, 0x00000000ffff0000ull, false },
	{ DRCUML_OP_ROLAND, 8, -1, 0x0123456789abcdefull, 0, 60, 0xffffffffffff0000ull, false },
	{ DRCUML_OP_ROLINS, 4, 2, 0x12345678, 0xffffffff, 16, 0x1, false },
	{ DRCUML_OP_ROLINS, 4, -1, 0xaabbccdd, 0x11223344, 8, 0x00ff00ff, false },
	{ DRCUML_OP_ROLINS, 8, 0, 0xaabbccdd11223344ull, 0x5555555555555555ull, 32, 0xffffffffffff0000ull, false },
	{ DRCUML_OP_ROLINS, 8, 3, 0xaabbccdd11223344ull, 0x5555555555555555ull, 4, 0x00000000ffff0000ull, false },
	{ DRCUML_OP_ROLINS, 8, 1, 0xf0f0f0f0f0f0f0f0ull, 0x0123456789abcdefull, 8, 0x0000ffff00000000ull, true },
};

TEST_P(DrcBec, RolandRolinsEveryMaskAndDestinationForm)
{
	static uint64_t cell[2];
	for (const bitfield_case &c : bitfield_cases)
	{
		SCOPED_TRACE(::testing::Message() << "case with mask " << std::hex << c.mask);
		const bool q = c.size == 8;
		const uint64_t width = q ? ~0ull : M32;
		// Counts work modulo the width.
		const unsigned n = c.count & (q ? 63 : 31);
		const uint64_t v = c.src & width;
		// A count of 0 is handled apart, as shifting right by the full width is undefined in C++.
		const uint64_t rot = n == 0 ? v : ((v << n) | (v >> ((q ? 64 : 32) - n))) & width;
		// roland clears the bits outside the mask, rolins keeps those of the old destination.
		const uint64_t want = (rot & c.mask) | (c.opcode == DRCUML_OP_ROLINS ? c.old & ~c.mask & width : 0);
		for (int r = 0; r < 6; r++)
			ms->r[r] = 0x77;
		// Source, count and mask are loaded for all rows; the old destination value goes in last
		// and may replace a register that the row does not read.
		ms->r[1] = c.src;
		ms->r[2] = c.count;
		ms->r[3] = c.mask;
		cell[0] = c.old;
		cell[1] = c.src;
		// A register destination that is also the source reads it first.
		const bool selfsrc = c.dst == 1;
		if (c.dst >= 0 && !selfsrc)
			ms->r[c.dst] = c.old;
		else if (selfsrc)
			ms->r[1] = c.src;
		const P dst = c.dst >= 0 ? ireg(c.dst) : mem(&cell[0]);
		run([&] {
			op(c.opcode, c.size, { dst, c.dst >= 0 ? ireg(1) : mem(&cell[1]), c.regmask ? ireg(2) : imm(c.count),
			                       c.regmask ? ireg(3) : imm(c.mask) });
			read_flags();
		});
		// When i1 is both source and destination, the bits kept are those of the source, so the
		// row's old value plays no part.
		const uint64_t wantdst = selfsrc && c.opcode == DRCUML_OP_ROLINS ? (rot & c.mask) | (c.src & ~c.mask & width)
		                                                                 : want;
		const uint64_t got = c.dst >= 0 ? ms->r[c.dst] : cell[0];
		EXPECT_EQ(got & width, wantdst);
		// Z and S follow the complete destination, including the bits that rolins left in place.
		EXPECT_EQ(flags(), uint32_t((wantdst == 0 ? Z : 0) | ((wantdst >> (q ? 63 : 31)) & 1 ? S : 0)));
	}
}

TEST_P(DrcBec, ControlTransfersConditionalAndToConstantTargets)
{
	drcuml_codehandle *handler = drcuml_handle_alloc(drcuml, "exception");
	drcuml_codehandle *nocode = drcuml_handle_alloc(drcuml, "nocode");
	drcuml_codehandle *sub = drcuml_handle_alloc(drcuml, "sub");
	block = drcuml_block_begin(drcuml, 64);
	op(DRCUML_OP_HANDLE, 4, { mem(entry) });
	op(DRCUML_OP_MAPVAR, 4, { mvar(1), imm(0x11) });
	// not taken, then taken: a fused sub and exh, then a plain conditional one
	op(DRCUML_OP_SUB, 4, { ireg(4), ireg(4), imm(1) });
	// The exception value is the register that the sub has just written, so it has to be read
	// after the subtraction: starting from 0 it is 0xffffffff.
	op(DRCUML_OP_EXH, 4, { mem(handler), ireg(4) }, DRCUML_COND_S);
	op(DRCUML_OP_CALLH, 4, { mem(sub) }, DRCUML_COND_NS);
	op(DRCUML_OP_MAPVAR, 4, { mvar(1), imm(0x12) });
	// The subroutine's add has changed the flags, so the condition below needs a compare of its
	// own.
	op(DRCUML_OP_CMP, 4, { ireg(4), imm(0) });
	op(DRCUML_OP_EXH, 4, { mem(handler), imm(0x5a) }, DRCUML_COND_NZ);
	op(DRCUML_OP_MAPVAR, 4, { mvar(1), imm(0x13) });
	// Nothing is compiled for this target yet, so the jump goes to nocode with the pc as exception
	// value.
	op(DRCUML_OP_HASHJMP, 4, { imm(2), imm(0x8000), mem(nocode) });
	op(DRCUML_OP_HANDLE, 4, { mem(sub) });
	op(DRCUML_OP_ADD, 4, { ireg(5), ireg(5), imm(1) });
	op(DRCUML_OP_RET, 4, {});
	op(DRCUML_OP_HANDLE, 4, { mem(handler) });
	op(DRCUML_OP_GETEXP, 4, { ireg(0) });
	op(DRCUML_OP_RECOVER, 4, { ireg(1), mvar(1) });
	op(DRCUML_OP_EXIT, 4, { imm(1) });
	op(DRCUML_OP_HANDLE, 4, { mem(nocode) });
	op(DRCUML_OP_GETEXP, 4, { ireg(0) });
	op(DRCUML_OP_EXIT, 4, { imm(2) });
	drcuml_codehandle *far = drcuml_handle_alloc(drcuml, "far");
	// a constant mode past the table: a miss, never a write outside it
	op(DRCUML_OP_HANDLE, 4, { mem(far) });
	op(DRCUML_OP_HASHJMP, 4, { imm(9), imm(0x8000), mem(nocode) });
	drcuml_block_end(block);

	// Each row is chosen to leave the program at another of its three exits; i5 counts how often
	// sub ran.
	struct { uint64_t i4; int result; uint32_t exp, recovered, calls; } runs[] = {
		{ 0, 1, 0xffffffff, 0x11, 0 },   // sub goes negative: the fused exh
		{ 5, 1, 0x5a, 0x12, 1 },         // callh, then the exh after the compare
		{ 1, 2, 0x8000, 0, 1 },          // on to the hashjmp, whose target is missing
	};
	for (const auto &r : runs)
	{
		ms->r[4] = r.i4;
		ms->r[5] = 0;
		ms->r[1] = 0;
		EXPECT_EQ(drcuml_execute(drcuml, entry), r.result);
		EXPECT_EQ(ms->r[0] & M32, r.exp);
		// Only the handler recovers the map variable; nocode leaves i1 alone.
		if (r.result == 1)
		{
			EXPECT_EQ(ms->r[1] & M32, r.recovered);
		}
		EXPECT_EQ(ms->r[5] & M32, r.calls);
	}
	ms->r[0] = 0;
	EXPECT_EQ(drcuml_execute(drcuml, far), 2);
	EXPECT_EQ(ms->r[0] & M32, 0x8000u);

	// The target compiled later, then again: the constant hashjmp follows.
	for (int version : { 3, 4 })
	{
		// Each block needs a handle of its own at its head, though it is reached only through the
		// hash entry.
		drcuml_codehandle *unused = drcuml_handle_alloc(drcuml, version == 3 ? "v3" : "v4");
		block = drcuml_block_begin(drcuml, 8);
		op(DRCUML_OP_HANDLE, 4, { mem(unused) });
		op(DRCUML_OP_HASH, 4, { imm(2), imm(0x8000) });
		op(DRCUML_OP_EXIT, 4, { imm(uint64_t(version)) });
		drcuml_block_end(block);
		// With i4 = 1 the program passes both exh and reaches the hashjmp. The entry block is not
		// compiled again, so its constant jump has to pick up the target that has appeared, and
		// then the newer one.
		ms->r[4] = 1;
		EXPECT_EQ(drcuml_execute(drcuml, entry), version);
	}
}

// A hashjmp through a register finds the code of its (mode, pc) whatever the
// address width and the ignored low bits, and nothing at a neighbouring pc.
TEST_P(DrcBec, HashJumpsThroughRegistersAtEveryAddressWidth)
{
	struct { int addrbits, ignorebits; } widths[] = { { 32, 0 }, { 32, 2 }, { 24, 0 }, { 20, 3 }, { 12, 1 } };
	for (const auto &w : widths)
	{
		SCOPED_TRACE(::testing::Message() << w.addrbits << " address bits, " << w.ignorebits << " ignored");
		if (drcuml != nullptr)
			drcuml_free(drcuml);
		drcuml = nullptr;
		// Each width gets its own state, and so its own cache, which is released at the end of the
		// round.
		scoped_cache own(8 << 20);
		{
			const forced_backend forced(GetParam().backend);
			drcuml = drcuml_alloc(machine.cpu(), own, 0, 4, w.addrbits, w.ignorebits);
		}
		ASSERT_NE(drcuml, nullptr);
		ms = GetParam().machine_state(drcuml);
		entry = drcuml_handle_alloc(drcuml, "entry");
		drcuml_codehandle *nocode = drcuml_handle_alloc(drcuml, "nocode");
		// Shifted by one more than the ignored bits, so those bits and the one above them are 0.
		// With 12 address bits and 1 ignored, the pc is 0x2970c & 0xfff = 0x70c.
		const uint32_t pc = (0xa5c3u << (w.ignorebits + 1)) & uint32_t((1ull << w.addrbits) - 1);
		block = drcuml_block_begin(drcuml, 16);
		op(DRCUML_OP_HANDLE, 4, { mem(entry) });
		op(DRCUML_OP_HASHJMP, 4, { ireg(1), ireg(2), mem(nocode) });
		op(DRCUML_OP_HANDLE, 4, { mem(nocode) });
		op(DRCUML_OP_EXIT, 4, { imm(2) });
		op(DRCUML_OP_HASH, 4, { imm(3), imm(pc) });
		op(DRCUML_OP_EXIT, 4, { imm(1) });
		drcuml_block_end(block);
		// For pc 0x70c: 0x70d differs in the ignored bit and 0x170c above the address width, so
		// both still hit. 0x70e and 0xf0c are other addresses and miss, and so do modes without
		// code at this pc. The width test avoids a shift by 32, which C++ leaves undefined.
		struct { uint32_t mode, pc; int result; } jumps[] = {
			{ 3, pc, 1 },
			{ 3, pc | ((1u << w.ignorebits) - 1), 1 },
			{ 3, w.addrbits < 32 ? pc | (1u << w.addrbits) : pc, 1 },
			{ 3, pc + (1u << w.ignorebits), 2 },
			{ 3, pc ^ (1u << (w.addrbits - 1)), 2 },
			{ 2, pc, 2 },
			{ 4, pc, 2 },
		};
		for (const auto &j : jumps)
		{
			ms->r[1] = j.mode;
			ms->r[2] = j.pc;
			EXPECT_EQ(drcuml_execute(drcuml, entry), j.result) << std::hex << "mode " << j.mode << " pc " << j.pc;
		}
		// The same target twice, recompiled between: the new code runs.
		ms->r[1] = 3;
		ms->r[2] = pc;
		// Jumps there once first, so anything remembered about the target must give way when new
		// code takes over the same mode and pc.
		EXPECT_EQ(drcuml_execute(drcuml, entry), 1);
		drcuml_codehandle *again = drcuml_handle_alloc(drcuml, "again");
		block = drcuml_block_begin(drcuml, 8);
		op(DRCUML_OP_HANDLE, 4, { mem(again) });
		op(DRCUML_OP_HASH, 4, { imm(3), imm(pc) });
		op(DRCUML_OP_EXIT, 4, { imm(5) });
		drcuml_block_end(block);
		EXPECT_EQ(drcuml_execute(drcuml, entry), 5);
		// Freed before the cache in this scope is released; null tells the next round and TearDown
		// that it is gone.
		drcuml_free(drcuml);
		drcuml = nullptr;
	}
}

// Makes one copy of each test for every back end in the list.
INSTANTIATE_TEST_SUITE_P(BackEnds, DrcBec, ::testing::ValuesIn(drc_test_backends),
                         [](const ::testing::TestParamInfo<drc_test_backend> &info) {
	                         // The name becomes part of the test's name, so it may contain only
	                         // letters, digits and underscores.
	                         return std::string(info.param.name);
                         });

} // namespace
