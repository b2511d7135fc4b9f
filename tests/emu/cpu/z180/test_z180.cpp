// The Z180 core, run on a test machine with a megabyte of RAM: the MMU, the
// internal I/O registers, the timers and DMA channels, interrupts and HALT,
// the instructions where the Z180 differs from the Z80, the register table
// and the instruction exerciser through the MMU.
#include "emu/cpu/z180/z180.h"
#include "emu/cpu/z180/z180dasm.h"
#include "zilogtest.h"

#include <cstring>
#include <map>
#include <sstream>
#include <string>

using namespace zilogtest;

// These tests run no system of the built-in list.
const game_driver *const driver_list[] = { nullptr };

namespace {

constexpr uint32_t CF = 0x01, NF = 0x02, PF = 0x04, XF = 0x08, HF = 0x10, YF = 0x20, ZF = 0x40, SF = 0x80;

ADDRESS_MAP_START(z180test_program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

#define Z180TEST_CPU(name) \
	MCONFIG_CPU_ADD(name, z180_get_info, 6000000) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, z180test_program_map) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, recording_io_map)

MCONFIG_START(plain_config)
	Z180TEST_CPU("maincpu")
MCONFIG_END

MCONFIG_START(daisy_config)
	MCONFIG_DEVICE_ADD("dev_a", daisy_get_info, 0)
	MCONFIG_DEVICE_ADD("dev_b", daisy_get_info, 0)
	MCONFIG_DEVICE_ADD("dev_c", daisy_get_info, 0)
	Z180TEST_CPU("maincpu")
	MCONFIG_DEVICE_CONFIG(daisy_chain)
MCONFIG_END

constexpr game_driver plain_driver = make_test_driver("z180", plain_config);
constexpr game_driver daisy_driver = make_test_driver("z180daisy", daisy_config);

struct z180_core
{
	using state = z180_state;
	static constexpr int pc = Z180_PC, sp = Z180_SP, af = Z180_AF, bc = Z180_BC, hl = Z180_HL, ix = Z180_IX,
	                     iy = Z180_IY, halt = Z180_HALT;
	static constexpr uint32_t address_mask = 0xfffff;
	static const game_driver *driver() { return &plain_driver; }
	static uint32_t &ea(state *z) { return z->ea; }
	static uint8_t &r(state *z) { return z->R; }
	static std::string reg_name(int index)
	{
		static const std::map<int, const char *> names = {
			{ Z180_PC, "PC" }, { Z180_SP, "SP" }, { Z180_A, "A" }, { Z180_B, "B" }, { Z180_C, "C" }, { Z180_D, "D" },
			{ Z180_E, "E" }, { Z180_H, "H" }, { Z180_L, "L" }, { Z180_AF, "AF" }, { Z180_BC, "BC" },
			{ Z180_DE, "DE" }, { Z180_HL, "HL" }, { Z180_IX, "IX" }, { Z180_IY, "IY" }, { Z180_R, "R" },
			{ Z180_I, "I" }, { Z180_IM, "IM" }, { Z180_IFF1, "IFF1" }, { Z180_IFF2, "IFF2" }, { Z180_HALT, "HALT" },
			{ T_F, "F" }, { T_EA, "ea" }, { T_RRAW, "R (8 bits)" },
		};
		auto it = names.find(index);
		return it != names.end() ? it->second : std::to_string(index);
	}
};

// An internal register in the state table.
constexpr int IO(int reg) { return Z180_IOREGS + reg; }

class z180_cases : public cpu_fixture<z180_core>
{
protected:
	// Runs code at CODE for the given cycles (one call).
	int32_t run_code(const std::string &source, int32_t cycles)
	{
		if (!load_asm(source, CODE))
			return -1;
		return execute(cycles);
	}

	uint8_t io_reg(int number) { return uint8_t(reg(IO(number))); }

	// The physical address the core's translation gives a logical one.
	uint32_t translate(uint32_t logical)
	{
		cpuinfo info;
		info.f = nullptr;
		z180_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_TRANSLATE, &info);
		auto fn = reinterpret_cast<int (*)(running_device *, int, int, offs_t *)>(info.f);
		offs_t address = logical;
		EXPECT_EQ(fn(cpu, ADDRESS_SPACE_PROGRAM, 0, &address), 1);
		return address;
	}
};

/* ----- the MMU ----- */

TEST_F(z180_cases, MmuMapsPagesByCbarBbrAndCbr)
{
	struct
	{
		uint8_t  cbar, bbr, cbr;
		uint32_t logical, physical;
	} cases[] = {
		{ 0xf0, 0x00, 0x00, 0x1234, 0x01234 },   // after reset: the identity
		{ 0x84, 0x10, 0x20, 0x1234, 0x01234 },   // common area 0
		{ 0x84, 0x10, 0x20, 0x5678, 0x15678 },   // bank area
		{ 0x84, 0x10, 0x20, 0x9abc, 0x29abc },   // common area 1
		{ 0x00, 0x10, 0x20, 0x0123, 0x20123 },   // every page in common area 1
		{ 0xff, 0x10, 0x20, 0xefff, 0x0efff },   // pages 0-14 untranslated
		{ 0xff, 0x10, 0x20, 0xf000, 0x2f000 },   // page 15 through CBR
		{ 0xff, 0x10, 0xff, 0xf123, 0x0e123 },   // F123h + FF000h wraps at 20 bits
		{ 0x48, 0x10, 0x20, 0x5000, 0x05000 },   // CA below BA: below BA untranslated...
		{ 0x48, 0x10, 0x20, 0x8000, 0x28000 },   // ...from BA up common area 1
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << std::hex << "CBAR " << int(c.cbar) << " BBR " << int(c.bbr) << " CBR "
		                                << int(c.cbr) << " logical " << c.logical);
		boot();
		set_reg(Z180_CBAR, c.cbar);
		set_reg(Z180_BBR, c.bbr);
		set_reg(Z180_CBR, c.cbr);
		EXPECT_EQ(translate(c.logical), c.physical);
		shutdown();
	}
}

