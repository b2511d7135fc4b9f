// consoles_arcadia.h - the Arcadia 2001 and APF M-1000 rows of the consoles'
// benchmark, each beside its bare CPU on the same program.
//
// arcadia: a cartridge of ours that each frame waits for the vertical blank
// on the sense input, rewrites a row of 16 characters, moves a sprite and
// changes the tone. Goal: 60 times real time (a 0.9 MHz 2650 and a
// character row drawn once every 8 or 16 lines).
// apfm1000: an "apf_4000.rom" of ours that rewrites the 512 screen bytes
// each frame and toggles the speaker. Goal: 60 times real time (a 1 MHz
// 6800 and the MC6847's line captures).
#pragma once

#include "arcadiacart.h"
#include "apfrom.h"
#include "assembler.h"
#include "barez80.h"
#include "systembench.h"

#include "emu/cpu/m6800/m6800.h"
#include "emu/cpu/s2650/s2650.h"

#include <string>
#include <vector>

namespace consoles_arcadia {

inline std::vector<uint8_t> &arcadia_memory()
{
	static std::vector<uint8_t> memory(0x8000, 0);
	return memory;
}

inline std::vector<uint8_t> &apf_memory()
{
	static std::vector<uint8_t> memory(0x10000, 0);
	return memory;
}

inline uint8_t bare_s2650_port_r(address_space *, offs_t) { return 0; }

// clang-format off
ADDRESS_MAP_START(bare_s2650_io, ADDRESS_SPACE_IO, 8)
	AM_RANGE(0x000, 0x1ff) AM_READWRITE(bare_s2650_port_r, barez80_port_w)
ADDRESS_MAP_END

MCONFIG_START(bare_s2650_config)
	MCONFIG_CPU_ADD("maincpu", s2650_get_info, 895000)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, bare_s2650_io)
MCONFIG_END

MCONFIG_START(bare_m6800_config)
	MCONFIG_CPU_ADD("maincpu", m6800_get_info, 1000000)
MCONFIG_END
// clang-format on

// The CPU of the configuration alone on the image as RAM over the whole
// space: emulated seconds per wall second, in percent.
inline double bare_percent(const machine_config_token *config, std::vector<uint8_t> &image, int seconds)
{
	test_machine machine(config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	const offs_t end = offs_t(image.size() - 1);
	memory_install_ram(space, 0, end, end, 0, 1, 1, image.data());
	return bench_timed_percent(machine, seconds);
}

inline arcadia_program arcadia_bench_program()
{
	arcadia_program p;
	p.poke(0x19f9, 0x80 | 0x08 | 6);
	p.poke(0x18fc, 0xff);
	p.poke(0x18fe, (1 << 3) | 7);
	for (int r = 0; r < 8; r++)
		p.poke(uint16_t(0x1980 + r), 0x3c);
	const uint16_t frame = p.here();
	p.wait_sense(true);
	p.addi(1, 1);
	for (int j = 0; j < 16; j++)
		p.stra(1, uint16_t(0x1800 + 16 * (j & 7) + j));
	p.stra(1, 0x18f1);
	p.stra(1, 0x18f0);
	p.stra(1, 0x18fd);
	p.wait_sense(false);
	p.bcta(3, frame);
	return p;
}

inline const char *apf_bench_body()
{
	return R"(
	clr cra0
	clr crb0
	ldaa #$ff
	staa pb0
	ldaa #$04
	staa crb0
	ldaa #$34
	staa cra0
	clrb
frame	incb
	ldx #$0200
fill	stab 0,x
	inx
	cpx #$0400
	bne fill
	ldaa #$3c
	staa crb0
	ldaa #$34
	staa crb0
	bra frame
)";
}

// The rows, their files written under base; empty (after a message) when
// a program cannot be built.
inline std::vector<systembench_row> consoles_arcadia_rows(const std::string &base)
{
	std::vector<uint8_t> cart(0x1000, 0);
	arcadia_place(cart, arcadia_bench_program());
	bench_write_file(base + "/arcadia.bin", cart);
	std::copy(cart.begin(), cart.end(), arcadia_memory().begin());

	const asm_outcome apf = asm_assemble(ASM_6800, apf_rom_source(apf_bench_body()), 0xf800);
	if (apf.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_consoles: needs crasm (apt-get install crasm): %s\n", apf.message.c_str());
		return {};
	}
	const std::vector<uint8_t> rom = apf_rom_image(apf.program.bytes);
	std::system(("mkdir -p '" + base + "/apfm1000'").c_str());
	bench_write_file(base + "/apfm1000/apf_4000.rom", rom);
	std::copy(rom.begin(), rom.end(), apf_memory().begin() + 0xf800);

	return {
		{ "arcadia", base, "arcadia", "-cart arcadia.bin", "bare 2650 on the same cartridge",
		  [](int n) { return bare_percent(bare_s2650_config, arcadia_memory(), n); }, 6000.0 },
		{ "apfm1000", base, "apfm1000", "-rompath .", "bare 6800 on the same ROM",
		  [](int n) { return bare_percent(bare_m6800_config, apf_memory(), n); }, 6000.0 },
	};
}

} // namespace consoles_arcadia

using consoles_arcadia::consoles_arcadia_rows;
