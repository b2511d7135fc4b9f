; i8086.asm - the 8086 instruction set, each group checked against its
; expected results and defined flags; it runs unchanged on all five CPUs.
cpu 8086
	frame_start

data_w:  dw 0x1234, 0x5678, 0, 0
data_b:  db 0x81, 0x7f, 0, 0
farptr:  dw 0x5678, 0x2345
table:   db "0123456789ABCDEF"
str_a:   db "HELLO WORLD", 0
str_b:   db "HELLO WORLE", 0
buffer:  times 32 db 0
jumps:   dw j_target
fjump:   dw fj_target, 0x1000

main:
	mov ax, cs
	mov ds, ax
	mov es, ax

	; ----- ALU: register forms, immediates, memory forms
	mov ax, 0x1234
	mov bx, 0x1111
	add ax, bx
	chk ax, 0x2345
	mov al, 0x80
	add al, 0x80
	chkf ARITH, CF_ | OF_ | ZF_ | PF_
	mov al, 0
	sub al, 1
	chkf ARITH, CF_ | AF_ | SF_ | PF_
	chk al, 0xff
	; ADC and SBB see (a, b, carry): 0 + 7Fh + carry overflows
	stc
	mov al, 0
	adc al, 0x7f
	chkf OF_ | CF_ | SF_, OF_ | SF_
	chk al, 0x80
	stc
	mov al, 0x80
	sbb al, 0x7f
	chkf OF_ | CF_ | ZF_, OF_ | ZF_
	chk al, 0
	stc
	mov ax, 0x7fff
	adc ax, 0
	chkf OF_, OF_
	chk ax, 0x8000
	mov ax, 0xf0f0
	and ax, 0x0ff0
	chk ax, 0x00f0
	or ax, 0x0f00
	chk ax, 0x0ff0
	xor ax, 0xffff
	chkf CF_ | OF_ | SF_ | ZF_, SF_
	chk ax, 0xf00f
	xor ax, ax
	chkf ARITH & ~AF_, ZF_ | PF_
	mov word [data_w + 4], 10
	add word [data_w + 4], 5
	chk word [data_w + 4], 15
	sub word [data_w + 4], byte 20
	chk word [data_w + 4], -5
	mov bx, data_w
	mov si, 2
	mov ax, [bx + si]
	chk ax, 0x5678
	add [bx + si + 4], ax
	chk word [data_w + 6], 0x5678
	mov byte [data_b + 2], 0x10
	sub byte [data_b + 2], 0x11
	chkf CF_, CF_
	chk byte [data_b + 2], 0xff
	mov cl, 3
	add cl, [data_b + 1]
	chk cl, 0x82
	cmp byte [data_b], 0x81
	chkf ZF_, ZF_
	mov dx, 0x8000
	cmp dx, 1
	chkf OF_ | SF_ | CF_, OF_
	db 0x82, 0xc1, 0x01                 ; add cl, 1 through the 82 alias
	chk cl, 0x83
	test al, 0x80
	test word [data_w], 0x1000
	chkf ZF_, 0

	; ----- INC, DEC, NEG, NOT
	mov ax, 0x7fff
	inc ax
	chkf OF_ | SF_ | AF_, OF_ | SF_ | AF_
	dec ax
	chkf OF_, OF_
	chk ax, 0x7fff
	mov byte [buffer], 0xff
	inc byte [buffer]
	chkf ZF_, ZF_
	chk byte [buffer], 0
	mov al, 0x80
	neg al
	chkf CF_ | OF_, CF_ | OF_
	chk al, 0x80
	mov ax, 0
	neg ax
	chkf CF_, 0
	not word [data_w + 4]
	chk word [data_w + 4], 4
	mov si, 5
	dec si
	chk si, 4

	; ----- MUL, IMUL, DIV, IDIV, CBW, CWD
	mov al, 0x80
	mov bl, 2
	mul bl
	chkf CF_ | OF_, CF_ | OF_
	chk ax, 0x0100
	mov ax, 0x1234
	mov cx, 0x100
	mul cx
	chk dx, 0x0012
	chk ax, 0x3400
	mov al, 0xff
	mov bl, 0xff
	imul bl
	chkf CF_ | OF_, 0
	chk ax, 1
	mov ax, -300
	mov bx, 200
	imul bx
	chk ax, 0x15a0
	chk dx, 0xffff
	mov ax, 1000
	mov bl, 7
	div bl
	chk al, 142
	chk ah, 6
	mov dx, 1
	mov ax, 0
	mov cx, 3
	div cx
	chk ax, 0x5555
	chk dx, 1
	mov ax, -1000
	mov bl, 9
	idiv bl
	chk al, -111 & 0xff
	chk ah, -1 & 0xff
	mov ax, 0xff80
	mov bl, 1
	idiv bl
	chk ax, 0x0080
	mov dx, 0xffff
	mov ax, -7
	mov word [buffer], 2
	idiv word [buffer]
	chk ax, -3
	chk dx, -1
	mov al, 0x90
	cbw
	chk ax, 0xff90
	cwd
	chk dx, 0xffff
	mov ax, 0x7000
	cwd
	chk dx, 0

	; ----- decimal and ASCII adjusts
	mov al, 0x9a
	setf 0
	daa
	chkf CF_ | AF_ | ZF_, CF_ | AF_ | ZF_
	chk al, 0
	mov al, 0x38
	add al, 0x45
	daa
	chk al, 0x83
	mov al, 0x9a
	setf 0
	das
	chkf CF_ | AF_, AF_
	chk al, 0x94
	mov al, 0x03
	setf AF_
	das
	chkf CF_, CF_
	chk al, 0x9d
	mov ax, 0x0009
	add al, 8
	aaa
	chkf CF_, CF_
	chk ax, 0x0107
	mov ax, 0x0508
	setf AF_
	aas
	chk ax, 0x0402
	mov al, 0x64
	aam
	chk ax, 0x0a00
	mov ax, 0x0909
	aad
	chk ax, 0x0063
	db 0xd4, 0x10                        ; aam 16
	chk ax, 0x0603

	; ----- shifts and rotates
	mov al, 0x80
	shl al, 1
	chkf CF_ | OF_ | ZF_, CF_ | OF_ | ZF_
	chk al, 0
	mov al, 0x81
	shr al, 1
	chkf CF_ | OF_, CF_ | OF_
	chk al, 0x40
	mov ax, 0x8001
	sar ax, 1
	chkf CF_ | OF_, CF_
	chk ax, 0xc000
	mov ax, 0x1234
	mov cl, 4
	rol ax, cl
	chk ax, 0x2341
	ror ax, cl
	chk ax, 0x1234
	clc
	mov al, 0x81
	rcl al, 1
	chkf CF_, CF_
	chk al, 0x02
	stc
	rcr al, 1
	chk al, 0x81
	mov al, 0x55
	mov cl, 9
	stc
	rcl al, cl
	chkf CF_, CF_
	chk al, 0x55
	mov word [buffer], 0x0101
	mov cl, 3
	shl word [buffer], cl
	chk word [buffer], 0x0808
	mov byte [buffer], 0x80
	mov cl, 7
	sar byte [buffer], cl
	chk byte [buffer], 0xff
	mov ax, 0x00ff
	mov cl, 0
	shl ax, cl
	chk ax, 0x00ff

	; ----- moves, exchanges, LEA, far pointers, XLAT
	mov bx, 0x1122
	mov cx, 0x3344
	xchg bx, cx
	chk bx, 0x3344
	chk cx, 0x1122
	xchg ax, cx
	chk ax, 0x1122
	mov byte [buffer], 0x77
	mov dl, 0x66
	xchg dl, [buffer]
	chk dl, 0x77
	chk byte [buffer], 0x66
	mov bp, 0x10
	mov si, 0x20
	lea di, [bp + si + 0x30]
	chk di, 0x60
	lea ax, [bx - 1]
	chk ax, 0x3343
	les di, [farptr]
	chk di, 0x5678
	mov ax, es
	chk ax, 0x2345
	mov ax, cs
	mov es, ax
	lds si, [farptr]
	mov ax, ds
	chk ax, 0x2345
	chk si, 0x5678
	push cs
	pop ds
	mov bx, table
	mov al, 11
	xlat
	chk al, 'B'
	mov ah, 0x56
	mov al, 0x12
	mov [data_w + 4], ax
	mov cx, [data_w + 4]
	chk cx, 0x5612
	mov byte [data_w + 4], 0xab
	chk word [data_w + 4], 0x56ab
	mov word [buffer], 0xbeef
	mov ax, [buffer]
	chk ax, 0xbeef
	mov [buffer + 2], al
	chk byte [buffer + 2], 0xef
	mov ax, es
	mov dx, ax
	chk dx, 0x1000
	; an ES: override on a direct move
	mov ax, 0
	mov es, ax
	mov word [es:0x0500], 0xcafe
	mov ax, [es:0x0500]
	chk ax, 0xcafe
	mov bp, 0x0500
	mov ax, [es:bp]
	chk ax, 0xcafe
	mov ax, cs
	mov es, ax

	; ----- the stack, the flag word
	mov ax, 0xa5a5
	push ax
	push word [data_w]
	pop bx
	pop cx
	chk bx, 0x1234
	chk cx, 0xa5a5
	push ds
	pop es
	push word [buffer]
	pop word [buffer + 4]
	setf 0x08d5
	pushf
	pop ax
	and ax, 0x0fd5
	chk ax, 0x08d5
	mov ah, 0xd5
	sahf
	lahf
	and ah, 0xd5
	chk ah, 0xd5
	setf 0
	lahf
	and ah, 0xd5
	chk ah, 0
	cmc
	chkf CF_, CF_
	clc
	chkf CF_, 0
	std
	chkf DF_, DF_
	cld
	sti
	chkf IF_, IF_
	cli
	chkf IF_, 0
	nop
	wait
	lock add byte [buffer], 0

	; ----- jumps, loops, calls, returns
	mov cx, 5
	xor ax, ax
