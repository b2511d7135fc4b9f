// test_psx.cpp - the PlayStation records on a BIOS stand-in of ours: the
// interrupt controller, the root counters, the DMA controller, the CD-ROM
// register model, the executable quickload (PS-X EXE, CPE, PSF), the SPU's
// tone and the save state of a drawing program.
#include "psxprog.h"
#include "systest.h"

#include "outside_tool.h"

#include "drux/drivers/psx.h"
#include "drux/machine/psx.h"
#include "emu/cpu/mips/psx.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/memory.h"
#include "emu/mconfig.h"
#include "emu/video.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Assembled on the first call and kept in a function static, so the tests share one copy. An
// assembly that fails leaves the vector empty, which callers have to check before they start a
// machine on it.
std::vector<uint8_t> bios_image()
{
	static const std::vector<uint8_t> bytes = sys_assemble(ASM_MIPS1, psx_bios_source(), kPsxBios);
	return bytes;
}

// The origin must be the address the bytes are later loaded at, because absolute references such
// as the la in spu_key_voice are fixed when the text is assembled.
std::vector<uint8_t> program_text(const std::string &body, uint32_t org = kPsxExeOrg)
{
	return sys_assemble(ASM_MIPS1, psx_program_source(body), org);
}

std::string as_string(const std::vector<uint8_t> &bytes) { return std::string(bytes.begin(), bytes.end()); }

// psu on our BIOS, with a quickload file when one is given.
sys_setup psu_setup(const std::vector<uint8_t> &quickload = {}, const char *name = "prog.exe")
{
	// The bios option has to name the same revision as the ROM file: 2.2A belongs to ps-22a.bin.
	// The file name's extension matters too, since the smallest size accepted at mount differs
	// between .exe, .cpe and .psf.
	sys_setup how;
	how.roms = { { "ps-22a.bin", bios_image() } };
	how.options = { { "bios", "2.2A" } };
	if (!quickload.empty())
		how.media = { { "quickload", name, as_string(quickload) } };
	return how;
}

// Turns a count of PSX_TICK_HZ ticks into emulated time for run_for. The limits in the counter and
// DMA tests are all given in this unit.
attotime ticks(uint32_t n) { return attotime_multiply(attotime_in_hz(PSX_TICK_HZ), n); }

// These go through the CPU's program space, so they reach the register handlers with their side
// effects: a write to I_STAT acknowledges interrupts and a read of a DMA slot may log. Use ram()
// and set_ram() to touch RAM directly.
uint32_t rd(sys_machine &m, offs_t a) { return memory_read_dword_32le(m.program(), a); }
void wr(sys_machine &m, offs_t a, uint32_t d) { memory_write_dword_32le(m.program(), a, d); }
uint32_t reg(sys_machine &m, int r) { return uint32_t(device_get_info_int(m.cpu(), CPUINFO_REGISTER + r)); }

// The test BIOS leaves this mark in RAM when it gets as far as its idle loop. The quickload tests
// use it in both directions: present after a refused file, absent when a program took over.
bool bios_idle(sys_machine &m) { return rd(m, kPsxBiosWord) == kPsxBiosMark; }

TEST(PsxRecords, ParentsFlagsAndBiosLists)
{
	const uint32_t flags = 0x00000080 | 0x00000400;   // imperfect graphics and sound
	sys_expect_record("psj", "0", flags, { "Sony PlayStation (Japan)", "1994", "Sony Computer Entertainment Inc.",
	                                       "1.0J", "ps-10j.bin", "3b601fc8", "4.3J", "psone-43j.bin",
	                                       "339a48f4fcf63e10b5b867b8c93cfd40945faf6c" });
	sys_expect_record("pse", "psj", flags, { "Sony PlayStation (Europe)", "1995", "2.0E", "ps-20e.bin", "4.5E",
	                                         "psone-45e.bin", "76b880e5" });
	sys_expect_record("psu", "psj", flags, { "Sony PlayStation (USA)", "2.2A", "ps-22a.bin", "37157331",
	                                         "10155d8d6e6e832d6ea66db9bc098321fb5e8ebf", "4.5A", "psone-45a.bin" });
	sys_expect_record("psa", "psj", flags, { "Sony PlayStation (Asia-Pacific)", "3.0A", "ps-30a.bin", "4.1A",
	                                         "ps-41a.bin" });
}

TEST(PsxRecords, EuropeRunsAt50HzWith512Lines)
{
	const struct { const char *system; double hz; int lines; } rows[] = {
		{ "psj", 60, 480 }, { "pse", 50, 512 }, { "psu", 60, 480 }, { "psa", 60, 480 },
	};
	for (const auto &r : rows)
	{
		// Names the system in failure messages, since the checks below are the same for the four
		// rows.
		SCOPED_TRACE(r.system);
		// Only the configuration is built, no machine is started, so this test needs neither a ROM
		// nor the assembler.
		_machine_config *config = machine_config_build(driver_find_by_name(r.system)->machine_config);
		const device_config *screen = tagged_device_list_first(config->devicelist, video_screen_get_info);
		ASSERT_NE(screen, nullptr);
		const screen_config *sc = static_cast<const screen_config *>(screen->inline_config);
		// The refresh is stored as a period in attoseconds, so the rate is one second divided by
		// it. The visible area's bounds are inclusive, hence the + 1 in the two sizes below.
		EXPECT_NEAR(double(ATTOSECONDS_PER_SECOND) / double(sc->refresh), r.hz, 1e-6);
		EXPECT_EQ(sc->visarea.max_y - sc->visarea.min_y + 1, r.lines);
		EXPECT_EQ(sc->visarea.max_x - sc->visarea.min_x + 1, 640);
		EXPECT_EQ(sc->width, 1024);
		EXPECT_EQ(sc->height, 512);
		// The configuration was built outside a machine, so the test has to release it itself.
		global_pool_free_object(config);
	}
}

TEST(PsxBoot, BiosStandInReachesItsIdleLoop)
{
	// Without an assembled BIOS the test ends here and counts as passed, having checked nothing.
	// The PsxDma fixture fails in the same situation.
	if (bios_image().empty())
		return;
	sys_machine m("psu", psu_setup());
	m.run_frames(2);
	EXPECT_TRUE(bios_idle(m)) << m.log();
	// The idle loop lies in the 4 KB page at 0x80030000 in RAM, so the low 12 bits are masked off
	// and the exact instruction reached does not matter.
	EXPECT_EQ(reg(m, PSX_PC) & 0xfffff000, 0x80030000u);
}

/* ----- interrupt controller ----- */

constexpr offs_t I_STAT = 0x1f801070, I_MASK = 0x1f801074;

TEST(PsxInterrupts, DataWritesAcknowledgeUnderTheMask)
{
	if (bios_image().empty())
		return;
	sys_machine m("psu", psu_setup());
	// In the lanes written, the new status is pending & data & mask. For the third row that is
	// 0x07fd & 0xffffffff & 0x0055 = 0x0055, for the fifth 0x07fd & 0x07ff & 0xfffffffe = 0x07fc.
	const struct { uint32_t pending, mask, data; bool low_half_only; uint32_t want; } rows[] = {
		{ 0x07fd, 0x0000, 0x00000000, false, 0x0000 },        // 0 with all lanes clears every bit
		{ 0x07fd, 0x0055, 0x00000000, false, 0x0000 },
		{ 0x07fd, 0x0055, 0xffffffff, false, 0x0055 },        // ones keep exactly the enabled bits
		{ 0x07fd, 0x0000, 0xffffffff, false, 0x0000 },
		{ 0x07fd, 0x07ff, 0xfffffffe, false, 0x07fc },        // a 0 acknowledges its bit
		{ 0x10007fd, 0x0055, 0x0000, true, 0x1000000 },       // lanes not written keep theirs
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.want);
		// Writing 0 to the full word clears whatever the previous row left, including bit 24 of
		// the last row, before the new pending bits are raised.
		wr(m, I_STAT, 0);
		wr(m, I_MASK, r.mask);
		psx_irq_set(m, r.pending);
		if (r.low_half_only)
			memory_write_word_32le(m.program(), I_STAT, uint16_t(r.data));
		else
			wr(m, I_STAT, r.data);
		EXPECT_EQ(rd(m, I_STAT), r.want);
	}
}

