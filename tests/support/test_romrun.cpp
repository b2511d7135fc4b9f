// test_romrun.cpp - the ROM runner skeleton's result monitors and stuck
// detection, on a Z80 test machine running a few bytes of code.
#include "romrun.h"
#include "logwindow.h"

#include "emu/cpu/z80/z80.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

ADDRESS_MAP_START(ram_map, ADDRESS_SPACE_PROGRAM, 8)
	AM_RANGE(0x0000, 0xffff) AM_RAM
ADDRESS_MAP_END

MCONFIG_START(z80_machine)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 4000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, ram_map)
MCONFIG_END

constexpr game_driver z80_driver = make_test_driver("z80", z80_machine);

// A booted Z80 with the program at 0000h, run by the skeleton with one monitor.
romrun_outcome run(const std::vector<uint8_t> &program, romrun_monitor &monitor)
{
	test_machine machine(&z80_driver);
	emu_timer *slice_end = romrun_start_machine(machine);
	machine.reset();
	running_device *cpu = machine.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	for (size_t i = 0; i < program.size(); i++)
		memory_write_byte_8le(space, offs_t(i), program[i]);
	return romrun_run({ "test", &machine, slice_end, cpu, Z80_PC, 40000000 /* 10 emulated seconds */ }, { &monitor });
}

//   0000 ld a,55h / ld (8000h),a / 0005 jp 0005h
const std::vector<uint8_t> store_and_loop = { 0x3e, 0x55, 0x32, 0x00, 0x80, 0xc3, 0x05, 0x00 };

// With a window the harness keeps the last lines of the error log, after a
// first line that counts the ones dropped (the runners' way); without one,
// every line.
TEST(romrun, TheErrorLogKeepsItsLastLinesAndCountsTheRest)
{
	constexpr int LINES = 200000;
	{
		test_machine machine(&z80_driver);
		machine.capture_log();
		for (int i = 0; i < LINES; i++)
			logerror("line %d\n", i);
		EXPECT_EQ(machine.log().size(), size_t(LINES));
	}
	test_machine_set_log_window(32768);
	test_machine machine(&z80_driver);
	machine.capture_log();
	for (int i = 0; i < LINES; i++)
		logerror("line %d\n", i);
	test_machine_set_log_window(0);
	const std::vector<std::string> &log = machine.log();
	ASSERT_GE(log.size(), 32768u);
	EXPECT_LT(log.size(), 2u * 32768u);
	EXPECT_EQ(log.back(), "line " + std::to_string(LINES - 1) + "\n");
	EXPECT_EQ(log[1], "line " + std::to_string(LINES - int(log.size()) + 1) + "\n");
	EXPECT_EQ(log[0], "(error log: " + std::to_string(LINES - int(log.size()) + 1) + " earlier lines dropped)\n");
}

TEST(romrun, MonitorsGiveTheirVerdicts)
{
	struct monitor_case
	{
		const char *                    name;
		std::unique_ptr<romrun_monitor> monitor;
		romrun_verdict                  verdict;
	};
	monitor_case cases[] = {
		{ "loop at the success address", std::make_unique<romrun_success_trap>(0x0005), ROMRUN_PASSED },
		{ "A holds 55h at the trap", std::make_unique<romrun_register_trap>(0x0005, Z80_A, 0x55), ROMRUN_PASSED },
		{ "A is not 54h at the trap", std::make_unique<romrun_register_trap>(0x0005, Z80_A, 0x54), ROMRUN_FAILED },
		{ "status byte passes", std::make_unique<romrun_status_byte>(0x8000, 0x55, 0xff), ROMRUN_PASSED },
		{ "status byte fails", std::make_unique<romrun_status_byte>(0x8000, 0x00, 0x55), ROMRUN_FAILED },
	};
	for (monitor_case &c : cases)
	{
		SCOPED_TRACE(c.name);
		const romrun_outcome outcome = run(store_and_loop, *c.monitor);
		EXPECT_EQ(outcome.verdict, c.verdict);
		EXPECT_FALSE(outcome.stuck);
		EXPECT_EQ(outcome.pc, 0x0005u);
	}
}