.loop1:
	add ax, cx
	loop .loop1
	chk ax, 15
	mov cx, 5
	cmp ax, ax
	loopne .ne
.ne:
	chk cx, 4
	mov cx, 3
	xor dx, dx
.loope:
	inc dx
	cmp ax, ax
	loope .loope
	chk dx, 3
	xor cx, cx
	jcxz .cxz
	call fail
.cxz:
	mov al, 1
	cmp al, 2
	jb .b1
	call fail
.b1:
	jae .bad
	jl .l1
.bad:
	call fail
.l1:
	mov al, -1
	cmp al, 1
	jg .bad
	jge .bad
	jle .le1
	call fail
.le1:
	jb .bad2
	js .s1
.bad2:
	call fail
.s1:
	jns .bad2
	jo .bad2
	jno .no1
	call fail
.no1:
	mov al, 3
	or al, al
	jp .p1
	call fail
.p1:
	jnp .bad2
	jz .bad2
	jnz .nz1
	call fail
.nz1:
	jbe .bad2
	call near_sub
	chk ax, 0x4242
	mov ax, 0
	call 0x1000:far_sub
	chk ax, 0x4343
	mov bx, jumps
	jmp [bx]
	call fail
j_target:
	mov bx, near_sub
	call bx
	chk ax, 0x4242
	mov ax, 0
	call far [fjump_call]
	chk ax, 0x4343
	jmp far [fjump]
	call fail
