// champrom.h - stand-in programs of ours for the Chess Champion computers.
//
// MK I (F8, dasm, 82c210-1 at 0): sets the F3853 vector to MK1_ISR, loads
// its timer with 0xFE (255 steps of 31 us) with the timer interrupt on, and
// then refreshes digit 0 with 0x81 (pattern 0x01, LED on) while RAM
// MK1_STOP is 0. The interrupt counts in MK1_TICKS and reloads the timer.
//
// MK II (6502, ca65, 024_1879 at 0C00 and 005_2179 at 1000): runs by
// MK2_MODE: 0 refreshes the digits with MK2_PATTERN (LED bit 3 with digit
// 0), 1 plays a square wave on the DAC (port B 0x87 / 0x86, 10 x
// MK2_TONE_LOOPS + 46 cycles a period), 2 reads port A with port B 4 and 5
// into MK2_KEYS, anything else idles with interrupts on; the IRQ handler
// counts in MK2_IRQS. With a start mode the reset sets MK2_MODE to it.
//
// Super System III (6502, ca65, ss3hrom at F000): shifts the 40 bits of
// SS3_LCD into the LCD (port B bit 2 clock, bit 1 data), sends the 44-byte
// frame SS3_FRAME to the board line (bit 3; a low phase of ~100 cycles
// before each high phase of ~50 for a 1, ~150 for a 0), sets SS3_DONE to 1
// and idles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint16_t MK1_ISR = 0x0100;
constexpr uint16_t MK1_TICKS = 0x1800;
constexpr uint16_t MK1_STOP = 0x1801;

inline std::string mk1_source()
{
	return R"(
	li $01
	out $0c           ; vector high
	li $00
	out $0d           ; vector low
	li $fe
	out $0f           ; timer load
	li $03
	out $0e           ; timer interrupt on
	ei
main
	dci $1801
	lm
	ci 0
	bnz idle
	li $81
	outs 0
	li $fe
	outs 1            ; digit 0 selected: latched
	li $ff
	outs 1
	br main
idle
	br idle

	org $0100
isr
	lr 8,a
	lr j,w
	xdc
	dci $1800
	lm
	inc
	dci $1800
	st
	xdc
	li $fe
	out $0f           ; reload: the request ends
	lr w,j
	lr a,8
	ei
	pop
)";
}

constexpr uint16_t MK2_MODE = 0x0080;
constexpr uint16_t MK2_KEYS = 0x0090;
constexpr uint16_t MK2_IRQS = 0x0092;
constexpr int MK2_TONE_LOOPS = 200;
constexpr uint8_t MK2_PATTERN[4] = { 0x06, 0x5b, 0x4f, 0x66 };

inline std::string mk2_source(int start_mode = -1)
{
	const std::string start = start_mode < 0 ? "" : "\tlda #" + std::to_string(start_mode) + "\n\tsta mode\n";
	return R"(pa	= $0b00
ddra	= $0b01
pb	= $0b02
ddrb	= $0b03
mode	= $80
keys	= $90
irqs	= $92
	.org $0c00
reset:	sei
	cld
	ldx #$ff
	txs
	stx ddrb
	stx pb
	stx ddra
)" + start + R"(main:	lda mode
	beq digits
	cmp #1
	beq tone
	cmp #2
	beq scan
	cli
	jmp main
digits:	lda #$88
	sta pb
	lda pattern
	sta pa
	ldx #1
dnext:	txa
	ora #$80
	sta pb
	lda pattern,x
	sta pa
	inx
	cpx #4
	bne dnext
	jmp main
tone:	lda #$87
	sta pb
	jsr delay
	lda #$86
	sta pb
	jsr delay
	lda mode
	cmp #1
	beq tone
	jmp main
scan:	lda #$84
	sta pb
	lda #0
	sta ddra
	lda pa
	sta keys
	lda #$85
	sta pb
	lda pa
	sta keys+1
	lda #$ff
	sta ddra
	jmp main
delay:	ldy #)" + std::to_string(MK2_TONE_LOOPS) + R"(
dloop:	dey
	bne dloop
	rts
irq:	inc irqs
nmi:	rti
pattern:	.byte )" + std::to_string(MK2_PATTERN[0]) + "," + std::to_string(MK2_PATTERN[1]) + "," +
	       std::to_string(MK2_PATTERN[2]) + "," + std::to_string(MK2_PATTERN[3]) + R"(
	.res $1ffa - *, $ff
	.word nmi, reset, irq
)";
}

constexpr uint16_t SS3_DONE = 0x0080;
// Digits "1234" and the COMPUTING and "6" symbols (byte 0 bits 0 and 7),
// symbol "2" (byte 1 bit 0).
constexpr uint8_t SS3_LCD[5] = { 0x81, 0x61, 0xda, 0xf2, 0x66 };

// Bytes 0-6 and 39-43 are kept but not drawn; square (0, 0) holds a black
// piece of code 1, (7, 7) a white one, (3, 2) a black code-5 piece.
inline std::vector<uint8_t> ss3_frame()
{
	std::vector<uint8_t> frame(44, 0);
	for (int i = 0; i < 7; i++)
		frame[size_t(i)] = uint8_t(0xa0 + i);
	for (int i = 39; i < 44; i++)
		frame[size_t(i)] = uint8_t(0x50 + i);
	frame[7] = 0x90;                   // (0, 0) high nibble
	frame[38] = 0x01;                  // (7, 7) low nibble
	frame[7 + 4 * 2 + 1] = 0x0d;       // (3, 2) low nibble
	return frame;
}

inline std::string ss3_source()
{
	auto bytes = [](const uint8_t *p, size_t n) {
		std::string s;
		for (size_t i = 0; i < n; i++)
			s += (i ? "," : "") + std::to_string(p[i]);
		return s;
	};
	const std::vector<uint8_t> frame = ss3_frame();
	return R"(via_orb	= $6000
via_ora	= $6001
via_ddrb	= $6002
via_ddra	= $6003
done	= $80
ptr	= $81
cur	= $82
bits	= $83
	.org $f000
reset:	sei
	cld
	ldx #$ff
	txs
	lda #$01
	sta via_orb
	stx via_ddrb          ; bit 0 high, clock low
	ldx #0
lbyte:	lda lcd,x
	sta cur
	ldy #8
lbit:	lda cur
	and #1
	asl a             ; data on bit 1
	ora #$01
	sta via_orb           ; clock low
	ora #$04
	sta via_orb           ; clock high: the bit is taken
	lsr cur
	dey
	bne lbit
	inx
	cpx #5
	bne lbyte
	lda #$01
	sta via_orb
	lda #$00
	sta via_orb           ; bit 0 low: the board frame restarts
	lda #$01
	sta via_orb
	ldx #0
fbyte:	lda frame,x
	sta cur
	lda #8
	sta bits
fbit:	ldy #20
low:	dey
	bne low           ; ~100 cycles low
	lda #$09
	sta via_orb           ; rising edge
	asl cur
	bcs one
	ldy #30           ; ~150 cycles high: a 0
	bne high
one:	ldy #10           ; ~50 cycles high: a 1
high:	dey
	bne high
	lda #$01
	sta via_orb           ; falling edge: the bit
	dec bits
	bne fbit
	inx
	cpx #44
	bne fbyte
	lda #1
	sta done
idle:	jmp idle
nmi:	rti
lcd:	.byte )" + bytes(SS3_LCD, 5) + R"(
frame:	.byte )" + bytes(frame.data(), frame.size()) + R"(
	.res $fffa - *, $ff
	.word nmi, reset, nmi
)";
}
