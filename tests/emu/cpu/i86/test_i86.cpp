// The 8086-family cores: the self-checking programs through x86run on every
// variant, the state and the execution loop, the
// timing entries, the instruction rules that matter as tables of cases, the
// 80286's address mask and system instructions, the PC advance against the
// disassembler and a debugger session.
#include "cputest.h"
#include "debugtest.h"
#include "devicecheck.h"
#include "golden.h"
#include "outside_tool.h"
#include "x86programs.h"
#include "tempdir.h"

#include "emu/cpu/i86/i86.h"
#include "emu/machine.h"
#include "emu/state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CODE = 0x0500;   // 0000:0500, above the interrupt vectors

const std::vector<std::pair<const char *, uint64_t>> case_regs = {
	{ "DS", 0 }, { "ES", 0 }, { "SS", 0 }, { "SP", 0x8000 }
};

// "PC": the linear address; written as 0000:PC.
const std::vector<cpu_test_register> pc_register = {
	{ "PC", nullptr, 0, 0, [](cpu_test &t) { return t.reg(int(REG_GENPC)); },
	  [](cpu_test &t, uint64_t v) {
		  t.set_reg("CS", 0);
		  t.set_reg("IP", v);
	  } },
};

// The 8088 and 80188 have the fixture's byte-wide I/O space and its recorder.
const cpu_test_core i8086_core = { i8086_get_info, 5000000, 20, 16, 0, nullptr, CODE, case_regs, ASM_X86_16,
	                               nullptr, pc_register };
const cpu_test_core i8088_core = { i8088_get_info, 5000000, 20, 8, 16, nullptr, CODE, case_regs, ASM_X86_16,
	                               nullptr, pc_register };
const cpu_test_core i80186_core = { i80186_get_info, 8000000, 20, 16, 0, nullptr, CODE, case_regs, ASM_X86_16,
	                                nullptr, pc_register };
const cpu_test_core i80188_core = { i80188_get_info, 8000000, 20, 8, 16, nullptr, CODE, case_regs, ASM_X86_16,
	                                nullptr, pc_register };
const cpu_test_core i80286_core = { i80286_get_info, 8000000, 24, 16, 0, nullptr, CODE, case_regs, ASM_X86_16,
	                                nullptr, pc_register };

class i86_test : public cpu_test
{
protected:
	explicit i86_test(const cpu_test_core &c = i8086_core) : cpu_test(c) {}

	// A fresh machine of the core with the case registers and the source at CODE.
	bool start(const cpu_test_core &c, const std::string &source = "", bool logging = false)
	{
		boot(c, logging);
		for (const auto &r : c.case_registers)
			set_reg(r.first, r.second);
		set_reg("PC", CODE);
		return source.empty() || load_asm(source, CODE);
	}
	i86_cpu_state *state() { return context<i86_cpu_state>(); }
	uint16_t word_at(uint32_t a) { return uint16_t(peek(a) | peek(a + 1) << 8); }
	void set_vector(int vector, uint32_t offset)
	{
		load(uint32_t(vector) * 4, { uint8_t(offset), uint8_t(offset >> 8), 0, 0 });
	}
};

// The fixtures of the other variants, for their cases.
template<const cpu_test_core &Core>
class variant_test : public i86_test
{
protected:
	variant_test() : i86_test(Core) {}
};
using i8088_test = variant_test<i8088_core>;
using i80186_test = variant_test<i80186_core>;
using i80188_test = variant_test<i80188_core>;
using i80286_test = variant_test<i80286_core>;

/* ----- the self-checking programs, through the runner ----- */

std::string program_source(const std::string &name, const std::string &defines = "")
{
	const std::string dir = std::string(DRUX_I86_PROGRAMS) + "/";
	std::ifstream common(dir + "common.inc"), program(dir + name);
	std::stringstream text;
	text << defines << common.rdbuf() << program.rdbuf();
	return text.str();
}

struct program_run
{
	const char *program;
	std::vector<const char *> cpus;
};

class i86_programs : public ::testing::TestWithParam<program_run>
{
};

TEST_P(i86_programs, PassOnEveryVariant)
{
	const program_run &run = GetParam();
	asm_program program;
	ASSEMBLE_OR_SKIP(ASM_X86_16, program_source(run.program), 0x100, program);
	x86_program_passes(X86RUN_PATH, program, run.cpus);
}

const program_run program_runs[] = {
	{ "i8086.asm", { "8086", "8088", "80186", "80188", "80286" } },
	{ "i80186.asm", { "80186", "80188", "80286" } },
	{ "bench.asm", { "8086", "8088", "80186", "80188", "80286" } },
	{ "i80286.asm", { "80286" } },
};

std::string program_name(const ::testing::TestParamInfo<program_run> &info)
{
	std::string name = info.param.program;
	return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Programs, i86_programs, ::testing::ValuesIn(program_runs), program_name);

TEST(x86run, RefusesBadInput)
{
	int status = -1;
	std::string output = outside_tool_output("'" X86RUN_PATH "' -cpu z80 x.bin 2>&1", &status);
	EXPECT_NE(status, 0);
	EXPECT_NE(output.find("unknown CPU z80"), std::string::npos) << output;
	output = outside_tool_output("'" X86RUN_PATH "' /nonexistent.bin 2>&1", &status);
	EXPECT_NE(status, 0);
	temp_dir dir;
	dir.write("p.bin", std::string(1, '\xeb') + std::string(1, '\xfe'));
	output = outside_tool_output("'" X86RUN_PATH "' " + (dir / "p.bin") + " 2>&1", &status);
	EXPECT_NE(status, 0);
	EXPECT_NE(output.find("no `pass` label"), std::string::npos) << output;
}

// The 32-bit IDIV of 2^63 by -1 enters the divide error on the 80386,
// whose handler goes to pass, and BOUND out of its limits enters its
// handler, which brings the index in range, and is retried to pass; the
// host's own division is never reached with the overflowing operands.
TEST(x86run, DivideOverflowAndRetriedBoundPass)
{
	struct fault_case
	{
		const char *runner, *cpu, *body;
	};
	const fault_case cases[] = {
		{ X86RUN_PATH, "i386",
		  "mov word [es:0], pass\nmov [es:2], cs\nmov edx, 0x80000000\nxor eax, eax\nmov ebx, -1\nidiv ebx\njmp fail\n" },
		{ X86RUN_PATH, "80186", "mov ax, 5\nbound ax, [limits]\n" },
		{ NEC86RUN_PATH, "v30", "mov ax, 5\nbound ax, [limits]\n" },
	};
	for (const fault_case &c : cases)
	{
		asm_program program;
		ASSEMBLE_OR_SKIP(ASM_X86_16,
		                 std::string("xor ax, ax\nmov es, ax\nmov word [es:5*4], bound_handler\nmov [es:5*4+2], cs\n") +
		                     c.body + "jmp pass\n"
		                              "bound_handler: mov ax, 2\niret\n"
		                              "pass: jmp pass\n"
		                              "fail: jmp fail\n"
		                              "limits: dw 0, 3\n",
		                 0x100, program);
		temp_dir dir;
		std::ofstream(dir / "prog.bin", std::ios::binary)
			.write(reinterpret_cast<const char *>(program.bytes.data()), std::streamsize(program.bytes.size()));
		char pass[16];
		std::snprintf(pass, sizeof(pass), "0x%X", unsigned(program.labels["pass"]));
		int status = -1;
		const std::string output = outside_tool_output(std::string("'") + c.runner + "' -cpu " + c.cpu + " -pass " + pass +
		                                                   " " + (dir / "prog.bin") + " 2>&1",
		                                               &status);
		EXPECT_EQ(status, 0) << c.cpu << ":\n" << output;
		EXPECT_NE(output.find(": passed after "), std::string::npos) << c.cpu << ":\n" << output;
	}
}

