; base.asm - the 8086/80186 set under NEC's names, on the forms whose
; results the V-series and the Intel chips share, so that its run can be
; compared with another emulator's register for register and byte for byte.
cpu 186
	frame_start

words:   dw 0x1234, 0x5678, 0, 0
bytes:   db 0x81, 0x7f, 0, 0
farptr:  dw 0x5678, 0x2345
table:   db "0123456789ABCDEF"
text_a:  db "HELLO WORLD", 0
text_b:  db "HELLO WORLE", 0
area:    times 32 db 0
near_at: dw near_sub
far_at:  dw far_sub, 0x1000

main:
	mov ax, cs
	mov ds, ax
	mov es, ax

	; ----- the ALU rows and the immediate groups
	mov ax, 0x1234
	add ax, 0x1111
	chk ax, 0x2345
	mov al, 0x80
	add al, 0x80
	chkf CF_ | OF_ | ZF_ | SF_, CF_ | OF_ | ZF_
	stc
	mov al, 0
	adc al, 0x7f                     ; 0 + 7Fh + carry overflows
	chkf OF_ | CF_ | SF_ | AF_, OF_ | SF_ | AF_
	chk al, 0x80
	stc
	mov al, 0x80
	sbb al, 0x7f
	chkf OF_ | CF_ | ZF_, OF_ | ZF_
	stc
	mov ax, 0xffff
	adc ax, 0xffff
	chkf CF_ | OF_, CF_
	chk ax, 0xffff
	mov word [words + 4], 10
	add word [words + 4], 5
	sub word [words + 4], 0x80       ; 83 /5 with an immediate of 80h
	chk word [words + 4], 0xff8f
	cmp byte [bytes], 0x81
	chkf ZF_, ZF_
	and byte [bytes + 1], 0x0f
	chk byte [bytes + 1], 0x0f
	or word [words + 6], 0x8001
	xor word [words + 6], 0x0001
	chk word [words + 6], 0x8000
	mov bx, words
	mov si, 2
	mov ax, [bx + si]
	chk ax, 0x5678
	mov bp, bx
	mov ax, [ds:bp + 2]
	chk ax, 0x5678
	test ax, 0x0008
	chkf ZF_ | CF_, 0

	; ----- inc, dec, not, neg on the forms both define
	mov ax, 0x7fff
	inc ax
	chkf OF_ | SF_, OF_ | SF_
	dec ax
	chkf OF_, OF_
	chk ax, 0x7fff
	stc
	inc ax
	chkf CF_, CF_
	mov byte [area], 0xff
	inc byte [area]
	chkf ZF_, ZF_
	chk byte [area], 0
	not word [words + 4]
	chk word [words + 4], 0x0070
	mov al, 5
	neg al
	chk al, 0xfb

	; ----- multiply and divide
	mov al, 0x10
	mov bl, 0x10
	mul bl
	chkf CF_ | OF_, CF_ | OF_
	chk ax, 0x0100
	mov ax, 0x1234
	mov bx, 0x100
	mul bx
	chk dx, 0x0012
	chk ax, 0x3400
	mov ax, 100
	mov bl, 7
	div bl
	chk ax, 0x020e
	mov dx, 1
	mov ax, 0x0005
	mov bx, 0x100
	div bx
	chk ax, 0x0100
	chk dx, 5
	mov ax, -100
	mov bl, 7
	idiv bl
	chk al, -14
	chk ah, -2
	mov ax, 300
	imul ax, ax, -3
	chk ax, -900
	mov al, -4
	mov bl, 3
	imul bl
	chk ax, -12

	; ----- shifts and rotates with counts below 32
	mov ax, 0x8001
	shl ax, 1
	chkf CF_ | OF_, CF_ | OF_
	chk ax, 2
	mov ax, 0x8000
	sar ax, 4
	chk ax, 0xf800
	mov ax, 0x00f0
	mov cl, 4
	shr ax, cl
	chkf CF_, 0
	chk ax, 0x000f
	mov ax, 0x1234
	rol ax, 4
	chk ax, 0x2341
	ror ax, 8
	chk ax, 0x4123
	clc
	mov al, 0x80
	rcl al, 1
	chkf CF_, CF_
	chk al, 0
	stc
	rcr al, 1
	chk al, 0x80
	mov byte [area], 0x81
	shl byte [area], 1
	chk byte [area], 0x02
	mov word [area], 0x4000
	mov cl, 2
	sar word [area], cl
	chk word [area], 0x1000

	; ----- decimal adjust on the values both define
	mov al, 0x19
	add al, 0x28
	daa
	chk al, 0x47
	mov al, 0x47
	sub al, 0x28
	das
	chk al, 0x19
	mov ax, 0x0009
	add al, 2
	aaa
	chk ax, 0x0101
	mov ax, 0x0103
	sub al, 5
	aas
	chk ax, 0x0008
	mov al, 63
	aam
	chk ax, 0x0603
	aad
	chk ax, 63

	; ----- moves, exchange, address loads, sign extension, translation
	mov bx, 0x1111
	mov cx, 0x2222
	xchg bx, cx
	chk bx, 0x2222
	xchg ax, cx
	chk ax, 0x1111
	mov byte [area], 0x55
	mov al, 0xaa
	xchg al, [area]
	chk al, 0x55
	chk byte [area], 0xaa
	lea si, [bx + si + 0x10]
	chk si, 0x2234
	les di, [farptr]
	mov ax, es
	chk ax, 0x2345
	chk di, 0x5678
	push cs
	pop es
	lds si, [cs:farptr]
	mov ax, ds
	chk ax, 0x2345
	push cs
	pop ds
	mov al, 0x80
	cbw
	chk ax, 0xff80
	cwd
	chk dx, 0xffff
	mov bx, table
	mov al, 11
	xlatb
	chk al, 'B'
	mov ax, [words]
	chk ax, 0x1234
	mov [area + 2], ax
	chk word [area + 2], 0x1234
	mov byte [area + 4], 0x42
	mov al, [area + 4]
	chk al, 0x42
	mov ah, 0xd5
	sahf
	lahf
	and ah, 0xd5                     ; bit 1 reads 1 on the Intel chips
	chk ah, 0xd5
	mov ax, cs
	mov [area], ds
	chk [area], ax

	; ----- the stack
	mov bp, sp
	push 0x1234
	push -2
	pop ax
	chk ax, 0xfffe
	pop ax
	chk ax, 0x1234
	chk sp, bp
	mov ax, 1
	mov cx, 2
	mov dx, 3
	mov bx, 4
	mov si, 6
	mov di, 7
	pusha
	xor ax, ax
	xor cx, cx
	xor dx, dx
	xor bx, bx
	xor si, si
	xor di, di
	popa
	chk ax, 1
	chk cx, 2
	chk di, 7
	chk sp, bp
	push word [words]
	pop word [area]
	chk word [area], 0x1234
	enter 8, 0
	lea ax, [bp - 8]
	chk sp, ax
	leave
	chk sp, 0xfffe

	; ----- strings, repeated, with an override on the source
	mov si, text_a
	mov di, area
	mov cx, 12
	rep movsb
	chk di, area + 12
	mov si, text_a
	mov di, area
	mov cx, 12
	repe cmpsb
	chkf ZF_, ZF_
	chk cx, 0
	mov si, text_a
	mov di, text_b
	mov cx, 12
	repe cmpsb
	chk cx, 1
	chk si, text_a + 11
	mov di, text_a
	mov al, 'W'
	mov cx, 12
	repne scasb
	chk di, text_a + 7
	mov di, area
	mov ax, 0x4142
	mov cx, 4
	rep stosw
	chk word [area + 6], 0x4142
	mov si, area
	lodsw
	chk ax, 0x4142
	std
	mov si, area + 7
	lodsb
	cld
	chk si, area + 6
	mov ax, ds
	mov es, ax
	mov si, words
	mov di, area
	cs movsw
	chk word [area], 0x1234
	mov cx, 0
	rep movsb
	chk si, words + 2

	; ----- branches, loops, calls and returns
	mov cx, 5
	xor ax, ax