TEST(PsxInterrupts, MaskBitsOutsideTheSourcesAreLoggedAndKept)
{
	if (bios_image().empty())
		return;
	sys_machine m("psu", psu_setup());
	m.clear_log();
	wr(m, I_MASK, 0x0400);
	EXPECT_EQ(m.log().find("unknown irq"), std::string::npos);
	wr(m, I_MASK, 0x0002);
	// The first number is the word offset from 0x1f801070, so 1 is I_MASK; then come the data and
	// the lane mask. Bit 1 is reported, while bit 10 in the write before was accepted silently.
	EXPECT_NE(m.log().find("psx_irq_w( 00000001, 00000002, ffffffff ) unknown irq\n"), std::string::npos) << m.log();
	EXPECT_EQ(rd(m, I_MASK), 0x0002u);
}

TEST(PsxInterrupts, PendingAndEnabledBitsAssertTheCpuLine)
{
	if (bios_image().empty())
		return;
	sys_machine m("psu", psu_setup());
	psxcpu_state *cpu = static_cast<psxcpu_state *>(m.cpu()->token);
	// The request is raised before it is enabled, so the first check shows that a pending bit
	// alone does not reach the CPU, and the second that a write to the mask re-evaluates the line.
	psx_irq_set(m, 0x0010);
	// The CPU has to run a little for a change of its interrupt line to show in the Cause
	// register, where 0x0400 is the first hardware interrupt's pending bit.
	m.run_cycles(10);
	EXPECT_EQ(cpu->cp0r[PSX_CP0_CAUSE] & 0x0400, 0u);
	wr(m, I_MASK, 0x0010);
	m.run_cycles(10);
	EXPECT_EQ(cpu->cp0r[PSX_CP0_CAUSE] & 0x0400, 0x0400u);
	wr(m, I_STAT, 0);
	m.run_cycles(10);
	EXPECT_EQ(cpu->cp0r[PSX_CP0_CAUSE] & 0x0400, 0u);
}

/* ----- root counters ----- */

offs_t counter(int n, int reg) { return 0x1f801100 + offs_t(n) * 0x10 + offs_t(reg) * 4; }

// Runs the ticks and says whether the counter's IRQ bit came up, then
// acknowledges it.
bool fired_within(sys_machine &m, int n, uint32_t n_ticks)
{
	// Counter n raises interrupt bit 4 + n: 0x10, 0x20 or 0x40. The acknowledge below clears the
	// whole status, so successive calls measure consecutive stretches of time, each starting with
	// the bit down.
	m.run_for(ticks(n_ticks));
	const bool fired = (rd(m, I_STAT) & (0x10u << n)) != 0;
	wr(m, I_STAT, 0);
	return fired;
}

TEST(PsxRootCounters, PeriodsRepeatAndStop)
{
	if (bios_image().empty())
		return;
	sys_machine m("psu", psu_setup());
	// The runs of a row add up. In the first row 0x0fc0 + 0x0080 = 0x1040 has just passed the
	// target 0x1000, and 0x0f80 + 0x0080 more gives 0x2040, just past the second period. The
	// margin of 0x40 ticks on either side keeps the checks off the exact edge.
	struct step { uint32_t run; bool fired; };
	// For the row that starts past its target, 0x1000 - 0x1800 + 0x10000 = 0xf800 ticks: silent
	// after 0xf780, fired by 0xf880. For the one that counts eighths, 0x0100 * 8 = 0x0800 ticks
	// lies between 0x07e0 and 0x0820.
	const struct { int n; uint16_t mode, target, count; std::vector<step> steps; } rows[] = {
		// target period with its interrupt, repeating: every 0x1000 ticks
		{ 0, 0x0058, 0x1000, 0, { { 0x0fc0, false }, { 0x0080, true }, { 0x0f80, false }, { 0x0080, true },
		                          { 0x1000, true } } },
		// no repeat: once
		{ 1, 0x0018, 0x1000, 0, { { 0x0fc0, false }, { 0x0080, true }, { 0x3000, false } } },
		// a count past its target waits for target - value + 0x10000
		{ 2, 0x0018, 0x1000, 0x1800, { { 0xf780, false }, { 0x0100, true } } },
		// the overflow interrupt without a target period: 0x10000 ticks
		{ 0, 0x0060, 0x1000, 0, { { 0xffc0, false }, { 0x0080, true } } },
		// counter 2 counts eighths with 0x0200
		{ 2, 0x0258, 0x0100, 0, { { 0x07e0, false }, { 0x0040, true } } },
		// stopped: never fires
		{ 1, 0x0071, 0x0010, 0, { { 0x30000, false } } },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(testing::Message() << "counter " << r.n << " mode " << std::hex << r.mode);
		wr(m, counter(r.n, 2), r.target);
		wr(m, counter(r.n, 1), r.mode);
		// The count goes in last, after target and mode, so the period under test runs from the
		// row's own start value and not from what the counter held before.
		wr(m, counter(r.n, 0), r.count);
		wr(m, I_STAT, 0);
		for (const step &s : r.steps)
			EXPECT_EQ(fired_within(m, r.n, s.run), s.fired) << "after " << s.run;
		// Mode bit 0 stops the counter. Left running, a repeating one would go on raising
		// interrupts while later rows are measured.
		wr(m, counter(r.n, 1), 0x0001);
	}
}

TEST(PsxRootCounters, ValuesResetFreezeAndWrap)
{
	if (bios_image().empty())
		return;
	sys_machine m("psu", psu_setup());
	wr(m, counter(0, 1), 0x0000);
	m.run_for(ticks(0x3000));
	// A tolerance of 0x40 ticks, because the machine need not stop at exactly the requested tick.
	EXPECT_NEAR(double(rd(m, counter(0, 0))), 0x3000, 0x40);
	// the reset bit zeroes the count and stays in the mode
	wr(m, counter(0, 1), 0x0004);
	EXPECT_LT(rd(m, counter(0, 0)), 0x10u);
	EXPECT_EQ(rd(m, counter(0, 1)), 0x0004u);
	// more than 0xffff ticks: the value wraps at 16 bits
	m.run_for(ticks(0x18000));
	// 0x18000 ticks from a count near 0 leave 0x18000 - 0x10000 = 0x8000 in the 16-bit value.
	EXPECT_NEAR(double(rd(m, counter(0, 0))), 0x8000, 0x40);
	// stopped: the count holds
	wr(m, counter(1, 0), 0x1234);
	wr(m, counter(1, 1), 0x0001);
	m.run_for(ticks(0x20000));
	// An exact comparison is possible here because the counter was stopped before emulated time
	// moved on.
	EXPECT_EQ(rd(m, counter(1, 0)), 0x1234u);
	// a mode write keeps the count; counter 1 with 0x0100 counts every 2,150 ticks
	wr(m, counter(1, 1), 0x0100);
	EXPECT_EQ(rd(m, counter(1, 0)), 0x1234u);
	wr(m, counter(1, 0), 0);
	// The extra 1,000 ticks put the reading about halfway between two counts: 216,000 / 2,150 is
	// 100.46, so a small error in the run length still reads 100.
	m.run_for(ticks(2150 * 100 + 1000));
	EXPECT_EQ(rd(m, counter(1, 0)), 100u);
}

