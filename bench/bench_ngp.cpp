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
#include "baretlcs900.h"
#include "ngprom.h"
#include "systembench.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// The bare TLCS-900/H (baretlcs900.h) on the BIOS and the cartridge's main
// loop alone: the cartridge's set-up stores are left out.
double bare_tlcs900_percent(int seconds)
{
	static std::vector<uint8_t> memory;
	memory.assign(0x1000000, 0);
	const std::vector<uint8_t> bios = ngp_bios();
	std::copy(bios.begin(), bios.end(), memory.begin() + 0xff0000);
	tlcs900_code loop(NGP_CART_ENTRY);
	ngp_bench_loop(loop);
	loop.place_into(memory, 0);
	return baretlcs900_image_percent(memory, seconds);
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
