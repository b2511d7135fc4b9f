// printer.h - the printer image device: an output file that a printer port
// writes to; the port's online routine hears of each load and unload.
#pragma once

#include "emu/devintrf.h"
#include "emu/timer.h"

#include <cstddef>

#include <cstdint>

typedef void (*printer_online_func)(running_device *printer, int state);

// Inline configuration.
struct printer_config
{
	printer_online_func online;
};

void printer_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define PRINTER printer_get_info

// 1 with an image mounted.
int printer_is_ready(running_device *printer);
// Writes the byte to the mounted image; nothing without one.
void printer_output(running_device *printer, uint8_t data);

#define MCONFIG_PRINTER_ADD(tag, online_func) \
	MCONFIG_DEVICE_ADD(tag, PRINTER, 0) \
	MCONFIG_DEVICE_CONFIG_DATAPTR(offsetof(printer_config, online), static_cast<printer_online_func>(online_func))
