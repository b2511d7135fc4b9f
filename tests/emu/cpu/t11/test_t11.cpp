// The T-11 core on the CPU fixture's machine: programs written with the
// tests' emitter (each instruction held to the disassembler), the addressing
// modes and their order of evaluation, the cycle tables, the instructions'
// flags, traps, interrupts and WAIT, the dispatch table, and the
// self-checking tape through t11run.
#include "cputest.h"
#include "outside_tool.h"
#include "t11asm.h"
#include "t11selftest.h"
#include "tempdir.h"

#include "emu/cpu/dasm.h"
#include "emu/cpu/t11/t11.h"
#include "emu/cpuexec.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace {

constexpr uint32_t CODE = 01000;
constexpr uint32_t STACK = 0700;
constexpr uint32_t DATA = 020000;

const cpu_test_core t11_core = { t11_get_info, 2500000, 16, 16, 0, nullptr, CODE, { { "SP", STACK }, { "PSW", 0 } },
	                             ASM_Z80 };

// The emitter's words for the lines, each instruction checked against the
// disassembler: the same text and length.
std::vector<uint8_t> emit(const t11_asm &a)
{
	for (const t11_asm::record &r : a.listing())
	{
		uint32_t start = 0;
		const std::vector<uint8_t> bytes = a.image(start);
		std::vector<uint8_t> window(8, 0);
		for (size_t i = 0; i < 8 && r.address - start + i < bytes.size(); i++)
			window[i] = bytes[r.address - start + i];
		char text[DASM_BUFFER_SIZE];
		const uint32_t length = t11_disassemble(nullptr, text, r.address, window.data(), window.data(), 0) & DASM_LENGTH_MASK;
		EXPECT_EQ(std::string(text), r.text) << r.source;
		EXPECT_EQ(length, uint32_t(r.words * 2)) << r.source;
	}
	uint32_t start = 0;
	return a.image(start);
}

std::vector<uint8_t> assemble(const std::string &lines, uint32_t org = CODE)
{
	t11_asm a(org);
	a.lines(lines);
	a.finish();
	return emit(a);
}

std::vector<uint8_t> le_words(const std::vector<uint16_t> &w)
{
	std::vector<uint8_t> out;
	for (uint16_t v : w)
		out.insert(out.end(), { uint8_t(v), uint8_t(v >> 8) });
	return out;
}

class t11_test : public cpu_test
{
protected:
	t11_test() : cpu_test(t11_core) {}

	t11_cpustate *s() { return context<t11_cpustate>(); }
	uint16_t word(uint32_t a) { return memory_read_word_16le(program, a); }
	void set_word(uint32_t a, uint16_t v) { memory_write_word_16le(program, a, v); }
	// Boots with the case registers and the program at CODE.
	void start(const std::string &lines)
	{
		boot();
		for (const auto &r : t11_core.case_registers)
			set_reg(r.first, r.second);
		load(CODE, assemble(lines));
		set_reg("PC", CODE);
		set_irq_vector(-1);
	}
	// A vector: the new PC, the new PSW.
	void vector(uint32_t at, uint16_t pc, uint16_t psw)
	{
		set_word(at, pc);
		set_word(at + 2, psw);
	}
};

/* ----- the emitter ----- */

TEST(T11Asm, EveryFormDisassemblesAsEmittedAndTheTapeSumsToZero)
{
	t11_asm a(CODE);
	a.lines(R"(
top:	HALT
	WAIT
	RTI
	BPT
	IOT
	RESET
	RTT
	NOP
	CLC
	SEV
	SCC
	CCC
	JMP	@(R1)+
	JMP	top
	RTS	PC
	RTS	R5
	SWAB	-(R2)
	JSR	PC,@#top
	JSR	R5,4(R3)
	MARK	3
	SXT	@R4
	XOR	R1,@-(SP)
	SOB	R2,top
	EMT	17
	TRAP	377
	MTPS	#340
	MFPS	R0
	MOV	#1234,R0
	MOV	R0,-(SP)
	MOV	(SP)+,R1
	MOVB	#200,@#177566
	CMP	-2(R1),@top
	BITB	(R0)+,(R1)
	BIC	R0,-4(PC)
	BISB	@6(R5),R2
	ADD	@(R0),R3
	SUB	'A,R4
	CLRB	R3
	INCB	@#odd
	ASL	top
	TSTB	(SP)+
	BR	top
	BNE	end
	BLOS	end
	BCS	top
end:	.WORD	1,top
odd:	.BYTE	1,2
	.ASCIZ	/T11/
	.EVEN
)");
	a.finish();
	EXPECT_GE(a.listing().size(), 40u);
	emit(a);
	EXPECT_EQ(a.listing()[0].text, "HALT");
	EXPECT_EQ(a.listing()[28].text, "PUSH  R0");

	const std::vector<uint8_t> tape = a.tape(a.label("top"), 16);
	size_t at = 0, blocks = 0;
	uint32_t last_address = 0, last_count = 0;
	while (at < tape.size())
	{
		if (tape[at] != 1)
		{
			at++;
			continue;
		}
		ASSERT_EQ(tape[at + 1], 0);
		const uint32_t count = tape[at + 2] | (tape[at + 3] << 8);
		uint8_t sum = 0;
		for (uint32_t i = 0; i <= count; i++)
			sum = uint8_t(sum + tape[at + i]);
		EXPECT_EQ(sum, 0) << "block " << blocks;
		EXPECT_LE(count, 6u + 16u);
		last_address = tape[at + 4] | (tape[at + 5] << 8);
		last_count = count;
		blocks++;
		at += count + 1;
	}
	EXPECT_GT(blocks, 2u);
	EXPECT_EQ(last_count, 6u);
	EXPECT_EQ(last_address, CODE);

	EXPECT_THROW(t11_asm(CODE).line("", "MOV R0"), std::runtime_error);
	EXPECT_THROW(t11_asm(CODE).line("", "FOO R0"), std::runtime_error);
	t11_asm far(CODE);
	far.line("", "BR away");
	far.define("away", CODE + 01000);
	EXPECT_THROW(far.finish(), std::runtime_error);
}

/* ----- reset, information, save state, dispatch ----- */

