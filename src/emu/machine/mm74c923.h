// mm74c923.h - the National MM74C923 20-key keyboard encoder.
//
// The scan oscillator steps through the rows X1-X5; each row's read routine
// gives the state of its keys, 0 for a held one, in bits 0-3 (X5's keys in
// bits 0-3 too). A held key in bit b of row Xn has the code 4 x b + n - 1 for
// X1-X4 and 16 + b for X5. Once a key has been held for the bounce mask
// time, its code is latched and the data-available output rises; it falls
// when the key is released, and scanning goes on.
//
// Timing from the two capacitors: one scan step takes 1e4 s/F x the
// oscillator capacitor, the bounce mask 1e4 s/F x the debounce capacitor
// (0.15 uF: 1.5 ms a row; 1 uF: 10 ms).
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

struct mm74c923_interface
{
	double           cap_osc;        // farads
	double           cap_debounce;   // farads
	devcb_read8      in_x_func[5];   // X1-X5
	devcb_write_line out_da_func;    // data available
};

void mm74c923_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define MM74C923 mm74c923_get_info

#define MCONFIG_MM74C923_ADD(tag, intf)    \
	MCONFIG_DEVICE_ADD(tag, MM74C923, 0)   \
	MCONFIG_DEVICE_CONFIG(intf)

// The code of the last key recognised (0-19).
uint8_t mm74c923_r(running_device *device, uint32_t offset);
int mm74c923_da_r(running_device *device);
