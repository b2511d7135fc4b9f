; crc32.asm - the speed program of the 80386 family: a bitwise CRC-32 with
; 32-bit registers over 4 KB, ROUNDS times, checked against the known
; result (the CRC-32 of the 4,096 bytes i * 7 + 1, 8D1FE65Ah).
cpu 386
	frame_start

%ifndef ROUNDS
ROUNDS equ 2
%endif

main:
	mov ax, cs
	mov ds, ax
	mov es, ax
	mov di, data
	mov cx, 4096
	mov al, 1
.fill:
	stosb
	add al, 7
	loop .fill

	mov bp, ROUNDS
.round:
	mov esi, data
	mov ecx, 4096
	mov edx, 0xffffffff
.byte:
	movzx eax, byte [esi]
	xor edx, eax
	mov bl, 8
.bit:
	shr edx, 1
	jnc .next
	xor edx, 0xedb88320
.next:
	dec bl
	jnz .bit
	inc esi
	dec ecx
	jnz .byte
	not edx
	chk edx, 0x8d1fe65a
	dec bp
	jnz .round
	xor edx, edx
	xor eax, eax
	xor ecx, ecx
	xor esi, esi
	jmp finish

data:
