// The Game Boy Advance record, its memory map, line timing, interrupts and
// I/O register file, run by C cartridges on the stand-in BIOS.
#include "gbatest.h"

#include "drux/audio/gb.h"
#include "emu/cpu/arm7/arm7.h"

namespace {

TEST(GbaRecord, FlagsRomSetAndConfiguration)
{
	sys_expect_record("gba", "0", 0xc80,
	                  { "<description>Game Boy Advance</description>", "<year>2001</year>", "Nintendo",
	                    "name=\"gba.bin\" size=\"16384\" crc=\"81977335\" region=\"bios\"", "name=\"ARM7\" clock=\"16777216\"",
	                    "tag=\"custom\"", "tag=\"direct_b_right\"", "width=\"240\" height=\"160\"", "savestate=\"supported\"",
	                    "interface=\"gba_cart\"", "<extension name=\"gba\"/>", "<softwarelist name=\"gba\"" });
	gba_build built("void main(void) { status(0); }");
	ASSERT_EQ(built.error, "");
	sys_machine m("gba", gba_setup(built.bios, built.cart));
	EXPECT_EQ(memory_region_size(m, "bios"), 0x8000u);
	EXPECT_EQ(memory_region_size(m, "cartridge"), 0x2000000u);
	EXPECT_EQ(memory_region_base(m, "cartridge")[0x1234567], 0xff);
	EXPECT_EQ(memory_region_base(m, "bios")[0x7fff], 0x00);
}

// Byte writes to palette, video and object memory fill their halfword;
// halfword writes do not.
TEST(GbaMemory, ByteWritesToVideoMemoryFillTheHalfword)
{
	gba_boot b(R"(
void main(void)
{
	BREG(0x5000003) = 0x12; OUT[0] = REG(0x5000000);
	BREG(0x6000000) = 0x34; OUT[1] = REG(0x6000000);
	BREG(0x7000001) = 0x56; OUT[2] = REG(0x7000000);
	HREG(0x5000012) = 0xabcd; OUT[3] = REG(0x5000010);
	REG(0x3000000) = 0x11223344; OUT[4] = REG(0x3ff8000); /* internal RAM mirror */
	REG(0x2000800) = 0x55667788; OUT[5] = REG(0x2fc0800); /* work RAM mirror */
	status(0);
}
)");
	GBA_BOOTED(b);
	gba_expect_out(m, { 0x12120000, 0x00003434, 0x00005656, 0xabcd0000, 0x11223344, 0x55667788 });
}

// The BIOS window shows the BIOS only to code running in it.
TEST(GbaMemory, BiosReadsAsZeroFromTheCartridge)
{
	gba_boot b(R"(
void main(void) { OUT[0] = REG(0x4); OUT[1] = REG(0x3ffc); status(0); }
)");
	GBA_BOOTED(b);
	EXPECT_EQ(gba_out(m, 0), 0u);
	EXPECT_EQ(gba_out(m, 1), 0u);
	EXPECT_NE(memory_region_base(m, "bios")[3], 0) << "the BIOS itself begins with a branch";
}

// The VCount match at line 227 (not in VBlank), VBlank and HBlank flags by line.
TEST(GbaTiming, VcountInterruptAtLine227AndTheStatusFlags)
{
	gba_boot b(R"(
void vcount(u32 flags)
{
	if ((flags & 4) && !OUT[2]) { OUT[0] = VCOUNT; OUT[1] = DISPSTAT; OUT[2] = 1; }
}
void main(void)
{
	OUT[2] = 0;
	on_irq(vcount);
	DISPSTAT = (227 << 8) | 0x20;
	IE = 4; IME = 1;
	wait_line(100); OUT[3] = DISPSTAT & 7;
	wait_line(200); OUT[4] = DISPSTAT & 1;
	wait_line(227); wait_line(10);
	u32 h = 0; while (!(DISPSTAT & 2)) {} h = DISPSTAT & 2; OUT[5] = h;
	status(0);
}
)");
	GBA_BOOTED(b);
	EXPECT_EQ(gba_out(m, 0), 227u);
	EXPECT_EQ(gba_out(m, 1) & 7, 4u) << "line 227 is out of VBlank";
	EXPECT_EQ(gba_out(m, 2), 1u);
	EXPECT_EQ(gba_out(m, 3) & 1, 0u);
	EXPECT_EQ(gba_out(m, 4), 1u);
	EXPECT_EQ(gba_out(m, 5), 2u);
}

// Polling loops of VCOUNT and DISPSTAT, in ARM and Thumb state, leave at
// the same cycle (timer 0's count at the CPU clock, read as each ends)
// whether the CPU skips their passes or runs them one at a time.
TEST(GbaTiming, PollingLoopsLeaveAtTheSameCycleSkippedOrNot)
{
	const char *const body = R"(
__attribute__((target("thumb"), noinline)) static void wait_line_thumb(u32 v) { while (VCOUNT != v) {} }
void main(void)
{
	HREG(0x4000102) = 0x80;                            /* timer 0 at the CPU clock */
	for (u32 i = 0; i < 8; i++)
	{
		if (i & 1)
			wait_line_thumb(20 * i + 5);
		else
			wait_line(20 * i + 5);
		OUT[i] = HREG(0x4000100);
	}
	for (u32 i = 8; i < 12; i++)
	{
		while (!(DISPSTAT & 2)) {}
		OUT[i] = HREG(0x4000100);
		while (DISPSTAT & 2) {}
	}
	status(0);
}
)";
	std::vector<uint32_t> outs[2];
	for (int skipping = 0; skipping < 2; skipping++)
	{
		gba_boot b(body, {}, false, false);
		ASSERT_EQ(b.built.error, "");
		ASSERT_TRUE(b.m != nullptr);
		running_device *cpu = machine_find_device(b.m->get(), "maincpu");
		ASSERT_EQ(static_cast<arm7_state *>(cpu_get_context(cpu))->quiet_read != nullptr, true) << "the GBA names its quiet reads";
		if (!skipping)
			arm7_set_quiet_reads(cpu, nullptr);
		ASSERT_TRUE(sys_run_to_status(*b.m, GBA_STATUS));
		for (int i = 0; i < 12; i++)
			outs[skipping].push_back(gba_out(*b.m, i));
	}
	EXPECT_EQ(outs[1], outs[0]);
	EXPECT_NE(outs[0][0], outs[0][1]);
}

