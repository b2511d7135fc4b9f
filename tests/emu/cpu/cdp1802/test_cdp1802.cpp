// The CDP1802 core on the CPU fixture's machine (64 KB of RAM, recording I/O
// ports 0-7) with a recording configuration: the operating mode and EF flags
// it answers, the state codes, Q and the DMA bytes it sees. A hand-encoded
// self-checking program (each instruction checked against our
// disassembler), the modes' machine-cycle sequences, every opcode's execute
// cycle, DMA, the interrupt and the register table.
#include "cputest.h"
#include "emu/cpu/cdp1802/cdp1802.h"
#include "emu/cpu/cdp1802/cdp1802dasm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/* ----- the recording configuration ----- */

int mode = CDP1802_MODE_RUN;
int ef = 0x0f;
int ef_reads = 0;
std::vector<int> state_codes, q_writes, dma_out;
std::vector<uint8_t> dma_in;
size_t dma_in_next = 0;

int mode_r(running_device *) { return mode; }
int ef_r(running_device *)
{
	ef_reads++;
	return ef;
}
void sc_w(running_device *, int code, int sc0, int sc1)
{
	EXPECT_EQ(code, sc0 | (sc1 << 1));
	state_codes.push_back(code);
}
void q_w(running_device *, int state) { q_writes.push_back(state); }
uint8_t dma_r(running_device *, uint32_t) { return dma_in_next < dma_in.size() ? dma_in[dma_in_next++] : 0; }
void dma_w(running_device *, uint32_t offset, uint8_t data) { dma_out.push_back(int(offset << 8 | data)); }

const cdp1802_config recording = { mode_r, ef_r, sc_w, DEVCB_LINE(q_w), DEVCB_HANDLER(dma_r), DEVCB_HANDLER(dma_w) };
const cdp1802_config flags_only = { mode_r, nullptr, nullptr, DEVCB_NULL, DEVCB_NULL, DEVCB_NULL };

const cpu_test_core cdp1802_core = { cdp1802_get_info, 1760000, 16, 8, 3, &recording, 0, {}, ASM_Z80 };
const cpu_test_core bare_core = { cdp1802_get_info, 1760000, 16, 8, 3, nullptr, 0, {}, ASM_Z80 };
const cpu_test_core flags_only_core = { cdp1802_get_info, 1760000, 16, 8, 3, &flags_only, 0, {}, ASM_Z80 };

class cdp1802_test : public cpu_test
{
protected:
	cdp1802_test() : cpu_test(cdp1802_core) {}

	cdp1802_cpustate *s() { return context<cdp1802_cpustate>(); }

	// A booted machine past its initialize cycle in RUN, R0 the PC at code.
	void start(uint32_t code, const std::vector<uint8_t> &bytes, const cpu_test_core &c = cdp1802_core)
	{
		mode = CDP1802_MODE_RUN;
		ef = 0x0f;
		dma_in.clear();
		dma_in_next = 0;
		boot(c);
		EXPECT_EQ(execute(1), 8);   // the initialize cycle
		load(code, bytes);
		s()->r[0] = uint16_t(code);
		clear_recorded();
	}
	void clear_recorded()
	{
		state_codes.clear();
		q_writes.clear();
		dma_out.clear();
	}
	// Machine cycles until the next fetch (or n cycles): the cycles spent.
	int32_t instruction()
	{
		int32_t used = execute(1);
		while (s()->state != CDP1802_STATE_0_FETCH && used < 64)
			used += execute(1);
		return used;
	}
};

/* ----- a self-checking program ----- */

struct line
{
	uint32_t             at;
	std::vector<uint8_t> b;
	const char *         text;
};

