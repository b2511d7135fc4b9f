// The MCS-51 cores on the kit's CPU fixture, booting small system records:
// 64 KB of program RAM, external data RAM and the DS5002FP partition in the
// I/O space, ports whose pins the test sets and whose writes it records. Self-checking programs
// assembled with sdas8051 (and one C program built with sdcc, both through
// the assembler adapter, run through mcs51run), then tables of cases: flags, parity, timers, the serial port,
// interrupts, power modes, the variants' SFRs and the DS5002FP.
#include "assembler.h"
#include "cputest.h"
#include "emu/cpu/mcs51/mcs51.h"
#include "emu/cpuexec.h"
#include "emu/memdirect.h"
#include "golden.h"
#include "statepatch.h"
#include "tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <fstream>
#include <string>
#include <vector>

namespace {

uint8_t pins[4] = { 0xff, 0xff, 0xff, 0xff };
std::vector<std::pair<uint32_t, uint8_t>> port_writes;
std::vector<std::pair<uint32_t, uint32_t>> io_reads;   // address, the cycle counter then
std::string sent;
std::vector<int> sent_words;
int receive_value = 0;
int ack_count = 0;

uint8_t port_r(address_space *, offs_t offset) { return pins[offset & 3]; }
void port_w(address_space *, offs_t offset, uint8_t data) { port_writes.emplace_back(offset & 3, data); }
uint8_t xdata_r(address_space *, offs_t offset)
{
	io_reads.emplace_back(offset, 0);
	return uint8_t(offset ^ (offset >> 8) ^ (offset >> 16));
}

ADDRESS_MAP_START(program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

ADDRESS_MAP_START(io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00000, 0x0ffff) AM_RAM
	AM_RANGE(0x10000, 0x1ffff) AM_READ(xdata_r)
	AM_RANGE(0x20000, 0x20003) AM_READWRITE(port_r, port_w)
ADDRESS_MAP_END

// a separate map for the partition cases: reads tell which address was used
ADDRESS_MAP_START(ds_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00000, 0x1ffff) AM_READ(xdata_r)
	AM_RANGE(0x20000, 0x20003) AM_READWRITE(port_r, port_w)
ADDRESS_MAP_END

const ds5002fp_interface ds_range3 = { 0x08, 0x01, 0 };

#define MCS51_MACHINE(id, get_info, io, extra) \
	MCONFIG_START(id##_config) \
		MCONFIG_CPU_ADD("maincpu", get_info, 12000000) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, program_map) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, io) \
		extra \
	MCONFIG_END \
	constexpr game_driver id##_driver = make_test_driver(#id, id##_config);
MCS51_MACHINE(i8051, i8051_get_info, io_map, )
MCS51_MACHINE(i8052, i8052_get_info, io_map, )
MCS51_MACHINE(i80c51, i80c51_get_info, io_map, )
MCS51_MACHINE(i80c52, i80c52_get_info, io_map, )
MCS51_MACHINE(ds5002fp, ds5002fp_get_info, io_map, )
MCS51_MACHINE(ds5002fp_r3, ds5002fp_get_info, ds_io_map, MCONFIG_DEVICE_CONFIG(ds_range3))
#undef MCS51_MACHINE

void record_send(running_device *, int data)
{
	sent.push_back(char(data & 0xff));
	sent_words.push_back(data);
}
int give_receive(running_device *) { return receive_value; }
int32_t record_ack(running_device *, int) { ack_count++; return 0; }

// The cores on the kit's CPU fixture, each test booting one of the records
// above (their I/O spaces hold the external data and the ports); code at 0
// unless a case says otherwise.
const cpu_test_core i8051_core = { i8051_get_info, 12000000, 16, 8, 0, nullptr, 0, {}, ASM_MCS51 };

class mcs51_test : public cpu_test
{
public:
	mcs51_test() : cpu_test(i8051_core) {}

	// A fresh machine of the record, booted and reset, with the serial port
	// and the acknowledges recorded; the port writes of the reset forgotten.
	mcs51_test &start(const game_driver *driver = &i8051_driver)
	{
		for (uint8_t &p : pins)
			p = 0xff;
		port_writes.clear();
		io_reads.clear();
		sent.clear();
		sent_words.clear();
		receive_value = 0;
		ack_count = 0;
		boot(driver);
		port_writes.clear();
		m = context<mcs51_state>();
		m->irq_callback = record_ack;
		mcs51_install_serial_send(cpu, record_send);
		mcs51_install_serial_receive(cpu, give_receive);
		return *this;
	}

	uint8_t &sfr(uint32_t a) { return m->sfr_store[a]; }
	uint8_t &ram(uint32_t a) { return m->iram[a]; }
	int32_t run(int32_t cycles) { return execute(cycles); }
	void steps(int n)
	{
		for (int i = 0; i < n; i++)
			step();
	}
	void line(int n, int state) { set_line(n, state); }

	mcs51_state *m = nullptr;
};

// The suites, all on the fixture.
using Mcs51Programs = mcs51_test;
using Mcs51Flags = mcs51_test;
using Mcs51Timers = mcs51_test;
using Mcs51Serial = mcs51_test;
using Mcs51Interrupts = mcs51_test;
using Mcs51PowerModes = mcs51_test;
using Mcs51Sfrs = mcs51_test;
using Ds5002fp = mcs51_test;

/* ----- self-checking programs ----- */

// Sends "PASS" or "FAIL" and a test number through serial mode 1 (timer 1
// in mode 2, TH1 = FFh, SMOD set: 160 cycles a byte), then SJMP $.
const char *const program_frame = R"(
SCON = 0x98
SBUF = 0x99
TMOD = 0x89
TH1 = 0x8d
TCON = 0x88
PCON = 0x87
PSW = 0xd0
ACC = 0xe0
B = 0xf0
SP = 0x81
	mov SP,#0x60
	mov TMOD,#0x20
	mov TH1,#0xff
	mov PCON,#0x80
	setb 0x8e
	mov SCON,#0x50
	lcall tests
	mov r7,#0
	mov dptr,#passed
	sjmp report
fail:	mov dptr,#failed
	mov 0x7f,r7
report:	clr a
	movc a,@a+dptr
	jz done
	lcall putc
	inc dptr
	sjmp report
done:	mov a,r7
	add a,#0x30
	lcall putc
	sjmp .
putc:	clr 0x99
	mov SBUF,a
wait:	jnb 0x99,wait
	ret
passed:	.ascii "PASS"
	.db 0
failed:	.ascii "FAIL"
	.db 0
; each check: r7 = its number, then jump to fail on a wrong result
tests:
)";

struct program_result
{
	bool        ran = false;
	std::string output;
};

program_result run_program(mcs51_test &f, const game_driver *driver, const std::string &tests)
{
	program_result r;
	asm_outcome out = asm_assemble(ASM_MCS51, std::string(program_frame) + tests, 0);
	if (out.status == asm_status::missing_tool)
	{
		r.output = out.message;
		return r;
	}
	EXPECT_EQ(out.status, asm_status::ok) << out.message;
	mcs51_test &t = f.start(driver);
	t.load(0, out.program.bytes);
	for (int i = 0; i < 400 && t.m->pc != out.program.labels["done"] + 6; i++)
		t.run(1000);
	r.ran = true;
	r.output = sent;
	return r;
}