TEST_F(t11_test, ResetSelectsTheStartAddressOfTheModeWord)
{
	const std::pair<uint16_t, uint32_t> modes[] = {
		{ 0x0000, 0140000 }, { 0x36ff, 0100000 }, { 0x2000, 0100000 }, { 0x4000, 0040000 }, { 0x6000, 0020000 },
		{ 0x8000, 0010000 }, { 0xa000, 0000000 }, { 0xc000, 0173000 }, { 0xe000, 0172000 },
	};
	for (const auto &m : modes)
	{
		const t11_config config = { m.first };
		cpu_test_core core = t11_core;
		core.config = &config;
		boot(core);
		EXPECT_EQ(reg("PC"), m.second) << std::hex << m.first;
		EXPECT_EQ(reg("SP"), 0376u);
		EXPECT_EQ(reg("PSW"), 0340u);
		for (const char *r : { "R0", "R1", "R2", "R3", "R4", "R5" })
			EXPECT_EQ(reg(r), 0u) << r;
	}
}

TEST_F(t11_test, InformationAnswersFlagsAndSaveItems)
{
	boot();
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "T11");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_FAMILY), "DEC T-11");
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_MAX_CYCLES), 110);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_DEFAULT_IRQ_VECTOR), -1);
	set_reg("PSW", 0xe5);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "?II..Z.C");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + T11_PSW), "PSW:E5");
	set_reg("SP", 0x1234);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENSP), 0x1234);
	// lines above 3 are ignored
	cpu_write_register(cpu, CPUINFO_INPUT_STATE + 4, ASSERT_LINE);
	EXPECT_EQ(s()->irq_state, 0);
	const std::vector<std::string> keys = cputest_state_keys(machine);
	std::vector<std::string> mine;
	for (const std::string &k : keys)
		if (k.rfind("T11/", 0) == 0 && k.find("cpustate") != std::string::npos)
			mine.push_back(k.substr(k.find("cpustate")));
	std::sort(mine.begin(), mine.end());
	std::vector<std::string> expected = {
		"cpustate->ppc.w.l:2x1",    "cpustate->reg[0].w.l:2x1", "cpustate->reg[1].w.l:2x1", "cpustate->reg[2].w.l:2x1",
		"cpustate->reg[3].w.l:2x1", "cpustate->reg[4].w.l:2x1", "cpustate->reg[5].w.l:2x1", "cpustate->reg[6].w.l:2x1",
		"cpustate->reg[7].w.l:2x1", "cpustate->psw.w.l:2x1",    "cpustate->initial_pc:2x1", "cpustate->wait_state:1x1",
		"cpustate->irq_state:1x1",
	};
	std::sort(expected.begin(), expected.end());
	EXPECT_EQ(mine, expected);
}

TEST(T11Dispatch, TheTableHoldsTheHandlersOfTheOpcodeMap)
{
	const t11_handler *table = t11_opcode_table();
	const std::set<t11_handler> distinct(table, table + 0x2000);
	EXPECT_EQ(distinct.size(), 1039u);
	const t11_handler reserved = table[0170000 >> 3];
	EXPECT_EQ(std::count(table, table + 0x2000, reserved), 1074);
	for (uint32_t op : { 0000007u, 0000020u, 0000100u, 0000210u, 0004700u, 0006500u, 0007000u, 0070000u, 0075000u,
	                     0106500u, 0107000u })
		EXPECT_EQ(table[op >> 3] == reserved, op != 0000007) << std::oct << op;
	EXPECT_EQ(std::count(table, table + 0x2000, table[0000010 >> 3]), 1);
	EXPECT_EQ(std::count(table, table + 0x2000, table[0077000 >> 3]), 64);   // SOB
	EXPECT_EQ(std::count(table, table + 0x2000, table[0006400 >> 3]), 8);    // MARK
	EXPECT_EQ(std::count(table, table + 0x2000, table[0104000 >> 3]), 32);   // EMT
	EXPECT_EQ(std::count(table, table + 0x2000, table[0074000 >> 3]), 8);    // XOR R,R
	EXPECT_EQ(std::count(table, table + 0x2000, table[0010000 >> 3]), 8);    // MOV R,R
}

// Every opcode of the operand instructions that leaves PC where its
// instruction ends moves it by the length the disassembler gives.
TEST_F(t11_test, PcAdvancesByTheDisassemblersLength)
{
	pc_advance_plan plan;
	for (uint32_t op = 0; op < 0x10000; op++)
		plan.opcodes.push_back({ uint8_t(op), uint8_t(op >> 8) });
	plan.filler = { 0, 0x30, 0, 0x30 };   // index words 030000
	plan.branches = [](const std::vector<uint8_t> &b) {
		const uint32_t op = b[0] | (b[1] << 8);
		const bool operands = (op >= 0010000 && op < 0070000) || (op >= 0110000 && op < 0170000) ||
		                      (op >= 0005000 && op < 0006400) || (op >= 0105000 && op < 0106400) ||
		                      (op & 0177700) == 0000300 || (op & 0177700) == 0006700 || (op & 0177000) == 0074000 ||
		                      (op & 0177700) == 0106400 || (op & 0177700) == 0106700;
		if (!operands)
			return true;
		const bool two = op >= 0010000 && (op & 0070000) != 0 && (op & 0177000) != 0074000;
		// PC as a register, or stepped backwards, leaves the instruction
		for (uint32_t field : { two ? (op >> 6) & 077 : 0u, op & 077 })
			if ((field & 7) == 7 && ((field >> 3) == 0 || (field >> 3) == 4 || (field >> 3) == 5))
				return true;
		return false;
	};
	plan.address = CODE;
	plan.registers = { { "R0", DATA }, { "R1", DATA }, { "R2", DATA }, { "R3", DATA }, { "R4", DATA },
		               { "R5", DATA }, { "SP", DATA }, { "PSW", 0 } };
	plan.minimum = 40000;
	check_pc_advance(plan);
}

/* ----- addressing modes ----- */

