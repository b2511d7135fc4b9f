// The Saturn SCU on a bus of the test's own: register stores, DMA start
// factors, counts, address updates, forced add values, indirect tables, the
// interrupt mask and status, and the beam timers that raise the master's
// interrupts. The master SH-2, the timer devices and the screen are stand-ins
// recording what the SCU asks of them.
#include "drux/machine/saturn_scu.h"
#include "drux/machine/saturn_scudsp.h"
#include "emu/cpuexec.h"
#include "emu/mconfig.h"
#include "emu/video.h"
#include "mediatest.h"
#include "stateentries.h"
#include "statepatch.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct irq_call { int line, state, vector; };
struct arm_call { saturn_scu_timer timer; int vpos, hpos; int32_t param; };

bool operator==(const irq_call &a, const irq_call &b) { return std::tie(a.line, a.state, a.vector) == std::tie(b.line, b.state, b.vector); }
bool operator==(const arm_call &a, const arm_call &b)
{
	return std::tie(a.timer, a.vpos, a.hpos, a.param) == std::tie(b.timer, b.vpos, b.hpos, b.param);
}

// Work RAM-L, sound RAM, work RAM-H (mirrored) and a 64 KB cartridge
// window on the A-bus; other addresses read 0 and count their writes.
struct bus
{
	std::vector<uint16_t> ram_l = std::vector<uint16_t>(0x80000), ram_h = std::vector<uint16_t>(0x80000);
	std::vector<uint16_t> sound = std::vector<uint16_t>(0x40000), abus = std::vector<uint16_t>(0x8000);
	std::vector<irq_call> irqs;
	std::vector<arm_call> arms;
	std::vector<int> dma_ends;
	std::vector<std::string> log;
	std::vector<uint32_t> writes;  // addresses of every 16-bit write
	int32_t width = 320, height = 224;

	uint16_t *word(uint32_t a)
	{
		a &= 0x07FFFFFF;
		if (a >= 0x00200000 && a < 0x00300000) return &ram_l[(a & 0xFFFFF) >> 1];
		if (a >= 0x05A00000 && a < 0x05A80000) return &sound[(a & 0x7FFFF) >> 1];
		if (a >= 0x06000000) return &ram_h[(a & 0xFFFFF) >> 1];
		if (a >= 0x02000000 && a < 0x02010000) return &abus[(a & 0xFFFF) >> 1];
		return nullptr;
	}
	uint16_t r16(uint32_t a) { uint16_t *w = word(a); return w ? *w : 0; }
	void w16(uint32_t a, uint16_t d) { writes.push_back(a); if (uint16_t *w = word(a)) *w = d; }
	uint32_t r32(uint32_t a) { return (uint32_t(r16(a)) << 16) | r16(a + 2); }
	void w32(uint32_t a, uint32_t d) { *word(a) = uint16_t(d >> 16); *word(a + 2) = uint16_t(d); }

	static bus *of(void *p) { return static_cast<bus *>(p); }
	saturn_scu_host host()
	{
		saturn_scu_host h{};
		h.param = this;
		h.read16 = [](void *p, address_space *, uint32_t a) { return of(p)->r16(a); };
		h.write16 = [](void *p, address_space *, uint32_t a, uint16_t d) { of(p)->w16(a, d); };
		h.read32 = [](void *p, address_space *, uint32_t a) { return of(p)->r32(a); };
		h.irq = [](void *p, int line, int state, int vector) { of(p)->irqs.push_back({ line, state, vector }); };
		h.dma_end = [](void *p, int level) { of(p)->dma_ends.push_back(level); };
		h.arm_beam = [](void *p, saturn_scu_timer t, int v, int hp, int32_t prm) { of(p)->arms.push_back({ t, v, hp, prm }); };
		h.visible = [](void *p, int32_t *w, int32_t *ht) { *w = of(p)->width; *ht = of(p)->height; };
		h.pc = [](void *, address_space *) { return 0x06004000u; };
		h.log = [](void *p, const char *text) { of(p)->log.push_back(text); };
		return h;
	}
};

class SaturnScu : public ::testing::Test
{
protected:
	void SetUp() override
	{
		const saturn_scu_host h = b.host();
		saturn_scu_init(nullptr, &h);
		scu = saturn_scu_get_state();
	}

