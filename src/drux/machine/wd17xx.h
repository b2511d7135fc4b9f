// wd17xx.h - the WD17xx family of floppy disk controllers (WD1770, WD1771,
// WD1772, WD1773, the WD177x family, WD179x, WD1793, WD1795, WD1797, WD2793, WD2797, FD1793,
// FD1797, MB8877) on the floppy drives of the interface's tags.
//
// Registers by offset AND 3: 0 status (read) / command (write), 1 track,
// 2 sector, 3 data. Reading the status clears INTRQ; writing a command
// clears it too. Sector data passes through the data register, one byte a
// DRQ, at the disk's pace: a byte every 32 us in double density, 64 us in
// single. A byte not taken (or given) before the next arrives sets lost
// data (status bit 2); a write puts 0 in its place. A missing drive, or one without a disk, is "not ready" (status
// bit 7): its commands end at once with INTRQ.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct wd17xx_interface
{
	devcb_read_line  in_dden_func;     // 0 = double density
	devcb_write_line out_intrq_func;
	devcb_write_line out_drq_func;
	const char *     floppy_drive_tags[4];
};

// "floppy0" to "floppy3", no callbacks.
extern const wd17xx_interface default_wd17xx_interface;

void wd1770_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void wd177x_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void wd1771_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void wd1772_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void wd1773_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void wd179x_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void wd1793_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void wd1795_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void wd1797_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void wd2793_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void wd2797_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void fd1793_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void fd1797_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void mb8877_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define WD1770 wd1770_get_info
#define WD177X wd177x_get_info
#define WD1771 wd1771_get_info
#define WD1772 wd1772_get_info
#define WD1773 wd1773_get_info
#define WD179X wd179x_get_info
#define WD1793 wd1793_get_info
#define WD1795 wd1795_get_info
#define WD1797 wd1797_get_info
#define WD2793 wd2793_get_info
#define WD2797 wd2797_get_info
#define FD1793 fd1793_get_info
#define FD1797 fd1797_get_info
#define MB8877 mb8877_get_info

#define MCONFIG_WD17XX_ADD(tag, type, intf) \
	MCONFIG_DEVICE_ADD(tag, type, 0)        \
	MCONFIG_DEVICE_CONFIG(intf)

uint8_t wd17xx_status_r(running_device *device, uint32_t offset);
uint8_t wd17xx_track_r(running_device *device, uint32_t offset);
uint8_t wd17xx_sector_r(running_device *device, uint32_t offset);
uint8_t wd17xx_data_r(running_device *device, uint32_t offset);
void wd17xx_command_w(running_device *device, uint32_t offset, uint8_t data);
void wd17xx_track_w(running_device *device, uint32_t offset, uint8_t data);
void wd17xx_sector_w(running_device *device, uint32_t offset, uint8_t data);
void wd17xx_data_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t wd17xx_r(running_device *device, uint32_t offset);
void wd17xx_w(running_device *device, uint32_t offset, uint8_t data);

// Drive 0-3 of the interface's tags; side 0 or 1.
void wd17xx_set_drive(running_device *device, uint8_t drive);
// Selects no drive: commands find none until the next wd17xx_set_drive.
void wd17xx_deselect_drive(running_device *device);
void wd17xx_set_side(running_device *device, uint8_t side);
// The DDEN input (0 = double density); ignored with a DDEN read callback.
void wd17xx_dden_w(running_device *device, int state);
// Master reset: low resets the chip, the rising edge restores to track 0.
void wd17xx_mr_w(running_device *device, int state);
// Resets the controller and steps the drive back to track 0.
void wd17xx_reset(running_device *device);
// Kept for the systems that set it; the controller does not read it.
void wd17xx_set_pause_time(running_device *device, int usec);
// The time between a command's last step and its interrupt.
void wd17xx_set_complete_command_delay(running_device *device, int usec);
