// The Saturn core on the CPU fixture's machine: a nibble a byte over the
// whole 20-bit program space, and a configuration that records every call
// the core makes to the system. Programs are hand-encoded nibbles; the
// disassembler reads them back.
#include "cputest.h"
#include "devicecheck.h"

#include "emu/cpu/dasm.h"
#include "emu/cpu/saturn/saturn.h"
#include "emu/cpuexec.h"
#include "emu/memdirect.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CODE = 0x1000;

/* ----- the recording configuration ----- */

std::vector<std::string> events;
// What the next IN instruction is given. Tests set it before the run; a value wider than 16 bits
// shows what the core cuts off.
int in_value = 0;

// Takes a single value, which is why crc_cb, with an address and a nibble, formats its own text.
// The size passed to snprintf keeps a long text inside the buffer.
void record(const char *format, int value)
{
	char text[64];
	std::snprintf(text, sizeof text, format, value);
	events.push_back(text);
}
void out_cb(running_device *, int value) { record("out %03x", value); }
int in_cb(running_device *) { events.push_back("in"); return in_value; }
void reset_cb(running_device *) { events.push_back("reset"); }
void config_cb(running_device *, int address) { record("config %05x", address); }
void unconfig_cb(running_device *, int address) { record("unconfig %05x", address); }
// Wider than the 20 bits that C=id stores: the test expects 23456h in field A and the digits above
// it unchanged.
int id_cb(running_device *) { events.push_back("id"); return 0x7f123456; }
void crc_cb(running_device *, int address, int nibble)
{
	char text[64];
	std::snprintf(text, sizeof text, "crc %05x %x", unsigned(address), unsigned(nibble));
	events.push_back(text);
}
void rsi_cb(running_device *) { events.push_back("rsi"); }

// The initialiser goes by position, so the callbacks must stand in the order of the members of
// saturn_config.
const saturn_config recording = { out_cb, in_cb, reset_cb, config_cb, unconfig_cb, id_cb, crc_cb, rsi_cb };

// State the register texts do not show.
saturn_cpustate *state_of(cpu_test &t) { return t.context<saturn_cpustate>(); }
// Builds a register entry whose two functions read and write a member of the core's state
// directly. The lambdas capture nothing; the member name is pasted into them by the macro, and a
// written value is cut to eight bits.
#define SATURN_FLAG(name, member) \
	cpu_test_register{ name, nullptr, 0, 0, [](cpu_test &t) -> uint64_t { return state_of(t)->member; }, \
	                   [](cpu_test &t, uint64_t v) { state_of(t)->member = uint8_t(v); } }
// Stands above the two cores because their initialisers read it: objects at namespace scope in one
// file are constructed in the order of their definitions.
const std::vector<cpu_test_register> flags = {
	SATURN_FLAG("DEC", decimal),      SATURN_FLAG("IRQEN", irq_enable), SATURN_FLAG("INIRQ", in_irq),
	SATURN_FLAG("PENDING", pending_irq),
};

// The two cores differ only in the configuration pointer: the second passes null, so that the core
// can be run with no callbacks to call.
const cpu_test_core saturn_core = { saturn_get_info, 1000000, 20, 8, 0, &recording, CODE, {}, ASM_Z80, nullptr, flags };
const cpu_test_core bare_core = { saturn_get_info, 1000000, 20, 8, 0, nullptr, CODE, {}, ASM_Z80, nullptr, flags };

class saturn_test : public cpu_test
{
protected:
	saturn_test() : cpu_test(saturn_core) {}
	// Throws away what the boot recorded, so that events holds only the calls of the code under
	// test. Loops that compare events after each run_case rely on this, as they do not clear it
	// themselves.
	void booted() override
	{
		events.clear();
	}
	saturn_cpustate *s() { return state_of(*this); }
	// Nibbles at CODE, PC there, one instruction.
	int32_t run(const std::vector<uint8_t> &nibbles)
	{
		// The three steps belong together: the nibbles have to be in memory and the PC on them
		// before the step, whose cycle count is handed back to the caller. Registers set
		// beforehand keep their values.
		load(CODE, nibbles);
		set_reg("PC", CODE);
		return step();
	}
	// Gets the disassembler through the core's information call and hands it nibbles peeked from
	// memory, so it reads what was loaded, not the source table. The length is passed back only
	// when a pointer is given.
	std::string disassemble(uint32_t pc, uint32_t *length = nullptr)
	{
		cpuinfo info;
		saturn_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_DISASSEMBLE, &info);
		const auto dasm = reinterpret_cast<cpu_disassemble_func>(info.f);
		std::vector<uint8_t> bytes;
		// 21 nibbles cover the longest form: LA with 16 digits has five nibbles in front of them.
		for (uint32_t i = 0; i < 21; i++)
			bytes.push_back(peek(pc + i));
		char text[DASM_BUFFER_SIZE];
		const uint32_t n = dasm(cpu, text, pc, bytes.data(), bytes.data(), 0) & DASM_LENGTH_MASK;
		if (length != nullptr)
			*length = n;
		return text;
	}
};

uint64_t nibble(uint64_t v, int i) { return (v >> (4 * i)) & 0xf; }
// Clears the place before it puts n in. n must be below 16, or its upper bits would run into the
// next nibble; callers mask a sum first.
uint64_t with_nibble(uint64_t v, int i, uint64_t n) { return (v & ~(0xfull << (4 * i))) | (n << (4 * i)); }

/* ----- a self-checking program ----- */

// Adds 99 and 1 in decimal through a subroutine, stores the sum with Dat0,
// loads it back into C and compares: ends at 1030h when every step held,
// at 1024h otherwise.
const std::vector<std::pair<uint32_t, std::vector<uint8_t>>> selfcheck = {
	{ 0x1000, { 0x0, 0x5,                              // setdec
	            0x3, 0x1, 0x9, 0x9,                    // LC 99
	            0xd, 0xa,                              // A=C A
	            0xd, 0x1,                              // B=0 A
	            0xe, 0x5,                              // B=B+1 A
	            0x7, 0x0, 0x3, 0x0,                    // gosub 1040h
	            0x1, 0xb, 0x0, 0x0, 0x0, 0x2, 0x0,     // D0=(5) 02000h
	            0x1, 0x4, 0x0,                         // Dat0=A A
	            0xd, 0x2,                              // C=0 A
	            0x1, 0x4, 0x6,                         // C=Dat0 A
	            0x8, 0xa, 0x2, 0xe, 0x0,               // ?A=C A, GOYES 1030h
	            0x6, 0xf, 0xf, 0xf } },                // fail: goto fail
	{ 0x1030, { 0x6, 0xf, 0xf, 0xf } },                // pass: goto pass
	{ 0x1040, { 0xc, 0x0,                              // A=A+B A
	            0x0, 0x1 } },                          // RTN
};
const std::vector<std::pair<uint32_t, const char *>> selfcheck_text = {
	{ 0x1000, "setdec" },          { 0x1002, "lC 2    99" },      { 0x1006, "A=C     A" },
	{ 0x1008, "B=0     A" },       { 0x100a, "B=B+1   A" },       { 0x100c, "gosub   01040" },
	{ 0x1010, "D0=     02000" },   { 0x1017, "Dat0=A  A" },       { 0x101a, "C=0     A" },
	{ 0x101c, "C=Dat0  A" },       { 0x101f, "?A=C    A,01030" }, { 0x1024, "goto    01024" },
	{ 0x1030, "goto    01030" },   { 0x1040, "A=A+B   A" },       { 0x1042, "rtn" },
};

TEST_F(saturn_test, SelfCheckingProgramDisassemblesAndRuns)
{
	boot();
	for (const auto &part : selfcheck)
		load(part.first, part.second);
	// Offsets are stored low nibble first. The GOYES digits E 0 at 1022h count from there, 1022h +
	// 0Eh = 1030h, and the FFF of the goto at 1024h is -1 from 1025h, a jump to itself.
	for (const auto &line : selfcheck_text)
		EXPECT_EQ(disassemble(line.first), line.second) << std::hex << line.first;
	// the lengths the disassembler gives are the PC advance the run makes
	set_reg("PC", CODE);
	// The five instructions before the gosub run in a straight line, so the PC after each step
	// must be its address plus its length, for example 1002h + 4 = 1006h for the LC with two
	// digits. They are really executed here; the loop below goes on from the gosub.
	for (uint32_t at : { 0x1000u, 0x1002u, 0x1006u, 0x1008u, 0x100au })
	{
		uint32_t length = 0;
		disassemble(at, &length);
		ASSERT_EQ(reg("PC"), at);
		step();
		EXPECT_EQ(reg("PC"), at + length);
	}
	// Eight steps lead from the gosub to the end of the program. The bound of 20 ends the test if
	// neither closing loop is reached.
	for (int i = 0; i < 20 && reg("PC") != 0x1030 && reg("PC") != 0x1024; i++)
		step();
	EXPECT_EQ(reg("PC"), 0x1030u);
	EXPECT_EQ(reg("A") & 0xfffff, 0x100u);
	EXPECT_EQ(reg("D0"), 0x2000u);
	// Memory holds the lowest nibble first, so the 1 of the decimal sum 100 is at 2000h + 2.
	EXPECT_EQ(peek(0x2002), 1);
	// The subroutine's RTN has taken back the address that the gosub pushed.
	EXPECT_EQ(reg("RSTK0"), 0u);
	EXPECT_TRUE(logged().empty());
}

