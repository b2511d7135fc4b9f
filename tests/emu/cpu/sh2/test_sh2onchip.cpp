// The SH-2 on-chip part on a host device that only spends cycles: the
// division unit, the register area's decoding, the interrupt controller, the
// free-running timer and the DMA controller, as tables of cases.
#include "sh2test.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {


uint32_t dma_hook_calls = 0;
uint32_t xor_hook(uint32_t, uint32_t, uint32_t data, int) { dma_hook_calls++; return data ^ 0xFFFFFFFF; }
const sh2_config hooked = { 1, xor_hook };

TEST_CPU_SYSTEM(sh2hooked, "sh2hooked", sh2host_get_info, SH2HOST_CLOCK, sh2host_map, MCONFIG_DEVICE_CONFIG(hooked))

class sh2_onchip : public sh2_test
{
protected:
	void SetUp() override
	{
		boot(&sh2host_driver);
		set_irq_vector(0);
	}

	uint32_t rd(uint32_t a, uint32_t mask = 0xFFFFFFFF) { return sh2_onchip_read(s, (a & 0x1FF) / 4, mask); }
	void wr(uint32_t a, uint32_t v, uint32_t mask = 0xFFFFFFFF) { sh2_onchip_write(s, (a & 0x1FF) / 4, v, mask); }
	// A byte or word at its own address, in its lane.
	void wr8(uint32_t a, uint8_t v) { const int sh = 8 * (3 - (a & 3)); wr(a & ~3u, uint32_t(v) << sh, 0xFFu << sh); }
	void wr16(uint32_t a, uint16_t v) { const int sh = (a & 2) ? 0 : 16; wr(a & ~3u, uint32_t(v) << sh, 0xFFFFu << sh); }
	uint16_t frc() { return uint16_t(rd(0xFFFFFE10)); }
	uint8_t ftcsr() { return uint8_t(rd(0xFFFFFE10) >> 16); }

	bool logs(const std::string &text) { return !log_lines(text).empty(); }
	std::string log_text() { return harness().log_text(); }
	void clear_log() { harness().clear_log(); }
	// The lines acknowledged, in order.
	std::vector<int> acked_lines()
	{
		std::vector<int> lines;
		for (const irq_acknowledge &a : acks())
			lines.push_back(a.line);
		return lines;
	}
};

/* ----- division unit ----- */

TEST_F(sh2_onchip, division_results_and_overflow)
{
	struct row
	{
		bool     wide;
		uint32_t divisor, high, low;
		uint32_t quotient, remainder;
		bool     overflow;
	};
	const row rows[] = {
		{ false, 7, 0, 100, 14, 2, false },
		{ false, 7, 0, uint32_t(-100), uint32_t(-14), uint32_t(-2), false },
		{ false, uint32_t(-7), 0, 100, uint32_t(-14), 2, false },
		{ false, 0, 0, 5, 0x7FFFFFFF, 0x7FFFFFFF, true },
		{ false, 0xFFFFFFFF, 0, 0x80000000, 0x7FFFFFFF, 0x7FFFFFFF, true },   // would fault a host division
		{ true, 3, 0, 100, 33, 1, false },
		{ true, 0x10, 0x00000007, 0, 0x70000000, 0, false },
		{ true, 2, 0xFFFFFFFF, 0xFFFFFFF9, uint32_t(-3), uint32_t(-1), false },
		{ true, 1, 0x00000001, 0, 0x7FFFFFFF, 0x7FFFFFFF, true },            // quotient 2^32
		{ true, 0, 0, 1, 0x7FFFFFFF, 0x7FFFFFFF, true },
		{ true, 0xFFFFFFFF, 0x80000000, 0, 0x7FFFFFFF, 0x7FFFFFFF, true },   // INT64_MIN / -1
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << (r.wide ? "64" : "32") << "-bit " << std::hex << r.high << ":" << r.low
		                                << " / " << r.divisor);
		wr(0xFFFFFF08, 0);
		wr(0xFFFFFF00, r.divisor);
		if (r.wide)
		{
			wr(0xFFFFFF10, r.high);
			wr(0xFFFFFF14, r.low);
		}
		else
		{
			wr(0xFFFFFF04, r.low);
			EXPECT_EQ(s->onchip_regs[0x41], r.low);   // the dividend word keeps what was written
			EXPECT_EQ(rd(0xFFFFFF04), r.quotient);
		}
		EXPECT_EQ(rd(0xFFFFFF14), r.quotient);
		EXPECT_EQ(rd(0xFFFFFF1C), r.quotient);
		EXPECT_EQ(rd(0xFFFFFF10), r.remainder);
		EXPECT_EQ(rd(0xFFFFFF18), r.remainder);
		EXPECT_EQ((rd(0xFFFFFF08) >> 16) & 1, r.overflow ? 1u : 0u);
		EXPECT_EQ(s->onchip_irq_level, 0);   // the unit never interrupts
	}
	// the overflow flag can only be cleared
	wr(0xFFFFFF08, 0);
	wr(0xFFFFFF08, 0x00010000);
	EXPECT_EQ(rd(0xFFFFFF08), 0u);
	wr(0xFFFFFF00, 0);
	wr(0xFFFFFF04, 1);
	wr(0xFFFFFF08, 0x00010000);
	EXPECT_EQ(rd(0xFFFFFF08), 0x00010000u);
	wr(0xFFFFFF08, 0);
	EXPECT_EQ(rd(0xFFFFFF08), 0u);
}

