// lsi53c810.h - the LSI 53C810 SCSI I/O processor, one per machine: its
// register file and the SCRIPTS processor that runs block moves, I/O
// instructions, register moves and transfers of control fetched through
// the machine's fetch routine, against the SCSI targets of its table.
//
//   offset  register               offset  register
//   0x00    SCNTL0                 0x2C-2F DSP (a write of the high byte
//   0x01    SCNTL1                         starts the SCRIPTS processor)
//   0x02    SCNTL2                 0x30-33 DSPS
//   0x03    SCNTL3                 0x34-37 SCRATCHA
//   0x04    SCID                   0x38    DMODE
//   0x05    SXFER                  0x39    DIEN
//   0x06    SDID                   0x3B    DCNTL (bit 2 starts in manual
//   0x07    GPREG                          mode, bit 4 single step)
//   0x08    SFBR                   0x40    SIEN0
//   0x0A    SSID                   0x41    SIEN1
//   0x0B    SBCL                   0x42    SIST0 (read clears)
//   0x0C    DSTAT (read clears:    0x43    SIST1 (read clears)
//           bit 7 DMA FIFO empty,  0x47    GPCNTL
//           bit 2 SIR, bit 0 IID)  0x48    STIME0
//   0x0D    SSTAT0                 0x4A    RESPID
//   0x0E    SSTAT1                 0x4D    STEST1
//   0x0F    SSTAT2                 0x4E    STEST2
//   0x10-13 DSA                    0x4F    STEST3
//   0x14    ISTAT (bit 0 DIP,      0x50    SIDL
//           bit 1 SIP)             0x54    SODL
//   0x18    CTEST0                 0x58    SBDL
//   0x1A    CTEST2                 0x5C-5F SCRATCHB
//   0x1B    CTEST3
//   0x1C-1F TEMP
//   0x20    DFIFO
//   0x21    CTEST4
//   0x24-26 DBC, 0x27 DCMD
//   0x28-2B DNAD
//
// Multi-byte registers are little-endian. A SCRIPTS INT instruction (or an
// illegal one) stops the processor, sets DSPS and DSTAT and raises the
// interrupt line while DIEN enables the bit; reading DSTAT clears it.
#pragma once

#include "scsibus.h"
#include "emu/memory.h"

#include <cstdint>

class running_machine;

struct lsi53c810_interface
{
	const scsiconfig_table *scsidevs;
	void (*irq_callback)(running_machine *machine, int state);
	// copies length bytes from src to dst in the machine's memory
	// (byteswap: the SCRIPTS memory move's words are to be swapped); may be null
	void (*dma_callback)(running_machine *machine, uint32_t src, uint32_t dst, int length, int byteswap);
	// the 32-bit SCRIPTS word at a bus address
	uint32_t (*fetch)(running_machine *machine, uint32_t dsp);
	// the bus for block moves between a target and memory; null: through fetch
	// and the dma callback, or nothing
	uint8_t (*read_byte)(running_machine *machine, uint32_t address);
	void (*write_byte)(running_machine *machine, uint32_t address, uint8_t data);
};

// Creates the controller and a target for each device of the table (hard
// disks; other classes are logged and left out). A second call replaces
// the first.
void lsi53c810_init(running_machine *machine, const lsi53c810_interface *intf);
// Deletes the targets.
void lsi53c810_exit(const lsi53c810_interface *intf);

uint8_t lsi53c810_reg_r(address_space *space, offs_t offset);
void lsi53c810_reg_w(address_space *space, offs_t offset, uint8_t data);

// The target with a SCSI ID, or null.
struct scsi_instance *lsi53c810_get_device(int id);