TEST_F(z180_cases, ProgramAccessesGoThroughTheMmu)
{
	boot();
	// the program, in common area 0, maps the bank area at +10000h and common
	// area 1 at +20000h, then reads, writes, calls and pushes through them
	ASSERT_TRUE(load_asm(R"(
		ld a,0x84
		defb 0xed, 0x39, 0x3a    ; out0 (CBAR),a: pages 0-3 stay where they are
		ld a,0x10
		defb 0xed, 0x39, 0x39    ; out0 (BBR),a
		ld a,0x20
		defb 0xed, 0x39, 0x38    ; out0 (CBR),a
		ld a,(0x5678)
		ld b,a
		ld hl,(0x3fff)           ; low byte from page 3, high byte from page 4
		ld ix,0x3ffe
		ld c,(ix+5)              ; logical 4003h
		ld sp,0x9000
		call 0x8800              ; runs at physical 28800h
		halt
	)", 0x0100));
	poke(0x15678, 0x5a);
	poke(0x03fff, 0x34);
	poke(0x14000, 0x12);
	poke(0x14003, 0xc3);
	load(0x28800, { 0x3e, 0x99, 0x32, 0x00, 0x50, 0xc9 });   // LD A,99h; LD (5000h),A; RET
	execute(400);
	EXPECT_EQ(reg(Z180_B), 0x5au);
	EXPECT_EQ(reg(Z180_HL), 0x1234u);
	EXPECT_EQ(reg(Z180_C), 0xc3u);
	EXPECT_EQ(peek(0x15000), 0x99);        // the write went to the bank area
	EXPECT_EQ(peek(0x05000), 0x00);
	EXPECT_EQ(peek(0x28ffe), 0x23);        // the return address, pushed through common area 1
	EXPECT_EQ(peek(0x28fff), 0x01);
	EXPECT_EQ(reg(Z180_HALT), 1u);
	EXPECT_EQ(reg(Z180_PC), 0x0123u);
}

/* ----- internal I/O registers ----- */

TEST_F(z180_cases, InternalRegistersAnswerInTheirWindow)
{
	run_cases({
		{ "IN0 B,(3Fh) reads IOCR, after the external read", "defb 0xed, 0x00, 0x3f", { { Z180_B, 0x77 } }, {},
		  { { Z180_B, 0x00 }, { Z180_PC, CODE + 3 } }, {}, 12, 1, 0, -1, false, { { false, 0x003f, 0xff } } },
		{ "with IOCR = C0h port 3Fh is external", "defb 0xed, 0x00, 0x3f", { { IO(Z180_IOCR), 0xc0 } }, {},
		  { { Z180_B, 0xff } }, {}, 12, 1, 0, -1, false, { { false, 0x003f, 0xff } } },
		{ "a port with a high byte is never internal", "ld bc,0x1004\nld a,0xff\nout (c),a", {}, {},
		  { { IO(Z180_STAT0), 0x00 } }, {}, 9 + 6 + 10, 3, 0, -1, false, { { true, 0x1004, 0xff } } },
		{ "IOCR = 40h moves STAT0 to port 44h", "ld a,0x40\ndefb 0xed, 0x39, 0x3f\nld a,0xff\ndefb 0xed, 0x39, 0x44\ndefb 0xed, 0x39, 0x04", {}, {},
		  { { IO(Z180_STAT0), 0x09 }, { IO(Z180_IOCR), 0x40 } }, {}, 6 + 13 + 6 + 13 + 13, 5, 0, -1, false,
		  { { true, 0x003f, 0x40 }, { true, 0x0044, 0xff }, { true, 0x0004, 0xff } } },
		{ "TSTIO tests port C against n", "defb 0xed, 0x74, 0x0f", { { Z180_BC, 0x0040 }, { IO(Z180_IOCR), 0x40 }, { T_F, CF } }, {},
		  { { T_F, ZF | PF | CF } }, {}, 12, 1, 0, -1, false, { { false, 0x0040, 0xff } } },
		{ "OTIM writes port C alone", "defb 0xed, 0x83", { { Z180_BC, 0x0150 }, { Z180_HL, 0x2000 } }, { { 0x2000, { 0xab } } },
		  { { Z180_BC, 0x0051 }, { Z180_HL, 0x2001 }, { T_F, ZF | NF } }, {}, 6, 1, 0, -1, false, { { true, 0x0050, 0xab } } },
		{ "OTDMR repeats until B is 0", "defb 0xed, 0x9b", { { Z180_BC, 0x0250 }, { Z180_HL, 0x2001 } }, { { 0x2000, { 0x01, 0x02 } } },
		  { { Z180_BC, 0x004e }, { Z180_HL, 0x1fff }, { T_F, ZF | NF }, { Z180_PC, CODE + 2 } }, {}, 6 + 4 + 6, 2, 0, -1, false,
		  { { true, 0x0050, 0x02 }, { true, 0x004f, 0x01 } } },
	});
}

TEST_F(z180_cases, RegisterReadAndWriteRules)
{
	struct
	{
		const char *name;
		int         reg;
		uint8_t     written;
		uint8_t     stored;
		uint8_t     read;
	} cases[] = {
		{ "STAT0 reads bit 1 set", Z180_STAT0, 0x00, 0x00, 0x02 },
		{ "STAT0 keeps bits 0 and 3", Z180_STAT0, 0xff, 0x09, 0x0b },
		{ "STAT1", Z180_STAT1, 0xff, 0x0d, 0x0d },
		{ "CNTR keeps bit 7", Z180_CNTR, 0xff, 0x7f, 0x7f },
		{ "ASEXT0 keeps bit 1", Z180_ASEXT0, 0xff, 0xfd, 0xfd },
		{ "CMR holds 7Fh and reads 0 after reset", Z180_CMR, 0x00, 0x7f, 0x00 },
		{ "CMR written FFh", Z180_CMR, 0xff, 0xff, 0x80 },
		{ "SAR0B has 4 bits", Z180_SAR0B, 0xff, 0x0f, 0x0f },
		{ "DMODE", Z180_DMODE, 0xff, 0x3e, 0x3e },
		{ "IL", Z180_IL, 0xff, 0xe0, 0xe0 },
		{ "ITC", Z180_ITC, 0xff, 0x87, 0x87 },
		{ "RCR", Z180_RCR, 0x00, 0x00, 0x00 },
		{ "TCR stores 6 bits", Z180_TCR, 0xff, 0x3f, 0x3f },
		{ "DSTAT keeps DWE1 and DWE0 at 1", Z180_DSTAT, 0x00, 0x30, 0x30 },
		{ "DE0 with DWE0 clear starts DMA; BCR0 = 0 ends DE0", Z180_DSTAT, 0x40, 0x31, 0x71 },
		{ "DE0 with DWE0 set does not", Z180_DSTAT, 0x50, 0x70, 0x70 },
		{ "DE1 with DWE1 clear starts DMA", Z180_DSTAT, 0x80, 0xb1, 0xb1 },
		{ "OMCR", Z180_OMCR, 0xa5, 0xa5, 0xa5 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		boot();
		std::ostringstream source;
		source << "ld a," << int(c.written) << "\ndefb 0xed, 0x39, " << c.reg << "\ndefb 0xed, 0x00, " << c.reg;
		if (c.reg != Z180_CMR || c.written != 0)
			EXPECT_GT(run_code(source.str(), 6 + 13 + 12), 0);
		else
			EXPECT_GT(run_code("defb 0xed, 0x00, 0x1e", 12), 0);   // CMR read without a write
		EXPECT_EQ(io_reg(c.reg), c.stored);
		EXPECT_EQ(reg(Z180_B), c.read);
		shutdown();
	}
}

/* ----- timers ----- */

// LD A,n; OUT0 (reg),A for each pair.
std::string out0_list(std::initializer_list<std::pair<int, int>> writes)
{
	std::ostringstream source;
	for (const auto &w : writes)
		source << "ld a," << w.second << "\ndefb 0xed, 0x39, " << w.first << "\n";
	return source.str();
}

TEST_F(z180_cases, TimerCountsEvery20CyclesAndReloads)
{
	boot();
	// RLDR0 = 2, TMDR0 = 2, then TDE0
	const std::string setup = out0_list({ { Z180_RLDR0L, 2 }, { Z180_RLDR0H, 0 }, { Z180_TMDR0L, 2 }, { Z180_TMDR0H, 0 },
	                                      { Z180_TCR, 0x01 } });
	ASSERT_TRUE(load_asm(setup + "loop: jr loop", CODE));
	const int32_t setup_cycles = 5 * (6 + 13);
	EXPECT_EQ(execute(setup_cycles), setup_cycles);
	EXPECT_EQ(z->prt_count[0], 2);
	execute(20);   // JR: 8 cycles each, so 24
	EXPECT_EQ(z->prt_count[0], 1);
	EXPECT_EQ(z->prt_tif[0], 0);
	execute(20);
	EXPECT_EQ(z->prt_count[0], 2);   // never seen at 0
	EXPECT_EQ(z->prt_tif[0], 1);
	EXPECT_EQ(z->prt_count[1], 0xffff);   // timer 1 is off
}

TEST_F(z180_cases, TimerTicksPerTimeslice)
{
	struct
	{
		int32_t budget;
		int     ticks;
	} cases[] = { { 100, 5 }, { 39, 1 }, { 17, 0 } };
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.budget);
		boot();
		set_reg(IO(Z180_TCR), 0x01);   // TDE0
		load(CODE, std::vector<uint8_t>(200, 0x00));   // NOPs, 3 cycles each
		set_reg(Z180_PC, CODE);
		execute(c.budget);
		EXPECT_EQ(0xffff - z->prt_count[0], c.ticks);
		shutdown();
	}
}

