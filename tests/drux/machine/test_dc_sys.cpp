// The Dreamcast system bus on a machine of the test's own (an SH-4 with the
// system-control, Maple, G2, PVR-DMA, clock, modem and AICA blocks, main RAM,
// sound RAM and a video RAM area; an ARM7 with its AICA window): the
// interrupt controller and its levels, channel-2, sort, PVR and wave DMA, the
// AICA windows, the clock and the Maple bus.
#include "drux/machine/dc.h"

#include "emu/cpu/arm7/arm7.h"
#include "emu/cpu/sh4/sh4.h"
#include "emu/cpuexec.h"
#include "emu/emucore.h"
#include "emu/inptport.h"
#include "emu/memdirect.h"
#include "emu/sound.h"
#include "emu/sound/aica.h"
#include "assembler.h"
#include "sysmachine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// What the channel-2 DMA writes into the tile-accelerator area.
struct ta_writes
{
	uint32_t bytes = 0, first = 0, last = 0;
} ta;

void ta_area_w(address_space *, offs_t offset, uint64_t, uint64_t mem_mask)
{
	uint32_t n = 0;
	for (int i = 0; i < 8; i++)
		if ((mem_mask >> (8 * i)) & 0xFF)
			n++;
	const uint32_t address = 0x10000000 + offset * 8;
	if (ta.bytes == 0)
		ta.first = address;
	ta.last = address;
	ta.bytes += n;
}

ADDRESS_MAP_START(dc_sys_test_map, ADDRESS_SPACE_PROGRAM, 64)
	AM_RANGE(0x00000000, 0x0000ffff) AM_RAM
	AM_RANGE(0x005f6800, 0x005f69ff) AM_READWRITE(dc_sysctrl_r, dc_sysctrl_w)
	AM_RANGE(0x005f6c00, 0x005f6cff) AM_READWRITE(dc_maple_r, dc_maple_w)
	AM_RANGE(0x005f7800, 0x005f78ff) AM_READWRITE(dc_g2_ctrl_r, dc_g2_ctrl_w)
	AM_RANGE(0x005f7c00, 0x005f7cff) AM_READWRITE(pvr_ctrl_r, pvr_ctrl_w)
	AM_RANGE(0x00600000, 0x006007ff) AM_READWRITE(dc_modem_r, dc_modem_w)
	AM_RANGE(0x00700000, 0x00707fff) AM_DEVREADWRITE("aica", dc_aica_reg_r, dc_aica_reg_w)
	AM_RANGE(0x00710000, 0x0071000f) AM_READWRITE(dc_rtc_r, dc_rtc_w)
	AM_RANGE(0x00800000, 0x009fffff) AM_RAM
	AM_RANGE(0x04000000, 0x04ffffff) AM_RAM
	AM_RANGE(0x0c000000, 0x0cffffff) AM_RAM
	AM_RANGE(0x10000000, 0x13ffffff) AM_WRITE(ta_area_w)
ADDRESS_MAP_END

ADDRESS_MAP_START(dc_sys_test_arm_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x0000ffff) AM_RAM
	AM_RANGE(0x00800000, 0x00807fff) AM_DEVREADWRITE("aica", dc_arm_aica_r, dc_arm_aica_w)
ADDRESS_MAP_END

const sh4_config sh4cfg = { 1, 0, 1, 0, 0, 0, 1, 1, 0, 200000000 };
const aica_interface aicacfg = { 0, 0, nullptr };

MCONFIG_START(dc_sys_test_config)
	MCONFIG_CPU_ADD("maincpu", sh4_get_info, 200000000)
	MCONFIG_DEVICE_CONFIG(sh4cfg)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dc_sys_test_map)
	MCONFIG_CPU_ADD("soundcpu", arm7_get_info, 2822400)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, dc_sys_test_arm_map)
	MCONFIG_MACHINE_START(dc_system_start)
	MCONFIG_MACHINE_RESET(dc_system_reset)
	MCONFIG_SOUND_ADD("aica", SOUND_AICA, 0)
	MCONFIG_SOUND_CONFIG(aicacfg)
MCONFIG_END

// Controllers: "P1L" 0xFE (button 3 held), "P2L"/"P2H" 0x5A/0xA5 to tell the
// ports apart, the rest released.
// clang-format off
#define DC_SYS_PAD(low, high, lowvalue, highvalue) \
	PORT_START(low) \
	PORT_CONFNAME(0xff, lowvalue, "Low") \
	PORT_CONFSETTING(lowvalue, "Held") \
	PORT_START(high) \
	PORT_CONFNAME(0xff, highvalue, "High") \
	PORT_CONFSETTING(highvalue, "Held")

INPUT_PORTS_START(dc_sys_test_ports)
	DC_SYS_PAD("P1L", "P1H", 0xfe, 0xff)
	DC_SYS_PAD("P2L", "P2H", 0x5a, 0xa5)
	DC_SYS_PAD("P3L", "P3H", 0xff, 0xff)
	DC_SYS_PAD("P4L", "P4H", 0xff, 0xff)
