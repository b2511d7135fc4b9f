// bench_mc1000.cpp - the MC-1000's emulation speed.
//
//   bench_mc1000 [seconds]
//
// Runs `drux mc1000 -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on the tests' stand-in ROM (tests/support/
// mc1000rom.h, assembled here with pasmo) with a busy loop that fills the
// MC6847's 6 KB in its CG6 mode, against the bare Z80 at 3.58 MHz on the
// same loop for the same emulated time. The goal is 40 times real time.
#include "assembler.h"
#include "barez80.h"
#include "mc1000rom.h"
#include "systembench.h"
#include "tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The loop over a 6 KB buffer at base (VRAM at 8000 on the system, RAM on the bare Z80).
std::string busy_body(const char *base)
{
	return std::string("BUF equ ") + base + R"(
	ld a,098h
	out (080h),a
	xor a
	ld (status),a
	ld d,0
loop	ld hl,BUF
	ld bc,01800h
fill	ld a,l
	xor h
	add a,d
	ld (hl),a
	inc hl
	dec bc
	ld a,b
	or c
	jr nz,fill
	inc d
	jr loop
)";
}

std::vector<uint8_t> memory_image(0x10000, 0);

double bare_cpu_percent(int seconds)
{
	return barez80_percent(barez80_3579545_config, memory_image.data(), seconds);
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < SYSTEMBENCH_MIN_SECONDS)
	{
		std::fprintf(stderr, "bench_mc1000: needs at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	const asm_outcome rom = asm_assemble(ASM_Z80, mc1000_rom_source(busy_body("08000h")), 0xc000);
	const asm_outcome bare = asm_assemble(ASM_Z80, "status equ 0f000h\n\tld sp,0f800h\n" + busy_body("08000h"), 0);
	if (rom.status != asm_status::ok || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_mc1000: %s%s\n", rom.message.c_str(), bare.message.c_str());
		return 1;
	}
	std::copy(bare.program.bytes.begin(), bare.program.bytes.end(), memory_image.begin());
	temp_dir dir("bench_mc1000");
	bool ran = true;
	for (const auto &file : mc1000_rom_files(rom.program.bytes))
		ran = ran && dir.write("mc1000/" + file.first, std::string(file.second.begin(), file.second.end()));
	const systembench_row row = { "", dir.path(), "mc1000", "-rompath .", "bare Z80 on the same loop",
		                          bare_cpu_percent, 4000.0 };
	return ran && systembench_run(row, seconds) ? 0 : 1;
}
