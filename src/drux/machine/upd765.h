// upd765.h - the uPD765A floppy disk controller (and its kin: uPD765B,
// uPD72065, SMC37C78, and the i8272A, the uPD765A under Intel's name) on the floppy drives of its interface.
//
// The CPU side is the main status register and the data register:
//   main status: 7 RQM, 6 DIO (1 = to the CPU), 5 EXM (non-DMA execution),
//                4 CB (command busy), 3-0 drives seeking
// A command's bytes go in through the data register, its result bytes come
// out of it; sector data moves through it too (non-DMA, after SPECIFY with
// ND set) or through DMA acknowledge with the DMA request routine. The
// scan commands (equal, low or equal, high or equal) take the CPU's bytes
// the same way and compare them with each sector's; ST2 bit 3 (SH) reports
// an equal sector, bit 2 (SN) none meeting the condition up to EOT. A drive
// that is missing or has no disk is "not ready", never a null call.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

enum
{
	UPD765_RDY_PIN_NOT_CONNECTED = 0,   // ready changes of a drive are not reported
	UPD765_RDY_PIN_CONNECTED = 1
};

enum { UPD765_DMA_READ = 0, UPD765_DMA_WRITE = 1 };

struct upd765_interface
{
	devcb_write_line out_int_func;
	// (device, state, UPD765_DMA_READ from the disk or UPD765_DMA_WRITE to it)
	void (*dma_drq)(running_device *device, int state, int read_write);
	// the drive for a unit; null: by the tags below
	running_device *(*get_image)(running_device *device, int floppy_index);
	int rdy_pin;
	const char *floppy_drive_tags[4];
};

void upd765a_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void upd765b_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void upd72065_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void smc37c78_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void i8272a_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define UPD765A upd765a_get_info
#define UPD765B upd765b_get_info
#define UPD72065 upd72065_get_info
#define SMC37C78 smc37c78_get_info
#define I8272A i8272a_get_info

#define MCONFIG_UPD765A_ADD(tag, intf)  \
	MCONFIG_DEVICE_ADD(tag, UPD765A, 0) \
	MCONFIG_DEVICE_CONFIG(intf)

uint8_t upd765_status_r(running_device *device, uint32_t offset);
uint8_t upd765_data_r(running_device *device, uint32_t offset);
void upd765_data_w(running_device *device, uint32_t offset, uint8_t data);
// DMA acknowledge: drops DRQ, then a data-register access.
uint8_t upd765_dack_r(running_device *device, uint32_t offset);
void upd765_dack_w(running_device *device, uint32_t offset, uint8_t data);
// Terminal count: a rising edge during a transfer ends the command.
void upd765_tc_w(running_device *device, int state);
// The READY input of the selected drive.
void upd765_ready_w(running_device *device, int state);
// The RESET input: asserting clears the interrupt, releasing resets.
void upd765_reset_w(running_device *device, int state);
// An immediate reset to idle, interrupt and DMA request cleared.
void upd765_reset(running_device *device, int offset);
void upd765_set_int(running_device *device, int state);
// Recomputes the main status register from the phase.
void upd765_update_state(running_device *device);
