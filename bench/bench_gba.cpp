// bench_gba.cpp - the Game Boy Advance's emulation speed beside a bare ARM7.
//
//   bench_gba [seconds]
//
// Runs `drux gba -cart bench.gba -nothrottle -video none -nosound
// -seconds_to_run N` (N = 60 unless given) on a cartridge of ours: mode 0
// with all four text layers, 32 sprites (some semi-transparent), alpha
// blending, an HBlank DMA scrolling BG1 line by line, direct sound fed by
// DMA 1 from timer 0, and a Game Boy square channel; the CPU polls for each
// VBlank and moves the sprites. The bare ARM7 runs the same BIOS and
// cartridge at 16.78 MHz with plain RAM where the I/O and video memory are
// (so it polls flat out). Goal: 4 times real time (systembench.h).
#include "barez80.h"
#include "gbacart.h"
#include "systembench.h"
#include "testmachine.h"

#include "emu/cpu/arm7/arm7.h"
#include "emu/memory.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const char *const BENCH_CART = R"(
#define OAM(n, k) HREG(0x7000000 + 8 * (n) + 2 * (k))
static void layers(void)
{
	for (u32 i = 0; i < 256; i++)
	{
		HREG(0x5000000 + 2 * i) = (u16)((i * 0x0843) & 0x7fff);
		HREG(0x5000200 + 2 * i) = (u16)((i * 0x1085) & 0x7fff);
	}
	for (u32 i = 0; i < 0x2000; i += 4)                   /* 256 tiles of 16 colours */
		REG(0x6000000 + i) = 0x01234567 * ((i >> 5) | 1);
	for (u32 n = 0; n < 4; n++)                           /* maps at 16-19 */
	{
		for (u32 c = 0; c < 1024; c++)
			HREG(0x6008000 + 0x800 * n + 2 * c) = (u16)(((c * 7 + n * 13) & 0xff) | ((c & 15) << 12));
		HREG(0x4000008 + 2 * n) = (u16)(n | (16 + n) << 8);
	}
	for (u32 i = 0; i < 0x1000; i += 4)                   /* sprite tiles */
		REG(0x6010000 + i) = 0x89abcdef ^ i;
	for (u32 n = 0; n < 128; n++)
	{
		OAM(n, 0) = n < 32 ? (u16)((n * 5) | (n & 3 ? 0 : 0x400)) : 0x200;   /* every fourth semi-transparent */
		OAM(n, 1) = (u16)(((n * 7) & 0x1ff) | 0x4000);                       /* 16 x 16 */
		OAM(n, 2) = (u16)((n * 4) & 0x3ff);
	}
	HREG(0x4000050) = 0x3e41;                             /* BG0 over the rest */
	HREG(0x4000052) = 0x0a06;
	HREG(0x4000000) = 0x1f40;                             /* mode 0, BG0-3, OBJ, 1D */
}
static void sound(void)
{
	for (u32 i = 0; i < 0x8000; i += 4)
		REG(0x2010000 + i) = (i & 64) ? 0x40404040 : 0xc0c0c0c0;
	BREG(0x4000084) = 0x80; BREG(0x4000080) = 0x77; BREG(0x4000081) = 0x22;
	BREG(0x4000068) = 0x80; BREG(0x4000069) = 0xf0; BREG(0x400006c) = 0x40; BREG(0x400006d) = 0x87;
	HREG(0x4000082) = 0x0b00;
	REG(0x4000100) = 0x0080fc00;                          /* 16,384 Hz */
}
static void feed(void)
{
	REG(0x40000c4) = 0;
	REG(0x40000bc) = 0x2010000; REG(0x40000c0) = 0x40000a0; REG(0x40000c4) = 0xb6000004;
}
void main(void)
{
	for (u32 i = 0; i < 228; i++)
		HREG(0x2020000 + 2 * i) = (u16)(i * 3);
	layers();
	sound();
	feed();
	for (u32 frame = 0;; frame++)
	{
		while (HREG(0x4000006) != 160) {}
		REG(0x40000b8) = 0;                               /* HBlank scroll from line 0 */
		REG(0x40000b0) = 0x2020000; REG(0x40000b4) = 0x4000014; REG(0x40000b8) = 0xa2400001;
		for (u32 n = 0; n < 32; n++)
			OAM(n, 1) = (u16)((((n * 7 + frame) & 0xff)) | 0x4000);
		if (frame % 60 == 59)
			feed();
		while (HREG(0x4000006) == 160) {}
	}
}
)";

