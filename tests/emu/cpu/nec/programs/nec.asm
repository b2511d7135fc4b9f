; nec.asm - what the V-series adds to the 80186 set and where its results
; differ from the Intel chips: the single-bit instructions, the
; packed-decimal strings, the nibble rotations, repc/repnc, shift counts of
; 32 and above, the flags of signed multiply, the range of signed divide,
; signed chkind, brkn and the mode flag, the single-step trap and the PSW.
; The 0x0F page is written as bytes. With V30MZ defined it checks that
; chip's forms: SHL, SHR and SHRA by the count mod 32, no brkn.
cpu 186
	frame_start

buf:     times 16 db 0
buf2:    times 16 db 0
num_a:   db 0x99, 0x99, 0, 0
num_b:   db 0x01, 0x00, 0, 0
bounds:  dw 0xfff0, 0x0010
traps:   dw 0
steps:   dw 0
mode:    dw 0

%macro vector 2
	mov word [es:%1 * 4], %2
	mov [es:%1 * 4 + 2], cs
%endmacro

main:
	mov ax, cs
	mov ds, ax
	xor ax, ax
	mov es, ax
	vector 0, count_trap
	vector 1, step_trap
	vector 5, count_trap
	vector 0x40, mode_trap
	mov ax, cs
	mov es, ax

	; ----- test1, set1, clr1, not1: the bit number mod 8 or 16
	mov al, 0x02
	mov cl, 9
	db 0x0f, 0x10, 0xc0              ; test1 al, cl: bit 1, set
	chkf ZF_ | CF_ | OF_, 0
	mov cl, 10
	db 0x0f, 0x10, 0xc0              ; bit 2, clear
	chkf ZF_, ZF_
	mov bx, 0x8000
	mov cl, 31
	db 0x0f, 0x11, 0xc3              ; test1 bw, cl: bit 15
	chkf ZF_, 0
	mov byte [buf], 0
	db 0x0f, 0x1c, 0x06
	dw buf
	db 11                            ; set1 byte [buf], 11: bit 3
	chk byte [buf], 0x08
	db 0x0f, 0x1e, 0x06
	dw buf
	db 3                             ; not1 byte [buf], 3
	chk byte [buf], 0
	mov word [buf], 0xffff
	mov cl, 20
	db 0x0f, 0x13, 0x06
	dw buf                           ; clr1 word [buf], cl: bit 4
	chk word [buf], 0xffef
	xor bx, bx
	db 0x0f, 0x1d, 0xc3, 15          ; set1 bw, 15
	chk bx, 0x8000
	db 0x0f, 0x17, 0xc3              ; not1 bw, cl (20: bit 4)
	chk bx, 0x8010

	; ----- add4s, sub4s, cmp4s: CL digits from IX to IY
	mov si, num_b
	mov di, num_a
	mov cl, 4
	db 0x0f, 0x20                    ; 9999 + 0001
	chkf CF_ | ZF_, CF_ | ZF_
	chk word [num_a], 0
	chk si, num_b
	chk cl, 4
	mov byte [num_a], 0x10
	mov byte [num_b], 0x01
	mov cl, 2
	db 0x0f, 0x22                    ; 10 - 01
	chkf CF_ | ZF_, 0
	chk byte [num_a], 0x09
	mov byte [num_a], 0
	db 0x0f, 0x22                    ; 00 - 01
	chkf CF_, CF_
	chk byte [num_a], 0x99
	mov byte [num_b], 0x99
	db 0x0f, 0x26                    ; cmp4s of equal numbers
	chkf CF_ | ZF_, ZF_
	chk byte [num_a], 0x99
	mov byte [num_b], 0x98
	db 0x0f, 0x26
	chkf CF_ | ZF_, 0
	chk byte [num_a], 0x99
	stc
	mov cl, 0
	db 0x0f, 0x20                    ; no digits
	chkf CF_ | ZF_, ZF_

	; ----- rol4, ror4 through AL
	mov al, 0x12
	mov bl, 0x34
	db 0x0f, 0x28, 0xc3              ; rol4 bl
	chk bl, 0x42
	chk al, 0x13
	mov al, 0x12
	mov byte [buf], 0x34
	db 0x0f, 0x2a, 0x06
	dw buf                           ; ror4 byte [buf]
	chk byte [buf], 0x23
	chk al, 0x14

	; ----- repc and repnc
	clc
	mov si, buf
	mov cx, 5
	db 0x65
	lodsb                            ; repc with C clear: one element
	chk cx, 4
	chk si, buf + 1
	stc
	mov si, buf
	mov cx, 5
	db 0x65
	lodsb                            ; with C set: all five
	chk cx, 0
	chk si, buf + 5
	mov word [buf], 0x0505
	mov word [buf + 2], 0x0105
	mov word [buf2], 0x0505
	mov word [buf2 + 2], 0x0905
	mov si, buf
	mov di, buf2
	mov cx, 8
	clc
	db 0x64
	cmpsb                            ; repnc: up to the first borrow
	chkf CF_, CF_
	chk cx, 4
	chk si, buf + 4
	xor cx, cx
	db 0x64
	movsb                            ; CW = 0: nothing
	chk si, buf + 4

