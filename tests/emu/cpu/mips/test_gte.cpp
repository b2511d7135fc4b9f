// The geometry engine on a bare register file: transfers with their
// conversions, and every command from a small fixture with all 64 registers
// compared afterwards.
#include "emu/cpu/mips/gte.h"
#include "emu/cpu/mips/psxcpu.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using reg_values = std::vector<std::pair<int, uint32_t>>;   // index < 32 data, >= 32 control

// A register file that starts all zero, so a row lists just the registers it cares about and
// nothing carries over from the row before.
struct gte_fixture
{
	psxcpu_state cpu;
	gte_fixture() { std::memset(&cpu, 0, sizeof(cpu)); }
	// Reaches the stored word itself, without the conversions gte_data_write, gte_data_read and
	// their control counterparts make. It returns a reference, so it both sets up and inspects; i
	// must be 0 to 63.
	uint32_t &raw(int i) { return i < 32 ? cpu.cp2dr[i] : cpu.cp2cr[i - 32]; }
};

// Turns control register n into the index raw() takes: C(31), the FLAG register, is 63 and lands
// in cp2cr[31].
constexpr int C(int n) { return 32 + n; }

TEST(GteTransfers, DataReadsExtendAndWriteBack)
{
	// Signed 16-bit registers lose their upper half and extend bit 15: 0x00018000 in register 1
	// reads as 0xFFFF8000. Registers 7 and 19 are unsigned and extend with zeros, while 0 and 23
	// pass all 32 bits.
	struct row { int n; uint32_t stored, read; } rows[] = {
		{ 1, 0x00018000, 0xFFFF8000 },  // VZ0
		{ 5, 0x12347FFF, 0x00007FFF },  // VZ2
		{ 7, 0x0001FFFF, 0x0000FFFF },  // OTZ unsigned
		{ 8, 0x0000FFFF, 0xFFFFFFFF },  // IR0
		{ 11, 0xABCD8001, 0xFFFF8001 }, // IR3
		{ 19, 0xFFFF8000, 0x00008000 }, // SZ3 unsigned
		{ 0, 0x80018002, 0x80018002 },  // VXY0 whole word
		{ 23, 0xDEADBEEF, 0xDEADBEEF }, // RES1
	};
	for (const row &r : rows)
	{
		gte_fixture g;
		gte_data_write(&g.cpu, r.n, r.stored);
		EXPECT_EQ(gte_data_read(&g.cpu, r.n), r.read) << r.n;
		// Checked after the read, because the register file must then hold the converted word too,
		// not just the value returned.
		EXPECT_EQ(g.cpu.cp2dr[r.n], r.read) << r.n;
	}
}

TEST(GteTransfers, ScreenFifoPushesAndSxypReadsSxy2)
{
	gte_fixture g;
	// Each write to register 15 moves 13 to 12 and 14 to 13, then stores the new value in 14.
	// Three writes therefore replace all the old contents, and the first value ends up in 12.
	for (uint32_t v : { 0x11111111u, 0x22222222u, 0x33333333u })
		gte_data_write(&g.cpu, 15, v);
	EXPECT_EQ(g.cpu.cp2dr[12], 0x11111111u);
	EXPECT_EQ(g.cpu.cp2dr[13], 0x22222222u);
	EXPECT_EQ(g.cpu.cp2dr[14], 0x33333333u);
	EXPECT_EQ(gte_data_read(&g.cpu, 15), 0x33333333u);
	gte_data_write(&g.cpu, 14, 0x44444444);   // a direct write does not shift
	EXPECT_EQ(g.cpu.cp2dr[13], 0x22222222u);
	EXPECT_EQ(gte_data_read(&g.cpu, 15), 0x44444444u);
}

