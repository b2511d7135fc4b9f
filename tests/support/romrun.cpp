// romrun.cpp - the slice loop, the stuck detection and the result monitors
// of the ROM runners.
#include "romrun.h"

#include "emu/cpu/drcbec.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpuexec.h"
#include "emu/devintrf.h"
#include "emu/driver.h"
#include "emu/emucore.h"
#include "emu/emuopts.h"
#include "emu/machine.h"
#include "emu/runloop.h"
#include "emu/timer.h"
#include "emu/video.h"
#include "emu/fileio.h"
#include "lib/util/png.h"
#include "debughook.h"
#include "emu/debug/debugcpu.h"
#include "testmachine.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

/* ----- monitors ----- */

namespace {

// callback(device, pc) before every instruction of the CPU.
void watch_instructions(running_device *cpu, int (*callback)(running_device *device, offs_t pc))
{
	if (cpu->machine->debug_flags & DEBUG_FLAG_ENABLED)
	{
		// -debug has set the debugger up already
		debug_cpu_set_insn_callback(cpu, callback);
		debug_cpu_update_hook_state(cpu);
	}
	else
		debug_every_instruction(cpu, callback);
}

} // anonymous namespace

// Echoes the character and keeps it in m_text, so check can match a phrase printed over several
// slices. The flush after each character keeps the console current even if the run later hangs.
void romrun_text_monitor::put(char c)
{
	std::fputc(c, stdout);
	std::fflush(stdout);
	m_text += c;
}

// Fail texts are searched before pass texts, so output holding both counts as failed. The search
// covers everything printed so far, not just the last slice.
romrun_verdict romrun_text_monitor::check(running_device *, uint64_t)
{
	for (const std::string &fail : m_fail)
		if (m_text.find(fail) != std::string::npos)
			return ROMRUN_FAILED;
	for (const std::string &pass : m_pass)
		if (m_text.find(pass) != std::string::npos)
			return ROMRUN_PASSED;
	return ROMRUN_GOING;
}

// A write to a port whose low byte is 1 ends the program; a write to another port is a CP/M
// console call with the function number in C and its argument in DE. With C = 9 and DE = 0200h it
// prints from 0200h up to, but not including, the '$'. Addresses wrap from FFFFh to 0, and the
// count stops a string without '$' after one pass through the 64 KB.
void romrun_cpm_console::port_write(uint32_t port, running_device *cpu, int bc_index, int de_index,
                                    uint8_t (*peek)(uint32_t))
{
	if ((port & 0xff) == 1)
	{
		// The cycle count is taken before the slice is cut short, so romrun_run can report the
		// moment of the write and not the end of the slice.
		m_ended = true;
		m_ended_at = cpu_cycles_total(cpu);
		cpu_abort_timeslice(cpu);
		return;
	}
	const uint32_t function = uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + bc_index)) & 0xff;
	const uint32_t de = uint32_t(device_get_info_int(cpu, CPUINFO_REGISTER + de_index)) & 0xffff;
	if (function == 2)
		put(char(de & 0xff));
	else if (function == 9)
		for (uint32_t addr = de, count = 0; peek(addr) != '$' && count < 0x10000; addr = (addr + 1) & 0xffff, count++)
			put(char(peek(addr)));
}

// Nothing is decided before the program ends, even if a pass text is already out, because a fail
// text may still follow.
romrun_verdict romrun_cpm_console::check(running_device *cpu, uint64_t pc)
{
	if (!m_ended)
		return ROMRUN_GOING;
	const romrun_verdict verdict = romrun_text_monitor::check(cpu, pc);
	if (verdict != ROMRUN_GOING)
		return verdict;
	// ended without a deciding text: passed only where no pass text was asked for
	return m_pass.empty() ? ROMRUN_PASSED : ROMRUN_FAILED;
}

namespace {
// The instruction callback gets only the device and the PC, so it finds its trap through this
// pointer. It therefore serves one exact trap at a time, the last one started.
romrun_success_trap *watching_trap;   // the exact trap the instruction hook serves
}

romrun_success_trap::~romrun_success_trap()
{
	// The hook must not reach a destroyed trap. The comparison leaves the pointer alone if another
	// trap has taken it over since.
	if (watching_trap == this)
		watching_trap = nullptr;
}