TEST(PsxRootCounters, TheFourthSlotIsAnUnknownRegister)
{
	if (bios_image().empty())
		return;
	sys_machine m("psu", psu_setup());
	for (int n = 0; n < 3; n++)
	{
		// Each counter gets a target of its own, and none of them is 0xffff, so a write to the
		// fourth slot that landed in a real counter would show in the read-back below.
		wr(m, counter(n, 2), 0x0100 + uint32_t(n));
		wr(m, counter(n, 1), 0x0058);
		wr(m, counter(n, 0), 0);
	}
	m.clear_log();
	for (int reg = 0; reg < 4; reg++)
		wr(m, 0x1f801130 + offs_t(reg) * 4, 0xffff);
	// 0x1f801130 is word 0x0c from the counters' base, so the four writes have offsets 0x0c to
	// 0x0f. The first and the last are looked up in the log.
	EXPECT_NE(m.log().find("psx_counter_w( 0000000c, 0000ffff, ffffffff ) unknown register\n"), std::string::npos)
	    << m.log();
	EXPECT_NE(m.log().find("psx_counter_w( 0000000f, 0000ffff, ffffffff ) unknown register\n"), std::string::npos);
	EXPECT_EQ(rd(m, 0x1f801130), 0u);
	EXPECT_NE(m.log().find("psx_counter_r( 0000000c, ffffffff ) unknown register\n"), std::string::npos);
	for (int n = 0; n < 3; n++)
	{
		EXPECT_EQ(rd(m, counter(n, 1)), 0x0058u);
		EXPECT_EQ(rd(m, counter(n, 2)), 0x0100u + uint32_t(n));
	}
	// the three still fire
	wr(m, I_STAT, 0);
	// 0x900 ticks are well beyond the largest target, 0x0102, so the bits of the three counters,
	// 0x70 together, must be up.
	m.run_for(ticks(0x900));
	EXPECT_EQ(rd(m, I_STAT) & 0x70, 0x70u);
}

/* ----- DMA ----- */

constexpr offs_t DPCR = 0x1f8010f0, DICR = 0x1f8010f4;
// Slot 0 is the base address, 1 the block register and 2 the control word. Slot 3 is unassigned,
// which CompletionFlagsAndTheMasterInterrupt relies on.
offs_t dma(int n, int reg) { return 0x1f801080 + offs_t(n) * 0x10 + offs_t(reg) * 4; }

struct dma_call
{
	uint32_t address;
	int32_t size;
};
// A global because the DMA handler is a plain function with no context pointer of the test's own.
// It outlives a test, so SetUp and the loops clear it before they count calls.
std::vector<dma_call> dma_calls;
void record_dma(running_machine *, uint32_t address, int32_t size) { dma_calls.push_back({ address, size }); }

// Reads the RAM array itself, past the memory map. Masking with the size folds a higher address
// onto the RAM, which works because the size is a power of two; the division turns the byte
// address into a word index.
uint32_t ram(offs_t a) { return psx_ram_base[(a & (psx_ram_size - 1)) / 4]; }
void set_ram(offs_t a, uint32_t v) { psx_ram_base[(a & (psx_ram_size - 1)) / 4] = v; }

// A machine with the channels enabled and with recorders in place of the write routines of
// channels 2 and 3. Most tests then check what the controller hands over, without a GPU or a
// CD-ROM acting on the data.
struct PsxDma : testing::Test
{
	void SetUp() override
	{
		// A fatal failure in SetUp keeps the test body from running, so the tests can use m
		// without checking it.
		ASSERT_FALSE(bios_image().empty()) << "the BIOS stand-in did not assemble (binutils-mips-linux-gnu)";
		m.reset(new sys_machine("psu", psu_setup()));
		dma_calls.clear();
		// Set after the machine has been created, because its start installs the GPU's routines
		// and would replace a recorder put there earlier.
		psx_dma_set_write_handler(2, record_dma);
		psx_dma_set_write_handler(3, record_dma);
		// Bit 3 of each channel's nibble is its enable; seven nibbles of 8 switch on channels 0 to
		// 6.
		wr(*m, DPCR, 0x08888888);
	}
	// The start bit of the control word stays set while a transfer is pending and drops when it
	// completes.
	bool running(int n) { return (rd(*m, dma(n, 2)) & 0x01000000) != 0; }
	// The control word must be written last: its start bit sets off the transfer during that
	// write, using the base and block registers as they stand. The recorded calls can therefore be
	// checked without running the machine.
	void start(int n, uint32_t base, uint32_t block, uint32_t control)
	{
		wr(*m, dma(n, 0), base);
		wr(*m, dma(n, 1), block);
		wr(*m, dma(n, 2), control);
	}
	std::unique_ptr<sys_machine> m;
};

TEST_F(PsxDma, AStartWithoutItsEnableStaysIdle)
{
	// Clears the enable in channel 6's nibble only. The start below must then leave memory, the
	// start bit and the completion flags in bits 24 to 30 untouched.
	wr(*m, DPCR, 0x08888888 & ~(8u << 24));
	set_ram(0x1000, 0x5a5a5a5a);
	start(6, 0x1000, 4, 0x11000002);
	m->run_for(ticks(5000));
	EXPECT_EQ(ram(0x1000), 0x5a5a5a5au);
	EXPECT_TRUE(running(6));
	EXPECT_EQ(rd(*m, DICR) & 0x7f000000, 0u);
}

TEST_F(PsxDma, BlockCountsAndModes)
{
	// With control bit 0x200 the size is the high half times the low half: 0x00030004 gives 3 * 4
	// = 12 words. A high half of 0 counts as 0x10000, so 0x00000001 gives 0x10000 words.
	const struct { uint32_t block, control; int32_t size; } rows[] = {
		{ 0x00010010, 0x01000201, 0x10 },
		{ 0x00030004, 0x01000201, 12 },          // BA blocks of BS words
		{ 0x00000001, 0x01000201, 0x10000 },     // BA = 0: 0x10000 blocks
		{ 0x00020008, 0x11050100, 0x00020008 },  // no block bit: the whole register
		{ 0x7fffffff, 0x11050100, 0x00080000 },  // at most RAM's 512 K words
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.block);
		dma_calls.clear();
		start(3, 0x80001000, r.block, r.control);
		ASSERT_EQ(dma_calls.size(), 1u);
		// The base 0x80001000 reaches the routine as 0x1000, without its segment bits.
		EXPECT_EQ(dma_calls[0].address, 0x1000u);
		EXPECT_EQ(dma_calls[0].size, r.size);
		EXPECT_FALSE(running(3));
	}
	// no routine, or a mode outside the table: the message, no transfer, the start bit kept
	m->clear_log();
	dma_calls.clear();
	// Channel 5 has no routine here. Channel 3 has one, but a control word with just the start bit
	// selects none of the modes handled.
	start(5, 0x1000, 4, 0x01000201);
	start(3, 0x1000, 4, 0x01000000);
	EXPECT_TRUE(dma_calls.empty());
	EXPECT_TRUE(running(5));
	EXPECT_NE(m->log().find("dma 5 unknown mode 01000201\n"), std::string::npos) << m->log();
	EXPECT_NE(m->log().find("dma 3 unknown mode 01000000\n"), std::string::npos);
}

TEST_F(PsxDma, OrderingTableClearLinksDownwardsAndCompletesLater)
{
	start(6, 0x1000, 4, 0x11000002);
	// The table is written during the start itself: from the base downwards each word holds the
	// address 4 below it, and the fourth holds the end marker 0xffffff. Just the completion waits.
	EXPECT_EQ(ram(0x1000), 0x0ffcu);
	EXPECT_EQ(ram(0x0ffc), 0x0ff8u);
	EXPECT_EQ(ram(0x0ff8), 0x0ff4u);
	EXPECT_EQ(ram(0x0ff4), 0xffffffu);
	m->run_for(ticks(2140));
	// Completion is due between 2,140 and 2,160 ticks after the start, and the two checks bracket
	// it.
	EXPECT_TRUE(running(6));
	m->run_for(ticks(20));
	EXPECT_FALSE(running(6));
	// Completion clears both 0x01000000 and 0x10000000 of the control word and leaves the mode
	// bits.
	EXPECT_EQ(rd(*m, dma(6, 2)), 0x00000002u);
}

