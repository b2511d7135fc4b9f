// The MCS-51 under the debugger: at a breakpoint and at each step the data
// space shows the timers as a burn after every instruction leaves them.
#include "debugtest.h"

#include "emu/cpu/mcs51/mcs51.h"

#include <vector>

namespace {

const cpu_test_core i8051_core = { i8051_get_info, 12000000, 16, 8, 0, nullptr, 0, {}, ASM_MCS51 };

class mcs51_debug : public debugtest::debug_fixture
{
};

struct timer_view
{
	uint8_t tl0, th0, tcon;
};

// Timer 0 in mode 1 runs far from its overflow, so the core has no reason
// of its own to bring it up to date before the stop.
TEST_F(mcs51_debug, BreakpointAndStepSeeTheTimersOfEveryInstruction)
{
	boot(i8051_core);
	asm_program code;
	ASSERT_TRUE(load_asm(R"(
TMOD = 0x89
TCON = 0x88
	mov TMOD,#0x01
	setb 0x8c
	mov r2,#150
loop:	djnz r2,loop
brk:	inc dptr
	nop
	sjmp .
)", 0, &code));
	setup_debugger();
	machine->debugcpu_data->state = EXEC_RUNNING;
	const uint32_t brk = code.labels.at("brk");
	debug_cpu_bp_add(cpu, brk, nullptr, nullptr);
	address_space *data = device_get_space(cpu, ADDRESS_SPACE_DATA);
	std::vector<timer_view> seen;
	const auto look = [&]() {
		seen.push_back({ debug_peek8(data, 0x18a, 0), debug_peek8(data, 0x18c, 0), debug_peek8(data, 0x188, 0) });
	};
	script({ [&]() { look(); debug_cpu_step(machine, 1); },
	         [&]() { look(); debug_cpu_step(machine, 1); },
	         [&]() { look(); debug_cpu_run_to(machine, ~offs_t(0)); } });
	execute(400);
	// TR0 is set by SETB, whose own cycle counts: 1 + 1 (MOV) + 150 x 2
	// (DJNZ) = 302 at the breakpoint, then INC DPTR (2) and NOP (1).
	EXPECT_EQ(stops, (std::vector<uint32_t>{ brk, brk + 1, brk + 2 }));
	const std::vector<timer_view> want = { { 0x2e, 0x01, 0x10 }, { 0x30, 0x01, 0x10 }, { 0x31, 0x01, 0x10 } };
	ASSERT_EQ(seen.size(), want.size());
	for (size_t i = 0; i < want.size(); i++)
	{
		EXPECT_EQ(int(seen[i].tl0), int(want[i].tl0)) << "stop " << i;
		EXPECT_EQ(int(seen[i].th0), int(want[i].th0)) << "stop " << i;
		EXPECT_EQ(int(seen[i].tcon), int(want[i].tcon)) << "stop " << i;
	}
}

} // namespace
