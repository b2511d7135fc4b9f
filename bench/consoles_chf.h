// consoles_chf.h - the Channel F, Adventure Vision, Game Pocket Computer
// and Super Cassette Vision rows of the consoles' benchmark, each beside
// its bare CPU on the same program.
//
// channelf: a cartridge that writes a pixel through ports 1, 4, 5 and 0 in
// a loop, changing the sound mode with the row. Goal 50x (a 1.8 MHz F8,
// one frame of 128 x 64).
// advision: a BIOS that loads an LED latch and strobes a column about 140
// times a frame. Goal 40x (an 11 MHz 8048 and the COP411 held in reset).
// gamepock: a boot ROM that counts in RAM. Goal 40x (a 6 MHz uPD78C06 and
// the three LCD controllers drawn each frame).
// scv: a BIOS that sets up text, semigraphics, a sprite and a tone through
// the uPD1771C, then rewrites a cell in a loop. Goal 20x (a 4 MHz uPD7801,
// 128 sprites and a 1.5 M sample/s sound stream).
#pragma once

#include "channelfrom.h"
#include "consoles_arcadia.h"
#include "systembench.h"

#include "emu/cpu/f8/f8.h"
#include "emu/cpu/mcs48/mcs48.h"
#include "emu/cpu/upd7810/upd7810.h"

#include <cstdio>
#include <string>
#include <vector>

namespace consoles_chf {

inline std::vector<uint8_t> &memory_of(int which)
{
	static std::vector<uint8_t> memory[4] = { std::vector<uint8_t>(0x10000, 0), std::vector<uint8_t>(0x1000, 0),
		                                      std::vector<uint8_t>(0x10000, 0), std::vector<uint8_t>(0x10000, 0) };
	return memory[which];
}

inline uint8_t bare_port_r(address_space *, offs_t) { return 0; }
inline void bare_port_w(address_space *, offs_t, uint8_t) {}

// clang-format off
ADDRESS_MAP_START(bare_f8_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x00, 0xff) AM_READWRITE(bare_port_r, bare_port_w)
ADDRESS_MAP_END

ADDRESS_MAP_START(bare_mcs48_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x000, 0x1ff) AM_READWRITE(bare_port_r, bare_port_w)
ADDRESS_MAP_END

MCONFIG_START(bare_f8_config)
	MCONFIG_CPU_ADD("maincpu", f8_get_info, 1789772)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, bare_f8_io)
MCONFIG_END

MCONFIG_START(bare_mcs48_config)
	MCONFIG_CPU_ADD("maincpu", i8035_get_info, 11000000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, bare_mcs48_io)
MCONFIG_END

MCONFIG_START(bare_78c06_config)
	MCONFIG_CPU_ADD("maincpu", upd78c06_get_info, 6000000)
MCONFIG_END

MCONFIG_START(bare_7801_config)
	MCONFIG_CPU_ADD("maincpu", upd7801_get_info, 4000000)
MCONFIG_END
// clang-format on

inline const char *channelf_bench_body()
{
	return R"(
	clr
	lr 0,a
pixel:
	lr a,0
	outs 4
	outs 5
	li $40
	outs 1
	li $60
	outs 0
	lr a,0
	inc
	lr 0,a
	br pixel
)";
}

// mov a,#FBh / outl p1,a / mov r0,#0; then: a latch-1 read and a strobe
// per pass, and a delay of 40 DJNZ.
inline std::vector<uint8_t> advision_bench_bios()
{
	std::vector<uint8_t> bios = { 0x23, 0xfb, 0x39, 0xb8, 0x00, 0x23, 0x20, 0x3a, 0x80, 0x23,
		                          0x30, 0x3a, 0x18, 0xb9, 0x28, 0xe9, 0x0f, 0x04, 0x05 };
	bios.resize(0x400, 0);
	return bios;
}

// INR A / MOV (C000h),A / JR 0000h
inline std::vector<uint8_t> gamepock_bench_boot()
{
	std::vector<uint8_t> boot = { 0x41, 0x70, 0x79, 0x00, 0xc0, 0xfa };
	boot.resize(0x1000, 0xff);
	return boot;
}

