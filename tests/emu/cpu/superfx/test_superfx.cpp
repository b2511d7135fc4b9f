// The SuperFX core behind the recording stand-in host: hand-encoded
// programs in the cartridge ROM, started through the window (R15 with GO)
// and checked against the disassembler; the prefixes and ALT modes; the ROM
// and RAM buffer clocks; the instruction cache; PLOT and RPIX in every depth
// and layout against a plain per-pixel model; STOP's interrupt.
#include "cputest.h"
#include "superfxhost.h"

#include "emu/cpu/dasm.h"
#include "emu/cpu/superfx/superfx.h"
#include "emu/cpu/superfx/superfxdasm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using superfxhost::event;
using superfxhost::IRQ_LINE;
using superfxhost::WINDOW_READ;

constexpr uint16_t CODE = 0x8000;

const cpu_test_core superfx_core = { superfx_get_info, superfxhost::CLOCK, 24, 8, 0, nullptr, CODE, {}, ASM_Z80 };

class superfx_test : public cpu_test
{
protected:
	superfx_test() : cpu_test(superfx_core) {}

	void SetUp() override
	{
		boot(&superfxhost::driver);
		host.attach(machine, cpu);
	}
	superfx_state *st() { return context<superfx_state>(); }

	void load_rom(uint32_t at, const std::vector<uint8_t> &bytes) { std::copy(bytes.begin(), bytes.end(), host.rom.begin() + at); }

	// Starts the program at CODE through the window and runs until it stops.
	void run(const std::vector<uint8_t> &program, int32_t limit = 100000)
	{
		load_rom(CODE, program);
		host.go(CODE);
		run_until_stop(limit);
	}
	void run_until_stop(int32_t limit)
	{
		for (int32_t i = 0; i < limit && (st()->sfr & SUPERFX_SFR_GO); i++)
			execute(1);
		ASSERT_EQ(st()->sfr & SUPERFX_SFR_GO, 0) << "the program did not stop";
	}

	// The buffer clocks the next instructions take, seen through a RAM write
	// left pending far away (at 1000h, ahead of 1000 clocks).
	uint32_t clocks(int32_t instructions)
	{
		st()->ramar = 0x1000;
		st()->ramcl = 1000;
		execute(instructions);
		return 1000 - st()->ramcl;
	}
	// Those of a PLOT at (x, R2) started at 9000h.
	uint32_t plot_clocks(uint8_t x)
	{
		load_rom(0x9000, { 0xa1, x, 0x4c, 0x00 });
		host.go(0x9000);
		execute(2);   // NOP, IBT: the PLOT is next
		return clocks(1);
	}

	superfxhost::host host;
};

/* ----- a program through the window ----- */

// Sums 10 + 9 + ... + 1 with LOOP, stores it as a byte at 0100h and as a
// word at 0101h (high byte at 0101h XOR 1) and stops.
struct listed
{
	uint16_t             address;
	std::vector<uint8_t> bytes;
	const char *         text;
	uint16_t             alt;
};

const listed sum_program[] = {
	{ 0x8000, { 0xa0, 0x00 }, "IBT     R0,0x00", 0 },
	{ 0x8002, { 0xfc, 0x0a, 0x00 }, "IWT     R12,#000a", 0 },
	{ 0x8005, { 0xfd, 0x09, 0x80 }, "IWT     R13,#8009", 0 },
	{ 0x8008, { 0x02 }, "CACHE", 0 },
	{ 0x8009, { 0x20 }, "WITH    R0", 0 },
	{ 0x800a, { 0x5c }, "ADD     R12", 0 },
	{ 0x800b, { 0x3c }, "LOOP", 0 },
	{ 0x800c, { 0x01 }, "NOP", 0 },
	{ 0x800d, { 0xf1, 0x00, 0x01 }, "IWT     R1,#0100", 0 },
	{ 0x8010, { 0x3d }, "ALT1", 0 },
	{ 0x8011, { 0x31 }, "STB     (R1)", 0x100 },
	{ 0x8012, { 0xd1 }, "INC     R1", 0 },
	{ 0x8013, { 0x31 }, "STW     (R1)", 0 },
	{ 0x8014, { 0x00 }, "STOP", 0 },
	{ 0x8015, { 0x01 }, "NOP", 0 },
};