TEST_F(z180_cases, TimerFlagsClearByReadingTcrAndTheCounter)
{
	struct
	{
		const char *name;
		const char *reads;
		uint8_t     tif0, tif1;
	} cases[] = {
		{ "TCR then TMDR0L clears TIF0", "defb 0xed, 0x00, 0x10\ndefb 0xed, 0x00, 0x0c", 0, 1 },
		{ "TCR twice clears both", "defb 0xed, 0x00, 0x10\ndefb 0xed, 0x00, 0x10", 0, 0 },
		{ "TCR once clears nothing", "defb 0xed, 0x00, 0x10", 1, 1 },
		{ "two counter reads of timer 1 clear TIF1", "defb 0xed, 0x00, 0x14\ndefb 0xed, 0x00, 0x15", 1, 0 },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		boot();
		z->prt_tif[0] = z->prt_tif[1] = 1;
		EXPECT_GT(run_code(c.reads, 24), 0);
		EXPECT_EQ(z->prt_tif[0], c.tif0);
		EXPECT_EQ(z->prt_tif[1], c.tif1);
		shutdown();
	}
}

TEST_F(z180_cases, TimerCounterBytes)
{
	boot();
	ASSERT_TRUE(load_asm(out0_list({ { Z180_TMDR1H, 0x12 }, { Z180_TMDR1L, 0x34 } }) +
	                     "defb 0xed, 0x00, 0x14\n"    // in0 b,(TMDR1L): latches the high byte
	                     "defb 0xed, 0x39, 0x15\n"    // out0 (TMDR1H),a: A is 34h
	                     "defb 0xed, 0x08, 0x15",     // in0 c,(TMDR1H): the latched 12h
	                     CODE));
	execute(2 * 19 + 12 + 13 + 12);
	EXPECT_EQ(reg(Z180_B), 0x34u);
	EXPECT_EQ(reg(Z180_C), 0x12u);
	EXPECT_EQ(z->prt_count[1], 0x3434);
}

TEST_F(z180_cases, TimerInterruptVectorsThroughIlAndI)
{
	boot();
	ASSERT_TRUE(load_asm(out0_list({ { Z180_IL, 0x40 }, { Z180_RLDR0L, 1 }, { Z180_RLDR0H, 0 }, { Z180_TMDR0L, 1 },
	                                 { Z180_TMDR0H, 0 }, { Z180_TCR, 0x11 } }) +
	                     "ld a,0x80\nld i,a\nim 2\nei\nloop: jr loop", 0x0100));
	set_reg(Z180_SP, 0xf000);
	load(0x8044, { 0x00, 0x30 });   // the timer 0 vector
	load(0x3000, { 0x76 });
	execute(6 * 19 + 6 + 9 + 6 + 3 + 40);
	EXPECT_EQ(reg(Z180_PC), 0x3000u);
	EXPECT_EQ(reg(Z180_HALT), 1u);
	EXPECT_EQ(reg(Z180_IFF1), 0u);
	EXPECT_EQ(z->prt_tif[0], 1);   // taking the interrupt does not clear the flag
}

/* ----- DMA ----- */

class z180_dma : public z180_cases
{
protected:
	// Channel 0 from src to dst, count bytes, with the given DMODE.
	void channel0(uint32_t src, uint32_t dst, uint16_t count, uint8_t dmode, uint8_t dstat = 0x71)
	{
		const int regs[] = { Z180_SAR0L, Z180_SAR0H, Z180_SAR0B, Z180_DAR0L, Z180_DAR0H, Z180_DAR0B };
		const uint32_t values[] = { src & 0xff, (src >> 8) & 0xff, src >> 16, dst & 0xff, (dst >> 8) & 0xff, dst >> 16 };
		for (int i = 0; i < 6; i++)
			set_reg(IO(regs[i]), values[i]);
		set_reg(IO(Z180_BCR0L), count & 0xff);
		set_reg(IO(Z180_BCR0H), count >> 8);
		set_reg(IO(Z180_DMODE), dmode);
		set_reg(IO(Z180_DSTAT), dstat);
	}
	uint16_t bcr0() { return uint16_t(io_reg(Z180_BCR0L) | (io_reg(Z180_BCR0H) << 8)); }
};

TEST_F(z180_dma, BurstMovesTwoBytesPerCallAndNoInstruction)
{
	boot();
	load(0x40000, { 0x11, 0x22, 0x33, 0x44 });
	load(CODE, std::vector<uint8_t>(16, 0x00));
	set_reg(Z180_PC, CODE);
	channel0(0x40003, 0x50000, 4, 0x04);   // source down, destination up, burst
	EXPECT_EQ(execute(12), 12);
	EXPECT_EQ(peek(0x50000), 0x44);
	EXPECT_EQ(peek(0x50001), 0x33);
	EXPECT_EQ(peek(0x50002), 0x00);
	EXPECT_EQ(bcr0(), 2);
	EXPECT_EQ(reg(Z180_PC), uint64_t(CODE));   // no instruction ran
	EXPECT_EQ(io_reg(Z180_SAR0L), 0x01);
	EXPECT_EQ(io_reg(Z180_DAR0L), 0x02);
}

TEST_F(z180_dma, CycleStealMovesOneBytePerInstruction)
{
	boot();
	load(0x40000, { 0x11, 0x22, 0x33, 0x44 });
	load(CODE, std::vector<uint8_t>(16, 0x00));
	set_reg(Z180_PC, CODE);
	channel0(0x40000, 0x50000, 4, 0x00);
	EXPECT_EQ(execute(12), 18);   // NOP, byte, NOP, byte
	EXPECT_EQ(reg(Z180_PC), uint64_t(CODE + 2));
	EXPECT_EQ(peek(0x50000), 0x11);
	EXPECT_EQ(peek(0x50001), 0x22);
	EXPECT_EQ(peek(0x50002), 0x00);
	EXPECT_EQ(bcr0(), 2);
}