/* ----- register area ----- */

TEST_F(sh2_onchip, unmapped_writes_stored_and_logged)
{
	struct row
	{
		uint32_t address;
		bool     logs;
	};
	const row rows[] = {
		{ 0xFFFFFE00, true }, { 0xFFFFFE0C, true }, { 0xFFFFFE1C, true }, { 0xFFFFFE6C, true },
		{ 0xFFFFFF18, true }, { 0xFFFFFFA4, true }, { 0xFFFFFFFC, true },
		{ 0xFFFFFE70, false }, { 0xFFFFFEE4, false }, { 0xFFFFFF00, false }, { 0xFFFFFF80, false },
		{ 0xFFFFFFE4, false }, { 0xFFFFFFF8, false },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << std::hex << r.address);
		clear_log();
		memory_write_word_32be(program, r.address + 2, 0x1234);
		char text[80];
		std::snprintf(text, sizeof(text), "sh2_internal_w:  Unmapped write %08x, %08x @ %08x\n", r.address, 0x1234u,
		              0xFFFFu);
		EXPECT_EQ(logs(text), r.logs) << log_text();
		if (r.address != 0xFFFFFF18)   // reads the remainder instead
		{
			EXPECT_EQ(memory_read_word_32be(program, r.address + 2), 0x1234);
		}
	}
	// the area repeats every 512 bytes; messages name the 0xFFFFFE00 address
	clear_log();
	memory_write_dword_32be(program, 0xE0000004, 0xCAFEF00D);
	EXPECT_TRUE(logs("Unmapped write fffffe04, cafef00d @ ffffffff"));
	// each word is said once, until a reset
	clear_log();
	memory_write_dword_32be(program, 0xFFFFFE04, 1);
	memory_write_word_32be(program, 0xFFFFFE06, 2);
	memory_write_word_32be(program, 0xFFFFFE02, 3);
	EXPECT_EQ(log_text(), "");
	sh2_onchip_reset(s);
	memory_write_dword_32be(program, 0xFFFFFE04, 0xCAFEF00D);
	EXPECT_TRUE(logs("Unmapped write fffffe04, cafef00d @ ffffffff"));
	EXPECT_EQ(memory_read_dword_32be(program, 0xFFFFFE04), 0xCAFEF00Du);
	EXPECT_EQ(memory_read_dword_32be(program, 0x40000000), 0xA5A5A5A5u);
	EXPECT_EQ(memory_read_dword_32be(program, 0xBFFFFFFC), 0xA5A5A5A5u);
	// BCR1 reads the slave flag only; TCR keeps 24 bits
	wr(0xFFFFFFE0, 0xFFFFFFFF);
	EXPECT_EQ(rd(0xFFFFFFE0), 0u);
	wr(0xFFFFFF88, 0xFFFFFFFF);
	EXPECT_EQ(rd(0xFFFFFF88), 0x00FFFFFFu);
}

