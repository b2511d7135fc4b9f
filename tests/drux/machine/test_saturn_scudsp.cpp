// The SCU DSP run through the SCU's ports on a bus of the test's own:
// programs of hand-encoded words go in through 0x80/0x84, data through
// 0x88/0x8C, and results come back from the data RAMs. The encoders below
// are checked against the disassembler first, so each program says what it
// reads as.
#include "drux/machine/saturn_scu.h"
#include "drux/machine/saturn_scudsp.h"
#include "emu/cpuexec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/* ----- encoders ----- */

// Operation class: OR the fields together.
constexpr uint32_t alu(uint32_t code) { return code << 26; }
constexpr uint32_t xbus(uint32_t s) { return 1u << 25 | s << 20; }
constexpr uint32_t p_mul = 2u << 23;
constexpr uint32_t p_bus(uint32_t s) { return 3u << 23 | s << 20; }  // shares the X bus's s
constexpr uint32_t ybus(uint32_t s) { return 1u << 19 | s << 14; }
constexpr uint32_t a_clr = 1u << 17, a_alu = 2u << 17;
constexpr uint32_t a_bus(uint32_t s) { return 3u << 17 | s << 14; }  // shares the Y bus's s
constexpr uint32_t d1_imm(int32_t v, uint32_t d) { return 1u << 12 | d << 8 | (uint32_t(v) & 0xFF); }
constexpr uint32_t d1_src(uint32_t s, uint32_t d) { return 3u << 12 | d << 8 | s; }

enum : uint32_t { M0 = 0, M1, M2, M3, MC0, MC1, MC2, MC3, ALL = 9, ALH = 10 };
enum : uint32_t { D_MC0 = 0, D_MC1, D_MC2, D_MC3, D_RX, D_PL, D_RA0, D_WA0, D_LOP = 10, D_TOP, D_CT0, D_CT1, D_CT2, D_CT3 };
enum : uint32_t { NOP = 0, AND, OR, XOR, ADD, SUB, AD2, SR = 8, RR, SL, RL, RL8 = 15 };
// Condition codes (bits 24-19): bit 5 takes the flag as set.
enum : uint32_t { C_NZ = 0x01, C_NS = 0x02, C_NC = 0x04, C_NT0 = 0x08, C_Z = 0x21, C_S = 0x22, C_ZS = 0x23, C_C = 0x24, C_T0 = 0x28 };

constexpr uint32_t mvi(int32_t v, uint32_t d) { return 0x80000000u | d << 26 | (uint32_t(v) & 0x1FFFFFF); }
constexpr uint32_t mvi_if(int32_t v, uint32_t d, uint32_t c) { return 0x82000000u | d << 26 | c << 19 | (uint32_t(v) & 0x7FFFF); }
constexpr uint32_t jmp(uint32_t a) { return 0xD0000000u | a; }
constexpr uint32_t jmp_if(uint32_t c, uint32_t a) { return 0xD2000000u | c << 19 | a; }
constexpr uint32_t BTM = 0xE0000000u, LPS = 0xE8000000u, END = 0xF0000000u, ENDI = 0xF8000000u;
constexpr uint32_t D_PC = 12;
// DMA: bus to DSP RAM n, DSP RAM n to bus; count immediate or from a RAM.
constexpr uint32_t dma_in(uint32_t add, uint32_t ram, uint32_t count) { return 0xC0000000u | add << 15 | ram << 8 | count; }
constexpr uint32_t dma_out(uint32_t add, uint32_t ram, uint32_t count) { return dma_in(add, ram, count) | 1u << 12; }
constexpr uint32_t hold = 1u << 14, count_from_ram = 1u << 13;

