// wd33c93.h - the WD33C93 SCSI bus interface controller, one per machine,
// the initiator of a bus of targets built from its table (hard disks and
// CD-ROM drives on the SCSI class framework).
//
// The host reaches it through two ports: offset 0 writes the address
// register and reads the auxiliary status; offset 1 reads and writes the
// register addressed, then the address moves on by one (not past the
// command register 18h, not at the data register 19h or auxiliary status).
//
// Registers:
//   00 Own ID / CDB size    01 Control (bits 7-5 DMA mode, 0 = polled)
//   02 Timeout period       03-0E CDB bytes 1-12
//   0F Target LUN (the target's status byte after select-and-transfer)
//   10 Command phase (60h: command complete received)
//   11 Synchronous transfer 12-14 Transfer count, MSB first
//   15 Destination ID (bits 2-0)  16 Source ID
//   17 SCSI status (read clears the interrupt)
//   18 Command              19 Data (polled transfers)
//   1F Auxiliary status: 80 INT, 40 LCI, 20 BSY, 10 CIP, 01 DBR
//
// Commands: 00 reset (status 00h, 01h with the advanced-features bit 3 of
// Own ID), 01 abort, 04 disconnect (status 85h), 06/07 select (11h, or 42h
// for no target), 08/09 select-and-transfer: the CDB goes to the target,
// the command runs and its data waits for the host: by DMA through
// wd33c93_read_data / wd33c93_write_data, or polled through register 19h;
// the interrupt comes with status 16h, or 42h for no target. Every other
// command is refused: LCI set and status 40h (invalid command).
#pragma once

#include "drux/machine/scsibus.h"
#include "emu/memory.h"

#include <cstdint>

class running_machine;

struct WD33C93interface
{
	const scsiconfig_table *scsidevs;
	// the interrupt line: 1 raised, 0 cleared
	void (*irq_callback)(running_machine *machine, int state);
};

// Resets the registers and creates the targets.
void wd33c93_init(running_machine *machine, const WD33C93interface *intf);
// Deletes the targets.
void wd33c93_exit(const WD33C93interface *intf);

uint8_t wd33c93_r(address_space *space, offs_t offset);
void wd33c93_w(address_space *space, offs_t offset, uint8_t data);

// Bytes the current command still has to move by DMA.
int wd33c93_get_dma_count();
// Moves bytes between the host and the target of the current command;
// beyond the pending count a read gives zeros and a write is dropped.
void wd33c93_read_data(int bytes, uint8_t *data);
void wd33c93_write_data(int bytes, const uint8_t *data);
// Ends the DMA request: nothing more is pending.
void wd33c93_clear_dma();
