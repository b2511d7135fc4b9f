// The V30MZ core (its runs of the NEC core's self-checking programs are in
// test_nec): its own forms as tables of cases: the cycle counts, the
// shifts by the count mod 32, the byte-wide buses without a queue, the
// multiply flags, the loop, the interrupts and the idle loops, and the NEC
// core's mended faults.
#include "cputest.h"

#include "emu/cpu/v30mz/v30mz.h"
#include "emu/debug/debugcpu.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t CODE = 0x0500;   // 0000:0500, above the interrupt vectors
constexpr uint64_t C = 0x01, P = 0x04, A = 0x10, Z = 0x40, S = 0x80, O = 0x800;

const std::vector<std::pair<const char *, uint64_t>> case_regs = {
	{ "DS", 0 }, { "ES", 0 }, { "SS", 0 }, { "SP", 0x8000 }, { "F", 0x8000 }
};

// "PC" written as 0000:PC; read as the linear CS*16+IP.
const std::vector<cpu_test_register> pc_register = {
	{ "PC", nullptr, 0, 0, [](cpu_test &t) { return t.reg(int(V30MZ_PC)); },
	  [](cpu_test &t, uint64_t v) {
		  t.set_reg("CS", 0);
		  t.set_reg("IP", v);
	  } },
};

// A step: one instruction, and a prefix run that the budget cut to its end.
int32_t mz_step(cpu_test &t)
{
	int32_t cycles = t.execute(1);
	while (t.context<v30mz_state>()->resume)
		cycles += t.execute(1);
	return cycles;
}

const cpu_test_core mz_core = { v30mz_get_info, 3072000, 20, 8, 16, nullptr, CODE, case_regs, ASM_X86_16,
	                            mz_step, pc_register };

class v30mz_test : public cpu_test
{
protected:
	v30mz_test() : cpu_test(mz_core) {}

	void start(const std::string &source = "")
	{
		boot(mz_core, true);
		for (const auto &r : mz_core.case_registers)
			set_reg(r.first, r.second);
		set_reg("PC", CODE);
		if (!source.empty())
		{
			ASSERT_TRUE(load_asm("cpu 186\n" + source, CODE));
		}
	}
	v30mz_state *state() { return context<v30mz_state>(); }
	uint16_t word_at(uint32_t a) { return uint16_t(peek(a) | peek(a + 1) << 8); }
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

/* ----- state, reset and the information answers ----- */

TEST_F(v30mz_test, ResetAndTheLinearPc)
{
	boot(mz_core);
	EXPECT_EQ(reg(int(V30MZ_PC)), 0xffff0u);
	EXPECT_EQ(reg("CS"), 0xffffu);
	EXPECT_EQ(reg("F"), 0x8000u);
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_FLAGS)), "M...............");
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_REGISTER + V30MZ_PC)), "PC:FFFF0");
	for (const char *r : { "AW", "CW", "DW", "BW", "SP", "BP", "IX", "IY", "ES", "SS", "DS", "IP" })
		EXPECT_EQ(reg(r), 0u) << r;
	EXPECT_EQ(state()->icount, 0);
	EXPECT_EQ(state()->irq_inhibit, 0);
	struct linear_case
	{
		uint16_t cs;
		uint32_t write;
		uint16_t new_cs, new_ip;
	};
	for (const linear_case &c : { linear_case{ 0x1000, 0x12345, 0x1000, 0x2345 }, linear_case{ 0x1000, 0x22345, 0x2234, 0x0005 },
	                              linear_case{ 0x1000, 0x00100, 0x0010, 0x0000 } })
	{
		set_reg("CS", c.cs);
		set_reg(int(V30MZ_PC), c.write);
		EXPECT_EQ(reg("CS"), c.new_cs) << std::hex << c.write;
		EXPECT_EQ(reg("IP"), c.new_ip) << std::hex << c.write;
	}
	// "PC:%04X": four digits at least, five above FFFFh
	EXPECT_EQ(std::string(device_get_info_string(cpu, CPUINFO_STR_REGISTER + V30MZ_PC)), "PC:0100");
	set_reg("F", 0xffff);
	EXPECT_EQ(reg("F"), 0x8fd5u);
	EXPECT_EQ(execute(0), 0);
	EXPECT_EQ(execute(-5), 0);
}