// Every four-nibble start of an instruction that leaves PC after itself
// advances it by the length the disassembler gives.
bool saturn_branches(const std::vector<uint8_t> &op)
{
	// True means that the instruction may leave the PC somewhere other than behind itself, which
	// takes it out of the length check. Four nibbles are enough to decide that in each group.
	const uint8_t n0 = op[0], n1 = op[1], n2 = op[2], n3 = op[3];
	switch (n0)
	{
		case 0x0: return n1 <= 3 || n1 == 0xf;                 // returns, RTI
		case 0x4: case 0x5: case 0x6: case 0x7: case 0x9: return true;
		case 0x8:
			// Of the 808x group these are the bit tests (6, 7, A, B) and the jumps through memory
			// (C, E). D and F are BUSCD and INTOFF, which go on to the next instruction.
			if (n1 == 0x0)
				return n2 == 0x8 && (n3 == 0x6 || n3 == 0x7 || n3 >= 0xa) && n3 != 0xd && n3 != 0xf;
			// 81B2, 81B3, 81B6 and 81B7 load the PC from a register or exchange it. 81B4 and 81B5
			// only read the PC and stay in the check.
			if (n1 == 0x1)
				return n2 == 0xb && (n3 == 2 || n3 == 3 || n3 == 6 || n3 == 7);
			return n1 == 0x3 || n1 >= 0x6;                     // tests, long jumps and calls
		default: return false;
	}
}

TEST_F(saturn_test, PcAdvancesByTheDisassembledLength)
{
	pc_advance_plan plan;
	// Memory holds one nibble in each byte, so a 16-bit code is spread over four bytes, its top
	// digit first: 1234h becomes 1, 2, 3, 4.
	for (uint32_t code = 0; code < 0x10000; code++)
		plan.opcodes.push_back({ uint8_t(code >> 12), uint8_t((code >> 8) & 0xf), uint8_t((code >> 4) & 0xf),
		                         uint8_t(code & 0xf) });
	plan.filler = { 0x1, 0x2, 0x3, 0x4, 0x5, 0x6, 0x7, 0x8, 0x9, 0xa, 0xb, 0xc, 0xd, 0xe, 0xf, 0x1 };
	plan.branches = saturn_branches;
	plan.address = CODE;
	// A SHUTDN among the codes would leave the core asleep, so sleep is put back to 0. The
	// pointers aim at 40000h, which keeps loads and stores through them away from the code at
	// 1000h.
	plan.registers = { { "sleep", 0 }, { "P", 0 }, { "D0", 0x40000 }, { "D1", 0x40000 } };
	// The rule above passes over 24586 of the 65536 codes, 20480 of them in the groups 4 to 7 and
	// 9. The 40950 that remain lie just above this floor, so a rule that excluded much more would
	// be noticed.
	plan.minimum = 40000;
	check_pc_advance(plan);
}

/* ----- fields on every register pair ----- */

const char *const reg_names[9] = { "R0", "R1", "R2", "R3", "R4", "A", "B", "C", "D" };
// The pairs as indexes into reg_names, in the order of the opcode's last digit: A,B; B,C; C,A;
// D,C; B,A; C,B; A,C; C,D. The first register is the one that receives the result.
constexpr int pair_first[8] = { 5, 6, 7, 8, 6, 7, 5, 7 };
constexpr int pair_second[8] = { 6, 7, 5, 7, 5, 6, 7, 8 };
// Each register gets its own pattern, so a write to the wrong register or a read from the wrong
// source shows in the comparison.
const uint64_t patterns[9] = { 0x1111111111111111, 0x2222222222222222, 0x3333333333333333, 0x4444444444444444,
	                           0x5555555555555555, 0x0123456789abcdef, 0xfedcba9876543210, 0x5a5a5a5a5a5a5a5a,
	                           0x369c369c369c369c };

struct field_range
{
	// The digit that selects the field in the opcode. begin and count below are in nibbles: with P
	// = 3, field P is nibble 3 alone and WP is nibbles 0 to 3, while the other fields do not
	// depend on P.
	int code;
	const char *name;
	int begin, count;   // with P = 3
};
const field_range field_ranges[] = {
	{ 0, "P", 3, 1 },  { 1, "WP", 0, 4 }, { 2, "XS", 2, 1 }, { 3, "X", 0, 3 },  { 4, "S", 15, 1 },
	{ 5, "M", 3, 12 }, { 6, "B", 0, 2 },  { 7, "W", 0, 16 }, { 15, "A", 0, 5 },
};

// AND, OR and ADD of each pair over each field: the field's nibbles of the
// first register change as the operation says, nothing else changes, and
// the cost is the fetches plus 2 a nibble.
TEST_F(saturn_test, EveryFieldOnEveryRegisterPair)
{
	boot();
	for (const field_range &f : field_ranges)
		for (int pair = 0; pair < 8; pair++)
			for (int op = 0; op < 3; op++)
			{
				// In group A the second digits 8 to F select copies, exchanges and clears (AFF is
				// CDex W), so code 15 would not be an ADD there.
				if (op == 2 && f.code == 15)
					continue;   // ADD takes field A as Cx below
				const int first = pair_first[pair], second = pair_second[pair];
				SCOPED_TRACE(std::string(reg_names[first]) + "," + reg_names[second] + " " + f.name + " op " +
				             std::to_string(op));
				for (int r = 0; r < 9; r++)
					set_reg(reg_names[r], patterns[r]);
				set_reg("P", 3);
				// AND and OR must leave the carry alone and ADD must not add it in, so every
				// operation starts from a clear carry and the expected carry begins at 0.
				set_reg("Carry", 0);
				std::vector<uint8_t> code;
				if (op < 2)
					code = { 0x0, 0xe, uint8_t(f.code), uint8_t(pair + 8 * op) };
				else
					code = { 0xa, uint8_t(f.code), uint8_t(pair < 4 ? pair : pair + 4) };
				const int32_t cycles = run(code);
				// The result is worked out nibble by nibble, with the carry passed upward only
				// inside the field. A+C over field P adds nibble 3 of both, Ch + 5 = 11h: 1 is
				// stored and the carry is set, with nibble 4 untouched.
				uint64_t expected = patterns[first];
				int carry = 0;
				for (int i = f.begin; i < f.begin + f.count; i++)
				{
					const uint64_t a = nibble(patterns[first], i), b = nibble(patterns[second], i);
					uint64_t v = op == 0 ? (a & b) : op == 1 ? (a | b) : a + b + uint64_t(carry);
					if (op == 2)
					{
						carry = v >= 16;
						v &= 0xf;
					}
					expected = with_nibble(expected, i, v);
				}
				EXPECT_EQ(reg(reg_names[first]), expected);
				for (int r = 0; r < 9; r++)
				{
					if (r == first)
						continue;
					EXPECT_EQ(reg(reg_names[r]), patterns[r]) << reg_names[r];
				}
				EXPECT_EQ(reg("Carry"), uint64_t(carry));
				// Each fetched nibble costs 3 and each nibble of the field 2: an ADD over W takes
				// 3 * 3 + 2 * 16 = 41.
				EXPECT_EQ(cycles, 3 * int(code.size()) + 2 * f.count);
				EXPECT_EQ(reg("PC"), CODE + code.size());
			}
	// Cx: ADD over field A
	for (int pair = 0; pair < 8; pair++)
	{
		// All nine registers are set again because the last round changed one of them. The carry
		// is left as that round set it, so this also shows that ADD does not take it in.
		for (int r = 0; r < 9; r++)
			set_reg(reg_names[r], patterns[r]);
		const int first = pair_first[pair], second = pair_second[pair];
		EXPECT_EQ(run({ 0xc, uint8_t(pair < 4 ? pair : pair + 4) }), 6 + 10);
		const uint64_t sum = ((patterns[first] & 0xfffff) + (patterns[second] & 0xfffff));
		EXPECT_EQ(reg(reg_names[first]), (patterns[first] & ~0xfffffull) | (sum & 0xfffff)) << pair;
		// Field A has 20 bits, so bit 20 of the sum of the two masked values is the carry out.
		EXPECT_EQ(reg("Carry"), sum >> 20) << pair;
	}
	EXPECT_TRUE(logged().empty());
}

// The copies, exchanges and clears of group D and the WP field at its ends.
TEST_F(saturn_test, CopiesExchangesAndFieldEnds)
{
	// Registers that a case does not name start at 0. The values are wider than the field on
	// purpose: C=A A with A = ABCDEFh and C = 1111111h gives 11BCDEFh, since only the low five
	// digits are copied. The last case shows what the digits 4 to 7 of an ADD do.
	run_cases({
		cpu_case("A=B A").code({ 0xd, 0x4 }).reg("A", 0).reg("B", 0xfff12345).expect_reg("A", 0x12345).cycles(16),
		cpu_case("C=A A").code({ 0xd, 0x6 }).reg("A", 0xabcdef).reg("C", 0x1111111).expect_reg("C", 0x11bcdef),
		cpu_case("CDex W").code({ 0xa, 0xf, 0xf }).reg("C", 1).reg("D", 2).expect_reg("C", 2).expect_reg("D", 1)
		    .cycles(9 + 32),
		cpu_case("D=0 A").code({ 0xd, 0x3 }).reg("D", 0x123456).expect_reg("D", 0x100000),
		cpu_case("WP with P=15 is all 16 nibbles").code({ 0xa, 0x9, 0x2 }).reg("P", 15).reg("C", ~0ull)
		    .expect_reg("C", 0).cycles(9 + 32),
		cpu_case("P with P=3 is nibble 3").code({ 0xa, 0x8, 0x2 }).reg("P", 3).reg("C", ~0ull)
		    .expect_reg("C", 0xffffffffffff0fffull).cycles(9 + 2),
		cpu_case("A=A+A B doubles").code({ 0xa, 0x6, 0x4 }).reg("A", 0x38).expect_reg("A", 0x70),
	});
}

/* ----- carry, the sticky bit and the arithmetic base ----- */

