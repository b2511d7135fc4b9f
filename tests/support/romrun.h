// romrun.h - the skeleton of the ROM runners: programs that run a public
// test program on a one-CPU test machine until its own signal says how it
// went.
//
// A runner reads its image (romrun_read_image, bounded), builds and boots its
// machine, loads the image and calls romrun_run with its result monitors. The
// run goes in slices under the scheduler; after each slice every monitor
// looks at the machine. It ends when a monitor gives a verdict, at the cycle
// limit, when the program is stuck (no new output, and the PC where it was
// at the end of each slice of the stuck window: a jump or branch to itself,
// or a halt, with the registers unchanged; a loop that counts moves its PC
// and is not stuck) or at a fatal error of the machine, whose message is
// printed. romrun_report prints the one final line
//
//   <runner>: passed|failed|no result after N cycles at PC X in S s: M emulated MHz
//
// and gives the exit code: 0 passed, 1 failed, 2 no result (or an error).
// romrun_guard runs a runner's whole body the same way: a fatal error
// while it builds its machine ends it with the message and exit code 2.
//
// The monitors: the CP/M console (BDOS 2 and 9 through a port trap, a warm
// boot ends the program), a serial port (a byte register and a control
// register that sends it), a trap on a jump to itself at a success address,
// a register value when the PC reaches a trap, and a status byte in memory.
#pragma once

#include "emu/attotime.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "emu/timer.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

class test_machine;
class scoped_options;
class romrun_debugger;
struct game_driver;

enum romrun_verdict
{
	ROMRUN_GOING,
	ROMRUN_PASSED,
	ROMRUN_FAILED
};

class romrun_monitor
{
public:
	virtual ~romrun_monitor() = default;
	// After a slice; ROMRUN_GOING while the program has not said.
	virtual romrun_verdict check(running_device *cpu, uint64_t pc) = 0;
	// Bytes the program has output so far: new output means it is not stuck.
	virtual uint64_t output_count() const { return 0; }
	// The program has ended on its own: the run stops at once, mid-slice,
	// and counts the cycles up to the end.
	virtual bool ended() const { return false; }
	virtual uint64_t ended_at() const { return 0; }
	// Before the first slice, on the machine booted and reset.
	virtual void start(running_device *) {}
};

// Text the program prints, with the strings that decide.
class romrun_text_monitor : public romrun_monitor
{
public:
	romrun_text_monitor(std::vector<std::string> pass, std::vector<std::string> fail)
	    : m_pass(std::move(pass)), m_fail(std::move(fail))
	{
	}
	// Prints a character and keeps it.
	void put(char c);
	const std::string &text() const { return m_text; }
	// The output so far ends inside a line (romrun_report's after_partial_line).
	bool partial_line() const { return !m_text.empty() && m_text.back() != '\n'; }
	uint64_t output_count() const override { return m_text.size(); }
	romrun_verdict check(running_device *cpu, uint64_t pc) override;

protected:
	std::vector<std::string> m_pass, m_fail;
	std::string              m_text;
	bool                     m_ended = false;   // the program has ended on its own (a warm boot)
	uint64_t                 m_ended_at = 0;    // the cycles then
};

// The CP/M console: a write to port 0 calls BDOS function C (2: the
// character in E; 9: the string at DE up to '$'), one to port 1 is the warm
// boot. The runner's port handler calls port_write; the text decides at the
// warm boot (a failure text anywhere fails; else a pass text, or none asked,
// passes).
class romrun_cpm_console : public romrun_text_monitor
{
public:
	romrun_cpm_console(std::vector<std::string> pass, std::vector<std::string> fail)
	    : romrun_text_monitor(std::move(pass), std::move(fail))
	{
	}
	// bc_index, de_index: the CPU's state-table indexes; peek: the 64 KB it sees.
	void port_write(uint32_t port, running_device *cpu, int bc_index, int de_index, uint8_t (*peek)(uint32_t));
	bool ended() const override { return m_ended; }
	uint64_t ended_at() const override { return m_ended_at; }
	romrun_verdict check(running_device *cpu, uint64_t pc) override;
};

