// The LR35902 core on the CPU fixture's machine of 64 KB of RAM: instructions
// and flags, the two passes of an instruction, the order of its bus accesses,
// HALT and its double fetch, the interrupts, STOP and double speed, the PC
// advance against the disassembler, and a test program reporting over the
// serial port of the ROM runner.
#include "cputest.h"
#include "emu/cpu/lr35902/lr35902.h"
#include "tempdir.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr uint32_t ZF = 0x80, NF = 0x40, HF = 0x20, CF = 0x10;
constexpr uint16_t CODE = 0x0200;

std::vector<int> charges;   // what the timer callback heard

void record_charge(running_device *, int cycles) { charges.push_back(cycles); }

const lr35902_config fetch_twice_config = { nullptr, LR35902_FEATURE_HALT_BUG, record_charge };
const lr35902_config plain_config = { nullptr, 0, record_charge };
const uint16_t boot_registers[6] = { 0xffb0, 0x0013, 0x00d8, 0x014d, 0xfffe, 0x0100 };
const lr35902_config started_config = { boot_registers, LR35902_FEATURE_HALT_BUG, record_charge };

// One instruction: its fetch pass and its execute pass (a budget of 0 runs
// exactly one pass).
int32_t two_passes(cpu_test &t)
{
	const int32_t fetched = t.execute(0);
	EXPECT_EQ(t.context<lr35902_state>()->execution_state, 1);
	return fetched + t.execute(0);
}

cpu_test_core lr35902_core(const lr35902_config *config)
{
	return { lr35902_get_info, 4194304, 16, 8, 0, config, CODE, { { "SP", 0xd000 } }, ASM_Z80, two_passes,
	         { { "F", "AF", 0, 0xff, nullptr, nullptr } } };
}

const cpu_test_core fetch_twice_core = lr35902_core(&fetch_twice_config);
const cpu_test_core plain_core = lr35902_core(&plain_config);
const cpu_test_core started_core = lr35902_core(&started_config);
const cpu_test_core unconfigured_core = lr35902_core(nullptr);

class lr35902_cases : public cpu_test
{
protected:
	lr35902_cases() : cpu_test(fetch_twice_core) {}

	void booted() override
	{
		s = context<lr35902_state>();
		charges.clear();
	}
	void SetUp() override
	{
		charges.clear();
	}

	// A budget of 0 runs exactly one pass.
	int32_t pass() { return execute(0); }
	std::string text(uint32_t state) { return device_get_info_string(cpu, state); }

	lr35902_state *s = nullptr;
};

/* ----- instructions ----- */

