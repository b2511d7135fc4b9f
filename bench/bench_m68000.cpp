// bench_m68000.cpp - the 68000 core's speed at 68000 timing.
//
//   bench_m68000 [repeats]
//
// Assembles (with binutils-m68k-linux-gnu) a CRC-32 over 64 KB, repeated
// (64 times unless given; each result checked against zlib's), and runs it
// through `m68krun -cpu 68000 -pass X -baseline`, which prints the emulated
// MHz and, in the same run, the plain-array baseline: a loop making as many
// byte reads and writes as the run made bus accesses, with the ratio. The
// goal is at least 200 emulated MHz.
#include "assembler.h"
#include "m68kcrc.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

int main(int argc, char **argv)
{
	const int repeats = argc > 1 ? std::atoi(argv[1]) : 64;
	if (repeats < 1 || repeats > 65536)
	{
		std::fprintf(stderr, "bench_m68000: repeats must be 1 to 65536\n");
		return 2;
	}
	const asm_outcome out = asm_assemble(ASM_M68000, m68k_crc_source(repeats), 0);
	if (out.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_m68000: %s\n", out.message.c_str());
		return 2;
	}
	char path[] = "/tmp/bench_m68000-XXXXXX";
	const int fd = mkstemp(path);
	if (fd < 0)
	{
		std::fprintf(stderr, "bench_m68000: no temporary file\n");
		return 2;
	}
	close(fd);
	std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(out.program.bytes.data()),
	                                            std::streamsize(out.program.bytes.size()));
	char pass[16];
	std::snprintf(pass, sizeof(pass), "0x%x", out.program.labels.at("pass"));
	const std::string command = std::string("'" M68KRUN_PROGRAM "' '") + path + "' -cpu 68000 -pass " + pass + " -baseline";
	std::printf("%s\n", command.c_str());
	std::fflush(stdout);
	const int status = std::system(command.c_str());
	unlink(path);
	std::printf("goal: 200 emulated MHz\n");
	return status == 0 ? 0 : 1;
}