	// A new bus and a cleared SCU, for each row of a table.
	void fresh()
	{
		b = bus();
		SetUp();
	}
	void w(uint32_t reg, uint32_t data, uint32_t mask = 0xFFFFFFFF) { stv_scu_w32(nullptr, reg / 4, data, mask); }
	uint32_t r(uint32_t reg) { return stv_scu_r32(nullptr, reg / 4, 0xFFFFFFFF); }
	// Sets up a direct transfer of level L; the start is left to the caller.
	void setup(int level, uint32_t src, uint32_t dst, uint32_t count, uint32_t add, uint32_t mode)
	{
		const uint32_t base = 0x20 * level;
		w(base + 0x00, src);
		w(base + 0x04, dst);
		w(base + 0x08, count);
		w(base + 0x0C, add);
		w(base + 0x14, mode);
	}
	void start(int level, uint32_t enable = 0x101) { w(0x20 * level + 0x10, enable); }
	void fill(uint32_t a, int words)
	{
		for (int i = 0; i < words; i++)
			*b.word(a + 2 * i) = uint16_t(0x1000 + i);
	}
	bool logged(const std::string &text) const
	{
		for (const std::string &l : b.log)
			if (l == text)
				return true;
		return false;
	}

	bus b;
	saturn_scu_state *scu = nullptr;
};

/* ----- registers ----- */

TEST_F(SaturnScu, WritesStoreUnderTheMaskAndFixedWordsReadTheirValues)
{
	w(0xC0, 0x12345678);
	w(0xC0, 0xABCD0000, 0xFF000000);
	EXPECT_EQ(r(0xC0), 0xAB345678u);
	w(0x80, 0xFFFEFFFF);  // EX clear: no DSP program runs
	EXPECT_EQ(r(0x80), 0x00100000u);
	w(0x8C, 0x55555555);
	EXPECT_EQ(r(0x8C), 0u);
	EXPECT_EQ(r(0xC8), 0u);
	EXPECT_EQ(b.log, std::vector<std::string>{ "(PC=06004000) SCU version reg read\n" });
}

TEST_F(SaturnScu, InitClearsWhatAnEarlierMachineLeft)
{
	w(0xC0, 0xDEADBEEF);
	w(0xA0, 0);
	scu->timer_0 = 7;
	const saturn_scu_host h = b.host();
	saturn_scu_init(nullptr, &h);
	for (uint32_t word : scu->stv_scu)
		EXPECT_EQ(word, 0u);
	EXPECT_EQ(scu->timer_0, 0u);
	EXPECT_EQ(r(0xA4), 0xFFFFFFFFu);
}

TEST_F(SaturnScu, MaskAndStatusWritesSetTheEnableFlags)
{
	struct row { uint32_t reg, data, status; };
	const row rows[] = {
		{ 0xA0, 0xFFFFFFFF, 0xFFFFFF7F },  // all masked; the system manager's flag is bit 7 as written
		{ 0xA0, 0xFFFFFBFF, 0xFFFFFB7F },  // level-1 DMA end at bit 10
		{ 0xA0, 0xFFFFFDFF, 0xFFFFFD7F },  // level-2 DMA end at bit 9
		{ 0xA0, 0xFFFFF7FF, 0xFFFFF77F },  // level-0 DMA end at bit 11
		{ 0xA0, 0x00000000, 0xFFFF4080 },  // all open but the system manager; bit 14 is no source
		{ 0xA4, 0x00000801, 0xFFFFF7FE },  // status writes take the bits as they are
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.data);
		w(c.reg, c.data);
		EXPECT_EQ(r(0xA4), c.status);
	}
}

/* ----- direct DMA ----- */

TEST_F(SaturnScu, OnlyStartFactorSevenWithEnableStartsATransfer)
{
	struct row { int level; uint32_t factor, enable; bool runs; };
	const row rows[] = {
		{ 0, 0, 0x101, false }, { 1, 6, 0x101, false }, { 2, 5, 0x101, false },
		{ 1, 7, 0x001, false }, { 1, 7, 0x100, false }, { 0, 7, 0x101, true },
		{ 1, 7, 0x101, true },  { 2, 7, 0x101, true },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(testing::Message() << c.level << " " << c.factor << " " << c.enable);
		fresh();
		b.writes.clear();
		fill(0x00200000, 8);
		setup(c.level, 0x00200000, 0x06001000, 16, 0x101, c.factor);
		start(c.level, c.enable);
		const uint32_t busy = 0x10u << (4 * c.level);
		if (!c.runs)
		{
			EXPECT_TRUE(b.writes.empty());
			EXPECT_EQ(r(0x7C), 0u);
			EXPECT_TRUE(b.dma_ends.empty());
			continue;
		}
		EXPECT_EQ(b.writes.size(), 8u);
		EXPECT_EQ(b.r16(0x0600100E), 0x1007);
		EXPECT_EQ(r(0x7C), busy);
		EXPECT_EQ(r(0x20 * c.level + 0x10), 0x100u);  // start bit toggled off
		ASSERT_EQ(b.dma_ends, std::vector<int>{ c.level });
	}
}

