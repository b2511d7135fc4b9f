// bench_saturn.cpp - the Saturn's emulation speed.
//
//   bench_saturn [seconds]
//
// Runs `drux saturn -rompath . -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on the BIOS of ours
// (saturnrom.h) and prints its "Average speed" line, the fastest of three
// rounds that alternate with the baseline (systembench.h): the SH-2 runner
// running a plain loop at 28.6 MHz for the same emulated time. The BIOS
// turns the display on with the four cell planes and the rotation plane
// enabled (NBG0 as a bitmap), releases the slave and the 68000, and keeps
// both SH-2s busy: the master moves the scroll registers every pass, the
// slave counts in work RAM-H. The goal is at least 200 % (2 times real
// time): two SH-2s at 28.6 MHz, the 68000 and the SCSP beside them, and up
// to seven priority passes over a 320 x 224 frame each frame.
#include "saturnrom.h"
#include "systembench.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr double goal_percent = 200.0;
constexpr double clock_mhz = 28.6364;
constexpr uint32_t bare_origin = 0x10000;

const char *const master_load = R"(
	st16 0x05F80000,0x8000
	st16 0x05F80020,0x001F
	st16 0x05F80028,0x0002
	li r3,load_sound
	jsr @r3
	nop
	smpc 6
	smpc 2
	li r5,0
.Lframe:
	add #1,r5
	li r1,0x05F80070
	mov.w r5,@r1
	li r1,0x05F80080
	mov.w r5,@r1
	li r1,0x05F80090
	mov.w r5,@r1
	bra .Lframe
	nop
)";

const char *const slave_load = R"(
	li r1,RESULTS + 128
.Lcount:
	mov.l @r1,r0
	add #1,r0
	mov.l r0,@r1
	bra .Lcount
	nop
)";

// DT, three NOPs and a taken BF: seven cycles a turn (an odd length, so
// that the runner's slices do not all end at one PC); then exit(0) through
// the runner's TRAPA #17h call.
std::string bare_source(int seconds)
{
	const uint64_t turns = uint64_t(seconds * clock_mhz * 1e6 / 7);
	return "\tmov.l k_turns,r0\n1:\tdt r0\n\tnop\n\tnop\n\tnop\n\tbf 1b\n\tmov #1,r3\n\tmov #0,r4\n\ttrapa #0x17\n2:\tbra 2b\n\tnop\n"
	       "\t.align 2\nk_turns:\t.long " + std::to_string(turns) + "\n";
}

// A static big-endian ELF32 SH program: one loadable segment at its entry.
std::vector<uint8_t> sh_elf(uint32_t address, const std::vector<uint8_t> &code)
{
	std::vector<uint8_t> out(84, 0);
	auto put = [&](size_t at, uint32_t v, int bytes) {
		for (int i = 0; i < bytes; i++)
			out[at + size_t(i)] = uint8_t(v >> (8 * (bytes - 1 - i)));
	};
	out[0] = 0x7f, out[1] = 'E', out[2] = 'L', out[3] = 'F', out[4] = 1, out[5] = 2, out[6] = 1;
	put(16, 2, 2);    // executable
	put(18, 42, 2);   // SuperH
	put(20, 1, 4);
	put(24, address, 4);
	put(28, 52, 4);   // program header
	put(40, 52, 2);
	put(42, 32, 2);
	put(44, 1, 2);
	put(52, 1, 4);    // PT_LOAD
	put(56, 84, 4);
	put(60, address, 4);
	put(64, address, 4);
	put(68, uint32_t(code.size()), 4);
	put(72, uint32_t(code.size()), 4);
	put(76, 7, 4);
	out.insert(out.end(), code.begin(), code.end());
	return out;
}

void add_rows(const std::string &base, int seconds, std::vector<systembench_row> &rows)
{
	std::string error;
	saturn_bios_parts parts;
	parts.master = master_load;
	parts.slave = slave_load;
	const std::vector<uint8_t> bios = saturn_bios_image(parts, &error);
	const asm_outcome bare = asm_assemble(ASM_SH2, bare_source(seconds), bare_origin);
	if (bios.empty() || bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_saturn: %s%s\n", error.c_str(), bare.message.c_str());
		return;
	}
	std::filesystem::create_directories(base + "/saturn");
	bench_write_file(base + "/saturn/sega_101a.bin", bios);
	bench_write_file(base + "/bare.elf", sh_elf(bare_origin, bare.program.bytes));
	const std::string runner = "'" SH2RUN_PROGRAM "' -cpu sh2 '" + base + "/bare.elf'";
	rows.push_back({ "", base, "saturn", "-rompath .", "bare SH-2 loop (sh2run)",
	                 [runner](int) { return systembench_runner_percent(runner, clock_mhz); }, goal_percent });
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_saturn", add_rows);
}
