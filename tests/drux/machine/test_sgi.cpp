// The SGI memory controller: the System ID of each record, register stores
// and clears, the video-DMA handshake, the RPSS time base, and the levelled
// log as a big-endian MIPS program's accesses leave it.
#include "drux/machine/sgi.h"
#include "emu/cpu/mips/mips3com.h"
#include "emu/cpu/mips/mips3drc.h"
#include "emu/mconfig.h"
#include "cputest.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

MCONFIG_START(bare_config)
MCONFIG_END

uint32_t rd(uint32_t byte_offset, uint32_t mask = 0xffffffff) { return sgi_mc_r(nullptr, byte_offset / 4, mask); }
void wr(uint32_t byte_offset, uint32_t data, uint32_t mask = 0xffffffff) { sgi_mc_w(nullptr, byte_offset / 4, data, mask); }

class SgiMc : public ::testing::Test
{
protected:
	void SetUp() override
	{
		m.capture_log().start();
		sgi_mc_init(m, "ip225015");
	}
	test_machine m{ bare_config };
};

TEST_F(SgiMc, SystemIdTellsTheIndigo2)
{
	const struct { const char *system; uint32_t id; } cases[] = {
		{ "ip244415", 0x11 }, { "ip225015", 0 }, { "ip224613", 0 }, { "ip2444150", 0 },
	};
	for (const auto &c : cases)
	{
		sgi_mc_init(m, c.system);
		EXPECT_EQ(rd(0x1c), c.id) << c.system;
		EXPECT_EQ(rd(0x18), c.id) << c.system;
	}
	// the register ignores writes, with the unmapped line
	sgi_mc_init(m, "ip244415");
	m.clear_log();
	wr(0x18, 0x55);
	EXPECT_EQ(rd(0x18), 0x11u);
	EXPECT_NE(m.log_text().find("Unmapped MC write: 0x1fa00018: 00000055 (ffffffff)\n"), std::string::npos) << m.log_text();
}

TEST_F(SgiMc, RegistersStoreClearAndIgnore)
{
	const struct { uint32_t offset, data, mask, reads; } cases[] = {
		{ 0x0000, 0x12345678, 0xffffffff, 0x12345678 },   // CPU Control 0
		{ 0x0004, 0x0badf00d, 0xffffffff, 0x0badf00d },   // its second word
		{ 0x0168, 0xffffffff, 0x0000ffff, 0xffffffff },   // DMA Control: all 32 bits under a partial mask
		{ 0x0010, 0x12345678, 0xffffffff, 0 },            // Watchdog: any write clears
		{ 0x00e8, 0x12345678, 0xffffffff, 0 },            // CPU Error Status clears
		{ 0x0048, 0x12345678, 0xffffffff, 0 },            // Refresh Count: read only
		{ 0x1000, 0x12345678, 0xffffffff, 0 },            // RPSS Counter: read only
		{ 0x0030, 0x12345678, 0xffffffff, 0 },            // R4000 EEPROM reads 0
		{ 0x01b8, 0xcafe0001, 0xffffffff, 0xcafe0001 },   // DMA TLB Entry 3 Low
		{ 0x2008, 0x00400000, 0xffffffff, 0x00400000 },   // DMA Memory Address + Default Params
		{ 0x3000, 0x12345678, 0xffffffff, 0 },            // nothing there
	};
	for (const auto &c : cases)
	{
		sgi_mc_init(m, "ip225015");
		wr(c.offset, c.data, c.mask);
		EXPECT_EQ(rd(c.offset), c.reads) << std::hex << c.offset;
		EXPECT_EQ(rd(c.offset ^ 4), c.reads) << std::hex << c.offset << " other word";
	}
	sgi_mc_init(m, "ip225015");
	wr(0x2008, 0x1234);
	EXPECT_EQ(sgi_mc.nDMAMemAddr, 0x1234u);
	EXPECT_EQ(rd(0x2000), 0x1234u);
	// reads of 0x1FA00004 are CPU Control 0, like 0x1FA00000
	wr(0x0000, 0xa5a5a5a5);
	EXPECT_EQ(rd(0x0004), 0xa5a5a5a5u);
	m.clear_log();
	EXPECT_EQ(rd(0x3004, 0xff), 0u);
	EXPECT_NE(m.log_text().find("Unmapped MC read: 0x1fa03004 (000000ff)\n"), std::string::npos) << m.log_text();
	// init clears every register
	sgi_mc_update();
	sgi_mc_init(m, "ip225015");
	EXPECT_EQ(rd(0x0000), 0u);
	EXPECT_EQ(rd(0x1000), 0u);
}

