// sysrun.h - the system runner's run: a system of the driver list booted
// headless (no window, no sound device) until its program's verdict, as
// the runners sysrun, gbrun and nesrun run it.
//
// The verdict comes from the status byte of the cartridge test programs
// (romrun_cart_status) at ADDR of a space, from the bytes the program
// writes to ADDR of a space (a line "Passed" or "Failed" decides), or from
// the front end's own monitors. The run also ends after N frames of the
// first screen, at a limit of emulated seconds or of main-CPU cycles, when
// the program is stuck, or at a fatal error of the machine; then with the
// runner's final line and exit code (romrun_report).
#pragma once

#include "sysmachine.h"
#include "romrun.h"

#include <functional>
#include <string>
#include <vector>

struct game_driver;

// ADDR[:SPACE]: SPACE is program, io or data of the main CPU, or TAG.SPACE
// for the CPU of that tag.
struct sysrun_place
{
	uint64_t    address = 0;
	std::string space = "program";
	bool        given = false;
};

// Parses ADDR[:SPACE] (ADDR in hex); false after "<runner>: bad <option> ...".
bool sysrun_parse_place(const char *runner, const char *option, const char *text, sysrun_place &place);

struct sysrun_request
{
	const char *              runner = "sysrun";
	const game_driver *       driver = nullptr;
	sys_machine::option_list  options;       // core and media options; sound off unless -wav
	uint64_t                  frames = 0;    // 0: no frame count
	uint64_t                  seconds = 0;   // emulated; 0: none
	uint64_t                  cycles = 0;    // of the main CPU; 0: none
	sysrun_place              status, out;
	bool                      out_stdout = false;   // -out stdout: what the system prints decides
	const char *              png = nullptr;
	// The front end's own handlers, installed with registration open, and
	// its own monitors.
	std::function<void(test_machine &)> before;
	std::vector<romrun_monitor *>       monitors;
	// The final line comes after a newline where the output printed does
	// not end a line, or always (gbrun's way).
	bool newline_before_final = false;
};

// The request of a runner of one family (gbrun, nesrun): the system, ROM
// path, cartridge, cycle limit and PNG of its command line, and its status
// byte in the main CPU's program space.
sysrun_request sysrun_family_request(const char *runner, const romrun_system_args &args, uint64_t status);

// The program's main: the driver list registered, the body run under
// romrun_guard.
int sysrun_main(const char *runner, const std::function<int()> &body);

// Boots the system, runs it and prints the final line; the exit code.
int sysrun_run(const sysrun_request &request);

// sysrun's command line, argv[1] the system: the request, or false after a
// message (usage, an unknown system or option, a bad value).
bool sysrun_parse_command_line(int argc, char **argv, sysrun_request &request);
