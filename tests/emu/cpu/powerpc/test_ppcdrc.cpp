// test_ppcdrc.cpp - the PowerPC devices: each model's information answers,
// and the execute routine that waits for the recompiler.
#include "cputest.h"
#include "testmachine.h"

#include "emu/cpu/powerpc/ppccom.h"
#include "emu/cpu/powerpc/ppcdrc.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct model_row
{
	cpu_get_info_func get_info;
	const char *      name;
	bool              is4xx;
};

// clang-format off
const model_row rows[] = {
	{ ppcdrc_get_info_403ga,   "PowerPC 403GA",   true },
	{ ppcdrc_get_info_403gcx,  "PowerPC 403GCX",  true },
	{ ppcdrc_get_info_601,     "PowerPC 601",     false },
	{ ppcdrc_get_info_602,     "PowerPC 602",     false },
	{ ppcdrc_get_info_603,     "PowerPC 603",     false },
	{ ppcdrc_get_info_603e,    "PowerPC 603e",    false },
	{ ppcdrc_get_info_603r,    "PowerPC 603R",    false },
	{ ppcdrc_get_info_604,     "PowerPC 604",     false },
	{ ppcdrc_get_info_mpc8240, "PowerPC MPC8240", false },
};
// clang-format on

int64_t ask_int(cpu_get_info_func get_info, uint32_t code, int64_t preset = -99)
{
	cpuinfo info;
	info.i = preset;
	get_info(nullptr, nullptr, code, &info);
	return info.i;
}

std::string ask_text(cpu_get_info_func get_info, uint32_t code)
{
	char text[DEVICE_INFO_STRING_SIZE] = "";
	cpuinfo info;
	info.s = text;
	get_info(nullptr, nullptr, code, &info);
	return text;
}

genf ask_routine(cpu_get_info_func get_info, uint32_t code)
{
	cpuinfo info;
	info.f = nullptr;
	get_info(nullptr, nullptr, code, &info);
	return info.f;
}

TEST(ppcdrc_models, InformationAnswersPerModel)
{
	const genf common_set_info = ask_routine(ppcdrc_get_info_603, CPUINFO_FCT_SET_INFO);
	const genf set_info_4xx = ask_routine(ppcdrc_get_info_403ga, CPUINFO_FCT_SET_INFO);
	EXPECT_NE(common_set_info, set_info_4xx);
	for (const model_row &m : rows)
	{
		SCOPED_TRACE(m.name);
		EXPECT_EQ(ask_text(m.get_info, DEVICE_INFO_NAME), m.name);
		EXPECT_EQ(ask_text(m.get_info, DEVICE_INFO_FAMILY), "PowerPC");
		EXPECT_EQ(ask_text(m.get_info, DEVICE_INFO_VERSION), "2.0");
		EXPECT_EQ(ask_text(m.get_info, DEVICE_INFO_SOURCE_FILE), "src/emu/cpu/powerpc/ppcdrc.cpp");
		EXPECT_EQ(ask_int(m.get_info, CPUINFO_CONTEXT_SIZE), int64_t(sizeof(powerpc_state *)));
		EXPECT_EQ(ask_int(m.get_info, CPUINFO_INPUT_LINES), m.is4xx ? 5 : 1);
		EXPECT_EQ(ask_int(m.get_info, DEVICE_INFO_DATABUS_WIDTH_0), m.is4xx ? 32 : 64);
		EXPECT_EQ(ask_int(m.get_info, DEVICE_INFO_ADDRBUS_WIDTH_0), m.is4xx ? 31 : 32);
		EXPECT_EQ(ask_int(m.get_info, DEVICE_INFO_ENDIANNESS), ENDIANNESS_BIG);
		// no level keeps a previous PC: the record stays as the caller left it
		EXPECT_EQ(ask_int(m.get_info, CPUINFO_REGISTER + REG_GENPCBASE), -99);
		EXPECT_EQ(ask_routine(m.get_info, CPUINFO_FCT_SET_INFO), m.is4xx ? set_info_4xx : common_set_info);
		EXPECT_NE(ask_routine(m.get_info, CPUINFO_FCT_INIT), nullptr);
		EXPECT_NE(ask_routine(m.get_info, CPUINFO_FCT_EXECUTE), nullptr);
		// the serial port's window is the 4xx models' own
		cpuinfo map;
		map.p = nullptr;
		m.get_info(nullptr, nullptr, DEVICE_INFO_INTERNAL_MAP_0, &map);
		EXPECT_EQ(map.p != nullptr, m.is4xx);
	}
	// each model hands out its own init routine
	EXPECT_NE(ask_routine(ppcdrc_get_info_603, CPUINFO_FCT_INIT), ask_routine(ppcdrc_get_info_603e, CPUINFO_FCT_INIT));
}

const cpu_test_core ppc403_core = { ppcdrc_get_info_403ga, 33000000, 16, 32, 0, nullptr, 0, {}, ASM_POWERPC };

class ppcdrc_test : public cpu_test
{
protected:
	ppcdrc_test() : cpu_test(ppc403_core) {}
};

TEST_F(ppcdrc_test, ExecuteStopsAtTheFirstInstruction)
{
	boot();
	powerpc_state *ppc = ppc_get_state(cpu);
	ASSERT_NE(ppc, nullptr);
	EXPECT_EQ(ppc->pc, 0xfffffffcu);
	EXPECT_EQ(ppc->model, 0x00200000u);
	load(0x100, { 0x7c, 0x08, 0x02, 0xa6 });   // mflr r0
	ppc->pc = 0x100;
	expect_fatal([&] { execute(100); }, "PC=00000100: Unimplemented op 7C0802A6");
}

} // namespace
