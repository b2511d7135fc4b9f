// The recompiling core's frame: the SH-2 and SH-1 entries, reset, the
// information answers, input lines through set-info, options and PC flushes.
#include "sh2test.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The core's own answers, set-info and reset, through its get-info entry.
class sh2drc : public sh2_test
{
protected:
	// Text answers are written into the fixture's one buffer, so the next ask overwrites them;
	// copy a string that has to last longer.
	cpuinfo ask(uint32_t code)
	{
		cpuinfo info{};
		text[0] = 0;
		info.s = text;
		core().get_info(nullptr, cpu, code, &info);
		return info;
	}
	// Gets the core's set-info function by asking for it, then hands it the value in info.i.
	void set(uint32_t code, int64_t value)
	{
		cpuinfo info{};
		info.i = value;
		reinterpret_cast<cpu_set_info_func>(ask(CPUINFO_FCT_SET_INFO).f)(cpu, code, &info);
	}
	void reset_cpu() { reinterpret_cast<cpu_reset_func>(ask(CPUINFO_FCT_RESET).f)(cpu); }
	// A C helper on the instruction word op.
	void helper(void (*f)(void *), uint16_t op)
	{
		// The helper takes its register numbers from this word, so it has to be set before the
		// call.
		s->helper_opcode = op;
		f(s);
	}

	char text[DEVICE_INFO_STRING_SIZE];
};
using sh2drc_helpers = sh2drc;

TEST_F(sh2drc, models_share_everything_but_name_and_reset)
{
	struct answers
	{
		std::string name, family, version, source;
		genf reset, execute;
		int model;
	};
	// Boots the given core and copies its answers. The std::string members matter: all four texts
	// pass through the same buffer.
	auto collect = [this](const cpu_test_core &c) {
		boot(c);
		return answers{ ask(DEVICE_INFO_NAME).s, ask(DEVICE_INFO_FAMILY).s, ask(DEVICE_INFO_VERSION).s,
			            ask(DEVICE_INFO_SOURCE_FILE).s, ask(CPUINFO_FCT_RESET).f, ask(CPUINFO_FCT_EXECUTE).f,
			            s->cpu_model };
	};
	const answers sh2 = collect(sh2test_core);
	const answers sh1 = collect(sh1test_core);
	EXPECT_EQ(sh2.name, "SH-2");
	EXPECT_EQ(sh1.name, "SH-1");
	EXPECT_EQ(sh1.family, sh2.family);
	EXPECT_EQ(sh1.version, sh2.version);
	EXPECT_EQ(sh1.source, sh2.source);
	EXPECT_EQ(sh2.source, "src/emu/cpu/sh2/sh2drc.cpp");   // the file that exists
	EXPECT_NE(sh1.reset, sh2.reset);
	EXPECT_EQ(sh1.execute, sh2.execute);
	EXPECT_EQ(sh2.model, 1);
	EXPECT_EQ(sh1.model, 0);
	boot();
	// The context has room for one pointer only; the state record is kept outside it.
	EXPECT_EQ(ask(CPUINFO_CONTEXT_SIZE).i, int64_t(sizeof(void *)));
	EXPECT_EQ(ask(CPUINFO_MAX_CYCLES).i, 4);
}

