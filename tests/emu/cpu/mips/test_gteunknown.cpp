// An unknown geometry-engine command on a machine with the debugger on: it
// is logged with the program counter and halts the visible CPU. The engine
// runs on a bare register file here, its device standing in for the CPU.
#include "../../debug/debugtest.h"
#include "emu/cpu/mips/gte.h"
#include "emu/cpu/mips/psxcpu.h"

#include <cstring>

using namespace debugtest;

namespace {

class gte_unknown_test : public debug_fixture
{
protected:
	// A running debugger, and the register file on the booted CPU.
	void start_engine()
	{
		start({ 0x00 });
		global = machine->debugcpu_data;
		global->state = EXEC_RUNNING;
		std::memset(&s, 0, sizeof(s));
		s.device = cpu;
	}
	_debugcpu_private *global = nullptr;
	psxcpu_state s;
};

TEST_F(gte_unknown_test, UnknownCommandLogsAndHaltsTheVisibleCpu)
{
	start_engine();
	s.pc = 0x80010040;
	s.cp2cr[31] = 0x80001000;
	gte_execute_command(&s, 0x0100001);
	EXPECT_EQ(logged(), (std::vector<std::string>{ "80010040: unknown GTE op 00100001\n" }));
	EXPECT_EQ(console, (std::vector<std::string>{ "Internal breakpoint\n" }));
	EXPECT_EQ(global->break_cpu, debug_cpu_get_visible_cpu(machine));
	EXPECT_EQ(s.cp2cr[31], 0x80001000u);
}

TEST_F(gte_unknown_test, KnownCommandDoesNotHalt)
{
	start_engine();
	gte_execute_command(&s, 0x0180001);
	EXPECT_TRUE(logged().empty());
	EXPECT_TRUE(console.empty());
	EXPECT_EQ(global->break_cpu, nullptr);
}

} // namespace
