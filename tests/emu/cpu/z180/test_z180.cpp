// The Z180 core, run on the CPU fixture's machine with a megabyte of RAM: the
// MMU, the internal I/O registers, the timers and DMA channels, interrupts
// and HALT, the instructions where the Z180 differs from the Z80, the
// register fields and the instruction exerciser through the MMU.
#include "emu/cpu/z180/z180.h"
#include "zilogtest.h"

#include <sstream>
#include <string>

using namespace zilogtest;

namespace {

// Runs short Z180 programs from known states and compares registers, memory, port traffic and
// cycle counts with expected values. Cases that fit one pattern are cpu_case rows for run_cases,
// started from the values in z180_core; longer sequences are written out with boot, load, set_reg
// and execute, and read back through reg, peek or the core state z. The memory helpers take
// physical addresses while PC, SP and operands are logical, so the MMU setting links the two.
// Where a loop needs fresh registers, it boots and shuts down the machine for each row.
ADDRESS_MAP_START(z180test_program_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x00000, 0xfffff) AM_RAM
ADDRESS_MAP_END

#define Z180TEST_CPU(name) \
	MCONFIG_CPU_ADD(name, z180_get_info, 6000000) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, z180test_program_map) \
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, cputest_io_map)

MCONFIG_START(daisy_config)
	MCONFIG_DEVICE_ADD("dev_a", daisy_get_info, 0)
	MCONFIG_DEVICE_ADD("dev_b", daisy_get_info, 0)
	MCONFIG_DEVICE_ADD("dev_c", daisy_get_info, 0)
	Z180TEST_CPU("maincpu")
	MCONFIG_DEVICE_CONFIG(daisy_chain)
MCONFIG_END

constexpr game_driver daisy_driver = make_test_driver("z180daisy", daisy_config);

// After reset the MMU maps logical 8000h to physical 8000h, so a case can load its program here
// without setting up the MMU first.
constexpr uint16_t CODE = 0x8000;   // where the cases' programs go

// A megabyte of RAM; cases start with AF = 0, SP = F000h and PC at 8000h.
const cpu_test_core z180_core = { z180_get_info, 6000000, 20, 8, 16, nullptr, CODE, { { "AF", 0 }, { "SP", 0xf000 } },
	                              ASM_Z80, nullptr, zilog_registers<z180_state, &z180_state::ea, &z180_state::R>() };

// An internal register in the state table.
constexpr int IO(int reg) { return Z180_IOREGS + reg; }

// Adds Z180 shortcuts to the common fixture. A plain boot() leaves the reset values, with PC and
// SP at 0 and AF at 0040h, and not those listed in z180_core. A test that works without cpu_case
// therefore sets SP itself before anything is pushed, and sets PC when it fills memory with load()
// instead of load_asm().
class z180_cases : public zilog_fixture<z180_state>
{
protected:
	z180_cases() : zilog_fixture(z180_core) {}

	// Runs code at CODE for the given cycles (one call).
	int32_t run_code(const std::string &source, int32_t cycles)
	{
		// A source that does not assemble gives -1, so callers that expect a result above 0 fail
		// as well, and nothing is run.
		if (!load_asm(source, CODE))
			return -1;
		// The result can be larger than the budget because the last instruction is always
		// finished: 20 cycles spent in a loop of 8-cycle JRs come to 24.
		return execute(cycles);
	}

	// Takes the value from the state table without an IN0, so read masks do not apply: STAT0
	// written with 00h gives 00h here, while IN0 returns 02h.
	uint8_t io_reg(int number) { return uint8_t(reg(IO(number))); }

	// The physical address the core's translation gives a logical one.
	uint32_t translate(uint32_t logical)
	{
		// The translation function is not called by name but fetched through the core's
		// information interface. It arrives as a generic function pointer, so the cast below has
		// to match the real signature exactly.
		cpuinfo info;
		// Keeps the pointer from being indeterminate if the query leaves the field untouched.
		info.f = nullptr;
		z180_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_TRANSLATE, &info);
		auto fn = reinterpret_cast<int (*)(running_device *, int, int, offs_t *)>(info.f);
		// The function rewrites the address in place, so it works on a local copy. A result other
		// than 1 is reported as a failure, but the address is still returned to the caller.
		offs_t address = logical;
		EXPECT_EQ(fn(cpu, ADDRESS_SPACE_PROGRAM, 0, &address), 1);
		return address;
	}
};

/* ----- the MMU ----- */

TEST_F(z180_cases, MmuMapsPagesByCbarBbrAndCbr)
{
	// CBAR's low digit is the first page of the bank area, its high digit the first page of common
	// area 1. With 84h, pages 0-3 pass unchanged, pages 4-7 get BBR * 1000h added (5678h + 10000h
	// = 15678h) and pages 8-15 get CBR * 1000h (9ABCh + 20000h = 29ABCh). The low digit is
	// compared first, which is why 48h leaves page 5 untranslated although it lies above page 4.
	struct
	{
		uint8_t  cbar, bbr, cbr;
		uint32_t logical, physical;
	// clang-format off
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
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(testing::Message() << std::hex << "CBAR " << int(c.cbar) << " BBR " << int(c.bbr) << " CBR "
		                                << int(c.cbr) << " logical " << c.logical);
		boot();
		// Set through the register interface and not by OUT0, so the core has to refresh its
		// mapping on these writes too; otherwise translate would still see the mapping from reset.
		set_reg(Z180_CBAR, c.cbar);
		set_reg(Z180_BBR, c.bbr);
		set_reg(Z180_CBR, c.cbr);
		EXPECT_EQ(translate(c.logical), c.physical);
		shutdown();
	}
}

