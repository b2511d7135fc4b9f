// The MCS-48 and UPI-41 cores on the CPU fixture's machine: hand-encoded
// self-checking programs on an 8048, 8049, 8050 and 8041 (every instruction
// also checked against our disassembler and d48), then the flag rules,
// jumps, banks and stack, timer and counter, interrupts, ports and the
// UPI-41 host interface as tables of cases.
#include "cputest.h"
#include "dasmtest/dasmref.h"
#include "emu/cpu/mcs48/mcs48.h"
#include "emu/cpu/mcs48/mcs48dasm.h"
#include "emu/timer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/* ----- the machines: RAM over the program space, the recording I/O space ----- */

// State the table does not show, reached in the state record.
#define MCS48_FIELD(name, field) \
	{ name, nullptr, 0, 0, [](cpu_test &t) -> uint64_t { return t.context<mcs48_state>()->field; }, \
	  [](cpu_test &t, uint64_t v) { t.context<mcs48_state>()->field = decltype(mcs48_state::field)(v); } }

std::vector<cpu_test_register> mcs48_fields()
{
	return {
		{ "PSW", nullptr, 0, 0, [](cpu_test &t) -> uint64_t { return t.context<mcs48_state>()->psw; },
		  [](cpu_test &t, uint64_t v) {
			  mcs48_state *m = t.context<mcs48_state>();
			  m->psw = uint8_t(v);
			  // the bank pointer follows BS, as MOV PSW,A does
			  m->bank_base = static_cast<uint8_t *>(memory_get_write_ptr(m->data, (v & MCS48_BS) ? 24 : 0));
		  } },
		MCS48_FIELD("TF", timer_flag),         MCS48_FIELD("TOVF", timer_overflow),
		MCS48_FIELD("TIRQ", tirq_enabled),     MCS48_FIELD("XIRQ", xirq_enabled),
		MCS48_FIELD("MODE", timecount_enabled), MCS48_FIELD("INPROG", irq_in_progress),
		MCS48_FIELD("A11", a11),               MCS48_FIELD("FLAGS", flags_enabled),
	};
}

const cpu_test_core i8048_core = { i8048_get_info, 6000000, 12, 8, 9, nullptr, 0, {}, ASM_Z80, nullptr, mcs48_fields() };
const cpu_test_core i8049_core = { i8049_get_info, 6000000, 12, 8, 9, nullptr, 0, {}, ASM_Z80, nullptr, mcs48_fields() };
const cpu_test_core i8050_core = { i8050_get_info, 6000000, 12, 8, 9, nullptr, 0, {}, ASM_Z80, nullptr, mcs48_fields() };
const cpu_test_core i8035_core = { i8035_get_info, 6000000, 12, 8, 9, nullptr, 0, {}, ASM_Z80, nullptr, mcs48_fields() };
const cpu_test_core i8041_core = { i8041_get_info, 6000000, 12, 8, 9, nullptr, 0, {}, ASM_Z80, nullptr, mcs48_fields() };

class mcs48_test : public cpu_test
{
protected:
	mcs48_test() : cpu_test(i8048_core) {}
	// the reset's writes of P1, P2 and BUS are not the case's
	void booted() override { clear_recorder(); }

	uint8_t ram(uint32_t address) { return memory_read_byte_8le(device_get_space(cpu, ADDRESS_SPACE_DATA), address); }
	void set_ram(uint32_t address, uint8_t v)
	{
		memory_write_byte_8le(device_get_space(cpu, ADDRESS_SPACE_DATA), address, v);
	}
	// Port writes the bus recorder saw, in order.
	std::vector<bus_access> port_writes()
	{
		std::vector<bus_access> out;
		for (const bus_access &a : ports())
			if (a.write)
				out.push_back({ true, a.address, a.value });
		return out;
	}
};

/* ----- the self-checking programs ----- */

// One instruction of a program: where, its bytes and its text as our
// disassembler writes it.
struct line
{
	uint32_t             address;
	std::vector<uint8_t> bytes;
	const char *         text;
	const char *         reference = nullptr;   // what d48 shows, where it differs
};