INPUT_PORTS_END
// clang-format on

const game_driver dc_sys_test_driver = { "src/drux/drivers/testsys", "0", "dcsystest", "DC system bus test", "2024",
	                                     "Test", dc_sys_test_config, INPUT_PORTS_NAME(dc_sys_test_ports), nullptr,
	                                     nullptr, nullptr, GAME_NO_SOUND };

constexpr uint32_t ISTNRM = 0x005F6900, ISTEXT = 0x005F6904, ISTERR = 0x005F6908;
constexpr uint32_t C2DSTAT = 0x005F6800, C2DLEN = 0x005F6804, C2DST = 0x005F6808, SDST = 0x005F6820;
constexpr uint32_t MAIN = 0x0C000000, SOUND = 0x00800000, VRAM = 0x04000000;

attotime usec(int64_t n)
{
	return attotime_make(0, n * (ATTOSECONDS_PER_SECOND / 1000000));
}

struct dc_machine
{
	sys_machine m;
	// The CPUs run only what a test gives them: idle, the SH-4 would spin
	// through zeros.
	dc_machine() : m(&dc_sys_test_driver, sys_setup{})
	{
		cpu_add_suspend_reasons(m.cpu(), SUSPEND_BY_HALT, 1);
		ta = ta_writes();
	}
	// The SH-4 runs this program from its reset address.
	explicit dc_machine(const std::vector<uint8_t> &code) : m(&dc_sys_test_driver, with_program(code)) { ta = ta_writes(); }
	static sys_setup with_program(const std::vector<uint8_t> &code)
	{
		sys_setup how;
		how.before = [code](test_machine &t) {
			address_space *space = device_get_space(t->firstcpu, ADDRESS_SPACE_PROGRAM);
			std::memcpy(memory_get_read_ptr(space, 0), code.data(), code.size());
		};
		return how;
	}
	address_space *space() const { return m.program(); }
	sh4_state *sh4() const { return static_cast<sh4_state *>(cpu_get_context(m.cpu())); }
	int irl() const { return sh4()->irl_level; }

	uint32_t r(uint32_t a) const { return memory_read_dword_64le(space(), a); }
	void w(uint32_t a, uint32_t v) const { memory_write_dword_64le(space(), a, v); }
	uint32_t status() const { return dc_sysctrl_regs[SB_ISTNRM]; }
	void raise(int bit) const
	{
		dc_sysctrl_regs[SB_ISTNRM] |= 1u << bit;
		dc_update_interrupts(m);
	}
	// Normal status bit `bit` is raised `us` microseconds from now (within
	// one either side).
	void expect_raised_after(int bit, int64_t us)
	{
		m.run_for(usec(us - 1));
		EXPECT_EQ(0u, status() & (1u << bit)) << "bit " << bit << " early";
		m.run_for(usec(2));
		EXPECT_EQ(1u << bit, status() & (1u << bit)) << "bit " << bit << " late";
	}
	// A PVR DMA (base 0x005F7C00) or wave DMA (0x005F7800): the far-side and
	// system addresses, length, direction, trigger select, enable, start.
	void dma(uint32_t base, uint32_t far, uint32_t sys, uint32_t length, uint32_t dir, uint32_t select,
	         uint32_t enable, bool start = true) const
	{
		const uint32_t values[6] = { far, sys, length, dir, select, enable };
		for (uint32_t i = 0; i < 6; i++)
			w(base + 4 * i, values[i]);
		if (start)
			w(base + 0x18, 1);
	}
	// A channel-2 start from main RAM to destination.
	void channel2(uint32_t destination, uint32_t length) const
	{
		channel2_source(MAIN, length);
		w(C2DSTAT, destination);
		w(C2DLEN, length);
		w(C2DST, 1);
	}
	// SH-4 DMA channel 2 from main RAM, 32-byte units, for a channel-2 start.
	void channel2_source(uint32_t source, uint32_t length) const
	{
		sh4_write32(sh4(), 0xFFA00020, source);
		sh4_write32(sh4(), 0xFFA00028, length / 32);
		sh4_write32(sh4(), 0xFFA0002C, 0x00001041);   // source incrementing, 32-byte units, enabled
		sh4_write32(sh4(), 0xFFA00040, 0x00008201);   // DMAOR: on
	}
};

/* ----- interrupt controller ----- */

TEST(DcSys, ResetValuesAndNothingCarriedFromAnEarlierMachine)
{
	{
		dc_machine first;
		first.w(0x005F6930, 0xFFFFFFFF);
		first.w(0x005F6C04, MAIN);
		first.dma(0x005F7800, SOUND, MAIN, 0x20, 0, 2, 1, false);
		first.raise(3);
		ASSERT_EQ(9, first.irl());
	}
	dc_machine d;
	EXPECT_EQ(11u, d.r(0x005F689C));
	EXPECT_EQ(0u, d.r(ISTNRM));
	EXPECT_EQ(0u, d.r(0x005F6930));
	EXPECT_EQ(0u, d.r(0x005F6C04));
	EXPECT_EQ(0u, dcsys.wave_dma.flag);
	EXPECT_EQ(15, d.irl());
}

