// test_ppccom.cpp - PowerPC state and common services: init and reset per
// model, the register table, FPSCR result classes, save items, special
// registers, the time base and the decrementer.
#include "cputest.h"
#include "testmachine.h"

#include "emu/cpu/powerpc/ppccom.h"
#include "emu/cpu/powerpc/ppcdrc.h"
#include "emu/cpuexec.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct ppc_model
{
	const char *      name;
	uint32_t          model;
	uint8_t           caps;
	int               divider;
	cpu_get_info_func get_info;
};

// clang-format off
const ppc_model models[] = {
	{ "403GA",   0x00200000, 0x10, 1, ppcdrc_get_info_403ga },
	{ "403GCX",  0x00201400, 0x10, 1, ppcdrc_get_info_403gcx },
	{ "602",     0x00050200, 0x2f, 4, ppcdrc_get_info_602 },
	{ "603",     0x00030000, 0x2f, 4, ppcdrc_get_info_603 },
	{ "603e",    0x00060103, 0x2f, 4, ppcdrc_get_info_603e },
	{ "603R",    0x00071202, 0x2f, 4, ppcdrc_get_info_603r },
	{ "604",     0x00040000, 0x0f, 4, ppcdrc_get_info_604 },
	{ "MPC8240", 0x00810101, 0x0f, 4, ppcdrc_get_info_mpc8240 },
};
// clang-format on
const ppc_model ppc601 = { "601", 0x00010000, 0x0f, 0, ppcdrc_get_info_601 };

const ppc_model *current = &models[3];

powerpc_state *state_of(running_device *device) { return ppc_get_state(device); }

// Time passes without instructions: the common code runs on the scheduler alone.
int32_t test_execute(running_device *device, int32_t cycles)
{
	state_of(device)->icount = 0;
	return cycles;
}

// The model's own device on the fixture's 32-bit bus.
void test_get_info(const device_config *config, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_DATABUS_WIDTH_0: info->i = 32; break;
		case CPUINFO_FCT_EXECUTE:         info->f = reinterpret_cast<genf>(test_execute); break;
		default:                          current->get_info(config, running, state, info); break;
	}
}

constexpr uint32_t CLOCK = 100000000;
const cpu_test_core ppc_core = { test_get_info, CLOCK, 16, 32, 0, nullptr, 0, {}, ASM_POWERPC };
const ppc_config half_bus = { CLOCK / 2 };
const cpu_test_core half_bus_core = { test_get_info, CLOCK, 16, 32, 0, &half_bus, 0, {}, ASM_POWERPC };

class ppccom_test : public cpu_test
{
protected:
	ppccom_test() : cpu_test(ppc_core) {}
	~ppccom_test() override { current = &models[3]; }

	void start(const ppc_model &m, const cpu_test_core &core = ppc_core)
	{
		shutdown();
		current = &m;
		boot(core);
		ppc = state_of(cpu);
	}
	uint64_t total() { return cpu_cycles_total(cpu); }
	// Runs the scheduler until the CPU has counted the given total cycles; a
	// one-shot timer there ends the last timeslice on time.
	void run_to(uint64_t cycles)
	{
		const attotime delay = cpu_cycles_to_attotime(cpu, cycles - total());
		timer_call_once(machine, delay, nullptr, 0, stop_callback, __FILE__, __LINE__, "stop_callback");
		harness().run_until(attotime_add(harness().now(), delay));
	}
	static void stop_callback(running_machine *, void *, int32_t) {}
	// A helper call from generated code: operands in param0/param1, result in param1.
	uint32_t call(void (*helper)(powerpc_state *), uint32_t p0, uint32_t p1 = 0)
	{
		ppc->param0 = p0;
		ppc->param1 = p1;
		helper(ppc);
		return ppc->param1;
	}
	uint32_t mfspr(uint32_t n) { return call(ppccom_mfspr, n); }
	void mtspr(uint32_t n, uint32_t v) { call(ppccom_mtspr, n, v); }
	uint32_t mfdcr(uint32_t n) { return call(ppccom_mfdcr, n); }
	void mtdcr(uint32_t n, uint32_t v) { call(ppccom_mtdcr, n, v); }
	uint32_t mftb(uint32_t n) { return call(ppccom_mftb, n, 0xdeadbeef); }
	std::string text(int index)
	{
		char buffer[DEVICE_INFO_STRING_SIZE] = "";
		cpuinfo info;
		info.s = buffer;
		ppccom_get_info(ppc, CPUINFO_STR_REGISTER + index, &info);
		return buffer;
	}

	void poke32(uint32_t address, uint32_t value)
	{
		for (int i = 0; i < 4; i++)
			poke(address + i, uint8_t(value >> (24 - 8 * i)));
	}
	uint32_t peek32(uint32_t address)
	{
		uint32_t v = 0;
		for (int i = 0; i < 4; i++)
			v = (v << 8) | peek(address + i);
		return v;
	}
	// Address after translation, or ~0 when it faults.
	uint32_t xlate(uint32_t address, int intention)
	{
		return ppccom_translate(ppc, 0, intention, &address) ? address : ~0u;
	}

	powerpc_state *ppc = nullptr;
};

constexpr int R = 0, W = 1, X = 2, USER = PPC_TRANSLATE_USER, DEBUG = PPC_TRANSLATE_DEBUG;
constexpr uint32_t FAULT = ~0u;
constexpr uint32_t DCR_DMASR_TEST = 0xe0;