// An IF write that leaves bits set looks for an interrupt 120 cycles later;
// one that clears them all looks for none.
TEST(GbaInterrupts, IfWriteLeavingBitsRechecksAfter120Cycles)
{
	gba_boot b(R"(
#define TM0 HREG(0x4000100)
void late(u32 flags)
{
	if (!OUT[2])
		OUT[0] = (u16)(TM0 - OUT[1]);
	OUT[2] |= flags;
}
void main(void)
{
	OUT[2] = 0;
	on_irq(late);
	HREG(0x4000102) = 0x80;          /* timer 0 at the CPU clock */
	DISPSTAT = (50 << 8) | 0x20;     /* VCount 50 sets IF bit 2 */
	IE = 0; IME = 1;
	while (!(IF & 4)) {}
	IE = 4;
	OUT[1] = TM0;
	IF = 0;                          /* clears nothing: a check 120 cycles on */
	while (!OUT[2]) {}
	/* IF cleared whole: nothing more comes */
	IE = 0; DISPSTAT = (51 << 8) | 0x20; while (!(IF & 4)) {}
	IE = 4; OUT[2] = 0x8000; IF = 0xffff;
	for (volatile int i = 0; i < 2000; i++) {}
	OUT[3] = OUT[2];
	status(0);
}
)");
	GBA_BOOTED(b);
	EXPECT_GE(gba_out(m, 0), 120u);
	EXPECT_LT(gba_out(m, 0), 600u);
	EXPECT_EQ(gba_out(m, 3), 0x8000u);
}