TEST_F(z180_cases, ProgramAccessesGoThroughTheMmu)
{
	// The program sits at 0100h because page 0 stays untranslated under CBAR = 84h: the OUT0
	// instructions can then change the mapping without moving the code away from under the running
	// PC.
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
	// These addresses are physical. 3FFFh and 14000h hold the bytes of logical 3FFFh and 4000h, so
	// the word load gives 1234h only if each of its two bytes is translated on its own.
	poke(0x15678, 0x5a);
	poke(0x03fff, 0x34);
	poke(0x14000, 0x12);
	poke(0x14003, 0xc3);
	load(0x28800, { 0x3e, 0x99, 0x32, 0x00, 0x50, 0xc9 });   // LD A,99h; LD (5000h),A; RET
	// More cycles than the program needs. HALT holds PC in place, so the surplus changes nothing
	// that is checked below.
	execute(400);
	EXPECT_EQ(reg(Z180_B), 0x5au);
	EXPECT_EQ(reg(Z180_HL), 0x1234u);
	EXPECT_EQ(reg(Z180_C), 0xc3u);
	EXPECT_EQ(peek(0x15000), 0x99);        // the write went to the bank area
	// Zero here shows that the store did not land at the untranslated address.
	EXPECT_EQ(peek(0x05000), 0x00);
	EXPECT_EQ(peek(0x28ffe), 0x23);        // the return address, pushed through common area 1
	EXPECT_EQ(peek(0x28fff), 0x01);
	EXPECT_EQ(reg(Z180_HALT), 1u);
	// PC stays on the HALT. The code before it is 23h bytes long and starts at 0100h, so this is
	// also the return address found on the stack above.
	EXPECT_EQ(reg(Z180_PC), 0x0123u);
}

/* ----- internal I/O registers ----- */

TEST_F(z180_cases, InternalRegistersAnswerInTheirWindow)
{
	// IOCR's top two bits place the 64 internal ports: 00h puts them at 00h-3Fh, 40h at 40h-7Fh,
	// C0h at C0h-FFh. An access inside the window also appears on the external bus, so expect_port
	// lists it too. In the 40h row, FFh written to port 44h leaves 09h in STAT0, and the later
	// write to port 04h reaches only the bus. OTDMR starts with BC = 0250h and writes 02h to port
	// 50h, then 01h to port 4Fh; the repeat adds 4 cycles to the first 6.
	run_cases({
		cpu_case("IN0 B,(3Fh) reads IOCR, after the external read").source("defb 0xed, 0x00, 0x3f").reg("B", 0x77)
			.expect_reg("B", 0x00).expect_reg("PC", CODE + 3).expect_port(false, 0x003f, 0xff).cycles(12),
		cpu_case("with IOCR = C0h port 3Fh is external").source("defb 0xed, 0x00, 0x3f").reg("IOCR", 0xc0)
			.expect_reg("B", 0xff).expect_port(false, 0x003f, 0xff).cycles(12),
		cpu_case("a port with a high byte is never internal").source("ld bc,0x1004\nld a,0xff\nout (c),a").steps(3)
			.expect_reg("STAT0", 0x00).expect_port(true, 0x1004, 0xff).cycles(9 + 6 + 10),
		cpu_case("IOCR = 40h moves STAT0 to port 44h").source("ld a,0x40\ndefb 0xed, 0x39, 0x3f\nld a,0xff\ndefb 0xed, 0x39, 0x44\ndefb 0xed, 0x39, 0x04").steps(5)
			.expect_reg("STAT0", 0x09).expect_reg("IOCR", 0x40).expect_port(true, 0x003f, 0x40).expect_port(true, 0x0044, 0xff).expect_port(true, 0x0004, 0xff).cycles(6 + 13 + 6 + 13 + 13),
		cpu_case("TSTIO tests port C against n").source("defb 0xed, 0x74, 0x0f").reg("BC", 0x0040).reg("IOCR", 0x40).reg("F", CF)
			.expect_reg("F", ZF | PF | CF).expect_port(false, 0x0040, 0xff).cycles(12),
		cpu_case("OTIM writes port C alone").source("defb 0xed, 0x83").reg("BC", 0x0150).reg("HL", 0x2000).mem(0x2000, { 0xab })
			.expect_reg("BC", 0x0051).expect_reg("HL", 0x2001).expect_reg("F", ZF | NF).expect_port(true, 0x0050, 0xab).cycles(6),
		cpu_case("OTDMR repeats until B is 0").source("defb 0xed, 0x9b").reg("BC", 0x0250).reg("HL", 0x2001).mem(0x2000, { 0x01, 0x02 }).steps(2)
			.expect_reg("BC", 0x004e).expect_reg("HL", 0x1fff).expect_reg("F", ZF | NF).expect_reg("PC", CODE + 2).expect_port(true, 0x0050, 0x02).expect_port(true, 0x004f, 0x01).cycles(6 + 4 + 6),
	});
}

// Writes a register with OUT0, reads it back with IN0 and checks both the state table and the
// value read, since a register can mask bits on the way in and again on the way out.
TEST_F(z180_cases, RegisterReadAndWriteRules)
{
	struct
	{
		const char *name;
		int         reg;
		uint8_t     written;
		// The table's value after the run, with masked bits dropped and fixed bits forced: 00h
		// written to DSTAT is kept as 30h.
		uint8_t     stored;
		// The value IN0 puts in B. It can differ from the stored one: CMR holding FFh reads as
		// 80h.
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
		// ED 39 n is OUT0 (n),A and ED 00 n is IN0 B,(n). With 6 cycles for the LD, 13 for the
		// write and 12 for the read, the budget covers exactly these three instructions.
		source << "ld a," << int(c.written) << "\ndefb 0xed, 0x39, " << c.reg << "\ndefb 0xed, 0x00, " << c.reg;
		// The first CMR row is about the value left by reset. Writing its 00h would replace the
		// 7Fh it expects, so this row only reads.
		if (c.reg != Z180_CMR || c.written != 0)
			EXPECT_GT(run_code(source.str(), 6 + 13 + 12), 0);
		else
			EXPECT_GT(run_code("defb 0xed, 0x00, 0x1e", 12), 0);   // CMR read without a write
		// The table is examined after the read, so the two can differ in time as well: 40h written
		// to DSTAT reads back as 71h, then channel 0 ends because BCR0 is 0, DE0 drops and 31h
		// remains.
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
	// The pairs run in the order given, at 5 bytes and 19 cycles each. A keeps the last value
	// written, and code appended to the list may rely on that.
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
	// TCR comes last in the list, so the timer cannot count while its reload value and counter are
	// still being filled in byte by byte.
	ASSERT_TRUE(load_asm(setup + "loop: jr loop", CODE));
	const int32_t setup_cycles = 5 * (6 + 13);
	// The budget ends exactly with the OUT0 to TCR: the timer is enabled but has not counted yet.
	EXPECT_EQ(execute(setup_cycles), setup_cycles);
	EXPECT_EQ(z->prt_count[0], 2);
	execute(20);   // JR: 8 cycles each, so 24
	EXPECT_EQ(z->prt_count[0], 1);
	EXPECT_EQ(z->prt_tif[0], 0);
	// Three more JRs make 48 cycles since TDE0 was set. The second 20-cycle tick takes the count
	// from 1 to 0, and the value from RLDR0 replaces it before the call returns.
	execute(20);
	EXPECT_EQ(z->prt_count[0], 2);   // never seen at 0
	EXPECT_EQ(z->prt_tif[0], 1);
	EXPECT_EQ(z->prt_count[1], 0xffff);   // timer 1 is off
}

// Ticks follow the cycles really run, not the budget: 100 becomes 34 NOPs or 102 cycles and 5
// ticks, 39 is 13 NOPs and 1 tick, and 17 becomes 18 cycles, still short of the first tick.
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
		// The largest budget needs 34 of these NOPs, so PC cannot run off the end of the block.
		load(CODE, std::vector<uint8_t>(200, 0x00));   // NOPs, 3 cycles each
		set_reg(Z180_PC, CODE);
		execute(c.budget);
		// The counter starts at FFFFh after reset and counts down, so the difference is the number
		// of ticks.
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
		// The flags expected after the reads. A flag falls at the second read out of TCR and its
		// own timer's counter, and a TCR read counts for both timers: TCR then TMDR0L completes
		// the pair for timer 0 and leaves timer 1 with one read.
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
		// Both flags are raised by hand. The timers are off after reset, so neither flag can be
		// raised again during the reads.
		z->prt_tif[0] = z->prt_tif[1] = 1;
		// Room for two 12-cycle IN0s; the row with a single read goes on into the memory behind
		// it.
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
	// The exact cost of the two OUT0 pairs, the latching read, the write and the second read.
	execute(2 * 19 + 12 + 13 + 12);
	EXPECT_EQ(reg(Z180_B), 0x34u);
	EXPECT_EQ(reg(Z180_C), 0x12u);
	// The write changed the counter's high byte at once, from 1234h to 3434h, while C still
	// received the 12h latched earlier. Timer 1 is off, so no tick disturbs the value.
	EXPECT_EQ(z->prt_count[1], 0x3434);
}

