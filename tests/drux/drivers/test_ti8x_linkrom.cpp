// The TI-85's link line driven by a Z80 receive routine of ours in the ROM
// stand-in: it takes a group file from the link device bit by bit through
// port 7, acknowledges each packet and keeps the variables' data in RAM.
#include "systest.h"

#include "drux/drivers/ti85.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#ifdef DRUX_HAVE_TIFILES
// C++ has no restrict keyword, so the word is mapped to the compiler's own spelling while the C
// header is parsed. It is undefined again straight after, so that the headers that follow don't
// see the macro.
#define restrict __restrict   // the library's headers are C
#include <tifiles.h>
#undef restrict
#include "tifilesgroup.h"
#endif

namespace {

// RAM: 8000 done (1 end acknowledged, FF a wire timed out), 8001 packets,
// 8002 bad checksums; every packet as received from 8100; data from 9000.
const char *const kReceiver = R"(
done    equ 8000h
count   equ 8001h
bad     equ 8002h
cmd     equ 8003h
len     equ 8004h
sum     equ 8006h
logp    equ 8008h
varp    equ 800ah

        org 0
        di
        ld sp,0
        xor a
        out (7),a
        ld hl,done
        ld b,16
clr:    ld (hl),a
        inc hl
        djnz clr
        ld hl,8100h
        ld (logp),hl
        ld hl,9000h
        ld (varp),hl

main:   ld hl,(logp)
        push hl
        call rpkt
        ld (logp),hl
        pop de
        ld hl,count
        inc (hl)
        ld a,(cmd)
        cp 06h                  ; variable header: acknowledge, clear to send
        jr nz,m1
        call sack
        call scts
        jr main
m1:     cp 15h                  ; data: keep it, acknowledge
        jr nz,m2
        ld hl,4
        add hl,de
        ld de,(varp)
        ld bc,(len)
        ld a,b
        or c
        jr z,m1b
        ldir
m1b:    ld (varp),de
        call sack
        jr main
m2:     cp 92h                  ; end: acknowledge and stop
        jr nz,main
        call sack
        ld a,1
        ld (done),a
stop:   di
        halt
        jr stop
fail:   ld a,0ffh
        ld (done),a
        jr stop

; one packet to (hl), hl past it; the command in a
rpkt:   call rbyte
        ld (hl),a
        inc hl
        call rbyte
        ld (hl),a
        inc hl
        ld (cmd),a
        call rbyte
        ld (hl),a
        inc hl
        ld (len),a
        call rbyte
        ld (hl),a
        inc hl
        ld (len+1),a
        ld a,(cmd)
        cp 06h
        jr z,rdata
        cp 15h
        jr z,rdata
        cp 36h
        jr z,rdata
        ret
rdata:  ld de,0
        ld (sum),de
        ld de,(len)
rd1:    ld a,d
        or e
        jr z,rd2
        call rbyte
        ld (hl),a
        inc hl
        push hl
        ld hl,(sum)
        add a,l
        ld l,a
        jr nc,rd1c
        inc h
rd1c:   ld (sum),hl
        pop hl
        dec de
        jr rd1
rd2:    call rbyte
        ld (hl),a
        inc hl
        ld e,a
        call rbyte
        ld (hl),a
        inc hl
        ld d,a
        push hl
        ld hl,(sum)
        or a
        sbc hl,de
        pop hl
        jr z,rd3
        ld a,(bad)
        inc a
        ld (bad),a
rd3:    ld a,(cmd)
        ret

; a four-byte packet of ours with the command in a
sack:   ld a,56h
        jr scmd
scts:   ld a,09h
scmd:   push af
        ld a,85h
        call sbyte
        pop af
        call sbyte
        xor a
        call sbyte
        xor a
        jp sbyte

; a byte in a, least significant bit first
rbyte:  push de
        ld de,0800h
rby1:   call rbit
        rr e
        dec d
        jr nz,rby1
        ld a,e
        pop de
        ret
sbyte:  push de
        ld e,a
        ld d,8
sby1:   rr e
        call sbit
        dec d
        jr nz,sby1
        pop de
        ret

; a bit in carry: the far end pulls white for 1, red for 0; we answer on
; the other wire until it lets go
rbit:   push de
        ld de,0303h
        call waitne
        rra
        jr nc,rb0
        ld a,04h
        out (7),a
        ld de,0202h
        call waiteq
        xor a
        out (7),a
        scf
        pop de
        ret
rb0:    ld a,08h
        out (7),a
        ld de,0101h
        call waiteq
        xor a
        out (7),a
        pop de
        ret

; send the bit in carry: white for 1, red for 0, until the far end answers
sbit:   push de
        push af
        ld de,0303h
        call waiteq
        pop af
        jr nc,sb0
        ld a,08h
        out (7),a
        ld de,0100h
        jr sbw
sb0:    ld a,04h
        out (7),a
        ld de,0200h
sbw:    call waiteq
        xor a
        out (7),a
        ld de,0303h
        call waiteq
        pop de
        ret

; until (port 7 and d) = e, or not; the lines in a
waiteq: ld bc,0
we1:    in a,(7)
        and d
        cp e
        ret z
        dec bc
        ld a,b
        or c
        jr nz,we1
        jp fail
waitne: ld bc,0
wn1:    in a,(7)
        and d
        cp e
        ret nz
        dec bc
        ld a,b
        or c
        jr nz,wn1
        jp fail
)";