TEST_F(z180_dma, TheLastByteEndsTheTransferWithAnInterrupt)
{
	boot();
	load(0x40000, { 0x5a });
	load(CODE, std::vector<uint8_t>(16, 0x00));
	load(0x1208, { 0x00, 0x30 });   // the DMA 0 vector: I = 12h, IL = 0
	load(0x3000, std::vector<uint8_t>(16, 0x00));
	set_reg(Z180_PC, CODE);
	set_reg(Z180_SP, 0xf000);
	set_reg(Z180_I, 0x12);
	set_reg(Z180_IFF1, 1);
	channel0(0x40000, 0x50000, 1, 0x00, 0x75);   // DIE0 too
	execute(3);
	EXPECT_EQ(peek(0x50000), 0x5a);
	EXPECT_EQ(bcr0(), 0);
	EXPECT_EQ(io_reg(Z180_DSTAT) & 0x40, 0);   // DE0 off; DME stays on
	EXPECT_EQ(io_reg(Z180_DSTAT) & 0x01, 1);
	EXPECT_EQ(reg(Z180_PC), 0x3000u);
	EXPECT_EQ(reg(Z180_IOLINES) & Z180_TEND0, 0u);
	EXPECT_EQ(peek(0xeffe), (CODE + 1) & 0xff);
}

TEST_F(z180_dma, IoModesWaitForTheRequest)
{
	boot();
	load(CODE, std::vector<uint8_t>(16, 0x00));
	set_reg(Z180_PC, CODE);
	channel0(0x00080, 0x50000, 3, 0x0c);   // I/O port 80h to memory, burst
	EXPECT_EQ(execute(12), 12);            // two steps of 6, nothing moved, no instruction
	EXPECT_EQ(bcr0(), 1);
	EXPECT_EQ(reg(Z180_PC), uint64_t(CODE));
	EXPECT_TRUE(ports.empty());

	// with DREQ0 up and edge-triggered requests, one byte per request
	shutdown();
	boot();
	load(CODE, std::vector<uint8_t>(16, 0x00));
	set_reg(Z180_PC, CODE);
	port_input = { 0x42, 0x43 };
	channel0(0x00080, 0x50000, 3, 0x0c);
	set_reg(IO(Z180_DCNTL), 0x01);
	set_reg(Z180_IOLINES, Z180_DREQ0);
	EXPECT_EQ(execute(6), 6);
	EXPECT_EQ(peek(0x50000), 0x42);
	EXPECT_EQ(bcr0(), 2);
	EXPECT_EQ(reg(Z180_IOLINES) & Z180_DREQ0, 0u);
	EXPECT_EQ(ports, (std::vector<port_access>{ { false, 0x0080, 0x42 } }));
}

TEST_F(z180_dma, NmiStopsDma)
{
	boot();
	load(CODE, std::vector<uint8_t>(16, 0x00));
	load(0x0066, std::vector<uint8_t>(16, 0x00));
	set_reg(Z180_PC, CODE);
	set_reg(Z180_SP, 0xf000);
	channel0(0x40000, 0x50000, 100, 0x00);
	set_line(NMI_LINE, ASSERT_LINE);
	EXPECT_EQ(execute(12), 11 + 3);   // the NMI, then one NOP without DMA
	EXPECT_EQ(io_reg(Z180_DSTAT) & 0x01, 0);
	EXPECT_EQ(bcr0(), 100);
	execute(30);
	EXPECT_EQ(bcr0(), 100);   // until the program writes DSTAT again
}

TEST_F(z180_dma, Channel1MovesABytePerRequest)
{
	boot();
	load(0x60000, { 0xa1, 0xa2 });
	load(CODE, std::vector<uint8_t>(16, 0x00));
	set_reg(Z180_PC, CODE);
	set_reg(IO(Z180_MAR1L), 0x00);
	set_reg(IO(Z180_MAR1H), 0x00);
	set_reg(IO(Z180_MAR1B), 0x06);
	set_reg(IO(Z180_IAR1L), 0x34);
	set_reg(IO(Z180_IAR1H), 0x12);
	set_reg(IO(Z180_BCR1L), 2);
	set_reg(IO(Z180_DSTAT), 0xb1);
	set_reg(IO(Z180_DCNTL), 0x00);   // memory to I/O, level-triggered
	set_reg(Z180_IOLINES, Z180_DREQ1);
	EXPECT_EQ(execute(1), 3 + 6);
	EXPECT_EQ(reg(Z180_IOLINES) & Z180_TEND1, 0u);
	EXPECT_EQ(execute(1), 3 + 6);
	EXPECT_NE(reg(Z180_IOLINES) & Z180_TEND1, 0u);   // set on the last byte, never cleared
	EXPECT_EQ(execute(1), 3);                         // BCR1 is 0: DE1 goes off
	EXPECT_EQ(io_reg(Z180_DSTAT) & 0x80, 0);
	EXPECT_EQ(ports, (std::vector<port_access>{ { true, 0x1234, 0xa1 }, { true, 0x1234, 0xa2 } }));
	EXPECT_EQ(io_reg(Z180_MAR1L), 0x02);
}

/* ----- interrupts, NMI, HALT and SLP ----- */

