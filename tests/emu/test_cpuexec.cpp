// The scheduler and the CPU device, run on test systems of the test CPU core.
#include "emu/cpuexec.h"

#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/machine.h"
#include "emu/runloop.h"
#include "emu/state.h"
#include "testcpu.h"
#include "testmachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<attotime> events;
std::function<void(running_device *, uint8_t)> on_out;

void out_cb(running_device *device, uint8_t value) { if (on_out) on_out(device, value); }
TIMER_CALLBACK(mark_cb) { events.push_back(timer_current_time(machine)); (void)ptr; (void)param; }
void interrupt_cb(running_device *device) { events.push_back(timer_current_time(device->machine)); }

// A screen as far as the CPU device needs one.
void testscreen_get_info(const device_config *, uint32_t state, deviceinfo *info)
{
	switch (state)
	{
		case DEVICE_INFO_TOKEN_BYTES: info->i = 8; break;
		case DEVICE_INFO_CLASS:       info->i = DEVICE_CLASS_SCREEN; break;
		case DEVICE_INFO_START:       info->f = reinterpret_cast<genf>(+[](running_device *) {}); break;
	}
}

MCONFIG_START(two_cpu_config)
	MCONFIG_CPU_ADD("fast", testcpu_get_info, 3000000)
	MCONFIG_CPU_ADD("slow", testcpu_get_info, 1000000)
MCONFIG_END

// clang-format off
MCONFIG_START(one_cpu_config)
	MCONFIG_CPU_ADD("main", testcpu_get_info, 1000000)
	MCONFIG_CPU_PERIODIC_INT(interrupt_cb, 1000000000000ULL)   // 1 ms
MCONFIG_END
// clang-format on

MCONFIG_START(disabled_config)
	MCONFIG_CPU_ADD("main", testcpu_get_info, 1000000)
	MCONFIG_CPU_FLAGS(CPU_DISABLE)
	MCONFIG_CPU_PERIODIC_INT(interrupt_cb, 1000000000000ULL)
MCONFIG_END

MCONFIG_START(frame_config)
	MCONFIG_DEVICE_ADD("screen", testscreen_get_info, 0)
	MCONFIG_CPU_ADD("main", testcpu_get_info, 1000000)
	MCONFIG_CPU_FRAME_INT(interrupt_cb, 3)
MCONFIG_END

MCONFIG_START(perfect_config)
	MCONFIG_CPU_ADD("main", testcpu_get_info, 1000000)
	MCONFIG_QUANTUM_PERFECT_CPU("nosuch")
MCONFIG_END

MCONFIG_START(noclock_config)
	MCONFIG_CPU_ADD("main", testcpu_get_info, 1000000)
	MCONFIG_CPU_ADD("stopped", testcpu_get_info, 0)
MCONFIG_END

// More CPUs than the machine's first-eight table holds.
MCONFIG_START(nine_cpu_config)
	MCONFIG_CPU_ADD("cpu1", testcpu_get_info, 1000000)
	MCONFIG_CPU_ADD("cpu2", testcpu_get_info, 1000000)
	MCONFIG_CPU_ADD("cpu3", testcpu_get_info, 1000000)
	MCONFIG_CPU_ADD("cpu4", testcpu_get_info, 1000000)
	MCONFIG_CPU_ADD("cpu5", testcpu_get_info, 1000000)
	MCONFIG_CPU_ADD("cpu6", testcpu_get_info, 1000000)
	MCONFIG_CPU_ADD("cpu7", testcpu_get_info, 1000000)
	MCONFIG_CPU_ADD("cpu8", testcpu_get_info, 1000000)
	MCONFIG_CPU_ADD("cpu9", testcpu_get_info, 1000000)
MCONFIG_END

// Steps of 1 us, the lead's cycle: the follower runs a cycle in each, the
// slow CPU every fourth.
MCONFIG_START(fine_config)
	MCONFIG_CPU_ADD("lead", testcpu_get_info, 1000000)
	MCONFIG_CPU_ADD("follow", testcpu_get_info, 1000000)
	MCONFIG_CPU_ADD("slow", testcpu_get_info, 250000)
	MCONFIG_QUANTUM_PERFECT_CPU("lead")