TEST_F(SaturnScu, TheEndRoutineRaisesItsLevelAndClearsOnlyItsBusyBit)
{
	struct row { int level; void (*ended)(running_machine *, void *, int32_t); irq_call when_open; uint32_t open_mask; };
	const row rows[] = {
		{ 0, dma_lv0_ended, { 5, 2, 0x4B }, 0xFFFFF7FF },
		{ 1, dma_lv1_ended, { 6, 2, 0x4A }, 0xFFFFFBFF },
		{ 2, dma_lv2_ended, { 6, 2, 0x49 }, 0xFFFFFDFF },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.level);
		fresh();
		w(0x7C, 0x1110);
		w(0xA0, c.open_mask);
		c.ended(nullptr, nullptr, 0);
		EXPECT_EQ(r(0x7C), 0x1110u & ~(0x10u << (4 * c.level)));
		w(0xA0, 0xFFFFFFFF);
		c.ended(nullptr, nullptr, 0);
		const irq_call closed{ c.when_open.line, 0, c.when_open.vector };
		EXPECT_EQ(b.irqs, (std::vector<irq_call>{ c.when_open, closed }));
	}
}

TEST_F(SaturnScu, ACountOfZeroCopiesTheWholeLevelSize)
{
	struct row { int level; uint32_t bytes; };
	for (const row &c : { row{ 1, 0x2000 }, row{ 2, 0x2000 }, row{ 0, 0x100000 } })
	{
		SCOPED_TRACE(c.level);
		fresh();
		b.writes.clear();
		setup(c.level, 0x00200000, 0x06000000, 0, 0x101, 7);
		start(c.level);
		EXPECT_EQ(b.writes.size(), c.bytes / 2);
		EXPECT_EQ(b.writes.back(), 0x06000000 + c.bytes - 2);
		EXPECT_EQ(scu->dma[c.level].size, c.bytes);  // restored after the copy
	}
}

TEST_F(SaturnScu, UpdateBitsMakeASecondStartContinue)
{
	struct row { uint32_t mode; uint32_t second_src_word, second_dst; };
	const row rows[] = {
		{ 0x00007, 0x1000, 0x06001000 },  // same block again
		{ 0x10007, 0x1008, 0x06001000 },  // source continues
		{ 0x00107, 0x1000, 0x06001010 },  // destination continues
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.mode);
		fresh();
		fill(0x00200000, 32);
		setup(1, 0x00200000, 0x06001000, 16, 0x101, c.mode);
		start(1);
		b.writes.clear();
		start(1);
		ASSERT_FALSE(b.writes.empty());
		EXPECT_EQ(b.writes.front(), c.second_dst);
		EXPECT_EQ(b.r16(c.second_dst), c.second_src_word);
	}
}

TEST_F(SaturnScu, AddValuesAreForcedForTheTransferOnlyWhereTheBusNeedsIt)
{
	struct row { const char *name; uint32_t src, dst, add, mode; uint32_t step; const char *message; uint32_t src_add_after, dst_add_after; };
	const row rows[] = {
		{ "work RAM-H takes 4", 0x00200000, 0x06001000, 0x000, 7, 4, nullptr, 1, 2 },
		{ "work RAM-L keeps 2", 0x06000000, 0x00201000, 0x000, 7, 2, "WorkRam-L invalid write\n", 1, 2 },
		{ "A-bus read, adds differ", 0x02000000, 0x00201000, 0x001, 7, 4, "A-Bus invalid transfer,sets to default\n", 1, 4 },
		{ "VDP1 registers", 0x00200000, 0x05D00000, 0x101, 7, 2, "VDP1 register access,must be in word units\n", 4, 4 },
		{ "VDP1 registers, add 256 back", 0x00200000, 0x05D00000, 0x107, 7, 2, "VDP1 register access,must be in word units\n", 4, 256 },
		{ "read update", 0x00200000, 0x06001000, 0x001, 0x10007, 4, "Data read update = 1,read address add value must be 1 too\n", 1, 4 },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.name);
		fresh();
		setup(0, c.src, c.dst, 8, c.add, c.mode);
		b.writes.clear();
		start(0);
		ASSERT_GE(b.writes.size(), 2u);
		const uint32_t second = c.step == 2 ? b.writes[1] : b.writes[2];
		EXPECT_EQ(second - b.writes[0], c.step);
		if (c.message)
		{
			EXPECT_TRUE(logged(c.message));
		}
		EXPECT_EQ(scu->dma[0].src_add, c.src_add_after);
		EXPECT_EQ(scu->dma[0].dst_add, c.dst_add_after);
	}
}

