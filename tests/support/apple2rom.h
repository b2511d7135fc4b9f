// apple2rom.h - the stand-in ROMs of the Apple ][ family tests and
// benchmark, for ca65: a monitor at E000-FFFF, a slot-6 boot PROM at
// C600-C6FF and a character ROM, split into each system's ROM files.
//
// The monitor fills the video pages (0400-0BFF and 2000-5FFF, main and, on
// the //e and //c, auxiliary memory) with apple2_fill_byte, writes a list of
// soft switches, may program a tone on the Mockingboard's first AY, then
// either boots slot 6 or reports done and loops taking keys: each key read
// at C000 (bit 7 set) goes to 0280 + n, n counting in 007F, and C010 clears
// the strobe. With busy set the loop also keeps writing hi-res memory and
// the language card's RAM, and every 256 passes changes the language-card
// switches, the tone and the display page.
//
// The boot PROM builds its disk-byte table at 0300, turns the drive on,
// steps the head to track 0, reads physical sector 0 into 0800 and jumps
// to 0801. C603 reads physical sector (003D) of track 0 into the page that
// (0026) points at, retrying until the sector comes by intact.
//
// Status byte (sysrun -status 70): 0x80 with DE B0 61 behind it while
// running, 0 when done.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

const uint16_t kApple2Status = 0x0070;
const uint16_t kApple2KeyCount = 0x007f;
const uint16_t kApple2Keys = 0x0280;
const uint16_t kApple2ReadSector = 0xc603;

// What the monitor does after its fill.
struct apple2_monitor
{
	std::vector<uint8_t> switches;   // C0xx low bytes, written in turn
	bool aux = false;                // fill the auxiliary memory too
	int tone_period = 0;             // channel A of the first AY; 0: no tone
	bool boot = false;               // jump to C600 instead of reporting done
	bool busy = false;
};

// The byte the monitor leaves at a video-page address of main or auxiliary memory.
inline uint8_t apple2_fill_byte(uint32_t address, bool aux)
{
	return uint8_t((address & 0xff) + (address >> 8) * 29 + (aux ? 0x5b : 0));
}

inline bool apple2_filled(uint32_t address)
{
	return (address >= 0x0400 && address < 0x0c00) || (address >= 0x2000 && address < 0x6000);
}

inline std::string apple2_monitor_source(const apple2_monitor &how)
{
	std::string switches;
	for (uint8_t s : how.switches)
		switches += std::to_string(s) + ", ";
	const int period = how.tone_period;
	return "\t.setcpu \"6502\"\n"
	       "AUX = " + std::to_string(how.aux ? 1 : 0) + "\n"
	       "TONE = " + std::to_string(period != 0 ? 1 : 0) + "\n"
	       "BOOT = " + std::to_string(how.boot ? 1 : 0) + "\n"
	       "BUSY = " + std::to_string(how.busy ? 1 : 0) + "\n" +
	       R"(
	.org $e000
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #$80
	sta $70
	lda #$de
	sta $71
	lda #$b0
	sta $72
	lda #$61
	sta $73
	lda #0
	sta $74
	sta $7a
	sta $7b
	sta $7f
	ldx #0
	jsr fill
.if AUX
	sta $c005          ; RAMWRT: the fill goes to auxiliary memory
	ldx #$5b
	jsr fill
	sta $c004
.endif
	ldx #0
switch:
	lda switches,x
	cmp #$ff
	beq switched
	tay
	sta $c000,y
	inx
	bne switch
switched:
.if TONE
	lda #0
	sta $c400          ; reset the first AY
	ldx #0
ay:
	lda ay_regs,x
	cmp #$ff
	beq ay_done
	sta $c401          ; latch: the register
	lda #7
	sta $c400          ; address write
	lda ay_regs+1,x
	sta $c401          ; latch: the value
	lda #6
	sta $c400          ; data write
	inx
	inx
	bne ay
ay_done:
.endif
.if BOOT
	jmp $c600
.endif
	lda #0
	sta $70
idle:
	lda $c000
	bpl no_key
	ldx $7f
	sta $0280,x
	inc $7f
	sta $c010
no_key:
.if BUSY
	inc $7a
	bne same_page
	inc $7b
same_page:
	ldx $7a
	lda $7b
	sta $2000,x        ; hi-res page 1
	sta $d000,x        ; language-card RAM while writes are on
	txa
	bne idle
	lda $7b            ; every 256 passes: the language card,
	and #3
	tay
	lda lc_switches,y
	tay
	lda $c080,y
	lda #0
	sta $c401          ; the tone's fine period from the counter
	lda #7
	sta $c400
	lda $7b
	sta $c401
	lda #6
	sta $c400
	lda $7b
	and #1
	tay
	sta $c054,y        ; and the display page
.endif
	jmp idle

; fills pages 04-0B and 20-5F: byte = low address + page x 29 + X
fill:
	stx $78
	lda #0
	sta $76
	sta $77
fill_page:
	lda $77
	cmp #$04
	bcc fill_next
	cmp #$0c
	bcc fill_do
	cmp #$20
	bcc fill_next
fill_do:
	ldy #0
fill_byte:
	tya
	clc
	adc $78
	sta ($76),y
	iny
	bne fill_byte
fill_next:
	lda $78
	clc
	adc #29
	sta $78
	inc $77
	lda $77
	cmp #$60
	bne fill_page
	rts

nmi:
irq:
	rti
switches:
	.byte )" + switches + R"($ff
ay_regs:                   ; register, value; channel A alone at full volume
	.byte 0, )" + std::to_string(period & 0xff) + ", 1, " + std::to_string((period >> 8) & 0x0f) + R"(, 7, $3e, 8, $0f, $ff
lc_switches:               ; ROM reads throughout: bank 2 writes, bank 1 writes, no writes
	.byte $01, $09, $02, $0a
	.res $fffa - *, $ff
	.word nmi, reset, irq
)";
}

