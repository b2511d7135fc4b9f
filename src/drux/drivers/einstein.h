// einstein.h - the Tatung Einstein TC-01, with and without its 80-column
// board, and the Einstein 256: the driver state and the three interrupt
// sources of the system's own that sit in the Z80's daisy chain.
#pragma once

#include "emu/devintrf.h"
#include "emu/machine.h"

#include <cstdint>

struct einstein_state
{
	DRIVER_STATE_ALLOC(einstein_state)

	running_device *tms_screen;   // "screen"
	running_device *ctc_device;   // "i058"
	int rom_mapped;               // 1: 0000-7FFF reads the "bios" region
	int irq_pending;              // bit 0 keyboard, 1 ADC, 2 fire button
	int irq_enabled;              // the same bits
	int trigger_level;            // the 1 MHz clock on CTC triggers 0 and 1
	uint8_t key_row_select;       // rows scanned: a 0 bit selects one
	uint8_t key_row_data;         // the AND of the selected rows

	// the 80-column board
	running_device *crtc_device;
	running_device *col80_screen;
	uint8_t *col80_ram;           // 0x800 bytes
};

// The daisy-chain devices: keyboard (vector F7), ADC (FB), fire buttons (FD).
void einstein_keyboard_daisy_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void einstein_adc_daisy_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void einstein_fire_daisy_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define EINSTEIN_KEYBOARD_DAISY einstein_keyboard_daisy_get_info
#define EINSTEIN_ADC_DAISY einstein_adc_daisy_get_info
#define EINSTEIN_FIRE_DAISY einstein_fire_daisy_get_info
