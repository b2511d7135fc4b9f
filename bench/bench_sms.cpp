// bench_sms.cpp - the Master System's, the Game Gear's and the SG-1000's
// emulation speed.
//
//   bench_sms [seconds]
//
// Runs `drux sms`, `drux gamegear` and `drux sg1000 -cart ... -nothrottle
// -video none -nosound -seconds_to_run N` (N = 60 unless given) on
// cartridges of ours assembled here with pasmo, each row printing the
// program's "Average speed" line, the fastest of three rounds that
// alternate with the baseline (systembench.h): a bare Z80 loop on the CP/M
// runner z80cpm for the same number of T-states at 3.58 MHz.
//
// The Master System and Game Gear cartridge draws Mode 4 with the frame
// interrupt scrolling the picture a pixel each way per frame, 48 sprites of
// 16 x 32 (tall and zoomed) in six bands of eight, so that every active
// line shows eight sprites, and PSG tone 0 sweeping; its main loop copies
// RAM. The SG-1000 cartridge shows Graphic 1 with four sprites, rewrites a
// row of names each frame and sweeps the PSG. Goal: 50 times real time each.
#include "assembler.h"
#include "smsrom.h"
#include "systembench.h"
#include "tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double goal_percent = 5000.0;
constexpr double clock_mhz = 3.579545;

// Both interrupt routines: tone 0's period from the frame count at (HL).
const std::string psg_sweep = R"(
	ld a, (hl)
	and 0fh
	or 80h
	out (7fh), a
	ld a, (hl)
	rrca
	rrca
	and 3fh
	or 4
	out (7fh), a
)";

// Both cartridges: the registers from the table at `regs`, then VRAM filled.
const std::string vdp_setup = R"(
VDPC	equ 0bfh
VDPD	equ 0beh
main:
	ld hl, regs
	ld b, regs_end - regs
	ld c, VDPC
	otir
	; VRAM from 0000h: 16 KB of patterns, names and sprites (byte = address mix)
	xor a
	out (VDPC), a
	ld a, 40h
	out (VDPC), a
	ld de, 4000h
vram:	ld a, e
	xor d
	out (VDPD), a
	dec de
	ld a, d
	or e
	jr nz, vram
)";

const std::string mode4_body = vdp_setup + R"(	; sprite attributes at 3F00h: Y of 48 sprites, then the terminator
	xor a
	out (VDPC), a
	ld a, 7fh
	out (VDPC), a
	ld b, 0
sy:	ld a, b
	and 38h
	add a, a
	add a, a
	ld c, a
	ld a, b
	cp 48
	ld a, c
	jr c, sy1
	ld a, 0d0h
sy1:	out (VDPD), a
	inc b
	ld a, b
	cp 64
	jr nz, sy
	; X and pattern of each: eight a band, 32 pixels apart
	ld a, 80h
	out (VDPC), a
	ld a, 7fh
	out (VDPC), a
	ld b, 0
sx:	ld a, b
	and 7
	rrca
	rrca
	rrca
	out (VDPD), a
	ld a, b
	add a, a
	out (VDPD), a
	inc b
	ld a, b
	cp 64
	jr nz, sx
	; colours
	xor a
	out (VDPC), a
	ld a, 0c0h
	out (VDPC), a
	ld b, 32
cram:	ld a, b
	out (VDPD), a
	djnz cram
	ld a, 90h
	out (7fh), a
	ei
copy:	ld hl, 0c000h
	ld de, 0c400h
	ld bc, 0200h
	ldir
	jr copy

irq_handler:
	push af
	push hl
	in a, (VDPC)
	ld hl, 0d000h
	inc (hl)
	ld a, (hl)
	out (VDPC), a
	ld a, 88h
	out (VDPC), a
	ld a, (hl)
	out (VDPC), a
	ld a, 89h
	out (VDPC), a
)" + psg_sweep + R"(	pop hl
	pop af
	ei
	reti

regs:	db 04h, 80h, 63h, 81h, 0ffh, 82h, 0ffh, 83h, 0ffh, 84h, 0ffh, 85h, 0fbh, 86h, 00h, 87h
	db 00h, 88h, 00h, 89h, 0ffh, 8ah
regs_end:
)";

