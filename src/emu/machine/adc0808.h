// adc0808.h - the National Semiconductor ADC0809: an 8-bit successive-
// approximation converter behind an 8-channel multiplexer.
//
//   pin        meaning
//   ADD A-C    channel 0-7, latched on the rising edge of ALE
//   START      rising edge: the converter resets and EOC falls;
//              falling edge: the conversion starts
//   EOC        1 when the result is latched (64 clocks after START falls)
//   OE         puts the output latch on the bus (adc0809_data_r)
//
// The result is 255 x (Vin - Vref-) / (Vref+ - Vref-), rounded, clamped to
// 0-255; Vin is the latched channel's voltage at the end of the conversion.
// EOC is 1 after reset, the output latch 0.
#pragma once

#include "emu/devcb.h"
#include "emu/devintrf.h"

#include <cstdint>

typedef double (*adc0809_vref_func)(running_device *device);
typedef double (*adc0809_input_func)(running_device *device, int channel);

struct adc0809_interface
{
	devcb_write_line   out_eoc_func;   // end of conversion, on each change
	adc0809_vref_func  vref_pos;       // null: 5.0 V
	adc0809_vref_func  vref_neg;       // null: 0.0 V
	adc0809_input_func input;          // null: 0.0 V on every channel
};

void adc0809_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define ADC0809 adc0809_get_info

// The address inputs ADD A-C (bits 0-2); taken on ALE's rising edge.
void adc0809_address_w(running_device *device, uint32_t offset, uint8_t data);
void adc0809_ale_w(running_device *device, int state);
void adc0809_start_w(running_device *device, int state);
int adc0809_eoc_r(running_device *device);
// The output latch (OE).
uint8_t adc0809_data_r(running_device *device, uint32_t offset);
// The code of a voltage between the references.
uint8_t adc0809_code(double vin, double vref_neg, double vref_pos);
