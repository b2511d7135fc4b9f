; i80286.asm - the 80286's protected mode: it loads the descriptor tables,
; enters protected mode, loads segments through descriptors, far-calls
; through a call gate, takes interrupts through interrupt and trap gates and
; a general-protection fault, and runs the 0F system instructions.
cpu 286
	frame_start

CODE_SEL  equ 0x08
DATA_SEL  equ 0x10
GATE_SEL  equ 0x18
LDT_SEL   equ 0x20
ALIAS_SEL equ 0x28
LDATA_SEL equ 0x04                      ; the LDT's first descriptor

%macro descriptor 3                     ; offset in this segment, limit, access
	dw %2, %1
	db 1, %3
	dw 0
%endmacro

%macro gate 3                           ; selector, offset, access
	dw %2, %1
	db 0, %3
	dw 0
%endmacro

align 8
gdt:
	dw 0, 0, 0, 0
	descriptor 0, 0xffff, 0x9a          ; code
	descriptor 0, 0xffff, 0x92          ; data
	gate ALIAS_SEL, gated, 0x84         ; call gate
	descriptor ldt, 7, 0x82             ; the LDT
	descriptor 0, 0xffff, 0x9a          ; the code again, for the gate
gdt_end:
ldt:
	descriptor buffer, 0x00ff, 0x92
idt:
%assign v 0
%rep 0x42
 %if v == 13
	gate CODE_SEL, gp_handler, 0x86
 %elif v == 0x40
	gate CODE_SEL, int40, 0x86          ; an interrupt gate clears IF
 %elif v == 0x41
	gate CODE_SEL, int41, 0x87          ; a trap gate keeps it
 %else
	dw 0, 0, 0, 0
 %endif
 %assign v v + 1
%endrep
idt_end:

gdtr:     dw gdt_end - gdt - 1, gdt
	db 1, 0
idtr:     dw idt_end - idt - 1, idt
	db 1, 0
stored:   times 6 db 0xee
gp_count: dw 0
if_seen:  dw 0, 0
buffer:   times 16 db 0

main:
	mov ax, cs
	mov ds, ax
	mov es, ax
	smsw ax
	chk ax, 0xfff0
	; real mode: LAR works, SLDT and LSL raise 6 (no handler: checked by the fixture)
	lgdt [gdtr]
	lidt [idtr]
	smsw ax
	or ax, 1
	lmsw ax
	jmp CODE_SEL:protected
protected:
	mov ax, DATA_SEL
	mov ds, ax
	mov es, ax
	mov ss, ax
	mov ax, cs
	chk ax, CODE_SEL
	smsw ax
	chk ax, 0xfff1
	xor ax, ax
	lmsw ax
	smsw ax
	chk ax, 0x0001

	; a far call through the call gate lands at the gate's offset with its selector
	call GATE_SEL:0
	chk ax, ALIAS_SEL
	mov ax, cs
	chk ax, CODE_SEL

	; interrupts through the IDT
	sti
	int 0x40
	chk word [if_seen], 0
	int 0x41
	chk word [if_seen + 2], IF_
	cli
	; a null selector raises 13; the handler returns after the load
	xor ax, ax
	mov es, ax
	chk word [gp_count], 1
	mov ax, DATA_SEL
	mov es, ax

	; the LDT and its descriptor
	mov ax, LDT_SEL
	lldt ax
	sldt bx
	chk bx, LDT_SEL
	mov ax, LDATA_SEL
	mov es, ax
	mov byte [es:3], 0x5a
	chk byte [buffer + 3], 0x5a
	mov ax, DATA_SEL
	mov es, ax
	mov ax, DATA_SEL
	ltr ax
	str cx
	chk cx, DATA_SEL

	; descriptor tests
	mov ax, DATA_SEL
	verr ax
	chkf ZF_, ZF_
	verw ax
	chkf ZF_, ZF_
	mov ax, CODE_SEL
	verr ax
	chkf ZF_, ZF_
	verw ax
	chkf ZF_, 0
	mov ax, 0x30
	verr ax
	chkf ZF_, 0
	mov bx, DATA_SEL
	lar cx, bx
	chk cx, 0x9200
	lsl cx, bx
	chk cx, 0xffff
	mov ax, 0x0008
	mov bx, 0x000b
	arpl ax, bx
	chkf ZF_, ZF_
	chk ax, 0x000b
	arpl ax, bx
	chkf ZF_, 0

	; SGDT and SIDT store five bytes
	sgdt [stored]
	chk word [stored], gdt_end - gdt - 1
	chk word [stored + 2], gdt
	chk byte [stored + 4], 1
	chk byte [stored + 5], 0xee
	sidt [stored]
	chk word [stored], idt_end - idt - 1

	mov al, 'P'
	out 0xe9, al
	mov al, 'M'
	out 0xe9, al
	mov al, 10
	out 0xe9, al
	jmp finish

gated:
	mov ax, cs
	retf

int40:
	pushf
	pop ax
	and ax, IF_
	mov [if_seen], ax
	iret
int41:
	pushf
	pop ax
	and ax, IF_
	mov [if_seen + 2], ax
	iret
gp_handler:
	inc word [gp_count]
	iret