TEST_F(ppccom_test, ResetValuesPerModel)
{
	for (const ppc_model &m : models)
	{
		SCOPED_TRACE(m.name);
		start(m);
		const bool is4xx = (m.caps & PPC_CAP_4XX) != 0;
		EXPECT_EQ(ppc->pc, is4xx ? 0xfffffffcu : 0xfff00100u);
		EXPECT_EQ(ppc->msr, is4xx ? 0u : 0x40u);
		EXPECT_EQ(ppc->irq_pending, 0u);   // reset's decrementer request is cleared
		EXPECT_EQ(ppc->spr[SPR603_HID0], m.model == 0x00050200 ? 1u : 0u);
		EXPECT_EQ(ppc->spu.regs[0], is4xx ? 0x06 : 0x00);
		EXPECT_EQ(ppc->dec_timer != nullptr, !is4xx);
		EXPECT_EQ(ppc->tb_clock_divider, uint32_t(m.divider));
		EXPECT_EQ(ppc->cache_line_bytes, 32);
		// Big-endian fetches of the 64-bit models swap words; the 4xx's do not.
		EXPECT_EQ(ppc->fetch_xor, is4xx ? 0u : 4u);
		ASSERT_NE(ppc->vtlb, nullptr);
		EXPECT_EQ(ppc->vtlb->fixed, (m.caps & PPC_CAP_603_MMU) ? 128 : 0);
		EXPECT_EQ(ppc->vtlb->dynamic, 128);
		EXPECT_EQ(ppccom_timebase(ppc), 0u);
		// The decrementer's next underflow is 2^32 ticks away.
		if (!is4xx)
		{
			EXPECT_EQ(ppc->dec_zero_cycles - total(), uint64_t(m.divider) << 32);
		}
	}
}

TEST_F(ppccom_test, ResetEmptiesFixedTlbEntriesAndKeepsWatchdogBitsOnlyUntilReset)
{
	start(models[3]);
	vtlb_load_fixed(ppc->vtlb, 5, 1, 0x5000, 0x9000 | VTLB_FLAG_VALID | VTLB_READ_ALLOWED);
	EXPECT_NE(vtlb_table(ppc->vtlb)[5], 0u);
	ppccom_reset(ppc);
	EXPECT_EQ(vtlb_table(ppc->vtlb)[5], 0u);

	start(models[0]);
	mtspr(SPR4XX_TCR, 0x30000000);
	mtspr(SPR4XX_TCR, 0);
	EXPECT_EQ(ppc->spr[SPR4XX_TCR], 0x30000000u);   // set-only watchdog reset control
	ppc->r[3] = 0x1234;
	ppccom_reset(ppc);
	EXPECT_EQ(ppc->spr[SPR4XX_TCR], 0u);
	EXPECT_EQ(ppc->r[3], 0x1234u);   // reset leaves the general registers
}

TEST_F(ppccom_test, BusClockScalesTheTimeBaseDivider)
{
	start(models[3], half_bus_core);
	EXPECT_EQ(ppc->bus_clock, CLOCK / 2);
	EXPECT_EQ(ppc->tb_clock_divider, 8u);
}

TEST_F(ppccom_test, ZeroCyclesPerTickAreRefusedAtInit)
{
	// A bus ten times the core clock leaves a 603 less than one cycle per tick.
	static const ppc_config fast_bus = { CLOCK * 10 };
	const cpu_test_core fast_bus_core = { test_get_info, CLOCK, 16, 32, 0, &fast_bus, 0, {}, ASM_POWERPC };
	current = &models[3];
	expect_fatal([&] { boot(fast_bus_core); }, "time-base divider 4 gives 0 cycles per tick");
}

// 100 MHz: 12.8 cycles per 128 ns tick of the 601's clock.
TEST_F(ppccom_test, Rtc601CountsSecondsAndNanoseconds)
{
	constexpr uint32_t RTCU_R = 4, RTCL_R = 5, DEC_R = 6, RTCU_W = 20, RTCL_W = 21;
	// The clock runs at its own rate whatever the bus clock.
	for (const cpu_test_core *core : { &ppc_core, &half_bus_core })
	{
		start(ppc601, *core);
		EXPECT_EQ(ppc->pc, 0xfff00100u);
		EXPECT_EQ(mfspr(RTCU_R), 0u);
		EXPECT_EQ(mfspr(RTCL_R), 0u);
		run_to(total() + 1285);
		EXPECT_EQ(mfspr(RTCL_R), 100u * 128);
	}

	// The last tick of a second carries into RTCU.
	mtspr(RTCU_W, 7);
	mtspr(RTCL_W, 999999872);
	EXPECT_EQ(mfspr(RTCU_R), 7u);
	EXPECT_EQ(mfspr(RTCL_R), 999999872u);
	run_to(total() + 13);
	EXPECT_EQ(mfspr(RTCU_R), 8u);
	EXPECT_EQ(mfspr(RTCL_R), 0u);
	// The register table shows RTCL and RTCU as TBL and TBH.
	EXPECT_EQ(text(PPC_TBH), "TBH: 00000008");
	EXPECT_EQ(text(PPC_TBL), "TBL: 00000000");
	// Bits 0-1 and 25-31 of RTCL do not exist.
	mtspr(RTCL_W, 0xc000007f);
	EXPECT_EQ(mfspr(RTCL_R), 0u);
	EXPECT_EQ(mfspr(RTCU_R), 8u);
	// Writing RTCU keeps the nanoseconds counting on.
	run_to(total() + 134);
	mtspr(RTCU_W, 0xffffffff);
	EXPECT_EQ(mfspr(RTCU_R), 0xffffffffu);
	EXPECT_EQ(mfspr(RTCL_R), 10u * 128);

	// The decrementer steps by 128 per tick and fires as it goes negative:
	// 1000 is 7 whole steps, so the eighth tick (102.4 cycles) raises it.
	mtspr(SPROEA_DEC, 1000);
	const uint64_t t0 = total();
	EXPECT_EQ(mfspr(SPROEA_DEC), 896u);
	EXPECT_EQ(mfspr(DEC_R), 896u);
	run_to(t0 + 13);
	EXPECT_EQ(mfspr(SPROEA_DEC), 768u);
	run_to(t0 + 102);
	EXPECT_EQ(ppc->irq_pending & 0x02, 0u);
	run_to(t0 + 104);
	EXPECT_EQ(ppc->irq_pending & 0x02, 0x02u);
	EXPECT_EQ(mfspr(SPROEA_DEC) >> 8, 0xffffffu);   // counting on from 0xFFFFFF80
	// RTCL and RTCU are the 601's own: on a 603 SPR 5 is plain storage.
	start(models[3]);
	ppc->spr[RTCL_R] = 0x1234;
	EXPECT_EQ(mfspr(RTCL_R), 0x1234u);
}