TEST_F(saturn_test, CarryStickyBitAndBase)
{
	// Increments and decrements stop at the first nibble without a carry, which is why their cost
	// varies: 0000Fh + 1 touches two nibbles (4 cycles), FFFFFh + 1 all five (10), and decimal 99
	// + 1 three (6). The carry often starts at the opposite of the result, so that an instruction
	// which forgets to write it fails. HST = 2 is the sticky bit: a nonzero digit shifted out sets
	// it, a zero leaves it as it was. The digit of an added constant is one less than the
	// constant, so F stands for 16.
	run_cases({
		// ADD, SUB, INC and DEC in both bases
		cpu_case("A=A+B B, decimal 99+01").code({ 0xa, 0x6, 0x0 }).reg("DEC", 1).reg("A", 0x99).reg("B", 0x01)
		    .expect_reg("A", 0x00).expect_reg("Carry", 1).cycles(9 + 4),
		cpu_case("A=A+B B, hex 99+01").code({ 0xa, 0x6, 0x0 }).reg("A", 0x99).reg("B", 0x01)
		    .expect_reg("A", 0x9a).expect_reg("Carry", 0),
		cpu_case("A=A-B A, hex 0-1").code({ 0xe, 0x0 }).reg("B", 1).expect_reg("A", 0xfffff).expect_reg("Carry", 1),
		cpu_case("A=A-B A, decimal 0-1").code({ 0xe, 0x0 }).reg("DEC", 1).reg("B", 1).expect_reg("A", 0x99999)
		    .expect_reg("Carry", 1),
		cpu_case("A=A-B A, 5-3").code({ 0xe, 0x0 }).reg("A", 5).reg("B", 3).reg("Carry", 1).expect_reg("A", 2)
		    .expect_reg("Carry", 0),
		cpu_case("A=B-A A").code({ 0xe, 0xc }).reg("A", 3).reg("B", 0x15).expect_reg("A", 0x12),
		cpu_case("A=A+1 A, hex carry out").code({ 0xe, 0x4 }).reg("A", 0xfffff).expect_reg("A", 0)
		    .expect_reg("Carry", 1).cycles(6 + 10),
		cpu_case("A=A+1 A, hex stops early").code({ 0xe, 0x4 }).reg("A", 0xf).reg("Carry", 1).expect_reg("A", 0x10)
		    .expect_reg("Carry", 0).cycles(6 + 4),
		cpu_case("A=A+1 A, decimal").code({ 0xe, 0x4 }).reg("DEC", 1).reg("A", 0x99).expect_reg("A", 0x100)
		    .cycles(6 + 6),
		cpu_case("A=A-1 A, zero hex").code({ 0xc, 0xc }).expect_reg("A", 0xfffff).expect_reg("Carry", 1)
		    .cycles(6 + 10),
		cpu_case("A=A-1 A, zero decimal").code({ 0xc, 0xc }).reg("DEC", 1).expect_reg("A", 0x99999)
		    .expect_reg("Carry", 1),
		cpu_case("A=A-1 A, low nibble set").code({ 0xc, 0xc }).reg("A", 0x205).reg("Carry", 1).expect_reg("A", 0x204)
		    .expect_reg("Carry", 0).cycles(6 + 2),
		// negate and complement
		cpu_case("A=-A A of zero").code({ 0xf, 0x8 }).reg("Carry", 1).expect_reg("A", 0).expect_reg("Carry", 0),
		cpu_case("A=-A A, hex").code({ 0xf, 0x8 }).reg("A", 1).expect_reg("A", 0xfffff).expect_reg("Carry", 1),
		cpu_case("A=-A A, decimal").code({ 0xf, 0x8 }).reg("DEC", 1).reg("A", 0x10).expect_reg("A", 0x99990)
		    .expect_reg("Carry", 1),
		cpu_case("A=-A-1 A clears carry").code({ 0xf, 0xc }).reg("Carry", 1).expect_reg("A", 0xfffff)
		    .expect_reg("Carry", 0),
		cpu_case("A=-A-1 A, decimal").code({ 0xf, 0xc }).reg("DEC", 1).reg("A", 0x12).expect_reg("A", 0x99987),
		// constants
		cpu_case("A=A+ 16 A skips the low nibble").code({ 0x8, 0x1, 0x8, 0xf, 0x0, 0xf }).reg("A", 0x5)
		    .expect_reg("A", 0x15).expect_reg("Carry", 0).cycles(18 + 4),
		cpu_case("A=A- 1 A of zero").code({ 0x8, 0x1, 0x8, 0xf, 0x8, 0x0 }).expect_reg("A", 0xfffff)
		    .expect_reg("Carry", 1).cycles(18 + 10),
		cpu_case("D=D+ 3 B, decimal").code({ 0x8, 0x1, 0x8, 0x6, 0x3, 0x2 }).reg("DEC", 1).reg("D", 0x98)
		    .expect_reg("D", 0x01).expect_reg("Carry", 1),
		cpu_case("A=A+ 1 P in decimal mode is logged").code({ 0x8, 0x1, 0x8, 0x0, 0x0, 0x0 }).reg("DEC", 1)
		    .expect_reg("A", 1).messages(1),
		// shifts and the sticky bit
		cpu_case("Asl W sets SB").code({ 0xb, 0xf, 0x0 }).reg("A", 0xf000000000000001ull).expect_reg("A", 0x10)
		    .expect_reg("HST", 2).cycles(9 + 32),
		cpu_case("Asl W keeps SB").code({ 0xb, 0xf, 0x0 }).reg("A", 1).reg("HST", 2).expect_reg("A", 0x10)
		    .expect_reg("HST", 2),
		cpu_case("Asl W of zeros leaves SB clear").code({ 0xb, 0xf, 0x0 }).reg("A", 1).expect_reg("HST", 0),
		cpu_case("Asr A").code({ 0xf, 0x4 }).reg("A", 0x12).expect_reg("A", 0x1).expect_reg("HST", 2),
		cpu_case("Aslc never sets SB").code({ 0x8, 0x1, 0x0 }).reg("A", 0xf000000000000000ull).expect_reg("A", 0xf)
		    .expect_reg("HST", 0).cycles(9 + 32),
		cpu_case("Asrc sets SB").code({ 0x8, 0x1, 0x4 }).reg("A", 1).expect_reg("A", 0x1000000000000000ull)
		    .expect_reg("HST", 2).cycles(9 + 32),
		cpu_case("Asrb W").code({ 0x8, 0x1, 0xc }).reg("A", 0x8000000000000003ull)
		    .expect_reg("A", 0x4000000000000001ull).expect_reg("HST", 2).cycles(9 + 34),
		cpu_case("Asrb A").code({ 0x8, 0x1, 0x9, 0xf, 0x0 }).reg("A", 0xff00010).expect_reg("A", 0xff00008)
		    .expect_reg("HST", 0).cycles(15 + 12),
		// the pointer and the P register
		cpu_case("P=P+1 wraps").code({ 0x0, 0xc }).reg("P", 15).expect_reg("P", 0).expect_reg("Carry", 1),
		cpu_case("P=P+1").code({ 0x0, 0xc }).reg("P", 5).reg("Carry", 1).expect_reg("P", 6).expect_reg("Carry", 0),
		cpu_case("P=P-1 wraps").code({ 0x0, 0xd }).expect_reg("P", 15).expect_reg("Carry", 1),
		cpu_case("C+P+1 is hexadecimal").code({ 0x8, 0x0, 0x9 }).reg("DEC", 1).reg("C", 0xfffff)
		    .expect_reg("C", 0).expect_reg("Carry", 1).cycles(9),
		cpu_case("D0=D0+ 16").code({ 0x1, 0x6, 0xf }).reg("D0", 0xffff0).expect_reg("D0", 0).expect_reg("Carry", 1),
		cpu_case("D1=D1- 1").code({ 0x1, 0xc, 0x0 }).expect_reg("D1", 0xfffff).expect_reg("Carry", 1),
		cpu_case("D0=D0- 2").code({ 0x1, 0x8, 0x1 }).reg("D0", 5).reg("Carry", 1).expect_reg("D0", 3)
		    .expect_reg("Carry", 0),
		// mode
		cpu_case("setdec").code({ 0x0, 0x5 }).expect_reg("DEC", 1),
		cpu_case("sethex").code({ 0x0, 0x4 }).reg("DEC", 1).expect_reg("DEC", 0),
	});
}

// A digit above 9 in decimal mode is logged and its low four bits stored.
TEST_F(saturn_test, DecimalDigitAboveNineIsLogged)
{
	boot();
	set_reg("DEC", 1);
	set_reg("A", 0xf);
	set_reg("B", 0x5);
	// Fh + 5 = 20 is past 9, so the base 10 is taken off once and the carry is set. The remaining
	// 10 is still no decimal digit: the check logs it and Ah is stored.
	run({ 0xa, 0x0, 0x0 });   // A=A+B P
	EXPECT_EQ(reg("A"), uint64_t((0xf + 0x5 - 10) & 0xf));
	EXPECT_EQ(reg("Carry"), 1u);
	ASSERT_EQ(logged().size(), 1u);
	// The text is matched up to the colon before the line number, so that edits to the core's
	// source do not break the test.
	EXPECT_NE(logged()[0].find("assertion failed: t<base at src/emu/cpu/saturn/saturn.cpp:"), std::string::npos)
	    << logged()[0];
	// The PC in the message is already behind the three nibbles of the instruction, 1000h + 3.
	EXPECT_NE(logged()[0].find("pc=01003"), std::string::npos) << logged()[0];
}

/* ----- the status bits and the tests ----- */