TEST(SaturnScuDspText, EncodersReadAsTheirMnemonics)
{
	struct row { uint32_t op; const char *text; };
	const row rows[] = {
		{ 0, "NOP" },
		{ alu(AD2) | xbus(MC0) | p_mul | ybus(M1) | a_alu | d1_imm(-2, D_MC2), "AD2 MOV MC0,X MOV MUL,P MOV M1,Y MOV ALU,A MOV #-2,MC2" },
		{ p_bus(MC3) | a_bus(M2), "MOV MC3,P MOV M2,A" },
		{ alu(SUB) | a_clr | d1_src(ALH, D_RX), "SUB CLR A MOV ALH,RX" },
		{ alu(7) | d1_src(ALL, D_CT3), "??? MOV ALL,CT3" },
		{ alu(RL8) | d1_imm(5, D_TOP), "RL8 MOV #5,TOP" },
		{ mvi(-1, D_LOP), "MVI #-1,LOP" },
		{ mvi(0x123456, D_WA0), "MVI #1193046,WA0" },
		{ mvi_if(7, D_PC, C_NZ), "MVI #7,PC,NZ" },
		{ mvi_if(-3, D_MC1, C_T0), "MVI #-3,MC1,T0" },
		{ jmp(0x10), "JMP $10" },
		{ jmp_if(C_ZS, 0xFF), "JMP ZS,$FF" },
		{ jmp_if(C_NC, 0x20), "JMP NC,$20" },
		{ BTM, "BTM" }, { LPS, "LPS" }, { END, "END" }, { ENDI, "ENDI" },
		{ dma_in(1, 0, 8), "DMA1 D0,MC0,#8" },
		{ dma_in(2, 4, 3) | hold, "DMAH2 D0,PRG,#3" },
		{ dma_out(3, 1, 4), "DMA3 M1,D0,#4" },
		{ dma_in(1, 2, 0) | count_from_ram | MC3, "DMA1 D0,MC2,MC3" },
	};
	for (const row &c : rows)
	{
		char text[96];
		const size_t n = scu_dsp_disasm(c.op, text, sizeof(text));
		EXPECT_EQ(std::string(text), c.text) << std::hex << c.op;
		EXPECT_EQ(n, std::string(c.text).size());
	}
	char small[4];
	EXPECT_EQ(scu_dsp_disasm(ENDI, small, sizeof(small)), 4u);  // cut, still terminated
	EXPECT_EQ(std::string(small), "END");
}

/* ----- the fixture ----- */

struct irq_call { int line, state, vector; };

// Work RAM-H at 0x06000000 (1 MB); every other address reads 0xDEADBEEF
// and counts the read. Writes are recorded.
struct bus
{
	std::vector<uint32_t> ram_h = std::vector<uint32_t>(0x40000);
	std::vector<irq_call> irqs;
	std::vector<std::string> log;
	std::vector<std::pair<uint32_t, uint32_t>> writes;
	int outside_reads = 0;

	uint32_t r32(uint32_t a)
	{
		if ((a & 0x07F00000) == 0x06000000)
			return ram_h[(a & 0xFFFFF) >> 2];
		outside_reads++;
		return 0xDEADBEEF;
	}
	void w32(uint32_t a, uint32_t d)
	{
		writes.push_back({ a, d });
		if ((a & 0x07F00000) == 0x06000000)
			ram_h[(a & 0xFFFFF) >> 2] = d;
	}

	static bus *of(void *p) { return static_cast<bus *>(p); }
	saturn_scu_host host()
	{
		saturn_scu_host h{};
		h.param = this;
		h.read32 = [](void *p, address_space *, uint32_t a) { return of(p)->r32(a); };
		h.write32 = [](void *p, address_space *, uint32_t a, uint32_t d) { of(p)->w32(a, d); };
		h.irq = [](void *p, int line, int state, int vector) { of(p)->irqs.push_back({ line, state, vector }); };
		h.log = [](void *p, const char *text) { of(p)->log.push_back(text); };
		return h;
	}
};