TEST_F(SaturnScu, ATransferBeforeAnyAddWriteStepsAsTheClearedRegisterSays)
{
	fill(0x00200000, 4);
	w(0x40, 0x00200000);
	w(0x44, 0x00201000);
	w(0x48, 8);
	w(0x54, 7);
	start(2);  // ends: source add 1, destination add 2
	EXPECT_EQ(b.writes, (std::vector<uint32_t>{ 0x00201000, 0x00201002, 0x00201004, 0x00201006 }));
	EXPECT_EQ(b.r16(0x00201002), 0x1000);  // source +1 byte: the bus aligns it to the same word
}

TEST_F(SaturnScu, LevelZeroWithAddEightWritesEachSourceWordTwice)
{
	fill(0x00200000, 4);
	setup(0, 0x00200000, 0x02000000, 16, 0x102, 7);
	start(0);
	const uint16_t want[] = { 0x1000, 0x1000, 0x1001, 0x1001, 0x1002, 0x1002, 0x1003, 0x1003 };
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(b.r16(0x02000000 + 2 * i), want[i]) << i;
}

TEST_F(SaturnScu, SoundRamAndVdp2ReadsAreLoggedAndStillCopied)
{
	*b.word(0x00200000) = 0xBEEF;
	setup(2, 0x00200000, 0x05A00000, 4, 0x101, 7);
	start(2);
	EXPECT_EQ(b.r16(0x05A00000), 0xBEEF);
	EXPECT_TRUE(logged("Sound RAM DMA write\n"));
	EXPECT_EQ(b.log.back(), "SCSP: Main CPU interrupt\n");
	EXPECT_TRUE(b.irqs.empty());
	b.log.clear();
	setup(2, 0x05E00000, 0x06000000, 4, 0x101, 7);
	start(2);
	EXPECT_EQ(b.log, std::vector<std::string>{ "VDP-2 invalid read\n" });
}

/* ----- indirect DMA ----- */

TEST_F(SaturnScu, AnIndirectTableStopsAtSourceBit31AndTheNextStartReadsOn)
{
	fill(0x00200000, 64);
	const uint32_t table = 0x06002000;
	b.w32(table + 0, 8);
	b.w32(table + 4, 0x06003000);
	b.w32(table + 8, 0x00200000);
	b.w32(table + 12, 4);
	b.w32(table + 16, 0x06003100);
	b.w32(table + 20, 0x80200010);  // last entry
	b.w32(table + 24, 4);
	b.w32(table + 28, 0x06003200);
	b.w32(table + 32, 0x80200020);
	w(0x24, table);
	w(0x2C, 0x101);
	w(0x34, 0x01000007);
	start(1);
	EXPECT_EQ(b.r16(0x06003000), 0x1000);
	EXPECT_EQ(b.r16(0x06003006), 0x1003);
	EXPECT_EQ(b.r16(0x06003100), 0x1008);
	EXPECT_EQ(b.r16(0x06003200), 0);
	EXPECT_EQ(r(0x7C), 0x100u);
	EXPECT_EQ(b.dma_ends, std::vector<int>{ 1 });

	start(1);  // continues with the entry after the last one
	EXPECT_EQ(b.r16(0x06003200), 0x1010);
	EXPECT_EQ(b.r16(0x06003202), 0x1011);

	w(0x34, 0x01000007);  // a mode write goes back to the table start
	b.writes.clear();
	start(1);
	EXPECT_EQ(b.writes.front(), 0x06003000u);
}