TEST_F(sh2drc, reset_and_register_answers)
{
	boot();
	// Reset loads PC from address 0 and R15 from address 4. VBR and R3 get other values first, so
	// that the checks show them being cleared.
	memory_write_dword_32be(program, 0, 0x20000400);
	memory_write_dword_32be(program, 4, 0x0000FFF0);
	s->vbr = 0x1000;
	s->r[3] = 7;
	reset_cpu();
	EXPECT_EQ(s->pc, 0x20000400u);
	EXPECT_EQ(s->r[15], 0x0000FFF0u);
	EXPECT_EQ(s->r[3], 0u);
	EXPECT_EQ(s->vbr, 0u);
	// Only the interrupt mask is set, at its highest level of 15.
	EXPECT_EQ(s->sr, 0xF0u);
	EXPECT_EQ(s->onchip_irq_level, -1);
	// the PC answer drops the cache-through bits; the text shows them
	EXPECT_EQ(ask(CPUINFO_REGISTER + REG_GENPC).i, 0x00000400);
	EXPECT_EQ(ask(CPUINFO_REGISTER + 1).i, 0x00000400);
	EXPECT_STREQ(ask(CPUINFO_STR_REGISTER + 1).s, "PC  :20000400");
	EXPECT_STREQ(ask(CPUINFO_STR_REGISTER + 12).s, "R4  :00000000");
	EXPECT_STREQ(ask(CPUINFO_STR_REGISTER + 23).s, "R15 :0000FFF0");
	EXPECT_STREQ(ask(CPUINFO_STR_REGISTER + 24).s, "EA  :00000000");
	set(CPUINFO_REGISTER + 6, 0x12345678);   // MACH
	EXPECT_EQ(s->mach, 0x12345678u);
	EXPECT_EQ(ask(CPUINFO_REGISTER + REG_GENPCBASE).i, 0);
	// 0x200 is M, 0x100 is Q, 0xF0 is mask 15, 2 is S and 1 is T. Clear flags print as dots, and
	// the mask prints in decimal.
	s->sr = 0x3F3;
	EXPECT_STREQ(ask(CPUINFO_STR_FLAGS).s, "MQ15ST");
	s->sr = 0;
	EXPECT_STREQ(ask(CPUINFO_STR_FLAGS).s, "..0..");
}

TEST_F(sh2drc, input_lines_options_and_pc_flushes)
{
	boot();
	set(CPUINFO_INPUT_STATE + SH2_NMI_LINE, ASSERT_LINE);
	EXPECT_EQ(s->nmi_state, 1);
	EXPECT_EQ(s->nmi_pending, 1u);
	EXPECT_EQ(ask(CPUINFO_INPUT_STATE + SH2_NMI_LINE).i, 1);
	set(CPUINFO_INPUT_STATE + 16, ASSERT_LINE);
	EXPECT_EQ(s->pending_lines, 0x10000u);
	EXPECT_EQ(ask(CPUINFO_INPUT_STATE + 16).i, 1);

	sh2drc_set_options(cpu, SH2DRC_SATURN);
	EXPECT_EQ(s->options, 5u);
	sh2drc_set_options(cpu, SH2DRC_32X);
	EXPECT_EQ(s->options, 7u);
	// The list holds 16 addresses, so the seventeenth, 0x1020, is dropped and the last entry stays
	// 0x1000 + 2 * 15 = 0x101E.
	for (uint32_t i = 0; i < 17; i++)
		sh2drc_add_pcflush(cpu, 0x1000 + 2 * i);
	EXPECT_EQ(s->pcflush_count, 16);
	EXPECT_EQ(s->pcflush[15], 0x101Eu);
	// both survive a reset
	reset_cpu();
	EXPECT_EQ(s->options, 7u);
	EXPECT_EQ(s->pcflush_count, 16);
}

/* ----- C helpers ----- */

constexpr uint32_t T = 1, S = 2, Q = 0x100, M = 0x200;