// A loop on itself that no monitor takes as a result ends as stuck, long
// before the cycle limit; the final line and the exit code say so.
TEST(romrun, AProgramStuckInALoopEndsWithNoResult)
{
	romrun_success_trap elsewhere(0x1234);
	const romrun_outcome outcome = run(store_and_loop, elsewhere);
	EXPECT_EQ(outcome.verdict, ROMRUN_GOING);
	EXPECT_TRUE(outcome.stuck);
	EXPECT_LT(outcome.cycles, 40000000u);
	testing::internal::CaptureStdout();
	EXPECT_EQ(romrun_report("test", outcome, false), 2);
	const std::string text = testing::internal::GetCapturedStdout();
	EXPECT_EQ(text.rfind("test: no result after ", 0), 0u) << text;
	EXPECT_NE(text.find(" at PC 0005 in "), std::string::npos) << text;
	EXPECT_NE(text.find("the program is stuck"), std::string::npos) << text;
}

// A loop that counts changes the registers from one slice to the next: it
// runs to the limit and is not taken for stuck, though its PC stays in a
// few bytes and it prints nothing (ld hl,0 / 0003 inc a / jp nz,0003 /
// add hl,bc / jp nc,0003).
TEST(romrun, ACountingLoopIsNotStuck)
{
	romrun_success_trap elsewhere(0x1234);
	const romrun_outcome outcome = run({ 0x21, 0x00, 0x00, 0x3c, 0xc2, 0x03, 0x00, 0x09, 0xd2, 0x03, 0x00 }, elsewhere);
	EXPECT_EQ(outcome.verdict, ROMRUN_GOING);
	EXPECT_FALSE(outcome.stuck);
	EXPECT_GE(outcome.cycles, 40000000u);
}

void fatal_w(address_space *, offs_t offset, uint8_t) { throw emu_fatalerror("the store to %04X went nowhere", 0x9000 + offset); }

// A fatal error of the machine in the middle of a slice ends the run with
// its message and exit code 2; one while a runner builds its machine ends
// the runner the same way.
TEST(romrun, FatalErrorsEndTheRunWithTheirMessage)
{
	test_machine machine(&z80_driver);
	emu_timer *slice_end = romrun_start_machine(machine);
	running_device *cpu = machine.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	memory_install_handler8(space, 0x9000, 0x9000, 0, 0, nullptr, nullptr, fatal_w, "fatal_w", 0);
	machine.reset();
	//   0000 ld (9000h),a / jp 0000h
	const std::vector<uint8_t> program = { 0x32, 0x00, 0x90, 0xc3, 0x00, 0x00 };
	for (size_t i = 0; i < program.size(); i++)
		memory_write_byte_8le(space, offs_t(i), program[i]);
	romrun_success_trap elsewhere(0x1234);
	const romrun_outcome outcome = romrun_run({ "test", &machine, slice_end, cpu, Z80_PC, 40000000 }, { &elsewhere });
	EXPECT_EQ(outcome.verdict, ROMRUN_GOING);
	EXPECT_EQ(outcome.error, "the store to 9000 went nowhere");
	testing::internal::CaptureStdout();
	EXPECT_EQ(romrun_report("test", outcome, false), 2);
	const std::string text = testing::internal::GetCapturedStdout();
	EXPECT_NE(text.find("\ntest: the store to 9000 went nowhere\n"), std::string::npos) << text;

	testing::internal::CaptureStderr();
	EXPECT_EQ(romrun_guard("test", [] () -> int { throw emu_fatalerror("Required files are missing"); }), 2);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "test: Required files are missing\n");
	EXPECT_EQ(romrun_guard("test", [] { return 1; }), 1);
}

// -cpu: the choice named in any case, else null and the runner's message
// (with the list of names where the runner gives one).
TEST(romrun, CpuOptionFindsTheChoiceOrSaysItIsUnknown)
{
	struct choice
	{
		const char *name;
		int         id;
	};
	const choice choices[] = { { "z80", 1 }, { "z180", 2 } };
	const struct
	{
		const char *name, *list;
		int         id;   // 0: unknown
		const char *message;
	} cases[] = {
		{ "Z180", nullptr, 2, "" },
		{ "z80", "z80 or z180", 1, "" },
		{ "6502", nullptr, 0, "test: unknown CPU 6502\n" },
		{ "6502", "z80 or z180", 0, "test: unknown CPU 6502 (z80 or z180)\n" },
	};
	for (const auto &c : cases)
	{
		testing::internal::CaptureStderr();
		const choice *found = romrun_cpu_option("test", choices, c.name, c.list);
		EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message) << c.name;
		EXPECT_EQ(found != nullptr ? found->id : 0, c.id) << c.name;
	}
}

} // namespace