TEST(DcSys, StatusWritesClearAndSummariesFollowExternalAndError)
{
	dc_machine d;
	dc_sysctrl_regs[SB_ISTNRM] = 0x3FFFFFFF;
	dc_sysctrl_regs[SB_ISTEXT] = 1;
	dc_sysctrl_regs[SB_ISTERR] = 0x10;
	dc_update_interrupts(d.m);
	EXPECT_EQ(0xFFFFFFFFu, d.r(ISTNRM));

	d.w(ISTNRM, 0xFFFFFFFF);
	EXPECT_EQ(0xC0000000u, d.r(ISTNRM)) << "every event cleared, the summaries back at once";
	d.w(ISTEXT, 0);
	EXPECT_EQ(1u, d.r(ISTEXT)) << "external status is read-only";
	d.w(ISTERR, 0x10);
	EXPECT_EQ(0u, d.r(ISTERR));
	EXPECT_EQ(0x40000000u, d.r(ISTNRM));
	dc_sysctrl_regs[SB_ISTEXT] = 0;
	d.w(ISTNRM, 0);
	EXPECT_EQ(0u, d.r(ISTNRM));
}

TEST(DcSys, LevelsByMask)
{
	struct row
	{
		const char *what;
		uint32_t mask_address, mask;
		uint32_t nrm, ext, err;
		int level;
	};
	const std::vector<row> rows = {
		{ "unmasked event", 0, 0, 1u << 3, 0, 0, 15 },
		{ "normal at level 6", 0x005F6930, 1u << 3, 1u << 3, 0, 0, 9 },
		{ "normal at level 4", 0x005F6920, 1u << 3, 1u << 3, 0, 0, 11 },
		{ "normal at level 2", 0x005F6910, 1u << 3, 1u << 3, 0, 0, 13 },
		{ "external at level 4", 0x005F6924, 1, 0, 1, 0, 11 },
		{ "error at level 6", 0x005F6938, 4, 0, 0, 4, 9 },
		{ "error at level 2", 0x005F6918, 4, 0, 0, 4, 13 },
		{ "mask on another bit", 0x005F6930, 1u << 4, 1u << 3, 0, 0, 15 },
	};
	for (const row &c : rows)
	{
		dc_machine d;
		if (c.mask_address != 0)
			d.w(c.mask_address, c.mask);
		dc_sysctrl_regs[SB_ISTEXT] = c.ext;
		dc_sysctrl_regs[SB_ISTERR] = c.err;
		dc_sysctrl_regs[SB_ISTNRM] = c.nrm;
		dc_update_interrupts(d.m);
		EXPECT_EQ(c.level, d.irl()) << c.what;
	}

	dc_machine d;
	d.w(0x005F6910, 1u << 3);
	d.w(0x005F6930, 1u << 3);
	d.raise(3);
	EXPECT_EQ(9, d.irl()) << "level 6 wins over level 2";
	d.w(ISTNRM, 1u << 3);
	EXPECT_EQ(15, d.irl()) << "the acknowledge drops the request";
}

// An SH-4 program masks the sort-DMA event at level 6 and starts a sort DMA;
// its handler at VBR + 0x600 stores INTEVT, acknowledges the event and
// stores the status and the level left.
TEST(DcSys, Sh4ProgramTakesTheInterruptAndAcknowledgesIt)
{
	const std::string source = R"(
	.text
	.little
start:	mov.l srv, r0
	ldc r0, sr             ! privileged, bank 0, BL clear, IMASK 0
	mov.l vbrv, r0
	ldc r0, vbr
	mov.l iml6, r1
	mov.l sortbit, r0
	mov.l r0, @r1          ! sort DMA at level 6
	mov.l sdst, r1
	mov #1, r0
	mov.l r0, @r1          ! start a sort DMA
wait:	bra wait
	nop
	.align 2
srv:	.long 0x40000000
vbrv:	.long 0x1000
iml6:	.long 0x005F6930
sortbit: .long 0x00100000
sdst:	.long 0x005F6820
	.org 0x1600
handler:
	mov.l intevt, r1
	mov.l @r1, r0
	mov.l res, r2
	mov.l r0, @r2
	mov.l istnrm, r1
	mov.l ack, r0
	mov.l r0, @r1          ! acknowledge
	mov.l @r1, r0
	mov.l r0, @(4,r2)
done:	bra done
	nop
	.align 2
intevt:	.long 0xFF000028
res:	.long 0x0000A000
istnrm:	.long 0x005F6900
ack:	.long 0x00100000
)";
	asm_program program;
	ASSEMBLE_OR_SKIP(ASM_SH4, source, 0, program);
	dc_machine d(program.bytes);
	d.m.run_for(usec(100));
	EXPECT_EQ(0x320u, d.r(0xA000)) << "IRL level 9";
	EXPECT_EQ(0u, d.r(0xA004));
	EXPECT_EQ(15, d.irl());
	EXPECT_EQ(program.labels.at("done") & 0xFFFF, d.sh4()->pc & 0xFFFF);
}

