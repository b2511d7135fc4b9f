// ip22prog.h - the source of our Indy and Indigo2 PROMs: big-endian MIPS III
// code at the reset vector 0xBFC00000, the body first, with macros that
// drive the hardware through kseg1:
//   poke addr, value      a word to an address
//   put addr, reg         a register's word to an address
//   wd reg, value         a WD33C93 register ($12 must hold 0xBFBC0000, as
//                         scsi_read leaves it)
//   scsi_read id, lba, count, bytes, desc, buffer, result
//                         READ(10) of count blocks (bytes in all) from the
//                         target into the physical buffer through one
//                         descriptor at physical desc; the SCSI status and
//                         the target's status byte to the words at result
//                         and result + 4 (kseg1)
//   pass                  the status block sysrun reads: 00 DE B0 61 at
//                         physical kIp22Status
// Registers $9-$13 are the macros' own.
#pragma once

#include <cstdint>
#include <string>

const uint32_t kIp22Prom = 0xbfc00000;
const uint32_t kIp22Status = 0x08000100;    // physical, in main RAM
const uint32_t kIp22Results = 0x08000200;   // where our PROMs leave their words

inline std::string ip22_prom_source(const std::string &body)
{
	return R"(
	.set noreorder
	.set noat
	.macro poke addr, value
	li    $9, \value
	li    $10, \addr
	sw    $9, 0($10)
	.endm
	.macro put addr, reg
	li    $10, \addr
	sw    \reg, 0($10)
	.endm
	.macro wd reg, value
	li    $9, \reg
	sw    $9, 0($12)
	li    $9, \value
	sw    $9, 4($12)
	.endm
	.macro cdb byte
	li    $9, \byte
	sw    $9, 4($12)
	.endm
	.macro scsi_read id, lba, count, bytes, desc, buffer, result
	li    $10, 0xa0000000 | \desc
	li    $9, \buffer
	sw    $9, 0($10)
	li    $9, 0x80000000 | \bytes   # the last descriptor
	sw    $9, 4($10)
	sw    $0, 8($10)
	lui   $11, 0xbfb9
	li    $9, \desc
	sw    $9, 4($11)                # SCSI0DESC
	li    $9, 0x10
	sw    $9, 0x1004($11)           # SCSI0DMACTRL: from the device, big-endian
	lui   $12, 0xbfbc
	wd    0x15, \id
	wd    0x01, 0x80                # DMA mode
	li    $9, 0x03
	sw    $9, 0($12)                # the CDB from register 3 on
	cdb   0x28
	cdb   0
	cdb   (\lba >> 24) & 0xff
	cdb   (\lba >> 16) & 0xff
	cdb   (\lba >> 8) & 0xff
	cdb   \lba & 0xff
	cdb   0
	cdb   (\count >> 8) & 0xff
	cdb   \count & 0xff
	cdb   0
	wd    0x18, 0x09                # select and transfer
	li    $13, 0xbfbd9800
1:	lw    $9, 0x80($13)             # the SCSI interrupt
	andi  $9, $9, 2
	beqz  $9, 1b
	nop
	li    $10, \result
	li    $9, 0x17
	sw    $9, 0($12)
	lw    $9, 4($12)                # SCSI status, clearing the interrupt
	sw    $9, 0($10)
	li    $9, 0x0f
	sw    $9, 0($12)
	lw    $9, 4($12)                # the target's status
	sw    $9, 4($10)
	.endm
	.macro pass
	poke  0xa8000100, 0x00deb061
	.endm
	.text
)" + body;
}