TEST_F(t11_test, EightModesAndTheirPcAndSpForms)
{
	const std::vector<uint8_t> data = le_words({ 011, DATA + 010, 033, 044, 055, 066, 077, DATA + 014 });
	const auto c = [&data](const char *name, const std::string &lines) {
		return cpu_case(name).code(assemble(lines)).mem(DATA, data).reg("R1", DATA + 2).reg("R2", DATA + 2);
	};
	run_cases({
		c("mode 0", "MOV R1,R0").expect_reg("R0", DATA + 2).cycles(12),
		c("mode 1", "MOV (R1),R0").expect_reg("R0", DATA + 010).expect_reg("R1", DATA + 2).cycles(18),
		c("mode 2", "MOV (R1)+,R0").expect_reg("R0", DATA + 010).expect_reg("R1", DATA + 4).cycles(18),
		c("mode 3", "MOV @(R1)+,R0").expect_reg("R0", 055).expect_reg("R1", DATA + 4).cycles(24),
		c("mode 4", "MOV -(R1),R0").expect_reg("R0", 011).expect_reg("R1", DATA).cycles(21),
		c("mode 5", "MOV @-(R1),R0").reg("R1", DATA + 020).expect_reg("R0", 077).expect_reg("R1", DATA + 016).cycles(27),
		c("mode 6", "MOV 4(R1),R0").expect_reg("R0", 044).expect_reg("PC", CODE + 4).cycles(27),
		c("mode 7", "MOV @14(R1),R0").expect_reg("R0", 077).cycles(33),
		c("byte mode 2 steps 1", "MOVB (R1)+,R0").expect_reg("R1", DATA + 3).expect_reg("R0", 010),
		c("byte mode 4 steps 1", "MOVB -(R1),R0").expect_reg("R1", DATA + 1).expect_reg("R0", 0),
		c("byte mode 3 steps 2", "MOVB @(R2)+,R0").expect_reg("R2", DATA + 4).expect_reg("R0", 055),
		c("byte mode 5 steps 2", "MOVB @-(R2),R0").reg("R2", DATA + 020).expect_reg("R2", DATA + 016).expect_reg("R0", 077),
		c("byte (SP)+ steps 2", "MOVB (SP)+,R0").reg("SP", DATA).expect_reg("SP", DATA + 2).expect_reg("R0", 011),
		c("byte -(SP) steps 2", "MOVB R1,-(SP)").reg("SP", DATA + 2).expect_reg("SP", DATA).expect_mem(DATA, { 2, 0 }),
		c("immediate", "MOV #1234,R0").expect_reg("R0", 01234).expect_reg("PC", CODE + 4).cycles(18),
		c("byte immediate sign-extends", "MOVB #377,R1").expect_reg("R1", 0177777).expect_reg("PC", CODE + 4),
		c("absolute", "MOV @#20002,R0").expect_reg("R0", DATA + 010).expect_reg("PC", CODE + 4).cycles(24),
		c("relative", "MOV 1$,R0\nHALT\n1$: .WORD 4321").expect_reg("R0", 04321).expect_reg("PC", CODE + 4).cycles(27),
		c("relative deferred", "MOV @1$,R0\nHALT\n1$: .WORD 20004").expect_reg("R0", 033).cycles(33),
		c("destination (PC)+ is written in place", "MOV R1,#0").expect_mem(CODE + 2, { 2, 0x20 }).expect_reg("PC", CODE + 4),
		c("destination @#a", "MOV R1,@#20000").expect_mem(DATA, { 2, 0x20 }).cycles(27),
		c("an odd word address is the even word", "MOV (R1),R0").reg("R1", DATA + 3).expect_reg("R0", DATA + 010)
			.expect_reg("R1", DATA + 3),
		c("an odd byte address is the high byte", "MOVB (R1),R0").reg("R1", DATA + 3).expect_reg("R0", 040),
		c("MOVB to memory keeps the other byte", "MOVB R0,(R1)").reg("R0", 0177400).reg("R1", DATA + 1)
			.expect_mem(DATA, { 011, 0 }).expect_reg("PSW", 04),
	});
}

TEST_F(t11_test, OperandsAreEvaluatedSourceFirst)
{
	const std::vector<uint8_t> data = le_words({ 0100, 0200, 0300, 0400 });
	const auto c = [&data](const char *name, const std::string &lines) {
		return cpu_case(name).code(assemble(lines)).mem(DATA, data);
	};
	run_cases({
		c("MOV R0,(R0)+ stores R0 before the step", "MOV R0,(R0)+").reg("R0", DATA).expect_mem(DATA, { 0x00, 0x20 })
			.expect_reg("R0", DATA + 2),
		c("MOV R0,-(R0) stores R0 before the step", "MOV R0,-(R0)").reg("R0", DATA + 2).expect_mem(DATA, { 0x02, 0x20 })
			.expect_reg("R0", DATA),
		c("MOV (R0)+,R0 loses the step", "MOV (R0)+,R0").reg("R0", DATA).expect_reg("R0", 0100),
		c("ADD R1,(R1)+", "ADD R1,(R1)+").reg("R1", DATA).expect_mem(DATA, { 0100, 0x20 }).expect_reg("R1", DATA + 2),
		c("ADD R1,-(R1)", "ADD R1,-(R1)").reg("R1", DATA + 2).expect_mem(DATA, { 0x42, 0x20 }).expect_reg("R1", DATA),
		c("ADD (R1)+,R1", "ADD (R1)+,R1").reg("R1", DATA).expect_reg("R1", DATA + 2 + 0100),
		c("SUB (R1)+,(R1)+", "SUB (R1)+,(R1)+").reg("R1", DATA).expect_mem(DATA + 2, { 0100, 0 }).expect_reg("R1", DATA + 4),
		c("CMP (R0)+,(R0)+", "CMP (R0)+,(R0)+").reg("R0", DATA).expect_reg("R0", DATA + 4).expect_reg("PSW", 011).cycles(24),
		c("CMP R2,(R2)+ uses R2 before the step", "CMP R2,(R2)+").reg("R2", DATA).mem(DATA, le_words({ DATA }))
			.expect_reg("PSW", 04).expect_reg("R2", DATA + 2),
		c("CMP (R2)+,R2 uses R2 after it", "CMP (R2)+,R2").reg("R2", DATA).mem(DATA, le_words({ DATA + 2 }))
			.expect_reg("PSW", 04),
		c("XOR R1,(R1)+", "XOR R1,(R1)+").reg("R1", 01000 + DATA).mem(DATA + 01000, le_words({ DATA + 01000 }))
			.expect_mem(DATA + 01000, { 0, 0 }).expect_reg("R1", DATA + 01002),
		c("BIS R2,(R2)+", "BIS R2,(R2)+").reg("R2", DATA).expect_mem(DATA, { 0100, 0x20 }).cycles(21),
		c("BIC (R2)+,R2", "BIC (R2)+,R2").reg("R2", DATA).expect_reg("R2", (DATA + 2) & ~0100u).cycles(18),
		c("MOV X(R1),Y(R1): X first", "MOV 2(R1),6(R1)").reg("R1", DATA).expect_mem(DATA + 6, { 0200, 0 })
			.expect_reg("PC", CODE + 6),
		c("MOV @X(R1),@Y(R2) costs 57", "MOV @0(R1),@2(R2)").reg("R1", DATA + 010).reg("R2", DATA + 010)
			.mem(DATA + 010, le_words({ DATA, DATA + 4 })).expect_mem(DATA + 4, { 0100, 0 }).cycles(57),
		c("CMP X(PC),Y(PC)", "CMP 1$,2$\nHALT\n1$: .WORD 5\n2$: .WORD 5").expect_reg("PSW", 04).expect_reg("PC", CODE + 6)
			.cycles(42),
		c("BIC R0,-(PC) rewrites itself", "BIC R0,-(PC)").reg("R0", 040).expect_mem(CODE, { 007, 0100 })
			.expect_reg("PC", CODE).cycles(24),
		c("CMP R0,(PC)+ reads the next word as data", "CMP R0,#7").reg("R0", 7).expect_reg("PSW", 04).expect_reg("PC", CODE + 4)
			.cycles(18),
	});
}

