// petrom.h - the PET/CBM family's ROMs of ours: a mailbox ROM for the 6502
// (assembled with ca65 at 0xF000) that fills the screen, programs the CRTC
// and, on command, pokes, peeks or fetches a disk sector over the IEEE-488
// bus; the DOS and floppy-controller programs of the 4040 and 8050 that
// serve that fetch; the GCR decode table of the units; character ROMs as
// 8 x 8 tables; and the ROM set's files cut from these images by the
// set's own offsets.
#pragma once

#include "assembler.h"

#include "emu/driver.h"
#include "emu/respool.h"

#include "emu/mconfig.h"
#include "emu/romload.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

typedef std::map<std::string, std::vector<uint8_t>> pet_rom_files;

// The mailbox in the PET's RAM.
enum : uint32_t
{
	PET_MBOX = 0x0300,     // command: 1 poke, 2 peek, 3 fetch a sector; 0 when done
	PET_VAL = 0x0301,      // the byte to poke
	PET_RES = 0x0302,      // the byte peeked
	PET_TRACK = 0x0304,
	PET_SECTOR = 0x0305,
	PET_DONE = 0x0381,     // commands done
	PET_BOOT = 0x0380,     // 0xA5 once the ROM has started
	PET_PTR = 0x02,        // the address to poke or peek
	PET_SECTOR_DATA = 0x0400
};

enum pet_screen_kind { PET_NO_CRTC = 0, PET_CRTC40 = 1, PET_CRTC80 = 2 };

// CRTC R0-R15: 60 Hz from the 40-column 5,911,490 Hz and 80-column 6 MHz
// character clocks; 25 rows of 8 (40 columns) or 10 (80) raster lines.
inline const uint8_t *pet_crtc_table(pet_screen_kind kind)
{
	static const uint8_t crtc40[16] = { 255, 40, 44, 0x0f, 47, 1, 25, 30, 0, 7, 0x20, 0, 0, 0, 0, 0 };
	static const uint8_t crtc80[16] = { 255, 40, 44, 0x0f, 38, 1, 25, 30, 0, 9, 0x20, 0, 0, 0, 0, 0 };
	return kind == PET_CRTC80 ? crtc80 : crtc40;
}

// The host side of a sector fetch from our DOS (ca65, for any host that
// defines the line macros it uses: dio_put/dio_get/dio_release, dav_,
// ndac_ and nrfd_ low/high, wait_nrfd_high, wait_ndac_high, wait_dav_low,
// wait_dav_high, defined before it): sends TRK and
// SECNO, takes the 256 bytes into $0400. Data lines active low.
inline std::string pet_ieee_fetch_source()
{
	return R"(
fetch:
	lda TRK
	jsr send
	lda SECNO
	jsr send
	ldy #0
@byte:
	jsr recv
	sta $0400,y
	iny
	bne @byte
	ndac_high       ; NDAC and NRFD released again
	nrfd_high
	rts

; Talker: the byte in A.
send:
	eor #$ff
	dio_put
	wait_nrfd_high
	dav_low
	wait_ndac_high
	dav_high
	dio_release
	rts

; Listener: the byte in A.
recv:
	ndac_low
	nrfd_high
	wait_dav_low
	dio_get
	eor #$ff
	pha
	nrfd_low
	ndac_high       ; accepted
	wait_dav_high
	pla
	rts
)";
}