// A table whose entries never set the end bit (zeros past its start) is
// walked for 64 K entries, and the DMA ends.
TEST_F(SaturnScu, AnIndirectTableWithoutItsEndStopsAfter64KEntries)
{
	const uint32_t table = 0x06002000;
	w(0x24, table);
	w(0x2C, 0x101);
	w(0x34, 0x01000007);
	start(1);
	EXPECT_EQ(b.dma_ends, std::vector<int>{ 1 });
	EXPECT_EQ(scu->dma[1].index, table + 12 * 0x10000);
}

/* ----- beam timing ----- */

TEST_F(SaturnScu, ResetAndVblankArmTheTimersTheOpenSourcesNeed)
{
	saturn_scu_reset();
	EXPECT_EQ(b.arms, (std::vector<arm_call>{ { SCU_VBOUT_TIMER, 0, 0, 0 }, { SCU_SCAN_TIMER, 224, 352, 0 } }));

	struct row { uint32_t mask; std::vector<arm_call> arms; irq_call vblank_in; };
	const row rows[] = {
		{ 0xFFFFFFFF, { { SCU_VDP1_IRQ, 0, 0, 0 } }, { 15, 0, 0x40 } },
		{ 0xFFFFFFFE, { { SCU_VDP1_IRQ, 0, 0, 0 } }, { 15, 2, 0x40 } },
		{ 0xFFFFFFFD, { { SCU_VBOUT_TIMER, 0, 0, 0 }, { SCU_VDP1_IRQ, 0, 0, 0 } }, { 15, 0, 0x40 } },
		{ 0xFFFFFFEF, { { SCU_SCAN_TIMER, 0, 320, 0 }, { SCU_VDP1_IRQ, 0, 0, 0 } }, { 15, 0, 0x40 } },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.mask);
		b.arms.clear();
		b.irqs.clear();
		w(0xA0, c.mask);
		saturn_vblank_in_irq(nullptr);
		EXPECT_EQ(b.arms, c.arms);
		EXPECT_EQ(b.irqs, std::vector<irq_call>{ c.vblank_in });
	}
}

TEST_F(SaturnScu, LinesRaiseHblankAndTimerZeroOnTheCompareLine)
{
	b.height = 4;
	w(0xA0, 0xFFFFFFF1);  // VBLANK-OUT, HBLANK-IN and timer 0 open
	w(0x90, 2);
	w(0x94, 0x3FF);
	saturn_vblank_in_irq(nullptr);
	scu->timer_0 = 99;
	vblank_out_tick(nullptr, nullptr, 0);
	EXPECT_EQ(scu->timer_0, 0u);
	b.irqs.clear();
	b.arms.clear();
	for (int line = 0; line < 4; line++)
		hblank_in_tick(nullptr, nullptr, line);
	const std::vector<irq_call> want = {
		{ 13, 2, 0x42 }, { 13, 2, 0x42 }, { 13, 2, 0x42 }, { 12, 2, 0x43 }, { 13, 2, 0x42 },
	};
	EXPECT_EQ(b.irqs, want);
	EXPECT_EQ(b.arms, (std::vector<arm_call>{ { SCU_SCAN_TIMER, 1, 320, 1 }, { SCU_SCAN_TIMER, 2, 320, 2 },
	                                          { SCU_SCAN_TIMER, 3, 320, 3 } }));
	EXPECT_EQ(scu->timer_0, 4u);
	EXPECT_EQ(scu->timer_1, 0x1FFu);
}

TEST_F(SaturnScu, TimerOneFiresAcrossTheLineAndOnlyOnTheCompareLineWithBit7)
{
	struct row { uint32_t mode; uint32_t timer_0; size_t raised; };
	const row rows[] = {
		{ 0x00, 0, 0 },    // disabled
		{ 0x01, 5, 4 },    // every pixel
		{ 0x81, 5, 0 },    // compare line only: not this line
		{ 0x81, 2, 4 },    // ... this one
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.mode);
		fresh();
		b.width = 4;
		b.height = 8;
		w(0xA0, 0xFFFFFFEF);  // timer 1 open
		w(0x90, 2);
		w(0x98, c.mode);
		saturn_vblank_in_irq(nullptr);
		hblank_in_tick(nullptr, nullptr, 0);
		ASSERT_EQ(b.arms.back(), (arm_call{ SCU_T1_TIMER, 1, 0, 0 }));
		scu->timer_0 = c.timer_0;
		b.irqs.clear();
		b.arms.clear();
		for (int p = 0; p < 4; p++)
			timer1_tick(nullptr, nullptr, p);
		EXPECT_EQ(b.irqs.size(), c.raised);
		for (const irq_call &i : b.irqs)
			EXPECT_EQ(i, (irq_call{ 11, 2, 0x44 }));
		EXPECT_EQ(b.arms, (std::vector<arm_call>{ { SCU_T1_TIMER, 1, 1, 1 }, { SCU_T1_TIMER, 1, 2, 2 }, { SCU_T1_TIMER, 1, 3, 3 } }));
	}
}