constexpr uint32_t PASS = 0x0fc, FAIL = 0x0fe;

// Every program ends in one of these loops.
const std::vector<line> ends = {
	{ PASS, { 0x04, 0xfc }, "jmp $0FC" },
	{ FAIL, { 0x04, 0xfe }, "jmp $0FE" },
};

std::vector<uint8_t> image_of(const std::vector<line> &program)
{
	std::vector<uint8_t> image(0x1000, 0x00);
	for (const std::vector<line> *part : { &program, &ends })
		for (const line &l : *part)
			for (size_t i = 0; i < l.bytes.size(); i++)
				image[l.address + i] = l.bytes[i];
	size_t used = 0x100;
	for (const line &l : program)
		used = std::max(used, size_t(l.address + l.bytes.size()));
	image.resize(used);
	return image;
}

// d48 names two instructions otherwise.
std::string d48_text(const std::string &text)
{
	if (text == "ins a,bus")
		return "in a,bus";
	if (text == "outl bus,a")
		return "out bus,a";
	return text;
}

// Each line disassembles, with our disassembler and with d48, to its text.
void check_listing(const std::vector<line> &program, bool upi41)
{
	const std::vector<uint8_t> image = image_of(program);
	for (const line &l : program)
	{
		char text[DASM_BUFFER_SIZE];
		std::vector<uint8_t> bytes = l.bytes;
		bytes.resize(2, 0);
		const uint32_t result = mcs48_dasm_common(text, l.address, bytes.data(), bytes.data(), upi41);
		EXPECT_EQ(dasmref_canonical(text), dasmref_canonical(l.text)) << std::hex << l.address;
		EXPECT_EQ(result & DASM_LENGTH_MASK, l.bytes.size()) << l.text;
	}
	const std::string d48 = dasmref_require("d48", "d52");
	if (d48.empty())
		return;
	std::string error;
	const auto reference = dasmref_d52(d48, upi41 ? "-1 -d -b" : "-d -b", "d48", image, error);
	ASSERT_TRUE(error.empty()) << error;
	for (const line &l : program)
	{
		const auto found = reference.find(l.address);
		ASSERT_NE(found, reference.end()) << "d48 has no instruction at " << std::hex << l.address << ": " << l.text;
		EXPECT_EQ(d48_text(dasmref_canonical(found->second.text)), dasmref_canonical(l.reference ? l.reference : l.text))
			<< std::hex << l.address;
	}
}

// Runs a program from 0 until it settles in the pass or the fail loop.
void run_program(mcs48_test &t, const std::vector<line> &program, int32_t budget)
{
	const std::vector<uint8_t> image = image_of(program);
	t.load(0, image);
	t.set_reg("PC", 0);
	t.execute(budget);
	EXPECT_EQ(t.reg("PC"), PASS) << "the program failed or did not finish";
}