class SaturnScuDsp : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const saturn_scu_host h = b.host();
		saturn_scu_init(nullptr, &h);
		dsp = scu_dsp_get_state();
	}
	// A new bus, SCU and DSP, for each row of a table.
	void fresh()
	{
		b = bus();
		SetUp();
	}

	void w(uint32_t reg, uint32_t data, uint32_t mask = 0xFFFFFFFF) { stv_scu_w32(nullptr, reg / 4, data, mask); }
	uint32_t r(uint32_t reg) { return stv_scu_r32(nullptr, reg / 4, 0xFFFFFFFF); }

	// Loads words at address `at` through the program port.
	void load(const std::vector<uint32_t> &program, uint8_t at = 0)
	{
		w(0x80, SCU_DSP_LE | at);
		for (uint32_t op : program)
			w(0x84, op);
	}
	// Stores words from `index` on and leaves the bank's CT at `index`.
	void poke(int bank, int index, const std::vector<uint32_t> &words)
	{
		w(0x88, uint32_t(bank << 6 | index));
		for (uint32_t v : words)
			w(0x8C, v);
		w(0x88, uint32_t(bank << 6 | index));
	}
	uint32_t peek(int bank, int index)
	{
		w(0x88, uint32_t(bank << 6 | index));
		return r(0x8C);
	}
	// Starts at `at`; `flags` are stored with the start (preset flags).
	void run(uint8_t at = 0, uint32_t flags = 0) { w(0x80, flags | SCU_DSP_EX | SCU_DSP_LE | at); }
	uint32_t flags() const { return saturn_scu_get_state()->stv_scu[0x80 / 4]; }

	bus b;
	saturn_scudsp_state *dsp = nullptr;
};

/* ----- ports ----- */

TEST_F(SaturnScuDsp, PortsFillTheRamsAndReadsAdvanceTheirIndex)
{
	load({ 0x11, 0x22 }, 0xFF);  // the program PC wraps
	EXPECT_EQ(dsp->program[0xFF], 0x11u);
	EXPECT_EQ(dsp->program[0x00], 0x22u);
	EXPECT_EQ(dsp->pc, 1);

	w(0x88, 0xBF);  // bank 2, index 63; CT wraps at 64
	w(0x8C, 0xA);
	w(0x8C, 0xB);
	EXPECT_EQ(dsp->md[2][63], 0xAu);
	EXPECT_EQ(dsp->md[2][0], 0xBu);
	EXPECT_EQ(dsp->ct[2], 1);
	w(0x88, 0xBF);  // bank 2, index 63
	EXPECT_EQ(r(0x8C), 0xAu);
	EXPECT_EQ(r(0x8C), 0xBu);
	EXPECT_EQ(dsp->data_address, 0xBF);
	EXPECT_EQ(dsp->ct[0], 0);
}

TEST_F(SaturnScuDsp, ScuInitClearsWhatAnEarlierProgramLeft)
{
	poke(1, 0, { 5 });
	load({ mvi(9, D_LOP), END });
	run();
	const saturn_scu_host h = b.host();
	saturn_scu_init(nullptr, &h);
	EXPECT_EQ(dsp->md[1][0], 0u);
	EXPECT_EQ(dsp->lop, 0);
	EXPECT_EQ(dsp->program[0], 0u);
	EXPECT_EQ(dsp->pc, 0);
}

/* ----- ALU, multiplier, flags ----- */

