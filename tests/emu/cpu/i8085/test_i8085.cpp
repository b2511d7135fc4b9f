// The 8080/8085 cores on the CPU fixture's machine: the instructions where
// the variants differ, branch timing, the interrupt system, the outputs and
// bus status, and the public 8080 diagnostics through the CP/M runner with
// their cycles and output pinned.
#include "cputest.h"
#include "debughook.h"
#include "emu/cpu/i8085/i8085.h"
#include "outside_tool.h"
#include "zilogtest.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The code sits clear of the restart vectors below 0040h, of the data at E000h and of the stack
// under F000h. Its low byte is 00h, so a pushed return address of 8003h reads back as the bytes
// 03h, 80h and gives the instruction's offset directly.
constexpr uint16_t CODE = 0x8000;
constexpr uint32_t CF = I8085_CF, VF = I8085_VF, PF = I8085_PF, HF = I8085_HF, XF = I8085_XF, ZF = I8085_ZF,
                   SF = I8085_SF;

// Cases start with SP = F000h and PC at 8000h; programs are bytes.
const cpu_test_core i8085_core = { i8085_get_info, 6000000, 16, 8, 8, nullptr, CODE, { { "SP", 0xf000 } }, ASM_Z80 };
const cpu_test_core i8080_core = { i8080_get_info, 2000000, 16, 8, 8, nullptr, CODE, { { "SP", 0xf000 } }, ASM_Z80 };

/* ----- what the outputs of a core with an interface record saw ----- */

std::vector<int> statuses, inte_levels, sod_levels;
// The level the core reads as SID. It has to be set before the RIM whose result is checked.
int sid_level;

// The three writers append to globals that outlive a test, so a test that reads the lists has to
// clear them first. Their order is the order in which the core drove each output.
void status_w(running_device *, uint32_t, uint8_t data) { statuses.push_back(data); }
void inte_w(running_device *, int state) { inte_levels.push_back(state); }
void sod_w(running_device *, int state) { sod_levels.push_back(state); }
int sid_r(running_device *) { return sid_level; }

// The entries are positional: status, INTE, SID in, SOD out. The two line writers have the same
// signature, so exchanging them would still compile and only the expected levels would show it.
const i8085_interface wired = { DEVCB_HANDLER(status_w), DEVCB_LINE(inte_w), DEVCB_LINE(sid_r), DEVCB_LINE(sod_w) };
const cpu_test_core wired_core = { i8085_get_info, 6000000, 16, 8, 8, &wired, CODE, { { "SP", 0xf000 } }, ASM_Z80 };

class i8085_cases : public cpu_test
{
protected:
	i8085_cases() : cpu_test(i8085_core) {}

	// Boots, points PC at the code and enables interrupts when asked.
	void start(const std::vector<uint8_t> &code, bool enabled = false)
	{
		boot();
		// A reset leaves PC at 0, so both registers are set by hand before the first step.
		set_reg("SP", 0xf000);
		set_reg("PC", CODE);
		load(CODE, code);
		// Writing INTE directly enables interrupts without the one-instruction delay that an
		// executed EI brings, so a pending request can be taken on the very next step.
		if (enabled)
			set_reg("INTE", 1);
	}
};

class i8080_cases : public cpu_test
{
protected:
	i8080_cases() : cpu_test(i8080_core) {}
};

/* ----- the instructions where the variants part ----- */

// Each row runs on both variants: the 8085's result, then the MCS-80's.
struct variant_row
{
	const char *         name;
	std::vector<uint8_t> code;
	// Registers go by their fixture names. AF holds A in the high byte and F in the low one, so {
	// "AF", 0x1500 } starts with A = 15h and no flags.
	std::vector<std::pair<const char *, uint64_t>> before;
	int                  steps;
	// A register left out of a list gets no expectation on that variant. V is bit 1 of F, the bit
	// the MCS-80 types keep set, so VF and 0x02 in an after80 list stand for the same bit.
	std::vector<std::pair<const char *, uint64_t>> after85, after80;
	int                  cycles85, cycles80;
	// Rows that pop start with SP = E000h and take their word from here, low byte first. The
	// default makes RZ return to 0000h, while { 0x12, 0x34 } gives LHLX through DE = E000h the
	// value 3412h.
	std::vector<uint8_t> stack = { 0x00, 0x00 };   // at E000h
};