TEST_F(superfx_test, ProgramStartedThroughTheWindowRunsAndRaisesTheInterrupt)
{
	std::vector<uint8_t> image;
	for (const listed &l : sum_program)
	{
		ASSERT_EQ(l.address, CODE + image.size());
		char text[DASM_BUFFER_SIZE];
		const uint8_t b1 = l.bytes.size() > 1 ? l.bytes[1] : 0, b2 = l.bytes.size() > 2 ? l.bytes[2] : 0;
		const uint32_t r = superfx_dasm_one(text, l.address, l.bytes[0], b1, b2, l.alt);
		EXPECT_STREQ(text, l.text);
		EXPECT_EQ(r & DASM_LENGTH_MASK, l.bytes.size()) << l.text;
		image.insert(image.end(), l.bytes.begin(), l.bytes.end());
	}
	// the window does not start the core until the high byte of R15
	load_rom(CODE, image);
	host.write(0x301e, 0x00);
	for (uint32_t offset = 0x3000; offset < 0x301f; offset++)
		if (offset != 0x301e)
			host.write(offset, 0);
	EXPECT_EQ(execute(10), 10);
	EXPECT_EQ(host.reg(15), 0x0000);
	host.go(CODE);
	EXPECT_EQ(superfx_access_rom(cpu), 1);   // SCMR 0: the core owns neither bus
	host.write(0x303a, 0x18);
	uint8_t b;
	EXPECT_FALSE(host.rom_r(0, b));
	EXPECT_FALSE(host.ram_r(0x100, b));
	run_until_stop(1000);
	EXPECT_EQ(host.reg(0), 55);
	EXPECT_EQ(host.reg(12), 0);
	ASSERT_TRUE(host.ram_r(0x100, b));   // stopped: the bus is the host's again
	EXPECT_EQ(b, 55);                    // STB's byte; STW at 0101h puts its high byte at 0100h, still pending
	EXPECT_EQ(host.ram[0x101], 55);
	execute(1);                          // idling runs the pending byte out
	EXPECT_EQ(host.ram[0x100], 0);
	EXPECT_EQ(st()->pipeline, 0x01);

	host.events.clear();
	EXPECT_EQ(host.read(0x3031) & 0x80, 0x80);
	EXPECT_EQ(host.read(0x3031) & 0x80, 0x00);
	EXPECT_EQ(st()->irq, 0);
	const std::vector<event> expected = { { WINDOW_READ, 0x3031, 0x80 }, { IRQ_LINE, 0, 0 },
		                                  { WINDOW_READ, 0x3031, 0x00 }, { IRQ_LINE, 0, 0 } };
	EXPECT_EQ(host.events, expected);
}

TEST_F(superfx_test, StopRaisesTheLineUnlessMasked)
{
	run({ 0x00 });
	EXPECT_EQ(host.line, 1);
	EXPECT_EQ(st()->sfr & SUPERFX_SFR_IRQ, SUPERFX_SFR_IRQ);
	EXPECT_EQ(st()->irq, 1);
	host.read(0x3031);
	EXPECT_EQ(host.line, 0);

	host.events.clear();
	host.write(0x3037, 0x80);
	run({ 0x00 });
	EXPECT_EQ(st()->irq, 0);
	EXPECT_EQ(st()->sfr & SUPERFX_SFR_IRQ, 0);
	EXPECT_EQ(std::count_if(host.events.begin(), host.events.end(), [](const event &e) { return e.kind == IRQ_LINE; }), 0);
}

TEST_F(superfx_test, StoppedCoreIdlesWithTheBuffersRunningDown)
{
	st()->ramcl = 20;
	EXPECT_EQ(execute(50), 50);
	EXPECT_EQ(st()->ramcl, 14u);
	EXPECT_EQ(st()->r[15], 0);
}

int hook_calls = 0;
offs_t hook_pc[4];

int record_hook(running_device *, offs_t pc)
{
	if (hook_calls < 4)
		hook_pc[hook_calls] = pc;
	hook_calls++;
	return 0;
}

TEST_F(superfx_test, StartRunsThePipelinedNopFirstAndTheHookSeesTheFetchAddress)
{
	load_rom(0x1234, { 0xa0, 0x42, 0x00 });   // IBT R0,#42 / STOP
	debug_every_instruction(record_hook);
	hook_calls = 0;
	host.go(0x1234);
	execute(1);   // the NOP left in the pipeline
	EXPECT_EQ(st()->r[0], 0);
	EXPECT_EQ(reg(SUPERFX_PC), 0x1234u);
	execute(1);
	EXPECT_EQ(st()->r[0], 0x42);
	ASSERT_GE(hook_calls, 2);
	EXPECT_EQ(hook_pc[0], 0x1234u);
	EXPECT_EQ(hook_pc[1], 0x1235u);
}

/* ----- instructions: prefixes, ALT modes and flags ----- */

struct op_case
{
	const char *                                name;
	std::vector<uint8_t>                        program;   // STOP is appended
	std::vector<std::pair<int, uint16_t>>       before;    // registers R0-R15
	std::vector<std::pair<int, uint16_t>>       after;
	uint16_t                                    flags_mask, flags;   // of SFR after
};

constexpr uint16_t Z = SUPERFX_SFR_Z, CY = SUPERFX_SFR_CY, S = SUPERFX_SFR_S, OV = SUPERFX_SFR_OV;

