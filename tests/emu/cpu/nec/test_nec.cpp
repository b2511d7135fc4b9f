// The NEC V-series core: the self-checking programs through nec86run on
// every variant (the V30MZ's too), the state and the PSW, the effective
// addresses, the queue and the packed cycle constants, prefixes and repeated
// strings, the 0x0F page, the frame and interrupt instructions, the halted
// state, the invalid forms and the debugger hook.
#include "cputest.h"
#include "devicecheck.h"
#include "golden.h"
#include "outside_tool.h"
#include "tempdir.h"

#include "emu/cpu/nec/nec.h"
#include "emu/debug/debugcpu.h"
#include "emu/emuopts.h"
#include "emu/fileio.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/runloop.h"
#include "emu/state.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CODE = 0x0500;   // 0000:0500, above the interrupt vectors

const std::vector<std::pair<const char *, uint64_t>> case_regs = {
	{ "DS0", 0 }, { "DS1", 0 }, { "SS", 0 }, { "SP", 0x8000 }
};

// "PC" written as 0000:PC; read as the linear PS*16+IP.
const std::vector<cpu_test_register> pc_register = {
	{ "PC", nullptr, 0, 0, [](cpu_test &t) { return t.reg(int(NEC_PC)); },
	  [](cpu_test &t, uint64_t v) {
		  t.set_reg("PS", 0);
		  t.set_reg("IP", v);
	  } },
};

// A step starts with a full prefetch queue, so that the cycles of a case
// are its instruction's own, and runs a string that the budget suspends to
// its end.
int32_t full_queue_step(cpu_test &t)
{
	nec_state *s = t.context<nec_state>();
	s->queue_count = int8_t(s->queue_size);
	s->queue_flush = 0;
	int32_t cycles = t.execute(1);
	while (s->resume)
	{
		s->queue_count = int8_t(s->queue_size);
		cycles += t.execute(1);
	}
	return cycles;
}

const cpu_test_core v20_core = { v20_get_info, 8000000, 20, 8, 16, nullptr, CODE, case_regs, ASM_X86_16,
	                             full_queue_step, pc_register };
const cpu_test_core v30_core = { v30_get_info, 8000000, 20, 16, 0, nullptr, CODE, case_regs, ASM_X86_16,
	                             full_queue_step, pc_register };
const cpu_test_core v33_core = { v33_get_info, 8000000, 20, 16, 0, nullptr, CODE, case_regs, ASM_X86_16,
	                             full_queue_step, pc_register };
const cpu_test_core *const variants[3] = { &v20_core, &v30_core, &v33_core };

class nec_test : public cpu_test
{
protected:
	nec_test() : cpu_test(v30_core) {}

	// A fresh machine of the core with the case registers and the source at CODE.
	void start(const cpu_test_core &c, const std::string &source = "")
	{
		boot(c, true);
		for (const auto &r : c.case_registers)
			set_reg(r.first, r.second);
		set_reg("PC", CODE);
		if (!source.empty())
		{
			ASSERT_TRUE(load_asm("cpu 186\n" + source, CODE));
		}
	}
	nec_state *state() { return context<nec_state>(); }
	uint16_t word_at(uint32_t a) { return uint16_t(peek(a) | peek(a + 1) << 8); }
	// The vector, and nops at its handler.
	void set_vector(int vector, uint32_t offset)
	{
		load(uint32_t(vector) * 4, { uint8_t(offset), uint8_t(offset >> 8), 0, 0 });
		load(offset, { 0x90, 0x90, 0x90, 0x90 });
	}
	size_t logged_count(const std::string &text)
	{
		size_t n = 0;
		for (const std::string &line : logged())
			n += line.find(text) != std::string::npos ? 1 : 0;
		return n;
	}
};

/* ----- the self-checking programs, through the runner ----- */

std::string program_source(const std::string &name, const std::string &defines = "")
{
	std::ifstream common(std::string(DRUX_X86_COMMON)), program(std::string(DRUX_NEC_PROGRAMS) + "/" + name);
	std::stringstream text;
	text << defines << common.rdbuf() << program.rdbuf();
	return text.str();
}

struct program_run
{
	const char *program;
};

class nec_programs : public ::testing::TestWithParam<program_run>
{
};

TEST_P(nec_programs, PassOnEveryVariant)
{
	const program_run &run = GetParam();
	// the V30MZ runs the programs' forms of that chip
	for (const char *cpu : { "v20", "v30", "v33", "v30mz" })
	{
		asm_program program;
		ASSEMBLE_OR_SKIP(ASM_X86_16,
		                 program_source(run.program, std::string(cpu) == "v30mz" ? "%define V30MZ\n" : ""), 0x100,
		                 program);
		temp_dir dir;
		std::ofstream(dir / "prog.com", std::ios::binary)
			.write(reinterpret_cast<const char *>(program.bytes.data()), std::streamsize(program.bytes.size()));
		ASSERT_EQ(program.labels.count("pass"), 1u);
		char pass[16];
		std::snprintf(pass, sizeof(pass), "0x%X", unsigned(program.labels["pass"]));
		int status = -1;
		const std::string output = outside_tool_output(std::string("'" NEC86RUN_PATH "' -cpu ") + cpu + " -pass " + pass +
		                                                   " " + (dir / "prog.com") + " 2>&1",
		                                               &status);
		EXPECT_EQ(status, 0) << cpu << ":\n" << output;
		EXPECT_NE(output.find("nec86run: passed"), std::string::npos) << cpu << ":\n" << output;
	}
}

const program_run program_runs[] = {
	{ "nec.asm" },
	{ "base.asm" },
	{ "../../i86/programs/bench.asm" },
};

std::string program_name(const ::testing::TestParamInfo<program_run> &info)
{
	std::string name = info.param.program;
	name = name.substr(name.rfind('/') + 1);
	return name.substr(0, name.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Programs, nec_programs, ::testing::ValuesIn(program_runs), program_name);

TEST(nec86run, RefusesBadInput)
{
	int status = -1;
	std::string output = outside_tool_output("'" NEC86RUN_PATH "' -cpu 8086 x.com 2>&1", &status);
	EXPECT_NE(status, 0);
	EXPECT_NE(output.find("unknown CPU 8086"), std::string::npos) << output;
	output = outside_tool_output("'" NEC86RUN_PATH "' /nonexistent.com 2>&1", &status);
	EXPECT_NE(status, 0);
	temp_dir dir;
	dir.write("p.com", std::string(1, '\xeb') + std::string(1, '\xfe'));
	output = outside_tool_output("'" NEC86RUN_PATH "' " + (dir / "p.com") + " 2>&1", &status);
	EXPECT_NE(status, 0);
	EXPECT_NE(output.find("no `pass` label"), std::string::npos) << output;
	output = outside_tool_output("'" NEC86RUN_PATH "' -pass 0x100 " + (dir / "p.com") + " 2>&1", &status);
	EXPECT_EQ(status, 0) << output;
	EXPECT_NE(output.find("emulated MHz"), std::string::npos) << output;
}

/* ----- state, reset and the PSW ----- */

TEST_F(nec_test, ResetAndTheLinearPc)
{
	boot(v30_core);
	EXPECT_EQ(reg(int(NEC_PC)), 0xffff0u);
	EXPECT_EQ(reg("PS"), 0xffffu);
	EXPECT_EQ(reg("F"), 0x8000u);
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_FLAGS)), "M...............");
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_REGISTER + NEC_PC)), "PC:FFFF0");
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + NEC_POLL_LINE), 1);
	struct linear_case
	{
		uint16_t ps;
		uint32_t write;
		uint16_t new_ps, new_ip;
	};
	for (const linear_case &c : { linear_case{ 0x1000, 0x12345, 0x1000, 0x2345 }, linear_case{ 0x1000, 0x22345, 0x2234, 0x0005 },
	                              linear_case{ 0x1000, 0x00100, 0x0010, 0x0000 } })
	{
		set_reg("PS", c.ps);
		set_reg(int(NEC_PC), c.write);
		EXPECT_EQ(reg("PS"), c.new_ps) << std::hex << c.write;
		EXPECT_EQ(reg("IP"), c.new_ip) << std::hex << c.write;
	}
	// "PC:%04X": four digits at least, five above FFFFh
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_REGISTER + NEC_PC)), "PC:0100");
	// the variants: the V25 is a V20 on an 8-bit bus, the V35 a V30
	cpuinfo info{};
	v30_get_info(nullptr, nullptr, DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_PROGRAM, &info);
	EXPECT_EQ(info.i, 16);
	v25_get_info(nullptr, nullptr, DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_IO, &info);
	EXPECT_EQ(info.i, 8);
	v35_get_info(nullptr, nullptr, DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_IO, &info);
	EXPECT_EQ(info.i, 16);
}