// Arithmetic, logic, bits, banks, the stack, jumps and tables, each
// checked by the program itself.
const char *const instruction_checks = R"(
	mov r7,#1		; ADD with every flag
	mov a,#0x7f
	add a,#0x01
	cjne a,#0x80,f1
	mov a,PSW
	anl a,#0xc5
	cjne a,#0x45,f1		; AC OV P
	mov r7,#2		; ADDC carries in
	setb c
	mov a,#0xff
	addc a,#0
	jnc f1
	jnz f1
	mov r7,#3		; SUBB borrow and overflow
	clr c
	mov a,#0x80
	subb a,#1
	cjne a,#0x7f,f1
	mov a,PSW
	anl a,#0xc4
	cjne a,#0x44,f1
	mov r7,#4		; MUL
	mov a,#0x20
	mov B,#0x10
	mul ab
	jnz f1
	mov a,B
	cjne a,#2,f1
	mov a,PSW
	jnb 0xe2,f1
	mov r7,#5		; DIV and DIV by zero
	mov a,#251
	mov B,#10
	div ab
	cjne a,#25,f1
	mov a,B
	cjne a,#1,f1
	mov a,#7
	mov B,#0
	div ab
	cjne a,#7,f1
	mov a,PSW
	jnb 0xe2,f1
	sjmp c6
f1:	ljmp fail
c6:	mov r7,#6		; DA A after 99 + 01
	mov a,#0x99
	add a,#0x01
	da a
	jnz f1
	jnc f1
	mov a,#0x38		; 38 + 29 = 67
	add a,#0x29
	da a
	cjne a,#0x67,f1
	mov r7,#7		; banks: R0 of bank 2 is RAM 10h
	mov PSW,#0x10
	mov r0,#0x5a
	mov PSW,#0
	mov a,0x10
	cjne a,#0x5a,f1
	mov r7,#8		; stack: PUSH/POP, PUSH SP
	mov a,SP
	push ACC
	push SP
	pop B
	inc a
	inc a
	cjne a,B,f1
	pop ACC
	mov r7,#9		; bits in RAM and JBC
	mov 0x20,#0
	setb 0x03
	mov a,0x20
	cjne a,#8,f2
	jbc 0x03,b9
	sjmp f2
b9:	mov a,0x20
	jnz f2
	mov r7,#10		; MOVC through a table, JMP @A+DPTR
	mov dptr,#table
	mov a,#2
	movc a,@a+dptr
	cjne a,#0x33,f2
	mov a,#3
	jmp @a+dptr
	sjmp f2
table:	.db 0x11,0x22,0x33
	sjmp c11
f2:	ljmp fail
c11:	mov r7,#11		; DJNZ counts a loop, CJNE sets C
	mov r2,#5
	clr a
l11:	add a,#3
	djnz r2,l11
	cjne a,#15,f2
	mov a,#5
	cjne a,#0x10,n11
n11:	jnc f2
	mov r7,#12		; XCH, XCHD, SWAP, rotates
	mov r0,#0x30
	mov @r0,#0x12
	mov a,#0x34
	xchd a,@r0
	cjne a,#0x32,f2
	mov a,0x30
	cjne a,#0x14,f2
	mov a,#0x81
	rl a
	cjne a,#0x03,f2
	clr c
	rrc a
	jnc f2
	swap a
	cjne a,#0x10,f2
	mov r7,#13		; MOVX through DPTR and @Ri with P2
	mov dptr,#0x1234
	mov a,#0x77
	movx @dptr,a
	mov 0xa0,#0x12
	mov r1,#0x34
	clr a
	movx a,@r1
	cjne a,#0x77,f2
	mov r7,#14		; ACALL and logic on direct bytes
	acall sub14
	mov 0x31,#0xf0
	orl 0x31,#0x0f
	xrl 0x31,#0x3c
	anl 0x31,#0x7e
	mov a,0x31
	cjne a,#0x42,f3
	ret
sub14:	ret
f3:	ljmp fail
)";

TEST_F(Mcs51Programs, InstructionSetChecksItself)
{
	for (const game_driver *driver : { &i8051_driver, &i8052_driver, &i80c51_driver, &i80c52_driver })
	{
		const program_result r = run_program(*this, driver, instruction_checks);
		if (!r.ran)
		{
			asm_outcome missing;
			missing.status = asm_status::missing_tool;
			missing.message = r.output;
			ASM_REQUIRE_TOOL(missing);
		}
		EXPECT_EQ(r.output, "PASS0") << "on " << driver->name;
	}
}

// The same console through as31, with its own SFR names: MUL and the table
// read by MOVC.
const char *const as31_program = R"(
	mov TMOD,#0x20
	mov TH1,#0xff
	mov PCON,#0x80
	setb TR1
	mov SCON,#0x50
	mov a,#12
	mov b,#13
	mul ab
	mov r2,a
	mov dptr,#msg
loop:	clr a
	movc a,@a+dptr
	jz done
	clr TI
	mov SBUF,a
wait:	jnb TI,wait
	inc dptr
	sjmp loop
done:	sjmp done
msg:	.db "AS31 OK", 10, 0
)";

TEST_F(Mcs51Programs, As31Program)
{
	asm_outcome out = asm_assemble(ASM_AS31, as31_program, 0);
	ASM_REQUIRE_TOOL(out);
	ASSERT_EQ(out.status, asm_status::ok) << out.message;
	mcs51_test &t = start();
	t.load(0, out.program.bytes);
	for (int i = 0; i < 100 && t.m->pc != out.program.labels["done"]; i++)
		t.run(1000);
	EXPECT_EQ(sent, "AS31 OK\n");
	EXPECT_EQ(t.reg(MCS51_R2), 156u);
}

// MUL, DIV, DA and a function in register bank 1, printed through the console.
const char *const c_program = R"(
#include <8052.h>
unsigned char bank1_sum(unsigned char a, unsigned char b) __using(1) { return a + b; }
volatile unsigned char bcd_x = 0x38, bcd_y = 0x29, bcd_sum;
void bcd_add(void)   /* DA A */
{
	__asm
	mov a,_bcd_x
	add a,_bcd_y
	da a
	mov _bcd_sum,a
	__endasm;
}
void putc(char c) { TI = 0; SBUF = c; while (!TI) {} }
void puts(const char *s) { while (*s) putc(*s++); }
void main(void)
{
	volatile unsigned char a = 200, b = 7, d = 0x19;
	unsigned int p;
	unsigned char ok = 1;
	TMOD = 0x20; TH1 = 0xff; PCON = 0x80; TR1 = 1; SCON = 0x50;
	p = (unsigned int)a * b;             /* MUL AB */
	if (p != 1400) ok = 0;
	if (a / b != 28 || a % b != 4) ok = 0;   /* DIV AB */
	if (bank1_sum(a, b) != 207) ok = 0;
	bcd_add();
	if (bcd_sum != 0x67) ok = 0;
	puts(ok ? "C OK\n" : "C FAIL\n");
	for (;;) {}
}
)";