/* ----- state, reset and the flag word ----- */

TEST_F(i86_test, FlagWordAndReset)
{
	boot(i8086_core);
	i86_cpu_state *s = state();
	EXPECT_EQ(reg(int(REG_GENPC)), 0xffff0u);
	EXPECT_EQ(reg("CS"), 0xf000u);
	EXPECT_EQ(reg("IP"), 0xfff0u);
	EXPECT_EQ(reg("FLAGS"), 0u);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "................");
	i86_expand_flags(s, 0xffff);
	EXPECT_EQ(i86_compose_flags(s), 0x0fd5);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "....ODITSZ.A.P.C");
	// PUSHF sets bits 12-15 on the 8086 family, clears them on the 80286
	for (const cpu_test_core *c : { &i8086_core, &i80286_core })
	{
		start(*c, "pushf");
		i86_expand_flags(state(), 0xffff);   // TF too: only a flag pop traps
		step();
		EXPECT_EQ(word_at(0x7ffe), c == &i8086_core ? 0xffd5 : 0x0fd5);
	}
	// the 80286 keeps its general registers across a reset
	start(i80286_core);
	set_reg("AX", 0x1234);
	set_reg("F", 0x0ed5);
	cpuinfo info;
	i80286_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_RESET, &info);
	reinterpret_cast<cpu_reset_func>(info.f)(cpu);
	EXPECT_EQ(reg("AX"), 0x1234u);
	EXPECT_EQ(reg("MSW"), 0xfff0u);
	EXPECT_EQ(state()->idtr.limit, 0x03ffu);
	EXPECT_EQ(reg("F"), 0u);
	EXPECT_EQ(state()->amask, 0xffffffu) << "no configuration: the whole 24-bit space";
}

TEST_F(i86_test, StateTableRegistersOfThe80286)
{
	start(i80286_core);
	cpu_write_register(cpu, CPUINFO_REGISTER + I286_BX, 0xbeef);
	cpu_write_register(cpu, CPUINFO_REGISTER + I286_DS, 0x1234);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + I286_BX), 0xbeef);
	EXPECT_EQ(state()->base[3], 0x12340u);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + I286_BX), "BX:BEEF");
	state()->rights[3] = 0x93;
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + I286_DS), "DS:  1234 93");
	cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENPC, 0x12345);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + I286_CS), 0x1234);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + I286_IP), 0x0005);
	// MSW, the segments' descriptors and the descriptor-table registers
	// cannot be written from outside: each row keeps its field and shows it
	i86_cpu_state *s = state();
	s->tr.sel = 0x0028;
	s->ldtr.rights = 0x82;
	const struct
	{
		uint32_t index;
		uint64_t value;   // the field's, before and after the write
	} fixed[] = {
		{ I286_MSW, 0xfff0 },        { I286_ES_BASE, 0 },          { I286_CS_BASE, 0x12340 },
		{ I286_SS_BASE, 0 },         { I286_DS_BASE, 0x12340 },    { I286_ES_LIMIT, 0xffff },
		{ I286_CS_LIMIT, 0xffff },   { I286_SS_LIMIT, 0xffff },    { I286_DS_LIMIT, 0xffff },
		{ I286_ES_RIGHTS, 0 },       { I286_DS_RIGHTS, 0x93 },     { I286_GDTR_BASE, 0 },
		{ I286_GDTR_LIMIT, 0 },      { I286_IDTR_BASE, 0 },        { I286_IDTR_LIMIT, 0x03ff },
		{ I286_LDTR, 0 },            { I286_LDTR_BASE, 0 },        { I286_LDTR_LIMIT, 0 },
		{ I286_LDTR_RIGHTS, 0x82 },  { I286_TR, 0x0028 },          { I286_TR_BASE, 0 },
		{ I286_TR_LIMIT, 0 },        { I286_TR_RIGHTS, 0 },
	};
	for (const auto &f : fixed)
	{
		SCOPED_TRACE(f.index);
		EXPECT_EQ(uint64_t(device_get_info_int(cpu, CPUINFO_REGISTER + f.index)), f.value);
		cpu_write_register(cpu, CPUINFO_REGISTER + f.index, 0x00fff1);
		EXPECT_EQ(uint64_t(device_get_info_int(cpu, CPUINFO_REGISTER + f.index)), f.value);
	}
	EXPECT_EQ(s->msw, 0xfff0u);
	EXPECT_EQ(s->base[3], 0x12340u);
	EXPECT_EQ(s->limit[1], 0xffffu);
	EXPECT_EQ(s->rights[3], 0x93u);
	EXPECT_EQ(s->idtr.limit, 0x03ffu);
	EXPECT_EQ(s->tr.sel, 0x0028u);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + I286_MSW), "MSW:FFF0");
	// so the write of MSW left real mode on: the program counter still moves
	cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENPC, 0x23456);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + I286_CS), 0x2345);
	cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENPC, 0x12345);
	// in protected mode the program counter and the stack pointer keep their values
	s->msw = 0xfff1;
	cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENPC, 0x54321);
	cpu_write_register(cpu, CPUINFO_REGISTER + REG_GENSP, 0x54321);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENPC), 0x12345);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + I286_CS), 0x1234);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENSP), int64_t(state()->base[2]) + state()->regs.w[4]);
	EXPECT_NE(device_get_info_int(cpu, CPUINFO_REGISTER + REG_GENSP), 0x54321);
	// the halt state is saved with the rest
	bool halted = false;
	void *data;
	uint32_t size, count;
	for (int i = 0; const char *key = state_get_indexed_entry(machine, i, &data, &size, &count); i++)
		halted = halted || std::string(key).find("cpustate->halted") != std::string::npos;
	EXPECT_TRUE(halted);
}

// The 80286's register texts: a space after the colon of IP, SP, SI and DI,
// PC with four digits at least, each segment's base shown with its limit and
// no label; the descriptor-table rows show the texts of the chip's own
// register list, whatever their values are.
TEST_F(i86_test, RegisterTextsOfThe80286)
{
	start(i80286_core);
	cpu_write_register(cpu, CPUINFO_REGISTER + I286_SP, 0x1234);
	cpu_write_register(cpu, CPUINFO_REGISTER + I286_ES, 0x2000);
	cpu_write_register(cpu, CPUINFO_REGISTER + I286_DS, 0x0123);
	i86_cpu_state *s = state();
	s->limit[0] = 0x7fff;
	s->gdtr.base = 0x111111;
	s->gdtr.limit = 0x2222;
	s->idtr.base = 0x333333;
	s->idtr.limit = 0x4444;
	s->ldtr.sel = 0x5555;
	s->ldtr.rights = 0x66;
	s->ldtr.base = 0x777777;
	s->ldtr.limit = 0x8888;
	s->tr.base = 0x999999;
	s->tr.limit = 0xaaaa;
	s->int_vector = 0x42;
	const struct
	{
		uint32_t    index;
		uint64_t    value;
		const char *text;
	} cases[] = {
		{ I286_SP, 0x1234, "SP: 1234" },
		{ I286_ES_BASE, 0x20000, "020000 7FFF" },
		{ I286_DS_BASE, 0x1230, "001230 FFFF" },
		{ I286_MSW, 0xfff0, "MSW:FFF0" },
		{ I286_GDTR_BASE, 0x111111, "IDTR: 333333" },
		{ I286_IDTR_BASE, 0x333333, "IDTR: 333333" },
		{ I286_LDTR_BASE, 0x777777, "LDTR:5555 66" },
		{ I286_TR_BASE, 0x999999, "GDTR: 111111" },
		{ I286_GDTR_LIMIT, 0x2222, "4444" },
		{ I286_IDTR_LIMIT, 0x4444, "4444" },
		{ I286_LDTR_LIMIT, 0x8888, "777777 8888" },
		{ I286_TR_LIMIT, 0xaaaa, "2222" },
		{ I286_VECTOR, 0x42, "V:42" },
		{ I286_ES_LIMIT, 0x7fff, "~ESLIMIT:7FFF" },
		{ I286_ES_RIGHTS, 0, "~ESAR:00" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.index);
		EXPECT_EQ(uint64_t(device_get_info_int(cpu, CPUINFO_REGISTER + c.index)), c.value);
		EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + c.index), c.text);
	}
	char text[32];
	std::snprintf(text, sizeof(text), "IP: %04X", unsigned(device_get_info_int(cpu, CPUINFO_REGISTER + I286_IP)));
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + I286_IP), text);
	std::snprintf(text, sizeof(text), "PC:%04X", unsigned(state()->pc));
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + I286_PC), text);
	cpu_write_register(cpu, CPUINFO_REGISTER + I286_PC, 0x1230);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + I286_PC), "PC:1230");
	cpu_write_register(cpu, CPUINFO_REGISTER + I286_PC, 0xffff0);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + I286_PC), "PC:FFFF0");
}

