// ncr5380.h - the NCR 5380 SCSI bus controller, one per machine, with the
// targets of its configuration built in: the chip plays the initiator and
// drives the targets' phases itself.
//
// Registers (read / write):
//   0  current SCSI data          / output data
//   1  initiator command (bit 6 arbitration in progress) / initiator command:
//      7 RST, 4 ACK, 3 BSY, 2 SEL, 1 ATN, 0 assert data bus
//   2  mode: 2 monitor busy, 1 DMA mode, 0 arbitrate
//   3  target command: bits 0-2 the expected I/O, C/D, MSG
//   4  bus status: 7 RST, 6 BSY, 5 REQ, 4 MSG, 3 C/D, 2 I/O, 1 SEL / select enable
//   5  bus and status: 6 DMA request, 4 interrupt, 3 phase match, 1 ATN, 0 ACK
//                                 / start DMA send
//   6  input data                 / start DMA target receive
//   7  reset parity and interrupt / start DMA initiator receive
//   16 pseudo-DMA data: each access moves one byte with a whole handshake
//
// Selection: the output data holds the target's ID bit (the initiator's, bit
// 7, may be there too), SEL is asserted, the target answers with BSY, and
// when SEL is released it asks for its command. A command byte, a data-out
// byte or a data-in byte moves at each ACK (register 1 bit 4 set) or
// register 16 access; then come the status byte and COMMAND COMPLETE, and
// the target frees the bus. The interrupt is raised at a bus reset, at a
// lost BSY under monitor busy, and in DMA mode when the target takes a
// phase that the target command register does not expect.
#pragma once

#include "drux/machine/scsibus.h"
#include "emu/memory.h"

#include <cstdint>

class running_machine;

struct NCR5380interface
{
	const scsiconfig_table *scsidevs;
	void (*irq_callback)(running_machine *machine, int state);
};

// Resets the registers, creates the targets and registers the state
// (module "ncr5380"); only while save-state registration is open.
void ncr5380_init(running_machine *machine, const NCR5380interface *intf);
// Deletes the targets.
void ncr5380_exit(const NCR5380interface *intf);

uint8_t ncr5380_r(address_space *space, offs_t offset);
void ncr5380_w(address_space *space, offs_t offset, uint8_t data);