TEST_F(ppccom_test, RegisterTable)
{
	start(models[3]);
	struct row { int index; uint64_t write; uint64_t read; const char *text; };
	// clang-format off
	const row rows[] = {
		{ PPC_PC,         0xfff00200, 0xfff00200, "PC: FFF00200" },
		{ PPC_R0 + 5,     0x55,       0x55,       "R5: 00000055" },
		{ PPC_R0 + 31,    0x31313131, 0x31313131, "R31:31313131" },
		{ PPC_CR,         0x12345678, 0x12345678, "CR: 12345678" },
		{ PPC_LR,         0x1000,     0x1000,     "LR: 00001000" },
		{ PPC_CTR,        7,          7,          "CTR:00000007" },
		{ PPC_XER,        0x80000005, 0x80000005, "XER:80000005" },
		{ PPC_F0 + 12,    0x3ff8000000000000ull, 0x3ff8000000000000ull, "F12:    1.500000" },
		{ PPC_FPSCR,      0xf,        0xf,        "FPSCR:0000000F" },
		{ PPC_MSR,        0x2000,     0x2000,     "MSR:00002000" },
		{ PPC_SRR1,       0xabc,      0xabc,      "SRR1: 00000ABC" },
		{ PPC_SPRG0 + 3,  0x33,       0x33,       "SPRG3: 00000033" },
		{ PPC_SDR1,       0x00ff0000, 0x00ff0000, "SDR1: 00FF0000" },
		{ PPC_EXIER,      0x10,       0x10,       "EXIER: 00000010" },
		{ PPC_IOCR,       0x20,       0x20,       "IOCR: 00000020" },
		{ PPC_TBL,        0x12345,    0x12345,    "TBL: 00012345" },
		{ PPC_TBH,        0xab123456, 0x123456,   "TBH: 00123456" },   // 24 bits
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.text);
		set_reg(r.index, r.write);
		EXPECT_EQ(reg(r.index), r.read);
		EXPECT_EQ(text(r.index), r.text);
	}
	for (int i = 0; i < 8; i++)
		EXPECT_EQ(ppc->cr[i], uint32_t(i + 1));
	EXPECT_EQ(ppc->spr[1], 5u);
	EXPECT_EQ(ppc->xerso, 1u);
	EXPECT_EQ(ppc->spr[SPROEA_SDR1], 0x00ff0000u);
	EXPECT_EQ(reg(REG_GENSP), 0x31313131u);   // R31, not R1

	// The external line sets bit 0 only.
	ppc->irq_pending = 2;
	set_line(0, ASSERT_LINE);
	EXPECT_EQ(ppc->irq_pending, 3u);
	set_line(0, CLEAR_LINE);
	EXPECT_EQ(ppc->irq_pending, 2u);
}

TEST_F(ppccom_test, FprfClasses)
{
	start(models[3]);
	struct row { uint64_t bits; uint32_t fprf; };
	// clang-format off
	const row rows[] = {
		{ 0x0000000000000000ull, 0x02000 },   // +0
		{ 0x8000000000000000ull, 0x12000 },   // -0
		{ 0x0000000000000001ull, 0x14000 },   // + denormal
		{ 0x800fffffffffffffull, 0x18000 },   // - denormal
		{ 0x3ff0000000000000ull, 0x04000 },   // +1
		{ 0xc000000000000000ull, 0x08000 },   // -2
		{ 0x7ff0000000000000ull, 0x05000 },   // +inf
		{ 0xfff0000000000000ull, 0x09000 },   // -inf
		{ 0x7ff8000000000000ull, 0x11000 },   // QNaN
		{ 0x7ff0000000000001ull, 0x02000 },   // SNaN falls to the last class
	};
	// clang-format on
	for (const row &r : rows)
	{
		std::memcpy(&ppc->f[9], &r.bits, 8);
		ppc->fpscr = 0xfffe0fff;
		ppc->param0 = 9;
		ppccom_fprf_update(ppc);
		EXPECT_EQ(ppc->fpscr, 0xfffe0fffu | r.fprf) << std::hex << r.bits;
	}
}

TEST_F(ppccom_test, SaveStateItemsPerFamily)
{
	const std::vector<std::string> common = { "pc:4x1", "r:4x32", "f:8x32", "cr:4x8", "xerso:4x1", "fpscr:4x1",
	                                          "msr:4x1", "sr:4x16", "spr:4x1024", "dcr:4x256" };
	const std::vector<std::string> tail = { "irq_pending:4x1", "tb_zero_cycles:8x1", "dec_zero_cycles:8x1" };
	const std::vector<std::string> only4xx = { "spu.regs:1x9", "spu.txbuf:1x1", "spu.rxbuf:1x1",
	                                           "spu.rxbuffer:1x256", "spu.rxin:4x1", "spu.rxout:4x1",
	                                           "pit_reload:4x1", "irqstate:4x1" };
	const std::vector<std::string> only603 = { "mmu603_cmp:4x1", "mmu603_hash:4x2", "mmu603_r:4x4" };
	for (const ppc_model *m : { &models[0], &models[3], &models[6] })
	{
		SCOPED_TRACE(m->name);
		start(*m);
		std::vector<std::string> want = common;
		if (m->caps & PPC_CAP_4XX)
			want.insert(want.end(), only4xx.begin(), only4xx.end());
		if (m->caps & PPC_CAP_603_MMU)
			want.insert(want.end(), only603.begin(), only603.end());
		want.insert(want.end(), tail.begin(), tail.end());
		std::vector<std::string> got;
		for (const std::string &key : cputest_state_keys(machine))
		{
			const size_t at = key.find("/ppc->");
			if (at != std::string::npos)
				got.push_back(key.substr(at + 6));
		}
		std::sort(want.begin(), want.end());
		std::sort(got.begin(), got.end());
		EXPECT_EQ(got, want);
	}
}

