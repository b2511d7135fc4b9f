// a7800cart.h - the Atari 7800 tests' own BIOS and cartridges, assembled at
// test time with ca65.
//
// Our BIOS stand-in and the header: a7800image.h.
//
// Cartridge programs report through the status byte at 0x0070 (RAM 0x2070):
// 0x80 while running with DE B0 61 and an empty text behind it, 0 when
// done, 1 at the first failed check, whose number is at 0x0075
// (sysrun -status 70). A program runs from org to 0xFFFF with its NMI
// routine "nmi" and the vectors at the top; "check addr, value" fails the
// program unless the byte read equals the value.
#pragma once

#include "a7800image.h"
#include "status6502.h"
#include "systest.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t A7800_STATUS     = 0x70;
constexpr uint16_t A7800_FAILED_AT  = 0x75;

inline std::vector<uint8_t> a7800_bios() { return sys_assemble(ASM_6502, a7800_bios_source, 0xf000); }

// A program from org to 0xFFFF around the body (ca65 source).
inline std::vector<uint8_t> a7800_program(uint32_t org, const std::string &body, const std::string &nmi = "rti")
{
	char org_line[32];
	std::snprintf(org_line, sizeof(org_line), "        .org $%04x\n", unsigned(org));
	const std::string text = std::string(".macro check addr, value\n        inc $75\n        lda addr\n"
	                                     "        cmp #value\n        beq :+\n        jmp fail\n:\n.endmacro\n") +
	                         org_line +
	                         "start:  sei\n        cld\n        ldx #$ff\n        txs\n" + status6502_running +
	                         "        lda #0\n        sta $74\n        sta $75\n" + body +
	                         "        lda #0\n        sta $70\npass:   jmp pass\n"
	                         "fail:   lda #1\n        sta $70\n        jmp fail\n"
	                         "nmi:    " + nmi + "\n        .res $fffa - *, $ff\n        .word nmi, start, nmi\n";
	std::vector<uint8_t> bytes = sys_assemble(ASM_6502, text, org);
	if (!bytes.empty() && bytes.size() != 0x10000 - org)
	{
		ADD_FAILURE() << "program of " << bytes.size() << " bytes from " << org;
		bytes.clear();
	}
	return bytes;
}

// An "a78" image of size data bytes: each 8 KB filled with its own number,
// the program at the end.
inline std::string a7800_image(uint32_t size, uint16_t type, const std::vector<uint8_t> &program)
{
	std::string data(size, '\0');
	for (uint32_t i = 0; i < size; i++)
		data[i] = char(i >> 13);
	if (program.size() <= size)
		data.replace(size - program.size(), program.size(), std::string(program.begin(), program.end()));
	return a7800_header(size, type) + data;
}