void romrun_success_trap::start(running_device *cpu)
{
	if (!m_exact)
		return;
	watching_trap = this;
	watch_instructions(cpu, instruction);
}

// Two instructions in a row at the address end the run. With address 3469h, the PCs 3469, 346C,
// 3469 do not, as 346C clears m_at, while 3469, 3469 do. The compare of the low 16 bits rejects
// nearly all instructions before the costlier query for the full PC.
int romrun_success_trap::instruction(running_device *device, offs_t pc)
{
	romrun_success_trap *trap = watching_trap;
	// the hook's PC first, then the generic PC that the address names
	if (trap == nullptr || trap->m_ended || (pc & 0xffff) != (trap->m_address & 0xffff) ||
	    (uint64_t(device_get_info_int(device, CPUINFO_REGISTER + REG_GENPC)) & trap->m_mask) != trap->m_address)
	{
		if (trap != nullptr)
			trap->m_at = false;
		return 0;
	}
	if (!trap->m_at)
	{
		trap->m_at = true;
		// Taken on the first arrival, so the count leaves out the cycles of the jump that confirms
		// the loop.
		trap->m_arrival = cpu_cycles_total(device);
		return 0;
	}
	// back at the address: a jump to itself, not a pass through
	trap->m_ended = true;
	cpu_abort_timeslice(device);
	return 0;
}

romrun_verdict romrun_success_trap::check(running_device *, uint64_t pc)
{
	if (m_exact)
	{
		// the slice ended on the instruction at the address, which left the
		// PC there (a core may end its slice at a jump to itself)
		if (m_at && (pc & m_mask) == m_address)
			m_ended = true;
		return m_ended ? ROMRUN_PASSED : ROMRUN_GOING;
	}
	// two slices in a row: a jump to itself, not a pass through
	m_seen = (pc & m_mask) == m_address ? m_seen + 1 : 0;
	// Without the exact hook the PC is seen only at slice ends. If slices 5 and 6 both end at the
	// address, m_seen reaches 2 and slice 6 passes; a slice that ends elsewhere sets the count
	// back to 0.
	return m_seen >= 2 ? ROMRUN_PASSED : ROMRUN_GOING;
}

// A single slice ending at the address settles the verdict by the register's value, so the address
// must be one where the program stays, not one it merely passes through.
romrun_verdict romrun_register_trap::check(running_device *cpu, uint64_t pc)
{
	if (pc != m_address)
		return ROMRUN_GOING;
	return uint64_t(device_get_info_int(cpu, CPUINFO_REGISTER + m_reg)) == m_value ? ROMRUN_PASSED : ROMRUN_FAILED;
}

namespace {
romrun_loop_console *watching_console;   // the console the instruction hook serves
}

romrun_loop_console::~romrun_loop_console()
{
	if (watching_console == this)
		watching_console = nullptr;
}

void romrun_loop_console::start(running_device *cpu)
{
	watching_console = this;
	watch_instructions(cpu, instruction);
}

// Recognises the final loop by its code bytes at the PC, not by a fixed address, so it works
// wherever the program places the loop. The comparison stops at the first byte that differs.
bool romrun_loop_console::at_loop(running_device *cpu, uint64_t pc) const
{
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	bool at = true;
	for (size_t i = 0; at && i < m_loop.size(); i++)
		at = (*space->accessors.read_byte)(space, offs_t(pc + i)) == m_loop[i];
	return at;
}

int romrun_loop_console::instruction(running_device *device, offs_t pc)
{
	romrun_loop_console *console = watching_console;
	if (console == nullptr || console->m_ended || !console->at_loop(device, pc))
		return 0;
	// One arrival is enough here, unlike in the success trap, because the bytes themselves
	// identify the loop. Setting m_ended first keeps later calls from overwriting the cycle count.
	console->m_ended = true;
	console->m_ended_at = cpu_cycles_total(device);
	cpu_abort_timeslice(device);
	return 0;
}