void write_hex(const std::string &path, const std::vector<uint8_t> &bytes);

// A C program built with sdcc runs through mcs51run: its HEX loader, the
// console, the end at SJMP $ and the final line.
TEST_F(Mcs51Programs, SdccProgramThroughTheRunner)
{
	const asm_outcome built = asm_assemble(ASM_SDCC_MCS51, c_program, 0);
	ASM_REQUIRE_TOOL(built);
	ASSERT_EQ(built.status, asm_status::ok) << built.message;
	EXPECT_NE(built.program.labels.count("_main"), 0u) << "the C names' labels";
	temp_dir dir;
	write_hex(dir.path() + "/t.ihx", built.program.bytes);
	const std::string run = std::string(MCS51RUN_PATH) + " -cpu i8052 " + dir.path() + "/t.ihx -limit 5000000 > " +
	                        dir.path() + "/out 2>&1";
	const int status = std::system(run.c_str());
	std::ifstream in(dir.path() + "/out");
	const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	EXPECT_EQ(WEXITSTATUS(status), 0) << text;
	EXPECT_EQ(text.substr(0, 5), "C OK\n") << text;
	EXPECT_NE(text.find("mcs51run: passed after"), std::string::npos) << text;
	EXPECT_NE(text.find("emulated MHz"), std::string::npos) << text;
}

TEST_F(Mcs51Programs, RunnerRejectsBadInput)
{
	temp_dir dir;
	std::ofstream(dir.path() + "/bad.hex") << ":10000000ZZ\n";
	for (const std::string &args : { std::string(" -cpu z80 x.hex"), " " + dir.path() + "/bad.hex", std::string(" /nonexistent.hex") })
	{
		const int status = std::system((std::string(MCS51RUN_PATH) + args + " >/dev/null 2>&1").c_str());
		EXPECT_EQ(WEXITSTATUS(status), 2) << args;
	}
}

/* ----- end states through the runner ----- */

void write_hex(const std::string &path, const std::vector<uint8_t> &bytes)
{
	std::ofstream out(path);
	char line[64];
	for (size_t at = 0; at < bytes.size(); at += 16)
	{
		const size_t n = std::min<size_t>(16, bytes.size() - at);
		uint32_t sum = uint32_t(n + (at >> 8) + (at & 0xff));
		out << (std::snprintf(line, sizeof(line), ":%02X%04X00", unsigned(n), unsigned(at)), line);
		for (size_t i = 0; i < n; i++)
		{
			sum += bytes[at + i];
			out << (std::snprintf(line, sizeof(line), "%02X", bytes[at + i]), line);
		}
		out << (std::snprintf(line, sizeof(line), "%02X\n", (0x100 - (sum & 0xff)) & 0xff), line);
	}
	out << ":00000001FF\n";
}