TEST_F(i86_test, StateTableWritesMoveTheSegments)
{
	start(i8086_core);
	set_reg(int(REG_GENPC), 0x12345);
	EXPECT_EQ(reg("CS"), 0x1234u);
	EXPECT_EQ(reg("IP"), 0x0005u);
	set_reg(int(REG_GENPC), 0x12400);
	EXPECT_EQ(reg("CS"), 0x1234u);
	EXPECT_EQ(reg("IP"), 0x00c0u);
	set_reg("CS", 0x1200);   // keeps the linear PC
	EXPECT_EQ(reg("IP"), 0x0400u);
	set_reg(int(REG_GENSP), 0x0100);
	EXPECT_EQ(reg("SS"), 0u);
	EXPECT_EQ(reg("SP"), 0x0100u);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + REG_GENPC), "GENPC:1200:0400");
}

// The contract's save-state check over the state table (the table's
// segment and offset views of one another keep it out of the independence
// check the contract runs with it).
TEST_F(i86_test, EveryStateTableRegisterIsSaved)
{
	boot(i8086_core);
	devicecheck::expect_registers_saved(machine, cpu);
}

/* ----- the loop: halt, interrupts, undefined opcodes ----- */

TEST_F(i86_test, HaltSpendsTheSliceUntilAnInterrupt)
{
	start(i8086_core, "hlt\nnop");
	step();
	EXPECT_EQ(state()->halted, 1);
	EXPECT_EQ(execute(1000), 1000);
	EXPECT_EQ(reg("PC"), CODE + 1);
	assert_irq();   // IF clear: the halt ends, nothing is taken
	EXPECT_EQ(state()->halted, 0);
	EXPECT_EQ(reg("SP"), 0x8000u);
	step();
	EXPECT_EQ(reg("PC"), CODE + 2);
	// STI; HLT with INTR held: the interrupt after the HLT ends the halt
	start(i8086_core, "sti\nhlt");
	set_vector(0x30, 0x0900);
	set_irq_vector(0x30);
	assert_irq();
	step();
	EXPECT_EQ(reg("PC"), 0x0900u);
	EXPECT_EQ(state()->halted, 0);
}

TEST_F(i86_test, InterruptBetweenSlicesAndNmiEdges)
{
	start(i8086_core, "nop\nnop\nnop");
	set_vector(0x20, 0x0700);
	set_vector(2, 0x0800);
	set_reg("FLAGS", 0x0201);   // IF, CF
	step();
	set_irq_vector(0x20);
	assert_irq();
	EXPECT_EQ(reg("PC"), 0x0700u);
	EXPECT_EQ(word_at(0x7ffa), CODE + 1);   // IP, CS, flags OR F000h
	EXPECT_EQ(word_at(0x7ffc), 0u);
	EXPECT_EQ(word_at(0x7ffe), 0xf201u);
	EXPECT_EQ(state()->extra_cycles, 51);
	// the next slice starts 51 cycles short
	const int32_t ran = execute(100);
	EXPECT_GE(ran, 100);
	EXPECT_EQ(ran, 100 - state()->icount);
	EXPECT_EQ(state()->extra_cycles, 0);
	clear_irq();
	// NMI: once per rising edge, whatever IF says
	const uint64_t sp = reg("SP");
	assert_nmi();
	assert_nmi();
	EXPECT_EQ(reg("SP"), sp - 6);
	EXPECT_EQ(reg("PC"), 0x0800u);
	clear_nmi();
	assert_nmi();
	EXPECT_EQ(reg("SP"), sp - 12);
}

TEST_F(i86_test, UndefinedOpcodeIsLoggedOnceAndHeld)
{
	start(i8086_core, "", true);
	set_reg("CS", 0x1000);
	set_reg("IP", 0x0005);
	load(0x10005, { 0x0f, 0x42 });
	EXPECT_EQ(execute(100), 100);
	EXPECT_EQ(reg("PC"), 0x10005u);
	ASSERT_EQ(logged().size(), 1u);
	EXPECT_NE(logged()[0].find("illegal instruction 42 at 10006"), std::string::npos) << logged()[0];
	// the 80286 raises 6 with the address after the opcode
	start(i80286_core, "db 0xd6");
	set_vector(6, 0x0900);
	step();
	EXPECT_EQ(reg("PC"), 0x0900u);
	EXPECT_EQ(word_at(0x7ffa), CODE + 1);
}

// Nothing the decoder takes is free, or a run of one byte pattern (memory of
// FF bytes, a page of CLTS) would hold the slice for ever: from every opcode,
// with a register and a memory ModR/M of each reg field, a budget of one
// cycle runs one instruction, whose cost ends the slice.
TEST_F(i86_test, EveryOpcodeEndsASliceOfOneCycle)
{
	struct variant
	{
		const char *name;
		const cpu_test_core *core;
		bool system;   // the 80286: its 0F rows, in real and protected mode
	};
	for (const variant &v : { variant{ "8086", &i8086_core, false }, variant{ "80186", &i80186_core, false },
	                          variant{ "80286", &i80286_core, true } })
	{
		start(*v.core);
		std::vector<std::vector<uint8_t>> heads;
		for (int op = 0; op < 256; op++)
			if (!(v.system && op == 0x0f))
				heads.push_back({ uint8_t(op) });
		if (v.system)
			for (int op2 = 0; op2 < 256; op2++)
				heads.push_back({ 0x0f, uint8_t(op2) });
		std::vector<std::string> free;
		for (int pe = 0; pe < (v.system ? 2 : 1); pe++)
			for (const auto &head : heads)
				for (int r = 0; r < 8; r++)
					for (uint8_t modrm : { uint8_t(0xc0 | r << 3), uint8_t(r << 3 | 6) })
					{
						std::vector<uint8_t> code = head;
						code.push_back(modrm);
						code.insert(code.end(), 8, 0x90);
						load(CODE, code);
						for (const auto &cr : i8086_core.case_registers)
							set_reg(cr.first, cr.second);
						set_reg(v.system ? "F" : "FLAGS", 0);
						if (v.system)
							set_reg("MSW", pe ? 0xfff1 : 0xfff0);
						set_reg("PC", CODE);
						state()->halted = 0;
						execute(1);
						if (state()->prevpc != CODE)
						{
							char name[40];
							std::snprintf(name, sizeof(name), "%s%02X %02X /%d %s", pe ? "PE " : "", head[0],
							              head.size() > 1 ? head[1] : modrm, r, modrm >= 0xc0 ? "reg" : "mem");
							free.push_back(name);
						}
					}
		EXPECT_TRUE(free.empty()) << v.name << ": " << ::testing::PrintToString(free);
	}
}