TEST_F(ppccom_test, SprGroupsAndUnknownRegisters)
{
	channel_capture log(OUTPUT_CHANNEL_DEBUG);
	start(models[6]);   // 604: OEA only
	mtspr(SPROEA_DAR, 0x1111);
	EXPECT_EQ(mfspr(SPROEA_DAR), 0x1111u);
	EXPECT_EQ(log.text(), "");
	ppc->spr[1023] = 0x77;
	EXPECT_EQ(mfspr(1023), 0x77u);
	EXPECT_EQ(log.text(), "SPR 3FF read\n");
	log.clear();
	mtspr(SPR603_DMISS, 5);   // not a 604 register: kept as storage
	EXPECT_EQ(ppc->spr[SPR603_DMISS], 5u);
	EXPECT_EQ(log.text(), "SPR 3D0 write = 00000005\n");

	// A BAT write empties the dynamic TLB.
	ppc->vtlb->table[3] = 0x3000 | VTLB_FLAG_VALID;
	ppc->vtlb->live[0] = 4;
	mtspr(SPROEA_IBAT0U + 2, 0xfff);
	EXPECT_EQ(ppc->vtlb->table[3], 0u);

	start(models[0]);   // 4xx: TSR clears by writing ones; PIT reads are logged
	ppc->spr[SPR4XX_TSR] = 0x88000000;
	mtspr(SPR4XX_TSR, 0x08000000);
	EXPECT_EQ(ppc->spr[SPR4XX_TSR], 0x80000000u);
	log.clear();
	mtspr(SPR4XX_PIT, 1000);
	EXPECT_EQ(ppc->pit_reload, 1000u);
	EXPECT_EQ(mfspr(SPR4XX_PIT), 1000u);
	EXPECT_EQ(log.text(), "SPR 3DB read\n");
}

TEST_F(ppccom_test, TimeBaseCountsThroughTheDivider)
{
	start(models[3]);   // divider 4
	const uint64_t t0 = total();
	run_to(t0 + 4 * 0x1000);
	EXPECT_EQ(ppccom_timebase(ppc), (total() - ppc->tb_zero_cycles) / 4);
	EXPECT_GE(ppccom_timebase(ppc), 0x1000u);

	// mftb 269 gives all 32 high bits; mfspr 269 only 24.
	mtspr(SPR603_TBU_W, 0x3b000007);
	EXPECT_EQ(mftb(269), 0x3b000007u);
	EXPECT_EQ(mfspr(269), 0x000007u);
	EXPECT_EQ(mftb(100), 0xdeadbeefu);
	// TBL replaces the low word, TBU keeps it counting.
	mtspr(SPR603_TBL_W, 0);
	EXPECT_EQ(mftb(268), 0u);
	run_to(total() + 4 * 10);
	const uint32_t low = mftb(268);
	EXPECT_GE(low, 10u);
	mtspr(SPR603_TBU_W, 7);
	EXPECT_EQ(mftb(269), 7u);
	EXPECT_EQ(mftb(268), low);

	// The 4xx: TBHI takes 24 bits, TBLU/TBHU read it.
	start(models[0]);
	mtspr(SPR4XX_TBHI, 0xff123456);
	mtspr(SPR4XX_TBLO, 0x89);
	EXPECT_EQ(mfspr(SPR4XX_TBHU), 0x123456u);
	EXPECT_EQ(mfspr(SPR4XX_TBLU), 0x89u);
}

TEST_F(ppccom_test, DecrementerFiresOnTime)
{
	start(models[3]);   // divider 4
	mtspr(SPROEA_DEC, 99);
	const uint64_t t0 = total();
	EXPECT_EQ(mfspr(SPROEA_DEC), 100u);   // v + 1 until one tick has passed
	EXPECT_EQ(ppc->dec_zero_cycles, t0 + 100 * 4);
	run_to(t0 + 100 * 4 - 8);
	EXPECT_EQ(ppc->irq_pending & 2, 0u);
	EXPECT_EQ(mfspr(SPROEA_DEC), 2u);
	run_to(t0 + 100 * 4 + 8);
	EXPECT_EQ(ppc->irq_pending & 2, 2u);
	// The next underflow is 2^32 ticks after this one.
	EXPECT_EQ(ppc->dec_zero_cycles, t0 + 100 * 4 + (uint64_t(4) << 32));

	// A write while armed moves the underflow.
	ppc->irq_pending = 0;
	mtspr(SPROEA_DEC, 1000);
	const uint64_t t1 = total();
	mtspr(SPROEA_DEC, 10);
	run_to(t1 + 11 * 4 + 8);
	EXPECT_EQ(ppc->irq_pending & 2, 2u);

	// Negative over non-negative requests at once; the reverse does not.
	ppc->irq_pending = 0;
	mtspr(SPROEA_DEC, 5);
	mtspr(SPROEA_DEC, 0xffffffff);
	EXPECT_EQ(ppc->irq_pending, 2u);
	EXPECT_EQ(ppc->dec_zero_cycles - total(), uint64_t(4) << 32);
	mtspr(SPROEA_DEC, 0xfffffff0);
	ppc->irq_pending = 0;
	mtspr(SPROEA_DEC, 5);
	EXPECT_EQ(ppc->irq_pending, 0u);

	// Past the zero point, before the callback: 0, never negative.
	ppc->dec_zero_cycles = total() - 100;
	EXPECT_EQ(mfspr(SPROEA_DEC), 0u);
	set_reg(PPC_DEC, 50);
	EXPECT_EQ(reg(PPC_DEC), 51u);
}

TEST_F(ppccom_test, DecrementerWriteOnA4xxIsIgnored)
{
	start(models[1]);
	ASSERT_EQ(ppc->dec_timer, nullptr);
	set_reg(PPC_DEC, 50);
	EXPECT_EQ(ppc->dec_zero_cycles, 0u);
	EXPECT_EQ(ppc->irq_pending, 0u);
}

TEST_F(ppccom_test, Translate4xxProtectionAndMask)
{
	start(models[0]);
	EXPECT_EQ(xlate(0x80001234, R), 0x00001234u);
	uint32_t other = 0x80001234;
	EXPECT_TRUE(ppccom_translate(ppc, 1, R, &other));   // only the program space translates
	EXPECT_EQ(other, 0x80001234u);

	ppc->spr[SPR4XX_PBL1] = 0x00010000;
	ppc->spr[SPR4XX_PBU1] = 0x00020000;
	ppc->spr[SPR4XX_PBL2] = 0x00100000;
	ppc->spr[SPR4XX_PBU2] = 0x00101000;
	struct row { uint32_t msr; uint32_t address; int intention; uint32_t want; };
	// clang-format off
	const row rows[] = {
		{ 0x08, 0x00010000, W, 0x00010000 },   // PBL1 page: inside range 1
		{ 0x08, 0x00020000, W, FAULT },        // PBU1 page: the bound is exclusive
		{ 0x08, 0x00100800, W, 0x00100800 },   // range 2
		{ 0x08, 0x00020000, R, 0x00020000 },   // reads are not checked
		{ 0x0c, 0x00010000, W, FAULT },        // PX: only outside both ranges
		{ 0x0c, 0x00020000, W, 0x00020000 },
		{ 0x00, 0x80020000, W, 0x00020000 },   // PE clear
	};
	// clang-format on
	for (const row &r : rows)
	{
		ppc->msr = r.msr;
		EXPECT_EQ(xlate(r.address, r.intention), r.want) << std::hex << r.msr << " " << r.address;
	}

	// The 403GCX with data relocation on: untranslated, for the debugger too.
	start(models[1]);
	ppc->msr = 0x10;
	EXPECT_EQ(xlate(0x80001000, R | DEBUG), 0x00001000u);
	EXPECT_EQ(xlate(0x80001000, R), 0x00001000u);
}