// mcs51run's end state as text: internal RAM 00-FF, the SFRs 80-FF and
// the PC where the program stopped, sixteen bytes a line.
std::string runner_end_state(const std::string &what, const temp_dir &dir, const std::vector<uint8_t> &image)
{
	const std::string hex = dir.path() + "/t.hex", dump = dir.path() + "/core.bin";
	write_hex(hex, image);
	const std::string run = std::string(MCS51RUN_PATH) + " -cpu i8051 " + hex + " -limit 20000000 -dump " + dump +
	                        " > " + dir.path() + "/out 2>&1";
	EXPECT_EQ(WEXITSTATUS(std::system(run.c_str())), 0) << what << ": the run";
	std::ifstream in(dump, std::ios::binary);
	const std::vector<uint8_t> core((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
	if (core.size() != 256u + 128u + 2u)
	{
		ADD_FAILURE() << what << ": a dump of " << core.size() << " bytes";
		return {};
	}
	std::string text;
	char line[16];
	for (size_t at = 0; at < 384; at += 16)
	{
		std::snprintf(line, sizeof(line), "%s %02X:", at < 256 ? "RAM" : "SFR", unsigned(at < 256 ? at : at - 256 + 0x80));
		text += line;
		for (size_t i = 0; i < 16; i++)
		{
			std::snprintf(line, sizeof(line), " %02X", core[at + i]);
			text += line;
		}
		text += "\n";
	}
	std::snprintf(line, sizeof(line), "PC=%04X\n", unsigned(core[384] | (core[385] << 8)));
	return text + line;
}

TEST_F(Mcs51Programs, EndStatesThroughTheRunnerKeepTheirGolden)
{
	const struct
	{
		const char *name;
		asm_target  target;
		std::string source;
		const char *golden;
	} programs[] = {
		{ "the instruction checks", ASM_MCS51, std::string(program_frame) + instruction_checks, "end_checks.txt" },
		{ "the as31 program", ASM_AS31, as31_program, "end_as31.txt" },
		{ "the C program", ASM_SDCC_MCS51, c_program, "end_c.txt" },
	};
	for (const auto &p : programs)
	{
		const asm_outcome built = asm_assemble(p.target, p.source, 0);
		ASM_REQUIRE_TOOL(built);
		ASSERT_EQ(built.status, asm_status::ok) << p.name << ": " << built.message;
		temp_dir dir;
		const std::string actual = runner_end_state(p.name, dir, built.program.bytes);
		EXPECT_EQ(actual, golden_expect(GOLDEN_DIR + p.golden, actual)) << p.name;
	}
}

/* ----- flags ----- */

struct alu_case
{
	const char *         name;
	std::vector<uint8_t> code;
	uint8_t              a, b, psw;
	uint8_t              want_a, want_b, want_flags;   // C AC OV of PSW (mask C4)
};

TEST_F(Mcs51Flags, ArithmeticTable)
{
	const alu_case cases[] = {
		{ "ADD 7F+01", { 0x24, 0x01 }, 0x7f, 0, 0, 0x80, 0, 0x44 },
		{ "ADDC FF+00+C", { 0x34, 0x00 }, 0xff, 0, 0x80, 0x00, 0, 0xc0 },
		{ "SUBB 80-01", { 0x94, 0x01 }, 0x80, 0, 0, 0x7f, 0, 0x44 },
		{ "SUBB 00-01 borrows", { 0x94, 0x01 }, 0x00, 0, 0, 0xff, 0, 0xc0 },
		{ "MUL 20*10", { 0xa4 }, 0x20, 0x10, 0x80, 0x00, 0x02, 0x04 },
		{ "MUL small clears OV", { 0xa4 }, 0x03, 0x04, 0x84, 0x0c, 0x00, 0x00 },
		{ "DIV by zero", { 0x84 }, 0x42, 0x00, 0x80, 0x42, 0x00, 0x04 },
		{ "DA 9A", { 0xd4 }, 0x9a, 0, 0, 0x00, 0, 0x80 },
		{ "DA with AC", { 0xd4 }, 0x81, 0, 0x40, 0x87, 0, 0x40 },
		{ "DA keeps C", { 0xd4 }, 0x12, 0, 0x80, 0x72, 0, 0x80 },
	};
	for (const alu_case &c : cases)
	{
		mcs51_test &t = start();
		t.load(0, c.code);
		t.sfr(0xe0) = c.a;
		t.sfr(0xf0) = c.b;
		t.sfr(0xd0) = c.psw;
		t.step();
		EXPECT_EQ(t.sfr(0xe0), c.want_a) << c.name;
		EXPECT_EQ(t.sfr(0xf0), c.want_b) << c.name;
		EXPECT_EQ(t.sfr(0xd0) & 0xc4, c.want_flags) << c.name;
	}
}

// P follows A before the next instruction, whatever wrote A.
TEST_F(Mcs51Flags, ParityAfterEveryAccumulatorWrite)
{
	struct parity_case
	{
		const char *         name;
		std::vector<uint8_t> code;
		uint8_t              p;
	} cases[] = {
		{ "MOV A,#", { 0x74, 0x07 }, 1 },
		{ "INC A", { 0x04 }, 1 },            // from 07: 08
		{ "CLR A", { 0xe4 }, 0 },
		{ "MOV ACC,#", { 0x75, 0xe0, 0x03 }, 0 },
		{ "ADD", { 0x24, 0x02 }, 0 },        // 07 + 2 = 09
		{ "XCH A,R0", { 0xc8 }, 1 },         // R0 = 01
		{ "POP ACC", { 0xd0, 0xe0 }, 1 },    // 0x70 at SP
		{ "MOV PSW,# keeps P from A", { 0x75, 0xd0, 0x00 }, 1 },   // A = 07
		{ "MOVX A,@DPTR", { 0xe0 }, 1 },     // xdata 0 = 0x01
	};
	for (const parity_case &c : cases)
	{
		mcs51_test &t = start();
		t.load(0, c.code);
		t.load(uint32_t(c.code.size()), { 0x00 });
		t.sfr(0xe0) = 0x07;
		t.ram(0) = 0x01;
		t.ram(7) = 0x70;
		t.sfr(0x81) = 7;
		memory_write_byte_8le(device_get_space(t.cpu, ADDRESS_SPACE_IO), 0, 0x01);
		t.step();   // the instruction
		t.step();   // the NOP after it: P brought up to date
		EXPECT_EQ(t.sfr(0xd0) & 1, c.p) << c.name;
	}
}

// Inside one long execute call, every way of reading PSW as a byte sees P
// for the A of that moment.
TEST_F(Mcs51Flags, ParitySeenByTheProgramWithinOneSlice)
{
	mcs51_test &t = start();
	t.load(0, {
		0x74, 0x07,         // MOV A,#07h        P = 1
		0x85, 0xd0, 0x30,   // MOV 30h,PSW
		0x04, 0x04,         // INC A, INC A      09h: P = 0
		0xc0, 0xd0,         // PUSH PSW          to 08h
		0x14,               // DEC A             08h: P = 1
		0xa2, 0xd0,         // MOV C,P
		0x92, 0x01,         // MOV 20h.1,C
		0xe4,               // CLR A             P = 0
		0xe5, 0xd0,         // MOV A,PSW         C set, P clear: 80h
		0xf5, 0x31,         // MOV 31h,A
		0x80, 0xfe,         // SJMP $
	});
	t.run(200);
	EXPECT_EQ(t.ram(0x30) & 1, 1);
	EXPECT_EQ(t.ram(0x08) & 1, 0);
	EXPECT_EQ(t.ram(0x20) & 2, 2);
	EXPECT_EQ(t.ram(0x31), 0x80);
	EXPECT_EQ(t.sfr(0xd0) & 1, 1);   // A = 80h when the call returns
}

/* ----- timers ----- */

struct timer_case
{
	const char *name;
	uint8_t     tmod, tcon;
	uint8_t     tl0, th0, tl1, th1;
	int         cycles;   // run as INC DPTR (2) and a NOP for an odd one
	uint8_t     want_tl0, want_th0, want_tl1, want_th1, want_tcon;
};

TEST_F(Mcs51Timers, ModesOfTimers0And1)
{
	const timer_case cases[] = {
		// mode 0: 13 bits, TL0 low 5 bits
		{ "T0 mode 0 carries from TL", 0x00, 0x10, 0x1f, 0x00, 0, 0, 1, 0x00, 0x01, 0, 0, 0x10 },
		{ "T0 mode 0 overflows", 0x00, 0x10, 0x1f, 0xff, 0, 0, 1, 0x00, 0x00, 0, 0, 0x30 },
		{ "T0 mode 0 clears TL's upper three bits", 0x00, 0x10, 0xe3, 0x12, 0, 0, 1, 0x04, 0x12, 0, 0, 0x10 },
		{ "T0 mode 1 overflows", 0x01, 0x10, 0xff, 0xff, 0, 0, 1, 0x00, 0x00, 0, 0, 0x30 },
		{ "T0 mode 2 reloads", 0x02, 0x10, 0xff, 0xf0, 0, 0, 2, 0xf1, 0xf0, 0, 0, 0x30 },
		{ "T0 gated off", 0x09, 0x10, 0x00, 0x00, 0, 0, 3, 0x00, 0x00, 0, 0, 0x10 },
		{ "T0 mode 3: TH0 runs on TR1, sets TF1", 0x03, 0x50, 0xfe, 0xff, 0, 0, 1, 0xff, 0x00, 0x01, 0, 0xd0 },
		{ "T0 mode 3, TR1 clear: TH0 still", 0x03, 0x10, 0x00, 0x10, 0, 0, 2, 0x02, 0x10, 0x02, 0, 0x10 },
		{ "T1 mode 1 overflows", 0x10, 0x40, 0, 0, 0xff, 0xff, 1, 0, 0, 0x00, 0x00, 0xc0 },
		{ "T1 mode 2 reloads", 0x20, 0x40, 0, 0, 0xfe, 0x80, 3, 0, 0, 0x81, 0x80, 0xc0 },
		{ "T1 mode 3 stops", 0x30, 0x40, 0, 0, 0x10, 0x00, 3, 0, 0, 0x10, 0x00, 0x40 },
	};
	for (const timer_case &c : cases)
	{
		mcs51_test &t = start();
		std::vector<uint8_t> code(size_t(c.cycles / 2), 0xa3);
		if (c.cycles & 1)
			code.push_back(0x00);
		t.load(0, code);
		t.sfr(0x89) = c.tmod;
		t.sfr(0x88) = c.tcon;
		t.sfr(0x8a) = c.tl0;
		t.sfr(0x8c) = c.th0;
		t.sfr(0x8b) = c.tl1;
		t.sfr(0x8d) = c.th1;
		t.steps(int(code.size()));
		EXPECT_EQ(t.sfr(0x8a), c.want_tl0) << c.name;
		EXPECT_EQ(t.sfr(0x8c), c.want_th0) << c.name;
		EXPECT_EQ(t.sfr(0x8b), c.want_tl1) << c.name;
		EXPECT_EQ(t.sfr(0x8d), c.want_th1) << c.name;
		EXPECT_EQ(t.sfr(0x88), c.want_tcon) << c.name;
	}
}

TEST_F(Mcs51Timers, CounterModeCountsT0PinEdges)
{
	mcs51_test &t = start();
	t.sfr(0x89) = 0x05;   // counter, mode 1
	t.sfr(0x88) = 0x10;
	for (int i = 0; i < 3; i++)
	{
		t.line(MCS51_T0_LINE, 1);
		t.line(MCS51_T0_LINE, 0);
	}
	t.step();
	EXPECT_EQ(t.sfr(0x8a), 3);
}

TEST_F(Mcs51Timers, Timer2AutoReloadAndCapture)
{
	for (const bool capture : { false, true })
	{
		mcs51_test &t = start(&i8052_driver);
		t.sfr(0xc8) = uint8_t(0x04 | (capture ? 0x01 : 0));
		t.sfr(0xcd) = 0xff;
		t.sfr(0xcc) = 0xfe;
		t.sfr(0xcb) = 0x12;
		t.sfr(0xca) = 0x34;
		t.load(0, { 0xa3 });   // 2 cycles: one past the overflow
		t.step();
		EXPECT_TRUE(t.sfr(0xc8) & 0x80) << capture;
		EXPECT_EQ(t.sfr(0xcd), capture ? 0x00 : 0x12) << capture;
		EXPECT_EQ(t.sfr(0xcc), capture ? 0x00 : 0x34) << capture;
	}
}

// The T2 and T2EX inputs are not routed to the core: a T2 counter stands
// still and no T2EX event sets EXF2, whatever the lines do.
TEST_F(Mcs51Timers, Timer2ExternalInputsAreNotDelivered)
{
	mcs51_test &t = start(&i8052_driver);
	t.sfr(0xc8) = 0x0e;   // counter, running, EXEN2
	for (int i = 0; i < 3; i++)
	{
		t.line(5, 1);
		t.line(6, 1);
		t.line(5, 0);
		t.line(6, 0);
	}
	t.steps(2);
	EXPECT_EQ(t.sfr(0xcc), 0);
	EXPECT_EQ(t.sfr(0xc8) & 0x40, 0);
}

/* ----- the serial port ----- */

// Cycles from the SBUF write (counting its own burn) until TI.
int cycles_to_ti(mcs51_test &t)
{
	t.load(0, { 0x75, 0x99, 0x41, 0x80, 0xfe });   // MOV SBUF,#'A' / SJMP $
	int total = 0;
	while (!(t.sfr(0x98) & 0x02) && total < 5000)
		total += t.step();
	return total;
}

TEST_F(Mcs51Serial, TransmitTiming)
{
	struct serial_case
	{
		const char *name;
		uint8_t     scon, pcon, tmod, th1;
		int         lo, hi;      // TI after this many cycles
		int         word;        // what reached the system
	} cases[] = {
		{ "mode 0", 0x00, 0x00, 0x00, 0x00, 10, 10, 'A' },
		{ "mode 1", 0x40, 0x00, 0x20, 0xff, 320 - 32, 320, 'A' },
		{ "mode 1 SMOD", 0x40, 0x80, 0x20, 0xff, 160 - 16, 160, 'A' },
		{ "mode 2 (11 bits of 16/3 cycles)", 0x80, 0x00, 0x00, 0x00, 56, 60, 'A' },
		{ "mode 2 SMOD, TB8", 0x88, 0x80, 0x00, 0x00, 28, 31, 0x100 | 'A' },
		{ "mode 3", 0xc0, 0x00, 0x20, 0xff, 352 - 32, 352, 'A' },
		{ "mode 3 SMOD, TB8", 0xc8, 0x80, 0x20, 0xff, 176 - 16, 176, 0x100 | 'A' },
	};
	for (const serial_case &c : cases)
	{
		mcs51_test &t = start();
		t.sfr(0x98) = c.scon;
		t.sfr(0x87) = c.pcon;
		t.sfr(0x89) = c.tmod;
		t.sfr(0x8d) = c.th1;
		t.sfr(0x8b) = c.th1;
		t.sfr(0x88) = 0x40;
		const int cycles = cycles_to_ti(t);
		EXPECT_GE(cycles, c.lo) << c.name;
		EXPECT_LE(cycles, c.hi) << c.name;
		ASSERT_EQ(sent_words.size(), 1u) << c.name;
		EXPECT_EQ(sent_words[0], c.word) << c.name;
	}
}

// Reception in the 9-bit modes: RB8 from the ninth bit; with SM2 only an
// address byte (ninth bit 1) sets RI.
TEST_F(Mcs51Serial, NineBitReceiveWithSm2)
{
	struct rx_case
	{
		const char *name;
		uint8_t     scon;
		int         value;
		bool        ri;
		uint8_t     rb8;
	} cases[] = {
		{ "mode 3, ninth bit 0", 0xd0, 0x055, true, 0 },
		{ "mode 3, ninth bit 1", 0xd0, 0x155, true, 1 },
		{ "mode 3 SM2 drops a data byte", 0xf0, 0x055, false, 0 },
		{ "mode 3 SM2 takes an address byte", 0xf0, 0x155, true, 1 },
		{ "mode 2 SM2 takes an address byte", 0xb0, 0x1aa, true, 1 },
		{ "mode 1 sets RB8 from the stop bit", 0x50, 0x0aa, true, 1 },
	};
	for (const rx_case &c : cases)
	{
		mcs51_test &t = start();
		t.sfr(0x98) = c.scon;
		t.sfr(0xa8) = 0x10;   // ES (EA clear: no interrupt taken)
		t.sfr(0x89) = 0x20;
		t.sfr(0x8d) = t.sfr(0x8b) = 0xff;
		t.sfr(0x88) = 0x40;
		t.load(0, { 0x80, 0xfe });
		receive_value = c.value;
		t.line(MCS51_RX_LINE, 1);
		t.line(MCS51_RX_LINE, 0);
		t.run(1000);
		EXPECT_EQ((t.sfr(0x98) & 0x01) != 0, c.ri) << c.name;
		EXPECT_EQ((t.sfr(0x98) >> 2) & 1, c.rb8) << c.name;
		if (c.ri)
		{
			EXPECT_EQ(t.sfr(0x99), uint8_t(c.value)) << c.name;
		}
	}
}

// Cycles from the RX line's edge until RI, in the modes that receive: 10
// bit times in mode 1, 11 (the ninth bit) in modes 2 and 3.
TEST_F(Mcs51Serial, ReceiveTiming)
{
	struct rx_timing_case
	{
		const char *name;
		uint8_t     scon, pcon;
		int         lo, hi;
	} cases[] = {
		{ "mode 1", 0x50, 0x00, 320 - 32, 320 },
		{ "mode 2", 0x90, 0x00, 56, 60 },
		{ "mode 2 SMOD", 0x90, 0x80, 28, 31 },
		{ "mode 3", 0xd0, 0x00, 352 - 32, 352 },
		{ "mode 3 SMOD", 0xd0, 0x80, 176 - 16, 176 },
	};
	for (const rx_timing_case &c : cases)
	{
		mcs51_test &t = start();
		t.sfr(0x98) = c.scon;
		t.sfr(0x87) = c.pcon;
		t.sfr(0xa8) = 0x10;
		t.sfr(0x89) = 0x20;
		t.sfr(0x8d) = t.sfr(0x8b) = 0xff;
		t.sfr(0x88) = 0x40;
		t.load(0, { 0x80, 0xfe });
		receive_value = 0x1c3;
		t.line(MCS51_RX_LINE, 1);
		int total = 0;
		while (!(t.sfr(0x98) & 0x01) && total < 5000)
			total += t.step();
		EXPECT_GE(total, c.lo) << c.name;
		EXPECT_LE(total, c.hi) << c.name;
		EXPECT_EQ(t.sfr(0x99), 0xc3) << c.name;
	}
}

/* ----- interrupts ----- */

// Handlers at the vectors: each stores its number in RAM 40h + n and
// returns with RETI.
std::vector<uint8_t> vectors()
{
	std::vector<uint8_t> code(0x40, 0);
	for (int n = 0; n < 6; n++)
	{
		const size_t v = size_t(8 * n + 3);
		code[v] = 0x05;            // INC 40h+n
		code[v + 1] = uint8_t(0x40 + n);
		code[v + 2] = 0x32;        // RETI
	}
	return code;
}

TEST_F(Mcs51Interrupts, PollingOrderAndPriority)
{
	struct irq_case
	{
		const char *name;
		uint8_t     ie, ip, tcon;
		uint16_t    want_pc;
	} cases[] = {
		{ "EA clear: nothing", 0x7f, 0x00, 0x28, 0x100 },
		{ "timer 0 before external 1", 0x87, 0x00, 0x28, 0x0b },
		{ "external 1 at priority 1 wins", 0x87, 0x04, 0x28, 0x13 },
		{ "external 0 first of all", 0x87, 0x00, 0x2a, 0x03 },
	};
	for (const irq_case &c : cases)
	{
		mcs51_test &t = start();
		t.load(0, vectors());
		t.load(0x100, { 0x00, 0x80, 0xfe });
		t.m->pc = 0x100;
		t.sfr(0xb8) = c.ip;
		t.m->irq_prio[2] = (c.ip >> 2) & 1;
		t.sfr(0x88) = c.tcon;
		t.sfr(0xa8) = c.ie;
		t.step();   // the entry happens at the start of the call, then one instruction runs
		const uint16_t pc_after_entry = c.want_pc == 0x100 ? 0x101 : uint16_t(c.want_pc + 2);
		EXPECT_EQ(t.m->pc, pc_after_entry) << c.name;
	}
}

TEST_F(Mcs51Interrupts, TwoLevelNestingAndReti)
{
	mcs51_test &t = start();
	std::vector<uint8_t> code = vectors();
	// timer 0 (priority 0) routine: sets IE1 by hand for a priority-1 source, then NOP, RETI
	code[0x0b] = 0xd2; code[0x0c] = 0x8b;   // SETB IE1
	code[0x0d] = 0x00;
	code[0x0e] = 0x32;
	t.load(0, code);
	t.load(0x100, { 0x80, 0xfe });
	t.m->pc = 0x100;
	t.sfr(0xb8) = 0x04;
	t.m->irq_prio[2] = 1;
	t.sfr(0xa8) = 0x86;   // EA, EX1, ET0
	t.sfr(0x88) = 0x24;   // TF0; external 1 edge-triggered
	t.sfr(0x81) = 0x30;
	t.step();                        // enter timer 0, SETB IE1 then the entry of external 1
	EXPECT_EQ(t.m->irq_active, 3);
	EXPECT_EQ(t.m->cur_irq_prio, 1);
	EXPECT_EQ(t.m->pc, 0x13);
	t.steps(2);                      // INC, RETI back into the timer 0 routine
	EXPECT_EQ(t.ram(0x42), 1);
	EXPECT_EQ(t.m->cur_irq_prio, 0);
	EXPECT_EQ(t.m->pc, 0x0d);
	t.steps(2);                      // NOP, RETI to the main loop
	EXPECT_EQ(t.m->irq_active, 0);
	EXPECT_EQ(t.m->cur_irq_prio, -1);
	EXPECT_EQ(t.m->pc, 0x100);
	EXPECT_EQ(t.sfr(0x81), 0x30);
}

TEST_F(Mcs51Interrupts, SamePriorityDoesNotNestButIphDoes)
{
	for (const bool iph : { false, true })
	{
		mcs51_test &t = start(&i80c52_driver);
		std::vector<uint8_t> code = vectors();
		code[0x0b] = 0x80; code[0x0c] = 0xfe;   // the timer 0 routine loops
		t.load(0, code);
		t.load(0x100, { 0x80, 0xfe });
		t.m->pc = 0x100;
		// timer 0 at level 1; external 1 at level 1, or 3 with IPH
		t.load(0x200, { 0x75, 0xb8, 0x06, 0x75, 0xb7, uint8_t(iph ? 0x04 : 0x00) });
		t.m->pc = 0x200;
		t.steps(2);
		t.m->pc = 0x100;
		t.sfr(0xa8) = 0x86;
		t.sfr(0x88) = 0x20;
		t.step();
		EXPECT_EQ(t.m->pc, 0x0b) << iph;
		t.sfr(0x88) |= 0x08;   // IE1
		t.step();
		EXPECT_EQ(t.m->pc, iph ? 0x15 : 0x0b) << iph;
	}
}

TEST_F(Mcs51Interrupts, EdgeAndLevelExternal0)
{
	for (const bool edge : { true, false })
	{
		mcs51_test &t = start();
		t.load(0, vectors());
		t.load(0x100, { 0x80, 0xfe });
		t.m->pc = 0x100;
		t.sfr(0x88) = edge ? 0x01 : 0x00;
		t.sfr(0xa8) = 0x81;
		t.line(MCS51_INT0_LINE, 1);
		t.run(20);
		EXPECT_EQ(t.sfr(0x88) & 0x02, edge ? 0 : 2) << edge;
		if (edge)
		{
			EXPECT_EQ(t.ram(0x40), 1);
		}
		else
		{
			EXPECT_GT(t.ram(0x40), 1);   // entered again after each RETI while the line stays
		}
		EXPECT_GE(ack_count, 1);
		t.line(MCS51_INT0_LINE, 0);
		EXPECT_EQ(t.sfr(0x88) & 0x02, 0) << edge;
	}
}

// An interrupt taken while the program waits on JB P3.2,$ returns to the JB.
TEST_F(Mcs51Interrupts, ReturnsPastAWaitLoopOnTheIntPin)
{
	const struct
	{
		std::vector<uint8_t> code;
		uint16_t             back;
	} rows[] = {
		{ { 0x20, 0xb2, 0xfd, 0x00 }, 0x103 },   // JB P3.2,$: the instruction after the loop
		{ { 0x20, 0xb3, 0xfd, 0x00 }, 0x100 },   // JB P3.3,$ is not skipped
		{ { 0x20, 0xb2, 0xfe, 0x00 }, 0x100 },   // nor a JB P3.2 elsewhere
	};
	for (const auto &row : rows)
	{
		mcs51_test &t = start();
		t.load(0, vectors());
		t.load(0x100, row.code);
		t.m->pc = 0x100;
		t.sfr(0xa8) = 0x82;
		t.sfr(0x88) = 0x20;
		t.step();   // entry, then the INC
		EXPECT_EQ(t.ram(0x08), row.back & 0xff);
		EXPECT_EQ(t.ram(0x09), row.back >> 8);
		t.step();   // RETI
		EXPECT_EQ(t.m->pc, row.back);
	}
}

TEST_F(Mcs51Interrupts, StackAboveRamIsNotWritten)
{
	mcs51_test &t = start();
	t.load(0, vectors());
	t.load(0x100, { 0x80, 0xfe });
	t.m->pc = 0x100;
	t.sfr(0x81) = 0x7f;
	t.sfr(0xa8) = 0x82;
	t.sfr(0x88) = 0x20;
	t.step();
	EXPECT_EQ(t.sfr(0x81), 0x81);
	t.step();   // RETI pops FFh FFh
	EXPECT_EQ(t.m->pc, 0xffff);
	EXPECT_EQ(t.sfr(0x81), 0x7f);
}

/* ----- power modes ----- */

TEST_F(Mcs51PowerModes, IdleBurnsTheWholeSliceAndAnInterruptEndsIt)
{
	mcs51_test &t = start(&i80c51_driver);
	t.load(0, vectors());
	t.load(0x100, { 0x75, 0x87, 0x01, 0x00, 0x80, 0xfe });   // MOV PCON,#IDL
	t.m->pc = 0x100;
	t.sfr(0x89) = 0x01;
	t.sfr(0x8c) = 0xff;
	t.sfr(0x8a) = 0xf0;   // timer 0 overflows 16 cycles on
	t.sfr(0x88) = 0x10;
	t.sfr(0xa8) = 0x82;
	t.step();
	EXPECT_EQ(t.sfr(0x87) & 1, 1);
	EXPECT_EQ(t.m->pc, 0x103);
	EXPECT_EQ(t.run(100), 100);   // idle all the slice; the overflow ends idle and enters on the way
	EXPECT_EQ(t.sfr(0x87) & 1, 0);
	EXPECT_EQ(t.m->pc, 0x0b);
	EXPECT_EQ(t.ram(0x41), 0);    // the routine runs in the next call
	t.run(2);   // the entry now, then the routine
	EXPECT_EQ(t.ram(0x41), 1);
}

TEST_F(Mcs51PowerModes, PowerDownStopsUntilExternal0)
{
	mcs51_test &t = start(&i80c51_driver);
	t.load(0, vectors());
	t.load(0x100, { 0x75, 0x87, 0x02, 0x00, 0x80, 0xfe });
	t.m->pc = 0x100;
	t.sfr(0x88) = 0x10;
	t.sfr(0x89) = 0x01;
	t.step();
	EXPECT_EQ(t.run(500), 500);
	EXPECT_EQ(t.m->pc, 0x103);
	EXPECT_EQ(t.sfr(0x8a), 0);   // the timers stopped with the MOV
	t.sfr(0xa8) = 0x81;
	t.line(MCS51_INT0_LINE, 1);
	t.run(3);
	EXPECT_EQ(t.sfr(0x87) & 2, 0);
	EXPECT_EQ(t.ram(0x40), 1);
}

// The write to PCON in the middle of a long call, with no timer running:
// the next instruction does not run (idle ends the call, power-down too).
TEST_F(Mcs51PowerModes, EnteredInTheMiddleOfASlice)
{
	for (const uint8_t mode : { uint8_t(0x01), uint8_t(0x02) })
	{
		mcs51_test &t = start(&i80c51_driver);
		t.load(0, { 0x00, 0x00, 0x43, 0x87, mode, 0x05, 0x40, 0x80, 0xfe });   // NOP NOP ORL PCON,#m INC 40h
		t.run(1000);
		EXPECT_EQ(t.sfr(0x87) & 3, mode) << int(mode);
		EXPECT_EQ(t.m->pc, 5) << int(mode);
		EXPECT_EQ(t.ram(0x40), 0) << int(mode);
		t.run(1000);
		EXPECT_EQ(t.m->pc, 5) << int(mode);
	}
}

TEST_F(Mcs51PowerModes, NmosPartsHaveNone)
{
	mcs51_test &t = start();
	t.load(0, { 0x75, 0x87, 0x03, 0x04, 0x04 });
	t.steps(3);
	EXPECT_EQ(t.sfr(0xe0), 2);
}

/* ----- the variants' SFRs and ports ----- */

TEST_F(Mcs51Sfrs, VariantSetsAndPorts)
{
	// MOV C8h,#5Ah / MOV A,C8h
	const std::vector<uint8_t> code = { 0x75, 0xc8, 0x5a, 0xe5, 0xc8 };
	{
		mcs51_test &t = start();
		t.load(0, code);
		t.steps(2);
		EXPECT_EQ(t.sfr(0xe0), 0xff);
		EXPECT_EQ(t.sfr(0xc8), 0x00);
	}
	{
		mcs51_test &t = start(&i8052_driver);
		t.load(0, code);
		t.steps(2);
		EXPECT_EQ(t.sfr(0xe0), 0x5a);
	}
}

TEST_F(Mcs51Sfrs, ResetAndPortLatches)
{
	mcs51_test &t = start();
	ASSERT_EQ(port_writes.size(), 0u);   // start clears the log after the machine was made
	t.m->pc = 0x55;
	cpuinfo info{};
	i8051_get_info(nullptr, t.cpu, CPUINFO_FCT_RESET, &info);
	reinterpret_cast<void (*)(running_device *)>(info.f)(t.cpu);
	const std::vector<std::pair<uint32_t, uint8_t>> order = { { 3, 0xff }, { 2, 0xff }, { 1, 0xff }, { 0, 0xff } };
	EXPECT_EQ(port_writes, order);
	EXPECT_EQ(t.reg(MCS51_SP), 7u);
	EXPECT_EQ(t.reg(MCS51_PC), 0u);
	// a latch of 0F with pins FF reads 0F; ANL P1,#0F works on the latch
	t.load(0, { 0x75, 0x90, 0x0f, 0xe5, 0x90, 0x53, 0x90, 0xfc });
	pins[1] = 0xf3;
	t.steps(2);
	EXPECT_EQ(t.sfr(0xe0), 0x03);
	t.step();
	EXPECT_EQ(t.sfr(0x90), 0x0c);
	t.sfr(0xd0) = 0x10;
	EXPECT_EQ(t.reg(MCS51_RB), 2u);
}

// The generic stack pointer is SP; a write of A, PSW or the bank from
// outside asks for P to be put right, which the next execute call does, and
// that request is a save item of its own.
TEST_F(Mcs51Sfrs, StackPointerAnswerAndParityRequest)
{
	mcs51_test &t = start();
	EXPECT_EQ(uint64_t(device_get_info_int(t.cpu, CPUINFO_REGISTER + REG_GENSP)), 7u);
	cpu_write_register(t.cpu, CPUINFO_REGISTER + REG_GENSP, 0x30);
	EXPECT_EQ(t.sfr(0x81), 0x30);
	EXPECT_EQ(uint64_t(device_get_info_int(t.cpu, CPUINFO_REGISTER + REG_GENSP)), 0x30u);

	t.load(0, { 0x00, 0x00 });
	t.sfr(0xd0) = 0;
	cpu_write_register(t.cpu, CPUINFO_REGISTER + MCS51_A, 0x07);
	EXPECT_EQ(t.m->recalc_parity, 1u);
	t.step();
	EXPECT_EQ(t.m->recalc_parity, 0u);
	EXPECT_EQ(t.sfr(0xd0) & 1, 1);

	const std::vector<std::string> keys = cputest_state_keys(t.machine);
	const auto named = [&keys](const char *name) {
		return std::find_if(keys.begin(), keys.end(), [name](const std::string &k) {
			return k.find(std::string("/maincpu/0/mcs51_state->") + name + ":") != std::string::npos;
		});
	};
	ASSERT_NE(named("recalc_parity"), keys.end());
	EXPECT_NE(named("recalc_parity")->find(":4x1"), std::string::npos);
}

// The priorities a state carries pick bits of the levels in service: one
// outside 0-3 (-1 for none served) is refused.
TEST_F(Mcs51Interrupts, StateWithAPriorityOutOfRangeIsRefused)
{
	state_scratch_dir scratch;
	ASSERT_TRUE(scratch.ok());
	mcs51_test &t = start(&i80c52_driver);
	const std::string good = state_file_bytes(t.machine, "prio.sta");
	ASSERT_FALSE(good.empty());
	for (int32_t bad : { -2, 4, 40 })
		expect_refused_load(t.machine, state_patched_value(t.machine, good, "mcs51_state->cur_irq_prio", bad),
		                    "State not loaded: the I80C52's interrupt priority served (maincpu) is out of range");
	for (uint64_t source : { 0u, 5u, 7u })
		for (uint8_t bad : { 4, 0xff })
			expect_refused_load(t.machine, state_patched_value(t.machine, good, "mcs51_state->irq_prio", bad, source),
			                    "State not loaded: the I80C52's interrupt priority (maincpu) is out of range");
	// level 3, the highest an 80C52 serves, loads
	const std::string top = state_patched_value(t.machine, good, "mcs51_state->cur_irq_prio", int32_t(3));
	EXPECT_EQ(state_load_bytes(t.machine, "top.sta", state_patched_value(t.machine, top, "mcs51_state->irq_prio", uint8_t(3), 2)),
	          STATERR_NONE);
	EXPECT_EQ(t.m->cur_irq_prio, 3);
	EXPECT_EQ(t.m->irq_prio[2], 3);
}

TEST_F(Mcs51Sfrs, IndirectUpperRamOn8052Only)
{
	for (const bool i8052 : { false, true })
	{
		mcs51_test &t = start(i8052 ? &i8052_driver : &i8051_driver);
		t.load(0, { 0x78, 0x90, 0x06, 0xe6 });   // MOV R0,#90h / INC @R0 / MOV A,@R0
		t.sfr(0x90) = 0x11;
		t.steps(3);
		EXPECT_EQ(t.sfr(0x90), 0x11) << i8052;
		EXPECT_EQ(t.sfr(0xe0), i8052 ? 0x01 : 0xff) << i8052;
	}
}

/* ----- DS5002FP ----- */

TEST_F(Ds5002fp, TimedAccess)
{
	struct ta_case
	{
		const char *         name;
		std::vector<uint8_t> code;
		int                  steps;
		uint8_t              mcon;
	} cases[] = {
		{ "AA 55 then MCON", { 0x75, 0xc7, 0xaa, 0x75, 0xc7, 0x55, 0x75, 0xc6, 0xf3 }, 3, 0xf3 },
		{ "no sequence: bits 4-7 kept", { 0x75, 0xc6, 0xf3 }, 1, 0x03 },
		{ "late: the window is over", { 0x75, 0xc7, 0xaa, 0x75, 0xc7, 0x55, 0, 0, 0, 0, 0x75, 0xc6, 0xf3 }, 7, 0x03 },
		{ "bit 3 never", { 0x75, 0xc7, 0xaa, 0x75, 0xc7, 0x55, 0x75, 0xc6, 0x08 }, 3, 0x00 },
	};
	for (const ta_case &c : cases)
	{
		mcs51_test &t = start(&ds5002fp_driver);
		t.load(0, c.code);
		t.steps(c.steps);
		EXPECT_EQ(t.sfr(0xc6), c.mcon) << c.name;
	}
}

TEST_F(Ds5002fp, MovxPartitionSplit)
{
	struct movx_case
	{
		const char *         name;
		std::vector<uint8_t> code;
		uint8_t              mcon;
		uint32_t             address;
	} cases[] = {
		{ "DPTR in the partition", { 0x90, 0x30, 0x00, 0xe0 }, 0x28, 0x13000 },
		{ "DPTR below it", { 0x90, 0x10, 0x00, 0xe0 }, 0x28, 0x01000 },
		{ "@R0 ignores P2", { 0x78, 0x40, 0x75, 0xa0, 0x55, 0xe2 }, 0x18, 0x00040 },
		{ "partition off", { 0x90, 0x30, 0x00, 0xe0 }, 0x2a, 0x03000 },
		{ "partition 14 at E000", { 0x90, 0xe0, 0x00, 0xe0 }, 0xe8, 0x1e000 },
		{ "partition 15: nothing mapped", { 0x90, 0xf0, 0x00, 0xe0 }, 0xf8, 0x0f000 },
		{ "partition 15, top address", { 0x90, 0xff, 0xff, 0xe0 }, 0xf8, 0x0ffff },
	};
	for (const movx_case &c : cases)
	{
		mcs51_test &t = start(&ds5002fp_r3_driver);
		EXPECT_EQ(t.m->ds5002fp.range, 3) << c.name;
		t.sfr(0xc6) = c.mcon;
		t.load(0, c.code);
		t.steps(int(c.code.size() == 6 ? 3 : 2));
		ASSERT_EQ(io_reads.size(), 1u) << c.name;
		EXPECT_EQ(io_reads[0].first, c.address) << c.name;
	}
}

} // anonymous namespace
