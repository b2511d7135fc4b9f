// testmachine.cpp - the test programs' machine harness.
#include "testmachine.h"
#include "debughook.h"
#include "logwindow.h"

#include "emu/audio/generic.h"
#include "emu/cpuexec.h"
#include "emu/debug/debugcpu.h"
#include "emu/devintrf.h"
#include "emu/memory.h"
#include "emu/runloop.h"
#include "emu/sound.h"
#include "emu/state.h"
#include "emu/streams.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The harnesses alive, to find the one a log callback is for.
std::vector<test_machine *> live;

// With a window (logwindow.h) past twice its size the oldest lines go, down
// to the window, and the first line then counts the lines dropped.
size_t log_window = 0;
// Applies only while a window is set; with a window of 0 even longer lines are kept whole.
constexpr size_t LOG_LINE_MAX = 4096;

// With a window of 100, the 200th entry sets off the first trim: 100 lines go and a marker goes in
// front, leaving 101 entries. After 99 more lines the log is at 200 again, and the marker and 99
// lines go. The new count is 100 + 100 - 1 = 199.
void keep_log_line(std::vector<std::string> &log, const char *text)
{
	if (log_window == 0)
	{
		log.push_back(text);
		return;
	}
	const size_t length = std::strlen(text);
	if (length <= LOG_LINE_MAX)
		log.emplace_back(text, length);
	else
		log.push_back(std::string(text, LOG_LINE_MAX) + "... (cut)\n");
	if (log.size() < 2 * log_window)
		return;
	static const char marker[] = "(error log: ";
	const size_t cut = log.size() - log_window;
	uint64_t dropped = cut;
	// The old marker is among the cut entries, so its count is carried over and the 1 it added to
	// cut is taken off.
	if (log[0].compare(0, sizeof(marker) - 1, marker) == 0)   // the marker goes too, not a line of the log
		dropped += std::strtoull(log[0].c_str() + sizeof(marker) - 1, nullptr, 10) - 1;
	log.erase(log.begin(), log.begin() + std::ptrdiff_t(cut));
	log.insert(log.begin(), std::string(marker) + std::to_string(dropped) + " earlier lines dropped)\n");
}

} // anonymous namespace

void test_machine_set_log_window(size_t lines) { log_window = lines; }

/* ----- test_machine ----- */

test_machine::test_machine(const game_driver *driver)
{
	m_machine = resource_pool_alloc<running_machine>(&global_resource_pool, __FILE__, __LINE__, driver);
	global_machine = m_machine;
	m_machine->voxa_data->phase = MACHINE_PHASE_INIT;
	live.push_back(this);
}

test_machine::test_machine(const machine_config_token *config)
    : m_driver(make_test_driver("testsys", config))
{
	// The machine is given the address of m_driver, a member, so this object must stay in place
	// while the machine lives.
	m_machine = resource_pool_alloc<running_machine>(&global_resource_pool, __FILE__, __LINE__, &m_driver);
	global_machine = m_machine;
	m_machine->voxa_data->phase = MACHINE_PHASE_INIT;
	live.push_back(this);
}

test_machine::~test_machine()
{
	// An exception must not leave a destructor, so the error's text is printed before the program
	// ends.
	try
	{
		exit();
		global_pool_free_object(m_machine);
		// A harness built later may have made its own machine the current one; that one is left
		// alone.
		if (global_machine == m_machine)
			global_machine = nullptr;
	}
	catch (emu_fatalerror &err)
	{
		std::fprintf(stderr, "fatal error at machine exit: %s\n", err.text());
		std::abort();
	}
	// Last, so that lines logged by the exit callbacks still reach this harness.
	live.erase(std::find(live.begin(), live.end(), this));
}