/* ----- the cycle tables ----- */

// The T-11's costs: 12 + source read + destination write
// (MOV ... SUB), 12 + source read + destination read (CMP, BIT).
constexpr int write_grid[8][8] = {
	{ 12, 21, 21, 27, 24, 30, 30, 36 }, { 18, 27, 27, 33, 30, 36, 36, 42 }, { 18, 27, 27, 33, 30, 36, 36, 42 },
	{ 24, 33, 33, 39, 36, 42, 42, 48 }, { 21, 30, 30, 36, 33, 39, 39, 45 }, { 27, 36, 36, 42, 39, 45, 45, 51 },
	{ 27, 36, 36, 42, 39, 45, 45, 51 }, { 33, 42, 42, 48, 45, 51, 51, 57 },
};
constexpr int read_grid[8][8] = {
	{ 12, 18, 18, 24, 21, 27, 27, 33 }, { 18, 24, 24, 30, 27, 33, 33, 39 }, { 18, 24, 24, 30, 27, 33, 33, 39 },
	{ 24, 30, 30, 36, 33, 39, 39, 45 }, { 21, 27, 27, 33, 30, 36, 36, 42 }, { 27, 33, 33, 39, 36, 42, 42, 48 },
	{ 27, 33, 33, 39, 36, 42, 42, 48 }, { 33, 39, 39, 45, 42, 48, 48, 54 },
};
constexpr int single_write_row[8] = { 12, 21, 21, 27, 24, 30, 30, 36 };
constexpr int single_read_row[8] = { 12, 18, 18, 24, 21, 27, 27, 33 };
constexpr int mtps_row[8] = { 24, 30, 30, 36, 33, 39, 39, 45 };

class t11_cycles : public t11_test
{
protected:
	// One instruction with R1 and R2 (and their pointers) inside the data area.
	int32_t cost(uint16_t op)
	{
		for (uint32_t a = DATA - 0100; a < DATA + 0100; a += 2)
			set_word(a, DATA + 0200);
		load(CODE, le_words({ op, 0, 0 }));
		set_reg("R1", DATA);
		set_reg("R2", DATA);
		set_reg("PSW", 0);
		set_reg("PC", CODE);
		return step();
	}
};

TEST_F(t11_cycles, EveryEntryOfTheThreeTables)
{
	boot();
	const uint16_t writes[] = { 0010000, 0040000, 0050000, 0060000, 0110000, 0140000, 0150000, 0160000 };
	const uint16_t reads[] = { 0020000, 0030000, 0120000, 0130000 };
	for (int sm = 0; sm < 8; sm++)
		for (int dm = 0; dm < 8; dm++)
		{
			const uint16_t fields = uint16_t((sm << 9) | (1 << 6) | (dm << 3) | 2);
			for (uint16_t base : writes)
				EXPECT_EQ(cost(uint16_t(base | fields)), write_grid[sm][dm]) << std::oct << (base | fields);
			for (uint16_t base : reads)
				EXPECT_EQ(cost(uint16_t(base | fields)), read_grid[sm][dm]) << std::oct << (base | fields);
		}
	const uint16_t singles[] = { 0005000, 0005100, 0005200, 0005300, 0005400, 0005500, 0005600, 0006000, 0006100,
		                         0006200, 0006300, 0105000, 0105100, 0105200, 0105300, 0105400, 0105500, 0105600,
		                         0106000, 0106100, 0106200, 0106300, 0000300, 0006700, 0074100, 0106700 };
	for (int dm = 0; dm < 8; dm++)
	{
		for (uint16_t base : singles)
			EXPECT_EQ(cost(uint16_t(base | (dm << 3) | 2)), single_write_row[dm]) << std::oct << (base | (dm << 3));
		for (uint16_t base : { uint16_t(0005700), uint16_t(0105700) })
			EXPECT_EQ(cost(uint16_t(base | (dm << 3) | 2)), single_read_row[dm]) << std::oct << (base | (dm << 3));
		EXPECT_EQ(cost(uint16_t(0106400 | (dm << 3) | 2)), mtps_row[dm]) << dm;
	}
	const int jmp[8] = { 0, 15, 18, 18, 18, 21, 21, 27 };
	for (int m = 1; m < 8; m++)
	{
		EXPECT_EQ(cost(uint16_t(0000100 | (m << 3) | 2)), jmp[m]) << m;
		EXPECT_EQ(cost(uint16_t(0004700 | (m << 3) | 2)), jmp[m] + 12) << m;
	}
	const std::pair<uint16_t, int> fixed[] = {
		{ 0000400, 12 }, { 0001000, 12 }, { 0103400, 12 }, { 0077001, 18 }, { 0000207, 21 }, { 0006400, 36 },
		{ 0000257, 18 }, { 0000261, 18 }, { 0000000, 48 }, { 0000003, 48 }, { 0000004, 48 }, { 0104000, 48 },
		{ 0104400, 48 }, { 0000007, 48 }, { 0000010, 48 }, { 0170000, 48 }, { 0000002, 24 }, { 0000006, 33 },
		{ 0000005, 110 },
	};
	for (const auto &f : fixed)
		EXPECT_EQ(cost(f.first), f.second) << std::oct << f.first;
}

/* ----- the instructions ----- */