// ALU, decimal adjust, register banks, RAM through @Ri, the stack in RAM.
const std::vector<line> alu_program = {
	{ 0x000, { 0x04, 0x10 }, "jmp $010" },
	{ 0x010, { 0x23, 0x0f }, "mov a,#$0F" },
	{ 0x012, { 0x03, 0x01 }, "add a,#$01" },      // 10h, AC
	{ 0x014, { 0x57 }, "da a" },                  // 16h
	{ 0x015, { 0xd3, 0x16 }, "xrl a,#$16" },
	{ 0x017, { 0x96, 0xfe }, "jnz $0FE" },
	{ 0x019, { 0xb8, 0x55 }, "mov r0,#$55" },
	{ 0x01b, { 0xd5 }, "sel rb1" },
	{ 0x01c, { 0xb8, 0xaa }, "mov r0,#$AA" },
	{ 0x01e, { 0xc5 }, "sel rb0" },
	{ 0x01f, { 0xf8 }, "mov a,r0" },
	{ 0x020, { 0xd3, 0x55 }, "xrl a,#$55" },
	{ 0x022, { 0x96, 0xfe }, "jnz $0FE" },
	{ 0x024, { 0xb9, 0x18 }, "mov r1,#$18" },     // bank 1's R0
	{ 0x026, { 0xf1 }, "mov a,@r1" },
	{ 0x027, { 0xd3, 0xaa }, "xrl a,#$AA" },
	{ 0x029, { 0x96, 0xfe }, "jnz $0FE" },
	{ 0x02b, { 0xc7 }, "mov a,psw" },             // AC and bit 3
	{ 0x02c, { 0xd3, 0x48 }, "xrl a,#$48" },
	{ 0x02e, { 0x96, 0xfe }, "jnz $0FE" },
	{ 0x030, { 0x14, 0x80 }, "call $080" },
	{ 0x032, { 0xc7 }, "mov a,psw" },
	{ 0x033, { 0x53, 0x07 }, "anl a,#$07" },      // SP back at 0
	{ 0x035, { 0x96, 0xfe }, "jnz $0FE" },
	{ 0x037, { 0xb8, 0x08 }, "mov r0,#$08" },     // stack entry 0: the return address
	{ 0x039, { 0xf0 }, "mov a,@r0" },
	{ 0x03a, { 0xd3, 0x32 }, "xrl a,#$32" },
	{ 0x03c, { 0x96, 0xfe }, "jnz $0FE" },
	{ 0x03e, { 0x04, 0xfc }, "jmp $0FC" },
	{ 0x080, { 0xc7 }, "mov a,psw" },
	{ 0x081, { 0x53, 0x07 }, "anl a,#$07" },
	{ 0x083, { 0xd3, 0x01 }, "xrl a,#$01" },      // SP 1 inside
	{ 0x085, { 0x96, 0xfe }, "jnz $0FE" },
	{ 0x087, { 0x83 }, "ret" },
};

// The timer with its prescaler, the ports and the BUS.
const std::vector<line> port_program = {
	{ 0x000, { 0x04, 0x10 }, "jmp $010" },
	{ 0x010, { 0x23, 0xff }, "mov a,#$FF" },
	{ 0x012, { 0x62 }, "mov t,a" },
	{ 0x013, { 0x55 }, "strt t" },
	{ 0x014, { 0x16, 0x1a }, "jtf $01A" },
	{ 0x016, { 0x04, 0x14 }, "jmp $014" },
	{ 0x01a, { 0x65 }, "stop tcnt" },
	{ 0x01b, { 0x16, 0xfe }, "jtf $0FE" },        // the flag went with the first JTF
	{ 0x01d, { 0x42 }, "mov a,t" },
	{ 0x01e, { 0x96, 0xfe }, "jnz $0FE" },
	{ 0x020, { 0x23, 0x5a }, "mov a,#$5A" },
	{ 0x022, { 0x39 }, "outl p1,a" },
	{ 0x023, { 0x99, 0x0f }, "anl p1,#$0F" },
	{ 0x025, { 0x89, 0x30 }, "orl p1,#$30" },
	{ 0x027, { 0x02 }, "out bus,a" },
	{ 0x028, { 0x09 }, "in a,p1" },               // the pin (FFh) ANDed with the latch
	{ 0x029, { 0xd3, 0x3a }, "xrl a,#$3A" },
	{ 0x02b, { 0x96, 0xfe }, "jnz $0FE" },
	{ 0x02d, { 0x04, 0xfc }, "jmp $0FC" },
};

// The memory bank flip-flop and the top of 256 bytes of RAM.
const std::vector<line> bank_program = {
	{ 0x000, { 0x04, 0x10 }, "jmp $010" },
	{ 0x010, { 0xf5 }, "sel mb1" },
	{ 0x011, { 0x04, 0x20 }, "jmp $020", "jmp $820" },   // to 820h; d48 follows SEL MB1
	{ 0x020, { 0x04, 0xfe }, "jmp $0FE" },
	{ 0x820, { 0xe5 }, "sel mb0" },
	{ 0x821, { 0x04, 0x30 }, "jmp $030" },
	{ 0x030, { 0xb8, 0xff }, "mov r0,#$FF" },
	{ 0x032, { 0x23, 0xa5 }, "mov a,#$A5" },
	{ 0x034, { 0xa0 }, "mov @r0,a" },
	{ 0x035, { 0x27 }, "clr a" },
	{ 0x036, { 0xf0 }, "mov a,@r0" },
	{ 0x037, { 0xd3, 0xa5 }, "xrl a,#$A5" },
	{ 0x039, { 0x96, 0xfe }, "jnz $0FE" },
	{ 0x03b, { 0x04, 0xfc }, "jmp $0FC" },
};