// The static answers need no running device.
TEST(v30mz, StaticInformation)
{
	struct answer
	{
		uint32_t state;
		int64_t  value;
	};
	for (const answer &a : { answer{ DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_PROGRAM, 8 },
	                         answer{ DEVICE_INFO_DATABUS_WIDTH + ADDRESS_SPACE_IO, 8 },
	                         answer{ DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_PROGRAM, 20 },
	                         answer{ DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_IO, 16 },
	                         answer{ CPUINFO_INPUT_LINES, 1 }, answer{ CPUINFO_MAX_INSTRUCTION_BYTES, 6 },
	                         answer{ CPUINFO_CONTEXT_SIZE, int64_t(sizeof(v30mz_state)) } })
	{
		cpuinfo info{};
		v30mz_get_info(nullptr, nullptr, a.state, &info);
		EXPECT_EQ(info.i, a.value) << std::hex << a.state;
	}
	char text[DEVICE_INFO_STRING_SIZE] = {};
	cpuinfo info{};
	info.s = text;
	v30mz_get_info(nullptr, nullptr, DEVICE_INFO_NAME, &info);
	EXPECT_EQ(std::string(info.s), "V30MZ");
}

/* ----- the V30MZ's deviations from the NEC core, a case each ----- */

TEST_F(v30mz_test, CycleCounts)
{
	const std::vector<std::pair<const char *, uint64_t>> regs = { { "BW", 0x1000 }, { "IX", 0x10 } };
	run_cases({
		cpu_case("add [bx+si], al: 3").source("add [bx+si], al").regs(regs).cycles(3),
		cpu_case("add al, [bx+si]: 2").source("add al, [bx+si]").regs(regs).cycles(2),
		cpu_case("add al, cl: 1").source("add al, cl").cycles(1),
		cpu_case("cmp [bx], al: 2").source("cmp [bx], al").regs(regs).cycles(2),
		cpu_case("cmp word [bx], 5: 2").source("cmp word [bx], 5").regs(regs).cycles(2),
		cpu_case("add word [bx], 5: 3").source("add word [bx], 5").regs(regs).cycles(3),
		cpu_case("xchg ax, [bx]: 5").source("xchg [bx], ax").regs(regs).cycles(5),
		cpu_case("mov [bx], ax: 1").source("mov [bx], ax").regs(regs).cycles(1),
		cpu_case("pushf: 2").source("pushf").cycles(2),
		cpu_case("int3: 9 and the entry's 2").source("int3").cycles(11),
		cpu_case("int 0x20: 10 and 2").source("int 0x20").cycles(12),
		cpu_case("into, V clear: 6").source("into").cycles(6),
		cpu_case("into, V set: 13 and 2").source("into").reg("F", 0x8800).cycles(15),
		cpu_case("reti: 10 and 3").source("iret").mem(0x8000, { 0x00, 0x06, 0, 0, 0x00, 0x80 }).cycles(13)
			.expect_reg("PC", 0x600),
		cpu_case("jc taken: 10").source("jc $+4").reg("F", 0x8001).cycles(10),
		cpu_case("jc not taken: 1").source("jc $+4").cycles(1),
		cpu_case("loop, CW 1: 2, falls through").source("loop $").reg("CW", 1).cycles(2).expect_reg("PC", CODE + 2),
		cpu_case("loop taken: 5").source("loop $+4").reg("CW", 2).cycles(5),
		cpu_case("jcxz taken: 4").source("jcxz $+4").reg("CW", 0).cycles(4),
		cpu_case("enter 16, 0: 8").source("enter 16, 0").reg("BP", 0x7000).cycles(8).expect_reg("SP", 0x7fee),
		cpu_case("enter 16, 1: 10").source("enter 16, 1").reg("BP", 0x7000).cycles(10),
		cpu_case("enter 16, 3: 19").source("enter 16, 3").reg("BP", 0x7000).cycles(19),
		cpu_case("bound in range: 13").source("bound ax, [bx]").regs(regs).mem(0x1000, { 0, 0, 9, 0 }).cycles(13)
			.messages(1),
		cpu_case("mul bl: 3").source("mul bl").cycles(3),
		cpu_case("imul word [bx]: 4").source("imul word [bx]").regs(regs).cycles(4),
		cpu_case("div bl: 15").source("div bl").reg("AW", 10).reg("BW", 3).cycles(15).expect_reg("AW", 0x0103),
		cpu_case("idiv word [bx]: 25").source("idiv word [bx]").regs(regs).mem(0x1000, { 2, 0 }).cycles(25),
		cpu_case("call near: 5").source("call $+3").cycles(5),
		cpu_case("call [bx]: 6").source("call [bx]").regs(regs).cycles(6),
		cpu_case("jmp far [bx]: 10").source("jmp far [bx]").regs(regs).cycles(10),
		cpu_case("movsw: 5").source("movsw").cycles(5),
		cpu_case("ds prefix: 1 and mov's 1").source("ds mov al, [bx]").cycles(2),
		cpu_case("aam: 17").code({ 0xd4, 0x0a }).cycles(17),
		cpu_case("in al, dx: 6").source("in al, dx").cycles(6).expect_port(false, 0, 0xff),
		cpu_case("cmc: 4").source("cmc").cycles(4),
		cpu_case("0F 20 (add4s), CL 7: 4 bytes, 19 each").code({ 0x0f, 0x20 }).reg("CW", 7).cycles(76),
		cpu_case("0F 28 (rol4) memory: 15").code({ 0x0f, 0x28, 0x07 }).regs(regs).cycles(15),
		// these cost nothing: the clc after each is the step's cycles
		cpu_case("0F 14 (set1 al, cl): 0").code({ 0x0f, 0x14, 0xc0, 0xf8 }).reg("CW", 3).cycles(4)
			.expect_reg("AW", 0x08).expect_reg("PC", CODE + 4),
		cpu_case("wait: logged, 0").code({ 0x9b, 0xf8 }).cycles(4).messages(1).expect_reg("PC", CODE + 2),
		// the escapes take the mod-r/m byte alone: the displacement runs next
		cpu_case("DA [0x1234]: 1, two bytes").code({ 0xda, 0x06, 0x34, 0x12 }).cycles(1).messages(1)
			.expect_reg("PC", CODE + 2),
		cpu_case("63: invalid, 10").code({ 0x63, 0xf8 }).cycles(10).messages(1).expect_reg("PC", CODE + 1),
	});
	start("db 0x63");
	step();
	EXPECT_EQ(logged_count("000501: Invalid Opcode"), 1u);
}