// The programs are Z80 assembly where the two agree; the LR35902's own
// opcodes are bytes with their mnemonic in a comment.
TEST_F(lr35902_cases, ArithmeticAndFlags)
{
	using namespace std::string_literals;
	run_cases({
		cpu_case("ADD A,n half carry").source("add a,1").reg("AF", 0x0f00).expect_reg("AF", 0x1000 | HF).cycles(8),
		cpu_case("ADD A,n to zero").source("add a,1").reg("AF", 0xff00).expect_reg("AF", 0x0000 | ZF | HF | CF).cycles(8),
		cpu_case("ADC with the carry").source("adc a,1").reg("AF", 0x0e00 | CF).expect_reg("AF", 0x1000 | HF).cycles(8),
		cpu_case("SUB borrows from bit 4").source("sub 1").reg("AF", 0x1000).expect_reg("AF", 0x0f00 | NF | HF).cycles(8),
		cpu_case("SBC borrows through").source("sbc a,0").reg("AF", 0x0000 | CF).expect_reg("AF", 0xff00 | NF | HF | CF).cycles(8),
		cpu_case("CP leaves A").source("cp 0x42").reg("AF", 0x4200).expect_reg("AF", 0x4200 | ZF | NF).cycles(8),
		cpu_case("AND sets H").source("and 0x0f").reg("AF", 0xf000 | CF).expect_reg("AF", 0x0000 | ZF | HF).cycles(8),
		cpu_case("XOR A").source("xor a").reg("AF", 0x55f0).expect_reg("AF", 0x0000 | ZF).cycles(4),
		cpu_case("OR (HL)").source("or (hl)").reg("HL", 0xc000).mem(0xc000, { 0x81 }).expect_reg("AF", 0x8100).cycles(8),
		cpu_case("INC keeps C").source("inc a").reg("AF", 0x0f00 | CF).expect_reg("AF", 0x1000 | HF | CF).cycles(4),
		cpu_case("DEC to zero").source("dec b").reg("BC", 0x0100).expect_reg("BC", 0x0000).expect_reg("F", ZF | NF).cycles(4),
		cpu_case("DEC from 10h sets H").source("dec b").reg("BC", 0x1000).expect_reg("BC", 0x0f00).expect_reg("F", NF | HF).cycles(4),
		cpu_case("INC (HL)").source("inc (hl)").reg("HL", 0xc000).mem(0xc000, { 0xff })
			.expect_reg("F", ZF | HF).expect_mem(0xc000, { 0x00 }).cycles(12),
		cpu_case("ADD HL,BC keeps Z").source("add hl,bc").reg("HL", 0x0fff).reg("BC", 0x0001).reg("F", ZF)
			.expect_reg("HL", 0x1000).expect_reg("F", ZF | HF).cycles(8),
		cpu_case("ADD HL,HL carries out of bit 15").source("add hl,hl").reg("HL", 0x8000).expect_reg("HL", 0x0000).expect_reg("F", CF).cycles(8),
		cpu_case("ADD SP,-1 carries from the low byte").source("defb 0xe8, 0xff   ; add sp,-1").reg("SP", 0x0001).reg("F", ZF | NF)
			.expect_reg("SP", 0x0000).expect_reg("F", HF | CF).cycles(16),
		cpu_case("LD HL,SP+2").source("defb 0xf8, 0x02   ; ld hl,sp+2").reg("SP", 0xfff8).reg("F", ZF)
			.expect_reg("HL", 0xfffa).expect_reg("SP", 0xfff8).expect_reg("F", 0x00).cycles(12),
		cpu_case("DAA after 15h + 27h").source("ld a,0x15\nadd a,0x27\ndaa").steps(3).expect_reg("AF", 0x4200).cycles(8 + 8 + 4),
		cpu_case("DAA after 99h + 1 carries").source("ld a,0x99\nadd a,1\ndaa").steps(3).expect_reg("AF", 0x0000 | ZF | CF).cycles(20),
		cpu_case("DAA after 10h - 1").source("ld a,0x10\nsub 1\ndaa").steps(3).expect_reg("AF", 0x0900 | NF).cycles(20),
		cpu_case("CPL keeps the other flags").source("cpl").reg("AF", 0x3590).expect_reg("AF", 0xca00 | ZF | NF | HF | CF).cycles(4),
		cpu_case("SCF keeps Z").source("scf").reg("AF", 0x00e0).expect_reg("F", ZF | CF).cycles(4),
		cpu_case("CCF inverts C").source("ccf").reg("AF", 0x0090).expect_reg("F", ZF).cycles(4),
		cpu_case("RLCA clears Z").source("rlca").reg("AF", 0x8000 | ZF).expect_reg("AF", 0x0100 | CF).cycles(4),
		cpu_case("RLA through the carry").source("rla").reg("AF", 0x8000).expect_reg("AF", 0x0000 | CF).cycles(4),
		cpu_case("RRA through the carry").source("rra").reg("AF", 0x0100 | CF).expect_reg("AF", 0x8000 | CF).cycles(4),
		cpu_case("RL A sets Z").source("rl a").reg("AF", 0x8000).expect_reg("AF", 0x0000 | ZF | CF).cycles(8),
		cpu_case("SWAP A").source("sll a            ; swap a").reg("AF", 0xf070).expect_reg("AF", 0x0f00).cycles(8),
		cpu_case("SWAP of 0").source("sll b            ; swap b").expect_reg("F", ZF).cycles(8),
		cpu_case("SRA keeps the sign").source("sra a").reg("AF", 0x8100).expect_reg("AF", 0xc000 | CF).cycles(8),
		cpu_case("BIT of a clear bit").source("bit 7,h").reg("HL", 0x7f00).reg("F", CF).expect_reg("F", ZF | HF | CF).cycles(8),
		cpu_case("BIT n,(HL) costs 12").source("bit 0,(hl)").reg("HL", 0xc000).mem(0xc000, { 0x01 }).expect_reg("F", HF).cycles(12),
		cpu_case("SET n,(HL) costs 16").source("set 7,(hl)").reg("HL", 0xc000).expect_mem(0xc000, { 0x80 }).cycles(16),
	});
}