// Bits 1, 3, 5 and 12-14 are never set; unpacking then packing gives the
// word back without them.
TEST_F(nec_test, PswPacking)
{
	boot(v30_core);
	nec_state *s = state();
	for (uint16_t w : { uint16_t(0xffff), uint16_t(0x0000), uint16_t(0x8000), uint16_t(0x0001), uint16_t(0x0004),
	                    uint16_t(0x0010), uint16_t(0x0040), uint16_t(0x0080), uint16_t(0x0100), uint16_t(0x0200),
	                    uint16_t(0x0400), uint16_t(0x0800), uint16_t(0x702a), uint16_t(0x8ed5) })
	{
		nec_unpack_flags(s, w);
		EXPECT_EQ(nec_pack_flags(s), w & 0x8fd5) << std::hex << w;
	}
	set_reg("F", 0xffff);
	EXPECT_EQ(reg("F"), 0x8fd5u);
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_FLAGS)), "M...ODITSZ.A.P.C");
	// the lazy values: S from the sign, Z from a zero value, P from the low byte
	s->SignVal = -5;
	s->ZeroVal = 0;
	s->ParityVal = 0x103;
	s->CarryVal = 0x10000;
	EXPECT_EQ(nec_pack_flags(s) & 0xc5, 0xc5);
}

/* ----- effective addresses and the bus ----- */

TEST_F(nec_test, EffectiveAddressesAndTheirSegments)
{
	// DS0 = 1000h, SS = 2000h, DS1 = 3000h; BW 10h, BP 20h, IX 1h, IY 2h
	const std::vector<std::pair<const char *, uint64_t>> regs = {
		{ "DS0", 0x1000 }, { "SS", 0x2000 }, { "DS1", 0x3000 }, { "BW", 0x10 }, { "BP", 0x20 }, { "IX", 1 }, { "IY", 2 }
	};
	struct ea_case
	{
		const char *operand;
		uint32_t    linear;
	};
	const ea_case cases[] = {
		{ "[bx+si]", 0x10011 },     { "[bx+di]", 0x10012 },       { "[bp+si]", 0x20021 },       { "[bp+di]", 0x20022 },
		{ "[si]", 0x10001 },        { "[di]", 0x10002 },          { "[0x1234]", 0x11234 },      { "[bx]", 0x10010 },
		{ "[bx+si+4]", 0x10015 },   { "[bx+di+4]", 0x10016 },     { "[bp+si+4]", 0x20025 },     { "[bp+di+4]", 0x20026 },
		{ "[si+4]", 0x10005 },      { "[di+4]", 0x10006 },        { "[bp+4]", 0x20024 },        { "[bx+4]", 0x10014 },
		{ "[bx+si+0x400]", 0x10411 }, { "[bx+di+0x400]", 0x10412 }, { "[bp+si+0x400]", 0x20421 }, { "[bp+di+0x400]", 0x20422 },
		{ "[si+0x400]", 0x10401 },  { "[di+0x400]", 0x10402 },    { "[bp+0x400]", 0x20420 },    { "[bx+0x400]", 0x10410 },
		// overrides replace the default, the last prefix wins
		{ "[es:bp+si]", 0x30021 },  { "[ds:bp+4]", 0x10024 },     { "[ss:bx]", 0x20010 },
		{ "[bx-128]", 0x1ff90 },
	};
	std::vector<cpu_case> list;
	for (const ea_case &c : cases)
		list.push_back(cpu_case(c.operand).source(std::string("mov ax, ") + c.operand).regs(regs)
		                   .mem(c.linear, { 0xcd, 0xab }).expect_reg("AW", 0xabcd));
	list.push_back(cpu_case("es cs ss: the last prefix").source("db 0x26, 0x2e, 0x36\nmov ax, [bx]").regs(regs)
	                   .mem(0x20010, { 0x11, 0x22 }).expect_reg("AW", 0x2211));
	list.push_back(cpu_case("BW FFFF + IX 2 wraps").source("mov ax, [bx+si]").regs(regs).reg("BW", 0xffff).reg("IX", 2)
	                   .mem(0x10001, { 0x34, 0x12 }).expect_reg("AW", 0x1234));
	list.push_back(cpu_case("FFFF:0010 reaches 00000").source("mov al, [0x10]").reg("DS0", 0xffff)
	                   .mem(0, { 0x5a }).expect_reg("AW", 0x5a));
	run_cases(list);
}

// A word at an odd address is two byte accesses on the 16-bit bus, low
// first; an even one is one access; the 8-bit bus always splits.
TEST_F(nec_test, WordAccessesOfTheByteBus)
{
	for (uint32_t at : { 0x7000u, 0x7001u })
	{
		start(v20_core, "mov ax, [bx]");
		set_reg("BW", at);
		load(at, { 0x11, 0x22 });
		watch_memory(0x7000, 0x7003);
		step();
		EXPECT_EQ(reg("AW"), 0x2211u);
		ASSERT_EQ(memory_accesses().size(), 2u) << at;
		EXPECT_EQ(memory_accesses()[0].address, at);
		EXPECT_EQ(memory_accesses()[1].address, at + 1);
	}
}

/* ----- the queue and the packed cycle constants ----- */

TEST_F(nec_test, QueueFillByVariant)
{
	struct queue_case
	{
		const cpu_test_core *core;
		int8_t before;
		int cycles;        // of mov ax, 1234h (3 bytes, 4/4/2)
		int8_t after;
	};
	const queue_case cases[] = {
		{ &v30_core, 6, 4, 5 },   // three fetched, two refilled in its 4 cycles
		{ &v30_core, 1, 6, 1 },   // two missing: the first hidden, the second paid
		{ &v20_core, 1, 12, 1 },  // fill 4: both missing bytes paid
		{ &v20_core, 4, 4, 2 },
		{ &v33_core, 1, 3, 1 },   // fill 1, 2 cycles
	};
	for (const queue_case &c : cases)
	{
		start(*c.core, "mov ax, 0x1234");
		state()->queue_count = c.before;
		state()->queue_flush = 0;
		EXPECT_EQ(execute(1), c.cycles) << c.core->program_data_bits << " " << int(c.before);
		EXPECT_EQ(state()->queue_count, c.after) << c.core->program_data_bits << " " << int(c.before);
	}
	// twelve prefixes and a nop (27 cycles) from an empty queue: the V20
	// hides 6 of the 13 missing bytes and pays 7 fill times
	start(v20_core, "times 12 db 0x2e\nnop");
	state()->queue_count = 0;
	state()->queue_flush = 0;
	EXPECT_EQ(execute(27), 27 + 7 * 4);
	EXPECT_EQ(state()->queue_count, 0);
	// a transfer empties it
	start(v30_core, "jmp short next\nnext: nop");
	step();
	EXPECT_EQ(state()->queue_count, 6);
	start(v30_core, "jc next\nnext: nop");
	step();
	EXPECT_EQ(state()->queue_count, 0);
}