void test_machine::exit()
{
	if (m_exited)
		return;
	// Set before the callbacks run, so the destructor does not run them again after a test's own
	// call, even one that a fatal error cut short.
	m_exited = true;
	m_machine->voxa_data->phase = MACHINE_PHASE_EXIT;
	for (callback_item *cb = m_machine->voxa_data->exit_callback_list; cb != nullptr; cb = cb->next)
		(*cb->func.cb)(m_machine);
}

void test_machine::log_callback(running_machine *machine, const char *text)
{
	// The callback is given only the machine, so the harness is looked up; text for a machine
	// without a live harness is dropped.
	for (test_machine *harness : live)
		if (harness->m_machine == machine)
			keep_log_line(harness->m_log, text);
}

test_machine &test_machine::capture_log()
{
	add_logerror_callback(m_machine, log_callback);
	return *this;
}

void start_machine_steps(running_machine *machine, const std::vector<const char *> &names)
{
	// All names are checked first, so an unknown one aborts before any step has run.
	for (const char *name : names)
		if (machine_find_start_step(name) == nullptr)
		{
			std::fprintf(stderr, "start_machine_steps: no start step \"%s\"\n", name);
			std::abort();
		}
	// The outer loop walks the step table, which fixes the order: the names are only a filter. A
	// name given twice starts its step twice.
	for (size_t i = 0; i < machine_start_step_count; i++)
		for (const char *name : names)
			if (std::strcmp(machine_start_steps[i].name, name) == 0)
				machine_start_steps[i].start(machine);
}

test_machine &test_machine::start_steps(const std::vector<const char *> &names)
{
	start_machine_steps(m_machine, names);
	return *this;
}

test_machine &test_machine::start_state() { return start_steps({ "state" }); }
test_machine &test_machine::start_timers() { return start_steps({ "timers" }); }
test_machine &test_machine::start_memory() { return start_steps({ "memory" }); }
test_machine &test_machine::start_scheduler() { return start_steps({ "scheduler" }); }
test_machine &test_machine::start_devices() { return start_steps({ "devices" }); }
test_machine &test_machine::start_streams() { return start_steps({ "generic_audio", "streams" }); }
test_machine &test_machine::start_sound() { return start_steps({ "sound" }); }

test_machine &test_machine::start_core()
{
	return start_steps({ "state", "timers", "memory", "scheduler", "devices" });
}

test_machine &test_machine::start()
{
	// Capture comes first so that lines logged by the start steps are collected too.
	capture_log().start_core();
	return add_stop_timer();
}

test_machine &test_machine::start_with_streams()
{
	capture_log().start_steps({ "state", "generic_audio", "timers", "streams", "memory", "scheduler", "devices" });
	return add_stop_timer();
}

test_machine &test_machine::start_with_streams_and_screens()
{
	capture_log().start_steps(
		{ "input", "state", "palette", "render", "generic_audio", "timers", "streams", "memory", "scheduler", "devices" });
	return add_stop_timer();
}

test_machine &test_machine::start_with_sound()
{
	capture_log().start_steps({ "state", "generic_audio", "timers", "streams", "memory", "scheduler", "devices", "sound" });
	return add_stop_timer();
}

test_machine &test_machine::add_stop_timer()
{
	// The timer has no callback; it matters only for when it expires. Callers add it after their
	// start steps, which include "timers".
	m_stop = timer_alloc(m_machine, nullptr, nullptr, __FILE__, __LINE__, "test_machine_stop");
	return *this;
}

test_machine &test_machine::reset()
{
	state_set_registration_allowed(m_machine, 0);
	soft_reset(m_machine, nullptr, 0);
	return *this;
}

running_device *test_machine::device(const char *tag) const
{
	return machine_find_device(m_machine, tag);
}

attotime test_machine::now() const
{
	return timer_get_exec_state(m_machine)->basetime;
}

void test_machine::run_until(attotime when, emu_timer *stop)
{
	if (stop == nullptr)
		stop = m_stop;
	// The timer takes a delay, not a time: at 2 s with when at 5 s it is armed for 3 s.
	if (stop != nullptr)
		timer_arm_once(stop, attotime_subtract(when, now()), 0);
	// If when is not after now, no timeslice runs.
	while (attotime_compare(now(), when) < 0)
		scheduler_run_timeslice(m_machine);
}