TEST_F(lr35902_cases, LoadsStackAndBranches)
{
	run_cases({
		cpu_case("LD (HL+),A").source("defb 0x22         ; ld (hl+),a").reg("AF", 0x0500).reg("HL", 0xc000)
			.expect_reg("HL", 0xc001).expect_mem(0xc000, { 0x05 }).cycles(8),
		cpu_case("LD A,(HL-)").source("defb 0x3a         ; ld a,(hl-)").reg("HL", 0xc001).mem(0xc001, { 0x07 })
			.expect_reg("AF", 0x0700).expect_reg("HL", 0xc000).cycles(8),
		cpu_case("LDH (n),A").source("defb 0xe0, 0x80   ; ldh (80h),a").reg("AF", 0x3300).expect_mem(0xff80, { 0x33 }).cycles(12),
		cpu_case("LD A,(C)").source("defb 0xf2         ; ld a,(c)").reg("BC", 0x0090).mem(0xff90, { 0x44 }).expect_reg("AF", 0x4400).cycles(8),
		cpu_case("LD (nn),SP").source("defb 0x08, 0x00, 0xc0   ; ld (c000h),sp").reg("SP", 0x1234).expect_mem(0xc000, { 0x34, 0x12 }).cycles(20),
		cpu_case("LD (nn),A and LD A,(nn)").source("defb 0xea, 0x00, 0xc0   ; ld (c000h),a\nld a,0\ndefb 0xfa, 0x00, 0xc0   ; ld a,(c000h)").reg("AF", 0x9900).steps(3)
			.expect_reg("AF", 0x9900).cycles(16 + 8 + 16),
		cpu_case("PUSH AF masks F").source("push af\npop bc").reg("AF", 0x12ff).steps(2).expect_reg("BC", 0x12f0).cycles(16 + 12),
		cpu_case("POP AF of 12FFh").source("pop af").mem(0xd000, { 0xff, 0x12 }).expect_reg("AF", 0x12f0).expect_reg("SP", 0xd002).cycles(12),
		cpu_case("JR NZ taken").source("jr nz,$+0x10").expect_reg("PC", CODE + 0x10).cycles(12),
		cpu_case("JR NZ not taken").source("jr nz,$+0x10").reg("F", ZF).expect_reg("PC", CODE + 2).cycles(8),
		cpu_case("JP Z taken").source("jp z,0x1234").reg("F", ZF).expect_reg("PC", 0x1234).cycles(16),
		cpu_case("JP Z not taken").source("jp z,0x1234").expect_reg("PC", CODE + 3).cycles(12),
		cpu_case("CALL NC taken").source("call nc,0x1234")
			.expect_reg("PC", 0x1234).expect_reg("SP", 0xcffe).expect_mem(0xcffe, { (CODE + 3) & 0xff, (CODE + 3) >> 8 }).cycles(24),
		cpu_case("CALL NC not taken").source("call nc,0x1234").reg("F", CF).expect_reg("PC", CODE + 3).expect_reg("SP", 0xd000).cycles(12),
		cpu_case("RET C taken").source("ret c").reg("F", CF).mem(0xd000, { 0x34, 0x12 }).expect_reg("PC", 0x1234).cycles(20),
		cpu_case("RET C not taken").source("ret c").expect_reg("PC", CODE + 1).cycles(8),
		cpu_case("RST 28h").source("rst 0x28").expect_reg("PC", 0x0028).expect_mem(0xcffe, { (CODE + 1) & 0xff, (CODE + 1) >> 8 }).cycles(16),
		cpu_case("JP (HL)").source("jp (hl)").reg("HL", 0x4321).expect_reg("PC", 0x4321).cycles(4),
		cpu_case("STOP is one byte").source("defb 0x10, 0x3c   ; stop; inc a").steps(2).expect_reg("PC", CODE + 2).expect_reg("AF", 0x0100).cycles(8),
		cpu_case("an undefined opcode is a NOP").source("defb 0xd3").reg("AF", 0x1234).expect_reg("PC", CODE + 1).expect_reg("AF", 0x1234).cycles(4),
	});
}

TEST_F(lr35902_cases, WordsReadHighByteFirstAndWriteLowByteFirst)
{
	boot();
	load(CODE, { 0xfa, 0x10, 0xc0, 0xc5 });   // LD A,(C010h); PUSH BC
	load(0xc010, { 0x99 });
	load(0xc0c3, { 0xc3, 0xc4, 0xc5 });       // JP C5C4h
	watch_memory(0xc000, 0xc0ff);
	set_reg("PC", CODE);
	set_reg("SP", 0xc022);
	set_reg("BC", 0x1234);
	step();
	step();
	// the base cycles are charged at the fetch, before the accesses
	const std::vector<bus_access> expected = { { false, 0xc010, 0x99, 16 }, { true, 0xc020, 0x34, 32 },
		                                       { true, 0xc021, 0x12, 32 } };
	EXPECT_EQ(memory_accesses(), expected);

	// an immediate word: the byte after first
	clear_recorder();
	set_reg("PC", 0xc0c3);
	step();
	const std::vector<bus_access> jump = { { false, 0xc0c3, 0xc3, 0 }, { false, 0xc0c5, 0xc5, 16 },
		                                   { false, 0xc0c4, 0xc4, 16 } };
	EXPECT_EQ(memory_accesses(), jump);
	EXPECT_EQ(reg("PC"), 0xc5c4u);
}

