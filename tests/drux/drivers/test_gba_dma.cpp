// The Game Boy Advance DMA channels, timers and direct-sound FIFOs, run by
// C cartridges on the stand-in BIOS.
#include "gbatest.h"
#include "guestrun.h"
#include "tempdir.h"

#include <set>

namespace {

void put_word(std::vector<uint8_t> &image, size_t offset, uint32_t value)
{
	if (image.size() < offset + 4)
		image.resize(offset + 4, 0);
	std::memcpy(&image[offset], &value, 4);
}

// Count 0: 0x4000 units on channels 0-2, 0x10000 on channel 3 (the last
// word read lands at the fixed destination); a transfer without repeat
// clears its enable bit.
TEST(GbaDma, CountZeroMovesTheFullBlock)
{
	gba_boot b(R"(
void main(void)
{
	REG(0x40000b0) = 0x8000000; REG(0x40000b4) = 0x2000200; REG(0x40000b8) = 0x84400000;
	OUT[0] = REG(0x2000200); OUT[1] = HREG(0x40000ba);
	REG(0x40000d4) = 0x8000000; REG(0x40000d8) = 0x2000204; REG(0x40000dc) = 0x84400000;
	OUT[2] = REG(0x2000204);
	status(0);
}
)",
	           [](std::vector<uint8_t> &image) {
		           image.resize(0x40000, 0);
		           put_word(image, 4 * 0x3fff, 0xc0c0c0c0);
		           put_word(image, 4 * 0x4000, 0xbad0bad0);
		           put_word(image, 4 * 0xfffe, 0xbad1bad1);
		           put_word(image, 4 * 0xffff, 0xc3c3c3c3);
	           });
	GBA_BOOTED(b);
	EXPECT_EQ(gba_out(m, 0), 0xc0c0c0c0u);
	EXPECT_EQ(gba_out(m, 1), 0x0400u) << "the enable bit is cleared";
	EXPECT_EQ(gba_out(m, 2), 0xc3c3c3c3u);
}

// HBlank DMA runs on the visible lines 0-159 only, not in VBlank;
// destination step 3 restarts at DMAnDAD each line, step 0 carries on.
TEST(GbaDma, HblankDmaOnTheVisibleLinesAndDestinationReload)
{
	gba_boot b(R"(
void main(void)
{
	wait_line(5);
	REG(0x40000b0) = 0x4000006; REG(0x40000b4) = 0x2002000; REG(0x40000b8) = 0xa3000001;
	REG(0x40000c8) = 0x4000006; REG(0x40000cc) = 0x2003000; REG(0x40000d0) = 0xa3600001;
	wait_line(4); wait_line(5);
	REG(0x40000b8) = 0; REG(0x40000d0) = 0;
	OUT[0] = REG(0x40000b4);
	status(0);
}
)");
	GBA_BOOTED(b);
	std::set<uint32_t> lines;
	uint32_t previous = memory_read_word_32le(m.program(), 0x2002000);
	EXPECT_EQ(previous, 5u);
	for (offs_t i = 1; i < 160; i++)
	{
		const uint32_t line = memory_read_word_32le(m.program(), 0x2002000 + 2 * i);
		EXPECT_EQ(line, (previous + 1) % 160) << "unit " << i;
		lines.insert(line);
		previous = line;
	}
	EXPECT_EQ(lines.size(), 159u);
	EXPECT_EQ(lines.count(159) + lines.count(0), 2u);
	EXPECT_LT(memory_read_word_32le(m.program(), 0x2003000), 160u);
	EXPECT_EQ(memory_read_word_32le(m.program(), 0x2003002), 0u) << "step 3 reloads the destination";
}