TEST_F(t11_test, SingleOperandResultsAndFlags)
{
	struct row
	{
		const char *source;
		uint16_t    r0, psw, result, flags;
	};
	// PSW bits: C 1, V 2, Z 4, N 8 (octal in the table, 0340 kept)
	const row rows[] = {
		{ "INC R0", 077777, 001, 0100000, 013 },  { "INCB R0", 000177, 000, 000200, 012 },
		{ "DEC R0", 0100000, 000, 077777, 002 },  { "NEG R0", 0100000, 000, 0100000, 013 },
		{ "NEG R0", 0, 001, 0, 004 },             { "NEGB R0", 0200, 000, 0200, 013 },
		{ "ADC R0", 0177777, 001, 0, 005 },       { "ADCB R0", 0377, 001, 0, 005 },
		{ "SBC R0", 0, 001, 0177777, 011 },       { "SBC R0", 0100000, 001, 077777, 002 },
		{ "SBC R0", 0100000, 000, 0100000, 010 }, { "SBCB R0", 0200, 001, 0177, 002 },
		{ "ASR R0", 0100001, 000, 0140000, 011 }, { "ROL R0", 0100000, 001, 1, 003 },
		{ "ROR R0", 1, 000, 0, 007 },             { "ASL R0", 040000, 000, 0100000, 012 },
		{ "RORB R0", 0401, 001, 0600, 011 },      { "COM R0", 0, 000, 0177777, 011 },
		{ "SWAB R0", 0377, 003, 0177400, 004 },   { "SXT R0", 0, 011, 0177777, 011 },
		{ "SXT R0", 5, 003, 0, 005 },             { "CLRB R0", 012345, 013, 012000, 004 },
		{ "COMB R0", 012345, 000, 012032, 001 },  { "TST R0", 0100000, 003, 0100000, 010 },
		{ "TSTB R0", 0400, 000, 0400, 004 },      { "CLR R0", 0177777, 017, 0, 004 },
	};
	for (const row &r : rows)
		run_case(cpu_case(r.source).code(assemble(r.source)).reg("R0", r.r0).reg("PSW", 0340 | r.psw)
		             .expect_reg("R0", r.result).expect_reg("PSW", 0340 | r.flags).cycles(12));
}

TEST_F(t11_test, DoubleOperandResultsAndFlags)
{
	struct row
	{
		const char *source;
		uint16_t    r1, r2, psw, result, flags;
	};
	const row rows[] = {
		{ "ADD R1,R2", 1, 077777, 000, 0100000, 012 },   { "ADD R1,R2", 1, 0177777, 000, 0, 005 },
		{ "SUB R1,R2", 1, 0, 000, 0177777, 011 },        { "SUB R1,R2", 1, 0100000, 000, 077777, 002 },
		{ "ADD R1,R2", 3, 3, 000, 6, 0 },                { "CMP R1,R2", 1, 2, 000, 2, 011 },
		{ "CMP R1,R2", 0100000, 1, 000, 1, 002 },        { "CMP R1,R2", 077777, 0177777, 000, 0177777, 013 },
		{ "CMP R1,R2", 0100000, 0, 000, 0, 010 },        { "CMPB R1,R2", 0200, 1, 000, 1, 002 },
		{ "CMPB R1,R2", 0, 1, 000, 1, 011 },             { "CMPB R1,R2", 0177600, 0200, 000, 0200, 004 },
		{ "BIT R1,R2", 0100000, 0177777, 003, 0177777, 011 }, { "BITB R1,R2", 0200, 0200, 000, 0200, 010 },
		{ "BIC R1,R2", 0177400, 0200, 001, 0200, 001 },  { "BICB R1,R2", 0177400, 0200, 000, 0200, 010 },
		{ "BIS R1,R2", 0100000, 1, 002, 0100001, 010 },  { "BISB R1,R2", 1, 0177400, 000, 0177401, 000 },
		{ "MOV R1,R2", 0, 5, 013, 0, 005 },              { "MOVB R1,R2", 01377, 0, 000, 0177777, 010 },
		{ "MOVB R1,R2", 0177, 0, 000, 0177, 000 },
	};
	for (const row &r : rows)
		run_case(cpu_case(r.source).code(assemble(r.source)).reg("R1", r.r1).reg("R2", r.r2).reg("PSW", 0340 | r.psw)
		             .expect_reg("R2", r.result).expect_reg("PSW", 0340 | r.flags).cycles(12));
	run_cases({
		cpu_case("CMPB #401 sees the low byte").code(assemble("CMPB #401,R0")).reg("R0", 1).expect_reg("PSW", 04)
			.expect_reg("PC", CODE + 4).cycles(18),
		cpu_case("BISB #n,@#a on an odd address").code(assemble("BISB #1,@#20001")).mem(DATA, { 0x11, 0x20 })
			.expect_mem(DATA, { 0x11, 0x21 }).cycles(33),
		cpu_case("BIC R0,PC jumps").code(assemble("BIC R0,PC")).reg("R0", 2).expect_reg("PC", CODE),
		cpu_case("ADD R0,PC jumps").code(assemble("ADD R0,PC")).reg("R0", 4).expect_reg("PC", CODE + 6),
		cpu_case("MOV R2,PC jumps").code(assemble("MOV R2,PC")).reg("R2", 02000).expect_reg("PC", 02000),
	});
}

TEST_F(t11_test, PswMovesXorAndSignExtension)
{
	run_cases({
		cpu_case("MFPS R0 sign-extends").code(assemble("MFPS R0")).reg("PSW", 0345).expect_reg("R0", 0177745)
			.expect_reg("PSW", 0351).cycles(12),
		cpu_case("MFPS to memory writes a byte").code(assemble("MFPS @#20001")).reg("PSW", 0344).mem(DATA, { 0x55, 0x55 })
			.expect_mem(DATA, { 0x55, 0344 }).cycles(27),
		cpu_case("MTPS R0").code(assemble("MTPS R0")).reg("R0", 012345).expect_reg("PSW", 0345).cycles(24),
		cpu_case("MTPS keeps T").code(assemble("MTPS R0")).reg("R0", 0).reg("PSW", 020).expect_reg("PSW", 020),
		cpu_case("MTPS (R0)+ with R0 odd").code(assemble("MTPS (R0)+")).reg("R0", DATA + 1).mem(DATA, { 0x0f, 0xff })
			.expect_reg("PSW", 017).expect_reg("R0", DATA + 3).cycles(30),
		cpu_case("XOR R1,(R1)+").code(assemble("XOR R1,(R1)+")).reg("R1", DATA).mem(DATA, le_words({ DATA }))
			.expect_mem(DATA, { 0, 0 }).expect_reg("R1", DATA + 2).expect_reg("PSW", 04).cycles(21),
		cpu_case("XOR keeps C").code(assemble("XOR R1,R0")).reg("R0", 0100000).reg("R1", 1).reg("PSW", 03)
			.expect_reg("R0", 0100001).expect_reg("PSW", 011),
		cpu_case("CLR (R0) writes without reading").code(assemble("CLR (R0)")).reg("R0", DATA).mem(DATA, { 1, 2 })
			.expect_mem(DATA, { 0, 0 }).cycles(21),
		cpu_case("TST @X(R0) costs 33").code(assemble("TST @0(R0)")).reg("R0", DATA).mem(DATA, le_words({ DATA }))
			.expect_reg("PSW", 0).cycles(33),
	});
}