TEST_F(z180_cases, Interrupts)
{
	const std::vector<reg_value> enabled = { { Z180_IFF1, 1 }, { Z180_IFF2, 1 } };
	run_cases({
		{ "a budget of 0 runs nothing", "nop", {}, {}, { { Z180_PC, CODE } }, {}, 0, 0, 0 },
		{ "mode 2 reads the vector through the MMU", "nop", with(enabled, { { Z180_IM, 2 }, { Z180_I, 0x12 }, { Z180_CBAR, 0x11 }, { Z180_CBR, 0x40 } }),
		  { { 0x41234, { 0x00, 0x30 } }, { 0x43000, { 0x00 } } }, { { Z180_PC, 0x3001 }, { Z180_IFF1, 0 }, { Z180_IFF2, 0 } },
		  { { 0x4effe, { 0x00, 0x80 } } }, 16 + 3, 0, 1, 0x34 },
		{ "mode 1 costs 9", "nop", with(enabled, { { Z180_IM, 1 } }), {}, { { Z180_PC, 0x0039 } }, { { 0xeffe, { 0x00, 0x80 } } }, 9 + 3, 0, 1, 0x12 },
		{ "mode 0 RST 38h costs 4", "nop", enabled, {}, { { Z180_PC, 0x0039 } }, { { 0xeffe, { 0x00, 0x80 } } }, 4 + 3, 0, 1, 0xff },
		{ "mode 0 RST 00h costs 3", "nop", enabled, {}, { { Z180_PC, 0x0001 } }, {}, 3 + 3, 0, 1, 0xc7 },
		{ "mode 0 CALL costs 14", "nop", enabled, {}, { { Z180_PC, 0x1235 }, { Z180_SP, 0xeffe } }, { { 0xeffe, { 0x00, 0x80 } } }, 14 + 3, 0, 1, 0xcd1234 },
		{ "mode 0 JP costs 7", "nop", enabled, {}, { { Z180_PC, 0x1235 }, { Z180_SP, 0xf000 } }, {}, 7 + 3, 0, 1, 0xc31234 },
		{ "disabled interrupts wait", "nop", {}, {}, { { Z180_PC, CODE + 1 } }, {}, 3, 0, 1, 0xff },
		{ "EI delays the interrupt by one instruction", "ei\nnop\nnop", { { Z180_IM, 1 } }, {},
		  { { Z180_PC, 0x0039 }, { Z180_IFF1, 0 } }, { { 0xeffe, { 0x02, 0x80 } } }, 3 + 3 + 9 + 3, 3, 0, 0xff },
		{ "NMI: 11 cycles, IFF1 into IFF2, the budget used up", "nop", enabled, {},
		  { { Z180_PC, 0x0066 }, { Z180_IFF1, 0 }, { Z180_IFF2, 1 } }, { { 0xeffe, { 0x00, 0x80 } } }, 11, 0, 1, -1, true },
		{ "NMI, then the rest of the budget", "nop", {}, {}, { { Z180_PC, 0x0067 } }, {}, 11 + 3, 0, 12, -1, true },
		{ "NMI leaves HALT", "", { { Z180_PC, 0x1000 }, { Z180_HALT, 1 } }, { { 0x1000, { 0x76 } } },
		  { { Z180_PC, 0x0066 }, { Z180_HALT, 0 } }, { { 0xeffe, { 0x01, 0x10 } } }, 11, 0, 1, -1, true },
		{ "HALT with 10 cycles left: 3, then a burn of 9", "halt", { { T_RRAW, 0 } }, {},
		  { { Z180_PC, CODE }, { Z180_HALT, 1 }, { T_RRAW, 4 } }, {}, 12, 0, 10 },
		{ "an interrupt leaves HALT behind it", "ei\nhalt\nnop", { { Z180_IM, 1 } }, {},
		  { { Z180_HALT, 0 }, { Z180_PC, 0x0039 } }, { { 0xeffe, { 0x02, 0x80 } } }, 3 + 3 + 9 + 3, 3, 0, 0xff },
	});
}

TEST_F(z180_cases, NmiTakenOnlyAtTheStartOfATimeslice)
{
	boot();
	load(CODE, std::vector<uint8_t>(16, 0x00));
	set_reg(Z180_PC, CODE);
	set_reg(Z180_SP, 0xf000);
	set_line(NMI_LINE, ASSERT_LINE);
	set_line(NMI_LINE, ASSERT_LINE);   // a level, not a second edge
	EXPECT_EQ(execute(1), 11);
	EXPECT_EQ(reg(Z180_PC), 0x0066u);
	EXPECT_EQ(execute(1), 3);
	set_line(NMI_LINE, CLEAR_LINE);
	set_line(NMI_LINE, ASSERT_LINE);
	EXPECT_EQ(execute(1), 11);
}

TEST_F(z180_cases, MaskableInputsInPriorityOrder)
{
	boot();
	load(CODE, std::vector<uint8_t>(16, 0x00));
	load(0x8040, { 0x00, 0x31 });   // INT1
	load(0x8042, { 0x00, 0x32 });   // INT2
	load(0x3100, std::vector<uint8_t>(4, 0x00));
	load(0x3200, std::vector<uint8_t>(4, 0x00));
	load(0x0038, std::vector<uint8_t>(4, 0x00));
	set_reg(Z180_PC, CODE);
	set_reg(Z180_SP, 0xf000);
	set_reg(Z180_I, 0x80);
	set_reg(IO(Z180_IL), 0x40);
	set_reg(Z180_IM, 1);
	set_line(1, ASSERT_LINE);
	set_line(2, ASSERT_LINE);
	set_line(0, ASSERT_LINE);
	set_reg(Z180_IFF1, 1);
	execute(1);
	EXPECT_EQ(reg(Z180_PC), 0x0039u);   // INT0 first
	set_line(0, CLEAR_LINE);
	set_reg(Z180_IFF1, 1);
	execute(1);
	EXPECT_EQ(reg(Z180_PC), 0x3101u);   // then INT1, 16 cycles, no acknowledge
	set_line(1, CLEAR_LINE);
	set_reg(Z180_IFF1, 1);
	EXPECT_EQ(execute(1), 16 + 3);
	EXPECT_EQ(reg(Z180_PC), 0x3201u);
	EXPECT_EQ(irq_acks, 1);
}

TEST_F(z180_cases, SlpEndsTheSliceAndAnInterruptReturnsBehindIt)
{
	boot();
	ASSERT_TRUE(load_asm("im 1\nei\nnop\ndefb 0xed, 0x76\nld a,0x55", CODE));
	set_reg(Z180_SP, 0xf000);
	load(0x0038, std::vector<uint8_t>(4, 0x00));
	EXPECT_EQ(execute(100), 100);   // IM 1, EI, NOP, then SLP ends the slice
	EXPECT_EQ(reg(Z180_PC), CODE + 6u);
	EXPECT_EQ(z->HALT, 2);
	set_line(0, ASSERT_LINE);
	execute(1);
	EXPECT_EQ(reg(Z180_PC), 0x0039u);
	EXPECT_EQ(z->HALT, 0);
	// the pushed address is the instruction after SLP, not a byte beyond it
	EXPECT_EQ(peek(0xeffe), (CODE + 6) & 0xff);
	EXPECT_EQ(peek(0xefff), (CODE + 6) >> 8);
}

TEST_F(z180_cases, DaisyChainAnswersInt0)
{
	boot(&daisy_driver);
	daisy_device *b = daisy_token(harness->device("dev_b"));
	b->vector = 0x34;
	load(CODE, { 0x00, 0x00 });
	load(0x1234, { 0x00, 0x30 });
	load(0x3000, { 0xed, 0x4d });   // RETI
	set_reg(Z180_PC, CODE);
	set_reg(Z180_SP, 0xf000);
	set_reg(Z180_I, 0x12);
	set_reg(Z180_IM, 2);
	set_reg(Z180_IFF1, 1);
	set_reg(Z180_IFF2, 1);

	set_line(0, ASSERT_LINE);   // nothing pending: the chain's summary wins
	EXPECT_EQ(z->irq_state[0], 0);
	b->state = DAISY_PENDING;
	set_line(0, CLEAR_LINE);
	EXPECT_EQ(z->irq_state[0], 1);
	execute(1);
	EXPECT_EQ(reg(Z180_PC), uint64_t(CODE));   // the vector from dev_b, then its RETI
	EXPECT_EQ(b->acks, 1);
	EXPECT_EQ(b->retis, 1);
	EXPECT_EQ(reg(Z180_IFF1), 0u);             // RETI leaves IFF1 as the acceptance left it

	daisy_device *a = daisy_token(harness->device("dev_a"));
	const int resets = a->resets;
	device_call_reset(cpu);
	EXPECT_EQ(a->resets, resets + 1);
}