TEST_F(saturn_test, StatusBitsAndGoyes)
{
	// A test is followed by two offset nibbles, low one first, counted from the first of them: 0 1
	// is +10h and jumps to CODE + 3 + 10h, 0 F is -16. When the test fails the PC goes past both,
	// to CODE + 5. The offset 00 is a return instead of a jump: it takes RSTK0 as the PC, and
	// RSTK1 moves down into its place. The carry takes the outcome of the test. C=P 4 puts P into
	// nibble 4 of C, so 9 becomes 90000h.
	run_cases({
		cpu_case("ST=1 5").code({ 0x8, 0x5, 0x5 }).expect_reg("ST", 0x20),
		cpu_case("ST=0 f").code({ 0x8, 0x4, 0xf }).reg("ST", 0xffff).expect_reg("ST", 0x7fff),
		cpu_case("clrST keeps 12-15").code({ 0x0, 0x8 }).reg("ST", 0xffff).expect_reg("ST", 0xf000),
		cpu_case("C=ST").code({ 0x0, 0x9 }).reg("ST", 0xf123).reg("C", 0xaaaa).expect_reg("C", 0xa123),
		cpu_case("ST=C").code({ 0x0, 0xa }).reg("ST", 0xf000).reg("C", 0x1456).expect_reg("ST", 0xf456),
		cpu_case("CSTex").code({ 0x0, 0xb }).reg("ST", 0x1234).reg("C", 0x5678).expect_reg("ST", 0x1678)
		    .expect_reg("C", 0x5234),
		cpu_case("HST=0 3").code({ 0x8, 0x2, 0x3 }).reg("HST", 0xf).expect_reg("HST", 0xc),
		cpu_case("rtnsXM").code({ 0x0, 0x0 }).reg("RSTK0", 0x2345).expect_reg("HST", 1).expect_reg("PC", 0x2345),
		cpu_case("rtnsC").code({ 0x0, 0x2 }).reg("RSTK0", 0x2345).expect_reg("Carry", 1),
		cpu_case("rtncC").code({ 0x0, 0x3 }).reg("Carry", 1).expect_reg("Carry", 0).expect_reg("PC", 0),
		// GOYES from the first offset nibble, RTNYES with 00
		cpu_case("?HST=0 2 GOYES +10").code({ 0x8, 0x3, 0x2, 0x0, 0x1 }).reg("HST", 1).expect_reg("Carry", 1)
		    .expect_reg("PC", CODE + 3 + 0x10).cycles(15),
		cpu_case("?HST=0 1 false").code({ 0x8, 0x3, 0x1, 0x0, 0x1 }).reg("HST", 1).reg("Carry", 1)
		    .expect_reg("Carry", 0).expect_reg("PC", CODE + 5),
		cpu_case("?ST=1 4 GOYES -16").code({ 0x8, 0x7, 0x4, 0x0, 0xf }).reg("ST", 0x10)
		    .expect_reg("PC", CODE + 3 - 16),
		cpu_case("?ST=0 4 false").code({ 0x8, 0x6, 0x4, 0x0, 0xf }).reg("ST", 0x10).expect_reg("PC", CODE + 5),
		cpu_case("?ST=0 4 RTNYES").code({ 0x8, 0x6, 0x4, 0x0, 0x0 }).reg("RSTK0", 0x12345).reg("RSTK1", 0x777)
		    .expect_reg("PC", 0x12345).expect_reg("RSTK0", 0x777),
		cpu_case("?P= 3").code({ 0x8, 0x9, 0x3, 0x4, 0x0 }).reg("P", 3).expect_reg("PC", CODE + 3 + 4),
		cpu_case("?P# 3 false").code({ 0x8, 0x8, 0x3, 0x4, 0x0 }).reg("P", 3).expect_reg("PC", CODE + 5),
		cpu_case("?Abit=1 5").code({ 0x8, 0x0, 0x8, 0x7, 0x5, 0x8, 0x0 }).reg("A", 0x20).expect_reg("PC", CODE + 5 + 8),
		cpu_case("?Cbit=0 5 false").code({ 0x8, 0x0, 0x8, 0xa, 0x5, 0x8, 0x0 }).reg("C", 0x20)
		    .expect_reg("PC", CODE + 7),
		cpu_case("Abit=1 13").code({ 0x8, 0x0, 0x8, 0x5, 0xd }).expect_reg("A", 0x2000),
		cpu_case("Cbit=0 0").code({ 0x8, 0x0, 0x8, 0x8, 0x0 }).reg("C", 0xff).expect_reg("C", 0xfe),
		cpu_case("C=P 4").code({ 0x8, 0x0, 0xc, 0x4 }).reg("P", 9).expect_reg("C", 0x90000),
		cpu_case("C=P with P past 15 from outside stores a nibble").code({ 0x8, 0x0, 0xc, 0x0 }).reg("P", 0x14)
		    .expect_reg("C", 0x4),
		cpu_case("P=C 1").code({ 0x8, 0x0, 0xd, 0x1 }).reg("C", 0x70).expect_reg("P", 7),
		cpu_case("CPex 0").code({ 0x8, 0x0, 0xf, 0x0 }).reg("C", 0x5).reg("P", 2).expect_reg("C", 2).expect_reg("P", 5),
		cpu_case("P= a").code({ 0x2, 0xa }).expect_reg("P", 10).cycles(6),
	});
}

// The register tests: equal and zero scan upward, the orders from the top;
// each nibble found equal costs 2.
TEST_F(saturn_test, RegisterTests)
{
	struct test_case
	{
		const char *name;
		std::vector<uint8_t> code;
		uint64_t a, b;
		bool result;
		// Nibbles that compare equal before the scan ends. For 01234h against 0F234h the digits 4,
		// 3 and 2 match and the fourth decides, so 3. ?A>B starts at the top: 12345h against
		// 12335h matches 1, 2 and 3, then 4 > 3 ends it. When the whole field is equal, the count
		// is its width.
		int scan;   // nibbles found equal
	};
	const test_case cases[] = {
		{ "?A=B A, nibble 3 differs", { 0x8, 0xa, 0x0 }, 0x01234, 0x0f234, false, 3 },
		{ "?A=B A", { 0x8, 0xa, 0x0 }, 0xf12345, 0x012345, true, 5 },
		{ "?A#B A", { 0x8, 0xa, 0x4 }, 0x12345, 0x12346, true, 0 },
		{ "?A=0 A", { 0x8, 0xa, 0x8 }, 0xf00000, 0, true, 5 },
		{ "?A#0 A", { 0x8, 0xa, 0xc }, 0x100, 0, true, 2 },
		{ "?A>B A", { 0x8, 0xb, 0x0 }, 0x12345, 0x12335, true, 3 },
		{ "?A>B A, equal", { 0x8, 0xb, 0x0 }, 0x12345, 0x12345, false, 5 },
		{ "?A<B A", { 0x8, 0xb, 0x4 }, 0x02345, 0x12345, true, 0 },
		{ "?A>=B A, equal", { 0x8, 0xb, 0x8 }, 0x12345, 0x12345, true, 5 },
		{ "?A<=B A", { 0x8, 0xb, 0xc }, 0x12346, 0x12345, false, 4 },
		{ "?A=B XS", { 0x9, 0x2, 0x0 }, 0x100, 0x1ff, true, 1 },
		{ "?A>B W", { 0x9, 0xf, 0x0 }, 0x1000000000000000ull, 0x0fffffffffffffffull, true, 0 },
		{ "?A<B B", { 0x9, 0xe, 0x4 }, 0x312, 0x213, true, 1 },
		{ "?A#0 M", { 0x9, 0x5, 0xc }, 0xf00000000000000full, 0, false, 12 },
	};
	for (const test_case &c : cases)
	{
		std::vector<uint8_t> code = c.code;
		// Offset digits 0 and 1: a true test lands 16 nibbles behind the test's own code, a false
		// one right behind these two digits.
		code.insert(code.end(), { 0x0, 0x1 });   // GOYES +16
		// The carry starts as the opposite of the expected outcome, so a test that does not write
		// it fails. The two offset nibbles are fetched, and paid for, whichever way the test goes.
		run_case(cpu_case(c.name).code(code).reg("A", c.a).reg("B", c.b).reg("Carry", !c.result)
		             .expect_reg("Carry", c.result)
		             .expect_reg("PC", c.result ? CODE + uint32_t(c.code.size()) + 0x10 : CODE + uint32_t(code.size()))
		             .cycles(3 * int(code.size()) + 2 * c.scan));
	}
}

// Every test instruction, with a true and a false result, reads only its
// own nibbles: no data memory, and nothing written.
TEST_F(saturn_test, TestsReadOnlyTheirOwnNibbles)
{
	boot();
	std::vector<std::vector<uint8_t>> tests;
	// The tests of HST, ST and P; the last digit 5 is the mask, the bit number or the value to
	// compare.
	for (uint8_t n : { 0x3, 0x6, 0x7, 0x8, 0x9 })
		tests.push_back({ 0x8, n, 0x5 });
	// The bit tests on A and C, with bit 5.
	for (uint8_t n : { 0x6, 0x7, 0xa, 0xb })
		tests.push_back({ 0x8, 0x0, 0x8, n, 0x5 });
	for (uint8_t x = 0; x < 16; x++)
	{
		tests.push_back({ 0x8, 0xa, x });
		tests.push_back({ 0x8, 0xb, x });
		// Sixteen fields by sixteen comparisons for the group 9, beside the field A forms 8A and
		// 8B above.
		for (uint8_t f = 0; f < 16; f++)
			tests.push_back({ 0x9, f, x });
	}
	// D0, D1 and the A fields point at data that must stay unread
	set_reg("D0", 0x2000);
	set_reg("D1", 0x2000);
	// The watched range takes in both the code at 1000h and the data at 2000h, so a stray read
	// through D0 or D1 is recorded next to the fetches.
	watch_memory(0x0000, 0x3fff);
	for (const std::vector<uint8_t> &test : tests)
		for (int truth = 0; truth < 2; truth++)
		{
			std::vector<uint8_t> code = test;
			code.insert(code.end(), { 0x4, 0x0 });   // GOYES +4
			// In one round A, B, C and D are all 2000h, in the other they are 2000h, 3111h, 4222h
			// and 5333h, so that a comparison meets both equal and different operands. P is 5 in
			// the first round to match the digit 5 of the P tests.
			for (int r = 0; r < 4; r++)
				set_reg(reg_names[5 + r], truth ? 0x2000 : 0x2000 + uint64_t(r) * 0x1111);
			set_reg("ST", truth ? 0xffff : 0);
			set_reg("HST", 0);
			set_reg("P", truth ? 5 : 3);
			load(CODE, code);
			set_reg("PC", CODE);
			// Cleared directly before the step, so that only the step's own accesses are compared.
			clear_recorder();
			step();
			std::vector<bus_access> expected;
			// Each nibble of the instruction must be read once, in order, with no read or write
			// between or after them.
			for (size_t i = 0; i < code.size(); i++)
				expected.push_back({ false, CODE + uint32_t(i), code[i] });
			EXPECT_EQ(memory_accesses(), expected) << disassemble(CODE);
			const uint32_t after = CODE + uint32_t(code.size());
			// The carry tells which way the test went. A taken GOYES counts its 4 from the first
			// offset nibble, which is two before the end of the instruction.
			EXPECT_EQ(reg("PC"), reg("Carry") ? after - 2 + 4 : after) << disassemble(CODE);
		}
	EXPECT_TRUE(logged().empty());
}