TEST_F(t11_test, BranchesJumpsCallsAndLoops)
{
	const auto c = [](const char *name, const std::string &lines) { return cpu_case(name).code(assemble(lines)); };
	run_cases({
		cpu_case("BR to itself").code(le_words({ 0000777 })).expect_reg("PC", CODE).cycles(12),
		cpu_case("BNE back 256").code(le_words({ 0001200 })).expect_reg("PC", CODE + 2 - 0400),
		cpu_case("BEQ not taken").code(le_words({ 0001405 })).expect_reg("PC", CODE + 2).cycles(12),
		cpu_case("BGT N V").code(le_words({ 0003005 })).reg("PSW", 012).expect_reg("PC", CODE + 014),
		cpu_case("BLE N").code(le_words({ 0003405 })).reg("PSW", 010).expect_reg("PC", CODE + 014),
		cpu_case("BGE N").code(le_words({ 0002005 })).reg("PSW", 010).expect_reg("PC", CODE + 2),
		cpu_case("BLT N").code(le_words({ 0002405 })).reg("PSW", 010).expect_reg("PC", CODE + 014),
		cpu_case("BHI C").code(le_words({ 0101005 })).reg("PSW", 001).expect_reg("PC", CODE + 2),
		cpu_case("BLOS Z").code(le_words({ 0101405 })).reg("PSW", 004).expect_reg("PC", CODE + 014),
		cpu_case("BMI").code(le_words({ 0100405 })).reg("PSW", 010).expect_reg("PC", CODE + 014),
		cpu_case("BPL").code(le_words({ 0100005 })).reg("PSW", 010).expect_reg("PC", CODE + 2),
		cpu_case("BVS").code(le_words({ 0102405 })).reg("PSW", 002).expect_reg("PC", CODE + 014),
		cpu_case("BVC").code(le_words({ 0102005 })).reg("PSW", 002).expect_reg("PC", CODE + 2),
		cpu_case("BCS").code(le_words({ 0103405 })).reg("PSW", 001).expect_reg("PC", CODE + 014),
		cpu_case("BCC").code(le_words({ 0103005 })).reg("PSW", 001).expect_reg("PC", CODE + 2),
		cpu_case("SOB to 0, no branch").code(le_words({ 0077002 })).reg("R0", 1).expect_reg("R0", 0)
			.expect_reg("PC", CODE + 2).cycles(18),
		cpu_case("SOB from 0 wraps and branches").code(le_words({ 0077002 })).reg("R0", 0).expect_reg("R0", 0177777)
			.expect_reg("PC", CODE - 2),
		c("JSR PC,@#a", "JSR PC,@#2000").expect_reg("PC", 02000).expect_reg("SP", STACK - 2)
			.expect_mem(STACK - 2, { 4, 2 }).cycles(30),
		c("JSR R5,(R5)+", "JSR R5,(R5)+").reg("R5", 03000).expect_reg("PC", 03000).expect_reg("R5", CODE + 2)
			.expect_mem(STACK - 2, { 2, 06 }).cycles(30),
		c("JSR SP,X(SP)", "JSR SP,10(SP)").expect_reg("PC", STACK + 010).expect_reg("SP", CODE + 4)
			.expect_mem(STACK - 2, { 0300, 1 }),
		c("RTS R5", "RTS R5").reg("R5", 03000).mem(STACK, { 0x34, 0x12 }).expect_reg("PC", 03000)
			.expect_reg("R5", 0x1234).expect_reg("SP", STACK + 2).cycles(21),
		c("RTS SP", "RTS SP").mem(STACK, { 0x34, 0x12 }).expect_reg("PC", STACK).expect_reg("SP", 0x1234),
		c("JMP (PC)+ goes to the word after", "JMP (PC)+").expect_reg("PC", CODE + 2).cycles(18),
		cpu_case("JMP @(PC)+ reads its target as data").code(le_words({ 0000137, 03000 })).expect_reg("PC", 03000),
		c("JMP X(R1)", "JMP 10(R1)").reg("R1", 02000).expect_reg("PC", 02010).cycles(21),
		cpu_case("MARK 2").code(le_words({ 0006402 })).reg("PC", 0776).reg("R5", 04000).reg("SP", 0)
			.mem(0776, le_words({ 0006402, 0, 0, 06666 })).expect_reg("SP", 01006).expect_reg("PC", 04000)
			.expect_reg("R5", 06666).cycles(36),
		c("condition codes: CLN only", "CLN").reg("PSW", 0357).expect_reg("PSW", 0347).cycles(18),
		c("condition codes: SCC", "SCC").reg("PSW", 0).expect_reg("PSW", 017),
	});
}

/* ----- traps ----- */

TEST_F(t11_test, TrapsThroughTheirVectors)
{
	struct row
	{
		uint16_t op;
		uint32_t vector;
	};
	const row rows[] = {
		{ 0000000, 004 }, { 0000003, 014 }, { 0000004, 020 }, { 0104017, 030 }, { 0104777, 034 }, { 0000007, 010 },
		{ 0000012, 004 }, { 0000020, 010 }, { 0000100, 010 }, { 0000101, 010 }, { 0004700, 010 }, { 0004701, 010 },
		{ 0000210, 010 }, { 0006500, 010 }, { 0007000, 010 }, { 0070000, 010 }, { 0073777, 010 }, { 0075000, 010 },
		{ 0106500, 010 }, { 0107000, 010 }, { 0170000, 010 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << std::oct << r.op);
		boot();
		set_irq_vector(-1);
		for (uint32_t v = 004; v <= 034; v += 4)
			vector(v, uint16_t(02000 + v), 0);
		vector(r.vector, 02000, 0345);
		load(CODE, le_words({ r.op }));
		set_reg("PC", CODE);
		set_reg("SP", STACK);
		set_reg("PSW", 0013);
		EXPECT_EQ(step(), 48);
		EXPECT_EQ(reg("PC"), 02000u);
		EXPECT_EQ(reg("PSW"), 0345u);
		EXPECT_EQ(reg("SP"), STACK - 4);
		EXPECT_EQ(word(STACK - 4), CODE + 2);
		EXPECT_EQ(word(STACK - 2), 0013);
	}
}

