// c128rom.h - stand-in ROMs of ours for the C128 family's tests: a Z80 BIOS
// (pasmo) that copies an 8502 stub to 0x1100 and hands over through the
// MMU, and an 8502 KERNAL (ca65) that either switches to C64 mode (from RAM)
// and starts the C64 KERNAL, or runs the MMU checks below and reports through
// the status protocol at kC128Status (DE B0 61 after it; 0 passed, else
// the number of the first failed check).
#pragma once

#include "c128bios.h"
#include "c64test.h"

#include <map>
#include <string>
#include <vector>

constexpr uint16_t kC128Status = 0x3f00;

inline std::vector<uint8_t> c128_z80_bios() { return sys_assemble(ASM_Z80, c128_z80_bios_source()); }

// The MMU checks, each failing with its number in A:
//  1 register 11 reads 0x2F (128 KB); 2 register 5 reads MCR OR 6, bit 7 0
//  at 80 columns; 3 RCR 0x07 shares 0x2000 of bank 1 with bank 0; 4 with
//  RCR 0 bank 1 is its own; 5 CR 0x8E (bank 2 of 128 KB) drops a write at
//  0x4000 while I/O at 0xD020 takes one; 6 a write to 0xFF02 loads PCRB;
//  7 P1L moves page 1 at once; 8 P0L waits for the next configuration.
inline const char *c128_kernal_checks()
{
	return R"(
        ldx  #1
        lda  $d50b
        cmp  #$2f
        jne  fail
        inx
        lda  $d505
        cmp  #$37
        jne  fail
        inx
        lda  #$07           ; 16 KB common at the bottom
        sta  $d506
        lda  #$4e           ; bank 1, RAM at 4000-BFFF, I/O, system ROMs
        sta  $ff00
        lda  #$a5
        sta  $2000
        lda  #$0e
        sta  $ff00
        lda  $2000
        cmp  #$a5
        jne  fail
        inx
        lda  #$00
        sta  $d506
        lda  #$4e
        sta  $ff00
        lda  #$5a
        sta  $2000
        lda  $2000
        cmp  #$5a
        jne  fail
        lda  #$0e
        sta  $ff00
        lda  $2000
        cmp  #$a5
        jne  fail
        inx
        lda  #$8e           ; bank 2: not fitted with 128 KB
        sta  $ff00
        lda  #$11
        sta  $4000
        lda  #$05
        sta  $d020
        lda  $4000
        jne  fail
        lda  #$0e
        sta  $ff00
        lda  $d020
        and  #$0f
        cmp  #$05
        jne  fail
        inx
        lda  #$4e
        sta  $d502          ; PCRB
        lda  #$00
        sta  $ff02
        lda  $ff00
        cmp  #$4e
        jne  fail
        lda  #$0e
        sta  $ff00
        inx
        txa
        tay
        tsx
        stx  $3e00
        lda  #$00
        sta  $d50a
        lda  #$20
        sta  $d509          ; page 1 at 0x2000 now
        lda  #$99
        pha
        pla
        lda  #$01
        sta  $d509
        ldx  $3e00
        lda  $2000,x
        cmp  #$99
        beq  p1ok
        tya
        tax
        jmp  fail
p1ok:   tya
        tax
        inx
        lda  #$42
        sta  $10
        lda  #$00
        sta  $d508
        lda  #$30
        sta  $d507          ; page 0 at 0x3000 from the next configuration
        lda  #$17
        sta  $10            ; still page 0
        lda  $3010
        jne  fail
        lda  #$0e
        sta  $ff00
        lda  #$24
        sta  $10            ; now at 0x3010
        lda  #$00
        sta  $d507
        sta  $ff00
        lda  $10
        cmp  #$17
        jne  fail
        lda  $3010
        cmp  #$24
        jne  fail
        ldx  #0
fail:   stx  status
        jmp  report
)";
}

// The 8502 KERNAL at E000-FFFF: the body, then the status report (for the
// checks) and the vectors.
inline std::vector<uint8_t> c128_stand_in_kernal(bool go64)
{
	// The switch to C64 mode runs from RAM: the KERNAL leaves the map with it.
	const std::string body = go64 ? R"(
        ldx  #go64_end - go64 - 1
copy:   lda  go64,x
        sta  $1200,x
        dex
        bpl  copy
        jmp  $1200
go64:   lda  #$f7
        sta  $d505
        jmp  ($fffc)
go64_end:
status = $3f00
)"
	                               : std::string(c128_kernal_checks()) + "status = $3f00\n";
	return sys_assemble(ASM_6502, R"(
        .macpack longbranch
start:  sei
        cld
        ldx  #$ff
        txs
        lda  #$0e
        sta  $ff00
        lda  #$80
        sta  status
        lda  #$de
        sta  status + 1
        lda  #$b0
        sta  status + 2
        lda  #$61
        sta  status + 3
        lda  #0
        sta  status + 4
)" + body + R"(
report: jmp  report
nmi:    rti
code_end:
        .res $1ffa - (code_end - start), $ea
        .word nmi, start, nmi
)",
	                    0xe000);
}

// A C128 ROM set of ours under the c128 set's "r1" names: the C64 ROMs of
// open-roms ("251913-01.bin", the character set in the low half of the
// character ROM), the editor (empty), the Z80 BIOS and our KERNAL in
// "318020-05.bin"; empty when open-roms is missing or a tool fails.
inline std::map<std::string, std::vector<uint8_t>> c128_roms(bool go64)
{
	std::map<std::string, std::vector<uint8_t>> c64 = c64_open_roms();
	if (c64.empty())
		return {};
	const std::vector<uint8_t> z80 = c128_z80_bios(), kernal = c128_stand_in_kernal(go64);
	if (z80.empty() || z80.size() > 0x1000 || kernal.size() != 0x2000)
		return {};
	std::vector<uint8_t> system(0x4000, 0);
	std::copy(z80.begin(), z80.end(), system.begin() + 0x1000);
	std::copy(kernal.begin(), kernal.end(), system.begin() + 0x2000);
	std::vector<uint8_t> chars = c64.at("901225-01.bin");
	chars.resize(0x2000, 0);
	const std::vector<uint8_t> basic(0x4000, 0);   // no C128 BASIC of ours
	return { { "251913-01.bin", c64.at("251913-01.bin") }, { "318018-04.bin", basic }, { "318019-04.bin", basic },
		     { "318020-05.bin", system }, { "390059-01.bin", chars } };
}