TEST_F(SgiMc, EachDmaStartIsReportedRunningOnce)
{
	for (uint32_t start : { 0x2028u, 0x2040u, 0x2070u, 0x202cu })
	{
		wr(start, 0x08001000);
		EXPECT_EQ(rd(0x2048), 0x40u) << std::hex << start;
		EXPECT_EQ(rd(0x2048), 0u) << std::hex << start;
	}
	wr(0x2028, 0x08002000);
	EXPECT_EQ(rd(0x2020), 0x08002000u);   // the address is stored too
	// a reset keeps a start pending; a new machine starts from none
	sgi_mc_init(m, "ip225015");
	EXPECT_EQ(rd(0x2048), 0x40u);
	wr(0x2040, 0);
	test_machine other{ bare_config };
	other.start();
	sgi_mc_init(other, "ip225015");
	EXPECT_EQ(rd(0x2048), 0u);
	sgi_mc_init(m, "ip225015");
}

TEST(SgiMcTimer, RpssCountsAThousandEvery100Microseconds)
{
	test_machine m{ bare_config };
	m.start();
	sgi_mc_init(m, "ip225015");
	sgi_mc_timer_init(m);
	m.reset();
	sgi_mc_update();
	EXPECT_EQ(rd(0x1000), 1000u);
	m.run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 + ATTOSECONDS_PER_SECOND / 20000));   // 1.05 ms
	EXPECT_EQ(rd(0x1000), 11000u);
	EXPECT_EQ(rd(0x1004), 11000u);
	// 32 bits, wrapping
	sgi_mc.nRPSSCounter = 0xfffffc18;
	sgi_mc_update();
	EXPECT_EQ(rd(0x1000), 0u);
}

// A big-endian R4600 with RAM and the controller in its map.
ADDRESS_MAP_START(mc_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x000fffff) AM_RAM
	AM_RANGE(0x1fa00000, 0x1fa1ffff) AM_READWRITE(sgi_mc_r, sgi_mc_w)
ADDRESS_MAP_END
TEST_CPU_SYSTEM(sgimc, "sgimc", r4600be_get_info, 100000000, mc_map)

const cpu_test_core r4600be_core = { r4600be_get_info, 100000000, 16, 32, 0, nullptr, 0, {}, ASM_MIPS3 };

class SgiMcProgram : public cpu_test
{
protected:
	SgiMcProgram() : cpu_test(r4600be_core) {}
};

// Levels 0-2 reach the log after the PC of the access, level 3 never.
TEST_F(SgiMcProgram, LogCarriesTheProgramCounterUpToLevelTwo)
{
	boot(&sgimc_driver);
	sgi_mc_init(machine, "ip225015");
	asm_program program;
	ASSERT_TRUE(load_asm("\tlui $8, 0xbfa0\n"
	                     "\tli $9, 0x1234\n"
	                     "\tsw $9, 0($8)\n"        // level 2
	                     "\tlw $10, 0($8)\n"            // CPU Control 0 read: level 3
	                     "\tsw $9, 0xc8($8)\n"          // Memory Configuration 1: level 3
	                     "\tsw $9, 0x88($8)\n"          // Arbiter CPU Time: level 3
	                     "\tsw $9, 0x2028($8)\n"        // level 0
	                     "\tlw $11, 0x2048($8)\n"  // level 0
	                     "\tlw $12, 0x2048($8)\n"
	                     "\tlui $13, 0x8000\n"
	                     "\tsw $10, 0x100($13)\n"
	                     "\tsw $11, 0x104($13)\n"
	                     "\tsw $12, 0x108($13)\n"
	                     "spin:\tb spin\n"
	                     "\tnop\n",
	                     0x1000, &program));
	mips3drc_state_of(cpu)->pc = 0x80001000;
	execute(20000);
	auto word = [&](uint32_t a) { return uint32_t(peek(a)) << 24 | peek(a + 1) << 16 | peek(a + 2) << 8 | peek(a + 3); };
	EXPECT_EQ(word(0x100), 0x1234u);
	EXPECT_EQ(word(0x104), 0x40u);
	EXPECT_EQ(word(0x108), 0u);
	EXPECT_EQ(sgi_mc.nMemCfg1, 0x1234u);
	// each line opens with the PC (the recompiler's, within the program)
	std::string text;
	for (const std::string &line : logged())
	{
		text += line;
		ASSERT_GT(line.size(), 10u);
		EXPECT_EQ(line.substr(8, 2), ": ") << line;
		const uint32_t pc = uint32_t(std::stoul(line.substr(0, 8), nullptr, 16));
		EXPECT_GE(pc, 0x80001000u) << line;
		EXPECT_LE(pc, 0x80000000u | program.labels["spin"]) << line;
	}
	for (const char *shown : { ": CPU Control 0 Write: 00001234 (ffffffff)\n",
	                           ": DMA GIO64 Address Write + Start DMA: 00001234 (ffffffff)\n",
	                           ": VDMA Running Read: 00000001 (ffffffff)\n" })
		EXPECT_NE(text.find(shown), std::string::npos) << shown << " not in\n" << text;
	for (const char *hidden : { "CPU Control 0 Read", "Memory Configuration", "Arbiter CPU Time" })
		EXPECT_EQ(text.find(hidden), std::string::npos) << hidden << " in\n" << text;
}

} // namespace
