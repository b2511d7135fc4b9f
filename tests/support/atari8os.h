// atari8os.h - stand-in operating systems of the Atari 8-bit tests and
// benchmark, assembled with ca65: the 16K XL OS ("co61598b.rom", C000-CFFF
// and D800-FFFF), the 800's three files (D800-FFFF) and the 5200's 2K BIOS
// (F800-FFFF). Each runs the body given, then reports through the status
// byte at 0070 (0x80 with DE B0 61 behind it while running, 0 when done).
// The NMI handler counts VBIs in 0080 and DLIs in 0081 and resets NMIST;
// the IRQ handler counts POKEY interrupts in 0082, keeps IRQST in 0083 and
// KBCODE in 0084, and acknowledges them.
#pragma once

#include "status6502.h"
#include "systest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace atari8os {

// The hardware registers for the body, the computers' and the 5200's.
inline std::string equates(bool a5200)
{
	return a5200 ? R"(
GTIA = $c000
POKEY = $e800
)"
	             : R"(
GTIA = $d000
POKEY = $d200
PIA = $d300
)";
}

inline const char *const common_equates = R"(
ANTIC = $d400
DMACTL = ANTIC + 0
CHACTL = ANTIC + 1
DLISTL = ANTIC + 2
DLISTH = ANTIC + 3
HSCROL = ANTIC + 4
VSCROL = ANTIC + 5
PMBASE = ANTIC + 7
CHBASE = ANTIC + 9
WSYNC = ANTIC + 10
VCOUNT = ANTIC + 11
NMIEN = ANTIC + 14
NMIRES = ANTIC + 15
HPOSP0 = GTIA + 0
HPOSM0 = GTIA + 4
SIZEP0 = GTIA + 8
SIZEM = GTIA + 12
GRAFP0 = GTIA + 13
GRAFM = GTIA + 17
COLPM0 = GTIA + 18
COLPF0 = GTIA + 22
COLPF1 = GTIA + 23
COLPF2 = GTIA + 24
COLPF3 = GTIA + 25
COLBK = GTIA + 26
PRIOR = GTIA + 27
GRACTL = GTIA + 29
HITCLR = GTIA + 30
AUDF1 = POKEY + 0
AUDC1 = POKEY + 1
AUDCTL = POKEY + 8
KBCODE = POKEY + 9
IRQEN = POKEY + 14
IRQST = POKEY + 14
SKCTL = POKEY + 15
)";

// The OS from org: reset code, the body, the handlers; the rest up to
// FFFA filled, the D000-D7FF hole left to the I/O when it lies inside.
inline std::string source(uint32_t org, bool a5200, const std::string &body, const std::string &data = "")
{
	char head[64];
	std::snprintf(head, sizeof(head), "\t.setcpu \"6502\"\n\t.org $%04X\n", unsigned(org));
	std::string s = equates(a5200) + common_equates + head + R"(
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #0
	ldx #$7f
zero:
	sta $00,x
	dex
	bpl zero
)" + status6502_running + body + R"(
	lda #0
	sta $70
idle:
	jmp idle
nmi:
	pha
	bit NMIRES - 0             ; NMIST at the same address
	bpl vbi
	inc $81
	jmp nmi_done
vbi:
	inc $80
nmi_done:
	sta NMIRES
	pla
	rti
irq:
	pha
	inc $82
	lda IRQST
	eor #$ff
	sta $83
	lda KBCODE
	sta $84
	lda #0
	sta IRQEN
	lda $85                    ; the enables the body keeps
	sta IRQEN
	pla
	rti
)" + data;
	if (org < 0xd000)
		s += "\t.res $d000 - *, $ff\n\t.res $0800, $ff\n";
	s += "\t.res $fffa - *, $ff\n\t.word nmi, reset, irq\n";
	return s;
}

// The XL OS image (16K from C000).
inline std::vector<uint8_t> xl_os(const std::string &body, const std::string &data = "")
{
	return sys_assemble(ASM_6502, source(0xc000, false, body, data), 0xc000);
}

// The 800's image from D800 (10K): co12399b.rom, co12499b.rom, co14599b.rom.
inline std::vector<uint8_t> a800_os(const std::string &body, const std::string &data = "")
{
	return sys_assemble(ASM_6502, source(0xd800, false, body, data), 0xd800);
}

inline std::vector<uint8_t> part(const std::vector<uint8_t> &image, size_t from, size_t length)
{
	std::vector<uint8_t> out(length, 0xff);
	for (size_t i = 0; i < length && from + i < image.size(); i++)
		out[i] = image[from + i];
	return out;
}

// The 5200 BIOS (2K from F800).
inline std::vector<uint8_t> a5200_bios(const std::string &body, const std::string &data = "")
{
	return sys_assemble(ASM_6502, source(0xf800, true, body, data), 0xf800);
}

} // namespace atari8os