romrun_verdict romrun_loop_console::check(running_device *cpu, uint64_t pc)
{
	// The slice may stop with the PC on the loop before the hook has run for that instruction, so
	// the bytes are tested here as well.
	if (!m_ended && at_loop(cpu, pc))
	{
		m_ended = true;
		m_ended_at = cpu_cycles_total(cpu);
	}
	if (!m_ended)
		return ROMRUN_GOING;
	const romrun_verdict verdict = romrun_text_monitor::check(cpu, pc);
	if (verdict != ROMRUN_GOING)
		return verdict;
	return m_pass.empty() ? ROMRUN_PASSED : ROMRUN_FAILED;
}

// Any value other than the two named ones means the program is still running. The pass value is
// compared first.
romrun_verdict romrun_status_byte::check(running_device *cpu, uint64_t)
{
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	const uint8_t status = (*space->accessors.read_byte)(space, m_address);
	return status == m_pass ? ROMRUN_PASSED : status == m_fail ? ROMRUN_FAILED : ROMRUN_GOING;
}

romrun_verdict romrun_cart_status::check(running_device *cpu, uint64_t)
{
	address_space *space = m_space != nullptr ? m_space : device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	auto peek = [space](offs_t a) { return (*space->accessors.read_byte)(space, a); };
	// Until the program has written DE B0 61 after the status byte, the status means nothing;
	// without this test, memory that happens to hold 0 would count as a pass.
	if (peek(m_status + 1) != 0xde || peek(m_status + 2) != 0xb0 || peek(m_status + 3) != 0x61)
		return ROMRUN_GOING;
	const int status = peek(m_status);
	if (status != m_last)
		m_changes++;
	m_last = status;
	m_text.clear();
	// The message follows the signature and ends at a zero byte. It is read afresh on each check,
	// and the length cap ends the loop if no zero turns up.
	for (offs_t a = m_status + 4; m_text.size() < 0x1000; a++)
	{
		const uint8_t c = peek(a);
		if (c == 0)
			break;
		m_text += char(c);
	}
	running_machine *machine = cpu->machine;
	const attotime now = timer_current_time(machine);
	if (status == 0x81)
	{
		// Status 81h asks for a reset, which is granted only after m_reset_delay of emulated time;
		// attotime_never means no request is pending. With a delay of 100 ms and the request first
		// seen at 1.00 s, the first check at or after 1.10 s schedules the reset and clears the
		// request.
		if (attotime_compare(m_reset_seen, attotime_never) == 0)
			m_reset_seen = now;
		else if (attotime_compare(attotime_subtract(now, m_reset_seen), m_reset_delay) >= 0)
		{
			m_reset_seen = attotime_never;
			m_resets++;
			m_changes++;
			machine_schedule_soft_reset(machine);
		}
		return ROMRUN_GOING;
	}
	// Any other status cancels a pending reset request. From here 80h and up means running, 0 is a
	// pass, and 1 to 7Fh is a failure.
	m_reset_seen = attotime_never;
	if (status >= 0x80)
		return ROMRUN_GOING;
	return status == 0 ? ROMRUN_PASSED : ROMRUN_FAILED;
}

/* ----- the run ----- */

std::string romrun_error_text(const std::exception &e)
{
	if (const emu_fatalerror *fatal = dynamic_cast<const emu_fatalerror *>(&e))
		return fatal->text();
	return e.what();
}

// The timer has no callback: romrun_run arms it merely to put a scheduler event at the end of each
// slice.
emu_timer *romrun_slice_timer(test_machine &machine)
{
	return timer_alloc(machine, nullptr, nullptr, __FILE__, __LINE__, "romrun_slice_end");
}

emu_timer *romrun_start_machine(test_machine &machine, romrun_debugger *debugger)
{
	machine.start_core();
	if (debugger != nullptr)
		debugger->start(machine);
	return romrun_slice_timer(machine);
}

// The variable replaces the fallback only if it is wholly a nonzero number. Base 0 accepts
// hexadecimal, so "0x1000" gives 4096, while "5M" and "0" give own.
uint64_t romrun_default_limit(uint64_t own)
{
	const char *text = std::getenv("DRUX_RUNNER_DEFAULT_LIMIT");
	if (text == nullptr || *text == 0)
		return own;
	char *end = nullptr;
	const unsigned long long value = std::strtoull(text, &end, 0);
	return (*end == 0 && value != 0) ? uint64_t(value) : own;
}

