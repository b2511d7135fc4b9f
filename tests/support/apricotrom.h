// apricotrom.h - the Apricot PC's BIOS stand-in, for nasm (16-bit, at
// FC00:0000, the reset jump at FFFF:0000): it builds a character set over
// the first 64 KB of RAM and a screen of cells at F000:0000 (cells 0-2 are
// 0x4041, 0xC041 and 0x0041), programs the 8259 (IR6 only, vectors from
// 0x20), the 8253 (timer 0 at 100 Hz), the CRTC (80 x 25 cells of 16 lines)
// and the 8255 (port B), counts three timer interrupts and, with the disk
// read, loads sector 1 of track 0 to 1000:0100 through the WD2793.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

// The status byte at 10000 follows the cartridge test programs' protocol
// (sysrun -status 10000): 0x80 with DE B0 61 behind it while running, 0 when
// done. 10004: the interrupts taken (16 bits); 10006: the WD2793's final
// status; 10008: the offset after the sector's last byte.
const uint32_t kApricotStatus = 0x10000;

// The start of the stand-ins: the stack at SEG:FFF0, DS = 1000h and the
// status byte set to running.
inline std::string x86_status_running(const char *stack_segment = "0x2000")
{
	return std::string("\tbits 16\nstart:\n\tcli\n\tmov ax, ") + stack_segment + R"(
	mov ss, ax
	mov sp, 0xfff0
	mov ax, 0x1000
	mov ds, ax
	mov byte [0], 0x80
	mov byte [1], 0xde
	mov byte [2], 0xb0
	mov byte [3], 0x61
)";
}

inline std::string apricot_bios_source(int port_b = 0x10, bool disk = false)
{
	static const char *const body = R"(
CHARSEG equ 0x0000
	mov word [4], 0
	; the character set: 64 KB of words from a pattern
	mov ax, CHARSEG
	mov es, ax
	xor di, di
	mov bx, 0x1234
fill:
	mov ax, bx
	mov [es:di], ax
	add bx, 0x9e37
	rol bx, 1
	add di, 2
	jnz fill
	; the screen: cell i = i with attribute bits from its row
	mov ax, 0xf000
	mov es, ax
	xor di, di
	xor cx, cx
cells:
	mov ax, cx
	mov [es:di], ax
	add cx, 0x1d3
	add di, 2
	cmp di, 0x1000
	jne cells
	mov word [es:0], 0x4041
	mov word [es:2], 0xc041
	mov word [es:4], 0x0041
	; IR6 at vector 0x26
	xor ax, ax
	mov es, ax
	mov word [es:0x26*4], tick
	mov word [es:0x26*4+2], 0xfc00
	; the 8259: edge, single, ICW4; base 0x20; 8086 mode; only IR6
	mov al, 0x13
	out 0x00, al
	mov al, 0x20
	out 0x02, al
	mov al, 0x01
	out 0x02, al
	mov al, 0xbf
	out 0x02, al
	; the 8253: timer 0 mode 2, 2500 counts (100 Hz at 250 kHz)
	mov al, 0x34
	out 0x5e, al
	mov al, 2500 & 0xff
	out 0x58, al
	mov al, 2500 >> 8
	out 0x58, al
	; the CRTC: 80 x 25 cells of 16 lines
	mov si, crtc_regs
	xor bl, bl
crtc:
	mov al, bl
	out 0x68, al
	cs lodsb
	out 0x6a, al
	inc bl
	cmp bl, 14
	jne crtc
	; the 8255: B out, C in; port B
	mov al, 0x89
	out 0x4e, al
	mov al, PORTB
	out 0x4a, al
	sti
waitticks:
	cmp word [4], 3
	jb waitticks
%ifdef DISK
	call boot_sector
%endif
	mov byte [0], 0
idle:
	hlt
	jmp idle

tick:
	push ax
	push ds
	mov ax, 0x1000
	mov ds, ax
	inc word [4]
	mov al, 0x20
	out 0x00, al
	pop ds
	pop ax
	iret

%ifdef DISK
; sector 1 of track 0 to 1000:0100 through the WD2793, polling DRQ
boot_sector:
	mov ax, 0x1000
	mov es, ax
	mov di, 0x100
	mov al, 0x00       ; restore
	out 0x40, al
.restore:
	in al, 0x40
	test al, 0x01
	jnz .restore
	mov al, 1
	out 0x44, al
	cli                ; a byte every 32 us: no interrupt in between
	mov al, 0x80       ; read sector
	out 0x40, al
.poll:
	in al, 0x40
	test al, 0x02
	jz .nodata
	in al, 0x46
	stosb
	jmp .poll
.nodata:
	test al, 0x01
	jnz .poll
	mov [6], al        ; the final status
	mov [8], di
	sti
	ret
%endif

crtc_regs:
	db 99, 80, 84, 0x0f, 25, 0, 25, 25, 0, 15, 0x20, 0, 0, 0

	times 0x3ff0 - ($ - $$) db 0xff
	jmp 0xfc00:start
	times 0x4000 - ($ - $$) db 0xff
)";
	char defines[64];
	std::snprintf(defines, sizeof(defines), "%%define PORTB 0x%02x\n%s", port_b, disk ? "%define DISK\n" : "");
	return std::string(defines) + x86_status_running() + body;
}

// The even bytes to the "lo" file, the odd ones to the "hi" file.
inline std::map<std::string, std::vector<uint8_t>> apricot_rom_halves(const std::vector<uint8_t> &rom, const char *lo,
                                                                      const char *hi)
{
	std::vector<uint8_t> even, odd;
	for (size_t i = 0; i < rom.size(); i++)
		(i & 1 ? odd : even).push_back(rom[i]);
	return { { lo, even }, { hi, odd } };
}