MCONFIG_END

// Ten cycles a second: an instruction of 200 cycles runs 20 seconds ahead.
MCONFIG_START(crawl_config)
	MCONFIG_CPU_ADD("crawl", testcpu_get_info, 10)
MCONFIG_END

#define TEST_DRIVER(name, config) \
	const game_driver name = { __FILE__, "0", #name, #name, "2024", "Test", config, nullptr, nullptr, nullptr, nullptr, 0 };
TEST_DRIVER(driver_two, two_cpu_config)
TEST_DRIVER(driver_one, one_cpu_config)
TEST_DRIVER(driver_disabled, disabled_config)
TEST_DRIVER(driver_frame, frame_config)
TEST_DRIVER(driver_perfect, perfect_config)
TEST_DRIVER(driver_noclock, noclock_config)
TEST_DRIVER(driver_crawl, crawl_config)
TEST_DRIVER(driver_nine, nine_cpu_config)
TEST_DRIVER(driver_fine, fine_config)

const uint8_t nop_loop[] = { 0x00, 0x06, 0x00 };   // NOP; JP 0

class cpuexec_fixture : public ::testing::Test
{
protected:
	void SetUp() override
	{
		events.clear();
		on_out = nullptr;
		testcpu_out_handler = out_cb;
	}
	void TearDown() override
	{
		tm.reset();
		machine = nullptr;
		testcpu_out_handler = nullptr;
		on_out = nullptr;
	}

	// Starts the machine in run-loop order and resets it.
	void boot(const game_driver *driver)
	{
		tm = std::make_unique<test_machine>(driver);
		machine = *tm;
		tm->start();
		// each timer here is permanent, so allocate one before registration closes
		stop = timer_alloc(machine, mark_cb, nullptr, __FILE__, __LINE__, "mark_cb");
		tm->reset();
	}
	void run_until(attotime when) { tm->run_until(when, stop); }
	running_device *cpu(const char *tag) { return tm->device(tag); }

	std::unique_ptr<test_machine> tm;
	running_machine *machine = nullptr;
	emu_timer *stop = nullptr;
};

TEST_F(cpuexec_fixture, TwoClocksRunExactCyclesPerSecond)
{
	boot(&driver_two);
	running_device *fast = cpu("fast"), *slow = cpu("slow");
	EXPECT_EQ(machine->cpu[0], fast);
	EXPECT_EQ(machine->cpu[1], slow);
	testcpu_load(fast, nop_loop, sizeof(nop_loop));
	testcpu_load(slow, nop_loop, sizeof(nop_loop));

	run_until(attotime_make(1, 0));
	EXPECT_EQ(cpu_cycles_total(fast), 3000000u);
	EXPECT_EQ(cpu_cycles_total(slow), 1000000u);
	ASSERT_EQ(events.size(), 1u);
	EXPECT_EQ(attotime_compare(events[0], attotime_make(1, 0)), 0);
	EXPECT_EQ(attotime_compare(timer_get_exec_state(machine)->basetime, attotime_make(1, 0)), 0);
	EXPECT_STREQ(describe_executing_cpu(machine), "(no context)");

	// cycles and time convert exactly both ways
	EXPECT_EQ(attotime_compare(cpu_cycles_to_attotime(slow, 1000000), attotime_make(1, 0)), 0);
	EXPECT_EQ(attotime_compare(cpu_cycles_to_attotime(slow, 2500001), attotime_make(2, 500001000000000000LL)), 0);
	EXPECT_EQ(cpu_attotime_to_cycles(fast, attotime_make(2, ATTOSECONDS_PER_SECOND / 3)), 7000000u);
	EXPECT_EQ(cpu_clock_rate(fast), 3000000u);
}

TEST_F(cpuexec_fixture, OneCpuRunsToTheTimerInOneStep)
{
	boot(&driver_one);
	running_device *main = cpu("main");
	testcpu_load(main, nop_loop, sizeof(nop_loop));
	run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 / 2));   // 0.5 ms
	EXPECT_EQ(testcpu_get_state(main)->executes, 1u);
	EXPECT_EQ(cpu_cycles_total(main), 500u);
}