TEST_F(ppccom_test, TranslateBats)
{
	start(models[6]);   // 604
	EXPECT_EQ(xlate(0x12345678, R), 0x12345678u);   // relocation off
	ppc->msr |= 0x30;
	// DBAT0: 128 KB at 0x00200000 -> 0x00400000, supervisor only, read/write.
	ppc->spr[SPROEA_IBAT0U + 8] = 0x00200000 | 0x2;
	ppc->spr[SPROEA_IBAT0U + 9] = 0x00400000 | 0x2;
	// DBAT1: 256 MB at 0x30000000 -> 0x50000000, both modes, read-only.
	ppc->spr[SPROEA_IBAT0U + 10] = 0x30000000 | 0x1ffc | 0x3;
	ppc->spr[SPROEA_IBAT0U + 11] = 0x50000000 | 0x1;
	// IBAT2: user only, 128 KB at 0x00800000.
	ppc->spr[SPROEA_IBAT0U + 4] = 0x00800000 | 0x1;
	ppc->spr[SPROEA_IBAT0U + 5] = 0x00a00000 | 0x2;
	ppc->sr[0] = 0x10000000;   // no-execute segment: the IBAT decides before it
	struct row { uint32_t address; int intention; uint32_t want; };
	// clang-format off
	const row rows[] = {
		{ 0x0021fffc, R,        0x0041fffc },
		{ 0x0021fffc, W,        0x0041fffc },
		{ 0x00220000, R,        FAULT },        // past the 128 KB block: no page table
		{ 0x0021fffc, R | USER, FAULT },        // supervisor-valid only
		{ 0x3abcdef0, R | USER, 0x5abcdef0 },   // 256 MB block, low 28 bits pass
		{ 0x3abcdef0, W,        FAULT },        // pp 1: read only
		{ 0x00801234, X | USER, 0x00a01234 },
		{ 0x00801234, X,        FAULT },        // user-valid only; N segment
	};
	// clang-format on
	for (const row &r : rows)
		EXPECT_EQ(xlate(r.address, r.intention), r.want) << std::hex << r.address << " " << r.intention;
}

TEST_F(ppccom_test, TranslateHashedPageTable)
{
	start(models[6]);
	ppc->msr |= 0x30;
	ppc->spr[SPROEA_SDR1] = 0x00000000;   // 64 KB table at 0
	const uint32_t vsid = 0x123;
	ppc->sr[1] = 0x20000000 | vsid;   // Kp = 1, Ks = 0
	struct page { uint32_t ea; bool secondary; uint32_t rpn; uint32_t pp; };
	const page pages[] = { { 0x10005000, false, 0x0000a000, 2 }, { 0x10006000, true, 0x0000b000, 1 },
	                       { 0x10007000, false, 0x0000c000, 3 } };
	uint32_t pte1[3];
	for (int i = 0; i < 3; i++)
	{
		const page &p = pages[i];
		uint32_t hash = vsid ^ ((p.ea >> 12) & 0xffff);
		if (p.secondary)
			hash = ~hash;
		const uint32_t group = (hash << 6) & 0xffff;
		const uint32_t slot = group + 8 * (3 + i);   // not the first entry of its group
		poke32(slot, 0x80000000 | (vsid << 7) | (p.secondary ? 0x40 : 0) | ((p.ea >> 22) & 0x3f));
		poke32(slot + 4, p.rpn | p.pp);
		pte1[i] = slot + 4;
	}
	// The debugger path leaves R and C alone.
	EXPECT_EQ(xlate(0x10005abc, R | DEBUG), 0x0000aabcu);
	EXPECT_EQ(xlate(0x10005abc, W | DEBUG), 0x0000aabcu);
	EXPECT_EQ(peek32(pte1[0]), 0x0000a002u);
	EXPECT_EQ(xlate(0x10005abc, R), 0x0000aabcu);
	EXPECT_EQ(peek32(pte1[0]), 0x0000a102u);   // referenced
	EXPECT_EQ(xlate(0x10005abc, W), 0x0000aabcu);
	EXPECT_EQ(peek32(pte1[0]), 0x0000a182u);   // and changed

	struct row { uint32_t address; int intention; uint32_t want; };
	// clang-format off
	const row rows[] = {
		{ 0x10006010, R,        0x0000b010 },   // secondary group
		{ 0x10006010, W | USER, FAULT },        // key 1, pp 1: read only
		{ 0x10006010, W,        0x0000b010 },   // key 0: all but pp 3 writes
		{ 0x10007010, W,        FAULT },        // key 0, pp 3
		{ 0x10007010, R | USER, 0x0000c010 },
		{ 0x10008000, R,        FAULT },        // not in the table
	};
	// clang-format on
	for (const row &r : rows)
		EXPECT_EQ(xlate(r.address, r.intention), r.want) << std::hex << r.address << " " << r.intention;

	ppc->sr[1] |= 0x10000000;
	EXPECT_EQ(xlate(0x10005000, X), FAULT);   // no-execute segment
}