// The UPI-41 side of a command: wait for a byte, answer it plus one, check
// that it came as a command (F1 = A0), wait for the host to take the answer.
const std::vector<line> upi41_program = {
	{ 0x000, { 0x04, 0x10 }, "jmp $010" },
	{ 0x010, { 0xf5 }, "en flags" },
	{ 0x011, { 0xd6, 0x11 }, "jnibf $011" },
	{ 0x013, { 0x22 }, "in a,dbb" },
	{ 0x014, { 0x17 }, "inc a" },
	{ 0x015, { 0x02 }, "out dbb,a" },
	{ 0x016, { 0x76, 0x1a }, "jf1 $01A" },
	{ 0x018, { 0x04, 0xfe }, "jmp $0FE" },
	{ 0x01a, { 0x86, 0x1a }, "jobf $01A" },
	{ 0x01c, { 0x04, 0xfc }, "jmp $0FC" },
};

TEST_F(mcs48_test, AluBanksAndStackOnAn8048)
{
	boot(i8048_core);
	run_program(*this, alu_program, 200);
	check_listing(alu_program, false);
}

TEST_F(mcs48_test, TimerPortsAndBusOnAn8049)
{
	boot(i8049_core);
	clear_recorder();
	run_program(*this, port_program, 300);
	const std::vector<bus_access> expected = {
		{ true, MCS48_IO_P1, 0x5a }, { true, MCS48_IO_P1, 0x0a }, { true, MCS48_IO_P1, 0x3a },
		{ true, MCS48_IO_BUS, 0x5a },
	};
	EXPECT_EQ(port_writes(), expected);
	check_listing(port_program, false);
}

TEST_F(mcs48_test, MemoryBankAndRamTopOnAn8050)
{
	boot(i8050_core);
	run_program(*this, bank_program, 100);
	EXPECT_EQ(ram(0xff), 0xa5);
	check_listing(bank_program, false);
}

// The host stand-in writes a command, polls the status until the answer is
// there and reads it; what it read is recorded.
TEST_F(mcs48_test, DataBusBufferHandshakeOnAn8041)
{
	boot(i8041_core);
	clear_recorder();
	const std::vector<uint8_t> image = image_of(upi41_program);
	load(0, image);
	set_reg("PC", 0);
	std::vector<std::pair<const char *, int>> host;
	execute(20);
	host.push_back({ "status", upi41_host_r(cpu, 1) });
	upi41_host_w(cpu, 1, 0x41);
	EXPECT_EQ(upi41_host_r(cpu, 1) & UPI41_IBF, 0) << "the write lands at the next synchronisation";
	timer_run_due_timers(machine);
	host.push_back({ "status", upi41_host_r(cpu, 1) });
	for (int i = 0; i < 10 && !(upi41_host_r(cpu, 1) & UPI41_OBF); i++)
		execute(2);
	host.push_back({ "status", upi41_host_r(cpu, 1) });
	host.push_back({ "data", upi41_host_r(cpu, 0) });
	host.push_back({ "status", upi41_host_r(cpu, 1) });
	execute(20);
	const std::vector<std::pair<const char *, int>> expected = {
		{ "status", 0x00 },                          // nothing yet
		{ "status", UPI41_IBF | UPI41_F1 },          // the command is in
		{ "status", UPI41_OBF | UPI41_F1 },          // taken, answered
		{ "data", 0x42 },
		{ "status", UPI41_F1 },                      // the read emptied the buffer
	};
	EXPECT_EQ(host, expected);
	EXPECT_EQ(reg("PC"), PASS);
	// the flag pins: P2 bit 5 low while the input buffer is full, bit 4 high while the output one is
	const std::vector<bus_access> pins = { { true, MCS48_IO_P2, 0xff }, { true, MCS48_IO_P2, 0xdf },
		                                   { true, MCS48_IO_P2, 0xff }, { true, MCS48_IO_P2, 0xef } };
	EXPECT_EQ(port_writes(), pins);
	check_listing(upi41_program, true);
}