// A run of prefixes or of STIs is a loop, not a nested call: a whole
// megabyte of them neither overflows the host stack nor holds the slice. A
// prefix run is one instruction, so a slice may overrun by a segment's worth.
TEST_F(i86_test, EndlessPrefixRunsEndEachStep)
{
	for (uint8_t fill : { uint8_t(0x26), uint8_t(0xfb), uint8_t(0xf3), uint8_t(0xf0) })
	{
		start(i8086_core);
		load(0, std::vector<uint8_t>(0x100000, fill));
		set_reg("PC", 0);
		for (int i = 0; i < 20; i++)
			EXPECT_LT(execute(50000), 50000 + 2 * 0x10000 * 2 + 300) << int(fill);
	}
	// a finite run completes with its instruction in the step whose budget
	// ends inside it, each prefix charged once (2) with the MOV (10), so
	// an INTR between the slices returns after the MOV
	for (int count : { 3, 200 })
	{
		start(i8086_core, "times " + std::to_string(count) + " es\nmov ax, [0x10]\nnop");
		load(0x10, { 0x34, 0x12 });
		set_vector(0x20, 0x0700);
		set_reg("FLAGS", 0x0200);
		EXPECT_EQ(execute(1), 2 * count + 10) << count;
		EXPECT_EQ(reg("AX"), 0x1234u) << count;
		EXPECT_EQ(reg("PC"), CODE + uint32_t(count) + 3) << count;
		set_irq_vector(0x20);
		assert_irq();
		EXPECT_EQ(reg("PC"), 0x0700u) << count;
		EXPECT_EQ(word_at(0x7ffa), CODE + uint32_t(count) + 3) << count;
	}
}

// Any number of prefixes comes before an instruction, the last override
// winning: 65 or a thousand CS, LOCK or REP (and a mix), then an ES read.
TEST_F(i86_test, AnyNumberOfPrefixesReachTheInstruction)
{
	for (const char *prefix : { "cs", "lock", "rep", "mixed" })
		for (int count : { 65, 1000 })
		{
			const std::string run = std::string(prefix) == "mixed" ? "db 0x2e, 0xf0, 0xf3, 0x3e, 0x36" : std::string("db 0x") +
				(std::string(prefix) == "cs" ? "2e" : std::string(prefix) == "lock" ? "f0" : "f3");
			const int per = std::string(prefix) == "mixed" ? 5 : 1;
			ASSERT_TRUE(start(i8086_core, "times " + std::to_string(count) + " " + run + "\nes\nmov ax, [0x10]\njmp $\n"));
			set_reg("ES", 0x0100);
			load(0x1010, { 0x34, 0x12 });
			load(0x0010, { 0x78, 0x56 });
			execute(100000);
			EXPECT_EQ(reg("AX"), 0x1234u) << prefix << " " << count;
			EXPECT_EQ(reg("PC"), CODE + uint32_t(count * per) + 4) << prefix << " " << count;
		}
}

// WAIT holds while the TEST input is clear; the 80286 has no TEST input.
TEST_F(i86_test, WaitStallsOnTheTestLine)
{
	start(i8086_core, "wait\nnop");
	set_line(I86_TEST_LINE, 0);
	EXPECT_EQ(execute(100), 100);
	EXPECT_EQ(reg("PC"), CODE);
	set_line(I86_TEST_LINE, 1);
	EXPECT_EQ(step(), 3);
	EXPECT_EQ(reg("PC"), CODE + 1);
	start(i80286_core, "wait");
	set_line(I86_TEST_LINE, 0);
	EXPECT_EQ(step(), 3);
	EXPECT_EQ(reg("PC"), CODE + 1);
}

/* ----- effective addresses and timing ----- */

TEST_F(i86_test, EffectiveAddressesAndCycles)
{
	std::vector<cpu_case> cases = {
		cpu_case("[BP+SI] uses SS").source("mov ax, [bp+si]").regs({ { "SS", 0x2000 }, { "DS", 0x3000 }, { "BP", 0x10 }, { "SI", 0x20 } })
			.mem(0x20030, { 0xcd, 0xab }).expect_reg("AX", 0xabcd).cycles(8 + 8),
		cpu_case("DS override on [BP+DI]").source("mov ax, [ds:bp+di]").regs({ { "SS", 0x2000 }, { "DS", 0x3000 }, { "BP", 0x10 } })
			.mem(0x30010, { 0x11, 0x22 }).expect_reg("AX", 0x2211).cycles(2 + 8 + 7),
		cpu_case("SS FFFF, BP 20 wraps to 10h").source("mov ax, [bp]").regs({ { "SS", 0xffff }, { "BP", 0x20 } })
			.mem(0x10, { 0x78, 0x56 }).expect_reg("AX", 0x5678),
		cpu_case("disp8 80h subtracts 128").source("mov al, [bx-128]").reg("BX", 0x200).mem(0x180, { 0x99 }).expect_reg("AL", 0x99),
		cpu_case("a word at an odd address").source("mov ax, [0x7fff]").mem(0x7fff, { 0x01, 0x02 }).expect_reg("AX", 0x0201),
		cpu_case("SHL AX,CL with CL 5").source("shl ax, cl").regs({ { "AX", 1 }, { "CX", 5 } }).expect_reg("AX", 0x20).cycles(12),
		cpu_case("SHL AX,CL with CL 2").source("shl ax, cl").regs({ { "AX", 1 }, { "CX", 2 } }).cycles(12),
		cpu_case("SHL AX,CL with CL 1").source("shl ax, cl").regs({ { "AX", 1 }, { "CX", 1 } }).cycles(2),
		cpu_case("SHL AX,CL with CL 0").source("shl ax, cl").regs({ { "AX", 1 }, { "CX", 0 } }).expect_reg("AX", 1).cycles(8),
		cpu_case("POP DS costs 12").source("pop ds").cycles(12),
		cpu_case("XOR AX,AX").source("xor ax, ax").reg("AX", 0x1234).expect_reg("AX", 0).expect_reg("FLAGS", 0x0044).cycles(3),
	};
	run_cases(cases);
}

TEST_F(i80186_test, EnterCostsByLevel)
{
	run_cases({
		cpu_case("ENTER 0,3").source("cpu 186\nenter 0, 3").reg("BP", 0x7000).cycles(52),
		cpu_case("ENTER 8,0").source("cpu 186\nenter 8, 0").reg("BP", 0x7000).expect_reg("BP", 0x7ffe)
			.expect_reg("SP", 0x7ff6).cycles(15),
		cpu_case("ENTER 4,1").source("cpu 186\nenter 4, 1").reg("BP", 0x7000).expect_reg("BP", 0x7ffe)
			.expect_reg("SP", 0x7ff8).expect_mem(0x7ffc, { 0xfe, 0x7f }).cycles(25),
	});
}

/* ----- instruction rules, as tables of cases ----- */