// The queue's fill is part of the saved state: the instruction after a load
// takes the cycles it took after the save.
TEST_F(nec_test, TheQueueComesBackWithALoadedState)
{
	start(v20_core, "mov ax, 0x1234");
	state()->queue_count = 4;
	state()->queue_flush = 0;
	const std::vector<std::vector<uint8_t>> saved = devicecheck::saved_items(machine);
	EXPECT_EQ(execute(1), 4);
	EXPECT_EQ(state()->queue_count, 2);
	devicecheck::restore_items(machine, saved);
	EXPECT_EQ(execute(1), 4);
	EXPECT_EQ(state()->queue_count, 2);
}

// Each variant pays its column of the packed constants a/b/c.
TEST_F(nec_test, TimingColumns)
{
	struct timing_case
	{
		const char *source;
		int a, b, c;
	};
	const timing_case cases[] = {
		{ "pushf", 12, 8, 3 },
		{ "int3", 12 + 50, 8 + 50, 3 + 24 },
		{ "into", 3, 3, 3 },
		{ "add [bx], al", 16, 16, 7 },
		{ "cmp [bx], al", 11, 11, 6 },
		{ "xchg [bx], al", 16, 18, 8 },
		{ "stosw", 8, 4, 3 },
		{ "in ax, 0x41", 13, 13, 7 },
		{ "in ax, 0x40", 13, 9, 5 },
		{ "enter 8, 0", 23, 23, 23 },
		{ "enter 8, 1", 23, 23, 23 },
		{ "enter 8, 3", 23 + 32, 23 + 32, 23 + 32 },
		{ "leave", 8, 8, 8 },
		{ "db 0x63, 0x10", 12 + 50, 8 + 50, 3 + 24 },   // brkn
		{ "div bl", 12 + 43, 8 + 43, 3 + 43 },          // by zero: the entry and the divide count
		{ "shl ax, cl", 7 + 3, 7 + 3, 2 + 3 },
	};
	for (const timing_case &t : cases)
		for (int v = 0; v < 3; v++)
		{
			start(*variants[v], t.source);
			set_reg("BW", 0x7000);
			set_reg("CW", 3);
			set_reg("BP", 0x7800);
			set_reg("AW", 0);
			EXPECT_EQ(step(), v == 0 ? t.a : v == 1 ? t.b : t.c) << t.source << " on " << variants[v]->program_data_bits
			                                                     << "/" << v;
		}
}

/* ----- prefixes and repeated strings ----- */

TEST_F(nec_test, RepeatPrefixes)
{
	const std::vector<std::pair<const char *, uint64_t>> regs = { { "IX", 0x1000 }, { "IY", 0x2000 } };
	run_cases({
		cpu_case("rep movsb, CW 0: 2 cycles, nothing moves").source("rep movsb").regs(regs).reg("CW", 0)
			.expect_reg("IX", 0x1000).expect_reg("IY", 0x2000).cycles(2),
		cpu_case("rep es movsb, CW 0: 4 cycles").source("db 0xf3, 0x26, 0xa4").regs(regs).reg("CW", 0).cycles(4),
		cpu_case("repne cmpsb, CW 0").source("repne cmpsb").regs(regs).reg("CW", 0).reg("F", 0x8001)
			.expect_reg("IX", 0x1000).expect_reg("F", 0x8001).cycles(2),
		cpu_case("repc stosb, CW 0").code({ 0x65, 0xaa }).regs(regs).reg("CW", 0).reg("F", 0x8001)
			.expect_reg("IY", 0x2000).cycles(2),
		cpu_case("repnc lodsw, CW 0").code({ 0x64, 0xad }).regs(regs).reg("CW", 0).reg("AW", 0x1234)
			.expect_reg("AW", 0x1234).expect_reg("IX", 0x1000).cycles(2),
		cpu_case("rep movsw, CW 3").source("rep movsw").regs(regs).reg("CW", 3)
			.mem(0x1000, { 1, 2, 3, 4, 5, 6 }).expect_mem(0x2000, { 1, 2, 3, 4, 5, 6 })
			.expect_reg("CW", 0).expect_reg("IX", 0x1006).expect_reg("IY", 0x2006).cycles(2 + 3 * 16),
		cpu_case("repe cmpsb stops at the difference").source("repe cmpsb").regs(regs).reg("CW", 10)
			.mem(0x1000, { 0x41, 0x42, 0x43 }).mem(0x2000, { 0x41, 0x42, 0x44 })
			.expect_reg("CW", 7).expect_reg("IX", 0x1003).expect_reg("IY", 0x2003),
		cpu_case("repne scasb stops at the match").source("repne scasb").regs(regs).reg("CW", 5).reg("AW", 0x41)
			.mem(0x2000, { 0x41 }).expect_reg("CW", 4),
		cpu_case("repc lodsb with C clear: one").source("clc\ndb 0x65\nlodsb").regs(regs).reg("CW", 5).steps(2)
			.expect_reg("CW", 4),
		cpu_case("repc lodsb with C set: all").source("stc\ndb 0x65\nlodsb").regs(regs).reg("CW", 5).steps(2)
			.expect_reg("CW", 0).expect_reg("IX", 0x1005),
		cpu_case("repnc cmpsb stops at the borrow").source("clc\ndb 0x64\ncmpsb").regs(regs).reg("CW", 5).steps(2)
			.mem(0x1000, { 5, 5, 1 }).mem(0x2000, { 5, 5, 9 }).expect_reg("CW", 2),
		cpu_case("std rep stosb wraps IY").source("std\nrep stosb").reg("CW", 2).reg("IY", 0).reg("AW", 0x77).steps(2)
			.expect_reg("IY", 0xfffe).expect_mem(0, { 0x77 }).expect_mem(0xffff, { 0x77 }),
		cpu_case("ds1 rep: the source in DS1").source("db 0x26, 0xf3, 0xa4").reg("CW", 1).regs(regs).reg("DS1", 0x100)
			.mem(0x2000, { 0x99 }).expect_mem(0x3000, { 0x99 }),
		cpu_case("rep ds1: the source in DS1").source("db 0xf3, 0x26, 0xa4").reg("CW", 1).regs(regs).reg("DS1", 0x100)
			.mem(0x2000, { 0x98 }).expect_mem(0x3000, { 0x98 }),
		cpu_case("stosb ignores an override").source("cs stosb").reg("PS", 0).reg("IY", 0x2000).reg("AW", 0x42)
			.expect_mem(0x2000, { 0x42 }),
		cpu_case("rep nop: logged, runs once").source("rep nop").expect_reg("PC", CODE + 2).messages(1),
	});
	start(v30_core, "rep nop");
	step();
	EXPECT_EQ(logged_count("000502: REPE invalid"), 1u);
}

// A long string stops when the budget is spent, with IP at its first
// prefix, and resumes where it stopped.
TEST_F(nec_test, LongStringSuspendsAtTheSliceEnd)
{
	start(v30_core, "es\nrep movsb\nnop");
	std::vector<uint8_t> source(200);
	for (size_t i = 0; i < source.size(); i++)
		source[i] = uint8_t(i + 1);
	load(0x1000, source);
	set_reg("IX", 0x1000);
	set_reg("IY", 0x2000);
	set_reg("CW", 200);
	execute(100);
	EXPECT_GT(reg("CW"), 0u);
	EXPECT_LT(reg("CW"), 200u);
	EXPECT_EQ(reg("PC"), CODE);
	int slices = 1;
	while (reg("CW") != 0 && slices < 100)
	{
		EXPECT_EQ(reg("PC"), CODE);
		execute(100);
		slices++;
	}
	EXPECT_GT(slices, 3);
	EXPECT_GT(reg("PC"), CODE);
	for (size_t i = 0; i < source.size(); i++)
		ASSERT_EQ(peek(uint32_t(0x2000 + i)), source[i]) << i;
	EXPECT_EQ(peek(0x2000 + 200), 0);
}

