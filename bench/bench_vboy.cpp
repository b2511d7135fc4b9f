// bench_vboy.cpp - the Virtual Boy's emulation speed.
//
//   bench_vboy [seconds]
//
// Runs `drux vboy -nothrottle -video none -nosound -seconds_to_run N` (N =
// 60 unless given) on a cartridge of ours (hand-encoded V810, vboyrom.h)
// that shows four full-screen BG worlds (one of them H-bias) and 64 objects
// on both eyes and scrolls two of them from a busy loop, against the V810
// core alone on plain RAM running ADD and a taken BNE for the same emulated
// time (systembench.h). The goal is at least 300 % (3 times real time): a
// 20 MHz V810 and two 384 x 224 eyes drawn 50.2 times a second.
#include "barez80.h"
#include "emu/cpu/v810/v810.h"
#include "systembench.h"
#include "vboyrom.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The scene's memories, copied from ROM at 07100000 on.
std::vector<uint8_t> busy_cart()
{
	std::vector<uint16_t> font(4 * 8), segments(2 * 0x1000), worlds(32 * 16), hbias(2 * 224), objects(64 * 4);
	for (int c = 1; c < 4; c++)
		for (int k = 0; k < 8; k++)
			font[8 * c + k] = uint16_t(0x1b1b * c + 0x0421 * k);
	for (size_t i = 0; i < segments.size(); i++)
		segments[i] = uint16_t((i % 3 + 1) | (i % 5 == 0 ? 0x2000 : 0) | (i % 7 == 0 ? 0x1000 : 0) | (i % 4) << 14);
	for (int j = 0; j < 224; j++)
	{
		hbias[2 * j] = uint16_t(j % 16 - 8);
		hbias[2 * j + 1] = uint16_t(8 - j % 16);
	}
	auto world = [&](int n, std::vector<uint16_t> words) { std::copy(words.begin(), words.end(), &worlds[16 * n]); };
	//      header  GX  GP  GY  MX   MP  MY   W    H    PARAM
	world(31, { 0xc000, 0, 2, 0, 0, 1, 0, 383, 223 });
	world(30, { 0xd001, 0, 0, 0, 100, 0, 40, 383, 223, 0x0100 });
	world(29, { 0xc000, 0, 4, 0, 300, 2, 300, 383, 223 });
	world(28, { 0xc001, 0, 1, 0, 7, 3, 9, 383, 223, 0x0100 });
	world(27, { 0x3000 });
	world(26, { 0x0040 });
	for (int n = 0; n < 64; n++)
	{
		objects[4 * n] = uint16_t(6 * n);
		objects[4 * n + 1] = uint16_t(n % 4);
		objects[4 * n + 2] = uint16_t(3 * n);
		objects[4 * n + 3] = uint16_t((n % 3 + 1) | (n % 4) << 14);
	}

	v810_program p;
	std::vector<std::pair<uint32_t, std::vector<uint16_t>>> data;
	uint32_t rom = 0x07100000;
	auto copy = [&](uint32_t bus, const std::vector<uint16_t> &words) {
		data.push_back({ rom, words });
		p.copy16(rom, bus, uint32_t(words.size()));
		rom += 2 * uint32_t(words.size());
	};
	copy(0x00006000, font);
	copy(0x00020000, segments);
	copy(0x00020000 + 2 * 0x100, hbias);
	copy(0x00020000 + 2 * 0xec00, worlds);
	copy(0x00020000 + 2 * 0xf000, objects);
	const std::pair<uint32_t, uint16_t> registers[] = {
		{ 0x5f824, 0x20 }, { 0x5f826, 0x30 }, { 0x5f828, 0x40 }, { 0x5f84c, 0 },    { 0x5f84e, 63 },
		{ 0x5f860, 0xe4 }, { 0x5f862, 0x6c }, { 0x5f864, 0x9c }, { 0x5f866, 0x78 }, { 0x5f868, 0xe4 },
		{ 0x5f86a, 0x1b }, { 0x5f86c, 0x6c }, { 0x5f86e, 0x9c }, { 0x5f870, 1 },
	};
	for (const auto &r : registers)
		p.store16(r.first, r.second);
	// the busy loop: a counter in work RAM that scrolls worlds 31 and 30
	p.set32(6, 0x00020000 + 2 * 0xec00);
	p.set32(12, 0x05000100);
	const uint32_t loop = p.here();
	p.add_imm(1, 11);
	p.st_w(11, 0, 12);
	p.st_h(11, int16_t(2 * (16 * 31 + 1)), 6);
	p.st_h(11, int16_t(2 * (16 * 30 + 4)), 6);
	p.ld_w(0, 12, 13);
	p.branch(V810_BR, loop);
	return p.image(data);
}

// clang-format off
MCONFIG_START(barev810_config)
	MCONFIG_CPU_ADD("maincpu", v810_get_info, 20000000)
MCONFIG_END
// clang-format on

// The V810 alone: ADD and a taken BNE at FFFF0000, reached from the reset
// vector, on plain RAM.
double bare_v810_percent(int seconds)
{
	static std::vector<uint16_t> ram(0x8000);
	std::fill(ram.begin(), ram.end(), 0);
	ram[0] = uint16_t(0x11 << 10 | 5 << 5 | 1);   // ADD 1,R5
	ram[1] = uint16_t(0x8000 | V810_BNE << 9 | (-2 & 0x1ff));   // BNE FFFF0000
	const uint32_t disp = (0xffff0000u - 0xfffffff0u) & 0x3ffffff;
	ram[0x7ff8] = uint16_t(0x2a << 10 | disp >> 16);   // JR FFFF0000
	ram[0x7ff9] = uint16_t(disp);
	test_machine machine(barev810_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0xffff0000, 0xffffffff, 0, 0, 1, 1, ram.data());
	return bench_timed_percent(machine, seconds);
}

} // namespace

int main(int argc, char **argv)
{
	return systembench_main(argc, argv, "bench_vboy", [](const std::string &dir, int, std::vector<systembench_row> &rows) {
		bench_write_file(dir + "/busy.vb", busy_cart());
		rows.push_back({ "", dir, "vboy", "-cart busy.vb", "bare V810 loop", bare_v810_percent, 300.0 });
	});
}