/* ----- the instructions where the Z180 differs ----- */

TEST_F(z180_cases, FlagsAndOwnInstructions)
{
	inputs = { 0x01 };
	run_cases({
		{ "ADD HL,DE clears Y and X", "add hl,de", { { Z180_HL, 0x0fff }, { Z180_DE, 0x0001 }, { T_F, 0xff } }, {},
		  { { Z180_HL, 0x1000 }, { T_F, 0xd4 } }, {}, 7 },
		{ "CP takes Y and X from the difference", "cp 0x08", { { Z180_A, 0x30 } }, {}, { { Z180_A, 0x30 }, { T_F, 0x3a } }, {}, 6 },
		{ "CP (HL) likewise", "cp (hl)", { { Z180_A, 0x30 }, { Z180_HL, 0x2000 } }, { { 0x2000, { 0x08 } } }, { { T_F, 0x3a } }, {}, 6 },
		{ "SCF drops the old Y and X", "scf", { { Z180_A, 0x00 }, { T_F, 0x28 } }, {}, { { T_F, 0x01 } }, {}, 3 },
		{ "CCF takes Y and X from A", "ccf", { { Z180_A, 0x28 }, { T_F, 0x01 } }, {}, { { T_F, 0x38 } }, {}, 3 },
		{ "RRCA takes Y and X from A before the rotation", "rrca", { { Z180_A, 0x29 } }, {}, { { Z180_A, 0x94 }, { T_F, 0x29 } }, {}, 3 },
		{ "SBC HL,HL with the carry", "sbc hl,hl", { { Z180_HL, 0x1234 }, { T_F, CF } }, {}, { { Z180_HL, 0xffff }, { T_F, 0x93 } }, {}, 10 },
		{ "SBC HL,HL without", "sbc hl,hl", { { Z180_HL, 0x1234 } }, {}, { { Z180_HL, 0x0000 }, { T_F, 0x42 } }, {}, 10 },
		{ "ADC HL,BC clears Y and X", "adc hl,bc", { { Z180_HL, 0x2800 }, { Z180_BC, 0x0800 } }, {}, { { Z180_HL, 0x3000 }, { T_F, HF } }, {}, 10 },
		{ "NEG in slot 54", "defb 0xed, 0x54", { { Z180_A, 0x01 } }, {}, { { Z180_A, 0xff }, { T_F, 0xbb } }, {}, 6 },
		{ "ED 4C is MLT BC", "defb 0xed, 0x4c", { { Z180_BC, 0xffff }, { T_F, 0x55 } }, {}, { { Z180_BC, 0xfe01 }, { T_F, 0x55 } }, {}, 17 },
		{ "MLT SP", "defb 0xed, 0x7c", { { Z180_SP, 0x1234 } }, {}, { { Z180_SP, 0x03a8 } }, {}, 17 },
		{ "TST B leaves A and clears the carry", "defb 0xed, 0x04", { { Z180_A, 0x0f }, { Z180_B, 0xf0 }, { T_F, 0xff } }, {},
		  { { Z180_A, 0x0f }, { T_F, ZF | HF | PF } }, {}, 9 },
		{ "TST L costs 10", "defb 0xed, 0x2c", { { Z180_A, 0x80 }, { Z180_L, 0x80 } }, {}, { { T_F, SF | HF } }, {}, 10 },
		{ "TST (HL)", "defb 0xed, 0x34", { { Z180_A, 0xff }, { Z180_HL, 0x2000 } }, { { 0x2000, { 0x81 } } }, { { T_F, SF | HF | PF } }, {}, 9 },
		{ "TST n", "defb 0xed, 0x64, 0x03", { { Z180_A, 0x01 } }, {}, { { T_F, HF }, { Z180_PC, CODE + 3 } }, {}, 6 },
		{ "IM 1 is ED 56 alone", "defb 0xed, 0x56", {}, {}, { { Z180_IM, 1 } }, {}, 6 },
		{ "IM 2 in slot 7E", "defb 0xed, 0x7e", {}, {}, { { Z180_IM, 2 } }, {}, 6 },
		{ "RETN copies IFF2 into IFF1", "retn", { { Z180_SP, 0xe000 }, { Z180_IFF2, 1 } }, { { 0xe000, { 0x34, 0x12 } } },
		  { { Z180_PC, 0x1234 }, { Z180_IFF1, 1 } }, {}, 12 },
		{ "RETI leaves IFF1", "reti", { { Z180_SP, 0xe000 }, { Z180_IFF2, 1 } }, { { 0xe000, { 0x34, 0x12 } } },
		  { { Z180_PC, 0x1234 }, { Z180_IFF1, 0 } }, {}, 12 },
		{ "INI with C = FFh carries into H and C", "ini", { { Z180_BC, 0x02ff }, { Z180_HL, 0x2000 } }, {},
		  { { Z180_BC, 0x01ff }, { Z180_HL, 0x2001 }, { T_F, HF | CF } }, { { 0x2000, { 0x01 } } }, 12, 1, 0, -1, false, { { false, 0x02ff, 0x01 } } },
		{ "IND: P/V from the parity tables", "ind", { { Z180_BC, 0x0200 }, { Z180_HL, 0x2000 } }, {},
		  { { Z180_BC, 0x0100 }, { Z180_HL, 0x1fff }, { T_F, PF } }, {}, 12, 1, 0, -1, false, { { false, 0x0200, 0x01 } } },
		{ "OUTI to zero", "outi", { { Z180_BC, 0x0150 }, { Z180_HL, 0x20ff } }, { { 0x20ff, { 0x80 } } },
		  { { Z180_BC, 0x0050 }, { Z180_HL, 0x2100 }, { T_F, ZF | NF } }, {}, 12, 1, 0, -1, false, { { true, 0x0050, 0x80 } } },
		{ "JP NZ not taken costs 6", "jp nz,0x1234", { { T_F, ZF } }, {}, { { Z180_PC, CODE + 3 } }, {}, 6 },
		{ "JP NZ taken costs 6 too", "jp nz,0x1234", {}, {}, { { Z180_PC, 0x1234 } }, {}, 6 },
		{ "CALL Z taken costs 16", "call z,0x2000", { { T_F, ZF } }, {}, { { Z180_PC, 0x2000 }, { T_EA, 0x2000 } }, { { 0xeffe, { 0x03, 0x80 } } }, 16 },
		{ "CALL NZ not taken", "call nz,0x2000", { { T_F, ZF }, { T_EA, 0x7777 } }, {}, { { Z180_PC, CODE + 3 }, { T_EA, 0x7777 } }, {}, 6 },
		{ "DJNZ taken costs 9", "djnz $", { { Z180_B, 2 } }, {}, { { Z180_PC, CODE }, { Z180_B, 1 } }, {}, 9 },
		{ "LDIR repeats for 12 + 4", "ldir", { { Z180_HL, 0x2000 }, { Z180_DE, 0x3000 }, { Z180_BC, 2 } }, {}, { { Z180_PC, CODE } }, {}, 16 },
		{ "ED 77 is a 6-cycle no-operation", "defb 0xed, 0x77", { { Z180_AF, 0x1234 }, { T_RRAW, 0 } }, {},
		  { { Z180_AF, 0x1234 }, { T_RRAW, 2 }, { Z180_PC, CODE + 2 } }, {}, 6, 1, 0, -1, false, {}, 1 },
	});
}

