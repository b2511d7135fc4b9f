; i80186.asm - the 80186 additions: PUSHA, POPA, PUSH immediate,
; IMUL with an immediate, OUTS, the shifts by an immediate count, ENTER and
; LEAVE; it runs on the 80186, 80188 and 80286. (BOUND is left to the
; fixture's cases.)
cpu 186
	frame_start

msg:     db "outs", 10
buffer:  times 16 db 0

main:
	mov ax, cs
	mov ds, ax
	mov es, ax

	; ----- PUSHA, POPA
	mov ax, 1
	mov cx, 2
	mov dx, 3
	mov bx, 4
	mov bp, 6
	mov si, 7
	mov di, 8
	mov [saved_sp], sp
	pusha
	mov bp, sp
	mov ax, [saved_sp]
	chk [bp + 6], ax
	chk word [bp + 14], 1
	chk word [bp], 8
	xor ax, ax
	xor cx, cx
	xor bx, bx
	mov si, 0
	popa
	chk ax, 1
	chk cx, 2
	chk bx, 4
	chk si, 7
	chk bp, 6
	mov ax, [saved_sp]
	chk sp, ax

	; ----- PUSH immediate
	push byte -1
	pop ax
	chk ax, 0xffff
	push byte 0x7f
	pop ax
	chk ax, 0x007f
	push word 0x1234
	pop ax
	chk ax, 0x1234

	; ----- IMUL with an immediate
	mov bx, 0x4000
	imul ax, bx, 2
	chkf CF_ | OF_, CF_ | OF_
	chk ax, 0x8000
	mov bx, -1
	imul ax, bx, -128
	chkf CF_ | OF_, 0
	chk ax, 0x0080
	mov word [buffer], 3
	imul cx, [buffer], 0x1234
	chk cx, 0x369c
	imul di, [buffer], 0x4000
	chkf CF_ | OF_, CF_ | OF_
	chk di, 0xc000


	; ----- shifts and rotates by an immediate
	mov ax, 0x0101
	shl ax, 4
	chk ax, 0x1010
	mov al, 0x81
	ror al, 1
	chk al, 0xc0
	mov byte [buffer], 0x80
	sar byte [buffer], 3
	chk byte [buffer], 0xf0
	mov word [buffer], 0x1234
	rol word [buffer], 8
	chk word [buffer], 0x3412
	mov ax, 0x8000
	shr ax, 15
	chk ax, 1

	; ----- ENTER, LEAVE
	mov bp, 0x1111
	mov [saved_sp], sp
	enter 8, 0
	mov ax, [saved_sp]
	sub ax, 2
	chk bp, ax
	sub ax, 8
	chk sp, ax
	leave
	chk bp, 0x1111
	mov ax, [saved_sp]
	chk sp, ax
	enter 4, 1
	mov ax, [saved_sp]
	sub ax, 2
	chk bp, ax
	chk [bp - 2], ax
	sub ax, 2 + 4
	chk sp, ax
	leave
	mov ax, [saved_sp]
	chk sp, ax
	mov bp, sp
	sub bp, 0x40
	mov word [bp - 2], 0xaaaa
	mov word [bp - 4], 0xbbbb
	lea sp, [bp - 8]
	enter 6, 3
	chk word [bp - 2], 0xaaaa
	chk word [bp - 4], 0xbbbb
	chk [bp - 6], bp
	lea ax, [bp - 6 - 6]
	chk sp, ax
	leave
	mov sp, [saved_sp]

	; ----- OUTS and REP OUTS to the console port
	mov dx, 0xe9
	mov si, msg
	outsb
	mov cx, 4
	rep outsb
	chk si, msg + 5

	jmp finish

saved_sp: dw 0