// A serial port: writing 81h to the control register sends the data
// register's byte. The text decides as soon as a pass or fail text appears.
class romrun_serial_port : public romrun_text_monitor
{
public:
	using romrun_text_monitor::romrun_text_monitor;
};

// A console whose program ends in a loop on itself: the loop's bytes at the
// PC of an instruction end the run (at once, counting the cycles up to its
// fetch).
// It fails on a failure text anywhere; else it passes on a pass text, or
// where none was asked for, and fails without one.
class romrun_loop_console : public romrun_text_monitor
{
public:
	romrun_loop_console(std::vector<uint8_t> loop, std::vector<std::string> fail)
	    : romrun_text_monitor({}, std::move(fail)), m_loop(std::move(loop))
	{
	}
	romrun_loop_console(std::vector<uint8_t> loop, std::vector<std::string> pass, std::vector<std::string> fail)
	    : romrun_text_monitor(std::move(pass), std::move(fail)), m_loop(std::move(loop))
	{
	}
	~romrun_loop_console() override;
	romrun_verdict check(running_device *cpu, uint64_t pc) override;
	bool ended() const override { return m_ended; }
	uint64_t ended_at() const override { return m_ended_at; }
	// Watches every instruction through the debugger's instruction hook, so
	// that the run ends at the first fetch of the loop, counting the cycles
	// up to there.
	void start(running_device *cpu) override;

private:
	static int instruction(running_device *device, offs_t pc);
	bool at_loop(running_device *cpu, uint64_t pc) const;

	std::vector<uint8_t> m_loop;
};

// A jump to itself at the success address (the generic PC, under mask). The
// exact trap watches every instruction through the debugger's instruction
// hook: the run ends as soon as the jump has brought the PC back to the
// address, and counts the cycles up to the PC's arrival there. Without
// exact (where a runner measures its host speed) the PC still at the
// address after two slices passes, counting the cycles to the slice's end.
// A PC held elsewhere is left to the stuck detection.
class romrun_success_trap : public romrun_monitor
{
public:
	explicit romrun_success_trap(uint64_t address, bool exact = true, uint64_t mask = ~uint64_t(0))
	    : m_address(address), m_mask(mask), m_exact(exact)
	{
	}
	~romrun_success_trap() override;
	void start(running_device *cpu) override;
	romrun_verdict check(running_device *cpu, uint64_t pc) override;
	bool ended() const override { return m_ended; }
	uint64_t ended_at() const override { return m_arrival; }

private:
	static int instruction(running_device *device, offs_t pc);

	uint64_t m_address, m_mask;
	bool     m_exact;
	int      m_seen = 0;
	bool     m_at = false;      // the last instruction was at the address
	bool     m_ended = false;
	uint64_t m_arrival = 0;
};

// When the PC stands at the trap: passed if the register holds the value.
class romrun_register_trap : public romrun_monitor
{
public:
	romrun_register_trap(uint64_t address, int reg_index, uint64_t value)
	    : m_address(address), m_reg(reg_index), m_value(value)
	{
	}
	romrun_verdict check(running_device *cpu, uint64_t pc) override;

private:
	uint64_t m_address;
	int      m_reg;
	uint64_t m_value;
};

// A status byte in the program space: one value passes, another fails.
class romrun_status_byte : public romrun_monitor
{
public:
	romrun_status_byte(offs_t address, uint8_t pass, uint8_t fail) : m_address(address), m_pass(pass), m_fail(fail) {}
	romrun_verdict check(running_device *cpu, uint64_t pc) override;

private:
	offs_t  m_address;
	uint8_t m_pass, m_fail;
};