TEST_F(SaturnScuDsp, AluResultsAndFlags)
{
	constexpr uint32_t Z = SCU_DSP_Z, S = SCU_DSP_S, C = SCU_DSP_C, V = SCU_DSP_V, ZSCV = Z | S | C | V;
	struct row { uint32_t code, pl, acl, preset, low, alh, flags; };
	const row rows[] = {
		{ AND, 0xF0F0F0F0, 0x0FF00FF0, V | C | Z, 0x00F000F0, 0x00F0, V },  // C cleared, V kept
		{ OR, 0x80000000, 0x00000001, 0, 0x80000001, 0x8000, S },
		{ XOR, 0x12345678, 0x12345678, S, 0, 0, Z },
		{ ADD, 0xFFFFFFFF, 0x00000001, 0, 0, 0, Z },
		{ ADD, 0x7FFFFFFF, 0x00000001, 0, 0x80000000, 0x8000, S | C | V },
		{ ADD, 0x00000002, 0x00000003, V, 5, 0, 0 },
		{ SUB, 0x00000005, 0x00000005, S | C, 0, 0, Z },
		{ SUB, 0x00000001, 0x80000000, 0, 0x7FFFFFFF, 0x7FFF, V },   // ACL - PL overflows
		{ SUB, 0xFFFFFFFD, 0x00000005, V, 8, 0, 0 },                 // 5 - (-3): no overflow
		{ SUB, 0x00000003, 0x00000001, 0, 0xFFFFFFFE, 0xFFFF, S | C },
		{ AD2, 0xFFFFFFFF, 0x00000001, 0, 0, 0, Z },                 // carry into the high half
		{ AD2, 0x80000000, 0x80000000, 0, 0, 0xFFFF0000, S | C },
		{ AD2, 0x7FFFFFFF, 0x00000001, V, 0x80000000, 0x00008000, 0 },
		{ SR, 0, 0x80000003, 0, 0xC0000001, 0xC000, S | C },
		{ RR, 0, 0x00000003, 0, 0x80000001, 0x8000, S | C },
		{ SL, 0, 0x80000001, 0, 0x00000002, 0, C },
		{ RL, 0, 0x80000001, 0, 0x00000003, 0, C },
		{ RL8, 0, 0x81000000, 0, 0x00000081, 0, C },
		{ RL8, 0, 0x00800000, 0, 0x80000000, 0xFFFF8000, S },        // high half sign-extends
		{ SL, 0, 0x80000000, 0, 0, 0, Z | C },
		{ 7, 5, 5, Z | S | C | V, 0, 0, Z | S | C | V },             // unused code: nothing changes
		{ NOP, 5, 5, S, 0, 0, S },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(testing::Message() << c.code << " " << std::hex << c.pl << " " << c.acl);
		fresh();
		poke(0, 0, { c.pl });
		poke(1, 0, { c.acl });
		load({
			p_bus(M0) | a_bus(M1),
			alu(c.code) | d1_src(ALL, D_MC2),
			d1_src(ALH, D_MC2),
			END,
		});
		run(0, c.preset);
		EXPECT_EQ(dsp->md[2][0], c.low);
		EXPECT_EQ(dsp->md[2][1], c.alh);
		EXPECT_EQ(flags() & ZSCV, c.flags);
	}
}

TEST_F(SaturnScuDsp, ProductsOfTheXAndYBusesAreSigned64Bit)
{
	struct row { int32_t rx, ry; };
	const row rows[] = { { 3, -4 }, { 0x7FFFFFFF, 0x7FFFFFFF }, { INT32_MIN, -1 }, { -65536, 65536 }, { 0, -7 } };
	for (const row &c : rows)
	{
		SCOPED_TRACE(testing::Message() << c.rx << " x " << c.ry);
		fresh();
		poke(0, 0, { uint32_t(c.rx) });
		poke(1, 0, { uint32_t(c.ry) });
		load({
			xbus(M0) | ybus(M1),
			p_mul | a_clr,
			alu(AD2) | d1_src(ALL, D_MC2),  // A = 0: ALU = P, bits 47-0
			d1_src(ALH, D_MC2),
			END,
		});
		run();
		const int64_t p = int64_t(c.rx) * c.ry;
		EXPECT_EQ(dsp->mul, p);
		EXPECT_EQ(dsp->md[2][0], uint32_t(p));
		EXPECT_EQ(dsp->md[2][1], uint32_t(uint64_t(p) >> 16));
		EXPECT_EQ(dsp->ph, uint16_t(uint64_t(p) >> 32));
	}
}

TEST_F(SaturnScuDsp, ProductsAccumulateIn48BitsAndAd2OverflowsAtBit47)
{
	// P = 0x7FFF_00000000 twice into A: the high half reaches 0xFFFE.
	poke(0, 0, { 0x7FFF0000 });
	poke(1, 0, { 0x10000 });
	load({
		xbus(M0) | ybus(M1),
		p_mul | a_clr,
		alu(AD2),
		a_alu,
		alu(AD2) | d1_src(ALH, D_MC2),
		END,
	});
	run();
	EXPECT_EQ(dsp->alu_h & 0xFFFF, 0xFFFEu);
	EXPECT_EQ(dsp->md[2][0], 0xFFFE0000u);
	EXPECT_EQ(flags() & (SCU_DSP_V | SCU_DSP_S | SCU_DSP_C | SCU_DSP_Z), SCU_DSP_V | SCU_DSP_S);
}