// A program running through invalid forms says each message once.
TEST_F(v30mz_test, EachMessageIsSaidOnce)
{
	start("db 0x63, 0x63, 0x63, 0x9b, 0x90, 0x9b, 0x90");
	for (int i = 0; i < 5; i++)
		step();
	EXPECT_EQ(logged_count("Invalid Opcode"), 1u);
	EXPECT_EQ(logged_count("Hardware POLL"), 1u);
}

TEST_F(v30mz_test, ShiftsByTheCountMod32)
{
	run_cases({
		cpu_case("shl al, cl 3: 3 + 3").source("shl al, cl").reg("AW", 0x11).reg("CW", 3).cycles(6)
			.expect_reg("AW", 0x88),
		cpu_case("rol al, cl 3: 3").source("rol al, cl").reg("AW", 0x11).reg("CW", 3).cycles(3).expect_reg("AW", 0x88),
		cpu_case("shl al, cl 0: 3, flags kept").source("shl al, cl").reg("AW", 0x81).reg("CW", 0).reg("F", 0x8801)
			.cycles(3).expect_reg("AW", 0x81).expect_reg("F", 0x8801),
		cpu_case("shl ax, cl 32: unchanged, CY 0, 35").source("shl ax, cl").reg("AW", 0x1234).reg("CW", 32)
			.reg("F", 0x8001).cycles(35).expect_reg("AW", 0x1234).expect_reg("F", 0x8000),
		cpu_case("shl ax, cl 33: by one").source("shl ax, cl").reg("AW", 0x8001).reg("CW", 33).cycles(36)
			.expect_reg("AW", 0x0002).expect_reg("F", 0x8000 | C),
		cpu_case("shr ax, cl 33: by one").source("shr ax, cl").reg("AW", 0x0003).reg("CW", 33)
			.expect_reg("AW", 0x0001).expect_reg("F", 0x8000 | C),
		cpu_case("sar ax, cl 40: by 8").source("sar ax, cl").reg("AW", 0x8000).reg("CW", 40)
			.expect_reg("AW", 0xff80).expect_reg("F", 0x8000 | S),
		cpu_case("shl byte [bx], 4: 5 + 4").source("shl byte [bx], 4").reg("BW", 0x1000).mem(0x1000, { 0x0f })
			.cycles(9).expect_mem(0x1000, { 0xf0 }),
		cpu_case("shr al, 1: 1 + 1").source("shr al, 1").reg("AW", 2).cycles(2).expect_reg("AW", 1),
		cpu_case("D0 /6 (shla al, 1): logged, 1, nothing").code({ 0xd0, 0xf0 }).reg("AW", 0x41).reg("F", 0x8001)
			.cycles(1).messages(1).expect_reg("AW", 0x41).expect_reg("F", 0x8001),
	});
}

