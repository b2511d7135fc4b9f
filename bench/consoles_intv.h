// consoles_intv.h - the Intellivision and Keyboard Component rows of the
// consoles' benchmark, each beside a bare CP1610 on the same executive.
//
// intv: an executive of ours that on every pass rewrites a row of cards,
// moves a MOB, changes the tone period and enables the display (the STIC
// renders the whole frame at each VBLANK). Goal: 50 times real time (a
// 0.9 MHz CP1610, one frame a VBLANK).
// intvkbd: the same executive with a 6502 of ours polling the shared RAM.
// Goal: 20 times real time (two CPUs interleaved at 1/6000 s).
#pragma once

#include "assembler.h"
#include "intvrom.h"
#include "systembench.h"

#include "emu/cpu/cp1610/cp1610.h"

#include <cstdio>
#include <string>
#include <vector>

namespace consoles_intv {

inline std::vector<uint16_t> &cp1610_memory()
{
	static std::vector<uint16_t> memory(0x10000, 0);
	return memory;
}

// clang-format off
MCONFIG_START(bare_cp1610_config)
	MCONFIG_CPU_ADD("maincpu", cp1610_get_info, 894886)
MCONFIG_END
// clang-format on

inline double bare_cp1610_percent(int seconds)
{
	test_machine machine(bare_cp1610_config);
	machine.start();
	running_device *cpu = machine.device("maincpu");
	address_space *space = device_get_space(cpu, ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0, 0xffff, 0xffff, 0, 1, 1, cp1610_memory().data());
	cpu_write_register(cpu, CPUINFO_REGISTER + CP1610_R7, 0x1000);
	return bench_timed_percent(machine, seconds);
}

inline intv_program intv_bench_program()
{
	intv_program p;
	p.poke(0x01f8, 0x3e).poke(0x01fb, 0x0f);
	p.poke(0x0008, 40).poke(0x0010, 9 << 3 | 5);
	const uint32_t loop = p.pc();
	p.mvi(0x0200, 1);
	for (int i = 0; i < 20; i++)
		p.mvo(1, uint16_t(0x0200 + 20 * 5 + i));
	p.mvo(1, 0x01f0);
	p.mvii(0x0300, 2).mvo(2, 0x0000);
	p.poke(0x0020, 0);
	p.mvi(0x0201, 2).mvo(2, 0x0200);
	p.branch_back(loop);
	return p;
}

inline std::vector<systembench_row> consoles_intv_rows(const std::string &base)
{
	const intv_program exec = intv_bench_program();
	const std::vector<uint8_t> image = exec.image();
	for (size_t i = 0; i < image.size() / 2; i++)
		cp1610_memory()[0x1000 + i] = uint16_t(image[2 * i] << 8 | image[2 * i + 1]);

	const asm_outcome kbd = asm_assemble(ASM_6502,
	                                     "        .org $c000\n"
	                                     "start:  sei\n"
	                                     "loop:   lda $0005\n"
	                                     "        sta $b7f8\n"
	                                     "        inc $b7f9\n"
	                                     "        jmp loop\n",
	                                     0xc000);
	if (kbd.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_consoles: needs ca65 (apt-get install cc65): %s\n", kbd.message.c_str());
		return {};
	}
	std::vector<uint8_t> code = kbd.program.bytes, vectors(0x1000, 0xea);
	code.resize(0x1000, 0xea);
	vectors[0xffa] = vectors[0xffc] = vectors[0xffe] = 0x00;
	vectors[0xffb] = vectors[0xffd] = vectors[0xfff] = 0xc0;

	for (const char *dir : { "intv", "intvkbd" })
	{
		std::system(("mkdir -p '" + base + "/" + dir + "'").c_str());
		for (const auto &file : intv_roms(exec))
			bench_write_file(base + "/" + dir + "/" + file.first, file.second);
	}
	const std::string kb = base + "/intvkbd/";
	bench_write_file(kb + "0104.u20", code);
	bench_write_file(kb + "cpu2d.u21", vectors);
	bench_write_file(kb + "024.u60", std::vector<uint8_t>(0x1000, 0xff));
	bench_write_file(kb + "4d72.u62", std::vector<uint8_t>(0x800, 0xff));
	bench_write_file(kb + "4d71.u63", std::vector<uint8_t>(0x800, 0xff));
	bench_write_file(kb + "4c52.u34", std::vector<uint8_t>(0x800, 0x00));

	return {
		{ "intv", base, "intv", "-rompath .", "bare CP1610 on the same executive", bare_cp1610_percent, 5000.0 },
		{ "intvkbd", base, "intvkbd", "-rompath .", "bare CP1610 on the same executive", bare_cp1610_percent, 2000.0 },
	};
}

} // namespace consoles_intv

using consoles_intv::consoles_intv_rows;