/* ----- the return stack, jumps and calls ----- */

TEST_F(saturn_test, ReturnStackKeepsEightLevels)
{
	boot();
	// Room for nine instructions of two nibbles. The first nibble of each stays 0 and only the
	// second is poked: 06 pushes C, 07 pops into C.
	load(CODE, std::vector<uint8_t>(18, 0));
	for (uint32_t i = 0; i < 9; i++)
		poke(CODE + 2 * i + 1, 0x6);   // RSTK=C
	set_reg("PC", CODE);
	for (uint64_t v = 1; v <= 9; v++)
	{
		set_reg("C", v * 0x11111);
		step();
	}
	// Nine values were pushed, so the oldest, 11111h, has dropped off the end: RSTK0 holds 99999h
	// and RSTK7 holds 22222h.
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(reg("RSTK" + std::to_string(i)), uint64_t(9 - i) * 0x11111) << i;
	// C=RSTK nine times: the eight kept values, then 0
	for (uint32_t i = 0; i < 9; i++)
		poke(CODE + 2 * i + 1, 0x7);
	set_reg("PC", CODE);
	for (uint64_t v = 9; v >= 1; v--)
	{
		// Ones above the five digits show that the pop replaces field A only: FF stays in front of
		// each popped value. The ninth pop finds the stack used up and gets 0, because a pop moves
		// the levels down and puts 0 in the last.
		set_reg("C", 0xfffffff);
		step();
		EXPECT_EQ(reg("C"), 0xff00000 | (v >= 2 ? v * 0x11111 : 0)) << v;
	}
	// eight pushes, nine RTN: the eight addresses, then 0
	for (uint32_t i = 0; i < 8; i++)
		poke(CODE + 2 * i + 1, 0x6);
	set_reg("PC", CODE);
	for (uint32_t i = 0; i < 8; i++)
	{
		// The pushed addresses are 3000h, 3002h and so on up to 300Eh, and each of them holds
		// another RTN, so that one return leads straight to the next.
		set_reg("C", 0x3000 + 2 * i);
		poke(0x3000 + 2 * i, 0x0);
		poke(0x3000 + 2 * i + 1, 0x1);
		step();
	}
	// The RTN at address 0 starts the chain, and it is also where the ninth return ends up when it
	// pops 0. The returns come in reverse order of the pushes, from 300Eh down to 3000h.
	load(0, { 0x0, 0x1 });
	set_reg("PC", 0);
	for (uint32_t i = 0; i < 9; i++)
	{
		step();
		EXPECT_EQ(reg("PC"), i < 8 ? 0x300eu - 2 * i : 0u) << i;
	}
}

TEST_F(saturn_test, JumpsAndCalls)
{
	// The base of an offset differs: goto, goC and gonC count from the first offset nibble (CODE +
	// 1), GOLONG likewise (CODE + 2), but gosub and GOSUBL from the next instruction, the address
	// they push. GOLONG by -8000h from 1002h goes below 0 and wraps to F9002h in the 20-bit space.
	// goC and gonC with the offset 00 are returns, and one that is not taken leaves RSTK0 alone.
	run_cases({
		cpu_case("goto -1 is its own opcode").code({ 0x6, 0xf, 0xf, 0xf }).expect_reg("PC", CODE).cycles(12 + 10),
		cpu_case("goto +0x123").code({ 0x6, 0x3, 0x2, 0x1 }).expect_reg("PC", CODE + 1 + 0x123),
		cpu_case("gosub pushes the next address").code({ 0x7, 0x0, 0x1, 0x0 }).expect_reg("PC", CODE + 4 + 0x10)
		    .expect_reg("RSTK0", CODE + 4).cycles(12),
		cpu_case("goC taken").code({ 0x4, 0x0, 0x1 }).reg("Carry", 1).expect_reg("PC", CODE + 1 + 0x10).cycles(19),
		cpu_case("goC not taken").code({ 0x4, 0x0, 0x1 }).expect_reg("PC", CODE + 3).cycles(9),
		cpu_case("gonC taken backward").code({ 0x5, 0x0, 0xf }).expect_reg("PC", CODE + 1 - 0x10),
		cpu_case("rtnC").code({ 0x4, 0x0, 0x0 }).reg("Carry", 1).reg("RSTK0", 0x5555).expect_reg("PC", 0x5555)
		    .cycles(9),
		cpu_case("rtnC falls through").code({ 0x4, 0x0, 0x0 }).reg("RSTK0", 0x5555).expect_reg("PC", CODE + 3)
		    .expect_reg("RSTK0", 0x5555),
		cpu_case("rtnnC").code({ 0x5, 0x0, 0x0 }).reg("RSTK0", 0x5555).expect_reg("PC", 0x5555),
		cpu_case("rtnnC falls through").code({ 0x5, 0x0, 0x0 }).reg("Carry", 1).expect_reg("PC", CODE + 3),
		cpu_case("GOLONG").code({ 0x8, 0xc, 0x0, 0x0, 0x1, 0x0 }).expect_reg("PC", CODE + 2 + 0x100).cycles(28),
		cpu_case("GOLONG wraps").code({ 0x8, 0xc, 0x0, 0x0, 0x0, 0x8 }).expect_reg("PC", (CODE + 2 - 0x8000) & 0xfffff),
		cpu_case("GOVLNG").code({ 0x8, 0xd, 0x5, 0x4, 0x3, 0x2, 0x1 }).expect_reg("PC", 0x12345).cycles(31),
		cpu_case("GOSUBL").code({ 0x8, 0xe, 0x0, 0x1, 0x0, 0x0 }).expect_reg("PC", CODE + 6 + 0x10)
		    .expect_reg("RSTK0", CODE + 6).cycles(18),
		cpu_case("GOSBVL").code({ 0x8, 0xf, 0x5, 0x4, 0x3, 0x2, 0x1 }).expect_reg("PC", 0x12345)
		    .expect_reg("RSTK0", CODE + 7).cycles(21),
		cpu_case("PC=A").code({ 0x8, 0x1, 0xb, 0x2 }).reg("A", 0xf12345).expect_reg("PC", 0x12345).cycles(12),
		cpu_case("C=PC").code({ 0x8, 0x1, 0xb, 0x5 }).reg("C", 0xf00000).expect_reg("C", 0xf00000 | (CODE + 4)),
		cpu_case("APCex").code({ 0x8, 0x1, 0xb, 0x6 }).reg("A", 0x54321).expect_reg("PC", 0x54321)
		    .expect_reg("A", CODE + 4),
		cpu_case("RTI").code({ 0x0, 0xf }).reg("INIRQ", 1).reg("RSTK0", 0x4444).expect_reg("INIRQ", 0)
		    .expect_reg("PC", 0x4444),
	});
}

TEST_F(saturn_test, IndirectJumpReadsFiveNibblesThroughTheChecksum)
{
	// The pointer crosses the top of the address space: two nibbles come from FFFFEh and FFFFFh,
	// three from 0 onward, the lowest digit first, which makes 12345h. Each nibble read adds 3
	// cycles to the 12 of the fetch.
	run_case(cpu_case("PC=(A)").code({ 0x8, 0x0, 0x8, 0xc }).reg("A", 0xffffe)
	             .mem(0xffffe, { 0x5, 0x4 }).mem(0, { 0x3, 0x2, 0x1 })
	             .expect_reg("PC", 0x12345).cycles(12 + 15));
	// The checksum callback is called once for each nibble of data, in the order of the reads.
	// Fetches of the opcode do not appear in it.
	EXPECT_EQ(events, (std::vector<std::string>{ "crc ffffe 5", "crc fffff 4", "crc 00000 3", "crc 00001 2",
	                                             "crc 00002 1" }));
}

/* ----- transfers and memory ----- */