TEST_F(SaturnScu, SpriteDrawEndFollowsItsFlag)
{
	vdp1_irq(nullptr, nullptr, 0);
	w(0xA0, 0xFFFFDFFF);
	vdp1_irq(nullptr, nullptr, 0);
	EXPECT_EQ(b.irqs, (std::vector<irq_call>{ { 2, 0, 0x4D }, { 2, 2, 0x4D } }));
}


/* ----- on the core's services ----- */

MCONFIG_START(scu_timers)
	MCONFIG_TIMER_ADD("scan_timer", hblank_in_tick)
	MCONFIG_TIMER_ADD("t1_timer", timer1_tick)
	MCONFIG_TIMER_ADD("vbout_timer", vblank_out_tick)
	MCONFIG_SCREEN_ADD("screen", RASTER)
	MCONFIG_SCREEN_REFRESH_RATE(60)
	MCONFIG_SCREEN_VBLANK_TIME(0)
	MCONFIG_SCREEN_FORMAT(BITMAP_FORMAT_RGB15)
	MCONFIG_SCREEN_SIZE(400, 263)
	MCONFIG_SCREEN_VISIBLE_AREA(0, 319, 0, 223)
	MCONFIG_PALETTE_LENGTH(2)
MCONFIG_END

attotime us(int64_t n) { return attotime_make(0, attoseconds_t(n) * (ATTOSECONDS_PER_SECOND / 1000000)); }
attotime attotime_sub_us(attotime t, int64_t n) { return attotime_subtract(t, us(n)); }

TEST(SaturnScuCore, TheEndInterruptWaits300MicrosecondsAndTheStateIsSaved)
{
	media_env env;
	test_machine m(scu_timers);
	m.start_with_streams_and_screens();
	bus b;
	saturn_scu_host h{};  // the bus is the test's; timers and log are the core's
	h.param = &b;
	const saturn_scu_host full = b.host();
	h.read16 = full.read16;
	h.write16 = full.write16;
	h.read32 = full.read32;
	saturn_scu_init(m, &h);
	saturn_scu_register_state(m);
	m.reset();

	std::vector<std::string> saved;
	for (const auto &e : state_entries(m))
		saved.push_back(e.first + ":" + std::to_string(e.second.size()));
	for (const char *item : { "stv_scu:256", "timer_0:4", "timer_1:4" })
		EXPECT_NE(std::find_if(saved.begin(), saved.end(),
		                       [&](const std::string &s) { return s.find(item) != std::string::npos; }),
		          saved.end())
		    << item;

	stv_scu_w32(nullptr, 8, 0x00200000, 0xFFFFFFFF);
	stv_scu_w32(nullptr, 9, 0x06000000, 0xFFFFFFFF);
	stv_scu_w32(nullptr, 10, 4, 0xFFFFFFFF);
	stv_scu_w32(nullptr, 13, 7, 0xFFFFFFFF);
	const attotime started = m.now();
	stv_scu_w32(nullptr, 12, 0x101, 0xFFFFFFFF);
	EXPECT_EQ(b.writes.size(), 2u);
	m.run_until(attotime_add(started, us(299)));
	EXPECT_EQ(stv_scu_r32(nullptr, 31, 0xFFFFFFFF), 0x100u);
	m.run_until(attotime_add(started, us(301)));
	EXPECT_EQ(stv_scu_r32(nullptr, 31, 0xFFFFFFFF), 0u);
}

// The machine of the core tests with the SCU on the test's bus and its
// interrupt calls recorded; timers and log are the core's.
struct scu_machine
{
	media_env env;
	test_machine m{ scu_timers };
	bus b;
	explicit scu_machine()
	{
		m.start_with_streams_and_screens();
		const saturn_scu_host full = b.host();
		saturn_scu_host h{};
		h.param = &b;
		h.read16 = full.read16;
		h.write16 = full.write16;
		h.read32 = full.read32;
		h.irq = full.irq;
		saturn_scu_init(m, &h);
		m.reset();
	}
	void w(uint32_t reg, uint32_t data) { stv_scu_w32(nullptr, reg / 4, data, 0xFFFFFFFF); }
	uint32_t r(uint32_t reg) { return stv_scu_r32(nullptr, reg / 4, 0xFFFFFFFF); }
};

