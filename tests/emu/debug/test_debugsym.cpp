// The debugger's symbols: the machine-wide table and CPU tables built the way
// the debugger builds them, read and written through expressions on CPUs of
// a test machine.
#include "emu/debug/debugsym.h"
#include "emu/cpuintrf.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/memdebug.h"
#include "emu/memory.h"

#include "testcpu.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The test CPU with a data space and register texts of its own: a register
// named curpc, a hidden one, one without a colon, and two that name a.
void symcpu_get_info(const device_config *device, running_device *running, uint32_t state, cpuinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_DATABUS_WIDTH_1:    info->i = 8; return;
		case DEVICE_INFO_ADDRBUS_WIDTH_1:    info->i = 8; return;
		case CPUINFO_PTR_STATE_TABLE:        info->p = nullptr; return;
		case CPUINFO_STR_REGISTER + 0:       std::strcpy(info->s, " Cur PC :1234"); return;
		case CPUINFO_STR_REGISTER + 1:       std::strcpy(info->s, "~Flags:--"); return;
		case CPUINFO_STR_REGISTER + 2:       std::strcpy(info->s, "no colon"); return;
		case CPUINFO_STR_REGISTER + 3:       std::strcpy(info->s, "A:00"); return;
		case CPUINFO_STR_REGISTER + 4:       std::strcpy(info->s, "a:01"); return;
		case CPUINFO_STR_REGISTER + REG_GENPC: std::strcpy(info->s, "PC:00"); return;
		default:
			if (state >= CPUINFO_STR_REGISTER && state <= CPUINFO_STR_REGISTER + 0xff)
			{
				info->s[0] = 0;
				return;
			}
			if (state >= CPUINFO_REGISTER && state <= CPUINFO_REGISTER + 0xff)
			{
				info->i = 0x100 + (state - CPUINFO_REGISTER);
				return;
			}
			break;
	}
	testcpu_get_info(device, running, state, info);
}

// clang-format off
const machine_config_token config[] = {
	MCONFIG_CPU_ADD("main", testcpu_get_info, 1000000)
	MCONFIG_CPU_ADD("sym", symcpu_get_info, 1000000)
	TOKEN_UINT32(MACHINE_TOKEN_END)
};
// clang-format on

struct symbols_test : ::testing::Test
{
	test_machine        tm{ config };
	debug_symbol_values values = {};
	symbol_table *      global = nullptr;
	symbol_table *      maincpu = nullptr;
	symbol_table *      symcpu = nullptr;

	void SetUp() override
	{
		tm.start_core();
		values.screen = debug_symbols_first_screen(tm);
		values.visible_cpu = tm.device("sym");
		global = symtable_create(nullptr, tm.get());
		debug_symbols_add_global(global, &values);
		maincpu = symtable_create(global, tm.device("main"));
		debug_symbols_add_cpu(maincpu, tm.device("main"));
		symcpu = symtable_create(global, tm.device("sym"));
		debug_symbols_add_cpu(symcpu, tm.device("sym"));
	}
	void TearDown() override
	{
		symtable_destroy(symcpu);
		symtable_destroy(maincpu);
		symtable_destroy(global);
	}

	uint64_t eval(symbol_table *table, const char *text)
	{
		uint64_t result = 0;
		EXPECT_EQ(EXPRERR_NONE, expr_evaluate(text, table, nullptr, nullptr, &result)) << text;
		return result;
	}
};