// Register 28 holds three 5-bit fields, and IR1 to IR3 hold the same values shifted left by 7. A
// field of 0x1F becomes 0x1F << 7 = 0xF80, and reading register 29 packs the three back to 0x7FFF.
TEST(GteTransfers, ColourPortsPackAndUnpackIr)
{
	gte_fixture g;
	gte_data_write(&g.cpu, 28, 0x7FFF);
	for (int n = 9; n <= 11; n++)
		EXPECT_EQ(g.cpu.cp2dr[n], 0x0F80u) << n;
	EXPECT_EQ(gte_data_read(&g.cpu, 29), 0x7FFFu);

	// Packing shifts each IR right by 7 and clamps to 0..0x1F. Here -1 gives 0, 0x80 gives 1 and
	// 0x1000 gives 0x20, clamped to 0x1F; together that is 1 << 5 | 0x1F << 10 = 0x7C20.
	gte_data_write(&g.cpu, 9, 0xFFFFFFFF);
	gte_data_write(&g.cpu, 10, 0x0080);
	gte_data_write(&g.cpu, 11, 0x1000);
	EXPECT_EQ(gte_data_read(&g.cpu, 28), 0x7C20u);
	EXPECT_EQ(g.cpu.cp2dr[28], 0x7C20u);
	// The clamping of a port read, unlike that of a command, leaves FLAG alone.
	EXPECT_EQ(g.cpu.cp2cr[31], 0u);
}

// Register 31 counts the leading bits of register 30 that equal its bit 31, so ones count as well
// as zeros: 0xFFF00000 gives 12, and 0x40000000 gives 1 for its single leading zero. A word of
// equal bits gives 32.
TEST(GteTransfers, LeadingBitCount)
{
	const std::pair<uint32_t, uint32_t> rows[] = {
		{ 0, 32 }, { 0xFFFFFFFF, 32 }, { 0x0000FFFF, 16 }, { 0x80000000, 1 }, { 0x40000000, 1 }, { 0xFFF00000, 12 },
	};
	for (const auto &r : rows)
	{
		gte_fixture g;
		gte_data_write(&g.cpu, 30, r.first);
		EXPECT_EQ(gte_data_read(&g.cpu, 30), r.first);
		EXPECT_EQ(gte_data_read(&g.cpu, 31), r.second) << std::hex << r.first;
		// A write to the count must have no effect; the next read still follows register 30.
		gte_data_write(&g.cpu, 31, 5);
		EXPECT_EQ(gte_data_read(&g.cpu, 31), r.second);
	}
}

TEST(GteTransfers, ControlWrites)
{
	// FLAG (31) drops bits 0 to 11, and its bit 31 is worked out from the others instead of being
	// stored: 0x2000 brings it on, 0x1000 and 0x00400000 do not, and a lone 0x80000000 reads back
	// as 0. The 16-bit registers keep their low half, sign-extended, even number 26, which the
	// commands take as unsigned.
	struct row { int n; uint32_t value, stored; } rows[] = {
		{ 31, 0xFFFFFFFF, 0xFFFFF000 }, { 31, 0x00001000, 0x00001000 }, { 31, 0x00400000, 0x00400000 },
		{ 31, 0x00002000, 0x80002000 }, { 31, 0x80000000, 0x00000000 },
		{ 26, 0x00008000, 0xFFFF8000 }, { 5, 0x00018000, 0x00018000 }, { 4, 0x1234FFFF, 0xFFFFFFFF },
		{ 12, 0x00017FFF, 0x00007FFF }, { 20, 0x8000, 0xFFFF8000 }, { 27, 0x18000, 0xFFFF8000 },
		{ 29, 0xFFFF0001, 0x00000001 }, { 30, 0x0000C000, 0xFFFFC000 }, { 0, 0x80008000, 0x80008000 },
	};
	for (const row &r : rows)
	{
		gte_fixture g;
		gte_control_write(&g.cpu, r.n, r.value);
		EXPECT_EQ(gte_control_read(&g.cpu, r.n), r.stored) << r.n << " " << std::hex << r.value;
	}
}

