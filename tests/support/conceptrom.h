// conceptrom.h - a Corvus Concept boot ROM of ours, assembled with GNU as
// (m68k) at 0x10000 and split into "bootl08h" (even bytes) and "bootl08l"
// (odd bytes). It draws a pattern over the bitmap, sets the clock and reads
// it back, reads the two slot ROMs and a floppy sector through the WD179x,
// then sends its Corvus packets (an illegal byte, semaphores, sector reads
// and writes, the drive parameters, a packet left unfinished) and keeps the
// keyboard codes its level-6 handler reads.
#pragma once

#include "assembler.h"

#include <map>
#include <string>
#include <vector>

// The status byte (sysrun -status f0000): 0x80 with DE B0 61 behind it
// while running, 0 when done.
const uint32_t kConceptStatus = 0xf0000;
const uint32_t kConceptClock = 0xf0010;      // 13 bytes: clock registers 2-14 read back
const uint32_t kConceptHdcRom = 0xf0020;     // 8 bytes: slot 2's ROM
const uint32_t kConceptFdcRom = 0xf0028;     // 8 bytes: slot 3's ROM
const uint32_t kConceptFdc = 0xf0030;        // WD status after the restore, after the read
const uint32_t kConceptComm = 0xf0034;       // bytes at 0x30E23 and 0x30E22
const uint32_t kConceptCorvus = 0xf0040;     // the Corvus results, below
const uint32_t kConceptKeyCount = 0xf07fe;   // word: key codes read
const uint32_t kConceptKeys = 0xf0800;       // the codes
const uint32_t kConceptSector = 0xf0100;     // 128 bytes: floppy track 0 sector 1
const uint32_t kConceptHdSector = 0xf0200;   // 512 bytes: logical sector 0x0102 of drive 1
const uint32_t kConceptParams = 0xf0400;     // 129 bytes: the drive parameters
const uint32_t kConceptReadBack = 0xf0600;   // 128 bytes: logical sector 5 read back

// Offsets of the Corvus results from kConceptCorvus.
enum
{
	kCorvusIllegal = 0,       // the answer to 0x05
	kCorvusIdleStatus = 1,    // the status register after it
	kCorvusLockPresent = 2,   // status, result
	kCorvusLockNew = 4,       // status, result
	kCorvusUnlockAbsent = 6,  // status, result
	kCorvusRead = 8,          // status of the read of 0x0102
	kCorvusPast = 9,          // status of a read of logical 0x0200, past the drive
	kCorvusDrive2 = 10,       // status of a read of drive 2
	kCorvusWrite = 11,        // status of the 128-byte write of logical sector 5
	kCorvusReadBack = 12,     // status of its read
	kCorvusParams = 13,       // status of the drive parameters
	kCorvusTimeout = 14,      // the answer to the unfinished packet
};

// The semaphore names the ROM locks and unlocks.
const char kConceptPresentName[] = "NAMEA   ";
const char kConceptNewName[] = "NEWNAME ";

// The clock values the ROM sets: 10:42:17, 25 December 86, weekday 3.
const uint8_t kConceptClockSet[13] = { 7, 1, 2, 4, 0, 1, 5, 2, 2, 1, 6, 8, 3 };

// The bitmap word of memory row m and word w.
inline uint16_t concept_pattern(int m, int w) { return uint16_t(((m & 0xff) << 8) | w); }

// The byte written to logical sector 5 at i.
inline uint8_t concept_write_pattern(int i) { return uint8_t(i * 3 + 1); }

// Draws the pattern over the bitmap.
const std::string kConceptDrawSource = R"(
	lea 0x80000,%a0                | the bitmap: word w of row m = (m << 8) | w
	clr.w %d1
row:
	clr.w %d2
word:
	move.w %d1,%d0
	lsl.w #8,%d0
	or.w %d2,%d0
	move.w %d0,(%a0)+
	addq.w #1,%d2
	cmp.w #48,%d2
	bne.s word
	addq.w #1,%d1
	cmp.w #560,%d1
	bne.s row
)";

const std::string kConceptRomSource = R"(
	.equ STATUS, 0xf0000
	.equ HDC_DATA, 0x30041
	.equ HDC_STATUS, 0x30043
	.equ FDC_CTRL, 0x30061
	.equ FDC_CMD, 0x30071
	.equ FDC_TRACK, 0x30073
	.equ FDC_SECTOR, 0x30075
	.equ FDC_DATA, 0x30077
	.equ CAL_DATA, 0x30c01
	.equ CAL_CTRL, 0x30e81
	.equ KEYBOARD, 0x30e01
	.equ RESULT, 0xf0040
	.equ BUF, 0xf1000

	.org 0
	.long 0xffff0
	.long start
	.org 0x100