TEST_F(SaturnScuDsp, MovMulBesideABusLoadMovesThePreviousProduct)
{
	poke(0, 0, { 2, 5 });
	poke(1, 0, { 3, 7 });
	load({
		xbus(MC0) | ybus(MC1),          // MUL = 6 after this one
		xbus(MC0) | p_mul | ybus(MC1),  // P = 6; MUL = 35 after
		a_clr,
		alu(ADD) | d1_src(ALL, D_MC2),
		p_mul,
		alu(ADD) | d1_src(ALL, D_MC2),
		d1_imm(9, D_RX),                // a D1 load multiplies at once
		p_mul,
		alu(ADD) | d1_src(ALL, D_MC2),
		END,
	});
	run();
	EXPECT_EQ(dsp->md[2][0], 6u);
	EXPECT_EQ(dsp->md[2][1], 35u);
	EXPECT_EQ(dsp->md[2][2], 63u);
}

TEST_F(SaturnScuDsp, BusReadsOfOneBankAdvanceItsIndexOnce)
{
	struct row { uint32_t op; uint8_t ct[4]; };
	const row rows[] = {
		{ xbus(MC0) | p_bus(MC0), { 1, 0, 0, 0 } },
		{ ybus(MC1) | a_bus(MC1), { 0, 1, 0, 0 } },
		{ xbus(MC2) | ybus(MC2), { 0, 0, 1, 0 } },
		{ xbus(MC0) | ybus(MC3), { 1, 0, 0, 1 } },
		{ xbus(M0) | p_bus(M0) | ybus(M1) | a_bus(M1), { 0, 0, 0, 0 } },
		{ xbus(MC0) | d1_src(MC0, D_MC1), { 2, 1, 0, 0 } },  // D1 reads after the bus advance
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(testing::Message() << std::hex << c.op);
		fresh();
		poke(0, 0, { 10, 20, 30 });
		load({ c.op, END });
		run();
		for (int n = 0; n < 4; n++)
			EXPECT_EQ(dsp->ct[n], c.ct[n]) << n;
	}
	// Last row: the X bus read word 0, D1 then word 1.
	EXPECT_EQ(dsp->md[1][0], 20u);
	EXPECT_EQ(dsp->rx, 10);
}

/* ----- moves ----- */

TEST_F(SaturnScuDsp, D1AndMviDestinations)
{
	poke(3, 0, { 0xCAFEF00D });
	load({
		d1_src(M3, D_RA0),
		d1_imm(-1, D_WA0),
		d1_imm(-128, D_PL),
		d1_imm(0x45, D_CT1),
		d1_imm(-2, D_LOP),
		d1_imm(0x7F, D_TOP),
		mvi(-5, D_RX),
		mvi(0x00FFFFFF, D_MC0),
		mvi(-0x1000000, D_MC0),
		END,
	});
	run();
	EXPECT_EQ(dsp->ra0, 0xCAFEF00Du);
	EXPECT_EQ(dsp->wa0, 0xFFFFFFFFu);
	EXPECT_EQ(dsp->pl, 0xFFFFFF80u);
	EXPECT_EQ(dsp->ph, 0xFFFF);
	EXPECT_EQ(dsp->ct[1], 0x05);
	EXPECT_EQ(dsp->lop, 0xFFFE);
	EXPECT_EQ(dsp->top, 0x7F);
	EXPECT_EQ(dsp->rx, -5);
	EXPECT_EQ(dsp->md[0][0], 0x00FFFFFFu);
	EXPECT_EQ(dsp->md[0][1], 0xFF000000u);
	EXPECT_EQ(dsp->ct[0], 2);
}

/* ----- control flow ----- */

TEST_F(SaturnScuDsp, AJumpRunsItsDelaySlotButNotOneAtAddressZero)
{
	struct row { uint8_t at; std::vector<uint32_t> md2; };
	const row rows[] = {
		{ 0x20, { 0x333, 0x222 } },
		{ 0xFF, { 0x222, 0 } },  // the slot would be address 0: delay 0 is none
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(int(c.at));
		fresh();
		load({ mvi(0x111, D_MC2) }, 0x00);
		load({ mvi(0x222, D_MC2), END }, 0x10);
		load({ jmp(0x10), mvi(0x333, D_MC2) }, c.at);  // from 0xFF the slot wraps to 0
		run(c.at);
		EXPECT_EQ(dsp->md[2][0], c.md2[0]);
		EXPECT_EQ(dsp->md[2][1], c.md2[1]);
	}
}