TEST_F(PsxDma, OrderingTableBelowZeroStaysInRam)
{
	start(6, 0x0008, 4, 0x11000002);
	EXPECT_EQ(ram(0x0008), 0x000004u);
	EXPECT_EQ(ram(0x0004), 0x000000u);
	// The link is taken modulo 24 bits, so 0 - 4 becomes 0xfffffc. The write that follows is
	// folded onto the RAM and lands in its last word instead of before the array.
	EXPECT_EQ(ram(0x0000), 0xfffffcu);
	EXPECT_EQ(ram(psx_ram_size - 4), 0xffffffu);
}

TEST_F(PsxDma, LinkedListsEndPauseAndStopAtLoops)
{
	// two nodes, the last ending the list: 19,000 ticks to complete, the base left at 0xffffff
	set_ram(0x2000, 0x02002100);
	set_ram(0x2100, 0x01ffffff);
	// A header holds the node's word count in its top byte and the next address in the low 24
	// bits: 0x02002100 is two words, then the node at 0x2100. The data starts after the header, so
	// the routine gets 0x2004.
	start(2, 0x2000, 0, 0x01000401);
	ASSERT_EQ(dma_calls.size(), 2u);
	EXPECT_EQ(dma_calls[0].address, 0x2004u);
	EXPECT_EQ(dma_calls[0].size, 2);
	EXPECT_EQ(dma_calls[1].address, 0x2104u);
	EXPECT_EQ(rd(*m, dma(2, 0)), 0xffffffu);
	m->run_for(ticks(18990));
	EXPECT_TRUE(running(2));
	m->run_for(ticks(20));
	EXPECT_FALSE(running(2));

	// a node linked to itself, and one whose next node's header points back to it, end at once
	const struct { uint32_t first, second; } loops[] = { { 0x01003000, 0 }, { 0x01003100, 0x00003000 } };
	for (const auto &l : loops)
	{
		dma_calls.clear();
		set_ram(0x3000, l.first);
		set_ram(0x3100, l.second);
		start(2, 0x3000, 0, 0x01000401);
		// One call in both cases. For the second loop this means the controller notices the link
		// back to 0x3000 before it hands over the node at 0x3100.
		EXPECT_EQ(dma_calls.size(), 1u);
		EXPECT_FALSE(running(2));
	}

	// a base past the RAM (24 bits) walks the RAM's copy
	dma_calls.clear();
	set_ram(0x1ff000, 0x00ffffff);
	start(2, 0xfff000, 0, 0x01000401);
	// This header has a word count of 0, and the routine is called once all the same. The address
	// is 0xfff000 folded onto 2 MB, 0x1ff000, plus 4 for the header.
	ASSERT_EQ(dma_calls.size(), 1u);
	EXPECT_EQ(dma_calls[0].address, 0x1ff004u);
}

TEST_F(PsxDma, AListLongerThan0xffffWordsPauses)
{
	// 300 nodes of 255 words: the 256th crosses the limit
	for (uint32_t i = 0; i < 300; i++)
		set_ram(0x10000 + i * 0x400, 0xff000000 | (i == 299 ? 0xffffff : 0x10000 + (i + 1) * 0x400));
	start(2, 0x10000, 0, 0x01000401);
	// The header counts towards the limit, which makes 256 words a node: 255 nodes are 65,280
	// words, still below 0xffff, and the 256th brings the total to 65,536.
	EXPECT_EQ(dma_calls.size(), 256u);
	// During the pause the base register holds the first node not yet sent, 0x10000 + 256 * 0x400
	// = 0x50000, and the walk goes on from there.
	EXPECT_EQ(rd(*m, dma(2, 0)), 0x10000u + 256 * 0x400);
	m->run_for(ticks(15990));
	EXPECT_EQ(dma_calls.size(), 256u);
	m->run_for(ticks(20));
	// After about 16,000 ticks the remaining 44 nodes go out in one pass. The start bit stays set
	// for the usual 19,000 ticks counted from that moment.
	EXPECT_EQ(dma_calls.size(), 300u);
	EXPECT_TRUE(running(2));
	m->run_for(ticks(19010));
	EXPECT_FALSE(running(2));
}

TEST_F(PsxDma, CompletionFlagsAndTheMasterInterrupt)
{
	wr(*m, I_STAT, 0);
	wr(*m, DICR, 0x00840000);   // master enable, channel 2
	set_ram(0x2000, 0x00ffffff);
	start(2, 0x2000, 0x10, 0x01000201);
	// The finished channel sets its flag, 0x04000000. Flag, channel enable and master enable
	// together set bit 31 as well, and the controller then raises interrupt bit 3.
	EXPECT_EQ(rd(*m, DICR), 0x84840000u);
	EXPECT_EQ(rd(*m, I_STAT) & 0x0008, 0x0008u);
	// writing 1 to the flag acknowledges it, and bit 31 follows
	wr(*m, DICR, 0x04840000);
	EXPECT_EQ(rd(*m, DICR), 0x00840000u);
	// a flag without its enable is dropped at the update
	start(3, 0x2000, 0x10, 0x01000201);
	EXPECT_EQ(rd(*m, DICR), 0x00840000u);
	// clearing the master enable drops bit 31 at the next update
	start(2, 0x2000, 0x10, 0x01000201);
	EXPECT_EQ(rd(*m, DICR), 0x84840000u);
	// The data has a 0 in the flag's position, so this write does not acknowledge it. Bit 31 has
	// to drop because of the master enable alone.
	wr(*m, DICR, 0x00040000);
	EXPECT_EQ(rd(*m, DICR) & 0x80000000, 0u);
	// the unassigned control registers
	m->clear_log();
	// The offsets in the messages below are word indexes from 0x1f801080: 0x1f8010f8 is 0x1e,
	// 0x1f8010fc is 0x1f, and slot 3 of channel 1 is 7.
	EXPECT_EQ(rd(*m, 0x1f8010f8), 0u);
	wr(*m, 0x1f8010fc, 1);
	EXPECT_EQ(rd(*m, dma(1, 3)), 0u);
	EXPECT_NE(m->log().find("psx_dma_r( 0000001e, ffffffff ) Unknown dma control register\n"), std::string::npos)
	    << m->log();
	EXPECT_NE(m->log().find("psx_dma_w( 001f, 00000001, ffffffff ) Unknown dma control register\n"), std::string::npos);
	EXPECT_NE(m->log().find("psx_dma_r( 00000007, ffffffff ) Unknown dma channel register\n"), std::string::npos);
}

TEST_F(PsxDma, AStateSavedMidTransferCompletesAfterItsTicks)
{
	start(6, 0x1000, 4, 0x11000002);
	m->run_for(ticks(1000));
	ASSERT_TRUE(save_state(*m, "dma.sta"));
	// Lets the transfer finish, at 3,000 ticks in total, so that the start bit seen after loading
	// can only have come from the saved state.
	m->run_for(ticks(2000));
	EXPECT_FALSE(running(6));
	ASSERT_TRUE(load_state(*m, "dma.sta"));
	EXPECT_TRUE(running(6));
	// The wait begins anew at the load: the full 2,150 ticks or so pass again, not just the 1,150
	// that were left when the state was saved.
	m->run_for(ticks(2140));
	EXPECT_TRUE(running(6));
	m->run_for(ticks(20));
	EXPECT_FALSE(running(6));
	EXPECT_EQ(rd(*m, DICR) & 0x40000000, 0u);   // flags need their enables
}

