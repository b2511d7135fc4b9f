// amigarom.h - the Kickstart stand-in of the Amiga tests and benchmark: a
// 68000 program of the test's own, assembled with GNU as at FC0000 into the
// 256 KB file "315093-02.u6" (Kickstart 1.3, the default BIOS; the checksum
// warning is expected), behind a start that takes the reset vectors,
// switches the boot-ROM overlay off through CIA-A, quietens the chip set,
// points every exception at a trap that reports failure and sets the status
// byte to running.
#pragma once

#include "systest.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The status byte (sysrun -status 400): 0x80 with DE B0 61 behind it while
// running, 0 when done, 0x7F after an unexpected exception, whose stacked PC
// is then at kAmigaTrapPc.
const uint32_t kAmigaStatus = 0x400;
const uint32_t kAmigaTrapPc = 0x408;
const uint32_t kKickstartBase = 0xfc0000;
const uint32_t kKickstartSize = 0x40000;
const char *const kKickstartFile = "315093-02.u6";

// The start, at FC0000; the program follows it at the label main.
inline const char *const amiga_rom_start = R"(
	.long 0x00080000         | the supervisor stack: the top of 512 KB
	.long start
start:
	move.w #0x2700,%sr
	move.b #0x03,0xbfe201    | CIA-A DDRA: overlay and LED lines out
	move.b #0x00,0xbfe001    | overlay off, LED on
	lea 0x80000,%sp
	move.w #0x7fff,0xdff09a  | INTENA: none
	move.w #0x7fff,0xdff09c  | INTREQ: none
	move.w #0x7fff,0xdff096  | DMACON: none
	lea 8,%a0                | vectors 2-63 to the trap
	move.w #61,%d0
1:	move.l #unexpected,(%a0)+
	dbra %d0,1b
	move.l #0x80deb061,0x400
	clr.l 0x404
	bra main
unexpected:
	move.l 2(%sp),0x408      | the stacked PC (group 1 and 2 frames)
	move.b #0x7f,0x400
2:	stop #0x2700
	bra.s 2b
main:
)";

// The end of a program that has passed: the status byte 0, then idle.
inline const char *const amiga_rom_done = R"(
	clr.b 0x400
99:	bra.s 99b
)";

// The Kickstart file holding the start and the program; empty (with a test
// failure) when it does not assemble.
inline std::vector<uint8_t> amiga_kickstart(const std::string &program)
{
	std::vector<uint8_t> rom = sys_assemble(ASM_M68000, amiga_rom_start + program, kKickstartBase);
	if (rom.empty())
		return rom;
	if (rom.size() > kKickstartSize)
	{
		ADD_FAILURE() << "the program does not fit the 256 KB Kickstart";
		return {};
	}
	rom.resize(kKickstartSize, 0xff);
	return rom;
}

// The a500 family's ROM set with the Kickstart in it.
inline sys_setup amiga_setup(const std::vector<uint8_t> &kickstart, const sys_machine::option_list &options = {})
{
	sys_setup how;
	how.roms = { { kKickstartFile, kickstart } };
	how.options = options;
	return how;
}

// In a test body: m, the system booted with the Kickstart of the program
// (fails the test when the program does not assemble).
#define AMIGA_BOOT(m, system, program, ...)                                      \
	const std::vector<uint8_t> kick_ = amiga_kickstart(program);                 \
	if (kick_.empty())                                                           \
		FAIL() << "our 68000 program did not assemble";                          \
	sys_machine m(system, amiga_setup(kick_, ##__VA_ARGS__))