// Adds through memory, checks ADI's carry and SHLC, calls a subroutine by
// SEP R3 that returns by SEP R0, leaves through a long branch. Sets Q and
// loops at 00E1h when every check held; resets Q and loops at 00F1h
// otherwise.
// clang-format off
const std::vector<line> selfcheck = {
	{ 0x0000, { 0xf8, 0x10 }, "LDI  #10" },
	{ 0x0002, { 0xb1 }, "PHI  R1" },
	{ 0x0003, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x0005, { 0xa1 }, "PLO  R1" },
	{ 0x0006, { 0xe1 }, "SEX  R1" },
	{ 0x0007, { 0xf8, 0x05 }, "LDI  #05" },
	{ 0x0009, { 0x51 }, "STR  R1" },
	{ 0x000a, { 0xf8, 0x03 }, "LDI  #03" },
	{ 0x000c, { 0xf4 }, "ADD  " },
	{ 0x000d, { 0xfb, 0x08 }, "XRI  #08" },
	{ 0x000f, { 0x3a, 0xf0 }, "BNZ  00f0" },
	{ 0x0011, { 0xf8, 0xff }, "LDI  #ff" },
	{ 0x0013, { 0xfc, 0x01 }, "ADI  #01" },     // 0 with DF
	{ 0x0015, { 0x3b, 0xf0 }, "BNF  00f0" },
	{ 0x0017, { 0x7e }, "SHLC " },             // 01, DF clear
	{ 0x0018, { 0xfb, 0x01 }, "XRI  #01" },
	{ 0x001a, { 0x3a, 0xf0 }, "BNZ  00f0" },
	{ 0x001c, { 0x33, 0xf0 }, "BDF  00f0" },
	{ 0x001e, { 0xf8, 0x00 }, "LDI  #00" },
	{ 0x0020, { 0xb3 }, "PHI  R3" },
	{ 0x0021, { 0xf8, 0x80 }, "LDI  #80" },
	{ 0x0023, { 0xa3 }, "PLO  R3" },
	{ 0x0024, { 0xd3 }, "SEP  R3" },
	{ 0x0025, { 0x84 }, "GLO  R4" },
	{ 0x0026, { 0xfb, 0x55 }, "XRI  #55" },
	{ 0x0028, { 0x3a, 0xf0 }, "BNZ  00f0" },
	{ 0x002a, { 0xc0, 0x00, 0xe0 }, "LBR  00e0" },
	{ 0x0080, { 0xf8, 0x55 }, "LDI  #55" },
	{ 0x0082, { 0xa4 }, "PLO  R4" },
	{ 0x0083, { 0xd0 }, "SEP  R0" },
	{ 0x00e0, { 0x7b }, "SEQ  " },
	{ 0x00e1, { 0x30, 0xe1 }, "BR   00e1" },
	{ 0x00f0, { 0x7a }, "REQ  " },
	{ 0x00f1, { 0x30, 0xf1 }, "BR   00f1" },
};
// clang-format on

TEST_F(cdp1802_test, SelfCheckingProgramDisassembles)
{
	for (const line &l : selfcheck)
	{
		uint8_t bytes[3] = {};
		for (size_t k = 0; k < l.b.size(); k++)
			bytes[k] = l.b[k];
		char text[DASM_BUFFER_SIZE];
		const uint32_t length = cdp1802_disassemble(nullptr, text, l.at, bytes, bytes, 0) & DASM_LENGTH_MASK;
		EXPECT_STREQ(text, l.text) << std::hex << l.at;
		EXPECT_EQ(length, l.b.size()) << l.text;
	}
}

TEST_F(cdp1802_test, SelfCheckingProgramRuns)
{
	for (bool broken : { false, true })
	{
		start(0, {});
		for (const line &l : selfcheck)
			load(l.at, l.b);
		if (broken)
			poke(0x0014, 0x02);
		execute(4000);
		EXPECT_EQ(s()->p, 0);
		EXPECT_EQ(s()->r[0] & 0xfff0, broken ? 0x00f0 : 0x00e0);
		EXPECT_EQ(s()->q, broken ? 0 : 1);
		EXPECT_EQ(q_writes.back(), broken ? 0 : 1);
	}
}

/* ----- modes ----- */