TEST_F(ppccom_test, Software603TlbAndVirtualTlbFill)
{
	start(models[3]);
	ppc->msr |= 0x30;
	ppc->spr[SPROEA_SDR1] = 0x00ff0003;
	ppc->sr[2] = 0x00000456;
	EXPECT_EQ(xlate(0x2040d123, R | DEBUG), FAULT);
	EXPECT_EQ(ppc->mmu603_cmp, 0u);   // the debugger path leaves the miss words
	EXPECT_EQ(xlate(0x2040d123, R), FAULT);
	const uint32_t hash = 0x456 ^ 0x040d;
	EXPECT_EQ(ppc->mmu603_cmp, 0x80000000u | (0x456u << 7) | (0x2040d123u >> 22 & 0x3f));
	EXPECT_EQ(ppc->mmu603_hash[0], 0x00ff0000u | ((hash << 6) & 0x3ffff));
	EXPECT_EQ(ppc->mmu603_hash[1], 0x00ff0000u | ((~hash << 6) & 0x3ffff));

	// tlbld with RPA's C bit clear: read/fetch/valid only, through entry way | page bits.
	ppc->spr[SPR603_RPA] = 0x00077000;
	ppc->param0 = 0x2040d123;
	ppc->param1 = 0;
	ppccom_tlbl(ppc);
	const vtlb_entry e = vtlb_table(ppc->vtlb)[0x2040d];
	EXPECT_EQ(e, 0x00077000u | 0x0d | VTLB_FLAG_FIXED);
	EXPECT_EQ(xlate(0x2040d123, R), 0x00077123u);
	ppc->spr[SPR603_RPA] = 0x00088080;
	ppc->param0 = 0x2040e000;
	ppc->param1 = 1;
	ppccom_tlbl(ppc);
	EXPECT_EQ(vtlb_table(ppc->vtlb)[0x2040e], 0x00088000u | 0x0f | VTLB_FLAG_FIXED);

	// The 604 fills its virtual TLB through the page table: BAT-mapped page here.
	start(models[6]);
	ppc->msr |= 0x10;
	ppc->spr[SPROEA_IBAT0U + 8] = 0x00200000 | 0x2;
	ppc->spr[SPROEA_IBAT0U + 9] = 0x00400000 | 0x2;
	ppc->param0 = 0x00201000;
	ppc->param1 = W;
	ppccom_tlb_fill(ppc);
	EXPECT_EQ(vtlb_table(ppc->vtlb)[0x201], 0x00401000u | VTLB_FLAG_VALID | VTLB_WRITE_ALLOWED);
	ppc->param0 = 0x00201000;
	ppccom_tlbie(ppc);
	EXPECT_EQ(vtlb_table(ppc->vtlb)[0x201], 0u);
}

TEST_F(ppccom_test, Interrupt4xxEdgeAndLevel)
{
	start(models[0]);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_LINES), 5);
	// Line 0 level-triggered: EXISR follows the line.
	set_line(0, ASSERT_LINE);
	EXPECT_EQ(mfdcr(DCR4XX_EXISR), 0x10u);
	EXPECT_EQ(device_get_info_int(cpu, CPUINFO_INPUT_STATE + 0), 1);
	EXPECT_EQ(ppc->irq_pending, 0u);
	mtdcr(DCR4XX_EXIER, 0x10);   // enabling an active source raises at once
	EXPECT_EQ(ppc->irq_pending, 1u);
	set_line(0, CLEAR_LINE);
	EXPECT_EQ(mfdcr(DCR4XX_EXISR), 0u);
	EXPECT_EQ(ppc->irq_pending, 0u);
	// Line 0 edge-triggered: latched until written with 1.
	mtdcr(DCR4XX_IOCR, 0x80000000);
	set_line(0, ASSERT_LINE);
	set_line(0, CLEAR_LINE);
	EXPECT_EQ(mfdcr(DCR4XX_EXISR), 0x10u);
	EXPECT_EQ(ppc->irq_pending, 1u);
	mtdcr(DCR4XX_EXISR, 0x10);
	EXPECT_EQ(mfdcr(DCR4XX_EXISR), 0u);
	EXPECT_EQ(ppc->irq_pending, 0u);
	// Line 4 (source 0x01) still level-triggered; a critical-less EXIER keeps it pending-free.
	set_line(4, ASSERT_LINE);
	EXPECT_EQ(mfdcr(DCR4XX_EXISR), 0x01u);
	EXPECT_EQ(ppc->irq_pending, 0u);

	// PIT status with PIE raises; writing TSR clears it and re-evaluates.
	ppc->spr[SPR4XX_TCR] = 0x04000000;
	ppc->spr[SPR4XX_TSR] = 0x08000000;
	mtspr(SPR4XX_TSR, 0);
	EXPECT_EQ(ppc->irq_pending, 1u);
	mtspr(SPR4XX_TSR, 0x08000000);
	EXPECT_EQ(ppc->irq_pending, 0u);

	channel_capture log(OUTPUT_CHANNEL_DEBUG);
	mtdcr(0x12, 0x55);
	EXPECT_EQ(mfdcr(0x12), 0x55u);
	EXPECT_EQ(log.text(), "DCR 012 write = 00000055\nDCR 012 read\n");
}

