// test_debugger.cpp - the debugger's start-up: nothing without the debug
// flag, the parts and the log callback with it, one process-exit handler for
// every machine, and machines forgotten (their traces flushed) at their exit.
#include "debugtest.h"
#include "emu/addrmap.h"
#include "emu/cpu/z80/z80.h"
#include "emu/debug/debugcpu.h"
#include "emu/debugger/debugger.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/pending.h"
#include "tempdir.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

MCONFIG_START(z80_config)
	DEBUGTEST_Z80_ON_RAM
MCONFIG_END

int atexit_calls;
void count_atexit(void (*)()) { atexit_calls++; }

bool has_log_callback(running_machine *machine)
{
	for (const callback_item *cb = machine->voxa_data->logerror_callback_list; cb != nullptr; cb = cb->next)
		if (cb->func.log == debug_console_log_line)
			return true;
	return false;
}

class debugger_test : public ::testing::Test
{
protected:
	void SetUp() override
	{
		atexit_calls = 0;
		debugger_atexit_hook = count_atexit;
	}
	void TearDown() override { debugger_atexit_hook = nullptr; }

	// A started machine, still in its init phase, with or without the debugger.
	std::unique_ptr<test_machine> machine(bool debug)
	{
		auto m = std::make_unique<test_machine>(z80_config);
		m->start();
		(*m)->debug_flags = debug ? DEBUG_FLAG_ENABLED | DEBUG_FLAG_CALL_HOOK : 0;
		debugger_init(m->get());
		return m;
	}
};

TEST_F(debugger_test, WithoutTheDebugFlagNothingStarts)
{
	const int listed = debugger_machine_count();
	auto m = machine(false);
	EXPECT_EQ((*m)->debugcpu_data, nullptr);
	EXPECT_EQ(debug_cpu_get_data(m->device("maincpu")), nullptr);
	EXPECT_FALSE(has_log_callback(m->get()));
	EXPECT_EQ(debugger_machine_count(), listed);
	EXPECT_EQ(atexit_calls, 0);
}

TEST_F(debugger_test, MachinesShareOneExitHandlerAndAreForgottenAtTheirExit)
{
	temp_dir dir;
	const std::string path = dir.path() + "/trace.txt";
	const int listed = debugger_machine_count();
	// the first machine of the process registers the handler (an earlier test
	// of this process may have been first); the second never does
	std::vector<int> registrations;
	for (int pass = 0; pass < 2; pass++)
	{
		auto m = machine(true);
		ASSERT_NE((*m)->debugcpu_data, nullptr);
		running_device *cpu = m->device("maincpu");
		ASSERT_NE(debug_cpu_get_data(cpu), nullptr);
		EXPECT_EQ(debug_cpu_get_visible_cpu(m->get()), cpu);
		EXPECT_TRUE(debug_cpu_stopped(m->get()));
		EXPECT_TRUE(has_log_callback(m->get()));
		EXPECT_EQ(debugger_machine_count(), listed + 1);
		registrations.push_back(atexit_calls);
		atexit_calls = 0;

		debug_cpu_set_trace(cpu, std::fopen(path.c_str(), "w"), false, nullptr);
		debug_cpu_trace_text(cpu, "pass %d\n", pass);
		m->exit();
		EXPECT_EQ(debugger_machine_count(), listed);
		std::ifstream in(path);
		std::stringstream text;
		text << in.rdbuf();
		EXPECT_EQ(text.str(), "pass " + std::to_string(pass) + "\n");
	}
	EXPECT_LE(registrations[0], 1);
	EXPECT_EQ(registrations[1], 0);
	debugger_flush_traces_at_exit();   // nothing left to walk
	EXPECT_EQ(debugger_machine_count(), listed);
}

TEST_F(debugger_test, MachineSymbolsReachEveryCpuTable)
{
	auto m = machine(true);
	running_device *cpu = m->device("maincpu");
	symbol_table *table = debug_cpu_symbols(cpu);
	ASSERT_NE(table, nullptr);
	for (const char *name : { "wpaddr", "wpdata", "cpunum", "beamx", "beamy", "frame", "temp0", "temp9", "cycles",
	                          "logunmap", "logunmapi", "pc", "curpc", "a", "hl" })
		EXPECT_NE(symtable_lookup(table, name), nullptr) << name;
	EXPECT_EQ(symtable_lookup(table, "logunmapd"), nullptr);   // the Z80 has no data space
	uint64_t value = 0;
	ASSERT_EQ(expr_evaluate("temp3 = 0x1234", table, &debug_expr_callbacks, m->get(), &value), EXPRERR_NONE);
	EXPECT_EQ((*m)->debugcpu_data->temp_vars[3], 0x1234u);
	ASSERT_EQ(expr_evaluate("cpunum", table, &debug_expr_callbacks, m->get(), &value), EXPRERR_NONE);
	EXPECT_EQ(value, 0u);
}

} // namespace