TEST_F(cdp1802_test, ResetModeRepeatsResetCycles)
{
	mode = CDP1802_MODE_RESET;
	boot();
	s()->q = 1;
	clear_recorded();
	EXPECT_EQ(execute(40), 40);   // five reset cycles
	EXPECT_EQ(s()->q, 0);
	EXPECT_EQ(s()->ie, 1);
	EXPECT_TRUE(q_writes.empty());
	EXPECT_EQ(state_codes, (std::vector<int>{ 1, 1, 1, 1, 1 }));
	EXPECT_EQ(s()->sc, 1);
}

// Leaving RESET for RUN: an initialize cycle (X = P = R0 = 0), then the
// first fetch from 0 through R0.
TEST_F(cdp1802_test, ResetThenRunInitializesAndFetchesFromZero)
{
	mode = CDP1802_MODE_RESET;
	boot();
	load(0, { 0xf8, 0x42 });
	s()->x = 5;
	s()->p = 7;
	s()->r[0] = 0x1234;
	execute(8);
	mode = CDP1802_MODE_RUN;
	clear_recorded();
	EXPECT_EQ(execute(1), 8);
	EXPECT_EQ(s()->x, 0);
	EXPECT_EQ(s()->p, 0);
	EXPECT_EQ(s()->r[0], 0);
	EXPECT_EQ(execute(16), 16);
	EXPECT_EQ(s()->d, 0x42);
	EXPECT_EQ(s()->r[0], 2);
	EXPECT_EQ(state_codes, (std::vector<int>{ 0, 1, 0 }));
}

TEST_F(cdp1802_test, PauseStopsTheClock)
{
	start(0, { 0x10 });
	mode = CDP1802_MODE_PAUSE;
	EXPECT_EQ(execute(5), 5);
	EXPECT_EQ(state_codes.size(), 5u);
	EXPECT_EQ(s()->r[0], 0);
	mode = CDP1802_MODE_RUN;
	EXPECT_EQ(execute(16), 16);   // a fetch cycle again, then INC R0
	EXPECT_EQ(s()->r[0], 2);
}

// RESET then LOAD: an initialize cycle, then IDL; DMA-in bytes fill memory
// from 0 and the processor returns to IDL after each.
TEST_F(cdp1802_test, LoadModeTakesDmaInIntoIdl)
{
	mode = CDP1802_MODE_RESET;
	boot();
	execute(8);
	mode = CDP1802_MODE_LOAD;
	dma_in = { 0x7b, 0xc4, 0x30 };
	dma_in_next = 0;
	clear_recorded();
	execute(8);   // initialize
	EXPECT_EQ(s()->state, CDP1802_STATE_1_EXECUTE);
	execute(16);   // IDL twice
	EXPECT_EQ(s()->r[0], 0);
	set_line(CDP1802_INPUT_LINE_DMAIN, 1);
	execute(8);    // the IDL cycle that sees the request
	execute(16);   // two DMA-in cycles
	set_line(CDP1802_INPUT_LINE_DMAIN, 0);
	execute(8);    // the third, then IDL again
	EXPECT_EQ(peek(0), 0x7b);
	EXPECT_EQ(peek(1), 0xc4);
	EXPECT_EQ(peek(2), 0x30);
	EXPECT_EQ(s()->r[0], 3);
	EXPECT_EQ(s()->state, CDP1802_STATE_1_EXECUTE);
	EXPECT_EQ(state_codes, (std::vector<int>{ 1, 1, 1, 2, 2, 2, 1 }));
}

TEST_F(cdp1802_test, RunFromLoadIsRefused)
{
	mode = CDP1802_MODE_RESET;
	boot();
	execute(8);
	mode = CDP1802_MODE_LOAD;
	execute(8);
	harness().clear_log();
	mode = CDP1802_MODE_RUN;
	execute(8);
	EXPECT_EQ(s()->mode, CDP1802_MODE_LOAD);
	EXPECT_EQ(logged(), (std::vector<std::string>{ "CDP1802 'maincpu' Tried to initiate RUN mode from LOAD mode\n" }));
}