// The boot PROM at C600 (or PROM_ORG where the includer defines it); +3
// reads a sector (see the top).
inline const char *const apple2_boot_prom_source = R"(
	.setcpu "6502"
.ifndef PROM_ORG
PROM_ORG = $c600
.endif
	.org PROM_ORG
	jmp boot
	jmp read
boot:
	ldy #0             ; 0300 + disk byte = its 6-bit value; the disk bytes
	ldx #$80           ; have a pair of adjacent ones in bits 0-6 and at
candidate:             ; most one pair of adjacent zeros
	txa
	lsr
	sta $2a
	txa
	and $2a
	and #$3f
	beq not_disk_byte
	txa
	ora $2a
	and #$3f
	eor #$3f
	sta $2a            ; a bit for each pair of zeros
	sec
	sbc #1
	and $2a
	bne not_disk_byte
	tya
	sta $0300,x
	iny
not_disk_byte:
	inx
	bne candidate
	lda $c0e9          ; motor on
	lda $c0ea          ; drive 1
	lda $c0ee          ; read mode
	lda $c0ec
	ldy #0
spin_up:
	dey
	bne spin_up
	lda #79            ; 80 steps outward: phases 3, 2, 1, 0, ... 0
	sta $40
step:
	lda $40
	and #3
	asl
	tax
	lda $c0e1,x        ; phase on
	lda $c0e0,x        ; and off
	dec $40
	bpl step
	lda #0
	sta $26
	sta $3d
	lda #$08
	sta $27
	jsr read
	jmp $0801

read:
	jsr byte           ; address field: D5 AA 96
	cmp #$d5
	bne read
	jsr byte
	cmp #$aa
	bne read
	jsr byte
	cmp #$96
	bne read
	ldy #0             ; volume, track, sector, check in 4-and-4
field:
	jsr byte
	sec
	rol
	sta $2a
	jsr byte
	and $2a
	sta $0050,y
	iny
	cpy #4
	bne field
	lda $51
	bne read           ; not track 0
	lda $52
	cmp $3d
	bne read
data_mark:
	jsr byte
	cmp #$d5
	bne data_mark
	jsr byte
	cmp #$aa
	bne read
	jsr byte
	cmp #$ad
	bne read
	lda #0
	sta $2a            ; the running value
	ldy #0
low_bits:
	jsr value
	sta $0200,y
	iny
	cpy #86
	bne low_bits
	ldy #0
high_bits:
	jsr value
	sta ($26),y
	iny
	bne high_bits
	jsr value          ; the check byte leaves 0
	bne read
	ldx #0             ; byte i takes two bits of 0200 + i mod 86, swapped
merge:
	lda ($26),y
	lsr $0200,x
	rol
	lsr $0200,x
	rol
	sta ($26),y
	inx
	cpx #86
	bne merged
	ldx #0
merged:
	iny
	bne merge
	rts

byte:
	lda $c0ec
	bpl byte
	rts

value:                     ; the next data byte's value, XORed into the running value
	jsr byte
	tax
	lda $0300,x
	eor $2a
	sta $2a
	rts

	.res PROM_ORG + $100 - *, $ff
)";