// The video set-up and tone of the system test, then INR A / MOV (3000h),A
// / JR back.
inline std::vector<uint8_t> scv_bench_bios()
{
	std::vector<uint8_t> b;
	const auto poke = [&](uint16_t addr, uint8_t v) {
		b.insert(b.end(), { 0x69, v, 0x70, 0x79, uint8_t(addr), uint8_t(addr >> 8) });
	};
	poke(0x3401, 0x21);
	poke(0x3402, 0x12);
	poke(0x3403, 0xf4);
	for (uint16_t c = 0; c < 4; c++)
		poke(uint16_t(0x3000 + c), 0x01);
	poke(0x3045, 0x80);
	poke(0x2020, 0xf0);
	for (uint16_t s = 0; s < 128; s++)   // every sprite on
	{
		poke(uint16_t(0x3200 + 4 * s), uint8_t(0x10 + s));
		poke(uint16_t(0x3201 + 4 * s), uint8_t(1 + (s & 7)));
		poke(uint16_t(0x3202 + 4 * s), uint8_t(2 * s));
		poke(uint16_t(0x3203 + 4 * s), 0x01);
	}
	poke(0x3400, 0x11);
	for (uint8_t v : { 0x02, 0xc0, 0x40, 0x1f })
		poke(0x3600, v);
	const size_t loop = b.size();
	b.insert(b.end(), { 0x41, 0x70, 0x79, 0x10, 0x30 });
	b.push_back(uint8_t(0x100 - (b.size() + 1 - loop)));   // JR loop
	b.resize(0x1000, 0xff);
	return b;
}

inline void place(const std::string &base, const char *system, const char *file, const std::vector<uint8_t> &bytes)
{
	std::system(("mkdir -p '" + base + "/" + system + "'").c_str());
	bench_write_file(base + "/" + system + "/" + file, bytes);
}

// The rows, their files written under base; empty (after a message) when
// a program cannot be built.
inline std::vector<systembench_row> consoles_chf_rows(const std::string &base)
{
	std::string error;
	const std::vector<uint8_t> cart = channelf_cart(channelf_bench_body(), &error);
	if (cart.empty())
	{
		std::fprintf(stderr, "bench_consoles: needs dasm (apt-get install dasm): %s\n", error.c_str());
		return {};
	}
	bench_write_file(base + "/channelf.bin", cart);
	for (const auto &rom : channelf_roms())
	{
		std::vector<uint8_t> bytes = rom.second;
		bytes.resize(0x400, 0);
		place(base, "channelf", rom.first.c_str(), bytes);
	}
	std::vector<uint8_t> &f8 = memory_of(0);
	const std::vector<uint8_t> jump = channelf_roms()["sl31253.rom"];
	std::copy(jump.begin(), jump.end(), f8.begin());
	std::copy(cart.begin(), cart.end(), f8.begin() + CHANNELF_CART);

	const std::vector<uint8_t> bios = advision_bench_bios();
	place(base, "advision", "avbios.u5", bios);
	place(base, "advision", "avsound.u8", std::vector<uint8_t>(0x200, 0));
	bench_write_file(base + "/advision.bin", std::vector<uint8_t>(0x1000, 0));
	std::copy(bios.begin(), bios.end(), memory_of(1).begin());

	const std::vector<uint8_t> boot = gamepock_bench_boot();
	place(base, "gamepock", "egpcboot.bin", boot);
	std::copy(boot.begin(), boot.end(), memory_of(2).begin());

	const std::vector<uint8_t> scv = scv_bench_bios();
	place(base, "scv", "upd7801g.s01", scv);
	place(base, "scv", "epochtv.chr", std::vector<uint8_t>(0x400, 0x55));
	std::copy(scv.begin(), scv.end(), memory_of(3).begin());

	using consoles_arcadia::bare_percent;
	return {
		{ "channelf", base, "channelf", "-rompath . -cart channelf.bin", "bare F8 on the same cartridge",
		  [](int n) { return bare_percent(bare_f8_config, memory_of(0), n); }, 5000.0 },
		{ "advision", base, "advision", "-rompath . -cart advision.bin", "bare 8048 on the same BIOS",
		  [](int n) { return bare_percent(bare_mcs48_config, memory_of(1), n); }, 4000.0 },
		{ "gamepock", base, "gamepock", "-rompath .", "bare uPD78C06 on the same boot ROM",
		  [](int n) { return bare_percent(bare_78c06_config, memory_of(2), n); }, 4000.0 },
		{ "scv", base, "scv", "-rompath .", "bare uPD7801 on the same BIOS",
		  [](int n) { return bare_percent(bare_7801_config, memory_of(3), n); }, 2000.0 },
	};
}

} // namespace consoles_chf

using consoles_chf::consoles_chf_rows;