TEST_F(ppccom_test, Dma4xxMemoryToMemory)
{
	start(models[0]);
	struct row { uint32_t width_bits; bool sai, dai; uint32_t count; uint32_t moved_bytes; };
	// clang-format off
	const row rows[] = {
		{ 0, true,  true,  5, 5 },     // bytes
		{ 1, true,  true,  3, 6 },     // halfwords
		{ 2, true,  true,  3, 12 },    // words
		{ 3, true,  true,  2, 32 },    // 16-byte units
		{ 2, false, true,  3, 12 },    // fixed source: the same word three times
		{ 2, true,  false, 3, 4 },     // fixed destination: the last word stays
	};
	// clang-format on
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.width_bits * 10 + r.sai * 2 + r.dai);
		for (uint32_t i = 0; i < 64; i++)
		{
			poke(0x1000 + i, uint8_t(i + 1));
			poke(0x2000 + i, 0);
		}
		mtdcr(DCR_DMASR_TEST, 0xffffffff);
		const uint32_t width = (r.width_bits == 3) ? 16 : (1u << r.width_bits);
		mtdcr(0xc1, r.count);
		mtdcr(0xc2, 0x2000);
		mtdcr(0xc3, 0x1000);
		mtdcr(0xc0, 0x80000000 | 0x40000000 | (r.width_bits << 26) | (r.dai ? 0x02000000 : 0) |
		            (r.sai ? 0x01000000 : 0) | (2u << 21) | 0x100);
		// a transfer of one slice moves at once; its terminal count comes
		// after its bus cycles, a read and a write a unit (four each for 16 bytes)
		const uint64_t t0 = total(), cycles = r.count * (width == 16 ? 8 : 2);
		EXPECT_EQ(mfdcr(0xc1) & 0xffff, 0u);
		EXPECT_EQ(mfdcr(0xc3), 0x1000 + (r.sai ? r.count * width : 0));
		EXPECT_EQ(mfdcr(0xc2), 0x2000 + (r.dai ? r.count * width : 0));
		run_to(t0 + cycles - 1);
		EXPECT_EQ(mfdcr(DCR_DMASR_TEST) & 0x80000000, 0u);
		run_to(t0 + cycles + 1);
		EXPECT_EQ(mfdcr(DCR_DMASR_TEST) & 0x80000000, 0x80000000u);
		EXPECT_EQ(ppc->irqstate & 0x00800000, 0x00800000u);   // channel 0 interrupt condition
		for (uint32_t i = 0; i < r.moved_bytes; i++)
		{
			uint8_t want = uint8_t(i + 1);
			if (!r.sai)
				want = uint8_t((i % width) + 1);
			if (!r.dai)
				want = uint8_t((r.count - 1) * width + i + 1);
			ASSERT_EQ(peek(0x2000 + i), want) << i;
		}
		EXPECT_EQ(peek(0x2000 + r.moved_bytes), 0);
	}
	// Clearing the terminal count drops the interrupt source.
	mtdcr(DCR_DMASR_TEST, 0x80000000);
	EXPECT_EQ(ppc->irqstate & 0x00800000, 0u);

	// A count of 0 moves 65,536 units, in slices of 4,096 bus cycles on
	// emulated time, not all within the mtdcr.
	mtdcr(0xc9, 0);
	mtdcr(0xca, 0x0000);
	mtdcr(0xcb, 0x8000);
	const uint64_t t0 = total();
	mtdcr(0xc8, 0x80000000 | 0x02000000 | (2u << 21) | 0x100);   // bytes, fixed source
	EXPECT_EQ(mfdcr(0xca), 0x800u);
	run_to(t0 + 2 * 0x8000);
	EXPECT_EQ(mfdcr(0xca), 0x8800u);   // each slice moves as it starts
	EXPECT_EQ(mfdcr(DCR_DMASR_TEST) & 0x40000000, 0u);
	run_to(t0 + 2 * 0x10000 + 1);
	EXPECT_EQ(mfdcr(0xca), 0x10000u);
	EXPECT_EQ(mfdcr(0xc9) & 0xffff, 0u);
	EXPECT_EQ(mfdcr(DCR_DMASR_TEST) & 0x40000000, 0x40000000u);
	// clearing CE stops a transfer under way
	mtdcr(0xca, 0x0000);
	mtdcr(0xc8, 0x80000000 | 0x02000000 | (2u << 21) | 0x100);
	mtdcr(0xc8, 0x02000000 | (2u << 21) | 0x100);
	run_to(total() + 2 * 0x10000 + 1);
	EXPECT_EQ(mfdcr(0xca), 0x800u);

	// Modes not transferred in set the channel's error bit and its interrupt.
	const uint32_t refused[] = { 0x80000000 | 0x40000000 | (2u << 21),
	                             0x80000000 | 0x40000000 | 0x180 | (2u << 21),
	                             0x80000000 | 0x40000000 | 0x100 | (1u << 21),
	                             0x80000000 | 0x40000000 | 0x100 | (3u << 21) };
	for (uint32_t control : refused)
	{
		mtdcr(DCR_DMASR_TEST, 0xffffffff);
		mtdcr(0xd0, control);
		EXPECT_EQ(mfdcr(DCR_DMASR_TEST), 0x00200000u) << std::hex << control;
		EXPECT_EQ(ppc->irqstate & 0x00200000, 0x00200000u);
	}
}

TEST_F(ppccom_test, Pit4xxAutoReload)
{
	start(models[0]);   // divider 1
	mtspr(SPR4XX_TCR, 0x04000000);   // PIE, no auto-reload
	mtspr(SPR4XX_PIT, 99);
	const uint64_t t0 = total();
	run_to(t0 + 95);
	EXPECT_EQ(ppc->spr[SPR4XX_TSR], 0u);
	run_to(t0 + 105);
	EXPECT_EQ(ppc->spr[SPR4XX_TSR], 0x08000000u);
	EXPECT_EQ(ppc->irq_pending, 1u);
	mtspr(SPR4XX_TSR, 0x08000000);
	run_to(t0 + 305);
	EXPECT_EQ(ppc->spr[SPR4XX_TSR], 0u);   // fired once only

	mtspr(SPR4XX_TCR, 0x04400000);   // ARE
	mtspr(SPR4XX_PIT, 99);
	const uint64_t t1 = total();
	run_to(t1 + 105);
	mtspr(SPR4XX_TSR, 0x08000000);
	run_to(t1 + 205);
	EXPECT_EQ(ppc->spr[SPR4XX_TSR], 0x08000000u);   // and again

	// FIT, FP 0: at the next multiple of 512 ticks, plus one.
	mtspr(SPR4XX_TSR, 0x0c000000);
	mtspr(SPR4XX_TCR, 0x00800000);
	const uint32_t tb = uint32_t(ppccom_timebase(ppc));
	const uint64_t due = total() + ((tb + 512) & ~511u) + 1 - tb;
	run_to(due - 2);
	EXPECT_EQ(ppc->spr[SPR4XX_TSR] & 0x04000000, 0u);
	run_to(due + 2);
	EXPECT_EQ(ppc->spr[SPR4XX_TSR] & 0x04000000, 0x04000000u);
}

std::vector<uint8_t> sent;
void record_tx(running_device *, uint8_t data) { sent.push_back(data); }