TEST_F(sh2drc_helpers, div1_steps_divide)
{
	boot();
	// the manual's unsigned 64/32 sequence: DIV0U, then 32 x (ROTCL R0; DIV1 R2,R1), ROTCL R0
	struct row
	{
		// The high half must be below the divisor in each row, or the quotient would not fit in 32
		// bits.
		uint32_t high, low, divisor;
	};
	for (const row &r : { row{ 0, 100, 7 }, row{ 5, 0x12345678, 0x10000 }, row{ 0x7FFF, 0xFFFFFFFF, 0x8000 },
	                      row{ 0, 0xFFFFFFFF, 1 }, row{ 1, 0, 3 } })
	{
		SCOPED_TRACE(testing::Message() << std::hex << r.high << ":" << r.low << " / " << r.divisor);
		s->r[1] = r.high;
		s->r[0] = r.low;
		s->r[2] = r.divisor;
		s->sr &= ~(T | Q | M);   // DIV0U
		for (int i = 0; i < 32; i++)
		{
			// T is saved before it is overwritten: the quotient bit of the last DIV1 enters R0 at
			// the bottom, while R0's top bit goes to T for the next DIV1 to shift into R1.
			const uint32_t t = s->sr & T;   // ROTCL R0
			s->sr = (s->sr & ~T) | (s->r[0] >> 31);
			s->r[0] = (s->r[0] << 1) | t;
			helper(cfunc_DIV1, 0x3124);   // DIV1 R2,R1
		}
		// The last quotient bit is still in T and needs this extra rotate. With 33 shifts in all,
		// the T from before the loop has left R0; 100 / 7 ends as 14.
		s->r[0] = (s->r[0] << 1) | (s->sr & T);
		const uint64_t dividend = uint64_t(r.high) << 32 | r.low;
		EXPECT_EQ(s->r[0], uint32_t(dividend / r.divisor));
	}
	// one step: R3 = 1, R2 = 2, Q = M = T = 0 gives R3 = 0, Q = 0, T = 1
	s->r[3] = 1;
	s->r[2] = 2;
	s->sr &= ~(T | Q | M);
	// R3 shifts left to 2, and 2 - 2 leaves 0 without a borrow, so the quotient bit in T is 1.
	helper(cfunc_DIV1, 0x3324);
	EXPECT_EQ(s->r[3], 0u);
	EXPECT_EQ(s->sr & (Q | T), T);
}