/* ----- instruction cases ----- */

class mcs48_cases : public mcs48_test
{
};

TEST_F(mcs48_cases, FlagRules)
{
	run_cases({
		cpu_case("ADD A,#0Fh to 01h: AC, no C").code({ 0x03, 0x0f }).reg("A", 0x01).reg("PSW", 0x08)
			.expect_reg("A", 0x10).expect_reg("PSW", 0x48).cycles(2),
		cpu_case("ADDC A,R0 of FFh + 00h + C").code({ 0x78 }).reg("A", 0xff).reg("R0", 0x00).reg("PSW", 0x88)
			.expect_reg("A", 0x00).expect_reg("PSW", 0xc8).cycles(1),
		cpu_case("DA A of 9Ah").code({ 0x57 }).reg("A", 0x9a).reg("PSW", 0x08).expect_reg("A", 0x00).expect_reg("PSW", 0x88),
		cpu_case("DA A of 05h with AC: the low step wraps the high nibble").code({ 0x57 }).reg("A", 0x05).reg("PSW", 0x48)
			.expect_reg("A", 0x6b).expect_reg("PSW", 0xc8),
		cpu_case("DA A leaves a BCD value").code({ 0x57 }).reg("A", 0x42).reg("PSW", 0x08).expect_reg("A", 0x42).expect_reg("PSW", 0x08),
		cpu_case("RLC A through C").code({ 0xf7 }).reg("A", 0x81).reg("PSW", 0x08).expect_reg("A", 0x02).expect_reg("PSW", 0x88),
		cpu_case("RRC A through C").code({ 0x67 }).reg("A", 0x02).reg("PSW", 0x88).expect_reg("A", 0x81).expect_reg("PSW", 0x08),
		cpu_case("XCHD A,@R0 swaps the low nibbles").code({ 0x30 }).reg("A", 0x12).reg("R0", 0x20)
			.expect_reg("A", 0x10).cycles(1),
		cpu_case("CPL F0 also turns STS bit 2").code({ 0x95 }).reg("PSW", 0x08).expect_reg("PSW", 0x28),
		cpu_case("MOV PSW,A with 10h: bank 1, SP and bit 3 cleared").code({ 0xd7, 0xc7 }).reg("A", 0x10).steps(2)
			.expect_reg("A", 0x10).expect_reg("PSW", 0x10),
		cpu_case("an illegal opcode logs and costs 1").code({ 0x01 }).expect_reg("PC", 1).cycles(1).messages(1),
		cpu_case("a run of illegal and unimplemented opcodes logs each kind once").code({ 0x01, 0x01, 0x75, 0x75, 0x01 })
			.steps(5).expect_reg("PC", 5).messages(2),
	});
}

TEST_F(mcs48_cases, Jumps)
{
	run_cases({
		cpu_case("a conditional jump with its operand at 0FFh stays in page 0").code({}).mem(0x0fe, { 0x96, 0x10 })
			.reg("PC", 0x0fe).reg("A", 1).expect_reg("PC", 0x010).cycles(2),
		cpu_case("JMP after SEL MB1 goes above 800h").code({}).mem(0x7fe, { 0x04, 0x20 }).reg("PC", 0x7fe).reg("A11", 0x800)
			.expect_reg("PC", 0x820),
		cpu_case("the same JMP in an interrupt routine stays low").code({}).mem(0x7fe, { 0x04, 0x20 }).reg("PC", 0x7fe)
			.reg("A11", 0x800).reg("INPROG", 1).expect_reg("PC", 0x020),
		cpu_case("JMPP @A").code({ 0xb3 }).mem(0x045, { 0x77 }).reg("A", 0x45).expect_reg("PC", 0x077).cycles(2),
		cpu_case("MOVP3 A,@A").code({ 0xe3 }).mem(0x345, { 0x99 }).reg("A", 0x45).expect_reg("A", 0x99).cycles(2),
		cpu_case("JTF jumps and clears").code({ 0x16, 0x40 }).reg("TF", 1).expect_reg("PC", 0x040).expect_reg("TF", 0),
		cpu_case("a second JTF does not jump").code({ 0x16, 0x40 }).reg("TF", 1)
			.mem(0x040, { 0x16, 0x50 }).steps(2).expect_reg("PC", 0x042),
		cpu_case("DJNZ").code({ 0xe9, 0x00 }).reg("R1", 2).expect_reg("R1", 1).expect_reg("PC", 0x000).cycles(2),
		cpu_case("JB3 on A").code({ 0x72, 0x30 }).reg("A", 0x08).expect_reg("PC", 0x030),
	});
}