TEST_F(cpuexec_fixture, AbortedCpuCapsTheOthers)
{
	boot(&driver_two);
	running_device *fast = cpu("fast"), *slow = cpu("slow");
	const uint8_t prog[] = { 0x01, 30, 0x08, 1, 0x00, 0x06, 0x04 };   // WAIT 30; OUT 1; NOP loop
	testcpu_load(fast, prog, sizeof(prog));
	testcpu_load(slow, nop_loop, sizeof(nop_loop));

	attotime seen_local = attotime_zero;
	on_out = [&](running_device *device, uint8_t) {
		EXPECT_TRUE(cpu_is_executing(device));
		EXPECT_EQ(std::string(describe_executing_cpu(machine)), "'fast' (04)");
		seen_local = cpu_local_time(device);
		cpu_yield_timeslice(device);   // stops at once
	};
	run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));   // 1 ms
	// 31 cycles at 3 MHz: the slow CPU ran only to that point in the first step
	EXPECT_EQ(attotime_compare(seen_local, attotime_make(0, 31 * 333333333333LL)), 0);
	EXPECT_EQ(cpu_cycles_total(fast), 3000u);
	EXPECT_EQ(cpu_cycles_total(slow), 1000u);
	EXPECT_EQ(testcpu_get_state(slow)->executes, 2u);
	// the yielding CPU sat out the rest of the step, its time credited
	EXPECT_EQ(testcpu_get_state(fast)->executes, 1u);
	EXPECT_EQ(testcpu_get_state(fast)->pc, 4);
}

// A hard reset scheduled by a handler ends the slice there: the CPU's time
// stays where it ran to, the cycles it did not run are not counted.
TEST_F(cpuexec_fixture, AScheduledResetEndsTheSliceWithoutCountingTheRest)
{
	boot(&driver_one);
	running_device *main = cpu("main");
	const uint8_t prog[] = { 0x01, 30, 0x08, 1, 0x00, 0x06, 0x04 };   // WAIT 30; OUT 1; NOP loop
	testcpu_load(main, prog, sizeof(prog));
	on_out = [&](running_device *, uint8_t) { machine_schedule_hard_reset(machine); };
	run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));   // 1 ms
	EXPECT_TRUE(machine->voxa_data->hard_reset_pending);
	EXPECT_LE(cpu_cycles_total(main), 1000u);
	EXPECT_LE(attotime_compare(cpu_local_time(main), attotime_make(0, ATTOSECONDS_PER_SECOND / 1000)), 0);
}

// A scheduled event ends the step of whichever CPU runs, also one past the
// machine's table of the first eight: the ninth CPU stops where it asked
// and runs the rest of the slice in a second step.
TEST_F(cpuexec_fixture, AScheduledResetEndsTheStepOfTheNinthCpu)
{
	boot(&driver_nine);
	running_device *ninth = cpu("cpu9");
	ASSERT_NE(ninth, nullptr);
	const uint8_t prog[] = { 0x01, 30, 0x08, 1, 0x00, 0x06, 0x04 };   // WAIT 30; OUT 1; NOP loop
	testcpu_load(ninth, prog, sizeof(prog));
	attotime seen_local = attotime_never;
	on_out = [&](running_device *device, uint8_t) {
		machine_schedule_hard_reset(machine);
		seen_local = cpu_local_time(device);
	};
	timer_arm_once(stop, attotime_make(0, ATTOSECONDS_PER_SECOND / 1000), 0);   // 1 ms
	scheduler_run_timeslice(machine);
	EXPECT_TRUE(machine->voxa_data->hard_reset_pending);
	EXPECT_EQ(attotime_compare(seen_local, attotime_make(0, 31 * 1000000000000LL)), 0);
	EXPECT_EQ(testcpu_get_state(ninth)->executes, 2u);
	EXPECT_EQ(cpu_cycles_total(ninth), 1000u);
}