// In the first row 15h - 06h gives 0Fh on both variants. The 8085 remembers the subtraction and
// its DAA takes 6 off, giving 09h; the 8080 adds 6 and gives 15h. The cycles cover all the steps
// of a row, here 7 + 4 = 11.
const variant_row variant_rows[] = {
	{ "SUI 06h from 15h, then DAA: the 8085 adjusts down, the 8080 only adds", { 0xd6, 0x06, 0x27 },
	  { { "AF", 0x1500 } }, 2, { { "A", 0x09 }, { "F", VF | PF | 0x08 } }, { { "A", 0x15 }, { "F", HF | VF } }, 11, 11 },
	{ "ADI builds F; the 8080 shows bit 1 set", { 0xc6, 0x01 }, { { "AF", 0x7f00 } }, 1,
	  { { "A", 0x80 }, { "F", SF | HF } }, { { "A", 0x80 }, { "F", SF | HF | 0x02 } }, 7, 7 },
	{ "SUI 01h from 00h: the 8080's half carry is that of the complement's sum", { 0xd6, 0x01 }, { { "AF", 0x0000 } }, 1,
	  { { "A", 0xff }, { "F", SF | HF | PF | VF | CF } }, { { "A", 0xff }, { "F", SF | PF | VF | CF } }, 7, 7 },
	{ "DCR of 10h: half carry the other way round", { 0x05 }, { { "BC", 0x1000 }, { "AF", 0x0001 } }, 1,
	  { { "B", 0x0f }, { "F", HF | PF | VF | CF } }, { { "B", 0x0f }, { "F", PF | VF | CF } }, 4, 5 },
	{ "POP PSW of FFFFh: the 8080 keeps bit 1 set and bits 3 and 5 clear", { 0xf1 }, { { "SP", 0xe000 } }, 1,
	  { { "AF", 0xffff } }, { { "AF", 0xffd7 } }, 10, 10, { 0xff, 0xff } },
	{ "ANI 08h with A = 0: H from bit 3 of the OR on the 8080, always on the 8085", { 0xe6, 0x08 }, { { "AF", 0x0000 } }, 1,
	  { { "F", ZF | HF | PF } }, { { "F", ZF | HF | PF | 0x02 } }, 7, 7 },
	{ "ANI 00h with A = F7h: no H on the 8080", { 0xe6, 0x00 }, { { "AF", 0xf700 } }, 1,
	  { { "F", ZF | HF | PF } }, { { "F", ZF | PF | 0x02 } }, 7, 7 },
	{ "INX H from FFFFh sets X on the 8085", { 0x23 }, { { "HL", 0xffff }, { "AF", 0x0002 } }, 1,
	  { { "HL", 0x0000 }, { "F", XF | VF } }, { { "HL", 0x0000 }, { "F", 0x02 } }, 6, 5 },
	{ "DCX B from 0000h sets X on the 8085", { 0x0b }, { { "BC", 0x0000 } }, 1,
	  { { "BC", 0xffff }, { "F", XF } }, { { "BC", 0xffff }, { "F", 0x02 } }, 6, 5 },
	{ "INX H, then ADI clears X", { 0x23, 0xc6, 0x01 }, { { "HL", 0xffff }, { "AF", 0x0000 } }, 2,
	  { { "F", 0x00 } }, { { "F", 0x02 } }, 13, 12 },
	{ "DAD carries from bit 11 into H on the 8085 only", { 0x09 }, { { "HL", 0x8800 }, { "BC", 0x8800 }, { "AF", 0x00c4 } }, 1,
	  { { "HL", 0x1000 }, { "F", 0xc4 | HF | CF } }, { { "HL", 0x1000 }, { "F", 0xc4 | CF } }, 10, 10 },
	{ "CMA sets H and V on the 8085 only", { 0x2f }, { { "AF", 0x5a02 } }, 1,
	  { { "A", 0xa5 }, { "F", HF | VF } }, { { "A", 0xa5 }, { "F", 0x02 } }, 4, 4 },
	{ "CALL: 18 cycles and 17", { 0xcd, 0x00, 0x20 }, {}, 1,
	  { { "PC", 0x2000 }, { "SP", 0xeffe } }, { { "PC", 0x2000 }, { "SP", 0xeffe } }, 18, 17 },
	{ "CNZ skipped: 9 cycles and 11", { 0xc4, 0x00, 0x20 }, { { "AF", ZF } }, 1,
	  { { "PC", CODE + 3 }, { "SP", 0xf000 } }, { { "PC", CODE + 3 }, { "SP", 0xf000 } }, 9, 11 },
	{ "CZ taken", { 0xcc, 0x00, 0x20 }, { { "AF", ZF } }, 1, { { "PC", 0x2000 } }, { { "PC", 0x2000 } }, 18, 17 },
	{ "JNZ not taken: 7 cycles and 10", { 0xc2, 0x00, 0x20 }, { { "AF", ZF } }, 1,
	  { { "PC", CODE + 3 } }, { { "PC", CODE + 3 } }, 7, 10 },
	{ "JZ taken", { 0xca, 0x00, 0x20 }, { { "AF", ZF } }, 1, { { "PC", 0x2000 } }, { { "PC", 0x2000 } }, 10, 10 },
	{ "RZ taken: 12 cycles and 11", { 0xc8 }, { { "AF", ZF }, { "SP", 0xe000 } }, 1,
	  { { "PC", 0x0000 }, { "SP", 0xe002 } }, { { "PC", 0x0000 }, { "SP", 0xe002 } }, 12, 11 },
	{ "RNZ not taken: 6 cycles and 5", { 0xc0 }, { { "AF", ZF } }, 1, { { "PC", CODE + 1 } }, { { "PC", CODE + 1 } }, 6, 5 },
	{ "XTHL: 16 cycles and 18", { 0xe3 }, { { "HL", 0x1234 } }, 1, { { "HL", 0x0000 } }, { { "HL", 0x0000 } }, 16, 18 },
	{ "RST 5", { 0xef }, {}, 1, { { "PC", 0x0028 }, { "SP", 0xeffe } }, { { "PC", 0x0028 }, { "SP", 0xeffe } }, 12, 11 },
	{ "MOV B,C: 4 cycles and 5", { 0x41 }, { { "BC", 0x0042 } }, 1, { { "BC", 0x4242 } }, { { "BC", 0x4242 } }, 4, 5 },
	{ "HLT: 5 cycles and 7, the PC on itself", { 0x76 }, {}, 1, { { "PC", CODE } }, { { "PC", CODE } }, 5, 7 },
	// the 8085's extra opcodes; on the MCS-80 types the slots of row 0 are NOPs
	{ "DSUB 0100h - 0001h: Z follows the whole result", { 0x08 }, { { "HL", 0x0100 }, { "BC", 0x0001 } }, 1,
	  { { "HL", 0x00ff }, { "F", VF } }, { { "HL", 0x0100 }, { "F", 0x02 } }, 10, 4 },
	{ "DSUB to zero", { 0x08 }, { { "HL", 0x1234 }, { "BC", 0x1234 } }, 1,
	  { { "HL", 0x0000 }, { "F", ZF | VF } }, { { "HL", 0x1234 } }, 10, 4 },
	{ "DSUB overflow lands in P", { 0x08 }, { { "HL", 0x8000 }, { "BC", 0x0001 } }, 1,
	  { { "HL", 0x7fff }, { "F", PF | VF | HF } }, { { "HL", 0x8000 } }, 10, 4 },
	{ "ARHL of 8001h", { 0x10 }, { { "HL", 0x8001 } }, 1, { { "HL", 0x4000 }, { "F", CF } }, { { "HL", 0x8001 } }, 7, 4 },
	{ "RDEL of 8001h sets C and V", { 0x18 }, { { "DE", 0x8001 } }, 1,
	  { { "DE", 0x0003 }, { "F", VF | CF } }, { { "DE", 0x8001 } }, 10, 4 },
	{ "RIM of the reset state", { 0x20 }, { { "AF", 0x0000 } }, 1, { { "A", 0x07 } }, { { "A", 0x00 } }, 7, 4 },
	{ "LDHI 10h", { 0x28, 0x10 }, { { "HL", 0xfff8 } }, 1,
	  { { "DE", 0x0008 }, { "PC", CODE + 2 } }, { { "DE", 0x0000 }, { "PC", CODE + 1 } }, 10, 4 },
	{ "SIM", { 0x30 }, { { "AF", 0x0800 } }, 1, { { "PC", CODE + 1 } }, { { "PC", CODE + 1 } }, 7, 4 },
	{ "LDSI 02h", { 0x38, 0x02 }, {}, 1, { { "DE", 0xf002 } }, { { "DE", 0x0000 } }, 10, 4 },
	{ "RSTV with V: 0xCB jumps on the 8080", { 0xcb, 0x00, 0x20 }, { { "AF", VF } }, 1,
	  { { "PC", 0x0040 }, { "SP", 0xeffe } }, { { "PC", 0x2000 }, { "SP", 0xf000 } }, 12, 10 },
	{ "RSTV without V", { 0xcb, 0x00, 0x20 }, { { "AF", 0 } }, 1,
	  { { "PC", CODE + 1 }, { "SP", 0xf000 } }, { { "PC", 0x2000 } }, 6, 10 },
	{ "SHLX; 0xD9 returns on the 8080", { 0xd9 }, { { "DE", 0x3000 }, { "HL", 0xabcd }, { "SP", 0xe000 } }, 1,
	  { { "PC", CODE + 1 } }, { { "PC", 0x0000 }, { "SP", 0xe002 } }, 10, 10 },
	{ "LHLX; 0xED calls on the 8080", { 0xed, 0x00, 0x20 }, { { "DE", 0xe000 } }, 1,
	  { { "HL", 0x3412 }, { "PC", CODE + 1 } }, { { "PC", 0x2000 }, { "SP", 0xeffe } }, 10, 17, { 0x12, 0x34 } },
	{ "JNX5 with X clear; 0xDD calls on the 8080", { 0xdd, 0x00, 0x20 }, { { "AF", 0 } }, 1,
	  { { "PC", 0x2000 }, { "SP", 0xf000 } }, { { "PC", 0x2000 }, { "SP", 0xeffe } }, 10, 17 },
	{ "JNX5 with X set", { 0xdd, 0x00, 0x20 }, { { "AF", XF } }, 1, { { "PC", CODE + 3 } }, { { "PC", 0x2000 } }, 7, 17 },
	{ "JX5 with X set; 0xFD calls on the 8080", { 0xfd, 0x00, 0x20 }, { { "AF", XF } }, 1,
	  { { "PC", 0x2000 }, { "SP", 0xf000 } }, { { "PC", 0x2000 }, { "SP", 0xeffe } }, 10, 17 },
	{ "JX5 with X clear", { 0xfd, 0x00, 0x20 }, { { "AF", 0 } }, 1, { { "PC", CODE + 3 } }, { { "PC", 0x2000 } }, 7, 17 },
};

