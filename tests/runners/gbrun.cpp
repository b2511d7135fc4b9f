// gbrun.cpp - runs a Game Boy cartridge on the real machine, headless, and
// prints every byte it shifts out through the serial port.
//
//   gbrun [-system gameboy|gbpocket|gblight|gbcolor|supergb|megaduck]
//         [-rompath dir] [-limit cycles] [-png file] <cart>
//
// The machine is the system of the driver list with its boot ROM from the
// ROM path (the Pocket, Light and MegaDuck need none). The run ends when the
// cartridge has sent "Passed" (exit code 0) or "Failed" (exit code 1), at
// the cycle limit or when it is stuck (exit code 2), with the runner's final
// line; the last frame is written as a PNG when asked.
#include "drux/druxhooks.h"
#include "drux/druxopts.h"
#include "drux/machine/gb.h"
#include "emu/cpu/lr35902/lr35902.h"
#include "emu/corehooks.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/emuopts.h"
#include "emu/fileio.h"
#include "emu/memory.h"
#include "emu/runloop.h"
#include "emu/video.h"
#include "lib/util/options.h"
#include "lib/util/png.h"
#include "gbmachine.h"
#include "romrun.h"
#include "testmachine.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

romrun_serial_port *serial;

// SC: a transfer started with 81h sends the byte in SB.
void gbrun_io_w(address_space *space, offs_t offset, uint8_t data)
{
	if (offset == 2 && (data & 0x81) == 0x81)
		serial->put(char(gb_get_state(space->machine)->io[1]));
	gb_io_w(space, offset, data);
}

} // anonymous namespace

int main(int argc, char **argv)
{
	druxhooks_register(&corehooks);
	corehooks_set_driver_list(driver_list);
	romrun_system_args args;
	args.limit = 4194304ull * 120;
	args.system = "gameboy";
	if (!romrun_parse_system_args("gbrun", "Game Boy", "src/drux/drivers/gb.cpp", argc, argv, args))
		return 2;
	const game_driver *driver = args.driver;
	const char *path = args.path, *rompath = args.rompath, *png = args.png;
	const uint64_t limit = args.limit;

	romrun_serial_port port({ "Passed" }, { "Failed" });
	serial = &port;
	int code;
	{
		emu_timer *slice_end = nullptr;
		running_device *cpu = nullptr;
		gb_machine gb(driver, { { "rompath", rompath }, { "cart", path }, { "sound", "0" } }, [&](test_machine &harness) {
			slice_end = romrun_slice_timer(harness);
			cpu = harness.device("maincpu");
			memory_install_handler8(device_get_space(cpu, ADDRESS_SPACE_PROGRAM), 0xff00, 0xff0f, 0, 0, nullptr,
			                        nullptr, gbrun_io_w, "gbrun_io_w", 0);
		});
		test_machine &harness = gb.harness();

		romrun_setup setup = { "gbrun", &harness, slice_end, cpu, LR35902_PC, limit };
		const romrun_outcome outcome = romrun_run(setup, { &port });
		if (png != nullptr && !romrun_save_frame(harness, png))
			std::fprintf(stderr, "gbrun: cannot write %s\n", png);
		code = romrun_report("gbrun", outcome, true);
	}
	return code;
}