TEST_F(sh2drc_helpers, addv_subv_overflow)
{
	boot();
	struct row
	{
		void (*f)(void *);
		uint32_t n, m, result, t;
	};
	// T reports signed overflow, not carry: 0xFFFFFFFF + 1 is -1 + 1, which carries out but gives
	// T = 0, while 0x7FFFFFFF + 1 changes sign and gives T = 1.
	const row rows[] = {
		{ cfunc_ADDV, 0x7FFFFFFF, 1, 0x80000000, 1 }, { cfunc_ADDV, 0x80000000, 0xFFFFFFFF, 0x7FFFFFFF, 1 },
		{ cfunc_ADDV, 0xFFFFFFFF, 1, 0, 0 },          { cfunc_ADDV, 5, 0xFFFFFFFE, 3, 0 },
		{ cfunc_SUBV, 0x80000000, 1, 0x7FFFFFFF, 1 }, { cfunc_SUBV, 0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 1 },
		{ cfunc_SUBV, 0, 1, 0xFFFFFFFF, 0 },          { cfunc_SUBV, 0xFFFFFFFE, 0x7FFFFFFF, 0x7FFFFFFF, 1 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(testing::Message() << std::hex << r.n << " " << r.m);
		s->r[4] = r.n;
		s->r[5] = r.m;
		// T starts as the opposite of the expected value, so a helper that leaves it alone fails;
		// the mask bits must come through unchanged.
		s->sr = 0xF0 | (r.t ^ 1);
		// One word serves both operations, since f picks the operation and the word supplies only
		// n = 4 and m = 5.
		helper(r.f, 0x345F);
		EXPECT_EQ(s->r[4], r.result);
		EXPECT_EQ(s->sr, 0xF0 | r.t);
	}
}

TEST_F(sh2drc_helpers, mac_with_and_without_saturation)
{
	struct row
	{
		const char *what;
		bool        sh1, longs, sat;
		uint32_t    a, b, mach, macl;
		uint32_t    want_mach, want_macl;
	};
	// In the MAC.W rows that saturate up, 4 * 8 = 0x20 added to 0x7FFFFFF0 passes the signed
	// 32-bit limit, so MACL stops at 0x7FFFFFFF; only the SH-1 also sets MACH to 1. In the 10-bit
	// row, 0x3FF:00000000 less 1 is 0x3FE:FFFFFFFF, and bit 9 extended as the sign makes MACH
	// 0xFFFFFFFE. MAC.L saturates at 48 bits, hence 0x7FFF:FFFFFFFF and 0x8000:00000000.
	const row rows[] = {
		{ "MAC.W plain, negative product borrows from MACH", false, false, false, 0xFFFF, 2, 0, 0, 0xFFFFFFFF, 0xFFFFFFFE },
		{ "MAC.W plain, carry into MACH", false, false, false, 0x7FFF, 2, 0, 0xFFFFFFFF, 1, 0x0000FFFD },
		{ "MAC.W saturates up", false, false, true, 0x0004, 8, 0, 0x7FFFFFF0, 0, 0x7FFFFFFF },
		{ "MAC.W saturates down", false, false, true, 0xFFFC, 8, 0, 0x80000010, 0, 0x80000000 },
		{ "MAC.W on an SH-1 marks MACH", true, false, true, 0x0004, 8, 0, 0x7FFFFFF0, 1, 0x7FFFFFFF },
		{ "MAC.W on an SH-1 keeps 10 bits", true, false, false, 0xFFFF, 1, 0x3FF, 0, 0xFFFFFFFE, 0xFFFFFFFF },
		{ "MAC.L plain", false, true, false, 0x10000, 0x10000, 1, 5, 2, 5 },
		{ "MAC.L signed", false, true, false, 0xFFFFFFFF, 3, 0, 0, 0xFFFFFFFF, 0xFFFFFFFD },
		{ "MAC.L saturated, in range", false, true, true, 0, 0, 0x7FFF, 9, 0x7FFF, 9 },
		{ "MAC.L saturated, -1 stays -1", false, true, true, 0, 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF },
		{ "MAC.L saturates up", false, true, true, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0, 0x7FFF, 0xFFFFFFFF },
		{ "MAC.L saturates down", false, true, true, 0x80000000, 0x7FFFFFFF, 0, 0, 0x8000, 0 },
	};
	for (const row &r : rows)
	{
		SCOPED_TRACE(r.what);
		boot();
		// Has to follow boot, which sets up the state as an SH-2.
		if (r.sh1)
			s->cpu_model = 0;
		// operands through the cache-through mirror: read with bits 27-29 cleared
		if (r.longs)
		{
			memory_write_dword_32be(program, 0x100, r.a);
			memory_write_dword_32be(program, 0x200, r.b);
		}
		else
		{
			memory_write_word_32be(program, 0x100, uint16_t(r.a));
			memory_write_word_32be(program, 0x200, uint16_t(r.b));
		}
		s->r[1] = 0x20000100;
		s->r[2] = 0x200;
		s->mach = r.mach;
		s->macl = r.macl;
		s->sr = r.sat ? S : 0;
		// Both words name R1 as n and R2 as m, so the same register setup serves either size.
		helper(r.longs ? cfunc_MAC_L : cfunc_MAC_W, r.longs ? 0x012F : 0x412F);   // @R2+,@R1+
		EXPECT_EQ(s->mach, r.want_mach);
		EXPECT_EQ(s->macl, r.want_macl);
		// The pointer advances by the operand size and keeps its cache-through bit; only the
		// address used for the read is masked.
		EXPECT_EQ(s->r[1], 0x20000100u + (r.longs ? 4 : 2));
		EXPECT_EQ(s->r[2], 0x200u + (r.longs ? 4 : 2));
	}
}

TEST_F(sh2drc_helpers, c_reads_reach_the_register_area)
{
	boot();
	// The array is indexed by longword: 0x40 * 4 is 0x100 bytes into the area at 0xFFFFFE00, which
	// is 0xFFFFFF00.
	s->onchip_regs[0x40] = 0x12345678;   // DVSR
	EXPECT_EQ(sh2_c_read32(s, 0xFFFFFF00), 0x12345678u);
	// In big-endian order the upper half is at the lower address.
	EXPECT_EQ(sh2_c_read16(s, 0xFFFFFF00), 0x1234);
	EXPECT_EQ(sh2_c_read16(s, 0xFFFFFF02), 0x5678);
	memory_write_dword_32be(program, 0x40, 0xCAFEF00D);
	EXPECT_EQ(sh2_c_read32(s, 0x38000040), 0xCAFEF00Du);   // bits 27-29 cleared
	// Bit 30 survives the masking, so this does not reach the RAM at 0x40 but reads the fixed A5
	// pattern.
	EXPECT_EQ(sh2_c_read32(s, 0x48000040), 0xA5A5A5A5u);
	EXPECT_EQ(sh2_c_read16(s, 0x20000042), 0xF00D);
}

} // namespace