TEST_F(symbols_test, MachineWideSymbols)
{
	values.wpaddr = 0x1234;
	values.wpdata = 0x56;
	EXPECT_EQ(0x1234u, eval(maincpu, "wpaddr"));
	EXPECT_EQ(0x56u, eval(symcpu, "wpdata"));
	EXPECT_EQ(1u, eval(maincpu, "cpunum"));   // the visible CPU is the second
	values.visible_cpu = nullptr;
	EXPECT_EQ(~uint64_t(0), eval(maincpu, "cpunum"));
	// no screen: the beam and frame read 0
	EXPECT_EQ(nullptr, values.screen);
	EXPECT_EQ(0u, eval(maincpu, "beamx + beamy + frame"));

	eval(maincpu, "temp3 = 77");
	EXPECT_EQ(0x77u, values.temp[3]);
	EXPECT_EQ(0x77u, eval(symcpu, "temp3"));
	uint64_t result;
	EXPECT_EQ(EXPRERR_NOT_LVAL, EXPRERR_ERROR_CLASS(expr_evaluate("wpaddr = 1", maincpu, nullptr, nullptr, &result)));

	// a CPU-level temp0 overwrites the machine-wide entry: every CPU sees it
	uint64_t mine = 5;
	symtable_add_register(maincpu, "temp0", &mine, [](void *, void *ref) { return *static_cast<uint64_t *>(ref); },
	                      nullptr);
	EXPECT_EQ(5u, eval(symcpu, "temp0"));
	EXPECT_EQ(maincpu, symtable_lookup(global, "temp0")->table);
	for (int i = 0; symtable_entry_at(maincpu, i, nullptr) != nullptr; i++)
		EXPECT_STRNE("temp0", symtable_entry_at(maincpu, i, nullptr));
}

TEST_F(symbols_test, CpuSymbols)
{
	running_device *main = tm.device("main");
	testcpu_get_state(main)->pc = 0x42;
	testcpu_get_state(main)->a = 7;
	testcpu_get_state(main)->icount = -3;

	// registers read and write the CPU; curpc where no register has the name
	EXPECT_EQ(0x42u, eval(maincpu, "pc"));
	EXPECT_EQ(0x42u, eval(maincpu, "curpc"));
	EXPECT_EQ(7u, eval(maincpu, "A"));
	eval(maincpu, "a = 9");
	EXPECT_EQ(9u, testcpu_get_state(main)->a);
	EXPECT_EQ(uint64_t(-3), eval(maincpu, "cycles"));
	EXPECT_NE(nullptr, symtable_lookup(maincpu, "prev"));   // the "~" of a hidden register is dropped

	// program space only: no logunmapd or logunmapi
	EXPECT_NE(nullptr, symtable_lookup(maincpu, "logunmap"));
	EXPECT_EQ(nullptr, symtable_lookup(maincpu, "logunmapd"));
	EXPECT_EQ(nullptr, symtable_lookup(maincpu, "logunmapi"));
	eval(maincpu, "logunmap = 5");
	EXPECT_EQ(1, memory_get_log_unmap(device_get_space(main, ADDRESS_SPACE_PROGRAM)));
	EXPECT_EQ(1u, eval(maincpu, "logunmap"));

	// the other CPU: a data space, a register named curpc, two texts naming a
	EXPECT_NE(nullptr, symtable_lookup(symcpu, "logunmapd"));
	EXPECT_EQ(0x100u, eval(symcpu, "curpc"));   // register 0, not the PC
	EXPECT_EQ(0x1feu, eval(symcpu, "pc"));
	EXPECT_EQ(0x104u, eval(symcpu, "a"));        // the later text wins
	EXPECT_EQ(0x101u, eval(symcpu, "flags"));
	EXPECT_EQ(nullptr, symtable_lookup(symcpu, "no colon"));
	EXPECT_EQ(nullptr, symtable_lookup(symcpu, "nocolon"));
}

TEST(debugsym, RegisterNames)
{
	// clang-format off
	const struct { const char *text; bool ok; const char *name; } cases[] = {
		{ "PC:1234", true, "pc" },      { " A:12", true, "a" },     { "~SP :00", true, "sp" },
		{ "R 1:0", true, "r1" },        { "no colon", false, "" },  { nullptr, false, "" },
		{ ":empty", true, "" },
	};
	// clang-format on
	for (const auto &c : cases)
	{
		SCOPED_TRACE(c.text ? c.text : "null");
		char name[16] = "";
		EXPECT_EQ(c.ok, debug_symbols_register_name(c.text, name, sizeof(name)));
		if (c.ok)
		{
			EXPECT_STREQ(c.name, name);
		}
	}
	// a name is cut to the buffer
	const std::string longtext = std::string(300, 'x') + ":1";
	char name[256];
	EXPECT_TRUE(debug_symbols_register_name(longtext.c_str(), name, sizeof(name)));
	EXPECT_EQ(std::string(255, 'x'), name);
}

} // namespace
