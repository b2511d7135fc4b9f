// nesrun.cpp - runs an NES cartridge on the real machine, headless, and
// follows its status byte at 6000h.
//
//   nesrun [-system nes|nespal|dendy|famicom|famitwin|m82|drpcjr]
//          [-rompath dir] [-limit cycles] [-png file] <cart>
//
// Once 6001h-6003h hold DE B0 61 the byte at 6000h is the status: 80h
// running, 81h asks for a reset (pressed after 100 ms of emulated time),
// below 80h the result, 0 passed. The text from 6004h is printed at the
// end. The run ends when the status is final (exit code 0 passed, 1
// failed), or at the cycle limit or when the program is stuck (exit code
// 2); the last frame is written as a PNG when asked. nesrun is a front end
// of sysrun's run.
#include "emu/driver.h"
#include "sysrun.h"

namespace {

int run(int argc, char **argv)
{
	romrun_system_args args;
	args.limit = romrun_default_limit(1789772ull * 60);
	args.system = "nes";
	if (!romrun_parse_system_args("nesrun", "NES", "src/drux/drivers/nes.cpp", argc, argv, args))
		return 2;
	const sysrun_request request = sysrun_family_request("nesrun", args, 0x6000);
	return sysrun_run(request);
}

} // anonymous namespace

int main(int argc, char **argv)
{
	return sysrun_main("nesrun", [&] { return run(argc, argv); });
}