// A per-line table as programs keep one for scroll or colour effects: 160
// entries moved by a repeating HBlank DMA, restarted at each VBlank. Line v
// holds entry v on lines 0-159 and entry 159 through VBlank, frame after
// frame.
TEST(GbaDma, AnHblankTableWithRepeatGivesEachVisibleLineItsEntry)
{
	gba_boot b(R"(
#define TABLE ((volatile u16 *)0x2004000)
static void arm_table(void)
{
	REG(0x40000b8) = 0; REG(0x40000b0) = 0x2004000; REG(0x40000b4) = 0x2003000; REG(0x40000b8) = 0xa2400001;
}
void main(void)
{
	for (u32 i = 0; i < 160; i++) TABLE[i] = 0x1000 + i;
	HREG(0x2003000) = 0xffff;
	wait_line(160); arm_table();
	status(0);
	for (;;) { wait_line(161); wait_line(160); arm_table(); }
}
)");
	GBA_BOOTED(b);
	running_device *screen = m.get()->primary_screen;
	for (int frame = 0; frame < 2; frame++)
		for (int v = 0; v < 228; v++)
		{
			m.run_for(video_screen_get_time_until_pos(screen, v, 250));
			ASSERT_EQ(video_screen_get_vpos(screen), v);
			EXPECT_EQ(memory_read_word_32le(m.program(), 0x2003000), 0x1000u + uint32_t(v < 160 ? v : 159))
			    << "frame " << frame << " line " << v;
		}
}

// The CPU stands while the bus copies: timer 0 at the CPU clock counts
// two cycles a unit and two more over a start of 0x4000 halfwords.
TEST(GbaDma, TheCpuStandsWhileATransferCopies)
{
	gba_boot b(R"(
void main(void)
{
	HREG(0x4000102) = 0x80;
	u32 a = HREG(0x4000100);
	REG(0x40000b0) = 0x8000000; REG(0x40000b4) = 0x2010000; REG(0x40000b8) = 0x80004000;
	u32 b = HREG(0x4000100);
	OUT[0] = (b - a) & 0xffff;
	status(0);
}
)");
	GBA_BOOTED(b);
	EXPECT_GE(gba_out(m, 0), 2u * 0x4000 + 2);
	EXPECT_LT(gba_out(m, 0), 2u * 0x4000 + 2 + 100);
}

// The longest immediate transfer (channel 3, count 0: 0x10000 units),
// with the source step 3 the chip does not serve, started in a loop: the
// run reaches its two emulated seconds with exit 0 in at most 30 s of host
// time, the unserved step logged once.
TEST(GbaDma, TheLongestTransferStartedInALoopRunsOnEmulatedTime)
{
	const gba_build built(R"(
void main(void)
{
	status(0);
	for (;;)
	{
		REG(0x40000d4) = 0x8000000; REG(0x40000d8) = 0x2010000; REG(0x40000dc) = 0x81800000;
	}
}
)");
	ASSERT_EQ(built.error, "");
	temp_dir dir;
	sys_write_rom_set(dir, "gba", gba_roms(built.bios));
	ASSERT_TRUE(dir.write("loop.gba", std::string(built.cart.begin(), built.cart.end())));
	EXPECT_TRUE(sys_guest_run_ok(
	    sys_drux_guest_run(dir.path(), "gba -rompath . -cart loop.gba -video none -nosound -nothrottle -seconds_to_run 2", 90),
	    30));
}

// Timer 0 at reload 0xFF00 overflows 65,536 times a second; timer 1 counts
// up from 0xFFFE, overflowing every second time and reloading; timer 2
// counts timer 1's overflows.
TEST(GbaTimers, OverflowRateCascadeAndReload)
{
	gba_boot b(R"(
void main(void)
{
	REG(0x4000108) = 0x00840000;
	REG(0x4000104) = 0x0084fffe;
	REG(0x4000100) = 0x0080ff00;
	REG(0x400010c) = 0x0080ff00;     /* nothing sees timer 3 */
	status(0);
}
)");
	GBA_BOOTED(b);
	const uint32_t before = gba_word(m, 0x4000108) & 0xffff;
	m.run_for(attotime_make(0, ATTOSECONDS_PER_SECOND / 16));
	const uint32_t after = gba_word(m, 0x4000108) & 0xffff;
	EXPECT_NEAR(double((after - before) & 0xffff), 2048.0, 1.0);
	const uint32_t t1 = gba_word(m, 0x4000104);
	EXPECT_EQ(t1 >> 16, 0x0084u) << "the control half stays";
	EXPECT_GE(t1 & 0xffff, 0xfffeu);
	// a timer nobody listens to is counted from the time, with no core timer
	gba_state *state = gba_of(m);
	EXPECT_FALSE(state->timer_armed[3]);
	EXPECT_EQ(attotime_compare(timer_remaining(state->tmr_timer[3]), attotime_never), 0);
	EXPECT_TRUE(state->timer_armed[0]);
	const uint32_t c0 = gba_word(m, 0x400010c) & 0xffff;
	m.run_cycles(100);
	const uint32_t c1 = gba_word(m, 0x400010c) & 0xffff;
	EXPECT_GE(c0, 0xff00u);
	EXPECT_NEAR(double((c1 - c0 + 0x100) & 0xff), 100.0, 2.0);
}