/* ----- interrupt controller ----- */

TEST_F(sh2_onchip, onchip_priorities_and_vectors)
{
	struct row
	{
		const char *what;
		uint8_t     tier, ftcsr;
		uint8_t     frt_level, dma_level;
		uint32_t    chcr0, chcr1;
		int         level, vector;
	};
	// vectors: FICV 0x41, FOCV 0x42, FOVV 0x43, DMA0 0x50, DMA1 0x51
	const row rows[] = {
		{ "nothing", 0, 0, 5, 5, 0, 0, 0, -1 },
		{ "flag without its enable", 0x08, 0x04, 5, 0, 0, 0, 0, -1 },
		{ "input capture", 0x80, 0x80, 5, 0, 0, 0, 5, 0x41 },
		{ "capture before compare", 0x8E, 0x8A, 5, 0, 0, 0, 5, 0x41 },
		{ "compare A", 0x08, 0x08, 5, 0, 0, 0, 5, 0x42 },
		{ "compare B", 0x04, 0x04, 5, 0, 0, 0, 5, 0x42 },
		{ "overflow", 0x02, 0x02, 5, 0, 0, 0, 5, 0x43 },
		{ "FRT level 0 masks it", 0x02, 0x02, 0, 0, 0, 0, 0, -1 },
		{ "DMA 0 above FRT", 0x02, 0x02, 5, 6, 6, 0, 6, 0x50 },
		{ "tie keeps FRT", 0x02, 0x02, 6, 6, 6, 0, 6, 0x43 },
		{ "DMA 1 alone", 0, 0, 0, 3, 0, 6, 3, 0x51 },
		{ "DMA 0 before 1", 0, 0, 0, 3, 6, 6, 3, 0x50 },
		{ "TE without IE", 0, 0, 0, 3, 2, 0, 0, -1 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		sh2_onchip_reset(s);
		s->onchip_regs[0x04] = uint32_t(r.tier) << 24 | uint32_t(r.ftcsr) << 16;
		s->onchip_regs[0x63] = r.chcr0;
		s->onchip_regs[0x67] = r.chcr1;
		wr(0xFFFFFEE0, uint32_t(r.dma_level) << 8);   // IPRA does not recompute
		wr(0xFFFFFE64, 0x00004142);                    // VCRA/VCRB: FICV, FOCV
		wr(0xFFFFFE68, 0x43000000);                    // VCRC: FOVV
		wr(0xFFFFFFA0, 0x50000000);
		wr(0xFFFFFFA8, 0x51000000);
		wr16(0xFFFFFE60, uint16_t(r.frt_level << 8));
		EXPECT_EQ(s->onchip_irq_level, r.level);
		EXPECT_EQ(s->onchip_irq_vector, r.vector);
	}
}

TEST_F(sh2_onchip, interrupt_entry)
{
	for (uint32_t v = 0; v < 128; v++)
		memory_write_dword_32be(program, 0x1000 + 4 * v, 0x2000 + 0x10 * v);
	struct row
	{
		const char *what;
		uint32_t    sr;
		int         level;
		bool        vecmd;
		int         onchip_level, onchip_vector;
		uint32_t    target;   // 0xFFFFFFFF: not taken
		uint32_t    new_sr;
		bool        acked;
	};
	const row rows[] = {
		{ "auto-vector, callback still called", 0x00, 5, false, -1, -1, 0x2000 + 0x10 * 66, 0x50, true },
		{ "external vector from the callback", 0x00, 5, true, -1, -1, 0x2000 + 0x10 * 0x70, 0x50, true },
		{ "on-chip source at the same level wins", 0x01, 5, true, 5, 0x33, 0x2000 + 0x10 * 0x33, 0x51, false },
		{ "masked at the mask level", 0x50, 5, false, -1, -1, 0xFFFFFFFF, 0x50, false },
		{ "NMI ignores the mask", 0xF3, 16, false, -1, -1, 0x2000 + 0x10 * 11, 0xF3, false },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		clear_recorder();
		set_irq_vector(0x70);
		s->vbr = 0x1000;
		s->sr = r.sr;
		s->onchip_regs[0x38] = r.vecmd ? 0x00010000 : 0;
		s->onchip_irq_level = r.onchip_level;
		s->onchip_irq_vector = r.onchip_vector;
		s->exception_target = 0xFFFFFFFF;
		sh2_enter_exception(s, "test", r.level);
		EXPECT_EQ(s->exception_target, r.target);
		EXPECT_EQ(s->sr, r.new_sr);
		EXPECT_EQ(acks().size(), r.acked ? 1u : 0u);
		if (r.target != 0xFFFFFFFF)
		{
			EXPECT_EQ(s->exception_sr, r.sr);
		}
	}
	// where the vector table lies decides how the handler address is read
	struct place
	{
		uint32_t vbr, target;
	};
	memory_write_dword_32be(program, 0xC0000000 + 4 * 66, 0xFFFFFFF0);
	memory_write_dword_32be(program, 0x20000000 + 4 * 66, 0x00001234);   // cache-through mirror of RAM
	s->onchip_regs[0x42] = 0x12345678;
	const place places[] = { { 0x40000000, 0x85A5A5A5 }, { 0xC0000000, 0xC7FFFFF0 }, { 0x20000000, 0x1234 },
		                     { 0xFFFFFE00, 0x12345678 & 0xC7FFFFFF } };
	for (const place &p : places)
	{
		SCOPED_TRACE(testing::Message() << std::hex << p.vbr);
		s->vbr = p.vbr;
		s->sr = 0;
		s->onchip_regs[0x38] = 0;
		s->onchip_irq_level = -1;
		sh2_enter_exception(s, "test", 4);
		EXPECT_EQ(s->exception_target, p.target);
	}
}

TEST_F(sh2_onchip, input_lines_and_check)
{
	for (uint32_t v = 0; v < 128; v++)
		memory_write_dword_32be(program, 4 * v, 0x2000 + 0x10 * v);
	s->sr = 0;
	sh2_set_irq_line(s, 3, ASSERT_LINE);
	sh2_set_irq_line(s, 3, ASSERT_LINE);
	EXPECT_EQ(s->pending_lines, 0x8u);
	sh2_set_irq_line(s, 9, 2);   // any non-zero level asserts
	EXPECT_EQ(s->pending_lines, 0x208u);
	clear_recorder();
	sh2_check_irqs(s);
	EXPECT_EQ(acked_lines(), std::vector<int>({ 9 }));
	EXPECT_EQ(s->exception_target, 0x2000u + 0x10 * (64 + 9 / 2));
	sh2_set_irq_line(s, 9, CLEAR_LINE);
	sh2_set_irq_line(s, 3, CLEAR_LINE);
	EXPECT_EQ(s->pending_lines, 0u);
	// line 16 is beyond the C check
	s->sr = 0;
	sh2_set_irq_line(s, 16, ASSERT_LINE);
	sh2_check_irqs(s);
	EXPECT_EQ(s->exception_target, 0xFFFFFFFFu);
	sh2_set_irq_line(s, 16, CLEAR_LINE);
	// an on-chip source above the lines
	s->onchip_irq_level = 7;
	s->onchip_irq_vector = 0x60;
	sh2_set_irq_line(s, 2, ASSERT_LINE);
	sh2_check_irqs(s);
	EXPECT_EQ(s->exception_target, 0x2000u + 0x10 * 0x60);
	EXPECT_EQ(s->sr, 0x70u);

	// NMI: taken at once on the edge; the check only clears the pending flag
	s->sr = 0xF0;
	EXPECT_NE(rd(0xFFFFFEE0) & 0x80000000, 0u);
	sh2_set_irq_line(s, SH2_NMI_LINE, ASSERT_LINE);
	EXPECT_EQ(s->exception_target, 0x2000u + 0x10 * 11);
	EXPECT_EQ(s->nmi_pending, 1u);
	EXPECT_EQ(rd(0xFFFFFEE0) & 0x80000000, 0u);
	s->exception_target = 0;
	sh2_check_irqs(s);
	EXPECT_EQ(s->nmi_pending, 0u);
	EXPECT_EQ(s->exception_target, 0u);
	sh2_set_irq_line(s, SH2_NMI_LINE, ASSERT_LINE);   // no edge
	EXPECT_EQ(s->nmi_pending, 0u);
	sh2_set_irq_line(s, SH2_NMI_LINE, CLEAR_LINE);
	EXPECT_NE(rd(0xFFFFFEE0) & 0x80000000, 0u);
}

/* ----- free-running timer ----- */

TEST_F(sh2_onchip, frc_follows_elapsed_time_at_every_clock)
{
	const int shifts[4] = { 3, 5, 7, 0 };
	for (int cks = 0; cks < 4; cks++)
	{
		SCOPED_TRACE(cks);
		sh2_onchip_reset(s);
		s->onchip_regs[0x04] = 0x000F0000;   // every event already flagged: none scheduled
		wr8(0xFFFFFE16, uint8_t(cks));
		wr16(0xFFFFFE12, 0x1000);
		run_cycles(1000);
		const uint16_t expect = shifts[cks] == 0 ? 0x1000 : uint16_t(0x1000 + (1000 >> shifts[cks]));
		EXPECT_EQ(frc(), expect);
		run_cycles(5);                        // cycles short of a tick are dropped at each sync
		EXPECT_EQ(frc(), expect);
	}
	// the external clock never arms the timer; said once
	clear_log();
	wr8(0xFFFFFE11, 0x00);
	wr8(0xFFFFFE11, 0x00);
	EXPECT_EQ(log_text(), "SH2.maincpu: Timer event in 61440 cycles of external clock");
}

TEST_F(sh2_onchip, frt_compare_overflow_and_interrupts)
{
	// right after reset FRC = OCRB = 0: the first schedule fires at once
	wr8(0xFFFFFE11, 0x00);
	run_cycles(1);
	EXPECT_EQ(ftcsr() & 0x06, 0x06);

	sh2_onchip_reset(s);
	wr16(0xFFFFFE14, 0x0100);                        // OCRA
	wr8(0xFFFFFE17, 0x10);
	wr16(0xFFFFFE14, 0x0200);                        // OCRB
	wr8(0xFFFFFE17, 0x00);
	wr8(0xFFFFFE11, 0x00);                           // clears the flags and schedules
	wr16(0xFFFFFE60, 0x0A00);                        // FRT level 10
	wr(0xFFFFFE64, 0x00004142);
	wr8(0xFFFFFE10, 0x08);                           // OCIAE
	const uint64_t start = total();
	run_cycles(0x100 * 8 - 8);
	EXPECT_EQ(ftcsr() & 0x08, 0);
	run_cycles(8);
	EXPECT_EQ(ftcsr() & 0x08, 0x08);
	EXPECT_EQ(total() - start, 2048u);
	EXPECT_EQ(frc(), 0x0100);
	EXPECT_EQ(s->onchip_irq_level, 10);
	EXPECT_EQ(s->onchip_irq_vector, 0x42);
	// writing 1 keeps a flag, 0 clears it and withdraws the interrupt
	wr8(0xFFFFFE11, 0xFF);
	EXPECT_EQ(ftcsr() & 0x08, 0x08);
	wr8(0xFFFFFE11, 0x00);
	EXPECT_EQ(ftcsr() & 0x08, 0);
	EXPECT_EQ(s->onchip_irq_level, 0);
	run_cycles(0x100 * 8);
	EXPECT_EQ(ftcsr() & 0x04, 0x04);                 // compare B at 0x200
	// OCRA = OCRB: one event sets both
	sh2_onchip_reset(s);
	s->ocra = s->ocrb = 0x40;
	wr8(0xFFFFFE11, 0x00);
	run_cycles(0x40 * 8);
	EXPECT_EQ(ftcsr() & 0x0C, 0x0C);
	// overflow after 0x10000 counts
	sh2_onchip_reset(s);
	s->ocra = s->ocrb = 0x40;
	wr16(0xFFFFFE12, 0x0041);
	wr8(0xFFFFFE11, 0x0C);   // flags clear: writing 1 to a clear flag leaves it clear
	EXPECT_EQ(ftcsr() & 0x0C, 0);
	s->onchip_regs[0x04] |= 0x000C0000;
	wr8(0xFFFFFE11, 0x0C);
	run_cycles((0x10000 - 0x41) * 8);
	EXPECT_EQ(ftcsr() & 0x02, 0x02);
	EXPECT_EQ(frc(), 0);
}

TEST_F(sh2_onchip, frt_clear_on_compare_a)
{
	s->ocra = 0x0010;
	s->ocrb = 0x0008;
	wr8(0xFFFFFE11, 0x01);   // CCLRA
	for (int round = 0; round < 3; round++)
	{
		SCOPED_TRACE(round);
		run_cycles(0x10 * 8 - 8);
		EXPECT_EQ(frc(), 0x0F);
		run_cycles(8);
		EXPECT_EQ(ftcsr() & 0x0F, 0x09);   // OCFA; the counter never stands at OCRB at an event
		EXPECT_EQ(frc(), 0);
		wr8(0xFFFFFE11, 0x01);
	}
	EXPECT_EQ(ftcsr() & 0x02, 0);          // overflow is never scheduled
}

TEST_F(sh2_onchip, input_capture_edges)
{
	struct row
	{
		bool iedg;
		bool on_rise, on_fall;   // ICF set by each half of a pulse
	};
	clear_log();
	for (const row &r : { row{ false, false, true }, row{ true, true, false } })
	{
		SCOPED_TRACE(r.iedg);
		sh2_onchip_reset(s);
		s->capture_input = 0;
		wr8(0xFFFFFE16, r.iedg ? 0x80 : 0x00);
		wr16(0xFFFFFE12, 0x1234);
		wr8(0xFFFFFE10, 0x80);          // ICIE
		wr16(0xFFFFFE60, 0x0300);
		wr(0xFFFFFE64, 0x00004142);
		sh2_set_frt_capture_input(cpu, 1);
		EXPECT_EQ((ftcsr() & 0x80) != 0, r.on_rise);
		wr8(0xFFFFFE11, 0x00);
		sh2_set_frt_capture_input(cpu, 0);
		EXPECT_EQ((ftcsr() & 0x80) != 0, r.on_fall);
		sh2_set_frt_capture_input(cpu, 3);
		EXPECT_EQ(ftcsr() & 0x80, 0x80);
		EXPECT_EQ(rd(0xFFFFFE18) >> 16, uint32_t(frc()));
		EXPECT_EQ(s->onchip_irq_vector, 0x41);
		EXPECT_EQ(s->capture_input, 0);
	}
	// every capture is the same cause: said once
	size_t count = 0;
	for (const std::string &line : logged())
		count += line.find("SH2.maincpu: ICF activated (0)") != std::string::npos;
	EXPECT_EQ(int(count), 1) << log_text();
	// the read hook sees FTCSR reads alone
	static uint32_t seen;
	seen = 0;
	sh2_set_ftcsr_read_hook(cpu, [](uint32_t v) { seen = v; });
	rd(0xFFFFFE10);
	EXPECT_EQ(seen, 0u);
	rd(0xFFFFFE10, 0x00FF0000);
	EXPECT_EQ(seen & 0x00FF0000, 0x00800000u);
}

/* ----- DMA ----- */

TEST_F(sh2_onchip, dma_transfers_every_size_and_mode)
{
	struct row
	{
		int      dm, sm, ts;
		uint32_t count;
		uint32_t src, dst;
		std::vector<uint8_t> expect;   // bytes at 0x200
	};
	// source bytes at 0x100: 00 01 02 ... 3F
	const row rows[] = {
		{ 1, 1, 0, 3, 0x100, 0x200, { 0, 1, 2, 0xEE } },
		{ 1, 0, 0, 3, 0x101, 0x200, { 1, 1, 1, 0xEE } },
		{ 0, 1, 0, 3, 0x100, 0x200, { 2, 0xEE } },
		{ 2, 2, 0, 2, 0x102, 0x202, { 0, 1, 0xEE } },
		{ 1, 1, 1, 2, 0x100, 0x200, { 0, 1, 2, 3, 0xEE } },
		{ 1, 1, 1, 1, 0x101, 0x201, { 0, 1, 0xEE } },   // word addresses lose bit 0
		{ 1, 1, 2, 4, 0x100, 0x200, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xEE } },
		{ 2, 1, 2, 1, 0x104, 0x204, { 4, 5, 6, 7, 0xEE } },
		{ 1, 0, 3, 6, 0x100, 0x200, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0xEE } },   // one block
		{ 1, 1, 3, 3, 0x100, 0x200, { 0xEE } },                                                        // none
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << "DM " << r.dm << " SM " << r.sm << " TS " << r.ts << " count " << r.count);
		sh2_onchip_reset(s);
		for (uint32_t i = 0; i < 0x40; i++)
		{
			memory_write_byte_32be(program, 0x100 + i, uint8_t(i));
			memory_write_byte_32be(program, 0x200 + i, 0xEE);
		}
		wr(0xFFFFFF80, r.src);
		wr(0xFFFFFF84, r.dst);
		wr(0xFFFFFF88, r.count);
		wr(0xFFFFFFB0, 1);
		const uint64_t start = total();
		wr(0xFFFFFF8C, uint32_t(r.dm) << 14 | uint32_t(r.sm) << 12 | uint32_t(r.ts) << 10 | 5);
		for (size_t i = 0; i < r.expect.size(); i++)
			EXPECT_EQ(memory_read_byte_32be(program, 0x200 + uint32_t(i)), r.expect[i]) << "byte " << i;
		EXPECT_EQ(rd(0xFFFFFF80), r.src);   // registers keep their values
		EXPECT_EQ(rd(0xFFFFFF88), r.count);
		run_cycles(2 * r.count);
		EXPECT_EQ(rd(0xFFFFFF8C) & 2, 0u);
		run_cycles(1);
		EXPECT_EQ(rd(0xFFFFFF8C) & 2, 2u);
		EXPECT_EQ(total() - start, 2 * uint64_t(r.count) + 1);
	}
}