// Turns the table into fixture cases for one variant. Code, starting registers, step count and
// stack bytes are shared; only the cycles and the expected registers follow the flag, so a row
// added to the table is run by both tests.
std::vector<cpu_case> variant_cases(bool i85)
{
	std::vector<cpu_case> cases;
	for (const variant_row &row : variant_rows)
	{
		cpu_case c(row.name);
		c.code(row.code).regs(row.before).steps(row.steps).cycles(i85 ? row.cycles85 : row.cycles80);
		// Written for every row, also for those that never touch E000h, which makes the two zero
		// bytes the known content for rows that pop without naming any.
		c.mem(0xe000, row.stack);
		// Both arms are lvalues of one type, so the loop runs over the row's own list and no
		// temporary is made.
		for (const auto &r : i85 ? row.after85 : row.after80)
			c.expect_reg(r.first, r.second);
		cases.push_back(c);
	}
	return cases;
}

TEST_F(i8085_cases, InstructionsOfThe8085)
{
	run_cases(variant_cases(true));
}

TEST_F(i8080_cases, InstructionsOfThe8080)
{
	run_cases(variant_cases(false));
}

TEST_F(i8085_cases, MemoryAndPorts)
{
	// SHLD at FFFFh puts the low byte there and the high byte at 0000h, so the address wraps at 64
	// KB. The LXI H,0 between store and load clears HL, so the final 1234h can only come from the
	// LHLD reading through the same wrap. INR M takes 7Fh to 80h and leaves the carry that was set
	// beforehand.
	run_cases({
		cpu_case("SHLX writes L then H at DE").code({ 0xd9 }).reg("DE", 0x3000).reg("HL", 0xabcd)
			.expect_mem(0x3000, { 0xcd, 0xab }),
		cpu_case("SHLD and LHLD").code({ 0x22, 0xff, 0xff, 0x21, 0, 0, 0x2a, 0xff, 0xff }).reg("HL", 0x1234).steps(3)
			.expect_reg("HL", 0x1234).expect_mem(0xffff, { 0x34 }).expect_mem(0x0000, { 0x12 }).cycles(16 + 10 + 16),
		cpu_case("PUSH PSW, POP B").code({ 0xf5, 0xc1 }).reg("AF", 0x12d7).steps(2)
			.expect_reg("BC", 0x12d7).expect_mem(0xeffe, { 0xd7, 0x12 }).cycles(12 + 10),
		cpu_case("IN").code({ 0xdb, 0x20 }).port_input({ 0x5a }).expect_reg("A", 0x5a).expect_port(false, 0x20, 0x5a).cycles(10),
		cpu_case("OUT").code({ 0xd3, 0x21 }).reg("AF", 0x7700).expect_port(true, 0x21, 0x77).cycles(10),
		cpu_case("MVI M and INR M").code({ 0x36, 0x7f, 0x34 }).reg("HL", 0x3000).reg("AF", 0x0001).steps(2)
			.expect_mem(0x3000, { 0x80 }).expect_reg("F", SF | HF | CF).cycles(10 + 10),
	});
}