TEST_F(cpuexec_fixture, HoldLineIsClearedAtAcknowledge)
{
	boot(&driver_one);
	running_device *main = cpu("main");
	uint8_t prog[256] = { 0x02 };        // HALT
	prog[0x40] = 0x05, prog[0x41] = 1;  // ADD A,1
	prog[0x42] = 0x07;                  // RETI
	prog[0x50] = 0x05, prog[0x51] = 2, prog[0x52] = 0x07;
	testcpu_load(main, prog, sizeof(prog));
	testcpu_state *state = testcpu_get_state(main);

	cpu_queue_input_line_vector(main, 0, HOLD_LINE, 0x40);
	run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(state->irqs_taken, 1u);
	EXPECT_EQ(state->last_vector, 0x40);
	EXPECT_EQ(state->irq_state, 0);     // cleared by the acknowledge
	EXPECT_EQ(state->a, 1);

	// The driver's acknowledge routine decides the vector.
	cpu_set_irq_ack_callback(main, [](running_device *, int32_t) -> int32_t { return 0x50; });
	cpu_queue_input_line(main, 0, ASSERT_LINE);
	run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 500));
	EXPECT_EQ(state->last_vector, 0x50);
	EXPECT_EQ(state->irq_state, 1);     // asserted lines stay up

	EXPECT_EQ(fatal_text([&] { cpu_queue_input_line(main, 0, PULSE_LINE); }),
	          "CPU main: PULSE_LINE can only be used for NMI and RESET lines\n");
	cpu_queue_input_line(main, NMI_LINE, PULSE_LINE);
	run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * 3));
	EXPECT_EQ(state->nmis_taken, 1u);
	EXPECT_EQ(state->nmi_state, 0);
}

TEST_F(cpuexec_fixture, EventQueueOverflow)
{
	boot(&driver_one);
	running_device *main = cpu("main");
	testcpu_load(main, nop_loop, sizeof(nop_loop));
	cpu_class_data *classdata = cpu_get_class_data(main);
	for (int i = 0; i < 33; i++)
		cpu_queue_input_line_vector(main, 0, (i % 2) ? CLEAR_LINE : ASSERT_LINE, i);
	EXPECT_NE(tm->log_text().find("Exceeded pending input line event queue on CPU 'main'!\n"), std::string::npos);
	// the first 32 were applied; the 33rd starts a new queue
	EXPECT_EQ(classdata->input[0].curvector, 31);
	EXPECT_EQ(classdata->input[0].queue_count, 1);
	EXPECT_EQ(classdata->input[0].event_queue[0], (32 << 8) | ASSERT_LINE);
	run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000));
	EXPECT_EQ(classdata->input[0].curvector, 32);
	EXPECT_EQ(testcpu_get_state(main)->irq_state, 1);
}

TEST_F(cpuexec_fixture, ResetLine)
{
	boot(&driver_one);
	running_device *main = cpu("main");
	testcpu_load(main, nop_loop, sizeof(nop_loop));
	testcpu_state *state = testcpu_get_state(main);
	const uint32_t boot_resets = state->resets;
	const attoseconds_t ms = ATTOSECONDS_PER_SECOND / 1000;

	cpu_queue_input_line(main, RESET_LINE, PULSE_LINE);
	run_until(attotime_make(0, ms));
	EXPECT_EQ(state->resets, boot_resets + 1);
	EXPECT_FALSE(cpu_has_suspend_reasons(main, SUSPEND_ANY_REASON));

	cpu_queue_input_line(main, RESET_LINE, ASSERT_LINE);
	run_until(attotime_make(0, 2 * ms));
	const uint32_t executes = state->executes;
	run_until(attotime_make(0, 3 * ms));
	EXPECT_EQ(state->executes, executes);   // held
	EXPECT_EQ(attotime_compare(cpu_local_time(main), attotime_make(0, 3 * ms)), 0);

	cpu_queue_input_line(main, RESET_LINE, CLEAR_LINE);
	run_until(attotime_make(0, 4 * ms));
	EXPECT_EQ(state->resets, boot_resets + 2);
	EXPECT_GT(state->executes, executes);
}