TEST_F(saturn_test, RegisterAndPointerTransfers)
{
	// LC fills C from nibble P upward and wraps: with P = 15 the digits 1, 2 and 3 go to nibbles
	// 15, 0 and 1, and P itself stays. Partial loads keep the rest of the target, so D0=(2) turns
	// 12345h into 12343h, and D1=Cs takes four digits and keeps the fifth.
	run_cases({
		cpu_case("R4=A").code({ 0x1, 0x0, 0x4 }).reg("A", 0x123456789abcdefull)
		    .expect_reg("R4", 0x123456789abcdefull).cycles(9 + 32),
		cpu_case("C=R2").code({ 0x1, 0x1, 0xa }).reg("R2", 0x42).reg("C", 1).expect_reg("C", 0x42),
		cpu_case("CR1ex").code({ 0x1, 0x2, 0x9 }).reg("R1", 1).reg("C", 2).expect_reg("C", 1).expect_reg("R1", 2),
		cpu_case("R3=C B").code({ 0x8, 0x1, 0xa, 0x6, 0x0, 0xb }).reg("C", 0xabc).reg("R3", 0x111)
		    .expect_reg("R3", 0x1bc).cycles(18 + 4),
		cpu_case("A=R0 W").code({ 0x8, 0x1, 0xa, 0x7, 0x1, 0x0 }).reg("R0", ~0ull).expect_reg("A", ~0ull),
		cpu_case("AR4ex A").code({ 0x8, 0x1, 0xa, 0xf, 0x2, 0x4 }).reg("A", 0xff00001).reg("R4", 2)
		    .expect_reg("A", 0xff00002).expect_reg("R4", 1),
		cpu_case("D0=A").code({ 0x1, 0x3, 0x0 }).reg("A", 0xf12345).expect_reg("D0", 0x12345).cycles(9),
		cpu_case("CD1ex").code({ 0x1, 0x3, 0x7 }).reg("C", 0x12345).reg("D1", 0x54321).expect_reg("C", 0x54321)
		    .expect_reg("D1", 0x12345),
		cpu_case("D1=Cs").code({ 0x1, 0x3, 0xd }).reg("C", 0xf1234).reg("D1", 0x50000).expect_reg("D1", 0x51234),
		cpu_case("AD0xs").code({ 0x1, 0x3, 0xa }).reg("A", 0xf1234).reg("D0", 0x56789).expect_reg("D0", 0x51234)
		    .expect_reg("A", 0xf6789),
		cpu_case("D0=(2) keeps bits 8-19").code({ 0x1, 0x9, 0x3, 0x4 }).reg("D0", 0x12345).expect_reg("D0", 0x12343)
		    .cycles(12),
		cpu_case("D1=(4)").code({ 0x1, 0xe, 0x1, 0x2, 0x3, 0x4 }).reg("D1", 0x5ffff).expect_reg("D1", 0x54321),
		cpu_case("D0=(5)").code({ 0x1, 0xb, 0x5, 0x4, 0x3, 0x2, 0x1 }).expect_reg("D0", 0x12345).cycles(21),
		cpu_case("LC wraps from nibble 15").code({ 0x3, 0x2, 0x1, 0x2, 0x3 }).reg("P", 15)
		    .expect_reg("C", 0x1000000000000032ull).expect_reg("P", 15).cycles(15),
		cpu_case("LA at P").code({ 0x8, 0x0, 0x8, 0x2, 0x1, 0xa, 0xb }).reg("P", 2).expect_reg("A", 0xba00)
		    .cycles(21),
	});
}

TEST_F(saturn_test, MemoryTransfers)
{
	// A nibble of data costs 5 cycles here, 25 for field A. The address wraps from FFFFFh to 0
	// while D0 keeps its value, and the digits of A above the field stay.
	run_case(cpu_case("A=Dat0 A wraps").code({ 0x1, 0x4, 0x2 }).reg("D0", 0xffffe).reg("A", 0xf00000)
	             .mem(0xffffe, { 1, 2 }).mem(0, { 3, 4, 5 })
	             .expect_reg("A", 0xf54321).expect_reg("D0", 0xffffe).cycles(9 + 25));
	EXPECT_EQ(events, (std::vector<std::string>{ "crc ffffe 1", "crc fffff 2", "crc 00000 3", "crc 00001 4",
	                                             "crc 00002 5" }));
	// A field goes to or from memory starting at the pointer itself, wherever it lies in the
	// register: Dat0=A XS writes nibble 2 of 321h, the 3, at 3000h, and A=Dat1 M puts the first
	// nibble read into nibble 3. In the forms with a count the digit is one less than the number
	// of nibbles, so 3 moves four.
	run_cases({
		cpu_case("Dat1=C B").code({ 0x1, 0x4, 0xd }).reg("C", 0x5a).reg("D1", 0x3000).expect_mem(0x3000, { 0xa, 0x5 })
		    .cycles(9 + 10),
		cpu_case("C=Dat1 B").code({ 0x1, 0x4, 0xf }).reg("D1", 0x3000).mem(0x3000, { 7, 8, 9 }).expect_reg("C", 0x87),
		cpu_case("Dat0=A XS").code({ 0x1, 0x5, 0x0, 0x2 }).reg("A", 0x321).reg("D0", 0x3000)
		    .expect_mem(0x3000, { 0x3, 0x0 }).cycles(12 + 5),
		cpu_case("Dat0=A 4").code({ 0x1, 0x5, 0x8, 0x3 }).reg("A", 0x54321).reg("D0", 0x3000)
		    .expect_mem(0x3000, { 1, 2, 3, 4, 0 }).cycles(12 + 20),
		cpu_case("C=Dat1 2").code({ 0x1, 0x5, 0xf, 0x1 }).reg("D1", 0x3000).mem(0x3000, { 7, 8, 9 })
		    .expect_reg("C", 0x87),
		cpu_case("A=Dat1 M").code({ 0x1, 0x5, 0x3, 0x5 }).reg("D1", 0x3000).mem(0x3000, { 1, 2 })
		    .expect_reg("A", 0x21000),
	});
}

/* ----- I/O, the memory controller and interrupt control ----- */

TEST_F(saturn_test, SystemCallsThroughTheConfiguration)
{
	struct call_case
	{
		cpu_case c;
		// The complete list of calls the instruction must make, in the format of the callbacks
		// above.
		std::vector<std::string> calls;
	};
	// Values carry extra digits to show what is cut off: CONFIG and UNCNFG pass on 20 bits of
	// F12345h, OUT=C takes 12 bits, and A=IN stores the low 16 bits of 1ABCDh below the F that A
	// already holds. OUT=CS replaces the lowest digit only, 123h to 125h.
	const call_case cases[] = {
		{ cpu_case("OUT=CS").code({ 0x8, 0x0, 0x0 }).reg("OUT", 0x123).reg("C", 0x5).expect_reg("OUT", 0x125),
		  { "out 125" } },
		{ cpu_case("OUT=C").code({ 0x8, 0x0, 0x1 }).reg("C", 0xfabc).expect_reg("OUT", 0xabc), { "out abc" } },
		{ cpu_case("UNCNFG").code({ 0x8, 0x0, 0x4 }).reg("C", 0xf12345), { "unconfig 12345" } },
		{ cpu_case("CONFIG").code({ 0x8, 0x0, 0x5 }).reg("C", 0xf12345), { "config 12345" } },
		{ cpu_case("C=id").code({ 0x8, 0x0, 0x6 }).reg("C", 0xf00000).expect_reg("C", 0xf23456), { "id" } },
		{ cpu_case("RESET").code({ 0x8, 0x0, 0xa }), { "reset" } },
		{ cpu_case("RSI").code({ 0x8, 0x0, 0x8, 0x1, 0x0 }).cycles(15), { "rsi" } },
		{ cpu_case("A=IN keeps nibble 4").code({ 0x8, 0x0, 0x2 }).reg("A", 0xf0000).expect_reg("A", 0xfabcd)
		      .cycles(9),
		  { "in" } },
	};
	for (const call_case &c : cases)
	{
		in_value = 0x1abcd;
		run_case(c.c);
		EXPECT_EQ(events, c.calls);
	}
}

TEST_F(saturn_test, InFromAnOddAddressIsLogged)
{
	boot();
	in_value = 0x1234;
	// One nibble above CODE, which makes the address odd. The helper run() always starts at CODE,
	// so the steps are written out here.
	load(CODE + 1, { 0x8, 0x0, 0x3 });
	set_reg("PC", CODE + 1);
	step();
	// The message does not stop the read: C gets the input all the same.
	EXPECT_EQ(reg("C"), 0x1234u);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_NE(logged()[0].find("at 01001: reg=IN opcode at odd addresse"), std::string::npos) << logged()[0];
}

TEST_F(saturn_test, WithoutAConfigurationTheCallsAreSkipped)
{
	boot(bare_core);
	set_reg("C", 0xfffff);
	set_reg("A", 0xfffff);
	// Instructions that only tell the system something: without a callback they must do no more
	// than move on.
	for (const std::vector<uint8_t> &code : std::vector<std::vector<uint8_t>>{
	         { 0x8, 0x0, 0x0 }, { 0x8, 0x0, 0x4 }, { 0x8, 0x0, 0x5 }, { 0x8, 0x0, 0xa }, { 0x8, 0x0, 0x8, 0x1, 0x0 } })
		run(code);
	// A missing input or id counts as 0. A=IN clears the low four digits and keeps the fifth,
	// which leaves F0000h; C=id clears all five.
	run({ 0x8, 0x0, 0x2 });
	EXPECT_EQ(reg("A"), 0xf0000u);
	run({ 0x8, 0x0, 0x6 });
	EXPECT_EQ(reg("C"), 0u);
	run({ 0x1, 0x4, 0x2 });   // a load without a checksum
	EXPECT_TRUE(logged().empty());
}

TEST_F(saturn_test, BusInstructionsAreLogged)
{
	const std::pair<std::vector<uint8_t>, const char *> cases[] = {
		{ { 0x8, 0x0, 0x8, 0x3 }, "SATURN 'maincpu' at 01000: BUSCB opcode not handled\n" },
		{ { 0x8, 0x0, 0xb }, "SATURN 'maincpu' at 00fff: BUSCB opcode not handled\n" },
		{ { 0x8, 0x0, 0x8, 0xd }, "SATURN 'maincpu' at 01000: BUSCD opcode not handled\n" },
		{ { 0x8, 0x0, 0xe }, "SATURN 'maincpu' at 01000: SREQ? opcode not handled\n" },
	};
	for (const auto &c : cases)
	{
		// A fresh boot for each case, because a core logs each kind of message once and two of the
		// rows are the same kind.
		boot();
		run(c.first);
		ASSERT_EQ(logged().size(), 1u);
		EXPECT_EQ(logged()[0], c.second);
		// The instruction is passed over as a whole, so the program goes on behind it.
		EXPECT_EQ(reg("PC"), CODE + c.first.size());
	}
}

/* ----- invalid encodings ----- */