TEST_F(i8085_cases, FlagsText)
{
	boot();
	// With every bit set the text gives the letter of each position from bit 7 down, and bit 3
	// shows as a question mark. The value 41h then leaves only Z and C, with dots for the clear
	// bits.
	set_reg("AF", 0x00ff);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "SZXH?PVC");
	set_reg("AF", 0x0041);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), ".Z.....C");
}

// For every opcode that does not branch, the 8085's PC advance equals the
// length its disassembler gives.
TEST_F(i8085_cases, PcAdvanceMatchesDisassembledLength)
{
	// Tells the plan which opcodes may leave PC somewhere other than after the instruction. From
	// C0h up, the low three bits 0, 2, 4 and 7 pick out the conditional returns, jumps and calls
	// and the RSTs; C2h, for example, has 2 there.
	const auto branches = [](const std::vector<uint8_t> &op) {
		const uint8_t o = op[0];
		if (o >= 0xc0 && ((o & 7) == 0 || (o & 7) == 2 || (o & 7) == 4 || (o & 7) == 7))
			return true;   // Rcc, Jcc, Ccc, RST
		// These escape the bit test: HLT, which leaves PC on itself, the unconditional JMP, RET,
		// CALL and PCHL, and the 8085's RSTV, JNX5 and JX5. D9h and EDh are absent because on the
		// 8085 they are SHLX and LHLX, which simply advance by one byte.
		for (uint8_t b : { 0x76, 0xc3, 0xc9, 0xcb, 0xcd, 0xdd, 0xe9, 0xfd })
			if (o == b)
				return true;
		return false;
	};
	// The filter removes 32 opcodes by their low bits and 8 by name, so 216 of the 256 remain,
	// above the 200 given as the plan's minimum. A filter grown too wide would fall below it.
	pc_advance_plan plan{ {}, { 0x12, 0x34 }, branches, 0x9000, { { "HL", 0x2000 }, { "SP", 0xf000 } }, {}, 200 };
	// The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never
	// end.
	for (int o = 0; o < 256; o++)
		plan.opcodes.push_back({ uint8_t(o) });
	check_pc_advance(plan);
}

/* ----- interrupts ----- */

constexpr uint8_t EI = 0xfb, NOP = 0x00, HLT = 0x76, SIM = 0x30, RIM = 0x20, MVI_A = 0x3e;