// A core that forgets its lines at reset is told them again: an interrupt
// line as it is held or was last queued, not a held NMI (no new edge).
TEST_F(cpuexec_fixture, AResetLeavesTheInputLinesAsTheyAreHeld)
{
	boot(&driver_one);
	running_device *main = cpu("main");
	testcpu_load(main, nop_loop, sizeof(nop_loop));
	testcpu_state *state = testcpu_get_state(main);
	const attoseconds_t ms = ATTOSECONDS_PER_SECOND / 1000;
	cpu_queue_input_line(main, 0, ASSERT_LINE);
	cpu_queue_input_line(main, NMI_LINE, ASSERT_LINE);
	run_until(attotime_make(0, ms));
	const uint32_t nmis = state->nmis_taken;
	EXPECT_EQ(nmis, 1u);
	state->irq_state = state->nmi_state = 0;   // what such a core's reset does
	cpu_queue_input_line(main, RESET_LINE, PULSE_LINE);
	run_until(attotime_make(0, 2 * ms));
	EXPECT_EQ(state->irq_state, 1);
	EXPECT_EQ(state->nmis_taken, nmis);
	cpu_queue_input_line(main, 0, CLEAR_LINE);
	device_call_reset(main);
	EXPECT_EQ(state->irq_state, 0) << "the clear still queued at the reset";
}

TEST_F(cpuexec_fixture, TriggersAndWaits)
{
	boot(&driver_two);
	running_device *fast = cpu("fast"), *slow = cpu("slow");
	const uint8_t prog[] = { 0x08, 0, 0x00, 0x06, 0x02 };   // OUT 0; NOP loop
	testcpu_load(fast, prog, sizeof(prog));
	testcpu_load(slow, nop_loop, sizeof(nop_loop));
	on_out = [&](running_device *, uint8_t) { scheduler_signal_trigger(machine, 1234); };   // nobody waits
	const attoseconds_t ms = ATTOSECONDS_PER_SECOND / 1000;
	run_until(attotime_make(0, ms));
	EXPECT_EQ(testcpu_get_state(fast)->executes, 2u);   // the slice ended after OUT

	cpu_wait_for_trigger(slow, 77);
	EXPECT_TRUE(cpu_has_suspend_reasons(slow, SUSPEND_BY_TRIGGER));
	const uint64_t before = cpu_cycles_total(slow);
	scheduler_trigger_later(machine, 77, attotime_make(0, ms));
	run_until(attotime_make(0, 3 * ms));
	EXPECT_FALSE(cpu_has_suspend_reasons(slow, SUSPEND_BY_TRIGGER));
	EXPECT_EQ(cpu_cycles_total(slow) - before, 2000u);   // waiting time counts as run

	// cpu_wait_for_time has 256 private triggers, then starts over
	cpu_wait_for_time(slow, attotime_make(0, ms));
	const int32_t first = cpu_get_class_data(slow)->trigger;
	EXPECT_LE(first, TRIGGER_SUSPENDTIME + 255);
	EXPECT_GE(first, TRIGGER_SUSPENDTIME);
	for (int i = 0; i < 255; i++)
		timer_call_once(machine, attotime_zero, nullptr, 0, nullptr, __FILE__, __LINE__, "filler"),
		run_until(attotime_add(timer_get_exec_state(machine)->basetime, attotime_make(0, 2 * ms))),
		cpu_wait_for_time(slow, attotime_make(0, ms));
	run_until(attotime_add(timer_get_exec_state(machine)->basetime, attotime_make(0, 2 * ms)));
	cpu_wait_for_time(slow, attotime_make(0, ms));
	EXPECT_EQ(cpu_get_class_data(slow)->trigger, first);
}

TEST_F(cpuexec_fixture, PeriodicAndDisabled)
{
	boot(&driver_one);
	run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000 * 3));
	// stop timer at 3 ms and the interrupts at 1, 2, 3 ms
	std::vector<attoseconds_t> at;
	for (const attotime &t : events)
		at.push_back(t.attoseconds);
	const attoseconds_t ms = ATTOSECONDS_PER_SECOND / 1000;
	EXPECT_EQ(at, (std::vector<attoseconds_t>{ ms, 2 * ms, 3 * ms, 3 * ms }));

	TearDown();
	SetUp();
	boot(&driver_disabled);
	running_device *main = cpu("main");
	run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 100));
	EXPECT_EQ(testcpu_get_state(main)->executes, 0u);
	EXPECT_EQ(attotime_compare(cpu_local_time(main), attotime_make(0, ATTOSECONDS_PER_SECOND / 100)), 0);
	EXPECT_EQ(events.size(), 1u);   // only the stop timer
}