// The status protocol of cartridge test programs: while the bytes at sig
// .. sig + 2 (after the status byte) hold DE B0 61, the status byte says
// 80h running, 81h "press reset" (done after reset_delay of emulated time),
// below 80h the result (0 passed). The text from the byte after the
// signature, up to a 0, is the program's output, printed at the end.
class romrun_cart_status : public romrun_monitor
{
public:
	explicit romrun_cart_status(offs_t status, attotime reset_delay = attotime_make(0, ATTOSECONDS_PER_SECOND / 10))
	    : m_status(status), m_reset_delay(reset_delay)
	{
	}
	romrun_verdict check(running_device *cpu, uint64_t pc) override;
	uint64_t output_count() const override { return m_changes; }
	// The space the status byte is in; the CPU's program space unless set.
	void set_space(address_space *space) { m_space = space; }
	// The status byte last seen (-1 before the signature appeared) and the text.
	int status() const { return m_last; }
	const std::string &text() const { return m_text; }
	int resets() const { return m_resets; }

private:
	offs_t      m_status;
	address_space *m_space = nullptr;
	attotime    m_reset_delay;
	attotime    m_reset_seen = attotime_never;
	int         m_last = -1;
	int         m_resets = 0;
	uint64_t    m_changes = 0;
	std::string m_text;
};

// The cycles a run may take where the runner's -limit is not given.
constexpr uint64_t ROMRUN_DEFAULT_LIMIT = 4000000000ull;

// A runner's default limit: its own, or DRUX_RUNNER_DEFAULT_LIMIT from the
// environment where that is set (so that a test reaches every runner's
// default in a moment).
uint64_t romrun_default_limit(uint64_t own = ROMRUN_DEFAULT_LIMIT);

struct romrun_setup
{
	const char *    name;                 // the runner's, for its messages
	test_machine *  machine;
	emu_timer *     slice_end;            // romrun_slice_timer's, made before the reset
	running_device *cpu;
	int             pc_index;             // the state-table index of the PC
	uint64_t        limit = ROMRUN_DEFAULT_LIMIT;   // cycles; ~0: the default too
	attotime        slice = attotime_make(0, ATTOSECONDS_PER_SECOND / 64);
	int             stuck_slices = 256;   // slices without output with the PC unchanged
};

struct romrun_outcome
{
	romrun_verdict verdict = ROMRUN_GOING;   // GOING: no result
	uint64_t       cycles = 0;
	uint64_t       pc = 0;
	double         seconds = 0;
	bool           stuck = false;
	std::string    error;                   // a fatal error's message, which ended the run
};

// The timer that ends each slice: allocate it while registration is open,
// before the machine's reset.
emu_timer *romrun_slice_timer(test_machine &machine);

// The machine's start steps (the debugger's after them, when one is given)
// and romrun_slice_timer's timer: all a runner does to its machine before
// the reset.
emu_timer *romrun_start_machine(test_machine &machine, romrun_debugger *debugger = nullptr);

romrun_outcome romrun_run(const romrun_setup &setup, const std::vector<romrun_monitor *> &monitors);

// The options of the runners that boot a system of the driver list:
//   [-system name] [-rompath dir] [-limit cycles] [-png file] <cart>
// The system must come from the source file given. False, after a message
// on stderr, for a bad command line or another family's system.
struct romrun_system_args
{
	uint64_t           limit = 0;
	const char *       system = nullptr;
	const char *       rompath = ".";
	const char *       png = nullptr;
	const char *       path = nullptr;
	const game_driver *driver = nullptr;
};
bool romrun_parse_system_args(const char *runner, const char *family, const char *source, int argc, char **argv,
                              romrun_system_args &args);

// The primary screen's last frame as a PNG file, as the snapshots write it.
bool romrun_save_frame(running_machine *machine, const char *path);

// Prints the final line (after a newline when the program's output did not
// end with one) and returns the exit code.
int romrun_report(const char *name, const romrun_outcome &outcome, bool after_partial_line);

// The message of an exception: a fatal error's own text, else what().
std::string romrun_error_text(const std::exception &e);

// Runs body and returns its exit code; a fatal error of the machine (or any
// other exception) that leaves it is printed as "<runner>: <message>" and
// gives exit code 2.
int romrun_guard(const char *name, const std::function<int()> &body);