// A 16-bit write every two clocks of 14,318,180 Hz, 32,768 writes a slice.
const attoseconds_t scu_write = ATTOSECONDS_PER_SECOND / 14318180 * 2;
attotime writes_time(int64_t n) { return attotime_make(0, attoseconds_t(n) * scu_write); }

// A level-0 transfer of 1 MB (524,288 writes) copies a slice at the start
// and one each slice's time on; the start bit returns when the copy is
// done; the busy bit and the end interrupt wait for the last slice's time.
TEST(SaturnScuCore, ALongTransferCopiesOnTheBusTimeAndEndsWhenItHasPassed)
{
	scu_machine s;
	s.w(0x00, 0x06000000);
	s.w(0x04, 0x00200000);
	s.w(0x08, 0);
	s.w(0x0C, 0x101);
	s.w(0x14, 7);
	const attotime started = s.m.now();
	s.w(0x10, 0x101);
	EXPECT_EQ(s.b.writes.size(), 32768u);
	EXPECT_EQ(s.r(0x7C), 0x10u);
	s.m.run_until(attotime_add(started, attotime_sub_us(writes_time(15 * 32768), 1)));
	EXPECT_EQ(s.b.writes.size(), 15u * 32768);
	EXPECT_EQ(s.r(0x10), 0x101u);
	s.m.run_until(attotime_add(started, attotime_add(writes_time(15 * 32768), us(1))));
	EXPECT_EQ(s.b.writes.size(), 524288u);
	EXPECT_EQ(s.r(0x10), 0x100u);
	s.m.run_until(attotime_add(started, attotime_sub_us(writes_time(524288), 1)));
	EXPECT_EQ(s.r(0x7C), 0x10u);
	EXPECT_TRUE(s.b.irqs.empty());
	s.m.run_until(attotime_add(started, attotime_add(writes_time(524288), us(1))));
	EXPECT_EQ(s.r(0x7C), 0u);
	EXPECT_EQ(s.b.irqs, (std::vector<irq_call>{ { 5, int(CLEAR_LINE), 0x4B } }));
	EXPECT_EQ(s.b.writes.size(), 524288u);
}

// A DSP program of 131,074 instructions (LPS over 65,535 counts, then
// ENDI) runs on the DSP's clock: the control port reads EX until its time
// has passed (three slices of 65,536), and the end interrupt comes then;
// a write without EX stops a run.
TEST(SaturnScuCore, ALongDspProgramRunsOnTheDspsClock)
{
	scu_machine s;
	const uint32_t program[] = { 0x80000000u | 10u << 26 | 0xFFFF, 0xE8000000u, 0, 0xF8000000u };
	s.w(0x80, 0x8000);
	for (uint32_t op : program)
		s.w(0x84, op);
	const attotime started = s.m.now();
	s.w(0x80, 0x18000);
	const attoseconds_t cycle = ATTOSECONDS_PER_SECOND / 14318180;
	EXPECT_EQ(s.r(0x80), 0x00110000u);
	EXPECT_EQ(scu_dsp_get_state()->executed, 65536u);
	s.m.run_until(attotime_add(started, attotime_sub_us(attotime_make(0, 131072 * cycle), 1)));
	EXPECT_EQ(s.r(0x80) & 0x10000, 0x10000u);
	EXPECT_TRUE(s.b.irqs.empty());
	s.m.run_until(attotime_add(started, attotime_add(attotime_make(0, 131074 * cycle), us(1))));
	EXPECT_EQ(s.r(0x80), 0x00100000u);
	EXPECT_EQ(scu_dsp_get_state()->executed, 131074u);
	EXPECT_EQ(s.b.irqs, (std::vector<irq_call>{ { 10, int(HOLD_LINE), 0x45 } }));
	EXPECT_NE(saturn_scu_get_state()->stv_scu[0x80 / 4] & 0x40000, 0u) << "E";

	s.w(0x80, 0x18000);
	s.w(0x80, 0);
	EXPECT_EQ(s.r(0x80), 0x00100000u);
	s.m.run_until(attotime_add(s.m.now(), us(20000)));
	EXPECT_EQ(scu_dsp_get_state()->executed, 65536u) << "stopped after its first slice";
	EXPECT_EQ(s.b.irqs.size(), 1u);
}