TEST_F(PsxDma, GpuBlocksAtTheEndOfRamWrapToItsStart)
{
	// the GPU's routines again; GPU no-op words in the last word and at 0
	psx_dma_set_write_handler(2, nullptr);
	// The old machine has to be gone before the new one is built. Passing the new one straight to
	// reset() would construct it while the old one still exists, and both would share globals such
	// as psx_ram_base.
	m.reset();
	m.reset(new sys_machine("psu", psu_setup()));
	wr(*m, DPCR, 0x00000800);
	set_ram(psx_ram_size - 4, 0);
	set_ram(0, 0);
	// One block of two words starting at the last word of RAM, so the second word has to come from
	// address 0. The next start sends the same block the other way.
	start(2, psx_ram_size - 4, 0x00010002, 0x01000201);
	start(2, psx_ram_size - 4, 0x00010002, 0x01000200);
	// The header can go in only now, since the block transfers before it use the same word as
	// data. Its two data words begin right at the end of RAM.
	set_ram(psx_ram_size - 4, 0x02ffffff);
	start(2, psx_ram_size - 4, 0, 0x01000401);
	m->run_for(ticks(20000));
	EXPECT_FALSE(running(2));
}

TEST_F(PsxDma, Channel4MovesWordsToAndFromTheSpu)
{
	// Enables channel 4 alone, bit 3 of its nibble.
	wr(*m, DPCR, 0x00080000);
	for (uint32_t i = 0; i < 16; i++)
		set_ram(0x4000 + i * 4, 0x01020304u * (i + 1));
	// the first SPU register write installs the channel's routines
	memory_write_word_32le(m->program(), 0x1f801da6, 0x0100);
	start(4, 0x4000, 0x00010010, 0x01000201);
	EXPECT_FALSE(running(4));
	// Sets the transfer address again, because the write moved it on. The read back then starts
	// where the data was put.
	memory_write_word_32le(m->program(), 0x1f801da6, 0x0100);
	start(4, 0x5000, 0x00010010, 0x01000200);
	for (uint32_t i = 0; i < 16; i++)
		EXPECT_EQ(ram(0x5000 + i * 4), 0x01020304u * (i + 1)) << i;
}

/* ----- CD-ROM registers ----- */

void cd_write(sys_machine &m, int reg, uint8_t v) { memory_write_byte_32le(m.program(), 0x1f801800 + offs_t(reg), v); }
uint32_t cd_read(sys_machine &m, int reg)
{
	// Reads a single byte lane and leaves the value in place, so register 1 arrives in bits 8 to
	// 15 and register 3 in bits 24 to 31. A full 32-bit read would count as register 0.
	return memory_read_dword_masked_32le(m.program(), 0x1f801800, 0xffu << (8 * reg));
}
// The test command with its parameter, its result made ready.
void cd_test_command(sys_machine &m, uint8_t parameter)
{
	// The order matters: index 0 first, then the parameter, then the command byte 0x19, which is
	// carried out with the parameter already written.
	cd_write(m, 0, 0);
	cd_write(m, 2, parameter);
	cd_write(m, 1, 0x19);
}

TEST(PsxCdRom, TestCommandResultsAndTheHandshake)
{
	if (bios_image().empty())
		return;
	sys_machine m("psu", psu_setup());
	cd_test_command(m, 0x20);
	EXPECT_EQ(cd_read(m, 3), 0x03000000u);
	cd_write(m, 0, 1);
	// Bit 0x20 of the status says that result bytes are waiting. It drops once the four bytes have
	// been read, and the next read gives 0.
	EXPECT_EQ(cd_read(m, 0), 0x2fu);
	EXPECT_EQ(cd_read(m, 1), 0x9800u);
	EXPECT_EQ(cd_read(m, 1), 0x0600u);
	EXPECT_EQ(cd_read(m, 1), 0x1000u);
	EXPECT_EQ(cd_read(m, 1), 0xc300u);
	EXPECT_EQ(cd_read(m, 0), 0x0fu);
	EXPECT_EQ(cd_read(m, 1), 0u);
	// 1 to register 0, 7 to register 3, 7 to register 2: ready again, state 0
	cd_write(m, 0, 1);
	cd_write(m, 3, 7);
	cd_write(m, 2, 7);
	EXPECT_EQ(cd_read(m, 0), 0x2fu);
	EXPECT_EQ(cd_read(m, 3), 0u);
	// a 32-bit access is register 0
	memory_write_dword_32le(m.program(), 0x1f801800, 0);
	EXPECT_EQ(rd(m, 0x1f801800), 0x0fu);
	// 0x22 and 0x23
	cd_test_command(m, 0x22);
	cd_write(m, 0, 1);
	std::string text;
	for (int i = 0; i < 8; i++)
		text += char(cd_read(m, 1) >> 8);
	// The result buffer holds eight bytes, so the text ends after that many and the ready bit is
	// down again.
	EXPECT_EQ(text, "for Euro");
	EXPECT_EQ(cd_read(m, 0), 0x0fu);
}

TEST(PsxCdRom, ReadsPastTheEightResultBytesGiveZero)
{
	if (bios_image().empty())
		return;
	sys_machine m("psu", psu_setup());
	cd_test_command(m, 0x23);
	cd_write(m, 0, 1);
	for (int i = 0; i < 8; i++)
		cd_read(m, 1);
	// Replaces just the first four bytes of the buffer, so bytes 4 to 7 still hold the end of the
	// previous result. The four reads below move the read position to 4.
	cd_test_command(m, 0x20);
	cd_write(m, 0, 1);
	for (int i = 0; i < 4; i++)
		cd_read(m, 1);
	// the handshake makes the result ready without rewinding it
	cd_write(m, 0, 1);
	cd_write(m, 3, 7);
	cd_write(m, 2, 7);
	std::vector<uint32_t> got;
	for (int i = 0; i < 8; i++)
		got.push_back(cd_read(m, 1) >> 8);
	// Reading goes on at byte 4: the four characters left from command 0x23, then zeros from the
	// ninth byte on, where a read must not run past the buffer.
	EXPECT_EQ(got, std::vector<uint32_t>({ '9', '4', '0', 'Q', 0, 0, 0, 0 }));
}

TEST(PsxCdRom, CommandsRaiseTheirInterruptAndLogTheirStubs)
{
	if (bios_image().empty())
		return;
	sys_machine m("psu", psu_setup());
	// The first three commands raise the interrupt without a message of their own. The others log
	// one, and the pointer says which to expect.
	const struct { uint8_t command; const char *message; } rows[] = {
		{ 0x1f, nullptr },
		{ 0xff, nullptr },
		{ 0x16, nullptr },
		{ 0x0a, "CD Command: Init: Not fully implemented\n" },
		{ 0x00, "CD Command: Sync: Not yet implemented\n" },
		{ 0x1e, "CD Command: ReadTOC: Not yet implemented\n" },
		{ 0x1a, "CD Command: ID: Not yet implemented\n" },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(int(r.command));
		wr(m, I_STAT, 0);
		m.clear_log();
		cd_write(m, 1, r.command);
		// Compared as a whole: the status was cleared just before, so the CD-ROM's bit 2 must be
		// the only one up, whatever the command.
		EXPECT_EQ(rd(m, I_STAT), 0x0004u);
		EXPECT_NE(m.log().find("cd1 write " + std::string(1, "0123456789abcdef"[r.command >> 4]) +
		                       "0123456789abcdef"[r.command & 15]),
		          std::string::npos)
		    << m.log();
		if (r.message != nullptr)
			EXPECT_NE(m.log().find(r.message), std::string::npos) << m.log();
		else
			EXPECT_EQ(m.log().find("CD Command"), std::string::npos) << m.log();
	}
	// Init leaves one result byte, 2
	cd_write(m, 0, 1);
	// Sync, ReadTOC and ID were sent after Init in the table, and its result byte is still there
	// to be read.
	EXPECT_EQ(cd_read(m, 1), 0x0200u);
	EXPECT_EQ(cd_read(m, 3), 0x02000000u);
}

/* ----- quickload ----- */

