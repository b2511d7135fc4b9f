// applefdc.h - the Apple disk controllers: the plain controller (type 0),
// the IWM (1) and the SWIM (2). Sixteen soft switches drive the lines;
// the drives themselves are reached through the interface record.
//
//   offset  switch
//   0-7     stepper phase n = offset / 2 off (even) or on (odd)
//   8, 9    motor off (after one second, at once with mode bit 2) / on
//   10, 11  first / second drive
//   12, 13  Q6 low / high (line 0x40)
//   14, 15  Q7 low / high (line 0x80)
//
// A read returns, by Q7 and Q6: 00 the drive's data byte (motor on),
// 01 status (bit 7 write protect, bit 5 motor on, bits 4-0 the mode),
// 10 the handshake register; with Q7 and Q6 both high a write stores the
// mode (IWM and SWIM, motor off) or hands the byte to the drive.
#pragma once

#include "emu/devintrf.h"

#include <cstdint>

// lines bits
#define APPLEFDC_PH0    0x01
#define APPLEFDC_PH1    0x02
#define APPLEFDC_PH2    0x04
#define APPLEFDC_PH3    0x08
#define APPLEFDC_MOTOR  0x10
#define APPLEFDC_DRIVE2 0x20
#define APPLEFDC_Q6     0x40
#define APPLEFDC_Q7     0x80

struct applefdc_interface
{
	void (*set_lines)(running_device *device, uint8_t lines);
	void (*set_enable_lines)(running_device *device, int enable_mask);
	uint8_t (*read_data)(running_device *device);
	void (*write_data)(running_device *device, uint8_t data);
	int (*read_status)(running_device *device);
};

void applefdc_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void iwm_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void swim_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define APPLEFDC applefdc_get_info
#define IWM      iwm_get_info
#define SWIM     swim_get_info

uint8_t applefdc_r(running_device *device, uint32_t offset);
void applefdc_w(running_device *device, uint32_t offset, uint8_t data);
// The four phase lines (lines AND 0x0F).
uint8_t applefdc_get_lines(running_device *device);

// The motor timer's callback: parameter 1 motor on, 0 motor off.
void iwm_turnmotor_onoff(running_machine *machine, void *ptr, int32_t param);

#define MCONFIG_APPLEFDC_ADD(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, APPLEFDC, 0) \
	MCONFIG_DEVICE_CONFIG(intf)
#define MCONFIG_IWM_ADD(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, IWM, 0) \
	MCONFIG_DEVICE_CONFIG(intf)
#define MCONFIG_SWIM_ADD(tag, intf) \
	MCONFIG_DEVICE_ADD(tag, SWIM, 0) \
	MCONFIG_DEVICE_CONFIG(intf)