inline std::string pet_main_rom_source(pet_screen_kind kind)
{
	std::string crtc;
	for (int i = 0; i < 16; i++)
		crtc += (i ? ", " : "") + std::to_string(pet_crtc_table(kind)[i]);
	return std::string("CRTC = ") + std::to_string(int(kind)) + "\nPAGES = " + (kind == PET_CRTC80 ? "8" : "4") +
	       "\n\t.setcpu \"6502\"\n\t.org $f000\n\t.byte " + crtc + "\n" + R"(
MBOX = $0300
VAL  = $0301
RES  = $0302
TRK  = $0304
SECNO = $0305
BOOT = $0380
DONE = $0381
PTR  = $02
PIA1PA = $E820
PIA1CRA = $E821
PIA1PB = $E822
PIA1CRB = $E823
VIAPB = $E840
VIADDRB = $E842
; The PET's lines: DIO out on PIA 1 port B and in on port A, DAV on its
; CB2, NDAC on its CA2, NRFD out on VIA port B bit 1, in on bit 6, NDAC in
; on bit 0 and DAV in on bit 7.
.macro dio_put
	sta PIA1PB
.endmacro
.macro dio_get
	lda PIA1PA
.endmacro
.macro dio_release
	lda #$ff
	sta PIA1PB
.endmacro
.macro dav_low
	lda #$34
	sta PIA1CRB
.endmacro
.macro dav_high
	lda #$3c
	sta PIA1CRB
.endmacro
.macro ndac_low
	lda #$34
	sta PIA1CRA
.endmacro
.macro ndac_high
	lda #$3c
	sta PIA1CRA
.endmacro
.macro nrfd_low
	lda #$04
	sta VIAPB
.endmacro
.macro nrfd_high
	lda #$06
	sta VIAPB
.endmacro
.macro wait_nrfd_high
:	lda VIAPB
	and #$40
	beq :-
.endmacro
.macro wait_ndac_high
:	lda VIAPB
	and #$01
	beq :-
.endmacro
.macro wait_dav_low
:	lda VIAPB
	bmi :-
.endmacro
.macro wait_dav_high
:	lda VIAPB
	bpl :-
.endmacro
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #0
	sta MBOX
	sta DONE
	lda #$06        ; NRFD and ATN released, cassettes off
	sta VIAPB
	lda #$1e
	sta VIADDRB
	lda #$00
	sta PIA1CRB
	lda #$ff
	sta PIA1PB      ; DDR B: all out
	lda #$3c        ; CB2 (DAV) and CA2 (NDAC) high
	sta PIA1CRB
	sta PIA1CRA
	lda #$ff
	sta PIA1PB      ; data lines released
.if CRTC <> 0
	ldx #0
@crtc:
	stx $e880
	lda $f000,x
	sta $e881
	inx
	cpx #16
	bne @crtc
.endif
	lda #$00
	sta PTR
	lda #$80
	sta PTR+1
	ldx #PAGES
	ldy #0
@fill:
	tya
	eor PTR+1
	sta (PTR),y
	iny
	bne @fill
	inc PTR+1
	dex
	bne @fill
	lda #$a5
	sta BOOT
main:
	lda MBOX
	beq main
	ldy #0
	cmp #1
	bne @peek
	lda VAL
	sta (PTR),y
	jmp done
@peek:
	cmp #2
	bne @sector
	lda (PTR),y
	sta RES
	jmp done
@sector:
	cmp #3
	bne done
	jsr fetch
done:
	lda #0
	sta MBOX
	inc DONE
	jmp main
)" + pet_ieee_fetch_source() + R"(
	.res $fffa - *, $ea
	.word reset
	.word reset
	.word reset
)";
}

// The unit's DOS, from its first byte: receives a track and a sector, hands the job to the
// floppy processor through the first buffer and talks the 256 bytes the
// second buffer then holds.
inline std::string pet_dos_source(bool c8050)
{
	return std::string("START = ") + (c8050 ? "$c000" : "$5000") + R"(
	.setcpu "6502"
	.org START
R0PA = $0200
R0PB = $0202
R0DDRB = $0203
R1PA = $0280
R1DDRA = $0281
R1PB = $0282
JOB  = $1000
JTRK = $1001
JSEC = $1002
DATA = $2000
reset:
	sei
	cld
	ldx #$ff
	txs
	lda #$ff
	sta R0PB
	sta R0DDRB
	lda #$1e        ; ATNA 0, DACO 1, RFDO 1, EOI and DAV released
	sta R1PA
	lda #$1f
	sta R1DDRA
	lda #0
	sta JOB
main:
	jsr recv
	sta JTRK
	jsr recv
	sta JSEC
	lda #$80
	sta JOB
@wait:
	lda JOB
	bmi @wait
	ldy #0
@send:
	lda DATA,y
	jsr send
	iny
	bne @send
	lda #$1e
	sta R1PA
	jmp main

recv:
	lda #$1e
	sta R1PA
@dav:
	lda R1PA
	and #$40
	bne @dav
	lda R0PA
	eor #$ff
	pha
	lda #$18        ; NRFD low, NDAC released
	sta R1PA
@davh:
	lda R1PA
	and #$40
	beq @davh
	lda #$1e
	sta R1PA
	pla
	rts

send:
	eor #$ff
	sta R0PB
@nrfd:
	lda R1PB
	bpl @nrfd
	lda #$0c        ; DAV low, NRFD and NDAC released
	sta R1PA
@ndac:
	lda R1PB
	and #$40
	beq @ndac
	lda #$1c        ; DAV high
	sta R1PA
	lda #$ff
	sta R0PB
	rts
)";
}