// A program that stores r28-r30 and a word of its own text where the test
// reads them, then passes.
std::string register_report_body()
{
	// The registers are stored before the pass, so once passed() is true the three words are known
	// to be valid.
	return R"(
	lui   $8, 0x8000
	sw    $28, 0x1030($8)
	sw    $29, 0x1034($8)
	sw    $30, 0x1038($8)
	pass
1:	b     1b
	nop
)";
}

std::vector<uint8_t> exe_for(const std::string &body, uint32_t stack = 0x801f0000, uint32_t stack_size = 0x100)
{
	// The text is linked, loaded and entered at the same address. The initial stack pointer is the
	// sum of the last two values: 0x801f0000 + 0x100 = 0x801f0100.
	return psx_exe(program_text(body), kPsxExeOrg, kPsxExeOrg, 0x12345678, stack, stack_size);
}

bool passed(sys_machine &m) { return rd(m, kPsxStatus) == 0x61b0de00; }

TEST(PsxQuickload, ExeTextLandsInRamAndRegistersAreSet)
{
	if (bios_image().empty())
		return;
	const std::vector<uint8_t> exe = exe_for(register_report_body());
	ASSERT_GT(exe.size(), 2048u);
	sys_machine m("psu", psu_setup(exe));
	m.run_frames(2);
	EXPECT_TRUE(passed(m)) << m.log();
	EXPECT_FALSE(bios_idle(m));
	// The text starts right after the 2,048-byte header, so the first word in RAM is the
	// little-endian word at file offset 2048.
	EXPECT_EQ(rd(m, 0x10000), uint32_t(exe[2048] | exe[2049] << 8 | exe[2050] << 16 | exe[2051] << 24));
	EXPECT_EQ(rd(m, 0x1030), 0x12345678u);
	EXPECT_EQ(rd(m, 0x1034), 0x801f0100u);
	EXPECT_EQ(rd(m, 0x1038), 0x801f0100u);
	EXPECT_NE(m.log().find("psx_exe_load: pc    80010000\npsx_exe_load: org   80010000\n"), std::string::npos);
}

TEST(PsxQuickload, StackBaseAndSizeZeroLeaveTheStack)
{
	if (bios_image().empty())
		return;
	sys_machine m("psu", psu_setup(exe_for(register_report_body(), 0, 0)));
	m.run_frames(2);
	ASSERT_TRUE(passed(m)) << m.log();
	// A stack base of 0 means the header does not set sp and fp. The BIOS's own stack pointer
	// survives, and fp stays 0.
	EXPECT_EQ(rd(m, 0x1034), 0x801ffff0u);   // the BIOS's
	EXPECT_EQ(rd(m, 0x1038), 0u);
}

TEST(PsxQuickload, AHeaderWithoutTextSetsOnlyTheRegisters)
{
	if (bios_image().empty())
		return;
	// the entry is the BIOS's own 80030000, so its idle loop runs on
	std::vector<uint8_t> exe = psx_exe({}, kPsxExeOrg, 0x80030000, 0x0badf00d, 0x801f0000, 0x10);
	ASSERT_EQ(exe.size(), 2048u);
	sys_machine m("psu", psu_setup(exe));
	m.run_frames(2);
	EXPECT_TRUE(bios_idle(m)) << m.log();
	EXPECT_EQ(reg(m, PSX_R0 + 28), 0x0badf00du);
	EXPECT_EQ(reg(m, PSX_R0 + 29), 0x801f0010u);
	EXPECT_EQ(rd(m, 0x10000), 0u);
	EXPECT_EQ(m.log().find("invalid exe"), std::string::npos);
}

TEST(PsxQuickload, RunsThroughSysrun)
{
	if (bios_image().empty())
		return;
	temp_dir dir;
	// A ROM file on disk is padded with zeros to the full BIOS size, unlike the bytes handed over
	// in a sys_setup.
	ASSERT_TRUE(dir.write("psu/ps-22a.bin", as_string(bios_image()) + std::string(kPsxBiosSize - bios_image().size(), '\0')));
	ASSERT_TRUE(dir.write("prog.exe", as_string(exe_for(register_report_body()))));
	EXPECT_TRUE(sys_sysrun_passes(dir.path(), "psu -rompath . -bios 2.2A -quickload prog.exe -status 1000 -frames 120"));
}

// Appends the values least significant byte first, width bytes each. Higher bytes are cut off,
// which is how the 16- and 24-bit fields of a CPE are built.
void put(std::vector<uint8_t> &bytes, std::initializer_list<uint32_t> values, int width = 4)
{
	for (uint32_t v : values)
		for (int i = 0; i < width; i++)
			bytes.push_back(uint8_t(v >> (8 * i)));
}

std::vector<uint8_t> cpe_header() { return { 'C', 'P', 'E', 0x01 }; }

TEST(PsxQuickload, CpeChunksLoadDataAndRegisters)
{
	if (bios_image().empty())
		return;
	const std::vector<uint8_t> text = program_text(register_report_body());
	std::vector<uint8_t> cpe = cpe_header();
	cpe.push_back(8);
	cpe.push_back(0);                       // unit
	cpe.push_back(1);
	put(cpe, { kPsxExeOrg, uint32_t(text.size()) });
	cpe.insert(cpe.end(), text.begin(), text.end());
	cpe.push_back(3);
	// A register is named by its number times 4, so 29 * 4 is sp. The 2 used further down is not a
	// multiple of 4 and therefore names no register.
	put(cpe, { 29 * 4 }, 2);
	put(cpe, { 0x801e0000 });               // sp
	cpe.push_back(4);
	put(cpe, { 30 * 4, 0x1234 }, 2);        // fp, 16 bits
	cpe.push_back(5);
	put(cpe, { 28 * 4 }, 2);
	cpe.push_back(0x5a);                    // gp, 8 bits
	cpe.push_back(6);
	put(cpe, { 2 }, 2);                     // not a register: logged, skipped
	put(cpe, { 0x123456 }, 3);
	cpe.push_back(7);
	put(cpe, { 0 });
	// Chunk 2 sets the program counter. Without it the text would be loaded but never entered, as
	// the CPE of only an end chunk shows: there the BIOS runs on.
	cpe.push_back(2);
	put(cpe, { kPsxExeOrg });               // pc
	cpe.push_back(0);
	sys_machine m("psu", psu_setup(cpe, "prog.cpe"));
	m.run_frames(2);
	EXPECT_TRUE(passed(m)) << m.log();
	EXPECT_EQ(rd(m, 0x1034), 0x801e0000u);
	EXPECT_EQ(rd(m, 0x1038), 0x1234u);
	EXPECT_EQ(rd(m, 0x1030), 0x5au);
	EXPECT_NE(m.log().find("psx_exe_load: invalid register 0002/00123456\n"), std::string::npos) << m.log();
	EXPECT_NE(m.log().find("psx_exe_load: unit  00000000\n"), std::string::npos);
}

TEST(PsxQuickload, ACpeOfOnlyItsEndSucceedsAndChangesNothing)
{
	if (bios_image().empty())
		return;
	std::vector<uint8_t> cpe = cpe_header();
	cpe.push_back(0);
	sys_machine m("psu", psu_setup(cpe, "prog.cpe"));
	m.run_frames(2);
	EXPECT_TRUE(bios_idle(m));
	EXPECT_EQ(m.log().find("invalid exe"), std::string::npos) << m.log();
	EXPECT_EQ(reg(m, PSX_R0 + 29), 0x801ffff0u);
}