// Without a configuration, or one without ef_read, the core runs and the
// flags read 0Fh: B1 never branches, BN1 always does.
TEST_F(cdp1802_test, MissingCallbacksHaveDefaults)
{
	for (const cpu_test_core *c : { &bare_core, &flags_only_core })
	{
		start(0x100, { 0x34, 0x20, 0x3c, 0x40 }, *c);
		EXPECT_EQ(instruction(), 16);
		EXPECT_EQ(s()->r[0], 0x102);
		EXPECT_EQ(instruction(), 16);
		EXPECT_EQ(s()->r[0], 0x140);
		EXPECT_EQ(s()->sc, 0);
	}
}

/* ----- the execute cycles ----- */

// Every execute cycle samples the flags, whatever its instruction: a load,
// a long-group NOP and each repeated cycle of IDL.
TEST_F(cdp1802_test, EveryExecuteCycleSamplesTheFlags)
{
	start(0x1000, { 0xf8, 0x12, 0xc4, 0x00 });   // LDI #12, NOP, IDL
	ef = 0x05;
	ef_reads = 0;
	EXPECT_EQ(instruction(), 16);
	EXPECT_EQ(s()->ef, 0x05);
	EXPECT_EQ(ef_reads, 1);
	ef = 0x0a;
	EXPECT_EQ(instruction(), 24);
	EXPECT_EQ(s()->ef, 0x0a);
	EXPECT_EQ(ef_reads, 2);
	ef = 0x1c;   // the high bits are not flags
	EXPECT_EQ(execute(8 * 4), 8 * 4);   // the fetch of IDL, then three of its execute cycles
	EXPECT_EQ(s()->ef, 0x0c);
	EXPECT_EQ(ef_reads, 5);
}

struct op_case
{
	const char *         name;
	std::vector<uint8_t> code;   // at 1000h
	void (*before)(cdp1802_cpustate *s);
	void (*check)(cdp1802_cpustate *s, cpu_test &t);
	int                  cycles;
};

