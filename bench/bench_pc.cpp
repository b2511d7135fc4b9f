// bench_pc.cpp - the IBM XT's and the IBM AT's emulation speed.
//
//   bench_pc [seconds]
//
// Runs `drux ibm5160 -flop1 disk.img -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on the tests' busy BIOS stand-in
// (tests/support/pcbios.h, assembled here with nasm): timer 0 interrupting
// at 18.2 Hz, memory refresh by timer 1 and DMA channel 0 every 18 timer
// clocks, the colour card in 640 x 200 graphics with the program writing
// its video RAM, and floppy sectors read by DMA channel 2 one after the
// other. It prints the program's "Average speed" line, the fastest of three
// rounds that alternate with the baseline (systembench.h): the x86
// runner's 8088 running a plain LOOP for the same emulated time. The goal
// is at least 2,000 % (20 times real time): a 4.77 MHz 8088 of about
// 700,000 instructions a second with 200 colour-card lines of 640 pixels
// a frame and the DMA refresh cycles.
//
// Then the same BIOS on ibm5170 (tests/support/atbios.h lays it into the
// AT's even/odd images beside our 8042 program): a 6 MHz 80286 beside a
// 12 MHz I8042 polling its host, against the runner's 80286 on the LOOP
// (8 cycles a turn). Its goal is 1,000 %.
//
// Then ibmpcjr on a BIOS of ours (pcjr_busy_body below): timer 0
// interrupting at 18.2 Hz, the SN76496 sounding a tone, and the video in
// 320 x 200 four-colour graphics from a page of system RAM that the program
// writes all the time; against the runner's 8088 at 4.9 MHz. Its goal is
// 1,500 %.
//
// Then atvga on a program of ours (tests/support/pcvga.h): the VGA set to
// mode 13h by its registers and the whole 64,000 bytes redrawn after each
// retrace, the VGA drawing every frame from its four planes, against the
// runner's 80286 at 12 MHz on the LOOP. Its goal is 800 %.
//
// Then the Amstrad PC1512 (tests/support/amstradvideo.h): an 8 MHz 8086
// showing the 640 x 200 four-plane mode while the program writes its
// planes, against the 8088 on the LOOP at 8 MHz. Its goal is 1,200 %.
#include "amstradvideo.h"
#include "assembler.h"
#include "atbios.h"
#include "barex86.h"
#include "pcbios.h"
#include "pcvideoprog.h"
#include "pcvga.h"
#include "systembench.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

constexpr double goal_percent = 2000.0;
constexpr double clock_mhz = 4.772726;
constexpr double at_goal_percent = 1000.0;
constexpr double at_clock_mhz = 6.0;
constexpr double jr_goal_percent = 1500.0;
constexpr double jr_clock_mhz = 4.9;

// The CRTC at 40 columns, 100 rows of 2 lines.
std::string pcjr_crtc()
{
	static const unsigned regs[10] = { 0x38, 0x28, 0x2d, 0x0a, 0x7f, 0x06, 0x64, 0x70, 0x02, 0x01 };
	std::string s;
	for (unsigned r = 0; r < 10; r++)
		s += pc_port_out(0x3d4, r) + pc_port_out(0x3d5, regs[r]);
	return s;
}