TEST_F(i8085_cases, Interrupts)
{
	// The INTR value is what the device puts on the bus: FFh is a single RST 7 opcode, while
	// CD1234h and C31234h carry a CALL or JMP with its address. In the EI; RET case the RET pops
	// 3000h from F000h and the RST pushes 3000h back to the same place, so SP ends at F000h again.
	// Had the request been taken before the RET, 8001h would lie at EFFEh instead.
	run_cases({
		cpu_case("TRAP ignores IE and the masks").code({ NOP }).nmi()
			.expect_reg("PC", 0x0024).expect_reg("SP", 0xeffe).expect_mem(0xeffe, { 0x00, 0x80 })
			.expect_ack(NMI_LINE).cycles(11),
		cpu_case("RST 7.5 latched while masked is taken when SIM unmasks it")
			.code({ MVI_A, 0x0b, SIM, NOP }).reg("INTE", 1).irq(0, I8085_RST75_LINE).steps(3)
			.expect_reg("PC", 0x003c).expect_mem(0xeffe, { 0x03, 0x80 }).expect_ack(I8085_RST75_LINE).cycles(7 + 7 + 11),
		cpu_case("SIM with A bit 4 clears the latch").code({ MVI_A, 0x1b, SIM, NOP }).reg("INTE", 1)
			.irq(0, I8085_RST75_LINE).steps(3).expect_reg("PC", CODE + 4).cycles(7 + 7 + 4),
		cpu_case("RST 6.5 is a level: taken again after EI while it stays up")
			.code({ MVI_A, 0x08, SIM }).mem(0x0034, { EI, NOP }).reg("INTE", 1).irq(0, I8085_RST65_LINE).steps(6)
			.expect_reg("PC", 0x0034).expect_reg("SP", 0xeffc).expect_mem(0xeffc, { 0x36, 0x00, 0x03, 0x80 })
			.expect_ack(I8085_RST65_LINE).expect_ack(I8085_RST65_LINE).cycles(7 + 7 + 11 + 4 + 4 + 11),
		cpu_case("RST 5.5 masked stays waiting").code({ NOP, NOP }).reg("INTE", 1).irq(0, I8085_RST55_LINE).steps(2)
			.expect_reg("PC", CODE + 2).cycles(8),
		cpu_case("RST 5.5 unmasked").code({ MVI_A, 0x0e, SIM }).reg("INTE", 1).irq(0, I8085_RST55_LINE).steps(3)
			.expect_reg("PC", 0x002c).expect_ack(I8085_RST55_LINE).cycles(7 + 7 + 11),
		cpu_case("INTR waits for IE").code({ NOP }).irq(0xff).expect_reg("PC", CODE + 1).cycles(4),
		cpu_case("INTR acknowledged with CALL: 17 cycles, pushed").code({ NOP }).reg("INTE", 1).irq(0xcd1234)
			.expect_reg("PC", 0x1234).expect_reg("SP", 0xeffe).expect_mem(0xeffe, { 0x00, 0x80 })
			.expect_reg("INTE", 0).expect_ack(0).cycles(17),
		cpu_case("INTR acknowledged with JMP: 10 cycles, nothing pushed").code({ NOP }).reg("INTE", 1).irq(0xc31234)
			.expect_reg("PC", 0x1234).expect_reg("SP", 0xf000).expect_ack(0).cycles(10),
		cpu_case("INTR acknowledged with FFh runs RST 7").code({ NOP }).reg("INTE", 1).irq(0xff)
			.expect_reg("PC", 0x0038).expect_reg("SP", 0xeffe).expect_ack(0).cycles(12),
		cpu_case("EI; RET with INTR pending: the RET completes first").code({ EI, 0xc9 }).mem(0xf000, { 0x00, 0x30 })
			.irq(0xff).steps(3).expect_reg("PC", 0x0038).expect_reg("SP", 0xf000).expect_mem(0xf000, { 0x00, 0x30 })
			.expect_ack(0).cycles(4 + 10 + 12),
	});
}

TEST_F(i8080_cases, InterruptsOfThe8080)
{
	// RST 7 costs 11 cycles here against 12 on the 8085, while the acknowledged CALL costs 17 on
	// both. The 8080 core also answers the NMI line, with the same vector 0024h and 11 cycles.
	run_cases({
		cpu_case("INTR with FFh: RST 7 in 11 cycles").code({ NOP }).reg("INTE", 1).irq(0xff)
			.expect_reg("PC", 0x0038).expect_ack(0).cycles(11),
		cpu_case("INTR with CALL").code({ NOP }).reg("INTE", 1).irq(0xcd1234).expect_reg("PC", 0x1234).expect_ack(0).cycles(17),
		cpu_case("TRAP").code({ NOP }).nmi().expect_reg("PC", 0x0024).expect_ack(NMI_LINE).cycles(11),
	});
}

// The highest request is taken first: RST 7.5, 6.5, 5.5, then INTR.
TEST_F(i8085_cases, InterruptPriority)
{
	const struct
	{
		std::vector<int> lines;
		uint32_t         vector;
	} rows[] = {
		{ { 0, 1, 2, 3 }, 0x003c }, { { 0, 1, 2 }, 0x0034 }, { { 0, 1 }, 0x002c }, { { 0 }, 0x0038 },
	};
	for (const auto &row : rows)
	{
		// The operand 08h opens all three masks. MVI and SIM are stepped before any line is
		// raised; otherwise INTR could be taken before the other requests are up.
		start({ MVI_A, 0x08, SIM, NOP }, true);
		step();
		step();
		// The lines go up from lowest to highest priority, so a core that served the first arrival
		// would fail every row with more than one line.
		for (int line : row.lines)
			assert_irq(line);
		step();
		EXPECT_EQ(reg("PC"), row.vector) << row.lines.size() << " lines";
		// One step takes one request: the others stay pending and must not be acknowledged with
		// it.
		ASSERT_EQ(acks().size(), 1u);
	}
}