.loop:
	add ax, cx
	loop .loop
	chk ax, 15
	mov cx, 3
.loopz:
	cmp ax, ax
	loopz .loopz
	chk cx, 0
	jcxz .cx0
	call fail
.cx0:
	mov al, 3
	cmp al, 5
	jae .bad
	jg .bad
	jl .lt
.bad:
	call fail
.lt:
	cmp al, 1
	jbe .bad
	ja .above
	call fail
.above:
	call near_sub
	chk ax, 0x4242
	call 0x1000:far_sub
	chk ax, 0x4343
	mov bx, near_at
	call [bx]
	chk ax, 0x4242
	call far [far_at]
	chk ax, 0x4343
	mov bx, .jt
	jmp bx
	call fail
.jt:
	call ret_imm
	chk sp, 0xfffe

	; ----- software interrupts (chkind is in nec.asm: the library's BOUND runs away)
	xor ax, ax
	mov es, ax
	mov word [es:0x60 * 4], int60
	mov [es:0x60 * 4 + 2], cs
	push cs
	pop es
	mov ax, 1
	int 0x60
	chk ax, 2
	clc
	into

	jmp finish

near_sub:
	mov ax, 0x4242
	ret
far_sub:
	mov ax, 0x4343
	retf
ret_imm:
	pop bx
	push ax
	push ax
	push bx
	ret 4
int60:
	inc ax
	iret
