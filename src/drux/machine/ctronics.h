// ctronics.h - the Centronics printer port: a child printer image device
// "printer", a latched data byte, the STROBE input and the status lines.
// Loading paper (an image) into the printer puts it online.
//
//   line    after start   online   offline
//   BUSY    1             0        1
//   PE      0             1        0
//   FAULT   0             1        0
//   SELECT  1             1        1
//
// A falling STROBE while not busy raises BUSY at once, hands the latched
// byte to the printer 10 us later and drops BUSY 7 us after that, with a
// 5 us ACK pulse (low) as BUSY drops.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

// Static configuration (optional): a leading word, then the output lines.
struct centronics_interface
{
	int              is_ibmpc;
	devcb_write_line out_ack_func;
	devcb_write_line out_busy_func;
	devcb_write_line out_not_busy_func;
};

void centronics_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define CENTRONICS centronics_get_info

// The online routine of the child printer's configuration: state 1 when an
// image is loaded, 0 when it is unloaded.
void centronics_printer_online(running_device *printer, int state);

void centronics_data_w(running_device *device, uint32_t offset, uint8_t data);
uint8_t centronics_data_r(running_device *device, uint32_t offset);
// Single data bits.
void centronics_d0_w(running_device *device, int state);
void centronics_d1_w(running_device *device, int state);
void centronics_d2_w(running_device *device, int state);
void centronics_d3_w(running_device *device, int state);
void centronics_d4_w(running_device *device, int state);
void centronics_d5_w(running_device *device, int state);
void centronics_d6_w(running_device *device, int state);
void centronics_d7_w(running_device *device, int state);
void centronics_strobe_w(running_device *device, int state);
// INIT: no effect.
void centronics_prime_w(running_device *device, int state);

int centronics_busy_r(running_device *device);
int centronics_not_busy_r(running_device *device);
int centronics_pe_r(running_device *device);
int centronics_fault_r(running_device *device);
int centronics_ack_r(running_device *device);
int centronics_select_r(running_device *device);

#define MCONFIG_CENTRONICS_ADD(tag) MCONFIG_DEVICE_ADD(tag, CENTRONICS, 0)
#define MCONFIG_CENTRONICS_ADD_CONFIG(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, CENTRONICS, 0)       \
	MCONFIG_DEVICE_CONFIG(intf)