// A multiply sets Z and clears A, P and S (C and O from the product).
TEST_F(v30mz_test, MultiplyFlags)
{
	const uint64_t before = 0x8000 | S | A | P;
	run_cases({
		cpu_case("mulu 10h by 10h").source("mul bl").reg("AW", 0x10).reg("BW", 0x10).reg("F", before)
			.expect_reg("AW", 0x100).expect_reg("F", 0x8000 | C | O | Z),
		cpu_case("mul -1 by 1").source("imul bl").reg("AW", 0xff).reg("BW", 1).reg("F", before)
			.expect_reg("AW", 0xffff).expect_reg("F", 0x8000 | Z),
		cpu_case("mulu word").source("mul bx").reg("AW", 0x8000).reg("BW", 2).reg("F", before)
			.expect_reg("AW", 0).expect_reg("DW", 1).expect_reg("F", 0x8000 | C | O | Z),
		cpu_case("mul r16, r/m16, imm8").source("imul ax, bx, 3").reg("BW", 0x4000).reg("F", before)
			.expect_reg("AW", 0xc000).expect_reg("F", 0x8000 | C | O | Z),
	});
}

// One byte access a byte, low first; words at the end of a segment.
TEST_F(v30mz_test, ByteWideBuses)
{
	struct word_case
	{
		const char *source;
		uint32_t    low, high;   // the linear addresses of the two bytes
	};
	const word_case cases[] = {
		{ "mov ax, [bx]", 0x1ffff, 0x20000 },      // DS:FFFF reaches the next 64 KB
		{ "mov ax, [0xffff]", 0x1ffff, 0x10000 },  // the direct form wraps in the segment
		{ "mov ax, [bx+2]", 0x10001, 0x10002 },
	};
	for (const word_case &c : cases)
	{
		start(c.source);
		set_reg("DS", 0x1000);
		set_reg("BW", 0xffff);
		poke(c.low, 0x34);
		poke(c.high, 0x12);
		watch_memory(0x10000, 0x20001);
		step();
		EXPECT_EQ(reg("AW"), 0x1234u) << c.source;
		ASSERT_EQ(memory_accesses().size(), 2u) << c.source;
		EXPECT_EQ(memory_accesses()[0].address, c.low) << c.source;
		EXPECT_EQ(memory_accesses()[1].address, c.high) << c.source;
	}
	// a word store is two byte writes, low first
	start("mov [bx], ax");
	set_reg("BW", 0x7001);
	set_reg("AW", 0xbeef);
	watch_memory(0x7000, 0x7003);
	step();
	ASSERT_EQ(memory_accesses().size(), 2u);
	EXPECT_EQ(memory_accesses()[0], (bus_access{ true, 0x7001, 0xef }));
	EXPECT_EQ(memory_accesses()[1], (bus_access{ true, 0x7002, 0xbe }));
	// word I/O: port p, then p + 1; insw's high byte wraps in the segment
	run_cases({
		cpu_case("in ax, dx").source("in ax, dx").reg("DW", 0x40).port_input({ 0x11, 0x22 })
			.expect_reg("AW", 0x2211).expect_port(false, 0x40, 0x11).expect_port(false, 0x41, 0x22),
		cpu_case("insw at IY FFFF").source("insw").reg("DW", 0x40).reg("IY", 0xffff).port_input({ 0x11, 0x22 })
			.expect_mem(0xffff, { 0x11 }).expect_mem(0x0000, { 0x22 }).expect_port(false, 0x40, 0x11)
			.expect_port(false, 0x41, 0x22).expect_reg("IY", 0x0001),
		cpu_case("outsw at IX FFFF").source("outsw").reg("DW", 0x40).reg("IX", 0xffff).mem(0xffff, { 0x33 })
			.mem(0x0000, { 0x44 }).expect_port(true, 0x40, 0x33).expect_port(true, 0x41, 0x44),
		cpu_case("push sp writes the decremented value").source("push sp").expect_mem(0x7ffe, { 0xfe, 0x7f })
			.cycles(1),
	});
}