TEST_F(z180_cases, TimerInterruptVectorsThroughIlAndI)
{
	boot();
	// TCR = 11h sets TIE0 as well as TDE0. With both the reload value and the counter at 1, the
	// first tick already raises the flag.
	ASSERT_TRUE(load_asm(out0_list({ { Z180_IL, 0x40 }, { Z180_RLDR0L, 1 }, { Z180_RLDR0H, 0 }, { Z180_TMDR0L, 1 },
	                                 { Z180_TMDR0H, 0 }, { Z180_TCR, 0x11 } }) +
	                     "ld a,0x80\nld i,a\nim 2\nei\nloop: jr loop", 0x0100));
	set_reg(Z180_SP, 0xf000);
	load(0x8044, { 0x00, 0x30 });   // the timer 0 vector
	load(0x3000, { 0x76 });
	// The sum covers the six register writes, LD A, LD I,A, IM 2 and EI. The extra 40 cycles leave
	// room for the tick, the acceptance and the HALT at 3000h, where PC then stays.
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
		// A 20-bit address is spread over three registers, low byte first: 40003h becomes 03h, 00h
		// and 04h.
		const int regs[] = { Z180_SAR0L, Z180_SAR0H, Z180_SAR0B, Z180_DAR0L, Z180_DAR0H, Z180_DAR0B };
		const uint32_t values[] = { src & 0xff, (src >> 8) & 0xff, src >> 16, dst & 0xff, (dst >> 8) & 0xff, dst >> 16 };
		for (int i = 0; i < 6; i++)
			set_reg(IO(regs[i]), values[i]);
		set_reg(IO(Z180_BCR0L), count & 0xff);
		set_reg(IO(Z180_BCR0H), count >> 8);
		set_reg(IO(Z180_DMODE), dmode);
		// Put straight into the table, so OUT0's rule that DWE0 must be clear to start a transfer
		// does not apply. The default 71h has DE0, both DWE bits and DME set; the transfer begins
		// with the next execute.
		set_reg(IO(Z180_DSTAT), dstat);
	}
	// Bytes still to be moved, joined from the two halves of the count.
	uint16_t bcr0() { return uint16_t(io_reg(Z180_BCR0L) | (io_reg(Z180_BCR0H) << 8)); }
};

TEST_F(z180_dma, BurstMovesTwoBytesPerCallAndNoInstruction)
{
	boot();
	load(0x40000, { 0x11, 0x22, 0x33, 0x44 });
	// NOPs at PC make a stray instruction visible: it would advance PC and add 3 cycles to the
	// total.
	load(CODE, std::vector<uint8_t>(16, 0x00));
	set_reg(Z180_PC, CODE);
	channel0(0x40003, 0x50000, 4, 0x04);   // source down, destination up, burst
	// Two bytes at 6 cycles each. The source runs down from 40003h, so 44h arrives first and then
	// 33h, leaving SAR0 at 40001h and DAR0 at 50002h.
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
	// A NOP and a byte take 3 + 6 = 9 cycles. That leaves 3 of the 12, enough to start a second
	// pair, which is finished and brings the total to 18.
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
	// The channel's low vector byte is IL + 08h, so with I = 12h the entry is read from 1208h.
	load(0x1208, { 0x00, 0x30 });   // the DMA 0 vector: I = 12h, IL = 0
	load(0x3000, std::vector<uint8_t>(16, 0x00));
	set_reg(Z180_PC, CODE);
	set_reg(Z180_SP, 0xf000);
	set_reg(Z180_I, 0x12);
	set_reg(Z180_IFF1, 1);
	// 75h is the default 71h with the interrupt enable added. One byte to move makes the first
	// transfer also the last.
	channel0(0x40000, 0x50000, 1, 0x00, 0x75);   // DIE0 too
	// The budget pays for one NOP. The byte, the end of the transfer and the acceptance follow in
	// the same call, but no instruction of the handler runs, so PC is still 3000h.
	execute(3);
	EXPECT_EQ(peek(0x50000), 0x5a);
	EXPECT_EQ(bcr0(), 0);
	EXPECT_EQ(io_reg(Z180_DSTAT) & 0x40, 0);   // DE0 off; DME stays on
	EXPECT_EQ(io_reg(Z180_DSTAT) & 0x01, 1);
	EXPECT_EQ(reg(Z180_PC), 0x3000u);
	EXPECT_EQ(reg(Z180_IOLINES) & Z180_TEND0, 0u);
	// The NOP had completed before the interrupt, so the address pushed is the one behind it.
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
	EXPECT_TRUE(ports().empty());

	// with DREQ0 up and edge-triggered requests, one byte per request
	shutdown();
	// A new machine, so the count, PC and port log of the first half do not carry over.
	boot();
	load(CODE, std::vector<uint8_t>(16, 0x00));
	set_reg(Z180_PC, CODE);
	// Two bytes are on offer, but the single request may take only the first.
	set_port_input({ 0x42, 0x43 });
	channel0(0x00080, 0x50000, 3, 0x0c);
	set_reg(IO(Z180_DCNTL), 0x01);
	set_reg(Z180_IOLINES, Z180_DREQ0);
	EXPECT_EQ(execute(6), 6);
	EXPECT_EQ(peek(0x50000), 0x42);
	EXPECT_EQ(bcr0(), 2);
	// The transfer consumes an edge-triggered request by clearing the pin, so another byte needs
	// DREQ0 to be raised again.
	EXPECT_EQ(reg(Z180_IOLINES) & Z180_DREQ0, 0u);
	EXPECT_EQ(ports(), (std::vector<bus_access>{ { false, 0x0080, 0x42 } }));
}