TEST_F(i8085_cases, TrapAndRim)
{
	// RIM after a TRAP shows IE from before it, once; a TRAP held up is one TRAP
	start({ NOP }, true);
	// The first RIM is saved in B because the second overwrites A. 0Fh is IE in bit 3 plus the
	// three masks, 07h; the second RIM gives 07h because the TRAP has cleared IE.
	load(0x0024, { RIM, 0x47, RIM, NOP, NOP });   // RIM; MOV B,A; RIM; NOP; NOP
	assert_nmi();
	step();
	EXPECT_EQ(reg("PC"), 0x0024u);
	EXPECT_EQ(reg("INTE"), 0u);
	step();
	step();
	step();
	EXPECT_EQ(reg("B"), 0x0fu) << "IE before the TRAP, the three masks";
	EXPECT_EQ(reg("A"), 0x07u) << "IE now";
	// The two NOPs run with the TRAP line still up, and the count of acknowledges must not move.
	step();
	step();
	EXPECT_EQ(acks().size(), 1u) << "a held TRAP is taken once";
	// TRAP needs a new rising edge, so the line has to drop before raising it again counts as a
	// second request. It is taken although INTE is still 0.
	clear_nmi();
	assert_nmi();
	step();
	EXPECT_EQ(reg("PC"), 0x0024u);
	EXPECT_EQ(acks().size(), 2u);
}

// A slice that starts with a TRAP pending takes it at once, even right
// after EI; a maskable request after EI waits for the next instruction.
TEST_F(i8085_cases, TrapAtASliceStartIsNotHeldByEi)
{
	for (bool trap : { true, false })
	{
		start({ EI, NOP, NOP });
		// The EI runs in a slice of its own, with nothing pending yet, so the line raised below is
		// first seen at the start of the next slice.
		step();
		if (trap)
			assert_nmi();
		else
			assert_irq(0);
		step();
		// The TRAP goes to its vector in place of the NOP. The INTR lets the NOP at 8001h run
		// first, which leaves PC at 8002h.
		EXPECT_EQ(reg("PC"), trap ? 0x0024u : CODE + 2) << trap;
		if (trap)
		{
			EXPECT_EQ(peek(0xeffe), 0x01) << "the return address is the instruction after EI";
		}
		// After the TRAP this runs the zero byte at 0024h, a NOP, and PC moves to 0025h. After the
		// INTR the delay is over and RST 7 is taken.
		step();
		EXPECT_EQ(reg("PC"), trap ? 0x0025u : 0x0038u) << trap;
	}
}

// Inside one slice the check runs after SIM and when the EI countdown ends:
// the request is taken there, not at the next slice.
TEST_F(i8085_cases, ChecksInsideASliceAfterSimAndTheEiDelay)
{
	const struct
	{
		const char          *name;
		std::vector<uint8_t> code;
		// Whether start() sets INTE. The EI row leaves it clear, since its own first instruction
		// has to enable interrupts.
		bool                 enabled;
		int                  line;
		uint16_t             vector, pushed;
		int                  cycles;
	} rows[] = {
		{ "SIM unmasks a latched RST 7.5", { MVI_A, 0x0b, SIM, NOP }, true, I8085_RST75_LINE, 0x003c, CODE + 3, 7 + 7 + 11 },
		{ "the instruction after EI ends the delay", { EI, NOP, NOP }, false, I8085_INTR_LINE, 0x0038, CODE + 2, 4 + 4 + 12 },
	};
	for (const auto &row : rows)
	{
		start(row.code, row.enabled);
		// Neither request can be taken yet: RST 7.5 is masked and only latched, and the INTR row
		// still has IE clear.
		assert_irq(row.line);
		// The budget is exactly the instructions plus the acknowledge, for example 4 + 4 + 12 =
		// 20. A check left to the next slice would spend the last cycles on further instructions,
		// and PC would not be at the vector.
		EXPECT_EQ(execute(row.cycles), row.cycles) << row.name;
		EXPECT_EQ(reg("PC"), row.vector) << row.name;
		EXPECT_EQ(peek(0xeffe) | (peek(0xefff) << 8), row.pushed) << row.name;
		EXPECT_EQ(acks().size(), 1u) << row.name;
	}
}

TEST_F(i8085_cases, HaltResumesAfterTheHlt)
{
	start({ HLT, NOP }, true);
	EXPECT_EQ(execute(100), 100);   // 20 HLT fetches
	EXPECT_EQ(reg("PC"), CODE);
	assert_irq(0);
	// A budget of one cycle still runs one whole action, here the RST 7 with its 12 cycles.
	EXPECT_EQ(execute(1), 12);
	EXPECT_EQ(reg("PC"), 0x0038u);
	// PC stays on the HLT at 8000h while halted, but the pushed address is 8001h. Without that
	// step past it, a return from the handler would halt again.
	EXPECT_EQ(peek(0xeffe), 0x01);
	EXPECT_EQ(peek(0xefff), 0x80);

	// Interrupts stay disabled this time, so only TRAP can end the halt.
	start({ HLT, NOP });
	execute(50);
	assert_nmi();
	execute(1);
	EXPECT_EQ(reg("PC"), 0x0024u);
	EXPECT_EQ(peek(0xeffe), 0x01) << "TRAP also leaves the halt";
}

