// bench_n64.cpp - the Nintendo 64's emulation speed.
//
//   bench_n64 [seconds]
//
// Runs `drux n64 -nothrottle -video none -nosound -seconds_to_run N` (N = 60
// unless given) on a cartridge of ours (C, n64rom.h) whose VR4300 fills a
// 320 x 240 16-bit frame buffer every frame, which the VI converts, and
// keeps the AI's FIFO fed, against the VR4300 alone (the MIPS III
// recompiler on its native back end, 64 KB of fast RAM, as bench_mips3)
// running ADDIU and a branch for the same emulated time (systembench.h).
// The goal is at least 200 % (2 times real time): a 93.75 MHz VR4300 and
// 76,800 pixels a frame through the VI.
#include "barez80.h"
#include "emu/cpu/drcbex64.h"
#include "emu/cpu/drcuml.h"
#include "emu/cpu/mips/mips3com.h"
#include "emu/cpu/mips/mips3drc.h"
#include "n64rom.h"
#include "systembench.h"

#include <cstdio>
#include <sys/stat.h>
#include <string>
#include <vector>

namespace {

const char *busy_program = R"(
int main(void)
{
	int i;
	u32 frame = 0;
	square_wave(0x300000, 4096, 6000);
	AI_DACRATE = 1551;
	AI_BITRATE = 15;
	AI_CONTROL = 1;
	VI_ORIGIN = 0x100000;
	VI_WIDTH = 320;
	VI_H_START = (108 << 16) | 748;
	VI_V_START = (35 << 16) | 515;
	VI_X_SCALE = 0x200;
	VI_Y_SCALE = 0x400;
	VI_STATUS = 2;
	MI_INTR_MASK = 0x80;
	report(0x80, "running");
	for (;;)
	{
		volatile u32 *fb = (volatile u32 *)0xa0100000u;
		const u32 c = frame * 0x00420042u;
		for (i = 0; i < 320 * 240 / 2; i++)
			fb[i] = c + (u32)i;
		if (!(AI_STATUS & 0x80000000u))
		{
			AI_DRAM_ADDR = 0x300000;
			AI_LEN = 4096 * 4;
		}
		wait_frame();
		frame++;
	}
}
)";

ADDRESS_MAP_START(bare_vr4300_map, ADDRESS_SPACE_PROGRAM, 32)
	AM_RANGE(0x00000000, 0x0000ffff) AM_RAM
	AM_RANGE(0x1fc00000, 0x1fc000ff) AM_RAM
ADDRESS_MAP_END

// clang-format off
MCONFIG_START(bare_vr4300_config)
	MCONFIG_CPU_ADD("maincpu", vr4300be_get_info, 93750000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_PROGRAM, bare_vr4300_map)
MCONFIG_END
// clang-format on

// The VR4300 alone: from the reset vector to 80001000h, then ADDIU and a
// taken branch on fast RAM.
double bare_vr4300_percent(int seconds)
{
	drcuml_force_backend(&drcbe_x64_be_interface);
	double percent;
	{
		test_machine machine(bare_vr4300_config);
		machine.start();
		running_device *cpu = machine.device("maincpu");
		address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
		// lui t0,8000h / ori t0,1000h / jr t0 / nop
		const uint32_t boot[] = {0x3c088000, 0x35081000, 0x01000008, 0x00000000};
		for (int i = 0; i < 4; i++)
			memory_write_dword_32be(space, 0x1fc00000 + offs_t(4 * i), boot[i]);
		// loop: addiu v0,v0,1 / b loop / nop
		const uint32_t loop[] = {0x24420001, 0x1000fffe, 0x00000000};
		for (int i = 0; i < 3; i++)
			memory_write_dword_32be(space, 0x1000 + offs_t(4 * i), loop[i]);
		mips3drc_add_fastram(cpu, 0, 0xffff, 0, memory_get_write_ptr(space, 0));
		percent = bench_timed_percent(machine, seconds);
	}
	drcuml_force_backend(nullptr);
	return percent;
}

bool write_set(const std::string &dir)
{
	std::string error;
	const auto roms = n64_rom_set(&error);
	const asm_outcome cart = n64_compile(busy_program);
	if (roms.empty() || cart.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_n64: %s%s\n", error.c_str(), cart.message.c_str());
		return false;
	}
	mkdir((dir + "/n64").c_str(), 0777);
	for (const auto &rom : roms)
		bench_write_file(dir + "/n64/" + rom.first, rom.second);
	const std::string image = n64_cart_image(cart.program.bytes);
	bench_write_file(dir + "/busy.z64", std::vector<uint8_t>(image.begin(), image.end()));
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	if (!drcbe_x64_host_supported())
	{
		std::fprintf(stderr, "bench_n64: the native back end is not built on this host\n");
		return 2;
	}
	return systembench_main(argc, argv, "bench_n64", [](const std::string &dir, int, std::vector<systembench_row> &rows) {
		if (write_set(dir))
			rows.push_back({"", dir, "n64", "-rompath . -cart busy.z64", "bare VR4300 loop (native back end)",
			                bare_vr4300_percent, 200.0});
	});
}