TEST_F(sh2_onchip, dma_end_interrupt_cancel_and_bad_modes)
{
	wr(0xFFFFFEE0, 0x00000900);   // DMA level 9
	wr(0xFFFFFFA8, 0x66000000);
	wr(0xFFFFFF90, 0x100);
	wr(0xFFFFFF94, 0x200);
	wr(0xFFFFFF98, 4);
	wr(0xFFFFFFB0, 1);
	wr(0xFFFFFF9C, 0x5805);       // DM 1 SM 1 TS 2, IE, DE
	EXPECT_EQ(s->onchip_irq_level, 0);
	run_cycles(9);
	EXPECT_EQ(s->onchip_irq_level, 9);
	EXPECT_EQ(s->onchip_irq_vector, 0x66);
	// TE can only be cleared
	wr(0xFFFFFF9C, 0x5807);
	EXPECT_EQ(rd(0xFFFFFF9C), 0x5807u);
	wr(0xFFFFFF9C, 0x5804);
	EXPECT_EQ(rd(0xFFFFFF9C), 0x5804u);

	// cancelled in flight: message once, TE never sets
	sh2_onchip_reset(s);
	wr(0xFFFFFF88, 100);
	wr(0xFFFFFFB0, 1);
	wr(0xFFFFFF8C, 0x5005);
	clear_log();
	wr(0xFFFFFFB0, 0);
	wr(0xFFFFFFB0, 0);
	EXPECT_EQ(log_text(), "SH2: DMA 0 cancelled in-flight\n");
	run_cycles(400);
	EXPECT_EQ(rd(0xFFFFFF8C) & 2, 0u);

	// invalid increment mode: the message and nothing else
	sh2_onchip_reset(s);
	memory_write_byte_32be(program, 0x200, 0xEE);
	wr(0xFFFFFF84, 0x200);
	wr(0xFFFFFF88, 1);
	wr(0xFFFFFFB0, 1);
	clear_log();
	wr(0xFFFFFF8C, 0xC001);
	EXPECT_EQ(log_text(), "SH2: DMA: bad increment values (3, 0, 0, c001)\n");
	EXPECT_FALSE(sh2_dma_busy(s, 0));
	EXPECT_EQ(memory_read_byte_32be(program, 0x200), 0xEE);
}