std::vector<uint8_t> psf_of(const std::vector<uint8_t> &exe, uint32_t reserved = 0, int crc_delta = 0)
{
	// compressBound gives the worst case for the buffer; compress then stores the real length in
	// size, and the vector is cut to it.
	uLongf size = compressBound(uLong(exe.size()));
	std::vector<uint8_t> packed(size);
	compress(packed.data(), &size, exe.data(), uLong(exe.size()));
	packed.resize(size);
	std::vector<uint8_t> psf = { 'P', 'S', 'F', 1 };
	// The CRC covers the compressed bytes, not the program inside. A non-zero crc_delta spoils it
	// while the data stays intact.
	put(psf, { reserved, uint32_t(size), uint32_t(crc32(0, packed.data(), uInt(size))) + uint32_t(crc_delta) });
	// The reserved area lies between the 16-byte header and the program. Filling it with 0xee
	// makes a loader that does not skip it fail to unpack.
	psf.insert(psf.end(), reserved, 0xee);
	psf.insert(psf.end(), packed.begin(), packed.end());
	return psf;
}

TEST(PsxQuickload, PsfUnpacksItsExe)
{
	if (bios_image().empty())
		return;
	sys_machine m("psu", psu_setup(psf_of(exe_for(register_report_body()), 12), "prog.psf"));
	m.run_frames(2);
	EXPECT_TRUE(passed(m)) << m.log();
	EXPECT_NE(m.log().find("psx_exe_load: reserved_size 0000000c\n"), std::string::npos) << m.log();
}

TEST(PsxQuickload, APsfWithABadCrcLeavesTheBiosRunning)
{
	if (bios_image().empty())
		return;
	sys_machine m("psu", psu_setup(psf_of(exe_for(register_report_body()), 0, 1), "prog.psf"));
	m.run_frames(2);
	EXPECT_TRUE(bios_idle(m));
	EXPECT_FALSE(passed(m));
	const std::string log = m.log();
	const size_t crc = log.find("psx_exe_load: psf invalid crc\n");
	ASSERT_NE(crc, std::string::npos) << log;
	// The search starts at the CRC message, so this also checks the order: first the reason, then
	// the general refusal.
	EXPECT_NE(log.find("psx_exe_load: invalid exe\n", crc), std::string::npos);
	EXPECT_EQ(reg(m, PSX_PC) & 0xffffff00, 0x80030000u);
}

TEST(PsxQuickload, BadFilesOfEveryKindLeaveTheBiosRunning)
{
	if (bios_image().empty())
		return;
	const std::vector<uint8_t> exe = exe_for(register_report_body());
	// Both helpers take the bytes by value and return the changed copy, so the good exe and psf
	// stay usable for the other rows.
	auto with = [](std::vector<uint8_t> bytes, size_t at, uint32_t value) {
		psx_put32(bytes, at, value);
		return bytes;
	};
	auto cut = [](std::vector<uint8_t> bytes, size_t length) {
		bytes.resize(length);
		return bytes;
	};
	std::vector<uint8_t> cpe_short = cpe_header(), cpe_huge = cpe_header(), cpe_open = cpe_header(),
	                     cpe_type = cpe_header(), cpe_field = cpe_header();
	// A text chunk that promises 0x100 bytes and is followed by 8.
	cpe_short.push_back(1);
	put(cpe_short, { kPsxExeOrg, 0x100, 0, 0 });
	cpe_huge.push_back(1);
	put(cpe_huge, { kPsxExeOrg, 0x7fffffff, 0 });
	cpe_huge.push_back(0);
	cpe_open.push_back(7);
	put(cpe_open, { 0 });
	cpe_type.push_back(9);
	cpe_type.push_back(0);
	// A register chunk for sp, 0x74 = 29 * 4, that ends before its value.
	cpe_field.push_back(3);
	put(cpe_field, { 0x74 }, 2);
	const std::vector<uint8_t> psf = psf_of(exe);
	// a file shorter than its format's smallest is refused at mount instead
	const struct { const char *what, *file; std::vector<uint8_t> bytes; const char *refused; } rows[] = {
		{ "EXE text past the file", "t.exe", cut(exe, exe.size() - 4) },
		{ "EXE text length oversized", "t.exe", with(exe, 28, 0xffffffff) },
		{ "EXE header cut", "t.exe", cut(exe, 2047), "The file is 2047 bytes long; the smallest image is 2048 bytes" },
		{ "EXE wrong magic", "t.exe", with(exe, 4, 0x46584520) },
		{ "CPE chunk past the file", "t.cpe", cpe_short },
		{ "CPE chunk length oversized", "t.cpe", cpe_huge },
		{ "CPE without an end", "t.cpe", cpe_open },
		{ "CPE unknown chunk", "t.cpe", cpe_type },
		{ "CPE register chunk cut", "t.cpe", cpe_field },
		{ "CPE magic alone", "t.cpe", cpe_header(), "The file is 4 bytes long; the smallest image is 5 bytes" },
		{ "CPE wrong magic", "t.cpe", with(cpe_huge, 0, 0x02455043) },
		{ "PSF program past the file", "t.psf", cut(psf, psf.size() - 1) },
		{ "PSF program size oversized", "t.psf", with(psf, 8, 0xfffffff0) },
		{ "PSF reserved size oversized", "t.psf", with(psf, 4, 0xffffffff) },
		{ "PSF header cut", "t.psf", cut(psf, 15), "The file is 15 bytes long; the smallest image is 16 bytes" },
		{ "PSF wrong magic", "t.psf", with(psf, 0, 0x01475350) },
		{ "PSF of a bad EXE", "t.psf", psf_of(cut(exe, 2047)) },
		{ "PSF of no zlib data", "t.psf", with(with(psf, 16, 0x12345678), 12, 0) },
	};
	for (const auto &r : rows)
	{
		SCOPED_TRACE(r.what);
		std::vector<uint8_t> bytes = r.bytes;
		if (std::string(r.what) == "PSF of no zlib data")
		{
			// a matching CRC over bytes that do not inflate
			const uint32_t size = uint32_t(bytes[8] | bytes[9] << 8 | bytes[10] << 16 | bytes[11] << 24);
			// The CRC has to match the damaged bytes. Otherwise the file would be turned down for
			// its checksum and the unpacking would not be reached.
			psx_put32(bytes, 12, uint32_t(crc32(0, bytes.data() + 16, size)));
		}
		// Two outcomes are tested: a row with a refused text must stop the machine from being
		// created, while the others start it and have the loader log the refusal.
		if (r.refused != nullptr)
		{
			try
			{
				sys_machine m("psu", psu_setup(bytes, r.file));
				ADD_FAILURE() << "the machine started";
			}
			catch (const emu_fatalerror &err)
			{
				EXPECT_NE(std::string(err.text()).find(r.refused), std::string::npos) << err.text();
			}
			continue;
		}
		sys_machine m("psu", psu_setup(bytes, r.file));
		m.run_frames(2);
		// A refused file must leave no trace of itself: the BIOS reaches its idle loop and still
		// has its own stack pointer.
		EXPECT_TRUE(bios_idle(m)) << m.log();
		EXPECT_FALSE(passed(m));
		EXPECT_NE(m.log().find("psx_exe_load: invalid exe\n"), std::string::npos) << m.log();
		EXPECT_EQ(reg(m, PSX_R0 + 29), 0x801ffff0u);
	}
}

/* ----- sound ----- */

// Voice 0 loops one block of 14 samples high and 14 low at pitch 0x1000
// (44,100 samples a second): a tone of 1,575 Hz on both outputs.
const char spu_key_voice[] = R"(
	lui   $16, 0x1f80
	li    $8, 0x0200
	sh    $8, 0x1da6($16)       # transfer address 0x1000
	la    $9, block
	li    $10, 8
1:	lhu   $8, 0($9)
	addiu $9, $9, 2
	sh    $8, 0x1da8($16)
	addiu $10, $10, -1
	bnez  $10, 1b
	nop
	li    $8, 0x3fff
	sh    $8, 0x1c00($16)
	sh    $8, 0x1c02($16)
	li    $8, 0x1000
	sh    $8, 0x1c04($16)
	li    $8, 0x0200
	sh    $8, 0x1c06($16)
	li    $8, 1
	sw    $8, 0x1d88($16)
	b     keyed
	nop
	.align 2
