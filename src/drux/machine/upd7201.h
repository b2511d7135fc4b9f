// upd7201.h - the uPD7201 multiprotocol serial controller, present only as
// a device: every register and line handler reads 0 and ignores writes, so
// its interrupt and DMA request lines are never driven and its channel-B
// input is never read.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

// Static configuration (MCONFIG_DEVICE_CONFIG).
struct upd7201_interface
{
	devcb_write_line out_int_func;
	devcb_write_line out_drqrxa_func;   // channel A receive-DMA request
	devcb_write_line out_drqtxa_func;   // channel A transmit-DMA request
	devcb_read_line  in_ctsb_func;      // channel B's CTS input
};

void upd7201_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define UPD7201 upd7201_get_info

// Resolves the lines.
void upd7201_start(running_device *device);

uint8_t upd7201_cd_ba_r(running_device *device, uint32_t offset);
void upd7201_cd_ba_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t upd7201_ba_cd_r(running_device *device, uint32_t offset);
void upd7201_ba_cd_w(running_device *device, uint32_t offset, uint8_t data);
int upd7201_txda_r(running_device *device);
void upd7201_rxda_w(running_device *device, int state);

// Line inputs 1-4: the model carries no serial line, so a level changes nothing.
void upd7201_input_line1_w(running_device *device, int level);
void upd7201_input_line2_w(running_device *device, int level);
void upd7201_input_line3_w(running_device *device, int level);
void upd7201_input_line4_w(running_device *device, int level);