// The immediate words that these opcodes read as one linear pair: with the
// low byte at PS:FFFF the high byte comes from PS x 16 + 10000h, not PS:0000.
TEST_F(v30mz_test, ImmediateWordsAtIpFfffReachTheNext64K)
{
	struct row
	{
		const char *          name;
		std::vector<uint8_t>  head;   // the bytes before the immediate, up to PS:FFFE
		std::function<void()> check;
	};
	constexpr uint32_t PS = 0x1000;
	const std::vector<row> rows = {
		{ "68 push imm16", { 0x68 }, [&] { EXPECT_EQ(word_at(0x7ffe), 0x1234u); } },
		{ "69 mul aw, bw, imm16", { 0x69, 0xc3 }, [&] { EXPECT_EQ(reg("AW"), 0x1234u); } },
		{ "9A call far", { 0x9a }, [&] {
			 EXPECT_EQ(reg("CS"), 0x3000u);
			 EXPECT_EQ(reg("IP"), 0x1234u);
			 EXPECT_EQ(word_at(0x7ffc), 0x0003u);
		 } },
		{ "A0 mov al, [imm16]", { 0xa0 }, [&] { EXPECT_EQ(reg("AW") & 0xff, 0x78u); } },
		{ "A1 mov aw, [imm16]", { 0xa1 }, [&] { EXPECT_EQ(reg("AW"), 0x5678u); } },
		{ "A2 mov [imm16], al", { 0xa2 }, [&] { EXPECT_EQ(peek(0x1234), 0xcdu); } },
		{ "A3 mov [imm16], aw", { 0xa3 }, [&] { EXPECT_EQ(word_at(0x1234), 0xabcdu); } },
		{ "C7 mov aw, imm16", { 0xc7, 0xc0 }, [&] { EXPECT_EQ(reg("AW"), 0x1234u); } },
		{ "E8 call near", { 0xe8 }, [&] {
			 EXPECT_EQ(reg("IP"), 0x1235u);
			 EXPECT_EQ(word_at(0x7ffe), 0x0001u);
		 } },
		{ "E9 br near", { 0xe9 }, [&] { EXPECT_EQ(reg("IP"), 0x1235u); } },
		{ "EA br far", { 0xea }, [&] {
			 EXPECT_EQ(reg("CS"), 0x3000u);
			 EXPECT_EQ(reg("IP"), 0x1234u);
		 } },
		{ "F7/0 test aw, imm16", { 0xf7, 0xc0 }, [&] { EXPECT_EQ(reg("F") & Z, 0u); } },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.name);
		start();
		const uint32_t at = PS * 16 + 0xffff - uint32_t(r.head.size());
		load(at, r.head);
		poke(PS * 16 + 0xffff, 0x34);
		poke(PS * 16 + 0x10000, 0x12);   // the high byte, linear
		load(PS * 16, { 0x99, 0x00, 0x30 });   // PS:0000 (the wrapped high byte), then a far selector
		load(0x1234, { 0x78, 0x56 });
		set_reg("CS", PS);
		set_reg("IP", 0xffff - r.head.size());
		set_reg("AW", r.name[0] == 'F' ? 0x0200 : 0xabcd);
		set_reg("BW", 1);
		step();
		r.check();
	}
}

// No prefetch queue: every instruction costs its count, after a jump too.
TEST_F(v30mz_test, NoPrefetchQueue)
{
	start("jmp short next\nnext: mov ax, 0x1234\nmov bx, 0x5678\nmov cx, 0x9abc\nadd ax, 0x1111");
	EXPECT_EQ(step(), 4);
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(step(), 1) << i;
}

/* ----- prefixes and repeated strings ----- */