// A condition that fails steps PC over the operand without reading it.
TEST_F(lr35902_cases, UntakenBranchesSkipTheirOperandUnread)
{
	struct branch
	{
		const char *name;
		std::vector<uint8_t> code;
		uint32_t next;
		int32_t cycles;
	};
	const branch branches[] = {
		{ "JR NZ", { 0x20, 0x10 }, 0xc042, 8 },
		{ "JP NZ", { 0xc2, 0x34, 0x12 }, 0xc043, 12 },
		{ "CALL NZ", { 0xc4, 0x34, 0x12 }, 0xc043, 12 },
	};
	boot();
	watch_memory(0xc000, 0xc0ff);
	for (const branch &b : branches)
	{
		SCOPED_TRACE(b.name);
		load(0xc040, b.code);
		set_reg("PC", 0xc040);
		set_reg("F", ZF);
		clear_recorder();
		EXPECT_EQ(two_passes(*this), b.cycles);
		EXPECT_EQ(reg("PC"), b.next);
		const std::vector<bus_access> fetch_only = { { false, 0xc040, b.code[0] } };
		EXPECT_EQ(memory_accesses(), fetch_only);
	}
}

/* ----- the timer at each access's machine cycle ----- */

// A handler over FF00h-FF7Fh that brings the timer up to its access and
// records what the timer has heard by then.
running_device *timed_cpu;
uint8_t timed_page[0x80];
std::vector<std::pair<uint16_t, int>> timed_accesses;   // address, cycles heard

int heard()
{
	int sum = 0;
	for (int c : charges)
		sum += c;
	return sum;
}

uint8_t timed_r(address_space *, offs_t offset)
{
	lr35902_timer_sync(timed_cpu);
	timed_accesses.push_back({ uint16_t(0xff00 + offset), heard() });
	return timed_page[offset];
}

void timed_w(address_space *, offs_t offset, uint8_t data)
{
	lr35902_timer_sync(timed_cpu);
	timed_accesses.push_back({ uint16_t(0xff00 + offset), heard() });
	timed_page[offset] = data;
}

