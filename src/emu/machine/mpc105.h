// mpc105.h - the MPC105 PCI bridge and memory controller, one per machine,
// as PCI device 0's configuration routines.
//
//   offset (function 0)  read
//   0x00                 0x00011057 (vendor 0x1057, device 0x0001)
//   0x08                 0x06000000 (host bridge class)
//   0x80-0x9C            memory start, extended start, end, extended end
//                        (two registers each: banks 0-3 and 4-7, a byte a
//                        bank), stored as written
//   0xA0                 the bank-enable byte (bits 31-8 read 0)
//   0xA8                 0xFF000010
//   0xAC                 0x000C060C
//   0xF0                 0xFF020000
//   0xF4                 0x00000003
//   0xFC                 0x00100000
//   others               0 (as every offset of the other functions)
//
// Writes of function 0 store 0x80-0x9C and the bank-enable byte; a change
// updates the memory: it logs the bank enable and each enabled bank's range
// (start and extended start bits 27-20 and 29-28, end the same OR 0xFFFFF).
// The machine maps its RAM itself: the update installs and unmaps nothing.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

class running_machine;

// Creates the bridge (its registers zero); bank_base is the first bank
// number the machine gives its RAM banks.
void mpc105_init(running_machine *machine, int bank_base);

uint32_t mpc105_pci_read(running_device *busdevice, int function, int offset, uint32_t mem_mask);
void mpc105_pci_write(running_device *busdevice, int function, int offset, uint32_t data, uint32_t mem_mask);
