// z80nerom.h - the stand-in EPROMs of the Z80NE tests and bench, for pasmo.
//
// The monitor ("ep382.ic5") is assembled at 8000h; after a reset it is
// fetched at 0000 as well, so its first instruction jumps into 8000h proper
// (the two opcode-region changes that end the boot overlay). It sets the
// status byte (4000h, DE B0 61 behind it) to running, then by mode:
//   idle     counts at 4004h, reading the keypad and writing digit 0 in turn;
//   nmi      puts an NMI handler counting at 4010h at 0066h, writes port F8h
//            and jumps to a loop in RAM at 4100h;
//   send     starts the transmitter (control 04h), sends the byte given at
//            300 bit/s to recorder A between two 100 ms marks;
//   receive  waits for a byte from recorder A, keeps it at 4020h and the
//            status after clearing data available at 4021h;
//   video    fills the video RAM (EC00h-EDFFh) with the byte given.
// All but idle end with the status byte 0 (passed).
//
// The floppy boot loader ("ep390.ic6") is assembled at F000h and runs
// first from its copy at 0000: it reads port D6h there (4011h: what 0000
// shows then, 4012h: the port's value), jumps to its F000h copy and reads
// the port again (4013h: what 0000 shows now, 4014h: the value), then sets
// the status byte to passed.
#pragma once

#include <cstdint>
#include <string>

namespace z80nerom {

const uint16_t kStatus = 0x4000;
const uint16_t kResult = 0x4020;
const uint16_t kCount = 0x4004;
const uint16_t kStatusAfter = 0x4021;
const uint16_t kNmiCount = 0x4010;

enum rom_mode { MODE_IDLE, MODE_NMI, MODE_SEND, MODE_RECEIVE, MODE_VIDEO };

inline std::string status_lines(const char *value)
{
	return std::string("\tld a, ") + value + "\n\tld (STATUS), a\n\tld a, 0DEh\n\tld (STATUS + 1), a\n"
	       "\tld a, 0B0h\n\tld (STATUS + 2), a\n\tld a, 61h\n\tld (STATUS + 3), a\n";
}

inline std::string monitor_source(rom_mode mode, uint8_t byte = 0)
{
	std::string s = R"(
STATUS	equ 4000h
RESULT	equ 4020h
COUNT	equ 4004h
AFTER	equ 4021h
NMIS	equ 4010h
	org 8000h
	jp start
start:	ld sp, 7F00h
)" + status_lines("80h");
	switch (mode)
	{
		case MODE_IDLE:
			s += R"(	ld hl, 0
idle:	inc hl
	ld (COUNT), hl
	in a, (0F5h)
	out (0F0h), a
	jr idle
)";
			break;
		case MODE_NMI:
			s += R"(	xor a
	ld (NMIS), a
	ld hl, handler
	ld de, 0066h
	ld bc, handler_end - handler
	ldir
	ld hl, 0FE18h		; jr $
	ld (4100h), hl
	out (0F8h), a
	jp 4100h
handler:
	push af
	ld a, (NMIS)
	inc a
	ld (NMIS), a
	pop af
	retn
handler_end:
)";
			break;
		case MODE_SEND:
			s += "\tld a, 04h\n\tout (0EFh), a\n\tcall delay\n\tld a, " + std::to_string(byte) + R"(
	out (0EEh), a
busy:	in a, (0EFh)
	bit 5, a
	jr z, busy
	call delay
)" + status_lines("0") + R"(	jr $
delay:	ld bc, 7400
d1:	dec bc
	ld a, b
	or c
	jr nz, d1
	ret
)";
			break;
		case MODE_RECEIVE:
			s += R"(wait:	in a, (0EFh)
	bit 4, a
	jr z, wait
	in a, (0EEh)
	ld (RESULT), a
	ld a, 01h
	out (0EFh), a
	in a, (0EFh)
	ld (AFTER), a
)" + status_lines("0") + "\tjr $\n";
			break;
		case MODE_VIDEO:
			s += "\tld hl, 0EC00h\n\tld de, 0EC01h\n\tld bc, 511\n\tld (hl), " + std::to_string(byte) +
			     "\n\tldir\n" + status_lines("0") + "\tjr $\n";
			break;
	}
	return s;
}

inline std::string boot_loader_source()
{
	return R"(
STATUS	equ 4000h
	org 0F000h
	in a, (0D6h)
	ld (4012h), a
	ld a, (0000h)
	ld (4011h), a
	jp upper
upper:	in a, (0D6h)
	ld (4014h), a
	ld a, (0000h)
	ld (4013h), a
)" + status_lines("0") + "\tjr $\n";
}

} // namespace z80nerom
