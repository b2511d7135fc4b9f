// smc92x4.h - the SMC92x4 disk controller: a register file behind a data
// port (even offsets) and a command and status port (odd offsets).
//
//   register  meaning
//   0-9       parameters of the commands (written through the data port)
//   10        data
//   11        interrupt status: bit 7 interrupt pending, bit 2 ... (both
//             cleared by a status read)
//
// Command 0x40-0x4F loads the register pointer with its low four bits;
// every other command completes after the controller's delay (1 us with
// realistic timing off) with bit 7 of the interrupt status and the
// interrupt line raised.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

// Static configuration (MCONFIG_DEVICE_CONFIG).
struct smc92x4_interface
{
	devcb_write_line out_intrq_func;
};

void smc92x4_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define SMC92X4 smc92x4_get_info

uint8_t smc92x4_r(running_device *device, uint32_t offset);
void smc92x4_w(running_device *device, uint32_t offset, uint8_t data);
// 0: delayed operations complete after 1 us; otherwise they take their
// realistic time (the flag is 1 after start).
void smc92x4_set_timing(running_device *device, int realistic);

// The identification byte of an MFM ID field, which carries cylinder bits
// 8 and 9: 0xFE below 256, 0xFF to 511, 0xFC to 767, 0xFD above.
uint8_t smc92x4_cylinder_to_ident(int cylinder);