// The floppy processor: steps unit 0 to the job's track, finds the
// sector's header and reads its data block into the second buffer.
inline std::string pet_fdc_source(bool c8050)
{
	return std::string("KIND = ") + (c8050 ? "1" : "0") + R"(
	.setcpu "6502"
	.org $1c00
VPB   = $40
VPA   = $41
VDDRB = $42
VDDRA = $43
VACR  = $4b
VPCR  = $4c
VIFR  = $4d
MPB   = $82
MDDRB = $83
JOB   = $0400
JTRK  = $0401
JSEC  = $0402
DATA  = $0800
phase  = $00
pos    = $01
target = $02
reset:
	sei
	cld
	ldx #$3f
	txs
	lda #$80        ; unit 0, density 0, no IRQ
	sta MPB
	lda #$87
	sta MDDRB
	lda #$ec        ; CA2 low (mode 0), CB2 high (read), CA1 falling
	sta VPCR
	lda #$01        ; port A latched on byte-ready
	sta VACR
	lda #0
	sta VDDRA
	sta phase
	sta pos
	lda #$10        ; unit 0's motor on, unit 1's off
	sta VPB
	lda #$3f        ; bit 7 is the 8050's SYNC
	sta VDDRB
main:
	lda JOB
	bpl main
	lda JTRK
	sec
	sbc #1
.if KIND = 0
	asl a           ; two positions a track
.endif
	sta target
seek:
	lda pos
	cmp target
	beq find
	bcs @out
	jsr step_in
	inc pos
	jmp seek
@out:
	jsr step_out
	dec pos
	jmp seek
find:
	jsr sync
	jsr byte
	cmp #$08
	bne find
	jsr byte
	jsr byte
	cmp JSEC
	bne find
	jsr byte
	cmp JTRK
	bne find
	jsr sync
	jsr byte
	cmp #$07
	bne find
	ldy #0
@data:
	lda VIFR
	and #$02
	beq @data
	lda VPA
	sta DATA,y
	iny
	bne @data
	lda #$01
	sta JOB
	jmp main

sync:
.if KIND = 0
@s:	bit MPB
	bvs @s
@e:	bit MPB
	bvc @e
.else
@s:	bit VPB
	bmi @s
@e:	bit VPB
	bpl @e
.endif
	lda VPA
	rts

byte:
	lda VIFR
	and #$02
	beq byte
	lda VPA
	rts

step_in:
.if KIND = 0
	lda phase
	clc
	adc #1
	and #3
.else
	ldx phase
	lda next_phase,x
.endif
	sta phase
	jmp set_phase
step_out:
.if KIND = 0
	lda phase
	sec
	sbc #1
	and #3
.else
	ldx phase
	lda prev_phase,x
.endif
	sta phase
set_phase:
	asl a
	asl a
	ora #$10
	sta VPB
	rts
next_phase:
	.byte 1, 3, 0, 2
prev_phase:
	.byte 2, 0, 3, 1

	.res $1ffa - *, $ea
	.word reset
	.word reset
	.word reset
)";
}

// The units' 2 KB GCR ROM: 0x400-0x7FF decodes the 10-bit register (two
// 5-bit codes) into the bits the VIA shows beside register bits 2 and 7,
// bit 3 set for a code that is not GCR; 0x000-0x3FF the code of a nibble.
inline uint8_t pet_gcr_rom_byte(uint32_t i)
{
	static const uint8_t encode[16] = { 0x0a, 0x0b, 0x12, 0x13, 0x0e, 0x0f, 0x16, 0x17,
		                                0x09, 0x19, 0x1a, 0x1b, 0x0d, 0x1d, 0x1e, 0x15 };
	if (!(i & 0x400))
		return encode[(i & 0x10) ? (i >> 5) & 0x0f : i & 0x0f];
	auto decode = [&](uint32_t code, bool *bad) {
		for (int n = 0; n < 16; n++)
			if (encode[n] == code)
				return n;
		*bad = true;
		return 0;
	};
	bool bad = false;
	const int lo = decode(i & 0x1f, &bad), hi = decode((i >> 5) & 0x1f, &bad);
	return uint8_t((lo & 3) | ((lo >> 3) & 1) << 2 | (bad ? 0x08 : 0) | (hi & 3) << 4 | ((hi >> 3) & 1) << 6);
}

inline std::vector<uint8_t> pet_gcr_rom()
{
	std::vector<uint8_t> rom(0x800);
	for (uint32_t i = 0; i < 0x800; i++)
		rom[i] = pet_gcr_rom_byte(i);
	return rom;
}

// A character ROM of our own: 8 x 8 glyphs, no two alike.
inline std::vector<uint8_t> pet_char_rom(size_t size)
{
	std::vector<uint8_t> rom(size);
	for (size_t i = 0; i < size; i++)
		rom[i] = uint8_t((i * 37 + (i >> 3) * 11 + 5) ^ (i >> 7));
	return rom;
}