// Only a byte write to 0x4000301 halts; the CPU then waits for the next
// interrupt (VBlank here).
TEST(GbaInterrupts, OnlyAByteWriteTo301Halts)
{
	gba_boot b(R"(
void main(void)
{
	IE = 0; IME = 0;
	HREG(0x4000300) = 0x0001;        /* POSTFLG, no halt */
	OUT[0] = 1;
	wait_line(20);
	DISPSTAT = 8; IE = 1; IME = 1;
	BREG(0x4000301) = 0;             /* halt until VBlank */
	OUT[1] = VCOUNT;
	OUT[2] = HREG(0x4000300);
	status(0);
}
)");
	GBA_BOOTED(b);
	EXPECT_EQ(gba_out(m, 0), 1u);
	EXPECT_EQ(gba_out(m, 1), 160u);
	EXPECT_EQ(gba_out(m, 2), 0u) << "POSTFLG reads 0, HALTCNT the byte written";
}

// With IME off a halt ends when IE AND IF is non-zero, and no interrupt is
// taken: at VBlank, at once while VBlank stays in IF, and at a VCount match.
TEST(GbaInterrupts, HaltWithImeOffEndsAtAnEnabledRequest)
{
	gba_boot b(R"(
void taken(u32 flags) { OUT[4] |= flags; }
void main(void)
{
	OUT[4] = 0;
	on_irq(taken);
	IME = 0;
	wait_line(20);
	DISPSTAT = 8; IE = 1; IF = 0xffff;
	BREG(0x4000301) = 0;             /* until VBlank */
	OUT[0] = VCOUNT;
	BREG(0x4000301) = 0;             /* VBlank still in IF: no wait */
	OUT[1] = VCOUNT;
	wait_line(20);
	DISPSTAT = (100 << 8) | 0x20; IE = 4; IF = 0xffff;
	BREG(0x4000301) = 0;             /* until line 100 */
	OUT[2] = VCOUNT;
	OUT[3] = IF & 4;
	status(0);
}
)");
	GBA_BOOTED(b);
	EXPECT_EQ(gba_out(m, 0), 160u);
	EXPECT_EQ(gba_out(m, 1), 160u);
	EXPECT_EQ(gba_out(m, 2), 100u);
	EXPECT_EQ(gba_out(m, 3), 4u);
	EXPECT_EQ(gba_out(m, 4), 0u) << "an interrupt was taken with IME off";
}

// The keypad word, KEYCNT above it; JOY_RECV's halves; the DMA control's
// top byte.
TEST(GbaRegisters, KeysJoybusAndDmaControlReads)
{
	gba_boot b(R"(
void main(void)
{
	OUT[0] = REG(0x4000130);
	OUT[1] = HREG(0x4000132);
	REG(0x4000150) = 0x12345678; HREG(0x4000152) = 0xabcd; OUT[2] = REG(0x4000150);
	HREG(0x4000154) = 0x4321; OUT[3] = REG(0x4000154);
	HREG(0x40000ba) = 0x1234;        /* enable clear: stored only */
	OUT[4] = HREG(0x40000ba); OUT[5] = HREG(0x40000b8);
	REG(0x40000b0) = 0x8000000; OUT[6] = REG(0x40000b0);
	DISPSTAT = 0xab00; OUT[7] = DISPSTAT & 0xff00;
	HREG(0x4000000) = 0x6000; OUT[8] = HREG(0x4000000);
	OUT[9] = HREG(0x4000010);         /* scroll registers read 0 */
	HREG(0x4000000) = 0;
	status(0);
}
)");
	GBA_BOOTED(b);
	gba_expect_out(m, { 0x000003ff, 0x03ff, 0xabcd5678, 0x00004321, 0x1200, 0, 0x8000000, 0xab00, 0x6000, 0 });
	gba_state *state = gba_of(m);
	EXPECT_EQ(state->windowOn, 0);
	EXPECT_EQ(state->RCNT, 0x8000);
	EXPECT_EQ(state->JOYSTAT, 2);
}

