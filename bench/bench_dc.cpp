// bench_dc.cpp - the Dreamcast's emulation speed.
//
//   bench_dc [seconds]
//
// Runs `drux dc -nothrottle -video none -nosound -seconds_to_run N` (N = 60
// unless given) on our BIOS stand-in (tests/support/dcrom.h), whose SH-4
// program sends 2,000 textured triangles a frame through the channel-2 DMA
// into the tile accelerator and renders them into a 640 x 480 frame buffer
// while the ARM7 plays an AICA tone; beside it sh4run's bare SH-4 loop at
// 200 MHz for the same emulated time (systembench.h). A second row runs the
// same machine with the ARM7 playing and the SH-4 sleeping through each
// frame, drawing nothing: the two rows give the split between the render with
// its bus traffic and the rest. The goal is 0.8 times real time.
#include "dcrom.h"
#include "systembench.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double goal_percent = 80.0;

// A C loop for sh4run: about two instructions a turn, then exit(0).
std::string bare_loop(int seconds)
{
	const unsigned long turns = (unsigned long)(seconds * 200e6 / 3);
	return "void _start(void)\n"
	       "{ volatile unsigned long n = " + std::to_string(turns) + "UL; unsigned long i = n;\n"
	       "  while (i) { __asm__ volatile(\"\"); i--; }\n"
	       "  __asm__ volatile(\"mov #1, r3\\n mov #0, r4\\n trapa #0x17\"); for (;;) ; }\n";
}

double bare_percent(const std::string &dir, int seconds)
{
	const std::string source = bare_loop(seconds);
	bench_write_file(dir + "/bare.c", std::vector<uint8_t>(source.begin(), source.end()));
	if (std::system(("cd '" + dir + "' && sh4-linux-gnu-gcc -m4 -O1 -ffreestanding -nostdlib -static -o bare.elf bare.c").c_str()) != 0)
		return -1;
	return systembench_runner_percent("'" SH4RUN_PROGRAM "' '" + dir + "/bare.elf'", 200.0);
}

// Each frame: sleep until vblank-in, then (when drawing) send the list of
// 2,000 triangles built once in main RAM, sleeping until the DMA's end, and
// render it, sleeping until the render's end.
std::string sh4_program(bool draw)
{
	return std::string(draw ? "#define DRAW 1\n" : "#define DRAW 0\n") +
	       dc_ta_routines() + dc_sleep_routines() +
	       "void main(void)\n"
	       "{ u32 i, n; volatile u32 *p = (volatile u32 *)0x0C100000;\n"
	       "  start_arm();\n"
	       "  for (i = 0; i < 64 * 64; i++) HREG(0x04000000 + 2 * i) = (u16)(i * 0x1111 + (i >> 6) * 0x0841);\n"
	       "  frame_setup(0xFF203040);\n"
	       "  for (i = 0; i < 2000; i++)\n"
	       "  { float x0 = (float)((i * 37) % 600), y0 = (float)((i * 53) % 440);\n"
	       "    p[0] = 0x80000008u; p[1] = 0; p[2] = 0x20000000u | 3u << 3 | 3u; p[3] = (1u << 27) | (1u << 26);\n"
	       "    p[4] = p[5] = p[6] = p[7] = 0;\n"
	       "    p = vertex(p + 8, x0, y0, 0, 0, 0); p = vertex(p, x0 + 40, y0, 1, 0, 0); p = vertex(p, x0, y0 + 40, 0, 1, 1); }\n"
	       "  for (i = 0; i < 8; i++) *p++ = 0;\n"
	       "  n = (u32)p - 0x0C100000;\n"
	       "  sleep_irqs(1u << 3 | 1u << 19 | 1u << 2);\n"
	       "  dc_status(0x80, \"running\");\n"
	       "  for (;;)\n"
	       "  { sleep_until(1u << 3);\n"
	       "    if (!DRAW) continue;\n"
	       "    REG(0x005F8128) = 0x1000; REG(0x005F8144) = 0x80000000;\n"
	       "    ta_start(0x0C100000, n); sleep_until(1u << 19);\n"
	       "    REG(0x005F8020) = 0x1000; REG(0x005F8014) = 1; sleep_until(1u << 2); } }\n";
}

void add_rows(const std::string &base, int, std::vector<systembench_row> &rows)
{
	for (bool draw : { true, false })
	{
		std::string error;
		const std::vector<uint8_t> bios = dc_bios(sh4_program(draw), dc_tone_arm(), &error);
		if (bios.empty())
		{
			std::fprintf(stderr, "bench_dc: our BIOS does not build (gcc-sh4-linux-gnu, gcc-arm-none-eabi): %s\n",
			             error.c_str());
			return;
		}
		const std::string dir = base + (draw ? "/draw" : "/idle");
		std::system(("mkdir -p '" + dir + "/dc'").c_str());
		bench_write_file(dir + "/dc/dc101d_us.bin", bios);
		bench_write_file(dir + "/dc/dcus_ntsc.bin", dc_flash());
		rows.push_back({ draw ? "2,000 textured triangles a frame, ARM7 playing" : "no drawing, ARM7 playing", dir, "dc",
		                 "-rompath .", "bare SH-4 loop (sh4run)",
		                 [dir](int n) { return bare_percent(dir, n); }, goal_percent });
	}
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_dc", add_rows);
}