// The bytes of a program of ours; none (with the assembler's message on
// the standard error) when it does not assemble.
inline std::vector<uint8_t> pet_assemble(const std::string &source, uint32_t org)
{
	const asm_outcome outcome = asm_assemble(ASM_6502, source, org);
	if (outcome.status != asm_status::ok)
	{
		std::fprintf(stderr, "petrom: %s\n", outcome.message.c_str());
		return {};
	}
	return outcome.program.bytes;
}

// The images the ROM files are cut from, by region tag (a device's region
// by the tag's last part).
struct pet_images
{
	std::map<std::string, std::vector<uint8_t>> regions;
};

// Each file of the system's ROM set: its bytes from the image of its
// region at its offsets (continued parts appended).
inline pet_rom_files pet_cut_roms(const game_driver *driver, const pet_images &images)
{
	pet_rom_files files;
	if (driver == nullptr)
		return files;
	_machine_config *config = machine_config_build(driver->machine_config);
	for (const rom_source *source = romsrc_first(driver, config); source != nullptr;
	     source = romsrc_next(driver, config, source))
		for (const rom_entry *region = romrgn_first(driver, source); region != nullptr; region = romrgn_next(region))
		{
			std::string tag = ROMREGION_GETTAG(region);
			const size_t colon = tag.rfind(':');
			if (colon != std::string::npos)
				tag = tag.substr(colon + 1);
			const auto image = images.regions.find(tag);
			if (image == images.regions.end())
				continue;
			for (const rom_entry *rom = romfile_first(region); rom != nullptr; rom = romfile_next(rom))
			{
				std::vector<uint8_t> bytes;
				for (const rom_entry *part = rom; part == rom || ROMENTRY_GETTYPE(part) == ROMTYPE_CONTINUE; part++)
					for (uint32_t i = 0; i < ROM_GETLENGTH(part); i++)
					{
						const uint32_t at = ROM_GETOFFSET(part) + i;
						bytes.push_back(at < image->second.size() ? image->second[at] : 0);
					}
				files[ROM_GETNAME(rom)] = bytes;
			}
		}
	global_pool_free_object(config);
	return files;
}

// The main CPU's 64 KB: the ROM windows tagged by page, our ROM at 0xF000.
inline std::vector<uint8_t> pet_main_image(pet_screen_kind kind)
{
	std::vector<uint8_t> image(0x20000);
	for (uint32_t a = 0; a < image.size(); a++)
		image[a] = uint8_t((a >> 8) ^ 0x5a);
	const std::vector<uint8_t> code = pet_assemble(pet_main_rom_source(kind), 0xf000);
	if (code.empty())
		return {};
	std::copy(code.begin(), code.end(), image.begin() + 0xf000);
	return image;
}

// A unit's region: DOS, floppy program, GCR table at the end.
inline std::vector<uint8_t> pet_drive_image(bool c8050)
{
	const uint32_t size = c8050 ? 0x4c00 : 0x3c00, fdc = c8050 ? 0x4000 : 0x3000;
	std::vector<uint8_t> image(size);
	const std::vector<uint8_t> dos = pet_assemble(pet_dos_source(c8050), c8050 ? 0xc000 : 0x5000);
	const std::vector<uint8_t> program = pet_assemble(pet_fdc_source(c8050), 0x1c00);
	if (dos.empty() || program.empty())
		return {};
	std::copy(dos.begin(), dos.end(), image.begin());
	// the DOS starts at its first byte: every vector points there
	const uint32_t start = c8050 ? 0xc000 : 0x5000, vectors = (c8050 ? 0xfffa : 0x7ffa) - start;
	for (uint32_t v = vectors; v < vectors + 6; v += 2)
	{
		image[v] = uint8_t(start);
		image[v + 1] = uint8_t(start >> 8);
	}
	std::copy(program.begin(), program.end(), image.begin() + fdc);
	const std::vector<uint8_t> gcr = pet_gcr_rom();
	std::copy(gcr.begin(), gcr.end(), image.end() - 0x800);
	return image;
}

// The ROM set of a PET system, every file ours; empty when a program of
// ours does not assemble.
inline pet_rom_files pet_roms(const game_driver *driver, pet_screen_kind kind, size_t chargen,
                              const std::vector<uint8_t> &m6809 = {})
{
	pet_images images;
	images.regions["maincpu"] = pet_main_image(kind);
	images.regions["gfx1"] = pet_char_rom(chargen);
	images.regions["c4040"] = pet_drive_image(false);
	images.regions["c8050"] = pet_drive_image(true);
	if (!m6809.empty())
		images.regions["m6809"] = m6809;
	if (images.regions["maincpu"].empty() || images.regions["c4040"].empty() || images.regions["c8050"].empty())
		return {};
	return pet_cut_roms(driver, images);
}