TEST_F(z180_cases, BlockInputOfZeroWithCZeroCarries)
{
	inputs = { 0x00 };
	run_case({ "IND with C = 0 and a 0 read", "ind", { { Z180_BC, 0x0200 }, { Z180_HL, 0x2000 } }, {},
	           { { Z180_BC, 0x0100 }, { T_F, HF | CF } }, {}, 12, 1, 0, -1, false, { { false, 0x0200, 0x00 } } });
}

TEST_F(z180_cases, BitTakesEveryFlagButHAndCFromTheTable)
{
	run_cases({
		{ "BIT 0,A", "bit 0,a", { { Z180_A, 0x29 } }, {}, { { T_F, 0x10 } }, {}, 6 },
		{ "BIT 7,B", "bit 7,b", { { Z180_B, 0x80 } }, {}, { { T_F, 0x90 } }, {}, 6 },
		{ "BIT 5,(HL)", "bit 5,(hl)", { { Z180_HL, 0x2000 }, { T_F, CF } }, { { 0x2000, { 0x20 } } }, { { T_F, 0x31 } }, {}, 9 },
		{ "BIT 3,(HL)", "bit 3,(hl)", { { Z180_HL, 0x2000 } }, { { 0x2000, { 0x08 } } }, { { T_F, 0x18 } }, {}, 9 },
		{ "BIT 0,(HL) of a clear bit", "bit 0,(hl)", { { Z180_HL, 0x2000 } }, { { 0x2000, { 0xfe } } }, { { T_F, 0x54 } }, {}, 9 },
		{ "SLL (HL)", "sll (hl)", { { Z180_HL, 0x2000 } }, { { 0x2000, { 0x80 } } }, { { T_F, CF } }, { { 0x2000, { 0x01 } } }, 13 },
		{ "RES on a register", "res 1,c", { { Z180_C, 0xff } }, {}, { { Z180_C, 0xfd } }, {}, 7 },
	});
}

TEST_F(z180_cases, IndexPages)
{
	run_cases({
		{ "ADD IX,BC clears Y and X", "add ix,bc", { { Z180_IX, 0x2fff }, { Z180_BC, 0x0001 } }, {}, { { Z180_IX, 0x3000 }, { T_F, 0x10 } }, {}, 10 },
		{ "ADD IY,IY", "add iy,iy", { { Z180_IY, 0x8000 } }, {}, { { Z180_IY, 0x0000 }, { T_F, 0x01 } }, {}, 10 },
		{ "CP IXl from the difference", "defb 0xdd, 0xbd", { { Z180_A, 0x30 }, { Z180_IX, 0x0008 } }, {}, { { Z180_A, 0x30 }, { T_F, 0x3a } }, {}, 9 },
		{ "CP (IY+d)", "cp (iy+1)", { { Z180_A, 0x30 }, { Z180_IY, 0x2000 } }, { { 0x2001, { 0x08 } } }, { { T_F, 0x3a }, { T_EA, 0x2001 } }, {}, 14 },
		{ "LD IX,nn counts R three times", "ld ix,0x1234", { { T_RRAW, 0x10 } }, {}, { { Z180_IX, 0x1234 }, { T_RRAW, 0x13 }, { Z180_PC, CODE + 4 } }, {}, 12 },
		{ "LD IXh,IXh changes nothing but R", "defb 0xdd, 0x64", { { T_RRAW, 0 }, { Z180_IX, 0x1234 } }, {}, { { Z180_IX, 0x1234 }, { T_RRAW, 3 } }, {}, 9 },
		{ "DD 01 runs LD BC,nn for 4", "defb 0xdd, 0x01, 0x34, 0x12", { { T_RRAW, 0 } }, {}, { { Z180_BC, 0x1234 }, { T_RRAW, 2 }, { Z180_PC, CODE + 4 } }, {}, 4, 1, 0, -1, false, {}, 1 },
		{ "DD FD 21 loads IY", "defb 0xdd, 0xfd, 0x21, 0x34, 0x12", { { T_RRAW, 0 } }, {}, { { Z180_IY, 0x1234 }, { Z180_IX, 0xffff }, { T_RRAW, 4 } }, {}, 16, 0, 16, -1, false, {}, 1 },
		{ "FD DD 21 loads IX", "defb 0xfd, 0xdd, 0x21, 0x34, 0x12", {}, {}, { { Z180_IX, 0x1234 }, { Z180_IY, 0xffff } }, {}, 16, 0, 16, -1, false, {}, 1 },
		{ "DD CB d C6 sets a bit at IX + d", "defb 0xdd, 0xcb, 0x20, 0xc6", { { Z180_IX, 0xfff0 }, { T_RRAW, 0 } }, { { 0x0010, { 0x80 } } },
		  { { T_EA, 0x0010 }, { T_RRAW, 3 } }, { { 0x0010, { 0x81 } } }, 19 },
		{ "DD CB d 46 tests at 15", "bit 0,(ix+1)", { { Z180_IX, 0x2000 } }, { { 0x2001, { 0x01 } } }, { { T_F, HF | ((0x2001 >> 8) & (YF | XF)) } }, {}, 15 },
		{ "DD 76 halts on the 76", "defb 0xdd, 0x76", {}, {}, { { Z180_PC, CODE + 1 }, { Z180_HALT, 1 } }, {}, 4, 1, 0, -1, false, {}, 1 },
		{ "DD 37 is the Z180's SCF", "defb 0xdd, 0x37", { { T_F, 0x28 } }, {}, { { T_F, 0x01 } }, {}, 4, 1, 0, -1, false, {}, 1 },
		{ "DD C4 not taken costs 4", "defb 0xdd, 0xc4, 0x00, 0x20", { { T_F, ZF } }, {}, { { Z180_PC, CODE + 4 } }, {}, 4, 1, 0, -1, false, {}, 1 },
		{ "DD C4 taken costs 4 + 10", "defb 0xdd, 0xc4, 0x00, 0x20", {}, {}, { { Z180_PC, 0x2000 } }, { { 0xeffe, { 0x04, 0x80 } } }, 14, 1, 0, -1, false, {}, 1 },
		{ "DD ED 44 negates for 4 + 6", "defb 0xdd, 0xed, 0x44", { { Z180_A, 0x01 }, { T_RRAW, 0 } }, {}, { { Z180_A, 0xff }, { T_RRAW, 3 } }, {}, 10, 1, 0, -1, false, {}, 1 },
	});
}

TEST_F(z180_cases, UndefinedOpcodeMessages)
{
	boot();
	load(CODE, { 0xdd, 0x3e, 0x42, 0xed, 0x80, 0xfd, 0xed, 0x44 });
	set_reg(Z180_PC, CODE);
	execute(1);   // DD 3E 42: LD A,42h without the prefix
	EXPECT_EQ(execute(1), 6);   // ED 80
	execute(1);   // FD ED 44
	EXPECT_EQ(reg(Z180_A), 0xbeu);
	const std::vector<std::string> expected = {
		"Z180 'maincpu' ill. opcode $3e $42\n",
		"Z180 'maincpu' ill. opcode $ed $80\n",
		"Z180 'maincpu' ill. opcode $ed $44\n",
	};
	EXPECT_EQ(logged(), expected);
}