// The k-th machine cycle of an instruction ends 4k cycles in, the opcode
// fetch the first; where the core takes a word's bytes in the other order
// than the chip, both are at the later of their two cycles.
TEST_F(lr35902_cases, HandlersBringTheTimerToTheirAccessesMachineCycle)
{
	using access = std::pair<uint16_t, int>;
	const struct
	{
		const char *name;
		std::vector<uint8_t> code;
		std::vector<std::pair<const char *, uint64_t>> regs;
		std::vector<access> accesses;
		int cycles;
	} cases[] = {
		{ "LD A,(HL)", { 0x7e }, { { "HL", 0xff05 } }, { { 0xff05, 8 } }, 8 },
		{ "LDH A,(n)", { 0xf0, 0x05 }, {}, { { 0xff05, 12 } }, 12 },
		{ "LD A,(C)", { 0xf2 }, { { "BC", 0x0005 } }, { { 0xff05, 8 } }, 8 },
		{ "LD (HL),n", { 0x36, 0x12 }, { { "HL", 0xff05 } }, { { 0xff05, 12 } }, 12 },
		{ "LD A,(nn)", { 0xfa, 0x05, 0xff }, {}, { { 0xff05, 16 } }, 16 },
		{ "INC (HL)", { 0x34 }, { { "HL", 0xff05 } }, { { 0xff05, 8 }, { 0xff05, 12 } }, 12 },
		{ "RLC (HL)", { 0xcb, 0x06 }, { { "HL", 0xff05 } }, { { 0xff05, 12 }, { 0xff05, 16 } }, 16 },
		{ "BIT 0,(HL)", { 0xcb, 0x46 }, { { "HL", 0xff05 } }, { { 0xff05, 12 } }, 12 },
		{ "LD (nn),SP", { 0x08, 0x04, 0xff }, {}, { { 0xff04, 16 }, { 0xff05, 20 } }, 20 },
		{ "POP BC", { 0xc1 }, { { "SP", 0xff04 } }, { { 0xff05, 12 }, { 0xff04, 12 } }, 12 },
		{ "PUSH BC", { 0xc5 }, { { "SP", 0xff06 } }, { { 0xff04, 16 }, { 0xff05, 16 } }, 16 },
		{ "RST 08h", { 0xcf }, { { "SP", 0xff06 } }, { { 0xff04, 16 }, { 0xff05, 16 } }, 16 },
		{ "CALL nn", { 0xcd, 0x00, 0x30 }, { { "SP", 0xff06 } }, { { 0xff04, 24 }, { 0xff05, 24 } }, 24 },
		{ "CALL NC,nn taken", { 0xd4, 0x00, 0x30 }, { { "SP", 0xff06 } }, { { 0xff04, 24 }, { 0xff05, 24 } }, 24 },
		{ "CALL C,nn not taken", { 0xdc, 0x00, 0x30 }, { { "SP", 0xff06 } }, {}, 12 },
		{ "RET", { 0xc9 }, { { "SP", 0xff04 } }, { { 0xff05, 12 }, { 0xff04, 12 } }, 16 },
		{ "RET NC taken", { 0xd0 }, { { "SP", 0xff04 } }, { { 0xff05, 16 }, { 0xff04, 16 } }, 20 },
		{ "RETI", { 0xd9 }, { { "SP", 0xff04 } }, { { 0xff05, 12 }, { 0xff04, 12 } }, 16 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		boot();
		timed_cpu = cpu;
		memory_install_handler8(program, 0xff00, 0xff7f, 0, 0, timed_r, "timed_r", timed_w, "timed_w", 0);
		load(CODE, c.code);
		set_reg("PC", CODE);
		set_reg("F", 0);
		for (const auto &r : c.regs)
			set_reg(r.first, r.second);
		charges.clear();
		timed_accesses.clear();
		step();
		EXPECT_EQ(timed_accesses, c.accesses);
		EXPECT_EQ(heard(), c.cycles) << "by the end of the instruction";
		shutdown();
	}

	// the entry pushes at its fourth machine cycle of five; the fetch at the
	// vector follows
	boot();
	timed_cpu = cpu;
	memory_install_handler8(program, 0xff00, 0xff7f, 0, 0, timed_r, "timed_r", timed_w, "timed_w", 0);
	load(0x0050, { 0x00 });
	set_reg("SP", 0xff06);
	set_reg("IE", 0x04);
	set_line(2, ASSERT_LINE);
	s->enable |= LR35902_IME;
	charges.clear();
	timed_accesses.clear();
	pass();
	EXPECT_EQ(timed_accesses, (std::vector<access>{ { 0xff04, 16 }, { 0xff05, 16 } }));
	EXPECT_EQ(charges, std::vector<int>({ 16, 4 })) << "the entry's cycles before the NOP's";
	EXPECT_EQ(reg("PC"), 0x0051u);

	// a slice that ends after the fetch: the timer hears nothing of the
	// instruction until its read, then the read's 12 cycles
	shutdown();
	boot();
	timed_cpu = cpu;
	memory_install_handler8(program, 0xff00, 0xff7f, 0, 0, timed_r, "timed_r", timed_w, "timed_w", 0);
	load(CODE, { 0xf0, 0x05 });
	set_reg("PC", CODE);
	charges.clear();
	timed_accesses.clear();
	EXPECT_EQ(execute(4), 12);
	EXPECT_TRUE(charges.empty());
	execute(0);
	EXPECT_EQ(timed_accesses, (std::vector<access>{ { 0xff05, 12 } }));
	EXPECT_EQ(charges, std::vector<int>{ 12 });
	// outside an access the timer hears nothing more
	lr35902_timer_sync(cpu);
	EXPECT_EQ(charges, std::vector<int>{ 12 });
}

/* ----- the passes, HALT and interrupts ----- */

TEST_F(lr35902_cases, ASliceEndingAfterTheFetchRunsTheOpcodeNext)
{
	boot();
	load(CODE, { 0x3e, 0x42 });   // LD A,42h: 8 cycles
	set_reg("PC", CODE);
	EXPECT_EQ(execute(4), 8);     // the fetch alone
	EXPECT_EQ(s->execution_state, 1);
	EXPECT_EQ(reg("AF") >> 8, 0u);
	EXPECT_EQ(execute(0), 0);     // runs LD without charging it again
	EXPECT_EQ(reg("AF") >> 8, 0x42u);
	EXPECT_EQ(charges, std::vector<int>{ 8 });
}

TEST_F(lr35902_cases, HaltWithInterruptsDisabled)
{
	struct
	{
		const char *         name;
		const cpu_test_core *core;
		int                  line;
		int                  b_after;       // INC B after HALT, one or twice
		int                  exit_cycles;   // the fetch pass that leaves HALT
		uint16_t             pc_after;      // after one more instruction
	} cases[] = {
		{ "the byte after HALT is fetched twice", &fetch_twice_core, 0, 2, 4, CODE + 2 },
		{ "without the double fetch, line 0 costs 4 more", &plain_core, 0, 1, 8, CODE + 3 },
		{ "and so does line 1", &plain_core, 1, 1, 8, CODE + 3 },
		{ "without the double fetch, line 2 costs nothing", &plain_core, 2, 1, 4, CODE + 3 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		boot(*c.core);
		load(CODE, { 0x76, 0x04, 0x00 });   // HALT; INC B; NOP
		set_reg("PC", CODE);
		set_reg("IE", 1 << c.line);
		EXPECT_EQ(step(), 4);
		EXPECT_EQ(reg("PC"), uint64_t(CODE));   // on the HALT while it idles
		EXPECT_EQ(pass(), 4);
		EXPECT_EQ(pass(), 4);
		set_line(c.line, ASSERT_LINE);
		EXPECT_EQ(pass(), c.exit_cycles);   // leaves HALT and fetches INC B
		pass();
		step();                             // INC B again, or the NOP
		EXPECT_EQ(reg("BC") >> 8, uint64_t(c.b_after));
		EXPECT_EQ(reg("PC"), uint64_t(c.pc_after));
		EXPECT_TRUE(acks().empty());        // no interrupt was taken
		shutdown();
	}
}

TEST_F(lr35902_cases, OneInterruptPerFetchInPriorityOrder)
{
	boot();
	load(CODE, { 0xfb, 0x00, 0x00, 0x00 });   // EI; NOP; ...
	load(0x0040, { 0xd9 });                    // RETI
	load(0x0050, { 0x00 });
	set_reg("PC", CODE);
	set_reg("SP", 0xd000);
	set_reg("IE", 0x05);
	set_line(0, ASSERT_LINE);
	set_line(2, ASSERT_LINE);
	EXPECT_EQ(step(), 4);   // EI
	EXPECT_EQ(step(), 4);   // the check is skipped once: NOP
	EXPECT_EQ(reg("PC"), uint64_t(CODE + 2));
	EXPECT_EQ(step(), 20 + 16);   // line 0 accepted, then RETI
	EXPECT_EQ(reg("IF"), 0x04u);   // line 2 stays requested
	EXPECT_EQ(step(), 20 + 4);    // RETI enabled at once: line 2 at 50h
	EXPECT_EQ(reg("PC"), 0x0051u);
	EXPECT_EQ(acks(), (std::vector<irq_acknowledge>{ { 0, 8 }, { 2, 44 } }));
	EXPECT_EQ(peek(0xcffe), (CODE + 2) & 0xff);
	EXPECT_EQ(text(CPUINFO_STR_REGISTER + LR35902_IRQ_STATE), "IRQ:0");
}

TEST_F(lr35902_cases, InputLinesSetAndClearTheirRequestBit)
{
	boot();
	set_line(3, ASSERT_LINE);
	EXPECT_EQ(reg("IF"), 0x08u);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + 3), 0x08);   // the bit, not 1
	set_reg("IF", 0x1f);
	set_line(3, HOLD_LINE);   // any state but 1 clears
	EXPECT_EQ(reg("IF"), 0x17u);
	set_line(0, CLEAR_LINE);
	EXPECT_EQ(reg("IF"), 0x16u);
}

