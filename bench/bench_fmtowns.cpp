// bench_fmtowns.cpp - the FM Towns's emulation speed.
//
//   bench_fmtowns [seconds]
//
// Runs `drux fmtowns -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on a boot image of ours (tests/support/townsrom.h,
// assembled here with nasm) that sets a 768 x 512 screen with both layers
// shown in 16-bit colour, turns on all 1024 sprites and then loops with
// PIT counter 0 interrupting at 100 Hz, and prints the program's "Average
// speed" line, the fastest of three rounds that alternate with the baseline
// (systembench.h): the x86 runner's i386 running a plain LOOP for the same
// emulated time. The goal is at least 300 % (3 times real time): a 16 MHz
// 386, both layers redrawn every frame and the sprites every VBLANK.
#include "barex86.h"
#include "systembench.h"
#include "townsrom.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr double goal_percent = 300.0;
constexpr double clock_mhz = 16.0;

// The display set up, then interrupts from PIT counter 0 (IRQ 0).
const char *const busy_display = R"(
	; CRTC: 768 x 512, both layers over the whole screen
	mov si, crtc
	mov dx, 0x440
.crtc:
	mov al, [si]
	cmp al, 0xff
	je .crtc_done
	out dx, al
	add dx, 2
	mov ax, [si + 1]
	out dx, ax
	sub dx, 2
	add si, 3
	jmp .crtc
.crtc_done:
	; two layers of 16-bit colour, both shown
	mov dx, 0x448
	xor al, al
	out dx, al
	mov dx, 0x44a
	mov al, 0x1f
	out dx, al
	mov dx, 0xfda0
	mov al, 0x0f
	out dx, al
	; every sprite from 0 on
	mov dx, 0x450
	xor al, al
	out dx, al
	mov dx, 0x452
	out dx, al
	mov dx, 0x450
	mov al, 1
	out dx, al
	mov dx, 0x452
	mov al, 0x80
	out dx, al
	; the 8259s: edge, cascade, ICW4; master vectors 0x40, slave 0x48
	mov al, 0x11
	out 0x00, al
	mov al, 0x40
	out 0x02, al
	mov al, 0x80
	out 0x02, al
	mov al, 0x01
	out 0x02, al
	mov al, 0xfe
	out 0x02, al
	mov al, 0x11
	out 0x10, al
	mov al, 0x48
	out 0x12, al
	mov al, 0x07
	out 0x12, al
	mov al, 0x01
	out 0x12, al
	mov al, 0xff
	out 0x12, al
	mov word [0x40 * 4], tick
	mov word [0x40 * 4 + 2], 0
	; PIT counter 0: 100 Hz at 307.2 kHz, reaching IRQ 0
	mov al, 0x36
	out 0x46, al
	mov ax, 3072
	out 0x40, al
	mov al, ah
	out 0x40, al
	mov al, 1
	out 0x60, al
	mov byte [0x500], 0
	sti
.spin:
	inc dword [0x520]
	jmp .spin
tick:
	push ax
	inc word [0x510]
	mov al, 0x81
	out 0x60, al
	mov al, 0x20
	out 0x00, al
	pop ax
	iret
crtc:
	db 4
	dw 767
	db 8
	dw 1023
	db 9
	dw 0
	db 10
	dw 766
	db 11
	dw 0
	db 12
	dw 766
	db 13
	dw 0
	db 14
	dw 1020
	db 15
	dw 0
	db 16
	dw 1020
	db 0xff
)";

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	const std::vector<uint8_t> boot = towns_boot_image(busy_display);
	if (seconds < SYSTEMBENCH_MIN_SECONDS || boot.empty())
	{
		std::fprintf(stderr, "bench_fmtowns: needs nasm and at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	char dir[] = "/tmp/bench_fmtowns.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/fmtowns'").c_str());
	for (const auto &file : towns_rom_files("fmtowns", boot))
		bench_write_file(base + "/fmtowns/" + file.first, file.second);
	// LOOP taken: 11 cycles a turn on the 386
	const systembench_row row = { "", base, "fmtowns", "-rompath .", "bare i386 loop (x86run)",
		                          barex86_baseline(base, "i386", clock_mhz, 11), goal_percent };
	const bool ran = systembench_run(row, seconds);
	if (!std::getenv("BENCH_KEEP"))
		std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