TEST_F(t11_test, RtiAndRttRestoreAndTheTBitTracesNothing)
{
	run_cases({
		cpu_case("RTI").code(le_words({ 0000002 })).mem(STACK, le_words({ 03000, 0012 })).expect_reg("PC", 03000)
			.expect_reg("PSW", 012).expect_reg("SP", STACK + 4).cycles(24),
		cpu_case("RTT").code(le_words({ 0000006 })).mem(STACK, le_words({ 03000, 0177420 })).expect_reg("PC", 03000)
			.expect_reg("PSW", 020).cycles(33),
		// T set: the next instructions run without a trap through 014
		cpu_case("T traces nothing").code(le_words({ 0000240, 0000240 })).reg("PSW", 020).steps(2)
			.expect_reg("PC", CODE + 4).expect_reg("SP", STACK).expect_reg("PSW", 020).cycles(36),
		// RESET: nothing but its 110 cycles
		cpu_case("RESET").code(le_words({ 0000005 })).regs({ { "R0", 1 }, { "R5", 5 }, { "PSW", 0217 } })
			.expect_reg("R0", 1).expect_reg("R5", 5).expect_reg("PSW", 0217).expect_reg("PC", CODE + 2).cycles(110),
	});
	start("RESET");
	assert_irq(2);
	step();
	EXPECT_EQ(s()->irq_state, 4) << "RESET leaves the request lines";
}

/* ----- interrupts ----- */

TEST_F(t11_test, RequestCodesAcceptedByPriority)
{
	const uint8_t thresholds[16] = { 0, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7 };
	const uint16_t vectors[16] = { 0, 070, 064, 060, 0134, 0130, 0124, 0120, 0114, 0110, 0104, 0100, 0154, 0150, 0144, 0140 };
	for (int code = 1; code < 16; code++)
		for (int priority = 0; priority < 8; priority++)
		{
			SCOPED_TRACE(testing::Message() << "code " << code << " priority " << priority);
			start("NOP");
			vector(vectors[code], 03000, 0340);
			set_word(03000, 0000240);
			set_reg("PSW", uint64_t(priority << 5));
			for (int line = 0; line < 4; line++)
				if (code & (1 << line))
					assert_irq(line);
			const int32_t ran = step();
			if (priority < thresholds[code])
			{
				EXPECT_EQ(ran, 114 + 18);
				EXPECT_EQ(reg("PC"), 03002u);
				ASSERT_EQ(acks().size(), 1u);
				EXPECT_EQ(acks()[0].line, code);
			}
			else
			{
				EXPECT_EQ(ran, 18);
				EXPECT_EQ(reg("PC"), CODE + 2);
				EXPECT_TRUE(acks().empty());
			}
		}
}

TEST_F(t11_test, AnAcceptanceReadsTheVectorAndStacksPswAndPc)
{
	start("NOP");
	vector(070, 03000, 0200);
	set_word(03000, 0000240);
	set_reg("PSW", 0140 | 05);
	assert_irq(0);
	EXPECT_EQ(step(), 114 + 18);
	EXPECT_EQ(reg("PC"), 03002u);
	EXPECT_EQ(reg("PSW"), 0200u);
	EXPECT_EQ(reg("SP"), STACK - 4);
	EXPECT_EQ(word(STACK - 4), CODE);
	EXPECT_EQ(word(STACK - 2), 0145);

	// the acknowledge's answer replaces the vector; bit 0 is ignored
	start("NOP");
	set_irq_vector(0x0101);
	vector(0x0100, 04000, 0340);
	set_word(04000, 0000240);
	assert_irq(0);
	assert_irq(1);
	step();
	EXPECT_EQ(reg("PC"), 04002u);
	ASSERT_EQ(acks().size(), 1u);
	EXPECT_EQ(acks()[0].line, 3) << "the code, not a line";

	// lines 0 and 1 together: 060
	start("NOP");
	vector(060, 05000, 0340);
	set_word(05000, 0000240);
	assert_irq(0);
	assert_irq(1);
	step();
	EXPECT_EQ(reg("PC"), 05002u);
}

TEST_F(t11_test, RequestsAreSeenAfterRtiMtpsAndTraps)
{
	const auto pending = [this](const char *lines, uint16_t psw) {
		start(lines);
		vector(070, 03000, 0340);
		vector(030, 06000, 0);
		set_word(STACK, 04000);
		set_word(STACK + 2, 0);
		set_reg("PSW", psw);
		assert_irq(0);
	};
	pending("RTI", 0340);
	EXPECT_EQ(step(), 24 + 114);
	EXPECT_EQ(reg("PC"), 03000u);
	EXPECT_EQ(word(reg("SP")), 04000);
	pending("MTPS #0", 0340);
	EXPECT_EQ(step(), 30 + 114);
	EXPECT_EQ(reg("PC"), 03000u);
	pending("EMT 1", 0340);
	EXPECT_EQ(step(), 48 + 114);
	EXPECT_EQ(reg("PC"), 03000u);
	EXPECT_EQ(word(reg("SP")), 06000) << "the trap routine's start is the interrupted PC";
}

// A vector whose PSW admits its own request would nest without end; each
// check accepts a level at most once and leaves the rest to the next one.
TEST_F(t11_test, FourLinesTogetherAreAcceptedOncePerCheck)
{
	start("NOP");
	vector(0140, 03000, 0);
	set_word(03000, 0000240);
	set_reg("PSW", 0);
	for (int line = 0; line < 4; line++)
		assert_irq(line);
	EXPECT_EQ(step(), 114 + 18);
	EXPECT_EQ(reg("SP"), STACK - 4);
	EXPECT_EQ(reg("PC"), 03002u);
	EXPECT_EQ(acks().size(), 1u);
	EXPECT_EQ(step(), 114 + 18) << "the next check point accepts it again";
	EXPECT_EQ(reg("SP"), STACK - 8);

	// a trap into such a PSW, and an equal level after a lower one
	start("BPT");
	vector(014, 04000, 0);
	vector(070, 03000, 0);
	set_word(03000, 0000240);
	set_reg("PSW", 0340);
	assert_irq(0);
	EXPECT_EQ(step(), 48 + 114);
	EXPECT_EQ(reg("SP"), STACK - 8);
	EXPECT_EQ(acks().size(), 1u);
}