TEST_F(sh2_onchip, reset_disarms_timers_and_postload_rearms_them)
{
	wr(0xFFFFFF88, 50);
	wr(0xFFFFFFB0, 1);
	wr(0xFFFFFF8C, 0x5005);
	s->ocra = 0x20;
	s->ocrb = 0x30;
	wr8(0xFFFFFE11, 0x00);
	sh2_onchip_reset(s);
	run_cycles(1000);
	EXPECT_EQ(rd(0xFFFFFF8C), 0u);          // a stale end would set TE
	EXPECT_EQ(ftcsr(), 0);
	sh2_onchip_reset(s);
	EXPECT_EQ(frc(), 0);                    // the time before the reset does not count

	// a saved compare: the load finds no timer running
	s->ocra = 0x20;
	s->ocrb = 0x30;
	wr16(0xFFFFFE12, 0x0000);
	run_cycles(40);
	timer_arm_once(s->frt_timer, attotime_never, 0);
	sh2_onchip_postload(s);
	run_cycles(0x20 * 8 - 40);
	EXPECT_EQ(ftcsr() & 0x08, 0x08);
}

// R0-R14 are saved under a key each, the index right-aligned in two
// characters; R15 has its own key first.
TEST_F(sh2_onchip, save_state_keys_of_the_general_registers)
{
	for (const char *key : { "sh2->r[ 0]:4x1", "sh2->r[ 7]:4x1", "sh2->r[14]:4x1", "sh2->r[15]:4x1", "sh2->ea:4x1" })
		EXPECT_TRUE(cputest_has_state_key(machine, key)) << key;
	EXPECT_FALSE(cputest_has_state_key(machine, "sh2->r[ 0]:4x15"));
}

using sh2_onchip_config = sh2_onchip;

TEST_F(sh2_onchip_config, slave_flag_and_dma_hook)
{
	boot(&sh2hooked_driver);
	EXPECT_EQ(sh2_onchip_read(s, 0x78, 0xFFFFFFFF), 0x00008000u);
	memory_write_dword_32be(program, 0x100, 0x12345678);
	memory_write_dword_32be(program, 0x104, 0x00FF00FF);
	dma_hook_calls = 0;
	sh2_onchip_write(s, 0x60, 0x100, 0xFFFFFFFF);
	sh2_onchip_write(s, 0x61, 0x200, 0xFFFFFFFF);
	sh2_onchip_write(s, 0x62, 4, 0xFFFFFFFF);
	sh2_onchip_write(s, 0x6C, 1, 0xFFFFFFFF);
	sh2_onchip_write(s, 0x63, 0x5401, 0xFFFFFFFF);   // words
	EXPECT_EQ(dma_hook_calls, 4u);
	EXPECT_EQ(memory_read_dword_32be(program, 0x200), 0xEDCBA987u);
	EXPECT_EQ(memory_read_dword_32be(program, 0x204), 0xFF00FF00u);
}

} // namespace