TEST_F(superfx_test, InstructionTable)
{
	// clang-format off
	const op_case cases[] = {
		{ "WITH R3 / ADD R4 writes R3, then the prefix is gone",
		  { 0x23, 0x54, 0x51 }, { { 3, 5 }, { 4, 7 }, { 0, 1 }, { 1, 2 } }, { { 3, 12 }, { 0, 3 } }, 0, 0 },
		{ "TO R5 survives a branch", { 0x15, 0x05, 0x02, 0x51, 0xd6 }, { { 0, 1 }, { 1, 2 } }, { { 5, 3 }, { 0, 1 }, { 6, 0 } }, 0, 0 },
		{ "MOVES after WITH R7 sets OV from bit 7", { 0x27, 0xb2 }, { { 2, 0x0080 } }, { { 7, 0x0080 } }, OV | S | Z, OV },
		{ "MOVE after WITH R2", { 0x22, 0x16 }, { { 2, 0x8001 } }, { { 6, 0x8001 }, { 2, 0x8001 } }, 0, 0 },
		{ "ADD 8000h + 8000h", { 0x51 }, { { 0, 0x8000 }, { 1, 0x8000 } }, { { 0, 0 } }, Z | CY | OV | S, Z | CY | OV },
		{ "ADC adds the carry", { 0x51, 0x3d, 0x52 }, { { 0, 0xffff }, { 1, 1 }, { 2, 5 } }, { { 0, 6 } }, CY, 0 },
		{ "ADDI takes n", { 0x3e, 0x5f }, { { 0, 1 } }, { { 0, 16 } }, 0, 0 },
		{ "ADCI takes n and the carry", { 0x51, 0x3f, 0x53 }, { { 0, 0xffff }, { 1, 1 } }, { { 0, 4 } }, 0, 0 },
		{ "SUB 0 - 1", { 0x61 }, { { 0, 0 }, { 1, 1 } }, { { 0, 0xffff } }, CY | S | OV | Z, S },
		{ "SBC borrows with the carry clear", { 0x61, 0x3d, 0x62 }, { { 0, 0 }, { 1, 1 }, { 2, 1 } }, { { 0, 0xfffd } }, 0, 0 },
		{ "SUBI", { 0x3e, 0x63 }, { { 0, 10 } }, { { 0, 7 } }, CY, CY },
		{ "CMP of equal values keeps Dreg", { 0x3f, 0x61 }, { { 0, 0x1234 }, { 1, 0x1234 } }, { { 0, 0x1234 } }, Z | CY, Z | CY },
		{ "MERGE", { 0x70 }, { { 7, 0x1200 }, { 8, 0x3400 } }, { { 0, 0x1234 } }, Z | CY | S | OV, Z | CY },
		{ "AND / BIC / ANDI / BICI", { 0x21, 0x72, 0x3d, 0x23, 0x71, 0x3e, 0x24, 0x7c, 0x3f, 0x25, 0x7c },
		  { { 1, 0xff0f }, { 2, 0x0ff0 }, { 3, 0x00f0 }, { 4, 0x00ff }, { 5, 0x00ff } },
		  { { 1, 0x0f00 }, { 3, 0x00f0 }, { 4, 0x000c }, { 5, 0x00f3 } }, 0, 0 },
		{ "OR / XOR / ORI / XORI", { 0x21, 0xc2, 0x3d, 0x23, 0xc4, 0x3e, 0x25, 0xc3, 0x3f, 0x26, 0xcf },
		  { { 1, 0x1000 }, { 2, 0x0001 }, { 3, 0x00ff }, { 4, 0x0f0f }, { 5, 0x0100 }, { 6, 0x000f } },
		  { { 1, 0x1001 }, { 3, 0x0ff0 }, { 5, 0x0103 }, { 6, 0x0000 } }, Z, Z },
		{ "MULT signed bytes", { 0x81 }, { { 0, 0x00ff }, { 1, 0x0003 } }, { { 0, 0xfffd } }, S, S },
		{ "UMULT", { 0x3d, 0x81 }, { { 0, 0x00ff }, { 1, 0x0003 } }, { { 0, 0x02fd } }, S, 0 },
		{ "MULTI", { 0x3e, 0x85 }, { { 0, 0x00fe } }, { { 0, 0xfff6 } }, 0, 0 },
		{ "UMULTI", { 0x3f, 0x85 }, { { 0, 0x00fe } }, { { 0, 0x04f6 } }, 0, 0 },
		{ "FMULT", { 0x9f }, { { 0, 0x4000 }, { 6, 0x4000 } }, { { 0, 0x1000 } }, CY, 0 },
		{ "LMULT with Dreg R4 keeps the upper half", { 0x14, 0x3d, 0x9f }, { { 0, 0x1234 }, { 6, 0x0100 } },
		  { { 4, 0x0012 } }, 0, 0 },
		{ "LMULT low half in R4", { 0x3d, 0x9f }, { { 0, 0xffff }, { 6, 0x0003 } }, { { 0, 0xffff }, { 4, 0xfffd } }, CY | S, CY | S },
		{ "DIV2 of FFFFh", { 0x3d, 0x96 }, { { 0, 0xffff } }, { { 0, 0 } }, CY | Z, CY | Z },
		{ "ASR of FFFFh", { 0x96 }, { { 0, 0xffff } }, { { 0, 0xffff } }, CY | S, CY | S },
		{ "LSR", { 0x03 }, { { 0, 0x8001 } }, { { 0, 0x4000 } }, CY | S, CY },
		{ "ROL then ROR", { 0x04, 0x21, 0x97 }, { { 0, 0x8000 }, { 1, 0x0002 } }, { { 0, 0 }, { 1, 0x8001 } }, CY, 0 },
		{ "SWAP / NOT / SEX / LOB / HIB", { 0x21, 0x4d, 0x22, 0x4f, 0x23, 0x95, 0x24, 0x9e, 0x25, 0xc0 },
		  { { 1, 0x1234 }, { 2, 0x00ff }, { 3, 0x0080 }, { 4, 0x1280 }, { 5, 0x8012 } },
		  { { 1, 0x3412 }, { 2, 0xff00 }, { 3, 0xff80 }, { 4, 0x0080 }, { 5, 0x0080 } }, S | Z, S },
		{ "INC and DEC", { 0xd3, 0xe4 }, { { 3, 0xffff }, { 4, 0 } }, { { 3, 0 }, { 4, 0xffff } }, S | Z, S },
		{ "LOOP with R12 = 1 falls through", { 0x3c, 0x01 }, { { 12, 1 }, { 13, 0x9000 } }, { { 12, 0 } }, Z, Z },
		{ "LINK", { 0x94 }, {}, { { 11, 0x8005 } }, 0, 0 },
		{ "IWT R15 jumps after the next byte", { 0xff, 0x00, 0x90, 0xd1, 0xd2 }, {}, { { 1, 1 }, { 2, 0 }, { 3, 1 } }, 0, 0 },
		{ "JMP R11", { 0x9b, 0xd1, 0xd2 }, { { 11, 0x9000 } }, { { 1, 1 }, { 2, 0 }, { 3, 1 } }, 0, 0 },
		{ "taken BNE", { 0x08, 0x02, 0xd1, 0xd2, 0xd4, 0x00 }, {}, { { 1, 1 }, { 2, 0 }, { 4, 1 } }, 0, 0 },
		{ "BGE / BLT on S = OV", { 0x06, 0x02, 0x01, 0xd1, 0x07, 0x02, 0x01, 0xd2 }, {}, { { 1, 0 }, { 2, 1 } }, 0, 0 },
		{ "IBT sign-extends", { 0xa5, 0x80 }, {}, { { 5, 0xff80 } }, 0, 0 },
	};
	// clang-format on
	for (const op_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		SetUp();
		std::vector<uint8_t> program = c.program;
		program.push_back(0x00);
		load_rom(0x9000, { 0xd3, 0x00, 0x00 });   // INC R3 / STOP
		for (const auto &r : c.before)
			st()->r[r.first] = r.second;
		run(program);
		for (const auto &r : c.after)
			EXPECT_EQ(st()->r[r.first], r.second) << "R" << r.first;
		EXPECT_EQ(st()->sfr & c.flags_mask, c.flags);
		EXPECT_EQ(st()->sfr & 0x1300, 0) << "prefix left";
		EXPECT_EQ(st()->sreg_idx | st()->dreg_idx, 0);
	}
}