TEST_F(lr35902_cases, StopSwitchesSpeedAndDoubleSpeedHalvesTheCharges)
{
	boot();
	load(CODE, { 0x10, 0x10, 0x00, 0x10 });   // STOP; STOP; NOP; STOP
	load(0x0048, { 0x00 });
	set_reg("PC", CODE);
	set_reg("SP", 0xd000);
	step();   // no request: nothing changes
	EXPECT_EQ(reg(LR35902_SPEED), 0x7eu);
	set_reg(LR35902_SPEED, 1);
	EXPECT_EQ(reg(LR35902_SPEED), 0x7fu);
	EXPECT_EQ(step(), 4);
	EXPECT_EQ(s->speed, 2);
	EXPECT_EQ(reg(LR35902_SPEED), 0xfeu);

	charges.clear();
	EXPECT_EQ(step(), 2);   // NOP at half price
	EXPECT_EQ(charges, std::vector<int>{ 4 });
	set_reg("IE", 0x02);
	set_line(1, ASSERT_LINE);
	s->enable |= LR35902_IME;
	EXPECT_EQ(pass(), 10 + 2);   // the interrupt entry, then the fetch at 48h
	EXPECT_EQ(reg("PC"), 0x0049u);
	pass();

	set_reg("PC", CODE + 3);
	set_reg(LR35902_SPEED, 1);
	step();   // STOP back to normal speed
	EXPECT_EQ(s->speed, 1);
	EXPECT_EQ(reg(LR35902_SPEED), 0x7eu);
}