// These rows lie within one of 2^32 / (0x8000 + n) - 0x10000, the reciprocal without its leading
// one. For n = 0x4000 that is 2^32 / 0xC000 = 0x15555, stored as 0x5555. Entry 0 would need
// 0x10000, which does not fit 16 bits, and holds 0.
TEST(GteTransfers, ReciprocalTableRows)
{
	EXPECT_EQ(gte_reciprocal_table[0], 0);
	EXPECT_EQ(gte_reciprocal_table[1], 0xFFFC);
	EXPECT_EQ(gte_reciprocal_table[0x40], 0xFF01);
	EXPECT_EQ(gte_reciprocal_table[0x2000], 0x999A);
	EXPECT_EQ(gte_reciprocal_table[0x4000], 0x5555);
	EXPECT_EQ(gte_reciprocal_table[0x7FFE], 0x0001);
	EXPECT_EQ(gte_reciprocal_table[0x7FFF], 0x0000);
}

// One command on an otherwise zero register file. A result that equals the starting value need not
// be listed in after: the AVSZ3 row leaves out OTZ, which is clamped to the 0 it already held.
struct command_case
{
	const char *name;
	// The low six bits choose the command, bit 19 is sf (shift the result right by 12) and bit 10
	// is lm (lower bound 0 for IR). SQR of 0x100 with sf thus gives 0x10000 >> 12 = 0x10.
	uint32_t    command;
	reg_values  before;   // raw register words
	reg_values  after;    // the words that change; all others must not
};

// Identity rotation / light / light-colour matrices, 1.0 = 0x1000.
const reg_values rotation_identity = { { C(0), 0x1000 }, { C(2), 0x1000 }, { C(4), 0x1000 } };
// Two 16-bit elements share a register, so the diagonal of the matrix falls in the low halves of
// its first, third and fifth registers.
const reg_values light_identity = { { C(8), 0x1000 }, { C(10), 0x1000 }, { C(12), 0x1000 } };
// With both identities a normal's x, y and z go straight to red, green and blue. In the NCS row
// 0x800 plus the background 0x10 gives 0x810, and 0x810 >> 4 = 0x81 is the red byte.
const reg_values colour_identity = { { C(16), 0x1000 }, { C(18), 0x1000 }, { C(20), 0x1000 } };

// Joins the lists in order. If a register comes twice, the later value wins, since the test
// assigns them one after the other.
reg_values join(std::initializer_list<reg_values> parts)
{
	reg_values out;
	for (const reg_values &p : parts)
		out.insert(out.end(), p.begin(), p.end());
	return out;
}

// Three vertices for the lighting rows: V0 = (0x800, 0x400, 0x200), V1 = (-0x100, 0, 0), V2 = (0, 0, 0x7F0).
const reg_values three_vertices = { { 0, 0x04000800 }, { 1, 0x200 }, { 2, 0xFF00 }, { 4, 0 }, { 5, 0x7F0 } };