// A DSK image of zeros whose first sector holds boot, loaded at 0800.
inline std::string apple2_boot_disk(const std::vector<uint8_t> &boot)
{
	std::string image(35 * 16 * 256, '\0');
	for (size_t i = 0; i < boot.size() && i < 256; i++)
		image[i] = char(boot[i]);
	return image;
}

// A boot sector that leaves DE B0 61 behind the status byte at status and
// then 0 in it, the runners' "passed".
inline std::string apple2_status_boot_source(unsigned status)
{
	const std::string at = std::to_string(status);
	return "\t.setcpu \"6502\"\n\t.org $0800\n\t.byte 1\n"
	       "\tlda #$de\n\tsta " + at + "+1\n\tlda #$b0\n\tsta " + at + "+2\n\tlda #$61\n\tsta " + at + "+3\n"
	       "\tlda #0\n\tsta " + at + "\nsector_end:\tjmp sector_end\n";
}

// A character ROM of ours whose glyphs all differ: 0x800 bytes for the ][
// and ][+, 0x1000 for the later machines.
inline std::vector<uint8_t> apple2_char_rom(size_t size)
{
	std::vector<uint8_t> rom(size);
	for (size_t i = 0; i < size; i++)
		rom[i] = uint8_t(i * 37 + (i >> 3) * 11 + 1);
	return rom;
}

// The systems the stand-ins serve.
inline bool apple2_has_rom_set(const std::string &system)
{
	return system == "apple2" || system == "apple2p" || system == "apple2e" || system == "apple2ee" ||
	       system == "apple2c";
}

// A system's ROM files by name, cut from the region "maincpu" the ROMs make
// (C000-FFFF from offset 0, the boot PROM as slot 6's page of the tail at
// 0x4500; the //c's ROM has no tail and keeps the PROM at C600).
inline std::map<std::string, std::vector<uint8_t>> apple2_rom_files(const std::string &system,
                                                                   const std::vector<uint8_t> &monitor,
                                                                   const std::vector<uint8_t> &prom)
{
	std::vector<uint8_t> region(0x4700, 0xff);
	for (size_t i = 0; i < monitor.size() && i < 0x2000; i++)
		region[0x2000 + i] = monitor[i];
	for (size_t i = 0; i < prom.size() && i < 0x100; i++)
		region[0x0600 + i] = region[0x4500 + i] = prom[i];
	struct file
	{
		const char *name;
		uint32_t offset, length;
	};
	std::vector<file> files;
	size_t chr_size = 0x1000;
	const char *chr = "342-0133-a.chr";
	if (system == "apple2")
	{
		files = { { "341-0001-00.e0", 0x2000, 0x800 }, { "341-0002-00.e8", 0x2800, 0x800 },
		          { "341-0003-00.f0", 0x3000, 0x800 }, { "341-0004-00.f8", 0x3800, 0x800 },
		          { "341-0027-a.p5", 0x4500, 0x100 } };
		chr = "a2.chr";
		chr_size = 0x800;
	}
	else if (system == "apple2p")
	{
		files = { { "341-0011.d0", 0x1000, 0x800 }, { "341-0012.d8", 0x1800, 0x800 },
		          { "341-0013.e0", 0x2000, 0x800 }, { "341-0014.e8", 0x2800, 0x800 },
		          { "341-0015.f0", 0x3000, 0x800 }, { "341-0020-00.f8", 0x3800, 0x800 },
		          { "341-0027-a.p5", 0x4500, 0x100 } };
		chr = "341-0036.chr";
		chr_size = 0x800;
	}
	else if (system == "apple2e")
		files = { { "342-0135-b.64", 0, 0x2000 }, { "342-0134-a.64", 0x2000, 0x2000 }, { "341-0027-a.p5", 0x4500, 0x100 } };
	else if (system == "apple2ee")
	{
		files = { { "342-0304-a.64", 0, 0x2000 }, { "342-0303-a.64", 0x2000, 0x2000 }, { "341-0027-a.p5", 0x4500, 0x100 } };
		chr = "342-0265-a.chr";
	}
	else if (system == "apple2c")
	{
		files = { { "a2c.128", 0, 0x4000 } };
		chr = "341-0265-a.chr";
	}
	std::map<std::string, std::vector<uint8_t>> out;
	for (const file &f : files)
		out[f.name] = std::vector<uint8_t>(region.begin() + f.offset, region.begin() + f.offset + f.length);
	if (!files.empty())
		out[chr] = apple2_char_rom(chr_size);
	return out;
}
