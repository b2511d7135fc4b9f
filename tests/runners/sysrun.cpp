// sysrun.cpp - boots a system of the driver list headless (no window, no
// sound device) and reads its program's verdict.
//
//   sysrun SYSTEM [-cart FILE | -flop1 FILE | -cass FILE | ... the system's media options]
//          (the first of numbered slots also by its plain name: -cart for -cart1)
//          [-rompath DIR] [-bios NAME] [-frames N | -limit SECONDS]
//          [-status ADDR[:SPACE]] [-out ADDR[:SPACE]] [-png FILE] [-wav FILE]
//
// -status ADDR: the status byte of the cartridge test programs (DE B0 61 at
// ADDR+1..ADDR+3; 80h running, 81h asks for a reset, pressed after 100 ms
// of emulated time, below 80h the result, 0 passed; the text from ADDR+4
// printed at the end). -out ADDR: every byte the program writes to ADDR
// goes to standard output, and a line "Passed" or "Failed" decides. SPACE
// is program (the default), io or data of the main CPU, or TAG.SPACE for
// the CPU of that tag. The run also ends after N frames of the first
// screen or S emulated seconds (60 unless -frames or -limit is given), when
// the program is stuck, or at a fatal error of the machine; always with
// the runners' final line and exit code (0 passed, 1 failed, 2 no result or
// an error with its message). -png writes the last frame, -wav the sound.
#include "sysrun.h"

int main(int argc, char **argv)
{
	return sysrun_main("sysrun", [&] {
		sysrun_request request;
		if (!sysrun_parse_command_line(argc, argv, request))
			return 2;
		return sysrun_run(request);
	});
}
