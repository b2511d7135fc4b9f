// beta.h - the Beta disk interface of the TR-DOS Spectrum clones: a WD179x
// on four drives ("floppy0"-"floppy3", TRD images first), the TR-DOS ROM
// region "beta" and a system register.
//
// Its ports answer only while the interface is active (the clones' paging
// turns it on while TR-DOS is paged in); otherwise reads give 0xFF and
// writes are dropped. By low byte: 0x1F status/command, 0x3F track,
// 0x5F sector, 0x7F data, 0xFF the interface status (bit 7 INTRQ, bit 6
// DRQ, bits 0-5 every bit written to the system register) / the system
// register (bits 0-1 drive, bit 2 clear resets the controller, bit 4 set
// side 0 (clear side 1), bit 5 set double density).
#pragma once

#include "emu/devintrf.h"
#include "emu/mconfig.h"
#include "emu/memory.h"

#include <cstdint>

void betadisk_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define BETADISK betadisk_get_info

#define MCONFIG_BETADISK_ADD(tag) MCONFIG_DEVICE_ADD(tag, BETADISK, 0)

// The region the clones read TR-DOS from, seen from the machine.
#define BETADISK_ROM_REGION "beta:beta"

int betadisk_is_active(running_device *device);
void betadisk_enable(running_device *device);
void betadisk_disable(running_device *device);
void betadisk_clear_status(running_device *device);

uint8_t betadisk_status_r(running_device *device, offs_t offset);
uint8_t betadisk_track_r(running_device *device, offs_t offset);
uint8_t betadisk_sector_r(running_device *device, offs_t offset);
uint8_t betadisk_data_r(running_device *device, offs_t offset);
uint8_t betadisk_state_r(running_device *device, offs_t offset);
void betadisk_command_w(running_device *device, offs_t offset, uint8_t data);
void betadisk_track_w(running_device *device, offs_t offset, uint8_t data);
void betadisk_sector_w(running_device *device, offs_t offset, uint8_t data);
void betadisk_data_w(running_device *device, offs_t offset, uint8_t data);
void betadisk_param_w(running_device *device, offs_t offset, uint8_t data);

// The controller's lines (the wd179x child calls them).
void betadisk_intrq_w(running_device *device, int state);
void betadisk_drq_w(running_device *device, int state);
