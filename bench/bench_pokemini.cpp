// bench_pokemini.cpp - the Pokemon Mini's emulation speed.
//
//   bench_pokemini [seconds]
//
// Runs `drux pokemini -nothrottle -video none -nosound -seconds_to_run N`
// (N = 60 unless given) on the tests' stand-in BIOS and a cartridge of ours
// that draws the tile map and 24 sprites into every second frame cycle,
// copies each frame, moves the sprites in the copy interrupt's handler,
// counts with the 256 Hz timer and keeps the CPU busy in between; it
// prints the program's "Average speed" line, the fastest of three rounds
// that alternate with the baseline (systembench.h): the Minx core alone at
// 4 MHz on plain RAM running a JDBNZ loop for the same emulated time. The
// goal is at least 4,000 % (40 times real time): a 4 MHz Minx and a 96 x 64
// one-bit frame.
#include "pokeminirom.h"
#include "systembench.h"

#include "barez80.h"
#include "emu/cpu/minx/minx.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr double goal_percent = 4000.0;
constexpr uint32_t TILES = 0x2400, HANDLER = 0x2300;

// clang-format off
MCONFIG_START(bareminx_config)
	MCONFIG_CPU_ADD("maincpu", minx_get_info, 4000000)
MCONFIG_END
// clang-format on

// The Minx alone on 64 KB of RAM: the reset vector at 0000 points at a
// JDBNZ loop at 1000.
double bareminx_percent(int seconds)
{
	static std::vector<uint8_t> image(0x10000);
	std::fill(image.begin(), image.end(), 0);
	image[0] = 0x00;
	image[1] = 0x10;
	minx_program p(0x1000);
	const uint32_t loop = p.here();
	p.jdbnz(loop);
	p.jmp8(loop);
	p.place(image, 0);
	test_machine machine(bareminx_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0xffff, 0xffff, 0, 1, 1, image.data());
	return bench_timed_percent(machine, seconds);
}

std::vector<uint8_t> busy_cart()
{
	minx_program p(POKEMINI_MAIN);
	p.poke(0x2082, uint8_t(TILES));
	p.poke(0x2083, uint8_t(TILES >> 8));
	p.poke(0x2087, uint8_t(TILES));
	p.poke(0x2088, uint8_t(TILES >> 8));
	// the tile map: tile = column + page; 24 visible sprites
	p.mov_x(0x1360);
	p.mov_a(0);
	const uint32_t map = p.here();
	p.mov_x_ind_a();
	p.inc_a();
	p.inc_x();
	p.cmp_a(96);
	p.jnz(map);
	p.mov_x(0x1300);
	p.mov_a(0);
	const uint32_t sprites = p.here();
	p.mov_x_ind_a();
	p.inc_x();
	p.mov_x_ind_a();
	p.inc_x();
	p.mov_x_ind_a();
	p.inc_x();
	p.poke_x(0x08);
	p.inc_x();
	p.add_a(0x09);
	p.cmp_a(0xd8);
	p.jnz(sprites);
	p.poke(0x2081, 0x08);
	p.poke(0x2080, 0x0e);
	p.poke(0x2040, 0x01);   // the 256 Hz timer
	p.poke(0x2020, 0xc0);   // the copy interrupt at priority 3
	p.poke(0x2023, 0x80);
	p.mov_f(0x00);
	const uint32_t busy = p.here();
	p.inc_a();
	p.load_a(0x2041);
	p.store_a(0x1f00);
	p.jmp8(busy);

	minx_program h(HANDLER);
	h.load_a(0x1300);
	h.inc_a();
	h.store_a(0x1300);
	h.store_a(0x1304);
	h.poke(0x2027, 0x80);
	h.reti();

	std::vector<uint8_t> tiles(0x800);
	for (size_t i = 0; i < tiles.size(); i++)
		tiles[i] = uint8_t(i * 37 + (i >> 3));
	return pokemini_cart({ pokemini_slots({ { 3, HANDLER } }), p, h }, { { TILES, tiles } });
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_pokemini",
	                        [](const std::string &dir, int, std::vector<systembench_row> &rows) {
		                        std::system(("mkdir -p '" + dir + "/pokemini'").c_str());
		                        bench_write_file(dir + "/pokemini/bios.min", pokemini_bios());
		                        bench_write_file(dir + "/busy.min", busy_cart());
		                        rows.push_back({ "", dir, "pokemini", "-rompath . -cart busy.min",
		                                         "bare Minx JDBNZ loop", bareminx_percent, goal_percent });
	                        });
}
