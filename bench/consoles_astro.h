// consoles_astro.h - the Astrocade and PV-1000 rows of the consoles bench:
// each system on a program of ours (assembled with pasmo) beside the bare
// Z80 on the same code for the same emulated time.
//
// astrocde: astro.bin draws through the function generator (XOR with a
// shift, every byte of the 4 KB screen in turn), recolours on a line
// interrupt and plays a tone; goal 50 times real time.
// pv1000: a 16 KB cartridge rewrites the tile map and a character of
// character RAM on every pass and plays three voices; goal 60 times.
#pragma once

#include "assembler.h"
#include "barez80.h"
#include "systembench.h"

#include <cstdio>
#include <string>
#include <vector>

namespace consoles_astro {

inline std::vector<uint8_t> &astro_image()
{
	static std::vector<uint8_t> image(0x10000, 0);
	return image;
}
inline std::vector<uint8_t> &pv1000_image()
{
	static std::vector<uint8_t> image(0x10000, 0);
	return image;
}

inline void line_interrupt(running_device *device) { cpu_queue_input_line(device, INPUT_LINE_IRQ0, HOLD_LINE); }

// clang-format off
MCONFIG_START(bare_astro)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 1789772)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
	MCONFIG_CPU_PERIODIC_INT(line_interrupt, 16651557670038LL)   // once a frame
MCONFIG_END

MCONFIG_START(bare_pv1000)
	MCONFIG_CPU_ADD("maincpu", z80_get_info, 3579545)
	MCONFIG_DEVICE_MAP(ADDRESS_SPACE_IO, barez80_io)
	MCONFIG_CPU_PERIODIC_INT(line_interrupt, 1000000000000000LL / 240)
MCONFIG_END
// clang-format on

inline const char *astro_source()
{
	return "        org 0\n        di\n        ld sp,4fe0h\n        im 1\n        jp main\n"
	       "        org 38h\n        push af\n        ld a,(4f00h)\n        inc a\n        ld (4f00h),a\n"
	       "        out (01h),a\n        pop af\n        ei\n        reti\n"
	       "        org 100h\n"
	       "main:   ld a,0c8h\n        out (0ah),a\n        ld a,94h\n        out (09h),a\n"
	       "        ld a,07h\n        out (00h),a\n        ld a,5ch\n        out (02h),a\n        ld a,0a3h\n"
	       "        out (03h),a\n        ld a,64\n        out (0fh),a\n        ld a,08h\n        out (0eh),a\n"
	       "        ld a,20h\n        out (10h),a\n        ld a,40h\n        out (11h),a\n        ld a,0fh\n"
	       "        out (16h),a\n        ld a,21h\n        out (0ch),a\n        ei\n"
	       "        ld hl,0\nloop:   ld a,l\n        xor h\n        add a,e\n        ld (hl),a\n        inc hl\n"
	       "        ld a,h\n        and 0fh\n        ld h,a\n        or l\n        jr nz,loop\n        inc e\n"
	       "        in a,(08h)\n        jr loop\n";
}

inline const char *pv1000_source()
{
	return "        org 0\n        di\n        ld sp,0bbe0h\n        im 1\n        jp main\n"
	       "        org 38h\n        push af\n        ld a,(0bb00h)\n        inc a\n        ld (0bb00h),a\n"
	       "        pop af\n        ei\n        reti\n"
	       "        org 100h\n"
	       "main:   ld a,3eh\n        out (0f8h),a\n        ld a,30h\n        out (0f9h),a\n        ld a,20h\n"
	       "        out (0fah),a\n        ld a,1\n        out (0ffh),a\n        ei\n"
	       "again:  ld hl,0b800h\n        ld bc,768\n        ld d,e\nfill:   ld (hl),d\n        inc hl\n"
	       "        inc d\n        dec bc\n        ld a,b\n        or c\n        jr nz,fill\n"
	       "        ld hl,0bc20h\n        ld b,32\nch:     ld (hl),e\n        inc hl\n        djnz ch\n"
	       "        ld a,3\n        out (0fdh),a\n        in a,(0fdh)\n        inc e\n        jr again\n";
}

inline std::vector<uint8_t> assemble(const char *source, const char *what)
{
	const asm_outcome outcome = asm_assemble(ASM_Z80, source, 0);
	if (outcome.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench: the %s program did not assemble (pasmo): %s\n", what, outcome.message.c_str());
		return {};
	}
	return outcome.program.bytes;
}

// The Astrocade's code on the bare Z80, its screen writes to 0x0000-0x0FFF
// landing in RAM at 0x4000 untransformed.
inline double bare_astro_percent(int seconds)
{
	uint8_t *image = astro_image().data();
	test_machine machine(bare_astro);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0x0000, 0x0fff, 0xffff, 0, 1, 0, image);
	memory_install_ram(space, 0x0000, 0x0fff, 0xffff, 0, 0, 1, image + 0x4000);
	memory_install_ram(space, 0x1000, 0x3fff, 0xffff, 0, 1, 0, image + 0x1000);
	memory_install_ram(space, 0x4000, 0xffff, 0xffff, 0, 1, 1, image + 0x4000);
	return bench_timed_percent(machine, seconds);
}
inline double bare_pv1000_percent(int seconds) { return barez80_percent(bare_pv1000, pv1000_image().data(), seconds); }

} // namespace consoles_astro

// The rows, their files written under base; none when pasmo fails.
inline std::vector<systembench_row> consoles_astro_rows(const std::string &base)
{
	using namespace consoles_astro;
	std::vector<uint8_t> astro = assemble(astro_source(), "astrocde");
	std::vector<uint8_t> pv = assemble(pv1000_source(), "pv1000");
	if (astro.empty() || pv.empty())
		return {};
	astro.resize(0x2000, 0xff);
	pv.resize(0x4000, 0);
	std::copy(astro.begin(), astro.end(), astro_image().begin());
	std::copy(pv.begin(), pv.end(), pv1000_image().begin());
	std::system(("mkdir -p '" + base + "/astrocde'").c_str());
	bench_write_file(base + "/astrocde/astro.bin", astro);
	bench_write_file(base + "/pv1000.bin", pv);
	return { { "astrocde", base, "astrocde", "-rompath .", "bare Z80 on the same ROM", bare_astro_percent, 5000.0 },
		     { "pv1000", base, "pv1000", "-cart pv1000.bin", "bare Z80 on the same cartridge", bare_pv1000_percent,
		       6000.0 } };
}
