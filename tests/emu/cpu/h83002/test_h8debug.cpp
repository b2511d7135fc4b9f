// The H8/300H under the debugger: a hook asked for mid-slice is called at
// the next instruction.
#include "debugtest.h"

#include "emu/cpu/h83002/h83002.h"

namespace {

constexpr uint32_t CODE = 0x1000;

const cpu_test_core h83002_core = { h8_3002_get_info, 16000000, 24, 16, 16, nullptr, CODE, {}, ASM_H8300H };

class h8_debug : public debugtest::debug_fixture
{
};

// A write watchpoint hit in the middle of a slice that began without the
// instruction hook asks for it: the CPU stops at the very next instruction,
// whose address is the PC the stop message gives, and runs on from there.
TEST_F(h8_debug, WatchpointHitMidSliceStopsAtTheNextInstruction)
{
	boot(h83002_core);
	asm_program code;
	ASSERT_TRUE(load_asm(R"(
	mov.l #0x2000,er0
	mov.w #5,r1
	nop
	mov.w r1,@er0
next:	add.w #1,r1
	nop
spin:	bra spin
)", CODE, &code));
	set_reg(H8_E7, 0x8000);
	set_reg(H8_PC, CODE);
	setup_debugger();
	const uint64_t r1_at_stop = stop_at_watchpoint_hit(code.labels.at("next"), [&]() { return reg(H8_E1) & 0xffff; });
	EXPECT_EQ(r1_at_stop, 5u) << "stopped before the instruction after the write";
	EXPECT_EQ(reg(H8_E1) & 0xffff, 6u);
	EXPECT_EQ(peek(0x2000), 0x00);
	EXPECT_EQ(peek(0x2001), 0x05);
}

} // namespace