TEST_F(v30mz_test, RepeatPrefixes)
{
	const std::vector<std::pair<const char *, uint64_t>> regs = { { "IX", 0x1000 }, { "IY", 0x2000 } };
	run_cases({
		cpu_case("rep movsb, CW 5: 3 + 5 x 5").source("rep movsb").regs(regs).reg("CW", 5)
			.mem(0x1000, { 1, 2, 3, 4, 5 }).expect_mem(0x2000, { 1, 2, 3, 4, 5 }).expect_reg("CW", 0).cycles(28),
		cpu_case("rep es movsb: the prefix adds 2").code({ 0xf3, 0x26, 0xa4 }).regs(regs).reg("CW", 5).cycles(30),
		cpu_case("rep movsb, CW 0: 3").source("rep movsb").regs(regs).reg("CW", 0).cycles(3)
			.expect_reg("IX", 0x1000),
		cpu_case("repc stosb, CW 0: 2").code({ 0x65, 0xaa }).regs(regs).reg("CW", 0).cycles(2),
		cpu_case("repe cmpsb stops at the second byte").source("repe cmpsb").regs(regs).reg("CW", 10)
			.mem(0x1000, { 0x41, 0x42 }).mem(0x2000, { 0x41, 0x43 }).expect_reg("CW", 8).cycles(3 + 2 * 6),
		cpu_case("repnc lodsb stops at C set").code({ 0xf9, 0x64, 0xac }).regs(regs).reg("CW", 5).steps(2)
			.expect_reg("CW", 4),
		cpu_case("rep nop: logged, one nop").source("rep nop").cycles(1).messages(1).expect_reg("PC", CODE + 2),
		cpu_case("es es mov: 1 each").code({ 0x26, 0x26, 0xa0, 0x00, 0x10 }).cycles(3),
	});
	start("rep nop");
	step();
	EXPECT_EQ(logged_count("000502: REPE invalid"), 1u);
	// a long string runs whole inside its step
	start("rep stosb\nnop");
	set_reg("CW", 1000);
	set_reg("IY", 0x2000);
	EXPECT_EQ(execute(10), 3 + 1000 * 3);
	EXPECT_EQ(reg("CW"), 0u);
	EXPECT_EQ(reg("PC"), CODE + 2);
}

// A run of prefixes is a loop, bounded: a megabyte of them neither
// overflows the host stack nor holds the slice.
TEST_F(v30mz_test, EndlessPrefixRunsEndEachStep)
{
	for (uint8_t fill : { uint8_t(0x26), uint8_t(0xf3), uint8_t(0x65) })
	{
		start();
		load(0, std::vector<uint8_t>(0x100000, fill));
		set_reg("PC", 0);
		for (int i = 0; i < 10; i++)
			EXPECT_LT(execute(20000), 20000 + 300);
	}
	start("es\nes\nes\nmov ax, [0x10]");
	load(0x10, { 0x34, 0x12 });
	execute(2);
	EXPECT_EQ(reg("PC"), CODE);
	execute(1);
	EXPECT_EQ(reg("AW"), 0x1234u);
	EXPECT_EQ(reg("PC"), CODE + 6);
}

/* ----- the NEC core's mended faults ----- */

// MOV r/m16, sreg with a field of 4-7 stores ES, CS, SS, DS, taking the
// displacement of a memory form.
TEST_F(v30mz_test, SegmentFieldsFourToSevenStoreTheirAlias)
{
	run_cases({
		cpu_case("8C 60 F4 stores ES at [BW+IX-12]").code({ 0x8c, 0x60, 0xf4 }).regs({ { "ES", 0x1234 }, { "BW", 0x100 } })
			.expect_mem(0xf4, { 0x34, 0x12 }).expect_reg("PC", CODE + 3),
		cpu_case("8C F8 stores DS in AW").code({ 0x8c, 0xf8 }).regs({ { "DS", 0x0020 }, { "AW", 0x1234 } })
			.expect_reg("AW", 0x0020).expect_reg("PC", CODE + 2),
	});
}

