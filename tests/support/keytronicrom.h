// keytronicrom.h - a Keytronic keyboard firmware of ours for as31.
#pragma once

// Scans column 30 row 0 (N at bit 0) and sends 31h when N goes down, B1h
// when it comes up: a 1 start bit, then bits 0-7, each on the data line with
// the clock high and taken on its fall.
inline const char *keytronic_scan_firmware()
{
	return R"(
	.org 0
start:	mov sp,#0x40
	mov 0x30,#0
	mov dptr,#0x0300
	movx a,@dptr
scan:	mov p1,#0x30
	mov dptr,#0x0000
	movx @dptr,a
	mov dptr,#0x0100
	movx @dptr,a
	mov dptr,#0x0000
	movx @dptr,a
	mov p1,#0xff
	mov a,p1
	anl a,#0x01
	jz held
	mov a,0x30
	jz scan
	mov 0x30,#0
	mov a,#0xb1
	acall send
	sjmp scan
held:	mov a,0x30
	jnz scan
	mov 0x30,#1
	mov a,#0x31
	acall send
	sjmp scan
send:	mov r2,a
	setb c
	mov r3,#9
bit:	mov dph,#0x02
	jnc low
	mov dph,#0x03
low:	mov dpl,#0
	movx a,@dptr
	acall wait
	anl dph,#0x01
	movx a,@dptr
	acall wait
	mov a,r2
	rrc a
	mov r2,a
	djnz r3,bit
	mov dptr,#0x0300
	movx a,@dptr
	acall wait
	ret
wait:	mov r4,#50
w:	djnz r4,w
	ret
)";
}
