; bench.asm - the speed program: a bitwise CRC-32 over 4 KB and a sieve of
; Eratosthenes over 8,190 numbers, ROUNDS times each, checked against their
; known results (the CRC-32 of the 4,096 bytes i * 7 + 1, 8D1FE65Ah, and
; the 1,899 odd primes below 16,384).
cpu 8086
	frame_start

%ifndef ROUNDS
ROUNDS equ 2
%endif
SIZE   equ 8190
crc_lo: dw 0
crc_hi: dw 0
primes: dw 0

main:
	mov ax, cs
	mov ds, ax
	mov es, ax
	; the data: byte i is i * 7 + 1
	mov di, data
	mov cx, 4096
	mov al, 1
.fill:
	stosb
	add al, 7
	loop .fill

	mov bp, ROUNDS
.round:
	; CRC-32, reflected polynomial EDB88320h, in DX:AX
	mov ax, 0xffff
	mov dx, 0xffff
	mov si, data
	mov cx, 4096
.byte:
	xor al, [si]
	inc si
	mov bl, 8
.bit:
	shr dx, 1
	rcr ax, 1
	jnc .next
	xor ax, 0x8320
	xor dx, 0xedb8
.next:
	dec bl
	jnz .bit
	loop .byte
	not ax
	not dx
	mov [crc_lo], ax
	mov [crc_hi], dx

	; the sieve: flags[i] for 2i + 3
	mov di, flags
	mov cx, SIZE / 2 + 1
	mov ax, 0x0101
	rep stosw
	xor bx, bx
	xor dx, dx
.sieve:
	cmp byte [flags + bx], 0
	je .skip
	mov ax, bx
	add ax, ax
	add ax, 3
	mov si, bx
	add si, ax
.strike:
	cmp si, SIZE
	jae .counted
	mov byte [flags + si], 0
	add si, ax
	jmp .strike
.counted:
	inc dx
.skip:
	inc bx
	cmp bx, SIZE
	jb .sieve
	mov [primes], dx
	dec bp
	jz .done
	jmp .round
.done:
	chk word [primes], 1899
	chk word [crc_lo], 0xe65a
	chk word [crc_hi], 0x8d1f
	jmp finish

align 2
data:  times 4096 db 0
flags: times SIZE + 2 db 0