// A run of prefixes is a loop: a megabyte of them neither overflows the host
// stack nor holds the slice, and a short run cut by the budget restarts.
TEST_F(nec_test, EndlessPrefixRunsEndEachStep)
{
	for (uint8_t fill : { uint8_t(0x26), uint8_t(0xf3), uint8_t(0x65) })
	{
		start(v30_core);
		load(0, std::vector<uint8_t>(0x100000, fill));
		set_reg("PC", 0);
		for (int i = 0; i < 10; i++)
			EXPECT_LT(execute(20000), 20000 + 300);
	}
	start(v30_core, "es\nes\nes\nmov ax, [0x10]");
	load(0x10, { 0x34, 0x12 });
	execute(3);
	EXPECT_EQ(reg("PC"), CODE);
	execute(1);
	EXPECT_EQ(reg("AW"), 0x1234u);
	EXPECT_EQ(reg("PC"), CODE + 6);
}

/* ----- the 0x0F page ----- */

TEST_F(nec_test, PackedDecimalStrings)
{
	const std::vector<std::pair<const char *, uint64_t>> regs = { { "IX", 0x1000 }, { "IY", 0x2000 } };
	const uint64_t C = 0x01, Z = 0x40;
	run_cases({
		cpu_case("add4s CL 0").code({ 0x0f, 0x20 }).regs(regs).reg("CW", 0).reg("F", 0x8001)
			.expect_reg("F", 0x8000 | Z).cycles(7),
		cpu_case("add4s CL 4").code({ 0x0f, 0x20 }).regs(regs).reg("CW", 4).mem(0x1000, { 0x01, 0x00 })
			.mem(0x2000, { 0x99, 0x99 }).expect_mem(0x2000, { 0x00, 0x00 }).expect_reg("F", 0x8000 | C | Z)
			.expect_reg("IX", 0x1000).cycles(2 * 19 + 7),
		cpu_case("sub4s CL 2").code({ 0x0f, 0x22 }).regs(regs).reg("CW", 2).mem(0x1000, { 0x01 })
			.mem(0x2000, { 0x10 }).expect_mem(0x2000, { 0x09 }).expect_reg("F", 0x8000),
		cpu_case("sub4s borrows").code({ 0x0f, 0x22 }).regs(regs).reg("CW", 2).mem(0x1000, { 0x01 })
			.mem(0x2000, { 0x00 }).expect_mem(0x2000, { 0x99 }).expect_reg("F", 0x8000 | C),
		cpu_case("cmp4s equal writes nothing").code({ 0x0f, 0x26 }).regs(regs).reg("CW", 4).mem(0x1000, { 0x12, 0x34 })
			.mem(0x2000, { 0x12, 0x34 }).expect_mem(0x2000, { 0x12, 0x34 }).expect_reg("F", 0x8000 | Z),
		cpu_case("add4s CL 255: 128 bytes").code({ 0x0f, 0x20 }).regs(regs).reg("CW", 255)
			.mem(0x1000, std::vector<uint8_t>(128, 0x11)).mem(0x2000, std::vector<uint8_t>(129, 0x22))
			.expect_mem(0x2000 + 127, { 0x33, 0x22 }).cycles(128 * 19 + 7),
	});
	// under an override the source follows it, with a warning
	start(v30_core);
	load(CODE, { 0x2e, 0x0f, 0x20 });
	set_reg("CW", 2);
	set_reg("IX", 0x0600);
	set_reg("IY", 0x2000);
	load(0x0600, { 0x05 });
	load(0x2000, { 0x01 });
	step();
	EXPECT_EQ(peek(0x2000), 0x06);
	EXPECT_EQ(logged_count("Warning: seg_prefix defined for add4s"), 1u);
}

TEST_F(nec_test, BitInstructionsTakeTheNumberModWidth)
{
	const uint64_t Z = 0x40;
	run_cases({
		cpu_case("test1 al,cl 9: bit 1").code({ 0x0f, 0x10, 0xc0 }).reg("AW", 0x02).reg("CW", 9).expect_reg("F", 0x8000).cycles(3),
		cpu_case("test1 al,cl 10: bit 2").code({ 0x0f, 0x10, 0xc0 }).reg("AW", 0x02).reg("CW", 10).expect_reg("F", 0x8000 | Z),
		cpu_case("test1 aw,cl 17: bit 1").code({ 0x0f, 0x11, 0xc0 }).reg("AW", 0x02).reg("CW", 17).expect_reg("F", 0x8000),
		cpu_case("set1 [bx],11: bit 3").code({ 0x0f, 0x1c, 0x07, 11 }).reg("BW", 0x1000).expect_mem(0x1000, { 0x08 }),
		cpu_case("clr1 word [bx],cl 20: bit 4").code({ 0x0f, 0x13, 0x07 }).reg("BW", 0x1000).reg("CW", 20)
			.mem(0x1000, { 0xff, 0xff }).expect_mem(0x1000, { 0xef, 0xff }),
		cpu_case("not1 bx,31: bit 15").code({ 0x0f, 0x1f, 0xc3, 31 }).reg("BW", 0x8001).expect_reg("BW", 0x0001),
		cpu_case("rol4 bl").code({ 0x0f, 0x28, 0xc3 }).reg("AW", 0x12).reg("BW", 0x34).expect_reg("BW", 0x42)
			.expect_reg("AW", 0x13),
		cpu_case("ror4 bl").code({ 0x0f, 0x2a, 0xc3 }).reg("AW", 0x12).reg("BW", 0x34).expect_reg("BW", 0x23)
			.expect_reg("AW", 0x14),
		// these cost nothing, so the halt after them ends the step
		cpu_case("brkem: three bytes, logged").code({ 0x0f, 0xff, 0x00, 0xf4 }).expect_reg("PC", CODE + 4).messages(2),
		cpu_case("0F 39: unknown, two bytes").code({ 0x0f, 0x39, 0xf4 }).expect_reg("PC", CODE + 3).messages(2),
	});
}

/* ----- arithmetic rules that differ from the simple model ----- */

TEST_F(nec_test, ArithmeticRules)
{
	const uint64_t C = 0x01, A = 0x10, Z = 0x40, S = 0x80, O = 0x800, P = 0x04;
	run_cases({
		// one carry rule: a + b + carry in one sum
		cpu_case("addc 0 + 7Fh + C overflows").source("adc al, 0x7f").reg("AW", 0).reg("F", 0x8001)
			.expect_reg("AW", 0x80).expect_reg("F", 0x8000 | O | S | A),
		cpu_case("addc FFh + C keeps the operand").source("adc al, 0xff").reg("AW", 0x12).reg("F", 0x8001)
			.expect_reg("AW", 0x12).expect_reg("F", 0x8000 | C | A | P),
		cpu_case("subc 80h - 7Fh - C").source("sbb al, 0x7f").reg("AW", 0x80).reg("F", 0x8001)
			.expect_reg("AW", 0).expect_reg("F", 0x8000 | O | Z | P | A),
		// signed multiply: C and O when the high half is not the sign of the low
		cpu_case("mul -1 by 1").source("imul bl").reg("AW", 0xff).reg("BW", 1).expect_reg("AW", 0xffff)
			.expect_reg("F", 0x8000),
		cpu_case("mul -128 by 2").source("imul bl").reg("AW", 0x80).reg("BW", 2).expect_reg("AW", 0xff00)
			.expect_reg("F", 0x8000 | C | O),
		cpu_case("mulu 10h by 10h").source("mul bl").reg("AW", 0x10).reg("BW", 0x10).expect_reg("AW", 0x100)
			.expect_reg("F", 0x8000 | C | O),
		// shifts are not reduced mod 32
		cpu_case("shl word by 33").source("shl ax, cl").reg("AW", 0x1234).reg("CW", 33).expect_reg("AW", 0)
			.expect_reg("F", 0x8000 | Z | P),
		cpu_case("shl byte by 8").source("shl al, cl").reg("AW", 0x01).reg("CW", 8).expect_reg("AW", 0)
			.expect_reg("F", 0x8000 | C | Z | P),
		cpu_case("shr word by 16").source("shr ax, cl").reg("AW", 0x8000).reg("CW", 16).expect_reg("AW", 0)
			.expect_reg("F", 0x8000 | C | Z | P),
		cpu_case("shra byte by 40").source("sar al, cl").reg("AW", 0x80).reg("CW", 40).expect_reg("AW", 0xff)
			.expect_reg("F", 0x8000 | C | S | P),
		cpu_case("rolc byte by 9 restores").source("rcl al, cl").reg("AW", 0x5a).reg("CW", 9).reg("F", 0x8001)
			.expect_reg("AW", 0x5a).expect_reg("F", 0x8001),
		cpu_case("shift by 0: nothing").source("shl al, cl").reg("AW", 0x81).reg("CW", 0).reg("F", 0x8800)
			.expect_reg("AW", 0x81).expect_reg("F", 0x8800).cycles(7),
		cpu_case("adjbs borrow out of AL").source("aas").reg("AW", 0x0203).reg("F", 0x8010).expect_reg("AW", 0x000d),
		cpu_case("adjbs without a borrow").source("aas").reg("AW", 0x0508).reg("F", 0x8010).expect_reg("AW", 0x0402),
		cpu_case("cvtbd ignores its operand").code({ 0xd4, 0x10 }).reg("AW", 0x63).expect_reg("AW", 0x0909),
	});
}