/* ----- channel-2 and sort DMA ----- */

TEST(DcSys, Channel2ToYuvConverterRaisesDoneThenYuv)
{
	dc_machine d;
	d.channel2(0x10800000, 0x100);
	EXPECT_EQ(0x100u, ta.bytes);
	EXPECT_EQ(0x10800000u, ta.first);
	EXPECT_EQ(0x10800000u, d.r(C2DSTAT)) << "outside the texture paths the destination stays";

	d.expect_raised_after(19, 50);
	EXPECT_EQ(0u, d.status() & (1u << 6));
	EXPECT_EQ(0u, d.r(C2DST));
	EXPECT_EQ(0u, d.r(C2DLEN));
	d.expect_raised_after(6, 500 - 51);
}

TEST(DcSys, Channel2SecondStartBeforeDoneStartsNothing)
{
	dc_machine d;
	d.channel2(0x10000000, 0x40);
	ASSERT_EQ(0x40u, ta.bytes);
	d.channel2_source(MAIN, 0x40);
	d.w(C2DST, 1);
	EXPECT_EQ(0x40u, ta.bytes);
	d.m.run_for(usec(60));
	EXPECT_EQ(1u << 19, d.status() & (1u << 19));
	d.channel2_source(MAIN, 0x40);
	d.w(C2DLEN, 0x40);
	d.w(C2DST, 1);
	EXPECT_EQ(0x80u, ta.bytes) << "after the done interrupt a start runs again";
}

TEST(DcSys, Channel2TexturePathAdvancesDestination)
{
	dc_machine d;
	d.channel2(0x11000040, 0x20);
	EXPECT_EQ(0x11000040u, ta.first);
	EXPECT_EQ(0x11000060u, d.r(C2DSTAT));
	d.m.run_for(usec(600));
	EXPECT_EQ(0u, d.status() & (1u << 6)) << "no YUV interrupt off the converter";
}

// A 16 MB transfer (512 K units of 32 bytes) takes channel 2 of the SH-4
// for its 2 x 512 K + 1 cycles: the first slice of it moves at the start,
// the rest as the time passes, and the done interrupt comes at its end.
// Starts while it runs move nothing more and leave one end.
TEST(DcSys, Channel2LongTransferEndsWhenItsTimeHasPassed)
{
	dc_machine d;
	d.channel2(0x11000000, 0x1000000);
	EXPECT_EQ(32u * 32768, ta.bytes) << "one slice at the start";
	EXPECT_EQ(0x12000000u, d.r(C2DSTAT));
	for (int i = 0; i < 300; i++)
	{
		d.w(C2DST, 0);
		d.channel2_source(MAIN, 0x1000000);
		d.w(C2DST, 1);
	}
	EXPECT_EQ(32u * 32768, ta.bytes) << "a busy channel takes no request";
	// 2 x 512 K + 1 cycles at 200 MHz: 5242.885 us
	d.expect_raised_after(19, 5243);
	EXPECT_EQ(0x1000000u, ta.bytes);
	d.w(ISTNRM, 1u << 19);
	d.m.run_for(usec(1000));
	EXPECT_EQ(0u, d.status() & (1u << 19)) << "one end";
}

TEST(DcSys, SortDmaRaisesAtOnce)
{
	dc_machine d;
	d.w(SDST, 1);
	EXPECT_EQ(1u << 20, d.status());
	EXPECT_EQ(0u, d.r(SDST));
}

/* ----- PVR DMA and wave DMA ----- */

void fill(address_space *space, uint32_t address, uint32_t bytes, uint32_t seed)
{
	for (uint32_t i = 0; i < bytes; i += 4)
		memory_write_dword_64le(space, address + i, seed + i);
}