// Under the debugger each fetch of a HLT is an instruction of its own: the
// hook sees every one, so a breakpoint or a step on a halted CPU stops at
// the next fetch, not at the end of the slice.
TEST_F(i8085_cases, HaltUnderTheDebuggerFetchesTheHltEachTime)
{
	boot();
	set_reg("SP", 0xf000);
	set_reg("PC", CODE);
	// The core record names the Z80 assembler, so the HLT opcode 76h is written as halt.
	ASSERT_TRUE(load_asm("halt\nnop\n", CODE));
	// The list of hooked addresses is shared, so it is emptied before the hook is installed and
	// again before the second count.
	debug_hooked_pcs.clear();
	debug_every_instruction(debug_record_pc);
	EXPECT_EQ(execute(100), 100);
	EXPECT_EQ(debug_hooked_pcs, std::vector<uint32_t>(20, CODE)) << "one hook call for each 5-cycle HLT";
	debug_hooked_pcs.clear();
	// One cycle of budget buys one full HLT fetch of 5 cycles, and so one hook call, and PC does
	// not move.
	EXPECT_EQ(execute(1), 5);
	EXPECT_EQ(debug_hooked_pcs.size(), 1u);
	EXPECT_EQ(reg("PC"), CODE);
}

// A device that raises a line in the middle of a slice is answered at the
// start of the next slice, not before the next instruction.
running_device *raised_cpu;
// A write to any port raises INTR on the CPU that is executing the OUT, in the middle of its
// slice. The pointer has to be set after each boot, before code that writes a port runs.
void raise_w(address_space *, offs_t, uint8_t) { cpu_write_register(raised_cpu, CPUINFO_INPUT_STATE + 0, ASSERT_LINE); }

ADDRESS_MAP_START(raise_io_map, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0xff) AM_WRITE(raise_w)
ADDRESS_MAP_END
ADDRESS_MAP_START(ram_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END
MCONFIG_START(raise_config)
	MCONFIG_CPU_ADD("maincpu", i8080_get_info, 2000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram_map)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, raise_io_map)
MCONFIG_END
constexpr game_driver raise_driver = make_test_driver("raise", raise_config);

TEST_F(i8080_cases, RequestRaisedInTheSliceWaitsForTheNextSlice)
{
	boot(&raise_driver);
	// Has to follow the boot, which creates the device, and precede the OUT, whose handler uses
	// the pointer.
	raised_cpu = cpu;
	set_reg("SP", 0xf000);
	set_reg("PC", CODE);
	// The NOP after EI uses up the enable delay before the OUT raises the line, so the delay
	// cannot be what holds the request back.
	load(CODE, { EI, NOP, 0xd3, 0x10 });   // EI; NOP; OUT 10h; then NOPs
	load(0x0038, { HLT });
	// EI, NOP and OUT take 18 cycles. The remaining 182 need 46 NOPs of 4 cycles, since 45 would
	// give only 180, so the slice ends at 202 with PC at 8032h.
	EXPECT_EQ(execute(200), 4 + 4 + 10 + 46 * 4);
	EXPECT_EQ(acks().size(), 0u) << "the slice runs on after the OUT";
	EXPECT_EQ(reg("PC"), CODE + 4 + 46);
	EXPECT_EQ(execute(1), 11);
	ASSERT_EQ(acks().size(), 1u);
	EXPECT_EQ(peek(0xeffe) | (peek(0xefff) << 8), int(CODE + 4 + 46)) << "taken before the slice's first instruction";
	EXPECT_EQ(reg("PC"), 0x0038u);
}

/* ----- outputs: bus status, INTE, SOD and SID ----- */

TEST_F(i8085_cases, OutputsAndBusStatus)
{
	// The lists are emptied before the boot, so an output driven during the boot would show up in
	// the expected sequences below.
	statuses.clear();
	inte_levels.clear();
	sod_levels.clear();
	sid_level = 1;
	boot(wired_core);
	set_reg("SP", 0xf000);
	set_reg("PC", CODE);
	// NOP; NOP; MOV A,M; PUSH B; EI; DI; MVI A,C0h; SIM; RIM; HLT
	load(CODE, { NOP, NOP, 0x7e, 0xc5, EI, 0xf3, MVI_A, 0xc0, SIM, RIM, HLT });
	// The eleven bytes hold ten instructions, as MVI has an operand, and the tenth step executes
	// the HLT.
	const int steps = 10;
	for (int i = 0; i < steps; i++)
		step();
	// the status changes only: a run of fetches shows A2h once
	const std::vector<int> expected = { 0xa2, 0x82, 0xa2, 0xa2, 0x8a };
	EXPECT_EQ(statuses, expected);
	// The EI raises INTE and the DI directly after it drops it again.
	EXPECT_EQ(inte_levels, (std::vector<int>{ 1, 0 }));
	// In C0h bit 6 lets the SIM drive SOD and bit 7 gives the level, 1. Bit 3 is clear, so the
	// same SIM leaves the interrupt masks alone.
	EXPECT_EQ(sod_levels, (std::vector<int>{ 1 }));
	EXPECT_EQ(reg("A") & 0x80, 0x80u) << "SID through RIM";
	EXPECT_EQ(reg("SID"), 1u);
	EXPECT_EQ(reg("SOD"), 1u);
	EXPECT_EQ(reg("STATUS"), 0x8au);

	// reset drops INTE and SOD
	set_reg("INTE", 1);
	// Cleared after INTE has been set, so that only what the reset itself sends is compared. SOD
	// is still 1 from the SIM, so both outputs have a level to drop.
	inte_levels.clear();
	sod_levels.clear();
	device_call_reset(cpu);
	EXPECT_EQ(inte_levels, (std::vector<int>{ 0 }));
	EXPECT_EQ(sod_levels, (std::vector<int>{ 0 }));
	EXPECT_EQ(reg("PC"), 0u);
}

/* ----- the public diagnostics ----- */

