; protected.asm - protected mode on the 80386 family: a GDT with flat 4 GB
; segments, an IDT with handlers for 0, 6, 13 and 14, paging with an
; identity map plus one remapped and one absent page; it takes a divide
; error (AAM 0), an invalid opcode (UD2), a general-protection fault (a
; vector past the IDT limit) and a page fault whose handler maps the page
; and returns to the instruction; then it far-calls a routine through the
; flat code segment. Reports through port E9h.
cpu 386
BASE    equ 0x10000                     ; where the runner loads segment 1000h
PDIR    equ 0x200000
PTAB    equ 0x201000
	bits 16
start:
	cli
	lgdt [gdt_desc]
	lidt [idt_desc]
	mov eax, cr0
	or al, 1
	mov cr0, eax
	jmp dword 0x08:(BASE + pm32)

	bits 32
pm32:
	mov ax, 0x10
	mov ds, ax
	mov es, ax
	mov fs, ax
	mov gs, ax
	mov ss, ax
	mov esp, 0x90000

	mov ebx, 0
	mov eax, BASE + int00
	call set_gate
	mov ebx, 6
	mov eax, BASE + int06
	call set_gate
	mov ebx, 13
	mov eax, BASE + int13
	call set_gate
	mov ebx, 14
	mov eax, BASE + int14
	call set_gate

	; the exceptions without paging
	db 0xd4, 0x00                       ; AAM 0: divide error
	cmp byte [BASE + got00], 1
	mov dl, '0'
	jne fail
	ud2
	cmp byte [BASE + got06], 1
	mov dl, '6'
	jne fail
	int 0x40                            ; past the IDT's limit
	cmp byte [BASE + got13], 1
	mov dl, 'D'
	jne fail

	; the page tables: 4 MB identity-mapped, page 300h at 50000h, page 301h absent
	mov edi, PTAB
	mov eax, 3
	mov ecx, 1024
.fill:
	mov [edi], eax
	add eax, 0x1000
	add edi, 4
	loop .fill
	mov dword [PTAB + 0x300 * 4], 0x50000 | 3
	mov dword [PTAB + 0x301 * 4], 0
	mov dword [PDIR], PTAB | 3
	mov dword [0x50000], 0xcafef00d
	mov dword [0x51000], 0x12345678
	mov eax, PDIR
	mov cr3, eax
	mov eax, cr0
	or eax, 0x80000000
	mov cr0, eax

	mov eax, [0x300000]                 ; the remapped page
	cmp eax, 0xcafef00d
	mov dl, 'R'
	jne fail
	mov eax, [0x301004 - 4]             ; the absent page: fault, map, retry
	cmp eax, 0x12345678
	mov dl, 'P'
	jne fail
	cmp byte [BASE + got14], 1
	mov dl, 'E'
	jne fail

	; a far call to the same code segment and back
paged:
	call 0x08:(BASE + far_sub)
	cmp eax, 0x4321
	mov dl, 'F'
	jne fail

	mov esi, BASE + oktext
	call print
pass:
	jmp pass

fail:
	mov esi, BASE + failtext
	call print
	mov al, dl
	out 0xe9, al
	mov al, 10
	out 0xe9, al
.stuck:
	jmp .stuck

print:
	lodsb
	or al, al
	jz .done
	out 0xe9, al
	jmp print
.done:
	ret

far_sub:
	mov eax, 0x4321
	retf

; eax: the handler, ebx: the vector; a 32-bit interrupt gate
set_gate:
	lea edi, [BASE + idt + ebx * 8]
	mov [edi], ax
	mov word [edi + 2], 0x08
	mov word [edi + 4], 0x8e00
	shr eax, 16
	mov [edi + 6], ax
	ret

int00:
	add dword [esp], 2
	inc byte [BASE + got00]
	iretd
int06:
	add dword [esp], 2
	inc byte [BASE + got06]
	iretd
int13:
	pop eax                             ; the error code names IDT entry 40h
	cmp eax, 0x40 * 8 + 2
	mov dl, 'C'
	jne fail
	add dword [esp], 2                  ; past the INT, which the frame names
	inc byte [BASE + got13]
	iretd
int14:
	pop eax
	mov ecx, cr2
	cmp ecx, 0x301000
	mov dl, '2'
	jne fail
	mov dword [PTAB + 0x301 * 4], 0x51000 | 3
	inc byte [BASE + got14]
	iretd

got00: db 0
got06: db 0
got13: db 0
got14: db 0
oktext: db "OK", 10, 0
failtext: db "FAIL ", 0

align 8
gdt:
	dq 0
	dw 0xffff, 0, 0x9a00, 0x00cf        ; 08: code, flat, 32-bit
	dw 0xffff, 0, 0x9200, 0x00cf        ; 10: data, flat
gdt_end:
gdt_desc:
	dw gdt_end - gdt - 1
	dd BASE + gdt
idt_desc:
	dw 15 * 8 - 1
	dd BASE + idt
align 8
idt:
	times 15 dq 0