std::string test_machine::log_text() const
{
	std::string text;
	for (const std::string &line : m_log)
		text += line;
	return text;
}

/* ----- scoped_options ----- */

scoped_options::scoped_options(const option_entry *entries, bool install)
    : m_options(options_create(nullptr))
{
	if (options_add_entries(m_options, entries) != 1)
	{
		std::fprintf(stderr, "scoped_options: the option entries do not load\n");
		std::abort();
	}
	if (install)
		set_core_options(m_options);
}

scoped_options::~scoped_options()
{
	// Cleared only if this set is still in force, and before the free, so the core keeps no
	// pointer to it. The set in force before this one does not come back.
	if (get_core_options() == m_options)
		set_core_options(nullptr);
	options_free(m_options);
}

void scoped_options::set(const char *name, const std::string &value)
{
	options_set_string(m_options, name, value.c_str(), OPTION_PRIORITY_CMDLINE);
}

/* ----- channel_capture ----- */

channel_capture::channel_capture(std::initializer_list<output_channel> channels)
{
	for (output_channel channel : channels)
	{
		saved prev = { channel, nullptr, nullptr };
		// The channel's previous writer and parameter come back through the last two arguments,
		// for the destructor to restore.
		machine_set_output_channel(channel, writer, this, &prev.callback, &prev.param);
		m_saved.push_back(prev);
	}
}

channel_capture::~channel_capture()
{
	// Newest first: for a channel listed twice, the second entry saved this object's own writer
	// and the first the original, which must be put back last.
	for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
		machine_set_output_channel(it->channel, it->callback, it->param, nullptr, nullptr);
}

void channel_capture::writer(void *param, const char *format, va_list args)
{
	va_list copy;
	// Measuring uses up a va_list, so it works on a copy and args stays good for the real
	// formatting.
	va_copy(copy, args);
	const int length = std::vsnprintf(nullptr, 0, format, copy);
	va_end(copy);
	if (length <= 0)
		return;
	// One byte more for the terminating zero, cut off again below: "%d" with 42 measures 2,
	// formats into 3 and keeps 2.
	std::string text(size_t(length) + 1, '\0');
	std::vsnprintf(&text[0], text.size(), format, args);
	text.resize(size_t(length));
	static_cast<channel_capture *>(param)->m_text += text;
}

/* ----- fatal errors ----- */

std::string fatal_text(const std::function<void()> &fn)
{
	// Only emu_fatalerror is caught; any other exception passes through to the caller.
	try
	{
		fn();
	}
	catch (emu_fatalerror &err)
	{
		return err.text();
	}
	return "(no error)";
}

// Filled by debug_record_pc in call order; nothing here empties it, so entries add up from one use
// to the next.
std::vector<uint32_t> debug_hooked_pcs;

int debug_record_pc(running_device *, offs_t pc)
{
	debug_hooked_pcs.push_back(pc);
	return 0;
}

void debug_every_instruction(running_device *cpu, int (*callback)(running_device *device, offs_t pc))
{
	running_machine *machine = cpu->machine;
	// Assigned, not or-ed in: debug flags set earlier are replaced.
	machine->debug_flags = DEBUG_FLAG_ENABLED | DEBUG_FLAG_CALL_HOOK;
	const int phase = machine->voxa_data->phase;
	// The debugger's setup runs under the init phase even when the machine is past it; the real
	// phase is put back right after.
	machine->voxa_data->phase = MACHINE_PHASE_INIT;
	debug_cpu_setup(machine);
	machine->voxa_data->phase = phase;
	debug_cpu_run_to(machine, ~offs_t(0));
	debug_cpu_set_insn_callback(cpu, callback);
	debug_cpu_update_hook_state(cpu);
}