TEST_F(i86_test, ArithmeticDecimalAndShiftRules)
{
	const uint64_t ZF = 0x40, CF = 0x01, AF = 0x10, PF = 0x04, SF = 0x80, OF = 0x800;
	std::vector<cpu_case> cases = {
		cpu_case("DAA of 9Ah").source("daa").reg("AX", 0x9a).expect_reg("AL", 0).expect_reg("FLAGS", CF | AF | ZF | PF),
		cpu_case("DAA of FAh").source("daa").reg("AX", 0xfa).expect_reg("AL", 0x60),
		cpu_case("DAS of 03h with AF").source("das").regs({ { "AX", 0x03 }, { "FLAGS", AF } }).expect_reg("AL", 0x9d)
			.expect_reg("FLAGS", CF | AF | SF),
		cpu_case("DAS of 9Ah").source("das").reg("AX", 0x9a).expect_reg("AL", 0x94),
		cpu_case("AAA of 00FAh").source("aaa").reg("AX", 0x00fa).expect_reg("AX", 0x0200),
		cpu_case("AAS of 0502h with AF").source("aas").regs({ { "AX", 0x0502 }, { "FLAGS", AF } }).expect_reg("AX", 0x040c),
		// ADC and SBB take (a, b, carry) in one sum: OF and AF as the chip gives them
		cpu_case("ADC 0 + 7Fh + carry overflows").source("adc al, 0x7f").regs({ { "AX", 0 }, { "FLAGS", CF } })
			.expect_reg("AL", 0x80).expect_reg("FLAGS", OF | SF | AF),
		cpu_case("ADC AL,FFh with carry").source("adc al, 0xff").regs({ { "AX", 0x12 }, { "FLAGS", CF } })
			.expect_reg("AL", 0x12).expect_reg("FLAGS", CF | AF | PF),
		cpu_case("SBB 80h - 7Fh - borrow overflows").source("sbb al, 0x7f").regs({ { "AX", 0x80 }, { "FLAGS", CF } })
			.expect_reg("AL", 0).expect_reg("FLAGS", OF | ZF | PF | AF),
		cpu_case("ADD AL,80h of 80h").source("add al, 0x80").reg("AX", 0x80).expect_reg("FLAGS", CF | OF | ZF | PF),
		cpu_case("NEG 80h").source("neg al").reg("AX", 0x80).expect_reg("AL", 0x80).expect_reg("FLAGS", CF | OF | SF),
		cpu_case("MUL 80h by 2").source("mul bl").regs({ { "AX", 0x80 }, { "BX", 2 } }).expect_reg("AX", 0x100)
			.expect_reg("FLAGS", CF | OF | SF).cycles(70),
		cpu_case("IDIV FF80h by 1").source("idiv bl").regs({ { "AX", 0xff80 }, { "BX", 1 } }).expect_reg("AX", 0x0080),
		cpu_case("AAM 10 of 100").source("aam").reg("AX", 0x64).expect_reg("AX", 0x0a00).expect_reg("FLAGS", PF),
		cpu_case("AAD 10 of 0D00h: SF clear").source("aad").reg("AX", 0x0d00).expect_reg("AX", 0x0082).expect_reg("FLAGS", PF),
		cpu_case("SHR 81h by 1").source("shr al, 1").reg("AX", 0x81).expect_reg("AL", 0x40).expect_reg("FLAGS", CF | OF | AF),
		cpu_case("SAR 8001h by 1").source("sar ax, 1").reg("AX", 0x8001).expect_reg("AX", 0xc000)
			.expect_reg("FLAGS", CF | AF | SF | PF),
		cpu_case("SAR 80h by CL 9").source("sar al, cl").regs({ { "AX", 0x80 }, { "CX", 9 } }).expect_reg("AL", 0xff),
		cpu_case("RCL by 9 restores").source("rcl al, cl").regs({ { "AX", 0x5a }, { "CX", 9 }, { "FLAGS", CF } })
			.expect_reg("AL", 0x5a).expect_reg("FLAGS", CF),
		cpu_case("D2 by 0 on memory writes nothing").source("shl byte [0x100], cl").mem(0x100, { 0x81 }).reg("CX", 0)
			.expect_mem(0x100, { 0x81 }).cycles(6 + 20),
		cpu_case("INC 7FFFh").source("inc ax").regs({ { "AX", 0x7fff }, { "FLAGS", CF } }).expect_reg("AX", 0x8000)
			.expect_reg("FLAGS", CF | OF | AF | SF | PF),
		cpu_case("SAHF FFh").source("sahf").reg("AX", 0xff00).expect_reg("FLAGS", SF | ZF | AF | PF | CF),
	};
	run_cases(cases);
}

// The 80186 shifts by the whole count: 40 shifts a word to 0.
TEST_F(i80186_test, ShiftCountsAreNotReduced)
{
	run_cases({
		cpu_case("D3 with CL 40").source("shl ax, cl").regs({ { "AX", 0xffff }, { "CX", 40 } }).expect_reg("AX", 0),
		cpu_case("SHR by 40").source("shr ax, cl").regs({ { "AX", 0xffff }, { "CX", 40 } }).expect_reg("AX", 0)
			.expect_reg("FLAGS", 0x54),
		cpu_case("ROL by 40").source("rol ax, cl").regs({ { "AX", 0x1234 }, { "CX", 40 } }).expect_reg("AX", 0x3412),
		cpu_case("C1 /4 with disp16 and count 3").source("cpu 186\nshl word [bx+0x1234], 3\nnop").reg("BX", 0x10)
			.mem(0x1244, { 0x01, 0x00 }).expect_mem(0x1244, { 0x08, 0x00 }).expect_reg("PC", CODE + 5),
	});
}

TEST_F(i86_test, DivideErrorsNeverReachTheHostDivision)
{
	struct division
	{
		const char *source;
		std::vector<std::pair<const char *, uint64_t>> regs;
	};
	const division cases[] = {
		{ "div bl", { { "AX", 0x1234 }, { "BX", 0 } } },
		{ "div bl", { { "AX", 0x0100 }, { "BX", 1 } } },
		{ "idiv bl", { { "AX", 0x0080 }, { "BX", 1 } } },
		{ "div cx", { { "DX", 0x0001 }, { "AX", 0 }, { "CX", 1 } } },
		{ "idiv cx", { { "DX", 0x8000 }, { "AX", 0 }, { "CX", 0xffff } } },
		{ "aam 0", { { "AX", 0x1234 } } },
	};
	for (const cpu_test_core *c : { &i8086_core, &i80286_core })
		for (const division &d : cases)
		{
			SCOPED_TRACE(d.source);
			start(*c, d.source);
			set_vector(0, 0x0900);
			for (const auto &r : d.regs)
				set_reg(r.first, r.second);
			const uint64_t ax = reg("AX"), dx = reg("DX");
			step();
			EXPECT_EQ(reg("PC"), 0x0900u);
			EXPECT_EQ(word_at(0x7ffa), CODE + 2) << "the return address follows the instruction";
			EXPECT_EQ(reg("AX"), ax);
			EXPECT_EQ(reg("DX"), dx);
		}
}