std::vector<uint8_t> &bios() { static std::vector<uint8_t> bytes; return bytes; }
std::vector<uint8_t> &cart() { static std::vector<uint8_t> bytes; return bytes; }

// clang-format off
MCONFIG_START(bare_arm7_config)
	MCONFIG_CPU_ADD("maincpu", arm7_get_info, 16777216)
MCONFIG_END
// clang-format on

double bare_arm7_percent(int seconds)
{
	static std::vector<uint8_t> rom(0x4000), ewram(0x40000), iwram(0x8000), io(0x400), pram(0x400), vram(0x18000),
		oam(0x400), cartridge(0x40000, 0xff);
	std::copy(bios().begin(), bios().end(), rom.begin());
	std::fill(cartridge.begin(), cartridge.end(), 0xff);
	std::copy(cart().begin(), cart().end(), cartridge.begin());
	std::fill(ewram.begin(), ewram.end(), 0);
	std::fill(io.begin(), io.end(), 0);
	test_machine machine(bare_arm7_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x00000000, 0x00003fff, 0xffffffff, 0, 1, 0, rom.data());
	memory_install_ram(space, 0x02000000, 0x0203ffff, 0xffffffff, 0, 1, 1, ewram.data());
	memory_install_ram(space, 0x03000000, 0x03007fff, 0xffffffff, 0x00ff8000, 1, 1, iwram.data());
	memory_install_ram(space, 0x04000000, 0x040003ff, 0xffffffff, 0, 1, 1, io.data());
	memory_install_ram(space, 0x05000000, 0x050003ff, 0xffffffff, 0, 1, 1, pram.data());
	memory_install_ram(space, 0x06000000, 0x06017fff, 0xffffffff, 0, 1, 1, vram.data());
	memory_install_ram(space, 0x07000000, 0x070003ff, 0xffffffff, 0, 1, 1, oam.data());
	memory_install_ram(space, 0x08000000, 0x0803ffff, 0xffffffff, 0, 1, 0, cartridge.data());
	return bench_timed_percent(machine, seconds);
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	if (seconds < SYSTEMBENCH_MIN_SECONDS)
	{
		std::fprintf(stderr, "bench_gba: at least 7 seconds (a shorter run prints no average speed)\n");
		return 1;
	}
	const asm_outcome b = gba_bios(), c = gba_c_cart(BENCH_CART);
	if (b.status != asm_status::ok || c.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_gba: needs binutils-arm-none-eabi and gcc-arm-none-eabi: %s%s\n",
		             b.message.c_str(), c.message.c_str());
		return 1;
	}
	bios() = b.program.bytes;
	cart() = c.program.bytes;
	char dir[] = "/tmp/bench_gba.XXXXXX";
	if (mkdtemp(dir) == nullptr)
		return 1;
	const std::string base(dir);
	std::system(("mkdir -p '" + base + "/gba'").c_str());
	bench_write_file(base + "/gba/gba.bin", bios());
	bench_write_file(base + "/bench.gba", cart());
	const systembench_row row = { "", base, "gba", "-rompath . -cart bench.gba", "bare ARM7 on the same cartridge",
		                          bare_arm7_percent, 400.0 };
	const bool ran = systembench_run(row, seconds);
	std::system(("rm -rf '" + base + "'").c_str());
	return ran ? 0 : 1;
}
