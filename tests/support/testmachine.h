// testmachine.h - the machine harness of the test and benchmark programs.
//
// test_machine builds a test system the way the run loop builds one and frees
// it the way the run loop frees one (exit phase, exit callbacks, then the
// machine). Its start steps are the run loop's own, taken in the run loop's
// order; a test calls the steps it needs, or boot() for all of them. Beside
// it: a core option set in force while it lives, a capture of the output
// channels, and the text of a fatal error. Only expect_fatal (testexpect.cpp)
// needs GoogleTest.
#pragma once

#include "emu/attotime.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/machine.h"
#include "emu/mconfig.h"
#include "emu/timer.h"
#include "lib/util/options.h"
#include "tempdir.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// A system record for a machine configuration.
constexpr game_driver make_test_driver(const char *name, const machine_config_token *config, uint32_t flags = 0)
{
	return game_driver{ "src/drux/drivers/testsys", "0", name, name, "2024", "Test", config, nullptr, nullptr,
	                    nullptr, nullptr, flags };
}

// A one-CPU test system: the configuration id##_config, the CPU "maincpu"
// (cpuintrf.h) at clock on the program map, then the configuration lines
// given after the map, if any; and its record id##_driver, system name.
#define TEST_CPU_SYSTEM(id, name, get_info, clock, map, ...) \
	MCONFIG_START(id##_config) \
		MCONFIG_CPU_ADD("maincpu", get_info, clock) \
		MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, map) \
		__VA_ARGS__ \
	MCONFIG_END \
	constexpr game_driver id##_driver = make_test_driver(name, id##_config);

// The run loop's start steps of these names (machine_start_steps), in the
// run loop's order whatever the order of the names, on any machine in its
// init phase. An unknown name aborts.
void start_machine_steps(running_machine *machine, const std::vector<const char *> &names);

class test_machine
{
public:
	// The machine of a system record, or of a configuration as system "testsys";
	// in its init phase, the current machine.
	explicit test_machine(const game_driver *driver);
	explicit test_machine(const machine_config_token *config);
	// A fatal error at exit aborts the program.
	~test_machine();

	test_machine(const test_machine &) = delete;
	test_machine &operator=(const test_machine &) = delete;

	running_machine *get() const { return m_machine; }
	operator running_machine *() const { return m_machine; }
	running_machine *operator->() const { return m_machine; }

	// Start steps: start_machine_steps on this machine.
	test_machine &start_steps(const std::vector<const char *> &names);
	// Single steps, and the ones every CPU and device fixture needs.
	test_machine &capture_log();       // the error log collects into log()
	test_machine &start_state();       // the save-state registry, registration open
	test_machine &start_timers();
	test_machine &start_memory();
	test_machine &start_scheduler();
	test_machine &start_streams();     // the sound latches and the stream system
	test_machine &start_devices();
	test_machine &start_sound();       // the sound core, after the devices
	// State, timers, memory, scheduler and devices.
	test_machine &start_core();
	// All of the above but the sound steps, and a stop timer for run_until;
	// registration stays open for permanent timers.
	test_machine &start();
	// start() with the sound steps.
	test_machine &start_with_sound();
	// start() with the streams but not the sound core, for tests that read
	// every sample of a stream (the core's periodic step would take them).
	test_machine &start_with_streams();
	// start_with_streams() with the palette and the render system, for chips
	// that draw and time themselves on a screen.
	test_machine &start_with_streams_and_screens();
	// Closes registration and soft-resets the machine.
	test_machine &reset();
	test_machine &boot() { return start().reset(); }

	// The exit phase and the exit callbacks, once; the destructor calls it.
	void exit();

	running_device *device(const char *tag) const;
	attotime now() const;
	// Timeslices until the time base reaches when. A stop timer (the one
	// given, else start()'s) is armed for when so that the last timeslice ends
	// there; without one the last timeslice may run past it.
	void run_until(attotime when, emu_timer *stop = nullptr);

	const std::vector<std::string> &log() const { return m_log; }
	std::string log_text() const;
	void clear_log() { m_log.clear(); }

private:
	static void log_callback(running_machine *machine, const char *text);
	test_machine &add_stop_timer();

	game_driver              m_driver{};
	running_machine *        m_machine = nullptr;
	bool                     m_exited = false;
	emu_timer *              m_stop = nullptr;
	std::vector<std::string> m_log;
};

// A core option set of the given entries, put in force as the core options
// unless install is false; never left in force after it.
class scoped_options
{
public:
	explicit scoped_options(const option_entry *entries, bool install = true);
	~scoped_options();

	scoped_options(const scoped_options &) = delete;
	scoped_options &operator=(const scoped_options &) = delete;

	options_set *get() const { return m_options; }
	operator options_set *() const { return m_options; }
	// Sets a value at command-line priority.
	void set(const char *name, const std::string &value);

private:
	options_set *m_options;
};

// Collects what the core prints on the given output channels, in order, while
// it lives; the previous writers come back after.
class channel_capture
{
public:
	explicit channel_capture(std::initializer_list<output_channel> channels);
	explicit channel_capture(output_channel channel) : channel_capture({ channel }) {}
	~channel_capture();

	channel_capture(const channel_capture &) = delete;
	channel_capture &operator=(const channel_capture &) = delete;

	const std::string &text() const { return m_text; }
	void clear() { m_text.clear(); }

private:
	static void writer(void *param, const char *format, va_list args);

	struct saved
	{
		output_channel  channel;
		output_callback callback;
		void *          param;
	};
	std::vector<saved> m_saved;
	std::string        m_text;
};

// The text of the fatal error that fn raises, or "(no error)".
std::string fatal_text(const std::function<void()> &fn);

// Runs fn and checks that it raises a fatal error whose text contains text.
void expect_fatal(const std::function<void()> &fn, const std::string &text);