// clang-format off
const op_case op_cases[] = {
	{ "ADI carries", { 0xfc, 0x01 }, [](cdp1802_cpustate *s) { s->d = 0xff; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->d, 0); EXPECT_EQ(s->df, 1); }, 16 },
	{ "SMI borrows", { 0xff, 0x01 }, [](cdp1802_cpustate *s) { s->d = 0; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->d, 0xff); EXPECT_EQ(s->df, 0); }, 16 },
	{ "SDI", { 0xfd, 0x01 }, [](cdp1802_cpustate *s) { s->d = 1; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->d, 0); EXPECT_EQ(s->df, 1); }, 16 },
	{ "SMB with a borrow", { 0x77 }, [](cdp1802_cpustate *s) { s->d = 0x41; s->df = 0; s->x = 2; s->r[2] = 0x2000; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->d, 0xff); EXPECT_EQ(s->df, 0); }, 16 },
	{ "SMB without", { 0x77 }, [](cdp1802_cpustate *s) { s->d = 0x41; s->df = 1; s->x = 2; s->r[2] = 0x2000; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->d, 0); EXPECT_EQ(s->df, 1); }, 16 },
	{ "SHLC", { 0x7e }, [](cdp1802_cpustate *s) { s->d = 0x80; s->df = 1; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->d, 0x01); EXPECT_EQ(s->df, 1); }, 16 },
	{ "SHRC", { 0x76 }, [](cdp1802_cpustate *s) { s->d = 0x01; s->df = 1; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->d, 0x80); EXPECT_EQ(s->df, 1); }, 16 },
	{ "SHR", { 0xf6 }, [](cdp1802_cpustate *s) { s->d = 0x81; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->d, 0x40); EXPECT_EQ(s->df, 1); }, 16 },
	{ "ADC", { 0x74 }, [](cdp1802_cpustate *s) { s->d = 0x01; s->df = 1; s->x = 2; s->r[2] = 0x2000; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->d, 0x43); EXPECT_EQ(s->df, 0); }, 16 },
	{ "SDB", { 0x75 }, [](cdp1802_cpustate *s) { s->d = 0x41; s->df = 0; s->x = 2; s->r[2] = 0x2000; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->d, 0xff); EXPECT_EQ(s->df, 0); }, 16 },
	{ "BR stays in the address byte's page", { 0x30, 0x34 }, [](cdp1802_cpustate *s) { s->r[0] = 0x12fe; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->r[0], 0x1234); }, 16 },
	{ "LBR", { 0xc0, 0x20, 0x30 }, nullptr,
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->b, 0x20); EXPECT_EQ(s->r[0], 0x2030); }, 24 },
	{ "LBNZ not taken", { 0xca, 0x20, 0x30 }, [](cdp1802_cpustate *s) { s->d = 0; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->r[0], 0x1003); }, 24 },
	{ "LSKP", { 0xc8 }, nullptr, [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->r[0], 0x1003); }, 24 },
	{ "LSNQ not taken", { 0xc5 }, [](cdp1802_cpustate *s) { s->q = 1; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->r[0], 0x1001); }, 24 },
	{ "LSIE", { 0xcc }, [](cdp1802_cpustate *s) { s->ie = 1; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->r[0], 0x1003); }, 24 },
	{ "NOP", { 0xc4 }, nullptr, [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->r[0], 0x1001); }, 24 },
	{ "OUT 4", { 0x64 }, [](cdp1802_cpustate *s) { s->x = 2; s->r[2] = 0x0100; },
	  [](cdp1802_cpustate *s, cpu_test &t) {
		  EXPECT_EQ(s->r[2], 0x0101);
		  EXPECT_EQ(t.ports(), (std::vector<bus_access>{ { true, 4, 0x99 } }));
	  }, 16 },
	{ "INP 5", { 0x6d }, [](cdp1802_cpustate *s) { s->x = 2; s->r[2] = 0x0100; },
	  [](cdp1802_cpustate *s, cpu_test &t) {
		  EXPECT_EQ(s->r[2], 0x0100);
		  EXPECT_EQ(s->d, 0x5a);
		  EXPECT_EQ(t.peek(0x0100), 0x5a);
		  EXPECT_EQ(t.ports(), (std::vector<bus_access>{ { false, 5, 0x5a } }));
	  }, 16 },
	{ "68 reads port 0", { 0x68 }, [](cdp1802_cpustate *s) { s->x = 2; s->r[2] = 0x0100; },
	  [](cdp1802_cpustate *, cpu_test &t) { EXPECT_EQ(t.ports(), (std::vector<bus_access>{ { false, 0, 0x5a } })); }, 16 },
	{ "MARK", { 0x79 }, [](cdp1802_cpustate *s) { s->x = 3; s->p = 0; s->r[2] = 0x00ff; },
	  [](cdp1802_cpustate *s, cpu_test &t) {
		  EXPECT_EQ(t.peek(0x00ff), 0x30);
		  EXPECT_EQ(s->t, 0x30);
		  EXPECT_EQ(s->x, 0);
		  EXPECT_EQ(s->r[2], 0x00fe);
	  }, 16 },
	{ "SAV", { 0x78 }, [](cdp1802_cpustate *s) { s->t = 0x77; s->x = 2; s->r[2] = 0x0200; },
	  [](cdp1802_cpustate *, cpu_test &t) { EXPECT_EQ(t.peek(0x0200), 0x77); }, 16 },
	{ "DIS", { 0x71 }, [](cdp1802_cpustate *s) { s->ie = 1; s->x = 2; s->r[2] = 0x0300; },
	  [](cdp1802_cpustate *s, cpu_test &) {
		  EXPECT_EQ(s->x, 2);
		  EXPECT_EQ(s->p, 1);
		  EXPECT_EQ(s->ie, 0);
		  EXPECT_EQ(s->r[2], 0x0301);
	  }, 16 },
	{ "STXD", { 0x73 }, [](cdp1802_cpustate *s) { s->d = 0x3c; s->x = 2; s->r[2] = 0x0400; },
	  [](cdp1802_cpustate *s, cpu_test &t) { EXPECT_EQ(t.peek(0x0400), 0x3c); EXPECT_EQ(s->r[2], 0x03ff); }, 16 },
	{ "LDA", { 0x45 }, [](cdp1802_cpustate *s) { s->r[5] = 0x2000; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->d, 0x41); EXPECT_EQ(s->r[5], 0x2001); }, 16 },
	{ "PHI", { 0xb7 }, [](cdp1802_cpustate *s) { s->d = 0xab; s->r[7] = 0x1234; },
	  [](cdp1802_cpustate *s, cpu_test &) { EXPECT_EQ(s->r[7], 0xab34); }, 16 },
};
// clang-format on

