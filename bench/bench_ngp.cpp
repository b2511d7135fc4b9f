// bench_ngp.cpp - the Neo Geo Pocket Color's emulation speed.
//
//   bench_ngp [seconds]
//
// Runs `drux ngpc -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on the tests' stand-in BIOS and the bench cartridge
// (ngprom.h: the vblank interrupt on, the Z80 running, 64 sprites and both
// planes on the colour LCD, the main CPU counting in work RAM) beside the
// TLCS-900/H alone on plain memory running the cartridge's main loop for
// the same emulated time, the fastest of three alternating rounds
// (systembench.h). Goal: at least 2,000 % (20 times real time): a 6.1 MHz
// TLCS-900/H and a 3 MHz Z80 with 152 lines of 160 pixels a frame.
#include "ngprom.h"
#include "systembench.h"

#include "emu/cpu/tlcs900/tlcs900.h"
#include "emu/cpuexec.h"
#include "emu/cpuintrf.h"
#include "emu/memory.h"
#include "testmachine.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// clang-format off
MCONFIG_START(bare_tlcs900_config)
	MCONFIG_CPU_ADD("maincpu", tlcs900h_get_info, 6144000)
MCONFIG_END
// clang-format on

// Emulated seconds per wall second, in percent, of the TLCS-900/H alone on
// 16 MB of RAM, running the cartridge's main loop from the BIOS's reset.
double bare_tlcs900_percent(int seconds)
{
	static std::vector<uint8_t> memory;
	memory.assign(0x1000000, 0);
	const std::vector<uint8_t> bios = ngp_bios(), cart = ngp_bench_cart();
	std::copy(bios.begin(), bios.end(), memory.begin() + 0xff0000);
	// only the counting loop: the cartridge's set-up stores are skipped
	tlcs900_code loop(NGP_CART_ENTRY);
	loop.label("loop").load_r8(TLCS900_A_, 0x4000).raw({ 0xc9, 0x61 }, "inc 1,A").store_r8(0x4000, TLCS900_A_);
	loop.jr(TLCS900_T_, "loop");
	loop.place_into(memory, 0);
	test_machine machine(bare_tlcs900_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x000080, 0xffffff, 0xffffff, 0, 1, 1, memory.data() + 0x80);
	machine.reset();
	const auto start = std::chrono::steady_clock::now();
	machine.run_until(attotime_make(seconds, 0));
	const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	return 100.0 * seconds / wall;
}

bool write_stand_ins(const std::string &dir)
{
	std::string mismatches;
	const std::vector<uint8_t> bios = ngp_bios(&mismatches), cart = ngp_bench_cart(&mismatches);
	if (!mismatches.empty())
	{
		std::fprintf(stderr, "bench_ngp: the stand-in code does not disassemble as written:\n%s", mismatches.c_str());
		return false;
	}
	std::system(("mkdir -p '" + dir + "/ngpc'").c_str());
	bench_write_file(dir + "/ngpc/ngpcbios.rom", bios);
	bench_write_file(dir + "/bench.ngc", cart);
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_ngp", [](const std::string &dir, int, std::vector<systembench_row> &rows) {
		if (write_stand_ins(dir))
			rows.push_back({ "", dir, "ngpc", "-rompath . -cart bench.ngc", "bare TLCS-900/H counting loop",
			                 bare_tlcs900_percent, 2000.0 });
	});
}