// A timer counted from the time gets its core timer when a listener comes
// (here a count-up timer above it), overflowing on its old phase.
TEST(GbaTimers, ListenerArmsTheTimerOnItsPhase)
{
	gba_boot b("void main(void) { status(0); }");
	GBA_BOOTED(b);
	address_space *space = m.program();
	memory_write_dword_32le(space, 0x4000100, 0x0080ff00);
	m.run_cycles(1000);
	const uint32_t left = 0x10000 - (gba_word(m, 0x4000100) & 0xffff);
	EXPECT_EQ(left, 256 - 1000 % 256);
	EXPECT_FALSE(gba_of(m)->timer_armed[0]);
	memory_write_dword_32le(space, 0x4000104, 0x00840000);
	EXPECT_TRUE(gba_of(m)->timer_armed[0]);
	m.run_cycles(left - 4);
	EXPECT_EQ(gba_word(m, 0x4000104) & 0xffff, 0u);
	m.run_cycles(8);
	EXPECT_EQ(gba_word(m, 0x4000104) & 0xffff, 1u);
	m.run_cycles(256);
	EXPECT_EQ(gba_word(m, 0x4000104) & 0xffff, 2u);
	memory_write_dword_32le(space, 0x4000104, 0);   // count-up off: nothing listens again
	EXPECT_FALSE(gba_of(m)->timer_armed[0]);
}

// With IME 0 a timer overflow leaves IF alone; a DMA end still sets it. A
// timer whose interrupt is enabled later gets its core timer then.
TEST(GbaTimers, ImeZeroLeavesIfButDmaSetsIt)
{
	gba_boot b(R"(
void main(void)
{
	IME = 0; IE = 0x808;
	REG(0x4000100) = 0x00c0ff00;
	wait_line(30); wait_line(40);
	OUT[0] = IF;
	REG(0x40000d4) = 0x2000100; REG(0x40000d8) = 0x2000180; REG(0x40000dc) = 0xc0000001;
	OUT[1] = IF;
	status(0);
}
)");
	GBA_BOOTED(b);
	EXPECT_EQ(gba_out(m, 0) & 0x808, 0u);
	EXPECT_EQ(gba_out(m, 1) & 0x808, 0x800u);
}

// Five FIFO_A words before any step wrap the 17 slots; a second master
// enable leaves them; three steps play slots 0-2 and then the empty FIFO
// asks DMA 1 for one refill of 16 bytes.
TEST(GbaSound, FifoWrapAndRefill)
{
	gba_boot b(R"(
void step(u32 flags)
{
	if ((flags & 8) && ++OUT[1] == 3)
		HREG(0x4000102) = 0;         /* stop timer 0 */
}
void main(void)
{
	OUT[1] = 0;
	BREG(0x4000084) = 0x80;
	HREG(0x4000082) = 0x0300;
	for (u32 k = 0; k < 5; k++)
		REG(0x40000a0) = 0x03020100 + 0x04040404 * k;
	BREG(0x4000084) = 0x80;
	for (u32 k = 0; k < 8; k++)
		REG(0x2004000 + 4 * k) = 0xa3a2a1a0 + 0x04040404 * k;
	REG(0x40000bc) = 0x2004000; REG(0x40000c0) = 0x40000a0; REG(0x40000c4) = 0xb2000001;
	OUT[0] = 1;
	while (!OUT[8]) {}               /* the test looks first */
	on_irq(step);
	IE = 8; IME = 1;
	REG(0x4000100) = 0x00c3ffff;     /* 16,384 Hz */
	while (OUT[1] < 3) {}
	for (volatile int i = 0; i < 3000; i++) {}
	status(0);
}
)",
	           {}, false, false);
	GBA_BOOTED(b);
	for (int i = 0; i < 20 && gba_out(m, 0) != 1; i++)
		m.run_frames(1);
	ASSERT_EQ(gba_out(m, 0), 1u);
	gba_state *state = gba_of(m);
	EXPECT_EQ(state->fifo_a_in, 3u);
	EXPECT_EQ(state->fifo_a_ptr, 17u);
	for (int slot = 0; slot < 17; slot++)
		EXPECT_EQ(state->fifo_a[slot], slot < 3 ? 17 + slot : slot) << "slot " << slot;
	memory_write_dword_32le(m.program(), GBA_OUT + 4 * 8, 1);
	ASSERT_TRUE(sys_run_to_status(m, GBA_STATUS));
	EXPECT_EQ(gba_out(m, 1), 3u);
	EXPECT_EQ(state->dma_src[1], 0x2004010u) << "one refill of 16 bytes";
	EXPECT_EQ(state->fifo_a_ptr, 3u);
	EXPECT_EQ(state->fifo_a_in, 2u);
	for (int k = 0; k < 16; k++)
		EXPECT_EQ(state->fifo_a[(3 + k) % 17], 0xa0 + k) << "refill byte " << k;
}