// What each program gives on each device, pinned: the cycles to the warm boot
// (a timing change in any instruction moves them) and a hash of its output.
struct diagnostic_row
{
	const char *program;
	// Passed unchanged to the runner's -cpu option, and also used in the test's name.
	const char *cpu;
	const char *pass_text;
	uint64_t    cycles;
	uint64_t    hash;
	bool        long_run;   // only its first groups under the sanitizers
};

// The text each program prints before the runner's final line, all passed.
constexpr uint64_t TST8080_HASH = 0x6545b9165c6ed033ull, PRE_HASH = 0xbf0be4ade11a7e3full, EXM_HASH = 0xc1bb2ae1bb1fb1b4ull;

// A program's output hash is the same on each device it runs on, while its cycles differ between
// the 8080 types and the 8085: TST8080 takes 4947 on the former and 4690 on the latter.
const diagnostic_row diagnostics[] = {
	{ "TST8080.COM", "8080", "CPU IS OPERATIONAL", 4947, TST8080_HASH, false },
	{ "TST8080.COM", "8080a", "CPU IS OPERATIONAL", 4947, TST8080_HASH, false },
	{ "TST8080.COM", "8085", "CPU IS OPERATIONAL", 4690, TST8080_HASH, false },
	{ "8080PRE.COM", "8080", "8080 Preliminary tests complete", 7827, PRE_HASH, false },
	{ "8080PRE.COM", "8080a", "8080 Preliminary tests complete", 7827, PRE_HASH, false },
	{ "8080PRE.COM", "8085", "8080 Preliminary tests complete", 7765, PRE_HASH, false },
	{ "8080EXM.COM", "8080", "Tests complete", 23835667828ull, EXM_HASH, true },
	{ "8080EXM.COM", "8080a", "Tests complete", 23835667828ull, EXM_HASH, true },
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// diagnostic_row. Without it a failing parameter is printed as raw bytes.
void PrintTo(const diagnostic_row &row, std::ostream *out) { *out << row.program << " on " << row.cpu; }

class i8080_diagnostic : public ::testing::TestWithParam<diagnostic_row>
{
};

TEST_P(i8080_diagnostic, PassesWithItsPinnedCyclesAndOutput)
{
	const diagnostic_row &row = GetParam();
	const std::string program = std::string(DRUX_TESTDATA) + "/i8080/" + row.program;
	REQUIRE_OUTSIDE_TOOL("test -r " + program, program);
#if defined(DRUX_SANITIZED)
	// The limit of 1,500,000,000 cycles stops the exerciser long before its 23,835,667,828th. The
	// exit status, final line, cycles and hash therefore cannot be compared, and the branch
	// returns after looking for at least one pass and no error.
	if (row.long_run)
	{
		// the first groups only: every one reached passes, none fails
		int status = 0;
		const std::string output = outside_tool_output(
			std::string(Z80CPM_PATH) + " -cpu " + row.cpu + " -limit 1500000000 " + program + " 2>&1", &status);
		EXPECT_NE(output.find("PASS!"), std::string::npos) << output;
		EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
		return;
	}
#endif
	int status = 0;
	// The limit of 30,000,000,000 cycles lies above the longest pinned run, so it only ends a
	// program that never gets to its warm boot. Standard error is merged in, so the runner's own
	// messages can be searched and printed too.
	const std::string output =
		outside_tool_output(std::string(Z80CPM_PATH) + " -cpu " + row.cpu + " -limit 30000000000 " + program + " 2>&1", &status);
	EXPECT_EQ(status, 0) << output;
	EXPECT_NE(output.find(row.pass_text), std::string::npos) << output;
	EXPECT_EQ(output.find("ERROR"), std::string::npos) << output;
	EXPECT_EQ(output.find("FAILED"), std::string::npos) << output;
	if (std::string(row.program) == "8080EXM.COM")
	{
		size_t passes = 0;
		// The search resumes one character after each match, so each PASS! is counted once. The
		// total catches a run that ends early without printing an error.
		for (size_t at = output.find("PASS!"); at != std::string::npos; at = output.find("PASS!", at + 1))
			passes++;
		EXPECT_EQ(passes, 25u) << output;
	}
	const size_t final_line = output.rfind("z80cpm: passed after ");
	// This has to be an ASSERT: the position is used as an offset below, and npos would point
	// outside the text.
	ASSERT_NE(final_line, std::string::npos) << output;
	// The prefix searched for is 21 characters long, so the conversion starts at the first digit
	// of the cycle count and stops at the first character after it.
	EXPECT_EQ(std::strtoull(output.c_str() + final_line + 21, nullptr, 10), row.cycles) << output.substr(final_line);
	// Only the text before the runner's final line is hashed, so a change in timing fails the
	// cycle check alone and leaves this one standing.
	EXPECT_EQ(zilogtest::text_hash(output.substr(0, final_line)), row.hash) << std::hex << "output hash";
}

INSTANTIATE_TEST_SUITE_P(Programs, i8080_diagnostic, ::testing::ValuesIn(diagnostics),
                         [](const ::testing::TestParamInfo<diagnostic_row> &info) {
	                         std::string name = std::string(info.param.program) + "_" + info.param.cpu;
	                         // GoogleTest accepts only letters, digits and underscores in a test
	                         // name, so TST8080.COM on the 8080a becomes TST8080_COM_8080a. The
	                         // cast matters because isalnum is undefined for negative char values.
	                         for (char &c : name)
		                         if (!isalnum(static_cast<unsigned char>(c)))
			                         c = '_';
	                         return name;
                         });

} // namespace
