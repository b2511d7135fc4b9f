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
// 2); the last frame is written as a PNG when asked.
#include "drux/druxhooks.h"
#include "drux/druxopts.h"
#include "emu/corehooks.h"
#include "emu/cpu/m6502/m6502.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/fileio.h"
#include "emu/video.h"
#include "lib/util/png.h"
#include "gbmachine.h"
#include "romrun.h"
#include "testmachine.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
	druxhooks_register(&corehooks);
	corehooks_set_driver_list(driver_list);
	romrun_system_args args;
	args.limit = 1789772ull * 60;
	args.system = "nes";
	if (!romrun_parse_system_args("nesrun", "NES", "src/drux/drivers/nes.cpp", argc, argv, args))
		return 2;
	const game_driver *driver = args.driver;
	const char *path = args.path, *rompath = args.rompath, *png = args.png;
	const uint64_t limit = args.limit;

	romrun_cart_status status(0x6000);
	int code;
	try
	{
		emu_timer *slice_end = nullptr;
		running_device *cpu = nullptr;
		gb_machine nes(driver, { { "rompath", rompath }, { "cart", path }, { "sound", "0" } }, [&](test_machine &harness) {
			slice_end = romrun_slice_timer(harness);
			cpu = harness.device("maincpu");
		});
		test_machine &harness = nes.harness();
		romrun_setup setup = { "nesrun", &harness, slice_end, cpu, M6502_PC, limit };
		const romrun_outcome outcome = romrun_run(setup, { &status });
		if (!status.text().empty())
			std::printf("%s\n", status.text().c_str());
		if (png != nullptr && !romrun_save_frame(harness, png))
			std::fprintf(stderr, "nesrun: cannot write %s\n", png);
		code = romrun_report("nesrun", outcome, false);
	}
	catch (const std::exception &e)
	{
		std::fprintf(stderr, "nesrun: %s\n", e.what());
		return 2;
	}
	return code;
}