TEST_F(superfx_test, LoopFromZeroRunsAFullTurn)
{
	// LOOP / NOP with R13 at the LOOP: 65536 turns
	st()->r[12] = 0;
	st()->r[13] = CODE;
	run({ 0x3c, 0x01, 0x00 }, 200000);
	EXPECT_EQ(st()->r[12], 0);
	EXPECT_EQ(reg(SUPERFX_PC), CODE + 3);   // the STOP at CODE + 2 has run
}

TEST_F(superfx_test, StopInABranchDelaySlotStops)
{
	run({ 0x05, 0x10, 0x00 });
	EXPECT_EQ(st()->pipeline, 0x01);
	EXPECT_EQ(st()->r[15], CODE + 0x13);   // the target is left in R15
}

/* ----- the buffers ----- */

TEST_F(superfx_test, FetchClocksFollowTheCacheAndTheClockSelect)
{
	// from ROM outside the cache: 6 clocks a fetch; 5 with the fast clock
	load_rom(CODE, { 0x01, 0x01, 0x01, 0x01 });
	for (uint8_t clsr : { 0, 1 })
	{
		SCOPED_TRACE(int(clsr));
		SetUp();
		load_rom(CODE, { 0x01, 0x01, 0x01, 0x01 });
		host.write(0x3039, clsr);
		host.go(CODE);
		EXPECT_EQ(clocks(3), 3u * (clsr ? 5 : 6));
	}
	// a cache line fill: 16 reads; then cache hits at cache_access_speed
	SetUp();
	st()->cbr = 0x8000;
	load_rom(0x81f0, { 0x01, 0x01, 0x01, 0x01 });
	host.rom[0x81ff] = 0x5a;
	host.go(0x81f0);
	EXPECT_EQ(clocks(1), 16u * 6);
	EXPECT_EQ(st()->cache.valid[31], 1);
	EXPECT_EQ(st()->cache.buffer[0x1ff], 0x5a);
	host.rom[0x81f1] = 0xd1;   // memory changed behind the cache: the line is used
	EXPECT_EQ(clocks(1), 2u);
	execute(1);
	EXPECT_EQ(st()->r[1], 0);

	// below CBR the fetch goes to memory with a ROM sync
	SetUp();
	st()->cbr = 0x9000;
	load_rom(CODE, { 0x01, 0x01 });
	host.go(CODE);
	st()->romcl = 100;
	execute(1);
	EXPECT_EQ(st()->romcl, 0u);
}