TEST_F(ppccom_test, SerialPortTransmitReceiveAndOverrun)
{
	start(models[0]);
	sent.clear();
	ppc4xx_spu_set_tx(ppc, record_tx);
	EXPECT_EQ(ppc4xx_spu_read(ppc, 12), 0xff);
	// Divisor 0, 8 bits, internal clock: 128 periods of 33,333,333 Hz = 3.84 us = 384 cycles at 100 MHz.
	ppc4xx_spu_write(ppc, 8, 0x80);
	ppc4xx_spu_write(ppc, 7, 0x80);
	ppc4xx_spu_write(ppc, 9, 'A');
	EXPECT_EQ(ppc4xx_spu_read(ppc, 0) & 0x04, 0);
	const uint64_t t0 = total();
	run_to(t0 + 380);
	EXPECT_TRUE(sent.empty());
	run_to(t0 + 390);
	EXPECT_EQ(sent, std::vector<uint8_t>{ 'A' });
	EXPECT_EQ(ppc4xx_spu_read(ppc, 0) & 0x06, 0x04);

	ppc4xx_spu_receive(ppc, 'x');
	ppc4xx_spu_receive(ppc, 'y');
	run_to(total() + 390);
	EXPECT_EQ(ppc4xx_spu_read(ppc, 0) & 0x80, 0x80);
	EXPECT_EQ(ppc4xx_spu_read(ppc, 9), 'x');
	EXPECT_EQ(ppc4xx_spu_read(ppc, 0) & 0x80, 0);
	// A byte arriving while the buffer is unread is lost with the overrun bit.
	run_to(total() + 390);
	ppc4xx_spu_receive(ppc, 'z');
	run_to(total() + 390);
	EXPECT_EQ(ppc4xx_spu_read(ppc, 0) & 0x20, 0x20);
	EXPECT_EQ(ppc4xx_spu_read(ppc, 9), 'y');

	// A full ring drops the 256th pending byte and sets overrun instead of ending
	// the run, with one line however many bytes it drops.
	ppc4xx_spu_write(ppc, 7, 0x00);
	ppc4xx_spu_write(ppc, 0, 0xf8);
	for (int i = 0; i < 255; i++)
		ppc4xx_spu_receive(ppc, uint8_t(i));
	const size_t lines = logged().size();
	for (int i = 0; i < 3; i++)
		ppc4xx_spu_receive(ppc, 0xee);
	EXPECT_EQ((ppc->spu.rxin - ppc->spu.rxout) & 0xff, 255u);
	EXPECT_EQ(ppc->spu.rxbuffer[(ppc->spu.rxin - 1) & 0xff], 254);
	EXPECT_EQ(ppc4xx_spu_read(ppc, 0) & 0x20, 0x20);
	EXPECT_EQ(std::vector<std::string>(logged().begin() + lines, logged().end()),
	          std::vector<std::string>{ "ppc4xx_spu_rx_data: buffer overrun!\n" });
}

TEST_F(ppccom_test, SerialPortWindowOnTheBus)
{
	start(models[1]);
	sent.clear();
	ppc4xx_spu_set_tx_callback(cpu, record_tx);
	address_space *space = program;
	constexpr uint32_t SPU = 0x40000000;
	// Big-endian byte lanes: the line status is the top byte of the first word.
	EXPECT_EQ(memory_read_dword_32be(space, SPU), 0x06000000u);
	EXPECT_EQ(memory_read_dword_32be(space, SPU + 12), 0xffffffffu);
	EXPECT_EQ(memory_read_byte_32be(space, SPU + 10), 0xff);
	memory_write_byte_32be(space, SPU + 8, 0x80);
	memory_write_byte_32be(space, SPU + 7, 0x80);
	memory_write_byte_32be(space, SPU + 9, 'Q');
	EXPECT_EQ(ppc->spu.txbuf, 'Q');
	EXPECT_EQ(memory_read_byte_32be(space, SPU) & 0x04, 0);
	ppc4xx_spu_rx_data(cpu, 'r');
	run_to(total() + 390);
	EXPECT_EQ(sent, std::vector<uint8_t>{ 'Q' });
	EXPECT_EQ(memory_read_byte_32be(space, SPU) & 0x84, 0x84);
	EXPECT_EQ(memory_read_byte_32be(space, SPU + 9), 'r');
	EXPECT_EQ(memory_read_byte_32be(space, SPU) & 0x80, 0);
	// A null callback stops delivery.
	ppc4xx_spu_set_tx_callback(cpu, nullptr);
	memory_write_byte_32be(space, SPU + 9, 'x');
	run_to(total() + 390);
	EXPECT_EQ(sent.size(), 1u);
}

TEST_F(ppccom_test, SerialPortDrivesBufferedDma)
{
	start(models[0]);
	sent.clear();
	ppc4xx_spu_set_tx(ppc, record_tx);
	load(0x3000, { 'h', 'i', '!' });
	// Channel 2, buffered mode 0, 3 bytes from 0x3000 to the transmitter.
	mtdcr(0xd1, 3);
	mtdcr(0xd2, 0x3000);
	mtdcr(0xd0, 0x80000000 | 0x40000000 | 0x100);
	EXPECT_EQ(mfdcr(0xd2), 0x3000u);   // nothing moves until the port asks
	ppc4xx_spu_write(ppc, 8, 0x80 | (2 << 5));
	// Character 1 loads 'h'; each later one sends the last and loads the next.
	for (int i = 0; i < 5; i++)
		run_to(total() + 390);
	EXPECT_EQ(sent, (std::vector<uint8_t>{ 'h', 'i', '!' }));
	EXPECT_EQ(mfdcr(0xd2), 0x3003u);
	EXPECT_EQ(mfdcr(0xd1) & 0xffff, 0u);
	EXPECT_EQ(mfdcr(DCR_DMASR_TEST), 0x20000000u);   // channel 2 terminal count
	EXPECT_EQ(ppc->irqstate & 0x00200000, 0x00200000u);

	// Receive through channel 3 into memory.
	mtdcr(0xd9, 2);
	mtdcr(0xda, 0x3100);
	mtdcr(0xd8, 0x80000000 | 0x100);
	ppc4xx_spu_write(ppc, 7, 0x80 | (3 << 5));
	ppc4xx_spu_receive(ppc, 'o');
	ppc4xx_spu_receive(ppc, 'k');
	run_to(total() + 390);
	run_to(total() + 390);
	EXPECT_EQ(peek(0x3100), 'o');
	EXPECT_EQ(peek(0x3101), 'k');
	EXPECT_EQ(mfdcr(DCR_DMASR_TEST) & 0x10000000, 0x10000000u);
	EXPECT_EQ(ppc->irqstate & 0x00100000, 0u);   // no CIE on channel 3
}

} // namespace