// Reads a whole file of 1 to max bytes; false with a message on stderr.
bool romrun_read_image(const char *name, const char *path, size_t max, std::vector<uint8_t> &image);

// The runners' -baseline: a plain-array loop of count dependent byte
// accesses, one in four a write; the seconds it took (sink keeps the loop).
double romrun_plain_array_baseline(uint64_t count, uint32_t &sink);

// A whole number in C's notation (0x for hex).
bool romrun_parse_number(const char *text, uint64_t &value);

// The program's file: the first argument that is no option. True when arg
// is that (path set to it); false when it is an option or a second file.
bool romrun_take_path(const char *arg, const char *&path);

// The value of a hex digit, -1 for any other character.
inline int romrun_hex_digit(char c)
{
	return (c >= '0' && c <= '9')   ? c - '0'
	       : (c >= 'A' && c <= 'F') ? c - 'A' + 10
	       : (c >= 'a' && c <= 'f') ? c - 'a' + 10
	                                : -1;
}

// A number option's value: true when text is a number from low to high;
// else false after the message "<runner>: bad <option> <text><note>".
bool romrun_number_option(const char *runner, const char *option, const char *text, uint64_t &value,
                          uint64_t low = 0, uint64_t high = ~uint64_t(0), const char *note = "");

// The recompiling cores' -backend option: the back end "portable" or
// "native" names; else null after "<runner>: the native back end is not
// built on this host" or "<runner>: unknown back end '<text>'".
struct drcbe_interface;
const drcbe_interface *romrun_backend_option(const char *runner, const char *text);

// An image of size bytes at org fits below end; else false after the
// message "<runner>: <path> does not fit above <org>".
bool romrun_fits(const char *runner, const char *path, size_t size, uint64_t org, uint64_t end);

// The runners' -debug [-debugscript FILE]: the program stops before its
// first instruction in the debugger, whose OS side is the terminal console
// (commands from the standard input, or from the command file). A scheduled
// exit ("quit", or the end of the input) ends the run.
class romrun_debugger
{
public:
	romrun_debugger();
	~romrun_debugger();
	// Takes argv[i] (and the file name after -debugscript) when it is one of
	// the options, moving i past it; false when it is not.
	bool parse(int argc, char **argv, int &i);
	bool enabled() const { return m_enabled; }
	// Before the machine is made: the core options the debugger reads.
	void install();
	// After the machine's start steps, before its reset.
	void start(test_machine &machine);

	// argv[i] when it is one of the debugger's options or the program's file
	// (the first argument that is no option): true, i moved past what it
	// took; false for anything else.
	bool take_argument(int argc, char **argv, int &i, const char *&path);

private:
	bool                            m_enabled = false;
	std::string                     m_script;
	std::unique_ptr<scoped_options> m_options;
};

// A CPU choice of a runner whose choices differ in their machine alone.
struct romrun_cpu
{
	const char *       name;
	const game_driver *driver;
};

// The entry of a runner's table of CPU choices named, in any case; null
// when there is none of that name.
template<class Choice, size_t N>
const Choice *romrun_choice(const Choice (&choices)[N], const char *name)
{
	for (const Choice &choice : choices)
		if (strcasecmp(choice.name, name) == 0)
			return &choice;
	return nullptr;
}

// -cpu name: the choice of that name; else null after the message
// "<runner>: unknown CPU <name>", followed by " (<list>)" when list is given.
template<class Choice, size_t N>
const Choice *romrun_cpu_option(const char *runner, const Choice (&choices)[N], const char *name,
                                const char *list = nullptr)
{
	const Choice *choice = romrun_choice(choices, name);
	if (choice == nullptr && list != nullptr)
		std::fprintf(stderr, "%s: unknown CPU %s (%s)\n", runner, name, list);
	else if (choice == nullptr)
		std::fprintf(stderr, "%s: unknown CPU %s\n", runner, name);
	return choice;
}