// The PCjr's busy BIOS body: display and CPU page 7 (16 KB pages), the
// CRTC at 40 columns of 2-line rows, gate-array mode 0x0A, tone 1 of the
// SN76496 at N = 0xFE, and the window's words incremented one after the
// other for ever.
const std::string pcjr_busy_body = std::string(R"(
	mov word [8*4], tick
	mov word [8*4+2], 0xf000
	mov al, 0x36
	out 0x43, al
	xor al, al
	out 0x40, al
	out 0x40, al
	mov dx, 0x3df
	mov al, 0x3f
	out dx, al
)" + pcjr_crtc() + R"(
	mov dx, 0x3da
	in al, dx
	xor al, al
	out dx, al
	mov al, 0x0a
	out dx, al
	mov al, 0x8e
	out 0xc0, al
	mov al, 0x0f
	out 0xc0, al
	mov al, 0x90
	out 0xc0, al
	mov al, 0xfe
	out 0x21, al
	sti
	mov ax, 0xb800
	mov es, ax
	xor bp, bp
draw:
	inc word [es:bp]
	add bp, 2
	and bp, 0x3fff
	jmp draw
tick:
	push ax
	inc word [0x520]
	mov al, 0x20
	out 0x20, al
	pop ax
	iret
)");

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	const asm_outcome bios = pc_bios_assemble(pc_busy_body(false));
	if (seconds < SYSTEMBENCH_MIN_SECONDS || bios.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_pc: needs nasm and at least 7 seconds (a shorter run prints no average speed)\n%s", bios.message.c_str());
		return 1;
	}
	char dir[] = "/tmp/bench_pc.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/ibm5160' '" + base + "/ibm5170'").c_str());
	for (const auto &file : pc_rom_files("ibm5160", bios.program.bytes))
		bench_write_file(base + "/ibm5160/" + file.first, file.second);
	for (const auto &file : at_rom_files("ibm5170", bios.program.bytes))
		bench_write_file(base + "/ibm5170/" + file.first, file.second);
	bench_fill_rom_set(base, "ibm5160");
	bench_fill_rom_set(base, "ibm5170");
	const std::string disk = pc_test_floppy();
	bench_write_file(base + "/disk.img", std::vector<uint8_t>(disk.begin(), disk.end()));
	// LOOP taken: 17 cycles a turn on the 8088
	const systembench_row row = { "ibm5160", base, "ibm5160", "-rompath . -flop1 disk.img", "bare 8088 loop (x86run)",
		                          barex86_baseline(base, "8088", clock_mhz, 17), goal_percent };
	const systembench_row at_row = { "ibm5170", base, "ibm5170", "-rompath . -flop1 disk.img",
		                             "bare 80286 loop (x86run)", barex86_baseline(base, "80286", at_clock_mhz, 8),
		                             at_goal_percent };
	// the PCjr's 64 KiB "bios.rom" with our 8 KB at its top, and a font
	const asm_outcome jr_bios = pc_bios_assemble(pcjr_busy_body);
	if (jr_bios.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_pc: %s", jr_bios.message.c_str());
		return 1;
	}
	std::system(("mkdir -p '" + base + "/ibmpcjr'").c_str());
	std::vector<uint8_t> jr_rom(0x10000, 0xff);
	std::copy(jr_bios.program.bytes.begin(), jr_bios.program.bytes.end(), jr_rom.begin() + 0xe000);
	bench_write_file(base + "/ibmpcjr/bios.rom", jr_rom);
	bench_write_file(base + "/ibmpcjr/cga.chr", pc_test_font(0x1000));
	const systembench_row jr_row = { "ibmpcjr", base, "ibmpcjr", "-rompath .", "bare 8088 loop (x86run)",
		                             barex86_baseline(base, "8088", jr_clock_mhz, 17), jr_goal_percent };
	bool ran = systembench_run(row, seconds) & systembench_run(at_row, seconds) & systembench_run(jr_row, seconds);

	// atvga in mode 13h, drawing every frame
	const asm_outcome vga_bios = pc_bios_assemble(vga_program(kMode13, kEveryFrameFill));
	bool vga_ran = vga_bios.status == asm_status::ok;
	if (vga_ran)
	{
		std::system(("mkdir -p '" + base + "/atvga'").c_str());
		for (const auto &file : at_rom_files("atvga", vga_bios.program.bytes))
			bench_write_file(base + "/atvga/" + file.first, file.second);
		// the keyboard's 8051 idles on SJMP $ instead of running through its space
		std::vector<uint8_t> keyboard(0x2000);
		keyboard[0] = 0x80;
		keyboard[1] = 0xfe;
		bench_write_file(base + "/atvga/14166.bin", keyboard);
		bench_write_file(base + "/atvga/et4000.bin", std::vector<uint8_t>(0x8000));
		bench_write_file(base + "/atvga/wdbios.rom", std::vector<uint8_t>(0x2000));
		const systembench_row vga_row = { "atvga", base, "atvga", "-rompath .", "bare 80286 loop (x86run)",
			                              barex86_baseline(base, "80286", 12.0, 8), 800.0 };
		vga_ran = systembench_run(vga_row, seconds);
	}
	else
		std::fprintf(stderr, "%s", vga_bios.message.c_str());
	// pc1512: an 8 MHz 8086 showing the 640 x 200 four-plane mode while the
	// program draws on its planes (tests/support/amstradvideo.h), against
	// the 8088 on the LOOP at 8 MHz; goal 1,200 %
	{
		const asm_outcome planar = pc_bios_assemble(pc1512_planar_setup() + pc1512_planar_drawing());
		if (planar.status != asm_status::ok)
		{
			std::fprintf(stderr, "%s", planar.message.c_str());
			return 1;
		}
		std::system(("mkdir -p '" + base + "/pc1512'").c_str());
		for (const auto &file : pc1512_rom_files(planar.program.bytes))
			bench_write_file(base + "/pc1512/" + file.first, file.second);
		const systembench_row pc1512_row = { "pc1512", base, "pc1512", "-rompath .", "bare 8088 loop (x86run)",
			                                 barex86_baseline(base, "8088", 8.0, 17), 1200.0 };
		ran = systembench_run(pc1512_row, seconds) && ran;
	}
	std::system(("rm -rf '" + base + "'").c_str());
	return ran && vga_ran ? 0 : 1;
}