TEST_F(z180_dma, NmiStopsDma)
{
	boot();
	load(CODE, std::vector<uint8_t>(16, 0x00));
	// NOPs at the NMI entry keep the handler from changing anything while the channel is watched.
	load(0x0066, std::vector<uint8_t>(16, 0x00));
	set_reg(Z180_PC, CODE);
	set_reg(Z180_SP, 0xf000);
	channel0(0x40000, 0x50000, 100, 0x00);
	set_line(NMI_LINE, ASSERT_LINE);
	// The NMI leaves 1 of the 12 cycles, which still starts a NOP. A channel left running would
	// add 6 cycles for a stolen byte.
	EXPECT_EQ(execute(12), 11 + 3);   // the NMI, then one NOP without DMA
	EXPECT_EQ(io_reg(Z180_DSTAT) & 0x01, 0);
	EXPECT_EQ(bcr0(), 100);
	// Ten more NOPs: with DMA on, each would have let a byte through, so an unchanged count shows
	// that the stop lasts.
	execute(30);
	EXPECT_EQ(bcr0(), 100);   // until the program writes DSTAT again
}

TEST_F(z180_dma, Channel1MovesABytePerRequest)
{
	boot();
	load(0x60000, { 0xa1, 0xa2 });
	load(CODE, std::vector<uint8_t>(16, 0x00));
	set_reg(Z180_PC, CODE);
	// Channel 1 always has a 20-bit memory address, here 60000h, and a 16-bit I/O address, here
	// 1234h.
	set_reg(IO(Z180_MAR1L), 0x00);
	set_reg(IO(Z180_MAR1H), 0x00);
	set_reg(IO(Z180_MAR1B), 0x06);
	set_reg(IO(Z180_IAR1L), 0x34);
	set_reg(IO(Z180_IAR1H), 0x12);
	set_reg(IO(Z180_BCR1L), 2);
	// DE1, both DWE bits and DME, again put straight into the table.
	set_reg(IO(Z180_DSTAT), 0xb1);
	set_reg(IO(Z180_DCNTL), 0x00);   // memory to I/O, level-triggered
	// Raised once for both bytes: a level-triggered request is not consumed by the transfer, so
	// the pin still counts in the second call.
	set_reg(Z180_IOLINES, Z180_DREQ1);
	// A budget of 1 runs one NOP, after which the channel moves one byte for 6 cycles.
	EXPECT_EQ(execute(1), 3 + 6);
	EXPECT_EQ(reg(Z180_IOLINES) & Z180_TEND1, 0u);
	EXPECT_EQ(execute(1), 3 + 6);
	EXPECT_NE(reg(Z180_IOLINES) & Z180_TEND1, 0u);   // set on the last byte, never cleared
	EXPECT_EQ(execute(1), 3);                         // BCR1 is 0: DE1 goes off
	EXPECT_EQ(io_reg(Z180_DSTAT) & 0x80, 0);
	EXPECT_EQ(ports(), (std::vector<bus_access>{ { true, 0x1234, 0xa1 }, { true, 0x1234, 0xa2 } }));
	// The memory address advanced by two, while both port writes above went to the same 1234h.
	EXPECT_EQ(io_reg(Z180_MAR1L), 0x02);
}

/* ----- interrupts, NMI, HALT and SLP ----- */

