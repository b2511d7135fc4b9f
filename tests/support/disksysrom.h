// disksysrom.h - the disk system's BIOS stand-in ("disksys.rom", 8 KB at
// E000h, ca65) and the disk images it boots.
//
// A side of ours: 01h, the side number, the file count, then per file 03h,
// the load address and the length (little-endian) and the bytes. At reset
// the BIOS sets the status signature at 6001h-6003h (status 80h), loads
// side 1 and jumps to 8000h. JSR E003h with A = n waits until side n is in
// the drive and loads its files. The IRQ handler counts at 0400h and
// rearms the timer from its latch; the NMI handler counts at 0401h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Status 80h at 6000h and the signature DE B0 61 at 6001h-6003h.
inline std::string nes_status_signature()
{
	return R"(
	lda #$80
	sta $6000
	lda #$de
	sta $6001
	lda #$b0
	sta $6002
	lda #$61
	sta $6003
)";
}

inline std::string disksys_source()
{
	return R"(
.org $e000
want  = $f0
count = $f1
ptr   = $f2
len   = $f4
	jmp boot
	jmp load_side
boot:
	sei
	cld
	ldx #$ff
	txs
)" + nes_status_signature() + R"(
	lda #1
	jsr load_side
	jmp $8000
load_side:
	sta want
again:
	lda $4032
	and #1
	bne again
	lda #$06
	sta $4025
	lda #$04
	sta $4025
	lda $4031
	cmp #$01
	bne again
	lda $4031
	cmp want
	bne again
	lda $4031
	sta count
file:
	lda count
	beq loaded
	lda $4031
	cmp #$03
	bne again
	lda $4031
	sta ptr
	lda $4031
	sta ptr+1
	lda $4031
	sta len
	lda $4031
	sta len+1
	ldy #0
copy:
	lda len
	ora len+1
	beq next
	lda $4031
	sta (ptr),y
	inc ptr
	bne :+
	inc ptr+1
:	lda len
	bne :+
	dec len+1
:	dec len
	jmp copy
next:
	dec count
	jmp file
loaded:
	rts
nmi:
	inc $0401
	rti
irq:
	pha
	inc $0400
	lda $4030
	lda #1
	sta $4022
	pla
	rti
	.res $fffa - *, $ff
	.word nmi, boot, irq
)";
}

struct disk_file
{
	uint16_t             address;
	std::vector<uint8_t> bytes;
};

// An image with a 16-byte header and one side of 65,500 bytes per entry.
inline std::vector<uint8_t> disksys_image(const std::vector<std::vector<disk_file>> &sides)
{
	std::vector<uint8_t> image(16, 0);
	image[0] = 'F';
	image[1] = 'D';
	image[2] = 'S';
	image[3] = 0x1a;
	image[4] = uint8_t(sides.size());
	for (size_t s = 0; s < sides.size(); s++)
	{
		std::vector<uint8_t> side = { 0x01, uint8_t(s + 1), uint8_t(sides[s].size()) };
		for (const disk_file &f : sides[s])
		{
			side.insert(side.end(), { 0x03, uint8_t(f.address), uint8_t(f.address >> 8), uint8_t(f.bytes.size()),
			                          uint8_t(f.bytes.size() >> 8) });
			side.insert(side.end(), f.bytes.begin(), f.bytes.end());
		}
		side.resize(65500, 0);
		image.insert(image.end(), side.begin(), side.end());
	}
	return image;
}