fj_target:
	jmp 0x1000:fj2
	call fail
fj2:
	call ret_imm
	chk sp, 0xfffe - 0

	; ----- software interrupts
	xor ax, ax
	mov es, ax
	mov word [es:0x60 * 4], int60
	mov [es:0x60 * 4 + 2], cs
	mov word [es:4 * 4], int04
	mov [es:4 * 4 + 2], cs
	mov word [es:3 * 4], int03
	mov [es:3 * 4 + 2], cs
	mov ax, cs
	mov es, ax
	mov ax, 0x1111
	sti
	int 0x60
	chkf IF_, IF_
	chk ax, 0x2222
	cli
	mov al, 0x7f
	add al, 1
	into
	chk bx, 0x4444
	xor bx, bx
	mov al, 1
	add al, 1
	into
	chk bx, 0
	int3
	chk bx, 0x3333

	; ----- ports: the console, and ports that read as all ones
	in al, 0x80
	chk al, 0xff
	mov dx, 0x1234
	in ax, dx
	chk ax, 0xffff
	mov al, '.'
	mov dx, 0xe9
	out dx, al

	; ----- strings
	cld
	mov si, str_a
	mov di, buffer
	mov cx, 12
	rep movsb
	chk si, str_a + 12
	chk byte [buffer + 10], 'D'
	mov si, str_a
	mov di, str_b
	mov cx, 12
	repe cmpsb
	chkf ZF_ | CF_, CF_
	chk cx, 1
	mov di, str_a
	mov al, 'W'
	mov cx, 12
	repne scasb
	chk di, str_a + 7
	chk cx, 5
	mov di, buffer + 9
	mov al, 0x77
	stosb
	chk byte [buffer + 9], 0x77
	mov di, buffer
	mov ax, 0x5a5a
	mov cx, 4
	rep stosw
	chk word [buffer + 6], 0x5a5a
	chk di, buffer + 8
	mov si, str_a
	lodsw
	chk ax, 'HE'
	lodsb
	chk al, 'L'
	std
	mov si, str_a + 4
	mov di, buffer + 4
	movsb
	chk si, str_a + 3
	chk di, buffer + 3
	cld
	mov si, str_a
	mov di, buffer
	db 0x2e, 0xa5                        ; cs movsw
	chk word [buffer], 'HE'
	mov cx, 0
	rep movsb
	chk si, str_a + 2
	mov si, data_w
	mov di, data_w
	cmpsw
	chkf ZF_, ZF_
	scasw
	mov si, data_w
	mov di, buffer
	mov cx, 2
	db 0xf3, 0x26, 0xa5                  ; rep es movsw
	chk word [buffer + 2], 0x5678

	jmp finish

near_sub:
	mov ax, 0x4242
	ret
fjump_call: dw far_sub, 0x1000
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
	add ax, 0x1111
	iret
int04:
	mov bx, 0x4444
	iret
int03:
	mov bx, 0x3333
	iret
