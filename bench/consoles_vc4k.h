// consoles_vc4k.h - the VC 4000, Game Master and PasoGo rows of the
// consoles' benchmark, each beside its bare CPU on the same program.
//
// vc4000: a cartridge of ours that each frame waits for the retrace on the
// sense input, moves two objects, rewrites the score and changes the tone.
// Goal: 50 times real time (a 0.9 MHz 2650, 16,536 line calls a second).
// gmaster: a cartridge that redraws the 8 x 64 bytes of the LCD through
// the controller, over and over. Goal: 40 times (a 6 MHz uPD7810).
// pasogo: a cartridge that fills the 240 lines of video memory and reads
// the controller's timer, over and over. Goal: 20 times (a 10 MHz 80188).
#pragma once

#include "consoles_arcadia.h"
#include "gmastercart.h"
#include "vc4000cart.h"

#include "emu/cpu/i86/i86.h"
#include "emu/cpu/upd7810/upd7810.h"

#include <string>
#include <vector>

namespace consoles_vc4k {

inline std::vector<uint8_t> &vc4000_memory()
{
	static std::vector<uint8_t> memory(0x8000, 0);
	return memory;
}

inline std::vector<uint8_t> &gmaster_memory()
{
	static std::vector<uint8_t> memory(0x10000, 0);
	return memory;
}

inline std::vector<uint8_t> &pasogo_memory()
{
	static std::vector<uint8_t> memory(0x100000, 0);
	return memory;
}

// clang-format off
MCONFIG_START(bare_upd7810_config)
	MCONFIG_CPU_ADD("maincpu", upd7810_get_info, 6000000)
MCONFIG_END

MCONFIG_START(bare_i80188_config)
	MCONFIG_CPU_ADD("maincpu", i80188_get_info, 10000000)
MCONFIG_END
// clang-format on

inline arcadia_program vc4000_bench_program()
{
	arcadia_program p = vc4000_probe_start();
	p.poke(0x17c6, 0x08 | (2 << 4) | 1);
	p.poke(0x1780, 0xaa);
	p.poke(0x1781, 0x55);
	for (int r = 0; r < 10; r++)
	{
		p.poke(uint16_t(0x1700 + r), 0x3c);
		p.poke(uint16_t(0x1710 + r), 0xff);
	}
	p.poke(0x170c, 60);
	p.poke(0x170d, 10);
	p.poke(0x171c, 120);
	p.poke(0x171d, 255);
	const uint16_t frame = p.here();
	p.wait_sense(true);
	p.addi(1, 1);
	p.stra(1, 0x170a);
	p.stra(1, 0x171b);
	p.stra(1, 0x17c8);
	p.stra(1, 0x17c7);
	p.loda(2, 0x17cb);
	p.loda(2, 0x17ca);
	p.wait_sense(false);
	p.bcta(3, frame);
	return p;
}

inline upd7810_program gmaster_bench_program()
{
	upd7810_program p = gmaster_probe_start();
	const uint16_t frame = p.here();
	for (int page = 0; page < 8; page++)
	{
		p.poke(0x4000, uint8_t(0xb8 | (page & 3)));
		p.poke(0x4000, 0x00);
		for (int x = 0; x < 64; x++)
		{
			p.inr_a();
			p.store_a(0x4001);
		}
	}
	p.jmp(frame);
	return p;
}

inline const char *pasogo_bench_source()
{
	return R"(
	bits 16
	org 0
start:	cli
	mov ax,0xb800
	mov es,ax
	xor bl,bl
frame:	inc bl
	xor di,di
	mov cx,0x4b00
fill:	mov [es:di],bl
	inc di
	loop fill
	mov al,0x31
	out 0x26,al
	in al,0x27
	jmp frame
	times 0xfff0-($-$$) db 0
	jmp 0xf000:start
)";
}

// The rows, their files written under base; empty (after a message) when
// a program cannot be built.
inline std::vector<systembench_row> consoles_vc4k_rows(const std::string &base)
{
	const std::vector<uint8_t> vc = vc4000_image(0x800, vc4000_bench_program());
	bench_write_file(base + "/vc4000.bin", vc);
	std::copy(vc.begin(), vc.end(), vc4000_memory().begin());

	const std::vector<uint8_t> boot = gmaster_boot_rom(), gm = gmaster_cart(gmaster_bench_program());
	std::system(("mkdir -p '" + base + "/gmaster'").c_str());
	bench_write_file(base + "/gmaster/gmaster.bin", boot);
	bench_write_file(base + "/gmaster.bin", gm);
	std::copy(boot.begin(), boot.end(), gmaster_memory().begin());
	std::copy(gm.begin(), gm.end(), gmaster_memory().begin() + 0x8000);

	const asm_outcome pg = asm_assemble(ASM_X86_16, pasogo_bench_source(), 0);
	if (pg.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_consoles: needs nasm (apt-get install nasm): %s\n", pg.message.c_str());
		return {};
	}
	bench_write_file(base + "/pasogo.bin", pg.program.bytes);
	std::copy(pg.program.bytes.begin(), pg.program.bytes.end(), pasogo_memory().begin() + 0xf0000);

	return {
		{ "vc4000", base, "vc4000", "-cart vc4000.bin", "bare 2650 on the same cartridge",
		  [](int n) { return consoles_arcadia::bare_percent(consoles_arcadia::bare_s2650_config, vc4000_memory(), n); },
		  5000.0 },
		{ "gmaster", base, "gmaster", "-rompath . -cart gmaster.bin", "bare uPD7810 on the same program",
		  [](int n) { return consoles_arcadia::bare_percent(bare_upd7810_config, gmaster_memory(), n); }, 4000.0 },
		{ "pasogo", base, "pasogo", "-cart pasogo.bin", "bare 80188 on the same cartridge",
		  [](int n) { return consoles_arcadia::bare_percent(bare_i80188_config, pasogo_memory(), n); }, 2000.0 },
	};
}

} // namespace consoles_vc4k

using consoles_vc4k::consoles_vc4k_rows;
