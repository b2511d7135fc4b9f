; i386.asm - real mode with 32-bit operands and addresses: the ALU, the
; 32-bit addressing forms with SIB, MOVZX/MOVSX, the bit instructions,
; SHLD/SHRD, the wide multiply and divide, string moves with ECX, SETcc,
; the 0F Jcc forms and the FS and GS segments.
cpu 386
	frame_start

main:
	; 32-bit ALU and flags
	mov eax, 0x7fffffff
	add eax, 1
	chkf OF_ | SF_ | ZF_ | CF_, OF_ | SF_
	chk eax, 0x80000000
	mov ebx, 0xffffffff
	add ebx, 1
	chkf ZF_ | CF_, ZF_ | CF_
	mov ecx, 0x12345678
	sub ecx, 0x12345679
	chkf CF_ | SF_, CF_ | SF_
	chk ecx, 0xffffffff
	mov edx, 0x0f0f0f0f
	xor edx, 0xffff0000
	chk edx, 0xf0f00f0f
	stc
	mov eax, 0
	adc eax, 0xffffffff
	chkf CF_ | ZF_, CF_ | ZF_
	stc
	mov eax, 0
	sbb eax, 0xffffffff
	chkf CF_ | ZF_, CF_ | ZF_
	mov eax, 5
	neg eax
	chk eax, -5

	; addressing: SIB, scale, disp8/disp32, EBP with SS
	mov esi, data32
	mov ebx, 2
	mov eax, [esi + ebx * 4]
	chk eax, 0x33333333
	lea edi, [esi + ebx * 8 + 0x10]
	mov eax, data32 + 0x20
	chk edi, eax
	mov eax, [data32 + 4]
	chk eax, 0x22222222
	mov ebp, data32
	mov eax, [ebp + 12]
	chk eax, 0x44444444
	mov dword [scratch], 0xdeadbeef
	mov ax, [scratch + 2]
	chk ax, 0xdead
	mov ecx, 1
	mov al, [scratch + ecx]
	chk al, 0xbe

	; MOVZX, MOVSX, CWDE, CDQ
	mov al, 0x80
	movsx ebx, al
	chk ebx, 0xffffff80
	movzx ebx, al
	chk ebx, 0x80
	mov ax, 0x8001
	cwde
	chk eax, 0xffff8001
	cdq
	chk edx, 0xffffffff
	movsx ecx, word [data16]
	chk ecx, 0xffff8000

	; shifts, rotates, SHLD and SHRD
	mov eax, 0x80000001
	rol eax, 1
	chk eax, 3
	mov eax, 0x12345678
	shl eax, 4
	chk eax, 0x23456780
	mov eax, 0x80000000
	sar eax, 31
	chk eax, 0xffffffff
	mov eax, 0x11112222
	mov ebx, 0x33334444
	shld eax, ebx, 16
	chk eax, 0x22223333
	mov eax, 0x11112222
	shrd eax, ebx, 8
	chk eax, 0x44111122

	; bit scans and tests
	mov eax, 0x00010000
	bsf ecx, eax
	chk ecx, 16
	bsr ecx, eax
	chk ecx, 16
	mov eax, 0x80000001
	bsr ecx, eax
	chk ecx, 31
	mov eax, 0x10
	bt eax, 4
	chkf CF_, CF_
	bts eax, 0
	chk eax, 0x11
	btr eax, 4
	chk eax, 1
	btc eax, 31
	chk eax, 0x80000001

	; SETcc and the near Jcc forms
	mov eax, 3
	cmp eax, 4
	setb bl
	chk bl, 1
	setg bl
	chk bl, 0
	cmp eax, 3
	je near .je_ok
	call fail
.je_ok:
	cmp eax, 2
	jle near .bad
	jmp .jle_ok
.bad:
	call fail
.jle_ok:

	; multiply and divide
	mov eax, 0x10000
	mov ebx, 0x10000
	mul ebx
	chk edx, 1
	chk eax, 0
	mov eax, -3
	mov ebx, 7
	imul ebx
	chk eax, -21
	chk edx, 0xffffffff
	mov ecx, 1000
	imul ecx, ecx, 1000
	chk ecx, 1000000
	mov eax, 0x12345678
	imul eax, [data32]
	chk eax, 0x652fb5f8
	mov edx, 1
	mov eax, 0
	mov ecx, 0x10
	div ecx
	chk eax, 0x10000000
	chk edx, 0
	mov edx, 0xffffffff
	mov eax, -100
	mov ecx, 7
	idiv ecx
	chk eax, -14
	chk edx, -2

	; strings with 32-bit counts and FS/GS
	push ds
	pop fs
	mov ax, ds
	mov gs, ax
	mov esi, data32
	mov edi, scratch
	mov ecx, 4
	rep movsd
	mov eax, [fs:scratch + 8]
	chk eax, 0x33333333
	mov eax, [gs:scratch + 12]
	chk eax, 0x44444444
	mov edi, scratch
	mov eax, 0x55aa55aa
	mov ecx, 2
	rep stosd
	chk dword [scratch + 4], 0x55aa55aa
	mov esi, data32
	mov edi, scratch
	mov ecx, 4
	repe cmpsd
	chk ecx, 3

	; PUSHAD, POPAD, PUSHFD, ENTER/LEAVE
	mov eax, 1
	mov ebx, 2
	pushad
	mov eax, 0
	mov ebx, 0
	popad
	chk eax, 1
	chk ebx, 2
	pushfd
	pop eax
	and eax, 0xffff0000
	chk eax, 0
	enter 8, 0
	mov dword [bp - 4], 0x1234
	leave
	push dword 0x12345678
	pop ebx
	chk ebx, 0x12345678

	; DAA of FAh
	mov al, 0xfa
	clc
	daa
	chkf CF_, CF_
	chk al, 0x60

	jmp finish

align 4
data32: dd 0x11111111, 0x22222222, 0x33333333, 0x44444444
	times 16 db 0
data16: dw 0x8000
align 4
scratch: times 32 db 0