TEST_F(lr35902_cases, BurnRoundsUpToFourCycles)
{
	boot();
	cpuinfo info;
	lr35902_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_BURN, &info);
	auto burn = reinterpret_cast<cpu_burn_func>(info.f);
	const std::pair<int32_t, int32_t> cases[] = { { 1, 4 }, { 4, 4 }, { 5, 8 }, { 0, 0 }, { -3, 0 } };
	for (const auto &c : cases)
	{
		s->icount = 100;
		burn(cpu, c.first);
		EXPECT_EQ(100 - s->icount, c.second) << c.first;
	}
}

/* ----- reset and the information answers ----- */

TEST_F(lr35902_cases, ResetTakesTheConfiguration)
{
	boot(started_core);
	EXPECT_EQ(reg("AF"), 0xffb0u);
	EXPECT_EQ(reg("HL"), 0x014du);
	EXPECT_EQ(reg("SP"), 0xfffeu);
	EXPECT_EQ(reg("PC"), 0x0100u);
	set_reg("IE", 0x1f);
	s->speed = 2;
	device_call_reset(cpu);
	EXPECT_EQ(reg("IE"), 0u);
	EXPECT_EQ(s->speed, 1);
	EXPECT_EQ(s->features, LR35902_FEATURE_HALT_BUG);
	shutdown();

	// without a configuration: zeros, the double fetch, no timer callback
	boot(unconfigured_core);
	EXPECT_EQ(reg("PC") | reg("AF") | reg("SP"), 0u);
	EXPECT_EQ(s->features, LR35902_FEATURE_HALT_BUG);
	EXPECT_EQ(s->timer_callback, nullptr);
}

TEST_F(lr35902_cases, FlagsText)
{
	boot();
	set_reg("AF", 0x12a9);
	EXPECT_EQ(text(CPUINFO_STR_FLAGS), "Z.H.3..0");
	set_reg("AF", 0x0050);
	EXPECT_EQ(text(CPUINFO_STR_FLAGS), ".N.C....");
}

// The opcodes that may leave PC elsewhere than behind themselves: jumps,
// calls, returns, restarts and HALT.
bool lr35902_branches(const std::vector<uint8_t> &op)
{
	static const uint8_t fixed[] = { 0x18, 0x20, 0x28, 0x30, 0x38, 0x76, 0xc2, 0xc3, 0xc4, 0xc9, 0xca,
		                             0xcc, 0xcd, 0xd2, 0xd4, 0xd9, 0xda, 0xdc, 0xe9, 0xc0, 0xc8, 0xd0, 0xd8 };
	if (op[0] == 0xcb)
		return false;
	for (uint8_t f : fixed)
		if (op[0] == f)
			return true;
	return (op[0] & 0xc7) == 0xc7;
}

TEST_F(lr35902_cases, PcAdvanceMatchesDisassembledLength)
{
	pc_advance_plan plan{ {}, { 0x12, 0x34, 0x56 }, lr35902_branches, 0x9000, { { "HL", 0xc000 }, { "SP", 0xd000 } },
		                  {}, 450 };
	for (int a = 0; a < 256; a++)
		if (a != 0xcb)
			plan.opcodes.push_back({ uint8_t(a) });
	for (int a = 0; a < 256; a++)
		plan.opcodes.push_back({ 0xcb, uint8_t(a) });
	check_pc_advance(plan);
}

/* ----- a program that reports over the serial port ----- */

// Checks a few instructions, HALT's double fetch, the timer interrupt and the
// speed switch, and sends "Passed" or "Failed" as the public test ROMs do.
const char *const serial_self_test = R"(
	org 0x0000
	jp start
	org 0x0050
	push af                ; the timer interrupt counts at HL
	ld a,(hl)
	inc a
	ld (hl),a
	pop af
	defb 0xd9              ; reti

	org 0x0100
	jp start
	org 0x0150