// A register written and read again and again is traced once each way; its
// neighbour in the same word is a register of its own.
TEST(GbaRegisters, AccessTracesAreGivenOnceARegister)
{
	gba_boot b(R"(
void main(void)
{
	int i;
	for (i = 1; i <= 3; i++)
	{
		HREG(0x4000008) = 0x1110 + i;
		OUT[i] = HREG(0x4000008);
	}
	HREG(0x400000a) = 0x0122;
	status(0);
}
)");
	GBA_BOOTED(b);
	const std::string log = m.log();
	for (const char *said :
	     { "GBA IO Register Write: BG0CNT (04000008) = 1111", "GBA IO Register Read: BG0CNT (04000008) = 1111",
	       "GBA IO Register Write: BG1CNT (04000008) = 0122" })
		EXPECT_NE(log.find(said), std::string::npos) << said << log;
	for (const char *said : { "Write: BG0CNT", "Read: BG0CNT" })
		EXPECT_EQ(log.find(said, log.find(said) + 1), std::string::npos) << said << log;
}

// The Game Boy sound registers by lane: 0x4000062 is register 1, 0x4000061
// and 0x4000066 reach nothing; the wave RAM by bytes.
TEST(GbaRegisters, GameBoySoundLanes)
{
	gba_boot b(R"(
void main(void)
{
	BREG(0x4000084) = 0x80;          /* sound on */
	OUT[0] = REG(0x4000060); OUT[1] = REG(0x4000064);
	BREG(0x4000062) = 0x80;
	OUT[2] = REG(0x4000060);
	BREG(0x4000061) = 0x55; BREG(0x4000066) = 0x55;
	OUT[3] = REG(0x4000060); OUT[4] = REG(0x4000064);
	REG(0x4000090) = 0x44332211; OUT[5] = REG(0x4000090);
	status(0);
}
)");
	GBA_BOOTED(b);
	EXPECT_EQ(gba_out(m, 2), (gba_out(m, 0) & ~0x00ff0000u) | 0x00800000u);
	EXPECT_EQ(gba_out(m, 3), gba_out(m, 2));
	EXPECT_EQ(gba_out(m, 4), gba_out(m, 1));
	EXPECT_EQ(gb_sound_r(m.program(), 1), 0x80);
	EXPECT_EQ(gba_out(m, 5) & 0xeeeeeeeeu, 0x44332211u & 0xeeeeeeeeu);
}

} // namespace

namespace {

// The system runner reads a program's own verdict: a pass, and a failure
// it reports by its code.
TEST(GbaRunner, SysrunReadsTheStatusByte)
{
	const char *const checks = R"(
void main(void)
{
	BREG(0x5000001) = 0x21;
	if (HREG(0x5000000) != 0x2121) status(1);
	DISPSTAT = (170 << 8) | 0x20; wait_line(170);
	if (!(DISPSTAT & 4) || !(DISPSTAT & 1)) status(2);
	status(FAIL);
}
)";
	for (const char *verdict : { "0", "3" })
	{
		SCOPED_TRACE(verdict);
		gba_build built(std::string("#define FAIL ") + verdict + "\n" + checks);
		ASSERT_EQ(built.error, "");
		temp_dir dir;
		sys_write_rom_set(dir, "gba", gba_roms(built.bios));
		ASSERT_TRUE(dir.write("t.gba", std::string(built.cart.begin(), built.cart.end())));
		const testing::AssertionResult passed =
			sys_sysrun_passes(dir.path(), "gba -rompath . -cart t.gba -status 2000000 -frames 60");
		if (std::string(verdict) == "0")
			EXPECT_TRUE(passed);
		else
			EXPECT_NE(std::string(passed.message()).find("sysrun: failed after"), std::string::npos) << passed.message();
	}
}

} // namespace
