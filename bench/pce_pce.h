// pce_pce.h - the PC Engine row of the PC Engine benchmark, beside the bare
// HuC6280 on the same HuCard.
//
// pce: a HuCard of ours (pcerom.h) that sets up a 512-pixel, 240-line
// display with background and sixteen sprites on a 64 x 32 map, the
// sprite table copied every frame, and all six PSG channels sounding; each
// frame it waits in RAM for its VBLANK interrupt, scrolls the background,
// rewrites 64 map words and sweeps a channel's period. The bare CPU,
// without the interrupt, waits in the same loop. Goal: 25 times real time (a
// 7.16 MHz HuC6280, up to 512 pixels a line and six PSG channels).
#pragma once

#include "barez80.h"
#include "pcerom.h"
#include "systembench.h"

#include "emu/cpu/h6280/h6280.h"

#include <cstdio>
#include <string>
#include <vector>

namespace pce_bench {

inline std::vector<uint8_t> &pce_memory()
{
	static std::vector<uint8_t> memory(0x200000, 0);
	return memory;
}

// clang-format off
MCONFIG_START(bare_h6280_config)
	MCONFIG_CPU_ADD("maincpu", h6280_get_info, 7159090)
MCONFIG_END
// clang-format on

// The bare HuC6280 with the card at 000000 and RAM over the rest of its
// 2 MB.
inline double bare_h6280_percent(int seconds)
{
	test_machine machine(bare_h6280_config);
	machine.start();
	address_space *space = device_get_space(machine.device("maincpu"), ADDRESS_SPACE_PROGRAM);
	memory_install_ram(space, 0, 0x1fffff, 0x1fffff, 0, 1, 1, pce_memory().data());
	return bench_timed_percent(machine, seconds);
}

inline const char *pce_bench_body()
{
	return R"(
	vreg 5, $00c8
	vreg 9, $0010
	vreg 11, $003f
	vreg 12, $0f02
	vreg 13, 239
	vreg 14, 4
	vreg 15, $0010
	vreg 0, $1000
	st0 #2
	ldx #0
	ldy #16
chars:
	stx a:$0002
	sty a:$0003
	inx
	bne chars
	dey
	bne chars
	vreg 0, $7f00
	st0 #2
	ldx #0
sprites:
	txa
	asl a
	asl a
	asl a
	adc #64
	sta a:$0002
	stz a:$0003
	txa
	asl a
	asl a
	asl a
	asl a
	adc #32
	sta a:$0002
	stz a:$0003
	st1 #$80
	st2 #$00
	txa
	and #$0f
	ora #$80
	sta a:$0002
	st2 #$01
	inx
	cpx #16
	bne sprites
	vreg 19, $7f00
	ldx #0
colours:
	stx $0402
	stz $0403
	stx $0404
	stz $0405
	stx $0402
	lda #$01
	sta $0403
	stx $0404
	sta $0405
	inx
	bne colours
	lda #$ff
	sta $0801
	ldx #5
channels:
	stx $0800
	lda #$40
	sta $0804
	stz $0804
	ldy #32
wave:
	tya
	and #$1f
	sta $0806
	dey
	bne wave
	stx $0802
	lda #$02
	sta $0803
	lda #$ff
	sta $0805
	lda #$9f
	sta $0804
	dex
	bpl channels
	cly
	stz $2020
	lda #$05
	sta $1402
	cli
frame:
	lda $2020
	beq frame
	stz $2020
	iny
	st0 #7
	sty a:$0002
	stz a:$0003
	st0 #0
	sty a:$0002
	lda #$01
	sta a:$0003
	st0 #2
	ldx #64
map:
	stx a:$0002
	lda #$01
	sta a:$0003
	dex
	bne map
	stz $0800
	sty $0802
	bra frame
)";
}

// The row, its card written under base; none (after a message) when the
// card cannot be built.
inline void pce_pce_rows(const std::string &base, std::vector<systembench_row> &rows)
{
	std::vector<uint8_t> card;
	const asm_outcome outcome = pce_card(pce_bench_body(), &card);
	if (outcome.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_pce: needs ca65 (apt-get install cc65): %s\n", outcome.message.c_str());
		return;
	}
	bench_write_file(base + "/pce.pce", card);
	std::copy(card.begin(), card.end(), pce_memory().begin());
	rows.push_back({ "pce", base, "pce", "-cart pce.pce", "bare HuC6280 on the same HuCard", bare_h6280_percent,
	                 2500.0 });
}

} // namespace pce_bench

using pce_bench::pce_pce_rows;