TEST_F(i86_test, StackTransferAndAdditions)
{
	std::vector<cpu_case> cases = {
		cpu_case("LOOP with CX 0 is taken").source("x: nop\nloop x").steps(2).reg("CX", 0).expect_reg("CX", 0xffff)
			.expect_reg("PC", CODE),
		cpu_case("LOOPE with ZF clear falls through").source("x: loope x").reg("CX", 5).expect_reg("CX", 4).expect_reg("PC", CODE + 2),
		cpu_case("PUSH SP on the 8086 pushes the new SP").source("push sp").reg("SP", 0x0100).expect_mem(0xfe, { 0xfe, 0x00 }),
		cpu_case("POP SP leaves the popped word").source("pop sp").mem(0x7000, { 0x34, 0x12 }).reg("SP", 0x7000).expect_reg("SP", 0x1234),
		cpu_case("FF F4 pushes the old SP").source("db 0xff, 0xf4").reg("SP", 0x0100).expect_mem(0xfe, { 0x00, 0x01 }),
		cpu_case("XLAT past 64 KB").source("xlat").regs({ { "DS", 0x1000 }, { "BX", 0xffff }, { "AX", 1 } })
			.mem(0x20000, { 0x77 }).expect_reg("AL", 0x77),
		cpu_case("ESC with a register").source("db 0xd9, 0xc0").expect_reg("PC", CODE + 2).cycles(2),
		cpu_case("ESC with memory").source("db 0xdd, 0x06, 0x34, 0x12").expect_reg("PC", CODE + 4).cycles(2 + 6),
		// FF /7 takes its ModR/M byte alone, at the cost of FF /6: 34 12 (XOR AL,12h) is the next step's
		cpu_case("FF /7").source("db 0xff, 0xbe, 0x34, 0x12").expect_reg("PC", CODE + 2).expect_reg("AL", 0).cycles(24),
		cpu_case("FF /7 with a register").source("db 0xff, 0xf8").expect_reg("PC", CODE + 2).expect_reg("SP", 0x8000).cycles(15),
		cpu_case("REPE CMPSB with CX 0 sets ZF").source("repe cmpsb").reg("CX", 0).expect_reg("FLAGS", 0x40),
		cpu_case("F3 C3 returns once").source("db 0xf3, 0xc3").mem(0x8000, { 0x00, 0x06 }).reg("CX", 7)
			.expect_reg("PC", 0x600).expect_reg("CX", 7),
		cpu_case("LES with the pointer").source("les si, [bx]").reg("BX", 0x100).mem(0x100, { 0x78, 0x56, 0x34, 0x12 })
			.expect_reg("SI", 0x5678).expect_reg("ES", 0x1234),
	};
	run_cases(cases);
}

// The 8086 family decodes two bits of the segment field: 4-7 are ES, CS,
// SS, DS again, and a memory form takes its displacement (8C 70 F4 halted
// at the F4). The 80286 raises 6 for 8C and loads nothing for 8E.
TEST_F(i86_test, SegmentFieldsFourToSeven)
{
	// DS base 400h, SS base 300h, BX = 100h, BP = 0, AX = 1234h
	struct field_case
	{
		std::vector<uint8_t> code;
		uint32_t next;          // PC after the step on the 8086 family
		uint32_t stored_at;     // the word 8C writes, or 0
		uint16_t stored;
		const char *loaded;     // the register 8E loads with 1234h, or nullptr
	};
	const field_case cases[] = {
		{ { 0x8c, 0x70, 0xf4 }, CODE + 3, 0x4f4, 0x0030, nullptr },          // SS to [BX+SI-12]
		{ { 0x8c, 0x6f, 0x20 }, CODE + 3, 0x520, 0x0000, nullptr },          // CS to [BX+20h]
		{ { 0x8c, 0x3e, 0x00, 0x02 }, CODE + 4, 0x600, 0x0040, nullptr },    // DS to [200h]
		{ { 0x8e, 0x60, 0xf4 }, CODE + 3, 0, 0, "ES" },                      // ES from [BX+SI-12]
		{ { 0x8e, 0xf8 }, CODE + 2, 0, 0, "DS" },                            // DS from AX
		{ { 0x8e, 0xb6, 0x00, 0x01 }, CODE + 5, 0, 0, "SS" },                // SS from [BP+100h], the HLT at once
	};
	const std::pair<const char *, const cpu_test_core *> cores[] = {
		{ "8086", &i8086_core }, { "8088", &i8088_core }, { "80186", &i80186_core }, { "80188", &i80188_core },
		{ "80286", &i80286_core },
	};
	for (const auto &[name, c] : cores)
		for (const field_case &f : cases)
		{
			SCOPED_TRACE(testing::Message() << name << " " << std::hex << int(f.code[0]) << " " << int(f.code[1]));
			start(*c);
			load(CODE, f.code);
			load(CODE + uint32_t(f.code.size()), { 0xf4 });
			set_vector(6, 0x0900);
			load(0x4f4, { 0x34, 0x12 });
			load(0x400, { 0x34, 0x12 });
			load(0x520, { 0xff, 0xff });
			set_reg("DS", 0x0040);
			set_reg("SS", 0x0030);
			set_reg("BX", 0x100);
			set_reg("AX", 0x1234);
			step();
			const bool i286 = c == &i80286_core;
			if (i286 && f.code[0] == 0x8c)
			{
				EXPECT_EQ(reg("PC"), 0x0900u);
				continue;
			}
			EXPECT_EQ(reg("PC"), i286 ? CODE + f.code.size() : f.next);
			if (f.stored_at != 0)
			{
				EXPECT_EQ(word_at(f.stored_at), f.stored);
			}
			if (f.loaded != nullptr)
			{
				EXPECT_EQ(reg(f.loaded), i286 ? (f.loaded[0] == 'E' ? 0u : f.loaded[0] == 'D' ? 0x40u : 0x30u) : 0x1234u);
			}
		}
}

TEST_F(i8088_test, PortsOnTheByteBus)
{
	run_case(cpu_case("IN AX,61h on the 8088").source("in ax, 0x61").port_input({ 0x12, 0x34 }).expect_reg("AX", 0x3412)
		         .expect_port(false, 0x61, 0x12).expect_port(false, 0x62, 0x34));
	run_case(cpu_case("OUT DX,AL").source("out dx, al").regs({ { "DX", 0x3f8 }, { "AX", 0x5a } }).expect_port(true, 0x3f8, 0x5a));
}

TEST_F(i80188_test, StringPortsAndTheOverride)
{
	run_case(cpu_case("ES: OUTSB reads ES:SI").source("cpu 186\nes outsb").regs({ { "ES", 0x2000 }, { "DX", 0x80 }, { "SI", 4 } })
		         .mem(0x20004, { 0x99 }).expect_reg("SI", 5).expect_port(true, 0x80, 0x99));
	run_case(cpu_case("INSB writes ES:DI whatever the prefix").source("cpu 186\nds insb").regs({ { "ES", 0x3000 }, { "DX", 0x80 } })
		         .port_input({ 0x42 }).expect_mem(0x30000, { 0x42 }).expect_reg("DI", 1).expect_port(false, 0x80, 0x42));
}


// The cycles charged when each access reaches the bus: PUSH ES and CS charge
// before their write, PUSH SS and DS after it; INS and OUTS before their
// port and memory accesses, the other string forms after theirs.
TEST_F(i86_test, ChargePointsOfSegmentPushesAndPortStrings)
{
	struct charge_case
	{
		const cpu_test_core *core;
		const char *source;
		int64_t at;       // cycles charged when every access is made
		int32_t total;
	};
	const charge_case cases[] = {
		{ &i8088_core, "push es", 14, 14 },
		{ &i8088_core, "push cs", 14, 14 },
		{ &i8088_core, "push ss", 0, 14 },
		{ &i8088_core, "push ds", 0, 14 },
		{ &i80188_core, "cpu 186\ninsb", 14, 14 },
		{ &i80188_core, "cpu 186\noutsb", 14, 14 },
		{ &i80188_core, "movsb", 0, 14 },
	};
	for (const charge_case &c : cases)
	{
		SCOPED_TRACE(c.source);
		start(*c.core, c.source);
		set_reg("SI", 0x7000);
		set_reg("DI", 0x7100);
		set_port_input({ 0x42 });
		watch_memory(0x7000, 0x7fff);
		clear_recorder();
		EXPECT_EQ(step(), c.total);
		std::vector<bus_access> seen = memory_accesses();
		seen.insert(seen.end(), ports().begin(), ports().end());
		ASSERT_FALSE(seen.empty());
		for (const bus_access &a : seen)
			EXPECT_EQ(a.cycle, c.at) << std::hex << a.address;
	}
}
TEST_F(i80186_test, TheAdditions)
{
	run_case(cpu_case("PUSHA with SP 100h").source("cpu 186\npusha").reg("SP", 0x0100).expect_mem(0xf6, { 0x00, 0x01 })
		         .expect_reg("SP", 0xf0));
	run_case(cpu_case("IMUL 4000h by imm8 2").source("cpu 186\nimul ax, bx, 2").reg("BX", 0x4000).expect_reg("AX", 0x8000)
		         .expect_reg("FLAGS", 0x0801));
	run_case(cpu_case("PUSH imm8 FFh").source("cpu 186\npush byte -1").expect_mem(0x7ffe, { 0xff, 0xff }));
}