// The three divide rows pin the overflow limit, which is H >= 2 * SZ3: 1000 over 501 still
// divides, to 0x1FEFB, while 1000 over 500 gives 0x1FFFF and FLAG bit 17. DQA is 1 there, so MAC0
// shows the quotient itself and IR0 is MAC0 >> 12 = 0x1F. In INTPL, IR1 moves half way (0x800 of
// 0x1000) from 0x300 to 0x1000, which is 0x980, and its red byte is 0x98.
const command_case command_cases[] = {
	{ "RTPS zero vertex, TRZ 0x10000 saturates IR3 and SZ3", 0x0180001, { { C(7), 0x10000 } },
	  { { 27, 0x10000 }, { 11, 0x7FFF }, { 19, 0xFFFF }, { C(31), 0x80440000 } } },
	{ "RTPS H 1000 over SZ3 501", 0x0180001, { { C(7), 501 }, { C(26), 1000 }, { C(27), 1 } },
	  { { 27, 501 }, { 11, 501 }, { 19, 501 }, { 24, 0x1FEFB }, { 8, 0x1F } } },
	{ "RTPS H 1000 over SZ3 500 overflows", 0x0180001, { { C(7), 500 }, { C(26), 1000 }, { C(27), 1 } },
	  { { 27, 500 }, { 11, 500 }, { 19, 500 }, { 24, 0x1FFFF }, { 8, 0x1F }, { C(31), 0x80020000 } } },
	{ "RTPS H with bit 15 overflows", 0x0180001, { { C(7), 501 }, { C(26), 0xFFFF8000 }, { C(27), 1 } },
	  { { 27, 501 }, { 11, 501 }, { 19, 501 }, { 24, 0x1FFFF }, { 8, 0x1F }, { C(31), 0x80020000 } } },
	{ "RTPS TRX max: IR1 and SX2 saturate, X sum sets the MAC0 flag", 0x0180001, { { C(5), 0x7FFFFFFF } },
	  { { 25, 0x7FFFFFFF }, { 9, 0x7FFF }, { 14, 0x3FF }, { C(31), 0x81034000 } } },
	{ "RTPT TRX max: no MAC0 flag from the X sums", 0x0280030, { { C(5), 0x7FFFFFFF } },
	  { { 25, 0x7FFFFFFF }, { 9, 0x7FFF }, { 12, 0x3FF }, { 13, 0x3FF }, { 14, 0x3FF }, { C(31), 0x81024000 } } },
	{ "RTPS pushes each FIFO once",
	  0x0180001,
	  join({ rotation_identity, { { 1, 100 }, { 3, 200 }, { 5, 300 }, { 12, 1 }, { 13, 2 }, { 14, 3 }, { 17, 7 },
	                               { 18, 8 }, { 19, 9 }, { C(24), 0x50000 } } }),
	  { { 27, 100 }, { 11, 100 }, { 16, 7 }, { 17, 8 }, { 18, 9 }, { 19, 100 }, { 12, 2 }, { 13, 3 }, { 14, 5 } } },
	{ "RTPT pushes each FIFO three times",
	  0x0280030,
	  join({ rotation_identity, { { 1, 100 }, { 3, 200 }, { 5, 300 }, { 12, 1 }, { 13, 2 }, { 14, 3 }, { 17, 7 },
	                               { 18, 8 }, { 19, 9 }, { C(24), 0x50000 } } }),
	  { { 27, 300 }, { 11, 300 }, { 16, 9 }, { 17, 100 }, { 18, 200 }, { 19, 300 }, { 12, 5 }, { 13, 5 }, { 14, 5 } } },
	{ "NCLIP", 0x0000006, { { 13, 10 }, { 14, 10 << 16 } }, { { 24, 100 } } },
	{ "OP with lm clamps negatives to 0", 0x008040C,
	  { { C(0), 0x1000 }, { C(2), 0x2000 }, { C(4), 0x3000 }, { 9, 0x1000 }, { 10, 0x1000 }, { 11, 0x1000 } },
	  { { 25, 0xFFFFF000 }, { 26, 0x2000 }, { 27, 0xFFFFF000 }, { 9, 0 }, { 10, 0x2000 }, { 11, 0 }, { C(31), 0x81400000 } } },
	{ "SQR sf clear saturates IR1", 0x0000028, { { 9, 0x7FFF } }, { { 25, 0x3FFF0001 }, { C(31), 0x81000000 } } },
	{ "SQR sf set", 0x0080028, { { 9, 0x100 } }, { { 25, 0x10 }, { 9, 0x10 } } },
	{ "AVSZ3 negative scale clamps OTZ to 0", 0x000002D,
	  { { C(29), 0xFFFFFFFF }, { 17, 0x1000 }, { 18, 0x1000 }, { 19, 0x1000 } },
	  { { 24, 0xFFFFD000 }, { C(31), 0x80040000 } } },
	{ "AVSZ4", 0x000002E, { { C(30), 0x400 }, { 16, 0x1000 }, { 17, 0x1000 }, { 18, 0x1000 }, { 19, 0x1000 } },
	  { { 24, 0x1000000 }, { 7, 0x1000 } } },
	{ "GPF with lm still clamps to -0x8000; red clamps without bit 31", 0x198043D,
	  { { 8, 0x1000 }, { 9, 0xFF00 }, { 6, 0xAB000000 }, { 21, 0x11 }, { 22, 0x22 } },
	  { { 25, 0xFFFFFF00 }, { 20, 0x11 }, { 21, 0x22 }, { 22, 0xAB000000 }, { C(31), 0x00200000 } } },
	{ "GPL adds to MAC", 0x1A8003E, { { 25, 0x100 }, { 8, 0x1000 }, { 9, 0x10 } },
	  { { 25, 0x110 }, { 9, 0x110 }, { 22, 0x11 } } },
	{ "MVMVA no matrix: translation only", 0x04E0012, { { C(5), 0x1000 }, { C(6), 0xFFFFE000 }, { C(7), 0x12345 } },
	  { { 25, 0x1000 }, { 26, 0xFFFFE000 }, { 27, 0x12345 }, { 9, 0x1000 }, { 10, 0xE000 }, { 11, 0x7FFF },
	    { C(31), 0x00400000 } } },
	{ "MVMVA sf clear: MAC1 above and MAC2 below the range", 0x0460012, { { C(5), 0x7FFFFFFF }, { C(6), 0x80000000 } },
	  { { 25, 0xFFFFF000 }, { 9, 0xF000 }, { C(31), 0xC4000000 } } },
	{ "MVMVA rotation times IR plus background", 0x049A012,
	  join({ rotation_identity, { { 9, 0x100 }, { 10, 0x200 }, { 11, 0x300 }, { C(13), 1 }, { C(14), 2 }, { C(15), 3 } } }),
	  { { 25, 0x101 }, { 26, 0x202 }, { 27, 0x303 }, { 9, 0x101 }, { 10, 0x202 }, { 11, 0x303 } } },
	{ "DPCS towards far red", 0x0080010, { { 6, 0x00102030 }, { 8, 0x1000 }, { C(21), 0x1000 } },
	  { { 25, 0x1000 }, { 9, 0x1000 }, { 22, 0xFF }, { C(31), 0x00200000 } } },
	{ "INTPL", 0x0080011, { { 8, 0x800 }, { 9, 0x300 }, { 10, 0x200 }, { 11, 0x100 }, { C(21), 0x1000 } },
	  { { 25, 0x980 }, { 26, 0x100 }, { 27, 0x80 }, { 9, 0x980 }, { 10, 0x100 }, { 11, 0x80 }, { 22, 0x081098 } } },
	{ "DPCT cues the three old colours", 0x0F8002A,
	  { { 6, 0x5A000000 }, { 20, 0x10 }, { 21, 0x20 }, { 22, 0x30 }, { 8, 0x800 }, { C(21), 0x1000 } },
	  { { 25, 0x980 }, { 9, 0x980 }, { 20, 0x5A000088 }, { 21, 0x5A000090 }, { 22, 0x5A000098 } } },
	{ "NCS", 0x0C8041E, join({ light_identity, colour_identity, three_vertices, { { C(13), 0x10 } } }),
	  { { 25, 0x810 }, { 26, 0x400 }, { 27, 0x200 }, { 9, 0x810 }, { 10, 0x400 }, { 11, 0x200 }, { 22, 0x204081 } } },
	{ "NCCS", 0x108041B, join({ light_identity, colour_identity, three_vertices, { { C(13), 0x10 }, { 6, 0x808080 } } }),
	  { { 25, 0x408 }, { 26, 0x200 }, { 27, 0x100 }, { 9, 0x408 }, { 10, 0x200 }, { 11, 0x100 }, { 22, 0x102040 } } },
	{ "NCDS towards far red", 0x0E80413,
	  join({ light_identity, colour_identity, three_vertices,
	         { { C(13), 0x10 }, { 6, 0x808080 }, { 8, 0x1000 }, { C(21), 0x1000 } } }),
	  { { 25, 0x1000 }, { 26, 0 }, { 27, 0 }, { 9, 0x1000 }, { 10, 0 }, { 11, 0 }, { 22, 0xFF }, { C(31), 0x00200000 } } },
	{ "CC from the present IR", 0x138041C,
	  join({ colour_identity, { { C(13), 0x10 }, { 6, 0x808080 }, { 9, 0x800 }, { 10, 0x400 }, { 11, 0x200 } } }),
	  { { 25, 0x408 }, { 26, 0x200 }, { 27, 0x100 }, { 9, 0x408 }, { 10, 0x200 }, { 11, 0x100 }, { 22, 0x102040 } } },
	{ "CDP from the present IR", 0x1280414,
	  join({ colour_identity, { { C(13), 0x10 }, { 6, 0x808080 }, { 9, 0x800 }, { 10, 0x400 }, { 11, 0x200 } } }),
	  { { 25, 0x408 }, { 26, 0x200 }, { 27, 0x100 }, { 9, 0x408 }, { 10, 0x200 }, { 11, 0x100 }, { 22, 0x102040 } } },
	{ "NCT three vertices, lower bound 0", 0x0D80420, join({ light_identity, colour_identity, three_vertices }),
	  { { 25, 0 }, { 26, 0 }, { 27, 0x7F0 }, { 11, 0x7F0 }, { 20, 0x204080 }, { 21, 0 }, { 22, 0x7F0000 },
	    { C(31), 0x81000000 } } },
	{ "NCCT", 0x118043F, join({ light_identity, colour_identity, three_vertices, { { 6, 0x808080 } } }),
	  { { 27, 0x3F8 }, { 11, 0x3F8 }, { 20, 0x102040 }, { 21, 0 }, { 22, 0x3F0000 }, { C(31), 0x81000000 } } },
	{ "NCDT", 0x0F80416, join({ light_identity, colour_identity, three_vertices, { { 6, 0x808080 } } }),
	  { { 27, 0x3F8 }, { 11, 0x3F8 }, { 20, 0x102040 }, { 21, 0 }, { 22, 0x3F0000 }, { C(31), 0x81000000 } } },
	{ "a command clears FLAG first", 0x0000006, { { C(31), 0x80001000 } }, { { C(31), 0 } } },
	// Unknown words change nothing, FLAG included.
	{ "RTPS with sf clear is unknown", 0x0100001, { { C(31), 0x80001000 }, { C(7), 5 } }, {} },
	{ "command 0x29 is unknown", 0x1FFFFE9, { { C(31), 0x80001000 } }, {} },
	{ "MVMVA needs upper number 4", 0x0080012, { { C(5), 1 } }, {} },
	{ "NCCS needs one of its two words", 0x128041B, { { 6, 1 } }, {} },
};

TEST(GteCommands, EveryRegisterAfterACommand)
{
	for (const command_case &c : command_cases)
	{
		gte_fixture g;
		for (const auto &r : c.before)
			g.raw(r.first) = r.second;
		// Taken after the setup and before the command, which works on the registers in place. For
		// the unknown words after is empty, so this snapshot alone is what must remain.
		uint32_t expected[64];
		for (int i = 0; i < 64; i++)
			expected[i] = g.raw(i);
		for (const auto &r : c.after)
			expected[r.first] = r.second;
		gte_execute_command(&g.cpu, c.command);
		// Stored words are compared, not port reads: an IR of -0x1000 stands as 0xF000 here,
		// without the sign extension a read would add. The message turns index 32 to 63 back into
		// a control register number.
		for (int i = 0; i < 64; i++)
			EXPECT_EQ(g.raw(i), expected[i]) << c.name << ": " << (i < 32 ? "data " : "control ") << (i & 31);
	}
}

} // namespace