// Entries of the stack: RET keeps the PSW's upper half, RETR restores it;
// the eighth push wraps SP to 0.
TEST_F(mcs48_cases, StackAndBanks)
{
	boot();
	load(0x100, { 0x14, 0x00 });   // CALL 000h
	set_reg("PC", 0x100);
	set_reg("PSW", 0x07 | MCS48_C | MCS48_F0);
	step();
	EXPECT_EQ(reg("PSW") & 7, 0u) << "SP wraps from 7 to 0";
	EXPECT_EQ(ram(8 + 14), 0x02);
	EXPECT_EQ(ram(9 + 14), 0xa1) << "PSW bits 4-7 over PC bits 8-11";

	load(0, { 0x83, 0x00 });   // RET
	set_reg("PSW", 0x00);   // SP 0: the entry popped is entry 7
	step();
	EXPECT_EQ(reg("PC"), 0x102u);
	EXPECT_EQ(reg("PSW"), 0x0fu) << "RET keeps C, F0 and BS as they are";

	load(0x102, { 0x93 });   // RETR
	set_reg("PSW", 0x00);
	set_reg("INPROG", 1);
	step();
	EXPECT_EQ(reg("PSW"), 0xafu) << "RETR restores C and F0";
	EXPECT_EQ(reg("INPROG"), 0u);

	// R3 through the state table while BS is set is data address 27
	set_reg("PSW", MCS48_BS | 0x08);
	set_reg("R3", 0x5a);
	EXPECT_EQ(ram(27), 0x5a);
	EXPECT_EQ(ram(3), 0x00);
}

/* ----- timer, counter and interrupts ----- */

TEST_F(mcs48_cases, TimerAndCounter)
{
	run_cases({
		cpu_case("timer FFh with the prescaler at 31 overflows in one cycle").code({ 0x00 }).reg("TC", 0xff).reg("TPRE", 31)
			.reg("MODE", 1).expect_reg("TC", 0x00).expect_reg("TPRE", 0).expect_reg("TF", 1).expect_reg("PC", 1).cycles(1),
		cpu_case("with the timer interrupt on, the next instruction is at 7").code({ 0x00 }).reg("TC", 0xff).reg("TPRE", 31)
			.reg("MODE", 1).reg("TIRQ", 1).expect_reg("PC", 7).expect_reg("PSW", 0x09).expect_reg("INPROG", 1).cycles(3),
		cpu_case("a timer loaded with 0 does not overflow").code({ 0x00 }).reg("TC", 0x00).reg("TPRE", 31).reg("MODE", 1)
			.expect_reg("TC", 0x01).expect_reg("TF", 0),
		cpu_case("32 cycles of the prescaler count one").code({ 0x03, 0, 0x03, 0, 0x03, 0 }).reg("TC", 0x10).reg("TPRE", 27)
			.reg("MODE", 1).steps(3).expect_reg("TC", 0x11).expect_reg("TPRE", 1),
		cpu_case("STRT T clears the prescaler").code({ 0x55 }).reg("TPRE", 20).expect_reg("TPRE", 1).expect_reg("MODE", 1),
	});
	// T1 samples: STRT CNT takes the first, then one a cycle from its own on
	const struct
	{
		const char *         name;
		std::vector<uint8_t> t1;
		uint64_t             count;
	} counter_rows[] = {
		{ "a T1 held high never counts", { 1, 1, 1, 1, 1, 1 }, 0 },
		{ "a T1 falling once counts once", { 1, 1, 0, 0, 1, 1 }, 1 },
		{ "two falls count two", { 1, 0, 1, 0, 0, 0 }, 2 },
		{ "a T1 held low never counts", { 0, 0, 0, 0, 0, 0 }, 0 },
	};
	for (const auto &row : counter_rows)
	{
		cpu_case c(row.name);
		c.code({ 0x45, 0x00, 0x00, 0x00, 0x00 }).port_input(row.t1).steps(5).expect_reg("TC", row.count).expect_reg("MODE", 2);
		for (uint8_t v : row.t1)
			c.expect_port(false, MCS48_IO_T1, v);
		run_case(c);
	}
}