// Division errors enter interrupt 0, which returns after the instruction.
TEST_F(nec_test, DivideErrors)
{
	struct divide_case
	{
		const char *source;
		uint16_t aw, dw, bw;
		bool traps;
		uint16_t result_aw;
	};
	const divide_case cases[] = {
		{ "div bl", 0x0100, 0, 1, true, 0 },        // quotient 256
		{ "div bl", 0x0100, 0, 0, true, 0 },        // by zero
		{ "idiv bl", 0xfc18, 0, 1, true, 0 },       // -1000
		{ "idiv bl", 0x00ff, 0, 1, true, 0 },       // 255
		{ "idiv bl", 0xff80, 0, 1, false, 0x0080 }, // -128 fits
		{ "idiv bx", 0x0000, 0x8000, 0xffff, true, 0 },
		{ "idiv bx", 0x8000, 0xffff, 1, false, 0x8000 },
	};
	for (const divide_case &c : cases)
	{
		start(v30_core, std::string(c.source) + "\nnop");
		set_vector(0, 0x0900);
		set_reg("AW", c.aw);
		set_reg("DW", c.dw);
		set_reg("BW", c.bw);
		step();
		if (c.traps)
		{
			EXPECT_EQ(reg("PC"), 0x0900u) << c.source << " " << std::hex << c.aw;
			EXPECT_EQ(word_at(0x7ffa), CODE + 2) << c.source;
			EXPECT_EQ(reg("AW"), c.aw);
		}
		else
		{
			EXPECT_EQ(reg("PC"), CODE + 2) << c.source << " " << std::hex << c.aw;
			EXPECT_EQ(reg("AW"), c.result_aw);
		}
	}
}

/* ----- frames, chkind, brkn ----- */

TEST_F(nec_test, PrepareAndDispose)
{
	run_cases({
		cpu_case("prepare 8,0").source("enter 8, 0").reg("BP", 0x7000).expect_reg("BP", 0x7ffe)
			.expect_reg("SP", 0x7ff6).expect_mem(0x7ffe, { 0x00, 0x70 }).cycles(23),
		cpu_case("prepare 8,1").source("enter 8, 1").reg("BP", 0x7000).expect_reg("BP", 0x7ffe)
			.expect_reg("SP", 0x7ff4).expect_mem(0x7ff4, { 0xfe, 0x7f }).cycles(23),
		cpu_case("prepare 8,3 copies BP-2 and BP-4 of the new frame").source("enter 8, 3").reg("BP", 0x7000)
			.mem(0x7ffa, { 0x22, 0x22, 0x11, 0x11 }).expect_reg("BP", 0x7ffe).expect_reg("SP", 0x7ff0)
			.expect_mem(0x7ff0, { 0xfe, 0x7f, 0x22, 0x22, 0x11, 0x11 }).cycles(23 + 32),
		cpu_case("dispose undoes prepare 8,0").source("enter 8, 0\nleave").reg("BP", 0x7000).steps(2)
			.expect_reg("BP", 0x7000).expect_reg("SP", 0x8000),
	});
}

TEST_F(nec_test, ChkindIsSignedAndLoggedOnce)
{
	start(v30_core, "bound ax, [0x1000]\nnop\njmp short $-3");
	set_vector(5, 0x0900);
	load(0x1000, { 0xf0, 0xff, 0x10, 0x00 });   // -16 .. 16
	set_reg("AW", 0);
	step();
	EXPECT_EQ(reg("PC"), CODE + 4);
	set_reg("PC", CODE);
	step();
	EXPECT_EQ(logged_count("bound"), 1u);
	set_reg("PC", CODE);
	set_reg("AW", 0x11);
	step();
	EXPECT_EQ(reg("PC"), 0x0900u);
	EXPECT_EQ(word_at(0x7ffa), CODE + 4);
	// the register form takes the invalid-opcode path
	start(v30_core);
	load(CODE, { 0x62, 0xc0 });
	EXPECT_EQ(step(), 10);
	EXPECT_EQ(reg("PC"), CODE + 2);
	EXPECT_EQ(logged_count("000502: Invalid Opcode"), 1u);
}

// A program running through invalid forms says the message once.
TEST_F(nec_test, EachMessageIsSaidOnce)
{
	start(v30_core);
	load(CODE, { 0x62, 0xc0, 0x62, 0xc0, 0x62, 0xc0 });
	for (int i = 0; i < 3; i++)
		EXPECT_EQ(step(), 10);
	EXPECT_EQ(reg("PC"), CODE + 6);
	EXPECT_EQ(logged_count("Invalid Opcode"), 1u);
}

TEST_F(nec_test, BrknClearsTheModeFlagAndRetiSetsIt)
{
	start(v30_core, "db 0x63, 0x10");
	set_vector(0x10, 0x0900);
	load(0x0900, { 0xcf });   // reti
	step();
	EXPECT_EQ(reg("PC"), 0x0900u);
	EXPECT_EQ(reg("F") & 0x8000, 0u);
	EXPECT_EQ(word_at(0x7ffe) & 0x8000, 0x8000);   // the pushed PSW kept MF
	step();
	EXPECT_EQ(reg("PC"), CODE + 2);
	EXPECT_EQ(reg("F") & 0x8000, 0x8000u);
}

/* ----- the invalid forms ----- */

TEST_F(nec_test, FormsWithoutAnOperandAreInvalid)
{
	const std::vector<std::vector<uint8_t>> forms = {
		{ 0x8d, 0xc0 },   // ldea with a register
		{ 0xc4, 0xc0 },   // mov ds1, with a register
		{ 0xc5, 0xc0 },
		{ 0xff, 0xd8 },   // far call through a register
		{ 0xff, 0xe8 },   // far jump through a register
		{ 0x66 },
	};
	for (const auto &form : forms)
	{
		start(v30_core);
		load(CODE, form);
		load(CODE + uint32_t(form.size()), { 0x90 });
		set_reg("AW", 0x1234);
		EXPECT_EQ(step(), 10) << std::hex << int(form[0]);
		EXPECT_EQ(reg("PC"), CODE + form.size()) << std::hex << int(form[0]);
		EXPECT_EQ(reg("AW"), 0x1234u);
		EXPECT_EQ(reg("SP"), 0x8000u);
		EXPECT_EQ(logged_count("Invalid Opcode"), 1u) << std::hex << int(form[0]);
	}
}