// A transfer takes at least 250 us (PVR) or 300 us (wave), the time of its
// first 200,000 or 15,000 bytes, copied at the start; a longer one copies
// the rest at the bus's rate, 5 ns (PVR) or 80 ns (wave) a word, and ends
// when its time has passed. The start register reads 1 until then, and a
// start while busy (after a write of 0) copies nothing again.
TEST(DcSys, PvrAndWaveDmaTakeTheirBusTime)
{
	struct row
	{
		const char *what;
		uint32_t base, far, length, bytes, at_once;
		int bit;
		int64_t end_us;
	};
	const row rows[] = {
		{ "PVR, 64 bytes", 0x005F7C00, VRAM, 0x40, 0x40, 0x40, 11, 250 },
		{ "PVR, 200,000 bytes", 0x005F7C00, VRAM, 200000, 200000, 200000, 11, 250 },
		{ "PVR, length 0: 1 MB in 1310.72 us", 0x005F7C00, VRAM, 0, 0x100000, 200000, 11, 1311 },
		{ "wave, 16 bytes", 0x005F7800, SOUND, 0x80000010, 0x10, 0x10, 15, 300 },
		{ "wave, 15,000 bytes", 0x005F7800, SOUND, 0x80000000 | 15000, 15000, 15000, 15, 300 },
		{ "wave, length 0: 2 MB in 41943.04 us", 0x005F7800, SOUND, 0x80000000, 0x200000, 15000, 15, 41943 },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.what);
		dc_machine d;
		fill(d.space(), MAIN, c.bytes + 0x10, 0x3000);
		d.dma(c.base, c.far, MAIN, c.length, 0, 0, 1);
		EXPECT_EQ(0x3000u, d.r(c.far));
		EXPECT_EQ(0x3000u + c.at_once - 4, d.r(c.far + c.at_once - 4));
		if (c.at_once < c.bytes)
		{
			EXPECT_EQ(0u, d.r(c.far + c.at_once)) << "the rest later";
		}
		EXPECT_EQ(1u, d.r(c.base + 0x18)) << "busy";
		d.w(MAIN, 0x5555);
		d.w(c.base + 0x18, 0);
		EXPECT_EQ(1u, d.r(c.base + 0x18)) << "a write of 0 while busy";
		d.w(c.base + 0x18, 1);
		EXPECT_EQ(0x3000u, d.r(c.far)) << "a start while busy";
		d.expect_raised_after(c.bit, c.end_us);
		EXPECT_EQ(0x3000u + c.bytes - 4, d.r(c.far + c.bytes - 4));
		EXPECT_EQ(0u, d.r(c.far + c.bytes));
		EXPECT_EQ(0u, d.r(c.base + 0x18));
		if (c.base == 0x005F7C00)
			EXPECT_EQ(c.far, d.r(0x005F7C00)) << "the addresses are not advanced";
		else
		{
			EXPECT_EQ(c.far + c.bytes, g2bus_regs[SB_ADSTAG]);
			EXPECT_EQ(MAIN + c.bytes, g2bus_regs[SB_ADSTAR]);
			EXPECT_EQ(0u, g2bus_regs[SB_ADLEN]);
			EXPECT_EQ(1u, dcsys.wave_dma.flag);
		}
	}
}

// A reset stops a transfer under way without its end; the next one starts
// as on a fresh machine.
TEST(DcSys, AResetStopsAPvrOrWaveDma)
{
	struct row
	{
		const char *what;
		uint32_t base, far, length, bytes;
		int bit;
		int64_t end_us;
	};
	const row rows[] = {
		{ "PVR", 0x005F7C00, VRAM, 0, 0x100000, 11, 250 },
		{ "wave", 0x005F7800, SOUND, 0x80000000, 0x200000, 15, 300 },
	};
	for (const row &c : rows)
	{
		SCOPED_TRACE(c.what);
		dc_machine d;
		fill(d.space(), MAIN, c.bytes, 0x3000);
		d.dma(c.base, c.far, MAIN, c.length, 0, 0, 1);
		dc_system_reset(d.m);
		EXPECT_EQ(0u, d.r(c.base + 0x18));
		d.m.run_for(usec(50000));
		EXPECT_EQ(0u, d.status() & (1u << c.bit));
		EXPECT_EQ(0u, d.r(c.far + c.bytes - 4)) << "the rest is not copied";
		d.dma(c.base, c.far + 0x1000, MAIN, c.length | 0x40, 0, 0, 1);
		EXPECT_EQ(0x3000u, d.r(c.far + 0x1000));
		d.expect_raised_after(c.bit, c.end_us);
	}
}

TEST(DcSys, PvrDmaStartsOnlyEnabledAndBySoftware)
{
	struct row
	{
		const char *what;
		uint32_t enable, select, dir;
		uint32_t at_vram, at_main;
	};
	const std::vector<row> rows = {
		{ "system to graphics side", 1, 0, 0, 0x5000, 0x5000 },
		{ "graphics side to system", 1, 0, 1, 0x9000, 0x9000 },
		{ "disabled", 0, 0, 0, 0x9000, 0x5000 },
		{ "hardware trigger selected", 1, 1, 0, 0x9000, 0x5000 },
	};
	for (const row &c : rows)
	{
		dc_machine d;
		fill(d.space(), MAIN, 0x40, 0x5000);
		fill(d.space(), VRAM, 0x40, 0x9000);
		d.dma(0x005F7C00, VRAM, MAIN, 0x40, c.dir, c.select, c.enable);
		EXPECT_EQ(c.at_vram, d.r(VRAM)) << c.what;
		EXPECT_EQ(c.at_main, d.r(MAIN)) << c.what;
	}
}