TEST_F(z180_cases, Interrupts)
{
	// A maskable interrupt is followed by one instruction even with a budget of 1, so most totals
	// below are the acceptance plus 3 for a NOP. An NMI charges its 11 cycles first: with a budget
	// of 1 nothing follows, with 12 one NOP does.
	const std::vector<std::pair<const char *, uint64_t>> enabled = { { "IFF1", 1 }, { "IFF2", 1 } };
	// In the mode 2 row I = 12h and vector 34h give logical 1234h; CBAR = 11h and CBR = 40h move
	// it to 41234h, and the stack and handler move by 40000h too. In the HALT row 3 of 10 cycles
	// go to the HALT, and the 7 left are burnt in three steps of 3, so r ends at 1 + 3 = 4. PC
	// stays on a HALT, and leaving it pushes the address behind: 1001h for a HALT at 1000h.
	run_cases({
		cpu_case("a budget of 0 runs nothing").source("nop").budget(0).expect_reg("PC", CODE).cycles(0),
		cpu_case("mode 2 reads the vector through the MMU").source("nop").regs(enabled).reg("IM", 2).reg("I", 0x12).reg("CBAR", 0x11).reg("CBR", 0x40).mem(0x41234, { 0x00, 0x30 }).mem(0x43000, { 0x00 }).budget(1).irq(0x34)
			.expect_reg("PC", 0x3001).expect_reg("IFF1", 0).expect_reg("IFF2", 0).expect_mem(0x4effe, { 0x00, 0x80 }).expect_ack(0, 0).cycles(16 + 3),
		cpu_case("mode 1 costs 9").source("nop").regs(enabled).reg("IM", 1).budget(1).irq(0x12)
			.expect_reg("PC", 0x0039).expect_mem(0xeffe, { 0x00, 0x80 }).expect_ack(0, 0).cycles(9 + 3),
		cpu_case("mode 0 RST 38h costs 4").source("nop").regs(enabled).budget(1).irq(0xff)
			.expect_reg("PC", 0x0039).expect_mem(0xeffe, { 0x00, 0x80 }).expect_ack(0, 0).cycles(4 + 3),
		cpu_case("mode 0 RST 00h costs 3").source("nop").regs(enabled).budget(1).irq(0xc7).expect_reg("PC", 0x0001).expect_ack(0, 0).cycles(3 + 3),
		cpu_case("mode 0 CALL costs 14").source("nop").regs(enabled).budget(1).irq(0xcd1234)
			.expect_reg("PC", 0x1235).expect_reg("SP", 0xeffe).expect_mem(0xeffe, { 0x00, 0x80 }).expect_ack(0, 0).cycles(14 + 3),
		cpu_case("mode 0 JP costs 7").source("nop").regs(enabled).budget(1).irq(0xc31234)
			.expect_reg("PC", 0x1235).expect_reg("SP", 0xf000).expect_ack(0, 0).cycles(7 + 3),
		cpu_case("disabled interrupts wait").source("nop").budget(1).irq(0xff).expect_reg("PC", CODE + 1).cycles(3),
		cpu_case("EI delays the interrupt by one instruction").source("ei\nnop\nnop").reg("IM", 1).steps(3).irq(0xff)
			.expect_reg("PC", 0x0039).expect_reg("IFF1", 0).expect_mem(0xeffe, { 0x02, 0x80 }).expect_ack(0, 6).cycles(3 + 3 + 9 + 3),
		cpu_case("NMI: 11 cycles, IFF1 into IFF2, the budget used up").source("nop").regs(enabled).budget(1).nmi()
			.expect_reg("PC", 0x0066).expect_reg("IFF1", 0).expect_reg("IFF2", 1).expect_mem(0xeffe, { 0x00, 0x80 }).cycles(11),
		cpu_case("NMI, then the rest of the budget").source("nop").budget(12).nmi().expect_reg("PC", 0x0067).cycles(11 + 3),
		cpu_case("NMI leaves HALT").reg("PC", 0x1000).reg("HALT", 1).mem(0x1000, { 0x76 }).budget(1).nmi()
			.expect_reg("PC", 0x0066).expect_reg("HALT", 0).expect_mem(0xeffe, { 0x01, 0x10 }).cycles(11),
		cpu_case("HALT with 10 cycles left: 3, then a burn of 9").source("halt").reg("r", 0).budget(10)
			.expect_reg("PC", CODE).expect_reg("HALT", 1).expect_reg("r", 4).cycles(12),
		cpu_case("an interrupt leaves HALT behind it").source("ei\nhalt\nnop").reg("IM", 1).steps(3).irq(0xff)
			.expect_reg("HALT", 0).expect_reg("PC", 0x0039).expect_mem(0xeffe, { 0x02, 0x80 }).expect_ack(0, 6).cycles(3 + 3 + 9 + 3),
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
	// The line is still asserted, but the edge has been used, so an ordinary NOP runs.
	EXPECT_EQ(execute(1), 3);
	// Only a drop and a new rise make the second edge that the next call takes.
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
	// Enabled only once all three lines are up, so the choice between them is made by priority and
	// not by arrival.
	set_reg(Z180_IFF1, 1);
	execute(1);
	EXPECT_EQ(reg(Z180_PC), 0x0039u);   // INT0 first
	// The line has to drop or INT0 would win again, and IFF1 has to be set again because the
	// acceptance cleared it. The same two steps follow INT1.
	set_line(0, CLEAR_LINE);
	set_reg(Z180_IFF1, 1);
	execute(1);
	EXPECT_EQ(reg(Z180_PC), 0x3101u);   // then INT1, 16 cycles, no acknowledge
	set_line(1, CLEAR_LINE);
	set_reg(Z180_IFF1, 1);
	EXPECT_EQ(execute(1), 16 + 3);
	EXPECT_EQ(reg(Z180_PC), 0x3201u);
	// Three interrupts were taken, but only INT0 ran an acknowledge cycle.
	EXPECT_EQ(int(acks().size()), 1);
}

TEST_F(z180_cases, SlpEndsTheSliceAndAnInterruptReturnsBehindIt)
{
	boot();
	ASSERT_TRUE(load_asm("im 1\nei\nnop\ndefb 0xed, 0x76\nld a,0x55", CODE));
	set_reg(Z180_SP, 0xf000);
	load(0x0038, std::vector<uint8_t>(4, 0x00));
	// SLP gives up the rest of the slice, so the call reports the whole budget as used.
	EXPECT_EQ(execute(100), 100);   // IM 1, EI, NOP, then SLP ends the slice
	// Unlike HALT, SLP leaves PC behind itself: 2 + 1 + 1 + 2 bytes from the start. An acceptance
	// that stepped PC on, as it must for HALT, would skip a byte here.
	EXPECT_EQ(reg(Z180_PC), CODE + 6u);
	// The core marks sleep with 2, where HALT uses 1; the interrupt has to clear either.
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
	// The chain's devices are reached through their state, so the test can set what dev_b reports
	// and count the calls made to it.
	daisy_device *b = daisy_token(harness().device("dev_b"));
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
	// With a chain attached, the level passed to set_line does not decide: now a device is
	// pending, and even CLEAR_LINE below brings the input up, because the call makes the core ask
	// the chain again.
	b->state = DAISY_PENDING;
	set_line(0, CLEAR_LINE);
	EXPECT_EQ(z->irq_state[0], 1);
	// One call takes the interrupt and the RETI behind it. The vector is read from 1234h, built
	// from I = 12h and dev_b's 34h, and RETI returns to the untouched program.
	execute(1);
	EXPECT_EQ(reg(Z180_PC), uint64_t(CODE));   // the vector from dev_b, then its RETI
	EXPECT_EQ(b->acks, 1);
	EXPECT_EQ(b->retis, 1);
	EXPECT_EQ(reg(Z180_IFF1), 0u);             // RETI leaves IFF1 as the acceptance left it

	daisy_device *a = daisy_token(harness().device("dev_a"));
	// Booting may already have reset the device, so the CPU's reset is checked as one more than
	// the count so far.
	const int resets = a->resets;
	device_call_reset(cpu);
	EXPECT_EQ(a->resets, resets + 1);
}

/* ----- the instructions where the Z180 differs ----- */

TEST_F(z180_cases, FlagsAndOwnInstructions)
{
	// The F values show where Y (20h) and X (08h) come from. CP 08h with A = 30h gives 28h, so
	// both are set, and with H and N that is 3Ah. ADD HL,DE clears them: from FFh only S, Z and
	// P/V survive, and the half carry makes D4h. RRCA of 29h takes 28h from the old A plus the
	// carry. MLT multiplies the halves of a pair, 12h * 34h = 03A8h for SP, and leaves F alone.
	run_cases({
		cpu_case("ADD HL,DE clears Y and X").source("add hl,de").reg("HL", 0x0fff).reg("DE", 0x0001).reg("F", 0xff)
			.expect_reg("HL", 0x1000).expect_reg("F", 0xd4).cycles(7),
		cpu_case("CP takes Y and X from the difference").source("cp 0x08").reg("A", 0x30).expect_reg("A", 0x30).expect_reg("F", 0x3a).cycles(6),
		cpu_case("CP (HL) likewise").source("cp (hl)").reg("A", 0x30).reg("HL", 0x2000).mem(0x2000, { 0x08 }).expect_reg("F", 0x3a).cycles(6),
		cpu_case("SCF drops the old Y and X").source("scf").reg("A", 0x00).reg("F", 0x28).expect_reg("F", 0x01).cycles(3),
		cpu_case("CCF takes Y and X from A").source("ccf").reg("A", 0x28).reg("F", 0x01).expect_reg("F", 0x38).cycles(3),
		cpu_case("RRCA takes Y and X from A before the rotation").source("rrca").reg("A", 0x29).expect_reg("A", 0x94).expect_reg("F", 0x29).cycles(3),
		cpu_case("SBC HL,HL with the carry").source("sbc hl,hl").reg("HL", 0x1234).reg("F", CF)
			.expect_reg("HL", 0xffff).expect_reg("F", 0x93).cycles(10),
		cpu_case("SBC HL,HL without").source("sbc hl,hl").reg("HL", 0x1234).expect_reg("HL", 0x0000).expect_reg("F", 0x42).cycles(10),
		cpu_case("ADC HL,BC clears Y and X").source("adc hl,bc").reg("HL", 0x2800).reg("BC", 0x0800)
			.expect_reg("HL", 0x3000).expect_reg("F", HF).cycles(10),
		cpu_case("NEG in slot 54").source("defb 0xed, 0x54").reg("A", 0x01).expect_reg("A", 0xff).expect_reg("F", 0xbb).cycles(6),
		cpu_case("ED 4C is MLT BC").source("defb 0xed, 0x4c").reg("BC", 0xffff).reg("F", 0x55)
			.expect_reg("BC", 0xfe01).expect_reg("F", 0x55).cycles(17),
		cpu_case("MLT SP").source("defb 0xed, 0x7c").reg("SP", 0x1234).expect_reg("SP", 0x03a8).cycles(17),
		cpu_case("TST B leaves A and clears the carry").source("defb 0xed, 0x04").reg("A", 0x0f).reg("B", 0xf0).reg("F", 0xff)
			.expect_reg("A", 0x0f).expect_reg("F", ZF | HF | PF).cycles(9),
		cpu_case("TST L costs 10").source("defb 0xed, 0x2c").reg("A", 0x80).reg("L", 0x80).expect_reg("F", SF | HF).cycles(10),
		cpu_case("TST (HL)").source("defb 0xed, 0x34").reg("A", 0xff).reg("HL", 0x2000).mem(0x2000, { 0x81 }).expect_reg("F", SF | HF | PF).cycles(9),
		cpu_case("TST n").source("defb 0xed, 0x64, 0x03").reg("A", 0x01).expect_reg("F", HF).expect_reg("PC", CODE + 3).cycles(6),
		cpu_case("IM 1 is ED 56 alone").source("defb 0xed, 0x56").expect_reg("IM", 1).cycles(6),
		cpu_case("IM 2 in slot 7E").source("defb 0xed, 0x7e").expect_reg("IM", 2).cycles(6),
		cpu_case("RETN copies IFF2 into IFF1").source("retn").reg("SP", 0xe000).reg("IFF2", 1).mem(0xe000, { 0x34, 0x12 })
			.expect_reg("PC", 0x1234).expect_reg("IFF1", 1).cycles(12),
		cpu_case("RETI leaves IFF1").source("reti").reg("SP", 0xe000).reg("IFF2", 1).mem(0xe000, { 0x34, 0x12 })
			.expect_reg("PC", 0x1234).expect_reg("IFF1", 0).cycles(12),
		cpu_case("INI with C = FFh carries into H and C").port_input({ 0x01 }).source("ini").reg("BC", 0x02ff).reg("HL", 0x2000)
			.expect_reg("BC", 0x01ff).expect_reg("HL", 0x2001).expect_reg("F", HF | CF).expect_mem(0x2000, { 0x01 }).expect_port(false, 0x02ff, 0x01).cycles(12),
		cpu_case("IND: P/V from the parity tables").port_input({ 0x01 }).source("ind").reg("BC", 0x0200).reg("HL", 0x2000)
			.expect_reg("BC", 0x0100).expect_reg("HL", 0x1fff).expect_reg("F", PF).expect_port(false, 0x0200, 0x01).cycles(12),
		cpu_case("OUTI to zero").source("outi").reg("BC", 0x0150).reg("HL", 0x20ff).mem(0x20ff, { 0x80 })
			.expect_reg("BC", 0x0050).expect_reg("HL", 0x2100).expect_reg("F", ZF | NF).expect_port(true, 0x0050, 0x80).cycles(12),
		cpu_case("JP NZ not taken costs 6").source("jp nz,0x1234").reg("F", ZF).expect_reg("PC", CODE + 3).cycles(6),
		cpu_case("JP NZ taken costs 6 too").source("jp nz,0x1234").expect_reg("PC", 0x1234).cycles(6),
		cpu_case("CALL Z taken costs 16").source("call z,0x2000").reg("F", ZF)
			.expect_reg("PC", 0x2000).expect_reg("ea", 0x2000).expect_mem(0xeffe, { 0x03, 0x80 }).cycles(16),
		cpu_case("CALL NZ not taken").source("call nz,0x2000").reg("F", ZF).reg("ea", 0x7777)
			.expect_reg("PC", CODE + 3).expect_reg("ea", 0x7777).cycles(6),
		cpu_case("DJNZ taken costs 9").source("djnz $").reg("B", 2).expect_reg("PC", CODE).expect_reg("B", 1).cycles(9),
		cpu_case("LDIR repeats for 12 + 4").source("ldir").reg("HL", 0x2000).reg("DE", 0x3000).reg("BC", 2).expect_reg("PC", CODE).cycles(16),
		cpu_case("ED 77 is a 6-cycle no-operation").source("defb 0xed, 0x77").reg("AF", 0x1234).reg("r", 0)
			.expect_reg("AF", 0x1234).expect_reg("r", 2).expect_reg("PC", CODE + 2).messages(1).cycles(6),
	});
}

TEST_F(z180_cases, BlockInputOfZeroWithCZeroCarries)
{
	// The expected carries follow from adding the byte read to C - 1: 0 + 0 - 1 falls below zero
	// and sets H and C. The IND row above reads 01h, reaches exactly 0 and sets neither.
	run_case(cpu_case("IND with C = 0 and a 0 read").port_input({ 0x00 }).source("ind").reg("BC", 0x0200).reg("HL", 0x2000)
	         .expect_reg("BC", 0x0100).expect_reg("F", HF | CF).expect_port(false, 0x0200, 0x00).cycles(12));
}

TEST_F(z180_cases, BitTakesEveryFlagButHAndCFromTheTable)
{
	// S, Y and X follow the tested bit alone: BIT 0 of 29h gives only H, although A has bits 5 and
	// 3 set, while BIT 5 of 20h sets Y. A clear bit sets Z and P/V together, and with H that is
	// 54h. The old carry is kept.
	run_cases({
		cpu_case("BIT 0,A").source("bit 0,a").reg("A", 0x29).expect_reg("F", 0x10).cycles(6),
		cpu_case("BIT 7,B").source("bit 7,b").reg("B", 0x80).expect_reg("F", 0x90).cycles(6),
		cpu_case("BIT 5,(HL)").source("bit 5,(hl)").reg("HL", 0x2000).reg("F", CF).mem(0x2000, { 0x20 }).expect_reg("F", 0x31).cycles(9),
		cpu_case("BIT 3,(HL)").source("bit 3,(hl)").reg("HL", 0x2000).mem(0x2000, { 0x08 }).expect_reg("F", 0x18).cycles(9),
		cpu_case("BIT 0,(HL) of a clear bit").source("bit 0,(hl)").reg("HL", 0x2000).mem(0x2000, { 0xfe }).expect_reg("F", 0x54).cycles(9),
		cpu_case("SLL (HL)").source("sll (hl)").reg("HL", 0x2000).mem(0x2000, { 0x80 }).expect_reg("F", CF).expect_mem(0x2000, { 0x01 }).cycles(13),
		cpu_case("RES on a register").source("res 1,c").reg("C", 0xff).expect_reg("C", 0xfd).cycles(7),
	});
}

TEST_F(z180_cases, IndexPages)
{
	// A DD or FD prefix that does not apply logs a message and costs 4 in place of the
	// instruction's base time: LD BC,nn takes 4 in all, and a taken CALL adds its 10 extra cycles
	// for 14. Of two prefixes the last one wins. Index sums wrap at 16 bits, FFF0h + 20h = 0010h,
	// and BIT on (IX+d) takes Y and X from the high byte of that address.
	run_cases({
		cpu_case("ADD IX,BC clears Y and X").source("add ix,bc").reg("IX", 0x2fff).reg("BC", 0x0001)
			.expect_reg("IX", 0x3000).expect_reg("F", 0x10).cycles(10),
		cpu_case("ADD IY,IY").source("add iy,iy").reg("IY", 0x8000).expect_reg("IY", 0x0000).expect_reg("F", 0x01).cycles(10),
		cpu_case("CP IXl from the difference").source("defb 0xdd, 0xbd").reg("A", 0x30).reg("IX", 0x0008)
			.expect_reg("A", 0x30).expect_reg("F", 0x3a).cycles(9),
		cpu_case("CP (IY+d)").source("cp (iy+1)").reg("A", 0x30).reg("IY", 0x2000).mem(0x2001, { 0x08 })
			.expect_reg("F", 0x3a).expect_reg("ea", 0x2001).cycles(14),
		cpu_case("LD IX,nn counts R three times").source("ld ix,0x1234").reg("r", 0x10)
			.expect_reg("IX", 0x1234).expect_reg("r", 0x13).expect_reg("PC", CODE + 4).cycles(12),
		cpu_case("LD IXh,IXh changes nothing but R").source("defb 0xdd, 0x64").reg("r", 0).reg("IX", 0x1234)
			.expect_reg("IX", 0x1234).expect_reg("r", 3).cycles(9),
		cpu_case("DD 01 runs LD BC,nn for 4").source("defb 0xdd, 0x01, 0x34, 0x12").reg("r", 0)
			.expect_reg("BC", 0x1234).expect_reg("r", 2).expect_reg("PC", CODE + 4).messages(1).cycles(4),
		cpu_case("DD FD 21 loads IY").source("defb 0xdd, 0xfd, 0x21, 0x34, 0x12").reg("r", 0).budget(16)
			.expect_reg("IY", 0x1234).expect_reg("IX", 0xffff).expect_reg("r", 4).messages(1).cycles(16),
		cpu_case("FD DD 21 loads IX").source("defb 0xfd, 0xdd, 0x21, 0x34, 0x12").budget(16)
			.expect_reg("IX", 0x1234).expect_reg("IY", 0xffff).messages(1).cycles(16),
		cpu_case("DD CB d C6 sets a bit at IX + d").source("defb 0xdd, 0xcb, 0x20, 0xc6").reg("IX", 0xfff0).reg("r", 0).mem(0x0010, { 0x80 })
			.expect_reg("ea", 0x0010).expect_reg("r", 3).expect_mem(0x0010, { 0x81 }).cycles(19),
		cpu_case("DD CB d 46 tests at 15").source("bit 0,(ix+1)").reg("IX", 0x2000).mem(0x2001, { 0x01 })
			.expect_reg("F", HF | ((0x2001 >> 8) & (YF | XF))).cycles(15),
		cpu_case("DD 76 halts on the 76").source("defb 0xdd, 0x76").expect_reg("PC", CODE + 1).expect_reg("HALT", 1).messages(1).cycles(4),
		cpu_case("DD 37 is the Z180's SCF").source("defb 0xdd, 0x37").reg("F", 0x28).expect_reg("F", 0x01).messages(1).cycles(4),
		cpu_case("DD C4 not taken costs 4").source("defb 0xdd, 0xc4, 0x00, 0x20").reg("F", ZF).expect_reg("PC", CODE + 4).messages(1).cycles(4),
		cpu_case("DD C4 taken costs 4 + 10").source("defb 0xdd, 0xc4, 0x00, 0x20")
			.expect_reg("PC", 0x2000).expect_mem(0xeffe, { 0x04, 0x80 }).messages(1).cycles(14),
		cpu_case("DD ED 44 negates for 4 + 6").source("defb 0xdd, 0xed, 0x44").reg("A", 0x01).reg("r", 0)
			.expect_reg("A", 0xff).expect_reg("r", 3).messages(1).cycles(10),
	});
}

TEST_F(z180_cases, UndefinedOpcodeMessages)
{
	boot();
	// Three instructions back to back, of 3, 2 and 3 bytes; each execute(1) below runs one of
	// them. A wrong length would shift the bytes named in the later messages.
	load(CODE, { 0xdd, 0x3e, 0x42, 0xed, 0x80, 0xfd, 0xed, 0x44 });
	set_reg(Z180_PC, CODE);
	execute(1);   // DD 3E 42: LD A,42h without the prefix
	EXPECT_EQ(execute(1), 6);   // ED 80
	execute(1);   // FD ED 44
	// 42h was loaded despite the prefix and then negated: 100h - 42h = BEh.
	EXPECT_EQ(reg(Z180_A), 0xbeu);
	// After a DD or FD prefix the message names the two bytes behind it, not the prefix itself.
	const std::vector<std::string> expected = {
		"Z180 'maincpu' ill. opcode $3e $42\n",
		"Z180 'maincpu' ill. opcode $ed $80\n",
		"Z180 'maincpu' ill. opcode $ed $44\n",
	};
	EXPECT_EQ(logged(), expected);
}

TEST_F(z180_cases, PcAdvanceMatchesDisassembledLength)
{
	check_pc_advance(zilog_pc_advance_plan());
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

	// The core keeps bit 7 of R apart from the seven bits that count refreshes, so a write splits
	// the value and a read joins it again.
	set_reg(Z180_R, 0xff);
	EXPECT_EQ(z->R, 0x7f);
	EXPECT_EQ(z->R2, 0x80);
	EXPECT_EQ(reg(Z180_R), 0xffu);

	// the debugger sets the input pins and sees the live word
	z->IOLINES = Z180_TEND0;
	// Only the bits in 00FF07h take the written ones. TEND0, set directly in the state just
	// before, has to survive the write.
	set_reg(Z180_IOLINES, 0xffffff);
	EXPECT_EQ(z->IOLINES, 0x00ff07u | Z180_TEND0);
	z->IOLINES = Z180_TEND1;
	EXPECT_EQ(reg(Z180_IOLINES), uint64_t(Z180_TEND1));

	// an MMU register written by the debugger remaps at once
	set_reg(Z180_CBAR, 0x00);
	// CBAR = 00h puts every page in common area 1, so 0100h moves up by 33h * 1000h.
	set_reg(Z180_CBR, 0x33);
	EXPECT_EQ(translate(0x0100), 0x33100u);
}

TEST_F(z180_cases, ResetState)
{
	boot();
	EXPECT_EQ(reg(Z180_AF), 0x0040u);
	EXPECT_EQ(reg(Z180_IX), 0xffffu);
	EXPECT_EQ(reg(Z180_IY), 0xffffu);
	// The OR is 0 only if all four registers are.
	EXPECT_EQ(reg(Z180_PC) | reg(Z180_SP) | reg(Z180_IM) | reg(Z180_IFF1), 0u);
	EXPECT_EQ(z->prt_count[0], 0xffff);
	EXPECT_EQ(z->prt_count[1], 0xffff);
	// clang-format off
	const std::pair<int, uint8_t> values[] = {
		{ Z180_CNTLA0, 0x10 }, { Z180_CNTLB1, 0x07 }, { Z180_CNTR, 0x07 }, { Z180_RLDR0L, 0xff }, { Z180_RLDR1L, 0x00 },
		{ Z180_CMR, 0x7f }, { Z180_DSTAT, 0x30 }, { Z180_ITC, 0x01 }, { Z180_RCR, 0xc0 }, { Z180_CBAR_REG, 0xf0 },
		{ Z180_IOCR, 0x00 },
	};
	// clang-format on
	for (const auto &v : values)
		EXPECT_EQ(io_reg(v.first), v.second) << v.first;

	// cycle tables set through set-info last until the next reset
	static const uint8_t slow[256] = { 99 };
	cpuinfo info;
	// The information field is not const, hence the cast. Entry 0 belongs to opcode 00h, so a
	// single NOP shows whether the table is in use.
	info.p = const_cast<uint8_t *>(slow);
	cpu_get_class_header(cpu)->set_info(cpu, CPUINFO_PTR_Z180_CYCLE_TABLE + 0, &info);
	load(0, { 0x00 });
	EXPECT_EQ(execute(1), 99);
	// Reset also returns PC to 0, so the same NOP runs again, now at its normal cost.
	device_call_reset(cpu);
	EXPECT_EQ(execute(1), 3);
}

TEST_F(z180_cases, BurnCostsThreeCyclesAStep)
{
	boot();
	cpuinfo info;
	// The burn function is called directly, outside execute, so the loop supplies the cycle
	// counter itself.
	z180_get_info(cpu->baseconfig, cpu, CPUINFO_FCT_BURN, &info);
	auto burn = reinterpret_cast<cpu_burn_func>(info.f);
	struct
	{
		// Requests are rounded up to whole steps of 3, and each step also counts R once: 4 cycles
		// cost 6 and add 2. Zero and negative requests do nothing.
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

TEST_F(z180_cases, FlagsText)
{
	boot();
	set_reg("AF", 0x00a5);
	// A5h is 1010 0101: bits 7, 5, 2 and 0 show their letters and the clear ones show dots.
	EXPECT_STREQ(device_get_info_string(cpu, CPUINFO_STR_FLAGS), "S.5..P.C");
}

/* ----- the instruction exerciser ----- */

class z180_exerciser : public ::testing::TestWithParam<const char *>
{
};

TEST_P(z180_exerciser, ZexdocPassesEveryGroup)
{
	// The parameter is appended to the command line, so the empty string adds no option and gives
	// the run with the identity mapping.
	check_zexdoc(Z80CPM_PATH, std::string("-cpu z180 ") + GetParam());
}

// Once with the identity mapping, once 5A000h up in physical memory.
INSTANTIATE_TEST_SUITE_P(Mapping, z180_exerciser, ::testing::Values("", "-base 0x5a000"));

} // namespace