TEST_F(cpuexec_fixture, ThreeFrameInterruptsPerFrame)
{
	boot(&driver_frame);
	ASSERT_NE(machine->primary_screen, nullptr);
	// CPUs are held in reset until the first timeslice after the reset.
	const attotime start = attotime_make(0, ATTOSECONDS_PER_SECOND / 1000);
	run_until(start);
	events.clear();
	cpu_vblank_start(machine->primary_screen, nullptr, 1);
	cpu_vblank_start(machine->primary_screen, nullptr, 0);   // end of VBLANK: nothing
	run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 50));
	const attotime third = attotime_divide(attotime_make(0, ATTOSECONDS_PER_SECOND / 60), 3);
	ASSERT_EQ(events.size(), 4u);   // three interrupts and the stop timer
	EXPECT_EQ(attotime_compare(events[0], start), 0);
	EXPECT_EQ(attotime_compare(events[1], attotime_add(start, third)), 0);
	EXPECT_EQ(attotime_compare(events[2], attotime_add(start, attotime_add(third, third))), 0);
	EXPECT_EQ(cpu_remaining_frame_interrupts(cpu("main")), 1);
}

struct register_case
{
	const char *format;
	uint64_t    value;
	uint8_t     flags;
	const char *text;
};

TEST_F(cpuexec_fixture, Registers)
{
	boot(&driver_one);
	running_device *main = cpu("main");
	testcpu_state *state = testcpu_get_state(main);

	// signed 16-bit register in 32 bits of storage
	cpu_write_register(main, CPUINFO_REGISTER + 2, 0x7fff);
	EXPECT_EQ(state->wide, 0x7fffu);
	cpu_write_register(main, CPUINFO_REGISTER + 2, 0x8000);
	EXPECT_EQ(state->wide, 0xffff8000u);
	EXPECT_EQ(device_get_info_int(main, CPUINFO_REGISTER + 2), 0x8000);
	EXPECT_STREQ(device_get_info_string(main, CPUINFO_STR_REGISTER + 2), "W:-32768");

	// export before read, import after write
	cpu_write_register(main, CPUINFO_REGISTER + 1, 0x1ff);
	EXPECT_EQ(state->a, 0xff);
	EXPECT_EQ(state->imports, 1u);
	EXPECT_EQ(device_get_info_int(main, CPUINFO_REGISTER + 1), 0xff);
	EXPECT_EQ(state->exports, 1u);
	EXPECT_STREQ(device_get_info_string(main, CPUINFO_STR_REGISTER + 1), "A:255");
	EXPECT_STREQ(device_get_info_string(main, CPUINFO_STR_REGISTER + 3), "B:odd");
	EXPECT_STREQ(device_get_info_string(main, CPUINFO_STR_REGISTER + 4), "");   // not this subtype
	EXPECT_STREQ(device_get_info_string(main, CPUINFO_STR_REGISTER + REG_GENPCBASE), "~PREV:00");

	// A register without an entry goes to nobody; input states go to set-info.
	cpu_write_register(main, CPUINFO_REGISTER + 9, 5);
	cpu_write_register(main, CPUINFO_INPUT_STATE + 0, 1);
	EXPECT_EQ(state->irq_state, 1);

	const register_case cases[] = {
		{ "%04X", 0x1f, 0, "PC:001F" },
		{ "%4X", 0x1f, 0, "PC:1F" },
		{ "%4X", 0, 0, "PC:0" },
		{ "%018X", 0xab, 0, "PC:  00000000000000AB" },
		{ "%5u", 42, 0, "PC:42" },
		{ "%05u", 42, 0, "PC:00042" },
		{ "%+4d", 5, 0, "PC:+5" },
		{ "%05d", 0xfffe, 0, "PC:-0002" },
		{ "%%=%2X", 0xab, CSE_NOSHOW, "~PC:%=AB" },
	};
	cpu_class_data *classdata = cpu_get_class_data(main);
	for (const register_case &c : cases)
	{
		cpu_state_entry entry = { 5, 0, offsetof(testcpu_state, wide), 0, 0xffff, 4, c.flags, "PC", c.format, nullptr };
		classdata->register_entries[5] = &entry;
		state->wide = uint32_t(c.value);
		EXPECT_STREQ(device_get_info_string(main, CPUINFO_STR_REGISTER + 5), c.text) << c.format;
		classdata->register_entries[5] = nullptr;
	}
	const char *const bad[][2] = {
		{ "%X", "Width required for %X formats\n" },
		{ "%u", "Width required for %u formats\n" },
		{ "%d", "Width required for %d formats\n" },
		{ "%4q", "Unknown format character 'q'\n" },
	};
	for (const auto &b : bad)
	{
		cpu_state_entry entry = { 5, 0, offsetof(testcpu_state, wide), 0, 0xffff, 4, 0, "PC", b[0], nullptr };
		classdata->register_entries[5] = &entry;
		EXPECT_EQ(fatal_text([&] { device_get_info_string(main, CPUINFO_STR_REGISTER + 5); }), b[1]);
		classdata->register_entries[5] = nullptr;
	}
}