TEST(DcSys, PvrDmaHardwareTriggerRunsOnMaskedEvent)
{
	dc_machine d;
	fill(d.space(), MAIN, 0x20, 0x7000);
	d.dma(0x005F7C00, VRAM, MAIN, 0x20, 0, 1, 1, false);
	d.w(0x005F6940, 1u << 3);
	d.raise(4);
	EXPECT_EQ(0u, d.r(VRAM));
	d.raise(3);
	EXPECT_EQ(0x7000u, d.r(VRAM));
}

TEST(DcSys, WaveDmaFromAicaAndEnableAfter)
{
	dc_machine d;
	fill(d.space(), SOUND, 0x10, 0x4400);
	d.dma(0x005F7800, SOUND, MAIN + 0x100, 0x10, 1, 0, 1);   // length bit 31 clear: disabled afterwards
	EXPECT_EQ(0x440Cu, d.r(MAIN + 0x10C));
	EXPECT_EQ(0u, dcsys.wave_dma.flag);
	EXPECT_EQ(0u, d.r(MAIN + 0x110));
}

/* ----- AICA windows ----- */

TEST(DcSys, AicaRegistersAreTheSameFromBothCpus)
{
	dc_machine d;
	address_space *arm = device_get_space(machine_find_device(d.m, "soundcpu"), ADDRESS_SPACE_PROGRAM);
	d.w(0x00700008, 0x12345678);   // slot 0 loop start, a lower half
	d.w(0x0070000C, 0xFFFF9ABC);   // loop end, an upper half
	EXPECT_EQ(0x5678u, memory_read_dword_32le(arm, 0x00800008));
	EXPECT_EQ(0x9ABCu, memory_read_dword_32le(arm, 0x0080000C));
	memory_write_dword_32le(arm, 0x00800088, 0x00004321);   // slot 1 loop start
	EXPECT_EQ(0x4321u, d.r(0x00700088));
	EXPECT_EQ(0u, memory_read_qword_64le(d.space(), 0x00700088) >> 32) << "only the addressed half";
}

TEST(DcSys, SoundCpuHeldInResetUntilTheAicaRegisterReleasesIt)
{
	dc_machine d;
	running_device *arm = machine_find_device(d.m, "soundcpu");
	d.m.run_for(usec(10));
	EXPECT_TRUE(cpu_has_suspend_reasons(arm, SUSPEND_BY_RESET)) << "held by the system reset";
	d.w(0x00702C00, 0);
	d.m.run_for(usec(10));
	EXPECT_FALSE(cpu_has_suspend_reasons(arm, SUSPEND_BY_RESET));
	EXPECT_GT(cpu_cycles_total(arm), 0u);
	d.w(0x00702C00, 1);
	d.m.run_for(usec(10));
	EXPECT_TRUE(cpu_has_suspend_reasons(arm, SUSPEND_BY_RESET));
}

/* ----- clock and modem ----- */

TEST(DcSys, ClockSecondsFromDate)
{
	struct row
	{
		int32_t year;
		uint8_t month, mday, hour, minute, second;
		uint32_t seconds;
	};
	auto leap = [](int32_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; };
	auto years_to = [&](int32_t end) {
		uint32_t n = 0;
		for (int32_t y = 1950; y < end; y++)
			n += leap(y) ? 31622400u : 31536000u;
		return n;
	};
	const std::vector<row> rows = {
		{ 1950, 0, 1, 0, 0, 0, 0 },
		{ 1950, 0, 2, 1, 2, 3, 86400 + 3723 },
		{ 2000, 2, 1, 0, 0, 0, 60 * 86400 + years_to(2000) },
		{ 2000, 1, 29, 0, 0, 0, 59 * 86400 + years_to(2000) },
		{ 2100, 2, 1, 0, 0, 0, 59 * 86400 + years_to(2100) },   // no leap day in 2100
		{ 1999, 11, 31, 23, 59, 59, years_to(2000) - 1 },
	};
	for (const row &c : rows)
	{
		system_time_tm t{};
		t.year = c.year;
		t.month = c.month;
		t.mday = c.mday;
		t.hour = c.hour;
		t.minute = c.minute;
		t.second = c.second;
		EXPECT_EQ(c.seconds, dc_rtc_seconds(t)) << c.year << "-" << int(c.month) + 1 << "-" << int(c.mday);
	}
}

TEST(DcSys, ClockStartsFromTheBaseTime)
{
	dc_machine d;
	system_time now;
	machine_get_base_datetime(d.m, &now);
	const uint32_t seconds = dc_rtc_seconds(now.local_time);
	// the reset's first tick comes at once
	d.m.run_for(usec(10));
	EXPECT_EQ(seconds + 1, d.r(0x00710000) << 16 | d.r(0x00710004));
	d.m.run_for(attotime_make(2, 0));
	EXPECT_EQ(seconds + 3, d.r(0x00710000) << 16 | d.r(0x00710004));
}