%ifdef V30MZ
	; ----- the V30MZ shifts by the count mod 32
	mov ax, 0x1234
	mov cl, 33
	shl ax, cl
	chkf CF_ | ZF_, 0
	chk ax, 0x2468
	mov cl, 32
	shl ax, cl
	chkf CF_, 0
	chk ax, 0x2468
	mov ax, 0x8000
	mov cl, 40
	sar ax, cl
	chkf CF_, 0
	chk ax, 0xff80
%else
	; ----- shift counts are not reduced
	mov ax, 0x1234
	mov cl, 33
	shl ax, cl
	chkf CF_ | ZF_, ZF_
	chk ax, 0
	mov ax, 0x8000
	mov cl, 40
	sar ax, cl
	chkf CF_, CF_
	chk ax, 0xffff
%endif
	mov ax, 0x8001
	mov cl, 16
	shr ax, cl
	chkf CF_, CF_
	chk ax, 0
	mov al, 0x81
	mov cl, 9
	rol al, cl
	chkf CF_, CF_
	chk al, 0x03
	clc
	mov al, 0x5a
	mov cl, 9
	rcl al, cl
	chkf CF_, 0
	chk al, 0x5a
	mov al, 0x80
	shl al, 8
	chkf CF_, 0
	chk al, 0
	mov al, 0x01
	shl al, 8
	chkf CF_, CF_

	; ----- signed multiply: C and O when the high half is not the low half's sign
	mov al, 0xff
	mov bl, 1
	imul bl
	chkf CF_ | OF_, 0
	chk ax, 0xffff
	mov al, 0x80
	mov bl, 2
	imul bl
	chkf CF_ | OF_, CF_ | OF_
	chk ax, 0xff00
	mov ax, 0xffff
	mov bx, 2
	imul bx
	chk ax, 0xfffe
	chk dx, 0xffff
	pushf
	pop dx
	and dx, CF_ | OF_
	chk dx, 0
	mov ax, 0x4000
	imul ax, ax, 2
	chkf CF_ | OF_, CF_ | OF_
	chk ax, 0x8000

	; ----- divide errors: interrupt 0 returns after the instruction
	mov word [traps], 0
	mov ax, 0xfc18
	mov bl, 1
	idiv bl                          ; -1000: out of range
	chk word [traps], 1
	chk ax, 0xfc18
	mov ax, 0x00ff
	idiv bl                          ; 255: out of range
	chk word [traps], 2
	mov ax, 0xff80
	idiv bl                          ; -128 fits
	chk ax, 0x0080
	mov ax, 0x0100
	div bl                           ; 256: out of range
	chk word [traps], 3
	mov bl, 0
	div bl
	chk word [traps], 4
	mov dx, 0x8000
	xor ax, ax
	mov bx, 0xffff
	idiv bx
	chk word [traps], 5
	mov dx, 0xffff
	mov ax, 0xfff9
	mov bx, 2
	idiv bx                          ; -7 / 2
	chk ax, 0xfffd
	chk dx, 0xffff

	; ----- chkind compares signed bounds
	mov word [traps], 0
	xor ax, ax
	bound ax, [bounds]
	mov ax, 0xfff0
	bound ax, [bounds]
	chk word [traps], 0
	mov ax, 0x0011
	bound ax, [bounds]
	chk word [traps], 1
	mov ax, 0xffef
	bound ax, [bounds]
	chk word [traps], 2

%ifndef V30MZ
	; ----- brkn clears the mode flag; reti sets it again
	db 0x63, 0x40
	chk word [mode], 0
	pushf
	pop dx
	and dx, 0x8000
	chk dx, 0x8000
%endif

	; ----- the PSW: bits 1, 3, 5 and 12-14 read as 0
	setf 0xfeff
	pushf
	pop ax
	chk ax, 0x8ed5
	setf 0x8000

	; ----- single step: one instruction, then interrupt 1
	mov word [steps], 0
	mov cx, 7
	setf 0x8000 | TF_
	inc cx
	inc cx
	chk cx, 9
	chk word [steps], 2

	; ----- push SP writes the decremented value
	mov bx, sp
	push sp
	pop ax
	sub bx, 2
	chk ax, bx

	jmp finish

count_trap:
	inc word [cs:traps]
	iret
step_trap:
	inc word [cs:steps]
	cmp word [cs:steps], 2
	jb .more
	push bp
	mov bp, sp
	and word [bp + 6], ~TF_
	pop bp
.more:
	iret
mode_trap:
	pushf
	pop word [cs:mode]
	and word [cs:mode], 0x8000
	iret