TEST_F(mcs48_cases, Interrupts)
{
	run_cases({
		cpu_case("EN I with the line up: 3 cycles, at 3").code({}).mem(0x100, { 0x05 }).reg("PC", 0x100).reg("PSW", 0xd8)
			.irq(0).expect_reg("PC", 3).expect_reg("PSW", 0xd9).expect_ack(0).cycles(3),
		cpu_case("EN TCNTI with a timer overflow waiting").code({ 0x25 }).reg("TOVF", 1).expect_reg("PC", 7)
			.expect_reg("TOVF", 0).cycles(3),
		cpu_case("DIS TCNTI drops a waiting overflow").code({ 0x35, 0x25 }).reg("TOVF", 1).steps(2).expect_reg("PC", 2),
		cpu_case("external before timer").code({ 0x00 }).reg("TOVF", 1).reg("TIRQ", 1).reg("XIRQ", 1).irq(0)
			.expect_reg("PC", 3).expect_reg("TOVF", 1).expect_ack(0).cycles(2),
		cpu_case("no nesting").code({ 0x00 }).reg("INPROG", 1).reg("XIRQ", 1).irq(0).expect_reg("PC", 1).cycles(1),
		cpu_case("JNI while the line is up").code({ 0x86, 0x40 }).irq(0).expect_reg("PC", 0x40),
	});
}

// The external interrupt is entered first; the timer's follows at its RETR.
TEST_F(mcs48_cases, TimerInterruptFollowsAtTheRetr)
{
	boot();
	load(0x003, { 0x93 });   // RETR
	load(0x050, { 0x00 });
	set_reg("PC", 0x050);
	set_reg("TOVF", 1);
	set_reg("TIRQ", 1);
	set_reg("XIRQ", 1);
	assert_irq();
	EXPECT_EQ(execute(1), 2);
	EXPECT_EQ(reg("PC"), 3u);
	clear_irq();
	EXPECT_EQ(execute(1), 4) << "RETR and the timer's entry";
	EXPECT_EQ(reg("PC"), 7u);
	EXPECT_EQ(ram(8), 0x50) << "the timer returns where the external one would have";
}

/* ----- ports ----- */

TEST_F(mcs48_cases, PortsAndExpander)
{
	run_cases({
		cpu_case("MOVD A,P5: P2 low nibble 0001, PROG pulsed, A from P2").code({ 0x0d }).reg("A", 0xff).port_input({ 0x3c })
			.expect_reg("A", 0x0c).expect_reg("P2", 0xf1)
			.expect_port(true, MCS48_IO_P2, 0xf1).expect_port(true, MCS48_IO_PROG, 0).expect_port(false, MCS48_IO_P2, 0x3c)
			.expect_port(true, MCS48_IO_PROG, 1).cycles(2),
		cpu_case("ORLD P7,A sends operation 2 and A").code({ 0x8f }).reg("A", 0x59).expect_reg("P2", 0xf9)
			.expect_port(true, MCS48_IO_P2, 0xfb).expect_port(true, MCS48_IO_PROG, 0).expect_port(true, MCS48_IO_P2, 0xf9)
			.expect_port(true, MCS48_IO_PROG, 1),
		cpu_case("IN A,P2 ANDs the pins with the latch").code({ 0x0a }).reg("P2", 0x0f).port_input({ 0x3c })
			.expect_reg("A", 0x0c).expect_port(false, MCS48_IO_P2, 0x3c),
		cpu_case("ANL BUS,#data reads and writes the bus").code({ 0x98, 0x0f }).port_input({ 0x3c })
			.expect_port(false, MCS48_IO_BUS, 0x3c).expect_port(true, MCS48_IO_BUS, 0x0c),
		cpu_case("MOVX @R1,A").code({ 0x91 }).reg("R1", 0x42).reg("A", 0x99).expect_port(true, 0x42, 0x99),
		cpu_case("JT1 on a nonzero pin").code({ 0x56, 0x40 }).port_input({ 0x02 }).expect_reg("PC", 0x40)
			.expect_port(false, MCS48_IO_T1, 0x02),
	});
}