TEST_F(saturn_test, InvalidEncodingsLogTheirNibbles)
{
	// The text lists the nibbles fetched up to the point where the encoding turned out to be
	// invalid, and its length is the number of nibbles that the PC must have moved.
	const std::pair<std::vector<uint8_t>, const char *> cases[] = {
		{ { 0x1, 0x0, 0x5 }, "105" },
		{ { 0x1, 0x2, 0xd }, "12d" },
		{ { 0x0, 0xe, 0x8 }, "0e8" },
		{ { 0x1, 0x5, 0x3, 0x8 }, "1538" },
		{ { 0x8, 0x0, 0x8, 0x1, 0x5 }, "80815" },
		{ { 0x8, 0x1, 0x8, 0xe }, "818e" },
		{ { 0x8, 0x1, 0x8, 0xf, 0x4 }, "818f4" },
		{ { 0x8, 0x1, 0x9, 0x9 }, "8199" },
		{ { 0x8, 0x1, 0x9, 0x0, 0x4 }, "81904" },
		{ { 0x8, 0x1, 0xa, 0x8 }, "81a8" },
		{ { 0x8, 0x1, 0xa, 0x0, 0x3 }, "81a03" },
		{ { 0x8, 0x1, 0xa, 0xf, 0x1, 0xd }, "81af1d" },
		{ { 0x8, 0x1, 0xb, 0x0 }, "81b0" },
		{ { 0x8, 0x1, 0xb, 0x8 }, "81b8" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.second);
		boot();
		for (int r = 0; r < 9; r++)
			set_reg(reg_names[r], patterns[r]);
		load(CODE, c.first);
		// A core that fetched one nibble too many would take this one, and then the cycles, the PC
		// and the logged digits would all differ.
		poke(CODE + uint32_t(c.first.size()), 0x3);   // the next instruction must not be eaten
		set_reg("PC", CODE);
		EXPECT_EQ(step(), 3 * int(c.first.size()));
		EXPECT_EQ(reg("PC"), CODE + c.first.size());
		ASSERT_EQ(logged().size(), 1u);
		EXPECT_EQ(logged()[0], std::string("SATURN 'maincpu' invalid opcode ") + c.second + " at 01000\n");
		// An invalid encoding must not change a register, not even the one its valid neighbours
		// would write.
		for (int r = 0; r < 9; r++)
			EXPECT_EQ(reg(reg_names[r]), patterns[r]) << reg_names[r];
	}
}

/* ----- failed checks stay inside the register file ----- */

// P set past 15 from outside: a field of P is logged and cut to the
// register, and neither the other registers nor the state around them move.
TEST_F(saturn_test, FieldPastTheRegisterIsLoggedAndCut)
{
	struct bad
	{
		const char *name;
		std::vector<uint8_t> code;
		// Set through the register interface, which takes values that the core's own P
		// instructions would wrap at 15.
		uint8_t p;
		// A after the cut. A field P that begins at 16 or beyond has no nibble left, so A stays;
		// WP from nibble 0 is cut to the full 16, so it is cleared or shifted as a whole.
		uint64_t a_after;
	};
	const bad cases[] = {
		{ "A=A+B P, P=16", { 0xa, 0x0, 0x0 }, 16, patterns[5] },
		{ "A=0 WP, P=20", { 0xa, 0x9, 0x0 }, 20, 0 },
		{ "Asl WP, P=255", { 0xb, 0x9, 0x0 }, 255, patterns[5] << 4 },
		{ "?A=B P, P=200", { 0x9, 0x0, 0x0, 0x0, 0x0 }, 200, patterns[5] },
		{ "Dat0=A WP, P=40", { 0x1, 0x5, 0x0, 0x1 }, 40, patterns[5] },
		{ "R0=A P, P=17", { 0x8, 0x1, 0xa, 0x0, 0x0, 0x0 }, 17, patterns[5] },
	};
	for (const bad &c : cases)
	{
		SCOPED_TRACE(c.name);
		boot();
		for (int r = 0; r < 9; r++)
			set_reg(reg_names[r], patterns[r]);
		set_reg("D0", 0x3000);
		// Copied before P is changed, as the reference for the state that lies around the register
		// file.
		saturn_cpustate before = *s();
		set_reg("P", c.p);
		run(c.code);
		EXPECT_EQ(reg("A"), c.a_after);
		for (int r = 0; r < 9; r++)
		{
			if (r == 5)
				continue;
			EXPECT_EQ(reg(reg_names[r]), patterns[r]) << reg_names[r];
		}
		EXPECT_EQ(s()->d[0], before.d[0]);
		EXPECT_EQ(s()->rstk[0], before.rstk[0]);
		EXPECT_EQ(s()->config, before.config);
		// The bad P itself is kept: only the field made from it is cut.
		EXPECT_EQ(s()->p, c.p);
		ASSERT_FALSE(logged().empty());
		// Only the first message is looked at, and only for the text of the check.
		EXPECT_NE(logged()[0].find("assertion failed: begin>=0 && count>=0 && begin+count<=16"), std::string::npos)
		    << logged()[0];
	}
}

TEST_F(saturn_test, MemoryByteAboveFifteenIsLoggedAndCut)
{
	boot();
	set_reg("D0", 0x3000);
	// 5Ah is no nibble: it is cut to Ah, and with the 3 from the next address field B of A becomes
	// 3Ah.
	load(0x3000, { 0x5a, 0x03 });
	run({ 0x1, 0x4, 0xa });   // A=Dat0 B
	EXPECT_EQ(reg("A"), 0x3au);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_NE(logged()[0].find("data<0x10"), std::string::npos);
	// an opcode nibble above 15 selects nothing
	run_case(cpu_case("opcode byte 0x20").code({ 0x20, 0x0, 0x5 }).expect_reg("PC", CODE + 1).expect_reg("DEC", 0)
	             .cycles(3).messages(1));
}

// A program that loops through bad bytes and invalid opcodes says each
// kind of message once: a check, an invalid opcode of a length, a bus
// instruction.
TEST_F(saturn_test, EachKindOfMessageIsLoggedOnce)
{
	boot();
	set_reg("D0", 0x3000);
	// Both bytes are above 15, so the same check fails twice in a single load.
	load(0x3000, { 0x5a, 0x63 });
	const std::vector<uint8_t> code = { 0x1, 0x4, 0xa, 0x1, 0x0, 0x5, 0x8, 0x0, 0xe };   // A=Dat0 B, 105, SREQ?
	// Without the limit each pass would log four messages, two for the bytes, one for 105 and one
	// for SREQ?, eight in all. Three are expected, in the order of their first appearance.
	for (int pass = 0; pass < 2; pass++)
	{
		load(CODE, code);
		set_reg("PC", CODE);
		set_reg("D0", 0x3000);
		for (int i = 0; i < 3; i++)
			step();
	}
	ASSERT_EQ(logged().size(), 3u);
	EXPECT_NE(logged()[0].find("data<0x10"), std::string::npos) << logged()[0];
	EXPECT_EQ(logged()[1], "SATURN 'maincpu' invalid opcode 105 at 01003\n");
	EXPECT_EQ(logged()[2], "SATURN 'maincpu' at 01006: SREQ? opcode not handled\n");
}

/* ----- interrupts and sleep ----- */

TEST_F(saturn_test, InterruptNeedsTheEnableButIsTakenWhenPending)
{
	boot();
	load(CODE, { 0x0, 0x4, 0x0, 0x4 });
	set_reg("PC", CODE);
	// With interrupts disabled, as after the reset, the request is not remembered as pending; only
	// the state of the line is.
	assert_irq(SATURN_IRQ_LINE);
	EXPECT_EQ(reg("PENDING"), 0u);
	// INTON sees the line still asserted
	load(CODE, { 0x8, 0x0, 0x8, 0x0, 0x0, 0x4 });
	// INTON looks at the line again as it enables, so the request that was ignored above becomes
	// pending now. The interrupt itself is taken by the next step, not by this one.
	step();
	EXPECT_EQ(reg("PENDING"), 1u);
	EXPECT_EQ(reg("IRQEN"), 1u);
	// entry: 7 cycles, PC pushed, 0000Fh, then the instruction there
	load(0xf, { 0x0, 0x5 });
	// 7 cycles for the entry and 6 for the two-nibble setdec at 0000Fh, which leaves the PC at
	// 11h. The instruction at CODE + 4 has not run, so its address is the one pushed.
	EXPECT_EQ(step(), 7 + 6);
	EXPECT_EQ(reg("RSTK0"), CODE + 4);
	EXPECT_EQ(reg("PC"), 0x11u);
	EXPECT_EQ(reg("INIRQ"), 1u);
	EXPECT_EQ(reg("PENDING"), 0u);
	// One acknowledge for the one entry.
	EXPECT_EQ(acks(), (std::vector<irq_acknowledge>{ { SATURN_IRQ_LINE, -1 } }));
	// INTOFF leaves a pending interrupt pending
	set_reg("PENDING", 1);
	// The core is still in service here, so the pending interrupt that was just set is not taken
	// and INTOFF runs instead.
	load(0x11, { 0x8, 0x0, 0x8, 0xf });
	step();
	EXPECT_EQ(reg("IRQEN"), 0u);
	EXPECT_EQ(reg("PENDING"), 1u);
	// S for in service, a dot for the cleared enable, p for pending.
	EXPECT_EQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + SATURN_IRQ_STATE), std::string("IRQ:S.p1"));
}

TEST_F(saturn_test, NmiPendsWithoutTheEnableAndWaitsForRti)
{
	boot();
	// Pretends that a service routine is running, so that the NMI can become pending but not be
	// taken yet.
	set_reg("INIRQ", 1);
	set_line(SATURN_NMI_LINE, ASSERT_LINE);
	EXPECT_EQ(reg("PENDING"), 1u);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + SATURN_NMI_LINE), 1);
	run({ 0x0, 0x4 });
	EXPECT_EQ(reg("PC"), CODE + 2);   // still in service: deferred
	// The address that the RTI below returns to.
	set_reg("RSTK0", 0x2000);
	load(0xf, { 0x0, 0x4 });
	load(CODE + 2, { 0x0, 0xf });     // RTI
	// The RTI ends the service and returns. The deferred NMI is taken at the start of the step
	// after it, which therefore pushes 2000h.
	step();
	EXPECT_EQ(reg("PC"), 0x2000u);
	step();                           // taken before the instruction at 2000h
	EXPECT_EQ(reg("RSTK0"), 0x2000u);
	EXPECT_EQ(reg("INIRQ"), 1u);
}

