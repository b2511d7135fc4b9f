// bench_coleco.cpp - the ColecoVision's and the Adam's emulation speed.
//
//   bench_coleco [seconds]
//
// Runs `drux coleco` and `drux adam -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on the tests' stand-in ROMs
// (tests/support/colecorom.h, assembled here with pasmo) with a busy loop:
// it rewrites 256 bytes of video RAM, sweeps the SN76489A's tone period and
// writes 256 bytes of RAM each turn. The ColecoVision runs it from a
// cartridge that our BIOS starts (with the frame NMI); the Adam from its
// word-processor ROM, its RAM writes going to upper internal RAM, where each
// one is checked against the control blocks. Each prints the program's
// "Average speed" line, the fastest of three rounds that alternate with the
// baseline (systembench.h): the bare Z80 at 3.58 MHz running the same loop
// for the same emulated time. Goals: coleco 50 times real time, adam 40.
#include "assembler.h"
#include "barez80.h"
#include "colecorom.h"
#include "systembench.h"
#include "tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The busy loop; VDP and RAM at the given ports and address.
std::string busy_body(const char *vdp_data, const char *vdp_control, const char *ram)
{
	return std::string("VDPD equ ") + vdp_data + "\nVDPC equ " + vdp_control + "\nRAM equ " + ram + R"(
loop:	xor a
	out (VDPC), a
	ld a, 58h
	out (VDPC), a
	ld b, 0
fill:	ld a, b
	out (VDPD), a
	djnz fill
	ld hl, RAM
	ld b, 0
wr:	ld (hl), b
	inc hl
	djnz wr
	ld a, (RAM + 300h)
	inc a
	ld (RAM + 300h), a
	and 0fh
	or 80h
	out (0ffh), a
	ld a, (RAM + 300h)
	rrca
	rrca
	rrca
	rrca
	and 3fh
	out (0ffh), a
	jr loop
)";
}

std::vector<uint8_t> memory_image(0x10000, 0);

double bare_cpu_percent(int seconds)
{
	return barez80_percent(barez80_3579545_config, memory_image.data(), seconds);
}

bool assemble(const std::string &source, uint32_t org, std::vector<uint8_t> *bytes)
{
	const asm_outcome out = asm_assemble(ASM_Z80, source, org);
	if (out.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_coleco: %s\n", out.message.c_str());
		return false;
	}
	*bytes = out.program.bytes;
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < SYSTEMBENCH_MIN_SECONDS)
	{
		std::fprintf(stderr, "bench_coleco: needs at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	std::vector<uint8_t> bios, cart, wp, bare;
	const std::string cart_source = "\torg 8000h\n\tdb 0aah, 55h\n\tds 800ah - $, 0\n\tdw loop\n" +
	                                busy_body("0beh", "0bfh", "6100h");
	const std::string wp_source = "\torg 0\n\tdi\n\tld sp, 0f700h\n" + busy_body("0a0h", "0a1h", "9000h");
	if (!assemble(colecorom::bios_source(1, 254), 0, &bios) || !assemble(cart_source, 0x8000, &cart) ||
	    !assemble(wp_source, 0, &wp) || !assemble("\torg 0\n" + busy_body("0beh", "0bfh", "9000h"), 0, &bare))
		return 1;
	bios.resize(0x2000, 0xff);
	std::copy(bare.begin(), bare.end(), memory_image.begin());

	temp_dir dir("bench_coleco");
	bool ran = dir.write("coleco/coleco.rom", std::string(bios.begin(), bios.end())) &&
	           dir.write("game.rom", std::string(cart.begin(), cart.end())) &&
	           dir.write("adam/wp.rom", std::string(wp.begin(), wp.end()) + std::string(0x8000 - wp.size(), '\xff')) &&
	           dir.write("adam/os7.rom", std::string(bios.begin(), bios.end())) &&
	           dir.write("adam/eos.rom", std::string(0x2000, '\xff'));
	const systembench_row rows[] = {
		{ "coleco", dir.path(), "coleco", "-rompath . -cart game.rom", "bare Z80 on the same loop", bare_cpu_percent,
		  5000.0 },
		{ "adam", dir.path(), "adam", "-rompath .", "bare Z80 on the same loop", bare_cpu_percent, 4000.0 },
	};
	for (const systembench_row &row : rows)
		ran = ran && systembench_run(row, seconds);
	return ran ? 0 : 1;
}