TEST_F(superfx_test, RomBufferFillsAfterR14IsWritten)
{
	host.rom[0x0123] = 0x77;
	host.rom[0x0124] = 0x88;
	// IWT R14,#0123 / GETB / INC R14 / TO R2 / GETB
	run({ 0xfe, 0x23, 0x01, 0xef, 0xde, 0x12, 0xef });
	EXPECT_EQ(st()->r[0], 0x77);
	EXPECT_EQ(st()->r[2], 0x88);
	EXPECT_EQ(st()->sfr & SUPERFX_SFR_R, 0);
	// GETBH / GETBL / GETBS
	SetUp();
	host.rom[0x0123] = 0x85;
	st()->r[1] = 0x1234;
	run({ 0xfe, 0x23, 0x01, 0x21, 0x3d, 0xef, 0xb1, 0x12, 0x3e, 0xef, 0x13, 0x3f, 0xef });
	EXPECT_EQ(st()->r[1], 0x8534);
	EXPECT_EQ(st()->r[2], 0x8585);
	EXPECT_EQ(st()->r[3], 0xff85);
	// ROMB changes the bank of the next fill
	SetUp();
	host.rom[0x10123] = 0x66;
	st()->r[0] = 1;
	run({ 0x3f, 0xdf, 0xfe, 0x23, 0x01, 0x15, 0xef });
	EXPECT_EQ(st()->rombr, 1);
	EXPECT_EQ(st()->r[5], 0x66);
}

TEST_F(superfx_test, RamBufferWritesLandLate)
{
	// IWT R1,#0200 / STW (R1): the high byte stays pending
	load_rom(CODE, { 0xf1, 0x00, 0x02, 0x31, 0x00 });
	st()->r[0] = 0xbeef;
	host.go(CODE);
	execute(3);   // NOP, IWT, STW
	EXPECT_EQ(host.ram[0x200], 0xef);
	EXPECT_EQ(host.ram[0x201], 0x00);
	EXPECT_EQ(st()->ramar, 0x201);
	EXPECT_NE(st()->ramcl, 0u);
	run_until_stop(10);
	execute(1);
	EXPECT_EQ(host.ram[0x201], 0xbe);

	// LDW syncs first; RAMB syncs before changing the bank; SBK to the last address
	SetUp();
	st()->r[0] = 0x1234;
	st()->r[3] = 1;
	// SM (0300),R0 / FROM R3 / ALT2 / RAMB / LM R4,(0300) / IBT R0,#55 / SBK / SMS (0010),R0 / LMS R6,(0010)
	run({ 0x3e, 0xf0, 0x00, 0x03, 0xb3, 0x3e, 0xdf, 0x3d, 0xf4, 0x00, 0x03, 0xa0, 0x55, 0x90,
	      0x3e, 0xa0, 0x08, 0x3d, 0xa6, 0x08 });
	execute(1);
	EXPECT_EQ(host.ram[0x300], 0x34);
	EXPECT_EQ(host.ram[0x301], 0x12);   // the old bank
	EXPECT_EQ(st()->rambr, 1);
	EXPECT_EQ(st()->r[4], 0x0000);      // bank 1 was empty there
	EXPECT_EQ(host.ram[0x10300], 0x55);  // SBK to the address LM used, in bank 1
	EXPECT_EQ(host.ram[0x10010], 0x55);
	EXPECT_EQ(st()->r[6], 0x0055);
	EXPECT_EQ(st()->ramaddr, 0x0010);
}

TEST_F(superfx_test, MultiplierTimingFollowsTheConfiguration)
{
	// two clocks for MULT with CFGR bit 5 clear; FMULT 4 clear, 8 set
	const struct
	{
		uint8_t op, cfgr;
		uint32_t extra;
	} rows[] = { { 0x81, 0x00, 2 }, { 0x81, 0x20, 0 }, { 0x9f, 0x00, 4 }, { 0x9f, 0x20, 8 } };
	for (const auto &row : rows)
	{
		SetUp();
		load_rom(CODE, { row.op, 0x00 });
		host.write(0x3037, row.cfgr);
		host.go(CODE);
		execute(1);
		EXPECT_EQ(clocks(1), 6 + row.extra) << int(row.op) << " " << int(row.cfgr);
	}
}

/* ----- the instruction cache ----- */

TEST_F(superfx_test, CacheFilledThroughTheWindowRunsWithoutMemory)
{
	load_rom(0, { 0xa0, 0x11, 0x00 });   // IBT R0,#11 / STOP in memory
	const uint8_t cached[16] = { 0xa0, 0x55, 0x00 };   // IBT R0,#55 / STOP in the cache
	for (uint32_t i = 0; i < 16; i++)
	{
		host.write(0x3100 + i, cached[i]);
		EXPECT_EQ(st()->cache.valid[0], i == 15 ? 1 : 0);
	}
	EXPECT_EQ(host.read(0x3101), 0x55);
	host.go(0);
	run_until_stop(10);
	EXPECT_EQ(st()->r[0], 0x55);
}