TEST_F(SaturnScuDsp, ConditionsOfJmpAndMvi)
{
	constexpr uint32_t Z = SCU_DSP_Z, S = SCU_DSP_S, C = SCU_DSP_C;
	struct row { uint32_t cond, preset; bool holds; };
	const row rows[] = {
		{ C_Z, Z, true },   { C_Z, S, false },  { C_NZ, 0, true },  { C_NZ, Z, false },
		{ C_S, S, true },   { C_NS, S, false }, { C_ZS, S, true },  { C_ZS, Z, true },
		{ C_ZS, C, false }, { C_C, C, true },   { C_NC, C, false }, { C_T0, Z | S | C, false },
		{ C_NT0, 0, true },
		{ 0x25, Z | S | C, false },  // no flag: the value is 0
		{ 0x05, 0, true },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(testing::Message() << std::hex << c.cond << " " << c.preset);
		fresh();
		load({ jmp_if(c.cond, 0x10), 0, mvi(1, D_MC0), END });
		load({ mvi(2, D_MC0), END }, 0x10);
		load({ mvi_if(5, D_MC1, c.cond), END }, 0x20);
		run(0, c.preset);
		EXPECT_EQ(dsp->md[0][0], c.holds ? 2u : 1u);
		run(0x20, c.preset);
		EXPECT_EQ(dsp->md[1][0], c.holds ? 5u : 0u);
	}
}

TEST_F(SaturnScuDsp, LoopsRepeatByTheLoopCounter)
{
	// LPS with LOP = 3: the next instruction runs four times in all.
	load({ mvi(3, D_LOP), LPS, d1_imm(7, D_MC0), END });
	run();
	EXPECT_EQ(dsp->ct[0], 4);
	EXPECT_EQ(dsp->lop, 0);

	// BTM with LOP = 2: the body three times, the slot after BTM on each pass.
	fresh();
	load({ mvi(2, D_LOP), d1_imm(2, D_TOP), d1_imm(1, D_MC0), BTM, d1_imm(1, D_MC1), END });
	run();
	EXPECT_EQ(dsp->ct[0], 3);
	EXPECT_EQ(dsp->ct[1], 3);

	// MVI to PC jumps with a slot and sets TOP to the address after it.
	fresh();
	load({ mvi(0x30, D_PC), d1_imm(1, D_MC0), END });
	load({ END }, 0x30);
	run();
	EXPECT_EQ(dsp->top, 1);
	EXPECT_EQ(dsp->ct[0], 1);
	EXPECT_EQ(dsp->pc, 0x31);
}

TEST_F(SaturnScuDsp, EndiRaisesTheEndInterruptOnceUnlessMasked)
{
	struct row { uint32_t end, mask; size_t irqs; };
	const row rows[] = { { ENDI, 0, 1 }, { ENDI, 0x20, 0 }, { END, 0, 0 }, { ENDI, 0xFFFFFFDF, 1 } };
	for (const row &c : rows)
	{
		SCOPED_TRACE(testing::Message() << std::hex << c.end << " " << c.mask);
		fresh();
		w(0xA0, c.mask);
		load({ 0, c.end });
		run();
		ASSERT_EQ(b.irqs.size(), c.irqs);
		if (c.irqs)
		{
			EXPECT_EQ(b.irqs[0].line, 10);
			EXPECT_EQ(b.irqs[0].state, int(HOLD_LINE));
			EXPECT_EQ(b.irqs[0].vector, 0x45);
		}
		EXPECT_EQ(flags() & SCU_DSP_EX, 0u);
		EXPECT_EQ((flags() & SCU_DSP_E) != 0, c.end == ENDI);
		EXPECT_EQ(r(0x80), 0x00100000u);  // the SCU answers reads with a constant
		w(0x80, 0);  // a later write without E raises nothing
		EXPECT_EQ(b.irqs.size(), c.irqs);
	}
}