TEST_F(t11_test, WaitEndsWithARequestOfSufficientPriority)
{
	start("WAIT\nNOP");
	vector(070, 03000, 0340);
	set_word(03000, 0000240);
	set_reg("PSW", 0200);   // priority 4: code 1 waits
	EXPECT_EQ(execute(100), 100);
	EXPECT_EQ(reg("PC"), CODE + 2);
	EXPECT_EQ(s()->wait_state, 1);
	assert_irq(0);
	EXPECT_EQ(execute(100), 100);
	EXPECT_EQ(execute(1000), 1000);
	EXPECT_EQ(reg("PC"), CODE + 2) << "no instruction while waiting";
	set_reg("PSW", 0140);   // priority 3 admits it
	EXPECT_EQ(execute(1), 114 + 18);
	EXPECT_EQ(s()->wait_state, 0);
	EXPECT_EQ(reg("PC"), 03002u);
	EXPECT_EQ(word(STACK - 4), CODE + 2);
}

std::vector<uint32_t> hook_pcs;
int record_pc(running_device *, offs_t pc)
{
	hook_pcs.push_back(pc);
	return 0;
}

TEST_F(t11_test, TheDebuggerHookSeesEachInstructionsAddress)
{
	start("NOP\nMOV #1,R0\nNOP\nNOP");
	hook_pcs.clear();
	debug_every_instruction(record_pc);
	EXPECT_EQ(execute(18 + 18 + 18), 54);
	EXPECT_EQ(hook_pcs, (std::vector<uint32_t>{ CODE, CODE + 2, CODE + 6 }));
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPCBASE), CODE + 6);
}

running_device *line_cpu;
uint16_t line_r(address_space *, offs_t, uint16_t) { return 0; }
void line_w(address_space *, offs_t, uint16_t, uint16_t) { cpu_write_register(line_cpu, CPUINFO_INPUT_STATE + 0, ASSERT_LINE); }

// A line asserted while an execute call runs waits for the next check point.
TEST_F(t11_test, ALineAssertedMidCallWaitsForTheNextCheckPoint)
{
	start("MOV #1,@#30000\nNOP\nMTPS #0\nNOP");
	line_cpu = cpu;
	memory_install_handler16(program, 030000, 030001, 0, 0, line_r, "line_r", line_w, "line_w", 0);
	vector(070, 03000, 0340);
	set_reg("PSW", 0);
	EXPECT_EQ(execute(33 + 18 + 30), 33 + 18 + 30 + 114);
	EXPECT_EQ(reg("PC"), 03000u);
	EXPECT_EQ(word(STACK - 4), CODE + 014) << "accepted after MTPS, not after the NOP";
}

/* ----- the runner ----- */

std::string selftest_tape(const std::string &text = t11_selftest::program())
{
	t11_asm a(t11_selftest::ORG);
	a.lines(text);
	a.finish();
	emit(a);
	const std::vector<uint8_t> tape = a.tape(a.label("start"));
	return std::string(tape.begin(), tape.end());
}

TEST(T11Run, TheSelfCheckingTapePassesTypesTheSwitchesAndCountsPasses)
{
	temp_dir dir("t11run");
	ASSERT_TRUE(dir.write("selftest.ptap", selftest_tape()));
	int status = 0;
	const std::string out =
		outside_tool_output(std::string(T11RUN_PATH) + " " + (dir / "selftest.ptap") + " -sw 012345 -passes 3", &status);
	EXPECT_EQ(WEXITSTATUS(status), 0) << out;
	EXPECT_NE(out.find("T11 SELFTEST SW=012345\r\n"), std::string::npos) << out;
	EXPECT_NE(out.find("t11run: 3 passes\nt11run: passed after "), std::string::npos) << out;
	EXPECT_NE(out.find(" emulated MHz"), std::string::npos) << out;
}

TEST(T11Run, AFailedCheckHaltsThroughVector4AndBadTapesAreRefused)
{
	std::string text = t11_selftest::program();
	const size_t at = text.find(".WORD\t177777,11");
	ASSERT_NE(at, std::string::npos);
	text.replace(at, 15, ".WORD\t177776,11");
	temp_dir dir("t11run");
	ASSERT_TRUE(dir.write("broken.ptap", selftest_tape(text)));
	int status = 0;
	std::string out = outside_tool_output(std::string(T11RUN_PATH) + " " + (dir / "broken.ptap"), &status);
	EXPECT_EQ(WEXITSTATUS(status), 1) << out;
	EXPECT_NE(out.find("FAILED CHECK 000002\r\n"), std::string::npos) << out;
	EXPECT_NE(out.find("t11run: trap through 004 by the instruction at "), std::string::npos) << out;
	EXPECT_NE(out.find("t11run: failed after "), std::string::npos) << out;

	const std::string good = selftest_tape();
	std::string bad_sum = good;
	bad_sum[8 + 6] = char(bad_sum[8 + 6] ^ 1);
	t11_asm high(0157770);
	high.line("", ".WORD 1,2,3,4,5");
	high.finish();
	const std::vector<uint8_t> high_tape = high.tape(0157770);
	t11_asm odd(01000);
	odd.line("", "HALT");
	odd.finish();
	const std::vector<uint8_t> odd_tape = odd.tape(1);
	const std::pair<std::string, std::string> tapes[] = {
		{ bad_sum, "fails its checksum" },
		{ good.substr(0, good.size() / 2), "ends inside the block at byte " },
		{ std::string("\1\0\3\0\0\0\374", 7), "has a bad byte count 3" },
		{ std::string(high_tape.begin(), high_tape.end()), "runs past the 56 KB of RAM" },
		{ std::string(odd_tape.begin(), odd_tape.end()), "gives no start address" },
		{ std::string(100, '\0'), "has no end block" },
	};
	for (const auto &t : tapes)
	{
		ASSERT_TRUE(dir.write("bad.ptap", t.first));
		out = outside_tool_output(std::string(T11RUN_PATH) + " " + (dir / "bad.ptap") + " 2>&1", &status);
		EXPECT_EQ(WEXITSTATUS(status), 2) << out;
		EXPECT_NE(out.find(t.second), std::string::npos) << out;
	}
	for (const std::string &args : { " -sw 200000 " + (dir / "broken.ptap"), " -passes 0 " + (dir / "broken.ptap"),
	                                 " " + (dir / "missing.ptap"), std::string(" -bogus") })
	{
		out = outside_tool_output(std::string(T11RUN_PATH) + args + " 2>&1", &status);
		EXPECT_EQ(WEXITSTATUS(status), 2) << args << "\n" << out;
		EXPECT_NE(out.find("t11run"), std::string::npos) << out;
	}
}

} // namespace