TEST_F(cpuexec_fixture, DeviceInfoAndStartErrors)
{
	boot(&driver_one);
	running_device *main = cpu("main");
	EXPECT_EQ(main->devclass, uint32_t(DEVICE_CLASS_CPU));
	EXPECT_STREQ(running_device_name(main), "TestCPU");
	EXPECT_EQ(device_get_info_int(main, CPUINFO_MIN_CYCLES), 1);
	EXPECT_GE(main->tokenbytes, sizeof(testcpu_state) + sizeof(cpu_class_data) + sizeof(cpu_class_header));
	EXPECT_EQ(cpu_get_class_data(main)->interrupt_trigger, TRIGGER_INT + 0);
	TearDown();

	tm = std::make_unique<test_machine>(&driver_perfect);
	tm->start_state().start_timers();
	EXPECT_EQ(fatal_text([&] { tm->start_scheduler(); }), "CPU 'nosuch' specified for perfect interleave is not present!");
}

// Cycles past a second of a slow clock move the CPU's time on by whole
// seconds: their attoseconds overflow no counter.
TEST_F(cpuexec_fixture, ASlowClockCarriesWholeSeconds)
{
	boot(&driver_crawl);
	running_device *crawl = cpu("crawl");
	const uint8_t prog[] = { 0x01, 200, 0x06, 0x00 };   // WAIT 200; JP 0
	testcpu_load(crawl, prog, sizeof(prog));
	run_until(attotime_make(2, 0));
	const attotime local = cpu_local_time(crawl);
	EXPECT_GE(local.seconds, 20);
	EXPECT_LT(local.seconds, 22);
	EXPECT_GE(local.attoseconds, 0);
	EXPECT_LT(local.attoseconds, ATTOSECONDS_PER_SECOND);
}

TEST_F(cpuexec_fixture, ZeroClockCpuNeverRuns)
{
	boot(&driver_noclock);
	testcpu_load(cpu("main"), nop_loop, sizeof(nop_loop));
	run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 100));
	EXPECT_EQ(testcpu_get_state(cpu("stopped"))->executes, 0u);
	EXPECT_EQ(cpu_cycles_total(cpu("main")), 10000u);
	EXPECT_TRUE(attotime_is_never(cpu_cycles_to_attotime(cpu("stopped"), 5)));
}

} // namespace

// In 1 us steps the lead runs ahead on a long instruction and the follower
// steps on alone; the others still run at the step they are due in: the
// lead at 11 us (its 10-cycle WAIT ends at 10 us), the slow CPU each 4 us,
// both after the follower in the step.
TEST_F(cpuexec_fixture, CpusRunAtTheStepTheyAreDueInBesideOneSteppingAlone)
{
	boot(&driver_fine);
	running_device *lead = cpu("lead"), *follow = cpu("follow"), *slow = cpu("slow");
	const uint8_t lead_prog[] = { 0x01, 10, 0x08, 1, 0x00, 0x06, 0x04 };         // WAIT 10; OUT 1; NOP loop
	const uint8_t slow_prog[] = { 0x00, 0x00, 0x00, 0x08, 2, 0x00, 0x06, 0x05 };  // 3 NOPs; OUT 2; NOP loop
	testcpu_load(lead, lead_prog, sizeof(lead_prog));
	testcpu_load(follow, nop_loop, sizeof(nop_loop));
	testcpu_load(slow, slow_prog, sizeof(slow_prog));
	std::vector<std::string> seen;
	on_out = [&](running_device *device, uint8_t value) {
		const attoseconds_t us = ATTOSECONDS_PER_SECOND / 1000000;
		seen.push_back(std::to_string(value) + " at " + std::to_string(cpu_local_time(device).attoseconds / us) +
		               " us, follower at " + std::to_string(cpu_local_time(follow).attoseconds / us) + " us");
	};
	run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 20));   // 20 us
	EXPECT_EQ(seen, (std::vector<std::string>{ "1 at 11 us, follower at 10 us", "2 at 16 us, follower at 16 us" }));
	EXPECT_EQ(testcpu_get_state(follow)->executes, 20u);
	EXPECT_EQ(testcpu_get_state(slow)->executes, 5u);
}

