// ondrarom.h - the stand-in monitor of the Ondra tests and the benchmark
// ("tesla_a.rom", Z80, pasmo), and a "tesla_b.rom" of a plain pattern.
//
// ROM A at 0000: the bitmap RAM D800-FFFF filled with pattern(address),
// the picture on (port 3 = 01), 5A at 8000; interrupts counted at 8002
// (IM 1), NMIs at 8001. Then a loop copied to 4000 waits for a command at
// 8003, disables interrupts, writes it to port 3 and reads E003, E00C and
// 0000 into 8010-8012 for ever.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ondrarom {

const uint16_t kDrawn = 0x8000;
const uint16_t kNmis = 0x8001;
const uint16_t kIrqs = 0x8002;
const uint16_t kCommand = 0x8003;
const uint16_t kReads = 0x8010;

// The byte the monitor leaves at a bitmap address.
inline uint8_t pattern(uint16_t address)
{
	const uint8_t x = uint8_t(address ^ (address >> 8));
	return uint8_t((x >> 1) | (x << 7));
}

inline const char *const monitor_source = R"(
	org 0
	jp start

	org 38h
	push af
	ld a,(8002h)
	inc a
	ld (8002h),a
	pop af
	ei
	reti

	org 66h
	push af
	ld a,(8001h)
	inc a
	ld (8001h),a
	pop af
	retn

start:	di
	ld sp,0c000h
	im 1
	ld hl,0d800h
fill:	ld a,l
	xor h
	rrca
	ld (hl),a
	inc hl
	ld a,h
	or l
	jr nz,fill
	ld a,1
	out (3),a
	ld a,5ah
	ld (8000h),a
	ld hl,poll
	ld de,4000h
	ld bc,pollend-poll
	ldir
	ei
	jp 4000h

; runs at 4000; relative jumps only
poll:	ld a,(8003h)
	or a
	jr z,poll
	di
	out (3),a
reads:	ld a,(0e003h)
	ld (8010h),a
	ld a,(0e00ch)
	ld (8011h),a
	ld a,(0000h)
	ld (8012h),a
	jr reads
pollend:
)";

inline std::vector<uint8_t> rom_b()
{
	std::vector<uint8_t> bytes(0x800);
	for (size_t i = 0; i < bytes.size(); i++)
		bytes[i] = uint8_t(i * 7 + 0x5b);
	return bytes;
}

} // namespace ondrarom