// Fields 4-7 of MOV r/m16, sreg name DS1, PS, SS, DS0 again; a memory
// form takes its displacement.
TEST_F(nec_test, SegmentFieldsFourToSevenStoreTheirAlias)
{
	run_cases({
		cpu_case("8C 60 F4 stores DS1 at [BX+IX-12]").code({ 0x8c, 0x60, 0xf4 }).regs({ { "DS1", 0x1234 }, { "BW", 0x100 } })
			.expect_mem(0xf4, { 0x34, 0x12 }).expect_reg("PC", CODE + 3),
		cpu_case("8C F8 stores DS0 in AW").code({ 0x8c, 0xf8 }).regs({ { "DS0", 0x0020 }, { "AW", 0x1234 } })
			.expect_reg("AW", 0x0020).expect_reg("PC", CODE + 2),
		cpu_case("8C B6 00 02 stores SS at [BP+200h]").code({ 0x8c, 0xb6, 0x00, 0x02 }).regs({ { "SS", 0x0010 }, { "BP", 0 } })
			.expect_mem(0x300, { 0x10, 0x00 }).expect_reg("PC", CODE + 4),
	});
}

/* ----- the loop: interrupts, halt, single step ----- */

TEST_F(nec_test, InterruptEntry)
{
	// INT: level, through the acknowledge routine, consumed by it
	start(v30_core, "nop\nnop\nnop\nnop");
	set_vector(0x20, 0x0700);
	set_vector(2, 0x0800);
	set_irq_vector(0x20);
	set_reg("F", 0x8000);
	assert_irq();
	step();
	EXPECT_EQ(reg("PC"), CODE + 1);   // IF clear: pending
	set_reg("F", 0x8201);
	step();
	EXPECT_EQ(reg("PC"), 0x0701u);
	EXPECT_EQ(word_at(0x7ffa), CODE + 1);   // IP, PS, PSW
	EXPECT_EQ(word_at(0x7ffc), 0u);
	EXPECT_EQ(word_at(0x7ffe), 0x8201u);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + NEC_INT_LINE), 0);
	EXPECT_EQ(acks().size(), 1u);
	set_reg("F", 0x8200);
	step();
	EXPECT_EQ(acks().size(), 1u);   // the line still high: no second interrupt
	// NMI: once per rising edge, before INT, whatever IF says
	start(v30_core, "nop\nnop\nnop");
	set_vector(2, 0x0800);
	set_vector(0x20, 0x0700);
	set_irq_vector(0x20);
	set_reg("F", 0x8200);
	assert_irq();
	assert_nmi();
	assert_nmi();
	step();
	EXPECT_EQ(reg("PC"), 0x0801u);
	EXPECT_EQ(reg("SP"), 0x8000u - 6);
	clear_nmi();
	assert_nmi();
	set_reg("PC", CODE);
	step();
	EXPECT_EQ(reg("PC"), 0x0801u);
	EXPECT_EQ(reg("SP"), 0x8000u - 12);
	// after mov ss and pop ss no interrupt is taken before the next instruction
	start(v30_core, "mov ss, ax\nnop\nnop");
	set_vector(2, 0x0800);
	step();
	assert_nmi();
	step();
	EXPECT_EQ(reg("PC"), CODE + 3);
	step();
	EXPECT_EQ(reg("PC"), 0x0801u);
}

// HLT ends the slice and no more: the next slice goes on after it, with no
// request or with a masked one; a request that may be taken is taken at the
// boundary after it.
TEST_F(nec_test, HaltEndsTheSliceOnly)
{
	start(v30_core, "hlt\ninc ax\nhlt\ninc ax\nhlt\nnop");
	set_vector(0x20, 0x0700);
	set_irq_vector(0x20);
	set_reg("AW", 0);
	EXPECT_EQ(execute(1000), 1000);
	EXPECT_EQ(reg("PC"), CODE + 1);
	EXPECT_EQ(execute(1000), 1000);
	EXPECT_EQ(reg("PC"), CODE + 3) << "no request: the next slice runs on to the next halt";
	EXPECT_EQ(reg("AW"), 1u);
	assert_irq();   // IF clear
	EXPECT_EQ(execute(1000), 1000);
	EXPECT_EQ(reg("PC"), CODE + 5);
	EXPECT_EQ(reg("AW"), 2u);
	set_reg("F", 0x8200);
	step();
	EXPECT_EQ(reg("PC"), 0x0701u);
	EXPECT_EQ(word_at(0x7ffa), CODE + 5);
	// NMI, after a halt with IF clear
	start(v30_core, "hlt\nnop");
	set_vector(2, 0x0800);
	execute(100);
	assert_nmi();
	step();
	EXPECT_EQ(reg("PC"), 0x0801u);
	EXPECT_EQ(word_at(0x7ffa), CODE + 1);
}

// POP PSW with T set runs one more instruction, then enters vector 1 with
// T in the pushed PSW; the entry clears T.
// POP PSW (and RETI through it) with T set runs the next instruction
// within its own step, then enters vector 1: one step's cycles cover the
// pop, the traced instruction and the entry, and the trap returns after the
// traced instruction. A page of traced POP PSWs still ends the step.
TEST_F(nec_test, SingleStepTrap)
{
	struct trap_case
	{
		const char *source;
		std::vector<uint8_t> stack;   // at SS:SP = 0000:8000
		int32_t cycles[3];            // V20, V30, V33
		uint32_t frame;               // where the entry pushed IP
	} cases[] = {
		// pop psw 12/8/5, inc cx 2, the entry 12/8/3
		{ "popf\ninc cx\ninc cx", { 0x00, 0x81 }, { 12 + 2 + 12, 8 + 2 + 8, 5 + 2 + 3 }, 0x7ffc },
		// reti 39/39/19 and its pop psw, to the inc cx after it
		{ "iret\ninc cx\ninc cx", { uint8_t(CODE + 1), uint8_t((CODE + 1) >> 8), 0, 0, 0x00, 0x81 },
		  { 39 + 12 + 2 + 12, 39 + 8 + 2 + 8, 19 + 5 + 2 + 3 }, 0x8000 },
	};
	for (const trap_case &c : cases)
		for (int v = 0; v < 3; v++)
		{
			SCOPED_TRACE(std::string(c.source) + ", variant " + std::to_string(v));
			start(*variants[v], c.source);
			load(0x8000, c.stack);
			set_vector(1, 0x0900);
			EXPECT_EQ(step(), c.cycles[v]);
			EXPECT_EQ(reg("CW"), 1u);
			EXPECT_EQ(reg("PC"), 0x0900u);
			EXPECT_EQ(word_at(c.frame), CODE + 2);
			EXPECT_EQ(word_at(c.frame + 4) & 0x0100, 0x0100) << "the pushed PSW shows T";
			EXPECT_EQ(reg("F") & 0x0100, 0u);
			EXPECT_EQ(state()->queue_count, 0);
			step();
			EXPECT_EQ(reg("PC"), 0x0901u);
		}
	// popped words of 9D9Dh have T set, and the vectors lead to more
	start(v30_core);
	load(0, std::vector<uint8_t>(0x100000, 0x9d));
	for (int i = 0; i < 4; i++)
		EXPECT_LT(execute(1), 4000);
}

/* ----- the IP advance against the disassembler ----- */

bool leaves_ip(const std::vector<uint8_t> &op)
{
	const uint8_t o = op[0];
	const uint8_t reg = (op[1] >> 3) & 7;
	// transfers, interrupts, halt and poll
	if ((o >= 0x70 && o <= 0x7f) || (o >= 0xe0 && o <= 0xe3) || (o >= 0xe8 && o <= 0xeb) || o == 0xc2 || o == 0xc3 ||
	    (o >= 0xca && o <= 0xcf) || o == 0x9a || o == 0x9b || o == 0x9d || o == 0xf4 || o == 0x62 || o == 0x63 ||
	    ((o == 0xf6 || o == 0xf7) && reg >= 6) || (o == 0xff && reg >= 2 && reg <= 5))
		return true;
	// prefixes run the next instruction in the same step, buslock at the next
	// one; the 0x0F page has its own lengths
	if (o == 0x26 || o == 0x2e || o == 0x36 || o == 0x3e || o == 0x64 || o == 0x65 || o == 0xf2 || o == 0xf3 ||
	    o == 0xf0 || o == 0x0f)
		return true;
	// the escapes take only their mod-r/m byte; F6/F7 with reg 1 no
	// immediate; F1 is a one-byte invalid opcode
	if ((o >= 0xd8 && o <= 0xdf && o != 0xda && o != 0xdb) || ((o == 0xf6 || o == 0xf7) && reg == 1) || o == 0xf1)
		return true;
	return false;
}