start:
	move.w #0x2700,%sr
	move.l #0x80deb061,STATUS
	lea 8,%a0                      | every vector to fault, then the two levels
	move.w #253,%d0
1:	move.l #fault,(%a0)+
	dbra %d0,1b
	move.l #level5,0x74
	move.l #level6,0x78
	clr.w 0xf07fe
	move.w #0x2000,%sr
)" + kConceptDrawSource + R"(
	moveq #0,%d0                   | the clock: stop it, set registers 2-14, start it
	moveq #4,%d1
	bsr calw
	lea clockset,%a1
	moveq #2,%d0
2:	move.b (%a1)+,%d1
	bsr calw
	addq.b #1,%d0
	cmp.b #15,%d0
	bne.s 2b
	moveq #0,%d0
	moveq #0,%d1
	bsr calw
	lea 0xf0010,%a2
	moveq #2,%d0
3:	bsr calr
	move.b %d1,(%a2)+
	addq.b #1,%d0
	cmp.b #15,%d0
	bne.s 3b

	lea 0x30401,%a0                | slot ROMs: slot 2 at 0x30400, slot 3 at 0x30600
	lea 0xf0020,%a2
	moveq #15,%d0
4:	move.b (%a0),(%a2)+
	addq.l #2,%a0
	cmp.l #0x30411,%a0
	bne.s 5f
	lea 0x30601,%a0
5:	dbra %d0,4b

	move.b 0x30e23,0xf0034         | data comm register 1, and the high lane
	move.b 0x30e22,0xf0035

	move.b #0x80,FDC_CTRL          | floppy: drive 0, side 0, single density
	move.b #0x00,FDC_CMD           | restore
6:	btst #1,FDC_CTRL
	beq.s 6b
	move.b FDC_CMD,0xf0030
	move.b #1,FDC_SECTOR
	move.b #0x80,FDC_CMD           | read sector 1
	lea 0xf0100,%a2
7:	move.b FDC_CTRL,%d0
	btst #0,%d0
	beq.s 8f
	move.b FDC_DATA,(%a2)+
	bra.s 7b
8:	btst #1,%d0
	beq.s 7b
	move.b FDC_CMD,0xf0031

	lea RESULT,%a3                 | Corvus packets
	lea p_illegal,%a1
	moveq #1,%d1
	lea BUF,%a2
	moveq #1,%d2
	bsr packet
	move.b BUF,(%a3)+
	move.b HDC_STATUS,(%a3)+

	lea p_lock_present,%a1
	bsr semaphore
	lea p_lock_new,%a1
	bsr semaphore
	lea p_unlock_absent,%a1
	bsr semaphore

	lea p_read,%a1
	moveq #4,%d1
	lea 0xf01ff,%a2
	move.w #513,%d2
	bsr packet
	move.b 0xf01ff,(%a3)+

	lea p_past,%a1
	moveq #4,%d1
	lea BUF,%a2
	move.w #513,%d2
	bsr packet
	move.b BUF,(%a3)+

	lea p_drive2,%a1
	moveq #4,%d1
	lea BUF,%a2
	move.w #129,%d2
	bsr packet
	move.b BUF,(%a3)+

	lea BUF,%a0                    | write 128 bytes to logical sector 5, read them back
	move.b #0x13,(%a0)+
	move.b #0x01,(%a0)+
	move.b #0x05,(%a0)+
	move.b #0x00,(%a0)+
	moveq #1,%d0
	move.w #127,%d3
9:	move.b %d0,(%a0)+
	addq.b #3,%d0
	dbra %d3,9b
	lea BUF,%a1
	move.w #132,%d1
	lea BUF+0x200,%a2
	moveq #1,%d2
	bsr packet
	move.b BUF+0x200,(%a3)+
	lea p_readback,%a1
	moveq #4,%d1
	lea 0xf05ff,%a2
	move.w #129,%d2
	bsr packet
	move.b 0xf05ff,(%a3)+

	lea p_params,%a1
	moveq #2,%d1
	lea 0xf0400,%a2
	move.w #129,%d2
	bsr packet
	move.b 0xf0400,(%a3)+

	lea p_read,%a1                 | half a packet: the controller gives up after 4 s
	moveq #2,%d1
	bsr send
	bsr waitresp
	lea BUF,%a2
	moveq #1,%d2
	bsr recv
	move.b BUF,(%a3)+

	clr.b STATUS
idle:
	bra.s idle

| the lock or unlock packet at a1: status and result to (a3)+
semaphore:
	moveq #10,%d1
	lea BUF,%a2
	moveq #12,%d2
	bsr packet
	move.b BUF,(%a3)+
	move.b BUF+1,(%a3)+
	rts

| d1 bytes from a1 sent, the response (d2 bytes, or only its status byte
| when that is not 0) to a2
packet:
	bsr send
	bsr waitresp
	bra recv

send:
	move.b HDC_STATUS,%d0
	andi.b #0xc0,%d0
	bne.s send
	move.b (%a1)+,HDC_DATA
	subq.w #1,%d1
	bne.s send
	rts

waitresp:
	move.b HDC_STATUS,%d0
	andi.b #0xc0,%d0
	cmpi.b #0x40,%d0
	bne.s waitresp
	rts

recv:
	bsr recvbyte
	tst.b %d0
	bne.s 2f
1:	subq.w #1,%d2
	beq.s 2f
	bsr recvbyte
	bra.s 1b
2:	move.b HDC_STATUS,%d0          | wait for the bus to turn back
	andi.b #0xc0,%d0
	bne.s 2b
	rts

recvbyte:
	move.b HDC_STATUS,%d0
	btst #7,%d0
	bne.s recvbyte
	move.b HDC_DATA,%d0
	move.b %d0,(%a2)+
	rts

| calendar register d0 = d1; d1 = calendar register d0
calw:
	move.b #0x10,CAL_CTRL
	move.b %d0,CAL_CTRL
	move.b %d1,CAL_DATA
	rts
calr:
	move.b #0x10,CAL_CTRL
	move.b %d0,CAL_CTRL
	move.b CAL_DATA,%d1
	andi.b #0x0f,%d1
	rts

level6:
	movem.l %d0/%a0,-(%sp)
	lea 0xf0800,%a0
	move.w 0xf07fe,%d0
	andi.w #0x3f,%d0
	move.b KEYBOARD,(%a0,%d0.w)
	addq.w #1,0xf07fe
	movem.l (%sp)+,%d0/%a0
	rte
level5:
	rte
fault:
	move.b #0xff,STATUS
	bra.s fault

clockset:
	.byte 7, 1, 2, 4, 0, 1, 5, 2, 2, 1, 6, 8, 3
p_illegal:
	.byte 0x05
p_lock_present:
	.byte 0x0b, 0x01
	.ascii "NAMEA   "
p_lock_new:
	.byte 0x0b, 0x01
	.ascii "NEWNAME "
p_unlock_absent:
	.byte 0x0b, 0x11
	.ascii "ABSENT  "
p_read:
	.byte 0x32, 0x01, 0x02, 0x01
p_past:
	.byte 0x32, 0x01, 0x00, 0x02
p_drive2:
	.byte 0x12, 0x02, 0x00, 0x00
p_readback:
	.byte 0x12, 0x01, 0x05, 0x00
p_params:
	.byte 0x10, 0x01
	.even
)";

// A program that holds every interrupt off and waits.
const std::string kConceptIdleSource = R"(
	.org 0
	.long 0xffff0
	.long start
	.org 0x100
start:
	move.w #0x2700,%sr
	move.l #0x80deb061,0xf0000
1:	bra.s 1b
)";

// Draws the bitmap over and over, the keyboard's level 6 taken (the
// speed benchmark's load).
const std::string kConceptBenchSource = R"(
	.org 0
	.long 0xffff0
	.long start
	.org 0x100
start:
	move.w #0x2700,%sr
	move.l #level6,0x78
	move.w #0x2000,%sr
again:
)" + kConceptDrawSource + R"(
	bra again
level6:
	tst.b 0x30e01
	rte
)";

// The two ROM files of a program assembled at 0x10000: even bytes, odd bytes.
inline std::map<std::string, std::vector<uint8_t>> concept_rom_split(std::vector<uint8_t> rom)
{
	rom.resize(0x2000, 0xff);
	std::map<std::string, std::vector<uint8_t>> files;
	for (size_t n = 0; n < 0x2000; n++)
		files[(n & 1) ? "bootl08l" : "bootl08h"].push_back(rom[n]);
	return files;
}