TEST_F(i80286_test, PushSpPushesTheOldValue)
{
	run_case(cpu_case("PUSH SP on the 80286 pushes the old SP").source("push sp").reg("SP", 0x0100).expect_mem(0xfe, { 0x00, 0x01 }));
}

TEST_F(i86_test, BoundRaisesFiveAtItsOwnAddress)
{
	for (int index : { 0xffff, 1, 2 })
	{
		start(i80186_core, "cpu 186\nes\nbound si, [0x100]");
		load(0x100, { 0xff, 0xff, 0x01, 0x00 });
		set_vector(5, 0x0900);
		set_reg("SI", uint64_t(index));
		step();
		const bool out = index == 2;
		EXPECT_EQ(reg("PC"), out ? 0x0900u : CODE + 5) << index;
		if (out)
		{
			EXPECT_EQ(word_at(0x7ffa), CODE) << "the pushed offset is the BOUND's first prefix";
		}
	}
}

TEST_F(i86_test, InterruptFlagAndTrapSteps)
{
	// STI;CLI keeps a pending INTR out; STI;NOP takes it after the NOP
	for (const char *second : { "cli", "nop" })
	{
		start(i8086_core, std::string("sti\n") + second + "\nnop");
		set_vector(0x30, 0x0900);
		set_irq_vector(0x30);
		assert_irq();
		step();
		const bool taken = std::string(second) == "nop";
		EXPECT_EQ(reg("PC"), taken ? 0x0900u : CODE + 2) << second;
		if (taken)
		{
			EXPECT_EQ(word_at(0x7ffa), CODE + 2);
		}
	}
	// IRET to code with TF: one instruction, then interrupt 1
	start(i8086_core, "iret");
	load(0x7000, { 0x00, 0x06, 0x00, 0x00, 0x00, 0x01 });   // IP 0600, CS 0, flags TF
	load(0x600, { 0x40, 0x40 });                            // inc ax, inc ax
	set_reg("SP", 0x7000);
	set_vector(1, 0x0900);
	step();
	EXPECT_EQ(reg("AX"), 1u);
	EXPECT_EQ(reg("PC"), 0x0900u);
	EXPECT_EQ(word_at(0x7000), 0x0601u);
	EXPECT_EQ(word_at(0x7004) & 0x0100, 0x0100u) << "the trap frame keeps TF";
}

TEST_F(i86_test, RepeatedMoveStopsAtTheBudgetAndResumes)
{
	start(i8086_core, "es\nrep movsb\nnop");
	std::vector<uint8_t> source(100);
	for (size_t i = 0; i < source.size(); i++)
		source[i] = uint8_t(i + 1);
	load(0x1000, source);
	set_reg("SI", 0x1000);
	set_reg("DI", 0x2000);
	set_reg("CX", 100);
	execute(100);
	EXPECT_GT(reg("CX"), 0u);
	EXPECT_EQ(reg("PC"), CODE);
	EXPECT_EQ(state()->rep_in_progress, 1);
	int slices = 1;
	while (reg("PC") == CODE && slices < 100)
	{
		execute(100);
		slices++;
	}
	EXPECT_EQ(reg("CX"), 0u);
	EXPECT_GT(reg("PC"), CODE);
	for (size_t i = 0; i < source.size(); i++)
		ASSERT_EQ(peek(uint32_t(0x2000 + i)), source[i]) << i;
	EXPECT_EQ(peek(0x2000 + 100), 0);
}

// Any number of overrides may follow REP, the last one winning: 64 CS and
// an ES before MOVSB copy from ES. A run of overrides as long as a segment
// never ends (IP comes round to it again): it spins at its first prefix, and
// each slice still ends, also when the repeat was suspended.
TEST_F(i86_test, RepeatTakesAnyNumberOfOverrides)
{
	ASSERT_TRUE(start(i8086_core, "db 0xf3\ntimes 64 db 0x2e\nes\nmovsb\nnop\n"));
	set_reg("ES", 0x0100);
	load(0x1000, { 0x11, 0x22, 0x33 });
	set_reg("SI", 0);
	set_reg("DI", 0x2000);
	set_reg("CX", 3);
	execute(1000);
	EXPECT_EQ(reg("CX"), 0u);
	EXPECT_EQ(reg("SI"), 3u);
	EXPECT_EQ(reg("DI"), 0x2003u);
	EXPECT_EQ(peek(0x3000), 0x11);
	EXPECT_EQ(peek(0x3002), 0x33);
	EXPECT_GT(reg("PC"), CODE + 67);

	for (int suspended : { 0, 1 })
	{
		start(i8086_core);
		load(0, std::vector<uint8_t>(0x100000, 0x26));
		load(CODE, { 0xf3 });
		set_reg("CX", 3);
		state()->rep_in_progress = uint8_t(suspended);
		EXPECT_GE(execute(1000), 1000) << suspended;
		EXPECT_EQ(reg("PC"), CODE) << suspended;
		EXPECT_EQ(reg("CX"), 3u) << suspended;
	}
}

// STI and a repeated move are one unit: a move stopped by the budget
// restarts at the STI, and an INTR taken there returns to the STI.
TEST_F(i86_test, RepeatAfterStiRestartsAtTheSti)
{
	for (bool intr : { false, true })
	{
		start(i8086_core, "sti\nrep movsb\nnop");
		load(0x0900, { 0xcf });   // iret
		set_vector(0x30, 0x0900);
		set_reg("SI", 0x1000);
		set_reg("DI", 0x2000);
		set_reg("CX", 100);
		if (intr)
		{
			set_irq_vector(0x30);
			assert_irq();
		}
		execute(100);
		EXPECT_GT(reg("CX"), 0u) << intr;
		EXPECT_EQ(state()->rep_in_progress, 1) << intr;
		if (intr)
		{
			EXPECT_EQ(reg("PC"), 0x0900u);
			EXPECT_EQ(word_at(0x7ffa), CODE) << "the pushed offset is the STI's";
			clear_irq();
		}
		else
			EXPECT_EQ(reg("PC"), CODE);
		for (int slices = 0; reg("CX") != 0 && slices < 100; slices++)
			execute(100);
		EXPECT_EQ(reg("CX"), 0u) << intr;
		EXPECT_EQ(reg("DI"), 0x2000u + 100) << intr;
	}
}

/* ----- the 80286 ----- */

TEST_F(i86_test, TheA20LineMasksDataAccesses)
{
	for (int a20 : { 0, 1 })
	{
		start(i80286_core, "mov al, [es:0x10]");
		set_reg("ES", 0xffff);
		load(0, { 0x11 });
		load(0x100000, { 0x22 });
		load(0x10, { 0x33 });
		set_line(I286_A20_LINE, a20);
		step();
		EXPECT_EQ(reg("AX") & 0xff, a20 ? 0x22u : 0x11u);
	}
}

