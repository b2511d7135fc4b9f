// bench_m68000.cpp - the 68000 core's speed at 68000 timing.
//
//   bench_m68000 [repeats]
//
// Assembles (with binutils-m68k-linux-gnu) two programs and runs each
// through `m68krun -cpu 68000 -pass X -baseline`, which prints the emulated
// MHz and, in the same run, the plain-array baseline: a loop making as many
// byte reads and writes as the run made bus accesses, with the ratio. The
// first is a CRC-32 over 64 KB, repeated (64 times unless given; each result
// checked against zlib's); the second mixes MOVEM, MULU and DIVU, shifts and
// bit instructions (65,536 steps a repeat, a quarter of the repeats), its
// result checked against the host's. The goal is at least 200 emulated MHz.
// A third program runs an FPU loop (FADD, FMUL, FSQRT, FDIV, FCMP and FBcc)
// on the 68040 and reports its emulated MHz; its constants are loaded with
// FMOVE.
#include "assembler.h"
#include "m68kcrc.h"
#include "m68kmix.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Runs one program through m68krun with its baseline; false when it failed.
bool run_program(const char *name, const std::string &source, asm_target target = ASM_M68000,
                 const char *cpu = "68000")
{
	const asm_outcome out = asm_assemble(target, source, 0);
	if (out.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_m68000: %s\n", out.message.c_str());
		return false;
	}
	char path[] = "/tmp/bench_m68000-XXXXXX";
	const int fd = mkstemp(path);
	if (fd < 0)
	{
		std::fprintf(stderr, "bench_m68000: no temporary file\n");
		return false;
	}
	close(fd);
	std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(out.program.bytes.data()),
	                                            std::streamsize(out.program.bytes.size()));
	char pass[16];
	std::snprintf(pass, sizeof(pass), "0x%x", out.program.labels.at("pass"));
	const std::string command = std::string("'" M68KRUN_PROGRAM "' '") + path + "' -cpu " + cpu + " -pass " + pass + " -baseline";
	std::printf("%s: %s\n", name, command.c_str());
	std::fflush(stdout);
	const int status = std::system(command.c_str());
	unlink(path);
	return status == 0;
}

// The FPU loop: each of `repeats` x 4096 turns makes six FPU instructions.
std::string fpu_loop_source(int repeats)
{
	return "\t.text\n\t.long 0x80000\n\t.long start\n\t.org 0x400\nstart:\n\tmove.l #" +
	       std::to_string(repeats * 4096) + R"(,%d7
	fmove.l #1,%fp0
	fmove.l #1,%fp1
loop:
	fadd.x %fp1,%fp0
	fmul.x %fp1,%fp0
	fmove.x %fp0,%fp2
	fsqrt.x %fp2,%fp2
	fdiv.x %fp1,%fp2
	fcmp.x %fp1,%fp0
	fbgt 1f
1:	subq.l #1,%d7
	bne.s loop
	move.b #1,0xfff00
pass:	bra.s pass
)";
}

} // anonymous namespace

int main(int argc, char **argv)
{
	const int repeats = argc > 1 ? std::atoi(argv[1]) : 64;
	if (repeats < 1 || repeats > 65536)
	{
		std::fprintf(stderr, "bench_m68000: repeats must be 1 to 65536\n");
		return 2;
	}
	const bool crc = run_program("crc", m68k_crc_source(repeats));
	const bool mix = run_program("mix", m68k_mix_source(repeats / 4 > 0 ? repeats / 4 : 1));
	const bool fpu = run_program("fpu loop (68040)", fpu_loop_source(repeats), ASM_M68040, "68040");
	std::printf("goal: 200 emulated MHz\n");
	return crc && mix && fpu ? 0 : 1;
}