TEST_F(superfx_test, CacheFlushesOnChangeAndLjmpAlways)
{
	// CACHE at 8000h twice: CBR set once; the second leaves the lines
	run({ 0x02, 0x01, 0x02, 0x00 });
	EXPECT_EQ(st()->cbr, 0x8000);
	EXPECT_EQ(st()->cache.valid[0], 1);
	EXPECT_EQ(host.read(0x303e) | (host.read(0x303f) << 8), 0x8000);
	// LJMP flushes
	SetUp();
	st()->cbr = 0x8000;
	st()->cache.valid[5] = 1;
	st()->r[1] = 0x8010;
	st()->r[2] = 0;
	// FROM R1 / ALT1 / LJMP R2 (PBR = 0, R15 = 8010h) at 8000h
	load_rom(0x8010, { 0x01, 0x00 });
	run({ 0xb1, 0x3d, 0x9a, 0x01 });
	EXPECT_EQ(st()->cbr, 0x8010);
	EXPECT_EQ(st()->cache.valid[5], 0);
	EXPECT_EQ(st()->cache.valid[0], 1);   // refilled from 8010h
	st()->cache.valid[1] = 1;
	// a write of PBR flushes; stopping through SFR resets CBR
	host.write(0x3034, 0xff);
	EXPECT_EQ(st()->pbr, 0x7f);
	EXPECT_EQ(st()->cache.valid[1], 0);
	st()->cache.valid[2] = 1;
	host.write(0x3030, 0x20);
	EXPECT_EQ(st()->cache.valid[2], 1);
	host.write(0x3030, 0x00);
	EXPECT_EQ(st()->cbr, 0);
	EXPECT_EQ(st()->cache.valid[2], 0);
}

/* ----- the window ----- */

TEST_F(superfx_test, WindowRegistersAndBusOwnership)
{
	host.write(0x3039, 0x03);
	EXPECT_EQ(st()->clsr, 1);
	EXPECT_EQ(st()->cache_access_speed, 1u);
	EXPECT_EQ(st()->memory_access_speed, 5u);
	host.write(0x3037, 0x20);
	EXPECT_EQ(st()->cfgr, 0x00);
	host.write(0x3033, 0xff);
	EXPECT_EQ(st()->bramr, 1);
	host.write(0x3038, 0x12);
	EXPECT_EQ(st()->scbr, 0x12);
	EXPECT_EQ(host.read(0x303b), 4);
	host.write(0x3036, 0x55);   // read-only
	EXPECT_EQ(host.read(0x3036), 0);
	for (uint32_t offset = 0x3020; offset < 0x3100; offset++)
	{
		if (offset >= 0x3040 || offset < 0x3030)
		{
			EXPECT_EQ(host.read(offset), 0) << std::hex << offset;
		}
	}

	const struct
	{
		bool    go;
		uint8_t scmr;
		int     rom, ram;
	} rows[] = { { true, 0x18, 0, 0 }, { true, 0x08, 0, 1 }, { true, 0x10, 1, 0 }, { false, 0x18, 1, 1 } };
	for (const auto &row : rows)
	{
		st()->sfr = row.go ? SUPERFX_SFR_GO : 0;
		host.write(0x303a, row.scmr);
		EXPECT_EQ(superfx_access_rom(cpu), row.rom);
		EXPECT_EQ(superfx_access_ram(cpu), row.ram);
	}
}

TEST_F(superfx_test, RegisterInformation)
{
	st()->pbr = 0x12;
	st()->r[15] = 0x3456;
	EXPECT_EQ(reg(SUPERFX_PC), 0x123455u);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + SUPERFX_PC), "PC:      123456");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + SUPERFX_COLR), "COLR     00");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + SUPERFX_R10), "R10:     0000");
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_REGISTER + SUPERFX_R9), "R9:      0000");
	set_reg(SUPERFX_PC, 0x10);
	EXPECT_EQ(st()->r[15], 0x10);
	EXPECT_EQ(st()->pbr, 0x12);
	set_reg(SUPERFX_DREG, 5);
	EXPECT_EQ(st()->dreg_idx, 0);
	const std::vector<std::string> keys = cputest_state_keys(machine);
	EXPECT_NE(std::find(keys.begin(), keys.end(), "SuperFX/maincpu/1/cpustate->pixelcache[i].data:1x8"), keys.end());
}