romrun_outcome romrun_run(const romrun_setup &setup, const std::vector<romrun_monitor *> &monitors)
{
	test_machine &machine = *setup.machine;
	emu_timer *slice_end = setup.slice_end;
	romrun_outcome out;
	// All ones stands for a limit that was not set; any other value overrides the environment.
	const uint64_t limit = setup.limit == ~uint64_t(0) ? romrun_default_limit() : setup.limit;
	uint64_t last_output = 0, last_pc = 0;
	int still = 0;
	for (romrun_monitor *monitor : monitors)
		monitor->start(setup.cpu);
	const auto start = std::chrono::steady_clock::now();
	try
	{
		for (;;)
		{
			const attotime when = attotime_add(machine.now(), setup.slice);
			timer_arm_once(slice_end, setup.slice, 0);
			bool ended = false;
			// One scheduler call may cover less than the slice, so it is repeated until the
			// slice's time is reached or a monitor reports the end.
			while (!ended && attotime_compare(machine.now(), when) < 0)
			{
				scheduler_run_timeslice(machine);
				for (romrun_monitor *monitor : monitors)
					ended |= monitor->ended();
			}
			out.cycles = cpu_cycles_total(setup.cpu);
			for (romrun_monitor *monitor : monitors)
				if (monitor->ended())
					out.cycles = monitor->ended_at();
			out.pc = uint64_t(device_get_info_int(setup.cpu, CPUINFO_REGISTER + setup.pc_index));
			uint64_t output = 0;
			for (romrun_monitor *monitor : monitors)
			{
				// Every monitor is checked even after one has decided, since check also updates
				// the monitor's own state. The first verdict in list order stands.
				output += monitor->output_count();
				const romrun_verdict verdict = monitor->check(setup.cpu, out.pc);
				if (verdict != ROMRUN_GOING && out.verdict == ROMRUN_GOING)
					out.verdict = verdict;
			}
			// a monitor may have seen the end only now, at the slice's end
			for (romrun_monitor *monitor : monitors)
				if (monitor->ended())
					out.cycles = monitor->ended_at();
			// This comes before the stuck test, so a success trap's endless loop counts as a pass
			// and not as a stuck program. Reaching the limit leaves the verdict open, which
			// romrun_report shows as "no result".
			if (out.verdict != ROMRUN_GOING || ended || out.cycles >= limit || machine.get()->voxa_data->exit_pending)
				break;

			// stuck: nothing printed, and the PC where it was at the end of
			// each slice of the window (a jump or branch to itself, a halt
			// without interrupts; registers unchanged then too)
			if (output != last_output || still == 0 || out.pc != last_pc)
			{
				// The first slice always lands here, as still is 0, and sets the values to compare
				// with. With stuck_slices at 3, three slices ending at the same PC without output
				// count 1, 2, 3 and stop the run.
				last_output = output;
				last_pc = out.pc;
				still = 1;
			}
			else if (++still >= setup.stuck_slices)
			{
				out.stuck = true;
				break;
			}
		}
	}
	catch (const std::exception &e)
	{
		// An exception voids any verdict already reached, so the run ends as "no result" with the
		// error text. The PC stays that of the last slice that was completed.
		out.error = romrun_error_text(e);
		out.verdict = ROMRUN_GOING;
		out.cycles = cpu_cycles_total(setup.cpu);
	}
	out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return out;
}

