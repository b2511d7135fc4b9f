// bench_saturn.cpp - the Saturn's emulation speed.
//
//   bench_saturn [seconds]
//
// Runs `drux saturn -rompath . -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on the BIOS of ours
// (saturnrom.h) and prints its "Average speed" line, the fastest of three
// rounds that alternate with the baseline (systembench.h): the SH-2 runner
// running a plain loop at 28.6 MHz for the same emulated time. Two loads:
// our BIOS drawing three cell planes, a bitmap and the rotation plane; and
// the same with a VDP1 list of 500 textured, Gouraud-shaded quads plotted
// every frame and a CD stream: a data track read at 150 sectors a second
// and moved through the data port by the master. Each releases the slave and the 68000 and keeps both SH-2s
// busy. The goal is at least 200 % (2 times real
// time): two SH-2s at 28.6 MHz, the 68000 and the SCSP beside them, and up
// to seven priority passes over a 320 x 224 frame each frame.
#include "cdimagefile.h"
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

// The planes: cycle patterns granting every scroll plane its name and
// character reads, NBG0 a 512 x 256 bitmap of 256 colours, NBG1-3 cell
// planes of 16 colours and the rotation plane over VRAM filled with
// scattered words, its parameter table at 0x10000 sheared so every dot is
// sampled; priorities 1-5, zoom 1 on NBG0/1.
const char *const planes_setup = R"(
	li r1,0x05E00000
	li r4,0x9E3779B1
	li r6,0x85EBCA77
	li r5,0x20000
.Lvr:	mov.l r4,@r1
	add r6,r4
	add #4,r1
	dt r5
	bf .Lvr
	li r1,0x05F00000
	li r4,0x12345
	li r5,1024
.Lcr:	mov.w r4,@r1
	add #2,r1
	add #37,r4
	dt r5
	bf .Lcr
	li r1,0x05E10000
	mov #0,r0
	li r5,24
.Lrt:	mov.l r0,@r1
	add #4,r1
	dt r5
	bf .Lrt
	st32 0x05E10010,0x10000
	st32 0x05E10014,0x10000
	st32 0x05E1001C,0x10000
	st32 0x05E10020,0x2000
	st32 0x05E1002C,0x10000
	st32 0x05E1004C,0x10000
	st32 0x05E10050,0x10000
	st32x4 0x05F80010,0x45670123
	st16 0x05F80028,0x0012
	st32 0x05F80078,0x00010000
	st32 0x05F8007C,0x00010000
	st32 0x05F80088,0x00010000
	st32 0x05F8008C,0x00010000
	st16 0x05F800BC,0
	st16 0x05F800BE,0x8000
	st16 0x05F800F8,0x0403
	st16 0x05F800FA,0x0201
	st16 0x05F800FC,0x0005
	st16 0x05F80020,0x001F
)";

// The VDP1: 500 distorted sprites of 16 x 16 RGB texels on 24 x 24 quads,
// Gouraud-shaded from a table at 0x50000, plotted every frame (PTMR 2,
// FBCR mode 0) and shown as the RGB sprite layer at priority 6.
const char *const quads_setup = R"(
	.macro corner reg, a, b
	mov \reg,r0
	mov.w r0,@(\a,r1)
	mov.w r0,@(\b,r1)
	.endm
	li r1,0x05C40000
	li r4,0x8000
	li r5,256
.Ltx:	mov.w r4,@r1
	add #2,r1
	add #97,r4
	dt r5
	bf .Ltx
	st32 0x05C50000,0xC2109084
	st32 0x05C50004,0xFFFF8421
	st16 0x05C00000,0x0009
	st16 0x05C00014,351
	st16 0x05C00016,239
	li r1,0x05C00020
	mov #0,r6
	mov #0,r7
	li r5,500
.Lq:	mov #2,r0
	mov.w r0,@r1
	mov #0,r0
	mov.w r0,@(2,r1)
	li r0,0x00EC
	mov.w r0,@(4,r1)
	li r0,0x40000 / 8
	mov.w r0,@(8,r1)
	li r0,0x0210
	mov.w r0,@(10,r1)
	mov r6,r0
	add #13,r0
	and #255,r0
	mov r0,r6
	mov r7,r0
	add #7,r0
	and #127,r0
	mov r0,r7
	mov r6,r2
	add #24,r2
	mov r7,r3
	add #24,r3
	corner r6,12,24
	corner r7,14,18
	corner r2,16,20
	corner r3,22,26
	li r0,0x50000 / 8
	mov.w r0,@(28,r1)
	add #32,r1
	dt r5
	bf .Lq
	li r0,0x8000
	mov.w r0,@r1
	st16 0x05F800E0,0x0020
	st16 0x05F800F0,0x0006
	st32 0x05D00000,0
	st16 0x05D00004,2
)";