TEST_F(nec_test, IpAdvanceMatchesDisassembledLength)
{
	pc_advance_plan plan;
	for (int o = 0; o < 256; o++)
		for (uint8_t m : { 0x00, 0x06, 0x46, 0x86, 0xc1 })
			plan.opcodes.push_back({ uint8_t(o), m, 0x10, 0x00, 0x02, 0x00 });
	plan.filler = { 0x90 };
	plan.branches = leaves_ip;
	plan.address = CODE;
	plan.registers = { { "DS0", 0x2000 }, { "DS1", 0x2000 }, { "SS", 0 }, { "SP", 0x8000 }, { "CW", 2 }, { "BW", 0x10 },
		               { "IX", 0 }, { "IY", 0 }, { "BP", 0 }, { "F", 0x8000 } };
	plan.minimum = 900;
	check_pc_advance(plan);
}

// Argument bytes past the end of IP's 64 KB, or past the top of the
// linear space, come from where IP and the address wrap to.
TEST_F(nec_test, ArgumentsAcrossTheIpAndAddressWraps)
{
	struct wrap_case
	{
		uint32_t ps, ip, linear, wrapped;   // the opcode's address, the third byte's
		uint32_t ahead;                     // where running on would take it
		uint32_t next_ip;
	};
	const wrap_case cases[] = {
		{ 0x1000, 0xfffe, 0x1fffe, 0x10000, 0x20000, 0x0001 },   // IP wraps
		{ 0xffff, 0x000e, 0xffffe, 0x00000, 0x10000, 0x0011 },   // the linear address wraps
	};
	for (const wrap_case &c : cases)
	{
		for (const cpu_test_core *core : variants)
		{
			start(*core);
			load(c.linear, { 0xb8, 0x34 });   // mov ax, 1234h
			load(c.wrapped, { 0x12 });
			load(c.ahead, { 0x99 });
			set_reg("PS", c.ps);
			set_reg("IP", c.ip);
			step();
			EXPECT_EQ(reg("AW"), 0x1234u) << std::hex << c.linear << " " << core->program_data_bits;
			EXPECT_EQ(reg("IP"), c.next_ip) << std::hex << c.linear;
		}
	}
}

// Two host pages behind a bank at 10000h; a write to port 10h selects one.
uint8_t code_pages[2][0x100];

void code_page_w(address_space *space, offs_t, uint16_t data, uint16_t)
{
	memory_set_bankptr(space->machine, "code", code_pages[data & 1]);
}

ADDRESS_MAP_START(banked_code_map, ADDRESS_SPACE_PROGRAM, 16)
	AM_RANGE(0x00000, 0x0ffff) AM_RAM
	AM_RANGE(0x10000, 0x100ff) AM_READ_BANK("code")
ADDRESS_MAP_END

ADDRESS_MAP_START(code_page_io_map, ADDRESS_SPACE_IO, 16)
	AM_RANGE(0x0010, 0x0011) AM_WRITE(code_page_w)
ADDRESS_MAP_END

TEST_CPU_SYSTEM(banked_code, "banked_code", v30_get_info, 8000000, banked_code_map,
                MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, code_page_io_map))

// The instruction after a bank switch under the running code comes from
// the new page; so does the next slice's after a switch between slices.
TEST_F(nec_test, CodeBankSwitchedUnderTheRunningCode)
{
	// mov al, 1; out 10h, al; mov ax, 1111h / 2222h; hlt
	const uint8_t page0[] = { 0xb0, 0x01, 0xe6, 0x10, 0xb8, 0x11, 0x11, 0xf4 };
	const uint8_t page1[] = { 0xb0, 0x01, 0xe6, 0x10, 0xb8, 0x22, 0x22, 0xf4 };
	std::memset(code_pages, 0x90, sizeof(code_pages));
	std::memcpy(code_pages[0], page0, sizeof(page0));
	std::memcpy(code_pages[1], page1, sizeof(page1));
	boot(&banked_code_driver);
	memory_set_bankptr(machine, "code", code_pages[0]);
	for (const auto &r : case_regs)
		set_reg(r.first, r.second);
	set_reg("PS", 0x1000);
	set_reg("IP", 0);
	execute(200);
	EXPECT_EQ(reg("AW"), 0x2222u);
	EXPECT_EQ(reg("IP"), 8u);

	memory_set_bankptr(machine, "code", code_pages[0]);
	set_reg("IP", 4);
	execute(200);
	EXPECT_EQ(reg("AW"), 0x1111u);
}

// Within one slice of register instructions run from RAM with a direct
// range, a waiting request is taken at the first boundary that allows it:
// a masked INT right after sti, an NMI one instruction after mov ss.
TEST_F(nec_test, WaitingRequestsAreTakenWithinASlice)
{
	struct request_case
	{
		const char *source;
		bool nmi;
		uint32_t taken_at;   // the pushed IP
	};
	const request_case cases[] = {
		{ "inc ax\ninc ax\nsti\ninc ax\ninc ax\ninc ax\nhlt", false, CODE + 3 },
		{ "inc ax\nmov ss, bp\ninc ax\ninc ax\ninc ax\nhlt", true, CODE + 4 },
	};
	for (const request_case &c : cases)
	{
		SCOPED_TRACE(c.source);
		boot(&banked_code_driver);
		for (const auto &r : case_regs)
			set_reg(r.first, r.second);
		set_reg("PC", CODE);
		ASSERT_TRUE(load_asm(std::string("cpu 186\n") + c.source, CODE));
		set_vector(2, 0x0800);
		set_vector(0x20, 0x0700);
		load(0x0700, { 0xf4 });
		load(0x0800, { 0xf4 });
		set_irq_vector(0x20);
		set_reg("F", 0x8000);
		if (c.nmi)
		{
			execute(1);   // inc ax
			execute(1);   // mov ss (SS stays 0)
			assert_nmi();
		}
		else
			assert_irq();
		execute(1000);
		EXPECT_EQ(word_at(0x7ffa), c.taken_at);
		EXPECT_EQ(reg("PC"), (c.nmi ? 0x0800u : 0x0700u) + 1);
	}
}

// Register and immediate forms, shifts, jumps and memory operands in RAM
// run one after another without the loop, 65,536 times round, then hlt.
const char chained_loop[] = "cpu 186\n"
                            "xor cx, cx\n"
                            "top: inc ax\nadd bx, ax\nxor dx, bx\nshr dx, 1\nrcr si, 1\njnc next\n"
                            "xor si, 0x8320\nnext: mov di, bx\nsub di, 7\nrol di, 1\ndec bp\n"
                            "mov [0x3000], bx\nxor dl, [0x3001]\ncmp byte [0x3000], 0x80\nadc byte [0x3002], 1\n"
                            "loop top\nhlt\n";

// In one slice the instructions follow each other as sibling calls; were
// they nested calls, the 256 KB stack would overflow.
TEST_F(nec_test, OneLongSliceOnASmallStackEndsAsShortSlicesDo)
{
	const auto start_loop = [this] {
		boot(&banked_code_driver);
		for (const auto &r : case_regs)
			set_reg(r.first, r.second);
		set_reg("PC", CODE);
		return load_asm(chained_loop, CODE);
	};
	ASSERT_TRUE(start_loop());
	ASSERT_TRUE(cputest_run_on_stack(256 * 1024, [this] { execute(20000000); }));
	const char *const names[] = { "AW", "BW", "CW", "DW", "SP", "BP", "IX", "IY", "IP", "F" };
	std::vector<uint64_t> long_slice;
	for (const char *n : names)
		long_slice.push_back(reg(n));
	long_slice.push_back(peek(0x3002));
	const uint64_t after_halt = reg("PC");
	EXPECT_EQ(peek(uint32_t(after_halt - 1)), 0xf4);

	ASSERT_TRUE(start_loop());
	for (int n = 0; n < 2000000 && reg("PC") != after_halt; n++)
		execute(37);
	for (size_t n = 0; n < std::size(names); n++)
		EXPECT_EQ(reg(names[n]), long_slice[n]) << names[n];
	EXPECT_EQ(peek(0x3002), long_slice.back());
	EXPECT_EQ(reg("BW"), 0x8000u);   // 1 + 2 + ... + 65536, all rounds run
	EXPECT_EQ(word_at(0x3000), 0x8000u);
}

