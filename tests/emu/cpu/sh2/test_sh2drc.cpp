// The recompiling core's frame: the SH-2 and SH-1 entries, reset, the
// information answers, input lines through set-info, options and PC flushes.
#include "emu/cpu/sh2/sh2.h"
#include "emu/cpuexec.h"
#include "emu/machine.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ADDRESS_MAP_START(sh2drc_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x0000ffff) AM_RAM
ADDRESS_MAP_END

TEST_CPU_SYSTEM(sh2drc, "sh2drc", sh2drc_get_info, 28636360, sh2drc_map)
TEST_CPU_SYSTEM(sh1drc, "sh1drc", sh1drc_get_info, 20000000, sh2drc_map)

struct core
{
	explicit core(const game_driver *driver) : machine(driver)
	{
		machine.start().reset();
		cpu = machine.device("maincpu");
		s = sh2_get_state(cpu);
		space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	}
	cpuinfo ask(uint32_t code) const
	{
		cpuinfo info{};
		text[0] = 0;
		info.s = text;
		get(nullptr, cpu, code, &info);
		return info;
	}
	void set(uint32_t code, int64_t value) const
	{
		cpuinfo info{};
		info.i = value;
		reinterpret_cast<cpu_set_info_func>(ask(CPUINFO_FCT_SET_INFO).f)(cpu, code, &info);
	}
	void reset() const { reinterpret_cast<cpu_reset_func>(ask(CPUINFO_FCT_RESET).f)(cpu); }

	mutable char text[DEVICE_INFO_STRING_SIZE];
	test_machine machine;
	cpu_get_info_func get = sh2drc_get_info;
	running_device *cpu = nullptr;
	sh2_state *s = nullptr;
	address_space *space = nullptr;
};

TEST(sh2drc, models_share_everything_but_name_and_reset)
{
	struct answers
	{
		std::string name, family, version, source;
		genf reset, execute;
		int model;
	};
	auto collect = [](const game_driver *driver, cpu_get_info_func get) {
		core c(driver);
		c.get = get;
		return answers{ c.ask(DEVICE_INFO_NAME).s, c.ask(DEVICE_INFO_FAMILY).s, c.ask(DEVICE_INFO_VERSION).s,
			            c.ask(DEVICE_INFO_SOURCE_FILE).s, c.ask(CPUINFO_FCT_RESET).f, c.ask(CPUINFO_FCT_EXECUTE).f,
			            c.s->cpu_model };
	};
	const answers sh2 = collect(&sh2drc_driver, sh2drc_get_info);
	const answers sh1 = collect(&sh1drc_driver, sh1drc_get_info);
	EXPECT_EQ(sh2.name, "SH-2");
	EXPECT_EQ(sh1.name, "SH-1");
	EXPECT_EQ(sh1.family, sh2.family);
	EXPECT_EQ(sh1.version, sh2.version);
	EXPECT_EQ(sh1.source, sh2.source);
	EXPECT_EQ(sh2.source, "src/emu/cpu/sh2/sh2drc.c");
	EXPECT_NE(sh1.reset, sh2.reset);
	EXPECT_EQ(sh1.execute, sh2.execute);
	EXPECT_EQ(sh2.model, 1);
	EXPECT_EQ(sh1.model, 0);
	core c(&sh2drc_driver);
	EXPECT_EQ(c.ask(CPUINFO_CONTEXT_SIZE).i, int64_t(sizeof(void *)));
	EXPECT_EQ(c.ask(CPUINFO_MAX_CYCLES).i, 4);
}

TEST(sh2drc, reset_and_register_answers)
{
	core c(&sh2drc_driver);
	memory_write_dword_32be(c.space, 0, 0x20000400);
	memory_write_dword_32be(c.space, 4, 0x0000FFF0);
	c.s->vbr = 0x1000;
	c.s->r[3] = 7;
	c.reset();
	EXPECT_EQ(c.s->pc, 0x20000400u);
	EXPECT_EQ(c.s->r[15], 0x0000FFF0u);
	EXPECT_EQ(c.s->r[3], 0u);
	EXPECT_EQ(c.s->vbr, 0u);
	EXPECT_EQ(c.s->sr, 0xF0u);
	EXPECT_EQ(c.s->onchip_irq_level, -1);
	// the PC answer drops the cache-through bits; the text shows them
	EXPECT_EQ(c.ask(CPUINFO_REGISTER + REG_GENPC).i, 0x00000400);
	EXPECT_EQ(c.ask(CPUINFO_REGISTER + 1).i, 0x00000400);
	EXPECT_STREQ(c.ask(CPUINFO_STR_REGISTER + 1).s, "PC  :20000400");
	EXPECT_STREQ(c.ask(CPUINFO_STR_REGISTER + 12).s, "R4  :00000000");
	EXPECT_STREQ(c.ask(CPUINFO_STR_REGISTER + 23).s, "R15 :0000FFF0");
	EXPECT_STREQ(c.ask(CPUINFO_STR_REGISTER + 24).s, "EA  :00000000");
	c.set(CPUINFO_REGISTER + 6, 0x12345678);   // MACH
	EXPECT_EQ(c.s->mach, 0x12345678u);
	EXPECT_EQ(c.ask(CPUINFO_REGISTER + REG_GENPCBASE).i, 0);
	c.s->sr = 0x3F3;
	EXPECT_STREQ(c.ask(CPUINFO_STR_FLAGS).s, "MQ15ST");
	c.s->sr = 0;
	EXPECT_STREQ(c.ask(CPUINFO_STR_FLAGS).s, "..0..");
}

TEST(sh2drc, input_lines_options_and_pc_flushes)
{
	core c(&sh2drc_driver);
	c.set(CPUINFO_INPUT_STATE + SH2_NMI_LINE, ASSERT_LINE);
	EXPECT_EQ(c.s->nmi_state, 1);
	EXPECT_EQ(c.s->nmi_pending, 1u);
	EXPECT_EQ(c.ask(CPUINFO_INPUT_STATE + SH2_NMI_LINE).i, 1);
	c.set(CPUINFO_INPUT_STATE + 16, ASSERT_LINE);
	EXPECT_EQ(c.s->pending_lines, 0x10000u);
	EXPECT_EQ(c.ask(CPUINFO_INPUT_STATE + 16).i, 1);

	sh2drc_set_options(c.cpu, SH2DRC_SATURN);
	EXPECT_EQ(c.s->options, 5u);
	sh2drc_set_options(c.cpu, SH2DRC_32X);
	EXPECT_EQ(c.s->options, 7u);
	for (uint32_t i = 0; i < 17; i++)
		sh2drc_add_pcflush(c.cpu, 0x1000 + 2 * i);
	EXPECT_EQ(c.s->pcflush_count, 16);
	EXPECT_EQ(c.s->pcflush[15], 0x101Eu);
	// both survive a reset
	c.reset();
	EXPECT_EQ(c.s->options, 7u);
	EXPECT_EQ(c.s->pcflush_count, 16);
}

} // namespace