// An option that lacks its value, an unknown option and a second path all fall through to
// romrun_take_path, which refuses them and so brings up the usage line.
bool romrun_parse_system_args(const char *runner, const char *family, const char *source, int argc, char **argv,
                              romrun_system_args &args)
{
	bool ok = true;
	for (int i = 1; i < argc && ok; i++)
	{
		if (std::strcmp(argv[i], "-limit") == 0 && i + 1 < argc)
			ok = romrun_number_option(runner, "limit", argv[++i], args.limit);
		else if (std::strcmp(argv[i], "-system") == 0 && i + 1 < argc)
			args.system = argv[++i];
		else if (std::strcmp(argv[i], "-rompath") == 0 && i + 1 < argc)
			args.rompath = argv[++i];
		else if (std::strcmp(argv[i], "-png") == 0 && i + 1 < argc)
			args.png = argv[++i];
		else if (!romrun_take_path(argv[i], args.path))
		{
			std::fprintf(stderr, "usage: %s [-system name] [-rompath dir] [-limit cycles] [-png file] <cart>\n", argv[0]);
			return false;
		}
	}
	if (!ok)
		return false;
	if (args.path == nullptr)
	{
		std::fprintf(stderr, "usage: %s [-system name] [-rompath dir] [-limit cycles] [-png file] <cart>\n", argv[0]);
		return false;
	}
	// The family is recognised by the driver's source file, which must equal source exactly, so a
	// valid system of another family is refused too.
	args.driver = driver_find_by_name(args.system);
	if (args.driver == nullptr || args.driver->machine_config == nullptr ||
	    std::strcmp(args.driver->source_file, source) != 0)
	{
		std::fprintf(stderr, "%s: %s is no system of the %s family\n", runner, args.system, family);
		return false;
	}
	return true;
}

bool romrun_save_frame(running_machine *machine, const char *path)
{
	voxa_file *file = nullptr;
	if (voxa_file_open(nullptr, path, FOPEN_WRITE | FOPEN_CREATE | FOPEN_REPLACE, &file) != FILERR_NONE)
		return false;
	if (video_screen_save_snapshot(machine, machine->primary_screen, file) != PNGERR_NONE)
	{
		voxa_file_close(file);
		return false;
	}
	return voxa_file_commit(file) == FILERR_NONE;
}

// Returns the exit code: 0 for passed, 1 for failed, 2 for no result. The speed is cycles over
// host seconds, so 40,000,000 cycles in 2 s print as 20.0 MHz.
int romrun_report(const char *name, const romrun_outcome &outcome, bool after_partial_line)
{
	const char *verdict = outcome.verdict == ROMRUN_PASSED ? "passed" : outcome.verdict == ROMRUN_FAILED ? "failed"
	                                                                                                     : "no result";
	std::printf("%s%s: %s after %llu cycles at PC %04llX in %.2f s: %.1f emulated MHz\n", after_partial_line ? "\n" : "",
	            name, verdict, static_cast<unsigned long long>(outcome.cycles),
	            static_cast<unsigned long long>(outcome.pc), outcome.seconds,
	            outcome.seconds > 0 ? double(outcome.cycles) / outcome.seconds / 1e6 : 0.0);
	if (outcome.stuck)
		std::printf("%s: the program is stuck: no output and the PC in one place\n", name);
	if (!outcome.error.empty())
		std::printf("%s: %s\n", name, outcome.error.c_str());
	return outcome.verdict == ROMRUN_PASSED ? 0 : outcome.verdict == ROMRUN_FAILED ? 1 : 2;
}

int romrun_guard(const char *name, const std::function<int()> &body)
{
	try
	{
		return body();
	}
	catch (const std::exception &e)
	{
		// Flushed first so that the program's own output appears before the error. The code 2
		// matches romrun_report's "no result".
		std::fflush(stdout);
		std::fprintf(stderr, "%s: %s\n", name, romrun_error_text(e).c_str());
		return 2;
	}
}

bool romrun_read_image(const char *name, const char *path, size_t max, std::vector<uint8_t> &image)
{
	FILE *file = std::fopen(path, "rb");
	if (file == nullptr)
	{
		std::fprintf(stderr, "%s: cannot open %s\n", name, path);
		return false;
	}
	// One byte more than allowed is requested, so an oversized file shows without asking for its
	// size: with max 2048, a 4096-byte file yields 2049 bytes and is refused.
	image.assign(max + 1, 0);
	const size_t count = std::fread(image.data(), 1, image.size(), file);
	const bool failed = std::ferror(file) != 0;
	std::fclose(file);
	if (failed)
	{
		std::fprintf(stderr, "%s: cannot read %s\n", name, path);
		return false;
	}
	if (count == 0 || count > max)
	{
		std::fprintf(stderr, "%s: %s is not an image of 1 to %zu bytes\n", name, path, max);
		return false;
	}
	image.resize(count);
	return true;
}

