// nakajiesrom.h - the Nakajima word processors' stand-in firmware (V20,
// nasm): 64 KB for segment F000 (ROM offset 0x70000), entered from the
// reset vector at FFFF0.
//
// It points vectors F8h-FFh at handlers that append their vector to the
// log at 0411h (the count at 0410h), enables sources 2 and 3 through port
// 60h and waits with interrupts on. The handler of FDh clears source 2
// (port 90h); that of FCh writes 0 to port 60h, leaving source 3 active.
// The status block at 0400h (80h, DE B0 61 after it) reads 0 once two
// vectors are logged.
#pragma once

#include "assembler.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t NAKAJIES_STATUS = 0x0400;
constexpr uint32_t NAKAJIES_LOG = 0x0410;

inline std::string nakajies_rom_source()
{
	return R"(start:	cli
	xor ax,ax
	mov ds,ax
	mov ss,ax
	mov sp,0x8000
	mov di,0xf8*4
	mov ax,handlers
	mov cx,8
vectors:	mov [di],ax
	mov word [di+2],0xf000
	add di,4
	add ax,8
	loop vectors
	mov byte [0x410],0
	mov byte [0x401],0xde
	mov byte [0x402],0xb0
	mov byte [0x403],0x61
	mov byte [0x400],0x80
	mov al,0x0c
	out 0x60,al
	sti
waitlog:	cmp byte [0x410],2
	jb waitlog
	mov byte [0x400],0
idle:	jmp idle

; one 8-byte entry per vector F8h-FFh
handlers:
%assign v 0xf8
%rep 8
	push ax
	mov al,v
	jmp word logit
	nop
	nop
%assign v v+1
%endrep

logit:	push bx
	mov bl,[0x410]
	xor bh,bh
	mov [0x411+bx],al
	inc byte [0x410]
	cmp al,0xfd
	jne not_fd
	mov al,0x04
	out 0x90,al
	jmp back
not_fd:	cmp al,0xfc
	jne back
	xor al,al
	out 0x60,al
back:	pop bx
	pop ax
	iret

	times 0xfff0-($-$$) db 0xff
	jmp 0xf000:start
	times 0x10000-($-$$) db 0xff
)";
}

// A firmware file of size bytes with the program at 0x70000 and marker at
// offset 0x100; none when nasm fails.
inline std::vector<uint8_t> nakajies_rom(size_t size, uint8_t marker)
{
	const asm_outcome outcome = asm_assemble(ASM_X86_16, nakajies_rom_source(), 0);
	if (outcome.status != asm_status::ok || outcome.program.bytes.size() != 0x10000)
		return {};
	std::vector<uint8_t> rom(size, 0xff);
	std::copy(outcome.program.bytes.begin(), outcome.program.bytes.end(), rom.begin() + 0x70000);
	rom[0x100] = marker;
	return rom;
}