// The core's disassembler entry reads the opcode and its parameters from the
// argument bytes, under the ALT mode of the status register.
TEST_F(superfx_test, DisassemblerEntryReadsTheArgumentBytes)
{
	cpuinfo info = {};
	superfx_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_DISASSEMBLE, &info);
	const auto dasm = reinterpret_cast<cpu_disassemble_func>(info.f);
	ASSERT_NE(dasm, nullptr);
	const struct
	{
		uint16_t    alt;
		uint8_t     op[3], arg[3];
		const char *text;
		uint32_t    length;
	} rows[] = {
		{ 0, { 0x00, 0x00, 0x00 }, { 0xf1, 0x34, 0x12 }, "IWT     R1,#1234", 3 },
		{ 0, { 0xf1, 0x34, 0x12 }, { 0xa3, 0x10, 0x00 }, "IBT     R3,0x10", 2 },
		{ 0, { 0xa3, 0x10, 0x00 }, { 0x05, 0xfe, 0x00 }, "BRA     -2", 2 },
		{ SUPERFX_SFR_ALT1, { 0x00, 0x00, 0x00 }, { 0xa3, 0x10, 0x00 }, "LMS     R3,(0x0020)", 2 },
	};
	for (const auto &row : rows)
	{
		st()->sfr = row.alt;
		uint8_t op[DASM_MIN_FETCH] = {}, arg[DASM_MIN_FETCH] = {};
		std::copy(std::begin(row.op), std::end(row.op), op);
		std::copy(std::begin(row.arg), std::end(row.arg), arg);
		char text[DASM_BUFFER_SIZE];
		const uint32_t r = dasm(cpu, text, CODE, op, arg, 0);
		EXPECT_STREQ(text, row.text);
		EXPECT_EQ(r, row.length | DASM_FLAG_SUPPORTED) << row.text;
	}
}

/* ----- plotting ----- */

// What PLOT should leave in the bitmap, one pixel at a time, straight into
// the planes: no caches.
struct plot_model
{
	std::vector<uint8_t> ram = std::vector<uint8_t>(superfxhost::RAM_SIZE, 0);
	uint8_t scmr = 0, scbr = 0, por = 0;

	uint32_t depth() const { return (scmr & 3) == 0 ? 2 : (scmr & 3) == 3 ? 8 : 4; }
	uint32_t row(uint32_t x, uint32_t y) const
	{
		uint32_t cn;
		if ((por & 0x10) || (scmr & 0x24) == 0x24)
			cn = (y / 128) * 512 + (x / 128) * 256 + ((y % 128) / 8) * 16 + (x % 128) / 8;
		else
			cn = (x / 8) * ((scmr & 0x24) == 0 ? 16 : (scmr & 0x24) == 0x04 ? 20 : 24) + y / 8;
		return cn * depth() * 8 + scbr * 1024u + (y % 8) * 2;
	}
	void plot(uint32_t x, uint32_t y, uint8_t colr)
	{
		uint32_t c = colr;
		const bool eight = depth() == 8;
		if ((por & 0x02) && !eight)
			c = ((x + y) % 2 ? c >> 4 : c) & 15;
		const bool transparent = (eight && !(por & 0x08)) ? c == 0 : (c & 15) == 0;
		if (transparent && !(por & 0x01))
			return;
		for (uint32_t n = 0; n < depth(); n++)
		{
			uint8_t &b = ram[row(x, y) + (n / 2) * 16 + n % 2];
			const uint8_t bit = uint8_t(0x80 >> (x % 8));
			b = (c >> n) & 1 ? uint8_t(b | bit) : uint8_t(b & ~bit);
		}
	}
	uint8_t pixel(uint32_t x, uint32_t y) const
	{
		uint8_t v = 0;
		for (uint32_t n = 0; n < depth(); n++)
			v |= uint8_t(((ram[row(x, y) + (n / 2) * 16 + n % 2] >> (7 - x % 8)) & 1) << n);
		return v;
	}
};

struct plot_point
{
	uint8_t x, y, colour;
};

// IBT R1,#x / IBT R2,#y / IBT R0,#c / COLOR / PLOT for each point, then RPIX
// of the first point into R3 and STOP.
std::vector<uint8_t> plot_program(const std::vector<plot_point> &points)
{
	std::vector<uint8_t> p;
	for (const plot_point &pt : points)
		p.insert(p.end(), { 0xa1, pt.x, 0xa2, pt.y, 0xa0, pt.colour, 0x4e, 0x4c });
	p.insert(p.end(), { 0xa1, points[0].x, 0xa2, points[0].y, 0x13, 0x3d, 0x4c, 0x00 });
	return p;
}

// Runs, rows of pixels crossing segments, a scattered pattern that revisits
// segments, colours with zero nibbles.
std::vector<plot_point> pattern()
{
	std::vector<plot_point> pts;
	for (uint32_t x = 0; x < 40; x++)
		pts.push_back({ uint8_t(x + 3), 5, uint8_t(0x21 + x * 7) });
	for (uint32_t i = 0; i < 300; i++)
		pts.push_back({ uint8_t((i * 37) % 256), uint8_t((i * 11) % 192), uint8_t(i * 29) });
	for (uint32_t y = 0; y < 20; y++)
		pts.push_back({ 130, uint8_t(y + 100), uint8_t(y << 4) });
	return pts;
}