TEST_F(SaturnScuDsp, AProgramWithoutEndStopsAtTheBudget)
{
	load({ jmp(0), 0 });
	run();
	EXPECT_EQ(dsp->executed, uint32_t(SCU_DSP_BUDGET));
	EXPECT_EQ(b.log, std::vector<std::string>{ "SCU DSP: no END after 1000000 instructions, stopped at PC=00\n" });
	EXPECT_EQ(flags() & (SCU_DSP_EX | SCU_DSP_E), 0u);
	EXPECT_TRUE(b.irqs.empty());

	// The DSP runs again afterwards.
	load({ mvi(4, D_MC0), END });
	run();
	EXPECT_EQ(dsp->md[0][0], 4u);
	EXPECT_EQ(dsp->executed, 2u);
}

/* ----- DMA ----- */

TEST_F(SaturnScuDsp, DmaBetweenWorkRamAndTheDataRams)
{
	for (uint32_t i = 0; i < 16; i++)
		b.ram_h[0x40 + i] = 0x1000 + i;

	// Work RAM-H 0x06000100 to MC1, eight words a word apart; RA0 advances.
	poke(3, 0, { 0x06000100 / 4, 0x05E00000 / 4, 0x06000300 / 4 });
	load({ d1_src(MC3, D_RA0), dma_in(1, 1, 8), END });
	run();
	EXPECT_EQ(dsp->md[1][0], 0x1000u);
	EXPECT_EQ(dsp->md[1][7], 0x1007u);
	EXPECT_EQ(dsp->ct[1], 8);
	EXPECT_EQ(dsp->ra0, 0x06000120u / 4);
	EXPECT_EQ(flags() & SCU_DSP_T0, 0u);

	// From VDP2 RAM: zeros, nothing read, RA0 still advances.
	poke(0, 0, { 1, 2, 3, 4 });
	load({ d1_src(MC3, D_RA0), dma_in(1, 0, 4), END });
	run();
	EXPECT_EQ(b.outside_reads, 0);
	for (int i = 0; i < 4; i++)
		EXPECT_EQ(dsp->md[0][i], 0u);
	EXPECT_EQ(dsp->ra0, 0x05E00010u / 4);

	// MC1 words 2-5 out to 0x06000300 with a 16-byte step; CT1 stays; WA0 moves.
	w(0x88, 1 << 6 | 2);
	load({ d1_src(MC3, D_WA0), dma_out(3, 1, 4), END });
	run();
	ASSERT_EQ(b.writes.size(), 4u);
	EXPECT_EQ(b.writes[0], std::make_pair(0x06000300u, 0x1002u));
	EXPECT_EQ(b.writes[3], std::make_pair(0x06000330u, 0x1005u));
	EXPECT_EQ(dsp->ct[1], 2);
	EXPECT_EQ(dsp->wa0, 0x06000340u / 4);
}

TEST_F(SaturnScuDsp, DmaHoldCountFromRamAndProgramLoads)
{
	// Hold keeps RA0; a count from MC0 advances CT0; even add modes step
	// 2 bytes, so the third read is at 0x06000004.
	b.ram_h[1] = 0xBBBB1111;
	poke(0, 0, { 0x103 });  // count = low 8 bits
	poke(3, 0, { 0x06000000 / 4 });
	load({ d1_src(M3, D_RA0), dma_in(0, 2, 0) | hold | count_from_ram | MC0, END });
	run();
	EXPECT_EQ(dsp->ct[0], 1);
	EXPECT_EQ(dsp->ct[2], 3);
	EXPECT_EQ(dsp->ra0, 0x06000000u / 4);
	EXPECT_EQ(dsp->md[2][2], 0xBBBB1111u);

	// A program DMAs a second program into program RAM and jumps to it.
	fresh();
	const uint32_t second[] = { mvi(0x77, D_MC1), ENDI };
	b.ram_h[0x100] = second[0];
	b.ram_h[0x101] = second[1];
	poke(3, 0, { 0x06000400 / 4 });
	load({ d1_src(M3, D_RA0), dma_in(1, 4, 2), jmp(0), 0 }, 0x80);
	run(0x80);
	EXPECT_EQ(dsp->program[0], second[0]);
	EXPECT_EQ(dsp->md[1][0], 0x77u);
	EXPECT_EQ(b.irqs.size(), 1u);
}

} // namespace
