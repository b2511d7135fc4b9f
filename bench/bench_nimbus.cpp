// bench_nimbus.cpp - the RM Nimbus's emulation speed.
//
//   bench_nimbus [seconds]
//
// Runs `drux nimbus -nothrottle -video none -nosound -seconds_to_run N` (N =
// 60 unless given) on the tests' BIOS stand-in (tests/support/nimbusrom.h,
// assembled here with nasm) drawing the high-resolution screen row by row,
// 40 pixel-data writes of 16 pixels a row through the video ports, and
// sending a byte through the 8031 link after every screen, while the 8031
// stand-in polls the link; against the x86 runner's 80186 running a plain
// LOOP for the same emulated time at 10 MHz. The goal is at least 1,500 %
// (15 times real time): 200,000 80186 cycles and 18,432 8031 machine cycles
// a frame, 250 lines updated one by one, every pixel written through I/O
// port handlers.
#include "assembler.h"
#include "barex86.h"
#include "nimbusrom.h"
#include "systembench.h"

#include <cstdio>
#include <string>

namespace {

constexpr double goal_percent = 1500.0;
constexpr double clock_mhz = 10.0;

const char kDrawBody[] = R"(
	mov ax, 0x10          ; high resolution
	out 0x26, ax
	xor ax, ax            ; write mode 0: 16 pixels of one bit a write
	out 0x22, ax
	mov ax, 0x4c          ; foreground 12 on background 4
	out 0x24, ax
	xor bp, bp
screen:
	xor bx, bx
row:
	mov ax, bx
	out 0x0c, ax          ; Y
	mov ax, 0xffff
	out 0x02, ax          ; X = -1: each write steps it first
	mov cx, 40
	mov ax, bx
	add ax, bp
pixels:
	out 0x1a, ax
	rol ax, 1
	loop pixels
	inc bx
	cmp bx, 250
	jne row
	mov ax, bp
	out 0xc0, al          ; a byte to the 8031, its answer back
	in al, 0xc0
	inc bp
	jmp screen
)";

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_nimbus", [](const std::string &base, int, std::vector<systembench_row> &rows) {
		const asm_outcome bios = asm_assemble(ASM_X86_16, nimbus_bios_source(kDrawBody), 0);
		const asm_outcome iou = asm_assemble(ASM_AS31, nimbus_iou_echo_source(), 0);
		if (bios.status != asm_status::ok || iou.status != asm_status::ok)
		{
			std::fprintf(stderr, "bench_nimbus: needs nasm and as31\n%s%s", bios.message.c_str(), iou.message.c_str());
			return;
		}
		std::system(("mkdir -p '" + base + "/nimbus'").c_str());
		for (const auto &file : nimbus_roms(bios.program.bytes, iou.program.bytes))
			bench_write_file(base + "/nimbus/" + file.first, file.second);
		bench_fill_rom_set(base, "nimbus");
		// LOOP taken: 16 cycles a turn on the 80186
		rows.push_back({ "", base, "nimbus", "-rompath .", "bare 80186 loop at 10 MHz (x86run)",
		                 barex86_baseline(base, "80186", clock_mhz, 16), goal_percent });
	});
}