TEST_F(superfx_test, PlotMatchesAPerPixelModelInEveryModeAndLayout)
{
	const std::vector<plot_point> pts = pattern();
	const std::vector<uint8_t> program = plot_program(pts);
	for (uint8_t scmr : { 0x00, 0x01, 0x02, 0x03, 0x04, 0x20, 0x24, 0x21, 0x27 })
		for (uint8_t por : { 0x00, 0x01, 0x02, 0x03, 0x08, 0x10, 0x04 })
		{
			SCOPED_TRACE(testing::Message() << "SCMR " << int(scmr) << " POR " << int(por));
			SetUp();
			plot_model model;
			model.scmr = scmr;
			model.scbr = 0x04;
			model.por = por;
			uint8_t colr = 0;
			for (const plot_point &pt : pts)
			{
				colr = (por & 0x04) ? uint8_t((colr & 0xf0) | (pt.colour >> 4))
				       : (por & 0x08) ? uint8_t((colr & 0xf0) | (pt.colour & 15)) : pt.colour;
				model.plot(pt.x, pt.y, colr);
			}
			host.write(0x303a, scmr);
			host.write(0x3038, 0x04);
			st()->r[0] = por;
			load_rom(CODE, program);
			load_rom(0x9000, { 0x3d, 0x4e, 0xff, 0x00, 0x80, 0x01 });   // CMODE / IWT R15,#8000 / NOP
			host.go(0x9000);
			run_until_stop(20000);
			execute(1);
			size_t first = 0;
			while (first < host.ram.size() && host.ram[first] == model.ram[first])
				first++;
			EXPECT_EQ(first, host.ram.size()) << "bitmaps differ from " << first << ": " << int(host.ram[first]) << " vs " << int(model.ram[first]);
			EXPECT_EQ(st()->r[3], model.pixel(pts[0].x, pts[0].y));
		}
}

TEST_F(superfx_test, PlotProgramListing)
{
	// the plot program's first and last instructions as the disassembler names them
	const std::vector<uint8_t> p = plot_program({ { 1, 2, 3 } });
	const struct
	{
		size_t      at;
		uint16_t    alt;
		const char *text;
	} rows[] = { { 0, 0, "IBT     R1,0x01" }, { 6, 0, "COLOR" }, { 7, 0, "PLOT" }, { 13, 0, "ALT1" }, { 14, 0x100, "RPIX" } };
	for (const auto &row : rows)
	{
		char text[DASM_BUFFER_SIZE];
		superfx_dasm_one(text, 0, p[row.at], p[row.at + 1], 0, row.alt);
		EXPECT_STREQ(text, row.text);
	}
}

TEST_F(superfx_test, PixelCachesWriteBackLate)
{
	// eight pixels fill cache 0 and move to cache 1 unwritten; the ninth
	// writes them back without reads
	std::vector<plot_point> row;
	for (uint8_t x = 0; x < 8; x++)
		row.push_back({ x, 0, 3 });
	std::vector<uint8_t> p;
	for (const plot_point &pt : row)
		p.insert(p.end(), { 0xa1, pt.x, 0xa2, pt.y, 0xa0, pt.colour, 0x4e, 0x4c });
	p.push_back(0x00);
	run(p);
	EXPECT_EQ(host.ram[0], 0);
	EXPECT_EQ(st()->pixelcache[1].bitpend, 0xff);
	EXPECT_EQ(st()->pixelcache[0].bitpend, 0);
	// the ninth: two plane writes, no reads (12 clocks)
	EXPECT_EQ(plot_clocks(8), 6u + 2 * 6);
	EXPECT_EQ(host.ram[0], 0xff);
	EXPECT_EQ(host.ram[1], 0xff);

	// one pixel waits in cache 1 until a third segment displaces it: a read and
	// a write a plane
	SetUp();
	run({ 0xa0, 0x01, 0x4e, 0x4c, 0xa1, 0x10, 0x4c, 0x00 });   // (0,0) then (16,0)
	EXPECT_EQ(host.ram[0], 0);
	EXPECT_EQ(plot_clocks(0x20), 6u + 4 * 6);
	EXPECT_EQ(host.ram[0], 0x80);
}

TEST_F(superfx_test, PixelAddressesAndColourRules)
{
	// 2-bit, height 128: (8,0) in character 16 at +256, (0,9) in character 1 row 1 at +18
	run({ 0xa0, 0x03, 0x4e, 0xa1, 0x08, 0x4c, 0xa1, 0x00, 0xa2, 0x09, 0x4c, 0xa1, 0x40, 0x3d, 0x4c, 0x00 });
	EXPECT_EQ(host.ram[256], 0x80);
	EXPECT_EQ(host.ram[257], 0x80);
	EXPECT_EQ(host.ram[18], 0x80);
	EXPECT_EQ(host.ram[19], 0x80);

	// dither: 0x12 in 4-bit mode gives 2 on even x ^ y, 1 on odd
	SetUp();
	host.write(0x303a, 0x01);
	st()->r[3] = 0x02;
	// FROM R3 / CMODE / IBT R0,#12 / COLOR / PLOT / PLOT / RPIX(1,0) to R4 / DEC R1 / RPIX(0,0) to R5
	run({ 0xb3, 0x3d, 0x4e, 0xa0, 0x12, 0x4e, 0x4c, 0x4c, 0xe1, 0x14, 0x3d, 0x4c, 0xe1, 0x15, 0x3d, 0x4c, 0x00 });
	EXPECT_EQ(st()->r[4], 1);
	EXPECT_EQ(st()->r[5], 2);
	EXPECT_EQ(st()->sfr & SUPERFX_SFR_Z, 0);
}

} // anonymous namespace