// Every far transfer takes its next opcode from the new PS, though the
// same IP in the old one is code too (mov aw, 1111h there, 2222h at the
// target).
TEST_F(nec_test, FarTransfersFetchFromTheNewSegment)
{
	struct transfer
	{
		const char *source;
		uint32_t target;   // IP in PS 0100h
	};
	const transfer cases[] = {
		{ "jmp 0x0100:0x0400", 0x0400 },
		{ "call 0x0100:0x0400", 0x0400 },
		{ "push word 0x0100\npush word 0x0400\nretf", 0x0400 },
		{ "pushf\npush word 0x0100\npush word 0x0400\niret", 0x0400 },
		{ "int 0x40", 0x0400 },
		{ "jmp far [0x0600]", 0x0400 },
		{ "call far [0x0600]", 0x0400 },
		{ "mov ax, 0x0100\ndb 0x8e, 0xc8\nmov ax, 0x1111\nhlt", CODE + 5 },   // mov ps, aw
	};
	for (const transfer &c : cases)
	{
		SCOPED_TRACE(c.source);
		start(v30_core, c.source);
		load(0x40 * 4, { 0x00, 0x04, 0x00, 0x01 });
		load(0x0600, { 0x00, 0x04, 0x00, 0x01 });
		load(c.target, { 0xb8, 0x11, 0x11, 0xf4 });
		load(0x1000 + c.target, { 0xb8, 0x22, 0x22, 0xf4 });
		execute(400);
		EXPECT_EQ(reg("AW"), 0x2222u);
		EXPECT_EQ(reg("PS"), 0x0100u);
	}
}

// A loaded state runs its own PS's code, not the code the fetch cache held
// for the same IP in the PS run since (mov aw, 1111h at 0000:0600, 3333h
// at 0100:0600).
TEST_F(nec_test, LoadedStateFetchesFromItsOwnSegment)
{
	start(v30_core, "jmp 0x0100:0x0500");
	load(0x0600, { 0xb8, 0x11, 0x11, 0xf4 });
	load(0x1500, { 0xb8, 0x22, 0x22, 0xf4 });
	load(0x1600, { 0xb8, 0x33, 0x33, 0xf4 });
	temp_dir scratch;
	options_set *opts = options_create(nullptr);
	options_add_entries(opts, core_option_table);
	options_set_string(opts, "state_directory", scratch.path().c_str(), OPTION_PRIORITY_CMDLINE);
	set_core_options(opts);
	struct restore
	{
		options_set *opts;
		~restore()
		{
			set_core_options(nullptr);
			options_free(opts);
		}
	} restored{ opts };
	set_reg("PC", 0x0600);
	file_error err;
	ASSERT_EQ(state_save_file(machine, "state_directory", "nec.sta", &err), STATERR_NONE);
	set_reg("PC", CODE);
	execute(200);
	ASSERT_EQ(reg("AW"), 0x2222u);
	voxa_file *file = nullptr;
	ASSERT_EQ(voxa_file_open("state_directory", "nec.sta", FOPEN_READ, &file), FILERR_NONE);
	EXPECT_EQ(state_read_file(machine, file), STATERR_NONE);
	voxa_file_close(file);
	execute(200);
	EXPECT_EQ(reg("AW"), 0x1111u);
}

/* ----- the debugger hook ----- */

std::vector<uint32_t> hooked;

int record_hook(running_device *, offs_t pc)
{
	hooked.push_back(pc);
	return 0;
}

TEST_F(nec_test, DebuggerHookSeesTheLinearPcOncePerInstruction)
{
	start(v30_core);
	set_reg("PS", 0x0040);
	set_reg("IP", 0x0100);   // linear 0x500
	load(CODE, { 0x26, 0x26, 0xa0, 0x00, 0x10, 0xf3, 0xa4, 0x90, 0xeb, 0xfe });   // es es mov al,[1000h]; rep movsb; nop; jmp $
	set_reg("CW", 3);
	hooked.clear();
	debug_every_instruction(record_hook);
	execute(60);
	ASSERT_GE(hooked.size(), 4u);
	EXPECT_EQ(hooked[0], 0x500u);
	EXPECT_EQ(hooked[1], 0x505u);
	EXPECT_EQ(hooked[2], 0x507u);
	EXPECT_EQ(hooked[3], 0x508u);
	// an address past the top of the 20 bits wraps, as the bus does
	set_reg("PS", 0xffff);
	set_reg("IP", 0x0510);   // linear 0x100500: 0x500
	hooked.clear();
	execute(2);
	ASSERT_GE(hooked.size(), 1u);
	EXPECT_EQ(hooked[0], 0x500u);
	// the instruction a single-step trap runs inside POP PSW has no call of its own
	start(v30_core, "popf\ninc cx");
	load(0x8000, { 0x00, 0x81 });
	set_vector(1, 0x0900);
	hooked.clear();
	debug_every_instruction(record_hook);
	execute(30);
	ASSERT_GE(hooked.size(), 2u);
	EXPECT_EQ(hooked[0], CODE);
	EXPECT_EQ(hooked[1], 0x900u);
}

/* ----- the runner under the debugger ----- */

// nec86run under the debugger: a command file steps over a brkn and a
// movbk repeated by repc and runs on to the pass trap; the transcript equals
// its golden text.
TEST(nec_debugger, StepsOverAnInterruptAndARepeatedMove)
{
	asm_program program;
	ASSEMBLE_OR_SKIP(ASM_X86_16,
	                 "cpu 186\n"
	                 "start: push 0\n"
	                 "pop es\n"
	                 "mov word [es:0x80], handler\n"
	                 "mov [es:0x82], cs\n"
	                 "push ds\n"
	                 "pop es\n"
	                 "db 0x63, 0x20\n"          // brkn 20h
	                 "mov si, start\n"
	                 "mov di, 0x8000\n"
	                 "mov cx, 0x40\n"
	                 "stc\n"
	                 "db 0x65\n"                // repc
	                 "movsb\n"
	                 "pass: jmp pass\n"
	                 "handler: mov bx, 0x1234\n"
	                 "iret\n",
	                 0x100, program);
	temp_dir dir;
	std::ofstream(dir / "prog.com", std::ios::binary)
		.write(reinterpret_cast<const char *>(program.bytes.data()), std::streamsize(program.bytes.size()));
	ASSERT_TRUE(dir.write("t.cmd", "step 6\nover\nprint bw\nstep 4\nover\nprint cw\nprint iy\ngo\n"));
	char pass[16];
	std::snprintf(pass, sizeof(pass), "0x%X", unsigned(program.labels["pass"]));
	int status = -1;
	const std::string output = outside_tool_output(
		"cd '" + dir.path() + "' && '" NEC86RUN_PATH "' -cpu v30 -pass " + std::string(pass) +
			" -debug -debugscript t.cmd prog.com </dev/null",
		&status);
	EXPECT_EQ(status, 0) << output;
	const std::string transcript = golden_mask(golden_mask(output, "VOXA new debugger version ", "<build>"),
	                                           "nec86run: passed after ", "<cycles and time>");
	EXPECT_EQ(transcript, golden_expect(GOLDEN_DIR + "debug.out", transcript));
}

} // namespace