TEST_F(i86_test, SystemInstructionsOfThe80286)
{
	// SGDT writes five bytes
	start(i80286_core, "lgdt [0x100]\nsgdt [0x200]");
	load(0x100, { 0x2f, 0x00, 0x00, 0x10, 0x02 });
	load(0x200, std::vector<uint8_t>(6, 0xee));
	step();
	step();
	for (uint32_t i = 0; i < 6; i++)
		EXPECT_EQ(peek(0x200 + i), i < 5 ? peek(0x100 + i) : 0xee) << i;
	// LMSW 0 keeps PE; CLTS in real mode clears TS
	start(i80286_core, "mov ax, 9\nlmsw ax\nxor ax, ax\nlmsw ax\nsmsw bx");
	for (int i = 0; i < 5; i++)
		step();
	EXPECT_EQ(reg("BX"), 1u);
	// SLDT in real mode raises 6 past its ModR/M byte
	start(i80286_core, "sldt ax");
	set_vector(6, 0x0900);
	step();
	EXPECT_EQ(reg("PC"), 0x0900u);
	EXPECT_EQ(word_at(0x7ffa), CODE + 3);
	// LLDT at CPL 3 raises 13 and leaves LDTR; the IDT's gate 13 is empty, so the three words stay pushed
	start(i80286_core, "mov ax, 1\nlmsw ax\nnop\nlldt ax\nnop");
	for (int i = 0; i < 3; i++)
		step();
	set_reg("CS", 3);   // the linear PC stays; CPL 3
	step();
	EXPECT_EQ(state()->ldtr.sel, 0u);
	EXPECT_EQ(reg("SP"), 0x8000u - 6);
	EXPECT_EQ(word_at(0x7ffc), 3u);
}

/* ----- the PC advance against the disassembler ----- */

bool leaves_pc(const std::vector<uint8_t> &op)
{
	const uint8_t o = op[0];
	const uint8_t reg = op.size() > 1 ? (op[1] >> 3) & 7 : 0;
	if ((o >= 0x70 && o <= 0x7f) || (o >= 0xe0 && o <= 0xe3) || (o >= 0xe8 && o <= 0xeb) || (o >= 0xc2 && o <= 0xc3) ||
	    (o >= 0xca && o <= 0xcf) || o == 0x9a || o == 0x9d || o == 0xf4 || o == 0x62 || o == 0xd4)
		return true;
	if ((o == 0xf6 || o == 0xf7) && reg >= 6)
		return true;   // a divide error
	if (o == 0xff && reg >= 2 && reg <= 5)
		return true;
	// prefixes, STI and the SS loads run the next instruction too; undefined opcodes stay
	if (o == 0x26 || o == 0x2e || o == 0x36 || o == 0x3e || o == 0xf0 || o == 0xf2 || o == 0xf3 || o == 0xfb ||
	    o == 0x17 || (o == 0x8e && reg == 2) || o == 0x0f || (o >= 0x63 && o <= 0x67) || o == 0xd6 || o == 0xf1 ||
	    o == 0x9b)
		return true;
	return false;
}

TEST_F(i80186_test, PcAdvanceMatchesDisassembledLength)
{
	pc_advance_plan plan;
	for (int o = 0; o < 256; o++)
		for (uint8_t m : { 0x00, 0x06, 0x46, 0x86, 0xc1 })
			plan.opcodes.push_back({ uint8_t(o), m, 0x10, 0x00, 0x02, 0x00 });
	plan.filler = { 0x90 };
	plan.branches = leaves_pc;
	plan.address = CODE;
	plan.registers = { { "DS", 0x2000 }, { "ES", 0x2000 }, { "SS", 0 }, { "SP", 0x8000 }, { "CX", 2 }, { "BX", 0x10 },
		               { "SI", 0 }, { "DI", 0 }, { "BP", 0 }, { "FLAGS", 0 } };
	plan.data_words = {};
	plan.minimum = 900;
	check_pc_advance(plan);
}

/* ----- the debugger ----- */

// x86run under the debugger: a command file steps over an INT and a REP
// MOVSB and runs on to the pass trap; the transcript equals its golden text.
TEST(i86_debugger, StepsOverAnInterruptAndARepeatedMove)
{
	asm_program program;
	ASSEMBLE_OR_SKIP(ASM_X86_16,
	                 "cpu 8086\n"
	                 "start: xor ax, ax\n"
	                 "mov es, ax\n"
	                 "mov word [es:0x80], handler\n"
	                 "mov [es:0x82], cs\n"
	                 "push cs\n"
	                 "pop es\n"
	                 "int 0x20\n"
	                 "mov si, start\n"
	                 "mov di, 0x8000\n"
	                 "mov cx, 0x40\n"
	                 "cld\n"
	                 "rep movsb\n"
	                 "pass: jmp pass\n"
	                 "handler: mov bx, 0x1234\n"
	                 "iret\n",
	                 0x100, program);
	temp_dir dir;
	std::ofstream(dir / "prog.bin", std::ios::binary)
		.write(reinterpret_cast<const char *>(program.bytes.data()), std::streamsize(program.bytes.size()));
	ASSERT_TRUE(dir.write("t.cmd", "step 6\nover\nprint bx\nstep 4\nover\nprint cx\nprint di\ngo\n"));
	char pass[16];
	std::snprintf(pass, sizeof(pass), "0x%X", unsigned(program.labels["pass"]));
	int status = -1;
	const std::string output = outside_tool_output(
		"cd '" + dir.path() + "' && '" X86RUN_PATH "' -pass " + pass + " -debug -debugscript t.cmd prog.bin </dev/null", &status);
	EXPECT_EQ(status, 0) << output;
	const std::string transcript = golden_mask(golden_mask(output, "VOXA new debugger version ", "<build>"),
	                                           "x86run: passed after ", "<cycles and time>");
	EXPECT_EQ(transcript, golden_expect(GOLDEN_DIR + "debug.out", transcript));
}

// A write watchpoint hit in the middle of a slice that began without the
// instruction hook asks for it: the CPU stops at the very next instruction,
// the PC the stop message gives, on every variant.
class i86_watch : public debugtest::debug_fixture
{
};

TEST_F(i86_watch, WatchpointHitMidSliceStopsAtTheNextInstruction)
{
	struct variant
	{
		const char *name;
		const cpu_test_core *core;
		const char *written;   // the access the watchpoint sees
	};
	const variant variants[] = {
		{ "8086", &i8086_core, "word" },   { "8088", &i8088_core, "byte" },   { "80186", &i80186_core, "word" },
		{ "80188", &i80188_core, "byte" }, { "80286", &i80286_core, "word" },
	};
	for (const variant &v : variants)
	{
		SCOPED_TRACE(v.name);
		boot(*v.core);
		for (const auto &r : v.core->case_registers)
			set_reg(r.first, r.second);
		set_reg("PC", CODE);
		asm_program code;
		ASSERT_TRUE(load_asm(R"(
	mov ax, 5
	mov bx, 0x2000
	nop
	mov [bx], ax
next:	inc ax
	nop
spin:	jmp spin
)", CODE, &code));
		stops.clear();
		console.clear();
		turn = 0;
		setup_debugger();
		const std::vector<uint64_t> ax_at_stop = run_into_write_watchpoint(0x2000, 1, "AX", 200);
		const uint32_t next = code.labels.at("next");
		char message[96];
		std::snprintf(message, sizeof(message), "Stopped at watchpoint 1 writing %s to 00002000 (PC=%X) (data=5)\n",
		              v.written, next);
		EXPECT_EQ(console_text(), message);
		EXPECT_EQ(stops, (std::vector<uint32_t>{ next }));
		EXPECT_EQ(ax_at_stop, (std::vector<uint64_t>{ 5 })) << "stopped before the instruction after the write";
		EXPECT_EQ(reg("AX"), 6u);
		EXPECT_EQ(peek(0x2000), 0x05);
		EXPECT_EQ(peek(0x2001), 0x00);
	}
}

} // namespace