// Both SH-2s and the 68000 running; the master moves the scroll
// registers every pass, the slave counts in work RAM-H. With the CD stream
// the master also plays the disc's 300 frames from FAD 150 over and over
// and, at each vertical blank, moves the sectors stored in partition 0
// through the data port to work RAM-H and ends the transfer, as a game
// streaming from the disc does: 150 sectors a second from the drive and
// the one more each end of transfer reads.
std::string master_loop(bool cd)
{
	std::string s = R"(
	st16 0x05F80000,0x8000
	li r3,load_sound
	jsr @r3
	nop
	smpc 6
	smpc 2
)";
	if (cd)
		s += R"(
	cdcmd 0x3000,0,0,0
	cdcmd 0x4601,0,0,0
	cdcmd 0x4602,0x00FF,0,0
	st16 0x05890008,0
	cdcmd 0x1080,0x0096,0,300
)";
	s += R"(
	li r6,0
	li r7,0
.Lframe:
	add #1,r6
	li r1,0x05F80070
	mov.w r6,@r1
	li r1,0x05F80080
	mov.w r6,@r1
	li r1,0x05F80090
	mov.w r6,@r1
)";
	if (cd)
		s += R"(
	li r1,0x05F80004
	mov.w @r1,r0
	and #8,r0
	cmp/eq r0,r7
	bt .Lframe
	mov r0,r7
	tst r0,r0
	bt .Lframe
	ld16 r0,0x05890008
	tst #0x10,r0
	bt .Lplaying
	st16 0x05890008,0xFFEF
	cdcmd 0x1080,0x0096,0,300
.Lplaying:
	part_count r8,0
	tst r8,r8
	bt .Lframe
	cdcmd 0x6300,0,0,0xFFFF
.Lsector:
	port_to 0x06080000,512,l
	dt r8
	bf .Lsector
	cdcmd 0x0600,0,0,0
)";
	return s + "\tbra .Lframe\n\tnop\n";
}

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

// A data frame of the stream: mode 1, bytes of its own after the header.
void stream_frame(uint32_t lba, uint8_t *frame)
{
	for (int i = 0; i < 2352; i++)
		frame[i] = uint8_t(lba * 11 + uint32_t(i));
	frame[15] = 1;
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
	const asm_outcome bare = asm_assemble(ASM_SH2, bare_source(seconds), bare_origin);
	if (bare.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_saturn: %s\n", bare.message.c_str());
		return;
	}
	bench_write_file(base + "/bare.elf", sh_elf(bare_origin, bare.program.bytes));
	const std::string runner = "'" SH2RUN_PROGRAM "' -cpu sh2 '" + base + "/bare.elf'";
	const struct
	{
		const char *name, *dir, *setup;
		bool cd;
	} loads[] = {
		{ "planes", "/planes", planes_setup, false },
		{ "planes, 500 VDP1 quads and a CD stream", "/quads", nullptr, true },
	};
	for (const auto &load : loads)
	{
		std::string error;
		saturn_bios_parts parts;
		parts.master = (load.setup ? std::string(load.setup) : std::string(planes_setup) + quads_setup) + master_loop(load.cd);
		parts.slave = slave_load;
		const std::vector<uint8_t> bios = saturn_bios_image(parts, &error);
		if (bios.empty())
		{
			std::fprintf(stderr, "bench_saturn: %s\n", error.c_str());
			return;
		}
		const std::string dir = base + load.dir;
		std::filesystem::create_directories(dir + "/saturn");
		bench_write_file(dir + "/saturn/sega_101a.bin", bios);
		if (load.cd)
		{
			const std::string failed = cd_image_file(dir + "/disc.chd", { { "MODE1_RAW", 300, false } }, stream_frame);
			if (!failed.empty())
			{
				std::fprintf(stderr, "bench_saturn: %s\n", failed.c_str());
				return;
			}
		}
		rows.push_back({ load.name, dir, "saturn", load.cd ? "-rompath . -cdrom disc.chd" : "-rompath .", "bare SH-2 loop (sh2run)",
		                 [runner](int) { return systembench_runner_percent(runner, clock_mhz); }, goal_percent });
	}
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_saturn", add_rows);
}