TEST_F(saturn_test, SleepUntilTheWakeUpLine)
{
	boot();
	// SHUTDN also sets the interrupt enable, which the boot had left clear, so the request below
	// becomes pending during the sleep.
	run({ 0x8, 0x0, 0x7 });   // SHUTDN
	EXPECT_EQ(reg("sleep"), 1u);
	EXPECT_EQ(reg("IRQEN"), 1u);
	assert_irq(SATURN_IRQ_LINE);
	EXPECT_EQ(reg("PENDING"), 1u);
	// A sleeping core passes time in steps of 100 cycles and stops at the first total that reaches
	// the budget: 100, 200, 300 for 250.
	EXPECT_EQ(execute(250), 300);   // three 100-cycle steps, no interrupt taken
	EXPECT_EQ(reg("PC"), CODE + 3);
	EXPECT_TRUE(acks().empty());
	set_line(SATURN_WAKEUP_LINE, 2);   // only the asserted state wakes it
	EXPECT_EQ(reg("sleep"), 1u);
	set_line(SATURN_WAKEUP_LINE, ASSERT_LINE);
	EXPECT_EQ(reg("sleep"), 0u);
	// The wake-up line is acknowledged as it wakes the core; the pending interrupt has not been
	// taken yet.
	EXPECT_EQ(acks(), (std::vector<irq_acknowledge>{ { SATURN_WAKEUP_LINE, -1 } }));
	load(0xf, { 0x0, 0x5 });
	// Awake again, the core first takes the interrupt that came in during the sleep and pushes the
	// address behind the SHUTDN.
	step();
	EXPECT_EQ(reg("RSTK0"), CODE + 3);
	EXPECT_EQ(reg("PC"), 0x11u);
	// reset leaves the sleep too, and the interrupt enable
	run({ 0x8, 0x0, 0x7 });
	// The return stack is the part that outlives the reset: RSTK0 still has the address pushed
	// above.
	device_call_reset(cpu);
	EXPECT_EQ(reg("sleep"), 0u);
	EXPECT_EQ(reg("IRQEN"), 0u);
	EXPECT_EQ(reg("PC"), 0u);
	EXPECT_EQ(reg("RSTK0"), CODE + 3);   // kept
}

TEST_F(saturn_test, ExecuteRunsAtLeastOneInstructionAndPcWraps)
{
	boot();
	// The instruction 05 has its first nibble at the last address and its second at 0, so the PC
	// must wrap in the middle of it and end at 1.
	poke(0xfffff, 0x0);                   // setdec across the wrap
	load(0, { 0x5, 0x3, 0x1, 0x1, 0x2 });   // LC 21
	set_reg("PC", 0xfffff);
	// A budget of zero still runs one instruction and returns its 6 cycles; the negative one below
	// does the same with the four nibbles of the LC, 12 cycles.
	EXPECT_EQ(execute(0), 6);
	EXPECT_EQ(reg("PC"), 1u);
	EXPECT_EQ(reg("DEC"), 1u);
	EXPECT_EQ(execute(-5), 12);
	EXPECT_EQ(reg("PC"), 5u);
	EXPECT_EQ(reg("C") & 0xff, 0x21u);
}

std::vector<uint32_t> hooked;
// A plain function, as the debugger interface takes a pointer, so the addresses go into the list
// at namespace scope.
int record_hook(running_device *, offs_t pc)
{
	hooked.push_back(pc);
	return 0;
}

// The hook sees each instruction's address, and each step asleep.
TEST_F(saturn_test, DebuggerHookBeforeEachStep)
{
	boot();
	load(CODE, { 0x0, 0x5, 0x2, 0x3, 0x8, 0x0, 0x7 });   // setdec / P= 3 / SHUTDN
	set_reg("PC", CODE);
	hooked.clear();
	debug_every_instruction(record_hook);
	// The three instructions take 6, 6 and 9 cycles and the 200 left over make two steps asleep,
	// so the hook is called five times, the last two with the address behind the SHUTDN.
	execute(6 + 6 + 9 + 200);
	// Turned off again before the rest of the test, so that the hook is not called any more.
	machine->debug_flags = 0;
	EXPECT_EQ(hooked, (std::vector<uint32_t>{ CODE, CODE + 2, CODE + 4, CODE + 7, CODE + 7 }));
	EXPECT_EQ(reg(REG_GENPCBASE), CODE + 7);
}

/* ----- saved state ----- */

// P and the arithmetic mode come back with a loaded state, so that the
// field operations after a load work on the nibbles and in the base they
// were saved with.
TEST_F(saturn_test, PointerAndModeComeBackWithALoadedState)
{
	boot();
	const std::vector<std::string> keys = cputest_state_keys(machine);
	// Only the ends of the keys are given, with the size and the count of each item; the part
	// between the Saturn/ prefix and the name is not compared.
	for (const char *name : { "cpustate->p:1x1", "cpustate->decimal:1x1", "cpustate->reg[8]:1x16" })
	{
		bool found = false;
		// rfind with position 0 tests for the prefix. The size is checked before compare, since
		// the subtraction would wrap for a key shorter than the name and compare would throw.
		for (const std::string &key : keys)
			found = found || (key.rfind("Saturn/", 0) == 0 && key.size() > std::strlen(name) &&
			                  key.compare(key.size() - std::strlen(name), std::string::npos, name) == 0);
		EXPECT_TRUE(found) << name << " in " << keys[0];
	}
	set_reg("P", 7);
	set_reg("DEC", 1);
	const std::vector<std::vector<uint8_t>> saved = devicecheck::saved_items(machine);
	// Different values are put in before the restore, so that a P or a mode that is not part of
	// the saved items would show.
	set_reg("P", 2);
	set_reg("DEC", 0);
	devicecheck::restore_items(machine, saved);
	EXPECT_EQ(reg("P"), 7u);
	EXPECT_EQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), std::string("D."));
	// A=A+1 P after the load: nibble 7, in decimal
	set_reg("A", 0x90000000);
	// Nibble 7 holds 9, and decimal 9 + 1 gives 0 with a carry. In hexadecimal the result would be
	// A0000000h, and with the P = 2 set in between nibble 2 would have changed instead.
	run({ 0xb, 0x0, 0x4 });
	EXPECT_EQ(reg("A"), 0u);
	EXPECT_EQ(reg("Carry"), 1u);
}

/* ----- information answers ----- */

TEST_F(saturn_test, RegisterTextsAndAnswers)
{
	boot();
	set_reg("A", 0xfedcba9876543210ull);
	set_reg("R3", 0x1);
	set_reg("RSTK7", 0xabcde);
	set_reg("PC", 0x1234);
	set_reg("OUT", 0xabc);
	set_reg("Carry", 1);
	set_reg("ST", 0x1f);
	set_reg("HST", 3);
	set_reg("sleep", 1);
	// A 64-bit register is printed in groups of 1, 7, 3 and 5 digits, the fields S, the rest of M
	// with its top digits, XS with its neighbours, and A; the narrower ones are padded with zeros
	// to their width.
	const std::pair<uint32_t, const char *> texts[] = {
		{ SATURN_A, "A: f edcba98 765 43210" },   { SATURN_R3, "R3: 0 0000000 000 00001" },
		{ SATURN_RSTK7, "RSTK7:abcde" },          { SATURN_PC, "PC:   01234" },
		{ SATURN_OUT, "OUT:abc" },                { SATURN_CARRY, "Carry: 1" },
		{ SATURN_ST, "ST:001f" },                 { SATURN_HST, "HST:3" },
		{ SATURN_IRQ_STATE, "IRQ:...0" },         { SATURN_SLEEPING, "sleep:S" },
		{ SATURN_P, "P:0" },
	};
	for (const auto &t : texts)
		EXPECT_EQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + t.first), std::string(t.second));
	EXPECT_EQ(reg(SATURN_SLEEPING), 1u);
	EXPECT_EQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), std::string(".C"));
	EXPECT_EQ(device_get_info_int(cpu, DEVICE_INFO_ADDRBUS_WIDTH_0), 20);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_MAX_INSTRUCTION_BYTES), 20);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_MIN_CYCLES), 2);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_MAX_CYCLES), 21);
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_VERSION), "1.0alpha");
}

/* ----- instruction nibbles from the direct region ----- */

int direct_refreshes = 0;
// Counts the calls and hands the address back as it came, so the fetches go on as they would
// without the handler.
offs_t count_refresh(address_space *, offs_t byteaddress, direct_access_data *)
{
	direct_refreshes++;
	return byteaddress;
}

// A long straight run in RAM refreshes the direct range once at most: the
// nibbles come from its pointers, not from an accessor call each.
TEST_F(saturn_test, InstructionNibblesComeFromTheDirectRegion)
{
	boot();
	std::vector<uint8_t> code;
	// Six nibbles for each of 500 instructions, 3000 in a row. The operand digits matter as much
	// as the opcode, since both kinds of fetch have to use the direct pointers.
	for (int i = 0; i < 500; i++)
		code.insert(code.end(), { 0x8, 0x1, 0x8, 0xf, 0x0, 0x0 });   // A=A+ 1 A: opcode and operand nibbles
	load(CODE, code);
	set_reg("PC", CODE);
	// Set to zero after the program is loaded, so that only what happens during the 500 steps is
	// counted.
	direct_refreshes = 0;
	memory_set_direct_update_handler(program, count_refresh);
	for (int i = 0; i < 500; i++)
		step();
	// Taken out before the checks, so that the handler does not see what comes after the run.
	memory_set_direct_update_handler(program, nullptr);
	// Shows that all 500 instructions really ran, without which a low count of refreshes would
	// prove nothing.
	EXPECT_EQ(reg("A") & 0xfffff, 500u);
	EXPECT_LE(direct_refreshes, 1);
}

} // namespace
