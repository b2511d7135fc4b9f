// ti99_rs232.h - the TI-99 RS232/PIO card ("rs232"): two TMS9902s whose
// characters go to the serial port images "port0" and "port1", and the
// parallel port "pio" moving bytes to or from its image with a handshake.
//
// CRU at 0x1300: bits 0-7 the PIO (0 card select, 1 direction, 2 handshake
// out, 3 spare out, 4-7 flags), bits 32-63 "tms9902_0", 64-95 "tms9902_1".
// DSR window: 0x0000-0x0FFF the 4 KiB ROM (region "dsr" from 0x1A800),
// 0x1000-0x1FFF the PIO data latch. An image on a serial port raises the
// controller's CTS and DSR; nothing is read from a serial port image.
#pragma once

#include "emu/devintrf.h"

void ti99_rs232_get_info(const device_config *device, uint32_t state, deviceinfo *info);
#define TI99_RS232 ti99_rs232_get_info

// The card's serial and parallel port images.
void ti99_rs232_port_get_info(const device_config *device, uint32_t state, deviceinfo *info);
void ti99_pio_port_get_info(const device_config *device, uint32_t state, deviceinfo *info);

// Puts the card of the machine into the box's table at its CRU base.
void ti99_rs232_plug(running_machine *machine);
