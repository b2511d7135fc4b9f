// commodore_ted.h - bench_commodore's Plus/4 row: plus4c (the 1551
// attached) on a KERNAL of ours that keeps the text screen on, changes its
// colours every frame and plays both TED voices, the drive's DOS a ROM of
// ours that idles with its 120 Hz IRQ taken; against a bare 6502 loop at
// the 7501's 0.894886 MHz. The goal is 30 times real time.
#pragma once

#include "bare6502.h"
#include "systembench.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace commodore_ted {

constexpr const char kernal_source[] = R"(
.org $c000
reset:  sei
        ldx #$ff
        txs
        sta $ff3e
        lda #$08
        sta $ff14
        lda #$d0
        sta $ff13
        lda #$04
        sta $ff12
        lda #$1b
        sta $ff06
        lda #$08
        sta $ff07
        lda #$40
        sta $ff0e
        sta $ff0f
        lda #$3f
        sta $ff11
        ldx #0
fill:   txa
        sta $0800,x
        sta $0900,x
        sta $0a00,x
        sta $0b00,x
        sta $0c00,x
        sta $0d00,x
        sta $0e00,x
        sta $0f00,x
        inx
        bne fill
frame:  lda $ff1d
        bne frame
        inc $ff19
        inc $ff15
        inc $0800
wait:   lda $ff1d
        beq wait
        jmp frame
irq:    rti
)";

constexpr const char dos_source[] = R"(
.org $c000
reset:  ldx #$ff
        txs
        cli
loop:   inc $10
        jmp loop
irq:    inc $11
        rti
)";

} // namespace commodore_ted

// Appends the Plus/4 row; false when its programs do not assemble. The
// ROM files go below dir.
inline bool commodore_ted_rows(const std::string &dir, const std::string &bare_path, std::vector<systembench_row> &rows)
{
	std::vector<uint8_t> code, dos;
	if (!bench_assemble_6502("bench_commodore", commodore_ted::kernal_source, 0xc000, code) ||
	    !bench_assemble_6502("bench_commodore", commodore_ted::dos_source, 0xc000, dos))
		return false;
	std::vector<uint8_t> kernal(0x4000, 0xea), drive(0x4000, 0xea);
	std::copy(code.begin(), code.end(), kernal.begin());
	std::copy(dos.begin(), dos.end(), drive.begin());
	const uint16_t kirq = uint16_t(0xc000 + code.size() - 1), dirq = uint16_t(0xc000 + dos.size() - 3);
	auto vectors = [](std::vector<uint8_t> &rom, uint16_t irq) {
		const uint16_t v[3] = { irq, 0xc000, irq };
		for (int i = 0; i < 3; i++)
		{
			rom[0x3ffa + 2 * i] = uint8_t(v[i]);
			rom[0x3ffb + 2 * i] = uint8_t(v[i] >> 8);
		}
	};
	vectors(kernal, kirq);
	vectors(drive, dirq);
	std::system(("mkdir -p '" + dir + "/plus4c' '" + dir + "/c1551'").c_str());
	const std::vector<uint8_t> other(0x4000, 0);
	bench_write_file(dir + "/plus4c/318005-05.u24", kernal);
	for (const char *name : { "318006-01.u23", "317053-01.u25", "317054-01.26" })
		bench_write_file(dir + "/plus4c/" + name, other);
	bench_write_file(dir + "/c1551/318001-01.u4", drive);
	rows.push_back({ "plus4 (1551)", dir, "plus4c", "-rompath .", "bare 6502 loop (cpu6502run)",
	                 [bare_path](int n) { return bench_bare6502_percent(bare_path, "m6502", 0.894886, n); },
	                 3000.0 });
	return true;
}