block:
	.hword 0x0700, 0x7777, 0x7777, 0x7777, 0x8877, 0x8888, 0x8888, 0x8888
keyed:
)";

// Runs straight on from the voice code, which leaves 0x1f80 in the upper half of $16. The loop
// polls bit 0 of the interrupt status, once a frame, and acknowledges it by writing 0; the mask is
// not needed since the CPU takes no interrupt.
const std::string spu_tone_body = std::string(spu_key_voice) + R"(
	li    $10, 30                 # half a second of it, then pass
2:	lw    $8, 0x1070($16)
	nop
	andi  $8, $8, 1
	beqz  $8, 2b
	nop
	sw    $0, 0x1070($16)
	addiu $10, $10, -1
	bnez  $10, 2b
	nop
	pass
3:	b     3b
	nop
)";

TEST(PsxSound, AKeyedVoiceSoundsAtItsPitchOnBothOutputs)
{
	if (bios_image().empty())
		return;
	temp_dir dir;
	ASSERT_TRUE(dir.write("psu/ps-22a.bin", as_string(bios_image()) + std::string(kPsxBiosSize - bios_image().size(), '\0')));
	ASSERT_TRUE(dir.write("tone.exe", as_string(exe_for(spu_tone_body))));
	ASSERT_TRUE(sys_sysrun_passes(dir.path(), "psu -rompath . -bios 2.2A -quickload tone.exe -status 1000 -wav out.wav"));
	const std::string wav = dir.read("out.wav");
	ASSERT_GT(wav.size(), 44u);
	uint32_t rate = 0;
	uint16_t channels = 0;
	// In a WAV header the channel count is the 16-bit value at byte 22 and the sample rate the
	// 32-bit value at byte 24.
	std::memcpy(&rate, wav.data() + 24, 4);
	std::memcpy(&channels, wav.data() + 22, 2);
	ASSERT_EQ(channels, 2);
	const std::vector<int16_t> samples = sys_wav_samples(wav);
	// One loop of the block is 28 samples, 14 high and 14 low, so the tone is 44,100 / 28 = 1,575
	// Hz.
	const double want = 44100.0 / 28;
	for (int channel = 0; channel < 2; channel++)
	{
		SCOPED_TRACE(channel);
		const std::vector<int16_t> one = sys_channel(samples, channel);
		ASSERT_GT(one.size(), size_t(rate / 4));
		EXPECT_NEAR(sys_tone_frequency(one, int(rate), rate / 10), want, want / 100);
		EXPECT_GT(sys_tone_level(one, rate / 10), 1000.0);
	}
}

/* ----- save states ----- */

// The main RAM, the CPU's registers and the whole VRAM as a 0xC0 transfer
// reads it back.
std::vector<uint8_t> machine_bytes(sys_machine &m)
{
	// The order of the parts is fixed: RAM, then the registers, then the VRAM.
	// ADrawingProgramRoundTrips computes the VRAM's offset from it.
	const uint8_t *ram_bytes = reinterpret_cast<const uint8_t *>(psx_ram_base);
	std::vector<uint8_t> bytes(ram_bytes, ram_bytes + psx_ram_size);
	auto word = [&bytes](uint32_t v) {
		for (int i = 0; i < 4; i++)
			bytes.push_back(uint8_t(v >> (8 * i)));
	};
	for (int r = PSX_PC; r <= PSX_R31; r++)
		word(reg(m, r));
	// Clears the GPU's command buffer first, so that a command the program had sent halfway does
	// not swallow the transfer's words as its parameters.
	wr(m, 0x1f801814, 0x01000000);
	wr(m, 0x1f801810, 0xc0000000);
	wr(m, 0x1f801810, 0x00000000);
	wr(m, 0x1f801810, 0x02000400);
	// 0x02000400 asks for 1,024 by 512 pixels of 16 bits. Two of them come in a word, hence half
	// as many reads.
	for (int i = 0; i < 1024 * 512 / 2; i++)
		word(rd(m, 0x1f801810));
	return bytes;
}

// BIOSes of our own that keep the GPU busiest, each in a loop: the largest
// fills and copies through the GPU port, and the largest block of channel
// 2 restarted over and over. Each touches VRAM and RAM at most once a pass
// and takes its time, so two emulated seconds end within the bound (one
// second took over 60 s when each ran its whole count).
TEST(PsxGpuBusy, TheLargestGpuWorkInALoopRunsOnEmulatedTime)
{
	const struct
	{
		const char *name, *source;
	} cases[] = {
		{ "fills and copies", R"(
	lui   $16, 0x1f80
	lui   $8, 0x0200            # fill, colour 0
	lui   $9, 0x8000            # copy
	li    $10, -1               # 65,535 x 65,535
	li    $11, 0x00100010       # to 16,16
	li    $12, 0x7fff7fff       # 32,767 x 32,767
loop:
	sw    $8, 0x1810($16)
	sw    $0, 0x1810($16)
	sw    $10, 0x1810($16)
	sw    $9, 0x1810($16)
	sw    $0, 0x1810($16)
	sw    $11, 0x1810($16)
	sw    $12, 0x1810($16)
	b     loop
	nop
)" },
		{ "channel 2 blocks", R"(
	lui   $16, 0x1f80
	li    $8, 0x800             # channel 2 on
	sw    $8, 0x10f0($16)
	li    $9, 0x7fffffff        # 32,767 blocks of 65,535 words
	li    $10, 0x01000201       # block write
loop:
	sw    $0, 0x10a0($16)
	sw    $9, 0x10a4($16)
	sw    $10, 0x10a8($16)
	b     loop
	nop
)" },
	};
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		// Here the loop is itself the BIOS and runs from reset. With noreorder the assembler
		// leaves the branch delay slots to the source, which fills them with its own nops.
		const std::vector<uint8_t> bios =
		    sys_assemble(ASM_MIPS1, std::string("\t.set noat\n\t.set noreorder\n") + c.source, kPsxBios);
		ASSERT_FALSE(bios.empty());
		temp_dir dir;
		ASSERT_TRUE(dir.write("psu/ps-22a.bin", as_string(bios) + std::string(kPsxBiosSize - bios.size(), '\0')));
		int status = 0;
		// bound: 60 s of host time for 2 emulated seconds
		const std::string out = outside_tool_output(
		    "cd '" + dir.path() + "' && timeout -s KILL 60 '" DRUX_PROGRAM
		    "' psu -rompath . -bios 2.2A -video none -nosound -seconds_to_run 2 2>&1",
		    &status);
		// A run killed by timeout has a non-zero status, so this check enforces the time bound as
		// well as a clean exit.
		EXPECT_EQ(status, 0) << out;
	}
}

TEST(PsxStates, ADrawingProgramRoundTrips)
{
	if (bios_image().empty())
		return;
	// The voice code ends at its keyed label, so execution falls through into the drawing program
	// and the tone sounds while it draws.
	sys_setup how = psu_setup(exe_for(std::string(spu_key_voice) + psx_draw_program_body()));
	how.record = true;
	sys_machine m("psu", how);
	m.run_frames(10);
	// Makes sure the program has drawn several frames. Otherwise the round trip might compare two
	// machines that had not done anything yet.
	ASSERT_GT(rd(m, kPsxFrameCount), 3u) << m.log();
	const std::vector<uint8_t> drawn = machine_bytes(m);
	// Skips the RAM and the registers, 4 bytes for each from PSX_PC to PSX_R31, to reach the VRAM
	// part of machine_bytes. At least one byte there must differ from 0.
	const auto vram = drawn.begin() + psx_ram_size + (PSX_R31 - PSX_PC + 1) * 4;
	EXPECT_NE(std::count(vram, drawn.end(), 0), drawn.end() - vram) << "the VRAM reads back empty";
	expect_state_round_trip(m, 100, [&m] { return machine_bytes(m); });
	EXPECT_GT(sys_tone_level(sys_channel(m.samples(), 0)), 1000.0);
}

} // namespace