TEST_F(cdp1802_test, ExecuteCycles)
{
	for (const op_case &c : op_cases)
	{
		SCOPED_TRACE(c.name);
		start(0x1000, c.code);
		poke(0x0100, 0x99);
		poke(0x0300, 0x21);
		poke(0x2000, 0x41);
		if (c.before != nullptr)
			c.before(s());
		if (s()->r[0] != 0x1000)
			load(s()->r[0], c.code);
		clear_recorder();
		set_port_input({ 0x5a });
		EXPECT_EQ(instruction(), c.cycles);
		c.check(s(), *this);
	}
}

// Every opcode: fetch and execute (and a second execute cycle for the CN
// group) with their state codes; IDL repeats its execute cycle.
TEST_F(cdp1802_test, EveryOpcodeCostsItsMachineCycles)
{
	for (int op = 0; op < 256; op++)
	{
		SCOPED_TRACE(op);
		start(0x1000, { uint8_t(op), 0x10, 0x20 });
		s()->x = 2;
		s()->r[2] = 0x3000;
		s()->r[1] = 0x3100;
		const bool long_group = (op & 0xf0) == 0xc0;
		const int32_t used = execute(16);
		if (op == 0x00)
		{
			EXPECT_EQ(s()->state, CDP1802_STATE_1_EXECUTE);
			EXPECT_EQ(execute(8), 8);
			continue;
		}
		EXPECT_EQ(used, long_group ? 24 : 16);
		EXPECT_EQ(state_codes, (long_group ? std::vector<int>{ 1, 1, 0 } : std::vector<int>{ 1, 0 }));
	}
}

/* ----- DMA and the interrupt ----- */

TEST_F(cdp1802_test, DmaStealsACycleAtR0)
{
	// PC in R3, so that R0 is the DMA pointer
	start(0x1000, { 0x1f, 0x1f });
	s()->p = 3;
	s()->r[3] = 0x1000;
	s()->r[0] = 0x2000;
	poke(0x2002, 0xaa);
	dma_in = { 0x55, 0x66 };
	set_line(CDP1802_INPUT_LINE_DMAOUT, 1);
	set_line(CDP1802_INPUT_LINE_DMAIN, 1);
	EXPECT_EQ(execute(16), 16);   // INC RF
	EXPECT_EQ(s()->state, CDP1802_STATE_2_DMA_IN);
	EXPECT_EQ(execute(1), 8);   // in before out, while both are held
	EXPECT_EQ(s()->state, CDP1802_STATE_2_DMA_IN);
	set_line(CDP1802_INPUT_LINE_DMAIN, 0);
	EXPECT_EQ(execute(1), 8);
	EXPECT_EQ(peek(0x2000), 0x55);
	EXPECT_EQ(peek(0x2001), 0x66);
	set_line(CDP1802_INPUT_LINE_DMAOUT, 0);
	EXPECT_EQ(execute(1), 8);
	EXPECT_EQ(dma_out, (std::vector<int>{ 0x2002 << 8 | 0xaa }));
	EXPECT_EQ(s()->r[0], 0x2003);
	EXPECT_EQ(s()->state, CDP1802_STATE_0_FETCH);
	const uint16_t rf = s()->r[15];
	EXPECT_EQ(execute(16), 16);
	EXPECT_EQ(s()->r[15], uint16_t(rf + 1));
	EXPECT_EQ(state_codes, (std::vector<int>{ 1, 2, 2, 2, 0, 1, 0 }));
}

