// The debugger hook of the Z80 and Z180 execute loops, under the real
// debugger: called before every instruction while the debug flags ask for
// it, off from the next instruction once the debugger turns it off mid-slice
// (the rest of the slice running on the same registers), and never called by
// the execute routine with the hook compiled out.
#include "cputest.h"
#include "emu/cpu/z180/z180.h"
#include "emu/cpu/z80/z80.h"
#include "emu/debug/debugcpu.h"
#include "emu/machine.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

constexpr uint32_t CODE = 0x8000;

const cpu_test_core z80_hook_core = { z80_get_info, 4000000, 16, 8, 16, nullptr, CODE,
	                                  { { "AF", 0 }, { "SP", 0xf000 } }, ASM_Z80 };
const cpu_test_core z180_hook_core = { z180_get_info, 6000000, 20, 8, 16, nullptr, CODE,
	                                   { { "AF", 0 }, { "SP", 0xf000 } }, ASM_Z80 };

struct hook_core
{
	const char *         name;
	const cpu_test_core *core;
	int32_t (*unhooked)(running_device *device, int32_t cycles);
};

void PrintTo(const hook_core &c, std::ostream *out) { *out << c.name; }

const hook_core hook_cores[] = {
	{ "Z80", &z80_hook_core, z80_execute_unhooked },
	{ "Z180", &z180_hook_core, z180_execute_unhooked },
};

// The PCs the debugger's instruction callback saw; at off_pc it ignores the
// CPU and recomputes the hook state, as the debugger does after "ignore".
std::vector<uint32_t> seen;
uint32_t off_pc;

int record_pc(running_device *device, offs_t pc)
{
	seen.push_back(uint32_t(pc));
	if (pc == off_pc)
	{
		debug_cpu_set_ignored(device, 1);
		debug_cpu_update_hook_state(device);
	}
	return 0;
}

class hook_test : public cpu_test, public ::testing::WithParamInterface<hook_core>
{
public:
	hook_test() : cpu_test(*GetParam().core) {}

	// The program, the debugger set up as in the run loop's init phase and
	// running with the callback on every instruction.
	void start()
	{
		boot();
		ASSERT_TRUE(load_asm("ld a,1\n"        // 8000
		                     "ld b,2\n"        // 8002
		                     "ld c,3\n"        // 8004
		                     "inc a\n"         // 8006
		                     "inc b\n"         // 8007
		                     "ld (9000h),a\n"  // 8008
		                     "halt\n",         // 800B
		                     CODE));
		debug_every_instruction(record_pc);
		ASSERT_NE(machine->debug_flags & DEBUG_FLAG_CALL_HOOK, 0u);
		seen.clear();
		off_pc = ~0u;
	}

	// The program's end, whichever loop ran it.
	void expect_finished()
	{
		EXPECT_EQ(reg("A"), 2u);
		EXPECT_EQ(reg("B"), 3u);
		EXPECT_EQ(reg("C"), 3u);
		EXPECT_EQ(peek(0x9000), 2u);
		EXPECT_EQ(reg("PC"), 0x800bu);
		EXPECT_EQ(reg("HALT"), 1u);
	}
};

TEST_P(hook_test, HookRunsBeforeEveryInstruction)
{
	start();
	EXPECT_GE(execute(1000), 1000);   // HALT takes the rest of the slice
	EXPECT_EQ(seen, (std::vector<uint32_t>{ 0x8000, 0x8002, 0x8004, 0x8006, 0x8007, 0x8008, 0x800b }));
	expect_finished();
}

TEST_P(hook_test, HookTurnedOffMidSliceStopsAtTheNextInstruction)
{
	start();
	off_pc = 0x8004;
	EXPECT_GE(execute(1000), 1000);   // HALT takes the rest of the slice
	EXPECT_EQ(machine->debug_flags & DEBUG_FLAG_CALL_HOOK, 0u);
	EXPECT_EQ(seen, (std::vector<uint32_t>{ 0x8000, 0x8002, 0x8004 }));
	expect_finished();
}

TEST_P(hook_test, UnhookedExecuteNeverCallsTheHook)
{
	start();
	EXPECT_GE(GetParam().unhooked(cpu, 1000), 1000);
	EXPECT_TRUE(seen.empty());
	expect_finished();
}

INSTANTIATE_TEST_SUITE_P(Cores, hook_test, ::testing::ValuesIn(hook_cores),
                         [](const ::testing::TestParamInfo<hook_core> &info) { return std::string(info.param.name); });

} // namespace