TEST_F(z180_cases, PcAdvanceMatchesDisassembledLength)
{
	check_pc_advance(z180_dasm);
}

/* ----- registers, information and the device interface ----- */

TEST_F(z180_cases, RegisterWritesStayInTheirFields)
{
	boot();
	set_reg(Z180_AF, 0x1122);
	set_reg(Z180_SP, 0x3344);
	set_reg(REG_GENPC, 0x5566);
	EXPECT_EQ(reg(Z180_SP), 0x3344u);   // GENPC did not reach SP
	set_reg(Z180_SP, 0xffff);
	EXPECT_EQ(reg(Z180_AF), 0x1122u);   // SP did not reach AF
	EXPECT_EQ(reg(Z180_PC), 0x5566u);
	EXPECT_EQ(reg(REG_GENSP), 0xffffu);

	set_reg(Z180_R, 0xff);
	EXPECT_EQ(z->R, 0x7f);
	EXPECT_EQ(z->R2, 0x80);
	EXPECT_EQ(reg(Z180_R), 0xffu);

	// the debugger sets the input pins and sees the live word
	z->IOLINES = Z180_TEND0;
	set_reg(Z180_IOLINES, 0xffffff);
	EXPECT_EQ(z->IOLINES, 0x00ff07u | Z180_TEND0);
	z->IOLINES = Z180_TEND1;
	EXPECT_EQ(reg(Z180_IOLINES), uint64_t(Z180_TEND1));

	// an MMU register written by the debugger remaps at once
	set_reg(Z180_CBAR, 0x00);
	set_reg(Z180_CBR, 0x33);
	EXPECT_EQ(translate(0x0100), 0x33100u);
}

TEST_F(z180_cases, ResetState)
{
	boot();
	EXPECT_EQ(reg(Z180_AF), 0x0040u);
	EXPECT_EQ(reg(Z180_IX), 0xffffu);
	EXPECT_EQ(reg(Z180_IY), 0xffffu);
	EXPECT_EQ(reg(Z180_PC) | reg(Z180_SP) | reg(Z180_IM) | reg(Z180_IFF1), 0u);
	EXPECT_EQ(z->prt_count[0], 0xffff);
	EXPECT_EQ(z->prt_count[1], 0xffff);
	const std::pair<int, uint8_t> values[] = {
		{ Z180_CNTLA0, 0x10 }, { Z180_CNTLB1, 0x07 }, { Z180_CNTR, 0x07 }, { Z180_RLDR0L, 0xff }, { Z180_RLDR1L, 0x00 },
		{ Z180_CMR, 0x7f }, { Z180_DSTAT, 0x30 }, { Z180_ITC, 0x01 }, { Z180_RCR, 0xc0 }, { Z180_CBAR_REG, 0xf0 },
		{ Z180_IOCR, 0x00 },
	};
	for (const auto &v : values)
		EXPECT_EQ(io_reg(v.first), v.second) << v.first;

	// cycle tables set through set-info last until the next reset
	static const uint8_t slow[256] = { 99 };
	cpuinfo info;
	info.p = const_cast<uint8_t *>(slow);
	cpu_get_class_header(cpu)->set_info(cpu, CPUINFO_PTR_Z180_CYCLE_TABLE + 0, &info);
	load(0, { 0x00 });
	EXPECT_EQ(execute(1), 99);
	device_call_reset(cpu);
	EXPECT_EQ(execute(1), 3);
}

TEST_F(z180_cases, BurnCostsThreeCyclesAStep)
{
	boot();
	cpuinfo info;
	z180_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_BURN, &info);
	auto burn = reinterpret_cast<cpu_burn_func>(info.f);
	struct
	{
		int32_t cycles, used;
		uint8_t r;
	} cases[] = { { 1, 3, 1 }, { 2, 3, 1 }, { 3, 3, 1 }, { 4, 6, 2 }, { 0, 0, 0 }, { -5, 0, 0 } };
	for (const auto &c : cases)
	{
		z->icount = 100;
		z->R = 0;
		burn(cpu, c.cycles);
		EXPECT_EQ(100 - z->icount, c.used) << c.cycles;
		EXPECT_EQ(z->R, c.r) << c.cycles;
	}
}

TEST_F(z180_cases, InformationAnswers)
{
	boot();
	const std::pair<uint32_t, int64_t> numbers[] = {
		{ DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_PROGRAM, 20 }, { DEVICE_INFO_ADDRBUS_WIDTH + ADDRESS_SPACE_IO, 16 },
		{ CPUINFO_INPUT_LINES, 3 }, { CPUINFO_DEFAULT_IRQ_VECTOR, 0xff }, { CPUINFO_MIN_CYCLES, 1 },
		{ CPUINFO_MAX_CYCLES, 16 }, { CPUINFO_MAX_INSTRUCTION_BYTES, 4 },
	};
	for (const auto &n : numbers)
		EXPECT_EQ(device_get_info_int(cpu, n.first), n.second) << std::hex << n.first;
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_NAME), "Z180");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_FAMILY), "Zilog Z8x180");
	EXPECT_STREQ(device_get_info_string(cpu, DEVICE_INFO_VERSION), "0.4");
	set_reg(Z180_AF, 0x00a5);
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "S.5..P.C");

	cpuinfo info;
	info.f = nullptr;
	z180_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_DISASSEMBLE, &info);
	EXPECT_EQ(info.f, reinterpret_cast<genf>(z180_dasm));
	info.f = nullptr;
	z180_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_EXIT, &info);
	EXPECT_EQ(info.f, nullptr);

	// the registers and the interrupt state are saved, the peripherals are not
	std::map<std::string, uint32_t> items;
	void *data;
	uint32_t size, count;
	for (int i = 0; const char *key = state_get_indexed_entry(machine, i, &data, &size, &count); i++)
		if (const char *name = std::strstr(key, "cpustate->"))
			items[name] = size * count;
	EXPECT_EQ(items.size(), 25u);
	EXPECT_EQ(items["cpustate->AF.w.l"], 2u);
	EXPECT_EQ(items["cpustate->HL2.w.l"], 2u);
	EXPECT_EQ(items["cpustate->irq_state[2]"], 1u);
	EXPECT_EQ(items["cpustate->after_EI"], 1u);
}

/* ----- the instruction exerciser ----- */

class z180_exerciser : public ::testing::TestWithParam<const char *>
{
};

TEST_P(z180_exerciser, ZexdocPassesEveryGroup)
{
	check_zexdoc(Z80CPM_PATH, std::string("-cpu z180 ") + GetParam());
}

// Once with the identity mapping, once 5A000h up in physical memory.
INSTANTIATE_TEST_SUITE_P(Mapping, z180_exerciser, ::testing::Values("", "-base 0x5a000"));

} // namespace