// An SG-1000 cartridge at 0000h with 1 KB of RAM at C000h.
const std::string graphic_source = R"(
	org 0
	di
	im 1
	ld sp, 0c3f0h
	jp main
	ds 38h - $, 0
	jp irq
	ds 66h - $, 0
	retn
)" + vdp_setup + R"(	; four sprites on one band, then the terminator
	xor a
	out (VDPC), a
	ld a, 7bh
	out (VDPC), a
	ld b, 4
spr:	ld a, 60h
	out (VDPD), a
	ld a, b
	rrca
	rrca
	rrca
	out (VDPD), a
	out (VDPD), a
	ld a, 0fh
	out (VDPD), a
	djnz spr
	ld a, 0d0h
	out (VDPD), a
	ld a, 90h
	out (7fh), a
	ei
copy:	ld hl, 0c000h
	ld de, 0c200h
	ld bc, 0100h
	ldir
	jr copy

irq:
	push af
	push bc
	push hl
	in a, (VDPC)
	ld hl, 0c300h
	inc (hl)
	; a row of names at 3800h + 32 * (count & 15)
	ld a, (hl)
	and 0fh
	rrca
	rrca
	rrca
	ld c, a
	and 1fh
	ld b, a
	ld a, c
	and 0e0h
	out (VDPC), a
	ld a, b
	or 78h
	out (VDPC), a
	ld b, 32
row:	ld a, (hl)
	add a, b
	out (VDPD), a
	djnz row
)" + psg_sweep + R"(	pop hl
	pop bc
	pop af
	ei
	reti

regs:	db 00h, 80h, 0e0h, 81h, 0eh, 82h, 80h, 83h, 00h, 84h, 76h, 85h, 03h, 86h, 04h, 87h
regs_end:
)";

// The baseline: a RAM-filling loop on the CP/M runner.
const char *const bare_source = R"(
	org 100h
loop:	ld hl, 8000h
	ld b, 0
fill:	ld (hl), b
	inc hl
	djnz fill
	ld a, (9000h)
	inc a
	ld (9000h), a
	jr loop
)";

bool assemble(const std::string &source, std::vector<uint8_t> *bytes, uint32_t org = 0)
{
	const asm_outcome out = asm_assemble(ASM_Z80, source, org);
	if (out.status != asm_status::ok)
	{
		std::fprintf(stderr, "bench_sms: %s\n", out.message.c_str());
		return false;
	}
	*bytes = out.program.bytes;
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	const int seconds = argc > 1 ? std::atoi(argv[1]) : 60;
	std::string error;
	const std::vector<uint8_t> mode4 = smsrom::cartridge(mode4_body, 2, true, &error);
	std::vector<uint8_t> graphic, bare;
	if (seconds < SYSTEMBENCH_MIN_SECONDS || mode4.empty() || !assemble(graphic_source, &graphic) || !assemble(bare_source, &bare, 0x100))
	{
		std::fprintf(stderr, "bench_sms: needs pasmo (apt-get install pasmo) and at least 7 seconds (a shorter run prints no average speed) %s\n",
		             error.c_str());
		return 1;
	}
	graphic.resize(0x8000, 0xff);
	temp_dir dir("bench_sms");
	const std::string base = dir.path();
	bench_write_file(base + "/bench.sms", mode4);
	bench_write_file(base + "/bench.gg", mode4);
	bench_write_file(base + "/bench.sg", graphic);
	bench_write_file(base + "/bare.com", bare);

	const std::string z80cpm = "'" Z80CPM_PROGRAM "' -limit ";
	auto bare_percent = [&](int n) {
		const long long tstates = (long long)(n * clock_mhz * 1e6);
		return systembench_runner_percent(z80cpm + std::to_string(tstates) + " '" + base + "/bare.com'", clock_mhz);
	};
	const struct
	{
		const char *system, *cart;
	} rows[] = { { "sms", "bench.sms" }, { "gamegear", "bench.gg" }, { "sg1000", "bench.sg" } };
	bool ran = true;
	for (const auto &r : rows)
	{
		const systembench_row row = { r.system, base, r.system, std::string("-rompath . -cart ") + r.cart,
			                          "bare Z80 loop (z80cpm)", bare_percent, goal_percent };
		ran = systembench_run(row, seconds) && ran;
	}
	return ran ? 0 : 1;
}