// Base 0 reads "0x10" as 16 and "010" as octal 8. Text without digits or with trailing characters
// is refused, but value is written in either case.
bool romrun_parse_number(const char *text, uint64_t &value)
{
	char *end = nullptr;
	value = std::strtoull(text, &end, 0);
	return end != text && *end == 0;
}

bool romrun_take_path(const char *arg, const char *&path)
{
	if (path != nullptr || arg[0] == '-')
		return false;
	path = arg;
	return true;
}

// Both bounds are inclusive. On failure value may already hold the rejected number, so callers
// must not use it.
bool romrun_number_option(const char *runner, const char *option, const char *text, uint64_t &value, uint64_t low,
                          uint64_t high, const char *note)
{
	if (romrun_parse_number(text, value) && value >= low && value <= high)
		return true;
	std::fprintf(stderr, "%s: bad %s %s%s\n", runner, option, text, note);
	return false;
}

const drcbe_interface *romrun_backend_option(const char *runner, const char *text)
{
	if (std::strcmp(text, "portable") == 0)
		return &drcbe_portable_be_interface;
	if (std::strcmp(text, "native") == 0)
	{
		if (drcbe_x64_host_supported())
			return &drcbe_x64_be_interface;
		std::fprintf(stderr, "%s: the native back end is not built on this host\n", runner);
	}
	else
		std::fprintf(stderr, "%s: unknown back end '%s'\n", runner, text);
	return nullptr;
}

// Requires org <= end, as the subtraction is unsigned. With org 0100h and end 10000h, FF00h bytes
// fit and FF01h do not.
bool romrun_fits(const char *runner, const char *path, size_t size, uint64_t org, uint64_t end)
{
	if (size <= end - org)
		return true;
	std::fprintf(stderr, "%s: %s does not fit above %04X\n", runner, path, unsigned(org));
	return false;
}

/* ----- the debugger ----- */

romrun_debugger::romrun_debugger() = default;
romrun_debugger::~romrun_debugger() = default;

// Returns false without a message for anything it does not know, leaving the argument to the
// caller. For -debugscript it moves i onto the value, so the caller's loop skips it.
bool romrun_debugger::parse(int argc, char **argv, int &i)
{
	if (std::strcmp(argv[i], "-debug") == 0)
		m_enabled = true;
	else if (std::strcmp(argv[i], "-debugscript") == 0 && i + 1 < argc)
		m_script = argv[++i];
	else
		return false;
	return true;
}

bool romrun_debugger::take_argument(int argc, char **argv, int &i, const char *&path)
{
	return parse(argc, argv, i) || romrun_take_path(argv[i], path);
}

void romrun_debugger::install()
{
	if (!m_enabled)
		return;
	// Held in a member so that the settings outlast this call and live as long as the debugger
	// object or until the next install.
	m_options = std::make_unique<scoped_options>(core_option_table);
	m_options->set("debug", "1");
	m_options->set("debugscript", m_script);
}

void romrun_debugger::start(test_machine &machine)
{
	if (m_enabled)
		machine.start_steps({ "debugger" });
}

// Times a loop of three reads to one write on a bare 64 KB array; filling the array is not timed.
// Each address depends on the accumulator, so the steps cannot be reordered: from 0400h the reads
// give 0, 7 and 3Fh, the addresses go 0401h, 0409h, 0450h, and the fourth step stores 46h there.
// Handing the accumulator out through sink keeps the loop from being optimised away.
double romrun_plain_array_baseline(uint64_t count, uint32_t &sink)
{
	static uint8_t plain[0x10000];
	for (uint32_t a = 0; a < 0x10000; a++)
		plain[a] = uint8_t(a * 7);
	uint32_t address = 0x0400;
	uint8_t acc = 0;
	const auto start = std::chrono::steady_clock::now();
	for (uint64_t i = 0; i < count; i++)
	{
		if ((i & 3) == 3)
			plain[address] = acc;
		else
			acc = uint8_t(acc + plain[address]);
		address = (address + acc + 1) & 0xffff;
	}
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	sink = acc;
	return seconds;
}