#ifdef DRUX_HAVE_TIFILES
// The non-zero bytes add up to 14Bh, more than one byte holds, so this packet takes the receiver's
// carry into the high half of the sum (the inc h before rd1c).
const std::vector<uint8_t> kReal1 = { 0, 0xfc, 0x3f, 0x10, 0, 0, 0, 0, 0, 0 };
// Differs from kReal1, so data stored in the wrong order shows up. Its sum is B5h, which leaves
// the high checksum byte zero.
const std::vector<uint8_t> kReal2 = { 0, 0x00, 0x40, 0x25, 0x50, 0, 0, 0, 0, 0 };

// The order of the arguments matters: the test expects kReal1 under the name A and kReal2 under B.
std::string tifiles_group(temp_dir &dir) { return tifiles_group(dir, kReal1, kReal2); }

// Builds a packet as the receiver logs it: head, data, then the checksum of the data alone, since
// rdata clears its sum after the four head bytes. The length in head is not derived from data, so
// the caller has to keep the two in step. For { 10, 0, 0, 1, 'A' } the sum is 76, and 4C 00 is
// appended.
std::vector<uint8_t> with_sum(std::vector<uint8_t> head, const std::vector<uint8_t> &data)
{
	// Sixteen bits wide and wrapping, like the sum the receiver keeps in HL.
	uint16_t sum = 0;
	for (uint8_t b : data)
		sum = uint16_t(sum + b);
	head.insert(head.end(), data.begin(), data.end());
	// Low byte first: rd2 reads the first checksum byte into E and the second into D.
	head.push_back(uint8_t(sum));
	head.push_back(uint8_t(sum >> 8));
	return head;
}

TEST(Ti8xLinkRom, ReceivesAGroupFile)
{
	temp_dir dir;
	const std::string group = tifiles_group(dir);
	ASSERT_FALSE(group.empty());
	// Assembled for address 0, where the Z80 starts after a reset.
	std::vector<uint8_t> rom = sys_assemble(ASM_Z80, kReceiver, 0);
	ASSERT_FALSE(rom.empty());
	rom.resize(0x20000, 0);
	sys_setup how;
	how.roms = { { "ti85v100.bin", rom } };
	how.media = { { "serial", "two.85g", group } };
	sys_machine m("ti85", how);
	// Stops at the first non-zero flag, success or failure, and gives up after 100 frames, when
	// the assertion below sees 0. The routine writes 1 only after the last bit of its final
	// acknowledge has been answered on the wires.
	for (int i = 0; i < 100 && sys_peek(m, 0x8000) == 0; i++)
		m.run_frames(1);
	ASSERT_EQ(sys_peek(m, 0x8000), 1) << "the routine acknowledged the end (FF: a wire timed out)";
	EXPECT_EQ(sys_peek(m, 0x8002), 0) << "bad checksums";

	// two headers, two acknowledges, two data and the end, all from id 0x05
	const std::vector<std::vector<uint8_t>> expected = {
		with_sum({ 0x05, 0x06, 5, 0 }, { 10, 0, 0, 1, 'A' }),
		{ 0x05, 0x56, 0, 0 },
		with_sum({ 0x05, 0x15, 10, 0 }, kReal1),
		with_sum({ 0x05, 0x06, 5, 0 }, { 10, 0, 0, 1, 'B' }),
		{ 0x05, 0x56, 0, 0 },
		with_sum({ 0x05, 0x15, 10, 0 }, kReal2),
		{ 0x05, 0x92, 0, 0 },
	};
	// Fatal on purpose: the log has no separators, so with a missing or extra packet the
	// comparison below would run out of step.
	ASSERT_EQ(size_t(sys_peek(m, 0x8001)), expected.size());
	// Runs on through all the packets, whose lengths are 11, 4, 16, 11, 4, 16 and 4 bytes: the
	// first acknowledge lies at 810B and the first data packet at 810F.
	offs_t a = 0x8100;
	for (size_t i = 0; i < expected.size(); i++)
	{
		SCOPED_TRACE(i);
		std::vector<uint8_t> got;
		for (size_t k = 0; k < expected[i].size(); k++)
			got.push_back(sys_peek(m, a++));
		EXPECT_EQ(got, expected[i]);
	}
	std::vector<uint8_t> vars;
	// Twenty bytes, ten per variable. The receiver copies only the payload of data packets here
	// and moves varp on by the length, so the second variable follows the first without a gap.
	for (offs_t v = 0x9000; v < 0x9014; v++)
		vars.push_back(sys_peek(m, v));
	std::vector<uint8_t> want = kReal1;
	want.insert(want.end(), kReal2.begin(), kReal2.end());
	EXPECT_EQ(vars, want) << "the two variables' data";
	// The RAM checks show only the receiver's view; this one looks for the end of the transfer in
	// the machine's log, which is printed whole if the message is absent.
	EXPECT_NE(m.log().find("End sent\n"), std::string::npos) << m.log();
}
#endif

} // namespace
