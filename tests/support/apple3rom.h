// apple3rom.h - stand-in Apple /// ROMs of our own for the tests and the
// bench, assembled with ca65 at F000: a reset that sets the VIA outputs,
// a body of the caller's, a status byte and a page-fill routine.
#pragma once

#include <cstdint>
#include <string>

// System-bank page 2: the status byte of the runners' protocol (0x80
// running, 0 done) with its signature after it, and the interrupt count.
const uint16_t kApple3Status = 0x0280;
const uint16_t kApple3Irqs = 0x0290;

// A ROM at F000 whose reset sets every VIA output to what the init left
// (unless bare), runs body and reports through kApple3Status; extra follows.
inline std::string apple3_rom_source(const std::string &body, bool bare = false, const std::string &extra = "")
{
	std::string s = "\t.setcpu \"6502\"\n\t.org $f000\n"
	                "VIA0_ORB = $ffd0\nVIA0_ORA = $ffd1\nVIA0_DDRB = $ffd2\nVIA0_DDRA = $ffd3\n"
	                "VIA1_ORA = $ffe1\nVIA1_DDRA = $ffe3\n"
	                "reset:\tsei\n\tcld\n\tldx #$ff\n\ttxs\n"
	                "\tlda #$80\n\tsta $0280\n\tlda #$de\n\tsta $0281\n\tlda #$b0\n\tsta $0282\n"
	                "\tlda #$61\n\tsta $0283\n\tlda #0\n\tsta $0284\n";
	if (!bare)
		s += "\tlda #$ff\n\tsta VIA0_ORA\n\tsta VIA0_DDRA\n\tsta VIA1_ORA\n\tsta VIA1_DDRA\n"
		     "\tlda #0\n\tsta VIA0_ORB\n\tlda #$ff\n\tsta VIA0_DDRB\n";
	s += body;
	s += "\tlda #$00\n\tsta $0280\ndone:\tjmp done\n"
	     "irq:\tinc $0290\n\trti\nnmi:\trti\n"
	     // A bytes from ($00) on, X pages
	     "fill:\tldy #0\nfill1:\tsta ($00),y\n\tiny\n\tbne fill1\n\tinc $01\n\tdex\n\tbne fill1\n\trts\n";
	s += extra;
	s += "\t.res $fffa - *, $ea\n\t.word nmi, reset, irq\n";
	return s;
}

// The bench's body: 2 MHz, mode 9 graphics of bank 0, and a loop that
// changes the bitmap without end.
const char apple3_bench_body[] =
	"\tlda #$7f\n\tsta VIA0_ORA\n"          // 2 MHz, I/O, ROM
	"\tlda #0\n\tsta VIA1_ORA\n"            // bank 0 at 2000-9FFF
	"\tlda $c051\n\tlda $c057\n"            // mode 9
	"\tlda #0\n\tsta $00\n\tlda #$40\n\tsta $01\n\tldx #$20\n\tlda #$12\n\tjsr fill\n"
	"busy:\tlda #0\n\tsta $00\n\tlda #$20\n\tsta $01\n\tldx #$20\n\tinc $02\n\tlda $02\n\tjsr fill\n"
	"\tjmp busy\n";