// IDL ends with a DMA-in cycle, then the next fetch.
TEST_F(cdp1802_test, IdlEndsWithDma)
{
	start(0x1000, { 0x00, 0xf8, 0x11 });
	s()->p = 3;
	s()->r[3] = 0x1000;
	s()->r[0] = 0x2000;
	execute(16);
	EXPECT_EQ(execute(8), 8);
	EXPECT_EQ(s()->state, CDP1802_STATE_1_EXECUTE);
	set_line(CDP1802_INPUT_LINE_DMAIN, 1);
	execute(8);
	set_line(CDP1802_INPUT_LINE_DMAIN, 0);
	execute(8);   // the DMA-in cycle
	EXPECT_EQ(s()->state, CDP1802_STATE_0_FETCH);
	execute(16);
	EXPECT_EQ(s()->d, 0x11);
}

TEST_F(cdp1802_test, InterruptSavesXAndPInT)
{
	start(0x1000, { 0xc4 });
	s()->x = 3;
	s()->ie = 1;
	s()->r[1] = 0x4000;
	load(0x4000, { 0xf8, 0x66 });
	set_line(CDP1802_INPUT_LINE_INT, 1);
	execute(24);
	EXPECT_EQ(s()->state, CDP1802_STATE_3_INT);
	EXPECT_EQ(execute(1), 8);
	EXPECT_EQ(s()->t, 0x30);
	EXPECT_EQ(s()->ie, 0);
	EXPECT_EQ(s()->x, 2);
	EXPECT_EQ(s()->p, 1);
	EXPECT_EQ(s()->sc, 0);
	execute(16);
	EXPECT_EQ(s()->d, 0x66);
	EXPECT_EQ(state_codes, (std::vector<int>{ 1, 1, 3, 0, 1, 0 }));
}

// RET sets IE, so a request still asserted is taken right after it.
TEST_F(cdp1802_test, RetLetsAHeldRequestIn)
{
	start(0x1000, { 0x70 });
	s()->x = 2;
	s()->r[2] = 0x0300;
	poke(0x0300, 0x21);
	set_line(CDP1802_INPUT_LINE_INT, 1);
	execute(16);
	EXPECT_EQ(s()->ie, 1);
	EXPECT_EQ(s()->state, CDP1802_STATE_3_INT);
	execute(1);
	EXPECT_EQ(s()->t, 0x21);
	EXPECT_EQ(s()->ie, 0);
}

/* ----- the register table ----- */

TEST_F(cdp1802_test, RegistersAndTexts)
{
	start(0x1000, {});
	s()->df = 1;
	s()->ie = 0;
	s()->q = 1;
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "D.Q");
	s()->p = 4;
	s()->r[4] = 0x4321;
	EXPECT_EQ(reg("GENPC"), 0x4321u);
	set_reg("GENPC", 0x1111);
	EXPECT_EQ(s()->r[4], 0x1111);
	EXPECT_EQ(reg("Rf"), s()->r[15]);
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "CDP1802");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_FAMILY), "RCA COSMAC");
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_LINES), 3);
}

// SC follows the state code presented to sc_write.
TEST_F(cdp1802_test, ScRegisterFollowsTheStateCode)
{
	start(0x1000, { 0xc4, 0x1f });
	execute(1);
	EXPECT_EQ(reg("SC"), 1u);
	execute(1);
	EXPECT_EQ(state_codes.back(), 0);
	EXPECT_EQ(reg("SC"), 0u);
	execute(1);
	EXPECT_EQ(reg("SC"), 1u);
}

} // namespace