// A loaded DSP state whose data RAM indexes lie past the 64 words of a
// bank, or whose flag is not 0 or 1, or a transfer's end that is no time,
// is refused and the SCU keeps its own.
TEST(SaturnScuCore, LoadedIndexesFlagsAndTimesOutsideTheirRangeAreRefused)
{
	scu_machine s;
	s.env.set("state_directory", s.env.dir().path());
	s.w(0x88, 0xC5);   // bank 3's index 5
	state_set_registration_allowed(s.m, 0);
	const std::string good = state_file_bytes(s.m, "good.sta");
	ASSERT_FALSE(good.empty());
	for (uint8_t index : { uint8_t(0x40), uint8_t(0xFF) })
		expect_refused_load(s.m, state_patched_value(s.m, good, "scu_dsp/0/ct", index, 3),
		                    "State not loaded: the scu_dsp's data RAM index is out of range");
	expect_refused_load(s.m, state_patched_value(s.m, good, "scu_dsp/0/mul_pending", uint8_t(2)),
	                    "State not loaded: the scu_dsp's multiplier flag is out of range");
	expect_refused_load(s.m, state_patched_value(s.m, good, "scu_dma1/0/earliest_end.attoseconds", int64_t(-1)),
	                    "State not loaded: the scu_dma1 transfer's end is out of range");
	EXPECT_EQ(scu_dsp_get_state()->ct[3], 5u);
	EXPECT_EQ(state_load_bytes(s.m, "good.sta", state_patched_value(s.m, good, "scu_dsp/0/ct", uint8_t(0x3F), 3)),
	          STATERR_NONE);
	EXPECT_EQ(scu_dsp_get_state()->ct[3], 0x3Fu);
}

// A transfer's count steps down by its destination add: a loaded one of 0
// copied for ever, in the block under way or from the level at its next
// start. The state under way still loads and ends.
TEST(SaturnScuCore, LoadedDestinationAddsOfZeroAreRefused)
{
	scu_machine s;
	s.env.set("state_directory", s.env.dir().path());
	s.w(0x00, 0x06000000);
	s.w(0x04, 0x00200000);
	s.w(0x08, 0);
	s.w(0x0C, 0x101);
	s.w(0x14, 7);
	s.w(0x10, 0x101);
	ASSERT_EQ(s.b.writes.size(), 32768u) << "under way after its first slice";
	state_set_registration_allowed(s.m, 0);
	const std::string good = state_file_bytes(s.m, "good.sta");
	ASSERT_FALSE(good.empty());
	expect_refused_load(s.m, state_patched_value(s.m, good, "scu_dma0/0/block", uint32_t(0), 16),
	                    "State not loaded: the scu_dma0 transfer's destination add is out of range");
	expect_refused_load(s.m, state_patched_value(s.m, good, "scu_dma0/0/level", uint32_t(0), 16),
	                    "State not loaded: the scu_dma0 level's destination add is out of range");
	ASSERT_EQ(state_load_bytes(s.m, "good.sta", good), STATERR_NONE);
	s.m.run_until(attotime_add(s.m.now(), attotime_make(0, ATTOSECONDS_PER_SECOND / 10)));
	EXPECT_EQ(s.b.writes.size(), 524288u);
	EXPECT_EQ(s.r(0x7C), 0u);
}

TEST(SaturnScuCore, TheScanTimerWalksTheVisibleLinesOfTheScreen)
{
	struct row { uint32_t mask; int32_t last_line; };
	for (const row &c : { row{ 0xFFFFFFFF, 0 }, row{ 0xFFFFFFFB, 223 } })
	{
		SCOPED_TRACE(c.mask);
		media_env env;
		test_machine m(scu_timers);
		m.start_with_streams_and_screens();
		saturn_scu_init(m, nullptr);
		m.reset();
		stv_scu_w32(nullptr, 40, c.mask, 0xFFFFFFFF);
		saturn_vblank_in_irq(nullptr);
		EXPECT_EQ(saturn_scu_get_state()->visible_width, 320);
		EXPECT_EQ(saturn_scu_get_state()->visible_height, 224);
		m.run_until(attotime_add(m.now(), us(34000)));  // two frames: the walk ends at the last line
		EXPECT_EQ(saturn_scu_get_state()->current_line, c.last_line);
	}
}

} // namespace