start:
	ld sp,0xfffe
	ld hl,title
	call print

	ld a,0x15              ; DAA after 15h + 27h: 42h, no flags
	add a,0x27
	daa
	ld de,0x4200
	call check_af

	ld a,0x10              ; SUB borrows from bit 4: N and H
	sub 0x01
	ld de,0x0f60
	call check_af

	ld a,0x12
	sll a                  ; swap a
	ld de,0x2100
	call check_af

	ld bc,0x12ff           ; POP AF keeps the high nibble of F
	push bc
	pop af
	ld de,0x12f0
	call check_af

	di                     ; HALT with a request and IME clear: INC B runs twice
	ld a,0x04
	defb 0xe0, 0xff        ; ldh (IE),a
	defb 0xe0, 0x0f        ; ldh (IF),a
	ld b,0
	halt
	inc b
	ld a,b
	cp 2
	jp nz,fail
	xor a
	defb 0xe0, 0x0f        ; ldh (IF),a

	ld hl,counter          ; the timer interrupt ends HALT
	ld (hl),0
	ld a,0xfe
	defb 0xe0, 0x05        ; ldh (TIMA),a
	xor a
	defb 0xe0, 0x06        ; ldh (TMA),a
	ld a,0x05              ; on, every 16 clocks
	defb 0xe0, 0x07        ; ldh (TAC),a
	ei
	halt
	nop
	di
	ld a,(hl)
	or a
	jp z,fail

	ld a,1                 ; STOP with a request: double speed
	defb 0xe0, 0x4d        ; ldh (KEY1),a
	defb 0x10              ; stop
	defb 0xf0, 0x4d        ; ldh a,(KEY1)
	cp 0xfe
	jp nz,fail

	ld hl,PASSED_OR_FAILED
	call print
forever:
	jr forever
fail:
	ld hl,failed
	call print
	jr forever

check_af:                  ; A = D and F = E, or the test fails
	push af
	pop bc
	ld a,b
	cp d
	jp nz,fail
	ld a,c
	cp e
	jp nz,fail
	ret

print:                     ; sends the string at HL up to its 0
	ld a,(hl)
	inc hl
	or a
	ret z
	defb 0xe0, 0x01        ; ldh (SB),a
	ld a,0x81
	defb 0xe0, 0x02        ; ldh (SC),a: send
	jr print

title:  defb "LR35902 self test", 10, 0
passed: defb "Passed", 10, 0
failed: defb "Failed", 10, 0
counter equ 0xc000
)";

constexpr const char *rom_runner = LR35902RUN_PATH;

class lr35902_serial : public ::testing::Test
{
protected:
	// Assembles the program with the last string it sends, runs it on the ROM
	// runner and returns the runner's exit status; output gets what it printed.
	int run(const std::string &rom, std::string &output)
	{
		const std::string path = dir / "test.gb";
		EXPECT_TRUE(write_file(path, rom));
		const std::string command = std::string(rom_runner) + " -limit 100000000 " + path + " 2>&1";
		FILE *pipe = popen(command.c_str(), "r");
		EXPECT_NE(pipe, nullptr);
		char buffer[4096];
		size_t count;
		while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
			output.append(buffer, count);
		return pclose(pipe);
	}

	bool build(const char *last, std::string &rom)
	{
		std::string source = serial_self_test;
		source.replace(source.find("PASSED_OR_FAILED"), 16, last);
		asm_outcome outcome = asm_assemble(ASM_Z80, source, 0);
		if (outcome.status == asm_status::missing_tool && std::getenv("CI") == nullptr)
			return false;
		EXPECT_EQ(outcome.status, asm_status::ok) << outcome.message;
		rom.assign(outcome.program.bytes.begin(), outcome.program.bytes.end());
		return outcome.status == asm_status::ok;
	}

	temp_dir dir;
};

TEST_F(lr35902_serial, TheSelfTestReportsPassed)
{
	std::string rom, output;
	if (!build("passed", rom))
		return;
	EXPECT_EQ(run(rom, output), 0) << output;
	EXPECT_EQ(output.rfind("LR35902 self test\nPassed\n", 0), 0u) << output;
	EXPECT_NE(output.find("lr35902run: passed"), std::string::npos) << output;
}

TEST_F(lr35902_serial, AFailedReportEndsTheRunWithAnError)
{
	std::string rom, output;
	if (!build("failed", rom))
		return;
	EXPECT_EQ(WEXITSTATUS(run(rom, output)), 1) << output;
	EXPECT_NE(output.find("Failed\n"), std::string::npos) << output;
	EXPECT_NE(output.find("lr35902run: failed after"), std::string::npos) << output;

	// a program caught in a loop that never reports is stopped long before the limit
	output.clear();
	EXPECT_EQ(WEXITSTATUS(run(std::string(1, '\0'), output)), 2) << output;
	EXPECT_NE(output.find("lr35902run: no result after"), std::string::npos) << output;
	EXPECT_NE(output.find("the program is stuck"), std::string::npos) << output;

	// a file that is no ROM
	output.clear();
	EXPECT_EQ(WEXITSTATUS(run(std::string(0x8001, '\0'), output)), 2);
	EXPECT_NE(output.find("is not an image of 1 to 32768 bytes"), std::string::npos) << output;
}

} // namespace