// A clock that a CPU stepping alone changes counts in that step for the
// CPUs after it: the slow CPU, now at 2 MHz, runs its 6 cycles in the step
// in which the follower's OUT at 3 us changed it.
TEST_F(cpuexec_fixture, AClockChangedInAStepCountsForTheCpusAfterIt)
{
	boot(&driver_fine);
	running_device *lead = cpu("lead"), *follow = cpu("follow"), *slow = cpu("slow");
	const uint8_t lead_prog[] = { 0x01, 10, 0x00, 0x06, 0x02 };                   // WAIT 10; NOP loop
	const uint8_t follow_prog[] = { 0x00, 0x00, 0x08, 1, 0x00, 0x06, 0x04 };      // 2 NOPs; OUT 1; NOP loop
	const uint8_t slow_prog[] = { 0x08, 2, 0x00, 0x06, 0x02 };                    // OUT 2; NOP loop
	testcpu_load(lead, lead_prog, sizeof(lead_prog));
	testcpu_load(follow, follow_prog, sizeof(follow_prog));
	testcpu_load(slow, slow_prog, sizeof(slow_prog));
	attotime follower_at_slow = attotime_never;
	on_out = [&](running_device *device, uint8_t value) {
		if (value == 1)
			cpu_change_clock(slow, 2000000);
		else
			follower_at_slow = cpu_local_time(follow);
		(void)device;
	};
	run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 4));   // 4 us
	EXPECT_EQ(attotime_compare(follower_at_slow, attotime_make(0, 3 * (ATTOSECONDS_PER_SECOND / 1000000))), 0);
	EXPECT_EQ(cpu_cycles_total(slow), 8u);   // 6 in the step to 3 us, 2 in the next
}

// A yield while stepping alone sits out one step only; a halt of another
// CPU takes effect at the next step.
TEST_F(cpuexec_fixture, SuspensionsFromACpuSteppingAloneTakeEffectAtTheNextStep)
{
	boot(&driver_fine);
	running_device *lead = cpu("lead"), *follow = cpu("follow"), *slow = cpu("slow");
	const uint8_t lead_prog[] = { 0x01, 50, 0x00, 0x06, 0x02 };                   // WAIT 50; NOP loop
	const uint8_t follow_prog[] = { 0x00, 0x08, 1, 0x00, 0x06, 0x03 };            // NOP; OUT 1; NOP loop
	testcpu_load(lead, lead_prog, sizeof(lead_prog));
	testcpu_load(follow, follow_prog, sizeof(follow_prog));
	testcpu_load(slow, nop_loop, sizeof(nop_loop));
	on_out = [&](running_device *device, uint8_t) {
		cpu_yield_timeslice(device);
		cpu_add_suspend_reasons(slow, SUSPEND_BY_HALT, 1);
	};
	run_until(attotime_make(0, ATTOSECONDS_PER_SECOND / 1000000 * 20));   // 20 us
	// the step to 3 us passed without it, its time credited
	EXPECT_EQ(testcpu_get_state(follow)->executes, 19u);
	EXPECT_EQ(cpu_cycles_total(follow), 20u);
	// halted from 2 us on, the slow CPU ran no instruction after that
	EXPECT_EQ(testcpu_get_state(slow)->executes, 0u);
	EXPECT_EQ(cpu_cycles_total(slow), 5u);
}