TEST(DcSys, ClockWritesNeedWriteEnable)
{
	dc_machine d;
	d.m.run_for(usec(10));
	const uint32_t high = d.r(0x00710000), low = d.r(0x00710004);
	d.w(0x00710000, 0x1234);
	d.w(0x00710004, 0x5678);
	EXPECT_EQ(high, d.r(0x00710000));
	EXPECT_EQ(low, d.r(0x00710004));

	d.w(0x00710008, 1);
	d.w(0x00710004, 0xFFFF);
	d.w(0x00710000, 0x0012);
	EXPECT_EQ(0x0012u, d.r(0x00710000));
	EXPECT_EQ(0xFFFFu, d.r(0x00710004));
	EXPECT_EQ(0u, d.r(0x00710008)) << "the high write clears write enable";
	d.w(0x00710000, 0x0077);
	EXPECT_EQ(0x0012u, d.r(0x00710000));

	// the low write restarted the second timer: its first tick at once carries
	d.m.run_for(usec(10));
	EXPECT_EQ(0x0013u, d.r(0x00710000));
	EXPECT_EQ(0u, d.r(0x00710004));
}

TEST(DcSys, ModemAnswersAsAbsent)
{
	dc_machine d;
	EXPECT_EQ(~uint64_t(0), memory_read_qword_64le(d.space(), 0x00600280));
	EXPECT_EQ(0u, d.r(0x00600000));
	d.w(0x00600000, 0x55);
	EXPECT_EQ(0u, d.r(0x00600000));
}

/* ----- Maple bus ----- */

struct maple_table
{
	std::vector<uint32_t> words;
	// one entry: port, frame command, data words; replies at reply_at
	void entry(uint32_t port, uint32_t command, uint32_t reply_at, std::vector<uint32_t> data, bool last)
	{
		words.push_back((last ? 0x80000000u : 0) | port << 16 | uint32_t(data.size()));
		words.push_back(reply_at);
		words.push_back(command);
		words.insert(words.end(), data.begin(), data.end());
	}
	void put(const dc_machine &d, uint32_t at) const
	{
		for (size_t i = 0; i < words.size(); i++)
			d.w(at + 4 * uint32_t(i), words[i]);
	}
};

void maple_start(const dc_machine &d, uint32_t table)
{
	d.w(0x005F6C04, table);
	d.w(0x005F6C14, 1);
	d.w(0x005F6C18, 1);
}

std::string bytes_at(const dc_machine &d, uint32_t a, uint32_t n)
{
	std::string s;
	for (uint32_t i = 0; i < n; i++)
		s += char(memory_read_byte_64le(d.space(), a + i));
	return s;
}

TEST(DcSys, MapleControllerOnEveryPort)
{
	for (uint32_t port = 0; port < 4; port++)
	{
		dc_machine d;
		maple_table t;
		t.entry(port, 1, MAIN + 0x1000, {}, false);
		t.entry(port, 3, MAIN + 0x2000, {}, true);
		t.put(d, MAIN);
		maple_start(d, MAIN);
		const uint32_t reply = MAIN + 0x1000;
		EXPECT_EQ(5u, d.r(reply)) << "port " << port;
		EXPECT_EQ(0x01000000u, d.r(reply + 4));
		EXPECT_EQ(0xFE060F00u, d.r(reply + 8));
		EXPECT_EQ(0xFFu, memory_read_byte_64le(d.space(), reply + 4 + 16));
		EXPECT_EQ("Dreamcast Controller          ", bytes_at(d, reply + 4 + 18, 30));
		EXPECT_EQ("Produced By or Under License From SEGA ENTERPRISES,LTD.     ", bytes_at(d, reply + 4 + 48, 60));
		EXPECT_EQ(0u, d.r(reply + 4 * 28)) << "28 words sent";
		const uint32_t instruction = 0x80000000u | port << 16;
		EXPECT_EQ(port != 0 ? 0xFFFFFFFFu : instruction, d.r(MAIN + 0x2000)) << "reset reply on port " << port;
	}
}

TEST(DcSys, MapleAllStatusCarriesVersionText)
{
	dc_machine d;
	maple_table t;
	t.entry(0, 2, MAIN + 0x1000, {}, true);
	t.put(d, MAIN);
	maple_start(d, MAIN);
	EXPECT_EQ(6u, d.r(MAIN + 0x1000));
	EXPECT_EQ(0x01F401AEu, d.r(MAIN + 0x1000 + 4 + 108));
	EXPECT_EQ("Version 1.010,1998/09/28,315-6211-AB   ,Analog Module : The 4th Edition.5/8  +DF",
	          bytes_at(d, MAIN + 0x1000 + 4 + 112, 80));
}