TEST_F(v30mz_test, FormsWithoutAnOperandAreInvalid)
{
	const std::vector<std::vector<uint8_t>> forms = {
		{ 0x8d, 0xc0 },   // ldea with a register
		{ 0xc4, 0xc0 },   // mov es, with a register
		{ 0xc5, 0xc0 },
		{ 0x62, 0xc0 },   // chkind with a register
		{ 0xff, 0xd8 },   // far call through a register
		{ 0xff, 0xe8 },   // far jump through a register
		{ 0x66 },
	};
	for (const auto &form : forms)
	{
		start();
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

// FF with reg field 7 is no instruction: it is said once and costs a cycle,
// so code run from open memory (FFh everywhere) still ends its slice.
TEST_F(v30mz_test, UndefinedFfFormCostsACycle)
{
	start();
	std::vector<uint8_t> open(0x400, 0xff);
	load(CODE, open);
	EXPECT_EQ(step(), 1);
	EXPECT_EQ(reg("PC"), CODE + 2);
	EXPECT_EQ(execute(200), 200);
	EXPECT_EQ(logged_count("FF Pre with unimplemented mod"), 1u);
}

// HLT ends the slice and no more: the next slice goes on after it, with no
// request or with a masked one.
TEST_F(v30mz_test, HaltEndsTheSliceOnly)
{
	start("hlt\ninc ax\nhlt\ninc ax\nhlt");
	set_vector(0x20, 0x0700);
	set_irq_vector(0x20);
	set_reg("AW", 0);
	EXPECT_EQ(execute(50), 50);   // the slice ends at the halt
	EXPECT_EQ(reg("PC"), CODE + 1);
	EXPECT_EQ(logged_count("000501: HALT"), 1u);
	EXPECT_EQ(execute(1000), 1000);
	EXPECT_EQ(reg("PC"), CODE + 3) << "no request: the next slice runs on to the next halt";
	EXPECT_EQ(reg("AW"), 1u);
	assert_irq();   // IF clear
	EXPECT_EQ(execute(1000), 1000);
	EXPECT_EQ(reg("PC"), CODE + 5);
	EXPECT_EQ(reg("AW"), 2u);
	// IF set: the request is taken
	// IF set: the request is taken
	start("hlt\nnop");
	set_vector(0x20, 0x0700);
	set_irq_vector(0x20);
	set_reg("F", 0x8200);
	EXPECT_EQ(execute(50), 50);
	assert_irq();
	step();
	EXPECT_EQ(reg("PC"), 0x0701u);
	EXPECT_EQ(word_at(0x7ffa), CODE + 1);
}

TEST_F(v30mz_test, DivideErrors)
{
	struct divide_case
	{
		const char *source;
		uint16_t aw, dw, bw;
		int cycles;   // 0: not trapped
	};
	const divide_case cases[] = {
		{ "div bl", 0x1000, 0, 1, 2 },              // quotient too large: the entry alone
		{ "div bl", 0x0100, 0, 0, 2 + 15 },         // by zero: the entry and the divide count
		{ "idiv bx", 0x0000, 0x8000, 0xffff, 2 },
		{ "idiv bl", 0xff80, 0, 1, 0 },             // -128 fits
	};
	for (const divide_case &c : cases)
	{
		start(std::string(c.source) + "\nnop");
		set_vector(0, 0x0900);
		set_reg("AW", c.aw);
		set_reg("DW", c.dw);
		set_reg("BW", c.bw);
		const int32_t cycles = step();
		if (c.cycles != 0)
		{
			EXPECT_EQ(cycles, c.cycles) << c.source;
			EXPECT_EQ(reg("PC"), 0x0900u) << c.source;
			EXPECT_EQ(word_at(0x7ffa), CODE + 2) << c.source;
			EXPECT_EQ(reg("AW"), c.aw);
		}
		else
			EXPECT_EQ(reg("PC"), CODE + 2) << c.source;
	}
}

/* ----- the loop: interrupts and the idle loops ----- */

TEST_F(v30mz_test, InterruptEntry)
{
	start("nop\nnop\nnop\nnop");
	set_vector(0x20, 0x0700);
	set_irq_vector(0x20);
	set_reg("SP", 0x0100);
	set_reg("F", 0x8301);
	assert_irq();
	EXPECT_EQ(execute(1), 2 + 1);   // the entry and the handler's first nop
	EXPECT_EQ(reg("PC"), 0x0701u);
	EXPECT_EQ(reg("SP"), 0x00fau);
	EXPECT_EQ(word_at(0xfe), 0x8301u);
	EXPECT_EQ(word_at(0xfc), 0u);
	EXPECT_EQ(word_at(0xfa), CODE);
	EXPECT_EQ(reg("F") & 0x0300, 0u);
	EXPECT_EQ(acks().size(), 1u);
	// NMI: once per rising edge
	start("nop\nnop\nnop");
	set_vector(2, 0x0800);
	assert_nmi();
	assert_nmi();
	step();
	EXPECT_EQ(reg("PC"), 0x0801u);
	set_reg("PC", CODE);
	step();
	EXPECT_EQ(reg("PC"), CODE + 1);
	clear_nmi();
	assert_nmi();
	step();
	EXPECT_EQ(reg("PC"), 0x0801u);
	// after mov ss, pop ss and buslock the interrupt waits one instruction
	for (const char *source : { "mov ss, ax\nnop\nnop", "pop ss\nnop\nnop", "lock\nnop\nnop" })
	{
		start(source);
		set_vector(2, 0x0800);
		step();
		assert_nmi();
		step();
		EXPECT_NE(reg("PC"), 0x0801u) << source;
		step();
		EXPECT_EQ(reg("PC"), 0x0801u) << source;
	}
	// reti keeps the mode bit that it pops
	start("iret");
	load(0x8000, { 0x00, 0x06, 0x00, 0x00, 0x00, 0x00 });
	step();
	EXPECT_EQ(reg("F") & 0x8000, 0u);
}

std::vector<uint32_t> hooked;

int record_hook(running_device *, offs_t pc)
{
	hooked.push_back(pc);
	return 0;
}

TEST_F(v30mz_test, IdleLoopsEndTheSlice)
{
	// a jump to itself with 1000 left: (1000 - 4) mod 12 = 0
	start("jmp short $");
	EXPECT_EQ(execute(1000), 1000);
	EXPECT_EQ(state()->icount, 0);
	start("jmp short $");
	hooked.clear();
	debug_every_instruction(record_hook);
	execute(1000);
	EXPECT_EQ(hooked.size(), 1u);
	// with an NMI pending nothing is skipped and it is taken next
	start("jmp short $");
	set_vector(2, 0x0800);
	state()->pending_irq = 2;
	state()->irq_inhibit = 1;
	hooked.clear();
	debug_every_instruction(record_hook);
	execute(6);
	ASSERT_GE(hooked.size(), 2u);
	EXPECT_EQ(hooked[1], 0x800u);
	// nop; jmp short back, with 100 left: 99 mod 15 = 9, then the loop runs on
	start("l: nop\njmp short l");
	hooked.clear();
	debug_every_instruction(record_hook);
	EXPECT_EQ(execute(100), 100);
	EXPECT_EQ(hooked.size(), 4u);   // nop (9 left), jmp (5), nop (4), jmp
}

// POP PSW (and RETI through it) with T set runs the next instruction
// within its own step, then enters vector 1, with no debugger call for it;
// RETI keeps the mode bit it popped. A page of traced POP PSWs still ends
// the step.
TEST_F(v30mz_test, SingleStepTrap)
{
	struct trap_case
	{
		const char *source;
		std::vector<uint8_t> stack;   // at SS:SP = 0000:8000
		int32_t cycles;
		uint32_t frame;               // where the entry pushed IP
	} cases[] = {
		// pop psw 3, inc cx 1, the entry 2
		{ "popf\ninc cx\ninc cx", { 0x00, 0x01 }, 3 + 1 + 2, 0x7ffc },
		// reti 10 and its pop psw's 3, to the inc cx after it
		{ "iret\ninc cx\ninc cx", { uint8_t(CODE + 1), uint8_t((CODE + 1) >> 8), 0, 0, 0x00, 0x01 }, 13 + 1 + 2, 0x8000 },
	};
	for (const trap_case &c : cases)
	{
		SCOPED_TRACE(c.source);
		start(c.source);
		load(0x8000, c.stack);
		set_vector(1, 0x0900);
		hooked.clear();
		debug_every_instruction(record_hook);
		EXPECT_EQ(step(), c.cycles);
		EXPECT_EQ(reg("CW"), 1u);
		EXPECT_EQ(reg("PC"), 0x0900u);
		EXPECT_EQ(word_at(c.frame), CODE + 2);
		EXPECT_EQ(word_at(c.frame + 4), 0x0100u) << "the pushed PSW shows T, and MF as popped";
		EXPECT_EQ(reg("F") & 0x8100, 0u);
		EXPECT_EQ(hooked, std::vector<uint32_t>{ CODE });
		step();
		EXPECT_EQ(reg("PC"), 0x0901u);
	}
	start();
	load(0, std::vector<uint8_t>(0x100000, 0x9d));
	for (int i = 0; i < 4; i++)
		EXPECT_LT(execute(1), 4000);
}

TEST_F(v30mz_test, DebuggerHookSeesTheLinearPcOncePerInstruction)
{
	start();
	set_reg("CS", 0x0040);
	set_reg("IP", 0x0100);   // linear 0x500
	load(CODE, { 0x26, 0x26, 0xa0, 0x00, 0x10, 0xf3, 0xa4, 0x90, 0xf8, 0xeb, 0xfe });
	set_reg("CW", 3);
	hooked.clear();
	debug_every_instruction(record_hook);
	execute(30);
	ASSERT_GE(hooked.size(), 4u);
	EXPECT_EQ(hooked[0], 0x500u);
	EXPECT_EQ(hooked[1], 0x505u);
	EXPECT_EQ(hooked[2], 0x507u);
	EXPECT_EQ(hooked[3], 0x508u);
	// an address past the top of the 20 bits wraps, as the bus does
	set_reg("CS", 0xffff);
	set_reg("IP", 0x0510);   // linear 0x100500: 0x500
	hooked.clear();
	execute(2);
	ASSERT_GE(hooked.size(), 1u);
	EXPECT_EQ(hooked[0], 0x500u);
}

} // namespace
