// crvisionrom.h - the CreatiVision tests' own BIOS and cartridges: a 2 KB
// BIOS stand-in (ca65) and 4 KB cartridges, either around a ca65 body or a C
// program built with cc65's "creativision" target.
//
// The BIOS sets the PIA up (port A outputs, all high; port B inputs), puts
// the cartridge's two RAM vectors at 01FA (JMP irq1, JMP irq2) and the
// status byte at 0000 to running (0x80, DE B0 61), then jumps through the
// cartridge's entry word at BFE8. Its services sit where cc65's start-up
// code calls them: FE1F writes VDP register X with A, FF3F (IRQ) reads the
// VDP status and counts frames at 0009, FF52 returns. NMIs are counted at
// 0008. A program sets the status byte to 0 when done (sysrun -status 0);
// cc65's code keeps its zero page from 0020 and its C stack below 007A.
#pragma once

#include "cc65prg.h"
#include "systest.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr uint16_t CRVISION_STATUS = 0x00;
constexpr uint16_t CRVISION_NMIS = 0x08;
constexpr uint16_t CRVISION_FRAMES = 0x09;

inline std::string crvision_bios_source()
{
	return R"(
	.setcpu "6502"
	.org $f800
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #$00
	sta $1001
	sta $1003
	sta $1002
	lda #$ff
	sta $1000
	lda #$04
	sta $1001
	sta $1003
	lda #$ff
	sta $1000
	ldx #5
vectors:
	lda ramvec,x
	sta $01fa,x
	dex
	bpl vectors
	lda #0
	sta $08
	sta $09
	lda #$80
	sta $00
	lda #$de
	sta $01
	lda #$b0
	sta $02
	lda #$61
	sta $03
	jmp ($bfe8)
ramvec:
	jmp irq1
	jmp irq2
nmi:
	inc $08
	rti
irq:
	jmp $01fa
	.res $fe1f - *, $ff
	sta $3001
	txa
	ora #$80
	sta $3001
	rts
	.res $ff3f - *, $ff
irq1:
	pha
	lda $2001
	inc $09
	pla
	rti
	.res $ff52 - *, $ff
irq2:
	rti
	.res $fffa - *, $ff
	.word nmi, reset, irq
)";
}

inline std::vector<uint8_t> crvision_bios() { return sys_assemble(ASM_6502, crvision_bios_source(), 0xf800); }

// The BIOS under the file name of the system's set.
inline std::map<std::string, std::vector<uint8_t>> crvision_rom_files(const std::string &system)
{
	const bool fun = system == "fnvision" || system == "rameses" || system == "vz2000";
	return { { fun ? "funboot.rom" : "crvision.u20", crvision_bios() } };
}

// A 4 KB cartridge (B000-BFFF) that runs the ca65 body with interrupts off,
// then sets the status byte to 0 and loops.
inline std::vector<uint8_t> crvision_asm_cart(const std::string &body)
{
	const std::string text = std::string("\t.setcpu \"6502\"\n\t.org $b000\nstart:\n\tsei\n\tcld\n\tldx #$ff\n\ttxs\n") +
	                         body + "\n\tlda #0\n\tsta $00\ndone:\n\tjmp done\n\t.res $bfe8 - *, $ff\n\t.word start\n"
	                                "\t.res $c000 - *, $ff\n";
	std::vector<uint8_t> bytes = sys_assemble(ASM_6502, text, 0xb000);
	if (!bytes.empty() && bytes.size() != 0x1000)
	{
		ADD_FAILURE() << "cartridge of " << bytes.size() << " bytes";
		bytes.clear();
	}
	return bytes;
}

// A cartridge of the C program, compiled and linked by cl65 for the
// "creativision" target.
inline std::vector<uint8_t> crvision_c_cart(const std::string &c_source)
{
	const std::string bytes = cc65_prg("creativision", c_source);
	return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// The system booted with our BIOS and the cartridge.
inline sys_setup crvision_setup(const std::string &system, const std::vector<uint8_t> &cart)
{
	sys_setup how;
	how.roms = crvision_rom_files(system);
	how.media.push_back({ "cart", "cart.bin", std::string(cart.begin(), cart.end()) });
	return how;
}