/* ----- the UPI-41 ----- */

class upi41_cases : public mcs48_test
{
protected:
	upi41_cases() { }
	void boot41() { boot(i8041_core); }
};

TEST_F(upi41_cases, ReservedPinsAndBuffers)
{
	boot41();
	load(0, { 0xf5, 0x3a, 0x9a, 0x00, 0x8a, 0xff, 0x90 });   // EN FLAGS; OUTL P2,A; ANL P2,#0; ORL P2,#FF; MOV STS,A
	set_reg("PC", 0);
	set_reg("A", 0x00);
	step();
	step();
	EXPECT_EQ(reg("P2"), 0x30u) << "OUTL P2,A keeps the flag pins";
	step();
	EXPECT_EQ(reg("P2"), 0x30u) << "ANL keeps them";
	set_reg("P2", 0x00);
	step();
	EXPECT_EQ(reg("P2"), 0xcfu) << "ORL leaves them";
	set_reg("A", 0xa5);
	step();
	EXPECT_EQ(reg("STS"), 0xa0u) << "MOV STS,A sets the high nibble";

	// a host write while the input buffer is full replaces it, sets F1 and leaves P2 alone
	upi41_host_w(cpu, 0, 0x11);
	timer_run_due_timers(machine);
	clear_recorder();
	upi41_host_w(cpu, 1, 0x22);
	timer_run_due_timers(machine);
	EXPECT_EQ(reg("DBBI"), 0x22u);
	EXPECT_EQ(reg("STS") & (UPI41_IBF | UPI41_F1), unsigned(UPI41_IBF | UPI41_F1));
	EXPECT_TRUE(port_writes().empty());

	// on the UPI-41, 08h is illegal and ORL BUS,#data takes no operand
	load(0x10, { 0x88, 0x17 });
	set_reg("PC", 0x10);
	set_reg("A", 0x01);
	step();
	EXPECT_EQ(reg("PC"), 0x11u);
	step();
	EXPECT_EQ(reg("A"), 0x02u) << "the byte after it ran as INC A";
}

/* ----- the frame ----- */

TEST_F(mcs48_cases, ResetAndVariants)
{
	boot();
	set_reg("PSW", 0xff);
	device_call_reset(cpu);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), ".. CA..?...") << "C and AC survive a reset";

	// EA follows the ROM size; only the UPI-41 shows its buffers
	const struct
	{
		const cpu_test_core *core;
		uint64_t             ea;
		bool                 buffers;
	} rows[] = { { &i8048_core, 0, false }, { &i8035_core, 1, false }, { &i8041_core, 0, true } };
	for (const auto &row : rows)
	{
		boot(*row.core);
		EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + MCS48_LINE_EA), int64_t(row.ea));
		const auto *table = static_cast<const cpu_state_table *>(device_get_info_ptr(cpu, CPUINFO_PTR_STATE_TABLE));
		int shown = 0;
		for (uint32_t i = 0; i < table->entrycount; i++)
			if (table->entrylist[i].validmask == 0 || (table->entrylist[i].validmask & table->subtypemask))
				shown++;
		EXPECT_EQ(shown, row.buffers ? 21 : 18) << device_get_info_string(cpu, DEVICE_INFO_NAME);
		cpuinfo info;
		info.p = nullptr;
		(*row.core->get_info)(cpu->baseconfig, cpu, DEVICE_INFO_INTERNAL_MAP_0, &info);
		EXPECT_EQ(info.p == nullptr, row.ea == 1) << "an internal program map is the ROM";
	}
}

} // namespace