// DMA 1 in special timing feeds FIFO A 16 bytes per refill, whatever its
// count and unit size say.
TEST(GbaSound, SpecialDmaRefillsSixteenBytes)
{
	gba_boot b(R"(
void refill(u32 flags) { if (flags & 0x200) OUT[1]++; }
void main(void)
{
	OUT[1] = 0;
	on_irq(refill);
	BREG(0x4000084) = 0x80;
	HREG(0x4000082) = 0x0b00;
	REG(0x40000bc) = 0x2010000; REG(0x40000c0) = 0x40000a0; REG(0x40000c4) = 0xf2000001;
	IE = 0x200; IME = 1;
	REG(0x4000100) = 0x0080ff00;
	wait_line(100); wait_line(99);
	status(0);
}
)");
	GBA_BOOTED(b);
	gba_state *state = gba_of(m);
	const uint32_t refills = gba_out(m, 1);
	EXPECT_GT(refills, 200u);
	EXPECT_NEAR(double(state->dma_src[1] - 0x2010000), 16.0 * refills, 16.0 * 4);
	EXPECT_EQ(state->dma_regs[5] >> 31, 1u) << "the channel stays enabled";
}

// A direct-sound square of ours at 65,536 / 64 Hz on the left, a Game Boy
// square on the right, both in the mixed output.
TEST(GbaSound, DirectSoundToneBesideAGameBoySquare)
{
	gba_boot b(R"(
void main(void)
{
	for (u32 i = 0; i < 0x20000; i += 4)
		REG(0x2010000 + i) = (i & 32) ? 0x60606060 : 0xa0a0a0a0;
	BREG(0x4000084) = 0x80;
	BREG(0x4000080) = 0x77;          /* both sides full */
	BREG(0x4000081) = 0x02;          /* square 2 right */
	BREG(0x4000068) = 0x80; BREG(0x4000069) = 0xf0;
	BREG(0x400006c) = 1750 & 0xff; BREG(0x400006d) = 0x80 | (1750 >> 8);
	HREG(0x4000082) = 0x0900;        /* FIFO A left, timer 0 */
	REG(0x40000bc) = 0x2010000; REG(0x40000c0) = 0x40000a0; REG(0x40000c4) = 0xb6000004;
	REG(0x4000100) = 0x0080ff00;     /* 65,536 Hz */
	status(0);
}
)",
	           {}, true);
	GBA_BOOTED(b);
	const size_t first = m.samples().size();
	m.run_frames(50);
	std::vector<int16_t> samples(m.samples().begin() + ptrdiff_t(first), m.samples().end());
	const std::vector<int16_t> left = sys_channel(samples, 0), right = sys_channel(samples, 1);
	EXPECT_NEAR(sys_tone_frequency(left, m.sample_rate()), 1024.0, 10.24);
	EXPECT_NEAR(sys_tone_frequency(right, m.sample_rate()), 131072.0 / (2048 - 1750), 4.4);
	EXPECT_GT(sys_tone_level(left), 1000.0);
	EXPECT_GT(sys_tone_level(right), 1000.0);
}

} // namespace
