// cybikorom.h - boot ROMs of the tests' own for the Cybiko handhelds,
// H8/300H code assembled at test time with binutils-h8300-hms.
//
// The ROM is 32 KB at 0: the reset vector, then the program at 0x100. It
// sets the stack in on-chip RAM, writes DE B0 61 and an empty text after
// its status byte CYBIKO_STATUS, sets the status to 0x80, runs the body,
// then sets it to 0 and loops; "failed" sets it to 1. Results go to
// CYBIKO_RESULT onwards (on-chip RAM, in every model).
//
// Helpers the body may call with jsr (r0l, r1h and r2l are used):
//   i2c_start, i2c_stop, i2c_send (r0l), i2c_recv (-> r0l, then not acknowledged):
//   the clock's bus through the port registers (SDA driven low by a 1 in
//   FFFEBE bit 0, SCL = FFFF6E bit 1, SDA read from FFFF5E bit 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t CYBIKO_STATUS = 0xfffd10;
constexpr uint32_t CYBIKO_RESULT = 0xfffd20;

inline std::string cybiko_rom_source(const std::string &body)
{
	return R"(	.text
	.long start
	.space 0xfc
start:
	mov.l #0xfffe30,er7
	mov.b #0xde,r0l
	mov.b r0l,@0xfffd11:24
	mov.b #0xb0,r0l
	mov.b r0l,@0xfffd12:24
	mov.b #0x61,r0l
	mov.b r0l,@0xfffd13:24
	sub.b r0l,r0l
	mov.b r0l,@0xfffd14:24
	mov.b #0x80,r0l
	mov.b r0l,@0xfffd10:24
)" + body + R"(
	sub.b r0l,r0l
	mov.b r0l,@0xfffd10:24
pass:
	bra pass
failed:
	mov.b #1,r0l
	mov.b r0l,@0xfffd10:24
stay:
	bra stay

sda_low:
	mov.b #1,r2l
	mov.b r2l,@0xfffebe:24
	rts
sda_high:
	mov.b #0,r2l
	mov.b r2l,@0xfffebe:24
	rts
scl_pulse:
	mov.b #2,r2l
	mov.b r2l,@0xffff6e:24
	mov.b #0,r2l
	mov.b r2l,@0xffff6e:24
	rts
i2c_start:
	bsr sda_high
	mov.b #2,r2l
	mov.b r2l,@0xffff6e:24
	bsr sda_low
	mov.b #0,r2l
	mov.b r2l,@0xffff6e:24
	rts
i2c_stop:
	bsr sda_low
	mov.b #2,r2l
	mov.b r2l,@0xffff6e:24
	bsr sda_high
	rts
i2c_send:
	mov.b #8,r1h
send_bit:
	shll.b r0l
	bcs send_one
	bsr sda_low
	bra send_clock
send_one:
	bsr sda_high
send_clock:
	bsr scl_pulse
	dec.b r1h
	bne send_bit
	bsr sda_high
	bsr scl_pulse
	rts
i2c_recv:
	bsr sda_high
	mov.b #8,r1h
	sub.b r0l,r0l
recv_bit:
	mov.b #2,r2l
	mov.b r2l,@0xffff6e:24
	mov.b @0xffff5e:24,r2l
	and.b #1,r2l
	shll.b r0l
	or.b r2l,r0l
	mov.b #0,r2l
	mov.b r2l,@0xffff6e:24
	dec.b r1h
	bne recv_bit
	bsr scl_pulse
	rts
)";
}

// The assembled source (ASM_H8300H at 0) as the 32 KB ROM image.
inline std::vector<uint8_t> cybiko_rom_image(std::vector<uint8_t> assembled)
{
	assembled.resize(0x8000, 0xff);
	return assembled;
}
