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
// line; the last frame is written as a PNG when asked. The newer test
// cartridges report through the status byte at A000h instead (sysrun's
// -status), which decides as well. gbrun is a front end of sysrun's run.
#include "drux/machine/gb.h"
#include "emu/cpuintrf.h"
#include "emu/driver.h"
#include "emu/memory.h"
#include "sysrun.h"

namespace {

romrun_serial_port *serial;

// SC: a transfer started with 81h sends the byte in SB.
void gbrun_io_w(address_space *space, offs_t offset, uint8_t data)
{
	if (offset == 2 && (data & 0x81) == 0x81)
		serial->put(char(gb_get_state(space->machine)->io[1]));
	gb_io_w(space, offset, data);
}

int run(int argc, char **argv)
{
	romrun_system_args args;
	args.limit = romrun_default_limit(4194304ull * 120);
	args.system = "gameboy";
	if (!romrun_parse_system_args("gbrun", "Game Boy", "src/drux/drivers/gb.cpp", argc, argv, args))
		return 2;
	romrun_serial_port port({ "Passed" }, { "Failed" });
	serial = &port;
	sysrun_request request = sysrun_family_request("gbrun", args, 0xa000);
	request.monitors = { &port };
	request.newline_before_final = true;
	request.before = [](test_machine &harness) {
		memory_install_handler8(device_get_space(harness.device("maincpu"), ADDRESS_SPACE_PROGRAM), 0xff00, 0xff0f, 0, 0,
		                        nullptr, nullptr, gbrun_io_w, "gbrun_io_w", 0);
	};
	return sysrun_run(request);
}

} // anonymous namespace

int main(int argc, char **argv)
{
	return sysrun_main("gbrun", [&] { return run(argc, argv); });
}