TEST(DcSys, MapleConditionFromPortsAndTableStride)
{
	dc_machine d;
	maple_table t;
	t.entry(0, 9, MAIN + 0x1000, { 0x01000000 }, false);   // length 1
	t.entry(1, 9, MAIN + 0x2000, { 0x01000000 }, true);
	ASSERT_EQ(0x80010001u, t.words[4]) << "the second entry starts at byte 16";
	t.put(d, MAIN);
	maple_start(d, MAIN);
	EXPECT_EQ(8u, d.r(MAIN + 0x1000));
	EXPECT_EQ(0x01000000u, d.r(MAIN + 0x1004));
	EXPECT_EQ(0xFFFFFFFEu, d.r(MAIN + 0x1008));
	EXPECT_EQ(8u, d.r(MAIN + 0x2000)) << "the second entry is read 16 bytes on";
	EXPECT_EQ(0xFFFFA55Au, d.r(MAIN + 0x2008));
}

TEST(DcSys, MapleDoneInterruptAndStartRegister)
{
	dc_machine d;
	maple_table t;
	t.entry(0, 0x7F, MAIN + 0x1000, {}, false);   // unknown command: nothing sent, the table ends
	t.entry(0, 1, MAIN + 0x2000, {}, true);
	t.put(d, MAIN);
	maple_start(d, MAIN);
	EXPECT_EQ(0u, d.r(MAIN + 0x1000));
	EXPECT_EQ(0u, d.r(MAIN + 0x2000));
	EXPECT_EQ(1u, d.r(0x005F6C18));
	d.w(0x005F6C18, 0);
	EXPECT_EQ(1u, d.r(0x005F6C18)) << "only the done interrupt clears the start";
	d.expect_raised_after(12, 200);
	EXPECT_EQ(0u, d.r(0x005F6C18));
}

// A table of 1,000 get-condition entries (7 words each on the bus) is
// walked 73 entries a slice of 512 words' time (200 us), the start register
// staying 1, and ends 7,000 words on (2,734.375 us) with its interrupt.
// Without its end flag the walk goes on at that rate, whatever the host.
TEST(DcSys, MapleLongTableIsWalkedOnTheBusTime)
{
	{   // the first machine ends before the second starts
		dc_machine d;
		maple_table t;
		const uint32_t replies = MAIN + 0x100000;
		for (uint32_t i = 0; i < 1000; i++)
			t.entry(i & 3, 9, replies + 16 * i, { 0x01000000 }, i == 999);
		t.put(d, MAIN);
		maple_start(d, MAIN);
		EXPECT_EQ(8u, d.r(replies + 16 * 72));
		EXPECT_EQ(0u, d.r(replies + 16 * 73)) << "the first slice ends after 73 entries";
		d.m.run_for(usec(150));
		EXPECT_EQ(0u, d.r(replies + 16 * 73));
		d.m.run_for(usec(100));
		EXPECT_EQ(8u, d.r(replies + 16 * 145));
		EXPECT_EQ(0u, d.r(replies + 16 * 146));
		EXPECT_EQ(1u, d.r(0x005F6C18));
		d.expect_raised_after(12, 2734 - 250);
		EXPECT_EQ(8u, d.r(replies + 16 * 999));
		EXPECT_EQ(0u, d.r(0x005F6C18));
	}

	// 1 M entries of 16 bytes, the whole 16 MB, none with the end flag: a
	// walk of 7 M words' time (2.9 s); a tenth of a second of it walks
	// some 36,000 entries.
	dc_machine far;
	for (uint32_t i = 0; i < 0x100000; i++)
	{
		far.w(MAIN + 16 * i, 0x00000001);
		far.w(MAIN + 16 * i + 4, 0x1000);
		far.w(MAIN + 16 * i + 8, 9);
		far.w(MAIN + 16 * i + 12, 0x01000000);
	}
	maple_start(far, MAIN);
	const auto start = std::chrono::steady_clock::now();
	far.m.run_for(usec(100000));
	const double host = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	EXPECT_LT(host, 5.0) << "host seconds for a tenth of an emulated second";
	EXPECT_EQ(1u, far.r(0x005F6C18));
	EXPECT_EQ(0u, far.status() & (1u << 12));
	EXPECT_NEAR(double(dcsys.maple_dma.cursor - MAIN) / 16, 100000.0 / 2.734375, 100.0);
}

TEST(DcSys, MapleStartNeedsEnableAndSoftwareTrigger)
{
	for (uint32_t select : { 0u, 1u })
	{
		dc_machine d;
		maple_table t;
		t.entry(0, 1, MAIN + 0x1000, {}, true);
		t.put(d, MAIN);
		d.w(0x005F6C04, MAIN);
		d.w(0x005F6C10, select);
		d.w(0x005F6C14, select);   // enabled only with the hardware trigger
		d.w(0x005F6C18, 1);
		EXPECT_EQ(0u, d.r(MAIN + 0x1000)) << "select " << select;
		EXPECT_EQ(0u, d.r(0x005F6C18));
	}
}

} // namespace
