// snesdsp4.h - a DSP-4 cartridge of ours: a 65816 player that walks a
// script of port operations in ROM (bank 01 from 8000) and keeps every byte
// it reads from the chip in work RAM from 7F:0000 on. Operations:
//   01 n(16) bytes   write the bytes to the data port 30:8000
//   02 n(16)         read n bytes from the data port
//   03               read the status port 30:C000
//   04 n(16) bytes   read n bytes and compare: a mismatch stops with a
//                    status of 40-7F (the operation's number)
//   05               wait for the next V-blank start
//   06 o(16)         go on at script offset o
//   00               end: status 0 (passed)
#pragma once

#include "snescart.h"

#include <cstdint>
#include <string>
#include <vector>

namespace snesdsp4 {

constexpr uint32_t SCRIPT = 0x8000;     // image offset of 01:8000
constexpr uint32_t READS = 0x7f0000;    // where the bytes read go

inline std::string player()
{
	return snescart::program(R"(
	lda #$01
	sta $02
	ldx #$8000
	stx $00
	ldy #$0000
	ldx #$0000
	stz $06
	jmp next
count:
	rep #$20
	lda [$00],y
	sta $04
	sep #$20
	iny
	iny
	rts
; 16-bit A: $04 counted down, Z set when it was already 0
more:
	rep #$20
	lda $04
	beq @out
	dec a
	sta $04
	lda #$0001
@out:
	sep #$20
	rts
; a byte of the data port kept in work RAM
take:
	lda f:$308000
	sta f:$7f0000,x
	inx
	rts
op_write:
	jsr count
@loop:
	jsr more
	beq @end
	lda [$00],y
	sta f:$308000
	iny
	bra @loop
@end:
	jmp next
op_read:
	jsr count
@loop:
	jsr more
	beq @end
	jsr take
	bra @loop
@end:
	jmp next
op_status:
	lda f:$30c000
	sta f:$7f0000,x
	inx
	jmp next
op_expect:
	jsr count
@loop:
	jsr more
	beq @end
	jsr take
	cmp [$00],y
	bne @wrong
	iny
	bra @loop
@wrong:
	lda $06
	and #$3f
	ora #$40
	sta $1000
@stop:
	bra @stop
@end:
	jmp next
op_frame:
@out:
	lda $4212
	bmi @out
@in:
	lda $4212
	bpl @in
	jmp next
op_goto:
	jsr count
	ldy $04
next:
	inc $06
	lda [$00],y
	iny
	cmp #$01
	bne :+
	jmp op_write
:	cmp #$02
	bne :+
	jmp op_read
:	cmp #$03
	bne :+
	jmp op_status
:	cmp #$04
	bne :+
	jmp op_expect
:	cmp #$05
	beq op_frame
	cmp #$06
	beq op_goto
	cmp #$00
	beq script_end
	FAIL $7f
script_end:
)");
}

// A script, built operation by operation.
class script
{
public:
	std::vector<uint8_t> bytes;
	size_t reads = 0;    // bytes the script reads

	script &write(const std::vector<uint8_t> &data) { return op(1, data); }
	script &words(const std::vector<int> &values)
	{
		std::vector<uint8_t> data;
		for (int v : values)
			data.insert(data.end(), { uint8_t(v), uint8_t(v >> 8) });
		return write(data);
	}
	script &command(int word) { return words({ word }); }
	script &read(size_t n)
	{
		reads += n;
		return op(2, {}, n);
	}
	script &status()
	{
		reads++;
		bytes.push_back(3);
		return *this;
	}
	script &expect(const std::vector<uint8_t> &data)
	{
		reads += data.size();
		return op(4, data);
	}
	script &frame()
	{
		bytes.push_back(5);
		return *this;
	}
	script &go_to(size_t offset) { return op(6, {}, offset); }
	size_t here() const { return bytes.size(); }

private:
	script &op(uint8_t code, const std::vector<uint8_t> &data, size_t n = 0)
	{
		if (code != 2 && code != 6)
			n = data.size();
		bytes.insert(bytes.end(), { code, uint8_t(n), uint8_t(n >> 8) });
		bytes.insert(bytes.end(), data.begin(), data.end());
		return *this;
	}
};

// The cartridge: LoROM, the DSP-4's header bytes (map 30, type 03) unless
// the type is given, the script in bank 01.
inline std::vector<uint8_t> cartridge(const asm_program &player, const script &s, uint8_t type = 0x03)
{
	snescart::spec spec;
	spec.map_byte = 0x30;
	spec.type = type;
	std::vector<uint8_t> image = snescart::make_image(spec, player);
	std::vector<uint8_t> body = s.bytes;
	body.push_back(0);
	EXPECT_LE(body.size(), size_t(0x8000)) << "the script runs out of bank 01";
	for (size_t i = 0; i < body.size() && i < 0x8000; i++)
		image[SCRIPT + i] = body[i];
	snescart::write_checksum(image, snescart::header_base(spec.map));
	return image;
}

} // namespace snesdsp4
